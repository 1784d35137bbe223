/*
 * Turns the role of a value image into its behaviour: which part can be edited, which target a
 * picked part gets, which display flags apply and which kind the mark is drawn in. CreateTarget
 * sorts out solver values, gone items and other parts before it looks at the role, and leaves the
 * details to virtual hooks that a family can override. DrawResultDisplay draws the value and its
 * icon for families that centre it on a given point.
 */
#include "ui/views/values/value_image.h"

#include "doc/items/display/display_kinds.h"
#include "doc/model/results/result.h"
#include "engine/expr/sym_expression.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/edit_request.h"
#include "ui/views/item_style.h"
#include "ui/views/item_target.h"

namespace qb {

namespace {
// Measures and the values the solver introduced show a result and edit nothing.
bool ShowsResult(ktValueRole role) {
    return role == ktValueRole::kMeasure || role == ktValueRole::kSolverValue;
}
}  // namespace

int ktValueImage::GetEditKind() const { return ShowsResult(role_) ? -1 : valuePart_; }

int ktValueImage::GetResultFlags() const {
    return ShowsResult(role_) ? ktResultDisplay::kNameAndValue : ktResultDisplay::kValueOnly;
}

// With value part 1, a measure gives the output-name target for part 1, while part 0 and the whole
// item (-1) go to CreatePartTarget. Solver values leave before the lock, so the base class alone
// handles them, gone items included.
std::shared_ptr<ktItemTarget> ktValueImage::CreateTarget(const ktItemWeakRef& item,
                                                         const wxRect& partBounds,
                                                         int part) const {
    if (role_ == ktValueRole::kSolverValue) return ktItemImage::CreateTarget(item, partBounds, part);
    const ktItemLock<ktItem> locked(item);
    if (!locked) return nullptr;
    if (part != valuePart_) return CreatePartTarget(item, partBounds, part);
    switch (role_) {
        case ktValueRole::kSolverValue:
        case ktValueRole::kMeasure:
            return std::make_shared<ktOutputNameTarget>(item, partBounds);
        case ktValueRole::kAnnotation:
            return MakeValueTarget(item, part,
                                   std::make_shared<ktEditRequestAnnotation>(
                                       item, partBounds, GetValueText(*locked)));
        case ktValueRole::kConstraint: {
            auto request =
                std::make_shared<ktEditRequestSymbolic>(item, partBounds, GetValueText(*locked));
            // Has to come before the request is moved into the target, since the pointer is empty
            // afterwards.
            PrepareRequest(*request);
            return MakeValueTarget(item, part, std::move(request));
        }
    }
    return nullptr;
}

std::shared_ptr<ktItemTarget> ktValueImage::CreatePartTarget(const ktItemWeakRef& item,
                                                             const wxRect& partBounds,
                                                             int part) const {
    return ktItemImage::CreateTarget(item, partBounds, part);
}

std::shared_ptr<ktItemTarget> ktValueImage::MakeValueTarget(
    const ktItemWeakRef& item, int part, std::shared_ptr<ktEditRequest> request) const {
    return std::make_shared<ktRequestTarget>(item, part, std::move(request));
}

// An item with no value forms gives an empty text, so its expression is not asked for.
wxString ktValueImage::GetValueText(const ktItem& item) const {
    if (item.HasValueForms() <= 0) return wxString();
    SymExpression value;
    item.GetValueExpression(value, 0);
    return wxString(value.ToText(15));
}

void ktValueImage::PrepareRequest(ktEditRequest&) const {}

void ktValueImage::SelectLayer(dvDC* dc, int layer) { dc->GetShapeSet().SetLayer(layer); }

int ktValueImage::GetMarkKind(const ktItem& item) const {
    return ShowsResult(role_) ? kCalculationDisplayKind : item.GetDisplayKind();
}

// A view that flips the vertical axis can turn a size of 40 by 12 into (20,-6); the absolute
// values make it (20,6).
s_vector LabelExtentOf(const ViewTransform& view, const wxSize& size) {
    const s_vector world = view.DeviceToWorldVector(size);
    return s_vector(HBReal::Abs(world.x), HBReal::Abs(world.y));
}

// The caller selects the layer beforehand. The result is drawn before the icon because its
// rectangle is what the icon is placed by.
wxRect ktValueImage::DrawResultDisplay(dvDC* dc, const ViewTransform* view, ktItem& item,
                                       const s_point& centre) const {
    if (dc == nullptr) return wxRect();
    dvMathStyle style = MakeItemMathStyle(&item, view);
    style.SetMode(item.GetValueMode());
    ktResult result;
    item.GetDisplayResult(result, 0);
    wxRect rect = resultImage_.DrawAt(dc, &result, centre, style, GetResultFlags());
    DrawIconCentered(dc, &item, rect);
    return rect;
}

}  // namespace qb
