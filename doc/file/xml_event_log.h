#pragma once

// What one parse of a text met, in order: the start of each element with its attributes,
// the character data, the end of each element. Opening a file checks the whole text with
// a parse before anything of it enters the document; that parse keeps its events here,
// and the reader that builds the document takes them again instead of parsing the same
// text a second time. Names and texts are kept as the XML library handed them over
// (UTF-16 units), each followed by a zero unit, one after another in one block of
// storage: recording an event allocates nothing once the block has room.
//
// Element and attribute names are few and repeat with every element, so each distinct
// name is kept once and numbered: the reader resolves what a name stands for (its
// handler, its wide text) once per name instead of once per element.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace qb {

class ktXmlEventLog {
  public:
    enum class Kind : std::uint8_t { kStart, kCharacters, kEnd };

    struct Event {
        Kind kind = Kind::kStart;
        // The element's name (start, end) or the character data.
        std::uint32_t text = 0;
        std::uint32_t length = 0;
        // A start's or an end's name number (NameCount).
        std::uint32_t name = 0;
        // A start's attributes: their first entry and their count.
        std::uint32_t firstAttribute = 0;
        std::uint32_t attributeCount = 0;
    };
    struct Attribute {
        // The name's number and its units, and the value's units.
        std::uint32_t name = 0;
        std::uint32_t nameText = 0;
        std::uint32_t nameLength = 0;
        std::uint32_t value = 0;
        std::uint32_t valueLength = 0;
    };

    ktXmlEventLog() = default;
    ktXmlEventLog(const ktXmlEventLog&) = delete;
    ktXmlEventLog& operator=(const ktXmlEventLog&) = delete;
    ktXmlEventLog(ktXmlEventLog&&) noexcept = default;
    ktXmlEventLog& operator=(ktXmlEventLog&&) noexcept = default;
    ~ktXmlEventLog() = default;

    void Clear();
    // Room for about that many units of names and texts, and room for the events and
    // attributes of a text of that many markup openings ('<') and attribute signs ('='):
    // a log that grows by doubling moves every event again and again.
    void Reserve(std::size_t units, std::size_t openings = 0, std::size_t signs = 0);
    bool IsEmpty() const noexcept { return events_.empty(); }

    // A start, then its attributes one by one. A start or an end answers its name's
    // number.
    std::uint32_t AddStart(const char16_t* name, std::size_t length);
    void AddAttribute(const char16_t* name, std::size_t nameLength, const char16_t* value,
                      std::size_t valueLength);
    void AddCharacters(const char16_t* units, std::size_t length);
    std::uint32_t AddEnd(const char16_t* name, std::size_t length);

    const std::vector<Event>& Events() const noexcept { return events_; }
    const Attribute& AttributeAt(std::size_t i) const { return attributes_[i]; }
    // The zero-terminated units at an offset of an event or attribute.
    const char16_t* UnitsAt(std::size_t offset) const noexcept { return units_.get() + offset; }
    // How many distinct element and attribute names the log holds; every name number is
    // below it.
    std::size_t NameCount() const noexcept { return nameTexts_.size(); }
    // How many elements start at that depth (the root element at 1), for depths below
    // kCountedDepths (0 for others): a reader sizes its tables by the elements it builds
    // from, which a document keeps at one depth.
    static constexpr std::size_t kCountedDepths = 4;
    std::size_t StartsAtDepth(std::size_t depth) const noexcept {
        return depth < kCountedDepths ? startsAtDepth_[depth] : 0;
    }

  private:
    // The units' offset, kept with a zero unit after them.
    std::uint32_t Keep(const char16_t* units, std::size_t length);
    // The number of the name, kept at its first meeting; its offset in text.
    std::uint32_t KeepName(const char16_t* units, std::size_t length, std::uint32_t& text, bool end = false);
    // The number of the name through the name table.
    std::uint32_t FindOrKeepName(const char16_t* units, std::size_t length);
    bool IsName(std::uint32_t name, const char16_t* units, std::size_t length) const noexcept;
    void Grow(std::size_t needed);
    // The slot of the name in the name table: its own, or the empty one it would take.
    std::size_t NameSlot(const char16_t* units, std::size_t length, std::size_t hash) const;
    void GrowNameTable();

    std::unique_ptr<char16_t[]> units_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::vector<Event> events_;
    std::vector<Attribute> attributes_;
    // Each distinct name's offset and length, in the order first met.
    std::vector<std::uint32_t> nameTexts_;
    std::vector<std::uint32_t> nameLengths_;
    // Open addressing over the name numbers (kNoName: empty), at most half full.
    std::vector<std::uint32_t> nameTable_;
    // Per name number, the name kept after it the last time (or none), and the name kept
    // last: the elements of a document repeat their names in the same order, so the
    // next name is nearly always the one that followed the last name before. An end's
    // name is followed by other names than the same name at the start (the next
    // element's, not the first attribute's): ends have successors of their own.
    std::vector<std::uint32_t> nextNames_;
    std::vector<std::uint32_t> nextNamesAfterEnd_;
    std::uint32_t lastName_ = std::numeric_limits<std::uint32_t>::max();
    bool lastWasEnd_ = false;
    // The depth of the element open last (0: none), and the starts counted per depth.
    std::size_t depth_ = 0;
    std::array<std::size_t, kCountedDepths> startsAtDepth_{};
};

}  // namespace qb
