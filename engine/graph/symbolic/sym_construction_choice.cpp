/*
 * Chooses, for a point, circle, line, segment or vector, the symbolic step that computes it, and
 * builds that step on request. The two choosers take the open edges of the vertex and branch on
 * its constraint count, then on the categories of the edges by slot. They return a plain record in
 * which the kind none means that no step exists. ChooseSymStep takes such a record and either
 * reports that a step exists or constructs it with the solver. The rows depend on the order in
 * which open_edges fills its slots, since each row tests fixed positions.
 */
#include "engine/graph/symbolic/sym_construction_choice.h"

#include "engine/construct/construction.h"
#include "engine/construct/sym_step_factory.h"
#include "engine/expr/algebra_exception.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/gobject.h"
#include "engine/graph/graph_queries.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/open_edges.h"
#include "engine/graph/regular_ngons.h"
#include "engine/graph/relation_vertices.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"

namespace qb {
namespace {

// Inputs a, b and c must come in the argument order of the step, which is not always the slot
// order of the edges: several rows below pass e2 before e1.
sym_step_choice make(sym_step_kind kind, gobject* output, gobject* a = nullptr,
                     gobject* b = nullptr, gobject* c = nullptr, int32_t variant = 0) {
    return sym_step_choice{kind, output, {a, b, c}, variant};
}

bool is_straight_type(int32_t type) {
    return type == gtype::kLine || type == gtype::kSegment || type == gtype::kVector;
}

// A missing end gives -1, so callers can compare the result with type codes without a null test of
// their own.
int32_t other_end_type(const edge& e, const gobject& v) {
    const gobject* other = e.other_end(&v);
    return other ? other->type_code() : -1;
}

// Of the proportional point's defining points, the two that are not the incidence's first
// end are both incident with its second end (a missing point is not).
bool ProportionalPointOnBoth(const gobject& proportional, const edge& incidence) {
    const auto* p = dynamic_cast<const gproportionalpoint*>(&proportional);
    if (!p) return false;
    // If the incidence starts at the first object, the pair tested is the second object and the
    // derived one; otherwise it is the first object and the derived one.
    const bool firstIsEnd = p->first_object() == incidence.first();
    const gobject* a = firstIsEnd ? p->second_object() : p->first_object();
    const gobject* b = p->derived_object();
    const gobject* line = incidence.second();
    return a && b && line && IsJoinedBy(*a, *line, gtype::kIncidence) &&
           IsJoinedBy(*b, *line, gtype::kIncidence);
}

// The same vertex of an n-gon of the given number of sides: indexes run past the count
// (a vertex made before the first one has index -1).
bool SameVertex(int32_t a, int32_t b, int32_t sides) {
    if (sides <= 0) return a == b;
    // A remainder of zero works for negative differences too, so no normalising is needed. With 5
    // sides, indexes 6 and 1 differ by 5 and match, and so do -1 and 4, whose difference is -5; 3
    // and 1 leave 2 and do not match.
    return (a - b) % sides == 0;
}

// The line is the n-gon's side through the point's vertex: their side edge names the
// vertex's index as one of its two ends. A side between two other vertices, like any other
// tie of the line to the n-gon, does not put the vertex on the line: the point's incidence
// is then a constraint of its own, which the n-gon alone cannot meet.
bool IsSideThroughVertex(const gobject& line, const gobject& ngon, const edge& vertexEdge) {
    const auto* ngonObject = dynamic_cast<const gngon*>(&ngon);
    // The type code is tested here because the static_cast below is valid only for an n-gon point
    // edge.
    if (!line.incident_edges() || !ngonObject || vertexEdge.type_code() != gtype::kNgonPoint) return false;
    const int32_t vertex = static_cast<const gngon_point&>(vertexEdge).vertex_index();
    for (gobject* object : line.incident_edges()->live()) {
        const auto* e = static_cast<const edge*>(object);
        // A line may have several edges to the n-gon, and also side edges of other n-gons, so the
        // loop passes over what does not fit and goes on until one side names the vertex.
        if (e->type_code() != gtype::kNgonSide || e->other_end(&line) != &ngon) continue;
        const auto* side = static_cast<const gngon_side*>(e);
        if (SameVertex(vertex, side->first_index(), ngonObject->sides()) ||
            SameVertex(vertex, side->second_index(), ngonObject->sides()))
            return true;
    }
    return false;
}

bool held(const gobject& object) { return object.has_pin(gpin::kFixed | gpin::kPinned); }

// A pinned object keeps a free symbolic step; one that is only fixed the numeric one.
sym_step_choice held_circle_family_step(gobject& object) {
    // The pinned test comes first, so an object that is both pinned and fixed gets the symbolic
    // step.
    if (object.has_pin(gpin::kPinned))
        return make(sym_step_kind::SymNullPointConstruction, &object);
    return make(sym_step_kind::null_construction, &object);
}

// Rows for count 1: the object keeps some freedom, and the category of the first open edge alone
// selects the step. A category without a row gives the empty choice.
sym_step_choice CountOne(vertex& object, const open_edges& open, int32_t valueType) {
    using namespace gcategory;
    edge* e1 = open.e[0];
    switch (open.category(0)) {
        case 23:  // no edge class reports it; the row stays
            // The last argument is the variant: 0 here, 1 in the matching row of CountTwo. Both
            // rows name the same step kind, so the variant is the only thing in the record that
            // tells them apart.
            return make(sym_step_kind::SymConstructCEllipseSpecialPoint, &object, e1, nullptr,
                        nullptr, 0);
        case kEllipseTangency:
            return make(sym_step_kind::SymConstructCTouchesEllipse, &object, e1);
        case kIncidenceTangencyDistance:
            return make(sym_step_kind::SymConstructCD, &object, e1);
        case kRadius:
            return make(sym_step_kind::SymConstructCRadius, &object, e1);
        case kOnCurve:
            // With a point at the far end, the object is the one that passes through that point,
            // so it gets the same step as a distance or incidence. Otherwise the object is itself
            // the point that lies on a curve.
            if (other_end_type(*e1, object) == gtype::kPoint) {
                return make(sym_step_kind::SymConstructCD, &object, e1);
            }
            return make(sym_step_kind::SymConstructPOnCurve, &object, e1);
        case kAnimation:
            // Only a point value can be animated; an object with another value type gets no step
            // from this row.
            if (valueType == kSymValuePoint) {
                return make(sym_step_kind::SymConstructPAnimation, &object, e1);
            }
            return {};
        case kCurveApproximationPoint:
            return make(sym_step_kind::SymConstructCCurveApproximationPoint, &object, e1);
        default:
            return {};
    }
}

// Rows of count 2 that start with a distance-like or on-curve edge and read e2.
sym_step_choice CountTwoWithSecond(vertex& object, const open_edges& open, int32_t valueType) {
    using namespace gcategory;
    edge* e1 = open.e[0];
    edge* e2 = open.e[1];
    const int32_t c1 = open.category(0);
    const int32_t c2 = open.category(1);
    const bool incidenceFirst = open.type(0) == gtype::kIncidence;
    // Tells whether both edges lead to the same object, which the animation row below needs: the
    // point must be animated on the very object it lies on.
    const bool sameOtherEnd = e2 && e1->other_end(&object) == e2->other_end(&object);
    const bool isPoint = valueType == kSymValuePoint;
    if (c1 == kIncidenceTangencyDistance) {
        // Two distances that are not independent match no later row either, so they end in the
        // empty choice instead of a step that would count one condition twice.
        if (c2 == kIncidenceTangencyDistance && DistancesIndependent(object, *e1, *e2)) {
            // With a fixed radius the third slot is passed along as well, whatever it holds; with
            // a free radius the step gets just the two distances.
            if (object.has_flag2(gflag2::kRadiusFixed)) {
                return make(sym_step_kind::SymConstructCDD, &object, e1, e2, open.e[2]);
            }
            return make(sym_step_kind::SymConstructCDDFreeRadius, &object, e1, e2);
        }
        // Slot order matters: distance then radius matches here, while a radius in slot 0 has no
        // row in this function.
        if (c2 == kRadius) return make(sym_step_kind::SymConstructCDRadius, &object, e1, e2);
        // Here the point lies on a straight object and on a conic. The inputs are swapped, so the
        // step receives the conic edge first and the line incidence second.
        if (c2 == kOnCurve && incidenceFirst && is_straight_type(other_end_type(*e1, object))) {
            const int32_t conic = other_end_type(*e2, object);
            if (conic == gtype::kEllipse || conic == gtype::kCentralConic) {
                return make(sym_step_kind::SymConstructCTouchesEllipseOnLine, &object, e2, e1);
            }
        }
    }
    // A point lies on e1's other end through an incidence, or, on a curve, through its
    // on-curve edge: the numeric table reads the on-curve rows without asking which, and
    // requiring an incidence there would leave every sample of an approximation of a conic
    // or a curve without a step.
    const bool liesOnFirst = incidenceFirst || (c1 == kOnCurve && open.type(0) == gtype::kOnCurve);
    // In these rows e1 only confirms that the point lies on something, and the step receives e2
    // alone. For example, an incidence with a segment followed by an animation on that segment
    // gives SymConstructPAnimation, but an animation on another object gives no step. The
    // approximation row makes no such demand on the two ends.
    if ((c1 == kIncidenceTangencyDistance || c1 == kOnCurve) && liesOnFirst) {
        if (c2 == kAnimation && sameOtherEnd && isPoint) {
            return make(sym_step_kind::SymConstructPAnimation, &object, e2);
        }
        if (c2 == kCurveApproximationPoint) {
            return make(sym_step_kind::SymConstructCCurveApproximationPoint, &object, e2);
        }
    }
    return {};
}

sym_step_choice CountTwo(vertex& object, const open_edges& open, int32_t valueType) {
    using namespace gcategory;
    // Held objects are answered before any edge is looked at, so their open edges have no
    // influence on the step.
    if (held(object)) return held_circle_family_step(object);
    edge* e1 = open.e[0];
    // With a second edge the pair decides. Below this line a single edge has to determine the
    // object by itself, so the switch needs only its category.
    if (open.e[1]) return CountTwoWithSecond(object, open, valueType);
    switch (open.category(0)) {
        case kConcentric:
            return make(sym_step_kind::SymConstructCConcentric, &object, e1);
        case 22:  // no edge class reports it; the row stays
            return make(sym_step_kind::SymConstructCEllipseSpecialPoint, &object, e1, nullptr,
                        nullptr, 1);
        case kDependency:
            // The direction of the dependency matters: only its second end is settled by it. An
            // object at the first end gets no step from this row.
            if (e1->second() == &object) return make(sym_step_kind::null_construction, &object);
            return {};
        case kImage:
            return make(sym_step_kind::SymConstructTransformationImage, &object, e1);
        case kVectorDifference:
            return make(sym_step_kind::SymConstructPVectorDifference, &object, e1);
        case kNgonCenter:
            return make(sym_step_kind::null_construction, &object);
        case kNgonPoint:
            return make(sym_step_kind::SymConstructCNgonSpecialPoint, &object, e1);
        case kConicFocus:
            return make(sym_step_kind::SymConstructCConicFocus, &object, e1);
        case kCoordinates:
            return make(sym_step_kind::SymConstructCCoordinates, &object, e1);
        default:
            return {};
    }
}

// Rows for count 3, which need either three conditions or one strong edge with others. Held
// objects get no step here, unlike in CountTwo.
sym_step_choice CountThree(vertex& object, const open_edges& open) {
    using namespace gcategory;
    if (held(object)) return {};
    edge* e1 = open.e[0];
    edge* e2 = open.e[1];
    // The third slot counts only behind a filled second one; otherwise c3 stays -1 and matches no
    // row.
    edge* e3 = e2 ? open.e[2] : nullptr;
    const int32_t c1 = open.category(0);
    const int32_t c2 = open.category(1);
    const int32_t c3 = e3 ? open.category(2) : -1;
    // A free circle has three unknowns, two for the centre and one for the radius. The rows that
    // solve for all three therefore require that the radius is not fixed.
    const bool radiusFree = !object.has_flag2(gflag2::kRadiusFixed);
    if (c1 == kConcentric && radiusFree) {
        // The distance must lead to an object other than the one that gives the centre. A circle
        // concentric with another and also at a distance from that same one gets no step.
        if (c2 == kIncidenceTangencyDistance && e2->other_end(&object) != e1->other_end(&object)) {
            return make(sym_step_kind::SymConstructCConcentricD, &object, e1, e2);
        }
        if (c2 == kRadius)
            return make(sym_step_kind::SymConstructCConcentricRadius, &object, e1, e2);
        return {};
    }
    if (c1 == kIncidenceTangencyDistance) {
        if (c2 == kIncidenceTangencyDistance && radiusFree) {
            // Three conditions settle centre and radius together: a circle through three points
            // has three incidences and ends here.
            if (c3 == kIncidenceTangencyDistance) {
                return make(sym_step_kind::SymConstructCDDD, &object, e1, e2, e3);
            }
            if (c3 == kRadius)
                return make(sym_step_kind::SymConstructCDDRadius, &object, e1, e2, e3);
            return {};
        }
        const bool incidenceFirst = open.type(0) == gtype::kIncidence;
        // In CountTwo a dependency settles its second end alone, so the incidence is an extra
        // condition here. It is accepted only when the other points of the proportion already lie
        // on the same line, so that the object lies there without a further step. Any other
        // incidence leaves the object without a step.
        if (c2 == kDependency && !e3 && e2->second() == &object && incidenceFirst &&
            other_end_type(*e2, object) == gtype::kProportionalPoint &&
            ProportionalPointOnBoth(*e2->other_end(&object), *e1)) {
            return make(sym_step_kind::null_construction, &object);
        }
        // The same idea for an n-gon vertex: the n-gon edge determines the point, and the
        // incidence is tolerated only if the line is a side through that vertex. The step then
        // gets the n-gon edge alone, and the incidence is not passed on.
        if (c2 == kNgonPoint && incidenceFirst) {
            const gobject* line = e1->other_end(&object);
            const gobject* ngon = e2->other_end(&object);
            if (line && ngon && IsSideThroughVertex(*line, *ngon, *e2)) {
                return make(sym_step_kind::SymConstructCNgonSpecialPoint, &object, e2);
            }
        }
        return {};
    }
    // These rows need a single edge that settles the whole object, so a second open edge or a
    // fixed radius rules them out.
    if (!e2 && radiusFree) {
        if (c1 == 32) return make(sym_step_kind::construct_ob_definition, &object, e1);
        if (c1 == kEquation) return make(sym_step_kind::SymConstructCEquation, &object, e1);
    }
    return {};
}

}  // namespace

// Returns string literals, so the caller has nothing to free. ChooseSymStep uses the name as the
// message of its exception.
const char* sym_step_name(sym_step_kind kind) {
    // The switch has no default, so a compiler that checks enum switches can report a kind added
    // to the enum but not listed here.
    switch (kind) {
// One macro argument yields both the case label and its text, so the two cannot drift apart:
// SymConstructCD becomes the case for that kind and returns "SymConstructCD".
#define QB_SYM_STEP_NAME(name) \
    case sym_step_kind::name:  \
        return #name;
        QB_SYM_STEP_NAME(none)
        QB_SYM_STEP_NAME(null_construction)
        QB_SYM_STEP_NAME(SymNullPointConstruction)
        QB_SYM_STEP_NAME(SymNullLineConstruction)
        QB_SYM_STEP_NAME(SymConstructCEllipseSpecialPoint)
        QB_SYM_STEP_NAME(SymConstructCTouchesEllipse)
        QB_SYM_STEP_NAME(SymConstructCD)
        QB_SYM_STEP_NAME(SymConstructCRadius)
        QB_SYM_STEP_NAME(SymConstructPOnCurve)
        QB_SYM_STEP_NAME(SymConstructPAnimation)
        QB_SYM_STEP_NAME(SymConstructCCurveApproximationPoint)
        QB_SYM_STEP_NAME(SymConstructCConcentric)
        QB_SYM_STEP_NAME(SymConstructCDD)
        QB_SYM_STEP_NAME(SymConstructCDDFreeRadius)
        QB_SYM_STEP_NAME(SymConstructCDRadius)
        QB_SYM_STEP_NAME(SymConstructCTouchesEllipseOnLine)
        QB_SYM_STEP_NAME(SymConstructPVectorDifference)
        QB_SYM_STEP_NAME(SymConstructCNgonSpecialPoint)
        QB_SYM_STEP_NAME(SymConstructCConicFocus)
        QB_SYM_STEP_NAME(SymConstructCCoordinates)
        QB_SYM_STEP_NAME(SymConstructCConcentricD)
        QB_SYM_STEP_NAME(SymConstructCConcentricRadius)
        QB_SYM_STEP_NAME(SymConstructCDDD)
        QB_SYM_STEP_NAME(SymConstructCDDRadius)
        QB_SYM_STEP_NAME(construct_ob_definition)
        QB_SYM_STEP_NAME(SymConstructCEquation)
        QB_SYM_STEP_NAME(SymConstructLTangentEllipse)
        QB_SYM_STEP_NAME(SymConstructLD)
        QB_SYM_STEP_NAME(SymConstructLA)
        QB_SYM_STEP_NAME(SymConstructLDir)
        QB_SYM_STEP_NAME(SymConstructLTangentEllipseTP)
        QB_SYM_STEP_NAME(SymConstructLTangentEllipseAngle)
        QB_SYM_STEP_NAME(SymConstructLTangentEllipseDirection)
        QB_SYM_STEP_NAME(SymConstructLParallelD)
        QB_SYM_STEP_NAME(SymConstructLDD)
        QB_SYM_STEP_NAME(SymConstructLAD)
        QB_SYM_STEP_NAME(SymConstructLDirD)
        QB_SYM_STEP_NAME(SymConstructLEquation)
        QB_SYM_STEP_NAME(SymConstructTransformationImage)
#undef QB_SYM_STEP_NAME
    }
    // Reached only for a value that is no listed kind, such as an integer cast to the enum.
    return "unknown";
}

// A line has two degrees of freedom, so count 0 leaves it free, count 1 leaves one freedom and
// count 2 settles it; a higher count gets no step.
sym_step_choice ChooseSymLineFamilyStep(vertex& line) {
    using namespace gcategory;
    const open_edges open(line);
    edge* e1 = open.e[0];
    edge* e2 = open.e[1];
    const int32_t c1 = open.category(0);
    const int32_t c2 = open.category(1);
    switch (line.constraint_count()) {
        case 0:
            return make(sym_step_kind::SymNullLineConstruction, &line);
        case 1:
            if (c1 == kEllipseTangency)
                return make(sym_step_kind::SymConstructLTangentEllipse, &line, e1);
            if (c1 == kIncidenceTangencyDistance)
                return make(sym_step_kind::SymConstructLD, &line, e1);
            if (c1 == kAngle) return make(sym_step_kind::SymConstructLA, &line, e1);
            if (c1 == kDirection) return make(sym_step_kind::SymConstructLDir, &line, e1);
            return {};
        case 2:
            // A held line gets the symbolic free step whether it is pinned or only fixed; the
            // split made for circles and points does not apply here.
            if (held(line)) return make(sym_step_kind::SymNullLineConstruction, &line);
            if (c1 == kEllipseTangency && e2) {
                // This switch reads the type and not the category, because incidences share their
                // category with distances and only a true incidence is accepted next to the
                // tangency. A tangency with a distance gets no step.
                switch (e2->type_code()) {
                    case gtype::kIncidence:
                        return make(sym_step_kind::SymConstructLTangentEllipseTP, &line, e1, e2);
                    case gtype::kAngle:
                        return make(sym_step_kind::SymConstructLTangentEllipseAngle, &line, e1, e2);
                    case gtype::kDirection:
                        return make(sym_step_kind::SymConstructLTangentEllipseDirection, &line, e1,
                                    e2);
                    default:
                        return {};
                }
            }
            // The weight is tested before the second slot is read, because an edge of weight 2
            // uses up the whole count of two by itself.
            if (c1 == kIncidenceTangencyDistance) {
                // A distance to a straight object weighs 2 and fixes the line alone.
                if (e1->weight() == 2)
                    return make(sym_step_kind::SymConstructLParallelD, &line, e1);
                if (c2 == kIncidenceTangencyDistance) {
                    return make(sym_step_kind::SymConstructLDD, &line, e1, e2);
                }
                // The angle or direction goes to the step first and the distance second, the
                // reverse of their slot order.
                if (c2 == kAngle) return make(sym_step_kind::SymConstructLAD, &line, e2, e1);
                if (c2 == kDirection) return make(sym_step_kind::SymConstructLDirD, &line, e2, e1);
                return {};
            }
            // The remaining rows each rest on one edge that settles the line alone, so any pair
            // not matched above ends here.
            if (e2) return {};
            if (c1 == kDependency && e1->second() == &line) {
                return make(sym_step_kind::null_construction, &line);
            }
            if (c1 == kImage)
                return make(sym_step_kind::SymConstructTransformationImage, &line, e1);
            if (c1 == 32) return make(sym_step_kind::construct_ob_definition, &line, e1);
            if (c1 == kEquation) return make(sym_step_kind::SymConstructLEquation, &line, e1);
            return {};
        default:
            return {};
    }
}

// Handles points and circles with the same rows. The value type matters only to the animation rows
// of counts 1 and 2, so CountThree does not take it.
sym_step_choice ChooseSymCircleFamilyStep(vertex& object, int32_t valueType) {
    const open_edges open(object);
    switch (object.constraint_count()) {
        case 0:
            return make(sym_step_kind::SymNullPointConstruction, &object);
        case 1:
            return CountOne(object, open, valueType);
        case 2:
            return CountTwo(object, open, valueType);
        case 3:
            return CountThree(object, open);
        default:
            return {};
    }
}

bool ChooseSymStep(const sym_step_choice& choice, SymGeometricSolver* solver,
                   std::unique_ptr<construction>& out, bool create) {
    if (!choice.exists()) return false;
    // A mere query answers from the record: out stays untouched and the exception below cannot
    // occur.
    if (!create) return true;
    switch (choice.kind) {
        case sym_step_kind::null_construction:
            // The numeric free step takes no solver, unlike the two symbolic free steps that
            // follow.
            out = std::make_unique<null_construction>(choice.output);
            return true;
        case sym_step_kind::SymNullPointConstruction:
            out = std::make_unique<SymNullPointConstruction>(choice.output, solver);
            return true;
        case sym_step_kind::SymNullLineConstruction:
            out = std::make_unique<SymNullLineConstruction>(choice.output, solver);
            return true;
        default:
            break;
    }
    // The kinds not built above go to the shared factory. A null result means it has no step for
    // this kind, and out is already null when the exception leaves.
    out = MakeSymbolicCircleOrLineStep(choice, solver);
    if (!out) throw NotImplementedError(sym_step_name(choice.kind));
    return true;
}

}  // namespace qb
