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

// Room made before, between and after entries (less, as much or more than they take) keeps
// what was entered and holds what comes after.
TEST(ObjectAddressSet, RoomMadeAtAnyTimeKeepsTheEntries) {
    for (const std::size_t room : {std::size_t{0}, std::size_t{10}, std::size_t{33}, std::size_t{3000}}) {
        SCOPED_TRACE(room);
        std::vector<double> objects(4000);
        ObjectAddressSet<double> set;
        set.reserve(room);
        for (std::size_t i = 0; i < 1000; ++i) set.insert(&objects[i]);
        set.reserve(room);
        for (std::size_t i = 1000; i < 2000; ++i) set.insert(&objects[i]);
        EXPECT_EQ(set.size(), 2000U);
        for (std::size_t i = 0; i < objects.size(); ++i) EXPECT_EQ(set.contains(&objects[i]), i < 2000) << i;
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
