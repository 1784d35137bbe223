// The curves asked for in a dialog, reached as a user reaches them in the started program:
// Draw > Function, Construct > Locus and Construct > Envelope chosen from the menu bar, the
// dialogs answered by the scripted runner (their checks are the real ones). The curves are
// drawn on the canvas and their sampled points checked against plain formulas, also after
// a driving point is dragged with the mouse. Each command keeps a picture of the canvas in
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
#include "doc/items/curves/envelope.h"
#include "doc/items/curves/function.h"
#include "doc/items/curves/locus.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/boxes/picture.h"
#include "doc/items/values/equation_constraint.h"
#include "doc/model/doc.h"
#include "doc/model/item_set.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/notation/parser/algebra_parser.h"
#include "ui/draw/dv_shape_set.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"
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
