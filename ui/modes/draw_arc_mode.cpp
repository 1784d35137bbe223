// The arc tool: a traced piece of a curve becomes an arc of it.

#include "ui/modes/draw_arc_mode.h"

#include <wx/intl.h>

#include "doc/model/doc.h"

namespace qb {

ktDrawView::DrawArcMode::DrawArcMode(ktDrawView* view) : TraceCurveMode(view) {}

wxString ktDrawView::DrawArcMode::GetStatusText() { return wxGetTranslation(wxS("Drawing Arcs")); }

ktItemWeakRef ktDrawView::DrawArcMode::CreateTracedItem(const ktItemWeakRef& curve, HBReal start, HBReal end,
                                                        bool /*closed*/, ktItemWeakRef startPoint,
                                                        ktItemWeakRef endPoint) {
    ktDoc* doc = view_ ? view_->GetDoc() : nullptr;
    if (!doc) return {};
    // The document makes the end points that the trace did not begin or end on.
    return doc->AddArc(curve, start, end, startPoint, endPoint);
}

}  // namespace qb
