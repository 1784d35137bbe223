// The staged substitute-and-simplify on typical measurement results: every stage's
// partial result, as the background evaluation publishes it (the expression before
// each stage), pinned as engine text and equal in value to the input; the dispatch of
// both variants; the partial variant's substitution by size and use.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/algebra/simplification_strategies.h"
#include "engine/algebra/special_morphers.h"
#include "engine/algebra/staged_simplification.h"
#include "engine/algebra/unchanged_input_memo.h"
#include "engine/expr/algebra_cancel.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/implicitize_rvalue.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/nodes/solve_rvalue.h"
#include "engine/expr/nodes/special_unary_rvalue.h"
#include "engine/expr/sym_expression.h"
#include "engine/expr/tests/services_test_support.h"
#include "engine/expr/nodes/unevaluated_sum_rvalue.h"

namespace qb {
namespace test_staged_simplification {

using namespace services_test;

constexpr int32_t kFull = 0x100;
constexpr int32_t kAssumptions = 0x01;

// Runs stages 0 to 4 as the background evaluation does, each on the previous result,
// and returns what it publishes: the input, then the result after each stage.
std::vector<SymExpression> PublishedStages(const SymScalar& input, int32_t flags,
                                           int32_t sizeLimit = 0, int32_t weightedLimit = 0) {
    std::vector<SymExpression> published{SymExpression(input)};
    for (int32_t stage = 0; stage <= 4; ++stage) {
        published.push_back(published.back().Simplify(sizeLimit, weightedLimit, flags, stage));
    }
    return published;
}

std::vector<std::wstring> Texts(const std::vector<SymExpression>& published) {
    std::vector<std::wstring> texts;
    for (const SymExpression& e : published) texts.push_back(e.ToText());
    return texts;
}

class StagedSimplificationTest : public ::testing::Test {
  protected:
    SymScalar a_ = Var(L"a", 3);
    SymScalar b_ = Var(L"b", 4);
    SymScalar x_ = Var(L"x", 0.7);
};

TEST_F(StagedSimplificationTest, MeasurementResultsStageByStage) {
    const SymScalar X = Var(L"X", 1);
    const SymScalar Y = Var(L"Y", 2);
    const SymScalar k = Var(L"k", 0);
    // Points P = (a, 0) and Q = (0, b) named by intermediate variables, as constructions
    // name them.
    const SymScalar px = IV(L"p", a_ * Int(1));
    const SymScalar qy = IV(L"q", b_ + Int(0));
    const struct {
        const char* name;
        SymScalar input;
        int32_t flags;
        std::vector<std::wstring> texts;
    } cases[] = {
        {"distance PQ",
         Sqrt(Pow(px, Int(2)) + Pow(qy, Int(2))),
         kFull,
         {L"(((p)^(2)+(q)^(2)))^(1/2)", L"(((p)^(2)+(q)^(2)))^(1/2)", L"(((a)^(2)+(b)^(2)))^(1/2)",
          L"(((a)^(2)+(b)^(2)))^(1/2)", L"(((a)^(2)+(b)^(2)))^(1/2)",
          L"(((a)^(2)+(b)^(2)))^(1/2)"}},
        {"product minus a square",
         x_ * (x_ + Int(1)) - Pow(x_, Int(2)),
         kFull,
         {L"((x*(x+1))+((-1)*(x)^(2)))", L"x", L"x", L"x", L"x", L"x"}},
        {"Pythagorean identity",
         Pow(Sin(x_, false), Int(2)) + Pow(Cos(x_, false), Int(2)),
         kFull,
         {L"((sin(x))^(2)+(cos(x))^(2))", L"1", L"1", L"1", L"1", L"1"}},
        {"length |a - b| under assumptions",
         Abs(a_ - b_),
         kFull | kAssumptions,
         {L"abs((a+((-1)*b)))", L"abs((a+(b*(-1))))", L"abs((a+(b*(-1))))", L"abs((a+(b*(-1))))",
          L"abs((a+(b*(-1))))", L"(((a*(-1))+b))"}},
        {"circle equation in X and Y",
         SymScalar(new EqualRValue(Pow(X - a_, Int(2)) / Int(2) + Pow(Y, Int(2)) / Int(2) - Int(1),
                                   Int(0))),
         kFull,
         {L"(((((X+((-1)*a)))^(2)*(2)^((-1)))+((Y)^(2)*(2)^((-1))))+(-1))=0",
          L"((-1)+((Y)^(2)*1/2)+(((X+(a*(-1))))^(2)*1/2))=0",
          L"((-1)+((Y)^(2)*1/2)+(((X+(a*(-1))))^(2)*1/2))=0",
          L"((-1)+((Y)^(2)*1/2)+(((X+(a*(-1))))^(2)*1/2))=0",
          L"(1+((X)^(2)*(-1/2))+((Y)^(2)*(-1/2))+(a*X)+((a)^(2)*(-1/2)))=0",
          L"(2+((X)^(2)*(-1))+((Y)^(2)*(-1))+(a*X*2)+((a)^(2)*(-1)))=0"}},
        {"difference of squares over the difference",
         (Pow(a_, Int(2)) - Pow(b_, Int(2))) / (a_ - b_),
         kFull,
         {L"(((a)^(2)+((-1)*(b)^(2)))*((a+((-1)*b)))^((-1)))",
          L"(((a)^(2)+((b)^(2)*(-1)))*((a+(b*(-1))))^((-1)))",
          L"(((a)^(2)+((b)^(2)*(-1)))*((a+(b*(-1))))^((-1)))",
          L"(((a)^(2)+((b)^(2)*(-1)))*((a+(b*(-1))))^((-1)))", L"(a+b)", L"(a+b)"}},
        {"solved root",
         SymScalar(
             new SolveRValue(SymScalar(new EqualRValue(Pow(x_, Int(2)), a_)), x_, HBReal(1.7))),
         kFull,
         {L"solve((x)^(2)=a,x)", L"(a)^(1/2)", L"(a)^(1/2)", L"(a)^(1/2)", L"(a)^(1/2)",
          L"(a)^(1/2)"}},
        {"sum of the first n",
         SymScalar(new UnevaluatedSumRValue(k, k, Int(1), a_ * Int(10))),
         kFull,
         {L"sum(k,k=1,(a*10))", L"sum(k,k=1,(a*10))", L"sum(k,k=1,(a*10))", L"sum(k,k=1,(a*10))",
          L"(((1+(a*10))*(-1/2))+(((1+(a*10)))^(2)*1/2))", L"((a*5)+((a)^(2)*50))"}},
    };
    for (const auto& c : cases) {
        const double before = Evaluate(c.input);
        const std::vector<SymExpression> published = PublishedStages(c.input, c.flags);
        EXPECT_EQ(Texts(published), c.texts) << c.name;
        if (c.input.IsTag(NodeTag::Equal)) continue;
        // A solve node's value is the numeric root, to the root finder's tolerance.
        const double tolerance = c.input.IsTag(NodeTag::Solve) ? 1e-4 : 1e-12;
        for (const SymExpression& e : published) {
            EXPECT_NEAR(Evaluate(e.AsScalar()), before, tolerance * std::fabs(before)) << c.name;
        }
    }
}

}  // namespace test_staged_simplification
}  // namespace qb

namespace qb {
namespace test_staged_simplification {

using namespace services_test;

// Stage dispatch: stage 2 and unknown stages copy the input in both variants; stages 0
// and 4 copy it in the partial variant; the full sequence never runs stage 0.
TEST(StageDispatch, StagesThatCopyTheInput) {
    const SymScalar x = Var(L"x", 2);
    const SymScalar k = Var(L"k", 0);
    const SymScalar solve(
        new SolveRValue(SymScalar(new EqualRValue(x * Int(2), Int(6))), x, HBReal(3.0)));
    const SymScalar input = solve + x * Int(1);
    const std::wstring text = input.ToText();
    for (const int32_t stage : {2, 5, -2}) {
        EXPECT_EQ(SubstituteAndSimplifyStages(input, 0, stage).ToText(), text) << stage;
    }
    const PartialSubstituteAndSimplifyMorpher partial(10, 100, 0);
    for (const int32_t stage : {0, 2, 4, 7}) {
        EXPECT_EQ(partial.PartialSubstituteAndSimplifyStages(input, stage).ToText(), text) << stage;
    }
    // The sequence leaves the solve node; stage 0 solves it.
    EXPECT_TRUE(FullSubstituteAndSimplifyMorpher().Morph(input).ContainsType(NodeTag::Solve));
    // (Stage 0 does not simplify after replacing the node: the order stays.)
    EXPECT_EQ(SubstituteAndSimplifyStages(input, 0, 0).ToText(), L"(x+3)");
    // SymScalar::SimplifyStage chooses the variant by the second flag byte.
    EXPECT_EQ(input.SimplifyStage(0, 0, 0x100, 0).ToText(), L"(x+3)");
    EXPECT_EQ(input.SimplifyStage(0, 0, 0, 0).ToText(), text);
    (void)k;
}

// Full stage 4 with the assumptions flag clear leaves expressions of 150 nodes or more
// as they are; with it set, an arctangent enters the assumptions loop.
TEST(StageDispatch, StageFourThresholdAndAssumptionsLoop) {
    const SymScalar x = Var(L"x", 0.5);
    SymScalar big(0);
    for (int32_t i = 1; i <= 40; ++i) big = big + Pow(x + Int(i), Int(2)) * Int(i);
    ASSERT_GE(big.NodeCount(), 150);
    EXPECT_EQ(SubstituteAndSimplifyStages(big, 0, 4).ToText(), big.ToText());
    const SymScalar arctan = ATan(Tan(x, false));
    EXPECT_EQ(SubstituteAndSimplifyStages(arctan, 0, 4).ToText(), arctan.ToText());
    EXPECT_EQ(SubstituteAndSimplifyStages(arctan, kAssumptions, 4).ToText(), L"(x)");
}

// The partial variant substitutes one variable per pass: the smallest under the size
// limit, else the lightest (size times uses) under the weighted limit; with both limits
// 0 nothing; on equal weight the one met first.
TEST(PartialSubstitution, BySizeAndUse) {
    const SymScalar a = Var(L"a", 2);
    const SymScalar b = Var(L"b", 3);
    const SymScalar small = IV(L"s", a + b);
    const SymScalar large = IV(L"l", Sin(a, false) * Cos(b, false) + a * b * Int(7));
    const SymScalar e = small * large + small;
    const QuickSimplifyMorpher quick;
    EXPECT_EQ(PartialSubstituteAndSimplifyMorpher(0, 0, 0)
                  .SubstituteIntermediateVariablesByUse(e, quick)
                  .ToText(),
              e.ToText());
    // s: 5 nodes used twice (weight 10); l: more nodes, used once.
    EXPECT_EQ(PartialSubstituteAndSimplifyMorpher(6, 0, 0)
                  .SubstituteIntermediateVariablesByUse(e, quick)
                  .ToText(),
              L"(((a+b)*l)+(a+b))");
    EXPECT_EQ(PartialSubstituteAndSimplifyMorpher(0, 11, 0)
                  .SubstituteIntermediateVariablesByUse(e, quick)
                  .ToText(),
              L"(((a+b)*l)+(a+b))");
    EXPECT_EQ(PartialSubstituteAndSimplifyMorpher(0, 10, 0)
                  .SubstituteIntermediateVariablesByUse(e, quick)
                  .ToText(),
              e.ToText());
    EXPECT_EQ(PartialSubstituteAndSimplifyMorpher(100, 0, 0)
                  .SubstituteIntermediateVariablesByUse(e, quick)
                  .ToText(),
              L"(((a+b)*((sin(a)*cos(b))+(7*a*b)))+(a+b))");
}

TEST(SpecialMorphers, EquationsAndComparison) {
    const SymScalar x = Var(L"x", 2);
    const SimplifyEquationMorpher equation;
    const SymScalar factored(new EqualRValue(Simplified(Int(2) * x * (x - Int(1))), Int(0)));
    EXPECT_EQ(equation.Morph(factored).ToText(), L"(((-1)+x)*x)=0");
    for (const SymScalar& same : {SymScalar(new EqualRValue(x - Int(1), Int(2))),
                                  SymScalar(new EqualRValue(x + Int(1), Int(0)))}) {
        EXPECT_TRUE(equation.Morph(same).SameNode(same));
    }
    const SimplifyExpressionComparison compare;
    EXPECT_TRUE(
        compare.Equal(SymScalar(HBReal(0.1)) + SymScalar(HBReal(0.2)), SymScalar(HBReal(0.3))));
    EXPECT_TRUE(compare.Equal(x + Int(1), Int(1) + x));
    EXPECT_TRUE(compare.Equal(Pow(Sin(x, false), Int(2)), Int(1) - Pow(Cos(x, false), Int(2))));
    EXPECT_FALSE(compare.Equal(x + Int(1), x));
    // An implicitize node needs the curve implicitizer of the geometry layer.
    const SymScalar t = Var(L"t", 0);
    EXPECT_THROW(PerformImplicitizationMorpher(0).Morph(
                     SymScalar(new ImplicitizeRValue(Cos(t, false), Sin(t, false), t))),
                 NotImplementedError);
    EXPECT_TRUE(PerformImplicitizationMorpher(0).Morph(x).SameNode(x));
}

}  // namespace test_staged_simplification
}  // namespace qb

namespace qb {
namespace test_staged_simplification {

using namespace services_test;

// Constructions name earlier steps several times: each of these variables names the one
// before it twice, so written out the tree doubles at every step.
SymScalar NestedConstruction(const SymScalar& a, int32_t steps) {
    SymScalar s = a;
    for (int32_t i = 0; i < steps; ++i) {
        s = IV(L"n" + std::to_wstring(i), Pow(s + Int(1), Int(2)) * s + a);
    }
    return s;
}

// Full stage 1 writes every variable out while the written-out tree stays under its
// budget; past it, the definitions that grow large stay named parts, and the stage's
// output stays small and worth the same.
TEST(BoundedSubstitution, LargeDefinitionsStayNamedParts) {
    const SymScalar a = Var(L"a", 0.25);
    const struct {
        const char* what;
        int32_t steps;
        bool named;  // some variable stays in stage 1's output
    } cases[] = {
        {"two steps: written out", 2, false},
        {"three steps: written out", 3, false},
        {"twelve steps: past the budget", 12, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SymScalar input = Sqrt(NestedConstruction(a, c.steps) + Int(3));
        const double before = Evaluate(input);
        const SymScalar out = SubstituteAndSimplifyStages(input, 0, 1);
        EXPECT_EQ(out.ContainsType(NodeTag::IntermediateVariable), c.named);
        EXPECT_LT(out.NodeCount(), 400);
        EXPECT_NEAR(Evaluate(out), before, 1e-12 * std::fabs(before));
    }
}

// Stage 3 of either variant keeps an input past its size bound as it is (the standard
// sequence would rewrite this one); below the bound the sequence runs.
TEST(BoundedSubstitution, StageThreeKeepsAnInputPastItsBound) {
    const SymScalar x = Var(L"x", 0.5);
    SymScalar big(0);
    for (int32_t i = 1; i <= 700; ++i) big = big + (x + Int(i)) * (x - Int(i)) * Int(i);
    const SymScalar canonical = SubstituteAndSimplifyStages(big, 0, 2);
    ASSERT_GE(canonical.NodeCount(), 4000);
    const SymScalar small = (x + Int(1)) * (x - Int(1)) - Pow(x, Int(2));
    const PartialSubstituteAndSimplifyMorpher partial(10, 100, 0);
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full" : "partial");
        const auto stage3 = [&](const SymScalar& in) {
            return full ? SubstituteAndSimplifyStages(in, 0, 3)
                        : partial.PartialSubstituteAndSimplifyStages(in, 3);
        };
        EXPECT_EQ(stage3(canonical).ToText(), canonical.ToText());
        EXPECT_EQ(stage3(small).ToText(), L"(-1)");
    }
}

// Stage 4 runs the standard sequence again only when stage 3 gave it something new: on
// the output of a stage 3 that changed nothing, the remembered result is taken, and the
// forms are those of the sequence run afresh.
TEST(BoundedSubstitution, StageFourSkipsTheSequenceStageThreeLeftAsItWas) {
    const SymScalar a = Var(L"a", 3);
    const SymScalar b = Var(L"b", 4);
    const struct {
        const char* what;
        SymScalar input;
        bool reused;
    } cases[] = {
        {"already simplest", Sqrt(Pow(a, Int(2)) + Pow(b, Int(2))), true},
        {"stage 3 cancels", (Pow(a, Int(2)) - Pow(b, Int(2))) / (a - b), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SymExpression e(c.input);
        for (int32_t stage = 0; stage <= 3; ++stage) e = e.Simplify(0, 0, kFull, stage);
        const int64_t reusedBefore = ReusedStandardSimplifications();
        const SymExpression last = e.Simplify(0, 0, kFull, 4);
        EXPECT_EQ(ReusedStandardSimplifications() - reusedBefore, c.reused ? 1 : 0);
        // Stage 4 ends the sequence and forgets: the same stage again runs afresh.
        const int64_t reusedAfter = ReusedStandardSimplifications();
        EXPECT_EQ(e.Simplify(0, 0, kFull, 4).ToText(), last.ToText());
        EXPECT_EQ(ReusedStandardSimplifications(), reusedAfter);
    }
}

// The standard sequence and stage 1's trigonometric simplification run once on an input
// they return unchanged: a later sequence over the same input, on another thread as
// every evaluation runs on its own, takes that input as it is at those stages and
// publishes the same forms; an input a routine changes is simplified afresh each time.
TEST(BoundedSubstitution, NoStageRunsARoutineAgainOnAnInputItLeftUnchanged) {
    const SymScalar a = Var(L"a", 3);
    const SymScalar b = Var(L"b", 4);
    const struct {
        const char* what;
        SymScalar input;
        // The routines skipped in each of stages 0 to 4 the second time.
        std::vector<int64_t> knownSecondTime;
    } cases[] = {
        {"already simplest", Sqrt(Pow(a, Int(2)) + Pow(b, Int(3))) * a, {0, 1, 0, 1, 0}},
        {"stage 3 cancels", (Pow(a, Int(2)) - Pow(b, Int(2))) / (a - b), {0, 1, 0, 0, 1}},
    };
    UnchangedInputMemo::Standard().Clear();
    UnchangedInputMemo::QuickTrig().Clear();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Stages 0 to 4 on their own thread; known: the routines skipped in each stage.
        const auto sequence = [&](std::vector<std::wstring>& texts, std::vector<int64_t>& known) {
            std::thread evaluation([&] {
                std::vector<SymExpression> published{SymExpression(c.input)};
                for (int32_t stage = 0; stage <= 4; ++stage) {
                    const int64_t before = KnownUnchangedSimplifications();
                    published.push_back(published.back().Simplify(0, 0, kFull, stage));
                    known.push_back(KnownUnchangedSimplifications() - before);
                }
                texts = Texts(published);
            });
            evaluation.join();
        };
        std::vector<std::wstring> first;
        std::vector<std::wstring> second;
        std::vector<int64_t> knownFirst;
        std::vector<int64_t> knownSecond;
        sequence(first, knownFirst);
        sequence(second, knownSecond);
        EXPECT_EQ(knownFirst, std::vector<int64_t>(5, 0));
        EXPECT_EQ(knownSecond, c.knownSecondTime);
        EXPECT_EQ(second, first);
    }
}

// A stage that runs past its time bound keeps its input, in both variants.
TEST(BoundedSubstitution, AStagePastItsTimeBoundKeepsItsInput) {
    const SymScalar x = Var(L"x", 0.5);
    const SymScalar input = x * (x + Int(1)) - Pow(x, Int(2));
    const std::wstring canonical = SubstituteAndSimplifyStages(input, 0, 2).ToText();
    ASSERT_EQ(SubstituteAndSimplifyStages(input, 0, 1).ToText(), L"x");
    const PartialSubstituteAndSimplifyMorpher partial(10, 100, 0);
    const ScopedAlgebraTimeBound spent(std::chrono::seconds(0));
    for (const int32_t stage : {0, 1, 3, 4, -1}) {
        SCOPED_TRACE(stage);
        EXPECT_EQ(SubstituteAndSimplifyStages(input, 0, stage).ToText(), canonical);
    }
    for (const int32_t stage : {1, 3, -1}) {
        SCOPED_TRACE(stage);
        EXPECT_EQ(partial.PartialSubstituteAndSimplifyStages(input, stage).ToText(), canonical);
    }
}

}  // namespace test_staged_simplification
}  // namespace qb
