// Restyling a text item's rich text with a font and colour: the basic style of the
// buffer changes, the words and their own styles stay; what is not rich text is
// left alone.

#include "doc/items/richtext/tests/richtext_test_support.h"

namespace qb {
namespace test_rich_text_restyle {

using richtext_test::BufferView;
using richtext_test::ParagraphTexts;
using richtext_test::ReadRichTextXml;

TEST(RichTextRestyle, FontAndColourBecomeTheBasicStyleAndTheWordsStay) {
    const ktToolkitRichTextConverter converter;
    wxString xml = converter.HtmlToRichTextXml(wxS("<html><p align=\"right\">plain <b>bold</b></p></html>"));
    ktFontDescription font = ktFontDescription::Swiss(20);
    font.weight = font_code::kWeightBold;
    font.style = font_code::kStyleItalic;
    ASSERT_TRUE(converter.ApplyFontAndColour(xml, font, ktColour(0, 0, 200)));

    const BufferView view = ReadRichTextXml(xml);
    EXPECT_EQ(ParagraphTexts(view), (std::vector<wxString>{wxS("plain"), wxS("bold")}));
    EXPECT_EQ(view.basicStyle.GetFontSize(), 20);
    EXPECT_EQ(view.basicStyle.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(view.basicStyle.GetFontStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(view.basicStyle.GetTextColour(), wxColour(0, 0, 200));
    EXPECT_EQ(view.paragraphs[0].paragraphStyle.GetAlignment(), wxTEXT_ALIGNMENT_RIGHT);
    EXPECT_EQ(view.paragraphs[1].characterStyle.GetFontWeight(), wxFONTWEIGHT_BOLD);

    // A second restyle replaces the first.
    ASSERT_TRUE(converter.ApplyFontAndColour(xml, ktFontDescription::Swiss(9), ktColour(10, 20, 30)));
    const BufferView again = ReadRichTextXml(xml);
    EXPECT_EQ(again.basicStyle.GetFontSize(), 9);
    EXPECT_EQ(again.basicStyle.GetTextColour(), wxColour(10, 20, 30));
    EXPECT_EQ(ParagraphTexts(again), (std::vector<wxString>{wxS("plain"), wxS("bold")}));
}

// Restyling must never lose content: plain text and XML the buffer cannot read
// are answered with false and kept as they were.
TEST(RichTextRestyle, WhatIsNotRichTextIsLeftUnchanged) {
    const ktToolkitRichTextConverter converter;
    const wxString kept[] = {
        wxS("Just a plain sentence."),
        wxS("<html><b>never converted</b></html>"),
        wxS("<?xml version=\"1.0\"?><other>not rich text</other>"),
        wxS("<?xml version=\"1.0\"?><richtext><paragraphlayout><paragraph>"),
    };
    for (const wxString& text : kept) {
        wxString xml = text;
        EXPECT_FALSE(converter.ApplyFontAndColour(xml, ktFontDescription::Swiss(12), ktColour(1, 2, 3))) << text;
        EXPECT_EQ(xml, text);
    }
}

}  // namespace test_rich_text_restyle
}  // namespace qb
