#pragma once

// The engine's self-computation: three complete symbolic derivations, each on a private
// engine, of the area between the x axis and the graph of a function from x = 0 to
// x = z (z = 2). Each builds a small figure (the graph, the arc of it between two points on
// it, three segments closing the region, a curvilinear polygon), solves it,
// measures the polygon's area, simplifies it and writes it as text. The About dialog runs
// them when it is made and drops the texts; the run exercises the whole chain of the
// engine on known input. Nothing of a run outlives it: its engine, objects and names go
// on every path, an exception included.

#include <memory>
#include <string>
#include <vector>

#include "engine/expr/sym_scalar.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

class constraint_engine;

// The three functions: a x sin(b x), a x x arctan(b x), e^(2 x) sin(3 x).
enum class SelfComputationRun { kXSinX = 1, kXXArcTanX = 2, kExpSin = 3 };

// The figure of one derivation, built step by step on its private engine; a derivation
// runs the steps in their order. Each step takes the engine's answers as they come. The
// figure's handles go before its engine, which is torn down with the figure.
class SelfComputationFigure {
  public:
    explicit SelfComputationFigure(SelfComputationRun run);
    SelfComputationFigure(const SelfComputationFigure&) = delete;
    SelfComputationFigure& operator=(const SelfComputationFigure&) = delete;
    ~SelfComputationFigure();

    // The free points K (0, 1), P0 (0, 0), P1 (2, 0) and J (2, 4), unnamed.
    void AddPoints();
    // The graph G of the run's function in x.
    void AddGraph();
    // G's function equation in x.
    void AddFunctionEquation();
    // The arc of G (the two-point approximation, measured along the true curve) from K,
    // its first sample, to J, its second.
    void AddApproximation();
    // K on G at the parameter 0, J at the parameter z.
    void PlacePointsOnGraph();
    // P0 at (0, 0) and P1 at (z, 0).
    void FixBaseline();
    // The segments K P0, P0 P1 and P1 J, unnamed.
    void AddSides();
    // The curvilinear polygon bounded by the approximation and the three segments.
    void AddRegion();
    // Solves without keeping the plan.
    void Solve();
    // The region's area, simplified, sharing no nodes with the engine.
    SymScalar Area();

    constraint_engine& engine() noexcept { return *engine_; }
    const SymScalar& function() const noexcept { return function_; }
    const SymScalar& x() const noexcept { return x_; }
    const SymScalar& z() const noexcept { return z_; }
    // K, P0, P1 and J, in that order.
    const std::vector<HBGObject>& points() const noexcept { return points_; }
    const HBGObject& graph() const noexcept { return graph_; }
    // K P0, P0 P1 and P1 J.
    const std::vector<HBGObject>& sides() const noexcept { return sides_; }
    const HBGObject& approximation() const noexcept { return approximation_; }
    const HBGObject& region() const noexcept { return region_; }

  private:
    std::unique_ptr<constraint_engine> engine_;
    SymScalar x_;
    SymScalar z_;
    SymScalar function_;
    std::vector<HBGObject> points_;
    HBGObject graph_;
    HBGObject approximation_;
    std::vector<HBGObject> sides_;
    HBGObject region_;
};

// One derivation: the simplified area. Failures of the engine's operations pass as
// exceptions.
SymScalar EngineSelfComputationArea(SelfComputationRun run);

// The runs as the About dialog makes them: the area as text with 15 significant digits.
std::wstring EngineSelfComputation1();
std::wstring EngineSelfComputation2();
std::wstring EngineSelfComputation3();

// The three in order; the texts are dropped.
void EngineSelfComputation();

}  // namespace qb
