// The annotations and constraints of angles and circle radii, and the coordinate,
// direction and vector coefficient items, drawn for real items of a real document on the
// recording DC: the layers each draws, the kind whose colours the mark takes, where the
// value stands, what a click on each part picks and edits, and how typed values are
// checked. A last test draws them all into a bitmap for review.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/image.h>

#include "doc/items/values/angle_annotation.h"
#include "doc/items/values/angle_constraint.h"
#include "doc/items/attached_item.h"
#include "doc/items/circle.h"
#include "doc/items/values/coordinate.h"
#include "doc/items/values/direction.h"
#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/items/symbolic_result.h"
#include "doc/items/values/vector_coefficient.h"
#include "doc/model/doc.h"
#include "engine/notation/layout/mui_string.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/edit_request.h"
#include "ui/views/gui/tests/gui_test_environment.h"
#include "ui/views/tests/item_picture.h"
#include "ui/views/tests/recorded_drawing_fixture.h"
#include "ui/views/item_image_set.h"
#include "ui/views/item_target.h"
#include "ui/views/tests/views_test_support.h"
#include "ui/views/values/angle_images.h"
#include "ui/views/values/coordinate_images.h"
#include "ui/views/values/direction_images.h"
#include "ui/views/values/radius_images.h"
#include "ui/views/values/vector_coefficient_images.h"

namespace qb {
namespace test_value_kind_images {

using views_test::At;
using views_test::PlaceLabel;
using views_test::Html;
using views_test::LayersWithShapes;
using views_test::LinesStartingWith;

constexpr int kReal = ktItemSymbolicResult::kRealMode;

MUIRef Name(const wchar_t* text) { return MUIRef(new MUIString(text)); }
ktValuePtr Value(const wchar_t* text) { return ktValuePtr(std::wstring(text)); }

// The recorded lines drawn with a pen of the colour.
std::vector<std::string> LinesWithPen(const RecordingDC& dc, const std::string& start,
                                      const std::string& colour) {
    std::vector<std::string> found;
    for (const std::string& line : LinesStartingWith(dc, start)) {
        if (line.find("pen=" + colour) != std::string::npos) found.push_back(line);
    }
    return found;
}

// The line colour of the item's own display kind, as the recording DC logs it.
std::string OwnLineColour(const ktItemWeakRef& item) {
    const ktItemLock<ktItem> locked(item);
    return Html(locked->GetDisplayProperties().GetLineColor(locked->GetDisplayKind()));
}

wxPoint Centre(const wxRect& r) { return wxPoint(r.x + r.width / 2, r.y + r.height / 2); }
wxRect PickAt(const wxPoint& p) { return wxRect(p.x - 1, p.y - 1, 3, 3); }

// One world unit is 48 pixels; the world origin is at device (192, 192), y upward; a
// character width of 7 pixels.
class ValueKindImagesTest : public views_test::RecordedDrawingTest {
protected:
    // Two segments from the point given, along +x and +y, four units long.
    std::pair<ktItemWeakRef, ktItemWeakRef> RightAngleAt(double x, double y) {
        const ktItemWeakRef o = document_.AddPoint(At(x, y), HBReal(0.0));
        const ktItemWeakRef a = document_.AddPoint(At(x + 3, y), HBReal(0.0));
        const ktItemWeakRef b = document_.AddPoint(At(x, y + 3), HBReal(0.0));
        return {document_.AddLineSegment(o, a), document_.AddLineSegment(o, b)};
    }
    // The circle about the point through the point r to its right.
    ktItemWeakRef CircleAt(double x, double y, double r) {
        const ktItemWeakRef c = document_.AddPoint(At(x, y), HBReal(0.0));
        const ktItemWeakRef p = document_.AddPoint(At(x + r, y), HBReal(0.0));
        return document_.AddCircle(c, p);
    }
    // A segment from (x, y) to (x + dx, y + dy).
    ktItemWeakRef SegmentAt(double x, double y, double dx, double dy) {
        const ktItemWeakRef a = document_.AddPoint(At(x, y), HBReal(0.0));
        const ktItemWeakRef b = document_.AddPoint(At(x + dx, y + dy), HBReal(0.0));
        return document_.AddLineSegment(a, b);
    }
    wxPoint LabelPixel(const ktItemWeakRef& item) const {
        return view_.WorldToDevicePoint(ktItemLock<ktAttachedItem>(item)->GetAttachedPosition(false));
    }
    // Where a value without a mark stands at its label.
    enum class LabelAnchor { kCentre, kTopLeft };
    // One image of a kind without a mark, with an item it draws and its edit kind.
    struct MarklessCase {
        const char* name;
        const ktItemImage& image;
        ktItemWeakRef item;
        int editKind;
    };
    // Each case draws its value alone in layer 1, no line, at the label and picked there,
    // gives the caller's pen and brush back and has its edit kind.
    void ExpectValueAloneAtLabel(std::initializer_list<MarklessCase> cases, LabelAnchor anchor) {
        for (const MarklessCase& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(DrawRecorded(c.image, c.item), std::set<int>{1});
            EXPECT_TRUE(LinesStartingWith(target_, "line ").empty()) << target_.GetLogText();
            EXPECT_FALSE(LinesStartingWith(target_, "text ").empty());
            const wxRect value = dc_.GetShapeSet().GetLayerBounds(1);
            if (anchor == LabelAnchor::kCentre) {
                EXPECT_NEAR(Centre(value).x, LabelPixel(c.item).x, 1);
                EXPECT_NEAR(Centre(value).y, LabelPixel(c.item).y, 1);
            } else {
                EXPECT_EQ(value.GetTopLeft(), LabelPixel(c.item)) << target_.GetLogText();
            }
            EXPECT_TRUE(dc_.GetShapeSet().HitLayer(PickAt(Centre(value)), 1));
            ExpectCallersPenAndBrush();
            EXPECT_EQ(c.image.GetEditKind(), c.editKind);
        }
    }
    // The request a click on the part of the drawn item gives (empty when none).
    std::shared_ptr<ktEditRequest> RequestOf(const ktItemImage& image, const ktItemWeakRef& item,
                                             int part) {
        const auto target = image.CreateTarget(item, wxRect(1, 2, 3, 4), part);
        if (!target) return nullptr;
        return target->Edit(&document_, &view_);
    }
};

// --- Angles ------------------------------------------------------------------------------

TEST_F(ValueKindImagesTest, AngleAnnotationsAndConstraintsDrawTheirMarkInTheirOwnKind) {
    const auto [a1, a2] = RightAngleAt(0, 0);
    const auto [c1, c2] = RightAngleAt(-3, -3);
    const ktItemWeakRef annotation =
        document_.AddAngleAnnotation(dvAngleQuadrant(true, true), a1, a2, Name(L"a"));
    const ktItemWeakRef constraint =
        document_.AddAngleConstraint(dvAngleQuadrant(true, true), c1, c2, Value(L"pi/2"));
    ASSERT_TRUE(ktItemLock<ktAngleAnnotation>(annotation));
    ASSERT_TRUE(ktItemLock<ktAngleConstraint>(constraint));
    const ktAngleAnnotationImage annotationImage;
    const ktAngleConstraintImage constraintImage;
    struct Case {
        const char* name;
        const ktAngleImage& image;
        ktItemWeakRef item;
    };
    for (const Case& c : {Case{"annotation", annotationImage, annotation},
                          Case{"constraint", constraintImage, constraint}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DrawRecorded(c.image, c.item), (std::set<int>{1, 2}));
        // Two arms and one arc in the item's own line colour, two filled heads.
        const std::string own = OwnLineColour(c.item);
        EXPECT_EQ(LinesWithPen(target_, "line ", own).size(), 2u) << target_.GetLogText();
        EXPECT_EQ(LinesWithPen(target_, "arc ", own).size(), 1u) << target_.GetLogText();
        EXPECT_EQ(LinesStartingWith(target_, "polygon ").size(), 2u) << target_.GetLogText();
        EXPECT_FALSE(LinesStartingWith(target_, "text ").empty()) << "the value";
        ExpectCallersPenAndBrush();
        EXPECT_EQ(c.image.GetEditKind(), 2);
        // A click on the value edits it, a click on the mark selects the arc only.
        const wxRect value = dc_.GetShapeSet().GetLayerBounds(2);
        EXPECT_TRUE(dc_.GetShapeSet().HitLayer(PickAt(Centre(value)), 2));
        EXPECT_TRUE(RequestOf(c.image, c.item, 2));
        EXPECT_TRUE(RequestOf(c.image, c.item, -1));
        EXPECT_FALSE(RequestOf(c.image, c.item, 1));
        const auto mark = c.image.CreateTarget(c.item, wxRect(), 1);
        ASSERT_TRUE(std::dynamic_pointer_cast<ktAngleItemTarget>(mark));
        mark->SelectItem(true);
        EXPECT_TRUE(c.image.GetHighlightStyle(c.item, 1, nullptr, nullptr));
        EXPECT_FALSE(c.image.GetHighlightStyle(c.item, 2, nullptr, nullptr));
        mark->SelectItem(false);
    }
    // The annotation shows and edits its own text; the constraint edits its value as an
    // angle.
    DrawRecorded(annotationImage, annotation);
    EXPECT_EQ(LinesStartingWith(target_, "text \"a\"").size(), 1u) << target_.GetLogText();
    const auto annotationRequest = RequestOf(annotationImage, annotation, 2);
    EXPECT_EQ(annotationRequest->GetKind(), ktEditRequest::kAnnotation);
    EXPECT_EQ(annotationRequest->GetText(), wxString("a"));
    EXPECT_TRUE(std::dynamic_pointer_cast<ktAngleAnnotationTarget>(
        annotationImage.CreateTarget(annotation, wxRect(), 2)));
    const auto constraintRequest = RequestOf(constraintImage, constraint, 2);
    EXPECT_EQ(constraintRequest->GetKind(), ktEditRequest::kSymbolic);
    EXPECT_TRUE(constraintRequest->GetAngleValueFlag());
    EXPECT_EQ(constraintRequest->GetText(),
              wxString(ktItemLock<ktAngleConstraint>(constraint)->GetValueText()));
    EXPECT_EQ(constraintRequest->GetRect(), wxRect(1, 2, 3, 4));
    // Another class gets no target.
    EXPECT_FALSE(annotationImage.CreateTarget(constraint, wxRect(), 2));
    EXPECT_FALSE(constraintImage.CreateTarget(annotation, wxRect(), 2));
}

TEST_F(ValueKindImagesTest, AngleConstraintValuesAreCheckedAsScalarAngles) {
    const auto [c1, c2] = RightAngleAt(0, 0);
    const ktItemWeakRef constraint =
        document_.AddAngleConstraint(dvAngleQuadrant(true, true), c1, c2, Value(L"pi/2"));
    const ktItemWeakRef measure = document_.AddDistanceMeasure(
        document_.AddPoint(At(5, 5), HBReal(0.0)), document_.AddPoint(At(6, 5), HBReal(0.0)), kReal,
        nullptr, nullptr, false);
    const ktAngleConstraintImage image;
    EXPECT_EQ(image.ValidateEdit(&document_, constraint, views_test::Parse(L"pi/3"), true), 0);
    EXPECT_TRUE(services_->messages.empty());
    EXPECT_EQ(image.ValidateEdit(&document_, constraint, views_test::Parse(L"(1,2)"), true),
              services_->answer);
    ASSERT_EQ(services_->messages.size(), 1u);
    EXPECT_EQ(services_->messages.back().text, wxString("Input must be a scalar."));
    ASSERT_TRUE(document_.RenameResult(measure, wxS("r")));
    EXPECT_EQ(image.ValidateEdit(&document_, constraint, views_test::Parse(L"r+1"), false), 1);
}

// --- Circle radii ------------------------------------------------------------------------

TEST_F(ValueKindImagesTest, RadiusAnnotationsAndConstraintsMarkTheRadiusAndEditFromAnyPart) {
    const ktItemWeakRef first = CircleAt(0, 0, 2);
    const ktItemWeakRef second = CircleAt(-2, -2, 1.5);
    const ktItemWeakRef annotation = document_.AddCircleRadiusAnnotation(first, Name(L"r"));
    const ktItemWeakRef constraint = document_.AddCircleRadiusConstraint(second, Value(L"3/2"));
    ASSERT_TRUE(ktItemLock<ktCircleRadiusAnnotation>(annotation));
    ASSERT_TRUE(ktItemLock<ktCircleRadiusConstraint>(constraint));
    PlaceLabel(annotation, At(1, 0));
    PlaceLabel(constraint, At(-2, -1.2));
    const ktCircleRadiusAnnotationImage annotationImage;
    const ktCircleRadiusConstraintImage constraintImage;
    struct Case {
        const char* name;
        const ktCircleRadiusImage& image;
        ktItemWeakRef item;
        int kind;
    };
    for (const Case& c : {Case{"annotation", annotationImage, annotation, kAnnotationDisplayKind},
                          Case{"constraint", constraintImage, constraint, kConstrainDisplayKind}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ktItemLock<ktItem>(c.item)->GetDisplayKind(), c.kind);
        EXPECT_EQ(DrawRecorded(c.image, c.item), (std::set<int>{0, 1}));
        // The radius broken around the value (two pieces) and a filled head, in the item's
        // own kind (a typeset fraction's bar has no brush).
        const std::string own = OwnLineColour(c.item);
        EXPECT_EQ(LinesWithPen(target_, "line ", own + "/1 brush=" + own).size(), 2u)
            << target_.GetLogText();
        EXPECT_EQ(LinesStartingWith(target_, "polygon ").size(), 1u) << target_.GetLogText();
        ExpectCallersPenAndBrush();
        // The value centred on the label.
        const wxRect value = dc_.GetShapeSet().GetLayerBounds(1);
        EXPECT_NEAR(Centre(value).x, LabelPixel(c.item).x, 1);
        EXPECT_NEAR(Centre(value).y, LabelPixel(c.item).y, 1);
        EXPECT_TRUE(dc_.GetShapeSet().HitLayer(PickAt(Centre(value)), 1));
        EXPECT_EQ(c.image.GetEditKind(), 1);
        // The mark edits the value as the value does.
        EXPECT_TRUE(RequestOf(c.image, c.item, 0));
        EXPECT_TRUE(RequestOf(c.image, c.item, 1));
    }
    EXPECT_EQ(RequestOf(annotationImage, annotation, 0)->GetText(), wxString("r"));
    const auto request = RequestOf(constraintImage, constraint, 0);
    EXPECT_EQ(request->GetKind(), ktEditRequest::kSymbolic);
    EXPECT_FALSE(request->GetAngleValueFlag());
    EXPECT_EQ(request->GetText(),
              wxString(ktItemLock<ktCircleRadiusConstraint>(constraint)->GetValueText()));
    EXPECT_TRUE(std::dynamic_pointer_cast<ktCircleRadiusConstraintTarget>(
        constraintImage.CreateTarget(constraint, wxRect(), 0)));
    EXPECT_FALSE(constraintImage.CreateTarget(annotation, wxRect(), 0));

    // A radius must be positive.
    EXPECT_EQ(constraintImage.ValidateEdit(&document_, constraint, views_test::Parse(L"-2"), false), 1);
    EXPECT_EQ(constraintImage.ValidateEdit(&document_, constraint, views_test::Parse(L"2"), false), 0);
    EXPECT_EQ(annotationImage.ValidateEdit(&document_, annotation, views_test::Parse(L"-2"), false), 0);
}

// --- Coordinates -------------------------------------------------------------------------

TEST_F(ValueKindImagesTest, CoordinatesShowOnlyTheirValueAtTheLabel) {
    const ktItemWeakRef p = document_.AddPoint(At(1, 1), HBReal(0.0));
    const ktItemWeakRef q = document_.AddPoint(At(-2, 1), HBReal(0.0));
    const ktItemWeakRef s = document_.AddPoint(At(-2, -2), HBReal(0.0));
    const ktItemWeakRef measure = document_.AddCoordinateMeasure(p, kReal, nullptr, nullptr, false);
    const ktItemWeakRef constraint = document_.AddCoordinateConstraint(q, Value(L"(-2,1)"));
    const ktItemWeakRef annotation = document_.AddCoordinateAnnotation(s, Name(L"P"));
    ASSERT_TRUE(ktItemLock<ktCoordinateMeasure>(measure));
    ASSERT_TRUE(ktItemLock<ktCoordinateConstraint>(constraint));
    ASSERT_TRUE(ktItemLock<ktCoordinateAnnotation>(annotation));
    const ktCoordinateMeasureImage measureImage;
    const ktCoordinateConstraintImage constraintImage;
    const ktCoordinateAnnotationImage annotationImage;
    // No mark: the value alone, centred on the label, one part.
    ExpectValueAloneAtLabel({{"measure", measureImage, measure, -1},
                             {"constraint", constraintImage, constraint, 1},
                             {"annotation", annotationImage, annotation, 1}},
                            LabelAnchor::kCentre);
    // Any click on a measure names its output; on a constraint edits its pair.
    EXPECT_TRUE(std::dynamic_pointer_cast<ktOutputNameTarget>(measureImage.CreateTarget(measure, wxRect(), 0)));
    const auto request = RequestOf(constraintImage, constraint, 5);
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->GetPairFlag());
    EXPECT_EQ(request->GetText(), wxString(ktItemLock<ktCoordinateConstraint>(constraint)->GetValueText()));
    EXPECT_EQ(RequestOf(annotationImage, annotation, 5)->GetText(), wxString("P"));
    EXPECT_EQ(annotationImage.CreateTarget(annotation, wxRect(), 1)->GetPart(), -1);

    // A pair first, then each coordinate.
    EXPECT_EQ(constraintImage.ValidateEdit(&document_, constraint, views_test::Parse(L"3"), true),
              services_->answer);
    ASSERT_EQ(services_->messages.size(), 1u);
    EXPECT_EQ(services_->messages.back().text, wxString("Input must be a coordinate pair."));
    EXPECT_EQ(constraintImage.ValidateEdit(&document_, constraint, views_test::Parse(L"(0.0000005,1)"), false), 1);
    EXPECT_EQ(constraintImage.ValidateEdit(&document_, constraint, views_test::Parse(L"(0,1)"), false), 0);

    // The solver's own coordinate pair: the value with its top-left corner at the label.
    const ktCoordinateImage plain;
    DrawRecorded(plain, measure);
    EXPECT_EQ(dc_.GetShapeSet().GetLayerBounds(1).GetTopLeft(), LabelPixel(measure));
    EXPECT_EQ(plain.GetEditKind(), -1);
}

// --- Directions --------------------------------------------------------------------------

TEST_F(ValueKindImagesTest, ASlopeIsATriangleUnderItsLineAndADirectionAnArcFromTheHorizontal) {
    const ktItemWeakRef rising = SegmentAt(0, 0, 3, 3);
    const ktItemWeakRef other = SegmentAt(-3, -3, 3, 3);
    const ktItemWeakRef slope = document_.AddDirectionMeasure(rising, false, kReal, nullptr, nullptr, false);
    const ktItemWeakRef direction = document_.AddDirectionMeasure(other, true, kReal, nullptr, nullptr, false);
    ASSERT_TRUE(ktItemLock<ktDirectionMeasure>(slope));
    ASSERT_TRUE(ktItemLock<ktDirectionMeasure>(direction));
    const ktDirectionMeasureImage image;

    EXPECT_EQ(DrawRecorded(image, slope), (std::set<int>{1, 2}));
    // The run and the rise, each an arrow with an open head: a shaft and two strokes.
    const std::string own = OwnLineColour(slope);
    EXPECT_EQ(LinesWithPen(target_, "line ", own).size(), 6u) << target_.GetLogText();
    EXPECT_TRUE(LinesStartingWith(target_, "arc ").empty());
    ExpectCallersPenAndBrush();
    // The hypotenuse is 1.5 R along the line: the run ends 1.5 R cos 45 to the right.
    ktDirectionVertexGeometry frame;
    ASSERT_TRUE(ktItemLock<ktDirection>(slope)->GetVertexGeometry(frame));
    const wxPoint vertex = view_.WorldToDevicePoint(s_point(frame.vertex.x, frame.vertex.y));
    const int run = static_cast<int>(std::lround(1.5 * (5 * 7 + 2) / std::sqrt(2.0)));
    EXPECT_EQ(LinesStartingWith(target_, "line " + std::to_string(vertex.x) + "," +
                                             std::to_string(vertex.y) + " " +
                                             std::to_string(vertex.x + run) + ",")
                  .size(),
              1u)
        << target_.GetLogText();

    EXPECT_EQ(DrawRecorded(image, direction), (std::set<int>{1, 2}));
    // Two rays, one arc between them, two filled heads.
    EXPECT_EQ(LinesWithPen(target_, "line ", OwnLineColour(direction)).size(), 2u) << target_.GetLogText();
    EXPECT_EQ(LinesStartingWith(target_, "arc ").size(), 1u) << target_.GetLogText();
    EXPECT_EQ(LinesStartingWith(target_, "polygon ").size(), 2u) << target_.GetLogText();
    EXPECT_FALSE(ktItemLock<ktDirection>(direction)->GetViewMark());
    ExpectCallersPenAndBrush();

    // With the symbol hidden only the value is left to pick.
    ktItemLock<ktItem>(direction)->GetDisplayProperties().SetHideSymbol(true);
    EXPECT_EQ(DrawRecorded(image, direction), std::set<int>{2});
}

TEST_F(ValueKindImagesTest, ANarrowDirectionMovesItsHeadsOutside) {
    // About 3 degrees above the horizontal: the ray ends are far closer than four heads.
    const ktItemWeakRef line = SegmentAt(0, 0, 4, 0.2);
    const ktItemWeakRef direction = document_.AddDirectionMeasure(line, true, kReal, nullptr, nullptr, false);
    const ktDirectionMeasureImage image;
    DrawRecorded(image, direction);
    EXPECT_TRUE(ktItemLock<ktDirection>(direction)->GetViewMark());
    EXPECT_EQ(LinesStartingWith(target_, "arc ").size(), 2u) << target_.GetLogText();
    EXPECT_EQ(LinesStartingWith(target_, "polygon ").size(), 2u) << target_.GetLogText();
}

TEST_F(ValueKindImagesTest, TheMarkAndTheValueOfADirectionAreSelectedAndEditedApart) {
    const ktItemWeakRef first = SegmentAt(0, 0, 3, 2);
    const ktItemWeakRef second = SegmentAt(-3, -3, 3, 1);
    const ktItemWeakRef third = SegmentAt(-3, 2, 2, 1);
    const ktItemWeakRef measure = document_.AddDirectionMeasure(first, true, kReal, nullptr, nullptr, false);
    const ktItemWeakRef constraint = document_.AddDirectionConstraint(second, 1, Value(L"pi/10"));
    const ktItemWeakRef annotation = document_.AddDirectionAnnotation(third, false, Name(L"m"));
    ASSERT_TRUE(ktItemLock<ktDirectionConstraint>(constraint));
    ASSERT_TRUE(ktItemLock<ktDirectionAnnotation>(annotation));
    const ktDirectionMeasureImage measureImage;
    const ktDirectionConstraintImage constraintImage;
    const ktDirectionAnnotationImage annotationImage;

    // The measure: the value names the output, the mark is a plain direction part.
    EXPECT_EQ(measureImage.GetEditKind(), -1);
    EXPECT_TRUE(std::dynamic_pointer_cast<ktOutputNameTarget>(measureImage.CreateTarget(measure, wxRect(), 2)));
    const auto mark = std::dynamic_pointer_cast<ktDirectionItemTarget>(measureImage.CreateTarget(measure, wxRect(), 1));
    ASSERT_TRUE(mark);
    mark->SelectItem(true);
    const ktItemLock<ktDirection> item(measure);
    EXPECT_TRUE(item->IsVertexSelected());
    EXPECT_FALSE(item->IsLabelSelected());
    EXPECT_TRUE(measureImage.GetHighlightStyle(measure, 1, nullptr, nullptr));
    EXPECT_FALSE(measureImage.GetHighlightStyle(measure, 2, nullptr, nullptr));
    ktDirectionItemTarget whole(measure, -1);
    whole.SelectItem(true);
    EXPECT_TRUE(measureImage.GetHighlightStyle(measure, 2, nullptr, nullptr));
    whole.SelectItem(false);
    EXPECT_FALSE(item->IsVertexSelected() || item->IsLabelSelected());

    // The constraint and the annotation edit their value from the value or the whole item.
    for (const ktDirectionImage* image :
         std::initializer_list<const ktDirectionImage*>{&constraintImage, &annotationImage}) {
        const ktItemWeakRef drawn = image == &constraintImage ? constraint : annotation;
        EXPECT_EQ(DrawRecorded(*image, drawn), (std::set<int>{1, 2}));
        EXPECT_EQ(image->GetEditKind(), 2);
        EXPECT_TRUE(RequestOf(*image, drawn, 2));
        EXPECT_TRUE(RequestOf(*image, drawn, -1));
        EXPECT_FALSE(RequestOf(*image, drawn, 1));
    }
    const auto request = RequestOf(constraintImage, constraint, 2);
    EXPECT_TRUE(request->GetAngleValueFlag());
    EXPECT_EQ(request->GetText(), wxString(ktItemLock<ktDirectionConstraint>(constraint)->GetValueText()));
    EXPECT_EQ(RequestOf(annotationImage, annotation, 2)->GetText(), wxString("m"));
    EXPECT_EQ(constraintImage.ValidateEdit(&document_, constraint, views_test::Parse(L"x=1"), false), 1);
    EXPECT_EQ(constraintImage.ValidateEdit(&document_, constraint, views_test::Parse(L"pi/5"), false), 0);
}

// --- Vector coefficients -----------------------------------------------------------------

TEST_F(ValueKindImagesTest, CoefficientsShowTheirValueFromTheLabelsCorner) {
    const ktItemWeakRef u = document_.AddVector(document_.AddPoint(At(0, 0), HBReal(0.0)),
                                                document_.AddPoint(At(2, 1), HBReal(0.0)));
    const ktItemWeakRef v = document_.AddVector(document_.AddPoint(At(-3, -3), HBReal(0.0)),
                                                document_.AddPoint(At(-1, -3), HBReal(0.0)));
    const ktItemWeakRef w = document_.AddVector(document_.AddPoint(At(-3, 2), HBReal(0.0)),
                                                document_.AddPoint(At(-3, 3), HBReal(0.0)));
    const ktItemWeakRef measure = document_.AddCoefficientMeasure(u, kReal, nullptr, nullptr, false);
    const ktItemWeakRef constraint = document_.AddCoefficientConstraint(v, Value(L"(2,0)"));
    const ktItemWeakRef annotation = document_.AddCoefficientAnnotation(w, Name(L"u"));
    ASSERT_TRUE(ktItemLock<ktVectorCoefficientMeasure>(measure));
    ASSERT_TRUE(ktItemLock<ktVectorCoefficientConstraint>(constraint));
    ASSERT_TRUE(ktItemLock<ktVectorCoefficientAnnotation>(annotation));
    const ktVectorCoefficientMeasureImage measureImage;
    const ktVectorCoefficientConstraintImage constraintImage;
    const ktVectorCoefficientAnnotationImage annotationImage;
    ExpectValueAloneAtLabel({{"measure", measureImage, measure, -1},
                             {"constraint", constraintImage, constraint, 1},
                             {"annotation", annotationImage, annotation, 1}},
                            LabelAnchor::kTopLeft);
    EXPECT_TRUE(std::dynamic_pointer_cast<ktOutputNameTarget>(measureImage.CreateTarget(measure, wxRect(), 1)));
    const auto request = RequestOf(constraintImage, constraint, 1);
    ASSERT_TRUE(request);
    EXPECT_FALSE(request->GetAngleValueFlag());
    EXPECT_EQ(RequestOf(annotationImage, annotation, 1)->GetText(), wxString("u"));
    EXPECT_EQ(constraintImage.ValidateEdit(&document_, constraint, views_test::Parse(L"3"), true),
              services_->answer);
    ASSERT_EQ(services_->messages.size(), 1u);
    EXPECT_EQ(services_->messages.back().text, wxString("Input must be a vector."));
    EXPECT_EQ(constraintImage.ValidateEdit(&document_, constraint, views_test::Parse(L"(0,1)"), false), 0);
}

// --- All of them in one picture ----------------------------------------------------------

TEST(ValueKindImagesPixels, AnnotatedAndConstrainedFigure) {
    views_test::ViewsTestSetup setup;
    ktScopedViewServices installed(std::make_shared<views_test::FakeViewServices>());
    ktDisplayProperties::InitFactoryDefaults();
    constexpr int canvas = 480;
    ViewTransform view;
    view.SetResolution(96, 96);
    view.SetWorldOriginOnPage(s_point(HBReal(2.5 * 25.4), HBReal(2.5 * 25.4)));
    view.SetVisibleDeviceRect(wxRect(0, 0, canvas, canvas));

    ktDoc document;
    std::vector<ktItemWeakRef> items;
    const auto point = [&](double x, double y) {
        items.push_back(document.AddPoint(At(x, y), HBReal(0.0)));
        return items.back();
    };
    const auto add = [&](const ktItemWeakRef& item) {
        items.push_back(item);
        return item;
    };
    // A right angle annotated at the origin, a circle with its radius fixed, a slope, a
    // coordinate pair and a vector's coefficients.
    const ktItemWeakRef o = point(0, 0);
    const ktItemWeakRef a = add(document.AddLineSegment(o, point(3, 0)));
    const ktItemWeakRef b = add(document.AddLineSegment(o, point(1.5, 2.6)));
    add(document.AddAngleAnnotation(dvAngleQuadrant(true, true), a, b, Name(L"\u03B1")));
    const ktItemWeakRef circle = add(document.AddCircle(point(-2.5, -2), point(-1.5, -2)));
    const ktItemWeakRef radius = add(document.AddCircleRadiusConstraint(circle, Value(L"1")));
    PlaceLabel(radius, At(-2.5, -1.5));
    const ktItemWeakRef slope = add(document.AddDirectionMeasure(add(document.AddLineSegment(point(-4, 1.5), point(-2, 3))),
                                                                 false, kReal, nullptr, nullptr, false));
    const ktItemWeakRef p = point(2, -2);
    add(document.AddCoordinateMeasure(p, kReal, nullptr, nullptr, false));
    const ktItemWeakRef vector = add(document.AddVector(point(0.5, -3.5), point(2.5, -3)));
    add(document.AddCoefficientAnnotation(vector, Name(L"v")));

    views_test::ItemPicture drawing(canvas);
    drawing.DrawItems(view, items);
    const wxImage picture = drawing.Save("AnnotatedAndConstrainedFigure");

    // The pixels within 3 of the point that pass the test.
    const auto count = [&](const wxPoint& centre, const auto& test) {
        int found = 0;
        for (int x = centre.x - 3; x <= centre.x + 3; ++x) {
            for (int y = centre.y - 3; y <= centre.y + 3; ++y) {
                if (x < 0 || y < 0 || x >= canvas || y >= canvas) continue;
                found += test(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y)) ? 1 : 0;
            }
        }
        return found;
    };
    const auto ink = [](int r, int g, int b) { return r < 250 || g < 250 || b < 250; };
    // Each value stands at its label position.
    for (const ktItemWeakRef& item : {radius, slope}) {
        const s_point label = ktItemLock<ktAttachedItem>(item)->GetAttachedPosition(false);
        EXPECT_GT(count(view.WorldToDevicePoint(label), ink), 0) << GetImageClassName(GetImageClass(item));
    }
    // The radius constraint's value is written in the constraint's colour.
    const ktColour constrain =
        ktItemLock<ktItem>(radius)->GetDisplayProperties().GetLineColor(kConstrainDisplayKind);
    const auto near = [&](int r, int g, int b) {
        const wxColour c = ToWxColour(constrain);
        return std::abs(r - c.Red()) < 40 && std::abs(g - c.Green()) < 40 && std::abs(b - c.Blue()) < 40;
    };
    const s_point label = ktItemLock<ktAttachedItem>(radius)->GetAttachedPosition(false);
    EXPECT_GT(count(view.WorldToDevicePoint(label), near), 0);
    // The angle's arc crosses its bisector (30 degrees) at least 5 K + 2 pixels from the
    // vertex.
    const wxPoint vertex = view.WorldToDevicePoint(At(0, 0));
    int arc = 0;
    for (int d = 30; d < 60; d += 3) {
        arc += count(wxPoint(vertex.x + static_cast<int>(d * 0.866), vertex.y - d / 2), ink);
    }
    EXPECT_GT(arc, 0) << "the angle's arc";
}

}  // namespace test_value_kind_images
}  // namespace qb
