#pragma once

// The common factors cancelled between large polynomial expressions, remembered for
// one stage of the staged simplification on this thread.
//
// The standard sequence tries several rewrites of one expression that each bring its
// sums over a common denominator: the rational simplification, node by node, and then
// the light factorisation, on the same input when the first lost. Both meet the same
// numerator and denominator (a root's argument written over the square of a joint's
// distance is expanded to the same tens of thousands of nodes either way), and each
// time the polynomial gcd and the two exact divisions cost hundreds of milliseconds
// to reach the same three expressions. Within a stage, the outcome for a pair of
// large expressions is kept under the byte images of the two and handed back when the
// same pair is met again.
//
// Images hold every node with its value and every named part's definition, so only a
// pair equal in every byte is taken as known; the outcome is a function of that pair.
// The memo holds private copies of the outcome and hands out private copies (interior
// nodes unshared), so no caller's in-place change reaches another. It is open only
// inside a PolynomialCancellationScope; outside one nothing is remembered, and the end
// of the outermost scope frees everything.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/expr/sym_scalar.h"

namespace qb {

// What the cancellation of a sum's common factor with another expression gives: the
// sum divided by the factor, the other divided by it, and the factor.
struct PolynomialCancellation {
    SymScalar quotient{nullptr};
    SymScalar otherQuotient{nullptr};
    SymScalar factor{nullptr};
};

class PolynomialCancellationMemo {
  public:
    // The memo of this thread while a scope is open, else null.
    static PolynomialCancellationMemo* Open() noexcept;

    // Pairs with fewer nodes between them are cheaper to cancel than to key.
    static bool WorthRemembering(const SymScalar& sum, const SymScalar& other);
    // The key of the pair, empty when an image is refused (then nothing is kept).
    static std::string KeyOf(const SymScalar& sum, const SymScalar& other);

    // A private copy of the remembered outcome for the key.
    std::optional<PolynomialCancellation> Find(const std::string& key) const;
    void Remember(const std::string& key, const PolynomialCancellation& outcome);

    // The outcomes handed back on this thread since it started (for tests and
    // benchmarks).
    static int64_t HitCount() noexcept;

  private:
    friend class PolynomialCancellationScope;

    static constexpr int32_t kMinNodes = 1000;
    static constexpr std::size_t kMaxEntries = 32;
    static constexpr std::size_t kMaxKeyBytes = std::size_t{16} << 20;

    std::unordered_map<std::string, PolynomialCancellation> outcomes_;
    std::size_t keyBytes_ = 0;
};

// Opens the thread's memo when none is open and drops it at its end; a nested scope
// joins the open one.
class PolynomialCancellationScope {
  public:
    PolynomialCancellationScope();
    PolynomialCancellationScope(const PolynomialCancellationScope&) = delete;
    PolynomialCancellationScope& operator=(const PolynomialCancellationScope&) = delete;
    ~PolynomialCancellationScope();

  private:
    const bool outermost_;
};

}  // namespace qb
