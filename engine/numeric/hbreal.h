#pragma once

// HBReal: the engine's number. A double that may also be plus infinity, minus
// infinity or indeterminate; arithmetic, comparisons and elementary functions
// carry these cases through instead of failing. A plain value: no virtual
// operations, no heap storage, passed by value everywhere.
//
// Two comparison families, on purpose (callers name which one they mean):
//   - operator>, operator>= and operator!= compare the value fields only. A value
//     built from a kind carries a fixed value (plus infinity 1.0, minus infinity
//     -1.0, indeterminate 0.0), so plus infinity orders like 1.0 there.
//   - operator<, operator<= and operator== look at the kind: minus infinity <
//     finite < plus infinity, an infinity is <= (not <) itself, and an
//     indeterminate is never < or <= anything (but == another indeterminate).
// So !(a < b) is NOT a >= b, and !(a == b) is NOT a != b.
//
// A finite HBReal may hold a double that is NaN or an IEEE infinity (library
// functions outside their domain); nothing normalises that. IsBounded and
// IsNearlyZero reject such values.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>

namespace qb {

class HBReal {
  public:
    enum class Kind : int32_t {
        Finite = 0,
        PlusInfinity = 1,
        MinusInfinity = 2,
        Indeterminate = 3,
    };

    // Finite 0 (fills arrays).
    constexpr HBReal() = default;
    // Finite v (v itself may be NaN or an IEEE infinity; it stays finite-kind).
    constexpr HBReal(double v) : value_(v) {}
    // Finite n (any integer type; bool is excluded on purpose).
    template <std::integral T>
    requires(!std::same_as<T, bool>) constexpr HBReal(T n) : value_(static_cast<double>(n)) {}
    // The kind with its fixed value: plus infinity 1.0, minus infinity -1.0,
    // indeterminate 0.0, finite 0.0.
    constexpr HBReal(Kind k) : kind_(k), value_(FixedValue(k)) {}
    // Finite, parsed from the leading decimal number of the text: blanks, optional
    // sign, digits with an optional point, optional exponent. Parsing stops at the
    // first character that does not fit; no number gives 0. Hexadecimal, "inf" and
    // "nan" are not numbers here (they give 0); characters above U+007F end the
    // number. Independent of the C locale.
    explicit HBReal(const std::wstring& text);

    constexpr Kind GetKind() const { return kind_; }
    constexpr double GetValue() const { return value_; }

    // --- Predicates -------------------------------------------------------------
    constexpr bool IsFinite() const { return kind_ == Kind::Finite; }
    // Minus infinity, or finite and < 0 (so -0.0 is not negative).
    constexpr bool IsNegative() const {
        return kind_ == Kind::MinusInfinity || (kind_ == Kind::Finite && value_ < 0.0);
    }
    constexpr bool IsIndeterminate() const { return kind_ == Kind::Indeterminate; }
    constexpr bool IsInfinite() const {
        return kind_ == Kind::PlusInfinity || kind_ == Kind::MinusInfinity;
    }
    // Finite with |x| <= 10 000 000 (a NaN double is not bounded).
    bool IsBounded() const { return kind_ == Kind::Finite && std::fabs(value_) <= 1e7; }

    // --- Comparisons ------------------------------------------------------------
    // Same kind and equal values: two plus infinities are equal, so are two
    // indeterminates.
    friend constexpr bool operator==(HBReal a, HBReal b) {
        return a.kind_ == b.kind_ && a.value_ == b.value_;
    }
    // Value field only.
    friend constexpr bool operator!=(HBReal a, HBReal b) { return !(a.value_ == b.value_); }
    friend constexpr bool operator>(HBReal a, HBReal b) { return a.value_ > b.value_; }
    friend constexpr bool operator>=(HBReal a, HBReal b) { return a.value_ >= b.value_; }
    // Kind-aware: minus infinity < finite < plus infinity; indeterminate is never
    // less; nothing is less than an equal infinity.
    friend constexpr bool operator<(HBReal a, HBReal b) {
        if (a.kind_ == Kind::Finite && b.kind_ == Kind::Finite) return a.value_ < b.value_;
        if (b.kind_ == Kind::PlusInfinity)
            return a.kind_ == Kind::Finite || a.kind_ == Kind::MinusInfinity;
        return a.kind_ == Kind::MinusInfinity && b.kind_ == Kind::Finite;
    }
    // Kind-aware: as "<", and an infinity is <= the same infinity; indeterminate
    // is never <=, not even to itself.
    friend constexpr bool operator<=(HBReal a, HBReal b) {
        if (a.kind_ == Kind::Finite && b.kind_ == Kind::Finite) return a.value_ <= b.value_;
        if (a.kind_ == Kind::MinusInfinity) return b.kind_ != Kind::Indeterminate;
        if (b.kind_ == Kind::PlusInfinity)
            return a.kind_ == Kind::Finite || a.kind_ == Kind::PlusInfinity;
        return false;
    }

    // --- Arithmetic -------------------------------------------------------------
    // Finite operands take the fast path; the extended cases are out of line.
    friend HBReal operator+(HBReal a, HBReal b) {
        if (BothFinite(a, b)) return HBReal(a.value_ + b.value_);
        return AddExtended(a, b);
    }
    friend HBReal operator-(HBReal a, HBReal b) {
        if (BothFinite(a, b)) return HBReal(a.value_ - b.value_);
        return SubtractExtended(a, b);
    }
    // A finite operand below 1e-12 in magnitude times an infinity is indeterminate.
    friend HBReal operator*(HBReal a, HBReal b) {
        if (BothFinite(a, b)) return HBReal(a.value_ * b.value_);
        return MultiplyExtended(a, b);
    }
    // Exactly a * Reciprocal(b): 0/0 is indeterminate, x/1e-13 is an infinity,
    // finite/infinity is 0, infinity/infinity is indeterminate.
    friend HBReal operator/(HBReal a, HBReal b) {
        if (BothFinite(a, b) && !(std::fabs(b.value_) < 1e-12))
            return HBReal(a.value_ * (1.0 / b.value_));
        return a * Reciprocal(b);
    }
    // Same as Negate.
    friend HBReal operator-(HBReal a) { return Negate(a); }

    // In place; assign the result and return true.
    bool operator+=(HBReal b) {
        *this = *this + b;
        return true;
    }
    bool operator-=(HBReal b) {
        *this = *this - b;
        return true;
    }

    // Finite v gives 0 - v (so -0.0 never appears from 0); infinities swap;
    // indeterminate stays.
    static HBReal Negate(HBReal x) {
        switch (x.kind_) {
            case Kind::Finite:
                return HBReal(0.0 - x.value_);
            case Kind::PlusInfinity:
                return HBReal(Kind::MinusInfinity);
            case Kind::MinusInfinity:
                return HBReal(Kind::PlusInfinity);
            default:
                return x;
        }
    }
    // |minus infinity| is plus infinity; |indeterminate| is indeterminate.
    static HBReal Abs(HBReal x) { return x.IsNegative() ? Negate(x) : x; }
    // Finite |x| < 1e-12 gives an infinity (minus when x < 0, so 1/0 and 1/-0.0 are
    // plus infinity); infinities give 0; indeterminate stays.
    static HBReal Reciprocal(HBReal x) {
        if (x.kind_ == Kind::Finite) {
            if (std::fabs(x.value_) < 1e-12)
                return HBReal(x.value_ < 0.0 ? Kind::MinusInfinity : Kind::PlusInfinity);
            return HBReal(1.0 / x.value_);
        }
        if (x.IsInfinite()) return HBReal(0.0);
        return x;
    }
    // 1 above 1e-12 (by value, so plus infinity gives 1), -1 below -1e-12
    // (kind-aware, so minus infinity gives -1), else 0 (indeterminate gives 0).
    static int Sign(HBReal x) {
        if (x > HBReal(1e-12)) return 1;
        if (x < HBReal(-1e-12)) return -1;
        return 0;
    }
    // Finite atan2 of the value fields; an infinity enters as +-1.0.
    static HBReal Atan2(HBReal y, HBReal x) { return HBReal(std::atan2(y.value_, x.value_)); }

    // --- Elementary functions (hbreal.cpp) ---------------------------------------
    // Infinities follow the limits of the function; indeterminate passes through;
    // results outside the function's domain are indeterminate.
    static HBReal Log(HBReal x);  // |x| < 1e-12: minus infinity; x < 0: indeterminate
    static HBReal Exp(HBReal x);
    static HBReal Sqrt(HBReal x);  // |x| < 1e-12: 0; x < 0: indeterminate
    static HBReal Sin(HBReal x);   // infinities: indeterminate
    static HBReal Cos(HBReal x);   // infinities: indeterminate
    static HBReal Tan(HBReal x);   // within 1e-12 of an odd multiple of pi/2: plus infinity
    static HBReal Sinh(HBReal x);
    static HBReal Cosh(HBReal x);
    static HBReal Tanh(HBReal x);  // +-infinity: +-1
    static HBReal ASin(HBReal x);  // clamps [-1 - 1e-12, 1 + 1e-12]; beyond: indeterminate
    static HBReal ACos(HBReal x);  // clamps [-1 - 1e-12, 1 + 1e-12]; beyond: indeterminate
    static HBReal ATan(HBReal x);  // +-infinity: +-pi/2
    static HBReal ASinh(HBReal x);
    static HBReal ACosh(HBReal x);
    static HBReal ATanh(HBReal x);
    static HBReal Ceil(HBReal x);
    static HBReal Floor(HBReal x);
    static HBReal Pow(HBReal base, HBReal exponent);

    // --- Text -------------------------------------------------------------------
    // Finite |x| < 1e-12: "0"; finite: printf "%1.*g" (C locale, C99 exponent form
    // "1e+20"); "infinity", "-infinity", "indeterminate".
    std::wstring ToString(int precision) const;

    // --- Angles (radians) -----------------------------------------------------------
    // Into [0, 2 pi] by steps of 2 pi (2 pi itself stays). Infinities and
    // indeterminate are returned unchanged.
    static HBReal NormalizeAngle(HBReal x);
    // Into [-pi, pi] by steps of 2 pi (pi and -pi stay). Infinities and
    // indeterminate are returned unchanged.
    static HBReal NormalizeAngleSigned(HBReal x);
    // 0: same direction (within 1e-8); -2: opposite; 1: a lies counter-clockwise
    // of b by less than pi; -1: clockwise.
    static int CompareAngles(HBReal a, HBReal b);
    // True when x lies on the shorter arc between a and b (ends included, within
    // 1e-8); false when a and b are opposite.
    static bool IsAngleBetween(HBReal x, HBReal a, HBReal b);
    static HBReal DegreesToRadians(HBReal x);
    static HBReal RadiansToDegrees(HBReal x);

  private:
    static constexpr double FixedValue(Kind k) {
        return k == Kind::PlusInfinity ? 1.0 : k == Kind::MinusInfinity ? -1.0 : 0.0;
    }
    static constexpr bool BothFinite(HBReal a, HBReal b) {
        return (static_cast<int32_t>(a.kind_) | static_cast<int32_t>(b.kind_)) == 0;
    }
    static HBReal AddExtended(HBReal a, HBReal b);
    static HBReal SubtractExtended(HBReal a, HBReal b);
    static HBReal MultiplyExtended(HBReal a, HBReal b);

    Kind kind_ = Kind::Finite;
    double value_ = 0.0;
};

static_assert(std::is_trivially_copyable_v<HBReal>);
static_assert(sizeof(HBReal) == 16 && alignof(HBReal) == alignof(double));
static_assert(std::is_standard_layout_v<HBReal>);

// |x| < 1e-8 by the kind-aware "<": only finite values pass.
inline bool IsNearlyZero(HBReal x) { return HBReal::Abs(x) < HBReal(1e-8); }

// A coordinate pair, or the x and y ranges of a rectangle.
struct HBRealPair {
    HBReal first;
    HBReal second;

    constexpr HBRealPair() = default;
    constexpr HBRealPair(HBReal f, HBReal s) : first(f), second(s) {}
};

// A closed range; the default is [0, 1].
struct HBRealInterval {
    HBReal lower = HBReal(0.0);
    HBReal upper = HBReal(1.0);

    constexpr HBRealInterval() = default;
    constexpr HBRealInterval(HBReal lo, HBReal hi) : lower(lo), upper(hi) {}
};

static_assert(std::is_trivially_copyable_v<HBRealPair>);
static_assert(std::is_trivially_copyable_v<HBRealInterval>);

}  // namespace qb
