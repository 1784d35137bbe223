#pragma once

// The display block every item and every document variable carries: colours,
// line, fill, point size, text font, visibility, number formats and a few flags
// only some kinds use. A block's property mask records which properties it sets
// itself; whatever it leaves unset comes from the defaults of the item's display
// kind (one block per kind, filled at start-up and kept in the configuration),
// and when those do not set it either, from the built-in value.
//
// Colours and fonts are plain values here; the drawing code makes the toolkit's
// pens, brushes and fonts from them.

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_property_keys.h"
#include "doc/items/display/display_values.h"
#include "doc/items/boxes/plot_properties.h"
#include "doc/items/display/property_mask.h"
#include "doc/items/boxes/table_properties.h"

#include <functional>
#include <memory>
#include <vector>

#include <wx/string.h>

namespace qb {

// Line-style codes: the toolkit's pen style numbers, as stored in files and in
// the configuration. 102 to 104 are drawn with dash arrays of their own.
namespace line_style {
inline constexpr int kSolid = 100;
inline constexpr int kDot = 101;
inline constexpr int kLongDash = 102;
inline constexpr int kShortDash = 103;
inline constexpr int kDotDash = 104;
inline constexpr int kUserDash = 105;
}  // namespace line_style

// Fill-style codes: the toolkit's brush style numbers.
namespace fill_style {
inline constexpr int kSolid = 100;
inline constexpr int kTransparent = 106;
inline constexpr int kCrossDiagonalHatch = 112;
}  // namespace fill_style

class ktDisplayProperties {
public:
    // Nothing set: an empty mask, every number 0 and flag false, colours and
    // fonts not set, default plot and table properties.
    ktDisplayProperties() = default;
    ktDisplayProperties(const ktDisplayProperties&) = default;
    ktDisplayProperties& operator=(const ktDisplayProperties&) = default;
    // A resolved copy: every property except permanent set from the source's
    // effective value for `kind`, and the mask replaced by the kind's applicable
    // mask.
    ktDisplayProperties(const ktDisplayProperties& source, int kind);

    // Every getter answers the effective value for display kind `kind`: the
    // block's own value when its mask holds the property's flag, else the kind's
    // default when the defaults exist and set it, else the built-in value. A kind
    // outside 0 to 32 has no defaults. Every setter stores the value and adds the
    // flag to the mask; setters with a range ignore values outside it. Every
    // default setter applies the setter to the default block of `kind`, and does
    // nothing while the defaults do not exist or for a number that is no kind.

    // The line pen: colour (flag 2) and width (flag 4).
    ktColour GetLineColor(int kind) const;
    void SetLineColor(const ktColour& colour);
    static void SetDefaultLineColor(const ktColour& colour, int kind);
    int GetLineWidth(int kind) const;
    void SetLineWidth(int width);
    static void SetDefaultLineWidth(int width, int kind);
    // A line-style code (100 to 105, see line_style).
    int GetLineStyle(int kind) const;
    void SetLineStyle(int code);
    static void SetDefaultLineStyle(int code, int kind);
    // The fill brush: colour (flag 0) and style code (flag 1).
    ktColour GetFillColor(int kind) const;
    void SetFillColor(const ktColour& colour);
    static void SetDefaultFillColor(const ktColour& colour, int kind);
    int GetFillStyle(int kind) const;
    void SetFillStyle(int code);
    static void SetDefaultFillStyle(int code, int kind);
    ktColour GetPointColor(int kind) const;
    void SetPointColor(const ktColour& colour);
    static void SetDefaultPointColor(const ktColour& colour, int kind);
    int GetPointSize(int kind) const;
    void SetPointSize(int size);
    static void SetDefaultPointSize(int size, int kind);
    int GetAxisSubdivisions(int kind) const;
    void SetAxisSubdivisions(int subdivisions);
    static void SetDefaultAxisSubdivisions(int subdivisions, int kind);
    ktFontDescription GetTextFont(int kind) const;
    void SetTextFont(const ktFontDescription& font);
    static void SetDefaultTextFont(const ktFontDescription& font, int kind);
    ktColour GetTextColor(int kind) const;
    void SetTextColor(const ktColour& colour);
    static void SetDefaultTextColor(const ktColour& colour, int kind);
    bool GetVisible(int kind) const;
    void SetVisible(bool visible);
    static void SetDefaultVisible(bool visible, int kind);
    // 0 radians, 1 degrees.
    int GetAngleMode(int kind) const;
    void SetAngleMode(int mode);
    static void SetDefaultAngleMode(int mode, int kind);
    // 0 homogeneous, 1 slope-intercept.
    int GetLineEquationStyle(int kind) const;
    void SetLineEquationStyle(int style);
    static void SetDefaultLineEquationStyle(int style, int kind);
    bool GetPinned(int kind) const;
    void SetPinned(bool pinned);
    static void SetDefaultPinned(bool pinned, int kind);
    // A permanent item cannot be deleted. No kind default ever sets it.
    bool GetPermanent(int kind) const;
    void SetPermanent(bool permanent);
    // 2 to 100.
    int GetIntVarComplexity(int kind) const;
    void SetIntVarComplexity(int complexity);
    static void SetDefaultIntVarComplexity(int complexity, int kind);
    int GetDecimalDigits(int kind) const;
    void SetDecimalDigits(int digits);
    static void SetDefaultDecimalDigits(int digits, int kind);
    // -359 to 359.
    int GetAngleDegrees(int kind) const;
    void SetAngleDegrees(int degrees);
    static void SetDefaultAngleDegrees(int degrees, int kind);
    // Percent, 0 to 100.
    int GetTransparency(int kind) const;
    void SetTransparency(int percent);
    static void SetDefaultTransparency(int percent, int kind);
    bool GetHideDuringDrag(int kind) const;
    void SetHideDuringDrag(bool hide);
    static void SetDefaultHideDuringDrag(bool hide, int kind);
    bool GetSmartBoardMode(int kind) const;
    void SetSmartBoardMode(bool on);
    static void SetDefaultSmartBoardMode(bool on, int kind);
    int GetArrowheadSize(int kind) const;
    void SetArrowheadSize(int size);
    static void SetDefaultArrowheadSize(int size, int kind);
    int GetArrowheadStyle(int kind) const;
    void SetArrowheadStyle(int style);
    static void SetDefaultArrowheadStyle(int style, int kind);
    int GetTicCount(int kind) const;
    void SetTicCount(int count);
    static void SetDefaultTicCount(int count, int kind);
    bool GetHideSymbol(int kind) const;
    void SetHideSymbol(bool hide);
    static void SetDefaultHideSymbol(bool hide, int kind);
    bool GetArrowheadVisible(int kind) const;
    void SetArrowheadVisible(bool visible);
    static void SetDefaultArrowheadVisible(bool visible, int kind);
    int GetAngleCongruenceStyle(int kind) const;
    void SetAngleCongruenceStyle(int style);
    static void SetDefaultAngleCongruenceStyle(int style, int kind);
    // 0 decimal, 1 degrees, 2 radians.
    int GetAxisUnits(int kind) const;
    void SetAxisUnits(int units);
    static void SetDefaultAxisUnits(int units, int kind);
    bool GetAxisLabels(int kind) const;
    void SetAxisLabels(bool show);
    static void SetDefaultAxisLabels(bool show, int kind);
    ktPlotProperties GetPlotProperties(int kind) const;
    void SetPlotProperties(const ktPlotProperties& properties);
    static void SetDefaultPlotProperties(const ktPlotProperties& properties, int kind);
    ktTableProperties GetTableProperties(int kind) const;
    void SetTableProperties(const ktTableProperties& properties);
    static void SetDefaultTableProperties(const ktTableProperties& properties, int kind);

    // The properties this block sets itself.
    const ktPropertyMask& GetPropertyMask() const { return mask_; }
    // True when the block sets at least one of `flags` itself.
    bool HasAnyOf(const ktPropertyMask& flags) const { return mask_.Intersects(flags); }
    // The block stops setting these properties itself: they follow the kind again.
    void RemoveFromPropertyMask(const ktPropertyMask& flags) { mask_ &= ~flags; }

    // In place: the common properties become their kind default or built-in
    // value for `kind` and the mask becomes the kind's applicable mask. Arrowhead
    // visible, tic count, hide symbol, angle-congruence style, permanent and the
    // plot and table properties keep their stored values.
    void Resolve(int kind);
    // This block's effective values for `kind` become the kind's defaults
    // (arrowhead visible, tic count, hide symbol and angle-congruence style
    // excepted). Nothing while the defaults do not exist or for no kind.
    void SetAsKindDefaults(int kind) const;

    // The effective line-equation styles for the output kind (4) differ.
    bool LineEquationStyleDiffers(const ktDisplayProperties& other) const;
    // The effective transparencies for the trace kind (21) differ.
    bool TransparencyDiffers(const ktDisplayProperties& other) const;

    // Creates the defaults when needed and fills all 33 blocks with the factory
    // values; the colours of a few kinds depend on the screen depth.
    static void InitFactoryDefaults();

private:
    // The writable default block of `kind`, or null (see GetDefaultDisplayProperties).
    static ktDisplayProperties* MutableDefault(int kind);

    template <typename T>
    T Effective(int kind, int flag, T ktDisplayProperties::*field, const T& builtIn) const;
    template <typename T>
    void Store(int flag, T ktDisplayProperties::*field, const T& value);

    ktColour lineColour_;
    int lineWidth_ = 0;
    int lineStyle_ = 0;
    ktColour fillColour_;
    int fillStyle_ = 0;
    ktColour pointColour_;
    int pointSize_ = 0;
    int axisSubdivisions_ = 0;
    ktFontDescription textFont_;
    ktColour textColour_;
    bool visible_ = false;
    int angleMode_ = 0;
    int lineEquationStyle_ = 0;
    bool pinned_ = false;
    bool permanent_ = false;
    int intVarComplexity_ = 0;
    int decimalDigits_ = 0;
    int angleDegrees_ = 0;
    int transparency_ = 0;
    bool hideDuringDrag_ = false;
    bool smartBoardMode_ = false;
    int arrowheadSize_ = 0;
    int arrowheadStyle_ = 0;
    int ticCount_ = 0;
    bool hideSymbol_ = false;
    bool arrowheadVisible_ = false;
    int angleCongruenceStyle_ = 0;
    int axisUnits_ = 0;
    bool axisLabels_ = false;
    // Only plots and tables set these, yet every item and every block the reader fills
    // carries a display block: held apart and shared between copies (never changed in
    // place), an item stays a few hundred bytes smaller and is made without building
    // them. Empty stands for the default-made value.
    std::shared_ptr<const ktPlotProperties> plotProperties_;
    std::shared_ptr<const ktTableProperties> tableProperties_;
    ktPropertyMask mask_;
};

// The per-kind defaults: one block per display kind, created once (a second
// call does nothing) with empty masks. Destroying them makes every getter fall
// back to the built-in values again.
void CreateDefaultDisplayProperties();
void DestroyDefaultDisplayProperties();
bool HasDefaultDisplayProperties();
// The per-kind defaults whole, one block per kind (empty while they do not exist), and
// putting such a copy back (an empty copy destroys them): for whoever changes the
// program-wide defaults for a while and must leave them as it found them.
std::vector<ktDisplayProperties> CopyDefaultDisplayProperties();
void RestoreDefaultDisplayProperties(const std::vector<ktDisplayProperties>& copy);
// The default block of `kind`, or null when the defaults do not exist or
// `kind` is no display kind.
const ktDisplayProperties* GetDefaultDisplayProperties(int kind);

// Bits per pixel of the screen the factory colours are chosen for; fewer than 16
// selects the colours that stay distinct on such screens. The default answers 24;
// the user interface installs the real query. An empty function restores the
// default.
void SetScreenDepthQuery(std::function<int()> query);
int QueryScreenDepth();

// Brush alpha for a transparency in percent: (100 - percent) x 255 / 100,
// truncated toward zero.
int TransparencyToAlpha(int percent);
// Transparency in percent for a brush alpha: 100 - alpha / 255 x 100 in floating
// point, truncated toward zero.
int AlphaToTransparency(int alpha);

// The number with two digits at least ("%02d").
wxString FormatTwoDigits(int number);
// The key of the properties dialog's own settings for a kind and a set of
// flags: the two-digit kind, ".", and the mask as ten lowercase hexadecimal
// digits, lowest flags first (digit k holds flags 4k to 4k+3, flag 4k as its
// lowest bit).
wxString MakeDisplayConfigKey(int kind, const ktPropertyMask& mask);
// The same followed by "." and `suffix`.
wxString MakeDisplayConfigKey(int kind, const ktPropertyMask& mask, const wxString& suffix);

}  // namespace qb
