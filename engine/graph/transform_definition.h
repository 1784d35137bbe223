#pragma once

// The edge that ties a transform vertex to the object it is defined by: a rotation's or
// a dilatation's centre, a reflection's mirror line, a translation's vector. The
// transform finds its defining object through it.

#include "engine/graph/gobject.h"

namespace qb {

class gtransform_definition : public edge {
  public:
    // Weight 2: the defining object fixes the transform.
    gtransform_definition(gobject* transformObject, gobject* definingObject);
    int32_t type_code() const override;
    int32_t ce_type() const override;
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;
};

}  // namespace qb
