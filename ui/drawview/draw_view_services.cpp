#include "ui/drawview/draw_view_services.h"

#include <stdexcept>

#include "ui/draw/view_transform.h"
#include "ui/drawview/draw_view.h"

namespace qb {

namespace {

// Painting happens on the GUI thread only; each thread keeps its own all the same, so a
// drawing elsewhere can never reach a view it does not draw.
thread_local ktDrawView* currentDrawingView = nullptr;

}  // namespace

ktDrawingViewScope::ktDrawingViewScope(ktDrawView* view) : previous_(currentDrawingView) {
    currentDrawingView = view;
}

ktDrawingViewScope::~ktDrawingViewScope() { currentDrawingView = previous_; }

ktDrawView* ktDrawingViewScope::GetCurrent() { return currentDrawingView; }

HBReal ktDrawViewServices::GetViewScale(const ViewTransform& view) const { return view.GetZoom(); }

void ktDrawViewServices::DrawAxisTicks(dvDC& dc, const ViewTransform& view, const ktDisplayProperties& axis,
                                       int orientation) {
    ktDrawView* drawing = ktDrawingViewScope::GetCurrent();
    // The ticks must line up with the axis line just drawn: a line drawn through another
    // transform than the view's (or outside a view's drawing) gets none.
    if (drawing == nullptr || drawing->GetTransform() != &view) return;
    drawing->DrawAxisTicks(dc, axis, drawing->IsPrinting(), orientation);
}

bool ktDrawViewServices::OpenEditDialog(ktEditDialogKind, ktDoc*, const ktItemWeakRef&) {
    throw std::logic_error("ktDrawViewServices::OpenEditDialog: the item edit dialogs are not built yet");
}

}  // namespace qb
