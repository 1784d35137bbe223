#include "doc/items/display/config_ex.h"

#include "doc/items/display/display_property_keys.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <set>
#include <string>

namespace qb {

namespace {

// The font's sub-keys, as the writer writes them.
constexpr const wxChar* kFontPointSizeKey = wxS(".PointSize");
constexpr const wxChar* kFontFamilyKey = wxS(".Family");
constexpr const wxChar* kFontStyleKey = wxS(".Style");
constexpr const wxChar* kFontWeightKey = wxS(".Weight");
constexpr const wxChar* kFontUnderlinedKey = wxS(".Underlined");
constexpr const wxChar* kFontFaceNameKey = wxS(".FaceName");
constexpr const wxChar* kFontEncodingKey = wxS(".Encoding");

// The program's own object; the toolkit's global pointer is the same object while
// the program runs.
wxConfigEx* g_programConfig = nullptr;

// $XDG_CONFIG_HOME when it names an absolute folder, else ~/.config.
wxString XdgConfigFolder() {
    wxString folder;
    if (wxGetEnv(wxS("XDG_CONFIG_HOME"), &folder) && wxFileName(folder).IsAbsolute()) {
        return folder;
    }
    return wxFileName(wxGetHomeDir(), wxString()).GetPath() + wxFILE_SEP_PATH + wxS(".config");
}

// The machine-wide file: in the first folder of $XDG_CONFIG_DIRS, else /etc/xdg.
wxString XdgMachineConfigFile(const wxString& name) {
    wxString folders;
    wxString folder = wxS("/etc/xdg");
    if (wxGetEnv(wxS("XDG_CONFIG_DIRS"), &folders)) {
        const wxString first = folders.BeforeFirst(wxS(':'));
        if (wxFileName(first).IsAbsolute()) folder = first;
    }
    wxFileName path(folder, name + wxS(".conf"));
    path.AppendDir(name);
    return path.GetFullPath();
}

// The name of a group header line ("[a/b]" -> "a/b", leading slashes dropped).
wxString ConfigGroupHeaderName(const wxString& trimmedLine) {
    wxString name = trimmedLine.Mid(1).BeforeFirst(wxS(']'));
    while (name.StartsWith(wxS("/"))) name.erase(0, 1);
    return name;
}

// The text of a configuration file without the lines the toolkit's reader cannot
// take (it stops on them with an assertion): entries with an empty name and groups
// whose header comes a second time (dropped with their entries). Empty `text`
// answers for itself; `changed` tells whether anything was dropped.
wxString DropUnreadableConfigLines(const wxString& text, bool& changed) {
    changed = false;
    wxString kept;
    std::set<wxString> groups;
    bool skippingGroup = false;
    wxStringTokenizer lines(text, wxS("\n"), wxTOKEN_RET_EMPTY_ALL);
    while (lines.HasMoreTokens()) {
        const wxString line = lines.GetNextToken();
        wxString trimmed = line;
        trimmed.Trim(false).Trim(true);
        // A header without its "]" is a line the reader passes over, not a group.
        if (trimmed.StartsWith(wxS("[")) && trimmed.Contains(wxS("]"))) {
            skippingGroup = !groups.insert(ConfigGroupHeaderName(trimmed)).second;
        }
        if (skippingGroup || trimmed.StartsWith(wxS("="))) {
            changed = true;
            continue;
        }
        kept += line;
        if (lines.HasMoreTokens()) kept += wxS("\n");
    }
    return kept;
}

// Makes a damaged user file readable before the toolkit opens it; the damaged
// original stays beside it as "<name>.damaged" for the user to look at. A file that
// is not UTF-8 text at all is set aside whole, and the program starts with defaults.
void RepairUserConfigFile(const wxString& path) {
    if (!wxFileName::FileExists(path)) return;
    std::string bytes;
    {
        wxFFile file(path, wxS("rb"));
        if (!file.IsOpened()) return;
        char block[8192];
        size_t got = 0;
        while ((got = file.Read(block, sizeof block)) > 0) bytes.append(block, got);
    }
    const wxString damagedCopy = path + wxS(".damaged");
    const wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (bytes.find('\0') != std::string::npos || (text.empty() && !bytes.empty())) {
        wxRenameFile(path, damagedCopy, true);
        return;
    }
    bool changed = false;
    const wxString repaired = DropUnreadableConfigLines(text, changed);
    if (!changed) return;
    if (!wxCopyFile(path, damagedCopy, true)) return;
    wxFFile file(path, wxS("wb"));
    if (file.IsOpened()) file.Write(repaired, wxConvUTF8);
}

}  // namespace

wxConfigEx::wxConfigEx(const wxString& appName, const wxString& vendorName,
                       const wxString& localFilename, const wxString& globalFilename,
                       long style)
    : wxFileConfig(appName, vendorName, localFilename, globalFilename, style) {}

bool wxConfigEx::DoWriteString(const wxString& key, const wxString& value) {
    wxString held;
    if (wxFileConfig::DoReadString(key, &held) && held == value) return true;
    return wxFileConfig::DoWriteString(key, value);
}

wxString wxConfigEx::UserFilePath(const wxString& appName) {
    const wxString name = appName.Lower();
    wxFileName path(XdgConfigFolder(), name + wxS(".conf"));
    path.AppendDir(name);
    return path.GetFullPath();
}

wxConfigEx* wxConfigEx::CreateForUser(const wxString& appName, const wxString& vendorName) {
    const wxFileName userFile(UserFilePath(appName));
    // The folder must exist before the first write; a folder that cannot be made
    // leaves a store that keeps its entries in memory for this run.
    {
        wxLogNull quiet;
        wxFileName::Mkdir(userFile.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    // The toolkit reports unreadable files and lines it cannot parse through its
    // log, as message boxes in a GUI program; a damaged file simply gives defaults.
    wxLogNull quiet;
    RepairUserConfigFile(userFile.GetFullPath());
    return new wxConfigEx(appName, vendorName, userFile.GetFullPath(),
                          XdgMachineConfigFile(appName.Lower()),
                          wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE |
                              wxCONFIG_USE_RELATIVE_PATH);
}

wxConfigEx* wxConfigEx::Set(wxConfigEx* config) {
    wxConfigEx* previous = g_programConfig;
    g_programConfig = config;
    wxConfigBase::Set(config);
    return previous;
}

wxConfigBase* wxConfigEx::Get(bool create) {
    if (!create || g_programConfig != nullptr) return g_programConfig;
    if (wxConfigBase* installed = wxConfigBase::Get(false)) return installed;
    // Only while automatic creation is on does the toolkit make its default object;
    // it stands for "a store may be made now", and ours replaces it.
    wxConfigBase* toolkitDefault = wxConfigBase::Create();
    if (toolkitDefault == nullptr) return g_programConfig;
    delete wxConfigBase::Set(nullptr);
    // The console base of the application object: the names live there, and asking for
    // the GUI class would tie this base-only library to the GUI library's type data.
    const wxAppConsole* app = wxAppConsole::GetInstance();
    const wxString appName = app != nullptr ? app->GetAppName() : wxString();
    const wxString vendorName = app != nullptr ? app->GetVendorName() : wxString();
    Set(CreateForUser(appName.empty() ? wxString(wxS("quillaby")) : appName, vendorName));
    return g_programConfig;
}

bool wxConfigEx::WriteColour(wxConfigBase& config, const wxString& key, const ktColour& colour) {
    return config.Write(key, colour.ToRgbInteger());
}

bool wxConfigEx::ReadColour(const wxConfigBase& config, const wxString& key, ktColour& colour) {
    long value = 0;
    if (!config.Read(key, &value)) return false;
    colour = ktColour::FromRgbInteger(value);
    return true;
}

bool wxConfigEx::WriteFont(wxConfigBase& config, const wxString& key,
                           const ktFontDescription& font) {
    return config.Write(key + kFontPointSizeKey, font.pointSize) &&
           config.Write(key + kFontFamilyKey, font.family) &&
           config.Write(key + kFontStyleKey, font.style) &&
           config.Write(key + kFontWeightKey, font.weight) &&
           config.Write(key + kFontUnderlinedKey, font.underlined) &&
           config.Write(key + kFontFaceNameKey, font.faceName) &&
           config.Write(key + kFontEncodingKey, font.encoding);
}

bool wxConfigEx::ReadFont(const wxConfigBase& config, const wxString& key,
                          ktFontDescription& font) {
    if (!config.Read(key + kFontPointSizeKey, &font.pointSize)) return false;
    if (!config.Read(key + kFontFamilyKey, &font.family)) return false;
    if (!config.Read(key + kFontStyleKey, &font.style)) return false;
    if (!config.Read(key + kFontWeightKey, &font.weight)) return false;
    if (!config.Read(key + kFontFaceNameKey, &font.faceName)) return false;
    if (!config.Read(key + kFontUnderlinedKey, &font.underlined)) return false;
    if (!config.Read(key + kFontEncodingKey, &font.encoding)) return false;
    font.ok = true;
    return true;
}

DisplayDefaultsStore::DisplayDefaultsStore(wxConfigBase& config)
    : config_(config), savedPath_(config.GetPath()) {}

DisplayDefaultsStore::~DisplayDefaultsStore() { config_.SetPath(savedPath_); }

void DisplayDefaultsStore::SelectKindGroup(int kind) { config_.SetPath(MakeDisplayGroupPath(kind)); }

bool DisplayDefaultsStore::ReadInt(const wxString& key, int& value) const {
    return config_.Read(key, &value);
}

bool DisplayDefaultsStore::ReadBool(const wxString& key, bool& value) const {
    return config_.Read(key, &value);
}

bool DisplayDefaultsStore::ReadText(const wxString& key, wxString& value) const {
    return config_.Read(key, &value);
}

bool DisplayDefaultsStore::ReadColour(const wxString& key, ktColour& colour) const {
    return wxConfigEx::ReadColour(config_, key, colour);
}

bool DisplayDefaultsStore::ReadFont(const wxString& key, ktFontDescription& font) const {
    ktFontDescription read = font;
    if (!wxConfigEx::ReadFont(config_, key, read)) return false;
    font = read;
    return true;
}

void DisplayDefaultsStore::WriteInt(const wxString& key, int value) { config_.Write(key, value); }

void DisplayDefaultsStore::WriteBool(const wxString& key, bool value) { config_.Write(key, value); }

void DisplayDefaultsStore::WriteText(const wxString& key, const wxString& value) {
    config_.Write(key, value);
}

void DisplayDefaultsStore::WriteColour(const wxString& key, const ktColour& colour) {
    wxConfigEx::WriteColour(config_, key, colour);
}

void DisplayDefaultsStore::WriteFont(const wxString& key, const ktFontDescription& font) {
    wxConfigEx::WriteFont(config_, key, font);
}

}  // namespace qb
