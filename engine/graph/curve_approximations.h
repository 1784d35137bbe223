#pragma once

// Curve approximations: a chain of points laid along a curve (a function graph, a
// parametric curve, a circle, a conic) at equal steps of the curve's parameter, so that
// the curve can bound polygons and be measured like a polygon. Point i lies at the curve
// parameter t0 + i·δ. The approximation is a vertex tied to its curve by a dependency
// edge; each point is tied to it by a gcurve_approximation_point edge carrying the
// point's index (−1 for the separate end point of an open chain). The number of points is
// fixed or driven by a count edge.
//
// The numeric vertex keeps t0 and δ in its two interval values. The symbolic twin keeps
// them exactly, with the exact point count, and answers the exact length and area of a
// run of the chain: the sum over its straight segments, or, when its exact flag is set,
// the length of and the area under the true curve (curve_approximation_arcs.cpp).

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_point.h"
#include "engine/graph/gobject.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

class GraphEngineServices;
class SegmentFunction;
class SymGeometricSolver;

// Ties a point (first end) to an approximation (second end) with the point's index.
class gcurve_approximation_point : public edge {
  public:
    // Weight 1: the point's step reads it together with its tie to the curve.
    gcurve_approximation_point(gobject* point, gobject* approximation, int32_t index);

    int32_t point_index() const noexcept { return index_; }
    gobject* point() const noexcept { return first(); }

    int32_t type_code() const override;
    int32_t ce_type() const override;
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;

  private:
    int32_t index_;
};

class gcurve_approximation : public vertex {
  public:
    gcurve_approximation(gobject* curve, int32_t pointCount, HBReal start, HBReal end, bool closed,
                         bool exact);
    gcurve_approximation(gobject* curve, int32_t pointCount, bool closed, bool exact);

    gobject* curve() const noexcept { return curve_.get(); }
    int32_t point_count() const noexcept { return count_; }
    void set_point_count(int32_t n) noexcept { count_ = n; }
    // The interval given at creation; the approximation's steps store t0 and δ in it.
    HBReal start() const noexcept { return start_; }
    HBReal end() const noexcept { return end_; }
    HBReal t0() const noexcept { return start_; }
    HBReal step() const noexcept { return end_; }
    void store_parameters(HBReal t0, HBReal delta) noexcept {
        start_ = t0;
        end_ = delta;
    }
    bool closed() const noexcept { return closed_; }
    bool exact() const noexcept { return exact_; }

    // The numeric position of point k (t0 + normalised k · δ on the curve).
    s_point point_position(int32_t k) const;
    // k when k >= 0; k + N for a closed chain, k + N + 1 for an open one (the end point).
    int32_t normalised_index(int32_t k) const noexcept;
    // The first point edge whose index differs from k, or null.
    edge* other_point_edge(int32_t k) const;
    // Circles, ellipses and hyperbolas: the parameter is an angle of period 2π.
    bool curve_is_periodic() const;
    // The curve parameter of a point object: an animation's parameter, else the parameter
    // of the nearest curve point.
    HBReal parameter_of(gobject& point) const;

    // --- gobject --------------------------------------------------------------------------
    int32_t type_code() const override;
    int32_t ce_type() const override;
    int32_t planning_category() const override;
    bool spread_deletion_mark() override;
    void clear_tentative_marks() override;
    gobject* copy_into(gob_list& target) override;
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    void unlink() override;

    // --- Operations of approximations ------------------------------------------------------
    // Numeric approximations: every index.
    virtual bool index_in_use(int32_t k) const;
    // Numeric approximations: never.
    virtual bool is_closing_pair(int32_t a, int32_t b) const;
    // Numeric approximations: 0.
    virtual HBReal step_length();

  protected:
    // The point edges, in edge order (a range walk: the planner may hold the cursor).
    std::vector<gcurve_approximation_point*> point_edges() const;

  private:
    HBGObject curve_;
    int32_t count_;
    HBReal start_;
    HBReal end_;
    bool closed_;
    bool exact_;
};

class SymGCurveApproximation : public gcurve_approximation {
  public:
    SymGCurveApproximation(SymGeometricSolver* solver, gobject* curve, const SymScalar& exactCount,
                           bool closed, bool exact);
    SymGCurveApproximation(SymGeometricSolver* solver, gobject* curve, const SymScalar& exactCount,
                           bool closed, bool exact, int32_t lastCreatedIndex, int32_t lastUsedIndex,
                           uint8_t flag);

    SymGeometricSolver* solver() const noexcept { return solver_; }
    const SymScalar& exact_count() const noexcept { return count_; }
    int32_t first_index() const noexcept { return firstIndex_; }
    int32_t last_used_index() const noexcept { return lastUsedIndex_; }
    int32_t last_created_index() const noexcept { return lastCreatedIndex_; }
    void set_last_used_index(int32_t k) noexcept { lastUsedIndex_ = k; }
    void set_last_created_index(int32_t k) noexcept { lastCreatedIndex_ = k; }
    uint8_t flag() const noexcept { return flag_; }
    // Whether the closing side was deleted during the running resize.
    bool closing_side_deleted() const noexcept { return closingDeleted_ != 0; }

    // --- Exact parameters (written by the approximation's steps) -------------------------
    SymScalar exact_t0() const { return t0_; }
    SymScalar exact_step() const { return delta_; }
    // Exact t1 when stored, otherwise t0 + δ.
    SymScalar exact_t1() const;
    bool t1_stored() const noexcept { return t1Stored_; }
    // t0 and δ; the stored t1 is forgotten.
    void set_parameters(const SymScalar& t0, const SymScalar& delta);
    // Stores t1 and makes δ := t1 − t0.
    void set_second_parameter(const SymScalar& t1);

    // --- gobject --------------------------------------------------------------------------
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    void clear_tentative_marks() override;
    bool spread_deletion_to_parts() override;

    // --- Operations of approximations ------------------------------------------------------
    // 0 <= k <= last used index (closed), −1 <= k <= last used index (open).
    bool index_in_use(int32_t k) const override;
    // With a variable count: {a, b} = {last used index, 0 (closed) or −1 (open)}.
    bool is_closing_pair(int32_t a, int32_t b) const override;
    // The value of piece_length(0, 1).
    HBReal step_length() override;

    // The points by index, 0 to the last created index, and the end point of an open chain
    // in the last slot (null where no point edge carries the index).
    std::vector<gobject*> points_by_index() const;
    // Every point of points_by_index, the segment between consecutive points found and the
    // segment between the first and the last point found.
    void visit_dependents(const std::function<void(gobject&)>& visit) const;

    // k as an exact integer when k >= 0; N + k (closed), N + k + 1 (open) otherwise.
    SymScalar exact_index(int32_t k) const;
    // The curve's exact point at parameter t.
    SymPoint curve_point(const SymScalar& t) const;
    // The exact point at the exact index s: the curve point at t0 + s·δ.
    SymPoint point_at_index(const SymScalar& s) const;
    // The exact curve parameter of point k: t0 for 0, t1 for 1, else t0 + k̂·δ.
    SymScalar parameter_at_index(int32_t k) const;

    // The exact length of the run from point a to point b (either order).
    SymScalar piece_length(int32_t a, int32_t b);
    // The exact signed area contribution of the run from point a (object p) to point b
    // (object q): negated when run backwards.
    SymScalar piece_area(gobject* p, gobject* q, int32_t a, int32_t b);
    // Along the true curve (exact flag set): curve_approximation_arcs.cpp.
    SymScalar exact_piece_length(int32_t a, int32_t b);
    SymScalar exact_piece_area(gobject* p, gobject* q, int32_t a, int32_t b);
    // Point b comes before point a along the chain (by exact index, -1 being the end).
    bool runs_backwards(int32_t a, int32_t b) const;

    // The point edges with the lowest and highest index; true when the end point of an
    // open chain (−1) and a point of positive index are both tied. False with nothing
    // written when the count is a constant.
    bool extreme_points(gobject*& lowest, gobject*& highest) const;

    // N := floor(x), at least 3, into the exact count's value and the point count.
    void set_count(HBReal x);
    // The exact count becomes e; the point count is floor of e's value, at least 3.
    void set_count_expression(const SymScalar& e);
    // Brings the points and the closing side in line with the point count.
    void resize(GraphEngineServices& engine);

  private:
    // The sum of f over the chain's segments from point a to point b, with a new index
    // variable per call.
    SymScalar segment_sum(const SegmentFunction& f, int32_t a, int32_t b);
    // Deletes the side that closes the chain, once per resize.
    void delete_closing_side(GraphEngineServices& engine);
    // Has the engine delete the points above the last used index.
    void trim_points(GraphEngineServices& engine);
    bool count_is_constant() const;

    SymGeometricSolver* solver_;
    SymScalar count_;
    SymScalar t0_;
    SymScalar delta_;
    SymScalar t1_;
    bool t1Stored_ = false;
    uint8_t flag_ = 0;
    uint8_t closingDeleted_ = 0;
    int32_t firstIndex_ = 0;
    int32_t lastUsedIndex_ = 0;
    int32_t lastCreatedIndex_ = 1;
};

// The first point edge of the approximation carrying the index, or null.
gcurve_approximation_point* ApproximationPointEdge(const gobject& approximation, int32_t index);

}  // namespace qb
