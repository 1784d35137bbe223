#include "engine/graph/hb_gobject.h"

#include <initializer_list>

#include "engine/graph/graph_type_codes.h"

namespace qb {

namespace {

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
    if (incoming == object_) {
        // Both held the object: drop the other's count.
        drop(incoming);
    } else {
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

gobject* HBGObject::AsCurve() const noexcept {
    return with_type(
        object_, {gtype::kPolarFunction, gtype::kLocus, gtype::kEnvelope, gtype::kCircleEnvelope,
                  gtype::kParametricCurve, gtype::kDraggableParametricCurve});
}

gobject* GObjectAsCircle(const HBGObject& handle) noexcept {
    return with_type(handle.get(), {gtype::kCircle});
}

gobject* GObjectAsLineLike(const HBGObject& handle) noexcept {
    return with_type(handle.get(),
                     {gtype::kLine, gtype::kSegment, gtype::kLineLikeReserved, gtype::kVector});
}

gobject* GObjectAsLocus(const HBGObject& handle) noexcept {
    return with_type(handle.get(), {gtype::kFunction, gtype::kPolarFunction, gtype::kLocus,
                                    gtype::kEnvelope, gtype::kCircleEnvelope,
                                    gtype::kParametricCurve, gtype::kDraggableParametricCurve});
}

}  // namespace qb
