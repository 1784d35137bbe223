/*
 * Shows display properties and result options as rows of a wxPropertyGrid and hands back only what
 * the user touched. Row specifications built from a kind and a mask drive both directions: they
 * create the editors, and when rebuilt later they find those editors again by name. The set of
 * changed row names, filled while the user edits, decides which editors the reading methods look
 * at. Output rows also keep a working copy of the options, from which they are refreshed after an
 * edit to one of them. Rows must be added before anything can be read back.
 */
#include "ui/dialogs/properties/display_properties_grid.h"

#include <wx/intl.h>
#include <wx/propgrid/advprops.h>

#include "doc/items/gui/display_toolkit.h"
#include "ui/dialogs/properties/property_editors.h"

namespace qb {

namespace {

// An unusable font gives the default description and returns before the line that sets ok.
ktFontDescription DescribeFont(const wxFont& font) {
    ktFontDescription description;
    if (!font.IsOk()) return description;
    description.pointSize = font.GetPointSize();
    description.family = font.GetFamily();
    description.style = font.GetStyle();
    // The stored weights are the classic numbers: light, normal or bold.
    const int weight = font.GetNumericWeight();
    // Weights from semibold (600) up become bold and those up to light (300) become light, so 700
    // is stored as bold, 500 as normal and 200 as light.
    description.weight = weight >= wxFONTWEIGHT_SEMIBOLD  ? font_code::kWeightBold
                         : weight <= wxFONTWEIGHT_LIGHT ? font_code::kWeightLight
                                                        : font_code::kWeightNormal;
    description.underlined = font.GetUnderlined();
    description.faceName = font.GetFaceName();
    // The system encoding is stored as a default code of its own; other encodings keep the
    // toolkit's number.
    description.encoding = font.GetEncoding() == wxFONTENCODING_SYSTEM ? font_code::kEncodingDefault
                                                                       : static_cast<int>(font.GetEncoding());
    description.ok = true;
    return description;
}

// The font row edits the font and the text colour in one editor, so both travel in a single
// wxFontData. ReadEditor takes them apart again.
wxFontData MakeFontData(const ktPropertyRowValue& value) {
    wxFontData data;
    data.SetInitialFont(MakeFont(value.font));
    data.SetColour(ToWxColour(value.colour));
    return data;
}

// The enumeration property selects by stored value, not by list position, so choices may be listed
// in an order unlike their codes.
wxPGProperty* MakeChoice(const ktPropertyRowSpec& row, int value) {
    wxPGChoices choices;
    for (const ktPropertyChoice& choice : row.choices) choices.Add(choice.label, choice.value);
    return new wxEnumProperty(row.label, row.name, choices, value);
}

}  // namespace

// Changing rows are recorded through this table in every grid. The handler for finished changes is
// bound only in AddOutputRows, because just the Output rows need it.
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
    // The argument false closes the selected editor without validating it, so a refusal cannot
    // keep the selection alive.
    ClearSelection(false);
    modified_.clear();
}

wxString ktDisplayPropertiesGrid::ShowNameRowName() { return MakePropertyRowName(kOutputRowsKind, kShowNameFlag); }

// The returned property is owned by nobody until AddItemRows appends it; from then on the grid
// deletes it.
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
        return new ktFontDataProperty(row.label, row.name, MakeFontData(value));
    case ktPropertyEditor::kBool:
        return new wxBoolProperty(row.label, row.name, value.flag);
    case ktPropertyEditor::kChoice:
        return MakeChoice(row, value.number);
    case ktPropertyEditor::kInteger:
        return new ktRangedIntProperty(row.label, row.name, value.number, row.min, row.max);
    }
    // Reached only for an editor value without a case. Leaving out a default lets compilers that
    // check enum switches point at a newly added editor.
    return nullptr;
}

bool ktDisplayPropertiesGrid::AddItemRows(const ktDisplayProperties& properties, int kind,
                                          const ktPropertyMask& applicable) {
    // Repeated on each call because either this method or AddOutputRows may be the first to add
    // rows.
    UseOwnRefusals();
    const std::vector<ktPropertyRowSpec> rows = BuildPropertyRows(kind, applicable, allowZeroTicCount_);
    // No category without rows.
    if (rows.empty()) return false;
    // The category is named by the kind's digits alone, so it cannot clash with its rows, whose
    // names have the flag digits appended.
    wxPGProperty* category = Append(new wxPropertyCategory(GetKindCategoryName(kind), MakeKindCategoryName(kind)));
    for (const ktPropertyRowSpec& row : rows)
        AppendIn(category, MakeEditor(row, ReadPropertyRow(properties, kind, row)));
    return true;
}

// The mask comes from the kind itself. ReadKindRows uses the same mask, so rows added here are
// read back there.
bool ktDisplayPropertiesGrid::AddKindRows(const ktDisplayProperties& properties, int kind) {
    return AddItemRows(properties, kind, GetDisplayPropertyMask(kind));
}

bool ktDisplayPropertiesGrid::AddRowsForKinds(const ktDisplayProperties& properties, const std::vector<int>& kinds) {
    bool all = true;
    // AddKindRows stands to the left of && so that it still runs after an earlier kind had no
    // rows. The other way round, the first failure would drop all later categories.
    for (const int kind : OrderKindsByLabel(kinds)) all = AddKindRows(properties, kind) && all;
    return all;
}

bool ktDisplayPropertiesGrid::AddOutputRows(const ktResultOptions& options, int outputFlags) {
    const std::vector<ktOutputRowSpec> rows = BuildOutputRows(outputFlags);
    if (rows.empty()) return false;
    UseOwnRefusals();
    // The flag word is kept because refreshing, change handling and reading all rebuild the row
    // list from it.
    outputFlags_ = outputFlags;
    // Edits to the true/false rows go to this copy, so the caller's options stay as they were
    // until ReadOutputRows is called.
    working_ = options;
    wxPGProperty* category =
        Append(new wxPropertyCategory(_("Output"), MakeKindCategoryName(kOutputRowsKind)));
    // The rows start with the placeholders 0 and false. RefreshOutputRows sets the real values and
    // enabled states once all of them exist.
    for (const ktOutputRowSpec& row : rows) {
        if (row.isLevel) {
            wxPGChoices choices;
            for (const ktPropertyChoice& choice : SizeLevelChoices()) choices.Add(choice.label, choice.value);
            AppendIn(category, new wxEnumProperty(row.label, row.name, choices, 0));
        } else {
            AppendIn(category, new wxBoolProperty(row.label, row.name, false));
        }
    }
    Bind(wxEVT_PG_CHANGED, &ktDisplayPropertiesGrid::OnOutputRowChanged, this);
    RefreshOutputRows();
    return true;
}

// Values set from code raise no changing or changed event, so rows that merely follow another row
// are not recorded as modified, and OnOutputRowChanged is not entered again.
void ktDisplayPropertiesGrid::RefreshOutputRows() {
    for (const ktOutputRowSpec& row : BuildOutputRows(outputFlags_)) {
        wxPGProperty* property = GetPropertyByName(row.name);
        if (property == nullptr) continue;
        const ktOutputRowState state = OutputRowState(working_, row.bit, ktResultOptions::GetSizeLevel());
        if (row.isLevel)
            property->SetValue(static_cast<long>(state.level));
        else
            property->SetValue(state.value);
        EnableProperty(property, state.enabled);
    }
    RefreshGrid();
}

// Applies one finished edit and then refreshes all Output rows, since one option can affect the
// value or enabled state of others. Rows of other categories match no name here and have no
// effect.
void ktDisplayPropertiesGrid::OnOutputRowChanged(wxPropertyGridEvent& event) {
    event.Skip();
    const wxPGProperty* property = event.GetProperty();
    if (property == nullptr) return;
    for (const ktOutputRowSpec& row : BuildOutputRows(outputFlags_)) {
        if (row.name != property->GetName()) continue;
        // The size level is program-wide: it changes at once, not in the working copy.
        if (row.isLevel)
            ktResultOptions::SetSizeLevel(static_cast<int>(property->GetValue().GetLong()));
        else
            ChangeOutputRow(working_, row.bit, property->GetValue().GetBool());
        RefreshOutputRows();
        return;
    }
}

// A null property counts as unmodified. Callers can therefore pass the result of GetPropertyByName
// straight in and dereference it only after a true answer.
bool ktDisplayPropertiesGrid::IsPropertyModified(const wxPGProperty* property) const {
    return property != nullptr && IsRowModified(property->GetName());
}

// Gives nothing for a row that is absent or untouched. Without that test, effective values that
// were only being shown would be written back as the block's own.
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
        // A row of another type holds no font data and is skipped.
        wxFontData data;
        if (!FontDataFromVariant(variant, data)) return std::nullopt;
        value.font = DescribeFont(data.GetChosenFont());
        value.colour = FromWxColour(data.GetColour());
        return value;
    }
    case ktPropertyEditor::kBool:
        value.flag = variant.GetBool();
        return value;
    // The remaining editors (point size, line style and thickness, fill style, choice, integer)
    // are all read as a number, which is the stored code and not a list position.
    default:
        value.number = static_cast<int>(variant.GetLong());
        return value;
    }
}

// The result is keyed by property flag. A font row yields one entry under the text-font flag even
// if only its colour was edited, and that entry carries both font and colour.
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

// The size level row is left out because its value is a number; GetChangedSizeLevel reads it.
std::map<int, bool> ktDisplayPropertiesGrid::GetChangedOutputRows() const {
    std::map<int, bool> changed;
    for (const ktOutputRowSpec& row : BuildOutputRows(outputFlags_)) {
        const wxPGProperty* property = GetPropertyByName(row.name);
        if (!row.isLevel && IsPropertyModified(property)) changed[row.bit] = property->GetValue().GetBool();
    }
    return changed;
}

std::optional<int> ktDisplayPropertiesGrid::GetChangedSizeLevel() const {
    const wxPGProperty* property =
        GetPropertyByName(MakePropertyRowName(kOutputRowsKind, kMaximumSizeOnDiagramFlag));
    if (!IsPropertyModified(property)) return std::nullopt;
    return static_cast<int>(property->GetValue().GetLong());
}

// An empty result means the row was not touched, which differs from a row the user changed to
// false.
std::optional<bool> ktDisplayPropertiesGrid::GetChangedShowName() const {
    const std::map<int, bool> changed = GetChangedOutputRows();
    const auto found = changed.find(kShowNameRow);
    if (found == changed.end()) return std::nullopt;
    return found->second;
}

bool ktDisplayPropertiesGrid::ReadOutputRows(ktResultOptions& options) const {
    // Each write below stands before the || so that an earlier success does not skip the later
    // ones.
    bool written = false;
    // Only what the user changed: rows that merely show a new value after another row
    // changed leave the options alone.
    for (const auto& [bit, value] : GetChangedOutputRows()) written = ChangeOutputRow(options, bit, value) || written;
    if (const std::optional<int> level = GetChangedSizeLevel()) written = ktResultOptions::SetSizeLevel(*level) || written;
    return written;
}

// Runs while the change is still pending, so names are recorded before the new value is stored.
// The walk upwards stops below the category, whose own name stays out of the set.
void ktDisplayPropertiesGrid::OnRowChanging(wxPropertyGridEvent& event) {
    // A child of a composed row (the font's size, its colour) changes that row.
    for (wxPGProperty* property = event.GetProperty(); property != nullptr && !property->IsRoot() &&
                                                       !property->IsCategory();
         property = property->GetParent())
        modified_.insert(property->GetName());
    event.Skip();
}

}  // namespace qb
