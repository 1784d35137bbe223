/*
 * Exercises the user's settings store on real files: where the file lies, what survives reopening,
 * which writes reach the disk, how damaged text is read, and how the store becomes the toolkit's
 * configuration. The fixture points the environment at a fresh folder before a store is opened, so
 * the store and the tests' own file helpers meet at the same path. The toolkit's current
 * configuration belongs to the whole process, so the fixture clears it after each test, and the
 * test that switches creation off runs in a child process.
 */
#include "doc/items/display/config_ex.h"
#include "doc/items/display/tests/creation_off_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <iterator>
#include <string>

#include <wx/fileconf.h>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/init.h>
#include <wx/utils.h>

namespace qb {
namespace test_config_object {

// The toolkit's assertions (which a damaged file must not set off) as test failures.
void FailOnToolkitAssertion(const wxString& file, int line, const wxString& func,
                            const wxString& cond, const wxString& msg) {
    // Records the failure without leaving the test, so the checks after the assertion still run
    // and report.
    ADD_FAILURE() << "toolkit assertion " << cond << " in " << func << " (" << file << ":" << line
                  << "): " << msg;
}

// A private XDG configuration folder (and home) for each test, so the user's own
// settings are never touched.
class ConfigObjectTest : public ::testing::Test {
protected:
    ConfigObjectTest() {
        previousAssertHandler_ = wxSetAssertHandler(FailOnToolkitAssertion);
        std::string pattern = (std::filesystem::temp_directory_path() / "config-object-XXXXXX");
        // mkdtemp fills in the X's in place, so the pattern is a real folder name only after
        // success. On failure folder_ stays empty and SetUp stops the test.
        if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
        wxSetEnv(wxS("XDG_CONFIG_HOME"), wxString((folder_ / "xdg").string()));
        wxSetEnv(wxS("HOME"), wxString((folder_ / "home").string()));
    }
    ~ConfigObjectTest() override {
        // Set hands back the installed object or null, and deleting null does nothing. This comes
        // before the folder is removed, because a store may still write its file when it is
        // destroyed.
        delete wxConfigEx::Set(nullptr);
        wxSetAssertHandler(previousAssertHandler_);
        // With an error code a failed removal is reported there instead of being thrown out of the
        // destructor.
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }

    // A constructor cannot use a fatal assertion, so the check waits until here, where failing
    // skips the test body. An empty folder_ would make every path relative to the working
    // directory.
    void SetUp() override { ASSERT_FALSE(folder_.empty()); }

    // The application's name in lower case is both folder and file name; the vendor name passed to
    // CreateForUser is not part of the path.
    std::filesystem::path UserFile() const { return folder_ / "xdg" / "quillaby" / "quillaby.conf"; }

    // The folders are made first because opening a stream does not create them. The temporary
    // stream closes at the end of its statement, so the bytes are in the file before a store opens
    // it.
    void WriteUserFile(const std::string& bytes) const {
        std::filesystem::create_directories(UserFile().parent_path());
        std::ofstream(UserFile(), std::ios::binary) << bytes;
    }

    // The caller owns the store; tests that install it with Set release it first, so that it has
    // one owner.
    static std::unique_ptr<wxConfigEx> OpenStore() {
        return std::unique_ptr<wxConfigEx>(
            wxConfigEx::CreateForUser(wxS("Quillaby"), wxS("Brenmoor Software")));
    }

    // A file that cannot be opened gives an empty string, so a match with non-empty text also
    // shows that the file exists.
    static std::string FileText(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path folder_;
    wxAssertHandler_t previousAssertHandler_ = nullptr;
};

TEST_F(ConfigObjectTest, TheUserFileLivesInTheXdgConfigurationFolder) {
    EXPECT_EQ(wxConfigEx::UserFilePath(wxS("Quillaby")), wxString(UserFile().string()));
    // Without the variable the path falls back to .config under the home folder, which the
    // constructor has redirected too.
    wxUnsetEnv(wxS("XDG_CONFIG_HOME"));
    EXPECT_EQ(wxConfigEx::UserFilePath(wxS("Quillaby")),
              wxString((folder_ / "home" / ".config" / "quillaby" / "quillaby.conf").string()));
}

TEST_F(ConfigObjectTest, SettingsPersistBetweenRuns) {
    {
        auto store = OpenStore();
        // Keys without a leading slash belong to the current path, so the next write makes
        // /Settings/Result.ShowName, the absolute key read back below.
        store->SetPath(wxS("/Settings"));
        EXPECT_TRUE(store->Write(wxS("Result.ShowName"), false));
        store->SetPath(wxS("/Settings/ColorDB"));
        EXPECT_TRUE(wxConfigEx::WriteColour(*store, wxS("color0"), ktColour(1, 2, 3)));
        store->SetPath(wxS("/DP_03"));
        EXPECT_TRUE(wxConfigEx::WriteFont(*store, wxS("Text"), ktFontDescription::Swiss(14)));
        store->SetPath(wxS("/"));
        EXPECT_TRUE(store->Write(wxS("Frame.Width"), 1024L));
    }
    // Nothing called Flush, so it is the end of the first store that must have written the file.
    ASSERT_TRUE(std::filesystem::exists(UserFile()));

    auto store = OpenStore();
    // Starts as the opposite of the stored value, so a read that left it alone would show.
    bool showName = true;
    EXPECT_TRUE(store->Read(wxS("/Settings/Result.ShowName"), &showName));
    EXPECT_FALSE(showName);
    ktColour colour;
    EXPECT_TRUE(wxConfigEx::ReadColour(*store, wxS("/Settings/ColorDB/color0"), colour));
    EXPECT_EQ(colour, ktColour(1, 2, 3));
    ktFontDescription font;
    EXPECT_TRUE(wxConfigEx::ReadFont(*store, wxS("/DP_03/Text"), font));
    EXPECT_EQ(font, ktFontDescription::Swiss(14));
    EXPECT_EQ(store->ReadLong(wxS("/Frame.Width"), 0), 1024);
}

// The program writes every setting it keeps at exit (the display defaults alone are
// thousands of lines). Values written again unchanged must leave the user's file alone:
// the file is given a line after the store read it, which a rewrite would drop. A
// changed value is written.
TEST_F(ConfigObjectTest, WritingTheValuesHeldLeavesTheFileUnwritten) {
    // Covers each form a setting is written in: colour, font, flag, text, fraction and whole
    // number. The tab in the name is escaped in the file, so the value read back must still count
    // as unchanged.
    const auto writeSettings = [](wxConfigBase& store, long width) {
        store.SetPath(wxS("/DP_03"));
        EXPECT_TRUE(wxConfigEx::WriteColour(store, wxS("Line.Color"), ktColour(1, 2, 3)));
        EXPECT_TRUE(wxConfigEx::WriteFont(store, wxS("Text"), ktFontDescription::Swiss(14)));
        EXPECT_TRUE(store.Write(wxS("Visible"), true));
        EXPECT_TRUE(store.Write(wxS("Name"), wxS("a \"quoted\" name\twith a tab")));
        EXPECT_TRUE(store.Write(wxS("/Frame/Scale"), 1.25));
        EXPECT_TRUE(store.Write(wxS("/Frame/Width"), width));
        store.SetPath(wxS("/"));
    };
    {
        auto store = OpenStore();
        writeSettings(*store, 1024);
    }
    const std::string written = FileText(UserFile());
    // Shows that the first pass reached the file, so the comparison below is not made on an empty
    // one.
    ASSERT_NE(written.find("Width=1024"), std::string::npos);
    auto store = OpenStore();
    // The store has read the file; the line added now is one it does not hold.
    const std::string marked = written + "[Marker]\nUnread=1\n";
    WriteUserFile(marked);
    writeSettings(*store, 1024);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(FileText(UserFile()), marked);

    // Only the width differs from what the store holds, so one changed value must be enough to
    // make Flush write.
    writeSettings(*store, 800);
    ASSERT_TRUE(store->Flush());
    EXPECT_NE(FileText(UserFile()).find("Width=800"), std::string::npos);
}

TEST_F(ConfigObjectTest, AFileOfGarbageGivesDefaultsAndIsKeptAside) {
    // The explicit length of 20 keeps the zero byte, where a string made from the bare literal
    // would end.
    const std::string garbage("\xff\xfe\x00\x01garbage\x80\x81\n[[[\n=\n", 20);
    WriteUserFile(garbage);
    auto store = OpenStore();
    EXPECT_EQ(FileText(UserFile().string() + ".damaged"), garbage);
    EXPECT_EQ(store->ReadLong(wxS("/Frame.Width"), 800), 800);
    EXPECT_TRUE(store->ReadBool(wxS("/Frame.FullScreen"), true));
    // The damaged store still takes and keeps new settings.
    EXPECT_TRUE(store->Write(wxS("/Frame.Width"), 640L));
    // Closing the store writes the new width; reopening must then give 640 and not the fallback of
    // 800.
    store.reset();
    EXPECT_EQ(OpenStore()->ReadLong(wxS("/Frame.Width"), 800), 640);
}

TEST_F(ConfigObjectTest, DamagedLinesAndValuesGiveDefaultsAndTheRestStillReads) {
    // The first header is not closed, one line has no equals sign, two numbers are words and the
    // colour ends after its prefix. Result.ShowName is the one sound entry and must still be read.
    WriteUserFile(
        "[Settings\n"
        "Frame.Width=wide\n"
        "no equals sign here\n"
        "[Settings]\n"
        "Result.ShowName=0\n"
        "[Settings/ColorDB]\n"
        "count=many\n"
        "color0=0x\n");
    auto store = OpenStore();
    EXPECT_EQ(store->ReadLong(wxS("/Frame.Width"), 800), 800);
    EXPECT_FALSE(store->ReadBool(wxS("/Settings/Result.ShowName"), true));
    // A failed read must leave the caller's variable as it was, so the 7 has to survive.
    long count = 7;
    EXPECT_FALSE(store->Read(wxS("/Settings/ColorDB/count"), &count));
    EXPECT_EQ(count, 7);
    ktColour colour(9, 9, 9);
    EXPECT_FALSE(wxConfigEx::ReadColour(*store, wxS("/Settings/ColorDB/color0"), colour));
    EXPECT_EQ(colour, ktColour(9, 9, 9));
}

TEST_F(ConfigObjectTest, LinesTheReaderCannotTakeAreDroppedAndKeptAside) {
    // Two lines have no key before the equals sign, the [Frame] header comes twice, and the last
    // header starts with a slash.
    const std::string damaged =
        "[Frame]\n"
        "Width=900\n"
        "=orphan value\n"
        "  = \n"
        "[Settings]\n"
        "Result.ShowName=0\n"
        "[Frame]\n"
        "Width=1\n"
        "Height=2\n"
        "[/Settings/ColorDB]\n"
        "count=1\n";
    WriteUserFile(damaged);
    auto store = OpenStore();
    // 900 comes from the first [Frame]; merging the second one would have given 1.
    EXPECT_EQ(store->ReadLong(wxS("/Frame/Width"), 0), 900);
    // The repeated group goes with its entries.
    EXPECT_EQ(store->ReadLong(wxS("/Frame/Height"), 7), 7);
    EXPECT_FALSE(store->ReadBool(wxS("/Settings/Result.ShowName"), true));
    // A header with a leading slash names the same group as one without it.
    EXPECT_EQ(store->ReadLong(wxS("/Settings/ColorDB/count"), 0), 1);
    EXPECT_EQ(FileText(UserFile().string() + ".damaged"), damaged);
}

TEST_F(ConfigObjectTest, AnIntactFileIsLeftAlone) {
    WriteUserFile("[Frame]\nWidth=900\n");
    EXPECT_EQ(OpenStore()->ReadLong(wxS("/Frame/Width"), 0), 900);
    EXPECT_FALSE(std::filesystem::exists(UserFile().string() + ".damaged"));
}

TEST_F(ConfigObjectTest, SetInstallsTheObjectAsTheToolkitsConfiguration) {
    // Set takes a plain pointer and returns the one it replaces, which the caller then deletes;
    // the last one installed is deleted by the fixture's destructor.
    wxConfigEx* store = OpenStore().release();
    EXPECT_EQ(wxConfigEx::Set(store), nullptr);
    EXPECT_EQ(wxConfigEx::Get(true), store);
    EXPECT_EQ(wxConfigBase::Get(false), store);
    wxConfigEx* other = OpenStore().release();
    EXPECT_EQ(wxConfigEx::Set(other), store);
    delete store;
    EXPECT_EQ(wxConfigBase::Get(false), other);
}

TEST_F(ConfigObjectTest, GetReplacesTheToolkitsDefaultByTheUserStore) {
    // A running application, whose name the store takes.
    wxAppConsole::SetInstance(new wxAppConsole);
    // Comes after SetInstance, since the toolkit makes an application object of its own when it
    // starts and finds none.
    wxInitializer init;
    wxAppConsole::GetInstance()->SetAppName(wxS("Quillaby"));
    // Get(false) looks without creating. A configuration left over here would keep the next call
    // from having to make one.
    ASSERT_EQ(wxConfigBase::Get(false), nullptr);
    wxConfigBase* config = wxConfigEx::Get(true);
    ASSERT_NE(config, nullptr);
    EXPECT_NE(dynamic_cast<wxConfigEx*>(config), nullptr);
    EXPECT_EQ(wxConfigBase::Get(false), config);
    EXPECT_TRUE(config->Write(wxS("/Settings/Key"), 5L));
    ASSERT_TRUE(config->Flush());
    // The file at this path shows that the store took its name from the application object.
    EXPECT_TRUE(std::filesystem::exists(UserFile()));
    // Released before the toolkit shuts down, as the exit handler does.
    delete wxConfigEx::Set(nullptr);
}

TEST_F(ConfigObjectTest, AfterReleaseGetCreatesNothing) {
    // The child runs this test from its start, fixture included, so it has its own folder.
    // OpenStore is static, so the body captures nothing.
    creation_off_support::ExpectInAChildProcess([] {
        wxInitializer init;
        wxConfigEx::Set(OpenStore().release());
        // What the exit handler does.
        wxConfigBase::DontCreateOnDemand();
        delete wxConfigEx::Set(nullptr);
        // The first call asks for creation and the second only looks; with creation off both must
        // find nothing.
        EXPECT_EQ(wxConfigEx::Get(true), nullptr);
        EXPECT_EQ(wxConfigBase::Get(false), nullptr);
    });
}

}  // namespace test_config_object
}  // namespace qb
