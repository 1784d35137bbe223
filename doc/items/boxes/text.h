#pragma once

// ktText: a resizable box of formatted text. Its content is one text: plain text,
// or the toolkit's rich-text XML, in which fonts, colours, weights and paragraph
// alignment survive saving and loading. Text that arrives as the small HTML subset
// the program reads (beginning with "<html>") is converted to rich-text XML on
// the way in; when the item's display properties change, the whole rich text takes
// the item's text font and colour. Both conversions go through the rich-text
// converter the program installs (doc/items/boxes/rich_text_converter.h).

#include <string>

#include <wx/string.h>

#include "doc/items/display/display_values.h"
#include "doc/items/boxes/resizeable_box.h"

namespace qb {

class ktText : public ktResizeableBox {
  public:
    // The box with an empty text.
    explicit ktText(const ktBoxRect& box);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    // Takes the new properties, then restyles rich text with their text font and
    // colour; plain text has no style to change and is kept as it is.
    void SetDisplayProperties(const ktDisplayProperties& properties) override;
    int GetDisplayKind() const override;
    int GetCategory() const override;
    std::wstring GetKindName() const override;

    // Stores the text trimmed of blanks at both ends; a text that then begins with
    // "<html>" is read as HTML and stored as rich-text XML. Throws std::logic_error
    // for HTML when no rich-text converter is installed.
    void SetText(const wxString& text);
    const wxString& GetText() const { return text_; }

    // Whether the content is rich-text XML (rather than plain text or nothing).
    bool IsRichText() const;

    // Makes the font and colour the basic style of rich text. Empty and plain text
    // are left as they are (restyling them would lose the words). Throws
    // std::logic_error for rich text when no rich-text converter is installed.
    void ApplyFontAndColour(const ktFontDescription& font, const ktColour& colour);

  private:
    wxString text_;
};

}  // namespace qb
