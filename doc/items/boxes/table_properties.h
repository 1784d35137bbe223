#pragma once

// How a value table looks: whether its row labels show, how its cells are
// aligned, the font and colour of its cells, and the text, font and colour of
// its title. Every table holds one, and so does every display block, so that the
// per-kind defaults carry table defaults.

#include "doc/items/display/display_values.h"

#include <wx/string.h>

namespace qb {

class ktTableProperties {
public:
    // The toolkit's alignment flags the tables use.
    static constexpr int kAlignLeft = 0;
    static constexpr int kAlignTop = 0;
    static constexpr int kAlignRight = 0x200;
    static constexpr int kAlignBottom = 0x400;
    // The toolkit's combined centre flag, used for both directions.
    static constexpr int kAlignCentre = 0x900;

    // Row labels shown, cells centred vertically and right-aligned, black 10 pt
    // Swiss cell text, an empty title in black 14 pt Swiss.
    ktTableProperties();

    bool GetShowRowLabels() const { return showRowLabels_; }
    void SetShowRowLabels(bool show) { showRowLabels_ = show; }
    int GetVerticalAlignment() const { return verticalAlignment_; }
    void SetVerticalAlignment(int alignment) { verticalAlignment_ = alignment; }
    int GetHorizontalAlignment() const { return horizontalAlignment_; }
    void SetHorizontalAlignment(int alignment) { horizontalAlignment_ = alignment; }
    // The cells' text colour, also used for the labels.
    ktColour GetFontColour() const { return fontColour_; }
    void SetFontColour(const ktColour& colour) { fontColour_ = colour; }
    // The cells' font; the labels use it in bold.
    ktFontDescription GetFont() const { return font_; }
    void SetFont(const ktFontDescription& font) { font_ = font; }
    // Empty means the table's default title.
    wxString GetTitle() const { return title_; }
    void SetTitle(const wxString& title) { title_ = title; }
    ktFontDescription GetTitleFont() const { return titleFont_; }
    void SetTitleFont(const ktFontDescription& font) { titleFont_ = font; }
    ktColour GetTitleColour() const { return titleColour_; }
    void SetTitleColour(const ktColour& colour) { titleColour_ = colour; }

    bool operator==(const ktTableProperties& other) const = default;

private:
    bool showRowLabels_ = true;
    int verticalAlignment_ = kAlignCentre;
    int horizontalAlignment_ = kAlignRight;
    ktColour fontColour_;
    ktFontDescription font_;
    wxString title_;
    ktFontDescription titleFont_;
    ktColour titleColour_;
};

}  // namespace qb
