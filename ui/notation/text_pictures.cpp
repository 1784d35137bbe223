#include "ui/notation/text_pictures.h"

#include <charconv>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/string.h>

#include "engine/numeric/s_point.h"
#include "ui/draw/dv_dc.h"
#include "ui/notation/image_buffer.h"
#include "ui/notation/math_style.h"
#include "ui/notation/value_buffer_set.h"

namespace qb {

namespace {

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
    const wxDC* device = dc.GetDCState();
    if (device == nullptr || !dc.GetValueBufferSet()) return false;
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

// The part of the keys that describes the font, made once per font object: every label
// of a figure shares one, and reading a font's attributes asks the platform each time.
// An entry holds a reference to its font, so that the shared font data it is known by can
// neither change under it nor be freed and reused.
class FontKeys {
public:
    const std::wstring& Get(const wxFont& font) {
        for (const Entry& entry : entries_)
            if (entry.font.IsSameAs(font)) return entry.key;
        const dvFontKey attributes(font);
        std::wstring key = std::to_wstring(font.GetFractionalPointSize()) + L',' +
                           std::to_wstring(attributes.family) + L',' + std::to_wstring(attributes.style) + L',' +
                           std::to_wstring(font.GetNumericWeight()) + L',' +
                           std::to_wstring(attributes.underlined ? 1 : 0) + L',' +
                           std::to_wstring(font.GetStrikethrough() ? 1 : 0) + L',' + attributes.faceName;
        constexpr std::size_t kEntries = 16;
        if (entries_.size() >= kEntries) entries_.erase(entries_.begin());
        entries_.push_back({font, std::move(key)});
        return entries_.back().key;
    }

private:
    struct Entry {
        wxFont font;
        std::wstring key;
    };
    std::vector<Entry> entries_;
};

// GUI thread only, like all drawing. Never destroyed: its fonts must not outlive the
// toolkit at the program's exit.
FontKeys& KnownFontKeys() {
    static auto* keys = new FontKeys();
    return *keys;
}

}  // namespace

const std::wstring& FontPictureKey(const wxFont& font) { return KnownFontKeys().Get(font); }

namespace {

// Everything that changes how the text looks, as a key of the value buffer set's texts. Made
// for every label at every paint: in one allocation, and the colour's number without the
// stream formatting of std::to_wstring.
std::wstring TextPictureKey(const wxString& text, const wxFont& font, const wxColour& colour) {
    const std::wstring& fontKey = FontPictureKey(font);
    char digits[16];
    const std::to_chars_result colourEnd = std::to_chars(std::begin(digits), std::end(digits), colour.GetRGBA());
    std::wstring key;
    key.reserve(text.length() + fontKey.size() + 2 + static_cast<std::size_t>(colourEnd.ptr - digits));
    key.append(text.wc_str(), text.length());
    key += L'\x1e';
    key += fontKey;
    key += L'\x1e';
    for (const char* digit = digits; digit != colourEnd.ptr; ++digit) key += static_cast<wchar_t>(*digit);
    return key;
}

// The largest text box, in pixels, that is drawn from a picture: a name or number of the
// usual sizes up to a zoom of about ten.
constexpr double kLargestTextPicturePixels = 256.0 * 256.0;

// Room around the text's box on every side of its picture: a glyph may reach beyond the
// box the font's metrics give it (a slanted letter's overhang, an accent above a capital),
// and drawn directly it would show there.
int PictureMargin(const wxSize& extent) { return extent.y / 2 + 1; }

// The text's entry in the DC's set: its extent, measured when new. The entry has no
// picture until the text is first drawn inside the view: a label far off the canvas (most
// of them at a high zoom, where a label's picture takes megabytes) is placed and culled
// from its extent alone.
const ktTextPicture& TextEntry(dvDC& dc, const std::wstring& key, const wxString& text) {
    ktValueBufferSet& pictures = *dc.GetValueBufferSet();
    if (const ktTextPicture* found = pictures.FindText(key)) return *found;
    ktTextPicture entry;
    entry.extent = dc.TextExtent(text);
    entry.margin = PictureMargin(entry.extent);
    return pictures.StoreText(key, std::move(entry));
}

// The entry with its picture drawn; null when the picture cannot be made.
const ktTextPicture* WithPicture(dvDC& dc, const std::wstring& key, const wxString& text,
                                 const ktTextPicture& entry) {
    if (entry.image && entry.image->GetBitmap() != nullptr) return &entry;
    const wxDC& device = *dc.GetDC();
    const wxFont& font = device.GetFont();
    ktTextPicture picture = entry;
    picture.image = std::make_shared<ktImageBuffer>();
    const int room = 2 * picture.margin;
    dvDC& target = picture.image->BeginAlpha(picture.extent + wxSize(room, room), device.GetTextForeground());
    if (!target.HasDC()) return nullptr;
    target.SetFont(font);
    target.SetTextForeground(*wxBLACK);
    target.DrawText(text, picture.margin, picture.margin);
    picture.image->Render();
    if (picture.image->GetBitmap() == nullptr) return nullptr;
    return &dc.GetValueBufferSet()->StoreText(key, std::move(picture));
}

}  // namespace

ktTextPlacement::ktTextPlacement(dvDC& dc, const wxString& text) : dc_(dc), text_(text) {
    fromPicture_ = !text.empty() && CanDrawFromPicture(dc);
    if (!fromPicture_) {
        extent_ = dc.TextExtent(text);
        return;
    }
    const wxDC& device = *dc.GetDCState();
    key_ = TextPictureKey(text, device.GetFont(), device.GetTextForeground());
    const ktTextPicture& entry = TextEntry(dc, key_, text);
    extent_ = entry.extent;
    if (entry.image && entry.image->GetBitmap() != nullptr) {
        picture_ = entry.image;
        margin_ = entry.margin;
    }
}

void ktTextPlacement::DrawAt(const s_point& topLeft) {
    if (!fromPicture_) {
        dc_.DrawTextClipped(text_, topLeft);
        return;
    }
    wxRect box;
    if (!dc_.PlaceTextClipped(extent_, topLeft, box)) return;
    // A text as large as this draws faster than its picture is made and copied (at a deep
    // zoom a picture would take megabytes), and drawing it costs no measuring here.
    if (static_cast<double>(extent_.x) * extent_.y > kLargestTextPicturePixels) {
        dc_.DrawMeasuredText(text_, box);
        return;
    }
    if (!picture_) {
        // The entry again: another text stored since may have emptied the set.
        const ktTextPicture* made = WithPicture(dc_, key_, text_, TextEntry(dc_, key_, text_));
        if (made == nullptr) {
            dc_.DrawTextClipped(text_, topLeft);
            return;
        }
        picture_ = made->image;
        margin_ = made->margin;
    }
    const wxPoint corner(box.x - margin_, box.y - margin_);
    dc_.DrawTextPicture(*picture_->GetBitmap(), corner, box);
}

void DrawTextClippedFromPicture(dvDC& dc, const wxString& text, const s_point& topLeft) {
    ktTextPlacement placement(dc, text);
    placement.DrawAt(topLeft);
}

}  // namespace qb
