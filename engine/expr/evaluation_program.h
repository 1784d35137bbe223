#pragma once

// EvaluationProgram: an expression compiled once into a flat list of instructions
// over a register file of numbers, run at every point where the expression is
// evaluated (graph samples, plots, loci, the searches of the numeric analysis).
//
// The recursive refresh (RValue::RefreshedValue) pays at every node for a virtual
// call, a stack depth check and a read and a write of the node's stamp and cache,
// scattered over the heap. A program lists each distinct node once in operand-first
// order; numbers are loaded into their registers when it is made, and a run only
// computes the arithmetic kinds from registers into registers. Each kind computes
// exactly what its node's refresh computes (the same HBReal operations in the same
// order), so a run gives the tree's value bit for bit, with the same infinite and
// indeterminate results.
//
// Variables are bound once each: a variable node is one register, loaded at the start
// of the run by its own refresh, so a value injected by stamp (SymScalar::EvaluateAt),
// a definition and an unset value behave as in the tree. An intermediate variable
// stands for its definition, which the program lists like the rest of the tree. Any
// other kind (a solve node, a piecewise function, an integral ...) is a leaf of the
// program and is refreshed by its own RefreshedValue, subtree and all: a sound
// fallback for what the program does not know.
//
// Nodes are not stamped by a run (only the root is, with the value returned), so a
// later recursive refresh at the same counter recomputes inner nodes and finds the
// same values. The caller advances the change counter before it injects new values,
// as for any evaluation.
//
// The program holds its tree. Nodes of a tree must not change while it is used, with
// one exception the engine relies on: an intermediate variable's definition may be
// replaced in place. A run notices that and compiles the tree again first. A program
// is used by one thread at a time (its registers are its own; expression nodes are
// never shared between threads).
//
// A second form of program mirrors SymScalar::Reevaluate instead, the revaluation of
// the handles: variables are read at their stored values, and after the run every
// handle inside the tree holds its node's value, as the revaluation leaves them (later
// code reads those numbers: sign decisions of the simplification, the values written
// with an expression). It mirrors trees of numbers, the compiled kinds and variables
// without a definition; for anything else it answers that it cannot, and the caller
// revalues the tree itself. Its runs check every handle of the tree first, so a tree
// rewritten in place (variables consolidated onto other nodes) is compiled again.

#include <cstdint>
#include <vector>

#include "engine/expr/sym_scalar.h"
#include "engine/numeric/hbreal.h"

namespace qb {

class NodeRegisters;

class EvaluationProgram {
  public:
    // What a run reads and writes.
    enum class Semantics : uint8_t {
        // RValue::RefreshedValue of the root.
        Refresh,
        // SymScalar::Reevaluate of a handle on the root.
        HandleValues,
    };

    // An empty program (its run gives finite 0).
    EvaluationProgram() = default;
    explicit EvaluationProgram(const SymScalar& root, Semantics semantics = Semantics::Refresh);

    // Refresh: the root's value at the current values of its variables.
    HBReal Run();
    // HandleValues: true with the value the revaluation gives the root's handle, every
    // handle inside the tree set as the revaluation sets it; false, with nothing
    // written, when the tree holds what the program does not mirror (a variable given
    // a definition since, an intermediate variable, a kind it does not compile).
    bool RunIntoHandles(HBReal& value);
    // The root the program was compiled from.
    const RValue* RootNode() const noexcept { return root_.NodePtr(); }

    // The instructions of a run (numbers need none).
    size_t InstructionCount() const noexcept { return code_.size(); }
    // The nodes a run refreshes by their own refresh (variables included).
    size_t LeafCount() const noexcept { return leaves_.size(); }
    // The distinct nodes compiled, numbers and leaves included (an intermediate
    // variable shares its definition's register and is not counted).
    size_t RegisterCount() const noexcept { return registers_.size(); }

    // The instruction kinds: a leaf's refresh, the n-ary sum and product, and one per
    // node function (the trigonometric functions twice, by the unit of the argument).
    enum class Op : uint8_t {
        Leaf,
        Sum,
        Product,
        Negate,
        Add,
        Subtract,
        Multiply,
        Divide,
        Power,
        Atan2,
        Log,
        Exp,
        Sin,
        Cos,
        Tan,
        SinDegrees,
        CosDegrees,
        TanDegrees,
        Sinh,
        Cosh,
        Tanh,
        ASin,
        ACos,
        ATan,
        ASinh,
        ACosh,
        ATanh,
        Abs,
        Signum,
        Sqrt,
        // A variable's stored value (the revaluation's reading).
        Stored,
    };

  private:
    // One instruction: the result register, and either the operand registers (a, b),
    // the range of operand registers in operands_ (a first, b count) of a sum or a
    // product, or the index of a leaf in leaves_ (a).
    struct Instruction {
        Op op;
        uint32_t result;
        uint32_t a;
        uint32_t b;
    };

    // An intermediate variable with the definition node it had when compiled.
    struct DefinitionGuard {
        const RValue* variable;
        const RValue* definition;
    };

    // A handle inside the tree, the node it held when compiled and the register of
    // that node's value.
    struct HandleWrite {
        SymScalar* handle;
        const RValue* node;
        uint32_t reg;
    };

    void Compile();
    // HandleValues: the writes of an entry's operand handles.
    void AddHandleWrites(const std::vector<const SymScalar*>& operandHandles,
                         const NodeRegisters& listed);
    // The loop over the instructions; the root's value.
    HBReal Execute();
    bool HandlesUnchanged() const noexcept;
    // The whole tree as one leaf refreshed by its own refresh: for a tree that
    // contains itself through an intermediate variable, which the tree's refresh
    // answers as it does.
    void CompileAsOneLeaf();
    bool DefinitionsUnchanged() const noexcept;

    SymScalar root_{nullptr};
    std::vector<Instruction> code_;
    std::vector<uint32_t> operands_;
    std::vector<const RValue*> leaves_;
    std::vector<DefinitionGuard> guards_;
    // The definitions compiled, held so that their nodes outlive a replacement.
    std::vector<SymScalar> definitions_;
    std::vector<HBReal> registers_;
    uint32_t result_ = 0;
    Semantics semantics_ = Semantics::Refresh;
    // HandleValues: the handles in operand-first order, and whether the tree has the
    // form the program mirrors.
    std::vector<HandleWrite> handles_;
    bool mirrors_ = true;
};

}  // namespace qb
