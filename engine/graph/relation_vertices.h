#pragma once

// Relations between three objects kept as vertices of their own: the midpoint of two points,
// a point dividing two points in a ratio, the perpendicular bisector of two points, the
// bisector of the angle of two lines, the tangent to a curve at a point, and the record that
// a point is an intersection of two curves.
//
// A relation vertex has no value. It holds its three objects and, except the intersection,
// three dependency edges (weight 2) from itself to them, made by link. At a constraint count
// of exactly 4 it chooses the step that computes one of the three from the other two, by
// which dependency edge is already planned.

#include <cstdint>
#include <memory>

#include "engine/graph/gobject.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

// The step a relation vertex chooses: its class name, its inputs in argument order and, for
// the proportional point, the mode (2 the dividing point, 1 the second point, 0 the first).
struct relation_step {
    const char* name = nullptr;
    gobject* inputs[3] = {nullptr, nullptr, nullptr};
    int32_t mode = -1;

    bool exists() const noexcept { return name != nullptr; }
};

// The common part of the five dependency-tied relations.
class grelation : public vertex {
  public:
    gobject* first_object() const noexcept { return first_.get(); }
    gobject* second_object() const noexcept { return second_.get(); }
    gobject* derived_object() const noexcept { return derived_.get(); }
    // The dependency edges to the first, second and derived object (null before link).
    gobject* dependency(int i) const noexcept { return dependencies_[i].get(); }

    // The step for the present planning state; none unless the constraint count is 4.
    virtual relation_step chosen_step() const = 0;

    // Refuses unless the constraint count is exactly 4; with create false reports whether
    // a step exists, with create true builds it (point_construction_steps.h).
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    // Makes the three dependency edges and registers them with the engine.
    void link(GraphEngineServices& engine) override;
    // Releases the three dependency edges.
    void unlink() override;
    // Marked (true) when one of the three objects is marked and this vertex is not.
    bool spread_deletion_mark() override;
    // The implied-removal bit when all three objects are requested or implied.
    void spread_implied_removal() override;
    // Sets the deletion mark directly.
    void mark_tentative() override;
    int32_t ce_type() const override;
    int32_t planning_category() const override;

  protected:
    grelation(gobject* first, gobject* second, gobject* derived);
    void set_derived(gobject* derived) { derived_ = HBGObject(derived); }
    // Which dependency edge is planned: 2 the derived object's, else 1 the second's, else
    // 0 (neither: the first object is computed).
    int32_t planned_dependency() const;
    // The memoised copy: the three objects copied, the relation rebuilt on the copies by
    // make_copy, this vertex's words given to it, appended.
    gobject* copy_relation(gob_list& target);
    virtual HBGObject make_copy(gobject* first, gobject* second, gobject* derived) const = 0;

  private:
    HBGObject first_;
    HBGObject second_;
    HBGObject derived_;
    HBGObject dependencies_[3];
};

class gmidpoint : public grelation {
  public:
    gmidpoint(gobject* first, gobject* second, gobject* midpoint);
    int32_t type_code() const override;
    relation_step chosen_step() const override;
    gobject* copy_into(gob_list& target) override;
    // When p or q is the midpoint, the straight object through the two endpoints (null
    // when there is none yet); else null.
    gobject* line_with(const gobject* p, const gobject* q) const;
    // The derived point stands within the tolerance of where the two points place it.
    bool holds(HBReal tolerance) const override;
    bool checks_hold() const override { return true; }

  protected:
    HBGObject make_copy(gobject* first, gobject* second, gobject* derived) const override;
    // How far along from the first point to the second the derived point lies.
    virtual HBReal share_of_second() const { return HBReal(0.5); }
};

class gproportionalpoint : public gmidpoint {
  public:
    gproportionalpoint(gobject* first, gobject* second, gobject* point, HBReal ratio);
    HBReal ratio() const noexcept { return ratio_; }
    void set_ratio(HBReal ratio) noexcept { ratio_ = ratio; }
    int32_t type_code() const override;
    relation_step chosen_step() const override;

  protected:
    HBGObject make_copy(gobject* first, gobject* second, gobject* derived) const override;
    HBReal share_of_second() const override { return ratio_; }

  private:
    HBReal ratio_;
};

class gperpendicular_bisector : public grelation {
  public:
    // A null bisector is made at link.
    gperpendicular_bisector(gobject* first, gobject* second, gobject* bisector);
    int32_t type_code() const override;
    relation_step chosen_step() const override;
    gobject* copy_into(gob_list& target) override;
    // Makes the bisector line first when there is none, and adds it to the engine.
    void link(GraphEngineServices& engine) override;

  protected:
    HBGObject make_copy(gobject* first, gobject* second, gobject* derived) const override;
};

class gangle_bisector : public grelation {
  public:
    // The selectors choose the angle (the normal of each line kept or negated, as the
    // numeric bisector reads them). A null bisector is made at link.
    gangle_bisector(gobject* first, gobject* second, int32_t selector1, int32_t selector2,
                    gobject* bisector);
    int32_t selector1() const noexcept { return selector1_; }
    int32_t selector2() const noexcept { return selector2_; }
    int32_t type_code() const override;
    relation_step chosen_step() const override;
    gobject* copy_into(gob_list& target) override;
    void link(GraphEngineServices& engine) override;

  protected:
    HBGObject make_copy(gobject* first, gobject* second, gobject* derived) const override;

  private:
    int32_t selector1_;
    int32_t selector2_;
};

class gcurve_tangent : public grelation {
  public:
    gcurve_tangent(gobject* curve, gobject* point, gobject* tangent);
    int32_t type_code() const override;
    relation_step chosen_step() const override;
    gobject* copy_into(gob_list& target) override;
    // Also marks the three dependency edges and the tangent line.
    bool spread_deletion_mark() override;
    // When the curve and the tangent line are requested or implied: this vertex's and the
    // point of tangency's implied-removal bits.
    void spread_implied_removal() override;
    // The step that computes the tangent (construct_curve_tangent).
    virtual std::unique_ptr<construction> make_step();

  protected:
    HBGObject make_copy(gobject* first, gobject* second, gobject* derived) const override;
};

// The record that a point is an intersection of two curves. No dependency edges and no
// step of its own: the point's own step computes it.
class gintersection : public vertex {
  public:
    gintersection(gobject* curve1, gobject* curve2, gobject* point);
    gobject* first_object() const noexcept { return first_.get(); }
    gobject* second_object() const noexcept { return second_.get(); }
    gobject* derived_object() const noexcept { return derived_.get(); }

    int32_t type_code() const override;
    int32_t ce_type() const override;
    int32_t planning_category() const override;
    bool spread_deletion_mark() override;
    void spread_implied_removal() override;
    void mark_tentative() override;
    gobject* copy_into(gob_list& target) override;

    // The intersection point when {a, b} are its two curves in either order, else null.
    gobject* third_of(const gobject* a, const gobject* b) const;
    // Every position holding old_object now holds new_object; true when one was replaced.
    bool replace_object(const gobject* oldObject, gobject* newObject);

  private:
    HBGObject first_;
    HBGObject second_;
    HBGObject derived_;
};

}  // namespace qb
