// Operand order of results built from the engine's own kinds (variables, powers,
// numbers) through the SymScalar arithmetic and Simplify, as the rest of the
// program meets them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/expr/tests/canonical_test_support.h"

namespace qb {
namespace test_canonical_results {

using canonical_test::Show;

// Builds expressions from three variables and compares the text Show gives for the results, so a
// change of operand order fails a test even where the value stays the same. Some tests go through
// Simplified; others call expansion, common denominators and common factors directly on nodes. The
// pairwise test checks the comparison by which operands are ordered. Tests share no state, since
// googletest builds a new fixture, with its own x, y and z, for each one.
class CanonicalResults : public ::testing::Test {
  protected:
    SymScalar x{std::wstring(L"x"), HBReal(2.0)};
    SymScalar y{std::wstring(L"y"), HBReal(3.0)};
    SymScalar z{std::wstring(L"z"), HBReal(5.0)};

    // Takes its argument by value, so a const table entry can be passed and MutableNode called on
    // the local handle.
    static std::wstring Simplified(SymScalar e) { return Show(e.MutableNode().Simplify()); }
};

TEST_F(CanonicalResults, SumsAndProductsOfVariables) {
    struct Case {
        const char* text;
        SymScalar input;
        std::wstring expected;
    };
    // Sums and products run in opposite directions. A sum puts the number first and then ascends,
    // as in 5 + x; a product descends and puts the number last, as in y * x * 3. Like parts are
    // merged as well: in x * y * x^2 the exponents 1 and 2 add up to x^3.
    const std::vector<Case> cases = {
        {"(x + y) + z", (x + y) + z, L"(x + y + z)"},
        {"z + y + x", z + y + x, L"(x + y + z)"},
        {"x + (y + x)", x + (y + x), L"((x * 2) + y)"},
        {"2x + 3x", SymScalar(2) * x + SymScalar(3) * x, L"(x * 5)"},
        {"x - x", x - x, L"0"},
        {"3 + x + 2", SymScalar(3) + x + SymScalar(2), L"(5 + x)"},
        {"x * 2 * x", x * SymScalar(2) * x, L"(x^2 * 2)"},
        {"x * y * x^2", x * y * Pow(x, SymScalar(2)), L"(y * x^3)"},
        {"3 * y * x", SymScalar(3) * y * x, L"(y * x * 3)"},
        {"x^2 + y + x + x*y + 1", Pow(x, SymScalar(2)) + y + x + x * y + SymScalar(1),
         L"(1 + x + x^2 + y + (y * x))"},
        {"x * 0", x * SymScalar(0), L"0"},
        {"x / x", x / x, L"1"},
    };
    for (const Case& c : cases) EXPECT_EQ(Simplified(c.input), c.expected) << c.text;
}

TEST_F(CanonicalResults, CanonicalPairsOfEngineKinds) {
    const CanonicalComparison canonical;
    // Asks in both directions, so a comparison that answers "before" whichever way the pair is
    // given fails too.
    const auto before = [&](const SymScalar& a, const SymScalar& b) {
        return canonical.Compare(a.Node(), b.Node()) == kCompareBefore &&
               canonical.Compare(b.Node(), a.Node()) == kCompareAfter;
    };
    const SymScalar x2 = Pow(x, SymScalar(2));
    EXPECT_TRUE(before(SymScalar(2), x));
    EXPECT_TRUE(before(x, y));
    EXPECT_TRUE(before(x, x2));
    EXPECT_TRUE(before(x2, y));
    // This product holds x first, as built, unlike the (y * x) that simplification gives, which
    // comes after x^2 and y in the sum of the first test.
    EXPECT_TRUE(before(x, SymScalar(new ProductRValue(x, y))));
    EXPECT_TRUE(before(SymScalar(new ProductRValue(x, y)), x2));
    EXPECT_TRUE(before(x2, Pow(x, SymScalar(3))));
}

TEST_F(CanonicalResults, ExpandedSquareInCanonicalOrder) {
    const SymScalar square = (x + SymScalar(1)) * (x + SymScalar(1));
    // The two x terms of the multiplied-out square are collected into x * 2, which sorts between
    // the number and x^2.
    EXPECT_EQ(Show(square->Expand()), L"(1 + (x * 2) + x^2)");
}

TEST_F(CanonicalResults, CommonDenominators) {
    // Both handles start empty and are filled by the call; the second call below overwrites them.
    SymScalar n(nullptr);
    SymScalar d(nullptr);
    const SymScalar oneOverX = Pow(x, SymScalar(-1));
    SymScalar(new SumRValue(oneOverX, Pow(y, SymScalar(-1))))
        .As<SumRValue>()
        ->ToCommonDenominator(n, d);
    EXPECT_EQ(Show(n), L"(x + y)");
    EXPECT_EQ(Show(d), L"(y * x)");
    // The denominator is the least common one, x^2 and not x^3: 1/x becomes x/x^2, so the
    // numerator is x + 1.
    SymScalar(new SumRValue(oneOverX, Pow(x, SymScalar(-2))))
        .As<SumRValue>()
        ->ToCommonDenominator(n, d);
    EXPECT_EQ(Show(n), L"(1 + x)");
    EXPECT_EQ(Show(d), L"x^2");
}

TEST_F(CanonicalResults, SumsOverACommonDenominator) {
    const SymScalar sum(new SumRValue(Pow(x, SymScalar(-1)), Pow(y, SymScalar(-1))));
    // The combined form is the numerator times the denominator to the power -1, made of the same
    // two parts that the split below returns separately.
    EXPECT_EQ(Show(sum->CombineOverCommonDenominator()), L"((x + y) * (y * x)^-1)");
    SymScalar n(nullptr);
    SymScalar d(nullptr);
    sum->SplitNumeratorDenominator(n, d, true);
    EXPECT_EQ(Show(n), L"(x + y)");
    EXPECT_EQ(Show(d), L"(y * x)");
}

TEST_F(CanonicalResults, CommonFactorOfASumAndAnotherExpression) {
    struct Case {
        const char* text;
        SymScalar sum;
        SymScalar other;
        std::wstring quotient, reducedOther, factor;
    };
    const SymScalar two(2);
    // For 2x + 4y and 6 the common factor is 2, the gcd of 2, 4 and 6, which leaves x + 2y and 3.
    // With nothing in common the factor is 1 and both inputs keep their form.
    const std::vector<Case> cases = {
        {"2x + 4y and 6", SymScalar(new SumRValue(two * x, SymScalar(4) * y)), SymScalar(6),
         L"(x + (y * 2))", L"3", L"2"},
        {"x y + x^2 and x", SymScalar(new SumRValue(x * y, Pow(x, two))), x, L"(x + y)", L"1",
         L"x"},
        {"x + y and z: nothing in common", SymScalar(new SumRValue(x, y)), z, L"(x + y)", L"z",
         L"1"},
        {"2x + 4y and 6z (a product partner)", SymScalar(new SumRValue(two * x, SymScalar(4) * y)),
         SymScalar(6) * z, L"(x + (y * 2))", L"(z * 3)", L"2"},
    };
    for (const Case& c : cases) {
        // Local copies are needed because the call writes the reduced partner back into other,
        // while the table is const.
        SymScalar sum = c.sum;
        SymScalar other = c.other;
        SymScalar factor(nullptr);
        const SymScalar quotient = sum.MutableNode().CancelCommonFactor(other, factor, false);
        EXPECT_EQ(Show(quotient), c.quotient) << c.text;
        EXPECT_EQ(Show(other), c.reducedOther) << c.text;
        EXPECT_EQ(Show(factor), c.factor) << c.text;
    }
    // The gcd of all terms, as the equation simplifier asks for it.
    const SymScalar terms(new SumRValue(SymScalar(6) * x * y, SymScalar(4) * Pow(x, two)));
    // 6xy and 4x^2 share 2 from the coefficients and one x from the variables.
    EXPECT_EQ(Show(AsNary(terms.Node())->OperandsGcd()), L"(x * 2)");
}

}  // namespace test_canonical_results
}  // namespace qb
