// What the view does when the engine transforms the whole model (the first length typed
// into a figure rescales it about one of its points): the figure stays where it was on the
// page and the screen, names keep their distance on paper, the axis lines stay the
// coordinate axes, and the view transform reads the model's new coordinates.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "doc/items/attached_item.h"
#include "doc/items/attachment_behavior.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/model/doc_frame_services.h"
#include "doc/model/item_set.h"
#include "engine/graph/gobject.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/figure/tests/figure_test_support.h"

namespace qb {
namespace test_model_transform {

using figure_test::HeadlessFigure;

// Keeps the transforms the document hands to its views.
class TransformLog : public ktDocFrameServices {
public:
    void QueueTransformChanged(ktDoc&, const ktTransformEventRecord& record) override { records.push_back(record); }
    std::vector<ktTransformEventRecord> records;
};

std::vector<std::shared_ptr<ktPointAttachment>> NameLabels(ktDoc& document) {
    std::vector<std::shared_ptr<ktPointAttachment>> found;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items()) {
        const auto* attached = dynamic_cast<const ktAttachedItem*>(item.get());
        if (const auto behavior =
                attached ? std::dynamic_pointer_cast<ktPointAttachment>(attached->GetBehavior()) : nullptr)
            found.push_back(behavior);
    }
    return found;
}

s_point PlaceOf(const ktItemWeakRef& point) {
    return std::dynamic_pointer_cast<ktPoint>(point.lock())->GetEngineObject()->as_point();
}

struct FirstLength {
    const char* what;
    double ax, ay, bx, by;  // the two ends, the distance between them is typed
    double typed;
    bool withAxis;          // a horizontal axis line in the figure
};

class ModelTransformTest : public ::testing::TestWithParam<FirstLength> {};

TEST_P(ModelTransformTest, TheFigureAndItsNamesStayOnThePaperWhileTheCoordinatesChange) {
    const FirstLength& c = GetParam();
    HeadlessFigure figure;
    auto views = std::make_shared<TransformLog>();
    figure.document.SetFrameServices(views);
    ktItemWeakRef axis;
    if (c.withAxis) axis = figure.document.AddHorizontalAxis();
    const ktItemWeakRef a = figure.Point(c.ax, c.ay);
    const ktItemWeakRef b = figure.Point(c.bx, c.by);
    const ktItemWeakRef third = figure.Point(c.ax + 1.5, c.ay + 2.5);
    const std::vector<ktItemWeakRef> points = {a, b, third};
    const auto labels = NameLabels(figure.document);
    ASSERT_EQ(labels.size(), 3u) << "every point has its name beside it";
    for (const auto& label : labels) label->SetOffset(s_vector(HBReal(0.4), HBReal(-0.3)));

    const ViewTransform& t = *figure.view.GetTransform();
    std::vector<s_point> before;
    for (const ktItemWeakRef& p : points) before.push_back(t.WorldToPage(PlaceOf(p)));
    const double unitScale = t.GetUnitScale();
    const s_point origin = t.GetWorldOriginOnPage();

    ASSERT_TRUE(
        figure.document.AddDistanceConstraint(a, b, ktValuePtr(SymExpression(SymScalar(HBReal(c.typed))))).lock());
    ASSERT_EQ(views->records.size(), 1u) << "the first length rescales the whole figure";
    const ktTransformEventRecord record = views->records[0];
    const double factor = c.typed / std::hypot(c.bx - c.ax, c.by - c.ay);
    EXPECT_NEAR(record.scale.GetValue(), factor, 1e-12);
    // The model moved: without the view's part the figure would jump on the page.
    EXPECT_GT(std::hypot((t.WorldToPage(PlaceOf(b)).x - before[1].x).GetValue(),
                         (t.WorldToPage(PlaceOf(b)).y - before[1].y).GetValue()),
              1.0);

    figure.view.CompensateModelTransform(record);
    EXPECT_NEAR(t.GetUnitScale(), unitScale / factor, 1e-12 * unitScale);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const s_point now = t.WorldToPage(PlaceOf(points[i]));
        EXPECT_NEAR(now.x.GetValue(), before[i].x.GetValue(), 1e-9) << "point " << i;
        EXPECT_NEAR(now.y.GetValue(), before[i].y.GetValue(), 1e-9) << "point " << i;
    }
    // The world's origin moved on the page by what the model's translation was on paper.
    const s_vector moved = t.WorldToPageVector(record.translation);
    EXPECT_NEAR(t.GetWorldOriginOnPage().x.GetValue(), (origin.x - moved.x).GetValue(), 1e-9);
    EXPECT_NEAR(t.GetWorldOriginOnPage().y.GetValue(), (origin.y - moved.y).GetValue(), 1e-9);
    // Names: world offsets grow with the model, so their paper distance stays.
    for (const auto& label : labels) {
        EXPECT_NEAR(label->GetOffset().x.GetValue(), 0.4 * factor, 1e-12);
        EXPECT_NEAR(label->GetOffset().y.GetValue(), -0.3 * factor, 1e-12);
    }
    if (c.withAxis) {
        // Still the line y = 0 of the new coordinates, where the view draws its ticks.
        s_line line = axis.lock()->GetEngineObject()->as_line();
        line.Normalize();
        EXPECT_NEAR(line.n.x.GetValue(), 0.0, 1e-9);
        EXPECT_NEAR(line.c.GetValue(), 0.0, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(FirstLengths, ModelTransformTest,
                         ::testing::Values(FirstLength{"GrowsThreefold", 1, 1, 3, 1, 6, false},
                                           FirstLength{"ShrinksToAQuarter", -2, 0.5, 2, 3.5, 1.25, false},
                                           FirstLength{"GrowsWithAnAxisLine", 1, 2, 1, 4, 5, true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(ModelTransformNotices, AFactorThatIsNoPositiveNumberChangesNothing) {
    HeadlessFigure figure;
    const ViewTransform& t = *figure.view.GetTransform();
    const double unitScale = t.GetUnitScale();
    const s_point origin = t.GetWorldOriginOnPage();
    for (const double factor : {0.0, -2.0, std::nan(""), HUGE_VAL}) {
        const ktTransformEventRecord record{HBReal(factor), s_vector(HBReal(3.0), HBReal(1.0)), transform()};
        figure.view.CompensateModelTransform(record);
        EXPECT_EQ(t.GetUnitScale(), unitScale) << factor;
        EXPECT_EQ(t.GetWorldOriginOnPage().x.GetValue(), origin.x.GetValue()) << factor;
    }
}

}  // namespace test_model_transform
}  // namespace qb
