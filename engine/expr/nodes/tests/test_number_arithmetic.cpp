// Products, sums and powers between every kind of number node: integer, rational,
// real, plus and minus infinity, indeterminate, and the non-numbers pi that the
// rules leave unevaluated. Each row asks the left operand and passes the right one,
// as the sum, product and power nodes do when they fold numbers.

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/rv_real.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/tests/number_text.h"
#include "engine/expr/tests/test_nodes.h"

namespace qb {
namespace test_number_arithmetic {

using testing_numbers::NumberText;

// "3" integer, "1/2" rational, "2.5r" real ("-infr" a real minus infinity), "+inf",
// "-inf", "indet", "pi".
SymScalar Make(const std::wstring& name) {
    // The fixed names are matched before the general forms, because the integer constructor at the
    // end takes whatever is left. A name must not be empty, since its last character is read
    // below.
    if (name == L"+inf") return SymScalar(new RVInfiniteNumber(1));
    if (name == L"-inf") return SymScalar(new RVInfiniteNumber(-1));
    if (name == L"indet") return SymScalar(new RVIndeterminate());
    if (name == L"pi") return PiConstant();
    // Has to come before the test for a trailing r, which would otherwise cut the name to -inf and
    // pass that on as number text.
    if (name == L"-infr") return SymScalar(new RVReal(HBReal(HBReal::Kind::MinusInfinity)));
    // The suffix r is dropped and the rest is read as a real, so 2.5r becomes 2.5 and 1e-9r
    // becomes 1e-9.
    if (name.back() == L'r') return SymScalar(new RVReal(HBReal(name.substr(0, name.size() - 1))));
    const auto slash = name.find(L'/');
    // Numerator and denominator are split at the slash, with the sign staying on the numerator:
    // -3/4 gives -3 and 4. The name 0/1 asks for a zero through the rational class, separate from
    // the integer 0.
    if (slash != std::wstring::npos) {
        return SymScalar(
            new RVRational(BigInteger(name.substr(0, slash)), BigInteger(name.substr(slash + 1))));
    }
    return SymScalar(new RVInteger(BigInteger(name)));
}

// One table row. The operands use the names that Make reads, while the expected text is in the
// form NumberText writes, so a real is 2.5r as an operand but real(2.5) as a result.
struct Row {
    const wchar_t* a;
    const wchar_t* b;
    const wchar_t* expected;
};

enum class Op { Multiply, Add, Power };

// The left operand's class decides the rule, so a must be a number; its numeric pointer is used
// without a check. That is why pi stands only on the right in the tables.
SymScalar Apply(Op op, const SymScalar& a, const SymScalar& b) {
    const RVNumeric* n = AsNumeric(a);
    switch (op) {
        case Op::Multiply:
            return n->Multiply(b);
        case Op::Add:
            return n->Add(b);
        case Op::Power:
            return n->Power(b);
    }
    // Reached only for a value outside the enumeration; it gives the function a result on every
    // path.
    return SymScalar();
}

class NumberArithmetic : public ::testing::Test {
  protected:
    // Builds both operands anew for each row, so no row can influence the next. Failures print the
    // operands and the sign, which identifies the row.
    void CheckTable(Op op, std::span<const Row> rows) {
        const char* sign = op == Op::Multiply ? " * " : op == Op::Add ? " + " : " ^ ";
        for (const Row& row : rows) {
            const SymScalar a = Make(row.a);
            const SymScalar b = Make(row.b);
            const SymScalar r = Apply(op, a, b);
            EXPECT_EQ(NumberText(r), row.expected) << NumberText(a) << sign << NumberText(b);
            // A number result's handle caches the node's own value.
            if (AsNumeric(r) != nullptr) {
                EXPECT_EQ(r.Value(), r->NumericValue()) << NumberText(a) << sign << NumberText(b);
            }
            // The operands are never changed.
            EXPECT_EQ(NumberText(a), NumberText(Make(row.a)));
            // A newly made operand serves as the reference, so nothing has to be saved before the
            // operation.
            EXPECT_EQ(NumberText(b), NumberText(Make(row.b)));
        }
    }

    // As a member it is constructed before each test body and destroyed after it, since the test
    // framework creates a new fixture object for every test.
    testing_nodes::TestKindsInFactory kinds_;
};

TEST_F(NumberArithmetic, Multiply) {
    // The left operand also fixes the kind of the result: 2.5r times +inf is a real holding
    // infinity, while +inf times 2.5r is the infinity node. A real on the left evaluates pi, an
    // integer leaves the product standing. For an infinity, the real 1e-9 already counts as zero
    // and gives indeterminate, whereas -0.5r only flips the sign. Rational results are reduced, so
    // 2/3 times 3/2 prints as 1.
    const Row rows[] = {
        // Integers.
        {L"3", L"-2", L"-6"},
        {L"3", L"1/2", L"3/2"},
        {L"-2", L"-3/4", L"3/2"},
        {L"4", L"1/2", L"2"},
        {L"3", L"2.5r", L"real(7.5)"},
        {L"3", L"+inf", L"+inf"},
        {L"3", L"-inf", L"-inf"},
        {L"-2", L"+inf", L"-inf"},
        {L"-2", L"-inf", L"+inf"},
        {L"0", L"+inf", L"indet"},
        {L"0", L"-inf", L"indet"},
        {L"3", L"indet", L"indet"},
        {L"3", L"pi", L"mul(3,pi)"},
        // Rationals.
        {L"1/2", L"4", L"2"},
        {L"1/2", L"-3/4", L"-3/8"},
        {L"2/3", L"3/2", L"1"},
        {L"-3/4", L"+inf", L"-inf"},
        {L"1/2", L"-inf", L"-inf"},
        {L"-3/4", L"-inf", L"+inf"},
        {L"1/2", L"2.5r", L"real(1.25)"},
        {L"1/2", L"indet", L"indet"},
        // Reals: real arithmetic on the other's value, whatever its kind.
        {L"2.5r", L"3", L"real(7.5)"},
        {L"2.5r", L"-3/4", L"real(-1.875)"},
        {L"2.5r", L"-0.5r", L"real(-1.25)"},
        {L"2.5r", L"+inf", L"real(infinity)"},
        {L"2.5r", L"-inf", L"real(-infinity)"},
        {L"-0.5r", L"-inf", L"real(infinity)"},
        {L"2.5r", L"indet", L"real(indeterminate)"},
        {L"2r", L"pi", L"real(6.28318530717959)"},
        // Infinities: the signs decide, zero gives indeterminate.
        {L"+inf", L"0", L"indet"},
        {L"+inf", L"-2", L"-inf"},
        {L"+inf", L"3", L"+inf"},
        {L"-inf", L"-2", L"+inf"},
        {L"-inf", L"1/2", L"-inf"},
        {L"+inf", L"-3/4", L"-inf"},
        {L"+inf", L"2.5r", L"+inf"},
        {L"+inf", L"-0.5r", L"-inf"},
        {L"+inf", L"1e-9r", L"indet"},
        {L"+inf", L"0/1", L"indet"},
        {L"+inf", L"+inf", L"+inf"},
        {L"+inf", L"-inf", L"-inf"},
        {L"-inf", L"-inf", L"+inf"},
        {L"+inf", L"indet", L"indet"},
        {L"-inf", L"indet", L"indet"},
        {L"+inf", L"pi", L"mul(+inf,pi)"},
        // Indeterminate absorbs everything.
        {L"indet", L"3", L"indet"},
        {L"indet", L"-inf", L"indet"},
        {L"indet", L"2.5r", L"indet"},

    };
    CheckTable(Op::Multiply, rows);
}

TEST_F(NumberArithmetic, Add) {
    // Opposite infinities give indeterminate in either order, also when the right one is a real
    // holding minus infinity. As with products, 2.5r plus +inf stays a real, while +inf plus 2.5r
    // stays the infinity node. Rational sums are reduced: 2/3 plus 1/3 is 1, and 1/2 plus -3/4 is
    // -1/4.
    const Row rows[] = {
        {L"3", L"-2", L"1"},
        {L"3", L"1/2", L"7/2"},
        {L"3", L"2.5r", L"real(5.5)"},
        {L"3", L"+inf", L"+inf"},
        {L"3", L"-inf", L"-inf"},
        {L"3", L"indet", L"indet"},
        {L"3", L"pi", L"add(3,pi)"},
        {L"1/2", L"-3/4", L"-1/4"},
        {L"2/3", L"1/3", L"1"},
        {L"1/2", L"-2", L"-3/2"},
        {L"1/2", L"2.5r", L"real(3)"},
        {L"1/2", L"+inf", L"+inf"},
        {L"-3/4", L"-inf", L"-inf"},
        {L"1/2", L"indet", L"indet"},
        {L"2.5r", L"3", L"real(5.5)"},
        {L"2.5r", L"-3/4", L"real(1.75)"},
        {L"2.5r", L"+inf", L"real(infinity)"},
        {L"2.5r", L"-inf", L"real(-infinity)"},
        {L"2.5r", L"indet", L"real(indeterminate)"},
        {L"+inf", L"3", L"+inf"},
        {L"+inf", L"2.5r", L"+inf"},
        {L"-inf", L"1/2", L"-inf"},
        {L"+inf", L"+inf", L"+inf"},
        {L"+inf", L"-inf", L"indet"},
        {L"-inf", L"+inf", L"indet"},
        {L"-inf", L"-inf", L"-inf"},
        {L"+inf", L"-infr", L"indet"},
        {L"+inf", L"indet", L"indet"},
        {L"indet", L"+inf", L"indet"},
        {L"indet", L"3", L"indet"},

    };
    CheckTable(Op::Add, rows);
}

TEST_F(NumberArithmetic, Power) {
    // Exact bases stay exact: 3 to the 1/2 is left as a power, while the real 4 to the 1/2 becomes
    // real(2). With an infinite exponent the size of the base decides: 1/2 goes to 0, 3/2 to +inf,
    // 1 stays 1, and negative bases are indeterminate. For a base of -inf, the exponent 3 keeps
    // the sign, 2 removes it, and 1/2 or 2.5 gives indeterminate. An exponent of 0 turns an
    // infinity into 1 but leaves indeterminate unchanged.
    const Row rows[] = {
        // Integer bases.
        {L"3", L"-2", L"1/9"},
        {L"-2", L"3", L"-8"},
        {L"3", L"1/2", L"pow(3,1/2)"},
        {L"3", L"2.5r", L"pow(3,real(2.5))"},
        {L"3", L"pi", L"pow(3,pi)"},
        {L"2", L"+inf", L"+inf"},
        {L"2", L"-inf", L"0"},
        {L"0", L"+inf", L"0"},
        {L"0", L"-inf", L"0"},
        {L"1", L"+inf", L"1"},
        {L"1", L"-inf", L"1"},
        {L"-2", L"+inf", L"indet"},
        {L"-2", L"-inf", L"indet"},
        {L"-1", L"+inf", L"indet"},
        {L"3", L"indet", L"indet"},
        // Rational bases.
        {L"1/2", L"-2", L"4"},
        {L"-2/3", L"2", L"4/9"},
        {L"1/2", L"+inf", L"0"},
        {L"1/2", L"-inf", L"+inf"},
        {L"3/2", L"+inf", L"+inf"},
        {L"3/2", L"-inf", L"0"},
        {L"-3/4", L"+inf", L"indet"},
        {L"-3/4", L"-inf", L"indet"},
        {L"1/2", L"indet", L"indet"},
        {L"1/2", L"2.5r", L"pow(1/2,real(2.5))"},
        // Real bases: the real power of the exponent's value.
        {L"2.5r", L"2", L"real(6.25)"},
        {L"4r", L"1/2", L"real(2)"},
        {L"2r", L"-1", L"real(0.5)"},
        {L"2r", L"+inf", L"real(infinity)"},
        // Infinite bases.
        {L"+inf", L"+inf", L"+inf"},
        {L"+inf", L"-inf", L"indet"},
        {L"-inf", L"+inf", L"indet"},
        {L"-inf", L"-inf", L"indet"},
        {L"+inf", L"-1", L"0"},
        {L"-inf", L"-3/4", L"0"},
        {L"-inf", L"-0.5r", L"0"},
        {L"+inf", L"0", L"1"},
        {L"-inf", L"0", L"1"},
        {L"+inf", L"3", L"+inf"},
        {L"+inf", L"1/2", L"+inf"},
        {L"+inf", L"2.5r", L"+inf"},
        {L"-inf", L"3", L"-inf"},
        {L"-inf", L"2", L"+inf"},
        {L"-inf", L"1/2", L"indet"},
        {L"-inf", L"2.5r", L"indet"},
        {L"+inf", L"indet", L"indet"},
        // Indeterminate bases.
        {L"indet", L"0", L"indet"},
        {L"indet", L"+inf", L"indet"},

    };
    CheckTable(Op::Power, rows);
}

// Where the rules answer with an operand, it is the very node, not a copy.
TEST_F(NumberArithmetic, AbsorbingResultsAreTheOperandNodes) {
    // SameNode is stricter than the texts in the tables, which would look the same for a newly
    // made indeterminate node.
    const SymScalar indet = Make(L"indet");
    EXPECT_TRUE(AsNumeric(indet)->Multiply(Make(L"3")).SameNode(indet));
    EXPECT_TRUE(AsNumeric(indet)->Add(Make(L"1/2")).SameNode(indet));
    EXPECT_TRUE(AsNumeric(indet)->Power(Make(L"2")).SameNode(indet));
    EXPECT_TRUE(indet->Negate().SameNode(indet));

    const SymScalar plus = Make(L"+inf");
    EXPECT_TRUE(AsNumeric(plus)->Add(Make(L"2.5r")).SameNode(plus));
    EXPECT_TRUE(AsNumeric(plus)->Power(Make(L"3")).SameNode(plus));

    // A second, separate +inf node. Both nodes print alike, so only identity can show that +inf to
    // the +inf answers with the exponent and not with the base.
    const SymScalar exponent = Make(L"+inf");
    EXPECT_TRUE(AsNumeric(Make(L"2"))->Power(exponent).SameNode(exponent));
    EXPECT_TRUE(AsNumeric(plus)->Power(exponent).SameNode(exponent));

    // A rational's product with an infinity is the infinity itself when positive.
    EXPECT_TRUE(AsNumeric(Make(L"1/2"))->Multiply(plus).SameNode(plus));
}

TEST_F(NumberArithmetic, IntegerAndRealMixedGiveReals) {
    const SymScalar r = AsNumeric(Make(L"3"))->Multiply(Make(L"0.5r"));
    EXPECT_EQ(r.Tag(), NodeTag::Real);
    // The product 3 times 0.5 is exact in binary floating point, so the result can be compared for
    // equality without a tolerance.
    EXPECT_EQ(r.Value(), HBReal(1.5));
}

}  // namespace test_number_arithmetic
}  // namespace qb
