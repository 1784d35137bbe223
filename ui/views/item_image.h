#pragma once

// ktItemImage: the view side of one item kind. One image object serves every item of its
// kind and every drawing pass (screen, printing, export); it keeps nothing per item, and
// every operation receives the item as a weak reference, so that an item deleted meanwhile
// draws nothing, gives no target and answers neutrally.
//
// What an image does for the draw view:
//   - draws the item on a dvDC (DrawWithLookup for every shown item, in draw order), and,
//     before each part it draws, switches the DC's shape set to the part's layer
//     (dvShapeSet::SetLayer): a layer number is a part number throughout, for targets,
//     highlight styles, edit kinds and edit requests; -1 means the whole item;
//   - draws the item as it would be at a trial value of an engine variable (DrawDragged);
//   - answers the highlight pen of each part and the pick priority of the item;
//   - makes the hit target of a part (CreateTarget), from which the interaction modes get
//     in-place edit requests;
//   - validates a value edited in place (ValidateEdit: 0 accept, 1 refuse and keep
//     editing, 2 refuse and abandon the edit);
//   - draws the icon of its kind next to a value while icon markup is on.
//
// A new image class derives from ktItemImage (or from ktValueImage for the annotation,
// constraint and measure images of a value kind), implements Draw, overrides only what its
// kind does differently, and is entered in ktItemImageSet (item_image_set.h).

#include <memory>

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include "doc/items/item.h"
#include "doc/items/item_reference.h"
#include "engine/expr/sym_expression.h"
#include "engine/expr/sym_scalar.h"
#include "engine/numeric/hbreal.h"

namespace qb {

class ViewTransform;
class dvDC;
class dvShapeSet;
class ktDoc;
class ktItemTarget;

class ktItemImage {
public:
    // The size argument the draw view gives every image that takes one, and the point's.
    static constexpr int kDefaultSize = 2;
    static constexpr int kPointSize = 5;

    // Answers of ValidateEdit.
    static constexpr int kAcceptEdit = 0;
    static constexpr int kRefuseAndKeepEditing = 1;
    static constexpr int kRefuseAndAbandon = 2;

    explicit ktItemImage(int size = kDefaultSize) : size_(size) {}
    virtual ~ktItemImage() = default;
    ktItemImage(const ktItemImage&) = delete;
    ktItemImage& operator=(const ktItemImage&) = delete;

    // Size in device pixels (boxes keep their display kind here).
    int GetSize() const { return size_; }

    // Draws the item. Nothing for a null DC or transform, or a gone item.
    virtual void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const = 0;
    // What the draw view calls for every shown item: Draw by default. Images that draw
    // other items' marks (congruence, parallel) need the lookup.
    virtual void DrawWithLookup(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                                const ktItem::ItemLookup* lookup) const;
    // The item as it would be with the engine variable at the trial value; nothing by
    // default.
    virtual void DrawDragged(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                             const ktItem::ItemLookup* lookup, const SymScalar& variable,
                             const HBReal& trialValue) const;
    // Whether the part is drawn highlighted, and with which line width and colour (either
    // pointer may be null). By default: the Selection kind when the item is selected, else
    // the item's highlight kind; none when that is -1. Colour and width are the kind's
    // defaults (not the item's own properties), the colour with the kind's transparency.
    virtual bool GetHighlightStyle(const ktItemWeakRef& item, int part, int* width,
                                   wxColour* colour) const;
    // Whether a part can be highlighted while the item itself is neither selected nor
    // highlighted (a part selected on its own): the draw view then records the item's
    // shapes before drawing it, to put the highlight beneath. False by default; an image
    // whose GetHighlightStyle looks at part selections says true.
    virtual bool HighlightsPartsOfUnmarkedItems() const { return false; }
    // Draws the shapes recorded for one part highlighted, in GetHighlightStyle's colour and
    // thickened by its width on each side; the draw view calls it just before the item's
    // own drawing, so the highlight lies beneath. By default each shape is drawn over in
    // the colour.
    virtual void DrawHighlight(dvDC* dc, const ktItemWeakRef& item, const dvShapeSet& shapes,
                               int part, const wxColour& colour, int width) const;
    // The hit target of one part, made from the bounds of the shapes recorded for it. By
    // default a plain target of the item and part (also for a gone item).
    virtual std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item,
                                                       const wxRect& partBounds,
                                                       int part) const;
    // The part that in-place editing opens on a newly made item; -1 for none.
    virtual int GetEditKind() const;
    // Checks a value edited in place before the document takes it (report: show the
    // refusal to the user). Accepts everything by default.
    virtual int ValidateEdit(ktDoc* document, const ktItemWeakRef& item,
                             const SymExpression& value, bool report) const;
    // The pick priority of the item under the pick box; lower wins. The item's category
    // by default; 99 for no item.
    virtual int GetCategory(const ktItem* item, const ViewTransform* view,
                            const wxRect& pickBox) const;
    // While icon markup is on: the item's icon with its top-left corner at the point.
    virtual void DrawIcon(dvDC* dc, const ktItem* item, const wxPoint& topLeft) const;
    // While icon markup is on: the icon just right of the rectangle, centred on it
    // vertically (or the rectangle grows to the icon's height); the rectangle grows by the
    // icon's width plus 2. Value images call it with their value text's rectangle.
    virtual void DrawIconCentered(dvDC* dc, const ktItem* item, wxRect& rect) const;

    // The pen of a highlight in the display kind: its default line width and line colour
    // with its transparency's alpha (either pointer may be null). Images that highlight
    // per part use it once they know which kind applies.
    static void GetKindHighlightPen(int kind, int* width, wxColour* colour);
    // The highlight pen of a part: the selection kind's when the part is selected, else that
    // of the item's highlight kind; false, with nothing set, when that is -1 (none).
    static bool GetPartHighlightPen(bool selected, int highlightKind, int* width, wxColour* colour);

private:
    int size_;
};

}  // namespace qb
