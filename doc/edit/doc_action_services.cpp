// Small document services the function dialog, the draw view and the file reader share:
// a function item and its defining equation changed together, the engine's values taken
// again, and the preview of an incidence. None opens a step of its own: each runs inside
// its caller's.

#include "doc/edit/selection_type_combos.h"
#include "doc/items/curves/function.h"
#include "doc/items/incidence.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/geometry/sym_vector.h"
#include "engine/graph/constraint_edges.h"

namespace qb {

bool ktDoc::UpdateFunctionDefinition(const ktItemWeakRef& function, const SymScalar& first, const SymScalar& second,
                                     const wxString& startText, const wxString& endText, bool updateViews) {
    // The domain first: an empty variable text leaves the curve's variable as it is.
    bool changed = SetCurveParameters(function, wxString(), startText, endText, updateViews);
    const ktItemLock<ktFunction> item(function);
    if (!item) return changed;
    ktItemWeakRef constraint;
    if (!FindConstraintForFunction(function, constraint)) return changed;
    const int kind = item->GetFunctionKind();
    // A parametric curve is defined by its two coordinates, every other form by one formula.
    const SymExpression value =
        kind == ktFunction::kParametricKind ? SymExpression(SymVector(first, second, false)) : SymExpression(second);
    if (SetFunctionEquationConstraintValue(constraint, value, kind, updateViews)) changed = true;
    return changed;
}

void ktDoc::RecomputeEngineValues() {
    if (engine_) engine_->Recompute(true);
}

std::shared_ptr<ktTempIncidence> ktDoc::MakeTempIncidence(const ktItemWeakRef& first, const ktItemWeakRef& second,
                                                           const s_line& line) {
    const ktItemPtr a = first.lock();
    const ktItemPtr b = second.lock();
    if (!a || !b) return {};
    // A point and a line (19) or a point and a curve (20).
    const ktSelectionType type = FindSelectionType(first, second);
    if (!type.Contains(19) && !type.Contains(20)) return {};
    HBGObject aObject = a->GetEngineObject();
    HBGObject bObject = b->GetEngineObject();
    if (!aObject || !bObject) return {};
    HBGObject edge(new gincidence(aObject.get(), bObject.get()));
    return std::make_shared<ktTempIncidence>(std::move(edge), std::move(aObject), std::move(bObject), line);
}

}  // namespace qb
