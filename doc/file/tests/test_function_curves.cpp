// Parametric and polar curves in a real document: "Add Function" with the engine, where
// each places its position, their ranges set by the curve parameter actions (one undo
// step, the variable's slider following the range), and the "function" element through
// save, open, undo and redo.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "doc/edit/curve_domain_handler.h"
#include "doc/file/doc_file_io.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/items/angle_mode.h"
#include "doc/items/curves/cartesian_function.h"
#include "doc/items/curves/function.h"
#include "doc/items/curves/locus.h"
#include "doc/items/curves/parametric_curve.h"
#include "doc/items/curves/polar_function.h"
#include "doc/model/doc.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "engine/algebra/numeric/graph.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/parametric_curves.h"
#include "engine/numeric/math_constants.h"

namespace qb {
namespace test_function_curves {

namespace fs = std::filesystem;

template <typename Kind>
std::vector<std::shared_ptr<Kind>> FunctionItemsOf(const ktDoc& document) {
    std::vector<std::shared_ptr<Kind>> found;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
        if (auto kind = std::dynamic_pointer_cast<Kind>(item)) found.push_back(kind);
    return found;
}

class FunctionCurves : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallDocumentFileFormat();
        ktBackgroundEvaluateCancel::Install();
        SetAngleModeDefault(kRadiansAngleMode);
        document.SetDocIO(std::make_shared<ktDocFileIO>());
    }
    void TearDown() override { SetAngleModeDefault(kRadiansAngleMode); }

    static SymScalar Parsed(const wchar_t* text) {
        SymScalar value;
        EXPECT_TRUE(ktDoc::ParseExpression(wxString(text), value, 0)) << wxString(text);
        return value;
    }
    static ktDoc::FunctionDefinition Definition(int kind, const wchar_t* first, const wchar_t* second, double start,
                                                double end, const wchar_t* variable = L"t") {
        ktDoc::FunctionDefinition definition;
        definition.kind = kind;
        definition.variable = Parsed(variable);
        definition.first = Parsed(first);
        if (second != nullptr) definition.second = Parsed(second);
        definition.start = HBReal(start);
        definition.end = HBReal(end);
        return definition;
    }
    ktItemWeakRef Parametric(const wchar_t* x, const wchar_t* y, double start, double end) {
        return document.AddFunction(Definition(ktDoc::FunctionDefinition::kParametric, x, y, start, end));
    }
    ktItemWeakRef Polar(const wchar_t* r, double start, double end) {
        return document.AddFunction(Definition(ktDoc::FunctionDefinition::kPolar, r, nullptr, start, end));
    }
    std::string Text() {
        document.Recompute(false);
        return document_text::WithReferencesNumbered(document_text::SnapshotText(document));
    }
    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }
    wxString LastEntry() { return document.GetCommandProcessor()->GetNames().back(); }
    wxString TempPath(const std::string& name) const {
        return wxString((fs::temp_directory_path() / ("qb_function_curves_" + std::to_string(::getpid()) + name))
                            .wstring());
    }

    ktDoc document;
};

TEST_F(FunctionCurves, AddFunctionMakesParametricAndPolarCurvesOverTheirDomains) {
    const ktItemLock<ktParametricCurve> parametric(Parametric(L"cos(t)", L"sin(t)", 0, kPi));
    ASSERT_TRUE(parametric);
    EXPECT_EQ(LastEntry(), wxS("Add Function"));
    EXPECT_EQ(parametric->GetEngineObject()->type_code(), gtype::kDraggableParametricCurve);
    EXPECT_EQ(parametric->GetKindName(), L"parametric curve");
    EXPECT_EQ(parametric->GetFunctionKind(), 2);

    const ktItemLock<ktPolarFunction> polar(Polar(L"2", 0, kPi));
    ASSERT_TRUE(polar);
    EXPECT_EQ(polar->GetEngineObject()->type_code(), gtype::kPolarFunction);
    EXPECT_EQ(polar->GetKindName(), L"polar function");
    EXPECT_EQ(polar->GetFunctionKind(), 1);
    EXPECT_EQ(polar->GetDisplayKind(), 18);
    EXPECT_EQ(polar->GetCategory(), 6);
    // The polar curve graphs as the circle of radius 2 over its domain.
    document.Recompute(false);
    const std::unique_ptr<Graph> graph = polar->CreateGraph();
    ASSERT_TRUE(graph);
    EXPECT_NEAR(graph->X(HBReal(kPi / 3)).GetValue(), 2 * std::cos(kPi / 3), 1e-9);
    EXPECT_NEAR(graph->Y(HBReal(kPi / 3)).GetValue(), 2 * std::sin(kPi / 3), 1e-9);

    // An unknown kind makes nothing and no step.
    const std::size_t entries = Entries();
    EXPECT_TRUE(document.AddFunction(Definition(7, L"t", L"t", 0, 1)).expired());
    EXPECT_EQ(Entries(), entries);
}

// A graph y = f(x) over a domain, and one over the whole line (equal ends), through a
// file and back.
TEST_F(FunctionCurves, FunctionGraphsAreAddedWithOrWithoutADomainAndReadBack) {
    const ktItemLock<ktCartesianFunction> bounded(
        document.AddFunction(Definition(ktDoc::FunctionDefinition::kGraph, L"x^2", nullptr, -1, 2, L"x")));
    ASSERT_TRUE(bounded);
    EXPECT_EQ(LastEntry(), wxS("Add Function"));
    EXPECT_EQ(bounded->GetFunctionKind(), ktFunction::kCartesianKind);
    const ktItemLock<ktCartesianFunction> whole(
        document.AddFunction(Definition(ktDoc::FunctionDefinition::kGraph, L"x+1", nullptr, 0, 0, L"x")));
    ASSERT_TRUE(whole);
    document.Recompute(false);
    const std::unique_ptr<Graph> graph = bounded->CreateGraph();
    ASSERT_TRUE(graph);
    EXPECT_NEAR(graph->Y(HBReal(1.5)).GetValue(), 2.25, 1e-9);

    const wxString path = TempPath("_graphs.qb");
    ASSERT_TRUE(document.OnSaveDocument(path));
    ktDoc opened;
    opened.SetDocIO(std::make_shared<ktDocFileIO>());
    ASSERT_TRUE(opened.OnOpenDocument(path));
    wxRemoveFile(path);
    const auto graphs = FunctionItemsOf<ktCartesianFunction>(opened);
    ASSERT_EQ(graphs.size(), 2u);
    opened.Recompute(false);
    document.SetFilename(path, false);
    EXPECT_EQ(document_text::WithReferencesNumbered(document_text::SnapshotText(opened)), Text());
}

TEST_F(FunctionCurves, APolarCurveInDegreeModeReadsItsAngleInDegrees) {
    SetAngleModeDefault(kDegreesAngleMode);
    const ktItemLock<ktPolarFunction> polar(Polar(L"2", 0, 180));
    ASSERT_TRUE(polar);
    document.Recompute(false);
    // At the middle of [0, 180] degrees: straight up.
    s_point position;
    ASSERT_TRUE(polar->GetPosition(position));
    EXPECT_NEAR(position.x.GetValue(), 0.0, 1e-9);
    EXPECT_NEAR(position.y.GetValue(), 2.0, 1e-9);
}

TEST_F(FunctionCurves, EachCurvePlacesItsPositionByItsOwnRule) {
    // A polar curve at the middle of its range; a parametric curve at its start, or just
    // inside where it becomes defined: sqrt(t) over [-1, 1] from 0 + 0.0005 * 2.
    const ktItemLock<ktPolarFunction> polar(Polar(L"1+t", 0, 2));
    const ktItemLock<ktParametricCurve> plain(Parametric(L"t", L"t^2", 1, 3));
    const ktItemLock<ktParametricCurve> root(Parametric(L"t", L"sqrt(t)", -1, 1));
    ASSERT_TRUE(polar && plain && root);
    document.Recompute(false);
    const struct {
        ktFunction* item;
        double x, y;
    } cases[] = {{polar.Get(), 2 * std::cos(1.0), 2 * std::sin(1.0)},
                 {plain.Get(), 1.0, 1.0},
                 {root.Get(), 0.001, std::sqrt(0.001)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item->GetKindName());
        s_point position;
        ASSERT_TRUE(c.item->GetPosition(position));
        EXPECT_NEAR(position.x.GetValue(), c.x, 2e-4);
        EXPECT_NEAR(position.y.GetValue(), c.y, 2e-3);
        // While held, only the cached point is answered.
        c.item->SetPositionHold(true);
        c.item->InvalidatePosition();
        EXPECT_FALSE(c.item->GetPosition(position));
        c.item->SetPositionHold(false);
    }
}

TEST_F(FunctionCurves, CurvesSurviveSaveAndOpenAndUndoAndRedo) {
    const std::string empty = Text();
    ASSERT_FALSE(Parametric(L"t", L"t^3", -2, 2).expired());
    const std::string one = Text();
    ASSERT_FALSE(Polar(L"2+cos(t)", 0, 3).expired());
    const std::string both = Text();
    ASSERT_NE(one, empty);
    ASSERT_NE(both, one);
    EXPECT_EQ(document_text::Count(both, "<function "), 2u);

    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Text(), one);
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Text(), empty);
    ASSERT_TRUE(document.Redo());
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(Text(), both);

    const wxString path = TempPath(".qb");
    ASSERT_TRUE(document.OnSaveDocument(path));
    ktDoc opened;
    opened.SetDocIO(std::make_shared<ktDocFileIO>());
    ASSERT_TRUE(opened.OnOpenDocument(path));
    wxRemoveFile(path);
    const auto polars = FunctionItemsOf<ktPolarFunction>(opened);
    ASSERT_EQ(polars.size(), 1u);
    EXPECT_EQ(polars[0]->GetDomainEnd(), HBReal(3.0));
    std::size_t parametric = 0;
    for (const auto& curve : FunctionItemsOf<ktParametricCurve>(opened))
        if (curve->GetFunctionKind() == ktFunction::kParametricKind) {
            ++parametric;
            EXPECT_EQ(curve->GetDomainStart(), HBReal(-2.0));
            opened.Recompute(false);
            const std::unique_ptr<Graph> graph = curve->CreateGraph();
            ASSERT_TRUE(graph);
            EXPECT_NEAR(graph->Y(HBReal(1.5)).GetValue(), 3.375, 1e-9);
        }
    EXPECT_EQ(parametric, 1u);
    opened.Recompute(false);
    document.SetFilename(path, false);
    EXPECT_EQ(document_text::WithReferencesNumbered(document_text::SnapshotText(opened)), Text());
}

// A graph added without the equation constraint that usually comes with it (a file that
// lost the constraint's element, a script) is what its own definition draws, as a
// parametric curve is: the rest of the figure still solves around it.
TEST_F(FunctionCurves, ACurveWithoutItsEquationConstraintLeavesTheFigureSolvable) {
    const struct {
        const char* name;
        int kind;
        const wchar_t *first, *second, *variable;
    } cases[] = {{"graph", ktDoc::FunctionDefinition::kGraph, L"x^2", nullptr, L"x"},
                 {"parametric", ktDoc::FunctionDefinition::kParametric, L"t", L"t^3", L"t"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ktDoc figure;
        figure.SetDocIO(std::make_shared<ktDocFileIO>());
        const ktItemLock<ktFunction> curve(figure.AddFunction(Definition(c.kind, c.first, c.second, 0, 2, c.variable)));
        ASSERT_TRUE(curve);
        const ktItemWeakRef a = figure.AddPoint(s_point(HBReal(1.0), HBReal(1.0)), HBReal(0.0));
        const ktItemWeakRef b = figure.AddPoint(s_point(HBReal(4.0), HBReal(5.0)), HBReal(0.0));
        ASSERT_FALSE(figure.AddDistanceConstraint(a, b, ktValuePtr(std::wstring(L"7"))).expired());
        EXPECT_FALSE(figure.GetFailureReport());
        EXPECT_EQ(figure.GetEngine()->ResolveConstraints(false), kGraphSolved);
        const s_point pa = ktItemLock<ktItem>(a)->GetPositionOrOrigin();
        const s_point pb = ktItemLock<ktItem>(b)->GetPositionOrOrigin();
        EXPECT_NEAR((pb - pa).Length().GetValue(), 7.0, 1e-9);
        // The curve still draws its definition.
        const std::unique_ptr<Graph> graph = curve->CreateGraph();
        ASSERT_TRUE(graph);
        const double t = 1.5;
        EXPECT_NEAR(graph->X(HBReal(t)).GetValue(), t, 1e-9);
    }
}

// --- The curve parameter actions ---------------------------------------------------------------

TEST_F(FunctionCurves, TheEndsOfARangeChangeFromNumberTexts) {
    const ktItemLock<ktParametricCurve> curve(Parametric(L"t", L"t^2", 0, 1));
    ASSERT_TRUE(curve);
    const ktItemWeakRef self = curve.GetReference();
    const struct {
        bool start;
        const char* text;
        bool changes;
        double start_, end_;
    } cases[] = {
        {true, "-1", true, -1, 1},   {false, "2*3", true, -1, 6}, {false, "6", false, -1, 6},
        {true, "", false, -1, 6},    {true, "t", false, -1, 6},   {false, "0.5", true, -1, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::size_t entries = Entries();
        const bool changed = c.start ? document.SetCurveStart(self, wxString(c.text), false)
                                     : document.SetCurveEnd(self, wxString(c.text), false);
        EXPECT_EQ(changed, c.changes);
        EXPECT_EQ(Entries(), entries + (c.changes ? 1 : 0));
        EXPECT_EQ(curve->GetDomainStart(), HBReal(c.start_));
        EXPECT_EQ(curve->GetDomainEnd(), HBReal(c.end_));
    }
    EXPECT_EQ(LastEntry(), wxS("Set Curve End"));
    // The variable text names no locus parameter: a curve that is no locus keeps its own.
    EXPECT_FALSE(document.SetCurveT(self, wxS("u"), false));
}

TEST_F(FunctionCurves, SetCurveParametersIsOneStepThatCarriesTheRangeEverywhere) {
    // A locus of a point held at (t, t^2) with the figure's variable t.
    const ktItemWeakRef point = document.AddPoint(s_point(HBReal(0.5), HBReal(1.0)), HBReal(0.0));
    bool accepted = false;
    document.GetEngine()->AddCoordinates(document.GetEngineObject(point), Parsed(L"t"), Parsed(L"t^2"), accepted);
    ASSERT_TRUE(accepted);
    SymScalar t;
    ASSERT_TRUE(ktDoc::ParseVariableName(wxS("t"), t));
    const ktItemLock<ktLocus> locus(document.AddLocus(point, t, HBReal(0.0), HBReal(2.0)));
    ASSERT_TRUE(locus);
    document.Recompute(false);
    document.GetVariables().Refresh();
    ASSERT_EQ(document.GetVariables().GetVariables().count(L"t"), 1u);
    // A step of its own (the end alone) stores the figure with the variable's record.
    ASSERT_TRUE(document.SetCurveEnd(locus.GetReference(), wxS("3"), false));
    const std::string before = Text();

    // The same settings again: nothing changes, no step, no view update.
    const std::size_t entries = Entries();
    const int updates = document.GetViewUpdateCount();
    EXPECT_FALSE(document.SetCurveParameters(locus.GetReference(), wxS("t"), wxS("0"), wxS("3"), true));
    EXPECT_EQ(Entries(), entries);
    EXPECT_EQ(document.GetViewUpdateCount(), updates);

    // Start 5, end 1: the range runs backwards, the slider from 1 to 5.
    ASSERT_TRUE(document.SetCurveParameters(locus.GetReference(), wxS("t"), wxS("5"), wxS("1"), true));
    EXPECT_EQ(Entries(), entries + 1);
    EXPECT_EQ(LastEntry(), wxS("Set Curve Parameters"));
    EXPECT_GT(document.GetViewUpdateCount(), updates);
    const auto* engineCurve = dynamic_cast<const SymGAbstractParametricCurve*>(locus->GetEngineObject().get());
    ASSERT_NE(engineCurve, nullptr);
    EXPECT_EQ(engineCurve->start(), HBReal(5.0));
    EXPECT_EQ(engineCurve->end(), HBReal(1.0));
    ktVariable slider;
    ASSERT_TRUE(document.GetVariables().GetVariable(L"t", slider));
    EXPECT_EQ(slider.GetMinimum(), HBReal(1.0));
    EXPECT_EQ(slider.GetMaximum(), HBReal(5.0));
    const std::string after = Text();
    EXPECT_NE(after, before);

    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Text(), before);
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(Text(), after);
}

TEST_F(FunctionCurves, ALocusTakesANewParameterVariable) {
    const ktItemWeakRef point = document.AddPoint(s_point(HBReal(0.5), HBReal(1.0)), HBReal(0.0));
    bool accepted = false;
    document.GetEngine()->AddCoordinates(document.GetEngineObject(point), Parsed(L"u"), Parsed(L"t"), accepted);
    ASSERT_TRUE(accepted);
    SymScalar t;
    ASSERT_TRUE(ktDoc::ParseVariableName(wxS("t"), t));
    const ktItemLock<ktLocus> locus(document.AddLocus(point, t, HBReal(0.0), HBReal(1.0)));
    ASSERT_TRUE(locus);
    document.Recompute(false);
    // Over t the point runs up the line x = u; over u along y = t.
    EXPECT_FALSE(document.SetCurveT(locus.GetReference(), wxS("t"), false));
    EXPECT_FALSE(document.SetCurveT(locus.GetReference(), wxS("2*u"), false));
    ASSERT_TRUE(document.SetCurveT(locus.GetReference(), wxS("u"), false));
    EXPECT_EQ(LastEntry(), wxS("Set Curve T"));
    document.Recompute(false);
    SymScalar parameter(nullptr);
    ASSERT_TRUE(locus->GetLocusParameter(parameter));
    EXPECT_EQ(parameter.ToText(15), L"u");
    ASSERT_TRUE(locus->IsParametricValid());
    EXPECT_TRUE(ContainsVariable(locus->GetXParametric(), parameter));
    EXPECT_FALSE(ContainsVariable(locus->GetYParametric(), parameter));
}

// A locus of a point held at coordinates in a variable is drawn from its equations; the
// file read back has to give it those equations again, as the document built had them.
TEST_F(FunctionCurves, ALocusOfAPointHeldByCoordinatesReadsBackItsEquations) {
    SymScalar u;
    ASSERT_TRUE(ktDoc::ParseVariableName(wxS("u"), u));
    const ktItemWeakRef traced = document.AddPoint(s_point(HBReal(4.0), HBReal(-5.0)), HBReal(0.0));
    ASSERT_FALSE(document.AddCoordinateConstraint(traced, ktValuePtr(std::wstring(L"(4+u,-5+u^2)"))).expired());
    ASSERT_FALSE(
        document.AddLocus(traced, u, HBReal(-1.2), HBReal(1.2), ktDoc::LocusRange::kSetVariableRange).expired());
    document.Recompute(false);
    const auto builtLoci = FunctionItemsOf<ktLocus>(document);
    ASSERT_EQ(builtLoci.size(), 1u);
    ASSERT_TRUE(builtLoci[0]->IsParametricValid());

    const wxString path = TempPath("_locus.qb");
    ASSERT_TRUE(document.OnSaveDocument(path));
    ktDoc opened;
    opened.SetDocIO(std::make_shared<ktDocFileIO>());
    ASSERT_TRUE(opened.OnOpenDocument(path));
    wxRemoveFile(path);
    const auto loci = FunctionItemsOf<ktLocus>(opened);
    ASSERT_EQ(loci.size(), 1u);
    // As opened, before any other solve: the window paints this state.
    ASSERT_TRUE(loci[0]->IsParametricValid());
    EXPECT_FALSE(loci[0]->IsHidden());
    const std::unique_ptr<Graph> graph = loci[0]->CreateGraph();
    ASSERT_TRUE(graph);
    EXPECT_NEAR(graph->X(HBReal(0.5)).GetValue(), 4.5, 1e-9);
    EXPECT_NEAR(graph->Y(HBReal(0.5)).GetValue(), -4.75, 1e-9);
}

TEST_F(FunctionCurves, TheDomainHandlerCopiesAnEngineRangeIntoTheCurvesItem) {
    const ktItemLock<ktParametricCurve> curve(Parametric(L"t", L"t", 0, 1));
    const ktItemWeakRef point = document.AddPoint(s_point(HBReal(1.0), HBReal(1.0)), HBReal(0.0));
    ASSERT_TRUE(curve);
    auto* engineCurve = dynamic_cast<SymGAbstractParametricCurve*>(curve->GetEngineObject().get());
    ASSERT_NE(engineCurve, nullptr);
    engineCurve->set_bounds(HBReal(-3.0), HBReal(4.0));
    CurveDomainUpdatedNotificationHandler handler(&document);
    // An object of no function item, and no object, change nothing.
    handler.Notified(document.GetEngineObject(point));
    handler.Notified(HBGObject());
    EXPECT_EQ(curve->GetDomainStart(), HBReal(0.0));
    handler.Notified(curve->GetEngineObject());
    EXPECT_EQ(curve->GetDomainStart(), HBReal(-3.0));
    EXPECT_EQ(curve->GetDomainEnd(), HBReal(4.0));
}

}  // namespace test_function_curves
}  // namespace qb
