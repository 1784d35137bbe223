// Exact values of the sine and cosine: every row of the two tables (by form and by
// value, directly and through the node simplification), the recognition of multiples
// of pi in products and sums, the simplification rules of the sine and cosine nodes,
// and degree-mode nodes, which keep their unit.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "engine/algebra/exact_trig_values.h"
#include "engine/algebra/tests/function_test_support.h"
#include "engine/expr/nodes/inverse_trig_rvalue.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/expr/nodes/trig_rvalue.h"

namespace qb {
namespace test_exact_trig_values {

using namespace function_test;

// Reference angles go through the standard library's sine and cosine in double precision, so the
// numerical checks don't depend on the symbolic code they test.
constexpr double kPi = std::numbers::pi;

// --- The tables ---------------------------------------------------------------------------

// A table value written as in the table: a builder of the positive value, and whether
// the row holds its negative.
struct TableRow {
    // Denominator of the angle (p/q) pi. The numerators of a row lie in [0, 2q), which is one full
    // turn.
    int16_t q;
    std::vector<int16_t> numerators;  // empty: every numerator
    // Stored as a function rather than as a built expression, so each call makes a fresh
    // expression and the static tables hold no nodes of their own.
    std::function<SymScalar()> value;
    // The builders give values that are zero or positive; CheckTable negates the built value when
    // this is set. For sin(7 pi/6) the row has Half and true, hence -1/2.
    bool negative;
};

SymScalar R(int32_t n) { return Sqrt(I(n)); }

// The values, in the forms of the table.
SymScalar Sqrt3Over2() { return R(3) / I(2); }
SymScalar Sqrt2Over2() { return R(2) / I(2); }
// The two pentagon values are the sines of pi/5 and 2 pi/5: sqrt((5 - 2.2361) * 2) / 4 is about
// 0.5878, and with the plus sign about 0.9511.
SymScalar PentagonMinus() { return Sqrt((I(5) - R(5)) * I(2)) / I(4); }
SymScalar PentagonPlus() { return Sqrt((I(5) + R(5)) * I(2)) / I(4); }
// The sines of pi/8 and 3 pi/8: sqrt(2 - 1.4142) / 2 is about 0.3827, and with the plus sign about
// 0.9239.
SymScalar OctagonMinus() { return Sqrt(I(2) - R(2)) / I(2); }
SymScalar OctagonPlus() { return Sqrt(I(2) + R(2)) / I(2); }
// The sines of pi/10 and 3 pi/10: (2.2361 - 1) / 4 is about 0.3090 and (2.2361 + 1) / 4 about
// 0.8090.
SymScalar GoldenMinus() { return (R(5) - I(1)) / I(4); }
SymScalar GoldenPlus() { return (R(5) + I(1)) / I(4); }
// The sines of pi/12 and 5 pi/12: 0.7321 * 1.4142 / 4 is about 0.2588 and 2.7321 * 1.4142 / 4
// about 0.9659.
SymScalar DodecagonMinus() { return (R(3) - I(1)) * R(2) / I(4); }
SymScalar DodecagonPlus() { return (R(3) + I(1)) * R(2) / I(4); }
SymScalar Zero() { return I(0); }
SymScalar One() { return I(1); }
SymScalar Half() { return Rational(1, 2); }

// Two symmetries fix the rows. sin(pi - a) = sin a pairs p with q - p, and sin(pi + a) = -sin a
// repeats the pair with the sign changed. For q = 12, the row {1, 11} is positive and {13, 23} is
// its negative. A new denominator needs rows for all its reduced numerators, and the total in
// CheckTable must grow with it.
const std::vector<TableRow>& SineTable() {
    static const std::vector<TableRow> rows = {
        {1, {}, Zero, false},
        {2, {1}, One, false},
        {2, {3}, One, true},
        {3, {1, 2}, Sqrt3Over2, false},
        {3, {4, 5}, Sqrt3Over2, true},
        {4, {1, 3}, Sqrt2Over2, false},
        {4, {5, 7}, Sqrt2Over2, true},
        {5, {1, 4}, PentagonMinus, false},
        {5, {2, 3}, PentagonPlus, false},
        {5, {6, 9}, PentagonMinus, true},
        {5, {7, 8}, PentagonPlus, true},
        {6, {1, 5}, Half, false},
        {6, {7, 11}, Half, true},
        {8, {1, 7}, OctagonMinus, false},
        {8, {3, 5}, OctagonPlus, false},
        {8, {9, 15}, OctagonMinus, true},
        {8, {11, 13}, OctagonPlus, true},
        {10, {1, 9}, GoldenMinus, false},
        {10, {3, 7}, GoldenPlus, false},
        {10, {11, 19}, GoldenMinus, true},
        {10, {13, 17}, GoldenPlus, true},
        {12, {1, 11}, DodecagonMinus, false},
        {12, {5, 7}, DodecagonPlus, false},
        {12, {13, 23}, DodecagonMinus, true},
        {12, {17, 19}, DodecagonPlus, true},
    };
    return rows;
}

// Here cos(2 pi - a) = cos a pairs p with 2q - p, as in {1, 23} for q = 12. Since cos a = sin(pi/2
// - a), the value families of denominators 5 and 10 change places against the sine table:
// cos(pi/5) = sin(3 pi/10) is GoldenPlus. In the same way 3 and 6 swap, while 4, 8 and 12 keep
// their families.
const std::vector<TableRow>& CosineTable() {
    static const std::vector<TableRow> rows = {
        {1, {0}, One, false},
        {1, {1}, One, true},
        {2, {}, Zero, false},
        {3, {1, 5}, Half, false},
        {3, {2, 4}, Half, true},
        {4, {1, 7}, Sqrt2Over2, false},
        {4, {3, 5}, Sqrt2Over2, true},
        {5, {1, 9}, GoldenPlus, false},
        {5, {2, 8}, GoldenMinus, false},
        {5, {3, 7}, GoldenMinus, true},
        {5, {4, 6}, GoldenPlus, true},
        {6, {1, 11}, Sqrt3Over2, false},
        {6, {5, 7}, Sqrt3Over2, true},
        {8, {1, 15}, OctagonPlus, false},
        {8, {3, 13}, OctagonMinus, false},
        {8, {5, 11}, OctagonMinus, true},
        {8, {7, 9}, OctagonPlus, true},
        {10, {1, 19}, PentagonPlus, false},
        {10, {3, 17}, PentagonMinus, false},
        {10, {7, 13}, PentagonMinus, true},
        {10, {9, 11}, PentagonPlus, true},
        {12, {1, 23}, DodecagonPlus, false},
        {12, {5, 19}, DodecagonMinus, false},
        {12, {7, 17}, DodecagonMinus, true},
        {12, {11, 13}, DodecagonPlus, true},
    };
    return rows;
}

// (p/q) pi as the simplifier builds it: pi, a product of pi and an integer or rational.
SymScalar PiTimes(int32_t p, int32_t q) {
    // The fraction is handed over as given, so callers may pass unreduced or negative values such
    // as 14/6 or -1/2; simplifying the product brings it to the form the node rules expect.
    return Simplified(SymScalar(new RVRational(BigInteger(p), BigInteger(q))) * PiConstant());
}

// A Real is deliberately not counted: a floating-point result that happens to equal 1/2 must fail
// the exactness checks.
bool IsExactNumber(const SymScalar& s) {
    return s.IsTag(NodeTag::Integer) || s.IsTag(NodeTag::Rational);
}

enum class Fn { kSin, kCos };

// Takes each angle of one table through three routes: the direct lookup compared with the double
// value, the lookup compared with the table's expression, and the simplification of a sine or
// cosine node compared with the lookup. Because the node is compared with the looked-up value, a
// failure in the first two checks points at the table and a failure in the third alone at the node
// rules.
void CheckTable(Fn fn) {
    const bool sine = fn == Fn::kSin;
    const auto& table = sine ? SineTable() : CosineTable();
    int checked = 0;
    for (const TableRow& row : table) {
        std::vector<int16_t> numerators = row.numerators;
        if (numerators.empty()) {
            // Every reduced numerator (a multiple of pi is reduced, so 2/2 never occurs).
            for (int16_t p = 0; p < 2 * row.q; ++p) {
                // For q = 1 this keeps 0 and 1; for q = 2 it drops 0 and 2 and keeps 1 and 3.
                if (row.q == 1 || std::gcd(p, row.q) == 1) numerators.push_back(p);
            }
        }
        for (const int16_t p : numerators) {
            const std::string what = std::string(sine ? "sin" : "cos") + "(" + std::to_string(p) +
                                     "/" + std::to_string(row.q) + " pi)";
            const double expected = sine ? std::sin(p * kPi / row.q) : std::cos(p * kPi / row.q);
            SymScalar value;
            // A failed ASSERT leaves CheckTable at once, so the remaining rows and the final count
            // are then not checked. The message names the angle for that reason.
            ASSERT_TRUE(sine ? ExactSineValue(p, row.q, value) : ExactCosineValue(p, row.q, value))
                << what;
            // By value.
            EXPECT_NEAR(expected, EvaluateDouble(value), 1e-14) << what;
            // By form: exact numbers stay exact; roots are exact surds equal to the
            // table's expression.
            SymScalar tableValue = row.value();
            if (row.negative) tableValue = -tableValue;
            // The choice follows the row's own value, not the result, so a root returned where 0,
            // 1 or 1/2 is due fails instead of slipping into the surd branch.
            if (IsExactNumber(row.value())) {
                ASSERT_TRUE(IsExactNumber(value)) << what << ": " << DescribeNarrow(value);
                EXPECT_TRUE(AreCanonicallyEqual(value, Simplified(tableValue))) << what;
            } else {
                EXPECT_TRUE(IsExactSurd(value)) << what << ": " << DescribeNarrow(value);
                // Compared after expansion because one surd can be written in several ways, for
                // example (sqrt 3 - 1) sqrt 2 / 4 or (sqrt 6 - sqrt 2) / 4.
                EXPECT_TRUE(ExpandedEqual(value, tableValue))
                    << what << ": " << DescribeNarrow(value);
            }
            // The node simplification reaches the same value, also from an argument
            // outside [0, 2 pi) (numerator not reduced).
            for (const int32_t shift : {0, 2, -4}) {
                // Adding shift * q to the numerator adds shift * pi to the angle. The shifts must
                // stay even to be whole turns: for 1/6 they give 1/6, 13/6 and -23/6, all with the
                // same sine.
                const SymScalar angle = PiTimes(p + shift * row.q, row.q);
                const SymScalar node = sine ? Sin(angle, false) : Cos(angle, false);
                const SymScalar simplified = Simplified(node);
                EXPECT_TRUE(AreCanonicallyEqual(simplified, value))
                    << what << " shifted by " << shift << ": " << DescribeNarrow(simplified);
            }
            ++checked;
        }
    }
    // Every entry of the table: 2 + 2 + 4 + 4 + 8 + 4 + 8 + 8 + 8.
    EXPECT_EQ(48, checked);
}

TEST(ExactTrigTable, EverySineRow) { CheckTable(Fn::kSin); }

TEST(ExactTrigTable, EveryCosineRow) { CheckTable(Fn::kCos); }

TEST(ExactTrigTable, NumeratorsWithoutARowAndOtherDenominators) {
    // A reduced numerator always has a row for the denominators of the table.
    for (const int16_t q : {1, 2, 3, 4, 5, 6, 8, 10, 12}) {
        EXPECT_TRUE(ExactTrigDenominator(q));
        for (int16_t p = 0; p < 2 * q; ++p) {
            if (std::gcd(p, q) != 1 && !(q == 1)) continue;
            SymScalar value;
            EXPECT_TRUE(ExactSineValue(p, q, value)) << p << "/" << q;
            EXPECT_TRUE(ExactCosineValue(p, q, value)) << p << "/" << q;
        }
    }
    // A numerator that is not reduced has no row (the pi multiples are reduced).
    SymScalar untouched = I(7);
    // 2/4 is refused although 1/2 has a row: the lookup doesn't reduce fractions, which is left to
    // its callers.
    EXPECT_FALSE(ExactSineValue(2, 4, untouched));
    EXPECT_FALSE(ExactCosineValue(3, 6, untouched));
    EXPECT_EQ(7, untouched.Value().GetValue());
    for (const int16_t q : {7, 9, 11, 13, 16, 24, 180}) {
        EXPECT_FALSE(ExactTrigDenominator(q));
        SymScalar value;
        EXPECT_FALSE(ExactSineValue(1, q, value)) << q;
        EXPECT_FALSE(ExactCosineValue(1, q, value)) << q;
    }
}

// --- Multiples of pi ----------------------------------------------------------------------

TEST(PiMultiple, ProductsOfPiAndSmallNumbers) {
    struct Case {
        SymScalar factor;
        bool recognised;
        int16_t p, q;
    };
    // The expected p is reduced modulo 2q into [0, 2q): -1/6 becomes 11/6, 7/3 becomes 1/3, and
    // -13/12 becomes (-13 + 24)/12 = 11/12. Numbers beyond int16_t are refused even where
    // reduction would bring them into range, as 40000 is even and would give 0. A Real factor is
    // refused too, although 0.5 equals 1/2.
    const std::vector<Case> cases = {
        {I(3), true, 1, 1},
        {I(-1), true, 1, 1},
        {I(4), true, 0, 1},
        {I(-32767), true, 1, 1},
        {Rational(1, 6), true, 1, 6},
        {Rational(-1, 6), true, 11, 6},
        {Rational(7, 3), true, 1, 3},
        {Rational(-13, 12), true, 11, 12},
        {Rational(3, 2), true, 3, 2},
        {I(40000), false, 0, 0},
        {SymScalar(new RVRational(BigInteger(1), BigInteger(40000))), false, 0, 0},
        {Real(0.5), false, 0, 0},
    };
    int16_t p = -1, q = -1;
    EXPECT_TRUE(PiConstant()->PiMultiple(p, q));
    EXPECT_EQ(1, p);
    EXPECT_EQ(1, q);
    for (const Case& c : cases) {
        // Built directly with pi first, without simplification, so the test controls the operand
        // order that PiMultiple sees.
        const SymScalar product(new ProductRValue(PiConstant(), c.factor));
        // Reset to a value that no case expects, so a result left over from the previous case
        // can't pass.
        p = q = -1;
        EXPECT_EQ(c.recognised, product->PiMultiple(p, q)) << DescribeNarrow(c.factor);
        if (c.recognised) {
            EXPECT_EQ(c.p, p) << DescribeNarrow(c.factor);
            EXPECT_EQ(c.q, q) << DescribeNarrow(c.factor);
        }
    }
    // Only the canonical two-factor product (pi first) is read.
    const SymScalar x = Var(L"x", 1);
    EXPECT_FALSE(SymScalar(new ProductRValue(I(2), PiConstant()))->PiMultiple(p, q));
    EXPECT_FALSE(SymScalar(new ProductRValue({PiConstant(), x, Rational(1, 2)}))->PiMultiple(p, q));
    EXPECT_FALSE(x->PiMultiple(p, q));
}

TEST(SplitPiMultiple, TermsThatAreMultiplesOfHalfPi) {
    const SymScalar x = Var(L"x", 0.3);
    const SymScalar y = Var(L"y", 0.4);
    struct Case {
        SymScalar multiple;
        // The code doesn't count quarter turns in order: 1 is a whole turn, 2 is pi, 3 is pi/2 and
        // 4 is 3 pi/2, each after reduction modulo 2 pi. Thus 5 pi/2 gives 3 and -pi/2 gives 4.
        // Code 0 is kept for sums without such a term.
        int32_t code;
    };
    const std::vector<Case> cases = {
        {PiTimes(2, 1), 1}, {PiTimes(1, 1), 2},  {PiTimes(1, 2), 3},  {PiTimes(3, 2), 4},
        {PiTimes(5, 2), 3}, {PiTimes(-1, 2), 4}, {PiTimes(-3, 1), 2},
    };
    for (const Case& c : cases) {
        const SymScalar sum(new SumRValue(x, c.multiple));
        int32_t code = -1;
        const SymScalar rest = sum->SplitPiMultiple(code);
        EXPECT_EQ(c.code, code) << DescribeNarrow(c.multiple);
        // With one term left, the term itself comes back, as the same node and not wrapped in a
        // sum of one.
        EXPECT_TRUE(rest.SameNode(x));
        // With two other terms a sum of them remains.
        const SymScalar three(new SumRValue({x, c.multiple, y}));
        const SymScalar rest2 = three->SplitPiMultiple(code);
        EXPECT_EQ(c.code, code);
        ASSERT_TRUE(rest2.IsTag(NodeTag::Sum));
        EXPECT_EQ(2, rest2->OperandCount());
    }
    // No such term: code 0 and the sum itself.
    for (const SymScalar& other : {PiTimes(1, 3), PiTimes(1, 4), y}) {
        const SymScalar sum(new SumRValue(x, other));
        int32_t code = -1;
        // The same node is expected, not an equal copy, so a caller gets its input back unchanged
        // when there is nothing to split off.
        EXPECT_TRUE(sum->SplitPiMultiple(code).SameNode(sum));
        EXPECT_EQ(0, code);
    }
    // Other nodes answer code 0 and themselves.
    int32_t code = -1;
    const SymScalar pi = PiConstant();
    EXPECT_TRUE(pi->SplitPiMultiple(code).SameNode(pi));
    EXPECT_EQ(0, code);
}

TEST(SplitPiMultiple, SeveralMultiplesInOneSumAddUp) {
    // Sums that were not simplified may hold several multiples of pi/2: their quarter
    // turns add up modulo a full turn.
    const SymScalar x = Var(L"x", 0.3);
    const SymScalar y = Var(L"y", 0.4);
    struct Case {
        NaryRValue::OperandList terms;
        int32_t code;
        // Number of terms that must remain once all multiples of pi/2 are taken out.
        int32_t kept;
    };
    // The totals are reduced modulo 2 pi: pi + pi/2 is 3 pi/2, code 4, and 3 pi/2 + pi/2 + pi is 3
    // pi, code 2. Two terms pi make a whole turn and give code 1, not 0, because terms were still
    // removed. The last case has nothing else in the sum, so the rest is zero.
    const std::vector<Case> cases = {
        {{x, PiTimes(1, 1), PiTimes(1, 2)}, 4, 1},
        {{x, PiTimes(1, 2), PiTimes(1, 2)}, 2, 1},
        {{x, PiTimes(1, 1), PiTimes(1, 1)}, 1, 1},
        {{x, PiTimes(3, 2), PiTimes(1, 2), PiTimes(1, 1)}, 2, 1},
        {{PiTimes(1, 2), x, y, PiTimes(1, 1)}, 4, 2},
        {{PiTimes(1, 2), PiTimes(1, 1)}, 4, 0},
    };
    for (const Case& c : cases) {
        const SymScalar sum(new SumRValue(c.terms));
        int32_t code = -1;
        const SymScalar rest = sum->SplitPiMultiple(code);
        EXPECT_EQ(c.code, code) << DescribeNarrow(sum);
        // Turns the three possible shapes of the rest into a count: zero when nothing is left, a
        // sum with its operands, or a single bare term.
        const int32_t kept = rest.IsZero()              ? 0
                             : rest.IsTag(NodeTag::Sum) ? rest->OperandCount()
                                                        : 1;
        EXPECT_EQ(c.kept, kept) << DescribeNarrow(sum);
        EXPECT_TRUE(c.kept != 1 || rest.SameNode(x)) << DescribeNarrow(sum);
    }
    // The sine and cosine rules shift by the total: sin(x + pi + pi/2) is -cos x.
    const SymScalar angle(new SumRValue({x, PiTimes(1, 1), PiTimes(1, 2)}));
    for (const bool sine : {true, false}) {
        SymScalar node = sine ? Sin(angle, false) : Cos(angle, false);
        // The node's own rule is called directly instead of through Simplified, on an angle that
        // still holds pi and pi/2 as separate terms. The expected values are -cos 0.3, about
        // -0.955, for the sine and sin 0.3, about 0.296, for the cosine.
        const SymScalar shifted = node.MutableNode().SimplifyNode();
        const double expected = sine ? std::sin(0.3 + 1.5 * kPi) : std::cos(0.3 + 1.5 * kPi);
        EXPECT_NEAR(expected, EvaluateDouble(shifted), 1e-12) << DescribeNarrow(shifted);
    }
}

// --- Rules of the sine and cosine nodes -------------------------------------------------------

TEST(ExactTrigRules, ZeroPiAndRealArguments) {
    const SymScalar pi = PiConstant();
    // Checks the tag as well as the value, so a floating-point 0 or 1 doesn't count as an exact
    // result.
    const auto expectInteger = [](const SymScalar& s, int n, const char* what) {
        EXPECT_TRUE(s.IsTag(NodeTag::Integer)) << what << ": " << DescribeNarrow(s);
        EXPECT_EQ(n, s.Value().GetValue()) << what;
    };
    expectInteger(Simplified(Sin(I(0), false)), 0, "sin 0");
    expectInteger(Simplified(Cos(I(0), false)), 1, "cos 0");
    expectInteger(Simplified(Sin(pi, false)), 0, "sin pi");
    expectInteger(Simplified(Cos(pi, false)), -1, "cos pi");
    expectInteger(Simplified(Sin(I(3) * pi / I(2), false)), -1, "sin 3pi/2");
    expectInteger(Simplified(Cos(pi / I(2), false)), 0, "cos pi/2");
    const SymScalar s = Simplified(Sin(pi / I(6), false));
    ASSERT_TRUE(s.IsTag(NodeTag::Rational));
    EXPECT_TRUE(s->IsHalf());
    // A Real argument is evaluated at once and stays a Real, unlike the exact arguments above,
    // whose results must be exact.
    const SymScalar r = Simplified(Sin(Real(0.5), false));
    ASSERT_TRUE(r.IsTag(NodeTag::Real));
    EXPECT_DOUBLE_EQ(std::sin(0.5), r->NumericValue().GetValue());
    const SymScalar c = Simplified(Cos(Real(-2.0), false));
    ASSERT_TRUE(c.IsTag(NodeTag::Real));
    EXPECT_DOUBLE_EQ(std::cos(-2.0), c->NumericValue().GetValue());
}

TEST(ExactTrigRules, DenominatorsWithoutATableKeepTheSine) {
    const SymScalar pi = PiConstant();
    const SymScalar s = Simplified(Sin(pi / I(7), false));
    ASSERT_TRUE(s.IsTag(NodeTag::Sin)) << DescribeNarrow(s);
    // The function stays, but its argument must still be in canonical form, so that equal angles
    // give equal trees.
    EXPECT_TRUE(AreCanonicallyEqual(*s->OperandAt(0), PiTimes(1, 7)));
    // The numerator is reduced into [0, 2q): sin(-pi/7) is sin(13 pi/7).
    const SymScalar n = Simplified(Sin(-pi / I(7), false));
    ASSERT_TRUE(n.IsTag(NodeTag::Sin)) << DescribeNarrow(n);
    EXPECT_TRUE(AreCanonicallyEqual(*n->OperandAt(0), PiTimes(13, 7)));
    EXPECT_NEAR(std::sin(-kPi / 7), EvaluateDouble(n), 1e-15);
    const SymScalar c = Simplified(Cos(I(20) * pi / I(9), false));
    ASSERT_TRUE(c.IsTag(NodeTag::Cos));
    // 20/9 loses one whole turn: (20 - 18)/9 = 2/9.
    EXPECT_TRUE(AreCanonicallyEqual(*c->OperandAt(0), PiTimes(2, 9)));
}

TEST(ExactTrigRules, ShiftsByMultiplesOfHalfPi) {
    const SymScalar x = Var(L"x", 0.3);
    const SymScalar pi = PiConstant();
    const SymScalar sinx = Sin(x, false);
    const SymScalar cosx = Cos(x, false);
    struct Case {
        SymScalar node;
        SymScalar expected;
        const char* what;
    };
    // Each expected form follows from the shift modulo 2 pi. For x - 5 pi/2, adding 4 pi gives x +
    // 3 pi/2, whose cosine is sin x. For -x - pi the sign comes out first: -sin(x + pi) = sin x.
    const std::vector<Case> cases = {
        {Sin(x + pi, false), -sinx, "sin(x + pi) = -sin x"},
        {Cos(x + pi, false), -cosx, "cos(x + pi) = -cos x"},
        {Sin(x + pi / I(2), false), cosx, "sin(x + pi/2) = cos x"},
        {Cos(x + pi / I(2), false), -sinx, "cos(x + pi/2) = -sin x"},
        {Sin(x + I(3) * pi / I(2), false), -cosx, "sin(x + 3pi/2) = -cos x"},
        {Cos(x + I(3) * pi / I(2), false), sinx, "cos(x + 3pi/2) = sin x"},
        {Sin(x + I(2) * pi, false), sinx, "sin(x + 2pi) = sin x"},
        {Cos(x - I(5) * pi / I(2), false), sinx, "cos(x - 5pi/2) = sin x"},
        {Sin(-x, false), -sinx, "sin(-x) = -sin x"},
        {Cos(-x, false), cosx, "cos(-x) = cos x"},
        {Sin(-x - pi, false), sinx, "sin(-x - pi) = sin x"},
    };
    for (const Case& c : cases) {
        const SymScalar s = Simplified(c.node);
        EXPECT_TRUE(AreCanonicallyEqual(s, Simplified(c.expected)))
            << c.what << ": " << DescribeNarrow(s);
        EXPECT_NEAR(EvaluateDouble(c.node), EvaluateDouble(s), 1e-14) << c.what;
        // Without this, a result that kept its shift would still agree in value.
        EXPECT_FALSE(ContainsTag(s, NodeTag::Pi)) << c.what;
    }
    // The rebuilt functions are in radians.
    const SymScalar shifted = Simplified(Sin(x + pi / I(2), false));
    ASSERT_TRUE(shifted.IsTag(NodeTag::Cos));
    EXPECT_FALSE(shifted.As<CosRValue>()->Degrees());
}

TEST(ExactTrigRules, InverseFunctionArguments) {
    // The value must lie in [-1, 1] for the arcsine and arccosine to be real. With 0.6 the first
    // two cases evaluate to sqrt(1 - 0.36) = 0.8.
    const SymScalar v = Var(L"v", 0.6);
    const SymScalar one = I(1);
    const SymScalar square = Pow(v, I(2));
    // A function of its own inverse gives back the very node it was applied to.
    EXPECT_TRUE(Simplified(Sin(ASin(v), false)).SameNode(v));
    EXPECT_TRUE(Simplified(Cos(ACos(v), false)).SameNode(v));
    struct Case {
        SymScalar node;
        SymScalar expected;
        const char* what;
    };
    const std::vector<Case> cases = {
        {Sin(ACos(v), false), Sqrt(one - square), "sin(arccos v)"},
        {Cos(ASin(v), false), Sqrt(one - square), "cos(arcsin v)"},
        {Sin(ATan(v), false), v / Sqrt(one + square), "sin(arctan v)"},
        {Cos(ATan(v), false), one / Sqrt(one + square), "cos(arctan v)"},
    };
    for (const Case& c : cases) {
        const SymScalar s = Simplified(c.node);
        // Simplified results: applying the simplification again changes nothing.
        EXPECT_TRUE(AreCanonicallyEqual(s, Simplified(c.expected)))
            << c.what << ": " << DescribeNarrow(s);
        EXPECT_NEAR(EvaluateDouble(c.node), EvaluateDouble(s), 1e-15) << c.what;
    }
}

// sin(y - t) and -sin(t - y) are one value typed two ways: both simplify to one tree, whose
// argument is simplified (the negated sum's terms are not left as products of products).
TEST(ExactTrigRules, ANegatedDifferenceGivesTheFormOfTheOtherOrder) {
    const SymScalar y = Var(L"y", 0.4);
    const SymScalar t = Var(L"t", 1.1);
    for (const bool degrees : {false, true}) {
        for (const bool sine : {true, false}) {
            const auto make = [&](const SymScalar& angle) {
                return sine ? Sin(angle, degrees) : Cos(angle, degrees);
            };
            const SymScalar typed = Simplified(make(y - t));
            // Only the sine changes sign when its argument is negated; the cosine is even, so both
            // orders are compared without a minus.
            const SymScalar other = Simplified(sine ? -make(t - y) : make(t - y));
            EXPECT_TRUE(AreCanonicallyEqual(typed, other))
                << DescribeNarrow(typed) << " against " << DescribeNarrow(other);
            // The result must be a fixed point: a second pass that changed it would mean the first
            // had left part of the argument unsimplified.
            EXPECT_TRUE(AreCanonicallyEqual(typed, Simplified(typed))) << DescribeNarrow(typed);
            EXPECT_NEAR(EvaluateDouble(make(y - t)), EvaluateDouble(typed), 1e-15);
        }
    }
}

TEST(ExactTrigRules, SimplificationKeepsTheValue) {
    // Random sums of a variable, a multiple of pi and a number, in both functions.
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> numerator(-30, 30);
    std::uniform_int_distribution<int> denominator(1, 13);
    std::uniform_int_distribution<int> coin(0, 3);
    const SymScalar x = Var(L"x", 0.37);
    for (int i = 0; i < 200; ++i) {
        SymScalar angle = PiTimes(numerator(random), denominator(random));
        // Each of the three changes happens on average once in four rounds, independently of the
        // others. Most angles are therefore pure multiples of pi, while some have x, -2x or both,
        // which add up to -x, and some are negated as a whole.
        if (coin(random) == 0) angle = angle + x;
        if (coin(random) == 0) angle = angle - x * I(2);
        if (coin(random) == 0) angle = -angle;
        for (const bool sine : {true, false}) {
            const SymScalar node = sine ? Sin(angle, false) : Cos(angle, false);
            const SymScalar s = Simplified(node);
            // Looser than the 1e-15 used for small angles: 30 pi is about 94, where neighbouring
            // doubles are already some 1.4e-14 apart, and that error passes into the function
            // value.
            EXPECT_NEAR(EvaluateDouble(node), EvaluateDouble(s), 1e-13)
                << DescribeNarrow(node) << " -> " << DescribeNarrow(s);
        }
    }
}

// --- Degree mode ----------------------------------------------------------------------------

TEST(ExactTrigDegrees, ExactNumbersOfDegreesGiveTheTableValues) {
    struct Case {
        bool sine;
        SymScalar degrees;
        int16_t p, q;
    };
    // d degrees are (d/180) pi, reduced into [0, 2q): 45/2 gives 1/8, -90 gives -1/2 and so 3/2,
    // 540 gives 3 and so 1, and -405 gives -9/4 and so 7/4.
    const std::vector<Case> cases = {
        {true, I(30), 1, 6},           {false, I(60), 1, 3},   {true, I(45), 1, 4},
        {false, I(150), 5, 6},         {true, I(-90), 3, 2},   {false, I(540), 1, 1},
        {true, I(36), 1, 5},           {false, I(18), 1, 10},  {true, I(15), 1, 12},
        {true, Rational(45, 2), 1, 8}, {false, I(-405), 7, 4},
    };
    for (const Case& c : cases) {
        const SymScalar node = c.sine ? Sin(c.degrees, true) : Cos(c.degrees, true);
        const SymScalar s = Simplified(node);
        SymScalar expected;
        // The expected value comes from the lookup that CheckTable tests against independent
        // values, so this test only has to show that degrees reach the right row.
        ASSERT_TRUE(c.sine ? ExactSineValue(c.p, c.q, expected)
                           : ExactCosineValue(c.p, c.q, expected));
        EXPECT_TRUE(AreCanonicallyEqual(s, expected))
            << DescribeNarrow(node) << " -> " << DescribeNarrow(s);
        EXPECT_NEAR(EvaluateDouble(node), EvaluateDouble(s), 1e-14);
    }
}

TEST(ExactTrigDegrees, SymbolicArgumentsKeepTheUnit) {
    const SymScalar x = Var(L"x", 30);
    // sin of x degrees stays in degrees (it is not sin of x radians).
    for (const bool sine : {true, false}) {
        const SymScalar node = sine ? Sin(x, true) : Cos(x, true);
        const SymScalar s = Simplified(node);
        ASSERT_TRUE(s.IsTag(node.Tag()));
        // The cast to the common base works for both functions; the tag check before it ensures
        // that the node is still a sine or cosine.
        EXPECT_TRUE(static_cast<const TrigRValue*>(s.NodePtr())->Degrees());
        EXPECT_NEAR(sine ? 0.5 : std::sqrt(3.0) / 2, EvaluateDouble(s), 1e-15);
    }
    // A number of degrees without a table entry stays too.
    const SymScalar seven = Simplified(Sin(I(7), true));
    ASSERT_TRUE(seven.IsTag(NodeTag::Sin));
    EXPECT_TRUE(seven.As<SinRValue>()->Degrees());
    EXPECT_NEAR(std::sin(7 * kPi / 180), EvaluateDouble(seven), 1e-15);
    // Shifts by 90 degrees are not multiples of pi: no rule, same value.
    const SymScalar shifted = Sin(x + I(90), true);
    const SymScalar s = Simplified(shifted);
    EXPECT_NEAR(EvaluateDouble(shifted), EvaluateDouble(s), 1e-15);
    // The sine must not turn into a cosine here, as sin(x + pi/2) does in radians. With x = 30 the
    // angle is 120 degrees.
    EXPECT_TRUE(ContainsTag(s, NodeTag::Sin));
    // A real number of degrees gives the real value.
    const SymScalar real = Simplified(Sin(Real(30.0), true));
    ASSERT_TRUE(real.IsTag(NodeTag::Real));
    EXPECT_NEAR(0.5, real->NumericValue().GetValue(), 1e-15);
    // An exact zero gives the exact integer 1, in contrast to the real argument above.
    const SymScalar zero = Simplified(Cos(I(0), true));
    EXPECT_TRUE(zero.IsTag(NodeTag::Integer) && zero.IsOne());
}

TEST(ExactTrigDegrees, SignsAreTakenOutInDegrees) {
    const SymScalar x = Var(L"x", 20);
    const SymScalar s = Simplified(Sin(-x, true));
    EXPECT_TRUE(AreCanonicallyEqual(s, Simplified(-Sin(x, true)))) << DescribeNarrow(s);
    // 20 degrees are pi/9, so a sign rule that rebuilt the sine in radians would fail here by
    // value.
    EXPECT_NEAR(-std::sin(kPi / 9), EvaluateDouble(s), 1e-15);
    const SymScalar c = Simplified(Cos(-x, true));
    ASSERT_TRUE(c.IsTag(NodeTag::Cos));
    EXPECT_TRUE(c.As<CosRValue>()->Degrees());
    // The even cosine drops the minus sign and keeps the original variable node as its argument.
    EXPECT_TRUE(c->OperandAt(0)->SameNode(x));
}

TEST(ExactTrigDegrees, SimplificationKeepsTheValue) {
    std::mt19937 random(90);
    std::uniform_int_distribution<int> degrees(-720, 720);
    std::uniform_int_distribution<int> denominator(1, 8);
    const SymScalar x = Var(L"x", 17);
    for (int i = 0; i < 200; ++i) {
        SymScalar angle =
            SymScalar(new RVRational(BigInteger(degrees(random)), BigInteger(denominator(random))));
        // Reduces the random fraction first, for example 90/4 to 45/2, before it enters the angle.
        angle = Simplified(angle);
        if (i % 3 == 0) angle = angle + x;
        for (const bool sine : {true, false}) {
            const SymScalar node = sine ? Sin(angle, true) : Cos(angle, true);
            const SymScalar s = Simplified(node);
            EXPECT_NEAR(EvaluateDouble(node), EvaluateDouble(s), 1e-13)
                << DescribeNarrow(node) << " -> " << DescribeNarrow(s);
            // Whatever remains of the function is in degrees.
            if (s.IsTag(node.Tag())) {
                EXPECT_TRUE(static_cast<const TrigRValue*>(s.NodePtr())->Degrees());
            }
        }
    }
}

}  // namespace test_exact_trig_values
}  // namespace qb
