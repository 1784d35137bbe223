// The arc tool: a traced piece of a curve becomes an arc of it.

#include "ui/modes/draw_arc_mode.h"

#include <utility>

#include <wx/intl.h>

#include "ui/drawview/generators/drawing_tool_generators.h"

namespace qb {

ktDrawView::DrawArcMode::DrawArcMode(ktDrawView* view) : TraceCurveMode(view) {}

wxString ktDrawView::DrawArcMode::GetStatusText() { return wxGetTranslation(wxS("Drawing Arcs")); }

ktItemWeakRef ktDrawView::DrawArcMode::CreateTracedItem(const ktItemWeakRef& curve, HBReal start, HBReal end,
                                                        bool /*closed*/, ktItemWeakRef startPoint,
                                                        ktItemWeakRef endPoint) {
    if (!view_) return {};
    // The document makes the end points that the trace did not begin or end on.
    ArcGenerator generator(ktTracedPiece{curve, start, end, std::move(startPoint), std::move(endPoint)});
    view_->RunGenerator(generator);
    return generator.GetItem();
}

}  // namespace qb
