#include "ui/draw/dv_dc.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <wx/brush.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include "engine/numeric/math_constants.h"
#include "engine/numeric/s_circle.h"
#include "engine/numeric/s_segment.h"
#include "engine/numeric/transform.h"
#include "ui/draw/direct_line.h"
#include "ui/draw/disc_pictures.h"
#include "ui/draw/plane_geometry.h"
#include "ui/draw/polygon_clipping.h"
#include "ui/widgets/graphics/gcdc_ex.h"

namespace qb {

namespace {

// The rectangle the view region stands for while no view rectangle was set: every device
// surface without a view (exports, bitmaps) culls against it.
const wxRect kUnsetViewRect(-100, -100, 100000, 100000);
constexpr int kViewPadding = 50;

// Truncation of a real to int that saturates instead of overflowing: geometry of a zoomed-in
// figure can lie billions of pixels away.
int SaturatedTrunc(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

s_point DcRealPoint(double x, double y) { return s_point(HBReal(x), HBReal(y)); }

std::vector<wxPoint> PixelsOfRealPoints(const std::vector<s_point>& points) {
    std::vector<wxPoint> pixels;
    pixels.reserve(points.size());
    for (const s_point& p : points) pixels.push_back(RoundToPixel(p));
    return pixels;
}

}  // namespace

int RoundToPixel(const HBReal& v) {
    const double value = v.GetValue();
    return SaturatedTrunc(value > 0 ? value + 0.5 : value - 0.5);
}

wxPoint RoundToPixel(const s_point& p) { return {RoundToPixel(p.x), RoundToPixel(p.y)}; }

s_point RoundToPixelPoint(const s_point& p) {
    return DcRealPoint(RoundToPixel(p.x), RoundToPixel(p.y));
}

// --- Set-up and state ----------------------------------------------------------------------

dvDC::dvDC(wxDC* dc) : defersPenAndBrush_(IsGraphicsDC(dc)), dc_(dc) {}

dvDC::dvDC() = default;

dvDC::~dvDC() {
    // The toolkit DC may be gone already; its clipping is not ours to undo.
    clipStack_.clear();
}

void dvDC::SetDC(wxDC* dc) {
    if (dc != ownedDC_.get()) ownedDC_.reset();
    dc_ = dc;
    defersPenAndBrush_ = IsGraphicsDC(dc);
}

void dvDC::SetDC(std::shared_ptr<wxDC> dc) {
    ownedDC_ = std::move(dc);
    dc_ = ownedDC_.get();
    defersPenAndBrush_ = IsGraphicsDC(dc_);
}

wxRect dvDC::GetViewRect() const { return viewRect_.width == 0 ? kUnsetViewRect : viewRect_; }

wxRect dvDC::GetPaddedViewRect() const {
    return GetViewRect().Inflate(kViewPadding, kViewPadding);
}

void dvDC::GetViewRegion(s_region& region) const { region = RectToRegion(GetPaddedViewRect()); }

s_region dvDC::GetViewRegion() const { return RectToRegion(GetPaddedViewRect()); }

void dvDC::BeginRecording(int layer) {
    if (recordingDepth_ == 0) shapes_.StartRecording(layer);
    ++recordingDepth_;
}

int dvDC::EndRecording() {
    if (recordingDepth_ <= 0) return recordingDepth_;
    if (--recordingDepth_ == 0) shapes_.StopRecording();
    return recordingDepth_;
}

void dvDC::PushClippingRegion(const wxRect& r) {
    dc_->SetClippingRegion(r);
    clipStack_.push_back({r, wxRegion()});
}

void dvDC::PushClippingRegion(const wxRegion& region) {
    // An empty region would clip nothing away on the device: it is kept as an empty
    // rectangle, which clips everything.
    if (region.IsEmpty()) {
        PushClippingRegion(wxRect(0, 0, 0, 0));
        return;
    }
    dc_->SetDeviceClippingRegion(region);
    clipStack_.push_back({region.GetBox(), region});
}

bool dvDC::IsClippedAway(const wxRect& r) const {
    for (const Clip& clip : clipStack_) {
        if (!clip.rect.Intersects(r)) return true;
        if (!clip.region.IsEmpty() && clip.region.Contains(r) == wxOutRegion) return true;
    }
    return false;
}

void dvDC::PushClippingRegion(int x, int y, int width, int height) {
    PushClippingRegion(wxRect(x, y, width, height));
}

void dvDC::PopClippingRegion() {
    if (clipStack_.empty()) return;
    clipStack_.pop_back();
    ReapplyClipStack();
}

void RemoveClippingRegion(wxDC& dc) {
    dc.DestroyClippingRegion();
    int width = 0;
    int height = 0;
    dc.GetSize(&width, &height);
    if (width > 0 && height > 0) return;
    if (wxGraphicsContext* context = dc.GetGraphicsContext()) context->ResetClip();
}

void dvDC::ReapplyClipStack() {
    RemoveClippingRegion(*dc_);
    for (const Clip& clip : clipStack_) {
        if (clip.region.IsEmpty()) dc_->SetClippingRegion(clip.rect);
        else dc_->SetDeviceClippingRegion(clip.region);
    }
}

int dvDC::PenWidth() const {
    const wxPen& pen = GetPen();
    return pen.IsOk() ? pen.GetWidth() : 0;
}

bool dvDC::BrushIsTransparent() const {
    const wxBrush& brush = GetBrush();
    return brush.IsOk() && brush.GetStyle() == wxBRUSHSTYLE_TRANSPARENT;
}

// --- Forwarded state operations --------------------------------------------------------------

void dvDC::DrawLabel(const wxString& text, const wxBitmap& bitmap, const wxRect& rect,
                     int alignment, int indexAccel, wxRect* bounds) {
    if (drawingEnabled_) dc_->DrawLabel(text, bitmap, rect, alignment, indexAccel, bounds);
}
void dvDC::Clear() {
    if (drawingEnabled_) dc_->Clear();
}
bool dvDC::StartDoc(const wxString& message) { return dc_->StartDoc(message); }
void dvDC::EndDoc() { dc_->EndDoc(); }
void dvDC::StartPage() { dc_->StartPage(); }
void dvDC::EndPage() { dc_->EndPage(); }
// The same font object (shared data) is not set again: a graphics context makes a font
// object of its own at every call, and every label sets its font. Only the identity is
// compared; comparing fonts by value would ask the toolkit for both descriptions.
void dvDC::SetFont(const wxFont& font) {
    if (!font.IsOk() || !dc_->GetFont().IsSameAs(font)) dc_->SetFont(font);
}
// A graphics context makes its own pen or brush object at every call, even for the one it
// holds: items set and restore the same few pens and brushes many times a paint.
// A null pen or brush stands for none. Not every device takes a null one (the SVG writer
// asks it for its colour and style), so the device is given the transparent one instead.
void dvDC::SetPen(const wxPen& pen) {
    const wxPen& used = pen.IsOk() ? pen : *wxTRANSPARENT_PEN;
    if (DefersPenAndBrush()) {
        notedPen_ = used;
        penNoted_ = true;
        return;
    }
    if (dc_->GetPen() != used) dc_->SetPen(used);
}
void dvDC::SetBrush(const wxBrush& brush) {
    const wxBrush& used = brush.IsOk() ? brush : *wxTRANSPARENT_BRUSH;
    if (DefersPenAndBrush()) {
        notedBrush_ = used;
        brushNoted_ = true;
        return;
    }
    if (dc_->GetBrush() != used) dc_->SetBrush(used);
}
void dvDC::SetDrawingEnabled(bool enabled) {
    drawingEnabled_ = enabled;
    if (enabled && !defersPenAndBrush_) ApplyNotedPenAndBrush();
}
void dvDC::ApplyNotedPen() const {
    if (dc_ == nullptr || !drawingEnabled_ || !penNoted_) return;
    penNoted_ = false;
    if (dc_->GetPen() != notedPen_) dc_->SetPen(notedPen_);
    notedPen_ = wxNullPen;
}
void dvDC::ApplyNotedPenAndBrush() const {
    if (dc_ == nullptr || !drawingEnabled_) return;
    ApplyNotedPen();
    if (brushNoted_) {
        brushNoted_ = false;
        if (dc_->GetBrush() != notedBrush_) dc_->SetBrush(notedBrush_);
        notedBrush_ = wxNullBrush;
    }
}
void dvDC::SetBackground(const wxBrush& brush) { dc_->SetBackground(brush); }
void dvDC::SetBackgroundMode(int mode) { dc_->SetBackgroundMode(mode); }
void dvDC::SetPalette(const wxPalette& palette) { dc_->SetPalette(palette); }
void dvDC::DestroyClippingRegion() {
    RemoveClippingRegion(*dc_);
    clipStack_.clear();
}
int dvDC::GetCharHeight() const { return dc_->GetCharHeight(); }
int dvDC::GetCharWidth() const { return dc_->GetCharWidth(); }

int dvDC::GetCharWidthOf(const wxFont& font) { return GetCharSizeOf(font).x; }

wxSize dvDC::GetCharSizeOf(const wxFont& font) {
    if (dc_ == nullptr) return wxSize(0, 0);
    double userScale = 1.0;
    double logicalScale = 1.0;
    double unused = 1.0;
    dc_->GetUserScale(&userScale, &unused);
    dc_->GetLogicalScale(&logicalScale, &unused);
    const wxMappingMode mapMode = dc_->GetMapMode();
    const auto sameSetting = [&](const CharWidthEntry& entry) {
        return entry.dc == dc_ && entry.userScale == userScale && entry.logicalScale == logicalScale &&
               entry.mapMode == mapMode;
    };
    // Comparing fonts by value makes the toolkit measure both; the callers mostly pass
    // copies of the very font asked about before, which compare as one object: every
    // place that may know the object is asked before any comparison by value.
    for (const CharWidthEntry& entry : charWidths_) {
        if (sameSetting(entry) && entry.font.IsSameAs(font)) return entry.size;
    }
    const auto known = [](const wxSize& size) { return size.x >= 0 && size.y >= 0; };
    wxSize size = charWidthMemo_ ? charWidthMemo_->FindSameFont(font, userScale, logicalScale, mapMode) : wxSize(-1, -1);
    if (!known(size)) {
        for (const CharWidthEntry& entry : charWidths_) {
            if (sameSetting(entry) && entry.font == font) {
                size = entry.size;
                break;
            }
        }
        if (!known(size) && charWidthMemo_) size = charWidthMemo_->FindSize(font, userScale, logicalScale, mapMode);
        // Found by value: the memo learns this object, which the next paint may ask by.
        if (known(size) && charWidthMemo_) charWidthMemo_->Keep(font, userScale, logicalScale, mapMode, size);
    }
    if (!known(size)) {
        const wxFont previous = dc_->GetFont();
        const bool change = !previous.IsOk() || previous != font;
        if (change) SetFont(font);
        if (size.x < 0) size.x = GetCharWidth();
        size.y = GetCharHeight();
        if (change && previous.IsOk()) SetFont(previous);
        if (charWidthMemo_) charWidthMemo_->Keep(font, userScale, logicalScale, mapMode, size);
    }
    charWidths_.push_back({font, dc_, userScale, logicalScale, mapMode, size});
    return size;
}

int dvCharWidthMemo::Find(const wxFont& font, double userScale, double logicalScale,
                              wxMappingMode mapMode) const {
    return FindSize(font, userScale, logicalScale, mapMode).x;
}

wxSize dvCharWidthMemo::FindSameFont(const wxFont& font, double userScale, double logicalScale,
                                     wxMappingMode mapMode) const {
    for (const Entry& entry : entries_) {
        if (entry.userScale == userScale && entry.logicalScale == logicalScale && entry.mapMode == mapMode &&
            entry.font.IsSameAs(font))
            return entry.size;
    }
    return wxSize(-1, -1);
}

wxSize dvCharWidthMemo::FindSize(const wxFont& font, double userScale, double logicalScale,
                                 wxMappingMode mapMode) const {
    const wxSize same = FindSameFont(font, userScale, logicalScale, mapMode);
    if (same.x >= 0 && same.y >= 0) return same;
    for (const Entry& entry : entries_) {
        if (entry.userScale == userScale && entry.logicalScale == logicalScale && entry.mapMode == mapMode &&
            entry.font == font)
            return entry.size;
    }
    return wxSize(-1, -1);
}

void dvCharWidthMemo::Keep(const wxFont& font, double userScale, double logicalScale,
                               wxMappingMode mapMode, int width) {
    Keep(font, userScale, logicalScale, mapMode, wxSize(width, -1));
}

void dvCharWidthMemo::Keep(const wxFont& font, double userScale, double logicalScale, wxMappingMode mapMode,
                           const wxSize& size) {
    // Zooming makes new font sizes: the old ones go after a while.
    constexpr std::size_t kMaxEntries = 64;
    // Only the very object is looked for: comparing by value would measure the fonts.
    for (Entry& entry : entries_) {
        if (entry.userScale == userScale && entry.logicalScale == logicalScale && entry.mapMode == mapMode &&
            entry.font.IsSameAs(font)) {
            entry.size = size;
            return;
        }
    }
    if (entries_.size() >= kMaxEntries) entries_.clear();
    entries_.push_back({font, userScale, logicalScale, mapMode, size});
}
void dvDC::GetMultiLineTextExtent(const wxString& text, wxCoord* width, wxCoord* height,
                                  wxCoord* lineHeight, const wxFont* font) const {
    dc_->GetMultiLineTextExtent(text, width, height, lineHeight, font);
}
bool dvDC::CanDrawBitmap() const { return dc_->CanDrawBitmap(); }
bool dvDC::CanGetTextExtent() const { return dc_->CanGetTextExtent(); }
int dvDC::GetDepth() const { return dc_->GetDepth(); }
wxSize dvDC::GetPPI() const { return dc_->GetPPI(); }
bool dvDC::IsOk() const { return dc_ != nullptr && dc_->GetImpl() != nullptr && dc_->IsOk(); }
// A graphics context makes its font object again for every text colour it is given, the
// one it holds included: every label and value sets its colour at every paint.
void dvDC::SetTextForeground(const wxColour& colour) {
    if (!colour.IsOk() || dc_->GetTextForeground() != colour) dc_->SetTextForeground(colour);
}
void dvDC::SetTextBackground(const wxColour& colour) { dc_->SetTextBackground(colour); }
void dvDC::SetMapMode(wxMappingMode mode) { dc_->SetMapMode(mode); }
void dvDC::GetUserScale(double* x, double* y) const { dc_->GetUserScale(x, y); }
void dvDC::SetUserScale(double x, double y) { dc_->SetUserScale(x, y); }
void dvDC::GetLogicalScale(double* x, double* y) const { dc_->GetLogicalScale(x, y); }
void dvDC::SetLogicalScale(double x, double y) { dc_->SetLogicalScale(x, y); }
void dvDC::SetLogicalOrigin(wxCoord x, wxCoord y) { dc_->SetLogicalOrigin(x, y); }
void dvDC::SetDeviceOrigin(wxCoord x, wxCoord y) { dc_->SetDeviceOrigin(x, y); }
void dvDC::SetAxisOrientation(bool xLeftRight, bool yBottomUp) {
    dc_->SetAxisOrientation(xLeftRight, yBottomUp);
}
void dvDC::SetLogicalFunction(wxRasterOperationMode function) {
    dc_->SetLogicalFunction(function);
}
void dvDC::CalcBoundingBox(wxCoord x, wxCoord y) { dc_->CalcBoundingBox(x, y); }

// --- Pixel primitives ----------------------------------------------------------------------

void dvDC::DrawLine(const wxPoint& a, const wxPoint& b) { DrawLine(a.x, a.y, b.x, b.y); }

void dvDC::DrawLine(int x1, int y1, int x2, int y2) {
    if (drawingEnabled_) {
        ApplyNotedPen();
        if (!StrokeLineDirectly(*dc_, x1, y1, x2, y2)) dc_->DrawLine(x1, y1, x2, y2);
    }
    shapes_.AddSegment(x1, y1, x2, y2, PenWidth());
}

void dvDC::DrawRectangle(const wxRect& r, bool record) {
    wxRect normal = r;
    if (normal.width < 0) {
        normal.x += normal.width;
        normal.width = -normal.width;
    }
    if (normal.height < 0) {
        normal.y += normal.height;
        normal.height = -normal.height;
    }
    if (drawingEnabled_) {
        ApplyNotedPenAndBrush();
        dc_->DrawRectangle(normal);
    }
    if (record) RecordRectangle(normal);
}

void dvDC::DrawText(const wxString& text, int x, int y) {
    if (drawingEnabled_) dc_->DrawText(text, x, y);
    shapes_.AddSolidRect(wxRect(wxPoint(x, y), TextExtent(text)));
}

void dvDC::DrawMeasuredText(const wxString& text, const wxRect& textBox) {
    if (drawingEnabled_) dc_->DrawText(text, textBox.x, textBox.y);
    shapes_.AddSolidRect(textBox);
}

wxSize dvDC::TextExtent(const wxString& text) {
    const wxFont& font = dc_->GetFont();
    double userX = 1.0, userY = 1.0, logicalX = 1.0, logicalY = 1.0;
    dc_->GetUserScale(&userX, &userY);
    dc_->GetLogicalScale(&logicalX, &logicalY);
    const wxMappingMode mapMode = dc_->GetMapMode();
    std::vector<TextExtentEntry>& entries = textExtents_[text];
    for (const TextExtentEntry& entry : entries) {
        // The same font object (shared data), so no comparison that measures fonts.
        if (entry.dc == dc_ && entry.font.IsSameAs(font) && entry.userScaleX == userX && entry.userScaleY == userY &&
            entry.logicalScaleX == logicalX && entry.logicalScaleY == logicalY && entry.mapMode == mapMode)
            return entry.size;
    }
    wxCoord w = 0;
    wxCoord h = 0;
    dc_->GetTextExtent(text, &w, &h);
    entries.push_back({font, dc_, userX, userY, logicalX, logicalY, mapMode, wxSize(w, h)});
    return wxSize(w, h);
}

void dvDC::DrawCircle(const wxPoint& centre, int radius) {
    // A disc picture is drawn with the pen and brush without the device taking them.
    if (drawingEnabled_ && !DrawDiscPicture(*dc_, GetPen(), GetBrush(), centre, radius)) {
        ApplyNotedPenAndBrush();
        dc_->DrawEllipse(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius);
    }
    RecordCircle(centre.x, centre.y, radius, PenWidth());
}

void dvDC::DrawEllipse(const wxPoint& corner, const wxSize& size) {
    if (drawingEnabled_) {
        ApplyNotedPenAndBrush();
        dc_->DrawEllipse(corner, size);
    }
}

void dvDC::DrawArc(int x1, int y1, int x2, int y2, int xc, int yc) {
    if (drawingEnabled_) {
        ApplyNotedPenAndBrush();
        dc_->DrawArc(x1, y1, x2, y2, xc, yc);
    }
    RecordArc(x1, y1, x2, y2, xc, yc, PenWidth());
}

void dvDC::DrawEllipticArc(const wxPoint& corner, const wxSize& size, double startDegrees,
                           double endDegrees, bool record) {
    if (drawingEnabled_) {
        ApplyNotedPenAndBrush();
        dc_->DrawEllipticArc(corner, size, startDegrees, endDegrees);
    }
    if (record) RecordEllipticalArc(wxRect(corner, size), startDegrees, endDegrees, PenWidth());
}

void dvDC::DrawLines(int n, const wxPoint points[], int xOffset, int yOffset) {
    if (n < 2) return;
    if (drawingEnabled_) {
        ApplyNotedPen();
        dc_->DrawLines(n, points, xOffset, yOffset);
    }
    shapes_.AddPolyLine(n, points, xOffset, yOffset, PenWidth());
}

void dvDC::DrawPolygon(int n, const wxPoint points[], int xOffset, int yOffset, bool solid,
                       int fillRule) {
    // With neither outline nor fill it leaves no ink (a clipped circle's interior under a
    // transparent brush): it is only recorded, and the device is spared filling it.
    const wxPen& pen = GetPen();
    const bool inkless = BrushIsTransparent() && pen.IsOk() && pen.GetStyle() == wxPENSTYLE_TRANSPARENT;
    if (drawingEnabled_ && !inkless) {
        ApplyNotedPenAndBrush();
        dc_->DrawPolygon(n, points, xOffset, yOffset,
                         fillRule == wxWINDING_RULE ? wxWINDING_RULE : wxODDEVEN_RULE);
    }
    if (solid)
        shapes_.AddSolidPolygon(n, points, xOffset, yOffset, PenWidth());
    else
        shapes_.AddPolygon(n, points, xOffset, yOffset, PenWidth());
}

// --- Record-only operations ----------------------------------------------------------------

void dvDC::RecordRectangle(const wxRect& r) {
    // An outline rectangle is never hit on its inside, and its edges are not kept either.
    if (!BrushIsTransparent()) shapes_.AddSolidRect(r);
}

void dvDC::RecordCircle(int x, int y, int radius, int penWidth) {
    if (BrushIsTransparent())
        shapes_.AddCircle(x, y, radius, penWidth);
    else
        shapes_.AddSolidCircle(x, y, radius, penWidth);
}

void dvDC::RecordEllipse(const wxRect& r) {
    const wxPoint centre = GetRectCentre(r);
    RecordCircle(centre.x, centre.y, r.width / 2, PenWidth());
}

void dvDC::RecordArc(int x1, int y1, int x2, int y2, int xc, int yc, int penWidth) {
    if (BrushIsTransparent()) shapes_.AddArc(x1, y1, x2, y2, xc, yc, penWidth);
}

void dvDC::RecordEllipticalArc(const wxRect& r, double startDegrees, double endDegrees,
                               int penWidth) {
    if (!BrushIsTransparent()) return;
    const s_point centre = DcRealPoint(r.x + r.width / 2.0, r.y + r.height / 2.0);
    const s_point reference = DcRealPoint(r.x + r.width, r.y + r.height / 2.0);
    // Rotating counter-clockwise with y up and then mirroring in the centre's row turns the
    // toolkit's angles into points on the screen.
    const transform mirror =
        transform::Reflection(s_line(s_vector(HBReal(0.0), HBReal(1.0)), centre));
    const auto endPoint = [&](double degrees) {
        const transform rotate = transform::RotationAbout(HBReal(degrees * kPi / 180.0), centre);
        return RoundToPixel(
            transform::ApplyToPoint(mirror, transform::ApplyToPoint(rotate, reference)));
    };
    const wxPoint start = endPoint(startDegrees);
    const wxPoint end = endPoint(endDegrees);
    shapes_.AddEllipticalArc(r.x, r.y, r.width, r.height, start.x, start.y, end.x, end.y,
                             startDegrees, endDegrees, penWidth);
}

// --- Real primitives -----------------------------------------------------------------------

void dvDC::DrawSegment(const s_point& a, const s_point& b) {
    const s_region region = GetViewRegion();
    if (!culling_ || (region.Contains(a) && region.Contains(b))) {
        DrawLine(RoundToPixel(a), RoundToPixel(b));
        return;
    }
    if (!region.IntersectsSegment(a, b)) return;
    bool visible = false;
    const s_segment clipped = s_segment(a, b).ClipToRegion(region, visible);
    if (!visible) return;
    DrawLine(RoundToPixel(clipped.First()), RoundToPixel(clipped.Second()));
}

void dvDC::DrawCircle(const s_point& centre, const HBReal& radius) {
    if (culling_ && !GetViewRegion().IntersectsCircle(s_circle(centre, radius))) return;
    DrawCircle(RoundToPixel(centre), SaturatedTrunc(radius.GetValue()));
}

void dvDC::DrawCircularArc(const wxPoint& corner, const wxSize& size, const s_point& start,
                           const s_point& end, const s_point& centre, bool record) {
    const double s = 360.0 - (start - centre).Angle().GetValue() * 180.0 / kPi;
    double e = 360.0 - (end - centre).Angle().GetValue() * 180.0 / kPi;
    if (std::fabs(e - s) < 0.05) {
        DrawSegment(start, end);
        return;
    }
    if (e < s) e += 360.0;
    DrawEllipticArc(corner, size, s, e, record);
}

void dvDC::DrawClippedPolygon(int n, const s_point points[], int xOffset, int yOffset,
                              bool solid, int fillRule) {
    const RealPointList polygon(points, points + std::max(n, 0));
    const RealPointList clipped = ClipPolygonToRegion(polygon, GetViewRegion());
    if (clipped.size() < 3) return;
    const std::vector<wxPoint> pixels = PixelsOfRealPoints(clipped);
    DrawPolygon(static_cast<int>(pixels.size()), pixels.data(), xOffset, yOffset, solid,
                fillRule);
}

void dvDC::DrawClippedPolyline(const std::vector<s_point>& points) {
    for (const RealPointList& piece : ClipPolylineToRegion(points, GetViewRegion())) {
        const std::vector<wxPoint> pixels = PixelsOfRealPoints(piece);
        DrawLines(static_cast<int>(pixels.size()), pixels.data(), 0, 0);
    }
}

}  // namespace qb
