#pragma once

// The three small relation signs that stand between a result's name and its value (similar
// to, equals, colon), drawn and measured at the size of the text around them. The signs are
// the Unicode characters U+223C, "=" and ":" in a sign font of the default family, whose
// point size follows the current font of the toolkit DC before every use.

#include <memory>

#include <wx/font.h>
#include <wx/gdicmn.h>

namespace qb {

class dvDC;

class ktSymbolDisplay {
public:
    enum SignKind : int {
        kSimilarSign = 1,
        kEqualsSign = 2,
        kColonSign = 3,
    };

    virtual ~ktSymbolDisplay() = default;
    // Draws the sign with its top-left corner at (x, y) through the context's text
    // drawing (so it is recorded like text); the context's font is the same afterwards.
    // Nothing for a null context or another kind.
    virtual void Draw(dvDC* dc, int x, int y, int kind) = 0;
    // The sign's extent in the sign font; (0, 0) for a null context or another kind. The
    // context's font is not changed.
    virtual wxSize GetExtent(dvDC* dc, int kind) = 0;

    // The one display of the process, made on first use.
    static std::shared_ptr<ktSymbolDisplay> GetInstance();
};

class ktTextSymbolDisplay : public ktSymbolDisplay {
public:
    // The sign font starts at 12 points.
    ktTextSymbolDisplay();

    void Draw(dvDC* dc, int x, int y, int kind) override;
    wxSize GetExtent(dvDC* dc, int kind) override;

    const wxFont& GetSignFont() const { return signFont_; }
    // The character of a sign kind; 0 for no sign.
    static wchar_t SignCharacter(int kind);

private:
    // The sign font takes the point size of the DC's current font (and keeps it).
    void MatchSize(dvDC& dc);

    wxFont signFont_;
};

}  // namespace qb
