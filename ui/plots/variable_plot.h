#pragma once

// ktVariablePlot: one curve of a plot: the value of one output of the document (a result
// record whose source is a scalar expression) against the plotting variable. The layer's
// bounding box is fixed when it is made (the plotting range, and the values over it with
// 5 % margins); the curve itself is sampled afresh at every drawing by the engine's graph
// sampler, whose pieces reach the layer through a ktPlotTarget that drops every piece with
// an end that is not finite, so that undefined values and poles leave gaps. The output's
// name is drawn, typeset, beside the curve near the right edge of the view.

#include <functional>
#include <memory>
#include <vector>

#include "doc/items/line_cache_item.h"
#include "doc/items/variables.h"
#include "doc/model/results/result.h"
#include "engine/algebra/numeric/graph_draw_target.h"
#include "ui/plots/chart_layer.h"

namespace qb {

class SymScalarFunction;

// Searches the expression (pre-order, into definitions) for a plain variable node whose
// name reads as the text; on success the node goes to found.
bool ContainsNamedVariable(const SymScalar& expression, const std::wstring& name, SymScalar& found);

// The pieces of a graph as the chart keeps them: both ends finite, in the order given.
class ktPlotTarget final : public GraphDrawTarget {
public:
    ktPlotTarget(const wxRect& rect, const ktChartView& view);
    void AddSegment(const s_point& first, const s_point& second, const HBReal& t0, const HBReal& t1) override;
    // 1 / scale x: the world width of one pixel.
    HBReal GetPixelSize() override;
    // The world rectangle of the view (integer halves of the pixel size).
    s_region GetRegion() override;
    const ktLineCacheList& GetPieces() const { return pieces_; }

private:
    wxRect rect_;
    ktChartView view_;
    ktLineCacheList pieces_;
};

// Pieces (pixel pairs) joined into polylines: a piece that starts where the polyline being
// built ends extends it; any other piece ends it and starts a new one.
std::vector<std::vector<wxPoint>> JoinChartPolylines(const std::vector<std::pair<wxPoint, wxPoint>>& pieces);

// Where a curve's name goes: searching from the right edge leftwards, the first pixel column
// whose curve point leaves room for a label of textSize (plus 15 pixels each way) inside the
// rectangle; p1 is that curve point and p2 the one a pixel to its left. Not found when the
// label fits nowhere (or the curve is nowhere finite).
struct ktChartLabelPlace {
    bool found = false;
    ktChartPoint p1;
    ktChartPoint p2;
};
ktChartLabelPlace FindChartLabelPlace(const wxSize& area, const ktChartView& view, const wxSize& textSize,
                                      const std::function<HBReal(double)>& evaluate);
// The label's anchor: the middle of p1 and p2 moved 3 pixels' worth of world along the
// direction from p2 to p1.
ktChartPoint ChartLabelAnchor(const ktChartPoint& p1, const ktChartPoint& p2, double scaleX);

class ktVariablePlot final : public mpLayer {
public:
    // An empty layer.
    ktVariablePlot() = default;
    // The layer for the output over [start, end] (0 to 10 when an end exceeds 1e20 in
    // magnitude), with its bounding box.
    ktVariablePlot(const ktVariable& variable, const ktResult& output, double start, double end);
    ~ktVariablePlot() override;
    // A copy draws the same curve: it shares the expression and the variable node, and
    // compiles its own function when it first evaluates.
    ktVariablePlot(const ktVariablePlot& other);
    ktVariablePlot& operator=(const ktVariablePlot& other);

    // Copies the variable, takes its node as the node to set, then SetOutput.
    void SetVariable(const ktVariable& variable, const ktResult& output);
    // Stores the record, names the layer after it, takes its source when that is a scalar
    // expression, and binds the variable node to the one of the same name inside it.
    void SetOutput(const ktResult& output);
    // SetOutput when the record's name is the layer's.
    void UpdateResult(const ktResult& output);
    void RenameOutput(const std::wstring& oldName, const std::wstring& newName);
    // Rebinds the expression's variables to the nodes of the document's variables.
    void ConsolidateVariables(const VariableValueArray& values);
    // The value at x (the variable node set to x; the node's own value is put back
    // afterwards). 0 when the variable is no plain variable.
    HBReal EvaluateAt(double x);

    // The point of the last drawing's pieces nearest to the world point (world distance);
    // false when the layer has no pieces.
    bool NearestPoint(const ktChartPoint& p, ktChartPoint& nearest) const;

    const ktResult& GetOutput() const { return output_; }
    const SymScalar& GetValueExpression() const { return value_; }
    const SymScalar& GetVariableNode() const { return variableNode_; }
    const ktLineCacheList& GetPieces() const { return pieces_; }

    bool HasBBox() const override { return true; }
    double GetMinX() const override { return minX_; }
    double GetMaxX() const override { return maxX_; }
    double GetMinY() const override { return minY_; }
    double GetMaxY() const override { return maxY_; }

    void Plot(wxDC& dc, const wxRect& rect, const ktChartView& view, int alpha) override;
    using mpLayer::Plot;

private:
    void ComputeBoundingBox(double start, double end);
    // The output as a function of the variable node, compiled at its first evaluation
    // and kept until the output or the variable changes (the label search and the
    // range scan evaluate it many times).
    SymScalarFunction& Function();
    void DrawLabel(wxDC& dc, const wxRect& rect, const ktChartView& view);

    ktResult output_;
    ktVariable variable_;
    SymScalar variableNode_;
    SymScalar value_;
    std::unique_ptr<SymScalarFunction> function_;
    double minX_ = 0.0;
    double maxX_ = 0.0;
    double minY_ = 0.0;
    double maxY_ = 0.0;
    ktLineCacheList pieces_;
};

}  // namespace qb
