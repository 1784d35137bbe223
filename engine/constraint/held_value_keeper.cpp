#include "engine/constraint/held_value_keeper.h"

#include <algorithm>
#include <iterator>

#include "engine/construct/construction.h"
#include "engine/graph/gbasic_geomobj.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/regular_ngons.h"
#include "engine/graph/relation_vertices.h"

namespace qb {

HeldValueKeeper::HeldValueKeeper(HBReal tolerance, const std::vector<gobject*>& objects, std::size_t steps)
    : tolerance_(tolerance) {
    // Each step places its output once: the tables are made at their size rather than
    // doubled a dozen times on a large figure.
    placed_.reserve(steps);
    read_.reserve(objects.size());
    for (const gobject* object : objects)
        if (object->type_code() == gtype::kPoint) read_.try_emplace(object, object->as_point());
}

namespace {

// The object as a basic vertex with a value of its own, or null: an object that had none
// holds numbers no one placed.
gbasic_geomobj* WithValue(gobject* object) {
    gbasic_geomobj* basic = AsBasicGeomObj(object);
    if (basic == nullptr || !object->has_flag(gflag::kDefined) || !object->has_flag2(gflag2::kExists)) return nullptr;
    return basic;
}

// The object as a relation vertex, or null. Every relation answers the relation
// category, so the category turns away the points and lines at the other end of nearly
// every edge without a dynamic cast, which costs over a thousand instructions per edge
// through the symbolic objects' bases: the check of a figure just read asks it for every
// edge of the figure.
const grelation* AsRelation(const gobject* object) {
    if (object == nullptr || object->ce_type() != gcategory::kRelation) return nullptr;
    return dynamic_cast<const grelation*>(object);
}

}  // namespace

void HeldValueKeeper::before_step(construction& step) {
    haveBefore_ = false;
    haveCorners_ = false;
    // A free object's step keeps its value by itself.
    if (step.is_free_object_step()) return;
    const HBGObject output = step.output_object();
    if (output && output->type_code() == gtype::kNgon) return KeepCorners(*output);
    const gbasic_geomobj* basic = WithValue(output.get());
    if (basic == nullptr) return;
    current_ = basic->current_value();
    previous_ = basic->previous_value();
    haveBefore_ = true;
}

void HeldValueKeeper::after_step(construction& step) {
    const HBGObject output = step.output_object();
    if (!output) return;
    placed_.insert(output.get());
    if (haveCorners_) return KeepCornersIfTheyHold(*output, step);
    if (!haveBefore_) return;
    haveBefore_ = false;
    gbasic_geomobj* basic = AsBasicGeomObj(output.get());
    // A step that found no value leaves the figure unsolved: nothing to keep. The step has
    // just run, and nothing has moved since.
    if (basic == nullptr || !step.solution_found() || !step.has_solution_as_evaluated()) return;
    const geom_value computedCurrent = basic->current_value();
    const geom_value computedPrevious = basic->previous_value();
    // A segment's line is the line through its ends, and a file holds no line of its own
    // for it: the value "read" was drawn through the ends as the text rounded them. Once an
    // end has been solved again away from its decimals (a corner of a regular polygon,
    // rotated anew from its centre), that line still meets the constraints within the zero
    // test, but misses the ends that stand: what is measured on it (the angle of two sides)
    // would disagree with the corners and change its last places with each save and open.
    // An infinite line or a circle that its points set entirely follows them the same way:
    // a circle's value was drawn through its points as read, and a line's numbers written,
    // rounded and made unit again on reading, are not the line through its points as they
    // stand.
    if (computedCurrent.kind != current_.kind || EndMovedFromUnder(*output) || SetByMovedPoint(step, *output)) {
        moved_.insert(output.get());
        return;
    }
    basic->put_back_values(current_, previous_);
    if (!MeetsItsConstraints(*output) && !HoldsTurnedRound(*basic)) {
        basic->put_back_values(computedCurrent, computedPrevious);
        moved_.insert(output.get());
    }
}

bool HeldValueKeeper::HoldsTurnedRound(gbasic_geomobj& basic) const {
    // A vector's line is turned to run from its start to its end once the run is over, so
    // a step that builds it from another line (at an angle, held parallel) may give it the
    // other way, the one the constraint measures against: the line read runs the vector's
    // way. Turned round it is the same line; if it meets the constraints so, it stands as
    // read, and so do its points. Solved again instead, a line resting on a short side would
    // move the vector's far end by the file's rounding times the ratio of their lengths,
    // more than the file keeps. It stands turned round, the way the step gives it, as in
    // the run that saved the figure: a step built on it before its ends stand (a segment at
    // an angle to it) takes that way, and read the vector's way it came out turned round,
    // the segment's ends swapped. The run turns it back once it is over.
    if (basic.type_code() != gtype::kVector || current_.kind != kGeomLine) return false;
    geom_value turned = current_;
    turned.set_from_line(current_.to_line().Reversed());
    basic.put_back_values(turned, previous_);
    if (MeetsItsConstraints(basic)) return true;
    basic.put_back_values(current_, previous_);
    return false;
}

void HeldValueKeeper::KeepCorners(const gobject& ngon) {
    const auto& polygon = static_cast<const gngon&>(ngon);
    gobject* points[2] = {polygon.centre(), polygon.first_vertex()};
    for (int i = 0; i < 2; ++i) {
        const gbasic_geomobj* basic = WithValue(points[i]);
        if (basic == nullptr) return;
        corners_[i] = {points[i], basic->current_value(), basic->previous_value()};
    }
    haveCorners_ = true;
}

void HeldValueKeeper::KeepCornersIfTheyHold(gobject& ngon, const construction& step) {
    haveCorners_ = false;
    if (!step.solution_found() || !step.has_solution()) return;
    // Both had a value before the step (KeepCorners), so both are basic vertices.
    gbasic_geomobj* basics[2] = {AsBasicGeomObj(corners_[0].point), AsBasicGeomObj(corners_[1].point)};
    Corner computed[2];
    for (int i = 0; i < 2; ++i) {
        computed[i] = {corners_[i].point, basics[i]->current_value(), basics[i]->previous_value()};
        basics[i]->put_back_values(corners_[i].current, corners_[i].previous);
    }
    if (MeetsItsConstraints(ngon)) {
        for (const Corner& corner : corners_) cornersPlaced_.insert(corner.point);
        return;
    }
    for (int i = 0; i < 2; ++i) {
        basics[i]->put_back_values(computed[i].current, computed[i].previous);
        moved_.insert(computed[i].point);
    }
}

bool HeldValueKeeper::EndMovedFromUnder(const gobject& object) const {
    const int32_t type = object.type_code();
    if (type != gtype::kSegment && type != gtype::kVector) return false;
    const auto& segment = static_cast<const gsegment&>(object);
    // Met ends give no line: the constraints turn it, and the value read is the one to keep.
    if (segment.ends_met()) return false;
    return MovedSinceRead(segment.first_endpoint()) || MovedSinceRead(segment.second_endpoint());
}

bool HeldValueKeeper::SetByMovedPoint(const construction& step, const gobject& object) const {
    const int32_t type = object.type_code();
    if ((type != gtype::kLine && type != gtype::kCircle) || step.output_freedom() != 0) return false;
    const sorted_by_ce_type_gob_list* incident = object.incident_edges();
    if (incident == nullptr) return false;
    // Read in place: the checks change no list (the copy of LiveIncidentEdges is for walks
    // that do).
    for (gobject* listed : incident->live()) {
        const edge* e = static_cast<const edge*>(listed);
        const gobject* other = e->other_end(&object);
        if (other != nullptr && other->type_code() == gtype::kPoint && placed_.contains(other) &&
            (MovedSinceRead(other) || cornersPlaced_.contains(other))) {
            return true;
        }
    }
    return false;
}

bool HeldValueKeeper::MovedSinceRead(const gobject* point) const {
    if (moved_.contains(point)) return true;
    const s_point* read = read_.find(point);
    if (read == nullptr) return false;
    const s_point now = point->as_point();
    return now.x.GetValue() != read->x.GetValue() || now.y.GetValue() != read->y.GetValue();
}

bool HeldValueKeeper::MeetsItsConstraints(const gobject& object) const {
    const sorted_by_ce_type_gob_list* incident = object.incident_edges();
    if (incident == nullptr) return true;
    // Read in place, as in SetByMovedPoint.
    for (gobject* listed : incident->live()) {
        const edge* e = static_cast<const edge*>(listed);
        const gobject* other = e->other_end(&object);
        // A relation vertex has no step of its own, so it is never placed: it is measured
        // once its three objects are.
        if (const grelation* relation = AsRelation(other)) {
            if (!RelationHolds(*relation)) return false;
            continue;
        }
        // Measured when the object at its other end is placed.
        if (other != nullptr && other != &object && !placed_.contains(other)) continue;
        if (!e->checks_hold() || !e->holds(tolerance_)) return false;
    }
    return true;
}

bool HeldValueKeeper::RelationHolds(const grelation& relation) const {
    const gobject* objects[3] = {relation.first_object(), relation.second_object(), relation.derived_object()};
    for (const gobject* object : objects)
        if (object != nullptr && !placed_.contains(object)) return true;
    if (relation.checks_hold()) return relation.holds(tolerance_);
    // A relation that cannot measure itself still rests on its objects: one that took the
    // value its step computed leaves the value read of the others unfounded.
    return std::none_of(std::begin(objects), std::end(objects), [this](const gobject* object) {
        return object != nullptr && MovedSinceRead(object);
    });
}

}  // namespace qb
