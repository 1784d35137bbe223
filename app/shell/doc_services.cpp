#include "app/shell/doc_services.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "app/shell/app_constants.h"
#include "app/shell/doc_manager.h"
#include "doc/model/doc.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/transform_event.h"
#include "ui/drawview/view.h"

namespace qb {

namespace {
// Busy cursors and message boxes need the toolkit's GUI; a console run works without.
// The application object is asked through its console base: wxTheApp casts it to the GUI
// application class, which a console application object (the tools', the tests') is not.
bool HasToolkitGui() {
    const wxAppConsole* const application = wxAppConsole::GetInstance();
    return application != nullptr && application->IsGUI();
}
}  // namespace

void ktAppDocServices::BeginBusyCursor() {
    if (HasToolkitGui()) wxBeginBusyCursor();
}

void ktAppDocServices::EndBusyCursor() {
    if (HasToolkitGui() && wxIsBusy()) wxEndBusyCursor();
}

bool ktAppDocServices::SaveModifiedPrompt(ktDoc& document) {
    const wxString message =
        wxString::Format(_("Do you want to save changes to %s?"), document.GetUserReadableName());
    const int answer = ktDialogRunner::Get().ShowMessage(nullptr, message, GetAppName(),
                                                         wxYES_NO | wxCANCEL | wxICON_QUESTION);
    if (answer == wxCANCEL) return false;
    if (answer == wxNO) return true;
    return manager_ != nullptr && manager_->SaveDocument(&document, false);
}

void ktAppDocServices::ShowMessage(const wxString& message, const wxString& caption) {
    if (!HasToolkitGui()) {
        ktDocFrameServices::ShowMessage(message, caption);
        return;
    }
    ktDialogRunner::Get().ShowMessage(nullptr, message, caption, wxOK | wxICON_ERROR);
}

void ktAppDocServices::ShowWarning(const wxString& message, const wxString& caption) {
    if (!HasToolkitGui()) {
        ktDocFrameServices::ShowWarning(message, caption);
        return;
    }
    ktDialogRunner::Get().ShowMessage(nullptr, message, caption, wxOK | wxICON_WARNING);
}

wxString ktAppDocServices::GetAppName() const { return wxGetTranslation(kProductName); }

void ktAppDocServices::UpdateAllViews(ktDoc& document) {
    if (manager_) manager_->UpdateViews(document);
}

void ktAppDocServices::QueueTransformChanged(ktDoc& document, const ktTransformEventRecord& record) {
    if (ktView* view = manager_ ? manager_->GetView(&document) : nullptr) QueueTransformEvent(*view, document, record);
}

}  // namespace qb
