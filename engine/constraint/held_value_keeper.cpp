#include "engine/constraint/held_value_keeper.h"

#include "engine/constraint/incident_edges.h"
#include "engine/construct/construction.h"
#include "engine/graph/gbasic_geomobj.h"
#include "engine/graph/graph_flags.h"

namespace qb {

void HeldValueKeeper::before_step(construction& step) {
    haveBefore_ = false;
    // A free object's step keeps its value by itself.
    if (dynamic_cast<null_construction*>(&step) != nullptr) return;
    const HBGObject output = step.output_object();
    const gbasic_geomobj* basic = AsBasicGeomObj(output.get());
    // Only a value the object has: an object that had none holds numbers no one placed.
    if (basic == nullptr || !output->has_flag(gflag::kDefined) || !output->has_flag2(gflag2::kExists)) return;
    current_ = basic->current_value();
    previous_ = basic->previous_value();
    haveBefore_ = true;
}

void HeldValueKeeper::after_step(construction& step) {
    const HBGObject output = step.output_object();
    if (!output) return;
    placed_.insert(output.get());
    if (!haveBefore_) return;
    haveBefore_ = false;
    gbasic_geomobj* basic = AsBasicGeomObj(output.get());
    // A step that found no value leaves the figure unsolved: nothing to keep.
    if (basic == nullptr || !step.solution_found() || !step.has_solution()) return;
    const geom_value computedCurrent = basic->current_value();
    const geom_value computedPrevious = basic->previous_value();
    if (computedCurrent.kind != current_.kind) return;
    basic->put_back_values(current_, previous_);
    if (!MeetsItsConstraints(*output)) basic->put_back_values(computedCurrent, computedPrevious);
}

bool HeldValueKeeper::MeetsItsConstraints(const gobject& object) const {
    for (edge* e : LiveIncidentEdges(object)) {
        const gobject* other = e->other_end(&object);
        // Measured when the object at its other end is placed.
        if (other != nullptr && other != &object && !placed_.contains(other)) continue;
        if (!e->checks_hold() || !e->holds(tolerance_)) return false;
    }
    return true;
}

}  // namespace qb
