// Stored files keep what they hold through any number of opens and saves: the samples
// the project ships come back byte for byte, a function equation's label stays where it
// was, and the ids that tie elements together are counted, never shared. (Every file
// the other tests save is checked the same way by the test program's environment.)

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "doc/file/doc_file_io.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/file/tests/round_trip_support.h"
#include "doc/file/tests/temporary_folder_support.h"
#include "doc/items/values/equation_constraint.h"
#include "doc/items/curves/function.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/item_set.h"
#include "doc/model/results/tests/results_test_support.h"

namespace qb {
namespace test_round_trips {

namespace fs = std::filesystem;

class RoundTrips : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallDocumentFileFormat();
    }
    void TearDown() override {
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
    }
    wxString PathOf(const std::string& name) const { return folder_.PathOf(name); }

    // The graph of y = x^2 / 4 + 1 with its defining equation as a constraint: a graph whose
    // position is not the origin, from which its equation's label hangs.
    static void DrawConstrainedGraph(ktDoc& document) {
        ktDoc::FunctionDefinition definition;
        definition.variable = SymScalar(std::wstring(L"x"), HBReal(0.0));
        definition.first = definition.variable * definition.variable * SymScalar(HBReal(0.25)) + SymScalar(HBReal(1.0));
        definition.start = HBReal(-2.0);
        definition.end = HBReal(2.0);
        const ktItemWeakRef graph = document.AddFunction(definition);
        ktValuePtr equation{SymExpression(definition.first)};
        ASSERT_FALSE(document.AddFunctionEquationConstraint(graph, equation, ktFunction::kCartesianKind).expired());
    }

    static s_point EquationLabelOf(const ktDoc& document) {
        for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items()) {
            if (const auto* equation = dynamic_cast<const ktFunctionEquationConstraint*>(item.get()))
                return equation->GetAttachedPosition(true);
        }
        ADD_FAILURE() << "no function equation";
        return s_point();
    }

    temporary_folder::TemporaryFolder folder_{"qb_round_trips_", false};
    results_test_support::ResultsEnvironment environment_;
};

TEST_F(RoundTrips, EverySampleOpensAndSavesAgainToTheSameText) {
    int samples = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(QB_SOURCE_DIR) / "samples")) {
        if (entry.path().extension() != ".qb") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++samples;
        std::vector<unsigned char> text;
        wxString error;
        ASSERT_TRUE(ktDocFileIO::ReadFileText(wxString(entry.path().wstring()), true, text, error)) << error;
        EXPECT_EQ(round_trip::OpenSaveOpenSaveDifference(text, folder_), "");
    }
    EXPECT_GE(samples, 3);
}

TEST_F(RoundTrips, AFunctionEquationLabelStaysWhereItWasThroughOpensAndSaves) {
    ktDoc document;
    document.SetDocIO(std::make_shared<ktDocFileIO>());
    DrawConstrainedGraph(document);
    const s_point placed = EquationLabelOf(document);
    ASSERT_TRUE(document.OnSaveDocument(PathOf("graph.qb")));
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        ktDoc opened;
        opened.SetDocIO(std::make_shared<ktDocFileIO>());
        ASSERT_TRUE(opened.OnOpenDocument(PathOf("graph.qb")));
        const s_point label = EquationLabelOf(opened);
        EXPECT_NEAR(label.x.GetValue(), placed.x.GetValue(), 1e-9);
        EXPECT_NEAR(label.y.GetValue(), placed.y.GetValue(), 1e-9);
        ASSERT_TRUE(opened.OnSaveDocument(PathOf("graph.qb")));
    }
}

// Infinite lines away from the origin whose offset the figure leaves free, at directions
// whose rounded normals are a little longer or shorter than 1: each is made through a point
// that is then deleted, so only its direction is tied (or nothing). Their texts, opened and
// saved twice, come back the same.
TEST_F(RoundTrips, AnInfiniteLineWithAFreeOffsetKeepsItsTextThroughOpensAndSaves) {
    using Make = ktItemWeakRef (ktDoc::*)(const ktItemWeakRef&, const ktItemWeakRef&);
    struct Case {
        const char* title;
        s_point first, second, through;
        bool vector;           // a vector between the two points, else a segment
        bool keepReference;    // the vector or segment stays, so the direction stays tied
        Make make;
    };
    const auto at = [](double x, double y) { return s_point(HBReal(x), HBReal(y)); };
    const std::vector<Case> cases{
        {"parallel to a segment, left free", at(-4.1, 2.3), at(3.7, -8.6), at(-5.3, 8.9), false, false, &ktDoc::AddParallelLine},
        {"parallel, far away", at(0.3, 0.1), at(7.0, 3.0), at(-950.25, 1200.5), false, false, &ktDoc::AddParallelLine},
        {"parallel, nearly diagonal", at(1.0, 1.0), at(2.0, 2.001), at(40.0, -3.0), false, false, &ktDoc::AddParallelLine},
        {"perpendicular to a vector that stays", at(-2.2, 5.4), at(4.925, 10.625), at(-1.3, -4.7), true, true,
         &ktDoc::AddPerpendicularLine},
        {"parallel to a segment that stays", at(0.3, 0.1), at(7.0, 3.0), at(-95.25, 120.5), false, true, &ktDoc::AddParallelLine},
    };
    for (const Case& figure : cases) {
        SCOPED_TRACE(figure.title);
        ktDoc document;
        document.SetDocIO(std::make_shared<ktDocFileIO>());
        const ktItemWeakRef first = document.AddPoint(figure.first, HBReal(0.0));
        const ktItemWeakRef second = document.AddPoint(figure.second, HBReal(0.0));
        const ktItemWeakRef reference =
            figure.vector ? document.AddVector(first, second) : document.AddLineSegment(first, second);
        const ktItemWeakRef through = document.AddPoint(figure.through, HBReal(0.0));
        ASSERT_FALSE((document.*figure.make)(reference, through).expired());
        document.SelectItems(figure.keepReference ? ktItemWeakList{through} : ktItemWeakList{first, second, through},
                             true, true);
        document.DeleteSelectedItems();
        std::vector<unsigned char> text;
        ASSERT_TRUE(ktDocFileIO::WriteFileText(document, text));
        ASSERT_NE(document_text::Narrow(text).find("<line_infinite"), std::string::npos);
        EXPECT_EQ(round_trip::OpenSaveOpenSaveDifference(text, folder_), "");
    }
}

TEST_F(RoundTrips, ItemIdsAreCountedFromOneInTheOrderTheTextNamesThem) {
    ktDoc document;
    document.SetDocIO(std::make_shared<ktDocFileIO>());
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {4, 0}, {0, 3}})
        document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0));
    DrawConstrainedGraph(document);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(ktDocFileIO::WriteFileText(document, bytes));
    const std::string text = document_text::Narrow(bytes);
    // Each element's own id: the first is 1 and each next one is one more, whatever the
    // items' addresses, so two items never share an id.
    static const std::regex own(R"re(<(?:point|function|function_equation_constraint) [^>]*?\bid="(\d+)")re");
    std::vector<unsigned long> ids;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), own); it != std::sregex_iterator(); ++it)
        ids.push_back(std::stoul((*it)[1].str()));
    ASSERT_EQ(ids.size(), 5U) << text;
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], i + 1) << text;
    // The same document writes the same text again.
    std::vector<unsigned char> again;
    ASSERT_TRUE(ktDocFileIO::WriteFileText(document, again));
    EXPECT_EQ(again, bytes);
}

}  // namespace test_round_trips
}  // namespace qb
