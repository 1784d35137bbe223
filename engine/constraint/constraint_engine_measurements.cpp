// The measurement operations of constraint_engine: exact values of quantities of the
// figure, expressed in the variable provider's variables of the last solve.

#include <cmath>
#include <memory>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/symbolic_variable_provider_impl.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/angle_quantity.h"
#include "engine/expr/expression_deep_copier.h"
#include "engine/expr/nodes/either_or_rvalue.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/geometry/sym_base_vector.h"
#include "engine/geometry/sym_circle.h"
#include "engine/geometry/sym_vector_arithmetic.h"
#include "engine/graph/curve_approximations.h"
#include "engine/graph/curvilinear_polygons.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gobject.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/measure_edges.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/polygon_measures.h"
#include "engine/graph/regular_ngons.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"

namespace qb {

namespace {

SymBasicGeomObj& ExactPart(const HBGObject& object) {
    SymBasicGeomObj* part = SymBasicGeomObjOf(object.get());
    if (!part) throw std::logic_error("measurement of an object without an exact value");
    return *part;
}

SymPoint ExactPoint(const HBGObject& object) { return ExactPart(object).ToSymPoint(); }

SymGNgon& ExactNgon(const HBGObject& object) {
    auto* ngon = dynamic_cast<SymGNgon*>(object.get());
    if (!ngon) throw std::logic_error("measurement of an n-gon without an exact value");
    return *ngon;
}

// The direction vector (ny, -nx) of a line, the way its numeric direction runs.
SymVector LineDirection(const SymLine& line) { return line.Normal().Perpendicular().Negated(); }

bool IsLineLike(int32_t code) {
    return code == gtype::kLine || code == gtype::kSegment || code == gtype::kVector;
}

// The engine's own provider, for normalisation; null for a foreign provider.
SymbolicVariableProviderImpl* NormalisingProvider(const constraint_engine& engine) {
    return dynamic_cast<SymbolicVariableProviderImpl*>(engine.VariableProviderOrNull());
}

// |B - A|; when the direction t from A to B is known, also |(B - A) . u| with u the unit
// vector at t, kept as the first of two equal forms: it is the form in which a stated
// direction simplifies.
SymScalar PointDistance(SymbolicVariableProviderImpl* provider, const HBGObject& first,
                        const HBGObject& second) {
    const SymVector d = ExactPoint(second) - ExactPoint(first);
    SymScalar direction(0);
    if (!provider || !provider->GetAngle(first.get(), second.get(), direction)) return d.Length();
    const SymVector u(std::make_unique<SymPolarVector>(SymScalar(1), direction));
    return SymScalar(new EitherOrRValue(Abs(Dot(d, u)), d.Length()));
}

}  // namespace

namespace {

// Replaces the value by an unshared copy; false when the copy is refused (an expression
// that contains itself, or one nested too deep for the thread's stack), and the
// measurement then keeps only its real value, as results too large to handle exactly are
// kept elsewhere. The copy is made node by node: each distinct node once, numbers shared,
// so a value shared by many paths through its intermediate variables costs only its
// distinct nodes.
bool CopiedExactly(SymScalar& value) {
    try {
        value = DeepCopyExpression(value);
        return true;
    } catch (const AlgebraException&) {
        return false;
    }
}

// Brackets one measurement: the previous measurement's zero assignments are released
// first, and the result leaves as an unshared copy without intermediate variables, so that
// a later drag or measurement cannot change what the caller holds. The copy keeps the
// zeros of its own normalisation, so the shared variables are released again when the
// measurement ends: every other reading of the figure (coordinates, a refresh of the
// figure's exact values) must see the variables' own values. A drag's move may have left
// the exact values out: they are built first.
class MeasurementScope {
  public:
    explicit MeasurementScope(constraint_engine& engine)
        : engine_(engine), provider_(CompletedProvider(engine)) {
        if (provider_) provider_->ReleaseNormalisation();
    }
    MeasurementScope(const MeasurementScope&) = delete;
    MeasurementScope& operator=(const MeasurementScope&) = delete;
    ~MeasurementScope() {
        if (provider_) provider_->ReleaseNormalisation();
    }
    void Normalise(const SymScalar& expression) {
        if (provider_) provider_->PrepareMeasurement(expression);
    }
    // The copy is made first: recomputing cached values and simplifying intermediate
    // definitions write into the nodes they reach, and the nodes of the figure's exact
    // values are shared with every other reading (while a normalisation is in force they
    // would keep the zeros it assigned).
    SymScalar Finish(SymScalar result) const {
        if (!CopiedExactly(result)) return SymScalar(result.Value());
        result.Reevaluate();
        return engine_.EvaluateIntermediates(result);
    }

  private:
    static SymbolicVariableProviderImpl* CompletedProvider(constraint_engine& engine) {
        engine.CompleteExactValues();
        return NormalisingProvider(engine);
    }

    constraint_engine& engine_;
    SymbolicVariableProviderImpl* provider_;
};

}  // namespace

void constraint_engine::MeasureCoordinates(const HBGObject& object, SymScalar& x, SymScalar& y) {
    MeasurementScope scope(*this);
    const int32_t code = object->type_code();
    if (code == gtype::kPoint) {
        const SymPoint p = ExactPoint(object);
        x = scope.Finish(p.X());
        y = scope.Finish(p.Y());
    } else if (code == gtype::kVector) {
        // A vector is a vertex between its two end points, not an edge.
        auto* vector = dynamic_cast<gsegment*>(object.get());
        if (!vector || !vector->first_endpoint() || !vector->second_endpoint()) return;
        const SymVector d = ExactPoint(HBGObject(vector->second_endpoint())) -
                            ExactPoint(HBGObject(vector->first_endpoint()));
        x = scope.Finish(d.X());
        y = scope.Finish(d.Y());
    }
}

SymScalar constraint_engine::MeasureDistance(const HBGObject& first, const HBGObject& second) {
    if (second->type_code() < first->type_code()) return MeasureDistance(second, first);
    MeasurementScope scope(*this);
    const int32_t a = first->type_code(), b = second->type_code();
    SymbolicVariableProviderImpl* provider = NormalisingProvider(*this);
    SymScalar stated(0);
    const bool circleFirst = a == gtype::kCircle || a == gtype::kBasicCircle;
    if (circleFirst && b == gtype::kPoint) {
        // The provider states distances of a circle for its centre (a point on the circle
        // is at the distance r), while the measurement is the distance from the circle
        // itself: the radius comes off the centre distance.
        const SymCircle circle = ExactPart(first).ToSymCircle();
        auto* round = dynamic_cast<gcircle*>(first.get());
        gobject* centre = round ? round->centre_object() : nullptr;
        SymScalar fromCentre(0);
        if (!provider || !centre || !provider->GetDistance(centre, second.get(), fromCentre)) {
            fromCentre = (ExactPoint(second) - circle.Centre()).Length();
        }
        const SymScalar result = fromCentre - circle.Radius();
        scope.Normalise(result);
        return scope.Finish(result);
    }
    if (provider && provider->GetDistance(first.get(), second.get(), stated)) {
        if (a == gtype::kPoint && IsLineLike(b)) {
            stated.Reevaluate();
            if (stated.Value() < HBReal(0)) stated = -stated;
        }
        scope.Normalise(stated);
        return scope.Finish(stated);
    }
    SymScalar result(0);
    if (a == gtype::kPoint && b == gtype::kPoint) {
        result = PointDistance(provider, first, second);
    } else if (a == gtype::kPoint && IsLineLike(b)) {
        const SymLine line = ExactPart(second).ToSymLine();
        SymScalar signedDistance =
            (Dot(line.Normal(), ExactPoint(first)) + line.Constant()) / line.Normal().Length();
        // The number is refreshed before the zero assignments: refreshing writes the
        // values it finds into the variable nodes, and must not write the zeros there.
        signedDistance.Reevaluate();
        scope.Normalise(signedDistance);
        return scope.Finish(Abs(signedDistance));
    }
    scope.Normalise(result);
    return scope.Finish(result);
}

SymScalar constraint_engine::MeasureArea(const HBGObject& object) {
    MeasurementScope scope(*this);
    SymScalar result(0);
    const int32_t code = object->type_code();
    if (code == gtype::kCircle) {
        result = ExactPart(object).area();
        scope.Normalise(result);
    } else if (code == gtype::kNgon) {
        result = ExactNgon(object).area();
        scope.Normalise(result);
    } else if (code == gtype::kCurvilinearPolygon) {
        result = polygon_symbolic_area(static_cast<gcurvilinear_polygon&>(*object));
        scope.Normalise(result);
    }
    return scope.Finish(Abs(result));
}

HBReal constraint_engine::MeasureAreaValue(const HBGObject& object) {
    // The exact area's value is its expression summed in doubles, whose terms for a thin
    // polygon far out dwarf the area; plain straight sides have the area to the last place.
    if (object->type_code() == gtype::kCurvilinearPolygon) {
        auto& polygon = static_cast<gcurvilinear_polygon&>(*object);
        if (has_only_plain_straight_sides(polygon)) return polygon_numeric_area(polygon);
    }
    return MeasureArea(object).Value();
}

SymScalar constraint_engine::MeasurePerimeter(const HBGObject& object) {
    MeasurementScope scope(*this);
    SymScalar result(0);
    const int32_t code = object->type_code();
    if (code == gtype::kCircle) {
        result = ExactPart(object).circumference();
        scope.Normalise(result);
    } else if (code == gtype::kNgon) {
        result = ExactNgon(object).perimeter();
        scope.Normalise(result);
    } else if (code == gtype::kCurvilinearPolygon) {
        result = polygon_symbolic_length_sum(static_cast<gcurvilinear_polygon&>(*object));
        scope.Normalise(result);
    }
    return scope.Finish(result);
}

HBReal constraint_engine::MeasurePerimeterValue(const HBGObject& object) {
    return MeasurePerimeter(object).Value();
}

SymScalar constraint_engine::MeasureRadius(const HBGObject& circle) {
    MeasurementScope scope(*this);
    const SymScalar radius = ExactPart(circle).radius();
    scope.Normalise(radius);
    return scope.Finish(radius);
}

SymScalar constraint_engine::MeasureArcLength(const HBGObject& object) {
    MeasurementScope scope(*this);
    // Only an arc (an approximation measured along its true curve) has an arc length: the
    // run from its point 0 to its point 1. Arc lengths are not normalised.
    if (object->type_code() == gtype::kCurveApproximation) {
        if (auto* arc = dynamic_cast<SymGCurveApproximation*>(object.get()); arc && arc->exact()) {
            return scope.Finish(arc->piece_length(0, 1));
        }
    }
    return scope.Finish(SymScalar(0));
}

HBReal constraint_engine::MeasureArcLengthValue(const HBGObject& object) {
    return MeasureArcLength(object).Value();
}

SymScalar constraint_engine::MeasureSlope(const HBGObject& object) {
    MeasurementScope scope(*this);
    SymbolicVariableProviderImpl* provider = NormalisingProvider(*this);
    SymScalar slope(0);
    if (provider && provider->GetDirectionSlope(object.get(), slope)) return scope.Finish(slope);
    const SymVector direction = LineDirection(ExactPart(object).ToSymLine());
    // A vertical line's slope is plus infinity whichever way the line runs, as the engine's
    // own slope of a direction: the sign of a zero run says only how the line is oriented,
    // which a reopened or re-solved figure may turn.
    if (HBReal::Abs(direction.X().Value()) < HBReal(kVerticalSlopeRun))
        return scope.Finish(SymScalar(HBReal(HBReal::Kind::PlusInfinity)));
    return scope.Finish(direction.Y() / direction.X());
}

SymScalar constraint_engine::MeasureDirection(const HBGObject& object, bool degrees) {
    MeasurementScope scope(*this);
    SymbolicVariableProviderImpl* provider = NormalisingProvider(*this);
    SymScalar angle(0);
    if (!provider || !provider->GetDirectionAngle(object.get(), angle)) {
        angle = LineDirection(ExactPart(object).ToSymLine()).Angle();
        angle.Reevaluate();
        if (angle.Value() < HBReal(0)) angle = angle + SymScalar(2) * PiConstant();
    }
    if (degrees) angle = RadiansToDegrees(angle);
    return scope.Finish(angle);
}

SymScalar constraint_engine::OrientAngle(const SymScalar& value, gobject* first, gobject* second,
                                         int32_t side1, int32_t side2) {
    const bool sameSide = side1 * side2 > 0;
    const s_line a = first->as_line();
    const s_line b = second->as_line();
    // The direction vectors (ny, -nx) of the two lines.
    const HBReal cross = a.n.y * (-b.n.x) - (-a.n.x) * b.n.y;
    bool positive = cross > HBReal(0);
    if (sameSide) positive = !positive;
    SymScalar result = positive ? value : -value;
    if (sameSide) result = result + PiConstant();
    return result;
}

SymScalar constraint_engine::MeasurePolygonArea(const std::vector<HBGObject>& corners) {
    MeasurementScope scope(*this);
    SymScalar twice(0);
    const size_t n = corners.size();
    for (size_t i = 0; n >= 3 && i < n; ++i) {
        twice = twice + Cross(ExactPoint(corners[i]), ExactPoint(corners[(i + 1) % n]));
    }
    SymScalar area = twice / SymScalar(2);
    area.Reevaluate();  // before the zero assignments, as for a distance to a line
    scope.Normalise(area);
    return scope.Finish(Abs(area));
}

SymScalar constraint_engine::MeasurePolygonPerimeter(const std::vector<HBGObject>& corners) {
    MeasurementScope scope(*this);
    SymScalar perimeter(0);
    const size_t n = corners.size();
    for (size_t i = 0; n >= 2 && i < n; ++i) {
        const SymPoint a = ExactPoint(corners[i]);
        const SymPoint b = ExactPoint(corners[(i + 1) % n]);
        perimeter = perimeter + (b - a).Length();
    }
    scope.Normalise(perimeter);
    return scope.Finish(perimeter);
}

}  // namespace qb
