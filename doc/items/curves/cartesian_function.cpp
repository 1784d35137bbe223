/*
 * Builds the drawable graph of a function curve and finds its extrema and its position. The work
 * starts from three expressions: the variable v, and x and y in terms of it. Equal domain ends
 * stand for an unrestricted graph; different ends give a parametric graph over that range.
 * GetPosition is const yet maintains the cached position, whose x it tries to keep while y is
 * recomputed, so that the position stays on the curve when the expression changes.
 */
#include "doc/items/curves/cartesian_function.h"

#include <wx/intl.h>

#include "doc/items/item_visitor.h"
#include "engine/algebra/numeric/bracket_search.h"
#include "engine/algebra/numeric/extremum_finder.h"
#include "engine/algebra/numeric/graph.h"
#include "engine/algebra/numeric/root_finder.h"
#include "engine/algebra/sym_scalar_function.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/sym_gfunction.h"

namespace qb {

namespace {

// The fraction of an interval's width that the graph's searches resolve.
constexpr double kCartesianSearchFraction = 0.0005;

// The expression's value with the variable at t; indeterminate without an expression.
HBReal CartesianValueAt(const SymScalar& expression, const SymScalar& variable, const HBReal& t) {
    // The indeterminate value lets callers treat a missing expression like an undefined point,
    // through the same IsFinite test.
    if (expression.IsEmpty() || variable.IsEmpty()) return HBReal(HBReal::Kind::Indeterminate);
    return expression.SetVariableValue(variable, t);
}

}  // namespace

void ktCartesianFunction::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitCartesianFunction(*this, self);
}

std::wstring ktCartesianFunction::GetKindName() const {
    return wxGetTranslation(L"cartesian function").ToStdWstring();
}

void ktCartesianFunction::RefreshDomainFromEngine() {
    const HBGObject object = GetEngineObject();
    // Any other engine object leaves the item's own domain as it is.
    if (!object || object->type_code() != gtype::kFunction) return;
    if (const auto* graph = dynamic_cast<const SymGFunction*>(object.get())) SetDomain(graph->start(), graph->end());
}

std::unique_ptr<Graph> ktCartesianFunction::CreateGraph() {
    SymScalar v(nullptr);
    SymScalar x(nullptr);
    SymScalar y(nullptr);
    if (!GetCurveExpressions(v, x, y)) return nullptr;
    // The test uses the domain the item holds now, before the refresh, so an item with equal ends
    // takes the simple graph without asking the engine for a range.
    if (GetDomainStart() != GetDomainEnd()) {
        // Has to come before the graph is made, which receives the start and end as arguments.
        RefreshDomainFromEngine();
        return std::make_unique<FunctionAsParametricGraph>(std::make_unique<SymScalarFunction>(x, v),
                                                           std::make_unique<SymScalarFunction>(y, v),
                                                           GetDomainStart(), GetDomainEnd());
    }
    return std::make_unique<SimpleGraph>(std::make_unique<SymScalarFunction>(y, v));
}

std::unique_ptr<Graph> ktCartesianFunction::CreateGraphWithValue(const SymScalar& variable, const HBReal& value) {
    // Something that is not a plain variable cannot be held at a value, so no graph is made.
    if (!SymScalar::VariableName(variable, nullptr)) return nullptr;
    SymScalar v(nullptr);
    SymScalar x(nullptr);
    SymScalar y(nullptr);
    if (!GetCurveExpressions(v, x, y)) return nullptr;
    // With y = a*x and a held at 3, the graph drawn is that of 3*x. The curve's own variable stays
    // free.
    const SymScalar yHeld = WithVariableValue(y, variable, value);
    // The same split as in CreateGraph, but here x needs the held value too, since it is a
    // function of its own in the parametric form.
    if (GetDomainStart() != GetDomainEnd()) {
        RefreshDomainFromEngine();
        return std::make_unique<FunctionAsParametricGraph>(
            std::make_unique<SymScalarFunction>(WithVariableValue(x, variable, value), v),
            std::make_unique<SymScalarFunction>(yHeld, v), GetDomainStart(), GetDomainEnd());
    }
    // y as a function of x(v); for a function graph both name the same variable.
    return std::make_unique<SimpleGraph>(std::make_unique<SymScalarFunction>(yHeld, x));
}

bool ktCartesianFunction::FindExtremum(s_point& out, const HBReal& a, const HBReal& b, bool minimum) {
    SymScalar v(nullptr);
    SymScalar x(nullptr);
    SymScalar y(nullptr);
    if (!GetCurveExpressions(v, x, y)) return false;
    SymScalarFunction f(y, v);
    // Where the graph stops being defined inside the interval, that point stands for
    // either extremum.
    if (FindCurvePoint(a, b, f, out)) return true;
    // The search step scales with the interval: from 0 to 10 it is 0.005.
    const HBReal delta = (b - a) * HBReal(kCartesianSearchFraction);
    HBReal abscissa(0.0);
    HBReal value(0.0);
    // One search serves both cases; the sign argument picks the minimum (-1) or the maximum (1).
    GoldenSectionMinFinder search(f, a, b, minimum ? -1 : 1, delta);
    if (search.FindGlobal(abscissa, value) != kSearchFound) return false;
    // The abscissa is the value of v at the extremum and is used directly as x; the x expression
    // is not evaluated.
    out = s_point(abscissa, value);
    return true;
}

bool ktCartesianFunction::GetPosition(s_point& position) const {
    SymScalar v(nullptr);
    SymScalar x(nullptr);
    SymScalar y(nullptr);
    // The result is kept rather than returned on at once, because a held or still valid position
    // can be answered without the expressions.
    const bool hasCurve = GetCurveExpressions(v, x, y);
    const s_point cached = GetCachedPosition();

    if (GetDomainStart() != GetDomainEnd()) {
        // A held position is handed back as cached, without recomputing y; `position` is left
        // alone when the cached one is not valid.
        if (IsPositionHeld()) {
            if (IsPositionValid()) position = cached;
            return IsPositionValid();
        }
        if (!hasCurve) return IsPositionValid();
        const HBReal start = GetDomainStart();
        HBReal X = CartesianValueAt(x, v, start);
        HBReal Y = CartesianValueAt(y, v, start);
        // On a domain from 0 to 10, a cached x of 4 is kept and gives (4, y(4)). A cached x of 12,
        // or one exactly on an end, falls back to the curve point at the start.
        if (start < cached.x && cached.x < GetDomainEnd()) {
            X = cached.x;
            Y = CartesianValueAt(y, v, cached.x);
        }
        if (!X.IsFinite() || !Y.IsFinite()) {
            // One resolution step inside the part of the domain where both coordinates
            // have values.
            const Range domain = GetDomain();
            const HBReal delta = (domain.second - domain.first) * HBReal(kCartesianSearchFraction);
            SymScalarFunction fx(x, v);
            SymScalarFunction fy(y, v);
            const HBRealInterval inX = FindDomain(fx, domain.first, domain.second, delta);
            const HBRealInterval inY = FindDomain(fy, domain.first, domain.second, delta);
            // The larger of the two lower bounds is where both coordinates begin to exist. On a
            // domain from 0 to 10 with x defined throughout and y only from 2, `lower` is about 2
            // and t about 2.005.
            const HBReal lower = inX.lower < inY.lower ? inY.lower : inX.lower;
            const HBReal t = lower + delta;
            X = CartesianValueAt(x, v, t);
            Y = CartesianValueAt(y, v, t);
        }
        position = s_point(X, Y);
        // Stored so that the next call starts from this x and the position does not jump back to
        // the start.
        SetCachedPosition(position);
        return true;
    }

    // The query is const, but invalidating and updating the position are not.
    auto& self = const_cast<ktCartesianFunction&>(*this);
    // A valid position that is not held slides vertically: x stays and y is taken anew from the
    // current expression.
    if (IsPositionValid() && !IsPositionHeld() && hasCurve && GetEngineObject()) {
        const HBReal Y = CartesianValueAt(y, v, cached.x);
        // Once the curve has no value at the old x, the position is given up; the block below then
        // looks for another in this same call, so the order of the two matters.
        if (!cached.x.IsFinite() || !Y.IsFinite()) {
            self.InvalidatePosition();
        } else {
            SetCachedPosition(s_point(cached.x, Y));
        }
    }
    if (!IsPositionValid()) {
        self.UpdatePosition(position);
        return IsPositionValid();
    }
    // Read again because `cached` was copied before y was refreshed.
    position = GetCachedPosition();
    return true;
}

}  // namespace qb
