#pragma once

// Test support for the expression services and the functionals behind them: makers of
// variables, numbers and intermediate variables, a structural printer (independent of
// the engine's own printers) for pinned forms and failure messages, and evaluation of
// a tree at fresh variable values.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/nodes/function_rvalue.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/rv_variable.h"
#include "engine/expr/rvalue_factory.h"
#include "engine/expr/sym_scalar.h"
#include "engine/expr/nodes/trig_rvalue.h"

namespace qb::services_test {

inline SymScalar Var(const std::wstring& name, double value = 0) {
    return SymScalar(HBName(name), HBReal(value));
}

inline SymScalar Int(int32_t n) { return SymScalar(n); }
inline SymScalar Q(int16_t p, int16_t q) { return SymScalar(new RVRational(p, q)); }

// An intermediate variable named name standing for the definition.
inline SymScalar IV(const std::wstring& name, const SymScalar& definition, int32_t mark = 0) {
    return SymScalar(
        new RVIntermediateVariable(Var(name, definition.Value().GetValue()), definition, mark));
}

inline const RVIntermediateVariable& AsIV(const SymScalar& x) {
    return *x.As<RVIntermediateVariable>();
}

// A node of a many-operand kind over exactly the given operands (no flattening).
inline SymScalar Nary(NodeTag tag, std::initializer_list<SymScalar> operands) {
    return SymScalar(RValueFactory::MakeWithOperands(tag, operands));
}

// The stored structure: numbers, pi, variable names, [iv], (a+b), (a*b), a^b, f(a),
// sin°(a) for degree mode, Kind(a,b) for other kinds.
inline std::wstring Show(const SymScalar& x) {
    if (x.IsEmpty()) return L"<empty>";
    if (const auto* n = x.As<RVInteger>()) return n->Value().ToString();
    if (const auto* q = x.As<RVRational>()) {
        return q->Numerator().ToString() + L"/" + q->Denominator().ToString();
    }
    if (x.IsTag(NodeTag::Real)) return L"r" + x->NumericValue().ToString(6);
    if (x.IsTag(NodeTag::Pi)) return L"pi";
    if (const auto* v = x.As<RVVariable>()) return v->Name().GetText();
    if (const auto* iv = x.As<RVIntermediateVariable>()) return L"[" + Show(iv->Symbol()) + L"]";
    const RValue& node = x.Node();
    const auto operands = [&](const wchar_t* separator) {
        std::wstring text;
        for (int32_t i = 0; const SymScalar* op = node.OperandAt(i); ++i) {
            if (i > 0) text += separator;
            text += Show(*op);
        }
        return text;
    };
    switch (x.Tag()) {
        case NodeTag::Sum:
            return L"(" + operands(L"+") + L")";
        case NodeTag::Product:
            return L"(" + operands(L"*") + L")";
        case NodeTag::Power:
            return Show(*node.OperandAt(0)) + L"^" + Show(*node.OperandAt(1));
        default:
            break;
    }
    if (const auto* f = dynamic_cast<const UnaryRValue*>(&node)) {
        const auto* trig = dynamic_cast<const TrigRValue*>(&node);
        const std::wstring unit = trig != nullptr && trig->Degrees() ? L"\u00b0" : L"";
        if (!f->OwnName().empty()) return f->OwnName() + unit + L"(" + operands(L",") + L")";
    }
    const std::string kind = NodeClassName(x.Tag());
    return std::wstring(kind.begin(), kind.end()) + L"(" + operands(L",") + L")";
}

// The value of the tree recomputed from its leaves' current values.
inline double Evaluate(const SymScalar& x) {
    AdvanceChangeCounter();
    return x->RefreshedValue().GetValue();
}

// The value with the variable's node at v (the variable's own value untouched).
inline double At(const SymScalar& x, const SymScalar& variable, double v) {
    return x.EvaluateAt(variable, HBReal(v)).GetValue();
}

}  // namespace qb::services_test
