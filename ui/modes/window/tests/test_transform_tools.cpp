// The transform tools on a real draw view: the command pushes the tool over the select
// mode with the selection it transforms, a click on the defining item (or, for a centre,
// on an empty place) makes the transform and its images as one undo step, and a click on
// an existing transform applies that one again.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "doc/file/doc_file_io.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/item_visitor.h"
#include "doc/items/point.h"
#include "doc/items/transforms.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/window/tests/test_frame.h"
#include "ui/modes/transform_modes.h"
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
    // An empty place defines nothing: the tool keeps asking.
    Click(400, 400);
    EXPECT_EQ(view->GetModeId(), ktTransformToolMode::kReflectionModeId);
    EXPECT_TRUE(AllOf<ktReflection>().empty());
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

}  // namespace test_transform_tools
}  // namespace qb
