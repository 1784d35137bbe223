#include "app/shell/frame.h"

#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/choice.h>
#include <wx/config.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/checkbox.h>
#include <wx/anybutton.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "app/shell/about_box.h"
#include "app/shell/app.h"
#include "app/shell/app_constants.h"
#include "app/shell/app_globals.h"
#include "app/shell/doc_manager.h"
#include "app/shell/app_paths.h"
#include "app/shell/drop_target.h"
#include "app/shell/help_controller.h"
#include "app/shell/menu_tools.h"
#include "app/shell/tool_panel.h"
#include "app/shell/test_tool_commands.h"
#include "app/shell/update_checker.h"
#include "app/shell/workbook_commands.h"
#include "app/shell/variables_panel.h"
#include "ui/drawview/file_angle_mode_question.h"
#include "app/shell/zoom_field.h"
#include "doc/items/angle_mode.h"
#include "doc/items/display/config_ex.h"
#include "doc/model/doc.h"
#include "doc/model/doc_xml_command_processor.h"
#include "ui/drawview/command_reasons.h"
#include "repository/browser/figure_browser_services.h"
#include "repository/save/save_figure_dialog.h"
#include "ui/dialogs/test_expression_dialog.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/frame_page.h"
#include "ui/drawview/status_line.h"
#include "ui/drawview/view.h"
#include "ui/widgets/perspectives.h"
#include "ui/widgets/resource_archive.h"
#include "ui/widgets/xml_resource_ex.h"
#include "ui/widgets/xrc_handlers.h"

namespace qb {

wxDEFINE_EVENT(ktEVT_STATUS_BAR_REFRESH, wxCommandEvent);

const wxString ktFrame::kMainToolbarPane = wxS("Main Toolbar");
const wxString ktFrame::kNotebookPane = wxS("FrameNotebook");

namespace {

const wxString kButtonHandlerName = wxS("BITMAP_BUTTON_EX_HANDLER");
const wxString kToolbarHandlerName = wxS("AUI_TOOLBAR_HANDLER");

int FrameCommandId(const char* name) { return wxXmlResource::GetXRCID(name); }

// The frame's own commands that act on the current document.
constexpr int kFrameDocumentCommands[] = {wxID_CLOSE, wxID_CLOSE_ALL, wxID_SAVE, wxID_SAVEAS};

bool IsFrameDocumentCommand(int id) {
    for (const int command : kFrameDocumentCommands)
        if (command == id) return true;
    return id == wxXmlResource::GetXRCID(wxS("FILE_SAVE_FIGURE_TO_DB"));
}

// The tool that starts one of two drag modes by the keys held: its tip names the one a
// click would start now, as its menu entry does.
bool TipFollowsTheKeys(int id) { return id == wxXmlResource::GetXRCID(wxS("MOVE_OR_PAN_MODE")); }

// The status fields a document fills: the mode's text and the pointer position.
constexpr int kModeStatusField = 0;
constexpr int kPointerStatusField = 2;

// Marks a flag for as long as it lives, also when a handler throws.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

// Whether the window is a control on one of the docked tool panels.
bool IsToolPanelControl(const wxWindow* window) {
    for (const wxWindow* parent = window ? window->GetParent() : nullptr; parent; parent = parent->GetParent())
        if (dynamic_cast<const ktToolPanel*>(parent)) return true;
    return false;
}

// The VIEW_TOOL_PANEL_* commands and the panes they show and hide. The pane is found by
// the command, never by the menu label, which is translated. One command per docked pane:
// the results are shown beside the figure by View > Output Window, not by a pane, so
// VIEW_TOOL_PANEL_OUTPUT would have nothing to show and is left unbound.
struct PaneCommand {
    const char* command;
    const char* pane;
};
const PaneCommand kPaneCommands[] = {
    {"VIEW_TOOL_PANEL_MAIN", "Main Toolbar"},
    {"VIEW_TOOL_PANEL_DRAWING", "Draw"},
    {"VIEW_TOOL_PANEL_CONSTRAINTS", "Constrain (Input)"},
    {"VIEW_TOOL_PANEL_ANNOTATIONS", "Annotate"},
    {"VIEW_TOOL_PANEL_CONSTRUCTIONS", "Construct"},
    {"VIEW_TOOL_PANEL_CALCULATIONS", "Calculate (Output)"},
    {"VIEW_TOOL_PANEL_SYMBOLS", "Symbols"},
    {"VIEW_TOOL_PANEL_ANNOTATION_SYMBOLS", "Annotation Symbols"},
    {"VIEW_TOOL_PANEL_VARIABLES", "Variables"},
};

// Where a panel is docked at first, right of the figure: the tool panels in a column at the
// window's edge, the symbol palettes in a narrower column beside it. A window of 1280 x
// 1024 has no room for all of them in one column: the last would be squeezed until their
// buttons overlap.
enum class PanelDock { kToolColumn, kPaletteColumn };

struct PanelSpec {
    const char* layout;
    const char* pane;
    bool hidden;
    PanelDock dock = PanelDock::kToolColumn;
};

// The layout name of a pane's panel is also the name the draw view uses for it.
const char* LayoutOfPane(const wxString& paneOrLayout);

const PanelSpec kToolPanels[] = {
    {"wxID_PANEL_DRAWING_QB_AUI", wxTRANSLATE("Draw"), false},
    {"wxID_PANEL_CONSTRAINTS_AUI", wxTRANSLATE("Constrain (Input)"), false},
    {"wxID_PANEL_ANNOTATIONS_AUI", wxTRANSLATE("Annotate"), false},
    {"wxID_PANEL_CONSTRUCTIONS_AUI", wxTRANSLATE("Construct"), false},
    {"wxID_PANEL_CALCULATIONS_AUI_DRAW", wxTRANSLATE("Calculate (Output)"), true},
    {"wxID_PANEL_SYMBOLS_AUI", wxTRANSLATE("Symbols"), false, PanelDock::kPaletteColumn},
    {"wxID_PANEL_ANNOTATION_SYMBOLS_AUI", wxTRANSLATE("Annotation Symbols"), false, PanelDock::kPaletteColumn},
    {"wxID_PANEL_VARIABLES_AUI", wxTRANSLATE("Variables"), true},
};

const char* LayoutOfPane(const wxString& paneOrLayout) {
    for (const PanelSpec& spec : kToolPanels)
        if (paneOrLayout == spec.layout || paneOrLayout == spec.pane) return spec.layout;
    return nullptr;
}

}  // namespace

ktFrame::ktFrame(wxDocManagerEx* manager, wxWindow* parent, const wxString& title, const wxPoint& position,
                 const wxSize& size, long style, bool testMenu)
    : wxFrame(parent, wxID_ANY, title, position, size, style, wxS("ktFrame")), manager_(manager) {
    docking_.SetManagedWindow(this);
    docking_.SetFlags(wxAUI_MGR_ALLOW_FLOATING | wxAUI_MGR_VENETIAN_BLINDS_HINT);
    pointerTips_ = std::make_unique<ktPointerTips>(*this);
    tips_.SetPointerTips(pointerTips_.get());

    const wxBitmap icon = LoadResourceBitmap(wxS("images/app_icon.png"));
    if (icon.IsOk()) {
        wxIcon frameIcon;
        frameIcon.CopyFromBitmap(icon);
        SetIcon(frameIcon);
    }

    RegisterXrcHandlers();
    EnableToolBarHandler();
    CreateMainToolBar();
    CreateMenus(testMenu);
    CreateStatusLine();
    EnableButtonHandler();
    CreateNotebook();
    for (const PanelSpec& spec : kToolPanels) {
        ktToolPanel* panel = nullptr;
        if (wxString(spec.layout) == kDrawingToolPanelName) panel = new ktToolPanelDrawing();
        else if (wxString(spec.layout) == kAnnotationToolPanelName) panel = new ktToolPanelAnnotation();
        else if (wxString(spec.layout) == kVariablesToolPanelName) {
            auto* variables = new ktToolPanelVariables();
            variables->SetDocumentSource([this] { return manager_ ? manager_->GetCurrentDocument() : nullptr; });
            panel = variables;
        }
        AddToolPanel(spec.layout, spec.pane, panel, spec.hidden, spec.dock == PanelDock::kPaletteColumn);
    }
    BuildAcceleratorSets();
    InstallAccelerators();
    EnableButtonHandler();
    docking_.FloatLostPanes();
    defaultPerspective_ = docking_.SavePerspective();
    BindEvents();
    for (const int id : ktDrawView::CollectCommandIds())
        if (ownCommandIds_.count(id) == 0) documentCommandIds_.insert(id);
    ktViewFrame::SetMainFrame(this);
    // Files dragged from a file manager onto the window: the frame owns the target.
    SetDropTarget(new ktDropTarget(manager_, this));
    if (manager_) manager_->SetCurrentDocumentListener([this] { OnCurrentDocumentChanged(); });
    if (manager_) {
        workbook_ = std::make_unique<ktWorkbookCommands>(*this, *manager_);
        manager_->SetWorkbookOpener([this](const wxString& path) { return workbook_->OpenPath(path); });
    }
    // A file opened in the other angle mode may switch the program's: asked over this frame,
    // shown in its status line.
    ktFileAngleModeResolver::SetQuestion([this](int fileMode, int currentMode, bool changeRemembered) {
        return AskFileAngleMode(this, fileMode, currentMode, changeRemembered);
    });
    ktFileAngleModeResolver::SetModeListener([this](int /*mode*/) {
        SyncAngleModeChoice();
        RefreshAllDocuments();
    });
}

ktFrame::~ktFrame() {
    // A check or a submission still asking stops before the frame it would report over
    // goes, and the collection's browser (a window of its own) goes with the program.
    updateCheck_.reset();
    submission_.reset();
    delete ktFigureBrowserServices::GetCollectionBrowser();
    if (manager_) manager_->SetWorkbookOpener(nullptr);
    ktFileAngleModeResolver::SetQuestion(nullptr);
    ktFileAngleModeResolver::SetModeListener(nullptr);
    if (manager_) manager_->SetCurrentDocumentListener(nullptr);
    SaveState();
    CloseHelp();
    if (g_mainFrame == this) g_mainFrame = nullptr;
    ktViewFrame::SetMainFrame(nullptr);
    if (statusTimer_) statusTimer_->Stop();
    docking_.UnInit();
}

// --- Construction ------------------------------------------------------------------------------

void ktFrame::RegisterXrcHandlers() {
    wxXmlResourceEx* resources = wxXmlResourceEx::Get();
    if (!resources->FindNamedHandler(kButtonHandlerName))
        resources->AddNamedHandler(new ktToolPanelButtonXmlHandler(), kButtonHandlerName);
    if (!resources->FindNamedHandler(kToolbarHandlerName))
        resources->AddNamedHandler(new wxAuiToolbarXmlHandler(), kToolbarHandlerName);
    resources->DisableNamedHandlers();
}

void ktFrame::EnableToolBarHandler() {
    wxXmlResourceEx::Get()->DisableNamedHandlers();
    wxXmlResourceEx::Get()->EnableNamedHandler(kToolbarHandlerName);
}

void ktFrame::EnableButtonHandler() {
    wxXmlResourceEx::Get()->DisableNamedHandlers();
    wxXmlResourceEx::Get()->EnableNamedHandler(kButtonHandlerName);
}

void ktFrame::CreateMainToolBar() {
    wxObject* loaded = wxXmlResourceEx::Get()->LoadObject(this, wxS("MAIN_TOOLBAR_DRAW"), wxS("wxToolBar"));
    auto* toolBar = dynamic_cast<wxAuiToolBar*>(loaded);
    if (!toolBar) {
        delete loaded;
        return;
    }
    toolBar->Realize();
    docking_.AddPane(toolBar, wxAuiPaneInfo()
                                  .Name(kMainToolbarPane)
                                  .Caption(wxGetTranslation(kMainToolbarPane))
                                  .ToolbarPane()
                                  .Top()
                                  .Layer(10)
                                  .Gripper(true)
                                  .CaptionVisible(false)
                                  .Resizable(false)
                                  .LeftDockable(false)
                                  .RightDockable(false));
    docking_.FloatLostPanes();
}

void ktFrame::CreateMenus(bool testMenu) {
    wxMenuBar* bar = wxXmlResourceEx::Get()->LoadMenuBar(wxS("MAIN_MENUBAR_DRAW"));
    if (!bar) return;
    SetMenuBar(bar);
    if (testMenu) {
        if (wxMenu* test = wxXmlResourceEx::Get()->LoadMenu(wxS("TEST_MENU")))
            bar->Append(test, wxGetTranslation(wxS("&Test")));
    }
    RemoveMenuItem(bar, FrameCommandId("SEND_TO_MATHEMATICA"));
    TidyMenuSeparators(bar);
}

void ktFrame::CreateStatusLine() {
    wxStatusBar* status = CreateStatusBar(5, wxSTB_SIZEGRIP | wxFULL_REPAINT_ON_RESIZE, 0, wxS("status_line"));
    if (!status) return;
    wxArrayString choices;
    choices.Add(wxGetTranslation(wxS("Degrees")));
    choices.Add(wxGetTranslation(wxS("Radians")));
    angleChoice_ = new wxChoice(status, FrameCommandId("ANGLE_MODE_CHANGE"), wxDefaultPosition, wxSize(65, -1),
                                choices, 0, wxDefaultValidator, wxS("choice"));
    // Themes make a choice wider than asked: the field is sized from what it really got.
    const wxSize choiceSize = angleChoice_->GetBestSize();
    angleChoice_->SetSize(choiceSize);
    status->SetMinHeight(static_cast<int>(choiceSize.y * 1.4));
    const int widths[5] = {-1, -1, 150, choiceSize.x + 45, 250};
    status->SetStatusWidths(5, widths);
    zoomField_ = new wxTextCtrl(status, wxID_ANY, FormatZoomPercent(1.0), wxDefaultPosition,
                                wxSize(60, choiceSize.y), wxTE_PROCESS_ENTER | wxTE_RIGHT, wxDefaultValidator,
                                wxS("zoom"));
    zoomField_->SetToolTip(wxGetTranslation(wxS("Zoom in percent: type a value and press Enter")));
    zoomField_->Bind(wxEVT_TEXT_ENTER, &ktFrame::OnZoomFieldEnter, this);
    SetStatusField(wxGetTranslation(wxS("Ready")), 0);
    SyncAngleModeChoice();
    // Under a window manager the status line gets its final width after the frame's own
    // size event, and its fields move with it: the choice follows the line's size.
    status->Bind(wxEVT_SIZE, &ktFrame::OnStatusLineSize, this);
    statusTimer_ = std::make_unique<StatusBarUpdateTimer>(this);
    statusTimer_->Start(500);
}

void ktFrame::CreateNotebook() {
    const long style = wxAUI_NB_TOP | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE | wxAUI_NB_TAB_EXTERNAL_MOVE |
                       wxAUI_NB_SCROLL_BUTTONS | wxAUI_NB_CLOSE_ON_ACTIVE_TAB | wxAUI_NB_MIDDLE_CLICK_CLOSE |
                       wxNO_BORDER;
    notebook_ = new wxAuiNotebookEx(this, FrameCommandId("FRAME_NOTEBOOK"), wxDefaultPosition, wxSize(430, 200), style);
    docking_.AddPane(notebook_, wxAuiPaneInfo().Name(kNotebookPane).CenterPane().PaneBorder(true).Resizable(true));
}

void ktFrame::AddToolPanel(const wxString& layoutName, const wxString& paneName, ktToolPanel* panel, bool hidden,
                           bool paletteColumn) {
    std::unique_ptr<ktToolPanel> owned(panel ? panel : new ktToolPanel());
    if (!wxXmlResourceEx::Get()->LoadPanel(owned.get(), this, layoutName)) {
        // A panel that was never created is no window yet and goes with the pointer.
        return;
    }
    ktToolPanel* loaded = owned.release();
    paneWidths_[paneName] = loaded->GetBestSize().x;
    wxAuiPaneInfo pane = wxAuiPaneInfo()
                             .Name(paneName)
                             .Caption(wxGetTranslation(paneName))
                             .Resizable(false)
                             .PinButton(true)
                             .Show(!hidden);
    // The tool panels' column stays at the window's edge (the outer layer); the
    // palettes' column stands between it and the figure.
    pane.Right().Layer(paletteColumn ? 0 : 1);
    docking_.AddPane(loaded, pane);
    loaded->OnLoaded();
}

void ktFrame::BuildAcceleratorSets() {
    const struct {
        int flags;
        int key;
        const char* command;
    } arrows[] = {
        {wxACCEL_NORMAL, WXK_DOWN, "CURSOR_DOWN"},   {wxACCEL_SHIFT, WXK_DOWN, "CURSOR_DOWN_SHIFT"},
        {wxACCEL_NORMAL, WXK_LEFT, "CURSOR_LEFT"},   {wxACCEL_SHIFT, WXK_LEFT, "CURSOR_LEFT_SHIFT"},
        {wxACCEL_NORMAL, WXK_RIGHT, "CURSOR_RIGHT"}, {wxACCEL_SHIFT, WXK_RIGHT, "CURSOR_RIGHT_SHIFT"},
        {wxACCEL_NORMAL, WXK_UP, "CURSOR_UP"},       {wxACCEL_SHIFT, WXK_UP, "CURSOR_UP_SHIFT"},
    };
    wxAcceleratorEntry entries[8];
    int i = 0;
    for (const auto& arrow : arrows) entries[i++].Set(arrow.flags, arrow.key, FrameCommandId(arrow.command));
    accelerators_[1] = wxAcceleratorTable(8, entries);
}

void ktFrame::InstallAccelerators() {
    // Ctrl+Y is the Redo item's own accelerator; the other common one comes from the
    // frame's table, which the toolkit looks at for keys typed anywhere in the frame.
    wxAcceleratorEntry redo(wxACCEL_CTRL | wxACCEL_SHIFT, 'Z', wxID_REDO);
    SetAcceleratorTable(wxAcceleratorTable(1, &redo));
}

void ktFrame::BindEvents() {
    Bind(wxEVT_CLOSE_WINDOW, &ktFrame::OnClose, this);
    Bind(wxEVT_SIZE, &ktFrame::OnSize, this);
    Bind(wxEVT_CHOICE, &ktFrame::OnAngleChoice, this, FrameCommandId("ANGLE_MODE_CHANGE"));
    Bind(ktEVT_STATUS_BAR_REFRESH, &ktFrame::OnStatusBarRefresh, this);
    for (const PaneCommand& command : kPaneCommands) {
        Bind(wxEVT_MENU, &ktFrame::OnToolPanelCommand, this, FrameCommandId(command.command));
        Bind(wxEVT_UPDATE_UI, &ktFrame::OnUpdateToolPanel, this, FrameCommandId(command.command));
    }
    Bind(wxEVT_MENU, &ktFrame::OnDefaultPerspective, this, FrameCommandId("VIEW_TOOL_CONFIG_DEFAULT"));
    Bind(wxEVT_MENU, &ktFrame::OnToolConfigAdd, this, FrameCommandId("VIEW_TOOL_CONFIG_ADD"));
    Bind(wxEVT_MENU, &ktFrame::OnToolConfigDelete, this, FrameCommandId("VIEW_TOOL_CONFIG_DELETE"));
    Bind(wxEVT_MENU, &ktFrame::OnToolConfigSet, this, FrameCommandId("VIEW_TOOL_CONFIG_SET"));
    if (notebook_) {
        Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &ktFrame::OnPageChanged, this, notebook_->GetId());
        Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &ktFrame::OnPageClose, this, notebook_->GetId());
    }
    Bind(wxEVT_MENU, &ktFrame::OnNew, this, wxID_NEW);
    Bind(wxEVT_MENU, &ktFrame::OnOpen, this, wxID_OPEN);
    Bind(wxEVT_MENU, &ktFrame::OnCloseDocument, this, wxID_CLOSE);
    Bind(wxEVT_MENU, &ktFrame::OnCloseAllDocuments, this, wxID_CLOSE_ALL);
    Bind(wxEVT_MENU, &ktFrame::OnSave, this, wxID_SAVE);
    Bind(wxEVT_MENU, &ktFrame::OnSaveAs, this, wxID_SAVEAS);
    Bind(wxEVT_MENU, &ktFrame::OnRecentFile, this, wxID_FILE1, wxID_FILE9);
    Bind(wxEVT_MENU, &ktFrame::OnExit, this, wxID_EXIT);
    Bind(wxEVT_MENU, &ktFrame::OnAbout, this, FrameCommandId("HELP_ABOUT"));
    Bind(wxEVT_MENU, &ktFrame::OnCheckUpdates, this, FrameCommandId("HELP_CHECK_UPDATES"));
    Bind(wxEVT_MENU, &ktFrame::OnHelpContents, this, wxID_HELP_CONTENTS);
    Bind(wxEVT_MENU, &ktFrame::OnContextHelp, this, wxID_HELP_CONTEXT);
    Bind(wxEVT_MENU, &ktFrame::OnHelpIndex, this, FrameCommandId("HELP_INDEX"));
    Bind(wxEVT_MENU, &ktFrame::OnHelpSearch, this, FrameCommandId("HELP_SEARCH"));
    Bind(wxEVT_MENU, &ktFrame::OnRunScript, this, FrameCommandId("TEST_RUN_SCRIPT"));
    Bind(wxEVT_MENU, &ktFrame::OnEvaluateExpression, this, FrameCommandId("TEST_EVALUATE_EXPRESSION"));
    Bind(wxEVT_MENU, &ktFrame::OnRunTestSuite, this, FrameCommandId("TEST_RUN_SUITE"));
    Bind(wxEVT_MENU, &ktFrame::OnCreateTestProgram, this, FrameCommandId("TEST_CREATE_CPP"));
    // The save dialog sits above the draw view (it needs the gallery), so the frame runs it.
    Bind(wxEVT_MENU, &ktFrame::OnSaveFigureToGallery, this, FrameCommandId("FILE_SAVE_FIGURE_TO_DB"));
    Bind(wxEVT_UPDATE_UI, &ktFrame::OnUpdateNeedsDocument, this, FrameCommandId("FILE_SAVE_FIGURE_TO_DB"));
    Bind(wxEVT_MENU, &ktFrame::OnLoadFigureFromCollection, this, FrameCommandId("FILE_LOAD_FIGURE_FROM_PELLORY"));
    for (const char* command :
         {"FILE_OPEN_WORKSPACE", "FILE_SAVE_WORKSPACE", "FILE_SAVE_WORKSPACE_AS", "FILE_CLOSE_WORKSPACE"}) {
        Bind(wxEVT_MENU, &ktFrame::OnWorkbookCommand, this, FrameCommandId(command));
        Bind(wxEVT_UPDATE_UI, &ktFrame::OnUpdateWorkbookCommand, this, FrameCommandId(command));
    }
    for (int id : kFrameDocumentCommands) Bind(wxEVT_UPDATE_UI, &ktFrame::OnUpdateNeedsDocument, this, id);
    Bind(wxEVT_CONTEXT_MENU, &ktFrame::OnContextMenu, this);
    // The draw view chooses languages while it is current; without one the frame does.
    for (const int id : ktDrawView::GetLanguageCommandIds()) Bind(wxEVT_MENU, &ktFrame::OnLanguage, this, id);
    Bind(wxEVT_MENU_HIGHLIGHT, &ktFrame::OnMenuHighlight, this);
}

bool ktFrame::OnDynamicBind(wxDynamicEventTableEntry& entry) {
    if (entry.m_eventType == wxEVT_MENU && entry.m_id != wxID_ANY) {
        const int last = entry.m_lastId == wxID_ANY ? entry.m_id : entry.m_lastId;
        for (int id = entry.m_id; id <= last; ++id) ownCommandIds_.insert(id);
    }
    return wxFrame::OnDynamicBind(entry);
}

// --- Event routing ---------------------------------------------------------------------------------

bool ktFrame::TryBefore(wxEvent& event) {
    if (!routingToView_ && event.GetEventType() == wxEVT_UPDATE_UI) {
        auto& update = static_cast<wxUpdateUIEvent&>(event);
        if (ApplyCommandRules(update)) {
            ShowReasonAsTip(update);
            return true;
        }
    } else if (!routingToView_ && event.IsCommandEvent()) {
        if (ktView* view = GetCurrentView()) {
            const FlagScope routing(routingToView_);
            bool handled = view->ProcessEventLocally(event);
            // The buttons of the tool panels carry the same commands as the menus.
            if (!handled && event.GetEventType() == wxEVT_BUTTON) {
                wxCommandEvent command(wxEVT_MENU, event.GetId());
                command.SetEventObject(event.GetEventObject());
                handled = view->ProcessEventLocally(command);
            }
            if (handled) return true;
        }
    }
    return wxFrame::TryBefore(event);
}

bool ktFrame::ApplyCommandRules(wxUpdateUIEvent& event) {
    if (ktView* view = GetCurrentView()) {
        const FlagScope routing(routingToView_);
        return view->ProcessEventLocally(event);
    }
    // No figure open: the view's commands would do nothing.
    if (!IsDocumentCommand(event.GetId())) return false;
    event.Enable(false);
    return true;
}

bool ktFrame::IsDocumentCommand(int commandId) const { return documentCommandIds_.count(commandId) != 0; }

wxString ktFrame::GetDisabledReason(int commandId) const {
    if (commandId == FrameCommandId("FILE_SAVE_WORKSPACE"))
        return _("No figure has changed since the workbook was opened or saved.");
    if ((commandId == FrameCommandId("FILE_SAVE_WORKSPACE_AS") || commandId == FrameCommandId("FILE_CLOSE_WORKSPACE")) &&
        !(manager_ && manager_->GetDocumentCount() > 0))
        return NoDocumentReason();
    if (ktView* view = GetCurrentView()) return view->GetDisabledReason(commandId);
    const bool hasDocument = manager_ && manager_->GetCurrentDocument();
    if (!hasDocument && (IsDocumentCommand(commandId) || IsFrameDocumentCommand(commandId)))
        return NoDocumentReason();
    return wxString();
}

void ktFrame::ShowReasonAsTip(const wxUpdateUIEvent& event) {
    const int id = event.GetId();
    wxObject* source = event.GetEventObject();
    if (auto* bar = dynamic_cast<wxAuiToolBar*>(source)) {
        if (bar != GetMainToolBar()) return;
        if (event.GetSetText() && TipFollowsTheKeys(id)) tips_.SetOwnTip(*bar, id, wxStripMenuCodes(event.GetText()));
        const bool enabled = event.GetSetEnabled() ? event.GetEnabled() : bar->GetToolEnabled(id);
        tips_.Show(*bar, id, enabled, enabled ? wxString() : GetDisabledReason(id));
        return;
    }
    auto* control = dynamic_cast<wxWindow*>(source);
    const bool commandControl = dynamic_cast<wxAnyButton*>(source) || dynamic_cast<wxCheckBox*>(source);
    if (!control || !commandControl || !IsToolPanelControl(control)) return;
    const bool enabled = event.GetSetEnabled() ? event.GetEnabled() : control->IsEnabled();
    tips_.Show(*control, enabled, enabled ? wxString() : GetDisabledReason(id));
}

void ktFrame::OnMenuHighlight(wxMenuEvent& event) {
    const int id = event.GetMenuId();
    const wxMenuItem* item = nullptr;
    if (id != wxID_ANY && id != wxID_SEPARATOR && id != wxID_NONE) {
        if (wxMenu* menu = event.GetMenu()) item = menu->FindItem(id);
        if (!item) item = FindItemInMenuBar(id);
    }
    if (item && !item->IsEnabled()) {
        const wxString reason = GetDisabledReason(id);
        if (!reason.empty()) {
            // Shown where the toolkit shows an item's help, and taken back with it when the
            // menu closes.
            DoGiveHelp(reason, true);
            return;
        }
    }
    event.Skip();
}

void ktFrame::OnCurrentDocumentChanged() {
    UpdateUndoRedoLabels();
    UpdateZoomDisplay();
    NotifyToolPanel(kVariablesToolPanelName, ktToolPanelNotice{2, 0, manager_ ? manager_->GetCurrentDocument() : nullptr});
    if (GetCurrentView()) return;
    SetStatusField(wxGetTranslation(wxS("Ready")), kModeStatusField);
    SetStatusField(wxString(), kPointerStatusField);
}

void ktFrame::UpdateUndoRedoLabels() {
    ktDoc* document = manager_ ? manager_->GetCurrentDocument() : nullptr;
    const ktDocXmlCommandProcessor* steps = document ? document->GetCommandProcessor() : nullptr;
    const struct {
        int id;
        wxString label;
    } commands[] = {
        {wxID_UNDO, steps ? steps->GetUndoLabel() : wxString(_("&Undo"))},
        {wxID_REDO, steps ? steps->GetRedoLabel() : wxString(_("&Redo"))},
    };
    wxMenu* edit = ktApp::GetEditMenu();
    wxAuiToolBar* bar = GetMainToolBar();
    for (const auto& command : commands) {
        if (wxMenuItem* item = edit ? edit->FindItem(command.id) : nullptr)
            item->SetItemLabel(LabelKeepingAccelerator(command.label, item->GetItemLabel()));
        if (bar) tips_.SetOwnTip(*bar, command.id, wxStripMenuCodes(command.label));
    }
}

wxAuiToolBar* ktFrame::GetMainToolBar() {
    const wxAuiPaneInfo& pane = docking_.GetPaneByName(kMainToolbarPane);
    return pane.IsOk() ? dynamic_cast<wxAuiToolBar*>(pane.window) : nullptr;
}

ktView* ktFrame::GetCurrentView() const { return manager_ ? manager_->GetCurrentView() : nullptr; }

wxMenuItem* ktFrame::FindItemInMenuBar(int id) const {
    wxMenuBar* bar = GetMenuBar();
    if (!bar) return nullptr;
    if (wxMenuItem* item = bar->FindItem(id)) return item;
    // A command id the system reported with its lower 16 bits only.
    return bar->FindItem(static_cast<int>(static_cast<unsigned>(id) | 0xFFFF0000u));
}

// --- Pages ---------------------------------------------------------------------------------------

bool ktFrame::AddPage(wxWindow* page, const wxString& caption, bool select, int image) {
    if (!notebook_) return false;
    return notebook_->AddPage(page, caption, select, image);
}

bool ktFrame::SelectPage(int index) {
    if (!notebook_ || index < 0 || static_cast<size_t>(index) >= notebook_->GetPageCount()) return false;
    notebook_->SetSelection(static_cast<size_t>(index));
    return true;
}

int ktFrame::GetPageIndex(wxWindow* page) const {
    if (!notebook_ || !page) return -1;
    return notebook_->GetPageIndex(page);
}

bool ktFrame::SelectPageOf(wxWindow* page) { return SelectPage(GetPageIndex(page)); }

bool ktFrame::SetPageText(wxWindow* page, const wxString& text) {
    const int index = GetPageIndex(page);
    return index >= 0 && notebook_->SetPageText(static_cast<size_t>(index), text);
}

bool ktFrame::DeletePageOf(wxWindow* page) {
    const int index = GetPageIndex(page);
    return index >= 0 && notebook_->DeletePage(static_cast<size_t>(index));
}

bool ktFrame::RemovePage(wxWindow* page) {
    const int index = GetPageIndex(page);
    return index >= 0 && notebook_->RemovePage(static_cast<size_t>(index));
}

wxWindow* ktFrame::GetNotebookWindow() { return notebook_; }

wxSize ktFrame::GetNotebookClientSize() const { return notebook_ ? notebook_->GetClientSize() : wxSize(0, 0); }

void ktFrame::OnPageChanged(wxAuiNotebookEvent& event) {
    event.Skip();
    if (!notebook_ || !manager_) return;
    const int selection = event.GetSelection();
    if (selection < 0) return;
    auto* page = dynamic_cast<ktFramePage*>(notebook_->GetPage(static_cast<size_t>(selection)));
    if (page && page->GetView()) manager_->ActivateView(page->GetView());
}

void ktFrame::OnPageClose(wxAuiNotebookEvent& event) {
    // The view takes its page out of the notebook and destroys it as the document closes;
    // the notebook must not delete it as well.
    event.Veto();
    if (!notebook_ || !manager_) return;
    const int selection = event.GetSelection();
    if (selection < 0) return;
    auto* page = dynamic_cast<ktFramePage*>(notebook_->GetPage(static_cast<size_t>(selection)));
    if (page && page->GetView()) {
        ktDoc* document = page->GetView()->GetDocument();
        if (document) manager_->CloseDocument(document, false);
    }
}

// --- Tool panels -----------------------------------------------------------------------------------

ktToolPanel* ktFrame::GetToolPanel(const wxString& paneName) {
    const char* layout = LayoutOfPane(paneName);
    for (const PanelSpec& spec : kToolPanels) {
        if (layout && wxString(spec.layout) == layout) {
            wxAuiPaneInfo& pane = docking_.GetPaneByName(spec.pane);
            return pane.IsOk() ? dynamic_cast<ktToolPanel*>(pane.window) : nullptr;
        }
    }
    return nullptr;
}

int ktFrame::NotifyToolPanel(const wxString& paneName, const ktToolPanelNotice& notice) {
    ktToolPanel* panel = GetToolPanel(paneName);
    return panel ? panel->Notify(notice) : 0;
}

wxString ktFrame::PaneForCommand(int commandId) {
    for (const PaneCommand& command : kPaneCommands)
        if (FrameCommandId(command.command) == commandId) return command.pane;
    return wxString();
}

bool ktFrame::ShowToolPane(int commandId, bool show) {
    const wxString name = PaneForCommand(commandId);
    if (name.empty()) return false;
    wxAuiPaneInfo& pane = docking_.GetPaneByName(name);
    if (!pane.IsOk()) return false;
    // A panel shown into a full column takes a column of its own rather than pushing
    // another out of the window.
    if (show) docking_.ShowDockedWithRoom(pane);
    else pane.Show(false);
    docking_.FloatLostPanes();
    return true;
}

void ktFrame::OnToolPanelCommand(wxCommandEvent& event) { ShowToolPane(event.GetId(), event.IsChecked()); }

void ktFrame::OnUpdateToolPanel(wxUpdateUIEvent& event) {
    const wxAuiPaneInfo& pane = docking_.GetPaneByName(PaneForCommand(event.GetId()));
    event.Enable(true);
    event.Check(pane.IsOk() && pane.IsShown());
}

void ktFrame::OnDefaultPerspective(wxCommandEvent& /*event*/) {
    LoadPerspective(defaultPerspective_, true);
}

void ktFrame::OnToolConfigAdd(wxCommandEvent& /*event*/) {
    wxString name;
    if (!ktDialogRunner::Get().AskText(this, _("Configuration name"), _("Save Tool Panel Configuration"), name)) return;
    // A name of blanks only stores nothing.
    SaveNamedPerspective(GetPerspectivesGroup(), name, docking_.SavePerspective());
}

void ktFrame::OnToolConfigDelete(wxCommandEvent& /*event*/) {
    wxArrayString names;
    ListPerspectives(GetPerspectivesGroup(), names);
    std::vector<int> chosen;
    if (!ktDialogRunner::Get().ChooseFromList(this, _("Select configurations to delete"),
                                              _("Delete Tool Panel Configuration"), names, true,
                                              wxS("ToolConfigurationDeleteDialog"), chosen))
        return;
    // A built-in name without a saved entry has nothing to delete.
    for (const int index : chosen)
        if (index >= 0 && static_cast<size_t>(index) < names.size())
            DeleteNamedPerspective(GetPerspectivesGroup(), names[static_cast<size_t>(index)]);
}

void ktFrame::OnToolConfigSet(wxCommandEvent& /*event*/) {
    wxArrayString names;
    ListPerspectives(GetPerspectivesGroup(), names);
    std::vector<int> chosen;
    if (!ktDialogRunner::Get().ChooseFromList(this, _("Select configuration"), _("Set Tool Panel Configuration"), names,
                                              false, wxS("ToolConfigurationSetDialog"), chosen) ||
        chosen.empty() || chosen.front() < 0 || static_cast<size_t>(chosen.front()) >= names.size())
        return;
    const wxString layout = LoadNamedPerspective(GetPerspectivesGroup(), names[static_cast<size_t>(chosen.front())]);
    // An empty or damaged text leaves the arrangement as it is.
    if (!layout.empty()) LoadPerspective(layout, true);
}

bool ktFrame::LoadPerspective(const wxString& perspective, bool update) {
    if (!docking_.LoadPerspectiveTranslated(perspective, false)) return false;
    if (update) docking_.FloatLostPanes();
    return true;
}

// --- Status line and angle mode ----------------------------------------------------------------------

wxStatusBar* ktFrame::OnCreateStatusBar(int number, long style, wxWindowID id, const wxString& name) {
    auto* status = new ktStatusLine(this, id, style, name);
    status->SetFieldsCount(number);
    return status;
}

void ktFrame::SetStatusField(const wxString& text, int field) {
    if (wxStatusBar* status = GetStatusBar(); status && field >= 0 && field < status->GetFieldsCount())
        status->SetStatusText(text, field);
}

void ktFrame::SyncAngleModeChoice() {
    if (!angleChoice_) return;
    const int mode = GetAngleMode();
    if (mode == kDegreesAngleMode) angleChoice_->SetSelection(0);
    else if (mode == kRadiansAngleMode) angleChoice_->SetSelection(1);
}

void ktFrame::ShowAngleMode() {
    const int shownBefore = angleChoice_ ? angleChoice_->GetSelection() : wxNOT_FOUND;
    SyncAngleModeChoice();
    if (angleChoice_ && angleChoice_->GetSelection() != shownBefore) RefreshAllDocuments();
}

void ktFrame::SetAngleMode(int mode) {
    SetAngleModeDefault(mode);
    SyncAngleModeChoice();
    RefreshAllDocuments();
}

void ktFrame::OnAngleChoice(wxCommandEvent& event) {
    SetAngleMode(event.GetSelection() == 0 ? kDegreesAngleMode : kRadiansAngleMode);
}

void ktFrame::RefreshAllDocuments() {
    if (!manager_) return;
    for (ktDoc* document : manager_->GetDocuments()) {
        // Results shown in the other angle unit are computed again.
        document->MarkSymbolicResultsPending();
        document->UpdateAllViews();
    }
}

void ktFrame::RequestStatusBarRefresh() {
    wxCommandEvent refresh(ktEVT_STATUS_BAR_REFRESH, wxID_ANY);
    refresh.SetEventObject(this);
    ProcessWindowEvent(refresh);
}

void ktFrame::OnStatusBarRefresh(wxCommandEvent& /*event*/) {
    if (wxStatusBar* status = GetStatusBar()) status->Refresh(true);
}

void ktFrame::PlaceAngleChoice() {
    wxStatusBar* status = GetStatusBar();
    if (!status || !angleChoice_) return;
    wxRect field;
    if (status->GetFieldRect(3, field)) angleChoice_->Move(field.GetTopLeft() + wxPoint(3, 1));
    if (zoomField_ && status->GetFieldRect(4, field)) zoomField_->Move(field.GetTopLeft() + wxPoint(3, 1));
}

void ktFrame::UpdateZoomDisplay() {
    if (!zoomField_) return;
    // Without a drawing there is no zoom to show.
    auto* view = dynamic_cast<ktDrawView*>(GetCurrentView());
    zoomField_->ChangeValue(view ? FormatZoomPercent(view->GetZoom()) : wxString());
}

void ktFrame::SetViewZoom(double wanted) {
    auto* view = dynamic_cast<ktDrawView*>(GetCurrentView());
    if (!zoomField_ || !view) return;
    const double zoom = ClampFieldZoom(wanted);
    zoomField_->ChangeValue(FormatZoomPercent(zoom));
    view->ZoomByFactor(zoom / view->GetZoom());
    // Near the page-width limit the view may refuse: the field shows what it really got.
    UpdateZoomDisplay();
}

void ktFrame::OnZoomFieldEnter(wxCommandEvent& /*event*/) {
    const std::optional<double> wanted = ParseZoomPercent(zoomField_->GetValue());
    if (wanted) {
        SetViewZoom(*wanted);
        return;
    }
    SetStatusField(wxGetTranslation(wxS("The zoom must be a positive percentage, such as 150.")), kModeStatusField);
    UpdateZoomDisplay();
}

void ktFrame::OnSize(wxSizeEvent& event) {
    event.Skip();
    PlaceAngleChoice();
    RequestStatusBarRefresh();
    // In a window too low for a column of panels the last ones would be squeezed, their
    // buttons drawn one over another: they take a column of their own beside. Once the
    // docking manager has laid the panes out for the new size, and once for a run of
    // size events.
    if (panelWrapPending_) return;
    panelWrapPending_ = true;
    CallAfter([this] {
        panelWrapPending_ = false;
        docking_.WrapSqueezedPanes();
    });
}

void ktFrame::OnStatusLineSize(wxSizeEvent& event) {
    event.Skip();
    // The line's own size handler, which runs after this one, lays out the fields anew.
    CallAfter(&ktFrame::PlaceAngleChoice);
}

// --- Documents -------------------------------------------------------------------------------------

void ktFrame::OnNew(wxCommandEvent& /*event*/) {
    if (manager_) manager_->CreateDocument(wxString(), wxDocManagerEx::kDocNew);
}

void ktFrame::OnOpen(wxCommandEvent& /*event*/) {
    if (!manager_) return;
    // What the open figures changed counts for the workbook before another file comes in.
    manager_->UpdateWorkbookModified();
    manager_->CreateDocument(wxString(), 0);
}

void ktFrame::OnCloseDocument(wxCommandEvent& /*event*/) {
    if (manager_ && manager_->GetCurrentDocument()) manager_->CloseDocument(manager_->GetCurrentDocument(), false);
}

void ktFrame::OnCloseAllDocuments(wxCommandEvent& /*event*/) {
    // Each figure with its own save prompt; the first one the user keeps stops the rest.
    if (manager_) manager_->CloseDocuments(false);
}

void ktFrame::OnSave(wxCommandEvent& /*event*/) {
    if (manager_) manager_->SaveDocument(manager_->GetCurrentDocument(), false);
}

void ktFrame::OnSaveAs(wxCommandEvent& /*event*/) {
    if (manager_) manager_->SaveDocument(manager_->GetCurrentDocument(), true);
}

void ktFrame::OnRecentFile(wxCommandEvent& event) {
    if (!manager_) return;
    wxFileHistory& history = manager_->GetFileHistory();
    const size_t index = static_cast<size_t>(event.GetId() - wxID_FILE1);
    if (index >= history.GetCount()) return;
    const wxString path = history.GetHistoryFile(index);
    if (!wxFileName::FileExists(path)) {
        history.RemoveFileFromHistory(index);
        ktDialogRunner::Get().ShowMessage(
            this,
            wxString::Format(_("The file '%s' doesn't exist and couldn't be opened.\n"
                               "It has been removed from the most recently used files list."),
                             path),
            wxGetTranslation(kProductName), wxOK | wxICON_EXCLAMATION);
        return;
    }
    manager_->CreateDocument(path, wxDocManagerEx::kDocSilent);
}

void ktFrame::OnExit(wxCommandEvent& /*event*/) { Close(); }

void ktFrame::OnAbout(wxCommandEvent& /*event*/) { ShowAboutBox(this); }

// --- Help ----------------------------------------------------------------------------------------

wxHtmlHelpController* ktFrame::GetHelpController() {
    // A controller that found no book tries again: the book may have been put in place since.
    if (help_ && !HasHelpBook(*help_)) help_.reset();
    if (!help_) {
        wxConfigBase* config = wxConfigEx::Get(false);
        help_ = CreateHelpController(this, FindHelpBook(ktAppPaths::GetDataDir(), config), config);
    }
    return help_.get();
}

wxHtmlHelpController* ktFrame::HelpBookOrExplain() {
    wxHtmlHelpController* help = GetHelpController();
    if (help && HasHelpBook(*help)) return help;
    const wxString book = FindHelpBook(ktAppPaths::GetDataDir(), wxConfigEx::Get(false));
    ktDialogRunner::Get().ShowMessage(
        this,
        wxString::Format(wxGetTranslation(wxS("The help cannot be shown: the help book \"%s\" is missing or cannot be "
                                              "read. Installing the program again puts it back.")),
                         book),
        wxGetTranslation(wxS("Help")), wxOK | wxICON_WARNING | wxCENTRE);
    return nullptr;
}

void ktFrame::CloseHelp() {
    // Closed as the user closes it, so that the window lets go of the controller before
    // the controller goes, and the window's place and bookmarks are stored.
    if (help_ && help_->GetFrame()) help_->GetFrame()->Close(true);
    help_.reset();
}

void ktFrame::OnHelpContents(wxCommandEvent& /*event*/) {
    if (wxHtmlHelpController* help = HelpBookOrExplain()) help->DisplayContents();
}

void ktFrame::OnContextHelp(wxCommandEvent& /*event*/) {
    if (wxHtmlHelpController* help = HelpBookOrExplain())
        ShowCommandHelp(*help, CommandNameAt(*this, wxGetMousePosition()));
}

void ktFrame::OnHelpIndex(wxCommandEvent& /*event*/) {
    if (wxHtmlHelpController* help = HelpBookOrExplain()) help->DisplayIndex();
}

void ktFrame::OnHelpSearch(wxCommandEvent& /*event*/) {
    if (wxHtmlHelpController* help = HelpBookOrExplain()) ShowHelpSearchPage(*help);
}

void ktFrame::OnCheckUpdates(wxCommandEvent& /*event*/) {
    // One check at a time: asked again, the running one's window comes to the front.
    if (updateCheck_ && updateCheck_->IsRunning()) {
        if (wxWindow* progress = updateCheck_->GetProgressWindow()) progress->Raise();
        return;
    }
    updateCheck_ = std::make_unique<ktBackgroundUpdateCheck>(ktUpdateChecker::kMenuCheck |
                                                             ktUpdateChecker::kForceRequest);
    updateCheck_->Start();
}

void ktFrame::OnRunScript(wxCommandEvent& /*event*/) {
    // Only a frame the shell did not make goes without the session's interpreter.
    if (scriptInterpreter_ != nullptr) RunScriptCommand(this, *scriptInterpreter_);
}

void ktFrame::OnEvaluateExpression(wxCommandEvent& /*event*/) {
    ktTestExpressionDialog dialog(this);
    if (dialog.IsLoaded()) {
        ktDialogRunner::Get().RunToolDialog(dialog);
        return;
    }
    ktDialogRunner::Get().ShowMessage(
        this, _("The Test Expression dialog cannot be shown: its layout is missing from the program's resources."),
        wxGetTranslation(kProductName), wxOK | wxICON_ERROR);
}

void ktFrame::OnRunTestSuite(wxCommandEvent& /*event*/) {
    RunTestSuiteCommand(this, manager_ ? manager_->GetFrameServices() : nullptr);
}

void ktFrame::OnCreateTestProgram(wxCommandEvent& /*event*/) { CreateTestProgramCommand(this); }

void ktFrame::OnSaveFigureToGallery(wxCommandEvent& /*event*/) {
    auto* view = dynamic_cast<ktDrawView*>(GetCurrentView());
    if (view == nullptr || view->GetDoc() == nullptr) return;
    ktSaveFigureToDBDialog dialog(*view);
    dialog.Run();
    if (const std::optional<ktGallerySubmission>& submission = dialog.GetSubmission()) SendSubmission(*submission);
}

void ktFrame::SendSubmission(const ktGallerySubmission& submission) {
    if (!submission_) submission_ = std::make_unique<ktBackgroundSubmission>();
    const auto tell = [this](ktSubmissionResult result) {
        ktDialogRunner::Get().ShowMessage(this, SubmissionMessage(result), wxS("Quillaby"), wxOK | wxCENTRE);
    };
    if (submission_->IsRunning()) {
        // The figure is in the user's gallery already: it can be sent again later.
        const wxString text = _("An earlier figure is still being sent to the Figure Gallery, so this one was not "
                                "sent; it is saved in your local gallery, and you can submit it again later.");
        SetStatusText(text, 0);
        submission_->GetRequest().ShowRefusal(text);
        return;
    }
    submission_->Start(submission, this, tell);
}

void ktFrame::OnLoadFigureFromCollection(wxCommandEvent& /*event*/) {
    // Needs no document: the figure the user imports opens as one of its own.
    ktFigureBrowserServices::ImportFromCollection();
}

void ktFrame::OnWorkbookCommand(wxCommandEvent& event) {
    if (!workbook_) return;
    const int id = event.GetId();
    if (id == FrameCommandId("FILE_OPEN_WORKSPACE")) {
        workbook_->Open();
    } else if (id == FrameCommandId("FILE_SAVE_WORKSPACE")) {
        workbook_->Save(manager_->GetWorkbookPath());
    } else if (id == FrameCommandId("FILE_SAVE_WORKSPACE_AS")) {
        workbook_->Save(wxString());
    } else if (id == FrameCommandId("FILE_CLOSE_WORKSPACE")) {
        workbook_->Close();
    }
}

void ktFrame::OnUpdateWorkbookCommand(wxUpdateUIEvent& event) {
    const int id = event.GetId();
    if (!workbook_) {
        event.Enable(false);
    } else if (id == FrameCommandId("FILE_OPEN_WORKSPACE")) {
        event.Enable(true);
    } else if (id == FrameCommandId("FILE_SAVE_WORKSPACE")) {
        event.Enable(workbook_->CanSave());
    } else {
        event.Enable(workbook_->HasDocuments());
    }
    ShowReasonAsTip(event);
}

void ktFrame::OnUpdateNeedsDocument(wxUpdateUIEvent& event) {
    event.Enable(manager_ && manager_->GetCurrentDocument() != nullptr);
    ShowReasonAsTip(event);
}

void ktFrame::OnLanguage(wxCommandEvent& event) { ktDrawView::ChooseLanguage(event.GetId(), this); }

void ktFrame::OnContextMenu(wxContextMenuEvent& event) {
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    // A right click on the main tool bar shows no menu.
    if (window && docking_.GetPaneByName(kMainToolbarPane).window == window) return;
    if (window && window == notebook_) {
        if (wxMenu* menu = wxXmlResourceEx::Get()->LoadMenu(wxS("CONTEXT_MENU_NOTEBOOK"))) {
            const int selection = notebook_->GetSelection();
            if (selection >= 0) menu->SetTitle(notebook_->GetPageText(static_cast<size_t>(selection)));
            notebook_->PopupMenu(menu, notebook_->ScreenToClient(event.GetPosition()));
            delete menu;
        }
        return;
    }
    event.Skip();
}

void ktFrame::OnClose(wxCloseEvent& event) {
    // Every document closes first, each with its save prompt; one that is kept keeps the
    // frame open.
    if (manager_ && !manager_->CloseDocuments(!event.CanVeto())) {
        event.Veto();
        return;
    }
    Destroy();
}

// --- Frame state -------------------------------------------------------------------------------------

void ktFrame::SaveState() {
    if (wxConfigBase* config = wxConfigBase::Get(false)) {
        const bool maximised = IsMaximized();
        const wxSize size = GetSize();
        config->SetPath(wxS("/"));
        if (size.x >= kMinimumFrameWidth || size.y >= kMinimumFrameHeight) {
            config->Write(kFrameWidthKey, static_cast<long>(size.x));
            config->Write(kFrameHeightKey, static_cast<long>(size.y));
            config->Write(kFrameFullScreenKey, maximised);
        }
        config->Write(kFrameAngleModeKey,
                      GetAngleMode() == kDegreesAngleMode ? wxString(wxS("DEGREES")) : wxString(wxS("RADIANS")));
    }
    const wxString perspective = docking_.SavePerspective();
    if (!perspective.empty()) WriteCurrentPerspective(GetPerspectivesGroup(), perspective);
}

void ktFrame::RestorePerspective() {
    const wxString perspective = ReadCurrentPerspective(GetPerspectivesGroup());
    if (perspective.empty()) return;
    if (!LoadPerspective(perspective, false)) return;
    wxAuiPaneInfo& toolbar = docking_.GetPaneByName(kMainToolbarPane);
    if (toolbar.IsOk() && toolbar.window) {
        toolbar.Gripper(false);
        toolbar.BestSize(782, toolbar.best_size.y);
    }
    for (const auto& [name, width] : paneWidths_) {
        wxAuiPaneInfo& pane = docking_.GetPaneByName(name);
        if (pane.IsOk() && pane.window) pane.BestSize(width, pane.best_size.y);
    }
    docking_.FloatLostPanes();
}

}  // namespace qb
