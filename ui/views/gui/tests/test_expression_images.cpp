// The formula boxes for real items made with the document's add operations, on the
// recording DC (the typeset notation measures text, which needs the display) and on a
// bitmap: where the display sits against the box position, which rectangles it is picked
// by, and what each click edits.

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include <wx/image.h>

#include "doc/items/display/display_properties.h"
#include "doc/items/boxes/expression.h"
#include "doc/model/doc.h"
#include "engine/notation/layout/mui_string.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/edit_request.h"
#include "ui/views/expression_images.h"
#include "ui/views/gui/tests/gui_test_environment.h"
#include "ui/views/item_image_set.h"
#include "ui/views/item_target.h"
#include "ui/views/pin_button.h"
#include "ui/views/tests/item_picture.h"
#include "ui/views/tests/recorded_drawing_fixture.h"
#include "ui/views/tests/views_test_support.h"

namespace qb {
namespace test_expression_images {

using views_test::At;

class ExpressionImageTest : public views_test::RecordedDrawingTest {
protected:

    // An expression showing its definition as its value (mode 1), so nothing waits for
    // an evaluation.
    ktItemWeakRef Expression(double x, double y, const wchar_t* text) {
        const ktItemWeakRef made = document_.AddExpression(At(x, y), MUIRef(new MUIString(text)),
                                                           ktExpression::kDefinitionMode, nullptr, nullptr, 0);
        const ktItemLock<ktExpression> expression(made);
        EXPECT_TRUE(expression && !expression->GetFirstValueExpression().IsEmpty()) << "not parsed";
        return made;
    }
    void Record(const ktItemImage& image, const ktItemWeakRef& item) {
        dc_.GetShapeSet() = dvShapeSet();
        dc_.BeginRecording(0);
        image.Draw(&dc_, &view_, item);
        dc_.EndRecording();
    }
    wxPoint Pixel(double x, double y) const { return RoundToPixel(view_.WorldToDevice(At(x, y))); }
    static void SetHideSymbol(const ktItemWeakRef& item, bool hide) {
        const ktItemLock<ktExpression> expression(item);
        ASSERT_TRUE(expression);
        expression->GetDisplayProperties().SetHideSymbol(hide);
    }
};

TEST_F(ExpressionImageTest, TheDisplayStartsAtTheBoxPositionAndIsPickedAsOneRectangle) {
    const ktItemWeakRef expression = Expression(1, 0.5, L"2*3+1");
    ASSERT_FALSE(expression.expired());
    const ktItemImageSet images = MakeStandardItemImages();
    const auto image = images.GetItemImage(expression);
    ASSERT_NE(std::dynamic_pointer_cast<ktExpressionImage>(image), nullptr);
    Record(*image, expression);

    const dvShapeSet& shapes = dc_.GetShapeSet();
    const std::set<int> layers = views_test::LayersWithShapes(shapes);
    // The notation's own drawing leaves no shapes: only the whole display and the name.
    EXPECT_EQ(layers.count(3), 0u);
    ASSERT_EQ(layers.count(1), 1u);
    EXPECT_EQ(shapes.GetLayerShapes(1).size(), 1u);
    const wxRect whole = shapes.GetLayerBounds(1);
    const wxPoint at = Pixel(1, 0.5);
    // The definition and value run rightwards from the box position, centred on its line.
    EXPECT_LE(whole.x, at.x);
    EXPECT_GT(whole.GetRight(), at.x + 10);
    EXPECT_NEAR(whole.y + whole.height / 2, at.y, 2);
    if (layers.count(2) != 0) {
        // The name part ends at the box position, inside the whole display.
        const wxRect name = shapes.GetLayerBounds(2);
        EXPECT_NEAR(name.GetRight() + 1, at.x, 1);
        EXPECT_TRUE(whole.Contains(name));
    }

    // A click right of the box position lands on the whole display and edits the definition.
    const wxRect click(at.x + 5, at.y, 1, 1);
    const std::set<int> hit = shapes.GetLayersHit(click);
    EXPECT_EQ(hit, std::set<int>{1});
    EXPECT_EQ(image->GetEditKind(), 1);
    const auto target = std::dynamic_pointer_cast<ktRequestTarget>(image->CreateTarget(expression, whole, 1));
    ASSERT_NE(target, nullptr);
    ASSERT_NE(target->GetRequest(), nullptr);
    EXPECT_EQ(target->GetRequest()->GetKind(), ktEditRequest::kExpression);
    EXPECT_FALSE(target->GetRequest()->GetText().empty());
    EXPECT_EQ(target->GetRequest()->GetRect(), whole);
    const auto name = std::dynamic_pointer_cast<ktRequestTarget>(image->CreateTarget(expression, whole, 2));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(name->GetRequest(), nullptr);
    EXPECT_EQ(name->GetRequest()->GetKind(), ktEditRequest::kOutputName);
    const auto other = std::dynamic_pointer_cast<ktRequestTarget>(image->CreateTarget(expression, whole, 5));
    EXPECT_EQ(other, nullptr);
    EXPECT_NE(image->CreateTarget(expression, whole, 5), nullptr);
}

TEST_F(ExpressionImageTest, ShowingTheSymbolAddsTheDefinitionBeforeTheValue) {
    const ktItemWeakRef expression = Expression(0, 0, L"2^10+1");
    ASSERT_FALSE(expression.expired());
    const ktExpressionImage image(ktItemImage::kDefaultSize);
    SetHideSymbol(expression, true);
    Record(image, expression);
    const wxRect valueOnly = dc_.GetShapeSet().GetLayerBounds(1);
    SetHideSymbol(expression, false);
    Record(image, expression);
    const wxRect withDefinition = dc_.GetShapeSet().GetLayerBounds(1);
    ASSERT_FALSE(valueOnly.IsEmpty());
    // Same left end (the box position or the name), the definition and sign added on the right.
    EXPECT_EQ(withDefinition.x, valueOnly.x);
    EXPECT_GT(withDefinition.width, valueOnly.width + 10);
}

TEST_F(ExpressionImageTest, AnAnnotationHasItsLeftEdgeAtTheBoxPositionAndEditsItsText) {
    const ktItemWeakRef note = document_.AddAnnotationExpression(At(-1, 1), MUIRef(new MUIString(L"a+b")));
    ASSERT_FALSE(note.expired());
    const ktItemImageSet images = MakeStandardItemImages();
    const auto image = images.GetItemImage(note);
    ASSERT_NE(std::dynamic_pointer_cast<ktExpressionAnnotationImage>(image), nullptr);
    Record(*image, note);
    const wxRect text = dc_.GetShapeSet().GetLayerBounds(2);
    ASSERT_FALSE(text.IsEmpty());
    const wxPoint at = Pixel(-1, 1);
    EXPECT_NEAR(text.x, at.x, 1);
    EXPECT_NEAR(text.y + text.height / 2, at.y, 1);
    EXPECT_TRUE(dc_.GetShapeSet().HitLayer(wxRect(at.x + 3, at.y, 1, 1), 2));

    EXPECT_EQ(image->GetEditKind(), 2);
    const auto target = std::dynamic_pointer_cast<ktRequestTarget>(image->CreateTarget(note, text, 2));
    ASSERT_NE(target, nullptr);
    ASSERT_NE(target->GetRequest(), nullptr);
    EXPECT_EQ(target->GetRequest()->GetKind(), ktEditRequest::kAnnotation);
    EXPECT_EQ(target->GetRequest()->GetText(), wxString(L"a+b"));
}

TEST_F(ExpressionImageTest, ASelectedFormulaBoxShowsItsPinButtonWhoseClickPinsIt) {
    const ktItemImageSet images = MakeStandardItemImages();
    const ktItemWeakRef boxes[] = {
        Expression(1, 0.5, L"2*3+1"),
        document_.AddAnnotationExpression(At(-1, 1), MUIRef(new MUIString(L"a+b"))),
    };
    for (const ktItemWeakRef& box : boxes) {
        const auto image = images.GetItemImage(box);
        ASSERT_NE(image, nullptr);
        Record(*image, box);
        EXPECT_EQ(views_test::LayersWithShapes(dc_.GetShapeSet()).count(ktExpressionLayer::kPin), 0u);
        box.lock()->SetSelected(true);
        Record(*image, box);
        EXPECT_EQ(views_test::LayersWithShapes(dc_.GetShapeSet()).count(ktExpressionLayer::kPin), 1u);
        int width = 0;
        wxColour colour;
        EXPECT_FALSE(image->GetHighlightStyle(box, ktExpressionLayer::kPin, &width, &colour));

        const auto pin = image->CreateTarget(box, wxRect(), ktExpressionLayer::kPin);
        ASSERT_NE(std::dynamic_pointer_cast<ktPinTarget>(pin), nullptr);
        const bool before = IsItemPinned(*box.lock());
        pin->Click(&document_);
        EXPECT_NE(IsItemPinned(*box.lock()), before);
        EXPECT_EQ(document_.GetCommandProcessor()->GetNames().back(), before ? wxS("Unpin item") : wxS("Pin item"));
        pin->Click(&document_);
        EXPECT_EQ(IsItemPinned(*box.lock()), before);
    }
}

TEST_F(ExpressionImageTest, APinnedExpressionKeepsItsPlaceInTheFigureAnUnpinnedOneItsPlaceOnTheScreen) {
    const ktItemWeakRef pinned = Expression(1, 0.5, L"2*3+1");
    const ktItemWeakRef loose = Expression(-1, -0.5, L"4+1");
    pinned.lock()->GetDisplayProperties().SetPinned(true);
    const ktExpressionImage image(ktItemImage::kDefaultSize);
    // Where the box is drawn from: the name ends there, the definition starts there.
    const auto boxPixel = [&](const ktItemWeakRef& item) {
        Record(image, item);
        return GetExpressionBoxPixel(*ktItemLock<ktExpression>(item), view_);
    };
    const wxPoint pinnedBefore = boxPixel(pinned);
    const wxPoint looseBefore = boxPixel(loose);
    // The figure is dragged across the screen and zoomed.
    view_.Pan(s_vector(HBReal(12.7), HBReal(-6.35)));
    view_.ZoomBy(1.5);
    const wxPoint pinnedAfter = boxPixel(pinned);
    EXPECT_NE(pinnedAfter, pinnedBefore);
    // Where the figure's point (1, 0.5) now is.
    EXPECT_EQ(pinnedAfter, Pixel(1, 0.5));
    EXPECT_EQ(boxPixel(loose), looseBefore);
    EXPECT_NE(Pixel(-1, -0.5), looseBefore);
}

TEST(PinButtonPlace, LeftOfTheDisplayHalfAButtonAwayAndCentred) {
    // Centred on the display's centre row: rows 50 to 69 of an even height centre on 59,
    // rows 50 to 70 on 60.
    const struct {
        wxRect display;
        wxSize button;
        wxPoint topLeft;
    } cases[] = {
        {wxRect(100, 50, 40, 20), wxSize(14, 14), wxPoint(100 - 7 - 14, 59 - 7)},
        {wxRect(100, 50, 40, 21), wxSize(10, 6), wxPoint(100 - 5 - 10, 60 - 3)},
        {wxRect(100, 50, 40, 1), wxSize(9, 9), wxPoint(100 - 4 - 9, 50 - 4)},
        // A picture that could not be read: at the display's left edge.
        {wxRect(100, 50, 40, 20), wxSize(0, 0), wxPoint(100, 59)},
    };
    for (const auto& c : cases) EXPECT_EQ(ktPinButton::LeftOfPosition(c.display, c.button), c.topLeft);
}

TEST(PinButtonPlace, BesideABoxJustOutsideItsTopLeftCorner) {
    EXPECT_EQ(ktPinButton::BesideCornerPosition(wxPoint(100, 50), wxSize(14, 12)), wxPoint(100 - 14 - 3, 50 - 12 - 3));
    EXPECT_EQ(ktPinButton::BesideCornerPosition(wxPoint(100, 50), wxSize(0, 0)), wxPoint(97, 47));
}

TEST_F(ExpressionImageTest, GoneOrForeignItemsDrawNothing) {
    const ktExpressionImage expression(ktItemImage::kDefaultSize);
    const ktExpressionAnnotationImage annotation(ktItemImage::kDefaultSize);
    const ktItemWeakRef point = document_.AddPoint(At(0, 0), HBReal(0.0));
    for (const ktItemWeakRef& item : {ktItemWeakRef(), point}) {
        Record(expression, item);
        EXPECT_TRUE(views_test::LayersWithShapes(dc_.GetShapeSet()).empty());
        Record(annotation, item);
        EXPECT_TRUE(views_test::LayersWithShapes(dc_.GetShapeSet()).empty());
        EXPECT_EQ(expression.CreateTarget(item, wxRect(), 1), nullptr);
    }
}

TEST_F(ExpressionImageTest, FormulaBoxesPicture) {
    const ktItemWeakRef expression = Expression(-1.5, 1, L"3/4+1/2");
    SetHideSymbol(expression, false);
    const ktItemWeakRef note = document_.AddAnnotationExpression(At(-1.5, -1), MUIRef(new MUIString(L"sqrt(x)+1")));
    ASSERT_FALSE(expression.expired() || note.expired());

    constexpr int canvas = 400;
    views_test::ItemPicture drawing(canvas);
    drawing.DrawItems(view_, {expression, note});
    const wxImage picture = drawing.Save("FormulaBoxes");
    // Ink right of each box position, on its line, and none left of the annotation.
    const auto inkIn = [&](int left, int right, int y) {
        int ink = 0;
        for (int x = left; x < right; ++x)
            for (int dy = -6; dy <= 6; ++dy)
                if (picture.GetRed(x, y + dy) < 128) ++ink;
        return ink;
    };
    const wxPoint formula = Pixel(-1.5, 1);
    const wxPoint text = Pixel(-1.5, -1);
    EXPECT_GT(inkIn(formula.x, formula.x + 80, formula.y), 10);
    EXPECT_GT(inkIn(text.x, text.x + 60, text.y), 10);
    EXPECT_EQ(inkIn(text.x - 40, text.x - 2, text.y), 0);
}

}  // namespace test_expression_images
}  // namespace qb
