#pragma once

// The staged substitute-and-simplify: the route every symbolic result takes to its
// displayed form. A stage is a fixed recipe of intermediate-variable substitutions and
// simplification strategies; the background evaluation runs stages 0 to 4 in turn, each
// on the previous stage's output, and publishes the expression before each stage, so a
// first answer shows early and improves stage by stage.
//
// Two variants exist. The full one substitutes every intermediate variable of low level
// at once while the written-out result stays small, and past that only the variables
// whose definitions stay small (the others stay named parts); the partial one
// substitutes them one at a time, smallest or lightest (size times use count) first,
// while they stay under the caller's limits. As morphers both run stage -1, the
// concatenation of their stages.
//
// Every stage is bounded: the expensive standard sequence runs only below a node count,
// each stage within a time bound on its thread (past it the stage keeps its input),
// stage 4 does not repeat the standard sequence on what stage 3 left unchanged, and no
// stage runs the standard sequence or stage 1's trigonometric simplification again on
// an input that routine once returned unchanged.
//
// A stage catches nothing itself (the TryMorph steps inside it absorb AlgebraException):
// an exception escaping a stage makes SymExpression::Simplify keep the expression it had
// before that stage. Steps that simplify definitions change shared intermediate
// variables in place, so every expression holding such a variable sees the change.

#include <cstdint>

#include "engine/algebra/morpher.h"

namespace qb {

// The options of one stage call, as the caller passes them through
// SymExpression::Simplify and SymScalar::SimplifyStage.
struct StageOptions {
    // Partial variant: a variable whose definition has fewer nodes is substituted.
    int32_t sizeLimit = 0;
    // Partial variant: a variable whose definition size times use count is below this
    // is substituted.
    int32_t weightedLimit = 0;
    // Low byte: the assumptions flag. Second byte non-zero: the full variant.
    int32_t flags = 0;
    // 0 to 4, or -1 for the whole sequence; any other stage returns the input.
    int32_t stage = -1;

    bool AssumptionsFlag() const noexcept { return (flags & 0xFF) != 0; }
    bool FullVariant() const noexcept { return ((flags >> 8) & 0xFF) != 0; }
};

// The full variant's stages: 0, 1, 3 and 4 do work, 2 copies, -1 runs 1, 2, 3, 4 (stage 0
// is never part of the sequence). The low byte of flags is the assumptions flag.
SymScalar SubstituteAndSimplifyStages(const SymScalar& in, int32_t flags, int32_t stage);

// The full variant as a morpher: stage -1 with flags 0.
class FullSubstituteAndSimplifyMorpher final : public ExpressionMorpher {
  public:
    SymScalar Morph(const SymScalar& in) const override;
};

// The partial variant, built from the caller's two limits and flag word.
class PartialSubstituteAndSimplifyMorpher final : public ExpressionMorpher {
  public:
    PartialSubstituteAndSimplifyMorpher(int32_t sizeLimit, int32_t weightedLimit, int32_t flags)
        : weightedLimit_(weightedLimit),
          sizeLimit_(sizeLimit),
          assumptions_(static_cast<uint8_t>(flags & 0xFF)) {}

    // Stage -1.
    SymScalar Morph(const SymScalar& in) const override;
    // Stages 1 and 3 do work, -1 runs 1, 2, 3; every other stage copies the input.
    SymScalar PartialSubstituteAndSimplifyStages(const SymScalar& in, int32_t stage) const;

    // Substitutes intermediate variables one per pass, each time the smallest one when
    // its definition is under the size limit, else the lightest (size times uses) when
    // under the weighted limit, until neither is; definitions rewritten by morpher once.
    SymScalar SubstituteIntermediateVariablesByUse(const SymScalar& in,
                                                   const ExpressionMorpher& morpher) const;

  private:
    SymScalar Stage1(const SymScalar& in) const;
    SymScalar Stage3(const SymScalar& in) const;

    int32_t weightedLimit_;
    int32_t sizeLimit_;
    uint8_t assumptions_;
};

// Definitions that hold an intermediate variable and count fewer nodes than the limit
// ("too simple" to stay named) get the variables in them substituted one level and are
// rewritten by the morpher; the whole expression too when it is itself too simple.
class SubstituteIntoMorpher final : public ExpressionMorpher {
  public:
    SubstituteIntoMorpher(const ExpressionMorpher& morpher, int32_t sizeLimit)
        : morpher_(morpher), sizeLimit_(sizeLimit) {}
    SymScalar Morph(const SymScalar& in) const override;

  private:
    const ExpressionMorpher& morpher_;
    int32_t sizeLimit_;
};

// How many standard simplifications this thread has taken from its previous one instead
// of running them again (full stage 4 on the output of a stage 3 that changed nothing).
int64_t ReusedStandardSimplifications() noexcept;

// How many standard simplifications (stages 3 and 4) and quick trigonometric
// simplifications (stage 1) this thread skipped because the routine had returned the
// same input unchanged before, on any thread (unchanged_input_memo.h).
int64_t KnownUnchangedSimplifications() noexcept;

// One stage of either variant, chosen by the options' second flag byte: the body of
// SymScalar::SimplifyStage and of the vector components' stage.
SymScalar SimplifyScalarStage(const SymScalar& in, const StageOptions& options);

}  // namespace qb
