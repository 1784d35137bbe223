#include "engine/numeric/hbreal.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <system_error>

#include "engine/algebra/numeric/area_functions.h"
#include "engine/numeric/math_constants.h"

namespace qb {
namespace {

using Kind = HBReal::Kind;


// Below this magnitude a divisor, logarithm argument or root argument counts as 0.
constexpr double kTiny = 1e-12;

const HBReal kIndeterminate(Kind::Indeterminate);
const HBReal kPlusInfinity(Kind::PlusInfinity);
const HBReal kMinusInfinity(Kind::MinusInfinity);

// Result kinds of the sum and difference of two operands that are not both finite,
// indexed [kind of a][kind of b]. The finite-finite entry is never used.
constexpr Kind kF = Kind::Finite;
constexpr Kind kP = Kind::PlusInfinity;
constexpr Kind kM = Kind::MinusInfinity;
constexpr Kind kI = Kind::Indeterminate;

constexpr Kind kSumKind[4][4] = {
    // b: finite, plus infinity, minus infinity, indeterminate
    {kF, kP, kM, kI},  // a finite
    {kP, kP, kI, kI},  // a plus infinity
    {kM, kI, kM, kI},  // a minus infinity
    {kI, kI, kI, kI},  // a indeterminate
};

constexpr Kind kDifferenceKind[4][4] = {
    {kF, kM, kP, kI},
    {kP, kI, kP, kI},
    {kM, kM, kI, kI},
    {kI, kI, kI, kI},
};

int Index(HBReal x) { return static_cast<int>(x.GetKind()); }

// An infinity times a finite factor: indeterminate when the factor is below 1e-12
// in magnitude, otherwise the infinity with the factor's sign applied.
HBReal InfinityTimesFinite(HBReal infinity, HBReal factor) {
    if (HBReal::Abs(factor) < HBReal(kTiny)) return kIndeterminate;
    return factor.IsNegative() ? HBReal::Negate(infinity) : infinity;
}

// Maps a library result back: NaN is indeterminate, IEEE infinities become the
// infinite kinds, and a zero loses its sign.
HBReal FromLibraryResult(double r) {
    if (std::isnan(r)) return kIndeterminate;
    if (std::isinf(r)) return r > 0.0 ? kPlusInfinity : kMinusInfinity;
    return HBReal(r == 0.0 ? 0.0 : r);
}

double AsIeee(HBReal x) {
    switch (x.GetKind()) {
        case Kind::PlusInfinity:
            return HUGE_VAL;
        case Kind::MinusInfinity:
            return -HUGE_VAL;
        default:
            return x.GetValue();
    }
}

// Pow when an operand is infinite or indeterminate: the limit of the power where
// it exists, indeterminate otherwise.
HBReal PowExtended(HBReal base, HBReal exponent) {
    if (base.IsIndeterminate() || exponent.IsIndeterminate()) return kIndeterminate;
    const double b = AsIeee(base);
    const double e = AsIeee(exponent);
    // A vanishing base to a negative power is indeterminate, as for finite powers.
    if (std::fabs(b) < kTiny && e < 0.0) return kIndeterminate;
    if (b < 0.0) {
        if (std::isinf(e)) {
            // The sign alternates: only a power that tends to 0 has a limit.
            return std::pow(-b, e) == 0.0 ? HBReal(0.0) : kIndeterminate;
        }
        // Minus infinity to a fractional power has no real value.
        if (e != std::trunc(e)) return kIndeterminate;
    }
    return FromLibraryResult(std::pow(b, e));
}

// The leading decimal number of the text, narrowed to ASCII, or an empty string.
// Grammar: blanks, optional sign, digits with an optional point (at least one
// digit), optional exponent (e or E, optional sign, at least one digit).
std::string LeadingDecimalNumber(const std::wstring& text) {
    auto at = [&text](std::size_t i) -> wchar_t { return i < text.size() ? text[i] : L'\0'; };
    auto is_digit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
    auto is_blank = [](wchar_t c) {
        return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
    };

    std::size_t i = 0;
    while (is_blank(at(i))) ++i;
    std::string number;
    if (at(i) == L'+' || at(i) == L'-') {
        if (at(i) == L'-') number += '-';
        ++i;
    }
    std::size_t digits = 0;
    for (; is_digit(at(i)); ++i, ++digits) number += static_cast<char>(at(i));
    if (at(i) == L'.') {
        number += '.';
        for (++i; is_digit(at(i)); ++i, ++digits) number += static_cast<char>(at(i));
    }
    if (digits == 0) return {};
    if (at(i) == L'e' || at(i) == L'E') {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (at(j) == L'+' || at(j) == L'-') exponent += static_cast<char>(at(j++));
        if (is_digit(at(j))) {
            for (; is_digit(at(j)); ++j) exponent += static_cast<char>(at(j));
            number += exponent;
        }
    }
    return number;
}

// The decimal order of a number of the grammar above whose conversion is out of
// range: positive for overflow, not positive for underflow. The exponent is read
// with saturation, so any number of digits is safe.
long DecimalOrder(const std::string& number) {
    long order = 0;
    bool point = false;
    bool significant = false;
    std::size_t k = 0;
    for (; k < number.size() && number[k] != 'e'; ++k) {
        const char c = number[k];
        if (c == '-') continue;
        if (c == '.') {
            point = true;
        } else if (!significant && c == '0') {
            if (point) --order;  // a leading zero of the fraction
        } else {
            significant = true;
            if (!point) ++order;  // a digit of the integer part
        }
    }
    long exponent = 0;
    bool negative_exponent = false;
    for (++k; k < number.size(); ++k) {
        if (number[k] == '-') {
            negative_exponent = true;
        } else if (number[k] != '+' && exponent < 1000000) {
            exponent = exponent * 10 + (number[k] - '0');
        }
    }
    return order + (negative_exponent ? -exponent : exponent);
}

// A text of the decimal grammar as a double. Out of range gives +-HUGE_VAL on
// overflow and a signed zero on underflow, as the C library's conversion does.
double ParseDecimal(const std::string& number) {
    if (number.empty()) return 0.0;
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), v,
                                           std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        const double r = DecimalOrder(number) > 0 ? HUGE_VAL : 0.0;
        return number[0] == '-' ? -r : r;
    }
    return ec == std::errc() ? v : 0.0;
}

}  // namespace

// --- Construction ----------------------------------------------------------------

HBReal::HBReal(const std::wstring& text) : value_(ParseDecimal(LeadingDecimalNumber(text))) {}

// --- Arithmetic on the extended kinds ---------------------------------------------

HBReal HBReal::AddExtended(HBReal a, HBReal b) { return HBReal(kSumKind[Index(a)][Index(b)]); }

HBReal HBReal::SubtractExtended(HBReal a, HBReal b) {
    return HBReal(kDifferenceKind[Index(a)][Index(b)]);
}

HBReal HBReal::MultiplyExtended(HBReal a, HBReal b) {
    if (a.IsIndeterminate() || b.IsIndeterminate()) return kIndeterminate;
    if (a.IsFinite()) return InfinityTimesFinite(b, a);
    if (b.IsFinite()) return InfinityTimesFinite(a, b);
    return b.kind_ == Kind::MinusInfinity ? Negate(a) : a;
}

// --- Elementary functions -----------------------------------------------------------

HBReal HBReal::Log(HBReal x) {
    switch (x.kind_) {
        case Kind::Finite:
            if (std::fabs(x.value_) < kTiny) return kMinusInfinity;
            if (x.value_ < 0.0) return kIndeterminate;
            return HBReal(std::log(x.value_));
        case Kind::MinusInfinity:
            return kIndeterminate;  // the logarithm of a negative number
        default:
            return x;
    }
}

HBReal HBReal::Exp(HBReal x) {
    if (x.kind_ == Kind::Finite) return HBReal(std::exp(x.value_));
    if (x.kind_ == Kind::MinusInfinity) return HBReal(0.0);
    return x;
}

HBReal HBReal::Sqrt(HBReal x) {
    switch (x.kind_) {
        case Kind::Finite:
            if (std::fabs(x.value_) < kTiny) return HBReal(0.0);
            if (x.value_ < 0.0) return kIndeterminate;
            return HBReal(std::sqrt(x.value_));
        case Kind::MinusInfinity:
            return kIndeterminate;  // the root of a negative number
        default:
            return x;
    }
}

HBReal HBReal::Sin(HBReal x) {
    if (x.kind_ == Kind::Finite) return HBReal(std::sin(x.value_));
    return x.IsInfinite() ? kIndeterminate : x;
}

HBReal HBReal::Cos(HBReal x) {
    if (x.kind_ == Kind::Finite) return HBReal(std::cos(x.value_));
    return x.IsInfinite() ? kIndeterminate : x;
}

// An argument at, or up to 1e-12 above, an odd multiple of pi/2 is a pole and gives
// plus infinity (a pole has no sign of its own); the multiples of pi are zeros of
// the tangent and go to the library like every other argument.
HBReal HBReal::Tan(HBReal x) {
    if (x.kind_ != Kind::Finite) return x.IsInfinite() ? kIndeterminate : x;
    const double q = std::floor(x.value_ / kHalfPi);
    const bool odd_multiple = std::fabs(std::fmod(q, 2.0)) == 1.0;
    if (odd_multiple && std::fabs(x.value_ - q * kHalfPi) < kTiny) return kPlusInfinity;
    return HBReal(std::tan(x.value_));
}

HBReal HBReal::Sinh(HBReal x) {
    if (x.kind_ == Kind::Finite) return HBReal(std::sinh(x.value_));
    return x;
}

HBReal HBReal::Cosh(HBReal x) {
    if (x.kind_ == Kind::Finite) return HBReal(std::cosh(x.value_));
    return x.IsInfinite() ? kPlusInfinity : x;  // even: both ends go to plus infinity
}

HBReal HBReal::Tanh(HBReal x) {
    switch (x.kind_) {
        case Kind::Finite:
            return HBReal(std::tanh(x.value_));
        case Kind::PlusInfinity:
            return HBReal(1.0);
        case Kind::MinusInfinity:
            return HBReal(-1.0);
        default:
            return x;
    }
}

// Arguments up to 1e-12 beyond +-1 (rounding noise) are taken as +-1; further out
// the result is indeterminate.
HBReal HBReal::ASin(HBReal x) {
    if (x.kind_ != Kind::Finite) return x.IsInfinite() ? kIndeterminate : x;
    if (x.value_ > 0.999999999999)
        return x.value_ < 1.000000000001 ? HBReal(kHalfPi) : kIndeterminate;
    if (x.value_ < -0.999999999999)
        return x.value_ > -1.000000000001 ? HBReal(0.0 - kHalfPi) : kIndeterminate;
    return HBReal(std::asin(x.value_));
}

HBReal HBReal::ACos(HBReal x) {
    if (x.kind_ != Kind::Finite) return x.IsInfinite() ? kIndeterminate : x;
    if (x.value_ > 0.999999999999) return x.value_ < 1.000000000001 ? HBReal(0.0) : kIndeterminate;
    if (x.value_ < -0.999999999999)
        return x.value_ > -1.000000000001 ? HBReal(kPi) : kIndeterminate;
    return HBReal(std::acos(x.value_));
}

HBReal HBReal::ATan(HBReal x) {
    switch (x.kind_) {
        case Kind::Finite:
            return HBReal(std::atan(x.value_));
        case Kind::PlusInfinity:
            return HBReal(kHalfPi);
        case Kind::MinusInfinity:
            return HBReal(0.0 - kHalfPi);
        default:
            return x;
    }
}

HBReal HBReal::ASinh(HBReal x) {
    if (x.kind_ == Kind::Finite) return HBReal(AreaSinh(x.value_));
    return x;
}

HBReal HBReal::ACosh(HBReal x) {
    if (x.kind_ == Kind::Finite) return HBReal(AreaCosh(x.value_));
    return x.kind_ == Kind::MinusInfinity ? kIndeterminate : x;  // defined from 1 up
}

HBReal HBReal::ATanh(HBReal x) {
    if (x.kind_ == Kind::Finite) return HBReal(AreaTanh(x.value_));
    return x.IsInfinite() ? kIndeterminate : x;  // defined on [-1, 1] only
}

HBReal HBReal::Ceil(HBReal x) {
    if (x.kind_ == Kind::Finite) return HBReal(std::ceil(x.value_));
    return x;
}

HBReal HBReal::Floor(HBReal x) {
    if (x.kind_ == Kind::Finite) return HBReal(std::floor(x.value_));
    return x;
}

HBReal HBReal::Pow(HBReal base, HBReal exponent) {
    if (!BothFinite(base, exponent)) return PowExtended(base, exponent);
    const double r = std::pow(base.value_, exponent.value_);
    if (std::isfinite(r)) return HBReal(r);
    if (std::fabs(base.value_) < kTiny && exponent.value_ > 0.0) return HBReal(0.0);
    // A negative base to a fractional power, 0 to a negative power, overflow.
    return kIndeterminate;
}

// --- Text ---------------------------------------------------------------------------

std::wstring HBReal::ToString(int precision) const {
    switch (kind_) {
        case Kind::Finite:
            break;
        case Kind::PlusInfinity:
            return L"infinity";
        case Kind::MinusInfinity:
            return L"-infinity";
        case Kind::Indeterminate:
            return L"indeterminate";
        default:
            return {};
    }
    if (std::fabs(value_) < kTiny) return L"0";
    // printf's %.*g: a negative precision means the default 6. A double has at
    // most 767 significant decimal digits, so a larger precision prints the same.
    if (precision < 0) precision = 6;
    if (precision > 800) precision = 800;
    char buffer[1200];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value_,
                                         std::chars_format::general, precision);
    if (ec != std::errc()) return {};
    return std::wstring(buffer, end);
}

// --- Angles -------------------------------------------------------------------------

namespace {

// Beyond this magnitude an angle is first reduced with fmod, so that the stepping
// loops below run a bounded number of times (and terminate at all when a step of
// 2 pi no longer changes the value).
constexpr double kStepLimit = 64 * kTwoPi;

bool NeedsStepping(HBReal x) { return x.IsFinite() && std::isfinite(x.GetValue()); }

HBReal ReduceLargeAngle(HBReal x) {
    if (std::fabs(x.GetValue()) > kStepLimit) return HBReal(std::fmod(x.GetValue(), kTwoPi));
    return x;
}

}  // namespace

HBReal HBReal::NormalizeAngle(HBReal x) {
    if (!NeedsStepping(x)) return x;
    x = ReduceLargeAngle(x);
    const HBReal two_pi(kTwoPi);
    while (x > two_pi) x -= two_pi;
    while (x < HBReal(0.0)) x += two_pi;
    return x;
}

HBReal HBReal::NormalizeAngleSigned(HBReal x) {
    if (!NeedsStepping(x)) return x;
    x = ReduceLargeAngle(x);
    const HBReal two_pi(kTwoPi);
    const HBReal pi(kPi);
    const HBReal minus_pi(-kPi);
    while (x > pi) x -= two_pi;
    while (x < minus_pi) x += two_pi;
    return x;
}

int HBReal::CompareAngles(HBReal a, HBReal b) {
    const HBReal n = NormalizeAngleSigned(a - b);
    const HBReal tolerance(1e-8);
    if (Abs(n) <= tolerance) return 0;
    if (Abs(Abs(n) - HBReal(kPi)) <= tolerance) return -2;
    return n > HBReal(0.0) ? 1 : -1;
}

bool HBReal::IsAngleBetween(HBReal x, HBReal a, HBReal b) {
    const int r1 = CompareAngles(a, b);
    const int r2 = CompareAngles(a, x);
    const int r3 = CompareAngles(x, b);
    if (r1 == -2) return false;  // opposite ends: no shorter arc
    if (r2 == 0 || r3 == 0) return true;
    return r1 == r2 && r2 == r3;
}

HBReal HBReal::DegreesToRadians(HBReal x) { return (x * HBReal(kPi)) * Reciprocal(HBReal(180)); }

HBReal HBReal::RadiansToDegrees(HBReal x) { return (x * HBReal(180)) * Reciprocal(HBReal(kPi)); }

}  // namespace qb
