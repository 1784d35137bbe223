// Constraints and annotations in a real document with the real engine and the real file
// format: each add is a step that undo and redo take back and bring again, compared as
// document text; angles turned by an arc drag; the elements read back through files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <wx/app.h>

#include "doc/file/doc_file_io.h"
#include "doc/file/doc_xml_parser.h"
#include "doc/file/item_element_handlers.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/items/values/angle_annotation.h"
#include "doc/items/values/angle_constraint.h"
#include "doc/items/values/angle_measure.h"
#include "doc/items/angle_mode.h"
#include "doc/items/circle.h"
#include "doc/items/congruence.h"
#include "doc/items/values/distance.h"
#include "doc/items/incidence.h"
#include "doc/items/line_items.h"
#include "doc/items/parallel.h"
#include "doc/items/perpendicular.h"
#include "doc/items/point.h"
#include "doc/items/variables.h"
#include "doc/model/doc.h"
#include "doc/model/item_managers.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/measure_edges.h"
#include "engine/notation/layout/mui_string.h"
#include "engine/numeric/math_constants.h"

namespace qb {
namespace test_constraint_scenarios {

// Item ids and evaluation numbers differ from one write to the next: number the ids by
// first appearance (every attribute that names an item) and hide the numbers.
std::string Comparable(const std::string& text) {
    static const std::regex reference(
        R"re(( (?:id|pt1|pt2|center|radius|line1|line2|bisector|point|curve|parent|segment_object)=")(\d+)")re");
    static const std::regex evaluation(R"re( value_id="-?\d+")re");
    return std::regex_replace(document_text::NumberedByFirstAppearance(text, reference), evaluation, " value_id=\"#\"");
}

template <typename Kind>
std::vector<std::shared_ptr<Kind>> AllOf(const ktDoc& document) {
    std::vector<std::shared_ptr<Kind>> found;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
        if (auto kind = std::dynamic_pointer_cast<Kind>(item)) found.push_back(kind);
    return found;
}

// The start tag that begins with `start`.
std::string StartTagOf(const std::string& text, const std::string& start) {
    const std::size_t at = text.find(start);
    if (at == std::string::npos) return std::string();
    return text.substr(at, text.find('>', at) - at + 1);
}

class ConstraintScenarios : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallDocumentFileFormat();
        ktBackgroundEvaluateCancel::Install();
        ktAngleAnnotation::ResetDrawingSettingsForTesting();
        document.SetDocIO(std::make_shared<ktDocFileIO>());
        // Every scenario starts in radians, as a new document does, whatever mode an
        // earlier test left as the program's default.
        SetAngleModeDefault(kRadiansAngleMode);
    }
    void TearDown() override { ktAngleAnnotation::ResetDrawingSettingsForTesting(); }

    // The document's text as a reading of it writes it again. Reading settles what the
    // first write leaves open: an element without a draw index (the angle bisector) is
    // drawn first, and a typed value becomes the expression its MathML reads as. A
    // document and the document undo or redo restores from its text then compare equal.
    std::string Text() { return Canonical(document); }
    std::string Canonical(ktDoc& source) {
        // The symbolic results of the figure first: the text carries completed values.
        source.Recompute(false);
        for (const auto& angle : AllOf<ktAngleMeasure>(source)) Complete(*angle);
        std::vector<unsigned char> bytes;
        ktDocFileIO io;
        EXPECT_TRUE(io.WriteSnapshot(source, bytes));
        ktDoc reading;
        EXPECT_TRUE(io.LoadSnapshot(reading, bytes.data(), bytes.size()));
        return Comparable(document_text::SnapshotText(reading));
    }
    // The text of a value as the constraint shows it.
    static std::wstring ValueText(const wchar_t* text) {
        return Value(text).GetExpression(ktValueObject::kRadianForm).ToText(15);
    }
    static void Complete(ktItemSymbolicResult& measure) {
        results_test_support::WaitForEnd(measure.GetEvaluation());
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        while (wxAppConsole::GetInstance() != nullptr && wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
    }
    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }
    wxString LastEntry() { return document.GetCommandProcessor()->GetNames().back(); }

    // One step of a scenario: the action must change the document text in one undo
    // entry named `name`; undo gives the text before back, redo the text after. Items
    // are rebuilt by undo and redo: the action's references are stale afterwards.
    void Step(const wxString& name, const std::function<void()>& action) {
        document_text::ExpectOneUndoableStep(document, [this] { return Text(); }, name, action);
    }

    // Items found again after undo and redo: points by their engine names, lines by the
    // names of their end points, circles by their centre.
    ktItemWeakRef PointNamed(const std::wstring& name) {
        for (const auto& point : AllOf<ktPoint>(document))
            if (point->GetEngineObject().GetNameText() == name) return point;
        return {};
    }
    ktItemWeakRef SegmentOf(const std::wstring& from, const std::wstring& to) {
        const HBGObject a = document.GetEngineObject(PointNamed(from));
        const HBGObject b = document.GetEngineObject(PointNamed(to));
        return document.FindEquivalentLineSegment(a, b);
    }
    ktItemWeakRef CircleAbout(const std::wstring& centre) {
        for (const auto& circle : AllOf<ktCircle>(document))
            if (circle->GetCenterObject() == document.GetEngineObject(PointNamed(centre)).get()) return circle;
        return {};
    }
    static ktValuePtr Value(const wchar_t* text) { return ktValuePtr(std::wstring(text)); }
    static MUIRef Name(const wchar_t* text) { return MUIRef(new MUIString(text)); }

    // Points A, B, C, D in that order, the segments AB, AC and AD, the circle about D
    // through A and a free line.
    void DrawFigure() {
        ktDoc::CommandScope step(&document, wxS("Draw"));
        step.SetDiscard(false);
        document.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
        document.AddPoint(s_point(HBReal(3.0), HBReal(0.4)), HBReal(0.0));
        document.AddPoint(s_point(HBReal(0.5), HBReal(2.0)), HBReal(0.0));
        document.AddPoint(s_point(HBReal(2.0), HBReal(2.5)), HBReal(0.0));
        document.AddLineSegment(PointNamed(L"A"), PointNamed(L"B"));
        document.AddLineSegment(PointNamed(L"A"), PointNamed(L"C"));
        document.AddLineSegment(PointNamed(L"A"), PointNamed(L"D"));
        document.AddCircle(PointNamed(L"D"), PointNamed(L"A"));
        document.AddLineInfinite(s_line(HBReal(1.0), HBReal(-2.0), HBReal(0.5)), {});
    }
    // The free line of the figure.
    ktItemWeakRef FreeLine() {
        const auto lines = AllOf<ktLineInfinite>(document);
        return lines.empty() ? ktItemWeakRef() : ktItemWeakRef(lines.front());
    }

    // The numeric angle between two line items' directions, in [0, pi].
    static double LineAngle(const ktItemWeakRef& first, const ktItemWeakRef& second) {
        const s_line a = ktItemLock<ktLine>(first)->GetNumericLine();
        const s_line b = ktItemLock<ktLine>(second)->GetNumericLine();
        return std::acos(std::clamp(Dot(a.n.Unit(), b.n.Unit()).GetValue(), -1.0, 1.0));
    }

    // The angle at the first point between the rays to the other two, in [0, pi].
    double AngleAt(const std::wstring& vertex, const std::wstring& first, const std::wstring& second) {
        const s_point v = ktItemLock<ktPoint>(PointNamed(vertex))->GetPositionOrOrigin();
        const s_vector u = (ktItemLock<ktPoint>(PointNamed(first))->GetPositionOrOrigin() - v).Unit();
        const s_vector w = (ktItemLock<ktPoint>(PointNamed(second))->GetPositionOrOrigin() - v).Unit();
        return std::acos(std::clamp(Dot(u, w).GetValue(), -1.0, 1.0));
    }

    results_test_support::ResultsEnvironment environment;
    ktDoc document;
};

// --- Adds with undo and redo ------------------------------------------------------------------

TEST_F(ConstraintScenarios, EachConstraintAndAnnotationAddIsOneStepThatUndoAndRedoRestore) {
    DrawFigure();
    Step(wxS("Add Angle Bisector Constraint"), [&] {
        const ktItemLock<ktAngleBisectorConstraint> bisector(document.AddAngleBisectorConstraint(
            SegmentOf(L"A", L"B"), SegmentOf(L"A", L"C"), FreeLine(), dvAngleQuadrant(true, true)));
        ASSERT_TRUE(bisector);
        ktItemWeakList parents;
        bisector->GetParents(parents, *document.CreateItemLookup());
        ASSERT_EQ(parents.size(), 2u);
        EXPECT_TRUE(SameItem(parents.front(), SegmentOf(L"A", L"B")));
        EXPECT_TRUE(SameItem(parents.back(), SegmentOf(L"A", L"C")));
    });
    // The free line halves the angle of AB and AC.
    EXPECT_NEAR(LineAngle(SegmentOf(L"A", L"B"), FreeLine()), LineAngle(FreeLine(), SegmentOf(L"A", L"C")), 1e-9);

    const dvAngleQuadrant quadrant(true, true);
    Step(wxS("Add Angle Constraint"), [&] {
        const ktItemWeakRef made =
            document.AddAngleConstraint(quadrant, SegmentOf(L"A", L"B"), SegmentOf(L"A", L"C"), Value(L"pi/2"));
        const ktItemLock<ktAngleConstraint> angle(made);
        ASSERT_TRUE(angle);
        EXPECT_FALSE(document.GetFailureReport());
        EXPECT_EQ(angle->GetEngineObject()->type_code(), gtype::kAngle);
        EXPECT_TRUE(angle->GetValue().GetAngleFlag());
        EXPECT_EQ(angle->GetValueText(), ValueText(L"pi/2"));
    });
    // The solve made the angle right, and the free line halves it still.
    EXPECT_NEAR(LineAngle(SegmentOf(L"A", L"B"), SegmentOf(L"A", L"C")), kHalfPi, 1e-9);
    const double turn = LineAngle(SegmentOf(L"A", L"B"), FreeLine());
    EXPECT_NEAR(std::min(turn, kPi - turn), kPi / 4, 1e-9);

    // The opposite angle, measured symbolically, is the exact right angle.
    Step(wxS("Add Angle Measure"), [&] {
        ASSERT_TRUE(document
                        .AddAngleMeasure(dvAngleQuadrant(false, false), SegmentOf(L"A", L"B"), SegmentOf(L"A", L"C"), 0,
                                         nullptr, nullptr, false)
                        .lock());
    });
    {
        const auto measures = AllOf<ktAngleMeasure>(document);
        ASSERT_EQ(measures.size(), 1u);
        Complete(*measures[0]);
        ktResult exact;
        measures[0]->GetValueResult(exact);
        EXPECT_EQ(exact.state, ktResult::kStateComplete);
        EXPECT_EQ(exact.value.GetExpression(ktValueObject::kRadianForm).ToText(15), L"(\u03C0*1/2)");
    }

    Step(wxS("Add Circle Radius Constraint"), [&] {
        const ktItemLock<ktCircleRadiusConstraint> radius(
            document.AddCircleRadiusConstraint(CircleAbout(L"D"), Value(L"2")));
        ASSERT_TRUE(radius);
        EXPECT_EQ(radius->GetEngineObject()->type_code(), gtype::kRadius);
        EXPECT_EQ(radius->GetValueText(), L"2");
    });
    EXPECT_NEAR((ktItemLock<ktPoint>(PointNamed(L"D"))->GetPositionOrOrigin() -
                 ktItemLock<ktPoint>(PointNamed(L"A"))->GetPositionOrOrigin())
                    .Length()
                    .GetValue(),
                2.0, 1e-9);

    Step(wxS("Add Distance Constraint"), [&] {
        ASSERT_TRUE(ktItemLock<ktDistanceConstraint>(
            document.AddDistanceConstraint(PointNamed(L"B"), PointNamed(L"D"), Value(L"3"))));
    });
    Step(wxS("Add Angle Annotation"), [&] {
        ASSERT_TRUE(ktItemLock<ktAngleAnnotation>(document.AddAngleAnnotation(
            dvAngleQuadrant(true, false), SegmentOf(L"A", L"B"), SegmentOf(L"A", L"D"), Name(L"\u03B1"))));
    });
    // The radius is constrained already: the constraint is the radius item.
    EXPECT_TRUE(ktItemLock<ktCircleRadiusConstraint>(document.AddCircleRadiusAnnotation(CircleAbout(L"D"), Name(L"r"))));
    Step(wxS("Add Circle"), [&] { ASSERT_TRUE(document.AddCircle(PointNamed(L"B"), PointNamed(L"C")).lock()); });
    Step(wxS("Add Circle Radius Annotation"), [&] {
        ASSERT_TRUE(ktItemLock<ktCircleRadiusAnnotation>(document.AddCircleRadiusAnnotation(CircleAbout(L"B"), Name(L"r"))));
    });
    Step(wxS("Add Distance Annotation"), [&] {
        ASSERT_TRUE(ktItemLock<ktDistanceAnnotation>(
            document.AddDistanceAnnotation(PointNamed(L"C"), PointNamed(L"D"), Name(L"d"))));
    });

    // The distance constraint BD and the annotation CD came back after every undo and redo.
    EXPECT_EQ(AllOf<ktDistanceConstraint>(document).size(), 1u);
    EXPECT_EQ(AllOf<ktDistanceAnnotation>(document).size(), 1u);
    EXPECT_EQ(AllOf<ktAngleBisectorConstraint>(document).size(), 1u);
}

TEST_F(ConstraintScenarios, EquivalentItemsAreReturnedAndWrongInputsAddNothing) {
    DrawFigure();
    const ktItemWeakRef ab = SegmentOf(L"A", L"B");
    const ktItemWeakRef ac = SegmentOf(L"A", L"C");
    const ktItemWeakRef measure =
        document.AddAngleMeasure(dvAngleQuadrant(true, false), ab, ac, 1, nullptr, nullptr, false);
    ASSERT_TRUE(measure.lock());
    const std::size_t entries = Entries();
    // Any form of the same angle is the angle: the measure comes back for a constraint, an
    // annotation and a congruence mark, also with the lines the other way round.
    EXPECT_TRUE(SameItem(document.AddAngleConstraint(dvAngleQuadrant(true, false), ab, ac, Value(L"1")), measure));
    EXPECT_TRUE(SameItem(document.AddAngleAnnotation(dvAngleQuadrant(false, true), ac, ab, Name(L"a")), measure));
    EXPECT_TRUE(
        SameItem(document.AddAngleCongruenceAnnotation(dvAngleQuadrant(true, false), ab, ac, Name(L"")), measure));
    EXPECT_EQ(Entries(), entries);

    // Values and items that do not fit make nothing and leave no entry.
    EXPECT_TRUE(document.AddAngleConstraint(dvAngleQuadrant(true, true), ab, ac, ktValuePtr()).expired());
    EXPECT_TRUE(document.AddAngleConstraint(dvAngleQuadrant(true, true), ab, PointNamed(L"D"), Value(L"1")).expired());
    EXPECT_TRUE(document.AddDistanceConstraint(PointNamed(L"A"), PointNamed(L"B"), ktValuePtr()).expired());
    EXPECT_TRUE(document.AddCircleRadiusConstraint(ab, Value(L"2")).expired());
    EXPECT_TRUE(document.AddCircleRadiusAnnotation(PointNamed(L"A"), Name(L"r")).expired());
    EXPECT_TRUE(document.AddAngleBisectorConstraint(ab, ac, ktItemWeakRef(), dvAngleQuadrant(true, true)).expired());
    EXPECT_EQ(Entries(), entries);

    // A congruence mark is an angle annotation without arrowheads; a plain angle annotation
    // keeps its kind's default.
    const ktItemLock<ktAngleAnnotation> mark(document.AddAngleCongruenceAnnotation(
        dvAngleQuadrant(true, true), ab, ac, Name(L"")));
    ASSERT_TRUE(mark);
    EXPECT_EQ(LastEntry(), wxS("Add Angle Congruence Annotation"));
    EXPECT_FALSE(mark->GetDisplayProperties().GetArrowheadVisible(mark->GetDisplayKind()));
    const ktItemLock<ktAngleAnnotation> plain(
        document.AddAngleAnnotation(dvAngleQuadrant(false, false), ab, ac, Name(L"b")));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->GetDisplayProperties().GetPropertyMask().Test(kArrowheadVisibleFlag));

    // The same bisector is found for the opposite quadrant and for the lines swapped.
    const ktItemWeakRef bisector =
        document.AddAngleBisectorConstraint(ab, ac, FreeLine(), dvAngleQuadrant(true, true));
    ASSERT_TRUE(bisector.lock());
    const std::size_t withBisector = Entries();
    EXPECT_TRUE(SameItem(
        document.AddAngleBisectorConstraint(ab, ac, FreeLine(), dvAngleQuadrant(false, false)), bisector));
    EXPECT_TRUE(SameItem(
        document.AddAngleBisectorConstraint(ac, ab, FreeLine(), dvAngleQuadrant(true, true)), bisector));
    EXPECT_EQ(Entries(), withBisector);
}

TEST_F(ConstraintScenarios, NewAngleAnnotationsTakeTheDrawingStyleLastKept) {
    DrawFigure();
    const ktItemWeakRef ab = SegmentOf(L"A", L"B");
    const ktItemWeakRef ac = SegmentOf(L"A", L"C");
    const ktItemLock<ktAngleAnnotation> first(document.AddAngleAnnotation(dvAngleQuadrant(true, true), ab, ac, Name(L"a")));
    ASSERT_TRUE(first);
    ktDisplayProperties styled = first->GetDisplayProperties();
    styled.SetTicCount(3);
    styled.SetAngleCongruenceStyle(2);
    styled.SetArrowheadVisible(false);
    first->ApplyDrawingStyle(styled);
    const ktItemLock<ktAngleAnnotation> next(
        document.AddAngleAnnotation(dvAngleQuadrant(false, false), ab, ac, Name(L"b")));
    ASSERT_TRUE(next);
    const int kind = next->GetDisplayKind();
    EXPECT_EQ(next->GetDisplayProperties().GetTicCount(kind), 3);
    EXPECT_EQ(next->GetDisplayProperties().GetAngleCongruenceStyle(kind), 2);
    EXPECT_FALSE(next->GetDisplayProperties().GetArrowheadVisible(kind));
    EXPECT_EQ(next->GetLabelText(), L"b");
    EXPECT_EQ(next->HasValueForms(), 0);
}

TEST_F(ConstraintScenarios, AnOverConstrainingAddLeavesAFailureReportAndKeepsItsStepOpen) {
    DrawFigure();
    // A and B held in place by the engine, 3 apart along the x axis (about).
    constraint_engine* engine = document.GetEngine();
    bool accepted = false;
    engine->AddCoordinates(document.GetEngineObject(PointNamed(L"A")), SymScalar(HBReal(0.0)),
                           SymScalar(HBReal(0.0)), accepted);
    engine->AddCoordinates(document.GetEngineObject(PointNamed(L"B")), SymScalar(HBReal(3.0)),
                           SymScalar(HBReal(0.0)), accepted);
    document.Recompute(false);
    const std::size_t entries = Entries();
    const ktItemWeakRef made = document.AddDistanceConstraint(PointNamed(L"A"), PointNamed(L"B"), Value(L"1"));
    ASSERT_TRUE(made.lock());
    ASSERT_TRUE(document.GetFailureReport());
    EXPECT_TRUE(SameItem(document.GetFailureReport()->item, made));
    // The step is open and nothing is stored yet; the constraint is in the document.
    EXPECT_EQ(document.GetCommandDepth(), 1);
    EXPECT_EQ(Entries(), entries);
    EXPECT_EQ(AllOf<ktDistanceConstraint>(document).size(), 1u);

    // The caller discards it: the step restores the document as it was.
    std::shared_ptr<ktDoc::ConstraintReport> report = document.TakeFailureReport();
    report->step->MarkRevert();
    report.reset();
    EXPECT_EQ(document.GetCommandDepth(), 0);
    EXPECT_EQ(Entries(), entries);
    EXPECT_TRUE(AllOf<ktDistanceConstraint>(document).empty());
}

// --- A triangle whose two equal sides meet the third at a typed angle -----------------------

// AB = BC = 4 and the angle between the arms along AB and AC 70 degrees: C lies on the
// 70-degree ray from A at distance 4 from B, where AC = 2 * 4 * cos 70 degrees, or on A
// itself, where the angle has no arms. With equal sides the two roots of the step that
// places C are exactly 2 * 4 * cos 70 degrees and 0; the figure is drawn near the first.
// Where the triangle's third corner is drawn before the values are typed: near the
// constrained shape, below the base, and close to A on a nearly flat triangle, where
// the circle about B meets the side's line nearer A than the drawn corner.
struct DrawnCorner {
    double x;
    double y;
};

void PrintTo(const DrawnCorner& corner, std::ostream* out) { *out << "C drawn at (" << corner.x << ", " << corner.y << ")"; }

class SeventyDegreeTriangle : public ConstraintScenarios, public ::testing::WithParamInterface<DrawnCorner> {
  protected:
    void TearDown() override {
        SetAngleModeDefault(kRadiansAngleMode);
        ConstraintScenarios::TearDown();
    }

    // The triangle drawn near its constrained shape, its side lengths given as the
    // texts, the angle typed as 70 in degrees mode; the symbolic measure of AC after the
    // side variables (if any) are set to 4.
    ktItemLock<ktDistanceMeasure> Constrain(const wchar_t* ab, const wchar_t* bc) {
        {
            ktDoc::CommandScope step(&document, wxS("Draw"));
            step.SetDiscard(false);
            document.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
            document.AddPoint(s_point(HBReal(4.0), HBReal(0.0)), HBReal(0.0));
            document.AddPoint(s_point(HBReal(GetParam().x), HBReal(GetParam().y)), HBReal(0.0));
            document.AddLineSegment(PointNamed(L"A"), PointNamed(L"B"));
            document.AddLineSegment(PointNamed(L"A"), PointNamed(L"C"));
            document.AddLineSegment(PointNamed(L"B"), PointNamed(L"C"));
        }
        SetAngleModeDefault(kDegreesAngleMode);
        EXPECT_TRUE(document.AddDistanceConstraint(PointNamed(L"A"), PointNamed(L"B"), Value(ab)).lock());
        EXPECT_TRUE(document.AddDistanceConstraint(PointNamed(L"B"), PointNamed(L"C"), Value(bc)).lock());
        EXPECT_TRUE(document
                        .AddAngleConstraint(dvAngleQuadrant(true, true), SegmentOf(L"A", L"B"), SegmentOf(L"A", L"C"),
                                            ktValuePtr(std::wstring(L"70"), ktValueObject::kDegreeForm))
                        .lock());
        ktVariableContainer& variables = document.GetVariables();
        variables.Refresh();
        for (const wchar_t* name : {ab, bc}) {
            ktVariable& variable = variables.FindVariable(name);
            if (variable.GetName() != name) continue;
            variable.SetValue(SymScalar(HBReal(4.0)));
            EXPECT_TRUE(variables.ApplyVariable(name)) << name;
        }
        ktItemLock<ktDistanceMeasure> measure(
            document.AddDistanceMeasure(PointNamed(L"A"), PointNamed(L"C"), 0, nullptr, nullptr, false));
        document.Recompute(false);
        if (measure) Complete(*measure);
        return measure;
    }
    double Distance(const wchar_t* from, const wchar_t* to) {
        return (ktItemLock<ktPoint>(PointNamed(from))->GetPositionOrOrigin() -
                ktItemLock<ktPoint>(PointNamed(to))->GetPositionOrOrigin())
            .Length()
            .GetValue();
    }
    // The number a symbolic result stands for at the variables' current values.
    static double Number(ktDistanceMeasure& measure) {
        ktResult result;
        measure.GetCurrentResult(result);
        EXPECT_EQ(result.state, ktResult::kStateComplete);
        SymScalar value = result.GetValue().GetExpression().AsScalar();
        value.Reevaluate();
        return value.Value().GetValue();
    }
    static constexpr double kSide = 2.0 * 4.0 * 0.3420201433256687;  // 2 * 4 * cos 70 degrees
    // Both sides 4 apart, 70 degrees at A, and the third side the drawn figure is near.
    void ExpectTheTriangleWithItsThirdSide() {
        EXPECT_NEAR(Distance(L"A", L"B"), 4.0, 1e-9);
        EXPECT_NEAR(Distance(L"B", L"C"), 4.0, 1e-9);
        EXPECT_NEAR(AngleAt(L"A", L"B", L"C"), 70.0 * kPi / 180.0, 1e-9);
        EXPECT_NEAR(Distance(L"A", L"C"), kSide, 1e-9);
    }
};

TEST_P(SeventyDegreeTriangle, NumbersGiveTheNonDegenerateSide) {
    const ktItemLock<ktDistanceMeasure> measure = Constrain(L"4", L"4");
    ASSERT_TRUE(measure);
    ExpectTheTriangleWithItsThirdSide();
    EXPECT_NEAR(Number(*measure), kSide, 1e-9);
}

TEST_P(SeventyDegreeTriangle, VariablesSetToTheSameNumbersGiveTheSameSide) {
    const ktItemLock<ktDistanceMeasure> measure = Constrain(L"a", L"b");
    ASSERT_TRUE(measure);
    ExpectTheTriangleWithItsThirdSide();
    // The measure is a formula in the side variables, worth the same side at 4 and 4.
    ktResult result;
    measure->GetCurrentResult(result);
    const std::wstring text = result.GetValue().GetExpression().ToText(15);
    EXPECT_NE(text.find(L'a'), std::wstring::npos) << wxString(text);
    EXPECT_NE(text.find(L'b'), std::wstring::npos) << wxString(text);
    EXPECT_NEAR(Number(*measure), kSide, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(DrawnCorners, SeventyDegreeTriangle,
                         ::testing::Values(DrawnCorner{1.4, 2.6}, DrawnCorner{1.4, -2.6}, DrawnCorner{0.3, 0.5},
                                           DrawnCorner{0.06, 0.69}));

// --- Quadrants turned by an arc drag --------------------------------------------------------

class ArcDrags : public ConstraintScenarios {
  protected:
    // Drags the selected arc of the angle a quarter turn (in steps) round its vertex and
    // ends the drag through the document.
    void SweepQuarterTurn(ktAngle& angle) {
        ktAngleArc arc;
        ASSERT_TRUE(angle.ComputeArc(arc, ktAngle::kArcAsStored));
        const s_vector middle = (arc.startRay + arc.endRay).Unit();
        const auto at = [&](double turn) {
            const double c = std::cos(turn);
            const double s = std::sin(turn);
            return s_vector(arc.centre + s_vector(HBReal(2.0 * (c * middle.x.GetValue() - s * middle.y.GetValue())),
                                                  HBReal(2.0 * (s * middle.x.GetValue() + c * middle.y.GetValue()))));
        };
        document.DeselectAll();
        angle.SetArcSelected(true);
        for (int step = 0; step < 4; ++step) angle.DragBy(at(step * kHalfPi / 4), at((step + 1) * kHalfPi / 4), 1);
        document.MarkSelectionOutOfDate();
        document.DragSelectedItems();
    }
};

TEST_F(ArcDrags, AnAnnotationTurnsToAFreeQuadrantAndUndoTurnsItBack) {
    DrawFigure();
    const ktItemWeakRef ab = SegmentOf(L"A", L"B");
    const ktItemWeakRef ac = SegmentOf(L"A", L"C");
    const dvAngleQuadrant start(true, true);
    ASSERT_TRUE(document.AddAngleAnnotation(start, ab, ac, Name(L"a")).lock());
    const std::string before = Text();
    const std::size_t entries = Entries();
    SweepQuarterTurn(*AllOf<ktAngleAnnotation>(document).front());
    const auto turned = AllOf<ktAngleAnnotation>(document).front();
    EXPECT_NE(turned->GetAngleQuadrant(), start);
    dvAngleQuadrant pending;
    EXPECT_FALSE(turned->GetPendingQuadrant(pending));
    EXPECT_EQ(Entries(), entries + 1);
    EXPECT_EQ(LastEntry(), wxS("Drag Selected Items"));
    const std::string after = Text();
    EXPECT_NE(after, before);
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(AllOf<ktAngleAnnotation>(document).front()->GetAngleQuadrant(), start);
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(Text(), after);
}

TEST_F(ArcDrags, AnArcDraggedOntoAnotherAnglesQuadrantKeepsItsOwn) {
    DrawFigure();
    const ktItemWeakRef ab = SegmentOf(L"A", L"B");
    const ktItemWeakRef ac = SegmentOf(L"A", L"C");
    const ktItemLock<ktAngleMeasure> measure(
        document.AddAngleMeasure(dvAngleQuadrant(true, true), ab, ac, 1, nullptr, nullptr, false));
    ASSERT_TRUE(measure);
    // Every quadrant the sweep could reach but its own is taken by an annotation.
    for (const dvAngleQuadrant other : {dvAngleQuadrant(false, true), dvAngleQuadrant(true, false),
                                        dvAngleQuadrant(false, false)})
        ASSERT_TRUE(document.AddAngleAnnotation(other, ab, ac, Name(L"x")).lock());
    SweepQuarterTurn(*measure);
    EXPECT_EQ(measure->GetAngleQuadrant(), dvAngleQuadrant(true, true));
    dvAngleQuadrant pending;
    EXPECT_FALSE(measure->GetPendingQuadrant(pending));
}

TEST_F(ArcDrags, AConstraintTurnsByReplacingItsEngineAngleAndKeepsItsValue) {
    DrawFigure();
    const ktItemWeakRef ab = SegmentOf(L"A", L"B");
    const ktItemWeakRef ac = SegmentOf(L"A", L"C");
    const dvAngleQuadrant start(true, true);
    const ktItemLock<ktAngleConstraint> angle(document.AddAngleConstraint(start, ab, ac, Value(L"pi/3")));
    ASSERT_TRUE(angle);
    const HBGObject old = angle->GetEngineObject();
    SweepQuarterTurn(*angle);
    EXPECT_NE(angle->GetAngleQuadrant(), start);
    EXPECT_NE(angle->GetEngineObject(), old);
    ASSERT_TRUE(angle->GetEngineObject());
    EXPECT_EQ(angle->GetEngineObject()->type_code(), gtype::kAngle);
    EXPECT_EQ(angle->GetValueText(), ValueText(L"pi/3"));
    // The angle the constraint now names, measured on the figure, is the value.
    HBReal opening;
    ASSERT_TRUE(angle->GetAngleValue(opening));
    EXPECT_NEAR(opening.GetValue(), kPi / 3, 1e-9);
    EXPECT_EQ(LastEntry(), wxS("Drag Selected Items"));

    // Setting a quadrant another angle of the lines has is refused.
    const dvAngleQuadrant taken(!angle->GetAngleQuadrant().GetFirstFlag(), angle->GetAngleQuadrant().GetSecondFlag());
    ASSERT_TRUE(document.AddAngleAnnotation(taken, ab, ac, Name(L"t")).lock());
    const HBGObject kept = angle->GetEngineObject();
    EXPECT_FALSE(document.SetAngleConstraintValue(angle.GetReference(), SymExpression(), taken, false));
    EXPECT_EQ(angle->GetEngineObject(), kept);
}

// --- Quadrant tests of a click ------------------------------------------------------------------

TEST_F(ConstraintScenarios, TheNearestAngleToAClickIsTheOneItsOffsetNames) {
    DrawFigure();
    const ktItemLock<ktLine> ab(SegmentOf(L"A", L"B"));
    const ktItemLock<ktLine> ac(SegmentOf(L"A", L"C"));
    ASSERT_TRUE(ab && ac);
    // The two segments start at A: only the angle between their own arms lies on both.
    struct Case {
        dvAngleQuadrant quadrant;
        bool onBoth;
    };
    const s_line lineAB = ab->GetNumericLine();
    const s_line lineAC = ac->GetNumericLine();
    s_vector d1;
    s_vector d2;
    dvAngleQuadrant(true, true).GetArmDirections(lineAB, lineAC, d1, d2);
    const s_vector towardsB = ktItemLock<ktPoint>(PointNamed(L"B"))->GetPositionOrOrigin() -
                              ktItemLock<ktPoint>(PointNamed(L"A"))->GetPositionOrOrigin();
    const bool firstAlong = Dot(d1, towardsB) > HBReal(0);
    const s_vector towardsC = ktItemLock<ktPoint>(PointNamed(L"C"))->GetPositionOrOrigin() -
                              ktItemLock<ktPoint>(PointNamed(L"A"))->GetPositionOrOrigin();
    const bool secondAlong = Dot(d2, towardsC) > HBReal(0);
    const dvAngleQuadrant inside(firstAlong, secondAlong);
    const s_point click(HBReal(1.0), HBReal(1.0));  // between B and C
    int nearest = -1;
    HBReal best;
    for (int i = 0; i < 4; ++i) {
        const dvAngleQuadrant quadrant((i & 1) != 0, (i & 2) != 0);
        ktAngleGeometry geometry;
        ASSERT_TRUE(ktLineLineAngleAttachment::ComputeLineLineGeometry(*ab, *ac, quadrant, true, geometry));
        EXPECT_EQ(IsOnQuadrantSide(*ab, *ac, geometry, quadrant), quadrant == inside) << i;
        HBReal offset;
        ASSERT_TRUE(AngleOffsetForPoint(*ab, *ac, quadrant, click, offset));
        if (quadrant != inside) {
            EXPECT_GT(offset.GetValue(), kPi - 1e-9) << i;
        }
        if (nearest < 0 || offset < best) {
            nearest = i;
            best = offset;
        }
    }
    EXPECT_EQ(dvAngleQuadrant((nearest & 1) != 0, (nearest & 2) != 0), inside);
    // Lines that do not meet have no vertex to measure from.
    const ktItemLock<ktLine> parallel(document.AddLineInfinite(s_line(lineAB.n, HBReal(5.0)), {}));
    ASSERT_TRUE(parallel);
    HBReal offset;
    EXPECT_FALSE(AngleOffsetForPoint(*ab, *parallel, inside, click, offset));
}

// --- Through files ------------------------------------------------------------------------------

TEST_F(ConstraintScenarios, ConstraintsAndAnnotationsReadBackFromTheirElements) {
    DrawFigure();
    const ktItemWeakRef ab = SegmentOf(L"A", L"B");
    const ktItemWeakRef ac = SegmentOf(L"A", L"C");
    const ktItemWeakRef ad = SegmentOf(L"A", L"D");
    {
        ktDoc::CommandScope step(&document, wxS("Constrain"));
        step.SetDiscard(false);
        const ktItemLock<ktAngleConstraint> angle(
            document.AddAngleConstraint(dvAngleQuadrant(false, true), ab, ac, Value(L"2*pi/3")));
        ASSERT_TRUE(angle);
        angle->SetUserArcRadius(HBReal(0.75));
        document.AddCircleRadiusConstraint(CircleAbout(L"D"), Value(L"5/2"));
        const ktItemLock<ktAngleAnnotation> annotation(
            document.AddAngleAnnotation(dvAngleQuadrant(true, false), ab, ad, Name(L"\u03B2")));
        ASSERT_TRUE(annotation);
        annotation->SetUserArcRadius(HBReal(1.25));
        document.AddDistanceAnnotation(PointNamed(L"C"), PointNamed(L"D"), Name(L"c"));
        document.AddDistanceConstraint(PointNamed(L"B"), PointNamed(L"D"), Value(L"4"));
        ASSERT_TRUE(document.AddCircle(PointNamed(L"B"), PointNamed(L"C")).lock());
        const ktItemLock<ktCircleRadiusAnnotation> radius(
            document.AddCircleRadiusAnnotation(CircleAbout(L"B"), Name(L"s")));
        ASSERT_TRUE(radius);
        radius->MoveAttachedTo(s_point(HBReal(2.0), HBReal(2.0)), false);
        document.AddAngleBisectorConstraint(ab, ac, FreeLine(), dvAngleQuadrant(false, true));
    }
    const std::string original = Comparable(document_text::SnapshotText(document));
    EXPECT_EQ(document_text::Count(original, "<angle_constraint "), 1u);
    EXPECT_EQ(document_text::Count(original, "<radius_constraint "), 1u);
    EXPECT_EQ(document_text::Count(original, "<angle_annotation "), 1u);
    EXPECT_EQ(document_text::Count(original, "<radius_annotation "), 1u);
    EXPECT_EQ(document_text::Count(original, "<distance_annotation "), 1u);
    EXPECT_EQ(document_text::Count(original, "<distance_constraint "), 1u);
    EXPECT_EQ(document_text::Count(original, "<angle_bisector_constraint "), 1u);
    EXPECT_TRUE(std::regex_match(
        StartTagOf(original, "<angle_constraint "),
        std::regex(R"re(<angle_constraint id="#\d+" index="\d+" radius="0.75[0-9]*" attach_mode="constant_clearance" )re"
                   R"re(x="[-0-9.]+" y="[-0-9.]+" draw_index="\d+" quadrant="2" counter_clockwise="[01]" add_pi="[01]">)re")))
        << StartTagOf(original, "<angle_constraint ");
    EXPECT_TRUE(std::regex_match(
        StartTagOf(original, "<angle_bisector_constraint "),
        std::regex(R"re(<angle_bisector_constraint id="#\d+" index="\d+" line1="#\d+" line2="#\d+" bisector="#\d+" )re"
                   R"re(quadrant="[0-3]"/?>)re")))
        << StartTagOf(original, "<angle_bisector_constraint ");
    EXPECT_NE(original.find("<annotation name=\"value\" angle_mode=\"0\">"), std::string::npos);
    EXPECT_NE(original.find("<![CDATA[<?xml version=\"1.0\" encoding=\"UTF-16\"?><math><mrow><mi>c</mi></mrow></math>]]>"),
              std::string::npos);

    std::vector<unsigned char> bytes;
    ktDocFileIO io;
    ASSERT_TRUE(io.WriteSnapshot(document, bytes));
    ktDoc restored;
    ASSERT_TRUE(io.LoadSnapshot(restored, bytes.data(), bytes.size()));
    // What a reading of the text holds is what a second reading holds (but for the
    // engine's own order of its objects).
    static const std::regex engineIndex(R"re( index="-?\d+")re");
    EXPECT_EQ(std::regex_replace(Canonical(restored), engineIndex, ""),
              std::regex_replace(Canonical(document), engineIndex, ""));

    const auto angles = AllOf<ktAngleConstraint>(restored);
    ASSERT_EQ(angles.size(), 1u);
    EXPECT_EQ(angles[0]->GetAngleQuadrant(), dvAngleQuadrant(false, true));
    EXPECT_TRUE(angles[0]->IsArcRadiusSet());
    EXPECT_DOUBLE_EQ(angles[0]->GetArcRadius().GetValue(), 0.75);
    EXPECT_NEAR(angles[0]->GetValue().GetExpression(ktValueObject::kRadianForm).AsScalar().Value().GetValue(),
                2 * kPi / 3, 1e-12);
    EXPECT_EQ(angles[0]->GetConvex(), !angles[0]->IsReflexInEngine());
    const auto annotations = AllOf<ktAngleAnnotation>(restored);
    ASSERT_EQ(annotations.size(), 1u);
    EXPECT_EQ(annotations[0]->GetLabelText(), L"\u03B2");
    EXPECT_DOUBLE_EQ(annotations[0]->GetArcRadius().GetValue(), 1.25);
    const auto radii = AllOf<ktCircleRadiusAnnotation>(restored);
    ASSERT_EQ(radii.size(), 1u);
    EXPECT_EQ(radii[0]->GetLabelText(), L"s");
    EXPECT_NEAR(radii[0]->GetAttachedPosition(false).x.GetValue(), 2.0, 1e-9);
    EXPECT_NEAR(
        AllOf<ktCircleRadiusConstraint>(restored).front()->GetValue().GetExpression().AsScalar().Value().GetValue(),
        2.5, 1e-12);
}

TEST_F(ConstraintScenarios, ElementsThatDoNotFitAddNothing) {
    ktDoc::CommandScope step(&document, wxS("Read"));
    ktDocXmlParser parser(&document);
    RegisterItemElementHandlers(parser);
    // A distance constraint with one parent; a bisector of lines never registered; an
    // angle annotation whose MathML does not read comes with an empty name.
    ASSERT_TRUE(parser.ParseString(
        L"<kt><document>"
        L"<point id=\"1\" x=\"0\" y=\"0\"/><point id=\"2\" x=\"2\" y=\"0\"/><point id=\"3\" x=\"0\" y=\"2\"/>"
        L"<line_segment id=\"4\" pt1=\"1\" pt2=\"2\"/><line_segment id=\"5\" pt1=\"1\" pt2=\"3\"/>"
        L"<distance_constraint id=\"6\" x=\"0\" y=\"0\"><parent id=\"1\"/>"
        L"<symscalar name=\"value\">2</symscalar></distance_constraint>"
        L"<angle_bisector_constraint id=\"7\" line1=\"77\" line2=\"78\" bisector=\"79\" quadrant=\"3\"/>"
        L"<angle_annotation id=\"8\" x=\"1\" y=\"1\" quadrant=\"2\"><parent id=\"4\"/><parent id=\"5\"/>"
        L"<annotation name=\"value\" angle_mode=\"0\"><![CDATA[<math><mfrac><mi>a</mi></mfrac></math>]]></annotation>"
        L"</angle_annotation>"
        L"</document></kt>"));
    EXPECT_TRUE(AllOf<ktDistanceConstraint>(document).empty());
    EXPECT_TRUE(AllOf<ktAngleBisectorConstraint>(document).empty());
    EXPECT_TRUE(parser.FindItem(wxS("7")).expired());
    const auto annotations = AllOf<ktAngleAnnotation>(document);
    ASSERT_EQ(annotations.size(), 1u);
    EXPECT_EQ(annotations[0]->GetAngleQuadrant(), dvAngleQuadrant(false, true));
    EXPECT_EQ(annotations[0]->GetLabelText(), L"");
    EXPECT_FALSE(annotations[0]->IsArcRadiusSet());
}

// --- Parallel sets, axes and permanent items through removals --------------------------------

class ParallelSets : public ConstraintScenarios {
  protected:
    // Five segments AB, CD, EF, GH, IJ, none parallel to another.
    void DrawSegments() {
        ktDoc::CommandScope step(&document, wxS("Draw"));
        step.SetDiscard(false);
        const double ends[5][4] = {{0, 0, 3, 0.2}, {0, 1, 3, 1.5}, {0, 2, 3, 2.9}, {0, 4, 3, 3.6}, {0, 6, 3, 5.2}};
        for (const auto& end : ends) {
            const ktItemWeakRef from = document.AddPoint(s_point(HBReal(end[0]), HBReal(end[1])), HBReal(0.0));
            const ktItemWeakRef to = document.AddPoint(s_point(HBReal(end[2]), HBReal(end[3])), HBReal(0.0));
            document.AddLineSegment(from, to);
        }
    }
    ktItemWeakRef Side(int i) {
        static const wchar_t* const names[5][2] = {{L"A", L"B"}, {L"C", L"D"}, {L"E", L"F"}, {L"G", L"H"}, {L"I", L"J"}};
        return SegmentOf(names[i][0], names[i][1]);
    }
    std::vector<std::shared_ptr<ktParallelConstraint>> Sets() { return AllOf<ktParallelConstraint>(document); }
    // The members of the set that holds side i, as side numbers in chain order.
    std::vector<int> MembersWith(int i) {
        for (const auto& set : Sets()) {
            if (!set->ContainsObject(document.GetEngineObject(Side(i)))) continue;
            std::list<HBGObject> members;
            set->GetMemberObjects(members, false);
            std::vector<int> sides;
            for (const HBGObject& member : members)
                for (int j = 0; j < 5; ++j)
                    if (document.GetEngineObject(Side(j)) == member) sides.push_back(j);
            return sides;
        }
        return {};
    }
    bool Parallel(int i, int j) {
        const s_line a = ktItemLock<ktLine>(Side(i))->GetNumericLine();
        const s_line b = ktItemLock<ktLine>(Side(j))->GetNumericLine();
        return std::fabs(Cross(a.n.Unit(), b.n.Unit()).GetValue()) < 1e-9;
    }
};

TEST_F(ParallelSets, SetsChainMergeAndRenumberInStepsThatUndoAndRedoRestore) {
    DrawSegments();
    Step(wxS("Add Parallel Constraint"), [&] { ASSERT_TRUE(document.AddParallelConstraint(Side(0), Side(1), true).lock()); });
    Step(wxS("Add Parallel Constraint"), [&] { ASSERT_TRUE(document.AddParallelConstraint(Side(1), Side(2), true).lock()); });
    ASSERT_EQ(Sets().size(), 1u);
    EXPECT_EQ(MembersWith(0), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Sets()[0]->GetConstraintObjects().size(), 2u);
    EXPECT_TRUE(Parallel(0, 2));
    Step(wxS("Add Parallel Constraint"), [&] { ASSERT_TRUE(document.AddParallelConstraint(Side(3), Side(4), true).lock()); });
    ASSERT_EQ(Sets().size(), 2u);
    // Tying a member of one set to a member of the other merges them into the set with
    // the smaller number; the numbers stay dense.
    Step(wxS("Add Parallel Constraint"), [&] {
        const ktItemLock<ktParallelConstraint> merged(document.AddParallelConstraint(Side(4), Side(2), true));
        ASSERT_TRUE(merged);
        EXPECT_EQ(merged->GetSetNumber(), 1);
    });
    ASSERT_EQ(Sets().size(), 1u);
    EXPECT_EQ(Sets()[0]->GetSetNumber(), 1);
    EXPECT_EQ(MembersWith(0).size(), 5u);
    EXPECT_EQ(Sets()[0]->GetConstraintObjects().size(), 4u);
    EXPECT_TRUE(Parallel(0, 3));
    // Two lines of one set are tied already: nothing changes and no step is stored.
    const std::size_t entries = Entries();
    EXPECT_TRUE(document.AddParallelConstraint(Side(0), Side(3), true).expired());
    EXPECT_EQ(Entries(), entries);
    // The find hook traces every tie of the chain to the set.
    for (const HBGObject& tie : Sets()[0]->GetConstraintObjects())
        EXPECT_TRUE(SameItem(document.FindItemForObject(tie, true), Sets()[0]));
    // A mark on a line of the set is the set.
    EXPECT_TRUE(SameItem(document.AddParallelAnnotation(Side(2)), Sets()[0]));
}

TEST_F(ParallelSets, RemovingLinesCutsThemOutOfTheirSetAndAWholeSelectedSetGoes) {
    DrawSegments();
    document.AddParallelConstraint(Side(0), Side(1), true);
    document.AddParallelConstraint(Side(1), Side(2), true);
    document.AddParallelConstraint(Side(3), Side(4), true);
    ASSERT_EQ(Sets().size(), 2u);
    // The middle line of the first set goes: the set ties the two others.
    Step(wxS("Remove Items"), [&] {
        document.DeselectAll();
        document.SelectItems({Side(1)}, true, true);
        document.DeleteSelectedItems();
    });
    EXPECT_TRUE(Side(1).expired());
    EXPECT_EQ(MembersWith(0), (std::vector<int>{0, 2}));
    EXPECT_EQ(Sets().size(), 2u);
    // One line of the second set selected through the set itself: it leaves the set, which
    // is left with nothing to tie and goes; the lines stay.
    Step(wxS("Remove Items"), [&] {
        document.DeselectAll();
        for (const auto& set : Sets())
            if (set->ContainsObject(document.GetEngineObject(Side(3)))) set->SetMemberFlag(0, true);
        document.MarkSelectionOutOfDate();
        document.DeleteSelectedItems();
    });
    EXPECT_FALSE(Side(3).expired());
    EXPECT_FALSE(Side(4).expired());
    ASSERT_EQ(Sets().size(), 1u);
    EXPECT_EQ(Sets()[0]->GetSetNumber(), 1);
    // The whole remaining set selected: it goes, its lines stay.
    Step(wxS("Remove Items"), [&] {
        document.DeselectAll();
        Sets()[0]->SetSelected(true);
        document.MarkSelectionOutOfDate();
        document.DeleteSelectedItems();
    });
    EXPECT_TRUE(Sets().empty());
    EXPECT_FALSE(Side(0).expired());
    EXPECT_FALSE(Side(2).expired());
}

TEST_F(ParallelSets, AxesAndPermanentItemsSurviveADeletionAndStaySelected) {
    DrawSegments();
    {
        ktDoc::CommandScope step(&document, wxS("Axes"));
        step.SetDiscard(false);
        document.AddAxes();
        ktDisplayProperties properties = ktItemLock<ktItem>(Side(4))->GetDisplayProperties();
        properties.SetPermanent(true);
        ktItemLock<ktItem>(Side(4))->SetDisplayProperties(properties);
    }
    ktItemWeakRef first;
    ktItemWeakRef second;
    document.GetAxes(first, second);
    ASSERT_TRUE(first.lock() && second.lock());
    Step(wxS("Remove Items"), [&] {
        document.DeselectAll();
        document.SelectItems({first, second, Side(0), Side(4)}, true, true);
        document.DeleteSelectedItems();
        EXPECT_TRUE(Side(0).expired());
        document.GetAxes(first, second);
        ASSERT_TRUE(first.lock() && second.lock());
        EXPECT_TRUE(first.lock()->IsSelected());
        EXPECT_TRUE(second.lock()->IsSelected());
        ASSERT_FALSE(Side(4).expired());
        EXPECT_TRUE(Side(4).lock()->IsSelected());
    });
    // Only the second axis selected: the first stays unselected, the second selected.
    document.DeselectAll();
    document.GetAxes(first, second);
    document.SelectItems({second, Side(2)}, true, true);
    document.DeleteSelectedItems();
    document.GetAxes(first, second);
    ASSERT_TRUE(first.lock() && second.lock());
    EXPECT_FALSE(first.lock()->IsSelected());
    EXPECT_TRUE(second.lock()->IsSelected());
    EXPECT_TRUE(Side(2).expired());
}

TEST_F(ParallelSets, SetsAndMarksReadBackFromTheirElements) {
    DrawSegments();
    {
        ktDoc::CommandScope step(&document, wxS("Tie"));
        step.SetDiscard(false);
        document.AddParallelConstraint(Side(0), Side(1), true);
        document.AddParallelConstraint(Side(1), Side(2), true);
        document.AddParallelConstraint(Side(3), Side(4), true);
        ASSERT_TRUE(document.AddParallelAnnotation(Side(4)).lock());
    }
    // The second set only: an annotation was asked for a line of it, and the set came back.
    EXPECT_TRUE(AllOf<ktParallelAnnotation>(document).empty());
    const std::string text = Comparable(document_text::SnapshotText(document));
    EXPECT_EQ(document_text::Count(text, "<parallel_constraint "), 2u);
    EXPECT_TRUE(std::regex_search(text, std::regex(R"re(<parallel_constraint id="#\d+" draw_index="\d+" index="2">)re")))
        << text;
    EXPECT_EQ(Text(), Canonical(document));

    std::vector<unsigned char> bytes;
    ktDocFileIO io;
    ASSERT_TRUE(io.WriteSnapshot(document, bytes));
    ktDoc restored;
    ASSERT_TRUE(io.LoadSnapshot(restored, bytes.data(), bytes.size()));
    const auto sets = AllOf<ktParallelConstraint>(restored);
    ASSERT_EQ(sets.size(), 2u);
    std::vector<int> numbers;
    std::vector<std::size_t> sizes;
    for (const auto& set : sets) {
        numbers.push_back(set->GetSetNumber());
        std::list<HBGObject> members;
        set->GetMemberObjects(members, false);
        sizes.push_back(members.size());
    }
    std::sort(numbers.begin(), numbers.end());
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(sizes, (std::vector<std::size_t>{2u, 3u}));
}

TEST_F(ParallelSets, RightAnglesAndPerpendicularBisectorsInStepsThatUndoAndRedoRestore) {
    DrawSegments();
    Step(wxS("Add Perpendicular Constraint"), [&] {
        const ktItemLock<ktPerpendicularConstraint> right(document.AddPerpendicularConstraint(Side(0), Side(1)));
        ASSERT_TRUE(right);
        EXPECT_TRUE(right->IsBetween(document.GetEngineObject(Side(1)), document.GetEngineObject(Side(0))));
        // The mark draws solid and thin, its own values.
        EXPECT_EQ(right->GetDisplayProperties().GetLineWidth(right->GetDisplayKind()), 1);
    });
    EXPECT_NEAR(std::fabs(Dot(ktItemLock<ktLine>(Side(0))->GetNumericLine().n.Unit(),
                              ktItemLock<ktLine>(Side(1))->GetNumericLine().n.Unit())
                              .GetValue()),
                0.0, 1e-9);
    // The constraint is the right angle of the two lines: a mark of them is that item.
    EXPECT_TRUE(ktItemLock<ktPerpendicularConstraint>(document.AddPerpendicularAnnotation(Side(1), Side(0))));
    Step(wxS("Add Perpendicular Annotation"), [&] {
        ASSERT_TRUE(ktItemLock<ktPerpendicularAnnotation>(document.AddPerpendicularAnnotation(Side(2), Side(3))));
    });
    Step(wxS("Add Line Infinite"), [&] {
        ASSERT_TRUE(document.AddLineInfinite(s_line(HBReal(1.0), HBReal(0.0), HBReal(-4.0)), {}).lock());
    });
    Step(wxS("Add Perpendicular Bisector Constraint"), [&] {
        const auto line = AllOf<ktLineInfinite>(document).front();
        const ktItemLock<ktPerpendicularBisectorConstraint> bisector(
            document.AddPerpendicularBisectorConstraint(PointNamed(L"E"), PointNamed(L"I"), line));
        ASSERT_TRUE(bisector);
        EXPECT_TRUE(bisector->IsBetween(document.GetEngineObject(PointNamed(L"I")),
                                        document.GetEngineObject(PointNamed(L"E")), HBGObject()));
        ktItemWeakList parents;
        bisector->GetParents(parents, *document.CreateItemLookup());
        ASSERT_EQ(parents.size(), 3u);
        EXPECT_TRUE(SameItem(parents.back(), line));
    });
    // The line is the perpendicular bisector of E and I: both are as far from any of its points.
    const s_line line = AllOf<ktLineInfinite>(document).front()->GetNumericLine();
    const s_point e = ktItemLock<ktPoint>(PointNamed(L"E"))->GetPositionOrOrigin();
    const s_point i = ktItemLock<ktPoint>(PointNamed(L"I"))->GetPositionOrOrigin();
    EXPECT_NEAR((Dot(line.n, s_vector(e)) + line.c).GetValue(), -(Dot(line.n, s_vector(i)) + line.c).GetValue(), 1e-9);
}

TEST_F(ParallelSets, CongruentSegmentsChainIntoOneSetWithTheirMarks) {
    DrawSegments();
    const auto length = [&](int i) {
        const ktItemLock<ktLine> side(Side(i));
        s_point start;
        s_point end;
        side->GetStartPosition(start);
        side->GetEndPosition(end);
        return (end - start).Length().GetValue();
    };
    Step(wxS("Add Congruence Constraint"),
         [&] { ASSERT_TRUE(ktItemLock<ktCongruenceConstraint>(document.AddCongruenceConstraint(Side(0), Side(1), true))); });
    Step(wxS("Add Congruence Constraint"),
         [&] { ASSERT_TRUE(ktItemLock<ktCongruenceConstraint>(document.AddCongruenceConstraint(Side(2), Side(1), true))); });
    const auto sets = AllOf<ktCongruenceConstraint>(document);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0]->GetConstraintObjects().size(), 2u);
    EXPECT_EQ(sets[0]->GetSetNumber(), 1);
    EXPECT_NEAR(length(0), length(1), 1e-9);
    EXPECT_NEAR(length(2), length(1), 1e-9);
    // A mark on a segment of the set is the set; another segment gets its own marks.
    EXPECT_TRUE(SameItem(document.AddCongruenceAnnotation(Side(2)), sets[0]));
    Step(wxS("Add Congruence Annotation"),
         [&] { ASSERT_TRUE(ktItemLock<ktCongruenceAnnotation>(document.AddCongruenceAnnotation(Side(4)))); });
    const std::string text = Comparable(document_text::SnapshotText(document));
    EXPECT_TRUE(std::regex_search(text, std::regex(R"re(<congruence_constraint id="#\d+" draw_index="\d+" index="1">)re")))
        << text;
    EXPECT_EQ(document_text::Count(text, "<congruence_annotation "), 1u);
}

// Three items tie the first to the second and the second to the third in one step; a
// refused second tie still gives the first tie's set, and two refusals give nothing.
TEST_F(ParallelSets, ThreeItemFormsChainTwoTiesInOneStep) {
    DrawSegments();
    Step(wxS("Add Parallel Constraint"), [&] {
        ASSERT_TRUE(ktItemLock<ktParallelConstraint>(document.AddParallelConstraint(Side(0), Side(1), Side(2), true)));
    });
    ASSERT_EQ(Sets().size(), 1u);
    EXPECT_EQ(MembersWith(0), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(Parallel(0, 2));

    // Sides 3 and 4 become congruent; then 2-3 is new and 3-4 is tied already.
    Step(wxS("Add Congruence Constraint"),
         [&] { ASSERT_TRUE(ktItemLock<ktCongruenceConstraint>(document.AddCongruenceConstraint(Side(3), Side(4), true))); });
    Step(wxS("Add Congruence Constraint"), [&] {
        const ktItemLock<ktCongruenceConstraint> set(document.AddCongruenceConstraint(Side(2), Side(3), Side(4), true));
        ASSERT_TRUE(set);
        EXPECT_TRUE(set->ContainsObject(document.GetEngineObject(Side(2))));
    });
    const auto sets = AllOf<ktCongruenceConstraint>(document);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0]->GetConstraintObjects().size(), 2u);

    // Both ties exist: nothing is added and no step is stored.
    const std::size_t entries = Entries();
    EXPECT_TRUE(document.AddParallelConstraint(Side(0), Side(1), Side(2), true).expired());
    EXPECT_TRUE(document.AddCongruenceConstraint(Side(2), Side(3), Side(4), true).expired());
    EXPECT_EQ(Entries(), entries);
}

}  // namespace test_constraint_scenarios
}  // namespace qb
