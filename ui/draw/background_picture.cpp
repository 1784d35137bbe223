#include "ui/draw/background_picture.h"

#include <wx/brush.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/region.h>

#include <cstring>

#include "ui/draw/dv_dc.h"
#include "ui/draw/picture_composite.h"
#include "ui/draw/raster_picture.h"
#include "ui/widgets/graphics/gcdc_ex.h"

namespace qb {

namespace {

void ClearWhite(wxDC& dc) {
    dc.SetBackground(wxBrush(*wxWHITE, wxBRUSHSTYLE_SOLID));
    dc.Clear();
}

// Whether two tiles draw the same pixels: the same bitmap, or another one drawn alike (the
// view draws its tile again whenever it scrolls).
bool SameTile(const wxBitmap& a, const wxBitmap& b) {
    if (a.GetRefData() == b.GetRefData()) return true;
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize() || a.GetDepth() != b.GetDepth()) return false;
    const wxImage first = a.ConvertToImage();
    const wxImage second = b.ConvertToImage();
    if (!first.IsOk() || !second.IsOk() || first.HasAlpha() || second.HasAlpha()) return false;
    const std::size_t bytes = 3u * static_cast<std::size_t>(first.GetWidth()) * static_cast<std::size_t>(first.GetHeight());
    return std::memcmp(first.GetData(), second.GetData(), bytes) == 0;
}

wxRect Moved(const wxRect& rect, const wxPoint& offset) { return wxRect(rect.GetTopLeft() + offset, rect.GetSize()); }

// The parts of the area outside the rectangle within it: at most a band across the whole
// height beside it and one across the rest of the width above or below it.
std::vector<wxRect> AreaOutside(const wxRect& area, const wxRect& inside) {
    std::vector<wxRect> parts;
    if (inside.x > area.x) parts.emplace_back(area.x, area.y, inside.x - area.x, area.height);
    if (inside.GetRight() < area.GetRight())
        parts.emplace_back(inside.GetRight() + 1, area.y, area.GetRight() - inside.GetRight(), area.height);
    if (inside.y > area.y) parts.emplace_back(inside.x, area.y, inside.width, inside.y - area.y);
    if (inside.GetBottom() < area.GetBottom())
        parts.emplace_back(inside.x, inside.GetBottom() + 1, inside.width, area.GetBottom() - inside.GetBottom());
    return parts;
}


// Whether two layers (either may be none) draw alike within the area, one moved by the
// offset.
bool SameLayer(const ktBackgroundLayer* layer, const ktBackgroundLayer* other, const wxPoint& offset,
               const wxRect& area, std::vector<wxRect>* redraw) {
    if (layer == nullptr || other == nullptr) return layer == other;
    return layer->IsMovedCopyOf(*other, offset, area, redraw);
}

// A clear picture is laid over the device where its plan moved while what must be drawn
// directly beside it stays below this share of the device; past it the picture is moved.
constexpr double kMostShareLaidMoved = 0.05;

// A rectangle that holds every device the layers are drawn on.
const wxRect kEverywhere(-(1 << 28), -(1 << 28), 1 << 29, 1 << 29);

}  // namespace

void ktBackgroundPlan::DrawOn(dvDC& dc) const {
    for (const wxPoint& at : tiles_) dc.DrawBitmap(tile_, at, false);
    if (!boundary_.empty()) {
        dc.SetPen(boundaryPen_);
        for (const auto& [from, to] : boundary_) dc.DrawLine(from, to);
        dc.SetPen(wxNullPen);
    }
    if (layer_) layer_->DrawOn(dc);
}

void ktBackgroundPlan::DrawUnderLayer(dvDC& dc, const wxRect& part) const {
    wxDC* device = dc.GetDC();
    if (device == nullptr || part.IsEmpty()) return;
    ktBackgroundPlan under = Within(part);
    under.layer_.reset();
    dc.PushClippingRegion(part);
    const wxPen pen = device->GetPen();
    const wxBrush brush = device->GetBrush();
    device->SetPen(*wxTRANSPARENT_PEN);
    device->SetBrush(*wxWHITE_BRUSH);
    device->DrawRectangle(part);
    device->SetPen(pen);
    device->SetBrush(brush);
    under.DrawOn(dc);
    dc.PopClippingRegion();
}

wxRegion ktBackgroundPlan::GetCover() const {
    if (!tiles_.empty() || !boundary_.empty()) return wxRegion(kEverywhere);
    return layer_ ? layer_->GetCover() : wxRegion();
}

bool ktBackgroundPlan::operator==(const ktBackgroundPlan& other) const {
    if (tile_.GetRefData() != other.tile_.GetRefData() || tiles_ != other.tiles_ ||
        boundary_ != other.boundary_ || !SameLayer(layer_.get(), other.layer_.get(), wxPoint(0, 0), kEverywhere, nullptr))
        return false;
    // The pen only matters when lines are drawn with it.
    return boundary_.empty() || boundaryPen_ == other.boundaryPen_;
}

std::vector<wxPoint> ktBackgroundPlan::TilesReaching(const wxRect& rect, const wxPoint& offset) const {
    std::vector<wxPoint> reaching;
    const wxSize size = tile_.IsOk() ? tile_.GetSize() : wxSize(0, 0);
    for (const wxPoint& at : tiles_) {
        if (wxRect(at + offset, size).Intersects(rect)) reaching.push_back(at + offset);
    }
    return reaching;
}

ktBackgroundPlan ktBackgroundPlan::Within(const wxRect& rect) const {
    ktBackgroundPlan within = *this;
    within.tiles_ = TilesReaching(rect, wxPoint(0, 0));
    return within;
}

bool ktBackgroundPlan::IsMovedCopyOf(const ktBackgroundPlan& other, const wxPoint& offset, const wxRect& area,
                                     std::vector<wxRect>* redraw) const {
    if (boundary_.size() != other.boundary_.size()) return false;
    if (!boundary_.empty() && boundaryPen_ != other.boundaryPen_) return false;
    for (std::size_t i = 0; i < boundary_.size(); ++i) {
        if (boundary_[i].first != other.boundary_[i].first + offset ||
            boundary_[i].second != other.boundary_[i].second + offset)
            return false;
    }
    // Tiles that miss the part kept leave no pixel of it; drawn in another order, tiles
    // that overlap would.
    const wxRect kept = Moved(area, offset).Intersect(area);
    if (kept.IsEmpty()) return false;
    if (!SameLayer(layer_.get(), other.layer_.get(), offset, kept, redraw)) return false;
    const std::vector<wxPoint> reaching = TilesReaching(kept, wxPoint(0, 0));
    if (reaching != other.TilesReaching(kept, offset)) return false;
    return reaching.empty() || SameTile(tile_, other.tile_);
}

ktBackgroundPicture::ktBackgroundPicture(RasterPicture::Ground ground) : ground_(ground) {}
ktBackgroundPicture::~ktBackgroundPicture() = default;

void ktBackgroundPicture::Forget() {
    picture_.reset();
    cover_.Clear();
    shown_ = wxGraphicsBitmap();
    shownFor_ = nullptr;
}

void ktBackgroundPicture::Paint(dvDC& dc, const ktBackgroundPlan& plan, const ktBackgroundPlan* laidOverLater) {
    wxDC* device = dc.GetDC();
    if (device == nullptr) return;
    ++paints_;
    if (plan.HasLayer()) ++layerPaints_;
    wxGraphicsContext* gc = GetGraphicsDCContext(*device);
    // The picture is copied by the graphics context's renderer; anything else (a plain
    // device context, drawing off, another raster operation) draws the plan directly.
    const bool copies = gc != nullptr && dc.IsDrawingEnabled() && device->GetLogicalFunction() == wxCOPY;
    const wxSize size = device->GetSize();
    if (copies && ground_ == RasterPicture::Ground::kClear && LayMoved(dc, *gc, plan, size)) return;
    if (!copies || !MakePicture(dc, plan, size, gc->GetRenderer())) {
        if (ground_ == RasterPicture::Ground::kWhite) ClearWhite(*device);
        plan.DrawOn(dc);
        return;
    }
    const bool hides = laidOverLater != nullptr && over_ && ground_ == RasterPicture::Ground::kWhite;
    CopyPicture(dc, *gc, hides ? over_->OpaqueWhenLaid(*laidOverLater, size) : nullptr);
}

const wxRegion* ktBackgroundPicture::OpaqueWhenLaid(const ktBackgroundPlan& plan, const wxSize& size) const {
    if (!picture_ || picture_->GetSize() != size || !sorted_ || plan != plan_) return nullptr;
    return &coverage_.opaque;
}

void ktBackgroundPicture::PaintOver(dvDC& dc, const ktBackgroundPlan& plan) {
    if (!over_) over_ = std::make_unique<ktBackgroundPicture>(RasterPicture::Ground::kClear);
    over_->Paint(dc, plan);
}

bool ktBackgroundPicture::MakePicture(const dvDC& dc, const ktBackgroundPlan& plan, const wxSize& size,
                                      wxGraphicsRenderer* renderer) {
    const bool sameSize = picture_ && picture_->GetSize() == size;
    if (!(sameSize && plan == plan_)) {
        const wxPoint offset = plan.GetWorldOrigin() - plan_.GetWorldOrigin();
        std::vector<wxRect> redraw;
        const bool moved =
            sameSize && plan.IsMovedCopyOf(plan_, offset, wxRect(size), &redraw) && Move(dc, plan, offset, redraw);
        if (!moved && !Render(dc, plan, size)) {
            Forget();
            return false;
        }
    }
    if (shown_.IsNull() || shownFor_ != renderer) {
        shown_ = picture_->AsGraphicsBitmap(renderer);
        shownFor_ = renderer;
    }
    return !shown_.IsNull();
}

RasterPicture* ktBackgroundPicture::Spare(const wxSize& size) {
    if (!spare_ || spare_->GetSize() != size) spare_ = std::make_unique<RasterPicture>(size, ground_);
    return spare_->IsOk() ? spare_.get() : nullptr;
}

void ktBackgroundPicture::TakeSpare(const ktBackgroundPlan& plan) {
    std::swap(picture_, spare_);
    shown_ = wxGraphicsBitmap();
    shownFor_ = nullptr;
    plan_ = plan;
    if (ground_ == RasterPicture::Ground::kClear) cover_ = plan.GetCover();
    coverage_ = RasterPicture::Coverage();
    sorted_ = false;
    laidSinceMade_ = 0;
    ++renders_;
}

bool ktBackgroundPicture::DrawParts(RasterPicture& picture, const dvDC& dc, const ktBackgroundPlan& plan,
                                    const std::vector<wxRect>& parts) {
    if (parts.empty()) return true;
    wxGraphicsContext* gc = picture.CreateContext();
    if (gc == nullptr) return false;
    // Set up as the screen's context: a context of our own shifts no line by half a pixel
    // and may smooth otherwise.
    if (const wxGraphicsContext* screen = dc.GetDC() != nullptr ? dc.GetDC()->GetGraphicsContext() : nullptr) {
        gc->EnableOffset(screen->OffsetEnabled());
        gc->SetAntialiasMode(screen->GetAntialiasMode());
        gc->SetInterpolationQuality(screen->GetInterpolationQuality());
    }
    // Drawn the way the paint draws: a graphics context over the picture, the ground under
    // the plan. Outside the parts nothing is touched; within them the pixels are those of
    // the whole drawing.
    wxGCDC graphics(gc);
    dvDC target(&graphics);
    // Kept as a clip of the drawing context, so that a layer that clips and unclips its
    // own drawing stays within the parts. The plan is drawn once for all of them: drawing
    // the axes costs the same whatever the clip leaves of them.
    wxRect around = parts.front();
    if (parts.size() == 1) {
        target.PushClippingRegion(around);
    } else {
        wxRegion region;
        for (const wxRect& part : parts) {
            region.Union(part);
            around.Union(part);
        }
        target.PushClippingRegion(region);
    }
    gc->SetPen(*wxTRANSPARENT_PEN);
    gc->SetBrush(*wxWHITE_BRUSH);
    // A clear picture is cleared, white or not: the layer blends with what lies beneath
    // it on the device only when the picture is laid over it.
    const bool clear = picture.GetGround() == RasterPicture::Ground::kClear;
    if (clear) gc->SetCompositionMode(wxCOMPOSITION_CLEAR);
    for (const wxRect& part : parts) gc->DrawRectangle(part.x, part.y, part.width, part.height);
    if (clear) gc->SetCompositionMode(wxCOMPOSITION_OVER);
    target.SetViewRect(dc.GetViewRect());
    // The layer draws as on the screen: texts from the same kept pictures, measured alike.
    target.SetValueBufferSet(dc.GetValueBufferSet());
    target.SetCharWidthMemo(dc.GetCharWidthMemo());
    // Tiles that miss the parts would leave no pixel in them: they are not drawn at all.
    plan.Within(around).DrawOn(target);
    return true;
}

bool ktBackgroundPicture::Render(const dvDC& dc, const ktBackgroundPlan& plan, const wxSize& size) {
    if (size.x <= 0 || size.y <= 0) return false;
    RasterPicture* picture = Spare(size);
    if (picture == nullptr || !DrawParts(*picture, dc, plan, {wxRect(size)})) return false;
    TakeSpare(plan);
    return true;
}

bool ktBackgroundPicture::Move(const dvDC& dc, const ktBackgroundPlan& plan, const wxPoint& offset,
                               const std::vector<wxRect>& redraw) {
    const wxSize size = picture_->GetSize();
    RasterPicture* picture = Spare(size);
    if (picture == nullptr || !picture->CopyMoved(*picture_, offset)) return false;
    const wxRect area(size);
    std::vector<wxRect> parts = AreaOutside(area, Moved(area, offset).Intersect(area));
    // A part drawn again draws its pixels whole (white first): parts may overlap.
    for (const wxRect& place : redraw)
        if (const wxRect part = wxRect(place).Intersect(area); !part.IsEmpty()) parts.push_back(part);
    if (!DrawParts(*picture, dc, plan, parts)) return false;
    TakeSpare(plan);
    ++moves_;
    return true;
}

bool ktBackgroundPicture::LayMoved(dvDC& dc, wxGraphicsContext& gc, const ktBackgroundPlan& plan,
                                   const wxSize& size) {
    if (!picture_ || picture_->GetSize() != size || shown_.IsNull() || shownFor_ != gc.GetRenderer()) return false;
    if (plan == plan_) return false;
    const wxPoint offset = plan.GetWorldOrigin() - plan_.GetWorldOrigin();
    const wxRect area(size);
    std::vector<wxRect> redraw;
    if (!plan.IsMovedCopyOf(plan_, offset, area, &redraw)) return false;
    const wxRect kept = Moved(area, offset).Intersect(area);
    std::vector<wxRect> parts = AreaOutside(area, kept);
    for (const wxRect& place : redraw)
        if (const wxRect part = wxRect(place).Intersect(area); !part.IsEmpty()) parts.push_back(part);
    wxRegion drawn;
    double drawnArea = 0.0;
    for (const wxRect& part : parts) {
        drawn.Union(part);
        drawnArea += static_cast<double>(part.width) * part.height;
    }
    if (drawnArea > kMostShareLaidMoved * area.width * area.height) return false;
    // Elsewhere the picture is clear: laying it over would leave the device as it is.
    wxRegion laid = MovedCover(offset);
    laid.Intersect(kept);
    if (!drawn.IsEmpty()) laid.Subtract(drawn);
    if (!laid.IsEmpty()) {
        dc.PushClippingRegion(laid);
        gc.DrawBitmap(shown_, offset.x, offset.y, size.x, size.y);
        dc.PopClippingRegion();
    }
    if (!drawn.IsEmpty()) {
        dc.PushClippingRegion(drawn);
        plan.DrawOn(dc);
        dc.PopClippingRegion();
    }
    dc.GetDC()->CalcBoundingBox(0, 0);
    dc.GetDC()->CalcBoundingBox(size.x, size.y);
    return true;
}

wxRegion ktBackgroundPicture::MovedCover(const wxPoint& offset) const {
    wxRegion moved = cover_;
    if (!moved.IsEmpty()) moved.Offset(offset);
    return moved;
}

void ktBackgroundPicture::DrawShownWithin(dvDC& dc, wxGraphicsContext& gc, const wxRegion& region, bool blend) {
    wxRegion laid = region;
    laid.Intersect(wxRect(picture_->GetSize()));
    if (laid.IsEmpty() || LayPictureWithin(gc, shown_, laid, blend)) return;
    const wxCompositionMode before = gc.GetCompositionMode();
    const bool set = gc.SetCompositionMode(blend ? wxCOMPOSITION_OVER : wxCOMPOSITION_SOURCE);
    const wxSize size = picture_->GetSize();
    dc.PushClippingRegion(laid);
    gc.DrawBitmap(shown_, 0, 0, size.x, size.y);
    dc.PopClippingRegion();
    if (set) gc.SetCompositionMode(before);
}

void ktBackgroundPicture::LayClear(dvDC& dc, wxGraphicsContext& gc) {
    if (!sorted_ && ++laidSinceMade_ > 1) {
        // Only the cover is read: at a low zoom the axes cover thin bands across the view.
        // Where tiles of two of its rectangles overlap, a pixel may be both copied and
        // blended, which gives it the picture's own colour all the same.
        constexpr int kTileSide = 8;
        for (wxRegionIterator part(cover_); part; ++part) {
            const RasterPicture::Coverage coverage = picture_->GetCoverage(part.GetRect(), kTileSide);
            coverage_.opaque.Union(coverage.opaque);
            coverage_.blended.Union(coverage.blended);
        }
        sorted_ = true;
    }
    // Blended only where the picture is not clear: over a large canvas, blending every
    // pixel costs more than the figure's own drawing. Where it is opaque (the wide pens of
    // axes at a high zoom cover most of the view) a copy is several times cheaper still.
    if (!sorted_) {
        DrawShownWithin(dc, gc, cover_, true);
        return;
    }
    DrawShownWithin(dc, gc, coverage_.opaque, false);
    DrawShownWithin(dc, gc, coverage_.blended, true);
}

void ktBackgroundPicture::CopyPicture(dvDC& dc, wxGraphicsContext& gc, const wxRegion* hidden) {
    // A white picture is opaque: drawn over the device or copied onto it, the pixels are
    // the same, and the copy skips blending every pixel of the canvas. A clear one is
    // blended over what the device shows.
    const bool opaque = ground_ == RasterPicture::Ground::kWhite;
    const wxSize size = picture_->GetSize();
    wxRegion shown{wxRect(size)};
    if (hidden != nullptr) shown.Subtract(*hidden);
    if (opaque && hidden != nullptr && LayPictureWithin(gc, shown_, shown, false)) {
        // The rest is covered by a picture copied over it later in the paint.
    } else if (opaque) {
        const wxCompositionMode before = gc.GetCompositionMode();
        const bool copies = gc.SetCompositionMode(wxCOMPOSITION_SOURCE);
        gc.DrawBitmap(shown_, 0, 0, size.x, size.y);
        if (copies) gc.SetCompositionMode(before);
    } else {
        LayClear(dc, gc);
    }
    // Filed as every bitmap drawn on the context is.
    dc.GetDC()->CalcBoundingBox(0, 0);
    dc.GetDC()->CalcBoundingBox(size.x, size.y);
    if (opaque) dc.GetShapeSet().AddSolidRect(wxRect(wxPoint(0, 0), size));
    // The context is left as drawing the plan leaves it.
    if (plan_.HasBoundary()) dc.SetPen(wxNullPen);
}

}  // namespace qb
