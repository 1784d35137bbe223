// What a graph object does when its drawn value moved outside a solve (a drag, a moved
// line), when a functional runs over the figure's exact values, and when the user drags
// it. The defaults serve every class through the variable protocol it already has: value
// edges through prepare_symbolic / collect_symbolic and the scalars update_variables
// lists, symbolic vertices through their exact part.

#include <numbers>

#include "engine/algebra/functional.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/graph/gobject.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"

namespace qb {

namespace {

// The number a circle's third scalar holds for the radius r, as its representation reads.
HBReal CircleSizeNumber(const SymBasicGeomObj& part, HBReal r) {
    const HBReal pi(std::numbers::pi);
    switch (part.representation()) {
        case kSizeIsArea:
            return pi * r * r;
        case kSizeIsCircumference:
            return HBReal(2.0) * pi * r;
        default:
            return r;
    }
}

bool Finite(const s_vector& v) { return v.x.IsFinite() && v.y.IsFinite(); }

}  // namespace

void gobject::refresh_variables(GraphEngineServices& engine) {
    prepare_symbolic(engine);
    SymBasicGeomObj* part = symbolic_part();
    if (part == nullptr || !has_flag(gflag::kDefined)) return;
    // Lines and vectors keep their scalars: their exact normal is not scaled like the
    // numeric one, so its numbers cannot be written back component by component.
    if (part->value_type() == kSymValuePoint) {
        const s_point p = as_point();
        if (!Finite(p)) return;
        part->set_cached_value(0, p.x);
        part->set_cached_value(1, p.y);
    } else if (part->value_type() == kSymValueCircle) {
        const s_circle c = as_circle();
        if (!Finite(c.center) || !c.radius.IsFinite()) return;
        part->set_cached_value(0, c.center.x);
        part->set_cached_value(1, c.center.y);
        part->set_cached_value(2, CircleSizeNumber(*part, c.radius));
    }
}

void gobject::refresh_symbolic(GraphEngineServices& engine) { collect_symbolic(engine); }

void gobject::apply_functional(SymScalarFunctional& functional) {
    // The listed handles share their nodes with the object's own scalars.
    SymScalarList scalars;
    update_variables(scalars);
    for (int32_t i = 0; i < scalars.Count(); ++i) {
        if (SymScalar* s = scalars.At(i); s != nullptr && !s->IsEmpty()) functional.Apply(*s);
    }
    if (SymBasicGeomObj* part = symbolic_part()) {
        for (SymScalar s : {part->first(), part->second(), part->third(), part->fourth()}) {
            if (!s.IsEmpty()) functional.Apply(s);
        }
    }
}

bool gobject::dragged(GraphEngineServices& engine) {
    if (has_symbolic_variables()) collect_symbolic(engine);
    return true;
}

bool gobject::has_fixed_value() const { return false; }

}  // namespace qb
