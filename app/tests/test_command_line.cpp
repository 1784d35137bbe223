// The command line: every switch by its short and long name, file names in order and made
// absolute against the folder the program started in, and a line that does not parse.

#include <gtest/gtest.h>

#include "app/shell/command_line.h"

namespace qb {
namespace test_command_line {

// One switch in both spellings, with a pointer to the option member it should set, so a single
// loop can check them all.
struct SwitchCase {
    const char* shortForm;
    const char* longForm;
    bool ktCommandLineOptions::*flag;
};

// CountSetFlags walks this table as well, so a flag without a row here is neither tested nor
// counted; a new switch needs its row.
const SwitchCase kSwitchCases[] = {
    {"-c", "--convert", &ktCommandLineOptions::convertOnLoad},
    {"-r", "--res", &ktCommandLineOptions::resourcesFromFolder},
    {"-s", "--skipsplash", &ktCommandLineOptions::skipSplash},
    {"-t", "--test", &ktCommandLineOptions::testMenu},
    {"-x", "--xml", &ktCommandLineOptions::xmlEnabled},
    {"-z", "--zoom", &ktCommandLineOptions::zoomView},
    {"-q", "--cwd", &ktCommandLineOptions::useCurrentDir},
    {"-f", "--force", &ktCommandLineOptions::forceDisplayProperties},
};

// Counts the flags that are on, which lets a test notice a switch that sets a second flag besides
// its own.
int CountSetFlags(const ktCommandLineOptions& options) {
    int count = 0;
    for (const SwitchCase& c : kSwitchCases) count += options.*c.flag ? 1 : 0;
    return count;
}

TEST(AppCommandLine, EachSwitchSetsItsOwnFlagByShortAndLongName) {
    for (const SwitchCase& c : kSwitchCases) {
        for (const char* form : {c.shortForm, c.longForm}) {
            const ktCommandLineOptions options = ParseCommandLine({wxString(form)}, wxS("/start"));
            EXPECT_TRUE(options.parsed) << form;
            EXPECT_TRUE(options.*c.flag) << form;
            // The flag itself is checked above; a count of exactly one shows that no other flag in
            // the table came on with it.
            EXPECT_EQ(CountSetFlags(options), 1) << form;
            EXPECT_TRUE(options.files.empty()) << form;
        }
    }
}

TEST(AppCommandLine, NoArgumentsGiveTheDefaults) {
    const ktCommandLineOptions options = ParseCommandLine({}, wxS("/start"));
    EXPECT_TRUE(options.parsed);
    EXPECT_EQ(CountSetFlags(options), 0);
    EXPECT_TRUE(options.files.empty());
}

TEST(AppCommandLine, FilesKeepTheirOrderAndRelativeNamesBecomeAbsoluteAgainstTheStartFolder) {
    const ktCommandLineOptions options =
        ParseCommandLine({wxS("figs/b.qb"), wxS("-x"), wxS("/abs/a.qb"), wxS("c.xml")}, wxS("/home/user/work"));
    ASSERT_TRUE(options.parsed);
    EXPECT_TRUE(options.xmlEnabled);
    ASSERT_EQ(options.files.size(), 3u);
    EXPECT_EQ(options.files[0], wxS("/home/user/work/figs/b.qb"));
    EXPECT_EQ(options.files[1], wxS("/abs/a.qb"));
    EXPECT_EQ(options.files[2], wxS("/home/user/work/c.xml"));
}

// The valid -x comes before the unknown switch, yet its flag must stay off: a line that fails to
// parse is dropped as a whole, including the file name after it.
TEST(AppCommandLine, AnUnknownSwitchLeavesEveryDefaultAndNoFiles) {
    const ktCommandLineOptions options = ParseCommandLine({wxS("-x"), wxS("--bogus"), wxS("a.qb")}, wxS("/start"));
    EXPECT_FALSE(options.parsed);
    EXPECT_EQ(CountSetFlags(options), 0);
    EXPECT_TRUE(options.files.empty());
    // The usage text is checked only for one long switch name, so its wording can change freely.
    EXPECT_TRUE(options.usage.Contains(wxS("convert")));
}

}  // namespace test_command_line
}  // namespace qb
