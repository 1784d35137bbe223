#include <gtest/gtest.h>

#include "engine/graph/gob_list.h"
#include "engine/graph/tests/recording_engine_services.h"

namespace qb {
namespace {

TEST(GObject, FreshObjectWords) {
    HBGObject object(new gobject());
    EXPECT_EQ(object->flag_word(), 0x0009);
    EXPECT_EQ(object->status(), gstatus::kNew);
    EXPECT_EQ(object->second_flag_word(), 0x8044);
    EXPECT_EQ(object->pin_word(), 0);
    EXPECT_EQ(object->index(), -1);
    EXPECT_EQ(object->ref_count(), 1);
    test_doubles::RecordingEngineServices engine;
    EXPECT_TRUE(engine.AddObject(object.get()));
}

}  // namespace
}  // namespace qb
