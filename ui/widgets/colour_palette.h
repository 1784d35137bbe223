#pragma once

// The colour palette offered by the colour menus of the display properties: an
// ordered list of colours (repeats allowed), loaded on first use from the
// configuration group "/Settings/ColorDB" ("count", then "color0", "color1", ...,
// each a colour entry), with fourteen named colours when nothing is stored, and
// written back when the program ends. GUI thread only.

#include <vector>

#include <wx/colour.h>

class wxBitmap;

namespace qb {

class ColourPalette {
public:
    // Loads from the program's configuration.
    ColourPalette();

    void Add(const wxColour& colour);
    // An index at or beyond the end changes nothing.
    void RemoveAt(int index);
    // Equal in red, green, blue, alpha and validity.
    bool Contains(const wxColour& colour) const;
    int GetCount() const { return static_cast<int>(colours_.size()); }
    wxColour GetColour(int index) const;

    // Stored entries in order, missing ones skipped; the fourteen default colours
    // when that leaves the list empty.
    void Load();
    // Writes "count" and the colours; stops when "count" cannot be written. Entries
    // beyond the new count stay in the configuration, unread.
    void Save() const;

private:
    std::vector<wxColour> colours_;
};

// The program's palette, made and loaded on the first call.
ColourPalette& GetColourPalette();
// Saves and releases the palette (the exit handler's call); a later
// GetColourPalette makes and loads a new one.
void DestroyColourPalette();

// Paints the whole bitmap in the colour (the swatches of the colour menus are
// 16 x 12).
void FillBitmapWithColour(wxBitmap& bitmap, const wxColour& colour);

}  // namespace qb
