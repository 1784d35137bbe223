#include "repository/user_gallery.h"

#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace qb {

namespace fs = std::filesystem;

namespace {

// The files SQLite may keep beside a database: a journal left in place would be played
// back into whatever file next takes the database's name.
const char* const kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

fs::path FilePath(const wxString& text) {
    return fs::path(static_cast<const char*>(text.fn_str()));
}

wxString FileText(const fs::path& path) { return wxString(path.c_str(), *wxConvFileName); }

bool Exists(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

// Copies to a file beside the target and renames it into place, so that a copy cut short
// is never taken for the gallery.
bool CopyIntoPlace(const fs::path& from, const fs::path& to) {
    fs::path partial = to;
    partial += ".partial";
    std::error_code error;
    fs::copy_file(from, partial, fs::copy_options::overwrite_existing, error);
    if (!error) fs::rename(partial, to, error);
    if (!error) return true;
    fs::remove(partial, error);
    return false;
}

// "FigureGallery-damaged-2026-12-18-034129.db" beside the copy; "-2", "-3"… added when
// that name is taken (two repairs within a second), so no kept file is ever replaced.
fs::path KeptName(const fs::path& userCopy) {
    const wxString stamp = wxDateTime::Now().Format(wxS("%Y-%m-%d-%H%M%S"));
    const std::string base = userCopy.stem().string() + "-damaged-" + std::string(stamp.utf8_str());
    const std::string extension = userCopy.extension().string();
    fs::path candidate = userCopy.parent_path() / (base + extension);
    for (int n = 2; Exists(candidate); ++n)
        candidate = userCopy.parent_path() / (base + "-" + std::to_string(n) + extension);
    return candidate;
}

fs::path WithSuffix(fs::path path, const char* suffix) { return path += suffix; }

// Moves the database and its companions from one name to another; on a failure the ones
// already moved go back. True when all went.
bool MoveDatabase(const fs::path& from, const fs::path& to) {
    std::vector<const char*> moved;
    std::error_code error;
    fs::rename(from, to, error);
    if (error) return false;
    for (const char* suffix : kCompanionSuffixes) {
        if (!Exists(WithSuffix(from, suffix))) continue;
        fs::rename(WithSuffix(from, suffix), WithSuffix(to, suffix), error);
        if (error) {
            std::error_code ignored;
            for (const char* back : moved)
                fs::rename(WithSuffix(to, back), WithSuffix(from, back), ignored);
            fs::rename(to, from, ignored);
            return false;
        }
        moved.push_back(suffix);
    }
    return true;
}

}  // namespace

wxString ShippedGalleryPath(const wxString& dataFolder) { return dataFolder + kGalleryFileName; }

wxString UserGalleryPath(const wxString& shippedGallery) {
    wxString dataHome;
    if (!wxGetEnv(wxS("XDG_DATA_HOME"), &dataHome) || dataHome.empty())
        dataHome = wxGetHomeDir() + wxS("/.local/share");
    const wxString folder = dataHome + wxS("/quillaby");
    const wxString path = folder + wxS("/") + kGalleryFileName;
    if (wxFileExists(path)) return path;
    if (!wxFileExists(shippedGallery)) return wxString();
    // The caller tells the user in its own words when there is no copy.
    const wxLogNull quiet;
    if (!wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL)) return wxString();
    return CopyIntoPlace(FilePath(shippedGallery), FilePath(path)) ? path : wxString();
}

ktGalleryRestore RestoreUserGallery(const wxString& shippedGallery, const wxString& userCopy) {
    ktGalleryRestore result;
    const fs::path copy = FilePath(userCopy);
    // The fresh copy is made first, beside the damaged one: when it cannot be made,
    // nothing has moved.
    const fs::path fresh = WithSuffix(copy, ".restored");
    std::error_code error;
    fs::copy_file(FilePath(shippedGallery), fresh, fs::copy_options::overwrite_existing, error);
    if (error) {
        fs::remove(fresh, error);
        result.error = wxString::Format(
            wxGetTranslation(
                wxS("The gallery that came with Quillaby (%s) could not be copied to %s.")),
            shippedGallery, userCopy);
        return result;
    }
    const fs::path kept = KeptName(copy);
    if (!MoveDatabase(copy, kept)) {
        fs::remove(fresh, error);
        result.error = wxString::Format(
            wxGetTranslation(wxS("Your damaged copy of the figure gallery (%s) could not be moved "
                                 "aside, so it was left as it is.")),
            userCopy);
        return result;
    }
    fs::rename(fresh, copy, error);
    if (error) {
        MoveDatabase(kept, copy);
        fs::remove(fresh, error);
        result.error = wxString::Format(
            wxGetTranslation(
                wxS("The gallery that came with Quillaby could not be put in place of %s.")),
            userCopy);
        return result;
    }
    result.restored = true;
    result.keptAs = FileText(kept);
    return result;
}

}  // namespace qb
