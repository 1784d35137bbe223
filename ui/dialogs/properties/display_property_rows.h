#pragma once

// What the display-properties grid shows and writes back, without any window: the rows
// a display kind offers for an applicable mask (their order, labels, editors, choices and
// ranges), the value a row shows for a block, and how a changed row's value goes back
// into a block. The grid builds its editors from these rows, and the commands that apply
// the grid's changes to items use the same writer, so the rules live here once.

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "doc/items/display/display_properties.h"

namespace qb {

// The editor a row is shown with.
enum class ktPropertyEditor {
    kColour,
    kPointSize,
    kLineStyle,
    kLineThickness,
    kFillStyle,
    kFont,  // the text font and the text colour together
    kBool,
    kChoice,
    kInteger,  // typed, within the row's range
};

struct ktPropertyChoice {
    wxString label;
    int value = 0;
};

// The fill styles a user chooses from, untranslated, with the codes the items store.
const std::vector<std::pair<const char*, int>>& FillStyleChoices();

struct ktPropertyRowSpec {
    int flag = 0;  // the property's flag; the font row carries the text-font flag
    wxString name;  // MakePropertyRowName of the kind and the flag
    wxString label;  // translated
    ktPropertyEditor editor = ktPropertyEditor::kBool;
    std::vector<ktPropertyChoice> choices;  // the choice editors' labels and stored values
    int min = 0;  // the range of integer rows
    int max = 0;
};

// The value of one row; the editor says which member counts. The font row uses both the
// font and the colour.
struct ktPropertyRowValue {
    int number = 0;
    bool flag = false;
    ktColour colour;
    ktFontDescription font;
};

// Changed rows by property flag, as the grid collects them after OK.
using ktPropertyChanges = std::map<int, ktPropertyRowValue>;

// The row (and category) names: the kind as two digits, followed for a row by its flag
// as ten lower-case hexadecimal digits, lowest flags first ("040000200000" for kind 4,
// flag 17).
wxString MakePropertyRowName(int kind, int flag);
wxString MakeKindCategoryName(int kind);
// The translated label of a kind's category ("Unknown" for the unused kinds).
wxString GetKindCategoryLabel(int kind);

// The rows of `kind` whose flags are in `applicable`, in the grid's fixed order. Tic counts
// start at 0 only with `allowZeroTicCount`.
std::vector<ktPropertyRowSpec> BuildPropertyRows(int kind, const ktPropertyMask& applicable,
                                                 bool allowZeroTicCount = false);

// The effective value of the row's property in `properties` for `kind`.
ktPropertyRowValue ReadPropertyRow(const ktDisplayProperties& properties, int kind, const ktPropertyRowSpec& row);
// Writes the value through the property's setter (which sets its flag in the block's
// mask); the font row writes the text font and the text colour. False for a flag that
// has no row.
bool WritePropertyRow(ktDisplayProperties& properties, int flag, const ktPropertyRowValue& value);
// Writes every change; true when at least one was written.
bool ApplyPropertyChanges(ktDisplayProperties& properties, const ktPropertyChanges& changes);

// The text typed into an integer row as the number it stands for: a whole number, else a
// decimal number truncated toward zero, else 0 (the empty text). Nothing when the text
// holds anything but digits, signs, a decimal point or an exponent, or when the number
// lies outside min to max (the bounds in either order).
std::optional<int> ParseRangedInteger(const wxString& text, int min, int max);
// The sentence that refuses a number outside min to max, naming the range.
wxString RangeRefusalMessage(int min, int max);
wxString RangeRefusalCaption();

// The group of kinds a page of the preferences shows in one category each: a later kind
// with the same label replaces an earlier one, and the categories follow their
// translated labels in character-code order.
std::vector<int> OrderKindsByLabel(const std::vector<int>& kinds);

}  // namespace qb
