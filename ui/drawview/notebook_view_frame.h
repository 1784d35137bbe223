#pragma once

// ktNotebookViewFrame: a plain frame whose only content is a notebook for the document
// pages, answering what a view asks of the main frame. Programs without the main window
// draw figures in it (the gallery maker at build time, the window tests); it registers
// itself as the main frame while it lives. Tool-panel notices go nowhere, the status bar
// is the frame's own when it has one.

#include <wx/frame.h>

#include "ui/drawview/view_frame.h"

class wxNotebook;

namespace qb {

class ktNotebookViewFrame : public wxFrame, public ktViewFrame {
public:
    ktNotebookViewFrame(const wxString& title, const wxSize& size);
    ~ktNotebookViewFrame() override;

    wxNotebook* GetNotebook() const { return notebook_; }

    wxWindow* GetNotebookWindow() override;
    wxSize GetNotebookClientSize() const override;
    bool AddPage(wxWindow* page, const wxString& caption, bool select, int image) override;
    bool RemovePage(wxWindow* page) override;
    bool SelectPage(wxWindow* page) override;
    bool SetPageTitle(wxWindow* page, const wxString& caption) override;
    int NotifyToolPanel(const wxString& paneName, const ktToolPanelNotice& notice) override;
    bool HasStatusBar() const override;
    void SetStatusText(const wxString& text, int field) override;
    void UpdateZoomDisplay() override {}
    bool HasMouseCapture() const override;
    void SetAcceleratorMode(int mode) override;

private:
    wxNotebook* notebook_;
};

}  // namespace qb
