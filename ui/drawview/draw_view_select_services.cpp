// The draw view's services for the select mode: hiding envelopes for a drag is the view's
// own state; in-place editing comes with the editing modes: until they exist the view
// says it has none, so the select mode never asks, and the services throw rather than
// answer as if an edit had started or been refused.

#include <stdexcept>

#include "doc/model/doc.h"
#include "ui/drawview/draw_view.h"

namespace qb {

bool ktDrawView::HasInPlaceEditing() const { return false; }

bool ktDrawView::StartEditRequest(const std::shared_ptr<ktEditRequest>& /*request*/) {
    throw std::logic_error("in-place editing comes with the editing modes");
}

bool ktDrawView::BeginEditNewItem(const ktItemWeakRef& /*item*/, const wxKeyEvent* /*key*/, bool /*overSelect*/) {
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
