/*
 * A device context that paints nothing and instead turns drawing calls into lines of text. Setters
 * only store state; a primitive then writes its name and coordinates together with the pen, brush
 * and clip box in force at that moment. Clip changes get lines of their own, without pen or brush.
 * Sizes and text extents are fixed numbers, so they do not vary with the screen or the fonts. The
 * log belongs to the implementation object, and the outer class reads and clears it there.
 */
#include "ui/draw/recording_dc.h"

#include <optional>
#include <sstream>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/icon.h>
#include <wx/pen.h>
#include <wx/region.h>

namespace qb {

namespace {

std::string DescribeColour(const wxColour& c) {
    return c.IsOk() ? c.GetAsString(wxC2S_HTML_SYNTAX).ToStdString() : std::string("none");
}

// Validity is tested first, since an invalid pen has no style or colour to ask for. A red pen of
// width 2 reads "pen=#FF0000/2"; other styles than transparent are not told apart, so a dashed pen
// reads like a solid one.
std::string DescribePen(const wxPen& pen) {
    if (!pen.IsOk()) return "pen=none";
    if (pen.GetStyle() == wxPENSTYLE_TRANSPARENT) return "pen=transparent";
    return "pen=" + DescribeColour(pen.GetColour()) + "/" + std::to_string(pen.GetWidth());
}

std::string DescribeBrush(const wxBrush& brush) {
    if (!brush.IsOk()) return "brush=none";
    if (brush.GetStyle() == wxBRUSHSTYLE_TRANSPARENT) return "brush=transparent";
    return "brush=" + DescribeColour(brush.GetColour());
}

std::string DescribeRect(const wxRect& r) {
    std::ostringstream out;
    out << r.x << "," << r.y << "," << r.width << "x" << r.height;
    return out.str();
}

// The offset is added to each point, so the log holds final positions: (1,2) and (3,4) with dx 10
// and dy 0 read "11,2 13,4". No points give an empty string.
std::string DescribePoints(int n, const wxPoint points[], wxCoord dx, wxCoord dy) {
    std::ostringstream out;
    for (int i = 0; i < n; ++i) out << (i ? " " : "") << points[i].x + dx << "," << points[i].y + dy;
    return out.str();
}

class RecordingDCImpl : public wxDCImpl {
public:
    explicit RecordingDCImpl(wxDC* owner) : wxDCImpl(owner) { m_ok = true; }

    // Public so that RecordingDC can reach it through the implementation pointer.
    std::vector<std::string> log;

    // State
    void SetFont(const wxFont& font) override { m_font = font; }
    // Not logged by itself: a pen or brush that is replaced before anything is drawn leaves no
    // trace.
    void SetPen(const wxPen& pen) override { m_pen = pen; }
    void SetBrush(const wxBrush& brush) override { m_brush = brush; }
    void SetBackground(const wxBrush& brush) override { m_backgroundBrush = brush; }
    void SetBackgroundMode(int mode) override { m_backgroundMode = mode; }
    void SetPalette(const wxPalette&) override {}
    void SetLogicalFunction(wxRasterOperationMode function) override { m_logicalFunction = function; }
    bool CanDrawBitmap() const override { return false; }
    bool CanGetTextExtent() const override { return true; }
    void DoGetSize(int* width, int* height) const override {
        if (width) *width = 1000;
        if (height) *height = 1000;
    }
    // Agrees with the pixel size and resolution reported here: 1000 / 96 * 25.4 is 264.6, rounded
    // to 265. Change the three together.
    void DoGetSizeMM(int* width, int* height) const override {
        if (width) *width = 265;
        if (height) *height = 265;
    }
    int GetDepth() const override { return 24; }
    wxSize GetPPI() const override { return {96, 96}; }
    wxCoord GetCharHeight() const override { return RecordingDC::kCharHeight; }
    wxCoord GetCharWidth() const override { return RecordingDC::kCharWidth; }
    // Width depends on the character count alone, and the font argument is ignored. Output
    // pointers may be null.
    void DoGetTextExtent(const wxString& text, wxCoord* x, wxCoord* y, wxCoord* descent,
                         wxCoord* externalLeading, const wxFont*) const override {
        if (x) *x = RecordingDC::kCharWidth * static_cast<wxCoord>(text.length());
        if (y) *y = RecordingDC::kCharHeight;
        if (descent) *descent = 3;
        if (externalLeading) *externalLeading = 0;
    }

    // Clipping: the box is the intersection of every rectangle set since the last reset.
    void DoSetClippingRegion(wxCoord x, wxCoord y, wxCoord w, wxCoord h) override {
        const wxRect r(x, y, w, h);
        // Boxes 0,0,100x100 and then 50,50,100x100 leave 50,50,50x50. The set-clip line shows the
        // rectangle asked for, while later primitives show the intersection. Boxes that do not
        // meet leave an empty one, and drawing is still logged under it.
        clip_ = clip_ ? clip_->Intersect(r) : r;
        log.push_back("set-clip " + DescribeRect(r));
    }
    void DoSetDeviceClippingRegion(const wxRegion& region) override {
        // A region of any shape is reduced to its bounding box.
        const wxRect r = region.GetBox();
        DoSetClippingRegion(r.x, r.y, r.width, r.height);
    }
    void DestroyClippingRegion() override {
        clip_.reset();
        wxDCImpl::DestroyClippingRegion();
        log.push_back("destroy-clip");
    }

    // Primitives
    void Clear() override { Log("clear"); }
    // Reports success although nothing is filled; the colour is left out of the line.
    bool DoFloodFill(wxCoord x, wxCoord y, const wxColour&, wxFloodFillStyle) override {
        Log("flood-fill " + std::to_string(x) + "," + std::to_string(y));
        return true;
    }
    // There are no pixels to read, so this fails and leaves the caller's colour untouched.
    bool DoGetPixel(wxCoord, wxCoord, wxColour*) const override { return false; }
    // Here and in the other primitives, coordinates are written as received, with no scale or
    // origin applied.
    void DoDrawPoint(wxCoord x, wxCoord y) override {
        Log("point " + std::to_string(x) + "," + std::to_string(y));
    }
    void DoDrawLine(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2) override {
        std::ostringstream out;
        out << "line " << x1 << "," << y1 << " " << x2 << "," << y2;
        Log(out.str());
    }
    void DoDrawArc(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2, wxCoord xc, wxCoord yc) override {
        std::ostringstream out;
        out << "arc " << x1 << "," << y1 << " " << x2 << "," << y2 << " about " << xc << "," << yc;
        Log(out.str());
    }
    void DoDrawEllipticArc(wxCoord x, wxCoord y, wxCoord w, wxCoord h, double sa,
                           double ea) override {
        // A stream writes the angle 30 as "30", where std::to_string would give "30.000000".
        std::ostringstream out;
        out << "elliptic-arc " << DescribeRect(wxRect(x, y, w, h)) << " " << sa << " " << ea;
        Log(out.str());
    }
    void DoDrawRectangle(wxCoord x, wxCoord y, wxCoord w, wxCoord h) override {
        Log("rectangle " + DescribeRect(wxRect(x, y, w, h)));
    }
    void DoDrawRoundedRectangle(wxCoord x, wxCoord y, wxCoord w, wxCoord h,
                                double radius) override {
        std::ostringstream out;
        out << "rounded-rectangle " << DescribeRect(wxRect(x, y, w, h)) << " r" << radius;
        Log(out.str());
    }
    void DoDrawEllipse(wxCoord x, wxCoord y, wxCoord w, wxCoord h) override {
        Log("ellipse " + DescribeRect(wxRect(x, y, w, h)));
    }
    void DoCrossHair(wxCoord x, wxCoord y) override {
        Log("cross-hair " + std::to_string(x) + "," + std::to_string(y));
    }
    void DoDrawIcon(const wxIcon&, wxCoord x, wxCoord y) override {
        Log("icon " + std::to_string(x) + "," + std::to_string(y));
    }
    void DoDrawBitmap(const wxBitmap&, wxCoord x, wxCoord y, bool) override {
        Log("bitmap " + std::to_string(x) + "," + std::to_string(y));
    }
    void DoDrawText(const wxString& text, wxCoord x, wxCoord y) override {
        // UTF-8, so that signs beyond ASCII (a degree sign, Greek letters) are logged as drawn.
        Log("text \"" + std::string(text.utf8_str()) + "\" " + std::to_string(x) + "," + std::to_string(y));
    }
    void DoDrawRotatedText(const wxString& text, wxCoord x, wxCoord y, double angle) override {
        std::ostringstream out;
        out << "rotated-text \"" << text.utf8_str().data() << "\" " << x << "," << y << " " << angle;
        Log(out.str());
    }
    // Only the target rectangle is logged; the source, the raster operation and the mask are not.
    // Returning true tells the caller that the copy worked.
    bool DoBlit(wxCoord xdest, wxCoord ydest, wxCoord w, wxCoord h, wxDC*, wxCoord, wxCoord,
                wxRasterOperationMode, bool, wxCoord, wxCoord) override {
        Log("blit " + DescribeRect(wxRect(xdest, ydest, w, h)));
        return true;
    }
    void DoDrawLines(int n, const wxPoint points[], wxCoord dx, wxCoord dy) override {
        Log("lines " + DescribePoints(n, points, dx, dy));
    }
    void DoDrawPolygon(int n, const wxPoint points[], wxCoord dx, wxCoord dy,
                       wxPolygonFillMode fill) override {
        // Only the winding rule has its own word; any other fill mode reads as plain "polygon".
        Log(std::string(fill == wxWINDING_RULE ? "polygon-winding " : "polygon ") +
            DescribePoints(n, points, dx, dy));
    }

private:
    void Log(const std::string& what) {
        std::string line = what + " " + DescribePen(m_pen) + " " + DescribeBrush(m_brush);
        if (clip_) line += " clip=" + DescribeRect(*clip_);
        log.push_back(std::move(line));
    }

    // No value means unclipped, which differs from an empty rectangle, where everything is clipped
    // away.
    std::optional<wxRect> clip_;
};

}  // namespace

// wxDC owns the implementation and deletes it.
RecordingDC::RecordingDC() : wxDC(new RecordingDCImpl(this)) {}

const std::vector<std::string>& RecordingDC::GetLog() const {
    // The cast holds because the constructor installs no other kind of implementation. The
    // reference is to the live log, so later drawing shows in it.
    return static_cast<const RecordingDCImpl*>(GetImpl())->log;
}

std::string RecordingDC::GetLogText() const {
    std::string text;
    for (const std::string& line : GetLog()) text += line + "\n";
    return text;
}

// Only the lines go; pen, brush and clip box stay in force and appear in the next line drawn.
void RecordingDC::ClearLog() { static_cast<RecordingDCImpl*>(GetImpl())->log.clear(); }

}  // namespace qb
