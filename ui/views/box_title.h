#pragma once

// The title of a plot or table box: the box's own title text when it has one, else
// "Plot of a, b vs t" (or "Table of ...") made of words and of the outputs' and the
// variable's names, which are drawn in their typeset form (a subscript below the line
// rather than the engine's spelling "m[0]"). Too wide a title is cut to the box's width
// and ends in "...".

#include <optional>
#include <vector>

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "engine/expr/hb_name.h"

class wxDC;

namespace qb {

class dvDC;
class ktVisualOutputData;

class ktBoxTitle {
public:
    // Words, or a name when `name` is set.
    struct Piece {
        wxString text;
        std::optional<HBName> name;
    };

    // ownTitle: the title the user gave (empty for the default one); prefix: "Plot of " or
    // "Table of ", translated.
    static ktBoxTitle Make(const ktVisualOutputData& data, const wxString& ownTitle, const wxString& prefix);

    const std::vector<Piece>& GetPieces() const { return pieces_; }
    bool IsEmpty() const { return pieces_.empty(); }
    // The words with the names in their engine spelling: what a plain text would say.
    wxString GetPlainText() const;

    // The size in the font: the widths added, the tallest piece's height.
    wxSize Measure(wxDC& dc, const wxFont& font) const;
    // The title cut to the width: whole pieces from the left while they fit with "..."
    // after them, words cut by characters; empty when not even "..." fits.
    ktBoxTitle FitToWidth(wxDC& dc, const wxFont& font, int width) const;
    // Left to right from the point, tops aligned, the words in the font.
    void Draw(dvDC& dc, const wxPoint& topLeft, const wxFont& font, const wxColour& colour) const;

private:
    void AddText(const wxString& text);
    void AddName(const HBName& name);
    static wxSize MeasurePiece(wxDC& dc, const Piece& piece, const wxFont& font);

    std::vector<Piece> pieces_;
};

}  // namespace qb
