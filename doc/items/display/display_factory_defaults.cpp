/*
 * Fills the per-kind display defaults with the values the program starts from. InitFactoryDefaults
 * makes sure the default blocks exist, copies one common block over every kind, then lets the
 * static default setters change what sets single kinds apart. Those setters look up the shared
 * blocks by kind number and do nothing while there are none, so creation comes first. The screen
 * depth is asked once per run and picks the shade wherever a colour has two forms. Values meant to
 * win over these, such as saved ones, have to be applied afterwards.
 */
#include "doc/items/display/display_properties.h"

namespace qb {

namespace {

// A colour for screens of fewer than 16 bits per pixel and one for the others:
// the soft shades of the deeper screens dither into noise on the shallow ones.
struct DepthColour {
    ktColour lowDepth;
    ktColour highDepth;

    ktColour For(bool lowDepthScreen) const { return lowDepthScreen ? lowDepth : highDepth; }
};

constexpr int kFactoryTextPointSize = 10;
// In percent: 40 becomes an alpha of (100 - 40) * 255 / 100 = 153. A number outside 0 to 100 would
// be refused by the transparency setter and leave the common 0 in place.
constexpr int kFactoryHighlightTransparency = 40;
constexpr int kFactoryAxisSubdivisionsMinorGrid = 999;

constexpr DepthColour kFactoryInputColour{ktColour(0, 0, 255), ktColour(130, 130, 255)};
constexpr DepthColour kFactoryOutputColour{ktColour(0, 0, 0), ktColour(140, 140, 140)};
constexpr DepthColour kFactoryErrorColour{ktColour(255, 0, 0), ktColour(255, 120, 96)};
constexpr DepthColour kFactorySecondarySelectionColour{ktColour(0, 255, 0),
                                                        ktColour(176, 255, 176)};
constexpr DepthColour kFactorySystemVariableColour{ktColour(0, 255, 0), ktColour(192, 165, 207)};
constexpr ktColour kFactorySelectionColour(255, 255, 128);
constexpr ktColour kFactoryFoundColour(69, 235, 99);
constexpr ktColour kFactorySearchColour(255, 252, 0);
constexpr ktColour kFactoryVariableTextColour(180, 142, 196);

// The first pass: the same values for every kind, set through the setters so
// that every flag but "permanent" is set.
ktDisplayProperties MakeCommonFactoryBlock() {
    // Values equal to the built-in ones are set as well, because the set flag is what makes a
    // lookup stop at the kind default. Others differ from the built-in answer, such as tic count 0
    // against 1 and hide symbol false against true.
    ktDisplayProperties block;
    block.SetLineColor(stock_colour::kBlack);
    block.SetLineStyle(line_style::kSolid);
    block.SetLineWidth(1);
    block.SetFillColor(stock_colour::kLightGrey);
    block.SetFillStyle(fill_style::kSolid);
    block.SetPointColor(stock_colour::kBlack);
    block.SetPointSize(1);
    block.SetTextColor(stock_colour::kBlack);
    block.SetTextFont(ktFontDescription::Swiss(kFactoryTextPointSize));
    block.SetVisible(true);
    block.SetAxisSubdivisions(0);
    block.SetAxisLabels(true);
    block.SetAxisUnits(0);
    block.SetAngleMode(1);
    block.SetLineEquationStyle(0);
    block.SetPinned(false);
    block.SetIntVarComplexity(15);
    block.SetDecimalDigits(8);
    block.SetAngleDegrees(0);
    block.SetTransparency(0);
    block.SetHideDuringDrag(false);
    block.SetSmartBoardMode(false);
    // Copying the common block to the kinds copies the pointers to this plot block and to the
    // table block below, so the kinds share them until a setter gives one its own.
    block.SetPlotProperties(ktPlotProperties());
    block.SetTableProperties(ktTableProperties());
    block.SetArrowheadSize(0);
    block.SetArrowheadStyle(0);
    block.SetTicCount(0);
    block.SetHideSymbol(false);
    block.SetArrowheadVisible(false);
    block.SetAngleCongruenceStyle(0);
    return block;
}

// Line and fill take the same colour. The fill style stays at the common solid, and the width of 2
// replaces the common 1.
void SetFactoryHighlight(const ktColour& colour, int kind) {
    ktDisplayProperties::SetDefaultFillColor(colour, kind);
    ktDisplayProperties::SetDefaultLineColor(colour, kind);
    ktDisplayProperties::SetDefaultLineWidth(2, kind);
    ktDisplayProperties::SetDefaultTransparency(kFactoryHighlightTransparency, kind);
}

// The second pass: what sets each kind apart.
void ApplyFactoryKindValues(bool lowDepth) {
    using P = ktDisplayProperties;

    P::SetDefaultPointColor(stock_colour::kBlue, kPointDisplayKind);
    P::SetDefaultPointSize(3, kPointDisplayKind);

    P::SetDefaultLineWidth(2, kLineDisplayKind);

    P::SetDefaultFillStyle(fill_style::kCrossDiagonalHatch, kPolygonDisplayKind);
    P::SetDefaultTransparency(kFactoryHighlightTransparency, kPolygonDisplayKind);

    P::SetDefaultLineColor(kFactoryInputColour.For(lowDepth), kConstrainDisplayKind);
    P::SetDefaultTextColor(kFactoryInputColour.For(lowDepth), kConstrainDisplayKind);
    P::SetDefaultArrowheadVisible(true, kConstrainDisplayKind);
    P::SetDefaultFillStyle(fill_style::kCrossDiagonalHatch, kConstrainDisplayKind);
    P::SetDefaultTransparency(kFactoryHighlightTransparency, kConstrainDisplayKind);

    P::SetDefaultLineColor(kFactoryOutputColour.For(lowDepth), kCalculationDisplayKind);
    P::SetDefaultTextColor(stock_colour::kBlack, kCalculationDisplayKind);
    P::SetDefaultArrowheadVisible(true, kCalculationDisplayKind);

    SetFactoryHighlight(kFactorySelectionColour, kSelectionDisplayKind);

    P::SetDefaultLineColor(stock_colour::kLightGrey, kMajorGridDisplayKind);
    P::SetDefaultLineWidth(1, kMajorGridDisplayKind);
    P::SetDefaultVisible(false, kMajorGridDisplayKind);

    P::SetDefaultLineColor(stock_colour::kLightGrey, kMinorGridDisplayKind);
    P::SetDefaultLineStyle(line_style::kDot, kMinorGridDisplayKind);
    P::SetDefaultLineWidth(1, kMinorGridDisplayKind);
    P::SetDefaultAxisSubdivisions(kFactoryAxisSubdivisionsMinorGrid, kMinorGridDisplayKind);

    P::SetDefaultLineWidth(1, kAxesDisplayKind);
    P::SetDefaultAxisSubdivisions(0, kAxesDisplayKind);
    P::SetDefaultAxisLabels(true, kAxesDisplayKind);
    P::SetDefaultAxisUnits(0, kAxesDisplayKind);
    P::SetDefaultVisible(false, kAxesDisplayKind);

    P::SetDefaultLineColor(stock_colour::kBlack, kPageBoundaryDisplayKind);
    P::SetDefaultLineStyle(line_style::kDot, kPageBoundaryDisplayKind);
    P::SetDefaultLineWidth(1, kPageBoundaryDisplayKind);
    P::SetDefaultTextColor(stock_colour::kBlack, kPageBoundaryDisplayKind);
    P::SetDefaultVisible(false, kPageBoundaryDisplayKind);

    SetFactoryHighlight(kFactoryErrorColour.For(lowDepth), kErrorHighlightDisplayKind);
    SetFactoryHighlight(kFactoryFoundColour, kFoundHighlightDisplayKind);
    SetFactoryHighlight(kFactorySearchColour, kSearchHighlightDisplayKind);
    SetFactoryHighlight(kFactorySecondarySelectionColour.For(lowDepth),
                        kSecondarySelectionDisplayKind);

    P::SetDefaultTransparency(kFactoryHighlightTransparency, kTraceDisplayKind);

    P::SetDefaultPinned(true, kPictureDisplayKind);

    // Kind 23 has no enumerator and is listed as unknown in the kind table, but the table gives it
    // line properties, so it gets defaults too.
    constexpr int kUnnamedVariableKind = 23;
    P::SetDefaultLineColor(stock_colour::kBlack, kUnnamedVariableKind);
    P::SetDefaultLineWidth(1, kUnnamedVariableKind);
    P::SetDefaultTextColor(kFactoryVariableTextColour, kUnnamedVariableKind);

    P::SetDefaultLineColor(kFactorySystemVariableColour.For(lowDepth), kSystemVariableDisplayKind);
    P::SetDefaultLineStyle(line_style::kDot, kSystemVariableDisplayKind);
    P::SetDefaultLineWidth(1, kSystemVariableDisplayKind);
    P::SetDefaultTextColor(kFactoryVariableTextColour, kSystemVariableDisplayKind);

    P::SetDefaultArrowheadVisible(true, kAnnotationDisplayKind);

    // Kinds 26, 27 and 28 share the line look. The fill style and transparency below go to 26
    // alone, in step with the kind table, where it is the one conic kind with fill properties.
    for (int conicKind = kConicDisplayKind; conicKind <= kConicDisplayKind + 2; ++conicKind) {
        P::SetDefaultLineColor(stock_colour::kBlack, conicKind);
        P::SetDefaultLineWidth(2, conicKind);
    }
    P::SetDefaultFillStyle(fill_style::kTransparent, kConicDisplayKind);
    P::SetDefaultTransparency(kFactoryHighlightTransparency, kConicDisplayKind);

    P::SetDefaultLineWidth(2, kCircleDisplayKind);
    P::SetDefaultFillStyle(fill_style::kTransparent, kCircleDisplayKind);
    P::SetDefaultTransparency(kFactoryHighlightTransparency, kCircleDisplayKind);

    P::SetDefaultLineWidth(2, kVectorDisplayKind);
}

}  // namespace

void ktDisplayProperties::InitFactoryDefaults() {
    // Must come first: without the blocks MutableDefault answers null, and the loop below
    // dereferences its result. Blocks that exist already are kept here and overwritten next.
    CreateDefaultDisplayProperties();
    const ktDisplayProperties common = MakeCommonFactoryBlock();
    // Assigning the whole block replaces the mask too, so a flag set earlier that the common block
    // lacks, such as permanent, is cleared.
    for (int kind = 0; kind < kDisplayKindCount; ++kind) *MutableDefault(kind) = common;
    constexpr int kLowScreenDepthLimit = 16;
    // Has to follow the loop, which would wipe the kind values. The comparison is strict, so a
    // 16-bit screen takes the deep shades, as does a program without a depth query, for which 24
    // is answered.
    ApplyFactoryKindValues(QueryScreenDepth() < kLowScreenDepthLimit);
}

}  // namespace qb
