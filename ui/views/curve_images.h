#pragma once

// Curves of the figure: function graphs, parametric and polar curves, loci, and the
// envelope entry. A curve is not sampled at paint time: each curve item keeps a polyline
// in world coordinates (its line cache), which these images fill on demand by letting the
// curve's numeric graph hand its pieces to a collecting target, and then draw as device
// polylines, joined where consecutive pieces meet and broken where they do not (no line
// bridges a pole or a gap). Everything goes to layer 1.
//
// The same images draw a curve as it would be at a trial value of a variable (members of
// an envelope's family) and find the point of a curve nearest to a given point (placing a
// point on a curve). Their hit targets open the domain dialogs of functions, loci and
// envelopes rather than an in-place editor.

#include <memory>
#include <vector>

#include "doc/items/line_cache_item.h"
#include "engine/algebra/numeric/graph_draw_target.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_region.h"
#include "ui/views/item_image.h"

namespace qb {

// Collects the pieces a graph hands out, in order, dropping those with an end that is not
// a bounded number (beyond 1e7 or not finite): the polyline breaks there. With the
// draw-at-once flag every kept piece is also drawn as a segment.
class ktLineCacheGraphDrawTarget : public GraphDrawTarget {
public:
    // The world region to sample is the transform's region at construction.
    ktLineCacheGraphDrawTarget(dvDC* dc, const ViewTransform* view, bool drawAtOnce);

    void AddSegment(const s_point& first, const s_point& second, const HBReal& t0,
                    const HBReal& t1) override;
    // The world width of one device pixel.
    HBReal GetPixelSize() override;
    s_region GetRegion() override { return region_; }

    const ktLineCacheList& GetPieces() const { return pieces_; }

private:
    dvDC* dc_;
    const ViewTransform* view_;
    ktLineCacheList pieces_;
    s_region region_;
    bool drawAtOnce_;
};

// The family base of the curve images: the whole curve from its cache, or the part between
// two parameter values, and the curve at a trial value of a variable.
class ktLineCacheItemImage : public ktItemImage {
public:
    using ktItemImage::ktItemImage;

    // The whole cached curve (DrawRange with from = to = 0).
    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
    // The curve with the variable at the trial value (DrawRangeAtValue, whole curve).
    void DrawDragged(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                     const ktItem::ItemLookup* lookup, const SymScalar& variable,
                     const HBReal& trialValue) const override;

    // The cached curve between the parameter values from and to; equal values (compared
    // by value) draw every cached piece. The cache is sampled first when out of date; a
    // curve without a graph draws nothing.
    virtual void DrawRange(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                           const HBReal& from, const HBReal& to) const;
    // The curve sampled afresh with the variable at the value, over (from, to) when they
    // differ; the cache is not touched.
    virtual void DrawRangeAtValue(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                                  const SymScalar& variable, const HBReal& value,
                                  const HBReal& from, const HBReal& to) const;

    // Samples the item's curve into its cache when the cache is out of date; false when
    // the item is no curve or has no graph now.
    static bool RefreshCache(ktLineCacheItem& item, const ViewTransform& view);
    // The pieces as device polylines: a new polyline wherever a piece does not start at
    // the (rounded) device point where the previous one ended.
    static void DrawPieces(dvDC& dc, const ViewTransform& view, const ktLineCacheList& pieces);
};

// Function graphs (and, through their subclasses, parametric and polar curves and loci).
class ktFunctionImage : public ktLineCacheItemImage {
public:
    using ktLineCacheItemImage::ktLineCacheItemImage;

    // A dialog target opening the function dialog for a function item, else a plain one.
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                               int part) const override;
    int GetEditKind() const override { return -1; }

    // Builds the cache when it is out of date and draws nothing (the envelope and extent
    // code read the cache afterwards).
    static void UpdateCache(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item);
    // The nearest point of the item's cached polyline (valid or not) and the line through
    // the nearest piece; false for an item that is no curve or has no usable piece.
    static bool NearestPointOnCurve(const ktItemWeakRef& item, const s_point& point, s_point* nearest,
                                    s_line* line);
};

class ktParametricCurveImage : public ktFunctionImage {
public:
    using ktFunctionImage::ktFunctionImage;
    int GetEditKind() const override { return 1; }
};

class ktLocusImage : public ktParametricCurveImage {
public:
    using ktParametricCurveImage::ktParametricCurveImage;
    // A dialog target opening the locus dialog for a locus, else a plain one.
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                               int part) const override;
};

// Envelopes are rendered by the draw view itself (member by member at every parameter
// value); the image draws nothing and its target opens the envelope dialog.
class ktEnvelopeImage : public ktItemImage {
public:
    using ktItemImage::ktItemImage;
    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                               int part) const override;
};

// The point of the polyline nearest to p: the foot of the perpendicular from p on the line
// through the nearest piece (not clamped to the piece), and that line. Pieces whose ends
// lie within 1e-8 of each other are skipped; the first of equally near pieces wins. False
// for a list without a usable piece.
bool NearestPointOnPolyline(const ktLineCacheList& pieces, const s_point& p, s_point* nearest, s_line* line);

}  // namespace qb
