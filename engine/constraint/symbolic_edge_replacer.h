#pragma once

// Edge replacement: when the planner is stuck, a constraint edge it has not closed may be
// stated equivalently between two other objects (a distance from a circle's centre to a
// point on the circle is the circle's radius; the distance between two of three collinear
// points follows from the other two). A rule recognises its pattern around the edge,
// takes the edge out of play and puts a temporary equivalent edge in, which the next
// planning reset drops again.
//
// Matching pairs every pattern object with the document object it stands for through the
// partner field of both.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

class edge_replacement_rule {
  public:
    edge_replacement_rule();
    edge_replacement_rule(const edge_replacement_rule&) = delete;
    edge_replacement_rule& operator=(const edge_replacement_rule&) = delete;
    virtual ~edge_replacement_rule();

    // Whether the rule was applied to the live edge of the engine.
    virtual bool TryApply(constraint_engine& engine, edge& candidate);
    // Closes the matched main edge and takes its weight off both its ends.
    virtual bool Consume(constraint_engine& engine);
    // Reopens the matched main edge and re-pins the ends whose pins the rule released.
    virtual bool Undo(constraint_engine& engine);
    // Makes the replacement from the matched objects.
    virtual bool BuildReplacement() = 0;
    // Adds the replacement to the engine as a temporary edge.
    virtual bool Install(constraint_engine& engine);
    virtual bool AfterConsume();
    // No edge already joins the matched replacement ends, and neither is closed.
    virtual bool Check();

    const HBGObject& replacement() const noexcept { return replacement_; }

  protected:
    // The pattern object, kept and entered in the pattern engine.
    template <class T>
    T* Keep(T* object) {
        pattern_.AddObject(object);
        kept_.emplace_back(object);
        return object;
    }
    void SetMainEdge(edge* e) { main_ = HBGObject(e); }
    void SetReplacementEnds(gobject* first, gobject* second);
    // The document object the pattern object stands for.
    static gobject* Matched(const gobject* pattern) { return pattern->partner(); }
    edge* MatchedMain() const;
    void SetReplacement(gobject* e) { replacement_ = HBGObject(e); }

  private:
    bool Match(constraint_engine& engine, edge& candidate, gobject* r, gobject* s, gobject* x,
               gobject* y);
    bool TryEnd(gobject* end, bool& pinFlag) const;

    constraint_engine pattern_;
    std::vector<HBGObject> kept_;
    HBGObject main_;
    HBGObject replacement_;
    HBGObject firstEnd_;
    HBGObject secondEnd_;
    bool firstPinReleased_ = false;
    bool secondPinReleased_ = false;
};

// Circle C about O through Q, and a distance O-Q: the circle's radius. The plain rule
// makes a numeric radius edge; the symbolic one carries the distance's symbolic value.
class replace_dist_between_center_and_circumference_point : public edge_replacement_rule {
  public:
    replace_dist_between_center_and_circumference_point();
    bool BuildReplacement() override;
    bool Check() override;

  protected:
    gobject* circle_ = nullptr;
    edge* distance_ = nullptr;
};

class sym_replace_dist_between_center_and_circumference_point final
    : public replace_dist_between_center_and_circumference_point {
  public:
    bool BuildReplacement() override;
};

// A point on line L that is the centre of circle C: the line passes through C's centre,
// stated as an incidence of C and L.
class c_concentric_incidentl_rule final : public edge_replacement_rule {
  public:
    c_concentric_incidentl_rule();
    bool BuildReplacement() override;
    bool Check() override;

  private:
    gobject* point_ = nullptr;
    gobject* circle_ = nullptr;
    gobject* line_ = nullptr;
};

// Three points on a line with distances P1-P2 and P2-P3: the distance P1-P3 (sum or
// difference by the points' order along the line).
class p_dp_dp_online_replacement_rule final : public edge_replacement_rule {
  public:
    p_dp_dp_online_replacement_rule();
    bool BuildReplacement() override;

  private:
    std::array<gobject*, 3> points_{};
    edge* d1_ = nullptr;
    edge* d2_ = nullptr;
};

// Angles L0-L1 and L0-L2 across the common line L0: the angle from L1 to L2 is their
// sum (read around L0), which frees L0 from the second angle.
class line_angle_angle_replacement_rule final : public edge_replacement_rule {
  public:
    line_angle_angle_replacement_rule();
    bool BuildReplacement() override;
    bool Check() override;

  private:
    std::array<gobject*, 3> lines_{};
    edge* a1_ = nullptr;
    edge* a2_ = nullptr;
};

// The quadrilateral V0 V1 V2 V3 on the lines S01, S12, S23, S30 with at least three
// right angles is a rectangle: the length V0-V1 is also the length of the opposite side
// V2-V3.
class rectangle_side_length_replacement_rule final : public edge_replacement_rule {
  public:
    rectangle_side_length_replacement_rule();
    bool BuildReplacement() override;
    bool Check() override;

  private:
    std::array<gobject*, 4> vertices_{};
    std::array<gobject*, 4> sides_{};  // S01, S12, S23, S30
    edge* distance_ = nullptr;
};

// A line through two consecutive vertices of an n-gon is the n-gon's side between them.
class l_through_two_ngon_points_rule final : public edge_replacement_rule {
  public:
    l_through_two_ngon_points_rule();
    bool BuildReplacement() override;
    bool Check() override;

  private:
    gobject* line_ = nullptr;
    gobject* ngon_ = nullptr;
    edge* firstVertex_ = nullptr;   // the n-gon point edge of P1
    edge* secondVertex_ = nullptr;  // the n-gon point edge of P2
};

// Two lines L1 and L2 through the same two points are one line: an angle from L1 to L3
// is stated from L2 instead (a half turn on when their normals point apart).
class angle_to_same_line_replacement_rule final : public edge_replacement_rule {
  public:
    angle_to_same_line_replacement_rule();
    bool BuildReplacement() override;

  private:
    std::array<gobject*, 3> lines_{};  // L1, L2, L3
    edge* angle_ = nullptr;
};

// The document engine's replacer: its rules in a fixed order; the first that applies to
// an open edge ends the walk. Every document engine holds one, but only a planner that is
// stuck asks it: the rules (each with its own pattern graph) are built at the first ask,
// so engines that never need them neither build nor destroy them.
class SymbolicEdgeReplacer final : public EdgeReplacer {
  public:
    SymbolicEdgeReplacer() = default;
    bool Replace(constraint_engine& engine) override;
    int32_t RuleCount() { return static_cast<int32_t>(Rules().size()); }

  private:
    const std::vector<std::unique_ptr<edge_replacement_rule>>& Rules();

    std::vector<std::unique_ptr<edge_replacement_rule>> rules_;
};

}  // namespace qb
