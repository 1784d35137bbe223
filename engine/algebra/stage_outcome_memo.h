#pragma once

// The outcomes of costly steps on large expressions, remembered on this thread for the
// stages of one staged simplification.
//
// The stages try several rewrites of one expression that repeat the same costly steps
// on the same parts, and each loses to the input:
// - the standard sequence's rational simplification, node by node, and then its light
//   factorisation bring the same sums over a common denominator, and both cancel the
//   same numerator and denominator (a root's argument written over the square of a
//   joint's distance, expanded to tens of thousands of nodes), where the polynomial gcd
//   and the two exact divisions cost hundreds of milliseconds;
// - stage 1's quick trigonometric simplification and stage 3's standard sequence each
//   expand the numerator and denominator of the same root argument before removing
//   squares of sines or of cosines.
// The outcome of such a step on large inputs is kept under the inputs' byte images and
// handed back when the step meets the same inputs again.
//
// Images hold every node with its value and every named part's definition, so only
// inputs equal in every byte are taken as known; each step kept here is a function of
// its inputs. The memo keeps private copies and hands out private copies (interior
// nodes unshared), so no caller's in-place change reaches another.
//
// The memo answers only while a StageOutcomeScope is open on the thread (each stage
// opens one): outside the stages nothing is remembered. What it holds stays between
// the stages of a sequence and is dropped when a sequence starts or ends
// (ForgetAll), and it keeps a bounded number of outcomes of bounded size.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/node_budget.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

// The steps whose outcomes are kept; part of the key.
enum class CostlyStep : char {
    // A sum's common factor cancelled with another expression: the sum's quotient, the
    // other's quotient and the factor.
    kCancellation = 'c',
    // The numerators and denominators of an expression expanded (SymScalar::ExpandNumDen).
    kNumDenExpansion = 'e',
    // The numerator of two fractions n/d and a/e brought over a common denominator,
    // n e' + d' a expanded (d = d' g, e = e' g).
    kCommonNumerator = 'n',
};

class StageOutcomeMemo {
  public:
    using Outcome = std::vector<SymScalar>;

    // The memo of this thread while a scope is open, else null.
    static StageOutcomeMemo* Open() noexcept;

    // Inputs with fewer nodes between them cost less to redo than to key.
    static bool WorthRemembering(std::initializer_list<const SymScalar*> inputs);
    // The key of the step on the inputs, empty when an image is refused (then nothing is
    // kept).
    static std::string KeyOf(CostlyStep step, std::initializer_list<const SymScalar*> inputs);

    // A private copy of the remembered outcome for the key.
    std::optional<Outcome> Find(const std::string& key) const;
    void Remember(const std::string& key, const Outcome& outcome);

    // The step on these inputs made this many nodes and was still unfinished when a node
    // budget (node_budget.h) refused it: met again with no more left, it is refused at
    // once rather than built up to the same point.
    void RememberRefusal(const std::string& key, std::uint64_t nodesMade);
    // The nodes the step on the key's inputs is known to need beyond, 0 when unknown.
    std::uint64_t KnownNeed(const std::string& key) const;

    // Drops every outcome this thread holds (a sequence of stages starts or ends).
    static void ForgetAll() noexcept;

    // The outcomes handed back on this thread since it started (for tests and
    // benchmarks).
    static int64_t HitCount() noexcept;

  private:
    friend class StageOutcomeScope;

    static constexpr int32_t kMinNodes = 300;
    // Past these bounds nothing more is remembered until the sequence ends: a node
    // takes some tens of bytes, so the outcomes stay within a few tens of megabytes.
    static constexpr std::size_t kMaxEntries = 256;
    static constexpr std::size_t kMaxKeyBytes = std::size_t{16} << 20;
    static constexpr int64_t kMaxOutcomeNodes = 500000;

    std::unordered_map<std::string, Outcome> outcomes_;
    std::unordered_map<std::string, std::uint64_t> refusals_;
    std::size_t keyBytes_ = 0;
    int64_t outcomeNodes_ = 0;
};

// The outcome of compute() for the step on the inputs: from the memo when it is open
// and knows it, else computed (and remembered while the memo is open and the inputs
// are large).
template <class Compute>
StageOutcomeMemo::Outcome RecalledOrComputed(CostlyStep step,
                                             std::initializer_list<const SymScalar*> inputs,
                                             Compute&& compute) {
    StageOutcomeMemo* memo = StageOutcomeMemo::Open();
    if (memo == nullptr || !StageOutcomeMemo::WorthRemembering(inputs)) return compute();
    const std::string key = StageOutcomeMemo::KeyOf(step, inputs);
    if (std::optional<StageOutcomeMemo::Outcome> known = memo->Find(key)) return std::move(*known);
    const std::uint64_t need = memo->KnownNeed(key);
    if (need > 0 && NodeBudgetLeft() <= need) RefuseOverNodeBudget();
    const std::uint64_t madeBefore = NodesMadeOnThread();
    StageOutcomeMemo::Outcome outcome;
    try {
        outcome = compute();
    } catch (const AlgebraException&) {
        if (NodeBudgetLeft() == 0) memo->RememberRefusal(key, NodesMadeOnThread() - madeBefore);
        throw;
    }
    memo->Remember(key, outcome);
    return outcome;
}

// Lets the thread's memo answer while it is open; a nested scope joins the open one.
class StageOutcomeScope {
  public:
    StageOutcomeScope();
    StageOutcomeScope(const StageOutcomeScope&) = delete;
    StageOutcomeScope& operator=(const StageOutcomeScope&) = delete;
    ~StageOutcomeScope();

  private:
    const bool outermost_;
};

}  // namespace qb
