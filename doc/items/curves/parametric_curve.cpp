/*
 * Evaluates and graphs the curve (x(t), y(t)) from the expressions that GetCurveExpressions
 * supplies. GetPosition and CreateGraph turn to ParametricDefinedPart to find where both
 * coordinates have values, the first only when the domain start gives no finite point.
 * CreateGraphWithValue instead puts a value in place of one variable and keeps the whole domain. A
 * computed position goes into the position cache, which answers alone while the position is held.
 */
#include "doc/items/curves/parametric_curve.h"

#include <wx/intl.h>

#include "doc/items/item_visitor.h"
#include "engine/algebra/numeric/graph.h"
#include "engine/algebra/numeric/root_finder.h"
#include "engine/algebra/sym_scalar_function.h"

namespace qb {

namespace {
// The fraction of the domain's width within which its defined part is located.
constexpr double kParametricDomainFraction = 0.0005;


// The part of [lower, upper] where both functions are defined.
HBRealInterval ParametricDefinedPart(HBFunction& fx, HBFunction& fy, const HBRealInterval& domain) {
    // The tolerance scales with the domain: a width of 20 gives 0.01. The ends must be in order,
    // or it would be negative.
    const HBReal tolerance = (domain.upper - domain.lower) * HBReal(kParametricDomainFraction);
    const HBRealInterval a = FindDomain(fx, domain.lower, domain.upper, tolerance);
    const HBRealInterval b = FindDomain(fy, domain.lower, domain.upper, tolerance);
    // The overlap takes the larger lower end and the smaller upper end: [0, 5] and [2, 9] give [2,
    // 5].
    HBRealInterval both(a.lower < b.lower ? b.lower : a.lower, a.upper < b.upper ? a.upper : b.upper);
    // Parts that do not meet, such as [0, 1] and [3, 4], would give the reversed interval [3, 1];
    // it shrinks to the single parameter 3.
    if (both.upper < both.lower) both.upper = both.lower;
    return both;
}
}  // namespace

void ktParametricCurve::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitParametricCurve(*this, self);
}

std::wstring ktParametricCurve::GetKindName() const {
    return wxGetTranslation(L"parametric curve").ToStdWstring();
}

HBRealInterval ktParametricCurve::OrderedDomain() const {
    if (GetDomainEnd() < GetDomainStart()) return HBRealInterval(GetDomainEnd(), GetDomainStart());
    return HBRealInterval(GetDomainStart(), GetDomainEnd());
}

bool ktParametricCurve::GetPosition(s_point& position) const {
    if (IsPositionHeld()) {
        // A held position that is not valid is a failure, not a reason to compute a new one.
        if (!IsPositionValid()) return false;
        position = GetCachedPosition();
        return true;
    }
    SymScalar t(nullptr);
    SymScalar x(nullptr);
    SymScalar y(nullptr);
    if (!GetCurveExpressions(t, x, y)) return false;
    s_point point(x.SetVariableValue(t, GetDomainStart()), y.SetVariableValue(t, GetDomainStart()));
    if (!point.x.IsFinite() || !point.y.IsFinite()) {
        SymScalarFunction fx(x, t);
        SymScalarFunction fy(y, t);
        const HBRealInterval domain = OrderedDomain();
        const HBReal tolerance = (domain.upper - domain.lower) * HBReal(kParametricDomainFraction);
        // The lower end is located only to within the tolerance, so one tolerance further in is
        // used. With a domain of [-10, 10] and a part starting near 0, the parameter is about
        // 0.01.
        const HBReal inside = ParametricDefinedPart(fx, fy, domain).lower + tolerance;
        point = s_point(x.SetVariableValue(t, inside), y.SetVariableValue(t, inside));
    }
    SetCachedPosition(point);
    position = point;
    return true;
}

std::unique_ptr<Graph> ktParametricCurve::CreateGraph() {
    SymScalar t(nullptr);
    SymScalar x(nullptr);
    SymScalar y(nullptr);
    if (!GetCurveExpressions(t, x, y)) return nullptr;
    auto fx = std::make_unique<SymScalarFunction>(x, t);
    auto fy = std::make_unique<SymScalarFunction>(y, t);
    // The part has to be found before the functions are moved into the graph, because the moves
    // leave both pointers null.
    const HBRealInterval part = ParametricDefinedPart(*fx, *fy, OrderedDomain());
    return std::make_unique<ParametricGraph>(std::move(fx), std::move(fy), part.lower, part.upper);
}

std::unique_ptr<Graph> ktParametricCurve::CreateGraphWithValue(const SymScalar& variable, const HBReal& value) {
    if (!SymScalar::VariableName(variable, nullptr)) return nullptr;
    SymScalar t(nullptr);
    SymScalar x(nullptr);
    SymScalar y(nullptr);
    if (!GetCurveExpressions(t, x, y)) return nullptr;
    const HBRealInterval domain = OrderedDomain();
    return std::make_unique<ParametricGraph>(
        std::make_unique<SymScalarFunction>(WithVariableValue(x, variable, value), t),
        std::make_unique<SymScalarFunction>(WithVariableValue(y, variable, value), t), domain.lower,
        domain.upper);
}

}  // namespace qb
