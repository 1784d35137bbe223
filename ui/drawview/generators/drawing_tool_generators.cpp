/*
 * Runs three generators that make an item from what a canvas tool gathered: centre and vertex
 * points, or a traced piece of a curve. Each empties the result, gives up without a document, asks
 * the document for the item and passes the outcome to Keep, so the tool can read it once the run
 * is over. The n-gon and the curve approximation first obtain a count from FreshCount; the arc
 * needs none.
 */
#include "ui/drawview/generators/drawing_tool_generators.h"

#include <wx/intl.h>

#include "doc/model/doc.h"
#include "engine/expr/sym_scalar.h"
#include "ui/drawview/generators/fresh_values.h"

namespace qb {

void ktDrawView::NgonGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (document == nullptr) return;
    const SymScalar sides = generator_values::FreshCount(*document, kDefaultSides);
    result = document->AddNGonItem(centre_, vertex_, sides);
    Keep(result);
}

wxString ktDrawView::NgonGenerator::GetUndoName() const { return wxGetTranslation(wxS("Add N-gon")); }

void ktDrawView::ArcGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (document == nullptr) return;
    // The document writes the end points it makes into these.
    ktItemWeakRef startPoint = piece_.startPoint;
    ktItemWeakRef endPoint = piece_.endPoint;
    // The two locals take what AddArc writes, so piece_ still holds the trace as the tool handed
    // it over.
    result = document->AddArc(piece_.curve, piece_.start, piece_.end, startPoint, endPoint);
    Keep(result);
}

wxString ktDrawView::ArcGenerator::GetUndoName() const { return wxGetTranslation(wxS("Add Arc")); }

void ktDrawView::CurveApproximationGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (document == nullptr) return;
    const SymScalar count = generator_values::FreshCount(*document, kDefaultPieces);
    result = document->AddCurveApproximation(piece_.curve, piece_.start, piece_.end, count, piece_.startPoint,
                                             piece_.endPoint);
    Keep(result);
}

wxString ktDrawView::CurveApproximationGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Curve Approximation"));
}

}  // namespace qb
