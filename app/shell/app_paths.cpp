/*
 * Builds the paths the program loads its data from and replaces a frame size too small to use.
 * Resource paths start at the data folder, which is the program folder unless the environment
 * names another. The program folder and the archive choice live in function-local statics, so
 * start-up sets the switch, clears the cached folder and chooses the source before it loads
 * resources.
 */
#include "app/shell/app_paths.h"

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "app/shell/app_constants.h"
#include "app/shell/app_globals.h"

namespace qb {

bool g_useCurrentDir = false;
int g_zoomScalesGeometry = 1;
bool g_forceDisplayProperties = false;
ktFrame* g_mainFrame = nullptr;

namespace {
wxString& CachedProgramDir() {
    static wxString folder;
    return folder;
}
bool& ResourcesFromArchiveFlag() {
    static bool fromArchive = true;
    return fromArchive;
}
// An empty folder stays empty: a slash added to it would turn a relative path into one from the
// root.
wxString WithTrailingSlash(const wxString& folder) {
    if (folder.empty() || folder.EndsWith(wxS("/"))) return folder;
    return folder + wxS("/");
}
}  // namespace

wxString ktAppPaths::GetProgramDir() {
    wxString& cached = CachedProgramDir();
    if (cached.empty()) {
        // This empty answer is not cached, and a cached folder wins over the switch, so turning it
        // on later needs ResetProgramDir.
        if (g_useCurrentDir) return wxString();
        const wxFileName program(wxStandardPaths::Get().GetExecutablePath());
        cached = WithTrailingSlash(program.GetPath(wxPATH_GET_VOLUME));
    }
    return cached;
}

void ktAppPaths::ResetProgramDir() { CachedProgramDir().clear(); }

wxString ktAppPaths::GetDataDir() {
    wxString configured;
    if (wxGetEnv(wxS("QB_DATA_DIR"), &configured) && !configured.empty()) return WithTrailingSlash(configured);
    return GetProgramDir();
}

void ktAppPaths::SetResourcesFromArchive(bool fromArchive) { ResourcesFromArchiveFlag() = fromArchive; }
bool ktAppPaths::GetResourcesFromArchive() { return ResourcesFromArchiveFlag(); }

wxString ktAppPaths::GetResourcePath(const wxString& name) {
    if (GetResourcesFromArchive()) return GetDataDir() + kResourceArchive + wxS("#zip:") + name;
    return GetDataDir() + kResourceFolder + wxS("/") + name;
}

bool ValidateFrameSize(int& width, int& height, bool& fullScreen, bool reread, const wxSize& screen,
                       wxConfigBase* config) {
    if (width >= kMinimumFrameWidth || height >= kMinimumFrameHeight) return true;
    if (reread) {
        int w = screen.x;
        int h = screen.y;
        if (config) {
            config->SetPath(wxS("/"));
            w = static_cast<int>(config->ReadLong(kFrameWidthKey, screen.x));
            h = static_cast<int>(config->ReadLong(kFrameHeightKey, screen.y));
        }
        // A stored 300 x 200 on a 1920 x 1080 screen becomes 1920 x 1080, with fullScreen true.
        if (w < kMinimumFrameWidth && h < kMinimumFrameHeight) {
            w = screen.x;
            h = screen.y;
        }
        width = w;
        height = h;
        fullScreen = (width == screen.x && height == screen.y);
    }
    // Still false after a replacement, which makes CreateFrame skip RestorePerspective.
    return false;
}

}  // namespace qb
