// The draw view's services for the select mode that come with other parts of the view:
// picking and marquee selection with the drawing of the figure, in-place editing with the
// editing modes. Until those exist the services say so rather than answer as if nothing
// had been hit or edited. Hiding envelopes for a drag is the view's own state.

#include <stdexcept>

#include "doc/model/doc.h"
#include "ui/drawview/draw_view.h"

namespace qb {

std::shared_ptr<ktItemTarget> ktDrawView::PickItemTarget(const wxPoint& /*device*/, int /*halfSize*/, int /*flags*/) {
    throw std::logic_error("picking items on the canvas comes with the drawing of the figure");
}

void ktDrawView::SelectInRect(int /*x*/, int /*y*/, int /*width*/, int /*height*/, bool /*inside*/) {
    throw std::logic_error("marquee selection comes with the drawing of the figure");
}

bool ktDrawView::StartEditRequest(const std::shared_ptr<ktEditRequest>& /*request*/) {
    throw std::logic_error("in-place editing comes with the editing modes");
}

bool ktDrawView::BeginEditNewItem(const ktItemWeakRef& /*item*/, const wxKeyEvent* /*key*/) {
    throw std::logic_error("in-place editing comes with the editing modes");
}

// Envelope items read the flag when they are drawn; the end of a drag redraws, so that
// they appear again at the figure's new shape.
void ktDrawView::HideEnvelopesOnDrag(bool dragging) {
    const bool ended = envelopesHiddenForDrag_ && !dragging;
    envelopesHiddenForDrag_ = dragging;
    if (ended) OnUpdate(nullptr);
}

}  // namespace qb
