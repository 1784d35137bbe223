// ktDrawView: the canvas's context menu. It comes from the window layouts afresh for
// every click and is trimmed to what the selection allows: the conversions of a single
// selected item are copied in, and the submenus and entries that could do nothing for
// this selection are taken out, so that what is left is what a click can do. Its entries
// are the view's ordinary commands.

#include <wx/menu.h>
#include <wx/window.h>

#include "doc/model/doc.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/display_property_menus.h"
#include "ui/drawview/draw_view.h"
#include "ui/widgets/menu_separators.h"
#include "ui/widgets/xml_resource_ex.h"

namespace qb {

namespace {

// The position of the entry of the id at the menu's top level; the end when it has none.
size_t PositionOf(const wxMenu& menu, int id) {
    size_t position = 0;
    if (menu.FindChildItem(id, &position)) return position;
    return menu.GetMenuItemCount();
}

bool RemoveEntry(wxMenu& menu, int id) {
    wxMenuItem* item = menu.FindChildItem(id);
    if (!item) return false;
    menu.Destroy(item);
    return true;
}

// The entries shown for one selected result only.
constexpr const char* kResultEntries[] = {"CALC_SHOW_ON_DIAGRAM", "CALC_SHOW_IN_OUTPUT_WINDOW", "CALC_SHOW_NAME"};
// The submenus of adding commands, taken out when none of their entries can run.
constexpr const char* kGeneratorSubmenus[] = {"CONSTRAIN_MENU", "CONSTRUCT_MENU", "CALCULATE_MENU"};

}  // namespace

void ktDrawView::OnContextMenu(wxContextMenuEvent& event) {
    // Only the selecting tool has a menu; any other tool keeps the click to itself.
    if (GetModeId() != kSelectModeId) return;
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!window) {
        event.Skip();
        return;
    }
    // The keyboard's menu key gives no position: the menu opens in the window's middle.
    wxPoint at = event.GetPosition();
    if (at == wxDefaultPosition) {
        const wxSize size = window->GetClientSize();
        at = wxPoint(size.x / 2, size.y / 2);
    } else {
        at = window->ScreenToClient(at);
    }
    if (!ShowContextMenu(window, at)) event.Skip();
}

bool ktDrawView::ShowContextMenu(wxWindow* window, const wxPoint& at) {
    std::unique_ptr<wxMenu> menu = BuildContextMenu();
    if (!menu || !window) return false;
    // A chosen entry comes to the menu first: the view carries it out, whatever window
    // the menu popped up over; what the view does not take goes on to that window.
    menu->Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        if (!ProcessEvent(event)) event.Skip();
    });
    ktDialogRunner::Get().PopupMenu(window, *menu, at);
    return true;
}

std::unique_ptr<wxMenu> ktDrawView::BuildContextMenu() {
    ktDoc* doc = GetDoc();
    if (!doc) return nullptr;
    if (doc->GetSelectionCount() == 0) {
        std::unique_ptr<wxMenu> menu(wxXmlResourceEx::Get()->LoadMenu(wxS("CONTEXT_MENU_SELECTION_NONE_DRAW")));
        if (menu) menu->SetTitle(doc->GetUserReadableName());
        return menu;
    }
    std::unique_ptr<wxMenu> menu(wxXmlResourceEx::Get()->LoadMenu(wxS("CONTEXT_MENU_SELECTION_DRAW")));
    if (!menu) return nullptr;
    AddConvertItems(*menu);
    // The property entries' ids are the menu's own: only this menu sends them.
    ktDisplayPropertiesMenuManager& properties = ktDisplayPropertiesMenuManager::Get();
    if (properties.AddPropertyMenus(*menu, PositionOf(*menu, CommandId("EDIT_PROPERTIES")), *doc) > 0)
        menu->Bind(wxEVT_MENU, &ktDrawView::OnDisplayPropertyChoice, this, properties.FirstId(), properties.LastId());
    bool removed = false;
    ktResultOptions options;
    if (!GetSelectedResultOptions(options)) {
        for (const char* name : kResultEntries) removed = RemoveEntry(*menu, CommandId(name)) || removed;
    }
    const int curveRange = CommandId("EDIT_CURVE_DOMAIN");
    if (!IsEnabledNow(curveRange)) removed = RemoveEntry(*menu, curveRange) || removed;
    for (const char* name : kGeneratorSubmenus) {
        if (!SubmenuHasEnabledEntry(*menu, CommandId(name))) removed = RemoveEntry(*menu, CommandId(name)) || removed;
    }
    if (removed) RemoveRedundantSeparators(menu.get());
    return menu;
}

bool ktDrawView::IsEnabledNow(int commandId) {
    wxUpdateUIEvent update(commandId);
    update.SetEventObject(this);
    ProcessEvent(update);
    return update.GetSetEnabled() && update.GetEnabled();
}

bool ktDrawView::SubmenuHasEnabledEntry(const wxMenu& menu, int submenuId) {
    const wxMenuItem* entry = menu.FindChildItem(submenuId);
    const wxMenu* submenu = entry ? entry->GetSubMenu() : nullptr;
    if (!submenu) return false;
    for (const wxMenuItem* item : submenu->GetMenuItems())
        if (!item->IsSeparator() && IsEnabledNow(item->GetId())) return true;
    return false;
}

void ktDrawView::AddConvertItems(wxMenu& menu) {
    std::unique_ptr<wxMenu> conversions(wxXmlResourceEx::Get()->LoadMenu(wxS("CONTEXT_MENU_CONVERT_DRAW")));
    ktDoc* doc = GetDoc();
    const ktItemPtr item = doc ? doc->GetSingleSelectedItem().lock() : nullptr;
    if (!conversions || !item) return;
    // One of each pair, the form the item can take.
    std::vector<const char*> picked;
    if (item->IsValueConstraint()) picked.push_back("EDIT_CONVERT_CONSTRAINT_TO_MEASUREMENT");
    else if (item->CanConvertToConstraint()) picked.push_back("EDIT_CONVERT_MEASUREMENT_TO_CONSTRAINT");
    if (item->CanConvertToReal()) picked.push_back("EDIT_CONVERT_SYMBOLIC_TO_REAL");
    else if (item->CanConvertToSymbolic()) picked.push_back("EDIT_CONVERT_REAL_TO_SYMBOLIC");
    if (picked.empty()) return;
    // Each goes to where the properties entry stood, after a new separator: the later pick
    // ends up above the earlier one.
    const size_t position = PositionOf(menu, CommandId("EDIT_PROPERTIES"));
    menu.InsertSeparator(position > 0 ? position - 1 : 0);
    for (const char* name : picked) {
        const wxMenuItem* source = conversions->FindItem(CommandId(name));
        if (!source) continue;
        menu.Insert(position, CommandId(name), source->GetItemLabel(), source->GetHelp(), source->GetKind());
    }
}

}  // namespace qb
