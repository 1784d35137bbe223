// The flat refresh of a tree gives the recursive refresh's value, bit for bit, and
// leaves the same cached values: over a wide mix of kinds, shared subtrees, leaves it
// does not list (intermediate variables, functions of their own), and values at
// poles, infinities and outside the functions' domains.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/expr/change_counter.h"
#include "engine/expr/flat_evaluation.h"
#include "engine/expr/rv_special_numbers.h"
#include "engine/expr/tests/services_test_support.h"

namespace qb {
namespace test_flat_evaluation {

using services_test::Int;
using services_test::IV;
using services_test::Q;
using services_test::Var;

// Same kind and the same bits of the double (NaN included).
void ExpectSameFlatReal(const HBReal& a, const HBReal& b, double at) {
    EXPECT_EQ(a.GetKind(), b.GetKind()) << "at " << at;
    EXPECT_EQ(std::bit_cast<uint64_t>(a.GetValue()), std::bit_cast<uint64_t>(b.GetValue()))
        << "at " << at << ": " << a.GetValue() << " against " << b.GetValue();
}

// Every node of the tree, each once per appearance.
void CollectFlatTreeNodes(const SymScalar& s, std::vector<const RValue*>& out) {
    out.push_back(s.NodePtr());
    for (int32_t i = 0; const SymScalar* op = s->OperandAt(i); ++i) CollectFlatTreeNodes(*op, out);
}

TEST(FlatEvaluationRefresh, SameValuesAndCachesAsTheRecursiveRefresh) {
    SymScalar x = Var(L"x", 0.0);
    const SymScalar y = Var(L"y", 0.75);
    // A subtree shared by several parents, and an intermediate variable over x.
    const SymScalar shared = Sin(x * Int(3) + y, false);
    const SymScalar t = IV(L"t", Pow(x, Int(2)) - y);
    const SymScalar terms[] = {
        shared * shared / (Int(1) + Pow(x / Int(4), Int(2))),
        Tan(x, false) * Q(1, 4),
        Sqrt(x) + Log(x) + Exp(-x),
        Abs(x - Int(1)) * Pow(x, Q(1, 3)),
        ATan2(x, y) - ASin(x / Int(3)) + Cos(shared, true),
        t * t + Int(1) / (x - Int(2)),
        Pow(Int(0), x) + SymScalar(new RVPi()) * x + SymScalar(HBReal(0.37)) * y,
    };
    SymScalar e(0);
    for (const SymScalar& term : terms) e = e + term;

    FlatEvaluation flat(e);
    std::vector<const RValue*> nodes;
    CollectFlatTreeNodes(e, nodes);
    EXPECT_LT(flat.StepCount(), nodes.size()) << "shared nodes are listed once";

    const double points[] = {-3.0, -1.0, 0.0, 0.5, 1.0, 2.0, 1.5707963267948966, 3.0, 12.0};
    for (const double at : points) {
        AdvanceChangeCounter();
        x.MutableNode().SetValue(HBReal(at));
        const HBReal recursive = e->RefreshedValue();
        std::vector<HBReal> caches;
        for (const RValue* n : nodes) caches.push_back(n->CachedValue());

        AdvanceChangeCounter();
        const HBReal flatValue = flat.Refresh();
        ExpectSameFlatReal(flatValue, recursive, at);
        for (size_t i = 0; i < nodes.size(); ++i) {
            EXPECT_EQ(nodes[i]->EvaluationStamp(), ChangeCounter());
            ExpectSameFlatReal(nodes[i]->CachedValue(), caches[i], at);
        }
    }
}

TEST(FlatEvaluationRefresh, AFreshRootIsNotRecomputed) {
    SymScalar x = Var(L"x", 2.0);
    const SymScalar e = x * x + Int(1);
    FlatEvaluation flat(e);
    AdvanceChangeCounter();
    EXPECT_EQ(flat.Refresh().GetValue(), 5.0);
    // Within one counter value the value is taken from the cache, as the recursive
    // refresh takes it, even when a variable was changed without a new counter.
    x.MutableNode().SetValue(HBReal(3.0));
    EXPECT_EQ(flat.Refresh().GetValue(), 5.0);
    AdvanceChangeCounter();
    EXPECT_EQ(flat.Refresh().GetValue(), 10.0);
}

}  // namespace test_flat_evaluation
}  // namespace qb
