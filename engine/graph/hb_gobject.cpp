/*
 * Narrows a counted handle to particular kinds of graph object and forwards a few document-level
 * reads to the object held. The casts all go through with_type, which compares type codes instead
 * of using C++ type information, so a numeric class and its symbolic twin pass the same cast. What
 * they return is a borrowed pointer with no count of its own, valid only while some handle still
 * holds the object.
 */
#include "engine/graph/hb_gobject.h"

#include <initializer_list>

#include "engine/graph/graph_type_codes.h"

namespace qb {

namespace {

// The match is exact: a vector, though derived from gsegment, has its own code and is refused
// where only kSegment is listed.
gobject* with_type(gobject* object, std::initializer_list<int32_t> codes) noexcept {
    if (!object) return nullptr;
    const int32_t code = object->type_code();
    for (int32_t accepted : codes) {
        if (code == accepted) return object;
    }
    return nullptr;
}

}  // namespace

HBGObject& HBGObject::operator=(HBGObject&& other) noexcept {
    if (this == &other) return *this;
    gobject* incoming = std::exchange(other.object_, nullptr);
    // Two handles on one object account for a count of 2; this one stays and the other is emptied,
    // so the count must fall to 1. Two empty handles also come here, and drop ignores null.
    if (incoming == object_) {
        // Both held the object: drop the other's count.
        drop(incoming);
    } else {
        // The count of the incoming object moves over unchanged. The handle already points to it
        // when the old object is released.
        drop(std::exchange(object_, incoming));
    }
    return *this;
}

gobject* HBGObject::AsPoint() const noexcept { return with_type(object_, {gtype::kPoint}); }
gobject* HBGObject::AsSegment() const noexcept { return with_type(object_, {gtype::kSegment}); }
gobject* HBGObject::AsVector() const noexcept { return with_type(object_, {gtype::kVector}); }

gobject* HBGObject::AsSegmentOrVector() const noexcept {
    return with_type(object_, {gtype::kSegment, gtype::kVector});
}

gobject* HBGObject::AsCentralConic() const noexcept {
    return with_type(object_, {gtype::kCentralConic});
}

gobject* HBGObject::AsOnCurveEdge() const noexcept { return with_type(object_, {gtype::kOnCurve}); }

gobject* HBGObject::AsLocusLike() const noexcept {
    return with_type(object_, {gtype::kLocus, gtype::kEnvelope, gtype::kCircleEnvelope});
}

// Narrower than gtype::IsCurve: ellipses, central conics and function graphs give null here.
gobject* HBGObject::AsCurve() const noexcept {
    return with_type(
        object_, {gtype::kPolarFunction, gtype::kLocus, gtype::kEnvelope, gtype::kCircleEnvelope,
                  gtype::kParametricCurve, gtype::kDraggableParametricCurve});
}

gobject* HBGObject::AsPolarFunction() const noexcept {
    return with_type(object_, {gtype::kPolarFunction});
}

gobject* HBGObject::AsCurveApproximation() const noexcept {
    return with_type(object_, {gtype::kCurveApproximation});
}

gobject* HBGObject::AsRotation() const noexcept { return with_type(object_, {gtype::kRotation}); }

gobject* HBGObject::AsDilatation() const noexcept {
    return with_type(object_, {gtype::kDilatation});
}

gobject* HBGObject::AsCongruence() const noexcept {
    return with_type(object_, {gtype::kCongruence3, gtype::kCongruence4});
}

gobject* HBGObject::AsNgon() const noexcept { return with_type(object_, {gtype::kNgon}); }

gobject* HBGObject::AsLineEquation() const noexcept {
    return with_type(object_, {gtype::kLineEquation});
}

gobject* HBGObject::AsCircleEquation() const noexcept {
    return with_type(object_, {gtype::kCircleEquation});
}

gobject* HBGObject::AsEllipseEquation() const noexcept {
    return with_type(object_, {gtype::kEllipseEquation});
}

// Asks the object's own exists, which a class may tighten: a segment also requires its second
// endpoint to exist.
bool HBGObject::IsValid() const { return object_ != nullptr && object_->exists(); }

bool HBGObject::IsSelected() const {
    return object_ != nullptr && object_->has_flag2(gflag2::kRemovalRequested);
}

// Const because only the held object changes, so every handle on that object sees the new
// selection. An empty handle ignores the call.
void HBGObject::SetSelected(bool selected) const {
    if (object_) object_->set_flag2(gflag2::kRemovalRequested, selected);
}

std::wstring HBGObject::GetNameText() const {
    return object_ ? object_->name_text() : std::wstring();
}

// A basic circle, code kBasicCircle, is not accepted.
gobject* GObjectAsCircle(const HBGObject& handle) noexcept {
    return with_type(handle.get(), {gtype::kCircle});
}

gobject* GObjectAsLineLike(const HBGObject& handle) noexcept {
    return with_type(handle.get(),
                     {gtype::kLine, gtype::kSegment, gtype::kLineLikeReserved, gtype::kVector});
}

// Accepts what AsCurve does and function graphs as well.
gobject* GObjectAsLocus(const HBGObject& handle) noexcept {
    return with_type(handle.get(), {gtype::kFunction, gtype::kPolarFunction, gtype::kLocus,
                                    gtype::kEnvelope, gtype::kCircleEnvelope,
                                    gtype::kParametricCurve, gtype::kDraggableParametricCurve});
}

}  // namespace qb
