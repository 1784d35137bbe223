// The flat table of the document's indexes and the engine's records of its objects,
// against the standard table on the same operations: long runs of insertions, lookups
// and erasures (the erasure moves entries back along their probe runs, where a fault
// loses or duplicates an entry), with keys that crowd into the same slots.

#include "engine/constraint/address_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

namespace qb {
namespace test_address_map {

// Every entry of the reference is in the table with its value, and nothing else is.
template <class Key>
void ExpectSameEntries(const ktAddressMap<Key, int>& table, const std::unordered_map<Key, int>& reference) {
    ASSERT_EQ(table.size(), reference.size());
    for (const auto& [key, value] : reference) {
        const int* found = table.find(key);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, value);
    }
    std::size_t visited = 0;
    table.for_each([&](Key key, int value) {
        ++visited;
        const auto found = reference.find(key);
        ASSERT_NE(found, reference.end());
        EXPECT_EQ(found->second, value);
    });
    EXPECT_EQ(visited, reference.size());
}

// Random operations on keys drawn from a small range, so that runs form and erasures
// shift entries; checked against the standard table after every step of a run.
template <class Key, class MakeKey>
void RunAgainstReference(MakeKey makeKey, unsigned seed) {
    ktAddressMap<Key, int> table;
    std::unordered_map<Key, int> reference;
    std::mt19937 random(seed);
    for (int step = 0; step < 20000; ++step) {
        const Key key = makeKey(random() % 600);
        switch (random() % 4) {
            case 0:
            case 1: {
                const int value = static_cast<int>(random() % 1000);
                const auto [entry, added] = table.try_emplace(key, value);
                const auto [expected, expectedAdded] = reference.try_emplace(key, value);
                ASSERT_EQ(added, expectedAdded);
                ASSERT_EQ(*entry, expected->second);
                break;
            }
            case 2:
                ASSERT_EQ(table.erase(key), reference.erase(key) == 1);
                break;
            default:
                table[key] += 1;
                reference[key] += 1;
                break;
        }
        if (step % 500 == 0) ExpectSameEntries(table, reference);
    }
    ExpectSameEntries(table, reference);
    table.clear();
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.find(makeKey(1)), nullptr);
}

TEST(AddressMap, AgreesWithTheStandardTableOnNumbers) {
    // Zero is a key like any other.
    for (unsigned seed : {1u, 2u, 3u})
        RunAgainstReference<std::uint64_t>([](unsigned n) { return std::uint64_t{n}; }, seed);
}

TEST(AddressMap, AgreesWithTheStandardTableOnAddresses) {
    static int cells[600];
    for (unsigned seed : {4u, 5u})
        RunAgainstReference<const int*>([](unsigned n) { return &cells[n]; }, seed);
}

TEST(AddressMap, ReservedRoomHoldsEveryEntryAndErasureEmptiesIt) {
    ktAddressMap<std::uint64_t, int> table;
    table.reserve(5000);
    for (std::uint64_t key = 0; key < 5000; ++key) table[key * 4096] = static_cast<int>(key);
    for (std::uint64_t key = 0; key < 5000; ++key) {
        const int* found = table.find(key * 4096);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, static_cast<int>(key));
    }
    EXPECT_FALSE(table.contains(4095));
    for (std::uint64_t key = 0; key < 5000; ++key) ASSERT_TRUE(table.erase(key * 4096));
    EXPECT_TRUE(table.empty());
    EXPECT_FALSE(table.erase(0));
}

}  // namespace test_address_map
}  // namespace qb
