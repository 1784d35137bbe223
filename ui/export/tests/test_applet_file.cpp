// The Java applet file of a real figure: the generated source with the shipped support
// sources appended compiles with the JDK; a missing support source or an unwritable file is
// an error naming it, and the file that was there stays as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/codegen/tests/process_test_support.h"
#include "ui/export/applet_file.h"
#include "ui/export/export_support_files.h"
#include "ui/export/tests/export_test_support.h"
#include "ui/plots/dialogs/tests/output_document_support.h"

namespace qb {
namespace test_applet_file {

namespace fs = std::filesystem;
using process_test::ScratchDirectory;

using export_test::ReadFile;

class AppletFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body.
        ASSERT_TRUE(scratch.Ok());
        export_files::SetSupportFolder(wxString::FromUTF8(QB_EXPORT_FILES_DIR));
        outputs.Build();
        // This is a copy: the edits below reach the document only through SetAppletSettings at the
        // end.
        ktAppletSettings settings = outputs.document.GetAppletSettings();
        settings.SetName(wxS("Figure"));
        settings.pixelSize = HBReal(0.05);
        settings.bounds = {-3.0, -3.0, 8.0, 6.0};
        settings.StoreInput({wxS("t"), wxS("time"), 1, true});
        settings.StoreInput({wxS("w"), wxS("weight"), 2, true});
        settings.StoreOutput({wxS("e"), wxS("square"), 0, true});
        outputs.document.SetAppletSettings(settings);
    }
    // The support folder is not held by the fixture, so it is reset here to keep one test's choice
    // from carrying over to the next.
    void TearDown() override { export_files::SetSupportFolder(wxString()); }

    // Members are built in this order and destroyed in reverse, so the environment is there for
    // the whole life of the document.
    results_test_support::ResultsEnvironment environment;
    output_document_test::OutputDocument outputs;
    ScratchDirectory scratch;
};

TEST_F(AppletFileTest, TheAppletWithItsSupportSourcesCompiles) {
    QB_REQUIRE_TOOL("javac", "a JDK");
    const wxString source = outputs.document.GetAppletCode(0);
    ASSERT_FALSE(source.empty());
    const fs::path java = scratch / "Figure.java";
    wxString error;
    ASSERT_TRUE(export_files::WriteJavaAppletFile(wxString(java.wstring()), source, error)) << error;
    const std::string written = ReadFile(java);
    // The source first, then both support sources line by line.
    std::string expected(source.utf8_str());
    // The written file holds no carriage returns, so they are taken out of the source before it is
    // compared as a prefix: "a\r\nb" is looked for as "a\nb".
    expected.erase(std::remove(expected.begin(), expected.end(), '\r'), expected.end());
    EXPECT_EQ(written.rfind(expected, 0), 0u);
    EXPECT_NE(written.find("class RealCanvas"), std::string::npos);
    EXPECT_EQ(written.find('\r'), std::string::npos);
    // The compiler's output goes to a log in the scratch folder, which the check below prints when
    // the exit status is not 0.
    const std::string command = "cd '" + scratch.Path().string() +
                                "' && javac -encoding UTF-8 -nowarn Figure.java >javac.log 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(scratch / "javac.log");
    EXPECT_TRUE(fs::exists(scratch / "Figure.class"));
}

TEST_F(AppletFileTest, AMissingSupportSourceOrBlockedFileIsAnErrorNamingItAndKeepsTheOldFile) {
    const fs::path support = scratch / "support";
    // The source is removed from a copy, so the shipped folder stays whole for the other tests.
    fs::copy(QB_EXPORT_FILES_DIR, support, fs::copy_options::recursive);
    fs::remove(support / "java" / "RealCanv.j");
    export_files::SetSupportFolder(wxString(support.wstring()));
    const fs::path java = scratch / "Figure.java";
    // The temporary stream closes at the end of this statement, so "old" is on disk before the
    // writer runs.
    std::ofstream(java) << "old";
    wxString error;
    EXPECT_FALSE(export_files::WriteJavaAppletFile(wxString(java.wstring()), wxS("class Figure {}"), error));
    EXPECT_NE(error.find(wxString((support / "java" / "RealCanv.j").wstring())), wxString::npos) << error;
    EXPECT_EQ(ReadFile(java), "old");

    // With the full support folder back, the second failure can come only from the target path.
    export_files::SetSupportFolder(wxString::FromUTF8(QB_EXPORT_FILES_DIR));
    // Figure.java is a plain file, so nothing can be opened below it, whatever rights the user
    // running the test has.
    const fs::path blocked = scratch / "Figure.java" / "Inner.java";
    // Cleared so that the first message cannot satisfy the check on the second.
    error.clear();
    EXPECT_FALSE(export_files::WriteJavaAppletFile(wxString(blocked.wstring()), wxS("class Inner {}"), error));
    EXPECT_NE(error.find(wxString(blocked.wstring())), wxString::npos) << error;
    EXPECT_EQ(ReadFile(java), "old");
}

TEST(AppletFileName, OnlyJavaClassNamesAreAccepted) {
    struct Case {
        const char* name;
        bool accepted;
    };
    // The check is narrower than the Java language, which would take "Grüße" as an identifier;
    // here only the plain names pass. "../Evil" shows that a name cannot carry a path.
    const Case cases[] = {{"Figure", true}, {"_a1", true}, {"Pendulum2", true}, {"", false},
                          {"2d", false},    {"my figure", false}, {"../Evil", false}, {"Grüße", false}};
    for (const Case& c : cases) EXPECT_EQ(export_files::IsJavaClassName(wxString::FromUTF8(c.name)), c.accepted) << c.name;
}

}  // namespace test_applet_file
}  // namespace qb
