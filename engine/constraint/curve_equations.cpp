// The implicit and parametric equations of curve objects and the symbolic angle between
// two lines or vectors, from the objects' symbolic values or from their present numbers.

#include <cmath>
#include <stdexcept>

#include "engine/algebra/morpher.h"
#include "engine/constraint/angle_engine.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/constraint/symbolic_variable_provider_impl.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/angle_quantity.h"
#include "engine/expr/expression_deep_copier.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/geometry/sym_circle.h"
#include "engine/geometry/sym_distances.h"
#include "engine/geometry/sym_ellipse.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/sym_point.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/loci.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"
#include "engine/graph/symbolic/sym_gcentral_conic.h"
#include "engine/graph/symbolic/sym_gcurve.h"
#include "engine/numeric/byte_stream.h"
#include "engine/numeric/math_constants.h"
#include "engine/numeric/s_ellipse.h"

namespace qb {

namespace {


SymScalar Exact(const HBReal& value) { return SymScalar(value); }

SymScalar Equation(const SymScalar& left) {
    return SymScalar(new EqualRValue(left, SymScalar(0)), HBReal(0));
}

// The parameter of parametric equations: a variable "t" valued 1.
SymScalar ParameterT() { return SymScalar(L"t", HBReal(1)); }

SymBasicGeomObj& SymbolicPartOf(gobject* object) {
    SymBasicGeomObj* part = SymBasicGeomObjOf(object);
    if (part == nullptr) throw std::logic_error("object without a symbolic value");
    return *part;
}

SymCircle CircleOf(gobject* circle, bool symbolic) {
    if (symbolic) return SymbolicPartOf(circle).ToSymCircle();
    const s_circle c = circle->as_circle();
    return SymCircle(Exact(c.center.x), Exact(c.center.y), Exact(c.radius));
}

SymLine LineOf(gobject* line, bool symbolic) {
    if (symbolic) return SymbolicPartOf(line).ToSymLine();
    const s_line l = line->as_line();
    return SymLine(Exact(l.n.x), Exact(l.n.y), Exact(l.c), false);
}

// The result handed out: an unshared copy whose cached values are recomputed and whose
// intermediate variables are replaced by their values, all on the copy (the nodes of the
// figure's exact values are shared with every other reading).
// The copy is made node by node, so a value shared many times over through its
// intermediate variables costs only its distinct nodes; a value the copier refuses (one
// that contains itself, or one nested too deep for the thread's stack) is handed out as
// its real value alone, as a measurement does.
SymScalar Finished(const constraint_engine& engine, SymScalar value) {
    try {
        value = DeepCopyExpression(value);
    } catch (const AlgebraException&) {
        return SymScalar(value.Value());
    }
    value.Reevaluate();
    return engine.EvaluateIntermediates(value);
}

// Brings an angle into [0, pi] by whole half turns, counted rather than looped, so that a
// non-finite value is left as it is instead of never ending.
SymScalar IntoHalfTurn(SymScalar value) {
    const double v = value.Value().GetValue();
    if (!std::isfinite(v)) return value;
    if (v < 0) {
        const double turns = std::ceil(-v / kPi);
        value = value + SymScalar(static_cast<int32_t>(turns)) * PiConstant();
    } else if (v > kPi) {
        const double turns = std::ceil((v - kPi) / kPi);
        value = value - SymScalar(static_cast<int32_t>(turns)) * PiConstant();
    }
    return value;
}

// A locus's equations with every intermediate variable whose definition holds the locus's
// parameter written out. The traced object's exact value often names a step's result (a
// point of two conditions is kept as (u, v)), and a reader of the equations sees only the
// variables at the top: the document would take a locus that moves with its parameter for
// a single point, and a graph sampled by setting the parameter would stay where it is.
// Only the definitions that depend on the parameter are written out, so the equations stay
// as small as the figure allows. The equations are unshared copies already.
void WriteOutParameter(const gobject& curve, SymScalar& x, SymScalar& y) {
    const auto* locus = dynamic_cast<const SymGAbstractLocus*>(&curve);
    if (locus == nullptr) return;
    const SymScalar parameter = locus->parameter_variable();
    if (parameter.IsEmpty()) return;
    x = x.SubstituteIVContaining(parameter);
    y = y.SubstituteIVContaining(parameter);
}

}  // namespace

bool constraint_engine::ImplicitCurveEquation(gobject* curve, SymScalar& equation, int32_t form,
                                              bool symbolic) {
    const int32_t code = curve->type_code();
    SymScalar result;
    if (code == gtype::kEllipse || code == 3) {
        auto* conic = dynamic_cast<SymGBasicEllipse*>(curve);
        if (conic == nullptr) return false;
        result = conic->symbolic_value().Equation();
    } else if (code == gtype::kBasicCircle || code == gtype::kCircle) {
        result = Equation(CircleOf(curve, symbolic).EquationPolynomial());
    } else if (code == gtype::kLine || code == gtype::kSegment || code == gtype::kVector) {
        result = LineOf(curve, symbolic).Equation(form != 0);
    } else {
        auto* own = dynamic_cast<SymGCurve*>(curve);
        if (own == nullptr || !own->implicit_equation(result, symbolic)) return false;
        result = Canonicalized(result);
    }
    equation = Finished(*this, result);
    return true;
}

bool constraint_engine::ParametricEquations(gobject* curve, SymScalar& x, SymScalar& y,
                                            bool symbolic) {
    const int32_t code = curve->type_code();
    SymScalar px;
    SymScalar py;
    const SymScalar t = ParameterT();
    if (code == gtype::kEllipse || code == 3) return false;
    if (code == gtype::kBasicCircle || code == gtype::kCircle) {
        CircleOf(curve, symbolic).ParametricForm(t, px, py);
    } else if (code == gtype::kLine) {
        LineOf(curve, symbolic).ParametricForm(t, px, py);
    } else if (code == gtype::kSegment || code == gtype::kVector) {
        auto* segment = dynamic_cast<gsegment*>(curve);
        if (segment == nullptr) return false;
        gobject* start = segment->first_endpoint();
        SymScalar x0;
        SymScalar y0;
        if (symbolic) {
            const SymPoint p = SymbolicPartOf(start).ToSymPoint();
            x0 = p.X();
            y0 = p.Y();
        } else {
            const s_point p = start->as_point();
            x0 = Exact(p.x);
            y0 = Exact(p.y);
        }
        const SymLine line = LineOf(curve, symbolic);
        px = x0 + line.NormalY() * t;
        py = y0 - line.NormalX() * t;
    } else if (code == gtype::kCentralConic) {
        auto* conic = dynamic_cast<SymGBasicEllipse*>(curve);
        if (conic == nullptr) return false;
        const SymEllipse kept = conic->symbolic_value();
        s_ellipse numeric;
        if (!symbolic && curve->numeric_conic(numeric)) {
            HBReal c[6];
            numeric.GetCoefficients(c[0], c[1], c[2], c[3], c[4], c[5]);
            conic->set_symbolic_value(SymEllipse(&SymbolicSolver(), Exact(c[0]), Exact(c[1]),
                                                 Exact(c[2]), Exact(c[3]), Exact(c[4]),
                                                 Exact(c[5])));
        }
        const SymPoint p = conic->point_at(t);
        conic->set_symbolic_value(kept);
        px = p.X();
        py = p.Y();
    } else {
        auto* own = dynamic_cast<SymGCurve*>(curve);
        if (own == nullptr || !own->parametric_form(px, py, symbolic)) return false;
        px = Canonicalized(px);
        py = Canonicalized(py);
    }
    x = Finished(*this, px);
    y = Finished(*this, py);
    if (symbolic) WriteOutParameter(*curve, x, y);
    return true;
}

namespace {

// The symbolic angle from the first object to the second: between their vectors when both
// are vectors, else between their lines' normals.
SymScalar SymbolicAngle(gobject* first, gobject* second) {
    if (first->type_code() == gtype::kVector && second->type_code() == gtype::kVector) {
        return AngleFromTo(SymbolicPartOf(first).vector_value(),
                           SymbolicPartOf(second).vector_value());
    }
    return AngleBetweenLines(SymbolicPartOf(first).ToSymLine(), SymbolicPartOf(second).ToSymLine());
}

// An arc tangent (of one or two arguments) or an arc cosine among the terms of the angle:
// the forms a stated side or height can replace by a simpler one.
bool HasInverseTrigonometricTerm(const SymScalar& angle) {
    return angle.ContainsPolyType(NodeTag::ATan2) || angle.ContainsPolyType(NodeTag::ATan) ||
           angle.ContainsPolyType(NodeTag::ACos);
}

}  // namespace

SymScalar constraint_engine::MeasureAngle(SymScalar& angle, gobject* first, gobject* second,
                                          int32_t side1, int32_t side2, bool degrees) {
    // The engine's own provider normalises measurements; a stand-in provider does not.
    auto* provider = dynamic_cast<SymbolicVariableProviderImpl*>(VariableProviderOrNull());
    if (provider != nullptr) provider->ReleaseNormalisation();
    // The result is a copy that keeps its zeros; the shared variables take their own
    // values again when the measurement ends, as after every measurement of the facade.
    struct ReleaseAtEnd {
        SymbolicVariableProviderImpl* provider;
        ~ReleaseAtEnd() {
            if (provider != nullptr) provider->ReleaseNormalisation();
        }
    } releaseAtEnd{provider};
    // The angle prepared for measurement, recomputed, oriented and brought into [0, pi].
    // The number is refreshed before the zero assignments, as for a distance: refreshing
    // writes into the shared intermediate variables, which must not keep the zeros.
    const auto measured = [&](SymScalar value) {
        if (provider != nullptr) provider->ReleaseNormalisation();
        value.Reevaluate();
        if (provider != nullptr) provider->PrepareMeasurement(value);
        return IntoHalfTurn(OrientAngle(value, first, second, side1, side2));
    };
    SymScalar result(0);
    angle_constraint_engine angles(VariableProvider());
    angles.BuildFrom(*this);
    if (angles.AngleBetweenLines(first, second, result)) {
        result = IntoHalfTurn(OrientAngle(result, first, second, side1, side2));
    } else {
        result = measured(SymbolicAngle(first, second));
        SymScalar simpler(0);
        if (provider != nullptr && HasInverseTrigonometricTerm(result) &&
            (provider->GetSegmentAngleFromSides(first, second, simpler) ||
             provider->GetSegmentAngle(first, second, simpler))) {
            result = measured(simpler);
        }
    }
    if (degrees) result = RadiansToDegrees(result);
    angle = Finished(*this, result);
    return angle;
}

}  // namespace qb
