#include "engine/constraint/gobject_lookup_map.h"

#include <iterator>

namespace qb {

bool gobjectLookupMap::Insert(const HBGObject& object) {
    if (!object) return false;
    return entries_.emplace(object->name().GetText(), object).second;
}

void gobjectLookupMap::Reserve(std::size_t count) {
    const std::size_t wanted = entries_.size() + count;
    if (static_cast<float>(wanted) > entries_.max_load_factor() * static_cast<float>(entries_.bucket_count()))
        entries_.reserve(wanted);
}

HBGObject gobjectLookupMap::Find(const std::wstring& text) const {
    const auto found = entries_.find(text);
    return found == entries_.end() ? HBGObject() : found->second;
}

HBGObject* gobjectLookupMap::Claim(const std::wstring& text) {
    const auto [entry, made] = entries_.try_emplace(text);
    return made || !entry->second ? &entry->second : nullptr;
}

void gobjectLookupMap::Forget(const std::wstring& text) { entries_.erase(text); }

void gobjectLookupMap::EraseObject(const gobject* object) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        it = it->second.get() == object ? entries_.erase(it) : std::next(it);
    }
}

}  // namespace qb
