/*
 * Turns expressions into byte images by running the same content code twice over one writer. Field
 * bytes arrive in Write, which either adds to a total or hands them to the destination's WriteRaw,
 * depending on dataPass_. Nodes recurse through WriteObject, their WriteBody and their operands'
 * WriteTo, which leads back to WriteObject. BeginDataPass must come between the two runs, because
 * it turns the totals into the header, and the closing check compares the second run with them.
 */
#include "engine/expr/streams/hb_write_file.h"

#include <cstring>
#include <limits>
#include <ostream>
#include <stdexcept>

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/streams/stream_text.h"
#include "engine/expr/sym_expression.h"

namespace qb {

namespace {

// Largest content an image can hold: its total size, header included, is an int32.
constexpr int64_t kMaxContentBytes = std::numeric_limits<int32_t>::max() - kImageHeaderSize;

// The error paths of the recursive writers live out of line, so that the frames of
// the recursion stay small.
[[noreturn, gnu::noinline, gnu::cold]] void ThrowWriteTooDeep() {
    throw StreamFormatError("expression nested more than " + std::to_string(kMaxImageNesting) +
                            " levels deep cannot be written");
}

[[noreturn, gnu::noinline, gnu::cold]] void ThrowSignCode(const RValue& node) {
    throw StreamFormatError("sign code " + std::to_string(node.StoredSignCode()) + " of a " +
                            NodeClassName(node.TypeTag()) + " cannot be written");
}


}  // namespace

// --- HBWriteFile -----------------------------------------------------------------------

std::size_t HBWriteFile::Write(const std::uint8_t* bytes, std::size_t n) {
    if (dataPass_) {
        const std::size_t stored = WriteRaw(bytes, n);
        writtenSize_ += static_cast<int64_t>(stored);
        return n;
    }
    // countedSize_ never passes the limit of 2147483639 (2147483647 less the 8 header bytes), so
    // the subtraction cannot go negative, whereas adding n first could wrap.
    if (n > static_cast<std::size_t>(kMaxContentBytes - countedSize_)) {
        throw StreamFormatError("expression too large for a byte image (2 GiB)");
    }
    countedSize_ += static_cast<int64_t>(n);
    return n;
}

void HBWriteFile::WriteString(const std::wstring& text) { WriteStreamText(*this, text); }

void HBWriteFile::WriteObject(const HBSequenceableObject* object) {
    if (object == nullptr) {
        WriteInt(0);
        return;
    }
    // The number is entered before the body is written, so a later reference finds it. A first
    // node holding one new leaf twice writes 1 and its body, within it 2 and the leaf's body, then
    // just 2. The iterator is not used after WriteBody, since nested insertions may rehash the
    // map.
    const auto [it, isNew] = numbers_.try_emplace(object, objectCount_ + 1);
    if (!isNew) {
        WriteInt(it->second);
        return;
    }
    // Placed after both early returns, so null and repeated references cost no level; with 4000
    // bodies open, a further new one throws.
    const NestingGuard guard(depth_, ThrowWriteTooDeep);
    ++objectCount_;
    WriteInt(objectCount_);
    object->WriteBody(*this);
}

void HBWriteFile::BeginDataPass() {
    if (dataPass_) return;
    dataPass_ = true;
    writtenSize_ = 0;
    countedObjects_ = objectCount_;
    objectCount_ = 0;
    // With the old numbers kept, each object would look already written and the data pass would
    // emit bare numbers without bodies.
    numbers_.clear();
}

std::size_t HBWriteFile::WriteRaw(const std::uint8_t*, std::size_t) { return 0; }

void HBWriteFile::CheckDataPassComplete() const {
    // The header passes through Write in the data pass but was never counted, hence the added 8
    // bytes.
    if (!dataPass_ || writtenSize_ != countedSize_ + kImageHeaderSize ||
        objectCount_ != countedObjects_) {
        throw std::logic_error(
            "expression image: the data pass did not write what the counting pass counted");
    }
}

// --- HBMemWriteFile --------------------------------------------------------------------

void HBMemWriteFile::BeginDataPass() {
    if (InDataPass()) return;
    // Both totals are taken before the base call, which resets the object count. The header
    // follows that call, because until then WriteInt would only count, and it needs the buffer in
    // place. A lone null reference gives size 12 and slot count 1.
    const int32_t size = CountedSize() + kImageHeaderSize;
    const int32_t objects = ObjectCount();
    buffer_ = CountedRef<HBBufObject>(new HBBufObject(size));
    cursor_ = 0;
    HBWriteFile::BeginDataPass();
    WriteInt(size);
    WriteInt(objects + 1);
}

std::size_t HBMemWriteFile::WriteRaw(const std::uint8_t* bytes, std::size_t n) {
    if (!buffer_ || n > static_cast<std::size_t>(buffer_->Length() - cursor_)) {
        throw std::logic_error("expression image: the data pass wrote more than was counted");
    }
    // An empty write may come with a null pointer, which memcpy does not accept even for zero
    // bytes.
    if (n != 0) std::memcpy(buffer_->Data() + cursor_, bytes, n);
    cursor_ += static_cast<int32_t>(n);
    return n;
}

CountedRef<HBBufObject> HBMemWriteFile::GetBuffer() const {
    CheckDataPassComplete();
    return buffer_;
}

// --- HBFileWriteFile -------------------------------------------------------------------

void HBFileWriteFile::BeginDataPass() {
    if (InDataPass()) return;
    const int32_t size = CountedSize() + kImageHeaderSize;
    const int32_t objects = ObjectCount();
    HBWriteFile::BeginDataPass();
    WriteInt(size);
    WriteInt(objects + 1);
}

std::size_t HBFileWriteFile::WriteRaw(const std::uint8_t* bytes, std::size_t n) {
    out_.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(n));
    if (!out_) throw std::runtime_error("writing the expression image failed");
    return n;
}

// --- Shared parts of node bodies -------------------------------------------------------

void WriteNodeHeader(HBWriteFile& stream, const RValue& node, int32_t flags) {
    const int32_t sign = node.StoredSignCode();
    if (sign < 0 || sign > RValue::kSignAngleZeroToPi) ThrowSignCode(node);
    stream.WriteInt(ToInt(node.TypeTag()));
    // Masking keeps flags out of the sign byte: sign code 2 with kNodeFlagDegrees gives 0x102.
    stream.WriteInt(sign | (flags & ~kNodeSignCodeMask));
}

void WriteHBReal(HBWriteFile& stream, const HBReal& value) {
    stream.WriteInt(static_cast<int32_t>(value.GetKind()));
    stream.WriteDouble(value.GetValue());
}

void WriteOperandList(HBWriteFile& stream, std::span<const SymScalar> operands) {
    if (operands.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
        throw StreamFormatError("operand list too long for a byte image");
    }
    stream.WriteInt(static_cast<int32_t>(operands.size()));
    for (const SymScalar& op : operands) op.WriteTo(stream);
}

// Stands in for RValue::WriteBody, which would write the header with no flags.
void WriteUnaryBody(HBWriteFile& stream, const UnaryRValue& node, int32_t flags) {
    WriteNodeHeader(stream, node, flags);
    node.Argument().WriteTo(stream);
}

// --- Held values -----------------------------------------------------------------------

void WriteSymExpression(HBWriteFile& stream, const SymExpression& expression) {
    stream.WriteInt(expression.Kind());
    if (const SymExpressionObject* object = expression.Object()) object->WriteTo(stream);
}

CountedRef<HBBufObject> SymExpressionToMemory(const SymExpression& expression) {
    return WriteMemoryImage(
        [&expression](HBWriteFile& stream) { WriteSymExpression(stream, expression); });
}

// The counting run ends before the first byte goes out, so an expression too deep or too large
// throws with the stream untouched.
void WriteSymExpressionFile(std::ostream& out, const SymExpression& expression) {
    HBFileWriteFile stream(out);
    WriteSymExpression(stream, expression);
    stream.BeginDataPass();
    WriteSymExpression(stream, expression);
    stream.Finish();
}

}  // namespace qb
