/*
 * Cuts a grid into pages and draws them. Preparing comes first: the scale from screen to printer
 * pixels is worked out, the usable page size is derived from it, and the row and column breaks are
 * computed and kept in the object. Each page is then drawn from these breaks, its number giving
 * one row band and one column band. Breaks and drawing must agree on where labels appear, since
 * the space for them is set aside when the breaks are computed. The break and wrap functions need
 * no device context, only sizes and a measuring function.
 */
#include "ui/plots/grid_printout.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/tokenzr.h>

#include "ui/plots/grid_ex.h"

namespace qb {

namespace {

// The margin on every side of a page, in screen pixels.
constexpr int kPageMargin = 50;

enum class BoxAlign { kTopLeft, kCentre };

// A label or cell: the rectangle in the current pen and brush, then the text wrapped inside
// the inner box (x + 2, y, width - 2, height), clipped to it.
void DrawTextBox(wxDC& dc, const wxRect& box, const wxString& text, const wxFont& font, BoxAlign align) {
    // Drawn before the clipper is set, because the left edge of the rectangle lies outside the
    // inner box. The font is set before measuring, as the wrapping depends on it.
    dc.DrawRectangle(box);
    if (font.IsOk()) dc.SetFont(font);
    const wxRect inner(box.x + 2, box.y, box.width - 2, box.height);
    const auto measure = [&dc](const wxString& s) { return dc.GetTextExtent(s).x; };
    const std::vector<wxString> lines = WrapGridCellText(text, inner.width, measure);
    const int lineHeight = dc.GetCharHeight();
    const int total = lineHeight * static_cast<int>(lines.size());
    // Two lines of 10 in a box 30 high start (30 - 20) / 2 = 5 below its top. Text taller than the
    // box gets a negative offset, and the clipper cuts it at top and bottom alike.
    int y = align == BoxAlign::kCentre ? inner.y + (inner.height - total) / 2 : inner.y + 1;
    wxDCClipper clip(dc, inner);
    for (const wxString& line : lines) {
        const int width = measure(line);
        const int x = align == BoxAlign::kCentre ? inner.x + (inner.width - width) / 2 : inner.x + 1;
        dc.DrawText(line, x, y);
        y += lineHeight;
    }
}

// The index range [first, last] of band b.
std::pair<int, int> BandRange(const std::vector<int>& breaks, size_t band, int count) {
    // With breaks 0, 2 and a count of 3, band 0 is 0 to 1 and band 1 is 2 to 2. A count of 0 gives
    // 0 to -1, so loops over the range do nothing.
    const int first = breaks[band];
    const int last = band + 1 < breaks.size() ? breaks[band + 1] - 1 : count - 1;
    return {first, last};
}

}  // namespace

// Sizes 40, 40, 40 with both label extents 20 and a page of 100 give 0, 1, 2: the second size
// brings the sum to exactly 100, which already breaks. With a page of 101 the result is 0, 2. The
// list is never empty, which DrawPage relies on when it divides by the number of column bands.
std::vector<int> ComputeGridBreaks(const std::vector<int>& sizes, int labelFirst, int labelEvery, int pageExtent) {
    std::vector<int> breaks{0};
    int running = labelFirst;
    for (int i = 0; i < static_cast<int>(sizes.size()); ++i) {
        running += sizes[static_cast<size_t>(i)];
        // The second condition matters for index 0, which the list already holds: an oversized
        // first entry must not start band 0 twice.
        if (running >= pageExtent && breaks.back() != i) {
            breaks.push_back(i);
            running = labelEvery + sizes[static_cast<size_t>(i)];
        }
    }
    return breaks;
}

// The trailing space counts towards the width. At 10 pixels a character and a width of 30, "ab cd"
// becomes two lines, as each word with its space takes all 30. "abcd" measures 50 and comes out as
// an empty line followed by the word, which the caller has to clip.
std::vector<wxString> WrapGridCellText(const wxString& text, int innerWidth,
                                       const std::function<int(const wxString&)>& measure) {
    std::vector<wxString> lines;
    wxStringTokenizer paragraphs(text, wxS("\n"), wxTOKEN_RET_EMPTY_ALL);
    while (paragraphs.HasMoreTokens()) {
        wxString line;
        int lineWidth = 0;
        wxStringTokenizer words(paragraphs.GetNextToken(), wxS(" \t\r\n"), wxTOKEN_STRTOK);
        while (words.HasMoreTokens()) {
            const wxString word = words.GetNextToken() + wxS(" ");
            const int wordWidth = measure(word);
            if (lineWidth + wordWidth <= innerWidth) {
                line += word;
                lineWidth += wordWidth;
                continue;
            }
            lines.push_back(line);
            line = word;
            lineWidth = wordWidth;
        }
        lines.push_back(line);
    }
    return lines;
}

// kAllLabels is a bit of its own and not the sum of the others, so it is tested separately; 16 and
// 15 lead to the same four settings. The grid is not owned and must outlive the printout.
wxGridPrintout::wxGridPrintout(wxGridEx* grid, int flags, const wxString& title) : wxPrintout(title), grid_(grid) {
    const bool all = (flags & kAllLabels) != 0;
    columnLabelsFirst_ = all || (flags & kColumnLabelsFirst) != 0;
    rowLabelsFirst_ = all || (flags & kRowLabelsFirst) != 0;
    columnLabelsEvery_ = all || (flags & kColumnLabelsEvery) != 0;
    rowLabelsEvery_ = all || (flags & kRowLabelsEvery) != 0;
}

void wxGridPrintout::ApplyScale() {
    wxDC* dc = GetDC();
    if (dc == nullptr) return;
    int pageWidthPixels = 0;
    int pageHeightPixels = 0;
    GetPageSizePixels(&pageWidthPixels, &pageHeightPixels);
    int printerX = 0;
    int printerY = 0;
    int screenX = 0;
    int screenY = 0;
    GetPPIPrinter(&printerX, &printerY);
    GetPPIScreen(&screenX, &screenY);
    const int dcWidth = dc->GetSize().x;
    scale_ = 1.0f;
    if (pageWidthPixels > 0 && screenX > 0) {
        // A context 4800 wide for a page of 4800 pixels, at 600 dots per inch against a screen of
        // 96, gives 6.25. A preview context only 1200 wide gives a quarter of that, so the layout
        // in logical units stays the same.
        scale_ = static_cast<float>(dcWidth) / static_cast<float>(pageWidthPixels) *
                 (static_cast<float>(printerX) / static_cast<float>(screenX));
    }
    // OnPreparePrinting divides by the scale, so zero must not get through; written this way the
    // test catches NaN too.
    if (!(scale_ > 0.0f)) scale_ = 1.0f;
    dc->SetUserScale(scale_, scale_);
}

void wxGridPrintout::ComputeBreaks(int pageWidth, int pageHeight) {
    pageWidth_ = pageWidth;
    pageHeight_ = pageHeight;
    std::vector<int> widths;
    for (int c = 0; c < grid_->GetNumberCols(); ++c) widths.push_back(grid_->GetColSize(c));
    std::vector<int> heights;
    for (int r = 0; r < grid_->GetNumberRows(); ++r) heights.push_back(grid_->GetRowSize(r));
    const int rowLabels = grid_->GetRowLabelSize();
    const int columnLabels = grid_->GetColLabelSize();
    // The labels cross over: row labels take width from the columns, column labels take height
    // from the rows. Labels on every page include the first, hence the "or" for the first band.
    columnBreaks_ = ComputeGridBreaks(widths, rowLabelsFirst_ || rowLabelsEvery_ ? rowLabels : 0,
                                      rowLabelsEvery_ ? rowLabels : 0, pageWidth);
    rowBreaks_ = ComputeGridBreaks(heights, columnLabelsFirst_ || columnLabelsEvery_ ? columnLabels : 0,
                                   columnLabelsEvery_ ? columnLabels : 0, pageHeight);
}

void wxGridPrintout::OnPreparePrinting() {
    ApplyScale();
    wxDC* dc = GetDC();
    if (dc == nullptr) return;
    const wxSize size = dc->GetSize();
    // Device pixels divided by the scale are logical units: 4800 / 6.25 = 768, less two margins of
    // 50 leaves 668.
    ComputeBreaks(static_cast<int>(size.x / scale_) - 2 * kPageMargin,
                  static_cast<int>(size.y / scale_) - 2 * kPageMargin);
}

int wxGridPrintout::GetPageCount() const {
    // This is 1 until ComputeBreaks has run, since both lists start out as a single 0.
    return static_cast<int>(columnBreaks_.size() * rowBreaks_.size());
}

bool wxGridPrintout::HasPage(int) { return true; }

void wxGridPrintout::GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) {
    *minPage = 1;
    *maxPage = GetPageCount();
    *selPageFrom = 1;
    *selPageTo = 1;
}

bool wxGridPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (dc == nullptr) return false;
    // The scale belongs to the context, and the page may be drawn on another one than was used for
    // preparing.
    ApplyScale();
    // The device origin is in device pixels, so the margin is scaled here; DrawPage can then start
    // at 0, 0.
    dc->SetDeviceOrigin(static_cast<int>(scale_ * kPageMargin), static_cast<int>(scale_ * kPageMargin));
    return DrawPage(*dc, page);
}

bool wxGridPrintout::ColumnLabelsOn(int rowBand) const { return (columnLabelsFirst_ && rowBand == 0) || columnLabelsEvery_; }

bool wxGridPrintout::RowLabelsOn(int columnBand) const { return (rowLabelsFirst_ && columnBand == 0) || rowLabelsEvery_; }

bool wxGridPrintout::DrawPage(wxDC& dc, int page) {
    const int columnBands = static_cast<int>(columnBreaks_.size());
    const int rowBand = (page - 1) / columnBands;
    const int columnBand = (page - 1) % columnBands;
    // The test for page < 1 is needed: with three column bands, page 0 gives -1 / 3 = 0, which
    // looks like a valid row band. Page 5 gives row band 1 and column band 1.
    if (page < 1 || rowBand >= static_cast<int>(rowBreaks_.size())) return false;
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    const auto [firstColumn, lastColumn] = BandRange(columnBreaks_, static_cast<size_t>(columnBand), grid_->GetNumberCols());
    const auto [firstRow, lastRow] = BandRange(rowBreaks_, static_cast<size_t>(rowBand), grid_->GetNumberRows());
    const bool columnLabels = ColumnLabelsOn(rowBand);
    const bool rowLabels = RowLabelsOn(columnBand);
    const int rowLabelWidth = rowLabels ? grid_->GetRowLabelSize() : 0;
    const int columnLabelHeight = columnLabels ? grid_->GetColLabelSize() : 0;
    const wxFont labelFont = grid_->GetLabelFont();
    const wxBrush labelBrush(*wxLIGHT_GREY);

    if (columnLabels) {
        dc.SetBrush(labelBrush);
        // The corner above the row labels belongs to neither label loop, so it is filled here.
        if (rowLabels) dc.DrawRectangle(0, 0, rowLabelWidth, columnLabelHeight);
        int x = rowLabelWidth;
        for (int c = firstColumn; c <= lastColumn; ++c) {
            const int width = grid_->GetColSize(c);
            DrawTextBox(dc, wxRect(x, 0, width, columnLabelHeight), grid_->GetColLabelValue(c), labelFont,
                        BoxAlign::kCentre);
            x += width;
        }
    }
    if (rowLabels) {
        dc.SetBrush(labelBrush);
        int y = columnLabelHeight;
        for (int r = firstRow; r <= lastRow; ++r) {
            const int height = grid_->GetRowSize(r);
            DrawTextBox(dc, wxRect(0, y, rowLabelWidth, height), grid_->GetRowLabelValue(r), labelFont,
                        BoxAlign::kCentre);
            y += height;
        }
    }
    dc.SetPen(*wxBLACK_PEN);
    int y = columnLabelHeight;
    for (int r = firstRow; r <= lastRow; ++r) {
        const int height = grid_->GetRowSize(r);
        int x = rowLabelWidth;
        for (int c = firstColumn; c <= lastColumn; ++c) {
            const int width = grid_->GetColSize(c);
            // Set for each cell, as the label brush or the previous cell's colour would otherwise
            // fill this one.
            dc.SetBrush(wxBrush(grid_->GetCellBackgroundColour(r, c)));
            DrawTextBox(dc, wxRect(x, y, width, height), grid_->GetCellText(r, c), grid_->GetCellFont(r, c),
                        BoxAlign::kTopLeft);
            x += width;
        }
        y += height;
    }
    return true;
}

}  // namespace qb
