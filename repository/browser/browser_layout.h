#pragma once

// The figure browser's arithmetic, apart from its windows: where the entry panels of a
// page go in the grid, where the crumbs of the trail go, how long a crumb's text may be,
// how far the wheel scrolls, and how the categories of the two repositories merge into
// one list. Pure functions, so that they are checked without a display.

#include <cstdint>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "repository/model/repository_objects.h"

namespace qb::browser_layout {

inline constexpr int kSmallMargin = 5;
inline constexpr int kLargeMargin = 10;
inline constexpr int kTopBarHeight = 60;
inline constexpr int kBottomBarHeight = 40;
inline constexpr int kPageMargin = 10;
inline constexpr int kRowGap = 10;
inline constexpr int kEntryWidth = 250;
inline constexpr int kWheelLinesPerNotch = 7;
inline constexpr int kTitlePointSize = 17;
// Crumbs longer than this show their first kCrumbKeep characters followed by "...".
inline constexpr std::size_t kLongestCrumb = 13;
inline constexpr std::size_t kCrumbKeep = 10;
// Search pages carry numbers from here up in both places of their history pair.
inline constexpr std::int32_t kFirstSearchNumber = 100000;

// --- Page area ----------------------------------------------------------------------------

// Where the panels of one page go: every panel as wide as the widest, in as many columns
// as the page area's client width holds (at least one), each row as tall as its tallest
// panel. The virtual size is as wide as the dialog's client area and reaches below the
// last row. An empty page has no grid.
struct GridLayout {
    std::vector<wxRect> panels;
    wxSize virtualSize;
};
GridLayout LayoutGrid(const std::vector<wxSize>& panelSizes, int clientWidth, int dialogClientWidth);

// The page area scrolls by lines of kWheelLinesPerNotch pixels. The line to show at the
// top after a wheel turn: seven lines per notch against the direction of the turn, kept
// between 0 and lastLine (the last that still fills the page area).
int WheelScrollTarget(int rotation, int wheelDelta, int line, int lastLine);

// --- Bars and breadcrumbs -----------------------------------------------------------------

// The text a crumb shows.
wxString CrumbText(const wxString& text);

// The width the trail may take in the top bar of width barWidth, beside the Go button
// whose right edge is goRight: centred in the bar, or the bar right of Go where that is
// wider (always in the collection).
int CrumbAvailableWidth(bool collectionMode, int barWidth, int goRight);

// Where the crumbs and their separators go inside the trail, line by line: a crumb that
// would pass the available width starts a new line below. The size is that of the trail.
struct CrumbLayout {
    std::vector<wxPoint> links;
    std::vector<wxPoint> separators;
    wxSize size;
};
CrumbLayout LayoutCrumbs(const std::vector<wxSize>& links, const std::vector<wxSize>& separators,
                         int availableWidth);

// --- Navigation ---------------------------------------------------------------------------

// Whether a history pair's local id names a search page.
inline bool IsSearchPage(std::int32_t localId) { return localId >= kFirstSearchNumber; }

// Merges the remote categories into the local ones: a remote category with the name of a
// local one lends it its remote id, its local id (as otherId), its figure count (added to
// a known own count) and its subcategories, and is dropped; any other is appended. The
// remote categories appended are reported in created as the paths the local gallery
// should make for them ("/Triangles/Right").
void MergeCategories(ktRepositoryEntries& merged, ktRepositoryEntries remote, std::vector<wxString>& created);

// After the local gallery made the categories: every merged entry without a local id takes
// the local id and category id of the local category of the same name.
void AdoptLocalIds(ktRepositoryEntries& merged, const ktRepositoryEntries& local);

}  // namespace qb::browser_layout
