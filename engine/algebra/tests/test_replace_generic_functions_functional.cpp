/*
 * Checks that applications of generic functions are rewritten to applications of the functions'
 * present definitions, and that a null morpher leaves an expression alone. Small helpers build
 * variables and applications and read back which function an application refers to. The rewriting
 * runs without simplification, so the results can be compared by node and function identity as
 * well as by value. The main test depends on its order: a derivative function is obtained once,
 * resolved, and resolved again after the generic function has been redefined.
 */
#include <gtest/gtest.h>

#include "engine/algebra/morpher.h"
#include "engine/algebra/null_morpher.h"
#include "engine/algebra/replace_generic_functions_functional.h"
#include "engine/expr/nodes/function_application.h"
#include "engine/expr/sym_function.h"

namespace qb {
namespace test_replace_generic_functions_functional {

SymScalar Var(const wchar_t* name, double value) { return SymScalar(name, HBReal(value)); }

SymScalar Apply(const SymFunction& f, const SymScalar& argument) {
    return SymScalar(new FunctionApplication(f, argument));
}

// The scalar must be a function application, because the cast result is dereferenced unchecked.
// The result is a reference, so the scalar has to outlive its use; in the one-line checks below,
// the temporary lives until the end of the full expression.
const SymFunction& AppliedFunction(const SymScalar& s) {
    return s.As<FunctionApplication>()->Function();
}

SymScalar Resolve(const SymScalar& s) {
    return RewriteWithoutSimplify(ReplaceGenericFunctionsFunctional(), s);
}

// g(t) = t^2, g' and an undefined h: g(x) and g'(x) become applications of the present
// definitions; h(x) and the rest stay; the original expression is not changed.
TEST(ReplaceGenericFunctionsFunctional, ResolvesToThePresentDefinitions) {
    const SymScalar t = Var(L"t", 0);
    const SymScalar x = Var(L"x", 3);
    SymFunction square(new SymFunctionBody(Pow(t, SymScalar(2)), t));
    SymFunction g(new SymGenericFunction(HBName(L"g"), SymFunction()));
    g->Define(square);
    SymFunction h(new SymGenericFunction(HBName(L"h"), SymFunction()));
    // Obtained only once, before g is redefined. The later check uses this same handle to show
    // that it follows the new definition.
    const SymFunction gPrime = g->DerivativeFunction();

    const SymScalar gx = Apply(g, x);
    const SymScalar resolved = Resolve(Sin(gx, false));  // inside another node too
    ASSERT_TRUE(resolved.IsTag(NodeTag::Sin));
    const SymScalar application = resolved->Operand1();
    ASSERT_TRUE(application.IsTag(NodeTag::FunctionApplication));
    EXPECT_TRUE(AppliedFunction(application).SameFunction(square));
    // The argument is carried over as the same node; only the function is exchanged.
    EXPECT_TRUE(application->Operand1().SameNode(x));
    EXPECT_TRUE(AppliedFunction(gx).SameFunction(g));  // the input keeps g

    const SymScalar derivative = Resolve(Apply(gPrime, x));
    ASSERT_TRUE(derivative.IsTag(NodeTag::FunctionApplication));
    EXPECT_EQ(AppliedFunction(derivative)->FunctionKind(), SymBaseFunction::kBodyFunction);
    // The derivative of t^2 is 2t, so 6 at 3.
    EXPECT_EQ(AppliedFunction(derivative)->EvaluateNumeric(HBReal(3)).GetValue(), 6.0);

    // Defining g again renews g'.
    g->Define(SymFunction(new SymFunctionBody(Pow(t, SymScalar(3)), t)));
    const SymScalar renewed = Resolve(Apply(gPrime, x));
    // The derivative of t^3 is 3t^2, so 12 at 2. A derivative kept from the first definition would
    // give 4.
    EXPECT_EQ(AppliedFunction(renewed)->EvaluateNumeric(HBReal(2)).GetValue(), 12.0);

    // No definition, or a function that is its own definition: unchanged.
    const SymScalar hx = Apply(h, x);
    // As h has an empty definition, there is nothing to put in its place and the application keeps
    // h.
    EXPECT_TRUE(AppliedFunction(Resolve(hx)).SameFunction(h));
    EXPECT_TRUE(AppliedFunction(Resolve(Apply(square, x))).SameFunction(square));
    EXPECT_TRUE(Resolve(x).SameNode(x));
}

TEST(NullMorpher, HandsBackTheSameExpression) {
    const SymScalar x = Var(L"x", 1);
    // The term 0 * x invites simplification, which makes an unchanged node a meaningful result.
    const SymScalar s = x + SymScalar(0) * x;
    const NullMorpher morpher;
    EXPECT_TRUE(morpher.Morph(s).SameNode(s));
    SymScalar tried = s;
    // False reports that nothing was changed, and the argument still has to hold the node it came
    // with.
    EXPECT_FALSE(morpher.TryMorph(tried));
    EXPECT_TRUE(tried.SameNode(s));
}

}  // namespace test_replace_generic_functions_functional
}  // namespace qb
