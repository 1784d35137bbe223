// The C++ test-program writer: test figures become the program text byte for byte as the
// golden file holds it; what a figure file gives reaches the program only in a safe form.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "scripting/tests/temporary_files_support.h"
#include "scripting/test_program_writer.h"

namespace qb {
namespace test_test_program_writer {

namespace fs = std::filesystem;

const fs::path kProgramFolder = fs::path(QB_SOURCE_DIR) / "scripting" / "tests" / "golden" / "program";

fs::path FreshFolder(const std::string& name) { return temporary_files::FreshFolder("qb-program-", name); }
using temporary_files::ReadBytes;
using temporary_files::WriteText;

wxString Wx(const fs::path& path) { return wxString(path.wstring()); }

// The program the writer makes of the figures, as the Test menu's command runs it.
std::string WriteProgram(const fs::path& output, const std::vector<fs::path>& figures, ktTestCPP& writer) {
    writer.SetApplicationName(wxS("Quillaby"));
    EXPECT_TRUE(writer.OpenOutputFile(Wx(output), false));
    writer.WriteFileHeader();
    for (const fs::path& figure : figures) writer.ProcessFile(Wx(figure));
    writer.WriteMain();
    EXPECT_TRUE(writer.CloseOutputFile());
    return ReadBytes(output);
}

// The first line's date and time as "<stamp>", after checking their form.
std::string Unstamped(const std::string& program) {
    static const std::regex stamp(R"(^// Test file generated \d{4}-\d\d-\d\d \d\d:\d\d:\d\d\r\n)");
    std::smatch match;
    EXPECT_TRUE(std::regex_search(program, match, stamp)) << program.substr(0, 60);
    return "// Test file generated <stamp>\r\n" + match.suffix().str();
}

// Two figure files, four test functions: every element the writer knows, the resolve
// statement before the first measurement, the validation sorted by variable name, and
// main calling the functions in name order. QB_UPDATE_GOLDEN=1 rewrites the file.
TEST(TestProgramWriter, WritesTheGoldenProgram) {
    const fs::path folder = FreshFolder("golden");
    ktTestCPP writer;
    const std::string program = Unstamped(WriteProgram(
        folder / "tests.cpp", {kProgramFolder / "circle.xml", kProgramFolder / "triangle.xml"}, writer));
    EXPECT_TRUE(writer.Problems().empty()) << writer.Problems().front();
    const fs::path golden = kProgramFolder / "expected.cpp";
    if (std::getenv("QB_UPDATE_GOLDEN") != nullptr) WriteText(golden, program);
    EXPECT_EQ(program, ReadBytes(golden));
    fs::remove_all(folder);
}

// Every line ends with CR LF; the two head lines and the function's closing brace carry
// a line feed of their own before it.
TEST(TestProgramWriter, LinesEndWithCarriageReturnAndLineFeed) {
    const fs::path folder = FreshFolder("ends");
    ktTestCPP writer;
    const std::string program = WriteProgram(folder / "tests.cpp", {kProgramFolder / "triangle.xml"}, writer);
    int ownLineFeeds = 0;
    for (std::size_t i = 0; i < program.size(); ++i) {
        if (program[i] == '\r') {
            EXPECT_EQ(program.substr(i, 2), "\r\n") << "at " << i;
        }
        if (program[i] != '\n' || (i > 0 && program[i - 1] == '\r')) continue;
        ++ownLineFeeds;
        EXPECT_EQ(program.substr(i + 1, 2), "\r\n") << "a line feed of its own comes before the line's end, at " << i;
    }
    EXPECT_EQ(ownLineFeeds, 3);
    EXPECT_NE(program.find("\tbool success;\n\r\n"), std::string::npos);
    EXPECT_NE(program.find("\tFunctionHeaderMessage(\"Right_triangle_2\");\n\r\n"), std::string::npos);
    EXPECT_NE(program.find("\tFunctionFooterMessage();\r\n}\n\r\n"), std::string::npos);
    EXPECT_EQ(program.find("\xEF\xBB\xBF"), std::string::npos) << "no byte-order mark";
    fs::remove_all(folder);
}

// An existing program is replaced whole, never added to.
TEST(TestProgramWriter, ReplacesAnExistingProgram) {
    const fs::path folder = FreshFolder("replace");
    WriteText(folder / "tests.cpp", "old text\r\n");
    ktTestCPP writer;
    const std::string program = WriteProgram(folder / "tests.cpp", {}, writer);
    EXPECT_EQ(program.find("old text"), std::string::npos);
    EXPECT_NE(program.find("int main(int argc, char **argv)\r\n{\r\n\treturn 0;\r\n}\r\n"), std::string::npos);
    fs::remove_all(folder);
}

struct NameCase {
    const char* documentName;
    const char* function;
};

class FunctionName : public ::testing::TestWithParam<NameCase> {};

TEST_P(FunctionName, IsAnIdentifierMadeFromTheFileName) {
    EXPECT_EQ(ktTestCPP::FunctionNameFor(GetParam().documentName), wxString(GetParam().function));
}

INSTANTIATE_TEST_SUITE_P(Names, FunctionName,
                         ::testing::Values(NameCase{"Angle test (2).xml", "Angle_test_2"},
                                           NameCase{"two.dots.qb", "two"}, NameCase{"x-y", "x_y"},
                                           NameCase{"3 lines.qb", "_3_lines"}, NameCase{"", "_"},
                                           NameCase{"a();system(\"x\")", "a_system_x_"}));

// A crafted figure cannot put program text of its own into the program: an id or a
// number that is not plain leaves its element out (named in Problems), and names and
// values are escaped inside their string literals.
TEST(TestProgramWriter, AFigureCannotInjectProgramText) {
    const fs::path folder = FreshFolder("hostile");
    WriteText(folder / "hostile.xml",
              "<kt><document name='evil'>"
              "<point id='1);system(\"rm -rf x\");//' name='A' x='0' y='0'/>"
              "<point id='2' name='B' x='1);abort();(' y='0'/>"
              "<point id='3' name='C\");abort();(\"\\' x='1' y='2'/>"
              "<circle id='4' center='3' radius='3 '/>"
              "<distance_measure id='5'><parent id='3'/><parent id='x;y'/></distance_measure>"
              "</document></kt>");
    ktTestCPP writer;
    const std::string program = WriteProgram(folder / "tests.cpp", {folder / "hostile.xml"}, writer);
    ASSERT_EQ(writer.Problems().size(), 4u);
    EXPECT_EQ(writer.Problems()[0],
              wxS("A \"point\" element of \"hostile.xml\" was left out: \"1);system(\"rm -rf x\");//\" is not a plain "
                  "id."));
    EXPECT_EQ(writer.Problems()[1],
              wxS("A \"point\" element of \"hostile.xml\" was left out: \"1);abort();(\" is not a decimal number."));
    EXPECT_EQ(writer.Problems()[2],
              wxS("A \"circle\" element of \"hostile.xml\" was left out: \"3 \" is not a plain id."));
    EXPECT_EQ(writer.Problems()[3],
              wxS("A \"distance_measure\" element of \"hostile.xml\" was left out: \"x;y\" is not a plain id."));
    EXPECT_EQ(program.find("system"), std::string::npos);
    EXPECT_EQ(program.find("abort();(\r"), std::string::npos);
    EXPECT_NE(program.find("\tobj3->name(\"C\\\");abort();(\\\"\\\\\");\r\n"), std::string::npos);
    fs::remove_all(folder);
}

// A figure that breaks off keeps what was written before the fault; the run goes on
// with the next file.
TEST(TestProgramWriter, AFigureThatBreaksOffKeepsWhatCameBefore) {
    const fs::path folder = FreshFolder("broken");
    WriteText(folder / "broken.xml", "<kt><document name='first'><point id='1' name='A' x='0' y='0'/><oops");
    ktTestCPP writer;
    const std::string program =
        WriteProgram(folder / "tests.cpp", {folder / "broken.xml", folder / "missing.xml", kProgramFolder / "triangle.xml"}, writer);
    ASSERT_EQ(writer.Problems().size(), 2u);
    EXPECT_TRUE(writer.Problems()[0].StartsWith(wxS("The test figure \"broken.xml\" was read only up to a fault")));
    EXPECT_TRUE(writer.Problems()[1].StartsWith(wxS("The test figure \"missing.xml\" was read only up to a fault")));
    EXPECT_NE(program.find("void first()"), std::string::npos);
    EXPECT_NE(program.find("HBGObject obj1=engine.AddPoint(HBReal(0), HBReal(0));"), std::string::npos);
    EXPECT_NE(program.find("\tRight_triangle_2();\r\n\tfirst();\r\n"), std::string::npos);
    fs::remove_all(folder);
}

}  // namespace test_test_program_writer
}  // namespace qb
