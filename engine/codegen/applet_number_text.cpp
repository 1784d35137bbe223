/*
 * Spells an HBReal as a literal for Java or for Mathematica. Both functions settle the non-finite
 * kinds first, then adjust the 15-digit text only where the target would misread it.
 */
#include "engine/codegen/applet_number_text.h"

#include <cmath>

namespace qb {

std::wstring JavaNumberText(const HBReal& value) {
    switch (value.GetKind()) {
        case HBReal::Kind::PlusInfinity:
            return L"Double.POSITIVE_INFINITY";
        case HBReal::Kind::MinusInfinity:
            return L"Double.NEGATIVE_INFINITY";
        case HBReal::Kind::Indeterminate:
            return L"Double.NaN";
        case HBReal::Kind::Finite:
            break;
    }
    std::wstring text = value.ToString(15);
    // Text with a point or an exponent is already a double literal and stays as it is. 3000000000
    // becomes 3000000000.0, which Java would otherwise reject as an int.
    if (text.find_first_not_of(L"-0123456789") == std::wstring::npos &&
        std::fabs(value.GetValue()) > 2147483647.0) {
        text += L".0";
    }
    return text;
}

std::wstring MathematicaNumberText(const HBReal& value) {
    switch (value.GetKind()) {
        case HBReal::Kind::PlusInfinity:
            return L"Infinity";
        case HBReal::Kind::MinusInfinity:
            return L"-Infinity";
        case HBReal::Kind::Indeterminate:
            return L"Indeterminate";
        case HBReal::Kind::Finite:
            break;
    }
    std::wstring text = value.ToString(15);
    const size_t e = text.find_first_of(L"eE");
    if (e == std::wstring::npos) return text;
    std::wstring exponent = text.substr(e + 1);
    // The plus sign is dropped and a minus kept: 1e+20 becomes 1*^20 and 1e-20 becomes 1*^-20.
    if (!exponent.empty() && exponent.front() == L'+') exponent.erase(0, 1);
    return text.substr(0, e) + L"*^" + exponent;
}

}  // namespace qb
