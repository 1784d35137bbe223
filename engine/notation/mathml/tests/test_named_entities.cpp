// Named character references replaced before MathML reaches the XML parser.

#include <gtest/gtest.h>

#include <string>

#include "engine/expr/printers/html_entities.h"
#include "engine/notation/mathml/named_entities.h"

namespace qb {
namespace test_named_entities {

std::wstring Replaced(std::wstring text) {
    ReplaceNamedEntities(text);
    return text;
}

TEST(NamedEntities, ReplacesKnownNamesAndLeavesTheRest) {
    struct Row {
        const wchar_t* text;
        const wchar_t* expected;
    };
    for (const Row& row : {
             Row{L"&lt;&nbsp;", L"&lt;\u00A0"},  // XML's own escapes are the parser's
             Row{L"&amp;&gt;", L"&amp;&gt;"},
             Row{L"&amp;alpha;", L"&amp;alpha;"},  // no "&alpha;" in it
             Row{L"&alpha;&Alpha;", L"\u03B1\u0391"},
             Row{L"<mi a='&pi;'>&int;&sum;&infin;&euro;</mi>",
                 L"<mi a='\u03C0'>\u222B\u2211\u221E\u20AC</mi>"},
             // XML's quotation mark stays a reference: written out it would end an
             // attribute value quoted with it.
             Row{L"<mi a=\"&quot;&pi;&quot;\">&quot;</mi>",
                 L"<mi a=\"&quot;\u03C0&quot;\">&quot;</mi>"},
             // Literal text: character data, comments and processing instructions.
             Row{L"<![CDATA[&pi;]]>&pi;<!-- &pi; -->&pi;<?pi &pi;?>&pi;",
                 L"<![CDATA[&pi;]]>\u03C0<!-- &pi; -->\u03C0<?pi &pi;?>\u03C0"},
             Row{L"&pi;<!-- &pi;", L"\u03C0<!-- &pi;"},
             // Literal markup that opens where a name would go, and references between
             // plain tags on both sides of it.
             Row{L"&a<!--&pi;-->&pi;", L"&a<!--&pi;-->\u03C0"},
             Row{L"<a><b>&pi;</b><!--<c>&pi;--><c/>&alpha;<?x &pi;?></a>&beta;",
                 L"<a><b>\u03C0</b><!--<c>&pi;--><c/>\u03B1<?x &pi;?></a>\u03B2"},
             Row{L"a < b &pi; <x/>&pi;", L"a < b \u03C0 <x/>\u03C0"},
             Row{L"&nosuch; &pi &ALPHA;", L"&nosuch; &pi &ALPHA;"},
             Row{L"&&pi;;", L"&\u03C0;"},
             Row{L"&thetasym;&", L"\u03D1&"},
             Row{L"", L""},
         }) {
        EXPECT_EQ(Replaced(row.text), row.expected);
    }
}

TEST(NamedEntities, EveryHtmlNameButTheXmlEscapes) {
    int replaced = 0;
    for (const HtmlEntity& e : HtmlEntities()) {
        const std::wstring reference = L"&" + std::wstring(e.name) + L";";
        if (e.name == L"amp" || e.name == L"lt" || e.name == L"gt" || e.name == L"quot") {
            EXPECT_EQ(EntityChar(reference), 0) << reference.size();
            EXPECT_EQ(Replaced(reference), reference);
            continue;
        }
        ++replaced;
        EXPECT_EQ(EntityChar(reference), static_cast<char16_t>(e.codePoint));
        EXPECT_EQ(Replaced(reference), std::wstring(1, static_cast<wchar_t>(e.codePoint)));
    }
    EXPECT_EQ(replaced, 248);
}

TEST(NamedEntities, EntityCharOfSingleNames) {
    EXPECT_EQ(EntityChar(L"&sum;"), u'\u2211');
    EXPECT_EQ(EntityChar(L"&quot;"), 0);  // the parser's, like &amp;
    EXPECT_EQ(EntityChar(L"&nosuch;"), 0);
    EXPECT_EQ(EntityChar(L"sum"), 0);
    EXPECT_EQ(EntityChar(L"&sum"), 0);
    EXPECT_EQ(EntityChar(L""), 0);
}

}  // namespace test_named_entities
}  // namespace qb
