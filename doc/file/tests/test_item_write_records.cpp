// The writer's per-item records: found again by address after the table has grown many
// times, each with what was set on it, and nothing for an address never entered.

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "doc/file/item_write_records.h"

namespace qb {
namespace test_item_write_records {

// Addresses stand for items: the table keys on them and never follows them.
std::vector<const ktItem*> Addresses(const std::vector<unsigned char>& block, std::size_t count, std::size_t step) {
    std::vector<const ktItem*> out;
    for (std::size_t i = 0; i < count; ++i) out.push_back(reinterpret_cast<const ktItem*>(block.data() + i * step));
    return out;
}

TEST(ItemWriteRecords, EveryRecordIsFoundAgainAfterTheTableGrew) {
    constexpr std::size_t kCount = 5000;
    // Steps of 16 and of 4096 bytes: neighbours in memory, and addresses that differ only
    // above the low bits.
    for (const std::size_t step : {std::size_t{16}, std::size_t{4096}}) {
        SCOPED_TRACE(step);
        const std::vector<unsigned char> block(kCount * step + 1);
        const std::vector<const ktItem*> items = Addresses(block, kCount, step);
        ktItemWriteRecords records;
        records.Reserve(10);
        for (std::size_t i = 0; i < kCount; ++i) {
            if (i % 2 == 0) records.At(items[i]).drawPosition = static_cast<int>(i);
            if (i % 3 == 0) records.At(items[i]).included = static_cast<std::int8_t>(i % 2);
        }
        EXPECT_EQ(records.Size(), (kCount + 1) / 2 + (kCount + 2) / 3 - (kCount + 5) / 6);
        for (std::size_t i = 0; i < kCount; ++i) {
            const ktItemWriteRecords::Record* record = records.Find(items[i]);
            if (i % 2 != 0 && i % 3 != 0) {
                EXPECT_EQ(record, nullptr) << i;
                continue;
            }
            ASSERT_NE(record, nullptr) << i;
            EXPECT_EQ(record->drawPosition, i % 2 == 0 ? static_cast<int>(i) : -1) << i;
            EXPECT_EQ(record->included, i % 3 == 0 ? static_cast<std::int8_t>(i % 2) : -1) << i;
        }
        EXPECT_EQ(records.Find(nullptr), nullptr);
    }
}

}  // namespace test_item_write_records
}  // namespace qb
