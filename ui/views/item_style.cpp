#include "ui/views/item_style.h"

#include <cmath>
#include <limits>
#include <vector>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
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

namespace {

// Toolkit fonts made for item descriptions at a drawn size. Every image asks for its item's
// font on every paint; a fresh toolkit font each time is slow to make, and slower still to
// compare or measure with, because the toolkit caches its measurements per font object.
// Handing out copies of one font object per description keeps those caches warm and makes
// the drawing context's font comparisons pointer comparisons. GUI thread only, like drawing.
class ItemFontCache {
public:
    wxFont Get(const ktFontDescription& description, const HBReal& scale) {
        for (const Entry& entry : entries_) {
            if (entry.scale == scale.GetValue() && entry.description == description) return entry.font;
        }
        wxFont font = MakeFont(description);
        if (!font.IsOk()) font = *wxNORMAL_FONT;
        font.SetPointSize(ScaleAtLeastOne(font.GetPointSize(), scale));
        // A figure uses a handful of fonts; a zoom sweep must not grow the list without end.
        if (entries_.size() >= kMaxEntries) entries_.erase(entries_.begin());
        entries_.push_back({description, scale.GetValue(), font});
        return font;
    }

private:
    static constexpr std::size_t kMaxEntries = 32;
    struct Entry {
        ktFontDescription description;
        double scale;
        wxFont font;
    };
    std::vector<Entry> entries_;
};

}  // namespace

wxFont MakeItemFont(const ktItem* item, const ViewTransform* view) {
    if (item == nullptr) return *wxNORMAL_FONT;
    static ItemFontCache fonts;
    const int kind = item->GetDisplayKind();
    return fonts.Get(item->GetDisplayProperties().GetTextFont(kind), GetViewScaleFactor(view));
}

int GetItemCharWidth(dvDC* dc, const ViewTransform* view, const ktItem* item) {
    if (dc == nullptr || item == nullptr || !dc->HasDC()) return 0;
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
