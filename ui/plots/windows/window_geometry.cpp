#include "ui/plots/windows/window_geometry.h"

#include <wx/config.h>
#include <wx/window.h>

namespace qb {

namespace {

// Keeps the configuration's current group for the scope and puts it back afterwards.
class SettingsGroup {
public:
    explicit SettingsGroup(wxConfigBase& config) : config_(config), saved_(config.GetPath()) {
        config_.SetPath(wxS("/Settings"));
    }
    ~SettingsGroup() { config_.SetPath(saved_); }
    SettingsGroup(const SettingsGroup&) = delete;
    SettingsGroup& operator=(const SettingsGroup&) = delete;

private:
    wxConfigBase& config_;
    wxString saved_;
};

}  // namespace

void SaveWindowGeometry(const wxWindow& window, const wxString& prefix) {
    wxConfigBase* config = wxConfigBase::Get(false);
    if (config == nullptr) return;
    const SettingsGroup group(*config);
    const wxRect r = window.GetRect();
    config->Write(prefix + wxS(".PosX"), r.x);
    config->Write(prefix + wxS(".PosY"), r.y);
    config->Write(prefix + wxS(".Width"), r.width);
    config->Write(prefix + wxS(".Height"), r.height);
}

bool RestoreWindowGeometry(wxWindow& window, const wxString& prefix) {
    wxConfigBase* config = wxConfigBase::Get(false);
    if (config == nullptr) return false;
    const SettingsGroup group(*config);
    long x = 0;
    long y = 0;
    long width = 0;
    long height = 0;
    if (!config->Read(prefix + wxS(".PosX"), &x) || !config->Read(prefix + wxS(".PosY"), &y) ||
        !config->Read(prefix + wxS(".Width"), &width) || !config->Read(prefix + wxS(".Height"), &height))
        return false;
    window.SetSize(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height),
                   wxSIZE_AUTO);
    return true;
}

}  // namespace qb
