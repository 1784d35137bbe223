// Faults the user's property walk found, each kept as the smallest figure that showed it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <map>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>

#include "doc/file/doc_file_io.h"
#include "doc/file/tests/edited_document_support.h"
#include "doc/file/tests/round_trip_support.h"
#include "doc/file/tests/temporary_folder_support.h"
#include "doc/items/values/angle_measure.h"
#include "doc/items/angle_mode.h"
#include "doc/items/values/area_measure.h"
#include "doc/items/circle.h"
#include "doc/items/values/perimeter_measure.h"
#include "doc/items/polygon.h"
#include "doc/items/ngon.h"
#include "doc/items/congruence.h"
#include "doc/items/values/distance.h"
#include "doc/items/values/direction.h"
#include "doc/items/line_items.h"
#include "doc/items/parallel.h"
#include "doc/items/point.h"
#include "doc/items/variables.h"
#include "doc/items/vector.h"
#include "engine/graph/measure_edges.h"

namespace qb {
namespace test_user_walk_faults {

using edited_document::AllOf;

class UserWalkFaults : public edited_document::EditedDocument {
  protected:
    ktItemWeakRef Point(double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }
    // Every point's coordinates, in document order.
    std::vector<s_point> Points() {
        std::vector<s_point> points;
        for (const auto& point : AllOf<ktPoint>(document)) points.push_back(point->GetEngineObject()->as_point());
        return points;
    }
    // The largest distance of a segment's end from the segment's engine line.
    double SegmentLinesMissTheirEnds() { return LinesMissTheirEnds(document); }
    static double LinesMissTheirEnds(ktDoc& figure) {
        double worst = 0;
        for (const auto& segment : AllOf<ktLineSegment>(figure)) {
            const s_line line = segment->GetNumericLine();
            for (const gobject* end : {segment->GetStartPointObject(), segment->GetEndPointObject()}) {
                const s_point p = end->as_point();
                const double n = std::hypot(line.n.x.GetValue(), line.n.y.GetValue());
                worst = std::max(worst, std::abs(line.n.x.GetValue() * p.x.GetValue() +
                                                 line.n.y.GetValue() * p.y.GetValue() + line.c.GetValue()) / n);
            }
        }
        return worst;
    }
    // Writes the figure to an undo snapshot and reads that into the empty document given.
    static void ReadBackThroughASnapshot(ktDoc& figure, ktDoc& reopened) {
        std::vector<unsigned char> bytes;
        ktDocFileIO io;
        ASSERT_TRUE(io.WriteSnapshot(figure, bytes));
        ASSERT_TRUE(io.LoadSnapshot(reopened, bytes.data(), bytes.size()));
    }
    // The document written to an undo snapshot and read back holds two points this far apart.
    void ExpectTwoPointsReopenAtTheirDistance(double distance) {
        ktDoc reopened;
        ASSERT_NO_FATAL_FAILURE(ReadBackThroughASnapshot(document, reopened));
        const auto points = AllOf<ktPoint>(reopened);
        ASSERT_EQ(points.size(), 2U);
        EXPECT_NEAR((points[0]->GetPositionOrOrigin() - points[1]->GetPositionOrOrigin()).Length().GetValue(),
                    distance, 1e-9);
    }
    int EngineObjects() {
        int count = 0;
        for (gobject* object : document.GetEngine()->Objects().live())
            if (object != nullptr) ++count;
        return count;
    }
    // A triangle ABC with |AB| = 3, |BC| = 4 and |CA| the value given, and a segment DC
    // hanging off it; returns the constraint on CA.
    ktItemWeakRef TriangleWithSides3And4And(const wchar_t* third) {
        const ktItemWeakRef a = Point(0, 0);
        const ktItemWeakRef b = Point(3, 0.5);
        const ktItemWeakRef c = Point(3.2, 4);
        document.AddLineSegment(a, b);
        document.AddLineSegment(b, c);
        document.AddLineSegment(c, a);
        const ktItemWeakRef d = Point(-2, 1);
        document.AddLineSegment(d, c);
        document.AddDistanceConstraint(a, b, Value(L"3"));
        document.AddDistanceConstraint(b, c, Value(L"4"));
        return document.AddDistanceConstraint(c, a, Value(third));
    }
    // Twenty-four pairs of segments along one line, each measured in all four quadrants: the
    // check is handed each measure's opening with the pair's number and quadrant.
    template <typename Check>
    void MeasureAnglesAlongOneLine(Check check) {
        for (int k = 1; k <= 24; ++k) {
            const double step = 0.1 * k;
            const ktItemWeakRef a = Point(-7.4 + 0.3 * k, -2.0 - 0.1 * k);
            const ktItemWeakRef b = Point(-7.4 + 0.3 * k + 3.7 * step, -2.0 - 0.1 * k + 1.3 * step);
            const ktItemWeakRef c = Point(-7.4 + 0.3 * k + 7.4 * step, -2.0 - 0.1 * k + 2.6 * step);
            const ktItemWeakRef ab = document.AddLineSegment(a, b);
            const ktItemWeakRef bc = document.AddLineSegment(b, c);
            for (const bool first : {false, true}) {
                for (const bool second : {false, true}) {
                    const auto angle = ktItemLock<ktAngleMeasure>(document.AddAngleMeasure(
                        dvAngleQuadrant(first, second), ab, bc, ktItemSymbolicResult::kRealMode, nullptr, nullptr,
                        false));
                    ASSERT_TRUE(angle);
                    check(angle->GetNumericValue().GetValue(), k, first, second);
                }
            }
        }
    }
};

// A congruence the figure cannot take (CA held at right angles to AD, |AD| fixed, and CA
// made as long as DC) fails to solve; the draw view relaxes it. Its tie had no value, and
// the removal passed over ties without one, so the tie and its auxiliary distances stayed
// in the engine with no item: invisible, unsaved, yet still constraining the figure.
TEST_F(UserWalkFaults, RelaxingACongruenceThatFailedToSolveTakesItsTieOutOfTheEngine) {
    const ktItemWeakRef a = Point(-6, -5.3);
    const ktItemWeakRef c = Point(-6, 0.8);
    const ktItemWeakRef d = Point(5.8, -0.1);
    const ktItemWeakRef dc = document.AddLineSegment(d, c);
    const ktItemWeakRef ca = document.AddLineSegment(c, a);
    const ktItemWeakRef ad = document.AddLineSegment(a, d);
    document.AddDistanceConstraint(d, a, Value(L"3/2"));
    document.AddPerpendicularConstraint(ca, ad);
    ASSERT_FALSE(document.TakeFailureReport());
    const int before = EngineObjects();

    const ktItemWeakRef set = document.AddCongruenceConstraint(ca, dc, true);
    std::shared_ptr<ktDoc::ConstraintReport> report = document.TakeFailureReport();
    ASSERT_TRUE(report);
    ASSERT_EQ(report->item.lock(), set.lock());
    ASSERT_GT(EngineObjects(), before);
    document.RelaxItems({report->item});
    report.reset();

    EXPECT_TRUE(AllOf<ktCongruenceConstraint>(document).empty());
    EXPECT_EQ(EngineObjects(), before);
}

// A value the figure cannot take fails to solve. The failed solve had run the steps of its
// plan that found a solution before the one that did not: points had moved while the
// segments' lines resting on them had not, and the next solve started from that half-moved
// figure, so that angle, slope and direction measures disagreed with the points.
TEST_F(UserWalkFaults, AValueThatFailsToSolveLeavesTheLastSolvedFigure) {
    const ktItemWeakRef ca = TriangleWithSides3And4And(L"5");
    ASSERT_FALSE(document.TakeFailureReport());
    ASSERT_LT(SegmentLinesMissTheirEnds(), 1e-9);
    const std::vector<s_point> solved = Points();

    document.SetItemValue(ca, Value(L"10"), true);
    const std::vector<s_point> failed = Points();
    ASSERT_EQ(failed.size(), solved.size());
    for (std::size_t i = 0; i < solved.size(); ++i) {
        EXPECT_DOUBLE_EQ(failed[i].x.GetValue(), solved[i].x.GetValue()) << "point " << i;
        EXPECT_DOUBLE_EQ(failed[i].y.GetValue(), solved[i].y.GetValue()) << "point " << i;
    }
    EXPECT_LT(SegmentLinesMissTheirEnds(), 1e-9);
}

// A value typed over a constraint that the figure cannot be solved with: the engine took
// the new distance, the solve failed, and the constraint kept the value it could not meet,
// in a step of its own, with nobody told. Every later solve failed on it. The value is
// refused: the constraint keeps its old value, every point its place, no undo step is
// stored, and the document keeps the refusal for the window. The window's value editor
// holds the document's updates for the whole edit; the refusal must not wait for the hold.
TEST_F(UserWalkFaults, AValueTheFigureCannotBeSolvedWithIsRefusedAndLeavesItAsItWas) {
    struct Case {
        const wchar_t* value;
        bool held;  // typed while the caller holds the document's updates
    };
    for (const Case& typed : {Case{L"10", false}, Case{L"1/2", false}, Case{L"10", true}}) {
        SCOPED_TRACE(testing::Message() << "|CA| = " << wxString(typed.value) << (typed.held ? ", held" : ""));
        document.Clear();
        const ktItemWeakRef ca = TriangleWithSides3And4And(L"5");
        ASSERT_FALSE(document.TakeFailureReport());
        const std::vector<s_point> solved = Points();
        const std::size_t entries = Entries();

        bool taken = true;
        {
            std::unique_ptr<ktDoc::UpdateLock> hold;
            if (typed.held) hold = std::make_unique<ktDoc::UpdateLock>(&document);
            taken = document.SetItemValue(ca, Value(typed.value), true);
        }
        EXPECT_FALSE(taken);
        EXPECT_EQ(ktItemLock<ktDistanceConstraint>(ca)->GetValueText(), L"5");
        const std::vector<s_point> refused = Points();
        ASSERT_EQ(refused.size(), solved.size());
        for (std::size_t i = 0; i < solved.size(); ++i) {
            EXPECT_DOUBLE_EQ(refused[i].x.GetValue(), solved[i].x.GetValue()) << "point " << i;
            EXPECT_DOUBLE_EQ(refused[i].y.GetValue(), solved[i].y.GetValue()) << "point " << i;
        }
        EXPECT_NEAR(DistanceOf(L"C", L"A"), 5.0, 1e-9);
        EXPECT_LT(SegmentLinesMissTheirEnds(), 1e-9);
        EXPECT_EQ(Entries(), entries) << "no undo step";
        EXPECT_FALSE(document.TakeFailureReport());
        ASSERT_TRUE(document.HasRefusedConstraintValue());
        EXPECT_EQ(document.TakeRefusedConstraintValueText(),
                  wxS("The figure cannot be drawn with this value; the old value is kept."));
        EXPECT_FALSE(document.HasRefusedConstraintValue()) << "told once";

        // A value the figure can take is taken, from the figure as it was.
        EXPECT_TRUE(document.SetItemValue(ca, Value(L"6"), true));
        EXPECT_NEAR(DistanceOf(L"C", L"A"), 6.0, 1e-9);
        EXPECT_NEAR(DistanceOf(L"A", L"B"), 3.0, 1e-9);
        EXPECT_LT(SegmentLinesMissTheirEnds(), 1e-9);
        EXPECT_EQ(Entries(), entries + 1);
        EXPECT_FALSE(document.HasRefusedConstraintValue());
    }
}

// A side held in a variable, typed over with a number the triangle cannot close with:
// the solve finds B at the new length and fails at C. The refusal took the new constraint
// out before the points went back, so the engine kept the moved points as the ones to go
// back to; the old constraint came back with its variable taking the length the moved
// points showed, the figure could not be solved with that either, and it stayed half
// moved: the segment BC's line off its ends, s no longer the length of AB.
TEST_F(UserWalkFaults, ARefusedValueOverAVariableLeavesTheFigureAndTheVariableAsTheyWere) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0.5);
    const ktItemWeakRef c = Point(3.2, 4);
    document.AddLineSegment(a, b);
    document.AddLineSegment(b, c);
    document.AddLineSegment(c, a);
    const ktItemWeakRef ab = document.AddDistanceConstraint(a, b, Value(L"s"));
    document.AddDistanceConstraint(b, c, Value(L"4"));
    document.AddDistanceConstraint(c, a, Value(L"5"));
    ASSERT_FALSE(document.TakeFailureReport());
    ASSERT_LT(SegmentLinesMissTheirEnds(), 1e-9);
    const std::vector<s_point> solved = Points();
    const double length = DistanceOf(L"A", L"B");

    EXPECT_FALSE(document.SetItemValue(ab, Value(L"10"), true));
    EXPECT_EQ(ktItemLock<ktDistanceConstraint>(ab)->GetValueText(), L"s");
    const std::vector<s_point> refused = Points();
    ASSERT_EQ(refused.size(), solved.size());
    for (std::size_t i = 0; i < solved.size(); ++i) {
        EXPECT_DOUBLE_EQ(refused[i].x.GetValue(), solved[i].x.GetValue()) << "point " << i;
        EXPECT_DOUBLE_EQ(refused[i].y.GetValue(), solved[i].y.GetValue()) << "point " << i;
    }
    EXPECT_LT(SegmentLinesMissTheirEnds(), 1e-9);
    VariableValueArray engineValues;
    document.GetEngineVariableValues(engineValues);
    ASSERT_EQ(engineValues.Count(), 1);
    EXPECT_NEAR(engineValues.variables[0].Value().GetValue(), length, 1e-9);
    EXPECT_FALSE(document.TakeFailureReport());
}

// A refused value puts the constraint back where it stood in the engine's order, not at
// the head of it with the objects it passed shifted by one: the file keeps that order and
// a figure read back is solved in it, so the refused edit changed the document's text
// and could change how it reads (seed 4 of the user's walk, at step 4322: a distance
// typed over and refused moved from 24th place to the first).
TEST_F(UserWalkFaults, ARefusedValueLeavesTheEngineOrderAndTheTextAsTheyWere) {
    TriangleWithSides3And4And(L"5");
    const auto distances = AllOf<ktDistanceConstraint>(document);
    ASSERT_EQ(distances.size(), 3U);
    std::map<const ktItem*, int> orders;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items()) orders[item.get()] = document.GetEngineOrder(*item);
    const std::string text = Text(false);
    for (const auto& side : {distances[0], distances[1]}) {  // AB and BC, older than CA
        SCOPED_TRACE(side->GetValueText());
        ASSERT_GT(document.GetEngineOrder(*side), 0) << "not the newest object";
        EXPECT_FALSE(document.SetItemValue(side, Value(L"20"), true));
        for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
            EXPECT_EQ(document.GetEngineOrder(*item), orders[item.get()]);
        EXPECT_EQ(Text(false), text);
    }
}

// The same figure with the third side a variable, changed as the slider changes it. The
// engine solved the new value, met the step that has no solution and kept the half-moved
// figure and the refused value, and nobody heard of it. Refused now: the figure and the
// variable stay as last solved, and the document keeps the refusal for the window.
TEST_F(UserWalkFaults, AVariableValueThatFailsToSolveIsRefusedAndReported) {
    TriangleWithSides3And4And(L"s");
    ASSERT_FALSE(document.TakeFailureReport());
    ktVariableContainer& variables = document.GetVariables();
    variables.Refresh();
    ASSERT_EQ(variables.FindVariable(L"s").GetName(), L"s");
    const double solvedLength = DistanceOf(L"C", L"A");
    ASSERT_NEAR(variables.FindVariable(L"s").GetValue().Value().GetValue(), solvedLength, 1e-9);
    ASSERT_LT(SegmentLinesMissTheirEnds(), 1e-9);
    const std::vector<s_point> solved = Points();

    variables.FindVariable(L"s").SetValue(SymScalar(HBReal(10.0)));
    variables.ApplyVariable(L"s");
    const std::vector<s_point> failed = Points();
    ASSERT_EQ(failed.size(), solved.size());
    for (std::size_t i = 0; i < solved.size(); ++i) {
        EXPECT_DOUBLE_EQ(failed[i].x.GetValue(), solved[i].x.GetValue()) << "point " << i;
        EXPECT_DOUBLE_EQ(failed[i].y.GetValue(), solved[i].y.GetValue()) << "point " << i;
    }
    EXPECT_LT(SegmentLinesMissTheirEnds(), 1e-9);
    EXPECT_NEAR(variables.FindVariable(L"s").GetValue().Value().GetValue(), solvedLength, 1e-9)
        << "the record shows the value the variable kept";
    VariableValueArray engineValues;
    document.GetEngineVariableValues(engineValues);
    ASSERT_EQ(engineValues.Count(), 1);
    EXPECT_NEAR(engineValues.variables[0].Value().GetValue(), solvedLength, 1e-9);
    const std::vector<ktDoc::RefusedVariableValue> refused = document.TakeRefusedVariableValues();
    ASSERT_EQ(refused.size(), 1U);
    EXPECT_EQ(refused[0].name, L"s");
    EXPECT_EQ(ktDoc::RefusedVariableValuesText(refused),
              wxS("The figure cannot be solved with s = 10, so s keeps its value ") + wxString(refused[0].kept) +
                  wxS("."));
    EXPECT_FALSE(document.HasRefusedVariableValues()) << "told once";

    // A value the figure can take is taken, from the figure as it was.
    variables.FindVariable(L"s").SetValue(SymScalar(HBReal(6.0)));
    variables.ApplyVariable(L"s");
    EXPECT_NEAR(DistanceOf(L"C", L"A"), 6.0, 1e-9);
    EXPECT_LT(SegmentLinesMissTheirEnds(), 1e-9);
    EXPECT_FALSE(document.HasRefusedVariableValues());
}

// A variable typed again as a constraint's value after a number took its place: the
// engine makes a new variable of that name holding the figure's length, and the record
// must follow it, or the file writes the old value and the reopened figure takes it.
TEST_F(UserWalkFaults, AVariableTypedAgainWritesTheValueTheFigureShows) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 1);
    HBName name;
    ASSERT_TRUE(document.GetEngine()->NextName(name, 0, true));
    const std::wstring text = name.GetText();
    const ktItemWeakRef length = document.AddDistanceConstraint(
        a, b, ktValuePtr(SymExpression(SymScalar(name, HBReal(0.0))), GetAngleMode()));
    ASSERT_FALSE(document.TakeFailureReport());
    ktVariableContainer& variables = document.GetVariables();
    variables.Refresh();
    variables.FindVariable(text).SetValue(SymScalar(HBReal(9.352)));
    variables.ApplyVariable(text);
    ASSERT_NEAR(DistanceOf(L"A", L"B"), 9.352, 1e-9);

    document.SetItemValue(length, Value(L"sqrt(2)"), true);
    document.SetItemValue(length, ktValuePtr(text), true);
    ASSERT_NEAR(DistanceOf(L"A", L"B"), std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(variables.FindVariable(text).GetValue().Value().GetValue(), std::sqrt(2.0), 1e-9);

    ExpectTwoPointsReopenAtTheirDistance(std::sqrt(2.0));
}

// Two segments along one line meet at an opening of nothing. Their rays' directions differ
// by a rounding, and one below zero came out as a whole turn: the measure showed 2 pi or 0
// by the last bit of the coordinates, and a save and reopen (solved again from the file's
// decimals) turned one into the other.
// Dragging a constraint's label alone moves nothing of the figure. The engine still opened
// its drag trial, whose pin put the constraint last in the engine's list until the next
// solve closed the trial: the step stored that order, and undo and redo gave back another
// text than the figure had.
TEST_F(UserWalkFaults, DraggingAConstraintsLabelAloneKeepsTheFigureInItsOrder) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    const ktItemWeakRef distance = document.AddDistanceConstraint(a, b, Value(L"2"));
    ASSERT_TRUE(distance.lock());
    document.AddLineSegment(Point(1, 2), a);
    const int order = document.GetEngineOrder(*distance.lock());
    document.DeselectAll();
    distance.lock()->SetSelected(true);
    document.MarkSelectionOutOfDate();
    document.DragSelection(s_point(HBReal(1.0), HBReal(0.0)), s_point(HBReal(1.5), HBReal(0.5)),
                           s_point(HBReal(0.0), HBReal(0.0)), s_point(HBReal(8.0), HBReal(-8.0)));
    EXPECT_EQ(document.GetEngineOrder(*distance.lock()), order);
    const std::string after = Text();
    ASSERT_TRUE(document.Undo());
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(Text(), after);
}

TEST_F(UserWalkFaults, AnAngleBetweenSegmentsAlongOneLineIsNeverAWholeTurn) {
    constexpr double kTwoPi = 2 * std::numbers::pi;
    int zeros = 0;
    MeasureAnglesAlongOneLine([&](double opening, int k, bool first, bool second) {
        EXPECT_GE(opening, 0.0) << k;
        EXPECT_LT(opening, kTwoPi - 1e-8) << "segments " << k << ", quadrant " << first << second;
        // Along one line an opening is nothing or half a turn.
        EXPECT_TRUE(opening < 1e-8 || std::abs(opening - std::numbers::pi) < 1e-8) << opening;
        if (opening < 1e-8) ++zeros;
    });
    EXPECT_GT(zeros, 0);
}

// A numeric angle measure takes its lines' sides at its first update, which adding it does
// not run: saved before the next solve, the file held "invalid" sides where the reopened
// measure, updated once, wrote real ones.
TEST_F(UserWalkFaults, AnAngleMeasureSavedBeforeItsFirstUpdateWritesItsLinesSides) {
    const ktItemWeakRef a = Point(-6, -5.3);
    const ktItemWeakRef b = Point(-6, 0.8);
    const ktItemWeakRef c = Point(5.8, -0.1);
    const ktItemWeakRef ab = document.AddLineSegment(a, b);
    const ktItemWeakRef bc = document.AddLineSegment(b, c);
    const auto angle = ktItemLock<ktAngleMeasure>(document.AddAngleMeasure(
        dvAngleQuadrant(true, false), ab, bc, ktItemSymbolicResult::kRealMode, nullptr, nullptr, false));
    ASSERT_TRUE(angle);

    const std::string saved = document_text::SnapshotText(document);
    EXPECT_EQ(saved.find("_side=\"invalid\""), std::string::npos);
    ktDoc reopened;
    ASSERT_NO_FATAL_FAILURE(ReadBackThroughASnapshot(document, reopened));
    EXPECT_EQ(edited_document::Comparable(saved), edited_document::Comparable(document_text::SnapshotText(reopened)));
    // The sides written are the ones the measure takes at its update.
    document.Recompute(false);
    EXPECT_EQ(edited_document::Comparable(saved), edited_document::Comparable(document_text::SnapshotText(document)));
}

// A perpendicular drawn through a segment's end: the angle's quadrant was chosen from the
// middle of the two lines' reference points, which lies on the segment's line, so by a
// rounding. The wrong quadrant asked for the drawn angle a half turn off and the solve
// turned the line round; the reopened figure, choosing again, turned it back. The line
// keeps the orientation it was drawn with, and the reopened file writes the saved text.
TEST_F(UserWalkFaults, APerpendicularThroughASegmentsEndKeepsItsLineThroughASaveAndReopen) {
    const ktItemWeakRef a = Point(-7.4, -2);
    const ktItemWeakRef b = Point(6, -6.3);
    const ktItemWeakRef ba = document.AddLineSegment(b, a);
    const s_vector along = ktItemLock<ktLine>(ba)->GetNumericLine().n.UnitNormal();
    document.AddPerpendicularLine(ba, a);
    ASSERT_FALSE(document.TakeFailureReport());
    const auto lines = AllOf<ktLineInfinite>(document);
    ASSERT_EQ(lines.size(), 1U);
    const s_vector normal = lines[0]->GetNumericLine().n;
    EXPECT_NEAR(normal.x.GetValue(), along.x.GetValue(), 1e-9);
    EXPECT_NEAR(normal.y.GetValue(), along.y.GetValue(), 1e-9);
    const temporary_folder::TemporaryFolder folder{"qb_walk_faults_"};
    const wxString path((folder / "perpendicular.qb").wstring());
    ASSERT_TRUE(document.OnSaveDocument(path));
    const std::string saved = edited_document::Comparable(document_text::SnapshotText(document));
    ktDoc reopened;
    reopened.SetDocIO(std::make_shared<ktDocFileIO>());
    const bool opened = reopened.OnOpenDocument(path);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(edited_document::SameDocumentText(
        saved, edited_document::Comparable(document_text::SnapshotText(reopened))));
}

// A figure whose points were placed by the solve (points held on a segment, a circle
// through one of them, a line through two of them that lie close together): the file keeps
// ten decimals, and solving the figure read back again moved such points in their last
// decimal and the line through them by far more. The values read meet every constraint to
// within the rounding, so the figure read back is the one written, to the letter.
class FigureReadBack : public UserWalkFaults {
  protected:
    void BuildPointsPlacedByTheSolve() {
        const ktItemWeakRef a = Point(-7.3, -2.1);
        const ktItemWeakRef b = Point(6.1, 3.7);
        const ktItemWeakRef ab = document.AddLineSegment(a, b);
        std::vector<ktItemWeakRef> held;
        for (int k = 0; k < 12; ++k) {
            held.push_back(Point(-6.0 + 1.1 * k, -1.0 + 0.37 * k));
            document.AddIncidence(held.back(), ab);
        }
        // Two held points 0.02 apart carry a line: a turn of their rounding is a hundred
        // times larger far along it.
        const ktItemWeakRef near = Point(-0.48, 0.3);
        document.AddIncidence(near, ab);
        document.AddLineSegment(held[5], near);
        document.AddCircle(held[3], held[8]);
        ASSERT_FALSE(document.TakeFailureReport());
    }
    static std::string Text(const ktDoc& figure) {
        return edited_document::Comparable(document_text::SnapshotText(figure));
    }
    // Waits for every symbolic evaluation of the figure and hands their results over.
    static void WaitForTheValues(ktDoc& figure) {
        for (const auto& measure : AllOf<ktItemSymbolicResult>(figure))
            results_test_support::WaitForEnd(measure->GetEvaluation());
        Settle();
    }
    // Saves the figure as "first.qb" in the subfolder given: the text names the file, so
    // the saves of one figure compare only under one file name.
    void Save(ktDoc& figure, const std::filesystem::path& subfolder) {
        std::filesystem::create_directories(folder_.Path() / subfolder);
        ASSERT_TRUE(figure.OnSaveDocument(wxString((folder_.Path() / subfolder / "first.qb").wstring())));
    }
    static void Open(ktDoc& figure, const std::filesystem::path& file) {
        figure.SetDocIO(std::make_shared<ktDocFileIO>());
        ASSERT_TRUE(figure.OnOpenDocument(wxString(file.wstring())));
    }
    std::filesystem::path SavedIn(const std::filesystem::path& subfolder) const {
        return folder_.Path() / subfolder / "first.qb";
    }
    // Saves the figure, opens it, saves that in a second folder and opens it again. Each
    // opened figure must write the text the first save had; the second opening is handed
    // back for more checks.
    void ExpectTwoReopeningsWriteTheSavedText(ktDoc& again) {
        // The first save must hold every symbolic value: one still being evaluated, or one
        // never started, is missing from it and present in the saves after it (opening a
        // file evaluates what it lacks). The window's measure tools start the evaluation of
        // what they add; the document's add actions leave that to them.
        WaitForTheValues(document);
        for (const auto& measure : AllOf<ktItemSymbolicResult>(document)) {
            ktResult result;
            measure->GetCurrentResult(result);
            ASSERT_EQ(result.state, ktResult::kStateComplete) << "a symbolic value of the figure was never evaluated";
        }
        ASSERT_NO_FATAL_FAILURE(Save(document, "one"));
        const std::string saved = Text(document);
        ktDoc reopened;
        ASSERT_NO_FATAL_FAILURE(Open(reopened, SavedIn("one")));
        WaitForTheValues(reopened);
        EXPECT_EQ(Text(reopened), saved);
        ASSERT_NO_FATAL_FAILURE(Save(reopened, "two"));
        ASSERT_NO_FATAL_FAILURE(Open(again, SavedIn("two")));
        EXPECT_EQ(Text(again), saved);
    }

private:
    temporary_folder::TemporaryFolder folder_{"qb_read_back_"};
};

TEST_F(FigureReadBack, AnOpenedFileWritesTheTextItWasSavedWith) {
    ASSERT_NO_FATAL_FAILURE(BuildPointsPlacedByTheSolve());
    ktDoc again;
    ExpectTwoReopeningsWriteTheSavedText(again);
}

TEST_F(FigureReadBack, AnUndoneStepGivesBackTheTextBeforeIt) {
    ASSERT_NO_FATAL_FAILURE(BuildPointsPlacedByTheSolve());
    const std::string before = Text(document);
    Point(2.5, -4.5);
    ASSERT_NE(Text(document), before);
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Text(document), before);
    ASSERT_TRUE(document.Redo());
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Text(document), before);
}

// The solve that ends a read keeps the values read; a later one (a redraw, a step that
// changes nothing) placed the figure again from the rounded numbers, so that the figure
// shown drifted from the stored step, and undo and redo gave back another figure than the
// one kept. The figure read stands as read until a new step stores the figure.
TEST_F(FigureReadBack, AFigureReadBackStandsAsReadThroughLaterSolvesUntilTheNextStep) {
    ASSERT_NO_FATAL_FAILURE(BuildPointsPlacedByTheSolve());
    const std::string before = Text(document);
    Point(2.5, -4.5);
    const std::string after = Text(document);
    ASSERT_TRUE(document.Undo());
    for (int solve = 0; solve < 2; ++solve) {
        document.Recompute(false);
        EXPECT_EQ(Text(document), before) << "solve " << solve << " after the undo";
    }
    ASSERT_TRUE(document.Redo());
    document.Recompute(false);
    EXPECT_EQ(Text(document), after);
}

// A step that ends storing nothing (typing a constraint's value again, an action on an
// empty selection) leaves the figure it found, which is still the stored step: it stands
// as read through the solves after it too, as it did before the step.
TEST_F(FigureReadBack, AStepThatStoresNothingLeavesAFigureReadBackStandingAsRead) {
    ASSERT_NO_FATAL_FAILURE(BuildPointsPlacedByTheSolve());
    const std::string before = Text(document);
    Point(2.5, -4.5);
    ASSERT_TRUE(document.Undo());
    const std::size_t entries = document.GetCommandProcessor()->GetCount();
    { ktDoc::CommandScope nothing(&document, wxS("Nothing")); }
    ASSERT_EQ(document.GetCommandProcessor()->GetCount(), entries);
    for (int solve = 0; solve < 2; ++solve) {
        document.Recompute(false);
        EXPECT_EQ(Text(document), before) << "solve " << solve << " after the step";
    }
}

// A variable with more digits than the file's ten decimals is written by the variables
// section and by the constraint naming it: both must read back as one number, or the
// reopened figure writes the constraint's digits anew.
TEST_F(FigureReadBack, AVariableReadsBackAsTheSameNumberFromEveryPlaceItIsWritten) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 1);
    HBName name;
    ASSERT_TRUE(document.GetEngine()->NextName(name, 0, true));
    document.AddDistanceConstraint(a, b, ktValuePtr(SymExpression(SymScalar(name, HBReal(0.0))), GetAngleMode()));
    ASSERT_FALSE(document.TakeFailureReport());
    ktVariableContainer& variables = document.GetVariables();
    variables.Refresh();
    variables.FindVariable(name.GetText()).SetValue(SymScalar(HBReal(std::numbers::pi)));
    variables.ApplyVariable(name.GetText());
    ASSERT_NEAR(DistanceOf(L"A", L"B"), std::numbers::pi, 1e-9);
    ktDoc again;
    ASSERT_NO_FATAL_FAILURE(ExpectTwoReopeningsWriteTheSavedText(again));
    EXPECT_EQ(again.GetVariables().FindVariable(name.GetText()).GetValue().Value().GetValue(), std::numbers::pi);
}

// A slope held at the variable a, which the figure misses in its tenth decimal (a file
// keeps ten for the points): within the variable engine's tolerance, so a keeps its value.
// The constraint's engine value wrote the slope it measured into a's node, which every value
// naming a shares, while the variable engine kept its own number: the constraint wrote one
// number for a and the variables section another, and the figure read back wrote the
// second in both. A step that enters the values into the engine anew (a value typed
// elsewhere) then made a from the number the constraint's value had kept.
TEST_F(FigureReadBack, AVariableTheFigureMissesInItsLastDecimalsWritesOneNumberEverywhere) {
    const std::string figure = R"xml(<?xml version="1.0"?>
<kt app="Quillaby" version="2.0.8">
    <document name="slope.qb">
        <point name="C" id="6" index="20" x="-3.6567494753" y="6.5053557998" draw_index="1"/>
        <point name="F" id="7" index="15" x="-3.6434547403" y="6.5012877277" draw_index="2"/>
        <line_segment id="13" index="13" pt1="6" pt2="7" draw_index="0"><misc_properties permanent="1"/></line_segment>
        <direction_constraint id="18" index="3" attach_mode="constant_clearance" x="-3.6500021083" y="6.5033217638" draw_index="3" angle_slide="0.0000000000" direction_type="slope"><parent id="13"/><symscalar name="value" evaluate="1">
            <![CDATA[<math><semantics><mrow><mi>a</mi></mrow><annotation-xml encoding='MathML-Content'><ci variable-value = "-0.305991214467592">a</ci></annotation-xml></semantics></math>]]>
        </symscalar></direction_constraint>
    </document>
</kt>)xml";
    const temporary_folder::TemporaryFolder folder{"qb_walk_faults_slope_"};
    document_text::WriteBytes(folder / "slope.xml", figure);
    ASSERT_NO_FATAL_FAILURE(Open(document, folder / "slope.xml"));
    // The number the constraint writes for a, and the one the variables section does.
    const auto expectOneNumberForA = [&](const char* when) {
        static const std::regex inValue(R"re(variable-value = "([^"]+)">a</ci>)re");
        static const std::regex inVariables(R"re(<variable name="a" value="([^"]+)")re");
        const std::string text = document_text::SnapshotText(document);
        std::smatch value;
        std::smatch variable;
        ASSERT_TRUE(std::regex_search(text, value, inValue)) << when;
        ASSERT_TRUE(std::regex_search(text, variable, inVariables)) << when;
        const double own = std::stod(variable[1].str());
        EXPECT_NEAR(std::stod(value[1].str()), own, 1e-15 * std::abs(own)) << when;
        EXPECT_NEAR(own, -0.305991214467592, 1e-15) << when << ": a keeps the value it was read with";
    };
    expectOneNumberForA("read");
    const ktItemWeakRef length = document.AddDistanceConstraint(Point(1, 1), Point(2, 1), Value(L"2"));
    ASSERT_FALSE(document.TakeFailureReport());
    document.SetItemValue(length, Value(L"3"), true);
    ASSERT_FALSE(document.TakeFailureReport());
    expectOneNumberForA("a value typed elsewhere");
    ktDoc again;
    ASSERT_NO_FATAL_FAILURE(ExpectTwoReopeningsWriteTheSavedText(again));
}

// A segment CM copies the length of CH, whose end C is where two nearly parallel sides
// cross. Read back, C keeps its numbers (they meet both incidences), while its exact value
// is derived anew from the sides' rounded ends and lies along them by far more than the
// rounding. The copied length and its centre were taken from the exact values: M, which
// the file had correctly at |CH| from C, no longer met them and was solved again, so the
// next save wrote M and everything measured on it with other last digits.
TEST_F(FigureReadBack, AnEndpointACongruencePlacesStandsAsReadWhereItsCentreIsIllConditioned) {
    const double cx = 0.2 + 1.0 / 7.0;
    const double cy = 0.35 + 1.0 / 9.0;
    const double rise1 = 1.234e-4 + 1.0 / 7.0e6;
    const double rise2 = -0.987e-4 + 1.0 / 9.0e6;
    const ktItemWeakRef p1 = Point(cx - 7.9 - 1.0 / 11.0, cy - (7.9 + 1.0 / 11.0) * rise1);
    const ktItemWeakRef p2 = Point(cx + 8.3 + 1.0 / 13.0, cy + (8.3 + 1.0 / 13.0) * rise1);
    const ktItemWeakRef p3 = Point(cx - 8.1 - 1.0 / 17.0, cy - (8.1 + 1.0 / 17.0) * rise2);
    const ktItemWeakRef p4 = Point(cx + 7.7 + 1.0 / 19.0, cy + (7.7 + 1.0 / 19.0) * rise2);
    const ktItemWeakRef first = document.AddLineSegment(p1, p2);
    const ktItemWeakRef second = document.AddLineSegment(p3, p4);
    const ktItemWeakRef c = Point(cx + 0.01, cy + 0.02);
    document.AddIncidence(c, first);
    document.AddIncidence(c, second);
    // H along the sides, M across them on a segment of its own.
    const ktItemWeakRef h = Point(cx + 4.123 + 1.0 / 23.0, cy + 0.0004567);
    const ktItemWeakRef m = Point(cx + 0.01, cy + 4.1);
    const ktItemWeakRef ch = document.AddLineSegment(c, h);
    const ktItemWeakRef cm = document.AddLineSegment(c, m);
    const ktItemWeakRef track = document.AddLineSegment(Point(cx - 3.3, cy + 4.5 + 1.0 / 29.0),
                                                        Point(cx + 3.7, cy + 4.4 + 1.0 / 31.0));
    document.AddIncidence(m, track);
    document.AddCongruenceConstraint(cm, ch, true);
    ASSERT_FALSE(document.TakeFailureReport());
    ASSERT_NEAR(DistanceOf(L"E", L"G"), DistanceOf(L"E", L"F"), 1e-9);
    ktDoc again;
    ASSERT_NO_FATAL_FAILURE(ExpectTwoReopeningsWriteTheSavedText(again));
}

// A regular pentagon turned by its vertex 1, held on a segment: the polygon's step places
// vertex 0 itself, and every vertex followed from it. Read back, the step wrote vertex 0
// anew over the number read, and the vertices were solved again without being asked
// whether they stood (the engine did not measure a vertex against its polygon): the
// figure reopened a little turned, its measures with other last digits, and each open and
// save turned it again.
TEST_F(FigureReadBack, ARegularPolygonPlacedByAVertexOnASegmentStandsAsRead) {
    const double ox = 0.3 + 1.0 / 7.0;
    const double oy = -0.2 + 1.0 / 9.0;
    const ktItemWeakRef centre = Point(ox, oy);
    const ktItemWeakRef first = Point(ox + 3.1 + 1.0 / 11.0, oy + 0.7 + 1.0 / 13.0);
    ASSERT_TRUE(document.AddNGon(centre, first, SymScalar(5), {}).lock());
    // Vertex 1 is vertex 0 turned by a fifth of a turn clockwise about the centre.
    const double turn = -2.0 * std::numbers::pi / 5.0;
    const double dx = 3.1 + 1.0 / 11.0;
    const double dy = 0.7 + 1.0 / 13.0;
    const double vx = ox + dx * std::cos(turn) - dy * std::sin(turn);
    const double vy = oy + dx * std::sin(turn) + dy * std::cos(turn);
    ktItemWeakRef second;
    for (const auto& point : AllOf<ktPoint>(document)) {
        const s_point at = point->GetEngineObject()->as_point();
        if (std::hypot(at.x.GetValue() - vx, at.y.GetValue() - vy) < 1e-9) second = point;
    }
    ASSERT_TRUE(second.lock());
    const ktItemWeakRef q1 = Point(vx - 2.3, vy - 2.3 * 0.37 + 1e-3);
    const ktItemWeakRef q2 = Point(vx + 2.9 + 1.0 / 17.0, vy + (2.9 + 1.0 / 17.0) * 0.37);
    document.AddIncidence(second, document.AddLineSegment(q1, q2));
    // Measured symbolically, its evaluation started as the window's distance tool starts it.
    const ktItemWeakRef distance =
        document.AddDistanceMeasure(first, q1, ktItemSymbolicResult::kSymbolicMode, nullptr, nullptr, false);
    ASSERT_TRUE(distance.lock());
    document.UpdateSymbolicResult(distance, false);
    ASSERT_FALSE(document.TakeFailureReport());
    ktDoc again;
    ASSERT_NO_FATAL_FAILURE(ExpectTwoReopeningsWriteTheSavedText(again));
}

// A circle through a point C of another circle, centred on a segment from the other
// circle's centre B, made to touch that circle. Centred on BC, it touches at C wherever its
// centre lies: in centre-radius space the line its conditions leave lies on the cone of the
// contact. Centred on a segment BE in another direction, it touches only as the other
// circle itself: a double root. The numeric step finds one circle either way (the double
// root, or the representative circle of the line, nearest the origin of that space, so the
// centre may move along BC), but the exact step solved the quadratic from a discriminant
// or coefficients that were nothing but rounding noise: imaginary roots, or a circle far
// from the drawn one. The tangency was refused, or a figure read back with it (its numbers
// the saved ones rounded) failed to solve and stood as read, its other lines no longer
// meeting their constraints. The exact step now takes the circle the numeric one takes.
// (B, C and E are held, so that the centre is what moves.)
struct TouchingCircles {
    const char* name;
    double bx, by;  // the other circle's centre
    double cx, cy;  // the point both circles pass through
    double ex, ey;  // the end of the centre's segment from B (C itself when the same)
    double along;   // where the centre starts along B -> E
};

void PrintTo(const TouchingCircles& figure, std::ostream* out) { *out << figure.name; }

class CirclesMadeToTouchAtAPointOfOne : public FigureReadBack,
                                        public ::testing::WithParamInterface<TouchingCircles> {};

TEST_P(CirclesMadeToTouchAtAPointOfOne, TakeTheTangencyAndReadBackSolved) {
    const TouchingCircles& figure = GetParam();
    const bool alongBC = figure.ex == figure.cx && figure.ey == figure.cy;
    const ktItemWeakRef b = Point(figure.bx, figure.by);
    const ktItemWeakRef c = Point(figure.cx, figure.cy);
    const ktItemWeakRef e = alongBC ? c : Point(figure.ex, figure.ey);
    // B, C and E held where they are: only the centre may move.
    std::vector<std::tuple<ktItemWeakRef, double, double>> held = {{b, figure.bx, figure.by},
                                                                   {c, figure.cx, figure.cy}};
    if (!alongBC) held.emplace_back(e, figure.ex, figure.ey);
    for (const auto& [point, x, y] : held) {
        std::wostringstream at;
        at << std::setprecision(12) << L"(" << x << L", " << y << L")";
        ASSERT_TRUE(document.AddCoordinateConstraint(point, Value(at.str().c_str())).lock());
    }
    const ktItemWeakRef be = document.AddLineSegment(b, e);
    const ktItemWeakRef d = Point(figure.bx + figure.along * (figure.ex - figure.bx),
                                  figure.by + figure.along * (figure.ey - figure.by));
    ASSERT_TRUE(document.AddIncidence(d, be).lock());
    const ktItemWeakRef outer = document.AddCircle(b, c);
    const ktItemWeakRef inner = document.AddCircle(d, c);
    ASSERT_TRUE(document.AddTangency(outer, inner, ktItemWeakRef()).lock());
    EXPECT_FALSE(document.TakeFailureReport());
    // The centre stands on B's line through C, and the circle through C touches the other
    // one at C from inside (off BC, only as the other circle itself).
    const s_point centre = ktItemLock<ktPoint>(d)->GetPositionOrOrigin();
    const s_point at(HBReal(figure.cx), HBReal(figure.cy));
    const s_point other(HBReal(figure.bx), HBReal(figure.by));
    EXPECT_NEAR(Cross(centre - other, at - other).GetValue(), 0.0, 1e-9);
    EXPECT_NEAR((centre - other).Length().GetValue() + (at - centre).Length().GetValue(),
                (at - other).Length().GetValue(), 1e-9);
    if (!alongBC) {
        EXPECT_LT((centre - other).Length().GetValue(), 1e-9);
    }

    ktDoc again;
    ASSERT_NO_FATAL_FAILURE(ExpectTwoReopeningsWriteTheSavedText(again));
    again.Recompute(false);
    EXPECT_FALSE(again.GetEngine()->PlanHasFailedStep());
    again.StopAllEvaluations();
}

INSTANTIATE_TEST_SUITE_P(
    CentreLines, CirclesMadeToTouchAtAPointOfOne,
    ::testing::Values(TouchingCircles{"AlongBCNearC", 0.0, 0.0, 3.0, 1.0, 3.0, 1.0, 0.8},
                      TouchingCircles{"AlongBCNearB", 1.25, -0.5, -2.0, 2.75, -2.0, 2.75, 0.15},
                      TouchingCircles{"OffBC", 0.0, 0.0, 3.0, 1.0, 1.0, -2.0, 0.5}),
    [](const ::testing::TestParamInfo<TouchingCircles>& info) { return std::string(info.param.name); });

// A symbolic measure waits for its first evaluation after the document's add action (the
// window's measure tools start it at once). Saved before that, the file holds no value
// for it and says so; opening the file evaluates it; from the next save on, the value
// travels with the text, and opening that evaluates nothing and writes the same text. So
// the first save is the one text that differs, and a figure checked for writing its text
// again must have every value evaluated before that save.
enum class MeasuredKind { kDistance, kRadius, kCoordinates };

class ASymbolicValueSavedBeforeItsEvaluation : public FigureReadBack, public ::testing::WithParamInterface<MeasuredKind> {
  protected:
    ktItemWeakRef AddMeasure(MeasuredKind what) {
        const ktItemWeakRef a = Point(1, 2);
        const ktItemWeakRef b = Point(4, 6);
        const int symbolic = ktItemSymbolicResult::kSymbolicMode;
        switch (what) {
            case MeasuredKind::kDistance: return document.AddDistanceMeasure(a, b, symbolic, nullptr, nullptr, false);
            case MeasuredKind::kRadius:
                return document.AddCircleRadiusMeasure(document.AddCircle(a, b), symbolic, nullptr, nullptr, false);
            case MeasuredKind::kCoordinates: return document.AddCoordinateMeasure(b, symbolic, nullptr, nullptr, false);
        }
        return {};
    }
    // The figure's one measure and its present result.
    static ktResult ResultOfTheMeasure(ktDoc& figure) {
        const auto measures = AllOf<ktItemSymbolicResult>(figure);
        ktResult result;
        EXPECT_EQ(measures.size(), 1U);
        if (!measures.empty()) measures.front()->GetCurrentResult(result);
        return result;
    }
};

TEST_P(ASymbolicValueSavedBeforeItsEvaluation, IsEvaluatedOnOpeningAndTravelsWithTheTextFromTheNextSaveOn) {
    ASSERT_TRUE(AddMeasure(GetParam()).lock());
    WaitForTheValues(document);
    ASSERT_NE(ResultOfTheMeasure(document).state, ktResult::kStateComplete);
    ASSERT_NO_FATAL_FAILURE(Save(document, "one"));
    EXPECT_NE(Text(document).find(R"( value_is_valid="0")"), std::string::npos);

    ktDoc opened;
    ASSERT_NO_FATAL_FAILURE(Open(opened, SavedIn("one")));
    WaitForTheValues(opened);
    const ktResult evaluated = ResultOfTheMeasure(opened);
    EXPECT_EQ(evaluated.state, ktResult::kStateComplete);
    EXPECT_GE(evaluated.index, 0) << "opening evaluates a value the file lacks";
    ASSERT_NO_FATAL_FAILURE(Save(opened, "two"));
    const std::string saved = Text(opened);
    EXPECT_NE(saved.find(R"( value_is_valid="1")"), std::string::npos);

    ktDoc again;
    ASSERT_NO_FATAL_FAILURE(Open(again, SavedIn("two")));
    const ktResult read = ResultOfTheMeasure(again);
    EXPECT_EQ(read.state, ktResult::kStateComplete);
    EXPECT_EQ(read.index, -1) << "a value read with the text is not evaluated again";
    EXPECT_EQ(Text(again), saved);
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfValue, ASymbolicValueSavedBeforeItsEvaluation,
                         ::testing::Values(MeasuredKind::kDistance, MeasuredKind::kRadius, MeasuredKind::kCoordinates));

// Removing a regular n-gon under an area measure: the removal's undo snapshot was written
// while the measure still named the n-gon, whose centre and vertex the engine had let go,
// and reading its vertices crashed. Undo brings the measure back with its area.
TEST_F(UserWalkFaults, RemovingAnNgonUnderItsAreaMeasureWritesItsUndoStep) {
    const ktItemWeakRef centre = Point(1, 1);
    const ktItemWeakRef vertex = Point(4, 2);
    const ktItemWeakRef ngon = document.AddNGon(centre, vertex, SymScalar(5), {});
    ASSERT_FALSE(ngon.expired());
    document.AddAreaMeasure(ngon, ktItemSymbolicResult::kRealMode, nullptr, nullptr, false);
    ASSERT_EQ(AllOf<ktAreaMeasure>(document).size(), 1U);
    const double area = AllOf<ktAreaMeasure>(document)[0]->GetNumericValue().GetValue();
    // Five triangles about the centre, each of two radii sqrt(10) at 72 degrees.
    ASSERT_NEAR(area, 2.5 * 10 * std::sin(2 * std::numbers::pi / 5), 1e-9);
    // Undo rebuilds the items: the points are found again by name.
    for (const wchar_t* removed : {L"", L"A", L"B"}) {
        document.DeselectAll();
        // The n-gon itself, then each of its points.
        const ktItemPtr item = *removed == L'\0' ? ktItemPtr(AllOf<ktNgon>(document).at(0))
                                                  : ktItemPtr(ktItemLock<ktPoint>(PointNamed(removed)).GetShared());
        ASSERT_TRUE(item);
        item->SetSelected(true);
        document.MarkSelectionOutOfDate();
        document.DeleteSelectedItems();
        EXPECT_TRUE(AllOf<ktNgon>(document).empty());
        ASSERT_TRUE(document.Undo());
        const auto measures = AllOf<ktAreaMeasure>(document);
        ASSERT_EQ(measures.size(), 1U);
        EXPECT_NEAR(measures[0]->GetNumericValue().GetValue(), area, 1e-9);
    }
}

// The same after an undo: the snapshot it restores gives the records plain numbers, and a
// record holding a number did not follow the engine's new variable of its name, so the
// file wrote the value from before the undo and the reopened figure took it.
TEST_F(UserWalkFaults, AVariableTypedAgainAfterAnUndoWritesTheValueTheFigureShows) {
    const ktItemWeakRef a = Point(-2.5, -1.7);
    const ktItemWeakRef b = Point(7.4, 2.8);
    const ktItemWeakRef length = document.AddDistanceConstraint(a, b, Value(L"a"));
    ASSERT_FALSE(document.TakeFailureReport());
    ktVariableContainer& variables = document.GetVariables();
    variables.Refresh();
    variables.FindVariable(L"a").SetValue(SymScalar(HBReal(9.352)));
    variables.ApplyVariable(L"a");
    document.SetItemValue(length, Value(L"sqrt(2)"), true);
    document.AddLineSegment(b, a);
    ASSERT_TRUE(document.Undo());
    const ktItemPtr rebuilt = AllOf<ktDistanceConstraint>(document).front();
    document.SetItemValue(rebuilt, Value(L"a"), true);
    ASSERT_NEAR(DistanceOf(L"A", L"B"), std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(document.GetVariables().FindVariable(L"a").GetValue().Value().GetValue(), std::sqrt(2.0), 1e-9);

    ExpectTwoPointsReopenAtTheirDistance(std::sqrt(2.0));
}

// A segment through a circle's centre cannot touch the circle. The solve "satisfies" the
// tangency by pulling the circle's point onto its centre: the circle shrinks to nothing,
// the segment's ends meet, the engine line keeps the old direction (5.87) and the reopened
// file, which takes the direction from the ends, shows 0. The tangency must be refused
// (a failure report, then relaxed) and the figure left as it was.
TEST_F(UserWalkFaults, ATangencyThroughTheCentreIsRefusedAndLeavesTheDirectionAsSaved) {
    const ktItemWeakRef a = Point(4.9, -5.2);
    const ktItemWeakRef b = Point(-4.1, -1.3);
    const ktItemWeakRef ba = document.AddLineSegment(b, a);
    const ktItemWeakRef direction =
        document.AddDirectionMeasure(ba, true, ktItemSymbolicResult::kRealMode, nullptr, nullptr, false);
    const ktItemWeakRef circle = document.AddCircle(b, a);
    ASSERT_FALSE(document.TakeFailureReport());
    const double expected = std::atan2(-3.9, 9.0) + 2 * std::numbers::pi;
    ASSERT_NEAR(ktItemLock<ktDirectionMeasure>(direction)->GetNumericValue().GetValue(), expected, 1e-9);

    document.AddTangency(ba, circle, {});
    std::shared_ptr<ktDoc::ConstraintReport> report = document.TakeFailureReport();
    const std::vector<s_point> points = Points();
    ASSERT_TRUE(report) << "accepted with the ends at (" << points[0].x.GetValue() << ", " << points[0].y.GetValue()
                        << ") and (" << points[1].x.GetValue() << ", " << points[1].y.GetValue() << ")";
    document.RelaxItems({report->item});
    report.reset();
    EXPECT_NEAR(ktItemLock<ktDirectionMeasure>(direction)->GetNumericValue().GetValue(), expected, 1e-9);

    const std::string saved = document_text::SnapshotText(document);
    ktDoc reopened;
    ASSERT_NO_FATAL_FAILURE(ReadBackThroughASnapshot(document, reopened));
    const auto measures = AllOf<ktDirectionMeasure>(reopened);
    ASSERT_EQ(measures.size(), 1U);
    EXPECT_NEAR(measures[0]->GetNumericValue().GetValue(), expected, 1e-9);
    EXPECT_TRUE(edited_document::SameDocumentText(
        edited_document::Comparable(saved), edited_document::Comparable(document_text::SnapshotText(reopened))));
}

// Deleting a shape itself (not one of its points) takes its area and perimeter measures
// with it in the same step, and undo brings both back: the measures make no engine
// object, so the engine's notices about the shape never named them, and they stayed
// behind measuring nothing, value 0, and were saved.
enum class Shape { kPolygon, kCircle, kNgon };
enum class Measure { kArea, kPerimeter };
struct ShapeMeasureCase {
    Shape shape;
    Measure measure;
};

class ShapeMeasureRemoval : public UserWalkFaults, public ::testing::WithParamInterface<ShapeMeasureCase> {
  protected:
    ktItemWeakRef MakeShape(Shape shape) {
        const ktItemWeakRef a = Point(1, 1);
        const ktItemWeakRef b = Point(4, 2);
        switch (shape) {
            case Shape::kPolygon: {
                const ktItemWeakRef c = Point(2, 5);
                return document.AddPolygon(
                    std::list<HBGObject>{document.GetEngineObject(a), document.GetEngineObject(b),
                                         document.GetEngineObject(c)},
                    {a.lock(), b.lock(), c.lock()});
            }
            case Shape::kCircle:
                return document.AddCircle(a, b);
            case Shape::kNgon:
                return document.AddNGon(a, b, SymScalar(5), {});
        }
        return {};
    }
    ktItemWeakRef MakeMeasure(Measure measure, const ktItemWeakRef& shape) {
        return measure == Measure::kArea
                   ? document.AddAreaMeasure(shape, ktItemSymbolicResult::kRealMode, nullptr, nullptr, false)
                   : document.AddPerimeterMeasure(shape, ktItemSymbolicResult::kRealMode, nullptr, nullptr, false);
    }
    size_t Measures() { return AllOf<ktAreaMeasure>(document).size() + AllOf<ktPerimeterMeasure>(document).size(); }
    size_t Shapes() {
        return AllOf<ktPolygon>(document).size() + AllOf<ktCircle>(document).size() + AllOf<ktNgon>(document).size();
    }
};

TEST_P(ShapeMeasureRemoval, DeletingTheShapeTakesItsMeasureInTheSameStep) {
    const ktItemWeakRef shape = MakeShape(GetParam().shape);
    ASSERT_FALSE(shape.expired());
    const ktItemWeakRef measure = MakeMeasure(GetParam().measure, shape);
    ASSERT_FALSE(measure.expired());
    const double value = ktItemLock<ktAreaPerimeterMeasure>(measure)->GetNumericValue().GetValue();
    ASSERT_GT(value, 0);
    const std::string before = document_text::SnapshotText(document);

    document.DeselectAll();
    shape.lock()->SetSelected(true);
    document.MarkSelectionOutOfDate();
    document.DeleteSelectedItems();
    EXPECT_EQ(Shapes(), 0U);
    EXPECT_EQ(Measures(), 0U);
    const std::string after = document_text::SnapshotText(document);
    EXPECT_EQ(after.find("_measure"), std::string::npos) << after;

    // One step: a single undo brings the shape and its measure back with its value.
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Shapes(), 1U);
    ASSERT_EQ(Measures(), 1U);
    const auto areas = AllOf<ktAreaMeasure>(document);
    const auto perimeters = AllOf<ktPerimeterMeasure>(document);
    const double restored =
        areas.empty() ? perimeters[0]->GetNumericValue().GetValue() : areas[0]->GetNumericValue().GetValue();
    EXPECT_NEAR(restored, value, 1e-9);
    EXPECT_TRUE(edited_document::SameDocumentText(edited_document::Comparable(before),
                                                  edited_document::Comparable(document_text::SnapshotText(document))));
}

// A regular n-gon has no perimeter measure of its own (the add refuses it).
INSTANTIATE_TEST_SUITE_P(ShapesAndMeasures, ShapeMeasureRemoval,
                         ::testing::Values(ShapeMeasureCase{Shape::kPolygon, Measure::kArea},
                                           ShapeMeasureCase{Shape::kPolygon, Measure::kPerimeter},
                                           ShapeMeasureCase{Shape::kCircle, Measure::kArea},
                                           ShapeMeasureCase{Shape::kCircle, Measure::kPerimeter},
                                           ShapeMeasureCase{Shape::kNgon, Measure::kArea}));


// A parallel drawn through an end of its segment lies on the segment's line: the parallel's
// quadrant, chosen from a point on both lines, was a rounding, and the wrong one turned
// the new line round in the solve, differently in the figure read back from its file.
// Each line reopens with the normal it was saved with.
TEST_F(UserWalkFaults, AParallelThroughASegmentsEndKeepsItsNormalThroughASaveAndReopen) {
    const temporary_folder::TemporaryFolder folder{"qb_walk_faults_parallel_"};
    int flipped = 0;
    for (int shift = 0; shift < 12; ++shift)
        for (const bool reversed : {false, true})
            for (const int through : {0, 1}) {
                ktDoc figure;
                figure.SetDocIO(std::make_shared<ktDocFileIO>());
                const double d = 0.55 * shift;
                const ktItemWeakRef a = figure.AddPoint(s_point(HBReal(-4.5 + d), HBReal(-0.1 - 0.3 * d)), HBReal(0.0));
                const ktItemWeakRef b = figure.AddPoint(s_point(HBReal(4.8 - 0.2 * d), HBReal(-6.9 + d)), HBReal(0.0));
                const ktItemWeakRef segment = reversed ? figure.AddLineSegment(b, a) : figure.AddLineSegment(a, b);
                figure.AddParallelLine(segment, through == 0 ? a : b);
                const auto lines = AllOf<ktLineInfinite>(figure);
                ASSERT_EQ(lines.size(), 1U);
                const s_vector before = lines[0]->GetNumericLine().n;
                const wxString path((folder / "parallel.qb").wstring());
                ASSERT_TRUE(figure.OnSaveDocument(path));
                ktDoc reopened;
                reopened.SetDocIO(std::make_shared<ktDocFileIO>());
                ASSERT_TRUE(reopened.OnOpenDocument(path));
                const auto again = AllOf<ktLineInfinite>(reopened);
                ASSERT_EQ(again.size(), 1U);
                const s_vector after = again[0]->GetNumericLine().n;
                if ((after.x * before.x + after.y * before.y).GetValue() < 0) ++flipped;
                figure.StopAllEvaluations();
                reopened.StopAllEvaluations();
            }
    EXPECT_EQ(flipped, 0);
}

// A square about C through B with its side GB made congruent to AB (|AB| = 3/2): the solve
// moves C. The congruence object had held a line before it stood for B and kept the line's
// constant in the number a circle step reads as its radius, so a second solve of the figure
// read back put G at 1.5 + 0.70 from B: after a redo, or an undo of a later step, the
// square had sides of 2.2, the congruence broken, with no failure.
TEST_F(UserWalkFaults, ACongruenceOnAnNgonSideHoldsAfterTheFigureIsReadBack) {
    const ktItemWeakRef a = Point(-4.2, 4.8);
    const ktItemWeakRef b = Point(5.2, -6.1);
    const ktItemWeakRef distance = document.AddDistanceConstraint(a, b, Value(L"a"));
    const ktItemWeakRef ab = document.AddLineSegment(a, b);
    // B cannot lie on the perpendicular to AB through A: the attempt leaves only the line.
    const ktItemWeakRef perpendicular = document.AddPerpendicularLine(ab, a);
    document.AddIncidence(b, perpendicular);
    if (std::shared_ptr<ktDoc::ConstraintReport> report = document.TakeFailureReport()) {
        document.RelaxItems({report->item});
    }
    const ktItemWeakRef c = Point(-6, 3);
    document.SetItemValue(distance.lock(), Value(L"3/2"), true);
    document.SetItemValue(distance.lock(), Value(L"a"), true);
    document.AddNGon(c, b, SymScalar(4), {});
    std::shared_ptr<ktLineSegment> gb;
    for (const auto& side : AllOf<ktLineSegment>(document))
        if (side != ab.lock() && side->GetEndPointObject() == ktItemLock<ktLineSegment>(ab)->GetEndPointObject()) gb = side;
    ASSERT_TRUE(gb);
    document.AddCongruenceConstraint(gb, ab, true);
    ASSERT_FALSE(document.TakeFailureReport());
    const auto sidesOf = [](const ktDoc& figure) {
        std::vector<double> lengths;
        for (const auto& side : AllOf<ktLineSegment>(figure)) {
            const s_point p = side->GetStartPointObject()->as_point();
            const s_point q = side->GetEndPointObject()->as_point();
            lengths.push_back(std::hypot((p.x - q.x).GetValue(), (p.y - q.y).GetValue()));
        }
        return lengths;
    };
    for (const double length : sidesOf(document)) ASSERT_NEAR(length, 1.5, 1e-9);
    const std::vector<s_point> solved = Points();

    ASSERT_TRUE(document.Undo());
    ASSERT_TRUE(document.Redo());
    for (const double length : sidesOf(document)) EXPECT_NEAR(length, 1.5, 1e-9);
    const std::vector<s_point> redone = Points();
    ASSERT_EQ(redone.size(), solved.size());
    for (std::size_t i = 0; i < solved.size(); ++i) {
        EXPECT_NEAR(redone[i].x.GetValue(), solved[i].x.GetValue(), 1e-8) << "point " << i;
        EXPECT_NEAR(redone[i].y.GetValue(), solved[i].y.GetValue(), 1e-8) << "point " << i;
    }

    // Read back and solved once more, as the window's next change solves it.
    ktDoc reopened;
    ASSERT_NO_FATAL_FAILURE(ReadBackThroughASnapshot(document, reopened));
    reopened.Recompute(false);
    for (const double length : sidesOf(reopened)) EXPECT_NEAR(length, 1.5, 1e-9);
}

// A file whose figure cannot be solved (|AB| = 10 against |BC| = 4 and |CA| = 5, the rest
// as the program saved it) reads back unsolvable. Reading the variables solved it once
// with every object in: that solve failed half-way and left the points it had moved there,
// and the solve ending the read, failing too, put back those half-moved points instead of
// the ones read. Each point must come back where the file had it, on opening and on
// undoing back to the opened state.
class UnsolvableFigureReadBack : public UserWalkFaults {
  protected:
    void SetUp() override {
        UserWalkFaults::SetUp();
        const ktItemWeakRef a = Point(0, 0);
        const ktItemWeakRef b = Point(3, 0.5);
        const ktItemWeakRef c = Point(3.2, 4);
        document.AddLineSegment(a, b);
        document.AddLineSegment(b, c);
        document.AddLineSegment(c, a);
        // A variable elsewhere: reading the variables solves the figure.
        const ktItemWeakRef d = Point(-2, 1);
        const ktItemWeakRef e = Point(-4, 2);
        document.AddLineSegment(d, c);
        document.AddDistanceConstraint(d, e, Value(L"t"));
        document.AddDistanceConstraint(a, b, Value(L"3"));
        document.AddDistanceConstraint(b, c, Value(L"4"));
        document.AddDistanceConstraint(c, a, Value(L"5"));
        ASSERT_FALSE(document.TakeFailureReport());
        written = Points();
        path = folder.PathOf("unsolvable.xml");
        ktDocFileIO::SetPlainSaveAllowed(true);
        const bool saved = document.OnSaveDocument(path);
        ktDocFileIO::SetPlainSaveAllowed(false);
        ASSERT_TRUE(saved);
        // |AB| = 3 becomes 10 in the file's own encoding.
        std::string bytes = document_text::ReadBytes(folder / "unsolvable.xml");
        const bool wide = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                          static_cast<unsigned char>(bytes[1]) == 0xFE;
        const auto encoded = [wide](const std::string& text) {
            if (!wide) return text;
            std::string out;
            for (const char unit : text) out += std::string{unit, '\0'};
            return out;
        };
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"<mn>3</mn>", "<mn>10</mn>"},
                                       {"'integer'>3</cn>", "'integer'>10</cn>"}}) {
            const std::size_t at = bytes.find(encoded(from));
            ASSERT_NE(at, std::string::npos) << from;
            ASSERT_EQ(bytes.find(encoded(from), at + 1), std::string::npos) << from;
            bytes.replace(at, encoded(from).size(), encoded(to));
        }
        document_text::WriteBytes(folder / "unsolvable.xml", bytes);
    }
    void TearDown() override {
        opened.StopAllEvaluations();
        UserWalkFaults::TearDown();
    }
    std::vector<s_point> OpenedPoints() {
        std::vector<s_point> points;
        for (const auto& point : AllOf<ktPoint>(opened)) points.push_back(point->GetEngineObject()->as_point());
        return points;
    }
    void ExpectPointsAsWritten() {
        const std::vector<s_point> read = OpenedPoints();
        ASSERT_EQ(read.size(), written.size());
        for (std::size_t i = 0; i < written.size(); ++i) {
            EXPECT_NEAR(read[i].x.GetValue(), written[i].x.GetValue(), 1e-8) << "point " << i;
            EXPECT_NEAR(read[i].y.GetValue(), written[i].y.GetValue(), 1e-8) << "point " << i;
        }
    }
    std::vector<s_point> written;
    temporary_folder::TemporaryFolder folder{"qb_walk_faults_unsolvable_"};
    wxString path;
    ktDoc opened;
};

TEST_F(UnsolvableFigureReadBack, AnOpenedFilePlacesEveryPointWhereTheFileHadIt) {
    opened.SetDocIO(std::make_shared<ktDocFileIO>());
    ASSERT_TRUE(opened.OnOpenDocument(path));
    ExpectPointsAsWritten();
}

TEST_F(UnsolvableFigureReadBack, AnUndoStepOfTheFigurePlacesEveryPointWhereTheStepHadIt) {
    opened.SetDocIO(std::make_shared<ktDocFileIO>());
    ASSERT_TRUE(opened.OnOpenDocument(path));
    // Each step leaves the figure unsolved; the report taken, the step ends.
    opened.AddPoint(s_point(HBReal(6.0), HBReal(6.0)), HBReal(0.0));
    opened.TakeFailureReport().reset();
    written = OpenedPoints();
    opened.AddPoint(s_point(HBReal(-6.0), HBReal(6.0)), HBReal(0.0));
    opened.TakeFailureReport().reset();
    ASSERT_TRUE(opened.Undo());
    ExpectPointsAsWritten();
}

// The constraints a read makes are the figure's own, not a user's new one to relax: the
// failed solve that ends the read of the unsolvable figure used to keep the last of them
// as a failure report, and with it a step open, so that the window offered to relax |CA|
// and the next steps (each solve failing again) nested inside that open step.
TEST_F(UnsolvableFigureReadBack, ReadingItLeavesNoStepOpenAndNoConstraintToRelax) {
    opened.SetDocIO(std::make_shared<ktDocFileIO>());
    ASSERT_TRUE(opened.OnOpenDocument(path));
    EXPECT_EQ(opened.GetCommandDepth(), 0);
    EXPECT_FALSE(opened.GetFailureReport());
    opened.AddPoint(s_point(HBReal(6.0), HBReal(6.0)), HBReal(0.0));
    EXPECT_EQ(opened.GetCommandDepth(), 0);
    EXPECT_FALSE(opened.GetFailureReport());
    ASSERT_TRUE(opened.Undo());
    EXPECT_EQ(opened.GetCommandDepth(), 0);
    EXPECT_FALSE(opened.GetFailureReport());
    ExpectPointsAsWritten();
}

// A congruence added to a figure that cannot be solved fails, and the window relaxes it.
// Deleting the congruence's ties solved the figure after each tie: that solve failed
// half-way and left points moved with the segments' lines where they were, and the next
// deletion took that half-moved figure as the one a failed solve goes back to. The lines
// stayed off their ends, and the segments' measures off the figure.
TEST_F(UnsolvableFigureReadBack, RelaxingACongruenceLeavesEverySegmentOnItsEnds) {
    opened.SetDocIO(std::make_shared<ktDocFileIO>());
    ASSERT_TRUE(opened.OnOpenDocument(path));
    const auto segments = AllOf<ktLineSegment>(opened);
    ASSERT_EQ(segments.size(), 4U);
    for (std::size_t first = 0; first < segments.size(); ++first) {
        for (std::size_t second = 0; second < segments.size(); ++second) {
            if (first == second) continue;
            SCOPED_TRACE(testing::Message() << "segments " << first << " and " << second);
            opened.AddCongruenceConstraint(segments[first], segments[second], true);
            if (std::shared_ptr<ktDoc::ConstraintReport> report = opened.TakeFailureReport())
                opened.RelaxItems({report->item});
            EXPECT_EQ(opened.GetCommandDepth(), 0);
            EXPECT_TRUE(AllOf<ktCongruenceConstraint>(opened).empty());
            EXPECT_LT(LinesMissTheirEnds(opened), 1e-9);
        }
    }
}

// An angle measure between two segments later tied parallel: the lines have no vertex to
// place the label from, and the label went to the origin, in the figure or (where the
// figure's lines still met far away by a rounding) in the one read back from its file. The
// label stays where it stood, and the reopened document writes the saved text.
TEST_F(UserWalkFaults, AnAngleLabelOfLinesMadeParallelKeepsItsPlaceThroughASaveAndReopen) {
    struct Case {
        const char* name;
        bool shared;  // the second segment starts where the first one does
    };
    for (const Case& figureCase : {Case{"apart", false}, Case{"sharing an end", true}}) {
        SCOPED_TRACE(figureCase.name);
        ktDoc figure;
        const ktItemWeakRef a = figure.AddPoint(s_point(HBReal(2.0), HBReal(-3.0)), HBReal(0.0));
        const ktItemWeakRef b = figure.AddPoint(s_point(HBReal(6.0), HBReal(-2.0)), HBReal(0.0));
        const ktItemWeakRef c =
            figureCase.shared ? a : figure.AddPoint(s_point(HBReal(3.5), HBReal(0.0)), HBReal(0.0));
        const ktItemWeakRef d = figure.AddPoint(s_point(HBReal(-1.0), HBReal(-0.5)), HBReal(0.0));
        const ktItemWeakRef ab = figure.AddLineSegment(a, b);
        const ktItemWeakRef cd = figure.AddLineSegment(c, d);
        const auto angle = ktItemLock<ktAngleMeasure>(figure.AddAngleMeasure(
            dvAngleQuadrant(true, true), ab, cd, ktItemSymbolicResult::kRealMode, nullptr, nullptr, false));
        ASSERT_TRUE(angle);
        figure.AddParallelConstraint(ab, cd, false);
        ASSERT_FALSE(figure.TakeFailureReport());
        figure.Recompute(false);

        const s_point placed = angle->GetPositionToStore();
        // Every vertex the lines had lies well away from the origin.
        EXPECT_GT(placed.Length().GetValue(), 0.5) << "the label went to the origin";
        ktDoc reopened;
        ASSERT_NO_FATAL_FAILURE(ReadBackThroughASnapshot(figure, reopened));
        const auto measures = AllOf<ktAngleMeasure>(reopened);
        ASSERT_EQ(measures.size(), 1U);
        const s_point read = measures[0]->GetPositionToStore();
        EXPECT_NEAR(read.x.GetValue(), placed.x.GetValue(), 1e-9);
        EXPECT_NEAR(read.y.GetValue(), placed.y.GetValue(), 1e-9);
        EXPECT_TRUE(edited_document::SameDocumentText(
            edited_document::Comparable(document_text::SnapshotText(figure)),
            edited_document::Comparable(document_text::SnapshotText(reopened))));
        figure.StopAllEvaluations();
        reopened.StopAllEvaluations();
    }
}

// Segments along one line, and lines held parallel, open by nothing, which their rays give
// as a few units of the last places above zero as often as below. Such an opening showed
// (and saved) 1e-12 in one figure and 0 in the same figure read back from its decimals; it
// is nothing in both.
TEST_F(UserWalkFaults, AnOpeningOfNothingIsExactlyZero) {
    int nothings = 0;
    MeasureAnglesAlongOneLine([&](double opening, int k, bool first, bool second) {
        if (opening > 1e-6) return;
        ++nothings;
        EXPECT_EQ(opening, 0.0) << "segments " << k << ", quadrant " << first << second;
    });
    EXPECT_GT(nothings, 0);
}

// A vertical line has no run: the slope of one drawn downwards was minus infinity, and plus
// infinity once a reopened figure's solve had turned the line the other way. Its slope is
// plus infinity whichever way it runs, in the measure's result and in the numeric value.
TEST_F(UserWalkFaults, AVerticalLinesSlopeIsPlusInfinityWhicheverWayItRuns) {
    const struct {
        const char* name;
        double x1, y1, x2, y2;
    } cases[] = {
        {"drawn upwards", 1, -2, 1, 3},
        {"drawn downwards", 1, 3, 1, -2},
        {"downwards, a run far below the figure's precision", 1, 3, 1 + 1e-12, -2},
    };
    for (const auto& line : cases) {
        SCOPED_TRACE(line.name);
        ktDoc figure;
        figure.SetDocIO(std::make_shared<ktDocFileIO>());
        const ktItemWeakRef a = figure.AddPoint(s_point(HBReal(line.x1), HBReal(line.y1)), HBReal(0.0));
        const ktItemWeakRef b = figure.AddPoint(s_point(HBReal(line.x2), HBReal(line.y2)), HBReal(0.0));
        const ktItemWeakRef segment = figure.AddLineSegment(a, b);
        figure.AddDirectionMeasure(segment, false, ktItemSymbolicResult::kRealMode, nullptr, nullptr, false);
        figure.Recompute(false);
        const auto slopes = AllOf<ktDirectionMeasure>(figure);
        ASSERT_EQ(slopes.size(), 1U);
        ktResult result;
        slopes[0]->GetCurrentResult(result);
        const HBReal shown = result.GetValue().GetExpression().AsScalar().Value();
        EXPECT_TRUE(shown.IsInfinite() && shown > HBReal(0)) << shown.GetValue();
        HBReal numeric;
        ASSERT_TRUE(slopes[0]->ktDirection::GetNumericValue(numeric));
        EXPECT_TRUE(numeric.IsInfinite() && numeric > HBReal(0)) << numeric.GetValue();
        figure.StopAllEvaluations();
    }
}

// A segment or vector whose ends have met has no direction of its own, and a file or an
// undo step keeps only its ends. It kept the direction its line last had, which came back
// another way after a reopen or an undo and redo, and its direction, slope, angles and
// their labels with it. Its line now lies along the x axis, unless a constraint gives it
// a direction, which it keeps; a label of its angles comes back where it was saved.
class MetEnds : public UserWalkFaults {
  protected:
    // The figure saved under the name given writes its text again opened from the file, and
    // again after its last step is undone and redone (the text after the save: it names the
    // file).
    static void ExpectReopenedAndUndoneToTheSavedText(ktDoc& figure, const std::filesystem::path& file) {
        const wxString path(file.wstring());
        ASSERT_TRUE(figure.OnSaveDocument(path));
        const std::string text = edited_document::Comparable(document_text::SnapshotText(figure));
        ktDoc reopened;
        reopened.SetDocIO(std::make_shared<ktDocFileIO>());
        ASSERT_TRUE(reopened.OnOpenDocument(path));
        EXPECT_TRUE(edited_document::SameDocumentText(
            text, edited_document::Comparable(document_text::SnapshotText(reopened))));
        reopened.StopAllEvaluations();

        ASSERT_TRUE(figure.Undo());
        ASSERT_TRUE(figure.Redo());
        figure.Recompute(false);
        EXPECT_TRUE(edited_document::SameDocumentText(
            text, edited_document::Comparable(document_text::SnapshotText(figure))));
        figure.StopAllEvaluations();
    }
    struct Case {
        const char* name;
        bool vector;           // a vector from A to B rather than a segment
        const wchar_t* slope;  // a slope held on AB (else its direction measured); none when null
        double direction;      // AB's direction angle once its ends have met
    };
    // AB's direction angle from its engine line, its measured direction (without a slope
    // held), the angle of AB and AC and its label's position.
    static std::vector<double> Shown(ktDoc& figure) {
        figure.Recompute(false);
        std::vector<double> shown;
        const auto segments = AllOf<ktLine>(figure);
        const auto angles = AllOf<ktAngleMeasure>(figure);
        EXPECT_EQ(angles.size(), 1U);
        if (segments.empty() || angles.size() != 1) return shown;
        const s_line ab = segments.front()->GetNumericLine();
        shown.push_back(std::atan2(-ab.n.x.GetValue(), ab.n.y.GetValue()));
        for (const auto& direction : AllOf<ktDirectionMeasure>(figure))
            shown.push_back(direction->GetNumericValue().GetValue());
        shown.push_back(angles[0]->GetNumericValue().GetValue());
        shown.push_back(angles[0]->GetPositionToStore().x.GetValue());
        shown.push_back(angles[0]->GetPositionToStore().y.GetValue());
        return shown;
    }
    static void ExpectSame(const std::vector<double>& a, const std::vector<double>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-9) << "value " << i;
    }
    // The figure saved under the path and opened again, and the figure undone and redone:
    // each writes the text the figure wrote after the save and shows what it showed live.
    template <typename ShownOf>
    static void ExpectReopenAndUndoRedoKeepIt(ktDoc& figure, const wxString& path, const std::vector<double>& live,
                                              ShownOf shown) {
        ASSERT_TRUE(figure.OnSaveDocument(path));
        const std::string text = edited_document::Comparable(document_text::SnapshotText(figure));
        ktDoc reopened;
        reopened.SetDocIO(std::make_shared<ktDocFileIO>());
        ASSERT_TRUE(reopened.OnOpenDocument(path));
        ExpectSame(shown(reopened), live);
        EXPECT_TRUE(edited_document::SameDocumentText(
            text, edited_document::Comparable(document_text::SnapshotText(reopened))));
        reopened.StopAllEvaluations();

        ASSERT_TRUE(figure.Undo());
        ASSERT_TRUE(figure.Redo());
        ExpectSame(shown(figure), live);
        EXPECT_TRUE(edited_document::SameDocumentText(
            text, edited_document::Comparable(document_text::SnapshotText(figure))));
    }
    // Points A, B, C, then AB and AC, the angle of AB and AC measured, AB's slope held or
    // its direction measured; then |AB| held at 0.
    static void BuildAndMeet(ktDoc& figure, const Case& figureCase) {
        const auto point = [&](double x, double y) { return figure.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); };
        const ktItemWeakRef a = point(0, 0);
        const ktItemWeakRef b = point(3, 1);
        const ktItemWeakRef c = point(-1, 2);
        const ktItemWeakRef ab = figureCase.vector ? figure.AddVector(a, b) : figure.AddLineSegment(a, b);
        const ktItemWeakRef ac = figure.AddLineSegment(a, c);
        figure.AddAngleMeasure(dvAngleQuadrant(true, true), ab, ac, ktItemSymbolicResult::kRealMode, nullptr,
                               nullptr, false);
        if (figureCase.slope != nullptr) {
            ASSERT_TRUE(figure.AddDirectionConstraint(ab, 0, Value(figureCase.slope)).lock());
        } else {
            figure.AddDirectionMeasure(ab, true, ktItemSymbolicResult::kRealMode, nullptr, nullptr, false);
        }
        figure.AddDistanceConstraint(a, b, Value(L"0"));
        ASSERT_FALSE(figure.TakeFailureReport());
        const auto points = AllOf<ktPoint>(figure);
        ASSERT_EQ(points.size(), 3U);
        ASSERT_EQ(points[0]->GetPositionOrOrigin().x.GetValue(), points[1]->GetPositionOrOrigin().x.GetValue());
        ASSERT_EQ(points[0]->GetPositionOrOrigin().y.GetValue(), points[1]->GetPositionOrOrigin().y.GetValue());
    }
};

TEST_F(MetEnds, ASegmentWhoseEndsMetComesBackTheSameAfterReopenAndUndo) {
    const Case cases[] = {
        {"a segment", false, nullptr, 0.0},
        {"a vector", true, nullptr, 0.0},
        {"a segment held at slope 4", false, L"4", std::atan(4.0)},
    };
    const temporary_folder::TemporaryFolder folder{"qb_met_ends_"};
    for (const Case& figureCase : cases) {
        SCOPED_TRACE(figureCase.name);
        ktDoc figure;
        figure.SetDocIO(std::make_shared<ktDocFileIO>());
        ASSERT_NO_FATAL_FAILURE(BuildAndMeet(figure, figureCase));
        const std::vector<double> live = Shown(figure);
        ASSERT_FALSE(live.empty());
        // The line runs either way: its direction is known up to a half turn.
        const double turns = (live[0] - figureCase.direction) / std::numbers::pi;
        EXPECT_NEAR(turns, std::round(turns), 1e-9) << "direction " << live[0];

        ASSERT_NO_FATAL_FAILURE(ExpectReopenAndUndoRedoKeepIt(figure, (folder / "met.qb").wstring(), live, Shown));
        figure.StopAllEvaluations();
    }
}

// A solve can leave two ends that ought to meet a few 1e-11 apart, closer than the ten
// decimals a file keeps them apart: the file wrote them at one place, and the reopened
// segment lay along the x axis, while the live one ran the way the solve's last bits
// pointed, so its direction and its angles came back other values. Ends closer than a
// file tells apart have met, live as read back.
TEST_F(MetEnds, EndsCloserThanAFileKeepsApartHaveMetLiveAsReadBack) {
    const struct {
        const char* name;
        double dx;
        double dy;
        double y;
    } gaps[] = {{"along the first diagonal", 3e-11, 3e-11, 8.4320508076},
                {"steeply down", -2e-11, -9e-11, 8.4320508076},
                // Written at two neighbouring last decimals, 1e-10 apart: met all the same.
                {"across a last decimal", 0.0, 2e-11, 8.43205080754}};
    const temporary_folder::TemporaryFolder folder{"qb_met_ends_gap_"};
    for (const auto& gap : gaps) {
        SCOPED_TRACE(gap.name);
        ktDoc figure;
        figure.SetDocIO(std::make_shared<ktDocFileIO>());
        const auto point = [&](double x, double y) { return figure.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); };
        const ktItemWeakRef a = point(-1.5, gap.y);
        const ktItemWeakRef b = point(-1.5 + gap.dx, gap.y + gap.dy);
        const ktItemWeakRef c = point(-3.3217110515, 8.523400929);
        const ktItemWeakRef ab = figure.AddLineSegment(a, b);
        const ktItemWeakRef ac = figure.AddLineSegment(a, c);
        figure.AddAngleMeasure(dvAngleQuadrant(true, true), ab, ac, ktItemSymbolicResult::kRealMode, nullptr, nullptr,
                               false);
        figure.AddDirectionMeasure(ab, true, ktItemSymbolicResult::kRealMode, nullptr, nullptr, false);
        ASSERT_FALSE(figure.TakeFailureReport());
        const std::vector<double> live = Shown(figure);
        ASSERT_FALSE(live.empty());
        // Met ends lie along the x axis, either way.
        const double turns = live[0] / std::numbers::pi;
        EXPECT_NEAR(turns, std::round(turns), 1e-9) << "direction " << live[0];

        const wxString path((folder / "gap.qb").wstring());
        ASSERT_TRUE(figure.OnSaveDocument(path));
        ktDoc reopened;
        reopened.SetDocIO(std::make_shared<ktDocFileIO>());
        ASSERT_TRUE(reopened.OnOpenDocument(path));
        ExpectSame(Shown(reopened), live);
        reopened.StopAllEvaluations();
        figure.StopAllEvaluations();
    }
}

// Lines the figure holds parallel, or level, measure exactly what they are: a few units of
// the last places in their rays, vertices or directions made the measures show 1e-11,
// pi give or take 1e-12, or a whole turn for nothing, by the last bit of the coordinates,
// and so a file opened and saved again wrote other numbers.
class HeldParallel : public UserWalkFaults {
  protected:
    // A point's item dragged by the step, as the drag mode moves it.
    void Drag(const ktItemWeakRef& point, double dx, double dy) {
        document.DeselectAll();
        point.lock()->SetSelected(true);
        document.MarkSelectionOutOfDate();
        const s_point from(HBReal(0.0), HBReal(0.0));
        document.DragSelection(from, s_point(HBReal(dx), HBReal(dy)), s_point(HBReal(0.0), HBReal(0.0)),
                               s_point(HBReal(8.0), HBReal(-8.0)));
        document.DragSelectedItems();
        document.DeselectAll();
    }
    // Each measure of the kind in the figure, after its next solve.
    template <typename Kind>
    static std::vector<double> Measured(ktDoc& figure) {
        figure.Recompute(false);
        std::vector<double> values;
        for (const auto& measure : AllOf<Kind>(figure)) values.push_back(measure->GetNumericValue().GetValue());
        return values;
    }
    static std::string Text(const ktDoc& figure) {
        return edited_document::Comparable(document_text::SnapshotText(figure));
    }
    // A read numbers the draw order afresh, keeping its ranks.
    static std::string WithoutDrawIndexes(const std::string& text) {
        static const std::regex drawIndex(R"re( draw_index="\d+")re");
        return std::regex_replace(text, drawIndex, "");
    }
    // Saves the figure, opens it, saves that in a second folder and opens it again (one
    // file name in two folders: the text names the file). The first opening writes the
    // saved text, the second the first one's to the letter; the second is handed back.
    void ExpectTwoReopeningsWriteTheSavedText(ktDoc& again) {
        ASSERT_TRUE(document.OnSaveDocument(folder_.PathOf("first.qb")));
        const std::string saved = Text(document);
        ktDoc reopened;
        reopened.SetDocIO(std::make_shared<ktDocFileIO>());
        ASSERT_TRUE(reopened.OnOpenDocument(folder_.PathOf("first.qb")));
        const std::string first = Text(reopened);
        EXPECT_EQ(WithoutDrawIndexes(first), WithoutDrawIndexes(saved));
        std::filesystem::create_directories(folder_ / "second");
        ASSERT_TRUE(reopened.OnSaveDocument(wxString((folder_ / "second" / "first.qb").wstring())));
        reopened.StopAllEvaluations();
        again.SetDocIO(std::make_shared<ktDocFileIO>());
        ASSERT_TRUE(again.OnOpenDocument(wxString((folder_ / "second" / "first.qb").wstring())));
        EXPECT_EQ(Text(again), first);
    }
    // The figure as built, dragged, and opened from its file twice: each value is one of
    // the exact ones, and the reopened figures write the saved text.
    template <typename Kind>
    void ExpectExactThroughDragAndReopen(const ktItemWeakRef& dragged, const std::vector<double>& exact) {
        const auto expectExact = [&](const std::vector<double>& values, const char* when) {
            ASSERT_FALSE(values.empty()) << when;
            for (const double value : values)
                EXPECT_TRUE(std::find(exact.begin(), exact.end(), value) != exact.end())
                    << when << ": " << std::setprecision(17) << value;
        };
        expectExact(Measured<Kind>(document), "as built");
        Drag(dragged, 0.35, -0.55);
        ASSERT_FALSE(document.TakeFailureReport());
        expectExact(Measured<Kind>(document), "dragged");
        ktDoc again;
        ASSERT_NO_FATAL_FAILURE(ExpectTwoReopeningsWriteTheSavedText(again));
        expectExact(Measured<Kind>(again), "opened twice");
        again.StopAllEvaluations();
    }

  private:
    temporary_folder::TemporaryFolder folder_{"qb_held_parallel_"};
};

// Twelve pairs of segments from one point, each pair held parallel, so that the second
// segment turns onto the first one's line, the far way or back along it; every pair
// measured in all four quadrants.
TEST_F(HeldParallel, AnglesOfSegmentsHeldParallelAreExactlyNothingOrHalfATurn) {
    ktItemWeakRef last;
    for (int k = 0; k < 12; ++k) {
        const double t = 0.37 * k;
        const ktItemWeakRef a = Point(-6.1 + t, -5.3 + 0.8 * t);
        const ktItemWeakRef b = Point(-6.1 + t + 2.3 + 0.1 * k, -5.3 + 0.8 * t + 0.7 + 0.13 * k);
        const ktItemWeakRef c = Point(-6.1 + t + (k % 2 == 0 ? -1.9 : 1.1), -5.3 + 0.8 * t - 0.4 + 0.05 * k);
        const ktItemWeakRef ab = document.AddLineSegment(a, b);
        const ktItemWeakRef ac = document.AddLineSegment(a, c);
        document.AddParallelConstraint(ab, ac, false);
        ASSERT_FALSE(document.TakeFailureReport()) << k;
        for (const bool first : {false, true})
            for (const bool second : {false, true})
                ASSERT_TRUE(document
                                .AddAngleMeasure(dvAngleQuadrant(first, second), ab, ac, ktItemSymbolicResult::kRealMode,
                                                 nullptr, nullptr, false)
                                .lock());
        last = b;
    }
    ExpectExactThroughDragAndReopen<ktAngleMeasure>(last, {0.0, std::numbers::pi});
}

// Triangles whose third corner is held on the line of the other two (at their middle, or
// by the two sides from it held parallel) enclose nothing; a thin one that is not flat
// keeps its area.
TEST_F(HeldParallel, AFlatTriangleEnclosesNothing) {
    ktItemWeakRef last;
    for (int k = 0; k < 8; ++k) {
        const double t = 0.41 * k;
        const ktItemWeakRef a = Point(-6.3 + t, -4.9 + 0.6 * t);
        const ktItemWeakRef b = Point(-6.3 + t + 3.1 + 0.2 * k, -4.9 + 0.6 * t + 1.3 - 0.1 * k);
        const ktItemWeakRef c = Point(-6.3 + t + 1.2, -4.9 + 0.6 * t + 2.2);
        if (k % 2 == 0) {
            document.AddMidpointConstraint(a, b, c);
        } else {
            const ktItemWeakRef ab = document.AddLineSegment(a, b);
            const ktItemWeakRef bc = document.AddLineSegment(b, c);
            document.AddParallelConstraint(ab, bc, false);
        }
        ASSERT_FALSE(document.TakeFailureReport()) << k;
        const ktItemWeakRef triangle = document.AddPolygon(
            std::list<HBGObject>{document.GetEngineObject(a), document.GetEngineObject(b), document.GetEngineObject(c)},
            {a.lock(), b.lock(), c.lock()});
        ASSERT_TRUE(triangle.lock()) << k;
        ASSERT_TRUE(document.AddAreaMeasure(triangle, ktItemSymbolicResult::kRealMode, nullptr, nullptr, false).lock());
        last = a;
    }
    ExpectExactThroughDragAndReopen<ktAreaMeasure>(last, {0.0});

    // Two corners 1e-6 off the line of the third and a far one.
    ktDoc thin;
    const auto point = [&](double x, double y) { return thin.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); };
    const ktItemWeakRef p = point(0, 0);
    const ktItemWeakRef q = point(4, 1e-6);
    const ktItemWeakRef r = point(2, -1e-6);
    const ktItemWeakRef triangle = thin.AddPolygon(
        std::list<HBGObject>{thin.GetEngineObject(p), thin.GetEngineObject(q), thin.GetEngineObject(r)},
        {p.lock(), q.lock(), r.lock()});
    thin.AddAreaMeasure(triangle, ktItemSymbolicResult::kRealMode, nullptr, nullptr, false);
    const std::vector<double> area = Measured<ktAreaMeasure>(thin);
    ASSERT_EQ(area.size(), 1U);
    EXPECT_NEAR(area[0], 3e-6, 1e-12);
    thin.StopAllEvaluations();
}

// A polygon along a side of a regular hexagon, back to a point held at the middle of that
// side and on to the side's start: the n-gon's side is straight, and the polygon flat.
TEST_F(HeldParallel, APolygonAlongAnNgonSideAndBackEnclosesNothing) {
    ktItemWeakRef last;
    for (int k = 0; k < 6; ++k) {
        const double t = 0.53 * k;
        const ktItemWeakRef centre = Point(-5.2 + t, -4.4 + 0.9 * t);
        const ktItemWeakRef first = Point(-5.2 + t + 1.3 + 0.1 * k, -4.4 + 0.9 * t + 0.6);
        const ktItemWeakRef ngon = document.AddNGon(centre, first, SymScalar(6), {});
        ASSERT_TRUE(ngon.lock()) << k;
        const std::vector<gobject*> vertices = NgonVertexObjects(document.GetEngineObject(ngon));
        ASSERT_GE(vertices.size(), 2U) << k;
        const ktItemWeakRef second = document.FindItemForObject(HBGObject(vertices[1]), false);
        ASSERT_TRUE(second.lock()) << k;
        const ktItemWeakRef middle = Point(-5.2 + t + 0.4, -4.4 + 0.9 * t + 1.9);
        document.AddMidpointConstraint(first, second, middle);
        ASSERT_FALSE(document.TakeFailureReport()) << k;
        const ktItemWeakRef polygon = document.AddPolygon(
            std::vector<ktDoc::PolygonEdge>{{first, second, ngon, 2}, {second, middle, {}, 0}, {middle, first, {}, 0}},
            {first.lock(), second.lock(), middle.lock(), ngon.lock()});
        ASSERT_TRUE(polygon.lock()) << k;
        ASSERT_TRUE(document.AddAreaMeasure(polygon, ktItemSymbolicResult::kRealMode, nullptr, nullptr, false).lock());
        last = centre;
    }
    ExpectExactThroughDragAndReopen<ktAreaMeasure>(last, {0.0});
}

// Segments held level: by a direction of nothing or half a turn (whose sine is a rounding
// of nothing) or by a slope of nothing, and segments held parallel to those, which the
// solve turns level up to a rounding. Every slope is nothing and every direction nothing
// or half a turn.
TEST_F(HeldParallel, ALevelSegmentHasSlopeNothingAndDirectionNothingOrHalfATurn) {
    struct Held {
        int flag;  // 1 direction, 0 slope
        const wchar_t* value;
    };
    const Held held[] = {{1, L"0"}, {1, L"pi"}, {0, L"0"}, {1, L"pi"}, {1, L"0"}};
    ktItemWeakRef last;
    int k = 0;
    for (const Held& h : held) {
        const double t = 0.9 * k++;
        const ktItemWeakRef a = Point(-6.2 + t, -4.1 + 0.7 * t);
        const ktItemWeakRef b = Point(-3.1 + t, -3.4 + 0.7 * t);
        const ktItemWeakRef ab = document.AddLineSegment(a, b);
        ASSERT_TRUE(document.AddDirectionConstraint(ab, h.flag, Value(h.value)).lock());
        const ktItemWeakRef c = Point(-5.5 + t, 2.2 - 0.3 * t);
        const ktItemWeakRef d = Point(-2.7 + t, 1.1 - 0.3 * t);
        const ktItemWeakRef cd = document.AddLineSegment(c, d);
        document.AddParallelConstraint(ab, cd, false);
        ASSERT_FALSE(document.TakeFailureReport()) << k;
        for (const ktItemWeakRef& line : {ab, cd})
            for (const bool direction : {false, true})
                ASSERT_TRUE(
                    document.AddDirectionMeasure(line, direction, ktItemSymbolicResult::kRealMode, nullptr, nullptr, false)
                        .lock());
        last = d;
    }
    for (const auto& measure : AllOf<ktDirectionMeasure>(document))
        if (measure->GetDirectionType() == ktDirection::kSlopeType) {
            const double slope = measure->GetNumericValue().GetValue();
            EXPECT_EQ(slope, 0.0);
            EXPECT_FALSE(std::signbit(slope)) << "a slope of nothing writes no sign";
        }
    ExpectExactThroughDragAndReopen<ktDirectionMeasure>(last, {0.0, std::numbers::pi});
}

// Segments held parallel apart have lines that meet nowhere: the measure found no vertex to
// draw its arc from and showed nothing in every quadrant, where the same figure read back
// from its file, its lines meeting far away by a rounding, opened by half a turn in two of
// them (a saved pi came back as 0). The opening is the one between the two arms, which
// need no vertex: nothing where they run the same way, half a turn where they run apart.
TEST_F(HeldParallel, SegmentsHeldParallelApartOpenAsTheirArmsRun) {
    struct Pair {
        s_point a, b, c, d;  // the segments AB and CD, drawn running the same way or apart
    };
    const auto at = [](double x, double y) { return s_point(HBReal(x), HBReal(y)); };
    const Pair pairs[] = {
        {at(-5.2, -3.1), at(1.4, -1.3), at(2.9, 2.2), at(-3.3, 0.4)},
        {at(-6.4, 4.3), at(-1.2, 6.1), at(-5.8, 1.9), at(0.7, 3.6)},
        {at(0.5, -6.2), at(3.1, -0.4), at(5.9, -1.1), at(4.2, -5.8)},
    };
    ktItemWeakRef last;
    for (const Pair& pair : pairs) {
        const ktItemWeakRef ab = document.AddLineSegment(document.AddPoint(pair.a, HBReal(0.0)),
                                                         document.AddPoint(pair.b, HBReal(0.0)));
        last = document.AddPoint(pair.c, HBReal(0.0));
        const ktItemWeakRef cd = document.AddLineSegment(last, document.AddPoint(pair.d, HBReal(0.0)));
        document.AddParallelConstraint(ab, cd, false);
        ASSERT_FALSE(document.TakeFailureReport());
        for (const bool first : {false, true})
            for (const bool second : {false, true})
                ASSERT_TRUE(document
                                .AddAngleMeasure(dvAngleQuadrant(first, second), ab, cd, ktItemSymbolicResult::kRealMode,
                                                 nullptr, nullptr, false)
                                .lock());
    }
    // Each measure against its arms: each line's run from its start to its end, turned
    // round where the quadrant takes the line's other side.
    const auto expectOpeningsOfTheArms = [](ktDoc& figure, const char* when) {
        figure.Recompute(false);
        int halfTurns = 0;
        int nothings = 0;
        for (const auto& measure : AllOf<ktAngleMeasure>(figure)) {
            const auto run = [&](int index) {
                const auto line = ktItemLock<ktLine>(figure.FindItemForObject(measure->GetParentObject(index), false));
                const s_point start = line->GetStartPointObject()->as_point();
                const s_point end = line->GetEndPointObject()->as_point();
                return s_vector(end - start);
            };
            const dvAngleQuadrant quadrant = measure->GetAngleQuadrant();
            const s_vector first = quadrant.GetFirstFlag() ? run(0) : run(0).Negated();
            const s_vector second = quadrant.GetSecondFlag() ? run(1) : run(1).Negated();
            const double expected = Dot(first, second).GetValue() > 0 ? 0.0 : std::numbers::pi;
            ++(expected == 0.0 ? nothings : halfTurns);
            EXPECT_EQ(measure->GetNumericValue().GetValue(), expected)
                << when << ", quadrant " << quadrant.GetFirstFlag() << quadrant.GetSecondFlag();
        }
        EXPECT_EQ(nothings, 6) << when;
        EXPECT_EQ(halfTurns, 6) << when;
    };
    expectOpeningsOfTheArms(document, "as built");
    Drag(last, 0.35, -0.55);
    ASSERT_FALSE(document.TakeFailureReport());
    expectOpeningsOfTheArms(document, "dragged");
    ktDoc again;
    ASSERT_NO_FATAL_FAILURE(ExpectTwoReopeningsWriteTheSavedText(again));
    expectOpeningsOfTheArms(again, "opened twice");
    again.StopAllEvaluations();
}

// A segment whose ends have met but which still passes through a third point, or is held
// along a direction, lies on that line either way round. Live it kept the way its ends had
// before they met, read back it faced the way of the stand-in line: its direction, the
// angles at it and the labels of these came back a half turn off. Either way it now faces
// that one way.
TEST_F(MetEnds, ASegmentThroughAThirdPointComesBackTheSameWay) {
    const struct {
        const char* name;
        double bx, by;   // B before it meets A at the origin
        bool incidence;  // through J = 2B held there, else held at B's slope
    } cases[] = {
        {"through a point, drawn up to the right", 3, 1, true},
        {"through a point, drawn down to the left", -3, -1, true},
        {"held at a slope, drawn down to the left", -1, -4, false},
        {"held at a slope, drawn up to the right", 1, 4, false},
    };
    const temporary_folder::TemporaryFolder folder{"qb_met_ends_through_"};
    for (const auto& figureCase : cases) {
        SCOPED_TRACE(figureCase.name);
        ktDoc figure;
        figure.SetDocIO(std::make_shared<ktDocFileIO>());
        const auto point = [&](double x, double y) { return figure.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); };
        const ktItemWeakRef a = point(0, 0);
        const ktItemWeakRef b = point(figureCase.bx, figureCase.by);
        const ktItemWeakRef c = point(-1, 2);
        const ktItemWeakRef ab = figure.AddLineSegment(a, b);
        const ktItemWeakRef ac = figure.AddLineSegment(a, c);
        figure.AddAngleMeasure(dvAngleQuadrant(true, true), ab, ac, ktItemSymbolicResult::kRealMode, nullptr, nullptr,
                               false);
        if (figureCase.incidence) {
            const ktItemWeakRef j = point(2 * figureCase.bx, 2 * figureCase.by);
            const std::wstring at = L"(" + std::to_wstring(2 * figureCase.bx) + L", " + std::to_wstring(2 * figureCase.by) + L")";
            ASSERT_TRUE(figure.AddCoordinateConstraint(j, Value(at.c_str())).lock());
            ASSERT_TRUE(figure.AddIncidence(j, ab).lock());
        } else {
            const std::wstring slope = std::to_wstring(static_cast<int>(figureCase.by / figureCase.bx));
            ASSERT_TRUE(figure.AddDirectionConstraint(ab, 0, Value(slope.c_str())).lock());
        }
        figure.AddDistanceConstraint(a, b, Value(L"0"));
        ASSERT_FALSE(figure.TakeFailureReport());
        const std::vector<double> live = Shown(figure);
        ASSERT_FALSE(live.empty());
        // AB lies along the line through J or at the slope held, either way round.
        const double turns = (live[0] - std::atan(figureCase.by / figureCase.bx)) / std::numbers::pi;
        EXPECT_NEAR(turns, std::round(turns), 1e-9) << "direction " << live[0];
        const auto points = AllOf<ktPoint>(figure);
        ASSERT_LT((points[0]->GetPositionOrOrigin() - points[1]->GetPositionOrOrigin()).Length().GetValue(), 1e-12);

        ASSERT_NO_FATAL_FAILURE(ExpectReopenAndUndoRedoKeepIt(figure, (folder / "met.qb").wstring(), live, Shown));
        figure.StopAllEvaluations();
    }
}

// A line drawn perpendicular or parallel to a segment through one of its ends takes the
// quadrant the figure shows. Once the segment's ends have met (held by an angle to
// another segment), a file or an undo step keeps only its ends, and read back the segment
// showed only its stand-in line when the quadrant was taken: the drawn line came back
// turned round, its equation written negated and its measures a half turn off.
TEST_F(MetEnds, ALineDrawnOnASegmentWhoseEndsMetComesBackTheSameWay) {
    using AddLine = ktItemWeakRef (ktDoc::*)(const ktItemWeakRef&, const ktItemWeakRef&);
    const struct {
        const char* name;
        AddLine add;
    } lines[] = {{"a perpendicular line", &ktDoc::AddPerpendicularLine}, {"a parallel line", &ktDoc::AddParallelLine}};
    const temporary_folder::TemporaryFolder folder{"qb_met_ends_lines_"};
    for (const auto& line : lines) {
        for (const bool first : {false, true}) {
            for (const bool second : {false, true}) {
                SCOPED_TRACE(testing::Message() << line.name << ", quadrant " << first << second);
                ktDoc figure;
                figure.SetDocIO(std::make_shared<ktDocFileIO>());
                const auto point = [&](double x, double y) {
                    return figure.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0));
                };
                // A, C and E; AC and EA at an angle of pi/3; the line through A; then CE
                // held parallel to AC, which leaves E nowhere but at A.
                const ktItemWeakRef a = point(0, 0);
                const ktItemWeakRef c = point(3, 1);
                const ktItemWeakRef e = point(1, 3);
                const ktItemWeakRef ac = figure.AddLineSegment(a, c);
                const ktItemWeakRef ce = figure.AddLineSegment(c, e);
                const ktItemWeakRef ea = figure.AddLineSegment(e, a);
                ASSERT_TRUE(figure.AddAngleConstraint(dvAngleQuadrant(first, second), ac, ea, Value(L"pi/3")).lock());
                ASSERT_TRUE((figure.*line.add)(ea, a).lock());
                ASSERT_TRUE(figure.AddParallelConstraint(ce, ac, false).lock());
                ASSERT_FALSE(figure.TakeFailureReport());
                figure.Recompute(false);
                const auto points = AllOf<ktPoint>(figure);
                ASSERT_EQ(points.size(), 3U);
                ASSERT_LT((points[0]->GetPositionOrOrigin() - points[2]->GetPositionOrOrigin()).Length().GetValue(), 1e-12);
                ASSERT_NO_FATAL_FAILURE(ExpectReopenedAndUndoneToTheSavedText(figure, folder / "met.qb"));
            }
        }
    }
}

// A segment CF held at right angles to a vector CA, whose ends are then made to meet: its
// line, through the point where they met, kept the way the right angle's quadrant turned it
// while its ends were apart, and read back (or undone and redone) the quadrant was taken
// again with the ends met, and the segment came back turned round: an angle measured
// against it was 0 in the figure and pi in its file. It faces the way of the line of met
// ends in both.
TEST_F(MetEnds, ASegmentHeldAtRightAnglesWhoseEndsMetComesBackTheSameWay) {
    const temporary_folder::TemporaryFolder folder{"qb_met_ends_right_angle_"};
    for (const double side : {1.0, -1.0}) {
        for (const bool first : {false, true}) {
            for (const bool second : {false, true}) {
                SCOPED_TRACE(testing::Message() << "F on side " << side << ", quadrant " << first << second);
                ktDoc figure;
                figure.SetDocIO(std::make_shared<ktDocFileIO>());
                const auto point = [&](double x, double y) {
                    return figure.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0));
                };
                const ktItemWeakRef a = point(3, 2);
                const ktItemWeakRef c = point(1, 1);
                const ktItemWeakRef f = point(1 - side, 1 + 2 * side);
                const ktItemWeakRef d = point(-1, 4);
                const ktItemWeakRef ca = figure.AddVector(c, a);
                const ktItemWeakRef cf = figure.AddLineSegment(c, f);
                const ktItemWeakRef da = figure.AddVector(d, a);
                ASSERT_TRUE(figure.AddPerpendicularConstraint(ca, cf).lock());
                ASSERT_TRUE(figure.AddDistanceConstraint(c, f, Value(L"0")).lock());
                ASSERT_FALSE(figure.TakeFailureReport());
                ASSERT_TRUE(figure.AddAngleMeasure(dvAngleQuadrant(first, second), da, cf,
                                                   ktItemSymbolicResult::kRealMode, nullptr, nullptr, false)
                                .lock());
                figure.Recompute(false);
                const auto points = AllOf<ktPoint>(figure);
                ASSERT_EQ(points.size(), 4U);
                ASSERT_LT((points[1]->GetPositionOrOrigin() - points[2]->GetPositionOrOrigin()).Length().GetValue(),
                          1e-12);
                ASSERT_NO_FATAL_FAILURE(ExpectReopenedAndUndoneToTheSavedText(figure, folder / "met.qb"));
            }
        }
    }
}

// A segment from a regular triangle's centre to a corner, with another corner then put on
// it: the triangle shrinks to its centre, and the segment's ends meet there. Nothing but
// that point holds the segment's line, and it kept the way the segment ran before its ends
// met, while a file or an undo step keeps only the ends: read back, it lay along the x
// axis, and its direction and the angles at it came back other values. Held only where its
// ends met, it now lies along the x axis, live as read back.
TEST_F(MetEnds, ASegmentHeldOnlyWhereItsEndsMetLiesAlongTheXAxis) {
    const struct {
        const char* name;
        double x, y;      // the first corner before the triangle shrinks
        bool fromCentre;  // drawn from the centre to the corner, else the other way
        bool vector;
    } cases[] = {
        {"a segment from a corner to the centre", -6.777, -6.67, false, false},
        {"a segment from the centre to a corner", -6.777, -6.67, true, false},
        {"a vector from a corner to the centre", 1, -3, false, true},
        {"a vector from the centre to a corner", 1, -3, true, true},
    };
    const temporary_folder::TemporaryFolder folder{"qb_met_ends_centre_"};
    for (const auto& figureCase : cases) {
        SCOPED_TRACE(figureCase.name);
        ktDoc figure;
        figure.SetDocIO(std::make_shared<ktDocFileIO>());
        const auto point = [&](double x, double y) { return figure.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); };
        const ktItemWeakRef centre = point(-2.2, -7.6);
        const ktItemWeakRef corner = point(figureCase.x, figureCase.y);
        ASSERT_TRUE(figure.AddNGon(centre, corner, SymScalar(3), {}).lock());
        const ktItemWeakRef from = figureCase.fromCentre ? centre : corner;
        const ktItemWeakRef to = figureCase.fromCentre ? corner : centre;
        const ktItemWeakRef radius = figureCase.vector ? figure.AddVector(from, to) : figure.AddLineSegment(from, to);
        ASSERT_TRUE(
            figure.AddDirectionMeasure(radius, true, ktItemSymbolicResult::kRealMode, nullptr, nullptr, false).lock());
        std::shared_ptr<ktPoint> other;
        for (const auto& each : AllOf<ktPoint>(figure))
            if (!other && each != centre.lock() && each != corner.lock()) other = each;
        ASSERT_TRUE(other);
        ASSERT_TRUE(figure.AddIncidence(other, radius).lock());
        ASSERT_FALSE(figure.TakeFailureReport());
        figure.Recompute(false);
        for (const auto& each : AllOf<ktPoint>(figure))
            ASSERT_LT((each->GetPositionOrOrigin() - s_point(HBReal(-2.2), HBReal(-7.6))).Length().GetValue(), 1e-9);

        // The segment's measured direction.
        const auto shown = [](ktDoc& document) {
            document.Recompute(false);
            std::vector<double> directions;
            for (const auto& measure : AllOf<ktDirectionMeasure>(document))
                directions.push_back(measure->GetNumericValue().GetValue());
            return directions;
        };
        const std::vector<double> live = shown(figure);
        ASSERT_EQ(live.size(), 1U);
        // Along the x axis, either way round.
        const s_line line = ktItemLock<ktLine>(radius)->GetNumericLine();
        EXPECT_NEAR(line.n.x.GetValue(), 0.0, 1e-12) << "normal (" << line.n.x.GetValue() << ", " << line.n.y.GetValue() << ")";

        ASSERT_NO_FATAL_FAILURE(ExpectReopenAndUndoRedoKeepIt(figure, (folder / "met.qb").wstring(), live, shown));
        figure.StopAllEvaluations();
    }
}

// A triangle EFG shrunk to a point on the line of A, B and C: E on BA, F on AC, |EG| held
// equal to |GF|, GF and FE at pi/3 to BA. Deleting FE solved the figure again, and G was
// placed on the bisector of E and F, which had met: its direction came from the last bits
// of the two, and G landed 3.5e-9 away from F, so GF ran a way of its own, off the angle
// it is held at. The corners stay where they met.
TEST_F(MetEnds, ACornerHeldAsFarFromTwoMetCornersStaysWhereTheyMetWhenASideIsDeleted) {
    const std::string text = R"xml(<?xml version="1.0"?>
<kt app="Quillaby" version="2.0.8">
    <document name="met.qb">
        <point name="A" id="1" index="53" x="-0.3735462066" y="-8.4253434030" draw_index="5"/>
        <point name="B" id="2" index="52" x="-4.0564735377" y="-6.3062396510" draw_index="8"/>
        <point name="C" id="3" index="48" x="0.8522400846" y="-9.1306433167" draw_index="10"/>
        <point name="E" id="5" index="35" x="4.3192872798" y="-11.1255327237" draw_index="23"/>
        <point name="F" id="6" index="34" x="4.3192872798" y="-11.1255327237" draw_index="27"/>
        <point name="G" id="7" index="29" x="4.3192872798" y="-11.1255327237" draw_index="33"/>
        <line_segment id="12" index="51" pt1="2" pt2="1" draw_index="2"/>
        <line_segment id="13" index="47" pt1="1" pt2="3" draw_index="3"/>
        <line_segment id="14" index="44" pt1="3" pt2="2" draw_index="7"/>
        <line_segment id="16" index="28" pt1="6" pt2="5" draw_index="20"/>
        <line_segment id="17" index="24" pt1="5" pt2="7" draw_index="21"/>
        <line_segment id="18" index="21" pt1="7" pt2="6" draw_index="26"/>
        <distance_constraint id="23" index="0" x="-1.6021167266" y="-7.7184414839" draw_index="14">
            <parent id="3"/>
            <parent id="2"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mrow><mi>a</mi></mrow><annotation-xml encoding='MathML-Content'><ci variable-value = "5.66327868752485">a</ci></annotation-xml></semantics></math>]]></symscalar>
        </distance_constraint>
        <incidence id="24" draw_index="29" index="33" point="6" curve="13"/>
        <incidence id="29" draw_index="43" index="10" point="5" curve="12"/>
        <distance_constraint id="31" index="9" x="2.5857636822" y="-10.1280880202" draw_index="45">
            <parent id="6"/>
            <parent id="3"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mrow><mn>4</mn></mrow><annotation-xml encoding='MathML-Content'><cn type = 'integer'>4</cn></annotation-xml></semantics></math>]]></symscalar>
        </distance_constraint>
        <angle_constraint id="32" index="8" x="4.3193738085" y="-11.1254825961" draw_index="0" quadrant="1" counter_clockwise="0" add_pi="0">
            <parent id="12"/>
            <parent id="16"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mfrac><mrow><mi>&pi;</mi></mrow><mrow><mn>3</mn></mrow></mfrac><annotation-xml encoding='MathML-Content'><apply><divide/><cn type = 'constant'>&pi;</cn><cn type = 'integer'>3</cn></apply></annotation-xml></semantics></math>]]></symscalar>
        </angle_constraint>
        <angle_constraint id="33" index="1" x="4.3192007511" y="-11.1255828514" draw_index="1" quadrant="1" counter_clockwise="1" add_pi="0">
            <parent id="18"/>
            <parent id="12"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mfrac><mrow><mi>&pi;</mi></mrow><mrow><mn>3</mn></mrow></mfrac><annotation-xml encoding='MathML-Content'><apply><divide/><cn type = 'constant'>&pi;</cn><cn type = 'integer'>3</cn></apply></annotation-xml></semantics></math>]]></symscalar>
        </angle_constraint>
        <congruence_constraint id="34" draw_index="49" index="1">
            <child id="17"/>
            <child id="18"/>
        </congruence_constraint>
        <parallel_constraint id="35" draw_index="50" index="1">
            <child id="14"/>
            <child id="12"/>
        </parallel_constraint>
        <variables>
            <variable name="a" value="5.6632786875248495" min="3.0450779957" max="12.1803119829" locked="0"/>
        </variables>
    </document>
</kt>)xml";
    const temporary_folder::TemporaryFolder folder{"qb_met_ends_congruence_"};
    const std::filesystem::path file = folder / "met.xml";
    document_text::WriteBytes(file, text);
    ktDoc figure;
    figure.SetDocIO(std::make_shared<ktDocFileIO>());
    ASSERT_TRUE(figure.OnOpenDocument(wxString(file.wstring())));
    const auto named = [&](const wchar_t* name) {
        for (const auto& point : AllOf<ktPoint>(figure))
            if (point->GetEngineObject().GetNameText() == name) return point;
        ADD_FAILURE() << "no point " << wxString(name);
        return std::shared_ptr<ktPoint>();
    };
    const s_point met = named(L"F")->GetPositionOrOrigin();
    // FE is deleted as the window deletes a selection.
    figure.DeselectAll();
    for (const auto& segment : AllOf<ktLineSegment>(figure))
        if (segment->GetStartPointObject() == named(L"F")->GetEngineObject().get() &&
            segment->GetEndPointObject() == named(L"E")->GetEngineObject().get())
            segment->SetSelected(true);
    figure.MarkSelectionOutOfDate();
    figure.DeleteSelectedItems();
    ASSERT_EQ(AllOf<ktLineSegment>(figure).size(), 5U);
    ASSERT_FALSE(figure.TakeFailureReport());
    for (const wchar_t* corner : {L"E", L"F", L"G"}) {
        SCOPED_TRACE(wxString(corner));
        EXPECT_LT((named(corner)->GetPositionOrOrigin() - met).MaxNorm().GetValue(), 1e-9);
    }
    figure.StopAllEvaluations();
}

// A regular triangle about a centre held by its coordinates, with a circle through a
// vertex and the centre: the plan states one side as the n-gon's side, and a vertex on that
// line was taken as placed by the n-gon alone, whichever vertex it was. A vertex put on the
// side opposite it was accepted, and the side's line was drawn through the vertex and one
// end, missing the other end. Each such incidence is refused and leaves the figure as it was.
TEST_F(UserWalkFaults, AVertexOfARegularPolygonPutOnTheOppositeSideIsRefused) {
    const ktItemWeakRef centre = Point(-2.2, -7.6);
    const ktItemWeakRef first = Point(0.71, -8.32);
    const ktItemWeakRef through = Point(1.59, 1.48);
    document.AddNGon(centre, first, SymScalar(3), {});
    document.AddCoordinateConstraint(centre, Value(L"(-2.2, -7.6)"));
    document.AddIncidence(centre, document.AddCircle(through, first));
    ASSERT_FALSE(document.TakeFailureReport());
    std::vector<std::shared_ptr<ktPoint>> vertices;
    for (const auto& point : AllOf<ktPoint>(document))
        if (point != centre.lock() && point != through.lock()) vertices.push_back(point);
    const auto sides = AllOf<ktLineSegment>(document);
    ASSERT_EQ(vertices.size(), 3U);
    ASSERT_EQ(sides.size(), 3U);
    const std::vector<s_point> solved = Points();

    int tried = 0;
    for (const auto& side : sides) {
        for (const auto& vertex : vertices) {
            const gobject* at = vertex->GetEngineObject().get();
            if (side->GetStartPointObject() == at || side->GetEndPointObject() == at) continue;
            ++tried;
            SCOPED_TRACE("vertex " + std::to_string(tried));
            const ktItemWeakRef incidence = document.AddIncidence(vertex, side);
            std::shared_ptr<ktDoc::ConstraintReport> report = document.TakeFailureReport();
            ASSERT_TRUE(report);
            EXPECT_EQ(report->item.lock(), incidence.lock());
            EXPECT_LT(SegmentLinesMissTheirEnds(), 1e-9);
            document.RelaxItems({report->item});
            report.reset();
            EXPECT_LT(SegmentLinesMissTheirEnds(), 1e-9);
            const std::vector<s_point> after = Points();
            ASSERT_EQ(after.size(), solved.size());
            for (std::size_t i = 0; i < solved.size(); ++i) {
                EXPECT_NEAR(after[i].x.GetValue(), solved[i].x.GetValue(), 1e-9) << "point " << i;
                EXPECT_NEAR(after[i].y.GetValue(), solved[i].y.GetValue(), 1e-9) << "point " << i;
            }
        }
    }
    EXPECT_EQ(tried, 3);
}

// A vector held parallel to a segment, its start placed on its line by a distance from a
// point C: the vector's line is built from the segment's, turned the way the two ran when
// the parallel was made. With C dragged along, the start passes the vector's end and the
// vector runs the other way, while its line kept running the old way, unlike the same
// vector read back from its file, whose line runs from its start to its end: an angle
// measured between the vector and the segment showed half a turn and, read back, nothing.
// The vector's line now runs its way from the solve on: every quadrant of the angle reads
// back the same.
TEST_F(UserWalkFaults, AVectorHeldParallelRunsItsOwnWayAndItsAnglesReadBackTheSame) {
    struct Case {
        const char* name;
        double start[2];  // the vector's start; it ends at the segment's end A
        double drag[2];   // C, 2 away from the start, is dragged by this
    };
    const Case cases[] = {
        {"made with the segment, its start dragged past its end", {12.0, 6.0}, {-11.0, 4.0}},
        {"made against the segment, its start dragged past its end", {1.6, 10.2}, {8.0, -3.0}},
        {"made against the segment, its start dragged along", {1.6, 10.2}, {-1.0, 0.5}},
    };
    for (const Case& figureCase : cases) {
        SCOPED_TRACE(figureCase.name);
        ktDoc figure;
        const ktItemWeakRef a = figure.AddPoint(s_point(HBReal(5.06), HBReal(9.07)), HBReal(0.0));
        const ktItemWeakRef b = figure.AddPoint(s_point(HBReal(8.88), HBReal(7.87)), HBReal(0.0));
        const ktItemWeakRef d =
            figure.AddPoint(s_point(HBReal(figureCase.start[0]), HBReal(figureCase.start[1])), HBReal(0.0));
        const ktItemWeakRef c =
            figure.AddPoint(s_point(HBReal(figureCase.start[0] + 0.6), HBReal(figureCase.start[1] + 1.9)), HBReal(0.0));
        const ktItemWeakRef ba = figure.AddLineSegment(b, a);
        const ktItemWeakRef da = figure.AddVector(d, a);
        std::vector<std::shared_ptr<ktAngleMeasure>> angles;
        for (const bool first : {false, true})
            for (const bool second : {false, true})
                angles.push_back(std::dynamic_pointer_cast<ktAngleMeasure>(
                    figure
                        .AddAngleMeasure(dvAngleQuadrant(first, second), da, ba, ktItemSymbolicResult::kRealMode,
                                         nullptr, nullptr, false)
                        .lock()));
        figure.AddParallelConstraint(da, ba, true);
        figure.AddDistanceConstraint(d, c, ktValuePtr(std::wstring(L"2")));
        ASSERT_FALSE(figure.TakeFailureReport());
        c.lock()->SetSelected(true);
        figure.MarkSelectionOutOfDate();
        figure.DragSelection(s_point(HBReal(0.0), HBReal(0.0)),
                             s_point(HBReal(figureCase.drag[0]), HBReal(figureCase.drag[1])),
                             s_point(HBReal(0.0), HBReal(0.0)), s_point(HBReal(8.0), HBReal(-8.0)));
        figure.DragSelectedItems();
        figure.DeselectAll();
        figure.Recompute(false);

        const auto vector = ktItemLock<ktVector>(da);
        const s_vector along = vector->GetEndPointObject()->as_point() - vector->GetStartPointObject()->as_point();
        const s_line line = vector->GetNumericLine();
        EXPECT_GT((line.n.y * along.x - line.n.x * along.y).GetValue(), 0.0) << "the vector's line runs against it";

        ktDoc reopened;
        ASSERT_NO_FATAL_FAILURE(ReadBackThroughASnapshot(figure, reopened));
        const auto read = AllOf<ktAngleMeasure>(reopened);
        ASSERT_EQ(read.size(), angles.size());
        for (std::size_t k = 0; k < angles.size(); ++k)
            EXPECT_NEAR(read[k]->GetNumericValue().GetValue(), angles[k]->GetNumericValue().GetValue(), 1e-9)
                << "quadrant " << k;
        EXPECT_TRUE(edited_document::SameDocumentText(
            edited_document::Comparable(document_text::SnapshotText(figure)),
            edited_document::Comparable(document_text::SnapshotText(reopened))));
        figure.StopAllEvaluations();
        reopened.StopAllEvaluations();
    }
}

// A figure read back from its own text writes that text again, to the last decimal: the
// file's rounding alone must not make the solve after reading move anything.
class ReadBackToTheLetter : public UserWalkFaults {
  protected:
    // Almost half the last place a file writes: a number this far off one it can write is
    // rounded by nearly as much as any.
    static constexpr double kBetweenDecimals = 0.43e-10;
    static void ExpectTheSameTextAfterReadingBack(ktDoc& figure) {
        figure.Recompute(false);
        ASSERT_FALSE(figure.TakeFailureReport());
        std::vector<unsigned char> saved;
        ASSERT_TRUE(ktDocFileIO::WriteFileText(figure, saved));
        const temporary_folder::TemporaryFolder folder("qb_read_back_to_the_letter_");
        const std::filesystem::path path = folder / "figure.xml";
        document_text::WriteBytes(path, std::string(saved.begin(), saved.end()));
        const std::vector<unsigned char> reopened = round_trip::OpenedAndSaved(path);
        // The file's name is the document's once opened from it, and nothing else may change.
        static const std::regex named(R"re(<document name="[^"]*" id="0" title="[^"]*">)re");
        const auto unnamed = [](const std::vector<unsigned char>& text) {
            return std::regex_replace(document_text::Narrow(text), named, "<document>");
        };
        EXPECT_EQ(round_trip::FirstDifference(unnamed(saved), unnamed(reopened)), "");
        figure.StopAllEvaluations();
    }
};

TEST_F(ReadBackToTheLetter, APointFarOutOnAShortSidesLineStaysWhereTheFileHasIt) {
    // The side's line, drawn through its rounded ends, misses a point far out along it by
    // the rounding times the ratio of the point's reach to the side's length.
    struct Case {
        const char* name;
        double side[4];  // the side's ends
        double point[2];  // where the point starts, before it is put on the side's line
    };
    const Case cases[] = {
        {"a side of 0.045, the point 5.3 beyond it", {5.2569443062, 0.8698224646, 5.3023033327, 0.8738119539},
         {-0.06, 0.4}},
        {"a side of 0.004, the point 7 beyond it", {1.3183012771, -2.4718270313, 1.3210447316, -2.4689581249},
         {-3.5, -7.4}},
        {"a steep side of 0.01, the point 9 below it", {-0.7293018347, 3.1170923589, -0.7261349182, 3.1265301877},
         {-3.6, -5.5}},
        {"a side of 0.02, the point between far points", {2.7130948301, 1.9061277492, 2.7316723854, 1.9134068511},
         {-6.1, -1.7}},
    };
    for (const Case& figureCase : cases) {
        SCOPED_TRACE(figureCase.name);
        ktDoc figure;
        const auto at = [&](double x, double y) { return figure.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); };
        // Ends between two numbers the file can write.
        const ktItemWeakRef a = at(figureCase.side[0] + kBetweenDecimals, figureCase.side[1] - kBetweenDecimals);
        const ktItemWeakRef b = at(figureCase.side[2] - kBetweenDecimals, figureCase.side[3] + kBetweenDecimals);
        const ktItemWeakRef side = figure.AddLineSegment(a, b);
        const ktItemWeakRef point = at(figureCase.point[0], figureCase.point[1]);
        ASSERT_TRUE(figure.AddIncidence(point, side).lock());
        // One away from a point beside it, too: the point is where the line meets a circle,
        // and is placed after the side.
        const ktItemWeakRef beside = at(figureCase.point[0] + 0.3, figureCase.point[1] + 0.9);
        ASSERT_TRUE(figure.AddDistanceConstraint(point, beside, Value(L"1")).lock());
        ASSERT_NO_FATAL_FAILURE(ExpectTheSameTextAfterReadingBack(figure));
    }
}

// Two sides AF and AH held congruent put A on the perpendicular bisector of F and H. With
// F and H close, the bisector drawn through their rounded positions turns by the file's
// rounding over their distance, and misses A far out on it by that times A's reach: A was
// counted as off its place and solved again, and moved by more than the file keeps.
TEST_F(ReadBackToTheLetter, TheCommonEndOfCongruentSidesFarOutOnTheBisectorOfTwoClosePointsStaysWhereTheFileHasIt) {
    struct Case {
        const char* name;
        double ends[4];  // F and H
        double across[2];  // the signs of F's rounding across FH; H's is the other way
        double common[2];  // where A starts, before the congruence places it
        const wchar_t* length;  // |AF|
    };
    const Case cases[] = {
        {"F and H 0.0085 apart, A 2 away", {2.2237687636, 5.1121574978, 2.2162608707, 5.1159681256}, {1, 1},
         {1.31, 3.33}, L"2"},
        {"F and H 0.003 apart, A 6 away", {-1.4026318855, 0.7719402218, -1.4000811263, 0.7735190446}, {-1, 1},
         {2.1, -4.1}, L"6"},
    };
    for (const Case& figureCase : cases) {
        SCOPED_TRACE(figureCase.name);
        ktDoc figure;
        const auto at = [&](double x, double y) { return figure.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); };
        // F and H between two numbers the file can write, rounded apart across FH: the
        // bisector turns the most.
        const double dx = figureCase.across[0] * kBetweenDecimals;
        const double dy = figureCase.across[1] * kBetweenDecimals;
        const ktItemWeakRef f = at(figureCase.ends[0] + dx, figureCase.ends[1] + dy);
        const ktItemWeakRef h = at(figureCase.ends[2] - dx, figureCase.ends[3] - dy);
        const ktItemWeakRef a = at(figureCase.common[0], figureCase.common[1]);
        const ktItemWeakRef af = figure.AddLineSegment(a, f);
        const ktItemWeakRef ah = figure.AddLineSegment(a, h);
        ASSERT_TRUE(figure.AddDistanceConstraint(f, a, Value(figureCase.length)).lock());
        ASSERT_TRUE(figure.AddCongruenceConstraint(af, ah, true).lock());
        ASSERT_NO_FATAL_FAILURE(ExpectTheSameTextAfterReadingBack(figure));
    }
}

// A line held at right angles to a hexagon's first radius, through its centre, and read
// with numbers a little off that right angle: which of the two ways round the right angle
// is taken depends on the last decimal read, and a right angle turned as -pi/2 or as
// 3pi/2 gave directions a few roundings apart, so the line's measured direction changed in
// its last places from the first reopening to the second.
TEST_F(UserWalkFaults, ALineAtRightAnglesReadBackWritesTheSameDirectionEveryTime) {
    const std::string text = R"xml(<?xml version="1.0"?>
<kt app="Quillaby" version="2.0.8">
    <document name="walk.qb">
        <point name="A" id="1" index="41" x="7.0883141017" y="-5.0489457597" draw_index="2"/>
        <point name="C" id="2" index="40" x="6.9341058576" y="-3.0548996676" draw_index="4"/>
        <point name="G" id="3" index="25" x="8.7381045517" y="-3.9183744568" draw_index="23"/>
        <point name="H" id="4" index="21" x="8.8923127958" y="-5.9124205489" draw_index="24"/>
        <point name="I" id="5" index="16" x="7.2425223458" y="-7.0429918518" draw_index="25"/>
        <point name="J" id="6" index="11" x="5.4385236516" y="-6.1795170626" draw_index="26"/>
        <point name="K" id="7" index="7" x="5.2843154076" y="-4.1854709705" draw_index="27"/>
        <line_segment id="8" index="39" pt1="2" pt2="1" draw_index="0"/>
        <line_infinite id="9" draw_index="6" index="36" a="-0.0771041220" b="0.9970230461" c="5.5804535165"/>
        <ngon id="17" index="28" center_pt="1" radius_pt="2" symbol_index="3" max_index="5" max_vertex="5" last_seg_exists="1" x="0.0000000000" y="0.0000000000" draw_index="1">
            <symscalar name="sides" evaluate="1"><![CDATA[<math><semantics><mrow><mn>6</mn></mrow><annotation-xml encoding='MathML-Content'><cn type = 'integer'>6</cn></annotation-xml></semantics></math>]]></symscalar>
            <ngon_item id="2" type="point"/>
            <ngon_item id="3" type="point"/>
            <ngon_item id="4" type="point"/>
            <ngon_item id="5" type="point"/>
            <ngon_item id="6" type="point"/>
            <ngon_item id="7" type="point"/>
        </ngon>
        <incidence id="18" draw_index="7" index="35" point="1" curve="9"/>
        <perpendicular id="19" draw_index="8" index="34" line1="8" line2="9"/>
        <direction_measure id="31" name="m" x="0.43" y="-5.56" draw_index="36" direction_type="angle" type="1">
            <parent id="9"/>
        </direction_measure>
    </document>
</kt>)xml";
    const temporary_folder::TemporaryFolder folder{"qb_walk_faults_right_angle_"};
    EXPECT_EQ(round_trip::OpenSaveOpenSaveDifference(std::vector<unsigned char>(text.begin(), text.end()), folder.Path()),
              "");
}

// A line the file keeps by its own numbers, and points on it far out: the file rounds the
// line's unit normal to ten decimals, which turns the line about the origin and misses a
// point 250 out by 1e-8, above the zero test. The line read was counted as off its point
// and moved through it along its normal, or the point onto it, by more than the file keeps,
// and the next save wrote other numbers (seed 162 at step 8104).
TEST_F(UserWalkFaults, ALineThroughAPointFarOutReadsBackWhereTheFileHasIt) {
    struct Case {
        const char* name;
        const char* figure;  // between the document's tags
    };
    const Case cases[] = {
        {"the point alone on the line",
         R"xml(<point name="F" id="2" index="39" x="120.6014137720" y="-216.4374535219" draw_index="5"/>
        <line_infinite id="12" draw_index="10" index="35" a="-0.8616182997" b="-0.5075568004" c="-5.9419163310"/>
        <incidence id="25" draw_index="27" index="25" point="2" curve="12"/>)xml"},
        {"a second line through the point and one near the origin",
         R"xml(<point name="F" id="2" index="39" x="120.6014137720" y="-216.4374535219" draw_index="5"/>
        <point name="C" id="4" index="33" x="-2.9500000000" y="-6.6990381057" draw_index="15"/>
        <line_infinite id="9" draw_index="3" index="41" a="0.8616182997" b="0.5075568004" c="5.9419163310"/>
        <line_infinite id="12" draw_index="10" index="35" a="-0.8616182997" b="-0.5075568004" c="-5.9419163310"/>
        <incidence id="18" draw_index="7" index="38" point="2" curve="9"/>
        <incidence id="20" draw_index="17" index="32" point="4" curve="9"/>
        <incidence id="25" draw_index="27" index="25" point="2" curve="12"/>)xml"},
    };
    for (const Case& figureCase : cases) {
        SCOPED_TRACE(figureCase.name);
        const std::string text = std::string(R"xml(<?xml version="1.0"?>
<kt app="Quillaby" version="2.0.8">
    <document name="walk.qb">
        )xml") + figureCase.figure + R"xml(
    </document>
</kt>)xml";
        const temporary_folder::TemporaryFolder folder{"qb_walk_faults_far_point_"};
        const std::filesystem::path path = folder / "figure.xml";
        document_text::WriteBytes(path, text);
        const std::string saved = document_text::Narrow(round_trip::OpenedAndSaved(path));
        EXPECT_NE(saved.find(R"(a="-0.8616182997" b="-0.5075568004" c="-5.9419163310")"), std::string::npos) << saved;
        EXPECT_NE(saved.find(R"(x="120.6014137720" y="-216.4374535219")"), std::string::npos) << saved;
    }
}

// Two parallel sets held at right angles to each other (CI at right angles to BC, HC along
// CI, HJ along BC), then CI or HC tied parallel to HJ or BC: the engine refused the tie
// between the two sets, yet they were merged into one item of four lines that the figure
// did not keep, with no failure reported, and read back the file's set of four came back
// as the two sets it was made of. The tie is refused and both sets stay as they were; a
// third line joins a set as before.
TEST_F(ReadBackToTheLetter, ParallelSetsHeldAtRightAnglesAreNotMergedIntoOne) {
    const ktItemWeakRef b = Point(3.37, 7.60);
    const ktItemWeakRef c = Point(4.30, 8.78);
    const ktItemWeakRef i = Point(1.95, 10.64);
    const ktItemWeakRef h = Point(3.13, 9.71);
    const ktItemWeakRef j = Point(2.20, 8.53);
    const ktItemWeakRef bc = document.AddLineSegment(b, c);
    const ktItemWeakRef ci = document.AddLineSegment(c, i);
    const ktItemWeakRef hc = document.AddLineSegment(h, c);
    const ktItemWeakRef hj = document.AddLineSegment(h, j);
    ASSERT_TRUE(document.AddPerpendicularConstraint(ci, bc).lock());
    ASSERT_TRUE(document.AddParallelConstraint(hc, ci, false).lock());
    ASSERT_TRUE(document.AddParallelConstraint(bc, hj, false).lock());
    ASSERT_FALSE(document.TakeFailureReport());
    const std::string before = edited_document::Comparable(document_text::SnapshotText(document));

    for (const auto& [first, second] : {std::pair{ci, hj}, std::pair{hc, bc}}) {
        EXPECT_TRUE(document.AddParallelConstraint(first, second, true).expired());
        EXPECT_FALSE(document.TakeFailureReport());
        EXPECT_EQ(AllOf<ktParallelConstraint>(document).size(), 2U);
        EXPECT_TRUE(edited_document::SameDocumentText(
            before, edited_document::Comparable(document_text::SnapshotText(document))));
    }
    // A line at neither set's angle joins one, and the figure turns it along the set.
    const ktItemWeakRef k = Point(6.1, 5.2);
    const ktItemWeakRef ck = document.AddLineSegment(c, k);
    const ktItemWeakRef joined = document.AddParallelConstraint(ck, bc, true);
    ASSERT_FALSE(document.TakeFailureReport());
    ASSERT_TRUE(joined.lock());
    EXPECT_EQ(AllOf<ktParallelConstraint>(document).size(), 2U);
    const auto direction = [](const ktItemWeakRef& segment) {
        const auto line = ktItemLock<ktLineSegment>(segment);
        const s_point p = line->GetStartPointObject()->as_point();
        const s_point q = line->GetEndPointObject()->as_point();
        return std::atan2((q.y - p.y).GetValue(), (q.x - p.x).GetValue());
    };
    EXPECT_NEAR(std::remainder(direction(ck) - direction(bc), std::numbers::pi), 0.0, 1e-9);
    ASSERT_NO_FATAL_FAILURE(ExpectTheSameTextAfterReadingBack(document));
}
}  // namespace test_user_walk_faults
}  // namespace qb


namespace qb::test_user_walk_faults {

// A figure opened from its file keeps the numbers read where they meet their constraints.
// A point held at the middle of two others (and a line held as their perpendicular
// bisector) is placed through a relation of the three, which has no step of its own and so
// was never measured: after the figure was opened, a slider that moved one end left the
// middle point, and the segments and lines resting on it, where the file had them.
class ReadBackRelations : public UserWalkFaults {
  protected:
    struct Xy {
        double x = 0;
        double y = 0;
    };
    // A and B free, |AB| = s, and C held at their middle with a segment to D (or a line
    // held as the perpendicular bisector of A and B), saved and opened again in `opened`.
    void BuildSaveAndOpen(bool bisector, ktDoc& opened) {
        const ktItemWeakRef a = Point(-1.3, 0.2);
        const ktItemWeakRef b = Point(2.1, 1.7);
        document.AddLineSegment(a, b);
        document.AddDistanceConstraint(a, b, Value(L"s"));
        if (bisector) {
            document.AddPerpendicularBisector(a, b);
        } else {
            const ktItemWeakRef middle = Point(0.4, 0.9);
            document.AddMidpointConstraint(a, b, middle);
            document.AddLineSegment(middle, Point(0.4, -3.1));
        }
        ASSERT_NO_FATAL_FAILURE(SaveAndOpen(opened));
    }
    void SaveAndOpen(ktDoc& opened) {
        ASSERT_FALSE(document.TakeFailureReport());
        ASSERT_TRUE(document.OnSaveDocument(folder_.PathOf("relation.qb")));
        opened.SetDocIO(std::make_shared<ktDocFileIO>());
        ASSERT_TRUE(opened.OnOpenDocument(folder_.PathOf("relation.qb")));
    }
    static void SetVariable(ktDoc& figure, const wchar_t* name, double value) {
        ktVariableContainer& variables = figure.GetVariables();
        variables.Refresh();
        variables.FindVariable(name).SetValue(SymScalar(HBReal(value)));
        variables.ApplyVariable(name);
        ASSERT_FALSE(figure.HasRefusedVariableValues());
    }
    static Xy At(ktDoc& figure, const wchar_t* name) {
        for (const auto& point : AllOf<ktPoint>(figure))
            if (point->GetEngineObject().GetNameText() == name) {
                const s_point p = point->GetEngineObject()->as_point();
                return {p.x.GetValue(), p.y.GetValue()};
            }
        ADD_FAILURE() << "no point " << wxString(name);
        return {};
    }

    temporary_folder::TemporaryFolder folder_{"qb_read_back_relations_"};
};

TEST_F(ReadBackRelations, AMidpointFollowsItsEndsMovedByASliderAfterTheFigureIsOpened) {
    ktDoc opened;
    ASSERT_NO_FATAL_FAILURE(BuildSaveAndOpen(false, opened));
    for (const double length : {5.5, 2.25}) {
        SCOPED_TRACE(testing::Message() << "s = " << length);
        ASSERT_NO_FATAL_FAILURE(SetVariable(opened, L"s", length));
        const Xy a = At(opened, L"A");
        const Xy b = At(opened, L"B");
        const Xy middle = At(opened, L"C");
        EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), length, 1e-9);
        EXPECT_NEAR(middle.x, (a.x + b.x) / 2, 1e-9);
        EXPECT_NEAR(middle.y, (a.y + b.y) / 2, 1e-9);
        EXPECT_LT(LinesMissTheirEnds(opened), 1e-9);
    }
}

TEST_F(ReadBackRelations, APerpendicularBisectorFollowsItsPointsMovedByASliderAfterTheFigureIsOpened) {
    ktDoc opened;
    ASSERT_NO_FATAL_FAILURE(BuildSaveAndOpen(true, opened));
    ASSERT_NO_FATAL_FAILURE(SetVariable(opened, L"s", 5.5));
    const Xy a = At(opened, L"A");
    const Xy b = At(opened, L"B");
    ASSERT_NEAR(std::hypot(b.x - a.x, b.y - a.y), 5.5, 1e-9);
    std::vector<s_line> lines;
    for (const auto& line : AllOf<ktLine>(opened))
        if (!std::dynamic_pointer_cast<ktLineSegment>(line)) lines.push_back(line->GetNumericLine());
    ASSERT_EQ(lines.size(), 1U);
    const double nx = lines[0].n.x.GetValue();
    const double ny = lines[0].n.y.GetValue();
    const double norm = std::hypot(nx, ny);
    // Through the middle of A and B, across AB.
    EXPECT_NEAR((nx * (a.x + b.x) / 2 + ny * (a.y + b.y) / 2 + lines[0].c.GetValue()) / norm, 0.0, 1e-9);
    EXPECT_NEAR((nx * (b.y - a.y) - ny * (b.x - a.x)) / norm, 0.0, 1e-9);
}

// A circle of radius 4 about D, the end of a segment BD held parallel to CB: the centre
// lies on the line BD, and the circle is placed with it (through A, its centre on that
// line). The check that keeps a figure as read measured nothing between a circle and a
// line, so after the figure was opened, a slider that moved B and turned BD left the
// circle where the file had it, and D with it, off the line of its own segment.
TEST_F(ReadBackRelations, ACircleCentredOnALineFollowsTheLineMovedByASliderAfterTheFigureIsOpened) {
    const ktItemWeakRef a = Point(4.44, -3.43);
    const ktItemWeakRef b = Point(4.8, -2.5);
    const ktItemWeakRef c = Point(7.4, -4.0);
    const ktItemWeakRef d = Point(8.3, -4.55);
    const ktItemWeakRef cb = document.AddLineSegment(c, b);
    const ktItemWeakRef bd = document.AddLineSegment(b, d);
    document.AddParallelConstraint(bd, cb, true);
    const ktItemWeakRef circle = document.AddCircle(d, Point(8.3, -8.55));
    document.AddCircleRadiusConstraint(circle, Value(L"4"));
    document.AddIncidence(a, circle);
    document.AddDistanceConstraint(a, b, Value(L"s"));
    document.AddDistanceConstraint(c, a, Value(L"3"));
    document.AddDistanceConstraint(c, b, Value(L"3"));
    ktDoc opened;
    ASSERT_NO_FATAL_FAILURE(SaveAndOpen(opened));
    for (const double length : {1.02, 1.2, 0.9}) {
        SCOPED_TRACE(testing::Message() << "s = " << length);
        ASSERT_NO_FATAL_FAILURE(SetVariable(opened, L"s", length));
        const Xy onCircle = At(opened, L"A");
        const Xy pointB = At(opened, L"B");
        const Xy pointC = At(opened, L"C");
        const Xy centre = At(opened, L"D");
        EXPECT_NEAR(std::hypot(onCircle.x - pointB.x, onCircle.y - pointB.y), length, 1e-9);
        EXPECT_NEAR(std::hypot(onCircle.x - centre.x, onCircle.y - centre.y), 4.0, 1e-9);
        // D on the line CB, as the parallel sides through B put it.
        const double across = (pointC.x - pointB.x) * (centre.y - pointB.y) - (pointC.y - pointB.y) * (centre.x - pointB.x);
        EXPECT_NEAR(across / std::hypot(pointC.x - pointB.x, pointC.y - pointB.y), 0.0, 1e-9);
        EXPECT_LT(LinesMissTheirEnds(opened), 1e-9);
    }
}

}  // namespace qb::test_user_walk_faults

namespace qb::test_user_walk_faults {

// A figure a walk saved, cut down: DA, whose ends met, held at pi/4 through A with D on the
// circle about B through A; CG, made congruent to DA, so that its ends met too; and C at
// the distance c from F. The file places C on G, at c from F to its ten decimals only.
// Read back, D's step, which steps off a place folding a segment onto its other end, took
// the circle's other point, 6 away from A: the solve kept the numbers read for D, but its
// exact value stayed at the other point, and the congruence copied a length of 6 instead
// of 0. With that length right, C's exact place was still a root of the rounding noise in
// c - |FG|. Either way the solve failed, the figure stood as read and the met ends lay
// along the x axis, off the direction held.
TEST_F(UserWalkFaults, MetEndsACongruenceCopiesReadBackSolvedWhereTheFileHasThem) {
    const temporary_folder::TemporaryFolder folder{"qb_walk_faults_met_ends_copied_"};
    const std::string symscalar = "<symscalar name=\"value\" evaluate=\"1\"><![CDATA[<?xml version=\"1.0\" "
                                  "encoding=\"UTF-16\"?><math><semantics>";
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kt app=\"Quillaby\" version=\"2.0.8\">\n"
        "<document name=\"met.xml\" id=\"0\" title=\"met.xml\">\n"
        "<point name=\"A\" id=\"1\" index=\"43\" x=\"-8.0519362436\" y=\"-12.8746157534\" draw_index=\"6\"/>\n"
        "<point name=\"B\" id=\"2\" index=\"42\" x=\"-5.9227746289\" y=\"-10.7611657733\" draw_index=\"9\"/>\n"
        "<point name=\"D\" id=\"3\" index=\"40\" x=\"-8.0519362436\" y=\"-12.8746157534\" draw_index=\"14\"/>\n"
        "<point name=\"F\" id=\"5\" index=\"34\" x=\"-9.0399007191\" y=\"-10.0419621927\" draw_index=\"19\"/>\n"
        "<point name=\"G\" id=\"6\" index=\"30\" x=\"-8.3203133587\" y=\"-8.3545017806\" draw_index=\"22\"/>\n"
        "<point name=\"C\" id=\"7\" index=\"24\" x=\"-8.3203133587\" y=\"-8.3545017806\" draw_index=\"27\"/>\n"
        "<circle id=\"8\" draw_index=\"0\" index=\"41\" center=\"2\" radius=\"1\"/>\n"
        "<line_segment id=\"11\" index=\"37\" pt1=\"3\" pt2=\"1\" draw_index=\"2\"/>\n"
        "<line_segment id=\"15\" index=\"12\" pt1=\"7\" pt2=\"6\" draw_index=\"21\"/>\n"
        "<distance_constraint id=\"17\" index=\"2\" x=\"-7\" y=\"-11.8\" draw_index=\"11\">"
        "<parent id=\"1\"/><parent id=\"2\"/>" + symscalar +
        "<mn>3</mn><annotation-xml encoding='MathML-Content'><cn type = 'integer'>3</cn></annotation-xml>"
        "</semantics></math>]]></symscalar></distance_constraint>\n"
        "<incidence id=\"18\" draw_index=\"18\" index=\"35\" point=\"3\" curve=\"8\"/>\n"
        "<distance_constraint id=\"20\" index=\"1\" x=\"-8.7\" y=\"-9.2\" draw_index=\"30\">"
        "<parent id=\"5\"/><parent id=\"7\"/>" + symscalar +
        "<mi>c</mi><annotation-xml encoding='MathML-Content'><ci variable-value = \"1.83448320016676\">c</ci>"
        "</annotation-xml></semantics></math>]]></symscalar></distance_constraint>\n"
        "<direction_constraint id=\"22\" index=\"3\" x=\"-8.05\" y=\"-12.87\" draw_index=\"1\" angle_slide=\"0\" "
        "direction_type=\"angle\"><parent id=\"11\"/>" + symscalar +
        "<mfrac><mrow><mi>&pi;</mi></mrow><mrow><mn>4</mn></mrow></mfrac><annotation-xml "
        "encoding='MathML-Content'><apply><divide/><cn type = 'constant'>&pi;</cn><cn type = 'integer'>4</cn>"
        "</apply></annotation-xml></semantics></math>]]></symscalar></direction_constraint>\n"
        "<congruence_constraint id=\"24\" draw_index=\"37\" index=\"1\"><child id=\"15\"/><child id=\"11\"/>"
        "</congruence_constraint>\n"
        "<variables><variable name=\"c\" value=\"1.834483200166763\" min=\"0.7071067812\" max=\"2.8284271247\" "
        "locked=\"0\" anim_dur=\"4\" anim_mode=\"once\"/></variables>\n"
        "</document>\n</kt>\n";
    document_text::WriteBytes(folder / "met.xml", text);
    ktDoc opened;
    opened.SetDocIO(std::make_shared<ktDocFileIO>());
    ASSERT_TRUE(opened.OnOpenDocument(folder.PathOf("met.xml")));

    // DA runs at pi/4 (either way round), as held.
    const auto segments = AllOf<ktLineSegment>(opened);
    ASSERT_EQ(segments.size(), 2U);
    const s_line da = segments[0]->GetNumericLine();
    EXPECT_NEAR(std::abs(da.n.x.GetValue() + da.n.y.GetValue()), 0.0, 1e-9)
        << "normal (" << da.n.x.GetValue() << ", " << da.n.y.GetValue() << ")";
    // Every point where the file has it: D on A, C on G.
    const std::vector<std::pair<double, double>> written = {{-8.0519362436, -12.8746157534},
                                                            {-5.9227746289, -10.7611657733},
                                                            {-8.0519362436, -12.8746157534},
                                                            {-9.0399007191, -10.0419621927},
                                                            {-8.3203133587, -8.3545017806},
                                                            {-8.3203133587, -8.3545017806}};
    const auto points = AllOf<ktPoint>(opened);
    ASSERT_EQ(points.size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        const s_point p = points[i]->GetEngineObject()->as_point();
        EXPECT_NEAR(p.x.GetValue(), written[i].first, 1e-9) << "point " << i;
        EXPECT_NEAR(p.y.GetValue(), written[i].second, 1e-9) << "point " << i;
    }
    opened.StopAllEvaluations();
}

namespace {
// Saves the figure to the file and opens that into reopened, as the window's Save and Open do.
void SaveAndOpen(ktDoc& figure, const std::filesystem::path& file, ktDoc& reopened) {
    ASSERT_TRUE(figure.OnSaveDocument(wxString(file.wstring())));
    reopened.SetDocIO(std::make_shared<ktDocFileIO>());
    ASSERT_TRUE(reopened.OnOpenDocument(wxString(file.wstring())));
}
}  // namespace

// A line through a corner of a regular polygon, made to touch the circle about the
// polygon's centre through another corner: the corner lies on the circle, so the line is
// the circle's one tangent there. Read back, the file's rounding left the corner a few
// 1e-11 off the circle and the tangent step took the root of that noise: a tangent turned
// some 1e-5 from the one the figure had (or none, when the corner fell inside).
TEST_F(UserWalkFaults, ALineTouchingACircleAtACornerOnItStaysTheTangentThereWhenReadBack) {
    struct Case {
        double centre[2];
        double corner[2];
        int sides;
    };
    const Case cases[] = {
        {{-1.12002449031, -1.61601915324}, {-3.1, -3.3}, 4},
        {{2.37131234567, 0.41297654321}, {4.0271, -1.9387}, 5},
        {{-0.74161111111, 5.08337777777}, {-5.3117, 3.2069}, 6},
        {{6.1, -2.2}, {5.30041212121, 1.77713434343}, 5},
    };
    for (const Case& figureCase : cases) {
        SCOPED_TRACE(testing::Message()
                     << figureCase.sides << " sides, centre (" << figureCase.centre[0] << ", "
                     << figureCase.centre[1] << ")");
        ktDoc figure;
        figure.SetDocIO(std::make_shared<ktDocFileIO>());
        const auto at = [&](const double(&xy)[2]) {
            return figure.AddPoint(s_point(HBReal(xy[0]), HBReal(xy[1])), HBReal(0.0));
        };
        const ktItemWeakRef centre = at(figureCase.centre);
        const ktItemWeakRef corner = at(figureCase.corner);
        ASSERT_TRUE(figure.AddNGon(centre, corner, SymScalar(figureCase.sides), {}).lock());
        // Another corner: the farthest point from the first.
        ktItemWeakRef other;
        double farthest = 0;
        for (const auto& point : AllOf<ktPoint>(figure)) {
            const double apart =
                (point->GetPositionOrOrigin() - corner.lock()->GetPositionOrOrigin())
                    .Length()
                    .GetValue();
            if (apart > farthest) {
                farthest = apart;
                other = point;
            }
        }
        const ktItemWeakRef circle = figure.AddCircle(centre, other);
        const ktItemWeakRef line =
            figure.AddLineInfinite(s_line(HBReal(0.6), HBReal(0.8), HBReal(1.0)), {});
        ASSERT_TRUE(figure.AddIncidence(corner, line).lock());
        ASSERT_TRUE(figure.AddTangency(line, circle, {}).lock());
        ASSERT_FALSE(figure.TakeFailureReport());

        const temporary_folder::TemporaryFolder folder("qb_tangent_at_a_corner_");
        ktDoc reopened;
        ASSERT_NO_FATAL_FAILURE(SaveAndOpen(figure, folder / "figure.qb", reopened));
        ASSERT_FALSE(reopened.TakeFailureReport());
        for (ktDoc* read : {&figure, &reopened}) {
            SCOPED_TRACE(read == &figure ? "as made" : "read back");
            std::shared_ptr<ktLine> tangent;
            for (const auto& candidate : AllOf<ktLine>(*read))
                if (!std::dynamic_pointer_cast<ktLineSegment>(candidate)) tangent = candidate;
            ASSERT_TRUE(tangent);
            const s_line numeric = tangent->GetNumericLine();
            const double nx = numeric.n.x.GetValue();
            const double ny = numeric.n.y.GetValue();
            // Across the radius to the corner: its normal runs along the radius.
            EXPECT_NEAR(std::abs(nx * (figureCase.corner[1] - figureCase.centre[1]) -
                                 ny * (figureCase.corner[0] - figureCase.centre[0])) /
                            std::hypot(figureCase.corner[0] - figureCase.centre[0],
                                       figureCase.corner[1] - figureCase.centre[1]),
                        0.0, 1e-9);
        }
        EXPECT_TRUE(edited_document::SameDocumentText(
            edited_document::Comparable(document_text::SnapshotText(figure)),
            edited_document::Comparable(document_text::SnapshotText(reopened))));
        figure.StopAllEvaluations();
        reopened.StopAllEvaluations();
    }
}

// Two segments that nearly lie along each other meet where a turn of their lines by the
// file's rounding moves the meeting point by some 1e-6. An angle measure's label stands at
// the clearance from that point; read back, the point came a little closer to it, the
// label was pushed out to the clearance again, and each save and open moved it.
TEST_F(UserWalkFaults, AnAngleLabelOfSegmentsNearlyAlongOneLineStaysWhereItWasSaved) {
    const temporary_folder::TemporaryFolder folder("qb_label_of_nearly_one_line_");
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(testing::Message() << "figure " << k);
        ktDoc figure;
        figure.SetDocIO(std::make_shared<ktDocFileIO>());
        const auto at = [&](double x, double y) {
            return figure.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0));
        };
        // Both along y = m x + 0.1, the second one's ends lifted by 1e-5 either way so that
        // they cross between them; every end between the decimals a file writes.
        const double m = 0.25 + 0.0137 * k;
        const auto along = [&](double x, double lift, double sx, double sy) {
            return at(x + sx * 0.43e-10, m * x + 0.1 + lift + sy * 0.43e-10);
        };
        const ktItemWeakRef ab =
            figure.AddLineSegment(along(-2.1, 0.0, 1, -1), along(4.3, 0.0, -1, 1));
        const ktItemWeakRef cd =
            figure.AddLineSegment(along(-3.7, -1e-5, 1, 1), along(5.9, 1.3e-5, -1, -1));
        for (const bool first : {false, true})
            for (const bool second : {false, true})
                ASSERT_TRUE(figure
                                .AddAngleMeasure(dvAngleQuadrant(first, second), ab, cd,
                                                 ktItemSymbolicResult::kRealMode, nullptr, nullptr,
                                                 false)
                                .lock());
        ktDoc reopened;
        ASSERT_NO_FATAL_FAILURE(
            SaveAndOpen(figure, folder / ("figure" + std::to_string(k) + ".qb"), reopened));
        const auto saved = AllOf<ktAngleMeasure>(figure);
        const auto read = AllOf<ktAngleMeasure>(reopened);
        ASSERT_EQ(read.size(), saved.size());
        for (std::size_t i = 0; i < saved.size(); ++i) {
            const s_point was = saved[i]->GetPositionToStore();
            const s_point is = read[i]->GetPositionToStore();
            EXPECT_NEAR(is.x.GetValue(), was.x.GetValue(), 1e-9) << "label " << i;
            EXPECT_NEAR(is.y.GetValue(), was.y.GetValue(), 1e-9) << "label " << i;
        }
        figure.StopAllEvaluations();
        reopened.StopAllEvaluations();
    }
}

// An angle label read at a place closer to its vertex than half the clearance (the vertex
// of two lines nearly along each other comes back from the file's rounding that far moved,
// seed 10) stands where it was read, and a save and open keeps it there: it was put back a
// whole clearance further out, 1e-4 off what the file said.
TEST_F(UserWalkFaults, AnAngleLabelReadCloseToItsVertexStandsWhereItWasRead) {
    const temporary_folder::TemporaryFolder folder("qb_label_read_close_to_its_vertex_");
    // Two sides crossing at (0.5, 0.25), the label read this far from there along (0.6, 0.8).
    const double reaches[] = {0.0, 2e-5, 4.9e-5, 0.99e-4, 3e-4};
    for (const double reach : reaches) {
        SCOPED_TRACE(testing::Message() << "read " << reach << " from the vertex");
        ktDoc figure;
        figure.SetDocIO(std::make_shared<ktDocFileIO>());
        const auto at = [&](double x, double y) { return figure.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); };
        const ktItemWeakRef ab = figure.AddLineSegment(at(-2.5, -1.25), at(3.5, 1.75));
        const ktItemWeakRef cd = figure.AddLineSegment(at(-1.5, 2.25), at(2.5, -1.75));
        const ktItemWeakRef measure = figure.AddAngleMeasure(dvAngleQuadrant(true, true), ab, cd,
                                                             ktItemSymbolicResult::kRealMode, nullptr, nullptr, false);
        const auto angle = std::dynamic_pointer_cast<ktAngleMeasure>(measure.lock());
        ASSERT_TRUE(angle);
        const s_point read(HBReal(0.5 + 0.6 * reach), HBReal(0.25 + 0.8 * reach));
        angle->PlaceAtReadPosition(read);
        const s_point stored = angle->GetPositionToStore();
        EXPECT_NEAR(stored.x.GetValue(), read.x.GetValue(), 1e-12);
        EXPECT_NEAR(stored.y.GetValue(), read.y.GetValue(), 1e-12);
        ktDoc reopened;
        ASSERT_NO_FATAL_FAILURE(SaveAndOpen(figure, folder / "figure.qb", reopened));
        const auto again = AllOf<ktAngleMeasure>(reopened);
        ASSERT_EQ(again.size(), 1U);
        const s_point reread = again[0]->GetPositionToStore();
        EXPECT_NEAR(reread.x.GetValue(), read.x.GetValue(), 1e-10);
        EXPECT_NEAR(reread.y.GetValue(), read.y.GetValue(), 1e-10);
        figure.StopAllEvaluations();
        reopened.StopAllEvaluations();
    }
}

// A side EC whose ends have met, its slope held at a variable, CF at pi/6 to it and held
// parallel to FE and to a line: a file keeps only the side's ends, so read back it lies on
// the line of met ends until the solve turns it. Its slope measured there (0) went to the
// variable's expression, the side was solved horizontal, CF turned to pi/6 from the x axis
// and C, with the points on it, moved 18.5 along (seed 17). Read back, the figure stands as
// saved.
TEST_F(UserWalkFaults, ASideWhoseEndsMetHeldAtASlopeVariableReadsBackAtThatSlope) {
    const temporary_folder::TemporaryFolder folder("qb_walk_faults_met_slope_");
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kt app=\"Quillaby\" version=\"2.0.8\">\n"
        "<document name=\"met.xml\" id=\"0\" title=\"met.xml\">\n"
        "<point name=\"F\" id=\"1\" index=\"5\" x=\"-7.7155042734\" y=\"7.2214869580\" draw_index=\"1\"/>\n"
        "<point name=\"C\" id=\"2\" index=\"4\" x=\"0.6527257203\" y=\"1.3522254997\" draw_index=\"2\"/>\n"
        "<point name=\"E\" id=\"3\" index=\"3\" x=\"0.6527257203\" y=\"1.3522254997\" draw_index=\"3\"/>\n"
        "<line_segment id=\"9\" index=\"2\" pt1=\"3\" pt2=\"2\" draw_index=\"4\"/>\n"
        "<line_segment id=\"10\" index=\"1\" pt1=\"2\" pt2=\"1\" draw_index=\"5\"/>\n"
        "<line_segment id=\"11\" index=\"6\" pt1=\"1\" pt2=\"3\" draw_index=\"8\"/>\n"
        "<line_infinite id=\"15\" draw_index=\"9\" index=\"7\" a=\"0.5742172309\" b=\"0.8187029814\" "
        "c=\"-1.5033610881\"/>\n"
        "<angle_constraint id=\"17\" index=\"1\" attach_mode=\"constant_clearance\" x=\"0.6528023751\" "
        "y=\"1.3522897185\" draw_index=\"6\" quadrant=\"0\" counter_clockwise=\"0\" add_pi=\"1\">"
        "<parent id=\"10\"/><parent id=\"9\"/><symscalar name=\"value\" evaluate=\"1\"><![CDATA[<?xml "
        "version=\"1.0\" encoding=\"UTF-16\"?><math><semantics><mfrac><mrow><mi>&pi;</mi></mrow><mrow><mn>6</mn>"
        "</mrow></mfrac><annotation-xml encoding='MathML-Content'><apply><divide/><cn type = 'constant'>&pi;</cn>"
        "<cn type = 'integer'>6</cn></apply></annotation-xml></semantics></math>]]></symscalar></angle_constraint>\n"
        "<direction_constraint id=\"18\" index=\"0\" attach_mode=\"constant_clearance\" x=\"0.6528257203\" "
        "y=\"1.3522254997\" draw_index=\"7\" angle_slide=\"0.0000000000\" direction_type=\"slope\">"
        "<parent id=\"9\"/><symscalar name=\"value\" evaluate=\"1\"><![CDATA[<?xml version=\"1.0\" "
        "encoding=\"UTF-16\"?><math><semantics><mrow><mi>a</mi></mrow><annotation-xml encoding='MathML-Content'>"
        "<ci variable-value = \"-2.14889532110586\">a</ci></annotation-xml></semantics></math>]]></symscalar>"
        "</direction_constraint>\n"
        "<parallel_constraint id=\"23\" draw_index=\"10\" index=\"8\"><child id=\"10\"/><child id=\"11\"/>"
        "<child id=\"15\"/></parallel_constraint>\n"
        "</document>\n</kt>\n";
    document_text::WriteBytes(folder / "met.xml", text);
    ktDoc figure;
    figure.SetDocIO(std::make_shared<ktDocFileIO>());
    ASSERT_TRUE(figure.OnOpenDocument(folder.PathOf("met.xml")));
    for (const auto& point : AllOf<ktPoint>(figure)) {
        SCOPED_TRACE(wxString(point->GetEngineObject()->name_text()).ToStdString());
        const s_point at = point->GetEngineObject()->as_point();
        const bool f = point->GetEngineObject()->name_text() == L"F";
        EXPECT_NEAR(at.x.GetValue(), f ? -7.7155042734 : 0.6527257203, 1e-9);
        EXPECT_NEAR(at.y.GetValue(), f ? 7.2214869580 : 1.3522254997, 1e-9);
    }
    for (const auto& segment : AllOf<ktLineSegment>(figure)) {
        if (segment->GetStartPointObject()->name_text() == L"F" || segment->GetEndPointObject()->name_text() == L"F")
            continue;
        const s_line line = segment->GetNumericLine();
        EXPECT_NEAR(-line.n.x.GetValue() / line.n.y.GetValue(), -2.148895321105863, 1e-9) << "the slope of EC";
    }
    figure.StopAllEvaluations();
}

// BA, whose ends have met, runs through H at the distance a from D, and an angle label of
// BA and EB stands where the file has it. The reading placed the label while BA lay on the
// line of met ends; the variables' values set, the solve turned BA to H, and the figure's
// own solve then failed (as it had when saved) and put the figure back there. The label
// kept its offset from the bisector of the line of met ends and stood 3.3e-5 off where it
// was saved (seed 1): a figure read back that cannot be solved places its labels again too.
TEST_F(UserWalkFaults, AnAngleLabelOfAFigureReadBackUnsolvedStandsWhereItWasSaved) {
    const temporary_folder::TemporaryFolder folder("qb_walk_faults_unsolved_label_");
    const std::string value = "<symscalar name=\"value\" evaluate=\"1\"><![CDATA[<?xml version=\"1.0\" "
                              "encoding=\"UTF-16\"?><math><semantics><mrow>";
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kt app=\"Quillaby\" version=\"2.0.8\">\n"
        "<document name=\"unsolved.xml\" id=\"0\" title=\"unsolved.xml\">\n"
        "<point name=\"A\" id=\"1\" index=\"32\" x=\"-8.5763691259\" y=\"3.6414694592\" draw_index=\"4\"/>\n"
        "<point name=\"B\" id=\"2\" index=\"31\" x=\"-8.5763691259\" y=\"3.6414694592\" draw_index=\"9\"/>\n"
        "<point name=\"C\" id=\"3\" index=\"30\" x=\"-3.6251748475\" y=\"6.2976381650\" draw_index=\"11\"/>\n"
        "<point name=\"E\" id=\"4\" index=\"28\" x=\"-6.9259710331\" y=\"4.5268590278\" draw_index=\"13\"/>\n"
        "<point name=\"D\" id=\"5\" index=\"19\" x=\"-10.2267672187\" y=\"2.7560798906\" draw_index=\"22\"/>\n"
        "<point name=\"H\" id=\"6\" index=\"8\" x=\"-9.9602634216\" y=\"2.5775182264\" draw_index=\"30\"/>\n"
        "<line_segment id=\"8\" index=\"26\" pt1=\"1\" pt2=\"3\" draw_index=\"2\"/>\n"
        "<line_segment id=\"9\" index=\"23\" pt1=\"4\" pt2=\"2\" draw_index=\"7\"/>\n"
        "<line_segment id=\"11\" index=\"15\" pt1=\"2\" pt2=\"1\" draw_index=\"3\"/>\n"
        "<midpoint_constraint id=\"14\" index=\"11\" pt1=\"3\" pt2=\"5\" midpoint=\"4\"/>\n"
        "<incidence id=\"15\" draw_index=\"32\" index=\"7\" point=\"6\" curve=\"11\"/>\n"
        "<distance_constraint id=\"18\" index=\"1\" attach_mode=\"constant_clearance\" x=\"-10.0935153202\" "
        "y=\"2.6667990585\" draw_index=\"36\"><parent id=\"5\"/><parent id=\"6\"/>" +
        value +
        "<mi>a</mi></mrow><annotation-xml encoding='MathML-Content'><ci variable-value = \"0.320793612472521\">a"
        "</ci></annotation-xml></semantics></math>]]></symscalar></distance_constraint>\n"
        "<parallel_constraint id=\"19\" draw_index=\"45\" index=\"1\"><child id=\"9\"/><child id=\"8\"/>"
        "</parallel_constraint>\n"
        "<angle_measure id=\"32\" name=\"m[4]\" attach_mode=\"constant_clearance\" x=\"-8.5762851476\" "
        "y=\"3.6415237516\" draw_index=\"35\" type=\"1\" quadrant=\"2\" line0_side=\"positive\" "
        "line1_side=\"positive\" value_is_valid=\"1\"><parent id=\"9\"/><parent id=\"11\"/>" +
        value +
        "<mn>0.16303455397284</mn></mrow><annotation-xml encoding='MathML-Content'><cn type = 'real'>"
        "0.16303455397284</cn></annotation-xml></semantics></math>]]></symscalar></angle_measure>\n"
        "<variables><variable name=\"a\" value=\"0.3207936124725338\" min=\"0.1552902419\" max=\"0.6211609677\" "
        "locked=\"0\" anim_dur=\"4\" anim_mode=\"once\"/></variables>\n"
        "</document>\n</kt>\n";
    document_text::WriteBytes(folder / "unsolved.xml", text);
    ktDoc figure;
    figure.SetDocIO(std::make_shared<ktDocFileIO>());
    ASSERT_TRUE(figure.OnOpenDocument(folder.PathOf("unsolved.xml")));
    ktDoc reopened;
    ASSERT_NO_FATAL_FAILURE(SaveAndOpen(figure, folder / "figure.qb", reopened));
    for (ktDoc* read : {&figure, &reopened}) {
        SCOPED_TRACE(read == &figure ? "read" : "saved and read again");
        const auto angles = AllOf<ktAngleMeasure>(*read);
        ASSERT_EQ(angles.size(), 1U);
        const s_point label = angles[0]->GetPositionToStore();
        EXPECT_NEAR(label.x.GetValue(), -8.5762851476, 1e-9);
        EXPECT_NEAR(label.y.GetValue(), 3.6415237516, 1e-9);
    }
    figure.StopAllEvaluations();
    reopened.StopAllEvaluations();
}

// A triangle EFG whose corners have met, |EG| held equal to |GF|, GF at pi/3 to BA: G is
// placed where the line at that angle through F meets the bisector of E and F. The bisector
// of two points that have met keeps the direction it had while they were apart, but a
// figure read back (from a file or an undo step) never had one: its bisector had no
// direction at all, G could not be placed, the figure stayed as read with GF along the x
// axis, and the angle of CB and GF came back 5pi/6 where it had been 2pi/3.
TEST_F(MetEnds, APointAsFarFromTwoMetCornersIsPlacedInTheFigureReadBack) {
    const std::string text = R"xml(<?xml version="1.0"?>
<kt app="Quillaby" version="2.0.8">
    <document name="met.qb">
        <point name="A" id="1" index="54" x="-0.3735462066" y="-8.4253434030" draw_index="5"/>
        <point name="B" id="2" index="53" x="-4.0564735377" y="-6.3062396510" draw_index="8"/>
        <point name="C" id="3" index="49" x="0.8522400846" y="-9.1306433167" draw_index="10"/>
        <point name="D" id="4" index="36" x="-1.4000000000" y="-0.6000000000" draw_index="18"/>
        <point name="E" id="5" index="35" x="4.3192872798" y="-11.1255327237" draw_index="23"/>
        <point name="F" id="6" index="34" x="4.3192872798" y="-11.1255327237" draw_index="27"/>
        <point name="G" id="7" index="29" x="4.3192872798" y="-11.1255327237" draw_index="33"/>
        <point name="H" id="8" index="25" x="2.5000000000" y="-9.8500000000" draw_index="35"/>
        <point name="I" id="9" index="11" x="0.0815185951" y="-8.4934711378" draw_index="41"/>
        <circle id="10" draw_index="4" index="39" center="3" radius="1"/>
        <circle id="11" draw_index="22" index="14" center="6" radius="5"/>
        <line_segment id="12" index="52" pt1="2" pt2="1" draw_index="2"/>
        <line_segment id="13" index="47" pt1="1" pt2="3" draw_index="3"/>
        <line_segment id="14" index="44" pt1="3" pt2="2" draw_index="7"/>
        <line_infinite id="15" draw_index="30" index="32" a="-0.8667617988" b="0.4987223518" c="-0.9142331073"/>
        <line_segment id="16" index="28" pt1="6" pt2="5" draw_index="20"/>
        <line_segment id="17" index="24" pt1="5" pt2="7" draw_index="21"/>
        <line_segment id="18" index="21" pt1="7" pt2="6" draw_index="26"/>
        <line_infinite id="19" draw_index="38" index="17" a="-0.0014746733" b="0.9999989127" c="9.1318901647"/>
        <distance_constraint id="23" index="48" x="-1.6021167266" y="-7.7184414839" draw_index="14">
            <parent id="3"/>
            <parent id="2"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mrow><mi>a</mi></mrow><annotation-xml encoding='MathML-Content'><ci variable-value = "5.66327868752646">a</ci></annotation-xml></semantics></math>]]></symscalar>
        </distance_constraint>
        <incidence id="24" draw_index="29" index="33" point="6" curve="13"/>
        <incidence id="25" draw_index="31" index="31" point="4" curve="15"/>
        <perpendicular id="26" draw_index="32" index="30" line1="13" line2="15"/>
        <incidence id="27" draw_index="39" index="16" point="3" curve="19"/>
        <perpendicular id="28" draw_index="40" index="15" line1="16" line2="19"/>
        <radius_constraint id="29" index="10" x="0.8522400846" y="-9.1306433167" draw_index="43">
            <parent id="10"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><msqrt><mrow><mn>2</mn></mrow></msqrt><annotation-xml encoding='MathML-Content'><apply><root/><cn type = 'integer'>2</cn></apply></annotation-xml></semantics></math>]]></symscalar>
        </radius_constraint>
        <incidence id="30" draw_index="44" index="9" point="5" curve="12"/>
        <distance_constraint id="31" index="6" x="0.4668793399" y="-8.8120572273" draw_index="45">
            <parent id="3"/>
            <parent id="9"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mrow><mn>1</mn></mrow><annotation-xml encoding='MathML-Content'><cn type = 'integer'>1</cn></annotation-xml></semantics></math>]]></symscalar>
        </distance_constraint>
        <distance_constraint id="32" index="8" x="2.5857636822" y="-10.1280880202" draw_index="46">
            <parent id="6"/>
            <parent id="3"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mrow><mn>4</mn></mrow><annotation-xml encoding='MathML-Content'><cn type = 'integer'>4</cn></annotation-xml></semantics></math>]]></symscalar>
        </distance_constraint>
        <angle_constraint id="33" index="7" x="4.3193738085" y="-11.1254825961" draw_index="0" quadrant="1" counter_clockwise="0" add_pi="0">
            <parent id="12"/>
            <parent id="16"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mfrac><mrow><mi>&pi;</mi></mrow><mrow><mn>3</mn></mrow></mfrac><annotation-xml encoding='MathML-Content'><apply><divide/><cn type = 'constant'>&pi;</cn><cn type = 'integer'>3</cn></apply></annotation-xml></semantics></math>]]></symscalar>
        </angle_constraint>
        <angle_constraint id="34" index="0" x="4.3192007511" y="-11.1255828514" draw_index="1" quadrant="1" counter_clockwise="1" add_pi="0">
            <parent id="18"/>
            <parent id="12"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mfrac><mrow><mi>&pi;</mi></mrow><mrow><mn>3</mn></mrow></mfrac><annotation-xml encoding='MathML-Content'><apply><divide/><cn type = 'constant'>&pi;</cn><cn type = 'integer'>3</cn></apply></annotation-xml></semantics></math>]]></symscalar>
        </angle_constraint>
        <congruence_constraint id="35" draw_index="50" index="1">
            <child id="17"/>
            <child id="18"/>
        </congruence_constraint>
        <parallel_constraint id="36" draw_index="51" index="1">
            <child id="14"/>
            <child id="12"/>
        </parallel_constraint>
        <angle_measure id="42" name="m[6]" x="4.3193717580" y="-11.1254837822" draw_index="48" type="1" quadrant="0" line0_side="positive" line1_side="negative" value_is_valid="1">
            <parent id="14"/>
            <parent id="18"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mrow><mn>2.09439510239319</mn></mrow><annotation-xml encoding='MathML-Content'><cn type = 'real'>2.09439510239319</cn></annotation-xml></semantics></math>]]></symscalar>
        </angle_measure>
        <variables>
            <variable name="a" value="5.663278687526463" min="3.0450779957" max="12.1803119829" locked="0"/>
        </variables>
    </document>
</kt>)xml";
    const temporary_folder::TemporaryFolder folder{"qb_met_ends_bisector_"};
    const std::filesystem::path file = folder / "met.xml";
    document_text::WriteBytes(file, text);
    ktDoc figure;
    figure.SetDocIO(std::make_shared<ktDocFileIO>());
    ASSERT_TRUE(figure.OnOpenDocument(wxString(file.wstring())));
    const auto angles = AllOf<ktAngleMeasure>(figure);
    ASSERT_EQ(angles.size(), 1U);
    EXPECT_NEAR(angles[0]->GetNumericValue().GetValue(), 2 * std::numbers::pi / 3, 1e-9);
    ktDoc reopened;
    ASSERT_NO_FATAL_FAILURE(SaveAndOpen(figure, folder / "again.qb", reopened));
    EXPECT_TRUE(edited_document::SameDocumentText(edited_document::Comparable(document_text::SnapshotText(figure)),
                                                  edited_document::Comparable(document_text::SnapshotText(reopened))));
    reopened.StopAllEvaluations();
    figure.StopAllEvaluations();
}



// D on the circle about B through A and on DA held at pi/4 stands on A, and CG, whose ends
// have met, is held parallel to GD. Deleting the parallel solved the figure again with D
// placed by that circle and line: the place kept fell on A, the other end of DA, and the
// step sent D to the circle's other point on the line, where C could not be placed. The
// failed solve left the figure as it was, CG along GD where nothing held it any longer,
// while the file of it opened solved, CG along the x axis. D keeps the place it stands at.
TEST_F(MetEnds, APointStandingOnTheOtherEndOfItsLineStaysThereWhenAConstraintIsDeleted) {
    const std::string text = R"xml(<?xml version="1.0"?>
<kt app="Quillaby" version="2.0.8">
    <document name="met.qb">
        <point name="A" id="1" index="43" x="-8.0519362436" y="-12.8746157534" draw_index="6"/>
        <point name="B" id="2" index="42" x="-5.9227746289" y="-10.7611657733" draw_index="9"/>
        <point name="D" id="3" index="40" x="-8.0519362436" y="-12.8746157534" draw_index="14"/>
        <point name="E" id="4" index="36" x="-7.3577803422" y="-10.3244065687" draw_index="16"/>
        <point name="F" id="5" index="34" x="-9.0399007191" y="-10.0419621927" draw_index="19"/>
        <point name="G" id="6" index="30" x="-8.3203133587" y="-8.3545017806" draw_index="22"/>
        <point name="C" id="7" index="24" x="-8.3203133587" y="-8.3545017806" draw_index="27"/>
        <circle id="8" draw_index="0" index="41" center="2" radius="1"/>
        <circle id="9" draw_index="3" index="26" center="1" radius="2"/>
        <circle id="10" draw_index="8" index="23" center="2" radius="5"/>
        <line_segment id="11" index="37" pt1="3" pt2="1" draw_index="2"/>
        <line_segment id="12" index="28" pt1="6" pt2="3" draw_index="13"/>
        <line_segment id="13" index="16" pt1="1" pt2="7" draw_index="4"/>
        <line_segment id="14" index="13" pt1="1" pt2="6" draw_index="5"/>
        <line_segment id="15" index="12" pt1="7" pt2="6" draw_index="21"/>
        <distance_constraint id="17" index="2" x="-6.9873554363" y="-11.8178907633" draw_index="11">
            <parent id="1"/>
            <parent id="2"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mrow><mn>3</mn></mrow><annotation-xml encoding='MathML-Content'><cn type = 'integer'>3</cn></annotation-xml></semantics></math>]]></symscalar>
        </distance_constraint>
        <incidence id="18" draw_index="18" index="35" point="3" curve="8"/>
        <distance_constraint id="19" index="8" x="-6.6402774854" y="-10.5427861711" draw_index="25">
            <parent id="2"/>
            <parent id="4"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mfrac><mrow><mn>3</mn></mrow><mrow><mn>2</mn></mrow></mfrac><annotation-xml encoding='MathML-Content'><cn type = 'rational'>3<sep/>2</cn></annotation-xml></semantics></math>]]></symscalar>
        </distance_constraint>
        <distance_constraint id="20" index="1" x="-8.6801070390" y="-9.1982319867" draw_index="30">
            <parent id="5"/>
            <parent id="7"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mrow><mi>c</mi></mrow><annotation-xml encoding='MathML-Content'><ci variable-value = "1.83448320016676">c</ci></annotation-xml></semantics></math>]]></symscalar>
        </distance_constraint>
        <incidence id="21" draw_index="32" index="9" point="5" curve="9"/>
        <direction_constraint id="22" index="3" x="-8.0518438556" y="-12.8745774851" draw_index="1" angle_slide="0.0000000000" direction_type="angle">
            <parent id="11"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mfrac><mrow><mi>&pi;</mi></mrow><mrow><mn>4</mn></mrow></mfrac><annotation-xml encoding='MathML-Content'><apply><divide/><cn type = 'constant'>&pi;</cn><cn type = 'integer'>4</cn></apply></annotation-xml></semantics></math>]]></symscalar>
        </direction_constraint>
        <distance_constraint id="23" index="0" x="-8.1861248012" y="-10.6145587670" draw_index="46">
            <parent id="6"/>
            <parent id="3"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mrow><mi>a</mi></mrow><annotation-xml encoding='MathML-Content'><ci variable-value = "4.52807427094689">a</ci></annotation-xml></semantics></math>]]></symscalar>
        </distance_constraint>
        <congruence_constraint id="24" draw_index="37" index="1">
            <child id="15"/>
            <child id="11"/>
        </congruence_constraint>
        <parallel_constraint id="40" draw_index="50" index="2">
            <child id="15"/>
            <child id="12"/>
        </parallel_constraint>
        <direction_measure id="33" name="m[4]" x="-8.3202133588" y="-8.3545017807" draw_index="38" angle_slide="0.0000000000" direction_type="slope" type="1" value_is_valid="1">
            <parent id="15"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mrow><mo>-</mo><mn>16.8423971992862</mn></mrow><annotation-xml encoding='MathML-Content'><cn type = 'real'>-16.8423971992862</cn></annotation-xml></semantics></math>]]></symscalar>
        </direction_measure>
        <variables>
            <variable name="a" value="4.528074270946891" min="0.5000000000" max="2.0000000000" locked="0"/>
            <variable name="b" value="10.058275162397125" min="0.5000000000" max="2.0000000000" locked="0"/>
            <variable name="c" value="1.8344832001667633" min="0.7071067812" max="2.8284271247" locked="0"/>
        </variables>
    </document>
</kt>)xml";
    const temporary_folder::TemporaryFolder folder{"qb_met_ends_parallel_deleted_"};
    const std::filesystem::path file = folder / "met.xml";
    document_text::WriteBytes(file, text);
    ktDoc figure;
    figure.SetDocIO(std::make_shared<ktDocFileIO>());
    ASSERT_TRUE(figure.OnOpenDocument(wxString(file.wstring())));
    const auto slopeOfCG = [](const ktDoc& document) {
        const auto slopes = AllOf<ktDirectionMeasure>(document);
        return slopes.size() == 1 ? slopes[0]->GetNumericValue().GetValue() : std::nan("");
    };
    ASSERT_NEAR(slopeOfCG(figure), -16.8423972, 1e-7);
    const auto parallels = AllOf<ktParallelConstraint>(figure);
    ASSERT_EQ(parallels.size(), 1U);
    const std::vector<s_point> before = [&] {
        std::vector<s_point> points;
        for (const auto& point : AllOf<ktPoint>(figure)) points.push_back(point->GetPositionOrOrigin());
        return points;
    }();
    figure.DeselectAll();
    parallels[0]->SetSelected(true);
    figure.MarkSelectionOutOfDate();
    figure.DeleteSelectedItems();
    figure.Recompute(false);
    ASSERT_FALSE(figure.TakeFailureReport());
    // Nothing holds CG's line but the point where its ends met: it lies along the x axis.
    EXPECT_NEAR(slopeOfCG(figure), 0.0, 1e-12);
    const auto points = AllOf<ktPoint>(figure);
    ASSERT_EQ(points.size(), before.size());
    for (std::size_t k = 0; k < points.size(); ++k)
        EXPECT_LT((points[k]->GetPositionOrOrigin() - before[k]).MaxNorm().GetValue(), 1e-9) << "point " << k;
    ktDoc reopened;
    ASSERT_NO_FATAL_FAILURE(SaveAndOpen(figure, folder / "deleted.qb", reopened));
    EXPECT_NEAR(slopeOfCG(reopened), slopeOfCG(figure), 1e-12);
    EXPECT_TRUE(edited_document::SameDocumentText(edited_document::Comparable(document_text::SnapshotText(figure)),
                                                  edited_document::Comparable(document_text::SnapshotText(reopened))));
    reopened.StopAllEvaluations();
    figure.StopAllEvaluations();
}

// A and B on the line of DC and BC, |BA| = a, |CA| = 1, BC congruent to DC: the planner
// states |BC| as a - 1 or a + 1 by the order of the three points on the line as it finds
// them. A drag of C past A (the order then A between B and C, so a + 1) could not be
// solved and the figure was put back, but its plan stayed the figure's: the next change
// of a ran it, put C at a + 1 from B and A on the far side of C, a + 2 from B, and the
// distance a held nowhere. Saved, the figure reopened elsewhere.
TEST_F(UserWalkFaults, AVariableChangedAfterAFailedDragSolvesTheFigureFromWhereItWasPutBack) {
    const std::string text = R"xml(<?xml version="1.0"?>
<kt app="Quillaby" version="2.0.8">
    <document name="order.qb">
        <point name="A" id="1" index="46" x="10.3437544216" y="2.8161581614" draw_index="4"/>
        <point name="B" id="2" index="45" x="8.1786909121" y="1.5661581614" draw_index="10"/>
        <point name="C" id="3" index="44" x="9.4777290178" y="2.3161581614" draw_index="14"/>
        <point name="D" id="4" index="43" x="10.7767671235" y="3.0661581614" draw_index="16"/>
        <point name="G" id="7" index="25" x="12.1656860092" y="2.7998794935" draw_index="31"/>
        <line_segment id="11" index="42" pt1="4" pt2="3" draw_index="13"/>
        <line_segment id="12" index="33" pt1="2" pt2="3" draw_index="8"/>
        <distance_constraint id="17" index="1" x="9.2612226667" y="2.1911581613" draw_index="12">
            <parent id="2"/>
            <parent id="1"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mrow><mi>a</mi></mrow><annotation-xml encoding='MathML-Content'><ci variable-value = "2.50000000003369">a</ci></annotation-xml></semantics></math>]]></symscalar>
        </distance_constraint>
        <incidence id="18" draw_index="18" index="39" point="1" curve="11"/>
        <incidence id="19" draw_index="19" index="36" point="2" curve="11"/>
        <distance_constraint id="20" index="7" x="9.9107417195" y="2.5661581614" draw_index="20">
            <parent id="3"/>
            <parent id="1"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mrow><mn>1</mn></mrow><annotation-xml encoding='MathML-Content'><cn type = 'integer'>1</cn></annotation-xml></semantics></math>]]></symscalar>
        </distance_constraint>
        <distance_constraint id="25" index="9" x="11.4712265663" y="2.9330188276" draw_index="40">
            <parent id="4"/>
            <parent id="7"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><msqrt><mrow><mn>2</mn></mrow></msqrt><annotation-xml encoding='MathML-Content'><apply><root/><cn type = 'integer'>2</cn></apply></annotation-xml></semantics></math>]]></symscalar>
        </distance_constraint>
        <direction_constraint id="27" index="11" x="8.8283065576" y="1.9411840433" draw_index="7" angle_slide="0.0000000000" direction_type="angle">
            <parent id="12"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mfrac><mrow><mi>&pi;</mi></mrow><mrow><mn>6</mn></mrow></mfrac><annotation-xml encoding='MathML-Content'><apply><divide/><cn type = 'constant'>&pi;</cn><cn type = 'integer'>6</cn></apply></annotation-xml></semantics></math>]]></symscalar>
        </direction_constraint>
        <distance_constraint id="30" index="0" x="11.2547202154" y="2.8080188276" draw_index="54">
            <parent id="7"/>
            <parent id="1"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mrow><mi>b</mi></mrow><annotation-xml encoding='MathML-Content'><ci variable-value = "1.82200430979553">b</ci></annotation-xml></semantics></math>]]></symscalar>
        </distance_constraint>
        <congruence_constraint id="31" draw_index="49" index="1">
            <child id="11"/>
            <child id="12"/>
        </congruence_constraint>
    </document>
</kt>)xml";
    const temporary_folder::TemporaryFolder folder{"qb_order_after_failed_drag_"};
    const std::filesystem::path file = folder / "order.xml";
    document_text::WriteBytes(file, text);
    ktDoc figure;
    figure.SetDocIO(std::make_shared<ktDocFileIO>());
    ASSERT_TRUE(figure.OnOpenDocument(wxString(file.wstring())));
    const auto at = [&](const wchar_t* name) {
        for (const auto& point : AllOf<ktPoint>(figure))
            if (point->GetEngineObject().GetNameText() == name) return point->GetPositionOrOrigin();
        ADD_FAILURE() << "no point " << wxString(name);
        return s_point();
    };
    const s_point before = at(L"C");
    // C dragged as the drag mode drags it, in one step of two moves: over A, then on.
    figure.DeselectAll();
    for (const auto& point : AllOf<ktPoint>(figure))
        if (point->GetEngineObject().GetNameText() == L"C") point->SetSelected(true);
    figure.MarkSelectionOutOfDate();
    {
        ktDoc::CommandScope drag(&figure, wxS("Drag"));
        const s_point view0(HBReal(0.0), HBReal(0.0));
        const s_point view1(HBReal(8.0), HBReal(-8.0));
        const s_point pointer[] = {s_point(HBReal(1.0), HBReal(1.0)), s_point(HBReal(0.6), HBReal(0.025)),
                                   s_point(HBReal(1.625), HBReal(0.625))};
        figure.DragSelection(pointer[0], pointer[1], view0, view1);
        figure.DragSelection(pointer[1], pointer[2], view0, view1);
        figure.DragSelectedItems();
        drag.SetDiscard(false);
    }
    figure.DeselectAll();
    ASSERT_GT((at(L"C") - before).Length().GetValue(), 0.1) << "the drag moved C";
    ASSERT_NEAR((at(L"B") - at(L"A")).Length().GetValue(), 2.5, 1e-9);

    ktVariableContainer& variables = figure.GetVariables();
    variables.Refresh();
    variables.FindVariable(L"a").SetValue(SymScalar(HBReal(2.325)));
    variables.ApplyVariable(L"a");
    variables.Refresh();
    // Taken or refused, the figure holds a as the engine has it.
    const double a = variables.FindVariable(L"a").GetValue().Value().GetValue();
    EXPECT_NEAR((at(L"B") - at(L"A")).Length().GetValue(), a, 1e-9);
    EXPECT_NEAR((at(L"C") - at(L"A")).Length().GetValue(), 1.0, 1e-9);
    EXPECT_NEAR((at(L"B") - at(L"C")).Length().GetValue(), (at(L"D") - at(L"C")).Length().GetValue(), 1e-9);
    figure.StopAllEvaluations();
}

// A side HJ a thousandth long touching the circle about A through C at its end J, the
// reflection of C in A. Read back, the line drawn through the side's rounded ends was
// kept: it touched the circle to 1e-15, since a line turned about the point where it
// touches moves off the circle only by the square of the turn, but it ran 6e-8 away from
// the tangent at J the figure was saved with, and the side's direction and angles came
// back changed in their eighth place. The line is the tangent at J again.
TEST_F(UserWalkFaults, AShortSideTouchingACircleAtItsEndReadsBackAsTheTangentThere) {
    const std::string text = R"xml(<?xml version="1.0"?>
<kt app="Quillaby" version="2.0.8">
    <document name="touch.qb">
        <point name="C" id="2" index="36" x="-5.1901411648" y="3.5013545441" draw_index="5"/>
        <point name="H" id="3" index="35" x="-5.0108782596" y="9.4986761005" draw_index="8"/>
        <point name="J" id="4" index="32" x="-5.0098588352" y="9.4986454559" draw_index="11"/>
        <point name="A" id="8" index="23" x="-5.1000000000" y="6.5000000000" draw_index="26"/>
        <circle id="10" draw_index="3" index="17" center="8" radius="2"/>
        <line_segment id="13" index="20" pt1="3" pt2="4" draw_index="7"/>
        <midpoint_constraint id="19" index="22" pt1="2" pt2="4" midpoint="8"/>
        <tangency id="21" draw_index="31" index="9" object1="13" object2="10" point="0"/>
    </document>
</kt>)xml";
    const temporary_folder::TemporaryFolder folder{"qb_short_side_touching_"};
    const std::filesystem::path file = folder / "touch.xml";
    document_text::WriteBytes(file, text);
    ktDoc figure;
    figure.SetDocIO(std::make_shared<ktDocFileIO>());
    ASSERT_TRUE(figure.OnOpenDocument(wxString(file.wstring())));
    const auto at = [&](const wchar_t* name) {
        for (const auto& point : AllOf<ktPoint>(figure))
            if (point->GetEngineObject().GetNameText() == name) return point->GetPositionOrOrigin();
        ADD_FAILURE() << "no point " << wxString(name);
        return s_point();
    };
    const auto sides = AllOf<ktLineSegment>(figure);
    ASSERT_EQ(sides.size(), 1U);
    const s_line line = sides[0]->GetNumericLine();
    // The foot of the radius to J on the side's line lies at J.
    const s_vector radius = at(L"J") - at(L"A");
    const double along = (radius.x * line.n.y - radius.y * line.n.x).GetValue() / line.n.Length().GetValue();
    EXPECT_LT(std::abs(along), 1e-12);
    EXPECT_LT(LinesMissTheirEnds(figure), 1e-9);
    figure.StopAllEvaluations();
}

}  // namespace qb::test_user_walk_faults

namespace qb::test_user_walk_faults {

// A circle about G through C, made to touch both CB and DC: both lines are its tangent at
// C, so B, C and D come to lie on one line and G anywhere on its normal at C. The step
// that places a circle through a point and touching two lines took the centre from two
// conditions that were one, and so from the lines' rounding: each solve of the figure, an
// unrelated point added, moved G along the normal, and the figure read back from its file
// put G elsewhere than it was saved.
TEST_F(UserWalkFaults, ACircleTouchingTwoLinesAlongOneAtThePointItPassesThroughKeepsItsCentre) {
    const temporary_folder::TemporaryFolder folder("qb_circle_touching_one_line_twice_");
    // G near C and far from it, on either side of the line.
    struct Case {
        double side;
        double radius;
    };
    const Case cases[] = {{1, 3e-4}, {1, 0.05}, {1, 0.6}, {1, 2.5}, {-1, 3e-4}, {-1, 0.05}, {-1, 0.6}, {-1, 2.5}};
    int index = 0;
    for (const Case& figureCase : cases) {
        SCOPED_TRACE(testing::Message() << "side " << figureCase.side << ", radius " << figureCase.radius);
        ktDoc figure;
        figure.SetDocIO(std::make_shared<ktDocFileIO>());
        const auto at = [&](double x, double y) { return figure.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); };
        // B, C and D nearly along one line through C, G on its normal at C at the distance given.
        const double cx = -7.1604309353;
        const double cy = -10.3205073696;
        const double ux = -0.7805507833;
        const double uy = 0.6250923729;
        const ktItemWeakRef b = at(cx + 12.87 * ux, cy + 12.87 * uy + 0.01);
        const ktItemWeakRef c = at(cx, cy);
        const ktItemWeakRef d = at(cx - 2.84 * ux - 0.02, cy - 2.84 * uy);
        const double away = figureCase.side * figureCase.radius;
        const ktItemWeakRef g = at(cx + away * uy, cy - away * ux);
        const ktItemWeakRef cb = figure.AddLineSegment(c, b);
        const ktItemWeakRef dc = figure.AddLineSegment(d, c);
        const ktItemWeakRef circle = figure.AddCircle(g, c);
        ASSERT_TRUE(figure.AddTangency(cb, circle, {}).lock());
        ASSERT_TRUE(figure.AddTangency(dc, circle, {}).lock());
        ASSERT_FALSE(figure.TakeFailureReport());
        const s_point centre = ktItemLock<ktPoint>(g)->GetEngineObject()->as_point();
        // A point added elsewhere solves the figure again: the centre stays.
        at(-6.3, 1.7);
        const s_point after = ktItemLock<ktPoint>(g)->GetEngineObject()->as_point();
        EXPECT_NEAR(after.x.GetValue(), centre.x.GetValue(), 1e-9);
        EXPECT_NEAR(after.y.GetValue(), centre.y.GetValue(), 1e-9);
        ktDoc reopened;
        ASSERT_NO_FATAL_FAILURE(SaveAndOpen(figure, folder / ("figure" + std::to_string(index++) + ".qb"), reopened));
        EXPECT_TRUE(edited_document::SameDocumentText(
            edited_document::Comparable(document_text::SnapshotText(figure)),
            edited_document::Comparable(document_text::SnapshotText(reopened))));
        figure.StopAllEvaluations();
        reopened.StopAllEvaluations();
    }
}

}  // namespace qb::test_user_walk_faults

namespace qb::test_user_walk_faults {

// DC, whose ends met, held at right angles to DB: its line runs across DB. A slope typed
// for it as a name the figure has no variable of makes an engine variable holding the
// slope shown, and nothing had made the document's record of it: the file wrote no value
// for it, the figure read back measured it again from DC as read, where met ends have no
// direction of their own, and the slope of 0 turned DB, and B with it, upright.
TEST_F(UserWalkFaults, AVariableTypedAsANewNameIsWrittenWithTheValueTheFigureGaveIt) {
    const temporary_folder::TemporaryFolder folder("qb_walk_faults_new_name_");
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kt app=\"Quillaby\" version=\"2.0.8\">\n"
        "<document name=\"met.xml\" id=\"0\" title=\"met.xml\">\n"
        "<point name=\"B\" id=\"1\" index=\"5\" x=\"6.8798620185\" y=\"-2.8238131356\" draw_index=\"3\"/>\n"
        "<point name=\"C\" id=\"2\" index=\"4\" x=\"4.1867645446\" y=\"-1.5019863708\" draw_index=\"8\"/>\n"
        "<point name=\"D\" id=\"3\" index=\"3\" x=\"4.1867645446\" y=\"-1.5019863708\" draw_index=\"10\"/>\n"
        "<line_segment id=\"12\" index=\"2\" pt1=\"3\" pt2=\"1\" draw_index=\"2\"/>\n"
        "<line_segment id=\"13\" index=\"1\" pt1=\"3\" pt2=\"2\" draw_index=\"7\"/>\n"
        "<distance_constraint id=\"19\" index=\"1\" x=\"5.53\" y=\"-2.16\" draw_index=\"24\"><parent id=\"3\"/>"
        "<parent id=\"1\"/><symscalar name=\"value\" evaluate=\"1\"><![CDATA[<?xml version=\"1.0\" "
        "encoding=\"UTF-16\"?><math><semantics><mn>3</mn><annotation-xml encoding='MathML-Content'>"
        "<cn type = 'integer'>3</cn></annotation-xml></semantics></math>]]></symscalar></distance_constraint>\n"
        "<perpendicular id=\"26\" draw_index=\"40\" index=\"0\" line1=\"13\" line2=\"12\"/>\n"
        "</document>\n</kt>\n";
    document_text::WriteBytes(folder / "met.xml", text);
    ktDoc figure;
    figure.SetDocIO(std::make_shared<ktDocFileIO>());
    ASSERT_TRUE(figure.OnOpenDocument(folder.PathOf("met.xml")));
    std::shared_ptr<ktLineSegment> dc;
    for (const auto& segment : AllOf<ktLineSegment>(figure))
        if (segment->GetStartPointObject()->name_text() != L"B" && segment->GetEndPointObject()->name_text() != L"B")
            dc = segment;  // DC or CD: met ends may face either way
    ASSERT_TRUE(dc);
    HBName name;
    ASSERT_TRUE(figure.GetEngine()->NextName(name, 0, true));
    ASSERT_TRUE(figure
                    .AddDirectionConstraint(
                        dc, 0, ktValuePtr(SymExpression(SymScalar(name, HBReal(0.0))), GetAngleMode()))
                    .lock());
    ASSERT_FALSE(figure.TakeFailureReport());
    ktDoc reopened;
    ASSERT_NO_FATAL_FAILURE(SaveAndOpen(figure, folder / "figure.qb", reopened));
    for (ktDoc* read : {&figure, &reopened}) {
        SCOPED_TRACE(read == &figure ? "as made" : "read back");
        const auto points = AllOf<ktPoint>(*read);
        ASSERT_EQ(points.size(), 3U);
        const s_point b = points[0]->GetEngineObject()->as_point();
        EXPECT_NEAR(b.x.GetValue(), 6.8798620185, 1e-9);
        EXPECT_NEAR(b.y.GetValue(), -2.8238131356, 1e-9);
    }
    EXPECT_TRUE(edited_document::SameDocumentText(edited_document::Comparable(document_text::SnapshotText(figure)),
                                                  edited_document::Comparable(document_text::SnapshotText(reopened))));
    figure.StopAllEvaluations();
    reopened.StopAllEvaluations();
}

}  // namespace qb::test_user_walk_faults

namespace qb::test_user_walk_faults {

// A figure a walk saved, cut down: E on the circle about D through C, where the vector DE
// meets it; the circle about F through E touching that circle, so at E from inside; and
// HD, whose ends met, held at pi/3 to CD. Read back, the file's rounding leaves E a few
// 1e-11 beyond the circle the touching one is placed against: the two loci of F's circle
// missed each other by that much, the step found no centre, the solve failed, and HD lay
// along the x axis, off the angle held.
TEST_F(UserWalkFaults, CirclesTouchingOnlyToTheFilesRoundingPlaceTheTouchingCircleWhenReadBack) {
    const temporary_folder::TemporaryFolder folder{"qb_walk_faults_touching_circles_"};
    const std::string symscalar = "<symscalar name=\"value\" evaluate=\"1\"><![CDATA[<?xml version=\"1.0\" "
                                  "encoding=\"UTF-16\"?><math><semantics>";
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kt app=\"Quillaby\" version=\"2.0.8\">\n"
        "<document name=\"touching.xml\" id=\"0\" title=\"touching.xml\">\n"
        "<point name=\"C\" id=\"1\" index=\"55\" x=\"3.1272357981\" y=\"-8.8208399044\" draw_index=\"6\"/>\n"
        "<point name=\"D\" id=\"2\" index=\"53\" x=\"2.2000000000\" y=\"-5.3000000000\" draw_index=\"11\"/>\n"
        "<point name=\"E\" id=\"4\" index=\"45\" x=\"3.2028077037\" y=\"-8.8000652233\" draw_index=\"17\"/>\n"
        "<point name=\"F\" id=\"5\" index=\"44\" x=\"2.6519491451\" y=\"-6.8774225502\" draw_index=\"19\"/>\n"
        "<point name=\"H\" id=\"7\" index=\"38\" x=\"2.2000000000\" y=\"-5.3000000000\" draw_index=\"24\"/>\n"
        "<circle id=\"9\" draw_index=\"4\" index=\"32\" center=\"2\" radius=\"1\"/>\n"
        "<circle id=\"10\" draw_index=\"16\" index=\"31\" center=\"5\" radius=\"4\"/>\n"
        "<line_segment id=\"11\" index=\"48\" pt1=\"1\" pt2=\"2\" draw_index=\"3\"/>\n"
        "<vector id=\"13\" draw_index=\"9\" index=\"34\" pt1=\"2\" pt2=\"4\"/>\n"
        "<line_segment id=\"17\" index=\"10\" pt1=\"7\" pt2=\"2\" draw_index=\"10\"/>\n"
        "<tangency id=\"29\" draw_index=\"46\" index=\"7\" object1=\"9\" object2=\"10\" point=\"0\"/>\n"
        "<angle_constraint id=\"31\" index=\"5\" x=\"2.1999289866\" y=\"-5.3000704067\" draw_index=\"2\" "
        "quadrant=\"0\" counter_clockwise=\"1\" add_pi=\"1\"><parent id=\"11\"/><parent id=\"17\"/>" + symscalar +
        "<mfrac><mrow><mi>&pi;</mi></mrow><mrow><mn>3</mn></mrow></mfrac><annotation-xml "
        "encoding='MathML-Content'><apply><divide/><cn type = 'constant'>&pi;</cn><cn type = 'integer'>3</cn>"
        "</apply></annotation-xml></semantics></math>]]></symscalar></angle_constraint>\n"
        "<incidence id=\"32\" draw_index=\"59\" index=\"4\" point=\"4\" curve=\"9\"/>\n"
        "<direction_constraint id=\"33\" index=\"3\" x=\"2.70\" y=\"-7.05\" draw_index=\"8\" angle_slide=\"0\" "
        "direction_type=\"slope\"><parent id=\"13\"/>" + symscalar +
        "<mi>d</mi><annotation-xml encoding='MathML-Content'><ci variable-value = \"-3.49026559151647\">d</ci>"
        "</annotation-xml></semantics></math>]]></symscalar></direction_constraint>\n"
        "</document>\n</kt>\n";
    document_text::WriteBytes(folder / "touching.xml", text);
    ktDoc opened;
    opened.SetDocIO(std::make_shared<ktDocFileIO>());
    ASSERT_TRUE(opened.OnOpenDocument(folder.PathOf("touching.xml")));

    // HD at pi/3 to CD, either way round.
    std::vector<s_line> lines;
    for (const auto& segment : AllOf<ktLineSegment>(opened))
        if (!std::dynamic_pointer_cast<ktVector>(segment)) lines.push_back(segment->GetNumericLine());
    ASSERT_EQ(lines.size(), 2U);
    const double turn = lines[0].n.x.GetValue() * lines[1].n.x.GetValue() + lines[0].n.y.GetValue() * lines[1].n.y.GetValue();
    EXPECT_NEAR(std::abs(turn), 0.5, 1e-9);
    // Every point where the file has it.
    const std::vector<std::pair<double, double>> written = {{3.1272357981, -8.8208399044},
                                                            {2.2, -5.3},
                                                            {3.2028077037, -8.8000652233},
                                                            {2.6519491451, -6.8774225502},
                                                            {2.2, -5.3}};
    const auto points = AllOf<ktPoint>(opened);
    ASSERT_EQ(points.size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        const s_point p = points[i]->GetEngineObject()->as_point();
        EXPECT_NEAR(p.x.GetValue(), written[i].first, 1e-9) << "point " << i;
        EXPECT_NEAR(p.y.GetValue(), written[i].second, 1e-9) << "point " << i;
    }
    opened.StopAllEvaluations();
}

// A segment BC held tangent to the circle about G through B, then C put on the circle too:
// C meets B, and the segment's line is the tangent at B either way round. Its way was taken
// from the side of G that the line showed before the step: live that was the way the
// segment ran before its ends met, read back (or undone and redone) the stand-in line of
// met ends, and its direction and the angle at it came back a half turn off. Either way
// it now faces the way of the line of met ends.
TEST_F(MetEnds, ASegmentTangentWhereItsEndsMetOnTheCircleComesBackTheSameWay) {
    const struct {
        const char* name;
        double bx, by;  // B on the circle about the origin
        double cx, cy;  // C before it is put on the circle and meets B
    } cases[] = {
        {"centre below, drawn to the right", 1, 4, 3, 5},
        {"centre below, drawn to the left", 1, 4, -3, 5},
        {"centre above, drawn to the right", -1, -4, 3, -3},
        {"centre above, drawn to the left", -1, -4, -3, -3},
        {"centre to the right, drawn up", -4, 1, -5, 3},
        {"centre to the right, drawn down", -4, 1, -3, -3},
        {"centre to the left, drawn up", 4, -1, 5, 3},
        {"centre to the left, drawn down", 4, -1, 3, -3},
    };
    const temporary_folder::TemporaryFolder folder{"qb_met_ends_tangent_"};
    for (const auto& figureCase : cases) {
        SCOPED_TRACE(figureCase.name);
        ktDoc figure;
        figure.SetDocIO(std::make_shared<ktDocFileIO>());
        const auto point = [&](double x, double y) { return figure.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); };
        const ktItemWeakRef g = point(0, 0);
        const ktItemWeakRef b = point(figureCase.bx, figureCase.by);
        const ktItemWeakRef c = point(figureCase.cx, figureCase.cy);
        const ktItemWeakRef circle = figure.AddCircle(g, b);
        const ktItemWeakRef bc = figure.AddLineSegment(b, c);
        const ktItemWeakRef gb = figure.AddLineSegment(g, b);
        ASSERT_TRUE(figure.AddCoordinateConstraint(g, Value(L"(0, 0)")).lock());
        ASSERT_TRUE(figure.AddDistanceConstraint(g, b, Value(L"sqrt(17)")).lock());
        figure.AddDirectionMeasure(bc, true, ktItemSymbolicResult::kRealMode, nullptr, nullptr, false);
        figure.AddAngleMeasure(dvAngleQuadrant(true, true), bc, gb, ktItemSymbolicResult::kRealMode, nullptr, nullptr,
                               false);
        ASSERT_TRUE(figure.AddTangency(bc, circle, {}).lock());
        ASSERT_TRUE(figure.AddIncidence(c, circle).lock());
        ASSERT_FALSE(figure.TakeFailureReport());
        figure.Recompute(false);
        const auto points = AllOf<ktPoint>(figure);
        ASSERT_EQ(points.size(), 3U);
        const s_point met = points[1]->GetPositionOrOrigin();
        ASSERT_LT((met - points[2]->GetPositionOrOrigin()).Length().GetValue(), 1e-12);
        // Across the radius to B, facing up (or right, where it runs up and down).
        const s_line line = ktItemLock<ktLine>(bc)->GetNumericLine();
        EXPECT_NEAR(line.n.x.GetValue() * met.y.GetValue() - line.n.y.GetValue() * met.x.GetValue(), 0.0, 1e-9);
        EXPECT_GT(std::abs(line.n.y.GetValue()) > 1e-9 ? line.n.y.GetValue() : line.n.x.GetValue(), 0.0);
        ASSERT_NO_FATAL_FAILURE(ExpectReopenedAndUndoneToTheSavedText(figure, folder / "met.qb"));
    }
}

// BD, its ends met on the circle about F and held tangent to it, and C, joined to D by a
// side at pi/3 to FA, then put on the circle: the solve moves B and D round the circle.
// It placed B, then BD's line through B touching the circle, then D where that line
// touches: while the line was built, D still stood where B had been, the ends were apart,
// and the line took the way the old one faced. D then met B again, and BD faced a way of
// its own, which the figure read back turned round.
TEST_F(MetEnds, ASegmentTangentWhereItsEndsMetFacesTheWayOfMetEndsWhenTheSolveMovesItsEnds) {
    const std::string text = R"xml(<?xml version="1.0"?>
<kt app="Quillaby" version="2.0.8">
    <document name="met.qb">
        <point name="F" id="1" x="-10.7326977124" y="10.5515383839"/>
        <point name="A" id="2" x="-8.9649307594" y="12.3193053369"/>
        <point name="B" id="3" x="-2.9078261660" y="1.2566467174"/>
        <point name="C" id="4" x="-2.5625493466" y="-0.0319439154"/>
        <point name="D" id="5" x="-2.9078261660" y="1.2566467174"/>
        <circle id="9" center="1" radius="3"/>
        <line_segment id="14" pt1="1" pt2="2"/>
        <line_segment id="16" pt1="3" pt2="5"/>
        <line_segment id="20" pt1="4" pt2="5"/>
        <angle_constraint id="29" x="-6.5256319403" y="14.7586748665" quadrant="3" counter_clockwise="1" add_pi="0">
            <parent id="14"/>
            <parent id="20"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mfrac><mrow><mi>&pi;</mi></mrow><mrow><mn>3</mn></mrow></mfrac><annotation-xml encoding='MathML-Content'><apply><divide/><cn type = 'constant'>&pi;</cn><cn type = 'integer'>3</cn></apply></annotation-xml></semantics></math>]]></symscalar>
        </angle_constraint>
        <tangency id="31" object1="16" object2="9" point="0"/>
        <incidence id="36" point="5" curve="9"/>
    </document>
</kt>)xml";
    const temporary_folder::TemporaryFolder folder{"qb_met_ends_tangent_moved_"};
    const std::filesystem::path file = folder / "met.xml";
    document_text::WriteBytes(file, text);
    ktDoc figure;
    figure.SetDocIO(std::make_shared<ktDocFileIO>());
    ASSERT_TRUE(figure.OnOpenDocument(wxString(file.wstring())));
    const auto named = [&](const wchar_t* name) {
        for (const auto& point : AllOf<ktPoint>(figure))
            if (point->GetEngineObject().GetNameText() == name) return point;
        ADD_FAILURE() << "no point " << wxString(name);
        return std::shared_ptr<ktPoint>();
    };
    const auto circles = AllOf<ktCircle>(figure);
    ASSERT_EQ(circles.size(), 1U);
    std::shared_ptr<ktLineSegment> bd;
    for (const auto& segment : AllOf<ktLineSegment>(figure))
        if (segment->GetStartPointObject() == named(L"B")->GetEngineObject().get()) bd = segment;
    ASSERT_TRUE(bd);
    ASSERT_TRUE(figure.AddDirectionMeasure(bd, true, ktItemSymbolicResult::kRealMode, nullptr, nullptr, false).lock());
    const s_point before = named(L"B")->GetPositionOrOrigin();
    ASSERT_TRUE(figure.AddIncidence(named(L"C"), circles[0]).lock());
    ASSERT_FALSE(figure.TakeFailureReport());
    const s_point met = named(L"B")->GetPositionOrOrigin();
    ASSERT_GT((met - before).Length().GetValue(), 1.0) << "B moved round the circle";
    ASSERT_LT((met - named(L"D")->GetPositionOrOrigin()).Length().GetValue(), 1e-12);
    // Across the radius FB, facing up (it does not run up and down here).
    const s_point centre = named(L"F")->GetPositionOrOrigin();
    const s_line line = bd->GetNumericLine();
    EXPECT_NEAR(line.n.x.GetValue() * (met - centre).y.GetValue() - line.n.y.GetValue() * (met - centre).x.GetValue(),
                0.0, 1e-9);
    EXPECT_GT(line.n.y.GetValue(), 1e-3);
    ASSERT_NO_FATAL_FAILURE(ExpectReopenedAndUndoneToTheSavedText(figure, folder / "met.qb"));
}

// G is held 1 from F and 3/2 from A, with |FA| = 5/2: the two circles touch at G. Read
// back, F and A stand 5/2 apart but for the file's rounding, here 4.8e-11 more, and the
// circles missed each other: no point G, the solve of the figure failed, and the figure
// stood as read, with the segment BD, whose ends have met, on the stand-in line of met
// ends instead of touching the circle about F. Loci that miss by the rounding meet at the
// point read.
TEST_F(MetEnds, APointWhereTwoCirclesTouchIsFoundInTheFigureReadBack) {
    const std::string text = R"xml(<?xml version="1.0"?>
<kt app="Quillaby" version="2.0.8">
    <document name="walk.qb">
        <point name="F" id="1" x="-10.2315292090" y="12.9018180087"/>
        <point name="A" id="2" x="-8.4637622560" y="14.6695849617"/>
        <point name="B" id="3" x="1.1187161117" y="17.2372023018"/>
        <point name="D" id="5" x="1.1187161117" y="17.2372023018"/>
        <point name="G" id="7" x="-9.5244224278" y="13.6089247899"/>
        <circle id="9" center="1" radius="3"/>
        <line_segment id="14" pt1="1" pt2="2"/>
        <line_segment id="16" pt1="3" pt2="5"/>
        <distance_constraint id="25" x="-9.3476457325" y="13.7857014852">
            <parent id="2"/>
            <parent id="1"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mrow><mn>2.5</mn></mrow><annotation-xml encoding='MathML-Content'><cn type = 'real'>2.5</cn></annotation-xml></semantics></math>]]></symscalar>
        </distance_constraint>
        <direction_constraint id="26" x="-9.3475533445" y="13.7857397536" angle_slide="0.0000000000" direction_type="angle">
            <parent id="14"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mfrac><mrow><mi>&pi;</mi></mrow><mrow><mn>4</mn></mrow></mfrac><annotation-xml encoding='MathML-Content'><apply><divide/><cn type = 'constant'>&pi;</cn><cn type = 'integer'>4</cn></apply></annotation-xml></semantics></math>]]></symscalar>
        </direction_constraint>
        <distance_constraint id="30" x="-8.9940923419" y="14.1392548757">
            <parent id="7"/>
            <parent id="2"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mfrac><mrow><mn>3</mn></mrow><mrow><mn>2</mn></mrow></mfrac><annotation-xml encoding='MathML-Content'><cn type = 'rational'>3<sep/>2</cn></annotation-xml></semantics></math>]]></symscalar>
        </distance_constraint>
        <tangency id="31" object1="16" object2="9" point="0">
            <line_properties style="102" width="1"/>
        </tangency>
        <distance_constraint id="39" x="-9.8779758184" y="13.2553713993">
            <parent id="7"/>
            <parent id="1"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mrow><mn>1</mn></mrow><annotation-xml encoding='MathML-Content'><cn type = 'integer'>1</cn></annotation-xml></semantics></math>]]></symscalar>
        </distance_constraint>
    </document>
</kt>)xml";
    const temporary_folder::TemporaryFolder folder{"qb_touching_circles_"};
    const std::filesystem::path file = folder / "touching.xml";
    document_text::WriteBytes(file, text);
    ktDoc figure;
    figure.SetDocIO(std::make_shared<ktDocFileIO>());
    ASSERT_TRUE(figure.OnOpenDocument(wxString(file.wstring())));
    std::map<std::wstring, s_point> at;
    for (const auto& point : AllOf<ktPoint>(figure))
        at[point->GetEngineObject().GetNameText()] = point->GetPositionOrOrigin();
    // G stands as read.
    EXPECT_EQ(at[L"G"].x.GetValue(), -9.5244224278);
    EXPECT_EQ(at[L"G"].y.GetValue(), 13.6089247899);
    std::shared_ptr<ktLineSegment> bd;
    for (const auto& segment : AllOf<ktLineSegment>(figure))
        if (segment->GetStartPointObject()->as_point().x.GetValue() == at[L"B"].x.GetValue()) bd = segment;
    ASSERT_TRUE(bd);
    // BD touches the circle about F at B: its normal runs along FB.
    const s_vector radius = at[L"B"] - at[L"F"];
    const s_line line = bd->GetNumericLine();
    EXPECT_NEAR((line.n.x * radius.y - line.n.y * radius.x).GetValue() / radius.Length().GetValue(), 0.0, 1e-9);
    figure.StopAllEvaluations();
}

// A vector's line is built from another line (at an angle, perpendicular) with the way the
// angle gives it; where the vector's far end then comes down on the other side of its
// start, the line is turned round to run the vector's way once the run is over. What the
// run had built on the line in between took the other way, while a figure read back builds
// it from the line running the vector's way: a segment at an angle to the vector came back
// with its ends swapped, and its angles a half turn off.
class VectorsTurnedRound : public UserWalkFaults {
  protected:
    // The figure of the text, opened, edited, saved and opened again, writes what it did.
    template <typename Edit>
    static void ExpectTheEditReadsBack(const std::string& text, Edit edit) {
        const temporary_folder::TemporaryFolder folder{"qb_vectors_turned_round_"};
        document_text::WriteBytes(folder / "figure.xml", text);
        ktDoc figure;
        figure.SetDocIO(std::make_shared<ktDocFileIO>());
        ASSERT_TRUE(figure.OnOpenDocument(wxString((folder / "figure.xml").wstring())));
        edit(figure);
        ASSERT_FALSE(figure.TakeFailureReport());
        const wxString saved((folder / "saved.qb").wstring());
        ASSERT_TRUE(figure.OnSaveDocument(saved));
        ktDoc reopened;
        reopened.SetDocIO(std::make_shared<ktDocFileIO>());
        ASSERT_TRUE(reopened.OnOpenDocument(saved));
        EXPECT_TRUE(edited_document::SameDocumentText(edited_document::Comparable(document_text::SnapshotText(figure)),
                                                      edited_document::Comparable(document_text::SnapshotText(reopened))));
        figure.StopAllEvaluations();
        reopened.StopAllEvaluations();
    }
    // The segment or vector between the two points named, either way round.
    static ktItemPtr LineBetween(const ktDoc& figure, const wchar_t* one, const wchar_t* other) {
        const auto named = [](const gobject* end, const wchar_t* name) {
            return end != nullptr && HBGObject(const_cast<gobject*>(end)).GetNameText() == name;
        };
        for (const auto& line : AllOf<ktLineSegment>(figure)) {
            const gobject* start = line->GetStartPointObject();
            const gobject* end = line->GetEndPointObject();
            if ((named(start, one) && named(end, other)) || (named(start, other) && named(end, one))) return line;
        }
        ADD_FAILURE() << "no segment " << wxString(one) << wxString(other);
        return nullptr;
    }
};

// Vector CG perpendicular to DE and at pi/3 to EG; AC is then held at pi/4 to EG, and C
// comes down beyond G. CG's line is built from DE at the quadrant the perpendicular took
// when C lay on the other side: the quadrant a file does not keep.
TEST_F(VectorsTurnedRound, ASegmentAtAnAngleToAVectorWhoseEndCrossedItsStartReadsBackTheSameWay) {
    const std::string text = R"xml(<?xml version="1.0"?>
<kt app="Quillaby" version="2.0.8">
    <document name="walk.qb">
        <point name="D" id="1" index="27" x="-3.4507230746" y="12.1860582061" draw_index="1"/>
        <point name="E" id="2" index="26" x="-0.3471341099" y="12.2288319101" draw_index="5"/>
        <point name="A" id="3" index="23" x="2.6000000000" y="0.8000000000" draw_index="9"/>
        <point name="G" id="4" index="21" x="7.1356010520" y="16.6875968358" draw_index="13"/>
        <point name="C" id="5" index="15" x="7.3010715984" y="4.6813286466" draw_index="19"/>
        <point name="I" id="6" index="14" x="-1.2000000000" y="-4.3000000000" draw_index="21"/>
        <point name="K" id="7" index="5" x="-6.6000000000" y="3.6000000000" draw_index="25"/>
        <point name="L" id="8" index="4" x="5.3000000000" y="4.8000000000" draw_index="27"/>
        <point name="B" id="9" index="1" x="4.2000000000" y="-0.4000000000" draw_index="30"/>
        <line_segment id="10" index="24" pt1="1" pt2="2" draw_index="0"/>
        <line_segment id="11" index="20" pt1="2" pt2="4" draw_index="4"/>
        <line_infinite id="12" draw_index="23" index="13" a="-0.8590528152" b="-0.5118869609" c="14.6720214015"/>
        <vector id="13" draw_index="12" index="11" pt1="5" pt2="4"/>
        <line_segment id="14" index="8" pt1="3" pt2="5" draw_index="8"/>
        <distance_constraint id="15" index="17" x="1.1264329451" y="6.5144159551" draw_index="11">
            <parent id="3"/>
            <parent id="2"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mrow><mi>d</mi></mrow><annotation-xml encoding='MathML-Content'><ci variable-value = "11.8027030078404">d</ci></annotation-xml></semantics></math>]]></symscalar>
        </distance_constraint>
        <coordinate_constraint id="16" draw_index="18" index="16" x="2.6000000000" y="0.8000000000">
            <parent id="3"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mfenced><mtable><mtr><mtd><mrow><mn>2.6</mn></mrow></mtd></mtr><mtr><mtd><mrow><mn>0.8</mn></mrow></mtd></mtr></mtable></mfenced><annotation-xml encoding='MathML-Content'><vector><cn type = 'real'>2.6</cn><cn type = 'real'>0.8</cn></vector></annotation-xml></semantics></math>]]></symscalar>
        </coordinate_constraint>
        <perpendicular id="17" draw_index="24" index="12" line1="11" line2="12"/>
        <perpendicular id="18" draw_index="29" index="3" line1="13" line2="10"/>
        <angle_constraint id="19" index="2" x="7.1356498538" y="16.6876841191" draw_index="3" quadrant="3" counter_clockwise="1" add_pi="0">
            <parent id="11"/>
            <parent id="13"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mfrac><mrow><mi>&pi;</mi></mrow><mrow><mn>3</mn></mrow></mfrac><annotation-xml encoding='MathML-Content'><apply><divide/><cn type = 'constant'>&pi;</cn><cn type = 'integer'>3</cn></apply></annotation-xml></semantics></math>]]></symscalar>
        </angle_constraint>
        <distance_constraint id="20" index="0" x="0.3505357992" y="4.1406643233" draw_index="32">
            <parent id="5"/>
            <parent id="7"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mrow><mi>a</mi></mrow><annotation-xml encoding='MathML-Content'><ci variable-value = "13.9430650585133">a</ci></annotation-xml></semantics></math>]]></symscalar>
        </distance_constraint>
        <variables>
            <variable name="a" value="13.943065058513335" min="6.0378823476" max="24.1515293904" locked="0"/>
            <variable name="d" value="11.80270300784044" min="7.0128954295" max="28.0515817180" locked="0"/>
        </variables>
    </document>
</kt>)xml";
    for (const bool quadrant : {false, true}) {
        SCOPED_TRACE(testing::Message() << "quadrant " << quadrant);
        ASSERT_NO_FATAL_FAILURE(ExpectTheEditReadsBack(text, [&](ktDoc& figure) {
            ASSERT_TRUE(figure
                            .AddAngleConstraint(dvAngleQuadrant(quadrant, quadrant), LineBetween(figure, L"A", L"C"),
                                                LineBetween(figure, L"E", L"G"), ktValuePtr(std::wstring(L"pi/4")))
                            .lock());
        }));
    }
}

// Vector DA at pi/3 to FB, segment FE at pi/6 to DA through the midpoint E of DA; a
// shorter |BD| puts D beyond A.
TEST_F(VectorsTurnedRound, ASegmentAtAnAngleToAVectorReadsBackTheSameWayAfterAVariableTurnedTheVector) {
    const std::string text = R"xml(<?xml version="1.0"?>
<kt app="Quillaby" version="2.0.8">
    <document name="walk.qb">
        <point name="A" id="1" index="39" x="-2.6009777704" y="-5.1038822635" draw_index="6"/>
        <point name="B" id="2" index="38" x="-3.6000000000" y="-5.9000000000" draw_index="9"/>
        <point name="D" id="3" index="37" x="-2.1325316128" y="-5.2879244062" draw_index="13"/>
        <point name="E" id="4" index="36" x="-2.3667546916" y="-5.1959033349" draw_index="17"/>
        <point name="F" id="5" index="32" x="-2.5025757080" y="-5.0254659631" draw_index="19"/>
        <point name="I" id="6" index="19" x="-2.8573693897" y="-5.3081999549" draw_index="22"/>
        <point name="J" id="7" index="18" x="-2.4838662310" y="-5.1498927992" draw_index="24"/>
        <point name="G" id="8" index="10" x="-1.6019555408" y="-4.3077645270" draw_index="27"/>
        <circle id="9" draw_index="12" index="14" center="5" radius="3"/>
        <vector id="10" draw_index="5" index="34" pt1="3" pt2="1"/>
        <line_segment id="11" index="30" pt1="5" pt2="2" draw_index="8"/>
        <line_segment id="12" index="28" pt1="4" pt2="5" draw_index="16"/>
        <distance_constraint id="14" index="6" x="-3.1004888852" y="-5.5019411315" draw_index="11">
            <parent id="1"/>
            <parent id="2"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mrow><mi>b</mi></mrow><annotation-xml encoding='MathML-Content'><ci variable-value = "1.27743839992574">b</ci></annotation-xml></semantics></math>]]></symscalar>
        </distance_constraint>
        <distance_constraint id="15" index="0" x="-2.8662658064" y="-5.5939622030" draw_index="15">
            <parent id="2"/>
            <parent id="3"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mrow><mi>a</mi></mrow><annotation-xml encoding='MathML-Content'><ci variable-value = "1.58999999998648">a</ci></annotation-xml></semantics></math>]]></symscalar>
        </distance_constraint>
        <midpoint_constraint id="16" index="33" pt1="1" pt2="3" midpoint="4"/>
        <angle_constraint id="17" index="20" x="-2.3666952813" y="-5.1958228960" draw_index="3" quadrant="2" counter_clockwise="0" add_pi="0">
            <parent id="10"/>
            <parent id="12"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mfrac><mrow><mi>&pi;</mi></mrow><mrow><mn>6</mn></mrow></mfrac><annotation-xml encoding='MathML-Content'><apply><divide/><cn type = 'constant'>&pi;</cn><cn type = 'integer'>6</cn></apply></annotation-xml></semantics></math>]]></symscalar>
        </angle_constraint>
        <midpoint_constraint id="18" index="17" pt1="4" pt2="1" midpoint="7"/>
        <incidence id="19" draw_index="31" index="9" point="6" curve="9"/>
        <incidence id="20" draw_index="33" index="8" point="8" curve="11"/>
        <incidence id="21" draw_index="37" index="7" point="6" curve="11"/>
        <angle_constraint id="22" index="5" x="-2.6008788821" y="-5.1038673941" draw_index="4" quadrant="0" counter_clockwise="1" add_pi="0">
            <parent id="10"/>
            <parent id="11"/>
            <symscalar name="value" evaluate="1"><![CDATA[<math><semantics><mfrac><mrow><mi>&pi;</mi></mrow><mrow><mn>3</mn></mrow></mfrac><annotation-xml encoding='MathML-Content'><apply><divide/><cn type = 'constant'>&pi;</cn><cn type = 'integer'>3</cn></apply></annotation-xml></semantics></math>]]></symscalar>
        </angle_constraint>
        <midpoint_constraint id="23" index="4" pt1="8" pt2="2" midpoint="1"/>
        <variables>
            <variable name="a" value="1.5900000000000003" min="3.0777426793" max="12.3109707172" locked="0"/>
            <variable name="b" value="1.2774383999345225" min="2.5545264238" max="10.2181056953" locked="0"/>
        </variables>
    </document>
</kt>)xml";
    ASSERT_NO_FATAL_FAILURE(ExpectTheEditReadsBack(text, [](ktDoc& figure) {
        ktVariableContainer& variables = figure.GetVariables();
        variables.Refresh();
        variables.FindVariable(L"a").SetValue(SymScalar(HBReal(1.2084)));
        variables.ApplyVariable(L"a");
    }));
}

// Side EB of triangle BDE held at pi/4 to vector EC: the step that solves the angle
// moves E and builds the vector's line from the side's, the other way round from E to C.
// The run turned the vector's line to run its own way after, but left the angle's half
// turn as it was: the figure measured the angle a half turn off what it holds, and read
// back from its file (the vector's line from E to C at once) it came with EB's ends
// swapped. Each quadrant of the four.
TEST_F(VectorsTurnedRound, AUsersAngleOnAVectorTurnedRoundStillMeasuresItsValueAndReadsBackTheSameWay) {
    for (const bool first : {false, true}) {
        for (const bool second : {false, true}) {
            SCOPED_TRACE(testing::Message() << "quadrant " << first << second);
            ktDoc figure;
            figure.SetDocIO(std::make_shared<ktDocFileIO>());
            const auto point = [&](double x, double y) {
                return figure.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0));
            };
            const ktItemWeakRef b = point(-0.1, -6.3);
            const ktItemWeakRef d = point(-7.4, -1.9);
            const ktItemWeakRef e = point(-5.0, 4.0);
            const ktItemWeakRef c = point(0.55, -5.4625);
            figure.AddLineSegment(b, d);
            figure.AddLineSegment(d, e);
            const ktItemWeakRef eb = figure.AddLineSegment(e, b);
            const ktItemWeakRef ec = figure.AddVector(e, c);
            const auto angle = figure.AddAngleConstraint(dvAngleQuadrant(first, second), eb, ec,
                                                         ktValuePtr(std::wstring(L"pi/4"))).lock();
            ASSERT_TRUE(angle);
            ASSERT_FALSE(figure.TakeFailureReport());
            const auto* edge = dynamic_cast<const gangle*>(angle->GetEngineObject().get());
            ASSERT_NE(edge, nullptr);
            EXPECT_NEAR(HBReal::NormalizeAngleSigned(edge->measure() - edge->value()).GetValue(), 0.0, 1e-9);
            ktDoc reopened;
            ASSERT_NO_FATAL_FAILURE(ReadBackThroughASnapshot(figure, reopened));
            EXPECT_TRUE(edited_document::SameDocumentText(
                edited_document::Comparable(document_text::SnapshotText(figure)),
                edited_document::Comparable(document_text::SnapshotText(reopened))));
            figure.StopAllEvaluations();
            reopened.StopAllEvaluations();
        }
    }
}

// D on side AB, GD held at 2*pi/3 to DA: the planning reads the angle on AB, through D
// and A both, with the half turn between DA and AB as they ran. The solve carries D past A,
// which turns DA's line round, and left the angle reading a half turn off its value on DA;
// read back, the angle is planned from the lines as they stand, and GD came back with its
// ends swapped.
TEST_F(UserWalkFaults, AnAngleHeldThroughASideWhoseEndCrossedTheOtherMeasuresItsValueAndReadsBackTheSameWay) {
    const std::string text = R"xml(<?xml version="1.0"?>
<kt app="Quillaby" version="2.0.8">
	<document name="walk.qb" id="0" title="walk.qb">
		<point name="A" id="1" index="33" x="6.8038176525" y="2.6845761565" draw_index="4"/>
		<point name="B" id="2" index="32" x="3.9832081593" y="3.8818863614" draw_index="6"/>
		<point name="D" id="3" index="29" x="9.1430189404" y="1.6916171595" draw_index="10"/>
		<point name="G" id="4" index="27" x="6.5000000000" y="-0.3000000000" draw_index="12"/>
		<point name="H" id="5" index="24" x="26.3151526504" y="-5.5977190567" draw_index="15"/>
		<point name="I" id="6" index="23" x="4.1419848241" y="0.9016527372" draw_index="17"/>
		<point name="E" id="7" index="21" x="5.2416040796" y="1.7909431807" draw_index="19"/>
		<point name="J" id="8" index="14" x="6.4013385982" y="5.6574553352" draw_index="24"/>
		<line_segment id="9" index="31" pt1="1" pt2="2" draw_index="1"/>
		<line_segment id="10" index="22" pt1="4" pt2="3" draw_index="8"/>
		<line_segment id="11" index="18" pt1="3" pt2="6" draw_index="9"/>
		<line_segment id="12" index="16" pt1="3" pt2="1" draw_index="3"/>
		<distance_constraint id="13" index="6" attach_mode="constant_clearance" x="6.6519088262" y="1.1922880779" draw_index="14">
			<parent id="4"/>
			<parent id="1"/>
			<symscalar name="value" evaluate="1">
				<![CDATA[<?xml version="1.0"?><math><semantics><mrow><mn>3</mn></mrow><annotation-xml encoding='MathML-Content'><cn type = 'integer'>3</cn></annotation-xml></semantics></math>]]>
</symscalar>
</distance_constraint>
		<incidence id="14" draw_index="27" index="13" point="3" curve="9"/>
		<distance_constraint id="15" index="12" attach_mode="constant_clearance" x="6.6025781252" y="4.1710157457" draw_index="28">
			<parent id="1"/>
			<parent id="8"/>
			<symscalar name="value" evaluate="1">
				<![CDATA[<?xml version="1.0"?><math><semantics><mrow><mn>3</mn></mrow><annotation-xml encoding='MathML-Content'><cn type = 'integer'>3</cn></annotation-xml></semantics></math>]]>
</symscalar>
</distance_constraint>
		<coordinate_constraint id="16" draw_index="30" index="11" attach_mode="constant_clearance" x="6.5000000000" y="-0.3000000000">
			<parent id="4"/>
			<symscalar name="value" evaluate="1">
				<![CDATA[<?xml version="1.0"?><math><semantics><mfenced><mtable><mtr><mtd><mrow><mn>6.5</mn></mrow></mtd></mtr><mtr><mtd><mrow><mo>-</mo><mn>0.3</mn></mrow></mtd></mtr></mtable></mfenced><annotation-xml encoding='MathML-Content'><vector><cn type = 'real'>6.5</cn><cn type = 'real'>-0.3</cn></vector></annotation-xml></semantics></math>]]>
</symscalar>
</coordinate_constraint>
		<distance_constraint id="17" index="8" attach_mode="constant_clearance" x="5.1922733789" y="4.7696708481" draw_index="31">
			<parent id="2"/>
			<parent id="8"/>
			<symscalar name="value" evaluate="1">
				<![CDATA[<?xml version="1.0"?><math><semantics><mrow><mn>3</mn></mrow><annotation-xml encoding='MathML-Content'><cn type = 'integer'>3</cn></annotation-xml></semantics></math>]]>
</symscalar>
</distance_constraint>
		<distance_constraint id="18" index="5" attach_mode="constant_clearance" x="16.3582456242" y="0.0298681394" draw_index="32">
			<parent id="5"/>
			<parent id="8"/>
			<symscalar name="value" evaluate="1">
				<![CDATA[<?xml version="1.0"?><math><semantics><mrow><mi>b</mi></mrow><annotation-xml encoding='MathML-Content'><ci variable-value = "22.8744167291167">b</ci></annotation-xml></semantics></math>]]>
</symscalar>
</distance_constraint>
		<distance_constraint id="19" index="7" attach_mode="constant_clearance" x="4.6917944522" y="1.3462979586" draw_index="41">
			<parent id="6"/>
			<parent id="7"/>
			<symscalar name="value" evaluate="1">
				<![CDATA[<?xml version="1.0"?><math><semantics><msqrt><mrow><mn>2</mn></mrow></msqrt><annotation-xml encoding='MathML-Content'><apply><root/><cn type = 'integer'>2</cn></apply></annotation-xml></semantics></math>]]>
</symscalar>
</distance_constraint>
		<distance_constraint id="20" index="10" attach_mode="constant_clearance" x="6.0227108666" y="2.2377596682" draw_index="44">
			<parent id="7"/>
			<parent id="1"/>
			<symscalar name="value" evaluate="1">
				<![CDATA[<?xml version="1.0"?><math><semantics><mrow><mi>f</mi></mrow><annotation-xml encoding='MathML-Content'><ci variable-value = "1.79974752192278">f</ci></annotation-xml></semantics></math>]]>
</symscalar>
</distance_constraint>
		<incidence id="21" draw_index="48" index="9" point="5" curve="12"/>
		<midpoint_constraint id="22" index="4" pt1="4" pt2="2" midpoint="7"/>
		<variables>
			<variable name="b" value="22.87441672911675" min="8.9476325150" max="35.7905300599" locked="0" anim_dur="4" anim_mode="once"/>
			<variable name="f" value="1.7997475219227836" min="1.3855455600" max="5.5421822402" locked="0" anim_dur="4" anim_mode="once"/>
</variables>
</document>
</kt>)xml";
    const temporary_folder::TemporaryFolder folder{"qb_angle_through_a_side_"};
    document_text::WriteBytes(folder / "figure.xml", text);
    ktDoc figure;
    figure.SetDocIO(std::make_shared<ktDocFileIO>());
    ASSERT_TRUE(figure.OnOpenDocument(folder.PathOf("figure.xml")));
    const auto named = [](const gobject* point) { return HBGObject(const_cast<gobject*>(point)).GetNameText(); };
    std::shared_ptr<ktLineSegment> gd;
    std::shared_ptr<ktLineSegment> da;
    for (const auto& segment : AllOf<ktLineSegment>(figure)) {
        const std::wstring ends = named(segment->GetStartPointObject()) + named(segment->GetEndPointObject());
        if (ends == L"GD") gd = segment;
        if (ends == L"DA") da = segment;
    }
    ASSERT_TRUE(gd && da);
    const auto angle = figure.AddAngleConstraint(dvAngleQuadrant(true, false), gd, da,
                                                 ktValuePtr(std::wstring(L"2*pi/3"))).lock();
    ASSERT_TRUE(angle);
    ASSERT_FALSE(figure.TakeFailureReport());
    const auto* edge = dynamic_cast<const gangle*>(angle->GetEngineObject().get());
    ASSERT_NE(edge, nullptr);
    EXPECT_NEAR(HBReal::NormalizeAngleSigned(edge->measure() - edge->value()).GetValue(), 0.0, 1e-9);
    ktDoc reopened;
    ASSERT_NO_FATAL_FAILURE(ReadBackThroughASnapshot(figure, reopened));
    std::map<std::wstring, std::wstring> startOf;
    for (const auto& segment : AllOf<ktLineSegment>(reopened)) {
        const std::wstring start = named(segment->GetStartPointObject());
        const std::wstring end = named(segment->GetEndPointObject());
        startOf[start < end ? start + end : end + start] = start;
    }
    EXPECT_EQ(startOf[L"DG"], named(gd->GetStartPointObject()));
    EXPECT_EQ(startOf[L"AD"], named(da->GetStartPointObject()));
    figure.StopAllEvaluations();
    reopened.StopAllEvaluations();
}

// Side FE touches the circle about B of radius c a few hundred-thousandths along from its
// end E, which lies a tenth of a billionth off the circle: E is at 3 from G on the circle
// and on the line through C at pi/6, not held on the circle. Read back, E was taken for the
// point where the side touches, and F turned about E onto the circle's tangent there,
// seven millionths from where the figure was saved.
TEST_F(UserWalkFaults, ASideTouchingACircleJustAlongFromAnEndByTheCircleReadsBackWhereItWasSaved) {
    const std::string text = R"xml(<?xml version="1.0"?>
<kt app="Quillaby" version="2.0.8">
	<document name="walk.qb" id="0" title="walk.qb">
		<point name="A" id="1" index="31" x="-5.9345010406" y="-4.8426029082" draw_index="2"/>
		<point name="B" id="2" index="30" x="-2.4518839080" y="-2.8750211672" draw_index="5"/>
		<point name="C" id="3" index="28" x="-4.1931924743" y="-3.8588120377" draw_index="9"/>
		<point name="E" id="4" index="27" x="-5.9252810025" y="-4.8588338157" draw_index="13"/>
		<point name="F" id="5" index="20" x="-6.5763050013" y="-3.7189590871" draw_index="15"/>
		<point name="G" id="6" index="19" x="-6.3276707286" y="-1.8859425449" draw_index="18"/>
		<circle id="8" draw_index="1" index="29" center="2" radius="1"/>
		<line_segment id="9" index="26" pt1="3" pt2="4" draw_index="8"/>
		<line_segment id="10" index="14" pt1="5" pt2="4" draw_index="11"/>
		<line_segment id="11" index="8" pt1="4" pt2="6" draw_index="12"/>
		<line_segment id="12" index="5" pt1="4" pt2="2" draw_index="4"/>
		<midpoint_constraint id="13" index="24" pt1="1" pt2="2" midpoint="3"/>
		<radius_constraint id="14" index="9" attach_mode="constant_clearance" x="-2.4518839080" y="-2.8750211672" draw_index="17">
			<parent id="8"/>
			<symscalar name="value" evaluate="1">
				<![CDATA[<?xml version="1.0" encoding="UTF-16"?><math><semantics><mrow><mi>c</mi></mrow><annotation-xml encoding='MathML-Content'><ci variable-value = "3.99999999997446">c</ci></annotation-xml></semantics></math>]]>
</symscalar>
</radius_constraint>
		<distance_constraint id="15" index="0" attach_mode="constant_clearance" x="-6.1264758655" y="-3.3723881803" draw_index="20">
			<parent id="6"/>
			<parent id="4"/>
			<symscalar name="value" evaluate="1">
				<![CDATA[<?xml version="1.0" encoding="UTF-16"?><math><semantics><mrow><mi>b</mi></mrow><annotation-xml encoding='MathML-Content'><ci variable-value = "3">b</ci></annotation-xml></semantics></math>]]>
</symscalar>
</distance_constraint>
		<distance_constraint id="16" index="1" attach_mode="constant_clearance" x="-6.2554030213" y="-4.2807809973" draw_index="21">
			<parent id="5"/>
			<parent id="1"/>
			<symscalar name="value" evaluate="1">
				<![CDATA[<?xml version="1.0" encoding="UTF-16"?><math><semantics><mrow><mi>a</mi></mrow><annotation-xml encoding='MathML-Content'><ci variable-value = "1.29402000005104">a</ci></annotation-xml></semantics></math>]]>
</symscalar>
</distance_constraint>
		<tangency id="17" draw_index="22" index="12" object1="10" object2="8" point="0">
</tangency>
		<direction_constraint id="18" index="11" attach_mode="constant_clearance" x="-5.0592626202" y="-4.3587263341" draw_index="7" angle_slide="0.0000000000" direction_type="angle">
			<parent id="9"/>
			<symscalar name="value" evaluate="1">
				<![CDATA[<?xml version="1.0" encoding="UTF-16"?><math><semantics><mfrac><mrow><mi>&pi;</mi></mrow><mrow><mn>6</mn></mrow></mfrac><annotation-xml encoding='MathML-Content'><apply><divide/><cn type = 'constant'>&pi;</cn><cn type = 'integer'>6</cn></apply></annotation-xml></semantics></math>]]>
</symscalar>
</direction_constraint>
		<incidence id="19" draw_index="24" index="10" point="6" curve="8"/>
		<variables>
			<variable name="a" value="1.294019999999999" min="2.9261749777" max="11.7046999107" locked="0" anim_dur="4" anim_mode="once"/>
			<variable name="b" value="3.000000000000001" min="2.5714781741" max="10.2859126965" locked="0" anim_dur="4" anim_mode="once"/>
			<variable name="c" value="4.000000000000001" min="3.2656112751" max="13.0624451004" locked="0" anim_dur="4" anim_mode="once"/>
</variables>
</document>
</kt>)xml";
    const temporary_folder::TemporaryFolder folder{"qb_touching_along_"};
    const std::filesystem::path file = folder / "walk.xml";
    document_text::WriteBytes(file, text);
    ktDoc figure;
    figure.SetDocIO(std::make_shared<ktDocFileIO>());
    ASSERT_TRUE(figure.OnOpenDocument(wxString(file.wstring())));
    bool found = false;
    for (const auto& point : AllOf<ktPoint>(figure)) {
        if (point->GetEngineObject().GetNameText() != L"F") continue;
        found = true;
        const s_point f = point->GetPositionOrOrigin();
        EXPECT_NEAR(f.x.GetValue(), -6.5763050013, 1e-9);
        EXPECT_NEAR(f.y.GetValue(), -3.7189590871, 1e-9);
    }
    EXPECT_TRUE(found);
    figure.StopAllEvaluations();
}

// Thin triangles with a corner far out: the shoelace terms run to 1e16 while the area is
// far smaller, and the plain sum of them in doubles showed the area off in its ninth digit
// (seed 13: a corner at (-2.8e7, 1.4e8), an area of 4e7), in its sixth for the thinner one.
// The area shown, and the number the measure gives, are the corners' area to the last
// place, read back as well. The corners' cross products are whole in 2^-5, so the areas
// are these numbers exactly.
TEST_F(UserWalkFaults, AThinPolygonFarOutMeasuresTheAreaOfItsCorners) {
    struct Triangle {
        s_point far;
        s_point middle;
        double area;
    };
    const Triangle triangles[] = {
        {s_point(HBReal(-28123456.75), HBReal(140234567.5)), s_point(HBReal(-14061726.125), HBReal(70117282.875)),
         66601851.96875},
        {s_point(HBReal(-28123300.75), HBReal(140234405.0)), s_point(HBReal(-14061649.375), HBReal(70117203.125)),
         47763.75},
    };
    for (const Triangle& t : triangles) {
        const ktItemWeakRef a = Point(2.5, -1.25);
        const ktItemWeakRef b = document.AddPoint(t.far, HBReal(0.0));
        const ktItemWeakRef c = document.AddPoint(t.middle, HBReal(0.0));
        const ktItemWeakRef triangle = document.AddPolygon(
            std::list<HBGObject>{document.GetEngineObject(a), document.GetEngineObject(b), document.GetEngineObject(c)},
            {a.lock(), b.lock(), c.lock()});
        ASSERT_TRUE(triangle.lock());
        ASSERT_TRUE(document.AddAreaMeasure(triangle, ktItemSymbolicResult::kRealMode, nullptr, nullptr, false).lock());
    }
    const auto expectTheAreas = [&](ktDoc& figure, const char* when) {
        figure.Recompute(false);
        const auto measures = AllOf<ktAreaMeasure>(figure);
        ASSERT_EQ(measures.size(), std::size(triangles)) << when;
        for (std::size_t k = 0; k < measures.size(); ++k) {
            const double exact = triangles[k].area;
            ktResult result;
            measures[k]->GetCurrentResult(result);
            const SymExpression shown = result.GetValue().GetExpression();
            ASSERT_TRUE(shown.IsScalar()) << when;
            EXPECT_NEAR(shown.AsScalar().Value().GetValue(), exact, 1e-9 * exact) << when << ", triangle " << k;
            EXPECT_NEAR(measures[k]->GetNumericValue().GetValue(), exact, 1e-9 * exact) << when << ", triangle " << k;
        }
    };
    expectTheAreas(document, "as built");
    const temporary_folder::TemporaryFolder folder{"qb_thin_far_out_"};
    ASSERT_TRUE(document.OnSaveDocument(folder.PathOf("thin.qb")));
    ktDoc reopened;
    reopened.SetDocIO(std::make_shared<ktDocFileIO>());
    ASSERT_TRUE(reopened.OnOpenDocument(folder.PathOf("thin.qb")));
    expectTheAreas(reopened, "read back");
    reopened.StopAllEvaluations();
}

}  // namespace qb::test_user_walk_faults
