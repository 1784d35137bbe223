#pragma once

// ktFrame: the program's main window. A docking manager runs its client area: the page
// notebook in the centre holds one page per open document (the page of its draw view), the
// main tool bar sits on top, the tool panels are docked on the right, and a five-field status
// line with the angle-mode choice runs along the bottom. The frame hands the commands of its
// menus, tool bar and panels to the current view first, carries out the document commands
// (new, open, save, close, recent files) through the document manager, and keeps the commands
// that belong to no document: showing and hiding panes, the angle mode, the about box.
//
// With no figure open every command of the draw view's table is disabled, and the status
// line shows no mode and no pointer position. A disabled command says why: in the status
// line while its menu item is highlighted, and as the tip of its tool or panel button. The
// Undo and Redo items and tools name the step of the current document they would take
// back or bring back.

#include <array>
#include <map>
#include <memory>
#include <set>

#include <wx/accel.h>
#include <wx/aui/aui.h>
#include <wx/frame.h>

#include "app/shell/command_tips.h"
#include "ui/widgets/aui_manager_ex.h"
#include "ui/widgets/aui_notebook_ex.h"
#include "ui/widgets/pointer_tips.h"
#include "ui/widgets/step_timer.h"
#include "ui/drawview/view_frame.h"

class wxAuiNotebook;
class wxAuiNotebookEvent;
class wxAuiToolBar;
class wxChoice;
class wxHtmlHelpController;
class wxMenuEvent;
class wxTextCtrl;

namespace qb {

class ktBackgroundUpdateCheck;
class ktBackgroundSubmission;
struct ktGallerySubmission;
class ktCommandParser;
class ktToolPanel;
class ktView;
class ktWorkbookCommands;
class wxDocManagerEx;

class ktFrame : public wxFrame, public ktViewFrame {
public:
    // The pane names (the captions are their translations).
    static const wxString kMainToolbarPane;
    static const wxString kNotebookPane;

    ktFrame(wxDocManagerEx* manager, wxWindow* parent, const wxString& title, const wxPoint& position,
            const wxSize& size, long style, bool testMenu);
    ~ktFrame() override;

    // --- Page services ------------------------------------------------------------------
    bool AddPage(wxWindow* page, const wxString& caption, bool select, int image) override;
    bool SelectPage(int index);
    int GetPageIndex(wxWindow* page) const;
    bool SelectPageOf(wxWindow* page);
    bool SetPageText(wxWindow* page, const wxString& text);
    bool DeletePageOf(wxWindow* page);
    wxAuiNotebookEx* GetNotebook() const { return notebook_; }

    // --- ktViewFrame ----------------------------------------------------------------------
    wxWindow* GetNotebookWindow() override;
    wxSize GetNotebookClientSize() const override;
    bool RemovePage(wxWindow* page) override;
    bool SelectPage(wxWindow* page) override { return SelectPageOf(page); }
    bool SetPageTitle(wxWindow* page, const wxString& caption) override { return SetPageText(page, caption); }
    int NotifyToolPanel(const wxString& paneName, const ktToolPanelNotice& notice) override;
    bool HasStatusBar() const override { return GetStatusBar() != nullptr; }
    void SetStatusText(const wxString& text, int field) override { SetStatusField(text, field); }
    // The status line's zoom field shows the current view's zoom.
    void UpdateZoomDisplay() override;
    bool HasMouseCapture() const override { return wxWindow::GetCapture() == this; }

    // --- Status line and angle mode --------------------------------------------------------
    void SetStatusField(const wxString& text, int field);
    void SyncAngleModeChoice();
    // The status line follows an angle mode set elsewhere; when it changed, every open
    // document works its results out again in the new unit.
    void ShowAngleMode() override;
    wxChoice* GetAngleChoice() const { return angleChoice_; }
    wxTextCtrl* GetZoomField() const { return zoomField_; }
    // Zooms the current draw view to the wanted zoom, brought into the field's range.
    void SetViewZoom(double wanted);
    // Sets the angle mode (1 degrees, 0 radians) and refreshes every open document.
    void SetAngleMode(int mode);
    void RequestStatusBarRefresh();

    // --- Panes ------------------------------------------------------------------------------
    wxAuiManagerEx& GetDockingManager() { return docking_; }
    ktToolPanel* GetToolPanel(const wxString& paneName);
    // Shows or hides the pane that the VIEW_TOOL_PANEL_* command names; false when the
    // command names no pane of this frame.
    bool ShowToolPane(int commandId, bool show);
    // The pane a VIEW_TOOL_PANEL_* command stands for; empty for other ids.
    static wxString PaneForCommand(int commandId);
    const wxString& GetDefaultPerspective() const { return defaultPerspective_; }
    // The tip a tool panel's control shows now (its own, or why it is disabled).
    wxString GetControlTip(const wxWindow& control) const { return tips_.GetTip(control); }
    // The tips of the tool panels' controls.
    ktPointerTips& GetPointerTips() { return *pointerTips_; }
    const std::map<wxString, int>& GetPaneWidths() const { return paneWidths_; }

    // --- Frame state (configuration) ---------------------------------------------------------
    // Writes size, maximised flag, angle mode and the pane arrangement (the destructor).
    void SaveState();
    // Applies the stored arrangement, keeping the panels' own widths (after the first show).
    void RestorePerspective();
    // Applies a perspective text and gives every pane the caption of its translated name;
    // with the update, panes it would leave outside the window float at its left edge.
    bool LoadPerspective(const wxString& perspective, bool update);

    // --- Menus and views ---------------------------------------------------------------------
    wxMenuItem* FindItemInMenuBar(int id) const override;
    ktView* GetCurrentView() const;
    wxAuiToolBar* GetMainToolBar();
    // Why the command is disabled now: the current view's reason, or with no figure open
    // "Open or create a figure first." for every command that needs one; empty otherwise.
    wxString GetDisabledReason(int commandId) const;
    // Whether the command needs an open figure: the draw view carries it and the frame
    // does not (New, Open, the panes, the languages stay with the frame).
    bool IsDocumentCommand(int commandId) const;
    // The Undo and Redo items and tools after the current document's history (plain and
    // disabled without a document).
    void UpdateUndoRedoLabels();
    wxDocManagerEx* GetDocManager() const { return manager_; }
    int GetAcceleratorMode() const { return acceleratorMode_; }
    void SetAcceleratorMode(int mode) override { acceleratorMode_ = mode; }
    const wxAcceleratorTable& GetAcceleratorSet(int index) const { return accelerators_.at(index); }
    // The interpreter that runs every script of the session (Test > Run Script); it
    // outlives the frame.
    void SetScriptInterpreter(ktCommandParser* interpreter) { scriptInterpreter_ = interpreter; }

    // --- Help -----------------------------------------------------------------------------------
    // The help controller with the user manual, made on first use.
    wxHtmlHelpController* GetHelpController() override;

protected:
    // The current view sees the commands and update requests before the frame: tools, edits
    // and generators are the view's.
    bool TryBefore(wxEvent& event) override;
    // The status line paints a changed field with the next paint, not at once.
    wxStatusBar* OnCreateStatusBar(int number, long style, wxWindowID id, const wxString& name) override;
    // Notes the ids of the frame's own commands as they are bound.
    bool OnDynamicBind(wxDynamicEventTableEntry& entry) override;

private:
    class StatusBarUpdateTimer : public ktStepTimer {
    public:
        explicit StatusBarUpdateTimer(ktFrame* frame) : ktStepTimer([frame] { frame->RequestStatusBarRefresh(); }) {}
    };

    void RegisterXrcHandlers();
    void EnableToolBarHandler();
    void EnableButtonHandler();
    void CreateMainToolBar();
    void CreateMenus(bool testMenu);
    void CreateStatusLine();
    void CreateNotebook();
    // Docks the panel loaded from the layout right of the figure: in the tool panels'
    // column at the window's edge, or in the palettes' column beside it.
    void AddToolPanel(const wxString& layoutName, const wxString& paneName, ktToolPanel* panel, bool hidden,
                      bool paletteColumn);
    void BuildAcceleratorSets();
    void InstallAccelerators();
    void PlaceAngleChoice();
    void OnZoomFieldEnter(wxCommandEvent& event);
    void RefreshAllDocuments();
    void BindEvents();

    void OnClose(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnStatusLineSize(wxSizeEvent& event);
    void OnAngleChoice(wxCommandEvent& event);
    void OnStatusBarRefresh(wxCommandEvent& event);
    void OnToolPanelCommand(wxCommandEvent& event);
    void OnUpdateToolPanel(wxUpdateUIEvent& event);
    void OnDefaultPerspective(wxCommandEvent& event);
    // Named arrangements of the panes, kept in the configuration: save the current one,
    // delete chosen ones, apply a chosen one (saved or built in).
    void OnToolConfigAdd(wxCommandEvent& event);
    void OnToolConfigDelete(wxCommandEvent& event);
    void OnToolConfigSet(wxCommandEvent& event);
    void OnPageChanged(wxAuiNotebookEvent& event);
    void OnPageClose(wxAuiNotebookEvent& event);
    void OnNew(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnCloseDocument(wxCommandEvent& event);
    void OnCloseAllDocuments(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    // Help > Contents: the manual at its contents.
    void OnHelpContents(wxCommandEvent& event);
    // Help on the tool under the pointer: its page of the manual, else the contents.
    void OnContextHelp(wxCommandEvent& event);
    void OnHelpIndex(wxCommandEvent& event);
    void OnHelpSearch(wxCommandEvent& event);
    // The help controller when it holds the manual; otherwise null, the user told why.
    wxHtmlHelpController* HelpBookOrExplain();
    // Closes the help window and lets the controller go.
    void CloseHelp();
    // Asks the update service now and reports every outcome.
    void OnCheckUpdates(wxCommandEvent& event);
    // Test menu: runs a script of engine commands chosen by the user in the session's
    // interpreter and shows what it printed and what of it was passed over.
    void OnRunScript(wxCommandEvent& event);
    // Test menu: the test-expression dialog, modal.
    void OnEvaluateExpression(wxCommandEvent& event);
    // Test menu: a test suite chosen by the user recomputes its figures and logs the
    // results that differ.
    void OnRunTestSuite(wxCommandEvent& event);
    // Test menu: test figures chosen by the user become a C++ test program.
    void OnCreateTestProgram(wxCommandEvent& event);
    // File menu: the current figure saved to the figure gallery (the save dialog).
    void OnSaveFigureToGallery(wxCommandEvent& event);
    // Sends the submission the save dialog was asked for; one at a time.
    void SendSubmission(const ktGallerySubmission& submission);
    // File menu: a figure of the online collection opened as a new document.
    void OnLoadFigureFromCollection(wxCommandEvent& event);
    // The workbook commands of the File menu.
    void OnWorkbookCommand(wxCommandEvent& event);
    void OnUpdateWorkbookCommand(wxUpdateUIEvent& event);
    void OnUpdateNeedsDocument(wxUpdateUIEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnLanguage(wxCommandEvent& event);
    void OnMenuHighlight(wxMenuEvent& event);

    // The update rules of a command control: the current view's, or without one the rule
    // that disables the document commands; false when neither speaks for the id.
    bool ApplyCommandRules(wxUpdateUIEvent& event);
    // A tool of the main tool bar or a tool panel's control that asked for its state gets
    // its reason or its own tip.
    void ShowReasonAsTip(const wxUpdateUIEvent& event);
    // Another document became current, or the last one closed.
    void OnCurrentDocumentChanged();

    wxDocManagerEx* manager_;
    std::map<wxString, int> paneWidths_;
    wxAuiManagerEx docking_;
    wxString defaultPerspective_;
    int acceleratorMode_ = 0;
    std::array<wxAcceleratorTable, 3> accelerators_;
    wxAuiNotebookEx* notebook_ = nullptr;
    std::unique_ptr<StatusBarUpdateTimer> statusTimer_;
    std::unique_ptr<ktWorkbookCommands> workbook_;
    std::unique_ptr<wxHtmlHelpController> help_;
    // Help > Check for Updates while it asks; stopped when the frame goes.
    std::unique_ptr<ktBackgroundUpdateCheck> updateCheck_;
    // A figure on its way to the online gallery after the save dialog has closed; stopped
    // when the frame goes.
    std::unique_ptr<ktBackgroundSubmission> submission_;
    wxChoice* angleChoice_ = nullptr;
    wxTextCtrl* zoomField_ = nullptr;
    // Set while an event is with the current view, so that what the view sends on to the
    // frame does not come back to it.
    bool routingToView_ = false;
    // A wrap of the squeezed panels waits for the docking layout of the new size.
    bool panelWrapPending_ = false;
    // The commands the frame binds itself, and those that need a figure: the draw view's
    // without the frame's own.
    std::set<int> ownCommandIds_;
    std::set<int> documentCommandIds_;
    // Before tips_, which shows the panels' tips through it.
    std::unique_ptr<ktPointerTips> pointerTips_;
    ktCommandTips tips_;
    ktCommandParser* scriptInterpreter_ = nullptr;
};

}  // namespace qb
