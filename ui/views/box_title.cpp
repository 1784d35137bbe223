#include "ui/views/box_title.h"

#include <algorithm>
#include <vector>

#include <wx/dc.h>
#include <wx/intl.h>

#include "doc/items/boxes/visual_output_data.h"
#include "ui/draw/dv_dc.h"
#include "ui/notation/expression_bitmaps.h"
#include "ui/notation/math_drawing.h"

namespace qb {

namespace {

const wxString kTitleEllipsis = wxS("...");

// Words in the font, whatever font the DC holds.
wxSize TextExtent(wxDC& dc, const wxString& text, const wxFont& font) {
    wxCoord width = 0;
    wxCoord height = 0;
    dc.GetTextExtent(text, &width, &height, nullptr, nullptr, &font);
    return wxSize(width, height);
}

// The words before, between and after the two "%s" of a format; the English words when a
// translation lost a place.
std::vector<wxString> SplitAtPlaces(const wxString& format) {
    std::vector<wxString> words;
    wxString rest = format;
    for (int place = rest.Find(wxS("%s")); place != wxNOT_FOUND; place = rest.Find(wxS("%s"))) {
        words.push_back(rest.Left(static_cast<size_t>(place)));
        rest = rest.Mid(static_cast<size_t>(place) + 2);
    }
    words.push_back(rest);
    if (words.size() != 3) return {wxString(), wxS(" vs "), wxString()};
    return words;
}

}  // namespace

ktBoxTitle ktBoxTitle::Make(const ktVisualOutputData& data, const wxString& ownTitle, const wxString& prefix) {
    ktBoxTitle title;
    if (!ownTitle.empty()) {
        title.AddText(ownTitle);
        return title;
    }
    const HBName variable = data.GetVariable().GetHBName();
    title.AddText(prefix);
    if (data.GetOutputCount() == 0) {
        title.AddName(variable);
        return title;
    }
    // The translated "%s vs %s": the words around the two places, the names in them.
    const std::vector<wxString> words = SplitAtPlaces(wxGetTranslation("%s vs %s"));
    title.AddText(words[0]);
    for (int i = 0; i < data.GetOutputCount(); ++i) {
        if (i > 0) title.AddText(wxS(", "));
        title.AddName(data.GetOutput(i).GetName());
    }
    title.AddText(words[1]);
    title.AddName(variable);
    title.AddText(words[2]);
    return title;
}

void ktBoxTitle::AddText(const wxString& text) {
    if (text.empty()) return;
    if (!pieces_.empty() && !pieces_.back().name) {
        pieces_.back().text += text;
        return;
    }
    pieces_.push_back(Piece{text, std::nullopt});
}

void ktBoxTitle::AddName(const HBName& name) {
    if (name.GetText().empty()) return;
    pieces_.push_back(Piece{wxString(name.GetText()), name});
}

wxString ktBoxTitle::GetPlainText() const {
    wxString text;
    for (const Piece& piece : pieces_) text += piece.text;
    return text;
}

wxSize ktBoxTitle::MeasurePiece(wxDC& dc, const Piece& piece, const wxFont& font) {
    if (piece.name) return MeasureTypesetName(*piece.name, &font);
    return TextExtent(dc, piece.text, font);
}

wxSize ktBoxTitle::Measure(wxDC& dc, const wxFont& font) const {
    wxSize size(0, 0);
    for (const Piece& piece : pieces_) {
        const wxSize one = MeasurePiece(dc, piece, font);
        size.x += one.x;
        size.y = std::max(size.y, one.y);
    }
    return size;
}

ktBoxTitle ktBoxTitle::FitToWidth(wxDC& dc, const wxFont& font, int width) const {
    if (Measure(dc, font).x <= width) return *this;
    ktBoxTitle cut;
    const int dots = TextExtent(dc, kTitleEllipsis, font).x;
    if (dots > width) return cut;
    int used = 0;
    for (const Piece& piece : pieces_) {
        const int pieceWidth = MeasurePiece(dc, piece, font).x;
        if (used + pieceWidth + dots <= width) {
            cut.pieces_.push_back(piece);
            used += pieceWidth;
            continue;
        }
        // Words give way character by character; a name is kept whole or not at all.
        if (!piece.name) {
            wxString words = piece.text;
            while (!words.empty() && used + TextExtent(dc, words, font).x + dots > width) words.RemoveLast();
            cut.AddText(words);
        }
        break;
    }
    cut.AddText(kTitleEllipsis);
    return cut;
}

void ktBoxTitle::Draw(dvDC& dc, const wxPoint& topLeft, const wxFont& font, const wxColour& colour) const {
    wxDC* toolkit = dc.GetDC();
    if (toolkit == nullptr) return;
    int x = topLeft.x;
    for (const Piece& piece : pieces_) {
        // Tops aligned: a name's base letters then stand on the words' line and its
        // subscript hangs below it.
        if (piece.name) {
            DrawTypesetName(dc, *piece.name, wxPoint(x, topLeft.y), &font, colour);
        } else {
            // A typeset name leaves the DC with a font of its own.
            dc.SetFont(font);
            dc.SetTextForeground(colour);
            dc.DrawText(piece.text, x, topLeft.y);
        }
        x += MeasurePiece(*toolkit, piece, font).x;
    }
    dc.SetFont(font);
}

}  // namespace qb
