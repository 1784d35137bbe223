#pragma once

// The toolkit's drawing objects made from display properties: colours, pens,
// brushes and fonts. The document layer keeps plain values; whatever draws
// them comes here. Style codes come from files and the configuration, so they
// are mapped one by one, and a code the toolkit has no sound object for becomes
// the built-in solid style.

#include "doc/items/display/display_properties.h"

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/pen.h>

namespace qb {

// A colour that is not set becomes the toolkit's invalid colour, and back.
wxColour ToWxColour(const ktColour& colour);
ktColour FromWxColour(const wxColour& colour);

// The toolkit's pen style of a line-style code: 100 to 106 and the hatches
// 111 to 116 as they are; the stipple styles (which need a bitmap nobody
// supplies) and unknown codes become solid.
wxPenStyle PenStyleFromCode(int code);
// The toolkit's brush style of a fill-style code: solid (100), transparent (106)
// and the hatches 111 to 116; the stipple styles and unknown codes become solid.
wxBrushStyle BrushStyleFromCode(int code);

// Gives `pen` the look of a line-style code: 101 to 104 are drawn with dash
// arrays of their own ({3, 3}, {18, 7}, {10, 3}, {10, 7, 3, 7}, in pen widths) as
// user dashes; any other code becomes the pen's style (PenStyleFromCode).
void SetPenLineStyle(wxPen& pen, int code);

// A pen with the effective line colour, width and style of `properties` for
// display kind `kind`.
wxPen MakePen(const ktDisplayProperties& properties, int kind);
// A brush with the effective fill colour and style for `kind`, the colour's
// alpha taken from the effective transparency.
wxBrush MakeBrush(const ktDisplayProperties& properties, int kind);

// The toolkit font of a description; a description that is not set gives the
// toolkit's null font. Unknown family, style and encoding numbers fall back to
// the toolkit's defaults.
wxFont MakeFont(const ktFontDescription& font);
// The description of a toolkit font, its weight as one of the classic codes (light,
// normal, bold); a font that is not set gives a description that is not set.
ktFontDescription DescribeFont(const wxFont& font);

}  // namespace qb
