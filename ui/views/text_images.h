#pragma once

// ktTextImage: draws a text box (ktText) -- its rich text laid out in the box at the
// view's zoom, in the item's text font and colour as the basic style -- and records the
// whole box as one solid rectangle, so that the box is picked anywhere inside it.
// Plain text (a box that never held HTML or rich text) is drawn as paragraphs of its lines.

#include <memory>

#include "ui/views/item_image.h"

class wxRichTextBuffer;
class wxDC;

namespace qb {

class ktText;

class ktTextImage : public ktItemImage {
  public:
    // The layer the box's content is recorded on.
    static constexpr int kTextLayer = 16;

    ktTextImage();
    ~ktTextImage() override;

    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
    // The box is edited in the text editor ("Edit Text"), never in place.
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                               int part) const override;

    // Fills `buffer` with the box's content (rich-text XML, or the plain text's lines)
    // and gives it the item's text font and colour as its basic style.
    static void LoadTextContent(wxRichTextBuffer& buffer, const ktText& text);

  private:
    // Reused for every text box and reloaded at each draw: nothing of one box survives
    // into the next.
    std::unique_ptr<wxRichTextBuffer> buffer_;
};

}  // namespace qb
