// The Test menu's file tools in the started program: the test-suite runner reached
// through the menu, its chooser answered by the scripted runner, the figures recomputed
// and the report shown in a message box.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/gui/tests/test_menu_fixture.h"
#include "scripting/tests/measured_figure_support.h"
#include "ui/drawview/dialog_runner.h"

namespace qb {
namespace test_test_tools_menu {

namespace fs = std::filesystem;

using TestToolsMenuTest = gui_test::TestMenuFixture;

// A figure saved with a wrong |AC| is reported in the log, and the message says so; the
// figures are not left open in the window.
TEST_F(TestToolsMenuTest, RunTestSuiteReportsTheFigureWhoseStoredResultIsWrong) {
    const fs::path suites = folder / "suites";
    fs::create_directories(suites);
    measured_figure::SaveMeasuredFigure(suites / "right.qb");
    measured_figure::SaveMeasuredFigure(suites / "seeded.qb", L"d[1]+1");
    std::ofstream(suites / "suite.xml") << "<test_suite name=\"triangles\" logfile=\"suite.log\" mode=\"w\">"
                                           "<test name=\"right\" file=\"right.qb\" timeout=\"30\"/>"
                                           "<test name=\"seeded\" file=\"seeded.qb\" timeout=\"30\"/></test_suite>";
    const std::size_t documentsBefore = Manager().GetDocumentCount();
    runner_->files.push_back(wxString((suites / "suite.xml").wstring()));
    Choose("TEST_RUN_SUITE");
    ASSERT_EQ(runner_->choosers.size(), 1u);
    EXPECT_EQ(runner_->choosers[0], wxS("Select Test Suite"));
    ASSERT_EQ(runner_->shown.size(), 1u);
    EXPECT_EQ(runner_->shown[0].caption, wxS("Test Suite"));
    EXPECT_EQ(runner_->shown[0].message,
              wxS("The test suite \"suite.xml\" compared 2 of its 2 figures; results that differ from those "
                  "stored with the figures: 1.\nThe log is \"") +
                  wxString((suites / "suite.log").wstring()) + wxS("\"."));
    std::ifstream log(suites / "suite.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\t\tERROR: [Distance measure] Scalar expression mismatch\r\n"), std::string::npos) << text;
    EXPECT_EQ(Manager().GetDocumentCount(), documentsBefore);
}

// A figure of the suite that the user has open, with changes not yet saved, stays open
// with its changes: the suite reads the file into a document of its own.
TEST_F(TestToolsMenuTest, RunTestSuiteLeavesTheUsersOpenFigureAlone) {
    const fs::path figure = folder / "open.qb";
    measured_figure::SaveMeasuredFigure(figure);
    std::ofstream(folder / "suite.xml") << "<test_suite name=\"s\" logfile=\"suite.log\"><test file=\"open.qb\"/></test_suite>";
    ktDoc* open = Manager().CreateDocument(wxString(figure.wstring()), wxDocManagerEx::kDocSilent);
    ASSERT_NE(open, nullptr);
    open->Modify(true);
    runner_->files.push_back(PathOf("suite.xml"));
    Choose("TEST_RUN_SUITE");
    const std::vector<ktDoc*> documents = Manager().GetDocuments();
    ASSERT_NE(std::find(documents.begin(), documents.end(), open), documents.end());
    EXPECT_TRUE(open->IsModified());
    ASSERT_EQ(runner_->shown.size(), 1u);
    EXPECT_TRUE(runner_->shown[0].message.StartsWith(wxS("The test suite \"suite.xml\" compared 1 of its 1 figures")));
}

TEST_F(TestToolsMenuTest, ACancelledSuiteChooserRunsNothing) {
    Choose("TEST_RUN_SUITE");
    EXPECT_EQ(runner_->choosers.size(), 1u);
    EXPECT_TRUE(runner_->shown.empty());
}

// The figures chosen (in any order) become one program, written in ascending order of
// their paths; the message names the program and its functions.
TEST_F(TestToolsMenuTest, CreateTestProgramWritesTheChosenFiguresProgram) {
    const fs::path figures = fs::path(QB_SOURCE_DIR) / "scripting" / "tests" / "golden" / "program";
    wxArrayString chosen;
    chosen.Add(wxString((figures / "triangle.xml").wstring()));
    chosen.Add(wxString((figures / "circle.xml").wstring()));
    runner_->fileLists.push_back(chosen);
    runner_->files.push_back(PathOf("tests.cpp"));
    Choose("TEST_CREATE_CPP");
    ASSERT_EQ(runner_->choosers.size(), 2u);
    EXPECT_EQ(runner_->choosers[0], wxS("Select Test Files"));
    EXPECT_EQ(runner_->choosers[1], wxS("Output File"));
    ASSERT_EQ(runner_->shown.size(), 1u);
    EXPECT_EQ(runner_->shown[0].caption, wxS("C++ Test Program"));
    EXPECT_EQ(runner_->shown[0].message, wxS("The program \"tests.cpp\" holds 3 test functions."));
    std::ifstream in(folder / "tests.cpp", std::ios::binary);
    const std::string program((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t circle = program.find("void Circle_and_tangent()");
    const std::size_t triangle = program.find("void Right_triangle_2()");
    ASSERT_NE(circle, std::string::npos);
    ASSERT_NE(triangle, std::string::npos);
    EXPECT_LT(circle, triangle) << "the figures are read in the order of their paths";
}

TEST_F(TestToolsMenuTest, ACancelledOutputChooserWritesNothing) {
    wxArrayString chosen;
    chosen.Add(PathOf("figure.xml"));
    runner_->fileLists.push_back(chosen);
    Choose("TEST_CREATE_CPP");
    EXPECT_EQ(runner_->choosers.size(), 2u);
    EXPECT_TRUE(runner_->shown.empty());
}

}  // namespace test_test_tools_menu
}  // namespace qb
