#pragma once

// wxGridPrintout: prints a whole grid over as many pages as it needs. Pages run across
// first: the columns are cut into bands that fit the page width, the rows into bands that
// fit its height, and page p shows row band (p - 1) / column bands and column band
// (p - 1) % column bands. One logical unit is one screen pixel at the printer, with a margin
// of 50 of them on every side. Labels and cells are boxes with their text wrapped inside.

#include <functional>
#include <vector>

#include <wx/prntbase.h>

namespace qb {

class wxGridEx;

// Where the bands start: the first index of each. `labelFirst` is the label extent the first
// band begins with, `labelEvery` the one every later band begins with (0 when the labels are
// not shown there). A size that reaches or passes the page end starts a new band, unless it
// already begins one (then it is cut at the page edge).
std::vector<int> ComputeGridBreaks(const std::vector<int>& sizes, int labelFirst, int labelEvery, int pageExtent);

// The lines of a cell's text inside an inner width: split at line ends, then words (each with
// one trailing space) are added while the line stays within the width; a word that does not
// fit ends the line, even an empty one.
std::vector<wxString> WrapGridCellText(const wxString& text, int innerWidth,
                                       const std::function<int(const wxString&)>& measure);

class wxGridPrintout : public wxPrintout {
public:
    // Flags: column labels on the first row band, row labels on the first column band,
    // column labels on every page, row labels on every page; 16 means all four.
    static constexpr int kColumnLabelsFirst = 1;
    static constexpr int kRowLabelsFirst = 2;
    static constexpr int kColumnLabelsEvery = 4;
    static constexpr int kRowLabelsEvery = 8;
    static constexpr int kAllLabels = 16;

    wxGridPrintout(wxGridEx* grid, int flags, const wxString& title = wxS("wxGridPrintout"));

    void OnPreparePrinting() override;
    bool HasPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) override;
    bool OnPrintPage(int page) override;
    // Draws the page's labels and cells at the context's origin; false beyond the last page.
    virtual bool DrawPage(wxDC& dc, int page);

    // The page breaks for a usable page of the size (screen pixels), as OnPreparePrinting
    // computes them.
    void ComputeBreaks(int pageWidth, int pageHeight);
    int GetPageCount() const;
    const std::vector<int>& GetColumnBreaks() const { return columnBreaks_; }
    const std::vector<int>& GetRowBreaks() const { return rowBreaks_; }

private:
    void ApplyScale();
    bool ColumnLabelsOn(int rowBand) const;
    bool RowLabelsOn(int columnBand) const;

    wxGridEx* grid_;
    int pageWidth_ = 0;
    int pageHeight_ = 0;
    std::vector<int> rowBreaks_{0};
    std::vector<int> columnBreaks_{0};
    float scale_ = 1.0f;
    bool columnLabelsFirst_ = false;
    bool rowLabelsFirst_ = false;
    bool columnLabelsEvery_ = false;
    bool rowLabelsEvery_ = false;
};

}  // namespace qb
