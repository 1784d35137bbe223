#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/expr/canonical_comparison.h"
#include "engine/expr/tests/canonical_test_support.h"

namespace qb {
namespace test_canonical_comparison {

using namespace canonical_test;

// The tables run on the engine's own variable (RVVariable) and power (PowerRValue)
// nodes.

struct Named {
    const char* name;
    SymScalar value;
};

// The pool the tables draw from. Products are written in their stored order; x*y
// means the product whose first factor is x, the canonical x*y is stored (y, x).
struct Pool {
    SymScalar x = Variable(L"x");
    SymScalar y = Variable(L"y");
    SymScalar z = Variable(L"z");
    SymScalar two = Int(2);
    SymScalar three = Int(3);
    SymScalar half = Rational(1, 2);
    SymScalar pi = Pi();
    SymScalar x2 = EnginePower(x, Int(2));
    SymScalar x3 = EnginePower(x, Int(3));
    SymScalar y2 = EnginePower(y, Int(2));
    SymScalar xFirstY = ProductOf({x, y});   // a product that starts with x
    SymScalar yx = ProductOf({y, x});        // canonical x*y
    SymScalar x_2 = ProductOf({x, Int(2)});  // canonical 2x
    SymScalar x_3 = ProductOf({x, Int(3)});  // canonical 3x
    SymScalar yx_3 = ProductOf({y, x, Int(3)});
    SymScalar sumXY = SumOf({x, y});
    SymScalar sumXZ = SumOf({x, z});
    SymScalar sumXYSquared = EnginePower(SumOf({x, y}), Int(2));
};

// Each pair (a, b) is a strict "a before b": Compare(a, b) = 2 and Compare(b, a) = 1.
TEST(CanonicalComparison, TableOfOrderedPairs) {
    const Pool p;
    struct Pair {
        const char* text;
        SymScalar a;
        SymScalar b;
    };
    const std::vector<Pair> pairs = {
        {"2 < x: numbers first", p.two, p.x},
        {"2 < 3", p.two, p.three},
        {"3 < 1/2: integers before rationals", p.three, p.half},
        {"1/2 < pi", p.half, p.pi},
        {"pi < x", p.pi, p.x},
        {"2 < x^2", p.two, p.x2},
        {"2 < 3x", p.two, p.x_3},
        {"x < y", p.x, p.y},
        {"x < (x, y): a symbol before the products it leads", p.x, p.xFirstY},
        {"(x, y) < x^2", p.xFirstY, p.x2},
        {"x < x^2", p.x, p.x2},
        {"x^2 < y", p.x2, p.y},
        {"x^2 < x^3", p.x2, p.x3},
        {"y < (y, x): canonical x*y sorts with y", p.y, p.yx},
        {"x^2 < (y, x)", p.x2, p.yx},
        {"(y, x) < y^2", p.yx, p.y2},
        {"(y, x) < (y, x, 3)", p.yx, p.yx_3},
        {"x < 2x", p.x, p.x_2},
        {"2x < 3x", p.x_2, p.x_3},
        {"2x < x^2", p.x_2, p.x2},
        {"3x < y", p.x_3, p.y},
        {"z < x + y: sums after symbols", p.z, p.sumXY},
        {"(x, y) < x + y", p.xFirstY, p.sumXY},
        {"x^2 < x + y", p.x2, p.sumXY},
        {"x + y < x + z", p.sumXY, p.sumXZ},
        {"x + y < (x + y)^2", p.sumXY, p.sumXYSquared},
        {"y < (x + y)^2", p.y, p.sumXYSquared},
    };
    const CanonicalComparison canonical;
    for (const Pair& pair : pairs) {
        EXPECT_EQ(canonical.Compare(pair.a.Node(), pair.b.Node()), kCompareBefore) << pair.text;
        EXPECT_EQ(canonical.Compare(pair.b.Node(), pair.a.Node()), kCompareAfter) << pair.text;
    }
}

TEST(CanonicalComparison, EqualOnlyWhenKindsAndAllOperandsAgree) {
    const Pool p;
    const CanonicalComparison canonical;
    const auto equal = [&](const SymScalar& a, const SymScalar& b) {
        return canonical.Compare(a.Node(), b.Node()) == kCompareEqual;
    };
    EXPECT_TRUE(equal(Variable(L"x"), p.x));  // distinct nodes, same name
    EXPECT_TRUE(equal(ProductOf({Variable(L"y"), Variable(L"x"), Int(3)}), p.yx_3));
    EXPECT_FALSE(equal(ProductOf({Variable(L"y"), Variable(L"x"), Int(4)}), p.yx_3));
    EXPECT_FALSE(equal(p.yx, p.yx_3));  // a prefix is not equal
    EXPECT_TRUE(equal(EnginePower(Variable(L"x"), Int(2)), p.x2));
    EXPECT_FALSE(equal(Rational(2, 4), Int(2)));
    EXPECT_TRUE(equal(Rational(2, 4), p.half));
    EXPECT_FALSE(equal(p.sumXY, SumOf({p.y, p.x})));  // operands in order
}

TEST(CanonicalComparison, CompareWithLeadPlacesASymbolJustBeforeItsComposites) {
    const Pool p;
    const CanonicalComparison canonical;
    // Equal to the lead becomes "before"; otherwise the lead's answer.
    EXPECT_EQ(canonical.CompareWithLead(p.x.Node(), p.x2.Node()), kCompareBefore);
    EXPECT_EQ(canonical.CompareWithLead(p.x.Node(), p.yx.Node()), kCompareBefore);
    EXPECT_EQ(canonical.CompareWithLead(p.z.Node(), p.yx.Node()), kCompareAfter);
    // An empty product leads with integer 0.
    const SymScalar empty = ProductOf({});
    EXPECT_EQ(canonical.CompareWithLead(p.two.Node(), empty.Node()), kCompareAfter);
}

// The orders must be antisymmetric (b, a answers the mirror of a, b) and, for the
// sorts and the merge of neighbours to work, transitive over expressions of the kinds
// the engine builds.
TEST(CanonicalComparison, OrdersAreAntisymmetricAndTransitiveOverAPool) {
    const Pool p;
    const std::vector<SymScalar> pool = {p.two,
                                         p.three,
                                         p.half,
                                         p.pi,
                                         p.x,
                                         p.y,
                                         p.z,
                                         p.x2,
                                         p.x3,
                                         p.y2,
                                         p.xFirstY,
                                         p.yx,
                                         p.x_2,
                                         p.x_3,
                                         p.yx_3,
                                         p.sumXY,
                                         p.sumXZ,
                                         p.sumXYSquared,
                                         ProductOf({p.y2, p.x}),
                                         ProductOf({p.y, p.x2}),
                                         ProductOf({p.pi, Int(2)}),
                                         EnginePower(p.two, p.half),
                                         SumOf({Int(2), p.x}),
                                         ProductOf({p.sumXY, Int(3)}),
                                         EnginePower(p.yx, Int(2)),
                                         ProductOf({p.z, p.x, Int(2)})};
    const CanonicalComparison canonical;
    const ReverseCanonicalComparison reverse;
    for (const SymScalarComparison* order :
         std::vector<const SymScalarComparison*>{&canonical, &reverse}) {
        const auto cmp = [&](size_t i, size_t j) {
            return order->Compare(pool[i].Node(), pool[j].Node());
        };
        for (size_t i = 0; i < pool.size(); ++i) {
            EXPECT_EQ(cmp(i, i), kCompareEqual) << ShowUtf8(pool[i]);
            for (size_t j = 0; j < pool.size(); ++j) {
                if (i == j) continue;
                EXPECT_EQ(cmp(j, i), MirrorComparison(cmp(i, j)))
                    << ShowUtf8(pool[i]) << " vs " << ShowUtf8(pool[j]);
                for (size_t k = 0; k < pool.size(); ++k) {
                    if (cmp(i, j) == kCompareBefore && cmp(j, k) == kCompareBefore) {
                        EXPECT_EQ(cmp(i, k), kCompareBefore)
                            << ShowUtf8(pool[i]) << " < " << ShowUtf8(pool[j]) << " < "
                            << ShowUtf8(pool[k]);
                    }
                }
            }
        }
    }
}

// The same over seeded random expressions: canonical products and sums of numbers,
// symbols, pi and powers, and products left in the order they were built.
TEST(CanonicalComparison, OrdersAreAntisymmetricAndTransitiveOverRandomExpressions) {
    FactoryKinds kinds{PowerKind::kEnginePower};
    std::mt19937 rng(77);
    const auto generate = [&](int depth, auto& self) -> SymScalar {
        switch (rng() % (depth > 0 ? 8u : 4u)) {
            case 0:
                return Variable(std::wstring(1, L"xyz"[rng() % 3]));
            case 1:
                return Int(static_cast<int32_t>(rng() % 4) + 1);
            case 2:
                return rng() % 2 ? Rational(1, 2) : Pi();
            case 3:
                return Variable(std::wstring(1, L"xy"[rng() % 2]));
            case 4:
                return SimplifyTop(ProductOf({self(depth - 1, self), self(depth - 1, self)}));
            case 5:
                return EnginePower(
                    self(depth - 1, self),
                    rng() % 2 ? Int(static_cast<int32_t>(rng() % 2) + 2) : Rational(1, 2));
            case 6:
                return SimplifyTop(SumOf({self(depth - 1, self), self(depth - 1, self)}));
            default:
                return ProductOf({self(depth - 1, self), self(depth - 1, self)});
        }
    };
    std::vector<SymScalar> pool;
    for (int i = 0; i < 45; ++i) pool.push_back(generate(2, generate));
    const CanonicalComparison canonical;
    const ReverseCanonicalComparison reverse;
    for (const SymScalarComparison* order :
         std::vector<const SymScalarComparison*>{&canonical, &reverse}) {
        int violations = 0;
        for (const SymScalar& a : pool) {
            for (const SymScalar& b : pool) {
                const int32_t ab = order->Compare(a.Node(), b.Node());
                if (order->Compare(b.Node(), a.Node()) != MirrorComparison(ab)) ++violations;
                if (ab != kCompareBefore) continue;
                for (const SymScalar& c : pool) {
                    if (order->Compare(b.Node(), c.Node()) == kCompareBefore &&
                        order->Compare(a.Node(), c.Node()) != kCompareBefore) {
                        ++violations;
                    }
                }
            }
        }
        EXPECT_EQ(violations, 0);
    }
}

// Product factors: the canonical order reversed, so the coefficient comes last and
// like factors are neighbours.
TEST(ReverseCanonicalComparison, TableOfOrderedPairs) {
    const Pool p;
    struct Pair {
        const char* text;
        SymScalar a;
        SymScalar b;
    };
    const std::vector<Pair> pairs = {
        {"y before x", p.y, p.x},
        {"x before 3", p.x, p.three},
        {"3 before 2", p.three, p.two},
        {"x^2 before x", p.x2, p.x},
        {"x^3 before x^2", p.x3, p.x2},
        {"y before x^2", p.y, p.x2},
        {"pi before 2: k*pi is held as (pi, k)", p.pi, p.two},
        {"x + y before x: a sum factor comes first", p.sumXY, p.x},
        {"x^2 before 2", p.x2, p.two},
    };
    const ReverseCanonicalComparison reverse;
    for (const Pair& pair : pairs) {
        EXPECT_EQ(reverse.Compare(pair.a.Node(), pair.b.Node()), kCompareBefore) << pair.text;
        EXPECT_EQ(reverse.Compare(pair.b.Node(), pair.a.Node()), kCompareAfter) << pair.text;
    }
    // Operands compare in reverse as well.
    EXPECT_EQ(reverse.Compare(p.x_3.Node(), p.x_2.Node()), kCompareBefore);
    EXPECT_EQ(reverse.CompareWithLead(p.x.Node(), p.x2.Node()), kCompareAfter);
}

TEST(CollectComparison, OrdersTermsByTheirPartInX) {
    const Pool p;
    const CollectComparison byX(p.x);
    const auto cmp = [&](const SymScalar& a, const SymScalar& b) {
        return byX.Compare(a.Node(), b.Node());
    };
    // Terms free of x are level with each other and come first.
    EXPECT_EQ(cmp(p.y, p.two), kCompareEqual);
    EXPECT_EQ(cmp(p.y2, p.pi), kCompareEqual);
    EXPECT_EQ(cmp(p.y, p.x), kCompareBefore);
    EXPECT_EQ(cmp(p.two, p.x), kCompareBefore);
    EXPECT_EQ(cmp(p.x, p.x2), kCompareBefore);
    EXPECT_EQ(cmp(p.x2, p.x3), kCompareBefore);
    EXPECT_EQ(cmp(p.x3, p.x), kCompareAfter);
    // A product is placed by its last factor: 3*x^2 held as (3, x^2) sorts with x^2.
    const SymScalar threeX2 = ProductOf({Int(3), p.x2});
    EXPECT_EQ(cmp(threeX2, p.x2), kCompareEqual);
    EXPECT_EQ(cmp(p.x2, threeX2), kCompareEqual);
    EXPECT_EQ(cmp(threeX2, p.x3), kCompareBefore);
    EXPECT_EQ(cmp(p.x, threeX2), kCompareBefore);
    EXPECT_EQ(cmp(ProductOf({p.y, p.x}), ProductOf({p.y2, p.x})), kCompareEqual);
    // x^(1/2) is no positive integer power of x.
    EXPECT_EQ(cmp(EnginePower(p.x, p.half), p.y), kCompareEqual);

    // Collecting on an expression that is not a variable: v itself just before its
    // powers, after the terms free of it.
    const SymScalar v = p.sumXY;
    const CollectComparison byV(v);
    EXPECT_EQ(byV.Compare(p.x.Node(), v.Node()), kCompareBefore);
    EXPECT_EQ(byV.Compare(v.Node(), EnginePower(SumOf({p.x, p.y}), Int(2)).Node()), kCompareBefore);
    EXPECT_EQ(byV.Compare(SumOf({p.x, p.y}).Node(), v.Node()), kCompareEqual);

    const std::unique_ptr<SymScalarComparison> clone = byX.Clone();
    EXPECT_EQ(clone->Compare(p.x.Node(), p.x2.Node()), kCompareBefore);
}

TEST(CanonicalForm, ChecksFlatnessOrderAndASingleNumber) {
    const Pool p;
    EXPECT_TRUE(IsCanonicalSumForm(*SumOf({Int(2), p.x, p.x2, p.y}).As<SumRValue>()));
    EXPECT_FALSE(IsCanonicalSumForm(*SumOf({p.y, p.x}).As<SumRValue>()));
    EXPECT_FALSE(IsCanonicalSumForm(*SumOf({p.x, SumOf({p.y, p.z})}).As<SumRValue>()));
    EXPECT_FALSE(IsCanonicalSumForm(*SumOf({Int(2), p.x, Int(3)}).As<SumRValue>()));
    EXPECT_TRUE(IsCanonicalProductForm(*ProductOf({p.y, p.x, Int(3)}).As<ProductRValue>()));
    EXPECT_FALSE(IsCanonicalProductForm(*ProductOf({p.x, p.y}).As<ProductRValue>()));
    EXPECT_FALSE(
        IsCanonicalProductForm(*ProductOf({p.y, ProductOf({p.x, p.z})}).As<ProductRValue>()));
}

}  // namespace test_canonical_comparison
}  // namespace qb
