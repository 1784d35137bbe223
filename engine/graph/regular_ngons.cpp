/*
 * Models a regular n-gon by a centre and a first vertex, with every other vertex being that first
 * one turned about the centre. The plain n-gon works in numbers with a whole side count, while the
 * symbolic one adds an exact count, which may be variable, and a range of point indices in which
 * some created points can lie past the last used one. Both choose a construction step from their
 * open edges and take part in spreading and lifting deletion marks. The symbolic one reaches its
 * points and sides through small visitors, and builds its lengths and areas on the exact radius.
 */
#include "engine/graph/regular_ngons.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/construct/construction.h"
#include "engine/construct/regular_polygon_steps.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/rvalue.h"
#include "engine/geometry/sym_distances.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_transform.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/graph_engine_services.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/measure_edges.h"
#include "engine/graph/segment_contributions.h"
#include "engine/graph/symbolic/quantitative_sym_edge.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"
#include "engine/numeric/math_constants.h"
#include "engine/numeric/transform.h"

namespace qb {

namespace {


// Both SymGNgon constructors and set_count derive the whole side count here: an exact count valued
// 5.9 gives 5 sides.
int32_t FloorOf(HBReal x) { return static_cast<int32_t>(std::floor(x.GetValue())); }

// The open edges of a vertex in category order, up to three.
struct OpenNgonEdges {
    edge* e[3] = {nullptr, nullptr, nullptr};
    explicit OpenNgonEdges(vertex& v) {
        int i = 0;
        // The walk keeps its position inside the vertex, since next_open_edge takes no argument,
        // so another open-edge walk on the same vertex must not be started within it.
        for (edge* x = v.first_open_edge(); x && i < 3; x = v.next_open_edge()) e[i++] = x;
    }
    // An empty slot reads as -1, which lets the callers compare categories without first asking
    // how many edges there are.
    int32_t cat(int i) const { return e[i] ? e[i]->ce_type() : -1; }
};

}  // namespace

// --- gngon ----------------------------------------------------------------------------------

gngon::gngon(gobject* centre, gobject* firstVertex, int32_t sides)
    : centre_(centre), firstVertex_(firstVertex), sides_(sides) {}

int32_t gngon::type_code() const { return gtype::kNgon; }
int32_t gngon::ce_type() const { return gcategory::kNgon; }

// Returns true only when this call sets the mark, so an n-gon already marked reports no change.
bool gngon::spread_deletion_mark() {
    if (has_flag(gflag::kMarkedForDeletion)) return false;
    const auto marked = [](const gobject* o) {
        return o && o->has_flag(gflag::kMarkedForDeletion);
    };
    if (marked(centre()) || marked(first_vertex())) {
        set_flag(gflag::kMarkedForDeletion, true);
        return true;
    }
    if (!incident_edges()) return false;
    for (gobject* live : incident_edges()->live()) {
        auto* e = static_cast<edge*>(live);
        if (e->type_code() != gtype::kNgonPoint) continue;
        auto* pointEdge = static_cast<gngon_point*>(e);
        // The plain n-gon counts every index as in use. SymGNgon narrows the range, so deleting a
        // point past its last used index does not take the n-gon with it.
        if (index_in_use(pointEdge->vertex_index()) && marked(e->other_end(this))) {
            set_flag(gflag::kMarkedForDeletion, true);
            return true;
        }
    }
    return false;
}

// The n-gon is implied only when no attached point survives: one point with neither mark ends the
// walk at once.
void gngon::spread_implied_removal() {
    if (!incident_edges()) return;
    bool any = false;
    for (gobject* live : incident_edges()->live()) {
        auto* e = static_cast<edge*>(live);
        if (e->type_code() != gtype::kNgonPoint) continue;
        const gobject* point = e->other_end(this);
        if (point && !point->is_marked_for_deletion() &&
            !point->has_flag2(gflag2::kImpliedRemoval)) {
            return;
        }
        any = true;
    }
    // Without this test an n-gon that has no point edges would be flagged, since nothing in the
    // walk would have objected.
    if (any) set_flag2(gflag2::kImpliedRemoval, true);
}

// Only the centre is marked, and only tentatively, because another object may still need it. True
// means that the mark is new.
bool gngon::spread_deletion_to_parts() {
    if (!has_flag(gflag::kMarkedForDeletion) || !centre()) return false;
    if (centre()->has_flag(gflag::kTentativeMark)) return false;
    centre()->set_flag(gflag::kTentativeMark, true);
    return true;
}

// A surviving n-gon lifts the tentative mark from the points that define it, for instance one set
// by a deleted n-gon on a centre they share.
void gngon::clear_tentative_marks() {
    if (has_flag(gflag::kMarkedForDeletion)) return;
    for (gobject* part : {centre(), first_vertex()}) {
        if (part) part->set_flag(gflag::kTentativeMark, false);
    }
}

void gngon::mark_implied_removals() {}

gobject* gngon::copy_into(gob_list& target) {
    // The remembered copy keeps an n-gon reached by several paths from being copied twice into the
    // target.
    if (memoised_copy()) return memoised_copy();
    // The defining points are copied first so that the new n-gon refers to the copies and not to
    // the originals. If either fails, no n-gon is added.
    gobject* centreCopy = centre()->copy_into(target);
    gobject* vertexCopy = first_vertex()->copy_into(target);
    if (!centreCopy || !vertexCopy) return nullptr;
    auto* copy = new gngon(centreCopy, vertexCopy, sides_);
    copy->set_flag_word(flag_word());
    copy->set_second_flag_word(second_flag_word());
    copy->set_pin_word(pin_word());
    target.append(copy);
    set_memoised_copy(copy);
    return copy;
}

// Takes over the side count alone, leaving the centre and first vertex as they are. The type code
// check is what makes the cast valid.
void gngon::copy_value_from(const gobject& other) {
    if (other.type_code() == gtype::kNgon) sides_ = static_cast<const gngon&>(other).sides_;
}

void gngon::unlink() {
    vertex::unlink();
    centre_ = HBGObject();
    firstVertex_ = HBGObject();
}

bool gngon::index_in_use(int32_t) const { return true; }

// Turns the first vertex by -2π·k/sides about the centre, so k = 0 gives the first vertex and k =
// 1 of a square a turn of -π/2. A negative k counts back from the end: with 5 sides, -1 becomes 4.
// The side count must not be zero.
s_point gngon::vertex_position(int32_t k) const {
    if (k < 0) k += sides_;
    const HBReal angle = HBReal(-kTwoPi * k / sides_);
    return transform::ApplyToPoint(transform::RotationAbout(angle, centre()->as_point()),
                                   first_vertex()->as_point());
}

// True means that a construction fits the present constraints. With create false the call only
// answers that question and leaves out untouched.
bool gngon::choose_construction(std::unique_ptr<construction>& out, bool create) {
    const int32_t count = constraint_count();
    if (count == 0) {
        if (create) out = std::make_unique<null_construction>(this);
        return true;
    }
    OpenNgonEdges open(*this);
    // The step is built before this is called, whatever create says; create decides only whether
    // it is kept or dropped.
    auto make = [&](auto step) {
        if (create) out = std::move(step);
        return true;
    };
    if (count == 2) {
        // A centre edge alone leaves the numeric n-gon where it is, whereas SymGNgon has a step of
        // its own for this case.
        if (open.cat(0) == gcategory::kNgonCenter) {
            return make(std::make_unique<null_construction>(this));
        }
        if (open.cat(0) == gcategory::kNgonPoint) {
            return make(std::make_unique<construct_ngon_p>(this, open.e[0]));
        }
        return false;
    }
    if (count == 4) {
        // The centre edge with a vertex: the vertex alone fixes the n-gon about the centre
        // point it holds. With a side instead, the side step reads both.
        if (open.cat(0) == gcategory::kNgonCenter && open.cat(1) == gcategory::kNgonPoint) {
            return make(std::make_unique<construct_ngon_p>(this, open.e[1]));
        }
        if (open.cat(0) == gcategory::kNgonCenter && open.cat(1) == gcategory::kNgonSide) {
            return make(std::make_unique<construct_ngon_center_side>(this, open.e[0], open.e[1]));
        }
        // Because the open edges come in category order, each mixed pair needs testing in one
        // order only. A pair not listed here falls through to false.
        if (open.cat(0) == gcategory::kNgonPoint && open.cat(1) == gcategory::kNgonPoint) {
            return make(std::make_unique<construct_ngon_p_p>(this, open.e[0], open.e[1]));
        }
    }
    return false;
}

// --- SymGNgon -------------------------------------------------------------------------------

SymGNgon::SymGNgon(SymGeometricSolver* solver, gobject* centre, gobject* firstVertex,
                   const SymScalar& exactCount)
    : gngon(centre, firstVertex, FloorOf(exactCount.Value())),
      solver_(solver),
      count_(exactCount) {}

// For a caller that already knows which points exist and which are in use; the first index is not
// among the arguments.
SymGNgon::SymGNgon(SymGeometricSolver* solver, gobject* centre, gobject* firstVertex,
                   const SymScalar& exactCount, int32_t lastCreatedIndex, int32_t lastUsedIndex,
                   uint8_t flag)
    : gngon(centre, firstVertex, FloorOf(exactCount.Value())),
      solver_(solver),
      count_(exactCount),
      lastUsedIndex_(lastUsedIndex),
      lastCreatedIndex_(lastCreatedIndex),
      flag_(flag) {}

bool SymGNgon::choose_construction(std::unique_ptr<construction>& out, bool create) {
    int32_t count = constraint_count();
    if (count == 0) {
        if (create) out = std::make_unique<null_construction>(this);
        return true;
    }
    OpenNgonEdges open(*this);
    // A count edge adds one to the count without choosing anything itself.
    if (count == 3 && open.cat(1) == gcategory::kCount) count = 2;
    // With a centre edge, a point edge and a count edge the constraint count is 2 + 2 + 1 = 5 and
    // the count edge sits in the third slot. Reducing 5 to 4 lets the pair be matched as if the
    // count edge were absent. This is why three slots are read.
    if (count == 5 && open.cat(2) == gcategory::kCount) count = 4;
    auto make = [&](auto step) {
        if (create) out = std::move(step);
        return true;
    };
    if (count == 2) {
        if (open.cat(0) == gcategory::kNgonCenter) {
            return make(std::make_unique<SymConstructNgonCenter>(solver_, this, open.e[0]));
        }
        if (open.cat(0) == gcategory::kNgonPoint) {
            return make(std::make_unique<SymConstructNgonP>(solver_, this, open.e[0]));
        }
        return false;
    }
    if (count == 4) {
        if (open.cat(0) == gcategory::kNgonCenter && open.cat(1) == gcategory::kNgonPoint) {
            return make(
                std::make_unique<SymConstructNgonCenterP>(solver_, this, open.e[0], open.e[1]));
        }
        if (open.cat(0) == gcategory::kNgonCenter && open.cat(1) == gcategory::kNgonSide) {
            return make(
                std::make_unique<SymConstructNgonCenterSide>(solver_, this, open.e[0], open.e[1]));
        }
        if (open.cat(0) == gcategory::kNgonPoint && open.cat(1) == gcategory::kNgonPoint) {
            return make(std::make_unique<SymConstructNgonPP>(solver_, this, open.e[0], open.e[1]));
        }
    }
    return false;
}

// Both ends are included. Points after the last used index and up to the last created one exist
// but are not in use.
bool SymGNgon::index_in_use(int32_t k) const { return firstIndex_ <= k && k <= lastUsedIndex_; }

bool SymGNgon::spread_deletion_to_parts() {
    // The base step runs first and its result is kept, because a centre that was already marked
    // must not stop the points and sides from being visited.
    const bool centreMarked = gngon::spread_deletion_to_parts();
    if (!has_flag(gflag::kMarkedForDeletion)) return centreMarked;
    SymGNgon_mark_tentative_deletions_visitor marker;
    marker.visit_dependents(*this);
    return centreMarked || marker.changed;
}

void SymGNgon::clear_tentative_marks() {
    if (has_flag(gflag::kMarkedForDeletion)) return;
    if (centre()) centre()->set_flag(gflag::kTentativeMark, false);
    SymGNgon_unmark_used_tentative_deletions_visitor unmarker;
    // The visitor covers every point up to the last created index, so unused points lose the
    // tentative mark too, along with the first vertex if its point edge is attached.
    unmarker.visit_dependents(*this);
}

void SymGNgon::mark_implied_removals() {
    if (!is_marked_for_deletion()) return;
    SymGNgon_set_implied_selections_visitor implied;
    implied.visit_dependents(*this);
}

// Asking again for the same image returns the one already there. The image shares the exact count,
// so only the centre and first vertex have to be transformed.
gobject* SymGNgon::make_image(GraphEngineServices& engine, gobject& transformObject,
                              HBObjectCreationHandler* handler) {
    if (gobject* existing = engine.FindImage(&transformObject, this)) return existing;
    gobject* imageCentre = engine.ImageOf(&transformObject, centre(), handler, true);
    gobject* imageVertex = engine.ImageOf(&transformObject, first_vertex(), handler, true);
    if (!imageCentre || !imageVertex) return nullptr;
    auto* image = new SymGNgon(solver_, imageCentre, imageVertex, count_);
    HBGObject held(image);
    image->copy_flags_from(*this);
    // The n-gon goes in before its edges, which refer to it.
    engine.AddObject(image);
    // Held here so that an edge the engine refuses is released, not leaked.
    const HBGObject centreEdge(new gngon_center(image, imageCentre));
    const HBGObject vertexEdge(new gngon_point(image, imageVertex, 0));
    engine.AddObject(centreEdge.get());
    engine.AddObject(vertexEdge.get());
    engine.AddImageEdges(&transformObject, this, image, 2);
    // Index 0 is the transformed first vertex tied just above, so the engine has only 1 to sides -
    // 1 left to create.
    engine.AddNgonPoints(image, 1, image->sides() - 1);
    // Only a constant count has a settled last vertex to join back to the first. The flag is set
    // together with the side, the same pairing that ngon_resize keeps.
    if (count_.Node().IsConstant()) {
        engine.AddNgonSide(image);
        image->set_closing_flag(1);
    }
    return image;
}

std::pair<int32_t, int32_t> SymGNgon::index_range() const { return {firstIndex_, lastUsedIndex_}; }

// Slot i holds the point of index firstIndex_ + i: with indices -2 to 4 there are 7 slots and
// index 0 is in slot 2. Points past the last used index are included. A slot with no point edge
// stays null, so callers must check.
std::vector<gobject*> SymGNgon::points_by_index() const {
    const int32_t size = lastCreatedIndex_ - firstIndex_ + 1;
    std::vector<gobject*> points(size > 0 ? size : 0, nullptr);
    if (!incident_edges()) return points;
    for (gobject* live : incident_edges()->live()) {
        auto* e = static_cast<edge*>(live);
        if (e->type_code() != gtype::kNgonPoint) continue;
        const int32_t k = static_cast<gngon_point*>(e)->vertex_index();
        if (k >= firstIndex_ && k <= lastCreatedIndex_) {
            points[k - firstIndex_] = e->other_end(this);
        }
    }
    return points;
}

// Gives the signed area contribution of going from p, at index a, to q, at index b, along the
// sides not counted by |b - a|. Each such side adds one centre triangle t = r²·sin(2π/n)/2; for n
// = 6, a = 0 and b = 4 that is 2t. The two pieces through the centre then tie those triangles to p
// and q.
SymScalar SymGNgon::remaining_area(gobject* p, gobject* q, int32_t a, int32_t b) const {
    const SymScalar r = radius();
    const SymScalar t = r * r * Sin(SymScalar(2) * PiConstant() / count_, false) / SymScalar(2);
    SymScalar rest = count_ * t - SymScalar(std::abs(b - a)) * t;
    // The sign follows the direction of travel: going on from a higher index to a lower one is
    // negative, the reverse positive.
    if (b - a > 0) rest = -rest;
    const SegmentAreaContribution piece;
    const SymPoint c = SymbolicPositionOf(centre());
    return rest + piece.apply(SymbolicPositionOf(p), c) + piece.apply(c, SymbolicPositionOf(q));
}

// The last used index must already be lowered, as ngon_resize does: with 4 used and 7 created,
// points 5, 6 and 7 go. Without an object creation handler nothing happens, and the created index
// stays too.
void SymGNgon::trim_points(GraphEngineServices& engine) {
    if (!engine.ObjectCreationHandler()) return;
    // Older removal marks are cleared first, or the deletion below would take those objects as
    // well.
    engine.ClearRemovalMarks();
    if (incident_edges()) {
        std::vector<gobject*> doomed;
        for (gobject* live : incident_edges()->live()) {
            auto* e = static_cast<edge*>(live);
            if (e->type_code() != gtype::kNgonPoint) continue;
            const int32_t k = static_cast<gngon_point*>(e)->vertex_index();
            if (k > lastUsedIndex_ && k <= lastCreatedIndex_) doomed.push_back(e->other_end(this));
        }
        // The points are gathered before any is marked, so the walk over the edges is over when
        // marks start to change.
        for (gobject* point : doomed) engine.MarkForRemoval(point);
    }
    engine.DeleteMarkedObjects();
    // ngon_resize creates new points from the index after this one, so leaving it high would make
    // it count deleted points as present.
    lastCreatedIndex_ = lastUsedIndex_;
}

// Index -1 becomes count - 1 as an exact expression, so it still follows a variable count.
SymScalar SymGNgon::normalised_index(int32_t k) const {
    const SymScalar index(k);
    return k < 0 ? index + count_ : index;
}

// A distance the solver already knows is preferred to one worked out from the two positions.
SymScalar SymGNgon::radius() const {
    if (solver_) {
        SymScalar known = KnownDistance(solver_->Variables(), centre(), first_vertex());
        if (!known.IsEmpty()) return known;
    }
    return Distance(SymbolicPositionOf(centre()), SymbolicPositionOf(first_vertex()));
}

void SymGNgon::register_side_lengths() {
    if (!solver_) return;
    SymbolicVariableProvider& provider = solver_->Variables();
    // The chord of one side is 2r·sin(π/n); for n = 6 the sine is 1/2 and the side equals the
    // radius.
    SymScalar side = SymScalar(2) * radius() * Sin(PiConstant() / count_, false);
    const std::vector<gobject*> points = points_by_index();
    std::vector<std::pair<gobject*, gobject*>> unknown;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        if (!points[i] || !points[i + 1]) continue;
        SymScalar known = KnownDistance(provider, points[i], points[i + 1]);
        if (known.IsEmpty()) {
            unknown.emplace_back(points[i], points[i + 1]);
        } else {
            // A side length already known replaces the formula, and the last one found wins.
            // Unknown pairs are only collected during the walk so that those met earlier receive
            // this value as well.
            side = known;
        }
    }
    // With a variable count the ends are not joined by a side. Otherwise the pair is index 0 and
    // sides - 1, shifted by firstIndex_ into slots and checked against the range, since those
    // points may not exist.
    if (count_.Node().IsConstant()) {
        const int32_t last = sides() - 1;
        gobject* first = -firstIndex_ >= 0 && -firstIndex_ < static_cast<int32_t>(points.size())
                             ? points[-firstIndex_]
                             : nullptr;
        gobject* closing =
            last - firstIndex_ >= 0 && last - firstIndex_ < static_cast<int32_t>(points.size())
                ? points[last - firstIndex_]
                : nullptr;
        if (first && closing && first != closing &&
            KnownDistance(provider, first, closing).IsEmpty()) {
            unknown.emplace_back(first, closing);
        }
    }
    for (const auto& [a, b] : unknown) provider.AddAuxiliaryDistance(a, b, side);
}

SymScalar SymGNgon::side_length() const {
    return SymScalar(2) * radius() * Sin(PiConstant() / count_, false);
}

// Sums n equal triangles about the centre: a square of radius 1 gives 4·(1/2) = 2.
SymScalar SymGNgon::area() const {
    const SymScalar r = radius();
    return count_ * (r * r * Sin(SymScalar(2) * PiConstant() / count_, false) / SymScalar(2));
}

SymScalar SymGNgon::perimeter() const {
    return count_ * (SymScalar(2) * radius() * Sin(PiConstant() / count_, false));
}

// Counts the sides left outside the stretch from a to b, in either order: with 6 sides, indices 0
// and 4 leave 2.
SymScalar SymGNgon::remaining_length(int32_t a, int32_t b) const {
    const SymScalar s = side_length();
    return count_ * s - SymScalar(std::abs(b - a)) * s;
}

// False for a constant count, with both outputs left unchanged.
bool SymGNgon::variable_range(int32_t& first, int32_t& last) const {
    if (count_.Node().IsConstant()) return false;
    first = firstIndex_;
    last = lastUsedIndex_;
    return true;
}

// True only for a variable count, where the first and last used points end an open chain. With a
// constant count they are joined by a real side.
bool SymGNgon::is_closing_pair(int32_t a, int32_t b) const {
    int32_t first = 0;
    int32_t last = 0;
    if (!variable_range(first, last)) return false;
    return (a == first && b == last) || (a == last && b == first);
}

SymPoint SymGNgon::vertex_at(const SymScalar& s) const {
    // The sign is tested on the present value of s, and the result keeps the branch taken then,
    // even if s is a variable that later changes sign.
    const SymScalar index = s.Value() < HBReal(0.0) ? s + count_ : s;
    const SymPoint c = SymbolicPositionOf(centre());
    const SymPoint v0 = SymbolicPositionOf(first_vertex());
    const SymScalar angle = -((SymScalar(2) * PiConstant()) * index / count_);
    return SymPoint(SymTransform::ApplyToPoint(SymTransform::RotationAbout(angle, c), v0));
}

// Fewer than 3 sides is raised to 3, so 2.7 gives 3 and 6.9 gives 6. The exact and the numeric
// count get the same whole number. Points and closing side are not touched here; ngon_resize
// brings them in line.
void SymGNgon::set_count(HBReal x) {
    int32_t n = FloorOf(x);
    if (n < 3) n = 3;
    count_.SetValue(HBReal(static_cast<double>(n)));
    set_sides(n);
}

// --- Visitors -------------------------------------------------------------------------------

void SymGNgonDependentGeometryVisitor::visit_dependents(const SymGNgon& ngon) {
    // The points come as a separate list, so a visitor may change flags without disturbing a walk
    // over the n-gon's edges.
    VisitChainPointsAndSides(ngon.points_by_index(), [this](gobject& object) { visit(object); });
}

// Sets the full deletion mark, not the tentative one, and reports a change only for objects that
// did not have it.
void SymGNgon_mark_tentative_deletions_visitor::visit(gobject& object) {
    if (object.has_flag(gflag::kMarkedForDeletion)) return;
    object.set_flag(gflag::kMarkedForDeletion, true);
    changed = true;
}

void SymGNgon_unmark_used_tentative_deletions_visitor::visit(gobject& object) {
    object.set_flag(gflag::kTentativeMark, false);
}

void SymGNgon_set_implied_selections_visitor::visit(gobject& object) {
    if (!object.is_marked_for_deletion()) object.set_flag2(gflag2::kImpliedRemoval, true);
}

// Searches only the incidence edges that start at a, but accepts the segment's endpoints in either
// order. Null when there is no such segment.
gobject* SegmentBetween(gobject* a, gobject* b) {
    if (!a || !b || !a->incident_edges()) return nullptr;
    for (gobject* live : a->incident_edges()->live()) {
        auto* e = static_cast<edge*>(live);
        if (e->type_code() != gtype::kIncidence || e->first() != a) continue;
        gobject* owner = e->second();
        if (!owner || owner->type_code() != gtype::kSegment) continue;
        const auto* segment = static_cast<const gsegment*>(owner);
        if ((segment->first_endpoint() == a && segment->second_endpoint() == b) ||
            (segment->first_endpoint() == b && segment->second_endpoint() == a)) {
            return owner;
        }
    }
    return nullptr;
}

void VisitChainPointsAndSides(const std::vector<gobject*>& points, const std::function<void(gobject&)>& visit) {
    gobject* firstFound = nullptr;
    gobject* previous = nullptr;
    for (gobject* point : points) {
        // A missing point is skipped without resetting the previous one, so the points on either
        // side of a gap are tried as a pair.
        if (!point) continue;
        visit(*point);
        if (previous) {
            if (gobject* side = SegmentBetween(previous, point)) visit(*side);
        }
        if (!firstFound) firstFound = point;
        previous = point;
    }
    // Looks for the side that closes the chain. With just two points this is the side already
    // visited, so a visitor must tolerate a repeat.
    if (firstFound && previous && firstFound != previous) {
        if (gobject* side = SegmentBetween(firstFound, previous)) visit(*side);
    }
}

SymScalar KnownDistance(SymbolicVariableProvider& provider, gobject* a, gobject* b) {
    // A temporary distance edge between the two points serves as the search pattern, and its
    // handle releases it on return. The value handed back comes from the edge found.
    const HBGObject like(new gdistance(a, b, HBReal(0.0)));
    edge* known = provider.FindAuxiliaryEdge(static_cast<edge*>(like.get()));
    if (!known || known->type_code() != gtype::kDistance) return SymScalar(nullptr);
    // A distance edge without an exact value counts as unknown, and callers tell this by IsEmpty.
    const auto* exact = dynamic_cast<const SymEdge*>(known);
    return exact ? exact->symbolic_value() : SymScalar(nullptr);
}

SymPoint SymbolicPositionOf(gobject* point) {
    SymBasicGeomObj* part = SymBasicGeomObjOf(point);
    // A point without a symbolic part throws, so the exact measures above can be asked only for
    // symbolic points.
    if (!part) throw std::logic_error("SymbolicPositionOf: the point has no symbolic part");
    return part->to_point();
}

}  // namespace qb
