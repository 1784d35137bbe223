// An expression whose operands are shared simplifies each shared node once per
// simplification: a chain of n steps that each use the step below twice reaches the
// bottom along 2^n paths, and must still simplify in time linear in n, to the form
// the same expression written out as a tree (no node shared) simplifies to.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/expr/canonical_comparison.h"
#include "engine/expr/hb_name.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/rvalue_factory.h"
#include "engine/expr/shared_comparison_memo.h"
#include "engine/expr/sym_scalar.h"
#include "engine/expr/sym_scalar_comparison.h"

namespace qb {
namespace test_shared_operands {

SymScalar X() { return SymScalar(HBName(L"x"), HBReal(0.5)); }

// One step of a chain: a new node over the step below, used twice.
using Step = std::function<SymScalar(const SymScalar&)>;

SymScalar Chain(const Step& step, int steps) {
    SymScalar s = X();
    for (int i = 0; i < steps; ++i) s = step(s);
    return s;
}

SymScalar Simplified(SymScalar s) { return s.MutableNode().Simplify(); }

SymScalar Node(NodeTag tag, const SymScalar& a, const SymScalar& b) {
    return SymScalar(RValueFactory::MakeWithOperands(tag, {a, b}));
}

struct Case {
    const char* name;
    Step step;
    const wchar_t* afterSixtySteps;  // null: the form is too long to write
};

const Case kCases[] = {
    {"product", [](const SymScalar& s) { return Node(NodeTag::Product, s, s); },
     L"(x)^(1152921504606846976)"},
    {"sum", [](const SymScalar& s) { return Node(NodeTag::Sum, s, s); },
     L"(x*1152921504606846976)"},
    {"sine plus cosine",
     [](const SymScalar& s) { return Node(NodeTag::Sum, Sin(s, false), Cos(s, false)); },
     nullptr},
    {"square of a product",
     [](const SymScalar& s) {
         return Pow(Node(NodeTag::Product, Sin(s, false), Cos(s, false)), SymScalar(2));
     },
     nullptr},
    {"two-argument arc tangent",
     [](const SymScalar& s) { return ATan2(s, Node(NodeTag::Sum, s, SymScalar(2))); }, nullptr},
};

TEST(SharedOperands, AChainOfSixtySharedStepsSimplifiesToItsClosedForm) {
    for (const Case& c : kCases) {
        if (c.afterSixtySteps == nullptr) continue;
        EXPECT_EQ(Simplified(Chain(c.step, 60)).ToText(), c.afterSixtySteps) << c.name;
    }
}

// The shared chain and its tree (a structural copy shares no interior node) give the
// same text, and simplifying leaves the chain as it was.
TEST(SharedOperands, ASharedChainSimplifiesAsItsTreeDoes) {
    for (const Case& c : kCases) {
        for (int steps = 1; steps <= 6; ++steps) {
            const SymScalar chain = Chain(c.step, steps);
            const std::wstring before = chain.ToText();
            SymScalar tree = chain;
            tree.CopyStructure();
            EXPECT_EQ(Simplified(chain).ToText(), Simplified(tree).ToText())
                << c.name << ", " << steps << " steps";
            EXPECT_EQ(chain.ToText(), before) << c.name << ", " << steps << " steps";
        }
    }
}

// What a simplification remembers goes with it: nothing it built outlives the
// result, and a second simplification of the same chain answers the same. (The
// result shares its nodes as the chain does: its text is 2^40 times longer, so the
// values are compared.)
TEST(SharedOperands, TheRememberedResultsGoWhenTheSimplificationEnds) {
    const SymScalar chain = Chain(kCases[2].step, 40);
    const double expected = chain->RefreshedValue().GetValue();
    const int64_t live = RValue::LiveNodeCount();
    {
        const SymScalar simplified = Simplified(chain);
        EXPECT_DOUBLE_EQ(simplified->RefreshedValue().GetValue(), expected);
    }
    EXPECT_EQ(RValue::LiveNodeCount(), live);
    EXPECT_DOUBLE_EQ(Simplified(chain)->RefreshedValue().GetValue(), expected);
    EXPECT_EQ(RValue::LiveNodeCount(), live);
}

double ValueOf(const SymScalar& s) { return s->RefreshedValue().GetValue(); }

// Chains whose closed form is too long to write simplify at sixty steps to their value:
// a power of a product raises the product's factors where they are, so the factors it
// shares with the step above are not copied out as trees.
TEST(SharedOperands, AChainOfSixtySharedStepsKeepsItsValueWhenTooLongToWrite) {
    for (const Case& c : kCases) {
        if (c.afterSixtySteps != nullptr) continue;
        const SymScalar chain = Chain(c.step, 60);
        const double expected = ValueOf(chain);
        EXPECT_DOUBLE_EQ(ValueOf(Simplified(chain)), expected) << c.name;
    }
}

// Two equal chains built apart share no node with each other: collecting sin(a) +
// sin(b) into one term compares them, and each pair of their nodes is compared once,
// not once per path (the pair below the top is met along 2^60 paths).
TEST(SharedOperands, EqualChainsBuiltApartAreComparedOncePerPairOfNodes) {
    for (const Case& c : kCases) {
        if (c.afterSixtySteps != nullptr) continue;
        const SymScalar a = Chain(c.step, 60);
        const SymScalar b = Chain(c.step, 60);
        ASSERT_FALSE(a.SameNode(b));
        const SymScalar simplified = Simplified(Sin(a, false) + Sin(b, false));
        EXPECT_TRUE(simplified.IsTag(NodeTag::Product)) << c.name;
        EXPECT_DOUBLE_EQ(ValueOf(simplified), 2 * ValueOf(Sin(a, false))) << c.name;
    }
}

// Derivatives, substitutions and evaluations at a value answer a shared node once per
// walk: a chain of sixty shared steps answers at once, a few steps answer as the tree
// written out does, and nothing the walks remembered outlives them.
TEST(SharedOperands, DerivativesSubstitutionsAndEvaluationsMeetASharedNodeOnce) {
    const SymScalar x = X();
    const SymScalar y(HBName(L"y"), HBReal(0.5));
    for (const Case& c : kCases) {
        for (int steps = 1; steps <= 6; ++steps) {
            const SymScalar chain = Chain(c.step, steps);
            SymScalar tree = chain;
            tree.CopyStructure();
            const std::string what = std::string(c.name) + ", " + std::to_string(steps);
            EXPECT_DOUBLE_EQ(ValueOf(chain->Derivative(x)), ValueOf(tree->Derivative(x))) << what;
            EXPECT_DOUBLE_EQ(chain->EvaluateWith(x, HBReal(0.25)).GetValue(),
                             tree->EvaluateWith(x, HBReal(0.25)).GetValue())
                << what;
            EXPECT_EQ(chain->Substitute(x, y, false).ToText(),
                      tree->Substitute(x, y, false).ToText())
                << what;
        }
    }
    const SymScalar sum = Chain(kCases[1].step, 60);
    const SymScalar waves = Chain(kCases[2].step, 60);
    const int64_t live = RValue::LiveNodeCount();
    EXPECT_EQ(ValueOf(sum->Derivative(x)), 1152921504606846976.0);
    EXPECT_EQ(sum->EvaluateWith(x, HBReal(0.25)).GetValue(), 288230376151711744.0);
    EXPECT_EQ(ValueOf(sum->Substitute(x, y, false)), 576460752303423488.0);
    EXPECT_EQ(RValue::LiveNodeCount(), live);
    EXPECT_DOUBLE_EQ(waves->EvaluateWith(x, HBReal(0.5)).GetValue(), ValueOf(waves));
    EXPECT_DOUBLE_EQ(ValueOf(waves->Substitute(x, y, true)), ValueOf(waves));
    EXPECT_TRUE(std::isfinite(ValueOf(waves->Derivative(x))));
    EXPECT_EQ(RValue::LiveNodeCount(), live);
}

// The three comparisons that descend into operands, by the name a failure reports.
struct Order {
    const char* name;
    const SymScalarComparison& comparison;
};

const Order kOrders[] = {
    {"canonical", TheCanonicalComparison()},
    {"reverse canonical", TheReverseCanonicalComparison()},
    {"canonical equality", TheCanonicalEqualityComparison()},
};

// The fuzzed builder's step: the value times itself plus itself, through the operators.
SymScalar SquarePlusItself(const SymScalar& s) { return s * s + s; }

// A chain compared with its deep copy (which shares its nodes as the chain does) meets
// each pair of their nodes once, outside any simplification as inside one: at twenty
// steps the pair at the bottom is reached along 2^20 paths.
TEST(SharedOperands, AChainIsComparedWithItsDeepCopyOncePerPairOfNodes) {
    std::vector<std::pair<const char*, Step>> steps{{"square plus itself", SquarePlusItself}};
    for (const Case& c : kCases) steps.emplace_back(c.name, c.step);
    for (const auto& [name, step] : steps) {
        const SymScalar chain = Chain(step, 20);
        SymScalar copy = chain;
        copy.DeepCopy();
        ASSERT_FALSE(copy.SameNode(chain)) << name;
        for (const Order& order : kOrders) {
            const int64_t before = ComparedPairsOnThisThread();
            EXPECT_EQ(chain.CompareTo(copy, order.comparison), kCompareEqual)
                << name << ", " << order.name;
            EXPECT_LT(ComparedPairsOnThisThread() - before, 2'000) << name << ", " << order.name;
        }
        const int64_t before = ComparedPairsOnThisThread();
        EXPECT_TRUE(AreCanonicallyEqual(chain, copy)) << name;
        EXPECT_LT(ComparedPairsOnThisThread() - before, 2'000) << name;
    }
}

// Remembered answers are the answers: two chains that differ at the bottom (x against
// y) compare as their trees written out do, whose nodes are never shared and so never
// remembered.
TEST(SharedOperands, SharedChainsCompareAsTheirTreesDo) {
    const auto chainOn = [](const Step& step, SymScalar s, int steps) {
        for (int i = 0; i < steps; ++i) s = step(s);
        return s;
    };
    const auto treeOf = [](SymScalar s) {
        s.CopyStructure();
        return s;
    };
    const SymScalar y(HBName(L"y"), HBReal(2.0));
    std::vector<std::pair<const char*, Step>> steps{{"square plus itself", SquarePlusItself}};
    for (const Case& c : kCases) steps.emplace_back(c.name, c.step);
    for (const auto& [name, step] : steps) {
        for (int n = 1; n <= 6; ++n) {
            const SymScalar onX = chainOn(step, X(), n);
            const SymScalar onY = chainOn(step, y, n);
            for (const Order& order : kOrders) {
                const std::string what = std::string(name) + ", " + std::to_string(n) + " steps, " +
                                         order.name;
                EXPECT_EQ(onX.CompareTo(onY, order.comparison),
                          treeOf(onX).CompareTo(treeOf(onY), order.comparison))
                    << what;
                EXPECT_EQ(onY.CompareTo(onX, order.comparison),
                          treeOf(onY).CompareTo(treeOf(onX), order.comparison))
                    << what;
            }
        }
    }
}

// Node counts are of the tree the chain stands for (shared nodes once per path), but a
// shared node is entered once: a few steps count as the tree written out does, sixty
// steps (2^60 paths) reach the count's limit at once.
TEST(SharedOperands, NodeCountsEnterASharedNodeOnce) {
    std::vector<std::pair<const char*, Step>> steps{{"square plus itself", SquarePlusItself}};
    for (const Case& c : kCases) steps.emplace_back(c.name, c.step);
    for (const auto& [name, step] : steps) {
        for (int n = 1; n <= 6; ++n) {
            const SymScalar chain = Chain(step, n);
            SymScalar tree = chain;
            tree.CopyStructure();
            EXPECT_EQ(chain.NodeCount(), tree.NodeCount()) << name << ", " << n << " steps";
            EXPECT_EQ(chain.ComputeComplexity(), tree.ComputeComplexity())
                << name << ", " << n << " steps";
        }
        const SymScalar chain = Chain(step, 60);
        EXPECT_EQ(chain.NodeCount(), std::numeric_limits<int32_t>::max()) << name;
        EXPECT_EQ(chain.ComputeComplexity(), std::numeric_limits<int32_t>::max()) << name;
    }
}

// Sign codes ask each operand's code, and a shared node answers once per question: a
// chain over pi (non-negative) of sixty steps that each use the step below twice
// answers at once, and a few steps answer as the tree written out does.
TEST(SharedOperands, SignCodesReadASharedNodeOnce) {
    const auto overPi = [](const Step& step, int steps) {
        SymScalar s(new RVPi());
        for (int i = 0; i < steps; ++i) s = step(s);
        return s;
    };
    const Step cube = [](const SymScalar& s) {
        return Node(NodeTag::Sum, Node(NodeTag::Power, s, SymScalar(3)), s);
    };
    const std::pair<const char*, Step> steps[] = {
        {"square plus itself", SquarePlusItself}, {"cube plus itself", cube},
        {"product", kCases[0].step},              {"sum", kCases[1].step}};
    for (const auto& [name, step] : steps) {
        for (int n = 1; n <= 6; ++n) {
            const SymScalar chain = overPi(step, n);
            SymScalar tree = chain;
            tree.CopyStructure();
            EXPECT_EQ(chain->SignCode(), tree->SignCode()) << name << ", " << n << " steps";
            EXPECT_EQ(chain->SignCode(), RValue::kSignNonNegative) << name << ", " << n << " steps";
        }
        EXPECT_EQ(overPi(step, 60)->SignCode(), RValue::kSignNonNegative) << name;
    }
}

// A list holding one node many times prints the node once and repeats its text; a
// handle on the node that caches another value is printed on its own.
TEST(SharedOperands, AListPrintsEachOfItsNodesOnceAndRepeatsTheText) {
    const SymScalar s = Chain(kCases[2].step, 3);
    SymScalar other = s;
    other.SetCachedValue(HBReal(7.0));
    const SymScalar sum(RValueFactory::MakeWithOperands(NodeTag::Sum, {s, X(), s, other, s}));
    const std::wstring t = s.ToText();
    EXPECT_EQ(sum.ToText(), L"(" + t + L"+x+" + t + L"+" + t + L"+" + t + L")");
    const std::wstring m = s->ToMathMLContent(15);
    EXPECT_EQ(sum->ToMathMLContent(15),
              L"<apply><plus/>" + m + X()->ToMathMLContent(15) + m + m + m + L"</apply>");
    const std::wstring maple = s->ToMaple(0);
    EXPECT_EQ(sum->ToMaple(0), L"(" + maple + L"+x+" + maple + L"+" + maple + L"+" + maple + L")");
}

}  // namespace test_shared_operands
}  // namespace qb
