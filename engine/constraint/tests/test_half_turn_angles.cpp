// One figure, one angle edge with the supplement bit: the edge's measure, the numeric step
// that turns a line to the edge, the angle engine and the engine's angle measurement read
// the bit the same way (a half turn added to the signed angle), so all of them give the
// opening of the corner the user's sides chose.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/constraint/angle_engine.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/construct/line_construction_steps.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/geometry/tests/recording_variable_provider.h"
#include "engine/graph/gline.h"
#include "engine/graph/measure_edges.h"
#include "engine/graph/symbolic/symbolic_measures.h"

namespace qb {
namespace test_half_turn_angles {

constexpr double kPi = std::numbers::pi;

// The line through the origin whose unit normal makes the given angle with the x axis.
s_line LineWithNormalAt(double angle) {
    return s_line(HBReal(std::cos(angle)), HBReal(std::sin(angle)), HBReal(0.0));
}

// The turn from a to b brought into [0, 2 pi).
double TurnBetween(double a, double b) {
    const double d = std::fmod(b - a, 2 * kPi);
    return d < 0 ? d + 2 * kPi : d;
}

double AngleDistance(double a, double b) {
    const double d = TurnBetween(a, b);
    return std::min(d, 2 * kPi - d);
}

// L1's normal at 0.2, L2's a third of a turn further: the corners on agreeing sides open
// by pi/3, the others by 2 pi/3. The angle edge takes the sides and the opening as its
// exact value; either line may be its first end.
TEST(HalfTurnAngles, EveryReaderGivesTheCornerTheSidesChose) {
    const double base = 0.2;
    const double turn = 2 * kPi / 3;
    for (const bool l1First : {true, false}) {
        for (const int32_t s1 : {1, -1}) {
            for (const int32_t s2 : {1, -1}) {
                SCOPED_TRACE(::testing::Message()
                             << "L1 first " << l1First << " sides " << s1 << " " << s2);
                const bool agree = s1 * s2 > 0;
                const SymScalar opening = agree ? PiConstant() / SymScalar(3)
                                                : PiConstant() * SymScalar(2) / SymScalar(3);
                const std::wstring openingText = agree ? L"(\u03c0*1/3)" : L"(\u03c0*2/3)";

                constraint_engine document;
                document.SetupNamespaces();
                document.SetVariableProvider(
                    std::make_unique<test_doubles::RecordingVariableProvider>());
                std::vector<HBGObject> kept;
                const auto add = [&](gobject* object) {
                    kept.emplace_back(object);
                    EXPECT_TRUE(document.AddObject(object));
                    return object;
                };
                gobject* l1 = add(new gline(LineWithNormalAt(base)));
                auto* l2 = static_cast<gline*>(add(new gline(LineWithNormalAt(base + turn))));
                gobject* first = l1First ? l1 : l2;
                gobject* second = l1First ? l2 : l1;
                auto* angle = static_cast<SymAngle*>(
                    add(new SymAngle(first, second, SymAngleValue(opening, 0), l1First ? s1 : s2,
                                     l1First ? s2 : s1)));
                ASSERT_EQ(bool(angle->orientation() & kAngleSupplement), agree);

                // The edge's measure.
                EXPECT_NEAR(angle->measure().GetValue(), opening.Value().GetValue(), 1e-12);
                EXPECT_TRUE(angle->holds(HBReal(1e-12)));

                // The numeric step turns a moved L2 back to where the edge puts it.
                l2->set_line_value(LineWithNormalAt(base + 2.6));
                construct_l_a step(l2, angle);
                step.prepare();
                step.evaluate();
                ASSERT_TRUE(l2->has_flag(gflag::kDefined));
                EXPECT_NEAR(AngleDistance(l2->as_line().n.Angle().GetValue(), base + turn), 0.0,
                            1e-12);

                // The angle engine: L2's direction is L1's turned by the same third of a
                // turn, exactly.
                test_doubles::RecordingVariableProvider provider;
                angle_constraint_engine angles(provider);
                angles.BuildFrom(document);
                SymScalar between(0);
                ASSERT_TRUE(angles.AngleBetweenLines(l1, l2, between));
                SymScalarList variables;
                between.DeepVarList(variables, true);
                EXPECT_EQ(variables.Count(), 0) << between.ToText();
                EXPECT_NEAR(AngleDistance(between.Value().GetValue(), turn), 0.0, 1e-12)
                    << between.ToText();

                // The engine's measurement with the same sides: the corner's opening, in
                // exact form.
                SymScalar measured;
                document.MeasureAngle(measured, first, second, l1First ? s1 : s2, l1First ? s2 : s1,
                                      false);
                EXPECT_EQ(measured.ToText(), openingText);
            }
        }
    }
}

}  // namespace test_half_turn_angles
}  // namespace qb
