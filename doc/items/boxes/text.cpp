/*
 * Keeps a text box's content in one string and tells its kind from the first characters, so no
 * separate flag can disagree with the text. SetText and ApplyFontAndColour ask for the converter
 * only once the content needs it, which lets plain text work with none installed.
 */
#include "doc/items/boxes/text.h"

#include <stdexcept>

#include <wx/intl.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/item_visitor.h"
#include "doc/items/boxes/rich_text_converter.h"

namespace qb {

namespace {

std::shared_ptr<const ktRichTextConverter> RequireRichTextConverter(const char* what) {
    std::shared_ptr<const ktRichTextConverter> converter = GetRichTextConverter();
    if (!converter) {
        throw std::logic_error(std::string("text item: no rich-text converter is installed to ") + what);
    }
    return converter;
}

}  // namespace

ktText::ktText(const ktBoxRect& box) : ktResizeableBox(box) {}

void ktText::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) { visitor.VisitText(*this, self); }

void ktText::SetDisplayProperties(const ktDisplayProperties& properties) {
    ktItem::SetDisplayProperties(properties);
    const int kind = GetDisplayKind();
    ApplyFontAndColour(properties.GetTextFont(kind), properties.GetTextColor(kind));
}

int ktText::GetDisplayKind() const { return kTextDisplayKind; }

int ktText::GetCategory() const { return ktItemCategory::kShape; }

std::wstring ktText::GetKindName() const { return wxGetTranslation(L"text").ToStdWstring(); }

void ktText::SetText(const wxString& text) {
    wxString trimmed = text;
    trimmed.Trim(true).Trim(false);
    // The match is case-sensitive and runs after trimming: "  <html>..." is converted, while
    // "<HTML>..." is stored as plain text. A missing converter throws here, before text_ is
    // assigned, so the old text survives.
    if (trimmed.StartsWith(wxS("<html>"))) {
        trimmed = RequireRichTextConverter("read HTML text")->HtmlToRichTextXml(trimmed);
    }
    text_ = trimmed;
}

bool ktText::IsRichText() const { return text_.StartsWith(wxS("<?xml")); }

void ktText::ApplyFontAndColour(const ktFontDescription& font, const ktColour& colour) {
    if (!IsRichText()) return;
    // The converter works on a copy, and text_ changes only when it reports success.
    wxString restyled = text_;
    if (RequireRichTextConverter("restyle rich text")->ApplyFontAndColour(restyled, font, colour)) {
        text_ = restyled;
    }
}

}  // namespace qb
