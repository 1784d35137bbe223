/*
 * Checks a map keyed by object address: the first value entered for a key stays, a lookup hands
 * back a pointer through which the value can be changed, and null is not accepted as a key. Keys
 * are taken at every other place of an array, so the unused neighbours serve as lookups that must
 * miss.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/constraint/object_address_map.h"

namespace qb {
namespace {

// Values entered across the table's growths and after a clear to another size, including
// neighbours in one array, whose addresses differ only in low bits.
TEST(ObjectAddressMap, HoldsTheFirstValueEnteredAcrossGrowthAndClears) {
    for (const std::size_t sized : {std::size_t{0}, std::size_t{40}, std::size_t{5000}}) {
        for (const std::size_t count : {std::size_t{1}, std::size_t{33}, std::size_t{5000}}) {
            SCOPED_TRACE(testing::Message() << sized << " " << count);
            std::vector<double> objects(count * 2);
            ObjectAddressMap<double, int32_t> map;
            // Entered ahead of the clear, so that the lookup after it shows old entries go,
            // whatever size is asked for.
            map.try_emplace(&objects[1], -7);
            map.clear(sized);
            EXPECT_EQ(map.find(&objects[1]), nullptr);
            for (std::size_t i = 0; i < count; ++i)
                EXPECT_TRUE(map.try_emplace(&objects[2 * i], static_cast<int32_t>(i)));
            // If a second entry overwrote the first, -1 would turn up in the value check below.
            for (std::size_t i = 0; i < count; ++i) EXPECT_FALSE(map.try_emplace(&objects[2 * i], -1));
            EXPECT_EQ(map.size(), count);
            for (std::size_t i = 0; i < count; ++i) {
                const int32_t* found = map.find(&objects[2 * i]);
                ASSERT_NE(found, nullptr);
                EXPECT_EQ(*found, static_cast<int32_t>(i));
                EXPECT_EQ(map.find(&objects[2 * i + 1]), nullptr);
            }
            *map.find(&objects[0]) = 99;
            EXPECT_EQ(*map.find(&objects[0]), 99);
        }
    }
}

TEST(ObjectAddressMap, NeverHoldsTheNullAddress) {
    ObjectAddressMap<int, int32_t> map;
    EXPECT_EQ(map.find(nullptr), nullptr);
    EXPECT_FALSE(map.try_emplace(nullptr, 1));
    int object = 0;
    map.try_emplace(&object, 2);
    EXPECT_EQ(map.find(nullptr), nullptr);
    EXPECT_EQ(map.size(), 1U);
}

}  // namespace
}  // namespace qb
