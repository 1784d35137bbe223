/*
 * Keeps the one slot through which the views reach their services and supplies the answers used
 * while it is empty. InstallViewServices swaps the slot's content and GetViewServices reads it,
 * falling back to a single standard object. In that object the archive path is the root: resource
 * locations and the data folder are both derived from it.
 */
#include "ui/views/view_services.h"

#include <stdexcept>

#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/stdpaths.h>

namespace qb {

namespace {

std::shared_ptr<ktViewServices>& InstalledViewServices() {
    static std::shared_ptr<ktViewServices> installed;
    return installed;
}

// Being noreturn, it lets callers that promise a value end without a return statement.
[[noreturn]] void ThrowWithoutDrawView(const char* what) {
    throw std::logic_error(std::string(what) +
                           " is answered by the draw view's services, and none are installed");
}

}  // namespace

wxString ktViewServices::GetDataFolder() const {
    return wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
}

wxString ktStandardViewServices::GetDataFolder() const {
    // Follows SetArchivePath: an archive at /a/b/res.zip gives /a/b/, wherever the program itself
    // lies.
    return wxFileName(GetArchivePath()).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
}

wxString ktStandardViewServices::GetArchivePath() const {
    if (!archivePath_.empty()) return archivePath_;
    wxFileName archive(wxStandardPaths::Get().GetExecutablePath());
    // Swaps name and extension together and keeps the folder: /a/prog becomes /a/res.zip.
    archive.SetFullName(wxS("res.zip"));
    return archive.GetFullPath();
}

wxString ktStandardViewServices::GetResourcePath(const wxString& name) const {
    return wxFileName::FileNameToURL(wxFileName(GetArchivePath())) + wxS("#zip:") + name;
}

int ktStandardViewServices::AskOkCancel(const wxString& message, const wxString& caption) {
    // The generic box is a dialog of the toolkit's own, so it behaves the same on every
    // platform (and a test can find and close it).
    wxGenericMessageDialog box(nullptr, message, caption, wxOK | wxCANCEL | wxICON_ERROR);
    return box.ShowModal() == wxID_OK ? kMessageAnswerOk : kMessageAnswerCancel;
}

HBReal ktStandardViewServices::GetViewScale(const ViewTransform&) const {
    ThrowWithoutDrawView("The view's scale factor");
}

void ktStandardViewServices::DrawAxisTicks(dvDC&, const ViewTransform&,
                                           const ktDisplayProperties&, int) {
    ThrowWithoutDrawView("Drawing axis ticks");
}

bool ktStandardViewServices::OpenEditDialog(ktEditDialogKind, ktDoc*, const ktItemWeakRef&) {
    ThrowWithoutDrawView("Opening an edit dialog");
}

std::shared_ptr<ktViewServices> InstallViewServices(std::shared_ptr<ktViewServices> services) {
    // Handing the old pointer back lets ktScopedViewServices restore it later.
    return std::exchange(InstalledViewServices(), std::move(services));
}

// The reference does not own the installed object, so it holds only while the slot or another
// owner keeps that object; ask again after an install.
ktViewServices& GetViewServices() {
    static ktStandardViewServices standard;
    const std::shared_ptr<ktViewServices>& installed = InstalledViewServices();
    return installed ? *installed : standard;
}

}  // namespace qb
