/*
 * Turns the effective properties of a display block into wxWidgets pens, brushes and fonts, and
 * converts colours and font descriptions in both directions. Stored integers are matched against
 * known styles or checked against a range before they become toolkit values, so an unknown number
 * ends in a fallback. MakePen and MakeBrush read the properties for one display kind and pass the
 * style codes to the mapping functions.
 */
#include "doc/items/gui/display_toolkit.h"

namespace qb {

namespace {

// The toolkit keeps a pointer to a pen's dashes rather than a copy, so they must
// outlive every pen that uses them.
wxDash kDotLineDashes[] = {3, 3};
wxDash kLongDashLineDashes[] = {18, 7};
wxDash kShortDashLineDashes[] = {10, 3};
wxDash kDotDashLineDashes[] = {10, 7, 3, 7};

// N is deduced from the array, so the count fits the dashes: {10, 7, 3, 7} passes 4. Only arrays
// of static lifetime may be given here.
template <std::size_t N>
void SetUserDashes(wxPen& pen, wxDash (&dashes)[N]) {
    pen.SetDashes(static_cast<int>(N), dashes);
    pen.SetStyle(wxPENSTYLE_USER_DASH);
}

wxFontFamily FontFamilyFromCode(int code) {
    switch (code) {
        case wxFONTFAMILY_DECORATIVE: return wxFONTFAMILY_DECORATIVE;
        case wxFONTFAMILY_ROMAN: return wxFONTFAMILY_ROMAN;
        case wxFONTFAMILY_SCRIPT: return wxFONTFAMILY_SCRIPT;
        case wxFONTFAMILY_SWISS: return wxFONTFAMILY_SWISS;
        case wxFONTFAMILY_MODERN: return wxFONTFAMILY_MODERN;
        case wxFONTFAMILY_TELETYPE: return wxFONTFAMILY_TELETYPE;
        default: return wxFONTFAMILY_DEFAULT;
    }
}

wxFontStyle FontStyleFromCode(int code) {
    switch (code) {
        case wxFONTSTYLE_ITALIC: return wxFONTSTYLE_ITALIC;
        case wxFONTSTYLE_SLANT: return wxFONTSTYLE_SLANT;
        default: return wxFONTSTYLE_NORMAL;
    }
}

// Files hold the old weight codes (90 normal, 91 light, 92 bold); numeric
// weights from 1 to 1000 are taken as they are.
int FontWeightFromCode(int code) {
    constexpr int kMaxNumericWeight = 1000;
    // The legacy code 92 becomes 700 and 90 becomes 400, while a number such as 600 passes
    // through. Zero, negative numbers and those above 1000 end as normal.
    const int weight = wxFontBase::ConvertFromLegacyWeightIfNecessary(code);
    return weight >= 1 && weight <= kMaxNumericWeight ? weight : wxFONTWEIGHT_NORMAL;
}

wxFontEncoding FontEncodingFromCode(int code) {
    // The system encoding is -1, so the lower bound admits one negative code. wxFONTENCODING_MAX
    // is one past the last encoding and is therefore excluded.
    return code >= wxFONTENCODING_SYSTEM && code < wxFONTENCODING_MAX
               ? static_cast<wxFontEncoding>(code)
               : wxFONTENCODING_DEFAULT;
}

}  // namespace

wxColour ToWxColour(const ktColour& colour) {
    // Unset has to be passed on explicitly, since a wxColour built from four channels is a valid
    // colour.
    if (!colour.IsOk()) return wxColour();
    return wxColour(colour.Red(), colour.Green(), colour.Blue(), colour.Alpha());
}

ktColour FromWxColour(const wxColour& colour) {
    if (!colour.IsOk()) return ktColour();
    return ktColour(colour.Red(), colour.Green(), colour.Blue(), colour.Alpha());
}

wxPenStyle PenStyleFromCode(int code) {
    switch (code) {
        case wxPENSTYLE_SOLID: return wxPENSTYLE_SOLID;
        case wxPENSTYLE_DOT: return wxPENSTYLE_DOT;
        case wxPENSTYLE_LONG_DASH: return wxPENSTYLE_LONG_DASH;
        case wxPENSTYLE_SHORT_DASH: return wxPENSTYLE_SHORT_DASH;
        case wxPENSTYLE_DOT_DASH: return wxPENSTYLE_DOT_DASH;
        case wxPENSTYLE_USER_DASH: return wxPENSTYLE_USER_DASH;
        case wxPENSTYLE_TRANSPARENT: return wxPENSTYLE_TRANSPARENT;
        case wxPENSTYLE_BDIAGONAL_HATCH: return wxPENSTYLE_BDIAGONAL_HATCH;
        case wxPENSTYLE_CROSSDIAG_HATCH: return wxPENSTYLE_CROSSDIAG_HATCH;
        case wxPENSTYLE_FDIAGONAL_HATCH: return wxPENSTYLE_FDIAGONAL_HATCH;
        case wxPENSTYLE_CROSS_HATCH: return wxPENSTYLE_CROSS_HATCH;
        case wxPENSTYLE_HORIZONTAL_HATCH: return wxPENSTYLE_HORIZONTAL_HATCH;
        case wxPENSTYLE_VERTICAL_HATCH: return wxPENSTYLE_VERTICAL_HATCH;
        default: return wxPENSTYLE_SOLID;
    }
}

// The dash codes of pens have no brush counterpart, so 101 to 104 end in the default and fill
// solid.
wxBrushStyle BrushStyleFromCode(int code) {
    switch (code) {
        case wxBRUSHSTYLE_SOLID: return wxBRUSHSTYLE_SOLID;
        case wxBRUSHSTYLE_TRANSPARENT: return wxBRUSHSTYLE_TRANSPARENT;
        case wxBRUSHSTYLE_BDIAGONAL_HATCH: return wxBRUSHSTYLE_BDIAGONAL_HATCH;
        case wxBRUSHSTYLE_CROSSDIAG_HATCH: return wxBRUSHSTYLE_CROSSDIAG_HATCH;
        case wxBRUSHSTYLE_FDIAGONAL_HATCH: return wxBRUSHSTYLE_FDIAGONAL_HATCH;
        case wxBRUSHSTYLE_CROSS_HATCH: return wxBRUSHSTYLE_CROSS_HATCH;
        case wxBRUSHSTYLE_HORIZONTAL_HATCH: return wxBRUSHSTYLE_HORIZONTAL_HATCH;
        case wxBRUSHSTYLE_VERTICAL_HATCH: return wxBRUSHSTYLE_VERTICAL_HATCH;
        default: return wxBRUSHSTYLE_SOLID;
    }
}

// The four dash codes are caught here, so through this function PenStyleFromCode never sees them.
void SetPenLineStyle(wxPen& pen, int code) {
    switch (code) {
        case line_style::kDot: SetUserDashes(pen, kDotLineDashes); break;
        case line_style::kLongDash: SetUserDashes(pen, kLongDashLineDashes); break;
        case line_style::kShortDash: SetUserDashes(pen, kShortDashLineDashes); break;
        case line_style::kDotDash: SetUserDashes(pen, kDotDashLineDashes); break;
        default: pen.SetStyle(PenStyleFromCode(code)); break;
    }
}

wxPen MakePen(const ktDisplayProperties& properties, int kind) {
    const int code = properties.GetLineStyle(kind);
    // The constructor needs a valid style, which SetPenLineStyle then refines: code 102 starts as
    // the toolkit's long dash and ends as user dashes {18, 7}.
    wxPen pen(ToWxColour(properties.GetLineColor(kind)), properties.GetLineWidth(kind),
              PenStyleFromCode(code));
    SetPenLineStyle(pen, code);
    return pen;
}

wxBrush MakeBrush(const ktDisplayProperties& properties, int kind) {
    const ktColour fill = properties.GetFillColor(kind);
    const int alpha = TransparencyToAlpha(properties.GetTransparency(kind));
    // The fill colour's own alpha is not used; opacity comes from the transparency alone, so a
    // transparency of 100 gives alpha 0 and keeps red, green and blue.
    const wxColour colour(fill.Red(), fill.Green(), fill.Blue(), static_cast<unsigned char>(alpha));
    return wxBrush(colour, BrushStyleFromCode(properties.GetFillStyle(kind)));
}

wxFont MakeFont(const ktFontDescription& font) {
    if (!font.IsOk()) return wxNullFont;
    wxFontInfo info(font.pointSize);
    // Family, style, weight and encoding go through their mappings; the underline and face name
    // are taken as they are.
    info.Family(FontFamilyFromCode(font.family))
        .Style(FontStyleFromCode(font.style))
        .Weight(FontWeightFromCode(font.weight))
        .Underlined(font.underlined)
        .FaceName(font.faceName)
        .Encoding(FontEncodingFromCode(font.encoding));
    return wxFont(info);
}

ktFontDescription DescribeFont(const wxFont& font) {
    ktFontDescription description;
    if (!font.IsOk()) return description;
    description.pointSize = font.GetPointSize();
    description.family = font.GetFamily();
    description.style = font.GetStyle();
    // The stored weights are the classic numbers: light, normal or bold.
    const int weight = font.GetNumericWeight();
    // From 600 up is bold, 300 and below is light, and everything between is normal. The
    // conversion loses detail: a medium weight of 500 is stored as normal, and MakeFont then gives
    // 400.
    description.weight = weight >= wxFONTWEIGHT_SEMIBOLD  ? font_code::kWeightBold
                         : weight <= wxFONTWEIGHT_LIGHT ? font_code::kWeightLight
                                                        : font_code::kWeightNormal;
    description.underlined = font.GetUnderlined();
    description.faceName = font.GetFaceName();
    // The system encoding is stored as the default code; the other encodings keep their toolkit
    // number, which FontEncodingFromCode accepts again.
    description.encoding = font.GetEncoding() == wxFONTENCODING_SYSTEM ? font_code::kEncodingDefault
                                                                       : static_cast<int>(font.GetEncoding());
    // Set only for a valid font. The early return above leaves it unset, and MakeFont turns such a
    // description into the null font.
    description.ok = true;
    return description;
}

}  // namespace qb
