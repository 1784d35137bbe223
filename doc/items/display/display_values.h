#pragma once

// Plain values for what the toolkit draws with: a colour and a font description.
// The document layer keeps these instead of the toolkit's reference-counted GUI
// objects, so documents and their defaults can be built, stored and tested
// without a display; the drawing code turns them into toolkit objects.

#include <wx/string.h>

namespace qb {

// An RGBA colour, or no colour at all (the toolkit's "not set" colour, which a
// default-constructed value stands for).
class ktColour {
public:
    constexpr ktColour() = default;
    constexpr ktColour(unsigned char red, unsigned char green, unsigned char blue,
                       unsigned char alpha = kOpaque)
        : red_(red), green_(green), blue_(blue), alpha_(alpha), ok_(true) {}

    static constexpr unsigned char kOpaque = 255;

    constexpr bool IsOk() const { return ok_; }
    constexpr unsigned char Red() const { return red_; }
    constexpr unsigned char Green() const { return green_; }
    constexpr unsigned char Blue() const { return blue_; }
    constexpr unsigned char Alpha() const { return alpha_; }

    // The stored form of configurations and files: red x 65536 + green x 256 + blue.
    // A colour that is not set gives 0 (black), as the files have always read it.
    constexpr long ToRgbInteger() const {
        return ok_ ? (static_cast<long>(red_) << 16) | (static_cast<long>(green_) << 8) | blue_ : 0;
    }
    // Red, green and blue from bits 16 to 23, 8 to 15 and 0 to 7; fully opaque.
    static constexpr ktColour FromRgbInteger(long value) {
        return ktColour(static_cast<unsigned char>((value >> 16) & 0xFF),
                        static_cast<unsigned char>((value >> 8) & 0xFF),
                        static_cast<unsigned char>(value & 0xFF));
    }

    // Colours that are not set are all equal, whatever their channels held.
    constexpr bool operator==(const ktColour& other) const {
        if (!ok_ || !other.ok_) return ok_ == other.ok_;
        return red_ == other.red_ && green_ == other.green_ && blue_ == other.blue_ &&
               alpha_ == other.alpha_;
    }

private:
    unsigned char red_ = 0;
    unsigned char green_ = 0;
    unsigned char blue_ = 0;
    unsigned char alpha_ = kOpaque;
    bool ok_ = false;
};

// The toolkit's stock colours the defaults use.
namespace stock_colour {
inline constexpr ktColour kBlack{0, 0, 0};
inline constexpr ktColour kWhite{255, 255, 255};
inline constexpr ktColour kLightGrey{192, 192, 192};
inline constexpr ktColour kBlue{0, 0, 255};
inline constexpr ktColour kGreen{0, 255, 0};
inline constexpr ktColour kRed{255, 0, 0};
inline constexpr ktColour kCyan{0, 255, 255};
}  // namespace stock_colour

// The toolkit's numbers for font families, styles and weights, as the
// configuration and the files store them.
namespace font_code {
inline constexpr int kFamilyDefault = 70;
inline constexpr int kFamilySwiss = 74;
inline constexpr int kStyleNormal = 90;
inline constexpr int kStyleItalic = 93;
inline constexpr int kWeightNormal = 90;
inline constexpr int kWeightLight = 91;
inline constexpr int kWeightBold = 92;
inline constexpr int kEncodingDefault = 0;
}  // namespace font_code

// A font as the toolkit describes it, or no font (the toolkit's "not set" font,
// which a default-constructed value stands for). Unknown numbers are kept as
// they are: the toolkit falls back to its own choice when it makes the font.
struct ktFontDescription {
    int pointSize = 0;
    int family = font_code::kFamilyDefault;
    int style = font_code::kStyleNormal;
    int weight = font_code::kWeightNormal;
    bool underlined = false;
    wxString faceName;
    int encoding = font_code::kEncodingDefault;
    bool ok = false;

    bool IsOk() const { return ok; }

    // A Swiss (sans-serif) font of the given size, normal style and weight, not
    // underlined, no face name: the program's default text font.
    static ktFontDescription Swiss(int pointSize);

    bool operator==(const ktFontDescription& other) const;
};

}  // namespace qb
