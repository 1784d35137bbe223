// The angle measure's image drawn for real angles of a real document on the recording DC:
// the arms, the arc and its heads at the vertex, the outside form as the arms close in,
// the congruence tics, the arc following a drag, the per-part selection of the mark and
// the value, and the unit of the values of measures, constraints and annotations.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "doc/items/values/angle_annotation.h"
#include "doc/items/values/angle_measure.h"
#include "doc/items/angle_mode.h"
#include "doc/items/attached_item.h"
#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/symbolic_result.h"
#include "doc/model/doc.h"
#include "engine/notation/layout/mui_object.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/gui/tests/gui_test_environment.h"
#include "ui/views/tests/recorded_drawing_fixture.h"
#include "ui/views/item_image_set.h"
#include "ui/views/item_target.h"
#include "ui/views/tests/views_test_support.h"
#include "ui/views/values/angle_images.h"

namespace qb {
namespace test_angle_images {

using views_test::At;
using views_test::LayersWithShapes;
using views_test::LinesStartingWith;

// One world unit is 48 pixels; the world origin is at device (192, 192), y upward; a
// character width of 7 pixels.
class AngleImageTest : public views_test::RecordedDrawingTest {
protected:
    // The angle at the origin between the segment to (4, 0) and the one to the point given.
    ktItemWeakRef AddAngle(const s_point& second, bool firstFlag = true, bool secondFlag = true) {
        const ktItemWeakRef o = document_.AddPoint(At(0, 0), HBReal(0.0));
        const ktItemWeakRef a = document_.AddPoint(At(4, 0), HBReal(0.0));
        const ktItemWeakRef b = document_.AddPoint(second, HBReal(0.0));
        const ktItemWeakRef first = document_.AddLineSegment(o, a);
        const ktItemWeakRef other = document_.AddLineSegment(o, b);
        return document_.AddAngleMeasure(dvAngleQuadrant(firstFlag, secondFlag), first, other,
                                         ktItemSymbolicResult::kRealMode, nullptr, nullptr, false);
    }

    std::set<int> DrawRecorded(const ktItemWeakRef& item) {
        target_.ClearLog();
        dc_.GetShapeSet() = dvShapeSet();
        dc_.BeginRecording(-1);
        image_.Draw(&dc_, &view_, item);
        dc_.EndRecording();
        return LayersWithShapes(dc_.GetShapeSet());
    }

    const ktAngleMeasureImage image_{};
};

TEST_F(AngleImageTest, GoldenLogOfARightAngleMeasure) {
    const ktItemWeakRef angle = AddAngle(At(0, 3));
    ASSERT_FALSE(angle.expired());
    EXPECT_EQ(DrawRecorded(angle), (std::set<int>{1, 2}));
    // The value beside the arc on the bisector, in degrees (the factory angle mode) with
    // the degree sign; the arms 4 K beyond the arc of radius 5 K + 2 = 37 pixels; the arc
    // counter-clockwise from the first arm to the second; heads of side trunc(1.5 K) = 10 at
    // 15 degrees on the arms, filled in the line colour.
    EXPECT_EQ(target_.GetLogText(),
              "text \"m\" 209,137 pen=#000000/1 brush=transparent\n"
              "text \"0\" 216,144 pen=#000000/1 brush=transparent\n"
              "text \"=\" 229,137 pen=#000000/1 brush=transparent\n"
              "text \"9\" 243,142 pen=#000000/1 brush=transparent\n"
              "text \"0\" 250,142 pen=#000000/1 brush=transparent\n"
              "text \"\u00B0\" 257,142 pen=#000000/1 brush=transparent\n"
              "line 192,192 257,192 pen=#8C8C8C/1 brush=transparent\n"
              "line 192,192 192,127 pen=#8C8C8C/1 brush=transparent\n"
              "arc 229,192 192,155 about 192,192 pen=#8C8C8C/1 brush=transparent\n"
              "polygon 229,192 230,182 225,183 pen=#8C8C8C/1 brush=#8C8C8C\n"
              "polygon 192,155 201,159 202,154 pen=#8C8C8C/1 brush=#8C8C8C\n");
    ExpectCallersPenAndBrush();
    EXPECT_FALSE(ktItemLock<ktAngle>(angle)->GetViewFlag());
    // The value's box keeps clear of the arc: the attachment got the arc's radius.
    const wxRect value = dc_.GetShapeSet().GetLayerBounds(2);
    const double dx = value.GetLeft() - 192;
    const double dy = 192 - value.GetBottom();
    EXPECT_GT(dx * dx + dy * dy, 37.0 * 37.0) << value.x << "," << value.y;
}

TEST_F(AngleImageTest, ClosingArmsMoveTheArcOutsideUnlessTheFrameIsObtuseOrHasTics) {
    // About 2.9 degrees: the arm ends are far closer than four arrowhead sides.
    const ktItemWeakRef narrow = AddAngle(At(4, 0.2));
    DrawRecorded(narrow);
    EXPECT_TRUE(ktItemLock<ktAngle>(narrow)->GetViewFlag());
    // Two short outer arcs beyond the arms, each with a head pointing at its arm.
    EXPECT_EQ(LinesStartingWith(target_, "arc ").size(), 2u) << target_.GetLogText();
    EXPECT_EQ(LinesStartingWith(target_, "polygon ").size(), 2u) << target_.GetLogText();
    ExpectCallersPenAndBrush();

    // A tic clears the outside form.
    ktItemLock<ktItem>(narrow)->GetDisplayProperties().SetTicCount(1);
    DrawRecorded(narrow);
    EXPECT_FALSE(ktItemLock<ktAngle>(narrow)->GetViewFlag());
    EXPECT_EQ(LinesStartingWith(target_, "arc ").size(), 1u) << target_.GetLogText();

    // The reflex side of the same two lines has arms pointing away from each other.
    const ktItemWeakRef wide = AddAngle(At(4, 0.2), false, true);
    DrawRecorded(wide);
    EXPECT_FALSE(ktItemLock<ktAngle>(wide)->GetViewFlag());
}

TEST_F(AngleImageTest, TicsAreFurtherArcsOrStrokesAndHeadsCanBeHidden) {
    const ktItemWeakRef angle = AddAngle(At(0, 3));
    ktDisplayProperties& properties = ktItemLock<ktItem>(angle)->GetDisplayProperties();
    properties.SetTicCount(3);
    properties.SetAngleCongruenceStyle(0);
    DrawRecorded(angle);
    // The first arc at 37 pixels, then one K outside and one K inside it, with heads.
    const std::vector<std::string> arcs = LinesStartingWith(target_, "arc ");
    ASSERT_EQ(arcs.size(), 3u) << target_.GetLogText();
    EXPECT_EQ(arcs[0].rfind("arc 229,192 192,155 ", 0), 0u) << arcs[0];
    EXPECT_EQ(arcs[1].rfind("arc 236,192 192,148 ", 0), 0u) << arcs[1];
    EXPECT_EQ(arcs[2].rfind("arc 222,192 192,162 ", 0), 0u) << arcs[2];
    EXPECT_EQ(LinesStartingWith(target_, "polygon ").size(), 6u) << target_.GetLogText();

    // Style 1: three strokes 0.2 radians apart around the middle of the quarter arc.
    properties.SetAngleCongruenceStyle(1);
    DrawRecorded(angle);
    EXPECT_EQ(LinesStartingWith(target_, "arc ").size(), 1u) << target_.GetLogText();
    // Two arms and three strokes.
    EXPECT_EQ(LinesStartingWith(target_, "line ").size(), 5u) << target_.GetLogText();
    // The middle stroke runs along the bisector, K either side of the arc.
    EXPECT_EQ(LinesStartingWith(target_, "line 213,171 223,161").size(), 1u)
        << target_.GetLogText();

    properties.SetArrowheadVisible(false);
    DrawRecorded(angle);
    EXPECT_TRUE(LinesStartingWith(target_, "polygon ").empty()) << target_.GetLogText();
    ExpectCallersPenAndBrush();
}

TEST_F(AngleImageTest, AHiddenSymbolLeavesTheValueAndADraggedRadiusHolds) {
    const ktItemWeakRef angle = AddAngle(At(0, 3));
    ktItemLock<ktItem>(angle)->GetDisplayProperties().SetHideSymbol(true);
    EXPECT_EQ(DrawRecorded(angle), std::set<int>{2});
    ktItemLock<ktItem>(angle)->GetDisplayProperties().SetHideSymbol(false);

    // Dragged out to 2 units the arc is 96 pixels from the vertex; dragged in below the
    // automatic radius it stays at 37.
    ktItemLock<ktAngle>(angle)->SetUserArcRadius(HBReal(2.0));
    DrawRecorded(angle);
    EXPECT_EQ(LinesStartingWith(target_, "arc 288,192 192,96 ").size(), 1u)
        << target_.GetLogText();
    const wxRect value = dc_.GetShapeSet().GetLayerBounds(2);
    // The value moved out with the arc: its corner nearest the vertex lies beyond it.
    const double dx = value.GetLeft() - 192;
    const double dy = 192 - value.GetBottom();
    EXPECT_GT(dx, 50);
    EXPECT_GT(dx * dx + dy * dy, 96.0 * 96.0) << value.x << "," << value.y;
    ktItemLock<ktAngle>(angle)->SetUserArcRadius(HBReal(0.1));
    DrawRecorded(angle);
    EXPECT_EQ(LinesStartingWith(target_, "arc 229,192 192,155 ").size(), 1u)
        << target_.GetLogText();
}

TEST_F(AngleImageTest, AnArcDraggedRoundTheVertexDrawsBothArcs) {
    const ktItemWeakRef angle = AddAngle(At(0, 3));
    const ktItemLock<ktAngle> item(angle);
    item->SetArcSelected(true);
    // A quarter turn counter-clockwise about the vertex.
    item->DragBy(s_vector(HBReal(1), HBReal(0)), s_vector(HBReal(0), HBReal(1)), 1);
    ASSERT_GT(HBReal::Abs(item->GetDragSweep()).GetValue(), 1.0);
    EXPECT_EQ(DrawRecorded(angle), (std::set<int>{0, 1, 2}));
    EXPECT_EQ(LinesStartingWith(target_, "arc ").size(), 2u) << target_.GetLogText();
    ExpectCallersPenAndBrush();
}

TEST_F(AngleImageTest, TheMarkAndTheValueAreSelectedAndHighlightedApart) {
    const ktItemWeakRef angle = AddAngle(At(0, 3));
    const wxRect bounds(1, 2, 3, 4);
    EXPECT_EQ(image_.GetEditKind(), -1);
    EXPECT_TRUE(std::dynamic_pointer_cast<ktOutputNameTarget>(image_.CreateTarget(angle, bounds, 2)));
    const auto mark = std::dynamic_pointer_cast<ktAngleItemTarget>(image_.CreateTarget(angle, bounds, 1));
    ASSERT_TRUE(mark);
    mark->SelectItem(true);
    const ktItemLock<ktAngle> item(angle);
    EXPECT_TRUE(item->IsArcSelected());
    EXPECT_FALSE(item->IsLabelSelected());
    EXPECT_TRUE(mark->IsItemSelected());

    int width = 0;
    wxColour colour;
    EXPECT_TRUE(image_.GetHighlightStyle(angle, 1, &width, &colour));
    const ktDisplayProperties* selection = GetDefaultDisplayProperties(kSelectionDisplayKind);
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(width, selection->GetLineWidth(kSelectionDisplayKind));
    EXPECT_FALSE(image_.GetHighlightStyle(angle, 2, nullptr, nullptr)) << "the value is not selected";

    // The whole item selects and clears both.
    ktAngleItemTarget whole(angle, -1);
    whole.SelectItem(true);
    EXPECT_TRUE(item->IsLabelSelected());
    EXPECT_TRUE(image_.GetHighlightStyle(angle, 2, nullptr, nullptr));
    whole.SelectItem(false);
    EXPECT_FALSE(item->IsArcSelected() || item->IsLabelSelected());
    EXPECT_FALSE(whole.IsItemSelected());
    EXPECT_FALSE(ktAngleItemTarget(ktItemWeakRef(), 1).IsItemSelected());
}

TEST_F(AngleImageTest, OtherItemsDrawNothingAndTheStandardSetDrawsAngles) {
    const ktItemWeakRef angle = AddAngle(At(0, 3));
    const ktItemWeakRef point = document_.AddPoint(At(1, 1), HBReal(0.0));
    EXPECT_TRUE(DrawRecorded(point).empty());
    EXPECT_TRUE(DrawRecorded(ktItemWeakRef()).empty());
    image_.Draw(nullptr, &view_, angle);
    image_.Draw(&dc_, nullptr, angle);
    EXPECT_TRUE(target_.GetLog().empty());
    const ktItemImageSet images = MakeStandardItemImages();
    EXPECT_TRUE(dynamic_cast<const ktAngleMeasureImage*>(images.GetItemImage(angle).get()));
}

// --- The value's unit ----------------------------------------------------------------------

// The document's angle mode for one scope; degrees (the factory mode) again afterwards.
class AngleModeScope {
public:
    explicit AngleModeScope(int mode) { SetAngleModeDefault(mode); }
    ~AngleModeScope() { SetAngleModeDefault(kDegreesAngleMode); }
    AngleModeScope(const AngleModeScope&) = delete;
    AngleModeScope& operator=(const AngleModeScope&) = delete;
};

// The texts the last drawing wrote, joined in drawing order.
std::string DrawnText(const RecordingDC& target) {
    std::string text;
    for (const std::string& line : LinesStartingWith(target, "text \"")) {
        const std::size_t end = line.find('"', 6);
        text += line.substr(6, end - 6);
    }
    return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(AngleImageTest, AnglesShowTheDegreeSignInDegreesAndNoSignInRadians) {
    const std::string degreeSign = "\u00B0";
    // Right angles measured and fixed at the origin, and annotated at (5, 0) with the
    // number 90 and with a name (one item per quadrant: the same angle twice is one item).
    const auto rightAngle = [&](double x) {
        const ktItemWeakRef o = document_.AddPoint(At(x, 0), HBReal(0.0));
        return std::pair{document_.AddLineSegment(o, document_.AddPoint(At(x + 4, 0), HBReal(0.0))),
                         document_.AddLineSegment(o, document_.AddPoint(At(x, 3), HBReal(0.0)))};
    };
    const auto [first, second] = rightAngle(0);
    const auto [third, fourth] = rightAngle(5);
    const dvAngleQuadrant quadrant(true, true);
    const ktItemWeakRef real = document_.AddAngleMeasure(quadrant, first, second, ktItemSymbolicResult::kRealMode,
                                                         nullptr, nullptr, false);
    const ktItemWeakRef symbolic = document_.AddAngleMeasure(
        dvAngleQuadrant(false, false), first, second, ktItemSymbolicResult::kSymbolicMode, nullptr, nullptr, false);
    const ktItemWeakRef fixed =
        document_.AddAngleConstraint(dvAngleQuadrant(true, false), first, second,
                                     ktValuePtr(std::wstring(L"pi/2"), ktValueObject::kRadianForm));
    const ktItemWeakRef numbered = document_.AddAngleAnnotation(quadrant, third, fourth, MakeStringLayout(L"90"));
    const ktItemWeakRef named =
        document_.AddAngleAnnotation(dvAngleQuadrant(false, false), third, fourth, MakeStringLayout(L"x"));
    for (const ktItemWeakRef& item : {real, symbolic, fixed, numbered, named}) ASSERT_FALSE(item.expired());
    document_.UpdateSymbolicResults(true);
    views_test::WaitForEnd(symbolic);
    const ktItemImageSet images = MakeStandardItemImages();
    const auto valueText = [&](const ktItemWeakRef& item) {
        target_.ClearLog();
        images.GetItemImage(item)->Draw(&dc_, &view_, item);
        return DrawnText(target_);
    };

    const struct {
        const char* what;
        ktItemWeakRef item;
        std::string degrees;  // the value drawn in degrees
        std::string radians;  // the value drawn in radians
    } cases[] = {
        {"real measure", real, "90" + degreeSign, "1.5707963"},
        {"symbolic measure", symbolic, "90" + degreeSign, "\u03C0" "2"},  // pi over 2
        {"constraint", fixed, "90" + degreeSign, "\u03C0" "2"},
        {"numbered annotation", numbered, "90" + degreeSign, "90"},
        {"named annotation", named, "x", "x"},
    };
    for (const auto& c : cases) {
        const std::string inDegrees = valueText(c.item);
        EXPECT_TRUE(EndsWith(inDegrees, c.degrees)) << c.what << ": " << inDegrees;
        const AngleModeScope radians(kRadiansAngleMode);
        const std::string inRadians = valueText(c.item);
        EXPECT_EQ(inRadians.find(degreeSign), std::string::npos) << c.what << ": " << inRadians;
        EXPECT_TRUE(EndsWith(inRadians, c.radians)) << c.what << ": " << inRadians;
    }
}

}  // namespace test_angle_images
}  // namespace qb
