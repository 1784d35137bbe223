// Exporting a web page, a Java applet and a Mathematica module from the running program,
// every command chosen from the File menu's Export submenu and its dialog answered through
// the scripted runner as a user fills it in: the page appears after the region is framed,
// well-formed, with the measured result in its table; the applet file compiles; the
// module reaches the clipboard that another program reads. A missing support file is an
// error naming it; a received document's script never reaches the page. The page's
// pictures are kept in page-export-road/ for review.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>
#include <wx/xml/xml.h>

#include "app/gui/tests/event_pump.h"
#include "app/gui/tests/window_road.h"
#include "app/shell/app_globals.h"
#include "app/shell/frame.h"
#include "app/shell/variables_panel.h"
#include "doc/items/symbolic_result.h"
#include "doc/model/doc.h"
#include "doc/model/results/result_options.h"
#include "doc/model/results/tests/results_test_support.h"
#include "ui/drawview/clipboard/tests/other_program_clipboard.h"
#include "ui/drawview/copy_marquee_mode.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"
#include "ui/export/export_dialogs.h"
#include "ui/export/export_support_files.h"
#include "ui/export/tests/export_test_support.h"
#include "ui/export/tests/markup_tree.h"

namespace qb {
namespace test_page_export_road {

namespace fs = std::filesystem;

using export_test::ReadFile;

using clipboard_test::ReadWithXclip;

class PageExportRoadTest : public gui_test::WindowRoadFixture {
protected:
    void SetUp() override {
        WindowRoadFixture::SetUp();
        ASSERT_NE(Start(), nullptr);
        ASSERT_NE(CurrentView(), nullptr);
        document = CurrentView()->GetDoc();
        ASSERT_NE(document, nullptr);
        const std::vector<ktItemWeakRef> corners = AddTriangleAboutOrigin(*document);
        const ktItemWeakRef& a = corners[0];
        const ktItemWeakRef& b = corners[1];
        ktResultOptions options;
        options.name = HBName(L"m");
        options.KeepRequestedName = true;
        measure = document->AddDistanceMeasure(a, b, 1, nullptr, &options, false);
        ASSERT_FALSE(measure.expired());
        document->Recompute(false);
        results_test_support::WaitForNoRunningEvaluations();
        CurrentView()->RepaintNow();
        gui_test::PumpFor(std::chrono::milliseconds(50));
    }
    wxRect Region() { return RegionAboutTriangle(); }
    // An action that fills the rows as given and presses OK.
    static std::function<int(ktExportDialog&)> Fill(std::vector<std::pair<wxString, wxVariant>> rows) {
        return [rows](ktExportDialog& dialog) {
            for (const auto& [name, value] : rows) EXPECT_TRUE(dialog.SetRowValue(name, value)) << name;
            return dialog.Accept() ? wxID_OK : wxID_CANCEL;
        };
    }

    ktDoc* document = nullptr;
    ktItemWeakRef measure;
};

TEST_F(PageExportRoadTest, ThePageAppearsAfterTheRegionIsFramedWithTheResultInItsTable) {
    const fs::path site = folder / "site";
    runner->exportActions.push_back(Fill({{wxS("Output Directory"), wxVariant(wxString(site.wstring()))},
                                          {wxS("File Name"), wxVariant(wxS("triangle"))},
                                          {wxS("Webpage Title"), wxVariant(wxS("Triangle & side"))},
                                          {wxS("m.Label"), wxVariant(wxS("side AB"))}}));
    Choose("FILE_EXPORT_HTML");
    ASSERT_EQ(runner->exportDialogsShown, std::vector<wxString>{wxS("Html Export")});
    // The settings are the document's as soon as the dialog is accepted.
    EXPECT_EQ(document->GetHtmlSettings().GetTitle(), wxS("Triangle & side"));
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(CurrentView()->GetModeId(), ktDrawView::CopyMarqueeMode::kModeId);
    EXPECT_FALSE(fs::exists(site / "triangle.html"));
    const wxRect region = Region();
    Drag(region.GetTopLeft(), region.GetBottomRight());
    EXPECT_NE(CurrentView()->GetModeId(), ktDrawView::CopyMarqueeMode::kModeId);
    EXPECT_TRUE(runner->shown.empty()) << (runner->shown.empty() ? wxString() : runner->shown[0].message);

    const fs::path page = site / "triangle.html";
    ASSERT_TRUE(fs::exists(page));
    wxXmlDocument xml;
    ASSERT_TRUE(xml.Load(wxString(page.wstring()))) << "the page is well-formed";
    EXPECT_EQ(xml.GetRoot()->GetName(), wxS("html"));
    const std::string text = ReadFile(page);
    EXPECT_NE(text.find("<title>Triangle &amp; side</title>"), std::string::npos);
    EXPECT_NE(text.find("<td width=\"100\" class=\"name\">side AB</td>"), std::string::npos);
    const fs::path images = site / "triangle_images";
    wxImage screenshot;
    ASSERT_TRUE(screenshot.LoadFile(wxString((images / "screenshot.png").wstring()), wxBITMAP_TYPE_PNG));
    EXPECT_NEAR(screenshot.GetWidth(), region.width, 3);
    EXPECT_NEAR(screenshot.GetHeight(), region.height, 3);
    wxImage typeset;
    ASSERT_TRUE(typeset.LoadFile(wxString((images / "m.png").wstring()), wxBITMAP_TYPE_PNG));
    EXPECT_GT(typeset.GetWidth(), 10);
    wxFileName::Mkdir("page-export-road", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    screenshot.SaveFile("page-export-road/screenshot.png", wxBITMAP_TYPE_PNG);
    typeset.SaveFile("page-export-road/m.png", wxBITMAP_TYPE_PNG);
}

// A result over a variable, the variable then changed in the Variables panel: the page's
// MathML carries the value the variable has now, not the one the result was worked out
// with.
TEST_F(PageExportRoadTest, ThePageCarriesTheValueAVariableHasNowAfterItWasChanged) {
    // Two points held apart by the variable a, and the distance n from the second to a
    // third point: a in its formula.
    {
        ktDoc::CommandScope step(document, wxS("Build"));
        const ktItemWeakRef p = document->AddPoint(s_point(HBReal(-2.0), HBReal(-3.0)), HBReal(0.0));
        const ktItemWeakRef q = document->AddPoint(s_point(HBReal(1.37), HBReal(-3.0)), HBReal(0.0));
        SymScalar a;
        ASSERT_TRUE(ktDoc::ParseVariableName(wxS("a"), a));
        ASSERT_FALSE(document->AddDistanceConstraint(p, q, ktValuePtr(SymExpression(a))).expired());
        const ktItemWeakRef r = document->AddPoint(s_point(HBReal(1.37), HBReal(-5.0)), HBReal(0.0));
        ktResultOptions options;
        options.name = HBName(L"n");
        options.KeepRequestedName = true;
        ASSERT_FALSE(
            document->AddDistanceMeasure(q, r, ktItemSymbolicResult::kSymbolicMode, nullptr, &options, false).expired());
        document->Recompute(false);
        document->GetVariables().Refresh();
        step.SetDiscard(false);
    }
    document->UpdateSymbolicResults(true);
    document->UpdateAllViews();
    results_test_support::WaitForNoRunningEvaluations();

    // a typed as 5 into the Variables panel shown from the View menu.
    Choose("VIEW_TOOL_PANEL_VARIABLES");
    auto* panel = dynamic_cast<ktToolPanelVariables*>(g_mainFrame->GetToolPanel(wxS("Variables")));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->SelectVariable(L"a"));
    auto* value = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(wxXmlResource::GetXRCID("wxID_PVD_VALUE"), panel));
    ASSERT_NE(value, nullptr);
    value->ChangeValue(wxS("5"));
    wxCommandEvent enter(wxEVT_TEXT_ENTER, value->GetId());
    enter.SetEventObject(value);
    value->GetEventHandler()->ProcessEvent(enter);
    results_test_support::WaitForNoRunningEvaluations();
    gui_test::PumpFor(std::chrono::milliseconds(50));
    ktVariable variable;
    ASSERT_TRUE(document->GetVariables().GetVariable(L"a", variable));
    ASSERT_NEAR(variable.GetValue().Value().GetValue(), 5.0, 1e-12);
    runner->exportActions.push_back(Fill({{wxS("Output Directory"), wxVariant(wxString(folder.wstring()))},
                                          {wxS("File Name"), wxVariant(wxS("valued"))},
                                          {wxS("n.Label"), wxVariant(wxS("n"))}}));
    Choose("FILE_EXPORT_HTML");
    const wxRect region = Region();
    Drag(region.GetTopLeft(), region.GetBottomRight());
    EXPECT_TRUE(runner->shown.empty()) << (runner->shown.empty() ? wxString() : runner->shown[0].message);
    const std::string page = ReadFile(folder / "valued.html");
    ASSERT_NE(page.find("<td width=\"100\" class=\"name\">n</td>"), std::string::npos) << "n has its row";
    // The MathML inside the row's script call, escaped for the script and the attribute.
    EXPECT_NE(page.find("variable-value = \\\"5\\\"&gt;a&lt;/ci&gt;"), std::string::npos) << page;
    EXPECT_EQ(page.find("variable-value = \\\"3.37"), std::string::npos) << "the value a had when n was worked out";
}

TEST_F(PageExportRoadTest, TheAppletIsWrittenBesideItsSupportAndAMissingOneIsNamed) {
    runner->exportActions.push_back(Fill({{wxS("Output Directory"), wxVariant(wxString(folder.wstring()))},
                                          {wxS("Applet Name"), wxVariant(wxS("Triangle"))},
                                          {wxS("m.Label"), wxVariant(wxS("side"))}}));
    Choose("FILE_EXPORT_JAVA_APPLET");
    ASSERT_EQ(runner->exportDialogsShown, std::vector<wxString>{wxS("Java Applet Generator")});
    EXPECT_TRUE(runner->shown.empty()) << (runner->shown.empty() ? wxString() : runner->shown[0].message);
    const std::string java = ReadFile(folder / "Triangle.java");
    EXPECT_NE(java.find("class Triangle"), std::string::npos);
    EXPECT_NE(java.find("class RealCanvas"), std::string::npos);
    // The view's rectangle and scale went into the document's settings.
    const ktAppletSettings settings = document->GetAppletSettings();
    EXPECT_EQ(settings.GetName(), wxS("Triangle"));
    EXPECT_GT(settings.bounds.width, 4.0 * 1.05);
    EXPECT_GT(settings.pixelSize.GetValue(), 0.0);
    if (system("command -v javac >/dev/null 2>&1") == 0) {
        const std::string compile = "cd '" + folder.string() + "' && javac -encoding UTF-8 -nowarn Triangle.java >javac.log 2>&1";
        EXPECT_EQ(system(compile.c_str()), 0) << ReadFile(folder / "javac.log");
    }

    // Without one of the support sources nothing is written, and the user is told which.
    const fs::path support = folder / "support";
    fs::copy(std::string(export_files::GetSupportFolder().utf8_str()), support, fs::copy_options::recursive);
    fs::remove(support / "java" / "Utility.j");
    export_files::SetSupportFolder(wxString(support.wstring()));
    runner->exportActions.push_back(Fill({{wxS("Applet Name"), wxVariant(wxS("Second"))}}));
    Choose("FILE_EXPORT_JAVA_APPLET");
    export_files::SetSupportFolder(wxString());
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_EQ(runner->shown[0].caption, wxS("Export Error"));
    EXPECT_NE(runner->shown[0].message.Find(wxString((support / "java" / "Utility.j").wstring())), wxNOT_FOUND)
        << runner->shown[0].message;
    EXPECT_FALSE(fs::exists(folder / "Second.java"));
}

TEST_F(PageExportRoadTest, TheModuleReachesTheClipboardOnceAResultIsSelected) {
    // Disabled, with the reason, until one result is selected.
    EXPECT_FALSE(Enabled("COPY_MATHEMATICA_APPLET"));
    EXPECT_FALSE(CurrentView()->GetDisabledReason(wxXmlResource::GetXRCID("COPY_MATHEMATICA_APPLET")).empty());
    document->SelectItems({measure}, true, true);
    runner->exportActions.push_back(Fill({{wxS("m.Label"), wxVariant(wxS("side"))}}));
    Choose("COPY_MATHEMATICA_APPLET");
    ASSERT_EQ(runner->exportDialogsShown, std::vector<wxString>{wxS("Mathematica Applet Generator")});
    EXPECT_TRUE(runner->shown.empty()) << (runner->shown.empty() ? wxString() : runner->shown[0].message);
    EXPECT_EQ(document->GetAppletSettings().GetOutputs().at(wxS("m")).label, wxS("side"));
    const std::string module = ReadWithXclip("UTF8_STRING");
    EXPECT_NE(module.find("DynamicModule"), std::string::npos) << module.substr(0, 200);
}

// A document someone sent, with script in the header and footer of its page settings,
// exported through File > Export as HTML with a hostile title and label typed in: the
// page holds no script, event attribute or javascript: link of the document's, and the
// user is told (one message, answered) what the page left out.
TEST_F(PageExportRoadTest, APageFromAReceivedDocumentCarriesNoScriptAndTheUserHearsWhatWasDropped) {
    ktHtmlSettings received = document->GetHtmlSettings();
    received.SetHeader(wxS("<h2>Sent to you</h2><script>alert(1)</script><img src=\"x\" onerror=\"alert(2)\"/>"
                           "<a href=\" javascript:alert(3)\">more</a>"));
    received.SetFooter(wxS("<p onmouseover=\"alert(4)\">bye</p><iframe src=\"http://evil.example/\"></iframe>"));
    document->SetHtmlSettings(received);
    const fs::path site = folder / "site";
    runner->exportActions.push_back(Fill({{wxS("Output Directory"), wxVariant(wxString(site.wstring()))},
                                          {wxS("File Name"), wxVariant(wxS("received"))},
                                          {wxS("Webpage Title"), wxVariant(wxS("<script>alert(5)</script>"))},
                                          {wxS("m.Label"), wxVariant(wxS("<img src=x onerror=alert(6)>"))}}));
    runner->answers.push_back(wxOK);
    Choose("FILE_EXPORT_HTML");
    ASSERT_EQ(runner->exportDialogsShown, std::vector<wxString>{wxS("Html Export")});
    const wxRect region = Region();
    Drag(region.GetTopLeft(), region.GetBottomRight());

    const fs::path page = site / "received.html";
    ASSERT_TRUE(fs::exists(page));
    std::string error;
    const std::unique_ptr<markup_test::Element> root = markup_test::ParseMarkup(ReadFile(page), error);
    ASSERT_NE(root, nullptr) << error;
    const std::vector<std::string> foreign = markup_test::ForeignContent(*root);
    EXPECT_TRUE(foreign.empty()) << ::testing::PrintToString(foreign);
    ASSERT_EQ(root->All("h2").size(), 1u);
    EXPECT_EQ(root->All("h2")[0]->text, "Sent to you");
    EXPECT_EQ(root->All("title").at(0)->text, "<script>alert(5)</script>");

    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_EQ(runner->shown[0].caption, wxS("Html Export"));
    EXPECT_TRUE(runner->answers.empty()) << "the message was answered";
    for (const char* named : {"header", "footer", "<script>", "onerror", "javascript:alert(3)", "onmouseover", "<iframe>"})
        EXPECT_NE(runner->shown[0].message.Find(wxString::FromUTF8(named)), wxNOT_FOUND)
            << named << " in " << runner->shown[0].message;
}

}  // namespace test_page_export_road
}  // namespace qb
