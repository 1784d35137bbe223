/*
 * Maps name text to object handles: entering never replaces a filled entry, and removal goes by
 * text or by object address.
 */
#include "engine/constraint/gobject_lookup_map.h"

namespace qb {

bool gobjectLookupMap::Insert(const HBGObject& object) {
    if (!object) return false;
    const auto [entry, made] = entries_.TryEmplace(object->name().GetText());
    if (made) *entry = object;
    return made;
}

HBGObject gobjectLookupMap::Find(const std::wstring& text) const {
    const HBGObject* found = entries_.Find(text);
    return found == nullptr ? HBGObject() : *found;
}

HBGObject* gobjectLookupMap::Claim(const std::wstring& text, std::size_t hash) {
    const auto [entry, made] = entries_.TryEmplace(text, hash);
    // An entry still empty from an earlier claim is handed out again.
    return made || !*entry ? entry : nullptr;
}

void gobjectLookupMap::Forget(const std::wstring& text) { entries_.Erase(text); }

void gobjectLookupMap::EraseObject(const gobject* object) {
    // Compares addresses across the whole table, so a renamed object is still found.
    entries_.EraseIf([object](const FlatTextTable<HBGObject>::Entry& entry) { return entry.value.get() == object; });
}

}  // namespace qb
