// The transform images drawn for real transforms of a real document on the recording DC:
// every kind has its image in the standard set, the symbols go to layer 0 and the values
// of rotations and dilations to layer 1, the symbols stand at their defining objects, and
// the caller's pen and brush come back.

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include <wx/image.h>

#include "doc/items/display/display_properties.h"
#include "doc/items/transforms.h"
#include "doc/model/doc.h"
#include "engine/expr/sym_expression.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/gui/tests/gui_test_environment.h"
#include "ui/views/tests/item_picture.h"
#include "ui/views/tests/recorded_drawing_fixture.h"
#include "ui/views/item_image_set.h"
#include "ui/views/tests/views_test_support.h"
#include "ui/views/transform_images.h"

namespace qb {
namespace test_transform_images {

using views_test::At;
using views_test::LayersWithShapes;

// One world unit is 48 pixels; the world origin is at device (192, 192), y upward.
class TransformImageTest : public views_test::RecordedDrawingTest {
protected:
    ktItemWeakRef Point(double x, double y) { return document_.AddPoint(At(x, y), HBReal(0.0)); }
    // A small square of device pixels around the device image of a world point.
    wxRect Around(const s_point& world) const {
        const s_point device = view_.WorldToDevice(world);
        return wxRect(static_cast<int>(device.x.GetValue()) - 3, static_cast<int>(device.y.GetValue()) - 3, 7, 7);
    }
};

TEST_F(TransformImageTest, EveryTransformKindIsDrawnByItsOwnImage) {
    const ktItemWeakRef centre = Point(0, 0);
    const ktItemWeakRef a = Point(1, 0);
    const ktItemWeakRef v = document_.AddVector(Point(-2, -2), Point(0, -2));
    const ktItemWeakRef axis = document_.AddLineSegment(Point(2, -1), Point(2, 1));
    const ktItemImageSet images = MakeStandardItemImages();
    struct Case {
        const char* what;
        ktItemWeakRef item;
        const char* imageClass;
        std::set<int> layers;
    };
    const std::vector<Case> cases = {
        {"rotation", document_.AddRotation({a}, centre, ktValuePtr(std::wstring(L"pi/2"))), "ktRotationImage", {0, 1}},
        {"dilation", document_.AddDilation({a}, centre, ktValuePtr(std::wstring(L"2"))), "ktDilationImage", {0, 1}},
        {"translation", document_.AddTranslation({a}, v), "ktTranslationImage", {0}},
        {"reflection", document_.AddReflection({a}, axis), "ktReflectionImage", {0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ASSERT_FALSE(test.item.expired());
        const std::shared_ptr<ktItemImage> image = images.GetImage(GetImageClass(test.item));
        ASSERT_TRUE(image);
        EXPECT_STREQ(GetImageClassName(GetImageClass(test.item)), test.imageClass);
        EXPECT_EQ(DrawRecorded(*image, test.item), test.layers);
        ExpectCallersPenAndBrush();
    }
}

TEST_F(TransformImageTest, SymbolsStandAtTheirDefiningObjects) {
    const ktItemWeakRef centre = Point(0, 0);
    const ktItemWeakRef a = Point(1, 1);
    const ktItemWeakRef axis = document_.AddLineSegment(Point(2, -1), Point(2, 1));

    // The reflection's square stands on the mirror's middle, (2, 0); its corners are two
    // character widths from there, so the middle itself is left free.
    const ktItemWeakRef reflection = document_.AddReflection({a}, axis);
    const ktReflectionImage reflectionImage;
    DrawRecorded(reflectionImage, reflection);
    const dvShapeSet& shapes = dc_.GetShapeSet();
    EXPECT_FALSE(shapes.HitLayer(Around(At(-1, 0)), 0));
    bool nearMiddle = false;
    for (int dx = -20; dx <= 20 && !nearMiddle; dx += 2)
        nearMiddle = shapes.HitLayer(wxRect(static_cast<int>(view_.WorldToDevice(At(2, 0)).x.GetValue()) + dx,
                                            static_cast<int>(view_.WorldToDevice(At(2, 0)).y.GetValue()) - 1, 2, 2),
                                     0);
    EXPECT_TRUE(nearMiddle);

    // The dilation's cross of arrows is centred on its centre point.
    const ktItemWeakRef dilation = document_.AddDilation({a}, centre, ktValuePtr(std::wstring(L"3")));
    const ktDilationImage dilationImage;
    DrawRecorded(dilationImage, dilation);
    EXPECT_TRUE(dc_.GetShapeSet().HitLayer(Around(At(0, 0)), 0));
    EXPECT_FALSE(dc_.GetShapeSet().HitLayer(Around(At(1, 1)), 0));
}

// The rotation's symbol is an open three-quarter circle with a filled head: drawn on a real
// bitmap, the inside of the circle stays blank, so the centre point and the angle's value
// beside it show through. The bitmap is kept as views-pixels/RotationSymbol.png.
TEST_F(TransformImageTest, TheRotationSymbolLeavesTheInsideOfItsCircleBlank) {
    constexpr int kSize = 384;
    const ktItemWeakRef centre = Point(0, 0);
    const ktItemWeakRef rotation = document_.AddRotation({Point(1, 0)}, centre, ktValuePtr(std::wstring(L"pi/2")));
    ASSERT_FALSE(rotation.expired());
    const ktRotationImage image;
    views_test::ItemPicture drawing(kSize);
    image.Draw(&drawing.DC(), &view_, rotation);
    const wxImage picture = drawing.Save("RotationSymbol");

    const auto inked = [&](int x, int y) {
        return picture.GetRed(x, y) != 255 || picture.GetGreen(x, y) != 255 || picture.GetBlue(x, y) != 255;
    };
    const wxPoint c = view_.WorldToDevicePoint(At(0, 0));
    // Straight up from the centre: blank for a while, then the arc.
    int firstInk = 0;
    for (int dy = 1; dy < 60 && firstInk == 0; ++dy)
        if (inked(c.x, c.y - dy)) firstInk = dy;
    EXPECT_GT(firstInk, 8) << "the circle is not filled";
    // Around the centre itself nothing is drawn.
    int around = 0;
    for (int dx = -3; dx <= 3; ++dx)
        for (int dy = -3; dy <= 3; ++dy) around += inked(c.x + dx, c.y + dy);
    EXPECT_EQ(around, 0);
}

// A dilation's factor and a rotation's angle typed in place: one finite number that names
// no measurement and is no equation; each refusal reports the first rule it breaks.
TEST_F(TransformImageTest, AFactorOrAngleTypedInPlaceMustBeOneFiniteNumberOfTheFigure) {
    const ktItemWeakRef centre = Point(0, 0);
    const ktItemWeakRef a = Point(1, 0);
    const ktItemWeakRef measure =
        document_.AddDistanceMeasure(Point(2, 2), Point(3, 2), 1, nullptr, nullptr, false);
    ASSERT_TRUE(document_.RenameResult(measure, wxS("r")));
    const ktDilationImage dilationImage;
    const ktRotationImage rotationImage;
    const struct {
        const char* what;
        const ktCentralTransformImage& image;
        ktItemWeakRef item;
    } transforms[] = {
        {"dilation", dilationImage, document_.AddDilation({a}, centre, ktValuePtr(std::wstring(L"2")))},
        {"rotation", rotationImage, document_.AddRotation({a}, centre, ktValuePtr(std::wstring(L"pi/2")))},
    };
    const struct {
        const wchar_t* typed;
        const char* message;  // empty: accepted
    } cases[] = {
        {L"3/2", ""},
        {L"pi/3", ""},
        {L"(1,2)", "Input must be a scalar."},
        {L"1/0", "Input must be a valid number."},
        {L"r+1", "Constraints cannot contain measurement or expression names."},
        {L"x=2", "Input cannot be an equation."},
    };
    for (const auto& transform : transforms) {
        ASSERT_FALSE(transform.item.expired()) << transform.what;
        for (const auto& c : cases) {
            services_->messages.clear();
            const int verdict = transform.image.ValidateEdit(&document_, transform.item,
                                                             views_test::Parse(c.typed), true);
            const wxString expected = wxString::FromUTF8(c.message);
            if (expected.empty()) {
                EXPECT_EQ(verdict, ktItemImage::kAcceptEdit) << transform.what << " " << c.typed;
                EXPECT_TRUE(services_->messages.empty()) << transform.what << " " << c.typed;
            } else {
                EXPECT_NE(verdict, ktItemImage::kAcceptEdit) << transform.what << " " << c.typed;
                ASSERT_EQ(services_->messages.size(), 1u) << transform.what << " " << c.typed;
                EXPECT_EQ(services_->messages.back().text, expected) << transform.what << " " << c.typed;
            }
        }
    }
}

TEST_F(TransformImageTest, ATransformWhoseDefiningItemIsGoneDrawsNothing) {
    const ktItemWeakRef centre = Point(0, 0);
    const ktItemWeakRef a = Point(1, 0);
    const ktItemWeakRef v = document_.AddVector(Point(-2, -2), Point(0, -2));
    const ktItemLock<ktTranslation> translation(document_.AddTranslation({a}, v));
    ASSERT_TRUE(translation);
    // A translation that has lost its vector (the parent reference no longer resolves).
    translation->SetParent(ktItemWeakRef(), 0);
    const ktTranslationImage image;
    EXPECT_TRUE(DrawRecorded(image, translation.GetReference()).empty());
    EXPECT_TRUE(target_.GetLogText().empty());
    EXPECT_TRUE(DrawRecorded(image, ktItemWeakRef()).empty());
    // An item of another class is no translation.
    EXPECT_TRUE(DrawRecorded(image, centre).empty());
}

}  // namespace test_transform_images
}  // namespace qb
