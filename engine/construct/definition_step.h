#pragma once

// The step of an object whose value a definition gives directly: the object takes the
// value record that its definition edge carries. No vertex of the graph chooses it today
// (no edge reports the definition category), so it is reached only by direct
// construction.

#include "engine/construct/construction.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

class edge;
struct geom_value;

// What a definition edge offers: the value record its object takes.
class DefinedValueSource {
  public:
    virtual ~DefinedValueSource() = default;
    virtual const geom_value& defined_value() const = 0;
};

class construct_ob_definition : public construction {
  public:
    construct_ob_definition(edge* definition, gobject* output);

    void mark_undefined() override;
    int32_t output_freedom() const override;
    // The output's previous record takes its current one, then the current record becomes
    // the definition's. An output that keeps no value record, or an edge that carries
    // none, leaves the output undefined.
    void evaluate() override;
    HBGObject output_object() const override;

  private:
    HBGObject definition_;
    HBGObject output_;
};

}  // namespace qb
