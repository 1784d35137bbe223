#pragma once

// Menu-bar clean-up after the layouts are loaded, and the language menu.

#include <map>

#include <wx/string.h>

class wxMenu;
class wxMenuBar;

namespace qb {

// For every top-level menu that holds an item with the id (also inside a submenu), deletes
// the item of that id wherever it sits in that menu. Nothing for a null bar.
void RemoveMenuItem(wxMenuBar* bar, int id);
// In every top-level menu and its submenus: deletes separators at the end, then every
// separator that directly follows another; a leading separator stays.
void TidyMenuSeparators(wxMenuBar* bar);
// Whether any menu of the bar ends with a separator or shows two in a row (for checks).
bool HasUntidySeparators(const wxMenuBar* bar);

// The new label of a menu item that keeps the accelerator its present label shows: the
// Undo item relabelled "&Undo Add Point" still says "Ctrl+Z". An accelerator in the new
// label itself is dropped.
wxString LabelKeepingAccelerator(const wxString& label, const wxString& present);

// The installed languages keyed by the description the user reads ("English", "German"),
// in the order of the descriptions, from the locale's list keyed by canonical name.
std::map<wxString, int> LanguagesByDescription(const std::map<wxString, int>& byCanonicalName);
// Appends one radio item per language, ids "LANGUAGE_01", "LANGUAGE_02", ... in list order,
// and checks the item of the current language.
void FillLanguageMenu(wxMenu& menu, const std::map<wxString, int>& languages, int current);

}  // namespace qb
