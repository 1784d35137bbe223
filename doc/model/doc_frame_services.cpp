/*
 * Logs caption and message as arguments, so percent signs stay literal.
 */
#include "doc/model/doc_frame_services.h"

#include <wx/log.h>

namespace qb {

void ktDocFrameServices::ShowMessage(const wxString& message, const wxString& caption) {
    wxLogWarning(wxS("%s: %s"), caption, message);
}

}  // namespace qb
