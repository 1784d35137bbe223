/*
 * Forwards a step's undefined state and its freedom bits to the output object whose handle it
 * keeps.
 */
#include "engine/construct/output_step.h"

#include "engine/graph/gbasic_geomobj.h"

namespace qb {

void output_step::mark_undefined() {
    construction::mark_undefined();
    clear_output();
}

void output_step::set_output_freedom() { output_->set_freedom(output_freedom()); }

gbasic_geomobj& output_step::basic_output() const { return *AsBasicGeomObj(output_.get()); }

}  // namespace qb
