// The HTML subset of text items read into rich text: paragraphs per run of words,
// the five handled tags and their attributes, and words after the last tag.

#include "doc/items/richtext/tests/richtext_test_support.h"

#include "doc/items/richtext/text_html_parser.h"

namespace qb {
namespace test_text_html_parser {

using richtext_test::BufferView;
using richtext_test::ParagraphTexts;
using richtext_test::ReadRichTextXml;

// Takes the long way round: the HTML is converted to rich-text XML and that XML is loaded into a
// buffer again. The tests using this therefore cover the converter's output as well as the
// parsing, and XML that cannot be loaded counts as a failure.
BufferView ReadHtml(const wxString& html) {
    return ReadRichTextXml(ktToolkitRichTextConverter().HtmlToRichTextXml(html));
}

// Bold must end with its element: the words after it return to the style in force before it. The
// blanks on either side of the b element belong to no paragraph.
TEST(TextHtmlReader, EveryRunBetweenHandledTagsIsAParagraphInItsStyle) {
    const BufferView view = ReadHtml(wxS("<html><body><p>Some plain words <b>bold</b> and more words</p></body></html>"));
    ASSERT_EQ(ParagraphTexts(view),
              (std::vector<wxString>{wxS("Some plain words"), wxS("bold"), wxS("and more words")}));
    EXPECT_NE(view.paragraphs[0].characterStyle.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(view.paragraphs[1].characterStyle.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_NE(view.paragraphs[2].characterStyle.GetFontWeight(), wxFONTWEIGHT_BOLD);
}

// The run c lies inside b, i and u and has to show all three styles. The run d follows the closed
// b element in an i element of its own, so it is italic again while bold and underline must be
// gone.
TEST(TextHtmlReader, NestedTagsCombineTheirStylesAndEndWithTheirContent) {
    const BufferView view = ReadHtml(wxS("<html><b>a <i>b <u>c</u></i></b><i>d</i></html>"));
    ASSERT_EQ(ParagraphTexts(view),
              (std::vector<wxString>{wxS("a"), wxS("b"), wxS("c"), wxS("d")}));
    const auto& c = view.paragraphs[2].characterStyle;
    EXPECT_EQ(c.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(c.GetFontStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_TRUE(c.GetFontUnderlined());
    const auto& d = view.paragraphs[3].characterStyle;
    EXPECT_NE(d.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(d.GetFontStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_FALSE(d.GetFontUnderlined());
}

// Words after the last handled tag, or in a text with no handled tag at all, are
// kept: the parse ends with a flush.
TEST(TextHtmlReader, WordsAfterTheLastHandledTagAreKept) {
    // The last case holds nothing but blanks and must give no paragraph at all, not an empty one.
    struct Case {
        const wxChar* html;
        std::vector<wxString> paragraphs;
    };
    const Case cases[] = {
        {wxS("<html>Hello world</html>"), {wxS("Hello world")}},
        {wxS("<html><b>first</b> tail words</html>"), {wxS("first"), wxS("tail words")}},
        {wxS("<html><p>inside</p>after the paragraph</html>"), {wxS("inside"), wxS("after the paragraph")}},
        {wxS("<html>   </html>"), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParagraphTexts(ReadHtml(c.html)), c.paragraphs) << c.html;
    }
}

// A line feed is removed and not turned into a blank, so "one" and "two" on separate lines join to
// "onetwo". The blank runs outside the b element leave no paragraphs behind.
TEST(TextHtmlReader, LineFeedsAreRemovedAndBlanksNextToTagsDropped) {
    const BufferView view = ReadHtml(wxS("<html>\n  <b>\n one\ntwo \n</b>\n</html>"));
    EXPECT_EQ(ParagraphTexts(view), (std::vector<wxString>{wxS("onetwo")}));
}

TEST(TextHtmlReader, ParagraphAlignComesFromExactlyLeftCenterOrRight) {
    struct Case {
        const wxChar* tag;
        bool hasAlignment;
        // Compared only where an alignment is expected; in the other cases it merely fills the
        // field.
        wxTextAttrAlignment alignment;
    };
    const Case cases[] = {
        {wxS("<p align=\"left\">"), true, wxTEXT_ALIGNMENT_LEFT},
        {wxS("<p align=\"center\">"), true, wxTEXT_ALIGNMENT_CENTRE},
        {wxS("<p align=\"right\">"), true, wxTEXT_ALIGNMENT_RIGHT},
        {wxS("<p align=\"justify\">"), false, wxTEXT_ALIGNMENT_DEFAULT},
        {wxS("<p align=\"Center\">"), false, wxTEXT_ALIGNMENT_DEFAULT},
        {wxS("<p>"), false, wxTEXT_ALIGNMENT_DEFAULT},
    };
    for (const Case& c : cases) {
        // The b element makes two runs inside each p, so the loop below also shows that a nested
        // run takes the alignment of the paragraph around it. The values are matched by case:
        // "center" counts, "Center" does not.
        const BufferView view = ReadHtml(wxString(wxS("<html>")) + c.tag + wxS("one <b>two</b></p></html>"));
        ASSERT_EQ(ParagraphTexts(view), (std::vector<wxString>{wxS("one"), wxS("two")})) << c.tag;
        for (const auto& paragraph : view.paragraphs) {
            EXPECT_EQ(paragraph.paragraphStyle.HasAlignment(), c.hasAlignment) << c.tag;
            if (c.hasAlignment) {
                EXPECT_EQ(paragraph.paragraphStyle.GetAlignment(), c.alignment) << c.tag;
            }
        }
    }
}

// The quotes around the face name are not part of it, and the unit is dropped from the size, so
// 14pt gives 14.
TEST(TextHtmlReader, SpanGivesFaceSizeAndNamedColour) {
    const BufferView view = ReadHtml(
        wxS("<html><span style=\"font-family: 'Courier New'; font-size: 14pt; color: red\">styled</span></html>"));
    ASSERT_EQ(ParagraphTexts(view), (std::vector<wxString>{wxS("styled")}));
    const auto& style = view.paragraphs[0].characterStyle;
    EXPECT_EQ(style.GetFontFaceName(), wxS("Courier New"));
    EXPECT_EQ(style.GetFontSize(), 14);
    EXPECT_EQ(style.GetTextColour(), wxColour(255, 0, 0));
}

// Calls the style reader directly, without a document around it. A size needs a unit, pt or px,
// and a number above zero that fits an int; 30px is taken over as 30 without conversion, and
// 99999999999 is beyond the 2147483647 of a 32-bit int. Blanks around names and values do no harm,
// but property names are matched by case.
TEST(TextHtmlReader, SpanValuesThatCannotBeReadLeaveTheirAttributeOut) {
    struct Case {
        const wxChar* css;
        bool hasSize;
        int size;
    };
    const Case cases[] = {
        {wxS("font-size: 9pt"), true, 9},
        {wxS(" font-size :  30px ; "), true, 30},
        {wxS("font-size: 0pt"), false, 0},
        {wxS("font-size: -4pt"), false, 0},
        {wxS("font-size: bigpt"), false, 0},
        {wxS("font-size: 12"), false, 0},
        {wxS("font-size: 99999999999pt"), false, 0},
        {wxS("FONT-SIZE: 12pt"), false, 0},
        {wxS("margin: 3pt"), false, 0},
    };
    for (const Case& c : cases) {
        const wxRichTextAttr style = SpanStyleFromCss(c.css);
        EXPECT_EQ(style.HasFontPointSize(), c.hasSize) << c.css;
        if (c.hasSize) {
            EXPECT_EQ(style.GetFontSize(), c.size) << c.css;
        }
    }
    // An empty quoted name must leave the face unset, so that the text falls back on the style
    // around it. Double quotes serve as well as apostrophes.
    EXPECT_FALSE(SpanStyleFromCss(wxS("font-family: ''")).HasFontFaceName());
    EXPECT_EQ(SpanStyleFromCss(wxS("font-family: \"Serif\"")).GetFontFaceName(), wxS("Serif"));
}

// Without the apostrophes, hexadecimal digits are not read as a colour, with or without a leading
// #. In '00ff80' the pairs 00, ff and 80 give 0, 255 and 128.
TEST(TextHtmlReader, ColourIsANameOrHexadecimalDigitsBetweenApostrophes) {
    struct Case {
        const wxChar* value;
        wxColour colour;  // invalid: no colour
    };
    const Case cases[] = {
        {wxS("'00ff80'"), wxColour(0, 255, 128)},
        {wxS("#00ff80"), wxColour()},
        {wxS("00ff80"), wxColour()},
        {wxS("'zz00ff'"), wxColour()},
        {wxS("''"), wxColour()},
        {wxS("'"), wxColour()},
        {wxS("red"), wxColour(255, 0, 0)},
        // The HTML keywords with their HTML values, also where the toolkit's own differ.
        {wxS("green"), wxColour(0, 128, 0)},
        {wxS("teal"), wxColour(0, 128, 128)},
        {wxS("fuchsia"), wxColour(255, 0, 255)},
        {wxS("nosuchcolour"), wxColour()},
    };
    // Built before the first lookup, though the lookups below never mention it: the keywords must
    // already have their HTML values by then. With the toolkit's own value, green would be 0, 255,
    // 0 and its case would fail.
    ktTextHtmlParser registersTheKeywords;
    for (const Case& c : cases) {
        const wxColour colour = CssColourFromValue(c.value);
        // Validity is compared first, and the components only for a colour that should exist,
        // because an invalid colour has none to compare.
        EXPECT_EQ(colour.IsOk(), c.colour.IsOk()) << c.value;
        if (c.colour.IsOk()) {
            EXPECT_EQ(colour, c.colour) << c.value;
        }
    }
}

}  // namespace test_text_html_parser
}  // namespace qb
