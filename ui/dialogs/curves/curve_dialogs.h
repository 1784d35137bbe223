#pragma once

// The modal dialogs of curves that run over a range. ktDomainDialog owns the two range
// fields and shows a refused entry's message over the field at fault; ktFunctionDialog asks
// for a new function graph, polar or parametric curve (type, formulas, range);
// ktLocusDialog for the variable a locus runs over and its range; ktEnvelopeDialog the
// same for a trace, with its step count. Each is built on the caller's stack with the
// document, loaded from its layout in the resource archive, run and destroyed. OK closes a
// dialog only when its entry passes ktCurveDomainCheck.

#include <vector>

#include <wx/dialog.h>

#include "ui/widgets/dialog_ex.h"

#include "doc/items/item_reference.h"
#include "ui/dialogs/curves/curve_domain_check.h"

class wxChoice;
class wxStaticText;
class wxTextCtrl;

namespace qb {

class ktDoc;

class ktDomainDialog : public wxDialogEx {
public:
    ktDomainDialog(ktDoc* doc, wxWindow* parent) : doc_(doc), parent_(parent) {}

    wxTextCtrl* GetStartField() const { return start_; }
    wxTextCtrl* GetEndField() const { return end_; }

    // The names of the document's variables, in the order of its variable set.
    static std::vector<wxString> VariableNames(const ktDoc& doc);

protected:
    // The layout into this dialog and its two range fields found; false (nothing shown)
    // when the document, the layout or a field is missing.
    bool LoadLayout(const wxString& layout, const char* startName, const char* endName);
    // Shows the problem's message over the dialog, then gives its field the focus with the
    // whole text selected. False for a problem, true for none.
    bool Explain(const ktCurveDomainCheck::Problem& problem);
    // The control of a problem's field; null for one the dialog does not have.
    virtual wxTextCtrl* FieldOf(ktCurveDomainCheck::Field field) const;

    ktDoc* doc_;
    wxWindow* parent_;
    wxTextCtrl* start_ = nullptr;
    wxTextCtrl* end_ = nullptr;
};

class ktFunctionDialog : public ktDomainDialog {
public:
    using ktDomainDialog::ktDomainDialog;

    // Loads the layout and fills the fields for a new graph (false when anything is
    // missing).
    bool Load();
    // Load, run; after OK the entry's values. False after Cancel or when nothing loaded.
    bool RunForNewFunction(ktFunctionValues& values);
    // Load with an existing function's entry, its type fixed (and its equation fields
    // empty and disabled when its equations are); run; after OK the entry's values for
    // that function. False after Cancel or when nothing loaded.
    bool RunForFunction(const ktFunctionEntry& present, ktFunctionValues& values);
    // OK's check; a refusal is explained and keeps the dialog open.
    bool Validate() override;

    // The fields as typed.
    ktFunctionEntry GetEntry() const;
    // The type's labels, enabled fields and template formulas: a new graph is written
    // a*X^2+b, a polar curve a*T+b over 0 to 6.28 and a parametric curve (a*T^2, T+b) over
    // -2 to 2, with two names not in use in the figure.
    void ShowType(int kind);

    wxChoice* GetTypeChoice() const { return type_; }
    wxTextCtrl* GetFirstField() const { return first_; }
    wxTextCtrl* GetSecondField() const { return second_; }

private:
    wxTextCtrl* FieldOf(ktCurveDomainCheck::Field field) const override;
    void OnTypeChanged(wxCommandEvent& event);
    // Two parameter names new to the figure: the engine's first free distance name and
    // the one after it.
    void FreshNames(wxString& first, wxString& second) const;

    wxChoice* type_ = nullptr;
    wxTextCtrl* first_ = nullptr;
    wxTextCtrl* second_ = nullptr;
    wxStaticText* firstName_ = nullptr;
    wxStaticText* secondName_ = nullptr;
    bool equationsFixed_ = false;
};

// The locus and the envelope dialogs: a choice of the figure's variables, the range and,
// for an envelope, the step count. The last variable confirmed is offered first next
// time (kept in the configuration); choosing a variable whose slider has a range fills it
// in.
class ktTraceDialog : public ktDomainDialog {
public:
    ktTraceDialog(ktDoc* doc, wxWindow* parent, bool envelope)
        : ktDomainDialog(doc, parent), envelope_(envelope) {}

    bool Load();
    // Load, run; after OK the entry's values, and the variable is remembered.
    bool RunForNew(ktTraceValues& values);
    // Load showing the locus's or envelope's present values, run; after OK they go into
    // the item (ktCurveRangeEdit). True when OK was pressed.
    bool RunForCurve(const ktItemWeakRef& curve);
    // The item's present values into the fields.
    void ShowCurve(const ktItemWeakRef& curve);
    bool Validate() override;

    ktTraceEntry GetEntry() const;
    // The chosen variable's slider range into the range fields, when it has one.
    void ShowVariableRange();

    wxChoice* GetVariableChoice() const { return variable_; }
    wxTextCtrl* GetStepField() const { return steps_; }

    // The remembered variable of each dialog ("/Settings" "LocusEdit.DefaultLocusVariable"
    // and "EnvelopeEdit.DefaultEnvelopeVariable"), read from the configuration once per
    // run and written back only when it changes.
    static wxString GetDefaultVariable(bool envelope);
    static void SetDefaultVariable(bool envelope, const wxString& name);
    // For tests, which give each test a configuration of its own: both remembered
    // variables are forgotten, and the next use reads the configuration again.
    static void ForgetDefaultVariables();

private:
    wxTextCtrl* FieldOf(ktCurveDomainCheck::Field field) const override;
    ktCurveDomainCheck::Problem Read(ktTraceValues& values) const;
    void OnVariableChanged(wxCommandEvent& event);

    bool envelope_;
    wxChoice* variable_ = nullptr;
    wxTextCtrl* steps_ = nullptr;
};

class ktLocusDialog : public ktTraceDialog {
public:
    ktLocusDialog(ktDoc* doc, wxWindow* parent) : ktTraceDialog(doc, parent, false) {}
};

class ktEnvelopeDialog : public ktTraceDialog {
public:
    ktEnvelopeDialog(ktDoc* doc, wxWindow* parent) : ktTraceDialog(doc, parent, true) {}
};

}  // namespace qb
