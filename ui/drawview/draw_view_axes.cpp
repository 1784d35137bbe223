// ktDrawView: the tick marks and numbers along the axis lines. The image of each axis line
// draws the line and then asks the view for its ticks, because only the view knows the
// spacing that suits its size and zoom. The spacing comes from the same rule as the grid,
// so ticks and grid lines coincide; numbers are written as decimals, degrees or fractions
// of pi as the axis item asks.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/pen.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/items/line_items.h"
#include "engine/numeric/big_integer.h"
#include "ui/draw/dv_dc.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/kept_axes_layer.h"
#include "ui/notation/text_pictures.h"
#include "ui/views/item_style.h"
#include "ui/widgets/symbol_table.h"

namespace qb {

namespace {

// The half turn the angle labels are written against, to the digits the labels rely on.
constexpr double kTickLabelPi = 3.141592653589793;
// Major ticks closer than this many pixels are not drawn, nor minor ticks closer than
// this in between.
constexpr int kTickMinPixels = 5;
// Radian labels at integers this small are exact; larger ones keep 15 significant digits.
constexpr double kTickSmallIntLimit = 32767.0;

// trunc(v) clamped to the int range: a label position far off still prints a number.
int TruncateTickValue(double v) {
    if (std::isnan(v)) return 0;
    const double t = std::trunc(v);
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

wxString FormatTickNumber(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return wxString::FromUTF8(buffer);
}

// The symbol table's character for a symbol command ("SYMBOL_DEGREES"), as text.
wxString TickSymbol(const char* command) {
    const std::uint16_t c = ktSymbolTable::Program().GetCharacter(CommandId(command));
    return c == 0 ? wxString() : wxString(wxUniChar(c));
}

// The whole number k as an exact integer: small ones directly, larger ones from their
// first 15 significant digits (a double holds no more).
BigInteger TickMultipleAsInteger(double k) {
    if (k >= -kTickSmallIntLimit - 1.0 && k <= kTickSmallIntLimit) return BigInteger(static_cast<std::int32_t>(k));
    const bool negative = k < 0.0;
    const double magnitude = std::fabs(k);
    std::string digits;
    if (magnitude < 1e15) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
        digits = buffer;
    } else {
        // d.dddddddddddddde+XX: the 15 digits, then zeros up to the exponent.
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.14e", magnitude);
        const std::string text = buffer;
        const std::size_t e = text.find('e');
        digits = text.substr(0, 1) + text.substr(2, e - 2);
        const int exponent = std::stoi(text.substr(e + 1));
        digits.append(static_cast<std::size_t>(std::max(0, exponent - 14)), '0');
    }
    const std::wstring wide(digits.begin(), digits.end());
    return BigInteger((negative ? L"-" : L"") + wide);
}

wxString FormatDegreeLabel(double pos) {
    const double h = pos * 360.0 / (kTickLabelPi + kTickLabelPi);
    const int r = ViewTransform::RoundToInt(HBReal(h));
    const wxString number = std::fabs(h - r) > 0.1 ? FormatTickNumber("%.1f", h) : wxString::Format(wxS("%d"), r);
    return number + TickSymbol("SYMBOL_DEGREES");
}

// pos as k pi / d in lowest terms, d following the spacing (pi/32 ... pi).
wxString FormatRadianLabel(double major, double pos) {
    int denominator = 1;
    if (major <= kTickLabelPi / 32) {
        denominator = 32;
    } else if (major <= kTickLabelPi / 16) {
        denominator = 16;
    } else if (major <= kTickLabelPi / 8) {
        denominator = 8;
    } else if (major <= kTickLabelPi / 4) {
        denominator = 4;
    } else if (major <= kTickLabelPi / 2) {
        denominator = 2;
    }
    // Spacings above pi are whole multiples of pi.
    const double unit = std::min(major, kTickLabelPi);
    BigInteger k = TickMultipleAsInteger(std::round(pos / unit));
    BigInteger d(static_cast<std::int32_t>(denominator));
    const BigInteger g = BigInteger::Gcd(k, d);
    if (!g.IsZero()) {
        k = BigInteger::Quotient(k, g);
        d = BigInteger::Quotient(d, g);
    }
    // The origin carries no label; should a caller ask, 0 is written as 0, not as pi.
    if (k.IsZero()) return wxS("0");
    wxString text;
    if (k.IsNegative()) {
        text += wxS("-");
        k.Negate();
    }
    if (k.CompareSmall(1) == BigInteger::kGreater) text += wxString(k.ToString());
    text += TickSymbol("SYMBOL_LC_PI");
    if (d.CompareSmall(1) == BigInteger::kGreater) text += wxS("/") + wxString(d.ToString());
    return text;
}

wxString FormatDecimalLabel(double major, double pos) {
    if (major < 1.0) {
        const int places = TruncateTickValue(std::fabs(std::floor(std::log10(std::fabs(major)))));
        return FormatTickNumber(wxString::Format(wxS("%%.%df"), places).utf8_str(), pos);
    }
    const int m = ktDrawView::CountDecimalDigits(ViewTransform::RoundToInt(HBReal(major)));
    if (m < 6) return wxString::Format(wxS("%d"), TruncateTickValue(pos));
    // Spacings of a million and more: exponent form, with as many places as the position
    // has digits beyond the spacing's.
    const int u = ktDrawView::CountDecimalDigits(ViewTransform::RoundToInt(HBReal(pos))) - m;
    if (u > 0) return FormatTickNumber(wxString::Format(wxS("%%.%de"), u).utf8_str(), pos);
    return FormatTickNumber("%.0e", pos);
}

// The device point of a position along the axis.
wxPoint TickDevicePoint(const ViewTransform& transform, bool horizontal, double pos) {
    const s_point world = horizontal ? s_point(HBReal(pos), HBReal(0.0)) : s_point(HBReal(0.0), HBReal(pos));
    return transform.WorldToDevicePoint(world);
}

// How far a tick's or a number's pixels may reach beyond its line or box: anti-aliased
// edges and glyphs that lean out of their box.
constexpr int kTickEdgeRoom = 2;

// Whether the context's clips leave nothing of the rectangle grown by the room: a kept
// picture drawn again in a few strips asks for every tick along the axes, and most of
// them lie elsewhere. Drawing off (the pass that records shapes) skips nothing.
bool ClippedAway(const dvDC& dc, const wxRect& r, int room) {
    return dc.IsDrawingEnabled() && dc.IsClippedAway(wxRect(r).Inflate(room, room));
}

// How far the current pen reaches beyond a line's ends; a context that has no pen yet
// (a measuring pass) reaches one pixel.
int PenReach(const dvDC& dc) {
    const wxPen& pen = dc.GetPen();
    return pen.IsOk() ? pen.GetWidth() : 1;
}

// A tick of half length len across the axis at the device point.
void DrawTickMark(dvDC& dc, const ktDrawView::TickRecord& t, bool horizontal, const wxPoint& p, int len) {
    const wxPoint centre = horizontal ? wxPoint(p.x, t.originY) : wxPoint(t.originX, p.y);
    const wxSize half = horizontal ? wxSize(0, len) : wxSize(len, 0);
    // The pen's caps may reach half its width beyond the ends.
    const wxRect line(centre - half, centre + half);
    if (ClippedAway(dc, line, PenReach(dc) + kTickEdgeRoom)) return;
    if (horizontal) {
        dc.DrawLine(p.x, t.originY - len, p.x, t.originY + len);
    } else {
        dc.DrawLine(t.originX - len, p.y, t.originX + len, p.y);
    }
}

// The font and text colour the dc had, put back when the ticks are done: the items drawn
// after the axis must not write in the tick labels' font.
class TickTextStyleSaver {
public:
    explicit TickTextStyleSaver(dvDC& dc) : dc_(dc) {
        if (const wxDC* device = dc.GetDC()) {
            font_ = device->GetFont();
            colour_ = device->GetTextForeground();
        }
    }
    ~TickTextStyleSaver() {
        if (dc_.GetDC() == nullptr) return;
        if (font_.IsOk()) dc_.SetFont(font_);
        if (colour_.IsOk()) dc_.SetTextForeground(colour_);
    }
    TickTextStyleSaver(const TickTextStyleSaver&) = delete;
    TickTextStyleSaver& operator=(const TickTextStyleSaver&) = delete;

private:
    dvDC& dc_;
    wxFont font_;
    wxColour colour_;
};

// The room a label keeps from its tick: half a character of the labels' font each way.
// Measured once per walk along an axis, not once per label.
struct TickLabelRoom {
    int halfWidth = 0;
    int halfHeight = 0;
};

TickLabelRoom RoomOf(const wxSize& charSize) { return {charSize.x / 2, charSize.y / 2}; }

TickLabelRoom MeasureTickLabelRoom(dvDC& dc) { return RoomOf(wxSize(dc.GetCharWidth(), dc.GetCharHeight())); }

// The ticks' pen and the numbers' font and colour. Pen and font grow with the zoom; the
// tick lengths follow the unrounded pen width.
struct TickStyle {
    wxPen pen;
    double lineWidth = 0.0;
    wxFont font;
    wxColour colour;
};

TickStyle MakeTickStyle(const ktDrawView& view, const ktDisplayProperties& axisProps, double zoom) {
    TickStyle style;
    style.pen = MakePen(axisProps, kAxesDisplayKind);
    style.lineWidth = style.pen.GetWidth() * zoom;
    style.pen.SetWidth(std::max(1, TruncateTickValue(style.lineWidth)));
    ktFontDescription font = axisProps.GetTextFont(kAxesDisplayKind);
    font.pointSize = std::max(1, TruncateTickValue(font.pointSize * zoom));
    style.font = view.GetTickLabelFont(font);
    style.colour = ToWxColour(axisProps.GetTextColor(kAxesDisplayKind));
    return style;
}

// One label beside its anchor. The text is placed by its size, which comes with its
// picture on the screen: neither the pass that records shapes nor the one that draws
// measures the text again while the zoom stays.
void PlaceTickLabel(dvDC& dc, const wxString& text, const TickLabelRoom& room, int majorDev, const wxPoint& anchor,
                    int placement, bool alternate) {
    if (text.empty()) return;
    ktTextPlacement label(dc, text);
    const int w = label.GetExtent().x;
    const int h = label.GetExtent().y;
    int x = anchor.x;
    int y = anchor.y;
    // Labels wider than the spacing would touch their neighbours: every other one moves
    // a row further from the axis.
    const bool secondRow = alternate && room.halfWidth + w > majorDev;
    switch (placement) {
        case ktDrawView::kLabelLeft:
            x -= room.halfWidth + w;
            y -= room.halfHeight;
            break;
        case ktDrawView::kLabelRight:
            x += room.halfWidth;
            y -= room.halfHeight;
            break;
        case ktDrawView::kLabelAbove:
            x -= w / 2;
            y -= room.halfHeight + h;
            if (secondRow) y -= h;
            break;
        case ktDrawView::kLabelBelow:
            x -= w / 2;
            y += room.halfHeight;
            if (secondRow) y += h;
            break;
        default:
            break;
    }
    if (ClippedAway(dc, wxRect(x, y, w, h), kTickEdgeRoom)) return;
    label.DrawAt(s_point(HBReal(x), HBReal(y)));
}

// The walk of DrawTicks, with the labels' room measured by the caller.
void WalkTicks(dvDC& dc, const ViewTransform& transform, const ktDrawView::TickRecord& t, const TickLabelRoom& room) {
    const s_region region = transform.GetRegion();
    const bool horizontal = t.dirX != 0;
    const bool positive = t.dirX > 0 || t.dirY > 0;
    const double low = (horizontal ? region.left : region.bottom).GetValue();
    const double high = (horizontal ? region.right : region.top).GetValue();
    const double spacing = t.major.GetValue();
    // A spacing that is not a positive number would never leave the region.
    if (!(spacing > 0.0) || !std::isfinite(spacing) || !std::isfinite(low) || !std::isfinite(high)) return;
    const double step = positive ? spacing : -spacing;
    const double minorStep = positive ? t.minor.GetValue() : -t.minor.GetValue();
    const auto inside = [low, high](double v) { return low <= v && v <= high; };

    // The walk starts at the origin; when the region lies far ahead, the intervals before
    // it are skipped (keeping the alternation of the label rows) rather than walked one
    // by one.
    double pos = 0.0;
    bool alternate = true;
    const double ahead = positive ? low : -high;
    if (ahead > 2.0 * spacing) {
        const double skipped = std::floor(ahead / spacing) - 1.0;
        pos = skipped * step;
        alternate = std::fmod(skipped, 2.0) == 0.0;
    }
    for (;;) {
        if (positive ? pos > high : pos < low) break;
        if (pos != 0.0 && inside(pos)) {
            const wxPoint p = TickDevicePoint(transform, horizontal, pos);
            DrawTickMark(dc, t, horizontal, p, t.tickLen);
            if (t.showLabels) {
                const wxPoint anchor =
                    horizontal ? wxPoint(p.x, t.originY + t.tickLen) : wxPoint(t.originX + t.tickLen, p.y);
                PlaceTickLabel(dc, ktDrawView::FormatTickLabel(t.major, HBReal(pos), t.units), room, t.majorDev, anchor,
                               t.placement, alternate);
            }
        }
        if (t.minorCount != 0) {
            double q = pos;
            for (int i = 1; i < t.minorCount; ++i) {
                q += minorStep;
                if (inside(q)) DrawTickMark(dc, t, horizontal, TickDevicePoint(transform, horizontal, q), t.minorLen);
            }
        }
        pos += step;
        alternate = !alternate;
    }
}

}  // namespace

int ktDrawView::AxisUnitKind(int units) {
    switch (units) {
        case 1:
            return 0;
        case 2:
            return 1;
        default:
            return 2;
    }
}

wxRect ktDrawView::GetDrawRect(bool forPage) const {
    if (forPage) {
        // All zero when the page's rectangles cannot be worked out: nothing is drawn for
        // the page rather than something in the wrong place.
        wxRect page;
        wxRect printable;
        return GetPageDeviceRects(page, printable) ? page : wxRect();
    }
    const ktCanvas* canvas = canvas_.get();
    return canvas ? canvas->GetRect() : wxRect();
}

int ktDrawView::ChooseMinorSubdivisions(int requested, const HBReal& major, const HBReal& minLength,
                                        int unitKind) {
    const double spacing = major.GetValue();
    const double minLen = minLength.GetValue();
    if (requested == kAutomaticSubdivisions) {
        static constexpr int kDecimalCandidates[] = {10, 5, 2};
        static constexpr int kAngleCandidates[] = {8, 4, 2};
        const int* candidates = nullptr;
        if (unitKind == 2) {
            candidates = kDecimalCandidates;
        } else if (unitKind == 0 || unitKind == 1) {
            candidates = kAngleCandidates;
        } else {
            return 0;
        }
        for (int i = 0; i < 3; ++i) {
            if (spacing / candidates[i] >= minLen) return candidates[i];
        }
        return 0;
    }
    if (requested == 0) return 0;
    return spacing / requested < minLen ? 0 : requested;
}

int ktDrawView::GetMinorSubdivisions(int requested, int minPixels, int unitKind, bool forPage) const {
    const ViewTransform* t = GetTransform();
    if (!t) return requested;
    const wxRect r = GetDrawRect(forPage);
    const HBReal major = t->GridSpacing(r.width, r.height, unitKind);
    const HBReal minLength(minPixels * t->WorldSizeOfPixel().x.GetValue());
    return ChooseMinorSubdivisions(requested, major, minLength, unitKind);
}

void ktDrawView::DrawAxisTicks(dvDC& dc, const ktDisplayProperties& axisProps, bool forPage, int axisFlags) {
    // The document's axis items are brought in line with the view's axes settings by the
    // axes commands, not here: the ticks go by the block the axis image hands in.
    const ViewTransform* transform = GetTransform();
    if (!axesProperties_.GetVisible(kAxesDisplayKind) || !transform || !canvas_) return;

    const TickStyle style = MakeTickStyle(*this, axisProps, transform->GetZoom().GetValue());
    const double lw = style.lineWidth;
    dc.SetPen(style.pen);
    const TickTextStyleSaver savedTextStyle(dc);
    if (style.font.IsOk()) dc.SetFont(style.font);
    if (style.colour.IsOk()) dc.SetTextForeground(style.colour);

    const wxPoint origin = transform->WorldToDevicePoint(s_point(HBReal(0.0), HBReal(0.0)));
    const wxRect r = GetDrawRect(forPage);
    const int units = axisProps.GetAxisUnits(kAxesDisplayKind);
    const int unitKind = AxisUnitKind(units);

    TickRecord t;
    if (ticksFrozen_) {
        const auto stored = tickRecords_.find(axisFlags);
        if (stored != tickRecords_.end()) t = stored->second;
        t.majorDev = transform->WorldToDeviceSize(s_vector(t.major, t.major)).GetWidth();
    } else {
        const HBReal major = transform->GridSpacing(r.width, r.height, unitKind);
        const int d = transform->WorldToDeviceSize(s_vector(major, major)).GetWidth();
        t.majorDev = d;
        if (d >= kTickMinPixels) {
            HBReal minor = major;
            const int n = GetMinorSubdivisions(axisProps.GetAxisSubdivisions(kAxesDisplayKind), kTickMinPixels,
                                               unitKind, forPage);
            if (n != 0) minor = HBReal(major.GetValue() / n);
            t.minorCount = n;
            t.units = units;
            t.major = major;
            t.minor = minor;
            t.placement = kLabelBelow;
            t.showLabels = axisProps.GetAxisLabels(kAxesDisplayKind);
            t.dirY = 0;
        }
        tickRecords_[axisFlags] = t;
    }
    if (t.majorDev < kTickMinPixels) return;

    t.originX = origin.x;
    t.originY = origin.y;
    t.tickLen = TruncateTickValue(2.0 * lw);
    t.minorLen = TruncateTickValue(lw);
    // Measured once for the four walks, by the font object the view keeps.
    TickLabelRoom room;
    if (t.showLabels) room = style.font.IsOk() ? RoomOf(dc.GetCharSizeOf(style.font)) : MeasureTickLabelRoom(dc);
    if (axisFlags & kHorizontalAxisTicks) {
        t.dirX = 1;
        WalkTicks(dc, *transform, t, room);
        t.dirX = -1;
        WalkTicks(dc, *transform, t, room);
    }
    if (axisFlags & kVerticalAxisTicks) {
        t.placement = kLabelRight;
        t.dirX = 0;
        t.dirY = 1;
        WalkTicks(dc, *transform, t, room);
        t.dirY = -1;
        WalkTicks(dc, *transform, t, room);
    }
}

wxFont ktDrawView::GetTickLabelFont(const ktFontDescription& font) const {
    for (const auto& [description, made] : tickLabelFonts_)
        if (description == font) return made;
    // A few: the two axes may write in different fonts; zooming makes new sizes.
    constexpr std::size_t kKeptFonts = 4;
    if (tickLabelFonts_.size() >= kKeptFonts) tickLabelFonts_.erase(tickLabelFonts_.begin());
    tickLabelFonts_.emplace_back(font, MakeFont(font));
    return tickLabelFonts_.back().second;
}

ktAxisDrawingStyle ktDrawView::GetAxisDrawingStyle(const ktLineAxis& axis) const {
    ktAxisDrawingStyle drawing;
    const ViewTransform* transform = GetTransform();
    if (transform == nullptr) return drawing;
    const ktDisplayProperties& own = axis.GetDisplayProperties();
    drawing.linePen = MakeScaledPen(own, axis.GetDisplayKind(), transform);
    const TickStyle ticks = MakeTickStyle(*this, own, transform->GetZoom().GetValue());
    drawing.tickPen = ticks.pen;
    drawing.labelFont = ticks.font;
    drawing.labelColour = ticks.colour;
    drawing.units = own.GetAxisUnits(kAxesDisplayKind);
    drawing.subdivisions = own.GetAxisSubdivisions(kAxesDisplayKind);
    drawing.labels = own.GetAxisLabels(kAxesDisplayKind);
    drawing.ticksShown = axesProperties_.GetVisible(kAxesDisplayKind);
    return drawing;
}

void ktDrawView::DrawTicks(dvDC& dc, const ViewTransform& transform, const TickRecord& t) {
    WalkTicks(dc, transform, t, t.showLabels ? MeasureTickLabelRoom(dc) : TickLabelRoom());
}

wxString ktDrawView::FormatTickLabel(const HBReal& major, const HBReal& pos, int units) {
    const double spacing = major.GetValue();
    if (!(spacing > 0.0) || !std::isfinite(spacing) || !std::isfinite(pos.GetValue())) return wxString();
    switch (units) {
        case 1:
            return FormatDegreeLabel(pos.GetValue());
        case 2:
            return FormatRadianLabel(spacing, pos.GetValue());
        default:
            return FormatDecimalLabel(spacing, pos.GetValue());
    }
}

void ktDrawView::DrawTickLabel(dvDC& dc, const HBReal& major, int majorDev, const HBReal& pos,
                               const wxPoint& anchor, int placement, bool alternate, int units) {
    PlaceTickLabel(dc, FormatTickLabel(major, pos, units), MeasureTickLabelRoom(dc), majorDev, anchor, placement,
                   alternate);
}

}  // namespace qb
