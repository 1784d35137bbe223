// The first length typed into a new figure rescales the whole model: the engine moves every
// point so that the figure obeys it without changing shape. On the screen nothing moves,
// the points' names included (where the figure stores them; the dimension that appears
// may show a name beside its place, clear of its extension lines); only the coordinates
// change. Undo and redo keep it so. The length is typed as a user types it, after
// Constrain > Distance from the menu bar.
// Pictures in model-transform/ of the build folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "app/gui/tests/event_pump.h"
#include "app/gui/tests/window_road.h"
#include "doc/items/attached_item.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/values/distance.h"
#include "doc/model/doc.h"
#include "ui/draw/dv_shape_set.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/item_shape_cache.h"

namespace qb {
namespace test_model_transform_road {

using gui_test::AllOf;
using gui_test::PumpFor;

class ModelTransformRoadTest : public gui_test::WindowRoadFixture {
protected:
    void SetUp() override {
        WindowRoadFixture::SetUp();
        ASSERT_NE(Start(), nullptr);
    }

    // Where the points and their names are on the canvas now, from a fresh paint, in the
    // order the points were drawn: each name where the figure stores it, and the box it is
    // shown in.
    struct OnCanvas {
        std::vector<wxPoint> points;
        std::vector<wxPoint> names;
        std::vector<wxRect> shownNames;
    };
    OnCanvas Now() {
        ktDrawView& view = *CurrentView();
        view.RepaintNow();
        OnCanvas now;
        for (const auto& point : AllOf<ktPoint>(*view.GetDoc())) {
            now.points.push_back(OnScreen(point->GetEngineObject()->as_point()));
            const ktItemWeakRef label = view.GetDoc()->FindLabelForPoint(point);
            const auto* name = dynamic_cast<const ktAttachedItem*>(label.lock().get());
            now.names.push_back(name ? OnScreen(name->GetAttachedPosition(false)) : wxPoint());
            dvShapeSet shapes;
            view.GetShapeCache().GetShapes(label, shapes);
            now.shownNames.push_back(shapes.GetBounds());
        }
        return now;
    }
    // No extension or dimension line of the distance runs through a name.
    void ExpectNamesClearOfTheDimension(const OnCanvas& now) {
        ktDrawView& view = *CurrentView();
        const auto constraints = AllOf<ktDistanceConstraint>(*view.GetDoc());
        ASSERT_EQ(constraints.size(), 1u);
        dvShapeSet mark;
        view.GetShapeCache().GetShapes(ktItemWeakRef(constraints[0]), mark);
        ASSERT_FALSE(mark.GetBounds().IsEmpty());
        for (const int layer : mark.GetLayers()) {
            const dvShapeSet::ShapeList shapes = mark.GetLayerShapes(layer);
            // The value's layer is the one with its background box; the others draw lines.
            const bool value = std::any_of(shapes.begin(), shapes.end(), [](const dvShapeSet::ShapePtr& shape) {
                return dynamic_cast<const dvShapeSet::SolidRect*>(shape.get()) != nullptr;
            });
            if (value) continue;
            for (const dvShapeSet::ShapePtr& shape : shapes)
                for (std::size_t i = 0; i < now.shownNames.size(); ++i)
                    EXPECT_FALSE(shape->IntersectsRect(now.shownNames[i], true)) << "name " << i;
        }
    }
    // Within a pixel: the device points are whole pixels of real positions.
    static void ExpectSamePlaces(const OnCanvas& now, const OnCanvas& before, const char* when) {
        ASSERT_EQ(now.points.size(), before.points.size()) << when;
        for (std::size_t i = 0; i < now.points.size(); ++i) {
            EXPECT_LE(std::abs(now.points[i].x - before.points[i].x), 1) << when << ", point " << i;
            EXPECT_LE(std::abs(now.points[i].y - before.points[i].y), 1) << when << ", point " << i;
            EXPECT_FALSE(now.shownNames[i].IsEmpty()) << when << ", name " << i;
            EXPECT_LE(std::abs(now.names[i].x - before.names[i].x), 1) << when << ", name " << i;
            EXPECT_LE(std::abs(now.names[i].y - before.names[i].y), 1) << when << ", name " << i;
        }
    }
    void Picture(const char* step) {
        // A parameterised test's name holds a slash.
        std::string name = CurrentTestName();
        std::replace(name.begin(), name.end(), '/', '-');
        SaveCanvasPicture("model-transform", name + "-" + step);
    }
    static double Length(const ktLineSegment& segment) {
        s_point start;
        s_point end;
        segment.GetStartPosition(start);
        segment.GetEndPosition(end);
        return std::hypot((end.x - start.x).GetValue(), (end.y - start.y).GetValue());
    }
};

// The figure is drawn without axis lines (a new figure has none) and, in the second run,
// after View > Axes has put them in: they pass through the origin, about which the model
// then grows, so that they keep their place too.
class ModelTransformRoadAxesTest : public ModelTransformRoadTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ModelTransformRoadAxesTest, TheFirstTypedLengthRescalesTheModelButNothingMovesOnTheScreen) {
    ktDrawView& view = *CurrentView();
    ktDoc& document = *view.GetDoc();
    ASSERT_TRUE(AllOf<ktLineAxis>(document).empty()) << "a new figure has no axis lines";
    const bool axes = GetParam();
    if (axes) {
        Choose("VIEW_AXES");
        ASSERT_EQ(AllOf<ktLineAxis>(document).size(), 2u);
    }
    // Where the axes cross on the screen.
    const auto origin = [&] { return OnScreen(s_point(HBReal(0.0), HBReal(0.0))); };
    const wxPoint originBefore = origin();
    Choose("DRAW_LINE_SEGMENT_MODE");
    Click(wxPoint(200, 320));
    Click(wxPoint(360, 320));
    Click(wxPoint(360, 320));
    Click(wxPoint(300, 180));
    Choose("EDIT_SELECT_MODE");
    const auto sides = AllOf<ktLineSegment>(document);
    ASSERT_EQ(sides.size(), 2u);
    const double drawn = Length(*sides[0]);
    const double unitScale = view.GetTransform()->GetUnitScale();
    const OnCanvas before = Now();
    ASSERT_EQ(before.points.size(), 3u);
    Picture("1-drawn");

    // A length far from the drawn one: 7 where the side is about 4 centimetres.
    Click(wxPoint(280, 320));
    ASSERT_EQ(document.GetSelectedItems().size(), 1u);
    Choose("CONSTRAIN_DISTANCE");
    ASSERT_EQ(view.GetModeId(), ktDrawView::kEditSymbolicModeId);
    Type(L"7");
    Key(WXK_RETURN);
    PumpFor(std::chrono::milliseconds(100));
    ASSERT_EQ(AllOf<ktDistanceConstraint>(document).size(), 1u);
    const double factor = 7.0 / drawn;
    ASSERT_GT(std::fabs(factor - 1.0), 0.5) << "the model grows or shrinks noticeably";
    EXPECT_NEAR(Length(*AllOf<ktLineSegment>(document)[0]), 7.0, 1e-9);
    EXPECT_NEAR(view.GetTransform()->GetUnitScale(), unitScale / factor, 1e-9 * unitScale);
    const OnCanvas typed = Now();
    ExpectSamePlaces(typed, before, "after typing the length");
    ExpectNamesClearOfTheDimension(typed);
    if (axes) {
        EXPECT_LE(std::abs(origin().x - originBefore.x), 1) << "the axes keep their place";
        EXPECT_LE(std::abs(origin().y - originBefore.y), 1) << "the axes keep their place";
        for (const auto& axis : AllOf<ktLineAxis>(document)) {
            const s_line line = axis->GetEngineObject()->as_line();
            EXPECT_NEAR(line.c.GetValue(), 0.0, 1e-9) << "through the origin";
        }
    }
    Picture("2-length-typed");

    // Undo goes back to the drawn figure and its scale; redo to the typed one, in place.
    Choose("wxID_UNDO");
    EXPECT_NEAR(Length(*AllOf<ktLineSegment>(document)[0]), drawn, 1e-9);
    EXPECT_NEAR(view.GetTransform()->GetUnitScale(), unitScale, 1e-9 * unitScale);
    ExpectSamePlaces(Now(), before, "after undo");
    Choose("wxID_REDO");
    EXPECT_NEAR(Length(*AllOf<ktLineSegment>(document)[0]), 7.0, 1e-9);
    EXPECT_NEAR(view.GetTransform()->GetUnitScale(), unitScale / factor, 1e-9 * unitScale);
    ExpectSamePlaces(Now(), before, "after redo");
    Picture("3-redone");
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAxes, ModelTransformRoadAxesTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "AxisLines" : "NoAxisLines");
                         });

}  // namespace test_model_transform_road
}  // namespace qb
