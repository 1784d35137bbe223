// Text boxes through the document text: the "text" element the writer produces, plain
// and rich-text content back unchanged after save and open, the undo of adding a box, and
// element texts that leave out what the box needs. Rich text stays as written here: the
// conversions that need the toolkit's rich-text buffer are tested with it (doc/items/richtext).

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "doc/file/doc_file_io.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/file/tests/temporary_folder_support.h"
#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/boxes/text.h"
#include "doc/model/doc.h"

namespace qb {
namespace test_text_files {

using document_text::SnapshotText;

namespace fs = std::filesystem;

std::vector<std::shared_ptr<ktText>> TextBoxesOf(const ktDoc& document) {
    std::vector<std::shared_ptr<ktText>> found;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items()) {
        if (auto text = std::dynamic_pointer_cast<ktText>(item)) found.push_back(text);
    }
    return found;
}

// Reads a text as undo does: inside a step.
bool LoadTextBoxText(ktDoc& document, const std::string& text) {
    ktDocFileIO io;
    ktDoc::CommandScope step(&document, wxS("Load File"));
    return io.LoadSnapshot(document, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

class TextBoxFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallDocumentFileFormat();
    }
    void TearDown() override {
        DestroyDefaultDisplayProperties();
    }
    wxString PathOf(const std::string& name) const { return folder_.PathOf(name); }

    temporary_folder::TemporaryFolder folder_{"qb_text_files_"};
};

TEST_F(TextBoxFilesTest, TheElementCarriesTheBoxDrawIndexPropertiesAndContentAsCData) {
    ktDoc document;
    const ktItemLock<ktText> text(document.AddText(ktBoxRect{1.5, -2.25, 100.0, 50.0}));
    ASSERT_TRUE(text);
    ktDisplayProperties properties;
    properties.SetTextColor(ktColour(0, 128, 255));
    text->SetDisplayProperties(properties);
    text->SetText(wxS("  Fish & <chips>  "));

    const std::string written = SnapshotText(document);
    const std::string start =
        "<text x=\"1.5000000000\" y=\"-2.2500000000\" draw_index=\"0\" width=\"100.0000000000\" "
        "height=\"50.0000000000\">";
    const std::size_t at = written.find(start);
    ASSERT_NE(at, std::string::npos) << written;
    const std::size_t properties_at = written.find("<text_properties", at);
    const std::size_t content_at = written.find("<![CDATA[Fish & <chips>]]>", at);
    const std::size_t end_at = written.find("</text>", at);
    ASSERT_NE(properties_at, std::string::npos) << written;
    ASSERT_NE(content_at, std::string::npos) << written;
    EXPECT_LT(properties_at, content_at);
    EXPECT_LT(content_at, end_at);
    // With the labels, behind their banner.
    EXPECT_LT(written.find("labels"), at);
}

TEST_F(TextBoxFilesTest, ContentBoxAndPropertiesComeBackAfterSaveAndOpen) {
    const wxString contents[] = {
        wxS("One plain line"),
        wxS("First line\nsecond line"),
        wxS("Gr\u00fc\u00dfe \u2013 \u2211 x\u00b2"),
        wxS("A section end ]]> inside the words"),
        wxS("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<richtext version=\"1.0.0.0\" "
            "xmlns=\"http://www.wxwidgets.org\"><paragraphlayout><paragraph><text>x</text>"
            "</paragraph></paragraphlayout></richtext>"),
        wxS(""),
    };
    // Plain XML is written only with the program's switch; the test turns it on.
    ktDocFileIO::SetPlainSaveAllowed(true);
    int n = 0;
    for (const wxString& content : contents) {
        for (const char* extension : {".qb", ".xml"}) {
            ktDoc original;
            const ktItemLock<ktText> text(original.AddText(ktBoxRect{-3.0, 4.0, 80.5, 20.25}));
            ASSERT_TRUE(text);
            ktDisplayProperties properties;
            properties.SetTextColor(ktColour(10, 20, 30));
            ktFontDescription font = ktFontDescription::Swiss(17);
            font.weight = font_code::kWeightBold;
            font.faceName = wxS("Serif");
            properties.SetTextFont(font);
            text->SetDisplayProperties(properties);
            text->SetText(content);
            const std::string name = "text" + std::to_string(n++) + extension;
            ASSERT_TRUE(original.OnSaveDocument(PathOf(name)));

            ktDoc opened;
            ASSERT_TRUE(opened.OnOpenDocument(PathOf(name)));
            const auto boxes = TextBoxesOf(opened);
            ASSERT_EQ(boxes.size(), 1u) << name;
            EXPECT_EQ(boxes[0]->GetText(), content) << name;
            const ktBoxRect& box = boxes[0]->GetRect();
            EXPECT_DOUBLE_EQ(box.x, -3.0);
            EXPECT_DOUBLE_EQ(box.y, 4.0);
            EXPECT_DOUBLE_EQ(box.width, 80.5);
            EXPECT_DOUBLE_EQ(box.height, 20.25);
            const ktDisplayProperties& read = boxes[0]->GetDisplayProperties();
            EXPECT_EQ(read.GetTextColor(kTextDisplayKind), ktColour(10, 20, 30)) << name;
            EXPECT_EQ(read.GetTextFont(kTextDisplayKind).pointSize, 17) << name;
            EXPECT_EQ(read.GetTextFont(kTextDisplayKind).weight, font_code::kWeightBold) << name;
            EXPECT_EQ(read.GetTextFont(kTextDisplayKind).faceName, wxS("Serif")) << name;
        }
    }
    ktDocFileIO::SetPlainSaveAllowed(false);
}

// Adding a box opens no step of its own: the caller's step holds it, and undo and redo
// take it away and back through the snapshots. Every add makes a new box.
TEST_F(TextBoxFilesTest, AddedBoxesAreNewEveryTimeAndUndoRemovesThem) {
    ktDoc document;
    EXPECT_FALSE(document.IsModified());
    {
        ktDoc::CommandScope step(&document, wxS("Add Text"));
        const ktItemLock<ktText> text(document.AddText(ktBoxRect{0.0, 0.0, 10.0, 10.0}));
        ASSERT_TRUE(text);
        text->SetText(wxS("first"));
        step.SetDiscard(false);
    }
    EXPECT_TRUE(document.IsModified());
    {
        ktDoc::CommandScope step(&document, wxS("Add Text"));
        const ktItemLock<ktText> text(document.AddText(ktBoxRect{0.0, 0.0, 10.0, 10.0}));
        ASSERT_TRUE(text);
        text->SetText(wxS("second"));
        step.SetDiscard(false);
    }
    ASSERT_EQ(TextBoxesOf(document).size(), 2u);

    ASSERT_TRUE(document.Undo());
    ASSERT_EQ(TextBoxesOf(document).size(), 1u);
    EXPECT_EQ(TextBoxesOf(document)[0]->GetText(), wxS("first"));
    ASSERT_TRUE(document.Undo());
    EXPECT_TRUE(TextBoxesOf(document).empty());
    ASSERT_TRUE(document.Redo());
    ASSERT_TRUE(document.Redo());
    const auto boxes = TextBoxesOf(document);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->GetText(), wxS("first"));
    EXPECT_EQ(boxes[1]->GetText(), wxS("second"));
}

// A text element that leaves out its size or content still makes a box: size 0, empty text.
TEST_F(TextBoxFilesTest, MissingSizeAndContentReadAsZeroAndEmpty) {
    ktDoc source;
    ASSERT_FALSE(source.AddText(ktBoxRect{2.0, 3.0, 40.0, 30.0}).expired());
    std::string text = SnapshotText(source);
    const std::string element =
        "<text x=\"2.0000000000\" y=\"3.0000000000\" draw_index=\"0\" width=\"40.0000000000\" "
        "height=\"30.0000000000\">";
    const std::size_t at = text.find(element);
    ASSERT_NE(at, std::string::npos) << text;
    const std::size_t end = text.find("</text>", at) + std::string("</text>").size();
    text.replace(at, end - at, "<text x=\"2\" y=\"bad\" width=\"wide\"/>");
    if (text.rfind("<BOM>", 0) == 0) text.erase(0, 5);

    ktDoc document;
    ASSERT_TRUE(LoadTextBoxText(document, text));
    const auto boxes = TextBoxesOf(document);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0]->GetText().empty());
    EXPECT_DOUBLE_EQ(boxes[0]->GetRect().x, 2.0);
    EXPECT_DOUBLE_EQ(boxes[0]->GetRect().y, 0.0);
    EXPECT_DOUBLE_EQ(boxes[0]->GetRect().width, 0.0);
    EXPECT_DOUBLE_EQ(boxes[0]->GetRect().height, 0.0);
}

}  // namespace test_text_files
}  // namespace qb
