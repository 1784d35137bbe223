#include "ui/views/item_icons.h"

#include <memory>

#include <wx/filesys.h>
#include <wx/log.h>

#include "doc/items/item.h"
#include "ui/views/view_services.h"

namespace qb {

namespace {

bool g_iconMarkup = false;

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
    const wxImage image = LoadViewResourceImage(name);
    if (!image.IsOk()) return wxBitmap();
    return wxBitmap(image, wxBITMAP_SCREEN_DEPTH);
}

}  // namespace qb
