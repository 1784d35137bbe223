#pragma once

// A minimal display block: the few properties the items read so far, with the built-in
// values of every kind. The full block with its per-kind defaults replaces this header.

#include "doc/items/property_mask.h"

namespace qb {

class ktDisplayProperties {
public:
    ktDisplayProperties() = default;
    ktDisplayProperties(const ktDisplayProperties&) = default;
    ktDisplayProperties& operator=(const ktDisplayProperties&) = default;

    bool GetVisible(int /*kind*/) const { return visibleSet_ ? visible_ : true; }
    void SetVisible(bool visible) {
        visible_ = visible;
        visibleSet_ = true;
    }

    int GetDecimalDigits(int /*kind*/) const { return digitsSet_ ? digits_ : 8; }
    void SetDecimalDigits(int digits) {
        digits_ = digits;
        digitsSet_ = true;
    }

    int GetAngleMode(int /*kind*/) const { return 0; }

    const ktPropertyMask& GetPropertyMask() const { return mask_; }

private:
    ktPropertyMask mask_;
    bool visible_ = true;
    bool visibleSet_ = false;
    int digits_ = 8;
    bool digitsSet_ = false;
};

// The properties that apply to a display kind.
inline ktPropertyMask GetDisplayPropertyMask(int /*kind*/) { return ktPropertyMask(); }

}  // namespace qb
