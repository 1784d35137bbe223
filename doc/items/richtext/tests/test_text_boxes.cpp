// Text boxes in a document with the real rich-text converter: made, edited with HTML and
// plain text, restyled through their display properties, saved and opened again with
// their fonts, colours, weights and alignment; HTML read from a file keeps the words
// after its last tag.

#include "doc/items/richtext/tests/richtext_test_support.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include "doc/file/doc_file_io.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/boxes/text.h"
#include "doc/model/doc.h"

namespace qb {
namespace test_text_boxes {

using richtext_test::BufferView;
using richtext_test::ParagraphTexts;
using richtext_test::ReadRichTextXml;

namespace fs = std::filesystem;

// Walks the whole draw order instead of stopping at the first hit, so that a second text box is
// noticed. A wrong count is recorded as a failure but does not stop the test: with no text box the
// result is null, with several it is the last one drawn, so callers check the pointer before using
// it.
std::shared_ptr<ktText> OnlyTextBoxOf(const ktDoc& document) {
    std::shared_ptr<ktText> found;
    int count = 0;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items()) {
        if (auto text = std::dynamic_pointer_cast<ktText>(item)) {
            found = text;
            ++count;
        }
    }
    EXPECT_EQ(count, 1);
    return found;
}

// Gives each test its own folder for the files it saves, and the save-and-open round trip that the
// tests share.
class TextBoxStoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallDocumentFileFormat();
        // Process id and test name together keep test programs running side by side, and the tests
        // within one of them, out of each other's files.
        folder_ = fs::temp_directory_path() / ("qb_text_boxes_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail a test that has already finished.
        fs::remove_all(folder_, ignored);
        DestroyDefaultDisplayProperties();
    }
    wxString PathOf(const std::string& name) const { return wxString((folder_ / name).wstring()); }

    // Saves the document and opens the file in a new one; the new document's text box.
    std::shared_ptr<ktText> SaveAndOpen(ktDoc& original, const std::string& name, ktDoc& opened) const {
        // EXPECT and not ASSERT, because the fatal macros only work in functions returning void.
        // After a failed save the open still runs, and the caller learns of the missing box from a
        // null pointer.
        EXPECT_TRUE(original.OnSaveDocument(PathOf(name)));
        EXPECT_TRUE(opened.OnOpenDocument(PathOf(name)));
        return OnlyTextBoxOf(opened);
    }

    fs::path folder_;
};

// The tags cut this into five runs of words, each of which becomes a paragraph. The blanks around
// the html element must not keep the text from being taken as HTML, and the last run stands
// outside both the p and the i element, so it has to come out without alignment and not italic.
const wxChar* const kStoryHtml =
    wxS("  <html><body><p align=\"center\">A title <b>in bold</b></p>"
        "<p align=\"right\"><span style=\"font-family: 'Serif'; font-size: 16pt; color: '0000ff'\">blue words</span>"
        "</p><i>leaning</i> and the last words</body></html>  ");

// Applied to the first conversion, to the restyled text and to each reopened file, so all of them
// must show the same structure. The fatal check of the words guards the indexes 0 to 4 used below
// it; when it fails it leaves this helper only, and the calling test goes on.
void ExpectStoryStructure(const BufferView& view) {
    ASSERT_EQ(ParagraphTexts(view),
              (std::vector<wxString>{wxS("A title"), wxS("in bold"), wxS("blue words"), wxS("leaning"),
                                     wxS("and the last words")}));
    EXPECT_EQ(view.paragraphs[0].paragraphStyle.GetAlignment(), wxTEXT_ALIGNMENT_CENTRE);
    // The b element splits the centred paragraph in two, and both parts must carry its alignment.
    EXPECT_EQ(view.paragraphs[1].paragraphStyle.GetAlignment(), wxTEXT_ALIGNMENT_CENTRE);
    EXPECT_EQ(view.paragraphs[1].characterStyle.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(view.paragraphs[2].paragraphStyle.GetAlignment(), wxTEXT_ALIGNMENT_RIGHT);
    EXPECT_EQ(view.paragraphs[2].characterStyle.GetFontFaceName(), wxS("Serif"));
    EXPECT_EQ(view.paragraphs[2].characterStyle.GetFontSize(), 16);
    // The colour '0000ff' in the story reads as red 00, green 00 and blue ff, which is 0, 0, 255.
    EXPECT_EQ(view.paragraphs[2].characterStyle.GetTextColour(), wxColour(0, 0, 255));
    EXPECT_EQ(view.paragraphs[3].characterStyle.GetFontStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_FALSE(view.paragraphs[4].paragraphStyle.HasAlignment());
    EXPECT_NE(view.paragraphs[4].characterStyle.GetFontStyle(), wxFONTSTYLE_ITALIC);
}

TEST_F(TextBoxStoryTest, HtmlTextIsRestyledSavedAndOpenedWithItsStyles) {
    ktDoc original;
    const ktItemLock<ktText> text(original.AddText(ktBoxRect{5.0, 6.0, 200.0, 80.0}));
    ASSERT_TRUE(text);
    text->SetText(kStoryHtml);
    ASSERT_TRUE(text->IsRichText());
    ExpectStoryStructure(ReadRichTextXml(text->GetText()));

    // New display properties restyle the whole text: font and colour become its basic style.
    ktDisplayProperties properties;
    ktFontDescription font = ktFontDescription::Swiss(20);
    font.style = font_code::kStyleItalic;
    properties.SetTextFont(font);
    properties.SetTextColor(ktColour(0, 128, 0));
    text->SetDisplayProperties(properties);
    const BufferView restyled = ReadRichTextXml(text->GetText());
    // The restyle may touch only the basic style. The span, for example, still has its own 16
    // points although the basic size is now 20, and its words stay blue under a green basic
    // colour.
    ExpectStoryStructure(restyled);
    EXPECT_EQ(restyled.basicStyle.GetFontSize(), 20);
    EXPECT_EQ(restyled.basicStyle.GetFontStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(restyled.basicStyle.GetTextColour(), wxColour(0, 128, 0));

    for (const char* name : {"story.qb", "story.xml"}) {
        ktDocFileIO::SetPlainSaveAllowed(true);
        ktDoc opened;
        const std::shared_ptr<ktText> reopened = SaveAndOpen(original, name, opened);
        // The permission is a static switch that outlives this test, so it is taken back before
        // the first ASSERT that could leave the loop early and hand it on to later tests.
        ktDocFileIO::SetPlainSaveAllowed(false);
        ASSERT_TRUE(reopened) << name;
        // The text must come back character for character; the structure and style checks that
        // follow then show that it can still be read as rich text.
        EXPECT_EQ(reopened->GetText(), text->GetText()) << name;
        const BufferView view = ReadRichTextXml(reopened->GetText());
        ExpectStoryStructure(view);
        EXPECT_EQ(view.basicStyle.GetFontSize(), 20) << name;
        EXPECT_EQ(view.basicStyle.GetTextColour(), wxColour(0, 128, 0)) << name;
        // The colour has to survive in the display properties as well as in the text's basic
        // style, since the two are read separately here.
        EXPECT_EQ(reopened->GetDisplayProperties().GetTextColor(kTextDisplayKind), ktColour(0, 128, 0)) << name;
    }
}

// Editing back to plain text keeps the words through a restyle and a save.
TEST_F(TextBoxStoryTest, PlainTextSurvivesRestyleAndSave) {
    ktDoc original;
    const ktItemLock<ktText> text(original.AddText(ktBoxRect{0.0, 0.0, 50.0, 20.0}));
    ASSERT_TRUE(text);
    text->SetText(kStoryHtml);
    // Replaces the rich content set just before. None of its markup may remain, and the blanks at
    // both ends are expected to be gone when the text is read back.
    text->SetText(wxS("  Just plain words.  "));
    ktDisplayProperties properties;
    properties.SetTextFont(ktFontDescription::Swiss(30));
    properties.SetTextColor(ktColour(255, 0, 0));
    text->SetDisplayProperties(properties);
    // The font and colour set above must not turn plain words into rich text; the reopened box is
    // checked for the same.
    EXPECT_EQ(text->GetText(), wxS("Just plain words."));

    ktDoc opened;
    const std::shared_ptr<ktText> reopened = SaveAndOpen(original, "plain.qb", opened);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->GetText(), wxS("Just plain words."));
    EXPECT_FALSE(reopened->IsRichText());
}

// A hand-written file may hold HTML: it is read as the box's content, words after the
// last tag included.
TEST_F(TextBoxStoryTest, HtmlInAFileIsReadWithTheWordsAfterItsLastTag) {
    ktDoc source;
    const ktItemLock<ktText> text(source.AddText(ktBoxRect{1.0, 2.0, 30.0, 40.0}));
    ASSERT_TRUE(text);
    // A word that is easy to find in the written document, marking where the box's content stands.
    text->SetText(wxS("PLACEHOLDER"));
    std::string written = document_text::SnapshotText(source);
    // The snapshot text may start with the five characters <BOM>; they are cut off so that the
    // bytes given to the loader begin with the document itself.
    if (written.rfind("<BOM>", 0) == 0) written.erase(0, 5);
    const std::size_t at = written.find("PLACEHOLDER");
    ASSERT_NE(at, std::string::npos);
    // The HTML goes in as it stands, with no escaping, as someone typing into the file would leave
    // it.
    written.replace(at, std::string("PLACEHOLDER").size(), "<html><b>Bold start</b> then plain to the end</html>");

    ktDoc document;
    ktDocFileIO io;
    {
        // The load runs inside this command scope, which the inner block closes before the
        // document is looked at.
        ktDoc::CommandScope step(&document, wxS("Load File"));
        ASSERT_TRUE(io.LoadSnapshot(document, reinterpret_cast<const unsigned char*>(written.data()),
                                    written.size()));
    }
    const std::shared_ptr<ktText> read = OnlyTextBoxOf(document);
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->IsRichText());
    const BufferView view = ReadRichTextXml(read->GetText());
    ASSERT_EQ(ParagraphTexts(view), (std::vector<wxString>{wxS("Bold start"), wxS("then plain to the end")}));
    EXPECT_EQ(view.paragraphs[0].characterStyle.GetFontWeight(), wxFONTWEIGHT_BOLD);
}

}  // namespace test_text_boxes
}  // namespace qb
