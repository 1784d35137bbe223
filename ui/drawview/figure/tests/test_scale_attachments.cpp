// What scaling the geometry does to items placed beside their parents: labels keep their
// distance on paper (their world offsets shrink as the unit scale grows), while the
// dimension lines of distance constraints and measures keep their world placement.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "doc/items/attached_item.h"
#include "doc/items/attachment_behavior.h"
#include "doc/items/values/distance.h"
#include "doc/model/item_set.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/figure/tests/figure_test_support.h"

namespace qb {
namespace test_scale_attachments {

using figure_test::HeadlessFigure;

template <class Behavior>
std::vector<std::shared_ptr<Behavior>> BehaviorsOf(ktDoc& document) {
    std::vector<std::shared_ptr<Behavior>> found;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items()) {
        const auto* attached = dynamic_cast<const ktAttachedItem*>(item.get());
        if (const auto behavior = attached ? std::dynamic_pointer_cast<Behavior>(attached->GetBehavior()) : nullptr)
            found.push_back(behavior);
    }
    return found;
}

TEST(ScaleAttachmentsTest, LabelsKeepTheirPaperDistanceAndDistanceDimensionLinesStay) {
    HeadlessFigure figure;
    const ktItemWeakRef a = figure.Point(0, 0);
    const ktItemWeakRef b = figure.Point(3, 0);
    const ktItemWeakRef c = figure.Point(0, 4);
    ASSERT_TRUE(figure.document.AddDistanceConstraint(a, b, ktValuePtr(SymExpression(SymScalar(HBReal(3.0))))).lock());
    ASSERT_TRUE(figure.document.AddDistanceMeasure(a, c, 1, nullptr, nullptr, false).lock());

    const auto labels = BehaviorsOf<ktPointAttachment>(figure.document);
    const auto dimensions = BehaviorsOf<ktTwoPointAttachment>(figure.document);
    ASSERT_GE(labels.size(), 3u) << "every point has its name beside it";
    ASSERT_EQ(dimensions.size(), 2u);
    for (const auto& label : labels) label->SetOffset(s_vector(HBReal(1.0), HBReal(0.5)));
    for (const auto& dimension : dimensions) dimension->SetNormalDistance(HBReal(1.0));

    // One step up: a label at (1, 0.5) world units moves to (1, 0.5) / sqrt 2.
    figure.view.AdjustAttachedItemsForScale(1.0, std::sqrt(2.0));
    for (const auto& label : labels) {
        EXPECT_NEAR(label->GetOffset().x.GetValue(), 1 / std::sqrt(2.0), 1e-12);
        EXPECT_NEAR(label->GetOffset().y.GetValue(), 0.5 / std::sqrt(2.0), 1e-12);
    }
    for (const auto& dimension : dimensions) EXPECT_EQ(dimension->GetNormalDistance().GetValue(), 1.0);

    // A new unit scale below 1e-8 leaves everything where it is.
    figure.view.AdjustAttachedItemsForScale(1.0, 1e-9);
    for (const auto& label : labels) EXPECT_NEAR(label->GetOffset().x.GetValue(), 1 / std::sqrt(2.0), 1e-12);
}

}  // namespace test_scale_attachments
}  // namespace qb
