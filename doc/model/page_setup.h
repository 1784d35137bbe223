#pragma once

// ktPageSetupData: the paper a document is printed on, which the draw view also shows as
// the page behind the figure. Sizes and margins are whole millimetres, as the page setup
// dialog stores them; the paper size is kept as the paper is (portrait dimensions) and the
// orientation says how it lies. The document layer carries no printing toolkit, so the
// record is plain data; the view and the print code hand it to the toolkit's page setup.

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

struct ktPageSetupData {
    // The toolkit's paper codes and orientations.
    static constexpr int kPaperNone = 0;
    static constexpr int kPaperLetter = 1;
    static constexpr int kPaperA4 = 3;
    static constexpr int kPortrait = 1;
    static constexpr int kLandscape = 2;

    // A new document's paper: A4, portrait, no margins.
    int paperId = kPaperA4;
    ktPageSize paperSize{210, 297};
    int orientation = kPortrait;
    int marginLeft = 0;
    int marginTop = 0;
    int marginRight = 0;
    int marginBottom = 0;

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
};

}  // namespace qb
