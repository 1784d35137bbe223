// Images under a rotation planned and solved by the engine: each image is joined to its
// source by a pair of image edges, and the plan's image steps reproduce the numeric map.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/construct/point_construction_steps.h"
#include "engine/graph/gellipse.h"
#include "engine/graph/gline.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/transforms.h"

namespace qb {
namespace test_transformation_images {

constexpr double kTol = 1e-9;

class RotationImages : public ::testing::Test {
  protected:
    constraint_engine engine;
    std::vector<HBGObject> keep;
    HBGObject rotation{new grotation(s_point(1, 1), HBReal(0.7))};

    void SetUp() override { engine.AddObject(rotation.get()); }

    template <class T>
    T* Add(T* object) {
        keep.emplace_back(object);
        engine.AddObject(object);
        return object;
    }

    // Held in place: fixed, without the pin a new point carries (the engine's pin
    // switch leaves fixed objects alone).
    static gpoint* Fixed(gpoint* point) {
        point->set_pin(gpin::kFixed, true);
        point->set_pin(gpin::kPinned, false);
        return point;
    }

    // Joins source and image to the rotation by a pair of image edges of weight 2.
    void AddImagePair(gobject* source, gobject* image) {
        auto* s = new gimage(rotation.get(), source, 1, 2);
        auto* i = new gimage(rotation.get(), image, 0, 2);
        gimage::Pair(*s, *i);
        Add(s);
        Add(i);
    }

    const transform& Map() const {
        return static_cast<const grotation&>(*rotation).current_transform();
    }

    // Each half of the pair counts on its own object, so both ends may be planned from the
    // other: the image forwards, the source through the inverse; the image's step is among
    // them.
    void ExpectImageStepsFor(const gobject* source, const gobject* image) {
        bool imagePlanned = false;
        for (construction* step : engine.CurrentPlan()) {
            const auto* imaging = dynamic_cast<construct_transformation_image*>(step);
            if (!imaging) continue;
            const gobject* output = step->output_object().get();
            EXPECT_TRUE(output == source || output == image);
            EXPECT_EQ(imaging->use_inverse(), output == source);
            imagePlanned = imagePlanned || output == image;
        }
        EXPECT_TRUE(imagePlanned);
    }
};

TEST_F(RotationImages, APointsImageIsTheRotatedPoint) {
    gpoint* source = Add(new gpoint(s_point(3, 0)));
    gpoint* image = Add(new gpoint(s_point(-4, 2)));
    AddImagePair(source, image);
    ASSERT_EQ(engine.ResolveConstraints(false), kGraphSolved);
    ExpectImageStepsFor(source, image);
    const s_point expected = transform::ApplyToPoint(Map(), source->as_point());
    EXPECT_NEAR(image->as_point().x.GetValue(), expected.x.GetValue(), kTol);
    EXPECT_NEAR(image->as_point().y.GetValue(), expected.y.GetValue(), kTol);
    EXPECT_TRUE(image->has_flag(gflag::kDefined));
}

// The image relation is one constraint: a fixed source is not over-determined by it (the
// image is constructed from it and the source keeps only its fixing), and a fixed image
// gives its source back through the inverse.
TEST_F(RotationImages, AFixedEndOfAnImagePairIsNotOverDetermined) {
    gpoint* source = Add(Fixed(new gpoint(s_point(3, 0))));
    gpoint* image = Add(new gpoint(s_point(-4, 2)));
    AddImagePair(source, image);
    ASSERT_EQ(engine.ResolveConstraints(false), kGraphSolved);
    EXPECT_NEAR(source->as_point().x.GetValue(), 3.0, kTol);
    const s_point expected = transform::ApplyToPoint(Map(), source->as_point());
    EXPECT_NEAR(image->as_point().x.GetValue(), expected.x.GetValue(), kTol);
    EXPECT_NEAR(image->as_point().y.GetValue(), expected.y.GetValue(), kTol);

    gpoint* freeSource = Add(new gpoint(s_point(1, 5)));
    gpoint* fixedImage = Add(Fixed(new gpoint(s_point(2, -1))));
    AddImagePair(freeSource, fixedImage);
    ASSERT_EQ(engine.ResolveConstraints(false), kGraphSolved);
    EXPECT_NEAR(fixedImage->as_point().x.GetValue(), 2.0, kTol);
    const s_point back = transform::ApplyToPoint(Map().Inverse(), fixedImage->as_point());
    EXPECT_NEAR(freeSource->as_point().x.GetValue(), back.x.GetValue(), kTol);
    EXPECT_NEAR(freeSource->as_point().y.GetValue(), back.y.GetValue(), kTol);
}

TEST_F(RotationImages, ALinesImageIsTheRotatedLine) {
    gline* source = Add(new gline(s_line(HBReal(0.6), HBReal(0.8), HBReal(-2))));
    gline* image = Add(new gline(s_line(HBReal(1), HBReal(0), HBReal(5))));
    AddImagePair(source, image);
    ASSERT_EQ(engine.ResolveConstraints(false), kGraphSolved);
    ExpectImageStepsFor(source, image);
    // The same line up to the orientation the step keeps: parallel normals, and every
    // rotated point of the source lies on the image.
    const s_line got = image->as_line();
    const s_line mapped = transform::ApplyToLine(Map(), source->as_line());
    EXPECT_NEAR((got.n.x * mapped.n.y - got.n.y * mapped.n.x).GetValue(), 0, kTol);
    for (const double t : {-3.0, 0.0, 2.0}) {
        const s_line s = source->as_line();
        const s_point on(-s.c * s.n.x - HBReal(t) * s.n.y, -s.c * s.n.y + HBReal(t) * s.n.x);
        const s_point q = transform::ApplyToPoint(Map(), on);
        EXPECT_NEAR((got.n.x * q.x + got.n.y * q.y + got.c).GetValue(), 0, kTol) << t;
    }
}

TEST_F(RotationImages, AConicsImageHoldsTheRotatedPoints) {
    // x^2/9 + y^2/4 = 1.
    gellipse* source = Add(new gellipse(s_ellipse(HBReal(1.0 / 9), HBReal(0.25), HBReal(0.0),
                                                  HBReal(0.0), HBReal(0.0), HBReal(-1.0))));
    gellipse* image = Add(new gellipse());
    AddImagePair(source, image);
    ASSERT_EQ(engine.ResolveConstraints(false), kGraphSolved);
    ExpectImageStepsFor(source, image);
    const auto& c = image->value().coef;
    for (const double angle : {0.0, 1.0, 2.5, 4.0}) {
        const s_point q =
            transform::ApplyToPoint(Map(), s_point(3 * std::cos(angle), 2 * std::sin(angle)));
        const double x = q.x.GetValue();
        const double y = q.y.GetValue();
        const double value = c[0].GetValue() * x * x + c[1].GetValue() * y * y +
                             2 * c[2].GetValue() * x * y + 2 * c[3].GetValue() * x +
                             2 * c[4].GetValue() * y + c[5].GetValue();
        EXPECT_NEAR(value / std::abs(c[5].GetValue()), 0, kTol) << angle;
    }
}

}  // namespace test_transformation_images
}  // namespace qb
