// An envelope draws each of its members once per parameter value: exactly as many values
// as its step count asks, the last at the end of the range, and a drawing that always ends.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "doc/items/curves/envelope.h"
#include "ui/drawview/figure/tests/figure_test_support.h"

namespace qb {
namespace test_envelope_drawing {

using figure_test::HeadlessFigure;

class EnvelopeValueCountTest : public ::testing::Test, public HeadlessFigure {
  protected:
    // The primitives the draw pass sent to the device.
    std::size_t DrawnPrimitives() {
        view.RecordItems(dc);
        device.ClearLog();
        view.DrawItems(dc);
        return device.GetLog().size();
    }
};

TEST_F(EnvelopeValueCountTest, EveryMemberIsDrawnOncePerValueOfTheStepCount) {
    const SymScalar k = EngineVariable(L"k");
    const ktItemWeakRef segment = Segment(Point(0, 0), Point(2, 1));
    const std::size_t figureAlone = DrawnPrimitives();
    const ktItemWeakRef traced = document.AddTrace({segment}, k, HBReal(0.0), HBReal(1.0), HBReal(1.0));
    const ktItemLock<ktEnvelope> envelope(traced);
    ASSERT_TRUE(envelope);
    // One value: what one drawing of the member costs.
    const std::size_t once = DrawnPrimitives() - figureAlone;
    ASSERT_GT(once, 0u);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        double start;
        double end;
        double steps;
        std::size_t values;
    };
    const Case cases[] = {
        // Adding 0.1 twelve times passes 1.4 by a rounding: the end must still be drawn.
        {"tenths from 0.2 to 1.4", 0.2, 1.4, 13.0, 13},
        {"whole steps", 0.0, 3.0, 4.0, 4},
        {"one step: the start", 0.0, 1.0, 1.0, 1},
        {"part of a step counts whole steps", 0.0, 1.0, 2.5, 2},
        {"equal ends: a zero step ends at once", 1.0, 1.0, 5.0, 1},
        {"falling range", 1.0, 0.0, 5.0, 1},
        {"no step", 0.0, 1.0, 0.0, 1},
        {"step count not a number", 0.0, 1.0, nan, 1},
        {"start not a number", nan, 1.0, 3.0, 0},
        {"more steps than the dialog offers", 0.0, 1.0, 1e9, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        envelope->SetRange(k, HBReal(c.start), HBReal(c.end), HBReal(c.steps));
        EXPECT_EQ(DrawnPrimitives() - figureAlone, c.values * once);
    }
}

}  // namespace test_envelope_drawing
}  // namespace qb
