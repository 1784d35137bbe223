/*
 * Places a polar curve's position and hands out its radius expression; graphing is inherited from
 * the parametric curve. GetPosition tries the middle of the range first and falls back on
 * UpdatePosition, and both ways leave their result in the position cache.
 */
#include "doc/items/curves/polar_function.h"

#include <wx/intl.h>

#include "doc/items/item_visitor.h"
#include "engine/graph/parametric_curves.h"

namespace qb {

void ktPolarFunction::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitPolarFunction(*this, self);
}

std::wstring ktPolarFunction::GetKindName() const { return wxGetTranslation(L"polar function").ToStdWstring(); }

bool ktPolarFunction::GetPosition(s_point& position) const {
    if (IsPositionHeld()) {
        if (!IsPositionValid()) return false;
        position = GetCachedPosition();
        return true;
    }
    SymScalar t(nullptr);
    SymScalar x(nullptr);
    SymScalar y(nullptr);
    if (GetCurveExpressions(t, x, y)) {
        // The order of the ends does not matter here: 0 to 6 and 6 to 0 both give 3.
        const HBReal middle = (GetDomainStart() + GetDomainEnd()) / HBReal(2.0);
        const s_point point(x.SetVariableValue(t, middle), y.SetVariableValue(t, middle));
        if (!point.x.IsIndeterminate() && !point.y.IsIndeterminate()) {
            SetCachedPosition(point);
            position = point;
            return true;
        }
    }
    // The search is the family's (it fills the cache when it finds a point); it only
    // writes to the cache, which position queries may do.
    s_point found;
    const_cast<ktPolarFunction*>(this)->UpdatePosition(found);
    // Success is judged by the cache, and the answer is taken from there rather than from the
    // local point.
    if (!IsPositionValid()) return false;
    position = GetCachedPosition();
    return true;
}

bool ktPolarFunction::GetRadiusExpression(SymScalar& radius) const {
    // The cast gives null for an engine object of another type, and then the caller's radius is
    // left untouched.
    const auto* polar = dynamic_cast<const SymGPolarFunction*>(GetEngineObject().get());
    if (polar == nullptr) return false;
    radius = polar->radius_expression();
    return true;
}

}  // namespace qb
