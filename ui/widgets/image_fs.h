#pragma once

// An image that loads from any location of the toolkit's virtual file system
// ("file:...res.zip#zip:images/x.png", memory files, plain paths), not only from
// plain files.

#include <wx/image.h>

class wxFileSystem;

namespace qb {

class wxImageFS : public wxImage {
public:
    wxImageFS() = default;

    // Open the location for reading and load from its stream; false when nothing
    // opened or the data holds no image of the type.
    bool LoadFile(const wxString& location, wxBitmapType type = wxBITMAP_TYPE_ANY,
                  int index = -1) override;
    bool LoadFile(const wxString& location, const wxString& mimetype, int index = -1) override;
    // The same through a file system the caller keeps: an archive's table of contents is
    // read once per file system, so pictures loaded one after another from one archive
    // share it rather than each reading it again.
    bool LoadFrom(wxFileSystem& files, const wxString& location, wxBitmapType type = wxBITMAP_TYPE_ANY,
                  int index = -1);
};

}  // namespace qb
