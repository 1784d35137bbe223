#pragma once

// The display-property submenus of the canvas's context menu: one click sets one property
// of every selected item ("Line Properties > Line Style > Dot"). Only the properties every
// selected item has are offered, and the value the selection shows carries the check
// mark. A choice is written through the same path as the properties dialog's changed
// rows, so the two ways of setting a property cannot disagree.

#include <wx/string.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "ui/dialogs/properties/selection_properties.h"

class wxMenu;

namespace qb {

class ktDoc;

// One entry of the submenus: the submenu it belongs to and what it writes.
struct ktPropertyMenuChoice {
    wxString submenu;  // translated, as in the step's name "Set <submenu>"
    int flag = 0;
    ktPropertyRowValue value;
    // Set for the results' switches ("Show Name", "Use Assumptions", "Use Intermediate
    // Variables", by flag): the option's "Yes" or "No".
    std::optional<bool> resultSwitch;
    std::optional<int> textSize;                             // set for the "Text Size" entries
    std::optional<ktPropertyEdit::FontStyle> flipTextStyle;  // set for the "Text Style" entries
};

class ktDisplayPropertiesMenuManager {
  public:
    // The one manager of the program; its command ids are reserved on first use.
    static ktDisplayPropertiesMenuManager& Get();

    // The reserved command ids the entries take, first to last.
    int FirstId() const { return firstId_; }
    int LastId() const { return firstId_ + kIdCount - 1; }

    // Inserts the submenus for the document's selection into `menu` from `position` on and
    // answers how many it inserted. The choices of the previous build are forgotten, so an
    // id always stands for an entry of the menu built last.
    std::size_t AddPropertyMenus(wxMenu& menu, std::size_t position, ktDoc& document);

    // The choice behind a command id of the last build; nothing for any other id.
    const ktPropertyMenuChoice* FindChoice(int id) const;

    // The edit a choice makes, and whether it would change any selected item.
    static ktPropertyEdit EditOf(const ktPropertyMenuChoice& choice);
    static bool ChangesAnything(ktDoc& document, const ktPropertyMenuChoice& choice);

    // More entries than this in one menu would take ids of other commands; the colour
    // palette is the only list that can grow, and the menus drop its entries beyond.
    static constexpr int kIdCount = 300;

  private:
    ktDisplayPropertiesMenuManager();

    int firstId_ = 0;
    std::vector<ktPropertyMenuChoice> choices_;  // by id - firstId_
};

}  // namespace qb
