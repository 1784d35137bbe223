#pragma once

// A plain, unambiguous text of an expression for test expectations and failure
// messages, independent of the engine's own printers: integers in decimal,
// rationals p/q, reals real(v), pi, +inf, -inf, indet, error(code), products
// mul(a,b,...), sums add(a,b,...), powers pow(a,b), other kinds by class name.

#include <ostream>
#include <string>

#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/rv_real.h"
#include "engine/expr/nodes/rv_special_numbers.h"

namespace qb::testing_numbers {

inline std::wstring NumberText(const RValue& node) {
    if (const auto* n = node.As<RVInteger>()) return n->Value().ToString();
    if (const auto* r = node.As<RVRational>())
        return r->Numerator().ToString() + L"/" + r->Denominator().ToString();
    if (const auto* x = node.As<RVReal>()) return L"real(" + x->Value().ToString(15) + L")";
    if (node.IsTag(NodeTag::Pi)) return L"pi";
    if (const auto* i = node.As<RVInfiniteNumber>()) return i->IsPlus() ? L"+inf" : L"-inf";
    if (node.IsTag(NodeTag::Indeterminate)) return L"indet";
    if (const auto* e = node.As<RVError>()) return L"error(" + std::to_wstring(e->Code()) + L")";
    std::wstring name;
    switch (node.TypeTag()) {
        case NodeTag::Product:
            name = L"mul";
            break;
        case NodeTag::Sum:
            name = L"add";
            break;
        case NodeTag::Power:
            name = L"pow";
            break;
        default: {
            const std::string n = NodeClassName(node.TypeTag());
            name.assign(n.begin(), n.end());
        }
    }
    std::wstring text = name + L"(";
    for (int32_t i = 0; i < node.OperandCount(); ++i) {
        const SymScalar* op = node.OperandAt(i);
        if (op == nullptr) break;
        if (i > 0) text += L",";
        text += NumberText(op->Node());
    }
    return text + L")";
}

inline std::wstring NumberText(const SymScalar& s) {
    return s.IsEmpty() ? L"<empty>" : NumberText(s.Node());
}

}  // namespace qb::testing_numbers

namespace qb {

// Lets GoogleTest print handles readably in failure messages.
inline void PrintTo(const SymScalar& s, std::ostream* os) {
    const std::wstring text = testing_numbers::NumberText(s);
    *os << std::string(text.begin(), text.end());
}

}  // namespace qb
