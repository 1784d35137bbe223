/*
 * Samples an output as a function of its variable, keeps the finite pieces of the curve in world
 * coordinates, and draws them as polylines with the output's name beside them. SetOutput ties the
 * expression, the name and the variable node together and drops the cached function, so changes to
 * the expression or the node have to end there. Plot refreshes the pieces that NearestPoint and
 * DrawLabel read, so a search for the nearest point knows only the curve as last drawn. Evaluating
 * sets the shared variable node to sample values, so the methods that evaluate hold a guard that
 * puts the old value back.
 */
#include "ui/plots/variable_plot.h"

#include <cmath>
#include <memory>

#include "doc/items/boxes/output_variables.h"
#include "engine/algebra/analysis_functionals.h"
#include "engine/algebra/numeric/extremum_finder.h"
#include "engine/algebra/numeric/graph.h"
#include "engine/algebra/numeric/root_finder.h"
#include "engine/algebra/sym_scalar_function.h"
#include "engine/expr/change_counter.h"
#include "engine/expr/nodes/rv_variable.h"
#include "ui/draw/dv_dc.h"
#include "ui/notation/expression_bitmaps.h"
#include "ui/notation/math_drawing.h"

namespace qb {

namespace {

// Ranges beyond this magnitude are no plotting range: such a plot shows 0 to 10.
constexpr double kPlotRangeLimit = 1e20;
// Labels keep 15 pixels between them and the curve's point and the edges.
constexpr int kPlotLabelPadding = 15;
// The label sits 3 pixels along the curve from the middle of its two points.
constexpr double kPlotLabelShift = 3.0;

// Finite in kind and in value: a finite-kind number may still hold an IEEE infinity or NaN.
bool IsFinitePlotValue(const HBReal& v) { return v.IsFinite() && std::isfinite(v.GetValue()); }

bool IsFinitePoint(const s_point& p) { return IsFinitePlotValue(p.x) && IsFinitePlotValue(p.y); }

// The variable node's value as it was before a drawing or a search set it to sample
// values: the node is shared with the document's variable, whose value must not change
// because a plot was drawn.
class PlotVariableValueGuard {
public:
    // A node that is not a variable gives a null pointer, and both saving and restoring are then
    // skipped.
    explicit PlotVariableValueGuard(const SymScalar& node)
        : variable_(node.IsTag(NodeTag::Variable) ? node.As<RVVariable>() : nullptr) {
        if (variable_ != nullptr) saved_ = variable_->StoredValue();
    }
    ~PlotVariableValueGuard() {
        if (variable_ == nullptr) return;
        AdvanceChangeCounter();
        const_cast<RVVariable*>(variable_)->SetValue(saved_);
    }
    // A copy would restore the value a second time, possibly after it had been changed on purpose.
    PlotVariableValueGuard(const PlotVariableValueGuard&) = delete;
    PlotVariableValueGuard& operator=(const PlotVariableValueGuard&) = delete;

private:
    // Not owned: the node must outlive the guard. The guards here are built from variableNode_,
    // which is not reassigned while they live.
    const RVVariable* variable_;
    HBReal saved_;
};

}  // namespace

bool ContainsNamedVariable(const SymScalar& expression, const std::wstring& name, SymScalar& found) {
    return FindNamedVariable(expression, HBName(name), found);
}

// --- ktPlotTarget --------------------------------------------------------------------------

ktPlotTarget::ktPlotTarget(const wxRect& rect, const ktChartView& view) : rect_(rect), view_(view) {}

// One bad coordinate drops the whole piece, which leaves a gap in the curve. Later readers of the
// pieces take the values without checking them again.
void ktPlotTarget::AddSegment(const s_point& first, const s_point& second, const HBReal& t0, const HBReal& t1) {
    if (!IsFinitePoint(first) || !IsFinitePoint(second)) return;
    pieces_.push_back({first, second, t0, t1});
}

HBReal ktPlotTarget::GetPixelSize() { return HBReal(1.0 / view_.scaleX); }

s_region ktPlotTarget::GetRegion() {
    // The halves are whole pixels: a width of 201 counts as 100 to each side, which is 10 units at
    // 10 pixels per unit.
    const double halfWidth = (rect_.width / 2) / view_.scaleX;
    const double halfHeight = (rect_.height / 2) / view_.scaleY;
    return s_region(HBReal(view_.centreX - halfWidth), HBReal(view_.centreY - halfHeight),
                    HBReal(view_.centreX + halfWidth), HBReal(view_.centreY + halfHeight));
}

// --- Polylines and labels ------------------------------------------------------------------

std::vector<std::vector<wxPoint>> JoinChartPolylines(const std::vector<std::pair<wxPoint, wxPoint>>& pieces) {
    std::vector<std::vector<wxPoint>> lines;
    std::vector<wxPoint> current;
    for (const auto& piece : pieces) {
        // The points are compared as pixels, so ends that differ slightly in world coordinates
        // still join when they land on the same pixel.
        if (!current.empty() && current.back() == piece.first) {
            current.push_back(piece.second);
            continue;
        }
        // An open line has at least two points, so this test only skips the empty one before the
        // first piece. The moved-from vector is assigned anew before it is read again.
        if (current.size() >= 2) lines.push_back(std::move(current));
        current = {piece.first, piece.second};
    }
    // No gap follows the last line, so it is closed here.
    if (current.size() >= 2) lines.push_back(std::move(current));
    return lines;
}

ktChartLabelPlace FindChartLabelPlace(const wxSize& area, const ktChartView& view, const wxSize& textSize,
                                      const std::function<HBReal(double)>& evaluate) {
    // Columns are tried from right to left, starting where the text and its padding just fit. A
    // text too wide for the area leaves the loop without a pass and the place not found.
    ktChartLabelPlace place;
    const double left = view.centreX - area.x / view.scaleX * 0.5;
    // The world y of the area's top edge. Rows therefore count from the area's own top, not from
    // the context's origin.
    const double top = area.y / view.scaleY * 0.5 + view.centreY;
    const wxRect bounds(0, 0, area.x, area.y);
    for (int px = area.x - textSize.x - kPlotLabelPadding; px - 1 >= 1; --px) {
        const double x = left + px / view.scaleX;
        const HBReal y = evaluate(x);
        // A column where the curve is not defined offers no place.
        if (!IsFinitePlotValue(y)) continue;
        const double row = std::trunc((top - y.GetValue()) * view.scaleY);
        // This must come before the cast: converting a double outside the range of int is
        // undefined, and a steep curve can give such rows.
        if (std::fabs(row) > 1e9) continue;
        // The curve's point is the top left corner of the box, and the padding is added to the
        // right and below. The whole box has to lie inside the area.
        const wxRect candidate(px, static_cast<int>(row), textSize.x + kPlotLabelPadding,
                               textSize.y + kPlotLabelPadding);
        if (!bounds.Contains(candidate)) continue;
        const double x2 = left + (px - 1) / view.scaleX;
        // The point one column to the left gives the label the curve's direction. Where it is
        // undefined, the search moves on to the next column.
        const HBReal y2 = evaluate(x2);
        if (!IsFinitePlotValue(y2)) continue;
        place.found = true;
        place.p1 = {x, y.GetValue()};
        place.p2 = {x2, y2.GetValue()};
        return place;
    }
    return place;
}

ktChartPoint ChartLabelAnchor(const ktChartPoint& p1, const ktChartPoint& p2, double scaleX) {
    ktChartPoint anchor{(p1.x + p2.x) * 0.5, (p1.y + p2.y) * 0.5};
    const double dx = p1.x - p2.x;
    const double dy = p1.y - p2.y;
    const double length = std::hypot(dx, dy);
    // Written as a negation so that a NaN length is caught too. Coinciding points have no
    // direction, and dividing by their length would spoil the anchor.
    if (!(length > 0.0) || !std::isfinite(length)) return anchor;
    // The shift goes towards p1 and is turned into world units by the x scale. For (3, 4) and (0,
    // 0) at scale 10, the middle (1.5, 2) moves by 0.3 along (0.6, 0.8) to (1.68, 2.24).
    const double shift = kPlotLabelShift / scaleX;
    anchor.x += dx / length * shift;
    anchor.y += dy / length * shift;
    return anchor;
}

// --- ktVariablePlot ------------------------------------------------------------------------

ktVariablePlot::ktVariablePlot(const ktVariable& variable, const ktResult& output, double start, double end) {
    SetName(output.name.GetText());
    // This must precede the bounding box, which evaluates the expression and the variable node set
    // here.
    SetVariable(variable, output);
    ComputeBoundingBox(start, end);
}

ktVariablePlot::~ktVariablePlot() = default;

// The cached function is not carried over: the copy starts without one, and Function builds it
// from the copy's own members when first needed.
ktVariablePlot::ktVariablePlot(const ktVariablePlot& other)
    : mpLayer(other), output_(other.output_), variable_(other.variable_), variableNode_(other.variableNode_),
      value_(other.value_), minX_(other.minX_), maxX_(other.maxX_), minY_(other.minY_), maxY_(other.maxY_),
      pieces_(other.pieces_) {}

ktVariablePlot& ktVariablePlot::operator=(const ktVariablePlot& other) {
    if (this == &other) return *this;
    mpLayer::operator=(other);
    output_ = other.output_;
    variable_ = other.variable_;
    variableNode_ = other.variableNode_;
    value_ = other.value_;
    // The old function was built from the expression and node just replaced.
    function_.reset();
    minX_ = other.minX_;
    maxX_ = other.maxX_;
    minY_ = other.minY_;
    maxY_ = other.maxY_;
    pieces_ = other.pieces_;
    return *this;
}

bool ktVariablePlot::NearestPoint(const ktChartPoint& p, ktChartPoint& nearest) const {
    bool found = false;
    double best = 0.0;
    for (const ktLineCacheSegment& piece : pieces_) {
        const ktChartPoint a{piece.start.x.GetValue(), piece.start.y.GetValue()};
        const ktChartPoint b{piece.end.x.GetValue(), piece.end.y.GetValue()};
        const ktChartPoint q = ChartClosestPointOnSegment(a, b, p);
        const double d = (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
        // Squared distances order the pieces as well as real ones would. The first finite distance
        // is taken, ties keep the earlier piece, and the output point stays untouched when nothing
        // is found.
        if (!std::isfinite(d) || (found && d >= best)) continue;
        found = true;
        best = d;
        nearest = q;
    }
    return found;
}

SymScalarFunction& ktVariablePlot::Function() {
    // Built on first use and then kept, so code that changes value_ or variableNode_ has to reset
    // it.
    if (!function_) function_ = std::make_unique<SymScalarFunction>(value_, variableNode_);
    return *function_;
}

void ktVariablePlot::SetVariable(const ktVariable& variable, const ktResult& output) {
    variable_ = variable;
    // Provisional: SetOutput uses this node's name to look for the matching node inside the
    // expression.
    variableNode_ = variable.GetValue();
    SetOutput(output);
}

void ktVariablePlot::SetOutput(const ktResult& output) {
    // The expression or the variable node may change (or have changed in place).
    function_.reset();
    output_ = output;
    SetName(output.name.GetText());
    const SymExpression source = output.source.GetExpression();
    // A source that is not a scalar leaves the previous expression in place.
    if (source.IsScalar()) value_ = source.AsScalar();
    // The node whose name the variable has: the text form of a variable node is its name.
    const RVVariable* own = variableNode_.IsTag(NodeTag::Variable) ? variableNode_.As<RVVariable>() : nullptr;
    const std::wstring name = own != nullptr ? own->Name().GetText() : variable_.GetName();
    SymScalar found;
    // Sample values reach the curve through the node the expression itself holds. If the
    // expression does not contain the variable, as with a constant, the node stays as it was.
    if (ContainsNamedVariable(value_, name, found)) variableNode_ = found;
}

void ktVariablePlot::UpdateResult(const ktResult& output) {
    // Results are matched by name, and one for another output changes nothing.
    if (output.name == output_.name) SetOutput(output);
}

void ktVariablePlot::RenameOutput(const std::wstring& oldName, const std::wstring& newName) {
    if (output_.name.GetText() != oldName) return;
    SetName(newName);
    // Only the name changes, so the expression, the cached function and the drawn pieces remain
    // valid.
    output_.name = HBName(newName);
}

void ktVariablePlot::ConsolidateVariables(const VariableValueArray& values) {
    for (const SymScalar& variable : values.variables) ConsolidateVariablesWithInstance(value_, variable);
    // The node to set is now the document's node of that name.
    SetOutput(output_);
}

HBReal ktVariablePlot::EvaluateAt(double x) {
    // The result is computed before the guard's destructor runs. An undefined value comes back as
    // a non-finite number, which callers have to check.
    PlotVariableValueGuard guard(variableNode_);
    return Function().Evaluate(HBReal(x));
}

void ktVariablePlot::ComputeBoundingBox(double start, double end) {
    // One end out of range replaces both: -5 to 1e21 becomes 0 to 10, not -5 to 10.
    if (std::fabs(start) > kPlotRangeLimit || std::fabs(end) > kPlotRangeLimit) {
        start = 0.0;
        end = 10.0;
    }
    minX_ = start;
    maxX_ = end;
    PlotVariableValueGuard guard(variableNode_);
    SymScalarFunction& f = Function();
    const double width = maxX_ - minX_;
    const HBRealInterval domain = FindDomain(f, HBReal(minX_), HBReal(maxX_), HBReal(width * 0.01));
    // A hundredth of the domain found, not of the range: a domain 4 wide within a range of 10
    // gives steps of 0.04. The scan below still covers the whole range.
    const double step = (domain.upper.GetValue() - domain.lower.GetValue()) * 0.01;
    HBReal low(0.0);
    HBReal high(0.0);
    ApproximateMaxMinFinder finder(f, HBReal(minX_), HBReal(maxX_), HBReal(step), HBReal(0.1 * step),
                                   HBReal(7 * step), HBReal(width * 0.01));
    finder.Scan(low, high);
    // An extreme that is not finite counts as 0, so the box has usable limits even for a curve
    // that runs to infinity.
    double lowValue = IsFinitePlotValue(low) ? low.GetValue() : 0.0;
    double highValue = IsFinitePlotValue(high) ? high.GetValue() : 0.0;
    // A flat curve would give a box without height: a constant 3 gets 2 to 4. Otherwise a
    // twentieth is added at each end, so 0 to 10 becomes -0.5 to 10.5.
    if (std::fabs(highValue - lowValue) < 1e-8) {
        lowValue -= 1.0;
        highValue += 1.0;
    } else {
        const double margin = (highValue - lowValue) * 0.05;
        lowValue -= margin;
        highValue += margin;
    }
    minY_ = lowValue;
    maxY_ = highValue;
}

void ktVariablePlot::Plot(wxDC& dc, const wxRect& rect, const ktChartView& view, int alpha) {
    ApplyAlpha(alpha);
    // Without a usable pen nothing is sampled, and the pieces of the previous drawing stay.
    if (!GetPen().IsOk()) return;
    dc.SetPen(GetPen());
    {
        // The inner scope restores the variable before anything is drawn. The label search
        // evaluates again later, under guards of its own.
        PlotVariableValueGuard guard(variableNode_);
        // The graph takes ownership of its function, so it gets a new one and the cached function
        // is left alone.
        SimpleGraph graph(std::make_unique<SymScalarFunction>(value_, variableNode_));
        ktPlotTarget target(rect, view);
        graph.Recompute(target);
        pieces_ = target.GetPieces();
    }
    std::vector<std::pair<wxPoint, wxPoint>> pixels;
    pixels.reserve(pieces_.size());
    for (const ktLineCacheSegment& piece : pieces_) {
        pixels.emplace_back(ChartWorldToDevice(rect, view, piece.start.x.GetValue(), piece.start.y.GetValue()),
                            ChartWorldToDevice(rect, view, piece.end.x.GetValue(), piece.end.y.GetValue()));
    }
    // Joined lines have at least two points each, so DrawLines is not handed a lone point.
    for (const auto& line : JoinChartPolylines(pixels)) {
        dc.DrawLines(static_cast<int>(line.size()), line.data());
    }
    DrawLabel(dc, rect, view);
}

void ktVariablePlot::DrawLabel(wxDC& dc, const wxRect& rect, const ktChartView& view) {
    // A single piece is too short to carry a name.
    if (pieces_.size() <= 1) return;
    const wxFont& font = GetFont();
    const wxSize textSize = MeasureTypesetName(output_.name, &font);
    if (textSize.x <= 0 || textSize.y <= 0) return;
    // The search gets only the size and works from the rectangle's top left corner. It returns
    // world points, and the rectangle's position comes in with ChartWorldToDevice below.
    const ktChartLabelPlace place = FindChartLabelPlace(rect.GetSize(), view, textSize,
                                                        [this](double x) { return EvaluateAt(x); });
    ktChartPoint p1 = place.p1;
    ktChartPoint p2 = place.p2;
    // Where no column has room, the name goes to the last piece, which exists because of the count
    // checked above. It may then reach past the rectangle.
    if (!place.found) {
        const ktLineCacheSegment& last = pieces_.back();
        p1 = {last.start.x.GetValue(), last.start.y.GetValue()};
        p2 = {last.end.x.GetValue(), last.end.y.GetValue()};
    }
    const ktChartPoint anchor = ChartLabelAnchor(p1, p2, view.scaleX);
    const wxPoint at = ChartWorldToDevice(rect, view, anchor.x, anchor.y);
    dvDC notation(&dc);
    DrawTypesetName(notation, output_.name, at, &font, GetPen().GetColour());
}

}  // namespace qb
