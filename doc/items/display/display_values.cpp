/*
 * Builds the default text font and compares font descriptions field by field once both are known
 * to be set.
 */
#include "doc/items/display/display_values.h"

namespace qb {

ktFontDescription ktFontDescription::Swiss(int pointSize) {
    ktFontDescription font;
    font.pointSize = pointSize;
    font.family = font_code::kFamilySwiss;
    font.ok = true;
    return font;
}

bool ktFontDescription::operator==(const ktFontDescription& other) const {
    // Two unset fonts are equal whatever their fields hold; a set one never equals an unset one.
    if (!ok || !other.ok) return ok == other.ok;
    return pointSize == other.pointSize && family == other.family && style == other.style &&
           weight == other.weight && underlined == other.underlined &&
           faceName == other.faceName && encoding == other.encoding;
}

}  // namespace qb
