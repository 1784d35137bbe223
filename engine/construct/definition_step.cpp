/*
 * Evaluation passes the definition's value record to the output and records success, or else takes
 * the undefined path, which also clears the output.
 */
#include "engine/construct/definition_step.h"

#include "engine/graph/gbasic_geomobj.h"
#include "engine/graph/gobject.h"

namespace qb {

construct_ob_definition::construct_ob_definition(edge* definition, gobject* output)
    : definition_(definition), output_(output) {}

void construct_ob_definition::mark_undefined() {
    construction::mark_undefined();
    clear_output();
}

int32_t construct_ob_definition::output_freedom() const { return 0; }
HBGObject construct_ob_definition::output_object() const { return output_; }

void construct_ob_definition::evaluate() {
    // The source interface stands outside the graph classes, so a runtime cross-cast finds it; an
    // empty handle also yields null and ends as undefined.
    const auto* source = dynamic_cast<const DefinedValueSource*>(definition_.get());
    auto* target = dynamic_cast<gbasic_geomobj*>(output_.get());
    if (!source || !target) return mark_undefined();
    target->set_value_record(source->defined_value());
    record_success();
}

}  // namespace qb
