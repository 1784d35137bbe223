// The vector tool: the segment tool with a vector rubber band and a vector at the end.

#include "ui/modes/draw_vector_mode.h"

#include <memory>

#include <wx/intl.h>

#include "doc/items/vector.h"
#include "doc/model/doc.h"
#include "engine/graph/gsegment.h"
#include "ui/modes/document_change_probe.h"
#include "ui/views/item_image.h"
#include "ui/views/item_image_set.h"

namespace qb {

ktDrawView::DrawVectorMode::DrawVectorMode(ktDrawView* view) : DrawLineMode(view) {}

wxString ktDrawView::DrawVectorMode::GetStatusText() { return wxGetTranslation(wxS("Drawing Vectors")); }

HBGObject ktDrawView::DrawVectorMode::MakeRubberBand(gobject* first, gobject* second) const {
    return HBGObject(new gvector(first, second));
}

bool ktDrawView::DrawVectorMode::CreateVector(wxMouseEvent& event) {
    if (!view_ || !firstPoint_) return false;
    if (IsAtFirstPoint(event)) return false;
    ktDoc* doc = view_->GetDoc();
    if (!doc) return false;
    bool made = false;
    {
        ktDocumentChangeProbe probe(doc);
        ktDoc::CommandScope step(doc, wxGetTranslation(wxS("Add Vector")));
        {
            ktDoc::UpdateLock hold(doc);
            ktItemWeakRef start;
            ktItemWeakRef end;
            if (ResolveEnds(event.GetPosition(), start, end)) {
                // From the first end to the second.
                lastVector_ = doc->AddVector(start, end);
                made = !lastVector_.expired();
            }
        }
        step.SetDiscard(!probe.Changed());
    }
    if (!made) doc->UpdateAllViews();
    return made;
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
