#pragma once

// angle_constraint_engine: a temporary engine that answers whether the angle between two
// lines of a figure is fixed by the figure's constraints, and if so gives it exactly.
//
// Every line-like object of the figure becomes a direction vertex (AELine), every pair of
// points that matters a segment direction (AESegment); angle and direction constraints are
// copied between them, and the angle relations implied by incidences, congruences,
// tangencies, transforms and regular polygons become edges and relation vertices
// (AEIsosceles, AEBisector, AESameDirection). Planning and evaluating that graph with the
// ordinary planning loop writes every direction through a few free direction variables;
// the difference of two directions is a constant exactly when it contains none of them.
//
// The engine is made for one question, filled by BuildFrom from the document engine (which
// it only reads), asked once and discarded.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_scalar.h"
#include "engine/graph/gobject.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

class SymbolicVariableProvider;

// Type codes of the direction graph.
namespace aetype {
inline constexpr int32_t kSegment = 90;
inline constexpr int32_t kLine = 91;
inline constexpr int32_t kIsosceles = 92;
inline constexpr int32_t kSameDirection = 95;
inline constexpr int32_t kBisector = 94;
}  // namespace aetype

// The planner category of a same-direction edge.
inline constexpr int32_t kSameDirectionCategory = 43;

// What an angle engine's vertices share: where free direction variables come from and
// the list they are recorded in.
struct AEContext {
    SymbolicVariableProvider* provider = nullptr;
    std::vector<SymScalar> freeDirections;
};

// A direction vertex: one symbolic angle in radians, set from the figure when the vertex
// is made and overwritten by the steps with expressions whose values agree with it.
class AEVertex : public vertex {
  public:
    explicit AEVertex(AEContext& context);

    const SymScalar& direction() const noexcept { return direction_; }
    void SetDirection(const SymScalar& value) { direction_ = value; }
    // This vertex's direction minus the other's.
    SymScalar DirectionDifference(const AEVertex& other) const;
    // Sets the direction from a candidate turned by half a turn where it points against
    // the figure, and brought into [0, 2 pi] by whole turns.
    void AssignNormalised(const SymScalar& candidate);

    bool measured() const noexcept { return measured_ != 0; }
    void set_measured(bool on) noexcept { measured_ = on ? 1 : 0; }
    AEContext& context() const noexcept { return *context_; }

    int32_t type_code() const override { return 0; }
    int32_t ce_type() const override { return 0; }
    // The unit vector of the direction's value.
    s_vector as_vector() const override;
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;

  protected:
    // The step of a direction with one open edge of angle, direction or same-direction
    // kind, or of a free direction.
    bool ChooseDirectionStep(std::unique_ptr<construction>& out, bool create);

  private:
    AEContext* context_;
    SymScalar direction_;
    uint8_t measured_ = 0;
};

// The direction of one line-like object of the document engine: the angle of its
// numeric line's normal.
class AELine final : public AEVertex {
  public:
    AELine(AEContext& context, gobject* line);
    gobject* line() const noexcept { return line_.get(); }
    int32_t type_code() const override { return aetype::kLine; }
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;

  private:
    HBGObject line_;
};

// The direction from a first to a second point of the document engine.
class AESegment final : public AEVertex {
  public:
    AESegment(AEContext& context, gobject* first, gobject* second);
    gobject* first_point() const noexcept { return first_.get(); }
    gobject* second_point() const noexcept { return second_.get(); }
    int32_t type_code() const override { return aetype::kSegment; }
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;

    // The point shared with the other segment (this one's first point first), or null.
    gobject* CommonEndpoint(const AESegment& other) const;
    // The direction read as leaving the point.
    SymScalar DirectionFrom(const gobject* point) const;
    bool JoinsPoints(const gobject* p, const gobject* q) const;

  private:
    HBGObject first_;
    HBGObject second_;
};

// Two sides of equal length from a common apex and the base joining their other ends:
// the base is perpendicular to the sides' mean direction.
class AEIsosceles final : public AEVertex {
  public:
    AEIsosceles(AEContext& context, AESegment* side1, AESegment* side2, AESegment* base);
    AESegment* side(int index) const noexcept { return members_[index]; }
    int32_t type_code() const override { return aetype::kIsosceles; }
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    // Once a member is taken, the open dependency edges turn to point at this vertex.
    void edge_applied(edge& applied, GraphEngineServices& engine, int32_t flag) override;

  private:
    AESegment* members_[3];
};

// A bisector of two lines, with the signs that pick the directions it halves.
class AEBisector final : public AEVertex {
  public:
    AEBisector(AEContext& context, AEVertex* line1, AEVertex* line2, AEVertex* bisector);
    AEVertex* member(int index) const noexcept { return members_[index]; }
    int32_t sign(int index) const noexcept { return signs_[index]; }
    int32_t type_code() const override { return aetype::kBisector; }
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    void edge_applied(edge& applied, GraphEngineServices& engine, int32_t flag) override;

  private:
    AEVertex* members_[3];
    int32_t signs_[3];
};

// Two directions that are parallel (kind 0) or perpendicular (kind 1).
class AESameDirection final : public edge {
  public:
    AESameDirection(AEVertex* first, AEVertex* second, int32_t kind);
    bool perpendicular() const noexcept { return kind_ == 1; }
    int32_t type_code() const override { return aetype::kSameDirection; }
    int32_t ce_type() const override { return kSameDirectionCategory; }

  private:
    int32_t kind_;
};

class angle_constraint_engine final : public constraint_engine {
  public:
    // Free direction variables come from the provider (the document engine's).
    explicit angle_constraint_engine(SymbolicVariableProvider& provider);
    ~angle_constraint_engine() override;

    // Fills this (empty) engine from the document engine's live objects.
    void BuildFrom(constraint_engine& document);
    // True when the angle between the two document lines is fixed; out is then the
    // second line's normal direction minus the first's, simplified. On false out holds
    // the difference when one was computed.
    bool AngleBetweenLines(gobject* first, gobject* second, SymScalar& out);
    // Drops the least constrained isosceles relation that touches no measured direction.
    gobject* FallbackHook() override;

    const std::vector<SymScalar>& FreeDirections() const noexcept {
        return context_.freeDirections;
    }

    // --- Building operations --------------------------------------------------------------
    AELine* FindLineDirection(const gobject* object) const;
    AESegment* FindSegmentDirection(const gobject* p, const gobject* q) const;
    AESegment* SegmentDirection(gobject* p, gobject* q);
    void AddIsosceles(AESegment* side1, AESegment* side2, AESegment* base);
    void AddSameDirection(AEVertex* first, AEVertex* second, int32_t kind);
    void AddBisector(AEVertex* line1, AEVertex* line2, AEVertex* bisector);
    void AddAngle(AEVertex* first, AEVertex* second, const SymScalar& value, bool halfTurn,
                  bool orientation);

  private:
    // Adds a relation vertex and its three dependency edges (relation first, member
    // second, weight 1).
    void InsertRelation(AEVertex* relation, AEVertex* const (&members)[3]);

    AEContext context_;
};

// The implied relations of incidences, transforms and regular polygons (the building's
// passes 3, 7 and 9).
void AddIncidenceRelations(angle_constraint_engine& engine, constraint_engine& document);
void AddTransformRelations(angle_constraint_engine& engine, constraint_engine& document);
void AddNgonRelations(angle_constraint_engine& engine, constraint_engine& document);

}  // namespace qb
