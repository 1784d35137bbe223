// The document's page setup and its applet and HTML export settings in files: they
// survive save -> open (millimetres and inches both), hand-written elements are read
// attribute by attribute as the format says, and undo snapshots carry none of them.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "doc/file/doc_file_io.h"
#include "doc/file/doc_xml_parser.h"
#include "doc/file/item_element_handlers.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/file/tests/temporary_folder_support.h"
#include "doc/model/doc.h"

namespace qb {
namespace test_settings_elements {

namespace fs = std::filesystem;

class SettingsElements : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallDocumentFileFormat();
    }
    wxString PathOf(const std::string& name) const { return folder_.PathOf(name); }

    // Reads the element into the document as part of a file's text.
    static bool ReadElements(ktDoc& document, const std::wstring& elements) {
        ktDocXmlParser parser(&document);
        RegisterItemElementHandlers(parser);
        return parser.ParseString(L"<kt><document>" + elements + L"</document></kt>");
    }

    temporary_folder::TemporaryFolder folder_{"qb_settings_elements_"};
};

void ExpectSamePage(const ktPageSetupData& read, const ktPageSetupData& written) {
    EXPECT_EQ(read.paperId, written.paperId);
    EXPECT_EQ(read.orientation, written.orientation);
    EXPECT_EQ(read.paperSize.width, written.paperSize.width);
    EXPECT_EQ(read.paperSize.height, written.paperSize.height);
    EXPECT_EQ(read.marginLeft, written.marginLeft);
    EXPECT_EQ(read.marginTop, written.marginTop);
    EXPECT_EQ(read.marginRight, written.marginRight);
    EXPECT_EQ(read.marginBottom, written.marginBottom);
    // "%.10f" keeps ten decimals.
    EXPECT_NEAR(read.marginsInches.left, written.marginsInches.left, 1e-10);
    EXPECT_NEAR(read.marginsInches.top, written.marginsInches.top, 1e-10);
    EXPECT_NEAR(read.marginsInches.right, written.marginsInches.right, 1e-10);
    EXPECT_NEAR(read.marginsInches.bottom, written.marginsInches.bottom, 1e-10);
}

TEST_F(SettingsElements, PageSetupsSurviveSaveAndOpenInMillimetresAndInches) {
    struct PageCase {
        const char* name;
        int paperId;
        ktPageSize size;
        int orientation;
        int marginMm;
        double marginInches;
    };
    const PageCase cases[] = {
        {"A4 portrait, 20 mm margins", ktPageSetupData::kPaperA4, {210, 297}, ktPageSetupData::kPortrait, 20,
         20 / 25.4},
        // An inch entered as an inch stays exact beside the cut 25 mm.
        {"Letter landscape, 1 inch margins", ktPageSetupData::kPaperLetter, {215, 279}, ktPageSetupData::kLandscape,
         25, 1.0},
        {"a custom paper", ktPageSetupData::kPaperNone, {200, 300}, ktPageSetupData::kPortrait, 5, 0.2},
    };
    for (const PageCase& test : cases) {
        SCOPED_TRACE(test.name);
        ktDoc original;
        ktPageSetupData page;
        page.paperId = test.paperId;
        page.paperSize = test.size;
        page.orientation = test.orientation;
        page.marginLeft = page.marginTop = page.marginRight = page.marginBottom = test.marginMm;
        page.marginsInches = {test.marginInches, test.marginInches, test.marginInches, test.marginInches};
        // The right and bottom margins differ, so that pairs are not mixed up.
        page.marginRight += 3;
        page.marginsInches.bottom += 0.125;
        original.SetPageSetupData(page);
        ASSERT_TRUE(original.OnSaveDocument(PathOf("page.qb")));

        ktDoc opened;
        // The file replaces whatever the new document had.
        ktPageSetupData other;
        other.SetDefaultPaper(test.paperId != ktPageSetupData::kPaperLetter);
        opened.SetPageSetupData(other);
        ASSERT_TRUE(opened.OnOpenDocument(PathOf("page.qb")));
        ExpectSamePage(opened.GetPageSetupData(), page);
    }
}

TEST_F(SettingsElements, ExportSettingsSurviveSaveAndOpen) {
    ktDoc original;
    ktAppletSettings applet;
    applet.SetName(wxS("Pendulum"));
    applet.SetPath(wxFileName(wxS("/tmp/out/pendulum.html")));
    applet.StoreInput({wxS("a"), wxS("length a"), 2, true});
    applet.StoreOutput({wxS("b"), wxS("period"), 0, false});
    applet.bounds.width = 7.0;
    applet.pixelSize = HBReal(0.5);
    original.SetAppletSettings(applet);
    ktHtmlSettings html;
    html.SetPath(wxFileName(wxS("/tmp/out/page.html")));
    html.SetTitle(wxS("Kreis & \"Quadrat\""));
    html.SetHeader(wxString::FromUTF8("Größe <b>überall</b>\nzweite Zeile"));
    html.SetFooter(wxS("footer"));
    html.SetOutputForm(wxS("Maple"), false);
    html.SetOutputForm(wxS("text"), false);
    html.StoreOutput({wxS("m0"), wxS("area"), 1, true});
    original.SetHtmlSettings(html);
    ASSERT_TRUE(original.OnSaveDocument(PathOf("export.qb")));

    ktDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(PathOf("export.qb")));
    const ktAppletSettings readApplet = opened.GetAppletSettings();
    EXPECT_EQ(readApplet.GetName(), wxS("Pendulum"));
    EXPECT_EQ(readApplet.GetPath().GetFullPath(), wxS("/tmp/out/pendulum.html"));
    ASSERT_EQ(readApplet.GetInputs().size(), 1u);
    ASSERT_EQ(readApplet.GetOutputs().size(), 1u);
    EXPECT_EQ(readApplet.GetInputs().at(wxS("a")), (ktExportEntry{wxS("a"), wxS("length a"), 2, true}));
    EXPECT_EQ(readApplet.GetOutputs().at(wxS("b")), (ktExportEntry{wxS("b"), wxS("period"), 0, false}));
    // The applet's own fields are not in the file: they start again at zero.
    EXPECT_EQ(readApplet.bounds.width, 0.0);
    EXPECT_EQ(readApplet.pixelSize.GetValue(), 0.0);

    const ktHtmlSettings readHtml = opened.GetHtmlSettings();
    EXPECT_EQ(readHtml.GetPath().GetFullPath(), wxS("/tmp/out/page.html"));
    EXPECT_EQ(readHtml.GetTitle(), html.GetTitle());
    EXPECT_EQ(readHtml.GetHeader(), html.GetHeader());
    EXPECT_EQ(readHtml.GetFooter(), wxS("footer"));
    EXPECT_EQ(readHtml.GetOutputForms(), html.GetOutputForms());
    ASSERT_EQ(readHtml.GetOutputs().size(), 1u);
    EXPECT_EQ(readHtml.GetOutputs().at(wxS("m0")), (ktExportEntry{wxS("m0"), wxS("area"), 1, true}));
    EXPECT_TRUE(readHtml.GetInputs().empty());
}

TEST_F(SettingsElements, TheSectionsFollowTheSettingsInOrderAndOnlyInSavedFiles) {
    ktDoc document;
    ktHtmlSettings html;
    html.SetHeader(wxS("h"));
    document.SetHtmlSettings(html);
    ktDocFileIO::SetPlainSaveAllowed(true);
    ASSERT_TRUE(document.OnSaveDocument(PathOf("plain.xml")));
    ktDocFileIO::SetPlainSaveAllowed(false);
    std::vector<unsigned char> bytes;
    wxString error;
    ASSERT_TRUE(ktDocFileIO::ReadFileText(PathOf("plain.xml"), false, bytes, error));
    const std::string text = document_text::Narrow(bytes);
    const std::size_t settings = text.find("<settings ");
    const std::size_t page = text.find("<page_settings ");
    const std::size_t applet = text.find("<applet_settings ");
    const std::size_t htmlAt = text.find("<html_settings ");
    ASSERT_NE(htmlAt, std::string::npos) << text;
    EXPECT_LT(settings, page);
    EXPECT_LT(text.find("*** page settings ***"), page);
    EXPECT_LT(page, applet);
    EXPECT_LT(applet, htmlAt);
    EXPECT_NE(text.find("<page_settings paper_id=\"3\" paper_orientation=\"1\" margin_left=\"0\" margin_top=\"0\" "
                        "margin_right=\"0\" margin_bottom=\"0\" margin_left_inches=\"0.0000000000\""),
              std::string::npos)
        << text;
    // The output forms in ascending character order, Base64 header.
    EXPECT_NE(text.find("header=\"aA==\" footer=\"\" Derive=\"1\" Maple=\"1\" MathML=\"1\" Mathematica=\"1\" "
                        "Maxima=\"1\" Mupad=\"1\" TI-Nspire=\"1\" text=\"1\""),
              std::string::npos)
        << text;

    // Undo snapshots carry none of the three: undo leaves the settings as they are.
    const std::string snapshot = document_text::SnapshotText(document);
    for (const char* element : {"page_settings", "applet_settings", "html_settings"})
        EXPECT_EQ(snapshot.find(element), std::string::npos) << element;
}

TEST_F(SettingsElements, PageSettingsAreReadAttributeByAttribute) {
    struct ReadCase {
        const char* name;
        const wchar_t* element;
        int paperId;
        ktPageSize size;
        int orientation;
        int marginLeft;
        int marginRight;
        double inchesLeft;
    };
    // Each starts from an A4 portrait page with 10 mm and 0.5 inch margins.
    const ReadCase cases[] = {
        {"paper 0 with a size: a custom paper", L"<page_settings paper_id=\"0\" paper_width=\"200\" paper_height=\"300\"/>",
         0, {200, 300}, 1, 10, 10, 0.5},
        {"paper 9 keeps its code and takes the differing size",
         L"<page_settings paper_id=\"9\" paper_width=\"200\" paper_height=\"300\"/>", 9, {200, 300}, 1, 10, 10, 0.5},
        {"a new orientation brings the size of the paper code",
         L"<page_settings paper_id=\"1\" paper_orientation=\"2\"/>", 1, {215, 279}, 2, 10, 10, 0.5},
        {"a size of a known paper takes its code", L"<page_settings paper_width=\"148\" paper_height=\"210\"/>", 14,
         {148, 210}, 1, 10, 10, 0.5},
        // Letter is 215.9 by 279.4 mm: its whole millimetres name no paper.
        {"a cut size names no paper", L"<page_settings paper_width=\"215\" paper_height=\"279\"/>", 3,
         {215, 279}, 1, 10, 10, 0.5},
        {"imperial changes nothing", L"<page_settings imperial=\"1\"/>", 3, {210, 297}, 1, 10, 10, 0.5},
        {"margins come in pairs", L"<page_settings margin_left=\"7\" margin_right=\"8\" margin_bottom=\"x\" "
                                  L"margin_left_inches=\"1.5\" margin_top_inches=\"2\"/>",
         3, {210, 297}, 1, 10, 10, 1.5},
        {"both millimetre pairs", L"<page_settings margin_left=\"7\" margin_top=\"6\" margin_right=\"8\" "
                                  L"margin_bottom=\"9\"/>",
         3, {210, 297}, 1, 7, 8, 0.5},
        {"no numbers: nothing changes", L"<page_settings paper_id=\"0x3\" paper_orientation=\"\" "
                                         L"paper_width=\"-5\" paper_height=\"300\"/>",
         3, {210, 297}, 1, 10, 10, 0.5},
    };
    for (const ReadCase& test : cases) {
        SCOPED_TRACE(test.name);
        ktDoc document;
        ktPageSetupData start;
        start.SetDefaultPaper(false);
        start.marginLeft = start.marginTop = start.marginRight = start.marginBottom = 10;
        start.marginsInches = {0.5, 0.5, 0.5, 0.5};
        document.SetPageSetupData(start);
        document.Modify(false);
        ASSERT_TRUE(ReadElements(document, test.element));
        const ktPageSetupData page = document.GetPageSetupData();
        EXPECT_EQ(page.paperId, test.paperId);
        EXPECT_EQ(page.paperSize.width, test.size.width);
        EXPECT_EQ(page.paperSize.height, test.size.height);
        EXPECT_EQ(page.orientation, test.orientation);
        EXPECT_EQ(page.marginLeft, test.marginLeft);
        EXPECT_EQ(page.marginRight, test.marginRight);
        EXPECT_DOUBLE_EQ(page.marginsInches.left, test.inchesLeft);
        EXPECT_TRUE(document.IsModified());
    }
}

TEST_F(SettingsElements, ExportEntriesAndFormsAreReadAsTheFormatSays) {
    ktDoc document;
    ASSERT_TRUE(ReadElements(document,
                             L"<applet_output name=\"stray\"/>"
                             L"<applet_settings applet_name=\"x\" path=\"p.html\">"
                             L"<applet_input name=\"a\" label=\"A\" ui_type=\"z\"/>"
                             L"<applet_output name=\"b\" shown=\"0\"/>"
                             L"<applet_output name=\"b\" label=\"again\" shown=\"\"/>"
                             L"</applet_settings>"
                             L"<html_settings name=\"ignored\" title=\"T\" MathML=\"1\" Maple=\"yes\">"
                             L"<html_outputs name=\"c\"/></html_settings>"));
    const ktAppletSettings applet = document.GetAppletSettings();
    EXPECT_EQ(applet.GetName(), wxS("x"));
    ASSERT_EQ(applet.GetInputs().size(), 1u);
    // A missing or invalid UI type reads as 0; the entry without "shown" is shown.
    EXPECT_EQ(applet.GetInputs().at(wxS("a")), (ktExportEntry{wxS("a"), wxS("A"), 0, true}));
    // An entry before the settings element is dropped; a second entry of a name replaces
    // the first, and only exactly "0" hides.
    ASSERT_EQ(applet.GetOutputs().size(), 1u);
    EXPECT_EQ(applet.GetOutputs().at(wxS("b")), (ktExportEntry{wxS("b"), wxS("again"), 0, true}));

    const ktHtmlSettings html = document.GetHtmlSettings();
    EXPECT_TRUE(html.GetName().empty());
    EXPECT_EQ(html.GetTitle(), wxS("T"));
    // Only exactly "1" switches a form on; absent forms are off.
    for (const wxString& form : ktHtmlSettings::GetOutputFormNames())
        EXPECT_EQ(html.IsOutputFormOn(form), form == wxS("MathML")) << form;
    ASSERT_EQ(html.GetOutputs().size(), 1u);
    EXPECT_EQ(html.GetOutputs().count(wxS("c")), 1u);
    // The HTML element took none of the applet's entries.
    EXPECT_EQ(html.GetOutputs().count(wxS("b")), 0u);
}

TEST(ExportSettings, ClearingKeepsNameAndPathAndLookupsLeaveTheEntryAloneWhenMissing) {
    ktAppletSettings settings;
    settings.SetName(wxS("Figure"));
    settings.SetPath(wxFileName(wxS("/tmp/out/"), wxString()));
    settings.StoreInput({wxS("a"), wxS("a"), 1, true});
    settings.StoreOutput({wxS("a"), wxS("first"), 0, true});
    settings.StoreOutput({wxS("a"), wxS("second"), 0, false});
    settings.StoreOutput({wxS("Zeta"), wxS("Zeta"), 0, true});
    settings.StoreOutput({wxS("alpha"), wxS("alpha"), 0, true});
    // One entry per name, the last stored; upper-case names first.
    ASSERT_EQ(settings.GetOutputs().size(), 3u);
    EXPECT_EQ(settings.GetOutputs().begin()->first, wxS("Zeta"));
    ktExportEntry entry{wxS("kept"), wxS("kept"), 2, true};
    EXPECT_FALSE(settings.FindOutput(wxS("A"), entry));
    EXPECT_EQ(entry, (ktExportEntry{wxS("kept"), wxS("kept"), 2, true}));
    ASSERT_TRUE(settings.FindOutput(wxS("a"), entry));
    EXPECT_EQ(entry, (ktExportEntry{wxS("a"), wxS("second"), 0, false}));
    settings.Clear();
    EXPECT_TRUE(settings.GetInputs().empty());
    EXPECT_TRUE(settings.GetOutputs().empty());
    EXPECT_EQ(settings.GetName(), wxS("Figure"));
    EXPECT_EQ(settings.GetPath().GetPath(), wxS("/tmp/out"));
}

TEST(PageSetupData, PaperDefaultsOrientationAndPageRectangle) {
    ktPageSetupData page;
    page.SetDefaultPaper(true);
    EXPECT_EQ(page.paperId, ktPageSetupData::kPaperLetter);
    EXPECT_EQ(page.paperSize.width, 215);
    EXPECT_EQ(page.paperSize.height, 279);
    page.SetDefaultPaper(false);
    EXPECT_EQ(page.paperId, ktPageSetupData::kPaperA4);
    page.marginLeft = page.marginTop = page.marginRight = page.marginBottom = 10;
    const ktPageRect rect = page.GetPageRect();
    EXPECT_EQ(rect.x, 10);
    EXPECT_EQ(rect.y, 10);
    EXPECT_EQ(rect.width, 190);
    EXPECT_EQ(rect.height, 277);
    page.orientation = ktPageSetupData::kLandscape;
    EXPECT_EQ(page.GetOrientedPaperSize().width, 297);
    // Inches from whole millimetres; small and transverse papers become the plain ones.
    page.marginLeft = 254;
    page.SetInchMarginsFromMillimetres();
    EXPECT_DOUBLE_EQ(page.marginsInches.left, 10.0);
    EXPECT_EQ(ktPageSetupData::NormalisePaperId(13), 3);
    EXPECT_EQ(ktPageSetupData::NormalisePaperId(59), 14);
    EXPECT_EQ(ktPageSetupData::NormalisePaperId(65), 12);
    EXPECT_EQ(ktPageSetupData::NormalisePaperId(9), 9);
}

}  // namespace test_settings_elements
}  // namespace qb
