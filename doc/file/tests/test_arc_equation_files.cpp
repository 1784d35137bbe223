// Arc lengths, equation constraints and midpoints in a real document with the real engine
// and the real file format: each add is one step that undo and redo take back and bring
// again (compared as document text, which is read back on every comparison), the elements
// come back from a saved file, and the older two-value form of an equation measure reads.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/filename.h>

#include "doc/file/doc_file_io.h"
#include "doc/file/item_element_handlers.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/items/arc.h"
#include "doc/items/values/arc_distance.h"
#include "doc/items/circle.h"
#include "doc/items/values/equation.h"
#include "doc/items/values/equation_constraint.h"
#include "doc/items/line_items.h"
#include "doc/items/curves/locus.h"
#include "doc/items/variables.h"
#include "doc/items/values/midpoint_constraint.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/notation/layout/mui_string.h"
#include "engine/numeric/math_constants.h"

namespace qb {
namespace test_arc_equation_files {

// Ids and evaluation numbers differ from one write to the next: number every attribute
// that names an item by first appearance, and hide the numbers.
std::string ArcEquationComparable(const std::string& text) {
    static const std::regex evaluation(R"re( value_id="-?\d+")re");
    return std::regex_replace(document_text::WithReferencesNumbered(text), evaluation, " value_id=\"#\"");
}

template <typename Kind>
std::vector<std::shared_ptr<Kind>> ItemsOf(const ktDoc& document) {
    std::vector<std::shared_ptr<Kind>> found;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
        if (auto kind = std::dynamic_pointer_cast<Kind>(item)) found.push_back(kind);
    return found;
}

class ArcEquationFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallDocumentFileFormat();
        ktBackgroundEvaluateCancel::Install();
        document.SetDocIO(std::make_shared<ktDocFileIO>());
    }

    // The document's text as a reading of it writes it again.
    std::string Text() { return Canonical(document); }
    std::string Canonical(ktDoc& source) {
        source.Recompute(false);
        std::vector<unsigned char> bytes;
        ktDocFileIO io;
        EXPECT_TRUE(io.WriteSnapshot(source, bytes));
        ktDoc reading;
        EXPECT_TRUE(io.LoadSnapshot(reading, bytes.data(), bytes.size()));
        return ArcEquationComparable(document_text::SnapshotText(reading));
    }
    static void Complete(ktItemSymbolicResult& measure) {
        results_test_support::WaitForEnd(measure.GetEvaluation());
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        while (wxAppConsole::GetInstance() != nullptr && wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
    }
    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }
    wxString LastEntry() { return document.GetCommandProcessor()->GetNames().back(); }

    // The action changes the document text in one undo entry named `name`; undo gives
    // the text before back, redo the text after. Undo and redo rebuild the items, so the
    // action's references are stale afterwards.
    void Step(const wxString& name, const std::function<void()>& action) {
        document_text::ExpectOneUndoableStep(document, [this] { return Text(); }, name, action);
    }

    ktItemWeakRef PointNamed(const std::wstring& name) {
        for (const auto& point : ItemsOf<ktPoint>(document))
            if (point->GetEngineObject().GetNameText() == name) return point;
        return {};
    }
    s_point PositionOf(const std::wstring& name) {
        return ktItemLock<ktPoint>(PointNamed(name))->GetPositionOrOrigin();
    }
    ktItemWeakRef TheCircle() {
        const auto circles = ItemsOf<ktCircle>(document);
        return circles.empty() ? ktItemWeakRef() : ktItemWeakRef(circles.front());
    }
    // The segment EF.
    ktItemWeakRef TheSegment() {
        return document.FindEquivalentLineSegment(document.GetEngineObject(PointNamed(L"E")),
                                                  document.GetEngineObject(PointNamed(L"F")));
    }
    // The arc whose first end point has the name.
    ktItemWeakRef ArcFrom(const std::wstring& name) {
        for (const auto& arc : ItemsOf<ktArc>(document))
            if (arc->GetPoint1().lock() == PointNamed(name).lock()) return arc;
        return {};
    }
    static ktValuePtr Equation(const wchar_t* text) {
        SymScalar value;
        EXPECT_TRUE(ktDoc::ParseExpression(wxString(text), value, 0)) << wxString(text);
        return ktValuePtr(SymExpression(value));
    }

    // Points A (0, 0), B (4, 0), C (1, 3), D (0, 2), E (5, 5), F (6, 7); the segments AB
    // and EF; the circle about A through D.
    void DrawFigure() {
        ktDoc::CommandScope step(&document, wxS("Draw"));
        step.SetDiscard(false);
        for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {4, 0}, {1, 3}, {0, 2}, {5, 5}, {6, 7}})
            document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0));
        document.AddLineSegment(PointNamed(L"E"), PointNamed(L"F"));
        document.AddLineSegment(PointNamed(L"A"), PointNamed(L"B"));
        document.AddCircle(PointNamed(L"A"), PointNamed(L"D"));
    }

    results_test_support::ResultsEnvironment environment;
    ktDoc document;
};

TEST_F(ArcEquationFiles, EachAddIsOneStepThatUndoRedoAndAFileBringBack) {
    DrawFigure();
    Step(wxS("Add Midpoint Constraint"), [&] {
        const ktItemLock<ktMidpointConstraint> midpoint(
            document.AddMidpointConstraint(PointNamed(L"A"), PointNamed(L"B"), PointNamed(L"C")));
        ASSERT_TRUE(midpoint);
        EXPECT_EQ(midpoint->GetEngineObject()->type_code(), gtype::kMidpoint);
        ktItemWeakList parents;
        midpoint->GetParents(parents, *document.CreateItemLookup());
        ASSERT_EQ(parents.size(), 3u);
        EXPECT_TRUE(SameItem(parents.front(), PointNamed(L"A")));
        EXPECT_TRUE(SameItem(parents.back(), PointNamed(L"C")));
    });
    // The solve put C in the middle of AB.
    EXPECT_NEAR(PositionOf(L"C").x.GetValue(), (PositionOf(L"A").x + PositionOf(L"B").x).GetValue() / 2, 1e-9);
    EXPECT_NEAR(PositionOf(L"C").y.GetValue(), (PositionOf(L"A").y + PositionOf(L"B").y).GetValue() / 2, 1e-9);

    Step(wxS("Add Equation Constraint"), [&] {
        const ktItemLock<ktEquationConstraint> equation(
            document.AddEquationConstraint(TheCircle(), 1, Equation(L"(x-1)^2+(y-1)^2=9")));
        ASSERT_TRUE(equation);
        EXPECT_EQ(equation->GetEngineObject()->type_code(), gtype::kCircleEquation);
        EXPECT_EQ(equation->GetForm(), ktEquation::kImplicitForm);
        EXPECT_FALSE(equation->GetEquationText().empty());
    });
    // The circle is the one of its equation: centre (1, 1), radius 3.
    EXPECT_NEAR(PositionOf(L"A").x.GetValue(), 1.0, 1e-9);
    EXPECT_NEAR(PositionOf(L"A").y.GetValue(), 1.0, 1e-9);
    EXPECT_NEAR((PositionOf(L"D") - PositionOf(L"A")).Length().GetValue(), 3.0, 1e-9);

    Step(wxS("Add Equation Constraint"), [&] {
        const ktItemLock<ktEquationConstraint> line(document.AddEquationConstraint(TheSegment(), 1, Equation(L"y=x+1")));
        ASSERT_TRUE(line);
        EXPECT_EQ(line->GetEngineObject()->type_code(), gtype::kLineEquation);
    });
    // E and F lie on the line of the equation.
    for (const wchar_t* name : {L"E", L"F"})
        EXPECT_NEAR((PositionOf(name).y - PositionOf(name).x).GetValue(), 1.0, 1e-9) << name;

    // Two arcs of the circle: a quarter from angle 0 and a quarter from angle pi/2.
    for (const double start : {0.0, kHalfPi}) {
        Step(wxS("Add Arc"), [&] {
            ktItemWeakRef first;
            ktItemWeakRef second;
            ASSERT_TRUE(
                document.AddArc(TheCircle(), HBReal(start), HBReal(start + kHalfPi), first, second).lock());
        });
    }
    const auto arcs = ItemsOf<ktArc>(document);
    ASSERT_EQ(arcs.size(), 2u);
    const std::wstring firstEnd = arcs[0]->GetPoint1().lock()->GetEngineObject().GetNameText();
    const std::wstring secondEnd = arcs[1]->GetPoint1().lock()->GetEngineObject().GetNameText();

    Step(wxS("Add Arc Distance Measure"), [&] {
        const ktItemLock<ktArcDistanceMeasure> length(
            document.AddArcDistanceMeasure(ArcFrom(firstEnd), 1, nullptr, nullptr, false));
        ASSERT_TRUE(length);
        ktResult result;
        length->GetCurrentResult(result);
        EXPECT_EQ(result.state, ktResult::kStateComplete);
        EXPECT_NEAR(result.GetValue().GetExpression().AsScalar().Value().GetValue(), 3 * kHalfPi, 1e-9);
    });
    // The annotation of an arc is recorded under the measure's name.
    Step(wxS("Add Arc Distance Measure"), [&] {
        const ktItemLock<ktArcDistanceAnnotation> label(
            document.AddArcDistanceAnnotation(ArcFrom(secondEnd), MUIRef(new MUIString(L"s"))));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->GetLabelText(), L"s");
    });

    // Saved and opened again, every item comes back with what it holds.
    std::vector<unsigned char> bytes;
    ktDocFileIO io;
    ASSERT_TRUE(io.WriteSnapshot(document, bytes));
    ktDoc opened;
    ASSERT_TRUE(io.LoadSnapshot(opened, bytes.data(), bytes.size()));
    opened.Recompute(false);
    EXPECT_EQ(ItemsOf<ktMidpointConstraint>(opened).size(), 1u);
    EXPECT_EQ(ItemsOf<ktEquationConstraint>(opened).size(), 2u);
    const auto measures = ItemsOf<ktArcDistanceMeasure>(opened);
    ASSERT_EQ(measures.size(), 1u);
    EXPECT_EQ(measures[0]->GetValueMode(), 1);
    EXPECT_NEAR(measures[0]->GetNumericValue().GetValue(), 3 * kHalfPi, 1e-9);
    const auto labels = ItemsOf<ktArcDistanceAnnotation>(opened);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->GetLabelText(), L"s");
    EXPECT_TRUE(ktItemLock<ktArc>(labels[0]->GetArc()));
    for (const auto& equation : ItemsOf<ktEquationConstraint>(opened)) EXPECT_TRUE(equation->GetValue().HasExpression());
}

TEST_F(ArcEquationFiles, AnExactArcLengthIsReadBackWithoutANewEvaluation) {
    DrawFigure();
    ktItemWeakRef first;
    ktItemWeakRef second;
    const ktItemWeakRef arc = document.AddArc(TheCircle(), HBReal(0.0), HBReal(kHalfPi), first, second);
    ASSERT_TRUE(document.AddEquationConstraint(TheCircle(), 1, Equation(L"x^2+y^2=4")).lock());
    const ktItemLock<ktArcDistanceMeasure> length(document.AddArcDistanceMeasure(arc, 0, nullptr, nullptr, false));
    ASSERT_TRUE(length);
    document.Recompute(false);
    Complete(*length);
    ktResult exact;
    length->GetCurrentResult(exact);
    ASSERT_EQ(exact.state, ktResult::kStateComplete);
    EXPECT_NEAR(exact.GetValue().GetExpression().AsScalar().Value().GetValue(), kPi, 1e-9);

    const std::string text = document_text::SnapshotText(document);
    EXPECT_TRUE(std::regex_search(
        text, std::regex(R"re(<arc_distance_measure id="\d+" name="[^"]*" attach_mode="\w+" x="[^"]+" y="[^"]+" draw_index="\d+" type="0" value_is_valid="1" value_id="-?\d+" arc="\d+">)re")))
        << text;
    ktDoc opened;
    ktDocFileIO io;
    ASSERT_TRUE(io.LoadSnapshot(opened, reinterpret_cast<const unsigned char*>(text.data()), text.size()));
    const auto measures = ItemsOf<ktArcDistanceMeasure>(opened);
    ASSERT_EQ(measures.size(), 1u);
    EXPECT_FALSE(measures[0]->IsPending());
    ktResult read;
    measures[0]->GetCurrentResult(read);
    EXPECT_EQ(read.state, ktResult::kStateComplete);
    EXPECT_EQ(read.GetValue().GetExpression().ToText(15), exact.GetValue().GetExpression().ToText(15));
}

// A quarter of a circle held at radius 3/2, between two points drawn on it: its length
// is the same in the figure opened from a file as in the figure built, and stays so
// after a recompute.
TEST_F(ArcEquationFiles, AnArcOfACircleHeldAtItsRadiusMeasuresTheSameReadBack) {
    const auto point = [&](double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); };
    const ktItemWeakRef hub = point(4.0, 3.5);
    ktItemWeakRef east = point(5.5, 3.5);
    const ktItemWeakRef rim = document.AddCircle(hub, east);
    ASSERT_FALSE(document.AddCircleRadiusConstraint(rim, ktValuePtr(std::wstring(L"3/2"))).expired());
    ktItemWeakRef north = point(4.0, 5.0);
    const ktItemWeakRef quarter = document.AddArc(rim, HBReal(0.0), HBReal(0.0), east, north);
    ASSERT_FALSE(quarter.expired());
    ASSERT_FALSE(document.AddArcDistanceMeasure(quarter, 1, nullptr, nullptr, false).expired());
    document.Recompute(false);
    const double expected = 1.5 * kHalfPi;
    const auto lengthOf = [](ktDoc& source) {
        const auto arcs = ItemsOf<ktArc>(source);
        EXPECT_EQ(arcs.size(), 1u);
        return arcs.empty() ? -1.0 : source.GetEngine()->MeasureArcLengthValue(arcs[0]->GetEngineObject()).GetValue();
    };
    const auto measured = [](ktDoc& source) {
        const auto measures = ItemsOf<ktArcDistanceMeasure>(source);
        EXPECT_EQ(measures.size(), 1u);
        if (measures.empty()) return -1.0;
        ktResult result;
        measures[0]->GetCurrentResult(result);
        EXPECT_EQ(result.state, ktResult::kStateComplete);
        return result.GetValue().GetExpression().AsScalar().Value().GetValue();
    };
    ASSERT_NEAR(lengthOf(document), expected, 1e-9);
    ASSERT_NEAR(measured(document), expected, 1e-9);

    const wxString path = wxFileName::CreateTempFileName(wxS("qb_arc_length"));
    ASSERT_TRUE(document.OnSaveDocument(path));
    ktDoc opened;
    opened.SetDocIO(std::make_shared<ktDocFileIO>());
    ASSERT_TRUE(opened.OnOpenDocument(path));
    wxRemoveFile(path);
    EXPECT_NEAR(lengthOf(opened), expected, 1e-9);
    EXPECT_NEAR(measured(opened), expected, 1e-9);
    opened.Recompute(false);
    EXPECT_NEAR(lengthOf(opened), expected, 1e-9);
    EXPECT_NEAR(measured(opened), expected, 1e-9);
}

// Two sides held parallel and congruent at once leave 6 degrees of freedom: one side free,
// the other free only to slide. The figure solves built and opened from a file alike, and
// the opened one writes the same text (had it no plan, every item of it would keep only
// what was read: a locus would get no equations and an arc's exact ends no place).
TEST_F(ArcEquationFiles, ParallelAndCongruentSidesSolveBuiltAndOpened) {
    const auto point = [&](double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); };
    const ktItemWeakRef low = document.AddLineSegment(point(7.0, -1.2), point(8.6, -1.2));
    const ktItemWeakRef high = document.AddLineSegment(point(7.4, 1.0), point(9.0, 1.0));
    ASSERT_FALSE(document.AddParallelConstraint(low, high, false).expired());
    ASSERT_FALSE(document.AddCongruenceConstraint(low, high, false).expired());
    ASSERT_EQ(document.GetEngine()->ResolveConstraints(false), kGraphSolved);

    const wxString path = wxFileName::CreateTempFileName(wxS("qb_parallel_congruent"));
    ASSERT_TRUE(document.OnSaveDocument(path));
    ktDoc opened;
    opened.SetDocIO(std::make_shared<ktDocFileIO>());
    ASSERT_TRUE(opened.OnOpenDocument(path));
    wxRemoveFile(path);
    EXPECT_EQ(opened.GetEngine()->ResolveConstraints(false), kGraphSolved);
    EXPECT_EQ(ArcEquationComparable(document_text::SnapshotText(opened)), ArcEquationComparable(document_text::SnapshotText(document)));
}

TEST_F(ArcEquationFiles, EquivalentItemsAreReturnedAndWrongInputsMakeNoEntry) {
    DrawFigure();
    const ktItemWeakRef a = PointNamed(L"A");
    const ktItemWeakRef b = PointNamed(L"B");
    const ktItemWeakRef c = PointNamed(L"C");
    const ktItemWeakRef midpoint = document.AddMidpointConstraint(a, b, c);
    ASSERT_TRUE(midpoint.lock());
    ktItemWeakRef first;
    ktItemWeakRef second;
    const ktItemWeakRef arc = document.AddArc(TheCircle(), HBReal(0.0), HBReal(1.0), first, second);
    const ktItemWeakRef label = document.AddArcDistanceAnnotation(arc, MUIRef(new MUIString(L"s")));
    ASSERT_TRUE(label.lock());
    const ktItemWeakRef equation = document.AddEquationConstraint(TheCircle(), 1, Equation(L"x^2+y^2=4"));
    ASSERT_TRUE(equation.lock());
    const std::size_t entries = Entries();

    // The same midpoint with the ends the other way round; the arc's length in either form.
    EXPECT_TRUE(SameItem(document.AddMidpointConstraint(b, a, c), midpoint));
    EXPECT_TRUE(SameItem(document.AddArcDistanceMeasure(arc, 0, nullptr, nullptr, false), label));
    EXPECT_TRUE(SameItem(document.AddEquationConstraint(TheCircle(), 1, Equation(L"x^2+y^2=1")), equation));
    EXPECT_EQ(Entries(), entries);

    struct Refusal {
        const char* what;
        std::function<ktItemWeakRef()> add;
    };
    const Refusal refusals[] = {
        {"a parametric equation fixes nothing",
         [&] { return document.AddEquationConstraint(TheSegment(), 0, Equation(L"y=1")); }},
        {"a point has no equation", [&] { return document.AddEquationConstraint(a, 1, Equation(L"y=1")); }},
        {"an empty equation", [&] { return document.AddEquationConstraint(TheSegment(), 1, ktValuePtr()); }},
        {"not the equation of a line", [&] { return document.AddEquationConstraint(TheSegment(), 1, Equation(L"y=x^2")); }},
        {"a circle is no arc",
         [&] { return document.AddArcDistanceMeasure(TheCircle(), 1, nullptr, nullptr, false); }},
        {"a circle has no arc label",
         [&] { return document.AddArcDistanceAnnotation(TheCircle(), MUIRef(new MUIString(L"s"))); }},
        {"a gone midpoint", [&] { return document.AddMidpointConstraint(a, b, ktItemWeakRef()); }},
        {"a function equation of a circle",
         [&] {
             ktValuePtr value = Equation(L"x^2");
             return document.AddFunctionEquationConstraint(TheCircle(), value, 0);
         }},
    };
    for (const Refusal& refusal : refusals) {
        EXPECT_TRUE(refusal.add().expired()) << refusal.what;
        EXPECT_EQ(Entries(), entries) << refusal.what;
    }
}

TEST_F(ArcEquationFiles, FileElementsWithWrongReferencesMakeNothing) {
    DrawFigure();
    ktItemWeakRef first;
    ktItemWeakRef second;
    ASSERT_TRUE(document.AddArc(TheCircle(), HBReal(0.0), HBReal(1.0), first, second).lock());
    ASSERT_TRUE(document.AddArcDistanceMeasure(ItemsOf<ktArc>(document).front(), 1, nullptr, nullptr, false).lock());
    ASSERT_TRUE(document.AddMidpointConstraint(PointNamed(L"A"), PointNamed(L"B"), PointNamed(L"C")).lock());
    const std::string text = document_text::SnapshotText(document);
    ASSERT_NE(text.find("<midpoint_constraint "), std::string::npos);
    ASSERT_NE(text.find("<arc_distance_measure "), std::string::npos);

    // The arc measure finds its arc by "arc" alone, whatever its "parent" children say;
    // an unknown "arc" or "midpoint" id makes nothing.
    struct Edit {
        const char* what;
        std::regex pattern;
        const char* replacement;
        std::size_t measures;
        std::size_t midpoints;
    };
    const Edit edits[] = {
        {"the parents of the measure gone", std::regex(R"re((<arc_distance_measure [^>]*>)(\s*<parent id="\d+"/>)+)re"), "$1",
         1, 1},
        {"an unknown arc", std::regex(R"re(( arc=")\d+")re"), "$01999\"", 0, 1},
        {"an unknown midpoint", std::regex(R"re(( midpoint=")\d+")re"), "$01999\"", 1, 0},
    };
    for (const Edit& edit : edits) {
        const std::string edited = std::regex_replace(text, edit.pattern, edit.replacement);
        ASSERT_NE(edited, text) << edit.what;
        ktDoc reading;
        ktDocFileIO io;
        ASSERT_TRUE(io.LoadSnapshot(reading, reinterpret_cast<const unsigned char*>(edited.data()), edited.size()))
            << edit.what;
        EXPECT_EQ(ItemsOf<ktArcDistanceMeasure>(reading).size(), edit.measures) << edit.what;
        EXPECT_EQ(ItemsOf<ktMidpointConstraint>(reading).size(), edit.midpoints) << edit.what;
    }
}

TEST_F(ArcEquationFiles, ALocusWithTheRangeFlagGivesItsVariableTheRangeInTheSameStep) {
    DrawFigure();
    {
        // The variable t with its slider over [0, 1], recorded as a step of its own.
        ktDoc::CommandScope step(&document, wxS("Add Variable"));
        step.SetDiscard(false);
        document.GetVariables().GetVariables()[L"t"] = ktVariable(HBName(L"t"), SymScalar(HBReal(0.5)), false);
    }
    SymScalar t;
    ASSERT_TRUE(ktDoc::ParseVariableName(wxS("t"), t));
    const auto range = [&] {
        ktVariable variable;
        EXPECT_TRUE(document.GetVariables().GetVariable(L"t", variable));
        return std::make_pair(variable.GetMinimum().GetValue(), variable.GetMaximum().GetValue());
    };
    const auto before = range();
    const std::size_t entries = Entries();

    // The ends given backwards: the smaller end is the minimum.
    const ktItemWeakRef locus =
        document.AddLocus(PointNamed(L"C"), t, HBReal(5.0), HBReal(1.0), ktDoc::LocusRange::kSetVariableRange);
    ASSERT_TRUE(ktItemLock<ktLocus>(locus));
    EXPECT_EQ(Entries(), entries + 1);
    EXPECT_EQ(LastEntry(), wxS("Add Locus"));
    EXPECT_EQ(range(), std::make_pair(1.0, 5.0));
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(range(), before);
    EXPECT_TRUE(ItemsOf<ktLocus>(document).empty());
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(range(), std::make_pair(1.0, 5.0));

    // A locus without the flag and the branches of a circle leave the range as it is.
    struct Case {
        const char* what;
        std::function<ktItemWeakRef()> add;
    };
    const Case cases[] = {
        {"without the flag",
         [&] { return document.AddLocus(PointNamed(L"D"), t, HBReal(7.0), HBReal(8.0), ktDoc::LocusRange::kKeep); }},
        {"a circle", [&] {
             return document.AddLocus(TheCircle(), t, HBReal(7.0), HBReal(8.0), ktDoc::LocusRange::kSetVariableRange);
         }},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.add().lock()) << c.what;
        EXPECT_EQ(range(), std::make_pair(1.0, 5.0)) << c.what;
    }
    // The same locus again is the one found, which takes the new range as its curve
    // parameters; those reach the variable's slider as well (not the range flag's step).
    EXPECT_TRUE(SameItem(
        document.AddLocus(PointNamed(L"C"), t, HBReal(7.0), HBReal(8.0), ktDoc::LocusRange::kSetVariableRange),
        ItemsOf<ktLocus>(document).front()));
    EXPECT_EQ(range(), std::make_pair(7.0, 8.0));
}

// The older form: the equation's x and y parts as two values of their own.
TEST_F(ArcEquationFiles, AnEquationMeasureOfTheOlderFormTakesItsTwoParts) {
    DrawFigure();
    ASSERT_TRUE(document.AddEquationMeasure(TheCircle(), 1, 1, nullptr, nullptr, 1, false).lock());
    ASSERT_TRUE(document.AddEquationMeasure(TheSegment(), 1, 1, nullptr, nullptr, 1, false).lock());
    document.Recompute(false);
    const std::string text = document_text::SnapshotText(document);
    // The two implicit equations as they were written, first the circle's.
    const std::regex valueChild(R"re(<symscalar name="value"[^>]*>\s*(<!\[CDATA\[[\s\S]*?\]\]>)\s*</symscalar>)re");
    std::vector<std::string> parts;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), valueChild); it != std::sregex_iterator(); ++it)
        parts.push_back((*it)[1].str());
    ASSERT_EQ(parts.size(), 2u) << text;
    const auto measures = ItemsOf<ktEquationMeasure>(document);
    ASSERT_EQ(measures.size(), 2u);
    ktResult circleResult;
    measures[0]->GetCurrentResult(circleResult);
    const std::wstring circleEquation = circleResult.GetValue().GetExpression().ToText(15);

    // The circle's element rewritten into the older form: no name and no valid value,
    // named and valued through its x and y parts.
    const std::size_t at = text.find("<equation_measure ");
    const std::size_t end = text.find("</equation_measure>", at);
    ASSERT_NE(end, std::string::npos);
    std::string element = text.substr(at, end - at);
    const std::string older = [&](const std::string& type, bool withY) {
        std::string e =
            std::regex_replace(element, std::regex(R"re((<equation_measure id="\d+") name="[^"]*")re"), "$1 name=\"\"");
        e = std::regex_replace(e, std::regex(R"re( type="\d")re"), " type=\"" + type + "\"");
        e = std::regex_replace(e, std::regex(R"re( value_is_valid="1")re"),
                               std::string(" value_is_valid=\"0\" name_x=\"eq\" value_x_is_valid=\"1\"") +
                                   (withY ? " value_y_is_valid=\"1\"" : ""));
        e = std::regex_replace(e, valueChild,
                               "<symscalar name=\"value_x\" evaluate=\"1\">" + parts[0] + "</symscalar>" +
                                   (withY ? "<symscalar name=\"value_y\" evaluate=\"1\">" + parts[1] + "</symscalar>"
                                          : std::string()));
        return e;
    }("0", true);
    ASSERT_NE(older.find("value_y"), std::string::npos) << older;

    struct Case {
        const char* what;
        std::string element;
        bool vector;
    };
    const Case cases[] = {
        {"a parametric equation of two scalar parts is their vector", older, true},
        {"an implicit equation takes its x part",
         std::regex_replace(older, std::regex(R"re( type="0")re"), " type=\"1\""), false},
    };
    for (const Case& c : cases) {
        const std::string edited = text.substr(0, at) + c.element + text.substr(end);
        ktDoc reading;
        ktDocFileIO io;
        ASSERT_TRUE(io.LoadSnapshot(reading, reinterpret_cast<const unsigned char*>(edited.data()), edited.size()))
            << c.what;
        const auto read = ItemsOf<ktEquationMeasure>(reading);
        ASSERT_EQ(read.size(), 2u) << c.what;
        ktResult result;
        read[0]->GetCurrentResult(result);
        ASSERT_EQ(result.state, ktResult::kStateComplete) << c.what;
        const SymExpression value = result.GetValue().GetExpression();
        EXPECT_EQ(value.Kind() == kSymExpressionVector, c.vector) << c.what;
        if (!c.vector) {
            EXPECT_EQ(value.ToText(15), circleEquation) << c.what;
        }
        ktResultOptions options;
        read[0]->GetOutputName(options);
        EXPECT_EQ(options.name.GetText(), L"eq") << c.what;
    }
}

}  // namespace test_arc_equation_files
}  // namespace qb
