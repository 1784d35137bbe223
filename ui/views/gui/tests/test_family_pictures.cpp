// One figure of each of the image families that had no picture yet (curves, tangency marks,
// equations), drawn through the standard item images into a bitmap as a screen paint would
// draw them, checked where their geometry puts ink and saved as views-pixels/<name>.png for
// a person to look at.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <wx/image.h>

#include "doc/items/curves/function.h"
#include "doc/items/tangency.h"
#include "doc/items/values/equation.h"
#include "engine/constraint/constraint_engine.h"
#include "ui/draw/dv_dc.h"
#include "ui/views/curve_images.h"
#include "ui/views/item_image.h"
#include "ui/views/item_image_set.h"
#include "ui/views/tests/item_picture.h"
#include "ui/views/tests/recorded_drawing_fixture.h"
#include "ui/views/tests/views_test_support.h"

namespace qb {
namespace test_family_pictures {

using views_test::At;

constexpr int kCanvas = 400;

// A graph y = f(x) over the engine's function object, with nothing of its own.
class GraphOfExpression final : public ktFunction {
public:
    explicit GraphOfExpression(const HBGObject& curve) : ktFunction(curve, HBReal(0.0), HBReal(0.0)) {}
    int GetFunctionKind() const override { return kCartesianKind; }
};

// One world unit is 48 pixels; the world origin is at device (192, 192), y upward.
class FamilyPictureTest : public views_test::RecordedDrawingTest {
protected:
    FamilyPictureTest() : RecordedDrawingTest(kCanvas) {}

    ktItemWeakRef Point(double x, double y) { return document_.AddPoint(At(x, y), HBReal(0.0)); }
    ktItemWeakRef Circle(double x, double y, double r) { return document_.AddCircle(Point(x, y), Point(x + r, y)); }

    // Every item of the document through its standard image on white, anti-aliased as the
    // canvas draws; saved for review.
    wxImage Picture(const std::string& name) {
        views_test::ItemPicture drawing(kCanvas, views_test::ItemPicture::Drawing::kAntiAliased);
        dvDC& dc = drawing.DC();
        for (const ktItemPtr& item : document_.GetItemSet()->DrawOrder().Items()) {
            if (dynamic_cast<ktFunction*>(item.get())) ktFunctionImage::UpdateCache(&dc, &view_, item);
            if (const std::shared_ptr<ktItemImage> image = drawing.Images().GetItemImage(item))
                image->Draw(&dc, &view_, item);
        }
        return drawing.Save(name);
    }
    // Pixels within `radius` of the device point of the world point that are clearly not
    // white.
    int InkNear(const wxImage& picture, double x, double y, int radius = 2) const {
        const wxPoint centre = view_.WorldToDevicePoint(At(x, y));
        int ink = 0;
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                const int px = centre.x + dx;
                const int py = centre.y + dy;
                if (px < 0 || py < 0 || px >= picture.GetWidth() || py >= picture.GetHeight()) continue;
                const int darkest =
                    std::min({picture.GetRed(px, py), picture.GetGreen(px, py), picture.GetBlue(px, py)});
                if (darkest < 200) ++ink;
            }
        }
        return ink;
    }
};

TEST_F(FamilyPictureTest, TheGraphOfAFunctionPassesThroughItsPointsOnly) {
    const SymScalar x(L"x", HBReal(0.0));
    const HBGObject curve = document_.GetEngine()->AddFunction(x * x / SymScalar(2), x);
    document_.GetItemSet()->Insert(std::make_shared<GraphOfExpression>(curve));
    const wxImage picture = Picture("FunctionGraph");
    struct Case {
        double x, y;
        bool ink;
    };
    for (const Case& c : {Case{0, 0, true}, Case{1, 0.5, true}, Case{-2, 2, true}, Case{2.5, 3.125, true},
                          Case{1, 2, false}, Case{-1, -1, false}}) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(InkNear(picture, c.x, c.y) > 0, c.ink);
    }
}

TEST_F(FamilyPictureTest, TangentCirclesShowTheirMarkAtTheContact) {
    // Radii 2 and 1 about (0, 0) and (3, 0): they touch at (2, 0). The mark's box stands on
    // the larger circle's side, half a unit; its dashed line joins the centres.
    const ktItemWeakRef first = Circle(0, 0, 2);
    const ktItemWeakRef second = Circle(3, 0, 1);
    bool accepted = false;
    const HBGObject edge = document_.GetEngine()->AddTangency(document_.GetEngineObject(first),
                                                              document_.GetEngineObject(second), accepted);
    document_.GetItemSet()->Insert(std::make_shared<ktTangency>(edge, ktItemWeakRef()));
    const wxImage withMark = Picture("TangentCircles");
    // Along the join between the centres, inside the larger circle and away from its
    // points: the dashed line.
    int dashes = 0;
    for (double t = 0.3; t < 1.6; t += 0.05) dashes += InkNear(withMark, t, 0, 0) > 0 ? 1 : 0;
    EXPECT_GT(dashes, 5);
    EXPECT_GT(InkNear(withMark, 2, 0), 0);
    // Away from both circles and the mark: white.
    EXPECT_EQ(InkNear(withMark, 0, 3.5), 0);
}

TEST_F(FamilyPictureTest, ACircleEquationIsTypesetAtItsLabel) {
    const ktItemWeakRef circle = Circle(0, 0, 1);
    const ktItemWeakRef measure =
        document_.AddEquationMeasure(circle, ktEquation::kImplicitForm, 1, nullptr, nullptr, 0, false);
    ASSERT_FALSE(measure.expired());
    const wxImage picture = Picture("CircleEquation");
    const s_point label = ktItemLock<ktEquation>(measure)->GetAttachedPosition(false);
    EXPECT_GT(InkNear(picture, label.x.GetValue(), label.y.GetValue(), 10), 10);
    // The circle itself.
    EXPECT_GT(InkNear(picture, 0, -1), 0);
}

}  // namespace test_family_pictures
}  // namespace qb
