// The four transform tools as a user reaches them, every command from the menu bar and
// every gesture through the canvas's mouse events: a segment is drawn and selected, the
// tool is chosen, its centre, mirror or vector is placed or drawn on the spot (a new
// rotation's angle and a new dilation's factor are typed in place), and the images must
// lie where the plain formula of the transform puts the segment's ends -- also after one
// end of the original is dragged. Each transform is one undo step named after it. The
// canvas is saved as transform-road/<test>-<step>.png for review.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/tests/event_pump.h"
#include "app/gui/tests/window_road.h"
#include "app/shell/app_globals.h"
#include "app/shell/doc_manager.h"
#include "app/shell/frame.h"
#include "doc/items/angle_mode.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/transforms.h"
#include "doc/items/vector.h"
#include "doc/model/doc.h"
#include "doc/model/item_set.h"
#include "engine/graph/transforms.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/draw_view.h"

namespace qb {
namespace test_transform_road {

using gui_test::PumpFor;

using gui_test::AllOf;

double X(const s_point& p) { return p.x.GetValue(); }
double Y(const s_point& p) { return p.y.GetValue(); }

// The plain formulas, in world coordinates.
s_point Rotated(const s_point& p, const s_point& centre, double angle) {
    const double dx = X(p) - X(centre);
    const double dy = Y(p) - Y(centre);
    return s_point(X(centre) + dx * std::cos(angle) - dy * std::sin(angle),
                   Y(centre) + dx * std::sin(angle) + dy * std::cos(angle));
}
s_point Dilated(const s_point& p, const s_point& centre, double factor) {
    return s_point(X(centre) + factor * (X(p) - X(centre)), Y(centre) + factor * (Y(p) - Y(centre)));
}
s_point Reflected(const s_point& p, const s_point& u, const s_point& v) {
    const double length = std::hypot(X(v) - X(u), Y(v) - Y(u));
    const double dx = (X(v) - X(u)) / length;
    const double dy = (Y(v) - Y(u)) / length;
    const double along = (X(p) - X(u)) * dx + (Y(p) - Y(u)) * dy;
    return s_point(X(u) + 2 * along * dx - (X(p) - X(u)), Y(u) + 2 * along * dy - (Y(p) - Y(u)));
}
s_point Translated(const s_point& p, const s_point& from, const s_point& to) {
    return s_point(X(p) + X(to) - X(from), Y(p) + Y(to) - Y(from));
}

class TransformRoadTest : public gui_test::WindowRoadFixture {
protected:
    void SetUp() override {
        WindowRoadFixture::SetUp();
        ASSERT_NE(Start(), nullptr);
        ASSERT_NE(CurrentView(), nullptr) << "the program starts with one empty document";
        document = CurrentView()->GetDoc();
        ASSERT_NE(document, nullptr);
    }

    void ChooseDegrees() {
        ChooseAngleUnit(wxS("Degrees"));
        ASSERT_EQ(GetAngleMode(), kDegreesAngleMode);
    }

    s_point World(wxPoint device) { return CurrentView()->GetTransform()->DeviceToWorld(device); }

    // The canvas as its paint handler draws it, for review.
    void Picture(const char* step) { SaveCanvasPicture("transform-road", CurrentTestName() + "-" + step); }

    // The segment AB drawn with the segment tool and selected by a click on its middle.
    void DrawAndSelectSegment() {
        Choose("DRAW_LINE_SEGMENT_MODE");
        Click(kA);
        Click(kB);
        ASSERT_EQ(AllOf<ktLineSegment>(*document).size(), 1u);
        Choose("EDIT_SELECT_MODE");
        Click(wxPoint((kA.x + kB.x) / 2, (kA.y + kB.y) / 2));
        const ktItemWeakList selected = document->GetSelectedItems();
        ASSERT_EQ(selected.size(), 1u);
        ASSERT_TRUE(std::dynamic_pointer_cast<ktLineSegment>(selected.front().lock())) << "the segment is selected";
    }

    // Every point the transform made lies where the formula puts its source; the ends of
    // the segment are among them, and the segment has an image.
    void ExpectImagesFollowTheFormula(const ktTransform& transform, const std::function<s_point(const s_point&)>& map) {
        ASSERT_EQ(transform.GetSources().size(), transform.GetImages().size());
        int points = 0;
        int segments = 0;
        auto source = transform.GetSources().begin();
        for (const ktTransformEntry& image : transform.GetImages()) {
            const ktItemPtr from = (source++)->item.lock();
            const ktItemPtr to = image.item.lock();
            ASSERT_TRUE(from && to);
            if (std::dynamic_pointer_cast<ktLineSegment>(to)) ++segments;
            const auto fromPoint = std::dynamic_pointer_cast<ktPoint>(from);
            const auto toPoint = std::dynamic_pointer_cast<ktPoint>(to);
            if (!fromPoint || !toPoint) continue;
            ++points;
            const s_point expected = map(fromPoint->GetPositionOrOrigin());
            const s_point actual = toPoint->GetPositionOrOrigin();
            EXPECT_NEAR(X(actual), X(expected), 1e-9);
            EXPECT_NEAR(Y(actual), Y(expected), 1e-9);
        }
        EXPECT_EQ(points, 2) << "both ends are mapped";
        EXPECT_EQ(segments, 1) << "the segment is mapped";
    }

    // Drags the segment's end A with the select tool; the end has moved.
    void DragEndA() {
        Choose("EDIT_SELECT_MODE");
        const s_point before = World(kA);
        Drag(kA, kDraggedA);
        s_point start;
        s_point end;
        ASSERT_TRUE(AllOf<ktLineSegment>(*document).front()->GetStartPosition(start));
        ASSERT_GT(std::hypot(X(start) - X(before), Y(start) - Y(before)), 0.5) << "A moved";
        EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo Drag"));
    }

    ktDoc* document = nullptr;
    const wxPoint kA{220, 140};
    const wxPoint kB{330, 210};
    const wxPoint kDraggedA{260, 90};
};

TEST_F(TransformRoadTest, RotationAboutACentrePlacedOnTheSpotByATypedAngle) {
    ChooseDegrees();
    DrawAndSelectSegment();
    Choose("CONSTRUCT_ROTATION");
    EXPECT_EQ(CurrentView()->GetModeId(), 26);
    const wxPoint centre(200, 300);
    Click(centre);
    ASSERT_EQ(AllOf<ktRotation>(*document).size(), 1u);
    ASSERT_EQ(CurrentView()->GetModeId(), ktDrawView::kEditSymbolicModeId) << "the new angle opens for typing";
    Type(L"60");
    Key(WXK_RETURN);
    ASSERT_EQ(CurrentView()->GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo Add Rotation"));

    const auto rotation = AllOf<ktRotation>(*document).front();
    const auto* engine = dynamic_cast<const gcentral_transform*>(rotation->GetEngineObject().get());
    ASSERT_NE(engine, nullptr);
    EXPECT_NEAR(engine->parameter().GetValue(), M_PI / 3, 1e-12) << "60 degrees";
    const s_point c = World(centre);
    const auto map = [&](const s_point& p) { return Rotated(p, c, M_PI / 3); };
    ExpectImagesFollowTheFormula(*rotation, map);
    Picture("1-rotated");

    DragEndA();
    ExpectImagesFollowTheFormula(*AllOf<ktRotation>(*document).front(), map);
    Picture("2-end-dragged");
}

// The angle unit is the program's, chosen in the status line: a rotation's angle typed as
// 90 in a new figure turns by a quarter turn in degrees and by 90 radians in radians, and
// the typed value shows which: "90°" while it is typed and in the rotation's label in
// degrees, the plain number in radians (a radian value has no mark). Switching the unit
// shows the same turn in the other unit; the turn itself stays.
TEST_F(TransformRoadTest, ARotationTypedInPlaceIsReadAndShownInTheStatusLinesUnit) {
    const std::string degreeSign = "\u00B0";
    const std::string pi = "\u03C0";
    const struct {
        const char* unit;
        const char* other;
        double turn;              // the engine's angle for a typed 90, radians
        std::string label;        // the rotation's label
        std::string otherLabel;   // a part of the label in the other unit
    } cases[] = {
        {"Degrees", "Radians", M_PI / 2, "90" + degreeSign, pi},
        {"Radians", "Degrees", 90.0, "90", "16200" + pi + degreeSign},  // 16200/π
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        ChooseAngleUnit(c.unit);
        Choose("wxID_NEW");
        document = CurrentView()->GetDoc();
        ASSERT_TRUE(document->GetItemSet()->DrawOrder().Items().empty()) << "a new figure";
        DrawAndSelectSegment();
        Choose("CONSTRUCT_ROTATION");
        Click(wxPoint(200, 300));
        ASSERT_EQ(CurrentView()->GetModeId(), ktDrawView::kEditSymbolicModeId);
        Type(L"90");
        CurrentView()->RepaintNow();
        EXPECT_EQ(DrawnText(), c.label) << "the value shows its unit while it is typed";
        Picture((std::string("1-typed-in-") + c.unit).c_str());
        Key(WXK_RETURN);
        ASSERT_EQ(CurrentView()->GetModeId(), ktDrawView::kSelectModeId);

        const auto rotation = AllOf<ktRotation>(*document).front();
        const auto* engine = dynamic_cast<const gcentral_transform*>(rotation->GetEngineObject().get());
        ASSERT_NE(engine, nullptr);
        EXPECT_NEAR(engine->parameter().GetValue(), c.turn, 1e-9);
        EXPECT_EQ(DrawnText(rotation), c.label);
        Picture((std::string("2-rotated-in-") + c.unit).c_str());

        ChooseAngleUnit(c.other);
        const std::string other = DrawnText(rotation);
        EXPECT_NE(other.find(c.otherLabel), std::string::npos) << other;
        EXPECT_EQ(other.find(degreeSign) != std::string::npos, std::string(c.other) == "Degrees") << other;
        EXPECT_NEAR(engine->parameter().GetValue(), c.turn, 1e-9) << "the turn stays";
    }
}

TEST_F(TransformRoadTest, DilationAboutACentrePlacedOnTheSpotByATypedFactor) {
    DrawAndSelectSegment();
    Choose("CONSTRUCT_DILATION");
    EXPECT_EQ(CurrentView()->GetModeId(), 27);
    const wxPoint centre(450, 420);
    Click(centre);
    ASSERT_EQ(AllOf<ktDilation>(*document).size(), 1u);
    ASSERT_EQ(CurrentView()->GetModeId(), ktDrawView::kEditSymbolicModeId) << "the new factor opens for typing";
    Type(L"0.5");
    Key(WXK_RETURN);
    ASSERT_EQ(CurrentView()->GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo Add Dilation"));

    const auto dilation = AllOf<ktDilation>(*document).front();
    const s_point c = World(centre);
    const auto map = [&](const s_point& p) { return Dilated(p, c, 0.5); };
    ExpectImagesFollowTheFormula(*dilation, map);
    Picture("1-dilated");

    DragEndA();
    ExpectImagesFollowTheFormula(*AllOf<ktDilation>(*document).front(), map);
    Picture("2-end-dragged");
}

TEST_F(TransformRoadTest, ReflectionInAMirrorDrawnOnTheSpot) {
    DrawAndSelectSegment();
    Choose("CONSTRUCT_REFLECTION");
    EXPECT_EQ(CurrentView()->GetModeId(), 28);
    // Two clicks on empty places draw the mirror, as the infinite-line tool does.
    const wxPoint u(400, 60);
    const wxPoint v(440, 380);
    Click(u);
    EXPECT_TRUE(AllOf<ktReflection>(*document).empty());
    Click(v);
    ASSERT_EQ(AllOf<ktLineInfinite>(*document).size(), 1u);
    ASSERT_EQ(AllOf<ktReflection>(*document).size(), 1u);
    EXPECT_EQ(CurrentView()->GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo Add Reflection"));

    const auto map = [&](const s_point& p) { return Reflected(p, World(u), World(v)); };
    ExpectImagesFollowTheFormula(*AllOf<ktReflection>(*document).front(), map);
    Picture("1-reflected");

    DragEndA();
    ExpectImagesFollowTheFormula(*AllOf<ktReflection>(*document).front(), map);
    Picture("2-end-dragged");

    // Undo the drag, then the reflection: the mirror goes with it.
    Choose("wxID_UNDO");
    Choose("wxID_UNDO");
    EXPECT_TRUE(AllOf<ktReflection>(*document).empty());
    EXPECT_TRUE(AllOf<ktLineInfinite>(*document).empty());
    EXPECT_EQ(AllOf<ktPoint>(*document).size(), 2u);
}

TEST_F(TransformRoadTest, TranslationByAVectorDrawnOnTheSpot) {
    DrawAndSelectSegment();
    Choose("CONSTRUCT_TRANSLATION");
    EXPECT_EQ(CurrentView()->GetModeId(), 29);
    // Two clicks draw the vector, as the vector tool does.
    const wxPoint from(80, 330);
    const wxPoint to(190, 290);
    Click(from);
    EXPECT_TRUE(AllOf<ktTranslation>(*document).empty());
    Click(to);
    ASSERT_EQ(AllOf<ktVector>(*document).size(), 1u);
    ASSERT_EQ(AllOf<ktTranslation>(*document).size(), 1u);
    EXPECT_EQ(CurrentView()->GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo Add Translation"));

    const auto map = [&](const s_point& p) { return Translated(p, World(from), World(to)); };
    ExpectImagesFollowTheFormula(*AllOf<ktTranslation>(*document).front(), map);
    Picture("1-translated");

    DragEndA();
    ExpectImagesFollowTheFormula(*AllOf<ktTranslation>(*document).front(), map);
    Picture("2-end-dragged");

    // Undo the drag, then the translation: the vector and its ends go with it.
    Choose("wxID_UNDO");
    Choose("wxID_UNDO");
    EXPECT_TRUE(AllOf<ktTranslation>(*document).empty());
    EXPECT_TRUE(AllOf<ktVector>(*document).empty());
    EXPECT_EQ(AllOf<ktPoint>(*document).size(), 2u);
}

// Each tool shows its own cursor over the canvas, chosen from the menu and met by the
// mouse: the centre tools the cross where a centre goes, the translation the vector tool's
// cross, the reflection the arrow while a mirror is chosen and the cross once a press on
// an empty place starts one. Escape brings back the select tool's arrow.
TEST_F(TransformRoadTest, EachToolShowsItsOwnCursorOverTheCanvas) {
    DrawAndSelectSegment();
    ktCanvas* canvas = CurrentView()->GetCanvas();
    const auto shows = [&](const wxCursor& cursor) { return canvas->GetCursor().IsSameAs(cursor); };
    const wxPoint empty(90, 300);
    EXPECT_TRUE(shows(*wxSTANDARD_CURSOR)) << "the select tool";
    // The tools transform a selection; Escape leaves nothing selected.
    const auto selectSegment = [&] { Click(wxPoint((kA.x + kB.x) / 2, (kA.y + kB.y) / 2)); };
    for (const char* tool : {"CONSTRUCT_ROTATION", "CONSTRUCT_DILATION", "CONSTRUCT_TRANSLATION"}) {
        selectSegment();
        Choose(tool);
        Send(wxMouseEvent(wxEVT_MOTION), empty);
        EXPECT_TRUE(shows(*wxCROSS_CURSOR)) << tool;
        Key(WXK_ESCAPE);
        EXPECT_EQ(CurrentView()->GetModeId(), ktDrawView::kSelectModeId) << tool;
        EXPECT_TRUE(shows(*wxSTANDARD_CURSOR)) << "after " << tool;
    }

    selectSegment();
    Choose("CONSTRUCT_REFLECTION");
    Send(wxMouseEvent(wxEVT_MOTION), empty);
    EXPECT_TRUE(shows(*wxSTANDARD_CURSOR)) << "choosing a mirror";
    Click(empty);
    ASSERT_EQ(CurrentView()->GetModeId(), 28) << "the mirror is being drawn";
    EXPECT_TRUE(shows(*wxCROSS_CURSOR)) << "drawing a mirror";
    Key(WXK_ESCAPE);
    EXPECT_TRUE(shows(*wxSTANDARD_CURSOR));
    EXPECT_TRUE(AllOf<ktReflection>(*document).empty());
}

}  // namespace test_transform_road
}  // namespace qb
