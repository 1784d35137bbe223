#include "ui/draw/direct_line.h"

#include <wx/dc.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "ui/draw/direct_target.h"
#include "ui/widgets/graphics/gcdc_ex.h"

namespace qb {

namespace {

// The widest pen drawn here, in pixels; wider lines are few and the context strokes them.
constexpr int kMaxDirectPenWidth = 6;
// Room for the pixels one row of such a line covers, at any slope and with its caps.
constexpr int kMaxRowSpan = 32;
// Ends farther off than this, in pixels, are left to the context to clip.
constexpr double kFar = 1e6;
// The rows holding a line's ends are sampled at this many heights (the context samples every
// row at fifteen).
constexpr int kEndRowSamples = 32;

// The stroke's outline seen along its major axis: "along" is the axis the line runs more
// steeply in (rows of pixels for a steep line, columns for a flat one), "across" the other.
// The line runs from a to b with a before b along.
class StrokeOutline {
public:
    StrokeOutline(double aAcross, double aAlong, double bAcross, double bAlong, double halfWidth, wxPenCap cap)
        : aAcross_(aAcross),
          aAlong_(aAlong),
          bAcross_(bAcross),
          bAlong_(bAlong),
          r_(halfWidth),
          round_(cap == wxCAP_ROUND) {
        const double dAcross = bAcross - aAcross;
        const double dAlong = bAlong - aAlong;
        length_ = std::hypot(dAcross, dAlong);
        tAcross_ = dAcross / length_;
        tAlong_ = dAlong / length_;
        slope_ = dAcross / dAlong;
        extension_ = cap == wxCAP_PROJECTING ? halfWidth : 0.0;
        // Where the ends' caps and the ends of the band about the line lie along.
        const double endReach = r_ * std::fabs(tAcross_);
        bodyStart_ = aAlong_ - extension_ * tAlong_ + endReach;
        bodyEnd_ = bAlong_ + extension_ * tAlong_ - endReach;
        first_ = aAlong_ - std::max(r_, extension_ * tAlong_ + endReach);
        last_ = bAlong_ + std::max(r_, extension_ * tAlong_ + endReach);
    }

    // The first and last coordinate along that the outline reaches.
    double First() const { return first_; }
    double Last() const { return last_; }

    // The rows [along, along + 1] from the first to before the last given here cross the
    // outline between its two long sides only, away from the ends.
    int FirstBodyRow() const { return static_cast<int>(std::ceil(bodyStart_)); }
    int EndOfBodyRows() const { return static_cast<int>(std::floor(bodyEnd_)); }

    // The long sides across at a coordinate along, left and right.
    double Left(double along) const { return aAcross_ + slope_ * (along - aAlong_) - r_ / tAlong_; }
    double Right(double along) const { return aAcross_ + slope_ * (along - aAlong_) + r_ / tAlong_; }
    double Slope() const { return slope_; }

    // The outline's section across at a coordinate along: the pen's band about the line cut
    // off square at the ends (or a half width beyond them, for projecting caps), joined by
    // the discs about the ends for round caps. False where the outline does not reach.
    bool Section(double along, double& low, double& high) const {
        bool any = BandSection(along, low, high);
        if (round_) {
            any = AddDisc(aAcross_, aAlong_, along, any, low, high);
            any = AddDisc(bAcross_, bAlong_, along, any, low, high);
        }
        return any;
    }

private:
    bool BandSection(double along, double& low, double& high) const {
        // Across the band: |n . (p - a)| <= r, with n the line's normal.
        low = Left(along);
        high = Right(along);
        // Between the ends: -e <= t . (p - a) <= length + e.
        const double intoAlong = tAlong_ * (along - aAlong_);
        const double from = -extension_ - intoAlong;
        const double to = length_ + extension_ - intoAlong;
        if (std::fabs(tAcross_) < 1e-12) return from <= 0.0 && to >= 0.0;
        double lowEnd = aAcross_ + from / tAcross_;
        double highEnd = aAcross_ + to / tAcross_;
        if (lowEnd > highEnd) std::swap(lowEnd, highEnd);
        low = std::max(low, lowEnd);
        high = std::min(high, highEnd);
        return low < high;
    }

    bool AddDisc(double centreAcross, double centreAlong, double along, bool any, double& low, double& high) const {
        const double d = along - centreAlong;
        if (std::fabs(d) >= r_) return any;
        const double half = std::sqrt(r_ * r_ - d * d);
        if (!any) {
            low = centreAcross - half;
            high = centreAcross + half;
            return true;
        }
        low = std::min(low, centreAcross - half);
        high = std::max(high, centreAcross + half);
        return true;
    }

    double aAcross_, aAlong_, bAcross_, bAlong_, r_;
    bool round_;
    double length_ = 0, tAcross_ = 0, tAlong_ = 0, slope_ = 0, extension_ = 0;
    double bodyStart_ = 0, bodyEnd_ = 0, first_ = 0, last_ = 0;
};

// Half the square of the positive part of u: the integral of max(t, 0) for t up to u.
inline double HalfSquarePositive(double u) {
    const double v = std::max(u, 0.0);
    return 0.5 * v * v;
}

// The area a row of the band leaves left of the line x = at across: the area between the
// left side (from l0 across at the row's top to l0 + slope at its bottom) and the right
// side (from r0), left of `at`. `inverseSlope` is 1 / slope, or 0 for sides straight down.
inline double AreaLeftOf(double at, double l0, double r0, double slope, double inverseSlope) {
    if (inverseSlope == 0.0) return std::max(at - l0, 0.0) - std::max(at - r0, 0.0);
    const double left = HalfSquarePositive(at - l0) - HalfSquarePositive(at - l0 - slope);
    const double right = HalfSquarePositive(at - r0) - HalfSquarePositive(at - r0 - slope);
    return (left - right) * inverseSlope;
}

// One row's covers of its pixels (0-255), from the pixel `start` across on: kept here, or
// in a table of body rows.
struct RowCover {
    int start = 0;
    int count = 0;
    const std::uint8_t* cover = nullptr;
    std::array<std::uint8_t, kMaxRowSpan> kept{};
};

// The whole number at or below a coordinate within the image's reach (see kFar), without
// the library's general floor.
inline int FloorOf(double v) {
    constexpr double kBias = 1 << 22;
    static_assert(kBias > 2 * kFar);
    return static_cast<int>(v + kBias) - static_cast<int>(kBias);
}

inline std::uint8_t CoverOfShare(double share) {
    return static_cast<std::uint8_t>(std::clamp(share, 0.0, 1.0) * 255.0 + 0.5);
}

// A row the two long sides cross from top to bottom, its left side starting at l0 across:
// exact shares of area between them, each pixel's the difference of the areas left of its
// two sides.
void CoverBodyRow(double l0, double width, double slope, double inverseSlope, RowCover& row) {
    const double r0 = l0 + width;
    row.start = FloorOf(std::min(l0, l0 + slope));
    row.count = std::min(kMaxRowSpan, FloorOf(std::max(r0, r0 + slope)) + 1 - row.start);
    double before = AreaLeftOf(row.start, l0, r0, slope, inverseSlope);
    for (int k = 0; k < row.count; ++k) {
        const double after = AreaLeftOf(row.start + k + 1, l0, r0, slope, inverseSlope);
        row.kept[k] = CoverOfShare(after - before);
        before = after;
    }
    row.cover = row.kept.data();
}

// The covers of body rows by where the row's leftmost reach falls within its pixel, in
// kPlaceSteps steps: the body rows of a long line differ in that only, and looking their
// covers up costs a fraction of working them out.
class BodyCoverTable {
public:
    static constexpr int kPlaceSteps = 32;

    BodyCoverTable(double width, double slope, double inverseSlope) : lead_(std::min(slope, 0.0)) {
        RowCover row;
        for (int q = 0; q < kPlaceSteps; ++q) {
            CoverBodyRow((q + 0.5) / kPlaceSteps - lead_, width, slope, inverseSlope, row);
            // Only the pixels the row covers at all are kept: the others need no blending.
            int first = 0;
            int end = row.count;
            while (first < end && row.kept[first] == 0) ++first;
            while (end > first && row.kept[end - 1] == 0) --end;
            Place& place = places_[q];
            place.offset = row.start + first;
            place.count = end - first;
            std::copy(row.kept.begin() + first, row.kept.begin() + end, place.covers.begin());
        }
    }

    void Cover(double l0, RowCover& row) const {
        const double reach = l0 + lead_;
        const int start = FloorOf(reach);
        const int q = std::min(kPlaceSteps - 1, static_cast<int>((reach - start) * kPlaceSteps));
        const Place& place = places_[q];
        row.start = start + place.offset;
        row.count = place.count;
        row.cover = place.covers.data();
    }

private:
    struct Place {
        int offset = 0;
        int count = 0;
        std::array<std::uint8_t, kMaxRowSpan> covers{};
    };
    double lead_;
    std::array<Place, kPlaceSteps> places_{};
};

// A row holding an end: the sections at a few heights through the row, each covering its
// pixels by the length it spans in them.
void CoverEndRow(const StrokeOutline& outline, double along, RowCover& row) {
    std::array<double, kEndRowSamples> lows{};
    std::array<double, kEndRowSamples> highs{};
    double least = 0, most = 0;
    int sections = 0;
    for (int k = 0; k < kEndRowSamples; ++k) {
        double low = 0, high = 0;
        if (!outline.Section(along + (k + 0.5) / kEndRowSamples, low, high)) continue;
        least = sections == 0 ? low : std::min(least, low);
        most = sections == 0 ? high : std::max(most, high);
        lows[sections] = low;
        highs[sections] = high;
        ++sections;
    }
    row.count = 0;
    row.cover = row.kept.data();
    if (sections == 0) return;
    row.start = static_cast<int>(std::floor(least));
    row.count = std::min(kMaxRowSpan, static_cast<int>(std::ceil(most)) - row.start);
    for (int k = 0; k < row.count; ++k) {
        double share = 0.0;
        for (int s = 0; s < sections; ++s) {
            const double left = std::max(lows[s], static_cast<double>(row.start + k));
            const double right = std::min(highs[s], static_cast<double>(row.start + k + 1));
            share += std::max(right - left, 0.0);
        }
        row.kept[k] = CoverOfShare(share / kEndRowSamples);
    }
}

// The four 8-bit channels of a pixel, each times a / 255 rounded, two channels to a
// multiplication, as the pixel library multiplies them.
inline std::uint32_t MultiplyChannels(std::uint32_t x, std::uint32_t a) {
    std::uint32_t t = (x & 0xff00ffu) * a + 0x800080u;
    t = ((t + ((t >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
    x = ((x >> 8) & 0xff00ffu) * a + 0x800080u;
    x = (x + ((x >> 8) & 0xff00ffu)) & 0xff00ff00u;
    return x | t;
}

// The channels of two pixels added, each held at 255.
inline std::uint32_t AddChannelsSaturated(std::uint32_t x, std::uint32_t y) {
    const auto addPair = [](std::uint32_t a, std::uint32_t b) {
        std::uint32_t t = a + b;
        t |= 0x10000100u - ((t >> 8) & 0xff00ffu);
        return t & 0xff00ffu;
    };
    return addPair(x & 0xff00ffu, y & 0xff00ffu) | (addPair((x >> 8) & 0xff00ffu, (y >> 8) & 0xff00ffu) << 8);
}

// The colour (premultiplied by its opacity) over the pixel through a coverage of 0-255: the
// blend the context's stroke ends in, the source through the coverage mask over the pixel.
inline void BlendPixel(std::uint32_t& pixel, std::uint32_t colour, std::uint32_t coverage) {
    const std::uint32_t source = MultiplyChannels(colour, coverage);
    pixel = AddChannelsSaturated(MultiplyChannels(pixel, 255u - (source >> 24)), source);
}

// An opaque colour over the pixel through a coverage of 0-255: the same blend, in which the
// pixel keeps 255 - coverage of itself.
inline void BlendOpaquePixel(std::uint32_t& pixel, std::uint32_t colour, std::uint32_t coverage) {
    const std::uint32_t keep = 255u - coverage;
    std::uint32_t rb = (colour & 0xff00ffu) * coverage + (pixel & 0xff00ffu) * keep + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
    std::uint32_t ag = ((colour >> 8) & 0xff00ffu) * coverage + ((pixel >> 8) & 0xff00ffu) * keep + 0x800080u;
    ag = (ag + ((ag >> 8) & 0xff00ffu)) & 0xff00ff00u;
    pixel = ag | rb;
}

// The rows of the outline within a clip box, laid into the image. `steep` says that along
// runs down the image's rows (the line is steeper than 45 degrees); else along runs across
// its columns and the box is read the other way about.
void StrokeWithin(const StrokeOutline& outline, const PixelBox& clip, bool steep, unsigned char* data, int stride,
                  std::uint32_t colour) {
    const int alongLow = steep ? clip.y1 : clip.x1;
    const int alongHigh = steep ? clip.y2 : clip.x2;
    const int acrossLow = steep ? clip.x1 : clip.y1;
    const int acrossHigh = steep ? clip.x2 : clip.y2;
    const int first = std::max(alongLow, static_cast<int>(std::floor(outline.First())));
    const int last = std::min(alongHigh, static_cast<int>(std::ceil(outline.Last())));
    const double slope = outline.Slope();
    const double inverseSlope = std::fabs(slope) < 1e-9 ? 0.0 : 1.0 / slope;
    const double width = outline.Right(0.0) - outline.Left(0.0);
    const bool opaque = (colour >> 24) == 255u;
    // One step across is one pixel along a row of the image for a steep line, one row down
    // for a flat one.
    const std::ptrdiff_t acrossStep = steep ? 4 : stride;
    const std::ptrdiff_t alongStep = steep ? stride : 4;
    const auto blendRow = [&](int j, const RowCover& row) {
        const int from = std::max(acrossLow, row.start);
        const int to = std::min(acrossHigh, row.start + row.count);
        unsigned char* const rowStart = data + j * alongStep;
        // A coverage of 0 leaves the pixel as it was.
        for (int i = from; i < to; ++i) {
            auto& pixel = *reinterpret_cast<std::uint32_t*>(rowStart + i * acrossStep);
            if (opaque)
                BlendOpaquePixel(pixel, colour, row.cover[i - row.start]);
            else
                BlendPixel(pixel, colour, row.cover[i - row.start]);
        }
    };
    const int bodyFirst = std::clamp(outline.FirstBodyRow(), first, std::max(first, last));
    const int bodyEnd = std::clamp(outline.EndOfBodyRows(), bodyFirst, std::max(bodyFirst, last));
    RowCover row;
    for (int j = first; j < bodyFirst; ++j) {
        CoverEndRow(outline, j, row);
        blendRow(j, row);
    }
    // The body rows of a line straight down all cover the same pixels alike; those of any
    // other long line look their covers up.
    const bool straight = inverseSlope == 0.0;
    std::optional<BodyCoverTable> table;
    if (!straight && bodyEnd - bodyFirst >= 2 * BodyCoverTable::kPlaceSteps) table.emplace(width, slope, inverseSlope);
    double left = outline.Left(bodyFirst);
    if (straight && bodyFirst < bodyEnd) CoverBodyRow(left, width, slope, inverseSlope, row);
    for (int j = bodyFirst; j < bodyEnd; ++j, left += slope) {
        if (table)
            table->Cover(left, row);
        else if (!straight)
            CoverBodyRow(left, width, slope, inverseSlope, row);
        blendRow(j, row);
    }
    for (int j = bodyEnd; j < last; ++j) {
        CoverEndRow(outline, j, row);
        blendRow(j, row);
    }
}

// The pen's colour premultiplied by its opacity, packed as the image keeps its pixels.
std::uint32_t PremultipliedColour(const wxColour& colour) {
    const std::uint32_t alpha = colour.Alpha();
    const std::uint32_t opaque = (alpha << 24) | (static_cast<std::uint32_t>(colour.Red()) << 16) |
                                 (static_cast<std::uint32_t>(colour.Green()) << 8) | colour.Blue();
    return (MultiplyChannels(opaque, alpha) & 0x00ffffffu) | (alpha << 24);
}

// A plain solid pen of a few pixels, its width in pixels; 0 for any other.
int PlainPenWidth(const wxPen& pen) {
    if (!pen.IsOk() || pen.GetStyle() != wxPENSTYLE_SOLID) return 0;
    const int width = pen.GetWidth();
    return width >= 1 && width <= kMaxDirectPenWidth ? width : 0;
}

}  // namespace

bool StrokeLineDirectly(wxGraphicsContext& gc, const wxPen& pen, double x1, double y1, double x2, double y2) {
    const int width = PlainPenWidth(pen);
    if (width == 0) return false;
    auto* cr = static_cast<cairo_t*>(gc.GetNativeContext());
    if (cr == nullptr || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER ||
        cairo_get_antialias(cr) != CAIRO_ANTIALIAS_DEFAULT)
        return false;
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return false;
    // A line of no length is a dot or nothing, as the cap decides: the context knows which.
    if (x1 == x2 && y1 == y2) return false;
    DirectTarget target;
    if (!PrepareDirectTarget(cr, target)) return false;
    // The context strokes lines of an odd width half a pixel off the coordinates, which puts
    // a line between whole coordinates on whole pixels.
    const double offset = gc.ShouldOffset() ? 0.5 : 0.0;
    const double ax = x1 + target.shiftX + offset;
    const double ay = y1 + target.shiftY + offset;
    const double bx = x2 + target.shiftX + offset;
    const double by = y2 + target.shiftY + offset;
    // Far-off ends are the context's to clip.
    if (std::max({std::fabs(ax), std::fabs(ay), std::fabs(bx), std::fabs(by)}) > kFar) return false;
    const bool steep = std::fabs(by - ay) >= std::fabs(bx - ax);
    const bool reversed = steep ? by < ay : bx < ax;
    const double fromAcross = steep ? (reversed ? bx : ax) : (reversed ? by : ay);
    const double fromAlong = steep ? (reversed ? by : ay) : (reversed ? bx : ax);
    const double toAcross = steep ? (reversed ? ax : bx) : (reversed ? ay : by);
    const double toAlong = steep ? (reversed ? ay : by) : (reversed ? ax : bx);
    const StrokeOutline outline(fromAcross, fromAlong, toAcross, toAlong, 0.5 * width, pen.GetCap());
    const std::uint32_t colour = PremultipliedColour(pen.GetColour());
    unsigned char* data = cairo_image_surface_get_data(target.surface);
    const int stride = cairo_image_surface_get_stride(target.surface);
    for (const PixelBox& clip : target.clips)
        if (!clip.IsEmpty()) StrokeWithin(outline, clip, steep, data, stride, colour);
    // The pixels changed lie within the line's box, widened by the pen.
    const int reach = width + 1;
    const PixelBox box{
        static_cast<int>(std::floor(std::min(ax, bx))) - reach, static_cast<int>(std::floor(std::min(ay, by))) - reach,
        static_cast<int>(std::ceil(std::max(ax, bx))) + reach, static_cast<int>(std::ceil(std::max(ay, by))) + reach};
    for (const PixelBox& clip : target.clips) {
        const PixelBox changed = box.Intersect(clip);
        if (!changed.IsEmpty())
            cairo_surface_mark_dirty_rectangle(target.surface, changed.x1, changed.y1, changed.x2 - changed.x1,
                                               changed.y2 - changed.y1);
    }
    return true;
}

bool StrokeLineDirectly(wxDC& dc, int x1, int y1, int x2, int y2) {
    wxGraphicsContext* gc = GetGraphicsDCContext(dc);
    if (gc == nullptr || dc.GetLogicalFunction() != wxCOPY) return false;
    if (!StrokeLineDirectly(*gc, dc.GetPen(), x1, y1, x2, y2)) return false;
    dc.CalcBoundingBox(x1, y1);
    dc.CalcBoundingBox(x2, y2);
    return true;
}

}  // namespace qb
