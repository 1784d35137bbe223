// The facade operations that add polygons and the points of curve approximations, and
// the small services around curves that the document and the approximation's steps call.
//
// A curvilinear polygon gathers its boundary from the objects that carry the removal
// mark, which serves here as the selection (see SymGCurvilinearPolygon::GatherBoundary).
// Its pieces belong to it and never enter the object set.

#include "engine/constraint/constraint_engine.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/curve_approximations.h"
#include "engine/graph/curvilinear_polygons.h"
#include "engine/graph/function_graphs.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/polygon_measures.h"
#include "engine/graph/symbolic/symbolic_measures.h"

namespace qb {

namespace {

// The stored index of a point-on-curve edge made by an incidence.
constexpr int32_t kPolygonIncidenceCurveIndex = 99;

}  // namespace

HBGObject constraint_engine::AddPolygon(const gob_list& objects, bool& accepted) {
    auto* polygon = new SymGCurvilinearPolygon(&SymbolicSolver());
    const HBGObject handle(polygon);
    gobject* start = nullptr;
    gobject* previous = nullptr;
    for (gobject* object : objects.live()) {
        if (!start) {
            start = previous = object;
            continue;
        }
        if (object->type_code() != gtype::kPoint) continue;
        polygon->append_piece(new SymGPolygonSegment(&SymbolicSolver(), previous, object));
        previous = object;
    }
    if (start && previous != start) {
        polygon->append_piece(new SymGPolygonSegment(&SymbolicSolver(), previous, start));
    }
    accepted = polygon->pieces().count() > 2;
    if (accepted) {
        EndTrial();
        accepted = AddObject(polygon);
    }
    return handle;
}

HBGObject constraint_engine::AddCurvilinearPolygon(bool& accepted, int32_t mode) {
    auto* polygon = new SymGCurvilinearPolygon(&SymbolicSolver());
    const HBGObject handle(polygon);
    accepted = polygon->GatherBoundary(objects_, mode);
    if (accepted) {
        EndTrial();
        accepted = AddObject(polygon);
    }
    return handle;
}

HBGObject constraint_engine::AddCurvilinearPolygonEmpty() {
    const HBGObject handle(new SymGCurvilinearPolygon(&SymbolicSolver()));
    EndTrial();
    AddObject(handle.get());
    return handle;
}

bool constraint_engine::CanAddCurvilinearPolygon() {
    const HBGObject probe(new SymGCurvilinearPolygon(&SymbolicSolver()));
    return static_cast<SymGCurvilinearPolygon*>(probe.get())->HasClosedBoundary(objects_);
}

HBGObject constraint_engine::AddCurveApproximationPoint(const HBGObject& point,
                                                        const HBGObject& approximation,
                                                        int32_t index) {
    if (!point || !approximation) return HBGObject();
    auto* a = dynamic_cast<gcurve_approximation*>(approximation.get());
    if (!a) return HBGObject();
    const HBGObject handle(new gcurve_approximation_point(point.get(), a, index));
    EndTrial();
    InsertObject(handle.get());
    // The point lies on the approximated curve.
    gobject* curve = a->curve();
    if (curve && curve != point.get() && !lies_on(*curve, *point)) {
        edge* tie =
            curve->type_code() == gtype::kCircle
                ? static_cast<edge*>(new SymIncidence(point.get(), curve))
                : static_cast<edge*>(new gon_curve(point.get(), curve, kPolygonIncidenceCurveIndex));
        const HBGObject held(tie);
        AddObject(tie);
    }
    return handle;
}

int32_t constraint_engine::CurveParameterCount(const HBGObject& object) {
    if (!object) return 0;
    switch (object->type_code()) {
        case gtype::kFunction:
        case gtype::kPolarFunction:
        case gtype::kDraggableParametricCurve:
            if (const auto* curve = dynamic_cast<const SymDraggableCurve*>(object.get())) {
                return curve->parameter_count();
            }
            return 0;
        default:
            return 0;
    }
}

void constraint_engine::SetApproximationEnd(gobject* object, const SymScalar& value) {
    if (auto* a = dynamic_cast<SymGCurveApproximation*>(object)) a->set_second_parameter(value);
}

}  // namespace qb
