// ktDrawView: the Calculate menu's result commands and the item-state switches next to
// them. The result switches change the options of the one selected result, never the
// defaults new results start from, and each change is one undoable step of the document
// (the options travel with the item in the file). Stopping and resuming the evaluations,
// the diagram size level, showing hidden items and the icon markup are not figure edits.

#include <wx/intl.h>

#include "doc/model/doc.h"
#include "doc/model/results/background_evaluate.h"
#include "doc/model/results/result_options.h"
#include "ui/drawview/draw_view.h"
#include "ui/views/item_icons.h"

namespace qb {

namespace {

// wxTRANSLATE marks a text for the message catalogue and leaves the literal as it is, so these
// constants hold untranslated text. GetResultCommandDisabledReason translates the chosen one when
// it is asked for, in the language then in use.
constexpr const char* kSelectOneResult = wxTRANSLATE("Select one measurement or expression to set how its result is shown.");
constexpr const char* kSelectOneSymbolicResult =
    wxTRANSLATE("Select one symbolic measurement or expression to set how its value is worked out.");
constexpr const char* kNameAlwaysShown =
    wxTRANSLATE("The name is always shown while the result is in the output window or not on the figure.");
constexpr const char* kIntermediateValuesNotUsed =
    wxTRANSLATE("Intermediate values are substituted into this result; use them first to show them.");
constexpr const char* kResultTooBig =
    wxTRANSLATE("This result is too big for the figure; allow larger results on the figure first.");
constexpr const char* kNothingRunning = wxTRANSLATE("No calculation is running.");
constexpr const char* kNothingToCompute = wxTRANSLATE("Every result is up to date.");
constexpr const char* kNothingHidden = wxTRANSLATE("No item is hidden.");

// What a switch shows for the selected result: enabled or the reason it is not, and its
// check mark.
struct ResultSwitchState {
    // Null means the switch is enabled. Otherwise this points at one of the untranslated constants
    // above.
    const char* disabledReason = nullptr;
    bool checked = false;
};

// One result switch: how the menu's check state changes the options, and what the
// switch shows for the options of the selected result.
struct ResultSwitch {
    const char* name;
    // Both function pointers are filled from lambdas without captures, so whatever a switch needs
    // has to come in through its arguments.
    void (*apply)(ktResultOptions& options, bool checked);
    ResultSwitchState (*state)(const ktResultOptions& options);
};

// A result that is not symbolic shows the switch disabled and unchecked, whatever its stored
// option says; the option itself is left alone.
ResultSwitchState SymbolicOnly(const ktResultOptions& options, bool checked) {
    if (!options.SymbolicMode) return {kSelectOneSymbolicResult, false};
    return {nullptr, checked};
}

// Binding, execution, menu state and disabled reason all work from this table, so a new plain
// switch needs just a new row. CALC_USE_IV is stored inverted: checking it sets SubIntermediate to
// false, and its check mark negates the field again.
const ResultSwitch kResultSwitches[] = {
    {"CALC_USE_ASSUMPTIONS", [](ktResultOptions& o, bool checked) { o.UseAssumptions = checked; },
     [](const ktResultOptions& o) { return SymbolicOnly(o, o.UseAssumptions); }},
    {"CALC_USE_IV", [](ktResultOptions& o, bool checked) { o.SubIntermediate = !checked; },
     [](const ktResultOptions& o) { return SymbolicOnly(o, !o.SubIntermediate); }},
    {"CALC_SHOW_NAME", [](ktResultOptions& o, bool checked) { o.ShowName = checked; },
     [](const ktResultOptions& o) {
         // The choice only matters while the result is on the figure alone.
         return ResultSwitchState{o.ShowsOnlyInDiagram() ? nullptr : kNameAlwaysShown, o.GetShowNameEffective()};
     }},
    {"CALC_SHOW_IV", [](ktResultOptions& o, bool checked) { o.ShowIntermediate = checked; },
     [](const ktResultOptions& o) {
         if (!o.SymbolicMode) return ResultSwitchState{kSelectOneSymbolicResult, false};
         // Tested after the symbolic mode, so a result failing both tests gets the symbolic
         // message. ShowIntermediate keeps its stored value meanwhile, and its check mark returns
         // once CALC_USE_IV is checked.
         if (o.SubIntermediate) return ResultSwitchState{kIntermediateValuesNotUsed, false};
         return ResultSwitchState{nullptr, o.ShowIntermediate};
     }},
    {"CALC_SHOW_IN_OUTPUT_WINDOW", [](ktResultOptions& o, bool checked) { o.SetShowInOutput(checked); },
     [](const ktResultOptions& o) { return ResultSwitchState{nullptr, o.GetShowInOutput()}; }},
    {"CALC_SHOW_ON_DIAGRAM", [](ktResultOptions& o, bool checked) { o.ShowInDiagram = checked; },
     [](const ktResultOptions& o) { return ResultSwitchState{o.TooBig ? kResultTooBig : nullptr, o.GetShowInDiagram()}; }},
    // Closing a result's tab takes it out of the output window; a result not there stays
    // as it is.
    {"CALC_CLOSE_OUTPUT_TAB", [](ktResultOptions& o, bool) { o.SetShowInOutput(false); },
     [](const ktResultOptions& o) { return ResultSwitchState{nullptr, o.GetShowInOutput()}; }},
};

// Null means the command has no row in the table. CALC_TOO_BIG_FOR_DIAGRAM is one of these, so
// callers that handle it test for its id separately.
const ResultSwitch* FindResultSwitch(int commandId) {
    for (const ResultSwitch& entry : kResultSwitches)
        if (CommandId(entry.name) == commandId) return &entry;
    return nullptr;
}

}  // namespace

void ktDrawView::BindResultCommands() {
    for (const ResultSwitch& entry : kResultSwitches) {
        const int id = CommandId(entry.name);
        Bind(wxEVT_MENU, &ktDrawView::OnResultSwitch, this, id);
        // A check box sends its own event type, but it carries the new state in the same way as a
        // menu item, so one handler serves both.
        Bind(wxEVT_CHECKBOX, &ktDrawView::OnResultSwitch, this, id);
        Bind(wxEVT_UPDATE_UI, &ktDrawView::OnUpdateResultSwitch, this, id);
    }
    // This command stays out of the table because it steps a size level through the document
    // instead of editing a copy of the result's options.
    const int tooBig = CommandId("CALC_TOO_BIG_FOR_DIAGRAM");
    Bind(wxEVT_MENU, &ktDrawView::OnTooBigForDiagram, this, tooBig);
    Bind(wxEVT_CHECKBOX, &ktDrawView::OnTooBigForDiagram, this, tooBig);
    Bind(wxEVT_UPDATE_UI, &ktDrawView::OnUpdateTooBigForDiagram, this, tooBig);
    Bind(wxEVT_MENU, &ktDrawView::OnStopCalculations, this, CommandId("CALC_STOP"));
    Bind(wxEVT_UPDATE_UI, &ktDrawView::OnUpdateStopCalculations, this, CommandId("CALC_STOP"));
    Bind(wxEVT_MENU, &ktDrawView::OnResumeCalculations, this, CommandId("CALC_GO"));
    Bind(wxEVT_UPDATE_UI, &ktDrawView::OnUpdateResumeCalculations, this, CommandId("CALC_GO"));
    Bind(wxEVT_MENU, &ktDrawView::OnShowHiddenItems, this, CommandId("VIEW_SHOW"));
    Bind(wxEVT_UPDATE_UI, &ktDrawView::OnUpdateShowHiddenItems, this, CommandId("VIEW_SHOW"));
    Bind(wxEVT_MENU, &ktDrawView::OnToggleMarkup, this, CommandId("VIEW_TOGGLE_MARKUP"));
    Bind(wxEVT_UPDATE_UI, &ktDrawView::OnUpdateToggleMarkup, this, CommandId("VIEW_TOGGLE_MARKUP"));
}

// The options may be used only after a true return; callers test it before reading any field.
bool ktDrawView::GetSelectedResultOptions(ktResultOptions& options) const {
    ktDoc* doc = GetDoc();
    return doc && doc->GetSelectionResultOptions(options);
}

// Works on a copy of the options: read, apply the switch, compare, store. True means that the
// document took the changed options and the undo step is kept; every other path returns false.
bool ktDrawView::ChangeSelectedResultOptions(int commandId, bool checked) {
    ktDoc* doc = GetDoc();
    const ResultSwitch* entry = FindResultSwitch(commandId);
    if (!doc || !entry) return false;
    // The step is dropped at the end of the scope unless SetDiscard(false) is reached, so each
    // early return below leaves no undo entry.
    ktDoc::CommandScope step(doc, wxGetTranslation(wxS("Change Output Settings")));
    ktResultOptions options;
    if (!doc->GetSelectionResultOptions(options)) return false;
    // The table gives this command no disabled reason, and its apply ignores the check state, so
    // the case of a result outside the output window has to be stopped here.
    if (commandId == CommandId("CALC_CLOSE_OUTPUT_TAB") && !options.GetShowInOutput()) return false;
    // The comparison with this copy decides whether anything is stored. An option that the
    // equality did not cover would make its switch do nothing.
    const ktResultOptions before = options;
    entry->apply(options, checked);
    // A switch that leaves the options as they were stores nothing and leaves no step.
    if (options == before) return false;
    // When the document refuses the options, it is not marked as modified here and the step is
    // still discarded.
    if (!doc->SetSelectionResultOptions(options)) return false;
    doc->Modify(true);
    step.SetDiscard(false);
    return true;
}

// Gives three kinds of answer: no value for a command not handled here, an empty string for an
// enabled command, and the translated reason for a disabled one. With two evaluations running,
// CALC_STOP gives an empty string; with none, it gives the text of kNothingRunning.
std::optional<wxString> ktDrawView::GetResultCommandDisabledReason(int commandId) const {
    const bool tooBig = commandId == CommandId("CALC_TOO_BIG_FOR_DIAGRAM");
    if (const ResultSwitch* entry = FindResultSwitch(commandId); entry || tooBig) {
        ktResultOptions options;
        if (!GetSelectedResultOptions(options)) return wxGetTranslation(kSelectOneResult);
        // The size command must be tested first: it has no table row, so entry is null for it and
        // may not be dereferenced.
        const char* reason = tooBig ? (options.SymbolicMode ? nullptr : kSelectOneSymbolicResult)
                                    : entry->state(options).disabledReason;
        return reason ? wxGetTranslation(reason) : wxString();
    }
    if (commandId == CommandId("CALC_STOP"))
        return GetRunningEvaluationCount() > 0 ? wxString() : wxGetTranslation(kNothingRunning);
    if (commandId == CommandId("CALC_GO"))
        return GetDoc()->HasStaleSymbolicResults() ? wxString() : wxGetTranslation(kNothingToCompute);
    if (commandId == CommandId("VIEW_SHOW"))
        return GetDoc()->CountHiddenItems() > 0 ? wxString() : wxGetTranslation(kNothingHidden);
    return std::nullopt;
}

// IsChecked is the state after the click, which is the value the option should take.
void ktDrawView::OnResultSwitch(wxCommandEvent& event) { ChangeSelectedResultOptions(event.GetId(), event.IsChecked()); }

void ktDrawView::OnUpdateResultSwitch(wxUpdateUIEvent& event) {
    // Disabled first, so that the early return below leaves the command greyed out.
    event.Enable(false);
    const ResultSwitch* entry = FindResultSwitch(event.GetId());
    ktResultOptions options;
    if (!entry || !GetSelectedResultOptions(options)) {
        // The same command may also sit on an element without a check mark, such as a plain
        // button, and Check is meant for checkable elements only.
        if (event.IsCheckable()) event.Check(false);
        return;
    }
    const ResultSwitchState state = entry->state(options);
    event.Enable(state.disabledReason == nullptr);
    if (event.IsCheckable()) event.Check(state.checked);
}

void ktDrawView::OnTooBigForDiagram(wxCommandEvent& event) {
    ktDoc* doc = GetDoc();
    ktResultOptions options;
    // Repeats the condition of the update handler, so an event that arrives while the command
    // should be disabled changes nothing.
    if (!doc || !GetSelectedResultOptions(options) || !options.SymbolicMode) return;
    // The level is program-wide and kept in the configuration, not in the figure: no step.
    doc->StepResultSizeLevel(event.IsChecked());
}

void ktDrawView::OnUpdateTooBigForDiagram(wxUpdateUIEvent& event) {
    ktResultOptions options;
    const bool known = GetSelectedResultOptions(options);
    // The options are read only when known is true; otherwise they hold just their defaults and
    // say nothing about a result.
    event.Enable(known && options.SymbolicMode);
    if (event.IsCheckable()) event.Check(known && options.TooBig);
}

void ktDrawView::OnStopCalculations(wxCommandEvent& /*event*/) {
    CancelAllEvaluations();
    // Runs after the cancelling, so the views refresh with the evaluations already told to stop.
    if (ktDoc* doc = GetDoc()) doc->UpdateAllViews();
}

void ktDrawView::OnUpdateStopCalculations(wxUpdateUIEvent& event) { event.Enable(GetRunningEvaluationCount() > 0); }

void ktDrawView::OnResumeCalculations(wxCommandEvent& /*event*/) {
    ktDoc* doc = GetDoc();
    if (!doc) return;
    // Must come before the views are updated, or they would refresh from the state before the
    // recomputation.
    doc->Recompute(false);
    doc->UpdateAllViews();
}

void ktDrawView::OnUpdateResumeCalculations(wxUpdateUIEvent& event) {
    ktDoc* doc = GetDoc();
    // Uses the same test as the CALC_GO reason above; the two must change together, or the menu
    // state and its explanation would disagree.
    event.Enable(doc && doc->HasStaleSymbolicResults());
}

void ktDrawView::OnShowHiddenItems(wxCommandEvent& /*event*/) {
    ktDoc* doc = GetDoc();
    // The view is refreshed only when the document reports success, and this handler refreshes
    // this view alone.
    if (doc && doc->ShowHiddenItems()) OnUpdate(nullptr);
}

void ktDrawView::OnUpdateShowHiddenItems(wxUpdateUIEvent& event) {
    ktDoc* doc = GetDoc();
    event.Enable(doc && doc->CountHiddenItems() > 0);
}

void ktDrawView::OnToggleMarkup(wxCommandEvent& /*event*/) {
    // Flips the current setting and ignores the event's check state, so it also works from an
    // element that has no check mark.
    SetIconMarkup(!IsIconMarkupOn());
    if (ktDoc* doc = GetDoc()) doc->UpdateAllViews();
    else OnUpdate(nullptr);
}

void ktDrawView::OnUpdateToggleMarkup(wxUpdateUIEvent& event) {
    // Enabled even without a document, since the toggle handler then refreshes this view directly.
    event.Enable(true);
    if (event.IsCheckable()) event.Check(IsIconMarkupOn());
}

}  // namespace qb
