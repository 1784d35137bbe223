// s += t grows a sum that only s holds in place; the result must be the one
// s = s + t gives (operand order, values), and other holders must keep theirs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/hb_name.h"
#include "engine/expr/rv_numeric.h"
#include "engine/expr/sum_rvalue.h"
#include "engine/expr/sym_scalar.h"

namespace qb {
namespace test_sum_growth {

SymScalar Var(const std::wstring& name, double value) {
    return SymScalar(HBName(name), HBReal(value));
}

TEST(SumGrowth, CompoundAdditionGivesWhatTheBuilderGives) {
    const SymScalar x = Var(L"x", 1.5);
    const SymScalar y = Var(L"y", -2.0);
    const SymScalar z = Var(L"z", 4.0);
    using List = NaryRValue::OperandList;
    // Not flattened: a sum inside a sum.
    const SymScalar nested(new SumRValue(List{x, SymScalar(new SumRValue(List{y, z}))}));
    const std::vector<SymScalar> addends = {
        y, SymScalar(3), x * SymScalar(2), x + z, nested, SymScalar(0), y,
    };
    SymScalar grown = x + y;
    SymScalar built = x + y;
    for (const SymScalar& t : addends) {
        grown += t;
        built = built + t;
        EXPECT_EQ(grown.ToText(), built.ToText());
        EXPECT_EQ(grown.Value().GetValue(), built.Value().GetValue());
        EXPECT_EQ(grown->NumericValue().GetValue(), built->NumericValue().GetValue());
    }
}

TEST(SumGrowth, ASharedSumIsNotChanged) {
    const SymScalar x = Var(L"x", 1.0);
    const SymScalar y = Var(L"y", 2.0);
    SymScalar s = x + y;
    const SymScalar other = s;  // shares the node
    s += SymScalar(5);
    EXPECT_EQ(other.ToText(), L"(x+y)");
    EXPECT_EQ(s.ToText(), L"(5+x+y)");
    // A sum added to itself.
    SymScalar twice = x + y;
    twice += twice;
    EXPECT_EQ(twice.ToText(), L"(x+y+x+y)");
}

}  // namespace test_sum_growth
}  // namespace qb
