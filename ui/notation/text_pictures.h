#pragma once

// Short plain texts drawn at every paint (the names of points) from pictures, as the typeset
// values are: laying a text out and rasterising its glyphs costs a screen paint far more
// than copying a small bitmap. A picture is the text drawn once in black on white in the
// DC's font, turned into the text colour with an alpha from the darkness of each pixel, so
// that copying it onto any background gives the pixels drawing the text there would give.
// The pictures are kept in the DC's value buffer set under the text, the font and the
// colour (the set drops them all when the view zooms, which changes the font's size).

#include <memory>
#include <string>

#include <wx/gdicmn.h>

class wxFont;
class wxString;

namespace qb {

class dvDC;
class ktImageBuffer;
class s_point;

// Everything about the font that changes how a picture drawn in it looks, as a part of the
// keys of the value buffer set's pictures: made once per font object and kept.
const std::wstring& FontPictureKey(const wxFont& font);

// Culls, places, draws and records the text exactly as dvDC::DrawTextClipped does, in the
// DC's font and text colour. When the DC keeps a value buffer set, the ink comes from the
// text's picture and the extent from the set, in the record pass too (the screen's DCs
// live for one paint, and measuring a text costs as much as drawing it). The text is
// measured and drawn directly where a picture could differ (a colour with transparency
// or with a channel neither full nor empty, a solid text background, a scaled DC) and
// without a set (copies, exports and printing). A text of a box larger than about 256 by
// 256 pixels (a deep zoom) is drawn directly too, at the place its kept extent gives it.
void DrawTextClippedFromPicture(dvDC& dc, const wxString& text, const s_point& topLeft);

// The same for a text placed by its own size (a number beside its tick): the extent comes
// from the set where DrawTextClippedFromPicture would take it, measured once per text and
// font while the zoom lasts, so that placing the text costs no measuring in either pass.
class ktTextPlacement {
public:
    ktTextPlacement(dvDC& dc, const wxString& text);
    ktTextPlacement(const ktTextPlacement&) = delete;
    ktTextPlacement& operator=(const ktTextPlacement&) = delete;

    const wxSize& GetExtent() const { return extent_; }
    // Culls, draws and records the text with its box's top-left corner at the point.
    void DrawAt(const s_point& topLeft);

private:
    dvDC& dc_;
    const wxString& text_;
    bool fromPicture_ = false;
    std::wstring key_;
    wxSize extent_;
    // The text's picture when the set had it already, with its room around the text.
    std::shared_ptr<ktImageBuffer> picture_;
    int margin_ = 0;
};

}  // namespace qb
