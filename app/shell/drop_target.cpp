// Files dropped on the main window (see drop_target.h).

#include "app/shell/drop_target.h"

#include <exception>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>

#include "app/shell/app_constants.h"
#include "app/shell/doc_manager.h"
#include "app/shell/event_failure.h"
#include "doc/items/gui/wx_image_codec.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"

namespace qb {

ktDropTarget::Kind ktDropTarget::Classify(const wxString& path) {
    const wxString extension = wxFileName(path).GetExt().Lower();
    // Other spellings (jpeg, tif) are not taken.
    for (const char* picture : {"png", "gif", "jpg", "bmp", "tiff"})
        if (extension == picture) return Kind::kPicture;
    for (const wxString& figure : {wxString(wxS("xml")), wxString(wxS("xtw")), kDocumentExtension, kWorkbookExtension})
        if (extension == figure) return Kind::kFigure;
    return Kind::kOther;
}

bool ktDropTarget::DropPicture(const wxString& path, wxString& reason) {
    auto* view = manager_ ? dynamic_cast<ktDrawView*>(manager_->GetCurrentView()) : nullptr;
    if (!view) {
        reason = _("a picture needs an open figure to go into");
        return false;
    }
    // The file is outside input: its declared size is checked before it is decoded.
    std::vector<unsigned char> bytes;
    wxString refusal;
    ktPictureHeader header;
    if (!ktImageManager::ReadFileBytes(path, bytes, refusal)) {
        reason = _("the picture could not be read");
        return false;
    }
    if (ReadPictureHeader(bytes.data(), bytes.size(), header) && ktImageManager::IsTooLarge(header)) {
        reason = wxString::Format(_("the picture is too large: %s"), ktImageManager::DescribeTooLarge(header));
        return false;
    }
    const wxImage image = ReadCheckedPicture(bytes, refusal);
    if (!image.IsOk()) {
        reason = _("the picture could not be read");
        return false;
    }
    if (!view->PasteImage(image)) {
        reason = _("the figure did not take the picture");
        return false;
    }
    return true;
}

bool ktDropTarget::OnDropFiles(wxCoord /*x*/, wxCoord /*y*/, const wxArrayString& files) {
    // The toolkit calls this from the window system's drop callback, outside every event
    // handler: a failure leaving here would pass through the window system's own code,
    // where nothing catches it, and end the program without a word.
    try {
        DropFiles(files);
    } catch (...) {
        HandleEventFailure(std::current_exception(), manager_, nullptr);
    }
    return true;
}

void ktDropTarget::DropFiles(const wxArrayString& files) {
    wxString refused;
    for (const wxString& path : files) {
        const wxString name = wxFileName(path).GetFullName();
        wxString reason;
        const Kind kind = Classify(path);
        if (kind == Kind::kPicture) {
            if (DropPicture(path, reason)) continue;
        } else if (kind == Kind::kFigure) {
            // The manager reports a figure it cannot read itself.
            if (manager_) manager_->CreateDocument(path, wxDocManagerEx::kDocSilent);
            continue;
        } else {
            reason = _("it is neither a figure nor a picture");
        }
        refused += wxString::Format(_("\"%s\" was not opened: %s."), name, reason) + wxS("\n");
    }
    if (!refused.empty()) {
        refused.Trim();
        ktDialogRunner::Get().ShowMessage(window_, refused, wxGetTranslation(kProductName), wxOK | wxICON_INFORMATION);
    }
}

}  // namespace qb
