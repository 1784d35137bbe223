#pragma once

// The shared vocabulary of display properties: the flag of each property in a
// block's property mask, the named groups of flags, and the configuration key of
// each property inside its display kind's group. The per-kind defaults, the
// document writer and the properties dialogs all speak it, so it lives here once.

#include "doc/items/display/property_mask.h"

#include <wx/string.h>

namespace qb {

// The position of each property's flag in a `ktPropertyMask`.
enum ktPropertyFlag : int {
    kFillColorFlag = 0,
    kFillStyleFlag = 1,
    kLineColorFlag = 2,
    kLineStyleFlag = 3,
    kLineWidthFlag = 4,
    kArrowheadSizeFlag = 5,
    kArrowheadStyleFlag = 6,
    kPointColorFlag = 7,
    kPointSizeFlag = 8,
    kTextColorFlag = 9,
    kTextFontFlag = 10,
    kVisibleFlag = 11,
    kAxisSubdivisionsFlag = 12,
    kAngleModeFlag = 13,
    kLineEquationStyleFlag = 14,
    kPinnedFlag = 15,
    kIntVarComplexityFlag = 16,
    kDecimalDigitsFlag = 17,
    kAngleDegreesFlag = 18,
    kTransparencyFlag = 19,
    kHideDuringDragFlag = 20,
    kPermanentFlag = 21,
    kPlotPropertiesFlag = 22,
    kTablePropertiesFlag = 23,
    kSmartBoardModeFlag = 24,
    kTicCountFlag = 25,
    kHideSymbolFlag = 26,
    kArrowheadVisibleFlag = 27,
    kAngleCongruenceStyleFlag = 28,
    kAxisUnitsFlag = 29,
    kAxisLabelsFlag = 30,
    // No field of a display block: the properties dialogs mark their result-option
    // rows with these.
    kUseAssumptionsFlag = 31,
    kUseIntermediateVariablesFlag = 32,
    kShowIntermediateVariablesFlag = 33,
    kShowNameFlag = 34,
    kShowOnDiagramFlag = 35,
    kShowInOutputWindowFlag = 36,
    kTooBigForDiagramFlag = 37,
    kMaximumSizeOnDiagramFlag = 38,
    kShowSystemVariablesFlag = 39,
};

// The mask holding only the flag at `position`; a position outside 0 to 39 is a
// caller's error and throws std::out_of_range (it would otherwise make no flag
// and silently match nothing).
ktPropertyMask PropertyFlag(int position);

// Named groups of flags. The document writer writes the properties of a group
// inside one element, and the per-kind applicable masks are built from them.
inline constexpr ktPropertyMask kFillPropertiesMask =
    ktPropertyMask::Of({kFillColorFlag, kFillStyleFlag, kTransparencyFlag});
inline constexpr ktPropertyMask kLinePropertiesMask =
    ktPropertyMask::Of({kLineColorFlag, kLineStyleFlag, kLineWidthFlag});
inline constexpr ktPropertyMask kArrowPropertiesMask =
    ktPropertyMask::Of({kArrowheadSizeFlag, kArrowheadStyleFlag, kArrowheadVisibleFlag});
inline constexpr ktPropertyMask kArrowShapePropertiesMask =
    ktPropertyMask::Of({kArrowheadSizeFlag, kArrowheadStyleFlag});
inline constexpr ktPropertyMask kMiscPropertiesMask = ktPropertyMask::Of(
    {kLineEquationStyleFlag, kPinnedFlag, kAngleDegreesFlag, kTransparencyFlag, kPermanentFlag,
     kSmartBoardModeFlag, kTicCountFlag, kHideSymbolFlag, kAngleCongruenceStyleFlag});
inline constexpr ktPropertyMask kPointPropertiesMask =
    ktPropertyMask::Of({kPointColorFlag, kPointSizeFlag});
inline constexpr ktPropertyMask kTextPropertiesMask =
    ktPropertyMask::Of({kTextColorFlag, kTextFontFlag});
inline constexpr ktPropertyMask kMathPropertiesMask =
    ktPropertyMask::Of({kAngleModeFlag, kIntVarComplexityFlag, kDecimalDigitsFlag});
inline constexpr ktPropertyMask kEnvelopePropertiesMask =
    ktPropertyMask::Of({kTransparencyFlag, kHideDuringDragFlag});
inline constexpr ktPropertyMask kAxisPropertiesMask =
    ktPropertyMask::Of({kAxisSubdivisionsFlag, kAxisUnitsFlag, kAxisLabelsFlag});

// The document elements the groups are written in.
inline constexpr const wxChar* kFillPropertiesElement = wxS("fill_properties");
inline constexpr const wxChar* kLinePropertiesElement = wxS("line_properties");
inline constexpr const wxChar* kArrowPropertiesElement = wxS("arrow_properties");
inline constexpr const wxChar* kMiscPropertiesElement = wxS("misc_properties");
inline constexpr const wxChar* kPointPropertiesElement = wxS("point_properties");
inline constexpr const wxChar* kTextPropertiesElement = wxS("text_properties");
inline constexpr const wxChar* kMathPropertiesElement = wxS("math_properties");
inline constexpr const wxChar* kEnvelopePropertiesElement = wxS("envelope_properties");

// Configuration key bases and suffixes: a property's key is its base, alone or
// followed directly by its suffix ("Fill" + ".Color" is Fill.Color).
namespace display_key {
inline constexpr const wxChar* kFill = wxS("Fill");
inline constexpr const wxChar* kLine = wxS("Line");
inline constexpr const wxChar* kPoint = wxS("Point");
inline constexpr const wxChar* kText = wxS("Text");
inline constexpr const wxChar* kArrowhead = wxS("Arrowhead");
inline constexpr const wxChar* kAngle = wxS("Angle");
inline constexpr const wxChar* kLineEquation = wxS("LineEquation");
inline constexpr const wxChar* kSubdivisions = wxS("Subdivisions");
inline constexpr const wxChar* kVisible = wxS("Visible");
inline constexpr const wxChar* kPinned = wxS("Pinned");
inline constexpr const wxChar* kIntVarComplexity = wxS("IntVarComplexity");
inline constexpr const wxChar* kDecimalDigits = wxS("DecimalDigits");
inline constexpr const wxChar* kAngleDegrees = wxS("AngleDegrees");
inline constexpr const wxChar* kTransparency = wxS("Transparency");
inline constexpr const wxChar* kHideDuringDrag = wxS("HideDuringDrag");
inline constexpr const wxChar* kSmartBoardMode = wxS("SmartBoardMode");
inline constexpr const wxChar* kTicCount = wxS("TicCount");
inline constexpr const wxChar* kHideSymbol = wxS("HideSymbol");
inline constexpr const wxChar* kAngleCongruenceStyle = wxS("AngleCongruenceStyle");
inline constexpr const wxChar* kAxisLabels = wxS("AxisLabels");
inline constexpr const wxChar* kPlotDisplayProperties = wxS("PlotDisplayProperties");
inline constexpr const wxChar* kTableDisplayProperties = wxS("TableDisplayProperties");

inline constexpr const wxChar* kColorSuffix = wxS(".Color");
inline constexpr const wxChar* kFontSuffix = wxS(".Font");
inline constexpr const wxChar* kModeSuffix = wxS(".Mode");
inline constexpr const wxChar* kSizeSuffix = wxS(".Size");
inline constexpr const wxChar* kStyleSuffix = wxS(".Style");
inline constexpr const wxChar* kVisibleSuffix = wxS(".Visible");

// The group of display kind k, formatted with k.
inline constexpr const wxChar* kGroupFormat = wxS("/DP_%02d");
}  // namespace display_key

// The configuration key of the property at flag `position`: its base joined with
// its suffix. Empty for the properties the configuration does not keep (permanent,
// axis units, the result options) and for positions outside 0 to 39. The plot and
// table properties answer the name of their sub-group.
wxString GetPropertyConfigKey(int position);

// The configuration group of display kind `kind` ("/DP_07" for kind 7).
wxString MakeDisplayGroupPath(int kind);

}  // namespace qb
