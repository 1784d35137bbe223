#include "engine/expr/sign_code_memo.h"

#include <unordered_map>

#include "engine/expr/rvalue.h"

namespace qb {

namespace {

struct SignCodeMemoState {
    bool open = false;
    std::unordered_map<const RValue*, int32_t> codes;
};

thread_local SignCodeMemoState tSignCodeMemo;

// Opens the thread's memo for the outermost question and drops it at its end.
class SignCodeScope {
  public:
    SignCodeScope() : outermost_(!tSignCodeMemo.open) { tSignCodeMemo.open = true; }
    SignCodeScope(const SignCodeScope&) = delete;
    SignCodeScope& operator=(const SignCodeScope&) = delete;
    ~SignCodeScope() {
        if (!outermost_) return;
        tSignCodeMemo.open = false;
        if (!tSignCodeMemo.codes.empty()) tSignCodeMemo.codes.clear();
    }

  private:
    const bool outermost_;
};

}  // namespace

int32_t SignCodeRemembering(const RValue& node) {
    // A leaf answers from itself, and a node held once is met along one path only.
    if (node.OperandAt(0) == nullptr || node.RefCount() < 2) {
        const SignCodeScope scope;
        return node.SignCode();
    }
    const SignCodeScope scope;
    SignCodeMemoState& memo = tSignCodeMemo;
    if (const auto known = memo.codes.find(&node); known != memo.codes.end()) {
        return known->second;
    }
    const int32_t code = node.SignCode();
    memo.codes.emplace(&node, code);
    return code;
}

}  // namespace qb
