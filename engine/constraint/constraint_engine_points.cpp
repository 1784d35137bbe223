// The facade operations that add free points, lines by coefficients, curves given by
// expressions, central conics, regular n-gons with their vertices and sides, loci and
// envelopes, and the central transforms.
//
// Each operation builds the exact graph object on the engine's symbolic context, names it
// when asked, ends a pending trial and registers it; the tie edges that bind it to what it
// was made from join the graph without being added objects. The handle of the built
// object is returned even when the engine refused it: the caller checks.

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/constraint/variable_engine.h"
#include "engine/construct/curve_approximation_steps.h"
#include "engine/construct/regular_polygon_steps.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/geometry/sym_line.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/curve_approximations.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/loci.h"
#include "engine/graph/parametric_curves.h"
#include "engine/graph/regular_ngons.h"
#include "engine/graph/symbolic/quantitative_sym_edge.h"
#include "engine/graph/symbolic/sym_curve_equations.h"
#include "engine/graph/symbolic/sym_equation_edges.h"
#include "engine/graph/symbolic/sym_gcentral_conic.h"
#include "engine/graph/symbolic/sym_gfunction.h"
#include "engine/graph/symbolic/sym_vertices.h"
#include "engine/graph/symbolic/symbolic_measures.h"
#include "engine/graph/transform_definition.h"
#include "engine/graph/transforms.h"

namespace qb {

namespace {

// Counts are floor(value), at least 3.
int32_t CountOf(const SymScalar& count) {
    const double v = count.Value().GetValue();
    if (!std::isfinite(v)) return 3;
    const double n = std::floor(v);
    return n < 3.0 ? 3 : static_cast<int32_t>(std::min(n, 1.0e6));
}

bool IsNumberValue(const SymScalar& value) { return !value.IsEmpty() && value->IsNumber(); }

}  // namespace

// --- Shared steps --------------------------------------------------------------------------

void constraint_engine::EnterIntoVariableEngine(gobject* object) {
    // Objects that are not linked yet are told the engine directly. A point's coordinates
    // and a vector's coefficients would otherwise meet the engine only when linked, after
    // the solve that must already see their new variables; those keep the values they
    // were given, which the figure then takes.
    if (auto* quantity = dynamic_cast<QuantitativeSymEdge*>(object)) {
        quantity->register_expression(*this);
    } else if (dynamic_cast<SymCoordinates*>(object) != nullptr ||
               dynamic_cast<SymVectorDifference*>(object) != nullptr) {
        dynamic_cast<VectorSymEdge*>(object)->register_expressions_at_values(*this);
    } else if (auto* curve = dynamic_cast<curve_equation_edge*>(object)) {
        // The names a curve's formula is written with (a and b of a*X^2+b) become the
        // figure's variables at once, at the numbers the curve gives them.
        curve->register_expressions(*this);
    } else if (SymbolicVariableProvider* provider = VariableProviderOrNull()) {
        object->reset_symbolic(*provider);
    }
}

HBGObject constraint_engine::RegisterNamed(gobject* object, bool withName) {
    const HBGObject handle(object);
    if (withName) {
        if (GeometryNameGenerator* names = GeometryNames()) {
            SetObjectName(handle, names->NextName(GeometrySeriesOf(object->type_code())));
        }
    }
    EndTrial();
    AddObject(object);
    return handle;
}

// --- Points and lines ----------------------------------------------------------------------

HBGObject constraint_engine::AddPointAt(const SymVector& position, bool withName) {
    EndTrial();
    // The point takes its location and its exact coordinates from the position itself.
    return RegisterNamed(new SymGPoint(&SymbolicSolver(), position), withName);
}

HBGObject constraint_engine::AddPointNamed(const SymVector& position, HBName requested) {
    // A file names every point it reads: the name is looked up once and handed on, not
    // copied. Adding an unnamed point names nothing, so the name is still free after it.
    if (!document_) return AddPointAt(position, true);
    const std::wstring text = requested.GetText();
    if (!text.empty()) {
        if (HBGObject point = AddPointUnderFreeName(position, text, std::move(requested))) return point;
    }
    return AddPointAt(position, true);
}

HBGObject constraint_engine::AddPoint(const SymScalar& x, const SymScalar& y, bool withName) {
    return AddPointAt(SymPoint(x, y), withName);
}

HBGObject constraint_engine::AddLine(const SymScalar& a, const SymScalar& b, const SymScalar& c,
                                     bool withName) {
    EndTrial();
    return RegisterNamed(new SymGLine(&SymbolicSolver(), SymLine(a, b, c, false)), withName);
}

// --- Curves given by expressions -----------------------------------------------------------

void constraint_engine::PrepareFreeParameters(const SymScalar& expression,
                                              const SymScalar& parameter, bool alwaysOne) {
    OrderedSymScalarList variables;
    expression.VarListExcept(variables, parameter);
    VariableEngine* users = VariableGraph();
    HBListIterator<SymScalar> it(variables);
    for (SymScalar* entry = it.First(); entry != nullptr; entry = it.Next()) {
        SymScalar variable = *entry;
        HBName name;
        if (!SymScalar::VariableName(variable, &name)) continue;
        SymScalar user(nullptr);
        if (users && users->LookupScalar(name.GetText(), user)) continue;
        if (alwaysOne || variable.Value() == HBReal(0.0)) variable.SetValue(HBReal(1.0));
    }
}

namespace {

// A curve given by expressions joins the graph with its free parameters collected, after
// prepare has given them their starting values.
template <class Curve, class Prepare>
HBGObject RegisterParameterCurve(constraint_engine& engine, Curve* curve, Prepare prepare) {
    const HBGObject handle(curve);
    prepare();
    curve->collect_parameters();
    engine.EndTrial();
    engine.AddObject(curve);
    return handle;
}

}  // namespace

HBGObject constraint_engine::AddFunction(const SymScalar& expression, const SymScalar& variable) {
    return RegisterParameterCurve(*this, new SymGFunction(&SymbolicSolver(), expression, variable),
                                  [&] { PrepareFreeParameters(expression, variable, false); });
}

HBGObject constraint_engine::AddFunction(const SymScalar& expression, const SymScalar& variable,
                                         HBReal lower, HBReal upper) {
    const HBGObject handle = AddFunction(expression, variable);
    static_cast<SymGFunction&>(*handle).set_bounds(lower, upper);
    return handle;
}

HBGObject constraint_engine::AddPolarFunction(const SymScalar& radius, const SymScalar& angle,
                                              HBReal lower, HBReal upper) {
    return AddPolarFunction(radius, angle, lower, upper, false);
}

HBGObject constraint_engine::AddPolarFunction(const SymScalar& radius, const SymScalar& angle,
                                              HBReal lower, HBReal upper, bool degrees) {
    return RegisterParameterCurve(
        *this, new SymGPolarFunction(&SymbolicSolver(), radius, angle, lower, upper, degrees),
        [&] { PrepareFreeParameters(radius, angle, true); });
}

HBGObject constraint_engine::AddDraggableParametricCurve(const SymScalar& x, const SymScalar& y,
                                                         const SymScalar& parameter, HBReal lower,
                                                         HBReal upper) {
    return RegisterParameterCurve(
        *this, new SymGDraggableParametricCurve(&SymbolicSolver(), x, y, parameter, lower, upper),
        [&] {
            PrepareFreeParameters(x, parameter, false);
            PrepareFreeParameters(y, parameter, false);
        });
}

// --- Central conics ------------------------------------------------------------------------

HBGObject constraint_engine::AddCentralConic(const HBGObject& first, const HBGObject& second,
                                             bool withName) {
    auto* conic = new SymGCentralConic(&SymbolicSolver(), first.get(), second.get());
    return RegisterNamed(conic, withName);
}

HBGObject constraint_engine::AddCentralConic(const HBGObject& first, const HBGObject& second,
                                             const HBGObject& third, int32_t kind, bool withName) {
    if (third == first || third == second) return AddCentralConic(first, second, withName);
    auto* conic =
        new SymGCentralConic(&SymbolicSolver(), first.get(), second.get(), third.get(), kind);
    return RegisterNamed(conic, withName);
}

// --- Curve approximations --------------------------------------------------------------------

HBGObject constraint_engine::AddCurveApproximation(const HBGObject& curve, SymScalar count,
                                                   const HBGObject& start, const HBGObject& end,
                                                   bool& accepted) {
    // A chain that starts and ends at one point runs once round its curve.
    const bool closed = start == end;
    auto* approximation =
        new SymGCurveApproximation(&SymbolicSolver(), curve.get(), count, closed, false);
    const HBGObject handle = RegisterApproximation(curve, approximation, accepted);

    // The count is floored (at least 3) before the first shape is found: the step from
    // the start to the end point divides by it, and a fractional count would put every
    // sample off its place.
    const int32_t n = CountOf(count);
    count.SetValue(HBReal(static_cast<double>(n)));
    approximation->set_count(HBReal(static_cast<double>(n)));

    // The first shape: t0 and the step found once from the placed end points, so that
    // the new samples start where they belong.
    const HBGObject startEdge = AddCurveApproximationPoint(start, handle, 0);
    std::unique_ptr<construction> step;
    if (!closed) {
        const HBGObject endEdge = AddCurveApproximationPoint(end, handle, -1);
        step = std::make_unique<SymConstructCurveApproximationPP>(
            &SymbolicSolver(), approximation, static_cast<edge*>(startEdge.get()),
            static_cast<edge*>(endEdge.get()));
    } else {
        step = std::make_unique<SymConstructCurveApproximationP>(
            &SymbolicSolver(), approximation, static_cast<edge*>(startEdge.get()));
    }
    step->prepare();
    step->evaluate();
    AddCurveApproximationPoints(approximation, 1, n - 1);
    // A count given by a variable leaves the chain open until the count is resolved.
    if (IsNumberValue(count)) AddCurveApproximationSegment(approximation);
    accepted = true;
    SetValuesChanged();
    return handle;
}

HBGObject constraint_engine::AddCurveApproximation(const HBGObject& curve, const SymScalar& count,
                                                   bool closed, int32_t builtIndex,
                                                   int32_t lastIndex, uint8_t storedFlag,
                                                   bool& accepted) {
    auto* approximation = new SymGCurveApproximation(&SymbolicSolver(), curve.get(), count, closed,
                                                     false, builtIndex, lastIndex, storedFlag);
    return RegisterApproximation(curve, approximation, accepted);
}

HBGObject constraint_engine::AddCurveApproximation(const HBGObject& curve, bool& accepted) {
    // An arc on a curve: two samples measured along the true curve.
    auto* approximation =
        new SymGCurveApproximation(&SymbolicSolver(), curve.get(), SymScalar(2), false, true);
    const HBGObject keep(approximation);
    EnterIntoVariableEngine(approximation);
    return RegisterApproximation(curve, approximation, accepted);
}

HBGObject constraint_engine::RegisterApproximation(const HBGObject& curve,
                                                   SymGCurveApproximation* approximation,
                                                   bool& accepted) {
    const HBGObject handle(approximation);
    SetValuesChanged();
    Recompute(false);
    EndTrial();
    AddObject(approximation);
    const HBGObject dependency(new gdependency(approximation, curve.get()));
    InsertObject(dependency.get());
    accepted = true;
    return handle;
}

// --- Regular n-gons ------------------------------------------------------------------------

HBGObject constraint_engine::AddNgon(const HBGObject& centre, const HBGObject& firstVertex,
                                     SymScalar count, bool& accepted) {
    auto* ngon = new SymGNgon(&SymbolicSolver(), centre.get(), firstVertex.get(), count);
    const HBGObject handle(ngon);
    EnterIntoVariableEngine(ngon);
    SetValuesChanged();
    Recompute(false);
    EndTrial();
    AddObject(ngon);

    auto* centreEdge = new gngon_center(centre.get(), ngon);
    centreEdge->set_weight(2);
    const HBGObject keepCentre(centreEdge);
    InsertObject(centreEdge);
    auto* vertexEdge = new gngon_point(ngon, firstVertex.get(), 0);
    vertexEdge->set_weight(2);
    const HBGObject keepVertex(vertexEdge);
    InsertObject(vertexEdge);

    // The first shape: the n-gon placed from its centre and first vertex once, so that
    // the new vertices start where they belong.
    {
        SymConstructNgonCenterP step(&SymbolicSolver(), ngon, centreEdge, vertexEdge);
        step.prepare();
        step.evaluate();
    }
    const int32_t n = CountOf(count);
    ngon->set_count(HBReal(static_cast<double>(n)));
    AddNgonPoints(ngon, 1, n - 1);
    // The closing flag says that the closing side exists: a later change of the count
    // removes that side before it adds the new one.
    if (IsNumberValue(count)) {
        AddNgonSide(ngon);
        ngon->set_closing_flag(1);
    }
    accepted = true;
    SetValuesChanged();
    return handle;
}

HBGObject constraint_engine::AddNgon(const HBGObject& centre, const HBGObject& firstVertex,
                                     const SymScalar& count, int32_t builtIndex, int32_t lastIndex,
                                     uint8_t storedFlag, bool& accepted) {
    auto* ngon = new SymGNgon(&SymbolicSolver(), centre.get(), firstVertex.get(), count, builtIndex,
                              lastIndex, storedFlag);
    const HBGObject handle(ngon);
    EnterIntoVariableEngine(ngon);
    SetValuesChanged();
    Recompute(false);
    EndTrial();
    AddObject(ngon);
    auto* centreEdge = new gngon_center(centre.get(), ngon);
    centreEdge->set_weight(2);
    InsertObject(centreEdge);
    accepted = true;
    return handle;
}

// --- Loci and envelopes --------------------------------------------------------------------

HBGObject constraint_engine::RegisterTracedCurve(gobject* curve, gobject* traced) {
    const HBGObject handle(curve);
    EnterIntoVariableEngine(curve);
    EndTrial();
    AddObject(curve);
    // The curve is the edge's first end, as for its images and the approximations of a
    // curve: its step (the locus step) is chosen from the edge it starts.
    InsertObject(new gdependency(curve, traced));
    return handle;
}

HBGObject constraint_engine::AddLocus(const HBGObject& point, const SymScalar& parameter,
                                      HBReal lower, HBReal upper) {
    return RegisterTracedCurve(
        new SymGLocus(&SymbolicSolver(), point.get(), parameter, lower, upper), point.get());
}

HBGObject constraint_engine::AddEnvelope(const HBGObject& line, const SymScalar& parameter,
                                         HBReal lower, HBReal upper) {
    return RegisterTracedCurve(
        new SymGEnvelope(&SymbolicSolver(), line.get(), parameter, lower, upper), line.get());
}

HBGObject constraint_engine::AddCircleEnvelope(const HBGObject& circle, const SymScalar& parameter,
                                               int32_t branch, HBReal lower, HBReal upper) {
    if (branch == -1 || !circle || circle->type_code() != gtype::kCircle) return HBGObject();
    const int32_t side = branch == 0 ? 1 : -1;
    return RegisterTracedCurve(
        new SymGCircleEnvelope(&SymbolicSolver(), circle.get(), side, parameter, lower, upper),
        circle.get());
}

// --- Central transforms --------------------------------------------------------------------

template <class CentralTransform>
HBGObject constraint_engine::AddCentralTransform(const HBGObject& centre, const SymScalar& value,
                                                 HBReal startValue) {
    const SymBasicGeomObj* exact = SymBasicGeomObjOf(centre.get());
    if (!exact) return HBGObject();
    auto* t = new CentralTransform(&SymbolicSolver(), exact->ToSymPoint(), value);
    const HBGObject handle(t);
    EndTrial();
    EnterIntoVariableEngine(t);
    AddObject(t);
    // A value in user variables starts at a value that shows the transform: the variables
    // are solved so that the value takes it.
    t->set_expression_value(startValue);
    SetValuesChanged();
    Recompute(false);
    auto* definition = new gtransform_definition(t, centre.get());
    definition->set_weight(2);
    InsertObject(definition);
    t->rebuild_symbolic();
    return handle;
}

HBGObject constraint_engine::AddDilatation(const HBGObject& centre, const SymScalar& factor) {
    return AddCentralTransform<SymGDilatation>(centre, factor, HBReal(2.0));
}

HBGObject constraint_engine::AddRotation(const HBGObject& centre, const SymScalar& angle) {
    return AddCentralTransform<SymGRotation>(centre, angle, HBReal(M_PI / 2));
}

HBGObject constraint_engine::AddTranslation(const HBGObject& vectorObject) {
    const auto* vector = dynamic_cast<const gsegment*>(vectorObject.get());
    if (!vector) return HBGObject();
    const SymPoint start = SymbolicPositionOf(vector->first_endpoint());
    const SymPoint end = SymbolicPositionOf(vector->second_endpoint());
    const SymVector shift(end.X() - start.X(), end.Y() - start.Y(), false);
    auto* translation = new SymGTranslation(&SymbolicSolver(), shift);
    const HBGObject handle(translation);
    EndTrial();
    AddObject(translation);
    for (gobject* end : {vectorObject.get(), vector->first_endpoint(), vector->second_endpoint()}) {
        auto* definition = new gtransform_definition(translation, end);
        definition->set_weight(1);
        InsertObject(definition);
    }
    return handle;
}

}  // namespace qb
