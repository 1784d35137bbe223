// What the frame's commands say about themselves, in the program as a user starts it (the
// toolkit runs under the test program's environment, test_main_frame.cpp): Undo and Redo
// name the step of the current document and answer their keys; a disabled command tells
// why in the status line and as its tip; with no figure open every document command is
// disabled and the status line is cleared.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <wx/anybutton.h>
#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/print.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>
#include <wx/xrc/xmlres.h>

#include "app/gui/tests/event_pump.h"
#include "app/gui/tests/program_fixture.h"
#include "app/gui/tests/canvas_input.h"
#include "app/gui/tests/display_support.h"
#include "app/shell/app.h"
#include "app/shell/app_globals.h"
#include "app/shell/app_shell.h"
#include "app/shell/doc_manager.h"
#include "app/shell/frame.h"
#include "app/shell/tool_panel.h"
#include "doc/items/congruence.h"
#include "doc/items/values/distance.h"
#include "doc/items/line_items.h"
#include "doc/model/doc.h"
#include "doc/model/item_set.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/item_shape_cache.h"
#include "ui/widgets/pointer_tips.h"

namespace qb {
namespace test_command_states {

namespace fs = std::filesystem;


using gui_test::PumpFor;
using gui_test::PumpUntil;

int CommandId(const char* name) { return wxXmlResource::GetXRCID(name); }

wxString NoDocumentReasonText() { return wxS("Open or create a figure first."); }

std::size_t SegmentCount(ktDoc& document) {
    std::size_t count = 0;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
        if (std::dynamic_pointer_cast<ktLineSegment>(item)) ++count;
    return count;
}

// The one item of the kind in the document; null when there is none or more than one.
template <class Item>
std::shared_ptr<Item> Only(ktDoc& document) {
    std::shared_ptr<Item> found;
    int count = 0;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items()) {
        if (auto typed = std::dynamic_pointer_cast<Item>(item)) {
            found = typed;
            ++count;
        }
    }
    return count == 1 ? found : nullptr;
}

// Every menu item of the bar, submenus included.
void CollectItems(wxMenu* menu, std::vector<wxMenuItem*>& items) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        items.push_back(item);
        if (item->GetSubMenu()) CollectItems(item->GetSubMenu(), items);
    }
}

// Every button of the window's descendants.
void CollectButtons(wxWindow* window, std::vector<wxAnyButton*>& buttons) {
    for (wxWindow* child : window->GetChildren()) {
        if (auto* button = dynamic_cast<wxAnyButton*>(child)) buttons.push_back(button);
        CollectButtons(child, buttons);
    }
}

class CommandStatesTest : public gui_test::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        frame_ = Start();
        ASSERT_NE(frame_, nullptr);
    }

    ktDrawView* CurrentView() const { return dynamic_cast<ktDrawView*>(Manager().GetCurrentView()); }
    wxMenuItem* Item(int id) const { return frame_->FindItemInMenuBar(id); }
    wxString Status(int field) const { return frame_->GetStatusBar()->GetStatusText(field); }

    // A command as a menu item sends it.
    void Choose(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame_);
        frame_->GetEventHandler()->ProcessEvent(event);
        PumpFor(std::chrono::milliseconds(20));
    }
    // Every menu, the tool bar and the panels ask for their states, as when the program is
    // idle and the user opens each menu.
    void UpdateControls() { frame_->UpdateWindowUI(wxUPDATE_UI_RECURSE); }
    // The tool bar, the panels and the menu that holds the id. (The Draw menu's tools are
    // left alone: marking them is not the business of these tests.)
    void UpdateControlsAndMenuOf(int id) {
        frame_->GetMainToolBar()->UpdateWindowUI();
        for (wxWindow* child : frame_->GetChildren())
            if (dynamic_cast<ktToolPanel*>(child)) child->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        wxMenu* menu = nullptr;
        ASSERT_NE(frame_->GetMenuBar()->FindItem(id, &menu), nullptr);
        while (menu->GetParent()) menu = menu->GetParent();
        menu->UpdateUI(frame_->GetEventHandler());
    }
    // The status line while the menu item is highlighted.
    wxString HighlightStatus(int id) {
        wxMenu* menu = nullptr;
        EXPECT_NE(frame_->GetMenuBar()->FindItem(id, &menu), nullptr) << id;
        wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, id, menu);
        highlight.SetEventObject(menu);
        frame_->GetEventHandler()->ProcessEvent(highlight);
        const wxString shown = Status(0);
        wxMenuEvent close(wxEVT_MENU_CLOSE, wxID_ANY, menu);
        frame_->GetEventHandler()->ProcessEvent(close);
        return shown;
    }

    // The button of the command on the tool panel; null when the panel has none.
    wxAnyButton* PanelButton(const char* panel, int id) const {
        std::vector<wxAnyButton*> buttons;
        CollectButtons(frame_->GetToolPanel(wxString::FromUTF8(panel)), buttons);
        for (wxAnyButton* candidate : buttons)
            if (candidate->GetId() == id) return candidate;
        return nullptr;
    }
    // Edit > Convert > Measurement to Constraint on the symbolic distance measure, once its
    // formula is there: one step, and the measure's constraint in its place (null when the
    // conversion did not run).
    std::shared_ptr<ktDistanceConstraint> ConvertToConstraint(ktDoc& document,
                                                              const std::shared_ptr<ktDistanceMeasure>& measure) {
        const int toConstraint = CommandId("EDIT_CONVERT_MEASUREMENT_TO_CONSTRAINT");
        document.SelectItems(ktItemWeakList{measure}, true, true);
        document.RefreshViews();
        if (!PumpUntil([&] { return measure->CanConvertToConstraint(); })) {
            ADD_FAILURE() << "the formula was never evaluated";
            return nullptr;
        }
        UpdateControlsAndMenuOf(toConstraint);
        EXPECT_TRUE(Item(toConstraint)->IsEnabled());
        Choose(toConstraint);
        EXPECT_EQ(Only<ktDistanceMeasure>(document), nullptr);
        EXPECT_EQ(document.GetCommandProcessor()->GetUndoLabel(), wxS("&Undo Convert Measurement to Constraint"));
        return Only<ktDistanceConstraint>(document);
    }

    void Click(int x, int y) {
        ktCanvas* canvas = CurrentView()->GetCanvas();
        CurrentView()->RepaintNow();
        const auto send = [canvas, x, y](wxMouseEvent event) {
            event.m_x = x;
            event.m_y = y;
            event.SetEventObject(canvas);
            canvas->GetEventHandler()->ProcessEvent(event);
        };
        send(wxMouseEvent(wxEVT_MOTION));
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.m_leftDown = true;
        send(down);
        send(wxMouseEvent(wxEVT_LEFT_UP));
        PumpFor(std::chrono::milliseconds(20));
    }
    void CanvasKey(int code) { gui_test::SendCanvasKey(*CurrentView()->GetCanvas(), code); }
    void DrawSegment() {
        Choose(CommandId("DRAW_LINE_SEGMENT_MODE"));
        Click(100, 100);
        Click(250, 180);
        Choose(CommandId("EDIT_SELECT_MODE"));
    }
    // Keys typed on the keyboard, through the X server, into the canvas.
    void Type(int key, int modifiers) {
        ktCanvas* canvas = CurrentView()->GetCanvas();
        frame_->Raise();
        canvas->SetFocus();
        wxUIActionSimulator keyboard;
        const wxPoint over = canvas->ClientToScreen(wxPoint(300, 250));
        keyboard.MouseMove(over);
        PumpUntil([&over] { return wxGetMousePosition() == over; }, std::chrono::seconds(5));
        keyboard.Char(key, modifiers);
        PumpFor(std::chrono::milliseconds(50));
    }

    // The frame as it is on the screen, saved as app-gui/<test>-<what>.png in the build
    // folder for a person to look at.
    // The screen as the X server shows it (the toolkit's screen context can hand back what
    // an earlier paint left on GTK).
    void Screenshot(const char* what) {
        frame_->Raise();
        frame_->Refresh();
        frame_->Update();
        PumpFor(std::chrono::milliseconds(300));
        wxFileName::Mkdir("app-gui", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        EXPECT_TRUE(gui_test::SaveScreenPicture("app-gui/" + name + "-" + what + ".png"));
    }

    ktFrame* frame_ = nullptr;
};

TEST_F(CommandStatesTest, UndoAndRedoNameTheStepOfTheCurrentDocument) {
    ASSERT_NE(CurrentView(), nullptr);
    ktDoc* document = CurrentView()->GetDoc();
    wxMenuItem* undo = Item(wxID_UNDO);
    wxMenuItem* redo = Item(wxID_REDO);
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    // Redo follows Undo in the Edit menu that the application names.
    wxMenu* edit = ktApp::GetEditMenu();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(undo->GetMenu(), edit);
    EXPECT_EQ(redo->GetMenu(), edit);
    const auto position = [edit](int id) {
        for (size_t i = 0; i < edit->GetMenuItemCount(); ++i)
            if (edit->FindItemByPosition(i)->GetId() == id) return static_cast<int>(i);
        return -1;
    };
    EXPECT_EQ(position(wxID_REDO), position(wxID_UNDO) + 1);
    wxAuiToolBar* bar = frame_->GetMainToolBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->FindTool(wxID_REDO), nullptr);
    EXPECT_EQ(bar->GetToolPos(wxID_REDO), bar->GetToolPos(wxID_UNDO) + 1);
    EXPECT_TRUE(bar->FindTool(wxID_REDO)->GetBitmapFor(bar).IsOk());

    UpdateControlsAndMenuOf(wxID_UNDO);
    EXPECT_EQ(undo->GetItemLabelText(), wxS("Undo"));
    EXPECT_FALSE(undo->IsEnabled());
    EXPECT_FALSE(redo->IsEnabled());
    EXPECT_EQ(HighlightStatus(wxID_UNDO), wxS("There is nothing to undo."));

    DrawSegment();
    ASSERT_EQ(SegmentCount(*document), 1u);
    UpdateControlsAndMenuOf(wxID_UNDO);
    EXPECT_EQ(undo->GetItemLabelText(), wxS("Undo Add Line Segment"));
    EXPECT_EQ(undo->GetItemLabel().AfterFirst(wxS('\t')), wxS("Ctrl+Z"));
    EXPECT_TRUE(undo->IsEnabled());
    EXPECT_EQ(redo->GetItemLabelText(), wxS("Redo"));
    EXPECT_FALSE(redo->IsEnabled());
    EXPECT_EQ(bar->GetToolShortHelp(wxID_UNDO), wxS("Undo Add Line Segment"));
    Screenshot("drawn");

    Choose(wxID_UNDO);
    EXPECT_EQ(SegmentCount(*document), 0u);
    UpdateControlsAndMenuOf(wxID_UNDO);
    EXPECT_EQ(undo->GetItemLabelText(), wxS("Undo"));
    EXPECT_FALSE(undo->IsEnabled());
    EXPECT_EQ(redo->GetItemLabelText(), wxS("Redo Add Line Segment"));
    EXPECT_EQ(redo->GetItemLabel().AfterFirst(wxS('\t')), wxS("Ctrl+Y"));
    EXPECT_TRUE(redo->IsEnabled());
    EXPECT_EQ(bar->GetToolShortHelp(wxID_REDO), wxS("Redo Add Line Segment"));
    EXPECT_EQ(bar->GetToolShortHelp(wxID_UNDO), wxS("There is nothing to undo."));

    // A second document has a history of its own; coming back shows the first one's.
    ASSERT_NE(Manager().CreateDocument(wxString(), wxDocManagerEx::kDocNew), nullptr);
    UpdateControlsAndMenuOf(wxID_UNDO);
    EXPECT_EQ(undo->GetItemLabelText(), wxS("Undo"));
    EXPECT_EQ(redo->GetItemLabelText(), wxS("Redo"));
    EXPECT_FALSE(redo->IsEnabled());
    frame_->GetNotebook()->SetSelection(0);
    PumpFor(std::chrono::milliseconds(20));
    ASSERT_EQ(CurrentView()->GetDoc(), document);
    UpdateControlsAndMenuOf(wxID_UNDO);
    EXPECT_EQ(redo->GetItemLabelText(), wxS("Redo Add Line Segment"));
    EXPECT_TRUE(redo->IsEnabled());

    // With no document: plain and disabled.
    ASSERT_TRUE(Manager().CloseDocuments(true));
    PumpFor(std::chrono::milliseconds(20));
    UpdateControlsAndMenuOf(wxID_UNDO);
    EXPECT_EQ(undo->GetItemLabelText(), wxS("Undo"));
    EXPECT_EQ(redo->GetItemLabelText(), wxS("Redo"));
    EXPECT_FALSE(undo->IsEnabled());
    EXPECT_FALSE(redo->IsEnabled());
    EXPECT_EQ(undo->GetItemLabel().AfterFirst(wxS('\t')), wxS("Ctrl+Z"));
}

TEST_F(CommandStatesTest, RedoAnswersCtrlYAndCtrlShiftZ) {
    ASSERT_NE(CurrentView(), nullptr);
    ktDoc* document = CurrentView()->GetDoc();
    DrawSegment();
    ASSERT_EQ(SegmentCount(*document), 1u);
    const struct {
        int key;
        int modifiers;
        const char* name;
    } redoKeys[] = {{'Y', wxMOD_CONTROL, "Ctrl+Y"}, {'Z', wxMOD_CONTROL | wxMOD_SHIFT, "Ctrl+Shift+Z"}};
    for (const auto& keys : redoKeys) {
        Type('Z', wxMOD_CONTROL);
        ASSERT_TRUE(PumpUntil([&] { return SegmentCount(*document) == 0; })) << "Ctrl+Z before " << keys.name;
        Type(keys.key, keys.modifiers);
        EXPECT_TRUE(PumpUntil([&] { return SegmentCount(*document) == 1; })) << keys.name;
    }
    // Nothing left to redo: the keys change nothing.
    Type('Y', wxMOD_CONTROL);
    EXPECT_EQ(SegmentCount(*document), 1u);
    EXPECT_EQ(document->GetCommandProcessor()->GetUndoLabel(), wxS("&Undo Add Line Segment"));
}

TEST_F(CommandStatesTest, ADisabledCommandSaysWhyInTheStatusLineAndAsItsTip) {
    ASSERT_NE(CurrentView(), nullptr);
    const int midpoint = CommandId("CONSTRUCT_MIDPOINT");
    UpdateControlsAndMenuOf(midpoint);
    ASSERT_FALSE(Item(midpoint)->IsEnabled());
    const wxString reason = wxS("Select two points or a segment to construct the midpoint.");
    EXPECT_EQ(HighlightStatus(midpoint), reason);
    // Leaving the menu gives the status line back.
    EXPECT_NE(Status(0), reason);
    // The same on the panel button, whose own tip comes back once it is enabled.
    wxAnyButton* button = PanelButton("wxID_PANEL_CONSTRUCTIONS_AUI", midpoint);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->IsEnabled());
    EXPECT_EQ(frame_->GetControlTip(*button), reason);
    // An enabled item shows its own help as before.
    EXPECT_TRUE(Item(CommandId("EDIT_SELECT_ALL"))->IsEnabled());
    EXPECT_EQ(HighlightStatus(CommandId("EDIT_SELECT_ALL")), Item(CommandId("EDIT_SELECT_ALL"))->GetHelp());

    // The segment alone selected: the midpoint can be made.
    DrawSegment();
    ktDoc* document = CurrentView()->GetDoc();
    ktItemWeakList segment;
    for (const ktItemPtr& item : document->GetItemSet()->DrawOrder().Items())
        if (std::dynamic_pointer_cast<ktLineSegment>(item)) segment.push_back(item);
    document->DeselectAll();
    document->SelectItems(segment, true, false);
    document->MarkSelectionOutOfDate();
    UpdateControlsAndMenuOf(midpoint);
    EXPECT_TRUE(button->IsEnabled());
    EXPECT_EQ(frame_->GetControlTip(*button), wxS("Construct: Midpoint"));
    // Another tool: the generator waits for the select tool.
    Choose(CommandId("DRAW_POINT_MODE"));
    UpdateControlsAndMenuOf(midpoint);
    EXPECT_FALSE(button->IsEnabled());
    EXPECT_TRUE(frame_->GetControlTip(*button).StartsWith(wxS("Choose the Select tool first."))) << frame_->GetControlTip(*button);
}

TEST_F(CommandStatesTest, WithNoDocumentEveryDocumentCommandIsDisabledAndTheStatusLineIsCleared) {
    ASSERT_NE(CurrentView(), nullptr);
    // A mode's text and a pointer position on the status line.
    Choose(CommandId("DRAW_LINE_SEGMENT_MODE"));
    CurrentView()->ShowPointerPosition(s_point(HBReal(1.0), HBReal(2.0)));
    ASSERT_EQ(Status(2), wxS("(1,2)"));
    ASSERT_NE(Status(0), wxS("Ready"));

    Choose(wxID_CLOSE);
    ASSERT_EQ(Manager().GetDocumentCount(), 0u);
    EXPECT_EQ(Status(0), wxS("Ready"));
    EXPECT_EQ(Status(2), wxString());
    UpdateControls();
    Screenshot("empty");

    // The menus: the view's commands and the frame's document commands are disabled; what
    // needs no figure stays.
    const std::vector<int> frameCommands = {wxID_NEW,
                                            wxID_OPEN,
                                            wxID_EXIT,
                                            CommandId("HELP_ABOUT"),
                                            CommandId("VIEW_TOOL_PANEL_DRAWING"),
                                            CommandId("LANGUAGE_01")};
    std::vector<wxMenuItem*> items;
    for (size_t i = 0; i < frame_->GetMenuBar()->GetMenuCount(); ++i)
        CollectItems(frame_->GetMenuBar()->GetMenu(i), items);
    int documentItems = 0;
    for (wxMenuItem* item : items) {
        if (item->GetSubMenu()) continue;
        const int id = item->GetId();
        const bool needsDocument =
            frame_->IsDocumentCommand(id) || id == wxID_CLOSE || id == wxID_SAVE || id == wxID_SAVEAS;
        if (!needsDocument) continue;
        ++documentItems;
        EXPECT_FALSE(item->IsEnabled()) << item->GetItemLabelText();
    }
    EXPECT_GT(documentItems, 40);
    for (const int id : frameCommands) {
        ASSERT_NE(Item(id), nullptr) << id;
        EXPECT_TRUE(Item(id)->IsEnabled()) << Item(id)->GetItemLabelText();
        EXPECT_FALSE(frame_->IsDocumentCommand(id)) << id;
    }
    EXPECT_EQ(HighlightStatus(CommandId("DRAW_POINT_MODE")), wxS("Open or create a figure first."));
    EXPECT_EQ(HighlightStatus(wxID_SAVE), wxS("Open or create a figure first."));

    // The tool bar: only New and Open.
    wxAuiToolBar* bar = frame_->GetMainToolBar();
    ASSERT_NE(bar, nullptr);
    for (size_t i = 0; i < bar->GetToolCount(); ++i) {
        const wxAuiToolBarItem* tool = bar->FindToolByIndex(static_cast<int>(i));
        if (tool->GetKind() != wxITEM_NORMAL && tool->GetKind() != wxITEM_CHECK) continue;
        const int id = tool->GetId();
        const bool expected = id == wxID_NEW || id == wxID_OPEN;
        EXPECT_EQ(bar->GetToolEnabled(id), expected) << tool->GetShortHelp();
        if (!expected) {
            EXPECT_EQ(bar->GetToolShortHelp(id), wxS("Open or create a figure first."));
        }
    }

    // The panels' buttons.
    int panelButtons = 0;
    for (const char* panel : {"wxID_PANEL_DRAWING_QB_AUI", "wxID_PANEL_CONSTRAINTS_AUI", "wxID_PANEL_ANNOTATIONS_AUI",
                              "wxID_PANEL_CONSTRUCTIONS_AUI", "wxID_PANEL_CALCULATIONS_AUI_DRAW",
                              "wxID_PANEL_SYMBOLS_AUI", "wxID_PANEL_ANNOTATION_SYMBOLS_AUI"}) {
        std::vector<wxAnyButton*> buttons;
        ASSERT_NE(frame_->GetToolPanel(wxString::FromUTF8(panel)), nullptr) << panel;
        CollectButtons(frame_->GetToolPanel(wxString::FromUTF8(panel)), buttons);
        for (wxAnyButton* button : buttons) {
            if (!frame_->IsDocumentCommand(button->GetId())) continue;
            ++panelButtons;
            EXPECT_FALSE(button->IsEnabled()) << panel << " " << frame_->GetControlTip(*button);
            EXPECT_EQ(frame_->GetControlTip(*button), wxS("Open or create a figure first.")) << panel;
        }
    }
    EXPECT_GT(panelButtons, 30);

    // A new figure enables them again, each with its own tip.
    Choose(wxID_NEW);
    ASSERT_NE(CurrentView(), nullptr);
    UpdateControlsAndMenuOf(CommandId("EDIT_SELECT_ALL"));
    EXPECT_TRUE(bar->GetToolEnabled(CommandId("DRAW_POINT_MODE")));
    EXPECT_EQ(bar->GetToolShortHelp(CommandId("DRAW_POINT_MODE")), wxS("Point"));
    EXPECT_TRUE(Item(CommandId("EDIT_SELECT_ALL"))->IsEnabled());
    EXPECT_EQ(bar->GetToolShortHelp(wxID_UNDO), wxS("There is nothing to undo."));
}

// Edit > Convert turns the single selected measure or constraint into its other form, one
// named step each; a conversion that does not fit the selection is disabled and says why.
TEST_F(CommandStatesTest, ConvertCommandsTurnTheSelectedItemIntoItsOtherForm) {
    ASSERT_NE(CurrentView(), nullptr);
    ktDoc* document = CurrentView()->GetDoc();
    DrawSegment();
    Click(150, 127);
    Choose(CommandId("CALC_DISTANCE_REAL"));
    const auto select = [document](const ktItemPtr& item) {
        document->SelectItems(ktItemWeakList{item}, true, true);
        document->RefreshViews();
    };
    const int toSymbolic = CommandId("EDIT_CONVERT_REAL_TO_SYMBOLIC");
    const int toReal = CommandId("EDIT_CONVERT_SYMBOLIC_TO_REAL");
    const int toConstraint = CommandId("EDIT_CONVERT_MEASUREMENT_TO_CONSTRAINT");
    const int toMeasurement = CommandId("EDIT_CONVERT_CONSTRAINT_TO_MEASUREMENT");

    // Nothing selected: every conversion is disabled and says what to select.
    document->DeselectAll();
    UpdateControlsAndMenuOf(toSymbolic);
    for (const int id : {toSymbolic, toReal, toConstraint, toMeasurement}) EXPECT_FALSE(Item(id)->IsEnabled()) << id;
    EXPECT_EQ(HighlightStatus(toSymbolic), wxS("Select one numeric measurement to show its value as a formula."));

    // A numeric measure: to its formula, and back.
    auto measure = Only<ktDistanceMeasure>(*document);
    ASSERT_NE(measure, nullptr);
    select(measure);
    UpdateControlsAndMenuOf(toSymbolic);
    EXPECT_TRUE(Item(toSymbolic)->IsEnabled());
    EXPECT_FALSE(Item(toReal)->IsEnabled());
    EXPECT_FALSE(Item(toMeasurement)->IsEnabled());
    Choose(toSymbolic);
    measure = Only<ktDistanceMeasure>(*document);
    ASSERT_NE(measure, nullptr);
    EXPECT_EQ(measure->GetValueMode(), 0);
    EXPECT_EQ(document->GetCommandProcessor()->GetUndoLabel(), wxS("&Undo Convert to Symbolic"));
    select(measure);
    Choose(toReal);
    measure = Only<ktDistanceMeasure>(*document);
    ASSERT_NE(measure, nullptr);
    EXPECT_EQ(measure->GetValueMode(), 1);
    EXPECT_EQ(document->GetCommandProcessor()->GetUndoLabel(), wxS("&Undo Convert to Real"));

    // A symbolic measure with its result becomes a constraint, and the constraint a
    // measurement again.
    select(measure);
    Choose(toSymbolic);
    measure = Only<ktDistanceMeasure>(*document);
    ASSERT_NE(measure, nullptr);
    const auto constraint = ConvertToConstraint(*document, measure);
    ASSERT_NE(constraint, nullptr);
    select(constraint);
    UpdateControlsAndMenuOf(toMeasurement);
    EXPECT_TRUE(Item(toMeasurement)->IsEnabled());
    EXPECT_FALSE(Item(toConstraint)->IsEnabled());
    Choose(toMeasurement);
    EXPECT_EQ(Only<ktDistanceConstraint>(*document), nullptr);
    EXPECT_NE(Only<ktDistanceMeasure>(*document), nullptr);
    EXPECT_EQ(document->GetCommandProcessor()->GetUndoLabel(), wxS("&Undo Convert Constraint to Measurement"));
}

// A pair that has its distance measured already refuses a second distance and names the
// measurement and the command that turns it into a constraint; following the sentence
// through the menus gives the constraint. The symbolic measurements name the way to a
// formula.
TEST_F(CommandStatesTest, ARefusedCommandNamesTheExistingItemAndTheWayThatWorks) {
    ASSERT_NE(CurrentView(), nullptr);
    ktDoc* document = CurrentView()->GetDoc();
    DrawSegment();
    const auto segment = Only<ktLineSegment>(*document);
    ASSERT_NE(segment, nullptr);
    const auto select = [document](const ktItemPtr& item) {
        document->SelectItems(ktItemWeakList{item}, true, true);
        document->MarkSelectionOutOfDate();
        document->RefreshViews();
    };
    select(segment);
    Choose(CommandId("CALC_DISTANCE_REAL"));
    auto measure = Only<ktDistanceMeasure>(*document);
    ASSERT_NE(measure, nullptr);

    // The symbolic submenu and its entries say how to get a formula.
    const wxString symbolicWay = wxS("Measure with the Calculate menu, then select the measurement and choose Edit > "
                                     "Convert > To Symbolic, or To Symbolic in its right-click menu, to see it as a "
                                     "formula.");
    select(segment);
    UpdateControlsAndMenuOf(CommandId("CALC_DISTANCE_SYMBOLIC"));
    EXPECT_FALSE(Item(CommandId("CALC_DISTANCE_SYMBOLIC"))->IsEnabled());
    EXPECT_EQ(HighlightStatus(CommandId("CALC_DISTANCE_SYMBOLIC")), symbolicWay);
    EXPECT_EQ(HighlightStatus(CommandId("CALC_SYMBOLIC_MENU")), symbolicWay);

    // The pair measured numerically: the way to a constraint goes through the formula.
    const int constrain = CommandId("CONSTRAIN_DISTANCE");
    const int toSymbolic = CommandId("EDIT_CONVERT_REAL_TO_SYMBOLIC");
    const int toConstraint = CommandId("EDIT_CONVERT_MEASUREMENT_TO_CONSTRAINT");
    select(segment);
    UpdateControlsAndMenuOf(constrain);
    EXPECT_FALSE(Item(constrain)->IsEnabled());
    const wxString numeric = wxString::FromUTF8(
        "A and B already have the distance measurement m\u2080: select it and choose Edit > Convert > To Symbolic, "
        "then Edit > Convert > Measurement to Constraint.");
    EXPECT_EQ(HighlightStatus(constrain), numeric);
    // The same on the Constrain panel's button.
    wxAnyButton* button = PanelButton("wxID_PANEL_CONSTRAINTS_AUI", constrain);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->IsEnabled());
    EXPECT_EQ(frame_->GetControlTip(*button), numeric);
    // The conversion itself, asked while the pair is selected, names the measurement too.
    UpdateControlsAndMenuOf(toConstraint);
    EXPECT_FALSE(Item(toConstraint)->IsEnabled());
    EXPECT_EQ(HighlightStatus(toConstraint),
              wxString::FromUTF8("A and B have the distance measurement m\u2080: select it and choose Edit > Convert > "
                                 "To Symbolic, then Edit > Convert > Measurement to Constraint."));

    // Following it: the formula, then the pair names the direct way.
    select(measure);
    UpdateControlsAndMenuOf(toConstraint);
    EXPECT_EQ(HighlightStatus(toConstraint),
              wxString::FromUTF8("The distance measurement m\u2080 shows a number: choose Edit > Convert > To "
                                 "Symbolic first, then Edit > Convert > Measurement to Constraint."));
    Choose(toSymbolic);
    measure = Only<ktDistanceMeasure>(*document);
    ASSERT_NE(measure, nullptr);
    ASSERT_EQ(measure->GetValueMode(), 0);
    select(segment);
    UpdateControlsAndMenuOf(constrain);
    EXPECT_EQ(HighlightStatus(constrain),
              wxString::FromUTF8("A and B already have the distance measurement m\u2080: select it and choose Edit > "
                                 "Convert > Measurement to Constraint."));
    const auto constraint = ConvertToConstraint(*document, measure);
    ASSERT_NE(constraint, nullptr);

    // Now the pair is constrained: a measurement of it goes through the constraint.
    select(segment);
    UpdateControlsAndMenuOf(CommandId("CALC_DISTANCE_REAL"));
    EXPECT_FALSE(Item(CommandId("CALC_DISTANCE_REAL"))->IsEnabled());
    const wxString constrained = HighlightStatus(CommandId("CALC_DISTANCE_REAL"));
    EXPECT_TRUE(constrained.StartsWith(wxS("A and B already have the distance constraint "))) << constrained;
    EXPECT_TRUE(constrained.EndsWith(wxS(": select it and choose Edit > Convert > Constraint to Measurement.")))
        << constrained;
}

// A value typed in place after Constrain > Distance that does not read is refused with
// its fault and the character it is at, the caret waits at the fault, and one key there
// mends it. A value the validators refuse offers to keep the old value.
TEST_F(CommandStatesTest, ARefusedTypedValueNamesItsFaultAndPutsTheCaretThere) {
    ASSERT_NE(CurrentView(), nullptr);
    ktDoc* document = CurrentView()->GetDoc();
    DrawSegment();
    const auto segment = Only<ktLineSegment>(*document);
    ASSERT_NE(segment, nullptr);
    document->SelectItems(ktItemWeakList{segment}, true, true);
    document->MarkSelectionOutOfDate();
    document->RefreshViews();
    Choose(CommandId("CONSTRAIN_DISTANCE"));
    ASSERT_EQ(CurrentView()->GetModeId(), ktDrawView::kEditSymbolicModeId);
    CanvasKey('5');
    CanvasKey(')');
    runner->shown.clear();
    runner->answers = {wxOK};
    CanvasKey(WXK_RETURN);
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_EQ(runner->shown.back().caption, wxS("Input Error"));
    EXPECT_EQ(runner->shown.back().message, wxS("The value has an unexpected ')' at character 2."));
    // Still typing, with the caret between the 5 and the ")": Delete takes the fault away.
    ASSERT_EQ(CurrentView()->GetModeId(), ktDrawView::kEditSymbolicModeId);
    CurrentView()->RepaintNow();
    Screenshot("caret-at-fault");
    CanvasKey(WXK_DELETE);
    CanvasKey(WXK_RETURN);
    EXPECT_EQ(runner->shown.size(), 1u);
    EXPECT_EQ(CurrentView()->GetModeId(), ktDrawView::kSelectModeId);
    const auto constraint = Only<ktDistanceConstraint>(*document);
    ASSERT_NE(constraint, nullptr);
    EXPECT_EQ(constraint->GetValueText(), L"5");

    // A negative length reads but is refused; Keep the Old Value ends the edit.
    document->SelectItems(ktItemWeakList{constraint}, true, true);
    document->MarkSelectionOutOfDate();
    document->RefreshViews();
    CanvasKey('-');
    ASSERT_EQ(CurrentView()->GetModeId(), ktDrawView::kEditSymbolicModeId);
    CanvasKey('2');
    runner->shown.clear();
    runner->answers = {wxCANCEL};
    CanvasKey(WXK_RETURN);
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_EQ(runner->shown.back().message, wxS("Input must be a positive value."));
    EXPECT_EQ(CurrentView()->GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(Only<ktDistanceConstraint>(*document)->GetValueText(), L"5");
}

TEST_F(CommandStatesTest, ConstrainAndAnnotateCommandsFollowTheSelectionAndRunFromTheMenuBar) {
    ASSERT_NE(CurrentView(), nullptr);
    ktDoc* document = CurrentView()->GetDoc();
    DrawSegment();
    const auto segment = Only<ktLineSegment>(*document);
    ASSERT_NE(segment, nullptr);
    const auto selectSegment = [document, segment] {
        document->SelectItems(ktItemWeakList{segment}, true, true);
        document->MarkSelectionOutOfDate();
        document->RefreshViews();
    };
    const int distance = CommandId("CONSTRAIN_DISTANCE");
    const int congruence = CommandId("CREATE_CONGRUENCE_ANNOTATION");
    // One segment: what it fits is enabled, what needs other items is not.
    const char* const fitting[] = {"CONSTRAIN_DISTANCE", "CONSTRAIN_SLOPE", "CONSTRAIN_DIRECTION",
                                   "CONSTRAIN_EQUATION_IMPLICIT", "CREATE_DISTANCE_ANNOTATION",
                                   "CREATE_CONGRUENCE_ANNOTATION", "CREATE_SLOPE_ANNOTATION",
                                   "CREATE_PARALLEL_ANNOTATION"};
    const char* const unfitting[] = {"CONSTRAIN_ANGLE", "CONSTRAIN_CIRCLE_RADIUS", "CONSTRAIN_COORDINATE",
                                     "CONSTRAIN_CONGRUENCE", "CONSTRAIN_TANGENCY", "CREATE_ANGLE_ANNOTATION",
                                     "CREATE_COORDINATE_ANNOTATION", "CONSTRUCT_AREA_UNDER_ARC"};

    // Nothing selected: all disabled.
    document->DeselectAll();
    UpdateControls();
    for (const char* name : fitting) {
        ASSERT_NE(Item(CommandId(name)), nullptr) << name << " has no menu item";
        EXPECT_FALSE(Item(CommandId(name))->IsEnabled()) << name;
    }

    selectSegment();
    UpdateControls();
    for (const char* name : fitting) EXPECT_TRUE(Item(CommandId(name))->IsEnabled()) << name;
    for (const char* name : unfitting) EXPECT_FALSE(Item(CommandId(name))->IsEnabled()) << name;
    CurrentView()->RepaintNow();
    Screenshot("segment-selected");

    // While another tool is active the menu items are disabled.
    Choose(CommandId("DRAW_POINT_MODE"));
    selectSegment();
    UpdateControls();
    EXPECT_FALSE(Item(distance)->IsEnabled());
    Choose(CommandId("EDIT_SELECT_MODE"));

    // The distance of the segment's ends opens its value for typing; the value typed and
    // Return make one step named by the command.
    selectSegment();
    Choose(distance);
    const auto constraint = Only<ktDistanceConstraint>(*document);
    ASSERT_NE(constraint, nullptr);
    EXPECT_EQ(CurrentView()->GetModeId(), ktDrawView::kEditSymbolicModeId);
    CanvasKey('4');
    CanvasKey(WXK_RETURN);
    EXPECT_EQ(CurrentView()->GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(Only<ktDistanceConstraint>(*document)->GetValueText(), L"4");
    EXPECT_EQ(document->GetCommandProcessor()->GetUndoLabel(), wxS("&Undo Add Distance Constraint"));

    // A congruence mark on it, one step.
    selectSegment();
    UpdateControlsAndMenuOf(congruence);
    EXPECT_TRUE(Item(congruence)->IsEnabled());
    Choose(congruence);
    EXPECT_NE(Only<ktCongruenceAnnotation>(*document), nullptr);
    EXPECT_EQ(document->GetCommandProcessor()->GetUndoLabel(), wxS("&Undo Add Congruence Annotation"));
    // Both are drawn.
    CurrentView()->RepaintNow();
    dvShapeSet shapes;
    EXPECT_TRUE(CurrentView()->GetShapeCache().GetShapes(constraint, shapes));
    EXPECT_TRUE(CurrentView()->GetShapeCache().GetShapes(Only<ktCongruenceAnnotation>(*document), shapes));
    Screenshot("constrained-and-marked");

    // One undo takes the mark away and leaves the constraint.
    Choose(wxID_UNDO);
    EXPECT_EQ(Only<ktCongruenceAnnotation>(*document), nullptr);
    EXPECT_NE(Only<ktDistanceConstraint>(*document), nullptr);
}

// The program's own tips of the panels' buttons, shown where the pointer rests.
class PointerTipsTest : public CommandStatesTest {
protected:
    void SetUp() override {
        CommandStatesTest::SetUp();
        // The panels at the display's right edge, where a tip has the least room.
        const wxRect display = wxDisplay(0U).GetGeometry();
        frame_->Maximize(false);
        ASSERT_TRUE(gui_test::PlaceAndSettle(*frame_, wxRect(display.GetRight() + 1 - 1100, display.y, 1100, 860)))
            << "the frame did not come to the display's right edge";
    }
    wxAnyButton* PanelButton(const char* panel, int id) {
        std::vector<wxAnyButton*> buttons;
        CollectButtons(frame_->GetToolPanel(wxString::FromUTF8(panel)), buttons);
        for (wxAnyButton* button : buttons)
            if (button->GetId() == id) return button;
        return nullptr;
    }
    // Rests the pointer on the window's right end, as a user reaching for it does. It comes
    // from a pixel beside, so that it moves even when it stood there already: the tips do
    // not look again under a pointer that stands still on no control.
    void RestOn(const wxWindow& window) {
        const wxRect at = window.GetScreenRect();
        const wxPoint rest(at.GetRight() - 2, at.y + at.height / 2);
        wxUIActionSimulator pointer;
        pointer.MouseMove(rest - wxPoint(1, 0));
        PumpUntil([&] { return wxGetMousePosition() == rest - wxPoint(1, 0); }, std::chrono::seconds(3));
        pointer.MouseMove(rest);
        PumpUntil([&] { return wxGetMousePosition() == rest; }, std::chrono::seconds(3));
    }
    bool TipShows() {
        return PumpUntil([this] { return frame_->GetPointerTips().GetShownTip() != nullptr; }, std::chrono::seconds(3));
    }
    bool TipGoes() {
        return PumpUntil([this] { return frame_->GetPointerTips().GetShownTip() == nullptr; }, std::chrono::seconds(3));
    }
};

// Constrain > Distance's reason at the screen's right edge: the tip shows its whole text,
// wrapped, wholly on the display, and goes when the pointer leaves the button.
TEST_F(PointerTipsTest, ALongTipLiesWithinTheDisplayAndGoesWithThePointer) {
    const int id = CommandId("CONSTRAIN_DISTANCE");
    wxAnyButton* distance = PanelButton("wxID_PANEL_CONSTRAINTS_AUI", id);
    ASSERT_NE(distance, nullptr);
    UpdateControlsAndMenuOf(id);
    ASSERT_FALSE(distance->IsEnabled());
    const wxString reason = frame_->GetControlTip(*distance);
    EXPECT_GT(reason.size(), 60u) << reason;
    RestOn(*distance);
    ASSERT_TRUE(TipShows());
    ktPointerTips& tips = frame_->GetPointerTips();
    EXPECT_EQ(tips.GetShownText(), reason);
    const wxRect shown = tips.GetShownTip()->GetScreenRect();
    const wxRect display = wxDisplay(static_cast<unsigned>(std::max(0, wxDisplay::GetFromPoint(shown.GetTopLeft()))))
                               .GetGeometry();
    EXPECT_TRUE(display.Contains(shown)) << shown.x << "," << shown.y << " " << shown.width << "x" << shown.height;
    EXPECT_LE(shown.width, ktPointerTips::kMaxTipWidth + 16) << "wrapped";
    EXPECT_GT(shown.height, shown.width / 20) << "on more than one line";
    wxFileName::Mkdir(wxS("app-gui"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    EXPECT_TRUE(gui_test::SaveScreenPicture("app-gui/long-tip-at-the-right-edge.png"));

    wxUIActionSimulator().MouseMove(CurrentView()->GetCanvas()->GetScreenRect().GetTopLeft() + wxPoint(40, 40));
    EXPECT_TRUE(TipGoes());
}

// Print Preview over the window: no tip of the window shows through it, and after it
// closes no tip says what held while it was open ("Open or create a figure first."
// with a figure open); resting on the button again shows its own tip.
TEST_F(PointerTipsTest, NoTipOutlivesThePrintPreview) {
    const int id = CommandId("DRAW_POINT_MODE");
    wxAnyButton* point = PanelButton("wxID_PANEL_DRAWING_QB_AUI", id);
    ASSERT_NE(point, nullptr);
    UpdateControlsAndMenuOf(id);
    RestOn(*point);
    ASSERT_TRUE(TipShows());
    const wxString own = frame_->GetControlTip(*point);
    EXPECT_EQ(frame_->GetPointerTips().GetShownText(), own);

    Choose(wxID_PREVIEW);
    wxPreviewFrame* preview = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* found = dynamic_cast<wxPreviewFrame*>(window)) preview = found;
        return preview != nullptr && preview->IsShownOnScreen();
    }));
    const wxRect over = preview->GetScreenRect();
    wxUIActionSimulator().MouseMove(wxPoint(over.x + over.width / 2, over.y + over.height / 2));
    EXPECT_TRUE(TipGoes()) << "a tip shows through the preview";
    // The buttons as they are while the preview is in front.
    frame_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    RestOn(*point);
    PumpFor(std::chrono::milliseconds(800));
    preview->Close(true);
    ASSERT_TRUE(PumpUntil([preview] {
        wxTheApp->ProcessIdle();
        return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), preview) == wxTopLevelWindows.end();
    }));
    UpdateControlsAndMenuOf(id);
    PumpFor(std::chrono::milliseconds(300));
    ktPointerTips& tips = frame_->GetPointerTips();
    if (tips.GetShownTip() != nullptr) {
        EXPECT_NE(tips.GetShownText(), NoDocumentReasonText()) << "a stale tip stayed";
        EXPECT_EQ(tips.GetShownText(), frame_->GetControlTip(*point));
    }
    wxUIActionSimulator().MouseMove(CurrentView()->GetCanvas()->GetScreenRect().GetTopLeft() + wxPoint(40, 40));
    EXPECT_TRUE(TipGoes());
    RestOn(*point);
    ASSERT_TRUE(TipShows());
    EXPECT_EQ(tips.GetShownText(), own);
}

}  // namespace test_command_states
}  // namespace qb
