#include "ui/drawview/draw_view_services.h"

#include <wx/app.h>
#include <wx/gdicmn.h>
#include <wx/intl.h>

#include "doc/items/boxes/text.h"
#include "doc/model/doc.h"

#include "ui/draw/view_transform.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/cursor_table.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/page_setup_dialog.h"
#include "ui/modes/text_mode.h"
#include "ui/plots/plot.h"
#include "ui/plots/windows/output_box_editing.h"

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

bool ktDrawViewServices::OpenEditDialog(ktEditDialogKind kind, ktDoc* document, const ktItemWeakRef& item) {
    if (kind == ktEditDialogKind::kText) {
        if (document == nullptr) return false;
        // The editor shows the box at its natural size: its millimetres at the screen's
        // resolution, as the view draws it at zoom 1.
        const ktItemLock<ktText> text(item);
        if (!text) return false;
        const ktBoxRect box = text->GetRect();
        const wxSize ppi = wxGetDisplayPPI();
        const wxSize area(static_cast<int>(box.width * ppi.x / ViewTransform::kMillimetresPerInch + 0.5) + 1,
                          static_cast<int>(box.height * ppi.y / ViewTransform::kMillimetresPerInch + 0.5) + 1);
        return EditTextItem(*document, item, area);
    }
    if (kind == ktEditDialogKind::kPlot || kind == ktEditDialogKind::kTable) {
        if (document == nullptr) return false;
        // The chart's pan and zoom modes show the draw view's own cursors for them.
        ktPlot::SetCursorSource([](int id) { return ktCursorTable::Get().Find(id); });
        if (kind == ktEditDialogKind::kPlot) return EditPlotBox(*document, item);
        return EditTableBox(*document, item, MakePrintData(document->GetPageSetupData()));
    }
    if (kind == ktEditDialogKind::kPicture) {
        // The step stays empty and is dropped: a double click leaves no undo entry.
        if (document != nullptr) {
            const ktDoc::CommandScope step(document, wxGetTranslation(wxS("Edit Picture")));
        }
        return false;
    }
    if (document == nullptr) return false;
    wxWindow* parent = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    return ktDialogRunner::Get().RunCurveRangeDialog(parent, *document, item);
}

}  // namespace qb
