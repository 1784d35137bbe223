// The symbolic equation solver: polynomial factors of degree 1 and 2 in one kernel or in
// a power of it, inversion of elementary functions, the choice of the nearest solution,
// and the solutions checked against their equations.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/algebra/equation_solver.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/nodes/solve_rvalue.h"
#include "engine/expr/tests/services_test_support.h"

namespace qb {
namespace test_equation_solver {

using namespace services_test;

// Runs EquationSolver and PerformSolveMorpher on equations in one unknown and checks the outcome
// in two ways: by the exact text of the solutions, and by putting their numeric values back into
// left minus right. The solver takes a relation, or a bare expression that stands for "= 0", and
// Run has to come before its solutions, its unsolved part or ChooseSolution are read. The morpher
// instead works on solve nodes, which carry the equation, the unknown and a target value that
// picks one solution.
SymScalar Equation(const SymScalar& left, const SymScalar& right) {
    return SymScalar(new EqualRValue(left, right));
}

// Cuts each wide character to a char, which keeps ASCII text but not the pi sign. Its results go
// only into failure messages.
std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

// The texts of the solutions, separated by "; ".
std::wstring Texts(const SymScalarList& list) {
    std::wstring text;
    SymScalarListIterator it(list);
    for (const SymScalar* s = it.Next(); s != nullptr; s = it.Next()) {
        // The separator goes in front of every entry but the first, so an empty list gives the
        // empty text that the table uses for "no solution".
        if (!text.empty()) text += L"; ";
        text += s->ToText();
    }
    return text;
}

struct SolverCase {
    const char* name;
    std::function<SymScalar(const SymScalar& x)> equation;
    // Compared as one text, so the solver's order counts and a double root appears twice. In a
    // literal, the * after \x3C0 also ends the hex escape; a hex digit there would be read as part
    // of it.
    std::wstring solutions;
    // The expected count of Unsolved(). Zero beside an empty solution text does not mean the
    // equation was solved: the rows with two kernels or an unreachable value look like that.
    int32_t unsolved;
};

TEST(EquationSolverTest, SolutionsOnATableOfEquations) {
    const SymScalar x = Var(L"x", 0.4);
    const SymScalar y = Var(L"y", 1.7);
    // Powers of a kernel are solved by substitution. With u = x^2 the biquadratic becomes u^2 - 5u
    // + 4, so u is 4 or 1 and x is 2, -2, 1 or -1; with u = x^3 the roots 8 and 1 give one real x
    // each. Inverse functions give the principal value only: sin x = 1/2 yields pi/6 and not 5
    // pi/6. For arctan(x) = 2 there is no solution, because 2 lies above pi/2 (about 1.571), and
    // tan(2) would not satisfy the equation.
    const std::vector<SolverCase> cases = {
        {"x^2 = 4", [](auto x) { return Equation(Pow(x, Int(2)), Int(4)); }, L"2; (-2)", 0},
        {"(x-1)(x+2) = 0", [](auto x) { return Equation((x - Int(1)) * (x + Int(2)), Int(0)); },
         L"(-2); 1", 0},
        {"linear in x with a parameter", [&](auto x) { return Equation(Int(3) * x + y, Int(1)); },
         L"((1+(y*(-1)))*1/3)", 0},
        {"sin x = 1/2", [](auto x) { return Equation(Sin(x, false), Q(1, 2)); }, L"(\x3C0*1/6)", 0},
        {"sin^2 x - sin x = 0", [](auto x) { return Pow(Sin(x, false), Int(2)) - Sin(x, false); },
         L"(\x3C0*1/2); 0", 0},
        {"exp(2x+1) = 3", [](auto x) { return Equation(Exp(Int(2) * x + Int(1)), Int(3)); },
         L"(((-1)+log(3))*1/2)", 0},
        {"log(x) = 2", [](auto x) { return Equation(Log(x), Int(2)); }, L"exp(2)", 0},
        {"arctan(x) = 1", [](auto x) { return Equation(ATan(x), Int(1)); }, L"tan(1)", 0},
        {"fraction", [](auto x) { return Equation(Int(1) / x - Int(2) / Pow(x, Int(2)), Int(0)); },
         L"2", 0},
        {"biquadratic", [](auto x) { return Pow(x, Int(4)) - Int(5) * Pow(x, Int(2)) + Int(4); },
         L"2; (-2); 1; (-1)", 0},
        {"cube", [](auto x) { return Equation(Pow(x, Int(3)), Int(8)); }, L"2", 0},
        {"quadratic in x^3",
         [](auto x) { return Pow(x, Int(6)) - Int(9) * Pow(x, Int(3)) + Int(8); }, L"2; 1", 0},
        {"x^4 = 1", [](auto x) { return Equation(Pow(x, Int(4)), Int(1)); }, L"1; (-1)", 0},
        {"double root", [](auto x) { return Pow(x, Int(2)) + Int(2) * x + Int(1); }, L"(-1); (-1)",
         0},
        {"rational coefficients", [](auto x) { return x / Int(2) + Q(1, 3); }, L"(-2/3)", 0},
        {"sin^4 x = 1/4 (in a power of the kernel)",
         [](auto x) { return Pow(Sin(x, false), Int(4)) - Q(1, 4); },
         L"(\x3C0*1/4); (\x3C0*(-1/4))", 0},
        {"x^3 + x (degree 3)", [](auto x) { return Pow(x, Int(3)) + x; }, L"", 1},
        {"x + sin x = 0 (two kernels)", [](auto x) { return x + Sin(x, false); }, L"", 0},
        {"x^3 + x + 1 = 0 (degree 3)", [](auto x) { return Pow(x, Int(3)) + x + Int(1); }, L"", 1},
        {"2 = 0 (no unknown)", [](auto) { return Equation(Int(2), Int(0)); }, L"", 0},
        {"sin x = 1/2 in degrees", [](auto x) { return Equation(Sin(x, true), Q(1, 2)); }, L"30",
         0},
        {"tan x = 1 in degrees", [](auto x) { return Equation(Tan(x * Int(2), true), Int(1)); },
         L"45/2", 0},
        {"arctan(x) = 2 (beyond the principal range)",
         [](auto x) { return Equation(ATan(x), Int(2)); }, L"", 0},
        {"arccos(x) = -1 (below the principal range)",
         [](auto x) { return Equation(ACos(x), Int(-1)); }, L"", 0},
        {"sin x = 2 (beyond the sine's values)",
         [](auto x) { return Equation(Sin(x, false), Int(2)); }, L"", 0},
        {"exp x = -1", [](auto x) { return Equation(Exp(x), Int(-1)); }, L"", 0},
        {"sinh x = 1 (not inverted)", [](auto x) { return Equation(Sinh(x), Int(1)); }, L"", 0},
    };
    for (const SolverCase& c : cases) {
        const SymScalar equation = c.equation(x);
        EquationSolver solver(equation, x);
        solver.Run();
        EXPECT_EQ(Texts(solver.Solutions()), c.solutions) << c.name;
        EXPECT_EQ(solver.Unsolved().Count(), c.unsolved) << c.name;
        // Every solution satisfies its equation.
        SymScalar zero = equation;
        // A relation is turned into left minus right; a bare expression already is the quantity
        // that must vanish.
        if (const auto* e = equation.As<EqualRValue>()) zero = e->Left() - e->Right();
        SymScalarListIterator it(solver.Solutions());
        for (const SymScalar* s = it.Next(); s != nullptr; s = it.Next()) {
            const HBReal at = zero.EvaluateAt(x, (*s)->NumericValue());
            // An assertion rather than an expectation, so GetValue is not read from a value that
            // is not finite. A failure here ends the whole test, including the remaining cases.
            ASSERT_TRUE(at.IsFinite()) << c.name;
            EXPECT_NEAR(at.GetValue(), 0.0, 1e-9)
                << c.name << ": " << std::string(c.solutions.begin(), c.solutions.end());
        }
    }
}

TEST(EquationSolverTest, FractionsOfTwoSumsAreSolvedOverTheirCommonDenominator) {
    // 1/x + 1/(x + 1) = 0 goes over the common denominator through the gcd of the two
    // sums in x: (2x + 1)/(x(x + 1)) = 0 has the one solution -1/2.
    const SymScalar x = Var(L"x", 0.4);
    const SymScalar equation = Equation(Int(1) / x + Int(1) / (x + Int(1)), Int(0));
    EquationSolver solver(equation, x);
    EXPECT_NO_THROW(solver.Run());
    // The last argument is the target for choosing among solutions. With a single root, -1/2, the
    // choice does not depend on it.
    SymScalar node(new SolveRValue(equation, x, HBReal(-0.4)));
    // TryMorph reports success and replaces the handle's node in place, which is why node is not
    // const.
    EXPECT_TRUE(PerformSolveMorpher().TryMorph(node));
    EXPECT_FALSE(node.IsTag(NodeTag::Solve));
    EXPECT_EQ(node.ToText(), L"(-1/2)");
}

TEST(EquationSolverTest, ChoosesTheNearestSolution) {
    const SymScalar x = Var(L"x", 0);
    EquationSolver solver(Equation(Pow(x, Int(2)), Int(4)), x);
    solver.Run();
    // The distance decides: from 1.5 the root 2 is 0.5 away and -2 is 3.5 away. From -0.5 they are
    // 2.5 and 1.5 away, so the negative root wins.
    EXPECT_EQ(solver.ChooseSolution(HBReal(1.5)).ToText(), L"2");
    EXPECT_EQ(solver.ChooseSolution(HBReal(-0.5)).ToText(), L"(-2)");
    // A tie keeps the earlier solution; an indeterminate target keeps the first.
    EXPECT_EQ(solver.ChooseSolution(HBReal(0.0)).ToText(), L"2");
    EXPECT_EQ(solver.ChooseSolution(HBReal(HBReal::Kind::Indeterminate)).ToText(), L"2");
    // Roots without a value (x^2 + 4) are chosen only when no root has one.
    EquationSolver mixed(Equation((Pow(x, Int(2)) + Int(4)) * (x - Int(1)), Int(0)), x);
    mixed.Run();
    // The roots of x^2 + 4 stay in the list as multiples of (-1)^(1/2), although they have no real
    // value.
    EXPECT_EQ(Texts(mixed.Solutions()), L"(((-1))^(1/2)*2); (((-1))^(1/2)*(-2)); 1");
    // From -3 the root 1 is 4 away, but it is the only candidate with a value to measure.
    EXPECT_EQ(mixed.ChooseSolution(HBReal(-3.0)).ToText(), L"1");
    EquationSolver undefined(Pow(x, Int(2)) + Int(4), x);
    undefined.Run();
    EXPECT_EQ(undefined.ChooseSolution(HBReal(0.0)).ToText(), L"(((-1))^(1/2)*2)");
    // No solution: a new solve node of value 1.
    EquationSolver none(x + Sin(x, false), x);
    none.Run();
    const SymScalar unsolved = none.ChooseSolution(HBReal(0.3));
    ASSERT_TRUE(unsolved.IsTag(NodeTag::Solve));
    // The new node keeps the equation as it was given, here a bare expression without "= 0".
    EXPECT_EQ(unsolved.ToText(), L"solve((x+sin(x)),x)");
}

TEST(EquationSolverTest, SolveMorpherReplacesSolveNodesByTheNearestClosedForm) {
    const SymScalar x = Var(L"x", 0);
    // The target -1 is about 0.414 from -sqrt(2) and 2.414 from sqrt(2), so the negative root is
    // expected.
    const SymScalar near(new SolveRValue(Equation(Pow(x, Int(2)) - Int(2), Int(0)), x, HBReal(-1)));
    const SymScalar solved = PerformSolveMorpher().Morph(near);
    EXPECT_EQ(solved.ToText(), L"((2)^(1/2)*(-1))");
    EXPECT_NEAR(solved->NumericValue().GetValue(), -std::sqrt(2.0), 1e-12);
    // Other nodes are returned unchanged.
    const SymScalar other = x + Int(1);
    // SameNode tests identity: the morpher has to hand back the very node and not an equal copy.
    EXPECT_TRUE(PerformSolveMorpher().Morph(other).SameNode(other));
}

// The solve morpher applied at every node, with no complexity test: each solve node in
// the tree is replaced where it stands; definitions are entered only when asked.
TEST(EquationSolverTest, AppliedAtEveryNode) {
    const SymScalar x = Var(L"x", 0);
    const SymScalar y = Var(L"y", 0);
    // The target 1.5 selects 2 from the roots 2 and -2; the second node has the single root 3/2.
    // These are the factors expected in the product below.
    const SymScalar first(new SolveRValue(Equation(Pow(x, Int(2)), Int(4)), x, HBReal(1.5)));
    const SymScalar second(new SolveRValue(Equation(Int(2) * y, Int(3)), y, HBReal(0)));
    // This solve node sits inside the definition of v, where a walk over the operands alone does
    // not reach it.
    const SymScalar inside =
        IV(L"v", SymScalar(new SolveRValue(Equation(y, Int(5)), y, HBReal(4))));
    SymScalar e = Nary(NodeTag::Sum, {Int(1), Nary(NodeTag::Product, {first, second}), inside});
    const PerformSolveMorpher solve;
    // The flag says whether definitions are entered. With false, v still prints as [v] and its
    // definition keeps the solve node.
    RecursiveApplyMorpherFunctional apply(solve, false);
    apply.Apply(e);
    EXPECT_EQ(Show(e), L"(1+(2*3/2)+[v])");
    EXPECT_EQ(AsIV(inside).Definition().ToText(), L"solve(y=5,y)");
    RecursiveApplyMorpherFunctional intoDefinitions(solve, true);
    // The first pass has already replaced both factors, so only the definition of v is left to
    // solve. The change shows through the handle inside, which refers to the same variable as the
    // sum does.
    intoDefinitions.Apply(e);
    EXPECT_EQ(AsIV(inside).Definition().ToText(), L"5");
}

// Seeded random equations a K^2 + b K + c = d K with K the unknown or an invertible
// function of a linear expression in it: every solution whose value is defined
// satisfies its equation.
TEST(EquationSolverTest, RandomEquationsAreSatisfiedByTheirSolutions) {
    // The fixed seed makes a run repeatable with one standard library, but
    // uniform_int_distribution may map the same random numbers differently in another. Every pick
    // advances this generator, so adding or moving a call changes the equations after it.
    std::mt19937 random(4242);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const SymScalar x = Var(L"x", 0.3);
    int32_t checked = 0;
    for (int n = 0; n < 300; ++n) {
        // The coefficient of x runs from 1 to 3 and is never zero, so each kernel contains the
        // unknown.
        const SymScalar inner = Int(pick(1, 3)) * x + Int(pick(-2, 2));
        SymScalar kernel = x;
        switch (pick(0, 4)) {
            case 1:
                kernel = Sin(inner, false);
                break;
            case 2:
                kernel = Exp(inner);
                break;
            case 3:
                kernel = Log(inner);
                break;
            case 4:
                kernel = ATan(inner);
                break;
            default:
                break;
        }
        // Both coefficients may be zero, so linear equations and ones where the kernel drops out
        // occur too. With K = x, the draws a = 1, b = -3, c = 2, d = 0 give x^2 - 3x + 2 = 0, with
        // roots 1 and 2.
        const SymScalar left = Int(pick(-2, 2)) * Pow(kernel, Int(2)) + Int(pick(-3, 3)) * kernel;
        const SymScalar equation = Equation(left + Int(pick(-3, 3)), Int(pick(-2, 2)) * kernel);
        EquationSolver solver(equation, x);
        solver.Run();
        const auto* e = equation.As<EqualRValue>();
        const SymScalar zero = e->Left() - e->Right();
        SymScalarListIterator it(solver.Solutions());
        for (const SymScalar* s = it.Next(); s != nullptr; s = it.Next()) {
            const HBReal value = (*s)->NumericValue();
            // Passes over roots without a real value, such as those of x^2 + 1. Both the kind of
            // the HBReal and the double inside it are tested.
            if (!value.IsFinite() || !std::isfinite(value.GetValue())) continue;
            const HBReal at = zero.EvaluateAt(x, value);
            if (!at.IsFinite()) continue;
            ++checked;
            // The tolerance grows with the size of the root: 1e-9 up to 1, and 2e-8 for a root of
            // 20.
            EXPECT_NEAR(at.GetValue(), 0.0, 1e-9 * std::max(1.0, std::fabs(value.GetValue())))
                << Narrow(equation.ToText()) << " at " << Narrow(s->ToText());
        }
    }
    // Guards against passing with nothing checked, since an empty solution list and each skipped
    // root go by without a failure.
    EXPECT_GT(checked, 150);
}

}  // namespace test_equation_solver
}  // namespace qb
