#pragma once

// gobjectLookupMap: the objects of a document engine by their name text. The first
// object entered under a text keeps it. A hashed table: a file read names thousands of
// points one after another, each looked up and entered, and nothing walks the names in
// order.

#include <cstddef>
#include <string>

#include "engine/constraint/names/flat_text_table.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

class gobjectLookupMap {
  public:
    gobjectLookupMap() = default;
    gobjectLookupMap(const gobjectLookupMap&) = delete;
    gobjectLookupMap& operator=(const gobjectLookupMap&) = delete;
    virtual ~gobjectLookupMap() = default;

    // Enters the object under its name text; false (and nothing changes) when the text
    // is present already or the handle is empty.
    bool Insert(const HBGObject& object);
    // The object entered under the text, or an empty handle.
    HBGObject Find(const std::wstring& text) const;
    // The entry of the text, made with an empty handle for the caller to fill with the
    // object it names so; null, and nothing changes, when an object holds the text. One
    // lookup where Find and then Insert make two. An entry left empty reads as absent
    // until Forget drops it. The entry's address holds until the map next changes.
    HBGObject* Claim(const std::wstring& text) { return Claim(text, FlatTextTable<HBGObject>::Hash(text)); }
    // The same for the text's FlatTextTable::Hash.
    HBGObject* Claim(const std::wstring& text, std::size_t hash);
    // Starts the read of where a text of that hash is looked for, for a caller that has
    // other work to do before it claims the text.
    void Prefetch(std::size_t hash) const noexcept { entries_.Prefetch(hash); }
    // Drops the entry of the text.
    void Forget(const std::wstring& text);
    // Forgets the entries that hold the object (its name may have changed since).
    void EraseObject(const gobject* object);
    int32_t Size() const noexcept { return static_cast<int32_t>(entries_.Size()); }
    // Room for that many entries more, so that entering them grows nothing.
    void Reserve(std::size_t count) { entries_.Reserve(entries_.Size() + count); }
    void Clear() { entries_.Clear(); }

  private:
    FlatTextTable<HBGObject> entries_;
};

}  // namespace qb
