#pragma once

// The visitors through which the draw view reaches its document's items. Each pairs an
// item with the view's image for the item's kind (ui/views) and does one job with the
// pair: draw or record it (DrawVisitor), draw its highlight from the shapes it recorded
// (HighlightVisitor), or find its image (GetItemImageVisitor); the pick visitors
// (pick_visitors.h) share the same base. Visitors are made on the stack for one walk and
// hold items only through weak references, locked for one visit.

#include <memory>

#include "doc/items/item_reference.h"
#include "doc/items/item_visitor.h"
#include "ui/drawview/draw_view.h"

namespace qb {

class dvDC;
class ktItemImage;
class ViewTransform;

// Pairs every item with the image of its kind. Plain lines and the constraints without
// an image (angle bisector, midpoint, perpendicular bisector) have none: they are never
// drawn, highlighted or picked.
class ktDrawView::ImageVisitor : public ktItemVisitor {
public:
    explicit ImageVisitor(ktDrawView* view) : view_(view) {}

    void Visit(ktItem& item, const ktItemWeakRef& self) override;
    void VisitLine(ktLine& item, const ktItemWeakRef& self) override;
    void VisitLineAxis(ktLineAxis& item, const ktItemWeakRef& self) override;
    void VisitLineInfinite(ktLineInfinite& item, const ktItemWeakRef& self) override;
    void VisitLineSegment(ktLineSegment& item, const ktItemWeakRef& self) override;

    // The one job of the visitor for the item and its image (null for none).
    virtual void VisitImage(const ktItemWeakRef& item, ktItemImage* image) = 0;

protected:
    // VisitImage with the view's image of the item's kind.
    void VisitWithImage(const ktItemWeakRef& item);

    ktDrawView* view_;
};

// Opened around the drawing of one item: in a record pass it starts the dc's recording
// at the layer and, when it closes at the outermost level, stores what was recorded in
// the view's item shape cache under the item (a nested recorder stores nothing, so the
// members an envelope draws count as the envelope's). In a draw pass it does nothing.
class ktDrawView::ShapeRecorder {
public:
    ShapeRecorder(dvDC* dc, ktDrawView* view, ktItemWeakRef item, bool record, int layer);
    ~ShapeRecorder();
    ShapeRecorder(const ShapeRecorder&) = delete;
    ShapeRecorder& operator=(const ShapeRecorder&) = delete;

private:
    dvDC* dc_;
    ktDrawView* view_;
    ktItemWeakRef item_;
    bool record_;
};

// Draws (record false) or records (record true) every item that is shown. In the hide and
// show mode hidden items are drawn faded to 40 percent of their opacity, and recorded, so
// that they can be picked and shown again; hidden incidence marks never are.
class ktDrawView::DrawVisitor : public ktDrawView::ImageVisitor {
public:
    DrawVisitor(ktDrawView* view, dvDC* dc, bool record, bool hideShow);

    void VisitLineAxis(ktLineAxis& item, const ktItemWeakRef& self) override;
    void VisitCircleRadiusAnnotation(ktCircleRadiusAnnotation& item, const ktItemWeakRef& self) override;
    void VisitCircleRadiusMeasure(ktCircleRadiusMeasure& item, const ktItemWeakRef& self) override;
    void VisitCircleRadiusConstraint(ktCircleRadiusConstraint& item, const ktItemWeakRef& self) override;
    void VisitDistanceAnnotation(ktDistanceAnnotation& item, const ktItemWeakRef& self) override;
    void VisitDistanceConstraint(ktDistanceConstraint& item, const ktItemWeakRef& self) override;
    void VisitDistanceMeasure(ktDistanceMeasure& item, const ktItemWeakRef& self) override;
    // Envelopes draw their members at every value of their parameter (envelope_drawing.cpp).
    void VisitEnvelope(ktEnvelope& item, const ktItemWeakRef& self) override;
    void VisitImage(const ktItemWeakRef& item, ktItemImage* image) override;

    // Only selected items (a copy of the selection); no highlights then.
    void SetSelectedOnly(bool selectedOnly) { selectedOnly_ = selectedOnly; }
    // For a draw pass whose record pass left items out: each such item is recorded as it
    // is drawn, or first on its own when a highlight goes beneath it.
    void SetRecordsUnrecorded(bool recordsUnrecorded) { recordsUnrecorded_ = recordsUnrecorded; }

    // The display block a hidden item is drawn with in the hide and show mode: every
    // colour and the transparency combined with 60 percent transparency.
    static ktDisplayProperties MakeFadedProperties(const ktDisplayProperties& own, int kind);
    // The transparency of a colour of alpha seen through t percent more transparency.
    static int CombineTransparency(int alpha, int percent);

private:
    // The measures and annotations placed with constant clearance: drawn, then kept at
    // constant distance.
    void VisitAttachedValue(const ktItemWeakRef& self);
    // Whether the item, as the record pass of this paint filed it, draws nothing in view.
    bool LiesOffView(const ktItemWeakRef& reference) const;
    // Whether this draw pass records the item (it has no shapes filed yet).
    bool RecordsNow(const ktItemWeakRef& reference) const;
    // Whether the item's shapes must be known before it is drawn: a highlight goes beneath it.
    bool NeedsShapesFirst(const ktItem& item, const ktItemImage& image) const;
    // Whether the value is placed by its drawing, then kept where it went.
    static bool IsPlacedByItsDrawing(const ktItemWeakRef& reference);
    // The image drawn, recorded into the shape cache when record is true.
    void DrawImage(const ktItemWeakRef& reference, ktItem& item, ktItemImage* image, bool shown,
                   bool record);

    bool record_;
    dvDC* dc_;
    ViewTransform* transform_ = nullptr;
    std::shared_ptr<ktDoc::ItemLookup> lookup_;
    bool hideShow_;
    bool selectedOnly_ = false;
    bool recordsUnrecorded_ = false;
};

// Draws the highlights of items from the shapes they recorded, layer by layer, with the
// highlight style their image gives each layer.
class ktDrawView::HighlightVisitor : public ktDrawView::ImageVisitor {
public:
    static constexpr int kEveryItem = 0;
    static constexpr int kSelectedOnly = 1;
    static constexpr int kUnselectedOnly = 2;

    HighlightVisitor(ktDrawView* view, dvDC* dc, int filter)
        : ImageVisitor(view), dc_(dc), filter_(filter) {}

    void VisitImage(const ktItemWeakRef& item, ktItemImage* image) override;
    // Whether a highlight was drawn.
    bool Drew() const { return drew_; }

private:
    dvDC* dc_;
    bool drew_ = false;
    int filter_;
};

// Draws the members of an envelope at one value of its parameter: each member as it would
// be with the parameter at the value (its own Visible setting does not count, its
// parents' visibility does). Curves are sampled afresh over their domain.
class ktDrawView::DrawEnvelopeVisitor : public ktDrawView::ImageVisitor {
public:
    DrawEnvelopeVisitor(ktDrawView* view, dvDC* dc, bool record, SymScalar parameter, HBReal value);

    void VisitFunction(ktFunction& item, const ktItemWeakRef& self) override;
    void VisitCartesianFunction(ktCartesianFunction& item, const ktItemWeakRef& self) override;
    void VisitLocus(ktLocus& item, const ktItemWeakRef& self) override;
    void VisitParametricCurve(ktParametricCurve& item, const ktItemWeakRef& self) override;
    void VisitPolarFunction(ktPolarFunction& item, const ktItemWeakRef& self) override;
    void VisitImage(const ktItemWeakRef& item, ktItemImage* image) override;

    // One member with its image, over the curve parameters start to end (equal: all).
    void DrawMember(const ktItemWeakRef& item, ktItemImage* image, const HBReal& start, const HBReal& end);

private:
    void VisitCurve(const ktItemWeakRef& self);

    SymScalar parameter_;
    HBReal value_;
    bool record_;
    dvDC* dc_;
    ViewTransform* transform_ = nullptr;
    std::shared_ptr<ktDoc::ItemLookup> lookup_;
};

// Finds the image of one item.
class ktDrawView::GetItemImageVisitor : public ktDrawView::ImageVisitor {
public:
    GetItemImageVisitor(ktDrawView* view, ktItemWeakRef target)
        : ImageVisitor(view), target_(std::move(target)) {}
    void VisitImage(const ktItemWeakRef& item, ktItemImage* image) override;
    ktItemImage* GetResult() const { return result_; }

private:
    ktItemWeakRef target_;
    ktItemImage* result_ = nullptr;
};

}  // namespace qb
