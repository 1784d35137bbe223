// The facade operations that add constraints carrying a value: distances, angles,
// directions and slopes, radii, counts, and the position of a point along a segment or a
// curve. The value is an expression that may contain the user's variables; entering the
// new edge's value into the variable engine before the edge joins the graph is what lets
// a variable move the figure and a drag move the variable.
//
// Every operation answers the handle of the edge it built and reports through its out
// flag whether the engine took it (false when an equivalent edge exists or the edge is
// unusable); operations that refuse before building answer an empty handle.

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/algebra/morpher.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/constraint/variable_engine.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/angle_quantity.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/rvalue.h"
#include "engine/geometry/sym_circle.h"
#include "engine/geometry/xy_equation_analyzer.h"
#include "engine/graph/animation_edge.h"
#include "engine/graph/gellipse.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/parametric_curves.h"
#include "engine/graph/symbolic/quantitative_sym_edge.h"
#include "engine/graph/symbolic/sym_curve_equations.h"
#include "engine/graph/symbolic/sym_equation_edges.h"
#include "engine/graph/symbolic/sym_gcentral_conic.h"
#include "engine/graph/symbolic/sym_gfunction.h"
#include "engine/graph/symbolic/sym_proportional_point.h"
#include "engine/graph/symbolic/symbolic_measures.h"

namespace qb {

namespace {

const HBReal kTwoPiReal(2.0 * M_PI);

bool IsPlainVariable(const SymScalar& value) {
    return !value.IsEmpty() && SymScalar::VariableName(value, nullptr);
}

void MarkSign(const SymScalar& value, int32_t code) {
    if (!value.IsEmpty()) value.MutableNode().SetSignCode(code);
}

// The sign code an angle's value may carry. Code 3 tells the algebra that the sine of the
// value is non-negative, which holds only for angles in [0, pi]; an angle constraint's
// value ranges over [0, 2 pi], so only a constant known to lie in [0, pi] gets code 3 and
// every other angle value is only known to be non-negative.
int32_t AngleSignCode(const SymScalar& value) {
    if (!value.IsEmpty() && value->IsConstant()) {
        const double v = value.Value().GetValue();
        if (std::isfinite(v) && v >= 0.0 && v <= M_PI) return RValue::kSignAngleZeroToPi;
    }
    return RValue::kSignNonNegative;
}

// Objects a point may be animated along, and the range of a plain-variable parameter.
bool AcceptsMovingPoint(const gobject& point, const gobject& carrier) {
    if (&point == &carrier || point.type_code() != gtype::kPoint) return false;
    const int32_t code = carrier.type_code();
    return code == gtype::kCircle || code == gtype::kLine || code == gtype::kSegment ||
           code == gtype::kVector || gtype::IsCurve(code);
}

void CarrierRange(const gobject& carrier, HBReal& low, HBReal& high) {
    low = HBReal(0.0);
    high = HBReal(1.0);
    switch (carrier.type_code()) {
        case gtype::kCircle:
            high = kTwoPiReal;
            return;
        case gtype::kPolarFunction:
        case gtype::kLocus:
        case gtype::kEnvelope:
        case gtype::kCircleEnvelope:
        case gtype::kParametricCurve:
        case gtype::kDraggableParametricCurve:
            if (const auto* curve = dynamic_cast<const SymGAbstractParametricCurve*>(&carrier)) {
                low = curve->start();
                high = curve->end();
            }
            return;
        case gtype::kCentralConic: {
            const int32_t kind = static_cast<const gcentral_conic&>(carrier).kind();
            if (kind == 0 || kind == 1) high = kTwoPiReal;
            return;
        }
        default:
            return;
    }
}

}  // namespace

// --- The value pattern -----------------------------------------------------------------------

void constraint_engine::ResetSymbolicIfPending() {
    if (SymbolicResetPending()) ResetSymbolic();
}

HBGObject constraint_engine::RegisterValueEdge(gobject* e, bool& accepted, bool takeResults) {
    const HBGObject handle(e);
    const SymScalarLookupMap* map = VariableMap();
    const std::vector<std::wstring> known = map ? map->Texts() : std::vector<std::wstring>();
    // The value enters the variable engine now: the recompute below must see it.
    EnterIntoVariableEngine(e);
    SetValuesChanged();
    Recompute(false);
    // A value in user variables requires what those variables hold now: the free ones
    // have just taken the figure's measurement, fixed ones keep theirs. A first distance
    // or radius rescales the figure to that number; rescaling it to the number typed with
    // the variable would leave the variable at the figure's old size while the figure
    // takes the new one, and the next values would be measured at another scale (three
    // sides in variables then form no triangle).
    if (auto* quantity = dynamic_cast<QuantitativeSymEdge*>(e); quantity && quantity->expression_object()) {
        quantity->update_value();
    }
    EndTrial();
    if (takeResults) {
        if (SymbolicVariableProvider* provider = VariableProviderOrNull()) {
            e->update_from_results(*provider);
        }
    }
    accepted = AddObject(e);
    if (!accepted) ForgetVariablesOfRefusedValue(known);
    SetValuesChanged();
    return handle;
}

void constraint_engine::ForgetVariablesOfRefusedValue(const std::vector<std::wstring>& known) {
    SymScalarLookupMap* map = VariableMap();
    VariableEngine* variables = VariableGraph();
    if (map == nullptr || variables == nullptr) return;
    const std::set<std::wstring> before(known.begin(), known.end());
    for (const std::wstring& text : map->Texts()) {
        if (before.count(text) != 0) continue;
        // The variable's vertex goes with what rests on it: the refused value's expression.
        if (gvariable* vertex = variables->FindVariableNamed(text))
            variables->DeleteObject(HBGObject(vertex), nullptr, false);
        map->Erase(text);
    }
}

// --- Distances, angles, radii ----------------------------------------------------------------

HBGObject constraint_engine::AddDistance(const HBGObject& first, const HBGObject& second,
                                         SymScalar value, bool& accepted) {
    accepted = false;
    ResetSymbolicIfPending();
    MarkSign(value, RValue::kSignNonNegative);
    auto* e = new SymDistance(first.get(), second.get(), value, true);
    const bool twoPoints = first && second && first->type_code() == gtype::kPoint &&
                           second->type_code() == gtype::kPoint;
    if (twoPoints) MarkSign(*e->value_scalar(), RValue::kSignNonNegative);
    return RegisterValueEdge(e, accepted, false);
}

bool constraint_engine::CanAddDistanceEdge(const HBGObject& first, const HBGObject& second) {
    const HBGObject trial(new SymDistance(first.get(), second.get(), SymScalar(0), false));
    return CanAddEdge(trial.get());
}

HBGObject constraint_engine::AddAngle(const HBGObject& first, const HBGObject& second,
                                      SymScalar value, bool& accepted, int32_t side1, int32_t side2,
                                      bool degrees) {
    accepted = false;
    MarkSign(value, AngleSignCode(value));
    if (degrees) value = DegreesToRadians(value);
    if (IsPlainVariable(value)) value.SetVariableRange(HBReal(0.0), kTwoPiReal);
    auto* e = new SymAngle(first.get(), second.get(), SymAngleValue(value, 0), side1, side2);
    MarkSign(*e->value_scalar(), AngleSignCode(*e->value_scalar()));
    return RegisterValueEdge(e, accepted, false);
}

HBGObject constraint_engine::AddPerpendicularConstraint(const HBGObject& first,
                                                        const HBGObject& second, bool& accepted) {
    auto* e =
        new SymAngle(first.get(), second.get(), SymAngleValue(PiConstant() / SymScalar(2), 0));
    // A perpendicular or parallel added to a figure that shows it (a construction, a
    // file read back) holds as drawn.
    e->take_quadrant_shown();
    const HBGObject handle(e);
    EndTrial();
    accepted = AddObject(e);
    return handle;
}

HBGObject constraint_engine::AddParallelConstraint(const HBGObject& first, const HBGObject& second,
                                                   bool& accepted) {
    auto* e = new SymAngle(first.get(), second.get(), SymAngleValue(SymScalar(0), 0));
    // As for a perpendicular: a figure that shows the parallel holds as drawn.
    e->take_quadrant_shown();
    const HBGObject handle(e);
    EndTrial();
    accepted = AddObject(e);
    return handle;
}

HBGObject constraint_engine::AddRadius(const HBGObject& circle, SymScalar value, bool& accepted) {
    accepted = false;
    ResetSymbolicIfPending();
    MarkSign(value, RValue::kSignNonNegative);
    return RegisterValueEdge(new SymRadius(circle.get(), value), accepted, false);
}

// --- Directions and slopes -------------------------------------------------------------------

HBGObject constraint_engine::AddDirection(const HBGObject& object, SymScalar value, bool& accepted,
                                          bool degrees) {
    accepted = false;
    ResetSymbolicIfPending();
    if (degrees) value = DegreesToRadians(value);
    if (IsPlainVariable(value)) value.SetVariableRange(HBReal(0.0), kTwoPiReal);
    auto* e = new SymDirection(object.get(), SymAngleValue(value, 0), false);
    return RegisterValueEdge(e, accepted, false);
}

HBGObject constraint_engine::AddSlope(const HBGObject& object, SymScalar slope, bool& accepted) {
    accepted = false;
    ResetSymbolicIfPending();
    s_vector direction(HBReal(1.0), slope.Value());
    direction.Normalize();
    return RegisterValueEdge(new SymDirection(object.get(), slope, direction), accepted, false);
}

// --- Counts ----------------------------------------------------------------------------------

HBGObject constraint_engine::AddCount(const HBGObject& object, SymScalar value, bool& accepted) {
    accepted = false;
    ResetSymbolicIfPending();
    // The flag reports the registration's answer: a refused count edge is not in the graph,
    // and reporting success would leave the caller with an item whose edge does not exist.
    return RegisterValueEdge(new SymCount(object.get(), value), accepted, false);
}

// --- Points along segments and curves --------------------------------------------------------

HBGObject constraint_engine::AddProportionalPoint(const HBGObject& point, const HBGObject& first,
                                                  const HBGObject& second, SymScalar ratio,
                                                  bool& accepted) {
    accepted = false;
    if (!point || point == first || point == second) return HBGObject();
    if (IsPlainVariable(ratio)) ratio.SetVariableRange(HBReal(0.0), HBReal(1.0));
    ResetSymbolicIfPending();
    auto* relation =
        new SymGProportionalpoint(&SymbolicSolver(), first.get(), second.get(), point.get(), ratio);
    return RegisterValueEdge(relation, accepted, false);
}

HBGObject constraint_engine::AddPointProportionality(const HBGObject& point,
                                                     const HBGObject& carrier, SymScalar value,
                                                     bool& accepted) {
    accepted = false;
    if (!point || !carrier) return HBGObject();
    if (carrier->type_code() == gtype::kSegment) {
        const auto& segment = static_cast<const gsegment&>(*carrier);
        return AddProportionalPoint(point, HBGObject(segment.first_endpoint()),
                                    HBGObject(segment.second_endpoint()), value, accepted);
    }
    if (!AcceptsMovingPoint(*point, *carrier)) return HBGObject();
    HBReal low;
    HBReal high;
    CarrierRange(*carrier, low, high);
    if (IsPlainVariable(value)) value.SetVariableRange(low, high);
    ResetSymbolicIfPending();
    return RegisterValueEdge(new SymAnimation(point.get(), carrier.get(), value), accepted, false);
}

bool constraint_engine::CanAddPointProportionality(const HBGObject& point,
                                                   const HBGObject& carrier) {
    if (!point || !carrier || !AcceptsMovingPoint(*point, *carrier)) return false;
    const HBGObject trial(new SymAnimation(point.get(), carrier.get(), SymScalar(0)));
    return CanAddEdge(trial.get());
}

// --- Values with several components ------------------------------------------------------------
// Their edges keep one exact component per number (x and y, or an equation's
// coefficients).

HBGObject constraint_engine::AddVectorDifference(const HBGObject& first, const HBGObject& second,
                                                 SymScalar x, SymScalar y, bool& accepted) {
    accepted = false;
    ResetSymbolicIfPending();
    auto* e = new SymVectorDifference(first.get(), second.get(), SymVector(x, y, false));
    return RegisterValueEdge(e, accepted, false);
}

HBGObject constraint_engine::AddCoordinates(const HBGObject& point, SymScalar x, SymScalar y,
                                            bool& accepted) {
    accepted = false;
    ResetSymbolicIfPending();
    // The point takes the solved coordinates before it is registered.
    return RegisterValueEdge(new SymCoordinates(point.get(), SymVector(x, y, false)), accepted,
                             true);
}

bool constraint_engine::IsCircleEquation(const SymScalar& equation) {
    const XYEquationAnalyzer analyzer(this);
    SymCircle circle;
    return analyzer.CircleFromEquation(SubstituteXY(Canonicalized(equation)), circle);
}

// The equation operations below read the figure from the equation with x and y replaced
// by the engine's X and Y; the edge keeps the canonical form of that substituted equation.
// An equation that does not describe the target's kind of figure builds nothing.

HBGObject constraint_engine::AddCircleEquation(const HBGObject& circle, const SymScalar& equation,
                                               bool& accepted) {
    accepted = false;
    const SymScalar substituted = SubstituteXY(equation);
    const XYEquationAnalyzer analyzer(this);
    SymCircle figure;
    if (!circle || !analyzer.CircleFromEquation(substituted, figure)) return HBGObject();
    ResetSymbolicIfPending();
    auto* e = new SymCircleEquation(circle.get(), figure, Canonicalized(substituted));
    return RegisterValueEdge(e, accepted, false);
}

HBGObject constraint_engine::AddLineEquation(const HBGObject& line, const SymScalar& equation,
                                             bool& accepted, bool createdFromEquation) {
    accepted = false;
    const SymScalar substituted = SubstituteXY(equation);
    const XYEquationAnalyzer analyzer(this);
    SymLine figure;
    if (!line || !analyzer.LineFromEquation(substituted, figure)) return HBGObject();
    ResetSymbolicIfPending();
    auto* e =
        new SymLineEquation(line.get(), figure, Canonicalized(substituted), createdFromEquation);
    return RegisterValueEdge(e, accepted, true);
}

HBGObject constraint_engine::AddEllipseEquation(const HBGObject& conic, const SymScalar& equation,
                                                bool& accepted) {
    accepted = false;
    const SymScalar substituted = SubstituteXY(equation);
    SymGeometricSolver& solver = SymbolicSolver();
    const XYEquationAnalyzer analyzer(this, &solver);
    SymEllipse figure(&solver);
    if (!conic || !analyzer.ConicFromEquation(substituted, figure)) return HBGObject();
    ResetSymbolicIfPending();
    // The conic keeps its own kind; the equation gives its new exact value.
    if (const auto* exact = dynamic_cast<const SymGBasicEllipse*>(conic.get())) {
        figure.SetKind(exact->symbolic_value().Kind());
    }
    conic->set_symbolic_conic(figure);
    auto* e = new SymEllipseEquation(conic.get(), figure, Canonicalized(substituted));
    return RegisterValueEdge(e, accepted, false);
}

namespace {

// The curve's own variable under its capital name, so that the user's variable of the same
// name stays a variable of the document.
SymScalar Capitalized(const wchar_t* name) { return SymScalar(std::wstring(name), HBReal(0.0)); }

}  // namespace

HBGObject constraint_engine::AddFunctionEquation(const HBGObject& graph, SymScalar left,
                                                 SymScalar right, bool& accepted) {
    accepted = false;
    if (!graph) return HBGObject();
    const int32_t code = graph->type_code();
    if (code != gtype::kFunction && code != gtype::kPolarFunction) return HBGObject();
    left = Canonicalized(left);
    const bool polar = code == gtype::kPolarFunction;
    const SymScalar own = Capitalized(polar ? L"t" : L"x");
    const SymScalar capital = Capitalized(polar ? L"T" : L"X");
    left = left->Substitute(own, capital, false);
    right = right->Substitute(own, capital, false);
    ConsolidateVariablesAndFunctions(left);
    ConsolidateVariablesAndFunctions(right);
    // The equation becomes the curve's definition; parameters at 0 start at 1.
    if (auto* function = dynamic_cast<SymGFunction*>(graph.get())) {
        function->set_definition(left, right);
        function->start_zero_parameters_at_one();
    } else if (auto* polarFunction = dynamic_cast<SymGPolarFunction*>(graph.get())) {
        polarFunction->set_definition(left, right);
        polarFunction->start_zero_parameters_at_one();
    }
    ResetSymbolicIfPending();
    return RegisterValueEdge(new SymFunctionEquation(graph.get(), right, left), accepted, false);
}

HBGObject constraint_engine::AddParametricEquations(const HBGObject& curve, SymScalar x,
                                                    SymScalar y, SymScalar t, bool& accepted) {
    accepted = false;
    if (!curve) return HBGObject();
    const SymScalar own = Capitalized(L"t");
    const SymScalar capital = Capitalized(L"T");
    x = x->Substitute(own, capital, false);
    y = y->Substitute(own, capital, false);
    t = t->Substitute(own, capital, false);
    ConsolidateVariablesAndFunctions(x);
    ConsolidateVariablesAndFunctions(y);
    ConsolidateVariablesAndFunctions(t);
    x = Canonicalized(x);
    y = Canonicalized(y);
    if (auto* draggable = dynamic_cast<SymGDraggableParametricCurve*>(curve.get())) {
        draggable->set_equations(x, y, t);
        draggable->start_zero_parameters_at_one();
    } else if (auto* plain = dynamic_cast<SymGParametricCurve*>(curve.get())) {
        plain->set_equations_only(SymParametricCurve(x, y, t));
    } else {
        return HBGObject();
    }
    ResetSymbolicIfPending();
    return RegisterValueEdge(new SymParametricEquations(curve.get(), x, y, t), accepted, false);
}

}  // namespace qb
