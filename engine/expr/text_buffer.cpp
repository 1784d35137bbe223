/*
 * Lends the thread's one long-lived string to the first live TextBuffer; others fall back to a
 * string of their own.
 */
#include "engine/expr/text_buffer.h"

#include "engine/expr/text_limit.h"

namespace qb {

namespace {

struct ThreadBuffer {
    std::wstring text;
    bool inUse = false;
};

thread_local ThreadBuffer tBuffer;

}  // namespace

TextBuffer::TextBuffer() : text_(&own_), borrowed_(!tBuffer.inUse) {
    if (borrowed_) {
        tBuffer.inUse = true;
        tBuffer.text.clear();
        text_ = &tBuffer.text;
    }
}

TextBuffer::~TextBuffer() {
    if (!borrowed_) return;
    if (tBuffer.text.capacity() > kKeptCapacity) {
        // The swap frees the memory; clear() would keep it.
        std::wstring().swap(tBuffer.text);
    } else {
        tBuffer.text.clear();
    }
    tBuffer.inUse = false;
}

std::wstring TextBuffer::Take() {
    CheckTextLength(*text_);
    if (!borrowed_) return std::move(own_);
    // A copy leaves the grown capacity with the thread; a move would give it away.
    return std::wstring(text_->data(), text_->size());
}

}  // namespace qb
