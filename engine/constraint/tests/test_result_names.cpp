#include "engine/constraint/constraint_engine.h"

#include <gtest/gtest.h>

namespace qb {
namespace test_result_names {

class ResultNames : public ::testing::Test {
protected:
    ResultNames() { engine_.SetupNamespaces(); }
    constraint_engine engine_;
};

TEST_F(ResultNames, FreshNamesRunThroughTheSubscriptedSequence) {
    const HBName first = engine_.FreshResultName();
    EXPECT_EQ(first.GetText(), HBName(L"m", L"0").GetText());
    ASSERT_TRUE(engine_.ReserveResultName(first));
    EXPECT_EQ(engine_.FreshResultName().GetText(), HBName(L"m", L"1").GetText());
    // A name given back is handed out again.
    engine_.ReleaseResultName(first);
    EXPECT_EQ(engine_.FreshResultName().GetText(), first.GetText());
}

TEST_F(ResultNames, ATakenNameIsRefusedAndARequestedOneDerived) {
    ASSERT_TRUE(engine_.ReserveResultName(HBName(L"area")));
    EXPECT_FALSE(engine_.ReserveResultName(HBName(L"area")));
    EXPECT_FALSE(engine_.AcceptsResultName(HBName(L"area")));
    EXPECT_EQ(engine_.UniqueResultName(HBName(L"area")).GetText(), HBName(L"area", L"0").GetText());
    EXPECT_EQ(engine_.UniqueResultName(HBName(L"free")).GetText(), L"free");
    EXPECT_FALSE(engine_.AcceptsResultName(HBName(L"")));
}

TEST_F(ResultNames, VariablesAndObjectNamesAreNotHandedOut) {
    // A distance constraint's variable takes the name "a"; the point names A and B.
    const HBGObject p = engine_.AddPoint(SymScalar(HBReal(0)), SymScalar(HBReal(0)), false);
    const HBGObject q = engine_.AddPoint(SymScalar(HBReal(3)), SymScalar(HBReal(4)), false);
    HBName variable;
    ASSERT_TRUE(engine_.NextName(variable, 0, false));
    bool accepted = false;
    engine_.AddDistance(p, q, SymScalar(variable.GetText(), HBReal(5)), accepted);
    ASSERT_TRUE(accepted);
    EXPECT_TRUE(engine_.IsNameKnown(variable));
    EXPECT_FALSE(engine_.ReserveResultName(variable));
    EXPECT_FALSE(engine_.ReserveResultName(HBName(p.GetNameText())));
    // And a result's name is not given to a new variable of the same series.
    ASSERT_TRUE(engine_.ReserveResultName(HBName(L"b")));
    HBName next;
    ASSERT_TRUE(engine_.NextName(next, 0, false));
    EXPECT_NE(next.GetText(), L"b");
}

}  // namespace test_result_names
}  // namespace qb
