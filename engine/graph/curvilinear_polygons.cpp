/*
 * Forms closed polygon boundaries whose sides are straight or follow a curve approximation or
 * n-gon, and keeps each side as a piece that answers area and length. BuildBoundary takes the
 * objects marked for deletion as its input, tries to chain marked segments and exact
 * approximations end to end, and otherwise links marked points through whatever joins them. The
 * polygon's virtual factories pick the piece class, so one routine serves numeric and symbolic
 * polygons. Pieces must run end to end in one direction, because their area contributions are
 * signed. Deletion marks climb from points and owners through pieces to the polygon, while
 * tentative marks travel back down.
 */
#include "engine/graph/curvilinear_polygons.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/construct/construction.h"
#include "engine/geometry/sym_distances.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/curve_approximations.h"
#include "engine/graph/graph_engine_services.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/regular_ngons.h"
#include "engine/graph/relation_vertices.h"
#include "engine/graph/segment_contributions.h"
#include "engine/numeric/s_point.h"

namespace qb {

namespace {

// Null counts as unmarked, so callers can pass an owner or end that unlink has already dropped.
bool Marked(const gobject* object) { return object && object->has_flag(gflag::kMarkedForDeletion); }

// The index carried by the edge that ties the point to the n-gon or approximation.
int32_t IndexOn(const gobject* point, const gobject* owner) {
    if (!point || !owner) return kUnsetPieceIndex;
    // Only a determining edge counts here; a point that merely lies on the owner, or is tied by
    // another kind of edge, gets the unset index.
    edge* e = DeterminingEdgeTo(*point, *owner);
    if (!e) return kUnsetPieceIndex;
    if (e->type_code() == gtype::kCurveApproximationPoint) {
        return static_cast<gcurve_approximation_point*>(e)->point_index();
    }
    if (e->type_code() == gtype::kNgonPoint) return static_cast<gngon_point*>(e)->vertex_index();
    return kUnsetPieceIndex;
}

// The edges of the point whose other end is of the type code.
std::vector<edge*> EdgesToType(const gobject& point, int32_t typeCode) {
    // Selects by the type of the neighbour, not of the edge. Callers that need an incidence, a
    // dependency or a point edge must still test the edge's own type code.
    std::vector<edge*> found;
    if (!point.incident_edges()) return found;
    for (gobject* live : point.incident_edges()->live()) {
        auto* e = static_cast<edge*>(live);
        const gobject* other = e->other_end(&point);
        if (other && other->type_code() == typeCode) found.push_back(e);
    }
    return found;
}

// An incidence edge ties the point to the object.
bool IsIncidentOn(const gobject& point, const gobject& object) {
    if (!point.incident_edges()) return false;
    for (gobject* live : point.incident_edges()->live()) {
        auto* e = static_cast<edge*>(live);
        // Both conditions matter: a point can be joined to the object by an edge of another type,
        // which says nothing about lying on it.
        if (e->type_code() == gtype::kIncidence && e->joins(&object)) return true;
    }
    return false;
}

}  // namespace

// --- gpolygon_segment --------------------------------------------------------------------

gpolygon_segment::gpolygon_segment(gobject* first, gobject* second)
    : first_(first), second_(second) {}

int32_t gpolygon_segment::type_code() const { return gtype::kPolygonSegment; }
int32_t gpolygon_segment::ce_type() const { return gcategory::kNone; }

// Signed area between the side and the x axis: half the x advance times the sum of the heights.
// From (0,1) to (2,3) it is 0.5 · 2 · 4 = 4, and −4 when run backwards. Round the unit square
// clockwise from the origin the four sides give 0, 1, 0 and 0, so a clockwise boundary sums to a
// positive area.
HBReal gpolygon_segment::area_contribution() {
    const s_point p = first_->as_point();
    const s_point q = second_->as_point();
    return HBReal(0.5) * (q.x - p.x) * (q.y + p.y);
}

HBReal gpolygon_segment::length() { return Distance(first_->as_point(), second_->as_point()); }

bool gpolygon_segment::is_straight() const { return true; }

// Swapping the ends flips the sign of the area contribution and leaves the length alone.
// Subclasses that hold data per end must override this and swap that data too.
void gpolygon_segment::reverse() { swap_ends(); }

// The virtual hook through which copy_piece and make_image create the new piece, so that a
// subclass can supply its own class without repeating either routine.
gpolygon_segment* gpolygon_segment::image_piece(gobject* first, gobject* second) const {
    return new gpolygon_segment(first, second);
}

gpolygon_segment* gpolygon_segment::copy_piece(gob_list& target) const {
    gobject* p = first_end()->copy_into(target);
    gobject* q = second_end()->copy_into(target);
    // An end that cannot be copied makes the whole piece fail, and the polygon's copy_into then
    // gives up as well.
    if (!p || !q) return nullptr;
    gpolygon_segment* copy = image_piece(p, q);
    copy->set_flag_word(flag_word());
    copy->set_second_flag_word(second_flag_word());
    return copy;
}

// The piece's own flag is not enough: a side whose end point has ceased to exist does not exist
// either. The null tests cover a piece after unlink.
bool gpolygon_segment::exists() const {
    return has_flag2(gflag2::kExists) && first_ && first_->exists() && second_ && second_->exists();
}

// Returns true only when this call sets the mark, so an already marked piece answers false and
// repeated passes settle down. One marked end is enough to mark the piece.
bool gpolygon_segment::spread_deletion_mark() {
    if (Marked(this)) return false;
    if (Marked(first_end()) || Marked(second_end())) {
        set_flag(gflag::kMarkedForDeletion, true);
        return true;
    }
    return false;
}

// Works downwards from a marked piece to its ends. The result is false once both ends carry the
// tentative mark, so a caller repeating the step until nothing changes will stop.
bool gpolygon_segment::spread_deletion_to_parts() {
    if (!Marked(this)) return false;
    const auto tentative = [](const gobject* o) { return o->has_flag(gflag::kTentativeMark); };
    if (tentative(first_end()) && tentative(second_end())) return false;
    first_end()->set_flag(gflag::kTentativeMark, true);
    second_end()->set_flag(gflag::kTentativeMark, true);
    return true;
}

// An unmarked piece still needs its ends and therefore takes their tentative marks away, even
// where a marked neighbour sharing the point had set them. A marked piece leaves its ends as they
// are.
void gpolygon_segment::clear_tentative_marks() {
    if (Marked(this)) return;
    first_end()->set_flag(gflag::kTentativeMark, false);
    second_end()->set_flag(gflag::kTentativeMark, false);
}

void gpolygon_segment::mark_implied_removals() {
    // Either cause suffices. The polygon sets the implied-removal flag on a piece just before
    // calling this, which lets the removal pass through an unmarked piece to its points.
    if (!is_marked_for_deletion() && !has_flag2(gflag2::kImpliedRemoval)) return;
    first_end()->set_flag2(gflag2::kImpliedRemoval, true);
    second_end()->set_flag2(gflag2::kImpliedRemoval, true);
}

gobject* gpolygon_segment::make_image(GraphEngineServices& engine, gobject& transformObject,
                                      HBObjectCreationHandler* handler) {
    // Both end images are requested before the piece is made, so a missing image returns null
    // without leaving a piece behind. The handler is passed on so that the end images can be
    // recorded as well.
    gobject* p = engine.ImageOf(&transformObject, first_end(), handler, true);
    gobject* q = engine.ImageOf(&transformObject, second_end(), handler, true);
    if (!p || !q) return nullptr;
    gpolygon_segment* image = image_piece(p, q);
    const HBGObject held(image);
    // The flag words are copied before AddObject, so the engine receives the image with its final
    // flags.
    image->set_flag_word(flag_word());
    image->set_second_flag_word(second_flag_word());
    engine.AddObject(image);
    // The caller's creation record is how a piece's image is found again.
    if (handler) handler->Created(HBGObject(this), held);
    return image;
}

// After this both ends are null. The marking, measuring and copying methods dereference the ends
// and must not be called any more; exists() checks for null and answers false.
void gpolygon_segment::unlink() {
    gobject::unlink();
    first_ = HBGObject();
    second_ = HBGObject();
}

// --- SymGPolygonSegment ------------------------------------------------------------------

SymGPolygonSegment::SymGPolygonSegment(SymGeometricSolver* solver, gobject* first, gobject* second)
    : gpolygon_segment(first, second), solver_(solver) {}

gpolygon_segment* SymGPolygonSegment::image_piece(gobject* first, gobject* second) const {
    return new SymGPolygonSegment(solver_, first, second);
}

SymScalar SymGPolygonSegment::straight_area() const {
    return SegmentAreaContribution().apply(SymbolicPositionOf(first_end()),
                                           SymbolicPositionOf(second_end()));
}

SymScalar SymGPolygonSegment::straight_length() const {
    // A distance already known to the solver's variables is preferred to one worked out from
    // coordinates. An empty scalar means nothing is known, and a piece without a solver goes
    // straight to the coordinates.
    if (solver_) {
        SymScalar known = KnownDistance(solver_->Variables(), first_end(), second_end());
        if (!known.IsEmpty()) return known;
    }
    return Distance(SymbolicPositionOf(first_end()), SymbolicPositionOf(second_end()));
}

// The indexed pieces override these two and come back to the straight versions whenever their side
// is an ordinary chord.
SymScalar SymGPolygonSegment::exact_area_contribution() { return straight_area(); }
SymScalar SymGPolygonSegment::exact_length() { return straight_length(); }

// --- SymGIndexedPolygonSegment -----------------------------------------------------------

SymGIndexedPolygonSegment::SymGIndexedPolygonSegment(SymGeometricSolver* solver, gobject* first,
                                                     gobject* second, gobject* owner)
    : SymGPolygonSegment(solver, first, second),
      owner_(owner),
      a_(IndexOn(first, owner)),
      b_(IndexOn(second, owner)) {}

// The numeric answers are the values of the exact ones, not a chord computed from the end points.
// They therefore stay in step with the virtual exact methods even where the side follows a curve
// or stands for several sides.
HBReal SymGIndexedPolygonSegment::area_contribution() { return exact_area_contribution().Value(); }
HBReal SymGIndexedPolygonSegment::length() { return exact_length().Value(); }

// Ends and indices must be swapped together, since the owner is asked for an area with both. A
// piece from point 2 to point 3 becomes 3 to 2; with the old indices the owner would still see a
// forward run.
void SymGIndexedPolygonSegment::reverse() {
    swap_ends();
    std::swap(a_, b_);
}

// The owner is tested first because a marked n-gon or approximation invalidates the piece even
// when both its end points survive.
bool SymGIndexedPolygonSegment::spread_deletion_mark() {
    if (!Marked(this) && Marked(owner())) {
        set_flag(gflag::kMarkedForDeletion, true);
        return true;
    }
    return SymGPolygonSegment::spread_deletion_mark();
}

void SymGIndexedPolygonSegment::unlink() {
    SymGPolygonSegment::unlink();
    owner_ = HBGObject();
}

gpolygon_segment* SymGIndexedPolygonSegment::copy_piece(gob_list& target) const {
    gobject* p = first_end()->copy_into(target);
    gobject* q = second_end()->copy_into(target);
    gobject* ownerCopy = owner() ? owner()->copy_into(target) : nullptr;
    // An indexed piece cannot do without its owner, so a missing owner copy fails the piece just
    // as a missing end does.
    if (!p || !q || !ownerCopy) return nullptr;
    // The constructor run here looks the indices up through edges of the copied points, so its
    // result is provisional and is overwritten below.
    SymGIndexedPolygonSegment* copy = same_kind(p, q, ownerCopy);
    // The copies' membership edges may not exist yet: the indices are this piece's.
    copy->a_ = a_;
    copy->b_ = b_;
    copy->set_flag_word(flag_word());
    copy->set_second_flag_word(second_flag_word());
    return copy;
}

// --- SymGNgonPolygonSegment --------------------------------------------------------------

SymGNgonPolygonSegment::SymGNgonPolygonSegment(SymGeometricSolver* solver, gobject* first,
                                               gobject* second, gobject* ngon)
    : SymGIndexedPolygonSegment(solver, first, second, ngon) {}

int32_t SymGNgonPolygonSegment::type_code() const { return gtype::kNgonPolygonSegment; }

SymGIndexedPolygonSegment* SymGNgonPolygonSegment::same_kind(gobject* first, gobject* second,
                                                             gobject* owner) const {
    return new SymGNgonPolygonSegment(solver(), first, second, owner);
}

SymScalar SymGNgonPolygonSegment::exact_area_contribution() {
    auto* n = dynamic_cast<SymGNgon*>(ngon());
    const int32_t a = first_index();
    const int32_t b = second_index();
    // On a closing pair the side stands for what is left of the n-gon between the two points, so
    // the n-gon itself must supply the area. Other pairs, and an owner that is not a SymGNgon, use
    // the chord.
    if (n && n->is_closing_pair(a, b)) return n->remaining_area(first_end(), second_end(), a, b);
    return straight_area();
}

// Makes the same closing-pair test as the area and length methods; the three must change together,
// or a piece would call itself straight while being measured otherwise.
bool SymGNgonPolygonSegment::is_straight() const {
    const auto* n = dynamic_cast<const SymGNgon*>(ngon());
    return !(n && n->is_closing_pair(first_index(), second_index()));
}

SymScalar SymGNgonPolygonSegment::exact_length() {
    auto* n = dynamic_cast<SymGNgon*>(ngon());
    if (!n) return straight_length();
    // The closing pair has to be tested before side_length is returned, because that piece covers
    // the remaining part of the n-gon and not a single side.
    if (n->is_closing_pair(first_index(), second_index())) {
        return n->remaining_length(first_index(), second_index());
    }
    return n->side_length();
}

// --- SymGCurveApproximationPolygonSegment ------------------------------------------------

SymGCurveApproximationPolygonSegment::SymGCurveApproximationPolygonSegment(
    SymGeometricSolver* solver, gobject* first, gobject* second, gobject* approximation)
    : SymGIndexedPolygonSegment(solver, first, second, approximation) {}

int32_t SymGCurveApproximationPolygonSegment::type_code() const {
    return gtype::kCurveApproximationPolygonSegment;
}

SymGIndexedPolygonSegment* SymGCurveApproximationPolygonSegment::same_kind(gobject* first,
                                                                           gobject* second,
                                                                           gobject* owner) const {
    return new SymGCurveApproximationPolygonSegment(solver(), first, second, owner);
}

// Decides whether the approximation or the chord measures the piece. With the exact flag every
// indexed pair follows the curve. Without it only the closing pair does: in a closed chain of
// variable count whose last used index is 4, the pair 4 and 0 is summed by the approximation,
// while 2 and 3 are simply joined by their chord. An unset index rules the approximation out, as
// it names no position on the chain.
bool SymGCurveApproximationPolygonSegment::follows_approximation() const {
    const auto* a = dynamic_cast<const SymGCurveApproximation*>(approximation());
    if (!a || first_index() == kUnsetPieceIndex || second_index() == kUnsetPieceIndex) {
        return false;
    }
    return a->exact() || a->is_closing_pair(first_index(), second_index());
}

SymScalar SymGCurveApproximationPolygonSegment::exact_area_contribution() {
    if (!follows_approximation()) return straight_area();
    // The static cast relies on follows_approximation(), which returns true only after its dynamic
    // cast to the same class has succeeded.
    return static_cast<SymGCurveApproximation*>(approximation())
        ->piece_area(first_end(), second_end(), first_index(), second_index());
}

bool SymGCurveApproximationPolygonSegment::is_straight() const { return !follows_approximation(); }

SymScalar SymGCurveApproximationPolygonSegment::exact_length() {
    if (!follows_approximation()) return straight_length();
    return static_cast<SymGCurveApproximation*>(approximation())
        ->piece_length(first_index(), second_index());
}

// --- gcurvilinear_polygon ----------------------------------------------------------------

gcurvilinear_polygon::gcurvilinear_polygon() = default;

int32_t gcurvilinear_polygon::type_code() const { return gtype::kCurvilinearPolygon; }
int32_t gcurvilinear_polygon::ce_type() const { return gcategory::kNone; }
int32_t gcurvilinear_polygon::planning_category() const { return gcategory::kCurvilinearPolygon; }

// These three factories are the only places where the boundary builder obtains pieces. The numeric
// polygon ignores the owner and makes a straight piece each time; the symbolic polygon overrides
// all three.
gpolygon_segment* gcurvilinear_polygon::new_straight_piece(gobject* p, gobject* q) {
    return new gpolygon_segment(p, q);
}
gpolygon_segment* gcurvilinear_polygon::new_approximation_piece(gobject* p, gobject* q, gobject*) {
    return new_straight_piece(p, q);
}
gpolygon_segment* gcurvilinear_polygon::new_ngon_piece(gobject* p, gobject* q, gobject*) {
    return new_straight_piece(p, q);
}

bool gcurvilinear_polygon::exists() const {
    if (!has_flag2(gflag2::kExists)) return false;
    for (gobject* piece : pieces_) {
        if (!piece->exists()) return false;
    }
    return true;
}

// Pieces are brought up to date here before the polygon judges itself, so a mark on a point
// reaches the polygon in one call. Removed pieces are purged first so that they play no part.
bool gcurvilinear_polygon::spread_deletion_mark() {
    if (Marked(this)) return false;
    pieces_.purge_removed(nullptr);
    bool pieceMarked = false;
    for (gobject* piece : pieces_.live()) {
        piece->spread_deletion_mark();
        // Tests the mark, not the result of the call above: a piece marked earlier returns false
        // there but must still bring the polygon down.
        if (Marked(piece)) pieceMarked = true;
    }
    if (!pieceMarked) return false;
    set_flag(gflag::kMarkedForDeletion, true);
    return true;
}

bool gcurvilinear_polygon::spread_deletion_to_parts() {
    if (!Marked(this)) return false;
    bool any = false;
    for (gobject* piece : pieces_.live()) {
        // A piece already visited is skipped, so a second call finds nothing new and returns
        // false. The call below passes the mark on to the points only for pieces that are
        // themselves marked for deletion.
        if (piece->has_flag(gflag::kTentativeMark)) continue;
        piece->set_flag(gflag::kTentativeMark, true);
        piece->spread_deletion_to_parts();
        any = true;
    }
    return any;
}

void gcurvilinear_polygon::clear_tentative_marks() {
    if (Marked(this)) return;
    for (gobject* piece : pieces_.live()) {
        piece->set_flag(gflag::kTentativeMark, false);
        piece->clear_tentative_marks();
    }
}

void gcurvilinear_polygon::mark_implied_removals() {
    if (!is_marked_for_deletion()) return;
    for (gobject* piece : pieces_.live()) {
        // The flag must be set before the call below, because the piece does nothing unless it is
        // marked for deletion or carries this flag.
        piece->set_flag2(gflag2::kImpliedRemoval, true);
        piece->mark_implied_removals();
    }
}

// Lets copy_into create the right class; the symbolic override also hands on its solver.
gcurvilinear_polygon* gcurvilinear_polygon::new_empty() const { return new gcurvilinear_polygon; }

gobject* gcurvilinear_polygon::copy_into(gob_list& target) {
    // A repeated request returns the copy made before, so several objects referring to this
    // polygon end up sharing one copy.
    if (memoised_copy()) return memoised_copy();
    gcurvilinear_polygon* copy = new_empty();
    const HBGObject held(copy);
    for (gobject* object : pieces_.live()) {
        gpolygon_segment* pieceCopy = static_cast<gpolygon_segment*>(object)->copy_piece(target);
        // Leaves before the polygon's copy is appended or memoised, so the target never receives a
        // polygon with some of its sides missing.
        if (!pieceCopy) return nullptr;
        copy->append_piece(pieceCopy);
    }
    copy->set_flag_word(flag_word());
    copy->set_second_flag_word(second_flag_word());
    copy->set_pin_word(pin_word());
    target.append(copy);
    set_memoised_copy(copy);
    return copy;
}

bool gcurvilinear_polygon::choose_construction(std::unique_ptr<construction>& out, bool create) {
    // A polygon is fully determined by its pieces, so it can be planned only when no constraint is
    // placed on it, and then needs no computing step. With create false the caller merely asks
    // whether this choice applies.
    if (constraint_count() != 0) return false;
    if (create) out = std::make_unique<null_construction>(this);
    return true;
}

void gcurvilinear_polygon::unlink() {
    vertex::unlink();
    // The pieces are unlinked while the list still holds them; clearing the handles first would
    // leave nothing to walk.
    for (gobject* piece : pieces_) piece->unlink();
    pieces_.clear_handles();
}

// --- SymGCurvilinearPolygon --------------------------------------------------------------

SymGCurvilinearPolygon::SymGCurvilinearPolygon(SymGeometricSolver* solver) : solver_(solver) {}

gcurvilinear_polygon* SymGCurvilinearPolygon::new_empty() const {
    return new SymGCurvilinearPolygon(solver_);
}

gpolygon_segment* SymGCurvilinearPolygon::new_straight_piece(gobject* p, gobject* q) {
    return new SymGPolygonSegment(solver_, p, q);
}

gpolygon_segment* SymGCurvilinearPolygon::new_approximation_piece(gobject* p, gobject* q,
                                                                  gobject* approximation) {
    return new SymGCurveApproximationPolygonSegment(solver_, p, q, approximation);
}

gpolygon_segment* SymGCurvilinearPolygon::new_ngon_piece(gobject* p, gobject* q, gobject* ngon) {
    return new SymGNgonPolygonSegment(solver_, p, q, ngon);
}

gobject* SymGCurvilinearPolygon::make_image(GraphEngineServices& engine, gobject& transformObject,
                                            HBObjectCreationHandler* handler) {
    // An image under the same transformation is reused, which keeps one image per polygon and
    // avoids making its pieces again.
    if (gobject* existing = engine.FindImage(&transformObject, this)) return existing;
    auto* image = new SymGCurvilinearPolygon(solver_);
    const HBGObject held(image);
    // Pieces are imaged in boundary order, so the image runs through the corresponding points in
    // the same sequence. One failing piece abandons the polygon before it is added to the engine.
    for (gobject* object : pieces().live()) {
        gobject* pieceImage = object->make_image(engine, transformObject, handler);
        if (!pieceImage) return nullptr;
        image->append_piece(static_cast<gpolygon_segment*>(pieceImage));
    }
    image->copy_flags_from(*this);
    if (!engine.AddObject(image)) return nullptr;
    engine.AddImageEdges(&transformObject, this, image, 2);
    if (handler) handler->Created(HBGObject(this), held);
    return image;
}

bool SymGCurvilinearPolygon::GatherBoundary(gob_list& objects, int32_t mode) {
    // A non-zero mode allows an open chain of three or more pieces to be closed by an extra side.
    return BuildBoundary(objects, *this, true, mode != 0);
}

bool SymGCurvilinearPolygon::HasClosedBoundary(gob_list& objects) {
    // A pure question: with create false nothing is appended to this polygon, and a chain of
    // several pieces must close by itself.
    return BuildBoundary(objects, *this, false, false);
}

// --- What joins two points ---------------------------------------------------------------

edge* DeterminingEdgeTo(const gobject& from, const gobject& to) {
    if (!from.incident_edges()) return nullptr;
    for (gobject* live : from.incident_edges()->live()) {
        auto* e = static_cast<edge*>(live);
        if (e->is_determining() && e->other_end(&from) == &to) return e;
    }
    return nullptr;
}

gobject* StraightJoining(gobject* p, gobject* q) {
    // Only p's edges are tested for null here; IsIncidentOn makes the same test for q.
    if (!p || !q || !p->incident_edges()) return nullptr;
    for (edge* e : EdgesToType(*p, gtype::kLine)) {
        gobject* line = e->other_end(p);
        // The neighbour being a line does not suffice: p must lie on it by an incidence edge, and
        // so must q.
        if (e->type_code() == gtype::kIncidence && IsIncidentOn(*q, *line)) return line;
    }
    for (edge* e : EdgesToType(*p, gtype::kSegment)) {
        gobject* segment = e->other_end(p);
        if (e->type_code() == gtype::kIncidence && IsIncidentOn(*q, *segment)) return segment;
    }
    // A midpoint relation of p gives the line through its endpoints when p or q is its
    // midpoint.
    for (edge* e : EdgesToType(*p, gtype::kMidpoint)) {
        if (e->type_code() != gtype::kDependency) continue;
        const auto* relation = static_cast<const gmidpoint*>(e->other_end(p));
        if (gobject* line = relation->line_with(p, q)) return line;
    }
    return nullptr;
}

// Any two points tied to the same exact approximation are joined, since the curve can be followed
// between them. On other approximations the points must be neighbours on the chain or its closing
// pair, because a chord between distant points is not part of the chain.
gobject* ApproximationJoining(gobject* p, gobject* q) {
    if (!p || !q) return nullptr;
    for (edge* ep : EdgesToType(*p, gtype::kCurveApproximation)) {
        gobject* owner = ep->other_end(p);
        for (edge* eq : EdgesToType(*q, gtype::kCurveApproximation)) {
            if (eq->other_end(q) != owner) continue;
            auto* a = static_cast<gcurve_approximation*>(owner);
            if (a->exact()) return owner;
            if (ep->type_code() != gtype::kCurveApproximationPoint ||
                eq->type_code() != gtype::kCurveApproximationPoint) {
                continue;
            }
            const int32_t i = static_cast<gcurve_approximation_point*>(ep)->point_index();
            const int32_t k = static_cast<gcurve_approximation_point*>(eq)->point_index();
            // Index −1 is the end point of an open chain and 0 its first point, so they lie at
            // opposite ends although the numbers differ by 1. On a closed chain −1 is the point
            // before 0, and the two are true neighbours.
            const bool openEnds = !a->closed() && std::min(i, k) == -1 && std::max(i, k) == 0;
            if ((std::abs(i - k) == 1 && !openEnds) || a->is_closing_pair(i, k)) return owner;
        }
    }
    return nullptr;
}

gobject* FirstNeighbourOfType(const gobject& v, int32_t typeCode) {
    const std::vector<edge*> edges = EdgesToType(v, typeCode);
    return edges.empty() ? nullptr : edges.front()->other_end(&v);
}

gobject* NgonJoining(gobject* p, gobject* q) {
    if (!p || !q) return nullptr;
    gobject* ngon = FirstNeighbourOfType(*p, gtype::kNgon);
    return ngon && FirstNeighbourOfType(*q, gtype::kNgon) == ngon ? ngon : nullptr;
}

gobject* JoinedBy(gobject* p, gobject* q) {
    if (gobject* straight = StraightJoining(p, q)) return straight;
    if (gobject* approximation = ApproximationJoining(p, q)) return approximation;
    return NgonJoining(p, q);
}

gpolygon_segment* MakeSide(gcurvilinear_polygon& polygon, gobject* p, gobject* q,
                           bool preferApproximation) {
    if (gobject* a = ApproximationJoining(p, q)) {
        // An exact approximation bends the side along the curve, so it is used only on request:
        // points pass true, marked segments pass false and stay chords. One that is not exact is
        // taken either way, as its pieces are chords except for the closing pair.
        if (preferApproximation || !static_cast<gcurve_approximation*>(a)->exact()) {
            return polygon.new_approximation_piece(p, q, a);
        }
    }
    if (gobject* ngon = NgonJoining(p, q)) return polygon.new_ngon_piece(p, q, ngon);
    return polygon.new_straight_piece(p, q);
}

// --- Building the boundary ---------------------------------------------------------------

namespace {

// A piece while the chain is put together: its ends and, once made, the piece itself.
struct ChainPiece {
    gobject* first = nullptr;
    gobject* second = nullptr;
    HBGObject piece;
};

// Ends are compared by identity, so two different points at the same position do not connect
// pieces.
bool SharesEnd(const ChainPiece& a, const ChainPiece& b) {
    return a.first == b.first || a.first == b.second || a.second == b.first || a.second == b.second;
}

bool SameEnds(const ChainPiece& a, const ChainPiece& b) {
    return (a.first == b.first && a.second == b.second) ||
           (a.first == b.second && a.second == b.first);
}

// The end of a that it does not share with b; null when it shares both or none.
gobject* OtherEndThanShared(const ChainPiece& a, const ChainPiece& b) {
    // For a = AB and b = BC only B is shared and A is returned. If both ends or neither are shared
    // there is no single free end, and the two flags are equal.
    const bool firstShared = a.first == b.first || a.first == b.second;
    const bool secondShared = a.second == b.first || a.second == b.second;
    if (firstShared == secondShared) return nullptr;
    return firstShared ? a.second : a.first;
}

// The point edges of the approximation with the lowest and highest position along the
// chain (the end point of an open chain comes last).
bool ChainEnds(const gcurve_approximation& a, gobject*& lowest, gobject*& highest) {
    lowest = highest = nullptr;
    int32_t low = 0;
    int32_t high = 0;
    if (!a.incident_edges()) return false;
    for (gobject* live : a.incident_edges()->live()) {
        if (live->type_code() != gtype::kCurveApproximationPoint) continue;
        auto* e = static_cast<gcurve_approximation_point*>(live);
        if (e->second() != &a) continue;
        // Normalising places the end point last: in an open chain of 5 points, −1 becomes −1 + 5 +
        // 1 = 5, after 0 to 4. Comparing raw indices would make it the lowest.
        const int32_t k = a.normalised_index(e->point_index());
        if (!lowest || k < low) {
            lowest = e->point();
            low = k;
        }
        if (!highest || k > high) {
            highest = e->point();
            high = k;
        }
    }
    // A single tied point would be both lowest and highest and could not span a side.
    return lowest && highest && lowest != highest;
}

enum class PieceRule { kFailed, kNoPieces, kBuilt };

PieceRule FromPieces(const std::vector<gobject*>& marked, gcurvilinear_polygon& polygon,
                     bool create, bool allowClosing) {
    std::vector<ChainPiece> chain;
    std::vector<gobject*> approximations;
    for (gobject* object : marked) {
        const int32_t code = object->type_code();
        // Points and congruences may be marked along with the sides and do not disturb the chain.
        if (code == gtype::kPoint || code == gtype::kCongruence3 || code == gtype::kCongruence4) {
            continue;
        }
        if (code == gtype::kSegment || code == gtype::kVector) {
            ChainPiece piece;
            const auto* segment = static_cast<const gsegment*>(object);
            piece.first = segment->first_endpoint();
            piece.second = segment->second_endpoint();
            chain.push_back(piece);
            continue;
        }
        if (code == gtype::kCurveApproximation &&
            static_cast<gcurve_approximation*>(object)->exact()) {
            ChainPiece piece;
            if (!ChainEnds(*static_cast<gcurve_approximation*>(object), piece.first,
                           piece.second)) {
                return PieceRule::kFailed;
            }
            chain.push_back(piece);
            // Keeps this list parallel to the chain by filling in nulls for segments added since.
            // After two segments and one approximation both have size 3, with the approximation in
            // slot 2.
            approximations.resize(chain.size(), nullptr);
            approximations.back() = object;
            continue;
        }
        if (object->has_flag2(gflag2::kRegionAndNotify)) return PieceRule::kFailed;
    }
    if (chain.empty()) return PieceRule::kNoPieces;
    // Pads for segments that followed the last approximation, so every chain index can be looked
    // up.
    approximations.resize(chain.size(), nullptr);

    const auto make = [&](size_t i) {
        ChainPiece& c = chain[i];
        if (approximations[i]) {
            c.piece =
                HBGObject(polygon.new_approximation_piece(c.first, c.second, approximations[i]));
        } else {
            c.piece = HBGObject(MakeSide(polygon, c.first, c.second, false));
        }
    };

    if (chain.size() == 1) {
        // One exact approximation, closed by its chord.
        if (!approximations[0]) return PieceRule::kFailed;
        if (create) {
            make(0);
            polygon.append_piece(static_cast<gpolygon_segment*>(chain[0].piece.get()));
            // The chord runs from the second end back to the first, opposite to the curve piece,
            // so the two together go once round the region.
            polygon.append_piece(polygon.new_straight_piece(chain[0].second, chain[0].first));
        }
        return PieceRule::kBuilt;
    }

    // Order the pieces end to end.
    std::vector<size_t> order{0};
    std::vector<bool> used(chain.size(), false);
    used[0] = true;
    const size_t n = chain.size();
    // Each round appends the first unused piece that shares an end with the last one placed, and
    // fails when there is none, so a disconnected selection is rejected.
    while (order.size() < n) {
        const ChainPiece& current = chain[order.back()];
        size_t next = n;
        for (size_t i = 0; i < n; ++i) {
            if (!used[i] && SharesEnd(current, chain[i])) {
                next = i;
                break;
            }
        }
        if (next == n) return PieceRule::kFailed;
        const bool same = SameEnds(current, chain[next]);
        // Two pieces bound a region only if they share both ends, such as a segment AB and an arc
        // AB. With three or more, a neighbour having the same two ends would fold the chain back
        // on itself. AB with BC alone is therefore refused, even when closing is allowed.
        if ((n == 2) != same) return PieceRule::kFailed;
        used[next] = true;
        order.push_back(next);
    }
    const ChainPiece& first = chain[order.front()];
    const ChainPiece& last = chain[order.back()];
    bool closing = false;
    gobject* freeFirst = nullptr;
    gobject* freeLast = nullptr;
    // Only chains of three or more get here open. For AB, BC, CD the free ends are A and D, and
    // the added side will run from D to A.
    if (!SharesEnd(last, first)) {
        if (!allowClosing) return PieceRule::kFailed;
        freeFirst = OtherEndThanShared(first, chain[order[1]]);
        freeLast = OtherEndThanShared(last, chain[order[order.size() - 2]]);
        if (!freeFirst || !freeLast) return PieceRule::kFailed;
        closing = true;
    }
    // All failures lie above this point, so neither a question nor a failed attempt has put
    // anything into the polygon.
    if (!create) return PieceRule::kBuilt;

    for (size_t i = 0; i < n; ++i) make(i);
    gobject* previousSecond = nullptr;
    for (size_t position = 0; position < n; ++position) {
        ChainPiece& c = chain[order[position]];
        auto* piece = static_cast<gpolygon_segment*>(c.piece.get());
        if (position == 0) {
            // Its second end is the one it shares with the next piece.
            const ChainPiece& following = chain[order[1]];
            const bool secondShared =
                piece->second_end() == following.first || piece->second_end() == following.second;
            // The first piece has no predecessor to orient it, so it looks ahead. With BA followed
            // by BC, its second end A is not shared and it is turned into AB.
            if (!secondShared) piece->reverse();
        } else if (piece->first_end() != previousSecond) {
            // Each later piece must start where the previous one stopped: after B to C, a piece
            // stored as DC is turned into CD.
            piece->reverse();
        }
        previousSecond = piece->second_end();
        polygon.append_piece(piece);
    }
    if (closing) {
        // The chain now runs from freeFirst to freeLast (or to the other end of the last).
        polygon.append_piece(MakeSide(polygon, previousSecond, freeFirst, false));
    }
    return PieceRule::kBuilt;
}

bool FromPoints(const std::vector<gobject*>& marked, gcurvilinear_polygon& polygon, bool create) {
    std::vector<gobject*> points;
    for (gobject* object : marked) {
        if (object->type_code() != gtype::kPoint) return false;
        points.push_back(object);
    }
    if (points.size() < 3) return false;
    // Three points always make a triangle and need no joins. From four points on their order
    // matters, so each must be joined to the next.
    if (points.size() > 3) {
        // Puts the points in order in place, starting from the first. Given A, C, B, D with joins
        // AB, BC and CD, C is not joined to A, so B is swapped forward and the order becomes A, B,
        // C, D. The side back to the first point needs no join of its own.
        for (size_t k = 1; k < points.size(); ++k) {
            size_t j = k;
            while (j < points.size() && !JoinedBy(points[k - 1], points[j])) ++j;
            if (j == points.size()) return false;
            std::swap(points[k], points[j]);
        }
    }
    if (!create) return true;
    for (size_t k = 0; k < points.size(); ++k) {
        gobject* p = points[k];
        // The remainder wraps the last side round to the start: of four points, number 3 is paired
        // with number 0.
        gobject* q = points[(k + 1) % points.size()];
        polygon.append_piece(MakeSide(polygon, p, q, true));
    }
    return true;
}

}  // namespace

bool BuildBoundary(gob_list& objects, gcurvilinear_polygon& polygon, bool create,
                   bool allowClosing) {
    std::vector<gobject*> marked;
    for (gobject* object : objects.live()) {
        // The polygon being built may itself be in the list and marked, and must not become one of
        // its own sides.
        if (object != &polygon && object->is_marked_for_deletion()) marked.push_back(object);
    }
    const PieceRule pieces = FromPieces(marked, polygon, create, allowClosing);
    // Any other result falls through to the points rule. That can succeed only when all marked
    // objects are points, so a failed chain of segments or approximations still ends in false.
    if (pieces == PieceRule::kBuilt) return true;
    return FromPoints(marked, polygon, create);
}

}  // namespace qb
