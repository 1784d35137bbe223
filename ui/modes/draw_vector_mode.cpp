// The vector tool: the segment tool with a vector rubber band and a vector at the end.

#include "ui/modes/draw_vector_mode.h"

#include <memory>

#include <wx/intl.h>

#include "doc/items/vector.h"
#include "doc/model/doc.h"
#include "engine/graph/gsegment.h"
#include "ui/views/item_image.h"
#include "ui/views/item_image_set.h"

namespace qb {

ktDrawView::DrawVectorMode::DrawVectorMode(ktDrawView* view) : DrawLineMode(view) {}

wxString ktDrawView::DrawVectorMode::GetStatusText() { return wxGetTranslation(wxS("Drawing Vectors")); }

HBGObject ktDrawView::DrawVectorMode::MakeRubberBand(gobject* first, gobject* second) const {
    return HBGObject(new gvector(first, second));
}

bool ktDrawView::DrawVectorMode::CreateVector(wxMouseEvent& event) {
    // From the first end to the second.
    lastVector_ = MakeFromEnds(event, wxGetTranslation(wxS("Add Vector")),
                               [](ktDoc& doc, const ktItemWeakRef& start, const ktItemWeakRef& end) {
                                   return doc.AddVector(start, end);
                               });
    return !lastVector_.expired();
}

void ktDrawView::DrawVectorMode::DrawFeedback(dvDC& dc, ViewTransform* transform) {
    // The segment tool's feedback draws the ends; its rubber band is a vector, drawn here.
    DrawLineMode::DrawFeedback(dc, transform);
    if (firstPoint_ && rubberBand_.AsVector() && transform) {
        const auto temporary = std::make_shared<ktVector>(rubberBand_);
        // Vectors have no image of their own yet: the segment image draws them, with the
        // arrowheads of the vector's display kind.
        const ktItemImage* image = view_->GetItemImage(temporary);
        std::shared_ptr<ktItemImage> segmentImage;
        if (!image) {
            segmentImage = view_->GetItemImages().GetImage(ktImageClass::kLineSegment);
            image = segmentImage.get();
        }
        if (image) image->Draw(&dc, transform, temporary);
    }
}

}  // namespace qb
