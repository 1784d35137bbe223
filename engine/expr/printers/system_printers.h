#pragma once

// The printers for other systems (Mathematica, Java, Maple, MuPAD, Derive, Maxima,
// TI-Nspire) share one shape in the kinds that answer every target themselves: the
// seven virtual operations of RValue forward to one SystemText(target, option) of the
// kind, which picks the target's spelling. QB_SYSTEM_PRINTERS declares that set in a
// node class.
//
// Printers read the tree as it is: they never simplify, reorder or refresh cached
// values.

#include <cstdint>
#include <string>

#include "engine/expr/expr_fwd.h"
#include "engine/expr/text_buffer.h"

namespace qb {

enum class PrintTarget : int32_t {
    kMathematica,
    kJava,
    kMaple,
    kMupad,
    kDerive,
    kMaxima,
    kNSpire,
};

// The node's text for the target through its virtual operation (Java takes no option).
std::wstring PrintFor(const RValue& node, PrintTarget target, int32_t option);
std::wstring PrintFor(const SymScalar& expression, PrintTarget target, int32_t option);
// The same text appended to out (RValue::WriteSystemText).
void WriteFor(std::wstring& out, const SymScalar& expression, PrintTarget target, int32_t option);

// The infinity words of the targets that have them, when the node's current numeric
// value is infinite ("infinity" for MuPAD, "inf" for Derive and Maxima, with a leading
// minus sign for minus infinity); empty otherwise.
std::wstring InfinityWordFor(const RValue& node, PrintTarget target);

}  // namespace qb

#define QB_SYSTEM_PRINTERS                                                                   \
    std::wstring SystemText(::qb::PrintTarget target, int32_t option) const;                 \
    QB_SYSTEM_PRINTER_OVERRIDES

// The same set for the kinds that write their text in place (RValue::WriteSystemText):
// the kind defines WriteSystemText, and SystemText is the text it writes.
#define QB_SYSTEM_WRITERS                                                                    \
    void WriteSystemText(std::wstring& out, ::qb::PrintTarget target, int32_t option)        \
        const override;                                                                      \
    std::wstring SystemText(::qb::PrintTarget target, int32_t option) const {                \
        return ::qb::WriteNewText(                                                           \
            [&](std::wstring& out) { WriteSystemText(out, target, option); });               \
    }                                                                                        \
    QB_SYSTEM_PRINTER_OVERRIDES

#define QB_SYSTEM_PRINTER_OVERRIDES                                                          \
    std::wstring ToMathematica(int32_t option) const override {                              \
        return SystemText(::qb::PrintTarget::kMathematica, option);                          \
    }                                                                                        \
    std::wstring ToJava() const override { return SystemText(::qb::PrintTarget::kJava, 0); } \
    std::wstring ToMaple(int32_t option) const override {                                    \
        return SystemText(::qb::PrintTarget::kMaple, option);                                \
    }                                                                                        \
    std::wstring ToMupad(int32_t option) const override {                                    \
        return SystemText(::qb::PrintTarget::kMupad, option);                                \
    }                                                                                        \
    std::wstring ToDerive(int32_t option) const override {                                   \
        return SystemText(::qb::PrintTarget::kDerive, option);                               \
    }                                                                                        \
    std::wstring ToMaxima(int32_t option) const override {                                   \
        return SystemText(::qb::PrintTarget::kMaxima, option);                               \
    }                                                                                        \
    std::wstring ToNSpire(int32_t option) const override {                                   \
        return SystemText(::qb::PrintTarget::kNSpire, option);                               \
    }
