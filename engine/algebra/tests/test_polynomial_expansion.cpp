// Multiplying out polynomials: the packed-monomial kernel gives the general path's
// result term for term and in the same order; Fateman's expansion against the
// multinomial formula; the 20000-term limit; cancellation from another thread.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/algebra/polynomial_expansion.h"
#include "engine/expr/algebra_cancel.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/canonical_comparison.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/rv_variable.h"
#include "engine/expr/nodes/sum_rvalue.h"

namespace qb {
namespace test_polynomial_expansion {

SymScalar Var(const wchar_t* name) { return SymScalar(HBName(name), HBReal(0.5)); }
SymScalar Int(int32_t n) { return SymScalar(n); }
SymScalar Q(int16_t p, int16_t q) { return SymScalar(new RVRational(p, q)); }
SymScalar Big(const wchar_t* digits) { return SymScalar(new RVInteger(BigInteger(digits))); }

// Expand with the kernel and with the general path; both results.
struct BothPaths {
    SymScalar kernel;
    SymScalar general;
};

BothPaths ExpandBothWays(const SymScalar& e) {
    SymScalar a = e;
    a.CopyStructure();
    SymScalar b = e;
    b.CopyStructure();
    BothPaths r{a.Expand(), SymScalar(nullptr)};
    const GeneralExpansionScope general;
    r.general = b.Expand();
    return r;
}

class PolynomialExpansion : public ::testing::Test {
  protected:
    void TearDown() override { ClearAlgebraCancelMonitor(); }

    const SymScalar a_ = Var(L"a");
    const SymScalar b_ = Var(L"b");
    const SymScalar x_ = Var(L"x");
    const SymScalar y_ = Var(L"y");
    const SymScalar z_ = Var(L"z");
};

TEST_F(PolynomialExpansion, KernelAndGeneralPathGiveTheSameTermsInTheSameOrder) {
    const SymScalar s = x_ + y_;
    const SymScalar big = Big(L"123456789012345678901234567890");
    const std::vector<SymScalar> cases = {
        (x_ + y_) * (x_ - y_),                                               // cancels to two terms
        (x_ + Int(1)) * (x_ + Int(-1)),                                      // a constant survives
        (x_ + y_) * (Int(2) * x_ - Int(2) * y_) + Int(2) * Pow(y_, Int(2)),  // to one term
        (x_ - y_) * (y_ - x_) + Pow(x_ - y_, Int(2)),                        // to zero
        Pow(a_ + b_, Int(7)),                                                // binomial theorem
        Pow(a_ - b_, Int(6)),                                                // alternating signs
        Pow(Int(-1) * a_ - b_, Int(5)),                                      // both negative
        Pow(Int(2) * a_ + Int(3) * b_, Int(5)),                // coefficients: general powers
        Pow(x_ + Pow(x_, Int(2)), Int(4)),                     // same atom, two exponents
        Pow(Int(1) + x_ + y_ + z_, Int(4)) * (x_ + Int(7)),    // Fateman-like
        (big * x_ + Int(-3) * y_) * (big * x_ + Int(3) * y_),  // multi-digit coefficients
        (x_ * y_ + Int(2) * Pow(x_, Int(3)) * z_) * (s + z_) * (x_ - Int(5)),
        (a_ + b_) * Int(3),                  // a number factor
        (a_ + b_) * (x_ * Pow(y_, Int(2))),  // a monomial factor
        Pow(Pow(x_, Int(3)) - Pow(y_, Int(2)) + Int(4), Int(3)),
        // Fractions: a common denominator, reduced in every result coefficient.
        (x_ * Q(1, 2) + y_ * Q(-2, 3)) * (x_ * Q(3, 4) + Q(5, 6)),
        Pow(x_ * Q(1, 2) + y_ * Q(1, 2), Int(6)),
        Pow(x_ * Q(1, 2) - Q(1, 3), Int(4)),
        (x_ * Q(1, 2) + y_) * (x_ * Int(2) - y_ * Int(4)),
    };
    // The kernel takes these (it declines what the next test lists).
    EXPECT_FALSE(TryMultiplyOutPolynomials(x_ + y_, x_ - y_).IsEmpty());
    EXPECT_FALSE(TryExpandPolynomialPower(a_ - b_, 6).IsEmpty());
    EXPECT_FALSE(TryMultiplyOutPolynomials(x_ * Q(1, 2) + y_, x_ + Q(5, 6)).IsEmpty());
    EXPECT_FALSE(TryExpandPolynomialPower(Int(2) * a_ + Int(3) * b_, 5).IsEmpty());
    for (const SymScalar& e : cases) {
        const BothPaths r = ExpandBothWays(e);
        SCOPED_TRACE(e.ToText());
        EXPECT_EQ(r.kernel.ToText(), r.general.ToText());
        EXPECT_EQ(TheCanonicalComparison().Compare(r.kernel.Node(), r.general.Node()),
                  kCompareEqual);
    }
}

TEST_F(PolynomialExpansion, ResultsAreFixedPointsOfSimplify) {
    SymScalar e = Pow(Int(1) + x_ + y_ + z_, Int(3)) * (x_ - Int(2) * y_);
    const SymScalar r = e.Expand();
    ASSERT_TRUE(IsCanonicalPolynomialSum(r));
    SymScalar copy = r;
    EXPECT_EQ(copy.MutableNode().Simplify().ToText(), r.ToText());
    // Not canonical: unsorted, like neighbours, a coefficient 1, a number last.
    const auto sum = [](NaryRValue::OperandList ops) { return SymScalar(new SumRValue(ops)); };
    const auto product = [](NaryRValue::OperandList ops) {
        return SymScalar(new ProductRValue(ops));
    };
    EXPECT_FALSE(IsCanonicalPolynomialSum(sum({y_, x_})));
    EXPECT_FALSE(IsCanonicalPolynomialSum(sum({x_, product({x_, Int(2)})})));
    EXPECT_FALSE(IsCanonicalPolynomialSum(sum({x_, product({y_, Int(1)})})));
    EXPECT_FALSE(IsCanonicalPolynomialSum(sum({x_, Int(1)})));
    EXPECT_FALSE(IsCanonicalPolynomialSum(sum({x_, Sin(Int(0), false)})));  // sin 0 is 0
    EXPECT_TRUE(IsCanonicalPolynomialSum(sum({x_, Sin(y_, false)})));
    EXPECT_TRUE(IsCanonicalPolynomialSum(sum({Int(1), x_})));
}

TEST_F(PolynomialExpansion, RandomProductsAgreeWithTheGeneralPath) {
    std::mt19937 rng(12);
    const std::array<SymScalar, 4> vars = {x_, y_, z_, a_};
    const auto randomSum = [&] {
        SymScalar s(0);
        const int terms = 1 + static_cast<int>(rng() % 5);
        for (int t = 0; t < terms; ++t) {
            const auto numerator = static_cast<int16_t>(static_cast<int>(rng() % 19) - 9);
            SymScalar term =
                rng() % 4 == 0 ? Q(numerator, static_cast<int16_t>(2 + rng() % 5)) : Int(numerator);
            for (int f = static_cast<int>(rng() % 3); f > 0; --f) {
                const SymScalar& v = vars[rng() % vars.size()];
                const int e = 1 + static_cast<int>(rng() % 3);
                term = term * (e == 1 ? v : Pow(v, Int(e)));
            }
            s = s + term;
        }
        return s;
    };
    for (int i = 0; i < 150; ++i) {
        const SymScalar e = rng() % 3 == 0 ? Pow(randomSum(), Int(2 + static_cast<int>(rng() % 3)))
                                           : randomSum() * randomSum() * randomSum();
        const BothPaths r = ExpandBothWays(e);
        EXPECT_EQ(r.kernel.ToText(), r.general.ToText()) << e.ToText();
    }
}

TEST_F(PolynomialExpansion, LeavesWhatIsNotAPolynomialInVariablesToTheGeneralPath) {
    const SymScalar half = SymScalar(new RVRational(1, 2));
    // A defined variable simplifies to its definition, which may merge with terms.
    const SymScalar w = Var(L"w");
    w.MutableNode().AssignValue(y_ + Int(1));
    const std::vector<SymScalar> cases = {
        (w + y_) * (w - y_),
        (x_ + Pow(y_, Int(-1))) * (x_ + y_),
        (x_ + Pow(y_, half)) * (x_ + Pow(y_, half)),
        // |x|^2 simplifies to x^2: the absolute value is no atom here.
        (Abs(x_) + y_) * (Abs(x_) - y_),
    };
    for (const SymScalar& e : cases) {
        EXPECT_TRUE(TryMultiplyOutPolynomials(e->OperandAt(0)[0], e->OperandAt(1)[0]).IsEmpty())
            << e.ToText();
        const BothPaths r = ExpandBothWays(e);
        EXPECT_EQ(r.kernel.ToText(), r.general.ToText());
    }
}

TEST_F(PolynomialExpansion, FunctionAtomsGoThroughTheKernelWithTheGeneralPathsTerms) {
    const SymScalar sinX = Sin(x_, false);
    const SymScalar cosX = Cos(x_, false);
    const SymScalar root = Sqrt(y_);
    const SymScalar absZ = Abs(z_);
    // Operands as Expand hands them to the kernel: simplified.
    const SymScalar sinShifted = Sin(Int(1) + x_, false);
    struct Case {
        SymScalar a;  // multiplied out with b, or raised to n when b is empty
        SymScalar b;
        uint32_t n;
    };
    const std::vector<Case> cases = {
        {sinX + y_, sinX - y_, 0},
        {sinX + cosX, SymScalar(nullptr), 4},
        {sinX * Q(1, 2) + cosX * Q(-2, 3), SymScalar(nullptr), 3},
        {sinX + y_ + z_ + Int(1), SymScalar(nullptr), 3},
        {sinX + x_, SymScalar(nullptr), 3},  // a variable and a function of it
        {sinShifted + Pow(sinX, Int(2)), sinShifted + Int(-1) * y_, 0},
        {Tan(x_, false) + Exp(y_) + Log(z_), SymScalar(nullptr), 2},
        // Roots and |z| where no power rule fires: they stay of degree one.
        {root + x_, absZ + Int(2) * x_, 0},
        {root * absZ + Int(1), x_ + sinX, 0},
    };
    for (const Case& c : cases) {
        const SymScalar e = c.b.IsEmpty() ? Pow(c.a, Int(static_cast<int32_t>(c.n))) : c.a * c.b;
        SCOPED_TRACE(e.ToText());
        const SymScalar kernel =
            c.b.IsEmpty() ? TryExpandPolynomialPower(c.a, c.n) : TryMultiplyOutPolynomials(c.a, c.b);
        EXPECT_FALSE(kernel.IsEmpty());
        const BothPaths r = ExpandBothWays(e);
        EXPECT_EQ(r.kernel.ToText(), r.general.ToText());
        // Already simplified: Expand returns it without a further Simplify.
        EXPECT_TRUE(IsCanonicalPolynomialSum(r.kernel));
        SymScalar copy = r.kernel;
        EXPECT_EQ(copy.MutableNode().Simplify().ToText(), r.kernel.ToText());
    }
}

TEST_F(PolynomialExpansion, FunctionAtomsThatPowerRulesChangeAreLeftToTheGeneralPath) {
    // |z|^2 = z^2 and (y^(1/2))^2 = y; sqrt(y) and y are like factors; sin(-x) and
    // sin(w) with w defined are not what Simplify leaves.
    const SymScalar w = Var(L"w");
    w.MutableNode().AssignValue(y_ + Int(1));
    const SymScalar minusX = SymScalar(new ProductRValue(NaryRValue::OperandList{x_, Int(-1)}));
    const std::vector<std::pair<SymScalar, SymScalar>> cases = {
        {Abs(z_) + y_, Abs(z_) - y_},
        {Sqrt(y_) + x_, Sqrt(y_) + Int(1)},
        {Sqrt(y_) + y_, x_ + Int(1)},
        {Sin(minusX, false) + y_, x_ + Int(1)},
        {Sin(w, false) + y_, Sin(w, false) + Int(1)},
    };
    for (const auto& [a, b] : cases) {
        SCOPED_TRACE((a * b).ToText());
        EXPECT_TRUE(TryMultiplyOutPolynomials(a, b).IsEmpty());
        const BothPaths r = ExpandBothWays(a * b);
        EXPECT_EQ(r.kernel.ToText(), r.general.ToText());
    }
    // Sums that Simplify would change are not taken as canonical.
    const auto sum = [](NaryRValue::OperandList ops) { return SymScalar(new SumRValue(ops)); };
    EXPECT_FALSE(IsCanonicalPolynomialSum(sum({Int(1), Pow(Abs(z_), Int(2))})));
    EXPECT_FALSE(IsCanonicalPolynomialSum(sum({Int(1), Sin(minusX, false)})));
    EXPECT_TRUE(IsCanonicalPolynomialSum(sum({Int(1), Pow(Abs(z_), Int(3))})));
}

TEST_F(PolynomialExpansion, RandomProductsWithFunctionAtomsAgreeWithTheGeneralPath) {
    std::mt19937 rng(47);
    const std::array<SymScalar, 6> atoms = {x_, y_, Sin(x_, false), Cos(x_, false),
                                            Sqrt(z_), Abs(a_)};
    const auto randomSum = [&] {
        SymScalar s(0);
        const int terms = 1 + static_cast<int>(rng() % 4);
        for (int t = 0; t < terms; ++t) {
            const auto numerator = static_cast<int16_t>(static_cast<int>(rng() % 19) - 9);
            SymScalar term =
                rng() % 4 == 0 ? Q(numerator, static_cast<int16_t>(2 + rng() % 5)) : Int(numerator);
            for (int f = static_cast<int>(rng() % 3); f > 0; --f) {
                const SymScalar& v = atoms[rng() % atoms.size()];
                const int e = 1 + static_cast<int>(rng() % 2);
                term = term * (e == 1 ? v : Pow(v, Int(e)));
            }
            s = s + term;
        }
        return s;
    };
    for (int i = 0; i < 150; ++i) {
        const SymScalar e = rng() % 3 == 0 ? Pow(randomSum(), Int(2 + static_cast<int>(rng() % 3)))
                                           : randomSum() * randomSum() * randomSum();
        const BothPaths r = ExpandBothWays(e);
        EXPECT_EQ(r.kernel.ToText(), r.general.ToText()) << e.ToText();
    }
}

// n over k by the product formula; exact for the sizes below.
uint64_t Choose(uint64_t n, uint64_t k) {
    uint64_t r = 1;
    for (uint64_t i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
}

// The coefficient of x^i y^j z^l in (1+x+y+z)^n.
uint64_t Multinomial(int n, int i, int j, int l) {
    if (i + j + l > n) return 0;
    return Choose(n, i) * Choose(n - i, j) * Choose(n - i - j, l);
}

// The exponents of x, y, z and the integer coefficient of one term.
struct TermShape {
    std::array<int, 3> exponents{};
    int64_t coefficient = 1;
};

TermShape ShapeOf(const SymScalar& term, const std::array<SymScalar, 3>& xyz) {
    TermShape shape;
    const auto factor = [&](const SymScalar& f) {
        if (const auto* n = f.As<RVInteger>()) {
            shape.coefficient = std::stoll(n->Value().ToString());
            return;
        }
        SymScalar base = f;
        int e = 1;
        if (const auto* p = f.As<PowerRValue>()) {
            base = p->Base();
            e = p->Exponent().As<RVInteger>()->Value().ToSmallInt();
        }
        for (int v = 0; v < 3; ++v) {
            if (TheCanonicalComparison().Compare(base.Node(), xyz[v].Node()) == kCompareEqual) {
                shape.exponents[v] += e;
                return;
            }
        }
        ADD_FAILURE() << "unexpected factor " << f.ToText();
    };
    if (const auto* product = term.As<ProductRValue>()) {
        for (const SymScalar& f : product->Operands()) factor(f);
    } else {
        factor(term);
    }
    return shape;
}

TEST_F(PolynomialExpansion, FatemanExpansionMatchesTheMultinomialFormula) {
    const std::array<SymScalar, 3> xyz = {x_, y_, z_};
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE(k);
        const SymScalar f = Pow(Int(1) + x_ + y_ + z_, Int(k));
        SymScalar e = f * (f + Int(1));
        const SymScalar r = e.Expand();
        const auto* sum = r.As<SumRValue>();
        ASSERT_NE(sum, nullptr);
        // Every monomial of degree up to 2k, once: C(2k + 3, 3) terms.
        EXPECT_EQ(sum->Operands().size(), Choose(2 * k + 3, 3));
        for (const SymScalar& term : sum->Operands()) {
            const TermShape s = ShapeOf(term, xyz);
            const auto [i, j, l] = s.exponents;
            const uint64_t want = Multinomial(2 * k, i, j, l) + Multinomial(k, i, j, l);
            ASSERT_EQ(static_cast<uint64_t>(s.coefficient), want) << term.ToText();
        }
        // In canonical order, the number first.
        EXPECT_TRUE(r->IsSorted());
        EXPECT_EQ(sum->Operands().front().ToText(), L"2");
    }
}

TEST_F(PolynomialExpansion, SineFatemanExpansionMatchesTheMultinomialFormula) {
    const SymScalar sinX = Sin(x_, false);
    const std::array<SymScalar, 3> atoms = {sinX, y_, z_};
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        const SymScalar f = Pow(sinX + y_ + z_ + Int(1), Int(k));
        EXPECT_FALSE(TryExpandPolynomialPower(sinX + y_ + z_ + Int(1), k).IsEmpty());
        SymScalar e = f * (f + Int(1));
        const SymScalar r = e.Expand();
        const auto* sum = r.As<SumRValue>();
        ASSERT_NE(sum, nullptr);
        EXPECT_EQ(sum->Operands().size(), Choose(2 * k + 3, 3));
        for (const SymScalar& term : sum->Operands()) {
            const TermShape s = ShapeOf(term, atoms);
            const auto [i, j, l] = s.exponents;
            const uint64_t want = Multinomial(2 * k, i, j, l) + Multinomial(k, i, j, l);
            ASSERT_EQ(static_cast<uint64_t>(s.coefficient), want) << term.ToText();
        }
        EXPECT_TRUE(r->IsSorted());
    }
}

TEST_F(PolynomialExpansion, TwentyThousandTermsPassAndOneMoreIsRefused) {
    SymScalar exactly = Pow(a_ + b_, Int(19999));
    const SymScalar r = exactly.Expand();
    ASSERT_EQ(r->OperandCount(), 20000);
    EXPECT_EQ(r->OperandAt(0)[0].ToText(), L"(a)^(19999)");
    EXPECT_EQ(r->OperandAt(1)[0].ToText(), L"(b*(a)^(19998)*19999)");
    // The middle coefficient, 19999 over 10000 (6,019 digits), is the product's last
    // factor.
    const SymScalar& middle = r->OperandAt(10000)[0];
    const auto* c = middle->OperandAt(2)->As<RVInteger>();
    ASSERT_NE(c, nullptr) << middle.ToText();
    EXPECT_EQ(c->Value(), BigInteger(int32_t{19999}).Binomial(10000));

    SymScalar over = Pow(a_ + b_, Int(20000));
    EXPECT_THROW(over.Expand(), AlgebraException);
    // A product whose distributed terms merge below the limit passes although the
    // pairs of terms number far more than 20000.
    SymScalar merged = Pow(a_ + b_, Int(150)) * Pow(a_ + b_, Int(150));
    EXPECT_EQ(merged.Expand()->OperandCount(), 301);
}

TEST_F(PolynomialExpansion, TheGeneralPathCountsTermsAfterTheyMerge) {
    // The general path (the kernel would take these sines too): 146 x 146
    // distributed products merge into 291 terms and pass; 101 x 200 distinct
    // products are refused.
    const GeneralExpansionScope general;
    const SymScalar s = Sin(a_, false) + Sin(b_, false);
    SymScalar merged = Pow(s, Int(145)) * Pow(s, Int(145));
    EXPECT_EQ(merged.Expand()->OperandCount(), 291);

    const auto sumOfSines = [](const wchar_t* prefix, int n) {
        SymScalar sum(0);
        for (int k = 0; k < n; ++k) {
            sum = sum + Sin(Var((prefix + std::to_wstring(k)).c_str()), false);
        }
        return sum;
    };
    EXPECT_THROW(sumOfSines(L"p", 101)->MultiplyOut(sumOfSines(L"q", 200)), AlgebraException);
    EXPECT_EQ(sumOfSines(L"p", 100)->MultiplyOut(sumOfSines(L"q", 200))->OperandCount(), 20000);
}

// A monitor that another thread trips once the expansion has polled it.
class FlagMonitor : public AlgebraCancel {
  public:
    bool IsCancelled() override {
        polls.fetch_add(1, std::memory_order_relaxed);
        return stop.load(std::memory_order_relaxed);
    }
    std::atomic<bool> stop{false};
    std::atomic<long> polls{0};
};

TEST_F(PolynomialExpansion, CancelledFromAnotherThreadLeavesThroughTheCancellationException) {
    CountedRef<FlagMonitor> monitor(new FlagMonitor);
    SetAlgebraCancelMonitor(CountedRef<AlgebraCancel>(monitor.get()));
    std::atomic<bool> cancelled{false};
    std::thread worker([&] {
        const SymScalar f = Pow(Int(1) + x_ + y_ + z_, Int(30));
        SymScalar e = f * (f + Int(1));
        try {
            e.Expand();
        } catch (const AlgebraCancel::Exception&) {
            cancelled = true;
        }
    });
    while (monitor->polls.load() < 3) std::this_thread::yield();
    monitor->stop = true;
    worker.join();
    EXPECT_TRUE(cancelled.load());
}

}  // namespace test_polynomial_expansion
}  // namespace qb
