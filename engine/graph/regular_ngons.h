#pragma once

// Regular n-gons. The n-gon vertex ties a centre point, a first-vertex point (vertex 0)
// and a number of sides n; vertex k lies at vertex 0 turned about the centre by
// -2 pi k / n (a negative k stands for k + n). The other vertex points, the centre and
// the sides are joined to it by gngon_point, gngon_center and gngon_side edges, and the
// n-gon's step is chosen from those. The symbolic twin keeps the number of sides as an
// expression and answers the exact circumradius, side, area and perimeter.

#include <cstdint>
#include <memory>

#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_point.h"
#include "engine/graph/gobject.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

class SymGeometricSolver;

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
    int32_t first_index() const noexcept { return firstIndex_; }
    int32_t last_used_index() const noexcept { return lastUsedIndex_; }
    int32_t last_created_index() const noexcept { return lastCreatedIndex_; }
    void set_last_used_index(int32_t k) noexcept { lastUsedIndex_ = k; }

    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    // first index <= k <= last used index.
    bool index_in_use(int32_t k) const override;

    // The exact index k, plus the exact count when k < 0.
    SymScalar normalised_index(int32_t k) const;
    // The exact distance from the centre to vertex 0 (of their symbolic positions).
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

  private:
    SymGeometricSolver* solver_;
    SymScalar count_;
    int32_t firstIndex_ = 0;
    int32_t lastUsedIndex_ = 0;
    int32_t lastCreatedIndex_ = 1;
    uint8_t flag_ = 0;
};

// The symbolic position of a point object (its symbolic part's point); throws when the
// object has no symbolic part.
SymPoint SymbolicPositionOf(gobject* point);

}  // namespace qb
