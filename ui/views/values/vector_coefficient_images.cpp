/*
 * Shows a vector's coefficient items as values at their labels and builds what a click on them
 * leads to. The measure image is the base: its Draw asks the virtual GetDisplayFlags what to show,
 * so the constraint image inherits the drawing and overrides the flags. The annotation image has
 * its own Draw, because its text comes from a notation and not from a result. Annotation and
 * constraint targets each carry an edit request filled with the current text.
 */
#include "ui/views/values/vector_coefficient_images.h"

#include "doc/items/values/vector_coefficient.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/edit_request.h"
#include "ui/views/item_style.h"
#include "ui/views/saved_pen_brush.h"
#include "ui/views/validators.h"

namespace qb {

namespace {
constexpr int kCoefficientValueLayer = 1;
}  // namespace

ktVectorCoefficientMeasureImage::ktVectorCoefficientMeasureImage(int size)
    : ktValueImage(ktValueRole::kMeasure, kCoefficientValueLayer, size) {}

// Lets the annotation and constraint images pass their own role while the layer stays the same for
// all three.
ktVectorCoefficientMeasureImage::ktVectorCoefficientMeasureImage(ktValueRole role, int size)
    : ktValueImage(role, kCoefficientValueLayer, size) {}

int ktVectorCoefficientMeasureImage::GetDisplayFlags() const { return ktResultDisplay::kWithName; }

void ktVectorCoefficientMeasureImage::Draw(dvDC* dc, const ViewTransform* view,
                                           const ktItemWeakRef& reference) const {
    if (dc == nullptr || view == nullptr) return;
    // The constraint image inherits this Draw, so its items come through this lock too; whatever
    // does not lock as this class draws nothing.
    const ktItemLock<ktVectorCoefficient> item(reference);
    if (!item) return;
    const ktSavedPenBrush saved(*dc);
    // The pair is always typeset.
    dvMathStyle style = MakeItemMathStyle(item.Get(), view);
    // Replaces the mode the item's style came with, so it must follow MakeItemMathStyle and
    // precede the drawing.
    style.SetMode(0);
    DrawResultAtLabel(dc, view, *item, style, GetDisplayFlags());
}

std::shared_ptr<ktItemTarget> ktVectorCoefficientMeasureImage::CreateTarget(
    const ktItemWeakRef& item, const wxRect& partBounds, int) const {
    return std::make_shared<ktOutputNameTarget>(item, partBounds);
}

// --- Annotations -------------------------------------------------------------------------

ktVectorCoefficientAnnotationImage::ktVectorCoefficientAnnotationImage(int size)
    : ktVectorCoefficientMeasureImage(ktValueRole::kAnnotation, size) {}

int ktVectorCoefficientAnnotationImage::GetDisplayFlags() const { return 0; }

void ktVectorCoefficientAnnotationImage::Draw(dvDC* dc, const ViewTransform* view,
                                              const ktItemWeakRef& reference) const {
    DrawNotationAtLabel<ktVectorCoefficientAnnotation>(dc, view, reference, GetDisplayFlags());
}

std::shared_ptr<ktItemTarget> ktVectorCoefficientAnnotationImage::CreateTarget(
    const ktItemWeakRef& item, const wxRect& partBounds, int) const {
    const ktItemLock<ktVectorCoefficientAnnotation> annotation(item);
    if (!annotation) return nullptr;
    const MUIRef notation = annotation->GetLabel();
    // An annotation without a label starts the edit from an empty text instead of getting no
    // target.
    const wxString text = notation ? wxString(notation->ToLinearText()) : wxString();
    auto request = std::make_shared<ktEditRequestAnnotation>(item, partBounds, text);
    return std::make_shared<ktVectorCoefficientAnnotationTarget>(item, std::move(request));
}

// --- Constraints -------------------------------------------------------------------------

ktVectorCoefficientConstraintImage::ktVectorCoefficientConstraintImage(int size)
    : ktVectorCoefficientMeasureImage(ktValueRole::kConstraint, size) {}

int ktVectorCoefficientConstraintImage::GetDisplayFlags() const { return 0; }

std::shared_ptr<ktItemTarget> ktVectorCoefficientConstraintImage::CreateTarget(
    const ktItemWeakRef& item, const wxRect& partBounds, int) const {
    const ktItemLock<ktVectorCoefficientConstraint> constraint(item);
    if (!constraint) return nullptr;
    auto request = std::make_shared<ktEditRequestSymbolic>(item, partBounds,
                                                           wxString(constraint->GetResultText()));
    return std::make_shared<ktVectorCoefficientConstraintTarget>(item, std::move(request));
}

int ktVectorCoefficientConstraintImage::ValidateEdit(ktDoc* document, const ktItemWeakRef&,
                                                     const SymExpression& value,
                                                     bool report) const {
    // The item plays no part in the check: the document and the new value decide, and the
    // validator's code is returned unchanged.
    return ValidateVectorCoefficientValue(document, value, report);
}

}  // namespace qb
