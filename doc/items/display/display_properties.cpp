/*
 * Holds the display settings of an item and works out which value counts. A property has a field
 * and a flag in the mask; its getter answers the block's own field when the flag is set, then the
 * default of the given kind, then a built-in value, all through Effective. Setters go through
 * Store, which raises the flag. The kind defaults are ordinary blocks in one array shared by the
 * whole program, so a static default setter finds the block and calls its normal setter. While
 * that array does not exist, default setters do nothing and getters fall back to the built-in
 * values.
 */
#include "doc/items/display/display_properties.h"

#include <algorithm>
#include <array>
#include <memory>

namespace qb {

namespace {

// Built-in values: what a property is when neither the block nor its kind's
// defaults set it.
constexpr int kBuiltInLineWidth = 1;
constexpr int kBuiltInPointSize = 1;
constexpr int kBuiltInTextPointSize = 10;
constexpr int kBuiltInLineEquationStyle = 1;  // slope-intercept
constexpr int kBuiltInIntVarComplexity = 15;
constexpr int kBuiltInDecimalDigits = 8;
// The factory block sets 0 instead, so this 1 shows only where neither the block nor its kind's
// default sets a count.
constexpr int kBuiltInTicCount = 1;

// Ranges of the setters that have one.
constexpr int kMinIntVarComplexity = 2;
constexpr int kMaxIntVarComplexity = 100;
constexpr int kMaxAngleDegrees = 359;
constexpr int kMaxTransparency = 100;

// The kinds whose effective values the two comparisons look at.
constexpr int kLineEquationComparisonKind = kCalculationDisplayKind;
constexpr int kTransparencyComparisonKind = kTraceDisplayKind;

using DefaultDisplayBlocks = std::array<ktDisplayProperties, kDisplayKindCount>;

// Owner of the default blocks, null until they are created. As a local static it is constructed at
// its first use, so it does not depend on the order in which source files are initialised.
std::unique_ptr<DefaultDisplayBlocks>& DefaultDisplayBlocksHolder() {
    static std::unique_ptr<DefaultDisplayBlocks> blocks;
    return blocks;
}

// The lookup by kind behind the default setters and GetDefaultDisplayProperties. Null means either
// that no defaults exist or that the number is no kind. The pointer is lent and ends with
// DestroyDefaultDisplayProperties.
ktDisplayProperties* MutableDefaultDisplayBlock(int kind) {
    const auto& blocks = DefaultDisplayBlocksHolder();
    if (!blocks || !IsDisplayKind(kind)) return nullptr;
    return &(*blocks)[kind];
}

std::function<int()>& ScreenDepthQueryHolder() {
    static std::function<int()> query;
    return query;
}

constexpr int kDefaultScreenDepth = 24;

}  // namespace

// Lets InitFactoryDefaults, which sits in another source file, reach the lookup that is local to
// this one.
ktDisplayProperties* ktDisplayProperties::MutableDefault(int kind) {
    return MutableDefaultDisplayBlock(kind);
}

// The three-step lookup. With the factory defaults in place and no width set on the block,
// GetLineWidth(1) finds the default 2 of kind 1, while GetLineWidth(40) finds no default block and
// answers the built-in 1. The field comes as a member pointer so that the same field can be read
// from this block or from the default one.
template <typename T>
T ktDisplayProperties::Effective(int kind, int flag, T ktDisplayProperties::*field,
                                 const T& builtIn) const {
    if (mask_.Test(flag)) return this->*field;
    const ktDisplayProperties* defaults = GetDefaultDisplayProperties(kind);
    if (defaults != nullptr && defaults->mask_.Test(flag)) return defaults->*field;
    return builtIn;
}

// Raises the flag even when the value equals the kind default. That detaches the property: later
// changes of the default no longer show in this block. Nothing is checked here; setters with a
// range test before they call it.
template <typename T>
void ktDisplayProperties::Store(int flag, T ktDisplayProperties::*field, const T& value) {
    this->*field = value;
    mask_.Set(flag);
}

// Takes the source's effective values for the kind, so the applicable properties no longer depend
// on the kind defaults. Permanent is not carried over. A property added to the class needs a line
// here, since the final mask marks it as set whether or not its field was written.
ktDisplayProperties::ktDisplayProperties(const ktDisplayProperties& source, int kind) {
    SetFillColor(source.GetFillColor(kind));
    SetFillStyle(source.GetFillStyle(kind));
    SetLineColor(source.GetLineColor(kind));
    SetLineStyle(source.GetLineStyle(kind));
    SetLineWidth(source.GetLineWidth(kind));
    SetArrowheadSize(source.GetArrowheadSize(kind));
    SetArrowheadStyle(source.GetArrowheadStyle(kind));
    SetArrowheadVisible(source.GetArrowheadVisible(kind));
    SetPointColor(source.GetPointColor(kind));
    SetPointSize(source.GetPointSize(kind));
    SetTextColor(source.GetTextColor(kind));
    SetTextFont(source.GetTextFont(kind));
    SetVisible(source.GetVisible(kind));
    SetAxisSubdivisions(source.GetAxisSubdivisions(kind));
    SetAxisUnits(source.GetAxisUnits(kind));
    SetAxisLabels(source.GetAxisLabels(kind));
    SetAngleMode(source.GetAngleMode(kind));
    SetLineEquationStyle(source.GetLineEquationStyle(kind));
    SetPinned(source.GetPinned(kind));
    SetIntVarComplexity(source.GetIntVarComplexity(kind));
    SetDecimalDigits(source.GetDecimalDigits(kind));
    SetAngleDegrees(source.GetAngleDegrees(kind));
    SetTransparency(source.GetTransparency(kind));
    SetHideDuringDrag(source.GetHideDuringDrag(kind));
    SetSmartBoardMode(source.GetSmartBoardMode(kind));
    SetTicCount(source.GetTicCount(kind));
    SetHideSymbol(source.GetHideSymbol(kind));
    SetAngleCongruenceStyle(source.GetAngleCongruenceStyle(kind));
    SetPlotProperties(source.GetPlotProperties(kind));
    SetTableProperties(source.GetTableProperties(kind));
    // Replaces the flags the setters raised. Values outside the kind's mask stay in their fields
    // but read as unset; for a number that is no kind the mask is empty, so every getter falls
    // through again.
    mask_ = GetDisplayPropertyMask(kind);
}

// Line pen.

ktColour ktDisplayProperties::GetLineColor(int kind) const {
    return Effective(kind, kLineColorFlag, &ktDisplayProperties::lineColour_, stock_colour::kBlack);
}

void ktDisplayProperties::SetLineColor(const ktColour& colour) {
    Store(kLineColorFlag, &ktDisplayProperties::lineColour_, colour);
}

// The pattern of the default setters: without defaults, or for a number that is no kind, the call
// is dropped silently. Otherwise the block's own setter runs, so flag and range rules are the same
// as for an item's block.
void ktDisplayProperties::SetDefaultLineColor(const ktColour& colour, int kind) {
    if (ktDisplayProperties* block = MutableDefaultDisplayBlock(kind)) block->SetLineColor(colour);
}

int ktDisplayProperties::GetLineWidth(int kind) const {
    return Effective(kind, kLineWidthFlag, &ktDisplayProperties::lineWidth_, kBuiltInLineWidth);
}

void ktDisplayProperties::SetLineWidth(int width) {
    Store(kLineWidthFlag, &ktDisplayProperties::lineWidth_, width);
}

void ktDisplayProperties::SetDefaultLineWidth(int width, int kind) {
    if (ktDisplayProperties* block = MutableDefaultDisplayBlock(kind)) block->SetLineWidth(width);
}

int ktDisplayProperties::GetLineStyle(int kind) const {
    return Effective(kind, kLineStyleFlag, &ktDisplayProperties::lineStyle_, line_style::kSolid);
}

// The code is not compared with the line_style constants, so an unknown one is stored and comes
// back unchanged.
void ktDisplayProperties::SetLineStyle(int code) {
    Store(kLineStyleFlag, &ktDisplayProperties::lineStyle_, code);
}

void ktDisplayProperties::SetDefaultLineStyle(int code, int kind) {
    if (ktDisplayProperties* block = MutableDefaultDisplayBlock(kind)) block->SetLineStyle(code);
}

// Fill brush.

ktColour ktDisplayProperties::GetFillColor(int kind) const {
    // White shows only where neither the block nor the kind default sets a fill. The factory
    // values set light grey for every kind, then replace it for the highlights.
    return Effective(kind, kFillColorFlag, &ktDisplayProperties::fillColour_, stock_colour::kWhite);
}

void ktDisplayProperties::SetFillColor(const ktColour& colour) {
    Store(kFillColorFlag, &ktDisplayProperties::fillColour_, colour);
}

void ktDisplayProperties::SetDefaultFillColor(const ktColour& colour, int kind) {
    if (ktDisplayProperties* block = MutableDefaultDisplayBlock(kind)) block->SetFillColor(colour);
}

int ktDisplayProperties::GetFillStyle(int kind) const {
    return Effective(kind, kFillStyleFlag, &ktDisplayProperties::fillStyle_, fill_style::kSolid);
}

void ktDisplayProperties::SetFillStyle(int code) {
    Store(kFillStyleFlag, &ktDisplayProperties::fillStyle_, code);
}

void ktDisplayProperties::SetDefaultFillStyle(int code, int kind) {
    if (ktDisplayProperties* block = MutableDefaultDisplayBlock(kind)) block->SetFillStyle(code);
}

// Points, axes and text.

ktColour ktDisplayProperties::GetPointColor(int kind) const {
    return Effective(kind, kPointColorFlag, &ktDisplayProperties::pointColour_,
                     stock_colour::kBlack);
}

void ktDisplayProperties::SetPointColor(const ktColour& colour) {
    Store(kPointColorFlag, &ktDisplayProperties::pointColour_, colour);
}

void ktDisplayProperties::SetDefaultPointColor(const ktColour& colour, int kind) {
    if (ktDisplayProperties* block = MutableDefaultDisplayBlock(kind)) block->SetPointColor(colour);
}

int ktDisplayProperties::GetPointSize(int kind) const {
    return Effective(kind, kPointSizeFlag, &ktDisplayProperties::pointSize_, kBuiltInPointSize);
}

void ktDisplayProperties::SetPointSize(int size) {
    Store(kPointSizeFlag, &ktDisplayProperties::pointSize_, size);
}

void ktDisplayProperties::SetDefaultPointSize(int size, int kind) {
    if (ktDisplayProperties* block = MutableDefaultDisplayBlock(kind)) block->SetPointSize(size);
}

int ktDisplayProperties::GetAxisSubdivisions(int kind) const {
    return Effective(kind, kAxisSubdivisionsFlag, &ktDisplayProperties::axisSubdivisions_, 0);
}

void ktDisplayProperties::SetAxisSubdivisions(int subdivisions) {
    Store(kAxisSubdivisionsFlag, &ktDisplayProperties::axisSubdivisions_, subdivisions);
}

void ktDisplayProperties::SetDefaultAxisSubdivisions(int subdivisions, int kind) {
    if (ktDisplayProperties* block = MutableDefaultDisplayBlock(kind)) {
        block->SetAxisSubdivisions(subdivisions);
    }
}

// The built-in font is made at each call, even when a set font wins, because it is passed in as an
// argument.
ktFontDescription ktDisplayProperties::GetTextFont(int kind) const {
    return Effective(kind, kTextFontFlag, &ktDisplayProperties::textFont_,
                     ktFontDescription::Swiss(kBuiltInTextPointSize));
}

void ktDisplayProperties::SetTextFont(const ktFontDescription& font) {
    Store(kTextFontFlag, &ktDisplayProperties::textFont_, font);
}

void ktDisplayProperties::SetDefaultTextFont(const ktFontDescription& font, int kind) {
    if (ktDisplayProperties* block = MutableDefaultDisplayBlock(kind)) block->SetTextFont(font);
}

ktColour ktDisplayProperties::GetTextColor(int kind) const {
    return Effective(kind, kTextColorFlag, &ktDisplayProperties::textColour_, stock_colour::kBlack);
}

void ktDisplayProperties::SetTextColor(const ktColour& colour) {
    Store(kTextColorFlag, &ktDisplayProperties::textColour_, colour);
}

void ktDisplayProperties::SetDefaultTextColor(const ktColour& colour, int kind) {
    if (ktDisplayProperties* block = MutableDefaultDisplayBlock(kind)) block->SetTextColor(colour);
}

// Unset everywhere means visible. The factory values turn this off for the major grid, the axes
// and the page boundary, so an unset block reads false for those kinds.
bool ktDisplayProperties::GetVisible(int kind) const {
    return Effective(kind, kVisibleFlag, &ktDisplayProperties::visible_, true);
}

void ktDisplayProperties::SetVisible(bool visible) {
    Store(kVisibleFlag, &ktDisplayProperties::visible_, visible);
}

void ktDisplayProperties::SetDefaultVisible(bool visible, int kind) {
    if (ktDisplayProperties* block = MutableDefaultDisplayBlock(kind)) block->SetVisible(visible);
}

// Number formats and flags.

int ktDisplayProperties::GetAngleMode(int kind) const {
    // The built-in 0 differs from the factory value of 1, so an unset block changes its answer
    // once the factory defaults are in place.
    return Effective(kind, kAngleModeFlag, &ktDisplayProperties::angleMode_, 0);
}

void ktDisplayProperties::SetAngleMode(int mode) {
    Store(kAngleModeFlag, &ktDisplayProperties::angleMode_, mode);
}

void ktDisplayProperties::SetDefaultAngleMode(int mode, int kind) {
    if (ktDisplayProperties* block = MutableDefaultDisplayBlock(kind)) block->SetAngleMode(mode);
}

int ktDisplayProperties::GetLineEquationStyle(int kind) const {
    return Effective(kind, kLineEquationStyleFlag, &ktDisplayProperties::lineEquationStyle_,
                     kBuiltInLineEquationStyle);
}

void ktDisplayProperties::SetLineEquationStyle(int style) {
    Store(kLineEquationStyleFlag, &ktDisplayProperties::lineEquationStyle_, style);
}

void ktDisplayProperties::SetDefaultLineEquationStyle(int style, int kind) {
    if (ktDisplayProperties* block = MutableDefaultDisplayBlock(kind)) {
        block->SetLineEquationStyle(style);
    }
}

bool ktDisplayProperties::GetPinned(int kind) const {
    return Effective(kind, kPinnedFlag, &ktDisplayProperties::pinned_, false);
}

void ktDisplayProperties::SetPinned(bool pinned) {
    Store(kPinnedFlag, &ktDisplayProperties::pinned_, pinned);
}

void ktDisplayProperties::SetDefaultPinned(bool pinned, int kind) {
    if (ktDisplayProperties* block = MutableDefaultDisplayBlock(kind)) block->SetPinned(pinned);
}

// The factory pass leaves this flag unset, so with fresh factory defaults a block that does not
// set it reads false for every kind.
bool ktDisplayProperties::GetPermanent(int kind) const {
    return Effective(kind, kPermanentFlag, &ktDisplayProperties::permanent_, false);
}

void ktDisplayProperties::SetPermanent(bool permanent) {
    Store(kPermanentFlag, &ktDisplayProperties::permanent_, permanent);
}

int ktDisplayProperties::GetIntVarComplexity(int kind) const {
    return Effective(kind, kIntVarComplexityFlag, &ktDisplayProperties::intVarComplexity_,
                     kBuiltInIntVarComplexity);
}

// Outside 2 to 100 neither the value nor the flag changes: 1 on a block without the flag leaves
// the property unset, and the kind default still shows.
void ktDisplayProperties::SetIntVarComplexity(int complexity) {
    if (complexity < kMinIntVarComplexity || complexity > kMaxIntVarComplexity) return;
    Store(kIntVarComplexityFlag, &ktDisplayProperties::intVarComplexity_, complexity);
}

void ktDisplayProperties::SetDefaultIntVarComplexity(int complexity, int kind) {
    if (ktDisplayProperties* block = MutableDefaultDisplayBlock(kind)) {
        block->SetIntVarComplexity(complexity);
    }
}

int ktDisplayProperties::GetDecimalDigits(int kind) const {
    return Effective(kind, kDecimalDigitsFlag, &ktDisplayProperties::decimalDigits_,
                     kBuiltInDecimalDigits);
}

void ktDisplayProperties::SetDecimalDigits(int digits) {
    Store(kDecimalDigitsFlag, &ktDisplayProperties::decimalDigits_, digits);
}

void ktDisplayProperties::SetDefaultDecimalDigits(int digits, int kind) {
    if (ktDisplayProperties* block = MutableDefaultDisplayBlock(kind)) {
        block->SetDecimalDigits(digits);
    }
}

int ktDisplayProperties::GetAngleDegrees(int kind) const {
    return Effective(kind, kAngleDegreesFlag, &ktDisplayProperties::angleDegrees_, 0);
}

// Angles out of range are refused, not wrapped: 360 leaves the old value and does not become 0.
// Negative ones are kept as they come, so -90 and 270 stay different values.
void ktDisplayProperties::SetAngleDegrees(int degrees) {
    if (degrees < -kMaxAngleDegrees || degrees > kMaxAngleDegrees) return;
    Store(kAngleDegreesFlag, &ktDisplayProperties::angleDegrees_, degrees);
}

void ktDisplayProperties::SetDefaultAngleDegrees(int degrees, int kind) {
    if (ktDisplayProperties* block = MutableDefaultDisplayBlock(kind)) {
        block->SetAngleDegrees(degrees);
    }
}

int ktDisplayProperties::GetTransparency(int kind) const {
    return Effective(kind, kTransparencyFlag, &ktDisplayProperties::transparency_, 0);
}

// In percent, 0 being opaque and 100 clear. A refused number leaves the flag alone as well, so an
// unset block still lets the kind default through.
void ktDisplayProperties::SetTransparency(int percent) {
    if (percent < 0 || percent > kMaxTransparency) return;
    Store(kTransparencyFlag, &ktDisplayProperties::transparency_, percent);
}

void ktDisplayProperties::SetDefaultTransparency(int percent, int kind) {
    if (ktDisplayProperties* block = MutableDefaultDisplayBlock(kind)) {
        block->SetTransparency(percent);
    }
}

bool ktDisplayProperties::GetHideDuringDrag(int kind) const {
    return Effective(kind, kHideDuringDragFlag, &ktDisplayProperties::hideDuringDrag_, false);
}

void ktDisplayProperties::SetHideDuringDrag(bool hide) {
    Store(kHideDuringDragFlag, &ktDisplayProperties::hideDuringDrag_, hide);
}

void ktDisplayProperties::SetDefaultHideDuringDrag(bool hide, int kind) {
    if (ktDisplayProperties* block = MutableDefaultDisplayBlock(kind)) {
        block->SetHideDuringDrag(hide);
    }
}

bool ktDisplayProperties::GetSmartBoardMode(int kind) const {
    return Effective(kind, kSmartBoardModeFlag, &ktDisplayProperties::smartBoardMode_, false);
}

void ktDisplayProperties::SetSmartBoardMode(bool on) {
    Store(kSmartBoardModeFlag, &ktDisplayProperties::smartBoardMode_, on);
}

void ktDisplayProperties::SetDefaultSmartBoardMode(bool on, int kind) {
    if (ktDisplayProperties* block = MutableDefaultDisplayBlock(kind)) block->SetSmartBoardMode(on);
}

// Arrowheads and annotation marks.

int ktDisplayProperties::GetArrowheadSize(int kind) const {
    return Effective(kind, kArrowheadSizeFlag, &ktDisplayProperties::arrowheadSize_, 0);
}

void ktDisplayProperties::SetArrowheadSize(int size) {
    Store(kArrowheadSizeFlag, &ktDisplayProperties::arrowheadSize_, size);
}

void ktDisplayProperties::SetDefaultArrowheadSize(int size, int kind) {
    if (ktDisplayProperties* block = MutableDefaultDisplayBlock(kind)) block->SetArrowheadSize(size);
}

int ktDisplayProperties::GetArrowheadStyle(int kind) const {
    return Effective(kind, kArrowheadStyleFlag, &ktDisplayProperties::arrowheadStyle_, 0);
}

void ktDisplayProperties::SetArrowheadStyle(int style) {
    Store(kArrowheadStyleFlag, &ktDisplayProperties::arrowheadStyle_, style);
}

void ktDisplayProperties::SetDefaultArrowheadStyle(int style, int kind) {
    if (ktDisplayProperties* block = MutableDefaultDisplayBlock(kind)) {
        block->SetArrowheadStyle(style);
    }
}

int ktDisplayProperties::GetTicCount(int kind) const {
    return Effective(kind, kTicCountFlag, &ktDisplayProperties::ticCount_, kBuiltInTicCount);
}

void ktDisplayProperties::SetTicCount(int count) {
    Store(kTicCountFlag, &ktDisplayProperties::ticCount_, count);
}

void ktDisplayProperties::SetDefaultTicCount(int count, int kind) {
    if (ktDisplayProperties* block = MutableDefaultDisplayBlock(kind)) block->SetTicCount(count);
}

bool ktDisplayProperties::GetHideSymbol(int kind) const {
    return Effective(kind, kHideSymbolFlag, &ktDisplayProperties::hideSymbol_, true);
}

void ktDisplayProperties::SetHideSymbol(bool hide) {
    Store(kHideSymbolFlag, &ktDisplayProperties::hideSymbol_, hide);
}

void ktDisplayProperties::SetDefaultHideSymbol(bool hide, int kind) {
    if (ktDisplayProperties* block = MutableDefaultDisplayBlock(kind)) block->SetHideSymbol(hide);
}

// True without defaults. The factory block sets false, then the second pass turns it back on for
// the constrain, calculation and annotation kinds.
bool ktDisplayProperties::GetArrowheadVisible(int kind) const {
    return Effective(kind, kArrowheadVisibleFlag, &ktDisplayProperties::arrowheadVisible_, true);
}

void ktDisplayProperties::SetArrowheadVisible(bool visible) {
    Store(kArrowheadVisibleFlag, &ktDisplayProperties::arrowheadVisible_, visible);
}

void ktDisplayProperties::SetDefaultArrowheadVisible(bool visible, int kind) {
    if (ktDisplayProperties* block = MutableDefaultDisplayBlock(kind)) {
        block->SetArrowheadVisible(visible);
    }
}

int ktDisplayProperties::GetAngleCongruenceStyle(int kind) const {
    return Effective(kind, kAngleCongruenceStyleFlag, &ktDisplayProperties::angleCongruenceStyle_,
                     0);
}

void ktDisplayProperties::SetAngleCongruenceStyle(int style) {
    Store(kAngleCongruenceStyleFlag, &ktDisplayProperties::angleCongruenceStyle_, style);
}

void ktDisplayProperties::SetDefaultAngleCongruenceStyle(int style, int kind) {
    if (ktDisplayProperties* block = MutableDefaultDisplayBlock(kind)) {
        block->SetAngleCongruenceStyle(style);
    }
}

int ktDisplayProperties::GetAxisUnits(int kind) const {
    return Effective(kind, kAxisUnitsFlag, &ktDisplayProperties::axisUnits_, 0);
}

void ktDisplayProperties::SetAxisUnits(int units) {
    Store(kAxisUnitsFlag, &ktDisplayProperties::axisUnits_, units);
}

void ktDisplayProperties::SetDefaultAxisUnits(int units, int kind) {
    if (ktDisplayProperties* block = MutableDefaultDisplayBlock(kind)) block->SetAxisUnits(units);
}

bool ktDisplayProperties::GetAxisLabels(int kind) const {
    return Effective(kind, kAxisLabelsFlag, &ktDisplayProperties::axisLabels_, true);
}

void ktDisplayProperties::SetAxisLabels(bool show) {
    Store(kAxisLabelsFlag, &ktDisplayProperties::axisLabels_, show);
}

void ktDisplayProperties::SetDefaultAxisLabels(bool show, int kind) {
    if (ktDisplayProperties* block = MutableDefaultDisplayBlock(kind)) block->SetAxisLabels(show);
}

// Plot and table blocks.

namespace {
// The value a shared block stands for: its own, or the default-made one when empty.
template <typename T>
T SharedBlockValue(const std::shared_ptr<const T>& block) {
    // Copies the content out, so what a caller changes in the result does not reach the blocks
    // that share the pointer.
    return block ? *block : T();
}
}  // namespace

// The built-in value is an empty pointer, which SharedBlockValue turns into a default-made block,
// so callers need no null test.
ktPlotProperties ktDisplayProperties::GetPlotProperties(int kind) const {
    const auto held = Effective(kind, kPlotPropertiesFlag, &ktDisplayProperties::plotProperties_,
                                std::shared_ptr<const ktPlotProperties>());
    return SharedBlockValue(held);
}

// Allocates a new constant block at each call. Copies of a display block share the pointer, so
// writing into the old plot block would change all of them, the kind defaults included.
void ktDisplayProperties::SetPlotProperties(const ktPlotProperties& properties) {
    Store(kPlotPropertiesFlag, &ktDisplayProperties::plotProperties_,
          std::shared_ptr<const ktPlotProperties>(std::make_shared<const ktPlotProperties>(properties)));
}

void ktDisplayProperties::SetDefaultPlotProperties(const ktPlotProperties& properties, int kind) {
    if (ktDisplayProperties* block = MutableDefaultDisplayBlock(kind)) {
        block->SetPlotProperties(properties);
    }
}

// Works as the plot getter does: the table comes back by value, and a change to it counts only
// once it is passed to SetTableProperties.
ktTableProperties ktDisplayProperties::GetTableProperties(int kind) const {
    const auto held = Effective(kind, kTablePropertiesFlag, &ktDisplayProperties::tableProperties_,
                                std::shared_ptr<const ktTableProperties>());
    return SharedBlockValue(held);
}

void ktDisplayProperties::SetTableProperties(const ktTableProperties& properties) {
    Store(kTablePropertiesFlag, &ktDisplayProperties::tableProperties_,
          std::shared_ptr<const ktTableProperties>(std::make_shared<const ktTableProperties>(properties)));
}

void ktDisplayProperties::SetDefaultTableProperties(const ktTableProperties& properties,
                                                    int kind) {
    if (ktDisplayProperties* block = MutableDefaultDisplayBlock(kind)) {
        block->SetTableProperties(properties);
    }
}

// Whole-block operations.

void ktDisplayProperties::Resolve(int kind) {
    // With the mask cleared every getter answers the kind default or the
    // built-in value, so each property takes that value.
    mask_.ClearAll();
    // The setters raise the flags again one by one, but a getter tests only its own flag, so the
    // order of these lines does not matter.
    SetFillColor(GetFillColor(kind));
    SetFillStyle(GetFillStyle(kind));
    SetLineColor(GetLineColor(kind));
    SetLineStyle(GetLineStyle(kind));
    SetLineWidth(GetLineWidth(kind));
    SetArrowheadSize(GetArrowheadSize(kind));
    SetArrowheadStyle(GetArrowheadStyle(kind));
    SetPointColor(GetPointColor(kind));
    SetPointSize(GetPointSize(kind));
    SetTextColor(GetTextColor(kind));
    SetTextFont(GetTextFont(kind));
    SetVisible(GetVisible(kind));
    SetAxisLabels(GetAxisLabels(kind));
    SetAxisUnits(GetAxisUnits(kind));
    SetAxisSubdivisions(GetAxisSubdivisions(kind));
    SetAngleDegrees(GetAngleDegrees(kind));
    SetAngleMode(GetAngleMode(kind));
    SetLineEquationStyle(GetLineEquationStyle(kind));
    SetPinned(GetPinned(kind));
    SetIntVarComplexity(GetIntVarComplexity(kind));
    SetDecimalDigits(GetDecimalDigits(kind));
    SetHideDuringDrag(GetHideDuringDrag(kind));
    SetSmartBoardMode(GetSmartBoardMode(kind));
    SetTransparency(GetTransparency(kind));
    // From here the block answers the applicable properties from its own fields, so later changes
    // of the kind defaults do not reach them. The rest read as unset again.
    mask_ = GetDisplayPropertyMask(kind);
}

// Const because the shared defaults change, not the block. Reading with the kind means that a
// property the block leaves unset is written back with the default's own value; if that was unset
// too, the built-in value becomes a set default. A block with only line width 5 set, applied to
// kind 0, changes that width and leaves the colours as they read before.
void ktDisplayProperties::SetAsKindDefaults(int kind) const {
    // The default setters would ignore the calls anyway; leaving early spares working out the
    // values.
    if (MutableDefaultDisplayBlock(kind) == nullptr) return;
    SetDefaultFillColor(GetFillColor(kind), kind);
    SetDefaultFillStyle(GetFillStyle(kind), kind);
    SetDefaultLineColor(GetLineColor(kind), kind);
    SetDefaultLineStyle(GetLineStyle(kind), kind);
    SetDefaultLineWidth(GetLineWidth(kind), kind);
    SetDefaultArrowheadSize(GetArrowheadSize(kind), kind);
    SetDefaultArrowheadStyle(GetArrowheadStyle(kind), kind);
    SetDefaultPointColor(GetPointColor(kind), kind);
    SetDefaultPointSize(GetPointSize(kind), kind);
    SetDefaultTextColor(GetTextColor(kind), kind);
    SetDefaultTextFont(GetTextFont(kind), kind);
    SetDefaultVisible(GetVisible(kind), kind);
    SetDefaultAxisLabels(GetAxisLabels(kind), kind);
    SetDefaultAxisUnits(GetAxisUnits(kind), kind);
    SetDefaultAxisSubdivisions(GetAxisSubdivisions(kind), kind);
    SetDefaultAngleDegrees(GetAngleDegrees(kind), kind);
    SetDefaultAngleMode(GetAngleMode(kind), kind);
    SetDefaultLineEquationStyle(GetLineEquationStyle(kind), kind);
    SetDefaultPinned(GetPinned(kind), kind);
    SetDefaultIntVarComplexity(GetIntVarComplexity(kind), kind);
    SetDefaultDecimalDigits(GetDecimalDigits(kind), kind);
    SetDefaultTransparency(GetTransparency(kind), kind);
    SetDefaultHideDuringDrag(GetHideDuringDrag(kind), kind);
    SetDefaultPlotProperties(GetPlotProperties(kind), kind);
    SetDefaultTableProperties(GetTableProperties(kind), kind);
    SetDefaultSmartBoardMode(GetSmartBoardMode(kind), kind);
}

// The call names no kind, so unset styles are looked up for the calculation kind whatever the
// items are. Effective values are compared, not flags: a block that sets the default's own style
// equals one that leaves it unset.
bool ktDisplayProperties::LineEquationStyleDiffers(const ktDisplayProperties& other) const {
    return GetLineEquationStyle(kLineEquationComparisonKind) !=
           other.GetLineEquationStyle(kLineEquationComparisonKind);
}

// Unset values come from the trace kind. With the factory 40 there, an unset block and one set to
// 40 do not differ, while one set to 0 does.
bool ktDisplayProperties::TransparencyDiffers(const ktDisplayProperties& other) const {
    return GetTransparency(kTransparencyComparisonKind) !=
           other.GetTransparency(kTransparencyComparisonKind);
}

// The per-kind defaults.

void CreateDefaultDisplayProperties() {
    auto& blocks = DefaultDisplayBlocksHolder();
    // Keeps an existing array, so a repeated call loses nothing. New blocks hold no factory
    // values; InitFactoryDefaults or a restore has to bring them.
    if (!blocks) blocks = std::make_unique<DefaultDisplayBlocks>();
}

// Pointers handed out by GetDefaultDisplayProperties become invalid. Getters go on working with
// the built-in values, and a second call does nothing.
void DestroyDefaultDisplayProperties() { DefaultDisplayBlocksHolder().reset(); }

bool HasDefaultDisplayProperties() { return DefaultDisplayBlocksHolder() != nullptr; }

// One block for each kind in kind order, or an empty vector when there are no defaults.
// RestoreDefaultDisplayProperties answers an empty vector by removing the defaults, so the pair
// also brings back that state.
std::vector<ktDisplayProperties> CopyDefaultDisplayProperties() {
    const auto& blocks = DefaultDisplayBlocksHolder();
    if (!blocks) return {};
    return std::vector<ktDisplayProperties>(blocks->begin(), blocks->end());
}

void RestoreDefaultDisplayProperties(const std::vector<ktDisplayProperties>& copy) {
    // Blocks are matched to kinds by position alone, which needs exactly 33 of them; any other
    // size ends with no defaults at all.
    if (copy.size() != static_cast<std::size_t>(kDisplayKindCount)) {
        DestroyDefaultDisplayProperties();
        return;
    }
    // The array may have been destroyed since the copy was taken. If it still exists it is
    // overwritten in place, so pointers to its blocks stay valid and see the restored values.
    CreateDefaultDisplayProperties();
    std::copy(copy.begin(), copy.end(), DefaultDisplayBlocksHolder()->begin());
}

// Read-only access for the second step of Effective, which takes null as the sign to use the
// built-in value.
const ktDisplayProperties* GetDefaultDisplayProperties(int kind) {
    return MutableDefaultDisplayBlock(kind);
}

void SetScreenDepthQuery(std::function<int()> query) { ScreenDepthQueryHolder() = std::move(query); }

// Asks the query at each call and keeps no result, so a changed screen depth shows at the next
// call.
int QueryScreenDepth() {
    const auto& query = ScreenDepthQueryHolder();
    return query ? query() : kDefaultScreenDepth;
}

// Conversions and keys.

int TransparencyToAlpha(int percent) { return (100 - percent) * 255 / 100; }

// Undoes TransparencyToAlpha, which rounds down: 50 percent gives 50 * 255 / 100 = 127, and 127
// gives about 50.2, cut to 50. The fraction of alpha lost there adds less than half a percent
// here, so whole percents from 0 to 100 come back unchanged. Other alphas are cut too: 200 gives
// about 21.6 and so 21.
int AlphaToTransparency(int alpha) {
    return static_cast<int>(100.0 - static_cast<double>(alpha) / 255.0 * 100.0);
}

// Pads to at least two digits: 7 gives 07 and 32 stays 32, while a number from 100 up takes more.
wxString FormatTwoDigits(int number) { return wxString::Format(wxS("%02d"), number); }

// Joins the kind, a dot and the mask in hex with the lowest digit first: kind 3 with mask bits
// 0x21 gives 03.1200000000. That is the reverse of the usual way to write hex, so changing the
// order would change the keys. The kind is not checked.
wxString MakeDisplayConfigKey(int kind, const ktPropertyMask& mask) {
    // Ten digits cover bits 0 to 39. The length is fixed, so zeros are written too; a flag from
    // bit 40 up would not show in the key.
    static constexpr int kMaskDigits = 10;
    static constexpr char kHexDigits[] = "0123456789abcdef";
    wxString key = FormatTwoDigits(kind) + wxS(".");
    const std::uint64_t bits = mask.Bits();
    for (int digit = 0; digit < kMaskDigits; ++digit) {
        key += kHexDigits[(bits >> (4 * digit)) & 0xF];
    }
    return key;
}

wxString MakeDisplayConfigKey(int kind, const ktPropertyMask& mask, const wxString& suffix) {
    return MakeDisplayConfigKey(kind, mask) + wxS(".") + suffix;
}

}  // namespace qb
