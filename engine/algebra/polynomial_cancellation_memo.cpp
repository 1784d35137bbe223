// The memo of polynomial cancellations: see polynomial_cancellation_memo.h.

#include "engine/algebra/polynomial_cancellation_memo.h"

#include <exception>
#include <memory>

#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/sym_expression.h"

namespace qb {

namespace {

// Null means that no scope is open on this thread. Each thread has its own memo, so lookups need
// no lock.
thread_local std::unique_ptr<PolynomialCancellationMemo> tOpenMemo;
thread_local int64_t tHits = 0;

SymScalar PrivateCopy(const SymScalar& s) {
    SymScalar copy = s;
    copy.CopyStructure();
    return copy;
}

PolynomialCancellation PrivateCopy(const PolynomialCancellation& outcome) {
    return PolynomialCancellation{PrivateCopy(outcome.quotient),
                                  PrivateCopy(outcome.otherQuotient),
                                  PrivateCopy(outcome.factor)};
}

// The byte image of an expression, empty when the writer refuses it.
std::string ImageOf(const SymScalar& s) {
    // A refused image becomes an empty string, which KeyOf turns into an empty key, so the pair
    // goes unremembered instead of raising an error.
    try {
        const CountedRef<HBBufObject> image = SymExpressionToMemory(SymExpression(s));
        const auto bytes = image->Bytes();
        return std::string(bytes.begin(), bytes.end());
    } catch (const std::exception&) {
        return std::string();
    }
}

}  // namespace

PolynomialCancellationMemo* PolynomialCancellationMemo::Open() noexcept { return tOpenMemo.get(); }

bool PolynomialCancellationMemo::WorthRemembering(const SymScalar& sum, const SymScalar& other) {
    return sum.NodeCount() + other.NodeCount() >= kMinNodes;
}

std::string PolynomialCancellationMemo::KeyOf(const SymScalar& sum, const SymScalar& other) {
    const std::string first = ImageOf(sum);
    const std::string second = ImageOf(other);
    // Without the length, images "ab" and "c" would run together just like "a" and "bc"; with it
    // they give "2:abc" and "1:abc". Order counts too: swapping two different images gives another
    // key.
    if (first.empty() || second.empty()) return std::string();
    // The first image's length leads, so no two pairs share a key.
    return std::to_string(first.size()) + ':' + first + second;
}

std::optional<PolynomialCancellation> PolynomialCancellationMemo::Find(
    const std::string& key) const {
    // An empty key always misses, since Remember never stores one.
    const auto found = outcomes_.find(key);
    if (found == outcomes_.end()) return std::nullopt;
    ++tHits;
    return PrivateCopy(found->second);
}

void PolynomialCancellationMemo::Remember(const std::string& key,
                                          const PolynomialCancellation& outcome) {
    // A full memo evicts nothing: later outcomes are dropped until the scope ends. The byte limit
    // counts keys only, not the stored expressions.
    if (key.empty() || outcomes_.size() >= kMaxEntries || keyBytes_ + key.size() > kMaxKeyBytes) {
        return;
    }
    // An existing entry stays as it is, and its key is not counted twice.
    if (outcomes_.emplace(key, PrivateCopy(outcome)).second) keyBytes_ += key.size();
}

int64_t PolynomialCancellationMemo::HitCount() noexcept { return tHits; }

PolynomialCancellationScope::PolynomialCancellationScope() : outermost_(tOpenMemo == nullptr) {
    if (outermost_) tOpenMemo = std::make_unique<PolynomialCancellationMemo>();
}

PolynomialCancellationScope::~PolynomialCancellationScope() {
    // A pointer obtained from Open dangles after this reset.
    if (outermost_) tOpenMemo.reset();
}

}  // namespace qb
