#pragma once

// The item views' services as the program answers them: resources through the program's
// paths (the archive or the resource folder beside the data), message boxes through the
// dialog runner that tests can script; the scale, axis ticks and edit dialogs as the
// draw view answers them.

#include "ui/drawview/draw_view_services.h"

namespace qb {

class ktAppViewServices : public ktDrawViewServices {
public:
    wxString GetResourcePath(const wxString& name) const override;
    // The program's data folder (ktAppPaths::GetDataDir).
    wxString GetDataFolder() const override;
    int AskOkCancel(const wxString& message, const wxString& caption) override;
};

}  // namespace qb
