#include "ui/dialogs/properties/display_properties_grid.h"

#include <wx/intl.h>
#include <wx/propgrid/advprops.h>

#include "doc/items/gui/display_toolkit.h"
#include "ui/dialogs/properties/property_editors.h"

namespace qb {

namespace {

ktFontDescription DescribeFont(const wxFont& font) {
    ktFontDescription description;
    if (!font.IsOk()) return description;
    description.pointSize = font.GetPointSize();
    description.family = font.GetFamily();
    description.style = font.GetStyle();
    // The stored weights are the classic numbers: light, normal or bold.
    const int weight = font.GetNumericWeight();
    description.weight = weight >= wxFONTWEIGHT_SEMIBOLD  ? font_code::kWeightBold
                         : weight <= wxFONTWEIGHT_LIGHT ? font_code::kWeightLight
                                                        : font_code::kWeightNormal;
    description.underlined = font.GetUnderlined();
    description.faceName = font.GetFaceName();
    description.encoding = font.GetEncoding() == wxFONTENCODING_SYSTEM ? font_code::kEncodingDefault
                                                                       : static_cast<int>(font.GetEncoding());
    description.ok = true;
    return description;
}

wxPGProperty* MakeChoice(const ktPropertyRowSpec& row, int value) {
    wxPGChoices choices;
    for (const ktPropertyChoice& choice : row.choices) choices.Add(choice.label, choice.value);
    return new wxEnumProperty(row.label, row.name, choices, value);
}

}  // namespace

wxBEGIN_EVENT_TABLE(ktDisplayPropertiesGrid, wxPropertyGrid)
    EVT_PG_CHANGING(wxID_ANY, ktDisplayPropertiesGrid::OnRowChanging)
wxEND_EVENT_TABLE()

void ktDisplayPropertiesGrid::UseOwnRefusals() {
    // A refused value keeps the editor open and its cell marked; the message is the
    // validator's own, which names the range (the grid's would not). The grid takes this
    // only once its window exists.
    SetValidationFailureBehavior(wxPG_VFB_STAY_IN_PROPERTY | wxPG_VFB_MARK_CELL);
}

ktDisplayPropertiesGrid::~ktDisplayPropertiesGrid() {
    // What is left typed in an editor goes with the grid: the toolkit would otherwise
    // commit it while the window is destroyed, and a refused value would put up its
    // message box after the dialog had been closed.
    EditorsValueWasNotModified();
    ClearSelection(false);
    modified_.clear();
}

wxString ktDisplayPropertiesGrid::ShowNameRowName() { return wxS("Output") + MakePropertyRowName(0, kShowNameFlag).Mid(2); }

wxPGProperty* ktDisplayPropertiesGrid::MakeEditor(const ktPropertyRowSpec& row, const ktPropertyRowValue& value) const {
    switch (row.editor) {
    case ktPropertyEditor::kColour:
        return new wxColourProperty(row.label, row.name, ToWxColour(value.colour));
    case ktPropertyEditor::kPointSize:
        return new ktPointSizeProperty(row.label, row.name, row.choices, value.number);
    case ktPropertyEditor::kLineStyle:
        return new ktLineStyleProperty(row.label, row.name, row.choices, value.number);
    case ktPropertyEditor::kLineThickness:
        return new ktLineThicknessProperty(row.label, row.name, row.choices, value.number);
    case ktPropertyEditor::kFillStyle:
        return new ktFillStyleProperty(row.label, row.name, row.choices, value.number);
    case ktPropertyEditor::kFont:
        return new ktFontDataProperty(row.label, row.name, MakeFont(value.font), ToWxColour(value.colour));
    case ktPropertyEditor::kBool:
        return new wxBoolProperty(row.label, row.name, value.flag);
    case ktPropertyEditor::kChoice:
        return MakeChoice(row, value.number);
    case ktPropertyEditor::kInteger:
        return new ktRangedIntProperty(row.label, row.name, value.number, row.min, row.max);
    }
    return nullptr;
}

bool ktDisplayPropertiesGrid::AddItemRows(const ktDisplayProperties& properties, int kind,
                                          const ktPropertyMask& applicable) {
    UseOwnRefusals();
    const std::vector<ktPropertyRowSpec> rows = BuildPropertyRows(kind, applicable, allowZeroTicCount_);
    // No category without rows.
    if (rows.empty()) return false;
    wxPGProperty* category = Append(new wxPropertyCategory(GetKindCategoryName(kind), MakeKindCategoryName(kind)));
    for (const ktPropertyRowSpec& row : rows)
        AppendIn(category, MakeEditor(row, ReadPropertyRow(properties, kind, row)));
    return true;
}

bool ktDisplayPropertiesGrid::AddKindRows(const ktDisplayProperties& properties, int kind) {
    return AddItemRows(properties, kind, GetDisplayPropertyMask(kind));
}

bool ktDisplayPropertiesGrid::AddRowsForKinds(const ktDisplayProperties& properties, const std::vector<int>& kinds) {
    bool all = true;
    for (const int kind : OrderKindsByLabel(kinds)) all = AddKindRows(properties, kind) && all;
    return all;
}

bool ktDisplayPropertiesGrid::AddOutputRows(const ktResultOptions& options, int outputFlags) {
    if ((outputFlags & kShowNameOutputFlag) == 0) return false;
    UseOwnRefusals();
    wxPGProperty* category = Append(new wxPropertyCategory(_("Output"), wxS("Output")));
    // The row shows whether the name is shown: always, unless the result stands on the
    // figure alone, where the stored choice decides and only then can be changed.
    wxPGProperty* row =
        AppendIn(category, new wxBoolProperty(_("Show Name"), ShowNameRowName(), options.GetShowNameEffective()));
    row->Enable(options.ShowsOnlyInDiagram());
    return true;
}

bool ktDisplayPropertiesGrid::IsPropertyModified(const wxPGProperty* property) const {
    return property != nullptr && IsRowModified(property->GetName());
}

std::optional<ktPropertyRowValue> ktDisplayPropertiesGrid::ReadEditor(const ktPropertyRowSpec& row) const {
    wxPGProperty* property = GetPropertyByName(row.name);
    if (property == nullptr || !IsPropertyModified(property)) return std::nullopt;
    ktPropertyRowValue value;
    const wxVariant variant = property->GetValue();
    switch (row.editor) {
    case ktPropertyEditor::kColour: {
        // A row of another type holds no colour and is skipped.
        if (variant.GetType() != wxS("wxColour") && variant.GetType() != wxS("wxColourPropertyValue"))
            return std::nullopt;
        wxColour colour;
        colour << variant;
        if (!colour.IsOk()) return std::nullopt;
        value.colour = FromWxColour(colour);
        return value;
    }
    case ktPropertyEditor::kFont: {
        const auto* font = dynamic_cast<const ktFontDataProperty*>(property);
        if (font == nullptr) return std::nullopt;
        value.font = DescribeFont(font->GetFontValue());
        value.colour = FromWxColour(font->GetColourValue());
        return value;
    }
    case ktPropertyEditor::kBool:
        value.flag = variant.GetBool();
        return value;
    default:
        value.number = static_cast<int>(variant.GetLong());
        return value;
    }
}

ktPropertyChanges ktDisplayPropertiesGrid::GetChangedRows(int kind, const ktPropertyMask& applicable) const {
    ktPropertyChanges changes;
    for (const ktPropertyRowSpec& row : BuildPropertyRows(kind, applicable, allowZeroTicCount_))
        if (const std::optional<ktPropertyRowValue> value = ReadEditor(row)) changes[row.flag] = *value;
    return changes;
}

bool ktDisplayPropertiesGrid::ReadItemRows(ktDisplayProperties& properties, int kind,
                                           const ktPropertyMask& applicable) const {
    return ApplyPropertyChanges(properties, GetChangedRows(kind, applicable));
}

bool ktDisplayPropertiesGrid::ReadKindRows(ktDisplayProperties& properties, int kind) const {
    return ReadItemRows(properties, kind, GetDisplayPropertyMask(kind));
}

std::optional<bool> ktDisplayPropertiesGrid::GetChangedShowName() const {
    wxPGProperty* property = GetPropertyByName(ShowNameRowName());
    if (!IsPropertyModified(property)) return std::nullopt;
    return property->GetValue().GetBool();
}

bool ktDisplayPropertiesGrid::ReadOutputRows(ktResultOptions& options) const {
    const std::optional<bool> showName = GetChangedShowName();
    if (!showName) return false;
    options.ShowName = *showName;
    return true;
}

void ktDisplayPropertiesGrid::OnRowChanging(wxPropertyGridEvent& event) {
    // A child of a composed row (the font's size, its colour) changes that row.
    for (wxPGProperty* property = event.GetProperty(); property != nullptr && !property->IsRoot() &&
                                                       !property->IsCategory();
         property = property->GetParent())
        modified_.insert(property->GetName());
    event.Skip();
}

}  // namespace qb
