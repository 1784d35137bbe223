#pragma once

// The expressions a costly simplification routine (the standard sequence, the quick
// trigonometric simplification) returned unchanged, remembered for the whole process.
//
// A document evaluates a result again whenever its figure asks (a forced update, the
// angle mode, a reopened file, a solve that marks results changed): the stages then
// meet the same input they met before. On a large expression that is already in the
// form the standard sequence leaves, the sequence spends its time building candidates
// that all lose, to return its input; remembering that outcome lets the next run take
// the input at once.
//
// Inputs are kept as their byte images, never as nodes (nodes carry reference counts
// that are not atomic, and every evaluation runs on its own thread), so the memo is
// shared by all threads under a lock and holds nothing of any expression. An image
// holds the whole input with its variables' values and its named parts' definitions,
// so only an input equal in every byte is taken as known. The memo keeps the latest
// images within a count and a byte bound.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_set>

#include "engine/expr/sym_scalar.h"

namespace qb {

class UnchangedInputMemo {
  public:
    // The process-wide memos of the standard simplification and of the quick
    // trigonometric simplification.
    static UnchangedInputMemo& Standard();
    static UnchangedInputMemo& QuickTrig();

    // The key of an expression: its byte image, empty when it has none (an image the
    // writer refuses); an empty key is never remembered.
    static std::string KeyOf(const SymScalar& s);

    bool Contains(const std::string& key) const;
    void Remember(const std::string& key);
    // Forgets every input (the benchmarks measure a first run).
    void Clear();

  private:
    static constexpr std::size_t kMaxEntries = 64;
    static constexpr std::size_t kMaxBytes = std::size_t{8} << 20;

    mutable std::mutex mutex_;
    std::unordered_set<std::string> keys_;
    // Oldest first, for eviction.
    std::deque<std::string> order_;
    std::size_t bytes_ = 0;
};

}  // namespace qb
