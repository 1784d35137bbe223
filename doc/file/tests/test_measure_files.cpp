// Circles and the angle, area and radius measures through the document text: saved and
// opened again, undone and redone, with the values their evaluations completed, the
// angle's quadrant, line sides and arc radius, and the element forms the writer produces.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <list>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <wx/app.h>

#include "doc/file/doc_file_io.h"
#include "doc/items/values/angle_measure.h"
#include "doc/items/values/area_measure.h"
#include "doc/items/circle.h"
#include "doc/items/display/display_kinds.h"
#include "doc/items/values/distance.h"
#include "doc/items/values/equation.h"
#include "doc/items/line_items.h"
#include "doc/items/values/perimeter_measure.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/doc_xml_command.h"
#include "doc/model/doc_xml_command_processor.h"
#include "doc/model/results/background_evaluate.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/numeric/math_constants.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/file/tests/temporary_folder_support.h"

namespace qb {
namespace test_measure_files {

namespace fs = std::filesystem;

// UTF-16LE bytes of ASCII text as a narrow string (a byte-order mark is dropped).
std::string MeasureNarrow(const std::vector<unsigned char>& bytes) { return document_text::Narrow(bytes, false); }

std::string Snapshot(const ktDoc& document) {
    std::vector<unsigned char> bytes;
    ktDocFileIO io;
    EXPECT_TRUE(io.WriteSnapshot(document, bytes));
    return MeasureNarrow(bytes);
}

// Item ids differ from one write to the next: number them by first appearance.
std::string IdsNumbered(const std::string& text) {
    static const std::regex reference(R"re(( (?:id|pt1|pt2|center|radius)=")(\d+)")re");
    return document_text::NumberedByFirstAppearance(text, reference);
}

// Evaluation numbers differ from one run of an evaluation to the next.
std::string WithoutEvaluationNumbers(const std::string& text) {
    static const std::regex number(R"re( value_id="-?\d+")re");
    return std::regex_replace(text, number, " value_id=\"#\"");
}

// The start tag that begins with `start`.
std::string StartTag(const std::string& text, const std::string& start) {
    const std::size_t at = text.find(start);
    if (at == std::string::npos) return std::string();
    return text.substr(at, text.find('>', at) - at + 1);
}

template <typename Kind>
std::vector<std::shared_ptr<Kind>> AllOf(const ktDoc& document) {
    std::vector<std::shared_ptr<Kind>> found;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
        if (auto kind = std::dynamic_pointer_cast<Kind>(item)) found.push_back(kind);
    return found;
}

// Waits for the measure's evaluation and delivers it to the document.
ktResult Completed(ktItemSymbolicResult& measure) {
    results_test_support::WaitForEnd(measure.GetEvaluation());
    EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
    while (wxAppConsole::GetInstance() != nullptr && wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
    ktResult result;
    measure.GetCurrentResult(result);
    return result;
}

std::wstring TextOf(const ktResult& result) {
    return result.value.GetExpression(ktValueObject::kRadianForm).ToText(15);
}

// A circle about A through B, its radius measured in real mode and its area symbolically;
// the area of the triangle ABC; the angle between the horizontal axis and the side AC
// symbolically, with a user arc radius, and another of its angles in real mode; the
// triangle's perimeter symbolically and the circle's in real mode.
struct MeasuredFigure {
    ktItemWeakRef a, b, circle, radius, circleArea, triangle, triangleArea, axis, line, rightAngle, otherAngle,
        trianglePerimeter, circlePerimeter;
};

MeasuredFigure DrawMeasuredFigure(ktDoc& document) {
    ktDoc::CommandScope step(&document, wxS("Draw"));
    step.SetDiscard(false);
    MeasuredFigure f;
    f.a = document.AddPoint(s_point(HBReal(1.0), HBReal(2.0)), HBReal(0.0));
    f.b = document.AddPoint(s_point(HBReal(4.0), HBReal(6.0)), HBReal(0.0));
    const ktItemWeakRef c = document.AddPoint(s_point(HBReal(1.0), HBReal(6.0)), HBReal(0.0));
    f.circle = document.AddCircle(f.a, f.b);
    f.radius = document.AddCircleRadiusMeasure(f.circle, 1, nullptr, nullptr, false);
    f.circleArea = document.AddAreaMeasure(f.circle, 0, nullptr, nullptr, false);
    f.triangle = document.AddPolygon(
        std::list<HBGObject>{document.GetEngineObject(f.a), document.GetEngineObject(f.b), document.GetEngineObject(c)},
        {f.a.lock(), f.b.lock(), c.lock()});
    f.triangleArea = document.AddAreaMeasure(f.triangle, 0, nullptr, nullptr, false);
    f.trianglePerimeter = document.AddPerimeterMeasure(f.triangle, 0, nullptr, nullptr, false);
    f.circlePerimeter = document.AddPerimeterMeasure(f.circle, 1, nullptr, nullptr, false);
    f.axis = document.AddHorizontalAxis();
    f.line = document.AddLineSegment(f.a, c);
    f.rightAngle = document.AddAngleMeasure(dvAngleQuadrant(false, true), f.axis, f.line, 0, nullptr, nullptr, false);
    f.otherAngle = document.AddAngleMeasure(dvAngleQuadrant(true, true), f.axis, f.line, 1, nullptr, nullptr, false);
    EXPECT_TRUE(f.circle.lock() && f.radius.lock() && f.circleArea.lock() && f.triangleArea.lock() &&
                f.rightAngle.lock() && f.otherAngle.lock() && f.trianglePerimeter.lock() &&
                f.circlePerimeter.lock());
    if (const ktItemLock<ktAngleMeasure> angle(f.rightAngle); angle) angle->SetUserArcRadius(HBReal(1.5));
    if (const ktItemLock<ktCircleRadiusMeasure> radius(f.radius); radius)
        radius->MoveAttachedTo(s_point(HBReal(2.5), HBReal(4.0)), false);
    return f;
}

class MeasureFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallDocumentFileFormat();
        ktBackgroundEvaluateCancel::Install();
    }
    wxString PathOf(const std::string& name) const { return folder_.PathOf(name); }
    // Every symbolic evaluation of the figure completed and delivered.
    static void CompleteAll(ktDoc& document) {
        document.Recompute(false);
        for (const auto& angle : AllOf<ktAngleMeasure>(document)) Completed(*angle);
        for (const auto& area : AllOf<ktAreaMeasure>(document)) Completed(*area);
        for (const auto& radius : AllOf<ktCircleRadiusMeasure>(document)) Completed(*radius);
        for (const auto& perimeter : AllOf<ktPerimeterMeasure>(document)) Completed(*perimeter);
    }

    temporary_folder::TemporaryFolder folder_{"qb_measure_files_"};
};

TEST_F(MeasureFilesTest, ACircleAndItsMeasuresSurviveSaveAndOpenWithTheirValues) {
    ktDoc original;
    const MeasuredFigure drawn = DrawMeasuredFigure(original);
    CompleteAll(original);
    const ktResult rightAngle = Completed(*ktItemLock<ktAngleMeasure>(drawn.rightAngle));
    ASSERT_EQ(rightAngle.state, ktResult::kStateComplete);
    const ktResult triangleArea = Completed(*ktItemLock<ktAreaMeasure>(drawn.triangleArea));
    ASSERT_EQ(triangleArea.state, ktResult::kStateComplete);
    ASSERT_TRUE(original.OnSaveDocument(PathOf("measured.qb")));

    ktDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(PathOf("measured.qb")));
    original.SetFilename(PathOf("measured.qb"), false);
    // Opening starts the document's results afresh; they come to the same values.
    CompleteAll(opened);
    EXPECT_EQ(WithoutEvaluationNumbers(IdsNumbered(Snapshot(opened))),
              WithoutEvaluationNumbers(IdsNumbered(Snapshot(original))));

    // The circle is about the point named A through the point named B again.
    const auto circles = AllOf<ktCircle>(opened);
    ASSERT_EQ(circles.size(), 1u);
    std::map<std::wstring, HBGObject> points;
    for (const auto& point : AllOf<ktPoint>(opened)) points[point->GetEngineObject().GetNameText()] = point->GetEngineObject();
    EXPECT_TRUE(circles[0]->IsDefinedBy(points.at(L"A"), points.at(L"B")));

    // The symbolic values came back complete from the file: nothing is evaluated again.
    const auto angles = AllOf<ktAngleMeasure>(opened);
    ASSERT_EQ(angles.size(), 2u);
    const auto right = angles[0]->GetValueMode() == 0 ? angles[0] : angles[1];
    EXPECT_FALSE(right->IsPending());
    EXPECT_FALSE(right->NeedsSymbolicUpdate());
    ktResult value;
    right->GetValueResult(value);
    EXPECT_EQ(value.state, ktResult::kStateComplete);
    EXPECT_EQ(TextOf(value), TextOf(rightAngle));
    EXPECT_TRUE(value.value.GetAngleFlag());
    EXPECT_EQ(right->GetAngleQuadrant(), dvAngleQuadrant(false, true));
    EXPECT_TRUE(right->IsArcRadiusSet());
    EXPECT_DOUBLE_EQ(right->GetArcRadius().GetValue(), 1.5);
    EXPECT_EQ(right->GetLineSide(0), ktItemLock<ktAngleMeasure>(drawn.rightAngle)->GetLineSide(0));
    const auto other = right == angles[0] ? angles[1] : angles[0];
    EXPECT_FALSE(other->IsArcRadiusSet());

    bool foundTriangle = false;
    for (const auto& area : AllOf<ktAreaMeasure>(opened)) {
        EXPECT_FALSE(area->IsPending());
        ktResult result;
        area->GetCurrentResult(result);
        EXPECT_EQ(result.state, ktResult::kStateComplete);
        if (TextOf(result) == TextOf(triangleArea)) foundTriangle = true;
    }
    EXPECT_TRUE(foundTriangle);
    // Both perimeters, the symbolic one with its value from the file.
    const ktResult trianglePerimeter = Completed(*ktItemLock<ktPerimeterMeasure>(drawn.trianglePerimeter));
    const auto perimeters = AllOf<ktPerimeterMeasure>(opened);
    ASSERT_EQ(perimeters.size(), 2u);
    const auto symbolicPerimeter = perimeters[0]->GetValueMode() == 0 ? perimeters[0] : perimeters[1];
    EXPECT_FALSE(symbolicPerimeter->NeedsSymbolicUpdate());
    ktResult perimeterValue;
    symbolicPerimeter->GetCurrentResult(perimeterValue);
    EXPECT_EQ(perimeterValue.state, ktResult::kStateComplete);
    EXPECT_EQ(TextOf(perimeterValue), TextOf(trianglePerimeter));
    const auto radii = AllOf<ktCircleRadiusMeasure>(opened);
    ASSERT_EQ(radii.size(), 1u);
    const s_point label = radii[0]->GetAttachedPosition(false);
    EXPECT_NEAR(label.x.GetValue(), 2.5, 1e-9);
    EXPECT_NEAR(label.y.GetValue(), 4.0, 1e-9);
}

TEST_F(MeasureFilesTest, UndoAndRedoBringBackCirclesAndMeasures) {
    ktDoc document;
    const MeasuredFigure drawn = DrawMeasuredFigure(document);
    CompleteAll(document);
    const std::string before = IdsNumbered(Snapshot(document));
    // A second circle, in one more step.
    ASSERT_TRUE(document.AddCircle(drawn.b, drawn.a).lock());
    CompleteAll(document);
    const std::string after = IdsNumbered(Snapshot(document));
    ASSERT_NE(after, before);

    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(AllOf<ktCircle>(document).size(), 1u);
    EXPECT_EQ(AllOf<ktAngleMeasure>(document).size(), 2u);
    EXPECT_EQ(AllOf<ktAreaMeasure>(document).size(), 2u);
    EXPECT_EQ(AllOf<ktCircleRadiusMeasure>(document).size(), 1u);
    CompleteAll(document);
    EXPECT_EQ(WithoutEvaluationNumbers(IdsNumbered(Snapshot(document))), WithoutEvaluationNumbers(before));
    ASSERT_TRUE(document.Redo());
    CompleteAll(document);
    EXPECT_EQ(AllOf<ktCircle>(document).size(), 2u);
    EXPECT_EQ(WithoutEvaluationNumbers(IdsNumbered(Snapshot(document))), WithoutEvaluationNumbers(after));
}

TEST_F(MeasureFilesTest, CompletedValuesComeBackWithTheTextWithoutANewEvaluation) {
    ktDoc original;
    DrawMeasuredFigure(original);
    CompleteAll(original);
    std::vector<unsigned char> bytes;
    ktDocFileIO io;
    ASSERT_TRUE(io.WriteSnapshot(original, bytes));

    // Read as undo reads it: no refresh runs afterwards.
    ktDoc restored;
    {
        ktDoc::CommandScope step(&restored, wxS("Load File"));
        ASSERT_TRUE(io.LoadSnapshot(restored, bytes.data(), bytes.size()));
    }
    const auto angles = AllOf<ktAngleMeasure>(restored);
    ASSERT_EQ(angles.size(), 2u);
    for (const auto& angle : angles) {
        EXPECT_FALSE(angle->IsPending());
        ktResult result;
        angle->GetValueResult(result);
        EXPECT_EQ(result.state, ktResult::kStateComplete);
        EXPECT_TRUE(result.value.GetAngleFlag());
        EXPECT_NE(angle->GetLineSide(0), 0);
    }
    const auto areas = AllOf<ktAreaMeasure>(restored);
    ASSERT_EQ(areas.size(), 2u);
    for (const auto& area : areas) {
        EXPECT_FALSE(area->IsPending());
        ktResult result;
        area->GetCurrentResult(result);
        EXPECT_EQ(result.state, ktResult::kStateComplete);
    }
    // The same text, but for the evaluation numbers: a value taken from the text was
    // never evaluated here.
    EXPECT_EQ(WithoutEvaluationNumbers(IdsNumbered(Snapshot(restored))),
              WithoutEvaluationNumbers(IdsNumbered(Snapshot(original))));
}

// The symbolic measures of the figure whose results did not come with the text: pending,
// running, or incomplete; with `fromValues`, also those holding the result of an
// evaluation (a value stored in the text has no evaluation number, one taken from the
// result cache has the number of the evaluation that made it).
std::size_t EvaluatedAgain(ktDoc& document, bool fromValues = true) {
    std::vector<ktItemSymbolicResult*> symbolic;
    for (const auto& angle : AllOf<ktAngleMeasure>(document))
        if (angle->GetValueMode() == 0) symbolic.push_back(angle.get());
    for (const auto& area : AllOf<ktAreaMeasure>(document))
        if (area->GetValueMode() == 0) symbolic.push_back(area.get());
    for (const auto& perimeter : AllOf<ktPerimeterMeasure>(document))
        if (perimeter->GetValueMode() == 0) symbolic.push_back(perimeter.get());
    std::size_t count = 0;
    for (ktItemSymbolicResult* measure : symbolic) {
        ktResult result;
        measure->GetCurrentResult(result);
        if (measure->IsPending() || measure->GetEvaluation().IsInProgress() || (fromValues && result.index != -1) ||
            result.state != ktResult::kStateComplete)
            ++count;
    }
    EXPECT_EQ(symbolic.size(), 4u);
    return count;
}

// Opening a file and undoing or redoing a step solve the figure read, and its new plan
// must not pass for a change of the figure: the measures keep the results stored with it.
TEST_F(MeasureFilesTest, OpeningAndUndoKeepTheStoredResultsThroughTheFirstSolve) {
    ktDoc original;
    DrawMeasuredFigure(original);
    CompleteAll(original);
    ASSERT_TRUE(original.OnSaveDocument(PathOf("stored.qb")));

    ktDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(PathOf("stored.qb")));
    opened.Recompute(false);  // the first paint's update
    EXPECT_EQ(EvaluatedAgain(opened), 0u);

    // A step that adds a point, then undo and redo of it. (The engine plans the figure
    // anew for the new point, which re-evaluates the measures; the step's text was written
    // meanwhile, so redo takes their results from the result cache.)
    {
        ktDoc::CommandScope step(&opened, wxS("Add Point"));
        ASSERT_FALSE(opened.AddPoint(s_point(HBReal(9.0), HBReal(9.0)), HBReal(0.0)).expired());
        step.SetDiscard(false);
    }
    CompleteAll(opened);
    ASSERT_TRUE(opened.Undo());
    EXPECT_EQ(EvaluatedAgain(opened), 0u);
    ASSERT_TRUE(opened.Redo());
    EXPECT_EQ(EvaluatedAgain(opened, false), 0u);

    // A real change after the read still brings the symbolic results up to date: the
    // triangle's side AB gets a length of its own.
    const auto points = AllOf<ktPoint>(opened);
    ASSERT_GE(points.size(), 2u);
    ASSERT_FALSE(opened.AddDistanceConstraint(points[0], points[1], ktValuePtr(std::wstring(L"5"))).expired());
    opened.Recompute(false);
    EXPECT_GT(EvaluatedAgain(opened), 0u);
    CompleteAll(opened);
}

TEST_F(MeasureFilesTest, ALabelKeptClearOfItsArcKeepsItsPlaceThroughTheText) {
    ktDoc original;
    const MeasuredFigure drawn = DrawMeasuredFigure(original);
    const ktItemLock<ktAngleMeasure> angle(drawn.rightAngle);
    ASSERT_TRUE(angle);
    // As the view leaves it: an arc of radius 2 and a label box 1 by 0.5, the label
    // dropped 3 from the vertex.
    angle->SetArcRadius(HBReal(2.0));
    angle->SetLabelExtent(s_vector(HBReal(1.0), HBReal(0.5)));
    ktAngleGeometry geometry;
    ASSERT_TRUE(angle->GetAngleAttachment()->GetAngleGeometry(*angle, geometry));
    angle->MoveAttachedTo(s_point(geometry.vertex + s_vector(HBReal(3.0), HBReal(3.0))), false);
    const s_point stored = angle->GetAttachedPosition(true);
    std::vector<unsigned char> bytes;
    ktDocFileIO io;
    ASSERT_TRUE(io.WriteSnapshot(original, bytes));

    // Read twice over: the place the stored numbers give does not creep outwards.
    ktDoc restored;
    ASSERT_TRUE(io.LoadSnapshot(restored, bytes.data(), bytes.size()));
    ASSERT_TRUE(io.WriteSnapshot(restored, bytes));
    ktDoc again;
    ASSERT_TRUE(io.LoadSnapshot(again, bytes.data(), bytes.size()));
    for (const auto& measure : AllOf<ktAngleMeasure>(again)) {
        if (measure->GetValueMode() != 0) continue;
        const s_point back = measure->GetAttachedPosition(true);
        EXPECT_NEAR(back.x.GetValue(), stored.x.GetValue(), 1e-9);
        EXPECT_NEAR(back.y.GetValue(), stored.y.GetValue(), 1e-9);
    }
}

// The text holds the points and the label to ten decimals: the label's place worked out
// again from the rounded points lands a rounding error off the place read, which must not
// move the label in the text on every open and save.
TEST_F(MeasureFilesTest, AnAngleLabelOpenedAndSavedThreeTimesKeepsItsText) {
    ktDoc original;
    ktItemWeakRef angleRef;
    {
        ktDoc::CommandScope step(&original, wxS("Draw"));
        step.SetDiscard(false);
        const ktItemWeakRef a = original.AddPoint(s_point(HBReal(1.0 / 7.0), HBReal(2.0 / 3.0)), HBReal(0.0));
        const ktItemWeakRef c = original.AddPoint(s_point(HBReal(5.0 / 3.0), HBReal(std::sqrt(31.0))), HBReal(0.0));
        const ktItemWeakRef axis = original.AddHorizontalAxis();
        const ktItemWeakRef line = original.AddLineSegment(a, c);
        angleRef = original.AddAngleMeasure(dvAngleQuadrant(true, true), axis, line, 1, nullptr, nullptr, false);
    }
    {
        const ktItemLock<ktAngleMeasure> angle(angleRef);
        ASSERT_TRUE(angle);
        angle->MoveAttachedTo(s_point(HBReal(std::sqrt(2.0) * 4.0), HBReal(std::acos(-1.0))), true);
    }
    ktDocFileIO io;
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(io.WriteSnapshot(original, bytes));
    std::vector<std::string> texts{MeasureNarrow(bytes)};
    for (int round = 0; round < 3; ++round) {
        ktDoc opened;
        ASSERT_TRUE(io.LoadSnapshot(opened, bytes.data(), bytes.size()));
        ASSERT_TRUE(io.WriteSnapshot(opened, bytes));
        texts.push_back(MeasureNarrow(bytes));
    }
    ASSERT_NE(StartTag(texts.front(), "<angle_measure "), "");
    // The read place holds against a rounding error, not against a real move.
    ktDoc opened;
    ASSERT_TRUE(io.LoadSnapshot(opened, bytes.data(), bytes.size()));
    const std::vector<std::shared_ptr<ktAngleMeasure>> angles = AllOf<ktAngleMeasure>(opened);
    ASSERT_EQ(angles.size(), 1U);
    const s_point read = angles.front()->GetPositionToStore();
    angles.front()->MoveAttachedTo(s_point(read.x + HBReal(1e-12), read.y), true);
    EXPECT_EQ(angles.front()->GetPositionToStore().x.GetValue(), read.x.GetValue());
    angles.front()->MoveAttachedTo(s_point(read.x + HBReal(0.5), read.y), true);
    EXPECT_NEAR(angles.front()->GetPositionToStore().x.GetValue(), read.x.GetValue() + 0.5, 1e-9);
    for (std::size_t round = 1; round < texts.size(); ++round)
        EXPECT_EQ(IdsNumbered(WithoutEvaluationNumbers(StartTag(texts[round], "<angle_measure "))),
                  IdsNumbered(WithoutEvaluationNumbers(StartTag(texts[round - 1], "<angle_measure "))))
            << "round " << round;
}

TEST_F(MeasureFilesTest, TheElementsCarryTheirAttributesInTheirOrder) {
    ktDoc document;
    DrawMeasuredFigure(document);
    CompleteAll(document);
    const std::string text = IdsNumbered(Snapshot(document));
    // Points are #2 to #4 (the document's own id is #1).
    EXPECT_TRUE(std::regex_match(StartTag(text, "<circle "),
                                 std::regex(R"re(<circle id="#\d+" draw_index="\d+" index="\d+" center="#2" radius="#3"/?>)re")))
        << text;
    EXPECT_TRUE(std::regex_match(
        StartTag(text, "<angle_measure "),
        std::regex(R"re(<angle_measure id="#\d+" name="[^"]*" attach_mode="constant_clearance" x="[-0-9.]+" )re"
                   R"re(y="[-0-9.]+" draw_index="\d+" radius="1.5[0-9]*" type="0" quadrant="2" )re"
                   R"re(line0_side="(positive|negative)" line1_side="(positive|negative)" value_is_valid="1" )re"
                   R"re(value_id="\d+">)re")))
        << StartTag(text, "<angle_measure ");
    EXPECT_TRUE(std::regex_match(
        StartTag(text, "<area_measure "),
        std::regex(R"re(<area_measure id="#\d+" name="[^"]*" attach_mode="constant_clearance" x="[-0-9.]+" )re"
                   R"re(y="[-0-9.]+" draw_index="\d+" type="0" value_is_valid="1" value_id="\d+">)re")))
        << StartTag(text, "<area_measure ");
    EXPECT_TRUE(std::regex_match(
        StartTag(text, "<radius_measure "),
        std::regex(R"re(<radius_measure id="#\d+" name="[^"]*" attach_mode="constant_clearance" x="[-0-9.]+" )re"
                   R"re(y="[-0-9.]+" draw_index="\d+" type="1" value_is_valid="1" value_id="-1">)re")))
        << StartTag(text, "<radius_measure ");
    EXPECT_TRUE(std::regex_match(
        StartTag(text, "<perimeter_measure "),
        std::regex(R"re(<perimeter_measure id="#\d+" name="[^"]*" attach_mode="constant_clearance" x="[-0-9.]+" )re"
                   R"re(y="[-0-9.]+" draw_index="\d+" type="0" value_is_valid="1" value_id="\d+">)re")))
        << StartTag(text, "<perimeter_measure ");
    // The circle stands with the lines, before every measure.
    EXPECT_LT(text.find("<circle "), text.find("<radius_measure "));
}

TEST_F(MeasureFilesTest, AngleAttributesAreReadAsTheFormatSays) {
    // Two lines through the document's own actions, then measures read from text.
    const std::string head =
        "<kt><document>"
        "<point name=\"A\" id=\"1\" x=\"0\" y=\"0\"/><point name=\"B\" id=\"2\" x=\"3\" y=\"0\"/>"
        "<point name=\"C\" id=\"3\" x=\"0\" y=\"4\"/>"
        "<line_segment id=\"4\" pt1=\"1\" pt2=\"2\"/><line_segment id=\"5\" pt1=\"1\" pt2=\"3\"/>";
    const auto angle = [](const std::string& attributes) {
        return "<angle_measure id=\"9\" type=\"1\" " + attributes + "><parent id=\"4\"/><parent id=\"5\"/></angle_measure>";
    };
    const struct {
        std::string attributes;
        dvAngleQuadrant quadrant;
        int first;
        int second;
        bool radius;
    } cases[] = {
        {R"(quadrant="2" line0_side="positive" line1_side="negative" radius="2.5")", {false, true}, 1, -1, true},
        {R"(quadrant="7" line0_side="Positive" line1_side="invalid")", {true, true}, 0, 0, false},
        {R"(quadrant="-1")", {true, true}, 0, 0, false},
        {R"(quadrant="1" radius="")", {true, false}, 0, 0, false},
    };
    for (const auto& c : cases) {
        ktDoc document;
        const std::string text = head + angle(c.attributes) + "</document></kt>";
        ktDocFileIO io;
        ASSERT_TRUE(io.LoadSnapshot(document, reinterpret_cast<const unsigned char*>(text.data()), text.size()))
            << c.attributes;
        const auto angles = AllOf<ktAngleMeasure>(document);
        ASSERT_EQ(angles.size(), 1u) << c.attributes;
        EXPECT_EQ(angles[0]->GetAngleQuadrant(), c.quadrant) << c.attributes;
        EXPECT_EQ(angles[0]->GetLineSide(0), c.first) << c.attributes;
        EXPECT_EQ(angles[0]->GetLineSide(1), c.second) << c.attributes;
        EXPECT_EQ(angles[0]->IsArcRadiusSet(), c.radius) << c.attributes;
    }

    // A measure with one parent only creates nothing; the radius of an earlier element
    // does not carry over to the next.
    ktDoc document;
    const std::string text = head + angle(R"(quadrant="3" radius="4")") +
                             "<angle_measure id=\"10\" type=\"1\" quadrant=\"0\"><parent id=\"4\"/></angle_measure>" +
                             "<angle_measure id=\"11\" type=\"1\" quadrant=\"0\"><parent id=\"4\"/><parent id=\"5\"/>"
                             "</angle_measure></document></kt>";
    ktDocFileIO io;
    ASSERT_TRUE(io.LoadSnapshot(document, reinterpret_cast<const unsigned char*>(text.data()), text.size()));
    const auto angles = AllOf<ktAngleMeasure>(document);
    ASSERT_EQ(angles.size(), 2u);
    int withRadius = 0;
    for (const auto& each : angles) withRadius += each->IsArcRadiusSet() ? 1 : 0;
    EXPECT_EQ(withRadius, 1);
}

TEST_F(MeasureFilesTest, ACircleWithoutItsPointsIsNotRebuilt) {
    ktDoc document;
    const std::string text = "<kt><document><point name=\"A\" id=\"1\" x=\"0\" y=\"0\"/>"
                             "<circle id=\"2\" center=\"1\"/>"
                             "<area_measure id=\"3\" type=\"1\"><parent id=\"2\"/></area_measure>"
                             "</document></kt>";
    ktDocFileIO io;
    ASSERT_TRUE(io.LoadSnapshot(document, reinterpret_cast<const unsigned char*>(text.data()), text.size()));
    EXPECT_TRUE(AllOf<ktCircle>(document).empty());
    EXPECT_TRUE(AllOf<ktAreaMeasure>(document).empty());
}

// Symbolic distances between free points, every value complete, saved and opened: the
// open (with the update the first paint asks for) starts no evaluation, and each measure
// shows the value stored with it, which also stands as its source until the figure
// changes. A change of the figure then evaluates the measures again.
TEST_F(MeasureFilesTest, OpenedDistanceMeasuresShowTheirStoredValuesWithoutAnEvaluation) {
    ktDoc original;
    std::vector<ktItemWeakRef> points;
    {
        ktDoc::CommandScope step(&original, wxS("Draw"));
        step.SetDiscard(false);
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {3.0, 4.0}, {6.0, 1.0}, {2.0, 7.0}})
            points.push_back(original.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)));
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            ASSERT_FALSE(original.AddDistanceMeasure(points[i], points[i + 1], 0, nullptr, nullptr, false).expired());
    }
    original.Recompute(false);
    std::map<std::wstring, std::wstring> stored;
    for (const auto& measure : AllOf<ktDistanceMeasure>(original)) {
        const ktResult result = Completed(*measure);
        ASSERT_EQ(result.state, ktResult::kStateComplete);
        stored[measure->GetResultGenerator().GetOutputName().GetText()] = TextOf(result);
    }
    ASSERT_EQ(stored.size(), 3u);
    ASSERT_TRUE(original.OnSaveDocument(PathOf("distances.qb")));

    ktDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(PathOf("distances.qb")));
    opened.Recompute(false);  // the first paint's update
    EXPECT_EQ(GetRunningEvaluationCount(), 0);
    const auto measures = AllOf<ktDistanceMeasure>(opened);
    ASSERT_EQ(measures.size(), 3u);
    for (const auto& measure : measures) {
        const std::wstring name = measure->GetResultGenerator().GetOutputName().GetText();
        SCOPED_TRACE(wxString(name).ToStdString());
        EXPECT_FALSE(measure->IsPending());
        EXPECT_FALSE(measure->GetEvaluation().HasWorker());
        EXPECT_FALSE(measure->NeedsResultUpdate());
        ktResult result;
        measure->GetCurrentResult(result);
        EXPECT_EQ(result.state, ktResult::kStateComplete);
        EXPECT_EQ(result.index, -1) << "a value from the file, not from an evaluation";
        ASSERT_EQ(stored.count(name), 1u);
        EXPECT_EQ(TextOf(result), stored.at(name));
        EXPECT_EQ(measure->GetEvaluation().GetExpression().GetExpression(ktValueObject::kRadianForm).ToText(15),
                  stored.at(name));
    }

    // A change of the figure (a new point: the engine plans it anew) evaluates the
    // measures again.
    {
        ktDoc::CommandScope step(&opened, wxS("Add Point"));
        ASSERT_FALSE(opened.AddPoint(s_point(HBReal(9.0), HBReal(9.0)), HBReal(0.0)).expired());
        step.SetDiscard(false);
    }
    opened.Recompute(false);
    bool evaluatedAgain = false;
    for (const auto& measure : measures) {
        const ktResult result = Completed(*measure);
        EXPECT_EQ(result.state, ktResult::kStateComplete);
        evaluatedAgain = evaluatedAgain || result.index != -1;
    }
    EXPECT_TRUE(evaluatedAgain);
}

// The state an open stores as its step is the file's own text: undoing back to it gives
// the figure read, and the document's settings stay as they are now, as with any step.
TEST_F(MeasureFilesTest, UndoingBackToTheOpenedFileKeepsThePresentSettings) {
    ktDoc original;
    DrawMeasuredFigure(original);
    CompleteAll(original);
    ktPageSetupData page = original.GetPageSetupData();
    page.marginLeft = 7;
    original.SetPageSetupData(page);
    ASSERT_TRUE(original.OnSaveDocument(PathOf("settings.qb")));

    ktDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(PathOf("settings.qb")));
    opened.Recompute(false);
    EXPECT_EQ(opened.GetPageSetupData().marginLeft, 7);
    ASSERT_NE(opened.GetCommandProcessor(), nullptr);
    ASSERT_EQ(opened.GetCommandProcessor()->GetCount(), 1u);
    const ktDocXmlCommand* loaded = opened.GetCommandProcessor()->GetCurrentCommand();
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->HoldsFileText());
    EXPECT_TRUE(loaded->HasCompressedBytes());
    EXPECT_FALSE(loaded->HasPlainBytes());
    const std::string read = WithoutEvaluationNumbers(IdsNumbered(Snapshot(opened)));

    page.marginLeft = 12;
    opened.SetPageSetupData(page);
    {
        ktDoc::CommandScope step(&opened, wxS("Add Point"));
        ASSERT_FALSE(opened.AddPoint(s_point(HBReal(9.0), HBReal(9.0)), HBReal(0.0)).expired());
        step.SetDiscard(false);
    }
    ASSERT_TRUE(opened.Undo());
    EXPECT_EQ(WithoutEvaluationNumbers(IdsNumbered(Snapshot(opened))), read);
    EXPECT_EQ(opened.GetPageSetupData().marginLeft, 12);
    CompleteAll(opened);
}

// The program's line-equation style for measures while it lives (the per-kind defaults
// made when there are none); the defaults as they were come back afterwards.
class ProgramLineStyle {
  public:
    explicit ProgramLineStyle(int style)
        : created_(!HasDefaultDisplayProperties()),
          saved_(ktDisplayProperties().GetLineEquationStyle(kCalculationDisplayKind)) {
        CreateDefaultDisplayProperties();
        Set(style);
    }
    ~ProgramLineStyle() {
        if (created_)
            DestroyDefaultDisplayProperties();
        else
            Set(saved_);
    }
    ProgramLineStyle(const ProgramLineStyle&) = delete;
    ProgramLineStyle& operator=(const ProgramLineStyle&) = delete;
    static void Set(int style) { ktDisplayProperties::SetDefaultLineEquationStyle(style, kCalculationDisplayKind); }

  private:
    bool created_;
    int saved_;
};

// The line through the points held at (0, 1) and (2, 5): its exact equation is a number
// equation, written in the line-equation style.
ktItemWeakRef HeldLine(ktDoc& document) {
    const ktItemWeakRef a = document.AddPoint(s_point(HBReal(0.0), HBReal(1.0)), HBReal(0.0));
    const ktItemWeakRef b = document.AddPoint(s_point(HBReal(2.0), HBReal(5.0)), HBReal(0.0));
    EXPECT_FALSE(document.AddCoordinateConstraint(a, ktValuePtr(std::wstring(L"(0,1)"))).expired());
    EXPECT_FALSE(document.AddCoordinateConstraint(b, ktValuePtr(std::wstring(L"(2,5)"))).expired());
    return document.AddLineSegment(a, b);
}

std::wstring ShownEquation(ktEquationMeasure& measure) {
    Completed(measure);
    return measure.GetEquationResult().GetValue().GetExpression().ToText(15);
}

// A file keeps the line-equation style it was saved under. Opened where the program shows
// line equations in the other style, the equations that follow their kind's style are
// evaluated again and shown in the program's style; one with a style of its own keeps it.
TEST_F(MeasureFilesTest, AnEquationSavedUnderAnotherLineStyleOpensInTheProgramsStyle) {
    const ProgramLineStyle restore(1);
    // Each style's equation of the line through (0, 1) and (2, 5), as a new measure shows it.
    std::wstring expected[2];
    for (int style : {0, 1}) {
        ProgramLineStyle::Set(style);
        ktDoc reference;
        const ktItemWeakRef line = HeldLine(reference);
        const ktItemLock<ktEquationMeasure> measure(
            reference.AddEquationMeasure(line, ktEquation::kImplicitForm, 0, nullptr, nullptr, style, false));
        ASSERT_TRUE(measure);
        reference.Recompute(false);
        expected[style] = ShownEquation(*measure);
    }
    ASSERT_NE(expected[0], expected[1]);

    const struct {
        int savedUnder;
        int openedUnder;
    } cases[] = {{0, 1}, {1, 0}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.savedUnder << " -> " << c.openedUnder);
        ProgramLineStyle::Set(c.savedUnder);
        {
            ktDoc original;
            const ktItemWeakRef line = HeldLine(original);
            const ktItemLock<ktEquationMeasure> follows(original.AddEquationMeasure(
                line, ktEquation::kImplicitForm, 0, nullptr, nullptr, c.savedUnder, false));
            ASSERT_TRUE(follows);
            // A second line whose measure sets the style the file was saved under itself.
            const ktItemWeakRef other = HeldLine(original);
            const ktItemLock<ktEquationMeasure> own(original.AddEquationMeasure(
                other, ktEquation::kImplicitForm, 0, nullptr, nullptr, c.savedUnder, false));
            ASSERT_TRUE(own);
            ktDisplayProperties properties = own->GetDisplayProperties();
            properties.SetLineEquationStyle(c.savedUnder);
            own->SetDisplayProperties(properties);
            original.Recompute(false);
            EXPECT_EQ(ShownEquation(*follows), expected[c.savedUnder]);
            EXPECT_EQ(ShownEquation(*own), expected[c.savedUnder]);
            ASSERT_TRUE(original.OnSaveDocument(PathOf("styles.qb")));
        }
        ProgramLineStyle::Set(c.openedUnder);
        ktDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(PathOf("styles.qb")));
        const auto measures = AllOf<ktEquationMeasure>(opened);
        ASSERT_EQ(measures.size(), 2u);
        for (const auto& measure : measures) {
            const bool ownStyle =
                measure->GetDisplayProperties().GetPropertyMask().Test(kLineEquationStyleFlag);
            EXPECT_EQ(ShownEquation(*measure), expected[ownStyle ? c.savedUnder : c.openedUnder]) << ownStyle;
        }
    }
}

}  // namespace test_measure_files
}  // namespace qb
