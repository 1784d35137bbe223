/*
 * Lists by position the separators that separate nothing, then deletes them from the menu.
 */
#include "ui/widgets/menu_separators.h"

#include <wx/menu.h>

namespace qb {

std::vector<std::size_t> RedundantSeparatorPositions(const std::vector<bool>& isSeparator) {
    // One past the last real entry: for entry, separator, separator, entry, separator it is 4, so
    // the loops add 2 and then 4. With separators only it is 0 and every position is listed.
    std::size_t end = isSeparator.size();
    while (end > 0 && isSeparator[end - 1]) --end;
    std::vector<std::size_t> redundant;
    for (std::size_t i = 1; i < end; ++i)
        if (isSeparator[i] && isSeparator[i - 1]) redundant.push_back(i);
    for (std::size_t i = end; i < isSeparator.size(); ++i) redundant.push_back(i);
    return redundant;
}

void RemoveRedundantSeparators(wxMenu* menu) {
    if (!menu) return;
    std::vector<bool> isSeparator;
    for (const wxMenuItem* item : menu->GetMenuItems()) isSeparator.push_back(item->IsSeparator());
    const std::vector<std::size_t> redundant = RedundantSeparatorPositions(isSeparator);
    // From the last, so that the positions still ahead keep their meaning.
    for (auto position = redundant.rbegin(); position != redundant.rend(); ++position)
        menu->Destroy(menu->FindItemByPosition(*position));
}

}  // namespace qb
