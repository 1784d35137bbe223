// Content MathML is well-formed XML whatever a document puts into names: markup in
// a name stays text, characters XML cannot carry are replaced, and operators without
// an element name still give an element.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/expr/nodes/function_application.h"
#include "engine/expr/hb_name.h"
#include "engine/expr/nodes/rv_variable.h"
#include "engine/expr/sym_function.h"
#include "engine/expr/tests/printer_test_support.h"
#include "engine/expr/wide_string.h"

namespace qb {
namespace test_mathml_escaping {

using printer_test::Readable;
using printer_test::WellFormed;

// Names holding markup, control characters or code points outside Unicode are printed as content
// MathML, and each result must equal the escaped text and also parse as XML. Plain variables are
// covered first, then subscripted and function names, then the operator elements, which take
// another form when the operator is no valid XML name.
TEST(MathMLEscaping, NamesAreDataNotMarkup) {
    struct Row {
        const char* what;
        std::wstring name;
        std::wstring expected;  // the ci element's content
    };
    // U+FFFD stands in for a character that XML cannot carry, one for each character replaced, so
    // two non-characters give two of them.
    const std::wstring replacement(1, wchar_t{0xFFFD});
    // Tab survives while U+0001 is replaced, because XML 1.0 allows only tab, line feed and
    // carriage return among the control characters below the space.
    const Row rows[] = {
        {"markup", L"</ci><script>alert('x')</script>",
         L"&lt;/ci&gt;&lt;script&gt;alert(&apos;x&apos;)&lt;/script&gt;"},
        {"ampersand and quote", L"a&b\"c", L"a&amp;b&quot;c"},
        {"control characters", std::wstring(L"a") + wchar_t{1} + L"b\tc",
         L"a" + replacement + L"b\tc"},
        {"lone surrogate", std::wstring(L"a") + wchar_t{0xD800}, L"a" + replacement},
        {"beyond Unicode", std::wstring(L"a") + static_cast<wchar_t>(0x110000), L"a" + replacement},
        {"non-characters", std::wstring(L"a") + wchar_t{0xFFFE} + wchar_t{0xFFFF},
         L"a" + replacement + replacement},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const SymScalar x(
            new RVVariable(HBName(std::make_unique<StringName>(r.name)), HBReal(1.0)));
        const std::wstring content = x->ToMathMLContent(15);
        EXPECT_EQ(content, L"<ci>" + r.expected + L"</ci>") << Readable(content);
        EXPECT_TRUE(WellFormed(content)) << Readable(content);
    }
}

TEST(MathMLEscaping, SubscriptedAndFunctionNames) {
    // Base and subscript are escaped separately, each in its own mi element, so the msub structure
    // around them stays real markup.
    const SymScalar x(new RVVariable(HBName(L"a<", L"&1"), HBReal(1.0)));
    EXPECT_EQ(x->ToMathMLContent(15), L"<ci><msub><mi>a&lt;</mi><mi>&amp;1</mi></msub></ci>");
    const SymFunction g(
        new SymGenericFunction(HBName(std::make_unique<StringName>(L"g</fn>")), SymFunction()));
    const SymScalar applied(new FunctionApplication(g, SymScalar(2)));
    const std::wstring content = applied->ToMathMLContent(15);
    EXPECT_TRUE(WellFormed(content)) << Readable(content);
    // A search is enough here: the name's closing tag must appear in escaped form, and the check
    // above ensures that the surrounding elements still balance.
    EXPECT_NE(content.find(L"g&lt;/fn&gt;"), std::wstring::npos) << Readable(content);
}

TEST(MathMLEscaping, OperatorElements) {
    EXPECT_EQ(OperatorElement(L"plus"), L"<plus/>");
    // Not being a valid element name, the empty string moves into the text of a csymbol element,
    // which keeps the result an element in every case. In the next line the blank and the "<" have
    // the same effect, and the "<" is escaped as well.
    EXPECT_EQ(OperatorElement(L""), L"<csymbol></csymbol>");
    EXPECT_EQ(OperatorElement(L"a b<"), L"<csymbol>a b&lt;</csymbol>");
    // An XML name may contain digits but not begin with one.
    EXPECT_FALSE(IsXmlName(L"1a"));
    EXPECT_TRUE(IsXmlName(L"IfZero"));
}

}  // namespace test_mathml_escaping
}  // namespace qb
