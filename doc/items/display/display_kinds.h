#pragma once

// The display kinds that index the per-kind display defaults, with the name the
// preferences show for each and the properties that apply to it.

#include "doc/items/display/property_mask.h"

#include <wx/string.h>

namespace qb {

enum ktDisplayKind : int {
    kPointDisplayKind = 0,
    kLineDisplayKind = 1,
    kPolygonDisplayKind = 2,
    kConstrainDisplayKind = 3,
    kCalculationDisplayKind = 4,
    kExpressionDisplayKind = 5,
    kTextDisplayKind = 6,
    kSelectionDisplayKind = 7,
    kLabelDisplayKind = 8,
    kMajorGridDisplayKind = 9,
    kMinorGridDisplayKind = 10,
    kAxesDisplayKind = 11,
    kPageBoundaryDisplayKind = 12,
    kErrorHighlightDisplayKind = 13,
    kFoundHighlightDisplayKind = 14,
    kSearchHighlightDisplayKind = 15,
    kMathDisplayKind = 16,
    kCurveDisplayKind = 18,
    kSecondarySelectionDisplayKind = 20,
    kTraceDisplayKind = 21,
    kPictureDisplayKind = 22,
    kSystemVariableDisplayKind = 24,
    kAnnotationDisplayKind = 25,
    kConicDisplayKind = 26,  // 26 to 28 by the conic's type
    kCircleDisplayKind = 29,
    kPlotDisplayKind = 30,
    kTableDisplayKind = 31,
    kVectorDisplayKind = 32,
};

// Kinds run from 0 to 32.
inline constexpr int kDisplayKindCount = 33;

// Display kinds reach us from files, so every use checks them.
constexpr bool IsDisplayKind(int kind) { return kind >= 0 && kind < kDisplayKindCount; }

// The properties that apply to a kind; empty for a number that is no kind.
ktPropertyMask GetDisplayPropertyMask(int kind);

// The kind's name as the preferences list it (untranslated: the dialog
// translates it); "Unknown" for the unused kinds and numbers that are no kind.
wxString GetDisplayKindName(int kind);

}  // namespace qb
