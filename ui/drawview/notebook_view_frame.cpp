/*
 * Page calls name a window while wxNotebook works by index, so removing, selecting and retitling
 * first look the window up and return false when it is no page. The constructor registers the
 * frame as main frame, and the destructor withdraws it only if it still holds that place.
 */
#include "ui/drawview/notebook_view_frame.h"

#include <wx/notebook.h>

namespace qb {

ktNotebookViewFrame::ktNotebookViewFrame(const wxString& title, const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, title, wxPoint(0, 0), size), notebook_(new wxNotebook(this, wxID_ANY)) {
    ktViewFrame::SetMainFrame(this);
}

ktNotebookViewFrame::~ktNotebookViewFrame() {
    // A frame made after this one may be the main frame by now.
    if (ktViewFrame::GetMainFrame() == this) ktViewFrame::SetMainFrame(nullptr);
}

wxWindow* ktNotebookViewFrame::GetNotebookWindow() { return notebook_; }

wxSize ktNotebookViewFrame::GetNotebookClientSize() const { return notebook_->GetClientSize(); }

bool ktNotebookViewFrame::AddPage(wxWindow* page, const wxString& caption, bool select, int image) {
    return notebook_->AddPage(page, caption, select, image);
}

// The notebook gives up the tab but does not delete the window, unlike DeletePage.
bool ktNotebookViewFrame::RemovePage(wxWindow* page) {
    const int index = notebook_->FindPage(page);
    return index != wxNOT_FOUND && notebook_->RemovePage(static_cast<size_t>(index));
}

bool ktNotebookViewFrame::SelectPage(wxWindow* page) {
    const int index = notebook_->FindPage(page);
    if (index == wxNOT_FOUND) return false;
    // SetSelection returns the previous selection, not success, and sends the page-changing
    // events.
    notebook_->SetSelection(static_cast<size_t>(index));
    return true;
}

bool ktNotebookViewFrame::SetPageTitle(wxWindow* page, const wxString& caption) {
    const int index = notebook_->FindPage(page);
    return index != wxNOT_FOUND && notebook_->SetPageText(static_cast<size_t>(index), caption);
}

int ktNotebookViewFrame::NotifyToolPanel(const wxString& /*paneName*/, const ktToolPanelNotice& /*notice*/) { return 0; }

bool ktNotebookViewFrame::HasStatusBar() const { return GetStatusBar() != nullptr; }

void ktNotebookViewFrame::SetStatusText(const wxString& text, int field) {
    // The class name is needed: unqualified, the call would come back to this override without
    // end.
    if (HasStatusBar()) wxFrame::SetStatusText(text, field);
}

// A capture held by the notebook or a page gives false.
bool ktNotebookViewFrame::HasMouseCapture() const { return wxWindow::GetCapture() == this; }

void ktNotebookViewFrame::SetAcceleratorMode(int /*mode*/) {}

}  // namespace qb
