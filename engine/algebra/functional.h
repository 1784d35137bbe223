#pragma once

// Functionals: visitor objects that walk an expression tree and collect something
// (a flag, a count, a list) or rewrite the tree in place. A functional is made on
// the stack, applied with Apply to a root handle, and its result read from its
// fields afterwards; a rewriting functional leaves its result in the root handle.
//
// A traversal reaches the operands of a node through the node's ApplyToOperands,
// which hands each operand handle to the functional's Apply by reference (polling
// the cancellation monitor before each), so a Visit that assigns a new expression to
// the handle it was given rewrites the parent in place.
//
// Intermediate variables are leaves that stand for a definition. A node's
// ApplyToOperands enters the definition only when DescendIntoDefinitions answers
// true; the recurse-first orders then also traverse a copy of the definition (and of
// the symbol, with DescendIntoValues) and store it back, so a recurse-first
// functional that descends into definitions meets each definition twice.
//
// The traversal orders, one base class each:
//   RecurseFirst          operands, then intermediate-variable parts, then the node
//   ConservativeRecurseFirst  as RecurseFirst, each shared node once per pass
//   OnceIntoEachIVRecurseFirst  as RecurseFirst, each intermediate variable once
//   RecurseLast           the node, then operands, then intermediate-variable parts
//   PolyRecurseFirst      operands only of nodes of polynomial form, then the node
//   NonPolyRecurseFirst   the direct operands of every non-polynomial node, bottom-up
//   Or / PolyOr           search: the node, then operands, stopping when found
//   RecursiveOr           search, each shared node once per pass, into definitions
//
// The conservative orders use the evaluation stamps of the nodes as visited marks:
// constructing one raises the change counter (a new pass, which also makes every
// cached node value stale), and the traversal stamps each node it enters; its end
// raises the counter once more, so the stamps of the pass never pass for fresh values.

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/expr/sym_scalar.h"

namespace qb {

class SymScalarFunctional {
public:
    SymScalarFunctional() = default;
    SymScalarFunctional(const SymScalarFunctional&) = delete;
    SymScalarFunctional& operator=(const SymScalarFunctional&) = delete;
    virtual ~SymScalarFunctional() = default;

    // Whether intermediate variables hand their definitions on. Default false.
    virtual bool DescendIntoDefinitions() const { return false; }
    // Whether the recurse-first orders also enter the symbol of an intermediate
    // variable (when they enter its definition). Default true.
    virtual bool DescendIntoValues() const { return true; }
    // The traversal. Base: Visit on the given handle only.
    virtual void Apply(SymScalar& s) { Visit(s); }
    // The per-node work; may replace the handle.
    virtual void Visit(SymScalar& s) = 0;
};

// Operands first (post-order), then the parts of an intermediate variable, then the
// node itself.
class RecurseFirstSymScalarFunctional : public SymScalarFunctional {
public:
    void Apply(SymScalar& s) override { RecurseFirst(s); }

protected:
    // The recurse-first step on s; the operands are entered through Apply.
    void RecurseFirst(SymScalar& s);
};

// Recurse-first, entering and visiting each shared node once per pass. The pass is
// the change counter, raised by the constructor; a node met again gets OnRevisit.
class ConservativeRecurseFirstSymScalarFunctional : public RecurseFirstSymScalarFunctional {
public:
    ConservativeRecurseFirstSymScalarFunctional() { AdvanceChangeCounter(); }
    // The pass marks are evaluation stamps: a node entered carries the current counter
    // as if its cached value were up to date, which it need not be (a variable may
    // have changed since it was last computed). Ending the pass raises the counter
    // again, so every node stamped by it is recomputed at its next read.
    ~ConservativeRecurseFirstSymScalarFunctional() override { AdvanceChangeCounter(); }

    void Apply(SymScalar& s) override;
    // Called instead of descending into a node already handled in this pass.
    virtual void OnRevisit(SymScalar& s);
};

// Recurse-first, entering each intermediate variable (the very same node) once per
// functional; a variable met again gets OnRevisit. The variables entered are kept,
// in the order they were first met.
class OnceIntoEachIVRecurseFirstSymScalarFunctional : public RecurseFirstSymScalarFunctional {
public:
    void Apply(SymScalar& s) override;
    virtual void OnRevisit(SymScalar& s);

    const std::vector<SymScalar>& MetIntermediateVariables() const { return met_; }

private:
    std::vector<SymScalar> met_;
    std::unordered_set<const RValue*> metNodes_;
};

// The node first (pre-order), then the operands of the node now held, then copies of
// an intermediate variable's definition and symbol (not stored back).
class RecurseLastSymScalarFunctional : public SymScalarFunctional {
public:
    void Apply(SymScalar& s) override;
};

// Enters the operands only of nodes of polynomial form (sums, products, powers with
// a positive integer exponent), then visits the node: the polynomial skeleton only.
class PolyRecurseFirstSymScalarFunctional : public SymScalarFunctional {
public:
    void Apply(SymScalar& s) override;
};

// Visits, bottom-up, every direct operand of every node that is not of polynomial
// form (function arguments, bases and exponents of other powers, the sides of an
// equation). Never visits the node handed to Apply itself: the caller visits the root
// when it wants to.
class NonPolyRecurseFirstSymScalarFunctional : public SymScalarFunctional {
public:
    void Apply(SymScalar& s) override;
};

// Search with early exit: the node, then its operands, until Matches succeeds. A node
// that several handles hold is searched once: met again, it matched nothing the first
// time (the search would have stopped), so it is passed over. Matches must depend on
// the node alone.
class OrSymScalarFunctional : public SymScalarFunctional {
public:
    void Apply(SymScalar& s) override;
    void Visit(SymScalar& s) override { found_ = found_ || Matches(s); }
    virtual bool Matches(SymScalar& s) = 0;

    bool Found() const { return found_; }

protected:
    // False for a shared node this search has entered before (and records it): on an
    // expression whose operands share nodes, the tree searched node by node is
    // exponentially larger than its nodes.
    bool FirstMeeting(const SymScalar& s);

    bool found_ = false;

private:
    std::unordered_set<const RValue*> searchedShared_;
};

// As Or, entering the operands only of nodes of polynomial form.
class PolyOrSymScalarFunctional : public OrSymScalarFunctional {
public:
    void Apply(SymScalar& s) override;
};

// Search that enters each shared node once per pass and passes into the definitions
// of intermediate variables.
class RecursiveOrSymScalarFunctional : public ConservativeRecurseFirstSymScalarFunctional {
public:
    bool DescendIntoDefinitions() const override { return true; }
    void Apply(SymScalar& s) override;
    void Visit(SymScalar& s) override { found_ = found_ || Matches(s); }
    virtual bool Matches(SymScalar& s) = 0;

    bool Found() const { return found_; }

protected:
    bool found_ = false;
};

// Hands each handle it is given to the served functional's Visit, without
// recursion. Used to visit the direct operands of one node.
class NonRecursiveHelperFunctional : public SymScalarFunctional {
public:
    explicit NonRecursiveHelperFunctional(SymScalarFunctional& served) : served_(served) {}

    bool DescendIntoDefinitions() const override { return served_.DescendIntoDefinitions(); }
    bool DescendIntoValues() const override { return served_.DescendIntoValues(); }
    void Apply(SymScalar& s) override { served_.Visit(s); }
    void Visit(SymScalar& s) override { served_.Visit(s); }

private:
    SymScalarFunctional& served_;
};

}  // namespace qb
