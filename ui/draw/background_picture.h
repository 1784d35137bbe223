#pragma once

// ktBackgroundPlan and ktBackgroundPicture: what a draw view paints behind its items (the
// grid's tiles and the page boundary's lines, in device pixels), and that background kept
// as one picture for the screen. On the screen every paint covers the canvas with hundreds
// of grid tiles; from the picture it is one copy, the same pixels as white with the plan
// drawn over it, made again only when the plan or the canvas size changes. While the view
// pans, the new picture is the old one moved by whole pixels, with only the strips that
// came into view drawn anew.

#include <memory>
#include <utility>
#include <vector>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/graphics.h>
#include <wx/pen.h>
#include <wx/region.h>

#include "ui/draw/raster_picture.h"

namespace qb {

class dvDC;

// A layer that the owner of a plan draws over the tiles and lines (the view's axes), with
// what decides its pixels, so that a kept picture can tell when it would come out the same.
class ktBackgroundLayer {
public:
    ktBackgroundLayer() = default;
    ktBackgroundLayer(const ktBackgroundLayer&) = delete;
    ktBackgroundLayer& operator=(const ktBackgroundLayer&) = delete;
    virtual ~ktBackgroundLayer() = default;
    // Draws the layer; the context may be clipped to the part of the picture being made.
    // Only called while the owner paints.
    virtual void DrawOn(dvDC& dc) const = 0;
    // Whether this layer draws, within the area, exactly the other's pixels moved by the
    // offset, but for the places it adds to redraw when given (none: nowhere).
    virtual bool IsMovedCopyOf(const ktBackgroundLayer& other, const wxPoint& offset, const wxRect& area,
                               std::vector<wxRect>* redraw) const = 0;
    // Where drawing the layer may leave pixels: outside it, it leaves the picture as it was.
    virtual wxRegion GetCover() const = 0;
};

class ktBackgroundPlan {
public:
    // The grid's tile, drawn unmasked at every place added.
    void SetGridTile(const wxBitmap& tile) { tile_ = tile; }
    void AddGridTile(const wxPoint& topLeft) { tiles_.push_back(topLeft); }
    // The page boundary's lines, drawn after the tiles with their own pen.
    void SetBoundaryPen(const wxPen& pen) { boundaryPen_ = pen; }
    void AddBoundaryLine(const wxPoint& from, const wxPoint& to) { boundary_.emplace_back(from, to); }
    // Drawn over the tiles and lines; none by default.
    void SetLayer(std::shared_ptr<const ktBackgroundLayer> layer) { layer_ = std::move(layer); }
    bool HasLayer() const { return layer_ != nullptr; }
    // Where the world origin lies on the device: how far the view moved between two plans.
    // Not part of the drawing.
    void SetWorldOrigin(const wxPoint& origin) { worldOrigin_ = origin; }
    const wxPoint& GetWorldOrigin() const { return worldOrigin_; }

    // The tiles, then the lines with their pen, which is then taken off the context again,
    // then the layer.
    void DrawOn(dvDC& dc) const;
    // Within the part only: white, then the tiles and lines without the layer, as the
    // picture would show them without it.
    void DrawUnderLayer(dvDC& dc, const wxRect& part) const;
    bool HasBoundary() const { return !boundary_.empty(); }
    // Where drawing the plan may leave pixels: everywhere with tiles or lines, else where
    // its layer covers.
    wxRegion GetCover() const;

    // The same drawing: the tile is the same bitmap (a plan keeps its tile, so the bitmap's
    // data cannot be freed and come back as another tile's), the places and lines the same,
    // and the layers drawing alike.
    bool operator==(const ktBackgroundPlan& other) const;
    bool operator!=(const ktBackgroundPlan& other) const { return !(*this == other); }
    // Whether this plan draws, within the part of the area that the other's drawing covers
    // once moved by the offset, exactly what the other drew there: the same tile at the
    // same places moved (those that reach that part, in the same order) and the same lines
    // moved, and the layer the other's moved. Only the rest of the area then needs drawing.
    // The places the layer asks to redraw besides are added to redraw.
    bool IsMovedCopyOf(const ktBackgroundPlan& other, const wxPoint& offset, const wxRect& area,
                       std::vector<wxRect>* redraw = nullptr) const;
    // The same plan without the tiles that miss the rectangle.
    ktBackgroundPlan Within(const wxRect& rect) const;

private:
    // The places of the tiles that reach the rectangle, each moved by the offset.
    std::vector<wxPoint> TilesReaching(const wxRect& rect, const wxPoint& offset) const;

    wxBitmap tile_;
    std::vector<wxPoint> tiles_;
    wxPen boundaryPen_;
    std::vector<std::pair<wxPoint, wxPoint>> boundary_;
    std::shared_ptr<const ktBackgroundLayer> layer_;
    wxPoint worldOrigin_;
};

class ktBackgroundPicture {
public:
    // Covers the whole of the context's device with white and the plan over it, copied
    // from the kept picture; the picture is drawn again when the plan or the device's size
    // changed. A picture that cannot be made leaves it to clearing and drawing directly.
    // A clear picture (the one PaintOver keeps) is laid over the device instead, and
    // without a picture the plan is drawn over it directly.
    // Told the plan that PaintOver lays over the items later in the same paint, the
    // background is not copied where that layer's kept picture will be copied opaque over
    // it: at a high zoom the axes' wide pens cover most of the view.
    void Paint(dvDC& dc, const ktBackgroundPlan& plan, const ktBackgroundPlan* laidOverLater = nullptr);
    // Lays the plan (a layer drawn over items already on the device) over the device from
    // a second, clear picture kept the same way: where the layer leaves the picture clear
    // the device shows through, where it blends the blend is the one drawing it gives.
    void PaintOver(dvDC& dc, const ktBackgroundPlan& plan);
    // How many paints covered their device so far: a paint that never reached the
    // background has drawn nothing, and its device still needs clearing.
    unsigned GetPaintCount() const { return paints_; }
    // The paints whose plan had a layer (the axes), over the grid or laid over the items.
    unsigned GetLayerPaintCount() const { return layerPaints_ + (over_ ? over_->layerPaints_ : 0); }
    // Of those, the ones laid over the items.
    unsigned GetOverPaintCount() const { return over_ ? over_->layerPaints_ : 0; }
    // The pictures made so far (a plan or size that changed), drawn whole or moved, the
    // clear one's included.
    unsigned GetRenderCount() const { return renders_ + (over_ ? over_->renders_ : 0); }
    // Of those, the ones made by moving the picture before and drawing only the strips
    // that came into view.
    unsigned GetMoveCount() const { return moves_ + (over_ ? over_->moves_ : 0); }

    explicit ktBackgroundPicture(RasterPicture::Ground ground = RasterPicture::Ground::kWhite);
    ~ktBackgroundPicture();
    ktBackgroundPicture(const ktBackgroundPicture&) = delete;
    ktBackgroundPicture& operator=(const ktBackgroundPicture&) = delete;

private:
    // A picture for the plan in the current one's place, moved from it where the plan
    // allows, else drawn whole; false when none can be made.
    bool MakePicture(const dvDC& dc, const ktBackgroundPlan& plan, const wxSize& size,
                     wxGraphicsRenderer* renderer);
    bool Render(const dvDC& dc, const ktBackgroundPlan& plan, const wxSize& size);
    bool Move(const dvDC& dc, const ktBackgroundPlan& plan, const wxPoint& offset, const std::vector<wxRect>& redraw);
    // The ground (white or clear) and the plan over the parts of the spare picture, with
    // the context's view: the plan is drawn once, clipped to all of them.
    static bool DrawParts(RasterPicture& picture, const dvDC& dc, const ktBackgroundPlan& plan,
                          const std::vector<wxRect>& parts);
    // The spare picture, made at the size unless it has it already.
    RasterPicture* Spare(const wxSize& size);
    // The spare picture becomes the current one, for the plan.
    void TakeSpare(const ktBackgroundPlan& plan);
    void Forget();
    // Copies the picture to the device, but for the part hidden (none: nowhere).
    void CopyPicture(dvDC& dc, wxGraphicsContext& gc, const wxRegion* hidden = nullptr);
    // Where laying the plan over a device of the size would copy this clear picture
    // opaque: the picture kept for the plan, sorted. Null when it would not.
    const wxRegion* OpaqueWhenLaid(const ktBackgroundPlan& plan, const wxSize& size) const;
    // Lays a clear picture over the device, blended where it may blend and copied where it
    // is opaque: over an opaque pixel the blend gives the picture's own.
    void LayClear(dvDC& dc, wxGraphicsContext& gc);
    // The shown picture within the region, blended or copied.
    void DrawShownWithin(dvDC& dc, wxGraphicsContext& gc, const wxRegion& region, bool blend);
    // The cover of the picture's plan moved by the offset.
    wxRegion MovedCover(const wxPoint& offset) const;
    // A clear picture laid over the device where the plan's moved copy of it would lie,
    // the picture kept as it is: only the strips it does not cover and the places the
    // plan asks to redraw are drawn, directly. False (nothing drawn) when the plan is not
    // the picture's moved, or so much would be drawn that moving the picture is cheaper.
    bool LayMoved(dvDC& dc, wxGraphicsContext& gc, const ktBackgroundPlan& plan, const wxSize& size);

    RasterPicture::Ground ground_;
    ktBackgroundPlan plan_;
    // The picture shown, and the one the next is made in (kept: a picture of the canvas is
    // megabytes to ask the system for at every pan).
    std::unique_ptr<RasterPicture> picture_;
    std::unique_ptr<RasterPicture> spare_;
    // Where a clear picture's plan left pixels: laid over the device, the picture changes
    // it only there, so only there is it blended.
    wxRegion cover_;
    // A clear picture laid again unchanged is sorted once into where it is opaque, copied
    // there, and where it blends; one laid once is often made anew at the next paint (a
    // pan), and sorting costs about what a blend does.
    RasterPicture::Coverage coverage_;
    bool sorted_ = false;
    unsigned laidSinceMade_ = 0;
    // The shown picture for the renderer, sharing its pixels.
    wxGraphicsBitmap shown_;
    wxGraphicsRenderer* shownFor_ = nullptr;
    unsigned paints_ = 0;
    unsigned layerPaints_ = 0;
    unsigned renders_ = 0;
    unsigned moves_ = 0;
    // The clear picture PaintOver keeps, made at its first use.
    std::unique_ptr<ktBackgroundPicture> over_;
};

}  // namespace qb
