// The script command that runs the full staged simplification on a stored expression.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/expr/algebra_exception.h"
#include "scripting/script_values.h"
#include "scripting/simplify_script_commands.h"

namespace qb {
namespace test_simplify_script_commands {

class MapStore final : public ScriptVariableStore {
  public:
    bool Lookup(const std::wstring& name, SymScalar& out) const override {
        const auto it = values.find(name);
        if (it == values.end()) return false;
        out = it->second;
        return true;
    }
    void Store(const std::wstring& name, const SymScalar& value) override {
        values.insert_or_assign(name, value);
    }
    std::map<std::wstring, SymScalar> values;
};

TEST(FullSubstituteAndSimplifyCommand, StoresTheSimplifiedExpression) {
    const SymScalar x(std::wstring(L"x"), HBReal(0.4));
    MapStore store;
    store.Store(L"e", Pow(Sin(x, false), SymScalar(2)) + Pow(Cos(x, false), SymScalar(2)) + x);
    XmlAttributeMap attributes;
    attributes[L"src"] = L"e";
    attributes[L"dest"] = L"r";
    ASSERT_TRUE(RunFullSubstituteAndSimplifyCommand(attributes, &store));
    EXPECT_EQ(store.values.at(L"r").ToText(), L"(1+x)");
}

TEST(FullSubstituteAndSimplifyCommand, NothingWithoutStoreSourceOrDestination) {
    const SymScalar x(std::wstring(L"x"), HBReal(0.4));
    MapStore store;
    store.Store(L"e", x + x);
    XmlAttributeMap attributes;
    attributes[L"src"] = L"e";
    EXPECT_FALSE(RunFullSubstituteAndSimplifyCommand(attributes, nullptr));
    // An empty "dest" computes and stores nothing.
    EXPECT_TRUE(RunFullSubstituteAndSimplifyCommand(attributes, &store));
    EXPECT_EQ(store.values.size(), 1u);
    attributes[L"src"] = L"missing";
    attributes[L"dest"] = L"r";
    EXPECT_FALSE(RunFullSubstituteAndSimplifyCommand(attributes, &store));
    EXPECT_EQ(store.values.count(L"r"), 0u);
}

TEST(FullSubstituteAndSimplifyCommand, ANumberIsNoSource) {
    MapStore store;
    XmlAttributeMap attributes;
    attributes[L"src"] = L"2";
    attributes[L"dest"] = L"r";
    EXPECT_FALSE(RunFullSubstituteAndSimplifyCommand(attributes, &store));
    EXPECT_TRUE(store.values.empty());
}

TEST(ScriptValues, NamesFirstThenWholeDecimalNumbersTruncated) {
    MapStore store;
    const SymScalar x(std::wstring(L"x"), HBReal(0.4));
    store.Store(L"x", x);
    store.Store(L"7", x);  // a stored name wins over the number it spells
    struct Case {
        const wchar_t* text;
        const wchar_t* expected;  // nullptr: not resolved
    };
    const Case cases[] = {
        {L"x", L"x"},        {L"7", L"x"},       {L"2.9", L"2"},
        {L"-1.5", L"(-1)"},  {L"  +3", L"3"},    {L".5", L"0"},
        {L"1e3", L"1000"},   {L"-2.5E-1", L"0"}, {L"5000000000", L"5000000000"},
        {L"1e300", nullptr},  // resolves: checked on its own below
        {L"", nullptr},      {L"y", nullptr},    {L"3 ", nullptr},
        {L"0x10", nullptr},  {L"inf", nullptr},  {L"nan", nullptr},
        {L"1e", nullptr},    {L".", nullptr},    {L"1e999", nullptr},
        {L"--1", nullptr},   {L"2x", nullptr},
    };
    for (const Case& c : cases) {
        SymScalar value(nullptr);
        const bool resolved = GetScriptValue(c.text, &store, value);
        if (std::wstring(c.text) == L"1e300") {
            // Finite: its integer part is exact, all 301 digits.
            ASSERT_TRUE(resolved);
            EXPECT_EQ(value.ToText().size(), 301u);
            continue;
        }
        EXPECT_EQ(resolved, c.expected != nullptr) << c.text;
        if (resolved && c.expected != nullptr) {
            EXPECT_EQ(value.ToText(), c.expected) << c.text;
        }
    }
    // Without a store only numbers resolve.
    SymScalar value(nullptr);
    EXPECT_FALSE(GetScriptValue(L"x", nullptr, value));
    EXPECT_TRUE(GetScriptValue(L"4.2", nullptr, value));
    EXPECT_EQ(value.ToText(), L"4");
}

TEST(SimplifyExpressionComparisonCommand, StoresOneWhenEqualAndZeroOtherwise) {
    const SymScalar x(std::wstring(L"x"), HBReal(0.4));
    MapStore store;
    store.Store(L"a", Pow(Sin(x, false), SymScalar(2)) + Pow(Cos(x, false), SymScalar(2)));
    store.Store(L"b", SymScalar(1) + x - x);
    store.Store(L"c", x + SymScalar(1));
    store.Store(L"d", SymScalar(1) + x);
    store.Store(L"r1", SymScalar(HBReal(0.1)) + SymScalar(HBReal(0.2)));
    store.Store(L"r2", SymScalar(HBReal(0.3)));
    struct Case {
        const wchar_t* src1;
        const wchar_t* src2;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"a", L"b", L"1"},     // sin^2 + cos^2 = 1 through the full simplification
        {L"c", L"d", L"1"},     // operand order
        {L"r1", L"r2", L"1"},   // real difference below 1e-6
        {L"a", L"c", L"0"},     //
        {L"b", L"1", L"1"},     // a number literal
        {L"2.7", L"2", L"1"},   // literals are truncated
        {L"-0.5", L"0", L"1"},  //
        {L"3", L"c", L"0"},     //
    };
    for (const Case& c : cases) {
        XmlAttributeMap attributes;
        attributes[L"src1"] = c.src1;
        attributes[L"src2"] = c.src2;
        attributes[L"dest"] = L"result";
        ASSERT_TRUE(RunSimplifyExpressionComparisonCommand(attributes, &store))
            << c.src1 << " " << c.src2;
        EXPECT_EQ(store.values.at(L"result").ToText(), c.expected) << c.src1 << " " << c.src2;
        EXPECT_TRUE(store.values.at(L"result").IsTag(NodeTag::Integer));
    }
}

TEST(SimplifyExpressionComparisonCommand, NothingWithoutStoreOrValuesAndNoDestination) {
    const SymScalar x(std::wstring(L"x"), HBReal(0.4));
    MapStore store;
    store.Store(L"x", x);
    XmlAttributeMap attributes;
    attributes[L"src1"] = L"x";
    attributes[L"src2"] = L"x";
    EXPECT_FALSE(RunSimplifyExpressionComparisonCommand(attributes, nullptr));
    // Compared, but an empty "dest" stores nothing.
    EXPECT_TRUE(RunSimplifyExpressionComparisonCommand(attributes, &store));
    EXPECT_EQ(store.values.size(), 1u);
    attributes[L"dest"] = L"r";
    attributes[L"src2"] = L"missing";
    EXPECT_FALSE(RunSimplifyExpressionComparisonCommand(attributes, &store));
    attributes[L"src2"] = L"";
    EXPECT_FALSE(RunSimplifyExpressionComparisonCommand(attributes, &store));
    EXPECT_EQ(store.values.count(L"r"), 0u);
}

}  // namespace test_simplify_script_commands
}  // namespace qb
