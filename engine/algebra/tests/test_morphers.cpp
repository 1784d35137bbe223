// The morpher framework and the named simplification strategies: the complexity test
// around each tried rewrite, either-or branches, engine errors, node budgets of
// candidates, the forms the strategies give, agreement with the original at random
// points for seeded random expressions, and cancellation from another thread.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/algebra/identity_rewriting_functionals.h"
#include "engine/algebra/simplification_strategies.h"
#include "engine/expr/algebra_cancel.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/either_or_rvalue.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/tests/services_test_support.h"

namespace qb {
namespace test_morphers {

using namespace services_test;

// Cuts each wide character to one byte, which is good enough for plain ASCII text. It serves
// failure messages only; the comparisons use the wide strings.
std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

// Morphers with a fixed answer, for the framework's rules.
class ConstantMorpher final : public ExpressionMorpher {
  public:
    // Ignores its input, so a test controls the candidate's score completely.
    explicit ConstantMorpher(SymScalar answer) : answer_(std::move(answer)) {}
    SymScalar Morph(const SymScalar&) const override { return answer_; }

  private:
    SymScalar answer_;
};

// Replaces x + 0 style inputs: any sum becomes its first term (fewer nodes).
class FirstTermMorpher final : public ExpressionMorpher {
  public:
    // The operand is fetched before the tag is tested, hence the null check for nodes without
    // operands. Anything but a sum is answered unchanged, which TryMorph then refuses because the
    // score is not lower.
    SymScalar Morph(const SymScalar& in) const override {
        const SymScalar* first = in->OperandAt(0);
        return in.IsTag(NodeTag::Sum) && first != nullptr ? *first : in;
    }
};

// Stands for a rewrite that the engine gives up; TryMorph has to turn this into a plain refusal.
class ThrowingMorpher final : public ExpressionMorpher {
  public:
    SymScalar Morph(const SymScalar&) const override { throw AlgebraException("too large"); }
};

// Unlike an engine error, a cancellation must pass through TryMorph, or the caller would go on
// working after it was told to stop.
class CancellingMorpher final : public ExpressionMorpher {
  public:
    SymScalar Morph(const SymScalar&) const override { throw AlgebraCancel::Exception{}; }
};

// Multiplies a power out on the way, as the expanding strategies do, and answers the
// first variable (a lower score) whether or not the expansion finished: a step that
// catches the refusal of a node budget and hands back what it has.
class ExpandingMorpher final : public ExpressionMorpher {
  public:
    ExpandingMorpher(SymScalar answer, std::uint64_t budget)
        : answer_(std::move(answer)), budget_(budget) {}
    // The expansion's result is thrown away; only the nodes it creates count against the budget.
    // The catch then makes the answer look like a success, so TryMorph has to notice the overrun
    // by itself.
    SymScalar Morph(const SymScalar& in) const override {
        try {
            (void)Pow(in, Int(8)).Expand();
        } catch (const AlgebraException&) {
        }
        return answer_;
    }
    // A budget of 0 means no limit, as the test below shows by getting the same result for 0 as
    // for a million.
    std::uint64_t CandidateNodeBudget(int32_t) const override { return budget_; }

  private:
    SymScalar answer_;
    std::uint64_t budget_;
};

class MorpherTest : public ::testing::Test {
  protected:
    SymScalar x_ = Var(L"x", 0.7);
    SymScalar y_ = Var(L"y", -1.3);
};

TEST_F(MorpherTest, TryMorphKeepsOnlyAStrictlyLowerScore) {
    // A variable weighs two, so x + y scores 1 + 2 + 2 = 5. The other two-variable sum ties at 5
    // and is refused, adding 1 gives 6, and the bare x wins with 2.
    SymScalar s = Simplified(x_ + y_);
    // Equal score (another sum of two variables) loses.
    EXPECT_FALSE(ConstantMorpher(Simplified(y_ + Var(L"z", 1))).TryMorph(s));
    EXPECT_EQ(s.ToText(), L"(x+y)");
    // A higher score loses, a lower one wins.
    EXPECT_FALSE(ConstantMorpher(Simplified(x_ + y_ + Int(1))).TryMorph(s));
    EXPECT_TRUE(ConstantMorpher(x_).TryMorph(s));
    EXPECT_EQ(s.ToText(), L"x");
}

TEST_F(MorpherTest, TryMorphCatchesEngineErrorsButNotCancellation) {
    SymScalar s = Simplified(x_ * y_);
    EXPECT_FALSE(ThrowingMorpher().TryMorph(s));
    EXPECT_EQ(s.ToText(), L"(y*x)");
    // The handle is checked again after the throw: it is replaced only when a candidate is
    // accepted, so an exception leaves the old expression in place.
    EXPECT_THROW(CancellingMorpher().TryMorph(s), AlgebraCancel::Exception);
    EXPECT_EQ(s.ToText(), L"(y*x)");
    // The full strategy cancels (x^2 - 1)/(x - 1) through the polynomial gcd.
    const SymScalar fraction = Simplified((Pow(x_, Int(2)) - Int(1)) / (x_ - Int(1)));
    EXPECT_EQ(FullSimplifyMorpher().Morph(fraction).ToText(), L"(1+x)");
}

TEST_F(MorpherTest, ACandidatePastItsNodeBudgetIsGivenUp) {
    // Four terms raised to the eighth power expand to C(11, 3) = 165 terms, far more than 50 nodes
    // can hold but well within a million.
    const SymScalar sum = Simplified(x_ + y_ + Var(L"z", 2.0) + Int(1));
    for (const std::uint64_t budget : {std::uint64_t{0}, std::uint64_t{1000000}}) {
        SymScalar s = sum;
        EXPECT_TRUE(ExpandingMorpher(x_, budget).TryMorph(s)) << budget;
        EXPECT_EQ(s.ToText(), L"x");
    }
    // Within 50 nodes the expansion cannot finish: its candidate is no candidate, even
    // though the step swallowed the refusal.
    SymScalar s = sum;
    // The answer x would win on score, so a refusal here can only come from the exceeded budget.
    EXPECT_FALSE(ExpandingMorpher(x_, 50).TryMorph(s));
    EXPECT_EQ(s.ToText(), sum.ToText());
    // No budget reaches past the tried rewrite.
    EXPECT_EQ(Pow(sum, Int(8)).Expand()->OperandCount(), 165);
}

TEST_F(MorpherTest, EitherOrBranchesAreTriedOneAtATime) {
    const SymScalar first = Simplified(x_ + Int(2));
    const SymScalar second = Simplified(y_ + Int(3));
    // Simplification puts numbers first, so the branches are 2 + x and 3 + y, and their first
    // terms are 2 and 3.
    SymScalar choice(new EitherOrRValue(first, second));
    // Both branches would improve; only the first changes in one call.
    const auto branches = [](const SymScalar& c) {
        // Looks the node up through the handle on each call, because a successful TryMorph may
        // have put a new node into it.
        return c.As<EitherOrRValue>()->Left().ToText() + L"|" +
               c.As<EitherOrRValue>()->Right().ToText();
    };
    EXPECT_TRUE(FirstTermMorpher().TryMorph(choice));
    EXPECT_EQ(branches(choice), L"2|(3+y)");
    // The left branch is now the number 2 and cannot improve, so this call moves on to the right
    // one. With both branches reduced, the third call reports no change.
    EXPECT_TRUE(FirstTermMorpher().TryMorph(choice));
    EXPECT_EQ(branches(choice), L"2|3");
    EXPECT_FALSE(FirstTermMorpher().TryMorph(choice));
}

TEST_F(MorpherTest, ComplexityScore) {
    // A variable weighs two (its node and the scalar it carries); a negation costs one
    // node: -x, held as x * -1, scores one less than its node count, 2 x does not.
    EXPECT_EQ(FirstTermMorpher().Complexity(Simplified(-x_)), 3);
    // The product node, two for the variable and one for the -1 make 4; the score of 3 leaves out
    // one node for the negation. x * 2 has the same shape but gets no such discount.
    EXPECT_EQ(Simplified(-x_).NodeCount(), 4);
    EXPECT_EQ(FirstTermMorpher().Complexity(Simplified(x_ * Int(2))), 4);
    // An either-or scores as its cheaper branch, whatever was counted before it.
    const SymScalar choice(new EitherOrRValue(Simplified(x_ + y_ + Int(1)), Simplified(x_ + y_)));
    // The three-term branch scores 6 and the two-term branch 5, so 5 is expected.
    EXPECT_EQ(FirstTermMorpher().Complexity(choice), Simplified(x_ + y_).ComputeComplexity());
}

TEST_F(MorpherTest, AppliesTests) {
    // A lone tangent offers nothing to combine, while a product of two trigonometric functions
    // does. The exponential check looks below the top node: it finds the one inside the sine.
    EXPECT_FALSE(TrigSimplifyMorpher().Applies(Tan(x_, false)));
    EXPECT_TRUE(TrigSimplifyMorpher().Applies(Tan(x_, false) * Cos(y_, false)));
    EXPECT_FALSE(ExpCombineMorpher().Applies(Sin(x_, false)));
    EXPECT_TRUE(ExpCombineMorpher().Applies(Sin(Exp(x_), false)));
    // The removal for the hyperbolic cosine looks for that function itself, so an expression with
    // only a hyperbolic sine is turned down.
    EXPECT_FALSE(SinSquaredRemovalMorpher(NodeTag::Cosh).Applies(Sinh(x_)));
    EXPECT_TRUE(ExpandAndSinSquaredRemovalMorpher(NodeTag::Sin, NodeTag::Cosh).IsExpanding());
    EXPECT_FALSE(FullSimplifyMorpher().IsExpanding());
}

// --- The named strategies on a table of inputs --------------------------------------------

struct StrategyCase {
    // The four expected texts stand in the order full, quick, standard, quick trig; the table rows
    // below rely on that order.
    const char* name;
    std::function<SymScalar(const SymScalar& x, const SymScalar& y)> input;
    std::wstring full, quick, standard, quickTrig;
};

TEST_F(MorpherTest, StrategiesOnATableOfInputs) {
    // The table's lambdas capture sin and cos by reference, so both must stay in scope until the
    // loop has run the last case.
    const auto sin = [](const SymScalar& u) { return Sin(u, false); };
    const auto cos = [](const SymScalar& u) { return Cos(u, false); };
    // The rows pin where the strategies part ways. For sin(2x)/sin(x), full and quick trig reach 2
    // cos(x) while the other two keep the quotient. The root of 1 - sin^2 becomes |cos(x)| under
    // the two quick forms only, so full is not simply the best of all.
    const std::vector<StrategyCase> cases = {
        {"pythagoras", [&](auto x, auto) { return Pow(sin(x), Int(2)) + Pow(cos(x), Int(2)); },
         L"1", L"1", L"1", L"1"},
        {"hyperbolic", [&](auto x, auto) { return Pow(Cosh(x), Int(2)) - Pow(Sinh(x), Int(2)); },
         L"1", L"1", L"1", L"1"},
        {"double angle", [&](auto x, auto) { return sin(Int(2) * x) / sin(x); }, L"(cos(x)*2)",
         L"(sin((x*2))*(sin(x))^((-1)))", L"(sin((x*2))*(sin(x))^((-1)))", L"(cos(x)*2)"},
        {"square difference",
         [&](auto x, auto) { return Pow(x + Int(1), Int(2)) - Pow(x, Int(2)); }, L"(1+(x*2))",
         L"(1+(x*2))", L"(1+(x*2))", L"(1+(x*2))"},
        {"common denominator", [&](auto x, auto y) { return x / y + Int(1) / y; },
         L"((1+x)*(y)^((-1)))", L"((y)^((-1))+((y)^((-1))*x))", L"((1+x)*(y)^((-1)))",
         L"((y)^((-1))+((y)^((-1))*x))"},
        {"argument expanded",
         [&](auto x, auto) { return Sqrt(Pow(x + Int(1), Int(2)) - Pow(x, Int(2))); },
         L"((1+(x*2)))^(1/2)", L"((1+(x*2)))^(1/2)", L"((1+(x*2)))^(1/2)", L"((1+(x*2)))^(1/2)"},
        {"sine square in a root",
         [&](auto x, auto y) { return Sqrt(Int(1) - Pow(sin(x), Int(2))) * y; },
         L"(((1+((sin(x))^(2)*(-1))))^(1/2)*y)", L"(abs(cos(x))*y)",
         L"(((1+((sin(x))^(2)*(-1))))^(1/2)*y)", L"(abs(cos(x))*y)"},
        {"absolute values", [&](auto x, auto y) { return Abs(x) * Abs(y); }, L"(abs(y)*abs(x))",
         L"(abs(y)*abs(x))", L"abs((y*x))", L"(abs(y)*abs(x))"},
        {"product to sum", [&](auto x, auto) { return Int(2) * sin(x) * cos(x); }, L"sin((x*2))",
         L"(cos(x)*sin(x)*2)", L"(cos(x)*sin(x)*2)", L"sin((x*2))"},
        {"nothing to do", [&](auto x, auto y) { return x * y + Int(1); }, L"(1+(y*x))",
         L"(1+(y*x))", L"(1+(y*x))", L"(1+(y*x))"},
    };
    for (const StrategyCase& c : cases) {
        // The input is simplified beforehand, so the columns show what each strategy adds to plain
        // simplification.
        const SymScalar input = Simplified(c.input(x_, y_));
        const std::wstring before = input.ToText();
        const int32_t score = input.ComputeComplexity();
        const SymScalar full = FullSimplifyMorpher().Morph(input);
        const SymScalar quick = QuickSimplifyMorpher().Morph(input);
        const SymScalar standard = StandardSimplify(input);
        const SymScalar quickTrig = QuickTrigSimplify(input);
        EXPECT_EQ(full.ToText(), c.full) << c.name << " full from " << Narrow(before);
        EXPECT_EQ(quick.ToText(), c.quick) << c.name << " quick from " << Narrow(before);
        EXPECT_EQ(standard.ToText(), c.standard) << c.name << " standard from " << Narrow(before);
        EXPECT_EQ(quickTrig.ToText(), c.quickTrig)
            << c.name << " quick trig from " << Narrow(before);
        // Handles share nodes, so a strategy that edited a node in place would show up in the
        // input's text.
        EXPECT_EQ(input.ToText(), before) << c.name << ": the input changed";
        // The strategies made of tried steps never raise the score.
        EXPECT_LE(full.ComputeComplexity(), score) << c.name;
        // The standard sequence has no such bound here, because its steps are not all kept on
        // score alone.
        EXPECT_LE(quick.ComputeComplexity(), score) << c.name;
        EXPECT_LE(quickTrig.ComputeComplexity(), score) << c.name;
    }
}

// The last step of the standard sequence collects an expression in both X and Y as a
// polynomial in them, keeping its value; an expression in only one of them is left.
TEST_F(MorpherTest, StandardSimplifyCollectsInXAndY) {
    // The capital names are different variables from the fixture's x and y, and it is these two
    // that the last step collects in.
    const SymScalar X = Var(L"X", 1.0);
    const SymScalar Y = Var(L"Y", 2.0);
    EXPECT_EQ(StandardSimplify(Simplified(X * (Y + x_) + X * Y)).ToText(), L"((Y*X*2)+(x*X))");
    // An equation with right side 0 has its rational coefficients cleared; a plain
    // expression keeps its value.
    const SymScalar half = X / Int(2) + Y / Int(3);
    // X/2 + Y/3 = 0 is multiplied by 6, the common denominator, giving 3X + 2Y = 0. That is
    // allowed for an equation with right side 0, but would change the value of a plain expression.
    EXPECT_EQ(StandardSimplify(SymScalar(new EqualRValue(half, Int(0)))).ToText(),
              L"((X*3)+(Y*2))=0");
    const SymScalar plain = StandardSimplify(half * X);
    EXPECT_EQ(plain.ToText(), L"(((X)^(2)*1/2)+(Y*X*1/3))");
    EXPECT_DOUBLE_EQ(Evaluate(plain), Evaluate(half * X));
    // Without Y the last step does not act, so the terms stay X + x*X and are not gathered as (1 +
    // x)*X.
    EXPECT_EQ(StandardSimplify(Simplified(X * x_ + X)).ToText(), L"(X+(x*X))");
}

// Each named morpher's own rewrite (Morph, without the complexity test) on inputs where
// it has work.
TEST_F(MorpherTest, EachMorpherOnItsOwnInputs) {
    // Input and rewrite are stored as functions, which lets one loop drive morphers of different
    // types and constructor arguments.
    const struct {
        const char* name;
        std::function<SymScalar()> input;
        std::function<SymScalar(const SymScalar&)> morph;
        std::wstring expected;
    } cases[] = {
        {"rational", [&] { return Pow(x_, Int(2)) * y_ / (x_ * Pow(y_, Int(3))); },
         [](const SymScalar& s) { return RationalSimplifyMorpher().Morph(s); }, L"((y)^((-2))*x)"},
        {"rational sum", [&] { return x_ / y_ + y_ / x_; },
         [](const SymScalar& s) { return RationalSimplifyMorpher().Morph(s); },
         L"(((x)^(2)+(y)^(2))*(y)^((-1))*(x)^((-1)))"},
        {"recursive rational", [&] { return Sin(x_ / y_ + Int(1) / y_, false) + Int(1) / x_; },
         [](const SymScalar& s) { return RecursiveRationalSimplifyMorpher().Morph(s); },
         L"((1+(sin(((1+x)*(y)^((-1))))*x))*(x)^((-1)))"},
        {"factor lite", [&] { return Exp(Int(1) / x_ + Int(1) / y_) * x_; },
         [](const SymScalar& s) { return FactorLiteMorpher().Morph(s); },
         L"(exp(((x+y)*(y)^((-1))*(x)^((-1))))*x)"},
        {"exp combine", [&] { return Exp(x_) * Exp(y_) * Pow(Exp(x_), Int(2)); },
         [](const SymScalar& s) { return ExpCombineMorpher().Morph(s); }, L"exp(((x*3)+y))"},
        {"trig", [&] { return Sin(x_ + y_, false) - Sin(x_, false) * Cos(y_, false); },
         [](const SymScalar& s) { return TrigSimplifyMorpher().Morph(s); },
         L"((sin((x+y))*1/2)+(sin((x+(y*(-1))))*(-1/2)))"},
        {"sin squared", [&] { return Pow(Sin(x_, false), Int(2)) + Pow(Cos(x_, false), Int(2)); },
         [](const SymScalar& s) { return SinSquaredRemovalMorpher(NodeTag::Sin).Morph(s); }, L"1"},
        {"cosh squared", [&] { return Pow(Cosh(x_), Int(2)) * y_; },
         [](const SymScalar& s) { return SinSquaredRemovalMorpher(NodeTag::Cosh).Morph(s); },
         L"((1+(sinh(x))^(2))*y)"},
        {"expand and remove", [&] { return Pow(Sin(x_, false) + Cos(x_, false), Int(2)); },
         [](const SymScalar& s) {
             // The square expands to sin^2 + 2 sin cos + cos^2, and replacing one squared function
             // then lets the squares cancel down to 1.
             return ExpandAndSinSquaredRemovalMorpher(NodeTag::Sin, NodeTag::Cosh).Morph(s);
         },
         L"(1+(cos(x)*sin(x)*2))"},
        {"expand fractional power", [&] { return Pow(x_ + Int(1), Q(3, 2)); },
         [](const SymScalar& s) {
             // (1+x)^(3/2) is split into (1+x)^(1/2) * (1+x) and multiplied out. There is no
             // trigonometric function here, so the expansion alone is seen.
             return ExpandAndSinSquaredRemovalMorpher(NodeTag::Cos, NodeTag::Sinh).Morph(s);
         },
         L"(((1+x))^(1/2)+(((1+x))^(1/2)*x))"},
        {"quick",
         [&] {
             // The sine's argument reduces to 2x + 1 and is written with its sign drawn out in
             // front, while (1+y)^2 stays a power, since multiplying it out would make it longer.
             return Sin(Pow(x_ + Int(1), Int(2)) - Pow(x_, Int(2)), false) *
                    Pow(y_ + Int(1), Int(2));
         },
         [](const SymScalar& s) { return QuickSimplifyMorpher().Morph(s); },
         L"(sin(((-1)+(x*(-2))))*((1+y))^(2)*(-1))"},
        {"full",
         [&] { return Pow(Sin(x_, false), Int(3)) + Sin(x_, false) * Pow(Cos(x_, false), Int(2)); },
         [](const SymScalar& s) { return FullSimplifyMorpher().Morph(s); }, L"sin(x)"},
    };
    for (const auto& c : cases) {
        const SymScalar input = Simplified(c.input());
        const std::wstring before = input.ToText();
        // Calls Morph directly, so a result is checked even where it is no shorter than its input.
        // The trig case is one: sin(x+y) - sin(x)cos(y) becomes half of sin(x+y) minus half of
        // sin(x-y).
        EXPECT_EQ(c.morph(input).ToText(), c.expected) << c.name << " from " << Narrow(before);
        EXPECT_EQ(input.ToText(), before) << c.name;
    }
}

// Every named morpher, tried on every input: a kept rewrite lowers the score strictly, a
// refused one leaves the expression as it was.
TEST_F(MorpherTest, EachKeptStepLowersTheScore) {
    const RationalSimplifyMorpher rational;
    const RecursiveRationalSimplifyMorpher recursiveRational;
    const FactorLiteMorpher factorLite;
    const ExpCombineMorpher expCombine;
    const TrigSimplifyMorpher trig;
    const SinSquaredRemovalMorpher sinSquared(NodeTag::Sin);
    const SinSquaredRemovalMorpher coshSquared(NodeTag::Cosh);
    const ExpandAndSinSquaredRemovalMorpher expand(NodeTag::Sin, NodeTag::Cosh);
    const ExpandAndSinSquaredRemovalMorpher expandCos(NodeTag::Cos, NodeTag::Sinh);
    const QuickSimplifyMorpher quick;
    const FullSimplifyMorpher full;
    // Holds plain pointers to the locals above, which own the morphers and must outlive the loops.
    const std::vector<const ExpressionMorpher*> morphers = {
        &rational, &recursiveRational, &factorLite, &expCombine, &trig, &sinSquared, &coshSquared,
        &expand,   &expandCos,         &quick,      &full};
    const std::vector<SymScalar> inputs = {
        Pow(Sin(x_, false), Int(2)) + Pow(Cos(x_, false), Int(2)),
        Exp(x_) * Exp(y_) + Exp(Int(2) * x_),
        x_ / y_ + Int(1) / y_,
        Pow(Cosh(x_), Int(3)) - Cosh(x_) * Pow(Sinh(x_), Int(2)),
        Sin(x_ + y_, false) - Sin(x_, false) * Cos(y_, false),
        Pow(x_ + y_, Int(3)) - Pow(x_, Int(3)),
        Sqrt(Pow(Sin(x_, false), Int(4)) - Pow(Cos(x_, false), Int(4))),
    };
    int32_t kept = 0;
    for (const SymScalar& raw : inputs) {
        const SymScalar input = Simplified(raw);
        for (const ExpressionMorpher* m : morphers) {
            // Every morpher starts from the same input again, so one result does not depend on the
            // order of the list.
            SymScalar s = input;
            // Scores are taken through the morpher itself, the same measure that TryMorph decides
            // by.
            const int32_t before = m->Complexity(s);
            const std::wstring text = s.ToText();
            if (m->TryMorph(s)) {
                ++kept;
                EXPECT_LT(m->Complexity(s), before) << Narrow(text);
            } else {
                EXPECT_EQ(s.ToText(), text);
            }
        }
    }
    // Keeps the test from passing with every rewrite refused: 7 inputs and 11 morphers give 77
    // tries, of which more than 10 must be kept.
    EXPECT_GT(kept, 10);
}

// --- Numeric agreement over seeded random expressions ---------------------------------------

class RandomExpressions {
  public:
    explicit RandomExpressions(uint32_t seed) : random_(seed) {}

    // Builds a tree of at most the given depth. At depth 0 only kinds 0 to 2 can be drawn, a
    // variable or a small integer, which ends the recursion; above that all 17 kinds are equally
    // likely.
    SymScalar Make(const std::vector<SymScalar>& variables, int depth) {
        std::uniform_int_distribution<int> pick(0, depth <= 0 ? 2 : 16);
        const int kind = pick(random_);
        const auto sub = [&] { return Make(variables, depth - 1); };
        switch (kind) {
            case 0:
            case 1:
                return variables[Index(variables.size())];
            case 2:
                return Int(SmallInt());
            case 3:
            case 4:
                // The language does not fix which operand of + is built first, and both draw from
                // the same generator, so one seed may give other expressions with another
                // compiler.
                return sub() + sub();
            case 5:
                return sub() - sub();
            case 6:
            case 7:
                return sub() * sub();
            case 8:
                return sub() / sub();
            case 9:
                return Pow(sub(), Int(2 + static_cast<int>(Index(3))));
            case 10:
                return Sqrt(sub());
            case 11:
                return Sin(sub(), false);
            case 12:
                return Cos(sub(), false);
            case 13:
                return Pow(Sin(sub(), false), Int(2)) + Pow(Cos(sub(), false), Int(2));
            case 14:
                return Exp(sub());
            case 15:
                return Abs(sub()) * Abs(sub());
            default:
                return Cosh(sub()) * Sinh(sub());
        }
    }

    // Draws from the same generator as Make. Changing the number of points or strategies in a test
    // therefore changes all the expressions that follow.
    double Uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random_);
    }

  private:
    // n must be at least 1, because n - 1 would wrap around for 0.
    size_t Index(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
    // The range includes 0, so zero divisors can occur, and the callers have to expect undefined
    // values.
    int32_t SmallInt() { return std::uniform_int_distribution<int32_t>(-3, 4)(random_); }

    std::mt19937 random_;
};

double ValueAt(const SymScalar& e, const std::vector<SymScalar>& variables,
               const std::vector<HBReal>& values, bool& defined) {
    const HBReal v = e.EvaluateAtMany(variables, values);
    // Values of 1e12 and above are also treated as undefined, since rounding there says little
    // about the rewrite. The number is returned in any case, so callers must look at the flag
    // first.
    defined = v.IsFinite() && std::isfinite(v.GetValue()) && std::fabs(v.GetValue()) < 1e12;
    return v.GetValue();
}

TEST_F(MorpherTest, SimplifiedFormsAgreeWithTheOriginalAtRandomPoints) {
    const std::vector<SymScalar> variables = {Var(L"x", 0.7), Var(L"y", -1.3), Var(L"z", 2.1)};
    RandomExpressions make(20260517);
    int32_t compared = 0;
    int32_t changed = 0;
    for (int n = 0; n < 300; ++n) {
        const SymScalar input = Simplified(make.Make(variables, 3));
        const std::wstring before = input.ToText();
        const std::vector<std::pair<const char*, SymScalar>> results = {
            {"full", FullSimplifyMorpher().Morph(input)},
            {"quick", QuickSimplifyMorpher().Morph(input)},
            {"quick trig", QuickTrigSimplify(input)},
            {"standard", StandardSimplify(input)},
        };
        // Stops the test at once, because all later comparisons take this input as the reference.
        ASSERT_EQ(input.ToText(), before);
        for (const auto& [name, result] : results) {
            if (result.ToText() != before) ++changed;
            for (int k = 0; k < 4; ++k) {
                const std::vector<HBReal> point = {HBReal(make.Uniform(-2, 2)),
                                                   HBReal(make.Uniform(-2, 2)),
                                                   HBReal(make.Uniform(-2, 2))};
                bool inputDefined = false;
                bool resultDefined = false;
                const double expected = ValueAt(input, variables, point, inputDefined);
                const double actual = ValueAt(result, variables, point, resultDefined);
                // Points where either form has no usable value are skipped, for example under the
                // root of a negative number. The test thus compares values and does not claim that
                // both forms have the same domain.
                if (!inputDefined || !resultDefined) continue;
                ++compared;
                // The error bound is absolute for values below 1 and relative above that.
                const double scale = std::max({1.0, std::fabs(expected), std::fabs(actual)});
                EXPECT_LE(std::fabs(expected - actual), 1e-9 * scale)
                    << name << ": " << Narrow(before) << " -> " << Narrow(result.ToText());
            }
        }
    }
    // 300 expressions, 4 strategies and 4 points give at most 4800 comparisons; the lower bound
    // makes sure that skipping undefined points has not emptied the test.
    EXPECT_GT(compared, 2000);
    // The inputs are simplified already; the morphers still rewrite some of them. (A sine
    // or cosine of a negated sum used to keep its argument as a product of a product, which
    // every morpher then rewrote: those no longer count.)
    EXPECT_GT(changed, 40);
}

// The staged simplification (both variants, every stage in turn as the background
// evaluation runs them) keeps the value of random expressions.
TEST_F(MorpherTest, StagedSimplificationKeepsTheValueOfRandomExpressions) {
    const std::vector<SymScalar> variables = {Var(L"x", 0.7), Var(L"y", -1.3), Var(L"z", 2.1)};
    RandomExpressions make(20261213);
    int32_t compared = 0;
    for (int n = 0; n < 150; ++n) {
        const SymScalar input = Simplified(make.Make(variables, 3));
        for (const int32_t flags : {0x100, 0}) {
            // Each variant starts from the input again, and within a variant every stage works on
            // the result of the one before, in rising order.
            SymScalar result = input;
            for (int32_t stage = 0; stage <= 4; ++stage) {
                result = result.SimplifyStage(20, 60, flags, stage);
            }
            for (int k = 0; k < 3; ++k) {
                const std::vector<HBReal> point = {HBReal(make.Uniform(-2, 2)),
                                                   HBReal(make.Uniform(-2, 2)),
                                                   HBReal(make.Uniform(-2, 2))};
                bool inputDefined = false;
                bool resultDefined = false;
                const double expected = ValueAt(input, variables, point, inputDefined);
                const double actual = ValueAt(result, variables, point, resultDefined);
                if (!inputDefined || !resultDefined) continue;
                ++compared;
                const double scale = std::max({1.0, std::fabs(expected), std::fabs(actual)});
                EXPECT_LE(std::fabs(expected - actual), 1e-9 * scale)
                    << Narrow(input.ToText()) << " -> " << Narrow(result.ToText());
            }
        }
    }
    // At most 150 * 2 * 3 = 900 comparisons are possible, so well over half must have had usable
    // values.
    EXPECT_GT(compared, 500);
}

// --- Cancellation from another thread -------------------------------------------------------

// Answers "cancel" once the other thread asks for it; counts the polls so that the
// canceller knows the work is under way.
class FlagMonitor final : public AlgebraCancel {
  public:
    bool IsCancelled() override {
        // Relaxed order is enough for a mere progress count. The flag itself is read with acquire,
        // pairing with the release store on the other thread.
        polls.fetch_add(1, std::memory_order_relaxed);
        return cancel.load(std::memory_order_acquire);
    }
    std::atomic<bool> cancel{false};
    std::atomic<int64_t> polls{0};
};

TEST_F(MorpherTest, CancelledFromAnotherThreadLeavesTheInputUnchanged) {
    // The raw pointer gives the test access to the counter and the flag; the counted reference
    // holds the object. After the monitor is cleared below, the pointer is no longer used.
    auto* monitor = new FlagMonitor;
    SetAlgebraCancelMonitor(CountedRef<AlgebraCancel>(monitor));
    const SymScalar a = Var(L"a", 0.3);
    const SymScalar b = Var(L"b", 1.1);
    // Must be costly enough to keep the worker busy for at least 2000 polls, because the main
    // thread waits for that count. The seventh power of five terms alone would expand to C(11, 4)
    // = 330 terms.
    SymScalar input =
        Simplified(Pow(x_ + y_ + a + b + Int(1), Int(7)) * Pow(Sin(x_ - y_, false), Int(4)) +
                   Pow(Cos(a + b, false) + x_, Int(6)) / (Pow(x_, Int(2)) + Int(1)));
    const std::wstring before = input.ToText();
    SymScalar copy = input;
    // Gives the copy nodes of its own, so a change made to the input's shared nodes could not slip
    // into the reference too.
    copy.DeepCopy();

    // Plain flags suffice: the worker writes them and the main thread reads them only after join,
    // which orders the two.
    bool cancelled = false;
    bool finished = false;
    std::thread worker([&] {
        try {
            (void)FullSimplifyMorpher().Morph(input);
            finished = true;
        } catch (const AlgebraCancel::Exception&) {
            // The exception must be caught inside the thread, since one that leaves a thread
            // function ends the program through std::terminate.
            cancelled = true;
        }
    });
    while (monitor->polls.load(std::memory_order_relaxed) < 2000) std::this_thread::yield();
    // Raised only once the polls show work under way, so the cancellation arrives in the middle of
    // the rewrite and not before its start.
    monitor->cancel.store(true, std::memory_order_release);
    worker.join();
    ClearAlgebraCancelMonitor();

    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(finished);
    EXPECT_EQ(input.ToText(), before);
    // The text alone could miss a difference in structure, so the input is also compared with the
    // separate copy node by node in canonical order.
    EXPECT_TRUE(AreCanonicallyEqual(input, copy));
}

}  // namespace test_morphers
}  // namespace qb
