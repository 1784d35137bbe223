#pragma once

// Regular n-gons. The n-gon vertex ties a centre point, a first-vertex point (vertex 0)
// and a number of sides n; vertex k lies at vertex 0 turned about the centre by
// -2 pi k / n (a negative k stands for k + n). The other vertex points, the centre and
// the sides are joined to it by gngon_point, gngon_center and gngon_side edges, and the
// n-gon's step is chosen from those. The symbolic twin keeps the number of sides as an
// expression and answers the exact circumradius, side, area and perimeter.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_point.h"
#include "engine/graph/gobject.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

class GraphEngineServices;
class HBObjectCreationHandler;
class SymGeometricSolver;
class SymbolicVariableProvider;

class gngon : public vertex {
  public:
    gngon(gobject* centre, gobject* firstVertex, int32_t sides);

    gobject* centre() const noexcept { return centre_.get(); }
    gobject* first_vertex() const noexcept { return firstVertex_.get(); }
    int32_t sides() const noexcept { return sides_; }
    void set_sides(int32_t n) noexcept { sides_ = n; }

    int32_t type_code() const override;
    int32_t ce_type() const override;
    bool spread_deletion_mark() override;
    // When every vertex point is marked or implied-removed, so is the n-gon.
    void spread_implied_removal() override;
    // A marked n-gon tentatively marks its centre; true when newly marked.
    bool spread_deletion_to_parts() override;
    // A surviving n-gon takes the tentative marks off the parts it uses.
    void clear_tentative_marks() override;
    void mark_implied_removals() override;
    // Memoised: a new n-gon of the same n on the copies of centre and vertex 0.
    gobject* copy_into(gob_list& target) override;
    void copy_value_from(const gobject& other) override;
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    void unlink() override;

    // Whether vertex index k exists. Numeric n-gons: always.
    virtual bool index_in_use(int32_t k) const;
    // The numeric position of vertex k (the vertex convention above).
    s_point vertex_position(int32_t k) const;

  private:
    HBGObject centre_;
    HBGObject firstVertex_;
    int32_t sides_;
};

class SymGNgon : public gngon {
  public:
    SymGNgon(SymGeometricSolver* solver, gobject* centre, gobject* firstVertex,
             const SymScalar& exactCount);
    SymGNgon(SymGeometricSolver* solver, gobject* centre, gobject* firstVertex,
             const SymScalar& exactCount, int32_t lastCreatedIndex, int32_t lastUsedIndex,
             uint8_t flag);

    SymGeometricSolver* solver() const noexcept { return solver_; }
    const SymScalar& exact_count() const noexcept { return count_; }
    uint8_t flag() const noexcept { return flag_; }
    // The closing flag: set while the n-gon's closing side exists.
    void set_closing_flag(uint8_t flag) noexcept { flag_ = flag; }
    int32_t first_index() const noexcept { return firstIndex_; }
    int32_t last_used_index() const noexcept { return lastUsedIndex_; }
    int32_t last_created_index() const noexcept { return lastCreatedIndex_; }
    void set_last_used_index(int32_t k) noexcept { lastUsedIndex_ = k; }
    void set_last_created_index(int32_t k) noexcept { lastCreatedIndex_ = k; }

    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    // first index <= k <= last used index.
    bool index_in_use(int32_t k) const override;
    bool spread_deletion_to_parts() override;
    void clear_tentative_marks() override;
    void mark_implied_removals() override;
    // The existing image under the transform, or a new n-gon on the images of centre and
    // vertex 0 with its centre and vertex-0 edges, its points and (for a constant count)
    // its sides made by the engine.
    gobject* make_image(GraphEngineServices& engine, gobject& transformObject,
                        HBObjectCreationHandler* handler) override;

    // (first index, last used index).
    std::pair<int32_t, int32_t> index_range() const;
    // The vertex points by index from the first index to the last created one (null where
    // no point edge carries the index), at position k - first index.
    std::vector<gobject*> points_by_index() const;
    // The area outside the run of sides from vertex a to vertex b: with
    // t = r r sin(2 pi/n)/2, n t - |b - a| t (negated when b > a), plus the contributions
    // of the straight pieces P -> centre and centre -> Q.
    SymScalar remaining_area(gobject* p, gobject* q, int32_t a, int32_t b) const;
    // Hands the solver the side length for every two consecutive existing points that
    // have no known distance yet (and for the closing pair of a constant count).
    void register_side_lengths();
    // Has the engine delete the points above the last used index; then the last created
    // index is the last used one. Nothing without an object-creation handler.
    void trim_points(GraphEngineServices& engine);

    // The exact index k, plus the exact count when k < 0.
    SymScalar normalised_index(int32_t k) const;
    // The exact distance from the centre to vertex 0: the one the variable provider knows
    // for the pair, otherwise that of their symbolic positions.
    SymScalar radius() const;
    // 2 r sin(pi/n).
    SymScalar side_length() const;
    // n (r r sin(2 pi/n) / 2).
    SymScalar area() const;
    // n (2 r sin(pi/n)).
    SymScalar perimeter() const;
    // (n s) - (|b - a| s): the boundary from vertex a to vertex b the long way round.
    SymScalar remaining_length(int32_t a, int32_t b) const;
    // False when the exact count is a constant; otherwise the index range, true.
    bool variable_range(int32_t& first, int32_t& last) const;
    bool is_closing_pair(int32_t a, int32_t b) const;
    // Vertex s (an exact index) from the symbolic centre and vertex 0.
    SymPoint vertex_at(const SymScalar& s) const;
    // n := floor(x), at least 3; the exact count's value follows.
    void set_count(HBReal x);
    // For the engine's count updates: a new exact count (the numeric sides stay until
    // set_count).
    void set_exact_count(const SymScalar& count) { count_ = count; }

  private:
    SymGeometricSolver* solver_;
    SymScalar count_;
    int32_t firstIndex_ = 0;
    int32_t lastUsedIndex_ = 0;
    int32_t lastCreatedIndex_ = 1;
    uint8_t flag_ = 0;
};

// Visits the points and sides of a symbolic n-gon: every point from the first index to
// the last created one, the segment between each two consecutive points found, and the
// segment between the first and the last point found.
class SymGNgonDependentGeometryVisitor {
  public:
    virtual ~SymGNgonDependentGeometryVisitor() = default;
    virtual void visit(gobject& object) = 0;
    void visit_dependents(const SymGNgon& ngon);
};

// Marks what is not marked yet (flag bit 10) and remembers that something changed.
class SymGNgon_mark_tentative_deletions_visitor : public SymGNgonDependentGeometryVisitor {
  public:
    void visit(gobject& object) override;
    bool changed = false;
};

// Clears the tentative mark (flag bit 11).
class SymGNgon_unmark_used_tentative_deletions_visitor : public SymGNgonDependentGeometryVisitor {
  public:
    void visit(gobject& object) override;
};

// What is not marked for deletion gets the implied-removal bit.
class SymGNgon_set_implied_selections_visitor : public SymGNgonDependentGeometryVisitor {
  public:
    void visit(gobject& object) override;
};

// The segment vertex whose endpoints are a and b (either order), found through the
// incidence edges the segment keeps to its endpoints; null when there is none.
gobject* SegmentBetween(gobject* a, gobject* b);

// Visits the points of a chain in index order (empty places skipped) and, after each
// point, the segment that joins it to the point before; last the segment that closes the
// chain from its last point back to its first. The chains of n-gons and of curve
// approximations hand their dependents out so.
void VisitChainPointsAndSides(const std::vector<gobject*>& points, const std::function<void(gobject&)>& visit);

// The exact distance the variable provider already knows between a and b (an auxiliary
// distance edge joining them), or an empty scalar.
SymScalar KnownDistance(SymbolicVariableProvider& provider, gobject* a, gobject* b);

// The symbolic position of a point object (its symbolic part's point); throws when the
// object has no symbolic part.
SymPoint SymbolicPositionOf(gobject* point);

}  // namespace qb
