// The content MathML reader and its element builders: what each element reads as.

#include <gtest/gtest.h>

#include <string>

#include "engine/expr/nodes/assumption_rvalue.h"
#include "engine/expr/nodes/function_application.h"
#include "engine/expr/nodes/integral_rvalue.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/nodes/rv_variable.h"
#include "engine/expr/sym_scalar.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/notation/mathml/content_mathml_reader.h"

namespace qb {
namespace test_content_mathml_reader {

// The value of a content fragment inside a math element, unsimplified.
SymExpression Read(const std::wstring& content) {
    SymExpression result;
    std::wstring error;
    EXPECT_TRUE(ParseContentMathML(result, L"<math>" + content + L"</math>", false, &error))
        << std::string(error.begin(), error.end());
    return result;
}

std::wstring TextOf(const std::wstring& content) {
    const SymExpression value = Read(content);
    return value.IsEmpty() ? L"<empty>" : value.ToText(15);
}

std::wstring Cn(const wchar_t* type, const wchar_t* text) {
    return L"<cn type = '" + std::wstring(type) + L"'>" + text + L"</cn>";
}
std::wstring Ap(const wchar_t* op, const std::wstring& operands) {
    return L"<apply><" + std::wstring(op) + L"/>" + operands + L"</apply>";
}
const std::wstring X = L"<ci>x</ci>";
const std::wstring Y = L"<ci>y</ci>";

TEST(ContentMathMLReader, Numbers) {
    struct Row {
        std::wstring content;
        const wchar_t* text;
    };
    for (const Row& row : {
             Row{Cn(L"integer", L"5"), L"5"},
             Row{Cn(L"integer", L"(5)"), L"5"},
             Row{Cn(L"integer", L" -12"), L"(-12)"},
             Row{Cn(L"integer", L"123456789012345678901234567890"),
                 L"123456789012345678901234567890"},
             Row{Cn(L"integer", L"5x"), L"0"},
             Row{L"<cn>7</cn>", L"7"},
             Row{Cn(L"real", L"2.5"), L"2.5"},
             Row{Cn(L"real", L"(-1e+20)"), L"(-1e+20)"},
             Row{Cn(L"real", L"1e999"), L"0"},
             Row{Cn(L"constant", L"&pi;"), L"\u03C0"},
             Row{Cn(L"constant", L"&infin;"), L"\u221E"},
             Row{Cn(L"constant", L"e"), L"0"},
             Row{Cn(L"complex", L"3"), L"0"},
             Row{Cn(L"rational", L"5"), L"0"},
             Row{L"<exponentiale/>", L"exp(1)"},
             Row{L"<pi/>", L"\u03C0"},
         }) {
        EXPECT_EQ(TextOf(row.content), row.text)
            << std::string(row.content.begin(), row.content.end());
    }
    // A rational is the quotient of two integers.
    const SymExpression q = Read(Cn(L"rational", L"3<sep/>4"));
    EXPECT_EQ(q.ToText(15), L"(3*(4)^((-1)))");
    EXPECT_EQ(q.Object()->SimplifiedExpression().ToText(15), L"3/4");
    EXPECT_TRUE(Read(L"<cn type='integer'></cn>").IsEmpty());
}

TEST(ContentMathMLReader, Variables) {
    const SymScalar x = Read(X).AsScalar();
    ASSERT_TRUE(x.IsTag(NodeTag::Variable));
    EXPECT_EQ(x.ToText(15), L"x");
    EXPECT_EQ(x.Value().GetValue(), 0.0);
    const SymScalar valued = Read(L"<ci variable-value=\"2.5\"> t </ci>").AsScalar();
    EXPECT_EQ(valued.ToText(15), L"t");
    EXPECT_EQ(valued.Value().GetValue(), 2.5);
    // White space only: nothing, so the ci's builder gives 0.
    EXPECT_EQ(TextOf(L"<ci>  </ci>"), L"0");
    EXPECT_EQ(TextOf(L"<ci><msub><mi>x</mi><mi>1</mi></msub></ci>"), L"x[1]");
    EXPECT_EQ(TextOf(L"<ci>&alpha;</ci>"), L"\u03B1");
    EXPECT_EQ(TextOf(L"<apply><ci>subscript</ci>" + X + Cn(L"integer", L"1") + L"</apply>"),
              L"x[1]");
}

TEST(ContentMathMLReader, OperatorsAsWritten) {
    struct Row {
        std::wstring content;
        const wchar_t* text;
    };
    for (const Row& row : {
             Row{Ap(L"plus", Cn(L"integer", L"1") + X), L"(1+x)"},
             Row{Ap(L"minus", X), L"((-1)*x)"},
             Row{Ap(L"minus", X + Y + L"<ci>c</ci>"), L"(x+((-1)*y))"},
             Row{Ap(L"root", L"<degree>3</degree>" + X), L"(x)^((1*(3)^((-1))))"},
             Row{Ap(L"root", X), L"(x)^(1/2)"},
             Row{Ap(L"power", X + Cn(L"integer", L"3")), L"(x)^(3)"},
             Row{Ap(L"sin", X), L"sin(x)"},
             Row{Ap(L"log", X), L"log(x)"},
             Row{Ap(L"unknown", X), L"x"},
             Row{L"<vector>" + X + Y + L"<ci>z</ci></vector>", L"x"},
             Row{L"<matrix><matrixrow>" + X + L"</matrixrow><matrixrow>" + Y +
                     L"</matrixrow></matrix>",
                 L"x"},
             Row{L"<vector>" + X + Y + L"</vector>", L"(x,y)"},
             Row{L"<apply><fn><ci>f</ci></fn>" + X + L"</apply>", L"f(x)"},
             Row{L"<apply><ci>f</ci>" + X + L"</apply>", L"f(x)"},
             Row{Ap(L"diff", L"<ci>f</ci>"), L"f'(DUMMY_VAR)"},
             Row{Ap(L"partialdiff", L"<bvar>" + X + L"</bvar><ci>f</ci>"), L"f'(x)"},
             Row{Ap(L"partialdiff",
                    L"<bvar>" + X + L"</bvar>" + Cn(L"integer", L"2") + L"<ci>f</ci>"),
                 L"f''(x)"},
         }) {
        EXPECT_EQ(TextOf(row.content), row.text)
            << std::string(row.content.begin(), row.content.end());
    }
    // Sums are made as written: one operand stays a one-operand sum.
    const SymScalar single = Read(Ap(L"plus", X)).AsScalar();
    EXPECT_TRUE(single.IsTag(NodeTag::Sum));
}

TEST(ContentMathMLReader, AssumptionsIntegralsAndEquations) {
    const SymScalar positive = Read(Ap(L"gt", X + Cn(L"integer", L"0"))).AsScalar();
    ASSERT_TRUE(positive.IsTag(NodeTag::Assumption));
    EXPECT_EQ(positive->OperandAt(0)->ToText(15), L"x");
    const SymScalar shifted = Read(Ap(L"lt", X + Cn(L"integer", L"2"))).AsScalar();
    ASSERT_TRUE(shifted.IsTag(NodeTag::Assumption));
    EXPECT_EQ(static_cast<const RVAssumption&>(shifted.Node()).Kind(), RVAssumption::kNegative);
    EXPECT_EQ(shifted->OperandAt(0)->ToText(15), L"(x+(-2))");

    const std::wstring square = Ap(L"power", X + Cn(L"integer", L"2"));
    EXPECT_TRUE(Read(Ap(L"int", L"<bvar>" + X + L"</bvar><lowlimit>" + Cn(L"integer", L"0") +
                                    L"</lowlimit><uplimit>" + Cn(L"integer", L"1") + L"</uplimit>" +
                                    square))
                    .AsScalar()
                    .IsTag(NodeTag::Integral));
    EXPECT_TRUE(Read(Ap(L"int", L"<bvar>" + X + L"</bvar>" + square))
                    .AsScalar()
                    .IsTag(NodeTag::IndefiniteIntegral));

    const std::wstring subscripted = L"<ci><msub><mi>s</mi><mi>1</mi></msub></ci>";
    // An eq outside a list is an equation; inside a list with a subscripted left side
    // it defines an intermediate variable, which replaces the variable in the result.
    EXPECT_TRUE(Read(Ap(L"eq", subscripted + X)).AsScalar().IsTag(NodeTag::Equal));
    const SymScalar withDefinition =
        Read(L"<list>" + Ap(L"times", subscripted + Y) + Ap(L"eq", subscripted + X) + L"</list>")
            .AsScalar();
    ASSERT_TRUE(withDefinition.IsTag(NodeTag::Product));
    EXPECT_TRUE(withDefinition->OperandAt(0)->IsTag(NodeTag::IntermediateVariable));
    // A plain left side stays an equation, and the list a list node.
    const SymScalar plain = Read(Ap(L"list", Y + Ap(L"eq", X + Y))).AsScalar();
    ASSERT_TRUE(plain.IsTag(NodeTag::List));
    EXPECT_TRUE(plain->OperandAt(1)->IsTag(NodeTag::Equal));

    // An expression and two assumptions: the expression under both.
    const SymScalar assumed = Read(L"<list>" + Y + Ap(L"gt", X + Cn(L"integer", L"0")) +
                                   Ap(L"lt", Y + Cn(L"integer", L"0")) + L"</list>")
                                  .AsScalar();
    ASSERT_TRUE(assumed.IsTag(NodeTag::ExpressionWithAssumptions));
}

TEST(ContentMathMLReader, DefinitionsReferToEachOther) {
    const std::wstring s1 = L"<ci><msub><mi>s</mi><mi>1</mi></msub></ci>";
    const std::wstring s2 = L"<ci><msub><mi>s</mi><mi>2</mi></msub></ci>";
    const SymScalar value =
        Read(L"<list>" + Ap(L"plus", s2 + Y) +
             Ap(L"eq", s1 + Ap(L"plus", X + Cn(L"integer", L"1"))) +
             Ap(L"eq", s2 + Ap(L"times", s1 + Cn(L"integer", L"2"))) + L"</list>")
            .AsScalar();
    ASSERT_TRUE(value.IsTag(NodeTag::Sum));
    const SymScalar& outer = *value->OperandAt(0);
    ASSERT_TRUE(outer.IsTag(NodeTag::IntermediateVariable));
    // s2's definition holds the intermediate variable s1 itself, not a plain variable.
    const SymScalar& definition =
        static_cast<const RVIntermediateVariable&>(outer.Node()).Definition();
    ASSERT_TRUE(definition.IsTag(NodeTag::Product));
    EXPECT_TRUE(definition->OperandAt(0)->IsTag(NodeTag::IntermediateVariable));
}

TEST(ContentMathMLReader, DocumentForms) {
    // The presentation form comes first and adds nothing.
    SymExpression result;
    ASSERT_TRUE(ParseContentMathML(result,
                                   L"<math><semantics><mrow><mi>x</mi><mo>+</mo><mn>1</mn></mrow>"
                                   L"<annotation-xml encoding='MathML-Content'>" +
                                       Ap(L"plus", X + Cn(L"integer", L"1")) +
                                       L"</annotation-xml></semantics></math>",
                                   false));
    EXPECT_EQ(result.ToText(15), L"(x+1)");
    // Two top-level values: the first.
    EXPECT_EQ(TextOf(X + Y), L"x");
    // No content at all: true with an empty holder.
    EXPECT_TRUE(Read(L"<mrow><mi>x</mi></mrow>").IsEmpty());
    // A declaration already there is kept; line breaks and tabs are dropped.
    ASSERT_TRUE(
        ParseContentMathML(result, L"<?xml version=\"1.0\"?>\n<math>\t<ci>z</ci></math>", false));
    EXPECT_EQ(result.ToText(15), L"z");
    // Simplified when asked.
    ASSERT_TRUE(ParseContentMathML(result, L"<math>" + Ap(L"plus", X + X) + L"</math>", true));
    EXPECT_EQ(result.ToText(15), L"(x*2)");
}

TEST(ContentMathMLReader, FailureLeavesTheResultAlone) {
    SymExpression result(SymScalar(42));
    std::wstring error;
    EXPECT_FALSE(ParseContentMathML(result, L"<math><ci>x</math>", false, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(result.ToText(15), L"42");
    EXPECT_FALSE(ParseContentMathML(result, L"<math>&nosuch;</math>", false));
    EXPECT_EQ(result.ToText(15), L"42");
}

// A token or a function element that names nothing would read as a variable or a
// function without a name (or take the argument for the name): no value the engine can
// write back. The text is refused with a message, and the caller's value stays.
TEST(ContentMathMLReader, ElementsThatNameNothingAreRefused) {
    struct Row {
        std::wstring content;
        const wchar_t* message;
    };
    for (const Row& row : {
             Row{Ap(L"plus", L"<mi/>" + X), L"The MathML element mi is empty."},
             Row{Ap(L"plus", L"<mi>  </mi>" + X), L"The MathML element mi is empty."},
             Row{Ap(L"times", X + L"<mo></mo>"), L"The MathML element mo is empty."},
             Row{L"<ci><msub><mi>x</mi><mi/></msub></ci>", L"The MathML element mi is empty."},
             Row{L"<apply><fn></fn>" + X + L"</apply>",
                 L"The MathML element fn names no function."},
             Row{L"<apply><fn><ci> </ci></fn>" + X + L"</apply>",
                 L"The MathML element fn names no function."},
         }) {
        SymExpression result(SymScalar(42));
        std::wstring error;
        EXPECT_FALSE(
            ParseContentMathML(result, L"<math>" + row.content + L"</math>", false, &error))
            << std::string(row.content.begin(), row.content.end());
        EXPECT_EQ(error, row.message);
        EXPECT_EQ(result.ToText(15), L"42");
    }
    // Named ones read as before.
    EXPECT_EQ(TextOf(L"<apply><fn><ci>f</ci></fn>" + X + L"</apply>"), L"f(x)");
    EXPECT_EQ(TextOf(Ap(L"plus", L"<mi>a</mi>" + X)), L"(a+x)");
}

// XML's own references are the XML parser's, in attribute values too: a quotation mark
// or an apostrophe written as a reference inside a value quoted with it is plain data.
TEST(ContentMathMLReader, XmlReferencesInAttributesAreData) {
    EXPECT_EQ(TextOf(L"<ci class=\"say &quot;x&quot; &amp; &lt;y&gt;\">x</ci>"), L"x");
    EXPECT_EQ(TextOf(L"<ci class='it&apos;s &alpha;'>x</ci>"), L"x");
    EXPECT_EQ(TextOf(L"<apply><plus/><ci title=\"&quot;\">&alpha;</ci>" + Y + L"</apply>"),
              L"(\u03B1+y)");
}

}  // namespace test_content_mathml_reader
}  // namespace qb
