// Images and values a hostile or damaged document can carry: sharing that expands to
// an astronomical tree, a header that announces more than the stream holds, a real
// that is not a number.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/expr/canonical_comparison.h"
#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/nodes/rv_real.h"
#include "engine/expr/rvalue_factory.h"
#include "engine/expr/sym_expression.h"
#include "engine/expr/sym_scalar.h"
#include "engine/expr/sym_scalar_comparison.h"

namespace qb {
namespace test_hostile_images {

std::vector<uint8_t> ImageOf(const SymScalar& x) {
    const CountedRef<HBBufObject> buffer = SymExpressionToMemory(SymExpression(x));
    const auto bytes = buffer->Bytes();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// levels of s = s + s over a variable: 2^(levels + 1) - 1 nodes counted per path,
// levels + 1 objects.
SymScalar Doubled(int levels) {
    SymScalar s(L"x", HBReal(1.0));
    for (int i = 0; i < levels; ++i) {
        s = SymScalar(RValueFactory::MakeWithOperands(NodeTag::Sum, {s, s}));
    }
    return s;
}

TEST(HostileImages, SharingThatExpandsPastTheBoundIsRefused) {
    const int64_t before = RValue::LiveNodeCount();
    {
        const std::vector<uint8_t> image = ImageOf(Doubled(60));
        EXPECT_LT(image.size(), 3000u);
        EXPECT_THROW(SymExpressionFromMemory(image), StreamFormatError);
    }
    // Half a million nodes per path is within the bound of 2^20, two million is not.
    EXPECT_NO_THROW(SymExpressionFromMemory(ImageOf(Doubled(18))));
    EXPECT_THROW(SymExpressionFromMemory(ImageOf(Doubled(20))), StreamFormatError);
    EXPECT_EQ(RValue::LiveNodeCount(), before);
}

// Each of `levels` intermediate variables names the previous one twice, as nested
// constructions do: written out, the tree doubles with every level (2^(levels + 1)
// nodes and more).
SymScalar NamedTwice(int levels) {
    SymScalar s(L"x", HBReal(1.0));
    for (int i = 0; i < levels; ++i) {
        const SymScalar definition(RValueFactory::MakeWithOperands(NodeTag::Sum, {s, s}));
        const std::wstring name = L"v" + std::to_wstring(i);
        s = SymScalar(new RVIntermediateVariable(SymScalar(name, HBReal(0.0)), definition, 0));
    }
    return s;
}

// Written out through their definitions, nested constructions reach millions of nodes
// and read back; a chain that doubles sixty times is still refused.
TEST(HostileImages, DefinitionsWrittenOutAreBoundedMoreLoosely) {
    const SymExpression read = SymExpressionFromMemory(ImageOf(NamedTwice(21)));
    ASSERT_TRUE(read.IsScalar());
    EXPECT_EQ(read.AsScalar()->TypeTag(), NodeTag::IntermediateVariable);
    SymScalar copy = NamedTwice(21);
    EXPECT_NO_THROW(copy.DeepCopy());
    EXPECT_THROW(SymExpressionFromMemory(ImageOf(NamedTwice(60))), StreamFormatError);
}

// A copy reads back an image the program wrote from the expression it holds: the
// sharing is the expression's own, so the copy keeps it however far it expands path by
// path, in time linear in the distinct nodes. The same bytes from outside are refused.
TEST(HostileImages, ACopyKeepsItsSharingPastTheBoundOfOutsideImages) {
    for (const int levels : {20, 26, 60}) {
        SCOPED_TRACE(levels);
        const SymScalar original = Doubled(levels);
        SymScalar copy = original;
        ASSERT_NO_THROW(copy.DeepCopy());
        EXPECT_FALSE(copy.SameNode(original));
        EXPECT_TRUE(copy->OperandAt(0)->SameNode(*copy->OperandAt(1)));
        EXPECT_EQ(copy->TypeTag(), NodeTag::Sum);
        EXPECT_THROW(SymExpressionFromMemory(ImageOf(original)), StreamFormatError);
    }
    // Written out through definitions, the same holds.
    SymScalar named = NamedTwice(40);
    ASSERT_NO_THROW(named.DeepCopy());
    EXPECT_EQ(named->TypeTag(), NodeTag::IntermediateVariable);
    EXPECT_THROW(SymExpressionFromMemory(ImageOf(NamedTwice(40))), StreamFormatError);
}

// Only the program's own images are read that way; SymExpressionFromOwnImage is the
// reader of values handed between threads.
TEST(HostileImages, AnOwnImageReadsBackWhatAnOutsideOneRefuses) {
    const std::vector<uint8_t> image = ImageOf(Doubled(60));
    EXPECT_THROW(SymExpressionFromMemory(image), StreamFormatError);
    const SymExpression read = SymExpressionFromOwnImage(image);
    ASSERT_TRUE(read.IsScalar());
    const SymScalar s = read.AsScalar();
    EXPECT_TRUE(s->OperandAt(0)->SameNode(*s->OperandAt(1)));
    // The other checks of a damaged image still apply.
    std::vector<uint8_t> truncated = image;
    truncated.resize(truncated.size() - 4);
    EXPECT_THROW(SymExpressionFromOwnImage(truncated), StreamFormatError);
}

TEST(HostileImages, ValuesReadBackKeepTheirSharing) {
    const SymExpression read = SymExpressionFromMemory(ImageOf(Doubled(18)));
    ASSERT_TRUE(read.IsScalar());
    const SymScalar s = read.AsScalar();
    EXPECT_TRUE(s->OperandAt(0)->SameNode(*s->OperandAt(1)));
}

TEST(HostileImages, ARealHoldingNaNEqualsItsCopy) {
    const SymScalar nan(new RVReal(HBReal(std::numeric_limits<double>::quiet_NaN())));
    SymScalar copy = nan;
    copy.DeepCopy();
    EXPECT_TRUE(AreCanonicallyEqual(nan, nan));
    EXPECT_TRUE(AreCanonicallyEqual(nan, copy));
    const SymScalar one(new RVReal(HBReal(1.0)));
    EXPECT_FALSE(AreCanonicallyEqual(nan, one));
    // One order: NaN after every other real, whichever side it is on.
    EXPECT_EQ(nan.CompareTo(one, TheCanonicalComparison()),
              MirrorComparison(one.CompareTo(nan, TheCanonicalComparison())));
}

}  // namespace test_hostile_images
}  // namespace qb
