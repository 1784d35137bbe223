// Other systems' texts of the one-operand nodes: the target's name of the function
// followed by the bracketed argument, written in place; the trigonometric functions
// take their arguments in radians.

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/nodes/function_rvalue.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/nodes/trig_rvalue.h"
#include "engine/expr/printers/system_printers.h"
#include "engine/expr/stack_depth.h"
#include "engine/expr/text_buffer.h"

namespace qb {

namespace {

// The call form's opening and closing brackets.
const wchar_t* CallOpen(PrintTarget target) {
    return target == PrintTarget::kMathematica ? L"[" : L"(";
}
const wchar_t* CallClose(PrintTarget target) {
    return target == PrintTarget::kMathematica ? L"]" : L")";
}

// The call form in a text of its own.
std::wstring CallText(const UnaryRValue& node, PrintTarget target, int32_t option) {
    return WriteNewText([&](std::wstring& out) { node.WriteSystemCall(out, target, option); });
}

}  // namespace

void UnaryRValue::WriteSystemCall(std::wstring& out, PrintTarget target, int32_t option) const {
    CheckStackDepth();
    WriteSystemName(out, target);
    out += CallOpen(target);
    WriteFor(out, Argument(), target, option);
    out += CallClose(target);
}

void UnaryRValue::WriteSystemName(std::wstring& out, PrintTarget target) const {
    switch (target) {
        case PrintTarget::kMathematica:
            out += MathematicaName();
            break;
        case PrintTarget::kJava:
            out += JavaName();
            break;
        case PrintTarget::kMaple:
            out += MapleName();
            break;
        case PrintTarget::kMupad:
            out += MupadName();
            break;
        case PrintTarget::kDerive:
            out += DeriveName();
            break;
        case PrintTarget::kMaxima:
            out += MaximaName();
            break;
        case PrintTarget::kNSpire:
            out += NSpireName();
            break;
    }
}

std::wstring UnaryRValue::ToMathematica(int32_t option) const {
    return CallText(*this, PrintTarget::kMathematica, option);
}

std::wstring UnaryRValue::ToJava() const { return CallText(*this, PrintTarget::kJava, 0); }

std::wstring UnaryRValue::ToMaple(int32_t option) const {
    return CallText(*this, PrintTarget::kMaple, option);
}

std::wstring UnaryRValue::ToMupad(int32_t option) const {
    return CallText(*this, PrintTarget::kMupad, option);
}

std::wstring UnaryRValue::ToDerive(int32_t option) const {
    return CallText(*this, PrintTarget::kDerive, option);
}

std::wstring UnaryRValue::ToMaxima(int32_t option) const {
    return CallText(*this, PrintTarget::kMaxima, option);
}

std::wstring UnaryRValue::ToNSpire(int32_t option) const {
    return CallText(*this, PrintTarget::kNSpire, option);
}

void FunctionRValue::WriteSystemText(std::wstring& out, PrintTarget target,
                                     int32_t option) const {
    WriteSystemCall(out, target, option);
}

void TrigRValue::WriteSystemText(std::wstring& out, PrintTarget target, int32_t option) const {
    if (!Degrees()) {
        WriteSystemCall(out, target, option);
        return;
    }
    // The engine keeps the degree flag on the node; the other systems would read the
    // bare argument as radians.
    WriteSystemName(out, target);
    out += CallOpen(target);
    out += L"((";
    WriteFor(out, Argument(), target, option);
    out += L")*";
    WriteFor(out, PiConstant(), target, option);
    out += L"/180)";
    out += CallClose(target);
}

}  // namespace qb
