#pragma once

// The cache of typeset value bitmaps that a view lends to the drawing contexts of its
// paints: one image per value object, keyed by the object's serial number. A value object
// never changes its content under the same serial, so an image stays right for as long as
// its value lives; the set drops it when the value object goes. A zoom makes every image
// stale: a set made over a view transform hears of zooms and drops its images then (pans
// and unit-scale changes keep them).

#include <map>
#include <string>
#include <memory>

#include "doc/model/results/value_object.h"
#include "ui/draw/view_transform.h"

namespace qb {

class ktImageBuffer;

class ktValueBufferSet {
public:
    // Over the transform whose zooms make the images stale (null: the owner clears the set
    // itself). The transform holds the set's zoom listener weakly, so either may go first.
    explicit ktValueBufferSet(ViewTransform* transform = nullptr);
    ktValueBufferSet(const ktValueBufferSet&) = delete;
    ktValueBufferSet& operator=(const ktValueBufferSet&) = delete;

    // The image stored under the value's serial; empty when none.
    std::shared_ptr<ktImageBuffer> Find(const ktValuePtr& value) const;
    // Stores the image under the value's serial unless one is stored there already (that
    // one stays), and asks the value to tell the set when it dies. A null value stores
    // nothing.
    void Store(std::shared_ptr<ktImageBuffer> image, const ktValuePtr& value);
    // Images of result names with their relation sign ("m₀ = "), under a key the caller makes
    // from everything that changes how the name looks. They are drawn as often as the values
    // and cost as much to typeset; unlike values they have no owner to tell the set when they
    // are gone, so the table is emptied when it grows beyond what any figure shows.
    std::shared_ptr<ktImageBuffer> FindName(const std::wstring& key) const;
    void StoreName(const std::wstring& key, std::shared_ptr<ktImageBuffer> image);

    // Drops every image.
    void Clear() {
        images_.clear();
        names_.clear();
    }
    std::size_t Size() const { return images_.size(); }
    std::size_t NameCount() const { return names_.size(); }

private:
    // Told by a dying value object; holds a plain pointer back to the set, which owns it
    // (the value objects only hold it weakly).
    class ValueHandler : public ktValueListener {
    public:
        explicit ValueHandler(ktValueBufferSet* set) : set_(set) {}
        void OnValueDestroyed(int serial) override { set_->images_.erase(serial); }

    private:
        ktValueBufferSet* set_;
    };

    // Told by the transform after it changed: a zoom changes the size values are drawn at.
    class ZoomHandler : public ktZoom::Handler {
    public:
        explicit ZoomHandler(ktValueBufferSet* set) : set_(set) {}
        void OnZoomChanged(int flags) override {
            if ((flags & ViewTransform::kZoomChanged) != 0) set_->Clear();
        }

    private:
        ktValueBufferSet* set_;
    };

    std::shared_ptr<ZoomHandler> zoomHandler_;
    std::shared_ptr<ValueHandler> valueHandler_;
    std::map<int, std::shared_ptr<ktImageBuffer>> images_;
    std::map<std::wstring, std::shared_ptr<ktImageBuffer>> names_;
};

}  // namespace qb
