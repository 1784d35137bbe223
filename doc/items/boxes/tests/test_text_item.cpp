// Text boxes without the rich-text converter: what a text box keeps and answers on its
// own, and the clear refusal of what needs the converter.

#include <gtest/gtest.h>

#include <stdexcept>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/boxes/rich_text_converter.h"
#include "doc/items/boxes/text.h"

namespace qb {
namespace test_text_item {

ktBoxRect TextItemBox() { return ktBoxRect{10.0, 20.0, 120.0, 40.0}; }

TEST(TextItem, IsAShapeBoxOfTheTextKindWithAnEmptyText) {
    const ktText text(TextItemBox());
    EXPECT_EQ(text.GetDisplayKind(), kTextDisplayKind);
    EXPECT_EQ(text.GetCategory(), ktItemCategory::kShape);
    EXPECT_EQ(text.GetKindName(), L"text");
    EXPECT_TRUE(text.GetText().empty());
    EXPECT_FALSE(text.IsRichText());
    EXPECT_EQ(text.GetRect().width, 120.0);
}

// Only a text that begins with "<html>" once trimmed is read as HTML; everything else is
// stored trimmed and unchanged, rich-text XML included.
TEST(TextItem, PlainTextAndRichTextXmlAreStoredTrimmedAndUnchanged) {
    struct Case {
        const wxChar* given;
        const wxChar* stored;
        bool richText;
    };
    const Case cases[] = {
        {wxS("  Hello, world \n"), wxS("Hello, world"), false},
        {wxS("<b>bold</b> is not HTML without the html tag"), wxS("<b>bold</b> is not HTML without the html tag"), false},
        {wxS("<HTML><b>x</b></HTML>"), wxS("<HTML><b>x</b></HTML>"), false},
        {wxS(" <?xml version=\"1.0\"?><richtext/> "), wxS("<?xml version=\"1.0\"?><richtext/>"), true},
        {wxS("   "), wxS(""), false},
    };
    for (const Case& c : cases) {
        ktText text(TextItemBox());
        text.SetText(c.given);
        EXPECT_EQ(text.GetText(), c.stored) << c.given;
        EXPECT_EQ(text.IsRichText(), c.richText) << c.given;
    }
}

TEST(TextItem, HtmlWithoutAConverterIsRefusedAndTheOldTextKept) {
    InstallRichTextConverter(nullptr);
    ktText text(TextItemBox());
    text.SetText(wxS("before"));
    EXPECT_THROW(text.SetText(wxS("  <html><b>bold</b></html>")), std::logic_error);
    EXPECT_EQ(text.GetText(), wxS("before"));
}

// Restyling plain text has nothing to restyle: the words must survive a change of the
// display properties (the rich-text reader would find no rich text in them).
TEST(TextItem, NewDisplayPropertiesKeepPlainText) {
    InstallRichTextConverter(nullptr);
    ktText text(TextItemBox());
    text.SetText(wxS("Plain words"));
    ktDisplayProperties properties;
    properties.SetTextFont(ktFontDescription::Swiss(18));
    properties.SetTextColor(ktColour(200, 0, 0));
    text.SetDisplayProperties(properties);
    EXPECT_EQ(text.GetText(), wxS("Plain words"));
    EXPECT_EQ(text.GetDisplayProperties().GetTextColor(kTextDisplayKind), ktColour(200, 0, 0));
    text.ApplyFontAndColour(ktFontDescription::Swiss(9), ktColour(1, 2, 3));
    EXPECT_EQ(text.GetText(), wxS("Plain words"));
}

}  // namespace test_text_item
}  // namespace qb
