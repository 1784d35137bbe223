#pragma once

// The figure of the drag benchmark, for tests of when the exact values are built: units
// of A, B at distance 1 from A, the segment AB, the circle about A through B, C on the
// circle and on a line tangent to it, each A at distance 3 from the one before, and the
// distance AB of every unit measured. Every kind in it is one whose steps can place it
// with numbers only. Also every engine object's exact scalars, to compare two figures'.

#include <functional>
#include <vector>

#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/change_counter.h"
#include "engine/expr/sym_expression.h"
#include "engine/geometry/sym_point.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"

namespace qb::tangent_circle_units {

struct Units {
    ktItemWeakRef firstCentre;
    std::vector<ktItemWeakRef> measures;
};

// The units built into the document and solved; the measure of unit k has the mode
// measureMode(k) (exact or real).
inline Units Build(ktDoc& document, int count, const std::function<int(int)>& measureMode) {
    constraint_engine& engine = *document.GetEngine();
    const auto point = [&](double x, double y) {
        const HBGObject object = engine.AddPointAt(SymPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y))), false);
        return document.AddPoint(object);
    };
    const auto object = [&](const ktItemWeakRef& item) { return document.GetEngineObject(item); };
    Units units;
    bool accepted = false;
    ktItemWeakRef previous;
    for (int k = 0; k < count; ++k) {
        const double x = 3.0 * k;
        const ktItemWeakRef a = point(x, 0.1 * k);
        const ktItemWeakRef b = point(x + 0.8, 0.6);
        engine.AddDistance(object(a), object(b), SymScalar(1), accepted);
        document.AddLineSegment(a, b);
        const ktItemWeakRef circle = document.AddCircle(a, b);
        const ktItemWeakRef c = point(x - 0.6, 0.8);
        engine.AddIncidence(object(c), object(circle), accepted);
        const ktItemWeakRef line = document.AddLineInfinite(s_line(HBReal(-0.6), HBReal(0.8), HBReal(-1.0)), {});
        engine.AddTangency(object(line), object(circle), accepted);
        engine.AddIncidence(object(c), object(line), accepted);
        units.measures.push_back(document.AddDistanceMeasure(a, b, measureMode(k), nullptr, nullptr, false));
        if (!previous.expired()) engine.AddDistance(object(previous), object(a), SymScalar(3), accepted);
        if (k == 0) units.firstCentre = a;
        previous = a;
    }
    document.SolveAndRefresh(true);
    return units;
}

// Every engine object's exact scalars, valued afresh from their trees, in the engine's
// order.
inline std::vector<double> ExactScalars(ktDoc& document) {
    std::vector<double> values;
    for (gobject* object : document.GetEngine()->Objects().live()) {
        const SymBasicGeomObj* exact = SymBasicGeomObjOf(object);
        if (exact == nullptr) continue;
        for (const SymScalar* s : {&exact->first(), &exact->second(), &exact->third(), &exact->fourth()}) {
            if (s->IsEmpty()) continue;
            AdvanceChangeCounter();
            values.push_back((*s)->RefreshedValue().GetValue());
        }
    }
    return values;
}

}  // namespace qb::tangent_circle_units
