#include "doc/file/xml_event_log.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace qb {

namespace {
constexpr std::uint32_t kNoName = std::numeric_limits<std::uint32_t>::max();
// A name table of this many slots holds the names of the program's own documents.
constexpr std::size_t kFirstNameSlots = 256;

std::size_t HashOfUnits(const char16_t* units, std::size_t length) {
    // The length with the first, middle and last units: names are short and few, and the
    // table compares the whole name anyway; this is what the record pays per name.
    if (length == 0) return 0;
    const std::size_t hash = length * 0x9E3779B1u + units[0] * 0x85EBCA77u + units[length / 2] * 0xC2B2AE3Du +
                             units[length - 1] * 0x27D4EB2Fu;
    return hash ^ (hash >> 16);
}

std::uint32_t Offset(std::size_t value) {
    // Texts are limited far below this; a log beyond it ends the parse as too large.
    if (value > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("The text is too large to be read.");
    return static_cast<std::uint32_t>(value);
}
}  // namespace

void ktXmlEventLog::Reserve(std::size_t units, std::size_t openings, std::size_t signs) {
    if (units > capacity_) Grow(units - size_);
    // An opening starts an element, ends one or both (an empty element), with a piece of
    // character data after it.
    events_.reserve(openings * 3);
    attributes_.reserve(signs);
}

void ktXmlEventLog::Clear() {
    size_ = 0;
    events_.clear();
    attributes_.clear();
    nameTexts_.clear();
    nameLengths_.clear();
    nameTable_.clear();
    nextNames_.clear();
    nextNamesAfterEnd_.clear();
    lastName_ = kNoName;
    lastWasEnd_ = false;
    depth_ = 0;
    startsAtDepth_.fill(0);
}

void ktXmlEventLog::Grow(std::size_t needed) {
    const std::size_t capacity = std::max({capacity_ * 2, size_ + needed, std::size_t{4096}});
    std::unique_ptr<char16_t[]> grown(new char16_t[capacity]);
    if (size_ != 0) std::memcpy(grown.get(), units_.get(), size_ * sizeof(char16_t));
    units_ = std::move(grown);
    capacity_ = capacity;
}

std::uint32_t ktXmlEventLog::Keep(const char16_t* units, std::size_t length) {
    if (size_ + length + 1 > capacity_) Grow(length + 1);
    const std::uint32_t offset = Offset(size_);
    Offset(size_ + length + 1);
    char16_t* out = units_.get() + size_;
    if (length != 0) std::memcpy(out, units, length * sizeof(char16_t));
    out[length] = u'\0';
    size_ += length + 1;
    return offset;
}

std::size_t ktXmlEventLog::NameSlot(const char16_t* units, std::size_t length, std::size_t hash) const {
    const std::size_t mask = nameTable_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t name = nameTable_[slot];
        if (name == kNoName) return slot;
        if (nameLengths_[name] == length &&
            std::memcmp(units_.get() + nameTexts_[name], units, length * sizeof(char16_t)) == 0)
            return slot;
    }
}

void ktXmlEventLog::GrowNameTable() {
    nameTable_.assign(std::max(kFirstNameSlots, nameTable_.size() * 2), kNoName);
    for (std::uint32_t name = 0; name < nameTexts_.size(); ++name) {
        const char16_t* units = units_.get() + nameTexts_[name];
        nameTable_[NameSlot(units, nameLengths_[name], HashOfUnits(units, nameLengths_[name]))] = name;
    }
}

bool ktXmlEventLog::IsName(std::uint32_t name, const char16_t* units, std::size_t length) const noexcept {
    if (nameLengths_[name] != length) return false;
    // Names are a few units long: compared here rather than through a library call.
    const char16_t* kept = units_.get() + nameTexts_[name];
    for (std::size_t i = 0; i < length; ++i)
        if (kept[i] != units[i]) return false;
    return true;
}

std::uint32_t ktXmlEventLog::FindOrKeepName(const char16_t* units, std::size_t length) {
    if ((nameTexts_.size() + 1) * 2 > nameTable_.size()) GrowNameTable();
    const std::size_t slot = NameSlot(units, length, HashOfUnits(units, length));
    std::uint32_t name = nameTable_[slot];
    if (name == kNoName) {
        name = Offset(nameTexts_.size());
        nameTexts_.push_back(Keep(units, length));
        nameLengths_.push_back(Offset(length));
        nextNames_.push_back(kNoName);
        nextNamesAfterEnd_.push_back(kNoName);
        nameTable_[slot] = name;
    }
    return name;
}

std::uint32_t ktXmlEventLog::KeepName(const char16_t* units, std::size_t length, std::uint32_t& text, bool end) {
    std::vector<std::uint32_t>& next = lastWasEnd_ ? nextNamesAfterEnd_ : nextNames_;
    const std::uint32_t guess = lastName_ != kNoName ? next[lastName_] : kNoName;
    std::uint32_t name = guess;
    if (guess == kNoName || !IsName(guess, units, length)) {
        name = FindOrKeepName(units, length);
        // Taken again: FindOrKeepName may have grown the tables.
        if (lastName_ != kNoName) (lastWasEnd_ ? nextNamesAfterEnd_ : nextNames_)[lastName_] = name;
    }
    lastName_ = name;
    lastWasEnd_ = end;
    text = nameTexts_[name];
    return name;
}

std::uint32_t ktXmlEventLog::AddStart(const char16_t* name, std::size_t length) {
    Event event;
    event.kind = Kind::kStart;
    event.name = KeepName(name, length, event.text);
    event.length = Offset(length);
    event.firstAttribute = Offset(attributes_.size());
    events_.push_back(event);
    if (++depth_ < kCountedDepths) ++startsAtDepth_[depth_];
    return event.name;
}

void ktXmlEventLog::AddAttribute(const char16_t* name, std::size_t nameLength,
                                 const char16_t* value, std::size_t valueLength) {
    Attribute attribute;
    attribute.name = KeepName(name, nameLength, attribute.nameText);
    attribute.nameLength = Offset(nameLength);
    attribute.value = Keep(value, valueLength);
    attribute.valueLength = Offset(valueLength);
    attributes_.push_back(attribute);
    if (!events_.empty()) ++events_.back().attributeCount;
}

void ktXmlEventLog::AddCharacters(const char16_t* units, std::size_t length) {
    // Consecutive pieces of character data read as one: the last piece is the last thing
    // kept, so the next one is written over its zero unit.
    if (!events_.empty() && events_.back().kind == Kind::kCharacters) {
        --size_;
        Keep(units, length);
        events_.back().length += Offset(length);
        return;
    }
    Event event;
    event.kind = Kind::kCharacters;
    event.text = Keep(units, length);
    event.length = Offset(length);
    events_.push_back(event);
}

std::uint32_t ktXmlEventLog::AddEnd(const char16_t* name, std::size_t length) {
    Event event;
    event.kind = Kind::kEnd;
    event.name = KeepName(name, length, event.text, true);
    event.length = Offset(length);
    events_.push_back(event);
    if (depth_ > 0) --depth_;
    return event.name;
}

}  // namespace qb
