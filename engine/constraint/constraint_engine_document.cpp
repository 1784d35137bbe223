// Operations of constraint_engine that exist for the document: the handle forms of the
// value and relation adds, the n-gon on given vertices and a locus' new parameter.

#include <algorithm>
#include <cmath>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/geometry/sym_parametric_curve.h"
#include "engine/graph/loci.h"
#include "engine/graph/regular_ngons.h"

namespace qb {

namespace {

// The document's handle forms answer no handle for an edge the engine refused.
HBGObject HandleIfAccepted(HBGObject handle, bool accepted) {
    return accepted ? handle : HBGObject();
}

// Vertices in use of an n-gon of the count: floor(value), at least 3.
int32_t NgonVertexCount(const SymScalar& count) {
    const double v = count.IsEmpty() ? 0.0 : count.Value().GetValue();
    if (!std::isfinite(v)) return 3;
    return static_cast<int32_t>(std::clamp(std::floor(v), 3.0, 1.0e6));
}

}  // namespace

// --- Handle forms ----------------------------------------------------------------------------

HBGObject constraint_engine::AddDistanceHandle(const HBGObject& first, const HBGObject& second,
                                               const SymScalar& value) {
    bool accepted = false;
    HBGObject handle = AddDistance(first, second, value, accepted);
    return HandleIfAccepted(handle, accepted);
}

HBGObject constraint_engine::AddRadiusHandle(const HBGObject& circle, const SymScalar& value) {
    bool accepted = false;
    HBGObject handle = AddRadius(circle, value, accepted);
    return HandleIfAccepted(handle, accepted);
}

HBGObject constraint_engine::AddCoordinatesHandle(const HBGObject& point, const SymScalar& x,
                                                  const SymScalar& y) {
    bool accepted = false;
    HBGObject handle = AddCoordinates(point, x, y, accepted);
    return HandleIfAccepted(handle, accepted);
}

HBGObject constraint_engine::AddVectorDifferenceHandle(const HBGObject& start,
                                                       const HBGObject& end, const SymScalar& u,
                                                       const SymScalar& v) {
    bool accepted = false;
    HBGObject handle = AddVectorDifference(start, end, u, v, accepted);
    return HandleIfAccepted(handle, accepted);
}

HBGObject constraint_engine::AddDirectionHandle(const HBGObject& line, const SymScalar& angle) {
    bool accepted = false;
    HBGObject handle = AddDirection(line, angle, accepted, false);
    return HandleIfAccepted(handle, accepted);
}

HBGObject constraint_engine::AddDirectionFromSlopeHandle(const HBGObject& line,
                                                         const SymScalar& slope) {
    bool accepted = false;
    HBGObject handle = AddSlope(line, slope, accepted);
    return HandleIfAccepted(handle, accepted);
}

HBGObject constraint_engine::AddAngleHandle(const HBGObject& first, const HBGObject& second,
                                            const SymScalar& value, int32_t side1, int32_t side2) {
    bool accepted = false;
    HBGObject handle = AddAngle(first, second, value, accepted, side1, side2, false);
    return HandleIfAccepted(handle, accepted);
}

HBGObject constraint_engine::AddIncidenceHandle(const HBGObject& first, const HBGObject& second) {
    bool accepted = false;
    HBGObject handle = AddIncidence(first, second, accepted);
    return HandleIfAccepted(handle, accepted);
}

HBGObject constraint_engine::AddTangencyHandle(const HBGObject& first, const HBGObject& second) {
    bool accepted = false;
    HBGObject handle = AddTangency(first, second, accepted);
    return HandleIfAccepted(handle, accepted);
}

// --- N-gons on given vertices ------------------------------------------------------------------

HBGObject constraint_engine::AddNgonOnVertices(const HBGObject& centre,
                                               const HBGObject& firstVertex,
                                               const SymScalar& count, bool& accepted) {
    accepted = false;
    if (!centre || !firstVertex || count.IsEmpty()) return HBGObject();
    // The stored form makes no points and no sides; its indices say that n vertices are
    // in use, which the caller's points then fill. The engine made no closing side.
    const int32_t lastIndex = NgonVertexCount(count) - 1;
    HBGObject ngon = AddNgon(centre, firstVertex, count, lastIndex, lastIndex, 0, accepted);
    if (auto* polygon = dynamic_cast<SymGNgon*>(ngon.get())) {
        polygon->set_count(HBReal(static_cast<double>(lastIndex + 1)));
    }
    return ngon;
}

// --- Loci ---------------------------------------------------------------------------------------

bool constraint_engine::SetLocusParameter(const HBGObject& locus, const SymScalar& variable,
                                          HBReal lower, HBReal upper) {
    auto* curve = dynamic_cast<SymGAbstractLocus*>(locus.get());
    if (curve == nullptr || variable.IsEmpty()) return false;
    // The parameter becomes the engine's own variable of that name, shared with the
    // figure; the curve's equations and its value (the parameter) take it.
    SymScalar parameter = variable;
    ConsolidateVariablesAndFunctions(parameter);
    curve->set_equations_only(
        SymParametricCurve(curve->x_expression(), curve->y_expression(), parameter));
    *curve->value_scalar() = parameter;
    curve->set_bounds(lower, upper);
    // The curve lets go of the old parameter's expression and enters the new one.
    curve->clear_expression_object();
    EnterIntoVariableEngine(curve);
    SetGraphChanged();
    resultsChanged_ = true;
    return true;
}

}  // namespace qb
