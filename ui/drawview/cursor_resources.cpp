#include "ui/drawview/cursor_table.h"

#include <wx/image.h>

#include "ui/widgets/resource_archive.h"

namespace qb {

// The mode cursors are pictures in the program's resource archive, under "cursors/".
// While no archive is open, or when an entry is missing, nothing is loaded and the
// mode shows the standard arrow.
bool LoadCursorResourceImage(const wxString& name, wxImage& image) {
    image = LoadResourceImage(wxS("cursors/") + name);
    return image.IsOk();
}

}  // namespace qb
