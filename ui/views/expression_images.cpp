/*
 * Draws the two formula boxes and turns a picked part of them into the matching target. Both Draw
 * methods convert the box position to a device pixel, lay the notation out around it and file the
 * shapes under layer numbers. CreateTarget receives such a number as its part, so the layers set
 * while drawing and the parts tested there have to stay in step. The pin button comes last in each
 * Draw, since it is placed from the finished bounds.
 */
#include "ui/views/expression_images.h"

#include <algorithm>

#include "doc/items/display/display_properties.h"
#include "doc/items/boxes/expression.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/edit_request.h"
#include "ui/views/item_style.h"
#include "ui/views/item_target.h"
#include "ui/views/saved_pen_brush.h"

namespace qb {

namespace {

// The view's transform as the formula boxes see it, so that an unpinned box can keep its
// place on the screen.
class ExpressionViewMapping final : public ktBoxMapping {
public:
    // Holds the view by reference, so a mapping must not outlive the view it was made from;
    // GetExpressionBoxPixel keeps it on the stack for one call.
    explicit ExpressionViewMapping(const ViewTransform& view) : view_(view) {}
    s_point WorldToDevice(const s_point& world) const override { return view_.WorldToDevice(world); }
    // The view takes whole pixels here, so the fraction of a device point is lost and a round trip
    // through both methods need not give back exactly the same point.
    s_point DeviceToWorld(const s_point& device) const override {
        return view_.DeviceToWorld(wxPoint(RoundHalfAway(device.x), RoundHalfAway(device.y)));
    }

private:
    const ViewTransform& view_;
};

// An empty b leaves a as it was, so a part that drew nothing cannot stretch the bounds towards
// wherever its empty rectangle lies.
wxRect UniteExpressionRects(const wxRect& a, const wxRect& b) {
    if (b.IsEmpty()) return a;
    return a.Union(b);
}

}  // namespace

wxPoint GetExpressionBoxPixel(ktExpressionAnnotation& item, const ViewTransform& view) {
    const ExpressionViewMapping mapping(view);
    const s_point world = item.GetBoxPosition(&mapping);
    const s_point device = view.WorldToDevice(world);
    return wxPoint(RoundHalfAway(device.x), RoundHalfAway(device.y));
}

// --- Annotation --------------------------------------------------------------------------

void ktExpressionAnnotationImage::Draw(dvDC* dc, const ViewTransform* view,
                                       const ktItemWeakRef& item) const {
    if (dc == nullptr || view == nullptr || !dc->HasDC()) return;
    const ktItemLock<ktExpressionAnnotation> box(item);
    if (!box) return;
    const MUIRef notation = box->GetLabel();
    // Without notation nothing is drawn or recorded, so even a selected box then shows no pin
    // button.
    if (notation.get() == nullptr) return;
    const ktSavedPenBrush saved(*dc);
    dvMathStyle style = MakeItemMathStyle(box.operator->(), view);
    style.SetMode(box->GetValueMode());
    const wxPoint at = GetExpressionBoxPixel(*box, *view);

    dc->GetShapeSet().SetLayer(ktExpressionLayer::kName);
    // Measured before drawing because the centred mode wants the middle of the text: with the box
    // at x = 100 and a text 40 wide, the centre passed is 120 and the left edge falls on 100.
    const wxSize size = notation_.GetSize(dc, notation, style);
    // Centred vertically on the box position with its left edge there.
    const wxRect text = notation_.DrawVisible(dc, notation, wxPoint(at.x + size.x / 2, at.y), style,
                                              ktResultDisplay::kCentred);
    // Starting from one pixel at the box position keeps the bounds non-empty for the icon and the
    // pin even when the text draws nothing.
    wxRect rect = UniteExpressionRects(wxRect(at, wxSize(1, 1)), text);
    DrawIconCentered(dc, box.operator->(), rect);
    if (box->IsSelected()) pin_.DrawLeftOf(*dc, rect, IsItemPinned(*box), ktExpressionLayer::kPin);
}

bool ktFormulaBoxImage::GetHighlightStyle(const ktItemWeakRef& item, int part, int* width, wxColour* colour) const {
    if (part == ktExpressionLayer::kPin) return false;
    return ktItemImage::GetHighlightStyle(item, part, width, colour);
}

std::shared_ptr<ktItemTarget> ktExpressionAnnotationImage::CreateTarget(const ktItemWeakRef& item,
                                                                        const wxRect& partBounds,
                                                                        int part) const {
    const ktItemLock<ktExpressionAnnotation> box(item);
    if (!box) return nullptr;
    if (part == ktExpressionLayer::kPin) return std::make_shared<ktPinTarget>(item, part);
    // Parts other than the pin and the text get a plain target that carries no edit request.
    if (part != ktExpressionLayer::kName) return std::make_shared<ktItemTarget>(item, part);
    auto request = std::make_shared<ktEditRequestAnnotation>(item, partBounds,
                                                             wxString(box->GetLabelText()));
    return std::make_shared<ktRequestTarget>(item, part, std::move(request));
}

// --- Expression --------------------------------------------------------------------------

void ktExpressionImage::Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const {
    if (dc == nullptr || view == nullptr || !dc->HasDC()) return;
    const ktItemLock<ktExpression> expression(item);
    if (!expression) return;
    const ktSavedPenBrush saved(*dc);
    dvMathStyle style = MakeItemMathStyle(expression.operator->(), view);
    style.SetMode(expression->GetValueMode());
    const wxPoint at = GetExpressionBoxPixel(*expression, *view);

    // The definition is wrapped as a complete result so that the same result image can measure and
    // draw it like the value.
    const ktResult definition(expression->GetDefinition(), ktResult::kStateComplete);
    ktResult result;
    expression->GetCurrentResult(result);
    const bool symbolShown =
        !expression->GetDisplayProperties().GetHideSymbol(expression->GetDisplayKind());

    dvShapeSet& shapes = dc->GetShapeSet();
    shapes.SetLayer(ktExpressionLayer::kScratch);
    // Both rectangles start as one pixel at the box position, so an expression without a visible
    // name or value still has something to pick.
    wxRect whole(at, wxSize(1, 1));
    wxRect name(at, wxSize(1, 1));

    // The output name and its colon end at the box position.
    const ktResultLabel label(result, ktResultDisplay::kWithName | ktResultDisplay::kSignWithoutValue,
                              kResultSignColon);
    // With the last argument false the name is only measured; the second call draws it. For a box
    // at (100, 50) and a name of 30 by 12, drawing starts at (70, 44) and ends at x = 100.
    const wxSize nameSize = results_.DrawName(label, dc, 0, 0, style, false);
    if (nameSize.x > 0 && nameSize.y > 0) {
        const wxPoint nameAt(at.x - nameSize.x, at.y - nameSize.y / 2);
        results_.DrawName(label, dc, nameAt.x, nameAt.y, style, true);
        name = name.Union(wxRect(nameAt, nameSize));
        whole = whole.Union(name);
    }

    // The running left edge: a definition 40 wide moves the value from 100 to 140, while a hidden
    // definition leaves the value starting at the box position.
    int x = at.x;
    if (symbolShown) {
        const wxSize size = results_.GetSize(dc, &definition, style, 0);
        const wxRect drawn =
            results_.Draw(dc, &definition, wxPoint(x, at.y - size.y / 2), style, 0);
        x += size.x;
        whole = UniteExpressionRects(whole, drawn);
    }

    // The value with its sign (after the definition an equals sign), never named again.
    ktResult value = result;
    // Changed on a copy, after the name has been drawn from the untouched result.
    value.options.ShowName = false;
    const int valueFlags = ktResultDisplay::kNoName | ktResultDisplay::kSignWithoutName |
                           (symbolShown ? ktResultDisplay::kWithName : 0);
    const wxSize valueSize = results_.GetSize(dc, &value, style, valueFlags);
    const wxRect valueRect =
        results_.Draw(dc, &value, wxPoint(x, at.y - valueSize.y / 2), style, valueFlags);
    whole = UniteExpressionRects(whole, valueRect);

    // The drawn notation leaves no shapes of its own: the display is picked as the two
    // rectangles.
    shapes.SetLayer(ktExpressionLayer::kName);
    // Storing an empty list under the scratch layer discards the shapes recorded while drawing;
    // this has to come after the last piece of notation is drawn.
    shapes.StoreLayer(dvShapeSet::ShapeList{}, ktExpressionLayer::kScratch);
    shapes.AddSolidRect(name);
    shapes.SetLayer(ktExpressionLayer::kWhole);
    // This rectangle contains the name's rectangle, which was united into it above, so the two
    // layers overlap over the name.
    shapes.AddSolidRect(whole);
    if (expression->IsSelected()) pin_.DrawLeftOf(*dc, whole, IsItemPinned(*expression), ktExpressionLayer::kPin);
}

std::shared_ptr<ktItemTarget> ktExpressionImage::CreateTarget(const ktItemWeakRef& item,
                                                              const wxRect& partBounds,
                                                              int part) const {
    // The item may have been deleted since it was drawn; there is then no target at all.
    const ktItemLock<ktExpression> expression(item);
    if (!expression) return nullptr;
    if (part == ktExpressionLayer::kPin) return std::make_shared<ktPinTarget>(item, part);
    std::shared_ptr<ktEditRequest> request;
    if (part == ktExpressionLayer::kWhole) {
        request = std::make_shared<ktEditRequestExpression>(item, partBounds,
                                                            wxString(expression->GetLabelText()));
    } else if (part == ktExpressionLayer::kName) {
        request = std::make_shared<ktEditRequestOutputName>(item, partBounds);
    } else {
        // A part that is neither the whole display, the name nor the pin offers nothing to edit.
        return std::make_shared<ktItemTarget>(item, part);
    }
    return std::make_shared<ktRequestTarget>(item, part, std::move(request));
}

}  // namespace qb
