#include "doc/items/arc.h"

#include <stdexcept>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_property_keys.h"
#include "doc/items/item_visitor.h"
#include "doc/items/point.h"
#include "engine/algebra/numeric/graph.h"
#include "engine/algebra/sym_scalar_function.h"
#include "engine/geometry/sym_point.h"
#include "engine/graph/curve_approximations.h"
#include "engine/graph/graph_queries.h"
#include "engine/numeric/math_constants.h"

namespace qb {

namespace {
// The end item's position when it is a point.
bool ArcEndPosition(const ktItemWeakRef& end, s_point& position) {
    const ktItemLock<ktPoint> point(end);
    if (!point) return false;
    position = point->GetPositionOrOrigin();
    return true;
}

}  // namespace

ktArc::ktArc(const HBGObject& arc, const ktItemWeakRef& curve, const ktItemWeakRef& point1,
             const ktItemWeakRef& point2)
    : object_(arc), curve_(curve), point1_(point1), point2_(point2) {}

void ktArc::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) { visitor.VisitArc(*this, self); }

int ktArc::GetDisplayKind() const { return kLineDisplayKind; }

void ktArc::GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const {
    ktLineCacheItem::GetPropertyMask(added, allowed);
    allowed.Clear(kArrowheadSizeFlag);
    allowed.Clear(kArrowheadStyleFlag);
}

int ktArc::GetCategory() const { return ktItemCategory::kArc; }

// Not translated: the arc's kind name is the same word in every language.
std::wstring ktArc::GetKindName() const { return L"arc"; }

bool ktArc::GetPoint1Position(s_point& position) const { return ArcEndPosition(point1_, position); }

bool ktArc::GetPoint2Position(s_point& position) const { return ArcEndPosition(point2_, position); }

bool ktArc::GetParameterRange(HBReal& t1, HBReal& t2) const {
    auto* approximation = dynamic_cast<gcurve_approximation*>(object_.AsCurveApproximation());
    if (approximation == nullptr) return false;
    const ktItemPtr first = point1_.lock();
    const ktItemPtr second = point2_.lock();
    const ktItemPtr curve = curve_.lock();
    if (!first || !second || !curve) return false;
    const HBGObject a = first->GetEngineObject();
    const HBGObject b = second->GetEngineObject();
    if (!a || !b || !curve->GetEngineObject()) return false;
    t1 = approximation->parameter_of(*a);
    t2 = approximation->parameter_of(*b);
    if (IsClosedCurve(*approximation)) {
        // A closed curve runs on past its period: the arc always goes forward from
        // point 1, and ends that meet make the whole curve (an end just short of the
        // start already makes nearly all of it).
        if (t2 <= t1) t2 = t2 + HBReal(2.0 * kPi);
    } else if (t2 < t1) {
        // On an open curve the arc is the piece between the two parameters.
        std::swap(t1, t2);
    }
    return true;
}

std::unique_ptr<Graph> ktArc::MakeGraph(const wchar_t* parameterName, const SymScalar* variable,
                                        const HBReal* value) {
    HBReal t1;
    HBReal t2;
    if (!GetParameterRange(t1, t2)) return nullptr;
    auto* exact = dynamic_cast<SymGCurveApproximation*>(object_.get());
    if (exact == nullptr) return nullptr;
    const SymScalar t(std::wstring(parameterName), HBReal(0));
    SymScalar x;
    SymScalar y;
    try {
        const SymPoint point = exact->curve_point(t);
        x = point.X();
        y = point.Y();
    } catch (const std::logic_error&) {
        // A curve without an exact form cannot be graphed.
        return nullptr;
    }
    if (variable != nullptr) {
        x = WithVariableValue(x, *variable, *value);
        y = WithVariableValue(y, *variable, *value);
    }
    return std::make_unique<ParametricGraph>(std::make_unique<SymScalarFunction>(x, t),
                                             std::make_unique<SymScalarFunction>(y, t), t1, t2);
}

std::unique_ptr<Graph> ktArc::CreateGraph() { return MakeGraph(L"T", nullptr, nullptr); }

std::unique_ptr<Graph> ktArc::CreateGraphWithValue(const SymScalar& variable, const HBReal& value) {
    if (!SymScalar::VariableName(variable, nullptr)) return nullptr;
    return MakeGraph(L"__T", &variable, &value);
}

}  // namespace qb
