#pragma once

// The program's graphics-context device context: anti-aliased drawing with transparency over
// an ordinary device context, as the toolkit's wxGCDC draws, with two additions.
//   wxGCDCImplEx  the implementation: every ellipse, line run, polygon and arc widens the
//                 device context's bounding box (so a caller can ask for the extent of what
//                 was drawn), and bitmap blits go straight to the ordinary device context
//                 underneath (the blit target) instead of through the graphics context.
//   wxGCDCEx      the device context that owns a wxGCDCImplEx.
//
// Every creator builds the wxGCDCEx over a device context and at once names that same
// context as the blit target (GetImplEx); the target must outlive the wxGCDCEx.
//
// wxGCDCEx derives from wxDC, not from wxGCDC: the toolkit's wxGCDC always makes its own
// implementation object. Code that asks whether a DC draws through a graphics context of its
// own asks GetGraphicsDCContext, which knows both.

#include <wx/dc.h>
#include <wx/dcgraph.h>

class wxGraphicsContext;
class wxMemoryDC;
class wxWindowDC;

class wxGCDCImplEx : public wxGCDCImpl {
public:
    wxGCDCImplEx(wxDC* owner, const wxMemoryDC& dc);
    wxGCDCImplEx(wxDC* owner, const wxWindowDC& dc);
    // Over a graphics context of the drawing library itself (an image in memory); there is no
    // ordinary device context underneath, so no blit target.
    wxGCDCImplEx(wxDC* owner, wxGraphicsContext* context);
    explicit wxGCDCImplEx(wxDC* owner);

    wxDC* GetBlitTarget() const { return blitTarget_; }
    void SetBlitTarget(wxDC* target) { blitTarget_ = target; }

    void DoDrawArc(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2, wxCoord xc, wxCoord yc) override;
    void DoDrawEllipse(wxCoord x, wxCoord y, wxCoord width, wxCoord height) override;
    bool DoBlit(wxCoord xdest, wxCoord ydest, wxCoord width, wxCoord height, wxDC* source, wxCoord xsrc,
                wxCoord ysrc, wxRasterOperationMode rop = wxCOPY, bool useMask = false,
                wxCoord xsrcMask = wxDefaultCoord, wxCoord ysrcMask = wxDefaultCoord) override;
    void DoDrawLines(int n, const wxPoint points[], wxCoord xoffset, wxCoord yoffset) override;
    void DoDrawPolygon(int n, const wxPoint points[], wxCoord xoffset, wxCoord yoffset,
                       wxPolygonFillMode fillStyle = wxODDEVEN_RULE) override;

private:
    // Not owned; set once after construction and never cleared.
    wxDC* blitTarget_ = nullptr;

    wxDECLARE_CLASS(wxGCDCImplEx);
    wxDECLARE_NO_COPY_CLASS(wxGCDCImplEx);
};

class wxGCDCEx : public wxDC {
public:
    explicit wxGCDCEx(const wxMemoryDC& dc);
    explicit wxGCDCEx(const wxWindowDC& dc);
    // Takes ownership of the context, as wxGCDC does.
    explicit wxGCDCEx(wxGraphicsContext* context);
    // Unattached, for creation by class name.
    wxGCDCEx();
    ~wxGCDCEx() override;

    // Names the device context this one was built over as the blit target and answers the
    // implementation; null when the implementation is another kind.
    wxGCDCImplEx* GetImplEx(wxDC& source);
    // The plain device context under a wxGCDCEx (its blit target); null for any other DC and
    // for a wxGCDCEx without target.
    static wxDC* GetTargetDC(const wxDC* dc);

private:
    wxDECLARE_DYNAMIC_CLASS(wxGCDCEx);
    wxDECLARE_NO_COPY_CLASS(wxGCDCEx);
};

// The graphics context through which a graphics-context DC (the toolkit's wxGCDC or a
// wxGCDCEx) draws; null for any other DC. On GTK 3 every DC draws through a graphics context
// underneath; only these two are asked for theirs.
wxGraphicsContext* GetGraphicsDCContext(const wxDC& dc);
inline bool IsGraphicsDC(const wxDC* dc) { return dc != nullptr && GetGraphicsDCContext(*dc) != nullptr; }
