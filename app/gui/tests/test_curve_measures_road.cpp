// Measuring along curves in the started program, every command chosen from the menu bar and
// every item drawn or picked with the mouse: an arc's length is labelled just outside the
// middle of the arc; and where a measure's formula holds the engine's own name for a
// point's place along a curve, selecting the measure shows that name at the point, as a
// proportional point in the system variables' colour, which follows the point when it is
// dragged. Pictures of the canvas go to curve-measures/ of the build folder for review.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "app/gui/tests/event_pump.h"
#include "app/gui/tests/window_road.h"
#include "doc/items/arc.h"
#include "doc/items/conic.h"
#include "doc/items/display/display_kinds.h"
#include "doc/items/point.h"
#include "doc/items/values/arc_distance.h"
#include "doc/items/values/distance.h"
#include "doc/items/values/point_proportional.h"
#include "doc/model/doc.h"
#include "doc/model/results/result.h"
#include "doc/model/results/result_options.h"
#include "engine/numeric/math_constants.h"
#include "ui/draw/dv_shape_set.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/item_shape_cache.h"
#include "ui/modes/select_mode.h"

namespace qb {
namespace test_curve_measures_road {

using gui_test::AllOf;
using gui_test::PumpUntil;

class CurveMeasuresRoadTest : public gui_test::WindowRoadFixture {
protected:
    // The shape layer of a distance measure's value.
    static constexpr int kValueLayer = 1;

    void SetUp() override {
        WindowRoadFixture::SetUp();
        document = StartWithEmptyDocument();
        ASSERT_NE(document, nullptr) << "the program starts with one empty document";
        // The labels of the engine's own variables are shown (the user's result setting).
        ktResultOptions shown = savedOptions;
        shown.ShowSystem = true;
        ktResultOptions::SetDefaults(shown);
    }
    void TearDown() override {
        ktResultOptions::SetDefaults(savedOptions);
        WindowRoadFixture::TearDown();
    }

    void Picture(const std::string& step) { SaveCanvasPicture("curve-measures", CurrentTestName() + "-" + step); }
    void Move(wxPoint at) { Send(wxMouseEvent(wxEVT_MOTION), at); }
    s_point WorldAt(wxPoint at) { return CurrentView()->GetTransform()->DeviceToWorld(at); }
    ktDrawView::SelectMode* Select() { return dynamic_cast<ktDrawView::SelectMode*>(CurrentView()->GetMode().get()); }

    // A click on the visible middle of the measure's value as the canvas drew it at its
    // last paint (a long formula may reach beyond the canvas).
    void ClickOnValue(const ktItemWeakRef& measure) {
        CurrentView()->RepaintNow();
        dvShapeSet shapes;
        ASSERT_TRUE(CurrentView()->GetShapeCache().GetShapes(measure, shapes));
        const wxRect visible =
            shapes.GetLayerBounds(kValueLayer).Intersect(wxRect(wxPoint(0, 0), CurrentView()->GetCanvasClientSize()));
        ASSERT_FALSE(visible.IsEmpty());
        Click(wxPoint(visible.x + visible.width / 2, visible.y + visible.height / 2));
    }
    // The measure's value complete, handed over to the figure as the program does.
    bool WaitForComplete(const ktItemWeakRef& measure) {
        return PumpUntil(
            [&] {
                const ktItemPtr item = measure.lock();
                ktResult result;
                if (item) item->GetResult(result, 0);
                return result.state == ktResult::kStateComplete;
            },
            std::chrono::seconds(60));
    }

    const ktResultOptions savedOptions = ktResultOptions::GetDefaults();
    ktDoc* document = nullptr;
};

TEST_F(CurveMeasuresRoadTest, AnArcsLengthIsLabelledJustOutsideTheMiddleOfTheArc) {
    // A circle: its centre, then a point on its rim 100 pixels to the right.
    const wxPoint centre(320, 260);
    constexpr int kRadius = 100;
    Choose("DRAW_CIRCLE_MODE");
    Click(centre);
    Click(centre + wxPoint(kRadius, 0));
    // Draw > Arc, traced counter-clockwise from 30 degrees over the top to 150 degrees.
    const auto onRim = [&](double degrees) {
        const double a = degrees * kPi / 180.0;
        return centre + wxPoint(static_cast<int>(std::lround(kRadius * std::cos(a))),
                                -static_cast<int>(std::lround(kRadius * std::sin(a))));
    };
    Choose("DRAW_ARC");
    Click(onRim(30));
    Move(onRim(60));
    Move(onRim(90));
    Move(onRim(120));
    Click(onRim(150));
    ASSERT_EQ(AllOf<ktArc>(*document).size(), 1u);

    // Selected with a click on its middle, its length measured from the Calculate menu.
    Choose("EDIT_SELECT_MODE");
    Click(onRim(90));
    ASSERT_TRUE(std::dynamic_pointer_cast<ktArc>(document->GetSingleSelectedItem().lock()))
        << "the click on the arc selects it";
    Choose("CALC_DISTANCE_REAL");
    const auto lengths = AllOf<ktArcDistanceMeasure>(*document);
    ASSERT_EQ(lengths.size(), 1u);
    EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo Add Distance Measure"));

    // The label sits 28 pixels beyond the arc's angular middle, straight above the centre.
    const wxPoint label = OnScreen(lengths.front()->GetAttachedPosition(false));
    EXPECT_NEAR(label.x, centre.x, 1);
    EXPECT_NEAR(label.y, centre.y - kRadius - 28, 1);
    ASSERT_TRUE(WaitForComplete(lengths.front()));
    Picture("measured");
}

TEST_F(CurveMeasuresRoadTest, APointsPlaceOnAParabolaIsShownAtThePointWhileAMeasureUsingItIsSelected) {
    // A parabola: its vertex, then its focus 40 pixels above.
    const wxPoint vertex(300, 330);
    Choose("DRAW_PARABOLA_MODE");
    Click(vertex);
    Click(vertex - wxPoint(0, 40));
    const auto parabolas = AllOf<ktConic>(*document);
    ASSERT_EQ(parabolas.size(), 1u);
    // The parabola's point level with its focus lies twice the focal length beside the
    // axis; the point tool puts a point on the parabola there.
    const s_point v = WorldAt(vertex);
    const s_point f = WorldAt(vertex - wxPoint(0, 40));
    const s_vector up = f - v;
    const s_point onParabola(v.x + HBReal(2.0) * up.Length(), f.y);
    Choose("DRAW_POINT_MODE");
    Click(OnScreen(onParabola));
    const auto points = AllOf<ktPoint>(*document);
    ASSERT_EQ(points.size(), 3u) << "vertex, focus and the point on the parabola";
    const std::shared_ptr<ktPoint> a = points[0];
    const std::shared_ptr<ktPoint> p = points[2];
    const HBGObject pObject = p->GetEngineObject();

    // The point's distance from the vertex measured, its value clicked, and converted to
    // its formula.
    Choose("EDIT_SELECT_MODE");
    Click(OnScreen(p->GetPositionOrOrigin()));
    Click(OnScreen(a->GetPositionOrOrigin()), true);
    ASSERT_EQ(document->GetSelectedItems().size(), 2u);
    Choose("CALC_DISTANCE_REAL");
    ASSERT_EQ(AllOf<ktDistanceMeasure>(*document).size(), 1u);
    ClickOnValue(AllOf<ktDistanceMeasure>(*document).front());
    Choose("EDIT_CONVERT_REAL_TO_SYMBOLIC");
    const ktItemWeakRef measure = AllOf<ktDistanceMeasure>(*document).front();
    ASSERT_TRUE(WaitForComplete(measure));
    Picture("converted");

    // Selecting the measure with its formula shows the engine's names: among them the
    // point's place along the parabola, at the point, drawn with its two marks and its name.
    const auto selectMeasure = [&] {
        Choose("EDIT_SELECT_MODE");
        ClickOnValue(measure);
        ASSERT_EQ(document->GetSingleSelectedItem().lock(), measure.lock());
        CurrentView()->RepaintNow();
    };
    const auto placeLabel = [&]() -> std::shared_ptr<ktSystemVariablePointProportional> {
        if (!Select()) return nullptr;
        const auto& shown = Select()->GetSystemVariableHandler().GetDisplayItems();
        const auto found = shown.find(L"point_proportional");
        if (found == shown.end() || found->second.size() != 1) return nullptr;
        return std::dynamic_pointer_cast<ktSystemVariablePointProportional>(found->second.front().label);
    };
    selectMeasure();
    const std::shared_ptr<ktSystemVariablePointProportional> label = placeLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetPointObject(), pObject);
    EXPECT_EQ(label->GetPathObject(), parabolas.front()->GetEngineObject());
    EXPECT_EQ(label->GetDisplayKind(), kSystemVariableDisplayKind);
    EXPECT_TRUE(Select()->WereSystemVariablesDrawn());
    // The name is the variable of the formula.
    ktResult result;
    measure.lock()->GetResult(result, 0);
    const std::wstring name = label->GetValueText();
    ASSERT_FALSE(name.empty());
    EXPECT_NE(result.value.GetExpression(0).AsScalar().ToText().find(name), std::wstring::npos);
    const auto expectAtPoint = [&](const ktSystemVariablePointProportional& shown) {
        s_point at;
        shown.GetPosition(at);
        EXPECT_EQ(at.x.GetValue(), p->GetPositionOrOrigin().x.GetValue());
        EXPECT_EQ(at.y.GetValue(), p->GetPositionOrOrigin().y.GetValue());
    };
    expectAtPoint(*label);
    Picture("selected");

    // The point dragged along the parabola to its other side: the measure, selected again,
    // shows the name at the point where it is now.
    const wxPoint from = OnScreen(p->GetPositionOrOrigin());
    const wxPoint mirrored(2 * vertex.x - from.x, from.y);
    Drag(from, mirrored);
    EXPECT_LT(p->GetPositionOrOrigin().x.GetValue(), v.x.GetValue()) << "the point went to the other side";
    ASSERT_TRUE(WaitForComplete(measure));
    selectMeasure();
    const std::shared_ptr<ktSystemVariablePointProportional> moved = placeLabel();
    ASSERT_NE(moved, nullptr);
    expectAtPoint(*moved);
    Picture("dragged");

    // With nothing selected, no label remains.
    Click(wxPoint(700, 700));
    EXPECT_EQ(placeLabel(), nullptr);
    EXPECT_FALSE(Select()->WereSystemVariablesDrawn());
}

}  // namespace test_curve_measures_road
}  // namespace qb
