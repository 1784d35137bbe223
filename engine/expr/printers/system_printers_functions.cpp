// Other systems' texts of the trigonometric functions: their arguments in radians.

#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/printers/system_printers.h"
#include "engine/expr/nodes/trig_rvalue.h"

namespace qb {

std::wstring TrigRValue::SystemText(PrintTarget target, int32_t option) const {
    if (!Degrees()) {
        switch (target) {
            case PrintTarget::kMathematica:
                return UnaryRValue::ToMathematica(option);
            case PrintTarget::kJava:
                return UnaryRValue::ToJava();
            case PrintTarget::kMaple:
                return UnaryRValue::ToMaple(option);
            case PrintTarget::kMupad:
                return UnaryRValue::ToMupad(option);
            case PrintTarget::kDerive:
                return UnaryRValue::ToDerive(option);
            case PrintTarget::kMaxima:
                return UnaryRValue::ToMaxima(option);
            case PrintTarget::kNSpire:
                return UnaryRValue::ToNSpire(option);
        }
    }
    // The engine keeps the degree flag on the node; the other systems would read the
    // bare argument as radians.
    const std::wstring radians = L"((" + PrintFor(Argument(), target, option) + L")*" +
                                 PrintFor(PiConstant(), target, option) + L"/180)";
    switch (target) {
        case PrintTarget::kMathematica:
            return MathematicaName() + L"[" + radians + L"]";
        case PrintTarget::kJava:
            return JavaName() + Parenthesize(radians);
        case PrintTarget::kMaple:
            return MapleName() + Parenthesize(radians);
        case PrintTarget::kMupad:
            return MupadName() + Parenthesize(radians);
        case PrintTarget::kDerive:
            return DeriveName() + Parenthesize(radians);
        case PrintTarget::kMaxima:
            return MaximaName() + Parenthesize(radians);
        case PrintTarget::kNSpire:
            return NSpireName() + Parenthesize(radians);
    }
    return ToText(15);
}

}  // namespace qb
