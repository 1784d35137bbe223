#pragma once

// gobjectLookupMap: the objects of a document engine by their name text. The first
// object entered under a text keeps it. A hashed table: a file read names thousands of
// points one after another, each looked up and entered, and nothing walks the names in
// order.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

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
    // until Forget drops it.
    HBGObject* Claim(const std::wstring& text);
    // Drops the entry of the text.
    void Forget(const std::wstring& text);
    // Forgets the entries that hold the object (its name may have changed since).
    void EraseObject(const gobject* object);
    int32_t Size() const noexcept { return static_cast<int32_t>(entries_.size()); }
    // Room for that many entries more, so that entering them rehashes nothing. A table
    // with the room already is left alone: a reserve below its size would shrink it.
    void Reserve(std::size_t count);
    void Clear() { entries_.clear(); }

  private:
    // Deliberately not noexcept: the standard library then keeps each entry's hash beside
    // it, and a lookup compares those instead of hashing again, and reading, the text of
    // every name in its bucket (most names are longer than a string keeps in place).
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::wstring_view text) const {
            return std::hash<std::wstring_view>{}(text);
        }
    };
    std::unordered_map<std::wstring, HBGObject, TextHash, std::equal_to<>> entries_;
};

}  // namespace qb
