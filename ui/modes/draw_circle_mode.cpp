// The circle and n-gon tools: the segment tool's gesture with a circle for rubber band,
// and a circle about the first point through the second, or a regular polygon about the
// first point with a vertex at the second, at the end.

#include "ui/modes/draw_circle_mode.h"

#include <memory>

#include <wx/intl.h>

#include "doc/items/circle.h"
#include "doc/model/doc.h"
#include "engine/graph/gcircle.h"
#include "ui/drawview/generators/drawing_tool_generators.h"
#include "ui/views/item_image.h"

namespace qb {

ktDrawView::DrawCircleMode::DrawCircleMode(ktDrawView* view) : DrawLineMode(view) {}

wxString ktDrawView::DrawCircleMode::GetStatusText() { return wxGetTranslation(wxS("Drawing Circles")); }

HBGObject ktDrawView::DrawCircleMode::MakeRubberBand(gobject* first, gobject* second) const {
    return HBGObject(new gcircle(first, second));
}

bool ktDrawView::DrawCircleMode::CreateCircle(wxMouseEvent& event) {
    lastCircle_ = MakeFromEnds(event, wxGetTranslation(wxS("Add Circle")),
                               [](ktDoc& doc, const ktItemWeakRef& centre, const ktItemWeakRef& rim) {
                                   return doc.AddCircle(centre, rim);
                               });
    return !lastCircle_.expired();
}

void ktDrawView::DrawCircleMode::DrawFeedback(dvDC& dc, ViewTransform* transform) {
    if (firstPoint_ && transform) {
        if (auto* circle = dynamic_cast<gcircle*>(rubberBand_.get())) {
            // The rubber band's points move without telling it: it follows them here.
            circle->update_from_points();
            const auto temporary = std::make_shared<ktCircle>(rubberBand_);
            if (const ktItemImage* image = view_->GetItemImage(temporary)) image->Draw(&dc, transform, temporary);
        }
    }
    // The centre and the preview point.
    DrawLineMode::DrawFeedback(dc, transform);
}

// --- N-gon ---------------------------------------------------------------------------------

ktDrawView::DrawNgonMode::DrawNgonMode(ktDrawView* view) : DrawCircleMode(view) {}

wxString ktDrawView::DrawNgonMode::GetStatusText() { return wxGetTranslation(wxS("Drawing N-gons")); }

bool ktDrawView::DrawNgonMode::CreateNgon(wxMouseEvent& event) {
    // The generator's step nests in the tool's, which holds the two points as well. The
    // side count then opens for typing: its edit keeps the step open, so committing it
    // records the points, the n-gon and the count as one "Add N-gon", and Escape takes
    // them all back.
    ktDrawView* view = view_;
    lastNgon_ = MakeFromEnds(event, wxGetTranslation(wxS("Add N-gon")),
                             [view](ktDoc& /*doc*/, const ktItemWeakRef& centre, const ktItemWeakRef& vertex) {
                                 NgonGenerator generator(centre, vertex);
                                 view->RunGenerator(generator);
                                 return generator.GetItem();
                             });
    return !lastNgon_.expired();
}

}  // namespace qb
