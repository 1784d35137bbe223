/*
 * Recolours images by walking their pixel buffers: RGB packed at three bytes a pixel, and alpha in
 * a separate buffer of one byte a pixel. Changes are made in place, and an image without pixel
 * data is turned away before a buffer is touched. The two functions that write alpha get their
 * channel from PrepareImageAlpha, while the tint and the colour blend share BlendChannel.
 */
#include "ui/widgets/image_ops.h"

#include "doc/codec/base64.h"

namespace qb {

namespace {

// An alpha channel to write into; false when the image has no pixels.
bool PrepareImageAlpha(wxImage& image) {
    if (!image.IsOk() || image.GetData() == nullptr) return false;
    // InitAlpha is meant for an image that has no alpha channel yet, so an existing one is kept;
    // both callers then overwrite each of its bytes.
    if (!image.HasAlpha()) image.InitAlpha();
    return image.HasAlpha();
}

// t is the share of first and must lie in 0 to 1, which keeps the result within a byte. The cast
// drops the fraction: 200 and 100 at t = 128 / 255 give 150.
unsigned char BlendChannel(double t, int first, int second) {
    return static_cast<unsigned char>(first * t + second * (1.0 - t));
}

}  // namespace

bool ImageAlphaFromDarkness(wxImage& image, unsigned char red, unsigned char green,
                            unsigned char blue, unsigned char opacity) {
    if (!PrepareImageAlpha(image)) return false;
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    const long pixels = static_cast<long>(image.GetWidth()) * image.GetHeight();
    for (long i = 0; i < pixels; ++i, rgb += 3) {
        // Read before the pixel is overwritten below. The weights add up to 100, so the result
        // stays within 0 to 255.
        const int luminance = (30 * rgb[0] + 59 * rgb[1] + 11 * rgb[2]) / 100;
        // A luminance of 100 at opacity 200 gives 155 * 200 / 255 = 121; black gets the full
        // opacity and white gets 0.
        alpha[i] = static_cast<unsigned char>((255 - luminance) * opacity / 255);
        rgb[0] = red;
        rgb[1] = green;
        rgb[2] = blue;
    }
    return true;
}

bool ImageColourKeyToAlpha(wxImage& image, unsigned char red, unsigned char green,
                           unsigned char blue) {
    if (!PrepareImageAlpha(image)) return false;
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    const long pixels = static_cast<long>(image.GetWidth()) * image.GetHeight();
    for (long i = 0; i < pixels; ++i, rgb += 3) {
        // Only an exact match counts: a channel that differs by 1 leaves the pixel opaque, and any
        // alpha it had before is replaced.
        if (rgb[0] == red && rgb[1] == green && rgb[2] == blue) {
            rgb[0] = rgb[1] = rgb[2] = 0;
            alpha[i] = wxALPHA_TRANSPARENT;
        } else {
            alpha[i] = wxALPHA_OPAQUE;
        }
    }
    return true;
}

bool ImageTint(wxImage& image, unsigned char weight, const wxColour& colour) {
    if (!image.IsOk() || image.GetData() == nullptr) return false;
    // Weight 255 keeps the image as it is, and weight 0 fills it with the tint.
    const double t = weight / 255.0;
    const int tint[3] = {colour.Red(), colour.Green(), colour.Blue()};
    unsigned char* rgb = image.GetData();
    const long pixels = static_cast<long>(image.GetWidth()) * image.GetHeight();
    for (long i = 0; i < pixels; ++i, rgb += 3) {
        for (int c = 0; c < 3; ++c) rgb[c] = BlendChannel(t, rgb[c], tint[c]);
    }
    return true;
}

wxColour BlendColours(unsigned char weight, const wxColour& first, const wxColour& second) {
    const double t = weight / 255.0;
    return wxColour(BlendChannel(t, first.Red(), second.Red()),
                    BlendChannel(t, first.Green(), second.Green()),
                    BlendChannel(t, first.Blue(), second.Blue()), wxALPHA_OPAQUE);
}

bool ImageRgbToBase64(const wxImage& image, wxString& out) {
    if (!image.IsOk() || image.GetData() == nullptr) {
        out.clear();
        return false;
    }
    // The buffer has no padding between rows, so its length is width * height * 3; alpha is not
    // part of it.
    out = Base64::EncodeBytes(image.GetData(), image.GetWidth() * image.GetHeight() * 3);
    return !out.empty();
}

void GreyImage(wxImage& image) {
    if (!image.IsOk() || image.GetData() == nullptr) return;
    unsigned char* rgb = image.GetData();
    const long pixels = static_cast<long>(image.GetWidth()) * image.GetHeight();
    for (long i = 0; i < pixels; ++i, rgb += 3) {
        // The brightness the eye sees: a saturated blue is dark although its channels
        // are long as a vector, and it must stay darker than the light panel behind it.
        const int v = (299 * rgb[0] + 587 * rgb[1] + 114 * rgb[2]) / 1000;
        // The same as 96 + v / 2, which halves the contrast: 100 becomes 146 and 200 becomes 196.
        const auto grey = static_cast<unsigned char>((192 - v) * 0.5 + v);
        rgb[0] = rgb[1] = rgb[2] = grey;
    }
}

}  // namespace qb
