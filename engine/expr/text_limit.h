#pragma once

// The longest text a printer writes. Sharing lets a small expression stand for an
// exponentially large tree: a chain of n steps that each use the step below twice
// holds n + 1 nodes and prints as 2^n copies of its bottom. No text format the
// printers write can refer back to an earlier part, so such a text cannot be written
// at all; the writers check the length of the text they build as they go and, once it
// passes the limit, throw AlgebraException("expression too large to print") instead of
// running out of time or memory. The work done before the refusal grows with the
// limit, not with the whole text.
//
// By default there is no limit: documents store their expressions as content MathML,
// and a document must save whatever it holds. A caller that can do without a text too
// long to be of use (a test, a fuzz target that must stay fast) sets a limit for the
// calling thread with TextLimitScope.

#include <cstddef>
#include <string>

namespace qb {

namespace detail {
extern thread_local std::size_t tTextLimit;
[[noreturn]] void ThrowTextTooLong();
}  // namespace detail

// While an object of this class lives, the printers on the calling thread refuse
// texts longer than its limit (in characters). Scopes nest; the previous limit comes
// back at the end.
class TextLimitScope {
  public:
    explicit TextLimitScope(std::size_t limit) noexcept : previous_(detail::tTextLimit) {
        detail::tTextLimit = limit;
    }
    ~TextLimitScope() { detail::tTextLimit = previous_; }
    TextLimitScope(const TextLimitScope&) = delete;
    TextLimitScope& operator=(const TextLimitScope&) = delete;

  private:
    std::size_t previous_;
};

// Throws AlgebraException("expression too large to print") when a text of the given
// length would be longer than the calling thread's limit. A writer about to append a
// long piece asks first, so that a refused text is not grown (and its buffer moved)
// past the limit.
inline void CheckTextRoom(std::size_t length) {
    if (length > detail::tTextLimit) detail::ThrowTextTooLong();
}

// The same for a text written so far.
inline void CheckTextLength(const std::wstring& text) { CheckTextRoom(text.size()); }

}  // namespace qb
