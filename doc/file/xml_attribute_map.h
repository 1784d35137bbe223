#pragma once

// The attributes of one parsed XML element: name to value text, in a table of hashed
// bucket chains. Looking a name up with operator[] enters it with an empty value when
// the element has no such attribute, so a missing attribute reads as the empty text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

class XmlAttributeMap {
  public:
    struct Entry {
        std::wstring key;
        std::wstring value;
        // True when the element carries the attribute, false when a lookup entered it:
        // an attribute written as "" and a missing one both read as the empty text, but
        // only the first is a value the file gave (and may have to be reported).
        bool given = false;
        // The element the entry belongs to (the map's generation when it was entered):
        // an entry of an element before is no attribute of this one.
        std::uint64_t generation = 0;
        std::unique_ptr<Entry> next;
    };

    // Where the entry of a name was found last, for a caller that enters the same names
    // element after element (a replay of recorded events, by name number; the reader's
    // "id" of every element; a handler's own attributes): while the table keeps its
    // entries (Clear does not empty it), the entry is taken again without hashing or
    // comparing its name. A hint of an emptied table, or of another map, is passed over
    // and set anew.
    struct Hint {
        Entry* entry = nullptr;
        std::uint64_t table = 0;
    };

    XmlAttributeMap();

    // The entry for key; a new one with an empty value at the head of its chain when
    // there is none (inserted tells which). The table grows once the entries reach
    // 0.85 per bucket. Entries keep their address while the map lives.
    // The key is a view: handlers look attributes up by literal names, which then need
    // no string of their own unless they are entered.
    Entry& FindOrInsert(std::wstring_view key, bool& inserted);
    Entry& FindOrInsert(std::wstring_view key, bool& inserted, Hint& hint);
    // The value text of the named attribute; empty when there is none.
    std::wstring& operator[](std::wstring_view key);
    // The same through a hint kept for the name.
    std::wstring& Value(std::wstring_view key, Hint& hint);
    // The value text to fill for an attribute the element carries (see Entry::given). The
    // caller writes the whole value: an entry taken over from an earlier element still
    // holds that element's text, whose room the new value reuses.
    std::wstring& Give(std::wstring_view key);
    std::wstring& Give(std::wstring_view key, Hint& hint);
    // Empties the map for the next element. The entries stay in the table, with their
    // names, marked as of an earlier element: the elements of a document are mostly of a
    // few kinds, so the next element finds the entries of its names where they were and
    // takes them over without a copy of its names or an allocation. Once the table holds
    // more names than a document's elements use (a text made to exhaust memory with names
    // of its own), it is emptied instead, and the entries' storage kept for what follows.
    void Clear();

    std::size_t Count() const noexcept { return count_; }
    std::size_t BucketCount() const noexcept { return buckets_.size(); }

  private:
    // FindOrInsert; keepValue leaves an entry taken over from an earlier element its text.
    Entry& Enter(std::wstring_view key, bool& inserted, bool keepValue);
    // The entry, found for key, entered for the present element.
    void Reenter(Entry& entry, bool& inserted, bool keepValue);
    // Enter through the hint.
    Entry& EnterHinted(std::wstring_view key, bool& inserted, bool keepValue, Hint& hint);
    std::size_t BucketOf(std::wstring_view key, std::size_t bucketCount) const;
    void Grow();

    std::vector<std::unique_ptr<Entry>> buckets_;
    // The entries of the present element, and all the entries in the table.
    std::size_t count_ = 0;
    std::size_t entries_ = 0;
    std::uint64_t generation_ = 1;
    // The table's number (Hint::table), new whenever Clear empties the table (entries move
    // to spare_ then); no two maps share one.
    std::uint64_t table_;
    // Entries of cleared elements, chained through next, with their texts' storage.
    std::unique_ptr<Entry> spare_;
};

}  // namespace qb
