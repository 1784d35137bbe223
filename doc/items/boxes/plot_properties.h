#pragma once

// How a plot looks: the axes' line and font, the title and its font, and the line
// style of up to ten curves. Every plot holds one, and so does every display block,
// so that the per-kind defaults carry plot defaults.

#include "doc/items/display/display_values.h"

#include <array>

#include <wx/string.h>

namespace qb {

// The look of one curve of a plot.
struct ktPlotLayerStyle {
    ktColour colour;
    int penStyle = 100;  // the toolkit's pen style code, 100 solid
    int width = 2;       // pixels

    bool operator==(const ktPlotLayerStyle& other) const = default;
};

class ktPlotProperties {
public:
    static constexpr int kLayerCount = 10;

    // Black axes of width 1 with a 10 pt Swiss font, a 14 pt title font, no title
    // colour, an empty title, and the ten curve colours of the defaults.
    ktPlotProperties();

    // Curves without a style of their own (index outside 0 to 9) are drawn with a
    // solid pen of width 2 in a colour that is not set.
    int GetLayerStyle(int index) const;
    int GetLayerWidth(int index) const;
    ktColour GetLayerColour(int index) const;
    // Ignored for an index outside 0 to 9.
    void SetLayer(int index, const ktColour& colour, int width, int penStyle);

    ktColour GetAxesColour() const { return axesColour_; }
    void SetAxesColour(const ktColour& colour) { axesColour_ = colour; }
    ktFontDescription GetAxesFont() const { return axesFont_; }
    void SetAxesFont(const ktFontDescription& font) { axesFont_ = font; }
    ktColour GetAxesTextColour() const { return axesTextColour_; }
    void SetAxesTextColour(const ktColour& colour) { axesTextColour_ = colour; }
    ktFontDescription GetTitleFont() const { return titleFont_; }
    void SetTitleFont(const ktFontDescription& font) { titleFont_ = font; }
    ktColour GetTitleColour() const { return titleColour_; }
    void SetTitleColour(const ktColour& colour) { titleColour_ = colour; }
    // Empty means the plot's default title.
    wxString GetTitle() const { return title_; }
    void SetTitle(const wxString& title) { title_ = title; }
    int GetAxesStyle() const { return axesStyle_; }
    void SetAxesStyle(int penStyle) { axesStyle_ = penStyle; }
    int GetAxesWidth() const { return axesWidth_; }
    void SetAxesWidth(int width) { axesWidth_ = width; }

    bool operator==(const ktPlotProperties& other) const = default;

private:
    static bool IsLayerIndex(int index) { return index >= 0 && index < kLayerCount; }

    std::array<ktPlotLayerStyle, kLayerCount> layers_;
    ktColour axesColour_;
    ktFontDescription axesFont_;
    ktColour axesTextColour_;
    ktFontDescription titleFont_;
    ktColour titleColour_;
    wxString title_;
    int axesStyle_ = 100;
    int axesWidth_ = 1;
};

}  // namespace qb
