// Adding loci and arcs in a real document with the real engine and file format: a circle's
// locus is its envelope's two branches, an equivalent locus is reused and takes the new
// variable and range, and an arc ties its end points to the curve with incidences while
// the curve stays shown or hidden as it was. Each add is one step for undo and redo.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "doc/file/doc_file_io.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/items/arc.h"
#include "doc/items/circle.h"
#include "doc/items/incidence.h"
#include "doc/items/line_items.h"
#include "doc/items/values/angle_quadrant.h"
#include "doc/model/doc_item_remover.h"
#include "doc/items/curves/locus.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "engine/algebra/numeric/graph.h"
#include "engine/constraint/constraint_engine.h"

namespace qb {
namespace test_locus_and_arc_adds {

template <typename Kind>
std::vector<std::shared_ptr<Kind>> AddedItemsOf(const ktDoc& document) {
    std::vector<std::shared_ptr<Kind>> found;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
        if (auto kind = std::dynamic_pointer_cast<Kind>(item)) found.push_back(kind);
    return found;
}

class LocusAndArcAdds : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallDocumentFileFormat();
        ktBackgroundEvaluateCancel::Install();
        document.SetDocIO(std::make_shared<ktDocFileIO>());
    }

    ktItemWeakRef Point(double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }
    static SymScalar Variable(const wchar_t* name) {
        SymScalar variable;
        EXPECT_TRUE(ktDoc::ParseVariableName(wxString(name), variable));
        return variable;
    }
    // A point held at (x, y), expressions of the figure's variables, by a constraint of the
    // document: undo and redo rebuild the figure from what the document holds.
    ktItemWeakRef PointAt(const wchar_t* x, const wchar_t* y) {
        const ktItemWeakRef point = Point(0.5, 0.5);
        const std::wstring value = std::wstring(L"(") + x + L"," + y + L")";
        EXPECT_TRUE(document.AddCoordinateConstraint(point, ktValuePtr(value)).lock());
        return point;
    }
    std::string Text() {
        document.Recompute(false);
        return document_text::WithReferencesNumbered(document_text::SnapshotText(document));
    }
    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }
    static bool Visible(const ktItemWeakRef& item) {
        const ktItemPtr locked = item.lock();
        return locked->GetDisplayProperties().GetVisible(locked->GetDisplayKind());
    }
    // The x of the point a circle of the document is centred on.
    static double CentreX(const ktDoc& document) {
        const auto circles = AddedItemsOf<ktCircle>(document);
        EXPECT_EQ(circles.size(), 1u);
        if (circles.empty()) return NAN;
        for (const auto& point : AddedItemsOf<ktPoint>(document))
            if (point->GetEngineObject().get() == circles.front()->GetCenterObject())
                return point->GetPositionOrOrigin().x.GetValue();
        return NAN;
    }
    // The value the engine holds for the variable; NaN when it has none of that name.
    static double EngineValue(ktDoc& document, const wchar_t* name) {
        VariableValueArray values;
        document.GetEngineVariableValues(values);
        for (const SymScalar& variable : values.variables)
            if (variable.ToText(15) == name) return variable.Value().GetValue();
        return NAN;
    }
    // The values the loci of a document text write for their variables, in order.
    static std::vector<std::string> LocusVariableValues(const std::string& text) {
        static const std::regex value(R"re(<locus [\s\S]*?variable-value = "([^"]*)")re");
        std::vector<std::string> found;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), value); it != std::sregex_iterator(); ++it)
            found.push_back((*it)[1].str());
        return found;
    }
    static void Range(const ktLocus& locus, double start, double end) {
        EXPECT_EQ(locus.GetDomainStart(), HBReal(start));
        EXPECT_EQ(locus.GetDomainEnd(), HBReal(end));
    }

    ktDoc document;
};

TEST_F(LocusAndArcAdds, ACirclesLocusIsTheTwoBranchesOfItsEnvelope) {
    // A circle of radius 3 whose centre runs along the x axis with t.
    const ktItemWeakRef circle = document.AddCircle(PointAt(L"t", L"0"), Point(3, 0));
    ASSERT_FALSE(circle.expired());
    const std::string before = Text();
    const std::size_t entries = Entries();
    const ktItemLock<ktLocus> returned(document.AddLocus(circle, Variable(L"t"), HBReal(0.0), HBReal(1.0)));
    ASSERT_TRUE(returned);
    EXPECT_EQ(Entries(), entries + 1);
    EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), wxS("Add Locus"));
    EXPECT_EQ(returned->GetCircleEnvelopeSide(), 1);
    auto loci = AddedItemsOf<ktLocus>(document);
    ASSERT_EQ(loci.size(), 2u);
    EXPECT_NE(loci[0]->GetCircleEnvelopeSide(), loci[1]->GetCircleEnvelopeSide());
    const std::string after = Text();

    // Again: nothing new, and both branches take the new range.
    EXPECT_EQ(document.AddLocus(circle, Variable(L"t"), HBReal(-2.0), HBReal(3.0)).lock().get(), returned.Get());
    loci = AddedItemsOf<ktLocus>(document);
    ASSERT_EQ(loci.size(), 2u);
    for (const auto& locus : loci) Range(*locus, -2, 3);

    // One branch alone: -1 is no branch; an existing branch is returned as it is.
    EXPECT_TRUE(document.AddLocusBranch(circle, Variable(L"t"), -1, HBReal(0.0), HBReal(1.0), true).expired());
    EXPECT_EQ(document.AddLocusBranch(circle, Variable(L"t"), 1, HBReal(0.0), HBReal(9.0), false).lock().get(),
              returned.Get());
    Range(*returned, -2, 3);

    ASSERT_TRUE(document.Undo());  // the new range
    ASSERT_TRUE(document.Undo());  // the loci
    EXPECT_EQ(Text(), before);
    EXPECT_TRUE(AddedItemsOf<ktLocus>(document).empty());
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(Text(), after);
}

// The centre of the circle is held at (t, 0) by a constraint of the document, so t is the
// figure's variable: the loci take it as it is and both branches share it. Adding them
// leaves the figure where it stood, and undo, redo and a reopened file give the same text.
TEST_F(LocusAndArcAdds, BothBranchesShareTheFiguresVariableAndLeaveTheFigureWhereItStood) {
    const ktItemWeakRef centre = Point(2.5, 1.0);
    ASSERT_TRUE(document.AddCoordinateConstraint(centre, ktValuePtr(std::wstring(L"(t,0)"))).lock());
    const ktItemWeakRef circle = document.AddCircle(centre, Point(4, 1));
    const double x = CentreX(document);
    EXPECT_NEAR(EngineValue(document, L"t"), x, 1e-9);
    const std::string before = Text();

    ASSERT_TRUE(document.AddLocus(circle, Variable(L"t"), HBReal(-1.0), HBReal(1.0)).lock());
    EXPECT_NEAR(CentreX(document), x, 1e-9);
    EXPECT_NEAR(EngineValue(document, L"t"), x, 1e-9);
    const std::string after = Text();
    const std::vector<std::string> values = LocusVariableValues(after);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0], values[1]);
    EXPECT_NEAR(std::stod(values[0]), x, 1e-9);

    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Text(), before);
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(Text(), after);
    EXPECT_NEAR(EngineValue(document, L"t"), x, 1e-9);

    std::vector<unsigned char> bytes;
    ktDocFileIO io;
    ASSERT_TRUE(io.WriteSnapshot(document, bytes));
    ktDoc reopened;
    reopened.SetDocIO(std::make_shared<ktDocFileIO>());
    ASSERT_TRUE(io.LoadSnapshot(reopened, bytes.data(), bytes.size()));
    reopened.Recompute(false);
    EXPECT_EQ(document_text::WithReferencesNumbered(document_text::SnapshotText(reopened)), after);
    EXPECT_NEAR(CentreX(reopened), x, 1e-9);
}

TEST_F(LocusAndArcAdds, AnEquivalentHiddenLocusIsShownWithTheNewVariableAndRange) {
    const ktItemWeakRef traced = PointAt(L"t", L"t^2");
    const ktItemWeakRef first = document.AddLocus(traced, Variable(L"t"), HBReal(0.0), HBReal(1.0));
    ASSERT_FALSE(first.expired());
    ASSERT_TRUE(document.SetItemHidden(first, true));
    const std::size_t entries = Entries();
    const ktItemLock<ktLocus> again(document.AddLocus(traced, Variable(L"t"), HBReal(-1.0), HBReal(4.0)));
    ASSERT_TRUE(again);
    EXPECT_EQ(again.Get(), first.lock().get());
    EXPECT_EQ(AddedItemsOf<ktLocus>(document).size(), 1u);
    EXPECT_TRUE(Visible(first));
    Range(*again, -1, 4);
    // Shown, then its parameters: two steps, each undone on its own.
    EXPECT_EQ(Entries(), entries + 2);
    EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), wxS("Set Curve Parameters"));
    ASSERT_TRUE(document.Undo());
    const ktItemLock<ktLocus> undone(AddedItemsOf<ktLocus>(document).front());
    Range(*undone, 0, 1);
}

TEST_F(LocusAndArcAdds, AnArcTiesItsEndsToTheCurveAndKeepsTheCurveHidden) {
    const ktItemWeakRef circle = document.AddCircle(Point(0, 0), Point(0, 2));
    ASSERT_TRUE(document.SetItemHidden(circle, true));
    const std::string before = Text();
    const std::size_t entries = Entries();
    ktItemWeakRef start;
    ktItemWeakRef end = Point(0, -2);
    const std::string withEnd = Text();
    const ktItemLock<ktArc> arc(document.AddArc(circle, HBReal(0.0), HBReal(0.0), start, end));
    ASSERT_TRUE(arc);
    EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), wxS("Add Arc"));
    EXPECT_EQ(Entries(), entries + 2);  // the given end point, then the arc
    // The missing end is a new point of the circle at the parameter 0: (2, 0).
    const ktItemPtr made = start.lock();
    ASSERT_TRUE(made);
    EXPECT_NEAR(made->GetEngineObject()->as_point().x.GetValue(), 2.0, 1e-9);
    EXPECT_FALSE(Visible(circle));
    // Both ends lie on the circle through incidence items of their own.
    const auto incidences = AddedItemsOf<ktIncidence>(document);
    EXPECT_EQ(incidences.size(), 2u);
    // The end points are drawn above the arc.
    std::size_t arcAt = 0;
    std::size_t startAt = 0;
    std::size_t at = 0;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items()) {
        if (item.get() == arc.Get()) arcAt = at;
        if (item == made) startAt = at;
        ++at;
    }
    EXPECT_GT(startAt, arcAt);
    const std::string after = Text();

    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Text(), withEnd);
    EXPECT_TRUE(AddedItemsOf<ktArc>(document).empty());
    EXPECT_TRUE(AddedItemsOf<ktIncidence>(document).empty());
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Text(), before);
    ASSERT_TRUE(document.Redo());
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(Text(), after);
}

TEST_F(LocusAndArcAdds, TakingBackWhatARefusedArcMadeLeavesTheFigureAsBefore) {
    // The engine makes every arc it is asked for; the take-back that a refusal runs is
    // exercised on the points and incidences an arc add makes.
    const ktItemWeakRef circle = document.AddCircle(Point(0, 0), Point(0, 2));
    const std::string before = Text();
    const ktItemWeakRef point = Point(2, 0);
    const ktItemWeakRef incidence = document.AddIncidence(point, circle);
    ASSERT_FALSE(incidence.expired());
    ASSERT_NE(Text(), before);
    {
        ktDoc::CommandScope step(&document, wxS("Refused Add"));
        document.RemoveItemsMadeForRefusedAdd({point, incidence});
    }
    EXPECT_TRUE(point.expired());
    EXPECT_TRUE(incidence.expired());
    EXPECT_EQ(Text(), before);
}

// The corners of a triangle ABC by their names.
std::map<std::string, s_point> Corners(const ktDoc& document) {
    std::map<std::string, s_point> corners;
    for (const auto& point : AddedItemsOf<ktPoint>(document))
        corners[wxString(point->GetEngineObject()->name().GetText()).ToStdString()] = point->GetPositionOrOrigin();
    return corners;
}

// The figure's one locus is C's over a, with AB = 3, CA = a and the angle at A held at 60
// degrees: it is shown, and at a = 1, a's own value and 8 it lies a away from A along the
// 60 degree arm on C's side, passing through C as drawn.
void ExpectLocusOfCAlongTheArm(const ktDoc& document, double ownValue) {
    const std::map<std::string, s_point> corners = Corners(document);
    ASSERT_EQ(corners.size(), 3u);
    const s_point a = corners.at("A"), b = corners.at("B"), c = corners.at("C");
    const auto loci = AddedItemsOf<ktLocus>(document);
    ASSERT_EQ(loci.size(), 1u);
    ASSERT_TRUE(loci.front()->IsParametricValid());
    EXPECT_FALSE(loci.front()->IsHidden());
    SymScalar parameter;
    ASSERT_TRUE(loci.front()->GetLocusParameter(parameter));
    EXPECT_EQ(parameter.ToText(15), L"a");

    const std::unique_ptr<Graph> graph = loci.front()->CreateGraph();
    ASSERT_TRUE(graph);
    const double abX = (b.x - a.x).GetValue(), abY = (b.y - a.y).GetValue();
    const double side = abX * (c.y - a.y).GetValue() - abY * (c.x - a.x).GetValue();
    for (const double value : {1.0, ownValue, 8.0}) {
        SCOPED_TRACE(value);
        const double x = graph->X(HBReal(value)).GetValue() - a.x.GetValue();
        const double y = graph->Y(HBReal(value)).GetValue() - a.y.GetValue();
        EXPECT_NEAR(std::hypot(x, y), value, 1e-9);
        EXPECT_NEAR((abX * x + abY * y) / (3.0 * value), 0.5, 1e-9);
        EXPECT_GT((abX * y - abY * x) * side, 0.0);
    }
    EXPECT_NEAR(graph->X(HBReal(ownValue)).GetValue(), c.x.GetValue(), 1e-9);
    EXPECT_NEAR(graph->Y(HBReal(ownValue)).GetValue(), c.y.GetValue(), 1e-9);
}

// C is placed by two conditions (a away from A, on the line at 60 degrees to AB), and the
// engine keeps such a point as intermediate variables (u, v) whose definitions hold a: the
// locus must still move with a. First as the window draws it, one add after the other
// (BC's length held and then let go, so that the angle can be added), then as a saved
// document of that figure reads back.
TEST_F(LocusAndArcAdds, ALocusOfAPointOfTwoConditionsMovesWithTheParameterInItsDefinition) {
    const ktItemWeakRef a = Point(0, 0), b = Point(3, 0), c = Point(1, 3);
    const ktItemWeakRef ab = document.AddLineSegment(a, b);
    const ktItemWeakRef ca = document.AddLineSegment(c, a);
    ASSERT_FALSE(document.AddLineSegment(b, c).expired());
    ASSERT_FALSE(document.AddDistanceConstraint(a, b, ktValuePtr(std::wstring(L"3"))).expired());
    const ktItemWeakRef bc = document.AddDistanceConstraint(b, c, ktValuePtr(std::wstring(L"4")));
    ASSERT_FALSE(bc.expired());
    ASSERT_FALSE(document.AddDistanceConstraint(c, a, ktValuePtr(std::wstring(L"a"))).expired());
    document.GetItemRemover()->RemoveItem(bc, true);
    // The interior angle: each line's arm from A runs towards its other corner.
    const auto armTowards = [&](const ktItemWeakRef& line, const ktItemWeakRef& corner) {
        dvArmRay arm;
        const auto item = std::dynamic_pointer_cast<ktLine>(line.lock());
        EXPECT_TRUE(dvAngleQuadrant::GetArmRay(item.get(), true, arm));
        const s_point from = a.lock()->GetPositionOrOrigin();
        const s_point to = std::dynamic_pointer_cast<ktPoint>(corner.lock())->GetPositionOrOrigin();
        return Dot(arm.direction, s_vector(to - from)) > HBReal(0.0);
    };
    const dvAngleQuadrant interior(armTowards(ab, b), armTowards(ca, c));
    ASSERT_FALSE(document.AddAngleConstraint(interior, ab, ca, ktValuePtr(std::wstring(L"pi/3"))).expired());
    ASSERT_FALSE(document.AddLocus(c, Variable(L"a"), HBReal(1.0), HBReal(8.0)).expired());
    document.Recompute(false);
    ExpectLocusOfCAlongTheArm(document, EngineValue(document, L"a"));

    // The saved figure: a = 5, the locus over a from 1 to 8.
    ktDoc reopened;
    reopened.SetDocIO(std::make_shared<ktDocFileIO>());
    ASSERT_TRUE(reopened.OnOpenDocument(wxString(QB_SOURCE_DIR "/doc/file/tests/triangle_locus_over_a.qb")));
    reopened.Recompute(false);
    ExpectLocusOfCAlongTheArm(reopened, 5.0);
}

}  // namespace test_locus_and_arc_adds
}  // namespace qb
