#pragma once

// The engine's twelve kind generators: value names for the constraints, measures and
// transforms the document creates (distances a, b ..., angles θ, φ ..., radii r, s ...,
// coordinate pairs (x₀, y₀) ...).
//
//   kind 0  distances       a ... h, a₀, a₁ ...        kind 4  coordinates    (x₀, y₀) ...
//   kind 1  angles          θ φ ψ ω α β γ, θ₀ ...     kind 5  vector parts   (u₀, v₀) ...
//   kind 2  radii           r ... v, r₀ ...            kind 6  line eq.       (A₀, B₀, C₀) ...
//   kind 3  slopes          m₀, m₁ ...                 kind 7  circle eq.     (d₀, e₀, f₀) ...
//   kind 9  parameters      t, s, t₀ ...               kind 8  conic eq.      (a₀ ... f₀) ...
//   kind 11 counts          n, n₀ ...                  kind 10 slope, offset  (m₀, b₀) ...
//
// The generators sit on the engine's kind name spaces (the symbol generator's names,
// the document's variables and its user functions) but own no space of their own, so
// nothing they hand out is reserved: asking twice without using the name gives the
// same answer after a restart. A name becomes taken once the document makes it a
// variable.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/constraint/names/name_generator.h"

namespace qb {

class KindNameGenerators {
  public:
    static constexpr int32_t kKindCount = 12;

    // The spaces are consulted, never written; may be null; not owned.
    explicit KindNameGenerators(NameSpaceArray* spaces);
    KindNameGenerators(const KindNameGenerators&) = delete;
    KindNameGenerators& operator=(const KindNameGenerators&) = delete;
    ~KindNameGenerators();

    // Kinds 0, 1, 2, 3, 9 and 11: the next free name of the kind's sequence; with
    // restart the sequence starts over first, so the answer is the first free name.
    // Other kinds leave the output untouched and answer false.
    bool NextName(HBName& out, int32_t kind, bool restart);
    // Kinds 4, 5, 6, 7, 8 and 10: the group of the lowest subscript at which every
    // name of the group is free (the group counter starts over on every call). Other
    // kinds leave the output untouched and answer false.
    bool NextNameGroup(int32_t kind, std::vector<HBName>& out);

  private:
    static bool InRange(int32_t kind) { return kind >= 0 && kind < kKindCount; }

    std::array<std::unique_ptr<NameGenerator>, kKindCount> single_;
    std::array<std::unique_ptr<SubscriptNameArrayGenerator>, kKindCount> groups_;
};

}  // namespace qb
