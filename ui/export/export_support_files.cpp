/*
 * Locates and reads the support files an export copies, and writes the export's own files whole or
 * not at all. Paths are resolved against one folder, which an override shared by SetSupportFolder
 * and GetSupportFolder can replace. Pictures are encoded in memory and then take the same path to
 * disk as plain bytes. Failures come back as false with a translated sentence in the error
 * argument, which success leaves untouched.
 */
#include "ui/export/export_support_files.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/imagpng.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "doc/model/file_replacement.h"

namespace qb::export_files {

namespace {

wxString& OverriddenFolder() {
    static wxString folder;
    return folder;
}

// An empty text stays empty rather than becoming the root folder, so SetSupportFolder can clear
// the override with it.
wxString WithSeparator(const wxString& folder) {
    if (folder.empty() || folder.EndsWith(wxFILE_SEP_PATH)) return folder;
    return folder + wxFILE_SEP_PATH;
}

}  // namespace

wxString GetSupportFolder() {
    if (!OverriddenFolder().empty()) return OverriddenFolder();
    wxString data;
    // A variable set to nothing counts as unset. With "/opt/qb" the result is "/opt/qb/export/"
    // where the separator is a slash.
    if (!wxGetEnv(wxS("QB_DATA_DIR"), &data) || data.empty())
        data = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    return WithSeparator(WithSeparator(data) + wxS("export"));
}

void SetSupportFolder(const wxString& folder) { OverriddenFolder() = WithSeparator(folder); }

wxString MissingSupportFileError(const wxString& path) {
    return wxString::Format(wxGetTranslation(wxS("The file \"%s\" that the export copies is missing or cannot be "
                                                 "read. Reinstall the program to restore it.")),
                            path);
}

bool ReadSupportFile(const wxString& relativePath, std::string& bytes, wxString& error) {
    const wxString path = GetSupportFolder() + relativePath;
    bytes.clear();
    if (!wxFileName::FileExists(path)) {
        error = MissingSupportFileError(path);
        return false;
    }
    wxFFile file(path, "rb");
    // -1 stands for a file that would not open as well as for an unknown length; both end in the
    // same error below.
    const wxFileOffset length = file.IsOpened() ? file.Length() : -1;
    if (length >= 0) bytes.resize(static_cast<size_t>(length));
    if (length < 0 || file.Read(bytes.data(), bytes.size()) != bytes.size()) {
        error = MissingSupportFileError(path);
        return false;
    }
    return true;
}

bool WriteFileAtomically(const wxString& path, const std::string& bytes, wxString& error) {
    const auto fail = [&error, &path](const wxString& cause) {
        error = wxString::Format(wxGetTranslation(wxS("The file \"%s\" could not be written.")), path) + wxS(" ") + cause;
        return false;
    };
    if (ktFileReplacement::IsReadOnly(path)) return fail(wxGetTranslation(wxS("It is read-only.")));
    ktFileReplacement replacement(path);
    if (!replacement.IsOk()) return fail(wxGetTranslation(wxS("Its folder cannot be written to.")));
    replacement.Stream().Write(bytes.data(), bytes.size());
    // A failed stream stops the condition before Commit, so incomplete content is not put in place
    // of the target.
    if (!replacement.Stream().IsOk() || !replacement.Commit())
        return fail(wxGetTranslation(wxS("The disk may be full; any file of that name was left as it was.")));
    return true;
}

bool WritePngAtomically(const wxString& path, const wxImage& image, wxString& error) {
    // The handler is added once and belongs to wxImage afterwards.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    wxMemoryOutputStream encoded;
    if (!image.IsOk() || !image.SaveFile(encoded, wxBITMAP_TYPE_PNG)) {
        error = wxString::Format(wxGetTranslation(wxS("The picture \"%s\" could not be made.")), path);
        return false;
    }
    // Encoding is finished by now, so a picture that cannot be encoded never reaches the target.
    std::string bytes(encoded.GetLength(), '\0');
    encoded.CopyTo(bytes.data(), bytes.size());
    return WriteFileAtomically(path, bytes, error);
}

bool MakeFolder(const wxString& folder, wxString& error) {
    // The toolkit's own complaint would open a window of its own; the caller says it better.
    const wxLogNull quiet;
    if (wxFileName::DirExists(folder) || wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) return true;
    error = wxString::Format(wxGetTranslation(wxS("The folder \"%s\" could not be created.")), folder);
    return false;
}

}  // namespace qb::export_files
