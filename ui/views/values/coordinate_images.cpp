/*
 * Draws coordinate values at their labels and supplies the objects through which they are edited.
 * Solver values, constraints and measures share DrawCoordinate and differ in the flags they return
 * from GetLabelFlags. Annotations replace Draw, since they show their own notation and not a
 * result. The role given to the constructor is passed on to ktValueImage.
 */
#include "ui/views/values/coordinate_images.h"

#include "doc/items/values/coordinate.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/edit_request.h"
#include "ui/views/item_style.h"
#include "ui/views/saved_pen_brush.h"
#include "ui/views/validators.h"

namespace qb {

namespace {
constexpr int kCoordinateValueLayer = 1;
}  // namespace

ktCoordinateImage::ktCoordinateImage(int size)
    : ktValueImage(ktValueRole::kSolverValue, kCoordinateValueLayer, size) {}

ktCoordinateImage::ktCoordinateImage(ktValueRole role, int size)
    : ktValueImage(role, kCoordinateValueLayer, size) {}

// No flags for a plain solver value. DrawCoordinate calls this virtually, so a derived class
// changes the layout of its label by overriding this method alone.
int ktCoordinateImage::GetLabelFlags() const { return 0; }

void ktCoordinateImage::Draw(dvDC* dc, const ViewTransform* view,
                             const ktItemWeakRef& item) const {
    DrawCoordinate(dc, view, item);
}

void ktCoordinateImage::DrawCoordinate(dvDC* dc, const ViewTransform* view,
                                       const ktItemWeakRef& reference) const {
    // Both pointers are needed below, and the lock fails when the reference no longer leads to a
    // ktCoordinate; in either case nothing is drawn.
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktCoordinate> item(reference);
    if (!item) return;
    // Puts the caller's pen and brush back when the method ends, so it has to be created before
    // any drawing.
    const ktSavedPenBrush saved(*dc);
    dvMathStyle style = MakeItemMathStyle(item.Get(), view);
    // The mode comes from the item and must be set before the style is handed to the drawing call.
    style.SetMode(item->GetValueMode());
    DrawResultAtLabel(dc, view, *item, style, GetLabelFlags());
}

// --- Annotations -------------------------------------------------------------------------

ktCoordinateAnnotationImage::ktCoordinateAnnotationImage(int size)
    : ktCoordinateImage(ktValueRole::kAnnotation, size) {}

int ktCoordinateAnnotationImage::GetLabelFlags() const { return ktResultDisplay::kCentred; }

void ktCoordinateAnnotationImage::Draw(dvDC* dc, const ViewTransform* view,
                                       const ktItemWeakRef& reference) const {
    // Bypasses DrawCoordinate, so its style and mode setup does not apply to annotations; only the
    // label flags are passed on.
    DrawNotationAtLabel<ktCoordinateAnnotation>(dc, view, reference, GetLabelFlags());
}

std::shared_ptr<ktItemTarget> ktCoordinateAnnotationImage::CreateTarget(const ktItemWeakRef& item,
                                                                        const wxRect& partBounds,
                                                                        int) const {
    // The two template arguments pair the item class with the target class that edits it.
    return MakeAnnotationTarget<ktCoordinateAnnotation, ktCoordinateAnnotationTarget>(item,
                                                                                      partBounds);
}

// --- Constraints -------------------------------------------------------------------------

ktCoordinateConstraintImage::ktCoordinateConstraintImage(int size)
    : ktCoordinateImage(ktValueRole::kConstraint, size) {}

int ktCoordinateConstraintImage::GetLabelFlags() const { return ktResultDisplay::kValueOnly; }

std::shared_ptr<ktItemTarget> ktCoordinateConstraintImage::CreateTarget(const ktItemWeakRef& item,
                                                                        const wxRect& partBounds,
                                                                        int) const {
    // The callback sets the pair flag on the edit request, which marks it as belonging to a
    // coordinate constraint's value and not to a single plain number.
    return MakeConstraintTarget<ktCoordinateConstraint, ktCoordinateConstraintTarget>(
        item, partBounds, [](ktEditRequest& request) { request.SetPairFlag(true); });
}

// The item is not consulted: the check depends on the document and the entered value alone. The
// result code of ValidateCoordinateValue and the report flag pass through unchanged.
int ktCoordinateConstraintImage::ValidateEdit(ktDoc* document, const ktItemWeakRef&,
                                              const SymExpression& value, bool report) const {
    return ValidateCoordinateValue(document, value, report);
}

// --- Measures ----------------------------------------------------------------------------

ktCoordinateMeasureImage::ktCoordinateMeasureImage(int size)
    : ktCoordinateImage(ktValueRole::kMeasure, size) {}

int ktCoordinateMeasureImage::GetLabelFlags() const { return ktResultDisplay::kNameAndValue; }

std::shared_ptr<ktItemTarget> ktCoordinateMeasureImage::CreateTarget(const ktItemWeakRef& item,
                                                                     const wxRect& partBounds,
                                                                     int) const {
    // The part number is ignored, so every part of the label leads to the output name and the
    // measured value itself is not offered for editing.
    return std::make_shared<ktOutputNameTarget>(item, partBounds);
}

}  // namespace qb
