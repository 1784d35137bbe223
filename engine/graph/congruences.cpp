/*
 * Ties two segments of equal length through a vertex with auxiliary edges to their endpoints.
 * Linking creates and registers the edges in a fixed order, and the index of an edge then says
 * which endpoint it stands for: the planned step finds its inputs by that index, and the hook
 * loads the vertex with the locus of that endpoint. The symbolic classes replace the factories for
 * edges and copies, so numeric and symbolic congruences share the index logic.
 */
#include "engine/graph/congruences.h"

#include "engine/construct/congruence_steps.h"
#include "engine/construct/construction.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/graph_engine_services.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/measure_edges.h"
#include "engine/graph/symbolic/symbolic_measures.h"
#include "engine/numeric/line_constructions.h"

namespace qb {

namespace {

bool MarkedCongruencePart(const gobject* o) { return o && o->has_flag(gflag::kMarkedForDeletion); }

// The endpoint of the segment that is not p.
gobject* OtherEnd(const gsegment& s, const gobject* p) {
    // A p that is not an endpoint of s gets the first endpoint back without notice, so callers
    // must pass one.
    return s.first_endpoint() == p ? s.second_endpoint() : s.first_endpoint();
}

}  // namespace

// Endpoints are compared by identity, so two separate points at the same position are not common.
// If the segments share both ends, the first endpoint of a wins.
gobject* CommonEndpoint(const gsegment& a, const gsegment& b) {
    for (gobject* p : {a.first_endpoint(), a.second_endpoint()}) {
        if (p && (p == b.first_endpoint() || p == b.second_endpoint())) return p;
    }
    return nullptr;
}

// --- gcongruence ----------------------------------------------------------------------------

gcongruence::gcongruence(gobject* firstSegment, gobject* secondSegment)
    : first_(firstSegment), second_(secondSegment) {}

// The cast is unchecked: the constructor accepts plain objects, so its callers must pass segments.
gsegment* gcongruence::first_segment() const { return static_cast<gsegment*>(first_.get()); }
gsegment* gcongruence::second_segment() const { return static_cast<gsegment*>(second_.get()); }

int32_t gcongruence::first_segment_tag() const {
    return first_segment() ? first_segment()->congruence_class() : 0;
}

int32_t gcongruence::ce_type() const { return gcategory::kCongruence; }
int32_t gcongruence::planning_category() const { return gcategory::kCongruence; }
bool gcongruence::is_determining() const { return false; }

bool gcongruence::exists() const {
    return first_ && second_ && first_->exists() && second_->exists() && has_flag2(gflag2::kExists);
}

bool gcongruence::spread_deletion_mark() {
    // The answer is true just on the call that sets the mark, so repeated passes over a graph can
    // stop once nothing new is marked.
    if (has_flag(gflag::kMarkedForDeletion)) return false;
    if (!MarkedCongruencePart(first_.get()) && !MarkedCongruencePart(second_.get())) return false;
    set_flag(gflag::kMarkedForDeletion, true);
    return true;
}

void gcongruence::spread_implied_removal() {
    const auto gone = [](const gobject* s) {
        return s && (s->is_marked_for_deletion() || s->has_flag2(gflag2::kImpliedRemoval));
    };
    // Both segments must be gone here, whereas one marked segment is enough to spread the deletion
    // mark.
    if (gone(first_.get()) && gone(second_.get())) set_flag2(gflag2::kImpliedRemoval, true);
}

void gcongruence::clear_tentative_marks() {}
void gcongruence::relink() {}

void gcongruence::unlink() {
    // From here on no edge matches in the hook and none is found planned, until link fills the
    // slots again.
    for (HBGObject& handle : auxiliary_) handle.reset();
}

void gcongruence::mark_tentative() {
    set_flag(gflag::kMarkedForDeletion, true);
    for (HBGObject& handle : auxiliary_) {
        // The three-point form leaves the fourth slot empty, and before link all four are, hence
        // the null test.
        if (handle) handle->set_flag(gflag::kMarkedForDeletion, true);
    }
}

gobject* gcongruence::copy_into(gob_list& target) {
    // An object reached by several paths during one copy must yield the same copy each time.
    if (memoised_copy()) return memoised_copy();
    gobject* firstCopy = first_->copy_into(target);
    gobject* secondCopy = second_->copy_into(target);
    if (!firstCopy || !secondCopy) return nullptr;
    gobject* commonCopy = nullptr;
    // The type code guards the cast. The symbolic three-point class inherits this code, so it
    // takes this branch too and its common endpoint is copied with the segments.
    if (type_code() == gtype::kCongruence3) {
        commonCopy = static_cast<gcongruence3*>(this)->common_endpoint()->copy_into(target);
        if (!commonCopy) return nullptr;
    }
    return adopt_copy(target, new_congruence(firstCopy, secondCopy, commonCopy));
}

edge* gcongruence::auxiliary(int32_t i) const { return static_cast<edge*>(auxiliary_[i].get()); }

int32_t gcongruence::first_planned_auxiliary() const {
    for (int32_t i = 0; i < auxiliary_count(); ++i) {
        if (auxiliary_[i] && auxiliary_[i]->has_flag(gflag::kPlanned)) return i;
    }
    return -1;
}

std::unique_ptr<construction> gcongruence::make_step() { return MakeCongruenceStep(*this); }

void gcongruence::set_length(HBReal x) {
    // The old value has to be saved before r2 is overwritten.
    previous() = current();
    current().r2 = x;
}

// --- gcongruence4 ---------------------------------------------------------------------------

gcongruence4::gcongruence4(gobject* firstSegment, gobject* secondSegment)
    : gcongruence(firstSegment, secondSegment) {}

int32_t gcongruence4::type_code() const { return gtype::kCongruence4; }

bool gcongruence4::choose_construction(std::unique_ptr<construction>& out, bool create) {
    // The step takes three endpoints as input: both ends of the other segment and the partner of
    // the missing one. With create false the call just reports that a step exists and leaves out
    // untouched.
    if (constraint_count() != 3) return false;
    if (create) out = make_step();
    return true;
}

gobject* gcongruence4::endpoint(int32_t i) const {
    // Indices 0 and 1 fall in the first segment, 2 and 3 in the second; i = 3 is the second
    // segment's second endpoint. The ends are read at the time of the call, so they follow a
    // segment that swaps them.
    const gsegment* s = i < 2 ? first_segment() : second_segment();
    return i % 2 == 0 ? s->first_endpoint() : s->second_endpoint();
}

gobject* gcongruence4::partner_of_auxiliary(int32_t i) const {
    // The auxiliary distance is tied to the endpoint it was made for, not to a place in the
    // segment: a segment swaps its ends when a step turns its line round, and endpoint(i ^ 1)
    // is then the tied endpoint itself. The copied length would be laid off from the very
    // point it is to place, and the congruence left unmet with nobody told.
    const gsegment* segment = i < 2 ? first_segment() : second_segment();
    return OtherEnd(*segment, auxiliary(i)->other_end(this));
}

HBGObject gcongruence4::make_distance(gobject* point) {
    return HBGObject(new gdistance(point, this, HBReal(0.0)));
}

void gcongruence4::link(GraphEngineServices& engine) {
    for (int32_t i = 0; i < 4; ++i) {
        // The slot must be filled before the next line, which reads it back through auxiliary(i).
        auxiliary_handle(i) = make_distance(endpoint(i));
        engine.RegisterEdge(auxiliary(i));
    }
}

void gcongruence::stand_for(gobject* point) {
    // The position is a snapshot: a later move of the point is not seen until the hook runs again.
    store_point(point->as_point());
    represented_ = point;
}

void gcongruence4::congruence_hook(edge& e) {
    for (int32_t i = 0; i < 4; ++i) {
        if (auxiliary(i) == &e) {
            // For a second segment CD, the edge tied to C makes this object stand for D, the
            // centre of the circle on which C must lie. An edge that is none of the four changes
            // nothing.
            stand_for(partner_of_auxiliary(i));
            return;
        }
    }
}

gobject* gcongruence4::other_endpoint(gobject* x) const {
    if (x == first_segment()->first_endpoint() || x == first_segment()->second_endpoint()) {
        return OtherEnd(*first_segment(), x);
    }
    if (x == second_segment()->first_endpoint() || x == second_segment()->second_endpoint()) {
        return OtherEnd(*second_segment(), x);
    }
    // An x on neither segment gets the second segment itself, which is not an endpoint.
    return second_segment();
}

bool gcongruence4::joins(const gobject* a, const gobject* b) const {
    for (const gsegment* s : {first_segment(), second_segment()}) {
        if ((s->first_endpoint() == a && s->second_endpoint() == b) ||
            (s->first_endpoint() == b && s->second_endpoint() == a)) {
            return true;
        }
    }
    return false;
}

HBGObject gcongruence4::new_congruence(gobject* firstCopy, gobject* secondCopy, gobject*) const {
    return HBGObject(new gcongruence4(firstCopy, secondCopy));
}

congruence_step gcongruence4::planned_step() const {
    congruence_step step;
    const int32_t i = first_planned_auxiliary();
    // The null name in the returned step tells the caller that nothing is planned.
    if (i < 0) return step;
    step.name = is_symbolic() ? "SymConstructCongruenceEndpoint" : "construct_congruence_endpoint";
    // The other segment's two endpoints, the partner of the planned endpoint, the edge.
    const int32_t other = i < 2 ? 2 : 0;
    // With i = 3, other is 0: the first segment's two ends give the length, and the partner of the
    // planned endpoint is the centre it is laid off from.
    step.inputs[0] = endpoint(other);
    step.inputs[1] = endpoint(other + 1);
    step.inputs[2] = partner_of_auxiliary(i);
    step.inputs[3] = auxiliary(i);
    return step;
}

// --- gcongruence3 ---------------------------------------------------------------------------

gcongruence3::gcongruence3(gobject* firstSegment, gobject* secondSegment, gobject* commonEndpoint)
    : gcongruence(firstSegment, secondSegment), p_(commonEndpoint) {
    // The common endpoint must belong to both segments. These pointers are fixed here, so a
    // segment that later swaps its ends does not change which point is A or B.
    a_ = OtherEnd(*first_segment(), p_);
    b_ = OtherEnd(*second_segment(), p_);
}

int32_t gcongruence3::type_code() const { return gtype::kCongruence3; }

bool gcongruence3::choose_construction(std::unique_ptr<construction>& out, bool create) {
    // Two known points are enough: A and B for a missing P, or P and the other end for a missing A
    // or B.
    if (constraint_count() != 2) return false;
    if (create) out = make_step();
    return true;
}

HBGObject gcongruence3::make_incidence(gobject* point) {
    return HBGObject(new gincidence(point, this));
}

HBGObject gcongruence3::make_distance(gobject* point) {
    return HBGObject(new gdistance(point, this, HBReal(0.0)));
}

void gcongruence3::link(GraphEngineServices& engine) {
    // The hook and planned_step rely on this order: 0 is P's incidence, 1 is A's distance and 2 is
    // B's.
    auxiliary_handle(0) = make_incidence(p_);
    auxiliary_handle(1) = make_distance(a_);
    auxiliary_handle(2) = make_distance(b_);
    for (int32_t i = 0; i < 3; ++i) engine.RegisterEdge(auxiliary(i));
}

void gcongruence3::congruence_hook(edge& e) {
    if (&e == auxiliary(1) || &e == auxiliary(2)) {
        // P is the centre for A as well as for B, so both distances load the same point.
        stand_for(p_);
    } else if (&e == auxiliary(0)) {
        // The object is about to hold a line, so a point remembered from an earlier hook must be
        // dropped, or distances would still be taken to that point.
        stand_for_nothing();
        set_line_value(PerpendicularBisector(a_->as_point(), b_->as_point(), as_line()));
    }
}

gobject* gcongruence3::other_endpoint(gobject* x) const { return x == p_ ? a_ : p_; }

HBGObject gcongruence3::new_congruence(gobject* firstCopy, gobject* secondCopy,
                                       gobject* commonCopy) const {
    return HBGObject(new gcongruence3(firstCopy, secondCopy, commonCopy));
}

congruence_step gcongruence3::planned_step() const {
    congruence_step step;
    const int32_t i = first_planned_auxiliary();
    if (i < 0) return step;
    // P is missing, and being equally far from A and B it depends on those two alone; the last two
    // inputs stay null.
    if (i == 0) {
        step.name =
            is_symbolic() ? "SymConstructCongruenceMidpoint" : "construct_congruence_midpoint";
        step.inputs[0] = a_;
        step.inputs[1] = b_;
        return step;
    }
    step.name = is_symbolic() ? "SymConstructCongruenceEndpoint" : "construct_congruence_endpoint";
    step.inputs[0] = p_;
    // P comes twice, as an end of the measured segment and as the centre. For i = 1 the length is
    // PB and A is placed at that distance from P.
    step.inputs[1] = i == 1 ? b_ : a_;
    step.inputs[2] = p_;
    step.inputs[3] = auxiliary(i);
    return step;
}

void SetEndpointValue(gobject& object, const SymScalar& value) {
    // The exact value goes in first, so that code run by set_value already finds it in place.
    SetEndpointExactValue(object, value);
    object.set_value(value.Value());
}

void SetEndpointExactValue(gobject& object, const SymScalar& value) {
    // A purely numeric distance fails the cast and is left alone, so the same call can serve both
    // kinds.
    if (auto* quantity = dynamic_cast<QuantitativeSymEdge*>(&object)) quantity->set_symbolic_value(value);
}

// --- Symbolic forms -------------------------------------------------------------------------

SymGCongruence::SymGCongruence(SymGeometricSolver* solver)
    : SymBasicGeomObj(solver, kSymValuePoint),
      values_{SymScalar(), SymScalar(), SymScalar(), SymScalar()} {}

SymGCongruence4::SymGCongruence4(SymGeometricSolver* solver, gobject* firstSegment,
                                 gobject* secondSegment)
    : gcongruence4(firstSegment, secondSegment), part_(solver) {}

HBGObject SymGCongruence4::new_congruence(gobject* firstCopy, gobject* secondCopy, gobject*) const {
    // The copy is bound to the same solver as this object.
    return HBGObject(new SymGCongruence4(part_.solver(), firstCopy, secondCopy));
}

HBGObject SymGCongruence4::make_distance(gobject* point) {
    // link calls this factory virtually after construction, so the inherited loop registers
    // symbolic distances without an override of its own.
    return HBGObject(new SymDistance(point, this, false));
}

SymGCongruence3::SymGCongruence3(SymGeometricSolver* solver, gobject* firstSegment,
                                 gobject* secondSegment, gobject* commonEndpoint)
    : gcongruence3(firstSegment, secondSegment, commonEndpoint), part_(solver) {}

HBGObject SymGCongruence3::new_congruence(gobject* firstCopy, gobject* secondCopy,
                                          gobject* commonCopy) const {
    return HBGObject(new SymGCongruence3(part_.solver(), firstCopy, secondCopy, commonCopy));
}

HBGObject SymGCongruence3::make_incidence(gobject* point) {
    // P's edge has to be symbolic as well, like the two distances, for all three auxiliary edges
    // to be of one kind.
    return HBGObject(new SymIncidence(point, this));
}

HBGObject SymGCongruence3::make_distance(gobject* point) {
    return HBGObject(new SymDistance(point, this, false));
}

}  // namespace qb
