// Test → Run Script in the started program: the file chooser answered by the scripted
// runner, the script run against a bare engine, and the report shown in a message box.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/gui/tests/window_road.h"
#include "ui/drawview/dialog_runner.h"

namespace qb {
namespace test_script_menu {

namespace fs = std::filesystem;

struct MenuCase {
    const char* script;
    const char* report;  // the message box's whole text
};

class ScriptMenuTest : public gui_test::WindowRoadFixture, public testing::WithParamInterface<MenuCase> {
protected:
    void SetUp() override {
        WindowRoadFixture::SetUp();
        ASSERT_NE(Start({wxS("-t")}), nullptr);
        runner_ = std::make_shared<ktScriptedDialogRunner>();
        previous_ = ktDialogRunner::Install(runner_);
    }
    void TearDown() override {
        ktDialogRunner::Install(previous_);
        WindowRoadFixture::TearDown();
    }
    std::shared_ptr<ktScriptedDialogRunner> runner_;
    std::shared_ptr<ktDialogRunner> previous_;
};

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
        MenuCase{"<s>\n<Print format='x'/>\n<Circle name='c'/>\n<Print format='x' file='../out.txt'/></s>",
                 "The script \"figure.xml\" was not run:\nLine 3: \"Circle\" is not a script command.\n"
                 "Line 4: \"../out.txt\" is outside the script's folder; a script writes only plain file names "
                 "inside it."}));

TEST_F(ScriptMenuTest, ACancelledChooserRunsNothing) {
    Choose("TEST_RUN_SCRIPT");
    EXPECT_EQ(runner_->choosers.size(), 1u);
    EXPECT_TRUE(runner_->shown.empty());
}

}  // namespace test_script_menu
}  // namespace qb
