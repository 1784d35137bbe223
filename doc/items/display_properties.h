#pragma once

// A minimal display block: the few properties the items read so far, with the built-in
// values of every kind. The full block with its per-kind defaults replaces this header.

#include "doc/items/property_mask.h"

namespace qb {

// The flags of the properties this block keeps in its mask.
enum ktPropertyFlag : int {
    kVisibleFlag = 11,
    kPinnedFlag = 15,
};

class ktDisplayProperties {
public:
    ktDisplayProperties() = default;
    ktDisplayProperties(const ktDisplayProperties&) = default;
    ktDisplayProperties& operator=(const ktDisplayProperties&) = default;

    // The block's own value when its flag is set, else the kind's default, else the
    // built-in value (visible, not pinned).
    bool GetVisible(int kind) const;
    void SetVisible(bool visible) {
        visible_ = visible;
        mask_.Set(kVisibleFlag);
    }
    static void SetDefaultVisible(bool visible, int kind);

    bool GetPinned(int kind) const;
    void SetPinned(bool pinned) {
        pinned_ = pinned;
        mask_.Set(kPinnedFlag);
    }
    static void SetDefaultPinned(bool pinned, int kind);

    int GetDecimalDigits(int /*kind*/) const { return digitsSet_ ? digits_ : 8; }
    void SetDecimalDigits(int digits) {
        digits_ = digits;
        digitsSet_ = true;
    }

    int GetAngleMode(int /*kind*/) const { return 0; }

    // The properties this block sets itself.
    const ktPropertyMask& GetPropertyMask() const { return mask_; }
    // True when the block sets at least one of `flags` itself.
    bool HasAnyOf(const ktPropertyMask& flags) const { return mask_.Intersects(flags); }
    // The block stops setting these properties itself: they follow the kind again.
    void RemoveFromPropertyMask(const ktPropertyMask& flags) { mask_ &= ~flags; }

private:
    ktPropertyMask mask_;
    bool visible_ = true;
    bool pinned_ = false;
    int digits_ = 8;
    bool digitsSet_ = false;
};

// The per-kind defaults: created once (a second call does nothing) with empty masks;
// destroying them makes every getter fall back to the built-in values again.
void CreateDefaultDisplayProperties();
void DestroyDefaultDisplayProperties();
bool HasDefaultDisplayProperties();
// The default block of `kind`, or null when the defaults do not exist or `kind` is no
// display kind.
const ktDisplayProperties* GetDefaultDisplayProperties(int kind);

// The properties that apply to a display kind.
inline ktPropertyMask GetDisplayPropertyMask(int /*kind*/) { return ktPropertyMask(); }

}  // namespace qb
