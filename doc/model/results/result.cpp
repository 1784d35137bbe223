#include "doc/model/results/result.h"

#include <mutex>

namespace qb {

namespace {

// Results are numbered from the GUI thread and, in principle, from any thread that
// starts an evaluation; the counter has its own lock.
std::mutex& ResultIndexMutex() {
    static std::mutex mutex;
    return mutex;
}

int g_nextResultIndex = 0;

}  // namespace

ktResult::ktResult() = default;

ktResult::ktResult(int initialState) : state(initialState) {}

ktResult::ktResult(const ktValuePtr& sharedValue, int initialState)
    : source(sharedValue), value(sharedValue), state(initialState) {}

ktResult::ktResult(const SymExpression& expression, int initialState)
    : source(expression, ktValueObject::kRadianForm), value(source), state(initialState) {}

void ktResult::AssignNewIndex() {
    std::lock_guard<std::mutex> lock(ResultIndexMutex());
    index = g_nextResultIndex++;
}

}  // namespace qb
