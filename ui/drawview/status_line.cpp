/*
 * Invalidates only the changed field's rectangle, or the whole bar when the toolkit cannot give
 * that rectangle.
 */
#include "ui/drawview/status_line.h"

namespace qb {

ktStatusLine::ktStatusLine(wxWindow* parent, wxWindowID id, long style, const wxString& name)
    : wxStatusBar(parent, id, style, name) {}

void ktStatusLine::DoUpdateStatusText(int field) {
    wxRect rect;
    if (GetFieldRect(field, rect)) RefreshRect(rect, true);
    else Refresh(true);
}

}  // namespace qb
