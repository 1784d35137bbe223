// The road a user takes, in one program run, every command chosen from the menu bar: start,
// draw a segment with the segment tool, select it, measure its length, convert the measure
// to its symbolic form, drag one end, undo and redo the drag, save, close, and open the
// file again; the segment and its measure come back with the same value.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

#include "app/gui/tests/event_pump.h"
#include "app/gui/tests/program_fixture.h"
#include "app/shell/app_globals.h"
#include "app/shell/app_shell.h"
#include "app/shell/doc_manager.h"
#include "app/shell/frame.h"
#include "doc/items/distance.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/item_set.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"

namespace qb {
namespace test_user_road {

namespace fs = std::filesystem;

using gui_test::PumpFor;
using gui_test::PumpUntil;

template <class Item>
std::vector<std::shared_ptr<Item>> AllOf(ktDoc& document) {
    std::vector<std::shared_ptr<Item>> found;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
        if (auto typed = std::dynamic_pointer_cast<Item>(item)) found.push_back(typed);
    return found;
}

class UserRoadTest : public gui_test::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ASSERT_NE(Start(), nullptr);
    }

    ktDrawView* CurrentView() const { return dynamic_cast<ktDrawView*>(Manager().GetCurrentView()); }

    // A command chosen from the menu bar, as the toolkit sends it when the user picks the
    // item: the menus are brought up to date first, and a disabled item cannot be chosen.
    void Choose(const char* command) {
        const int id = wxXmlResource::GetXRCID(command);
        wxMenuBar* bar = g_mainFrame->GetMenuBar();
        ASSERT_NE(bar, nullptr);
        wxMenuItem* item = bar->FindItem(id);
        ASSERT_NE(item, nullptr) << command << " is in no menu";
        g_mainFrame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        for (size_t i = 0; i < bar->GetMenuCount(); ++i) bar->GetMenu(i)->UpdateUI(g_mainFrame);
        ASSERT_TRUE(item->IsEnabled()) << command << " is disabled";
        item->GetMenu()->SendEvent(id, item->IsCheckable() ? 1 : -1);
        PumpFor(std::chrono::milliseconds(20));
    }
    wxString MenuLabel(int id) {
        wxMenuBar* bar = g_mainFrame->GetMenuBar();
        for (size_t i = 0; i < bar->GetMenuCount(); ++i) bar->GetMenu(i)->UpdateUI(g_mainFrame);
        wxMenuItem* item = bar->FindItem(id);
        return item ? item->GetItemLabelText() : wxString();
    }
    void Send(wxMouseEvent event, int x, int y) {
        ktCanvas* canvas = CurrentView()->GetCanvas();
        event.m_x = x;
        event.m_y = y;
        event.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(event);
    }
    // What is under the pointer is picked from the last paint, so the canvas paints first.
    void Click(int x, int y) {
        CurrentView()->RepaintNow();
        Send(wxMouseEvent(wxEVT_MOTION), x, y);
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.m_leftDown = true;
        Send(down, x, y);
        Send(wxMouseEvent(wxEVT_LEFT_UP), x, y);
        PumpFor(std::chrono::milliseconds(20));
    }

    // A press, a few motions and a release with the left button, as a drag of the mouse.
    void Drag(wxPoint from, wxPoint to) {
        CurrentView()->RepaintNow();
        Send(wxMouseEvent(wxEVT_MOTION), from.x, from.y);
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.m_leftDown = true;
        Send(down, from.x, from.y);
        for (int step = 1; step <= 4; ++step) {
            wxMouseEvent motion(wxEVT_MOTION);
            motion.m_leftDown = true;
            Send(motion, from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4);
            PumpFor(std::chrono::milliseconds(10));
        }
        Send(wxMouseEvent(wxEVT_LEFT_UP), to.x, to.y);
        PumpFor(std::chrono::milliseconds(20));
    }

};

TEST_F(UserRoadTest, DrawMeasureConvertDragUndoRedoSaveCloseAndReopen) {
    ASSERT_NE(g_mainFrame, nullptr);
    ASSERT_NE(CurrentView(), nullptr) << "the program starts with one empty document";
    ktDoc* document = CurrentView()->GetDoc();
    ASSERT_NE(document, nullptr);

    // The segment tool, two clicks.
    Choose("DRAW_LINE_SEGMENT_MODE");
    Click(100, 100);
    Click(250, 180);
    ASSERT_EQ(AllOf<ktLineSegment>(*document).size(), 1u);
    ASSERT_EQ(AllOf<ktPoint>(*document).size(), 2u);

    // Back to selecting; a click a third of the way along selects the segment.
    Choose("EDIT_SELECT_MODE");
    Click(150, 127);
    const ktItemWeakList selected = document->GetSelectedItems();
    ASSERT_EQ(selected.size(), 1u);
    ASSERT_TRUE(std::dynamic_pointer_cast<ktLineSegment>(selected.front().lock()));

    // Its length, in the figure's numbers.
    Choose("CALC_DISTANCE_REAL");
    const auto measures = AllOf<ktDistanceMeasure>(*document);
    ASSERT_EQ(measures.size(), 1u);
    const double length = measures.front()->GetNumericValue().GetValue();
    EXPECT_GT(length, 0.0);
    CurrentView()->RepaintNow();

    // A click on the measure's label selects it alone; Edit > Convert > To Symbolic turns
    // it into a formula in one step, and it still follows the figure.
    CurrentView()->RepaintNow();
    const wxPoint label = CurrentView()->GetTransform()->WorldToDevicePoint(measures.front()->GetAttachedPosition(true));
    Click(label.x, label.y);
    ASSERT_EQ(document->GetSingleSelectedItem().lock(), measures.front()) << "the click on the label selects it";
    Choose("EDIT_CONVERT_REAL_TO_SYMBOLIC");
    const auto symbolic = AllOf<ktDistanceMeasure>(*document);
    ASSERT_EQ(symbolic.size(), 1u);
    EXPECT_EQ(symbolic.front()->GetValueMode(), 0) << "the measure's value is now its formula";
    EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo Convert to Symbolic"));
    EXPECT_NEAR(symbolic.front()->GetNumericValue().GetValue(), length, 1e-9);

    // Drag the segment's first end: the measure follows the figure.
    Choose("EDIT_SELECT_MODE");
    Drag(wxPoint(100, 100), wxPoint(100, 40));
    // Undo and redo rebuild the items from the document's snapshots: the measure is looked
    // up afresh each time.
    const auto measured = [&] {
        const auto now = AllOf<ktDistanceMeasure>(*document);
        return now.size() == 1 ? now.front()->GetNumericValue().GetValue() : -1.0;
    };
    const double dragged = measured();
    EXPECT_GT(dragged, length + 0.1) << "the end moved away from the other one";
    EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo Drag"));

    // Undo and Redo from the Edit menu take the drag back and bring it again.
    Choose("wxID_UNDO");
    EXPECT_NEAR(measured(), length, 1e-9);
    EXPECT_EQ(MenuLabel(wxID_REDO), wxS("Redo Drag"));
    Choose("wxID_REDO");
    EXPECT_NEAR(measured(), dragged, 1e-9);
    const double saved = dragged;

    // Save under the name the user gives in the Save dialog, close, open again.
    const wxString path((folder / "road.qb").wstring());
    Manager().SetFileChooser([&](bool save, const wxString&, const wxString&) { return save ? path : wxString(); });
    ASSERT_TRUE(Manager().SaveDocument(document, false));
    ASSERT_TRUE(Manager().CloseDocument(document, false));
    PumpFor(std::chrono::milliseconds(50));
    ktDoc* reopened = Manager().CreateDocument(path, wxDocManagerEx::kDocSilent);
    ASSERT_NE(reopened, nullptr);
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(AllOf<ktLineSegment>(*reopened).size(), 1u);
    EXPECT_EQ(AllOf<ktPoint>(*reopened).size(), 2u);
    const auto again = AllOf<ktDistanceMeasure>(*reopened);
    ASSERT_EQ(again.size(), 1u);
    // The file keeps coordinates to ten decimals, so the length agrees to about that.
    EXPECT_NEAR(again.front()->GetNumericValue().GetValue(), saved, 1e-9);
    ASSERT_NE(CurrentView(), nullptr);
    CurrentView()->RepaintNow();
}

}  // namespace test_user_road
}  // namespace qb
