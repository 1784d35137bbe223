/*
 * Answers which properties apply to a display kind and what the preferences call it. Both lookups
 * check the number and then index one constant table with it, so a row's position is its kind.
 * ktDisplayProperties takes the mask from here to decide which values of a block count as set
 * after it was copied for a kind or resolved.
 */
#include "doc/items/display/display_kinds.h"

#include "doc/items/display/display_property_keys.h"

namespace qb {

namespace {

struct DisplayKindEntry {
    const wxChar* name;
    ktPropertyMask applicable;
};

// Also holds the places of kinds 17, 19, 23 and 24 in the table. A row removed or put in between
// would shift the name and mask of every later kind; a new one goes at the end, with a higher
// kDisplayKindCount.
constexpr const wxChar* kUnknownDisplayKindName = wxS("Unknown");

// Indexed by display kind.
constexpr DisplayKindEntry kDisplayKindTable[kDisplayKindCount] = {
    {wxS("Point"), kPointPropertiesMask},
    {wxS("Line"), kLinePropertiesMask | kArrowShapePropertiesMask},
    {wxS("Polygon"), kFillPropertiesMask | kLinePropertiesMask},
    {wxS("Constrain (Input)"), kLinePropertiesMask | kTextPropertiesMask},
    {wxS("Calculation (Output)"),
     kLinePropertiesMask | kTextPropertiesMask | ktPropertyMask::Of({kLineEquationStyleFlag})},
    {wxS("Expression"), kTextPropertiesMask | ktPropertyMask::Of({kPinnedFlag})},
    {wxS("Text"), kTextPropertiesMask | ktPropertyMask::Of({kPinnedFlag})},
    {wxS("Selection"),
     kLinePropertiesMask | ktPropertyMask::Of({kTransparencyFlag, kSmartBoardModeFlag})},
    {wxS("Label"), kTextPropertiesMask},
    {wxS("Major Grid"), kLinePropertiesMask | ktPropertyMask::Of({kVisibleFlag})},
    {wxS("Minor Grid"), kLinePropertiesMask | ktPropertyMask::Of({kAxisSubdivisionsFlag})},
    {wxS("Axes"), kLinePropertiesMask | kTextPropertiesMask |
                      ktPropertyMask::Of({kVisibleFlag, kAxisSubdivisionsFlag, kAxisLabelsFlag})},
    {wxS("Page Boundary"), kLinePropertiesMask | ktPropertyMask::Of({kVisibleFlag})},
    {wxS("Error Highlight"), kLinePropertiesMask | ktPropertyMask::Of({kTransparencyFlag})},
    {wxS("Found Highlight"), kLinePropertiesMask | ktPropertyMask::Of({kTransparencyFlag})},
    {wxS("Search Highlight"), kLinePropertiesMask | ktPropertyMask::Of({kTransparencyFlag})},
    {wxS("Math"), kMathPropertiesMask},
    {kUnknownDisplayKindName, ktPropertyMask()},
    {wxS("Curve"), kLinePropertiesMask},
    {kUnknownDisplayKindName, kLinePropertiesMask},
    {wxS("Secondary Selection"), kLinePropertiesMask | ktPropertyMask::Of({kTransparencyFlag})},
    {wxS("Trace"), kEnvelopePropertiesMask},
    {wxS("Picture"), ktPropertyMask::Of({kPinnedFlag, kAngleDegreesFlag, kTransparencyFlag})},
    {kUnknownDisplayKindName, kLinePropertiesMask},
    {kUnknownDisplayKindName, ktPropertyMask()},  // the system variables
    {wxS("Annotation"), kLinePropertiesMask | kTextPropertiesMask},
    {wxS("Conic"), kFillPropertiesMask | kLinePropertiesMask},
    {wxS("Conic"), kLinePropertiesMask},
    {wxS("Conic"), kLinePropertiesMask},
    {wxS("Circle"), kFillPropertiesMask | kLinePropertiesMask},
    {wxS("Plots"), ktPropertyMask::Of({kPlotPropertiesFlag})},
    {wxS("Table"), ktPropertyMask::Of({kTablePropertiesFlag})},
    {wxS("Vector"), kLinePropertiesMask},
};

}  // namespace

// The check has to precede the indexing. The empty mask for a number that is no kind means that a
// block resolved for it holds nothing as set.
ktPropertyMask GetDisplayPropertyMask(int kind) {
    return IsDisplayKind(kind) ? kDisplayKindTable[kind].applicable : ktPropertyMask();
}

// Names are not unique: 26, 27 and 28 all give Conic, so a name does not lead back to one kind.
wxString GetDisplayKindName(int kind) {
    return IsDisplayKind(kind) ? kDisplayKindTable[kind].name : kUnknownDisplayKindName;
}

}  // namespace qb
