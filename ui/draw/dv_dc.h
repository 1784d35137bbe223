#pragma once

// The one drawing surface of the program: it holds a toolkit DC, forwards the DC's state
// operations, draws primitives in device pixels (skipping or clipping what lies outside the
// view when they come in real coordinates) and records every primitive as a shape of its
// shape set, so that the draw view can tell later what lies under the mouse. Drawing and
// recording are separate switches: the view collects an item's shapes with drawing off.

#include <map>
#include <memory>
#include <vector>

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/object.h>
#include <wx/region.h>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_region.h"
#include "ui/draw/dv_shape_set.h"

class wxBitmap;

namespace qb {

// The cache of typeset value bitmaps that a view lends its drawing contexts; defined by the
// notation drawing, held here only as a shared pointer.
class ktValueBufferSet;
class ktBackgroundPicture;
// The kept envelope images of the screen paints; defined by the draw view.
class ktEnvelopeBufferSet;

// A real device coordinate as a pixel: rounded half away from zero. Only the value is read,
// so an infinite coordinate (value +-1) becomes pixel +-1; values beyond the int range
// saturate at its ends rather than overflow.
int RoundToPixel(const HBReal& v);
wxPoint RoundToPixel(const s_point& p);
s_point RoundToPixelPoint(const s_point& p);

// Takes every clipping region off a toolkit device context. Unclipping a context made over a
// drawing surface of our own memory (the exported pictures) clips to the context's size,
// which such a context does not know: everything drawn afterwards would vanish. There the
// graphics context's own clip is reset as well.
void RemoveClippingRegion(wxDC& dc);

// The character sizes a canvas's screen paints measured, by font and scale: every screen
// paint draws on a new context over the same kind of device, which measures a font alike.
class dvCharWidthMemo {
public:
    // The width kept for the font at this scale and mapping; -1 when none is.
    int Find(const wxFont& font, double userScale, double logicalScale, wxMappingMode mapMode) const;
    // The width and height kept; -1 for either that is not.
    wxSize FindSize(const wxFont& font, double userScale, double logicalScale, wxMappingMode mapMode) const;
    // The same kept for this very font object only: comparing fonts by value makes the
    // toolkit measure both.
    wxSize FindSameFont(const wxFont& font, double userScale, double logicalScale, wxMappingMode mapMode) const;
    // A width alone leaves the height unknown.
    void Keep(const wxFont& font, double userScale, double logicalScale, wxMappingMode mapMode, int width);
    void Keep(const wxFont& font, double userScale, double logicalScale, wxMappingMode mapMode, const wxSize& size);

private:
    struct Entry {
        wxFont font;
        double userScale;
        double logicalScale;
        wxMappingMode mapMode;
        wxSize size;
    };
    std::vector<Entry> entries_;
};

class dvDC : public wxObject {
public:
    // Over a DC that stays the caller's.
    explicit dvDC(wxDC* dc);
    // Without a DC: SetDC must follow before any other operation.
    dvDC();
    dvDC(const dvDC&) = delete;
    dvDC& operator=(const dvDC&) = delete;
    ~dvDC() override;

    // --- Set-up and state ---
    void SetDC(wxDC* dc);
    void SetDC(std::shared_ptr<wxDC> dc);
    // The toolkit DC, holding the pen and brush last set on this context: code that draws
    // on the DC itself finds them there.
    wxDC* GetDC() const {
        ApplyNotedPenAndBrush();
        return dc_;
    }
    // Whether there is a toolkit DC, without handing it out (which gives it the noted pen
    // and brush).
    bool HasDC() const { return dc_ != nullptr; }
    // The toolkit DC for reading its state (font, colours, scales) only: unlike GetDC it
    // leaves the noted pen and brush noted, which nothing read needs.
    const wxDC* GetDCState() const { return dc_; }
    // Switched on again, the device takes the pen and brush set while drawing was off.
    void SetDrawingEnabled(bool enabled);
    bool IsDrawingEnabled() const { return drawingEnabled_; }
    void SetEnvelopeBuffersEnabled(bool enabled) { envelopeBuffersEnabled_ = enabled; }
    bool AreEnvelopeBuffersEnabled() const { return envelopeBuffersEnabled_; }
    void SetCulling(bool culling) { culling_ = culling; }
    bool IsCulling() const { return culling_; }
    void SetViewRect(const wxRect& r) { viewRect_ = r; }
    wxRect GetViewRect() const;
    wxRect GetPaddedViewRect() const;
    void GetViewRegion(s_region& region) const;
    s_region GetViewRegion() const;

    dvShapeSet& GetShapeSet() { return shapes_; }
    const dvShapeSet& GetShapeSet() const { return shapes_; }
    void BeginRecording(int layer);
    int EndRecording();
    int GetRecordingDepth() const { return recordingDepth_; }

    void PushClippingRegion(const wxRect& r);
    void PushClippingRegion(int x, int y, int width, int height);
    // A clip of several rectangles in device pixels: drawing shows within any of them.
    void PushClippingRegion(const wxRegion& region);
    void PopClippingRegion();
    // Whether the clips leave nothing of the rectangle: what would be drawn only there
    // need not be drawn at all.
    bool IsClippedAway(const wxRect& r) const;

    // --- Forwarded state operations ---
    virtual void DrawLabel(const wxString& text, const wxBitmap& bitmap, const wxRect& rect,
                           int alignment, int indexAccel, wxRect* bounds);
    virtual void Clear();
    virtual bool StartDoc(const wxString& message);
    virtual void EndDoc();
    virtual void StartPage();
    virtual void EndPage();
    virtual void SetFont(const wxFont& font);
    // While drawing is off, a pen or brush is only noted here (a recording pass still
    // needs the pen's width and whether the brush fills): a graphics context builds a
    // pen or brush object of its own at every change, and every item sets and restores
    // its pen and brush. On a graphics context they are noted while drawing too, and the
    // device takes them only when something is drawn with them: an item's pen and the
    // one restored after it, or a brush set for arrowheads that are not drawn, then never
    // reach it. Read them back with GetPen and GetBrush, not from the device.
    virtual void SetPen(const wxPen& pen);
    virtual void SetBrush(const wxBrush& brush);
    const wxPen& GetPen() const { return penNoted_ ? notedPen_ : dc_->GetPen(); }
    const wxBrush& GetBrush() const { return brushNoted_ ? notedBrush_ : dc_->GetBrush(); }
    virtual void SetBackground(const wxBrush& brush);
    virtual void SetBackgroundMode(int mode);
    virtual void SetPalette(const wxPalette& palette);
    virtual void DestroyClippingRegion();
    virtual int GetCharHeight() const;
    virtual int GetCharWidth() const;
    // The average character width of the font on this context, with the context's own
    // font left as it was. Measured once per font and scale for the life of the context:
    // item images ask for it many times per paint, and every measuring on a graphics
    // context sets its font twice.
    int GetCharWidthOf(const wxFont& font);
    // The average character width and the character height of the font, kept alike.
    wxSize GetCharSizeOf(const wxFont& font);
    virtual void GetMultiLineTextExtent(const wxString& text, wxCoord* width, wxCoord* height,
                                        wxCoord* lineHeight, const wxFont* font) const;
    virtual bool CanDrawBitmap() const;
    virtual bool CanGetTextExtent() const;
    virtual int GetDepth() const;
    virtual wxSize GetPPI() const;
    virtual bool IsOk() const;
    virtual void SetTextForeground(const wxColour& colour);
    virtual void SetTextBackground(const wxColour& colour);
    virtual void SetMapMode(wxMappingMode mode);
    virtual void GetUserScale(double* x, double* y) const;
    virtual void SetUserScale(double x, double y);
    virtual void GetLogicalScale(double* x, double* y) const;
    virtual void SetLogicalScale(double x, double y);
    virtual void SetLogicalOrigin(wxCoord x, wxCoord y);
    virtual void SetDeviceOrigin(wxCoord x, wxCoord y);
    virtual void SetAxisOrientation(bool xLeftRight, bool yBottomUp);
    virtual void SetLogicalFunction(wxRasterOperationMode function);
    virtual void CalcBoundingBox(wxCoord x, wxCoord y);

    // --- Pixel primitives: drawn when drawing is enabled, recorded while recording ---
    void DrawLine(const wxPoint& a, const wxPoint& b);
    void DrawLine(int x1, int y1, int x2, int y2);
    void DrawRectangle(const wxRect& r, bool record);
    void DrawText(const wxString& text, int x, int y);
    void DrawCircle(const wxPoint& centre, int radius);
    void DrawEllipse(const wxPoint& corner, const wxSize& size);
    void DrawArc(int x1, int y1, int x2, int y2, int xc, int yc);
    void DrawEllipticArc(const wxPoint& corner, const wxSize& size, double startDegrees,
                         double endDegrees, bool record);
    void DrawLines(int n, const wxPoint points[], int xOffset, int yOffset);
    void DrawPolygon(int n, const wxPoint points[], int xOffset, int yOffset, bool solid,
                     int fillRule);

    // --- Record-only operations ---
    void RecordRectangle(const wxRect& r);
    void RecordCircle(int x, int y, int radius, int penWidth);
    void RecordEllipse(const wxRect& r);
    void RecordArc(int x1, int y1, int x2, int y2, int xc, int yc, int penWidth);
    void RecordEllipticalArc(const wxRect& r, double startDegrees, double endDegrees,
                             int penWidth);

    // --- Real primitives: culled and clipped against the view region ---
    void DrawSegment(const s_point& a, const s_point& b);
    void DrawCircle(const s_point& centre, const HBReal& radius);
    void DrawCircularArc(const wxPoint& corner, const wxSize& size, const s_point& start,
                         const s_point& end, const s_point& centre, bool record);
    void DrawClippedPolygon(int n, const s_point points[], int xOffset, int yOffset, bool solid,
                            int fillRule);
    void DrawClippedPolyline(const std::vector<s_point>& points);

    // --- Arrows, device arcs and culled text ---
    bool DrawArrow(s_point tail, s_point tip, int style, int headHalfWidth, int headLength);
    bool DrawFontArrow(s_point tail, s_point tip, int style);
    void DrawArrowhead(const s_point& tip, const s_vector& direction, double halfAngleDegrees,
                       int sideLength, int style);
    void DrawArrowheadAtPixel(const wxPoint& tip, const s_vector& direction,
                              double halfAngleDegrees, int sideLength, int style);
    void DrawDeviceArc(const s_point& start, const s_point& end, const s_point& centre);
    void DrawTextClipped(const wxString& text, const s_point& topLeft);
    // Where DrawTextClipped puts a text of the extent: its box, with the corner at the pixel
    // of the top-left point; false when the text lies outside the view (culled).
    bool PlaceTextClipped(const wxSize& extent, const s_point& topLeft, wxRect& box) const;
    // The extent of the text in the current font, measured once per font, text and scaling
    // of this context: a label is measured to be placed, clipped and recorded, in the
    // record pass and again in the draw pass.
    wxSize TextExtent(const wxString& text);
    // A picture of a text drawn in place of the text: the bitmap with its top-left corner
    // at the point when drawing is on, and the text's box recorded as DrawText records it.
    void DrawTextPicture(const wxBitmap& picture, const wxPoint& pictureAt, const wxRect& textBox);
    // A text whose box is known already (measured earlier): drawn at the box's corner when
    // drawing is on, the box recorded as DrawText records it, without measuring again.
    void DrawMeasuredText(const wxString& text, const wxRect& textBox);

    // --- Bitmaps ---
    // Records the destination rectangle as a solid rectangle, then blits from the source
    // (toolkit semantics) when drawing is on; without a toolkit DC, or with drawing off, it
    // answers true.
    bool Blit(int x, int y, int width, int height, wxDC* source, int sourceX, int sourceY,
              wxRasterOperationMode rop, bool useMask, int maskX, int maskY);
    // With drawing on, draws the bitmap (through its mask when asked); its rectangle is
    // recorded as a solid rectangle in any case (0 x 0 for an invalid bitmap).
    void DrawBitmap(const wxBitmap& bitmap, const wxPoint& topLeft, bool useMask);

    // --- Cached value bitmaps ---
    void SetValueBufferSet(std::shared_ptr<ktValueBufferSet> buffers) {
        valueBuffers_ = std::move(buffers);
    }
    const std::shared_ptr<ktValueBufferSet>& GetValueBufferSet() const { return valueBuffers_; }
    // The envelope images a screen paint copies instead of drawing every member again; used
    // only while envelope buffers are enabled.
    void SetEnvelopeBufferSet(std::shared_ptr<ktEnvelopeBufferSet> buffers) { envelopeBuffers_ = std::move(buffers); }
    const std::shared_ptr<ktEnvelopeBufferSet>& GetEnvelopeBufferSet() const { return envelopeBuffers_; }

    // --- Character widths kept across paints ---
    // Lent by the owner of the device for its screen paints only; null: nothing is kept.
    void SetCharWidthMemo(std::shared_ptr<dvCharWidthMemo> memo) { charWidthMemo_ = std::move(memo); }
    const std::shared_ptr<dvCharWidthMemo>& GetCharWidthMemo() const { return charWidthMemo_; }

    // --- Kept background ---
    // The picture a screen paint takes the figure's background from (the caller's, null:
    // the background is drawn directly).
    void SetBackgroundPicture(ktBackgroundPicture* picture) { background_ = picture; }
    ktBackgroundPicture* GetBackgroundPicture() const { return background_; }

    // --- Circles larger than the view ---
    // The ellipse inscribed in the box at corner with size (w, h), real device pixels. When
    // it does not fit the view region, only its visible interior is filled (a clipped polygon
    // of 180 sides, no outline) and only the visible pieces of its outline are drawn as arcs.
    // Afterwards the brush is the transparent one.
    void DrawClippedCircle(const s_point& corner, const s_vector& size);

private:
    int PenWidth() const;
    bool BrushIsTransparent() const;
    void ReapplyClipStack();
    // The noted pen and brush given to the device, while drawing is on; a line takes the
    // pen alone.
    void ApplyNotedPenAndBrush() const;
    void ApplyNotedPen() const;
    // Whether a pen or brush set while drawing is on waits for the next drawing.
    bool DefersPenAndBrush() const { return defersPenAndBrush_ || !drawingEnabled_; }

    int recordingDepth_ = 0;
    bool drawingEnabled_ = true;
    // A graphics context: see SetPen.
    bool defersPenAndBrush_ = false;
    // The pen and brush set but not yet given to the device.
    mutable wxPen notedPen_;
    mutable wxBrush notedBrush_;
    mutable bool penNoted_ = false;
    mutable bool brushNoted_ = false;
    bool envelopeBuffersEnabled_ = false;
    dvShapeSet shapes_;
    std::shared_ptr<wxDC> ownedDC_;
    wxDC* dc_ = nullptr;
    // A pushed clip: the rectangle, or the region when it has any.
    struct Clip {
        wxRect rect;
        wxRegion region;
    };
    std::vector<Clip> clipStack_;
    wxRect viewRect_{0, 0, 0, 0};
    bool culling_ = true;
    std::shared_ptr<ktValueBufferSet> valueBuffers_;
    std::shared_ptr<ktEnvelopeBufferSet> envelopeBuffers_;
    ktBackgroundPicture* background_ = nullptr;
    std::shared_ptr<dvCharWidthMemo> charWidthMemo_;
    // Answers of GetCharWidthOf with what they depend on besides the font.
    struct CharWidthEntry {
        wxFont font;
        wxDC* dc;
        double userScale;
        double logicalScale;
        wxMappingMode mapMode;
        wxSize size;
    };
    std::vector<CharWidthEntry> charWidths_;

    struct TextExtentEntry {
        wxFont font;
        wxDC* dc;
        double userScaleX;
        double userScaleY;
        double logicalScaleX;
        double logicalScaleY;
        wxMappingMode mapMode;
        wxSize size;
    };
    std::map<wxString, std::vector<TextExtentEntry>> textExtents_;
};

}  // namespace qb
