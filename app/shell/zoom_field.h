// The status line's zoom field: the view's zoom as a whole percentage, which the user may
// overwrite to zoom the view there.
#pragma once

#include <optional>

#include <wx/string.h>

namespace qb {

// The zoom range the field accepts; a wanted zoom outside it is brought to its nearer end.
constexpr double kZoomFieldMinimum = 0.1;
constexpr double kZoomFieldMaximum = 8.0;

double ClampFieldZoom(double wanted);
// The zoom as the field shows it: a whole percentage without the sign, rounded half up.
wxString FormatZoomPercent(double zoom);
// The zoom a typed percentage asks for ("150", " 150 % ", "87.5"); nothing when the text
// is not a positive number.
std::optional<double> ParseZoomPercent(const wxString& text);

}  // namespace qb
