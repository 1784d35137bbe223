#include "ui/drawview/cursor_table.h"

#include <wx/image.h>

namespace qb {

// The program's resource archive is not part of the program yet, so no cursor image can
// be read: every mode shows the standard arrow until this reads the named image from
// the archive.
bool LoadCursorResourceImage(const wxString& /*name*/, wxImage& /*image*/) { return false; }

}  // namespace qb
