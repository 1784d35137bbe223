#pragma once

// Polygons whose boundary is a closed chain of pieces between consecutive boundary
// points: a straight side, a run of sides along a regular n-gon, or a run along a curve
// approximation. Each piece contributes a signed trapezoid area (positive below a piece
// running in +x) and a length, numerically and exactly; the polygon's area and perimeter
// are their sums (polygon_measures.h).
//
// A polygon's boundary is built from objects the user picked (they carry the removal
// mark, which serves as the selection): either from pieces (segments, vectors and exact
// curve approximations, chained end to end) or from at least three points joined in turn
// by whatever joins each two of them.

#include <cstdint>
#include <limits>
#include <memory>

#include "engine/expr/sym_scalar.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/gobject.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

class SymGeometricSolver;

// A straight piece from its first end to its second end (point objects). Owned by its
// polygon's piece list; never joined by edges.
class gpolygon_segment : public gobject {
  public:
    gpolygon_segment(gobject* first, gobject* second);

    gobject* first_end() const noexcept { return first_.get(); }
    gobject* second_end() const noexcept { return second_.get(); }

    // 0.5 (Q.x − P.x)(Q.y + P.y) on the ends' numeric positions.
    virtual HBReal area_contribution();
    virtual HBReal length();
    // The piece runs straight from end to end: its area contribution is the ends' alone.
    bool is_straight() const override;
    // Runs the piece the other way.
    virtual void reverse();
    // The piece between the two given ends, of this piece's kind (make_image).
    virtual gpolygon_segment* image_piece(gobject* first, gobject* second) const;
    // A copy of this piece of the same kind on the copies of its ends (and of its n-gon or
    // approximation), flag words copied; null when a part cannot be copied.
    virtual gpolygon_segment* copy_piece(gob_list& target) const;

    // --- gobject --------------------------------------------------------------------------
    int32_t type_code() const override;
    int32_t ce_type() const override;
    bool exists() const override;
    bool spread_deletion_mark() override;
    bool spread_deletion_to_parts() override;
    void clear_tentative_marks() override;
    void mark_implied_removals() override;
    gobject* make_image(GraphEngineServices& engine, gobject& transformObject,
                        HBObjectCreationHandler* handler) override;
    void unlink() override;

  protected:
    void swap_ends() noexcept { std::swap(first_, second_); }

  private:
    HBGObject first_;
    HBGObject second_;
};

class SymGPolygonSegment : public gpolygon_segment {
  public:
    SymGPolygonSegment(SymGeometricSolver* solver, gobject* first, gobject* second);

    SymGeometricSolver* solver() const noexcept { return solver_; }

    // The straight side's contribution from the ends' exact positions.
    virtual SymScalar exact_area_contribution();
    // The distance the variable provider knows for the ends, else that of their exact
    // positions.
    virtual SymScalar exact_length();

    gpolygon_segment* image_piece(gobject* first, gobject* second) const override;

  protected:
    SymScalar straight_area() const;
    SymScalar straight_length() const;

  private:
    SymGeometricSolver* solver_;
};

// The index a piece end has on its n-gon or approximation when no edge ties it.
inline constexpr int32_t kUnsetPieceIndex = std::numeric_limits<int32_t>::min();

// A piece between two points tied by index to one owner (an n-gon or a curve
// approximation): it keeps the owner and both ends' indices, which reverse with the ends,
// and takes its numeric values from its exact ones.
class SymGIndexedPolygonSegment : public SymGPolygonSegment {
  public:
    int32_t first_index() const noexcept { return a_; }
    int32_t second_index() const noexcept { return b_; }

    HBReal area_contribution() override;
    HBReal length() override;
    void reverse() override;
    // Also marked when the owner is.
    bool spread_deletion_mark() override;
    void unlink() override;
    // Keeps its kind, its owner's copy and both indices.
    gpolygon_segment* copy_piece(gob_list& target) const override;

  protected:
    SymGIndexedPolygonSegment(SymGeometricSolver* solver, gobject* first, gobject* second,
                              gobject* owner);
    gobject* owner() const noexcept { return owner_.get(); }
    // A piece of this piece's kind between the two ends, tied to the owner (copy_piece).
    virtual SymGIndexedPolygonSegment* same_kind(gobject* first, gobject* second,
                                                 gobject* owner) const = 0;

  private:
    HBGObject owner_;
    int32_t a_;
    int32_t b_;
};

// A piece between two vertices of a regular n-gon: one side, or the long way round for
// the n-gon's closing pair.
class SymGNgonPolygonSegment : public SymGIndexedPolygonSegment {
  public:
    SymGNgonPolygonSegment(SymGeometricSolver* solver, gobject* first, gobject* second,
                           gobject* ngon);

    gobject* ngon() const noexcept { return owner(); }

    int32_t type_code() const override;
    SymScalar exact_area_contribution() override;
    SymScalar exact_length() override;
    // Not for the closing pair, which runs the long way round.
    bool is_straight() const override;

  protected:
    SymGIndexedPolygonSegment* same_kind(gobject* first, gobject* second,
                                         gobject* owner) const override;
};

// A piece between two points of a curve approximation: the run along it for an exact
// approximation or its closing pair, otherwise a straight side.
class SymGCurveApproximationPolygonSegment : public SymGIndexedPolygonSegment {
  public:
    SymGCurveApproximationPolygonSegment(SymGeometricSolver* solver, gobject* first,
                                         gobject* second, gobject* approximation);

    gobject* approximation() const noexcept { return owner(); }

    int32_t type_code() const override;
    SymScalar exact_area_contribution() override;
    SymScalar exact_length() override;
    // Not where it runs along the approximation.
    bool is_straight() const override;

  protected:
    SymGIndexedPolygonSegment* same_kind(gobject* first, gobject* second,
                                         gobject* owner) const override;

  private:
    bool follows_approximation() const;
};

class gcurvilinear_polygon : public vertex {
  public:
    gcurvilinear_polygon();

    // The pieces in boundary order.
    gob_list& pieces() noexcept { return pieces_; }
    const gob_list& pieces() const noexcept { return pieces_; }
    void append_piece(gpolygon_segment* piece) { pieces_.append(piece); }

    // Piece factories: plain straight pieces here; the symbolic polygon makes exact ones.
    virtual gpolygon_segment* new_straight_piece(gobject* p, gobject* q);
    virtual gpolygon_segment* new_approximation_piece(gobject* p, gobject* q,
                                                      gobject* approximation);
    virtual gpolygon_segment* new_ngon_piece(gobject* p, gobject* q, gobject* ngon);

    // --- gobject --------------------------------------------------------------------------
    int32_t type_code() const override;
    int32_t ce_type() const override;
    int32_t planning_category() const override;
    bool exists() const override;
    bool spread_deletion_mark() override;
    bool spread_deletion_to_parts() override;
    void clear_tentative_marks() override;
    void mark_implied_removals() override;
    gobject* copy_into(gob_list& target) override;
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    void unlink() override;

  protected:
    // A new empty polygon of this class (copy_into).
    virtual gcurvilinear_polygon* new_empty() const;

  private:
    gob_list pieces_;
};

class SymGCurvilinearPolygon : public gcurvilinear_polygon {
  public:
    explicit SymGCurvilinearPolygon(SymGeometricSolver* solver);

    SymGeometricSolver* solver() const noexcept { return solver_; }

    gpolygon_segment* new_straight_piece(gobject* p, gobject* q) override;
    gpolygon_segment* new_approximation_piece(gobject* p, gobject* q,
                                              gobject* approximation) override;
    gpolygon_segment* new_ngon_piece(gobject* p, gobject* q, gobject* ngon) override;
    gobject* make_image(GraphEngineServices& engine, gobject& transformObject,
                        HBObjectCreationHandler* handler) override;

    // Builds the boundary from the marked objects of the list; with mode non-zero an open
    // chain of pieces is closed by a side between its free ends. True when it succeeded.
    bool GatherBoundary(gob_list& objects, int32_t mode);
    // Whether the marked objects would give a closed boundary (mode 0); builds nothing.
    bool HasClosedBoundary(gob_list& objects);

  protected:
    gcurvilinear_polygon* new_empty() const override;

  private:
    SymGeometricSolver* solver_;
};

// --- What joins two boundary points --------------------------------------------------------

// The first live incident edge of `from` that determines and whose other end is `to`.
edge* DeterminingEdgeTo(const gobject& from, const gobject& to);
// A line or segment incident with both points, or the line through the endpoints of a
// midpoint relation of p when p or q is its midpoint; null otherwise.
gobject* StraightJoining(gobject* p, gobject* q);
// A curve approximation tying both points so that the run between them is one piece:
// any two points of an exact approximation, otherwise neighbouring indices or the
// approximation's closing pair.
gobject* ApproximationJoining(gobject* p, gobject* q);
// The first n-gon among p's neighbours, when it is also the first among q's.
gobject* NgonJoining(gobject* p, gobject* q);
// StraightJoining, else ApproximationJoining, else NgonJoining.
gobject* JoinedBy(gobject* p, gobject* q);
// The other end of v's first live incident edge whose other end has the type code.
gobject* FirstNeighbourOfType(const gobject& v, int32_t typeCode);

// The piece from p to q: along an approximation that joins them (when preferred or the
// approximation is not exact), else along an n-gon, else straight.
gpolygon_segment* MakeSide(gcurvilinear_polygon& polygon, gobject* p, gobject* q,
                           bool preferApproximation);

// Builds the polygon's boundary from the marked objects of the list, first from pieces
// then from points. With create clear nothing is built and only success is reported;
// allowClosing lets an open chain of pieces be closed between its free ends.
bool BuildBoundary(gob_list& objects, gcurvilinear_polygon& polygon, bool create,
                   bool allowClosing);

}  // namespace qb
