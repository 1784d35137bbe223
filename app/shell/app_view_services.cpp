#include "app/shell/app_view_services.h"

#include <wx/msgdlg.h>

#include "app/shell/app_paths.h"
#include "ui/drawview/dialog_runner.h"

namespace qb {

wxString ktAppViewServices::GetResourcePath(const wxString& name) const {
    return ktAppPaths::GetResourcePath(name);
}

wxString ktAppViewServices::GetDataFolder() const { return ktAppPaths::GetDataDir(); }

int ktAppViewServices::AskOkCancel(const wxString& message, const wxString& caption) {
    const int answer = ktDialogRunner::Get().ShowMessage(nullptr, message, caption, wxOK | wxCANCEL | wxICON_ERROR);
    return answer == wxOK ? kMessageAnswerOk : kMessageAnswerCancel;
}

}  // namespace qb
