// The curves asked for in a dialog, reached as a user reaches them in the started program:
// Draw > Function, Construct > Locus and Construct > Envelope chosen from the menu bar, the
// dialogs answered by the scripted runner (their checks are the real ones). The curves are
// drawn on the canvas and their sampled points checked against plain formulas, also after
// a driving point is dragged with the mouse. The tools that make a new item about points or
// along a traced curve (n-gon, arc, curve approximation) are driven with the mouse, and a
// new count is typed in place right after. Each command keeps a picture of the canvas in
// curve-tools/ of the build folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <wx/filename.h>
#include <wx/image.h>

#include "app/gui/tests/event_pump.h"
#include "app/gui/tests/window_road.h"
#include "app/shell/app_globals.h"
#include "app/shell/doc_manager.h"
#include "app/shell/frame.h"
#include "doc/items/angle_mode.h"
#include "doc/items/arc.h"
#include "doc/items/circle.h"
#include "doc/items/curve_approximation.h"
#include "doc/items/curves/envelope.h"
#include "doc/items/curves/function.h"
#include "doc/items/curves/locus.h"
#include "doc/items/incidence.h"
#include "doc/items/line_items.h"
#include "doc/items/ngon.h"
#include "doc/items/point.h"
#include "doc/items/boxes/picture.h"
#include "doc/items/values/equation_constraint.h"
#include "doc/model/doc.h"
#include "doc/model/item_set.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/numeric/math_constants.h"
#include "engine/notation/parser/algebra_parser.h"
#include "ui/draw/dv_shape_set.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"
#include "ui/modes/draw_point_mode.h"
#include "ui/drawview/item_shape_cache.h"

namespace qb {
namespace test_curve_tools {

using gui_test::PumpFor;

using gui_test::AllOf;

// Every sampled point of the curve's drawn polyline.
std::vector<s_point> Samples(const ktLineCacheItem& curve) {
    ktLineCacheList pieces;
    curve.GetCache(pieces);
    std::vector<s_point> points;
    for (const ktLineCacheSegment& piece : pieces) {
        points.push_back(piece.start);
        points.push_back(piece.end);
    }
    return points;
}

// The figure's angle unit as the status line's choice sets it, for one test; the program
// starts in degrees.
class AngleModeForTheTest {
public:
    explicit AngleModeForTheTest(int mode) : previous_(GetAngleMode()) { g_mainFrame->SetAngleMode(mode); }
    ~AngleModeForTheTest() { g_mainFrame->SetAngleMode(previous_); }
    AngleModeForTheTest(const AngleModeForTheTest&) = delete;
    AngleModeForTheTest& operator=(const AngleModeForTheTest&) = delete;

private:
    const int previous_;
};

class CurveToolsTest : public gui_test::WindowRoadFixture {
protected:
    void SetUp() override {
        WindowRoadFixture::SetUp();
        ASSERT_NE(Start(), nullptr);
        ASSERT_NE(CurrentView(), nullptr);
        document = CurrentView()->GetDoc();
        ASSERT_NE(document, nullptr);
    }

    wxString UndoLabel() { return MenuLabel(wxID_UNDO); }
    std::size_t Entries() { return document->GetCommandProcessor()->GetCount(); }

    s_point PositionOf(const ktItemWeakRef& point) {
        s_point at;
        const ktItemLock<ktPoint> locked(point);
        EXPECT_TRUE(locked && locked->GetPosition(at));
        return at;
    }

    // The canvas as its paint handler draws it, kept as curve-tools/<name>.png.
    void Picture(const std::string& name) { SaveCanvasPicture("curve-tools", name); }

    // A point A anywhere and a point P held at (t, t^2) by the figure's variable t.
    void DrivenFigure(ktItemWeakRef& free, ktItemWeakRef& driven) {
        free = document->AddPoint(s_point(HBReal(-1.0), HBReal(1.0)), HBReal(0.0));
        driven = document->AddPoint(s_point(HBReal(0.5), HBReal(0.25)), HBReal(0.0));
        AlgebraParser parser(true);
        bool accepted = false;
        document->GetEngine()->AddCoordinates(document->GetEngineObject(driven), parser.Parse(L"t", true).AsScalar(),
                                              parser.Parse(L"t^2", true).AsScalar(), accepted);
        ASSERT_TRUE(accepted);
        document->SolveAndRefresh(false);
        document->GetVariables().Refresh();
        CurrentView()->RepaintNow();
    }
    // The driven figure and the midpoint of A and P, which runs along a parabola as t does.
    void DrivenMidpoint(ktItemWeakRef& free, ktItemWeakRef& driven, std::shared_ptr<ktPoint>& middle) {
        ASSERT_NO_FATAL_FAILURE(DrivenFigure(free, driven));
        document->AddMidpoint(free, driven);
        document->SolveAndRefresh(false);
        for (const auto& point : AllOf<ktPoint>(*document))
            if (point != free.lock() && point != driven.lock()) middle = point;
        ASSERT_NE(middle, nullptr);
    }
    void Select(const ktItemWeakList& items) {
        document->DeselectAll();
        document->SelectItems(items, true, true);
        document->MarkSelectionOutOfDate();
    }
    // A double click of the left button as the toolkit delivers it: a click, then the
    // double-click press and its release.
    void DoubleClick(wxPoint at) {
        Click(at);
        wxMouseEvent twice(wxEVT_LEFT_DCLICK);
        twice.m_leftDown = true;
        Send(twice, at);
        Send(wxMouseEvent(wxEVT_LEFT_UP), at);
        PumpFor(std::chrono::milliseconds(20));
    }
    // The selected items, for messages.
    std::size_t Selected() { return document->GetSelectedItems().size(); }
    // A function graph drawn from Draw > Function with the formula over the range.
    std::shared_ptr<ktFunction> DrawGraph(const wxString& formula, const wxString& start, const wxString& end) {
        runner->functionAnswers.push_back(ktFunctionEntry{0, formula, wxS(""), start, end});
        Choose("DRAW_FUNCTION");
        const auto graphs = AllOf<ktFunction>(*document);
        return graphs.empty() ? nullptr : graphs.back();
    }

    // The pixels in the colour of incidence marks (blue well above red and green) on the
    // ray from the device point in the direction (dx, dy), from past the point's disc to
    // beyond the size of a mark.
    static int MarkPixelsOnRay(const wxImage& picture, wxPoint from, double dx, double dy) {
        int count = 0;
        for (int step = 10; step <= 40; ++step) {
            const int x = from.x + static_cast<int>(std::lround(dx * step));
            const int y = from.y + static_cast<int>(std::lround(dy * step));
            if (x < 0 || y < 0 || x >= picture.GetWidth() || y >= picture.GetHeight()) continue;
            const int blue = picture.GetBlue(x, y);
            if (blue - picture.GetRed(x, y) > 30 && blue - picture.GetGreen(x, y) > 30) ++count;
        }
        return count;
    }

    ktDoc* document = nullptr;
};

TEST_F(CurveToolsTest, DrawFunctionDrawsFormulasAcrossTheirRangeOverTheirSingularPoint) {
    // The formulas below are in radians.
    const AngleModeForTheTest radians(kRadiansAngleMode);
    // Cancel first: nothing made, nothing recorded.
    const std::size_t before = Entries();
    Choose("DRAW_FUNCTION");
    EXPECT_EQ(runner->functionDialogs, 1);
    EXPECT_FALSE(Enabled("wxID_UNDO"));
    EXPECT_LE(Entries(), before + 1) << "at most the empty figure's base state";
    // The Draw panel's button asks the same.
    const int id = wxXmlResource::GetXRCID("DRAW_FUNCTION");
    wxWindow* button = wxWindow::FindWindowById(id, g_mainFrame);
    ASSERT_NE(button, nullptr) << "the Draw panel has the function button";
    wxCommandEvent press(wxEVT_BUTTON, id);
    press.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(press);
    PumpFor(std::chrono::milliseconds(20));
    EXPECT_EQ(runner->functionDialogs, 2);
    EXPECT_FALSE(Enabled("wxID_UNDO"));
    EXPECT_TRUE(AllOf<ktFunction>(*document).empty());

    const struct {
        ktFunctionEntry entry;
        double (*y)(double);
    } cases[] = {
        {{0, wxS("sin(x)/x"), wxS(""), wxS("-8"), wxS("8")},
         [](double x) { return std::fabs(x) < 1e-12 ? 1.0 : std::sin(x) / x; }},
        {{0, wxS("x^2-1"), wxS(""), wxS("-2"), wxS("2")}, [](double x) { return x * x - 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.first.ToStdString());
        runner->functionAnswers.push_back(c.entry);
        Choose("DRAW_FUNCTION");
        ASSERT_FALSE(AllOf<ktFunction>(*document).empty());
        EXPECT_EQ(UndoLabel(), wxS("Undo Add Function"));
        CurrentView()->RepaintNow();
        const std::shared_ptr<ktFunction> graph = AllOf<ktFunction>(*document).back();
        ASSERT_TRUE(graph->IsCacheValid());
        const std::vector<s_point> samples = Samples(*graph);
        ASSERT_GT(samples.size(), 20u);
        double lowest = 1e9;
        double highest = -1e9;
        // The drawn pieces run on through x = 0, where a graph such as sin(x)/x has no value
        // of its own (0/0): some piece spans it or ends on it.
        bool throughZero = false;
        ktLineCacheList pieces;
        graph->GetCache(pieces);
        for (const ktLineCacheSegment& piece : pieces) {
            const double from = piece.start.x.GetValue();
            const double to = piece.end.x.GetValue();
            if (std::min(from, to) <= 1e-9 && std::max(from, to) >= -1e-9) throughZero = true;
        }
        EXPECT_TRUE(throughZero);
        for (const s_point& p : samples) {
            const double x = p.x.GetValue();
            ASSERT_TRUE(std::isfinite(p.y.GetValue())) << x;
            EXPECT_NEAR(p.y.GetValue(), c.y(x), 1e-6) << x;
            lowest = std::min(lowest, x);
            highest = std::max(highest, x);
        }
        // The whole range is drawn, and the curve runs on through x = 0.
        EXPECT_LT(lowest, c.entry.start == wxS("-8") ? -7.9 : -1.9);
        EXPECT_GT(highest, c.entry.start == wxS("-8") ? 7.9 : 1.9);
    }
    // A parametric curve from the same dialog.
    runner->functionAnswers.push_back(ktFunctionEntry{2, wxS("3*cos(T)"), wxS("2*sin(2*T)"), wxS("0"), wxS("6.3")});
    Choose("DRAW_FUNCTION");
    CurrentView()->RepaintNow();
    const std::shared_ptr<ktFunction> curve = AllOf<ktFunction>(*document).back();
    EXPECT_EQ(curve->GetFunctionKind(), ktFunction::kParametricKind);
    const std::vector<s_point> samples = Samples(*curve);
    ASSERT_GT(samples.size(), 20u);
    for (const s_point& p : samples) {
        // x = 3 cos T, y = 2 sin 2T = 4 sin T cos T: y^2 = (16/9) x^2 (1 - x^2/9).
        const double x = p.x.GetValue();
        const double y = p.y.GetValue();
        EXPECT_NEAR(y * y, 16.0 / 9.0 * x * x * (1 - x * x / 9), 1e-6) << x << " " << y;
    }
    EXPECT_EQ(AllOf<ktFunctionEquationConstraint>(*document).size(), 3u);
    PumpFor(std::chrono::milliseconds(1500));
    Picture("function");
}

// Draw > Function makes the curve and the equation that holds it to the curve's own
// formulas as one step: one Undo from the Edit menu takes both back, Redo brings both.
TEST_F(CurveToolsTest, DrawFunctionAddsTheCurveAndItsEquationInOneStepThatOneUndoTakesBack) {
    const AngleModeForTheTest radians(kRadiansAngleMode);
    const struct {
        ktFunctionEntry entry;
        int kind;
        const wchar_t* variable;  // of the formula; none for the pair of a parametric curve
        double at, value;         // the formula there
    } cases[] = {
        {{0, wxS("x^2-1"), wxS(""), wxS("-2"), wxS("2")}, ktFunction::kCartesianKind, L"X", 2, 3},
        {{1, wxS("1+cos(T)"), wxS(""), wxS("0"), wxS("6.2")}, ktFunction::kPolarKind, L"T", 0, 2},
        {{2, wxS("3*cos(T)"), wxS("2*sin(T)"), wxS("0"), wxS("6.2")}, ktFunction::kParametricKind, nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.first.ToStdString());
        const wxString undo = UndoLabel();
        runner->functionAnswers.push_back(c.entry);
        Choose("DRAW_FUNCTION");
        ASSERT_EQ(AllOf<ktFunction>(*document).size(), 1u);
        ASSERT_EQ(AllOf<ktFunctionEquationConstraint>(*document).size(), 1u);
        const std::shared_ptr<ktFunction> curve = AllOf<ktFunction>(*document).front();
        const std::shared_ptr<ktFunctionEquationConstraint> equation =
            AllOf<ktFunctionEquationConstraint>(*document).front();
        EXPECT_EQ(equation->GetParent(0).lock(), curve) << "the equation holds the new curve";
        EXPECT_EQ(equation->GetFunctionKind(), c.kind);
        const SymExpression formula = equation->GetValue().GetExpression(kRadiansAngleMode);
        if (c.variable != nullptr) {
            ASSERT_TRUE(formula.IsScalar());
            SymScalar f = formula.AsScalar();
            const SymScalar v(std::wstring(c.variable), HBReal(0.0));
            f.UseVariableInstance(v);
            EXPECT_NEAR(f.EvaluateAt(v, HBReal(c.at)).GetValue(), c.value, 1e-12);
        } else {
            EXPECT_FALSE(formula.IsScalar()) << "the pair (x(T), y(T))";
        }
        EXPECT_EQ(UndoLabel(), wxS("Undo Add Function"));
        if (c.kind == ktFunction::kPolarKind) Picture("function-with-its-equation");

        Choose("wxID_UNDO");
        EXPECT_TRUE(AllOf<ktFunction>(*document).empty());
        EXPECT_TRUE(AllOf<ktFunctionEquationConstraint>(*document).empty());
        EXPECT_EQ(UndoLabel(), undo) << "one entry held both";
        Choose("wxID_REDO");
        ASSERT_EQ(AllOf<ktFunction>(*document).size(), 1u);
        ASSERT_EQ(AllOf<ktFunctionEquationConstraint>(*document).size(), 1u);
        EXPECT_EQ(AllOf<ktFunctionEquationConstraint>(*document).front()->GetParent(0).lock(),
                  AllOf<ktFunction>(*document).front());
        Choose("wxID_UNDO");
    }
}

// A figure measured in degrees reads typed trigonometry in degrees: sin(x) is 1 at x = 90.
// The graph keeps its formula in radians and shows it in degrees as it was typed.
TEST_F(CurveToolsTest, AFigureInDegreesReadsTypedTrigonometryInDegrees) {
    const AngleModeForTheTest degrees(kDegreesAngleMode);
    const struct {
        ktFunctionEntry entry;
        double (*y)(double);
        const wchar_t* shown;  // the label in degrees: as typed
        double at, value;      // the formula kept there
    } cases[] = {
        {{0, wxS("sin(x)"), wxS(""), wxS("-180"), wxS("180")},
         [](double x) { return std::sin(x * M_PI / 180); }, L"Y=sin(X)", 90, 1},
        {{0, wxS("2*cos(x)+tan(x/4)"), wxS(""), wxS("-170"), wxS("170")},
         [](double x) { return 2 * std::cos(x * M_PI / 180) + std::tan(x / 4 * M_PI / 180); },
         L"Y=((cos(X)*2)+tan((X*1/4)))", 180, -1}
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.first.ToStdString());
        runner->functionAnswers.push_back(c.entry);
        Choose("DRAW_FUNCTION");
        ASSERT_FALSE(AllOf<ktFunction>(*document).empty());
        CurrentView()->RepaintNow();
        const std::shared_ptr<ktFunction> graph = AllOf<ktFunction>(*document).back();
        ASSERT_TRUE(graph->IsCacheValid());
        const std::vector<s_point> samples = Samples(*graph);
        ASSERT_GT(samples.size(), 20u);
        for (const s_point& p : samples)
            EXPECT_NEAR(p.y.GetValue(), c.y(p.x.GetValue()), 1e-6) << p.x.GetValue();
        const std::shared_ptr<ktFunctionEquationConstraint> equation =
            AllOf<ktFunctionEquationConstraint>(*document).back();
        equation->RefreshEquation();
        const ktValuePtr& label = equation->GetEquationResultRecord().value;
        EXPECT_EQ(label.GetExpression(kDegreesAngleMode).ToText(15), c.shown);
        // The view shows x up to about 10: the formula itself is asked beyond that.
        SymScalar formula = equation->GetValue().GetExpression(kRadiansAngleMode).AsScalar();
        const SymScalar x(std::wstring(L"X"), HBReal(0.0));
        formula.UseVariableInstance(x);
        EXPECT_NEAR(formula.EvaluateAt(x, HBReal(c.at)).GetValue(), c.value, 1e-12);
    }
}

// Edit > Curve Range on a graph of a degree figure shows its formula as typed and keeps
// reading it in degrees; the change is one step.
TEST_F(CurveToolsTest, CurveRangeEditsAFunctionGraphInTheFiguresUnit) {
    const AngleModeForTheTest degrees(kDegreesAngleMode);
    runner->functionAnswers.push_back(ktFunctionEntry{0, wxS("sin(x)"), wxS(""), wxS("-180"), wxS("180")});
    Choose("DRAW_FUNCTION");
    ASSERT_EQ(AllOf<ktFunction>(*document).size(), 1u);
    const ktItemWeakRef graph = AllOf<ktFunction>(*document).front();
    Select({graph});
    const std::size_t before = Entries();
    runner->functionAnswers.push_back(ktFunctionEntry{0, wxS("sin(X)+cos(X)"), wxS(""), wxS("0"), wxS("90")});
    Choose("EDIT_CURVE_DOMAIN");
    ASSERT_EQ(runner->functionRangesShown.size(), 1u);
    EXPECT_EQ(runner->functionRangesShown.back().first, wxS("sin(X)"));
    EXPECT_EQ(runner->functionRangesShown.back().start, wxS("-180"));
    EXPECT_EQ(UndoLabel(), wxS("Undo Set Function Definition"));
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(Selected(), 0u) << "OK ends with nothing selected";
    CurrentView()->RepaintNow();
    const std::shared_ptr<ktFunction> edited = AllOf<ktFunction>(*document).front();
    EXPECT_EQ(edited->GetDomainEnd().GetValue(), 90.0);
    ASSERT_TRUE(edited->IsCacheValid());
    const std::vector<s_point> samples = Samples(*edited);
    ASSERT_GT(samples.size(), 5u);
    for (const s_point& p : samples) {
        const double x = p.x.GetValue() * M_PI / 180;
        EXPECT_NEAR(p.y.GetValue(), std::sin(x) + std::cos(x), 1e-6) << p.x.GetValue();
    }
}

TEST_F(CurveToolsTest, ALocusStaysOnItsFormulaWhenItsDriverIsDragged) {
    ktItemWeakRef a;
    ktItemWeakRef p;
    std::shared_ptr<ktPoint> middle;
    ASSERT_NO_FATAL_FAILURE(DrivenMidpoint(a, p, middle));

    // Nothing selected: the command is off.
    Select({});
    EXPECT_FALSE(Enabled("DRAW_LOCUS"));
    Select({middle});
    runner->locusAnswers.push_back(ktTraceEntry{wxS("t"), wxS("-2"), wxS("2"), wxS("")});
    Choose("DRAW_LOCUS");
    ASSERT_EQ(AllOf<ktLocus>(*document).size(), 1u);
    EXPECT_EQ(UndoLabel(), wxS("Undo Add Locus"));
    const std::shared_ptr<ktLocus> locus = AllOf<ktLocus>(*document).front();

    // The midpoint of A and (t, t^2): 2y - Ay = (2x - Ax)^2, for t from -2 to 2.
    const auto onCurve = [&](const char* when) {
        SCOPED_TRACE(when);
        CurrentView()->RepaintNow();
        const s_point at = PositionOf(a);
        const double ax = at.x.GetValue();
        const double ay = at.y.GetValue();
        const std::vector<s_point> samples = Samples(*locus);
        ASSERT_GT(samples.size(), 20u);
        double lowest = 1e9;
        double highest = -1e9;
        for (const s_point& s : samples) {
            const double t = 2 * s.x.GetValue() - ax;
            EXPECT_NEAR(2 * s.y.GetValue() - ay, t * t, 1e-6) << s.x.GetValue();
            lowest = std::min(lowest, t);
            highest = std::max(highest, t);
        }
        EXPECT_NEAR(lowest, -2.0, 0.05);
        EXPECT_NEAR(highest, 2.0, 0.05);
    };
    onCurve("as made");
    Picture("locus");

    // A is dragged with the mouse: the locus follows.
    Choose("EDIT_SELECT_MODE");
    const s_point before = PositionOf(a);
    const wxPoint from = OnScreen(before);
    Drag(from, wxPoint(from.x + 60, from.y - 40));
    const s_point after = PositionOf(a);
    ASSERT_GT(std::fabs(after.x.GetValue() - before.x.GetValue()), 0.1) << "A moved";
    onCurve("after the drag");
    Picture("locus-dragged");

    // Edit > Curve Range shows the locus's range; a new one is one step.
    Select({locus});
    runner->locusAnswers.push_back(ktTraceEntry{wxS("t"), wxS("-1"), wxS("0.5"), wxS("")});
    Choose("EDIT_CURVE_DOMAIN");
    ASSERT_FALSE(runner->curveRangesShown.empty());
    EXPECT_EQ(runner->curveRangesShown.back().start, wxS("-2"));
    EXPECT_EQ(runner->curveRangesShown.back().end, wxS("2"));
    EXPECT_EQ(UndoLabel(), wxS("Undo Set Curve Parameters"));
    EXPECT_EQ(locus->GetDomainStart().GetValue(), -1.0);
    EXPECT_EQ(locus->GetDomainEnd().GetValue(), 0.5);
}

TEST_F(CurveToolsTest, AnEnvelopeTracesTheSelectedGraphInItsSteps) {
    // The figure's variable t (it drives a point), and the graph y = t x^2 - 1 drawn
    // through its dialog.
    ktItemWeakRef a;
    ktItemWeakRef p;
    ASSERT_NO_FATAL_FAILURE(DrivenFigure(a, p));
    runner->functionAnswers.push_back(ktFunctionEntry{0, wxS("t*x^2-1"), wxS(""), wxS("-3"), wxS("3")});
    Choose("DRAW_FUNCTION");
    ASSERT_EQ(AllOf<ktFunction>(*document).size(), 1u);
    const std::shared_ptr<ktFunction> graph = AllOf<ktFunction>(*document).front();
    Select({graph});
    ASSERT_TRUE(Enabled("DRAW_ENVELOPE"));
    // A refused step count keeps nothing; then the trace is made.
    runner->envelopeAnswers.push_back(ktTraceEntry{wxS("t"), wxS("-1"), wxS("1"), wxS("0")});
    const wxString undo = UndoLabel();
    Choose("DRAW_ENVELOPE");
    EXPECT_EQ(UndoLabel(), undo);
    ASSERT_FALSE(runner->shown.empty());
    EXPECT_EQ(runner->shown.back().message, wxS("Step count must be a whole number from 1 to 200."));
    EXPECT_TRUE(AllOf<ktEnvelope>(*document).empty());
    runner->envelopeAnswers.push_back(ktTraceEntry{wxS("t"), wxS("-1"), wxS("1"), wxS("9")});
    Choose("DRAW_ENVELOPE");
    ASSERT_EQ(AllOf<ktEnvelope>(*document).size(), 1u);
    EXPECT_EQ(UndoLabel(), wxS("Undo Add Trace"));
    const std::shared_ptr<ktEnvelope> envelope = AllOf<ktEnvelope>(*document).front();
    EXPECT_TRUE(envelope->UsesItem(graph));
    const ktEnvelope::Range range = envelope->GetRange();
    EXPECT_EQ(range.parameter.ToText(15), L"t");
    EXPECT_EQ(range.steps.GetValue(), 9.0);
    EXPECT_EQ(range.start.GetValue(), -1.0);
    EXPECT_EQ(range.end.GetValue(), 1.0);
    Picture("envelope");
    // Edit > Curve Range: fewer steps, one step of its own.
    Select({envelope});
    runner->envelopeAnswers.push_back(ktTraceEntry{wxS("t"), wxS("-1"), wxS("1"), wxS("3")});
    Choose("EDIT_CURVE_DOMAIN");
    EXPECT_EQ(UndoLabel(), wxS("Undo Set Trace Parameters"));
    EXPECT_EQ(AllOf<ktEnvelope>(*document).front()->GetRange().steps.GetValue(), 3.0);
    Picture("envelope-three-steps");
    Choose("wxID_UNDO");
    EXPECT_EQ(AllOf<ktEnvelope>(*document).front()->GetRange().steps.GetValue(), 9.0);
    // Undo takes the trace back.
    Choose("wxID_UNDO");
    EXPECT_TRUE(AllOf<ktEnvelope>(*document).empty());
}

// The point tool on a function graph: the preview point goes to the point of the drawn
// graph nearest the pointer (not straight down onto it, which on a steep graph is far
// from the pointer), with the graph's line there as the guide of its incidence mark; the
// click makes a point that lies on the graph and stays on it when the formula changes.
TEST_F(CurveToolsTest, ThePointToolPutsAPointOnAFunctionGraphThatFollowsTheGraph) {
    runner->functionAnswers.push_back(ktFunctionEntry{0, wxS("x^2"), wxS(""), wxS("-3"), wxS("3")});
    Choose("DRAW_FUNCTION");
    ASSERT_EQ(AllOf<ktFunction>(*document).size(), 1u);
    const ktItemWeakRef graph = AllOf<ktFunction>(*document).front();
    Choose("DRAW_POINT_MODE");
    const auto tool = std::dynamic_pointer_cast<ktDrawView::DrawPointMode>(CurrentView()->GetMode());
    ASSERT_NE(tool, nullptr);
    CurrentView()->RepaintNow();

    // 4 pixels off the graph at (1.5, 2.25), across the graph (slope 3 there).
    const s_point onGraph(HBReal(1.5), HBReal(2.25));
    const double slope = 3.0;
    const wxPoint at = OnScreen(onGraph);
    const double across = 4.0 / std::sqrt(1 + slope * slope);
    // On the screen y grows downwards: the normal (-slope, 1) of the graph is (-slope, -1).
    const wxPoint pointer(at.x - static_cast<int>(std::lround(slope * across)),
                          at.y - static_cast<int>(std::lround(across)));
    const double pixel = CurrentView()->GetTransform()->PixelsToWorldLength(1).GetValue();
    Send(wxMouseEvent(wxEVT_ENTER_WINDOW), pointer);
    Send(wxMouseEvent(wxEVT_MOTION), pointer);
    const s_point preview = tool->GetPreviewPoint()->as_point();
    EXPECT_NEAR(preview.y.GetValue(), preview.x.GetValue() * preview.x.GetValue(), 2 * pixel) << "on the graph";
    EXPECT_NEAR(preview.x.GetValue(), 1.5, 2 * pixel) << "the nearest point, not the one straight below";
    EXPECT_NEAR(preview.y.GetValue(), 2.25, 2 * pixel);
    // The guide runs along the graph: its normal is across the tangent (1, slope).
    s_line guide = tool->GetGuideLine();
    guide.Normalize();
    EXPECT_NEAR(guide.n.x.GetValue() + slope * guide.n.y.GetValue(), 0.0, 0.05);
    EXPECT_TRUE(graph.lock()->IsSelected()) << "the graph the point would lie on is highlighted";
    // The picture shows the incidence mark laid along the graph: its ends cross the ray
    // along the tangent, while the ray across the screen (where a mark along the tangent
    // at x = 0 would lie) stays clear.
    const wxImage picture = CanvasPicture();
    const double along = 1 / std::sqrt(1 + slope * slope);
    EXPECT_GT(MarkPixelsOnRay(picture, at, along, -slope * along), 0);
    EXPECT_GT(MarkPixelsOnRay(picture, at, -along, slope * along), 0);
    EXPECT_EQ(MarkPixelsOnRay(picture, at, 1, 0), 0);
    EXPECT_EQ(MarkPixelsOnRay(picture, at, -1, 0), 0);
    Picture("point-on-graph-preview");

    Click(pointer);
    const std::vector<std::shared_ptr<ktPoint>> points = AllOf<ktPoint>(*document);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(UndoLabel(), wxS("Undo Add Point"));
    const ktItemWeakRef point = points.front();
    s_point placed = PositionOf(point);
    EXPECT_NEAR(placed.y.GetValue(), placed.x.GetValue() * placed.x.GetValue(), 1e-9);
    EXPECT_NEAR(placed.x.GetValue(), 1.5, 2 * pixel) << "where the preview stood";
    EXPECT_FALSE(AllOf<ktIncidence>(*document).empty());
    EXPECT_EQ(AllOf<ktIncidence>(*document).front()->GetCurveObject(), graph.lock()->GetEngineObject());

    // A new formula through Edit > Curve Range: the point goes with the graph.
    Choose("EDIT_SELECT_MODE");
    Select({graph});
    runner->functionAnswers.push_back(ktFunctionEntry{0, wxS("x^2/2+1"), wxS(""), wxS("-3"), wxS("3")});
    Choose("EDIT_CURVE_DOMAIN");
    CurrentView()->RepaintNow();
    placed = PositionOf(point);
    EXPECT_NEAR(placed.y.GetValue(), placed.x.GetValue() * placed.x.GetValue() / 2 + 1, 1e-9);
    Picture("point-on-graph-changed");
}

// --- Tools that make an item about points or along a traced curve ---------------------------

class MadeByToolsTest : public CurveToolsTest {
protected:
    // A circle drawn with the circle tool about kCentre through the point kRadius pixels to
    // its right; then the select tool again.
    void DrawCircle() {
        Choose("DRAW_CIRCLE_MODE");
        Click(kCentre);
        Click(wxPoint(kCentre.x + kRadius, kCentre.y));
        ASSERT_EQ(AllOf<ktCircle>(*document).size(), 1u);
        Choose("EDIT_SELECT_MODE");
    }
    // The pixel of the circle at the angle (degrees, counter-clockwise from the right).
    wxPoint OnCircle(double degrees) const {
        const double a = degrees * kPi / 180.0;
        return {kCentre.x + static_cast<int>(std::lround(kRadius * std::cos(a))),
                kCentre.y - static_cast<int>(std::lround(kRadius * std::sin(a)))};
    }
    int Mode() { return CurrentView()->GetModeId(); }

    const wxPoint kCentre{320, 260};
    static constexpr int kRadius = 110;
};

// The n-gon tool from the Draw menu: the centre and one vertex clicked, and the side count
// opens for typing at once. 7 and Return make a heptagon, recorded with its points as one
// "Add N-gon" that one Undo takes back; Escape in the count takes the n-gon back at once.
TEST_F(MadeByToolsTest, AnNgonsSideCountIsTypedInPlaceRightAfterTheTool) {
    const wxPoint vertex(kCentre.x + kRadius, kCentre.y);
    Choose("DRAW_NGON_MODE");
    Click(kCentre);
    Click(vertex);
    ASSERT_EQ(AllOf<ktNgon>(*document).size(), 1u);
    ASSERT_EQ(Mode(), ktDrawView::kEditSymbolicModeId) << "the side count opens for typing";
    EXPECT_DOUBLE_EQ(AllOf<ktNgon>(*document).front()->GetCountValue().GetValue(), 5.0);
    Picture("ngon-count-open");
    Type(L"7");
    Key(WXK_RETURN);
    EXPECT_EQ(Mode(), ktDrawView::kSelectModeId);
    ASSERT_EQ(AllOf<ktNgon>(*document).size(), 1u);
    const std::shared_ptr<ktNgon> ngon = AllOf<ktNgon>(*document).front();
    EXPECT_DOUBLE_EQ(ngon->GetCountValue().GetValue(), 7.0);
    EXPECT_EQ(ngon->GetSegments().size(), 7u) << "a heptagon";
    // Every point but the centre is a corner, on the circle about the centre through the
    // clicked vertex.
    const s_point centre = CurrentView()->GetTransform()->DeviceToWorld(kCentre);
    const s_point corner = CurrentView()->GetTransform()->DeviceToWorld(vertex);
    const auto distance = [&centre](const s_point& p) {
        return std::hypot((p.x - centre.x).GetValue(), (p.y - centre.y).GetValue());
    };
    int corners = 0;
    for (const std::shared_ptr<ktPoint>& point : AllOf<ktPoint>(*document)) {
        const double from = distance(point->GetPositionOrOrigin());
        if (from < 1e-9) continue;
        EXPECT_NEAR(from, distance(corner), 1e-9);
        ++corners;
    }
    EXPECT_EQ(corners, 7);
    EXPECT_EQ(UndoLabel(), wxS("Undo Add N-gon"));
    Picture("heptagon");
    Choose("wxID_UNDO");
    EXPECT_TRUE(AllOf<ktNgon>(*document).empty());
    EXPECT_TRUE(AllOf<ktPoint>(*document).empty()) << "the centre and the vertex go with it";

    // Escape while the count is open: nothing is left and nothing recorded.
    const wxString undo = UndoLabel();
    Choose("DRAW_NGON_MODE");
    Click(kCentre);
    Click(vertex);
    ASSERT_EQ(Mode(), ktDrawView::kEditSymbolicModeId);
    Key(WXK_ESCAPE);
    EXPECT_EQ(Mode(), ktDrawView::kSelectModeId);
    EXPECT_TRUE(AllOf<ktNgon>(*document).empty());
    EXPECT_TRUE(AllOf<ktPoint>(*document).empty());
    EXPECT_EQ(UndoLabel(), undo);
}

// Draw > Arc on a circle: the arc is made at once; it carries no value, so no count opens
// and the tool stays for the next arc. Draw > Curve Approximation on the same circle: the
// number of pieces opens for typing; 3 and Return make a chain of three pieces, and one
// Undo takes the chain and its new end points back.
TEST_F(MadeByToolsTest, AnArcIsMadeAtOnceAndACurveApproximationsPieceCountIsTypedInPlace) {
    ASSERT_NO_FATAL_FAILURE(DrawCircle());
    const std::size_t points = AllOf<ktPoint>(*document).size();
    Choose("DRAW_ARC");
    const int arcTool = Mode();
    Click(OnCircle(30));
    Click(OnCircle(150));
    ASSERT_EQ(AllOf<ktArc>(*document).size(), 1u);
    EXPECT_EQ(Mode(), arcTool) << "an arc has nothing to type";
    EXPECT_EQ(UndoLabel(), wxS("Undo Add Arc"));
    EXPECT_EQ(AllOf<ktPoint>(*document).size(), points + 2);
    Picture("arc");

    Choose("DRAW_CURVE_APPROXIMATION");
    Click(OnCircle(210));
    Click(OnCircle(330));
    ASSERT_EQ(AllOf<ktCurveApproximation>(*document).size(), 1u);
    ASSERT_EQ(Mode(), ktDrawView::kEditSymbolicModeId) << "the number of pieces opens for typing";
    EXPECT_DOUBLE_EQ(AllOf<ktCurveApproximation>(*document).front()->GetCountValue().GetValue(), 5.0);
    Type(L"3");
    Key(WXK_RETURN);
    EXPECT_EQ(Mode(), ktDrawView::kSelectModeId);
    const std::shared_ptr<ktCurveApproximation> chain = AllOf<ktCurveApproximation>(*document).front();
    EXPECT_DOUBLE_EQ(chain->GetCountValue().GetValue(), 3.0);
    EXPECT_EQ(chain->GetSegments().size(), 3u);
    EXPECT_EQ(UndoLabel(), wxS("Undo Add Curve Approximation"));
    Picture("arc-and-curve-approximation");
    Choose("wxID_UNDO");
    EXPECT_TRUE(AllOf<ktCurveApproximation>(*document).empty());
    EXPECT_EQ(AllOf<ktPoint>(*document).size(), points + 2) << "the chain's ends and corners go with it";
    EXPECT_EQ(AllOf<ktArc>(*document).size(), 1u);
    EXPECT_EQ(UndoLabel(), wxS("Undo Add Arc"));
}

// The names a formula is typed with become the figure's variables at once: the locus and
// envelope dialogs offer them, and a trace runs over one of them.
TEST_F(CurveToolsTest, TheNamesOfATypedFormulaAreOfferedByTheTraceDialogs) {
    const AngleModeForTheTest radians(kRadiansAngleMode);
    const std::shared_ptr<ktFunction> graph = DrawGraph(wxS("a*x^2+b"), wxS("-3"), wxS("3"));
    ASSERT_NE(graph, nullptr);
    const auto offers = [&](const wxString& name) {
        const std::vector<wxString>& offered = runner->variablesOffered.back();
        return std::find(offered.begin(), offered.end(), name) != offered.end();
    };
    // The locus dialog, for a point of the figure (cancelled).
    const ktItemWeakRef point = document->AddPoint(s_point(HBReal(1.0), HBReal(4.0)), HBReal(0.0));
    Select({point});
    Choose("DRAW_LOCUS");
    ASSERT_EQ(runner->locusDialogs, 1);
    EXPECT_TRUE(offers(wxS("a")));
    EXPECT_TRUE(offers(wxS("b")));
    // The envelope dialog for the graph: the trace of y = a x^2 + b as a runs.
    Select({graph});
    runner->envelopeAnswers.push_back(ktTraceEntry{wxS("a"), wxS("-1"), wxS("1"), wxS("5")});
    Choose("DRAW_ENVELOPE");
    ASSERT_EQ(runner->envelopeDialogs, 1);
    EXPECT_TRUE(offers(wxS("a")));
    EXPECT_TRUE(offers(wxS("b")));
    ASSERT_EQ(AllOf<ktEnvelope>(*document).size(), 1u);
    EXPECT_EQ(AllOf<ktEnvelope>(*document).front()->GetRange().parameter.ToText(15), L"a");
    CurrentView()->RepaintNow();
    dvShapeSet shapes;
    EXPECT_TRUE(CurrentView()->GetShapeCache().GetShapes(AllOf<ktEnvelope>(*document).front(), shapes));
    EXPECT_FALSE(shapes.GetBounds().IsEmpty()) << "the trace is drawn";
    Picture("trace-of-typed-name");
}

// A trace runs over one of the figure's variables. When the variable goes (with the graph
// whose formula named it), the trace draws nothing rather than its members once per step
// at one place; undo brings the variable and the drawing back.
TEST_F(CurveToolsTest, ATraceOverAVariableTheFigureNoLongerHasDrawsNothing) {
    const AngleModeForTheTest radians(kRadiansAngleMode);
    const std::shared_ptr<ktFunction> graph = DrawGraph(wxS("t*x^2-1"), wxS("-3"), wxS("3"));
    ASSERT_NE(graph, nullptr);
    const ktItemWeakRef segment =
        document->AddLineSegment(document->AddPoint(s_point(HBReal(-3.0), HBReal(3.0)), HBReal(0.0)),
                                 document->AddPoint(s_point(HBReal(-1.0), HBReal(4.0)), HBReal(0.0)));
    Select({segment});
    runner->envelopeAnswers.push_back(ktTraceEntry{wxS("t"), wxS("-1"), wxS("1"), wxS("4")});
    Choose("DRAW_ENVELOPE");
    ASSERT_EQ(AllOf<ktEnvelope>(*document).size(), 1u);
    // Undo rebuilds the figure: the trace is looked up afresh each time.
    const auto drawn = [&] {
        CurrentView()->RepaintNow();
        const auto traces = AllOf<ktEnvelope>(*document);
        dvShapeSet shapes;
        return traces.size() == 1 && CurrentView()->GetShapeCache().GetShapes(traces.front(), shapes) &&
               !shapes.GetBounds().IsEmpty();
    };
    Select({});
    EXPECT_TRUE(drawn());
    Picture("trace-with-its-variable");

    // t starts at 1: the graph runs through (1.5, 1.25).
    Choose("EDIT_SELECT_MODE");
    Click(OnScreen(s_point(HBReal(1.5), HBReal(1.25))));
    ASSERT_TRUE(graph->IsSelected());
    Choose("EDIT_DELETE");
    ASSERT_TRUE(AllOf<ktFunction>(*document).empty());
    ASSERT_EQ(AllOf<ktEnvelope>(*document).size(), 1u) << "the trace of the segment stays";
    EXPECT_FALSE(drawn());
    Picture("trace-without-its-variable");

    Choose("wxID_UNDO");
    EXPECT_TRUE(drawn());
}

// The image of a graph under a rotation follows the graph's formula: Edit > Curve Range
// offers its range alone (the equation fields empty and fixed) and changes only that, as
// one step. The two run over one range, so the graph takes it too.
TEST_F(CurveToolsTest, CurveRangeChangesOnlyTheRangeOfACurvesImage) {
    const AngleModeForTheTest degrees(kDegreesAngleMode);
    const std::shared_ptr<ktFunction> graph = DrawGraph(wxS("x^2-1"), wxS("-2"), wxS("2"));
    ASSERT_NE(graph, nullptr);
    Select({graph});
    Choose("CONSTRUCT_ROTATION");
    Click(OnScreen(s_point(HBReal(-4.0), HBReal(-2.0))));
    ASSERT_EQ(CurrentView()->GetModeId(), ktDrawView::kEditSymbolicModeId) << "the new angle opens for typing";
    Type(L"90");
    Key(WXK_RETURN);
    std::shared_ptr<ktFunction> image;
    for (const auto& curve : AllOf<ktFunction>(*document))
        if (curve->IsTransformImage()) image = curve;
    ASSERT_NE(image, nullptr) << "the rotation made the graph's image";
    Picture("image-rotated");
    Choose("EDIT_SELECT_MODE");
    Select({image});
    ASSERT_TRUE(Enabled("EDIT_CURVE_DOMAIN"));
    const HBReal start = image->GetDomainStart();
    const HBReal end = image->GetDomainEnd();
    const std::size_t entries = Entries();
    runner->functionAnswers.push_back(ktFunctionEntry{image->GetFunctionKind(), wxS(""), wxS(""), wxS("-1"), wxS("1")});
    Choose("EDIT_CURVE_DOMAIN");
    ASSERT_EQ(runner->functionRangesShown.size(), 1u);
    const ktFunctionEntry shown = runner->functionRangesShown.back();
    EXPECT_TRUE(shown.equationsFixed);
    EXPECT_TRUE(shown.first.empty());
    EXPECT_TRUE(shown.second.empty());
    EXPECT_EQ(shown.start, ktCurveDomainCheck::NumberText(start));
    EXPECT_EQ(shown.end, ktCurveDomainCheck::NumberText(end));
    EXPECT_TRUE(runner->shown.empty()) << (runner->shown.empty() ? wxString() : runner->shown.back().message);
    EXPECT_EQ(image->GetDomainStart().GetValue(), -1.0);
    EXPECT_EQ(image->GetDomainEnd().GetValue(), 1.0);
    // An image and its source run over one range: the graph follows, keeping its formula.
    EXPECT_EQ(graph->GetDomainStart().GetValue(), -1.0);
    EXPECT_EQ(graph->GetDomainEnd().GetValue(), 1.0);
    for (const s_point& q : Samples(*graph)) EXPECT_NEAR(q.y.GetValue(), q.x.GetValue() * q.x.GetValue() - 1, 1e-6);
    EXPECT_EQ(UndoLabel(), wxS("Undo Set Function Definition"));
    EXPECT_EQ(Entries(), entries + 1);
    // The shorter image is drawn: its samples lie on the rotated parabola (about
    // (-4, -2): x' = -4 - (y + 2), y' = -2 + (x + 4)) for x from -1 to 1.
    CurrentView()->RepaintNow();
    const std::vector<s_point> samples = Samples(*image);
    ASSERT_GT(samples.size(), 5u);
    for (const s_point& q : samples) {
        const double x = q.y.GetValue() + 2 - 4;
        const double y = -(q.x.GetValue() + 4) - 2;
        EXPECT_NEAR(y, x * x - 1, 1e-6) << q.x.GetValue() << " " << q.y.GetValue();
        EXPECT_LE(std::fabs(x), 1.0 + 1e-9);
    }
    Picture("image-range");
}

// A double click on a function graph, a locus or an envelope opens the dialog Edit > Curve
// Range opens for it, showing the curve's present values; what the dialog answers goes
// into the curve as one step. The graph's dialog ends with nothing selected and the double
// click then selects what it hit, as a click does.
TEST_F(CurveToolsTest, ADoubleClickOpensTheDialogOfEachCurveKind) {
    const AngleModeForTheTest radians(kRadiansAngleMode);
    ktItemWeakRef a;
    ktItemWeakRef p;
    std::shared_ptr<ktPoint> middle;
    ASSERT_NO_FATAL_FAILURE(DrivenMidpoint(a, p, middle));
    // y = u x^2 + v, its names starting at 1, and its trace for u from -1 to 0.
    const std::shared_ptr<ktFunction> graph = DrawGraph(wxS("u*x^2+v"), wxS("-3"), wxS("3"));
    ASSERT_NE(graph, nullptr);
    Select({middle});
    runner->locusAnswers.push_back(ktTraceEntry{wxS("t"), wxS("-2"), wxS("2"), wxS("")});
    Choose("DRAW_LOCUS");
    ASSERT_EQ(AllOf<ktLocus>(*document).size(), 1u);
    const std::shared_ptr<ktLocus> locus = AllOf<ktLocus>(*document).front();
    Select({graph});
    runner->envelopeAnswers.push_back(ktTraceEntry{wxS("u"), wxS("-1"), wxS("0"), wxS("3")});
    Choose("DRAW_ENVELOPE");
    ASSERT_EQ(AllOf<ktEnvelope>(*document).size(), 1u);
    const std::shared_ptr<ktEnvelope> envelope = AllOf<ktEnvelope>(*document).front();
    Choose("EDIT_SELECT_MODE");
    Select({});
    Picture("double-click-figure");

    // The graph where x = 2 (y = 5): its dialog with its formula and range.
    const std::size_t entries = Entries();
    runner->functionAnswers.push_back(ktFunctionEntry{0, wxS("u*x^2+v"), wxS(""), wxS("-2.5"), wxS("2.5")});
    DoubleClick(OnScreen(s_point(HBReal(2.0), HBReal(5.0))));
    ASSERT_EQ(runner->functionRangesShown.size(), 1u) << "the graph's dialog";
    EXPECT_EQ(runner->functionRangesShown.back().start, wxS("-3"));
    EXPECT_EQ(graph->GetDomainEnd().GetValue(), 2.5);
    EXPECT_EQ(UndoLabel(), wxS("Undo Set Function Definition"));
    EXPECT_EQ(Entries(), entries + 1);
    EXPECT_TRUE(graph->IsSelected()) << "the double click falls back to a click on the graph";
    EXPECT_EQ(Selected(), 1u);

    // The locus at one end of its drawn curve.
    const std::vector<s_point> traced = Samples(*locus);
    ASSERT_FALSE(traced.empty());
    runner->locusAnswers.push_back(ktTraceEntry{wxS("t"), wxS("-2"), wxS("1"), wxS("")});
    DoubleClick(OnScreen(traced.front()));
    ASSERT_EQ(runner->curveRangesShown.size(), 1u) << "the locus's dialog";
    EXPECT_EQ(runner->curveRangesShown.back().end, wxS("2"));
    EXPECT_EQ(locus->GetDomainEnd().GetValue(), 1.0);
    EXPECT_EQ(UndoLabel(), wxS("Undo Set Curve Parameters"));

    // The trace's member for u = -1 where x = 2: y = -3.
    runner->envelopeAnswers.push_back(ktTraceEntry{wxS("u"), wxS("-1"), wxS("0"), wxS("5")});
    DoubleClick(OnScreen(s_point(HBReal(2.0), HBReal(-3.0))));
    ASSERT_EQ(runner->curveRangesShown.size(), 2u) << "the envelope's dialog";
    EXPECT_EQ(runner->curveRangesShown.back().steps, wxS("3"));
    EXPECT_EQ(envelope->GetRange().steps.GetValue(), 5.0);
    EXPECT_EQ(UndoLabel(), wxS("Undo Set Trace Parameters"));
    Picture("double-click-edited");
}

// A picture has nothing to edit but its box: a double click on it opens no dialog, leaves
// no step and selects it, as a click does.
TEST_F(CurveToolsTest, ADoubleClickOnAPictureLeavesNoStepAndSelectsIt) {
    const wxString path = wxFileName::CreateTempFileName(wxS("qbpicture")) + wxS(".png");
    wxImage image(24, 16);
    image.SetRGB(wxRect(0, 0, 24, 16), 40, 120, 200);
    ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
    Choose("DRAW_PICTURE_MODE");
    runner->files.push_back(path);
    Drag(wxPoint(120, 100), wxPoint(240, 180));
    wxRemoveFile(path);
    ASSERT_EQ(AllOf<ktPicture>(*document).size(), 1u);
    const std::shared_ptr<ktPicture> picture = AllOf<ktPicture>(*document).front();
    Choose("EDIT_SELECT_MODE");
    Select({});
    const std::size_t entries = Entries();
    const wxString undo = UndoLabel();
    const std::size_t messages = runner->shown.size();
    DoubleClick(wxPoint(180, 140));
    EXPECT_EQ(Entries(), entries);
    EXPECT_EQ(UndoLabel(), undo);
    EXPECT_EQ(runner->shown.size(), messages) << "no message either";
    EXPECT_TRUE(picture->IsSelected());
    Picture("picture-double-clicked");
}

}  // namespace test_curve_tools
}  // namespace qb
