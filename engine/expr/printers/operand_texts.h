#pragma once

// An operand list's texts written by a printer, each operand printed once however often
// the list holds it. Building a + a + ... (each step adding the sum to itself) gives
// one list with thousands of handles on one node; printing that node anew for each
// handle multiplies the printer's work on the node by the number of handles, while
// copying its text costs only the text's length. Handles on one node that cache
// different values are printed each (a printer may show the cached value).

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/expr/sym_scalar.h"
#include "engine/expr/text_limit.h"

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

// Writes the operands' texts onto the end of out with the separator between them,
// each operand written once however often the list holds it: a repeated handle copies
// the text its node's first handle wrote, when the two cache the same value. The text
// is held to the printers' limit (text_limit.h) after every operand, and a copy that
// would pass it is refused before it is made.
template <class Write>
void WriteOperandTexts(std::wstring& out, std::span<const SymScalar> operands,
                       std::wstring_view separator, Write write) {
    struct Written {
        size_t index;  // of the operand's first handle
        size_t start;  // its text in out
        size_t length;
    };
    // Most lists are short: they look back over their own operands instead of keeping
    // a table, whose entries would cost an allocation each at every node of the tree.
    constexpr size_t kShortList = 8;
    const bool shortList = operands.size() <= kShortList;
    std::array<Written, kShortList> shortTexts{};
    std::unordered_map<const RValue*, Written> written;
    const auto firstHandle = [&](size_t i) -> const Written* {
        const RValue* node = operands[i].NodePtr();
        if (shortList) {
            for (size_t j = 0; j < i; ++j) {
                if (operands[j].NodePtr() == node) return &shortTexts[j];
            }
            return nullptr;
        }
        const auto found = written.find(node);
        return found == written.end() ? nullptr : &found->second;
    };
    for (size_t i = 0; i < operands.size(); ++i) {
        if (i > 0) out.append(separator);
        const SymScalar& op = operands[i];
        const Written* first = firstHandle(i);
        if (first != nullptr && SameCachedValue(operands[first->index], op)) {
            // Refused before it is copied; room first, grown as appending grows it: the
            // copy reads from the text it extends.
            const size_t needed = out.size() + first->length;
            CheckTextRoom(needed);
            if (needed > out.capacity()) out.reserve(std::max(needed, 2 * out.capacity()));
            out.append(out, first->start, first->length);
            continue;
        }
        const size_t start = out.size();
        write(out, op);
        CheckTextLength(out);
        const Written entry{i, start, out.size() - start};
        if (shortList) {
            shortTexts[i] = entry;
        } else {
            written.try_emplace(op.NodePtr(), entry);
        }
    }
}

}  // namespace qb
