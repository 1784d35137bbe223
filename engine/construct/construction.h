#pragma once

// Construction steps. A step computes one vertex of the graph (its output) from
// vertices already known; the planner asks each vertex for its step and collects them in
// a construction_list, the plan. Symbolic steps are the numeric step of the same kind
// with the SymConstruction mixin: they run in the symbolic evaluation of the plan and
// hand their output's solved constraints to the symbolic system.
//
// Per evaluation a step sees: prepare (branch choice) -> inputs_known -> evaluate or
// mark_undefined -> after_evaluate. A failed step is not an error of the plan: its output
// stays undefined and every step reading it finds its inputs unknown in turn.

#include <cstdint>

#include "engine/graph/hb_gobject.h"

namespace qb {

class SymGeometricSolver;
class SymbolicEvaluationHooks;
class SymbolicVariableNotifier;
class SymbolicVariableProvider;

class construction {
  public:
    construction() = default;
    construction(const construction&) = delete;
    construction& operator=(const construction&) = delete;
    virtual ~construction() = default;

    // When true the planner puts the step's vertex at the front of its queue. Base: false.
    virtual bool takes_precedence() const;
    // Every input the step reads is defined. Base: true.
    virtual bool inputs_known() const;
    // Called instead of evaluate when an input is unknown: had-solution takes
    // has-solution, then has-solution := false. Concrete steps also clear the output's
    // defined and exists bits (clear_output does both).
    virtual void mark_undefined();
    // Computes the output. Base: nothing.
    virtual void evaluate();
    // Run right after evaluate. Base: nothing.
    virtual void after_evaluate();
    // Whether the step can find a value with the current inputs. Base: true.
    virtual bool has_solution() const;
    // has_solution asked right after a successful evaluation, with no value changed since
    // (the check of a run that keeps the values read). Base: has_solution().
    virtual bool has_solution_as_evaluated() const;
    // Writes output_freedom into the output's flag bits 2-5. Base: nothing.
    virtual void set_output_freedom();
    // The free parameters the output keeps: 2 free, 1 one parameter, 0 determined.
    virtual int32_t output_freedom() const;
    // Chooses the branch from the current values; may raise the attention flag.
    virtual void prepare();
    // prepare for a step made a moment ago, with no value changed since it was made (the
    // planner's questions ask it right after choosing it). A step that chooses its branch
    // as it is made finds the same branch again and has nothing to do. Base: prepare().
    virtual void prepare_as_made();
    // Forgets the branch a step keeps from its last preparation when the values cannot tell
    // one (a centre exactly on its references' line): a plan taken again from the last run
    // must choose as a plan made now from the same values, whose steps have no such past.
    // Base: nothing.
    virtual void forget_kept_branch();
    // The output vertex.
    virtual HBGObject output_object() const = 0;
    // Whether this is the step of a free object (null_construction and its symbolic
    // kinds). Asked of every step of a run that keeps the values read, where a dynamic
    // cast through the symbolic steps' two bases cost hundreds of instructions. Base:
    // false.
    virtual bool is_free_object_step() const;

    bool attention() const noexcept { return attention_; }
    void set_attention(bool attention) noexcept { attention_ = attention; }
    bool had_solution() const noexcept { return hadSolution_; }
    // As a new step: had and has a solution.
    void forget_solutions() noexcept { hadSolution_ = hasSolution_ = true; }
    bool solution_found() const noexcept { return hasSolution_; }

  protected:
    // A successful evaluation: had-solution takes has-solution, has-solution := true.
    void record_success() noexcept;
    // Clears the output's defined bit (flag bit 0) and exists bit (second flag bit 2).
    void clear_output() const;

  private:
    bool attention_ = false;
    bool hadSolution_ = true;
    bool hasSolution_ = true;
};

// The step of a free object: its only input and its output. It keeps the value the
// object has and leaves it two free parameters.
class null_construction : public construction {
  public:
    explicit null_construction(gobject* object);

    bool inputs_known() const override;
    void evaluate() override;
    void after_evaluate() override;
    bool has_solution() const override;
    // Freedom 2.
    void set_output_freedom() override;
    int32_t output_freedom() const override;
    // Marks the object defined and existing.
    void prepare() override;
    HBGObject output_object() const override;
    // True.
    bool is_free_object_step() const override;

  protected:
    gobject* object() const noexcept { return object_.get(); }

  private:
    HBGObject object_;
};

// The mixin of symbolic steps: the engine's symbolic solver, whose provider makes the
// variables.
class SymConstruction {
  public:
    explicit SymConstruction(SymGeometricSolver* solver) noexcept : solver_(solver) {}
    virtual ~SymConstruction() = default;

    SymGeometricSolver* solver() const noexcept { return solver_; }

    // Hands every live incident edge of the output that the planner solved (flag bit 15)
    // and that determines it, and whose other vertex is absent or already has its
    // symbolic value (flag bit 13), to the provider's constraint collector.
    virtual void evaluate_symbolic(const HBGObject& output);

  protected:
    // The solver's variable provider.
    SymbolicVariableProvider& provider() const;
    // The provider's notifier, null when it has none.
    SymbolicVariableNotifier* notifier() const;

  private:
    static SymbolicEvaluationHooks& hooks_of(const SymConstruction& step);

    SymGeometricSolver* solver_;
};

// The symbolic free-object steps (object, then solver): their evaluate gives the object
// free variables valued at its present numeric value; after_evaluate runs
// evaluate_symbolic on the output.
class SymNullPointConstruction : public null_construction, public SymConstruction {
  public:
    SymNullPointConstruction(gobject* object, SymGeometricSolver* solver);
    void evaluate() override;
    void after_evaluate() override;
};

class SymNullLineConstruction : public null_construction, public SymConstruction {
  public:
    SymNullLineConstruction(gobject* object, SymGeometricSolver* solver);
    void evaluate() override;
    void after_evaluate() override;
};

class SymNullConicConstruction : public null_construction, public SymConstruction {
  public:
    SymNullConicConstruction(gobject* object, SymGeometricSolver* solver);
    void evaluate() override;
    void after_evaluate() override;
};

class SymNullTranslationConstruction : public null_construction, public SymConstruction {
  public:
    SymNullTranslationConstruction(gobject* object, SymGeometricSolver* solver);
    void evaluate() override;
    void after_evaluate() override;
};

}  // namespace qb
