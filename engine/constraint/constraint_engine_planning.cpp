// The planner of constraint_engine: insertion with first-value reshaping, the planning
// loop with its fallbacks, plans, solving, resolving and pins.
//
// Planning peels the graph. Every object starts open, its constraint count the weight of
// its live incident edges (plus 2 while pinned or fixed). An object whose open edges one
// step can meet is queued; taking it records its step at the front of the plan and closes
// its edges, which lowers the counts of their other ends and may make those constructible
// in turn. When the queue runs dry the loop releases a pin, retries with relaxed rules,
// asks the fallback hook, and finally treats soft edges as implied by the others.

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <stdexcept>
#include <typeinfo>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/held_value_keeper.h"
#include "engine/constraint/incident_edges.h"
#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/constraint/variable_engine.h"
#include "engine/construct/locus_routines.h"
#include "engine/expr/algebra_cancel.h"
#include "engine/expr/algebra_exception.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/graph/congruences.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/measure_edges.h"
#include "engine/graph/symbolic/sym_equation_edges.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"
#include "engine/numeric/s_line.h"

namespace qb {

namespace {

constexpr double kNearlyZero = 1e-8;

bool IsClosed(const gobject* object) { return object->has_flag(gflag::kPlanned); }
bool IsPinned(const gobject* object) { return object->has_pin(gpin::kPinned); }
bool IsFixed(const gobject* object) { return object->has_pin(gpin::kFixed); }

bool NearlyZero(HBReal value) { return HBReal::Abs(value).GetValue() < kNearlyZero; }

bool IsUsableNumber(HBReal value) { return value.IsFinite() && std::isfinite(value.GetValue()); }

// A value edge whose stored number can serve as a first value: finite and not zero (an
// edge made without a value keeps 0).
bool HasUsableValue(const gobject* object) {
    if (object == nullptr || !object->is_determining()) return false;
    const HBReal value = static_cast<const edge*>(object)->value();
    return IsUsableNumber(value) && !NearlyZero(value);
}

void Unpin(gobject* object) {
    object->set_pin(gpin::kPinned, false);
    object->add_to_constraint_count(-gpin::kPinCount);
}

void Repin(gobject* object) {
    object->set_pin(gpin::kPinned, true);
    object->add_to_constraint_count(gpin::kPinCount);
}

// The live incident edges of an object, in list order (safe against changes of flags).
std::vector<edge*> IncidentEdges(const gobject* object) { return LiveIncidentEdges(*object); }

bool IsEquationCode(int32_t code) {
    return code == gtype::kCoordinates || code == gtype::kLineEquation ||
           code == gtype::kCircleEquation;
}

// The foot of the perpendicular from the origin onto the line; false for a degenerate line.
bool FootFromOrigin(const s_line& line, s_vector& foot) {
    const HBReal lengthSquared = Dot(line.n, line.n);
    if (!IsUsableNumber(lengthSquared) || NearlyZero(lengthSquared)) return false;
    foot = line.n * (-line.c / lengthSquared);
    return IsUsableNumber(foot.x) && IsUsableNumber(foot.y);
}

bool Usable(const s_vector& v) { return IsUsableNumber(v.x) && IsUsableNumber(v.y); }

// Where a fixed coordinate or equation edge wants its object and where the object is: the
// point's coordinates, the feet of the perpendiculars from the origin onto the required
// and the present line, or the required and the present centre.
bool EquationPositions(const edge& e, s_vector& required, s_vector& current) {
    const gobject* object = e.first();
    if (object == nullptr) return false;
    switch (e.type_code()) {
        case gtype::kCoordinates:
            required = e.as_vector();
            current = object->as_point();
            break;
        case gtype::kLineEquation:
            if (!FootFromOrigin(e.as_line(), required)) return false;
            if (!FootFromOrigin(object->as_line(), current)) return false;
            break;
        case gtype::kCircleEquation:
            required = e.as_circle().center;
            current = object->as_circle().center;
            break;
        default:
            return false;
    }
    return Usable(required) && Usable(current);
}

// A point that lies, by incidence edges, on two lines that each carry a fixed equation.
bool OnTwoFixedLines(const gobject& point) {
    int32_t fixedLines = 0;
    for (edge* incidence : LiveIncidentEdges(point)) {
        if (incidence->type_code() != gtype::kIncidence) continue;
        const gobject* line = incidence->other_end(&point);
        if (line == nullptr || !line->is_straight()) continue;
        for (edge* e : LiveIncidentEdges(*line)) {
            if (e->type_code() == gtype::kLineEquation && e->has_fixed_value()) {
                ++fixedLines;
                break;
            }
        }
    }
    return fixedLines >= 2;
}

// The object a circle equation anchors: the circle's centre point, else the object.
gobject* CentreObjectOf(gobject* object) {
    if (auto* circle = dynamic_cast<gcircle*>(object)) {
        if (gobject* centre = circle->centre_object()) return centre;
    }
    return object;
}

}  // namespace

// Compares two edges by hardness: 2 when the first is lower, 1 when higher, 0 when equal.
int32_t EdgeHardnessComparison(const edge& a, const edge& b) {
    if (a.aux_word() < b.aux_word()) return 2;
    if (a.aux_word() > b.aux_word()) return 1;
    return 0;
}

// --- Insertion -----------------------------------------------------------------------------

void constraint_engine::InsertObject(gobject* object) {
    if (object == nullptr) return;
    CompleteExactValuesBeforeChange();
    object->set_status(gstatus::kNew);
    const int32_t code = object->type_code();
    if ((code == gtype::kDistance || code == gtype::kRadius) && HasUsableValue(object)) {
        const auto& e = static_cast<const edge&>(*object);
        RescaleForValue(e.value(), CurrentValueOf(e));
    }
    if (IsEquationCode(code) && object->has_fixed_value()) {
        s_vector required;
        s_vector current;
        if (EquationPositions(static_cast<const edge&>(*object), required, current)) {
            RepositionForEquation(required, current);
        }
    }
    const bool liveRecordInStep = LiveRecordInStep();
    objects_.prepend(object);
    FollowHeadInsertion(object, liveRecordInStep);
    ++insertions_;
    ForgetKeptPlans();
    object->link(*this);
    graphChanged_ = true;
    if (document_ && !refreshAllResults_) insertedSinceRefresh_.push_back(object);
    if (code == gtype::kCongruence3 || code == gtype::kCongruence4) RenumberCongruences();
}

HBReal constraint_engine::CurrentValueOf(const edge& e) const {
    const gobject* a = e.first();
    const gobject* b = e.second();
    if (a == nullptr) return HBReal(0.0);
    if (e.type_code() == gtype::kRadius) return a->as_circle().radius;
    if (b == nullptr) return HBReal(0.0);
    if (a->is_straight() && !b->is_straight()) std::swap(a, b);
    if (b->is_straight()) return HBReal::Abs(SignedDistance(a->as_point(), b->as_line()));
    return (b->as_point() - a->as_point()).Length();
}

constraint_engine::Anchors constraint_engine::CountAnchors(bool stopOnceScaleFixed) const {
    Anchors result;
    bool unfixedCoordinatesAnchored = false;
    for (gobject* object : objects_.live()) {
        const int32_t code = object->type_code();
        if (code == gtype::kPoint) {
            if (IsFixed(object) || OnTwoFixedLines(*object)) {
                ++result.count;
                result.anchor = object;
            } else if (result.anchor == nullptr) {
                result.anchor = object;
            }
        } else if (code == gtype::kCoordinates) {
            gobject* point = static_cast<edge*>(object)->first();
            if (object->has_fixed_value()) {
                result.count += 2;
                result.anchor = point;
            } else if (result.count == 0 && !unfixedCoordinatesAnchored) {
                result.anchor = point;
                unfixedCoordinatesAnchored = true;
            }
        } else if (code == gtype::kLineEquation) {
            const auto* equation = dynamic_cast<const SymLineEquation*>(object);
            if (equation != nullptr && equation->fixed_form()) ++result.axes;
            else if (object->has_fixed_value()) ++result.count;
        } else {
            if (code == gtype::kCircleEquation && object->has_fixed_value()) {
                ++result.count;
                result.anchor = CentreObjectOf(static_cast<edge*>(object)->first());
            }
            const bool circleValue = code == gtype::kCircleEquation &&
                                     IsUsableNumber(object->as_circle().radius) &&
                                     !NearlyZero(object->as_circle().radius);
            if (circleValue || HasUsableValue(object)) ++result.valueCount;
        }
        if (stopOnceScaleFixed && (result.valueCount != 0 || result.count > 1)) break;
    }
    return result;
}

void constraint_engine::ApplyFigureTransform(const transform& t) {
    figureTransform_ = t;
    RefreshAllResultsNext();
    for (gobject* object : LiveObjects()) object->apply_transform(t);
    if (transformHandler_) transformHandler_->Transformed(t);
}

void constraint_engine::RescaleForValue(HBReal required, HBReal current) {
    // The ratio first: a value the figure already has (every link of a chain drawn to
    // its length) needs no walk over the figure.
    if (NearlyZero(required) || NearlyZero(current)) return;
    const HBReal ratio = required / current;
    if (!IsUsableNumber(ratio) || NearlyZero(ratio - HBReal(1.0))) return;
    const Anchors anchors = CountAnchors(true);
    if (anchors.valueCount != 0 || anchors.count > 1) return;
    s_vector centre;
    if (anchors.axes != 0) {
        // The axes pass through the origin: scaled about it they stay, and the figure
        // keeps its place among them. Another anchor would have to move.
        if (anchors.count != 0) return;
    } else if (anchors.anchor != nullptr) {
        centre = anchors.anchor->as_point();
    }
    ApplyFigureTransform(transform::ScalingAbout(ratio, centre));
}

void constraint_engine::RepositionForEquation(const s_vector& required, const s_vector& current) {
    // A move would take the axes off the origin.
    const Anchors anchors = CountAnchors();
    if (anchors.count != 0 || anchors.axes != 0) return;
    const s_vector d = required - current;
    if (d.MaxNorm().GetValue() < kNearlyZero) return;
    ApplyFigureTransform(transform::Translation(d));
}

void constraint_engine::RenumberCongruences() {
    ForgetKeptPlans();
    std::vector<gcongruence*> congruences;
    for (gobject* object : objects_.live()) {
        if (auto* segment = dynamic_cast<gsegment*>(object)) segment->set_congruence_class(0);
        const int32_t code = object->type_code();
        if (code != gtype::kCongruence3 && code != gtype::kCongruence4) continue;
        auto* congruence = static_cast<gcongruence*>(object);
        if (congruence->first_segment() && congruence->second_segment()) {
            congruences.push_back(congruence);
        }
    }
    // Each congruence starts a class of its own (a segment in two keeps the later one)...
    int32_t next = 0;
    for (gcongruence* c : congruences) {
        ++next;
        c->first_segment()->set_congruence_class(next);
        c->second_segment()->set_congruence_class(next);
    }
    // ... then classes joined by a congruence merge into the smaller until none changes,
    // so that segments linked by a chain of congruences share one class.
    for (bool changed = true; changed;) {
        changed = false;
        for (gcongruence* c : congruences) {
            gsegment* a = c->first_segment();
            gsegment* b = c->second_segment();
            if (a->congruence_class() == b->congruence_class()) continue;
            const int32_t smaller = std::min(a->congruence_class(), b->congruence_class());
            a->set_congruence_class(smaller);
            b->set_congruence_class(smaller);
            changed = true;
        }
    }
    // Finally the classes in use are numbered 1, 2, 3 ... in ascending order.
    std::vector<int32_t> used;
    for (gcongruence* c : congruences) used.push_back(c->first_segment()->congruence_class());
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    const auto dense = [&used](int32_t value) {
        return static_cast<int32_t>(std::lower_bound(used.begin(), used.end(), value) -
                                    used.begin()) +
               1;
    };
    for (gobject* object : objects_.live()) {
        auto* segment = dynamic_cast<gsegment*>(object);
        if (segment && segment->congruence_class() != 0) {
            segment->set_congruence_class(dense(segment->congruence_class()));
        }
    }
}

// --- Planning ------------------------------------------------------------------------------

void constraint_engine::ResetForPlanning(bool full) {
    // Planning drops temporary objects from the set, and it comes before every evaluation.
    RefreshAllResultsNext();
    queue_.clear_handles();
    {
        const LiveObjectsCopy live = LiveObjects();
        for (gobject* object : live) {
            if (!object->is_temporary()) continue;
            object->unlink();
            objects_.remove(object);
        }
    }
    const LiveObjectsCopy live = LiveObjects();
    for (gobject* object : live) object->reset_planning_state();
    managers_.reset_trials();
    for (gobject* object : live) object->init_planning(*this, full);
}

bool constraint_engine::TryQueue(gobject* object, bool relaxed) {
    if (IsPinned(object)) return false;
    std::unique_ptr<construction> step;
    if (!object->choose_construction(step, true) || !step) return false;
    step->prepare_as_made();
    const bool taken = relaxed || !object->has_flag(gflag::kDefined) || step->has_solution();
    const bool precedence = taken && step->takes_precedence();
    if (recording_ != nullptr) recording_->AddQuestion(std::move(step), object, relaxed, taken);
    if (!taken) return false;
    if (precedence) {
        queue_.prepend(object);
    } else {
        queue_.append(object);
    }
    object->set_flag(gflag::kQueued, true);
    return true;
}

bool constraint_engine::QueueAll(bool relaxed) {
    bool open = false;
    for (gobject* object : LiveObjects()) {
        if (IsClosed(object)) continue;
        open = true;
        if (!object->has_flag(gflag::kQueued)) TryQueue(object, relaxed);
    }
    return open;
}

void constraint_engine::ChooseConstruction(gobject* object) {
    std::unique_ptr<construction> step;
    if (object->choose_construction(step, true) && step) plan_->add_step(std::move(step));
}

void constraint_engine::PeelVertex(gobject* object, bool build, std::unique_ptr<construction> step) {
    if (build && step) {
        plan_->add_step(std::move(step));
    } else if (build) {
        ChooseConstruction(object);
    }
    MarkConstructed(object, build);
}

void constraint_engine::MarkConstructed(gobject* object, bool build) {
    object->set_flag(gflag::kPlanned, true);
    object->set_flag(gflag::kQueued, false);
    if (object->is_determining()) {
        auto* e = static_cast<edge*>(object);
        for (gobject* end : {e->first(), e->second()}) {
            if (end != nullptr && !IsClosed(end)) ApplyEdgeToVertex(end, e, build, true);
        }
    }
    // The edges are copied, as the walk closes them and queues their ends, onto a stack the
    // nested calls share: one vector allocated per object was a tenth of the planning.
    std::vector<edge*>& edges = markedEdges_;
    const size_t start = edges.size();
    struct Unwind {
        std::vector<edge*>& edges;
        size_t start;
        ~Unwind() { edges.resize(start); }
    } unwind{edges, start};
    if (const sorted_by_ce_type_gob_list* list = object->incident_edges()) {
        for (gobject* e : list->live()) edges.push_back(static_cast<edge*>(e));
    }
    const size_t end = edges.size();
    for (size_t i = start; i < end; ++i) {
        edge* incident = edges[i];
        if (!IsClosed(incident)) MarkConstructed(incident, build);
    }
}

void constraint_engine::ApplyEdgeToVertex(gobject* vertex, edge* e, bool build, bool queue) {
    vertex->add_to_constraint_count(-e->weight());
    vertex->edge_applied(*e, *this, build ? 1 : 0);
    if (queue && !IsClosed(vertex) && !vertex->has_flag(gflag::kQueued)) {
        TryQueue(vertex, false);
    }
}

graph_result constraint_engine::PlanningLoop(bool build, bool relaxed) {
    ResetForPlanning(build);
    struct RunFlag {
        bool& flag;
        bool previous;
        ~RunFlag() { flag = previous; }
    } run{planningRun_, planningRun_};
    planningRun_ = true;
    pinCandidatesValid_ = false;
    QueueAll(relaxed);
    for (;;) {
        HBGObject next;
        while (queue_.pop_front(next)) {
            if (!IsClosed(next.get()) && !next->is_removed()) PeelVertex(next.get(), build);
        }
        std::unique_ptr<construction> freeStep;
        if (gobject* released = TryConstructNext(freeStep)) {
            PeelVertex(released, build, std::move(freeStep));
            continue;
        }
        // Once every object is closed the edge replacement and the implied constraints
        // have nothing to look at (each passes closed objects over); only the hook is
        // still asked. A plan that closed everything is the common end, and those walks
        // were most of its cost.
        const bool open = QueueAll(true);
        if (!queue_.empty()) continue;
        // The hooks may add objects or set pins, whatever they answer: the candidates for
        // a pin's release are gathered again after them.
        // A hook that looks at open objects may answer from their values, which a kept
        // plan's record cannot ask again.
        if (open && recording_ != nullptr) recording_->Spoil();
        gobject* fallback = FallbackHook();
        pinCandidatesValid_ = false;
        if (fallback != nullptr && recording_ != nullptr) recording_->Spoil();
        if (fallback != nullptr) {
            if (!IsClosed(fallback)) PeelVertex(fallback, build);
            continue;
        }
        if (!open && !AnyOpenObject()) {
            pinCandidatesValid_ = false;
            return kGraphSolved;
        }
        // Only a building run: the managers' acceptance may change the graph, which a
        // run that only asks whether a plan exists must not do.
        if (recording_ != nullptr) recording_->Spoil();
        gobject* replaced = build ? TryEdgeReplacement() : nullptr;
        pinCandidatesValid_ = false;
        if (replaced != nullptr) {
            PeelVertex(replaced, build);
            continue;
        }
        if (TryImpliedConstraints() != nullptr) continue;
        break;
    }
    pinCandidatesValid_ = false;
    return AnyOpenObject() ? kGraphIncomplete : kGraphSolved;
}

bool constraint_engine::AnyOpenObject() const {
    for (gobject* object : StableLiveObjects()) {
        if (!IsClosed(object)) return true;
    }
    return false;
}

bool constraint_engine::IsTangencyPoint(gobject* object) const {
    if (object->type_code() != gtype::kPoint || object->incident_edges() == nullptr) {
        return false;
    }
    // The far ends of the first two live incident edges (read in place: nothing changes).
    const gobject* ends[2] = {nullptr, nullptr};
    int32_t seen = 0;
    for (gobject* e : object->incident_edges()->live()) {
        ends[seen] = static_cast<edge*>(e)->other_end(object);
        if (++seen == 2) break;
    }
    const gobject* a = ends[0];
    const gobject* b = ends[1];
    if (seen < 2 || a == nullptr || b == nullptr || a->incident_edges() == nullptr) return false;
    for (gobject* object2 : a->incident_edges()->live()) {
        const auto* e = static_cast<const edge*>(object2);
        if (e->type_code() == gtype::kTangency && e->other_end(a) == b) return true;
    }
    return false;
}

bool constraint_engine::TryReleasePin(gobject* object, bool relaxed, std::unique_ptr<construction>& freeStep) {
    Unpin(object);
    std::unique_ptr<construction> step;
    if (object->choose_construction(step, true) && step) {
        step->prepare_as_made();
        const bool taken = relaxed || !object->has_flag(gflag::kDefined) || step->has_solution();
        if (recording_ != nullptr) recording_->AddQuestion(std::move(step), object, relaxed, taken);
        // The object is peeled at once, nothing changed, and would choose this step again:
        // a free object's step keeps nothing of its preparation but the object's marks,
        // which the preparation before the run sets again (a step that keeps a branch or
        // a record of its solutions is made anew).
        if (taken && step && step->is_free_object_step()) freeStep = std::move(step);
        if (taken) return true;
    }
    Repin(object);
    return false;
}

void constraint_engine::GatherPinCandidates() {
    pinCandidates_.clear();
    pinCandidatesStart_ = 0;
    tangencyCandidates_.clear();
    tangencyCandidatesStart_ = 0;
    // A point is a tangency point through a live tangency edge, and every live edge is in
    // the set (it joins the incident lists as it joins the set and leaves them as it
    // leaves): a figure without one has no tangency point to look for.
    bool anyTangency = false;
    for (gobject* object : StableLiveObjects()) {
        if (!anyTangency && object->type_code() == gtype::kTangency) anyTangency = true;
        if (IsClosed(object) || !IsPinned(object) || IsFixed(object)) continue;
        pinCandidates_.push_back({object, false});
    }
    for (size_t k = 0; anyTangency && k < pinCandidates_.size(); ++k) {
        if (!IsTangencyPoint(pinCandidates_[k].object)) continue;
        pinCandidates_[k].tangencyPoint = true;
        tangencyCandidates_.push_back(k);
    }
    pinCandidatesValid_ = true;
}

gobject* constraint_engine::TryConstructNext(std::unique_ptr<construction>& freeStep) {
    struct Pass {
        bool tangencyOnly;
        bool relaxed;
    };
    constexpr Pass passes[] = {{true, false}, {false, false}, {true, true}, {false, true}};
    // Within one planning an object never gains a pin it did not have when the candidates
    // were gathered (a failed release restores it) and a closed one stays closed, so the
    // candidates, tested again as they are read, give the walk of the live set in order.
    if (!pinCandidatesValid_ || !planningRun_) GatherPinCandidates();
    while (pinCandidatesStart_ < pinCandidates_.size() &&
           IsClosed(pinCandidates_[pinCandidatesStart_].object)) {
        ++pinCandidatesStart_;
    }
    while (tangencyCandidatesStart_ < tangencyCandidates_.size() &&
           IsClosed(pinCandidates_[tangencyCandidates_[tangencyCandidatesStart_]].object)) {
        ++tangencyCandidatesStart_;
    }
    const auto tryRelease = [&](gobject* object, bool relaxed) {
        return !IsClosed(object) && IsPinned(object) && !IsFixed(object) &&
               TryReleasePin(object, relaxed, freeStep);
    };
    for (const Pass& pass : passes) {
        if (pass.tangencyOnly) {
            for (size_t t = tangencyCandidatesStart_; t < tangencyCandidates_.size(); ++t) {
                gobject* object = pinCandidates_[tangencyCandidates_[t]].object;
                if (tryRelease(object, pass.relaxed)) return object;
            }
            continue;
        }
        for (size_t k = pinCandidatesStart_; k < pinCandidates_.size(); ++k) {
            gobject* object = pinCandidates_[k].object;
            if (tryRelease(object, pass.relaxed)) return object;
        }
    }
    return nullptr;
}

gobject* constraint_engine::FallbackHook() {
    if (!edgeReplacer_ || !edgeReplacer_->Replace(*this)) return nullptr;
    QueueAll(true);
    HBGObject next;
    return queue_.pop_front(next) ? next.get() : nullptr;
}

gobject* constraint_engine::TryEdgeReplacement() {
    if (managers_.empty()) return nullptr;
    for (const bool relaxed : {false, true}) {
        for (gobject* object : LiveObjects()) {
            if (IsClosed(object) || object->is_determining()) continue;
            if (gobject* taken = TryReplacementForVertex(object, relaxed)) return taken;
        }
    }
    return nullptr;
}

gobject* constraint_engine::TryReplacementForVertex(gobject* vertex, bool relaxed) {
    if (!managers_.begin_trial(*vertex)) return nullptr;
    const bool wasPinned = IsPinned(vertex);
    if (wasPinned) Unpin(vertex);
    std::unique_ptr<construction> step;
    bool acceptable = vertex->choose_construction(step, true) && step;
    if (acceptable) {
        step->prepare_as_made();
        acceptable = relaxed || !vertex->has_flag(gflag::kDefined) || step->has_solution();
    }
    if (!acceptable) {
        managers_.cancel_trial();
        if (wasPinned) Repin(vertex);
        return nullptr;
    }
    managers_.accept_trial(*this);
    return vertex;
}

gobject* constraint_engine::TryImpliedConstraints() {
    struct Scan {
        bool relaxed;
        bool allowFree;
        bool tangencyOnly;
    };
    constexpr Scan scans[] = {
        {false, false, true}, {false, false, false}, {false, true, false}, {true, true, false}};
    for (const Scan& scan : scans) {
        for (gobject* object : LiveObjects()) {
            if (IsClosed(object)) continue;
            if (scan.tangencyOnly && !IsTangencyPoint(object)) continue;
            if (gobject* taken = TryImplied(object, scan.relaxed, scan.allowFree)) return taken;
        }
    }
    return nullptr;
}

void constraint_engine::SetEdgeClosedFor(gobject* object, edge* e, bool closed) {
    e->set_flag(gflag::kPlanned, closed);
    object->add_to_constraint_count(closed ? -e->weight() : e->weight());
}

bool constraint_engine::CanDropSoftEdges(gobject* object) {
    if (object->is_determining()) return false;
    const std::vector<edge*> soft = SelectImpliedEdges(object);
    for (edge* e : soft) SetEdgeClosedFor(object, e, true);
    std::unique_ptr<construction> unused;
    const bool possible = object->choose_construction(unused, false);
    for (edge* e : soft) SetEdgeClosedFor(object, e, false);
    return possible;
}

std::vector<edge*> constraint_engine::SelectImpliedEdges(gobject* object) {
    std::vector<edge*> soft;
    for (edge* e : IncidentEdges(object)) {
        if (!IsClosed(e) && e->has_flag(gflag::kOptionalEdge)) soft.push_back(e);
    }
    std::stable_sort(soft.begin(), soft.end(), [](const edge* a, const edge* b) {
        return EdgeHardnessComparison(*a, *b) == 2;
    });
    return soft;
}

bool constraint_engine::ChooseImpliedSubset(gobject* object, const std::vector<edge*>& edges,
                                            size_t start, size_t count,
                                            std::vector<edge*>& chosen) {
    std::unique_ptr<construction> unused;
    if (count == edges.size() - start) {
        // All that are left: closed at once and tested.
        for (size_t i = start; i < edges.size(); ++i) SetEdgeClosedFor(object, edges[i], true);
        if (object->choose_construction(unused, false)) {
            chosen.insert(chosen.end(), edges.begin() + static_cast<std::ptrdiff_t>(start),
                          edges.end());
            return true;
        }
        for (size_t i = start; i < edges.size(); ++i) SetEdgeClosedFor(object, edges[i], false);
        return false;
    }
    for (size_t i = start; i + count <= edges.size(); ++i) {
        SetEdgeClosedFor(object, edges[i], true);
        chosen.push_back(edges[i]);
        const bool found = count == 1
                               ? object->choose_construction(unused, false)
                               : ChooseImpliedSubset(object, edges, i + 1, count - 1, chosen);
        if (found) return true;
        chosen.pop_back();
        SetEdgeClosedFor(object, edges[i], false);
    }
    return false;
}

gobject* constraint_engine::TryImplied(gobject* object, bool relaxed, bool allowFreeSteps) {
    const bool wasPinned = IsPinned(object);
    if (wasPinned) Unpin(object);
    std::vector<edge*> chosen;
    bool success = false;
    if (CanDropSoftEdges(object)) {
        const std::vector<edge*> soft = SelectImpliedEdges(object);
        for (size_t k = 1; k <= soft.size() && chosen.empty(); ++k) {
            ChooseImpliedSubset(object, soft, 0, k, chosen);
        }
        std::unique_ptr<construction> step;
        if (!chosen.empty() && object->choose_construction(step, true) && step &&
            (allowFreeSteps || step->output_freedom() == 0)) {
            step->prepare_as_made();
            success = relaxed || !object->has_flag(gflag::kDefined) || step->has_solution();
        }
    }
    for (edge* e : chosen) SetEdgeClosedFor(object, e, false);
    if (!success) {
        if (wasPinned) Repin(object);
        return nullptr;
    }
    for (edge* e : chosen) {
        MarkConstructed(e, false);
        e->set_flag(gflag::kSolvedEdge, true);
    }
    return object;
}

// --- Plans and solving ---------------------------------------------------------------------

namespace {

// Two plans of the same steps (kind and output, in order) give the same exact results.
bool SamePlanSteps(const construction_list& a, const construction_list& b) {
    if (a.count() != b.count()) return false;
    auto i = a.begin();
    auto j = b.begin();
    for (; i != a.end() && j != b.end(); ++i, ++j) {
        const auto& stepA = **i;
        const auto& stepB = **j;
        if (typeid(stepA) != typeid(stepB) || stepA.output_object() != stepB.output_object()) {
            return false;
        }
    }
    return i == a.end() && j == b.end();
}

// Objects whose numbers no step takes from exact values: points, lines and circles and the
// constraints between them. A locus takes its curve from the traced object's exact value,
// a curve approximation its points from the curve's, and values in user variables are
// solved from the exact values: a figure with any other kind builds its exact values at
// every move.
bool NumbersWithoutExactValues(const gobject& object) {
    switch (object.type_code()) {
        case gtype::kPoint:
        case gtype::kLine:
        case gtype::kSegment:
        case gtype::kVector:
        case gtype::kBasicCircle:
        case gtype::kCircle:
        case gtype::kIncidence:
        case gtype::kTangency:
        case gtype::kDistance:
        case gtype::kRadius:
        case gtype::kAngle:
        case gtype::kDirection:
        case gtype::kConcentric:
        case gtype::kMidpoint:
        case gtype::kPerpendicularBisector:
        case gtype::kIntersection:
        case gtype::kAngleBisector:
        case gtype::kCongruence3:
        case gtype::kCongruence4:
            return true;
        default:
            return false;
    }
}

}  // namespace

graph_result constraint_engine::Plan(bool relaxed) {
    planTakenAgain_ = false;
    PlanRecord* record = RecordForPlanning(relaxed);
    if (record != nullptr && TakeKeptPlan(*record)) return status_;
    std::unique_ptr<construction_list> previous = std::move(plan_);
    plan_ = std::make_unique<construction_list>();
    graph_result result = kGraphIncomplete;
    const int64_t insertionsBefore = insertions_;
    if (record != nullptr) {
        record->Begin(StableLiveObjects());
        recording_ = record;
    }
    try {
        result = PlanningLoop(true, relaxed);
    } catch (...) {
        // A step that cannot be built leaves the previous plan in force.
        recording_ = nullptr;
        if (record != nullptr) record->Clear();
        plan_ = std::move(previous);
        status_ = kGraphIncomplete;
        throw;
    }
    recording_ = nullptr;
    if (record != nullptr) {
        // Objects a hook added are not in the record's start, and a figure that could not
        // be planned keeps the plan before it.
        if (result == kGraphSolved && insertions_ == insertionsBefore) {
            record->Finish(StableLiveObjects(), plan_.get());
        } else {
            record->Clear();
        }
    }
    if (result == kGraphIncomplete) {
        plan_ = std::move(previous);
    } else {
        // Every step tells its output the freedom it leaves.
        plan_->set_all_output_freedoms();
        // A trial's plan is thrown away when the trial closes: only real plans count.
        if (!trialOpen_ && (!previous || !SamePlanSteps(*previous, *plan_))) {
            resultsChanged_ = true;
        }
    }
    status_ = result;
    return result;
}

bool constraint_engine::IsPlanIncomplete() try {
    return PlanningLoop(false, false) == kGraphIncomplete;
} catch (const std::bad_alloc&) {
    throw;
} catch (const std::exception&) {
    // A step that cannot be built: the figure cannot be planned as it stands.
    return true;
}

graph_result constraint_engine::Solve() {
    if (graphChanged_) {
        // Planning starts with a full reset of the planning state (PlanningLoop), which
        // counts the pins set here.
        SetPins(pinFreeObjects_);
        Plan(false);
        graphChanged_ = false;
    }
    if (status_ != kGraphSolved) return status_;
    // A drag's move that took the figure's plan again: the same steps as the move before,
    // so only the numbers change until the drag's step asks for the exact values. A figure
    // just read stands as read: its exact values wait until someone asks for them.
    const VariableEngine* variables = VariableGraph();
    const bool deferred = keepHeldValues_ || (deferExactValues_ && planTakenAgain_);
    const bool numericOnly = deferred && !trialOpen_ && (variables == nullptr || variables->HasNoObjects()) &&
                             std::all_of(StableLiveObjects().begin(), StableLiveObjects().end(),
                                         [](const gobject* o) { return NumbersWithoutExactValues(*o); });
    // The run writes numbers of its own (congruence distances) and new intermediate values
    // that values refer to.
    RefreshAllResultsNext();
    if (planTakenAgain_) plan_->forget_kept_branches();
    plan_->prepare_all();
    if (planTakenAgain_) {
        // A fresh plan's steps are prepared right after they were made from these very
        // values, so none reports a change of branch, and none has failed before; the
        // plan taken again answers as a fresh one would.
        plan_->restart_records();
        planTakenAgain_ = false;
    }
    RunPlan(numericOnly);
    if (!trialOpen_ && (plan_->any_attention() || plan_->any_newly_solved())) {
        resultsChanged_ = true;
    }
    return status_;
}

void constraint_engine::RunPlan(bool numericOnly) {
    SymGeometricSolver* solver = DocumentSolverOrNull();
    if (solver == nullptr) numericOnly = false;
    struct NumericOnly {
        SymGeometricSolver* solver;
        bool was;
        NumericOnly(SymGeometricSolver* s, bool on) : solver(s), was(s != nullptr && s->NumericOnly()) {
            if (solver != nullptr && on) solver->SetNumericOnly(true);
        }
        ~NumericOnly() {
            if (solver != nullptr) solver->SetNumericOnly(was);
        }
    } numericScope(solver, numericOnly);
    if (SymbolicVariableProvider* provider = VariableProviderOrNull()) provider->Reset();
    // A segment whose ends have met faces the one way a file or an undo step brings back
    // (line_construction_steps.cpp), but its line may have been built in this run while
    // the ends stood apart: they meet in this run, or they had met and came apart until
    // the step placing the second end ran after the line's (both moved round a circle the
    // segment touches). Such a line runs the way the ends ran, or the way it faced before.
    // One more run builds it the one way, and what rests on it, at once rather than at the
    // next solve. The parts record which ends stood apart.
    const RunParts before = GatherRunParts(true);
    const auto run = [this, &before] {
        if (keepHeldValues_) {
            HeldValueKeeper keeper{HBReal(kNearlyZero), PartsStand(before) ? before.points : StableLiveObjects(),
                                   static_cast<std::size_t>(plan_->count())};
            plan_->run(&keeper);
        } else {
            plan_->run();
        }
    };
    run();
    if (AnyEndsMetInRunOrFacingAway(before)) run();
    const auto postEvaluate = [this, &before] {
        return PartsStand(before) ? PostEvaluate(before) : PostEvaluate(GatherRunParts(false));
    };
    if (postEvaluate()) {
        // A vector's line was turned round, and the angles on it with it:
        // what the run built on the line before it turned took the other way, while a
        // figure read back builds it from the line running the vector's way (a segment at
        // an angle to the vector came back with its ends swapped). The figure as it now
        // stands is prepared and built once more, as it is when read back.
        plan_->prepare_all();
        run();
        postEvaluate();
    }
    // A trial's run is thrown away when the trial closes: only the figure's own run tells
    // whether the exact values stand.
    if (!trialOpen_) {
        exactValuesPending_ = numericOnly;
        exactValuesKeepHeld_ = numericOnly && keepHeldValues_;
    }
}

void constraint_engine::CompleteExactValues() {
    // An open trial holds its own plan (the figure's waits until it closes), and a solve
    // under way builds them anyway: asked again after.
    if (!exactValuesPending_ || trialOpen_ || solving_) return;
    exactValuesPending_ = false;
    // A figure to plan again, or one that did not solve, has its exact values built by the
    // next solve.
    if (graphChanged_ || status_ != kGraphSolved) return;
    solving_ = true;
    // The completion keeps the values read as the run it completes did, whatever step
    // has begun since.
    struct Guard {
        bool& flag;
        bool& keep;
        bool keptBefore;
        ~Guard() {
            flag = false;
            keep = keptBefore;
        }
    } guard{solving_, keepHeldValues_, keepHeldValues_};
    keepHeldValues_ = exactValuesKeepHeld_;
    const ReadBackLoci readBack(keepHeldValues_);
    try {
        // As a fresh plan of the same steps would run (see Solve).
        RefreshAllResultsNext();
        plan_->forget_kept_branches();
        plan_->prepare_all();
        plan_->restart_records();
        RunPlan(false);
    } catch (const AlgebraCancel::Exception&) {
        RecoverFromFailedResolve();
        throw;
    } catch (const std::bad_alloc&) {
        RecoverFromFailedResolve();
        throw;
    } catch (const std::exception&) {
        // As a failed solve: the next one plans afresh.
        RecoverFromFailedResolve();
    }
}

void constraint_engine::CompleteExactValuesBeforeChange() {
    if (exactValuesPending_ && !graphChanged_) CompleteExactValues();
}

void constraint_engine::SetGraphChanged() {
    CompleteExactValuesBeforeChange();
    graphChanged_ = true;
    ForgetKeptPlans();
}

namespace {
// A segment or vector whose ends have met: whether its line faces away from the way of
// the line of met ends.
bool FacesAwayFromMetEnds(const gsegment& segment) {
    return gsegment::met_ends_orientation(segment.as_line().n) < 0;
}

bool MetEndsFaceAway(const gsegment& segment) { return segment.ends_met() && FacesAwayFromMetEnds(segment); }

// Whether the angle reads a half turn off its value after a run that held it on another
// line. The planning reads an angle on a side DA as one on AB when D and A both lie on AB
// (symbolic_edge_replacer.cpp), with the half turn between the two lines as they ran when
// it planned. A run that carries D past A turns DA's line round (a side's line runs from
// end to end) while the angle held on AB stays: the same lines, read a half turn off on
// DA. A figure read back plans it again from the lines as they stand, and builds the
// angle's other line the other way round (a side's ends swapped).
bool HeldAHalfTurnOffThroughAnotherLine(const gangle& angle) {
    if (angle.is_temporary() || !angle.has_flag(gflag::kDefined)) return false;
    const HBReal off = HBReal::NormalizeAngleSigned(angle.measure() - angle.value());
    if (!off.IsFinite() || std::abs(off.GetValue()) < std::numbers::pi - 1e-6) return false;
    // The planning's stand-in is a temporary angle on the line the two share and the
    // angle's other line.
    for (gobject* line : {angle.first(), angle.second()}) {
        if (line == nullptr) continue;
        for (edge* e : LiveIncidentEdges(*line))
            if (e != &angle && e->is_temporary() && e->type_code() == gtype::kAngle) return true;
    }
    return false;
}
}  // namespace

constraint_engine::RunParts constraint_engine::GatherRunParts(bool forgetExactValues) const {
    RunParts parts;
    // The revisions are read before the walk: a change during it leaves the parts stale.
    parts.listRevision = objects_.revision();
    parts.removalRevision = gobject::removal_revision();
    for (gobject* object : StableLiveObjects()) {
        if (forgetExactValues) object->set_flag(gflag::kSymbolicValueKnown, false);
        switch (object->type_code()) {
            case gtype::kPoint:
                parts.points.push_back(object);
                break;
            case gtype::kCircle:
                parts.circles.push_back(object);
                break;
            case gtype::kSegment:
            case gtype::kVector: {
                auto* segment = static_cast<gsegment*>(object);
                parts.segments.emplace_back(segment, !segment->ends_met());
                break;
            }
            case gtype::kAngle:
                parts.angles.push_back(object);
                break;
            default:
                break;
        }
    }
    return parts;
}

bool constraint_engine::PartsStand(const RunParts& parts) const {
    return parts.listRevision == objects_.revision() && parts.removalRevision == gobject::removal_revision();
}

bool constraint_engine::AnyEndsMetInRunOrFacingAway(const RunParts& before) const {
    if (!PartsStand(before)) {
        return std::any_of(before.segments.begin(), before.segments.end(),
                           [](const auto& entry) { return entry.second && entry.first->ends_met(); }) ||
               AnyMetEndsFacingAway();
    }
    // Whether the ends have met is asked once per segment: it reads both ends.
    return std::any_of(before.segments.begin(), before.segments.end(), [](const auto& entry) {
        const gsegment& segment = *entry.first;
        if (!segment.ends_met()) return false;
        return entry.second || FacesAwayFromMetEnds(segment);
    });
}

bool constraint_engine::PostEvaluate(const RunParts& parts) {
    // Placing points moves them and adds or removes nothing, so the parts gathered before
    // stand for every pass; nothing is allocated here: an allocation would be the first
    // large one after the run has freed its many small intermediate values, and the
    // allocator would merge them all there.
    for (gobject* circle : parts.circles) {
        if (circle->has_flag(gflag::kDefined)) PlaceUndefinedPointOnCircle(*circle);
    }
    bool anglesTurned = false;
    for (const auto& [segment, apart] : parts.segments) {
        if (!segment->has_flag(gflag::kDefined)) continue;
        if (segment->type_code() == gtype::kSegment) {
            KeepSegmentEndsWithNormal(*segment);
        } else if (KeepVectorLineWithDirection(*segment) && !trialOpen_) {
            anglesTurned |= TurnAnglesWithVector(*segment);
        }
    }
    // The figure's own run has taken every open quadrant it could (a trial's run is thrown
    // away); from now on the angle's bits stand, as if the figure had shown them. An angle
    // held through another line a half turn off takes the half turn the run gave it, as the
    // figure read back has it: the lines are the ones the run solved.
    if (!trialOpen_) {
        for (gobject* object : parts.angles) {
            auto* angle = dynamic_cast<gangle*>(object);
            if (angle == nullptr) continue;
            if (HeldAHalfTurnOffThroughAnotherLine(*angle))
                angle->set_orientation_bits(static_cast<uint8_t>(angle->orientation() ^ kAngleSupplement));
            angle->close_quadrant();
        }
    }
    return anglesTurned;
}

bool constraint_engine::AnyMetEndsFacingAway() const {
    for (gobject* object : StableLiveObjects()) {
        const int32_t type = object->type_code();
        if (type != gtype::kSegment && type != gtype::kVector) continue;
        const auto& segment = static_cast<const gsegment&>(*object);
        if (MetEndsFaceAway(segment)) return true;
    }
    return false;
}

void constraint_engine::KeepSegmentEndsWithNormal(gsegment& segment) {
    // A step may give the segment's line the opposite orientation; the ends follow it, so
    // that the direction turned a quarter turn counter-clockwise points along the normal.
    // Ends closer than the zero test give no direction to compare with, only the noise of
    // the solve or of a file's rounding (a figure read back has such ends a few 1e-11 apart
    // where the figure written had them at one place): swapping them would change nothing
    // but which end the file names first, and that differently at each open.
    const s_vector d = segment.direction();
    if (d.MaxNorm().GetValue() < kNearlyZero) return;
    const s_vector left(-d.y, d.x);
    if (Dot(left, segment.as_line().n).GetValue() < 0.0) segment.swap_endpoints();
}

bool constraint_engine::KeepVectorLineWithDirection(gsegment& vector) {
    // A vector runs from its start to its end and cannot swap them as a segment does: its
    // line turns instead, numbers and exact value alike. A step that builds the line from
    // another line (held parallel, at an angle) gives it that line's way; left so, angles
    // and directions read from the line came out half a turn away from those of the same
    // figure read back from its file, where the line runs from start to end.
    const s_vector d = vector.direction();
    if (d.MaxNorm().GetValue() < kNearlyZero) return false;
    const s_vector left(-d.y, d.x);
    if (Dot(left, vector.as_line().n).GetValue() >= 0.0) return false;
    vector.set_line_value(vector.as_line().Reversed());
    SymBasicGeomObj* exact = vector.symbolic_part();
    if (exact != nullptr && exact->value_type() == kSymValueLine) exact->set_line(exact->to_line().Reversed());
    return true;
}

bool constraint_engine::TurnAnglesWithVector(gsegment& vector) {
    // Every angle on the vector measures from its line: turned round, the line puts the
    // angle a half turn off what it holds, and the half turn keeps it measured where it
    // was. A perpendicular or parallel asks for the quadrant its lines showed when it was
    // added, and a file keeps none of theirs: a figure read back takes it again from the
    // line running the vector's way. A user's angle is written with its half turn, and a
    // figure read back builds its other line from the vector's running its own way: left
    // a half turn off, a side at the angle came back with its ends swapped. What rests on
    // the angle is built once more from there (RunPlan).
    bool turned = false;
    for (edge* e : LiveIncidentEdges(vector)) {
        if (e->type_code() != gtype::kAngle) continue;
        auto* angle = dynamic_cast<gangle*>(e);
        if (angle == nullptr) continue;
        angle->set_orientation_bits(static_cast<uint8_t>(angle->orientation() ^ kAngleSupplement));
        turned = true;
    }
    return turned;
}

void constraint_engine::PlaceUndefinedPointOnCircle(gobject& circle) {
    // The point the circle passes through is the point among its neighbours that defines it.
    for (edge* e : IncidentEdges(&circle)) {
        gobject* point = e->other_end(&circle);
        if (point == nullptr || point->type_code() != gtype::kPoint) continue;
        if (!circle.is_defining_object(*point) || point->has_flag(gflag::kDefined)) continue;
        const s_point last = point->as_point();
        const s_circle value = circle.as_circle();
        if (!IsUsableNumber(last.x) || !IsUsableNumber(last.y) || !IsUsableNumber(value.radius)) {
            return;
        }
        const double dx = (last.x - value.center.x).GetValue();
        const double dy = (last.y - value.center.y).GetValue();
        const double length = std::hypot(dx, dy);
        const double ux = length < 1e-12 ? 1.0 : dx / length;
        const double uy = length < 1e-12 ? 0.0 : dy / length;
        const double r = value.radius.GetValue();
        const s_vector target(HBReal(value.center.x.GetValue() + r * ux),
                              HBReal(value.center.y.GetValue() + r * uy));
        point->move_by(target - last);
        // It still counts as having no value of its own.
        point->set_flag(gflag::kDefined, false);
        return;
    }
}

bool constraint_engine::PlanHasFailedStep() const {
    for (construction* step : *plan_) {
        if (!step->solution_found() || !step->has_solution()) return true;
    }
    return false;
}

// The boundary the document calls after every edit: an exception out of planning or
// solving is an answer about the figure (status 1), except cancellation and memory
// exhaustion, which go on to the caller that started the work. Either way the engine is
// left usable (constraint_engine.h, how operations fail).
graph_result constraint_engine::ResolveConstraints(bool keepPlan) try {
    if (solving_) return kGraphSolved;
    solving_ = true;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{solving_};
    const ReadBackLoci readBack(keepHeldValues_);
    Recompute(false);
    UpdateCountedObjects();
    const std::vector<TangentCircleRadius> tangentCircles = TangentCirclesWithRadius();
    if (!keepPlan) graphChanged_ = true;
    graph_result result;
    if (trialOpen_) {
        graphChanged_ = true;
        SolveTrialNumerically();
        EndTrial();
        graphChanged_ = true;
        result = Solve();
        trialFailed_ = PlanHasFailedStep();
    } else {
        result = Solve();
        trialFailed_ = false;
    }
    // A plan that ran with a failed step left objects without a valid value or breaking
    // their constraints (sides that cannot close a triangle): that is no solved figure,
    // whatever the planning answered.
    if (result == kGraphSolved && PlanHasFailedStep()) result = kGraphIncomplete;
    // A step may meet a tangency no line or circle can meet (a line through the circle's
    // centre) by the one degenerate answer left: a circle of radius 0. That circle is no
    // longer the circle the user drew, so the figure is not solved either.
    if (result == kGraphSolved && AnyCollapsedTangentCircle(tangentCircles)) result = kGraphIncomplete;
    // The caller puts back the values before a failed solve: the next move plans afresh,
    // and so does the next solve that would keep the plan. The plan was made from the
    // values that failed, and what it decided from them stays in it: a distance between
    // two of three points on a line, stated as the sum or the difference of the other two
    // by the order the failed move had left them in, would place the points put back in
    // their own order by the wrong one, and the distance it stood for would be missed
    // without a failure.
    if (result != kGraphSolved) {
        ForgetKeptPlans();
        graphChanged_ = true;
    }
    return result;
} catch (const AlgebraCancel::Exception&) {
    RecoverFromFailedResolve();
    throw;
} catch (const std::bad_alloc&) {
    RecoverFromFailedResolve();
    throw;
} catch (const std::exception&) {
    RecoverFromFailedResolve();
    return kGraphIncomplete;
} catch (...) {
    RecoverFromFailedResolve();
    throw;
}

void constraint_engine::RecoverFromFailedResolve() {
    ForgetKeptPlans();
    // EndTrial puts back the graph, the plan and the status from before the trial.
    EndTrial();
    trialFailed_ = true;
    status_ = kGraphIncomplete;
    graphChanged_ = true;
}

// --- Plans kept between the moves of a drag ------------------------------------------------

PlanRecord* constraint_engine::RecordForPlanning(bool relaxed) {
    // Only the planning of a solve (never relaxed) while a drag's moves go on.
    if (!keepPlans_ || !planReuse_ || relaxed || recording_ != nullptr) return nullptr;
    return trialOpen_ ? &trialRecord_ : &figureRecord_;
}

bool constraint_engine::TakeKeptPlan(PlanRecord& record) {
    if (!record.Kept()) return false;
    // The figure's own plan is still the current one (a trial puts it back when it closes);
    // the trial's waits in keptTrialPlan_.
    const bool trial = &record == &trialRecord_;
    const construction_list* candidate = trial ? keptTrialPlan_.get() : plan_.get();
    if (candidate == nullptr || candidate != record.Plan()) return false;
    if (!record.SameStart(StableLiveObjects())) return false;
    // The planning's reset, then the questions the planning asked, in its order. The
    // constraint counts the reset would count again from every object's edges are not
    // read by the questions, and the record puts back the counts the planning left: only
    // temporary objects (which the reset drops) need the whole reset.
    const std::vector<gobject*>& live = StableLiveObjects();
    if (std::any_of(live.begin(), live.end(), [](const gobject* o) { return o->is_temporary(); })) {
        ResetForPlanning(true);
    } else {
        RefreshAllResultsNext();
        queue_.clear_handles();
        for (gobject* object : live) object->set_flag_word(object->flag_word() & gflag::kResetKeepMask);
        managers_.reset_trials();
        for (gobject* object : live) object->init_planning(*this, true);
    }
    if (!record.SameAnswers(StableLiveObjects())) return false;
    record.RestorePlanningState();
    if (trial) plan_ = std::move(keptTrialPlan_);
    plan_->set_all_output_freedoms();
    status_ = kGraphSolved;
    planTakenAgain_ = true;
    ++reusedPlans_;
    return true;
}

void constraint_engine::ForgetKeptPlans() noexcept {
    trialRecord_.Clear();
    figureRecord_.Clear();
    keptTrialPlan_.reset();
    keptMovedSet_.clear();
    keepPlans_ = false;
}

void constraint_engine::SetPlanReuse(bool on) noexcept {
    planReuse_ = on;
    if (!on) ForgetKeptPlans();
}

// --- Pins ----------------------------------------------------------------------------------

void constraint_engine::SetPins(bool on) {
    for (gobject* object : StableLiveObjects()) {
        if (IsFixed(object)) {
            // The fixed bit already holds the object (its 2 extra degrees count once). A pin
            // left from before it was fixed (points are made pinned) would keep it out of the
            // queue for good, since the planner never releases a fixed object's pin.
            object->set_pin(gpin::kPinned, false);
        } else if (object->has_pin(gpin::kMayPin)) {
            object->set_pin(gpin::kPinned, on);
        }
    }
}

void constraint_engine::UnpinNonPoints() {
    CompleteExactValuesBeforeChange();
    bool any = false;
    for (gobject* object : StableLiveObjects()) {
        if (object->type_code() == gtype::kPoint) continue;
        object->set_pin(gpin::kPinned, false);
        any = true;
    }
    if (any) graphChanged_ = true;
}

bool constraint_engine::PinForDrag(const HBGObject& object) {
    if (!object || !objects_.contains(object.get())) return false;
    CompleteExactValuesBeforeChange();
    RefreshAllResultsNext();
    UnpinNonPoints();
    const HBGObject keep = object;
    objects_.remove(object.get());
    objects_.append(object.get());
    if (!IsFixed(object.get())) object->set_pin(gpin::kPinned, true);
    graphChanged_ = true;
    return object->dragged(*this);
}

}  // namespace qb
