/*
 * Decides, without any window, which property rows a display kind gets, and moves values between
 * those rows and a block of display properties. BuildPropertyRows turns a mask into row
 * specifications, ReadPropertyRow fetches the value for one of them, and WritePropertyRow sends a
 * changed value back under the same flag. Reading and writing share three tables that pair a flag
 * with its getter and setter; the text font and its colour are handled apart, as one row. The
 * other functions supply names and labels, order the categories and parse typed integers.
 */
#include "ui/dialogs/properties/display_property_rows.h"

#include <algorithm>
#include <cmath>

#include <wx/intl.h>

namespace qb {

namespace {

// Angles run from -359 to 359, one degree short of a full turn either way.
constexpr int kAngleDegreesLimit = 359;
constexpr int kTransparencyMax = 100;
constexpr int kDecimalDigitsMax = 8;
constexpr int kTicCountMax = 5;
// Stored for the Auto choice of the axis subdivisions; it stands for a mode and is not a count of
// 999.
constexpr int kAutoSubdivisions = 999;

// Integer properties: their getter and setter on a block.
struct NumberAccess {
    int flag;
    // The getter takes the kind because the effective value depends on it, while the setter stores
    // into the block without one.
    int (ktDisplayProperties::*get)(int) const;
    void (ktDisplayProperties::*set)(int);
};
// An integer property needs both an entry here and a row in BuildPropertyRows. With the row alone,
// it would show 0 and WritePropertyRow would return false for it.
constexpr NumberAccess kNumberAccess[] = {
    {kPointSizeFlag, &ktDisplayProperties::GetPointSize, &ktDisplayProperties::SetPointSize},
    {kLineStyleFlag, &ktDisplayProperties::GetLineStyle, &ktDisplayProperties::SetLineStyle},
    {kLineWidthFlag, &ktDisplayProperties::GetLineWidth, &ktDisplayProperties::SetLineWidth},
    {kFillStyleFlag, &ktDisplayProperties::GetFillStyle, &ktDisplayProperties::SetFillStyle},
    {kAxisUnitsFlag, &ktDisplayProperties::GetAxisUnits, &ktDisplayProperties::SetAxisUnits},
    {kAxisSubdivisionsFlag, &ktDisplayProperties::GetAxisSubdivisions, &ktDisplayProperties::SetAxisSubdivisions},
    {kAngleModeFlag, &ktDisplayProperties::GetAngleMode, &ktDisplayProperties::SetAngleMode},
    {kArrowheadSizeFlag, &ktDisplayProperties::GetArrowheadSize, &ktDisplayProperties::SetArrowheadSize},
    {kLineEquationStyleFlag, &ktDisplayProperties::GetLineEquationStyle, &ktDisplayProperties::SetLineEquationStyle},
    {kDecimalDigitsFlag, &ktDisplayProperties::GetDecimalDigits, &ktDisplayProperties::SetDecimalDigits},
    {kAngleDegreesFlag, &ktDisplayProperties::GetAngleDegrees, &ktDisplayProperties::SetAngleDegrees},
    {kTransparencyFlag, &ktDisplayProperties::GetTransparency, &ktDisplayProperties::SetTransparency},
    {kTicCountFlag, &ktDisplayProperties::GetTicCount, &ktDisplayProperties::SetTicCount},
    {kAngleCongruenceStyleFlag, &ktDisplayProperties::GetAngleCongruenceStyle,
     &ktDisplayProperties::SetAngleCongruenceStyle},
};

struct BoolAccess {
    int flag;
    bool (ktDisplayProperties::*get)(int) const;
    void (ktDisplayProperties::*set)(bool);
};
// Each value type has its own table because the type of a member function pointer fixes what the
// getter returns and the setter accepts.
constexpr BoolAccess kBoolAccess[] = {
    {kAxisLabelsFlag, &ktDisplayProperties::GetAxisLabels, &ktDisplayProperties::SetAxisLabels},
    {kVisibleFlag, &ktDisplayProperties::GetVisible, &ktDisplayProperties::SetVisible},
    {kPinnedFlag, &ktDisplayProperties::GetPinned, &ktDisplayProperties::SetPinned},
    {kHideSymbolFlag, &ktDisplayProperties::GetHideSymbol, &ktDisplayProperties::SetHideSymbol},
    {kHideDuringDragFlag, &ktDisplayProperties::GetHideDuringDrag, &ktDisplayProperties::SetHideDuringDrag},
    {kSmartBoardModeFlag, &ktDisplayProperties::GetSmartBoardMode, &ktDisplayProperties::SetSmartBoardMode},
    {kArrowheadVisibleFlag, &ktDisplayProperties::GetArrowheadVisible, &ktDisplayProperties::SetArrowheadVisible},
};

struct ColourAccess {
    int flag;
    ktColour (ktDisplayProperties::*get)(int) const;
    void (ktDisplayProperties::*set)(const ktColour&);
};
// The text colour is absent because it belongs to the font row, which is handled before any table
// is searched.
constexpr ColourAccess kColourAccess[] = {
    {kPointColorFlag, &ktDisplayProperties::GetPointColor, &ktDisplayProperties::SetPointColor},
    {kLineColorFlag, &ktDisplayProperties::GetLineColor, &ktDisplayProperties::SetLineColor},
    {kFillColorFlag, &ktDisplayProperties::GetFillColor, &ktDisplayProperties::SetFillColor},
};

// Returns a pointer into the table, or null, which callers take as the cue to try the next table.
// The size is deduced, so a table can grow without other changes.
template <typename Access, std::size_t N>
const Access* FindAccess(const Access (&table)[N], int flag) {
    for (const Access& access : table)
        if (access.flag == flag) return &access;
    return nullptr;
}

// Labels are translated on each call, so the lists passed in hold the untranslated message keys.
std::vector<ktPropertyChoice> Choices(const std::vector<std::pair<const char*, int>>& entries) {
    std::vector<ktPropertyChoice> choices;
    for (const auto& [label, value] : entries) choices.push_back({wxGetTranslation(label), value});
    return choices;
}

// Both ends are included and each label is its own value: 1 to 6 gives six choices, and a first
// above last gives none.
std::vector<ktPropertyChoice> NumberedChoices(int first, int last) {
    std::vector<ktPropertyChoice> choices;
    for (int n = first; n <= last; ++n) choices.push_back({wxString::Format(wxS("%d"), n), n});
    return choices;
}

// Zero and one are written out because their wording does not fit the loop's format; the loop adds
// 2 to 8, making nine choices. The blank that ends the second label is part of the key looked up
// for translation.
std::vector<ktPropertyChoice> DecimalDigitChoices() {
    std::vector<ktPropertyChoice> choices{{wxGetTranslation("0 Digits"), 0}, {wxGetTranslation("1 Digit "), 1}};
    for (int n = 2; n <= kDecimalDigitsMax; ++n)
        choices.push_back({wxString::Format(wxGetTranslation("%d Digits"), n), n});
    return choices;
}

// The range stays 0 to 0 here; IntegerRow is the one that sets it.
ktPropertyRowSpec Row(int kind, int flag, const wxString& label, ktPropertyEditor editor,
                      std::vector<ktPropertyChoice> choices = {}) {
    ktPropertyRowSpec row;
    row.flag = flag;
    row.name = MakePropertyRowName(kind, flag);
    row.label = label;
    row.editor = editor;
    row.choices = std::move(choices);
    return row;
}

// The label must be a format with two integer placeholders, filled with min and then max. A
// doubled percent sign prints one, so the transparency label ends in "(0% to 100%)".
ktPropertyRowSpec IntegerRow(int kind, int flag, const wxString& label, int min, int max) {
    ktPropertyRowSpec row = Row(kind, flag, wxString::Format(label, min, max), ktPropertyEditor::kInteger);
    row.min = min;
    row.max = max;
    return row;
}

}  // namespace

const std::vector<std::pair<const char*, int>>& FillStyleChoices() {
    // Built once, so the returned reference stays valid. The labels are kept untranslated because
    // a translation stored here would not follow a later change of language.
    static const std::vector<std::pair<const char*, int>> choices = {
        {"Solid", 100},         {"None", 106},      {"Backward diagonal hatch", 111}, {"Cross-diagonal hatch", 112},
        {"Forward diagonal hatch", 113}, {"Cross hatch", 114}, {"Horizontal hatch", 115},   {"Vertical hatch", 116}};
    return choices;
}

wxString MakeKindCategoryName(int kind) { return FormatTwoDigits(kind); }

// Builds the configuration key for a mask holding just this flag and drops its first dot. The dot
// has to go because wxPropertyGrid reads a dotted name as a path from a parent property to its
// child.
wxString MakePropertyRowName(int kind, int flag) {
    wxString name = MakeDisplayConfigKey(kind, ktPropertyMask::Of({flag}));
    name.Replace(wxS("."), wxString(), false);
    return name;
}

wxString GetKindCategoryLabel(int kind) { return wxGetTranslation(GetDisplayKindName(kind)); }

// The order of the tests below is the order of the rows in the grid. A flag in the mask that no
// test asks for simply gives no row.
std::vector<ktPropertyRowSpec> BuildPropertyRows(int kind, const ktPropertyMask& applicable, bool allowZeroTicCount) {
    using E = ktPropertyEditor;
    const auto has = [&applicable](int flag) { return applicable.Test(flag); };
    std::vector<ktPropertyRowSpec> rows;
    const auto add = [&](ktPropertyRowSpec row) { rows.push_back(std::move(row)); };
    if (has(kPointColorFlag)) add(Row(kind, kPointColorFlag, _("Point Color"), E::kColour));
    if (has(kPointSizeFlag)) add(Row(kind, kPointSizeFlag, _("Point Size"), E::kPointSize, NumberedChoices(1, 6)));
    if (has(kLineColorFlag)) add(Row(kind, kLineColorFlag, _("Line Color"), E::kColour));
    if (has(kLineStyleFlag))
        add(Row(kind, kLineStyleFlag, _("Line Style"), E::kLineStyle,
                Choices({{"Solid", line_style::kSolid},
                         {"Dot", line_style::kDot},
                         {"Long dash", line_style::kLongDash},
                         {"Short dash", line_style::kShortDash},
                         {"Dot dash", line_style::kDotDash}})));
    if (has(kLineWidthFlag))
        add(Row(kind, kLineWidthFlag, _("Line Thickness"), E::kLineThickness, NumberedChoices(1, 5)));
    if (has(kFillColorFlag)) add(Row(kind, kFillColorFlag, _("Fill Color"), E::kColour));
    if (has(kFillStyleFlag))
        add(Row(kind, kFillStyleFlag, _("Fill Style"), E::kFillStyle,
                Choices(FillStyleChoices())));
    // Either flag brings up the one font row, named after the text-font flag. A mask with both
    // gets no second row, and a mask with only the text colour still gets an editor.
    if (has(kTextFontFlag) || has(kTextColorFlag)) add(Row(kind, kTextFontFlag, _("Font"), E::kFont));
    if (has(kAxisLabelsFlag)) add(Row(kind, kAxisLabelsFlag, _("Show Labels"), E::kBool));
    if (has(kAxisUnitsFlag))
        add(Row(kind, kAxisUnitsFlag, _("Units"), E::kChoice, Choices({{"Decimal", 0}, {"Degrees", 1}, {"Radians", 2}})));
    // The list reads Auto (999), None (0), then 2, 4, 5, 8 and 10, so the values are not in rising
    // order.
    if (has(kAxisSubdivisionsFlag)) {
        std::vector<ktPropertyChoice> choices = Choices({{"Auto", kAutoSubdivisions}, {"None", 0}});
        for (const int n : {2, 4, 5, 8, 10}) choices.push_back({wxString::Format(wxS("%d"), n), n});
        add(Row(kind, kAxisSubdivisionsFlag, _("Subdivisions"), E::kChoice, std::move(choices)));
    }
    if (has(kVisibleFlag)) add(Row(kind, kVisibleFlag, _("Visible"), E::kBool));
    if (has(kAngleModeFlag))
        add(Row(kind, kAngleModeFlag, _("Angle Mode"), E::kChoice, Choices({{"Radians", 0}, {"Degrees", 1}})));
    if (has(kArrowheadSizeFlag))
        add(Row(kind, kArrowheadSizeFlag, _("Segment Arrow Heads"), E::kChoice,
                Choices({{"None", 0}, {"Start Point", 1}, {"End Point", 2}, {"Mid Point", 3}, {"Start And End Points", 4}})));
    if (has(kLineEquationStyleFlag))
        add(Row(kind, kLineEquationStyleFlag, _("Line Equation Style"), E::kChoice,
                Choices({{"ax+by+c=0", 0}, {"y=mx+b", 1}})));
    if (has(kPinnedFlag)) add(Row(kind, kPinnedFlag, _("Pinned"), E::kBool));
    if (has(kHideSymbolFlag))
        add(Row(kind, kHideSymbolFlag, kind == kExpressionDisplayKind ? _("Hide Expression") : _("Hide Symbol"), E::kBool));
    if (has(kDecimalDigitsFlag))
        add(Row(kind, kDecimalDigitsFlag, wxString::Format(_("Decimal Digits (%d to %d)"), 0, kDecimalDigitsMax),
                E::kChoice, DecimalDigitChoices()));
    if (has(kAngleDegreesFlag))
        add(IntegerRow(kind, kAngleDegreesFlag, _("Angle In Degrees (%d to %d)"), -kAngleDegreesLimit,
                       kAngleDegreesLimit));
    // Only the label depends on the fill style; the flag and the range of 0 to 100 are the same in
    // both cases.
    if (has(kTransparencyFlag))
        add(IntegerRow(kind, kTransparencyFlag,
                       has(kFillStyleFlag) ? _("Fill Transparency (%d%% to %d%%)") : _("Transparency (%d%% to %d%%)"), 0,
                       kTransparencyMax));
    if (has(kHideDuringDragFlag)) add(Row(kind, kHideDuringDragFlag, _("Hide during drag"), E::kBool));
    if (has(kSmartBoardModeFlag)) add(Row(kind, kSmartBoardModeFlag, _("Smartboard mode"), E::kBool));
    // With zero allowed the choices are 0 to 5, otherwise 1 to 5.
    if (has(kTicCountFlag))
        add(Row(kind, kTicCountFlag, _("Tic/Arc Count"), E::kChoice, NumberedChoices(allowZeroTicCount ? 0 : 1, kTicCountMax)));
    // The codes run against the list order (None is 2, Arcs is 0), so what is stored has to be the
    // choice's value and not its index.
    if (has(kAngleCongruenceStyleFlag))
        add(Row(kind, kAngleCongruenceStyleFlag, _("Congruence Style"), E::kChoice,
                Choices({{"None", 2}, {"Tics", 1}, {"Arcs", 0}})));
    if (has(kArrowheadVisibleFlag)) add(Row(kind, kArrowheadVisibleFlag, _("Angle Arrow Heads"), E::kBool));
    return rows;
}

// Fills only the members the row's editor uses and leaves the rest at their defaults. The font row
// is recognised by its editor, the others by the table that holds their flag.
ktPropertyRowValue ReadPropertyRow(const ktDisplayProperties& properties, int kind, const ktPropertyRowSpec& row) {
    ktPropertyRowValue value;
    if (row.editor == ktPropertyEditor::kFont) {
        value.font = properties.GetTextFont(kind);
        value.colour = properties.GetTextColor(kind);
    } else if (const NumberAccess* number = FindAccess(kNumberAccess, row.flag)) {
        value.number = (properties.*number->get)(kind);
    } else if (const BoolAccess* flag = FindAccess(kBoolAccess, row.flag)) {
        value.flag = (properties.*flag->get)(kind);
    } else if (const ColourAccess* colour = FindAccess(kColourAccess, row.flag)) {
        value.colour = (properties.*colour->get)(kind);
    }
    return value;
}

// Needs only the flag and no row specification, so a map of changes can be applied without
// rebuilding the rows.
bool WritePropertyRow(ktDisplayProperties& properties, int flag, const ktPropertyRowValue& value) {
    if (flag == kTextFontFlag || flag == kTextColorFlag) {
        // Font and colour are checked one by one: with an unusable font and a usable colour, only
        // the colour is written and the result is still true.
        if (value.font.IsOk()) properties.SetTextFont(value.font);
        if (value.colour.IsOk()) properties.SetTextColor(value.colour);
        return value.font.IsOk() || value.colour.IsOk();
    }
    // The number goes to the setter as given; a row's min and max play no part here.
    if (const NumberAccess* number = FindAccess(kNumberAccess, flag)) {
        (properties.*number->set)(value.number);
        return true;
    }
    if (const BoolAccess* access = FindAccess(kBoolAccess, flag)) {
        (properties.*access->set)(value.flag);
        return true;
    }
    if (const ColourAccess* colour = FindAccess(kColourAccess, flag)) {
        // An unusable colour leaves the property untouched and does not count as a write, even
        // though the flag has a row.
        if (!value.colour.IsOk()) return false;
        (properties.*colour->set)(value.colour);
        return true;
    }
    return false;
}

bool ApplyPropertyChanges(ktDisplayProperties& properties, const ktPropertyChanges& changes) {
    bool written = false;
    // The write stands before the || so that it runs for each change, even after an earlier one
    // has succeeded. The map hands the changes over in rising flag order.
    for (const auto& [flag, value] : changes) written = WritePropertyRow(properties, flag, value) || written;
    return written;
}

std::optional<int> ParseRangedInteger(const wxString& text, int min, int max) {
    // With the bounds reversed, the range check at the end would refuse every number.
    if (min > max) std::swap(min, max);
    // Blanks are dropped at the two ends only; one in the middle, as in "1 2", fails the character
    // check.
    const wxString trimmed = wxString(text).Trim(true).Trim(false);
    // What the numeric filter would not have let through is no number at all.
    for (const wxUniChar c : trimmed)
        if (!wxString(wxS("0123456789+-.eE")).Contains(wxString(c))) return std::nullopt;
    long whole = 0;
    double number = 0;
    // Succeeds only when the entire text is a base-10 whole number. "12.7" and "1e2" fail here and
    // go on to the decimal branch, which gives 12 and 100.
    if (trimmed.ToLong(&whole, 10)) {
        number = static_cast<double>(whole);
    } else if (trimmed.ToCDouble(&number) || trimmed.ToDouble(&number)) {
        // Infinity and not-a-number have no whole part, so they are refused before truncation.
        if (!std::isfinite(number)) return std::nullopt;
        // Truncation comes before the range check, so "359.9" passes a limit of 359 as 359, and
        // "-0.5" becomes 0.
        number = std::trunc(number);
    } else {
        // Allowed characters that form no number, such as a lone minus sign, also count as 0. That
        // 0 must still lie in the range, so 1 to 5 refuses it.
        number = 0;
    }
    // The comparison is made in double, so 3000000000 is refused here before the cast to int could
    // overflow.
    if (number < min || number > max) return std::nullopt;
    return static_cast<int>(number);
}

wxString RangeRefusalMessage(int min, int max) {
    // The same swap as in ParseRangedInteger, so the message names the bounds from low to high.
    if (min > max) std::swap(min, max);
    return wxString::Format(_("Value out of range: enter a whole number from %d to %d."), min, max);
}

wxString RangeRefusalCaption() { return _("Validation conflict"); }

std::vector<int> OrderKindsByLabel(const std::vector<int>& kinds) {
    // Keying by label sorts and merges in one step. If kinds 3 and 9 shared a label, 9 would
    // overwrite 3 and only 9 would be returned.
    std::map<wxString, int> byLabel;  // wxString orders by character codes
    for (const int kind : kinds) byLabel[GetKindCategoryLabel(kind)] = kind;
    std::vector<int> ordered;
    for (const auto& [label, kind] : byLabel) ordered.push_back(kind);
    return ordered;
}

}  // namespace qb
