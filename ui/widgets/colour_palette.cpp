/*
 * Keeps the program's one list of colours from the first request to its release. GetColourPalette
 * builds it, and the constructor fills it from the configuration or from built-in defaults;
 * DestroyColourPalette writes it back before freeing it. Changes made in between live in memory
 * until Save runs. A reference from GetColourPalette ends with the release, so callers must fetch
 * the palette again afterwards.
 */
#include "ui/widgets/colour_palette.h"

#include <memory>

#include <wx/brush.h>
#include <wx/config.h>
#include <wx/dcmemory.h>

#include "doc/items/display/config_ex.h"
#include "ui/widgets/config_colour_font.h"

namespace qb {

namespace {

constexpr const wxChar* kPaletteGroup = wxS("/Settings/ColorDB");

std::unique_ptr<ColourPalette>& PaletteInstance() {
    static std::unique_ptr<ColourPalette> palette;
    return palette;
}

wxString PaletteEntryName(int position) { return wxString::Format(wxS("%s%d"), wxS("color"), position); }

}  // namespace

ColourPalette::ColourPalette() { Load(); }

void ColourPalette::Add(const wxColour& colour) { colours_.push_back(colour); }

void ColourPalette::RemoveAt(int index) {
    if (index < 0 || index >= GetCount()) return;
    colours_.erase(colours_.begin() + index);
}

bool ColourPalette::Contains(const wxColour& colour) const {
    for (const wxColour& held : colours_) {
        // Validity is compared first: two invalid colours match without a look at their channels,
        // and an invalid one does not match a valid one.
        if (held.IsOk() != colour.IsOk()) continue;
        if (!held.IsOk() || (held.Red() == colour.Red() && held.Green() == colour.Green() &&
                             held.Blue() == colour.Blue() && held.Alpha() == colour.Alpha())) {
            return true;
        }
    }
    return false;
}

wxColour ColourPalette::GetColour(int index) const {
    if (index < 0 || index >= GetCount()) return wxColour();
    return colours_[static_cast<size_t>(index)];
}

void ColourPalette::Load() {
    if (wxConfigBase* config = wxConfigEx::Get(true)) {
        config->SetPath(kPaletteGroup);
        long count = 0;
        if (config->Read(wxS("count"), &count)) {
            for (long i = 0; i < count; ++i) {
                wxColour colour;
                // Missing entries leave no gap: with a count of 3 and no "color1", "color0" and
                // "color2" land at indexes 0 and 1, and the next Save numbers them that way.
                if (ReadConfigColour(*config, PaletteEntryName(static_cast<int>(i)), &colour)) {
                    colours_.push_back(colour);
                }
            }
        }
    }
    // A stored count of 0 ends up here too, so a palette saved empty comes back with the defaults.
    if (!colours_.empty()) return;
    // The toolkit's colour database values of these names.
    static const unsigned char kDefaults[][3] = {
        {0, 0, 0},       {0, 0, 255},     {165, 42, 42},  {47, 47, 47},   {47, 79, 47},
        {128, 128, 128}, {0, 255, 0},     {191, 216, 216}, {255, 0, 255}, {204, 50, 50},
        {255, 0, 0},     {255, 255, 0},   {176, 0, 255},  {35, 35, 142},
    };
    for (const auto& rgb : kDefaults) colours_.emplace_back(rgb[0], rgb[1], rgb[2]);
}

void ColourPalette::Save() const {
    wxConfigBase* config = wxConfigEx::Get(true);
    if (config == nullptr) return;
    config->SetPath(kPaletteGroup);
    if (!config->Write(wxS("count"), static_cast<long>(colours_.size()))) return;
    for (int i = 0; i < GetCount(); ++i) {
        WriteConfigColour(*config, PaletteEntryName(i), colours_[static_cast<size_t>(i)]);
    }
}

ColourPalette& GetColourPalette() {
    std::unique_ptr<ColourPalette>& palette = PaletteInstance();
    if (!palette) palette = std::make_unique<ColourPalette>();
    return *palette;
}

void DestroyColourPalette() {
    std::unique_ptr<ColourPalette>& palette = PaletteInstance();
    if (!palette) return;
    palette->Save();
    palette.reset();
}

void FillBitmapWithColour(wxBitmap& bitmap, const wxColour& colour) {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    // A bitmap has to be out of the memory DC before it is used elsewhere, in a menu for example.
    dc.SelectObject(wxNullBitmap);
}

}  // namespace qb
