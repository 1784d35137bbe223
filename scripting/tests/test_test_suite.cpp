// The test-suite runner on real documents: figures saved with their results are opened,
// recomputed and compared, and the differences logged line by line.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "doc/items/boxes/expression.h"
#include "doc/items/symbolic_result.h"
#include "doc/items/values/angle_quadrant.h"
#include "doc/items/values/equation.h"
#include "doc/file/doc_file_io.h"
#include "doc/model/doc.h"
#include "doc/model/results/geometry_helpers.h"
#include "engine/notation/layout/mui_object.h"
#include "engine/expr/sym_expression.h"
#include "scripting/tests/measured_figure_support.h"
#include "scripting/tests/temporary_files_support.h"
#include "scripting/test_suite.h"

namespace qb {
namespace test_test_suite {

namespace fs = std::filesystem;
using measured_figure::SaveMeasuredFigure;

const fs::path kGoldenFolder = fs::path(QB_SOURCE_DIR) / "scripting" / "tests" / "golden";

fs::path FreshFolder(const std::string& name) { return temporary_files::FreshFolder("qb-suite-", name); }
using temporary_files::ReadBytes;
using temporary_files::WriteText;

wxString Wx(const fs::path& path) { return wxString(path.wstring()); }

// The log with each line's date and time stamp replaced by "<stamp>", after checking
// that every line has one and ends with CR LF.
std::string Unstamped(const std::string& log) {
    static const std::regex line(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d ([^\r\n]*)\r\n)");
    std::string out;
    std::size_t consumed = 0;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
        EXPECT_EQ(static_cast<std::size_t>(it->position(0)), consumed) << "a line without its stamp or CR LF";
        out += "<stamp> " + (*it)[1].str() + "\n";
        consumed = static_cast<std::size_t>(it->position(0) + it->length(0));
    }
    EXPECT_EQ(consumed, log.size()) << "the log ends with a whole line";
    return out;
}

// A runner whose wait steps are short, so that a test waits only as long as the
// evaluations run.
struct QuickSuite {
    QuickSuite() {
        suite.SetWaitStep([this] {
            ++steps;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        });
    }
    ktTestSuite suite;
    int steps = 0;
};

class TestSuiteRun : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_ / "figures");
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path WriteSuite(const std::string& body) {
        const fs::path path = folder_ / "suite.xml";
        WriteText(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body);
        return path;
    }

    fs::path folder_;
};

// The seeded figure's wrong stored value is reported with both values; the right one
// is not. The log's form is the golden file's (stamps aside).
TEST_F(TestSuiteRun, AStoredResultThatIsWrongIsLoggedWithBothValues) {
    SaveMeasuredFigure(folder_ / "figures" / "right.qb");
    SaveMeasuredFigure(folder_ / "figures" / "seeded.qb", L"d[1]+1");
    const fs::path suitePath = WriteSuite(
        "<test_suite name=\"triangles\" logfile=\"results.log\" mode=\"w\">\n"
        "  <test name=\"right\" file=\"figures/right.qb\" timeout=\"200\"/>\n"
        "  <test name=\"seeded\" file=\"figures\\seeded.qb\" timeout=\"200\"/>\n"
        "</test_suite>\n");
    WriteText(folder_ / "results.log", "an old log that mode w replaces\r\n");
    QuickSuite run;
    ASSERT_TRUE(run.suite.Run(Wx(suitePath)));
    EXPECT_TRUE(run.suite.Problems().empty()) << run.suite.Problems().front();
    EXPECT_EQ(run.suite.TestsCompared(), 2);
    EXPECT_EQ(run.suite.MismatchCount(), 1);

    const std::string log = Unstamped(ReadBytes(folder_ / "results.log"));
    const fs::path golden = kGoldenFolder / "seeded_suite.log";
    // QB_UPDATE_GOLDEN=1 rewrites the file instead (then read the difference).
    if (std::getenv("QB_UPDATE_GOLDEN") != nullptr) WriteText(golden, log);
    EXPECT_EQ(log, ReadBytes(golden));
}

// Recomputed documents go into the output folder beside the suite, under their own
// names; a second suite on the same log without a mode adds its lines to it.
TEST_F(TestSuiteRun, SavesIntoTheOutputFolderAndAppendsToTheLog) {
    SaveMeasuredFigure(folder_ / "figures" / "right.qb");
    const fs::path suitePath = WriteSuite(
        "<test_suite name=\"s\" logfile=\"results.log\" outdir=\"out\">"
        "<test name=\"right\" file=\"figures/right.qb\"/></test_suite>");
    for (int round = 0; round < 2; ++round) {
        QuickSuite run;
        ASSERT_TRUE(run.suite.Run(Wx(suitePath)));
        EXPECT_TRUE(run.suite.Problems().empty());
    }
    EXPECT_TRUE(fs::is_regular_file(folder_ / "out" / "right.qb"));
    ktDoc reopened;
    EXPECT_TRUE(reopened.OnOpenDocument(Wx(folder_ / "out" / "right.qb"))) << "the saved figure opens again";
    EXPECT_EQ(Unstamped(ReadBytes(folder_ / "results.log")),
              "<stamp> Test suite \"s\" started\n<stamp> \tTest \"right\" (figures/right.qb)\n"
              "<stamp> Test suite ended\n"
              "<stamp> Test suite \"s\" started\n<stamp> \tTest \"right\" (figures/right.qb)\n"
              "<stamp> Test suite ended\n");
}

// A suite cannot make the runner write outside its own folder: the log and the output
// folder that lead out are refused with a sentence each, and the tests still run.
TEST_F(TestSuiteRun, NothingIsWrittenOutsideTheSuitesFolder) {
    const fs::path inner = folder_ / "suite";
    fs::create_directories(inner / "figures");
    SaveMeasuredFigure(inner / "figures" / "right.qb");
    const fs::path suitePath = inner / "suite.xml";
    WriteText(suitePath,
              "<test_suite name=\"s\" logfile=\"../escaped.log\" outdir=\"" + (folder_ / "elsewhere").string() +
                  "\"><test name=\"right\" file=\"figures/right.qb\"/></test_suite>");
    QuickSuite run;
    ASSERT_TRUE(run.suite.Run(Wx(suitePath)));
    EXPECT_EQ(run.suite.TestsCompared(), 1);
    ASSERT_EQ(run.suite.Problems().size(), 2u);
    EXPECT_EQ(run.suite.Problems()[0],
              wxS("The log file \"../escaped.log\" lies outside the test suite's folder; the suite runs without a log."));
    EXPECT_TRUE(run.suite.Problems()[1].StartsWith(wxS("The output folder \"")));
    EXPECT_FALSE(fs::exists(folder_ / "escaped.log"));
    EXPECT_FALSE(fs::exists(folder_ / "elsewhere"));
}

// Figures that are not there or do not open leave only their test line and a sentence;
// a suite that breaks off keeps what ran before the fault.
TEST_F(TestSuiteRun, FiguresThatDoNotOpenAreNamedAndTheRestRuns) {
    WriteText(folder_ / "figures" / "garbage.qb", "this is no figure");
    const fs::path suitePath = WriteSuite(
        "<test_suite name=\"s\" logfile=\"r.log\" mode=\"write\">"
        "<test name=\"gone\" file=\"figures/gone.qb\"/><test name=\"garbage\" file=\"figures/garbage.qb\"/>"
        "</test_suite><broken");
    QuickSuite run;
    ASSERT_TRUE(run.suite.Run(Wx(suitePath)));
    EXPECT_EQ(run.suite.TestsStarted(), 2);
    EXPECT_EQ(run.suite.TestsCompared(), 0);
    EXPECT_EQ(run.steps, 0) << "no figure, no wait";
    ASSERT_EQ(run.suite.Problems().size(), 3u);
    EXPECT_TRUE(run.suite.Problems()[0].EndsWith(wxS("gone.qb\" does not exist.")));
    EXPECT_TRUE(run.suite.Problems()[1].EndsWith(wxS("garbage.qb\" could not be opened.")));
    EXPECT_TRUE(run.suite.Problems()[2].StartsWith(wxS("The test suite \"suite.xml\" stopped where it is not well-formed")));
    EXPECT_EQ(Unstamped(ReadBytes(folder_ / "r.log")),
              "<stamp> Test suite \"s\" started\n<stamp> \tTest \"gone\" (figures/gone.qb)\n"
              "<stamp> \tTest \"garbage\" (figures/garbage.qb)\n<stamp> Test suite ended\n");
}

TEST(TestSuiteFile, NoSuiteFileRunsNothing) {
    ktTestSuite suite;
    EXPECT_FALSE(suite.Run(wxS("/nonexistent/suite.xml")));
    EXPECT_FALSE(suite.Run(Wx(fs::temp_directory_path())));
    EXPECT_TRUE(suite.Problems().empty());
}

// Only "w" and "write" start a new log; "W" appends.
TEST(TestSuiteLog, OnlyLowerCaseModesStartANewLog) {
    const fs::path folder = FreshFolder("modes");
    for (const char* mode : {"W", "w", "write", ""}) {
        WriteText(folder / "old.log", "old\r\n");
        WriteText(folder / "suite.xml", std::string("<test_suite name=\"n\" logfile=\"old.log\" mode=\"") + mode +
                                            "\"></test_suite>");
        ktTestSuite suite;
        ASSERT_TRUE(suite.Run(Wx(folder / "suite.xml")));
        const bool appended = ReadBytes(folder / "old.log").rfind("old\r\n", 0) == 0;
        EXPECT_EQ(appended, std::string(mode) != "w" && std::string(mode) != "write") << "mode " << mode;
    }
    fs::remove_all(folder);
}

struct TimeoutCase {
    const char* text;
    std::uint32_t seconds;
};

class TimeoutText : public ::testing::TestWithParam<TimeoutCase> {};

TEST_P(TimeoutText, ReadsAsTheRunnerWaits) { EXPECT_EQ(ktTestSuite::ReadTimeout(GetParam().text), GetParam().seconds); }

INSTANTIATE_TEST_SUITE_P(Texts, TimeoutText,
                         ::testing::Values(TimeoutCase{"", 60}, TimeoutCase{"0", 0}, TimeoutCase{"1", 1},
                                           TimeoutCase{" 15", 15}, TimeoutCase{"+7", 7}, TimeoutCase{"12s", 60},
                                           TimeoutCase{"abc", 60}, TimeoutCase{"-1", 4294967295u},
                                           TimeoutCase{"4294967295", 4294967295u},
                                           TimeoutCase{"4294967296", 60}));

// However short the timeout, a figure is waited for one step; with no evaluation
// running, one step is all.
TEST(TestSuiteWait, ATimeoutOfZeroOrOneWaitsOneStep) {
    const fs::path folder = FreshFolder("wait");
    SaveMeasuredFigure(folder / "right.qb");
    for (const char* timeout : {"0", "1"}) {
        WriteText(folder / "suite.xml", std::string("<test_suite name=\"n\" logfile=\"l.log\"><test file=\"right.qb\" "
                                                    "timeout=\"") + timeout + "\"/></test_suite>");
        QuickSuite run;
        ASSERT_TRUE(run.suite.Run(Wx(folder / "suite.xml")));
        EXPECT_EQ(run.steps, 1) << "timeout " << timeout;
    }
    fs::remove_all(folder);
}

// A record in the state with the value of the text: a scalar, a vector for a text "x|y"
// or a point for "x;y" (each part a scalar); no value for null.
ktResult Record(int state, const wchar_t* value) {
    ktResult result(state);
    if (value == nullptr) return result;
    const std::wstring text(value);
    const std::size_t split = text.find_first_of(L"|;");
    if (split == std::wstring::npos) {
        result.value = ktValuePtr(text);
        return result;
    }
    const SymExpression x = ktValuePtr(text.substr(0, split)).GetExpression();
    const SymExpression y = ktValuePtr(text.substr(split + 1)).GetExpression();
    result.value = ktValuePtr(text[split] == L'|' ? VectorFromExpressions(x, y)
                                                  : MakePointExpression(x.AsScalar(), y.AsScalar()));
    return result;
}

struct CompareCase {
    const char* name;
    int oldState;
    const wchar_t* oldValue;
    int newState;
    const wchar_t* newValue;
    bool equal;
    const char* message;
    const char* oldText;
    const char* newText;
};

class RecordComparison : public ::testing::TestWithParam<CompareCase> {};

TEST_P(RecordComparison, GivesTheMessageAndTexts) {
    const CompareCase& c = GetParam();
    wxString message, oldText, newText;
    EXPECT_EQ(ktTestSuite::TestSuiteVisitor::CompareRecords(Record(c.newState, c.newValue),
                                                            Record(c.oldState, c.oldValue), message, oldText, newText),
              c.equal);
    EXPECT_EQ(message, wxString(c.message));
    EXPECT_EQ(oldText, wxString(c.oldText));
    EXPECT_EQ(newText, wxString(c.newText));
}

constexpr int kNone = ktResult::kStateNone;
constexpr int kPending = ktResult::kStatePending;
constexpr int kComplete = ktResult::kStateComplete;

INSTANTIATE_TEST_SUITE_P(
    Records, RecordComparison,
    ::testing::Values(
        CompareCase{"BothNone", kNone, L"1", kNone, L"2", true, "", "", ""},
        CompareCase{"StillPending", kComplete, L"5", kPending, nullptr, false, "Status mismatch", "Complete",
                    "Pending"},
        CompareCase{"SameValueOtherForm", kComplete, L"2*x+x", kComplete, L"3*x", true, "", "((2*x)+x)", "(3*x)"},
        CompareCase{"OtherNumber", kComplete, L"0.3333333", kComplete, L"0.5", false, "Scalar expression mismatch",
                    "0.333333", "0.5"},
        CompareCase{"ScalarBecameVector", kComplete, L"2", kComplete, L"1|2", false, "Expression type mismatch",
                    "2", "(1,2)"},
        CompareCase{"VectorX", kComplete, L"1|2", kComplete, L"4|2", false, "Vector expression x mismatch", "(1,2)",
                    "(4,2)"},
        CompareCase{"VectorY", kComplete, L"1|2", kComplete, L"1|3", false, "Vector expression y mismatch", "(1,2)",
                    "(1,3)"},
        CompareCase{"SameVector", kComplete, L"1|x", kComplete, L"1|x", true, "", "(1,x)", "(1,x)"}),
    [](const ::testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.name); });

// --- Every compared kind, end to end --------------------------------------------------

// The figure of the kind tests: A(0,0), B(3,4), C(0,4), the segments AB and AC, the
// circle about A through B, the vector AB and the graph of y = x^2 on [-2, 2].
struct KindFigure {
    explicit KindFigure(ktDoc& document) {
        const auto at = [](double x, double y) { return s_point(HBReal(x), HBReal(y)); };
        a = document.AddPoint(at(0, 0), HBReal(0.0));
        b = document.AddPoint(at(3, 4), HBReal(0.0));
        c = document.AddPoint(at(0, 4), HBReal(0.0));
        ab = document.AddLineSegment(a, b);
        ac = document.AddLineSegment(a, c);
        circle = document.AddCircle(a, b);
        vector = document.AddVector(c, b);  // AB is a segment already
        ktDoc::FunctionDefinition definition;
        EXPECT_TRUE(ktDoc::ParseVariableName(wxS("x"), definition.variable));
        EXPECT_TRUE(ktDoc::ParseExpression(wxS("x^2"), definition.first, 0));
        definition.start = HBReal(-2.0);
        definition.end = HBReal(2.0);
        graph = document.AddFunction(definition);
    }
    ktItemWeakRef a, b, c, ab, ac, circle, vector, graph;
};

// Adds the one measure of a kind to the figure, with the stored value (null: none).
using AddMeasure = ktItemWeakRef (*)(ktDoc&, const KindFigure&, const ktValuePtr*);

struct KindCase {
    const char* name;
    AddMeasure add;
    // The wrong value stored with the measure ("x|y" a vector, "x;y" a point); null for
    // a kind that works its value out again when it is added: its saved text is changed
    // instead, from storedFrom to storedTo.
    const wchar_t* seeded;
    const char16_t* storedFrom;
    const char16_t* storedTo;
    const char* errorLines;  // the seeded figure's ERROR lines, stamps removed
    int mismatches;
};

constexpr int kSymbolic = ktItemSymbolicResult::kSymbolicMode;
// The line-equation style of the default display properties: an equation measure made
// for another style is worked out again at once.
constexpr int kSlopeIntercept = 1;

const KindCase kKindCases[] = {
    {"Angle",
     [](ktDoc& d, const KindFigure& f, const ktValuePtr* v) {
         return d.AddAngleMeasure(dvAngleQuadrant(true, true), f.ab, f.ac, kSymbolic, v, nullptr, false);
     },
     L"12345", nullptr, nullptr, "\t\tERROR: [Angle measure] Scalar expression mismatch\n", 1},
    {"Area",
     [](ktDoc& d, const KindFigure& f, const ktValuePtr* v) {
         return d.AddAreaMeasure(f.circle, kSymbolic, v, nullptr, false);
     },
     L"12345", nullptr, nullptr, "\t\tERROR: [Area measure] Scalar expression mismatch\n", 1},
    {"CircleRadius",
     [](ktDoc& d, const KindFigure& f, const ktValuePtr* v) {
         return d.AddCircleRadiusMeasure(f.circle, kSymbolic, v, nullptr, false);
     },
     L"12345", nullptr, nullptr, "\t\tERROR: [Circle radius measure] Scalar expression mismatch\n", 1},
    {"Coordinate",
     [](ktDoc& d, const KindFigure& f, const ktValuePtr* v) {
         return d.AddCoordinateMeasure(f.b, kSymbolic, v, nullptr, false);
     },
     L"12345;0", nullptr, nullptr, "\t\tERROR: [Coorindate measure] Vector expression x mismatch\n", 1},
    {"Direction",
     [](ktDoc& d, const KindFigure& f, const ktValuePtr* v) {
         return d.AddDirectionMeasure(f.ab, true, kSymbolic, v, nullptr, false);
     },
     L"12345", nullptr, nullptr, "\t\tERROR: [Direction measure] Scalar expression mismatch\n", 1},
    {"Distance",
     [](ktDoc& d, const KindFigure& f, const ktValuePtr* v) {
         return d.AddDistanceMeasure(f.a, f.c, kSymbolic, v, nullptr, false);
     },
     L"12345", nullptr, nullptr, "\t\tERROR: [Distance measure] Scalar expression mismatch\n", 1},
    {"Expression",
     [](ktDoc& d, const KindFigure&, const ktValuePtr* v) {
         return d.AddExpression(s_point(HBReal(5.0), HBReal(5.0)), MakeStringLayout(L"2+3"), 0, v, nullptr, 0);
     },
     nullptr, u"<cn type = 'integer'>5</cn>", u"<cn type = 'integer'>12345</cn>",
     "\t\tERROR: [Expression] Scalar expression mismatch\n", 1},
    {"Equation",  // a vector: its parts compared one by one, each under its own label
     [](ktDoc& d, const KindFigure& f, const ktValuePtr* v) {
         return d.AddEquationMeasure(f.ab, ktEquation::kParametricForm, kSymbolic, v, nullptr, kSlopeIntercept,
                                     false);
     },
     L"12345|0", nullptr, nullptr,
     "\t\tERROR: [Equation X measure] Scalar expression mismatch\n"
     "\t\tERROR: [Equation Y measure] Scalar expression mismatch\n",
     2},
    {"FunctionEquation",  // a scalar: compared whole, its y part empty
     [](ktDoc& d, const KindFigure& f, const ktValuePtr* v) {
         return d.AddEquationMeasure(f.graph, ktEquation::kImplicitForm, kSymbolic, v, nullptr, kSlopeIntercept,
                                     false);
     },
     L"12345", nullptr, nullptr, "\t\tERROR: [Equation X measure] Scalar expression mismatch\n", 1},
    {"Perimeter",
     [](ktDoc& d, const KindFigure& f, const ktValuePtr* v) {
         return d.AddPerimeterMeasure(f.circle, kSymbolic, v, nullptr, false);
     },
     L"12345", nullptr, nullptr, "\t\tERROR: [Perimeter measure] Scalar expression mismatch\n", 1},
    {"VectorCoefficient",
     [](ktDoc& d, const KindFigure& f, const ktValuePtr* v) {
         return d.AddCoefficientMeasure(f.vector, kSymbolic, v, nullptr, false);
     },
     L"12345|0", nullptr, nullptr, "\t\tERROR: [Vector Coefficient measure] Vector expression x mismatch\n", 1},
};

// The kind's figure, evaluated, with the seeded value stored when given.
std::unique_ptr<ktDoc> KindDocument(const KindCase& kind, const wchar_t* seeded) {
    auto document = std::make_unique<ktDoc>();
    {
        ktDoc::CommandScope step(document.get(), wxS("Draw"));
        step.SetDiscard(false);
        const KindFigure figure(*document);
        const ktValuePtr stored = Record(ktResult::kStateComplete, seeded).value;
        EXPECT_TRUE(kind.add(*document, figure, seeded == nullptr ? nullptr : &stored).lock()) << kind.name;
    }
    measured_figure::EvaluateAll(*document);
    return document;
}

// The figure as a plain file (the ".xml" name keeps it uncompressed) whose stored text
// has `from` replaced by `to`: a result stored wrong, as an old file may hold it.
void SaveChangedFigure(const fs::path& path, const ktDoc& document, const std::u16string& from,
                       const std::u16string& to) {
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(ktDocFileIO::WriteFileText(document, bytes));
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);  // UTF-16LE, as the machine's
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::u16string::npos) << "the stored value is not where the test expects it";
    text.replace(at, from.size(), to);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(text.data()),
                                                static_cast<std::streamsize>(text.size() * 2));
}

// The lines of the log that start with the text (stamps removed).
std::string LinesStartingWith(const std::string& log, const std::string& start) {
    std::string lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("<stamp> " + start, 0) == 0) lines += line.substr(8) + "\n";
    }
    return lines;
}

class EveryComparedKind : public TestSuiteRun, public ::testing::WithParamInterface<KindCase> {};

// A figure with a measure of the kind, saved as computed, runs clean; the same figure
// with a wrong value stored is logged under the kind's label, with the stored value as
// the old text and the recomputed one as the new.
TEST_P(EveryComparedKind, RunsCleanAndLogsAWrongStoredValue) {
    const KindCase& kind = GetParam();
    const std::unique_ptr<ktDoc> right = KindDocument(kind, nullptr);
    ASSERT_TRUE(right->OnSaveDocument(Wx(folder_ / "figures" / "right.qb")));
    const char* seededName = "seeded.qb";
    if (kind.seeded != nullptr) {
        ASSERT_TRUE(KindDocument(kind, kind.seeded)->OnSaveDocument(Wx(folder_ / "figures" / seededName)));
    } else {
        seededName = "seeded.xml";
        SaveChangedFigure(folder_ / "figures" / seededName, *right, kind.storedFrom, kind.storedTo);
    }
    const fs::path suitePath = WriteSuite(
        std::string("<test_suite name=\"kinds\" logfile=\"kinds.log\" mode=\"w\">"
                    "<test name=\"right\" file=\"figures/right.qb\" timeout=\"200\"/>"
                    "<test name=\"seeded\" file=\"figures/") +
        seededName + "\" timeout=\"200\"/></test_suite>");
    QuickSuite run;
    ASSERT_TRUE(run.suite.Run(Wx(suitePath)));
    EXPECT_TRUE(run.suite.Problems().empty()) << run.suite.Problems().front();
    EXPECT_EQ(run.suite.TestsCompared(), 2);
    EXPECT_EQ(run.suite.MismatchCount(), kind.mismatches);

    const std::string log = Unstamped(ReadBytes(folder_ / "kinds.log"));
    const std::size_t seededLine = log.find("\tTest \"seeded\"");
    ASSERT_NE(seededLine, std::string::npos) << log;
    EXPECT_EQ(LinesStartingWith(log.substr(0, seededLine), "\t\t"), "") << "the right figure logs nothing";
    const std::string seededLog = log.substr(seededLine);
    EXPECT_EQ(LinesStartingWith(seededLog, "\t\tERROR"), kind.errorLines) << seededLog;
    // Every mismatch has both texts, the stored wrong value among the old ones.
    const std::string oldLines = LinesStartingWith(seededLog, "\t\t\tOld: ");
    EXPECT_NE(oldLines.find("12345"), std::string::npos) << seededLog;
    EXPECT_EQ(std::count(oldLines.begin(), oldLines.end(), '\n'), kind.mismatches) << seededLog;
    const std::string newLines = LinesStartingWith(seededLog, "\t\t\tNew: ");
    EXPECT_EQ(std::count(newLines.begin(), newLines.end(), '\n'), kind.mismatches) << seededLog;
    EXPECT_EQ(newLines.find("12345"), std::string::npos) << seededLog;
    EXPECT_TRUE(log.ends_with("<stamp> Test suite ended\n")) << log;
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryComparedKind, ::testing::ValuesIn(kKindCases),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// An item the record pass never saw is reported without values.
TEST(TestSuiteVisitor, AnItemWithoutARecordIsAMissingResult) {
    ktTestSuite::TestSuiteVisitor visitor(nullptr);
    const auto item = std::shared_ptr<ktItem>();
    wxString message, oldText, newText;
    ktDoc document;
    const ktItemWeakRef point = document.AddPoint(s_point(HBReal(1.0), HBReal(1.0)), HBReal(0.0));
    visitor.SetMode(ktTestSuite::TestSuiteVisitor::kCompare);
    EXPECT_FALSE(visitor.CompareResult(point, Record(kComplete, L"1"), ktTestSuite::TestSuiteVisitor::Part::kFirst,
                                       message, oldText, newText));
    EXPECT_EQ(message, wxS("Missing result"));
    EXPECT_TRUE(oldText.empty() && newText.empty());
}

}  // namespace test_test_suite
}  // namespace qb
