// Damaged and hostile expression byte images: every one ends in StreamFormatError,
// without reading past the image, allocating for counts the bytes cannot hold,
// overflowing the stack or leaking a node.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/arity_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/rv_real.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/rvalue_factory.h"
#include "engine/expr/tests/hb_stream_test_support.h"

namespace qb {
namespace test_hb_stream_damaged {

using namespace stream_test;

// The numbers are written out instead of taken from the program's enums, so a renumbering there
// would show up here. The first is a held kind and the others are node tags, which is why 1 occurs
// twice.
constexpr int32_t kScalar = 1;
constexpr int32_t kInteger = 1;
constexpr int32_t kRational = 2;
constexpr int32_t kReal = 3;
constexpr int32_t kPi = 4;
constexpr int32_t kSum = 12;
constexpr int32_t kList = 14;
constexpr int32_t kUMinus = 24;

// The start of an image whose value is a scalar: kind, cached value, reference 1.
ImageBuilder ScalarObject1() {
    ImageBuilder b;
    b.Int(kScalar).Cached(0).Int(1);
    return b;
}

// A list (object 1) of n elements whose element handles the caller writes.
ImageBuilder ListOf(int32_t n) {
    ImageBuilder b = ScalarObject1();
    b.Node(kList).Int(n);
    return b;
}

// A chain of `lists` one-element lists around a pi node: depth lists + 1.
Bytes NestedLists(int32_t lists) {
    ImageBuilder b;
    b.Int(kScalar);
    // Each level writes the cached value, its object number, the list tag and the length 1; the
    // next level is its element. For two lists the objects are 1 and 2, pi is 3, and the header
    // announces three.
    for (int32_t i = 1; i <= lists; ++i) b.Cached(0).Int(i).Node(kList).Int(1);
    b.Cached(0).Int(lists + 1).Node(kPi);
    return b.Image(lists + 1);
}

// A valid image with sharing, every number kind and nested operands.
Bytes RichImage() {
    const SymScalar r(new RVRational(BigInteger(std::wstring_view(L"-123456789012345")),
                                     BigInteger(std::wstring_view(L"7"))));
    const SymScalar sum(RValueFactory::MakeWithOperands(NodeTag::Sum, {r, SymScalar(new RVPi)}));
    // The sum is both the first and the last element, and r is used in the sum and in the list, so
    // the image contains references back to finished objects.
    const SymScalar list(RValueFactory::MakeWithOperands(
        NodeTag::List, {sum, r, SymScalar(HBReal(0.125)), SymScalar(new RVInfiniteNumber(-1)),
                        SymScalar(new RVError(3)), SymScalar(new RVIndeterminate), sum}));
    return ImageOf(list);
}

struct DamagedImage {
    const char* what;
    Bytes image;
};

std::vector<DamagedImage> DamagedImages() {
    std::vector<DamagedImage> cases;
    auto add = [&cases](const char* what, Bytes image) {
        cases.push_back({what, std::move(image)});
    };

    // Header.
    add("no bytes", {});
    add("half a header", Bytes{12, 0, 0, 0});
    add("total size below the header", ScalarObject1().Node(kPi).ImageWithHeader(4, 2));
    add("total size beyond the bytes", ScalarObject1().Node(kPi).ImageWithHeader(1000, 2));
    add("negative total size", ScalarObject1().Node(kPi).ImageWithHeader(-1, 2));
    add("slot count 0", ScalarObject1().Node(kPi).ImageWithHeader(28, 0));
    add("negative slot count", ScalarObject1().Node(kPi).ImageWithHeader(28, -7));
    add("slot count beyond the bytes", ScalarObject1().Node(kPi).ImageWithHeader(28, 0x7fffffff));
    add("fewer objects than announced", ScalarObject1().Node(kPi).Image(2));
    add("bytes after the content", ScalarObject1().Node(kPi).Int(0).Image(1));

    // Type tags.
    for (int32_t tag : {0, 9, 11, 50, 64, -5, 0x7fffffff}) {
        add("type tag of no node kind", ScalarObject1().Node(tag).Image(1));
    }

    // Node header field.
    add("sign code 4", ScalarObject1().Node(kPi, 4).Image(1));
    add("sign field -1", ScalarObject1().Node(kPi, -1).Image(1));
    // The flag belongs to trigonometric nodes; on a node that has no unit it counts as damage.
    add("degrees flag on pi", ScalarObject1().Node(kPi, kNodeFlagDegrees).Image(1));
    // The list is otherwise complete, with length 0, so the unknown flag is the one thing to
    // refuse.
    add("unknown flag on a list", ScalarObject1().Node(kList, 0x200).Int(0).Image(1));

    // Cached values.
    {
        ImageBuilder b;
        b.Int(kScalar).Int(4).Double(0).Int(1).Node(kPi);
        add("cached value of kind 4", b.Image(1));
    }
    {
        ImageBuilder b;
        b.Int(kScalar).Int(-1).Double(0).Int(1).Node(kPi);
        add("cached value of kind -1", b.Image(1));
    }
    add("real of kind 7", ScalarObject1().Node(kReal).Int(7).Double(1).Image(1));

    // Numbers.
    add("integer digit count -1", ScalarObject1().Node(kInteger).Byte(0).Int(-1).Image(1));
    // 60000 is within the limit of 65535, so the refusal must come from the bytes left: the digits
    // need 120000 and four are there. The next case has 65536 digits, the first count above the
    // limit.
    add("integer digit count beyond the bytes",
        ScalarObject1().Node(kInteger).Byte(0).Int(60000).Int(0).Image(1));
    add("integer digit count above 65535",
        ScalarObject1().Node(kInteger).Byte(0).Int(0x10000).Image(1));
    add("rational over 0",
        ScalarObject1().Node(kRational).SmallInteger(3).SmallInteger(0).Image(1));
    add("rational 0 over 0",
        ScalarObject1().Node(kRational).SmallInteger(0).SmallInteger(0).Image(1));

    // Lists.
    add("list length -1", ListOf(-1).Image(1));
    add("list length beyond the bytes", ListOf(0x7fffffff).Image(1));
    // The first element is complete, and the reader runs out of bytes where the second should
    // begin.
    add("list shorter than its length", ListOf(2).Cached(0).Int(2).Node(kPi).Image(2));
    add("list element without a node", ListOf(1).Cached(0).Int(0).Image(1));
    add("operand without a node", ScalarObject1().Node(kUMinus).Cached(0).Int(0).Image(1));

    // References.
    add("reference before the next object", ListOf(1).Cached(0).Int(3).Node(kPi).Image(3));
    // Here 2 is the right next number, but one announced object gives a slot count of 2, so the
    // valid numbers are 0 and 1.
    add("reference at the slot count", ListOf(1).Cached(0).Int(2).Node(kPi).Image(1));
    add("reference beyond the slot count", ListOf(1).Cached(0).Int(99).Node(kPi).Image(1));
    add("negative reference", ListOf(1).Cached(0).Int(-2).Node(kPi).Image(2));
    // Object 1 is still being read when its own element names it. Accepting that would make a
    // cycle, which reference counting cannot release and a recursive walk would not leave.
    add("node that holds itself", ListOf(1).Cached(0).Int(1).Image(1));
    add("node that holds an ancestor",
        ListOf(1).Cached(0).Int(2).Node(kSum).Int(1).Cached(0).Int(1).Image(2));
    add("operator that holds itself", ScalarObject1().Node(kUMinus).Cached(0).Int(1).Image(1));

    // Held value.
    add("scalar without a node", ImageBuilder().Int(kScalar).Cached(0).Int(0).Image(0));

    // Nesting.
    add("lists nested one level too deep", NestedLists(kMaxImageNesting));
    return cases;
}

class DamagedImageTest : public ::testing::Test {
  protected:
    // The count is taken before each test and compared in TearDown, after the locals of the test
    // are gone, so a node left behind by a failed read fails that test.
    void SetUp() override { liveBefore_ = RValue::LiveNodeCount(); }
    void TearDown() override { EXPECT_EQ(RValue::LiveNodeCount(), liveBefore_) << "node leak"; }

  private:
    int64_t liveBefore_ = 0;
};

TEST_F(DamagedImageTest, EveryDamageGivesAFormatError) {
    for (const DamagedImage& c : DamagedImages()) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(SymExpressionFromMemory(c.image), StreamFormatError);
    }
}

TEST_F(DamagedImageTest, NestingAtTheBoundIsRead) {
    const SymScalar x = ScalarFrom(NestedLists(kMaxImageNesting - 1));
    EXPECT_TRUE(x.IsTag(NodeTag::List));
}

TEST_F(DamagedImageTest, ImageCutAtEveryByteFails) {
    const Bytes image = RichImage();
    // The whole image must read first; otherwise the failures below would prove nothing about the
    // cuts.
    ASSERT_NO_THROW(SymExpressionFromMemory(image));
    for (std::size_t n = 0; n < image.size(); ++n) {
        SCOPED_TRACE(n);
        const Bytes cut(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(n));
        // The header still holds the full size, so these cuts can be refused by comparing it with
        // the bytes present.
        EXPECT_THROW(SymExpressionFromMemory(cut), StreamFormatError);
        // Below 8 bytes there is no complete header to adjust.
        if (n >= 8) {
            // The header agrees with the cut: the damage shows inside the content.
            Bytes consistent = cut;
            StoreLE32(consistent.data(), static_cast<uint32_t>(n));
            EXPECT_THROW(SymExpressionFromMemory(consistent), StreamFormatError);
        }
    }
}

// Each byte of a valid image changed to each of a few values: the reader either
// gives a value or a format error (or, for the vector and point kinds, reports that
// no symbolic geometry is registered), never anything else.
TEST_F(DamagedImageTest, ChangedBytesGiveAValueOrAFormatError) {
    const Bytes image = RichImage();
    for (std::size_t i = 0; i < image.size(); ++i) {
        // The values include small numbers that can pass as tags, counts or references, and others
        // that set or clear the top bit of a field.
        for (uint8_t v : {0x00, 0x01, 0x02, 0x07, 0x0e, 0x40, 0x7f, 0x80, 0xff}) {
            Bytes changed = image;
            changed[i] = v;
            try {
                const SymExpression e = SymExpressionFromMemory(changed);
                if (e.IsScalar()) {
                    // Damage may change the value, but a scalar that was read must have a node,
                    // since later code relies on it.
                    EXPECT_FALSE(e.AsScalar().IsEmpty());
                }
            } catch (const StreamFormatError&) {
            } catch (const NotImplementedError&) {
            }
        }
    }
}

TEST_F(DamagedImageTest, TextLengthsAreChecked) {
    for (int32_t length : {-1, 3, 0x40000000, 0x7fffffff}) {
        ImageBuilder b;
        // Four bytes follow the count, enough for two units. A length of 3 needs six, and
        // 0x40000000 doubled is 2^31, which a signed 32-bit byte count could not hold.
        b.Int(length).Int(0x00610061);
        const Bytes image = b.Image(0);
        HBMemReadFile in(image);
        EXPECT_THROW(in.ReadString(), StreamFormatError) << length;
    }
}

TEST_F(DamagedImageTest, UnknownHeldKindGivesAnEmptyHolder) {
    for (int32_t kind : {3, 4, 6, -1, 1000}) {
        // An unknown kind is not an error, and the integer after it is not reported as surplus
        // bytes either.
        EXPECT_TRUE(SymExpressionFromMemory(ImageBuilder().Int(kind).Int(77).Image(0)).IsEmpty());
    }
}

TEST_F(DamagedImageTest, FailedReadLeavesTheHandleUnchanged) {
    SymScalar x(5);
    const RValue* node = x.NodePtr();
    // The list itself is well formed and the fault lies in its element, so the read fails after it
    // has begun to build something.
    const Bytes bad = ListOf(1).Cached(0).Int(0).Image(1);
    HBMemReadFile in(bad);
    // ReadFrom begins at the cached value, so the held kind in front of it must be consumed first.
    in.ReadInt();  // the held kind
    EXPECT_THROW(x.ReadFrom(in), StreamFormatError);
    // The handle may take the new node only once it has been read in full; until then it keeps the
    // old one.
    EXPECT_EQ(x.NodePtr(), node);
}

}  // namespace test_hb_stream_damaged
}  // namespace qb
