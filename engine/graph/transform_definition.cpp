/*
 * Builds and copies the edge from a transform, its first end, to the defining object, its second;
 * a copy goes through the constructor and so gets weight 2 again.
 */
#include "engine/graph/transform_definition.h"

#include "engine/graph/graph_type_codes.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

gtransform_definition::gtransform_definition(gobject* transformObject, gobject* definingObject)
    : edge(transformObject, definingObject) {
    set_weight(2);
}

int32_t gtransform_definition::type_code() const { return gtype::kTransformDefinition; }
int32_t gtransform_definition::ce_type() const { return gcategory::kTransformDefinition; }

HBGObject gtransform_definition::new_instance(gobject* firstCopy, gobject* secondCopy) const {
    return HBGObject(new gtransform_definition(firstCopy, secondCopy));
}

}  // namespace qb
