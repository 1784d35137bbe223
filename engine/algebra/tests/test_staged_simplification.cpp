// The staged substitute-and-simplify on typical measurement results: every stage's
// partial result, as the background evaluation publishes it (the expression before
// each stage), pinned as engine text and equal in value to the input; the dispatch of
// both variants; the partial variant's substitution by size and use.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/algebra/special_morphers.h"
#include "engine/algebra/staged_simplification.h"
#include "engine/expr/relation_rvalue.h"
#include "engine/expr/solve_rvalue.h"
#include "engine/expr/special_unary_rvalue.h"
#include "engine/expr/sym_expression.h"
#include "engine/expr/tests/services_test_support.h"
#include "engine/expr/unevaluated_sum_rvalue.h"

namespace qb {
namespace {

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

}  // namespace
}  // namespace qb
