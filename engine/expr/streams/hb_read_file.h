#pragma once

// Readers of the expression byte image (format: hb_stream_format.h).
//
// Images arrive from document files and the clipboard, so the reader trusts
// nothing: every count, kind and reference is checked before it is used, and a
// damaged or hostile image ends in StreamFormatError without reading past its end,
// allocating beyond what its bytes can hold, or leaking what was read so far.
//
//   HBObjectFactory   makes an empty node for a type tag.
//   HBReadFile        the object table and the checked field readers; the base of
//   HBMemReadFile     an image in memory, and
//   HBFileReadFile    an image on a std::istream.
//
// Object references. Reference 0 is "no object". A number seen for the first time
// must be the next one (objects arrive in order of first occurrence) and below the
// header's slot count; its body follows at once. A number seen before gives the
// same node again, so shared nodes stay shared. A reference to a node whose body
// is still being read (an ancestor, or the node itself) would make a cycle and is
// rejected: a cycle of counted references is never freed, and every traversal of
// it (printing, comparing, evaluating) would never end. That includes an
// intermediate variable whose symbol is the variable itself. Bodies nest at most
// kMaxImageNesting deep.
//
// The table holds one reference on every node read, so nodes of a failed read are
// freed when the reader goes; after a successful read they live on in the handles
// that hold them.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/expr/streams/hb_buf_object.h"
#include "engine/expr/streams/hb_stream_format.h"
#include "engine/expr/sym_scalar.h"
#include "engine/numeric/byte_stream.h"

namespace qb {

class SymExpression;
class UnaryRValue;

class HBObjectFactory {
  public:
    virtual ~HBObjectFactory() = default;
    // A new empty node of the kind, or null when no kind has this tag.
    virtual RValue* Create(int32_t tag) = 0;
};

// The engine's node factory (RValueFactory::Create): tags 1 to 63 of node classes,
// 6 for a minus infinity.
class RValueObjectFactory final : public HBObjectFactory {
  public:
    RValue* Create(int32_t tag) override;
};

class HBReadFile : public ByteReader {
  public:
    HBReadFile(const HBReadFile&) = delete;
    HBReadFile& operator=(const HBReadFile&) = delete;
    ~HBReadFile() override;

    // --- Fields (each throws StreamFormatError when the image ends early) ------------
    int32_t ReadInt() { return ReadInt32(); }
    double ReadDouble() { return ReadFloat64(); }
    std::uint8_t ReadByte() { return ReadUInt8(); }
    // int32 count of UTF-16 units, then the units.
    std::wstring ReadString();
    // An int32 that must lie in [low, high]; what names the field in the message.
    int32_t ReadIntInRange(int32_t low, int32_t high, const char* what);
    // int32 kind (0 to 3), float64 value; an infinity or indeterminate takes its
    // fixed value.
    HBReal ReadHBReal();

    // --- Objects ----------------------------------------------------------------------
    // The node at the next reference, null for reference 0 (see the file comment).
    RValue* ReadObject();

    // A handle (cached kind and value, then a reference) whose node must exist: the
    // operands of a node are never empty.
    SymScalar ReadOperand();
    // int32 count, then that many operand handles.
    std::vector<SymScalar> ReadOperandList();

    // The image was written by this program from an expression it holds (a copy, a
    // value handed to another thread): its sharing is that expression's own, and every
    // walk of the program meets it as it met the original, so the bounds on expansion
    // through shared nodes, a guard against hostile files, are not applied and not
    // counted. The nesting bound stays (the writer enforces it too). Call before the
    // first object is read.
    void TrustAsOwnImage() noexcept { ownImage_ = true; }

    // --- State ------------------------------------------------------------------------
    int32_t SlotCount() const noexcept { return slotCount_; }
    int32_t ObjectsRead() const noexcept { return static_cast<int32_t>(table_.size()); }
    int64_t BytesRead() const noexcept { return bytesRead_; }
    // Bytes left in the image (the header's total size bounds it).
    std::size_t Remaining() const override;
    // Throws StreamFormatError unless the whole image has been read: every object
    // the header announced and every byte.
    void ExpectEnd() const;

  protected:
    // factory null: the engine's node factory.
    explicit HBReadFile(HBObjectFactory* factory);

    // Reads the header; called by the derived constructors once their source is set.
    void ReadHeader();
    // Copies up to n bytes from the source and returns how many there were. Base:
    // none.
    virtual std::size_t ReadRaw(std::uint8_t* bytes, std::size_t n);
    // Bytes the source still holds, or kUnknownRemaining. Base: unknown.
    virtual std::size_t SourceRemaining() const;

  private:
    std::size_t GetBytes(std::uint8_t* bytes, std::size_t n) final;

    struct Slot {
        SymScalar node;  // the table's reference
        bool complete;   // the body has been read
    };

    // The nodes of a node's tree counting shared nodes once per path: without the
    // definitions of intermediate variables, and written out through them.
    struct ExpandedSize {
        int64_t plain = 1;
        int64_t writtenOut = 1;
    };
    // Records the node's expanded sizes from its operands', and refuses the image past
    // either bound.
    void CountExpandedSize(RValue& node);
    ExpandedSize ExpandedSizeOf(const SymScalar* operand) const;

    std::vector<Slot> table_;  // sequence number k at index k - 1
    std::unordered_map<const RValue*, ExpandedSize> expandedSizes_;
    int64_t expansionLimit_ = kMaxImageExpandedNodes;
    bool ownImage_ = false;
    HBObjectFactory* factory_;
    int32_t slotCount_ = 0;
    int32_t depth_ = 0;
    int64_t bytesRead_ = 0;
    int64_t imageEnd_ = 0;  // bytes the image holds, header included
};

class HBMemReadFile final : public HBReadFile {
  public:
    // Reads the header. The bytes must outlive the reader; the image is not read
    // beyond their end, nor beyond the total size its header gives.
    explicit HBMemReadFile(std::span<const std::uint8_t> image, HBObjectFactory* factory = nullptr);
    explicit HBMemReadFile(const HBBufObject& image, HBObjectFactory* factory = nullptr)
        : HBMemReadFile(image.Bytes(), factory) {}
    // The reader keeps a view of the bytes: a temporary vector would die first.
    HBMemReadFile(std::vector<std::uint8_t>&&, HBObjectFactory* = nullptr) = delete;

  protected:
    std::size_t ReadRaw(std::uint8_t* bytes, std::size_t n) override;
    std::size_t SourceRemaining() const override { return image_.size() - cursor_; }

  private:
    std::span<const std::uint8_t> image_;
    std::size_t cursor_ = 0;
};

class HBFileReadFile final : public HBReadFile {
  public:
    // Reads the header from the stream's current position. The stream must outlive
    // the reader. The bytes left in a seekable stream bound every count; on a
    // stream that cannot seek, counts are bounded by the data as it arrives.
    explicit HBFileReadFile(std::istream& in, HBObjectFactory* factory = nullptr);

  protected:
    std::size_t ReadRaw(std::uint8_t* bytes, std::size_t n) override;
    std::size_t SourceRemaining() const override;

  private:
    std::istream& in_;
    int64_t sourceSize_ = -1;  // bytes from the start position to the end, -1 unknown
    int64_t consumed_ = 0;
};

// --- Shared parts of node bodies ------------------------------------------------------

// Reads the header field after the tag: sets the node's sign code and returns the
// flags. Throws StreamFormatError for a sign code outside 0..3 or a flag outside
// allowedFlags.
int32_t ReadNodeHeader(HBReadFile& stream, RValue& node, int32_t allowedFlags);
// The body of a one-operand kind whose header carries flags: the header, then the
// operand, which is set on the node. Returns the flags.
int32_t ReadUnaryBody(HBReadFile& stream, UnaryRValue& node, int32_t allowedFlags);

// --- Held values ----------------------------------------------------------------------

// int32 kind, then the held object's form. An unknown kind gives an empty holder
// and reads nothing more. A scalar must hold a node.
SymExpression ReadSymExpression(HBReadFile& stream);

// The value of a whole image; StreamFormatError unless the image holds exactly one
// value (an unknown kind gives an empty holder).
SymExpression SymExpressionFromMemory(std::span<const std::uint8_t> image);
// The same for an image this program wrote itself (HBReadFile::TrustAsOwnImage):
// never for bytes from a file, the clipboard or another process.
SymExpression SymExpressionFromOwnImage(std::span<const std::uint8_t> image);
SymExpression ReadSymExpressionFile(std::istream& in);

}  // namespace qb
