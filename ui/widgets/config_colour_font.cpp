/*
 * Converts colours and fonts to and from plain integers, strings and flags under the
 * configuration's current group, so the caller must select that group first. A font is handled
 * entry by entry and nothing is undone on failure: a false result can mean a half-applied font or
 * a partly written set of entries.
 */
#include "ui/widgets/config_colour_font.h"

#include <wx/colour.h>
#include <wx/config.h>
#include <wx/font.h>
#include <wx/fontenum.h>

namespace qb {

namespace {

// The classic font weight codes, as configurations and files store them.
constexpr int kClassicWeightNormal = 90;
constexpr int kClassicWeightLight = 91;
constexpr int kClassicWeightBold = 92;

// Sorts the numeric weights into three: up to 300 is light, 600 and above is bold, the rest is
// normal. A medium 500 is thus stored as 90 and reads back as 400.
int ClassicWeightOf(const wxFont& font) {
    const int weight = font.GetNumericWeight();
    if (weight >= wxFONTWEIGHT_SEMIBOLD) return kClassicWeightBold;
    if (weight <= wxFONTWEIGHT_LIGHT) return kClassicWeightLight;
    return kClassicWeightNormal;
}

// Takes both stored forms. The classic codes also lie in the numeric range, so they are matched
// first: 92 gives bold, 700 goes through as a number, and 0 or 1200 leaves the font's weight
// alone.
void ApplyStoredWeight(wxFont& font, long stored) {
    switch (stored) {
        case kClassicWeightNormal: font.SetWeight(wxFONTWEIGHT_NORMAL); return;
        case kClassicWeightLight: font.SetWeight(wxFONTWEIGHT_LIGHT); return;
        case kClassicWeightBold: font.SetWeight(wxFONTWEIGHT_BOLD); return;
        default:
            // Numeric weights (100 to 900) of newer writers.
            if (stored >= 1 && stored <= 1000) font.SetNumericWeight(static_cast<int>(stored));
    }
}

}  // namespace

bool ReadConfigColour(const wxConfigBase& config, const wxString& name, wxColour* colour) {
    if (colour == nullptr) return false;
    long value = 0;
    if (!config.Read(name, &value)) return false;
    // For example 16744448 is 0xFF8000 and gives red 255, green 128, blue 0. The masks drop
    // whatever lies above bit 23.
    colour->Set(static_cast<unsigned char>((value >> 16) & 255),
                static_cast<unsigned char>((value >> 8) & 255),
                static_cast<unsigned char>(value & 255), wxALPHA_OPAQUE);
    return true;
}

bool WriteConfigColour(wxConfigBase& config, const wxString& name, const wxColour& colour) {
    // Each shifted channel is widened to long first. Alpha has no place in the number, so a
    // half-transparent colour reads back opaque.
    const long value = (static_cast<long>(colour.Red()) << 16) |
                       (static_cast<long>(colour.Green()) << 8) | colour.Blue();
    return config.Write(name, value);
}

bool ReadConfigFont(const wxConfigBase& config, const wxString& prefix, wxFont* font) {
    if (font == nullptr) return false;
    long number = 0;
    if (!config.Read(prefix + wxS(".PointSize"), &number)) return false;
    font->SetPointSize(static_cast<int>(number));
    if (!config.Read(prefix + wxS(".Family"), &number)) return false;
    font->SetFamily(static_cast<wxFontFamily>(number));
    if (!config.Read(prefix + wxS(".Style"), &number)) return false;
    font->SetStyle(static_cast<wxFontStyle>(number));
    if (!config.Read(prefix + wxS(".Weight"), &number)) return false;
    ApplyStoredWeight(*font, number);
    wxString faceName;
    if (!config.Read(prefix + wxS(".FaceName"), &faceName)) return false;
    // The toolkit makes a font whose face it does not know (an empty name, or a face
    // of another machine) invalid; such a font keeps its own face instead.
    if (!faceName.empty() && wxFontEnumerator::IsValidFacename(faceName)) {
        font->SetFaceName(faceName);
    }
    bool underlined = false;
    if (!config.Read(prefix + wxS(".Underlined"), &underlined)) return false;
    font->SetUnderlined(underlined);
    if (!config.Read(prefix + wxS(".Encoding"), &number)) return false;
    font->SetEncoding(static_cast<wxFontEncoding>(number));
    return true;
}

bool WriteConfigFont(wxConfigBase& config, const wxString& prefix, const wxFont& font) {
    return config.Write(prefix + wxS(".PointSize"), static_cast<long>(font.GetPointSize())) &&
           config.Write(prefix + wxS(".Family"), static_cast<long>(font.GetFamily())) &&
           config.Write(prefix + wxS(".Style"), static_cast<long>(font.GetStyle())) &&
           config.Write(prefix + wxS(".Weight"), static_cast<long>(ClassicWeightOf(font))) &&
           config.Write(prefix + wxS(".Underlined"), font.GetUnderlined()) &&
           config.Write(prefix + wxS(".FaceName"), font.GetFaceName()) &&
           config.Write(prefix + wxS(".Encoding"), static_cast<long>(font.GetEncoding()));
}

}  // namespace qb
