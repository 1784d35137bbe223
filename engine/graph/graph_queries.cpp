#include "engine/graph/graph_queries.h"

#include "engine/graph/congruences.h"
#include "engine/graph/curve_approximations.h"
#include "engine/graph/gellipse.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/gobject.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/measure_edges.h"

namespace qb {
namespace {

// Calls f with every live incident edge of the object until f answers true.
template <class F>
bool AnyLiveEdge(const gobject& object, F f) {
    if (!object.incident_edges()) return false;
    for (gobject* e : object.incident_edges()->live()) {
        if (f(*static_cast<edge*>(e))) return true;
    }
    return false;
}

bool IsIncidentWith(const gobject& point, const gobject& object) {
    return AnyLiveEdge(point, [&](const edge& e) {
        return e.type_code() == gtype::kIncidence && e.first() == &point && e.second() == &object;
    });
}

}  // namespace

bool IsJoinedBy(const gobject& a, const gobject& b, int typeCode) {
    return AnyLiveEdge(a, [&](const edge& e) {
        return e.type_code() == typeCode && e.joins(&a) && e.other_end(&a) == &b;
    });
}

gobject* StraightObjectThrough(const gobject& first, const gobject& second) {
    gobject* found = nullptr;
    AnyLiveEdge(first, [&](const edge& e) {
        if (e.type_code() != gtype::kIncidence || e.first() != &first) return false;
        gobject* carrier = e.second();
        if (!carrier || !carrier->is_straight() || !IsIncidentWith(second, *carrier)) return false;
        found = carrier;
        return true;
    });
    return found;
}

bool LinesKnownParallelOrEqual(const gobject& a, const gobject& b) {
    if (!a.is_straight() || !b.is_straight()) return false;
    const bool zeroAngle = AnyLiveEdge(a, [&](const edge& e) {
        return e.type_code() == gtype::kAngle && e.other_end(&a) == &b &&
               static_cast<const gangle&>(e).value_is_zero();
    });
    if (zeroAngle) return true;
    // Two distinct points: the first one found, then any other.
    const gobject* firstShared = nullptr;
    return AnyLiveEdge(a, [&](const edge& e) {
        const gobject* point = e.first();
        if (e.type_code() != gtype::kIncidence || e.second() != &a || !point ||
            point->type_code() != gtype::kPoint || point == firstShared ||
            !IsIncidentWith(*point, b)) {
            return false;
        }
        if (firstShared) return true;
        firstShared = point;
        return false;
    });
}

namespace {

bool IsCongruence(const gobject& o) { return o.ce_type() == gcategory::kCongruence; }

// c holds d as one of its segments or one of their endpoints.
bool CongruenceContains(const gcongruence& c, const gobject& d) {
    for (const gsegment* s : {c.first_segment(), c.second_segment()}) {
        if (s == &d || s->first_endpoint() == &d || s->second_endpoint() == &d) return true;
    }
    return false;
}

// d is the side of c that ends at the vertex: the vertex's locus circle is centred at the
// side's other end, on the side's carrier, which therefore always meets it twice. A point
// held on its own side and by the congruence (opposite sides of a parallelogram, the side
// placed by its direction) is set by the two, not tied.
bool SideThroughCentre(const gcongruence& c, const gobject& d, const gobject& vertexObject) {
    for (const gsegment* s : {c.first_segment(), c.second_segment()}) {
        if (s != &d) continue;
        const gobject* centre = c.other_endpoint(const_cast<gobject*>(&vertexObject));
        const auto endsAt = [s](const gobject* p) { return s->first_endpoint() == p || s->second_endpoint() == p; };
        return endsAt(&vertexObject) && endsAt(centre);
    }
    return false;
}

// An isosceles pair whose apex is the vertex ties nothing there.
bool TiesAtVertex(const gcongruence& c, const gobject& vertexObject) {
    return !(c.type_code() == gtype::kCongruence3 &&
             static_cast<const gcongruence3&>(c).common_endpoint() == &vertexObject);
}

}  // namespace

bool CongruenceTies(const gobject& c, const gobject& d, const gobject& vertexObject) {
    if (!IsCongruence(c)) return false;
    const auto& cc = static_cast<const gcongruence&>(c);
    if (!TiesAtVertex(cc, vertexObject)) return false;
    if (CongruenceContains(cc, d)) return !SideThroughCentre(cc, d, vertexObject);
    if (!IsCongruence(d)) return false;
    const auto& dd = static_cast<const gcongruence&>(d);
    if (TiesAtVertex(dd, vertexObject) && CongruenceContains(dd, c)) return true;
    auto* vertexPointer = const_cast<gobject*>(&vertexObject);
    return cc.other_endpoint(vertexPointer) == dd.other_endpoint(vertexPointer);
}

bool DistancesIndependent(const gobject& vertexObject, const edge& e1, const edge& e2) {
    const gobject* a = e1.other_end(&vertexObject);
    const gobject* b = e2.other_end(&vertexObject);
    if (!a || !b) return true;
    if (CongruenceTies(*a, *b, vertexObject) || CongruenceTies(*b, *a, vertexObject)) return false;
    if (IsJoinedBy(*a, *b, gtype::kConcentric)) return false;
    return !LinesKnownParallelOrEqual(*a, *b);
}

bool IsClosedCurve(const gobject& curve) {
    if (curve.type_code() == gtype::kCircle) return true;
    // A conic of two foci and a point answers the kind its definers give (0 ellipse),
    // whatever its numeric value holds at the moment; a conic of an equation its value's.
    if (const auto* central = dynamic_cast<const gcentral_conic*>(&curve)) {
        return central->kind() == 0;
    }
    if (const auto* conic = dynamic_cast<const gellipse*>(&curve)) return conic->conic_kind() == 0;
    if (const auto* chain = dynamic_cast<const gcurve_approximation*>(&curve)) {
        return chain->curve() != nullptr && IsClosedCurve(*chain->curve());
    }
    return false;
}

}  // namespace qb
