/*
 * Measures the length round one closed shape in one of two ways, chosen by the value mode. In real
 * mode the number is read from the engine figure, while in symbolic mode UpdateSymbolicResult asks
 * the constraint engine for an exact expression and hands it to the symbolic result base. The base
 * class here holds what does not depend on the quantity measured: its GetResult deals with the
 * pass and leaves the value to GetCurrentResult.
 */
#include "doc/items/values/perimeter_measure.h"

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_property_keys.h"
#include "doc/items/item_visitor.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"
#include "engine/graph/curvilinear_polygons.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/polygon_measures.h"
#include "engine/graph/regular_ngons.h"
#include "engine/numeric/math_constants.h"

#include <wx/intl.h>

namespace qb {

// --- ktAreaPerimeterMeasure ----------------------------------------------------------------

ktAreaPerimeterMeasure::ktAreaPerimeterMeasure(const Record& record, const ktItemWeakRef& shape, int valueMode,
                                               const ktValuePtr& initialValue)
    : ktItemSymbolicResult(record), valueMode_(valueMode) {
    SetParent(shape, 0);
    SetBehavior(std::make_shared<ktPointAttachment>());
    // Without an expression the symbolic result base keeps its starting state.
    if (initialValue.HasExpression()) SetInitialResult(initialValue);
}

int ktAreaPerimeterMeasure::GetDisplayKind() const { return kCalculationDisplayKind; }

void ktAreaPerimeterMeasure::GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const {
    ktAttachedItem::GetPropertyMask(added, allowed);
    added.Set(kDecimalDigitsFlag);
}

int ktAreaPerimeterMeasure::GetCategory() const { return ktItemCategory::kMeasurement; }

bool ktAreaPerimeterMeasure::GetOutputName(ktResultOptions& options) const {
    // The size check reads the current value, which may join a finished evaluation.
    options = const_cast<ktAreaPerimeterMeasure*>(this)->CheckedOptions();
    return true;
}

bool ktAreaPerimeterMeasure::SetOutputName(const ktResultOptions& options) {
    GetResultGenerator().SetOptions(options);
    return true;
}

void ktAreaPerimeterMeasure::GetResult(ktResult& result, int pass) {
    // The result is overwritten on later passes too, so a caller looping with one ktResult does
    // not see the value of pass 0 again.
    if (pass > 0) {
        result = ktResult();
        return;
    }
    GetCurrentResult(result);
}

// --- ktPerimeterMeasure ---------------------------------------------------------------------

void ktPerimeterMeasure::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitPerimeterMeasure(*this, self);
}

std::wstring ktPerimeterMeasure::GetKindName() const { return wxGetTranslation(L"perimeter").ToStdWstring(); }

void ktPerimeterMeasure::GetCurrentResult(ktResult& result) { result = CurrentResultFor(GetValueMode()); }

HBReal ktPerimeterMeasure::GetNumericValue() const {
    const HBGObject shape = GetParentObject(0);
    if (!shape) return HBReal(0.0);
    // The type code is what justifies the unchecked static_casts below, so each case must stay
    // paired with its class.
    switch (shape->type_code()) {
    case gtype::kCurvilinearPolygon:
        return polygon_numeric_perimeter(static_cast<gcurvilinear_polygon&>(*shape));
    // A radius of -2 gives 2 pi * 2, about 12.566, the same as a radius of 2.
    case gtype::kCircle:
        // A construction may leave a negative radius; the length is its size.
        return HBReal(2.0 * kPi) * HBReal::Abs(shape->as_circle().radius);
    case gtype::kNgon: {
        const auto& ngon = static_cast<const gngon&>(*shape);
        // Taken out of the figure (see the area measure): gone, as a missing shape.
        if (ngon.centre() == nullptr || ngon.first_vertex() == nullptr) return HBReal(0.0);
        // One side stands for all, as the sides of a regular n-gon are equal: a square whose first
        // two vertices are 3 apart gives 4 * 3 = 12.
        const s_vector side = ngon.vertex_position(1) - ngon.vertex_position(0);
        return HBReal(static_cast<double>(ngon.sides())) * side.Length();
    }
    default:
        return HBReal(0.0);
    }
}

bool ktPerimeterMeasure::UpdateSymbolicResult(constraint_engine& engine) {
    // The two tests differ. NeedsResultUpdate is also true when the evaluation holds no expression
    // yet, so the engine can be asked while restart is false.
    const bool restart = NeedsSymbolicUpdate();
    if (GetValueMode() != kSymbolicMode || !NeedsResultUpdate()) return false;
    const HBGObject shape = GetParentObject(0);
    if (!shape) return false;
    TakeSymbolicValue(ktValuePtr(SymExpression(engine.MeasurePerimeter(shape))), restart);
    return true;
}

}  // namespace qb
