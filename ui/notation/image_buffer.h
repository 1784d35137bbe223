#pragma once

// An off-screen bitmap with its own drawing context. Something costly to draw (a typeset
// value) is drawn into it once and copied onto the canvas, a printout or an export with one
// blit. After drawing on white, the buffer can make its bitmap transparent so that the copy
// shows only the ink:
//   mode 0  opaque, copied without mask;
//   mode 1  a mask of the memory DC's background colour;
//   mode 2  every pixel becomes the ink colour with an alpha from its darkness;
//   mode 3  every pixel mixed with the blend colour by the blend amount;
//   mode 4  pixels of the key colour become transparent, all others opaque;
//   mode 5  drawn on white, every pixel becomes the least opaque colour that looks the same
//           over white: white vanishes and anti-aliased edges fade out (a raster AND of an
//           image on white, which the graphics contexts of the toolkit cannot do).

#include <cstdint>
#include <functional>
#include <memory>

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>

#include "ui/draw/dv_dc.h"

class wxBitmap;
class wxGCDCEx;
class wxImage;
class wxMemoryDC;

namespace qb {

class ktImageBuffer {
public:
    enum TransparencyMode : int {
        kOpaqueMode = 0,
        kMaskedMode = 1,
        kAlphaMode = 2,
        kBlendMode = 3,
        kKeyMode = 4,
        kInkOnWhiteMode = 5,
    };

    ktImageBuffer();
    ktImageBuffer(const ktImageBuffer&) = delete;
    ktImageBuffer& operator=(const ktImageBuffer&) = delete;
    // Takes the bitmap out of the memory DC before anything is released.
    virtual ~ktImageBuffer();

    // Applies the mode's finish to the drawn bitmap; nothing without a bitmap.
    virtual void Render();
    // True while there is no memory DC and no deferred drawing: nothing drawn yet, or reset
    // since.
    virtual bool IsEmpty() const;
    // Drops the memory DC, the bitmap and a deferred drawing; the colours stay.
    virtual void Reset();
    // The deferred size while the drawing waits; else (0, 0) without a bitmap.
    virtual wxSize GetSize() const;

    // Defers the drawing until the picture is first copied where it shows (BlitTo, DrawAt): the
    // picture then takes the size given, and the drawing is expected to Begin… it at that
    // size and Render it. A paint measures every value and name of the figure to place and
    // cull it, but copies only those on the canvas; at a high zoom each picture takes
    // megabytes and most lie far off the canvas. A drawing that fails leaves the picture
    // empty.
    void Defer(const wxSize& size, std::function<void(ktImageBuffer&)> draw);
    bool IsDeferred() const { return static_cast<bool>(deferred_); }
    // Does the deferred drawing now; nothing when none waits.
    void DrawDeferred();
    // Whether a picture of the size is better deferred on the DC: only where the DC may
    // not draw it (a paint's record pass, or a DC that culls what lies off its view) and
    // the picture is large enough for its drawing to cost more than laying it out again.
    static bool IsWorthDeferring(const dvDC& dc, const wxSize& size);
    // Whether the target culls a picture at the place: it culls and the place lies wholly
    // outside its padded view.
    static bool IsCulledOn(const dvDC& target, const wxRect& place);
    // Copies the whole bitmap onto the target at (x, y), through the mask in every mode but
    // 0, recording its rectangle; a plain copy draws the bitmap, any other raster operation
    // goes through the target's Blit. Nothing without a target, a memory DC or a bitmap. A
    // deferred drawing is done first where the target draws, unless the target culls the
    // picture there: it then stays deferred and only its rectangle is recorded.
    virtual void BlitTo(dvDC* target, int x, int y, wxRasterOperationMode rop);
    virtual void DrawAt(dvDC* target, int x, int y);

    // Each sets its mode and begins drawing (see BeginDrawing). The alpha mode draws on the
    // white stock brush; its ink takes the given colour in Render.
    dvDC& BeginOpaque(const wxSize& size, const wxBrush* background);
    dvDC& BeginMasked(const wxSize& size, const wxBrush* background);
    dvDC& BeginAlpha(const wxSize& size, const wxColour& ink);
    dvDC& BeginBlended(const wxSize& size, const wxBrush* background, const wxColour& blend,
                       uint8_t amount);
    dvDC& BeginKeyed(const wxSize& size, const wxBrush* background, const wxColour& key);
    dvDC& BeginInkOnWhite(const wxSize& size);
    // The buffer's drawing context, ready to draw into a cleared bitmap of the size: the
    // memory DC is made when missing, a bitmap of another size replaced, the background set
    // when given. The context has no DC when the memory DC cannot be made.
    dvDC& BeginDrawing(const wxSize& size, const wxBrush* background);

    int GetMode() const { return mode_; }
    const wxColour& GetInkColour() const { return inkColour_; }
    dvDC& GetDrawingContext() { return dc_; }
    // The finished bitmap; null while there is none.
    const wxBitmap* GetBitmap() const { return bitmap_.get(); }

    // Bits per pixel of the screen, which decides between alpha and masks. The toolkit's
    // answer by default; tests put in another (an empty function restores the toolkit's).
    static void SetScreenDepthQuery(std::function<int()> query);
    static int GetScreenDepth();

    // The pixel finishes of modes 2 to 4 on an image, in place.
    static void ApplyInk(wxImage& image, const wxColour& ink);
    static void ApplyBlend(wxImage& image, const wxColour& blend, uint8_t amount);
    static void ApplyKey(wxImage& image, const wxColour& key);
    static void ApplyInkOnWhite(wxImage& image);

private:
    // Ends drawing through the graphics context so that everything drawn is in the bitmap.
    void EndDrawing();

    int mode_ = kOpaqueMode;
    uint8_t blendAmount_ = 0;
    wxColour inkColour_;
    wxColour blendColour_;
    wxColour keyColour_;
    dvDC dc_;
    std::shared_ptr<wxBitmap> bitmap_;
    std::shared_ptr<wxMemoryDC> memory_;
    std::shared_ptr<wxGCDCEx> graphics_;
    std::function<void(ktImageBuffer&)> deferred_;
    wxSize deferredSize_;
};

}  // namespace qb
