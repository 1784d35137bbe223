#pragma once

// What a document view needs of the program's main window: a notebook to put its page
// in, the tool panels to tell about modes and documents, the status bar and the zoom
// display. The main frame implements it and registers itself while it exists; tests
// register a small frame of their own. Without a registered frame the views work
// headless: they make no windows and tell nobody.

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxHtmlHelpController;
class wxWindow;

namespace qb {

class ktDoc;

// A notice for a tool panel: {0} releases every tool button, {1, mode id} presses the
// tool of that mode, {2, document, variable index} updates a variable, {3} says that a
// document closed.
struct ktToolPanelNotice {
    int code = 0;
    int value = 0;
    ktDoc* document = nullptr;
};

// The panes the draw view talks to, by their window-layout names.
inline const wxString kDrawingToolPanelName = wxS("wxID_PANEL_DRAWING_QB_AUI");
inline const wxString kAnnotationToolPanelName = wxS("wxID_PANEL_ANNOTATIONS_AUI");
inline const wxString kVariablesToolPanelName = wxS("wxID_PANEL_VARIABLES_AUI");

class ktViewFrame {
public:
    virtual ~ktViewFrame() = default;

    // The program's main frame, or null while there is none.
    static ktViewFrame* GetMainFrame();
    // The frame registers itself when it is made and unregisters (null) when it goes.
    static void SetMainFrame(ktViewFrame* frame);

    // The window that document pages are made in (the notebook); null without one.
    virtual wxWindow* GetNotebookWindow() = 0;
    // (0, 0) without a notebook.
    virtual wxSize GetNotebookClientSize() const = 0;
    virtual bool AddPage(wxWindow* page, const wxString& caption, bool select, int image) = 0;
    // Takes the page out of the notebook without destroying it.
    virtual bool RemovePage(wxWindow* page) = 0;
    // False when the window is not a page of the notebook.
    virtual bool SelectPage(wxWindow* page) = 0;
    virtual bool SetPageTitle(wxWindow* page, const wxString& caption) = 0;
    // Hands the notice to the docked tool panel of that name; the panel's answer, or 0
    // when there is no such panel.
    virtual int NotifyToolPanel(const wxString& paneName, const ktToolPanelNotice& notice) = 0;
    // Field 0 carries the current mode's text, field 2 the pointer position.
    virtual bool HasStatusBar() const = 0;
    virtual void SetStatusText(const wxString& text, int field) = 0;
    virtual void UpdateZoomDisplay() = 0;
    // Whether the frame holds the mouse capture (a sash drag, say).
    virtual bool HasMouseCapture() const = 0;
    // Which accelerator set the frame uses: 1 while an in-place editor is open (the arrow
    // keys move its caret), 0 otherwise.
    virtual void SetAcceleratorMode(int mode) = 0;
    // Shows the document-wide angle mode in the status line after it changed elsewhere
    // (the Preferences); a frame without an angle choice does nothing.
    virtual void ShowAngleMode() {}
    // The program's help controller (made on first use); null for a frame without help.
    virtual wxHtmlHelpController* GetHelpController() { return nullptr; }
};

}  // namespace qb
