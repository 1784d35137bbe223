#include "engine/expr/shared_node_memo.h"

namespace qb {

SharedNodeMemo::~SharedNodeMemo() {
    // The keys outlive the memo: they lose their mark, so that their destruction later
    // looks for no entry.
    for (const auto& [node, result] : results_) node->SetRemembered(false);
}

const SymScalar* SharedNodeMemo::Find(const RValue& node) const {
    if (!node.Remembered()) return nullptr;
    const auto found = results_.find(&node);
    return found == results_.end() ? nullptr : &found->second;
}

void SharedNodeMemo::Remember(const RValue& node, const SymScalar& result) {
    results_.try_emplace(&node, result);
    node.SetRemembered(true);
}

void SharedNodeMemo::Forget(const RValue& node) noexcept {
    // Called from the node's destructor, which runs within RValue::Destroy: the
    // result released here joins that work list instead of being deleted now.
    results_.erase(&node);
}

}  // namespace qb
