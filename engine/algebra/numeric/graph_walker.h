#pragma once

// GraphWalker: the variable-step walker that samples a Graph into a GraphDrawTarget.
// Its window points carry x and y besides the parameter; it judges a window by the
// distance of the centre point from the chord in world units (flat below half a pixel:
// double the step; bent beyond two and a half pixels: halve it) and emits one piece per
// accepted window, leaving a gap around every break the break search finds.

#include <array>

#include "engine/algebra/numeric/graph.h"
#include "engine/algebra/numeric/variable_step_walker.h"
#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_region.h"

namespace qb {

class GraphDrawTarget;

class GraphWalker final : public VariableStepWalker {
  public:
    // The graph and the target are not owned. tolerance: the gap left at breaks and the
    // nudge of undefined line ends (half a pixel).
    GraphWalker(Graph& graph, const HBReal& lower, const HBReal& upper, const HBReal& step,
                const HBReal& tolerance, GraphDrawTarget& target);

    // Hands the target the piece of the current window (or the pieces around a break in
    // it); run after every successful Step.
    void EmitStep();

    // Parametric: whether the window's polyline meets the view region; function graph:
    // whether some y of the window lies within the region's vertical extent.
    bool IsWindowVisible() const;

    const HBReal& X(int i) const { return x_[i]; }
    const HBReal& Y(int i) const { return y_[i]; }

    // Window points with a finite x and y (finite kind and finite double).
    int DefinedPointCount() const;

  protected:
    int Assess() override;
    void CopyPoint(int src, int dst) override;
    void SetPoint(int i, const HBReal& t) override;
    void SaveWindow() override;
    void RestoreWindow() override;

  private:
    bool FindBreak(HBReal& breakAt);
    void EmitAroundBreak(const HBReal& breakAt);
    // Clips the piece (ta, xa, ya) - (tb, xb, yb) to the region and hands it over; ends
    // that are not finite are first moved one tolerance inwards.
    void AddSegment(HBReal ta, HBReal xa, HBReal ya, HBReal tb, HBReal xb, HBReal yb);

    Graph& graph_;
    GraphDrawTarget& target_;
    HBGraphX graphX_;
    HBGraphY graphY_;
    bool isParametric_;
    HBReal breakTolerance_;
    HBReal tolerance_;
    s_region region_;
    HBReal flatLimit_;
    HBReal bendLimit_;
    std::array<HBReal, 3> x_{};
    std::array<HBReal, 3> y_{};
    std::array<HBReal, 3> savedX_{};
    std::array<HBReal, 3> savedY_{};
};

}  // namespace qb
