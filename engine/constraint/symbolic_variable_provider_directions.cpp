// Directions and angles the provider derives from what the figure fixes: a stated angle or
// direction, stated coordinates of two points, two points equidistant from a third (on a
// circle about it, joined to it by a three-point congruence, or at distances that simplify
// to the same expression), or two segments with a common end whose lengths and heights
// are stated.

#include <cmath>
#include <memory>
#include <vector>

#include "engine/algebra/morpher.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/symbolic_variable_provider_impl.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/geometry/sym_base_vector.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/sym_vector.h"
#include "engine/graph/congruences.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/measure_edges.h"
#include "engine/graph/symbolic/quantitative_sym_edge.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"
#include "engine/graph/symbolic/symbolic_measures.h"
#include "engine/numeric/math_constants.h"

namespace qb {

namespace {


// Kept as a quotient of the exact π, so a direction built from it stays symbolic instead of
// picking up a rounded decimal.
SymScalar ExactHalfPi() { return PiConstant() / SymScalar(2); }
SymScalar ThreeHalvesPi() { return PiConstant() * SymScalar(3) / SymScalar(2); }

bool IsPoint(const gobject* object) { return object->type_code() == gtype::kPoint; }

// The live incident edges of an object, in incidence order (a copy: the callers add
// auxiliary edges while they walk).
std::vector<edge*> LiveEdgesAt(const gobject* object) {
    // An object without an incidence list gives an empty vector, so callers can loop without a
    // null check.
    std::vector<edge*> edges;
    if (const sorted_by_ce_type_gob_list* list = object->incident_edges()) {
        for (gobject* e : list->live()) edges.push_back(static_cast<edge*>(e));
    }
    return edges;
}

// Null both for an object that is no circle and for a circle without a centre object; callers
// check for null or compare the result with a known point.
gobject* CentreOf(gobject* circle) {
    auto* c = dynamic_cast<gcircle*>(circle);
    return c != nullptr ? c->centre_object() : nullptr;
}

// The circle an incidence edge puts its other end on, or null.
gobject* CircleAcross(edge& e, const gobject* from) {
    if (e.type_code() != gtype::kIncidence) return nullptr;
    gobject* other = e.other_end(from);
    return other != nullptr && other->type_code() == gtype::kCircle ? other : nullptr;
}

// Two distance edges whose exact values canonicalise and simplify to the same expression.
// Edges without an exact value are never taken as equal.
bool EqualDistances(edge& e, edge& f) {
    // The exact difference has to reduce to zero. Two lengths that merely agree numerically in the
    // present drawing do not count, because they would part as soon as the figure moves.
    auto* ev = dynamic_cast<QuantitativeSymEdge*>(&e);
    auto* fv = dynamic_cast<QuantitativeSymEdge*>(&f);
    if (ev == nullptr || fv == nullptr) return false;
    SymScalar d = Canonicalized(EdgeValue(e) - EdgeValue(f));
    d = d.MutableNode().Simplify();
    return d.IsZero();
}

// The point a three-point congruence makes the other two equidistant from.
gobject* CommonPointOf(gobject* object) {
    auto* congruence = dynamic_cast<gcongruence3*>(object);
    return congruence != nullptr ? congruence->common_endpoint() : nullptr;
}

// The two segments' common end m and their other ends q (of s) and r (of t).
struct Corner {
    gobject* m = nullptr;
    gobject* q = nullptr;
    gobject* r = nullptr;
};

// False unless both objects are segments that share an end. The corner may be partly filled on
// failure, so read it only after true.
bool CornerOf(gobject* s, gobject* t, Corner& corner) {
    auto* first = dynamic_cast<gsegment*>(s);
    auto* second = dynamic_cast<gsegment*>(t);
    if (first == nullptr || second == nullptr) return false;
    gobject* m = CommonEndpoint(*first, *second);
    if (m == nullptr) return false;
    corner.m = m;
    corner.q = first->first_endpoint() == m ? first->second_endpoint() : first->first_endpoint();
    corner.r = second->first_endpoint() == m ? second->second_endpoint() : second->first_endpoint();
    return corner.q != nullptr && corner.r != nullptr;
}

// The angle read with the orientation a default angle between the two segments takes:
// a half turn on for the supplement, negated unless the sign is kept.
SymScalar Oriented(SymScalar out, gobject* s, gobject* t) {
    // The probe angle is built just to ask which orientation bits a default angle between s and t
    // gets. The half turn is applied before the sign, so a negation covers it too.
    gangle probe(s, t, HBReal(0));
    const uint8_t bits = probe.orientation();
    out = WithHalfTurn(out, bits);
    if ((bits & kAngleKeepSign) == 0) out = -out;
    return out;
}

}  // namespace

// The sources are tried from the most direct to the most derived, and the first success ends the
// search. On failure out is left as it was.
bool SymbolicVariableProviderImpl::GetAngle(gobject* a, gobject* b, SymScalar& out) {
    return GetStatedAngle(a, b, out) || GetBaseDirection(a, b, out) || GetApexDirection(a, b, out);
}

bool SymbolicVariableProviderImpl::GetStatedAngle(gobject* a, gobject* b, SymScalar& out) {
    if (edge* e = FindAngleEdge(a, b)) {
        SymScalar value = EdgeValue(*e);
        // An edge is found whichever way round its ends are stored, so the value must be turned to
        // run from a to b. A direction of 30° stored from b to a is answered as 210°; a line angle
        // of 30° as -30°.
        if (e->first() == b && e->second() == a) {
            // Stored from b to a: a direction between points turns half a turn, an angle
            // between lines changes sign.
            value = IsPoint(b) ? value + PiConstant() : -value;
        }
        out = value;
        return true;
    }
    SymVector from(SymScalar(0), SymScalar(0), false);
    SymVector to(SymScalar(0), SymScalar(0), false);
    // With both positions stated, the direction is that of the difference b - a. It is recorded as
    // an auxiliary angle, so this query can add a relation, and the next one for the same pair
    // finds it above.
    if (IsPoint(a) && IsPoint(b) && GetCoordinates(a, from) && GetCoordinates(b, to)) {
        to.Subtract(from);
        out = MakeIntermediateTheta(to.Angle(), 0);
        AddAuxiliaryAngle(a, b, out);
        return true;
    }
    return false;
}

// Turns a direction by a quarter turn to the side on which b lies as seen from a. The drawn
// positions decide only between the two candidates; the returned expression stays exact.
SymScalar SymbolicVariableProviderImpl::PerpendicularTowards(const SymScalar& direction, gobject* a,
                                                             gobject* b) const {
    const double theta = direction.Value().GetValue();
    const s_vector towards = b->as_point() - a->as_point();
    const double alpha = theta + kPi / 2;
    if (Dot(towards, s_vector(HBReal(std::cos(alpha)), HBReal(std::sin(alpha)))) > HBReal(0)) {
        // Three quarters back replaces one quarter forward when the sum would pass a full turn:
        // 300° gives 30°, not 390°. The other branch mirrors it, with 30° giving 300° instead of
        // -60°.
        return alpha > 2 * kPi ? direction - ThreeHalvesPi() : direction + ExactHalfPi();
    }
    const double beta = theta - kPi / 2;
    return beta < 0 ? direction + ThreeHalvesPi() : direction - ExactHalfPi();
}

// Direction from a to b when both are equally far from the apex: the base is perpendicular to the
// mean of the two apex directions. With a at 80° and b at 100° the mean is 90° and the base runs
// at 180°. For 350° and 10° the mean of 180° points away from the base, but the perpendicular is
// the same line and the side test still picks the right sense.
bool SymbolicVariableProviderImpl::BaseDirection(gobject* a, gobject* b, gobject* apex,
                                                 SymScalar& out) {
    SymScalar d1(0);
    SymScalar d2(0);
    gobject* common = CommonPointOf(apex);
    // From a congruence vertex the directions may also be read from its common point.
    const auto fromApex = [&](gobject* to, SymScalar& direction) {
        if (GetStatedAngle(apex, to, direction)) return true;
        return common != nullptr && GetStatedAngle(common, to, direction);
    };
    if (!fromApex(a, d1) || !fromApex(b, d2)) return false;
    out = PerpendicularTowards((d1 + d2) / SymScalar(2), a, b);
    return true;
}

// Direction from the apex to a, found by mirroring the known direction to b in the axis of the
// isosceles triangle. With b at 0° and the chord from b to a at 135°, the axis is at 45° and a
// lies at 2 · 45° - 0° = 90°. The result is not wrapped into one turn. Inputs come from
// GetStatedAngle, not GetAngle, so derivations cannot call each other in a loop.
bool SymbolicVariableProviderImpl::ReflectedDirection(gobject* a, gobject* apex, gobject* b,
                                                      SymScalar& out) {
    SymScalar x(0);
    SymScalar y(0);
    if (!GetStatedAngle(b, a, x)) return false;
    if (!GetStatedAngle(apex, b, y)) {
        gobject* common = CommonPointOf(apex);
        if (common == nullptr || !GetStatedAngle(common, b, y)) return false;
    }
    x = PerpendicularTowards(x, apex, a);
    out = SymScalar(2) * x - y;
    return true;
}

// Looks for a third object that a and b are equally far from, walking a's edges and matching b
// against each find. A candidate whose apex directions are unknown does not end the search; the
// walk goes on to the next.
bool SymbolicVariableProviderImpl::GetBaseDirection(gobject* a, gobject* b, SymScalar& out) {
    for (edge* e : LiveEdgesAt(a)) {
        if (gobject* circle = CircleAcross(*e, a)) {
            gobject* centre = CentreOf(circle);
            if (centre == nullptr) continue;
            for (edge* f : LiveEdgesAt(b)) {
                if (CircleAcross(*f, b) == circle && BaseDirection(a, b, centre, out)) return true;
            }
        } else if (e->type_code() == gtype::kDistance) {
            gobject* q = e->other_end(a);
            if (q == nullptr) continue;
            if (auto* congruence = dynamic_cast<gcongruence3*>(q)) {
                // The congruence names its two outer points in a fixed order, while a and b may
                // come either way round.
                const bool pair =
                    (congruence->first_other() == a && congruence->second_other() == b) ||
                    (congruence->first_other() == b && congruence->second_other() == a);
                if (pair && BaseDirection(a, b, q, out)) return true;
            } else if (IsPoint(q)) {
                for (edge* f : LiveEdgesAt(q)) {
                    if (f == e || f->type_code() != gtype::kDistance || f->other_end(q) != b) {
                        continue;
                    }
                    if (EqualDistances(*e, *f) && BaseDirection(a, b, q, out)) return true;
                }
            }
        }
    }
    return false;
}

// The helper answers the direction from its second argument to its first. With b as apex that runs
// from b to a, hence the half turn; with a as apex it already runs from a to b.
bool SymbolicVariableProviderImpl::GetApexDirection(gobject* a, gobject* b, SymScalar& out) {
    if (GetDirectionFromApex(a, b, out)) {
        out = out + PiConstant();
        return true;
    }
    return GetDirectionFromApex(b, a, out);
}

// Treats b as the apex and looks for another point p as far from b as a is: on a circle about b,
// in a congruence with common point b, or at an equal distance. Each p is tried until the
// directions needed for the reflection are known.
bool SymbolicVariableProviderImpl::GetDirectionFromApex(gobject* a, gobject* b, SymScalar& out) {
    for (edge* e : LiveEdgesAt(a)) {
        if (gobject* circle = CircleAcross(*e, a)) {
            if (CentreOf(circle) != b) continue;
            for (edge* f : LiveEdgesAt(circle)) {
                if (f->type_code() != gtype::kIncidence) continue;
                gobject* p = f->other_end(circle);
                // a itself is no second point.
                if (p == nullptr || p == a || !IsPoint(p)) continue;
                if (ReflectedDirection(a, b, p, out)) return true;
            }
        } else if (e->type_code() == gtype::kDistance) {
            gobject* q = e->other_end(a);
            if (q == nullptr) continue;
            if (auto* congruence = dynamic_cast<gcongruence3*>(q)) {
                if (congruence->common_endpoint() != b) continue;
                gobject* p = congruence->first_other() == a ? congruence->second_other()
                                                            : congruence->first_other();
                // The congruence vertex, not b, is passed as apex, so the direction to p may be
                // read from either of them.
                if (p != nullptr && ReflectedDirection(a, q, p, out)) return true;
            } else if (q == b) {
                for (edge* f : LiveEdgesAt(b)) {
                    if (f == e || f->type_code() != gtype::kDistance) continue;
                    gobject* p = f->other_end(b);
                    if (p == nullptr || p == a || !IsPoint(p)) continue;
                    if (EqualDistances(*e, *f) && ReflectedDirection(a, b, p, out)) return true;
                }
            }
        }
    }
    return false;
}

// Does nothing when a direction is already known or none can be derived, so it may be called
// repeatedly without piling up edges.
void SymbolicVariableProviderImpl::EnsureDirection(gobject* a, gobject* b) {
    if (FindAngleEdge(a, b) != nullptr) return;
    SymScalar s(0);
    if (GetApexDirection(a, b, s)) AddAuxiliaryDirection(a, b, s);
}

void SymbolicVariableProviderImpl::EnsureCongruenceDirections(gobject* congruence) {
    auto* three = dynamic_cast<gcongruence3*>(congruence);
    if (three == nullptr) return;
    // A direction found for the first point is recorded at once and can then serve as the known
    // side when the second is reflected.
    EnsureDirection(three->common_endpoint(), three->first_other());
    EnsureDirection(three->common_endpoint(), three->second_other());
}

// Records the direction from the centre to p, which the caller gives as the touching point: there
// the radius runs along the tangent's normal.
void SymbolicVariableProviderImpl::EnsureTangentDirection(gobject* p, gobject* c, gobject* l) {
    gobject* centre = CentreOf(c);
    SymBasicGeomObj* line = SymBasicGeomObjOf(l);
    if (centre == nullptr || line == nullptr) return;
    for (edge* e : LiveEdgesAt(l)) {
        if (e->type_code() != gtype::kTangency || e->other_end(l) != c) continue;
        const SymVector normal = line->ToSymLine().Normal();
        // A polar normal already carries its angle as an exact expression. Which way the normal
        // points is left to AddAuxiliaryDirection, which turns it towards p.
        if (normal.Representation().Kind() == kPolarVector) {
            AddAuxiliaryDirection(centre, p, normal.Angle());
        }
    }
}

// Works from the right triangle with hypotenuse h = mq and opposite side d, the height of q over
// t. For h = 2 and d = 1 the angle is 30°.
bool SymbolicVariableProviderImpl::GetSegmentAngleOneWay(gobject* s, gobject* t, SymScalar& out) {
    Corner corner;
    if (!CornerOf(s, t, corner)) return false;
    SymScalar h(0);
    SymScalar d(0);
    if (!GetDistance(corner.m, corner.q, h) || !GetDistance(corner.q, t, d)) return false;
    if (d.Value() < HBReal(0)) d = -d;
    SymScalar angle = ASin(d / h);
    const s_point m = corner.m->as_point();
    // The arcsine cannot tell an angle from its supplement, so the drawn positions do: 30° becomes
    // 150° when the corner is obtuse. The small tolerance keeps rounding at a right angle from
    // counting as obtuse.
    if (Dot(corner.q->as_point() - m, corner.r->as_point() - m) < HBReal(-1e-12)) {
        angle = PiConstant() - angle;
    }
    out = Oriented(angle, s, t);
    return true;
}

// The height may be stated from either segment's far end. The second attempt measures from t to s,
// so its sign is reversed.
bool SymbolicVariableProviderImpl::GetSegmentAngle(gobject* s, gobject* t, SymScalar& out) {
    if (GetSegmentAngleOneWay(s, t, out)) return true;
    if (!GetSegmentAngleOneWay(t, s, out)) return false;
    out = -out;
    return true;
}

bool SymbolicVariableProviderImpl::GetSegmentAngleFromSides(gobject* s, gobject* t,
                                                            SymScalar& out) {
    Corner corner;
    if (!CornerOf(s, t, corner)) return false;
    SymScalar h(0);
    SymScalar g(0);
    SymScalar l(0);
    if (!GetDistance(corner.m, corner.q, h) || !GetDistance(corner.m, corner.r, g) ||
        !GetDistance(corner.q, corner.r, l)) {
        return false;
    }
    // Law of cosines with l opposite the common end: sides 3 and 4 with l = 5 give (9 + 16 - 25) /
    // 24 = 0, a right angle. An obtuse corner gives a negative cosine, so no look at the drawing
    // is needed here.
    const SymScalar cosine = (h * h + g * g - l * l) / (SymScalar(2) * h * g);
    out = Oriented(ACos(cosine), s, t);
    return true;
}

}  // namespace qb
