/*
 * Loads images by opening a virtual file system location as a stream and passing that stream to
 * wxImage. The overload taking a bitmap type makes a file system for the one call and goes through
 * LoadFrom; the MIME type overload opens its own.
 */
#include "ui/widgets/image_fs.h"

#include <memory>

#include <wx/filesys.h>
#include <wx/log.h>

namespace qb {

namespace {

std::unique_ptr<wxFSFile> OpenImageLocation(wxFileSystem& files, const wxString& location) {
    wxLogNull quiet;  // a missing location is a false answer, not a message
    // OpenFile hands over ownership, hence the unique_ptr. The stream must be seekable because
    // image handlers go back to the start after checking the format.
    return std::unique_ptr<wxFSFile>(files.OpenFile(location, wxFS_READ | wxFS_SEEKABLE));
}

std::unique_ptr<wxFSFile> OpenImageLocation(const wxString& location) {
    wxFileSystem fileSystem;
    return OpenImageLocation(fileSystem, location);
}

}  // namespace

bool wxImageFS::LoadFile(const wxString& location, wxBitmapType type, int index) {
    wxFileSystem fileSystem;
    return LoadFrom(fileSystem, location, type, index);
}

bool wxImageFS::LoadFrom(wxFileSystem& files, const wxString& location, wxBitmapType type, int index) {
    const std::unique_ptr<wxFSFile> file = OpenImageLocation(files, location);
    if (!file || file->GetStream() == nullptr) return false;
    // The silence inside OpenImageLocation ended when it returned, so decoding needs its own.
    wxLogNull quiet;
    return wxImage::LoadFile(*file->GetStream(), type, index);
}

bool wxImageFS::LoadFile(const wxString& location, const wxString& mimetype, int index) {
    const std::unique_ptr<wxFSFile> file = OpenImageLocation(location);
    if (!file || file->GetStream() == nullptr) return false;
    wxLogNull quiet;
    return wxImage::LoadFile(*file->GetStream(), mimetype, index);
}

}  // namespace qb
