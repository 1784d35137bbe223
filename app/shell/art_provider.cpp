// The program's stock pictures (see art_provider.h).

#include "app/shell/art_provider.h"

#include "ui/widgets/resource_archive.h"

namespace qb {

// Compares the id with each row's text exactly, case included, and returns the first match:
// "wxART_PRINT" gives "images/art_print.png". A new picture needs only a new row here.
wxString ktArtProvider::ResourceOf(const wxArtID& id) {
    static const struct {
        const char* id;
        const char* file;
    } kPictures[] = {
        {"wxART_ADD_BOOKMARK", "images/art_add_bookmark.png"},
        {"wxART_DEL_BOOKMARK", "images/art_del_bookmark.png"},
        {"wxART_GO_BACK", "images/art_go_back.png"},
        {"wxART_GO_DOWN", "images/art_go_down.png"},
        {"wxART_GO_FORWARD", "images/art_go_forward.png"},
        {"wxART_GO_TO_PARENT", "images/art_go_to_parent.png"},
        {"wxART_GO_UP", "images/art_go_up.png"},
        {"wxART_HELP_SETTINGS", "images/art_help_settings.png"},
        {"wxART_HELP_SIDE_PANEL", "images/art_help_side_panel.png"},
        {"wxART_PRINT", "images/art_print.png"},
    };
    for (const auto& picture : kPictures)
        if (id == picture.id) return wxString::FromUTF8(picture.file);
    // CreateBitmap tests for this empty name, so an id without a row, such as "wxART_QUIT", never
    // reaches the archive.
    return wxString();
}

// Called by the toolkit when it needs a picture; ResourceOf decides whether the archive is read at
// all.
wxBitmap ktArtProvider::CreateBitmap(const wxArtID& id, const wxArtClient& /*client*/, const wxSize& /*size*/) {
    const wxString file = ResourceOf(id);
    // An invalid bitmap sends the toolkit on to its next provider.
    return file.empty() ? wxNullBitmap : LoadResourceBitmap(file);
}

}  // namespace qb
