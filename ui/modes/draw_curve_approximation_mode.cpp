// The curve-approximation tool: a traced piece of a curve becomes a chain of straight
// pieces along it, counted by a new variable.

#include "ui/modes/draw_curve_approximation_mode.h"

#include <utility>

#include <wx/intl.h>

#include "ui/drawview/generators/drawing_tool_generators.h"

namespace qb {

ktDrawView::DrawCurveApproximationMode::DrawCurveApproximationMode(ktDrawView* view) : TraceCurveMode(view) {}

wxString ktDrawView::DrawCurveApproximationMode::GetStatusText() {
    return wxGetTranslation(wxS("Drawing Curve Approximation"));
}

ktItemWeakRef ktDrawView::DrawCurveApproximationMode::CreateTracedItem(const ktItemWeakRef& curve, HBReal start,
                                                                       HBReal end, bool /*closed*/,
                                                                       ktItemWeakRef startPoint,
                                                                       ktItemWeakRef endPoint) {
    if (!view_) return {};
    // The number of pieces then opens for typing; committing it records the chain.
    CurveApproximationGenerator generator(ktTracedPiece{curve, start, end, std::move(startPoint), std::move(endPoint)});
    view_->RunGenerator(generator);
    return generator.GetItem();
}

}  // namespace qb
