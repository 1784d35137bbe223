#pragma once

// The sizes a document text may have, checked on the bytes as they arrive (while a
// compressed file inflates, while a plain file is read), before any XML library sees
// them. A small compressed file can hold one attribute of hundreds of megabytes or
// millions of empty elements: parsed, either would take minutes and gigabytes, and the
// only total bound (the inflated size) is far above what any real document needs.
// Checked piece by piece, such a text is refused once it passes a limit, after a few
// megabytes, with the limit it passed.
//
// The check is a scan of the markup, not a parse: it tells start tags, end tags,
// attribute values, comments, CDATA sections and processing instructions apart, and
// leaves everything else (well-formedness, entities, encodings) to the parser. It reads
// UTF-16 (either byte order, told by the byte-order mark or the first "<") and any
// encoding in which "<", ">", quotes and "/" are single ASCII bytes (UTF-8 and the like).

#include <cstddef>
#include <cstdint>

#include <wx/string.h>

namespace qb {

enum class ktXmlLimit {
    kNone,
    kDocumentSize,
    kAttributeLength,
    kTextLength,
    kNameLength,
    kAttributeCount,
    kElementCount,
    kItemCount,
    kDepth,
};

// The limits themselves. Each lies far above what the program writes: the longest
// attribute it writes is a page header in Base64, the longest text a picture's data.
struct ktXmlLimits {
    // Characters of one attribute value.
    static constexpr std::size_t kAttributeChars = std::size_t{1} << 20;
    // Characters of text between two tags (a picture's data is the largest).
    static constexpr std::size_t kTextChars = std::size_t{16} << 20;
    // Characters of an element or attribute name.
    static constexpr std::size_t kNameChars = 1024;
    // Attributes of one element.
    static constexpr std::size_t kAttributesPerElement = 256;
    // Elements of the whole text.
    static constexpr std::size_t kElements = 2'000'000;
    // Items of the document: elements directly inside "document" (the root's child).
    static constexpr std::size_t kItems = 200'000;
    // Nesting (the root element is level 1); the program's own texts stay below ten.
    static constexpr std::size_t kDepth = 256;
};

// What the scan met of the markup of a whole text: the reader sizes its record of the
// parse by them (the scan reads every character anyway).
struct ktXmlMarkupCounts {
    std::size_t openings = 0;    // "<" outside comments, CDATA sections and values
    std::size_t attributes = 0;  // attribute values
};

// The words that end "The file ... is too large to open: ...", naming the limit.
wxString DescribeXmlLimit(ktXmlLimit limit);

class ktXmlSizeGuard {
  public:
    // Scans the next bytes of the text; the first limit passed, or kNone. Once a limit
    // is passed, every later call answers it again without scanning.
    ktXmlLimit Feed(const unsigned char* bytes, std::size_t count);
    ktXmlLimit Breach() const noexcept { return breach_; }
    // Of the text scanned so far.
    ktXmlMarkupCounts Counts() const noexcept { return counts_; }
    // A whole text in one call.
    static ktXmlLimit Check(const unsigned char* bytes, std::size_t count);

  private:
    enum class Units : std::uint8_t { kUnknown, kBytes, kUtf16LE, kUtf16BE };
    enum class State : std::uint8_t {
        kText,
        kOpen,         // just after "<"
        kName,         // a start tag's name
        kEndTag,       // inside "</...>"
        kTag,          // inside a start tag, between attributes
        kAttributeName,
        kValue,        // inside a quoted attribute value
        kBang,         // after "<!": a comment, a CDATA section or a declaration
        kComment,
        kCData,
        kDeclaration,
        kInstruction,  // inside "<?...?>"
    };

    void DetectUnits(const unsigned char* bytes, std::size_t count);
    // One character (a code unit; the trailing half of a surrogate pair and UTF-8
    // continuation bytes are not counted as characters).
    ktXmlLimit Step(std::uint32_t c, bool counts);
    ktXmlLimit StartTagEnded(bool selfClosing);
    // A start tag's first name character, after its "<".
    ktXmlLimit StartElement();
    static constexpr bool IsInStartTag(State state) noexcept {
        return state == State::kName || state == State::kAttributeName || state == State::kTag ||
               state == State::kValue;
    }
    // The characters of a start tag from i (the state one of IsInStartTag's), taken
    // without Step up to its ">" (then the index after it), up to a value past the limit
    // of values (which it leaves to Step: the index of its quote), or up to units.
    template <class Decoder>
    std::size_t ScanStartTag(const unsigned char* bytes, std::size_t i, std::size_t units);
    // The units of one form (Decoder: ByteUnits, Utf16LEUnits, Utf16BEUnits), whole.
    template <class Decoder>
    ktXmlLimit Scan(const unsigned char* bytes, std::size_t count);
    ktXmlLimit Fail(ktXmlLimit limit) noexcept {
        breach_ = limit;
        return limit;
    }

    Units units_ = Units::kUnknown;
    State state_ = State::kText;
    ktXmlLimit breach_ = ktXmlLimit::kNone;
    // The first byte of a UTF-16 unit split between two calls.
    int pendingByte_ = -1;
    // Bytes seen before the units could be told (at most one).
    unsigned char lead_[2] = {0, 0};
    std::size_t leadCount_ = 0;
    std::size_t run_ = 0;            // characters of the present text, value or name
    std::size_t attributes_ = 0;     // of the start tag being read
    std::size_t elements_ = 0;
    std::size_t items_ = 0;
    std::size_t depth_ = 0;
    ktXmlMarkupCounts counts_;
    std::uint32_t quote_ = 0;
    // The last characters seen in a comment, CDATA section or instruction, for its end.
    std::uint32_t previous_ = 0;
    std::uint32_t beforePrevious_ = 0;
    bool slashBeforeClose_ = false;
};

}  // namespace qb
