// Simplifications that used to call each other until the stack overflowed, and
// printers that simplified what they printed.

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>

#include "engine/algebra/derivative_support.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/derivative_rvalue.h"
#include "engine/expr/nodes/function_application.h"
#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/nodes/integral_rvalue.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/nodes/solve_rvalue.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/expr/sym_expression.h"
#include "engine/expr/sym_function.h"
#include "engine/expr/sym_scalar.h"

namespace qb {
namespace test_recursion_reproducers {

// Serialises the expression so that two states can be compared byte by byte. The bytes are copied
// into a vector because the buffer's reference is local to this function.
std::vector<uint8_t> Image(const SymScalar& x) {
    const CountedRef<HBBufObject> buffer = SymExpressionToMemory(SymExpression(x));
    const auto bytes = buffer->Bytes();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Simplifies a private copy. CopyStructure has to run before MutableNode, so that the caller's
// expression keeps its own structure for later checks.
SymScalar SimplifiedCopy(const SymScalar& x) {
    SymScalar copy = x;
    copy.CopyStructure();
    return copy.MutableNode().Simplify();
}

// Recomputes the value before reading it, since the stored one may not yet be the result of the
// expression.
double Refreshed(SymScalar x) {
    x.Reevaluate();
    return x.Value().GetValue();
}

// u solves u*u*u - t = 0 (one real root): u = t^(1/3), du/dt = 1 / (3 u^2). The
// root search stops within 1e-4.
SymScalar CubeRootBySolve(const SymScalar& t) {
    // The unknown is created anew on each call and is bound inside the solve node.
    const SymScalar u(L"u", HBReal(1.0));
    return SymScalar(new SolveRValue(u * u * u - t, u, HBReal(1.0)), HBReal(1.0));
}

// The closed form that the tests compare with: for t = 8 the cube root is 2 and the slope is 1/12.
double CubeRootSlope(double t) { return 1.0 / (3.0 * std::cbrt(t) * std::cbrt(t)); }
// An error of 1e-4 in u changes the slope by about 2 / (3 u^3) times as much: roughly 8e-6 at t =
// 8 and 3e-5 at t = 2. The root tolerance is therefore wide enough for the slopes too.
constexpr double kRootTolerance = 1e-4;

// The derivative is reached in two ways, by simplifying a derivative request and by calling
// Differentiate directly, and both must give 1/12.
TEST(RecursionReproducers, DerivativeOfASolutionIsTheImplicitDerivative) {
    const SymScalar y(L"y", HBReal(8.0));
    const SymScalar request(new DerivativeRValue(CubeRootBySolve(y), y));
    const SymScalar result = SimplifiedCopy(request);
    EXPECT_NEAR(Refreshed(result), CubeRootSlope(8), kRootTolerance) << result.ToText();
    EXPECT_NEAR(Refreshed(SimplifiedCopy(CubeRootBySolve(y).Differentiate(y))), CubeRootSlope(8),
                kRootTolerance);
    // The unknown is bound: the solution does not depend on it.
    const SymScalar u(L"u", HBReal(1.0));
    // The u used here is a new symbol that shares its name with the bound unknown.
    EXPECT_TRUE(SimplifiedCopy(CubeRootBySolve(y).Differentiate(u)).IsZero());
}

TEST(RecursionReproducers, DerivativeOfAUserFunctionDefinedBySolve) {
    // The parameter's own value is 0, where the slope 1 / (3 u^2) is not finite. The finite
    // results below therefore depend on the argument 2 taking its place.
    const SymScalar t(L"t", HBReal(0.0));
    const SymFunction f(new SymFunctionBody(CubeRootBySolve(t), t));
    const SymFunction derivative = f->DerivativeFunction();
    EXPECT_NEAR(derivative->EvaluateNumeric(HBReal(2.0)).GetValue(), CubeRootSlope(2),
                kRootTolerance);

    // f'(2) as a node, through its image, re-evaluated.
    const SymScalar applied(new FunctionApplication(derivative, SymScalar(2)));
    // Writes the application to memory and reads it back, so the derivative function has to
    // survive serialisation together with the solve node in its body.
    const std::vector<uint8_t> image = Image(applied);
    const SymExpression read = SymExpressionFromMemory(image);
    ASSERT_TRUE(read.IsScalar());
    EXPECT_NEAR(Refreshed(read.AsScalar()), CubeRootSlope(2), kRootTolerance);
    // Only termination without an exception is required here; the simplified form is left open.
    EXPECT_NO_THROW(SimplifiedCopy(read.AsScalar()));
}

// The integral over x is kept as a node, so its derivative by y has no closed form to turn into.
// Simplification has to stop with a request instead of trying again without end.
TEST(RecursionReproducers, DerivativeWithoutClosedFormStaysARequest) {
    const SymScalar x(L"x", HBReal(1.0));
    const SymScalar y(L"y", HBReal(2.0));
    const SymScalar integral(new IndefiniteIntegralRValue(x * y, x));
    const SymScalar request(new DerivativeRValue(integral + y, y));
    const SymScalar result = SimplifiedCopy(request);
    // Two shapes are accepted: a sum, when the derivative is split over integral + y, or the
    // request as a whole. In both a derivative node must remain.
    EXPECT_TRUE(result.As<SumRValue>() != nullptr || result.As<DerivativeRValue>() != nullptr)
        << result.ToText();
    EXPECT_TRUE(result.ContainsType(NodeTag::Derivative)) << result.ToText();
}

// b = atan2(1, sin(-54 degrees)): the arc tangent of b/b bounced between its rules.
SymScalar Bouncing() {
    const SymScalar b = ATan2(SymScalar(1), Sin(SymScalar(-54), true));
    // The quotient is assembled directly from product and power nodes, so that b and its inverse
    // both reach the arc tangent's simplification.
    return ATan(SymScalar(new ProductRValue(b, SymScalar(new PowerRValue(b, SymScalar(-1))))));
}

// Reaching the comparison at all shows that the rules stop calling each other. As b/b is 1, the
// value has to be pi/4, about 0.785.
TEST(RecursionReproducers, ArcTangentSimplificationTerminates) {
    const SymScalar result = SimplifiedCopy(Bouncing());
    EXPECT_NEAR(Refreshed(result), std::atan(1.0), 1e-12) << result.ToText();
}

// Runs on the arc tangent and on the bare quotient, because either could be simplified while being
// printed.
TEST(RecursionReproducers, PrintingChangesNothing) {
    const SymScalar x = Bouncing();
    const SymScalar b = ATan2(SymScalar(1), Sin(SymScalar(-54), true));
    const SymScalar quotient(new ProductRValue(b, SymScalar(new PowerRValue(b, SymScalar(-1)))));
    for (const SymScalar& e : {x, quotient}) {
        // Taken before the first print. If printing simplified the node once, later prints would
        // agree with each other, and only this image would show the change.
        const std::vector<uint8_t> before = Image(e);
        const std::wstring text = e.ToText();
        const std::wstring content = e->ToMathMLContent(15);
        EXPECT_EQ(e.ToText(), text);
        EXPECT_EQ(e->ToMathMLContent(15), content);
        EXPECT_EQ(Image(e), before);
    }
}

}  // namespace test_recursion_reproducers
}  // namespace qb
