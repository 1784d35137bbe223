/*
 * Recovers the exact, symbolic side of graph objects and edges held through their plain base
 * pointers. The object lookups test the type code first and then cross-cast to the mixin, so a
 * listed code whose object lacks the mixin still gives null. The edge readers switch on the code
 * in the same way but fall back to zero values. Nothing here keeps state, so calls may come in any
 * order.
 */
#include "engine/constraint/symbolic_parts.h"

#include <memory>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/geometry/sym_base_vector.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/gobject.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/quantitative_sym_edge.h"
#include "engine/graph/symbolic/sym_equation_edges.h"
#include "engine/graph/symbolic/sym_gcentral_conic.h"
#include "engine/graph/symbolic/sym_gcurve.h"
#include "engine/graph/symbolic/symbolic_measures.h"
#include "engine/graph/transforms.h"

namespace qb {

namespace {

bool IsCurveCode(int32_t code) { return code == gtype::kCircle || gtype::IsCurve(code); }

}  // namespace

SymGBasicEllipse* SymGBasicEllipseOf(gobject* object) {
    if (!object) return nullptr;
    const int32_t code = object->type_code();
    if (code != gtype::kEllipse && code != gtype::kCentralConic) return nullptr;
    return dynamic_cast<SymGBasicEllipse*>(object);
}

SymGCurve* SymGCurveOf(gobject* object) {
    if (!object || !IsCurveCode(object->type_code())) return nullptr;
    return dynamic_cast<SymGCurve*>(object);
}

gobject* ObjectOfSymGCurve(SymGCurve* curve) {
    if (!curve) return nullptr;
    const int32_t owner = curve->owner_type_code();
    // Circles are turned away before the general test because IsCurveCode accepts them.
    if (owner == gtype::kCircle || !IsCurveCode(owner)) return nullptr;
    return dynamic_cast<gobject*>(curve);
}

SymGTransform* SymGTransformOf(gobject* object) {
    if (!object) return nullptr;
    const int32_t code = object->type_code();
    // The range test relies on the transform codes being contiguous, 29 to 33; a code inserted
    // between them would pass it too.
    if (code < gtype::kTransform || code > gtype::kDilatation) return nullptr;
    return dynamic_cast<SymGTransform*>(object);
}

edge* FindIncidentEdge(gobject* object, gobject* other, int32_t typeCode) {
    if (!object || !object->incident_edges()) return nullptr;
    // A range walk: the caller may be inside a first_edge/next_edge walk of this object.
    for (gobject* incident : object->incident_edges()->live()) {
        auto* e = static_cast<edge*>(incident);
        // With a null other, this matches an edge that has no second end. Among duplicates the
        // first in list order wins.
        if (e->type_code() == typeCode && e->other_end(object) == other) return e;
    }
    return nullptr;
}

SymScalar EdgeValue(edge& e) {
    switch (e.type_code()) {
        case gtype::kDistance:
        case gtype::kAngle:
        case gtype::kDirection:
        case gtype::kDirectionBetweenPoints:
            if (auto* symbolic = dynamic_cast<SymEdge*>(&e)) return symbolic->symbolic_value();
            // A numeric-only edge also reads as 0, so callers cannot tell it from an exact zero.
            return SymScalar(0);
        default:
            return SymScalar(0);
    }
}

SymVector DirectionVectorOf(edge& e) {
    switch (e.type_code()) {
        case gtype::kDirection: {
            auto* direction = dynamic_cast<SymDirection*>(&e);
            if (!direction) break;
            if (direction->is_slope_form()) {
                // Not normalised: slope 2 gives (1, 2), of length √5.
                return SymVector(SymScalar(1), direction->slope_scalar(), false);
            }
            SymScalar angle = direction->symbolic_value();
            // A half turn flips the unit vector: π/6 becomes 7π/6.
            if (direction->reversed()) angle = angle + PiConstant();
            return SymVector(std::make_unique<SymPolarVector>(SymScalar(1), std::move(angle)));
        }
        case gtype::kVectorDifference:
            if (auto* difference = dynamic_cast<SymVectorDifference*>(&e)) {
                return difference->symbolic_vector();
            }
            break;
        default:
            break;
    }
    // Failed casts above break out to here as well.
    return SymVector(SymScalar(0), SymScalar(0), false);
}

}  // namespace qb
