#pragma once

// Tidying the separators of a menu after entries were taken out of it: separators at the
// end of the menu separate nothing, nor does the second of two in a row. A separator at
// the top stays (the menus loaded from the layouts never begin with one).

#include <cstddef>
#include <vector>

class wxMenu;

namespace qb {

// Given, for each entry of a menu in order, whether it is a separator: the positions of
// the separators that RemoveRedundantSeparators deletes, in ascending order. First every
// separator of the run at the end; then every separator that directly follows another.
std::vector<std::size_t> RedundantSeparatorPositions(const std::vector<bool>& isSeparator);

// Deletes those separators from the menu's own entries (its submenus are not touched).
// Nothing for a null menu.
void RemoveRedundantSeparators(wxMenu* menu);

}  // namespace qb
