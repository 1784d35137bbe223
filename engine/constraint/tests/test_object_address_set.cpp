#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "engine/constraint/object_address_set.h"

namespace qb {
namespace {

// Addresses entered across the table's growths (it starts at 64 slots and doubles at half
// full), including neighbours in one array, whose addresses differ only in low bits.
TEST(ObjectAddressSet, HoldsWhatWasEnteredAcrossGrowth) {
    for (const std::size_t count : {std::size_t{1}, std::size_t{32}, std::size_t{33}, std::size_t{5000}}) {
        SCOPED_TRACE(count);
        std::vector<double> objects(count * 2);
        ObjectAddressSet<double> set;
        for (std::size_t i = 0; i < count; ++i) EXPECT_TRUE(set.insert(&objects[2 * i]));
        for (std::size_t i = 0; i < count; ++i) EXPECT_FALSE(set.insert(&objects[2 * i]));
        EXPECT_EQ(set.size(), count);
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_TRUE(set.contains(&objects[2 * i]));
            EXPECT_FALSE(set.contains(&objects[2 * i + 1]));
        }
    }
}

TEST(ObjectAddressSet, NeverHoldsTheNullAddress) {
    ObjectAddressSet<int> set;
    EXPECT_FALSE(set.contains(nullptr));
    EXPECT_FALSE(set.insert(nullptr));
    int object = 0;
    set.insert(&object);
    EXPECT_FALSE(set.contains(nullptr));
    EXPECT_EQ(set.size(), 1U);
}

}  // namespace
}  // namespace qb
