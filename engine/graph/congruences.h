#pragma once

// Congruent segments. A congruence object is a vertex joined by auxiliary edges to the
// endpoints of two segments of equal length: gcongruence4 to the four endpoints of two
// disjoint segments, gcongruence3 to the common endpoint P and the other endpoints A and
// B of an isosceles pair. When the planner constructs one of those endpoints the
// congruence object chooses its step; its value is the locus of the missing endpoint
// (a circle centre and radius, or the perpendicular bisector).

#include <cstdint>
#include <memory>

#include "engine/graph/gbasic_geomobj.h"
#include "engine/graph/hb_gobject.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"

namespace qb {

class gsegment;

// Which step constructs the planned endpoint, and its inputs in the step's argument
// order (the congruence object last). The steps themselves are point steps.
struct congruence_step {
    const char* name = nullptr;  // null: no auxiliary edge is planned
    gobject* inputs[4] = {nullptr, nullptr, nullptr, nullptr};
};

class gcongruence : public gbasic_geomobj {
  public:
    gsegment* first_segment() const;
    gsegment* second_segment() const;
    // The first segment's congruence class (the class the engine numbers segments tied by
    // congruences with).
    int32_t first_segment_tag() const;

    int32_t ce_type() const override;
    int32_t planning_category() const override;
    bool is_determining() const override;
    // Both segments exist and so does this object (second flag bit 2).
    bool exists() const override;
    bool spread_deletion_mark() override;
    void spread_implied_removal() override;
    void clear_tentative_marks() override;
    void relink() override;
    void unlink() override;
    // Marks this object and every auxiliary edge.
    void mark_tentative() override;
    gobject* copy_into(gob_list& target) override;

    // The endpoint paired with x (see the subclasses).
    virtual gobject* other_endpoint(gobject* x) const = 0;
    // A new congruence object of the same class on the copies.
    virtual HBGObject new_congruence(gobject* firstCopy, gobject* secondCopy,
                                     gobject* commonCopy) const = 0;
    // The step of the endpoint whose auxiliary edge is planned (planned_step made).
    virtual std::unique_ptr<construction> make_step();
    // The step and inputs make_step builds.
    virtual congruence_step planned_step() const = 0;
    // Whether the steps are the symbolic ones.
    virtual bool is_symbolic() const { return false; }
    // The auxiliary edges in their order (empty handles before link).
    virtual int32_t auxiliary_count() const = 0;
    edge* auxiliary(int32_t i) const;

    // The radius of the locus circle: previous := current, then r2 := x.
    void set_length(HBReal x);

    // The endpoint whose position the last congruence_hook copied into this object, or null
    // while this object holds a line or nothing: distances to the object are that point's.
    gobject* represented_point() const noexcept { return represented_; }

  protected:
    gcongruence(gobject* firstSegment, gobject* secondSegment);
    HBGObject& auxiliary_handle(int32_t i) { return auxiliary_[i]; }
    // The index of the first auxiliary edge with the planned bit, or -1.
    int32_t first_planned_auxiliary() const;
    // Copies the point's position into this object and remembers the point.
    void stand_for(gobject* point);
    void stand_for_nothing() noexcept { represented_ = nullptr; }

  private:
    HBGObject first_;
    HBGObject second_;
    HBGObject auxiliary_[4];
    // Not owned: an endpoint of one of the two segments, which this object keeps alive.
    gobject* represented_ = nullptr;
};

class gcongruence4 : public gcongruence {
  public:
    gcongruence4(gobject* firstSegment, gobject* secondSegment);

    int32_t type_code() const override;
    // A step exists at constraint count 3.
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    void link(GraphEngineServices& engine) override;
    // The value := the other endpoint of the edge's segment.
    void congruence_hook(edge& auxiliary) override;
    gobject* other_endpoint(gobject* x) const override;
    HBGObject new_congruence(gobject* firstCopy, gobject* secondCopy,
                             gobject* commonCopy) const override;
    congruence_step planned_step() const override;
    int32_t auxiliary_count() const override { return 4; }

    // a and b are the endpoints of one of the two segments, in either order.
    bool joins(const gobject* a, const gobject* b) const;
    // The same test under the name the document's items call it by.
    bool HasSegment(const gobject* a, const gobject* b) const { return joins(a, b); }
    // The i-th endpoint in auxiliary order: first segment's first, second; second
    // segment's first, second.
    gobject* endpoint(int32_t i) const;
    // The other endpoint of the segment whose endpoint auxiliary distance i is tied to.
    gobject* partner_of_auxiliary(int32_t i) const;

  protected:
    // The auxiliary distance edge of one endpoint.
    virtual HBGObject make_distance(gobject* endpoint);
};

class gcongruence3 : public gcongruence {
  public:
    gcongruence3(gobject* firstSegment, gobject* secondSegment, gobject* commonEndpoint);

    gobject* common_endpoint() const noexcept { return p_; }
    gobject* first_other() const noexcept { return a_; }
    gobject* second_other() const noexcept { return b_; }

    int32_t type_code() const override;
    // A step exists at constraint count 2.
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    void link(GraphEngineServices& engine) override;
    // A's or B's edge: the value := P. P's incidence: the perpendicular bisector of A, B.
    void congruence_hook(edge& auxiliary) override;
    // A for P, otherwise P.
    gobject* other_endpoint(gobject* x) const override;
    HBGObject new_congruence(gobject* firstCopy, gobject* secondCopy,
                             gobject* commonCopy) const override;
    congruence_step planned_step() const override;
    int32_t auxiliary_count() const override { return 3; }

  protected:
    virtual HBGObject make_incidence(gobject* point);
    virtual HBGObject make_distance(gobject* endpoint);

  private:
    gobject* p_;
    gobject* a_;
    gobject* b_;
};

// The symbolic part of the congruence objects.
class SymGCongruence : public SymBasicGeomObj {
  public:
    explicit SymGCongruence(SymGeometricSolver* solver);
    // Four exact numbers and a word kept for the congruence's symbolic steps.
    const SymScalar& stored(int32_t i) const { return values_[i]; }
    int32_t word() const noexcept { return word_; }

  private:
    SymScalar values_[4];
    int32_t word_ = 0;
};

class SymGCongruence4 : public gcongruence4 {
  public:
    SymGCongruence4(SymGeometricSolver* solver, gobject* firstSegment, gobject* secondSegment);
    SymBasicGeomObj* symbolic_part() override { return &part_; }
    HBGObject new_congruence(gobject* firstCopy, gobject* secondCopy,
                             gobject* commonCopy) const override;
    bool is_symbolic() const override { return true; }

  protected:
    HBGObject make_distance(gobject* endpoint) override;

  private:
    SymGCongruence part_;
};

class SymGCongruence3 : public gcongruence3 {
  public:
    SymGCongruence3(SymGeometricSolver* solver, gobject* firstSegment, gobject* secondSegment,
                    gobject* commonEndpoint);
    SymBasicGeomObj* symbolic_part() override { return &part_; }
    HBGObject new_congruence(gobject* firstCopy, gobject* secondCopy,
                             gobject* commonCopy) const override;
    bool is_symbolic() const override { return true; }

  protected:
    HBGObject make_incidence(gobject* point) override;
    HBGObject make_distance(gobject* endpoint) override;

  private:
    SymGCongruence part_;
};

// The value a congruence step gives the auxiliary distance of the endpoint it locates: the
// exact value (for a symbolic distance) and the number, which the distance is told of.
void SetEndpointValue(gobject& object, const SymScalar& value);
// The exact value alone, for a step whose numeric part has given the number already.
void SetEndpointExactValue(gobject& object, const SymScalar& value);

// The common endpoint of two segments, or null.
gobject* CommonEndpoint(const gsegment& a, const gsegment& b);

}  // namespace qb
