#pragma once

// Layout facts of the expression byte image that its writer (hb_write_file.h) and
// its reader (hb_read_file.h) share.
//
// An image is an 8-byte header (int32 total size including the header, int32 slot
// count = number of objects + 1) followed by the content. Objects (expression
// nodes) are written by reference: an int32 sequence number, and at the first
// occurrence of a number the object's body right after it: int32 type tag, int32
// header field, then the kind's own fields. Numbers are handed out in order of
// first occurrence, so a valid image introduces object k only after objects 1 to
// k - 1.
//
// The header field of a node holds its sign code (0 to 3) in the low byte. The
// bits above it carry flags of a few kinds that have no other place in the body
// (the degrees flag of sine, cosine and tangent); every other kind writes them 0,
// and a reader that does not expect a flag rejects it.

#include <cstddef>
#include <cstdint>

namespace qb {

// Total size and slot count.
inline constexpr int32_t kImageHeaderSize = 8;

// The deepest chain of nodes nested inside each other (through operands, lists,
// definitions) that an image may hold. Reading and writing recurse once per level,
// at about 250 bytes of stack per level in an optimised build and about 1 KB under
// AddressSanitizer, so the bound keeps both within 1 MB (4 MB) of stack. The writer
// enforces it too, so that no image is written that cannot be read back.
inline constexpr int32_t kMaxImageNesting = 4000;

// Shared nodes are written once and read back shared, so a few bytes can describe a
// tree of astronomical size (sixty levels of s = s + s is 2^60 nodes), and every
// operation that walks the tree path by path (printing, copying, comparing,
// expanding) would never end. The reader refuses an image whose tree, counting a
// shared node once per path to it, has more nodes than this bound or than
// kMaxImageExpansion times the objects the image holds, whichever is more.
inline constexpr int64_t kMaxImageExpandedNodes = int64_t{1} << 20;
inline constexpr int64_t kMaxImageExpansion = 4;
// Intermediate variables stand for their definitions: the traversals that substitute
// them meet a definition once per path to the variable, so the tree written out through
// definitions is bounded too, more loosely, because nested constructions name earlier
// steps several times and ordinary figures reach millions of nodes that way.
inline constexpr int64_t kMaxImageWrittenOutNodes = int64_t{1} << 25;

// The node header field: sign code and kind flags.
inline constexpr int32_t kNodeSignCodeMask = 0xFF;
inline constexpr int32_t kNodeFlagDegrees = 0x100;

// Fewest bytes one object can take (its number, tag and header field), and one
// handle (cached kind, cached value, object reference): the reader checks counts
// against the bytes left with them before allocating.
inline constexpr std::size_t kMinObjectBytes = 12;
inline constexpr std::size_t kMinHandleBytes = 16;

// Counts one level of nesting for its lifetime; past kMaxImageNesting it calls
// tooDeep, which throws the reader's or the writer's own error.
class NestingGuard {
  public:
    NestingGuard(int32_t& depth, void (*tooDeep)()) : depth_(depth) {
        if (depth_ >= kMaxImageNesting) tooDeep();
        ++depth_;
    }
    ~NestingGuard() { --depth_; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

  private:
    int32_t& depth_;
};

}  // namespace qb
