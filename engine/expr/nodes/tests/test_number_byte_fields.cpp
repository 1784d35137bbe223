// The fields the number nodes contribute to the expression byte image, after the
// node header that the stream writes for every node.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/rv_real.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/tests/number_text.h"
#include "engine/numeric/byte_stream.h"

namespace qb {
namespace test_number_byte_fields {

using testing_numbers::NumberText;

// Writes the node's fields and reads them into a fresh node of the same tag.
template <class T>
SymScalar RoundTrip(const SymScalar& s, std::vector<uint8_t>* bytes = nullptr) {
    MemoryByteWriter out;
    s.As<T>()->WritePayload(out);
    RValue* fresh = CreateNumberNode(ToInt(T::kTag));
    SymScalar copy(fresh);
    MemoryByteReader in(out.Bytes());
    copy.AsMutable<T>()->ReadPayload(in);
    EXPECT_EQ(in.Remaining(), 0u);
    if (bytes != nullptr) *bytes = out.Bytes();
    return SymScalar(fresh);  // a new handle, so the cached value is read again
}

TEST(NumberByteFields, IntegerFieldsAreTheBigIntegerForm) {
    std::vector<uint8_t> bytes;
    const SymScalar five = RoundTrip<RVInteger>(SymScalar(new RVInteger(5)), &bytes);
    // Flags 0, digit count 1 as int32, digit 5.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 1, 0, 0, 0, 5, 0}));
    EXPECT_EQ(NumberText(five), L"5");
    EXPECT_EQ(five.Value(), HBReal(5.0));

    const SymScalar big(new RVInteger(BigInteger(L"-123456789012345678901234567890")));
    EXPECT_EQ(NumberText(RoundTrip<RVInteger>(big)), L"-123456789012345678901234567890");
}

TEST(NumberByteFields, RoundTripOfEveryKind) {
    EXPECT_EQ(NumberText(RoundTrip<RVRational>(SymScalar(new RVRational(-3, 8)))), L"-3/8");
    EXPECT_EQ(NumberText(RoundTrip<RVReal>(SymScalar(new RVReal(-2.25)))), L"real(-2.25)");
    EXPECT_EQ(NumberText(RoundTrip<RVReal>(SymScalar(new RVReal(HBReal::Kind::MinusInfinity)))),
              L"real(-infinity)");
    EXPECT_EQ(NumberText(RoundTrip<RVInfiniteNumber>(SymScalar(new RVInfiniteNumber(-1)))),
              L"-inf");
    EXPECT_EQ(NumberText(RoundTrip<RVInfiniteNumber>(SymScalar(new RVInfiniteNumber(1)))), L"+inf");
    EXPECT_EQ(NumberText(RoundTrip<RVError>(SymScalar(new RVError(-7)))), L"error(-7)");
}

TEST(NumberByteFields, DamagedFieldsAreRejected) {
    // A digit count beyond what follows.
    const std::vector<uint8_t> shortInteger{0, 3, 0, 0, 0, 5, 0};
    SymScalar n(new RVInteger(9));
    MemoryByteReader in1(shortInteger);
    EXPECT_THROW(n.AsMutable<RVInteger>()->ReadPayload(in1), StreamFormatError);
    EXPECT_EQ(NumberText(n), L"9");

    // A real of unknown kind.
    MemoryByteWriter out;
    out.WriteInt32(9);
    out.WriteFloat64(1.0);
    SymScalar x(new RVReal(4.0));
    MemoryByteReader in2(out.Bytes());
    EXPECT_THROW(x.AsMutable<RVReal>()->ReadPayload(in2), StreamFormatError);
    EXPECT_EQ(NumberText(x), L"real(4)");

    // A truncated sign.
    const std::vector<uint8_t> twoBytes{1, 0};
    SymScalar inf(new RVInfiniteNumber(1));
    MemoryByteReader in3(twoBytes);
    EXPECT_THROW(inf.AsMutable<RVInfiniteNumber>()->ReadPayload(in3), StreamFormatError);
}

}  // namespace test_number_byte_fields
}  // namespace qb
