#pragma once

// The images a screen paint keeps of its envelopes. An envelope draws every member once for
// every value of its parameter, often hundreds of drawings; the canvas draws it once into an
// image twice the size of the window at most and afterwards only copies the image, for as
// long as the view has merely been panned within the area the image covers and the figure
// is the one the image was drawn from. Printing and copies of the figure draw envelopes
// directly.

#include <map>
#include <memory>
#include <string>

#include <wx/gdicmn.h>

#include "doc/items/curves/envelope.h"
#include "doc/items/item_reference.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_region.h"
#include "ui/draw/dv_shape_set.h"
#include "ui/draw/view_transform.h"
#include "ui/notation/image_buffer.h"

namespace qb {

// One envelope drawn into an image: its pixels on a background that lets everything beneath
// show, the shapes it drew (for picking and highlights) and where it belongs in the world.
class ktEnvelopeImageBuffer : public ktImageBuffer {
public:
    ktEnvelopeImageBuffer() = default;

    // The shapes the envelope drew, kept at the device position deviceRect gives.
    dvShapeSet shapes;
    // Where the image and its shapes were last placed on the canvas, and the image's size.
    wxRect deviceRect{0, 0, 0, 0};
    // The world rectangle the image was drawn for: it is good while the view shows no more.
    s_region worldRegion;
    // The world point at the image's top-left pixel.
    s_point anchor;
    // What the drawing was made from besides the view (the figure, the range, the members'
    // colours): an image of another figure is no image of this one.
    std::wstring source;

    // Whether the image still shows the envelope as the view would draw it now.
    bool Shows(const s_region& visible, const std::wstring& drawnFrom) const;
    // Moves the image and its shapes to the device point of its anchor.
    void PlaceAt(const wxPoint& topLeft);
};

class ktEnvelopeBufferSet {
public:
    // Over the transform whose zooms make the images stale (null: the owner clears the set
    // itself). The transform holds the set's listener weakly, so either may go first.
    explicit ktEnvelopeBufferSet(ViewTransform* transform = nullptr);
    ktEnvelopeBufferSet(const ktEnvelopeBufferSet&) = delete;
    ktEnvelopeBufferSet& operator=(const ktEnvelopeBufferSet&) = delete;

    // The envelope's image; empty when none.
    std::shared_ptr<ktImageBuffer> Find(const ktItemWeakRef& envelope) const;
    // Replaces the envelope's image and asks a live envelope to tell the set when it changes.
    void Store(std::shared_ptr<ktImageBuffer> image, const ktItemWeakRef& envelope);
    void Remove(const ktItemWeakRef& envelope);
    // Drops the images of the live envelopes that trace the item; whether there were any.
    bool RemoveDependents(const ktItemWeakRef& item);
    void Clear() { buffers_.clear(); }
    std::size_t Size() const { return buffers_.size(); }

private:
    // A zoom or a change of the unit scale changes every drawing's size; a pan keeps the
    // images, which then show whether they still cover the window.
    class ZoomHandler final : public ktZoom::Handler {
    public:
        explicit ZoomHandler(ktEnvelopeBufferSet* set) : set_(set) {}
        void OnZoomChanged(int flags) override;

    private:
        ktEnvelopeBufferSet* set_;
    };

    class EnvelopeHandler final : public ktEnvelopeItemListener {
    public:
        explicit EnvelopeHandler(ktEnvelopeBufferSet* set) : set_(set) {}
        void OnEnvelopeChanged(const ktItemWeakRef& envelope) override { set_->Remove(envelope); }

    private:
        ktEnvelopeBufferSet* set_;
    };

    std::shared_ptr<ZoomHandler> zoomHandler_;
    std::shared_ptr<EnvelopeHandler> envelopeHandler_;
    std::map<ktItemWeakRef, std::shared_ptr<ktImageBuffer>, std::owner_less<ktItemWeakRef>> buffers_;
};

}  // namespace qb
