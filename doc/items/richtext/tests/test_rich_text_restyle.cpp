// Restyling a text item's rich text with a font and colour: the basic style of the
// buffer changes, the words and their own styles stay; what is not rich text is
// left alone.

#include "doc/items/richtext/tests/richtext_test_support.h"

#include <wx/mstream.h>

#include "doc/items/gui/image_codec_install.h"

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

// Pictures inside a text come from the document: one whose header declares more pixels
// than a picture may have, or whose data are not the format named, is taken out when the
// text is read, before anything decodes it; a sound one stays.
TEST(RichTextRestyle, PicturesDeclaringAHugeSizeAreTakenOutWhenTheTextIsRead) {
    const auto xmlWithImage = [](int type, const wxString& hex) {
        return wxS("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<richtext version=\"1.0.0.0\" "
                   "xmlns=\"http://www.wxwidgets.org\"><paragraphlayout><paragraph><text>before</text>"
                   "<image imagetype=\"") + wxString::Format(wxS("%d"), type) + wxS("\"><data>") + hex +
               wxS("</data></image><text>after</text></paragraph></paragraphlayout></richtext>");
    };
    const auto hexOf = [](const unsigned char* bytes, std::size_t count) {
        wxString hex;
        for (std::size_t i = 0; i < count; ++i) hex += wxString::Format(wxS("%02X"), bytes[i]);
        return hex;
    };
    // A PNG header declaring 26000 x 26000 pixels.
    const unsigned char huge[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                  0,    0,   0x65, 0x90, 0, 0, 0x65, 0x90, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    InstallWxImageCodec();  // the image readers
    wxImage small(3, 2);
    wxMemoryOutputStream stream;
    ASSERT_TRUE(small.SaveFile(stream, wxBITMAP_TYPE_PNG));
    std::vector<unsigned char> png(stream.GetLength());
    stream.CopyTo(png.data(), png.size());
    const struct {
        const char* what;
        wxString xml;
        std::size_t images;
    } cases[] = {
        {"huge", xmlWithImage(wxBITMAP_TYPE_PNG, hexOf(huge, sizeof huge)), 0},
        {"sound", xmlWithImage(wxBITMAP_TYPE_PNG, hexOf(png.data(), png.size())), 1},
        {"named as another format", xmlWithImage(wxBITMAP_TYPE_TIFF, hexOf(png.data(), png.size())), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wxRichTextBuffer buffer;
        ASSERT_TRUE(LoadRichTextXml(buffer, c.xml));
        std::size_t images = 0;
        for (const wxRichTextObject* paragraph : buffer.GetChildren())
            for (const wxRichTextObject* child : static_cast<const wxRichTextParagraph*>(paragraph)->GetChildren())
                if (dynamic_cast<const wxRichTextImage*>(child)) ++images;
        EXPECT_EQ(images, c.images);
        EXPECT_NE(buffer.GetText().Find(wxS("after")), wxNOT_FOUND);
    }
}

}  // namespace test_rich_text_restyle
}  // namespace qb
