// The function name table: registration with default definitions, lookup, the
// consolidation of applications onto the table's functions, and the list of generic
// function names of an expression.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/algebra/analysis_functionals.h"
#include "engine/algebra/function_definitions.h"
#include "engine/algebra/function_lookup_map.h"
#include "engine/expr/nodes/function_application.h"

namespace qb {
namespace test_function_lookup_map {

SymScalar Var(const wchar_t* name, double value = 0.0) {
    return SymScalar(std::wstring(name), HBReal(value));
}

// Each call makes a new function object with an empty definition. Two calls with one name
// therefore give distinct functions, which the consolidation tests rely on.
SymFunction Generic(const wchar_t* name) {
    return SymFunction(new SymGenericFunction(HBName(std::wstring(name)), SymFunction()));
}

SymScalar Apply(const SymFunction& f, const SymScalar& argument) {
    return SymScalar(new FunctionApplication(f, argument));
}

// The cast to a reference throws std::bad_cast on a function of another kind, so a wrong kind
// cannot pass silently.
const SymGenericFunction& AsGeneric(const SymFunction& f) {
    return dynamic_cast<const SymGenericFunction&>(*f);
}

// The value of the bump definition with its constants computed by hand (the first
// edge case of the table: N = 0 and the default shape).
double FirstBumpAt(double x, double sign) {
    // At x = 0 with sign 1 the sum reduces to b + v = 2.5 + 2.397, about 4.897.
    const double a = 0.0, b = 2.5, k = 0.5 / std::sqrt(3.0), u = std::cos(-1.0);
    const double v = std::sin(-5.0) * 2.5;
    return sign * (((x - a) * (x - a)) / 4 + b) * std::exp(-(x * k) * (x * k)) + u * x + v;
}

TEST(SymFunctionLookupMap, RegisterGivesConsecutiveFunctionsDifferentDefaultShapes) {
    SymFunctionLookupMap table;
    const SymFunction f = Generic(L"f");
    const SymFunction g = Generic(L"g");
    // Register returns true when the name was still free. It also gives an undefined function its
    // default definition, numbered by the order of registration, so f gets N = 0 and g gets N = 1.
    EXPECT_TRUE(table.Register(f));
    EXPECT_TRUE(table.Register(g));
    ASSERT_TRUE(AsGeneric(f).IsDefined());
    // The default counts as the first definition, so the version is 1 and not 0.
    EXPECT_EQ(AsGeneric(f).DefinitionVersion(), 1);
    for (double x : {-2.0, 0.0, 1.5}) {
        EXPECT_NEAR(f->EvaluateNumeric(HBReal(x)).GetValue(), FirstBumpAt(x, 1.0), 1e-12) << x;
    }
    // The second function (N = 1) has the negated bracket and other constants.
    const HBReal g0 = g->EvaluateNumeric(HBReal(0.0));
    // Built directly with N = 1 and the default ranges, -6 to 6 and 0 to 5, so the comparison
    // shows which number and ranges the table passed on.
    const SymFunction expected =
        MakeBumpDefinition(L"g", 1, HBReal(-6.0), HBReal(6.0), HBReal(0.0), HBReal(5.0));
    EXPECT_DOUBLE_EQ(g0.GetValue(), expected->EvaluateNumeric(HBReal(0.0)).GetValue());
    // The constants are variables named after the function.
    const auto& body = dynamic_cast<const SymFunctionBody&>(*AsGeneric(f).GetDefinition());
    EXPECT_NE(body.Body().ToText(15).find(L"f[a]"), std::wstring::npos);
}

TEST(SymFunctionLookupMap, SineShapeAndKeptDefinitions) {
    SymFunctionLookupMap table;
    const SymFunction f = Generic(L"f");
    auto& generic = dynamic_cast<SymGenericFunction&>(*f);
    // The shape has to be set before Register, which reads it when it fills in the definition. Its
    // first member, 2, selects the sine form here although f is the first function in the table.
    generic.SetDefaultShape(DefaultShape{2, HBReal(-6.0), HBReal(6.0), HBReal(0.0), HBReal(5.0)});
    table.Register(f);
    // a sin(b X + c) + d with a = 2.5, b = (sin(-2) + 2) / 3, c = -2, d = sin(-2) 2.5 + 2.5.
    const double b = (std::sin(-2.0) + 2.0) / 3.0;
    // With b about 0.3636 the sine is taken at about -1.6364, which gives a value of about -2.268.
    const double at1 = 2.5 * std::sin(b * 1.0 - 2.0) + std::sin(-2.0) * 2.5 + 2.5;
    EXPECT_NEAR(f->EvaluateNumeric(HBReal(1.0)).GetValue(), at1, 1e-12);

    // A defined function keeps its definition; a taken name keeps the old entry.
    const SymFunction h = Generic(L"h");
    const SymScalar t = Var(L"t");
    h->Define(SymFunction(new SymFunctionBody(t * t, t)));
    EXPECT_TRUE(table.Register(h));
    // The value is 3 * 3, from the definition given before registration, and not that of a default
    // shape.
    EXPECT_DOUBLE_EQ(h->EvaluateNumeric(HBReal(3.0)).GetValue(), 9.0);
    const SymFunction f2 = Generic(L"f");
    // The name f is taken, so Register returns false and the table goes on holding the first
    // function, as the lookup below confirms.
    EXPECT_FALSE(table.Register(f2));
    EXPECT_TRUE(AsGeneric(f2).IsDefined());  // given a default all the same
    SymFunction found;
    ASSERT_TRUE(table.Lookup(L"f", found));
    EXPECT_TRUE(found.SameFunction(f));
    EXPECT_FALSE(table.Lookup(L"k", found));
    // The handle still held f from the lookup before, so a failed lookup has to clear it.
    EXPECT_TRUE(found.IsEmpty());
}

TEST(FunctionConsolidationFunctional, ApplicationsOfOneNameShareTheTablesFunction) {
    SymFunctionLookupMap table;
    const SymFunction first = Generic(L"f");
    const SymFunction second = Generic(L"f");
    SymScalar e = Apply(first, Var(L"x")) + Apply(second, Var(L"y"));
    FunctionConsolidationFunctional consolidate(table);
    consolidate.Apply(e);
    // The table starts empty. The first application met enters its function under the name f, and
    // the second finds that entry and is redirected to it, so one entry remains.
    ASSERT_EQ(table.Size(), 1);
    SymFunction shared;
    ASSERT_TRUE(table.Lookup(L"f", shared));
    const auto* a = e->Operand1().As<FunctionApplication>();
    const auto* b = e->Operand2().As<FunctionApplication>();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(a->Function().SameFunction(shared));
    EXPECT_TRUE(b->Function().SameFunction(shared));
    // The function came into the table through the consolidation alone, yet it has a definition,
    // because entering it supplies the default.
    EXPECT_TRUE(AsGeneric(shared).IsDefined());
}

TEST(FunctionConsolidationFunctional, DerivativesFollowTheirFunctionAndBodiesStay) {
    SymFunctionLookupMap table;
    const SymFunction registered = Generic(L"g");
    table.Register(registered);
    const SymFunction other = Generic(L"g");
    // This is the derivative of a function that is not in the table, although its name is. The
    // consolidation must replace the function underneath and keep the derivative around it.
    const SymFunction derivative = other->DerivativeFunction();
    const SymScalar t = Var(L"t");
    const SymFunction body(new SymFunctionBody(t * t, t));
    SymScalar e = Apply(derivative, Var(L"x")) * Apply(body, Var(L"y"));
    FunctionConsolidationFunctional consolidate(table);
    consolidate.Apply(e);
    const auto* d = e->Operand1().As<FunctionApplication>();
    const auto* b = e->Operand2().As<FunctionApplication>();
    ASSERT_NE(d, nullptr);
    ASSERT_NE(b, nullptr);
    const auto& consolidated = dynamic_cast<const SymDerivativeFunction&>(*d->Function());
    EXPECT_TRUE(consolidated.Function().SameFunction(registered));
    EXPECT_EQ(d->Function()->NameText(), L"g'");
    // A function given by its body is not looked up by name, so the application keeps the same
    // object.
    EXPECT_TRUE(b->Function().SameFunction(body));
}

TEST(FunctionNameListFunctional, GenericNamesOnceInPostOrder) {
    const SymScalar t = Var(L"t");
    const SymFunction body(new SymFunctionBody(t * t, t));
    const SymFunction g = Generic(L"g");
    SymScalar e = Apply(g, Apply(Generic(L"f"), Var(L"x"))) + Apply(Generic(L"f"), Var(L"y")) +
                  Apply(body, Var(L"z")) + Apply(g->DerivativeFunction(), Var(L"x"));
    std::vector<std::wstring> names;
    FunctionNameListFunctional list(names);
    list.Apply(e);
    // The argument is visited before the application around it, so f(x) inside g(...) puts f ahead
    // of g. The second f adds nothing, the body has no generic name, and the derivative of g adds
    // no entry of its own.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"f", L"g"}));
}

TEST(ConsolidateVariablesAndFunctions, VariablesThenFunctionsBecomeTheMapsInstances) {
    SymScalarLookupMap variables;
    SymFunctionLookupMap functions;
    const SymScalar x = Var(L"x", 2.0);
    // Only x is known beforehand. The expression uses separate nodes of the same name, which must
    // be exchanged for this one.
    variables.Insert(x);
    SymScalar e = Apply(Generic(L"f"), Var(L"x")) + Var(L"x") * Var(L"y");
    ConsolidateVariablesAndFunctions(variables, functions, e);
    // The x inside the function's argument is replaced too, not just the one in the product.
    EXPECT_TRUE(e->Operand1().As<FunctionApplication>()->Operand1().SameNode(x));
    EXPECT_EQ(functions.Size(), 1);
    // The variable y was unknown and has been added next to x.
    EXPECT_EQ(variables.Size(), 2);
}

}  // namespace test_function_lookup_map
}  // namespace qb
