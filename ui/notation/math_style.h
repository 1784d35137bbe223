#pragma once

// The style of one drawing of typeset notation (dvMathStyle) and its comparable summary
// (dvMathStyleKey). Callers build a style per drawing from an item's display properties;
// the cache of expression bitmaps keeps the key of the style a bitmap was rendered with and
// renders again when a drawing asks for a different one.

#include <memory>
#include <string>

#include <wx/colour.h>
#include <wx/font.h>

namespace qb {

// The identity of a font: the unset key (point size -1) stands for no font.
struct dvFontKey {
    int pointSize = -1;
    int family = 0;
    int style = 0;
    int weight = 0;
    bool underlined = false;
    std::wstring faceName;

    dvFontKey() = default;
    explicit dvFontKey(const wxFont& font);
    bool IsSet() const { return pointSize != -1; }
    bool operator==(const dvFontKey& other) const;
    bool operator!=(const dvFontKey& other) const { return !(*this == other); }

private:
    void ReadFrom(const wxFont& font);
};

// The identity of a colour: the unset key (red -1) stands for no colour.
struct dvColourKey {
    int red = -1;
    int green = 0;
    int blue = 0;
    int alpha = 0;

    dvColourKey() = default;
    explicit dvColourKey(const wxColour& colour);
    bool IsSet() const { return red != -1; }
    bool operator==(const dvColourKey& other) const;
    bool operator!=(const dvColourKey& other) const { return !(*this == other); }
};

// Two unset keys are equal, a set and an unset key differ, and set keys are equal when
// every member is. The angle mode is part of the key because a value is typeset in the
// document's current mode: switching between degrees and radians must render again.
struct dvMathStyleKey {
    int mode = 0;
    dvFontKey font;
    dvColourKey colour;
    int angleMode = 0;
    int layoutOption = 0;
    int digitCount = 0;
    std::wstring unit;
    bool set = false;

    bool operator==(const dvMathStyleKey& other) const;
    bool operator!=(const dvMathStyleKey& other) const { return !(*this == other); }
};

class dvMathStyle {
public:
    static constexpr int kTypesetMode = 0;
    static constexpr int kTextMode = 1;

    dvMathStyle() = default;

    // 0 draws the typeset layout, 1 the plain text of the value.
    int GetMode() const { return mode_; }
    void SetMode(int mode) { mode_ = mode; }
    // The text colour, also the colour of the pen of bars, radicals and brackets.
    const wxColour& GetColour() const { return colour_; }
    void SetColour(const wxColour& colour) { colour_ = colour; }
    // The colour to draw with: black while the colour is unset.
    wxColour GetDrawingColour() const;
    // Keeps a private copy of the font (shared by copies of this style) and uses it.
    void SetFont(const wxFont& font);
    // The font in use: the private copy, else the toolkit's normal font.
    const wxFont& GetFont() const;
    // Non-zero: the typeset layout shows the intermediate variables beneath the value.
    int GetLayoutOption() const { return layoutOption_; }
    void SetLayoutOption(int option) { layoutOption_ = option; }
    int GetPenWidth() const { return penWidth_; }
    void SetPenWidth(int width) { penWidth_ = width; }
    // Significant digits of numbers, in both modes.
    int GetDigitCount() const { return digitCount_; }
    void SetDigitCount(int digits) { digitCount_ = digits; }
    // Written after a value in either mode (an angle's degree sign); empty for none. It
    // belongs to the display of a value only: what is edited or stored never carries it.
    const std::wstring& GetUnit() const { return unit_; }
    void SetUnit(const std::wstring& unit) { unit_ = unit; }

    // The summary of this style, with the document's current angle mode.
    dvMathStyleKey GetKey() const;
    // Whether the key is this style's (key == GetKey()), without making the key.
    bool HasKey(const dvMathStyleKey& key) const;

private:
    int mode_ = kTypesetMode;
    wxColour colour_;
    // Shared so that a copy of the style keeps the font it uses alive.
    std::shared_ptr<const wxFont> ownedFont_;
    int layoutOption_ = 0;
    int penWidth_ = 1;
    int digitCount_ = 7;
    std::wstring unit_;
};

}  // namespace qb
