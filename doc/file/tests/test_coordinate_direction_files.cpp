// Coordinate, direction (slope) and vector-coefficient items through the document text:
// each add is one step that undo and redo take back and bring again; a figure with all
// nine kinds reads back as it was written; the elements carry their attributes in their
// order; and older or unusual forms are read as the format says.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <wx/app.h>

#include "doc/file/doc_file_io.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/items/values/coordinate.h"
#include "doc/items/values/direction.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/vector.h"
#include "doc/items/values/vector_coefficient.h"
#include "doc/model/doc.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/geometry/sym_point.h"
#include "engine/notation/layout/mui_string.h"

namespace qb {
namespace test_coordinate_direction_files {

// Item ids and evaluation numbers differ from one write to the next: number the ids by
// first appearance and hide the evaluation numbers.
std::string Comparable(const std::string& text) {
    static const std::regex evaluation(R"re( value_id="-?\d+")re");
    return std::regex_replace(document_text::WithIdsNumbered(text), evaluation, " value_id=\"#\"");
}

template <typename Kind>
std::vector<std::shared_ptr<Kind>> AllOf(const ktDoc& document) {
    std::vector<std::shared_ptr<Kind>> found;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
        if (auto kind = std::dynamic_pointer_cast<Kind>(item)) found.push_back(kind);
    return found;
}

std::string StartTagOf(const std::string& text, const std::string& start) {
    const std::size_t at = text.find(start);
    if (at == std::string::npos) return std::string();
    return text.substr(at, text.find('>', at) - at + 1);
}

void Complete(ktItemSymbolicResult& measure) {
    results_test_support::WaitForEnd(measure.GetEvaluation());
    EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
    while (wxAppConsole::GetInstance() != nullptr && wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
}

// Every symbolic evaluation of the figure completed and delivered.
void CompleteAll(ktDoc& document) {
    document.Recompute(false);
    for (const auto& m : AllOf<ktCoordinateMeasure>(document)) Complete(*m);
    for (const auto& m : AllOf<ktDirectionMeasure>(document)) Complete(*m);
    for (const auto& m : AllOf<ktVectorCoefficientMeasure>(document)) Complete(*m);
}

ktValuePtr PointValue(double x, double y) {
    return ktValuePtr(SymExpression(SymPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y)))));
}
ktValuePtr VectorValue(double x, double y) {
    return ktValuePtr(SymExpression(SymVector(SymScalar(HBReal(x)), SymScalar(HBReal(y)), false)));
}
MUIRef Name(const wchar_t* text) { return MUIRef(new MUIString(text)); }

s_vector Components(const ktResult& result) {
    const SymExpression value = result.value.GetExpression(ktValueObject::kRadianForm);
    const auto* vector = dynamic_cast<const SymVector*>(value.Object());
    return vector != nullptr ? vector->ToNumeric() : s_vector(HBReal(-99.0), HBReal(-99.0));
}

class CoordinateDirectionFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallDocumentFileFormat();
        ktBackgroundEvaluateCancel::Install();
        document.SetDocIO(std::make_shared<ktDocFileIO>());
    }

    // The document's text as a reading of it writes it again.
    std::string Text() { return Canonical(document); }
    static std::string Canonical(ktDoc& source) {
        CompleteAll(source);
        std::vector<unsigned char> bytes;
        ktDocFileIO io;
        EXPECT_TRUE(io.WriteSnapshot(source, bytes));
        ktDoc reading;
        EXPECT_TRUE(io.LoadSnapshot(reading, bytes.data(), bytes.size()));
        CompleteAll(reading);
        return Comparable(document_text::SnapshotText(reading));
    }
    static bool Load(ktDoc& target, const std::string& text) {
        ktDocFileIO io;
        return io.LoadSnapshot(target, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    }
    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }
    wxString LastEntry() { return document.GetCommandProcessor()->GetNames().back(); }

    ktItemWeakRef PointAt(double x, double y) {
        return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0));
    }
    // Items are rebuilt by undo and redo: find them again by their place.
    ktItemWeakRef PointNear(double x, double y) {
        for (const auto& point : AllOf<ktPoint>(document)) {
            const s_point at = point->GetPositionOrOrigin();
            if (std::fabs(at.x.GetValue() - x) < 1e-6 && std::fabs(at.y.GetValue() - y) < 1e-6) return point;
        }
        return {};
    }
    ktItemWeakRef SegmentFrom(double x, double y) {
        for (const auto& segment : AllOf<ktLineSegment>(document)) {
            s_point start;
            segment->GetStartPosition(start);
            if (!std::dynamic_pointer_cast<ktVector>(segment) && std::fabs(start.x.GetValue() - x) < 1e-6 &&
                std::fabs(start.y.GetValue() - y) < 1e-6)
                return segment;
        }
        return {};
    }
    ktItemWeakRef VectorFrom(double x, double y) {
        for (const auto& vector : AllOf<ktVector>(document)) {
            s_point start;
            vector->GetStartPosition(start);
            if (std::fabs(start.x.GetValue() - x) < 1e-6 && std::fabs(start.y.GetValue() - y) < 1e-6) return vector;
        }
        return {};
    }

    // Points (1, 1), (6, 6), a segment from (0, 0) to (2, 1), another from (3, 0) to
    // (5, 1) and a third from (6, 0) to (7, 2), vectors from (0, 4) to (1, 6) and from
    // (4, 4) to (5, 4).
    void DrawFigure() {
        ktDoc::CommandScope step(&document, wxS("Draw"));
        step.SetDiscard(false);
        PointAt(1, 1);
        PointAt(6, 6);
        document.AddLineSegment(PointAt(0, 0), PointAt(2, 1));
        document.AddLineSegment(PointAt(3, 0), PointAt(5, 1));
        document.AddVector(PointAt(0, 4), PointAt(1, 6));
        document.AddVector(PointAt(4, 4), PointAt(5, 4));
        document.AddLineSegment(PointAt(6, 0), PointAt(7, 2));
    }

    // One step: the action changes the text in one undo entry named `name`; undo gives
    // the text before back, redo the text after.
    void Step(const wxString& name, const std::function<void()>& action) {
        document_text::ExpectOneUndoableStep(document, [this] { return Text(); }, name, action);
    }

    ktDoc document;
};

TEST_F(CoordinateDirectionFiles, EachAddIsOneStepThatUndoAndRedoTakeBackAndBringAgain) {
    DrawFigure();
    Step(wxS("Add Coordinate Measure"), [&] {
        ASSERT_TRUE(document.AddCoordinateMeasure(PointNear(1, 1), 0, nullptr, nullptr, false).lock());
    });
    Step(wxS("Add Slope Measure"), [&] {
        ASSERT_TRUE(document.AddDirectionMeasure(SegmentFrom(0, 0), false, 0, nullptr, nullptr, false).lock());
    });
    Step(wxS("Add Coefficient Measure"), [&] {
        ASSERT_TRUE(document.AddCoefficientMeasure(VectorFrom(0, 4), 1, nullptr, nullptr, false).lock());
    });
    Step(wxS("Add Coordinate Constraint"), [&] {
        ASSERT_TRUE(document.AddCoordinateConstraint(PointNear(6, 6), PointValue(6, 6)).lock());
    });
    Step(wxS("Add Direction Constraint"), [&] {
        ASSERT_TRUE(document.AddDirectionConstraint(SegmentFrom(3, 0), 1, ktValuePtr(std::wstring(L"pi/6"))).lock());
    });
    Step(wxS("Add Coefficient Constraint"), [&] {
        ASSERT_TRUE(document.AddCoefficientConstraint(VectorFrom(4, 4), VectorValue(1, 0)).lock());
    });
    Step(wxS("Add Coordinate Annotation"), [&] {
        ASSERT_TRUE(document.AddCoordinateAnnotation(PointNear(0, 0), Name(L"P")).lock());
    });
    Step(wxS("Add Slope Annotation"), [&] {
        ASSERT_TRUE(document.AddDirectionAnnotation(SegmentFrom(6, 0), false, Name(L"m")).lock());
    });
}

TEST_F(CoordinateDirectionFiles, AFigureWithAllNineKindsReadsBackAsItWasWritten) {
    DrawFigure();
    const ktItemWeakRef slope = document.AddDirectionMeasure(SegmentFrom(0, 0), false, 1, nullptr, nullptr, false);
    document.AddCoordinateMeasure(PointNear(1, 1), 1, nullptr, nullptr, false);
    document.AddCoefficientMeasure(VectorFrom(0, 4), 0, nullptr, nullptr, false);
    document.AddCoordinateConstraint(PointNear(6, 6), PointValue(6, 6));
    document.AddDirectionConstraint(SegmentFrom(3, 0), 0, ktValuePtr(std::wstring(L"1/2")));
    document.AddCoefficientConstraint(VectorFrom(4, 4), VectorValue(1, 0));
    document.AddCoordinateAnnotation(PointNear(0, 0), Name(L"P"));
    const ktItemWeakRef other = document.AddLineSegment(PointNear(0, 4), PointNear(4, 4));
    const ktItemWeakRef angle = document.AddDirectionAnnotation(other, true, Name(L"a"));
    document.AddCoefficientAnnotation(document.AddVector(PointNear(2, 1), PointNear(1, 1)), Name(L"v"));
    ASSERT_EQ(AllOf<ktCoordinate>(document).size() + AllOf<ktDirection>(document).size() +
                  AllOf<ktVectorCoefficient>(document).size(),
              9u);
    // A vertex slid along its line and a label placed by hand keep their places.
    ktItemLock<ktDirection>(slope)->SetVertexOffset(HBReal(0.75));
    ktItemLock<ktDirection>(angle)->MoveAttachedTo(s_point(HBReal(2.0), HBReal(5.5)), true);
    ktItemLock<ktDirection>(angle)->SetAttachMode(ktAttachedItem::kConstantDistance, true);
    CompleteAll(document);

    const std::string written = Canonical(document);
    ktDoc reading;
    ASSERT_TRUE(Load(reading, document_text::SnapshotText(document)));
    EXPECT_EQ(Canonical(reading), written);
    // A label is read back where it was written, however often the text is read.
    EXPECT_EQ(StartTagOf(Comparable(document_text::SnapshotText(reading)), "<vector_constraint "),
              StartTagOf(Comparable(document_text::SnapshotText(document)), "<vector_constraint "));

    const auto directions = AllOf<ktDirection>(reading);
    ASSERT_EQ(directions.size(), 3u);
    int slopes = 0;
    for (const auto& direction : directions) slopes += direction->GetDirectionType() == 0 ? 1 : 0;
    EXPECT_EQ(slopes, 2);
    const auto measures = AllOf<ktDirectionMeasure>(reading);
    ASSERT_EQ(measures.size(), 1u);
    EXPECT_DOUBLE_EQ(measures[0]->GetVertexOffset().GetValue(), 0.75);
    const auto annotations = AllOf<ktDirectionAnnotation>(reading);
    ASSERT_EQ(annotations.size(), 1u);
    EXPECT_EQ(annotations[0]->GetAttachMode(), ktAttachedItem::kConstantDistance);
    EXPECT_EQ(annotations[0]->GetLabel()->ToLinearText(), L"a");
    const auto constraints = AllOf<ktDirectionConstraint>(reading);
    ASSERT_EQ(constraints.size(), 1u);
    EXPECT_FALSE(constraints[0]->GetValue().GetAngleFlag());
    EXPECT_EQ(AllOf<ktVectorCoefficientAnnotation>(reading).front()->GetAttachMode(),
              ktAttachedItem::kConstantClearance);
}

TEST_F(CoordinateDirectionFiles, TheElementsCarryTheirAttributesInTheirOrder) {
    DrawFigure();
    document.AddCoordinateMeasure(PointNear(1, 1), 1, nullptr, nullptr, false);
    document.AddDirectionMeasure(SegmentFrom(0, 0), false, 0, nullptr, nullptr, false);
    document.AddCoefficientMeasure(VectorFrom(0, 4), 1, nullptr, nullptr, false);
    document.AddCoordinateConstraint(PointNear(6, 6), PointValue(6, 6));
    document.AddCoefficientConstraint(VectorFrom(4, 4), VectorValue(1, 0));
    document.AddDirectionConstraint(SegmentFrom(3, 0), 1, ktValuePtr(std::wstring(L"pi/6")));
    document.AddCoefficientAnnotation(document.AddVector(PointNear(2, 1), PointNear(1, 1)), Name(L"v"));
    CompleteAll(document);
    const std::string text = Comparable(document_text::SnapshotText(document));
    const struct {
        const char* start;
        const char* pattern;
    } elements[] = {
        // A numeric measure of a point carries no result.
        {"<coordinate_measure ",
         R"re(<coordinate_measure id="#\d+" name="[^"]*" attach_mode="constant_clearance" x="[-0-9.]+" y="[-0-9.]+" draw_index="\d+" type="1">)re"},
        {"<direction_measure ",
         R"re(<direction_measure id="#\d+" name="[^"]*" attach_mode="constant_clearance" x="[-0-9.]+" y="[-0-9.]+" draw_index="\d+" angle_slide="[-0-9.]+" direction_type="slope" type="0" value_is_valid="1" value_id="#">)re"},
        {"<vector_measure ",
         R"re(<vector_measure id="#\d+" name="[^"]*" x="[-0-9.]+" y="[-0-9.]+" draw_index="\d+" type="1">)re"},
        {"<coordinate_constraint ",
         R"re(<coordinate_constraint id="#\d+" draw_index="\d+" index="-?\d+" attach_mode="constant_clearance" x="[-0-9.]+" y="[-0-9.]+">)re"},
        {"<direction_constraint ",
         R"re(<direction_constraint id="#\d+" index="-?\d+" attach_mode="constant_clearance" x="[-0-9.]+" y="[-0-9.]+" draw_index="\d+" angle_slide="[-0-9.]+" direction_type="angle">)re"},
        {"<vector_constraint ",
         R"re(<vector_constraint id="#\d+" index="-?\d+" x="[-0-9.]+" y="[-0-9.]+" draw_index="\d+">)re"},
        {"<vector_annotation ",
         R"re(<vector_annotation id="#\d+" index="-?\d+" x="[-0-9.]+" y="[-0-9.]+" draw_index="\d+">)re"},
    };
    for (const auto& element : elements)
        EXPECT_TRUE(std::regex_match(StartTagOf(text, element.start), std::regex(element.pattern)))
            << StartTagOf(text, element.start);
}

TEST_F(CoordinateDirectionFiles, UnusualAndOlderFormsAreReadAsTheFormatSays) {
    const std::string head =
        "<kt><document>"
        "<point name=\"A\" id=\"1\" x=\"0\" y=\"0\"/><point name=\"B\" id=\"2\" x=\"2\" y=\"1\"/>"
        "<line_segment id=\"4\" pt1=\"1\" pt2=\"2\"/>";
    const std::string tail = "</document></kt>";
    // The direction type: only exactly "slope" is a slope; the stored value follows it.
    const struct {
        const char* attribute;
        int type;
    } types[] = {{R"(direction_type="slope")", 0}, {R"(direction_type="Slope")", 1}, {"", 1}};
    for (const auto& c : types) {
        ktDoc reading;
        ASSERT_TRUE(Load(reading, head + "<direction_measure id=\"9\" type=\"0\" value_is_valid=\"1\" " +
                                      c.attribute + "><parent id=\"4\"/><symscalar name=\"value\"><![CDATA[<math><cn>0.5</cn></math>]]></symscalar>"
                                                    "</direction_measure>" + tail));
        const auto measures = AllOf<ktDirectionMeasure>(reading);
        ASSERT_EQ(measures.size(), 1u) << c.attribute;
        EXPECT_EQ(measures[0]->GetDirectionType(), c.type) << c.attribute;
        ktResult result;
        measures[0]->GetCurrentResult(result);
        EXPECT_EQ(result.state, ktResult::kStateComplete) << c.attribute;
        EXPECT_EQ(result.value.GetAngleFlag(), c.type == 1) << c.attribute;
    }

    // Older coordinate measures: both halves valid give the point; one half falls through
    // to the cached result (none here).
    const std::string older =
        "<symscalar name=\"value_x\"><![CDATA[<math><cn>3</cn></math>]]></symscalar>"
        "<symscalar name=\"value_y\"><![CDATA[<math><cn>4</cn></math>]]></symscalar>";
    const struct {
        const char* attributes;
        bool stored;
    } coordinates[] = {
        {R"(type="0" value_x_is_valid="1" value_y_is_valid="1")", true},
        {R"(type="0" value_x_is_valid="1")", false},
        {R"(type="1" value_x_is_valid="1" value_y_is_valid="1")", false},
    };
    for (const auto& c : coordinates) {
        ktDoc reading;
        ASSERT_TRUE(Load(reading, head + "<coordinate_measure id=\"9\" " + c.attributes + "><parent id=\"2\"/>" +
                                      older + "</coordinate_measure>" + tail));
        const auto measures = AllOf<ktCoordinateMeasure>(reading);
        ASSERT_EQ(measures.size(), 1u) << c.attributes;
        if (!c.stored) continue;
        ktResult result;
        measures[0]->GetCurrentResult(result);
        ASSERT_EQ(result.state, ktResult::kStateComplete) << c.attributes;
        EXPECT_DOUBLE_EQ(Components(result).x.GetValue(), 3.0);
        EXPECT_DOUBLE_EQ(Components(result).y.GetValue(), 4.0);
        EXPECT_FALSE(measures[0]->IsPending());
    }

    // An older coordinate constraint with both halves is added with their point; with one
    // half it has no value and is refused.
    ktDoc both;
    ASSERT_TRUE(Load(both, head + "<coordinate_constraint id=\"9\"><parent id=\"2\"/>" + older +
                               "</coordinate_constraint>" + tail));
    const auto fixed = AllOf<ktCoordinateConstraint>(both);
    ASSERT_EQ(fixed.size(), 1u);
    ktResult value;
    fixed[0]->GetCurrentResult(value);
    EXPECT_DOUBLE_EQ(Components(value).x.GetValue(), 3.0);
    EXPECT_DOUBLE_EQ(Components(value).y.GetValue(), 4.0);
    ktDoc half;
    ASSERT_TRUE(Load(half, head + "<coordinate_constraint id=\"9\"><parent id=\"2\"/>"
                                  "<symscalar name=\"value_x\"><![CDATA[<math><cn>3</cn></math>]]></symscalar></coordinate_constraint>" + tail));
    EXPECT_TRUE(AllOf<ktCoordinateConstraint>(half).empty());

    // A direction constraint without a type is an angle; one parent too many drops it.
    ktDoc angle;
    ASSERT_TRUE(Load(angle, head + "<direction_constraint id=\"9\" angle_slide=\"0.5\"><parent id=\"4\"/>"
                                   "<symscalar name=\"value\"><![CDATA[<math><cn>1</cn></math>]]></symscalar></direction_constraint>"
                                   "<direction_annotation id=\"10\"><parent id=\"4\"/><parent id=\"1\"/>"
                                   "</direction_annotation>" + tail));
    const auto constraints = AllOf<ktDirectionConstraint>(angle);
    ASSERT_EQ(constraints.size(), 1u);
    EXPECT_EQ(constraints[0]->GetDirectionType(), 1);
    EXPECT_TRUE(constraints[0]->GetValue().GetAngleFlag());
    EXPECT_DOUBLE_EQ(constraints[0]->GetVertexOffset().GetValue(), 0.5);
    EXPECT_TRUE(AllOf<ktDirectionAnnotation>(angle).empty());
}

}  // namespace test_coordinate_direction_files
}  // namespace qb
