// The script interpreter on real engines: scripts against golden output, refused
// scripts, the folder a script may write into, and the Print formats.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/graph_type_codes.h"
#include "scripting/command_parser.h"
#include "scripting/print_format.h"

namespace qb {
namespace test_command_parser {

namespace fs = std::filesystem;

const fs::path kGoldenFolder = fs::path(QB_SOURCE_DIR) / "scripting" / "tests" / "golden";

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An interpreter whose Print messages are collected, one line each.
struct CapturingParser {
    CapturingParser() {
        parser.SetOutput([this](const wxString& message) { output += message.ToStdString(wxConvUTF8) + "\n"; });
    }
    ktCommandParser parser;
    std::string output;
};

// A fresh, empty folder under the build's temporary space.
fs::path FreshFolder(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / ("qb-script-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

class GoldenScript : public testing::TestWithParam<const char*> {};

// Each script's printed messages, byte for byte; the ".out" file beside it holds them.
// QB_UPDATE_GOLDEN=1 rewrites the files instead (then read the differences).
TEST_P(GoldenScript, PrintsTheExpectedMessages) {
    const fs::path script = kGoldenFolder / (std::string(GetParam()) + ".xml");
    const fs::path golden = kGoldenFolder / (std::string(GetParam()) + ".out");
    CapturingParser run;
    ASSERT_TRUE(run.parser.RunScriptFile(script.string())) << run.parser.ErrorText();
    EXPECT_TRUE(run.parser.Problems().empty());
    EXPECT_EQ(run.parser.CurrentEngine(), nullptr) << "every engine closes with its element";
    if (std::getenv("QB_UPDATE_GOLDEN") != nullptr) std::ofstream(golden, std::ios::binary) << run.output;
    EXPECT_EQ(run.output, ReadText(golden));
}

INSTANTIATE_TEST_SUITE_P(Scripts, GoldenScript, testing::Values("right_triangle", "values"));

TEST(ScriptCommands, PointsAndSegmentsFollowTheirNames) {
    ktCommandParser parser;
    constraint_engine* engine = parser.PushDocument();
    ASSERT_TRUE(parser.RunScript(
        "<s><Point name='P' x='1.5' y='2.5'/><Point name='Q' x='-3.9' y='0'/>"
        "<Segment name='PQ' point1='P' point2='Q'/><Segment name='PQ' point1='Q' point2='P'/>"
        "<Segment name='PX' point1='P' point2='PQ'/></s>"));
    const HBGObject p = parser.FindObjectOfType(L"P", gtype::kPoint);
    ASSERT_TRUE(p);
    // A new point takes the integer parts; the same element again moves it exactly.
    EXPECT_EQ(p->as_point().x.GetValue(), 1.0);
    EXPECT_EQ(p->as_point().y.GetValue(), 2.0);
    EXPECT_EQ(parser.FindObjectOfType(L"Q", gtype::kPoint)->as_point().x.GetValue(), -3.0);
    ASSERT_TRUE(parser.RunScript("<s><Point name='P' x='1.5' y='2.5'/></s>"));
    EXPECT_EQ(p->as_point().x.GetValue(), 1.5);
    EXPECT_EQ(p->as_point().y.GetValue(), 2.5);
    // One segment PQ; none between a point and a segment.
    int segments = 0;
    struct Count final : gobjectVisitor {
        explicit Count(int& n) : n_(n) {}
        void visit(gobject& object) override { n_ += object.type_code() == gtype::kSegment && !object.is_removed(); }
        int& n_;
    } count(segments);
    engine->FindObject(count);
    EXPECT_EQ(segments, 1);
    EXPECT_FALSE(parser.FindObject(L"PX"));
    EXPECT_EQ(parser.PopDocument(), nullptr);
}

struct RefusedCase {
    const char* script;
    const char* problem;
};

class RefusedScript : public testing::TestWithParam<RefusedCase> {};

// A script with a problem runs nothing (its first Print stays silent) and says which
// line is wrong and why.
TEST_P(RefusedScript, RunsNothingAndNamesTheLine) {
    CapturingParser run;
    const fs::path folder = FreshFolder("refused");
    run.parser.SetOutputFolder(folder.string());
    const std::string script = std::string("<Script>\n<Print format='ran'/>\n") + GetParam().script + "\n</Script>";
    EXPECT_FALSE(run.parser.RunScript(wxString::FromUTF8(script)));
    EXPECT_EQ(run.output, "");
    ASSERT_EQ(run.parser.Problems().size(), 1u);
    EXPECT_EQ(run.parser.Problems()[0].ToStdString(wxConvUTF8), GetParam().problem);
    EXPECT_TRUE(fs::is_empty(folder));
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Problems, RefusedScript,
    testing::Values(
        RefusedCase{"<Circle name='c'/>", "Line 3: \"Circle\" is not a script command."},
        RefusedCase{"<Point name='P' x='1' y='two'/>",
                    "Line 3: The argument \"y\" of \"Point\" must be a decimal number, not \"two\"."},
        RefusedCase{"<Point x='1' y='2'/>", "Line 3: The command \"Point\" needs the argument \"name\"."},
        RefusedCase{"<Add src1='1' src2='2' dst='x'/>", "Line 3: The command \"Add\" takes no argument \"dst\"."},
        RefusedCase{"<SymScalar name='a' value='1e999x'/>",
                    "Line 3: The argument \"value\" of \"SymScalar\" must be a decimal number, not \"1e999x\"."},
        RefusedCase{"<Print format='x' file='../escape.txt'/>",
                    "Line 3: \"../escape.txt\" is outside the script's folder; a script writes only plain file "
                    "names inside it."},
        RefusedCase{"<Print format='x' file='/tmp/escape.txt'/>",
                    "Line 3: \"/tmp/escape.txt\" is outside the script's folder; a script writes only plain "
                    "file names inside it."},
        RefusedCase{"<Print format='x'>", "Line 4: the script is not well-formed XML (expected end of tag 'Print')."}));

TEST(ScriptOutput, WritesOnlyIntoTheFolderItIsGiven) {
    const fs::path folder = FreshFolder("output");
    const fs::path outside = FreshFolder("outside");
    ktCommandParser parser;
    // Without a folder a script may write no file.
    ASSERT_FALSE(parser.RunScript("<s><Print format='x' file='log.txt'/></s>"));
    EXPECT_EQ(parser.Problems().at(0), "Line 1: The script was given no folder to write \"log.txt\" into.");

    parser.SetOutputFolder(folder.string());
    ASSERT_TRUE(parser.RunScript("<s><SymScalar name='a' value='2.5'/>"
                                 "<Print format='a is %s' arg='a' file='log.txt'/>"
                                 "<Print format='twice' file='log.txt'/></s>"));
    EXPECT_EQ(ReadText(folder / "log.txt"), "a is a\ntwice\n");
    fs::remove_all(folder);
    fs::remove_all(outside);
}

struct OutputNameCase {
    const char* what;
    const char* name;
    const char* refusal;  // the whole sentence the user reads; empty: the line is written
};

class ScriptOutputName : public testing::TestWithParam<OutputNameCase> {};

// Each name a script may give "Print file=" is written into its folder or refused with
// a sentence saying why; a refused name changes no file, in the folder or out of it.
// The folder holds a shell start-up file and links to a file outside, as a home folder
// may; the script reaches none of them.
TEST_P(ScriptOutputName, IsWrittenInTheFolderOrRefusedWithItsReason) {
    const OutputNameCase& c = GetParam();
    const fs::path folder = FreshFolder("names");
    const fs::path outside = FreshFolder("names-outside");
    std::ofstream(folder / ".bashrc") << "settings\n";
    std::ofstream(outside / "hard-target.txt") << "outside\n";
    fs::create_symlink(outside / "target.txt", folder / "link.txt");
    fs::create_hard_link(outside / "hard-target.txt", folder / "hard.txt");
    fs::create_directory(folder / "sub");

    ktCommandParser parser;
    parser.SetOutputFolder(folder.string());
    const std::string script = std::string("<s><Print format='echo probe' file='") + c.name + "'/></s>";
    const bool ran = parser.RunScript(wxString::FromUTF8(script));
    // A name the checker can judge stops the script before it runs; a link is found
    // when the file is opened, and stops the script there.
    const wxString said = !parser.Problems().empty() ? parser.Problems().front() : parser.ErrorText();
    EXPECT_EQ(ran, *c.refusal == '\0') << c.what;
    EXPECT_EQ(said.ToStdString(wxConvUTF8), c.refusal) << c.what;
    EXPECT_EQ(ReadText(folder / ".bashrc"), "settings\n") << c.what;
    EXPECT_FALSE(fs::exists(outside / "target.txt")) << c.what;
    EXPECT_EQ(ReadText(outside / "hard-target.txt"), "outside\n") << c.what;
    if (ran) EXPECT_EQ(ReadText(folder / c.name), "echo probe\n") << c.what;
    fs::remove_all(folder);
    fs::remove_all(outside);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ScriptOutputName,
    testing::Values(
        OutputNameCase{"plain", "log.txt", ""},
        OutputNameCase{"plain, with an inner dot", "run.1.log", ""},
        OutputNameCase{"hidden", ".bashrc",
                       "Line 1: \".bashrc\" is a hidden file; a script may not write hidden files, which other "
                       "programs read as their settings."},
        OutputNameCase{"hidden, new", ".profile",
                       "Line 1: \".profile\" is a hidden file; a script may not write hidden files, which other "
                       "programs read as their settings."},
        OutputNameCase{"parent", "..",
                       "Line 1: \"..\" is outside the script's folder; a script writes only plain file names "
                       "inside it."},
        OutputNameCase{"into the parent", "../.bashrc",
                       "Line 1: \"../.bashrc\" is outside the script's folder; a script writes only plain file "
                       "names inside it."},
        OutputNameCase{"absolute", "/tmp/escape.txt",
                       "Line 1: \"/tmp/escape.txt\" is outside the script's folder; a script writes only plain "
                       "file names inside it."},
        OutputNameCase{"link out of the folder", "link.txt",
                       "The script's output file \"link.txt\" is a link; a script does not write through links, "
                       "which could lead out of its folder."},
        OutputNameCase{"hard link to a file outside", "hard.txt",
                       "The script's output file \"hard.txt\" has other names elsewhere; a script does not write "
                       "through links, which could lead out of its folder."},
        OutputNameCase{"a folder", "sub", "The script's output file \"sub\" is not a plain file."}));

TEST(ScriptInput, HostileTextsAreRefusedWithASentence) {
    ktCommandParser parser;
    EXPECT_FALSE(parser.RunScript("<!DOCTYPE s [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><s>&e;</s>"));
    ASSERT_FALSE(parser.Problems().empty());
    EXPECT_EQ(parser.Problems()[0], "The script carries a document type declaration, which scripts may not have.");
    EXPECT_FALSE(parser.RunScriptFile("/nonexistent/script.xml"));
    EXPECT_EQ(parser.Problems().at(0), "The script \"/nonexistent/script.xml\" cannot be read.");
}

struct FormatCase {
    const wchar_t* format;
    const wchar_t* type;
    double real;
    const wchar_t* expected;
};

class PrintFormat : public testing::TestWithParam<FormatCase> {};

// The script's format is used only when it holds exactly one conversion of the kind
// the type asks for; otherwise the format and the value's text are written.
TEST_P(PrintFormat, FormatsOneValueSafely) {
    const FormatCase& c = GetParam();
    PrintArgument argument{c.type, c.real, static_cast<int>(c.real), L"v+1"};
    EXPECT_EQ(FormatPrintMessage(c.format, argument), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintFormat,
    testing::Values(FormatCase{L"%d", L"int", 2.99, L"2"}, FormatCase{L"[%5d]", L"long", -7.5, L"[   -7]"},
                    FormatCase{L"%s", L"bool", 0.4, L"false"}, FormatCase{L"%s!", L"bool", 3, L"true!"},
                    FormatCase{L"%.2f%%", L"double", 0.125, L"0.12%"}, FormatCase{L"= %s", L"", 1, L"= v+1"},
                    FormatCase{L"%s %s", L"", 1, L"%s %s v+1"}, FormatCase{L"%n", L"int", 1, L"%n 1"},
                    FormatCase{L"%s", L"double", 1, L"%s v+1"}, FormatCase{L"%ld", L"long", 1, L"%ld 1"},
                    FormatCase{L"%*d", L"int", 1, L"%*d 1"}, FormatCase{L"%99999999f", L"double", 1, L"%99999999f v+1"},
                    FormatCase{L"no conversion", L"double", 1, L"no conversion v+1"}));

}  // namespace test_command_parser
}  // namespace qb
