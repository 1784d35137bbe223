// The memo of unchanged standard simplifications: see unchanged_input_memo.h.

#include "engine/algebra/unchanged_input_memo.h"

#include <exception>

#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/sym_expression.h"

namespace qb {

UnchangedInputMemo& UnchangedInputMemo::Standard() {
    // A function-local static is built on first use, and C++ makes that initialization
    // thread-safe.
    static UnchangedInputMemo memo;
    return memo;
}

UnchangedInputMemo& UnchangedInputMemo::QuickTrig() {
    static UnchangedInputMemo memo;
    return memo;
}

std::string UnchangedInputMemo::KeyOf(const SymScalar& s) {
    if (s.IsEmpty()) return std::string();
    try {
        const CountedRef<HBBufObject> image = SymExpressionToMemory(SymExpression(s));
        const auto bytes = image->Bytes();
        return std::string(bytes.begin(), bytes.end());
    } catch (const std::exception&) {
        // An expression the image writer refuses is simply not remembered.
        return std::string();
    }
}

bool UnchangedInputMemo::Contains(const std::string& key) const {
    if (key.empty()) return false;
    const std::lock_guard<std::mutex> lock(mutex_);
    return keys_.count(key) != 0;
}

void UnchangedInputMemo::Remember(const std::string& key) {
    // A key above the byte bound would push out every entry and finally itself, so it is turned
    // away first.
    if (key.empty() || key.size() > kMaxBytes) return;
    const std::lock_guard<std::mutex> lock(mutex_);
    // A repeated key keeps its old place in the queue: eviction follows first insertion, not last
    // use.
    if (!keys_.insert(key).second) return;
    order_.push_back(key);
    bytes_ += key.size();
    while (order_.size() > kMaxEntries || bytes_ > kMaxBytes) {
        // The size and the set entry are both taken from the front string, so the pop comes last.
        bytes_ -= order_.front().size();
        keys_.erase(order_.front());
        order_.pop_front();
    }
}

void UnchangedInputMemo::Clear() {
    const std::lock_guard<std::mutex> lock(mutex_);
    // The set, the queue and the byte total describe the same keys and must change together under
    // the lock.
    keys_.clear();
    order_.clear();
    bytes_ = 0;
}

}  // namespace qb
