// The angle of a point in the syntax of Java and Mathematica: their own two-argument arc
// tangents, with the operands in each one's order.

#include <gtest/gtest.h>

#include "engine/expr/nodes/atan2_rvalue.h"
#include "engine/expr/sym_scalar.h"

namespace qb {
namespace test_atan2_printers {

TEST(ATan2Printers, JavaAndMathematicaUseTheirTwoArgumentArcTangent) {
    const SymScalar y(std::wstring(L"y"), HBReal(1.0));
    const SymScalar x(std::wstring(L"x"), HBReal(-1.0));
    const SymScalar angle = ATan2(y, Sin(x, false));
    EXPECT_EQ(angle->ToJava(), L"Math.atan2(y,Math.sin(x))");
    EXPECT_EQ(angle->ToMathematica(0), L"ArcTan[Sin[x],y]");
    EXPECT_EQ(angle.ToText(15), L"arctan((y)/(sin(x)))");  // the engine's own text stays
}

}  // namespace test_atan2_printers
}  // namespace qb
