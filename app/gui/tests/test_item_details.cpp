// "Details" in the Edit menu of the started program: the selected text opens in its
// editor with its content, and the edited text is one undoable step; any other selection
// leaves the command disabled with the reason.

#include <gtest/gtest.h>

#include <chrono>

#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

#include "app/gui/tests/event_pump.h"
#include "app/gui/tests/program_fixture.h"
#include "app/shell/doc_manager.h"
#include "app/shell/frame.h"
#include "doc/items/boxes/resizeable_box.h"
#include "doc/items/boxes/text.h"
#include "doc/model/doc.h"
#include "ui/drawview/draw_view.h"

namespace qb {
namespace test_item_details {

using gui_test::PumpFor;

class ItemDetailsTest : public gui_test::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        frame_ = Start();
        ASSERT_NE(frame_, nullptr);
        ASSERT_NE(View(), nullptr);
    }
    ktDrawView* View() const { return dynamic_cast<ktDrawView*>(Manager().GetCurrentView()); }
    ktDoc& Document() const { return *View()->GetDoc(); }
    int Details() const { return wxXmlResource::GetXRCID("EDIT_DETAILS"); }
    // The menu item's state as its menu shows it when opened.
    bool Enabled() {
        wxMenu* menu = nullptr;
        wxMenuItem* item = frame_->GetMenuBar()->FindItem(Details(), &menu);
        EXPECT_NE(item, nullptr);
        if (!item) return false;
        while (menu->GetParent()) menu = menu->GetParent();
        menu->UpdateUI(frame_->GetEventHandler());
        return item->IsEnabled();
    }
    void ChooseDetails() {
        wxCommandEvent event(wxEVT_MENU, Details());
        event.SetEventObject(frame_);
        frame_->GetEventHandler()->ProcessEvent(event);
        PumpFor(std::chrono::milliseconds(20));
    }
    void Select(const ktItemWeakList& items) {
        Document().DeselectAll();
        Document().SelectItems(items, true, true);
        Document().MarkSelectionOutOfDate();
    }

    ktFrame* frame_ = nullptr;
};

TEST_F(ItemDetailsTest, TheSelectedTextOpensInItsEditorAndTheEditIsOneStep) {
    ktBoxRect box;
    box.x = 10;
    box.y = 10;
    box.width = 40;
    box.height = 20;
    const ktItemWeakRef text = Document().AddText(box);
    ASSERT_FALSE(text.expired());
    ktItemLock<ktText>(text)->SetText(wxS("before"));

    // Nothing selected, or a point: nothing to edit, and the reason says what to select.
    EXPECT_FALSE(Enabled());
    EXPECT_EQ(View()->GetDisabledReason(Details()), wxS("Select one text, plot or table to edit its content."));
    const ktItemWeakRef point = Document().AddPoint(s_point(HBReal(1.0), HBReal(1.0)), HBReal(0.0));
    Select({point});
    EXPECT_FALSE(Enabled());
    Select({point, text});
    EXPECT_FALSE(Enabled());

    Select({text});
    ASSERT_TRUE(Enabled());
    EXPECT_TRUE(View()->GetDisabledReason(Details()).empty());
    runner->texts.push_back(wxS("after"));
    ChooseDetails();
    ASSERT_EQ(runner->textEditorsShown.size(), 1u);
    EXPECT_TRUE(runner->textEditorsShown.front().hasContent);
    EXPECT_EQ(runner->textEditorsShown.front().content, wxS("before"));
    ASSERT_TRUE(ktItemLock<ktText>(text));
    EXPECT_EQ(ktItemLock<ktText>(text)->GetText(), wxS("after"));
    EXPECT_EQ(Document().GetCommandProcessor()->GetNames().back(), wxS("Edit Text"));

    // A cancelled editor changes nothing and leaves no step.
    const std::size_t steps = Document().GetCommandProcessor()->GetNames().size();
    ChooseDetails();
    EXPECT_EQ(runner->textEditorsShown.size(), 2u);
    EXPECT_EQ(Document().GetCommandProcessor()->GetNames().size(), steps);
}

}  // namespace test_item_details
}  // namespace qb
