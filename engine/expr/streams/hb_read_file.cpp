/*
 * Rebuilds expression trees from a byte image that may be damaged, throwing StreamFormatError
 * where a check fails. A derived reader supplies raw bytes; its constructor calls ReadHeader,
 * which fixes the image's end and limits before any object is read. ReadObject then creates each
 * node through the factory and lets the node read its own body, which calls back into ReadOperand
 * and ReadObject. The table of objects read so far resolves shared references and keeps the nodes
 * alive. The functions at the end read a held value, and those for a whole image also check that
 * nothing announced is left over.
 */
#include "engine/expr/streams/hb_read_file.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <limits>

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/rvalue_factory.h"
#include "engine/expr/streams/stream_text.h"
#include "engine/expr/sym_expression.h"

namespace qb {

namespace {

std::string Num(int64_t v) { return std::to_string(v); }

// Built on first use and shared by the readers that are given no factory of their own.
RValueObjectFactory& DefaultFactory() {
    static RValueObjectFactory factory;
    return factory;
}

// The error paths of the recursive readers live out of line, so that the frames of
// the recursion (one set per nesting level) stay small.
#define QB_COLD [[noreturn, gnu::noinline, gnu::cold]]

QB_COLD void ThrowFormat(const std::string& message) { throw StreamFormatError(message); }

QB_COLD void ThrowReadTooDeep() {
    ThrowFormat("expression image nests more than " + Num(kMaxImageNesting) + " levels deep");
}

QB_COLD void ThrowTooLarge(int64_t limit) {
    ThrowFormat("expression image expands to more than " + Num(limit) +
                " nodes through its shared nodes");
}

QB_COLD void ThrowReferenceOutside(int32_t index, int32_t slots) {
    ThrowFormat("object reference " + Num(index) + " outside 1.." + Num(slots - 1));
}

QB_COLD void ThrowCycle(int32_t index) {
    ThrowFormat("object " + Num(index) + " refers to itself through a node still being read");
}

QB_COLD void ThrowOutOfOrder(int32_t index, std::size_t next) {
    ThrowFormat("object " + Num(index) + " appears before object " +
                Num(static_cast<int64_t>(next)));
}

QB_COLD void ThrowUnknownTag(int32_t tag) { ThrowFormat("no node kind has type tag " + Num(tag)); }

QB_COLD void ThrowEmptyOperand() { ThrowFormat("an operand of a node holds no object"); }

QB_COLD void ThrowListLength(int32_t count) {
    ThrowFormat("list length " + Num(count) + " is negative or longer than its bytes");
}

QB_COLD void ThrowOutOfRange(const char* what, int32_t v, int32_t low, int32_t high) {
    ThrowFormat(std::string(what) + " " + Num(v) + " outside " + Num(low) + ".." + Num(high));
}

QB_COLD void ThrowHeaderField(const RValue& node, int32_t field) {
    ThrowFormat("a " + std::string(NodeClassName(node.TypeTag())) + " has the header field " +
                Num(field) + " (sign code 0..3 and the kind's flags)");
}

#undef QB_COLD


}  // namespace

RValue* RValueObjectFactory::Create(int32_t tag) { return RValueFactory::Create(tag); }

// --- HBReadFile ------------------------------------------------------------------------

HBReadFile::HBReadFile(HBObjectFactory* factory)
    : factory_(factory != nullptr ? factory : &DefaultFactory()) {}

// The table's references go last, children before parents is not needed: each
// release only frees a node nobody else holds.
HBReadFile::~HBReadFile() = default;

// Runs before any other read, because GetBytes delivers nothing beyond imageEnd_. The end is first
// set to cover the header alone and moves to the announced total once that has been checked.
void HBReadFile::ReadHeader() {
    imageEnd_ = kImageHeaderSize;  // the header itself may be read
    // Taken before the two header fields are consumed, so it can be compared with the total, which
    // counts the header too.
    const std::size_t source = SourceRemaining();
    if (source != kUnknownRemaining) imageEnd_ = std::min<int64_t>(imageEnd_, source);
    const int32_t total = ReadInt();
    const int32_t slots = ReadInt();
    if (total < kImageHeaderSize) {
        throw StreamFormatError("expression image total size " + Num(total) +
                                " is smaller than its header");
    }
    if (source != kUnknownRemaining && static_cast<uint64_t>(total) > source) {
        throw StreamFormatError("expression image truncated: " + Num(total) + " bytes announced, " +
                                Num(static_cast<int64_t>(source)) + " present");
    }
    imageEnd_ = total;
    if (slots < 1)
        throw StreamFormatError("expression image slot count " + Num(slots) + " below 1");
    // Slot 0 stands for the null reference and holds no object: a slot count of 5 announces four
    // objects, numbered 1 to 4.
    const auto objects = static_cast<std::size_t>(slots) - 1;
    // Dividing the bytes left avoids an overflowing product, and the test comes before the table
    // reserves memory for the count.
    if (objects > Remaining() / kMinObjectBytes) {
        throw StreamFormatError("expression image announces " + Num(objects) +
                                " objects, more than its bytes can hold");
    }
    slotCount_ = slots;
    // On a source of unknown size the count is only announced: the table grows with
    // what arrives instead of reserving for it.
    table_.reserve(source != kUnknownRemaining ? objects : std::min<std::size_t>(objects, 1024));
    // Small images get the fixed allowance; larger ones may expand in proportion to the objects
    // they announce.
    expansionLimit_ = std::max<int64_t>(kMaxImageExpandedNodes,
                                        kMaxImageExpansion * static_cast<int64_t>(objects));
}

std::size_t HBReadFile::ReadRaw(std::uint8_t*, std::size_t) { return 0; }

std::size_t HBReadFile::SourceRemaining() const { return kUnknownRemaining; }

std::size_t HBReadFile::Remaining() const {
    const auto inImage = static_cast<std::size_t>(std::max<int64_t>(imageEnd_ - bytesRead_, 0));
    return std::min(inImage, SourceRemaining());
}

// A request reaching past the image is cut at its end, even if the source has more bytes. The
// count returned can therefore be smaller than n, and only bytes that arrived are added to
// bytesRead_.
std::size_t HBReadFile::GetBytes(std::uint8_t* bytes, std::size_t n) {
    const auto inImage = static_cast<std::size_t>(std::max<int64_t>(imageEnd_ - bytesRead_, 0));
    const std::size_t got = ReadRaw(bytes, std::min(n, inImage));
    bytesRead_ += static_cast<int64_t>(got);
    return got;
}

std::wstring HBReadFile::ReadString() { return ReadStreamText(*this); }

int32_t HBReadFile::ReadIntInRange(int32_t low, int32_t high, const char* what) {
    const int32_t v = ReadInt();
    if (v < low || v > high) ThrowOutOfRange(what, v, low, high);
    return v;
}

// The range check precedes the cast to Kind. The double is read for every kind, so that the next
// field starts at the right byte, but its value is used only for kind 0.
HBReal HBReadFile::ReadHBReal() {
    const int32_t kind =
        ReadIntInRange(0, static_cast<int32_t>(HBReal::Kind::Indeterminate), "number kind");
    const double value = ReadDouble();
    return kind == 0 ? HBReal(value) : HBReal(static_cast<HBReal::Kind>(kind));
}

// Objects are numbered in the order they first appear. With three in the table, index 2 hands back
// the second, index 4 starts a new object, and index 5 is refused. The table owns a reference to
// the returned node, so a caller that wants it beyond the reader's life must take its own handle.
RValue* HBReadFile::ReadObject() {
    const int32_t index = ReadInt();
    if (index == 0) return nullptr;
    if (index < 0 || index >= slotCount_) ThrowReferenceOutside(index, slotCount_);
    const auto known = table_.size();
    if (static_cast<std::size_t>(index) <= known) {
        Slot& slot = table_[static_cast<std::size_t>(index) - 1];
        if (!slot.complete) ThrowCycle(index);
        return &slot.node.MutableNode();
    }
    if (static_cast<std::size_t>(index) != known + 1) ThrowOutOfOrder(index, known + 1);
    // Only new objects count as nesting levels, since references to known ones have returned by
    // now. The guard also ends the level when an exception leaves the body.
    const NestingGuard guard(depth_, ThrowReadTooDeep);
    const int32_t tag = ReadInt();
    RValue* node = factory_->Create(tag);
    if (node == nullptr) ThrowUnknownTag(tag);
    // Entered before the body is read, so that the table frees the node if the body
    // is damaged, and a reference back to it is recognised as a cycle.
    table_.push_back(Slot{SymScalar(node, HBReal()), false});
    // Nested objects may grow the table and move its slots, so no reference to a slot is kept
    // across this call; the slot is found again by index afterwards.
    node->ReadBody(*this);
    if (!ownImage_) CountExpandedSize(*node);
    table_[static_cast<std::size_t>(index) - 1].complete = true;
    return node;
}

HBReadFile::ExpandedSize HBReadFile::ExpandedSizeOf(const SymScalar* operand) const {
    if (operand == nullptr || operand->IsEmpty()) return ExpandedSize{0, 0};
    const auto found = expandedSizes_.find(operand->NodePtr());
    // A node the body made itself (not read from the image) is a leaf.
    return found != expandedSizes_.end() ? found->second : ExpandedSize{};
}

// Computes how many nodes a traversal meets when every use of a shared node is counted separately.
// Operands are complete before their owner, so their sizes are already recorded: a node holding an
// operand of size 5 twice adds 10 for it.
void HBReadFile::CountExpandedSize(RValue& node) {
    ExpandedSize size;
    const auto add = [&size](const ExpandedSize& part) {
        size.plain += part.plain;
        size.writtenOut += part.writtenOut;
    };
    for (int32_t i = 0;; ++i) {
        const SymScalar* operand = node.OperandAt(i);
        if (operand == nullptr) break;
        add(ExpandedSizeOf(operand));
        // Recorded sizes lie within the limits, so stopping here lets the sum pass a limit by no
        // more than one operand's size, however long the list is.
        if (size.plain > expansionLimit_ || size.writtenOut > kMaxImageWrittenOutNodes) break;
    }
    // Symbols are entered with their variables by every traversal; definitions only by
    // those that write the variables out.
    add(ExpandedSizeOf(node.SymbolPtr()));
    size.writtenOut += ExpandedSizeOf(node.DefinitionPtr()).writtenOut;
    if (size.plain > expansionLimit_) ThrowTooLarge(expansionLimit_);
    if (size.writtenOut > kMaxImageWrittenOutNodes) ThrowTooLarge(kMaxImageWrittenOutNodes);
    // The address can serve as key because the table keeps the node alive, so no later node takes
    // its place.
    expandedSizes_.emplace(&node, size);
}

// An operand is stored as its cached number followed by its object. Index 0 is valid for
// ReadObject but refused here, so an operand handle is never empty.
SymScalar HBReadFile::ReadOperand() {
    const HBReal value = ReadHBReal();
    RValue* node = ReadObject();
    if (node == nullptr) ThrowEmptyOperand();
    return SymScalar(node, value);
}

// The count is held against the bytes left before anything is reserved. A negative count turns
// into a huge n, but the sign test rejects it first.
std::vector<SymScalar> HBReadFile::ReadOperandList() {
    const int32_t count = ReadInt();
    const auto n = static_cast<std::size_t>(count);
    if (count < 0 || n > Remaining() / kMinHandleBytes) ThrowListLength(count);
    std::vector<SymScalar> list;
    list.reserve(n);
    for (std::size_t i = 0; i < n; ++i) list.push_back(ReadOperand());
    return list;
}

// Both counts must match: a slot count of 5 needs exactly four objects read, and the content must
// stop at the announced total.
void HBReadFile::ExpectEnd() const {
    if (ObjectsRead() != slotCount_ - 1) {
        throw StreamFormatError("expression image announces " + Num(slotCount_ - 1) +
                                " objects but holds " + Num(ObjectsRead()));
    }
    if (bytesRead_ != imageEnd_) {
        throw StreamFormatError("expression image has " + Num(imageEnd_ - bytesRead_) +
                                " bytes after its content");
    }
}

// --- HBMemReadFile ---------------------------------------------------------------------

HBMemReadFile::HBMemReadFile(std::span<const std::uint8_t> image, HBObjectFactory* factory)
    : HBReadFile(factory), image_(image) {
    // Called here and not in the base constructor, where the call to ReadRaw would not yet reach
    // this class. The image is viewed, not copied, so its bytes must outlive the reader.
    ReadHeader();
}

std::size_t HBMemReadFile::ReadRaw(std::uint8_t* bytes, std::size_t n) {
    // The cursor advances only by what was copied, so it stays within the image and the
    // subtraction cannot wrap.
    const std::size_t got = std::min(n, image_.size() - cursor_);
    if (got != 0) std::memcpy(bytes, image_.data() + cursor_, got);
    cursor_ += got;
    return got;
}

// --- HBFileReadFile --------------------------------------------------------------------

HBFileReadFile::HBFileReadFile(std::istream& in, HBObjectFactory* factory)
    : HBReadFile(factory), in_(in) {
    // Measures what lies between the current position and the end, then returns to where it was. A
    // stream that cannot seek leaves the size unknown.
    const std::istream::pos_type start = in_.tellg();
    if (start != std::istream::pos_type(-1) && in_.seekg(0, std::ios::end)) {
        const std::istream::pos_type end = in_.tellg();
        in_.seekg(start);
        if (end != std::istream::pos_type(-1) && end >= start) {
            sourceSize_ = static_cast<int64_t>(end - start);
        }
    }
    // A failed seek sets failbit, which would make every later read fail. The other state bits are
    // kept.
    in_.clear(in_.rdstate() & ~std::ios::failbit);
    ReadHeader();
}

std::size_t HBFileReadFile::ReadRaw(std::uint8_t* bytes, std::size_t n) {
    in_.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(n));
    // A short read still reports its bytes through gcount, so they are counted before the stream's
    // end shows.
    const auto got = static_cast<std::size_t>(in_.gcount());
    consumed_ += static_cast<int64_t>(got);
    return got;
}

std::size_t HBFileReadFile::SourceRemaining() const {
    if (sourceSize_ < 0) return kUnknownRemaining;
    return static_cast<std::size_t>(std::max<int64_t>(sourceSize_ - consumed_, 0));
}

// --- Shared parts of node bodies -------------------------------------------------------

int32_t ReadNodeHeader(HBReadFile& stream, RValue& node, int32_t allowedFlags) {
    // The sign code and the kind's flags share one integer. A flag bit the kind does not allow is
    // refused, and the accepted flags are returned in their original bit positions.
    const int32_t field = stream.ReadInt();
    const int32_t sign = field & kNodeSignCodeMask;
    const int32_t flags = field & ~kNodeSignCodeMask;
    if (sign > RValue::kSignAngleZeroToPi || (flags & ~allowedFlags) != 0) {
        ThrowHeaderField(node, field);
    }
    node.SetSignCode(sign);
    return flags;
}

int32_t ReadUnaryBody(HBReadFile& stream, UnaryRValue& node, int32_t allowedFlags) {
    // The header precedes the operand in the image, so this order is fixed. The flags go back to
    // the caller to interpret.
    const int32_t flags = ReadNodeHeader(stream, node, allowedFlags);
    node.SetOperand(stream.ReadOperand());
    return flags;
}

// --- Held values -----------------------------------------------------------------------

namespace {

// known is false for a kind no value has: the holder stays empty and nothing more is
// read.
SymExpression ReadHeldValue(HBReadFile& stream, bool& known) {
    const int32_t kind = stream.ReadInt();
    known = kind == kSymExpressionNone || kind == kSymExpressionScalar ||
            kind == kSymExpressionVector || kind == kSymExpressionPoint;
    std::unique_ptr<SymExpressionObject> object =
        known ? SymExpression::NewObjectOfKind(kind) : nullptr;
    if (object == nullptr) return SymExpression();
    object->ReadFrom(stream);
    if (kind == kSymExpressionScalar && object->AsScalar().IsEmpty()) {
        throw StreamFormatError("expression image holds a scalar without a node");
    }
    return SymExpression(std::move(object));
}

SymExpression ReadWholeImage(HBReadFile& stream) {
    bool known = false;
    SymExpression value = ReadHeldValue(stream, known);
    // For an unknown kind the rest of the image was not read, so the end check is skipped and the
    // result is an empty value, not an exception.
    if (known) stream.ExpectEnd();
    return value;
}

}  // namespace

SymExpression ReadSymExpression(HBReadFile& stream) {
    bool known = false;
    return ReadHeldValue(stream, known);
}

SymExpression SymExpressionFromMemory(std::span<const std::uint8_t> image) {
    HBMemReadFile stream(image);
    return ReadWholeImage(stream);
}

SymExpression SymExpressionFromOwnImage(std::span<const std::uint8_t> image) {
    HBMemReadFile stream(image);
    // Must come before the first object: ReadObject checks for an own image at each object and
    // then leaves out the expanded size count. The index, nesting and length checks still apply.
    stream.TrustAsOwnImage();
    return ReadWholeImage(stream);
}

// Reading starts at the stream's current position. The end check concerns the announced image
// only, so bytes after it are left unread.
SymExpression ReadSymExpressionFile(std::istream& in) {
    HBFileReadFile stream(in);
    return ReadWholeImage(stream);
}

}  // namespace qb
