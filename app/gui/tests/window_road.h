// What a user does in the started program, as the window tests do it: commands chosen from
// the menu bar, presses, clicks, drags and keys on the canvas of the current draw view, and
// pictures of that canvas kept in the build folder for review.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

#include "app/gui/tests/canvas_input.h"
#include "app/gui/tests/event_pump.h"
#include "app/gui/tests/program_fixture.h"
#include "doc/model/doc.h"
#include "doc/model/item_set.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_mode.h"
#include "ui/views/item_image.h"

namespace qb::gui_test {

// Every item of the document of one kind, in drawing order.
template <class Item>
std::vector<std::shared_ptr<Item>> AllOf(ktDoc& document) {
    std::vector<std::shared_ptr<Item>> found;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
        if (auto typed = std::dynamic_pointer_cast<Item>(item)) found.push_back(typed);
    return found;
}

class WindowRoadFixture : public ProgramFixture {
protected:
    ktDrawView* CurrentView() const { return dynamic_cast<ktDrawView*>(Manager().GetCurrentView()); }

    // A triangle about the world origin, (-2, -1), (2, -1) and (0, 2) with its three sides,
    // drawn into the document: its corners in that order.
    static std::vector<ktItemWeakRef> AddTriangleAboutOrigin(ktDoc& document) {
        const auto point = [&document](double x, double y) {
            return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0));
        };
        const std::vector<ktItemWeakRef> corners{point(-2, -1), point(2, -1), point(0, 2)};
        document.AddLineSegment(corners[0], corners[1]);
        document.AddLineSegment(corners[1], corners[2]);
        document.AddLineSegment(corners[2], corners[0]);
        return corners;
    }
    // Starts the program and draws that triangle into its figure, painted: the figure, or
    // null when the program did not start with one.
    ktDoc* StartWithTriangle() {
        if (Start() == nullptr || CurrentView() == nullptr || CurrentView()->GetDoc() == nullptr) return nullptr;
        ktDoc* document = CurrentView()->GetDoc();
        AddTriangleAboutOrigin(*document);
        CurrentView()->RepaintNow();
        return document;
    }
    // Starts the program: its first document, or null when it did not start with one.
    ktDoc* StartWithEmptyDocument() {
        if (Start() == nullptr || CurrentView() == nullptr) return nullptr;
        return CurrentView()->GetDoc();
    }
    // The region about that triangle on the screen.
    wxRect RegionAboutTriangle() {
        return {OnScreen(s_point(HBReal(-3.0), HBReal(3.0))), OnScreen(s_point(HBReal(3.0), HBReal(-2.0)))};
    }

    // The menus as the toolkit brings them up to date before it shows them.
    void UpdateMenus() {
        wxMenuBar* bar = g_mainFrame->GetMenuBar();
        g_mainFrame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        for (size_t i = 0; i < bar->GetMenuCount(); ++i) bar->GetMenu(i)->UpdateUI(g_mainFrame);
    }
    bool Enabled(const char* command) {
        UpdateMenus();
        const wxMenuItem* item = g_mainFrame->GetMenuBar()->FindItem(wxXmlResource::GetXRCID(command));
        return item != nullptr && item->IsEnabled();
    }
    // A command chosen from the menu bar, as the toolkit sends it when the user picks the
    // item: the menus are brought up to date first, a disabled item cannot be chosen, and
    // a check item changes its mark.
    void Choose(const char* command) {
        const int id = wxXmlResource::GetXRCID(command);
        wxMenuBar* bar = g_mainFrame->GetMenuBar();
        ASSERT_NE(bar, nullptr);
        wxMenuItem* item = bar->FindItem(id);
        ASSERT_NE(item, nullptr) << command << " is in no menu";
        ASSERT_TRUE(Enabled(command)) << command << " is disabled";
        int checked = -1;
        if (item->IsCheckable()) {
            item->Check(!item->IsChecked());
            checked = item->IsChecked() ? 1 : 0;
        }
        item->GetMenu()->SendEvent(id, checked);
        PumpFor(std::chrono::milliseconds(20));
    }
    wxString MenuLabel(int id) {
        UpdateMenus();
        const wxMenuItem* item = g_mainFrame->GetMenuBar()->FindItem(id);
        return item ? item->GetItemLabelText() : wxString();
    }
    // The angle unit the user picks in the status bar.
    void ChooseAngleUnit(const wxString& unit) {
        auto* choice =
            dynamic_cast<wxChoice*>(wxWindow::FindWindowById(wxXmlResource::GetXRCID("ANGLE_MODE_CHANGE"), g_mainFrame));
        ASSERT_NE(choice, nullptr) << "the status bar has the angle unit";
        ASSERT_TRUE(choice->SetStringSelection(unit));
        wxCommandEvent picked(wxEVT_CHOICE, choice->GetId());
        picked.SetInt(choice->GetSelection());
        picked.SetEventObject(choice);
        choice->GetEventHandler()->ProcessEvent(picked);
    }

    void Send(wxMouseEvent event, wxPoint at) {
        ktCanvas* canvas = CurrentView()->GetCanvas();
        event.m_x = at.x;
        event.m_y = at.y;
        event.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(event);
    }
    // What is under the pointer is picked from the last paint, so the canvas paints first.
    // With Shift the click adds to the selection.
    void Click(wxPoint at, bool shift = false) {
        CurrentView()->RepaintNow();
        Send(wxMouseEvent(wxEVT_MOTION), at);
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.m_leftDown = true;
        down.SetShiftDown(shift);
        Send(down, at);
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetShiftDown(shift);
        Send(up, at);
        PumpFor(std::chrono::milliseconds(20));
    }
    // A press, a few motions and a release with the left button, as a drag of the mouse.
    void Drag(wxPoint from, wxPoint to) {
        CurrentView()->RepaintNow();
        Send(wxMouseEvent(wxEVT_MOTION), from);
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.m_leftDown = true;
        Send(down, from);
        for (int step = 1; step <= 4; ++step) {
            wxMouseEvent motion(wxEVT_MOTION);
            motion.m_leftDown = true;
            Send(motion, wxPoint(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4));
            PumpFor(std::chrono::milliseconds(10));
        }
        Send(wxMouseEvent(wxEVT_LEFT_UP), to);
        PumpFor(std::chrono::milliseconds(20));
    }
    void Key(int code) { SendCanvasKey(*CurrentView()->GetCanvas(), code); }
    void Type(const std::wstring& text) {
        for (const wchar_t c : text) Key(static_cast<int>(c));
    }
    // A command that adds an item with a value chosen from the menu bar, the value typed in
    // place and accepted with Return.
    // A triangle drawn as a user draws it: the segment tool from the Draw menu, then each
    // side clicked from one corner to the next, so the sides share their corners.
    void DrawTriangleWithSegmentTool(const wxPoint (&corners)[3]) {
        Choose("DRAW_LINE_SEGMENT_MODE");
        for (int side = 0; side < 3; ++side) {
            Click(corners[side]);
            Click(corners[(side + 1) % 3]);
        }
    }
    void ChooseAndType(const char* command, const std::wstring& value) {
        Choose(command);
        ASSERT_EQ(CurrentView()->GetModeId(), ktDrawView::kEditSymbolicModeId) << command << " opens its value";
        Type(value);
        Key(WXK_RETURN);
    }

    wxPoint OnScreen(const s_point& world) { return CurrentView()->GetTransform()->WorldToDevicePoint(world); }

    // The canvas as its paint handler draws it, kept as <folder>/<name>.png in the build
    // folder for review.
    void SaveCanvasPicture(const std::string& folder, const std::string& name) {
        const wxImage picture = CanvasPicture();
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        EXPECT_TRUE(picture.SaveFile(folder + "/" + name + ".png", wxBITMAP_TYPE_PNG));
    }
    // The canvas as its paint handler draws the current view now.
    wxImage CanvasPicture() {
        CurrentView()->RepaintNow();
        const wxSize size = CurrentView()->GetCanvasClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC memory(bitmap);
            memory.SetBackground(*wxWHITE_BRUSH);
            memory.Clear();
            wxGCDC graphics(memory);
            CurrentView()->GetCanvas()->Draw(graphics, true, true);
        }
        return bitmap.ConvertToImage();
    }
    // The texts the current view writes when it draws the item (or, without one, the open
    // in-place editor), joined in drawing order: "90°" for a rotation's value in degrees.
    std::string DrawnText(const ktItemWeakRef& item = ktItemWeakRef()) {
        RecordingDC target;
        dvDC dc(&target);
        ktDrawView* view = CurrentView();
        if (!item.expired()) {
            if (ktItemImage* image = view->GetItemImage(item)) image->Draw(&dc, view->GetTransform(), item);
        } else if (const ktDrawView::ModePtr mode = view->GetMode()) {
            mode->DrawFeedback(dc, view->GetTransform());
        }
        std::string text;
        for (const std::string& line : target.GetLog()) {
            if (line.rfind("text \"", 0) != 0) continue;
            text += line.substr(6, line.find('"', 6) - 6);
        }
        return text;
    }

    static std::string CurrentTestName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }
};

}  // namespace qb::gui_test
