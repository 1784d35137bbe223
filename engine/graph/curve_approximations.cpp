/*
 * Approximates a curve by a chain of numbered points at parameters t0 + k·step, each tied to the
 * chain by an edge that stores its index. The base class does this with plain numbers and also
 * picks the construction step, copies the chain and passes deletion marks on. The symbolic
 * subclass keeps count and parameters as expressions, so lengths and areas become sums whose
 * bounds may contain the count. It tracks the last index in use and the last index created, which
 * may be higher. Setting a new count changes no points: resize must follow to bring points and
 * closing side into line.
 */
#include "engine/graph/curve_approximations.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/construct/construction.h"
#include "engine/construct/curve_approximation_steps.h"
#include "engine/expr/rvalue.h"
#include "engine/expr/nodes/unevaluated_sum_rvalue.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/graph_engine_services.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/regular_ngons.h"
#include "engine/graph/segment_contributions.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"
#include "engine/graph/symbolic/sym_gcurve.h"
#include "engine/numeric/s_ellipse.h"

namespace qb {

namespace {

// floor(x), at least 3: fewer points make no chain.
int32_t CountFrom(HBReal x) {
    const double v = x.GetValue();
    // A NaN would fail both comparisons below and reach the cast, so anything not finite takes the
    // minimum here.
    if (!std::isfinite(v)) return 3;
    const double n = std::floor(v);
    if (n < 3.0) return 3;
    // The cap keeps the cast within int32_t, which ends near 2.1e9; converting a larger double is
    // undefined.
    if (n > 1e9) return 1000000000;
    return static_cast<int32_t>(n);
}

// A null object counts as unmarked, so a chain whose curve is gone can still be asked.
bool MarkedApproximationPart(const gobject* object) { return object && object->has_flag(gflag::kMarkedForDeletion); }

// The open edges of a vertex in category order (a range walk), up to four.
struct OpenApproximationEdges {
    edge* e[4] = {nullptr, nullptr, nullptr, nullptr};
    int n = 0;
    explicit OpenApproximationEdges(const vertex& v) {
        if (!v.incident_edges()) return;
        for (gobject* object : v.incident_edges()->unconstructed()) {
            // The choices below look at three edges at most, so the fourth slot leaves room for
            // one count edge.
            if (n == 4) break;
            e[n++] = static_cast<edge*>(object);
        }
    }
    // Gives -1 past the last edge, so a choice can ask for a position without checking n first.
    int32_t cat(int i) const { return i < n && e[i] ? e[i]->planning_category() : -1; }
    // The open edges without the count edges.
    void drop_count_edges() {
        // Moves the kept edges up without changing their order: dependency, count, point becomes
        // dependency, point, and n falls from 3 to 2. The caller reads the number of dropped edges
        // from the change in n.
        int k = 0;
        for (int i = 0; i < n; ++i) {
            if (e[i]->planning_category() != gcategory::kCount) e[k++] = e[i];
        }
        for (int i = k; i < n; ++i) e[i] = nullptr;
        n = k;
    }
};

}  // namespace

// --- gcurve_approximation_point ----------------------------------------------------------

gcurve_approximation_point::gcurve_approximation_point(gobject* point, gobject* approximation,
                                                       int32_t index)
    : edge(point, approximation), index_(index) {
    set_weight(1);
}

int32_t gcurve_approximation_point::type_code() const { return gtype::kCurveApproximationPoint; }
int32_t gcurve_approximation_point::ce_type() const { return gcategory::kCurveApproximationPoint; }

HBGObject gcurve_approximation_point::new_instance(gobject* firstCopy, gobject* secondCopy) const {
    return HBGObject(new gcurve_approximation_point(firstCopy, secondCopy, index_));
}

// Compares the index as stored, without normalising it: in an open chain of 10 the end point is
// found under -1, not under 10. Null means that no live edge has this index.
gcurve_approximation_point* ApproximationPointEdge(const gobject& approximation, int32_t index) {
    if (!approximation.incident_edges()) return nullptr;
    for (gobject* live : approximation.incident_edges()->live()) {
        if (live->type_code() != gtype::kCurveApproximationPoint) continue;
        auto* e = static_cast<gcurve_approximation_point*>(live);
        if (e->second() == &approximation && e->point_index() == index) return e;
    }
    return nullptr;
}

// --- gcurve_approximation ----------------------------------------------------------------

gcurve_approximation::gcurve_approximation(gobject* curve, int32_t pointCount, HBReal start,
                                           HBReal end, bool closed, bool exact)
    : curve_(curve), count_(pointCount), start_(start), end_(end), closed_(closed), exact_(exact) {}

// Leaves the numeric start and end at zero. The symbolic subclass builds on this form and keeps
// its range in t0_, delta_ and t1_.
gcurve_approximation::gcurve_approximation(gobject* curve, int32_t pointCount, bool closed,
                                           bool exact)
    : gcurve_approximation(curve, pointCount, HBReal(0.0), HBReal(0.0), closed, exact) {}

int32_t gcurve_approximation::type_code() const { return gtype::kCurveApproximation; }
int32_t gcurve_approximation::ce_type() const { return gcategory::kNone; }
int32_t gcurve_approximation::planning_category() const { return gcategory::kCurveApproximation; }

// The result follows the order of the live incident edges, not the order of the indices.
std::vector<gcurve_approximation_point*> gcurve_approximation::point_edges() const {
    std::vector<gcurve_approximation_point*> edges;
    if (!incident_edges()) return edges;
    for (gobject* live : incident_edges()->live()) {
        if (live->type_code() != gtype::kCurveApproximationPoint) continue;
        auto* e = static_cast<gcurve_approximation_point*>(live);
        if (e->second() == this) edges.push_back(e);
    }
    return edges;
}

// Negative indices count from the end. With 10 points, -1 means 9 on a closed chain, because point
// 10 would be point 0 again, but 10 on an open chain, whose end lies ten steps from its start.
int32_t gcurve_approximation::normalised_index(int32_t k) const noexcept {
    if (k >= 0) return k;
    return closed_ ? k + count_ : k + count_ + 1;
}

s_point gcurve_approximation::point_position(int32_t k) const {
    const HBReal t = HBReal(static_cast<double>(normalised_index(k))) * step() + t0();
    return curve() ? curve()->point_at_parameter(t) : s_point();
}

// Meant for a chain with two point edges: given the index of one, it finds the other. Null when no
// edge has a different index.
edge* gcurve_approximation::other_point_edge(int32_t k) const {
    for (gcurve_approximation_point* e : point_edges()) {
        if (e->point_index() != k) return e;
    }
    return nullptr;
}

bool gcurve_approximation::curve_is_periodic() const {
    const gobject* c = curve();
    if (!c) return false;
    if (c->type_code() == gtype::kCircle) return true;
    if (c->type_code() != gtype::kCentralConic) return false;
    s_ellipse conic;
    // A central conic answers by its present numeric form. Without one the result is false, so it
    // can change once the curve has been computed.
    if (!c->numeric_conic(conic)) return false;
    return conic.kind == ConicKind::Ellipse || conic.kind == ConicKind::Hyperbola;
}

// A value stored on an animation edge between curve and point wins over projection, which may find
// another parameter where a curve passes the same place twice. Without a curve the result is 0,
// which a caller cannot tell from a real parameter.
HBReal gcurve_approximation::parameter_of(gobject& point) const {
    gobject* c = curve();
    if (!c) return HBReal(0.0);
    if (c->incident_edges()) {
        for (gobject* live : c->incident_edges()->live()) {
            auto* e = static_cast<edge*>(live);
            if (e->type_code() == gtype::kAnimation && e->joins(&point)) return e->value();
        }
    }
    s_point foot;
    HBReal parameter(0.0);
    c->project_point(foot, point.as_point(), parameter);
    return parameter;
}

// Takes the mark over from the curve or from a point in use. True is returned just when this call
// set the mark, so a caller that repeats the sweep until nothing changes comes to an end.
bool gcurve_approximation::spread_deletion_mark() {
    if (has_flag(gflag::kMarkedForDeletion)) return false;
    if (MarkedApproximationPart(curve())) {
        set_flag(gflag::kMarkedForDeletion, true);
        return true;
    }
    for (gcurve_approximation_point* e : point_edges()) {
        // A spare point beyond the last used index may go without taking the chain along;
        // trim_points removes such points.
        if (index_in_use(e->point_index()) && MarkedApproximationPart(e->point())) {
            set_flag(gflag::kMarkedForDeletion, true);
            return true;
        }
    }
    return false;
}

void gcurve_approximation::clear_tentative_marks() {
    if (has_flag(gflag::kMarkedForDeletion)) return;
    if (curve()) curve()->set_flag(gflag::kTentativeMark, false);
}

// The curve is copied first because the new chain has to refer to the copy. The memoised result
// makes repeated calls return the same chain, and when the curve yields no copy nothing is
// appended.
gobject* gcurve_approximation::copy_into(gob_list& target) {
    if (memoised_copy()) return memoised_copy();
    gobject* curveCopy = curve() ? curve()->copy_into(target) : nullptr;
    if (!curveCopy) return nullptr;
    auto* copy = new gcurve_approximation(curveCopy, count_, start_, end_, closed_, exact_);
    copy->set_flag_word(flag_word());
    copy->set_second_flag_word(second_flag_word());
    copy->set_pin_word(pin_word());
    target.append(copy);
    set_memoised_copy(copy);
    return copy;
}

// The constraint count picks the row, and the open edges in category order must then match it.
// With create false the answer is the same but out stays as it was.
bool gcurve_approximation::choose_construction(std::unique_ptr<construction>& out, bool create) {
    const OpenApproximationEdges open(*this);
    auto make = [&](auto step) {
        if (create) out = std::move(step);
        return true;
    };
    switch (constraint_count()) {
        case 1:
            if (open.cat(0) == gcategory::kDependency) {
                return make(std::make_unique<construct_curve_approximation>(this));
            }
            return false;
        case 2:
            if (open.cat(0) == gcategory::kDependency &&
                open.cat(1) == gcategory::kCurveApproximationPoint) {
                return make(std::make_unique<construct_curve_approximation_p>(this, open.e[1]));
            }
            return false;
        case 3:
            if (open.cat(0) == gcategory::kDependency &&
                open.cat(1) == gcategory::kCurveApproximationPoint &&
                open.cat(2) == gcategory::kCurveApproximationPoint && !closed_) {
                return make(std::make_unique<construct_curve_approximation_p_p>(this, open.e[1],
                                                                                open.e[2]));
            }
            return false;
        default:
            return false;
    }
}

// Drops the curve after the base class has unlinked the edges. From then on curve() is null, which
// the methods here test for.
void gcurve_approximation::unlink() {
    vertex::unlink();
    curve_ = HBGObject();
}

// Defaults for the numeric chain, where each index counts as used and no side closes a run of
// unknown length. The symbolic chain replaces these three answers.
bool gcurve_approximation::index_in_use(int32_t) const { return true; }
bool gcurve_approximation::is_closing_pair(int32_t, int32_t) const { return false; }
HBReal gcurve_approximation::step_length() { return HBReal(0.0); }

// --- SymGCurveApproximation --------------------------------------------------------------

SymGCurveApproximation::SymGCurveApproximation(SymGeometricSolver* solver, gobject* curve,
                                               const SymScalar& exactCount, bool closed, bool exact)
    : gcurve_approximation(curve, 0, closed, exact),
      solver_(solver),
      count_(exactCount),
      t0_(0),
      delta_(0),
      t1_(0) {
    // The base starts with 0 points and gets its number here, rounded down: an exact count valued
    // 7.9 gives 7 points, while count_ keeps the expression.
    set_point_count(static_cast<int32_t>(std::floor(exactCount.Value().GetValue())));
}

SymGCurveApproximation::SymGCurveApproximation(SymGeometricSolver* solver, gobject* curve,
                                               const SymScalar& exactCount, bool closed, bool exact,
                                               int32_t lastCreatedIndex, int32_t lastUsedIndex,
                                               uint8_t flag)
    : SymGCurveApproximation(solver, curve, exactCount, closed, exact) {
    flag_ = flag;
    lastUsedIndex_ = lastUsedIndex;
    lastCreatedIndex_ = lastCreatedIndex;
}

// An empty count is treated as constant. With a variable count, the side between the last used
// point and the end stands for a whole run of sides, so resize, is_closing_pair and extreme_points
// branch on this.
bool SymGCurveApproximation::count_is_constant() const {
    return count_.IsEmpty() || count_.Node().IsConstant();
}

// A stored t1 is returned as it was given, which keeps its expression simpler than t0 + (t1 - t0).
SymScalar SymGCurveApproximation::exact_t1() const { return t1Stored_ ? t1_ : t0_ + delta_; }

void SymGCurveApproximation::set_parameters(const SymScalar& t0, const SymScalar& delta) {
    t0_ = t0;
    delta_ = delta;
    // Without this reset exact_t1 would go on returning the t1 of the earlier parameters.
    t1Stored_ = false;
}

// Reads t0_, so set_parameters has to come first; calling it afterwards would discard t1 again.
// With t0 = 1 and t1 = 1.5 the step becomes 0.5.
void SymGCurveApproximation::set_second_parameter(const SymScalar& t1) {
    t1_ = t1;
    t1Stored_ = true;
    delta_ = t1 - t0_;
}

bool SymGCurveApproximation::choose_construction(std::unique_ptr<construction>& out, bool create) {
    OpenApproximationEdges open(*this);
    int32_t count = constraint_count();
    // A count edge adds one to the count without choosing anything itself.
    const int before = open.n;
    open.drop_count_edges();
    // Example: a constraint count of 4 with open dependency, count and point edges. One edge is
    // dropped, the count becomes 3, and the step for one given point is chosen.
    count -= before - open.n;
    auto make = [&](auto step) {
        if (create) out = std::move(step);
        return true;
    };
    if (count == 2 && open.cat(0) == gcategory::kDependency) {
        return make(std::make_unique<SymConstructCurveApproximation>(solver_, this));
    }
    if (count == 3 && open.cat(0) == gcategory::kDependency &&
        open.cat(1) == gcategory::kCurveApproximationPoint) {
        return make(std::make_unique<SymConstructCurveApproximationP>(solver_, this, open.e[1]));
    }
    if (count == 4 && open.cat(0) == gcategory::kDependency &&
        open.cat(1) == gcategory::kCurveApproximationPoint &&
        open.cat(2) == gcategory::kCurveApproximationPoint && !closed()) {
        return make(std::make_unique<SymConstructCurveApproximationPP>(solver_, this, open.e[1],
                                                                       open.e[2]));
    }
    return false;
}

// Clears the marks on the points and sides of the chain, whereas the base method clears the one on
// the curve.
void SymGCurveApproximation::clear_tentative_marks() {
    if (has_flag(gflag::kMarkedForDeletion)) return;
    visit_dependents([](gobject& object) { object.set_flag(gflag::kTentativeMark, false); });
}

// The opposite direction of spread_deletion_mark: a marked chain marks its points and sides. Parts
// already marked do not count as a change.
bool SymGCurveApproximation::spread_deletion_to_parts() {
    if (!has_flag(gflag::kMarkedForDeletion)) return false;
    bool changed = false;
    visit_dependents([&changed](gobject& object) {
        if (object.has_flag(gflag::kMarkedForDeletion)) return;
        object.set_flag(gflag::kMarkedForDeletion, true);
        changed = true;
    });
    return changed;
}

// With last used index 5, a closed chain uses 0 to 5 and an open one -1 to 5, where -1 is its end
// point. Point 6 may exist as a spare but is not in use.
bool SymGCurveApproximation::index_in_use(int32_t k) const {
    return k <= lastUsedIndex_ && k >= (closed() ? 0 : -1);
}

bool SymGCurveApproximation::is_closing_pair(int32_t a, int32_t b) const {
    if (count_is_constant()) return false;
    const int32_t end = closed() ? 0 : -1;
    return (a == lastUsedIndex_ && b == end) || (a == end && b == lastUsedIndex_);
}

HBReal SymGCurveApproximation::step_length() { return piece_length(0, 1).Value(); }

std::vector<gobject*> SymGCurveApproximation::points_by_index() const {
    // With last created index 4, a closed chain needs 5 slots. An open one needs 6, the last of
    // them for the end point stored as -1. Slots without a point stay null.
    const int32_t slots = lastCreatedIndex_ + (closed() ? 1 : 2);
    std::vector<gobject*> points(slots > 0 ? slots : 0, nullptr);
    for (gcurve_approximation_point* e : point_edges()) {
        const int32_t k = e->point_index();
        if (k >= firstIndex_ && k <= lastCreatedIndex_) {
            points[k] = e->point();
        } else if (k == -1 && !closed() && !points.empty()) {
            points.back() = e->point();
        }
    }
    return points;
}

void SymGCurveApproximation::visit_dependents(const std::function<void(gobject&)>& visit) const {
    VisitChainPointsAndSides(points_by_index(), visit);
}

// The symbolic counterpart of normalised_index: on an open chain -1 gives the count and -2 the
// count less 1; on a closed chain -1 gives the count less 1.
SymScalar SymGCurveApproximation::exact_index(int32_t k) const {
    if (k >= 0) return SymScalar(k);
    return closed() ? count_ + SymScalar(k) : count_ + SymScalar(k + 1);
}

// Tries the curve's own exact form first, then its basic geometric part. A curve with neither
// throws instead of yielding a made-up point.
SymPoint SymGCurveApproximation::curve_point(const SymScalar& t) const {
    gobject* c = curve();
    if (const auto* exactCurve = dynamic_cast<const SymGCurve*>(c)) return exactCurve->point_at(t);
    if (SymBasicGeomObj* part = SymBasicGeomObjOf(c)) return part->point_at(t);
    throw std::logic_error("curve approximation: the curve has no exact form");
}

SymPoint SymGCurveApproximation::point_at_index(const SymScalar& s) const {
    return curve_point(t0_ + s * delta_);
}

SymScalar SymGCurveApproximation::parameter_at_index(int32_t k) const {
    if (k == 0) return t0_;
    if (k == 1) return exact_t1();
    return t0_ + exact_index(k) * delta_;
}

// Adds f over the sides from point i to point i + 1. The sum stays unevaluated because its bounds
// may contain the count. From 2 to 5 it covers i = 2, 3 and 4.
SymScalar SymGCurveApproximation::segment_sum(const SegmentFunction& f, int32_t a, int32_t b) {
    if (a == b) return SymScalar(0);
    const int32_t last = lastUsedIndex_;
    // The side that closes a closed chain runs from the last point to point N, which is
    // point 0 again one period on: the run from 0 to the last point is the rest of the
    // chain, not this side.
    if (closed() && is_closing_pair(a, b) && last > 0) {
        SymScalar i = solver_->Variables().NewPhiVariable(HBReal(0.0));
        const SymScalar term = f.apply(point_at_index(i), point_at_index(i + SymScalar(1)));
        const SymScalar run(
            new UnevaluatedSumRValue(term, i, exact_index(last), count_ - SymScalar(1)));
        // The sum runs from the last point on to point N. Asked for in the other direction, an
        // oriented contribution changes its sign; a length does not.
        return (a == last || !f.is_oriented()) ? run : -run;
    }
    // Swaps the indices by plain number, so an open run from 3 to -1 arrives here too and becomes
    // -1 to 3. For an oriented f the sign is turned here and again at the end, which leaves the
    // run from 3 to the end positive.
    if (b < a) {
        const SymScalar s = segment_sum(f, b, a);
        return f.is_oriented() ? -s : s;
    }
    SymScalar i = solver_->Variables().NewPhiVariable(HBReal(0.0));
    const SymScalar term = f.apply(point_at_index(i), point_at_index(i + SymScalar(1)));
    const auto sum = [&](const SymScalar& lo, const SymScalar& hi) {
        return SymScalar(new UnevaluatedSumRValue(term, i, lo, hi));
    };
    const SymScalar one(1);
    // Both ends count from the same side, or b counts from the end, so one sum is enough. On an
    // open chain, -3 to -1 covers i = count - 2 and count - 1.
    if (a >= 0 || b < 0) return sum(exact_index(a), exact_index(b) - one);
    // a counts from the end of an open chain, b from its start: the run from point b to
    // point a is the whole chain less its two ends.
    SymScalar s = sum(SymScalar(0), count_ - one);
    // With count 10, a = -1 and b = 3, all sides 0 to 9 less sides 0 to 2 leave 3 to 9. On an open
    // chain, b = 0 and a = -1 have nothing to take off, hence the two tests.
    if (b >= 1) s = s - sum(SymScalar(0), exact_index(b) - one);
    if (a < -1) s = s - sum(exact_index(a), count_ - one);
    return f.is_oriented() ? -s : s;
}

SymScalar SymGCurveApproximation::piece_length(int32_t a, int32_t b) {
    if (exact()) return exact_piece_length(a, b);
    return segment_sum(SegmentPerimeterContribution(), a, b);
}

// The points p and q matter for the exact arc alone; the sum over sides works from the indices.
SymScalar SymGCurveApproximation::piece_area(gobject* p, gobject* q, int32_t a, int32_t b) {
    if (exact()) return exact_piece_area(p, q, a, b);
    return segment_sum(SegmentAreaContribution(), a, b);
}

bool SymGCurveApproximation::extreme_points(gobject*& lowest, gobject*& highest) const {
    if (count_is_constant()) return false;
    bool any = false;
    int32_t low = 0;
    int32_t high = 0;
    for (gcurve_approximation_point* e : point_edges()) {
        const int32_t k = e->point_index();
        if (!any) {
            lowest = highest = e->point();
            low = high = k;
            any = true;
        } else if (k < low) {
            lowest = e->point();
            low = k;
        } else if (k > high) {
            highest = e->point();
            high = k;
        }
    }
    // True when there are indices on both sides of zero: -1 and 4 pass, -1 and 0 do not. The
    // product is taken in 64 bits so that large indices cannot overflow. The two outputs may be
    // set even when the result is false.
    return any && static_cast<int64_t>(low) * high < 0;
}

void SymGCurveApproximation::set_count(HBReal x) {
    const int32_t n = CountFrom(x);
    count_.SetValue(HBReal(static_cast<double>(n)));
    set_point_count(n);
}

void SymGCurveApproximation::set_count_expression(const SymScalar& e) {
    count_ = e;
    const double v = e.Value().GetValue();
    // A value of 7.6 is stored as 7. A value that is not finite is kept as it is, while the point
    // count falls back to 3.
    count_.SetValue(HBReal(std::isfinite(v) ? std::trunc(v) : v));
    SymScalar fresh = e;
    fresh.Reevaluate();
    // The same floor as set_count: a count below 3 would leave no chain and a negative
    // one would delete every point on the next resize.
    set_point_count(CountFrom(fresh.Value()));
}

void SymGCurveApproximation::delete_closing_side(GraphEngineServices& engine) {
    if (closingDeleted_) return;
    // Set before the lookup, so the search runs once per resize even when an edge or the side is
    // missing. resize clears it at its start and end.
    closingDeleted_ = 1;
    gcurve_approximation_point* lastEdge = ApproximationPointEdge(*this, lastUsedIndex_);
    gcurve_approximation_point* endEdge = ApproximationPointEdge(*this, closed() ? 0 : -1);
    if (!lastEdge || !endEdge) return;
    if (gobject* side = SegmentBetween(lastEdge->point(), endEdge->point())) {
        engine.DeleteObject(side);
    }
}

void SymGCurveApproximation::trim_points(GraphEngineServices& engine) {
    // Old marks are cleared first, as DeleteMarkedObjects would otherwise take leftovers along
    // with the surplus points.
    engine.ClearRemovalMarks();
    std::vector<gobject*> doomed;
    for (gcurve_approximation_point* e : point_edges()) {
        const int32_t k = e->point_index();
        // Needs the new lastUsedIndex_ to be in place. When a closed chain shrinks from 10 points
        // to 7, the last used index is 6 and points 7, 8 and 9 go. The end point -1 is never above
        // the limit and stays.
        if (k > lastUsedIndex_ && k <= lastCreatedIndex_) doomed.push_back(e->point());
    }
    for (gobject* point : doomed) engine.MarkForRemoval(point);
    engine.DeleteMarkedObjects();
    lastCreatedIndex_ = lastUsedIndex_;
}

// Compares the new last index c, one less than the point count, with the last one in use. The old
// closing side is removed while its end can still be found by index, then points are trimmed or
// added, and the segment is added last.
void SymGCurveApproximation::resize(GraphEngineServices& engine) {
    const int32_t c = point_count() - 1;
    closingDeleted_ = 0;
    if (c == lastUsedIndex_) {
        if (!count_is_constant()) delete_closing_side(engine);
    } else if (c < lastUsedIndex_) {
        // A constant count deletes the surplus points. A variable count keeps them as spares for
        // later growth.
        if (count_is_constant()) {
            lastUsedIndex_ = c;
            trim_points(engine);
        } else {
            // The side from the old last point goes before the last index moves.
            delete_closing_side(engine);
            lastUsedIndex_ = c;
        }
    } else {
        delete_closing_side(engine);
        // Creates just the points that do not exist yet. With 5 used, 9 created and c = 7, points
        // 6 and 7 are taken from the spares.
        if (c > lastCreatedIndex_) {
            engine.AddCurveApproximationPoints(this, lastCreatedIndex_ + 1, c);
        }
        lastUsedIndex_ = c;
        // Raised when needed but not lowered here, so spares above c stay known and lastUsedIndex_
        // does not pass lastCreatedIndex_.
        if (lastCreatedIndex_ < c) lastCreatedIndex_ = c;
    }
    engine.AddCurveApproximationSegment(this);
    closingDeleted_ = 0;
}

}  // namespace qb
