// A figure just opened (or stepped back to by undo) stands as read: its solve places the
// objects with numbers only and leaves the exact values until a result or a change asks
// for them. What is built then must be what a full solve of the figure gives, the saved
// text must not change, and the measures read with the figure keep their results.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "doc/file/doc_file_io.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/file/tests/edited_document_support.h"
#include "doc/file/tests/tangent_circle_units.h"
#include "doc/items/values/distance.h"
#include "doc/model/doc.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/geometry/sym_point.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"

namespace qb {
namespace test_read_figure_exact_values {

using results_test_support::WaitForEnd;

std::vector<std::shared_ptr<ktDistanceMeasure>> MeasuresOf(const ktDoc& document) {
    std::vector<std::shared_ptr<ktDistanceMeasure>> measures;
    for (const auto& item : document.GetItemSet()->DrawOrder().Items())
        if (auto measure = std::dynamic_pointer_cast<ktDistanceMeasure>(item)) measures.push_back(measure);
    return measures;
}

std::vector<double> ExactValues(ktDoc& document) { return tangent_circle_units::ExactScalars(document); }

void ExpectSameValues(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < actual.size(); ++k)
        EXPECT_NEAR(actual[k], expected[k], 1e-9 * std::max(1.0, std::fabs(expected[k]))) << "exact scalar " << k;
}

// The text once every evaluation has ended and been delivered.
std::string SettledText(ktDoc& document) {
    for (const auto& measure : MeasuresOf(document)) WaitForEnd(measure->GetEvaluation());
    EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
    while (wxAppConsole::GetInstance() != nullptr && wxAppConsole::GetInstance()->HasPendingEvents())
        wxAppConsole::GetInstance()->ProcessPendingEvents();
    return edited_document::Comparable(document_text::SnapshotText(document));
}

// A measure whose result did not come from the file: evaluated again, or still running.
bool EvaluatedAgain(ktDistanceMeasure& measure) {
    ktResult result;
    measure.GetResult(result, 0);
    return measure.IsPending() || measure.GetEvaluation().IsInProgress() || result.index != -1 ||
           result.state != ktResult::kStateComplete;
}

class ReadFigureExactValues : public ::testing::Test {
protected:
    void SetUp() override {
        InstallDocumentFileFormat();
        ktBackgroundEvaluateCancel::Install();
        source.SetDocIO(std::make_shared<ktDocFileIO>());
        BuildFigure();
        SettledText(source);
        path = wxFileName::CreateTempFileName(wxS("qb_read_exact"));
        EXPECT_TRUE(source.OnSaveDocument(path));
    }
    void TearDown() override {
        wxRemoveFile(path);
        DestroyDefaultDisplayProperties();
    }

    // The drag benchmark's figure in three units, every measure exact.
    void BuildFigure() {
        tangent_circle_units::Build(source, 3, [](int) { return ktItemSymbolicResult::kSymbolicMode; });
    }

    // The saved figure opened as the program opens files.
    std::unique_ptr<ktDoc> Opened() {
        auto document = std::make_unique<ktDoc>();
        document->SetDocIO(std::make_shared<ktDocFileIO>());
        EXPECT_TRUE(document->OnOpenDocument(path));
        return document;
    }

    // The exact values of the figure opened and then completed at once.
    std::vector<double> CompletedValues() {
        const std::unique_ptr<ktDoc> document = Opened();
        document->CompleteExactValues();
        return ExactValues(*document);
    }

    results_test_support::ResultsEnvironment environment;
    ktDoc source;
    wxString path;
};

TEST_F(ReadFigureExactValues, AnOpenLeavesThemOutAndTheFirstReadingBuildsThoseOfAFullSolve) {
    const std::unique_ptr<ktDoc> opened = Opened();
    ASSERT_TRUE(opened->GetEngine()->ExactValuesPending());
    for (const auto& measure : MeasuresOf(*opened)) EXPECT_FALSE(EvaluatedAgain(*measure));
    const std::string asRead = SettledText(*opened);

    opened->CompleteExactValues();
    EXPECT_FALSE(opened->GetEngine()->ExactValuesPending());
    const std::vector<double> completed = ExactValues(*opened);
    ASSERT_FALSE(completed.empty());
    // Building them moves nothing: the text saved is the one read.
    EXPECT_EQ(SettledText(*opened), asRead);
    for (const auto& measure : MeasuresOf(*opened)) EXPECT_FALSE(EvaluatedAgain(*measure));

    // A solve of the figure that keeps nothing as read builds the same values.
    opened->GetEngine()->SetKeepHeldValues(false);
    ASSERT_EQ(opened->GetEngine()->ResolveConstraints(false), kGraphSolved);
    EXPECT_FALSE(opened->GetEngine()->ExactValuesPending());
    ExpectSameValues(ExactValues(*opened), completed);
}

// The segments of the engine and how many of them still wait to build their exact line.
std::pair<int, int> PendingSegments(ktDoc& document) {
    int segments = 0;
    int pending = 0;
    for (gobject* object : document.GetEngine()->Objects().live()) {
        if (object->type_code() != gtype::kSegment) continue;
        ++segments;
        if (SymBasicGeomObjOf(object)->value_pending()) ++pending;
    }
    return {segments, pending};
}

// A segment read from the file builds its exact line only when something reads it: the
// open's solve places it with numbers alone, and the exact values' build has the
// segment's own step write the line, so the one the segment was made with is never built.
TEST_F(ReadFigureExactValues, TheSegmentsReadBuildNoLineUntilTheExactValuesAreBuilt) {
    const std::unique_ptr<ktDoc> opened = Opened();
    const auto [segments, pending] = PendingSegments(*opened);
    ASSERT_GT(segments, 0);
    EXPECT_EQ(pending, segments);
    opened->CompleteExactValues();
    EXPECT_EQ(PendingSegments(*opened).second, 0);
    ExpectSameValues(ExactValues(*opened), CompletedValues());
}

// Each of these asks for exact values, or changes the figure so that the plan that left
// them out no longer fits it: they are built first, from the figure as read.
TEST_F(ReadFigureExactValues, AMeasurementOrAChangeBuildsThemFirst) {
    struct Case {
        const char* what;
        void (*act)(ktDoc& document);
    };
    const Case cases[] = {
        {"a measurement", [](ktDoc& document) {
             std::vector<HBGObject> points;
             for (gobject* object : document.GetEngine()->Objects().live())
                 if (object->type_code() == gtype::kPoint) points.emplace_back(object);
             ASSERT_GE(points.size(), 2u);
             EXPECT_FALSE(document.GetEngine()->MeasureDistance(points[0], points[1]).IsEmpty());
         }},
        {"a new object", [](ktDoc& document) {
             document.GetEngine()->AddPointAt(SymPoint(SymScalar(HBReal(7.0)), SymScalar(HBReal(7.0))), false);
         }},
        {"a removal", [](ktDoc& document) {
             for (gobject* object : document.GetEngine()->Objects().live())
                 if (object->type_code() == gtype::kSegment) {
                     document.GetEngine()->MarkForRemoval(object);
                     break;
                 }
         }},
        {"a result evaluated again", [](ktDoc& document) {
             const auto measures = MeasuresOf(document);
             ASSERT_FALSE(measures.empty());
             measures.front()->SetPending();
             document.UpdateSymbolicResult(measures.front(), false);
         }},
    };
    const std::vector<double> expected = CompletedValues();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<ktDoc> document = Opened();
        ASSERT_TRUE(document->GetEngine()->ExactValuesPending());
        c.act(*document);
        EXPECT_FALSE(document->GetEngine()->ExactValuesPending());
        // A new object enters at the front of the engine's list.
        std::vector<double> now = ExactValues(*document);
        if (now.size() > expected.size())
            now.erase(now.begin(), now.begin() + static_cast<std::ptrdiff_t>(now.size() - expected.size()));
        ExpectSameValues(now, expected);
        document->GetEngine()->ClearRemovalMarks();
        results_test_support::WaitForNoRunningEvaluations();
    }
}

// An undo reads the stored state back as an open does: the measures keep their results,
// the exact values wait, and the text stays the one stored.
TEST_F(ReadFigureExactValues, AnUndoReadsTheFigureBackTheSameWay) {
    const std::unique_ptr<ktDoc> opened = Opened();
    const std::string asRead = SettledText(*opened);
    {
        ktDoc::CommandScope step(opened.get(), wxS("Add Point"));
        opened->AddPoint(s_point(HBReal(5.0), HBReal(5.0)), HBReal(0.0));
        step.SetDiscard(false);
    }
    EXPECT_FALSE(opened->GetEngine()->ExactValuesPending());
    ASSERT_TRUE(opened->Undo());
    EXPECT_TRUE(opened->GetEngine()->ExactValuesPending());
    for (const auto& measure : MeasuresOf(*opened)) EXPECT_FALSE(EvaluatedAgain(*measure));
    EXPECT_EQ(SettledText(*opened), asRead);
    opened->CompleteExactValues();
    ExpectSameValues(ExactValues(*opened), CompletedValues());
}

}  // namespace test_read_figure_exact_values
}  // namespace qb
