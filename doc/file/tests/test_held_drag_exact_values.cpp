// A drag held by one step (the drag mode's "Drag") moves the figure with numbers only and
// builds the exact values once, when the step ends. What the drag leaves behind must be
// what a drag that built them at every move leaves: the same file text, the same measured
// results, and exact values that a fresh solve of the figure gives again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>

#include "doc/file/doc_file_io.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/file/tests/edited_document_support.h"
#include "doc/file/tests/tangent_circle_units.h"
#include "doc/items/values/distance.h"
#include "doc/model/doc.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/constraint/constraint_engine.h"

namespace qb {
namespace test_held_drag_exact_values {

// The drag benchmark's figure in four units, their measures exact and real by turns.
// (A measure across the chain is left out: the form of its exact result depends on the
// names the process gave out before, so two documents of one process need not write it
// alike.)
class HeldDragFigure {
public:
    explicit HeldDragFigure(bool deferred) {
        document.SetDocIO(std::make_shared<ktDocFileIO>());
        document.SetDragExactValuesDeferred(deferred);
        tangent_circle_units::Units units = tangent_circle_units::Build(document, 4, [](int k) { return k % 2; });
        first = units.firstCentre;
        measures = std::move(units.measures);
        first.lock()->SetSelected(true);
        document.MarkSelectionOutOfDate();
    }

    // Small circles of the pointer, held in one step as the drag mode holds them, then
    // the drag's end. Whether the engine had exact values left out after each move.
    std::vector<bool> Drag(int moves) {
        std::vector<bool> pending;
        ktDoc::CommandScope drag(&document, wxS("Drag"));
        s_point from(HBReal(0.0), HBReal(0.1));
        for (int k = 1; k <= moves; ++k) {
            const s_point to(HBReal(0.05 * std::cos(0.7 * k)), HBReal(0.1 + 0.05 * std::sin(0.7 * k)));
            document.DragSelection(from, to, s_point(HBReal(0.0), HBReal(0.0)), s_point(HBReal(1.0), HBReal(1.0)));
            pending.push_back(document.GetEngine()->ExactValuesPending());
            from = to;
        }
        document.DragSelectedItems();
        drag.SetDiscard(false);
        return pending;
    }

    std::vector<double> ExactValues() { return tangent_circle_units::ExactScalars(document); }

    std::vector<std::wstring> MeasuredResults() {
        std::vector<std::wstring> texts;
        for (const ktItemWeakRef& item : measures) {
            const auto measure = std::dynamic_pointer_cast<ktDistanceMeasure>(item.lock());
            if (!measure) {
                texts.push_back(L"(gone)");
                continue;
            }
            results_test_support::WaitForEnd(measure->GetEvaluation());
            ktResult result;
            measure->GetCurrentResult(result);
            texts.push_back(result.value ? result.value.GetExpression().ToText(15) : std::wstring(L"(none)"));
        }
        return texts;
    }

    // The file text once every evaluation of the measures has ended and been delivered:
    // otherwise a value is in the text only when its evaluation happens to be done.
    std::string Text() {
        MeasuredResults();
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        while (wxAppConsole::GetInstance() != nullptr && wxAppConsole::GetInstance()->HasPendingEvents())
            wxAppConsole::GetInstance()->ProcessPendingEvents();
        return edited_document::Comparable(document_text::SnapshotText(document));
    }

    ktDoc document;
    ktItemWeakRef first;
    std::vector<ktItemWeakRef> measures;
};

class HeldDragExactValues : public ::testing::Test {
protected:
    void SetUp() override {
        InstallDocumentFileFormat();
        ktBackgroundEvaluateCancel::Install();
    }
    void TearDown() override { DestroyDefaultDisplayProperties(); }

    results_test_support::ResultsEnvironment environment;
};

TEST_F(HeldDragExactValues, TheDragsEndLeavesWhatBuildingThemAtEveryMoveLeaves) {
    HeldDragFigure deferred(true);
    HeldDragFigure building(false);
    ASSERT_EQ(deferred.Text(), building.Text());
    // (The forms of an exact result depend on the names the process gave out before: each
    // document is compared with itself there.)
    const std::vector<std::wstring> deferredResults = deferred.MeasuredResults();
    const std::vector<std::wstring> buildingResults = building.MeasuredResults();
    const std::vector<bool> pending = deferred.Drag(8);
    const std::vector<bool> built = building.Drag(8);
    // The moves that took their plans again left the exact values out (a move round a
    // circle may have to plan afresh, which builds them); the other drag's never did.
    EXPECT_GE(std::count(pending.begin(), pending.end(), true), 3);
    EXPECT_EQ(std::count(built.begin(), built.end(), true), 0);
    EXPECT_FALSE(deferred.document.GetEngine()->ExactValuesPending());
    EXPECT_EQ(deferred.Text(), building.Text());
    EXPECT_EQ(deferred.MeasuredResults(), deferredResults);
    EXPECT_EQ(building.MeasuredResults(), buildingResults);
    // The exact values are built from the figure the last move left, as a solve of it
    // would: the same, up to the rounding of points placed again on their circles.
    const std::vector<double> ended = deferred.ExactValues();
    const std::vector<double> expected = building.ExactValues();
    ASSERT_EQ(ended.size(), expected.size());
    for (std::size_t k = 0; k < ended.size(); ++k)
        EXPECT_NEAR(ended[k], expected[k], 1e-9 * std::max(1.0, std::fabs(expected[k]))) << "exact scalar " << k;
    // The undo entry the drag left is the figure as it stands.
    EXPECT_EQ(deferred.document.GetCommandProcessor()->GetNames().back(), wxS("Drag"));
}

TEST_F(HeldDragExactValues, AfterTheDragTheExactValuesAreThoseOfAFreshSolve) {
    HeldDragFigure figure(true);
    figure.Drag(6);
    const std::vector<double> ended = figure.ExactValues();
    ASSERT_FALSE(ended.empty());
    ASSERT_EQ(figure.document.GetEngine()->ResolveConstraints(false), kGraphSolved);
    const std::vector<double> fresh = figure.ExactValues();
    ASSERT_EQ(ended.size(), fresh.size());
    for (std::size_t k = 0; k < ended.size(); ++k)
        EXPECT_NEAR(ended[k], fresh[k], 1e-9 * std::max(1.0, std::fabs(fresh[k]))) << "exact scalar " << k;
}

// A move outside any held step (a single nudge, a script) builds its exact values at once.
TEST_F(HeldDragExactValues, AMoveOfItsOwnBuildsTheExactValues) {
    HeldDragFigure figure(true);
    for (int k = 1; k <= 3; ++k) {
        figure.document.DragSelection(s_point(HBReal(0.0), HBReal(0.0)), s_point(HBReal(0.01), HBReal(0.02)),
                                      s_point(HBReal(0.0), HBReal(0.0)), s_point(HBReal(1.0), HBReal(1.0)));
        EXPECT_FALSE(figure.document.GetEngine()->ExactValuesPending()) << "move " << k;
    }
}

}  // namespace test_held_drag_exact_values
}  // namespace qb
