// Faults the user's property walk found, each kept as the smallest figure that showed it.

#include <gtest/gtest.h>

#include "doc/file/tests/edited_document_support.h"
#include "doc/items/congruence.h"

namespace qb {
namespace test_user_walk_faults {

using edited_document::AllOf;

class UserWalkFaults : public edited_document::EditedDocument {
  protected:
    ktItemWeakRef Point(double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }
    int EngineObjects() {
        int count = 0;
        for (gobject* object : document.GetEngine()->Objects().live())
            if (object != nullptr) ++count;
        return count;
    }
};

// A congruence the figure cannot take (CA held at right angles to AD, |AD| fixed, and CA
// made as long as DC) fails to solve; the draw view relaxes it. Its tie had no value, and
// the removal passed over ties without one, so the tie and its auxiliary distances stayed
// in the engine with no item: invisible, unsaved, yet still constraining the figure.
TEST_F(UserWalkFaults, RelaxingACongruenceThatFailedToSolveTakesItsTieOutOfTheEngine) {
    const ktItemWeakRef a = Point(-6, -5.3);
    const ktItemWeakRef c = Point(-6, 0.8);
    const ktItemWeakRef d = Point(5.8, -0.1);
    const ktItemWeakRef dc = document.AddLineSegment(d, c);
    const ktItemWeakRef ca = document.AddLineSegment(c, a);
    const ktItemWeakRef ad = document.AddLineSegment(a, d);
    document.AddDistanceConstraint(d, a, Value(L"3/2"));
    document.AddPerpendicularConstraint(ca, ad);
    ASSERT_FALSE(document.TakeFailureReport());
    const int before = EngineObjects();

    const ktItemWeakRef set = document.AddCongruenceConstraint(ca, dc, true);
    std::shared_ptr<ktDoc::ConstraintReport> report = document.TakeFailureReport();
    ASSERT_TRUE(report);
    ASSERT_EQ(report->item.lock(), set.lock());
    ASSERT_GT(EngineObjects(), before);
    document.RelaxItems({report->item});
    report.reset();

    EXPECT_TRUE(AllOf<ktCongruenceConstraint>(document).empty());
    EXPECT_EQ(EngineObjects(), before);
}

}  // namespace test_user_walk_faults
}  // namespace qb
