// The flat text table against the standard library's map: entering, finding, removing
// (one text or by a predicate), growing and reserving must agree at every step.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/constraint/names/flat_text_table.h"

namespace qb {
namespace {

using Table = FlatTextTable<int>;
using Model = std::unordered_map<std::wstring, int>;

// Texts of one to three letters from a short alphabet: many share a home slot in a small
// table, so removals move runs of slots back, across the end of the array too.
std::wstring RandomText(std::mt19937& random) {
    std::uniform_int_distribution<int> length(1, 3);
    std::uniform_int_distribution<int> letter(0, 5);
    std::wstring text;
    for (int n = length(random); n > 0; --n) text += static_cast<wchar_t>(L'A' + letter(random));
    return text;
}

void ExpectSame(const Table& table, const Model& model, const std::vector<std::wstring>& texts) {
    ASSERT_EQ(table.Size(), model.size());
    for (const std::wstring& text : texts) {
        const int* found = table.Find(text);
        const auto expected = model.find(text);
        if (expected == model.end()) {
            EXPECT_EQ(found, nullptr) << "text " << std::string(text.begin(), text.end());
        } else {
            ASSERT_NE(found, nullptr) << "text " << std::string(text.begin(), text.end());
            EXPECT_EQ(*found, expected->second);
        }
    }
}

struct Mix {
    const char* name;
    int enterWeight;
    int eraseWeight;
    std::size_t reserveFirst;
};

TEST(FlatTextTable, AgreesWithAMapThroughEnteringRemovingAndGrowing) {
    const Mix mixes[] = {
        {"growing", 6, 1, 0},
        {"balanced", 1, 1, 0},
        {"draining", 1, 3, 0},
        {"reserved", 3, 1, 200},
    };
    std::vector<std::wstring> texts;
    std::mt19937 textRandom(7);
    for (int i = 0; i < 400; ++i) texts.push_back(RandomText(textRandom));
    for (const Mix& mix : mixes) {
        SCOPED_TRACE(mix.name);
        Table table;
        Model model;
        table.Reserve(mix.reserveFirst);
        std::mt19937 random(11);
        std::discrete_distribution<int> operation({double(mix.enterWeight), double(mix.eraseWeight), 1.0, 0.05});
        std::uniform_int_distribution<std::size_t> pick(0, texts.size() - 1);
        for (int step = 0; step < 4000; ++step) {
            const std::wstring& text = texts[pick(random)];
            switch (operation(random)) {
                case 0: {
                    const auto [value, made] = table.TryEmplace(text);
                    const auto [expected, expectedMade] = model.try_emplace(text, 0);
                    ASSERT_EQ(made, expectedMade);
                    EXPECT_EQ(*value, expected->second);
                    *value = step;
                    expected->second = step;
                    break;
                }
                case 1:
                    ASSERT_EQ(table.Erase(text), model.erase(text) == 1);
                    break;
                case 2:
                    EXPECT_EQ(table.Contains(text), model.count(text) == 1);
                    break;
                default: {
                    // Removes about a third, the values deciding.
                    auto third = [](int value) { return value % 3 == 0; };
                    table.EraseIf([&](const Table::Entry& entry) { return third(entry.value); });
                    std::erase_if(model, [&](const auto& entry) { return third(entry.second); });
                    break;
                }
            }
            if (step % 97 == 0) ExpectSame(table, model, texts);
        }
        ExpectSame(table, model, texts);
        table.Clear();
        EXPECT_EQ(table.Size(), 0u);
        EXPECT_FALSE(table.Contains(texts.front()));
    }
}

// A hash given by the caller files the text where a lookup by the text alone finds it.
TEST(FlatTextTable, AGivenHashIsTheTablesOwn) {
    Table table;
    const std::wstring text = L"AB";
    auto [value, made] = table.TryEmplace(text, Table::Hash(text));
    ASSERT_TRUE(made);
    *value = 5;
    table.Prefetch(Table::Hash(text));
    ASSERT_NE(table.Find(text), nullptr);
    EXPECT_EQ(*table.Find(text), 5);
    EXPECT_FALSE(table.TryEmplace(text).second);
}

}  // namespace
}  // namespace qb
