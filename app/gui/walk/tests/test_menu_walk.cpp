// The whole menu bar, chosen item by item on the shipped figure that holds one item of
// each kind, in the program as a user starts it: every enabled command runs without an
// exception leaving it or a toolkit check firing, every disabled one says why, and a
// command that changes the figure leaves exactly one undo entry (never more, never an
// entry for nothing). Dialogs are answered by the scripted dialog runner; the few items
// that end the program, close the figure or open a window of the toolkit that no script
// can answer are listed with the reason they are left out.
//
// A test program of its own: its five passes take as long as all the other window tests
// of the program together, and run beside them.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

#include "app/gui/tests/event_pump.h"
#include "app/gui/tests/program_environment.h"
#include "app/gui/tests/program_fixture.h"
#include "app/gui/tests/shell_session.h"
#include "app/shell/app_globals.h"
#include "app/shell/doc_manager.h"
#include "app/shell/frame.h"
#include "doc/items/item.h"
#include "doc/model/doc.h"
#include "doc/model/item_set.h"
#include "ui/drawview/draw_view.h"

namespace qb {
namespace test_menu_walk {

const ::testing::Environment* const kMenuWalkEnvironment =
    ::testing::AddGlobalTestEnvironment(new gui_test::ProgramEnvironment("app_gui_walk_tests", QB_TEST_RES_ZIP));

using gui_test::PumpFor;

// Menu items the walk leaves alone, with why.
struct LeftOut {
    const char* name;  // registry name, or null for a stock id
    int stockId;
    const char* reason;
};

const LeftOut kLeftOut[] = {
    {nullptr, wxID_EXIT, "ends the program"},
    {nullptr, wxID_CLOSE, "closes the figure under test"},
    {nullptr, wxID_CLOSE_ALL, "closes the figure under test"},
    {nullptr, wxID_NEW, "opens another figure, which becomes the current one"},
    {nullptr, wxID_OPEN, "the toolkit's file chooser"},
    {nullptr, wxID_SAVEAS, "the toolkit's file chooser"},
    {"FILE_OPEN_WORKSPACE", 0, "the toolkit's file chooser, then closes the figure under test"},
    {"FILE_SAVE_WORKSPACE_AS", 0, "the toolkit's file chooser"},
    {"FILE_SAVE_WORKSPACE", 0, "the toolkit's file chooser (no workbook was opened or saved)"},
    {"FILE_CLOSE_WORKSPACE", 0, "closes the figure under test"},
    {nullptr, wxID_PRINT, "the toolkit's print dialog"},
    {nullptr, wxID_PREVIEW, "the print preview window"},
};

// Commands that change what the file keeps without being a step of the figure.
const LeftOut kViewChanges[] = {
    {"VIEW_ZOOM_IN", 0, "the zoom is kept in the file, and undo never changes it"},
    {"VIEW_ZOOM_OUT", 0, "the zoom is kept in the file, and undo never changes it"},
    {"VIEW_ZOOM_FIT", 0, "the zoom is kept in the file, and undo never changes it"},
    {"VIEW_ZOOM_PAGE", 0, "the zoom is kept in the file, and undo never changes it"},
};

// Faults the walk found in commands, each shown by a disabled test of its own below; the
// walk reports them and goes on. None is known now.
const LeftOut kKnownFaults[] = {
    {nullptr, 0, "none"},
};

// The message boxes the walk expects: the ones these commands are for, by caption or by
// caption and the start of the message.
const char* const kExpectedMessageCaptions[] = {"About Quillaby", "Language Settings", "Export Warning",
                                                "Update Error",
                                                // no figure gallery beside the test program
                                                "Import a Figure",

                                                // Save Figure to Gallery without a gallery file beside the program.
                                                "Message",
                                                // the online collection, whose service the tests refuse
                                                "Quillaby: Either the Pellory is unavailable at this time"};

// One leaf of the menu bar.
struct MenuEntry {
    int id;
    wxString path;
    bool checkable;
};

void CollectEntries(wxMenu& menu, const wxString& path, std::vector<MenuEntry>& entries) {
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator()) continue;
        const wxString where = path + wxS(" > ") + item->GetItemLabelText();
        if (wxMenu* submenu = item->GetSubMenu()) CollectEntries(*submenu, where, entries);
        else entries.push_back({item->GetId(), where, item->IsCheckable()});
    }
}

class MenuWalkTest : public gui_test::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        frame_ = Start();
        ASSERT_NE(frame_, nullptr);
        // A copy: Save writes the figure back.
        const std::filesystem::path copy = folder / "every-kind.qb";
        std::filesystem::copy_file(std::string(gui_test::SamplePath("every-kind.qb").utf8_str()), copy);
        ASSERT_NE(Manager().CreateDocument(wxString(copy.wstring()), wxDocManagerEx::kDocSilent), nullptr);
        PumpFor(std::chrono::milliseconds(200));
        ASSERT_NE(View(), nullptr);
    }

    ktDrawView* View() const { return dynamic_cast<ktDrawView*>(Manager().GetCurrentView()); }
    ktDoc* Document() const { return View() ? dynamic_cast<ktDoc*>(View()->GetDocument()) : nullptr; }

    template <std::size_t N>
    static const LeftOut* Find(const LeftOut (&table)[N], int id) {
        for (const LeftOut& entry : table) {
            if (!entry.name && entry.stockId == 0) continue;  // an empty table's placeholder
            if ((entry.name ? wxXmlResource::GetXRCID(entry.name) : entry.stockId) == id) return &entry;
        }
        return nullptr;
    }

    // The item's state as the toolkit asks for it when its menu opens.
    bool IsEnabledNow(const MenuEntry& entry, bool& checked) {
        wxMenuItem* item = frame_->GetMenuBar()->FindItem(entry.id);
        wxMenu* menu = item ? item->GetMenu() : nullptr;
        if (!menu) return false;
        while (menu->GetParent()) menu = menu->GetParent();
        menu->UpdateUI(frame_->GetEventHandler());
        checked = item->IsCheckable() && item->IsChecked();
        return item->IsEnabled();
    }

    // The command as the menu sends it: a check item carries its state after the click.
    void Choose(const MenuEntry& entry, bool checkedBefore) {
        wxCommandEvent event(wxEVT_MENU, entry.id);
        event.SetEventObject(frame_);
        if (entry.checkable) event.SetInt(checkedBefore ? 0 : 1);
        frame_->GetEventHandler()->ProcessEvent(event);
        PumpFor(std::chrono::milliseconds(20));
    }

    ktFrame* frame_ = nullptr;
};

// What one chosen command did.
struct Outcome {
    wxString path;
    bool enabled = false;
    wxString reason;            // why it is disabled
    wxString thrown;            // what left the handler
    int newSteps = 0;           // undo entries it added
    bool modified = false;      // it marked the figure changed
    std::vector<wxString> messages;  // message boxes it showed
    std::vector<wxString> unexpectedMessages;
};

// The selection a pass of the walk starts every command from.
enum class Selection { Nothing, Everything, OneMeasurement, OneSymbolicMeasurement, OnePoint };

const char* Describe(Selection selection) {
    switch (selection) {
        case Selection::Nothing: return "nothing selected";
        case Selection::Everything: return "everything selected";
        case Selection::OneMeasurement: return "one measurement selected";
        case Selection::OneSymbolicMeasurement: return "one symbolic measurement selected";
        case Selection::OnePoint: return "one point selected";
    }
    return "";
}

class MenuWalk : public MenuWalkTest {
protected:
    // How many steps undo can take back (the history's first entry is the state the first
    // step started from).
    static int UndoCount(ktDoc& doc) {
        const auto* processor = doc.GetCommandProcessor();
        for (std::size_t i = 0; i < processor->GetCount(); ++i)
            if (processor->GetCommand(i) == processor->GetCurrentCommand()) return static_cast<int>(i);
        return 0;
    }
    void Select(Selection selection) {
        ktDoc* doc = Document();
        doc->DeselectAll();
        if (selection == Selection::Everything) doc->SelectAll();
        if (selection == Selection::OneSymbolicMeasurement) {
            // The sample's measurements show numbers: the first one shows a formula from the
            // first command of the pass on (a step before any the walk counts).
            ktItemWeakRef symbolic;
            ktItemWeakRef numeric;
            for (const ktItemPtr& item : doc->GetItemSet()->DrawOrder().Items()) {
                if (item->GetCategory() != ktItemCategory::kMeasurement || item->HasResult() <= 0) continue;
                if (item->GetValueMode() == 0 && symbolic.expired()) symbolic = item;
                if (item->CanConvertToSymbolic() && numeric.expired()) numeric = item;
            }
            if (symbolic.expired() && !numeric.expired()) {
                doc->ConvertMeasurement(numeric);
                return Select(selection);
            }
            ASSERT_FALSE(symbolic.expired());
            doc->SelectItems({symbolic}, true, true);
        }
        if (selection == Selection::OneMeasurement || selection == Selection::OnePoint) {
            const char* kind = selection == Selection::OnePoint ? "point" : "distance measure";
            for (const ktItemPtr& item : doc->GetItemSet()->DrawOrder().Items()) {
                const bool fits = selection == Selection::OnePoint ? item->GetCategory() == ktItemCategory::kPoint
                                                                   : item->HasResult() > 0;
                if (fits) {
                    doc->SelectItems({item}, true, true);
                    break;
                }
            }
            EXPECT_EQ(doc->GetSelectionCount(), 1) << kind;
        }
        doc->MarkSelectionOutOfDate();
        doc->UpdateAllViews();
    }

    Outcome Run(const MenuEntry& entry, Selection selection) {
        Outcome outcome;
        outcome.path = entry.path;
        // Every command starts from the selecting tool and the pass's selection.
        View()->SetSelectMode();
        Select(selection);
        bool checked = false;
        outcome.enabled = IsEnabledNow(entry, checked);
        if (!outcome.enabled) {
            outcome.reason = View()->GetDisabledReason(entry.id);
            if (outcome.reason.empty()) outcome.reason = frame_->GetDisabledReason(entry.id);
            return outcome;
        }
        ktDoc* doc = Document();
        doc->Modify(false);
        const int steps = UndoCount(*doc);
        const std::size_t shown = runner->shown.size();
        try {
            Choose(entry, checked);
        } catch (const std::exception& failure) {
            outcome.thrown = wxString::FromUTF8(failure.what());
        } catch (...) {
            outcome.thrown = wxS("an exception of no known kind");
        }
        PumpFor(std::chrono::milliseconds(30));
        ktDoc* after = Document();
        if (after != doc || !after) {
            outcome.thrown = wxS("the figure under test is no longer the current one");
            return outcome;
        }
        // A command that opens the new item's label for typing has its step open until
        // the editor ends: it is ended as a click elsewhere ends it, with the label as given.
        if (ktDrawView* view = View()) view->EndValueEditing();
        PumpFor(std::chrono::milliseconds(10));
        outcome.newSteps = UndoCount(*doc) - steps;
        outcome.modified = doc->IsModified();
        for (std::size_t i = shown; i < runner->shown.size(); ++i) {
            outcome.messages.push_back(runner->shown[i].caption + wxS(": ") + runner->shown[i].message);
            bool expected = false;
            // An entry is a caption, or a caption and the start of the message after ": ".
            for (const char* caption : kExpectedMessageCaptions)
                expected = expected || runner->shown[i].caption == caption || outcome.messages.back().StartsWith(caption);
            if (!expected) outcome.unexpectedMessages.push_back(outcome.messages.back());
        }
        // Back to the figure as it was, for the next command.
        for (int i = 0; i < outcome.newSteps; ++i) doc->GetCommandProcessor()->Undo();
        PumpFor(std::chrono::milliseconds(10));
        return outcome;
    }
};

class MenuWalkPass : public MenuWalk, public ::testing::WithParamInterface<Selection> {};

TEST_P(MenuWalkPass, EveryEnabledCommandRunsAndAFigureChangeIsOneUndoEntry) {
    std::vector<MenuEntry> entries;
    wxMenuBar* bar = frame_->GetMenuBar();
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) CollectEntries(*bar->GetMenu(i), bar->GetMenuLabelText(i), entries);
    ASSERT_GT(entries.size(), 100u);
    const int undo = wxID_UNDO;
    const int redo = wxID_REDO;
    int ran = 0;
    for (const MenuEntry& entry : entries) {
        if (const LeftOut* left = Find(kLeftOut, entry.id)) {
            std::cout << "left out: " << entry.path << " (" << left->reason << ")\n";
            continue;
        }
        const Outcome outcome = Run(entry, GetParam());
        std::cout << (outcome.enabled ? "ran " : "disabled ") << outcome.path;
        if (!outcome.enabled) std::cout << ": " << outcome.reason;
        else std::cout << " steps " << outcome.newSteps << (outcome.modified ? " modified" : "");
        for (const wxString& message : outcome.messages) std::cout << " [" << message << "]";
        std::cout << "\n";
        if (!outcome.enabled) {
            EXPECT_FALSE(outcome.reason.empty()) << outcome.path << " is disabled without a reason";
            continue;
        }
        ++ran;
        EXPECT_TRUE(outcome.thrown.empty()) << outcome.path << ": " << outcome.thrown;
        if (entry.id == undo || entry.id == redo) continue;
        EXPECT_LE(outcome.newSteps, 1) << outcome.path << " left more than one undo entry";
        EXPECT_GE(outcome.newSteps, 0) << outcome.path;
        for (const wxString& message : outcome.unexpectedMessages)
            ADD_FAILURE() << outcome.path << " showed " << message;
        if (Find(kViewChanges, entry.id)) continue;
        if (const LeftOut* fault = Find(kKnownFaults, entry.id)) {
            std::cout << "known fault of " << outcome.path << ": " << fault->reason << "\n";
            continue;
        }
        if (outcome.modified) {
            EXPECT_EQ(outcome.newSteps, 1) << outcome.path << " changed the figure without an undo entry";
        }
    }
    EXPECT_GT(ran, 30);
}

// Annotating a point's coordinates adds the annotation and opens its label for typing;
// once the label is given, the figure holds one more item as one undo step, which takes
// it away again.
TEST_F(MenuWalk, AnnotatingCoordinatesIsOneStepOnceTheLabelIsGiven) {
    const MenuEntry entry{wxXmlResource::GetXRCID("CREATE_COORDINATE_ANNOTATION"), wxS("Draw > Annotate > Coordinates"),
                          false};
    const std::size_t items = Document()->GetItemSet()->DrawOrder().Items().size();
    const Outcome outcome = Run(entry, Selection::OnePoint);
    ASSERT_TRUE(outcome.enabled);
    EXPECT_TRUE(outcome.thrown.empty()) << outcome.thrown;
    EXPECT_TRUE(outcome.modified);
    EXPECT_EQ(outcome.newSteps, 1);
    // Run took the step back.
    EXPECT_EQ(Document()->GetItemSet()->DrawOrder().Items().size(), items);
}

INSTANTIATE_TEST_SUITE_P(Selections, MenuWalkPass,
                         ::testing::Values(Selection::Nothing, Selection::Everything, Selection::OneMeasurement,
                                           Selection::OneSymbolicMeasurement, Selection::OnePoint),
                         [](const ::testing::TestParamInfo<Selection>& info) {
                             std::string name = Describe(info.param);
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

}  // namespace test_menu_walk
}  // namespace qb
