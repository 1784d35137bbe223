#pragma once

// ktTextImage: draws a text box (ktText) -- its rich text laid out in the box at the
// view's zoom, in the item's text font and colour as the basic style, every colour of the
// text with the alpha of the text colour -- and records the whole box as one solid
// rectangle, so that the box is picked anywhere inside it. Plain text (a box that never
// held HTML or rich text) is drawn as paragraphs of its lines. As every box, a selected
// text box shows its frame, handles and pin button; the handles resize it.

#include <memory>

#include "ui/views/box_images.h"

class wxRichTextBuffer;
class wxDC;

namespace qb {

class ktText;

// A part of a text box: grabbed like any box part, edited in the text editor ("Edit Text")
// through the view services, never in place.
class ktTextItemTarget : public ktResizeableBoxItemTarget {
  public:
    using ktResizeableBoxItemTarget::ktResizeableBoxItemTarget;
    std::shared_ptr<ktEditRequest> Edit(ktDoc* document, const ViewTransform* view) override;
};

class ktTextImage : public ktResizeableBoxImage {
  public:
    // The layer the box's content is recorded on.
    static constexpr int kTextLayer = ktBoxLayer::kWhole;

    ktTextImage();
    ~ktTextImage() override;

    // The pin button's target, else a ktTextItemTarget.
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                               int part) const override;

    // Fills `buffer` with the box's content (rich-text XML, or the plain text's lines)
    // and gives it the item's text font and colour as its basic style.
    static void LoadTextContent(wxRichTextBuffer& buffer, const ktText& text);

  protected:
    void DrawContent(dvDC& dc, const ViewTransform& view, ktResizeableBox& box, const wxRect& rect) const override;

  private:
    // Reused for every text box and reloaded at each draw: nothing of one box survives
    // into the next.
    std::unique_ptr<wxRichTextBuffer> buffer_;
};

}  // namespace qb
