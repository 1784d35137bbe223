/*
 * Reads the coordinate expressions x(v) and y(v) from the engine curve, evaluates them, and finds
 * the point of the curve where labels attach. UpdatePosition drives the search: it takes the
 * domain, lets FindCurvePoint look for an end where the curve stops being defined, and otherwise
 * minimizes the distance from the origin, first over the domain and then over the page. The
 * visible and page ranges are shared by all functions, so they have to be published before an
 * unrestricted curve can be searched over a real interval.
 */
#include "doc/items/curves/function.h"

#include <algorithm>

#include <wx/intl.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/item_visitor.h"
#include "engine/algebra/numeric/bracket_search.h"
#include "engine/algebra/numeric/extremum_finder.h"
#include "engine/algebra/numeric/graph.h"
#include "engine/algebra/numeric/root_finder.h"
#include "engine/algebra/numeric/symbolic/distance_from_parametric_curve.h"
#include "engine/algebra/sym_scalar_function.h"
#include "engine/expr/node_tag.h"
#include "engine/geometry/sym_point.h"
#include "engine/graph/hb_gobject.h"
#include "engine/graph/parametric_curves.h"

namespace qb {

namespace {
// The fraction of the domain's width that the position search resolves.
constexpr double kFunctionSearchFraction = 0.0005;

ktFunction::Range gVisibleXRange{HBReal(0.0), HBReal(0.0)};
ktFunction::Range gPageXRange{HBReal(0.0), HBReal(0.0)};

// The engine curve as a curve of one parameter with coordinate expressions.
const SymGAbstractParametricCurve* FunctionCurveOf(const HBGObject& object) {
    // A cast from null gives null, so an object that is no locus and a locus of another type both
    // end as null here.
    return dynamic_cast<const SymGAbstractParametricCurve*>(GObjectAsLocus(object));
}

// The expression's value with the variable at t; indeterminate for an empty expression
// (a curve whose equations could not be read).
HBReal FunctionValueAt(const SymScalar& expression, const SymScalar& variable, const HBReal& t) {
    // An empty expression becomes an indeterminate value, so callers need only one test for both a
    // missing equation and an undefined point.
    if (expression.IsEmpty() || variable.IsEmpty()) return HBReal(HBReal::Kind::Indeterminate);
    return expression.SetVariableValue(variable, t);
}
}  // namespace

HBReal EvaluateNear(const HBReal& w, const HBReal& delta, const SymScalar& f, const SymScalar& variable,
                    const HBReal& t) {
    // The result is the value of a neighbour, not a limit: if (t^2 - 1) / (t - 1) has no value at
    // t = 1 and delta is 0.005, the answer is f(1.005) = 2.005. It can still be indeterminate when
    // both neighbours have no value.
    if (!w.IsIndeterminate()) return w;
    const HBReal ahead = FunctionValueAt(f, variable, t + delta);
    if (!ahead.IsIndeterminate()) return ahead;
    return FunctionValueAt(f, variable, t - delta);
}

void UseParameterInstance(SymScalar& expression, const SymScalar& parameter) {
    if (expression.IsEmpty() || parameter.IsEmpty()) return;
    // A private copy of the tree: the engine's expressions stay as they are.
    expression.CopyStructure();
    expression.UseVariableInstance(parameter);
}

// --- ktFunction --------------------------------------------------------------------------------

ktFunction::ktFunction(const HBGObject& curve, HBReal domainStart, HBReal domainEnd)
    : domainStart_(domainStart), domainEnd_(domainEnd), object_(curve) {
    InvalidateCache();
}

void ktFunction::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) { visitor.VisitFunction(*this, self); }

int ktFunction::GetDisplayKind() const { return kCurveDisplayKind; }

int ktFunction::GetCategory() const { return ktItemCategory::kCurve; }

bool ktFunction::IsShown(const ItemLookup& lookup, bool ignoreVisible) const {
    // An empty list of pieces hides the curve only while the cache is valid; before that it says
    // nothing about what is in sight, and the base decides.
    if (IsCacheValid() && CachedPieces().empty()) return false;
    return ktLineCacheItem::IsShown(lookup, ignoreVisible);
}

bool ktFunction::GetAnchorPoint(s_point& anchor) const {
    if (!IsAnchorSet()) return false;
    anchor = GetAnchor();
    return true;
}

std::wstring ktFunction::GetKindName() const { return wxGetTranslation(L"function").ToStdWstring(); }

std::unique_ptr<Graph> ktFunction::CreateGraph() {
    SymScalar x(nullptr);
    SymScalar y(nullptr);
    SymScalar v(nullptr);
    // The graph uses only y and v, but a curve whose x cannot be read gets no graph either.
    if (!GetCurveExpressions(v, x, y)) return nullptr;
    return std::make_unique<SimpleGraph>(std::make_unique<SymScalarFunction>(y, v));
}

bool ktFunction::FindExtremum(s_point& /*out*/, const HBReal& /*a*/, const HBReal& /*b*/, bool /*minimum*/) {
    return false;
}

ktFunction::Range ktFunction::GetDomain() const {
    // Ends 0 and 5 are returned as they are, ends 3 and 3 give the visible range. Reversed ends
    // are not put in order here; a caller that needs them increasing has to swap them, as
    // UpdatePosition does.
    if (domainStart_ != domainEnd_) return {domainStart_, domainEnd_};
    return gVisibleXRange;
}

bool ktFunction::GetParameter(SymScalar& parameter) const {
    const SymGAbstractParametricCurve* curve = FunctionCurveOf(object_);
    if (curve == nullptr) return false;
    parameter = curve->parameter_variable();
    return true;
}

bool ktFunction::GetXExpression(SymScalar& x) const {
    const SymGAbstractParametricCurve* curve = FunctionCurveOf(object_);
    if (curve == nullptr) return false;
    x = curve->x_expression();
    return true;
}

bool ktFunction::GetYExpression(SymScalar& y) const {
    const SymGAbstractParametricCurve* curve = FunctionCurveOf(object_);
    if (curve == nullptr) return false;
    y = curve->y_expression();
    return true;
}

// On false some of the arguments may already hold what was read. The emptiness test comes before
// the rewriting because UseParameterInstance leaves an expression untouched when either side is
// empty.
bool ktFunction::GetCurveExpressions(SymScalar& parameter, SymScalar& x, SymScalar& y) const {
    if (!GetParameter(parameter) || !GetXExpression(x) || !GetYExpression(y)) return false;
    if (parameter.IsEmpty() || x.IsEmpty() || y.IsEmpty()) return false;
    UseParameterInstance(x, parameter);
    UseParameterInstance(y, parameter);
    return true;
}

bool ktFunction::UsesFunctionApplication() const {
    SymScalar x;
    SymScalar y;
    if (!GetXExpression(x) || !GetYExpression(y)) return false;
    return (!x.IsEmpty() && x.ContainsType(NodeTag::FunctionApplication)) ||
           (!y.IsEmpty() && y.ContainsType(NodeTag::FunctionApplication));
}

// Looks for a place where f stops being defined and answers false when there is none, which tells
// UpdatePosition to go on with its distance search. When both ends of the interval have moved
// inwards, the lower one wins.
bool ktFunction::FindCurvePoint(const HBReal& a, const HBReal& b, HBFunction& f, s_point& out) const {
    const HBReal delta = (b - a) * HBReal(kFunctionSearchFraction);
    const HBRealInterval defined = FindDomain(f, a, b, delta);
    const HBReal fa = f(a);
    const HBReal fb = f(b);
    // With no value at either end, the engine's own projection onto the curve is used instead of
    // the reported interval.
    if (fa.IsIndeterminate() && fb.IsIndeterminate()) {
        gobject* curve = GObjectAsLocus(object_);
        if (curve == nullptr) return false;
        HBReal parameter(0.0);
        // The projection writes into out before its result is tested; UpdatePosition passes a
        // local point, so coordinates without a value do not reach its caller.
        curve->project_point(out, s_point(), parameter);
        return !out.x.IsIndeterminate() && !out.y.IsIndeterminate();
    }
    SymScalar x(nullptr);
    SymScalar y(nullptr);
    SymScalar v(nullptr);
    GetCurveExpressions(v, x, y);
    // The parameter is the abscissa of a function graph's point (x(v) = v).
    if (defined.lower != a) {
        out = s_point(defined.lower, FunctionValueAt(y, v, defined.lower + delta));
        return true;
    }
    if (defined.upper != b) {
        out = s_point(defined.upper, FunctionValueAt(y, v, defined.upper - delta));
        return true;
    }
    return false;
}

// Tries three sources in turn and stops at the first that answers: an end of the defined part, the
// minimum of the distance over the domain, the same minimum over the page range.
void ktFunction::UpdatePosition(s_point& out) {
    Range domain = GetDomain();
    // A reversed domain would make the search's resolution negative: search its ends in
    // increasing order.
    if (domain.second < domain.first) std::swap(domain.first, domain.second);
    const HBReal a = domain.first;
    const HBReal b = domain.second;
    const HBReal delta = (b - a) * HBReal(kFunctionSearchFraction);
    SymScalar x(nullptr);
    SymScalar v(nullptr);
    SymScalar y(nullptr);
    // Without the curve's equations the distance has no value anywhere and no point of
    // the curve can be found.
    if (!GetCurveExpressions(v, x, y)) {
        // Only the flag is cleared; the old point stays in position_, so readers have to check
        // IsPositionValid first.
        positionValid_ = false;
        return;
    }
    DistanceFromParametricCurveFunction distance(SymPoint(x, y), v, s_point());

    s_point found;
    // This also clears the flag when nothing is found, so the return after a failed page search
    // leaves the position marked not valid and out unchanged.
    positionValid_ = FindCurvePoint(a, b, distance, found);
    if (positionValid_) {
        position_ = found;
        out = found;
        return;
    }
    HBReal t(0.0);
    HBReal value(0.0);
    GoldenSectionMinFinder search(distance, a, b, -1, delta);
    if (search.FindGlobal(t, value) != kSearchFound) {
        Range page = gPageXRange;
        if (page.second < page.first) std::swap(page.first, page.second);
        t = HBReal(0.0);
        value = HBReal(0.0);
        // The page search keeps the delta of the domain: with a domain of 0 to 10 it is 0.005,
        // however wide the page is.
        GoldenSectionMinFinder pageSearch(distance, page.first, page.second, -1, delta);
        if (pageSearch.FindGlobal(t, value) != kSearchFound) return;
    }
    const HBReal xt = FunctionValueAt(x, v, t);
    const HBReal yt = FunctionValueAt(y, v, t);
    position_ = s_point(xt, yt);
    positionValid_ = true;
    out = s_point(EvaluateNear(xt, delta, x, v, t), EvaluateNear(yt, delta, y, v, t));
}

void ktFunction::SetVisibleXRange(const Range& range) { gVisibleXRange = range; }

ktFunction::Range ktFunction::GetVisibleXRange() { return gVisibleXRange; }

void ktFunction::SetPageXRange(const Range& range) { gPageXRange = range; }

ktFunction::Range ktFunction::GetPageXRange() { return gPageXRange; }

}  // namespace qb
