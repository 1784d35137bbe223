#include "ui/notation/math_style.h"

#include <wx/gdicmn.h>

#include "doc/items/angle_mode.h"

namespace qb {

dvFontKey::dvFontKey(const wxFont& font) {
    if (!font.IsOk()) return;
    pointSize = font.GetPointSize();
    family = static_cast<int>(font.GetFamily());
    style = static_cast<int>(font.GetStyle());
    weight = static_cast<int>(font.GetWeight());
    underlined = font.GetUnderlined();
    faceName = font.GetFaceName().ToStdWstring();
}

bool dvFontKey::operator==(const dvFontKey& other) const {
    if (!IsSet() || !other.IsSet()) return IsSet() == other.IsSet();
    return pointSize == other.pointSize && family == other.family && style == other.style &&
           weight == other.weight && underlined == other.underlined &&
           faceName == other.faceName;
}

dvColourKey::dvColourKey(const wxColour& colour) {
    if (!colour.IsOk()) return;
    red = colour.Red();
    green = colour.Green();
    blue = colour.Blue();
    alpha = colour.Alpha();
}

bool dvColourKey::operator==(const dvColourKey& other) const {
    if (!IsSet() || !other.IsSet()) return IsSet() == other.IsSet();
    return red == other.red && green == other.green && blue == other.blue &&
           alpha == other.alpha;
}

bool dvMathStyleKey::operator==(const dvMathStyleKey& other) const {
    if (!set || !other.set) return set == other.set;
    return mode == other.mode && font == other.font && colour == other.colour &&
           angleMode == other.angleMode && layoutOption == other.layoutOption &&
           digitCount == other.digitCount && unit == other.unit;
}

wxColour dvMathStyle::GetDrawingColour() const {
    return colour_.IsOk() ? colour_ : *wxBLACK;
}

void dvMathStyle::SetFont(const wxFont& font) { ownedFont_ = std::make_shared<const wxFont>(font); }

const wxFont& dvMathStyle::GetFont() const {
    return ownedFont_ ? *ownedFont_ : *wxNORMAL_FONT;
}

dvMathStyleKey dvMathStyle::GetKey() const {
    dvMathStyleKey key;
    key.mode = mode_;
    key.font = dvFontKey(GetFont());
    key.colour = dvColourKey(colour_);
    key.angleMode = GetAngleMode();
    key.layoutOption = layoutOption_;
    key.digitCount = digitCount_;
    key.unit = unit_;
    key.set = true;
    return key;
}

}  // namespace qb
