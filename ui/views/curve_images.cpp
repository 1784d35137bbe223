/*
 * Draws curves that are held as lists of short straight pieces, each with the parameters of its
 * two ends. A graph made by the item computes the pieces and hands them to a collector; for normal
 * drawing they are stored in the item's cache and reused while it is valid, for a trial value they
 * are drawn once and dropped. DrawPieces then joins touching pieces into polylines. The
 * nearest-point search reads the same cache but does not fill it, so a draw or UpdateCache has to
 * come first.
 */
#include "ui/views/curve_images.h"

#include <cmath>
#include <limits>

#include <wx/pen.h>

#include "doc/items/curves/envelope.h"
#include "doc/items/curves/function.h"
#include "doc/items/curves/locus.h"
#include "engine/algebra/numeric/graph.h"
#include "engine/graph/gobject.h"
#include "engine/graph/hb_gobject.h"
#include "engine/numeric/line_constructions.h"
#include "engine/numeric/line_through_points.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/item_style.h"
#include "ui/views/item_target.h"
#include "ui/views/saved_pen_brush.h"

namespace qb {

namespace {

constexpr int kCurveLayer = 1;
// Piece ends closer than this in both coordinates make no direction to project on.
constexpr double kDegeneratePieceSize = 1e-8;

// Boundedness alone is not trusted: the plain value must be finite too, or the mapping to device
// points would carry an infinity or NaN along.
bool IsUsableCoordinate(const HBReal& v) {
    return v.IsBounded() && std::isfinite(v.GetValue());
}

bool IsUsablePoint(const s_point& p) {
    return IsUsableCoordinate(p.x) && IsUsableCoordinate(p.y);
}

// The pen of the curve item on the DC, in layer 1, for the scope; the DC's own pen and
// brush come back after it.
class CurvePenScope {
public:
    // saved_ is built before the body changes the pen, so it holds the DC's own pen and brush for
    // the destructor to put back, on early returns as well.
    CurvePenScope(dvDC& dc, const ViewTransform& view, const ktItem& item) : saved_(dc) {
        dc.GetShapeSet().SetLayer(kCurveLayer);
        dc.SetPen(MakeScaledPen(item.GetDisplayProperties(), item.GetDisplayKind(), &view));
    }

private:
    ktSavedPenBrush saved_;
};

// The piece limited to [from, to]: whole when it lies inside; with an end moved onto the
// curve's point at from or to when it crosses one; false when it lies outside or a moved
// end has no value.
bool LimitPieceToRange(const gobject& curve, const HBReal& from, const HBReal& to, ktLineCacheSegment& piece) {
    // Expects startParameter not above endParameter. For the range [1.5, 3] a piece from 1 to 2
    // gets its start moved to the point at 1.5, and a piece from 4 to 5 is dropped. A range lying
    // within one piece moves both ends. Only the points move; the stored parameters stay as they
    // were.
    if (piece.startParameter >= from && piece.endParameter <= to) return true;
    bool moved = false;
    if (piece.startParameter < from && from < piece.endParameter) {
        piece.start = curve.point_at_parameter(from);
        moved = true;
    }
    if (piece.startParameter < to && to < piece.endParameter) {
        piece.end = curve.point_at_parameter(to);
        moved = true;
    }
    if (!moved) return false;
    const auto determinate = [](const s_point& p) { return !p.x.IsIndeterminate() && !p.y.IsIndeterminate(); };
    return determinate(piece.start) && determinate(piece.end);
}

}  // namespace

// --- Collecting pieces -------------------------------------------------------------------

ktLineCacheGraphDrawTarget::ktLineCacheGraphDrawTarget(dvDC* dc, const ViewTransform* view, bool drawAtOnce)
    : dc_(dc), view_(view), region_(view != nullptr ? view->GetRegion() : s_region()), drawAtOnce_(drawAtOnce) {}

// A segment with one unusable end is dropped as a whole. This leaves a gap in the list, at which
// DrawPieces starts a new polyline instead of bridging it.
void ktLineCacheGraphDrawTarget::AddSegment(const s_point& first, const s_point& second, const HBReal& t0,
                                            const HBReal& t1) {
    if (!IsUsablePoint(first) || !IsUsablePoint(second)) return;
    pieces_.push_back(ktLineCacheSegment{first, second, t0, t1});
    if (drawAtOnce_ && dc_ != nullptr && view_ != nullptr) {
        dc_->DrawSegment(view_->WorldToDevice(first), view_->WorldToDevice(second));
    }
}

HBReal ktLineCacheGraphDrawTarget::GetPixelSize() {
    // Only the horizontal size of a pixel is reported, and zero when there is no view.
    return view_ != nullptr ? view_->WorldSizeOfPixel().x : HBReal(0.0);
}

// --- The family base ---------------------------------------------------------------------

void ktLineCacheItemImage::Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const {
    // Equal ends of the range mean the whole curve.
    DrawRange(dc, view, item, HBReal(0.0), HBReal(0.0));
}

void ktLineCacheItemImage::DrawDragged(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                                       const ktItem::ItemLookup*, const SymScalar& variable,
                                       const HBReal& trialValue) const {
    DrawRangeAtValue(dc, view, item, variable, trialValue, HBReal(0.0), HBReal(0.0));
}

// The view has no part in the validity test, it only serves a rebuild. A change that affects the
// pieces must therefore invalidate the item's cache before this call. False means that the item
// could make no graph, and its cache is then left as it was.
bool ktLineCacheItemImage::RefreshCache(ktLineCacheItem& item, const ViewTransform& view) {
    if (item.IsCacheValid()) return true;
    const std::unique_ptr<Graph> graph = item.CreateGraph();
    if (!graph) return false;
    // Without a DC the collector only gathers pieces, so a refresh never draws.
    ktLineCacheGraphDrawTarget collector(nullptr, &view, false);
    graph->Recompute(collector);
    item.SetCache(collector.GetPieces());
    return true;
}

void ktLineCacheItemImage::DrawPieces(dvDC& dc, const ViewTransform& view, const ktLineCacheList& pieces) {
    std::vector<s_point> run;
    for (const ktLineCacheSegment& piece : pieces) {
        // Rounded device points: ends within a pixel of each other join.
        const s_point d1 = RoundToPixelPoint(view.WorldToDevice(piece.start));
        const s_point d2 = RoundToPixelPoint(view.WorldToDevice(piece.end));
        // A piece ending at device point (10, 20) and one starting there share a run; a start at
        // (12, 20) draws the run so far and opens another.
        if (!run.empty() && !(run.back().x == d1.x && run.back().y == d1.y)) {
            dc.DrawClippedPolyline(run);
            run.clear();
        }
        // The start is added only for the first piece of a run, since later starts equal the point
        // already at its back.
        if (run.empty()) run.push_back(d1);
        run.push_back(d2);
    }
    // The loop draws a run only when a gap follows it, so the last one is still waiting here.
    if (!run.empty()) dc.DrawClippedPolyline(run);
}

void ktLineCacheItemImage::DrawRange(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& reference,
                                     const HBReal& from, const HBReal& to) const {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktLineCacheItem> item(reference);
    if (!item) return;
    const CurvePenScope pen(*dc, *view, *item);
    if (!RefreshCache(*item, *view) || !item->IsCacheValid()) return;
    ktLineCacheList pieces;
    item->GetCache(pieces);
    if (from.GetValue() != to.GetValue()) {
        // Only a curve the engine can evaluate at a parameter can be cut at one.
        const HBGObject object = item->GetEngineObject();
        // When the object is no such curve, limited stays empty and a range draws nothing, rather
        // than the whole curve.
        const gobject* curve = GObjectAsLocus(object);
        ktLineCacheList limited;
        if (curve != nullptr) {
            // Each piece is taken by value, because the limiting moves its ends.
            for (ktLineCacheSegment piece : pieces) {
                if (LimitPieceToRange(*curve, from, to, piece)) limited.push_back(piece);
            }
        }
        pieces.swap(limited);
    }
    DrawPieces(*dc, *view, pieces);
}

void ktLineCacheItemImage::DrawRangeAtValue(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& reference,
                                            const SymScalar& variable, const HBReal& value, const HBReal& from,
                                            const HBReal& to) const {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktLineCacheItem> item(reference);
    if (!item) return;
    const CurvePenScope pen(*dc, *view, *item);
    // The graph is made for the trial value and its pieces go straight to DrawPieces. The item's
    // cache is neither read nor written, so it still holds the curve at the actual value when the
    // drag ends.
    const std::unique_ptr<Graph> graph = item->CreateGraphWithValue(variable, value);
    if (!graph) return;
    // Here the graph itself is limited to the range before it computes, so no piece has to be cut
    // afterwards.
    if (from.GetValue() != to.GetValue()) graph->SetParameterRange(from, to);
    ktLineCacheGraphDrawTarget collector(nullptr, view, false);
    graph->Recompute(collector);
    DrawPieces(*dc, *view, collector.GetPieces());
}

// --- Functions, curves, loci -----------------------------------------------------------------

std::shared_ptr<ktItemTarget> ktFunctionImage::CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                                            int part) const {
    // The typed lock serves as a type test: an item that is gone or of another type falls through
    // to the base class's target.
    if (ktItemLock<ktFunction>(item)) {
        return std::make_shared<ktDialogTarget>(item, -1, ktEditDialogKind::kFunction);
    }
    return ktItemImage::CreateTarget(item, partBounds, part);
}

// Fills the cache without drawing, so that NearestPointOnCurve has pieces to search.
void ktFunctionImage::UpdateCache(dvDC*, const ViewTransform* view, const ktItemWeakRef& reference) {
    const ktItemLock<ktLineCacheItem> item(reference);
    if (!item || view == nullptr) return;
    RefreshCache(*item, *view);
}

bool ktFunctionImage::NearestPointOnCurve(const ktItemWeakRef& reference, const s_point& point, s_point* nearest,
                                          s_line* line) {
    const ktItemLock<ktLineCacheItem> item(reference);
    if (!item) return false;
    ktLineCacheList pieces;
    // The pieces are taken as they stand, with no refresh; an empty list makes the search return
    // false.
    item->GetCache(pieces);
    return NearestPointOnPolyline(pieces, point, nearest, line);
}

std::shared_ptr<ktItemTarget> ktLocusImage::CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                                         int part) const {
    if (ktItemLock<ktLocus>(item)) return std::make_shared<ktDialogTarget>(item, -1, ktEditDialogKind::kLocus);
    return ktItemImage::CreateTarget(item, partBounds, part);
}

void ktEnvelopeImage::Draw(dvDC*, const ViewTransform*, const ktItemWeakRef&) const {
    // The draw view renders the members of the envelope's family itself.
}

std::shared_ptr<ktItemTarget> ktEnvelopeImage::CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                                            int part) const {
    if (ktItemLock<ktEnvelope>(item)) {
        return std::make_shared<ktDialogTarget>(item, -1, ktEditDialogKind::kEnvelope);
    }
    return ktItemImage::CreateTarget(item, partBounds, part);
}

// --- Nearest point -----------------------------------------------------------------------------

bool NearestPointOnPolyline(const ktLineCacheList& pieces, const s_point& p, s_point* nearest, s_line* line) {
    double best = std::numeric_limits<double>::infinity();
    const ktLineCacheSegment* bestPiece = nullptr;
    for (const ktLineCacheSegment& piece : pieces) {
        // A piece is skipped only when it is tiny in both coordinates: one that is 1e-9 wide but
        // 0.5 high still has a direction and is kept.
        if (std::fabs((piece.end.x - piece.start.x).GetValue()) < kDegeneratePieceSize &&
            std::fabs((piece.end.y - piece.start.y).GetValue()) < kDegeneratePieceSize) {
            continue;
        }
        const double distance = DistancePointToSegment(p, piece.start, piece.end).GetValue();
        // The strict comparison keeps the first of equally near pieces, and a distance that is NaN
        // never wins.
        if (distance < best) {
            best = distance;
            bestPiece = &piece;
        }
    }
    // Reached with no best piece when the list is empty or holds nothing but degenerate pieces;
    // both outputs are then left untouched.
    if (bestPiece == nullptr || !std::isfinite(best)) return false;
    // Either output may be null, and the line is worked out only when at least one is wanted, so a
    // caller can just ask whether there is a nearest piece.
    if (nearest != nullptr || line != nullptr) {
        const s_line through = LineThroughPoints(bestPiece->start, bestPiece->end, s_line());
        if (nearest != nullptr) *nearest = ProjectPointOnLine(p, through);
        if (line != nullptr) *line = through;
    }
    return true;
}

}  // namespace qb
