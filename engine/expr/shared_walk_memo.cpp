#include "engine/expr/shared_walk_memo.h"

#include <bit>
#include <cstdint>
#include <unordered_map>

#include "engine/expr/node_budget.h"
#include "engine/expr/rvalue.h"

namespace qb {

namespace {

// What a walk asks of a node beside the node itself.
struct WalkArguments {
    int kind = 0;  // 0 derivative, 1 substitution, 2 evaluation
    const RValue* variable = nullptr;
    const RValue* replacement = nullptr;
    bool keep = false;
    HBReal::Kind valueKind = HBReal::Kind::Finite;
    std::uint64_t valueBits = 0;  // NaN equals NaN here: the same call

    bool operator==(const WalkArguments&) const = default;
};

struct Entry {
    SymScalar operand;  // keeps the key's address from being reused
    WalkArguments arguments;
    SymScalar result;
    HBReal value;
};

using Memo = std::unordered_map<const RValue*, Entry>;

thread_local Memo tWalkMemo;
thread_local bool tWalkOpen = false;

// Opens the thread's memo in the outermost helper call and empties it when that
// returns. The entries leave the memo before they are released: releasing them frees
// nodes, and nothing may find them half torn down.
class WalkScope {
  public:
    WalkScope() : outermost_(!tWalkOpen) { tWalkOpen = true; }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;
    ~WalkScope() {
        if (!outermost_) return;
        tWalkOpen = false;
        Memo released;
        released.swap(tWalkMemo);
    }

  private:
    const bool outermost_;
};

// More than one owner, and operands or a definition below it (a
// leaf answers faster than a look-up).
bool WorthRemembering(const SymScalar& operand) {
    if (operand->RefCount() <= 1) return false;
    RValue& node = operand.MutableNode();
    const SymScalar* definition = node.DefinitionPtr();
    return node.OperandAt(0) != nullptr || (definition != nullptr && !definition->IsEmpty());
}

const Entry* Find(const SymScalar& operand, const WalkArguments& arguments) {
    const auto found = tWalkMemo.find(operand.NodePtr());
    if (found == tWalkMemo.end() || !(found->second.arguments == arguments)) return nullptr;
    return &found->second;
}

void Remember(const SymScalar& operand, const WalkArguments& arguments, const SymScalar& result,
              const HBReal& value) {
    tWalkMemo.try_emplace(operand.NodePtr(), Entry{operand, arguments, result, value});
}

// The walk's answer for a symbolic result: remembered for a shared operand.
template <class Answer>
SymScalar Remembered(const SymScalar& operand, const WalkArguments& arguments, Answer answer) {
    if (!WorthRemembering(operand)) return answer();
    const WalkScope scope;
    if (const Entry* known = Find(operand, arguments)) return known->result;
    SymScalar result = answer();
    Remember(operand, arguments, result, HBReal());
    return result;
}

}  // namespace

SymScalar DerivativeOfOperand(const SymScalar& operand, const SymScalar& variable) {
    CheckNodeBudget();
    const WalkArguments arguments{.kind = 0, .variable = variable.NodePtr()};
    return Remembered(operand, arguments, [&] { return operand->Derivative(variable); });
}

SymScalar SubstitutionInOperand(const SymScalar& operand, const SymScalar& variable,
                                const SymScalar& replacement, bool keep) {
    const WalkArguments arguments{.kind = 1,
                                  .variable = variable.NodePtr(),
                                  .replacement = replacement.NodePtr(),
                                  .keep = keep};
    return Remembered(operand, arguments,
                      [&] { return operand->Substitute(variable, replacement, keep); });
}

HBReal OperandValueWith(const SymScalar& operand, const SymScalar& variable, const HBReal& value) {
    if (!WorthRemembering(operand)) return operand->EvaluateWith(variable, value);
    const WalkArguments arguments{.kind = 2,
                                  .variable = variable.NodePtr(),
                                  .valueKind = value.GetKind(),
                                  .valueBits = std::bit_cast<std::uint64_t>(value.GetValue())};
    const WalkScope scope;
    if (const Entry* known = Find(operand, arguments)) return known->value;
    const HBReal result = operand->EvaluateWith(variable, value);
    Remember(operand, arguments, SymScalar(), result);
    return result;
}

}  // namespace qb
