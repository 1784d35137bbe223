#pragma once

// ktPageSetupData: the paper a document is printed on, which the draw view also shows as
// the page behind the figure. Sizes and margins are whole millimetres, as the toolkit's
// page setup stores them; the paper size is kept as the paper is (portrait dimensions)
// and the orientation says how it lies. Beside the whole millimetres the record keeps
// the margins in inches, exactly as a user who measures in inches entered them; copies
// carry both. The document layer carries no printing toolkit, so the record is plain
// data; the view and the print code hand it to the toolkit's page setup.

#include <cstddef>

namespace qb {

struct ktPageSize {
    int width = 0;
    int height = 0;
};

struct ktPageRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Margins in inches, each side.
struct ktInchMargins {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

struct ktPageSetupData {
    // The toolkit's paper codes and orientations.
    static constexpr int kPaperNone = 0;
    static constexpr int kPaperLetter = 1;
    static constexpr int kPaperA3 = 12;
    static constexpr int kPaperA4 = 3;
    static constexpr int kPaperA4Small = 13;
    static constexpr int kPaperA5 = 14;
    static constexpr int kPaperA5Transverse = 59;
    static constexpr int kPaperA3Transverse = 65;
    static constexpr int kPortrait = 1;
    static constexpr int kLandscape = 2;

    // A new document's paper: A4, portrait, no margins (SetDefaultPaper then picks the
    // paper of the user's measurement system).
    int paperId = kPaperA4;
    ktPageSize paperSize{210, 297};
    int orientation = kPortrait;
    int marginLeft = 0;
    int marginTop = 0;
    int marginRight = 0;
    int marginBottom = 0;
    // The same margins in inches, and the printer's minimum margins in inches.
    ktInchMargins minimumMarginsInches;
    ktInchMargins marginsInches;

    // Letter for users who measure in inches, else A4; the paper size follows the code.
    void SetDefaultPaper(bool imperial);
    // The paper size taken from the paper code when the toolkit's table knows the code
    // (sizes are cut to whole millimetres); otherwise the size stays.
    void TakePaperSizeFromId();
    // A new paper size; the paper code becomes the one of a predefined paper of exactly
    // that size, when there is one, and stays otherwise.
    void SetPaperSize(const ktPageSize& size);
    // The inch margins recomputed from the whole-millimetre ones (mm / 25.4), as the
    // millimetre page-setup dialog leaves them.
    void SetInchMarginsFromMillimetres();
    // Transverse and small variants of A3, A4 and A5 become the plain papers.
    static int NormalisePaperId(int paperId);

    // The paper size with width and height exchanged in landscape orientation.
    ktPageSize GetOrientedPaperSize() const {
        if (orientation == kLandscape) return {paperSize.height, paperSize.width};
        return paperSize;
    }
    // (left, top, oriented width - left - right, oriented height - top - bottom).
    ktPageRect GetPrintableRect() const {
        const ktPageSize oriented = GetOrientedPaperSize();
        return {marginLeft, marginTop, oriented.width - marginLeft - marginRight,
                oriented.height - marginTop - marginBottom};
    }
    ktPageRect GetPageRect() const { return GetPrintableRect(); }
};

// The toolkit's predefined papers (sizes in tenths of a millimetre).
class ktPaperTable {
  public:
    static std::size_t GetCount();
    // False past the end.
    static bool GetEntry(std::size_t index, int& id, ktPageSize& tenths);
    // (0, 0) for a code the table does not know.
    static ktPageSize GetSize(int paperId);
    // The first paper of exactly this size; kPaperNone when there is none.
    static int FindId(const ktPageSize& tenths);
};

// Whether the user measures in inches: the measurement system of the user's locale
// (LC_MEASUREMENT), unless the configuration entry "/Settings/Imperial" reads as 0, which
// keeps millimetres whatever the locale says.
bool IsImperialUnits();

}  // namespace qb
