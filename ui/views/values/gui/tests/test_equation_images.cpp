// The equation images for real items of a real document on the recording DC (the value
// display measures text, which needs the display): an equation
// shows only as its value display at the label position, in layer 1; what picking it edits;
// and which typed equations the constraint's image lets through.

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "doc/items/display/display_properties.h"
#include "doc/items/values/equation.h"
#include "doc/items/values/equation_constraint.h"
#include "doc/model/doc.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/edit_request.h"
#include "ui/views/gui/tests/gui_test_environment.h"
#include "ui/views/item_target.h"
#include "ui/views/tests/recorded_drawing_fixture.h"
#include "ui/views/tests/views_test_support.h"
#include "ui/views/values/equation_images.h"

namespace qb {
namespace test_equation_images {

using views_test::At;

class EquationImageTest : public views_test::RecordedDrawingTest {
protected:

    ktItemWeakRef Circle() {
        return document_.AddCircle(document_.AddPoint(At(0, 0), HBReal(0.0)),
                                   document_.AddPoint(At(1, 0), HBReal(0.0)));
    }
    // The image's drawing of the item, recorded as the draw view's record pass does.
    void Record(const ktItemImage& image, const ktItemWeakRef& item) {
        dc_.BeginRecording(0);
        image.Draw(&dc_, &view_, item);
        dc_.EndRecording();
    }
    // The device centre of the label position.
    wxPoint LabelAt(const ktItemWeakRef& item) const {
        return RoundToPixel(view_.WorldToDevice(ktItemLock<ktEquation>(item)->GetAttachedPosition(false)));
    }
};

TEST_F(EquationImageTest, AMeasureShowsNameSignAndValueCentredOnItsLabelAndPicksItsName) {
    const ktItemWeakRef measure =
        document_.AddEquationMeasure(Circle(), ktEquation::kImplicitForm, 1, nullptr, nullptr, 0, false);
    ASSERT_FALSE(measure.expired());
    const ktEquationMeasureImage image;
    Record(image, measure);
    EXPECT_EQ(views_test::LayersWithShapes(dc_.GetShapeSet()), std::set<int>{1});
    const wxRect box = dc_.GetShapeSet().GetLayerBounds(1);
    ASSERT_FALSE(box.IsEmpty());
    const wxPoint label = LabelAt(measure);
    EXPECT_NEAR(box.x + box.width / 2, label.x, 2);
    EXPECT_NEAR(box.y + box.height / 2, label.y, 2);
    EXPECT_EQ(image.GetEditKind(), -1);
    EXPECT_NE(std::dynamic_pointer_cast<ktOutputNameTarget>(image.CreateTarget(measure, box, 1)), nullptr);
}

TEST_F(EquationImageTest, AConstraintEditsItsEquationAndTakesOnlyEquationsOfItsCurve) {
    const ktItemWeakRef constraint = document_.AddEquationConstraint(
        Circle(), ktEquation::kImplicitForm, ktValuePtr(std::wstring(L"X^2+Y^2=1")));
    ASSERT_FALSE(constraint.expired());
    const ktEquationConstraintImage image;
    Record(image, constraint);
    const wxRect box = dc_.GetShapeSet().GetLayerBounds(1);
    ASSERT_FALSE(box.IsEmpty());
    EXPECT_EQ(image.GetEditKind(), 1);

    const auto target = std::dynamic_pointer_cast<ktRequestTarget>(image.CreateTarget(constraint, box, 1));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetPart(), -1);
    ASSERT_NE(target->GetRequest(), nullptr);
    EXPECT_FALSE(target->GetRequest()->GetText().empty());

    const auto parsed = [](const wchar_t* text) { return ktValuePtr(std::wstring(text)).GetExpression(); };
    EXPECT_EQ(image.ValidateEdit(&document_, constraint, parsed(L"(X-1)^2+Y^2=4"), false), 0);
    EXPECT_NE(image.ValidateEdit(&document_, constraint, parsed(L"Y=2*X+1"), false), 0);
}

}  // namespace test_equation_images
}  // namespace qb
