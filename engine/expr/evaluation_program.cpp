// The compiled evaluation of an expression tree.

#include "engine/expr/evaluation_program.h"

#include <bit>
#include <typeinfo>

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/nodes/atan2_rvalue.h"
#include "engine/expr/nodes/binary_operators.h"
#include "engine/expr/change_counter.h"
#include "engine/expr/nodes/difference_rvalue.h"
#include "engine/expr/nodes/divide_rvalue.h"
#include "engine/expr/nodes/function_rvalue.h"
#include "engine/expr/nodes/inverse_trig_rvalue.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/rv_real.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/nodes/rv_variable.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/expr/nodes/trig_rvalue.h"
#include "engine/expr/nodes/uminus_rvalue.h"

namespace qb {

namespace {

using Op = EvaluationProgram::Op;

using Semantics = EvaluationProgram::Semantics;

// How a node enters the program.
enum class Form : uint8_t { Number, Definition, Nary, Unary, Binary, Stored, Leaf };

// The result of classifying a node: form decides which operands are listed and how the instruction
// is encoded, op is what Execute runs. Number and Definition emit no instruction, so their op goes
// unused.
struct Compiled {
    Form form;
    Op op;
};

// A kind is compiled only when the node is of the very class whose refresh the
// instruction repeats; a node of another class under the same tag stays a leaf.
template <class Kind>
bool IsOfClass(const RValue& node) {
    // typeid compares the dynamic class exactly, so a derived class, which may override the
    // evaluation, is refused where a dynamic_cast would accept it.
    return typeid(node) == typeid(Kind);
}

template <class Kind>
Compiled UnaryOf(const RValue& node, Op op) {
    return IsOfClass<Kind>(node) ? Compiled{Form::Unary, op} : Compiled{Form::Leaf, Op::Leaf};
}

template <class Kind>
Compiled BinaryOf(const RValue& node, Op op) {
    return IsOfClass<Kind>(node) ? Compiled{Form::Binary, op} : Compiled{Form::Leaf, Op::Leaf};
}

template <class Kind>
Compiled TrigOf(const RValue& node, Op radians, Op degrees) {
    // The class check comes first because it is what makes the cast to TrigRValue valid. The unit
    // is read once here and fixed in the opcode, so a run never asks the node for it.
    if (!IsOfClass<Kind>(node)) return {Form::Leaf, Op::Leaf};
    return {Form::Unary, static_cast<const TrigRValue&>(node).Degrees() ? degrees : radians};
}

// The numbers whose value never changes: their refresh is their NumericValue.
bool IsConstantNumber(const RValue& node) {
    // A node that passes has its value loaded into a register by Compile and costs nothing in a
    // run. One of another class under these tags falls through CompiledForm and FunctionForm and
    // ends as a leaf.
    switch (node.TypeTag()) {
        case NodeTag::Integer:
            return IsOfClass<RVInteger>(node);
        case NodeTag::Rational:
            return IsOfClass<RVRational>(node);
        case NodeTag::Real:
            return IsOfClass<RVReal>(node);
        case NodeTag::Pi:
            return IsOfClass<RVPi>(node);
        default:
            return false;
    }
}

Compiled FunctionForm(const RValue& node) {
    switch (node.TypeTag()) {
        case NodeTag::Log:
            return UnaryOf<LogRValue>(node, Op::Log);
        case NodeTag::Exp:
            return UnaryOf<ExpRValue>(node, Op::Exp);
        case NodeTag::Sin:
            return TrigOf<SinRValue>(node, Op::Sin, Op::SinDegrees);
        case NodeTag::Cos:
            return TrigOf<CosRValue>(node, Op::Cos, Op::CosDegrees);
        case NodeTag::Tan:
            return TrigOf<TanRValue>(node, Op::Tan, Op::TanDegrees);
        case NodeTag::Sinh:
            return UnaryOf<SinhRValue>(node, Op::Sinh);
        case NodeTag::Cosh:
            return UnaryOf<CoshRValue>(node, Op::Cosh);
        case NodeTag::Tanh:
            return UnaryOf<TanhRValue>(node, Op::Tanh);
        case NodeTag::ASin:
            return UnaryOf<ASinRValue>(node, Op::ASin);
        case NodeTag::ACos:
            return UnaryOf<ACosRValue>(node, Op::ACos);
        case NodeTag::ATan:
            return UnaryOf<ATanRValue>(node, Op::ATan);
        case NodeTag::ASinh:
            return UnaryOf<ASinhRValue>(node, Op::ASinh);
        case NodeTag::ACosh:
            return UnaryOf<ACoshRValue>(node, Op::ACosh);
        case NodeTag::ATanh:
            return UnaryOf<ATanhRValue>(node, Op::ATanh);
        case NodeTag::Fabs:
            return UnaryOf<FabsRValue>(node, Op::Abs);
        case NodeTag::Signum:
            return UnaryOf<SignumRValue>(node, Op::Signum);
        case NodeTag::Sqrt:
            return UnaryOf<SqrtRValue>(node, Op::Sqrt);
        default:
            return {Form::Leaf, Op::Leaf};
    }
}

// A variable read at its stored value, as the revaluation reads it: one without a
// definition (the revaluation still enters the definition handle it keeps).
Compiled StoredVariableForm(const RValue& node) {
    if (!IsOfClass<RVVariable>(node)) return {Form::Leaf, Op::Leaf};
    const auto& variable = static_cast<const RVVariable&>(node);
    // An empty definition handle is refused because Compile lists the node behind every operand
    // handle and dereferences it.
    if (variable.IsDefined() || variable.Definition().IsEmpty()) return {Form::Leaf, Op::Leaf};
    return {Form::Stored, Op::Stored};
}

Compiled CompiledForm(const RValue& node, Semantics semantics) {
    if (IsConstantNumber(node)) return {Form::Number, Op::Leaf};
    // This test must precede the switch. Under Refresh the Variable tag reaches the default there
    // and becomes a leaf, read through its own RefreshedValue instead of its stored value.
    if (semantics == Semantics::HandleValues && node.TypeTag() == NodeTag::Variable) {
        return StoredVariableForm(node);
    }
    switch (node.TypeTag()) {
        case NodeTag::IntermediateVariable:
            // Without a definition there is no register the variable could share, so it stays a
            // leaf.
            return IsOfClass<RVIntermediateVariable>(node) &&
                           !static_cast<const RVIntermediateVariable&>(node).Definition().IsEmpty()
                       ? Compiled{Form::Definition, Op::Leaf}
                       : Compiled{Form::Leaf, Op::Leaf};
        case NodeTag::Sum:
            return IsOfClass<SumRValue>(node) ? Compiled{Form::Nary, Op::Sum}
                                              : Compiled{Form::Leaf, Op::Leaf};
        case NodeTag::Product:
            return IsOfClass<ProductRValue>(node) ? Compiled{Form::Nary, Op::Product}
                                                  : Compiled{Form::Leaf, Op::Leaf};
        case NodeTag::UMinus:
            return UnaryOf<UMinusRValue>(node, Op::Negate);
        case NodeTag::BinarySum:
            return BinaryOf<BinarySumRValue>(node, Op::Add);
        case NodeTag::Difference:
            return BinaryOf<DifferenceRValue>(node, Op::Subtract);
        case NodeTag::BinaryProduct:
            return BinaryOf<BinaryProductRValue>(node, Op::Multiply);
        case NodeTag::Divide:
            return BinaryOf<DivideRValue>(node, Op::Divide);
        case NodeTag::Power:
            return BinaryOf<PowerRValue>(node, Op::Power);
        case NodeTag::ATan2:
            return BinaryOf<ATan2RValue>(node, Op::Atan2);
        default:
            return FunctionForm(node);
    }
}

}  // namespace

// The register of each node listed so far: an open-addressing table keyed by the node's
// address, which a compile probes several times per node (a general hash map
// allocating per entry made up most of the cost of a compile).
class NodeRegisters {
  public:
    // The size starts at 256 and only ever doubles, so it remains a power of two, which Find needs
    // for its mask.
    NodeRegisters() : slots_(256) {}

    bool Contains(const RValue* node) const { return slots_[Find(node)].node == node; }
    // Meaningful only after Contains has said yes: for an absent node the empty slot yields 0,
    // which is also a real register number.
    uint32_t At(const RValue* node) const { return slots_[Find(node)].reg; }
    void Insert(const RValue* node, uint32_t reg) {
        // The table is kept at most half full: an insert made with 128 nodes already in 256 slots
        // first doubles it to 512. The empty slots are also what ends the probing in Find.
        if (2 * (count_ + 1) > slots_.size()) Grow();
        Slot& slot = slots_[Find(node)];
        // Inserting a node again overwrites its register without counting it twice. Compile relies
        // on this to replace the kOpening mark with the final register.
        if (slot.node == nullptr) ++count_;
        slot = {node, reg};
    }

  private:
    struct Slot {
        const RValue* node = nullptr;
        uint32_t reg = 0;
    };

    // The slot holding the node, or the empty slot where it would go.
    size_t Find(const RValue* node) const {
        // In the index below, the multiplication binds before the shift and the shift before the
        // mask, so the slot comes from mixed bits of the product above its lowest 20.
        const size_t mask = slots_.size() - 1;
        // Heap addresses are aligned: the low bits carry nothing.
        size_t i = (std::bit_cast<uintptr_t>(node) >> 4) * 0x9E3779B97F4A7C15ull >> 20 & mask;
        while (slots_[i].node != nullptr && slots_[i].node != node) i = (i + 1) & mask;
        // Entries are never removed one by one, so reaching an empty slot proves that the node is
        // absent.
        return i;
    }
    void Grow() {
        // After the swap slots_ is the new empty table and old holds the entries. count_ restarts
        // at 0 because Insert counts each one again, and these inserts cannot trigger another
        // growth since the entries fit well within half of the doubled table.
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        count_ = 0;
        for (const Slot& slot : old) {
            if (slot.node != nullptr) Insert(slot.node, slot.reg);
        }
    }

    std::vector<Slot> slots_;
    size_t count_ = 0;
};

namespace {

// The handles of the nodes whose registers an entry reads, first to last. The
// revaluation also enters the definition handle of a variable read at its stored
// value, and the symbol handle of an intermediate variable: their nodes are listed for
// their values.
void OperandHandles(const RValue& node, Form form, Semantics semantics,
                    std::vector<const SymScalar*>& out) {
    // The caller's vector is reused from node to node. The order of what is pushed is a contract:
    // Compile reads operands by position, [0] and [1] for a binary node.
    out.clear();
    switch (form) {
        case Form::Nary:
            for (const SymScalar& op : static_cast<const NaryRValue&>(node).Operands()) {
                out.push_back(&op);
            }
            break;
        case Form::Unary:
            out.push_back(&static_cast<const UnaryRValue&>(node).Operand(0));
            break;
        case Form::Binary:
            out.push_back(&static_cast<const BinaryRValue&>(node).Operand(0));
            out.push_back(&static_cast<const BinaryRValue&>(node).Operand(1));
            break;
        case Form::Definition: {
            const auto& variable = static_cast<const RVIntermediateVariable&>(node);
            // The definition must come first, since Compile takes the front entry for the
            // variable's register. The symbol after it is listed only so that its handle can be
            // written.
            out.push_back(&variable.Definition());
            // Null for a variable that is its own symbol.
            const SymScalar* symbol = const_cast<RVIntermediateVariable&>(variable).SymbolPtr();
            if (semantics == Semantics::HandleValues && symbol != nullptr) out.push_back(symbol);
            break;
        }
        case Form::Stored:
            out.push_back(&static_cast<const RVVariable&>(node).Definition());
            break;
        case Form::Number:
        case Form::Leaf:
            break;
    }
}

// One function instruction: the node's EvaluateFunction of the operand value.
HBReal ApplyFunction(Op op, const HBReal& x) {
    // Execute sends here each op it has no case for. Those are all named below, so the default is
    // not reached from there.
    switch (op) {
        case Op::Negate:
            return HBReal::Negate(x);
        case Op::Log:
            return HBReal::Log(x);
        case Op::Exp:
            return HBReal::Exp(x);
        case Op::Sin:
            return HBReal::Sin(x);
        case Op::Cos:
            return HBReal::Cos(x);
        case Op::Tan:
            return HBReal::Tan(x);
        case Op::SinDegrees:
            return HBReal::Sin(TrigRValue::DegreesAsRadians(x));
        case Op::CosDegrees:
            return HBReal::Cos(TrigRValue::DegreesAsRadians(x));
        case Op::TanDegrees:
            return HBReal::Tan(TrigRValue::DegreesAsRadians(x));
        case Op::Sinh:
            return HBReal::Sinh(x);
        case Op::Cosh:
            return HBReal::Cosh(x);
        case Op::Tanh:
            return HBReal::Tanh(x);
        case Op::ASin:
            return HBReal::ASin(x);
        case Op::ACos:
            return HBReal::ACos(x);
        case Op::ATan:
            return HBReal::ATan(x);
        case Op::ASinh:
            return HBReal::ASinh(x);
        case Op::ACosh:
            return HBReal::ACosh(x);
        case Op::ATanh:
            return HBReal::ATanh(x);
        case Op::Abs:
            return HBReal::Abs(x);
        case Op::Signum:
            // Zero counts as positive: -2 gives -1, while 0 and 5 both give 1.
            return HBReal(x < HBReal(0) ? -1 : 1);
        case Op::Sqrt:
            return HBReal::Sqrt(x);
        default:
            return x;
    }
}

}  // namespace

EvaluationProgram::EvaluationProgram(const SymScalar& root, Semantics semantics)
    : root_(root), semantics_(semantics) {
    Compile();
}

void EvaluationProgram::Compile() {
    // Compile runs again on the same object when a definition or a handle has changed, so
    // everything from the earlier pass is dropped first.
    code_.clear();
    operands_.clear();
    leaves_.clear();
    guards_.clear();
    definitions_.clear();
    registers_.clear();
    handles_.clear();
    mirrors_ = true;
    result_ = 0;
    // One register is still made, so that result_ 0 names an existing entry. Run and
    // RunIntoHandles both return before Execute for such a root.
    if (root_.NodePtr() == nullptr) {
        registers_.emplace_back();
        return;
    }
    // Operand-first order without recursion (trees may be deep): a node is listed
    // once all its operands are, and a shared node once. A node is marked while its
    // operands are being listed; meeting it again then means it contains itself.
    constexpr uint32_t kOpening = UINT32_MAX;
    // A node passes through three states in this table: absent, kOpening while its operands are
    // being listed, then its register number.
    NodeRegisters listed;
    // An item is handled twice: unopened, it pushes its operands; opened, once they are done, it
    // emits its instruction. Several items may wait for one shared node, and opened tells which of
    // them did the opening.
    struct Pending {
        const RValue* node;
        Compiled compiled;
        bool opened;
    };
    // Example under Refresh: for the binary sum sin(x) + x with a shared variable x, the sum
    // pushes x and then sin(x), which pushes x again. The upper x gets register 0, sin(x) register
    // 1, the waiting x is dropped as already listed, and the sum gets register 2, computed as r[1]
    // + r[0].
    std::vector<Pending> work{{root_.NodePtr(), CompiledForm(*root_.NodePtr(), semantics_), false}};
    std::vector<const SymScalar*> operandHandles;
    std::vector<const RValue*> operandNodes;
    while (!work.empty()) {
        Pending& top = work.back();
        const bool met = listed.Contains(top.node);
        // An unopened item finding kOpening means that the item which opened the node is still
        // below it on the stack, so the node was reached through its own operands.
        if (met && listed.At(top.node) == kOpening && !top.opened) {
            CompileAsOneLeaf();
            return;
        }
        // Another parent gave this node its register while the item waited, so nothing is emitted
        // a second time.
        if (met && listed.At(top.node) != kOpening) {
            work.pop_back();
            continue;
        }
        // Both visits collect the operands afresh, because the items handled in between have
        // overwritten the two shared vectors.
        OperandHandles(*top.node, top.compiled.form, semantics_, operandHandles);
        operandNodes.clear();
        for (const SymScalar* handle : operandHandles) operandNodes.push_back(handle->NodePtr());
        if (!top.opened) {
            // top refers into work, and the push_back calls below may move its storage. Everything
            // needed from it is therefore read or written before the first push.
            top.opened = true;
            listed.Insert(top.node, kOpening);
            if (top.compiled.form == Form::Definition) {
                const auto& variable = static_cast<const RVIntermediateVariable&>(*top.node);
                // The guard compares bare addresses. The reference kept in definitions_ stops a
                // freed definition's address from being taken by a new node, which would make a
                // replacement look unchanged.
                guards_.push_back({top.node, variable.Definition().NodePtr()});
                definitions_.push_back(variable.Definition());
            }
            // Pushed last to first, so the first operand is listed first.
            for (auto it = operandNodes.rbegin(); it != operandNodes.rend(); ++it) {
                // An operand still marked kOpening is pushed on purpose: its next visit is the one
                // that detects the cycle.
                if (!listed.Contains(*it) || listed.At(*it) == kOpening) {
                    work.push_back({*it, CompiledForm(**it, semantics_), false});
                }
            }
            continue;
        }
        // A copy, because pop_back ends the life of the item top refers to.
        const Pending done = top;
        work.pop_back();
        // One such node anywhere gives up the mirror for the whole tree: mirrors_ becomes false
        // and RunIntoHandles answers false from then on.
        if (semantics_ == Semantics::HandleValues && done.compiled.form == Form::Leaf) {
            // The revaluation of this kind is not mirrored: the caller revalues.
            CompileAsOneLeaf();
            return;
        }
        if (done.compiled.form == Form::Definition) {
            // The variable's value is its definition's: the same register.
            listed.Insert(done.node, listed.At(operandNodes.front()));
            AddHandleWrites(operandHandles, listed);
            continue;
        }
        // Registers are numbered in listing order, so an instruction's operands have lower numbers
        // than its result, and a single forward pass over code_ finds them computed. Only a Number
        // receives its value here.
        const auto result = static_cast<uint32_t>(registers_.size());
        registers_.push_back(done.compiled.form == Form::Number ? done.node->NumericValue()
                                                                : HBReal());
        listed.Insert(done.node, result);
        switch (done.compiled.form) {
            case Form::Number:
                break;
            case Form::Leaf:
            case Form::Stored:
                // Operand a is the index the node is about to get in leaves_, so it must be taken
                // before the push_back.
                code_.push_back(
                    {done.compiled.op, result, static_cast<uint32_t>(leaves_.size()), 0});
                leaves_.push_back(done.node);
                break;
            case Form::Nary:
                // Operand a is the offset into operands_ and b the count: with 5 entries already
                // there, a sum of three terms gets a = 5, b = 3 and reads entries 5 to 7.
                code_.push_back({done.compiled.op, result, static_cast<uint32_t>(operands_.size()),
                                 static_cast<uint32_t>(operandNodes.size())});
                for (const RValue* op : operandNodes) operands_.push_back(listed.At(op));
                break;
            case Form::Unary:
                code_.push_back({done.compiled.op, result, listed.At(operandNodes[0]), 0});
                break;
            case Form::Binary:
                code_.push_back({done.compiled.op, result, listed.At(operandNodes[0]),
                                 listed.At(operandNodes[1])});
                break;
            // Not reached, as definitions continue the loop before the switch.
            case Form::Definition:
                break;
        }
        AddHandleWrites(operandHandles, listed);
    }
    // This need not be the last register: a root that is an intermediate variable shares the
    // register of its definition.
    result_ = listed.At(root_.NodePtr());
}

void EvaluationProgram::AddHandleWrites(const std::vector<const SymScalar*>& operandHandles,
                                        const NodeRegisters& listed) {
    // Call this only when the operands have their registers, since At gives 0 for an unknown node.
    // A holder's entries are added after those of the nodes below it, which is the order
    // HandlesUnchanged walks backwards. A node held by several handles gets an entry for each.
    if (semantics_ != Semantics::HandleValues) return;
    for (const SymScalar* handle : operandHandles) {
        // The handles are the tree's own; the revaluation writes them in place too.
        handles_.push_back(
            {const_cast<SymScalar*>(handle), handle->NodePtr(), listed.At(handle->NodePtr())});
    }
}

void EvaluationProgram::CompileAsOneLeaf() {
    // May be called halfway through Compile, so every list is reset. Under Refresh the program
    // still runs: its one instruction loads register 0 from leaves_[0], the root.
    mirrors_ = semantics_ != Semantics::HandleValues;
    handles_.clear();
    code_.assign(1, {Op::Leaf, 0, 0, 0});
    operands_.clear();
    leaves_.assign(1, root_.NodePtr());
    // With no guards left, DefinitionsUnchanged stays true and Run does not compile this tree
    // again.
    guards_.clear();
    definitions_.clear();
    registers_.assign(1, HBReal());
    result_ = 0;
}

bool EvaluationProgram::DefinitionsUnchanged() const noexcept {
    for (const DefinitionGuard& guard : guards_) {
        const auto& variable = static_cast<const RVIntermediateVariable&>(*guard.variable);
        // Node identity is compared, not structure: an equal expression on a different node also
        // causes a new compile.
        if (variable.Definition().NodePtr() != guard.definition) return false;
    }
    return true;
}

bool EvaluationProgram::HandlesUnchanged() const noexcept {
    // Parents before their operands (the reverse of the listing order): a handle is
    // read only while the node holding it is known to be in the tree.
    for (auto it = handles_.rbegin(); it != handles_.rend(); ++it) {
        if (it->handle->NodePtr() != it->node) return false;
    }
    return true;
}

HBReal EvaluationProgram::Run() {
    if (root_.NodePtr() == nullptr) return HBReal();
    // The check must precede Execute, because after a replacement the instructions still describe
    // the old definition.
    if (!DefinitionsUnchanged()) Compile();
    const HBReal value = Execute();
    // The value and the current counter are set together, so the root's stamp vouches for the
    // value just computed.
    root_->SetCachedValue(value);
    root_->SetEvaluationStamp(ChangeCounter());
    return value;
}

bool EvaluationProgram::RunIntoHandles(HBReal& value) {
    // Every test that can fail comes before Execute and the writes, so on false neither value nor
    // any handle has been touched.
    if (semantics_ != Semantics::HandleValues || root_.NodePtr() == nullptr || !mirrors_) {
        return false;
    }
    if (!HandlesUnchanged()) Compile();
    // Tested again because the compile just above may have met a node that cannot be mirrored.
    if (!mirrors_) return false;
    // A variable given a definition since is read through it by the revaluation.
    for (const RValue* leaf : leaves_) {
        // The cast holds because a program that still mirrors has only Stored entries in leaves_;
        // a Form::Leaf node would have cleared mirrors_.
        if (static_cast<const RVVariable*>(leaf)->IsDefined()) return false;
    }
    value = Execute();
    const HBReal* r = registers_.data();
    // The root's own handle is not among these; its number leaves through value, for the caller to
    // store.
    for (const HandleWrite& write : handles_) write.handle->SetCachedValue(r[write.reg]);
    return true;
}

HBReal EvaluationProgram::Execute() {
    // No vector of the program grows during the loop, so the raw pointers stay valid. Number
    // registers are the result of no instruction and keep what Compile loaded from run to run.
    HBReal* r = registers_.data();
    const uint32_t* operands = operands_.data();
    for (const Instruction& in : code_) {
        switch (in.op) {
            case Op::Leaf:
                r[in.result] = leaves_[in.a]->RefreshedValue();
                break;
            case Op::Sum: {
                // The terms are added one by one from 0 in operand order, since regrouping could
                // change the last bits. An empty range gives 0.
                HBReal sum(0);
                for (uint32_t k = 0; k < in.b; ++k) sum = sum + r[operands[in.a + k]];
                r[in.result] = sum;
                break;
            }
            case Op::Product: {
                // There is no early exit at a zero factor, so a later infinite or indeterminate
                // one still takes part. An empty range gives 1.
                HBReal product(1);
                for (uint32_t k = 0; k < in.b; ++k) product = product * r[operands[in.a + k]];
                r[in.result] = product;
                break;
            }
            case Op::Add:
                r[in.result] = r[in.a] + r[in.b];
                break;
            case Op::Subtract:
                r[in.result] = r[in.a] - r[in.b];
                break;
            case Op::Multiply:
                r[in.result] = r[in.a] * r[in.b];
                break;
            case Op::Divide:
                // The node's own form, a * (1/b), not a / b: the bits differ.
                r[in.result] = r[in.a] * HBReal::Reciprocal(r[in.b]);
                break;
            case Op::Power:
                r[in.result] = HBReal::Pow(r[in.a], r[in.b]);
                break;
            case Op::Atan2:
                r[in.result] = HBReal::Atan2(r[in.a], r[in.b]);
                break;
            case Op::Stored:
                // Only StoredVariableForm produces this op, after checking the class, so the entry
                // in leaves_ is an RVVariable.
                r[in.result] = static_cast<const RVVariable*>(leaves_[in.a])->StoredValue();
                break;
            default:
                // What remains are the one-operand functions, for which a is a register and b is
                // unused.
                r[in.result] = ApplyFunction(in.op, r[in.a]);
                break;
        }
    }
    return r[result_];
}

}  // namespace qb
