/*
 * Ties two given objects and one derived from them into a relation vertex, and answers which
 * construction step fits the relation's current state. link() hangs three dependency edges on the
 * relation; for the point and bisector relations chosen_step() reads the planned flag on those
 * edges to decide which object comes last in the step, and choose_construction() turns the answer
 * into a construction. Without link() there are no edges to read, so the choice falls back to
 * index 0. Deletion marks and implied removal flow from the three objects to the relation, and
 * copying runs through one memoised path that calls each class's make_copy. The intersection
 * vertex keeps its own three slots and repeats the marking and copying rules, but chooses no step
 * here.
 */
#include "engine/graph/relation_vertices.h"

#include "engine/construct/construction.h"
#include "engine/construct/point_construction_steps.h"
#include "engine/expr/algebra_exception.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gline.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/graph_engine_services.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/graph_queries.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/measure_tolerance.h"
#include "engine/numeric/line_constructions.h"

namespace qb {
namespace {

bool IsMarked(const gobject* object) {
    // A null object counts as unmarked, so an empty slot cannot by itself pull a relation into
    // deletion.
    return object && object->has_flag(gflag::kMarkedForDeletion);
}

// The order of a, b and c matters: the callers that switch on the planned dependency put that
// object last. Mode stays -1 except for the proportional point, which passes the planned index.
relation_step Step(const char* name, gobject* a, gobject* b, gobject* c, int32_t mode = -1) {
    relation_step step;
    step.name = name;
    step.inputs[0] = a;
    step.inputs[1] = b;
    step.inputs[2] = c;
    step.mode = mode;
    return step;
}

// The words of the original on its copy, the copy appended and memoised.
gobject* AdoptCopy(gobject& original, gob_list& target, const HBGObject& copy) {
    // All four state words are carried over before the copy is listed, so marks and pins on the
    // original show on the copy too. The memo is set last; the caller's handle is a temporary, so
    // afterwards the returned raw pointer depends on what the list and the memo hold.
    copy->set_flag_word(original.flag_word());
    copy->set_status_word(original.status_word());
    copy->set_second_flag_word(original.second_flag_word());
    copy->set_pin_word(original.pin_word());
    target.append(copy.get());
    original.set_memoised_copy(copy.get());
    return copy.get();
}

// Requested for removal (second flag bit 10) or implied (bit 11).
bool RemovalRequestedOrImplied(const gobject* object) {
    // Null gives false here, so a relation that needs all three objects removed never gets the
    // implied bit while one slot is empty.
    return object &&
           (object->is_marked_for_deletion() || object->has_flag2(gflag2::kImpliedRemoval));
}

// Any of the three objects carries the deletion mark.
bool AnyMarked(const gobject* a, const gobject* b, const gobject* c) {
    return IsMarked(a) || IsMarked(b) || IsMarked(c);
}

gobject* CopyOrNull(gobject* object, gob_list& target) {
    return object ? object->copy_into(target) : nullptr;
}

}  // namespace

// --- grelation -------------------------------------------------------------------------------

grelation::grelation(gobject* first, gobject* second, gobject* derived)
    : first_(first), second_(second), derived_(derived) {}

int32_t grelation::ce_type() const { return gcategory::kRelation; }
int32_t grelation::planning_category() const { return gcategory::kRelation; }

// Returns the index of the planned edge, in the order link() stores them: 0 first, 1 second, 2
// derived. The derived object wins when several are planned, so flags on 1 and 2 give 2. A result
// of 0 also covers the case where no edge is flagged or none exists.
int32_t grelation::planned_dependency() const {
    if (dependencies_[2] && dependencies_[2]->has_flag(gflag::kPlanned)) return 2;
    if (dependencies_[1] && dependencies_[1]->has_flag(gflag::kPlanned)) return 1;
    return 0;
}

// With create false this is only a probe: it answers whether a step exists and leaves out
// untouched. A step name that MakeRelationStep cannot build shows up only with create true, as an
// exception carrying that name.
bool grelation::choose_construction(std::unique_ptr<construction>& out, bool create) {
    const relation_step step = chosen_step();
    if (!step.exists()) return false;
    if (!create) return true;
    out = MakeRelationStep(*this, step);
    if (!out) throw NotImplementedError(step.name);
    return true;
}

// Edge i must lead to ends[i] in the order first, second, derived, because planned_dependency()
// hands these indices to the chosen_step() switches. Subclasses that create a missing derived
// object do so before calling this, since the ends are read here once.
void grelation::link(GraphEngineServices& engine) {
    gobject* ends[3] = {first_.get(), second_.get(), derived_.get()};
    for (int i = 0; i < 3; ++i) {
        dependencies_[i] = HBGObject(new gdependency(this, ends[i]));
        engine.RegisterEdge(static_cast<edge*>(dependencies_[i].get()));
    }
}

void grelation::unlink() {
    for (HBGObject& dependency : dependencies_) dependency.reset();
}

// One marked object among the three is enough, as the relation cannot hold without it. True is
// returned only when the mark is new; a second call gives false.
bool grelation::spread_deletion_mark() {
    if (has_flag(gflag::kMarkedForDeletion)) return false;
    if (!AnyMarked(first_.get(), second_.get(), derived_.get())) return false;
    set_flag(gflag::kMarkedForDeletion, true);
    return true;
}

// Unlike the deletion mark, this needs all three objects to be going; one survivor keeps the
// relation free of the implied bit.
void grelation::spread_implied_removal() {
    if (RemovalRequestedOrImplied(first_.get()) && RemovalRequestedOrImplied(second_.get()) &&
        RemovalRequestedOrImplied(derived_.get())) {
        set_flag2(gflag2::kImpliedRemoval, true);
    }
}

// Sets the same bit as spread_deletion_mark(), without looking at the ends, so a later
// spread_deletion_mark() on this relation returns false.
void grelation::mark_tentative() { set_flag(gflag::kMarkedForDeletion, true); }

// The memo is checked first, so a relation reached twice during one copy yields a single copy. The
// ends are copied before the relation, because make_copy needs their new pointers; an empty slot
// stays empty.
gobject* grelation::copy_relation(gob_list& target) {
    if (memoised_copy()) return memoised_copy();
    gobject* first = CopyOrNull(first_.get(), target);
    gobject* second = CopyOrNull(second_.get(), target);
    gobject* derived = CopyOrNull(derived_.get(), target);
    return AdoptCopy(*this, target, make_copy(first, second, derived));
}

// --- gmidpoint and gproportionalpoint --------------------------------------------------------

gmidpoint::gmidpoint(gobject* first, gobject* second, gobject* midpoint)
    : grelation(first, second, midpoint) {}

int32_t gmidpoint::type_code() const { return gtype::kMidpoint; }

// The same step name serves all three directions and only the input order changes. With ends A, B
// and midpoint M, a planned M gives (A, B, M), a planned B gives (M, A, B), and otherwise the
// order is (M, B, A).
relation_step gmidpoint::chosen_step() const {
    if (constraint_count() != 4) return {};
    switch (planned_dependency()) {
        case 2:
            return Step("construct_mid_point", first_object(), second_object(), derived_object());
        case 1:
            return Step("construct_mid_point", derived_object(), first_object(), second_object());
        default:
            return Step("construct_mid_point", derived_object(), second_object(), first_object());
    }
}

gobject* gmidpoint::copy_into(gob_list& target) { return copy_relation(target); }

HBGObject gmidpoint::make_copy(gobject* first, gobject* second, gobject* derived) const {
    return HBGObject(new gmidpoint(first, second, derived));
}

// One of p and q has to be the derived point; the other is not compared with the two ends. The
// answer is the straight object through the ends, on which the derived point lies.
gobject* gmidpoint::line_with(const gobject* p, const gobject* q) const {
    if (p != derived_object() && q != derived_object()) return nullptr;
    if (!first_object() || !second_object()) return nullptr;
    return StraightObjectThrough(*first_object(), *second_object());
}

// Recomputes where the derived point belongs and compares distances. With ends (0,0) and (4,2) and
// a share of 0.5, the expected place is (2,1). Any missing or non-point object makes the relation
// fail rather than be skipped.
bool gmidpoint::holds(HBReal tolerance) const {
    const gobject* ends[3] = {first_object(), second_object(), derived_object()};
    for (const gobject* end : ends)
        if (end == nullptr || end->value_kind() != gtype::kPoint) return false;
    const HBReal t = share_of_second();
    const s_point placed = ends[0]->as_point() * (HBReal(1.0) - t) + ends[1]->as_point() * t;
    return WithinTolerance(CheckedDistance(ends[2]->as_point(), placed), tolerance);
}

gproportionalpoint::gproportionalpoint(gobject* first, gobject* second, gobject* point,
                                       HBReal ratio)
    : gmidpoint(first, second, point), ratio_(ratio) {}

int32_t gproportionalpoint::type_code() const { return gtype::kProportionalPoint; }

// Follows the midpoint's input orders but also passes the planned index as mode, since with an
// unequal ratio the two ends are not interchangeable.
relation_step gproportionalpoint::chosen_step() const {
    if (constraint_count() != 4) return {};
    const char* name = "construct_proportional_point";
    switch (planned_dependency()) {
        case 2:
            return Step(name, first_object(), second_object(), derived_object(), 2);
        case 1:
            return Step(name, derived_object(), first_object(), second_object(), 1);
        default:
            return Step(name, derived_object(), second_object(), first_object(), 0);
    }
}

// The inherited copy_into() reaches this through the virtual make_copy, so the copy keeps its
// ratio instead of turning into a plain midpoint.
HBGObject gproportionalpoint::make_copy(gobject* first, gobject* second, gobject* derived) const {
    return HBGObject(new gproportionalpoint(first, second, derived, ratio_));
}

// --- gperpendicular_bisector -----------------------------------------------------------------

gperpendicular_bisector::gperpendicular_bisector(gobject* first, gobject* second, gobject* bisector)
    : grelation(first, second, bisector) {}

int32_t gperpendicular_bisector::type_code() const { return gtype::kPerpendicularBisector; }

// A planned end is found by mirroring the other end in the bisector. For points (0,0) and (4,0)
// the bisector is x = 2, and reflecting the first in it gives the second.
relation_step gperpendicular_bisector::chosen_step() const {
    if (constraint_count() != 4) return {};
    switch (planned_dependency()) {
        case 2:
            return Step("construct_perpendicular_bisector", first_object(), second_object(),
                        derived_object());
        case 1:
            return Step("construct_reflection", first_object(), derived_object(), second_object());
        default:
            return Step("construct_reflection", second_object(), derived_object(), first_object());
    }
}

// Both points must be present when no bisector was given, as their positions are read without a
// null test. The new line has to be stored and added before grelation::link(), or the third edge
// would be made to a null end.
void gperpendicular_bisector::link(GraphEngineServices& engine) {
    if (!derived_object()) {
        const s_line fallback(s_vector(HBReal(1.0), HBReal(0.0)), HBReal(0.0));
        auto* line = new gline(PerpendicularBisector(first_object()->as_point(),
                                                     second_object()->as_point(), fallback));
        set_derived(line);
        engine.AddObject(line);
    }
    grelation::link(engine);
}

gobject* gperpendicular_bisector::copy_into(gob_list& target) { return copy_relation(target); }

HBGObject gperpendicular_bisector::make_copy(gobject* first, gobject* second,
                                             gobject* derived) const {
    return HBGObject(new gperpendicular_bisector(first, second, derived));
}

// --- gangle_bisector -------------------------------------------------------------------------

gangle_bisector::gangle_bisector(gobject* first, gobject* second, int32_t selector1,
                                 int32_t selector2, gobject* bisector)
    : grelation(first, second, bisector), selector1_(selector1), selector2_(selector2) {}

int32_t gangle_bisector::type_code() const { return gtype::kAngleBisector; }

// A planned side line comes from reflecting the other side in the bisector. Only the bisector
// itself uses the angle step.
relation_step gangle_bisector::chosen_step() const {
    if (constraint_count() != 4) return {};
    switch (planned_dependency()) {
        case 2:
            return Step("construct_angle_bisector_mid_line", first_object(), second_object(),
                        derived_object());
        case 1:
            return Step("construct_reflection", first_object(), derived_object(), second_object());
        default:
            return Step("construct_reflection", second_object(), derived_object(), first_object());
    }
}

// The two selectors settle which of the possible bisectors of the crossing lines is built, so they
// matter only when the line is created here. As with the perpendicular bisector, the line must
// exist before the edges are made.
void gangle_bisector::link(GraphEngineServices& engine) {
    if (!derived_object()) {
        auto* line = new gline(AngleBisector(first_object()->as_line(), selector1_,
                                             second_object()->as_line(), selector2_));
        set_derived(line);
        engine.AddObject(line);
    }
    grelation::link(engine);
}

gobject* gangle_bisector::copy_into(gob_list& target) { return copy_relation(target); }

// Both selectors travel with the copy, since they cannot be recovered from the three objects.
HBGObject gangle_bisector::make_copy(gobject* first, gobject* second, gobject* derived) const {
    return HBGObject(new gangle_bisector(first, second, selector1_, selector2_, derived));
}

// --- gcurve_tangent --------------------------------------------------------------------------

gcurve_tangent::gcurve_tangent(gobject* curve, gobject* point, gobject* tangent)
    : grelation(curve, point, tangent) {}

int32_t gcurve_tangent::type_code() const { return gtype::kCurveTangent; }

// The planned dependency is not consulted: the inputs are always curve, point, tangent.
relation_step gcurve_tangent::chosen_step() const {
    if (constraint_count() != 4) return {};
    return Step("construct_curve_tangent", first_object(), second_object(), derived_object());
}

// Builds the concrete step directly, without the constraint count test in chosen_step() and
// without going through MakeRelationStep.
std::unique_ptr<construction> gcurve_tangent::make_step() {
    return std::make_unique<construct_curve_tangent>(first_object(), second_object(),
                                                     derived_object());
}

// Once the relation is newly marked, its edges and the tangent are marked with it, while the curve
// and the point are left alone. Edges may be null before link() or after unlink().
bool gcurve_tangent::spread_deletion_mark() {
    if (!grelation::spread_deletion_mark()) return false;
    for (int i = 0; i < 3; ++i) {
        if (dependency(i)) dependency(i)->set_flag(gflag::kMarkedForDeletion, true);
    }
    if (derived_object()) derived_object()->set_flag(gflag::kMarkedForDeletion, true);
    return true;
}

// Only the curve and the tangent have to be going; the point is not asked. It then receives the
// implied bit itself, the reverse of the base rule, where the second object is a condition.
void gcurve_tangent::spread_implied_removal() {
    if (RemovalRequestedOrImplied(first_object()) && RemovalRequestedOrImplied(derived_object())) {
        set_flag2(gflag2::kImpliedRemoval, true);
        if (second_object()) second_object()->set_flag2(gflag2::kImpliedRemoval, true);
    }
}

gobject* gcurve_tangent::copy_into(gob_list& target) { return copy_relation(target); }

HBGObject gcurve_tangent::make_copy(gobject* first, gobject* second, gobject* derived) const {
    return HBGObject(new gcurve_tangent(first, second, derived));
}

// --- gintersection ---------------------------------------------------------------------------

gintersection::gintersection(gobject* curve1, gobject* curve2, gobject* point)
    : first_(curve1), second_(curve2), derived_(point) {}

int32_t gintersection::type_code() const { return gtype::kIntersection; }
int32_t gintersection::ce_type() const { return gcategory::kIntersection; }
int32_t gintersection::planning_category() const { return gcategory::kIntersection; }

bool gintersection::spread_deletion_mark() {
    if (has_flag(gflag::kMarkedForDeletion)) return false;
    if (!AnyMarked(first_.get(), second_.get(), derived_.get())) return false;
    set_flag(gflag::kMarkedForDeletion, true);
    return true;
}

void gintersection::spread_implied_removal() {
    if (RemovalRequestedOrImplied(first_.get()) && RemovalRequestedOrImplied(second_.get()) &&
        RemovalRequestedOrImplied(derived_.get())) {
        set_flag2(gflag2::kImpliedRemoval, true);
    }
}

void gintersection::mark_tentative() { set_flag(gflag::kMarkedForDeletion, true); }

// Same order as copy_relation(): memo, then the ends, then the vertex itself, so shared curves and
// points are joined by their copies.
gobject* gintersection::copy_into(gob_list& target) {
    if (memoised_copy()) return memoised_copy();
    gobject* first = CopyOrNull(first_.get(), target);
    gobject* second = CopyOrNull(second_.get(), target);
    gobject* derived = CopyOrNull(derived_.get(), target);
    return AdoptCopy(*this, target, HBGObject(new gintersection(first, second, derived)));
}

// The two curves match in either order. Asking with a curve and the point gives null, as only the
// pair of curves leads to the third object.
gobject* gintersection::third_of(const gobject* a, const gobject* b) const {
    const bool inOrder = a == first_.get() && b == second_.get();
    const bool reversed = a == second_.get() && b == first_.get();
    return inOrder || reversed ? derived_.get() : nullptr;
}

// The loop does not stop at the first hit, so an object sitting in two slots is replaced in both.
// A null oldObject matches empty slots. Only the slots change; no edges are touched.
bool gintersection::replace_object(const gobject* oldObject, gobject* newObject) {
    bool replaced = false;
    for (HBGObject* slot : {&first_, &second_, &derived_}) {
        if (slot->get() == oldObject) {
            *slot = HBGObject(newObject);
            replaced = true;
        }
    }
    return replaced;
}

}  // namespace qb
