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

namespace qb {

namespace {

// The view's mappings as a box sees them: box space is the page (before zoom and pan).
class TextImageBoxSpace final : public ktBoxSpace {
  public:
    explicit TextImageBoxSpace(const ViewTransform& view) : view_(view) {}
    s_point ModelToBox(const s_point& model) const override { return view_.WorldToPage(model); }
    s_point BoxToModel(const s_point& box) const override { return view_.PageToWorld(box); }
    s_point BoxToDevice(const s_point& box) const override {
        const wxPoint device = view_.PageToDevicePoint(box);
        return s_point(HBReal(device.x), HBReal(device.y));
    }

  private:
    const ViewTransform& view_;
};

// The device rectangle of the box, both corners included.
wxRect TextBoxDeviceRect(ktText& text, const ViewTransform& view) {
    const ktBoxRect box = text.GetBoxRect(TextImageBoxSpace(view));
    return view.PageToDeviceRect(box.x, box.y, box.width, box.height);
}

// Lays the buffer out in the box at zoom 1 and draws it scaled by the zoom, so that
// lines break where they break at zoom 1 whatever the zoom.
void DrawTextBuffer(wxDC& dc, wxRichTextBuffer& buffer, const wxRect& device, double zoom) {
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
    buffer.Layout(dc, context, layout, layout, wxRICHTEXT_LAYOUT_SPECIFIED_RECT);
    buffer.Draw(dc, context, buffer.GetOwnRange(), wxRichTextSelection(), layout, 0,
                wxRICHTEXT_DRAW_IGNORE_CACHE);
    dc.SetDeviceOrigin(origin.x, origin.y);
    dc.SetUserScale(scaleX, scaleY);
}

}  // namespace

ktTextImage::ktTextImage() : ktItemImage(kTextDisplayKind), buffer_(std::make_unique<wxRichTextBuffer>()) {}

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

void ktTextImage::Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& reference) const {
    if (dc == nullptr || view == nullptr || !buffer_) return;
    const ktItemLock<ktText> text(reference);
    if (!text) return;
    const wxRect device = TextBoxDeviceRect(*text, *view);
    dc->GetShapeSet().SetLayer(kTextLayer);
    const double zoom = view->GetZoom().GetValue();
    wxDC* toolkitDc = dc->GetDC();
    if (toolkitDc != nullptr && dc->IsDrawingEnabled() && zoom > 0.0 && device.width > 0 && device.height > 0) {
        LoadTextContent(*buffer_, *text);
        DrawTextBuffer(*toolkitDc, *buffer_, device, zoom);
    }
    // The text draws on the toolkit's DC, past the shape set: the box is recorded whole.
    dc->GetShapeSet().AddSolidRect(device);
}

std::shared_ptr<ktItemTarget> ktTextImage::CreateTarget(const ktItemWeakRef& item, const wxRect& /*partBounds*/,
                                                       int part) const {
    return std::make_shared<ktDialogTarget>(item, part, ktEditDialogKind::kText);
}

}  // namespace qb
