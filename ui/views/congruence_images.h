#pragma once

// The textbook marks of congruent and parallel straight items: short ticks across the
// middle of a segment, vector or line for congruence, a row of open arrowheads along it for
// parallelism. An annotation marks one item by hand with its own tic count; a constraint set
// marks every member with the set's number as the count, so that each set carries a count
// of its own. The marks of the k-th member of a set are recorded in layer k, and the set's
// targets select and highlight members one by one (member flag k - 1).
//
// The marks sit on other items, which only the document's item lookup finds: they are drawn
// from DrawWithLookup, and Draw alone draws nothing.

#include "engine/numeric/s_point.h"
#include "engine/numeric/s_vector.h"
#include "ui/views/item_image.h"
#include "ui/views/item_target.h"

namespace qb {

class ktMultiConstraintBase;

// Where the marks of a straight item go: the middle of a segment or vector along its vector,
// or a line's reference point along the line. False, and nothing to mark, for a gone or
// hidden item or one whose object is not straight.
bool FindMarkAnchor(const ktItemWeakRef& member, const ktItem::ItemLookup* lookup, s_point& anchor,
                    s_vector& direction);

// The middle of a segment or vector object's two end points; false for other objects.
bool SegmentMidpoint(const HBGObject& object, s_point& middle);

// Holds the tick drawing of the congruence images.
class ktCongruenceImage : public ktItemImage {
public:
    using ktItemImage::ktItemImage;

    // Marks come from DrawWithLookup.
    void Draw(dvDC*, const ViewTransform*, const ktItemWeakRef&) const override {}
    int GetEditKind() const override { return -1; }

    // count ticks across the direction, one character width (of the item's font) apart, each
    // two wide, the middle one (of an odd count) on the anchor; an even count has one more
    // after the anchor than before it.
    static void DrawTicks(dvDC& dc, const ViewTransform& view, const ktItem& item, const s_point& anchor,
                          const s_vector& direction, int count);
};

class ktCongruenceAnnotationImage : public ktCongruenceImage {
public:
    using ktCongruenceImage::ktCongruenceImage;
    void DrawWithLookup(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                        const ktItem::ItemLookup* lookup) const override;
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                               int part) const override;
};

class ktCongruenceConstraintImage : public ktCongruenceImage {
public:
    using ktCongruenceImage::ktCongruenceImage;
    void DrawWithLookup(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                        const ktItem::ItemLookup* lookup) const override;
    // Member k's layer is highlighted as selected when its member flag is set.
    bool GetHighlightStyle(const ktItemWeakRef& item, int part, int* width, wxColour* colour) const override;
    bool HighlightsPartsOfUnmarkedItems() const override { return true; }
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                               int part) const override;
};

// Holds the arrow drawing of the parallel images.
class ktParallelImage : public ktItemImage {
public:
    using ktItemImage::ktItemImage;

    void Draw(dvDC*, const ViewTransform*, const ktItemWeakRef&) const override {}
    int GetEditKind() const override { return -1; }

    // count open arrowheads of side twice the item's character width along the direction,
    // the first tip on the anchor, the others following it one head size apart.
    static void DrawArrows(dvDC& dc, const ViewTransform& view, const ktItem& item, const s_point& anchor,
                           const s_vector& direction, int count);
    // The arrows of one member, its direction turned to agree with the reference direction,
    // which then becomes the member's: so every head of a set points the same way. Both
    // directions stay as they were when the member has no marks.
    static void DrawItemArrows(dvDC& dc, const ViewTransform& view, const ktItem& marking,
                               const ktItemWeakRef& member, int count, s_vector& reference, s_vector& memberDirection,
                               const ktItem::ItemLookup* lookup);
};

class ktParallelAnnotationImage : public ktParallelImage {
public:
    using ktParallelImage::ktParallelImage;
    void DrawWithLookup(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                        const ktItem::ItemLookup* lookup) const override;
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                               int part) const override;
};

class ktParallelConstraintImage : public ktParallelImage {
public:
    using ktParallelImage::ktParallelImage;
    void DrawWithLookup(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                        const ktItem::ItemLookup* lookup) const override;
    bool GetHighlightStyle(const ktItemWeakRef& item, int part, int* width, wxColour* colour) const override;
    bool HighlightsPartsOfUnmarkedItems() const override { return true; }
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                               int part) const override;
};

// The marks of an annotation: the annotation as a whole.
class ktCongruenceAnnotationItemTarget : public ktItemTarget {
public:
    using ktItemTarget::ktItemTarget;
};

class ktParallelAnnotationItemTarget : public ktItemTarget {
public:
    using ktItemTarget::ktItemTarget;
};

// The marks of one member of a set (the part is the member's layer, k for member flag
// k - 1): selecting them selects that member only.
class ktMemberMarkTarget : public ktItemTarget {
public:
    using ktItemTarget::ktItemTarget;
    bool IsItemSelected() const override;
    void SelectItem(bool select) override;
};

class ktCongruenceConstraintItemTarget : public ktMemberMarkTarget {
public:
    using ktMemberMarkTarget::ktMemberMarkTarget;
};

class ktParallelConstraintItemTarget : public ktMemberMarkTarget {
public:
    using ktMemberMarkTarget::ktMemberMarkTarget;
};

}  // namespace qb
