// The script interpreter on real engines: scripts against golden output, what is passed
// over, what carries over from one script to the next, the folder a script may write
// into, and the Print formats.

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
    EXPECT_TRUE(run.parser.Notes().empty());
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

struct PassedOverCase {
    const char* script;
    const char* note;
};

class PassedOverScript : public testing::TestWithParam<PassedOverCase> {};

// What is not a command, or cannot be resolved, is passed over: the commands before and
// after it run, the file it names is not written, and the note says which line did
// nothing and why.
TEST_P(PassedOverScript, RunsTheRestAndNamesTheLine) {
    CapturingParser run;
    const fs::path folder = FreshFolder("passed-over");
    run.parser.SetOutputFolder(folder.string());
    const std::string script =
        std::string("<Script>\n<Print format='before'/>\n") + GetParam().script + "\n<Print format='after'/>\n</Script>";
    EXPECT_TRUE(run.parser.RunScript(wxString::FromUTF8(script))) << run.parser.ErrorText();
    EXPECT_EQ(run.output, "before\nafter\n");
    ASSERT_EQ(run.parser.Notes().size(), 1u);
    EXPECT_EQ(run.parser.Notes()[0].ToStdString(wxConvUTF8), GetParam().note);
    EXPECT_TRUE(fs::is_empty(folder));
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Notes, PassedOverScript,
    testing::Values(
        PassedOverCase{"<Circle name='c'/>", "Line 3: \"Circle\" is not a script command; it was passed over."},
        PassedOverCase{"<NewDocument><Point name='P' x='1' y='two'/></NewDocument>",
                       "Line 3: The command \"Point\" did nothing: its argument \"y\" must be a decimal number, not "
                       "\"two\"."},
        PassedOverCase{"<Point x='1' y='2'/>",
                       "Line 3: The command \"Point\" did nothing: it needs the argument \"name\"."},
        PassedOverCase{"<Add src1='1' src2='2' dst='x'/>",
                       "Line 3: The command \"Add\" takes no argument \"dst\"; it was passed over."},
        PassedOverCase{"<SymScalar name='a' value='1e999x'/>",
                       "Line 3: The command \"SymScalar\" did nothing: its argument \"value\" must be a decimal "
                       "number, not \"1e999x\"."},
        PassedOverCase{"<Print format='x' file='../escape.txt'/>",
                       "Line 3: The command \"Print\" wrote nothing: \"../escape.txt\" is outside the script's "
                       "folder; a script writes only plain file names inside it."},
        PassedOverCase{"<Print format='x' file='/tmp/escape.txt'/>",
                       "Line 3: The command \"Print\" wrote nothing: \"/tmp/escape.txt\" is outside the script's "
                       "folder; a script writes only plain file names inside it."}));

// A stray element does not stop the commands around it, and what a script stores is
// there for the next script of the same interpreter.
TEST(ScriptSession, NamedValuesAndEnginesCarryOverToTheNextScript) {
    CapturingParser run;
    ASSERT_TRUE(run.parser.RunScript("<s><Circle/><SymScalar name='a' value='2.5'/><Unknown><Add src1='a' "
                                     "src2='4' dest='b'/></Unknown></s>"));
    EXPECT_EQ(run.parser.Notes().size(), 2u);
    ASSERT_TRUE(run.parser.RunScript("<s><Print format='%g' arg='b' type='double'/></s>"));
    EXPECT_TRUE(run.parser.Notes().empty());
    EXPECT_EQ(run.output, "6.5\n");

    // A script that breaks off inside its engine leaves the engine current, with what
    // was built in it, for the next script.
    EXPECT_FALSE(run.parser.RunScript("<s><NewDocument><Point name='A' x='0' y='0'/><Point name='B' x='3' y='4'/>"));
    EXPECT_FALSE(run.parser.ErrorText().empty());
    ASSERT_NE(run.parser.CurrentEngine(), nullptr);
    ASSERT_TRUE(run.parser.RunScript("<s><MeasureDistance obj1='A' obj2='B' dest='d'/>"
                                     "<Print format='%g' arg='d' type='double'/></s>"));
    EXPECT_EQ(run.output, "6.5\n5\n");
    EXPECT_EQ(run.parser.PopDocument(), nullptr);
}

TEST(ScriptOutput, WritesOnlyIntoTheFolderItIsGiven) {
    const fs::path folder = FreshFolder("output");
    const fs::path outside = FreshFolder("outside");
    CapturingParser run;
    ktCommandParser& parser = run.parser;
    // Without a folder a script may write no file; the Print does nothing.
    ASSERT_TRUE(parser.RunScript("<s><Print format='x' file='log.txt'/><Print format='y'/></s>"));
    EXPECT_EQ(parser.Notes().at(0),
              "Line 1: The command \"Print\" wrote nothing: the script was given no folder to write \"log.txt\" into.");
    EXPECT_EQ(run.output, "y\n");

    parser.SetOutputFolder(folder.string());
    ASSERT_TRUE(parser.RunScript("<s><SymScalar name='a' value='2.5'/>"
                                 "<Print format='a is %s' arg='a' file='log.txt'/>"
                                 "<Print format='twice' file='log.txt'/></s>"));
    EXPECT_EQ(ReadText(folder / "log.txt"), "a is a\ntwice\n");
    // A link in the folder does not lead the script out of it: that Print does nothing.
    fs::create_symlink(outside / "target.txt", folder / "link.txt");
    EXPECT_TRUE(parser.RunScript("<s><Print format='x' file='link.txt'/><Print format='z'/></s>"));
    EXPECT_FALSE(fs::exists(outside / "target.txt"));
    EXPECT_EQ(run.output, "y\nz\n");
    fs::remove_all(folder);
    fs::remove_all(outside);
}

struct OutputNameCase {
    const char* what;
    const char* name;
    const char* note;  // the whole sentence the user reads; empty: the line is written
};

class ScriptOutputName : public testing::TestWithParam<OutputNameCase> {};

// Each name a script may give "Print file=" is written into its folder, or that Print
// writes nothing and a note says why; the rest of the script runs. A refused name changes
// no file, in the folder or out of it. The folder holds a shell start-up file and links
// to files outside, as a home folder may; the script reaches none of them.
TEST_P(ScriptOutputName, IsWrittenInTheFolderOrRefusedWithItsReason) {
    const OutputNameCase& c = GetParam();
    const fs::path folder = FreshFolder("names");
    const fs::path outside = FreshFolder("names-outside");
    std::ofstream(folder / ".bashrc") << "settings\n";
    std::ofstream(outside / "hard-target.txt") << "outside\n";
    fs::create_symlink(outside / "target.txt", folder / "link.txt");
    fs::create_hard_link(outside / "hard-target.txt", folder / "hard.txt");
    fs::create_directory(folder / "sub");

    CapturingParser run;
    run.parser.SetOutputFolder(folder.string());
    const std::string script = std::string("<s><Print format='echo probe' file='") + c.name +
                               "'/><Print format='after'/></s>";
    EXPECT_TRUE(run.parser.RunScript(wxString::FromUTF8(script))) << c.what;
    EXPECT_EQ(run.output, "after\n") << c.what;
    const std::vector<wxString>& notes = run.parser.Notes();
    if (*c.note == '\0') {
        EXPECT_TRUE(notes.empty()) << c.what;
        EXPECT_EQ(ReadText(folder / c.name), "echo probe\n") << c.what;
    } else {
        ASSERT_EQ(notes.size(), 1u) << c.what;
        EXPECT_EQ(notes[0].ToStdString(wxConvUTF8), c.note) << c.what;
    }
    EXPECT_EQ(ReadText(folder / ".bashrc"), "settings\n") << c.what;
    EXPECT_FALSE(fs::exists(outside / "target.txt")) << c.what;
    EXPECT_EQ(ReadText(outside / "hard-target.txt"), "outside\n") << c.what;
    fs::remove_all(folder);
    fs::remove_all(outside);
}

// The names the check judges are noted with their line; links and what is no plain file
// show only in the folder, when the Print runs.
INSTANTIATE_TEST_SUITE_P(
    Names, ScriptOutputName,
    testing::Values(
        OutputNameCase{"plain", "log.txt", ""},
        OutputNameCase{"plain, with an inner dot", "run.1.log", ""},
        OutputNameCase{"hidden", ".bashrc",
                       "Line 1: The command \"Print\" wrote nothing: \".bashrc\" is a hidden file; a script may "
                       "not write hidden files, which other programs read as their settings."},
        OutputNameCase{"hidden, new", ".profile",
                       "Line 1: The command \"Print\" wrote nothing: \".profile\" is a hidden file; a script may "
                       "not write hidden files, which other programs read as their settings."},
        OutputNameCase{"parent", "..",
                       "Line 1: The command \"Print\" wrote nothing: \"..\" is outside the script's folder; a "
                       "script writes only plain file names inside it."},
        OutputNameCase{"into the parent", "../.bashrc",
                       "Line 1: The command \"Print\" wrote nothing: \"../.bashrc\" is outside the script's "
                       "folder; a script writes only plain file names inside it."},
        OutputNameCase{"absolute", "/tmp/escape.txt",
                       "Line 1: The command \"Print\" wrote nothing: \"/tmp/escape.txt\" is outside the script's "
                       "folder; a script writes only plain file names inside it."},
        OutputNameCase{"link out of the folder", "link.txt",
                       "The command \"Print\" wrote nothing: \"link.txt\" is a link; a script does not write "
                       "through links, which could lead out of its folder."},
        OutputNameCase{"hard link to a file outside", "hard.txt",
                       "The command \"Print\" wrote nothing: \"hard.txt\" has other names elsewhere; a script "
                       "does not write through links, which could lead out of its folder."},
        OutputNameCase{"a folder", "sub", "The command \"Print\" wrote nothing: \"sub\" is not a plain file."}));

TEST(ScriptInput, HostileAndMissingTextsRunNothingAndSaySo) {
    CapturingParser run;
    EXPECT_FALSE(run.parser.RunScript("<!DOCTYPE s [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><s><Print "
                                      "format='ran'/>&e;</s>"));
    EXPECT_TRUE(run.parser.RefusedDocumentType());
    ASSERT_EQ(run.parser.Notes().size(), 1u);
    EXPECT_EQ(run.parser.Notes()[0],
              "The script carries a document type declaration, which scripts may not have; none of it ran.");
    EXPECT_EQ(run.output, "");
    EXPECT_FALSE(run.parser.RunScriptFile("/nonexistent/script.xml"));
    EXPECT_EQ(run.parser.ReadFailure(), "The script \"/nonexistent/script.xml\" cannot be read.");
    // A text that is not well-formed runs up to its fault.
    EXPECT_FALSE(run.parser.RunScript("<s>\n<Print format='first'/>\n<Print format='x'></s>"));
    EXPECT_TRUE(run.parser.ReadFailure().empty());
    EXPECT_NE(run.parser.ErrorText(), wxString());
    ASSERT_EQ(run.parser.Notes().size(), 1u);
    EXPECT_EQ(run.parser.Notes()[0], "Line 3: The text is not well-formed XML; the script stopped there.");
    EXPECT_EQ(run.output, "first\nx\n");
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
