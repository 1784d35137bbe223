#include "ui/notation/text_pictures.h"

#include <memory>
#include <string>

#include <wx/dc.h>
#include <wx/string.h>

#include "engine/numeric/s_point.h"
#include "ui/draw/dv_dc.h"
#include "ui/notation/image_buffer.h"
#include "ui/notation/math_style.h"
#include "ui/notation/value_buffer_set.h"

namespace qb {

namespace {

// Room around the text's box on every side of its picture: a glyph may reach beyond the
// box the font's metrics give it (a slanted letter's overhang, an accent above a capital),
// and drawn directly it would show there.
int PictureMargin(const wxSize& extent) { return extent.y / 2 + 1; }

// Whether every channel of the colour is full or empty. Only such an ink comes out of a
// picture exactly as drawn: copying the picture multiplies each channel by the pixel's
// alpha, and the toolkit rounds that product otherwise than the text drawing does, by one
// level in some pixels, for every other level of a channel.
bool IsPureColour(const wxColour& colour) {
    const auto pure = [](unsigned char level) { return level == 0 || level == 255; };
    return pure(colour.Red()) && pure(colour.Green()) && pure(colour.Blue());
}

// Whether the DC draws a text the way its picture is made: opaque ink of a pure colour,
// no text background, one device pixel per logical pixel, and a screen deep enough for
// alpha.
bool CanDrawFromPicture(const dvDC& dc) {
    const wxDC* device = dc.GetDC();
    if (device == nullptr || !dc.IsDrawingEnabled() || !dc.GetValueBufferSet()) return false;
    const wxColour& colour = device->GetTextForeground();
    if (!colour.IsOk() || colour.Alpha() != wxALPHA_OPAQUE || !IsPureColour(colour)) return false;
    if (!device->GetFont().IsOk()) return false;
    if (device->GetBackgroundMode() != wxBRUSHSTYLE_TRANSPARENT) return false;
    double userX = 1.0, userY = 1.0, logicalX = 1.0, logicalY = 1.0;
    device->GetUserScale(&userX, &userY);
    device->GetLogicalScale(&logicalX, &logicalY);
    if (userX != 1.0 || userY != 1.0 || logicalX != 1.0 || logicalY != 1.0) return false;
    if (device->GetContentScaleFactor() != 1.0) return false;
    return ktImageBuffer::GetScreenDepth() >= 16;
}

// Everything that changes how the text looks, as a key of the value buffer set's texts.
std::wstring TextPictureKey(const wxString& text, const wxFont& font, const wxColour& colour) {
    const dvFontKey fontKey(font);
    return text.ToStdWstring() + L'\x1e' + std::to_wstring(font.GetFractionalPointSize()) + L',' +
           std::to_wstring(fontKey.family) + L',' + std::to_wstring(fontKey.style) + L',' +
           std::to_wstring(font.GetNumericWeight()) + L',' + std::to_wstring(fontKey.underlined ? 1 : 0) + L',' +
           std::to_wstring(font.GetStrikethrough() ? 1 : 0) + L',' + fontKey.faceName + L'\x1e' +
           std::to_wstring(colour.GetRGBA());
}

// The text's picture in the DC's set, drawn when new; null when it cannot be made.
std::shared_ptr<ktImageBuffer> TextPicture(dvDC& dc, const wxString& text, const wxSize& extent) {
    ktValueBufferSet& pictures = *dc.GetValueBufferSet();
    const wxDC& device = *dc.GetDC();
    const wxFont& font = device.GetFont();
    const wxColour& colour = device.GetTextForeground();
    const std::wstring key = TextPictureKey(text, font, colour);
    if (std::shared_ptr<ktImageBuffer> found = pictures.FindText(key)) return found;

    const int margin = PictureMargin(extent);
    auto picture = std::make_shared<ktImageBuffer>();
    dvDC& target = picture->BeginAlpha(wxSize(extent.x + 2 * margin, extent.y + 2 * margin), colour);
    if (target.GetDC() == nullptr) return nullptr;
    target.SetFont(font);
    target.SetTextForeground(*wxBLACK);
    target.DrawText(text, margin, margin);
    picture->Render();
    if (picture->GetBitmap() == nullptr) return nullptr;
    pictures.StoreText(key, picture);
    return picture;
}

}  // namespace

void DrawTextClippedFromPicture(dvDC& dc, const wxString& text, const s_point& topLeft) {
    if (text.empty() || !CanDrawFromPicture(dc)) {
        dc.DrawTextClipped(text, topLeft);
        return;
    }
    wxRect box;
    if (!dc.PlaceTextClipped(text, topLeft, box)) return;
    const std::shared_ptr<ktImageBuffer> picture = TextPicture(dc, text, box.GetSize());
    if (!picture) {
        dc.DrawText(text, box.x, box.y);
        return;
    }
    const int margin = PictureMargin(box.GetSize());
    dc.DrawTextPicture(*picture->GetBitmap(), wxPoint(box.x - margin, box.y - margin), box);
}

}  // namespace qb
