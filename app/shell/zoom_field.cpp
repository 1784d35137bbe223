#include "app/shell/zoom_field.h"

#include <algorithm>
#include <cmath>

namespace qb {

double ClampFieldZoom(double wanted) { return std::clamp(wanted, kZoomFieldMinimum, kZoomFieldMaximum); }

wxString FormatZoomPercent(double zoom) {
    return wxString::Format(wxS("%d"), static_cast<int>(zoom * 100 + 0.5));
}

std::optional<double> ParseZoomPercent(const wxString& text) {
    wxString number = text;
    number.Trim(true).Trim(false);
    if (number.EndsWith(wxS("%"))) number.RemoveLast().Trim(true);
    double percent = 0;
    // The C locale: the field always shows its number with a point, whatever the language.
    if (number.empty() || !number.ToCDouble(&percent) || !std::isfinite(percent) || !(percent > 0)) return std::nullopt;
    return percent / 100;
}

}  // namespace qb
