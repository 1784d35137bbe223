// Resource locations, the program and data folders, and the check of a stored frame size.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <wx/fileconf.h>
#include <wx/intl.h>
#include <wx/sstream.h>
#include <wx/utils.h>

#include "app/shell/app_globals.h"
#include "app/shell/app_paths.h"
#include "app/shell/help_controller.h"

namespace qb {
namespace test_app_paths {

// Puts the process-wide path settings back after each test.
class AppPathsTest : public ::testing::Test {
protected:
    // The switch, the environment variable, the cached program folder and the archive setting
    // outlive a test, and TearDown also runs after a failed one. Dropping the cached folder makes
    // the next test work it out afresh.
    void TearDown() override {
        g_useCurrentDir = false;
        wxUnsetEnv(wxS("QB_DATA_DIR"));
        ktAppPaths::ResetProgramDir();
        ktAppPaths::SetResourcesFromArchive(true);
    }
};

TEST_F(AppPathsTest, WithTheCurrentDirectorySwitchResourcesAreRelative) {
    g_useCurrentDir = true;
    // The program folder is cached, so the switch only takes effect once the cache is dropped.
    ktAppPaths::ResetProgramDir();
    EXPECT_EQ(ktAppPaths::GetProgramDir(), wxString());
    ktAppPaths::SetResourcesFromArchive(true);
    // An empty program folder adds no prefix, which leaves the path relative. The "#zip:" part is
    // the toolkit's notation for a member inside an archive.
    EXPECT_EQ(ktAppPaths::GetResourcePath(wxS("kt_main_menubar.xrc")), wxS("res.zip#zip:kt_main_menubar.xrc"));
    ktAppPaths::SetResourcesFromArchive(false);
    EXPECT_EQ(ktAppPaths::GetResourcePath(wxS("kt_main_menubar.xrc")), wxS("res/kt_main_menubar.xrc"));
}

TEST_F(AppPathsTest, TheProgramFolderIsTheFolderOfTheRunningBinaryWithASlash) {
    const wxString folder = ktAppPaths::GetProgramDir();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(folder.EndsWith(wxS("/")));
    // Ties the test to the name of its own binary: renaming the app_tests target means changing
    // this line too.
    EXPECT_TRUE(wxFileExists(folder + wxS("app_tests")));
    // Cached: the switch set afterwards does not change the answer.
    g_useCurrentDir = true;
    EXPECT_EQ(ktAppPaths::GetProgramDir(), folder);
}

TEST_F(AppPathsTest, TheDataFolderComesFromTheEnvironmentWhenSet) {
    wxSetEnv(wxS("QB_DATA_DIR"), wxS("/opt/quillaby/share"));
    // The variable is set without a closing slash and the answer has one, so file names can be
    // appended directly.
    EXPECT_EQ(ktAppPaths::GetDataDir(), wxS("/opt/quillaby/share/"));
    EXPECT_EQ(ktAppPaths::GetResourcePath(wxS("images/a.png")), wxS("/opt/quillaby/share/res.zip#zip:images/a.png"));
}

// The help book: help.zip in the data folder, unless the chosen language has a book of its
// own under locale/<language>/ (the folder named as the catalogues' are).
TEST(AppHelpBook, TheChosenLanguagesBookIsPreferredWhenItExists) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path data = fs::temp_directory_path() / ("qb_help_book_" + std::to_string(::getpid()));
    fs::create_directories(data / "locale" / "de");
    // The unnamed stream closes at the end of the statement, so the book is on disk before the
    // first lookup.
    std::ofstream(data / "locale" / "de" / "help.zip") << "book";
    const wxString folder = wxString(data.wstring()) + wxS("/");
    const struct {
        std::string stored;
        const char* expected;
    } cases[] = {
        {"", "help.zip"},                                                     // no language chosen
        {"Locale=" + std::to_string(wxLANGUAGE_GERMAN), "locale/de/help.zip"},  // de_DE cut to "de"
        {"Locale=" + std::to_string(wxLANGUAGE_FRENCH), "help.zip"},           // no French book
        {"Locale=English", "help.zip"},                                        // not a language code
    };
    for (const auto& c : cases) {
        wxStringInputStream text(wxString::FromUTF8(c.stored.c_str()));
        wxFileConfig config(text);
        // The Locale entry stands at the root while the current path is /Help, so the lookup has
        // to find it from another group and then return there.
        config.SetPath(wxS("/Help"));
        EXPECT_EQ(FindHelpBook(folder, &config), folder + wxString::FromUTF8(c.expected)) << c.stored;
        EXPECT_EQ(config.GetPath(), wxS("/Help")) << "the configuration's path is put back";
    }
    // Without a configuration there is no chosen language, so the general book is the answer even
    // though a German one exists.
    EXPECT_EQ(FindHelpBook(folder, nullptr), folder + wxS("help.zip"));
    fs::remove_all(data);
}

// A stored frame size and whether ValidateFrameSize should accept it.
struct FrameSizeCase {
    int width;
    int height;
    bool usable;
};

TEST(AppFrameSize, OneDimensionAtTheMinimumMakesTheSizeUsableAndNothingChanges) {
    // The limits are 400 wide and 300 high, and reaching either is enough: 400x100 passes on its
    // width, 100x300 on its height, while 399x299 misses both.
    const FrameSizeCase cases[] = {
        {399, 299, false}, {400, 100, true}, {100, 300, true}, {500, 100, true}, {0, 0, false}, {1280, 1024, true},
    };
    for (const FrameSizeCase& c : cases) {
        int width = c.width;
        int height = c.height;
        bool fullScreen = false;
        // With the fourth argument false and no configuration, even a rejected size such as 0x0
        // must come back unaltered, which the checks below confirm.
        EXPECT_EQ(ValidateFrameSize(width, height, fullScreen, false, wxSize(1280, 1024), nullptr), c.usable)
            << c.width << "x" << c.height;
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_FALSE(fullScreen);
    }
}

TEST(AppFrameSize, ReReadingATooSmallStoredSizeGivesTheScreenAndFullScreen) {
    wxStringInputStream text(wxS("Frame.Width=300\nFrame.Height=250\n"));
    wxFileConfig config(text);
    int width = 300;
    int height = 250;
    bool fullScreen = false;
    // The configuration holds the same 300x250, so reading it again does not help. The result is
    // still false, but the size becomes that of the screen passed in, 1280x1024, with full screen
    // switched on.
    EXPECT_FALSE(ValidateFrameSize(width, height, fullScreen, true, wxSize(1280, 1024), &config));
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 1024);
    EXPECT_TRUE(fullScreen);
}

}  // namespace test_app_paths
}  // namespace qb
