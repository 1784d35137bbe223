// Value arguments of script commands: see script_values.h.

#include "scripting/script_values.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/expr/nodes/rv_numeric.h"
#include "engine/numeric/big_integer.h"
#include "engine/numeric/hbreal.h"

namespace qb {

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Skips a run of digits from i; returns how many there were.
size_t SkipDigits(const std::wstring& text, size_t& i) {
    const size_t start = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i - start;
}

// The exact integer of a finite double that has no fractional part.
SymScalar ExactInteger(double integral) {
    if (integral >= std::numeric_limits<int32_t>::min() &&
        integral <= std::numeric_limits<int32_t>::max()) {
        return SymScalar(static_cast<int32_t>(integral));
    }
    // Every digit of an integral double is exact in its "%.0f" text.
    wchar_t digits[400];
    std::swprintf(digits, 400, L"%.0f", integral);
    return SymScalar(new RVInteger(BigInteger(std::wstring_view(digits))));
}

}  // namespace

bool IsWholeDecimalNumber(const std::wstring& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t' || text[i] == L'\n' ||
                               text[i] == L'\r' || text[i] == L'\f' || text[i] == L'\v')) {
        ++i;
    }
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) ++i;
    size_t mantissaDigits = SkipDigits(text, i);
    if (i < text.size() && text[i] == L'.') {
        ++i;
        mantissaDigits += SkipDigits(text, i);
    }
    if (mantissaDigits == 0) return false;
    if (i < text.size() && (text[i] == L'e' || text[i] == L'E')) {
        ++i;
        if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) ++i;
        if (SkipDigits(text, i) == 0) return false;
    }
    return i == text.size();
}

bool GetScriptValue(const std::wstring& text, const ScriptVariableStore* store, SymScalar& out) {
    if (store != nullptr && store->Lookup(text, out)) return true;
    if (!IsWholeDecimalNumber(text)) return false;
    const double value = HBReal(text).GetValue();
    if (!std::isfinite(value)) return false;  // out of range
    out = ExactInteger(std::trunc(value));
    return true;
}

}  // namespace qb
