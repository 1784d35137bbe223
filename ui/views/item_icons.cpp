#include "ui/views/item_icons.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/log.h>

#include "doc/items/item.h"
#include "ui/views/view_services.h"

namespace qb {

namespace {

bool g_iconMarkup = false;

// The file a resource location reads from: the archive of an archive entry ("...#zip:name"),
// else the location itself.
wxFileName ResourceFile(const wxString& location) {
    const int entry = location.Find(wxS('#'));
    const wxString file = entry == wxNOT_FOUND ? location : location.Left(static_cast<size_t>(entry));
    return file.StartsWith(wxS("file:")) ? wxFileSystem::URLToFileName(file) : wxFileName(file);
}

// The icons read so far, by location. Every label of a figure asks for its icon on every
// paint while the markup is on, and each read opened the archive and went through its
// entries; a picture is read again only when its file has changed (size or time).
class IconCache {
public:
    wxImage Get(const wxString& location) {
        const wxFileName file = ResourceFile(location);
        const wxULongLong size = file.GetSize();
        const wxDateTime time = file.FileExists() ? file.GetModificationTime() : wxDateTime();
        const wxLongLong changed = time.IsValid() ? time.GetValue() : wxLongLong(-1);
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto found = images_.find(location);
        if (found != images_.end() && found->second.size == size && found->second.changed == changed)
            return found->second.image.Copy();
        wxImage image = LoadFileSystemImage(location, wxBITMAP_TYPE_ANY, -1);
        if (image.IsOk()) images_[location] = Entry{size, changed, image.Copy()};
        else images_.erase(location);
        return image;
    }

private:
    struct Entry {
        wxULongLong size;
        wxLongLong changed;
        // Copied in and out: the toolkit's reference counts are not atomic, and a paint
        // on another thread must not share them.
        wxImage image;
    };
    std::mutex mutex_;
    std::map<wxString, Entry> images_;
};

IconCache& Icons() {
    static IconCache cache;
    return cache;
}

}  // namespace

void SetIconMarkup(bool on) { g_iconMarkup = on; }
bool IsIconMarkupOn() { return g_iconMarkup; }

wxString GetItemIconName(const ktItem* item) {
    if (item == nullptr) return wxString();
    if (item->IsAnnotation()) return kAnnotationIconName;
    if (item->GetConstraintKind() != ktConstraintKind::kNone) return kConstraintIconName;
    if (item->IsMeasurement()) {
        const bool symbolic = item->HasResult() != 0 && item->GetValueMode() == 0;
        return symbolic ? kSymbolicMeasurementIconName : kMeasurementIconName;
    }
    return wxString();
}

wxImage LoadFileSystemImage(const wxString& location, wxBitmapType type, int index) {
    wxImage image;
    if (location.empty()) return image;
    // Drawing fails silently: a missing picture must not raise the toolkit's log boxes.
    wxLogNull quiet;
    wxFileSystem files;
    const std::unique_ptr<wxFSFile> file(files.OpenFile(location, wxFS_READ | wxFS_SEEKABLE));
    if (!file || file->GetStream() == nullptr) return image;
    if (!image.LoadFile(*file->GetStream(), type, index)) return wxImage();
    return image;
}

wxImage LoadViewResourceImage(const wxString& name) {
    return LoadFileSystemImage(GetViewServices().GetResourcePath(name), wxBITMAP_TYPE_ANY, -1);
}

wxBitmap GetItemIcon(const ktItem* item) {
    const wxString name = GetItemIconName(item);
    if (name.empty()) return wxBitmap();
    const wxImage image = Icons().Get(GetViewServices().GetResourcePath(name));
    if (!image.IsOk()) return wxBitmap();
    return wxBitmap(image, wxBITMAP_SCREEN_DEPTH);
}

}  // namespace qb
