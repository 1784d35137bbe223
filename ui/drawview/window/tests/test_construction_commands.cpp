// A construction through the draw view in its window: two lines selected, the
// intersection command enabled and chosen from the menu, one undoable step that adds the
// crossing point on both lines, and the mode reset.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include <wx/app.h>

#include "doc/file/doc_file_io.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/incidence.h"
#include "doc/items/point.h"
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
namespace test_construction_commands {

using drawview_window_test::PumpEventsFor;
using drawview_window_test::TestDocumentServices;
using drawview_window_test::TestViewFrame;

// The document's services of the test frame, keeping the messages shown to the user.
class MessageKeepingServices : public TestDocumentServices {
public:
    void ShowMessage(const wxString& message, const wxString& /*caption*/) override { messages.push_back(message); }
    std::vector<wxString> messages;
};

class SelectStandIn : public ktDrawView::Mode {
public:
    int GetModeId() override { return ktDrawView::kSelectModeId; }
    void Reset() override { ++resets; }
    int resets = 0;
};

class ConstructionCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            drawview_window_test::OpenView<ktDrawView>(frame, document, services, view));
        view->ClearModes();
        view->PushMode(mode);
    }
    void TearDown() override {
        drawview_window_test::CloseView(*services, view, frame);
        DestroyDefaultDisplayProperties();
    }

    ktItemWeakRef Line(double a, double b, double c) {
        return document.AddLineInfinite(s_line(HBReal(a), HBReal(b), HBReal(c)), {});
    }
    void Select(const ktItemWeakList& items) {
        document.SelectItems(items, true, true);
        document.MarkSelectionOutOfDate();
    }
    void Choose(const char* command) {
        wxCommandEvent event(wxEVT_MENU, CommandId(command));
        view->ProcessEvent(event);
    }
    wxUpdateUIEvent Update(const char* command) {
        wxUpdateUIEvent event(CommandId(command));
        view->ProcessEvent(event);
        return event;
    }
    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }
    template <class Kind>
    std::vector<std::shared_ptr<Kind>> AllOf() {
        std::vector<std::shared_ptr<Kind>> found;
        for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
            if (auto kind = std::dynamic_pointer_cast<Kind>(item)) found.push_back(kind);
        return found;
    }

    results_test_support::ResultsEnvironment environment;
    // The figure is painted as in the program.
    ktScopedViewServices viewServices{std::make_shared<ktDrawViewServices>()};
    TestViewFrame* frame = nullptr;
    ktDoc document;
    std::shared_ptr<MessageKeepingServices> services = std::make_shared<MessageKeepingServices>();
    std::unique_ptr<ktDrawView> view;
    std::shared_ptr<SelectStandIn> mode = std::make_shared<SelectStandIn>();
};

TEST_F(ConstructionCommandsTest, TwoSelectedLinesGetTheirCrossingFromTheMenuInOneStep) {
    const ktItemWeakRef rising = Line(1, -1, 0);
    const ktItemWeakRef falling = Line(1, 1, -4);
    EXPECT_FALSE(Update("CONSTRUCT_INTERSECTION").GetEnabled());
    Select({rising, falling});
    ASSERT_TRUE(Update("CONSTRUCT_INTERSECTION").GetEnabled());
    const std::size_t entries = Entries();

    Choose("CONSTRUCT_INTERSECTION");
    ASSERT_EQ(Entries(), entries + 1);
    EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), wxS("Add Intersection"));
    const auto points = AllOf<ktPoint>();
    ASSERT_EQ(points.size(), 1u);
    const s_point crossing = points[0]->GetPositionOrOrigin();
    EXPECT_NEAR(crossing.x.GetValue(), 2.0, 1e-9);
    EXPECT_NEAR(crossing.y.GetValue(), 2.0, 1e-9);
    EXPECT_EQ(AllOf<ktIncidence>().size(), 2u);
    EXPECT_EQ(mode->resets, 1);
    EXPECT_EQ(document.GetUpdateHolds(), 0);
    EXPECT_TRUE(services->messages.empty());
    PumpEventsFor(std::chrono::milliseconds(20));

    // The same lines again: their crossing is marked, so the command is disabled, and
    // chosen all the same it adds nothing.
    Select({rising, falling});
    EXPECT_FALSE(Update("CONSTRUCT_INTERSECTION").GetEnabled());
    Choose("CONSTRUCT_INTERSECTION");
    EXPECT_EQ(Entries(), entries + 1);
    EXPECT_EQ(AllOf<ktPoint>().size(), 1u);

    // One undo takes the point and both incidences away.
    ASSERT_TRUE(document.Undo());
    EXPECT_TRUE(AllOf<ktPoint>().empty());
    EXPECT_TRUE(AllOf<ktIncidence>().empty());
}

}  // namespace test_construction_commands
}  // namespace qb
