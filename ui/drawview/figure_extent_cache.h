#pragma once

// ktFigureExtentCache: the figure's extent as the draw view last measured it, kept until
// the figure or the view changes. Measuring walks every item and records the drawn ones
// afresh, which costs a good share of a repaint; the scroll bars, fitting and the exports
// ask for it after every zoom, pan, scale and size change, often several times for one
// command with nothing changed in between.
//
// An extent is kept with everything it was measured under (ktFigureExtentKey): the
// document and its generation (raised by every change of the figure), the view's
// transforms (zoom, pan, resolution, the world's scale and place on the page), the
// canvas's size, the page's device rectangle and whether only the canvas counts. Any of
// them differing measures afresh.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include <wx/gdicmn.h>

namespace qb {

class ktDoc;
class ViewTransform;

struct ktFigureExtentKey {
    const ktDoc* document = nullptr;
    std::uint64_t generation = 0;
    // The world-to-device and page-to-device mappings' matrices (their first two rows).
    std::array<double, 12> mappings{};
    wxSize canvas;
    wxRect page;
    bool clipToWindow = false;

    // The key of a measure under the transform now.
    static ktFigureExtentKey Of(const ktDoc& document, const ViewTransform& transform, const wxSize& canvas,
                                const wxRect& page, bool clipToWindow);
    bool operator==(const ktFigureExtentKey& other) const;
    bool operator!=(const ktFigureExtentKey& other) const { return !(*this == other); }
};

class ktFigureExtentCache {
public:
    // The extent kept under the key, or else the one measure gives, kept when keep is
    // true (a figure still being read is not worth keeping).
    wxRect Get(const ktFigureExtentKey& key, const std::function<wxRect()>& measure, bool keep);
    // Nothing is kept any more.
    void Clear();
    // How many times the extent was asked for, and how many of them measured the figure
    // rather than taking what was kept.
    unsigned GetAskCount() const { return asks_; }
    unsigned GetMeasureCount() const { return measures_; }

private:
    struct Entry {
        ktFigureExtentKey key;
        wxRect extent;
    };
    // One for the whole figure, one for what lies inside the canvas.
    std::array<std::optional<Entry>, 2> entries_;
    unsigned asks_ = 0;
    unsigned measures_ = 0;
};

}  // namespace qb
