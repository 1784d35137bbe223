#pragma once

// Graphs of functions: a numeric function of one parameter turned into line pieces for a
// view (GraphDrawTarget).
//
//   Graph                      the ranges, the settings and the adaptive sampling
//   SimpleGraph                y = f(x)
//   ParametricGraph            (x(t), y(t)) over its own t-interval
//   FunctionAsParametricGraph  the same, sampled only inside the parameter range
//   OffsetGraph                the curve at a normal distance from another graph
//   HBGraphX, HBGraphY         a graph's x or y read as an HBFunction
//
// Sampling walks the parameter with a three-point window (GraphWalker, graph_walker.h):
// the step halves where the curve bends by more than a few pixels or stops being
// defined and doubles where it is flat or undefined throughout; domain boundaries, poles,
// jumps and spikes are located by the break search so that no piece is drawn across
// them. Undefined values never reach the target.

#include <cstdint>
#include <memory>

#include "engine/algebra/numeric/hb_function.h"
#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_vector.h"

namespace qb {

class GraphDrawTarget;

class Graph {
  public:
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;
    virtual ~Graph() = default;

    // The point at parameter t. Not const: a member may evaluate by changing shared
    // state (a symbolic function sets a variable, an offset graph fills its cache).
    virtual HBReal X(const HBReal& t) { return t; }
    virtual HBReal Y(const HBReal& t) { return t; }

    virtual HBRealInterval GetValueRange() const { return valueRange_; }
    virtual HBRealInterval GetParameterRange() const { return parameterRange_; }
    // The parameters the sampling walks.
    virtual HBRealInterval GetSampleRange() const { return GetParameterRange(); }
    virtual bool IsFunctionGraph() const { return true; }

    // The ranges of the x and y values (41 samples), each cut to (-100000, 100000) and
    // widened by 1e-7 at both ends when narrower than 2e-7.
    virtual void Sample(HBRealInterval& xRange, HBRealInterval& yRange);
    // Pads a range for display (WidenRange).
    virtual void AdjustRange(HBRealInterval& interval) { WidenRange(interval); }
    // The interval scaled by 1.3 about its centre.
    virtual void WidenRange(HBRealInterval& interval) const;
    virtual void SetParameterRange(const HBReal& lower, const HBReal& upper) {
        parameterRange_ = HBRealInterval(lower, upper);
    }

    // Samples the sample range with the ranges as they are and hands the pieces to the
    // target. Draws nothing when the target's pixel size is not a positive number of at
    // least 1e-8.
    virtual void Compute(GraphDrawTarget& target);
    // The ranges from the target's region (horizontal: parameter, vertical: values),
    // then PrepareRanges and Compute: what callers use to draw.
    virtual void Recompute(GraphDrawTarget& target);

    virtual std::unique_ptr<Graph> Clone() const = 0;
    // Adjusts the ranges before a Recompute samples them.
    virtual void PrepareRanges() {}

    // Both ranges, the sample step, the flags and the reserved settings of the other
    // graph (not its pixel size).
    void CopySettings(const Graph& other);

    // The chord P(t + h) - P(t) of the curve, h = 0.001 x the width of the sample range.
    s_vector Tangent(const HBReal& t);

    uint16_t Flags() const { return flags_; }
    void SetFlags(uint16_t flags) { flags_ = flags; }
    const HBReal& SampleStep() const { return sampleStep_; }
    const HBReal& PixelSize() const { return pixelSize_; }
    void SetValueRange(const HBRealInterval& range) { valueRange_ = range; }

  protected:
    Graph() = default;

    // Flag bits the constructors set; their meaning belongs to the graph's users.
    static constexpr uint16_t kFlagDefault = 0x0001;
    static constexpr uint16_t kFlagParametric = 0x0010;

    HBRealInterval parameterRange_{HBReal(-10.0), HBReal(10.0)};
    HBRealInterval valueRange_{HBReal(-10.0), HBReal(10.0)};
    uint16_t flags_ = kFlagDefault;
    // Settings kept and copied for the graph's users; the sampling does not read them.
    HBReal setting1_ = HBReal(0.0);
    HBReal setting2_ = HBReal(0.0);
    s_point settingPoint_;
    HBReal setting3_ = HBReal(0.0);
    HBReal sampleStep_ = HBReal(0.001);
    HBReal pixelSize_ = HBReal(0.0);
};

// y = f(x); the parameter is x.
class SimpleGraph final : public Graph {
  public:
    explicit SimpleGraph(std::unique_ptr<HBFunction> f) : f_(std::move(f)) {}

    HBReal X(const HBReal& t) override { return t; }
    HBReal Y(const HBReal& t) override { return f_->Evaluate(t); }
    // x: the parameter range exactly; y: f's values over it (41 samples), cut to
    // (-100000, 100000), not widened.
    void Sample(HBRealInterval& xRange, HBRealInterval& yRange) override;
    void AdjustRange(HBRealInterval& /*interval*/) override {}
    std::unique_ptr<Graph> Clone() const override;
    // The parameter range shrinks to where f is defined (ends within 0.0005 of its width).
    void PrepareRanges() override;

    HBFunction& Function() const { return *f_; }

  private:
    std::unique_ptr<HBFunction> f_;
};

// (fx(t), fy(t)) over its own t-interval.
class ParametricGraph : public Graph {
  public:
    ParametricGraph(std::unique_ptr<HBFunction> fx, std::unique_ptr<HBFunction> fy,
                    const HBReal& lower, const HBReal& upper);

    HBReal X(const HBReal& t) override { return fx_->Evaluate(t); }
    HBReal Y(const HBReal& t) override { return fy_->Evaluate(t); }
    HBRealInterval GetSampleRange() const override { return tInterval_; }
    bool IsFunctionGraph() const override { return false; }
    // fx's and fy's values over the sample range, each cut to (-100000, 100000).
    void Sample(HBRealInterval& xRange, HBRealInterval& yRange) override;
    // Sets the t-interval.
    void SetParameterRange(const HBReal& lower, const HBReal& upper) override {
        tInterval_ = HBRealInterval(lower, upper);
    }
    // The same class over clones of the functions and the t-interval; ranges and
    // settings start afresh.
    std::unique_ptr<Graph> Clone() const override;

    const HBRealInterval& TInterval() const { return tInterval_; }

  protected:
    std::unique_ptr<HBFunction> fy_;
    std::unique_ptr<HBFunction> fx_;
    HBRealInterval tInterval_;
};

// A parametric curve sampled only where its t-interval meets the parameter range.
class FunctionAsParametricGraph final : public ParametricGraph {
  public:
    using ParametricGraph::ParametricGraph;

    HBRealInterval GetSampleRange() const override;
    std::unique_ptr<Graph> Clone() const override;
};

// The curve at distance d along the normal of a base graph: to the right of the direction
// of increasing parameter for positive d. It counts as a function graph whatever its base.
class OffsetGraph final : public Graph {
  public:
    OffsetGraph(std::unique_ptr<Graph> base, const HBReal& distance);

    HBReal X(const HBReal& t) override { return PointAt(t).x; }
    HBReal Y(const HBReal& t) override { return PointAt(t).y; }
    HBRealInterval GetSampleRange() const override { return base_->GetSampleRange(); }
    // The base graph's ranges.
    void Sample(HBRealInterval& xRange, HBRealInterval& yRange) override {
        base_->Sample(xRange, yRange);
    }
    std::unique_ptr<Graph> Clone() const override;
    // The base graph's, whose parameter range is then taken over.
    void PrepareRanges() override;

    // The offset point at t (cached for the last parameter asked).
    s_point PointAt(const HBReal& t);

  private:
    std::unique_ptr<Graph> base_;
    HBReal distance_;
    s_point cachedPoint_;
    HBReal cachedParameter_;
};

// A graph's X read as an HBFunction of the parameter. The graph is not owned.
class HBGraphX final : public HBFunction {
  public:
    explicit HBGraphX(Graph& graph) : graph_(graph) {}
    HBReal Evaluate(const HBReal& t) override { return graph_.X(t); }
    std::unique_ptr<HBFunction> Clone() const override {
        return std::make_unique<HBGraphX>(graph_);
    }

  private:
    Graph& graph_;
};

// A graph's Y read as an HBFunction of the parameter. The graph is not owned.
class HBGraphY final : public HBFunction {
  public:
    explicit HBGraphY(Graph& graph) : graph_(graph) {}
    HBReal Evaluate(const HBReal& t) override { return graph_.Y(t); }
    std::unique_ptr<HBFunction> Clone() const override {
        return std::make_unique<HBGraphY>(graph_);
    }

  private:
    Graph& graph_;
};

}  // namespace qb
