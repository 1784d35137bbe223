// The curve-approximation tool: a traced piece of a curve becomes a chain of straight
// pieces along it, counted by a new variable.

#include "ui/modes/draw_curve_approximation_mode.h"

#include <wx/intl.h>

#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/hb_name.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

namespace {

// The engine's name kind of counts, such as the number of pieces of a chain.
constexpr int32_t kChainCountNameKind = 11;

// A fresh count variable with the value; the plain number when no name is left.
SymScalar FreshPieceCount(ktDoc& document, int pieces) {
    HBName name;
    if (document.GetEngine()->NextName(name, kChainCountNameKind, false)) return SymScalar(name, HBReal(pieces));
    return SymScalar(HBReal(pieces));
}

}  // namespace

ktDrawView::DrawCurveApproximationMode::DrawCurveApproximationMode(ktDrawView* view) : TraceCurveMode(view) {}

wxString ktDrawView::DrawCurveApproximationMode::GetStatusText() {
    return wxGetTranslation(wxS("Drawing Curve Approximation"));
}

ktItemWeakRef ktDrawView::DrawCurveApproximationMode::CreateTracedItem(const ktItemWeakRef& curve, HBReal start,
                                                                       HBReal end, bool /*closed*/,
                                                                       ktItemWeakRef startPoint,
                                                                       ktItemWeakRef endPoint) {
    ktDoc* doc = view_ ? view_->GetDoc() : nullptr;
    if (!doc) return {};
    return doc->AddCurveApproximation(curve, start, end, FreshPieceCount(*doc, kDefaultPieces), startPoint, endPoint);
}

}  // namespace qb
