/*
 * Runs the modal dialogs in which a user types the formulas and range of a function curve, or
 * picks the variable and range of a locus or envelope. Each dialog builds its window on the first
 * Load and fills its fields before it is shown. Validate turns the typed text into a problem or
 * none, and Explain reports a problem at its field; after OK the same text is read once more into
 * the caller's values. A non-null type_ or variable_ marks a complete load, so the other methods
 * test it before touching controls. The variable last used is shared by all trace dialogs of one
 * kind.
 */
#include "ui/dialogs/curves/curve_dialogs.h"

#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "doc/items/angle_mode.h"
#include "doc/items/display/config_ex.h"
#include "doc/items/variables.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "ui/dialogs/curves/curve_range_edit.h"
#include "ui/dialogs/curves/function_edit.h"
#include "ui/widgets/xml_resource_ex.h"

namespace qb {

namespace {

using Field = ktCurveDomainCheck::Field;

// These are also the positions of the entries in the type choice: its selection goes straight to
// ShowType and into the entry's kind. The layout must list graph, polar and parametric in this
// order.
constexpr int kGraph = 0;
constexpr int kPolar = 1;
constexpr int kParametric = 2;

// The configuration keys of the remembered variables.
const wxString kLocusVariableKey = wxS("LocusEdit.DefaultLocusVariable");
const wxString kEnvelopeVariableKey = wxS("EnvelopeEdit.DefaultEnvelopeVariable");

// Read once per run from the configuration, written back only when it changes.
struct RememberedVariable {
    // Tells a name that was looked up and found empty from one not looked up yet.
    bool loaded = false;
    wxString name;
};

// Hands out a reference to the static itself, so callers change the shared state in place. Loci
// and envelopes have one each and do not overwrite each other's choice.
RememberedVariable& Remembered(bool envelope) {
    static RememberedVariable locus;
    static RememberedVariable trace;
    return envelope ? trace : locus;
}

}  // namespace

// --- The range fields ------------------------------------------------------------------------

std::vector<wxString> ktDomainDialog::VariableNames(const ktDoc& doc) {
    std::vector<wxString> names;
    for (const auto& [name, variable] : doc.GetVariables().GetVariables()) names.emplace_back(name);
    return names;
}

// Builds the window on this object from the named layout, then finds the two range fields. The
// cast gives null both for a missing control and for one of another class, and either makes the
// load fail although the window then exists already.
bool ktDomainDialog::LoadLayout(const wxString& layout, const char* startName, const char* endName) {
    if (doc_ == nullptr) return false;
    wxXmlResource* layouts = wxXmlResourceEx::Get();
    if (layouts == nullptr || !layouts->LoadDialog(this, parent_, layout)) return false;
    start_ = dynamic_cast<wxTextCtrl*>(FindWindow(wxXmlResource::GetXRCID(startName)));
    end_ = dynamic_cast<wxTextCtrl*>(FindWindow(wxXmlResource::GetXRCID(endName)));
    return start_ != nullptr && end_ != nullptr;
}

// Null means that no range field belongs to the problem. The derived dialogs answer for their own
// fields first and leave the rest to this one.
wxTextCtrl* ktDomainDialog::FieldOf(Field field) const {
    if (field == Field::kStart) return start_;
    if (field == Field::kEnd) return end_;
    return nullptr;
}

// True when there is nothing to explain. The message comes before the focus is set, so that the
// field has the focus once the box is closed.
bool ktDomainDialog::Explain(const ktCurveDomainCheck::Problem& problem) {
    if (problem.IsNone()) return true;
    wxMessageBox(problem.message, problem.caption, wxOK | wxICON_ERROR, this);
    if (wxTextCtrl* field = FieldOf(problem.field)) {
        field->SetFocus();
        // The caret at the fault of a formula; otherwise the whole text, to be typed over.
        if (problem.caret >= 0)
            field->SetInsertionPoint(problem.caret);
        else
            field->SelectAll();
    }
    return false;
}

// --- Function graphs, polar and parametric curves ----------------------------------------------

bool ktFunctionDialog::Load() {
    // A handle means that an earlier call got as far as creating the window. It is not loaded
    // twice; the outcome of that attempt is given again.
    if (GetHandle() != nullptr) return type_ != nullptr;
    if (!LoadLayout(wxS("FUNCTION_DIALOG"), "EDIT_FUNCTION_START", "EDIT_FUNCTION_END")) return false;
    type_ = XRCCTRL(*this, "EDIT_FUNCTION_TYPE", wxChoice);
    first_ = XRCCTRL(*this, "EDIT_FUNCTION_EQ1", wxTextCtrl);
    second_ = XRCCTRL(*this, "EDIT_FUNCTION_EQ2", wxTextCtrl);
    firstName_ = XRCCTRL(*this, "EDIT_FUNCTION_EQ1_NAME", wxStaticText);
    secondName_ = XRCCTRL(*this, "EDIT_FUNCTION_EQ2_NAME", wxStaticText);
    // Three entries are needed because kinds up to 2 are selected by position. Clearing type_
    // marks the whole dialog as unusable, even if only another control is missing.
    if (!type_ || !first_ || !second_ || !firstName_ || !secondName_ || type_->GetCount() < 3) {
        type_ = nullptr;
        return false;
    }
    // Selecting from code sends no choice event, so ShowType is called directly below.
    type_->SetSelection(kGraph);
    type_->Bind(wxEVT_CHOICE, &ktFunctionDialog::OnTypeChanged, this);
    ShowType(kGraph);
    return true;
}

bool ktFunctionDialog::RunForNewFunction(ktFunctionValues& values) {
    if (!Load() || ShowModal() != wxID_OK) return false;
    return ktCurveDomainCheck::ReadFunction(GetEntry(), GetAngleMode() == kDegreesAngleMode, values).IsNone();
}

bool ktFunctionDialog::RunForFunction(const ktFunctionEntry& present, ktFunctionValues& values) {
    if (!Load()) return false;
    // ShowType comes first because it enables the fields and writes sample formulas and a sample
    // range; called later, it would wipe out the present values and undo the disabling.
    type_->SetSelection(present.kind);
    ShowType(present.kind);
    // An existing function keeps its type.
    type_->Disable();
    first_->ChangeValue(present.first);
    second_->ChangeValue(present.second);
    start_->ChangeValue(present.start);
    end_->ChangeValue(present.end);
    // Kept in the dialog so that GetEntry passes it on together with the emptied formulas.
    equationsFixed_ = present.equationsFixed;
    if (equationsFixed_) {
        // An image of another curve follows that curve's formulas: only its range is typed.
        first_->ChangeValue(wxString());
        second_->ChangeValue(wxString());
        first_->Disable();
        second_->Disable();
    }
    if (ShowModal() != wxID_OK) return false;
    return ktFunctionEdit::Read(GetEntry(), GetAngleMode() == kDegreesAngleMode, values).IsNone();
}

// Reads into a local that is thrown away; only the problem counts here. The caller's values are
// filled after the dialog closes.
bool ktFunctionDialog::Validate() {
    if (type_ == nullptr) return true;
    ktFunctionValues values;
    return Explain(ktCurveDomainCheck::ReadFunction(GetEntry(), false, values));
}

ktFunctionEntry ktFunctionDialog::GetEntry() const {
    ktFunctionEntry entry;
    if (type_ == nullptr) return entry;
    entry.kind = type_->GetSelection();
    entry.first = first_->GetValue();
    entry.second = second_->GetValue();
    entry.start = start_->GetValue();
    entry.end = end_->GetValue();
    entry.equationsFixed = equationsFixed_;
    return entry;
}

// The letters a and b stand in when there is no document or engine, or for whichever name the
// engine does not supply.
void ktFunctionDialog::FreshNames(wxString& first, wxString& second) const {
    first = wxS("a");
    second = wxS("b");
    constraint_engine* engine = doc_ ? doc_->GetEngine() : nullptr;
    if (engine == nullptr) return;
    HBName name;
    if (engine->NextName(name, 0, true)) first = name.GetText();
    if (engine->NextName(name, 0, false)) second = name.GetText();
}

// Resets every field to a sample for the kind, so formulas and range typed before are lost. With
// the names a and b, a parametric curve gets X= "a*T^2", Y= "T+b" and the range -2 to 2; a graph
// gets "a*X^2+b" and an empty range.
void ktFunctionDialog::ShowType(int kind) {
    if (type_ == nullptr) return;
    wxString a;
    wxString b;
    FreshNames(a, b);
    const bool parametric = kind == kParametric;
    first_->Enable();
    start_->Enable();
    end_->Enable();
    second_->Enable(parametric);
    secondName_->Enable(parametric);
    if (kind == kGraph) {
        firstName_->SetLabel(wxS("Y="));
        first_->ChangeValue(a + wxS("*X^2+") + b);
        start_->ChangeValue(wxString());
        end_->ChangeValue(wxString());
    } else if (kind == kPolar) {
        firstName_->SetLabel(wxS("r="));
        first_->ChangeValue(a + wxS("*T+") + b);
        start_->ChangeValue(wxS("0"));
        end_->ChangeValue(wxS("6.28"));
    } else {
        firstName_->SetLabel(wxS("X="));
        first_->ChangeValue(a + wxS("*T^2"));
        start_->ChangeValue(wxS("-2"));
        end_->ChangeValue(wxS("2"));
    }
    secondName_->SetLabel(parametric ? wxS("Y=") : wxString());
    second_->ChangeValue(parametric ? wxS("T+") + b : wxString());
    Layout();
    Update();
}

wxTextCtrl* ktFunctionDialog::FieldOf(Field field) const {
    if (field == Field::kFirstEquation) return first_;
    if (field == Field::kSecondEquation) return second_;
    return ktDomainDialog::FieldOf(field);
}

void ktFunctionDialog::OnTypeChanged(wxCommandEvent& /*event*/) { ShowType(type_->GetSelection()); }

// --- Loci and envelopes --------------------------------------------------------------------------

wxString ktTraceDialog::GetDefaultVariable(bool envelope) {
    RememberedVariable& remembered = Remembered(envelope);
    if (!remembered.loaded) {
        // Set before the configuration is asked: without one the name stays empty, and no further
        // attempt is made until ForgetDefaultVariables.
        remembered.loaded = true;
        if (wxConfigBase* config = wxConfigEx::Get(true)) {
            config->SetPath(wxS("/Settings"));
            remembered.name = config->Read(envelope ? kEnvelopeVariableKey : kLocusVariableKey, wxString());
        }
    }
    return remembered.name;
}

// Drops only the names in memory. What the configuration holds stays, and the next
// GetDefaultVariable reads it again.
void ktTraceDialog::ForgetDefaultVariables() {
    Remembered(false) = RememberedVariable{};
    Remembered(true) = RememberedVariable{};
}

void ktTraceDialog::SetDefaultVariable(bool envelope, const wxString& name) {
    // Asking through GetDefaultVariable also makes sure the stored name is loaded. Otherwise a
    // later first lookup would replace the new name with the old one.
    if (GetDefaultVariable(envelope) == name) return;
    Remembered(envelope).name = name;
    if (wxConfigBase* config = wxConfigEx::Get(true)) {
        config->SetPath(wxS("/Settings"));
        config->Write(envelope ? kEnvelopeVariableKey : kLocusVariableKey, name);
    }
}

bool ktTraceDialog::Load() {
    if (GetHandle() != nullptr) return variable_ != nullptr;
    const bool loaded =
        envelope_ ? LoadLayout(wxS("EDIT_ENVELOPE_DIALOG"), "EDIT_ENVELOPE_START_VALUE", "EDIT_ENVELOPE_END_VALUE")
                  : LoadLayout(wxS("EDIT_LOCUS_DIALOG"), "EDIT_LOCUS_START_VALUE", "EDIT_LOCUS_END_VALUE");
    if (!loaded) return false;
    variable_ = envelope_ ? XRCCTRL(*this, "EDIT_ENVELOPE_PARAMETRIC_VARIABLE", wxChoice)
                          : XRCCTRL(*this, "EDIT_LOCUS_PARAMETRIC_VARIABLE", wxChoice);
    // Only envelopes have a step count; for a locus steps_ stays null, and the code below tests it
    // before use.
    steps_ = envelope_ ? XRCCTRL(*this, "EDIT_ENVELOPE_STEP_COUNT", wxTextCtrl) : nullptr;
    if (variable_ == nullptr || (envelope_ && steps_ == nullptr)) {
        variable_ = nullptr;
        return false;
    }
    // Starting values, which last only if the selected variable has no usable range:
    // ShowVariableRange below overwrites start and end.
    start_->ChangeValue(wxS("0"));
    end_->ChangeValue(wxS("1"));
    if (steps_) steps_->ChangeValue(wxS("50"));
    for (const wxString& name : VariableNames(*doc_)) variable_->Append(name);
    // A remembered name that this document lacks falls back to the first variable. Without
    // variables nothing is selected.
    const int remembered = variable_->FindString(GetDefaultVariable(envelope_));
    if (variable_->GetCount() > 0) variable_->SetSelection(remembered == wxNOT_FOUND ? 0 : remembered);
    variable_->Bind(wxEVT_CHOICE, &ktTraceDialog::OnVariableChanged, this);
    ShowVariableRange();
    return true;
}

bool ktTraceDialog::RunForNew(ktTraceValues& values) {
    if (!Load() || ShowModal() != wxID_OK) return false;
    // Validate read into its own local, so the text is read again for the caller. The variable is
    // remembered only once this succeeds.
    if (!Read(values).IsNone()) return false;
    SetDefaultVariable(envelope_, values.variable.ToText(15));
    return true;
}

bool ktTraceDialog::RunForCurve(const ktItemWeakRef& curve) {
    if (!Load()) return false;
    ShowCurve(curve);
    if (ShowModal() != wxID_OK) return false;
    ktTraceValues values;
    if (Read(values).IsNone()) {
        SetDefaultVariable(envelope_, values.variable.ToText(15));
        ktCurveRangeEdit::Apply(*doc_, curve, values);
    }
    return true;
}

// Replaces the defaults that Load put in, so it must run after it. If no entry can be had for the
// curve, those defaults stay.
void ktTraceDialog::ShowCurve(const ktItemWeakRef& curve) {
    ktTraceEntry entry;
    if (variable_ == nullptr || !ktCurveRangeEdit::GetEntry(curve, entry)) return;
    const int index = variable_->FindString(entry.variable);
    // This sends no choice event, so the variable's own range does not get in the way of the
    // curve's range set next.
    if (index != wxNOT_FOUND) variable_->SetSelection(index);
    start_->ChangeValue(entry.start);
    end_->ChangeValue(entry.end);
    if (steps_) steps_->ChangeValue(entry.steps);
}

bool ktTraceDialog::Validate() {
    if (variable_ == nullptr) return true;
    ktTraceValues values;
    const ktCurveDomainCheck::Problem problem = Read(values);
    const bool accepted = Explain(problem);
    // The variable is chosen from a list, not typed: the list takes the focus itself.
    if (problem.field == Field::kVariable) variable_->SetFocus();
    return accepted;
}

ktTraceEntry ktTraceDialog::GetEntry() const {
    ktTraceEntry entry;
    if (variable_ == nullptr) return entry;
    entry.variable = variable_->GetStringSelection();
    entry.start = start_->GetValue();
    entry.end = end_->GetValue();
    if (steps_) entry.steps = steps_->GetValue();
    return entry;
}

// The names are gathered anew for each reading, so the check goes by the document's present
// variables and not by the list filled at load. It needs doc_, which a successful Load guarantees.
ktCurveDomainCheck::Problem ktTraceDialog::Read(ktTraceValues& values) const {
    const std::vector<wxString> names = VariableNames(*doc_);
    return envelope_ ? ktCurveDomainCheck::ReadEnvelope(GetEntry(), names, values)
                     : ktCurveDomainCheck::ReadLocus(GetEntry(), names, values);
}

void ktTraceDialog::ShowVariableRange() {
    if (variable_ == nullptr || doc_ == nullptr) return;
    ktVariable variable;
    if (!doc_->GetVariables().GetVariable(variable_->GetStringSelection().ToStdWstring(), variable)) return;
    // A range of 0 to 5 is copied into the fields; one of 2 to 2 has a width of 0, below 1e-8, and
    // is passed over.
    const HBReal low = variable.GetMinimum();
    const HBReal high = variable.GetMaximum();
    // A slider without a range of its own leaves the fields as they are.
    if (!low.IsFinite() || !high.IsFinite() || std::abs(high.GetValue() - low.GetValue()) < 1e-8) return;
    start_->ChangeValue(ktCurveDomainCheck::NumberText(low));
    end_->ChangeValue(ktCurveDomainCheck::NumberText(high));
}

wxTextCtrl* ktTraceDialog::FieldOf(Field field) const {
    if (field == Field::kStepCount) return steps_;
    return ktDomainDialog::FieldOf(field);
}

// Picking another variable replaces a range already typed whenever the new variable has a usable
// one.
void ktTraceDialog::OnVariableChanged(wxCommandEvent& /*event*/) { ShowVariableRange(); }

}  // namespace qb
