/*
 * Looks up the character for a sign kind, then draws or measures it in a sign font held by the one
 * shared display. That font keeps its size between calls, so both paths match it to the DC's
 * current font before using it. An unknown kind maps to 0, which ends either path early.
 */
#include "ui/notation/symbol_display.h"

#include <wx/dc.h>

#include "ui/draw/dv_dc.h"

namespace qb {

std::shared_ptr<ktSymbolDisplay> ktSymbolDisplay::GetInstance() {
    static const std::shared_ptr<ktSymbolDisplay> instance =
        std::make_shared<ktTextSymbolDisplay>();
    return instance;
}

ktTextSymbolDisplay::ktTextSymbolDisplay()
    : signFont_(wxFontInfo(12).Family(wxFONTFAMILY_DEFAULT)) {}

wchar_t ktTextSymbolDisplay::SignCharacter(int kind) {
    switch (kind) {
        case kSimilarSign:
            return L'\u223C';
        case kEqualsSign:
            return L'=';
        case kColonSign:
            return L':';
        default:
            return 0;
    }
}

void ktTextSymbolDisplay::MatchSize(dvDC& dc) {
    const wxFont& current = dc.GetDC()->GetFont();
    if (current.IsOk() && current.GetPointSize() != signFont_.GetPointSize())
        signFont_.SetPointSize(current.GetPointSize());
}

void ktTextSymbolDisplay::Draw(dvDC* dc, int x, int y, int kind) {
    const wchar_t sign = SignCharacter(kind);
    if (dc == nullptr || !dc->HasDC() || sign == 0) return;
    MatchSize(*dc);
    // A copy, not a reference, because the next call replaces the font that the DC's own reference
    // would show.
    const wxFont previous = dc->GetDC()->GetFont();
    dc->SetFont(signFont_);
    dc->DrawText(wxString(sign), x, y);
    dc->SetFont(previous);
}

wxSize ktTextSymbolDisplay::GetExtent(dvDC* dc, int kind) {
    const wchar_t sign = SignCharacter(kind);
    if (dc == nullptr || !dc->HasDC() || sign == 0) return wxSize(0, 0);
    MatchSize(*dc);
    wxCoord width = 0;
    wxCoord height = 0;
    // Passing the sign font as an argument measures with it while the DC's font stays as it is.
    dc->GetDC()->GetTextExtent(wxString(sign), &width, &height, nullptr, nullptr, &signFont_);
    return wxSize(width, height);
}

}  // namespace qb
