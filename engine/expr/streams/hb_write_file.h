#pragma once

// Writers of the expression byte image (format: hb_stream_format.h).
//
// An image is written in two passes over the same content. The counting pass adds
// up the bytes and numbers the objects without storing anything; BeginDataPass
// then prepares the destination for exactly that many bytes plus the header, and
// the data pass writes the same content again. The objects get the same numbers in
// both passes, because the writer numbers them itself, in order of first
// occurrence, and forgets the numbers when the data pass begins.
//
//   HBWriteFile      the counting writer and the base of the others: fields, object
//                    references, nesting bound. In its data pass it stores nothing.
//   HBMemWriteFile   into a counted buffer (HBBufObject) of the final size,
//                    allocated once.
//   HBFileWriteFile  onto a std::ostream (a file or any other byte sink).
//
// The helpers at the end write the parts that node kinds share (node header,
// cached values, operand lists) and whole held values (SymExpression).

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <unordered_map>

#include "engine/expr/streams/hb_buf_object.h"
#include "engine/expr/streams/hb_sequenceable_object.h"
#include "engine/expr/streams/hb_stream_format.h"
#include "engine/numeric/byte_stream.h"
#include "engine/numeric/hbreal.h"

namespace qb {

class SymExpression;
class SymScalar;
class RValue;
class UnaryRValue;

class HBWriteFile : public ByteWriter {
  public:
    HBWriteFile() = default;
    HBWriteFile(const HBWriteFile&) = delete;
    HBWriteFile& operator=(const HBWriteFile&) = delete;
    ~HBWriteFile() override = default;

    // --- Fields ---------------------------------------------------------------------
    // In the data pass the bytes go to the destination; in the counting pass they are
    // only counted. Returns n. Throws StreamFormatError when the image would exceed
    // the int32 size of its header.
    std::size_t Write(const std::uint8_t* bytes, std::size_t n);
    void WriteByte(std::uint8_t b) { WriteUInt8(b); }
    void WriteInt(int32_t v) { WriteInt32(v); }
    void WriteDouble(double v) { WriteFloat64(v); }
    // int32 count of UTF-16 units, then the units.
    void WriteString(const std::wstring& text);

    // Null writes 0. An object already written in this pass writes its number; a new
    // one gets the next number, which is written, followed by its body (WriteBody).
    // Throws StreamFormatError when bodies nest deeper than kMaxImageNesting.
    void WriteObject(const HBSequenceableObject* object);

    // --- Passes ---------------------------------------------------------------------
    // Switches from counting to writing (once; later calls change nothing).
    virtual void BeginDataPass();
    bool InDataPass() const noexcept { return dataPass_; }
    // Bytes counted in the counting pass (header not included).
    int32_t CountedSize() const noexcept { return static_cast<int32_t>(countedSize_); }
    // Bytes written in the data pass so far (header included).
    int64_t WrittenSize() const noexcept { return writtenSize_; }
    // The last number handed out in the current pass.
    int32_t ObjectCount() const noexcept { return objectCount_; }

  protected:
    // Stores n bytes in the data pass; returns how many it stored. Base: nothing.
    virtual std::size_t WriteRaw(const std::uint8_t* bytes, std::size_t n);

    // Throws std::logic_error unless the data pass wrote exactly what the counting
    // pass counted (a body that writes differently in the two passes is a bug).
    void CheckDataPassComplete() const;

    void PutBytes(const std::uint8_t* bytes, std::size_t n) override { Write(bytes, n); }

  private:
    std::unordered_map<const HBSequenceableObject*, int32_t> numbers_;
    int64_t countedSize_ = 0;
    int64_t writtenSize_ = 0;
    int32_t objectCount_ = 0;
    int32_t countedObjects_ = 0;
    int32_t depth_ = 0;
    bool dataPass_ = false;
};

class HBMemWriteFile : public HBWriteFile {
  public:
    HBMemWriteFile() = default;

    // Allocates the buffer (counted size + header) and writes the header.
    void BeginDataPass() override;
    // The image after the data pass. Throws std::logic_error before the data pass
    // has written all that was counted.
    CountedRef<HBBufObject> GetBuffer() const;

  protected:
    // Copies to the cursor. Throws std::logic_error rather than pass the buffer's
    // end.
    std::size_t WriteRaw(const std::uint8_t* bytes, std::size_t n) override;

  private:
    CountedRef<HBBufObject> buffer_{nullptr};
    int32_t cursor_ = 0;
};

class HBFileWriteFile : public HBWriteFile {
  public:
    // The stream must outlive the writer. Bytes go to it in the data pass only.
    explicit HBFileWriteFile(std::ostream& out) : out_(out) {}

    // Writes the header.
    void BeginDataPass() override;
    // Throws std::logic_error unless the data pass is complete.
    void Finish() const { CheckDataPassComplete(); }

  protected:
    // Throws std::runtime_error when the stream fails.
    std::size_t WriteRaw(const std::uint8_t* bytes, std::size_t n) override;

  private:
    std::ostream& out_;
};

// --- Shared parts of node bodies ------------------------------------------------------

// Type tag, then the header field: the stored sign code with the kind's flags
// (kNodeFlag...) above it. Throws StreamFormatError for a sign code outside 0..3.
void WriteNodeHeader(HBWriteFile& stream, const RValue& node, int32_t flags);
// An HBReal: int32 kind, float64 value.
void WriteHBReal(HBWriteFile& stream, const HBReal& value);
// A list: int32 count, then the handles in order.
void WriteOperandList(HBWriteFile& stream, std::span<const SymScalar> operands);
// The body of a one-operand kind whose header carries flags: header with the
// flags, then the operand.
void WriteUnaryBody(HBWriteFile& stream, const UnaryRValue& node, int32_t flags);

// --- Held values ----------------------------------------------------------------------

// int32 kind (0 for an empty holder), then the held object's own form.
void WriteSymExpression(HBWriteFile& stream, const SymExpression& expression);

// Runs both passes of a memory image over write(stream) and returns the image.
template <class WriteContent>
CountedRef<HBBufObject> WriteMemoryImage(WriteContent&& write) {
    HBMemWriteFile stream;
    write(static_cast<HBWriteFile&>(stream));
    stream.BeginDataPass();
    write(static_cast<HBWriteFile&>(stream));
    return stream.GetBuffer();
}

// The image of a held value.
CountedRef<HBBufObject> SymExpressionToMemory(const SymExpression& expression);
// The same image onto a stream.
void WriteSymExpressionFile(std::ostream& out, const SymExpression& expression);

}  // namespace qb
