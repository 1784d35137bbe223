/*
 * Turns a property's flag position into the two forms other code works with: a one-flag mask, and
 * the configuration key under which the property is kept. Keys come from a constant table indexed
 * directly by flag position, so no search is needed and nothing is shared or changed between
 * calls. A full configuration path takes two calls, one for the kind's group and one for the key
 * inside it.
 */
#include "doc/items/display/display_property_keys.h"

#include <stdexcept>
#include <string>

namespace qb {

namespace {

// A null base marks a property without a key; a null suffix means the base alone is the key.
struct PropertyKeyParts {
    const wxChar* base;
    const wxChar* suffix;
};

// Key base and suffix of the properties at flags 0 to 30, in flag order.
constexpr PropertyKeyParts kPropertyKeyTable[] = {
    {display_key::kFill, display_key::kColorSuffix},
    {display_key::kFill, display_key::kStyleSuffix},
    {display_key::kLine, display_key::kColorSuffix},
    {display_key::kLine, display_key::kStyleSuffix},
    {display_key::kLine, display_key::kSizeSuffix},
    {display_key::kArrowhead, display_key::kSizeSuffix},
    {display_key::kArrowhead, display_key::kStyleSuffix},
    {display_key::kPoint, display_key::kColorSuffix},
    {display_key::kPoint, display_key::kSizeSuffix},
    {display_key::kText, display_key::kColorSuffix},
    {display_key::kText, display_key::kFontSuffix},
    {display_key::kVisible, nullptr},
    {display_key::kSubdivisions, nullptr},
    {display_key::kAngle, display_key::kModeSuffix},
    {display_key::kLineEquation, display_key::kStyleSuffix},
    {display_key::kPinned, nullptr},
    {display_key::kIntVarComplexity, nullptr},
    {display_key::kDecimalDigits, nullptr},
    {display_key::kAngleDegrees, nullptr},
    {display_key::kTransparency, nullptr},
    {display_key::kHideDuringDrag, nullptr},
    {nullptr, nullptr},  // permanent
    {display_key::kPlotDisplayProperties, nullptr},
    {display_key::kTableDisplayProperties, nullptr},
    {display_key::kSmartBoardMode, nullptr},
    {display_key::kTicCount, nullptr},
    {display_key::kHideSymbol, nullptr},
    {display_key::kArrowhead, display_key::kVisibleSuffix},
    {display_key::kAngleCongruenceStyle, nullptr},
    {nullptr, nullptr},  // axis units
    {display_key::kAxisLabels, nullptr},
};

constexpr int kKeyedPropertyCount =
    static_cast<int>(sizeof(kPropertyKeyTable) / sizeof(kPropertyKeyTable[0]));
// This ties only the number of rows to the last keyed flag, not their order: a new row must still
// stand at its own flag's index.
static_assert(kKeyedPropertyCount == kAxisLabelsFlag + 1);

}  // namespace

ktPropertyMask PropertyFlag(int position) {
    if (position < 0 || position >= ktPropertyMask::kFlagCount) {
        throw std::out_of_range("display-property flag " + std::to_string(position) +
                                " is outside 0 to 39");
    }
    return ktPropertyMask::Of({position});
}

wxString GetPropertyConfigKey(int position) {
    // Flags 31 to 39 are valid but have no row, so they must leave here before the table is
    // indexed.
    if (position < 0 || position >= kKeyedPropertyCount) return wxString();
    const PropertyKeyParts& parts = kPropertyKeyTable[position];
    if (parts.base == nullptr) return wxString();
    wxString key(parts.base);
    // Position 4, the line width, gives "Line" + ".Size", so its key is Line.Size.
    if (parts.suffix != nullptr) key += parts.suffix;
    return key;
}

// The kind is not range-checked, and two digits are only the minimum: 100 would give "/DP_100".
wxString MakeDisplayGroupPath(int kind) { return wxString::Format(display_key::kGroupFormat, kind); }

}  // namespace qb
