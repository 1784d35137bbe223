/*
 * Computes exact symbolic points, lines and circles to stand beside the drawn ones. Each evaluate
 * runs its numeric base step first, because the lines after it read what that step left behind,
 * such as the defined flag, an orientation sign or a curve parameter. Inputs are read through
 * ExactOf, the result goes into the output's symbolic part, and the known bit tells later readers
 * that it may be used. MakeSymRelationStep maps a relation's chosen step to one of these classes;
 * SymConstructPOnCurve is built by MakeSymbolicCircleOrLineStep instead.
 */
#include "engine/construct/sym_point_construction_steps.h"

#include <cstring>

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/construct/step_objects.h"
#include "engine/geometry/sym_circle.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/sym_point.h"
#include "engine/geometry/sym_transform.h"
#include "engine/geometry/sym_vector_arithmetic.h"
#include "engine/graph/congruences.h"
#include "engine/graph/gbasic_geomobj.h"
#include "engine/graph/graph_engine_services.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/relation_vertices.h"
#include "engine/graph/symbolic/quantitative_sym_edge.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"
#include "engine/graph/symbolic/sym_gcurve.h"
#include "engine/graph/symbolic/sym_vertices.h"

namespace qb {
namespace {

// The exact value of an input; the default value (zero) of an object without one.
SymBasicGeomObj ExactOf(gobject* object, SymGeometricSolver* solver) {
    // The part is returned by value, so a caller works on its own SymBasicGeomObj and not on the
    // input's.
    if (SymBasicGeomObj* part = object ? object->symbolic_part() : nullptr) return *part;
    // A null object is accepted as well and gives a value of kind 0.
    return SymBasicGeomObj(solver, object ? object->value_kind() : 0);
}

// Passing known as false leaves the bit as it was; it does not clear it.
void StorePoint(gobject* output, const SymPoint& p, bool known) {
    if (SymBasicGeomObj* part = output->symbolic_part()) part->set_point(p);
    if (known) output->set_flag(gflag::kSymbolicValueKnown, true);
}

void StoreLine(gobject* output, const SymLine& line, bool known) {
    if (SymBasicGeomObj* part = output->symbolic_part()) part->set_line(line);
    if (known) output->set_flag(gflag::kSymbolicValueKnown, true);
}

// Normal and constant change sign together, which keeps the same set of points and only swaps the
// two sides. Negating the normal alone would move the line to its mirror image through the origin.
SymLine Negated(const SymLine& line) {
    return SymLine(-line.NormalX(), -line.NormalY(), -line.Constant(), false);
}

// The exact ratio of a proportional-point relation: the exact value its symbolic class
// keeps as a quantity, else its number as an exact real.
SymScalar ExactRatio(gobject* relation) {
    // A relation can offer both forms, and the exact one wins. An empty scalar counts as having no
    // exact value and falls through to the number.
    if (auto* quantity = dynamic_cast<QuantitativeSymEdge*>(relation)) {
        if (const SymScalar* ratio = quantity->value_scalar(); ratio && !ratio->IsEmpty()) {
            return *ratio;
        }
    }
    // The cast also yields null for a null relation, so the ratio is then 0.
    const auto* numeric = dynamic_cast<const gproportionalpoint*>(relation);
    return SymScalar(numeric ? numeric->ratio() : HBReal(0.0));
}

}  // namespace

// --- SymConstructMidpoint --------------------------------------------------------------------

SymConstructMidpoint::SymConstructMidpoint(SymGeometricSolver* solver, gobject* a, gobject* b,
                                           gobject* output, int32_t midpointFlag)
    : construct_mid_point(a, b, output, midpointFlag), SymConstruction(solver) {}

// The flag decides which point is unknown. With 1, A and B are the ends and the result is their
// middle. Otherwise A is the middle and B the known end: A = (3, 1) and B = (1, 0) give the other
// end (5, 2).
void SymConstructMidpoint::evaluate() {
    construct_mid_point::evaluate();
    const SymPoint pa = ExactOf(a(), solver()).to_point();
    const SymPoint pb = ExactOf(b(), solver()).to_point();
    if (midpoint_flag() == 1) {
        // Half is formed as the reciprocal of the integer 2, so it enters the expression as an
        // exact fraction.
        const SymScalar half = Reciprocal(SymScalar(2));
        StorePoint(output(), SymPoint(pa.X() * half + pb.X() * half, pa.Y() * half + pb.Y() * half),
                   true);
    } else {
        const SymScalar two(2);
        StorePoint(output(), SymPoint(two * pa.X() - pb.X(), two * pa.Y() - pb.Y()), true);
    }
}

void SymConstructMidpoint::after_evaluate() { evaluate_symbolic(output_object()); }

// --- SymConstructProportionalpoint -----------------------------------------------------------

SymConstructProportionalpoint::SymConstructProportionalpoint(SymGeometricSolver* solver, gobject* a,
                                                             gobject* b, gobject* output,
                                                             gobject* relation, int32_t role)
    : construct_proportional_point(a, b, output, relation, role), SymConstruction(solver) {}

// Solves P = (1 - t) X + t Y for the point the role names. For role 0, A is P and B is Y; for role
// 1, A is P and B is X; otherwise A is X and B is Y. With t = 1/4, X = 0 and Y = 8 on one axis, P
// is 2. Role 0 then has k = 4/3 and gets 8/3 - 8/3 = 0, and role 1 has k = 4 and gets 8 - 0 = 8.
void SymConstructProportionalpoint::evaluate() {
    construct_proportional_point::evaluate();
    const SymScalar t = ExactRatio(relation());
    const SymPoint pa = ExactOf(a(), solver()).to_point();
    const SymPoint pb = ExactOf(b(), solver()).to_point();
    const SymScalar one(1);
    // The point A ka - B kb.
    const auto combine = [&](const SymScalar& ka, const SymScalar& kb, bool minus) {
        // With minus false this is the sum A ka + B kb, which the default role needs.
        const SymScalar sign = minus ? SymScalar(-1) : SymScalar(1);
        return SymPoint(pa.X() * ka + sign * pb.X() * kb, pa.Y() * ka + sign * pb.Y() * kb);
    };
    switch (role()) {
        case 0:
            // With t exactly 1, P equals Y wherever X lies, so X cannot be recovered and 1 - t has
            // no reciprocal.
            if (t.IsOne()) {
                mark_undefined();
                break;
            } else {
                const SymScalar k = Reciprocal(one - t);
                StorePoint(output(), combine(k, t * k, true), false);
            }
            break;
        case 1:
            // The mirror case: with t exactly 0, P equals X and says nothing about Y.
            if (t.IsZero()) {
                mark_undefined();
            } else {
                const SymScalar k = Reciprocal(t);
                StorePoint(output(), combine(k, (one - t) * k, true), false);
            }
            break;
        default:
            // P itself needs no division, so every ratio is accepted here, 0 and 1 included.
            StorePoint(output(), combine(one - t, t, false), false);
            break;
    }
    output()->set_flag(gflag::kSymbolicValueKnown, true);
}

void SymConstructProportionalpoint::after_evaluate() { evaluate_symbolic(output_object()); }

// --- SymConstructPerpendicularBisector -------------------------------------------------------

SymConstructPerpendicularBisector::SymConstructPerpendicularBisector(SymGeometricSolver* solver,
                                                                     gobject* a, gobject* b,
                                                                     gobject* output)
    : construct_perpendicular_bisector(a, b, output), SymConstruction(solver) {}

void SymConstructPerpendicularBisector::evaluate() {
    construct_perpendicular_bisector::evaluate();
    // Without a drawn bisector nothing exact is computed, and this method leaves the symbolic part
    // and the known bit as they are.
    if (!output()->has_flag(gflag::kDefined)) return;
    StoreLine(output(),
              solver()->PerpendicularBisector(ExactOf(first(), solver()).to_point(),
                                              ExactOf(second(), solver()).to_point()),
              true);
}

void SymConstructPerpendicularBisector::after_evaluate() { evaluate_symbolic(output_object()); }

// --- SymConstructReflection ------------------------------------------------------------------

SymConstructReflection::SymConstructReflection(SymGeometricSolver* solver, gobject* source,
                                               gobject* mirror, gobject* output)
    : construct_reflection(source, mirror, output), SymConstruction(solver) {}

void SymConstructReflection::evaluate() {
    construct_reflection::evaluate();
    // The orientation sign used below belongs to the solution the numeric step found, so without
    // one there is nothing to match.
    if (!solution_found()) return;
    const SymTransform t =
        SymTransform::Reflection(ExactOf(mirror(), solver()).to_line(), &solver()->Variables());
    const SymBasicGeomObj source = ExactOf(this->source(), solver());
    // The source's kind selects the conversion, since the copied value has to be read as what the
    // source is. A segment is reflected through its line, so its image is stored as a line.
    switch (this->source()->value_kind()) {
        case gtype::kPoint:
            return StorePoint(output(), SymTransform::ApplyToPoint(t, source.to_point()), false);
        case gtype::kLine:
        case gtype::kSegment: {
            const SymLine image = SymTransform::ApplyToLine(t, source.to_line());
            // The reflected normal may point against the drawn one. Negating on a sign of -1 keeps
            // the exact and the drawn line agreeing on which side is which.
            return StoreLine(output(), orientation_sign() < 0 ? Negated(image) : image, false);
        }
        case gtype::kCircle:
            if (SymBasicGeomObj* part = output()->symbolic_part()) {
                // Reflection preserves lengths, so only the centre is mapped and the radius is
                // taken over unchanged.
                const SymCircle circle = source.to_circle();
                part->set_circle(
                    SymCircle(SymTransform::ApplyToPoint(t, circle.centre), circle.radius));
            }
            return;
        default:
            return;
    }
}

void SymConstructReflection::after_evaluate() { evaluate_symbolic(output_object()); }

// --- SymConstructAngleBisectorMidLine --------------------------------------------------------

SymConstructAngleBisectorMidLine::SymConstructAngleBisectorMidLine(SymGeometricSolver* solver,
                                                                   gobject* line1, gobject* line2,
                                                                   int32_t side1, int32_t side2,
                                                                   gobject* output)
    : construct_angle_bisector_mid_line(line1, line2, side1, side2, output),
      SymConstruction(solver) {}

void SymConstructAngleBisectorMidLine::evaluate() {
    construct_angle_bisector_mid_line::evaluate();
    if (!output()->has_flag(gflag::kDefined)) return;
    // Two segments from one endpoint whose exact position is known: the bisector passes
    // through that vertex.
    SymPoint vertex(SymScalar(0), SymScalar(0));
    // While this stays false, the (0, 0) in vertex is only a placeholder and not a point on the
    // bisector.
    bool hasVertex = false;
    const auto* s1 = dynamic_cast<const gsegment*>(line1());
    const auto* s2 = dynamic_cast<const gsegment*>(line2());
    // The common endpoint is looked up only when both casts succeed; two lines, or a line and a
    // segment, go on without a vertex.
    if (gobject* common = s1 && s2 ? CommonEndpoint(*s1, *s2) : nullptr) {
        // The bit is tested as well as the part, because a part can still hold a value from an
        // earlier evaluation after the bit was cleared.
        if (common->has_flag(gflag::kSymbolicValueKnown) && common->symbolic_part()) {
            vertex = common->symbolic_part()->to_point();
            hasVertex = true;
        }
    }
    // Each side selector belongs to the line passed just before it, so exchanging the lines means
    // exchanging the selectors too.
    const SymLine bisector = solver()->AngleBisectorLine(
        ExactOf(line1(), solver()).to_line(), side1(), ExactOf(line2(), solver()).to_line(),
        side2(), vertex, hasVertex);
    StoreLine(output(), orientation_sign() < 0 ? Negated(bisector) : bisector, true);
}

void SymConstructAngleBisectorMidLine::after_evaluate() { evaluate_symbolic(output_object()); }

// --- SymConstructPOnCurve --------------------------------------------------------------------

SymConstructPOnCurve::SymConstructPOnCurve(SymGeometricSolver* solver, gobject* output,
                                           gobject* onCurveEdge)
    : construct_p_on_curve(output, onCurveEdge), SymConstruction(solver) {}

void SymConstructPOnCurve::evaluate() {
    construct_p_on_curve::evaluate();
    // An undefined curve has no point to offer, so no new variable is created for it.
    if (!IsDefined(HBGObject(curve()))) return;
    // The numeric step keeps the chosen curve parameter in r3 of the output, so this read has to
    // come after it.
    const HBReal parameter = AsBasicGeomObj(output())->current_value().r3;
    const SymScalar phi = provider().NewPhiVariable(parameter);
    // The notifier is optional. It receives the same phi that the exact point is built from, so a
    // registered parameter and the stored expression share one variable.
    if (SymbolicVariableNotifier* announce = notifier()) {
        announce->RegisterCurveParameter(*output(), *curve(), phi);
    }
    const auto* exactCurve = dynamic_cast<const SymGCurve*>(curve());
    // A SymGCurve evaluates itself at phi; other objects are evaluated through their exact value.
    const SymPoint p =
        exactCurve ? exactCurve->point_at(phi) : ExactOf(curve(), solver()).point_at(phi);
    StorePoint(output(), p, true);
    // Keeping phi with the point records where on the curve it lies, which its coordinates alone
    // do not say.
    if (SymBasicGeomObj* part = output()->symbolic_part()) part->set_curve_parameter(phi);
    const s_point at = p.ToNumericPoint();
    // The drawn point moves to the evaluated exact point so that the two agree. If either
    // coordinate is not finite, the numeric step's position stays.
    if (at.x.IsFinite() && at.y.IsFinite()) {
        if (gbasic_geomobj* point = AsBasicGeomObj(output())) point->store_point(at);
    }
}

void SymConstructPOnCurve::after_evaluate() { evaluate_symbolic(output_object()); }

// --- SymConstructCurveTangent ---------------------------------------------------------------

namespace {

// The exact tangent of the curve at the point, or false when the curve has no exact value
// to take it from.
bool CurveTangentExactLine(gobject& curve, gobject& point, SymLine& out) {
    const SymBasicGeomObj* at = point.symbolic_part();
    if (!at) return false;
    // The circle is tried before the general curve, since its tangent follows from the point's
    // coordinates alone and needs no curve parameter.
    if (const auto* circle = dynamic_cast<const SymGCircle*>(&curve)) {
        out = circle->tangent_at(at->to_point());
        return true;
    }
    if (const auto* exactCurve = dynamic_cast<const SymGCurve*>(&curve)) {
        out = exactCurve->tangent_at_curve_point(point);
        return true;
    }
    // A straight object is its own tangent at every point, so the point's position is not used.
    if (IsStraightObject(curve)) {
        if (const SymBasicGeomObj* line = curve.symbolic_part()) {
            out = line->to_line();
            return true;
        }
    }
    return false;
}

}  // namespace

SymConstructCurveTangent::SymConstructCurveTangent(SymGeometricSolver* solver, gobject* curve,
                                                   gobject* point, gobject* output)
    : construct_curve_tangent(curve, point, output), SymConstruction(solver) {}

void SymConstructCurveTangent::evaluate() {
    construct_curve_tangent::evaluate();
    gobject* out = output();
    if (!out->has_flag(gflag::kDefined)) return;
    SymLine exact;
    if (!CurveTangentExactLine(*curve(), *point(), exact)) return;
    // The curve's exact tangent may point its normal either way; the drawn one decides.
    const s_line drawn = out->as_line();
    const s_line numeric = exact.ToNumeric();
    // Only the sign of the dot product matters, so the normals need not have unit length. A drawn
    // normal (0, 1) and an exact normal (0, -2) give -2, and the exact line is negated to (0, 2).
    if (numeric.n.x * drawn.n.x + numeric.n.y * drawn.n.y < HBReal(0.0)) exact = Negated(exact);
    StoreLine(out, exact, true);
}

void SymConstructCurveTangent::after_evaluate() { evaluate_symbolic(output_object()); }

// --- The symbolic relations' steps ----------------------------------------------------------

std::unique_ptr<construction> MakeSymRelationStep(SymGeometricSolver* solver,
                                                  const grelation& relation,
                                                  const relation_step& step) {
    // In every branch below c is the output, while a and b are the inputs in the constructor's
    // order.
    gobject* a = step.inputs[0];
    gobject* b = step.inputs[1];
    gobject* c = step.inputs[2];
    // Names are compared by content, so step.name must be a null-terminated string.
    const auto named = [&](const char* name) { return std::strcmp(step.name, name) == 0; };
    if (named("construct_mid_point")) {
        // The comparison becomes the midpoint flag: 1 when c is the relation's derived object,
        // else 0. In the second case a must be the midpoint and b the known end.
        return std::make_unique<SymConstructMidpoint>(solver, a, b, c,
                                                      c == relation.derived_object());
    }
    if (named("construct_proportional_point")) {
        // The step reads the ratio through this pointer at each evaluation, so the relation must
        // outlive the step. The mode becomes the role.
        return std::make_unique<SymConstructProportionalpoint>(
            solver, a, b, c, const_cast<grelation*>(&relation), step.mode);
    }
    if (named("construct_perpendicular_bisector")) {
        return std::make_unique<SymConstructPerpendicularBisector>(solver, a, b, c);
    }
    if (named("construct_reflection")) {
        return std::make_unique<SymConstructReflection>(solver, a, b, c);
    }
    if (named("construct_angle_bisector_mid_line")) {
        // The cast is unchecked, so this step name may only come with an angle bisector relation.
        const auto& bisector = static_cast<const gangle_bisector&>(relation);
        return std::make_unique<SymConstructAngleBisectorMidLine>(
            solver, a, b, bisector.selector1(), bisector.selector2(), c);
    }
    if (named("construct_curve_tangent")) {
        return std::make_unique<SymConstructCurveTangent>(solver, a, b, c);
    }
    return nullptr;
}

}  // namespace qb
