// The draw view's command table: the commands of menus, tool bars and tool panels that
// act on the figure, bound by the registry ids of their names. Commands whose work
// belongs to parts of the program not built yet are bound to an update rule that keeps
// them disabled, and GetUnavailableReason says why; GetDisabledReason says why any
// command of the table is disabled at the moment.

#include <array>
#include <cmath>
#include <stdexcept>

#include <wx/intl.h>
#include <wx/toplevel.h>

#include "doc/items/attached_item.h"
#include "doc/items/attachment_behavior.h"
#include "doc/items/display/config_ex.h"
#include "doc/items/item_visitor.h"
#include "doc/model/doc.h"
#include "doc/model/doc_item_remover.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/command_reasons.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_drag_modes.h"
#include "ui/drawview/draw_view_mode.h"
#include "ui/drawview/existing_item_reason.h"
#include "ui/modes/expression_mode.h"
#include "ui/modes/select_mode.h"
#include "ui/drawview/view_frame.h"
#include "ui/drawview/zoom_rules.h"
#include "ui/dialogs/properties/selection_properties.h"
#include "ui/drawview/label_layout.h"

namespace qb {

// Keeps attached items at their distance on paper when the unit scale changes: their
// placement offsets are world lengths, multiplied by old scale / new scale. Distance
// measures and distance constraints place their labels by other means.
class ktDrawView::AdjustAttachedItemsForScaleVisitor : public ktItemVisitor {
public:
    explicit AdjustAttachedItemsForScaleVisitor(HBReal factor) : factor_(factor) {}
    void Visit(ktItem& item, const ktItemWeakRef& /*self*/) override {
        auto* attached = dynamic_cast<ktAttachedItem*>(&item);
        if (!attached) return;
        if (const auto behavior = attached->GetBehavior()) behavior->Scale(factor_);
    }
    void VisitDistanceMeasure(ktDistanceMeasure& /*item*/, const ktItemWeakRef& /*self*/) override {}
    void VisitDistanceConstraint(ktDistanceConstraint& /*item*/, const ktItemWeakRef& /*self*/) override {}

private:
    HBReal factor_;
};

namespace {

// --- What this build cannot do yet ----------------------------------------------------------

// Whole sentences: the frame shows them in the status line and as tool tips.
constexpr const char* kGeneratorNotBuiltReason = wxTRANSLATE("The items of this command are not part of the program yet.");

struct UnavailableCommand {
    const char* name;  // registry name, or null for a stock id
    int stockId;
    const char* reason;
};

constexpr const char* kSelectItemsToHide = wxTRANSLATE("Select the items to hide first.");
constexpr const char* kAxesCannotBeHidden = wxTRANSLATE("Axis lines cannot be hidden with the selection.");
constexpr const char* kSelectArcOfAGraph =
    wxTRANSLATE("Select one arc on the graph of a function to construct the area under it.");

// None at present; a command listed here stays disabled with its reason.
constexpr std::array<UnavailableCommand, 0> kUnavailableCommands{};

int UnavailableCommandId(const UnavailableCommand& command) {
    return command.name ? CommandId(command.name) : command.stockId;
}

// --- Command groups the view carries out ---------------------------------------------------------

constexpr const char* kSymbolLetterNames[] = {
    "ALPHA", "BETA", "CHI", "DELTA", "EPSILON", "PHI", "GAMMA", "ETA", "IOTA", "KAPPA", "LAMDA", "MU",
    "NU", "OMICRON", "PI", "THETA", "RHO", "SIGMA", "TAU", "UPSILON", "OMEGA", "XI", "PSI", "ZETA",
};
constexpr const char* kSymbolSignCommands[] = {
    "SYMBOL_APPROX_EQUAL", "SYMBOL_DEGREES", "SYMBOL_GT", "SYMBOL_GT_EQUAL",
    "SYMBOL_LT", "SYMBOL_LT_EQUAL", "SYMBOL_NOT_EQUAL", "SYMBOL_PLUS_MINUS",
};
constexpr const char* kCursorKeyCommandNames[] = {
    "CURSOR_DOWN", "CURSOR_DOWN_SHIFT", "CURSOR_LEFT", "CURSOR_LEFT_SHIFT",
    "CURSOR_RIGHT", "CURSOR_RIGHT_SHIFT", "CURSOR_UP", "CURSOR_UP_SHIFT",
};
constexpr const char* kOperationCommands[] = {
    "OPERATION_ABS", "OPERATION_DIVIDE", "OPERATION_MULTIPLY", "OPERATION_PARENTHESES",
    "OPERATION_SQRT", "OPERATION_SUBSCRIPT", "OPERATION_SUPERSCRIPT",
};
// The arrange commands and their drawing-order modes.
struct ArrangeCommand {
    const char* name;
    int mode;
};
constexpr ArrangeCommand kArrangeCommands[] = {
    {"BRING_TO_FRONT", 0}, {"BRING_FORWARD", 1}, {"SEND_TO_BACK", 2}, {"SEND_BACKWARD", 3}};
// The conversions of the single selected item: the document action (which opens its own
// step and re-solves) and the item's answer to whether it applies. The two value-mode
// commands share the action: the direction follows from the item's value mode.
struct ConversionCommand {
    const char* name;
    bool (ktDoc::*convert)(const ktItemWeakRef&);
    bool (ktItem::*applies)() const;
    const char* reason;  // why it is disabled
};
const ConversionCommand kConversionCommands[] = {
    {"EDIT_CONVERT_MEASUREMENT_TO_CONSTRAINT", &ktDoc::ConvertMeasurementToConstraint,
     &ktItem::CanConvertToConstraint, "Select one symbolic measurement with a result to turn it into a constraint."},
    {"EDIT_CONVERT_CONSTRAINT_TO_MEASUREMENT", &ktDoc::ConvertConstraintToMeasurement, &ktItem::IsValueConstraint,
     "Select one distance, angle or other value constraint to turn it into a measurement."},
    {"EDIT_CONVERT_SYMBOLIC_TO_REAL", &ktDoc::ConvertMeasurement, &ktItem::CanConvertToReal,
     "Select one symbolic measurement to show its value as a number."},
    {"EDIT_CONVERT_REAL_TO_SYMBOLIC", &ktDoc::ConvertMeasurement, &ktItem::CanConvertToSymbolic,
     "Select one numeric measurement to show its value as a formula."},
};

constexpr int kLanguageCommandCount = 20;

wxString LanguageCommandName(int index) { return wxString::Format(wxS("LANGUAGE_%02d"), index + 1); }

std::map<wxString, int>& AvailableLanguagesOfTheProgram() {
    static std::map<wxString, int> languages;
    return languages;
}

}  // namespace

// --- Binding --------------------------------------------------------------------------------

void ktDrawView::BindCommands() {
    const auto bindMenuAndButton = [this](int id, void (ktDrawView::*handler)(wxCommandEvent&)) {
        Bind(wxEVT_BUTTON, handler, this, id);
        Bind(wxEVT_MENU, handler, this, id);
    };
    const auto bindUpdate = [this](int id, void (ktDrawView::*handler)(wxUpdateUIEvent&)) {
        Bind(wxEVT_UPDATE_UI, handler, this, id);
    };

    // Tools.
    bindMenuAndButton(CommandId("EDIT_SELECT_MODE"), &ktDrawView::OnEditSelectMode);
    bindUpdate(CommandId("EDIT_SELECT_MODE"), &ktDrawView::OnUpdateTool);
    Bind(wxEVT_MENU, &ktDrawView::OnEditDragGridMode, this, CommandId("EDIT_DRAG_GRID_MODE"));
    bindUpdate(CommandId("EDIT_DRAG_GRID_MODE"), &ktDrawView::OnUpdateTool);
    Bind(wxEVT_MENU, &ktDrawView::OnViewPanMode, this, CommandId("VIEW_PAN_MODE"));
    bindUpdate(CommandId("VIEW_PAN_MODE"), &ktDrawView::OnUpdateTool);
    Bind(wxEVT_MENU, &ktDrawView::OnMoveOrPanMode, this, CommandId("MOVE_OR_PAN_MODE"));
    bindUpdate(CommandId("MOVE_OR_PAN_MODE"), &ktDrawView::OnUpdateMoveOrPan);
    Bind(wxEVT_MENU, &ktDrawView::OnEditSelectAll, this, CommandId("EDIT_SELECT_ALL"));
    bindUpdate(CommandId("EDIT_SELECT_ALL"), &ktDrawView::OnUpdateEnable);
    Bind(wxEVT_MENU, &ktDrawView::OnEditClearSelection, this, CommandId("EDIT_CLEAR_SELECTION"));
    bindUpdate(CommandId("EDIT_CLEAR_SELECTION"), &ktDrawView::OnUpdateEnable);
    BindDrawingTools();
    BindCurveCommands();
    BindPropertyCommands();

    // Generator commands, by the selection kind each needs.
    for (const auto& [id, kind] : selectionKinds_.GetMap()) {
        // The annotation expression has a selection kind but is placed by its tool.
        if (IsExpressionToolCommand(id)) continue;
        bindMenuAndButton(id, &ktDrawView::OnGenerator);
        bindUpdate(id, &ktDrawView::OnUpdateGenerator);
    }
    bindMenuAndButton(CommandId("CONSTRUCT_AREA_UNDER_ARC"), &ktDrawView::OnConstructAreaUnderArc);
    bindUpdate(CommandId("CONSTRUCT_AREA_UNDER_ARC"), &ktDrawView::OnUpdateConstructAreaUnderArc);

    // Symbols, cursor moves and operations go to the current mode; the languages.
    for (const char* prefix : {"SYMBOL_LC_", "SYMBOL_UC_"}) {
        for (const char* letter : kSymbolLetterNames)
            Bind(wxEVT_MENU, &ktDrawView::OnSymbol, this, CommandId((std::string(prefix) + letter).c_str()));
    }
    for (const char* sign : kSymbolSignCommands) Bind(wxEVT_MENU, &ktDrawView::OnSymbol, this, CommandId(sign));
    for (const char* name : kCursorKeyCommandNames) Bind(wxEVT_MENU, &ktDrawView::OnCursorKey, this, CommandId(name));
    for (const char* name : kOperationCommands) Bind(wxEVT_MENU, &ktDrawView::OnOperation, this, CommandId(name));
    for (int i = 0; i < kLanguageCommandCount; ++i) {
        const int id = CommandId(LanguageCommandName(i).utf8_str());
        Bind(wxEVT_MENU, &ktDrawView::OnLanguage, this, id);
        bindUpdate(id, &ktDrawView::OnUpdateEnable);
    }

    // Zoom and scaling steps.
    Bind(wxEVT_MENU, &ktDrawView::OnZoomInButton, this, CommandId("VIEW_BUTTON_ZOOM_IN"));
    Bind(wxEVT_MENU, &ktDrawView::OnZoomOutButton, this, CommandId("VIEW_BUTTON_ZOOM_OUT"));
    Bind(wxEVT_MENU, &ktDrawView::OnViewZoomIn, this, CommandId("VIEW_ZOOM_IN"));
    Bind(wxEVT_MENU, &ktDrawView::OnViewZoomOut, this, CommandId("VIEW_ZOOM_OUT"));
    Bind(wxEVT_MENU, &ktDrawView::OnScaleGeometryUp, this, CommandId("GEOMETRY_SCALE_UP"));
    Bind(wxEVT_MENU, &ktDrawView::OnScaleGeometryDown, this, CommandId("GEOMETRY_SCALE_DOWN"));
    for (const char* name : {"VIEW_BUTTON_ZOOM_IN", "VIEW_BUTTON_ZOOM_OUT", "VIEW_ZOOM_IN", "VIEW_ZOOM_OUT",
                             "GEOMETRY_SCALE_UP", "GEOMETRY_SCALE_DOWN"})
        bindUpdate(CommandId(name), &ktDrawView::OnUpdateEnable);
    // Zooming and scaling to the figure, the page or a dragged rectangle; the switches of
    // the axes, the grid and the page boundary.
    BindZoomCommands();
    BindToggleCommands();
    // Pictures of the figure: raster images, EPS, EMF and SVG.
    BindExportCommands();
    // The selected result's switches, stopping and resuming the calculations, showing the
    // hidden items and the icon markup.
    BindResultCommands();
    // The content editor of the selected text, plot or table.
    BindDetailsCommand();
    // The output pane below the canvas.
    BindOutputCommands();
    // The canvas's context menu.
    Bind(wxEVT_CONTEXT_MENU, &ktDrawView::OnContextMenu, this);

    // Page setup, printing and the print preview.
    Bind(wxEVT_MENU, &ktDrawView::OnPageSetup, this, wxID_PRINT_SETUP);
    Bind(wxEVT_MENU, &ktDrawView::OnPrint, this, wxID_PRINT);
    Bind(wxEVT_MENU, &ktDrawView::OnPrintPreview, this, wxID_PREVIEW);
    for (const int id : {wxID_PRINT_SETUP, wxID_PRINT, wxID_PREVIEW}) bindUpdate(id, &ktDrawView::OnUpdateEnable);

    // Deleting and hiding the selection; undo and redo.
    Bind(wxEVT_MENU, &ktDrawView::OnDelete, this, CommandId("EDIT_DELETE"));
    bindUpdate(CommandId("EDIT_DELETE"), &ktDrawView::OnUpdateEnable);
    Bind(wxEVT_MENU, &ktDrawView::OnViewHide, this, CommandId("VIEW_HIDE"));
    bindUpdate(CommandId("VIEW_HIDE"), &ktDrawView::OnUpdateViewHide);
    bindMenuAndButton(wxID_UNDO, &ktDrawView::OnUndo);
    bindMenuAndButton(wxID_REDO, &ktDrawView::OnRedo);
    for (const int id : {wxID_UNDO, wxID_REDO}) bindUpdate(id, &ktDrawView::OnUpdateUndoRedo);

    // Arranging the selection in the drawing order: one step each.
    for (const ArrangeCommand& command : kArrangeCommands) {
        const int mode = command.mode;
        Bind(
            wxEVT_MENU,
            [this, mode](wxCommandEvent&) {
                if (ktDoc* doc = GetDoc()) {
                    doc->Arrange(mode, 1);
                    doc->UpdateAllViews();
                }
            },
            CommandId(command.name));
        bindUpdate(CommandId(command.name), &ktDrawView::OnUpdateEnable);
    }

    // Converting the single selected item to its other form: one step each.
    for (const ConversionCommand& command : kConversionCommands) {
        Bind(
            wxEVT_MENU,
            [this, convert = command.convert](wxCommandEvent&) {
                ktDoc* doc = GetDoc();
                if (doc && (doc->*convert)(doc->GetSingleSelectedItem())) OnUpdate(this);
            },
            CommandId(command.name));
        Bind(
            wxEVT_UPDATE_UI,
            [this, applies = command.applies](wxUpdateUIEvent& event) { event.Enable(CanConvertSelection(applies)); },
            CommandId(command.name));
    }

    // Cut, Copy and Paste (an in-place edit takes them first), the copies of a result in
    // another notation and of the drawing.
    BindClipboardCommands();
    // The figure gallery's browser and import.
    BindGalleryCommands();

    // Whatever this build cannot do stays disabled.
    for (const UnavailableCommand& command : kUnavailableCommands) {
        const int id = UnavailableCommandId(command);
        bindUpdate(id, &ktDrawView::OnUpdateUnavailable);
    }
}

bool ktDrawView::OnDynamicBind(wxDynamicEventTableEntry& entry) {
    const bool command = entry.m_eventType == wxEVT_MENU || entry.m_eventType == wxEVT_BUTTON ||
                         entry.m_eventType == wxEVT_CHECKBOX || entry.m_eventType == wxEVT_UPDATE_UI;
    if (command && entry.m_id != wxID_ANY) {
        const int last = entry.m_lastId == wxID_ANY ? entry.m_id : entry.m_lastId;
        for (int id = entry.m_id; id <= last; ++id) commandIds_.insert(id);
    }
    return true;
}

std::set<int> ktDrawView::CollectCommandIds() {
    const ktDrawView probe{CommandTableProbe{}};
    return probe.GetCommandIds();
}

wxString ktDrawView::GetUnavailableReason(int commandId) const {
    for (const UnavailableCommand& command : kUnavailableCommands)
        if (UnavailableCommandId(command) == commandId) return wxGetTranslation(command.reason);
    if (selectionKinds_.GetSelectionKind(commandId) >= 0 && !HasGenerator(commandId) &&
        !IsExpressionToolCommand(commandId))
        return wxGetTranslation(kGeneratorNotBuiltReason);
    return wxString();
}

bool ktDrawView::IsCommandBuilt(int commandId) const {
    for (const UnavailableCommand& command : kUnavailableCommands)
        if (UnavailableCommandId(command) == commandId) return false;
    return selectionKinds_.GetSelectionKind(commandId) < 0 || HasGenerator(commandId) ||
           IsExpressionToolCommand(commandId);
}

bool ktDrawView::CanConvertSelection(bool (ktItem::*applies)() const) const {
    ktDoc* doc = GetDoc();
    const ktItemPtr item = doc ? doc->GetSingleSelectedItem().lock() : nullptr;
    return item && ((*item).*applies)();
}

wxString ktDrawView::GetDisabledReason(int commandId) const {
    if (GetCommandIds().count(commandId) == 0) return wxString();
    ktDoc* doc = GetDoc();
    if (!doc) return NoDocumentReason();
    if (wxString reason = GetUnavailableReason(commandId); !reason.empty()) return reason;
    if (commandId == wxID_UNDO) return CanUndoNow() ? wxString() : NothingToUndoReason(false);
    if (commandId == wxID_REDO) return CanRedoNow() ? wxString() : NothingToUndoReason(true);
    for (const ConversionCommand& command : kConversionCommands) {
        if (commandId != CommandId(command.name)) continue;
        if (CanConvertSelection(command.applies)) return wxString();
        // The items measured are selected rather than their measurement: name it.
        if (command.applies == &ktItem::CanConvertToConstraint)
            if (wxString measured = ExplainSelectedItemsMeasurement(*doc); !measured.empty()) return measured;
        return wxGetTranslation(command.reason);
    }
    if (const std::optional<wxString> reason = GetResultCommandDisabledReason(commandId)) return *reason;
    if (commandId == CommandId("VIEW_HIDE")) {
        if (doc->GetSelectionCount() == 0) return wxGetTranslation(kSelectItemsToHide);
        const ktSelectionType type = doc->GetSelectionType();
        return type.Contains(38) || type.Contains(39) ? wxGetTranslation(kAxesCannotBeHidden) : wxString();
    }
    if (const int kind = GetSelectionKind(commandId); kind >= 0) {
        ktGeneratorRuleInput input;
        input.hasDocument = true;
        input.modeId = GetModeId();
        input.kind = kind;
        input.symbolic = IsSymbolicMeasurementCommand(commandId);
        input.available = HasGenerator(commandId);
        input.summary = GetSelectionSummary();
        const ktSelectionSummary shape =
            doc->GetSelectionCount() > 0 ? SummariseSelectionShape(doc->GetSelectionType()) : ktSelectionSummary();
        // A fitting selection that has the item already: name it, and what to do with it.
        const bool refusedFit = input.modeId == kSelectModeId && input.available && !input.symbolic &&
                                !input.summary.Allows(kind) && shape.Allows(kind);
        if (refusedFit)
            if (wxString existing = ExplainExistingItems(*doc, doc->FindCapabilityEquivalents(kind), kind);
                !existing.empty())
                return existing;
        return ExplainGeneratorState(input, shape);
    }
    if (commandId == CommandId("EDIT_CURVE_DOMAIN")) return GetCurveRangeDisabledReason();
    if (commandId == CommandId("EDIT_PROPERTIES")) return ktSelectionProperties::DisabledReason(doc);
    if (wxString reason = GetClipboardDisabledReason(commandId); !reason.empty()) return reason;
    if (wxString reason = GetGalleryDisabledReason(commandId); !reason.empty()) return reason;
    if (wxString reason = GetPageExportDisabledReason(commandId); !reason.empty()) return reason;
    if (commandId == CommandId("EDIT_DETAILS")) return GetEditDetailsDisabledReason();
    if (commandId == CommandId("CONSTRUCT_AREA_UNDER_ARC"))
        return CanConstructAreaUnderArc() ? wxString() : wxGetTranslation(kSelectArcOfAGraph);
    return wxString();
}

void ktDrawView::SetAvailableLanguages(const std::map<wxString, int>& languages) {
    AvailableLanguagesOfTheProgram() = languages;
}

void ktDrawView::MarkModified() {
    if (ktDoc* doc = GetDoc()) doc->Modify(true);
}

// --- Update rules ---------------------------------------------------------------------------

void ktDrawView::OnUpdateEnable(wxUpdateUIEvent& event) { event.Enable(true); }

void ktDrawView::OnUpdateUnavailable(wxUpdateUIEvent& event) { event.Enable(false); }

bool ktDrawView::CanUndoNow() const {
    const ModePtr mode = GetMode();
    ktDoc* doc = GetDoc();
    return (mode && mode->TakesUndo()) || (doc && doc->GetCommandProcessor()->CanUndo());
}

bool ktDrawView::CanRedoNow() const {
    ktDoc* doc = GetDoc();
    // A step under way (a transform tool's, say) would take the redone state into itself.
    return doc && doc->GetCommandDepth() == 0 && doc->GetCommandProcessor()->CanRedo();
}

void ktDrawView::OnUpdateUndoRedo(wxUpdateUIEvent& event) {
    event.Enable(event.GetId() == wxID_REDO ? CanRedoNow() : CanUndoNow());
}

void ktDrawView::OnUpdateTool(wxUpdateUIEvent& event) {
    event.Check(IsToolMarked(event.GetId(), GetModeId()));
    event.Enable(true);
}

ktSelectionSummary ktDrawView::GetSelectionSummary() const {
    // The document's operations mask: the selection's shape, the equivalent items that
    // exist already and the engine's pre-checks.
    ktDoc* doc = GetDoc();
    return doc ? ktSelectionSummary(doc->GetSelectionCapabilities().mask) : ktSelectionSummary();
}

void ktDrawView::OnUpdateGenerator(wxUpdateUIEvent& event) {
    ktGeneratorRuleInput input;
    input.hasDocument = GetDoc() != nullptr;
    if (!input.hasDocument) return;
    input.modeId = GetModeId();
    input.kind = GetSelectionKind(event.GetId());
    input.symbolic = IsSymbolicMeasurementCommand(event.GetId());
    input.available = HasGenerator(event.GetId());
    input.summary = GetSelectionSummary();
    const ktGeneratorState state = DecideGeneratorState(input);
    if (state != ktGeneratorState::Unchanged) event.Enable(state == ktGeneratorState::Enabled);
}

void ktDrawView::OnUpdateViewHide(wxUpdateUIEvent& event) {
    ktDoc* doc = GetDoc();
    bool enable = false;
    if (doc && doc->GetSelectionCount() > 0) {
        const ktSelectionType type = doc->GetSelectionType();
        enable = !type.Contains(38) && !type.Contains(39);
    }
    event.Enable(enable);
}

// --- Tools ----------------------------------------------------------------------------------

void ktDrawView::InstallTool(ModePtr mode) {
    ResetMode();
    SetMode(std::move(mode));
}

void ktDrawView::PushTool(const ModePtr& mode) {
    ResetMode();
    PushMode(mode);
}

void ktDrawView::OnEditSelectMode(wxCommandEvent& /*event*/) {
    if (!GetDoc()) return;
    SetSelectMode();
}

void ktDrawView::OnEditDragGridMode(wxCommandEvent& /*event*/) {
    if (!GetDoc() || !GetMode() || GetModeId() == kMoveGeometryModeId) return;
    SetMode(std::make_shared<DragGridMode>(this, false, true));
}

void ktDrawView::OnViewPanMode(wxCommandEvent& /*event*/) {
    if (!GetDoc() || !GetMode() || GetModeId() == kPanModeId) return;
    SetMode(std::make_shared<DragGridMode>(this, true, true));
}

void ktDrawView::OnMoveOrPanMode(wxCommandEvent& event) {
    if (GetZoomTarget() != 0) OnEditDragGridMode(event);
    else OnViewPanMode(event);
}

void ktDrawView::OnEditSelectAll(wxCommandEvent& /*event*/) {
    ktDoc* doc = GetDoc();
    if (!doc) return;
    SetMode(std::make_shared<SelectMode>(this));
    doc->SelectAll();
    doc->RefreshViews();
    doc->UpdateAllViews();
}

void ktDrawView::OnEditClearSelection(wxCommandEvent& /*event*/) {
    ktDoc* doc = GetDoc();
    if (!doc) return;
    SetMode(std::make_shared<SelectMode>(this));
    doc->DeselectAll();
    doc->RefreshViews();
    doc->UpdateAllViews();
}

// --- Generator commands ------------------------------------------------------------------------

// HasGenerator and RunGenerator: generators/generator_commands.cpp.

void ktDrawView::OnGenerator(wxCommandEvent& event) {
    ktDoc* doc = GetDoc();
    if (!doc || !HasGenerator(event.GetId())) return;
    // A command that arrives while another tool is active (its panel button is always
    // clickable) returns to selecting first; the selection survives the switch.
    if (GetModeId() != kSelectModeId) SetSelectMode();
    // The update rule disables the command whenever the selection does not fit; a command
    // that arrives anyway (an accelerator before the next update) is refused the same way.
    // The symbolic forms run when chosen from elsewhere.
    if (GetSelectionSummary().Allows(GetSelectionKind(event.GetId()))) RunGenerator(event.GetId());
}

// --- Deleting and hiding -------------------------------------------------------------------------

void ktDrawView::OnDelete(wxCommandEvent& /*event*/) {
    // The mode first: an editor deletes inside its text.
    if (const ModePtr mode = GetMode()) {
        if (mode->OnDelete()) return;
    }
    ktDoc* doc = GetDoc();
    if (!doc) return;
    // One "Remove Items" step. The document's item managers see the selection first: they
    // take deleted outputs out of plots and tables (and the boxes left empty along), keep
    // permanent items and the axes, as a deletion through the document always does.
    doc->DeleteSelectedItems();
    ResetMode();
}

bool ktDrawView::HideSelectedItems() {
    ktDoc* doc = GetDoc();
    if (!doc) return false;
    bool changed = false;
    {
        ktDoc::CommandScope step(doc, wxGetTranslation(wxS("Hide Selected Items")));
        for (const ktItemWeakRef& item : doc->GetSelectedItems()) changed = doc->SetItemHidden(item, true) || changed;
        if (changed) {
            doc->Modify(true);
            step.SetDiscard(false);
        }
    }
    doc->DeselectAll();
    return changed;
}

void ktDrawView::OnViewHide(wxCommandEvent& /*event*/) {
    if (!GetDoc()) return;
    if (HideSelectedItems()) OnUpdate(this);
}

// --- Languages ----------------------------------------------------------------------------------

std::vector<int> ktDrawView::GetLanguageCommandIds() {
    std::vector<int> ids;
    for (int i = 0; i < kLanguageCommandCount; ++i) ids.push_back(CommandId(LanguageCommandName(i).utf8_str()));
    return ids;
}

void ktDrawView::OnLanguage(wxCommandEvent& event) {
    ChooseLanguage(event.GetId(), GetCanvas() ? wxGetTopLevelParent(GetCanvas()) : nullptr);
}

void ktDrawView::ChooseLanguage(int commandId, wxWindow* parent) {
    const wxString caption = wxGetTranslation(wxS("Language Settings"));
    if (wxConfigBase* config = wxConfigEx::Get(true)) {
        config->SetPath(wxS("/"));
        int index = -1;
        for (int i = 0; i < kLanguageCommandCount; ++i)
            if (CommandId(LanguageCommandName(i).utf8_str()) == commandId) index = i;
        const std::map<wxString, int>& languages = AvailableLanguagesOfTheProgram();
        if (index >= 0 && index < static_cast<int>(languages.size())) {
            auto entry = languages.begin();
            std::advance(entry, index);
            if (config->Write(wxS("Locale"), static_cast<long>(entry->second)) && config->Flush()) {
                ktDialogRunner::Get().ShowMessage(
                    parent, wxGetTranslation(wxS("Quillaby must be restarted for your changes to take affect.")),
                    caption, wxOK);
                return;
            }
        }
    }
    ktDialogRunner::Get().ShowMessage(parent, wxGetTranslation(wxS("There was an error trying to set your language.")),
                                      caption, wxOK);
}

// --- Zoom and scaling steps ----------------------------------------------------------------------

void ktDrawView::OnZoomInButton(wxCommandEvent& /*event*/) {
    if (GetZoomTarget() == 1) ScaleGeometry(true);
    else ZoomIn();
}

void ktDrawView::OnZoomOutButton(wxCommandEvent& /*event*/) {
    if (GetZoomTarget() == 1) ScaleGeometry(false);
    else ZoomOut();
}

void ktDrawView::OnViewZoomIn(wxCommandEvent& /*event*/) { ZoomIn(); }
void ktDrawView::OnViewZoomOut(wxCommandEvent& /*event*/) { ZoomOut(); }
void ktDrawView::OnScaleGeometryUp(wxCommandEvent& /*event*/) { ScaleGeometry(true); }
void ktDrawView::OnScaleGeometryDown(wxCommandEvent& /*event*/) { ScaleGeometry(false); }

void ktDrawView::ZoomIn() {
    ViewTransform* t = GetTransform();
    // Past the limit the page's pixel coordinates would leave what the toolkit draws.
    const int pageWidth = GetPageDeviceWidth();
    if (!t || !GetDoc() || pageWidth < 0 || !CanZoomIn(pageWidth)) return;
    t->ZoomIn();
    AfterZoom(true);
}

void ktDrawView::ZoomOut() {
    ViewTransform* t = GetTransform();
    const int pageWidth = GetPageDeviceWidth();
    if (!t || !GetDoc() || pageWidth < 0 || !CanZoomOut(pageWidth)) return;
    t->ZoomOut();
    AfterZoom(true);
}

void ktDrawView::AdjustAttachedItemsForScale(double oldScale, double newScale) {
    ktDoc* doc = GetDoc();
    if (!doc || !(std::fabs(newScale) >= kSmallestScaleAttachmentsFollow)) return;
    AdjustAttachedItemsForScaleVisitor adjust{HBReal(oldScale / newScale)};
    doc->VisitItems(adjust, false);
    labelLayout_->VisitShown(adjust);
    // The labels moved, within a command that goes on to measure the figure.
    doc->RaiseGeneration();
}

void ktDrawView::ScaleGeometry(bool up) {
    ViewTransform* t = GetTransform();
    ktDoc* doc = GetDoc();
    if (!t || !doc) return;
    const double before = t->GetUnitScale();
    if (up ? !CanScaleUp(before) : !CanScaleDown(before)) return;

    ktDoc::CommandScope step(doc, up ? wxGetTranslation(wxS("Scale Geometry Up"))
                                     : wxGetTranslation(wxS("Scale Geometry Down")));
    // The world point at the canvas's centre stays there.
    const wxSize client = GetCanvasClientSize();
    const wxPoint centre((client.x - 1) / 2, (client.y - 1) / 2);
    const s_point centreOnPage = t->DeviceToPage(centre);
    const s_point centreInWorld = t->DeviceToWorld(centre);
    if (up) t->ScaleUp();
    else t->ScaleDown();
    AdjustAttachedItemsForScale(before, t->GetUnitScale());
    const s_point moved = t->WorldToPage(centreInWorld);
    t->ShiftWorld(s_vector(centreOnPage.x - moved.x, centreOnPage.y - moved.y));
    UpdateScrollbars();
    doc->Modify(true);
    OnUpdate(this);
    step.SetDiscard(false);
}

}  // namespace qb
