#pragma once

// How the construction steps read their input objects: by the kind of the present value
// (value_kind: 5 circle, 6 point, 7 line, 11 segment), not by class.

#include "engine/graph/gobject.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

// A point or a circle: it has a centre (as_point) and a radius (numeric_value).
inline bool IsRoundObject(const gobject& object) {
    const int32_t kind = object.value_kind();
    return kind == gtype::kCircle || kind == gtype::kPoint;
}

// A line or a segment: it has a line (as_line).
inline bool IsStraightObject(const gobject& object) {
    const int32_t kind = object.value_kind();
    return kind == gtype::kLine || kind == gtype::kSegment;
}

// The object is present and carries its defined bit.
inline bool IsDefined(const HBGObject& object) {
    return object && object->has_flag(gflag::kDefined);
}

}  // namespace qb
