/*
 * Cleans up the menus of a bar and builds the language menu. The functions that take a bar hand
 * its top-level menus to helpers that call themselves for submenus, so depth does not matter. The
 * language functions share one map, sorted by description, whose order becomes the order of the
 * radio items.
 */
#include "app/shell/menu_tools.h"

#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

#include "ui/widgets/menu_separators.h"

namespace qb {

namespace {

bool MenuHoldsId(const wxMenu* menu, int id) {
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        if (item->GetId() == id) return true;
        if (item->GetSubMenu() && MenuHoldsId(item->GetSubMenu(), id)) return true;
    }
    return false;
}

// Submenus are cleared first, then this menu's own items. Each deletion changes the item list, so
// the lookup starts afresh until no item has the id; duplicates go too.
void DeleteItemsWithId(wxMenu* menu, int id) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->GetSubMenu()) DeleteItemsWithId(item->GetSubMenu(), id);
    }
    while (wxMenuItem* item = menu->FindChildItem(id)) menu->Destroy(item);
}

void TidyMenu(wxMenu* menu) {
    for (wxMenuItem* item : menu->GetMenuItems())
        if (item->GetSubMenu()) TidyMenu(item->GetSubMenu());
    RemoveRedundantSeparators(menu);
}

bool MenuIsUntidy(const wxMenu* menu) {
    const wxMenuItemList& items = menu->GetMenuItems();
    bool previousSeparator = false;
    for (const wxMenuItem* item : items) {
        if (item->GetSubMenu() && MenuIsUntidy(item->GetSubMenu())) return true;
        if (item->IsSeparator() && previousSeparator) return true;
        previousSeparator = item->IsSeparator();
    }
    // The flag now tells of the last item: a menu ending in a separator is untidy, an empty menu
    // is not.
    return previousSeparator;
}

}  // namespace

void RemoveMenuItem(wxMenuBar* bar, int id) {
    if (!bar) return;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        wxMenu* menu = bar->GetMenu(i);
        if (MenuHoldsId(menu, id)) DeleteItemsWithId(menu, id);
    }
}

void TidyMenuSeparators(wxMenuBar* bar) {
    if (!bar) return;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) TidyMenu(bar->GetMenu(i));
}

bool HasUntidySeparators(const wxMenuBar* bar) {
    if (!bar) return false;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        if (MenuIsUntidy(bar->GetMenu(i))) return true;
    return false;
}

wxString LabelKeepingAccelerator(const wxString& label, const wxString& present) {
    const wxString bare = label.BeforeFirst(wxS('\t'));
    const int tab = present.Find(wxS('\t'));
    // With "&Undo\tCtrl+Z" present, tab is 5 and Mid(5) is "\tCtrl+Z", tab included.
    return tab == wxNOT_FOUND ? bare : bare + present.Mid(static_cast<size_t>(tab));
}

std::map<wxString, int> LanguagesByDescription(const std::map<wxString, int>& byCanonicalName) {
    std::map<wxString, int> languages;
    for (const auto& [canonical, id] : byCanonicalName) {
        const wxLanguageInfo* info = wxLocale::GetLanguageInfo(id);
        // An id without language information keeps its canonical name; of two languages with one
        // description, the later canonical name wins.
        languages[info ? info->Description : canonical] = id;
    }
    return languages;
}

void FillLanguageMenu(wxMenu& menu, const std::map<wxString, int>& languages, int current) {
    int counter = 1;
    for (const auto& [description, id] : languages) {
        // The number follows the position in the map, so a new language shifts the ids of those
        // sorted after it.
        const wxString name = wxString::Format(wxS("LANGUAGE_%02d"), counter++);
        wxMenuItem* item = menu.AppendRadioItem(wxXmlResource::GetXRCID(name), description, wxString());
        if (id == current) item->Check(true);
    }
}

}  // namespace qb
