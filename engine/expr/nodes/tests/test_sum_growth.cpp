// s += t and s = s + t grow a sum one step per term (the splicing waits for the
// first read); the result must be the one the eager builder gave (operand order,
// values), and other holders must keep theirs.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/hb_name.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/sum_rvalue.h"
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

// The operand texts of a sum, in order.
std::vector<std::wstring> OperandTexts(const SymScalar& s) {
    std::vector<std::wstring> texts;
    for (const SymScalar& op : AsNary(s.Node())->Operands()) texts.push_back(op.ToText());
    return texts;
}

TEST(SumGrowth, ChainsReadAtAnyStepGiveTheEagerOrder) {
    const SymScalar x = Var(L"x", 1.0);
    const SymScalar y = Var(L"y", 2.0);
    const SymScalar z = Var(L"z", 3.0);
    // The eager builder's rule, step by step: a term joins in front, a sum's terms
    // join at the end.
    std::vector<std::wstring> expected = {L"x", L"y"};
    SymScalar s = x + y;
    std::vector<SymScalar> kept;  // intermediate sums other handles hold
    std::vector<std::vector<std::wstring>> keptTexts;
    for (int i = 0; i < 40; ++i) {
        SymScalar t = SymScalar(i + 2) * (i % 2 == 0 ? x : z);
        if (i % 7 == 3) {
            const SymScalar pair = y + z;  // a sum added: its terms go last
            s += pair;
            expected.insert(expected.end(), {L"y", L"z"});
        } else if (i % 5 == 1) {
            s = s + t;
            expected.insert(expected.begin(), t.ToText());
        } else {
            s += t;
            expected.insert(expected.begin(), t.ToText());
        }
        if (i % 9 == 4) {
            kept.push_back(s);
            keptTexts.push_back(expected);
        }
        if (i % 13 == 12) {
            EXPECT_EQ(OperandTexts(s), expected) << i;  // read mid-way
        }
    }
    EXPECT_EQ(OperandTexts(s), expected);
    // Sums held elsewhere keep the lists they had, read before or after the chain.
    for (size_t k = 0; k < kept.size(); ++k) {
        EXPECT_EQ(OperandTexts(kept[k]), keptTexts[k]) << k;
    }
    // Two grown sums added: the first one's terms, then the second one's.
    SymScalar a = x + y;
    a += z;
    SymScalar b = y + z;
    b += x;
    EXPECT_EQ((a + b).ToText(), L"(z+x+y+x+y+z)");
    const SymScalar twoX = x * SymScalar(2);
    EXPECT_EQ(OperandTexts(twoX + a), (std::vector<std::wstring>{twoX.ToText(), L"z", L"x", L"y"}));
}

TEST(SumGrowth, AnUnreadChainIsWrittenAsItsSplicedList) {
    const SymScalar x = Var(L"x", 1.0);
    const SymScalar y = Var(L"y", 2.0);
    SymScalar s = x + y;
    for (int i = 0; i < 5; ++i) s = s + SymScalar(i + 2) * x;
    for (int i = 0; i < 5; ++i) s += SymScalar(i + 7) * y;
    SymScalar copy = s;
    copy.DeepCopy();  // through the byte image, before anything reads s
    EXPECT_EQ(copy->OperandCount(), 12);
    EXPECT_EQ(copy.ToText(), s.ToText());
}

TEST(SumGrowth, AMillionTermChainIsReadAndFreedWithoutDeepRecursion) {
    const SymScalar x = Var(L"x", 1.0);
    const SymScalar y = Var(L"y", 2.0);
    {
        // Built and dropped unread.
        SymScalar s = x + y;
        for (int i = 0; i < 1000000; ++i) s += x;
    }
    SymScalar s = x + y;
    for (int i = 0; i < 1000000; ++i) s = s + y;
    EXPECT_EQ(s->OperandCount(), 1000002);
    EXPECT_EQ(s.Value().GetValue(), 2000003.0);
    EXPECT_EQ(s->NumericValue().GetValue(), 2000003.0);
}

// A grown sum of integer-times-variable terms simplifies term by term through the
// products' short path: each product keeps the canonical order (variable, then the
// coefficient), the unsimplified terms keep theirs, and like terms collect.
TEST(SumGrowth, IntegerTimesVariableProductsSimplifyToTheCanonicalForm) {
    const SymScalar x = Var(L"x", 2.0);
    struct Case {
        SymScalar product;
        std::wstring simplified;
    };
    const Case cases[] = {
        {SymScalar(3) * x, L"(x*3)"},  {x * SymScalar(3), L"(x*3)"},
        {SymScalar(-2) * x, L"(x*(-2))"}, {SymScalar(1) * x, L"x"},
        {x * SymScalar(0), L"0"},
    };
    for (const Case& c : cases) {
        const std::wstring before = c.product.ToText();
        SymScalar product = c.product;
        EXPECT_EQ(product.MutableNode().Simplify().ToText(), c.simplified) << before;
        EXPECT_EQ(c.product.ToText(), before);
    }
    // A variable with a definition simplifies to it, whatever the product's path.
    SymScalar defined = Var(L"d", 0.0);
    defined.MutableNode().AssignValue(x + SymScalar(1));
    SymScalar scaled = SymScalar(2) * defined;
    EXPECT_EQ(scaled.MutableNode().Simplify().ToText(), L"((1+x)*2)");

    std::vector<SymScalar> vars;
    for (int i = 0; i < 5; ++i) vars.push_back(Var(L"v" + std::to_wstring(i), 1.0 + i));
    std::vector<int> coefficients(vars.size(), 0);
    SymScalar s(0);
    for (int i = 0; i < 200; ++i) {
        const int k = 1 + i % 7;
        const size_t v = static_cast<size_t>((i * 3) % 5);
        s += SymScalar(k) * vars[v];
        coefficients[v] += k;
    }
    const SymScalar collected = s.MutableNode().Simplify();
    std::wstring expected = L"(";
    for (size_t v = 0; v < vars.size(); ++v) {
        if (v > 0) expected += L"+";
        expected += L"(" + vars[v].ToText() + L"*" + std::to_wstring(coefficients[v]) + L")";
    }
    expected += L")";
    EXPECT_EQ(collected.ToText(), expected);
    const std::vector<std::wstring> terms = OperandTexts(s);
    EXPECT_NE(std::find(terms.begin(), terms.end(), L"(2*v3)"), terms.end());
}

// The operand texts of a simplified result (a sum's terms, or the single term).
std::vector<std::wstring> SimplifiedTermTexts(const SymScalar& simplified) {
    if (!simplified.IsTag(NodeTag::Sum)) return {simplified.ToText()};
    return OperandTexts(simplified);
}

// A long linear combination with integer coefficients merges its like terms before the
// canonical procedure; the result must be the procedure's own, which the same sum gives
// when one term of another form (y*y) keeps it on the general path.
TEST(SumGrowth, ALongLinearCombinationSimplifiesAsTheGeneralProcedureDoes) {
    std::vector<SymScalar> vars;
    for (int i = 0; i < 6; ++i) vars.push_back(Var(L"w" + std::to_wstring(i), 0.5 + i));
    const SymScalar y = Var(L"y", 3.0);
    const SymScalar twin = Var(L"w0", 0.5);  // another node of w0's name
    struct Case {
        const char* name;
        int terms;
        bool withTwin;
    };
    for (const Case c : {Case{"mixed", 300, false}, Case{"twin names", 300, true},
                         Case{"cancelling", 96, false}}) {
        SCOPED_TRACE(c.name);
        SymScalar s(0);
        for (int i = 0; i < c.terms; ++i) {
            const SymScalar& v = c.withTwin && i == 7 ? twin : vars[static_cast<size_t>((i * 5) % 6)];
            if (std::string(c.name) == "cancelling") {
                // +k v then -k v: every variable ends with coefficient 0.
                const int k = 1 + (i / 2) % 4;
                s += SymScalar(i % 2 == 0 ? k : -k) * vars[static_cast<size_t>((i / 2) % 6)];
            } else if (i % 11 == 0) {
                s += v;  // coefficient 1
            } else {
                const int k = (i % 9) - 4;
                s += SymScalar(k == 0 ? 5 : k) * v;  // negative and positive integers
            }
        }
        SymScalar merged = s;
        const SymScalar fast = merged.MutableNode().Simplify();
        SymScalar blocked = s + y * y;
        std::vector<std::wstring> general = SimplifiedTermTexts(blocked.MutableNode().Simplify());
        const auto square = std::find(general.begin(), general.end(), L"(y)^(2)");
        ASSERT_NE(square, general.end()) << ::testing::PrintToString(general);
        general.erase(square);
        if (general.empty()) general.push_back(L"0");
        EXPECT_EQ(SimplifiedTermTexts(fast), general);
        EXPECT_NEAR(fast.Value().GetValue(), s.Value().GetValue(), 1e-9);
    }
}

}  // namespace test_sum_growth
}  // namespace qb
