// The attribute table of a parsed XML element: see xml_attribute_map.h.

#include "doc/file/xml_attribute_map.h"

#include <atomic>
#include <cstdint>

namespace qb {

namespace {

constexpr std::size_t kInitialBuckets = 8;
// The most names a cleared table keeps for the elements that follow: the program's own
// documents use a few dozen attribute names in all.
constexpr std::size_t kKeptNames = 256;
constexpr double kMaxLoad = 0.85;
static_assert((kInitialBuckets & (kInitialBuckets - 1)) == 0, "the table doubles from a power of two");

}  // namespace

namespace {
// A number no table of any map had before.
std::uint64_t NewTableNumber() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

XmlAttributeMap::XmlAttributeMap() : buckets_(kInitialBuckets), table_(NewTableNumber()) {}

std::size_t XmlAttributeMap::BucketOf(std::wstring_view key, std::size_t bucketCount) const {
    // Names are a few characters long and every attribute of every element is entered
    // and looked up by name: a short inline hash (FNV-1a over the characters) costs a
    // fraction of a general byte hash. The bucket count is a power of two.
    std::uint64_t hash = 14695981039346656037ULL;
    for (const wchar_t c : key) {
        hash ^= static_cast<std::uint64_t>(c);
        hash *= 1099511628211ULL;
    }
    hash ^= hash >> 29;
    return static_cast<std::size_t>(hash) & (bucketCount - 1);
}

XmlAttributeMap::Entry& XmlAttributeMap::FindOrInsert(std::wstring_view key, bool& inserted) {
    return Enter(key, inserted, false);
}

XmlAttributeMap::Entry& XmlAttributeMap::Enter(std::wstring_view key, bool& inserted, bool keepValue) {
    std::unique_ptr<Entry>& head = buckets_[BucketOf(key, buckets_.size())];
    for (Entry* e = head.get(); e != nullptr; e = e->next.get()) {
        if (e->key.size() == key.size() && std::wstring_view(e->key) == key) {
            Reenter(*e, inserted, keepValue);
            return *e;
        }
    }
    std::unique_ptr<Entry> entry;
    if (spare_) {
        entry = std::move(spare_);
        spare_ = std::move(entry->next);
        entry->value.clear();
        entry->given = false;
    } else {
        entry = std::make_unique<Entry>();
    }
    entry->key.assign(key);
    entry->generation = generation_;
    entry->next = std::move(head);
    head = std::move(entry);
    Entry& added = *head;
    ++count_;
    ++entries_;
    inserted = true;
    if (static_cast<double>(entries_) / static_cast<double>(buckets_.size()) >= kMaxLoad) Grow();
    return added;
}

void XmlAttributeMap::Reenter(Entry& entry, bool& inserted, bool keepValue) {
    inserted = entry.generation != generation_;
    if (!inserted) return;
    // The entry of an earlier element: entered anew for this one.
    if (!keepValue) entry.value.clear();
    entry.given = false;
    entry.generation = generation_;
    ++count_;
}

std::wstring& XmlAttributeMap::operator[](std::wstring_view key) {
    bool inserted = false;
    return FindOrInsert(key, inserted).value;
}

std::wstring& XmlAttributeMap::Value(std::wstring_view key, Hint& hint) {
    bool inserted = false;
    return FindOrInsert(key, inserted, hint).value;
}

std::wstring& XmlAttributeMap::Give(std::wstring_view key) {
    bool inserted = false;
    Entry& entry = Enter(key, inserted, true);
    entry.given = true;
    return entry.value;
}

XmlAttributeMap::Entry& XmlAttributeMap::EnterHinted(std::wstring_view key, bool& inserted, bool keepValue,
                                                     Hint& hint) {
    if (hint.entry != nullptr && hint.table == table_) {
        Reenter(*hint.entry, inserted, keepValue);
        return *hint.entry;
    }
    Entry& entry = Enter(key, inserted, keepValue);
    hint.entry = &entry;
    hint.table = table_;
    return entry;
}

XmlAttributeMap::Entry& XmlAttributeMap::FindOrInsert(std::wstring_view key, bool& inserted, Hint& hint) {
    return EnterHinted(key, inserted, false, hint);
}

std::wstring& XmlAttributeMap::Give(std::wstring_view key, Hint& hint) {
    bool inserted = false;
    Entry& entry = EnterHinted(key, inserted, true, hint);
    entry.given = true;
    return entry.value;
}

void XmlAttributeMap::Clear() {
    if (entries_ <= kKeptNames) {
        if (count_ != 0) ++generation_;
        count_ = 0;
        return;
    }
    for (std::unique_ptr<Entry>& head : buckets_) {
        while (head) {
            std::unique_ptr<Entry> e = std::move(head);
            head = std::move(e->next);
            e->next = std::move(spare_);
            spare_ = std::move(e);
        }
    }
    count_ = 0;
    entries_ = 0;
    table_ = NewTableNumber();
}

// Moves every entry into a table twice the size; entries are relinked, not copied, so
// references to them stay valid.
void XmlAttributeMap::Grow() {
    std::vector<std::unique_ptr<Entry>> larger(buckets_.size() * 2);
    for (std::unique_ptr<Entry>& head : buckets_) {
        while (head) {
            std::unique_ptr<Entry> e = std::move(head);
            head = std::move(e->next);
            std::unique_ptr<Entry>& target = larger[BucketOf(e->key, larger.size())];
            e->next = std::move(target);
            target = std::move(e);
        }
    }
    buckets_ = std::move(larger);
}

}  // namespace qb
