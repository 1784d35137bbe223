/*
 * Draws an equation item as the value of its result and supplies what picking and editing it need.
 * The subclasses share one drawing path: Draw locks the item and picks the layer, DrawEquation
 * refreshes the equation, fetches its result and hands it to the result image, and the subclass's
 * GetDisplayFlags decides the form. Both kinds of constraint hand out a symbolic edit request that
 * starts from their current text, while measures hand out an output-name target. A typed value
 * then goes through the ValidateEdit of the constraint's image, where 0 means it is accepted.
 */
#include "ui/views/values/equation_images.h"

#include "doc/items/values/equation.h"
#include "doc/items/values/equation_constraint.h"
#include "doc/items/curves/function.h"
#include "doc/model/results/result.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/edit_request.h"
#include "ui/views/item_style.h"
#include "ui/views/item_target.h"
#include "ui/views/validators.h"

namespace qb {

namespace {

// The value display is the item's part 1.
constexpr int kEquationValueLayer = 1;
// Display flags of the result image.
constexpr int kTopLeftValue = 0;
constexpr int kCentredValue = 2;
constexpr int kCentredNameSignValue = 3;

// The target of an equation constraint: every part (-1) edits the equation's text.
std::shared_ptr<ktItemTarget> EquationTextTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                                 const wxString& text, bool pair) {
    // The request carries the text as it was when the target was made. The pair flag is set before
    // the target receives the request.
    auto request = std::make_shared<ktEditRequestSymbolic>(item, partBounds, text);
    request->SetPairFlag(pair);
    return std::make_shared<ktRequestTarget>(item, -1, request);
}

}  // namespace

// The layer is selected before anything is drawn, so that the value's shapes are filed under part
// 1. An item that does not lock as a ktEquation draws nothing and leaves the layer as it was.
void ktEquationImage::Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& reference) const {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktEquation> item(reference);
    if (!item) return;
    dc->GetShapeSet().SetLayer(kEquationValueLayer);
    DrawEquation(dc, view, *item);
}

bool ktEquationImage::DrawEquation(dvDC* dc, const ViewTransform* view, ktEquation& item) const {
    if (dc == nullptr || view == nullptr) return false;
    // The refresh comes before the position and the result are read, so both are taken from the
    // refreshed equation.
    item.RefreshEquation();
    const dvMathStyle style = MakeItemMathStyle(&item, view);
    const s_point position = view->WorldToDevice(item.GetAttachedPosition(false));
    ktResult result;
    item.GetResult(result, 0);
    // The box returned by DrawAt places the icon, so the value has to be drawn first.
    wxRect rect = resultImage_.DrawAt(dc, &result, position, style, GetDisplayFlags());
    DrawIconCentered(dc, &item, rect);
    return true;
}

// --- Equation constraints ----------------------------------------------------------------------

int ktEquationConstraintImage::GetDisplayFlags() const { return kCentredValue; }

std::shared_ptr<ktItemTarget> ktEquationConstraintImage::CreateTarget(const ktItemWeakRef& item,
                                                                      const wxRect& partBounds,
                                                                      int /*part*/) const {
    const ktItemLock<ktEquationConstraint> constraint(item);
    if (!constraint) return nullptr;
    return EquationTextTarget(item, partBounds, constraint->GetEquationText(), false);
}

int ktEquationConstraintImage::ValidateEdit(ktDoc* document, const ktItemWeakRef& item,
                                            const SymExpression& value, bool report) const {
    // Both validators are locals declared beside the manager, so they are still alive when
    // Validate runs.
    ValidatorManager validators(value);
    IsLineEQValidator curveKind(document, item);
    ConstraintContentsValidator contents(document);
    validators.Add(curveKind);
    validators.Add(contents);
    return validators.Validate(report);
}

// --- Equation measures ---------------------------------------------------------------------------

int ktEquationMeasureImage::GetDisplayFlags() const { return kCentredNameSignValue; }

std::shared_ptr<ktItemTarget> ktEquationMeasureImage::CreateTarget(const ktItemWeakRef& item,
                                                                   const wxRect& partBounds,
                                                                   int /*part*/) const {
    // The item's class is not checked and the picked part is ignored, unlike in the constraints'
    // versions.
    return std::make_shared<ktOutputNameTarget>(item, partBounds);
}

// --- Function equation constraints ---------------------------------------------------------------

void ktFunctionEquationConstraintImage::Draw(dvDC* dc, const ViewTransform* view,
                                             const ktItemWeakRef& reference) const {
    const ktItemLock<ktAttachedItem> item(reference);
    if (!item) return;
    const ktItemLock<ktFunction> function(item->GetParent(0));
    if (!function) return;
    // The position only receives GetPosition's output and is then dropped: the call serves as a
    // test, and the base class draws at the item's own attached position.
    s_point position(HBReal(0.0), HBReal(0.0));
    if (!function->GetPosition(position)) return;
    ktEquationImage::Draw(dc, view, reference);
}

int ktFunctionEquationConstraintImage::GetDisplayFlags() const { return kTopLeftValue; }

std::shared_ptr<ktItemTarget> ktFunctionEquationConstraintImage::CreateTarget(const ktItemWeakRef& item,
                                                                              const wxRect& partBounds,
                                                                              int /*part*/) const {
    const ktItemLock<ktFunctionEquationConstraint> constraint(item);
    if (!constraint) return nullptr;
    constexpr int kParametricCurveKind = 2;
    // The pair flag follows the function kind: kind 2 gives true, kind 1 gives false.
    return EquationTextTarget(item, partBounds, constraint->GetValueText(),
                              constraint->GetFunctionKind() == kParametricCurveKind);
}

int ktFunctionEquationConstraintImage::ValidateEdit(ktDoc* /*document*/, const ktItemWeakRef& item,
                                                    const SymExpression& value, bool report) const {
    // The temporary lock serves only as a class test. An item that is not a parametric constraint
    // returns 0 before any validator is built, so its value is accepted as typed.
    if (!ktItemLock<ktParametricFunctionEquationConstraint>(item)) return 0;
    ValidatorManager validators(value);
    IsVectorValidator pair;
    validators.Add(pair);
    return validators.Validate(report);
}

}  // namespace qb
