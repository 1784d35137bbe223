#pragma once

// HBGObject: the counted handle of graph objects. Making a handle from a pointer or
// copying one adds one to the object's count; assignment takes the new object before it
// releases the old one (so self-assignment keeps the object); the release that finds the
// count at 1 or less deletes the object.
//
// The casts answer the held object when its type code is among the accepted ones, else
// null (also for an empty handle).

#include <cstddef>
#include <string>
#include <utility>

#include "engine/graph/gobject.h"

namespace qb {

class HBGObject {
  public:
    HBGObject() noexcept = default;
    HBGObject(std::nullptr_t) noexcept {}
    explicit HBGObject(gobject* object) noexcept : object_(object) { take(); }
    HBGObject(const HBGObject& other) noexcept : object_(other.object_) { take(); }
    HBGObject(HBGObject&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~HBGObject() { drop(object_); }

    HBGObject& operator=(const HBGObject& other) noexcept {
        assign(other.object_);
        return *this;
    }
    HBGObject& operator=(HBGObject&& other) noexcept;

    // Releases the object; the handle becomes empty.
    void reset() noexcept { drop(std::exchange(object_, nullptr)); }
    // Holds the given object instead (taken before the old one is released).
    void reset(gobject* object) noexcept { assign(object); }

    gobject* get() const noexcept { return object_; }
    gobject* operator->() const noexcept { return object_; }
    gobject& operator*() const noexcept { return *object_; }
    explicit operator bool() const noexcept { return object_ != nullptr; }

    friend bool operator==(const HBGObject& a, const HBGObject& b) noexcept {
        return a.object_ == b.object_;
    }

    // --- Casts by type code ---------------------------------------------------------------
    gobject* AsPoint() const noexcept;               // 6
    gobject* AsSegment() const noexcept;             // 11
    gobject* AsVector() const noexcept;              // 14
    gobject* AsSegmentOrVector() const noexcept;     // 11, 14
    gobject* AsCentralConic() const noexcept;        // 27
    gobject* AsOnCurveEdge() const noexcept;         // 70
    gobject* AsLocusLike() const noexcept;           // 22, 23, 24
    gobject* AsCurve() const noexcept;               // 19, 22, 23, 24, 25, 26
    gobject* AsPolarFunction() const noexcept;       // 19
    gobject* AsCurveApproximation() const noexcept;  // 28
    gobject* AsRotation() const noexcept;            // 32
    gobject* AsDilatation() const noexcept;          // 33
    gobject* AsCongruence() const noexcept;          // 43, 44
    gobject* AsNgon() const noexcept;                // 76
    gobject* AsLineEquation() const noexcept;        // 82
    gobject* AsCircleEquation() const noexcept;      // 83
    gobject* AsEllipseEquation() const noexcept;     // 84

    // --- Reads the document layer makes through a handle ----------------------------------
    // Whether the handle holds an object.
    bool Holds() const noexcept { return object_ != nullptr; }
    // The held object exists (second flag word bit 2); false for an empty handle.
    bool IsValid() const;
    // The item's selection: the removal-request bit (second flag word bit 10).
    bool IsSelected() const;
    void SetSelected(bool selected) const;
    // The object's name text; empty for an empty handle.
    std::wstring GetNameText() const;

  private:
    void take() noexcept {
        if (object_) object_->add_ref();
    }
    static void drop(gobject* object) noexcept {
        if (object && object->drop_ref()) delete object;
    }
    void assign(gobject* object) noexcept {
        if (object == object_) return;
        if (object) object->add_ref();
        drop(std::exchange(object_, object));
    }

    gobject* object_ = nullptr;
};

// The casts that take the handle as an argument.
gobject* GObjectAsCircle(const HBGObject& handle) noexcept;    // 5
gobject* GObjectAsLineLike(const HBGObject& handle) noexcept;  // 7, 11, 12, 14
gobject* GObjectAsLocus(const HBGObject& handle) noexcept;     // 18, 19, 22 to 26

}  // namespace qb
