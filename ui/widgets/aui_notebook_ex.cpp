#include "ui/widgets/aui_notebook_ex.h"

#include <wx/imaglist.h>

namespace qb {

wxIMPLEMENT_DYNAMIC_CLASS(wxAuiNotebookEx, wxAuiNotebook);

wxAuiNotebookEx::wxAuiNotebookEx() = default;

wxAuiNotebookEx::wxAuiNotebookEx(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                                 long style)
    : wxAuiNotebook(parent, id, position, size, style) {}

wxAuiNotebookEx::~wxAuiNotebookEx() { FreeImageList(); }

void wxAuiNotebookEx::AssignImageList(wxImageList* list) {
    SetImageList(list);
    ownsImageList_ = list != nullptr;
}

void wxAuiNotebookEx::SetImageList(wxImageList* list) {
    // A list the notebook owned goes when another takes its place; handing the same list
    // in again keeps it alive.
    if (list != imageList_) FreeImageList();
    imageList_ = list;
    ownsImageList_ = false;
}

void wxAuiNotebookEx::FreeImageList() {
    if (ownsImageList_) delete imageList_;
    imageList_ = nullptr;
    ownsImageList_ = false;
}

wxBitmap wxAuiNotebookEx::ImageAt(int imageIndex) const {
    if (!imageList_ || imageIndex < 0 || imageIndex >= imageList_->GetImageCount()) return wxNullBitmap;
    return imageList_->GetBitmap(imageIndex);
}

bool wxAuiNotebookEx::AddPage(wxWindow* page, const wxString& caption, bool select, int imageIndex) {
    return wxAuiNotebook::AddPage(page, caption, select, wxBitmapBundle(ImageAt(imageIndex)));
}

bool wxAuiNotebookEx::SetPageImage(size_t page, int imageIndex) {
    if (page >= GetPageCount()) return false;
    const wxBitmap picture = ImageAt(imageIndex);
    if (!picture.IsOk()) return false;
    return SetPageBitmap(page, picture);
}

bool wxAuiNotebookEx::TryBefore(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    // Only this notebook's own tabs; a notebook inside one of its pages has its own lock.
    if (locked_ && event.GetEventObject() == this &&
        (type == wxEVT_AUINOTEBOOK_PAGE_CHANGING || type == wxEVT_AUINOTEBOOK_PAGE_CLOSE)) {
        // Refused before any handler sees it, so that nobody acts on a change that
        // does not happen.
        static_cast<wxAuiNotebookEvent&>(event).Veto();
        return true;
    }
    return wxAuiNotebook::TryBefore(event);
}

}  // namespace qb
