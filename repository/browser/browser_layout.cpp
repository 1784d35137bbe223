/*
 * Turns measured sizes into positions and totals, and joins two lists of repository entries by
 * name. The layout functions touch no window and keep nothing between calls, so a caller measures
 * first, calls, and then applies the result to its controls. The merge takes two steps:
 * MergeCategories folds the remote list into the local one and reports the paths still to be made,
 * and AdoptLocalIds fills in the missing ids once those categories exist.
 */
#include "repository/browser/browser_layout.h"

#include <algorithm>
#include <utility>

namespace qb::browser_layout {

// Places panels row by row and sets their heights afterwards, since a row's height is known once
// its last panel is seen. With clientWidth 540 and three panels 250 wide and 100, 150 and 80 high,
// there are 500 / 250 = 2 columns at x 20 and 270. The first row becomes 150 high, the second
// starts at y 20 + 10 + 150 = 180, and the virtual height is 80 + 20 + 180 = 280.
GridLayout LayoutGrid(const std::vector<wxSize>& panelSizes, int clientWidth, int dialogClientWidth) {
    GridLayout layout;
    int y = 2 * kPageMargin;
    int rowHeight = 0;
    if (panelSizes.empty()) {
        layout.virtualSize = wxSize(dialogClientWidth, rowHeight + 2 * kPageMargin + y);
        return layout;
    }
    int panelWidth = 0;
    for (const wxSize& size : panelSizes) panelWidth = std::max(panelWidth, size.x);
    // A page of panels without width still lays out in one column.
    const int columns = panelWidth > 0 ? std::max(1, (clientWidth - 4 * kPageMargin) / panelWidth) : 1;
    const int columnWidth = (clientWidth - 4 * kPageMargin) / columns;
    std::size_t rowStart = 0;
    const auto closeRow = [&](std::size_t end) {
        // Reads rowStart and rowHeight by reference, so it has to run before the loop resets them
        // for the next row.
        for (std::size_t k = rowStart; k < end; ++k) layout.panels[k].height = rowHeight;
    };
    int x = 0;
    for (std::size_t i = 0; i < panelSizes.size(); ++i) {
        if (i != 0 && i % static_cast<std::size_t>(columns) == 0) {
            closeRow(i);
            y += kRowGap + rowHeight;
            rowHeight = 0;
            rowStart = i;
        }
        if (i == rowStart) x = (columnWidth - panelWidth) / 2 + 2 * kPageMargin;
        layout.panels.emplace_back(x, y, panelWidth, panelSizes[i].y);
        rowHeight = std::max(rowHeight, panelSizes[i].y);
        x += columnWidth;
    }
    closeRow(panelSizes.size());
    layout.virtualSize = wxSize(dialogClientWidth, rowHeight + 2 * kPageMargin + y);
    return layout;
}

int WheelScrollTarget(int rotation, int wheelDelta, int line, int lastLine) {
    if (wheelDelta == 0) return line;
    // The division drops part notches: a rotation of -240 with a delta of 120 gives 14 lines down,
    // a rotation of 60 gives 0.
    const int lines = -(rotation / wheelDelta) * kWheelLinesPerNotch;
    return std::max(0, std::min(line + lines, lastLine));
}

wxString CrumbText(const wxString& text) {
    if (text.length() <= kLongestCrumb) return text;
    // A text of 14 characters becomes 10 plus the three dots, which is again 13.
    return text.Left(kCrumbKeep) + wxS("...");
}

int CrumbAvailableWidth(bool collectionMode, int barWidth, int goRight) {
    const int rightOfGo = barWidth - goRight - 20;
    if (collectionMode) return rightOfGo;
    // Centred in the bar where the buttons leave room for that; where they reach past the
    // middle (the toolkit's buttons are wide) the trail takes the bar right of Go.
    return std::max((barWidth / 2 - goRight) * 2, rightOfGo);
}

CrumbLayout LayoutCrumbs(const std::vector<wxSize>& links, const std::vector<wxSize>& separators,
                         int availableWidth) {
    CrumbLayout layout;
    if (links.empty()) return layout;
    int x = 0;
    int y = 0;
    int widest = 0;
    for (std::size_t i = 0; i < links.size(); ++i) {
        // With 200 available, crumbs 60 by 15 and separators 8 wide, the third crumb would reach
        // 156 + 5 + 60 = 221, so it goes to x 0, y 20.
        if (x + kSmallMargin + links[i].x > availableWidth) {
            y += kSmallMargin + links[i].y;
            x = 0;
        }
        layout.links.emplace_back(x, y);
        x += kSmallMargin + links[i].x;
        // The trail has one separator fewer than crumbs, so none follows the last one.
        if (i < separators.size()) {
            layout.separators.emplace_back(x, y);
            x += kSmallMargin + separators[i].x;
        }
        widest = std::max(widest, x);
    }
    layout.size = wxSize(widest, y + links.back().y);
    return layout;
}

namespace {

ktRepositoryCategory* AsCategory(const std::unique_ptr<ktRepositoryObject>& entry) {
    return dynamic_cast<ktRepositoryCategory*>(entry.get());
}

// A count the local gallery knows (-1 and -2 mean it does not).
bool IsKnownCount(std::int32_t count) { return count != -1 && count != -2; }

}  // namespace

void MergeCategories(ktRepositoryEntries& merged, ktRepositoryEntries remote, std::vector<wxString>& created) {
    // Fixed before anything is appended: remote entries are compared with the local ones alone, so
    // two remote categories of the same name do not merge into each other.
    const std::size_t localCount = merged.size();
    for (std::unique_ptr<ktRepositoryObject>& entry : remote) {
        ktRepositoryCategory* incoming = AsCategory(entry);
        if (!incoming) continue;
        ktRepositoryCategory* namesake = nullptr;
        for (std::size_t i = 0; i < localCount && !namesake; ++i) {
            ktRepositoryCategory* local = AsCategory(merged[i]);
            if (local && local->name == incoming->name) namesake = local;
        }
        if (namesake) {
            namesake->remoteId = incoming->remoteId;
            namesake->otherId = incoming->localId;
            // A known count of 3 and a remote 5 give 8; a local -1 is replaced by 5, not added to
            // it.
            namesake->numFigures = IsKnownCount(namesake->numFigures) ? namesake->numFigures + incoming->numFigures
                                                                      : incoming->numFigures;
            namesake->subcategories.insert(namesake->subcategories.end(), incoming->subcategories.begin(),
                                           incoming->subcategories.end());
            continue;
        }
        created.push_back(incoming->fullPath + incoming->name);
        merged.push_back(std::move(entry));
    }
}

void AdoptLocalIds(ktRepositoryEntries& merged, const ktRepositoryEntries& local) {
    for (std::unique_ptr<ktRepositoryObject>& entry : merged) {
        // An id already set is kept. The first local entry of the same name wins, and without one
        // the entry stays at -1.
        if (entry->localId != -1) continue;
        for (const std::unique_ptr<ktRepositoryObject>& namesake : local) {
            if (namesake->name != entry->name) continue;
            entry->localId = namesake->localId;
            entry->categoryId = namesake->categoryId;
            break;
        }
    }
}

}  // namespace qb::browser_layout
