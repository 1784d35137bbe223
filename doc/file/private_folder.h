#pragma once

// ktPrivateFolder: a fresh folder in the temporary folder that only this user can enter
// (mkdtemp, mode 0700), removed with everything in it at the end of its scope. Files that
// must pass through the file system (a figure opened from a workbook, the pictures the
// view writes for the gallery) go there, so no name in a shared folder can be taken over.

#include <string>
#include <vector>

#include <wx/string.h>

namespace qb {

class ktPrivateFolder {
public:
    // The folder's name starts with the prefix ("quillaby-workbook").
    explicit ktPrivateFolder(const char* prefix);
    ~ktPrivateFolder();
    ktPrivateFolder(const ktPrivateFolder&) = delete;
    ktPrivateFolder& operator=(const ktPrivateFolder&) = delete;

    bool IsOk() const { return !path_.empty(); }
    // The path of a file of the name inside the folder.
    wxString File(const wxString& name) const;
    // Writes a new file of the name (never one that exists, never through a link): its
    // path, or empty when it could not be written whole.
    wxString Write(const wxString& name, const std::vector<unsigned char>& bytes) const;

private:
    std::string path_;
};

}  // namespace qb
