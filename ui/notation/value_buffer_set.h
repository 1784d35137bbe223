#pragma once

// The cache of typeset value bitmaps that a view lends to the drawing contexts of its
// paints: one image per value object, keyed by the object's serial number. A value object
// never changes its content under the same serial, so an image stays right for as long as
// its value lives; the set drops it when the value object goes. A zoom makes every image
// stale: its owner clears the set then.

#include <map>
#include <memory>

#include "doc/model/results/value_object.h"

namespace qb {

class ktImageBuffer;

class ktValueBufferSet {
public:
    ktValueBufferSet();
    ktValueBufferSet(const ktValueBufferSet&) = delete;
    ktValueBufferSet& operator=(const ktValueBufferSet&) = delete;

    // The image stored under the value's serial; empty when none.
    std::shared_ptr<ktImageBuffer> Find(const ktValuePtr& value) const;
    // Stores the image under the value's serial unless one is stored there already (that
    // one stays), and asks the value to tell the set when it dies. A null value stores
    // nothing.
    void Store(std::shared_ptr<ktImageBuffer> image, const ktValuePtr& value);
    // Drops every image.
    void Clear() { images_.clear(); }
    std::size_t Size() const { return images_.size(); }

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

    std::shared_ptr<ValueHandler> valueHandler_;
    std::map<int, std::shared_ptr<ktImageBuffer>> images_;
};

}  // namespace qb
