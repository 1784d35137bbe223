/*
 * Checks the two functions that look for a variable name in a value and replace it, first on their
 * own and then as part of renaming a result. A value is asked whether it uses the name, renamed,
 * and compared as printed text with a freshly parsed expected expression. The last test adds a
 * result manager and a generator, because a full rename has two halves: the generator changes its
 * reserved name, and the caller rewrites the expressions that used the old one.
 */
#include "doc/model/results/expression_rename.h"

#include <gtest/gtest.h>

#include <memory>

#include "doc/model/results/result_generator.h"
#include "doc/model/results/result_manager.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/constraint/constraint_engine.h"

namespace qb {
namespace test_expression_rename {

class ExpressionRenameTest : public ::testing::Test {
protected:
    static std::wstring Text(const ktValuePtr& value) {
        return value.GetExpression(ktValueObject::kRadianForm).ToText(15);
    }
    // The expected string takes the same path through parser and printer as the renamed value, so
    // a comparison does not depend on how the printer lays out an expression.
    static std::wstring ParsedText(const wchar_t* text) { return Text(ktValuePtr(std::wstring(text))); }

    results_test_support::ResultsEnvironment environment_;
};

TEST_F(ExpressionRenameTest, OnlyWholeVariableNamesAreRenamed) {
    struct Case {
        const wchar_t* text;
        const wchar_t* expected;
    };
    // Renaming s to r: the sine, s1 and ss keep their names.
    const Case cases[] = {
        {L"sin(s)+s", L"sin(r)+r"},
        {L"s1*s+ss", L"s1*r+ss"},
        {L"sqrt(s^2+t^2)", L"sqrt(r^2+t^2)"},
    };
    for (const Case& c : cases) {
        const ktValuePtr value(std::wstring(c.text));
        // Asserted before the rename, so that the negative check afterwards proves the name was
        // removed and not that it was missed from the start.
        ASSERT_TRUE(ValueRefersToName(value, HBName(L"s"))) << c.text;
        const ktValuePtr renamed = RenameVariableInValue(value, HBName(L"s"), HBName(L"r"));
        EXPECT_EQ(Text(renamed), ParsedText(c.expected)) << c.text;
        EXPECT_FALSE(ValueRefersToName(renamed, HBName(L"s"))) << c.text;
        EXPECT_EQ(Text(value), ParsedText(c.text)) << "the old value is left alone";
    }
}

TEST_F(ExpressionRenameTest, SubscriptedNamesAndPointsAreRenamed) {
    const ktValuePtr point(std::wstring(L"(a[1]+1, 2*a[1])"));
    ASSERT_TRUE(ValueRefersToName(point, HBName(L"a[1]")));
    // The subscript belongs to the name: a value using a[1] does not count as a user of a, so
    // renaming a must leave it alone.
    EXPECT_FALSE(ValueRefersToName(point, HBName(L"a")));
    const ktValuePtr renamed = RenameVariableInValue(point, HBName(L"a[1]"), HBName(L"b"));
    EXPECT_EQ(Text(renamed), ParsedText(L"(b+1, 2*b)"));
}

TEST_F(ExpressionRenameTest, ValueWithoutTheNameIsReturnedAsItIs) {
    ktValuePtr value(std::wstring(L"sin(t)"));
    value.SetAngleFlag(true);
    EXPECT_FALSE(ValueRefersToName(value, HBName(L"s")));
    // With nothing to replace, the very same object comes back, not an equal copy.
    EXPECT_TRUE(RenameVariableInValue(value, HBName(L"s"), HBName(L"r")).SameObject(value));
    EXPECT_FALSE(ValueRefersToName(ktValuePtr(), HBName(L"s")));

    ktValuePtr angle(std::wstring(L"2*s"));
    angle.SetAngleFlag(true);
    // Here a replacement does take place, and the angle flag has to be carried over to the renamed
    // value.
    EXPECT_TRUE(RenameVariableInValue(angle, HBName(L"s"), HBName(L"r")).GetAngleFlag());
}

// The whole rename of a result: its generator takes the new letter, the
// expressions that used the old letter follow, and the old letter is free again.
TEST_F(ExpressionRenameTest, RenamedResultFreesItsOldLetterAndItsUsersFollow) {
    constraint_engine engine;
    engine.SetupNamespaces();
    auto manager = std::make_shared<ktResultManager>([&engine] { return &engine; }, [] { return 6; });

    ktResultOptions options;
    options.name = HBName(L"a");
    options.KeepRequestedName = true;
    ktResultGenerator measure(manager, nullptr, options);
    ASSERT_EQ(measure.GetOutputName().GetText(), L"a");

    std::vector<ktValuePtr> expressions{ktValuePtr(std::wstring(L"2*a+sin(b)")),
                                        ktValuePtr(std::wstring(L"b+c"))};
    // This moves the reservation from a to d but knows nothing of the expressions below, which the
    // caller has to rewrite itself.
    ASSERT_TRUE(measure.SetOutputName(HBName(L"d")));
    for (ktValuePtr& expression : expressions) {
        expression = RenameVariableInValue(expression, HBName(L"a"), HBName(L"d"));
    }
    EXPECT_EQ(Text(expressions[0]), ParsedText(L"2*d+sin(b)"));
    EXPECT_EQ(Text(expressions[1]), ParsedText(L"b+c"));

    // The options still ask for a. The first generator is alive and now holds d, so a can be
    // granted only because the rename released it.
    ktResultGenerator newcomer(manager, nullptr, options);
    EXPECT_EQ(newcomer.GetOutputName().GetText(), L"a");
}

}  // namespace test_expression_rename
}  // namespace qb
