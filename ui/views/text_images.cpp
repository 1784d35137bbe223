#include "ui/views/text_images.h"

#include <cmath>

#include <wx/dc.h>
#include <wx/richtext/richtextbuffer.h>

#include "doc/items/display/display_properties.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/items/richtext/toolkit_rich_text_converter.h"
#include "doc/items/boxes/text.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/item_target.h"
#include "ui/views/rich_text_alpha.h"
#include "ui/views/view_services.h"
#include "ui/widgets/graphics/gcdc_ex.h"

namespace qb {

namespace {

// Lays the buffer out in the box at zoom 1 and draws it scaled by the zoom, so that
// lines break where they break at zoom 1 whatever the zoom. The layout measures on the
// layout DC: the plain DC under a graphics-context DC, which keeps its own scale of 1, or
// the drawing DC itself where there is none.
void DrawTextBuffer(wxDC& dc, wxDC& layoutDc, wxRichTextBuffer& buffer, const wxRect& device, double zoom) {
    double scaleX = 1.0;
    double scaleY = 1.0;
    dc.GetUserScale(&scaleX, &scaleY);
    const wxPoint origin = dc.GetDeviceOrigin();
    dc.SetUserScale(zoom * scaleX, zoom * scaleX);
    dc.SetDeviceOrigin(static_cast<int>(std::trunc(device.x * scaleX + origin.x)),
                       static_cast<int>(std::trunc(device.y * scaleY + origin.y)));
    const wxRect layout(device.x, device.y, static_cast<int>(std::trunc(device.width / zoom)),
                        static_cast<int>(std::trunc(device.height / zoom)));
    wxRichTextDrawingContext context(&buffer);
    buffer.Layout(layoutDc, context, layout, layout, wxRICHTEXT_LAYOUT_SPECIFIED_RECT);
    buffer.Draw(dc, context, buffer.GetOwnRange(), wxRichTextSelection(), layout, 0,
                wxRICHTEXT_DRAW_IGNORE_CACHE);
    dc.SetDeviceOrigin(origin.x, origin.y);
    dc.SetUserScale(scaleX, scaleY);
}

}  // namespace

ktTextImage::ktTextImage() : ktResizeableBoxImage(kTextDisplayKind), buffer_(std::make_unique<wxRichTextBuffer>()) {}

ktTextImage::~ktTextImage() = default;

void ktTextImage::LoadTextContent(wxRichTextBuffer& buffer, const ktText& text) {
    if (!LoadRichTextXml(buffer, text.GetText())) {
        buffer.ResetAndClearCommands();
        buffer.Clear();
        if (!text.GetText().empty()) buffer.AddParagraphs(text.GetText());
    }
    const ktDisplayProperties& properties = text.GetDisplayProperties();
    wxRichTextAttr style;
    const wxFont font = MakeFont(properties.GetTextFont(kTextDisplayKind));
    if (font.IsOk()) style.SetFont(font);
    const wxColour colour = ToWxColour(properties.GetTextColor(kTextDisplayKind));
    if (colour.IsOk()) style.SetTextColour(colour);
    buffer.SetBasicStyle(style);
}

void ktTextImage::DrawContent(dvDC& dc, const ViewTransform& view, ktResizeableBox& box, const wxRect& rect) const {
    auto* text = dynamic_cast<ktText*>(&box);
    const double zoom = view.GetZoom().GetValue();
    wxDC* toolkitDc = dc.GetDC();
    if (text == nullptr || !buffer_ || toolkitDc == nullptr || !dc.IsDrawingEnabled() || zoom <= 0.0 ||
        rect.width <= 0 || rect.height <= 0)
        return;
    LoadTextContent(*buffer_, *text);
    // The text colour's opacity reaches the colours the text sets itself.
    const wxColour colour = ToWxColour(text->GetDisplayProperties().GetTextColor(kTextDisplayKind));
    SetRichTextAlpha(*buffer_, colour.IsOk() ? colour.Alpha() : wxALPHA_OPAQUE);
    // A picture composed in the drawing library's own image has no plain DC underneath.
    wxDC* layoutDc = wxGCDCEx::GetTargetDC(toolkitDc);
    DrawTextBuffer(*toolkitDc, layoutDc != nullptr ? *layoutDc : *toolkitDc, *buffer_, rect, zoom);
}

std::shared_ptr<ktItemTarget> ktTextImage::CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                                       int part) const {
    if (part == ktBoxLayer::kPin) return ktResizeableBoxImage::CreateTarget(item, partBounds, part);
    return std::make_shared<ktTextItemTarget>(item, part);
}

std::shared_ptr<ktEditRequest> ktTextItemTarget::Edit(ktDoc* document, const ViewTransform*) {
    ktViewServices& services = GetViewServices();
    if (GetItem().expired() || !services.HasEditDialog(ktEditDialogKind::kText)) return nullptr;
    services.OpenEditDialog(ktEditDialogKind::kText, document, GetItem());
    return nullptr;
}

}  // namespace qb
