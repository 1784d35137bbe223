#pragma once

// The item views' services as the program answers them: resources through the program's
// paths (the archive or the resource folder beside the data), message boxes through the
// dialog runner that tests can script. What only a draw view can answer (scale, axis
// ticks, edit dialogs) keeps the standard answers until the draw view provides them.

#include "ui/views/view_services.h"

namespace qb {

class ktAppViewServices : public ktStandardViewServices {
public:
    wxString GetResourcePath(const wxString& name) const override;
    int AskOkCancel(const wxString& message, const wxString& caption) override;
};

}  // namespace qb
