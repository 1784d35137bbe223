// The transform tools on a real draw view: the command pushes the tool over the select
// mode with the selection it transforms, a click on the defining item (or, for a centre,
// on an empty place) makes the transform and its images as one undo step, and a click on
// an existing transform applies that one again.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "doc/file/doc_file_io.h"
#include "doc/items/angle_mode.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/item_visitor.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/transforms.h"
#include "doc/items/vector.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/graph/transforms.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/window/tests/test_frame.h"
#include "ui/modes/transform_modes.h"
#include "ui/views/item_target.h"
#include "ui/views/tests/views_test_support.h"

namespace qb {
namespace test_transform_tools {

using drawview_window_test::PumpEventsFor;
using drawview_window_test::TestDocumentServices;
using drawview_window_test::TestViewFrame;

wxMouseEvent TransformMouseAt(wxEventType type, int x, int y, bool left) {
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    event.m_leftDown = left;
    return event;
}

class TransformToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            drawview_window_test::OpenView<ktDrawView>(frame, document, services, view));
    }
    void TearDown() override {
        drawview_window_test::CloseView(*services, view, frame);
        DestroyDefaultDisplayProperties();
    }

    void Send(wxEvent& event) {
        event.SetEventObject(view->GetCanvas());
        view->GetCanvas()->GetEventHandler()->ProcessEvent(event);
    }
    void Choose(const char* command) {
        wxCommandEvent event(wxEVT_MENU, CommandId(command));
        view->ProcessEvent(event);
    }
    bool IsEnabled(const char* command) {
        wxUpdateUIEvent update(CommandId(command));
        view->ProcessEvent(update);
        return update.GetEnabled();
    }
    void PressEscape() {
        wxKeyEvent escape(wxEVT_KEY_DOWN);
        escape.m_keyCode = WXK_ESCAPE;
        Send(escape);
    }
    // Return keeps the value a new rotation or dilation opened for typing.
    void PressReturn() {
        for (const wxEventType type : {wxEVT_KEY_DOWN, wxEVT_CHAR}) {
            wxKeyEvent key(type);
            key.m_keyCode = WXK_RETURN;
            key.m_uniChar = WXK_RETURN;
            Send(key);
        }
    }
    void Move(int x, int y) {
        wxMouseEvent move = TransformMouseAt(wxEVT_MOTION, x, y, false);
        Send(move);
    }
    s_point WorldAt(int x, int y) { return view->GetTransform()->DeviceToWorld(wxPoint(x, y)); }
    size_t ItemCount() { return document.GetItemSet()->DrawOrder().Items().size(); }
    void Click(int x, int y) {
        view->RepaintNow();
        wxMouseEvent move = TransformMouseAt(wxEVT_MOTION, x, y, false);
        Send(move);
        wxMouseEvent down = TransformMouseAt(wxEVT_LEFT_DOWN, x, y, true);
        Send(down);
        wxMouseEvent up = TransformMouseAt(wxEVT_LEFT_UP, x, y, false);
        Send(up);
    }
    ktItemWeakRef PointAt(int x, int y) {
        return document.AddPoint(view->GetTransform()->DeviceToWorld(wxPoint(x, y)), HBReal(0.0));
    }
    // The selection the tool will transform.
    void Select(const ktItemWeakList& items) {
        document.SelectItems(items, true, true);
        document.MarkSelectionOutOfDate();
    }
    template <class Kind>
    std::vector<std::shared_ptr<Kind>> AllOf() {
        std::vector<std::shared_ptr<Kind>> found;
        for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
            if (auto kind = std::dynamic_pointer_cast<Kind>(item)) found.push_back(kind);
        return found;
    }
    std::vector<wxString> UndoNames() {
        std::vector<wxString> names = document.GetCommandProcessor()->GetNames();
        if (!names.empty()) names.erase(names.begin());
        return names;
    }

    results_test_support::ResultsEnvironment environment;
    ktScopedViewServices viewServices{std::make_shared<views_test::FakeViewServices>()};
    TestViewFrame* frame = nullptr;
    ktDoc document;
    std::shared_ptr<TestDocumentServices> services = std::make_shared<TestDocumentServices>();
    std::unique_ptr<ktDrawView> view;
};

TEST_F(TransformToolsTest, AClickOnACentreRotatesTheSelectionInOneStep) {
    const ktItemWeakRef centre = PointAt(200, 200);
    const ktItemWeakRef a = PointAt(300, 200);
    document.ClearUndoHistory();
    EXPECT_FALSE(IsEnabled("CONSTRUCT_ROTATION")) << "nothing selected";
    Select({a});
    ASSERT_TRUE(IsEnabled("CONSTRUCT_ROTATION"));
    EXPECT_TRUE(view->GetUnavailableReason(CommandId("CONSTRUCT_ROTATION")).empty());

    Choose("CONSTRUCT_ROTATION");
    {
        // Not held past the click: the tool's step closes when the tool goes.
        const auto tool = std::dynamic_pointer_cast<ktTransformToolMode>(view->GetMode());
        ASSERT_TRUE(tool);
        EXPECT_EQ(view->GetModeId(), ktTransformToolMode::kRotationModeId);
        EXPECT_EQ(tool->GetStatusText(), wxS("Choose the center of rotation"));
        ASSERT_EQ(tool->GetItems().size(), 1u);
        EXPECT_TRUE(SameItem(tool->GetItems().front(), a));
    }

    Click(200, 200);
    EXPECT_EQ(view->GetModeId(), ktDrawView::kEditSymbolicModeId) << "the new angle opens for typing";
    PressReturn();
    const auto rotations = AllOf<ktRotation>();
    ASSERT_EQ(rotations.size(), 1u);
    EXPECT_TRUE(SameItem(rotations[0]->GetParent(0), centre));
    EXPECT_EQ(AllOf<ktPoint>().size(), 3u);
    // The angle is a fresh variable the engine starts at a quarter turn.
    EXPECT_FALSE(rotations[0]->GetAngleText().empty());
    EXPECT_EQ(UndoNames(), std::vector<wxString>{wxS("Add Rotation")});
    EXPECT_NE(view->GetModeId(), ktTransformToolMode::kRotationModeId);

    ASSERT_TRUE(document.Undo());
    EXPECT_TRUE(AllOf<ktRotation>().empty());
    EXPECT_EQ(AllOf<ktPoint>().size(), 2u);
}

TEST_F(TransformToolsTest, AClickOnAnEmptyPlaceMakesTheCentreThereInTheSameStep) {
    const ktItemWeakRef a = PointAt(300, 200);
    document.ClearUndoHistory();
    Select({a});
    Choose("CONSTRUCT_DILATION");
    EXPECT_EQ(view->GetModeId(), ktTransformToolMode::kDilationModeId);
    Click(150, 250);
    EXPECT_EQ(view->GetModeId(), ktDrawView::kEditSymbolicModeId) << "the new factor opens for typing";
    PressReturn();
    const auto dilations = AllOf<ktDilation>();
    ASSERT_EQ(dilations.size(), 1u);
    const ktItemPtr centre = dilations[0]->GetParent(0).lock();
    ASSERT_TRUE(centre);
    const s_point expected = view->GetTransform()->DeviceToWorld(wxPoint(150, 250));
    EXPECT_NEAR(GetPointPosition(centre->GetEngineObject()).x.GetValue(), expected.x.GetValue(), 1e-6);
    EXPECT_EQ(UndoNames(), std::vector<wxString>{wxS("Add Dilation")});
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(AllOf<ktPoint>().size(), 1u);
}

TEST_F(TransformToolsTest, AReflectionTakesItsMirrorAndAClickOnItAgainReusesIt) {
    const ktItemWeakRef p = PointAt(100, 100);
    const ktItemWeakRef q = PointAt(100, 300);
    const ktItemWeakRef mirror = document.AddLineSegment(p, q);
    const ktItemWeakRef a = PointAt(200, 150);
    const ktItemWeakRef b = PointAt(250, 150);
    document.ClearUndoHistory();

    Select({a});
    Choose("CONSTRUCT_REFLECTION");
    EXPECT_EQ(view->GetModeId(), ktTransformToolMode::kReflectionModeId);
    // An empty place only starts a mirror there: the tool asks on, and Escape drops it.
    Click(400, 400);
    EXPECT_EQ(view->GetModeId(), ktTransformToolMode::kReflectionModeId);
    EXPECT_TRUE(AllOf<ktReflection>().empty());
    PressEscape();
    EXPECT_TRUE(UndoNames().empty());
    Select({a});
    Choose("CONSTRUCT_REFLECTION");
    Click(100, 200);
    ASSERT_EQ(AllOf<ktReflection>().size(), 1u);
    EXPECT_EQ(AllOf<ktPoint>().size(), 5u);

    // The same mirror again: the images are made, the reflection is the one there is.
    Select({b});
    Choose("CONSTRUCT_REFLECTION");
    Click(100, 250);
    EXPECT_EQ(AllOf<ktReflection>().size(), 1u);
    EXPECT_EQ(AllOf<ktPoint>().size(), 6u);
    EXPECT_EQ(UndoNames(), (std::vector<wxString>{wxS("Add Reflection"), wxS("Add Reflection")}));
    EXPECT_FALSE(mirror.expired());
}

TEST_F(TransformToolsTest, EscapeLeavesTheToolWithoutAStep) {
    const ktItemWeakRef a = PointAt(300, 200);
    document.ClearUndoHistory();
    Select({a});
    Choose("CONSTRUCT_TRANSLATION");
    EXPECT_EQ(view->GetModeId(), ktTransformToolMode::kTranslationModeId);
    wxKeyEvent escape(wxEVT_KEY_DOWN);
    escape.m_keyCode = WXK_ESCAPE;
    Send(escape);
    EXPECT_NE(view->GetModeId(), ktTransformToolMode::kTranslationModeId);
    EXPECT_TRUE(UndoNames().empty());
    EXPECT_TRUE(AllOf<ktTranslation>().empty());
}

// An existing transform of another kind, clicked in a tool, is applied to the selection:
// the step is named after the transform that made the images, not after the tool.
TEST_F(TransformToolsTest, AnExistingTransformClickedInAnyToolNamesTheStepAfterItself) {
    const ktItemWeakRef p = PointAt(100, 100);
    const ktItemWeakRef q = PointAt(100, 300);
    const ktItemWeakRef mirror = document.AddLineSegment(p, q);
    const ktItemWeakRef b = PointAt(250, 150);
    const ktItemWeakRef reflection = document.AddReflection({b}, mirror);
    const ktItemWeakRef a = PointAt(200, 250);
    ASSERT_TRUE(ktItemLock<ktReflection>(reflection));
    // The reflection's symbol, a square on its corner, stands on the mirror's middle: a
    // place beside the mirror where the view picks the reflection.
    view->RepaintNow();
    wxPoint label(-1, -1);
    for (int dx = 3; dx < 40 && label.x < 0; ++dx) {
        const auto target = view->PickItemTarget(wxPoint(100 + dx, 200), 2, 0);
        if (target && SameItem(target->GetItem(), reflection)) label = wxPoint(100 + dx, 200);
    }
    ASSERT_GE(label.x, 0) << "the reflection's symbol is beside the mirror's middle";
    document.ClearUndoHistory();
    const size_t before = AllOf<ktPoint>().size();

    Select({a});
    Choose("CONSTRUCT_ROTATION");
    Click(label.x, label.y);
    EXPECT_NE(view->GetModeId(), ktTransformToolMode::kRotationModeId);
    EXPECT_TRUE(AllOf<ktRotation>().empty());
    ASSERT_EQ(AllOf<ktPoint>().size(), before + 1) << "the reflection maps the selected point";
    EXPECT_EQ(UndoNames(), std::vector<wxString>{wxS("Add Reflection")});
    // The image lies where the mirror x = const puts it.
    const s_point mirrorAt = WorldAt(100, 0);
    const s_point source = WorldAt(200, 250);
    bool found = false;
    for (const auto& point : AllOf<ktPoint>()) {
        const s_point at = point->GetPositionOrOrigin();
        found = found || (std::abs((at.x - (mirrorAt.x * 2 - source.x)).GetValue()) < 1e-6 &&
                          std::abs((at.y - source.y).GetValue()) < 1e-6);
    }
    EXPECT_TRUE(found);
}

// A press away from any line or vector draws the mirror or the vector on the spot with
// the infinite-line or vector tool's two clicks; the drawn item, the transform and the
// images are one step named after the transform, which one undo takes back whole.
TEST_F(TransformToolsTest, AMirrorOrVectorDrawnOnTheSpotIsPartOfTheTransformsStep) {
    struct Case {
        const char* command;
        const char* step;
        wxPoint first;
        wxPoint second;
    };
    const Case cases[] = {
        {"CONSTRUCT_REFLECTION", "Add Reflection", {150, 80}, {150, 320}},
        {"CONSTRUCT_TRANSLATION", "Add Translation", {100, 330}, {180, 280}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.command);
        const ktItemWeakRef a = PointAt(300, 200);
        document.ClearUndoHistory();
        const size_t itemsBefore = ItemCount();
        Select({a});
        Choose(test.command);
        Click(test.first.x, test.first.y);
        {
            const auto tool = std::dynamic_pointer_cast<ktTransformToolMode>(view->GetMode());
            ASSERT_TRUE(tool) << "the first click starts the drawing and keeps the tool";
            EXPECT_TRUE(tool->IsDrawingDefiningItem());
        }
        Move(test.second.x, test.second.y);
        Click(test.second.x, test.second.y);
        EXPECT_FALSE(std::dynamic_pointer_cast<ktTransformToolMode>(view->GetMode())) << "the tool is left";
        EXPECT_EQ(UndoNames(), std::vector<wxString>{wxString(test.step)});

        // The image of a under the drawn item, by the plain formula.
        const s_point source = WorldAt(300, 200);
        const s_point first = WorldAt(test.first.x, test.first.y);
        const s_point second = WorldAt(test.second.x, test.second.y);
        s_point expected;
        if (std::string(test.command) == "CONSTRUCT_REFLECTION") {
            ASSERT_EQ(AllOf<ktLineInfinite>().size(), 1u);
            ASSERT_EQ(AllOf<ktReflection>().size(), 1u);
            expected = s_point(first.x * 2 - source.x, source.y);
        } else {
            ASSERT_EQ(AllOf<ktVector>().size(), 1u);
            ASSERT_EQ(AllOf<ktTranslation>().size(), 1u);
            expected = s_point(source.x + (second.x - first.x), source.y + (second.y - first.y));
        }
        bool found = false;
        for (const auto& point : AllOf<ktPoint>()) {
            const s_point at = point->GetPositionOrOrigin();
            found = found ||
                    (std::abs((at.x - expected.x).GetValue()) < 1e-6 && std::abs((at.y - expected.y).GetValue()) < 1e-6);
        }
        EXPECT_TRUE(found) << "no image at the formula's place";

        ASSERT_TRUE(document.Undo());
        EXPECT_EQ(ItemCount(), itemsBefore) << "one undo takes back the drawn item with the transform";
    }
}

// Escape at any moment of a tool -- just chosen, a centre hovered, a mirror or vector
// half drawn -- leaves the figure and the undo history as they were.
TEST_F(TransformToolsTest, EscapeAtAnyMomentOfAToolLeavesNothingAndRecordsNothing) {
    struct Case {
        const char* command;
        bool startDrawing;
    };
    const Case cases[] = {
        {"CONSTRUCT_ROTATION", false},   {"CONSTRUCT_DILATION", false},  {"CONSTRUCT_REFLECTION", false},
        {"CONSTRUCT_TRANSLATION", false}, {"CONSTRUCT_REFLECTION", true}, {"CONSTRUCT_TRANSLATION", true},
    };
    const ktItemWeakRef a = PointAt(300, 200);
    const ktItemWeakRef b = PointAt(120, 120);
    document.ClearUndoHistory();
    const size_t itemsBefore = ItemCount();
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message() << test.command << (test.startDrawing ? " drawing" : ""));
        Select({a});
        Choose(test.command);
        ASSERT_TRUE(std::dynamic_pointer_cast<ktTransformToolMode>(view->GetMode()));
        Move(200, 300);
        // A drawing that starts on an existing point, the way a user starts one.
        if (test.startDrawing) Click(120, 120);
        Move(250, 330);
        PressEscape();
        EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
        EXPECT_EQ(ItemCount(), itemsBefore);
        EXPECT_TRUE(UndoNames().empty());
        EXPECT_FALSE(a.expired());
        EXPECT_FALSE(b.expired());
    }
}

// The value of a new rotation or dilation opens for typing with the transform's step still
// open: Escape there takes back the transform, its centre and its images, and records
// nothing.
TEST_F(TransformToolsTest, EscapeWhileTypingTheNewValueTakesTheTransformBack) {
    PointAt(300, 200);
    document.ClearUndoHistory();
    const size_t itemsBefore = ItemCount();
    for (const char* command : {"CONSTRUCT_ROTATION", "CONSTRUCT_DILATION"}) {
        SCOPED_TRACE(command);
        Select({AllOf<ktPoint>().front()});
        Choose(command);
        Click(150, 250);
        ASSERT_EQ(view->GetModeId(), ktDrawView::kEditSymbolicModeId);
        EXPECT_GT(ItemCount(), itemsBefore);
        PressEscape();
        EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
        EXPECT_EQ(ItemCount(), itemsBefore);
        EXPECT_TRUE(AllOf<ktTransform>().empty());
        EXPECT_TRUE(UndoNames().empty());
    }
}

// While the reflection or translation tool waits, what a press would take is shown
// selected under the pointer: a line or a vector for a mirror, only a vector for a
// translation; elsewhere nothing is.
TEST_F(TransformToolsTest, ThePointerShowsWhatAPressWouldTake) {
    const ktItemWeakRef segment = document.AddLineSegment(PointAt(100, 100), PointAt(100, 300));
    const ktItemWeakRef vector = document.AddVector(PointAt(300, 100), PointAt(300, 300));
    const ktItemWeakRef a = PointAt(200, 380);
    document.ClearUndoHistory();
    struct Case {
        const char* command;
        wxPoint at;
        ktItemWeakRef shown;
    };
    const Case cases[] = {
        {"CONSTRUCT_REFLECTION", {100, 200}, segment}, {"CONSTRUCT_REFLECTION", {300, 200}, vector},
        {"CONSTRUCT_REFLECTION", {200, 200}, {}},      {"CONSTRUCT_TRANSLATION", {300, 200}, vector},
        {"CONSTRUCT_TRANSLATION", {100, 200}, {}},     {"CONSTRUCT_TRANSLATION", {200, 200}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message() << test.command << " at " << test.at.x);
        Select({a});
        Choose(test.command);
        ASSERT_TRUE(std::dynamic_pointer_cast<ktTransformToolMode>(view->GetMode()));
        view->RepaintNow();
        Move(test.at.x, test.at.y);
        const ktItemWeakList selected = document.GetSelectedItems();
        if (test.shown.expired()) {
            EXPECT_TRUE(selected.empty());
        } else {
            ASSERT_EQ(selected.size(), 1u);
            EXPECT_TRUE(SameItem(selected.front(), test.shown));
        }
        PressEscape();
    }
    EXPECT_TRUE(UndoNames().empty());
}

// Later, a double click on a rotation's angle opens it for typing as a constraint's value:
// the typed angle turns the image about the centre, in one step of its own.
TEST_F(TransformToolsTest, ADoubleClickOnARotationsAngleEditsItInPlace) {
    const ktItemWeakRef centre = PointAt(200, 200);
    const ktItemWeakRef a = PointAt(300, 200);
    const ktItemWeakRef rotation = document.AddRotation({a}, centre, ktValuePtr(std::wstring(L"pi/2")));
    ASSERT_TRUE(ktItemLock<ktRotation>(rotation));
    document.ClearUndoHistory();
    view->RepaintNow();
    // The angle is written beside the centre: find where the view picks its value part.
    wxPoint value(-1, -1);
    for (int dy = -30; dy <= 30 && value.x < 0; ++dy) {
        for (int dx = -10; dx <= 50 && value.x < 0; ++dx) {
            const auto target = view->PickItemTarget(wxPoint(200 + dx, 200 + dy), 2, 0);
            if (target && SameItem(target->GetItem(), rotation) && target->GetPart() == 1)
                value = wxPoint(200 + dx, 200 + dy);
        }
    }
    ASSERT_GE(value.x, 0) << "the angle is drawn near the centre";
    wxMouseEvent twice = TransformMouseAt(wxEVT_LEFT_DCLICK, value.x, value.y, true);
    Send(twice);
    ASSERT_EQ(view->GetModeId(), ktDrawView::kEditSymbolicModeId);
    for (const wxEventType type : {wxEVT_KEY_DOWN, wxEVT_CHAR}) {
        wxKeyEvent key(type);
        key.m_keyCode = '1';
        key.m_uniChar = '1';
        Send(key);
    }
    PressReturn();
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(UndoNames(), std::vector<wxString>{wxS("Edit Symbolic Value")});

    const auto rotations = AllOf<ktRotation>();
    ASSERT_EQ(rotations.size(), 1u);
    const auto* engine = dynamic_cast<const gcentral_transform*>(rotations[0]->GetEngineObject().get());
    ASSERT_NE(engine, nullptr);
    const double angle = GetAngleMode() == kDegreesAngleMode ? M_PI / 180 : 1.0;
    EXPECT_NEAR(engine->parameter().GetValue(), angle, 1e-12);
    // The image of a, 100 pixels right of the centre, by the plain formula.
    const s_point c = WorldAt(200, 200);
    const s_point p = WorldAt(300, 200);
    const double dx = (p.x - c.x).GetValue();
    const double dy = (p.y - c.y).GetValue();
    bool found = false;
    for (const auto& point : AllOf<ktPoint>()) {
        const s_point at = point->GetPositionOrOrigin();
        found = found || (std::abs(at.x.GetValue() - (c.x.GetValue() + dx * std::cos(angle) - dy * std::sin(angle))) < 1e-9 &&
                          std::abs(at.y.GetValue() - (c.y.GetValue() + dx * std::sin(angle) + dy * std::cos(angle))) < 1e-9);
    }
    EXPECT_TRUE(found);
}

}  // namespace test_transform_tools
}  // namespace qb
