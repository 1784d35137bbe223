// The road of a measurement through the draw view in its window: a segment selected, a
// calculation command chosen, one undoable step that adds the measure, places its label
// by the figure and the canvas, evaluates it when symbolic, and resets the mode.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include <wx/app.h>

#include "doc/file/doc_file_io.h"
#include "doc/items/angle_attachment.h"
#include "doc/items/values/angle_measure.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/values/distance.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_mode.h"
#include "ui/drawview/draw_view_services.h"
#include "ui/drawview/window/tests/test_frame.h"
#include "ui/views/view_services.h"

namespace qb {
namespace test_generator_road {

using drawview_window_test::PumpEventsFor;
using drawview_window_test::PumpEventsUntil;
using drawview_window_test::TestDocumentServices;
using drawview_window_test::TestViewFrame;

// The figure itself stays undrawn: the road of the command is under test.
class UndrawnView : public ktDrawView {
public:
    void DrawFigure(dvDC& /*dc*/) override {}
};

// A tool standing in the select mode's place: it counts its resets.
class CountingMode : public ktDrawView::Mode {
public:
    int GetModeId() override { return ktDrawView::kSelectModeId; }
    void Reset() override { ++resets; }
    int resets = 0;
};

class GeneratorRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            drawview_window_test::OpenView<UndrawnView>(frame, document, services, view));
        // The select mode, as a mode whose resets are seen.
        view->ClearModes();
        view->PushMode(mode);
    }
    void TearDown() override {
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        wxTheApp->ProcessPendingEvents();
        drawview_window_test::CloseView(*services, view, frame);
        DestroyDefaultDisplayProperties();
    }

    // The world point under the canvas's centre.
    s_point CanvasCentre() const {
        const wxRect client = view->GetCanvas()->GetClientRect();
        return view->GetTransform()->DeviceToWorld(
            wxPoint(client.x + (client.width - 1) / 2, client.y + (client.height - 1) / 2));
    }
    ktItemWeakRef Point(const s_point& at, double dx, double dy) {
        return document.AddPoint(s_point(at.x + HBReal(dx), at.y + HBReal(dy)), HBReal(0.0));
    }
    void Select(const ktItemWeakList& items) {
        document.SelectItems(items, true, true);
        document.MarkSelectionOutOfDate();
    }
    void Choose(const char* command) {
        wxCommandEvent event(wxEVT_MENU, CommandId(command));
        view->ProcessEvent(event);
    }
    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }
    wxString LastEntry() { return document.GetCommandProcessor()->GetNames().back(); }
    template <class Item>
    std::vector<std::shared_ptr<Item>> ItemsOf() {
        std::vector<std::shared_ptr<Item>> found;
        for (const auto& item : document.GetItemSet()->DrawOrder().Items())
            if (auto typed = std::dynamic_pointer_cast<Item>(item)) found.push_back(typed);
        return found;
    }

    results_test_support::ResultsEnvironment environment;
    // The draw view's services, as the program installs them at its start: once the canvas
    // has painted, the view measures its figure for the scroll bars through the items'
    // images, and a measure's label asks them for the view's scale.
    ktScopedViewServices viewServices{std::make_shared<ktDrawViewServices>()};
    TestViewFrame* frame = nullptr;
    ktDoc document;
    std::shared_ptr<TestDocumentServices> services = std::make_shared<TestDocumentServices>();
    std::unique_ptr<ktDrawView> view;
    std::shared_ptr<CountingMode> mode = std::make_shared<CountingMode>();
};

TEST_F(GeneratorRoadTest, ADistanceOfASelectedSegmentIsOneStepWithItsLabelPlacedAndTheModeReset) {
    // A segment of length 4 below the canvas centre: the centre lies on its left.
    const s_point centre = CanvasCentre();
    const ktItemWeakRef a = Point(centre, -2, -3);
    const ktItemWeakRef b = Point(centre, 2, -3);
    const ktItemWeakRef ab = document.AddLineSegment(a, b);
    Select({ab});
    const std::size_t before = Entries();

    Choose("CALC_DISTANCE_REAL");
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(LastEntry(), wxS("Add Distance Measure"));
    const auto measures = ItemsOf<ktDistanceMeasure>();
    ASSERT_EQ(measures.size(), 1u);
    const auto& measure = measures[0];
    EXPECT_TRUE(SameItem(measure->GetParent(0), a));
    EXPECT_TRUE(SameItem(measure->GetParent(1), b));
    EXPECT_EQ(measure->GetValueMode(), 1);
    EXPECT_NEAR(measure->GetNumericValue().GetValue(), 4.0, 1e-9);
    // Only the segment itself joins the pair: the canvas centre on the left puts the
    // label on side 0, L/8 off the segment.
    const auto attachment = std::dynamic_pointer_cast<ktTwoPointAttachment>(measure->GetBehavior());
    ASSERT_NE(attachment, nullptr);
    EXPECT_FALSE(attachment->GetSide());
    EXPECT_NEAR(attachment->GetNormalDistance().GetValue(), 0.5, 1e-9);
    const s_point label = measure->GetAttachedPosition(false);
    EXPECT_NEAR((label.y - (centre.y - HBReal(3.0))).GetValue(), -0.5, 1e-9);
    // The mode was reset and the selection cleared; solving resumed.
    EXPECT_EQ(mode->resets, 1);
    EXPECT_EQ(document.GetSelectionCount(), 0);
    EXPECT_EQ(document.GetUpdateHolds(), 0);

    // The entry stored the figure with its measure.
    ASSERT_TRUE(document.Undo());
    EXPECT_TRUE(ItemsOf<ktDistanceMeasure>().empty());
    ASSERT_TRUE(document.Redo());
    ASSERT_EQ(ItemsOf<ktDistanceMeasure>().size(), 1u);
}

TEST_F(GeneratorRoadTest, ASymbolicDistanceIsEvaluatedAtOnceAndCompletes) {
    const s_point centre = CanvasCentre();
    const ktItemWeakRef ab = document.AddLineSegment(Point(centre, 0, 0), Point(centre, 3, 4));
    Select({ab});
    // The update rule never offers the symbolic form, but the command works when it comes.
    Choose("CALC_DISTANCE_SYMBOLIC");
    EXPECT_EQ(LastEntry(), wxS("Add Distance Measure"));
    const auto measures = ItemsOf<ktDistanceMeasure>();
    ASSERT_EQ(measures.size(), 1u);
    const std::shared_ptr<ktDistanceMeasure> measure = measures[0];
    EXPECT_EQ(measure->GetValueMode(), 0);
    ktResult result;
    EXPECT_TRUE(PumpEventsUntil(
        [&] {
            measure->GetCurrentResult(result);
            return result.state == ktResult::kStateComplete;
        },
        std::chrono::seconds(60)));
    EXPECT_FALSE(result.value.GetExpression(ktValueObject::kRadianForm).ToText(15).empty());
}

TEST_F(GeneratorRoadTest, AFailedCommandLeavesNoEntryAndTheModeAsItWas) {
    const s_point centre = CanvasCentre();
    Point(centre, 0, 0);
    Point(centre, 1, 0);
    document.Modify(false);
    const std::size_t before = Entries();
    // Nothing selected: the command is refused before it runs, and run anyway it makes
    // nothing.
    Choose("CALC_DISTANCE_REAL");
    view->RunGenerator(CommandId("CALC_DISTANCE_REAL"));
    EXPECT_EQ(Entries(), before);
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(mode->resets, 0);
    EXPECT_TRUE(ItemsOf<ktDistanceMeasure>().empty());
}

TEST_F(GeneratorRoadTest, ANewAngleGetsAnArcRadiusFromItsTextSize) {
    const s_point centre = CanvasCentre();
    const ktItemWeakRef o = Point(centre, 0, 0);
    const ktItemWeakRef ox = document.AddLineSegment(o, Point(centre, 3, 0));
    const ktItemWeakRef oy = document.AddLineSegment(o, Point(centre, 0, 3));
    Select({ox, oy});
    document.SetPointerPosition(s_point(centre.x + HBReal(1.0), centre.y + HBReal(1.0)));
    Choose("CALC_ANGLE_REAL");
    EXPECT_EQ(LastEntry(), wxS("Add Angle Measure"));
    const auto angles = ItemsOf<ktAngleMeasure>();
    ASSERT_EQ(angles.size(), 1u);
    EXPECT_EQ(angles[0]->GetAngleQuadrant(), dvAngleQuadrant(true, true));
    const auto attachment = std::dynamic_pointer_cast<ktLineLineAngleAttachment>(angles[0]->GetBehavior());
    ASSERT_NE(attachment, nullptr);
    // Whole pixels: round(pi/2 x 5 x the character width), at least a few characters wide.
    const double pixels = attachment->GetArcRadius().GetValue() / view->GetTransform()->PixelsToWorldLength(1).GetValue();
    EXPECT_NEAR(pixels, std::round(pixels), 1e-6);
    EXPECT_GT(pixels, 20.0);
    EXPECT_EQ(mode->resets, 1);
}

}  // namespace test_generator_road
}  // namespace qb
