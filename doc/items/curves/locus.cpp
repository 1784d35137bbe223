/*
 * Keeps the parametric equations of an engine locus and builds graphs from them. UpdateParametric
 * is the one place that fills the stored equations and decides whether the locus is hidden;
 * CreateGraph and CreateGraphWithValue read what it left, so it has to run first, and again after
 * the engine object or the figure changes. The parameter itself is not stored but read from the
 * engine object on each use.
 */
#include "doc/items/curves/locus.h"

#include <wx/intl.h>

#include "doc/items/item_visitor.h"
#include "engine/algebra/numeric/graph.h"
#include "engine/algebra/sym_scalar_function.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/canonical_comparison.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/loci.h"

namespace qb {

namespace {
const SymGAbstractLocus* EngineLocusOf(const HBGObject& object) {
    // Null when the handle holds nothing like a locus or one of another type; the methods below
    // treat both as having no parameter and no traced object.
    return dynamic_cast<const SymGAbstractLocus*>(object.AsLocusLike());
}
}  // namespace

ktLocus::ktLocus(const HBGObject& locus, HBReal domainStart, HBReal domainEnd)
    : ktParametricCurve(locus, domainStart, domainEnd) {}

void ktLocus::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) { visitor.VisitLocus(*this, self); }

bool ktLocus::IsShown(const ItemLookup& lookup, bool ignoreVisible) const {
    if (hidden_) return false;
    // Calls ktItem directly, passing over the test in ktFunction that hides a curve with an empty
    // polyline.
    return ktItem::IsShown(lookup, ignoreVisible);
}

bool ktLocus::AttachEngineObject(const HBGObject& object) {
    // Only the handle changes; the stored equations still belong to the previous object until
    // UpdateParametric runs.
    SetEngineObject(object);
    return true;
}

std::wstring ktLocus::GetKindName() const { return wxGetTranslation(L"locus").ToStdWstring(); }

bool ktLocus::GetLocusParameter(SymScalar& parameter) const {
    const SymGAbstractLocus* locus = EngineLocusOf(GetEngineObject());
    if (locus == nullptr) return false;
    parameter = locus->parameter_variable();
    return true;
}

HBGObject ktLocus::GetTracedObject() const {
    const SymGAbstractLocus* locus = EngineLocusOf(GetEngineObject());
    return locus != nullptr ? HBGObject(locus->traced_object()) : HBGObject();
}

void ktLocus::UpdateParametric(constraint_engine* engine) {
    if (engine == nullptr) return;
    SymScalar x(0);
    SymScalar y(0);
    // A failed request leaves the equations and hidden_ as they were, so the locus keeps its last
    // shape; only the valid flag drops.
    if (!engine->ParametricEquations(GetEngineObject().get(), x, y, true)) {
        parametricValid_ = false;
        return;
    }
    xParametric_ = x;
    yParametric_ = y;
    // Cleared before the test below, so a locus that had shrunk to a point shows again once its
    // equations use the parameter.
    hidden_ = false;
    // Equations that do not use the parameter trace a single point. They are written in
    // the locus's own parameter node, which the graphs give values to.
    SymScalar t(nullptr);
    if (GetLocusParameter(t) && !t.IsEmpty()) {
        UseParameterInstance(xParametric_, t);
        UseParameterInstance(yParametric_, t);
        // Both coordinates must be free of the parameter: x = 3, y = 2 is a point and is hidden,
        // while x = 3, y = t is a vertical line and stays. Without a readable parameter the test
        // is skipped and the locus stays shown.
        if (!ContainsVariable(xParametric_, t) && !ContainsVariable(yParametric_, t)) hidden_ = true;
    }
    parametricValid_ = true;
}

bool ktLocus::IsSameLocus(const HBGObject& traced, const SymScalar& parameter, int side) const {
    if (!(GetTracedObject() == traced)) return false;
    SymScalar own(nullptr);
    // Two empty handles could pass the test above; an item without an engine locus is turned away
    // here, as it has no parameter.
    if (!GetLocusParameter(own) || own.IsEmpty() || parameter.IsEmpty()) return false;
    if (own.CompareTo(parameter, TheCanonicalComparison()) != 0) return false;
    return circleEnvelopeSide_ == side;
}

// Does not look at the valid flag: after a failed update the graph is drawn from the last
// equations received.
std::unique_ptr<Graph> ktLocus::CreateGraph() {
    SymScalar t(0);
    GetLocusParameter(t);
    const HBRealInterval domain = OrderedDomain();
    return std::make_unique<ParametricGraph>(std::make_unique<SymScalarFunction>(xParametric_, t),
                                             std::make_unique<SymScalarFunction>(yParametric_, t), domain.lower,
                                             domain.upper);
}

std::unique_ptr<Graph> ktLocus::CreateGraphWithValue(const SymScalar& variable, const HBReal& value) {
    if (!SymScalar::VariableName(variable, nullptr)) return nullptr;
    SymScalar t(0);
    GetLocusParameter(t);
    const HBRealInterval domain = OrderedDomain();
    // The value goes into the expressions before they are wrapped as functions of t, and the
    // stored equations are not reassigned. With x(t) = a t and a held at 2, the graph runs over
    // 2t.
    return std::make_unique<ParametricGraph>(
        std::make_unique<SymScalarFunction>(WithVariableValue(xParametric_, variable, value), t),
        std::make_unique<SymScalarFunction>(WithVariableValue(yParametric_, variable, value), t), domain.lower,
        domain.upper);
}

bool IsTraceableObject(const HBGObject& object) {
    if (!object) return false;
    // A type added here becomes traceable for every caller; all other codes, and an empty handle,
    // answer false.
    switch (object->type_code()) {
        case gtype::kPoint:
        case gtype::kLine:
        case gtype::kSegment:
        case gtype::kVector:
        case gtype::kCircle:
            return true;
        default:
            return false;
    }
}

bool ContainsVariable(const SymScalar& expression, const SymScalar& variable) {
    // An empty expression or variable counts as not contained, so it is never searched for.
    if (expression.IsEmpty() || variable.IsEmpty()) return false;
    OrderedSymScalarList variables;
    expression.VarList(variables);
    return variables.Contains(variable);
}

}  // namespace qb
