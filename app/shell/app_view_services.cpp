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
    // The validators' refusals of a typed value: its buttons say what each answer does.
    const int answer = ktDialogRunner::Get().AskToCorrectInput(nullptr, message, caption);
    return answer == wxOK ? kMessageAnswerOk : kMessageAnswerCancel;
}

}  // namespace qb
