/*
 * Turns a figure's name into a file name in three passes: refused characters are replaced, both
 * ends are trimmed, and the length is capped.
 */
#include "repository/model/figure_file_name.h"

namespace qb {

namespace {

constexpr std::size_t kLongestStem = 100;

bool IsRefused(wxUniChar c) {
    const auto code = c.GetValue();
    if (code < 0x20 || code == 0x7f || (code >= 0x80 && code < 0xa0)) return true;
    return wxString(wxS("/\\:*?\"<>|")).Find(c) != wxNOT_FOUND;
}

bool IsTrimmed(wxUniChar c) { return c == '.' || c == ' ' || c == '_'; }

}  // namespace

wxString FigureFileName(const wxString& figureName, const wxString& extension) {
    wxString stem;
    for (const wxUniChar c : figureName) stem += IsRefused(c) ? wxUniChar('_') : c;
    // "../x" must not become a hidden or relative name.
    std::size_t first = 0;
    while (first < stem.length() && IsTrimmed(stem[first])) ++first;
    std::size_t end = stem.length();
    while (end > first && IsTrimmed(stem[end - 1])) --end;
    // Cutting at 100 characters can leave a dot or blank at the new end, hence the second trim.
    stem = stem.Mid(first, end - first).Left(kLongestStem);
    while (!stem.empty() && IsTrimmed(stem.Last())) stem.RemoveLast();
    if (stem.empty()) stem = wxS("Figure");
    return stem + extension;
}

}  // namespace qb
