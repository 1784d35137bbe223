// Constraining a triangle as a user does in the started program, every command chosen from
// the menu bar and every item picked by a click on the canvas: two sides clicked near their
// common corner mean the angle inside the triangle, measured or constrained; a constraint
// the figure cannot take asks one question, with everything the user needs in it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/tests/event_pump.h"
#include "app/gui/tests/window_road.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/values/angle_constraint.h"
#include "doc/items/values/angle_measure.h"
#include "doc/items/values/distance.h"
#include "doc/model/doc.h"
#include "doc/model/results/value_object.h"
#include "engine/numeric/math_constants.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"

namespace qb {
namespace test_constrain_road {

using gui_test::AllOf;
using gui_test::PumpFor;
using gui_test::PumpUntil;

class ConstrainRoadTest : public gui_test::WindowRoadFixture {
protected:
    void SetUp() override {
        WindowRoadFixture::SetUp();
        document = StartWithEmptyDocument();
        ASSERT_NE(document, nullptr) << "the program starts with one empty document";
    }

    // The corners A, B, C where they stand now, in the order they were made.
    std::vector<s_point> Corners() {
        std::vector<s_point> corners;
        for (const auto& point : AllOf<ktPoint>(*document)) corners.push_back(point->GetPositionOrOrigin());
        return corners;
    }
    // The side between two corners (by their order), whichever way it was drawn.
    std::shared_ptr<ktLineSegment> Side(int from, int to) {
        const std::vector<s_point> corners = Corners();
        for (const auto& side : AllOf<ktLineSegment>(*document)) {
            s_point start;
            s_point end;
            if (!side->GetStartPosition(start) || !side->GetEndPosition(end)) continue;
            const auto at = [](const s_point& p, const s_point& q) { return (p - q).Length() < HBReal(1e-9); };
            if ((at(start, corners[from]) && at(end, corners[to])) || (at(start, corners[to]) && at(end, corners[from])))
                return side;
        }
        return nullptr;
    }
    // A click on the side from corner `from` towards corner `to`, a fraction of the way.
    void ClickSide(int from, int to, double fraction, bool add) {
        const std::vector<s_point> corners = Corners();
        const s_point& p = corners[from];
        const s_point& q = corners[to];
        const HBReal t(fraction);
        Click(OnScreen(s_point(p.x + t * (q.x - p.x), p.y + t * (q.y - p.y))), add);
    }
    // The angle inside the triangle at corner A, in radians.
    double AngleAtA() {
        const std::vector<s_point> corners = Corners();
        const s_vector u = corners[1] - corners[0];
        const s_vector w = corners[2] - corners[0];
        return std::acos(std::clamp(Dot(u, w).GetValue() / (u.Length() * w.Length()).GetValue(), -1.0, 1.0));
    }
    // Whether the point lies inside the triangle.
    bool InsideTriangle(const s_point& point) {
        const std::vector<s_point> c = Corners();
        const auto side = [&](int i, int j) {
            const s_vector edge = c[j] - c[i];
            const s_vector to = point - c[i];
            return (edge.x * to.y - edge.y * to.x).GetValue();
        };
        const double s0 = side(0, 1);
        const double s1 = side(1, 2);
        const double s2 = side(2, 0);
        return (s0 > 0 && s1 > 0 && s2 > 0) || (s0 < 0 && s1 < 0 && s2 < 0);
    }
    void Picture(const char* step) { SaveCanvasPicture("constrain-road", CurrentTestName() + "-" + step); }

    ktDoc* document = nullptr;
};

// A triangle drawn with the segment tool, its sides held at typed lengths and one of them
// let go; the sides AB and CA clicked near A, on their own parts, in either order: the
// angle measured and then constrained to 60 degrees is the one inside the triangle, its
// arc and value inside too.
TEST_F(ConstrainRoadTest, TwoSidesClickedNearTheirCornerMeanTheAngleInsideTheTriangle) {
    ChooseAngleUnit(wxS("Degrees"));
    const wxPoint corners[] = {{120, 360}, {360, 380}, {200, 150}};
    DrawTriangleWithSegmentTool(corners);
    ASSERT_EQ(AllOf<ktLineSegment>(*document).size(), 3u);
    ASSERT_EQ(Corners().size(), 3u);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(OnScreen(Corners()[i]), corners[i]) << "corner " << i;
    Choose("EDIT_SELECT_MODE");

    // The sides' lengths typed in place, AB = 3, BC = 4, CA = a, and BC's let go again:
    // the figure's solves turn its lines as they go.
    const auto constrainSide = [&](int from, int to, const wchar_t* value) {
        ClickSide(from, to, 0.5, false);
        ChooseAndType("CONSTRAIN_DISTANCE", value);
    };
    constrainSide(0, 1, L"3");
    constrainSide(1, 2, L"4");
    constrainSide(2, 0, L"a");
    const auto lengths = AllOf<ktDistanceConstraint>(*document);
    ASSERT_EQ(lengths.size(), 3u);
    CurrentView()->RepaintNow();
    Click(OnScreen(lengths[1]->GetAttachedPosition(true)));
    ASSERT_EQ(document->GetSingleSelectedItem().lock(), lengths[1]) << "the click on BC's length selects it";
    Choose("EDIT_DELETE");
    ASSERT_EQ(AllOf<ktDistanceConstraint>(*document).size(), 2u);
    const double drawn = AngleAtA();
    ASSERT_GT(drawn, kPi / 3 + 0.1) << "the drawn angle is not the one typed later";

    // Measured: CA first, then AB, both a sixth of the way from A.
    ClickSide(0, 2, 1.0 / 6, false);
    ClickSide(0, 1, 1.0 / 6, true);
    ASSERT_EQ(document->GetSelectedItems().size(), 2u);
    Choose("CALC_ANGLE_REAL");
    const auto measures = AllOf<ktAngleMeasure>(*document);
    ASSERT_EQ(measures.size(), 1u);
    EXPECT_NEAR(measures[0]->GetNumericValue().GetValue(), drawn, 1e-9) << "the angle inside, not one outside";
    Picture("1-measured");
    Choose("wxID_UNDO");
    ASSERT_TRUE(AllOf<ktAngleMeasure>(*document).empty());

    // Constrained: AB first, then CA, close to A; 60 typed in place.
    ClickSide(0, 1, 0.12, false);
    ClickSide(0, 2, 0.12, true);
    ASSERT_EQ(document->GetSelectedItems().size(), 2u);
    ChooseAndType("CONSTRAIN_ANGLE", L"60");
    ASSERT_EQ(CurrentView()->GetModeId(), ktDrawView::kSelectModeId);
    const auto angles = AllOf<ktAngleConstraint>(*document);
    ASSERT_EQ(angles.size(), 1u);
    EXPECT_NEAR(AngleAtA(), kPi / 3, 1e-9) << "60 degrees inside the triangle, not 120";

    // The arc opens between the two sides, and the value stands inside the triangle.
    ktAngleArc arc;
    ASSERT_TRUE(angles[0]->ComputeArc(arc, ktAngle::kArcAsStored));
    const std::vector<s_point> now = Corners();
    const s_vector inside = (now[1] - now[0]).Unit() + (now[2] - now[0]).Unit();
    const s_vector opening = arc.startRay.Unit() + arc.endRay.Unit();
    EXPECT_GT(Dot(inside.Unit(), opening.Unit()).GetValue(), 1 - 1e-9);
    CurrentView()->RepaintNow();
    EXPECT_TRUE(InsideTriangle(angles[0]->GetAttachedPosition(true)));
    Picture("2-constrained");
}

// A rigid triangle (its three sides held) and the distance from B to the side CA typed as
// 3: the figure cannot take it. One dialog asks what to do, saying that the typed value
// cannot be drawn and what each answer does; no message box comes over it or after it.
TEST_F(ConstrainRoadTest, AConstraintTheFigureCannotTakeAsksOnceWithBothFactsInOneDialog) {
    const std::vector<ktItemWeakRef> corners = AddTriangleAboutOrigin(*document);
    const auto held = [&](int i, int j, double length) {
        return document->AddDistanceConstraint(corners[i], corners[j],
                                               ktValuePtr(SymExpression(SymScalar(HBReal(length)))));
    };
    ASSERT_TRUE(held(0, 1, 4.0).lock());
    ASSERT_TRUE(held(1, 2, std::sqrt(13.0)).lock());
    ASSERT_TRUE(held(2, 0, std::sqrt(13.0)).lock());
    PumpFor(std::chrono::milliseconds(50));
    ASSERT_FALSE(document->GetFailureReport());
    const std::size_t entries = document->GetCommandProcessor()->GetCount();
    const std::vector<s_point> before = Corners();

    runner->conflictAnswers.push_back(ktScriptedDialogRunner::ConflictAnswer::kDiscard);
    Click(OnScreen(before[1]));
    ClickSide(2, 0, 0.5, true);
    ASSERT_EQ(document->GetSelectedItems().size(), 2u) << "B and CA";
    ChooseAndType("CONSTRAIN_DISTANCE", L"3");
    ASSERT_TRUE(PumpUntil([&] { return runner->conflictAnswers.empty(); }, std::chrono::seconds(5)))
        << "the conflict dialog opens";
    PumpFor(std::chrono::milliseconds(200));

    ASSERT_EQ(runner->conflictsShown.size(), 1u) << "asked once";
    // The text as read, without the breaks the dialog wraps it at.
    wxString text = runner->conflictsShown[0].text;
    text.Replace(wxS("\n"), wxS(" "));
    EXPECT_NE(text.Find(wxS("distance constraint at the value you typed")), wxNOT_FOUND) << text;
    EXPECT_NE(text.Find(wxS("Discarding the constraint leaves the figure as it was")), wxNOT_FOUND) << text;
    EXPECT_NE(text.Find(wxS("as an annotation")), wxNOT_FOUND) << text;
    EXPECT_EQ(text.Find(wxS("%s")), wxNOT_FOUND) << "no placeholder reaches the user";
    for (const auto& message : runner->shown) ADD_FAILURE() << "also shown: " << message.caption << ": " << message.message;

    // Discarded: the figure and the history as they were.
    EXPECT_EQ(AllOf<ktDistanceConstraint>(*document).size(), 3u);
    EXPECT_EQ(document->GetCommandProcessor()->GetCount(), entries);
    const std::vector<s_point> after = Corners();
    for (int i = 0; i < 3; ++i) EXPECT_LT((after[i] - before[i]).Length().GetValue(), 1e-9) << "corner " << i;
}

}  // namespace test_constrain_road
}  // namespace qb
