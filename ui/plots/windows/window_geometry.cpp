/*
 * Keeps a window's rectangle in the application's configuration and puts it back. Both functions
 * build their keys with GeometryKey, so the same prefix must be used for saving and restoring:
 * "TableEdit" gives "/Settings/TableEdit.PosX".
 */
#include "ui/plots/windows/window_geometry.h"

#include <wx/config.h>
#include <wx/window.h>

namespace qb {

namespace {

// The absolute key of one number: the configuration keeps its current group.
wxString GeometryKey(const wxString& prefix, const char* field) { return wxS("/Settings/") + prefix + field; }

}  // namespace

void SaveWindowGeometry(const wxWindow& window, const wxString& prefix) {
    // Get(false) returns the current configuration object or null and creates none.
    wxConfigBase* config = wxConfigBase::Get(false);
    if (config == nullptr) return;
    const wxRect r = window.GetRect();
    config->Write(GeometryKey(prefix, ".PosX"), r.x);
    config->Write(GeometryKey(prefix, ".PosY"), r.y);
    config->Write(GeometryKey(prefix, ".Width"), r.width);
    config->Write(GeometryKey(prefix, ".Height"), r.height);
}

bool RestoreWindowGeometry(wxWindow& window, const wxString& prefix) {
    wxConfigBase* config = wxConfigBase::Get(false);
    if (config == nullptr) return false;
    long x = 0;
    long y = 0;
    long width = 0;
    long height = 0;
    // The numbers are read into locals first, so an incomplete set leaves the window as it was.
    if (!config->Read(GeometryKey(prefix, ".PosX"), &x) || !config->Read(GeometryKey(prefix, ".PosY"), &y) ||
        !config->Read(GeometryKey(prefix, ".Width"), &width) || !config->Read(GeometryKey(prefix, ".Height"), &height))
        return false;
    window.SetSize(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height),
                   wxSIZE_AUTO);
    return true;
}

}  // namespace qb
