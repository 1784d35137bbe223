#include "doc/items/values/area_measure.h"

#include <wx/intl.h>

#include "doc/items/item_visitor.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"
#include "engine/graph/curvilinear_polygons.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/polygon_measures.h"
#include "engine/graph/regular_ngons.h"
#include "engine/numeric/math_constants.h"

namespace qb {

namespace {
// The shoelace area of the n-gon's numeric vertices; 0 for an n-gon taken out of the
// figure (its centre and vertex let go), as for a shape that is gone: a removal writes its
// undo snapshot while the measure going with the n-gon still names it.
HBReal NgonNumericArea(const gngon& ngon) {
    if (ngon.centre() == nullptr || ngon.first_vertex() == nullptr) return HBReal(0.0);
    const int count = static_cast<int>(ngon.sides());
    HBReal twice(0.0);
    for (int i = 0; i < count; ++i) {
        const s_point p = ngon.vertex_position(i);
        const s_point q = ngon.vertex_position((i + 1) % count);
        twice = twice + Cross(p, q);
    }
    return HBReal::Abs(twice) * HBReal(0.5);
}
}  // namespace

void ktAreaMeasure::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) { visitor.VisitAreaMeasure(*this, self); }

std::wstring ktAreaMeasure::GetKindName() const { return wxGetTranslation(L"area").ToStdWstring(); }

void ktAreaMeasure::GetCurrentResult(ktResult& result) { result = CurrentResultFor(GetValueMode()); }

HBReal ktAreaMeasure::GetNumericValue() const {
    const HBGObject shape = GetParentObject(0);
    if (!shape) return HBReal(0.0);
    switch (shape->type_code()) {
    case gtype::kCurvilinearPolygon:
        return polygon_numeric_area(static_cast<gcurvilinear_polygon&>(*shape));
    case gtype::kCircle: {
        const HBReal r = shape->as_circle().radius;
        return HBReal(kPi) * r * r;
    }
    case gtype::kNgon:
        return NgonNumericArea(static_cast<const gngon&>(*shape));
    default:
        return HBReal(0.0);
    }
}

bool ktAreaMeasure::UpdateSymbolicResult(constraint_engine& engine) {
    const bool restart = NeedsSymbolicUpdate();
    if (GetValueMode() == kSymbolicMode) {
        if (!NeedsResultUpdate()) return false;
        const HBGObject shape = GetParentObject(0);
        if (!shape) return false;
        TakeSymbolicValue(ktValuePtr(SymExpression(engine.MeasureArea(shape))), restart);
        return true;
    }
    if (GetValueMode() == kRealMode) {
        if (const HBGObject shape = GetParentObject(0)) {
            GetResultGenerator().SetImmediateResult(
                ktValuePtr(SymExpression(SymScalar(engine.MeasureAreaValue(shape)))));
        }
    }
    return false;
}

}  // namespace qb
