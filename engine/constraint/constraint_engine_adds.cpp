// The facade operations that add objects built from other objects, structural
// constraints (incidence, tangency, congruence), polygons and images, and the checks the
// user interface runs before it offers a constraint.
//
// Every add ends a pending trial first: a trial's snapshot must not swallow an object
// the user asked for.

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/expr/algebra_exception.h"
#include "engine/geometry/sym_ellipse.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/xy_equation_analyzer.h"
#include "engine/graph/congruences.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gellipse.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/parametric_curves.h"
#include "engine/graph/relation_vertices.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"
#include "engine/graph/symbolic/sym_gfunction.h"
#include "engine/graph/symbolic/sym_relation_vertices.h"
#include "engine/graph/symbolic/sym_vertices.h"
#include "engine/graph/symbolic/symbolic_measures.h"
#include "engine/graph/transform_definition.h"
#include "engine/graph/transforms.h"

namespace qb {

namespace {

// The stored index of a point-on-curve edge made by an incidence.
constexpr int32_t kIncidenceCurveIndex = 99;

// A live edge of one of the type codes joining the two objects.
bool JoinedBy(const gobject& a, const gobject& b, std::initializer_list<int32_t> codes) {
    const sorted_by_ce_type_gob_list* list = a.incident_edges();
    if (list == nullptr) return false;
    for (gobject* object : list->live()) {
        const auto* e = static_cast<const edge*>(object);
        if (e->other_end(&a) != &b) continue;
        for (int32_t code : codes) {
            if (e->type_code() == code) return true;
        }
    }
    return false;
}

// A parabola's vertex: its first defining point, joined to it by the focus edge of
// index 0 (the vertex lies on the parabola).
bool IsParabolaVertex(const gobject& conic, const gobject& point) {
    const auto* parabola = dynamic_cast<const gcentral_conic*>(&conic);
    if (parabola == nullptr || !parabola->is_parabola()) return false;
    const sorted_by_ce_type_gob_list* list = conic.incident_edges();
    if (list == nullptr) return false;
    for (gobject* object : list->live()) {
        if (object->type_code() != gtype::kConicFocus) continue;
        const auto* focus = static_cast<const gconic_focus*>(object);
        if (focus->focus_index() == 0 && focus->other_end(&conic) == &point) return true;
    }
    return false;
}

// One object lies on the other already: an incidence, point-on-curve or animation edge,
// or the vertex of a parabola.
bool IsIncidentWith(const gobject& a, const gobject& b) {
    return JoinedBy(a, b, {gtype::kIncidence, gtype::kOnCurve, gtype::kAnimation}) ||
           IsParabolaVertex(a, b);
}

// A live edge of the planner category with the object at one of its ends.
bool HasEdgeOfCategoryOn(const gob_list& objects, const gobject* object, int32_t category) {
    for (gobject* candidate : objects.live()) {
        if (!candidate->is_determining() || candidate->ce_type() != category) continue;
        if (static_cast<const edge*>(candidate)->joins(object)) return true;
    }
    return false;
}

}  // namespace

gobject* constraint_engine::PopQueue() {
    HBGObject next;
    return queue_.pop_front(next) ? next.get() : nullptr;
}

// --- Objects built from others -------------------------------------------------------------

namespace {

// The document engine builds the exact twins of the objects it adds; an engine without a
// document part (a pattern or a scratch graph) builds the plain ones.
SymGeometricSolver* SolverOrNull(constraint_engine& engine) {
    return engine.HasDocumentPart() ? &engine.SymbolicSolver() : nullptr;
}

// Adds the object (ending a trial first) and names it from its geometry series when asked.
HBGObject AddBuilt(constraint_engine& engine, gobject* object, bool withName) {
    const HBGObject handle(object);
    engine.EndTrial();
    if (!engine.AddObject(object)) return HBGObject();
    if (withName) {
        if (GeometryNameGenerator* names = engine.GeometryNames()) {
            const int32_t series = constraint_engine::GeometrySeriesOf(object->type_code());
            engine.SetObjectName(handle, names->NextName(series));
        }
    }
    return handle;
}

}  // namespace

HBGObject constraint_engine::AddSegment(const HBGObject& first, const HBGObject& second,
                                        bool withName) {
    SymGeometricSolver* solver = SolverOrNull(*this);
    return AddBuilt(*this,
                    solver ? new SymGSegment(solver, first.get(), second.get())
                           : new gsegment(first.get(), second.get()),
                    withName);
}

HBGObject constraint_engine::AddVector(const HBGObject& start, const HBGObject& end,
                                       bool withName) {
    SymGeometricSolver* solver = SolverOrNull(*this);
    return AddBuilt(*this,
                    solver ? static_cast<gobject*>(new SymGVector(solver, start.get(), end.get()))
                           : new gvector(start.get(), end.get()),
                    withName);
}

HBGObject constraint_engine::AddCircle(const HBGObject& centre, const HBGObject& through,
                                       bool withName) {
    SymGeometricSolver* solver = SolverOrNull(*this);
    return AddBuilt(*this,
                    solver ? new SymGCircle(solver, centre.get(), through.get())
                           : new gcircle(centre.get(), through.get()),
                    withName);
}

HBGObject constraint_engine::AddMidpoint(const HBGObject& first, const HBGObject& second,
                                         const HBGObject& midpoint) {
    SymGeometricSolver* solver = SolverOrNull(*this);
    return AddBuilt(*this,
                    solver ? new SymGMidpoint(solver, first.get(), second.get(), midpoint.get())
                           : new gmidpoint(first.get(), second.get(), midpoint.get()),
                    false);
}

HBGObject constraint_engine::AddPerpendicularBisector(const HBGObject& first,
                                                      const HBGObject& second,
                                                      const HBGObject& bisector) {
    SymGeometricSolver* solver = SolverOrNull(*this);
    return AddBuilt(
        *this,
        solver ? new SymGPerpendicularBisector(solver, first.get(), second.get(), bisector.get())
               : new gperpendicular_bisector(first.get(), second.get(), bisector.get()),
        false);
}

HBGObject constraint_engine::AddAngleBisector(const HBGObject& first, const HBGObject& second,
                                              const HBGObject& bisector, int32_t sign1,
                                              int32_t sign2) {
    SymGeometricSolver* solver = SolverOrNull(*this);
    return AddBuilt(
        *this,
        solver
            ? new SymGAngleBisector(solver, first.get(), second.get(), sign1, sign2, bisector.get())
            : new gangle_bisector(first.get(), second.get(), sign1, sign2, bisector.get()),
        false);
}

HBGObject constraint_engine::AddCurveTangent(const HBGObject& curve, const HBGObject& point,
                                             const HBGObject& tangent) {
    SymGeometricSolver* solver = SolverOrNull(*this);
    gobject* relation = solver
                            ? new SymGCurveTangent(solver, curve.get(), point.get(), tangent.get())
                            : new gcurve_tangent(curve.get(), point.get(), tangent.get());
    const HBGObject handle(relation);
    EndTrial();
    InsertObject(relation);
    return handle;
}

HBGObject constraint_engine::AddReflection(const HBGObject& mirror) {
    EndTrial();
    // The reflection keeps the mirror's exact line; a mirror without one has nothing to
    // reflect in.
    const SymBasicGeomObj* exact = SymBasicGeomObjOf(mirror.get());
    if (!exact) return HBGObject();
    const HBGObject reflection(
        new SymGReflection(&SymbolicSolver(), exact->to_line(), &VariableProvider()));
    AddObject(reflection.get());
    InsertObject(new gtransform_definition(reflection.get(), mirror.get()));
    return reflection;
}

// --- Structural constraints ----------------------------------------------------------------

HBGObject constraint_engine::AddIncidence(const HBGObject& first, const HBGObject& second,
                                          bool& accepted) {
    EndTrial();
    accepted = false;
    if (!first || !second) return HBGObject();
    if (IsIncidentWith(*second, *first)) return HBGObject();
    const int32_t code = second->type_code();
    if (code == gtype::kPoint) {
        if (first->type_code() == gtype::kPoint) return HBGObject();
        return AddIncidence(second, first, accepted);
    }
    if (code == gtype::kLocus && JoinedBy(*second, *first, {gtype::kDependency})) {
        return HBGObject();
    }
    edge* e = nullptr;
    if (gtype::IsCurve(code)) {
        e = new gon_curve(first.get(), second.get(), kIncidenceCurveIndex);
    } else {
        e = new SymIncidence(first.get(), second.get());
    }
    const HBGObject handle(e);
    accepted = AddObject(e);
    return handle;
}

HBGObject constraint_engine::AddTangency(const HBGObject& first, const HBGObject& second,
                                         bool& accepted) {
    EndTrial();
    accepted = false;
    if (!first || !second) return HBGObject();
    const int32_t code = second->type_code();
    edge* e = nullptr;
    if (code == gtype::kEllipse || code == gtype::kCentralConic) {
        e = new gellipse_tangency(first.get(), second.get());
    } else {
        e = new SymTangency(first.get(), second.get());
    }
    const HBGObject handle(e);
    accepted = AddObject(e);
    return handle;
}

namespace {

// A live congruence of the same two segments, in either order.
bool HasCongruenceOf(const gob_list& objects, const gobject* a, const gobject* b) {
    for (gobject* object : objects.live()) {
        const int32_t code = object->type_code();
        if (code != gtype::kCongruence3 && code != gtype::kCongruence4) continue;
        const auto* c = static_cast<const gcongruence*>(object);
        const gobject* first = c->first_segment();
        const gobject* second = c->second_segment();
        if ((first == a && second == b) || (first == b && second == a)) return true;
    }
    return false;
}

}  // namespace

HBGObject constraint_engine::AddCongruence(const HBGObject& first, const HBGObject& second) {
    EndTrial();
    const auto* a = dynamic_cast<const gsegment*>(first.get());
    const auto* b = dynamic_cast<const gsegment*>(second.get());
    if (!a || !b || a == b) return HBGObject();
    // A congruence is a vertex, so the duplicate test of edges does not see it.
    if (HasCongruenceOf(objects_, a, b)) return HBGObject();
    SymGeometricSolver* solver = &SymbolicSolver();
    gobject* common = CommonEndpoint(*a, *b);
    const HBGObject congruence =
        common ? HBGObject(new SymGCongruence3(solver, first.get(), second.get(), common))
               : HBGObject(new SymGCongruence4(solver, first.get(), second.get()));
    return AddObject(congruence.get()) ? congruence : HBGObject();
}

// --- Polygons and parts --------------------------------------------------------------------

HBGObject constraint_engine::AddNgonPoint(const HBGObject& point, const HBGObject& ngon,
                                          int32_t index) {
    auto* e = new gngon_point(ngon.get(), point.get(), index);
    const HBGObject handle(e);
    e->set_weight(2);
    EndTrial();
    InsertObject(e);
    return handle;
}

// --- Images --------------------------------------------------------------------------------

namespace {

// Passes every image announcement on and remembers what was announced: an object built on
// the images of its parts (a segment on its end points' images) announces no image of its
// own, and the caller announces it afterwards, exactly once.
class ImageAnnouncements final : public HBObjectCreationHandler {
  public:
    explicit ImageAnnouncements(HBObjectCreationHandler* target) : target_(target) {}
    void Notified(const HBGObject& object) override {
        if (target_) target_->Notified(object);
    }
    void Created(const HBGObject& parent, const HBGObject& child) override {
        announced_.insert(child.get());
        if (target_) target_->Created(parent, child);
    }
    bool WasAnnounced(const gobject* image) const { return announced_.count(image) != 0; }

  private:
    HBObjectCreationHandler* target_;
    std::unordered_set<const gobject*> announced_;
};

}  // namespace

void constraint_engine::TransformMarkedObjects(const HBGObject& transformObject,
                                               HBObjectCreationHandler* handler) {
    EndTrial();
    if (!transformObject) return;
    // The images join the set while it is walked: copy the marked objects first. What
    // existed before is never announced as an image (an image made by an earlier
    // application, or an object a transform keeps in place).
    std::vector<gobject*> marked;
    std::unordered_set<const gobject*> existing;
    for (gobject* object : LiveObjects()) {
        existing.insert(object);
        if (object->has_flag2(gflag2::kRemovalRequested)) marked.push_back(object);
    }
    ImageAnnouncements announcements(handler);
    for (gobject* object : marked) {
        gobject* image = object->make_image(*this, *transformObject, &announcements);
        if (image == nullptr || existing.count(image) != 0 || announcements.WasAnnounced(image)) continue;
        announcements.Created(HBGObject(object), HBGObject(image));
    }
}

HBGObject constraint_engine::TransformObject(const HBGObject& transformObject,
                                             const HBGObject& object,
                                             HBObjectCreationHandler* handler, bool withEdges) {
    EndTrial();
    if (!transformObject || !object) return HBGObject();
    gobject* image = ImageOf(transformObject.get(), object.get(), handler, withEdges);
    // Objects built from others (a circle on its centre and a point) make no copy of
    // their own: they build their image on the images of their parts.
    if (!image) image = object->make_image(*this, *transformObject, handler);
    return HBGObject(image);
}

void constraint_engine::AddTransformImage(const HBGObject& transformObject, const HBGObject& source,
                                          const HBGObject& image) {
    AddImageEdges(transformObject.get(), source.get(), image.get(), 2);
}

// --- Checks before adding ------------------------------------------------------------------

bool constraint_engine::CanAddDistance(const HBGObject& first, const HBGObject& second) const {
    return FindEdgeOfCategory(first.get(), second.get(), gcategory::kIncidenceTangencyDistance) ==
           nullptr;
}

bool constraint_engine::CanAddAngle(const HBGObject& first, const HBGObject& second) const {
    return FindEdgeOfCategory(first.get(), second.get(), gcategory::kAngle) == nullptr;
}

bool constraint_engine::CanAddDirection(const HBGObject& object) const {
    return !HasEdgeOfCategoryOn(objects_, object.get(), gcategory::kDirection);
}

bool constraint_engine::CanAddRadius(const HBGObject& circle) const {
    return !HasEdgeOfCategoryOn(objects_, circle.get(), gcategory::kRadius);
}

bool constraint_engine::CanAddVectorDifference(const HBGObject& first,
                                               const HBGObject& second) const {
    return FindEdgeOfCategory(first.get(), second.get(), gcategory::kVectorDifference) == nullptr;
}

bool constraint_engine::CanAddCoordinates(const HBGObject& point) const {
    return !HasEdgeOfCategoryOn(objects_, point.get(), gcategory::kCoordinates);
}

bool constraint_engine::CanAddEquation(const HBGObject& object) const {
    return !HasEdgeOfCategoryOn(objects_, object.get(), gcategory::kEquation);
}

// --- Equation tests ------------------------------------------------------------------------

SymScalar constraint_engine::SubstituteXY(const SymScalar& expression) {
    const SymScalar x(std::wstring(L"x"), HBReal(0.0));
    const SymScalar y(std::wstring(L"y"), HBReal(0.0));
    const SymScalar bigX(std::wstring(L"X"), HBReal(0.0));
    const SymScalar bigY(std::wstring(L"Y"), HBReal(0.0));
    const SymScalar withX = expression->Substitute(x, bigX, false);
    return withX->Substitute(y, bigY, false);
}

bool constraint_engine::IsLineEquation(const SymScalar& equation) {
    const XYEquationAnalyzer analyzer(this);
    SymLine line;
    return analyzer.LineFromEquation(SubstituteXY(equation), line);
}

bool constraint_engine::IsEllipseEquation(const SymScalar& equation) {
    SymGeometricSolver& solver = SymbolicSolver();
    const XYEquationAnalyzer analyzer(this, &solver);
    SymEllipse conic(&solver);
    return analyzer.ConicFromEquation(SubstituteXY(equation), conic);
}

// --- Redefining functions ------------------------------------------------------------------

void constraint_engine::UpdateFunction(const HBGObject& function, const SymScalar& expression,
                                       HBReal lower, HBReal upper) {
    RefreshAllResultsNext();
    gobject* object = function.get();
    SymGAbstractParametricCurve* curve = nullptr;
    if (auto* graph = dynamic_cast<SymGFunction*>(object)) {
        graph->set_expression(expression);
        curve = graph;
    } else if (auto* polar = dynamic_cast<SymGPolarFunction*>(object)) {
        // The angle variable stays; only the radius is new.
        polar->set_definition(polar->parameter_variable(), expression);
        curve = polar;
    } else {
        return;
    }
    curve->set_bounds(lower, upper);
    object->reset_symbolic(VariableProvider());
    SetGraphChanged();
}

}  // namespace qb
