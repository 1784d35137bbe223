#pragma once

// The texts of an operand list for a printer, each operand printed once however often
// the list holds it. Building a + a + ... (each step adding the sum to itself) gives
// one list with thousands of handles on one node; printing that node anew for each
// handle multiplies the printer's work on the node by the number of handles, while
// copying its text costs only the text's length. Handles on one node that cache
// different values are printed each (a printer may show the cached value).

#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/expr/sym_scalar.h"

namespace qb {

// Whether two handles cache the same value, NaN included (NaN is unequal to itself).
inline bool SameCachedValue(const SymScalar& a, const SymScalar& b) {
    const HBReal x = a.Value();
    const HBReal y = b.Value();
    if (x.GetKind() != y.GetKind()) return false;
    const double u = x.GetValue();
    const double v = y.GetValue();
    return u == v || (u != u && v != v);
}

template <class Print>
std::vector<std::wstring> OperandTexts(std::span<const SymScalar> operands, Print print) {
    std::vector<std::wstring> texts;
    texts.reserve(operands.size());
    std::unordered_map<const RValue*, size_t> printed;  // node -> index of its first text
    for (size_t i = 0; i < operands.size(); ++i) {
        const SymScalar& op = operands[i];
        const auto found = printed.find(op.NodePtr());
        if (found != printed.end() && SameCachedValue(operands[found->second], op)) {
            texts.push_back(texts[found->second]);
            continue;
        }
        texts.push_back(print(op));
        printed.try_emplace(op.NodePtr(), i);
    }
    return texts;
}

}  // namespace qb
