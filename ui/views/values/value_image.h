#pragma once

// The common scheme of the annotation, constraint and measure images of one value kind
// (angle, arc distance, circle radius, coordinate, direction, distance, equation, vector
// coefficient; transforms and the proportional point take the constraint role):
//
//   role        shows                                     edit kind    value part's target
//   annotation  the mark and the annotation's typeset     value part   annotation request
//               text (ktNotationLabel)                                 with the shown text
//   constraint  the mark and the constrained value        value part   symbolic request with
//               (ktResultImage, value only)                            the value's text
//   measure     the mark and the result display with      -1           output-name target
//               its output name (ktResultImage)
//   solver      as a measure, for a value the solver      -1           plain target (every
//   value       introduced: nothing to edit                            part)
//
// A family image derives from ktValueImage with its role and value part, draws its mark
// and calls DrawResultDisplay (or its notation label) for the value. Constraint images
// override ValidateEdit with their kind's validator list (validators.h). Families whose
// targets are classes of their own override MakeValueTarget; parts other than the value
// part get CreatePartTarget.

#include <memory>
#include <utility>

#include <wx/string.h>

#include "engine/numeric/s_point.h"
#include "ui/draw/view_transform.h"
#include "ui/views/edit_request.h"
#include "ui/views/item_image.h"
#include "ui/views/item_style.h"
#include "ui/views/notation_label.h"
#include "ui/views/result_image.h"
#include "ui/views/saved_pen_brush.h"

namespace qb {

class ktEditRequest;

// The world size the attachments keep a label clear by, from the label's device size: both
// components positive whatever the view's orientation.
s_vector LabelExtentOf(const ViewTransform& view, const wxSize& size);

enum class ktValueRole : int { kAnnotation, kConstraint, kMeasure, kSolverValue };

class ktValueImage : public ktItemImage {
public:
    ktValueImage(ktValueRole role, int valuePart, int size = kDefaultSize)
        : ktItemImage(size), role_(role), valuePart_(valuePart) {}

    ktValueRole GetRole() const { return role_; }
    // The layer the value text is drawn in.
    int GetValuePart() const { return valuePart_; }

    // The value part for annotations and constraints; -1 for measures and solver values.
    int GetEditKind() const override;
    // The value part's target by the role (empty for a gone item); other parts:
    // CreatePartTarget. A solver value's parts all get a plain target.
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item,
                                               const wxRect& partBounds,
                                               int part) const override;

    // The display flags of the role: name, sign and value for measures and solver values,
    // the value alone otherwise; both centred.
    int GetResultFlags() const;
    const ktResultImage& GetResultImage() const { return resultImage_; }

protected:
    // Draws the item's display result centred on the device point in the item's math style
    // (in the item's value mode), in the current layer, then the icon beside it; answers
    // the display's rectangle with the icon. Nothing for a null DC.
    wxRect DrawResultDisplay(dvDC* dc, const ViewTransform* view, ktItem& item,
                             const s_point& centre) const;

    // The target for a part other than the value part: a plain target.
    virtual std::shared_ptr<ktItemTarget> CreatePartTarget(const ktItemWeakRef& item,
                                                           const wxRect& partBounds,
                                                           int part) const;
    // The value part's target holding the request: a ktRequestTarget by default.
    virtual std::shared_ptr<ktItemTarget> MakeValueTarget(
        const ktItemWeakRef& item, int part, std::shared_ptr<ktEditRequest> request) const;
    // The editor's initial text: by default the text of the item's first value expression
    // (a constraint's value); annotations override it with their shown text.
    virtual wxString GetValueText(const ktItem& item) const;
    // Sets the pair and angle-value flags of a constraint's request; nothing by default.
    virtual void PrepareRequest(ktEditRequest& request) const;

    // The display kind the mark is drawn in: the Calculation kind for measures and the
    // values the solver introduced, the item's own kind for annotations and constraints.
    int GetMarkKind(const ktItem& item) const;

    // Lays the result out once, asks `place` (called with the laid-out size) where it goes,
    // and draws it there; the device box drawn. `place` is where a family tells its
    // attachment the label's size, so that the label keeps clear of the mark, and selects
    // the value layer.
    template <class Place>
    wxRect DrawPlacedResult(dvDC* dc, const ViewTransform* view, const ktResult& result,
                            const dvMathStyle& style, int flags, Place place) const {
        const ktResultLayout layout = resultImage_.LayOut(dc, &result, style, flags);
        const s_point position = place(layout.whole.GetSize());
        const wxRect box = layout.MovedBy(view->WorldToDevicePoint(position)).whole;
        resultImage_.DrawLaidOutAt(dc, &result, layout, view->WorldToDevice(position), style,
                                   flags);
        return box;
    }

    // The order every kind with a value beside its mark draws in: the value first, in the
    // item's math style and value mode (`drawValue(style)` draws it and answers its device
    // box, which places the label clear of the mark), the icon centred on it, then, unless
    // the item hides its symbol, the mark (`drawMark(properties, style, box)`). The DC's pen
    // and brush are given back afterwards: an annotation's typeset text leaves its own.
    template <class Item, class DrawValue, class DrawMark>
    void DrawValueThenMark(dvDC& dc, const ViewTransform* view, Item& item, DrawValue drawValue,
                           DrawMark drawMark) const {
        const ktSavedPenBrush saved(dc);
        dvMathStyle style = MakeItemMathStyle(&item, view);
        style.SetMode(item.GetValueMode());
        wxRect box = drawValue(style);
        DrawIconCentered(&dc, &item, box);
        const ktDisplayProperties& properties = item.GetDisplayProperties();
        if (properties.GetHideSymbol(item.GetDisplayKind())) return;
        drawMark(properties, style, box);
    }

    // Records what is drawn next in the DC's shape layer given.
    static void SelectLayer(dvDC* dc, int layer);

    // The kinds with no mark, only their value at the label position: the item's current
    // result there in the value layer, laid out once and drawn from that layout, with the
    // icon beside it.
    template <class Item>
    void DrawResultAtLabel(dvDC* dc, const ViewTransform* view, Item& item, const dvMathStyle& style,
                           int flags) const {
        ktResult result;
        item.GetCurrentResult(result);
        SelectLayer(dc, valuePart_);
        const s_point position = item.GetAttachedPosition(false);
        const ktResultLayout layout = resultImage_.LayOut(dc, &result, style, flags);
        wxRect box = layout.MovedBy(view->WorldToDevicePoint(position)).whole;
        DrawIconCentered(dc, &item, box);
        resultImage_.DrawLaidOutAt(dc, &result, layout, view->WorldToDevice(position), style, flags);
    }
    // Their annotations: the typeset text (locked as Annotation) at the label position in
    // the value layer, the icon beside it; nothing, not even the icon, without a text. The
    // DC's pen and brush are given back.
    template <class Annotation>
    void DrawNotationAtLabel(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& reference,
                             int flags) const {
        if (dc == nullptr || view == nullptr) return;
        const ktItemLock<Annotation> item(reference);
        if (!item) return;
        const MUIRef notation = item->GetLabel();
        if (!notation) return;
        const ktSavedPenBrush saved(*dc);
        const wxPoint position = view->WorldToDevicePoint(item->GetAttachedPosition(false));
        SelectLayer(dc, valuePart_);
        dvMathStyle style = MakeItemMathStyle(item.Get(), view);
        const ktNotationLabel label;
        wxRect box = label.GetBounds(dc, notation, position, style, flags);
        DrawIconCentered(dc, item.Get(), box);
        label.DrawVisible(dc, notation, position, style, flags);
    }
    // Draws an annotation's typeset text (none without one) centred on its label position
    // in `layer`, after telling the annotation (locked as Annotation) the text's world size
    // for its placement; the device box drawn, empty when nothing was drawn.
    template <class Annotation>
    wxRect DrawPlacedNotation(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& reference,
                              dvMathStyle& style, int layer, int flags) const {
        if (dc == nullptr || view == nullptr) return wxRect();
        const ktItemLock<Annotation> item(reference);
        if (!item) return wxRect();
        const MUIRef notation = item->GetLabel();
        if (!notation) return wxRect();
        const ktNotationLabel label;
        item->SetLabelExtent(LabelExtentOf(*view, label.GetSize(dc, notation, style)));
        SelectLayer(dc, layer);
        return label.DrawAt(dc, notation, view->WorldToDevice(item->GetAttachedPosition(false)),
                            style, flags);
    }

private:
    ktValueRole role_;
    int valuePart_;
    ktResultImage resultImage_;
};

// The edit target of an annotation of a value kind: the request opens with the
// annotation's shown text and Target holds it (with the part arguments given before the
// request). None for a gone item or one of another class than Annotation.
template <class Annotation, class Target, class... PartArgs>
std::shared_ptr<ktItemTarget> MakeAnnotationTarget(const ktItemWeakRef& item,
                                                   const wxRect& partBounds, PartArgs... part) {
    const ktItemLock<Annotation> annotation(item);
    if (!annotation) return nullptr;
    auto request = std::make_shared<ktEditRequestAnnotation>(item, partBounds,
                                                             wxString(annotation->GetLabelText()));
    return std::make_shared<Target>(item, part..., std::move(request));
}

// The edit target of a constraint of a value kind: the request opens with the
// constraint's value, `prepare` sets the kind's flags on it, and Target holds it. None for
// a gone item or one of another class than Constraint.
template <class Constraint, class Target, class Prepare, class... PartArgs>
std::shared_ptr<ktItemTarget> MakeConstraintTarget(const ktItemWeakRef& item,
                                                   const wxRect& partBounds, Prepare prepare,
                                                   PartArgs... part) {
    const ktItemLock<Constraint> constraint(item);
    if (!constraint) return nullptr;
    auto request = std::make_shared<ktEditRequestSymbolic>(item, partBounds,
                                                           wxString(constraint->GetValueText()));
    prepare(*request);
    return std::make_shared<Target>(item, part..., std::move(request));
}

}  // namespace qb
