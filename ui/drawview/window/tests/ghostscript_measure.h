#pragma once

// Ghostscript's measure of what a PostScript or EPS file draws: the bounding box of the
// marks on each page, in points from the page's bottom-left corner.

#include <cstdio>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/utils.h>

namespace qb::drawview_window_test {

struct PageMarks {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};

// One box per page, in page order; empty when Ghostscript could not run or read the file.
inline std::vector<PageMarks> GhostscriptPageMarks(const wxString& path) {
    wxArrayString output;
    wxArrayString errors;
    std::vector<PageMarks> pages;
    const long code = wxExecute("gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=bbox \"" + path + "\"", output, errors,
                                wxEXEC_SYNC | wxEXEC_NODISABLE);
    if (code != 0) return pages;
    for (const wxString& line : errors) {
        PageMarks box;
        if (std::sscanf(line.utf8_str(), "%%%%BoundingBox: %d %d %d %d", &box.x0, &box.y0, &box.x1, &box.y1) == 4)
            pages.push_back(box);
    }
    return pages;
}

}  // namespace qb::drawview_window_test
