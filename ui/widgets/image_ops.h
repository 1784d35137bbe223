#pragma once

// Recolouring and blending of images and colours, for the image buffers of exports
// and the draw view and for the greyed pictures of disabled buttons. None needs a
// display. Channel arithmetic is integer and truncates.

#include <wx/colour.h>
#include <wx/image.h>
#include <wx/string.h>

namespace qb {

// Gives the image an alpha channel in which dark pixels are opaque and light ones
// transparent: alpha = (255 - L) * opacity / 255 with L = (30 R + 59 G + 11 B) / 100;
// every pixel takes the colour (red, green, blue). False without pixel data.
bool ImageAlphaFromDarkness(wxImage& image, unsigned char red, unsigned char green,
                            unsigned char blue, unsigned char opacity);
// Pixels equal to (red, green, blue) become black and transparent, all others
// opaque. False without pixel data.
bool ImageColourKeyToAlpha(wxImage& image, unsigned char red, unsigned char green,
                           unsigned char blue);
// Each channel P becomes C (1 - t) + P t with t = weight / 255. False without data.
bool ImageTint(wxImage& image, unsigned char weight, const wxColour& colour);
// Each channel A t + B (1 - t) with t = weight / 255; opaque.
wxColour BlendColours(unsigned char weight, const wxColour& first, const wxColour& second);
// The image's RGB bytes (row by row) in Base64; true when the text is not empty.
bool ImageRgbToBase64(const wxImage& image, wxString& out);

// The disabled look of a button picture: v = the luminance (299 r + 587 g + 114 b) /
// 1000 and the grey level (192 - v) / 2 + v, so white becomes 223 and black 96; the
// outlines of the light pictures stay dark enough to read on a light panel. Alpha is
// kept. An invalid image is left alone.
void GreyImage(wxImage& image);

}  // namespace qb
