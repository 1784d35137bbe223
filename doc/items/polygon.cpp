#include "doc/items/polygon.h"

#include <wx/intl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "doc/items/item_visitor.h"
#include "engine/algebra/numeric/graph.h"
#include "engine/algebra/numeric/graph_draw_target.h"
#include "engine/algebra/numeric/hb_function.h"
#include "engine/graph/curve_approximations.h"
#include "engine/graph/curvilinear_polygons.h"
#include "engine/graph/gobject.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/polygon_measures.h"

namespace qb {

ktPolygon::ktPolygon(HBGObject polygon) : polygon_(std::move(polygon)) {}

void ktPolygon::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitPolygon(*this, self);
}

int ktPolygon::GetDisplayKind() const { return 2; /* "Polygon" */ }

int ktPolygon::GetCategory() const { return ktItemCategory::kShape; }

HBGObject ktPolygon::GetEngineObject() const { return polygon_; }

bool ktPolygon::GetPosition(s_point& position) const {
    if (!polygon_ || polygon_->type_code() != gtype::kCurvilinearPolygon) return false;
    std::vector<gobject*> vertices;
    side_first_ends(static_cast<gcurvilinear_polygon&>(*polygon_), vertices);
    double x = 0.0;
    double y = 0.0;
    int count = 0;
    for (const gobject* vertex : vertices) {
        // Only vertices the engine has removed are left out. The removal mark is the
        // selection bit as well: skipping marked vertices would move the centre (and every
        // label attached to it) whenever the user selects the polygon's corners.
        if (vertex == nullptr || vertex->is_removed()) continue;
        const s_point p = vertex->as_point();
        x += p.x.GetValue();
        y += p.y.GetValue();
        ++count;
    }
    if (count == 0) return false;
    position = s_point(HBReal(x / count), HBReal(y / count));
    return true;
}

std::wstring ktPolygon::GetKindName() const { return wxGetTranslation(L"polygon").ToStdWstring(); }

namespace {

// A side along an arc (or along the closing run of a chain whose count is a variable)
// follows the curve, as the engine measures it; the sides along the straight pieces of a
// chain are straight.
const SymGCurveApproximationPolygonSegment* OutlineCurvedSide(gobject* side) {
    if (side == nullptr || side->type_code() != gtype::kCurveApproximationPolygonSegment) return nullptr;
    const auto* curved = dynamic_cast<const SymGCurveApproximationPolygonSegment*>(side);
    if (curved == nullptr || curved->first_index() == kUnsetPieceIndex ||
        curved->second_index() == kUnsetPieceIndex)
        return nullptr;
    const auto* chain = dynamic_cast<const SymGCurveApproximation*>(curved->approximation());
    if (chain == nullptr || chain->curve() == nullptr) return nullptr;
    return chain->exact() || chain->is_closing_pair(curved->first_index(), curved->second_index()) ? curved
                                                                                                   : nullptr;
}

// One coordinate of the curve's point at a parameter, for the graph sampling.
class OutlineCurveCoordinate final : public HBFunction {
  public:
    OutlineCurveCoordinate(const gobject& curve, bool y) : curve_(curve), y_(y) {}
    HBReal Evaluate(const HBReal& t) override {
        const s_point p = curve_.point_at_parameter(t);
        return y_ ? p.y : p.x;
    }
    std::unique_ptr<HBFunction> Clone() const override { return std::make_unique<OutlineCurveCoordinate>(curve_, y_); }

  private:
    const gobject& curve_;
    bool y_;
};

// Keeps the sampled pieces inside the visible region, in the order the sampling walks.
class OutlinePieceCollector final : public GraphDrawTarget {
  public:
    OutlinePieceCollector(const s_region& visible, const HBReal& pixelSize) : visible_(visible), pixel_(pixelSize) {}
    void AddSegment(const s_point& first, const s_point& second, const HBReal&, const HBReal&) override {
        pieces_.emplace_back(first, second);
    }
    HBReal GetPixelSize() override { return pixel_; }
    s_region GetRegion() override { return visible_; }
    const std::vector<std::pair<s_point, s_point>>& Pieces() const { return pieces_; }

  private:
    s_region visible_;
    HBReal pixel_;
    std::vector<std::pair<s_point, s_point>> pieces_;
};

double OutlineDistance(const s_point& a, const s_point& b) {
    return std::hypot((a.x - b.x).GetValue(), (a.y - b.y).GetValue());
}

// The side from the curve's point nearer its first vertex along the curve to the other
// end: the curve's end points, and between them the sampled pieces joined where they meet.
void AppendCurvedSide(const SymGCurveApproximationPolygonSegment& side, const s_region& visible,
                      const HBReal& pixelSize, std::vector<s_point>& out) {
    const auto& chain = static_cast<const SymGCurveApproximation&>(*side.approximation());
    const gobject& curve = *chain.curve();
    HBReal t0 = chain.parameter_at_index(side.first_index()).Value();
    HBReal t1 = chain.parameter_at_index(side.second_index()).Value();
    s_point p0 = curve.point_at_parameter(t0);
    s_point p1 = curve.point_at_parameter(t1);
    const s_point a = side.first_end()->as_point();
    const s_point b = side.second_end()->as_point();
    // The curve's start at the end nearer to it.
    if (OutlineDistance(p0, b) < OutlineDistance(p0, a)) {
        std::swap(t0, t1);
        std::swap(p0, p1);
    }
    // The sampling walks upwards; a side that runs the other way is reversed afterwards.
    const bool backwards = t0.GetValue() > t1.GetValue();
    if (backwards) std::swap(t0, t1);
    ParametricGraph graph(std::make_unique<OutlineCurveCoordinate>(curve, false),
                          std::make_unique<OutlineCurveCoordinate>(curve, true), t0, t1);
    OutlinePieceCollector collector(visible, pixelSize);
    graph.Recompute(collector);
    std::vector<s_point> run;
    for (const auto& [start, end] : collector.Pieces()) {
        if (run.empty() || OutlineDistance(run.back(), start) > 0.0) run.push_back(start);
        run.push_back(end);
    }
    if (backwards) std::reverse(run.begin(), run.end());
    out.push_back(p0);
    out.insert(out.end(), run.begin(), run.end());
    out.push_back(p1);
}

}  // namespace

void ktPolygon::BuildOutline(std::vector<s_point>& out, const s_region& visible, const HBReal& pixelSize) const {
    out.clear();
    if (!polygon_ || polygon_->type_code() != gtype::kCurvilinearPolygon) return;
    const bool canSample = visible.hasValue != 0 && pixelSize.IsFinite() && pixelSize.GetValue() > 0.0;
    auto& polygon = static_cast<gcurvilinear_polygon&>(*polygon_);
    for (gobject* live : polygon.pieces().live()) {
        auto* side = static_cast<gpolygon_segment*>(live);
        const SymGCurveApproximationPolygonSegment* curved = canSample ? OutlineCurvedSide(side) : nullptr;
        if (curved != nullptr) {
            AppendCurvedSide(*curved, visible, pixelSize, out);
        } else if (gobject* vertex = side->first_end()) {
            out.push_back(vertex->as_point());
        }
    }
}

}  // namespace qb
