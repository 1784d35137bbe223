// Test → Run Script in the started program: the file chooser answered by the scripted
// runner, the script run against a bare engine, and the report shown in a message box.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/gui/tests/test_menu_fixture.h"
#include "ui/drawview/dialog_runner.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

namespace qb {
namespace test_script_menu {

namespace fs = std::filesystem;

// The dialog as the X server shows it, kept as test-menu/<name>.png in the build folder.
void SaveDialogPicture(wxDialog& dialog, const std::string& name) {
    dialog.Update();
    const wxSize size = dialog.GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxMemoryDC memory(bitmap);
        wxClientDC screen(&dialog);
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    wxFileName::Mkdir("test-menu", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    EXPECT_TRUE(bitmap.ConvertToImage().SaveFile("test-menu/" + name + ".png", wxBITMAP_TYPE_PNG));
}

struct MenuCase {
    const char* script;
    const char* report;  // the message box's whole text
};

class ScriptMenuTest : public gui_test::TestMenuFixture, public testing::WithParamInterface<MenuCase> {};

TEST_P(ScriptMenuTest, RunsTheChosenScriptAndReportsIt) {
    const fs::path script = folder / "figure.xml";
    std::ofstream(script) << GetParam().script;
    runner_->files.push_back(wxString(script.wstring()));
    Choose("TEST_RUN_SCRIPT");
    ASSERT_EQ(runner_->choosers.size(), 1u);
    EXPECT_EQ(runner_->choosers[0], wxS("Select Script"));
    ASSERT_EQ(runner_->shown.size(), 1u);
    EXPECT_EQ(runner_->shown[0].caption, wxS("Script"));
    EXPECT_EQ(runner_->shown[0].message.ToStdString(wxConvUTF8), GetParam().report);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptMenuTest,
    testing::Values(
        MenuCase{"<s><NewDocument><Point name='A' x='0' y='0'/><Point name='B' x='3' y='4'/>"
                 "<MeasureDistance obj1='A' obj2='B' dest='d'/><Print format='|AB| = %.1f' arg='d' type='double'/>"
                 "</NewDocument></s>",
                 "The script \"figure.xml\" ran.\n\n|AB| = 5.0\n"},
        MenuCase{"<s>\n<Print format='x'/>\n<Circle name='c'/>\n<Print format='y' file='../out.txt'/>\n"
                 "<Print format='z'/></s>",
                 "The script \"figure.xml\" ran.\nLine 3: \"Circle\" is not a script command; it was passed over.\n"
                 "Line 4: The command \"Print\" wrote nothing: \"../out.txt\" is outside the script's folder; a "
                 "script writes only plain file names inside it.\n\nx\nz\n"},
        MenuCase{"<s>\n<Print format='x'/>\n<Print format='y'></s>",
                 "The script \"figure.xml\" stopped.\nLine 3: The text is not well-formed XML; the script stopped "
                 "there.\n\nx\ny\n"}));

// The session keeps one interpreter: a script with a stray element runs the rest, and the
// values it named are there for the next script run from the menu.
TEST_F(ScriptMenuTest, NamedValuesCarryOverToTheNextScript) {
    const fs::path first = folder / "first.xml";
    const fs::path second = folder / "second.xml";
    std::ofstream(first) << "<s><Stray/><SymScalar name='a' value='1.5'/><Mult src1='a' src2='4' dest='b'/></s>";
    std::ofstream(second) << "<s><Print format='b = %g' arg='b' type='double'/></s>";
    runner_->files.push_back(wxString(first.wstring()));
    Choose("TEST_RUN_SCRIPT");
    runner_->files.push_back(wxString(second.wstring()));
    Choose("TEST_RUN_SCRIPT");
    ASSERT_EQ(runner_->shown.size(), 2u);
    EXPECT_EQ(runner_->shown[0].message,
              wxS("The script \"first.xml\" ran.\nLine 1: \"Stray\" is not a script command; it was passed over."));
    EXPECT_EQ(runner_->shown[1].message, wxS("The script \"second.xml\" ran.\n\nb = 6\n"));
}

// A script from elsewhere may not append to the shell's start-up file in its folder, nor
// write through a link there; the report says why each Print wrote nothing.
TEST_F(ScriptMenuTest, HiddenFilesAndLinksInTheScriptsFolderAreRefusedWithTheirReason) {
    const fs::path script = folder / "probe.xml";
    std::ofstream(folder / ".bashrc") << "settings\n";
    fs::create_symlink(folder / ".bashrc", folder / "log.txt");
    std::ofstream(script) << "<s>\n<Print format='echo probe' file='.bashrc'/>\n"
                             "<Print format='echo probe' file='log.txt'/>\n<Print format='done'/></s>";
    runner_->files.push_back(wxString(script.wstring()));
    Choose("TEST_RUN_SCRIPT");
    ASSERT_EQ(runner_->shown.size(), 1u);
    EXPECT_EQ(runner_->shown[0].message.ToStdString(wxConvUTF8),
              "The script \"probe.xml\" ran.\nLine 2: The command \"Print\" wrote nothing: \".bashrc\" is a "
              "hidden file; a script may not write hidden files, which other programs read as their settings.\n"
              "The command \"Print\" wrote nothing: \"log.txt\" is a link; a script does not write through links, "
              "which could lead out of its folder.\n\ndone\n");
    std::ifstream kept(folder / ".bashrc");
    std::string line;
    std::getline(kept, line);
    EXPECT_EQ(line, "settings");
    EXPECT_FALSE(std::getline(kept, line)) << "nothing was appended";
}

TEST_F(ScriptMenuTest, ACancelledChooserRunsNothing) {
    Choose("TEST_RUN_SCRIPT");
    EXPECT_EQ(runner_->choosers.size(), 1u);
    EXPECT_TRUE(runner_->shown.empty());
}

TEST_F(ScriptMenuTest, EvaluateExpressionOpensTheDialogThatEvaluatesWhatIsTyped) {
    wxString shown;
    runner_->toolDialogActions.push_back([&shown](wxDialog& dialog) {
        auto* expression = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(wxXmlResource::GetXRCID("DTE_EXPRESSION")));
        auto* result = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(wxXmlResource::GetXRCID("DTE_RESULT")));
        auto* evaluate = dynamic_cast<wxButton*>(dialog.FindWindow(wxXmlResource::GetXRCID("DTE_EVALUATE")));
        if (!expression || !result || !evaluate) return wxID_CANCEL;
        dialog.Show();
        expression->SetValue(wxS("(a+b)*(a-b)+b^2"));
        wxCommandEvent click(wxEVT_BUTTON, evaluate->GetId());
        click.SetEventObject(evaluate);
        evaluate->GetEventHandler()->ProcessEvent(click);
        gui_test::PumpFor(std::chrono::milliseconds(100));
        SaveDialogPicture(dialog, "evaluate-expression");
        shown = result->GetValue();
        return wxID_CANCEL;
    });
    Choose("TEST_EVALUATE_EXPRESSION");
    EXPECT_TRUE(runner_->toolDialogActions.empty()) << "the dialog was run";
    // The simplifier orders the terms its own way; the form is its linear text.
    EXPECT_EQ(shown, wxS("((b)^(2)+((a+(b*(-1)))*(a+b)))"));
}

}  // namespace test_script_menu
}  // namespace qb
