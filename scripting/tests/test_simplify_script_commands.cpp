// The script command that runs the full staged simplification on a stored expression.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "scripting/simplify_script_commands.h"

namespace qb {
namespace {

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

}  // namespace
}  // namespace qb
