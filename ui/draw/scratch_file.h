#pragma once

// A file of the system's temporary folder for a toolkit writer that only writes to names
// (the SVG and PostScript contexts), removed when it goes.

#include <string>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/string.h>

namespace qb {

class ScratchFile {
public:
    ScratchFile() : path_(wxFileName::CreateTempFileName(wxFileName::GetTempDir() + "/qb-export")) {}
    ~ScratchFile() {
        if (!path_.empty()) wxRemoveFile(path_);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    bool IsOk() const { return !path_.empty(); }
    const wxString& GetPath() const { return path_; }
    bool Read(std::string& bytes) const {
        wxFFile file(path_, "rb");
        if (!file.IsOpened()) return false;
        const wxFileOffset length = file.Length();
        if (length < 0) return false;
        bytes.resize(static_cast<size_t>(length));
        return file.Read(bytes.data(), bytes.size()) == bytes.size();
    }

private:
    wxString path_;
};

}  // namespace qb
