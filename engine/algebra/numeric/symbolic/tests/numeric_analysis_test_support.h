#pragma once

// Helpers for the tests of the numeric analysis over expressions: a variable, the
// function of an expression in it, and a cancellation monitor that trips after a given
// number of polls.

#include <atomic>
#include <memory>
#include <string>

#include "engine/algebra/sym_scalar_function.h"
#include "engine/expr/algebra_cancel.h"
#include "engine/expr/sym_scalar.h"

namespace qb::numeric_analysis_test {

inline SymScalar Var(const wchar_t* name, double value = 0.0) {
    return SymScalar(std::wstring(name), HBReal(value));
}

inline SymScalar Num(double v) { return SymScalar(HBReal(v)); }

inline std::unique_ptr<SymScalarFunction> FunctionOf(const SymScalar& expression,
                                                     const SymScalar& variable) {
    return std::make_unique<SymScalarFunction>(expression, variable);
}

// Cancels from the given poll on and counts the polls.
class CountdownMonitor final : public AlgebraCancel {
  public:
    explicit CountdownMonitor(long pollsBeforeCancel) : left_(pollsBeforeCancel) {}
    bool IsCancelled() override {
        polls.fetch_add(1, std::memory_order_relaxed);
        return left_.fetch_sub(1, std::memory_order_relaxed) <= 0;
    }
    std::atomic<long> polls{0};

  private:
    std::atomic<long> left_;
};

// Installs a monitor for one scope and removes it again.
class ScopedMonitor {
  public:
    explicit ScopedMonitor(long pollsBeforeCancel)
        : monitor_(new CountdownMonitor(pollsBeforeCancel)) {
        SetAlgebraCancelMonitor(monitor_);
    }
    ~ScopedMonitor() { ClearAlgebraCancelMonitor(); }
    ScopedMonitor(const ScopedMonitor&) = delete;
    ScopedMonitor& operator=(const ScopedMonitor&) = delete;
    long Polls() const { return monitor_->polls.load(); }

  private:
    CountedRef<CountdownMonitor> monitor_;
};

}  // namespace qb::numeric_analysis_test
