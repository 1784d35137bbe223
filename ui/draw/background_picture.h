#pragma once

// ktBackgroundPlan and ktBackgroundPicture: what a draw view paints behind its items (the
// grid's tiles and the page boundary's lines, in device pixels), and that background kept
// as one picture for the screen. On the screen every paint covers the canvas with hundreds
// of grid tiles; from the picture it is one copy, the same pixels as white with the plan
// drawn over it, made again only when the plan or the canvas size changes.

#include <utility>
#include <vector>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/graphics.h>
#include <wx/pen.h>

namespace qb {

class dvDC;

class ktBackgroundPlan {
public:
    // The grid's tile, drawn unmasked at every place added.
    void SetGridTile(const wxBitmap& tile) { tile_ = tile; }
    void AddGridTile(const wxPoint& topLeft) { tiles_.push_back(topLeft); }
    // The page boundary's lines, drawn after the tiles with their own pen.
    void SetBoundaryPen(const wxPen& pen) { boundaryPen_ = pen; }
    void AddBoundaryLine(const wxPoint& from, const wxPoint& to) { boundary_.emplace_back(from, to); }

    // The tiles, then the lines with their pen, which is then taken off the context again.
    void DrawOn(dvDC& dc) const;
    bool HasBoundary() const { return !boundary_.empty(); }

    // The same drawing: the tile is the same bitmap (a plan keeps its tile, so the bitmap's
    // data cannot be freed and come back as another tile's), the places and lines the same.
    bool operator==(const ktBackgroundPlan& other) const;
    bool operator!=(const ktBackgroundPlan& other) const { return !(*this == other); }

private:
    wxBitmap tile_;
    std::vector<wxPoint> tiles_;
    wxPen boundaryPen_;
    std::vector<std::pair<wxPoint, wxPoint>> boundary_;
};

class ktBackgroundPicture {
public:
    // Covers the whole of the context's device with white and the plan over it, copied
    // from the kept picture; the picture is drawn again when the plan or the device's size
    // changed. A picture that cannot be made leaves it to clearing and drawing directly.
    void Paint(dvDC& dc, const ktBackgroundPlan& plan);
    // How many paints covered their device so far: a paint that never reached the
    // background has drawn nothing, and its device still needs clearing.
    unsigned GetPaintCount() const { return paints_; }
    // The pictures drawn so far (a plan or size that changed).
    unsigned GetRenderCount() const { return renders_; }

private:
    bool Render(const dvDC& dc, const ktBackgroundPlan& plan, const wxSize& size);
    void CopyPicture(dvDC& dc);
    // The picture from its conversion for the context's renderer; false when the context
    // needs the toolkit's own way (not a graphics context, drawing off, another raster
    // operation) or the picture cannot be converted.
    bool DrawConverted(dvDC& dc, wxGraphicsContext* gc);

    ktBackgroundPlan plan_;
    wxBitmap picture_;
    // The picture converted for a graphics context's renderer, made once per picture: a
    // conversion touches every pixel of the canvas, as many as the copy itself.
    wxGraphicsBitmap converted_;
    wxGraphicsRenderer* convertedFor_ = nullptr;
    unsigned paints_ = 0;
    unsigned renders_ = 0;
};

}  // namespace qb
