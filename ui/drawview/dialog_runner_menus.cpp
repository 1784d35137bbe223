// The dialog runners' context menus: the toolkit pops the menu up and waits for the
// user; the scripted runner records what the menu offers and clicks an entry from its
// script, so that a test reaches a command through the menu a user sees.

#include <wx/menu.h>
#include <wx/window.h>

#include "ui/drawview/dialog_runner.h"

namespace qb {

namespace {

void RecordEntries(const wxMenu& menu, const wxString& path, std::vector<ktScriptedDialogRunner::MenuEntryShown>& out) {
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator()) continue;
        const wxString where = path.empty() ? item->GetItemLabelText() : path + wxS(" > ") + item->GetItemLabelText();
        out.push_back({item->GetId(), where, item->IsEnabled(), item->IsCheckable() && item->IsChecked(),
                       item->GetBitmap()});
        if (const wxMenu* submenu = item->GetSubMenu()) RecordEntries(*submenu, where, out);
    }
}

}  // namespace

void ktDialogRunner::PopupMenu(wxWindow* window, wxMenu& menu, const wxPoint& at) {
    if (window) window->PopupMenu(&menu, at);
}

const ktScriptedDialogRunner::MenuEntryShown* ktScriptedDialogRunner::MenuShown::Find(int id) const {
    for (const MenuEntryShown& entry : entries)
        if (entry.id == id) return &entry;
    return nullptr;
}

void ktScriptedDialogRunner::PopupMenu(wxWindow* window, wxMenu& menu, const wxPoint& at) {
    // The states the toolkit gives the entries when the menu opens.
    if (window) menu.UpdateUI(window->GetEventHandler());
    MenuShown shown;
    shown.title = menu.GetTitle();
    shown.at = at;
    RecordEntries(menu, wxString(), shown.entries);
    for (const wxMenuItem* item : menu.GetMenuItems())
        shown.topLevel.push_back(item->IsSeparator() ? wxString(wxS("-")) : item->GetItemLabelText());
    menusShown.push_back(shown);
    if (menuChoices.empty() || !window) return;
    const int choice = menuChoices.front();
    menuChoices.pop_front();
    const MenuEntryShown* entry = menusShown.back().Find(choice);
    if (!entry || !entry->enabled) return;
    // A check entry carries its state after the click.
    wxCommandEvent event(wxEVT_MENU, choice);
    event.SetEventObject(&menu);
    if (const wxMenuItem* item = menu.FindItem(choice); item && item->IsCheckable()) event.SetInt(entry->checked ? 0 : 1);
    // As the toolkit sends it: to the menu, then to the window it popped up over.
    if (!menu.ProcessEvent(event)) window->GetEventHandler()->ProcessEvent(event);
}

}  // namespace qb
