#pragma once

// What one parse of a text met, in order: the start of each element with its attributes,
// the character data, the end of each element. Opening a file checks the whole text with
// a parse before anything of it enters the document; that parse keeps its events here,
// and the reader that builds the document takes them again instead of parsing the same
// text a second time. Names and texts are kept as the XML library handed them over
// (UTF-16 units), each followed by a zero unit.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qb {

class ktXmlEventLog {
  public:
    enum class Kind : std::uint8_t { kStart, kCharacters, kEnd };

    struct Event {
        Kind kind = Kind::kStart;
        // The element's name (start, end) or the character data.
        std::size_t text = 0;
        std::size_t length = 0;
        // A start's attributes: their first entry and their count.
        std::size_t firstAttribute = 0;
        std::size_t attributeCount = 0;
    };
    struct Attribute {
        std::size_t name = 0;
        std::size_t value = 0;
    };

    void Clear();
    // Room for about that many units of names and texts, and room for the events and
    // attributes of a text of that many markup openings ('<') and attribute signs ('='):
    // a log that grows by doubling moves every event again and again.
    void Reserve(std::size_t units, std::size_t openings = 0, std::size_t signs = 0);
    bool IsEmpty() const noexcept { return events_.empty(); }

    // A start, then its attributes one by one.
    void AddStart(const char16_t* name, std::size_t length);
    void AddAttribute(const char16_t* name, std::size_t nameLength, const char16_t* value,
                      std::size_t valueLength);
    void AddCharacters(const char16_t* units, std::size_t length);
    void AddEnd(const char16_t* name, std::size_t length);

    const std::vector<Event>& Events() const noexcept { return events_; }
    const Attribute& AttributeAt(std::size_t i) const { return attributes_[i]; }
    // The zero-terminated units at an offset of an event or attribute.
    const char16_t* UnitsAt(std::size_t offset) const noexcept { return units_.data() + offset; }

  private:
    std::size_t Keep(const char16_t* units, std::size_t length);

    std::vector<char16_t> units_;
    std::vector<Event> events_;
    std::vector<Attribute> attributes_;
};

}  // namespace qb
