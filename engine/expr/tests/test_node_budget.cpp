// The node budget of a computation: its checks refuse with the scope's sentence once
// more than the budget was made on the thread, an n-ary node weighs its operands too,
// nested scopes end at the earlier end, and a refusal a walk caught is refused again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/hb_name.h"
#include "engine/expr/node_budget.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/sym_scalar.h"

namespace qb {
namespace test_node_budget {

// The refusal CheckNodeBudget throws now; empty when it throws none.
std::string Refusal() {
    try {
        CheckNodeBudget();
    } catch (const AlgebraException& e) {
        return e.what();
    }
    return std::string();
}

// Makes count nodes (numbers) and drops them.
void MakeNodes(int count) {
    for (int i = 0; i < count; ++i) SymScalar number{HBReal(i)};
}

TEST(NodeBudget, ChecksRefuseOnceMoreThanTheBudgetWasMade) {
    {
        const NodeBudgetScope budget(100, "the test is too large");
        MakeNodes(100);
        EXPECT_EQ(Refusal(), "") << "exactly the budget is allowed";
        MakeNodes(1);
        EXPECT_EQ(Refusal(), "the test is too large");
        // A walk that caught the refusal and went on is refused again at the end.
        EXPECT_THROW(budget.Check(), AlgebraException);
    }
    EXPECT_EQ(Refusal(), "") << "no bound outside a scope";
}

TEST(NodeBudget, AProductWeighsItsFactorsAsWellAsItself) {
    std::vector<SymScalar> factors;
    for (int i = 0; i < 10; ++i) factors.emplace_back(HBName(L"x" + std::to_wstring(i)), HBReal(i));
    const std::uint64_t before = NodesMadeOnThread();
    const SymScalar product(new ProductRValue(factors));
    // The product rule makes n such products of n factors from one product: the budget
    // must see the n * n operands, not n + 1 nodes.
    EXPECT_EQ(NodesMadeOnThread() - before, 11u);
}

TEST(NodeBudget, NestedScopesEndAtTheEarlierEndWithItsRefusal) {
    const struct {
        std::uint64_t outer;
        std::uint64_t inner;
        int made;                 // nodes made inside the inner scope
        const char* refusal;      // inside the inner scope
        const char* afterInner;   // once the inner scope has ended
    } cases[] = {
        {50, 1000, 51, "outer", "outer"},
        {1000, 10, 11, "inner", ""},
        {1000, 10, 10, "", ""},
    };
    for (const auto& c : cases) {
        const NodeBudgetScope outer(c.outer, "outer");
        {
            const NodeBudgetScope inner(c.inner, "inner");
            MakeNodes(c.made);
            EXPECT_EQ(Refusal(), c.refusal) << c.outer << " " << c.inner;
        }
        EXPECT_EQ(Refusal(), c.afterInner) << c.outer << " " << c.inner;
    }
}

}  // namespace test_node_budget
}  // namespace qb
