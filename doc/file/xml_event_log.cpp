#include "doc/file/xml_event_log.h"

namespace qb {

void ktXmlEventLog::Reserve(std::size_t units, std::size_t openings, std::size_t signs) {
    units_.reserve(units);
    // An opening starts an element, ends one or both (an empty element), with a piece of
    // character data after it.
    events_.reserve(openings * 3);
    attributes_.reserve(signs);
}

void ktXmlEventLog::Clear() {
    units_.clear();
    events_.clear();
    attributes_.clear();
}

std::size_t ktXmlEventLog::Keep(const char16_t* units, std::size_t length) {
    const std::size_t offset = units_.size();
    if (length != 0) units_.insert(units_.end(), units, units + length);
    units_.push_back(u'\0');
    return offset;
}

void ktXmlEventLog::AddStart(const char16_t* name, std::size_t length) {
    Event event;
    event.kind = Kind::kStart;
    event.text = Keep(name, length);
    event.length = length;
    event.firstAttribute = attributes_.size();
    events_.push_back(event);
}

void ktXmlEventLog::AddAttribute(const char16_t* name, std::size_t nameLength,
                                 const char16_t* value, std::size_t valueLength) {
    Attribute attribute;
    attribute.name = Keep(name, nameLength);
    attribute.value = Keep(value, valueLength);
    attributes_.push_back(attribute);
    if (!events_.empty()) ++events_.back().attributeCount;
}

void ktXmlEventLog::AddCharacters(const char16_t* units, std::size_t length) {
    // Consecutive pieces of character data read as one.
    if (!events_.empty() && events_.back().kind == Kind::kCharacters) {
        units_.pop_back();
        units_.insert(units_.end(), units, units + length);
        units_.push_back(u'\0');
        events_.back().length += length;
        return;
    }
    Event event;
    event.kind = Kind::kCharacters;
    event.text = Keep(units, length);
    event.length = length;
    events_.push_back(event);
}

void ktXmlEventLog::AddEnd(const char16_t* name, std::size_t length) {
    Event event;
    event.kind = Kind::kEnd;
    event.text = Keep(name, length);
    event.length = length;
    events_.push_back(event);
}

}  // namespace qb
