/*
 * Turns the toolkit's drawing calls into the bytes of an enhanced metafile held in memory. EmfDC
 * is a thin wxDC over EmfDCImpl, which converts logical coordinates to device pixels, builds one
 * Record at a time and appends its bytes to a growing stream. Pens, brushes, fonts, the fill mode
 * and the text colour are remembered, and written just before a shape or text that needs a
 * different one. Text is measured on a small memory DC. Finish puts the header in front of the
 * stream and the end record behind it, and fills in the totals once everything is counted.
 */
#include "ui/draw/emf_dc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/pen.h>
#include <wx/region.h>
#include <wx/tokenzr.h>

namespace qb {

namespace {

// The reference device of the header: 960 pixels in 254 millimetres, 96 dots per inch.
constexpr int32_t kReferencePixels = 960;
constexpr int32_t kReferenceMillimetres = 254;
// About 26.46 hundredths of a millimetre for a pixel: 96 pixels make an inch, which is 2540 of
// them.
constexpr double kHundredthsOfMMPerPixel = 2540.0 / 96.0;

// Object handles: 0 is the metafile's own; pens, brushes and fonts each take turns in two
// slots, so that a new object is selected before the one it replaces is deleted.
constexpr uint32_t kPenSlots[2] = {1, 2};
constexpr uint32_t kBrushSlots[2] = {3, 4};
constexpr uint32_t kFontSlots[2] = {5, 6};
// One more than the highest slot, because handle 0 is counted too. A further slot has to raise
// this number, which goes into the header.
constexpr uint16_t kHandleCount = 7;

// Pen and brush styles, text and clipping modes, as the format numbers them.
constexpr uint32_t kPenSolid = 0;
constexpr uint32_t kPenDash = 1;
constexpr uint32_t kPenDot = 2;
constexpr uint32_t kPenNull = 5;
constexpr uint32_t kBrushSolid = 0;
constexpr uint32_t kBrushNull = 1;
constexpr uint32_t kTransparentBackground = 1;
constexpr uint32_t kSetPolyFillMode = 19;
constexpr uint32_t kSelectClipRegion = 67;
constexpr uint32_t kRegionCopy = 5;
constexpr uint32_t kAlternateFill = 1;
constexpr uint32_t kWindingFill = 2;
constexpr uint32_t kSourceCopy = 0x00CC0020;
constexpr int32_t kNormalWeight = 400;
constexpr int32_t kBoldWeight = 700;
// In 16-bit units, the terminating zero included.
constexpr size_t kFaceNameLength = 32;

// Blue is the high byte and red the low one: red 255, green 128, blue 0 gives 0x000080FF. An
// invalid colour becomes 0, which is black.
uint32_t ColourRef(const wxColour& c) {
    return c.IsOk() ? (static_cast<uint32_t>(c.Blue()) << 16) | (static_cast<uint32_t>(c.Green()) << 8) | c.Red() : 0;
}

// One record being built: its type and size come first, the size is filled in at the end.
class Record {
public:
    // The second word holds the place of the size, which Finish overwrites at bytes 4 to 7.
    explicit Record(uint32_t type) {
        U32(type);
        U32(0);
    }
    Record& U32(uint32_t v) {
        // Written byte by byte, lowest first, so the little-endian layout does not depend on the
        // machine.
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<unsigned char>(v >> (8 * i)));
        return *this;
    }
    Record& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    Record& U16(uint16_t v) {
        bytes_.push_back(static_cast<unsigned char>(v));
        bytes_.push_back(static_cast<unsigned char>(v >> 8));
        return *this;
    }
    Record& U8(uint8_t v) {
        bytes_.push_back(v);
        return *this;
    }
    Record& F32(float v) {
        // The bits are copied, not the value converted: the format stores the float's own
        // representation.
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        return U32(bits);
    }
    Record& Rect(const wxRect& r) {
        // Right and bottom are the last pixels inside: (10, 20) with size 30 by 40 is written as
        // 10, 20, 39, 59. Callers that need an excluded edge pass a rectangle one larger.
        return I32(r.x).I32(r.y).I32(r.x + r.width - 1).I32(r.y + r.height - 1);
    }
    Record& Pad() {
        while (bytes_.size() % 4 != 0) bytes_.push_back(0);
        return *this;
    }
    size_t Size() const { return bytes_.size(); }
    std::vector<unsigned char>& Finish() {
        // Padding comes first so that the size written below includes it; records have to be whole
        // multiples of four bytes. A second call finds nothing to pad and writes the same size
        // again.
        Pad();
        const auto size = static_cast<uint32_t>(bytes_.size());
        for (int i = 0; i < 4; ++i) bytes_[4 + i] = static_cast<unsigned char>(size >> (8 * i));
        return bytes_;
    }

private:
    std::vector<unsigned char> bytes_;
};

// The device context behind EmfDC. The setters only note the toolkit's state; the private helpers
// compare it with what the metafile last received and write the difference.
class EmfDCImpl : public wxDCImpl {
public:
    // The bitmap has to exist before the memory DC that selects it, which the order of the members
    // ensures. One pixel is enough, as nothing is drawn on it.
    EmfDCImpl(wxDC* owner, const wxSize& size)
        : wxDCImpl(owner), size_(size), measureBitmap_(1, 1, 24), measure_(measureBitmap_) {
        m_ok = measure_.IsOk();
        m_font = *wxNORMAL_FONT;
        m_pen = *wxBLACK_PEN;
        m_brush = *wxWHITE_BRUSH;
        // Both settings are first in the stream and stay for the whole picture: text leaves its
        // background alone and is placed by its top-left corner.
        Add(Record(emf::kSetBackgroundMode).U32(kTransparentBackground));
        Add(Record(emf::kSetTextAlign).U32(0));
    }

    // Builds the file from the stream without changing it, so drawing may go on afterwards and a
    // later call gives a longer file.
    std::vector<unsigned char> Finish() {
        Record header(emf::kHeader);
        const wxRect bounds = hasBounds_ ? bounds_ : wxRect(0, 0, 0, 0);
        // With nothing drawn the box is written as 0, 0, -1, -1, whose right lies left of its
        // left: an empty rectangle, where 0, 0, 0, 0 would mean one pixel.
        if (hasBounds_) header.Rect(bounds);
        else header.I32(0).I32(0).I32(-1).I32(-1);
        // The frame is the whole picture in hundredths of a millimetre, whatever was drawn: 96
        // pixels give 2540.
        header.I32(0).I32(0)
            .I32(static_cast<int32_t>(std::lround(size_.x * kHundredthsOfMMPerPixel)))
            .I32(static_cast<int32_t>(std::lround(size_.y * kHundredthsOfMMPerPixel)));
        header.U32(emf::kSignature).U32(0x00010000);
        // Bytes and records are filled in below, once the end record is counted.
        header.U32(0).U32(0).U16(kHandleCount).U16(0);
        header.U32(0).U32(0).U32(0);
        header.I32(kReferencePixels).I32(kReferencePixels).I32(kReferenceMillimetres).I32(kReferenceMillimetres);
        header.U32(0).U32(0).U32(0);
        // The reference size once more, this time in micrometres.
        header.I32(kReferenceMillimetres * 1000).I32(kReferenceMillimetres * 1000);
        std::vector<unsigned char> file = header.Finish();
        file.insert(file.end(), records_.begin(), records_.end());
        Record end(emf::kEndOfFile);
        // The last word repeats the record's own size: 8 bytes of type and size plus three words
        // make 20.
        end.U32(0).U32(16).U32(20);
        const std::vector<unsigned char>& endBytes = end.Finish();
        file.insert(file.end(), endBytes.begin(), endBytes.end());
        const auto put = [&file](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i) file[at + i] = static_cast<unsigned char>(v >> (8 * i));
        };
        // Offsets 48 and 52 are the two zeros written right after the signature and version: 8
        // bytes of type and size, 16 of bounds, 16 of frame and 8 more come before them. Any field
        // added ahead of them moves these offsets.
        put(48, static_cast<uint32_t>(file.size()));
        // The header and the end record are not passed through Add, hence the 2.
        put(52, static_cast<uint32_t>(recordCount_ + 2));
        return file;
    }

    // --- State -------------------------------------------------------------------------------
    void SetFont(const wxFont& font) override { m_font = font; }
    // No record is written here. A pen or brush that is set and replaced before any shape costs
    // nothing in the file.
    void SetPen(const wxPen& pen) override { m_pen = pen; }
    void SetBrush(const wxBrush& brush) override { m_brush = brush; }
    void SetBackground(const wxBrush& brush) override { m_backgroundBrush = brush; }
    void SetBackgroundMode(int mode) override { m_backgroundMode = mode; }
    void SetPalette(const wxPalette&) override {}
    void SetLogicalFunction(wxRasterOperationMode function) override { m_logicalFunction = function; }
    bool CanDrawBitmap() const override { return true; }
    bool CanGetTextExtent() const override { return true; }
    void DoGetSize(int* width, int* height) const override {
        if (width) *width = size_.x;
        if (height) *height = size_.y;
    }
    void DoGetSizeMM(int* width, int* height) const override {
        if (width) *width = static_cast<int>(size_.x * 25.4 / 96.0);
        if (height) *height = static_cast<int>(size_.y * 25.4 / 96.0);
    }
    int GetDepth() const override { return 24; }
    wxSize GetPPI() const override { return {96, 96}; }
    wxCoord GetCharHeight() const override {
        // The memory DC may still hold a font passed to DoGetTextExtent, so the current one is
        // selected again before measuring.
        Measuring();
        return measure_.GetCharHeight();
    }
    wxCoord GetCharWidth() const override {
        Measuring();
        return measure_.GetCharWidth();
    }
    void DoGetTextExtent(const wxString& text, wxCoord* x, wxCoord* y, wxCoord* descent, wxCoord* externalLeading,
                         const wxFont* font) const override {
        // A font given by the caller is used for this measurement without becoming the current
        // font.
        measure_.SetFont(font && font->IsOk() ? *font : m_font);
        measure_.GetTextExtent(text, x, y, descent, externalLeading);
    }
    bool DoGetPartialTextExtents(const wxString& text, wxArrayInt& widths) const override {
        Measuring();
        return measure_.GetPartialTextExtents(text, widths);
    }

    void DoSetClippingRegion(wxCoord x, wxCoord y, wxCoord w, wxCoord h) override {
        const wxRect device(LogicalToDeviceX(x), LogicalToDeviceY(y), LogicalToDeviceXRel(w), LogicalToDeviceYRel(h));
        Add(Record(emf::kIntersectClipRect).Rect(device));
        wxDCImpl::DoSetClippingRegion(x, y, w, h);
    }
    void DoSetDeviceClippingRegion(const wxRegion& region) override {
        // A region of any shape is reduced to its bounding box, taken as device pixels without
        // conversion.
        const wxRect r = region.GetBox();
        Add(Record(emf::kIntersectClipRect).Rect(r));
    }
    void DestroyClippingRegion() override {
        Add(Record(kSelectClipRegion).U32(0).U32(kRegionCopy));
        wxDCImpl::DestroyClippingRegion();
    }

    // --- Shapes ------------------------------------------------------------------------------
    void Clear() override {
        // The background is painted as an ordinary rectangle by swapping brush and pen for the
        // call. The transparent pen keeps a border from being drawn, and both are put back so that
        // the next shape uses the caller's.
        const wxBrush saved = m_brush;
        const wxPen savedPen = m_pen;
        m_brush = m_backgroundBrush.IsOk() ? m_backgroundBrush : *wxWHITE_BRUSH;
        m_pen = *wxTRANSPARENT_PEN;
        Shape(Record(emf::kRectangle).Rect(wxRect(0, 0, size_.x + 1, size_.y + 1)), wxRect(0, 0, size_.x, size_.y));
        m_brush = saved;
        m_pen = savedPen;
    }
    bool DoFloodFill(wxCoord, wxCoord, const wxColour&, wxFloodFillStyle) override { return false; }
    bool DoGetPixel(wxCoord, wxCoord, wxColour*) const override { return false; }
    void DoDrawPoint(wxCoord x, wxCoord y) override {
        // DoDrawLines refuses fewer than two points, so a point is drawn as a line one unit long.
        const wxPoint points[2] = {{x, y}, {x + 1, y}};
        DoDrawLines(2, points, 0, 0);
    }
    void DoDrawLine(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2) override {
        const wxPoint points[2] = {{x1, y1}, {x2, y2}};
        DoDrawLines(2, points, 0, 0);
    }
    void DoDrawLines(int n, const wxPoint points[], wxCoord dx, wxCoord dy) override {
        // A polyline has no interior, so without a visible pen there is nothing to record. The
        // count also has to be checked before Poly sizes its array by it.
        if (n < 2 || !HasPen()) return;
        Poly(emf::kPolyline, n, points, dx, dy);
    }
    void DoDrawPolygon(int n, const wxPoint points[], wxCoord dx, wxCoord dy, wxPolygonFillMode fill) override {
        if (n < 3) return;
        const uint32_t mode = fill == wxWINDING_RULE ? kWindingFill : kAlternateFill;
        // The mode is part of the metafile's state and stays until changed, so the record is
        // written only when the rule differs from the last one.
        if (mode != fillMode_) {
            Add(Record(kSetPolyFillMode).U32(mode));
            fillMode_ = mode;
        }
        Poly(emf::kPolygon, n, points, dx, dy);
    }
    void DoDrawRectangle(wxCoord x, wxCoord y, wxCoord w, wxCoord h) override {
        // For x = 10 and width 5 the rectangle passed on has width 6, Record::Rect writes 10 + 6 -
        // 1 = 15, and with that edge excluded the last column drawn is 14. The unchanged box goes
        // to the picture's bounds.
        const wxRect device = DeviceRect(x, y, w, h);
        // The format's rectangle excludes its right and bottom edges; the toolkit's includes them.
        Shape(Record(emf::kRectangle).Rect(wxRect(device.x, device.y, device.width + 1, device.height + 1)), device);
    }
    void DoDrawRoundedRectangle(wxCoord x, wxCoord y, wxCoord w, wxCoord h, double /*radius*/) override {
        DoDrawRectangle(x, y, w, h);
    }
    void DoDrawEllipse(wxCoord x, wxCoord y, wxCoord w, wxCoord h) override {
        const wxRect device = DeviceRect(x, y, w, h);
        Shape(Record(emf::kEllipse).Rect(wxRect(device.x, device.y, device.width + 1, device.height + 1)), device);
    }
    void DoDrawArc(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2, wxCoord xc, wxCoord yc) override {
        const double radius = std::hypot(x1 - xc, y1 - yc);
        // The y differences are negated because device y grows downwards while the angles are
        // counted with y up.
        double start = std::atan2(-(y1 - yc), x1 - xc);
        double end = std::atan2(-(y2 - yc), x2 - xc);
        // Keeps the sweep counter-clockwise and positive: from 90 degrees to 0 the end becomes
        // 360, a sweep of 270. Equal ends give a full turn.
        if (end <= start) end += 2 * std::numbers::pi;
        ArcPoints(xc, yc, radius, radius, start, end, true);
    }
    void DoDrawEllipticArc(wxCoord x, wxCoord y, wxCoord w, wxCoord h, double sa, double ea) override {
        double start = sa * std::numbers::pi / 180.0;
        double end = ea * std::numbers::pi / 180.0;
        // As for the circular arc: 270 to 90 degrees becomes 270 to 450, a sweep of 180.
        if (end <= start) end += 2 * std::numbers::pi;
        ArcPoints(x + w / 2, y + h / 2, w / 2.0, h / 2.0, start, end, true);
    }
    void DoCrossHair(wxCoord x, wxCoord y) override {
        DoDrawLine(0, y, size_.x, y);
        DoDrawLine(x, 0, x, size_.y);
    }
    void DoDrawIcon(const wxIcon& icon, wxCoord x, wxCoord y) override {
        wxBitmap bitmap;
        // An icon is drawn as a bitmap with its mask applied, so that its see-through parts come
        // out white in Picture.
        bitmap.CopyFromIcon(icon);
        DoDrawBitmap(bitmap, x, y, true);
    }
    void DoDrawBitmap(const wxBitmap& bitmap, wxCoord x, wxCoord y, bool useMask) override {
        if (!bitmap.IsOk()) return;
        Picture(bitmap.ConvertToImage(), wxRect(LogicalToDeviceX(x), LogicalToDeviceY(y),
                                                LogicalToDeviceXRel(bitmap.GetWidth()),
                                                LogicalToDeviceYRel(bitmap.GetHeight())),
                useMask);
    }
    bool DoBlit(wxCoord xdest, wxCoord ydest, wxCoord w, wxCoord h, wxDC* source, wxCoord xsrc, wxCoord ysrc,
                wxRasterOperationMode, bool useMask, wxCoord, wxCoord) override {
        // Pixels can only be read back from a memory DC with a bitmap selected; any other source
        // is refused with false.
        auto* memory = dynamic_cast<wxMemoryDC*>(source);
        if (memory == nullptr || w <= 0 || h <= 0) return false;
        const wxBitmap& bitmap = memory->GetSelectedBitmap();
        if (!bitmap.IsOk()) return false;
        // The source area is cut to the bitmap, as a sub-bitmap must lie inside it. The
        // destination takes the size of the cut area, so the pixels are not stretched to fill the
        // part that was cut.
        const wxRect area = wxRect(xsrc, ysrc, w, h).Intersect(wxRect(0, 0, bitmap.GetWidth(), bitmap.GetHeight()));
        if (area.IsEmpty()) return false;
        Picture(bitmap.GetSubBitmap(area).ConvertToImage(),
                wxRect(LogicalToDeviceX(xdest), LogicalToDeviceY(ydest), LogicalToDeviceXRel(area.width),
                       LogicalToDeviceYRel(area.height)),
                useMask);
        return true;
    }
    void DoDrawText(const wxString& text, wxCoord x, wxCoord y) override { Text(text, x, y); }
    void DoDrawRotatedText(const wxString& text, wxCoord x, wxCoord y, double /*angle*/) override { Text(text, x, y); }

private:
    // Takes the record by value because Finish pads it and fills in its size. The stream and the
    // count change here together, and the header needs both.
    void Add(Record record) {
        const std::vector<unsigned char>& bytes = record.Finish();
        records_.insert(records_.end(), bytes.begin(), bytes.end());
        ++recordCount_;
    }
    void Include(const wxRect& r) {
        // What lies outside the picture does not widen the bounds, and a shape wholly outside
        // leaves hasBounds_ as it was.
        const wxRect clipped = r.Intersect(wxRect(0, 0, size_.x, size_.y));
        if (clipped.IsEmpty()) return;
        bounds_ = hasBounds_ ? bounds_.Union(clipped) : clipped;
        hasBounds_ = true;
    }
    wxRect DeviceRect(wxCoord x, wxCoord y, wxCoord w, wxCoord h) const {
        return {LogicalToDeviceX(x), LogicalToDeviceY(y), LogicalToDeviceXRel(w), LogicalToDeviceYRel(h)};
    }
    bool HasPen() const { return m_pen.IsOk() && m_pen.GetStyle() != wxPENSTYLE_TRANSPARENT; }
    void Measuring() const { measure_.SetFont(m_font); }

    // The pen and brush of the toolkit's state, made current in the metafile when they
    // changed since the last shape.
    void UsePenAndBrush() {
        // A pen style without a case of its own is written as solid. Without a visible pen, width
        // and colour are set to 0, so that two invisible pens compare equal and no needless record
        // is written.
        const uint32_t penStyle = !HasPen() ? kPenNull
                                  : m_pen.GetStyle() == wxPENSTYLE_DOT ? kPenDot
                                  : (m_pen.GetStyle() == wxPENSTYLE_SHORT_DASH || m_pen.GetStyle() == wxPENSTYLE_LONG_DASH ||
                                     m_pen.GetStyle() == wxPENSTYLE_USER_DASH)
                                      ? kPenDash
                                      : kPenSolid;
        // A thin pen scaled down to nothing is kept at one pixel.
        const int32_t penWidth = HasPen() ? std::max(1, LogicalToDeviceXRel(m_pen.GetWidth())) : 0;
        const uint32_t penColour = HasPen() ? ColourRef(m_pen.GetColour()) : 0;
        if (!penMade_ || penStyle != penStyle_ || penWidth != penWidth_ || penColour != penColour_) {
            // Starting from slot 1, the first pen gets handle 1, the next handle 2, then 1 again.
            // The new pen is created and selected before the old one is deleted, so an object in
            // use is never deleted, and its handle is free when its turn comes.
            penSlot_ ^= 1;
            Add(Record(emf::kCreatePen).U32(kPenSlots[penSlot_]).U32(penStyle).I32(penWidth).I32(0).U32(penColour));
            Add(Record(emf::kSelectObject).U32(kPenSlots[penSlot_]));
            if (penMade_) Add(Record(emf::kDeleteObject).U32(kPenSlots[penSlot_ ^ 1]));
            penMade_ = true;
            penStyle_ = penStyle;
            penWidth_ = penWidth;
            penColour_ = penColour;
        }
        // A patterned brush is written as a solid one in its colour; only a transparent or invalid
        // brush leaves shapes unfilled.
        const bool brushShown = m_brush.IsOk() && m_brush.GetStyle() != wxBRUSHSTYLE_TRANSPARENT;
        const uint32_t brushStyle = brushShown ? kBrushSolid : kBrushNull;
        const uint32_t brushColour = brushShown ? ColourRef(m_brush.GetColour()) : 0;
        if (!brushMade_ || brushStyle != brushStyle_ || brushColour != brushColour_) {
            brushSlot_ ^= 1;
            Add(Record(emf::kCreateBrush).U32(kBrushSlots[brushSlot_]).U32(brushStyle).U32(brushColour).U32(0));
            Add(Record(emf::kSelectObject).U32(kBrushSlots[brushSlot_]));
            if (brushMade_) Add(Record(emf::kDeleteObject).U32(kBrushSlots[brushSlot_ ^ 1]));
            brushMade_ = true;
            brushStyle_ = brushStyle;
            brushColour_ = brushColour;
        }
    }

    void Shape(Record record, const wxRect& device) {
        // The caller has already built the shape's record, but it enters the stream after the pen
        // and brush records, which must come first to apply to it.
        UsePenAndBrush();
        Add(std::move(record));
        Include(device);
    }

    void Poly(uint32_t type, int n, const wxPoint points[], wxCoord dx, wxCoord dy) {
        std::vector<wxPoint> device(static_cast<size_t>(n));
        wxRect box;
        for (int i = 0; i < n; ++i) {
            // The offsets are logical units, so they are added before the conversion.
            device[i] = wxPoint(LogicalToDeviceX(points[i].x + dx), LogicalToDeviceY(points[i].y + dy));
            // Each point counts as one pixel, because an empty rectangle would not take part in a
            // union. Points (10, 10) and (20, 10) give a box 11 wide and 1 high, written as 10,
            // 10, 20, 10.
            box = i == 0 ? wxRect(device[i], wxSize(1, 1)) : box.Union(wxRect(device[i], wxSize(1, 1)));
        }
        Record record(type);
        record.Rect(box).U32(static_cast<uint32_t>(n));
        for (const wxPoint& p : device) record.I32(p.x).I32(p.y);
        Shape(std::move(record), box);
    }

    // An arc of the ellipse about the centre (device of logical), counter-clockwise from
    // start to end (radians, y up): a pie when the brush fills, else the curve alone.
    void ArcPoints(double cx, double cy, double rx, double ry, double start, double end, bool pie) {
        const double sweep = end - start;
        // Roughly one chord for every two units of arc length: radius 100 over a full turn is 628
        // / 2, so 314 steps. At least 8 keep small arcs round, and at most 720 keep large ones
        // from filling the file.
        const int steps = std::clamp(static_cast<int>(std::max(rx, ry) * sweep / 2.0), 8, 720);
        std::vector<wxPoint> points;
        const bool filled = pie && m_brush.IsOk() && m_brush.GetStyle() != wxBRUSHSTYLE_TRANSPARENT;
        // Both ends are included, so there is one point more than there are steps.
        for (int i = 0; i <= steps; ++i) {
            const double a = start + sweep * i / steps;
            points.emplace_back(static_cast<int>(std::lround(cx + rx * std::cos(a))),
                                static_cast<int>(std::lround(cy - ry * std::sin(a))));
        }
        if (filled) {
            // The centre as last point turns the arc into a pie slice when the polygon closes.
            points.emplace_back(static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(cy)));
            DoDrawPolygon(static_cast<int>(points.size()), points.data(), 0, 0, wxODDEVEN_RULE);
        } else {
            DoDrawLines(static_cast<int>(points.size()), points.data(), 0, 0);
        }
    }

    void UseFont() {
        // Selected even when the early return below is taken, because Text and TextLine measure
        // with the same DC afterwards.
        Measuring();
        const int height = LogicalToDeviceYRel(measure_.GetCharHeight());
        const wxString face = m_font.GetFaceName();
        const int32_t weight = m_font.GetWeight() >= wxFONTWEIGHT_BOLD ? kBoldWeight : kNormalWeight;
        const uint8_t italic = m_font.GetStyle() != wxFONTSTYLE_NORMAL ? 1 : 0;
        const uint8_t underlined = m_font.GetUnderlined() ? 1 : 0;
        if (fontMade_ && height == fontHeight_ && face == fontFace_ && weight == fontWeight_ &&
            italic == fontItalic_ && underlined == fontUnderlined_)
            return;
        // The same taking of turns as for the pens in UsePenAndBrush: create, select, then delete
        // the one before.
        fontSlot_ ^= 1;
        Record record(emf::kCreateFont);
        record.U32(kFontSlots[fontSlot_]).I32(-height).I32(0).I32(0).I32(0).I32(weight);
        record.U8(italic).U8(underlined).U8(0).U8(1).U8(0).U8(0).U8(0).U8(0);
        // The face name in at most 31 units and a terminating zero.
        std::u16string name;
        for (const wxUniChar c : face)
            if (c.GetValue() < 0x10000) name.push_back(static_cast<char16_t>(c.GetValue()));
        // The field has a fixed length: a short name is filled up with zeros, a long one is cut
        // after 31 units, and the last unit is zero in both cases.
        for (size_t i = 0; i < kFaceNameLength; ++i) record.U16(i < name.size() && i + 1 < kFaceNameLength ? name[i] : 0);
        Add(std::move(record));
        Add(Record(emf::kSelectObject).U32(kFontSlots[fontSlot_]));
        if (fontMade_) Add(Record(emf::kDeleteObject).U32(kFontSlots[fontSlot_ ^ 1]));
        fontMade_ = true;
        fontHeight_ = height;
        fontFace_ = face;
        fontWeight_ = weight;
        fontItalic_ = italic;
        fontUnderlined_ = underlined;
    }

    // Text, a record per line, in the font and the text colour, its top-left at (x, y).
    void Text(const wxString& text, wxCoord x, wxCoord y) {
        UseFont();
        const uint32_t colour = ColourRef(m_textForegroundColour.IsOk() ? m_textForegroundColour : *wxBLACK);
        // The flag makes the first text write its colour even when that is 0, the value
        // textColour_ starts with.
        if (!textColourMade_ || colour != textColour_) {
            Add(Record(emf::kSetTextColour).U32(colour));
            textColourMade_ = true;
            textColour_ = colour;
        }
        const int lineHeight = measure_.GetCharHeight();
        int line = 0;
        // Empty lines are returned as well, so they still take up their height: "a", an empty line
        // and "b" from y = 100 with a line height of 15 put "b" at 130.
        wxStringTokenizer lines(text, "\n", wxTOKEN_RET_EMPTY_ALL);
        while (lines.HasMoreTokens()) {
            const wxString part = lines.GetNextToken();
            // The line offset is added in logical units and converted together with y, so the
            // spacing follows the scale.
            TextLine(part, LogicalToDeviceX(x), LogicalToDeviceY(y + line * lineHeight));
            ++line;
        }
    }

    void TextLine(const wxString& line, int x, int y) {
        if (line.empty()) return;
        const std::u16string units = [&line] {
            std::u16string out;
            for (const wxUniChar c : line) {
                const auto code = static_cast<uint32_t>(c.GetValue());
                if (code < 0x10000) {
                    out.push_back(static_cast<char16_t>(code));
                } else {
                    // A character beyond 16 bits becomes two units: 0x1F600 less 0x10000 is
                    // 0xF600, whose upper bits give 0xD83D and whose lower ten give 0xDE00.
                    out.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
                    out.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
                }
            }
            return out;
        }();
        wxArrayInt extents;
        measure_.GetPartialTextExtents(line, extents);
        wxCoord width = 0;
        wxCoord height = 0;
        measure_.GetTextExtent(line, &width, &height);
        // At least one pixel each way, so that the box is not empty and still counts in the
        // bounds.
        const wxRect box(x, y, std::max(1, width), std::max(1, height));
        // The advance of every 16-bit unit; the second unit of a pair advances nothing.
        std::vector<int32_t> advances;
        int previous = 0;
        size_t character = 0;
        for (size_t i = 0; i < units.size(); ++i) {
            const bool trailing = units[i] >= 0xDC00 && units[i] < 0xE000;
            if (trailing) {
                advances.push_back(0);
                continue;
            }
            // The extents are running totals, and the format wants single steps: 7, 15, 20 becomes
            // 7, 8, 5. Should the list be too short, the remaining units advance by 0.
            const int at = character < extents.size() ? extents[character] : previous;
            advances.push_back(at - previous);
            previous = at;
            ++character;
        }
        // The length of the fixed part written below, from the record's type to the offset of the
        // advances; the string starts right behind it. It has to change with any field added
        // there.
        constexpr uint32_t kTextOffset = 76;
        // The string's length rounded up to four bytes: 5 units are 10 bytes and take 12. The call
        // to Pad below adds the same bytes, as 76 is itself a multiple of four, so the advances
        // start where the record says.
        const uint32_t stringBytes = static_cast<uint32_t>((units.size() * 2 + 3) / 4 * 4);
        Record record(emf::kTextOut);
        record.Rect(box).U32(1).F32(0.0F).F32(0.0F);
        record.I32(x).I32(y).U32(static_cast<uint32_t>(units.size())).U32(kTextOffset).U32(0);
        record.I32(0).I32(0).I32(-1).I32(-1).U32(kTextOffset + stringBytes);
        for (const char16_t unit : units) record.U16(static_cast<uint16_t>(unit));
        record.Pad();
        for (const int32_t advance : advances) record.I32(advance);
        Add(std::move(record));
        Include(box);
    }

    // A picture blended over white (the format has no transparency), as a bottom-up 24-bit
    // device-independent bitmap stretched into the device rectangle.
    void Picture(wxImage image, const wxRect& device, bool useMask) {
        if (!image.IsOk() || device.width <= 0 || device.height <= 0) return;
        const int w = image.GetWidth();
        const int h = image.GetHeight();
        const bool alpha = image.HasAlpha();
        const bool mask = useMask && image.HasMask();
        // Rows are padded to four bytes: 5 pixels are 15 bytes and take 16. The vector starts as
        // zeros, so the padding needs no writing.
        const size_t stride = (static_cast<size_t>(w) * 3 + 3) / 4 * 4;
        std::vector<unsigned char> bits(stride * static_cast<size_t>(h), 0);
        for (int row = 0; row < h; ++row) {
            // The top row of the image goes to the last row of the bitmap: of three rows, row 0 is
            // stored at index 2.
            unsigned char* out = &bits[stride * static_cast<size_t>(h - 1 - row)];
            for (int col = 0; col < w; ++col) {
                int r = image.GetRed(col, row);
                int g = image.GetGreen(col, row);
                int b = image.GetBlue(col, row);
                int a = alpha ? image.GetAlpha(col, row) : 255;
                // A pixel in the mask colour is treated as fully transparent and so turns white,
                // whatever its alpha was.
                if (mask && r == image.GetMaskRed() && g == image.GetMaskGreen() && b == image.GetMaskBlue()) a = 0;
                // The usual blend against white: colour 0 at alpha 128 gives 255 * 127 / 255 =
                // 127, and alpha 255 leaves the colour as it is.
                const auto over = [a](int c) { return (c * a + 255 * (255 - a)) / 255; };
                out[col * 3 + 0] = static_cast<unsigned char>(over(b));
                out[col * 3 + 1] = static_cast<unsigned char>(over(g));
                out[col * 3 + 2] = static_cast<unsigned char>(over(r));
            }
        }
        // The fixed fields take 80 bytes, the bitmap header 40 more, and the pixels follow at 120.
        // These offsets are written into the record, so the order of the fields below must agree
        // with them.
        constexpr uint32_t kInfoOffset = 80;
        constexpr uint32_t kInfoSize = 40;
        Record record(emf::kStretchDIBits);
        record.Rect(device).I32(device.x).I32(device.y).I32(0).I32(0).I32(w).I32(h);
        record.U32(kInfoOffset).U32(kInfoSize).U32(kInfoOffset + kInfoSize).U32(static_cast<uint32_t>(bits.size()));
        record.U32(0).U32(kSourceCopy).I32(device.width).I32(device.height);
        record.U32(kInfoSize).I32(w).I32(h).U16(1).U16(24).U32(0).U32(static_cast<uint32_t>(bits.size()));
        record.I32(3780).I32(3780).U32(0).U32(0);
        for (const unsigned char byte : bits) record.U8(byte);
        Add(std::move(record));
        Include(device);
    }

    wxSize size_;
    // Text is measured as a memory picture would draw it.
    wxBitmap measureBitmap_;
    // Mutable because the measuring methods are const but have to select a font first.
    mutable wxMemoryDC measure_;
    // Finished records in drawing order, without the header and the end record, which Finish makes
    // anew on every call.
    std::vector<unsigned char> records_;
    uint32_t recordCount_ = 0;
    // In device pixels and cut to the picture; it has a meaning only once hasBounds_ is set.
    wxRect bounds_;
    bool hasBounds_ = false;
    // Alternate is the mode a new device context starts in, so polygons filled that way need no
    // record until winding has been used.
    uint32_t fillMode_ = kAlternateFill;

    int penSlot_ = 1;
    // Until the first pen is written the values below describe nothing, and there is no earlier
    // pen to delete. The brush and font flags serve the same way.
    bool penMade_ = false;
    uint32_t penStyle_ = 0;
    int32_t penWidth_ = 0;
    uint32_t penColour_ = 0;
    int brushSlot_ = 1;
    bool brushMade_ = false;
    uint32_t brushStyle_ = 0;
    uint32_t brushColour_ = 0;
    int fontSlot_ = 1;
    bool fontMade_ = false;
    int fontHeight_ = 0;
    wxString fontFace_;
    int32_t fontWeight_ = 0;
    uint8_t fontItalic_ = 0;
    uint8_t fontUnderlined_ = 0;
    bool textColourMade_ = false;
    uint32_t textColour_ = 0;
};

}  // namespace

// The wxDC base takes ownership of the implementation and deletes it.
EmfDC::EmfDC(const wxSize& size) : wxDC(new EmfDCImpl(this, size)) {}

// The cast is sound because the constructor above installs an EmfDCImpl.
std::vector<unsigned char> EmfDC::Finish() { return static_cast<EmfDCImpl*>(GetImpl())->Finish(); }

}  // namespace qb
