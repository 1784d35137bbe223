// Expression byte images: round trips of every node kind this build makes, sharing,
// byte-exact images, the memory and stream forms, deep copies and buffers.

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/arity_rvalue.h"
#include "engine/expr/nodes/list_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/rv_real.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/rvalue_factory.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/nodes/rv_variable.h"
#include "engine/expr/nodes/trig_rvalue.h"
#include "engine/expr/tests/hb_stream_test_support.h"

namespace qb {
namespace test_hb_stream {

using namespace stream_test;

SymScalar Node(RValue* node) { return SymScalar(node); }
SymScalar Rational(int16_t p, int16_t q) { return Node(new RVRational(p, q)); }
SymScalar Real(const HBReal& v) { return Node(new RVReal(v)); }
SymScalar Pi() { return Node(new RVPi); }
SymScalar Make(NodeTag tag, std::initializer_list<SymScalar> ops) {
    return Node(RValueFactory::MakeWithOperands(tag, ops));
}

SymScalar WithSign(SymScalar x, int32_t sign) {
    x.MutableNode().SetSignCode(sign);
    return x;
}

// Compares the bit patterns rather than the numbers: == would accept 0.0 for -0.0 and would reject
// a NaN that was copied exactly.
void ExpectSameValue(const HBReal& a, const HBReal& b) {
    EXPECT_EQ(a.GetKind(), b.GetKind());
    EXPECT_EQ(std::bit_cast<uint64_t>(a.GetValue()), std::bit_cast<uint64_t>(b.GetValue()));
}

// Reads the image of x back and checks the copy: same kind, sign code, cached value,
// canonically equal, fresh node, and it writes the very same image.
void ExpectRoundTrip(const SymScalar& x) {
    SCOPED_TRACE(std::string(NodeClassName(x.Tag())));
    const Bytes image = ImageOf(x);
    const SymScalar back = ScalarFrom(image);
    // The assertion leaves this helper at once, so the checks below can dereference the copy.
    ASSERT_FALSE(back.IsEmpty());
    EXPECT_EQ(back.Tag(), x.Tag());
    EXPECT_EQ(back->StoredSignCode(), x->StoredSignCode());
    ExpectSameValue(back.Value(), x.Value());
    EXPECT_TRUE(AreCanonicallyEqual(back, x));
    // Without this check a reader that handed back the original node would pass all the
    // comparisons above.
    EXPECT_FALSE(back.SameNode(x));
    // Writing the copy again also covers stored fields that the comparisons above may not look at;
    // the hex text shows which bytes differ on a failure.
    EXPECT_EQ(Hex(ImageOf(back)), Hex(image));
}

// --- Round trips ---------------------------------------------------------------------

TEST(ExpressionImage, NumberLeavesRoundTrip) {
    // The values sit at the edges of the format: the lowest 16-bit integer, integers that need
    // more than 64 bits, a negative zero, reals that are not finite, and nodes whose sign code was
    // set by hand.
    const std::vector<SymScalar> leaves = {
        SymScalar(5),
        SymScalar(-32768),
        Node(new RVInteger(BigInteger(std::wstring_view(L"-123456789012345678901234567890")))),
        Rational(-3, 4),
        Node(new RVRational(BigInteger(std::wstring_view(L"98765432109876543210")),
                            BigInteger(std::wstring_view(L"12345678901")))),
        Real(HBReal(2.5)),
        Real(HBReal(-0.0)),
        Real(HBReal(HBReal::Kind::PlusInfinity)),
        Real(HBReal(HBReal::Kind::MinusInfinity)),
        Real(HBReal(HBReal::Kind::Indeterminate)),
        Pi(),
        Node(new RVInfiniteNumber(1)),
        Node(new RVInfiniteNumber(-1)),
        Node(new RVIndeterminate),
        Node(new RVError(7)),
        WithSign(Pi(), RValue::kSignAngleZeroToPi),
        WithSign(Node(new RVError(-1)), RValue::kSignNegative),
    };
    for (const SymScalar& x : leaves) ExpectRoundTrip(x);
}

TEST(ExpressionImage, MinusInfinityIsWrittenAsTagFiveAndReadsBackNegative) {
    const Bytes image = ImageOf(Node(new RVInfiniteNumber(-1)));
    const SymScalar back = ScalarFrom(image);
    ASSERT_TRUE(back.IsTag(NodeTag::InfiniteNumber));
    EXPECT_FALSE(back.As<RVInfiniteNumber>()->IsPlus());
    // Tag 6 is accepted as a minus infinity too.
    ImageBuilder six;
    // One scalar written by hand: held kind 1, a cached value of kind 3 with the number -1, object
    // number 1, then the node with tag 6 and its own field -1.
    six.Int(1).Int(3).Double(-1).Int(1).Node(6).Int(-1);
    EXPECT_FALSE(ScalarFrom(six.Image(1)).As<RVInfiniteNumber>()->IsPlus());
}

// Every kind with operands that the node factory builds, over operands of several
// kinds, in both the plain and a non-zero sign code. Kinds with fields of their own
// keep their defaults here; a function application is not complete without its
// function, which the factory does not give it.
TEST(ExpressionImage, EveryOperatorKindOfThisBuildRoundTrips) {
    const SymScalar ops[] = {SymScalar(7), Rational(3, 4), Real(HBReal(2.5)), Pi()};
    std::vector<std::string> missing;
    int built = 0;
    // Walking the tag numbers instead of a fixed list brings a newly added kind under test without
    // a change here. Leaves have arity 0 and are skipped, since they have tests of their own.
    for (int32_t tag = 1; tag <= kLastNodeTag; ++tag) {
        if (!IsNodeClassTag(tag)) continue;
        const auto nodeTag = static_cast<NodeTag>(tag);
        const int32_t arity = ArityOfTag(nodeTag);
        if (arity == 0 || nodeTag == NodeTag::FunctionApplication) continue;
        SymScalar x;
        // Just the building is inside the try block. A NotImplementedError thrown later, while the
        // node is written or read, still fails the test.
        try {
            switch (arity) {
                case 1:
                    x = Make(nodeTag, {ops[0]});
                    break;
                case 2:
                    x = Make(nodeTag, {ops[1], ops[0]});
                    break;
                case 3:
                    x = Make(nodeTag, {ops[0], ops[1], ops[2]});
                    break;
                case 4:
                    x = Make(nodeTag, {ops[3], ops[2], ops[1], ops[0]});
                    break;
                default:
                    // Arity values other than 1 to 4 get four operands, which suits kinds that
                    // take a list of them.
                    x = Make(nodeTag, {ops[2], ops[0], ops[1], ops[3]});
                    break;
            }
        } catch (const NotImplementedError&) {
            // A kind the factory cannot build is noted and passed over; it does not count as a
            // failure.
            missing.emplace_back(NodeClassName(nodeTag));
            continue;
        }
        ++built;
        ExpectRoundTrip(x);
        ExpectRoundTrip(WithSign(x, RValue::kSignNonNegative));
    }
    // A loop that skipped everything would pass without testing anything, so a minimum number of
    // built kinds is required.
    EXPECT_GE(built, 4);  // at least the n-ary kinds
    if (!missing.empty()) {
        std::string names;
        for (const std::string& n : missing) names += " " + n;
        // The names go into the test report as a property, where a gap can be seen while the test
        // still passes.
        RecordProperty("kinds_not_in_this_build", names);
    }
}

TEST(ExpressionImage, DegreeModeTrigonometryKeepsItsUnit) {
    const SymScalar x = Real(HBReal(30.0));
    for (const bool degrees : {false, true}) {
        for (const SymScalar& f : {Sin(x, degrees), Cos(x, degrees), Tan(x, degrees)}) {
            SCOPED_TRACE(std::string(NodeClassName(f.Tag())) + (degrees ? " degrees" : " radians"));
            ExpectRoundTrip(f);
            const SymScalar back = ScalarFrom(ImageOf(f));
            // The unit is read through the base class that the sine, cosine and tangent nodes
            // share, so one check serves all three.
            const auto* trig = dynamic_cast<const TrigRValue*>(back.NodePtr());
            ASSERT_NE(trig, nullptr);
            EXPECT_EQ(trig->Degrees(), degrees);
        }
    }
    // The unit is the only difference between the two images.
    EXPECT_NE(Hex(ImageOf(Sin(x, true))), Hex(ImageOf(Sin(x, false))));
}

TEST(ExpressionImage, NestedTreesRoundTrip) {
    const SymScalar a = Make(NodeTag::Sum, {SymScalar(1), Rational(1, 3)});
    const SymScalar b = Make(NodeTag::Product, {a, Pi(), Real(HBReal(-1.25))});
    // Here a is used inside b and again directly in the list, and b is used twice, so the round
    // trip covers nesting and sharing together.
    const SymScalar c = Make(NodeTag::List, {b, Make(NodeTag::Piecewise, {b, SymScalar(0)}), a});
    ExpectRoundTrip(c);
    // A list without operands is a valid node, unlike an operand that has no node.
    ExpectRoundTrip(Make(NodeTag::List, {}));
}

// --- Sharing ---------------------------------------------------------------------------

TEST(ExpressionImage, SharedNodeIsWrittenOnceAndReadBackAsOneNode) {
    const SymScalar r = Rational(3, 4);
    const SymScalar sum = Make(NodeTag::Sum, {r, r});
    const Bytes image = ImageOf(sum);
    // sum (1) and the rational (2): the second operand is the number 2 alone.
    ImageBuilder expected;
    // The sum has the cached value 3/4 + 3/4 = 1.5, object number 1, tag 12 and length 2. Each
    // operand is a cached value followed by an object number. The first 2 is new, so the rational
    // follows it; the second 2 is already known, so nothing does. The cached 0.75 appears twice
    // because it belongs to the handle and not to the node.
    expected.Int(1)
        .Int(0)
        .Double(1.5)
        .Int(1)
        .Node(12)
        .Int(2)
        .Int(0)
        .Double(0.75)
        .Int(2)
        .Node(2)
        .SmallInteger(3)
        .SmallInteger(4)
        .Int(0)
        .Double(0.75)
        .Int(2);
    EXPECT_EQ(Hex(image), Hex(expected.Image(2)));

    const SymScalar back = ScalarFrom(image);
    const auto* nary = AsNary(back.Node());
    ASSERT_NE(nary, nullptr);
    ASSERT_EQ(nary->Operands().size(), 2u);
    EXPECT_TRUE(nary->Operands()[0].SameNode(nary->Operands()[1]));
    // The two operands are the only holders. A count of 3 would mean that the reader had kept a
    // reference of its own to the node.
    EXPECT_EQ(nary->Operands()[0]->RefCount(), 2);
}

TEST(ExpressionImage, SharingAcrossLevelsIsKept) {
    const SymScalar leaf = Pi();
    const SymScalar inner = Make(NodeTag::Product, {leaf, SymScalar(2)});
    // The product is used at two depths, and pi at three places: in the product, in the list and
    // in the sum.
    const SymScalar outer = Make(NodeTag::List, {inner, leaf, Make(NodeTag::Sum, {inner, leaf})});
    const SymScalar back = ScalarFrom(ImageOf(outer));
    const auto& ops = AsNary(back.Node())->Operands();
    const auto& sumOps = AsNary(ops[2].Node())->Operands();
    EXPECT_TRUE(ops[0].SameNode(sumOps[0]));
    EXPECT_TRUE(ops[1].SameNode(sumOps[1]));
    EXPECT_TRUE(AsNary(ops[0].Node())->Operands()[0].SameNode(ops[1]));
    // Five objects: list, product, pi, integer 2, sum.
    const Bytes image = ImageOf(outer);
    // The slot count lies at offset 4, after the total size. It is one more than the number of
    // objects because number 0 is taken by the handle without a node: 5 + 1 = 6.
    EXPECT_EQ(LoadLE32(image.data() + 4), 6u);
}

TEST(ExpressionImage, WritingTwiceGivesIdenticalImages) {
    const SymScalar r = Rational(1, 7);
    const SymScalar x = Make(NodeTag::List, {r, Make(NodeTag::Sum, {r, Pi()}), r});
    const Bytes first = ImageOf(x);
    // Numbers are given out afresh for each image, so an earlier write leaves no trace in the next
    // one.
    EXPECT_EQ(first, ImageOf(x));
    // The copy has nodes at other addresses, so equal bytes show that the numbering follows the
    // order of the walk and not the addresses.
    EXPECT_EQ(first, ImageOf(ScalarFrom(first)));
}

// --- Byte-exact images -----------------------------------------------------------------

TEST(ExpressionImage, EmptyHolderIsTwelveBytes) {
    const Bytes image = ImageOf(SymExpression());
    // Total size 12, slot count 1 for number 0 alone, and held kind 0, after which nothing
    // follows.
    EXPECT_EQ(Hex(image), "0c 00 00 00 01 00 00 00 00 00 00 00");
    EXPECT_TRUE(SymExpressionFromMemory(image).IsEmpty());
}

TEST(ExpressionImage, IntegerFiveIsFortyThreeBytes) {
    // The parts add up to the size: 8 for the header, 4 for the held kind, 12 for the cached
    // value, 4 for the object number, 8 for the tag and sign code, and 7 for the integer, together
    // 43.
    const Bytes image = ImageOf(SymScalar(5));
    EXPECT_EQ(Hex(image),
              "2b 00 00 00 02 00 00 00 "              // size 43, slot count 2
              "01 00 00 00 "                          // a scalar
              "00 00 00 00 00 00 00 00 00 00 14 40 "  // cached finite 5.0
              "01 00 00 00 "                          // object 1
              "01 00 00 00 00 00 00 00 "              // tag 1, sign code 0
              "00 01 00 00 00 05 00");                // flags, one digit, 5
}

TEST(ExpressionImage, FieldsAreLittleEndian) {
    const SymScalar x = WithSign(Real(HBReal(-1.5)), RValue::kSignNegative);
    const Bytes image = ImageOf(x);
    ImageBuilder expected;
    expected.Int(1).Int(0).Double(-1.5).Int(1).Node(3, 2).Int(0).Double(-1.5);
    EXPECT_EQ(Hex(image), Hex(expected.Image(1)));
    // The double starts at 16, after 8 bytes of header, 4 of held kind and 4 of cached kind. Fixed
    // text pins the byte order without relying on the builder: -1.5 is bff8000000000000, so its
    // last two bytes here are f8 bf.
    EXPECT_EQ(Hex(std::span(image).subspan(16, 8)), "00 00 00 00 00 00 f8 bf");
}

TEST(ExpressionImage, TextsAreUtf16UnitsLeastSignificantFirst) {
    const Bytes image = ToBytes(WriteMemoryImage(
        [](HBWriteFile& s) { s.WriteString(std::wstring(L"x\u00e9") + wchar_t(0x1D465)); }));
    // The count is 4 for three characters, because U+1D465 takes two units: 0x1D465 - 0x10000 =
    // 0xD465, whose upper bits give d835 and whose lower ten bits give dc65. The size is 8 + 4 + 2
    // * 4 = 20.
    EXPECT_EQ(Hex(image),
              "14 00 00 00 01 00 00 00 "
              "04 00 00 00 78 00 e9 00 35 d8 65 dc");
    HBMemReadFile in(image);
    EXPECT_EQ(in.ReadString(), std::wstring(L"x\u00e9") + wchar_t(0x1D465));
    EXPECT_NO_THROW(in.ExpectEnd());
}

// --- Stream forms ------------------------------------------------------------------------

TEST(ExpressionImage, StreamFormMatchesMemoryForm) {
    const SymScalar x = Make(NodeTag::Product, {Rational(2, 3), Pi()});
    std::stringstream file;
    // Text in front of the image shows that writer and reader start at the current position of the
    // stream and not at its beginning. It is six bytes long, hence the 6 below.
    file << "prefix";
    WriteSymExpressionFile(file, SymExpression(x));
    const std::string written = file.str().substr(6);
    EXPECT_EQ(Bytes(written.begin(), written.end()), ImageOf(x));

    file.seekg(6);
    EXPECT_TRUE(AreCanonicallyEqual(ReadSymExpressionFile(file).AsScalar(), x));
}

// A stream that cannot seek: counts are checked as the data arrive.
class OneWayBuffer : public std::streambuf {
  public:
    explicit OneWayBuffer(std::string data) : data_(std::move(data)) {
        // The get area points into the member string, which the buffer owns, so the pointers stay
        // valid as long as the buffer. The seek functions are not overridden, and those of
        // std::streambuf report failure.
        setg(data_.data(), data_.data(), data_.data() + data_.size());
    }

  private:
    std::string data_;
};

TEST(ExpressionImage, StreamThatCannotSeekReadsAndFailsCleanly) {
    const Bytes image = ImageOf(Make(NodeTag::Sum, {Rational(1, 2), Pi()}));
    {
        OneWayBuffer buffer(std::string(image.begin(), image.end()));
        std::istream in(&buffer);
        EXPECT_EQ(ImageOf(ReadSymExpressionFile(in)), image);
    }
    {
        // Three bytes are missing at the end, so the last four-byte field is incomplete. The
        // stream cannot tell this beforehand, and the reader finds out when it gets there.
        OneWayBuffer buffer(std::string(image.begin(), image.end() - 3));
        std::istream in(&buffer);
        EXPECT_THROW(ReadSymExpressionFile(in), StreamFormatError);
    }
    {
        // A huge text length on a stream of unknown length.
        ImageBuilder b;
        b.Text(u"ab");
        Bytes bad = b.Image(0);
        // Offset 8 is the text's count, right after the header. It now announces 2^31 - 1 units
        // while two are present.
        StoreLE32(bad.data() + 8, 0x7fffffff);
        OneWayBuffer buffer(std::string(bad.begin(), bad.end()));
        std::istream in(&buffer);
        HBFileReadFile reader(in);
        EXPECT_THROW(reader.ReadString(), StreamFormatError);
    }
}

TEST(ExpressionImage, HeaderOnAStreamThatCannotSeekAllocatesNothingLarge) {
    // Total size 2^31 - 1 and as many objects as that could hold, then a few bytes.
    std::string bytes(28, '\0');
    const uint32_t total = 0x7fffffff;
    const uint32_t slots = 0x7fffffff / 12;
    for (int i = 0; i < 4; ++i) {
        // The shifts store both header fields least significant byte first, the total size in
        // bytes 0 to 3 and the slot count in bytes 4 to 7. The 20 bytes after them stay zero.
        bytes[i] = static_cast<char>((total >> (8 * i)) & 0xff);
        bytes[4 + i] = static_cast<char>((slots >> (8 * i)) & 0xff);
    }
    OneWayBuffer buffer(bytes);
    std::istream in(&buffer);
    EXPECT_THROW(ReadSymExpressionFile(in), StreamFormatError);
}

// --- Deep copy ---------------------------------------------------------------------------

TEST(ExpressionImage, DeepCopyMakesFreshNodesAndKeepsInnerSharing) {
    const SymScalar r = Rational(5, 9);
    SymScalar x = Make(NodeTag::List, {r, Make(NodeTag::Sum, {r, Pi()})});
    // No evaluation of a list would yield 42, so finding it in the copy shows that the cached
    // value was carried over and not worked out again.
    x.SetCachedValue(HBReal(42));
    // A second handle keeps the old nodes alive, so the copy can be compared with them after x has
    // moved on to its new ones.
    const SymScalar original = x;
    x.DeepCopy();
    EXPECT_FALSE(x.SameNode(original));
    ExpectSameValue(x.Value(), HBReal(42));
    EXPECT_TRUE(AreCanonicallyEqual(x, original));
    const auto& ops = AsNary(x.Node())->Operands();
    EXPECT_FALSE(ops[0].SameNode(r));
    // The fraction must be new, yet still one node for both places that use it.
    EXPECT_TRUE(ops[0].SameNode(AsNary(ops[1].Node())->Operands()[0]));

    SymScalar empty(nullptr);
    empty.DeepCopy();
    EXPECT_TRUE(empty.IsEmpty());
}

// --- Writer ------------------------------------------------------------------------------

TEST(ExpressionImage, DeepCopyKeepsTheVariableFieldsTheImageDoesNotHold) {
    SymScalar t(RValueFactory::MakeVariable(HBName(L"t"), HBReal(0.5)));
    auto& variable = static_cast<RVVariable&>(t.MutableNode());
    // The fixed flag and the range are set before t enters the tree, where it is used twice.
    variable.SetFixed(true);
    variable.SetRange(HBReal(-1.0), HBReal(2.0));
    SymScalar free(RValueFactory::MakeVariable(HBName(L"u"), HBReal(3.0)));
    SymScalar x = Make(NodeTag::Sum, {Make(NodeTag::Product, {t, free}), t});

    x.DeepCopy();
    // OperandAt gives a pointer to the operand's handle, so reaching a node inside the product
    // takes a dereference of the handle first.
    const auto* product = x->OperandAt(0);
    ASSERT_NE(product, nullptr);
    const auto* copiedT = (*product)->OperandAt(0)->As<RVVariable>();
    const auto* copiedU = (*product)->OperandAt(1)->As<RVVariable>();
    ASSERT_NE(copiedT, nullptr);
    ASSERT_NE(copiedU, nullptr);
    EXPECT_FALSE(x->OperandAt(1)->SameNode(t));
    EXPECT_TRUE(copiedT->IsFixed());
    HBReal lower, upper;
    ASSERT_TRUE(copiedT->GetRange(lower, upper));
    EXPECT_EQ(lower, HBReal(-1.0));
    EXPECT_EQ(upper, HBReal(2.0));
    // The other variable was left alone and must stay free and without a range. This catches a
    // copy that gives the fields to the wrong variable.
    EXPECT_FALSE(copiedU->IsFixed());
    EXPECT_FALSE(copiedU->GetRange(lower, upper));
}

TEST(ExpressionImage, WriterRefusesNestingItsReaderWouldRefuse) {
    const int64_t before = RValue::LiveNodeCount();
    {
        SymScalar x = Pi();
        // Pi alone has depth 1 and the loop adds kMaxImageNesting - 1 lists, so the depth is
        // exactly kMaxImageNesting. The list added further down is the first one too many.
        for (int i = 1; i < kMaxImageNesting; ++i) x = Make(NodeTag::List, {x});
        const Bytes image = ImageOf(x);  // exactly at the bound
        EXPECT_EQ(ImageOf(ScalarFrom(image)), image);
        x = Make(NodeTag::List, {x});
        EXPECT_THROW(ImageOf(x), StreamFormatError);
    }
    // The inner block has ended, so x and its copies are gone and a difference in the count would
    // be a leaked node, even after the write that threw.
    EXPECT_EQ(RValue::LiveNodeCount(), before);
}

TEST(ExpressionImage, DataPassThatDiffersFromTheCountIsABug) {
    int pass = 0;
    // The callback runs twice, first to count the bytes and then to write them. With pass at 0 it
    // writes one integer, then with pass at 1 it writes two, more than were counted.
    EXPECT_THROW(WriteMemoryImage([&pass](HBWriteFile& s) {
                     for (int i = 0; i <= pass; ++i) s.WriteInt(i);
                     ++pass;
                 }),
                 std::logic_error);
    // The opposite case: one integer is counted, then pass drops to 0 and none is written. Both
    // give a logic_error, since the mistake lies in the calling code and not in the data.
    pass = 1;
    EXPECT_THROW(WriteMemoryImage([&pass](HBWriteFile& s) {
                     for (int i = 0; i < pass; ++i) s.WriteInt(i);
                     --pass;
                 }),
                 std::logic_error);
}

TEST(ExpressionImage, SignCodeOutsideItsRangeIsNotWritten) {
    // Code 4 is refused when reading as well, so the writer does not produce an image that could
    // not be read back.
    EXPECT_THROW(ImageOf(WithSign(Pi(), 4)), StreamFormatError);
}

// --- Buffers -----------------------------------------------------------------------------

TEST(ExpressionImage, DetachBufferMakesAPrivateCopy) {
    CountedRef<HBBufObject> shared = SymExpressionToMemory(SymExpression(SymScalar(5)));
    CountedRef<HBBufObject> mine = shared;
    EXPECT_EQ(shared->RefCount(), 2);
    // Both handles share one buffer here. Detaching gives mine a copy with the same bytes, and
    // each buffer is left with one holder.
    DetachBuffer(mine);
    EXPECT_NE(mine.get(), shared.get());
    EXPECT_EQ(shared->RefCount(), 1);
    EXPECT_EQ(mine->RefCount(), 1);
    EXPECT_EQ(ToBytes(mine), ToBytes(shared));

    CountedRef<HBBufObject> none(nullptr);
    // A handle without a buffer stays that way, and an empty buffer keeps its object, as there are
    // no bytes to separate.
    DetachBuffer(none);
    EXPECT_FALSE(none);
    CountedRef<HBBufObject> empty(new HBBufObject(0));
    HBBufObject* const emptyBuffer = empty.get();
    DetachBuffer(empty);
    EXPECT_EQ(empty.get(), emptyBuffer);
}

}  // namespace test_hb_stream
}  // namespace qb
