#include "ui/views/item_style.h"

#include <cmath>
#include <limits>

#include "doc/items/display_kinds.h"
#include "doc/items/display_properties.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/items/item.h"
#include "ui/draw/dv_dc.h"
#include "ui/views/view_services.h"

namespace qb {

HBReal GetViewScaleFactor(const ViewTransform* view) {
    if (view == nullptr) return HBReal(1.0);
    return GetViewServices().GetViewScale(*view);
}

int ScaleAtLeastOne(int value, const HBReal& scale) {
    const double scaled = static_cast<double>(value) * scale.GetValue();
    // NaN and huge products must not reach the int conversion.
    if (!(scaled >= 1.0)) return 1;
    if (scaled >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(std::trunc(scaled));
}

wxFont MakeItemFont(const ktItem* item, const ViewTransform* view) {
    if (item == nullptr) return *wxNORMAL_FONT;
    const int kind = item->GetDisplayKind();
    wxFont font = MakeFont(item->GetDisplayProperties().GetTextFont(kind));
    if (!font.IsOk()) font = *wxNORMAL_FONT;
    font.SetPointSize(ScaleAtLeastOne(font.GetPointSize(), GetViewScaleFactor(view)));
    return font;
}

int GetItemCharWidth(dvDC* dc, const ViewTransform* view, const ktItem* item) {
    if (dc == nullptr || item == nullptr || dc->GetDC() == nullptr) return 0;
    return dc->GetCharWidthOf(MakeItemFont(item, view));
}

wxPen MakeScaledPen(const ktDisplayProperties& properties, int kind, const ViewTransform* view) {
    wxPen pen = MakePen(properties, kind);
    pen.SetWidth(ScaleAtLeastOne(pen.GetWidth(), GetViewScaleFactor(view)));
    return pen;
}

dvMathStyle MakeItemMathStyle(const ktItem* item, const ViewTransform* view) {
    dvMathStyle style;
    style.SetMode(dvMathStyle::kTypesetMode);
    style.SetFont(MakeItemFont(item, view));
    style.SetPenWidth(ScaleAtLeastOne(1, GetViewScaleFactor(view)));
    if (item != nullptr) {
        const ktDisplayProperties& properties = item->GetDisplayProperties();
        style.SetColour(ToWxColour(properties.GetTextColor(item->GetDisplayKind())));
        style.SetDigitCount(properties.GetDecimalDigits(kMathDisplayKind));
    }
    return style;
}

int RoundHalfAway(const HBReal& value) { return RoundToPixel(value); }

}  // namespace qb
