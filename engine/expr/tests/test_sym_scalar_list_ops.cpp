// Expression lists in the byte image: the list form written and read back, with
// shared nodes kept shared and damaged lists refused without changing the list.

#include <gtest/gtest.h>

#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/sym_scalar_list_ops.h"
#include "engine/expr/tests/hb_stream_test_support.h"

namespace qb {
namespace test_sym_scalar_list_ops {

using namespace stream_test;

// Checks the byte form of expression lists three ways: written bytes against a hand-built image, a
// list read back from its own image, and broken images that must be refused. ImageOfList runs
// WriteScalarList into memory and hands the bytes to the tests. Nodes are compared by identity as
// well as by value, because sharing inside a list has to survive the trip.
Bytes ImageOfList(const SymScalarList& list) {
    return ToBytes(WriteMemoryImage([&list](HBWriteFile& s) { WriteScalarList(s, list); }));
}

TEST(ScalarListImage, ListFormIsCountThenHandles) {
    const SymScalar r(new RVRational(1, 2));
    SymScalarList list;
    list.Append(r);
    list.Append(SymScalar(new RVPi));
    list.Append(r);
    ImageBuilder expected;
    // The third entry repeats the index 1 with no node body after it, since r was already written
    // as the first entry.
    expected.Int(3)
        .Cached(0.5)
        .Int(1)
        .Node(2)
        .SmallInteger(1)
        .SmallInteger(2)
        .Cached(3.141592653589793)
        .Int(2)
        .Node(4)
        .Cached(0.5)
        .Int(1);
    EXPECT_EQ(Hex(ImageOfList(list)), Hex(expected.Image(2)));
}

TEST(ScalarListImage, ReadAppendsInOrderAndKeepsSharing) {
    const SymScalar r(new RVRational(1, 2));
    SymScalarList written;
    written.Append(r);
    written.Append(SymScalar(new RVPi));
    written.Append(r);
    const Bytes image = ImageOfList(written);

    // The list starts with one element, so 1 + 3 = 4 shows that reading appends instead of
    // replacing.
    SymScalarList list;
    list.Append(SymScalar(9));
    HBMemReadFile in(image);
    ReadScalarList(in, list);
    EXPECT_NO_THROW(in.ExpectEnd());
    ASSERT_EQ(list.Count(), 4);
    EXPECT_TRUE(AreCanonicallyEqual(*list.First(), SymScalar(9)));
    EXPECT_TRUE(list.Third()->IsTag(NodeTag::Pi));
    EXPECT_TRUE(list.Second()->SameNode(*list.Fourth()));
    EXPECT_FALSE(list.Second()->SameNode(r));
    EXPECT_TRUE(AreCanonicallyEqual(*list.Second(), r));

    SymScalarList empty;
    SymScalarList back;
    const Bytes emptyImage = ImageOfList(empty);
    HBMemReadFile emptyIn(emptyImage);
    ReadScalarList(emptyIn, back);
    EXPECT_TRUE(back.IsEmpty());
}

TEST(ScalarListImage, DamagedListLeavesTheListAsItWas) {
    // Taken before the inner scope, so the final comparison also catches nodes left behind by a
    // refused read.
    const int64_t live = RValue::LiveNodeCount();
    {
        SymScalarList list;
        list.Append(SymScalar(1));
        // Two cases hold a good first node before the fault, so a reader that appended as it went
        // would leave a count of 2.
        const Bytes cases[] = {
            ImageBuilder().Int(-1).Image(0),
            ImageBuilder().Int(1000000).Cached(0).Int(1).Node(4).Image(1),
            ImageBuilder().Int(2).Cached(0).Int(1).Node(4).Image(1),
            ImageBuilder().Int(2).Cached(0).Int(1).Node(4).Cached(0).Int(0).Image(1),
            ImageBuilder().Int(1).Int(9).Double(0).Int(1).Node(4).Image(1),
        };
        for (const Bytes& image : cases) {
            HBMemReadFile in(image);
            EXPECT_THROW(ReadScalarList(in, list), StreamFormatError) << Hex(image);
            EXPECT_EQ(list.Count(), 1);
        }
    }
    EXPECT_EQ(RValue::LiveNodeCount(), live);
}

}  // namespace test_sym_scalar_list_ops
}  // namespace qb
