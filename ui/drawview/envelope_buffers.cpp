/*
 * Keeps the drawn images of envelopes, keyed by weak reference, until a zoom, a change of unit
 * scale or a change to an item they use makes them stale.
 */
#include "ui/drawview/envelope_buffers.h"

#include <vector>

namespace qb {

// Two opposite corners stand for the whole visible region; an image drawn from another source is
// refused even where it covers them.
bool ktEnvelopeImageBuffer::Shows(const s_region& visible, const std::wstring& drawnFrom) const {
    return source == drawnFrom && worldRegion.Contains(visible.TopLeft()) &&
           worldRegion.Contains(visible.BottomRight());
}

void ktEnvelopeImageBuffer::PlaceAt(const wxPoint& topLeft) {
    // Must run before deviceRect moves, since the shift is measured from its old corner: from x 10
    // to 25 the shapes move by 15.
    shapes.Offset(topLeft.x - deviceRect.x, topLeft.y - deviceRect.y);
    deviceRect.SetPosition(topLeft);
}

ktEnvelopeBufferSet::ktEnvelopeBufferSet(ViewTransform* transform)
    : zoomHandler_(std::make_shared<ZoomHandler>(this)), envelopeHandler_(std::make_shared<EnvelopeHandler>(this)) {
    if (transform != nullptr) transform->AddHandler(zoomHandler_);
}

void ktEnvelopeBufferSet::ZoomHandler::OnZoomChanged(int flags) {
    // Other changes, which set neither flag, leave the images stored.
    if ((flags & (ViewTransform::kZoomChanged | ViewTransform::kUnitScaleChanged)) != 0) set_->Clear();
}

std::shared_ptr<ktImageBuffer> ktEnvelopeBufferSet::Find(const ktItemWeakRef& envelope) const {
    const auto found = buffers_.find(envelope);
    return found == buffers_.end() ? nullptr : found->second;
}

void ktEnvelopeBufferSet::Store(std::shared_ptr<ktImageBuffer> image, const ktItemWeakRef& envelope) {
    if (const ktItemLock<ktEnvelope> live(envelope); live) live->AddListener(envelopeHandler_);
    buffers_.insert_or_assign(envelope, std::move(image));
}

void ktEnvelopeBufferSet::Remove(const ktItemWeakRef& envelope) { buffers_.erase(envelope); }

bool ktEnvelopeBufferSet::RemoveDependents(const ktItemWeakRef& item) {
    std::vector<ktItemWeakRef> dependents;
    for (const auto& [envelope, image] : buffers_) {
        const ktItemLock<ktEnvelope> live(envelope);
        if (live && live->UsesItem(item)) dependents.push_back(envelope);
    }
    // Erasing waits until the loop over the map has ended, as it would invalidate that loop's
    // iterator.
    for (const ktItemWeakRef& envelope : dependents) buffers_.erase(envelope);
    return !dependents.empty();
}

}  // namespace qb
