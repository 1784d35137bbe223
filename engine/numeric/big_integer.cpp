#include "engine/numeric/big_integer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <numeric>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/numeric/byte_stream.h"
#include "engine/numeric/gmp_digit_kernels.h"

namespace qb {
namespace {

using Digit = BigInteger::Digit;

constexpr int kEqual = BigInteger::kEqual;
constexpr int kGreater = BigInteger::kGreater;
constexpr int kLess = BigInteger::kLess;

// Nine decimal digits per step when converting to and from text: 10^9 < 2^30, so
// every intermediate value of the digit loops fits 64 bits.
constexpr std::uint32_t kBillion = 1000000000;
constexpr std::size_t kBillionDigits = 9;

// A decimal number with more significant digits than this is at least
// 10^315653 > 65536^65535: it cannot be held, whatever its digits.
constexpr std::size_t kMaxDecimalDigits = 315653;

// Decimal texts at least this long are read through GMP (the length of
// gmp_kernels::kTextThreshold digits).
constexpr std::size_t kGmpTextDigits = gmp_kernels::kTextThreshold * 4816 / 1000;

// Working limbs for a product, a division or a text conversion: on the stack when
// small.
template <typename Limb>
class Scratch {
public:
    explicit Scratch(std::size_t n) {
        if (n > kStackBytes / sizeof(Limb)) {
            heap_.reset(new Limb[n]);
            data_ = heap_.get();
        }
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    Limb* data() { return data_; }

private:
    static constexpr std::size_t kStackBytes = 320;
    Limb stack_[kStackBytes / sizeof(Limb)];
    std::unique_ptr<Limb[]> heap_;
    Limb* data_ = stack_;
};

int CompareDigits(const Digit* a, const Digit* b, std::size_t n) {
    for (std::size_t i = n; i-- > 0;) {
        if (a[i] != b[i]) return a[i] > b[i] ? kGreater : kLess;
    }
    return kEqual;
}

// The kernels below work on limbs of 16 bits (the stored digits) or, for long
// operands, of 32 bits (two digits packed), with intermediate values of twice the
// width. Both are the same algorithms in base 2^16 or 2^32; the wider limbs need a
// quarter of the steps.
template <typename Limb>
struct LimbTraits;
template <>
struct LimbTraits<std::uint16_t> {
    using Wide = std::uint32_t;
};
template <>
struct LimbTraits<std::uint32_t> {
    using Wide = std::uint64_t;
};

// Operands with at least this many digits go through 32-bit limbs.
constexpr std::size_t kPackedThreshold = 8;

// r[0, n + m) = a[0, n) * b[0, m), schoolbook, one row per limb of b. r must not
// overlap a or b. Every step fits the wide type: (B-1)^2 + 2 (B-1) < B^2.
template <typename Limb>
void MultiplyLimbs(const Limb* a, std::size_t n, const Limb* b, std::size_t m, Limb* r) {
    using Wide = typename LimbTraits<Limb>::Wide;
    constexpr int kBits = 8 * sizeof(Limb);
    std::fill(r, r + n, Limb{0});
    for (std::size_t i = 0; i < m; ++i) {
        const Wide bi = b[i];
        Wide carry = 0;
        if (bi != 0) {
            Limb* row = r + i;
            for (std::size_t k = 0; k < n; ++k) {
                const Wide t = a[k] * bi + row[k] + carry;
                row[k] = static_cast<Limb>(t);
                carry = t >> kBits;
            }
        }
        r[i + n] = static_cast<Limb>(carry);
    }
}

// Long division with normalisation (Knuth, TAOCP vol. 2, 4.3.1, algorithm D):
// q[0, un - vn + 1) = u / v and r[0, vn) = u mod v, for vn >= 2, a non-zero top
// limb of v and un >= vn. q and r must not overlap u or v.
template <typename Limb>
void DivideLimbs(const Limb* u, std::size_t un, const Limb* v, std::size_t vn, Limb* q, Limb* r) {
    using Wide = typename LimbTraits<Limb>::Wide;
    constexpr int kBits = 8 * sizeof(Limb);
    constexpr Wide kBase = Wide{1} << kBits;
    constexpr Wide kMask = kBase - 1;

    // Normalise by a shift so that the divisor's top limb has its high bit set;
    // the quotient limb estimate is then at most two too large.
    const int s = std::countl_zero(v[vn - 1]);
    Scratch<Limb> vbuf(vn);
    Scratch<Limb> ubuf(un + 1);
    Limb* nv = vbuf.data();
    Limb* nu = ubuf.data();
    if (s > 0) {
        for (std::size_t i = vn - 1; i > 0; --i) {
            nv[i] = static_cast<Limb>((Wide{v[i]} << s) | (v[i - 1] >> (kBits - s)));
        }
        nv[0] = static_cast<Limb>(Wide{v[0]} << s);
        nu[un] = static_cast<Limb>(u[un - 1] >> (kBits - s));
        for (std::size_t i = un - 1; i > 0; --i) {
            nu[i] = static_cast<Limb>((Wide{u[i]} << s) | (u[i - 1] >> (kBits - s)));
        }
        nu[0] = static_cast<Limb>(Wide{u[0]} << s);
    } else {
        std::copy_n(v, vn, nv);
        std::copy_n(u, un, nu);
        nu[un] = 0;
    }

    const Wide vt = nv[vn - 1];
    const Wide vs = nv[vn - 2];
    for (std::size_t j = un - vn + 1; j-- > 0;) {
        const std::size_t t = j + vn;
        // Estimate the quotient limb from the top two limbs of the window.
        Wide qhat;
        Wide rhat;
        if (nu[t] == vt) {
            qhat = kMask;
            rhat = nu[t - 1] + vt;
        } else {
            const Wide top = (Wide{nu[t]} << kBits) | nu[t - 1];
            qhat = top / vt;
            rhat = top % vt;
        }
        // Correct it with the third limb (at most twice).
        while (rhat < kBase && qhat * vs > ((rhat << kBits) | nu[t - 2])) {
            --qhat;
            rhat += vt;
        }
        // Subtract qhat * v from the window.
        Wide borrow = 0;
        Wide carry = 0;
        Limb* w = nu + j;
        for (std::size_t i = 0; i < vn; ++i) {
            const Wide p = qhat * nv[i] + carry;
            carry = p >> kBits;
            const Wide d = w[i] - (p & kMask) - borrow;
            w[i] = static_cast<Limb>(d);
            borrow = (d >> kBits) & 1;
        }
        const Wide d = nu[t] - carry - borrow;
        nu[t] = static_cast<Limb>(d);
        // Rarely the estimate was still one too large: add v back.
        if ((d >> kBits) & 1) {
            --qhat;
            Wide c = 0;
            for (std::size_t i = 0; i < vn; ++i) {
                const Wide sum = Wide{w[i]} + nv[i] + c;
                w[i] = static_cast<Limb>(sum);
                c = sum >> kBits;
            }
            nu[t] = static_cast<Limb>(nu[t] + c);
        }
        q[j] = static_cast<Limb>(qhat);
    }

    // The remainder is the low part of the window, shifted back.
    if (s > 0) {
        for (std::size_t i = 0; i < vn; ++i) {
            r[i] = static_cast<Limb>((nu[i] >> s) | (Wide{nu[i + 1]} << (kBits - s)));
        }
    } else {
        std::copy_n(nu, vn, r);
    }
}

// Packs n 16-bit digits into (n + 1) / 2 32-bit limbs, least significant first.
std::size_t Pack(const Digit* d, std::size_t n, std::uint32_t* out) {
    const std::size_t limbs = (n + 1) / 2;
    for (std::size_t i = 0; i < n / 2; ++i) {
        out[i] = d[2 * i] | (static_cast<std::uint32_t>(d[2 * i + 1]) << 16);
    }
    if (n % 2 != 0) out[limbs - 1] = d[n - 1];
    return limbs;
}

void Unpack(const std::uint32_t* limbs, std::size_t n, Digit* out) {
    for (std::size_t i = 0; i < n; ++i) {
        out[2 * i] = static_cast<Digit>(limbs[i]);
        out[2 * i + 1] = static_cast<Digit>(limbs[i] >> 16);
    }
}

// Operands of up to this many digits (four 64-bit words, some 77 decimal digits: the
// coefficients of most expanded products) are multiplied here on 64-bit words. At these
// sizes the product itself takes a few nanoseconds; the call into GMP, with the copies
// into its limbs and back, took longer than that.
constexpr std::size_t kShortWords = 4;
constexpr std::size_t kShortDigits = 4 * kShortWords;

__extension__ typedef unsigned __int128 WordProduct;

// The top word of a number: its last k digits (1 to 4), d[0] the lowest.
std::uint64_t TopWord(const Digit* d, std::size_t k) {
    std::uint64_t word = 0;
    for (std::size_t i = k; i-- > 0;) word = (word << 16) | d[i];
    return word;
}

// The top word of a number with whole words below it: one eight-byte load that ends at
// its last digit, shifted down past the digits of the word below.
std::uint64_t TopWordAfterWholeWords(const Digit* d, std::size_t k) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t word;
        std::memcpy(&word, d + k - 4, sizeof word);
        return word >> (16 * (4 - k));
    } else {
        return TopWord(d, k);
    }
}

// Copies `count` whole words (a number known to the compiler, so that the copy is a few
// moves rather than a call) between digits and words, least significant first.
template <std::size_t count>
void DigitsToWords(const Digit* d, std::uint64_t* words) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(words, d, count * sizeof(std::uint64_t));
    } else {
        for (std::size_t i = 0; i < count; ++i) words[i] = TopWord(d + 4 * i, 4);
    }
}

template <std::size_t count>
void WordsToDigits(const std::uint64_t* words, Digit* d) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(d, words, count * sizeof(std::uint64_t));
    } else {
        for (std::size_t i = 0; i < 4 * count; ++i) d[i] = static_cast<Digit>(words[i / 4] >> (16 * (i % 4)));
    }
}

// r[0, n + m) = a[0, n) * b[0, m) for an a of XN words (4 XN - 3 to 4 XN digits) and a b
// of YN words, schoolbook on 64-bit words straight from the digits and back into r. The
// sizes are known to the compiler, which unrolls every loop.
template <std::size_t XN, std::size_t YN>
void MultiplyWords(const Digit* a, std::size_t n, const Digit* b, std::size_t m, Digit* r) {
    std::uint64_t x[XN];
    std::uint64_t y[YN];
    const auto top = [](const Digit* d, std::size_t k, auto words) {
        if constexpr (decltype(words)::value > 1) {
            return TopWordAfterWholeWords(d, k);
        } else {
            return TopWord(d, k);
        }
    };
    DigitsToWords<XN - 1>(a, x);
    x[XN - 1] = top(a + 4 * (XN - 1), n - 4 * (XN - 1), std::integral_constant<std::size_t, XN>{});
    DigitsToWords<YN - 1>(b, y);
    y[YN - 1] = top(b + 4 * (YN - 1), m - 4 * (YN - 1), std::integral_constant<std::size_t, YN>{});

    std::uint64_t z[XN + YN];
    std::uint64_t carry = 0;
    for (std::size_t k = 0; k < XN; ++k) {
        const WordProduct t = WordProduct{x[k]} * y[0] + carry;
        z[k] = static_cast<std::uint64_t>(t);
        carry = static_cast<std::uint64_t>(t >> 64);
    }
    z[XN] = carry;
    for (std::size_t i = 1; i < YN; ++i) {
        carry = 0;
        for (std::size_t k = 0; k < XN; ++k) {
            const WordProduct t = WordProduct{x[k]} * y[i] + z[i + k] + carry;
            z[i + k] = static_cast<std::uint64_t>(t);
            carry = static_cast<std::uint64_t>(t >> 64);
        }
        z[i + XN] = carry;
    }

    // Every word goes out whole: r has room for them (ProductRoom), and the digits above
    // the product's n + m are zero.
    WordsToDigits<XN + YN>(z, r);
}

using ShortKernel = void (*)(const Digit*, std::size_t, const Digit*, std::size_t, Digit*);

// The kernel for an a of xn >= yn words at [xn - 1][yn - 1].
constexpr ShortKernel kShortKernels[kShortWords][kShortWords] = {
    {MultiplyWords<1, 1>, nullptr, nullptr, nullptr},
    {MultiplyWords<2, 1>, MultiplyWords<2, 2>, nullptr, nullptr},
    {MultiplyWords<3, 1>, MultiplyWords<3, 2>, MultiplyWords<3, 3>, nullptr},
    {MultiplyWords<4, 1>, MultiplyWords<4, 2>, MultiplyWords<4, 3>, MultiplyWords<4, 4>},
};

// r[0, n + m) = a[0, n) * b[0, m) for kShortDigits >= n >= m; r has room for
// ProductRoom(n, m) digits.
void MultiplyShort(const Digit* a, std::size_t n, const Digit* b, std::size_t m, Digit* r) {
    kShortKernels[(n + 3) / 4 - 1][(m + 3) / 4 - 1](a, n, b, m, r);
}

// The digits MultiplyDigits writes for n >= m digits: short products are stored a whole
// 64-bit word at a time, the top word's zero digits too.
std::size_t ProductRoom(std::size_t n, std::size_t m) {
    return n <= kShortDigits ? 4 * ((n + 3) / 4 + (m + 3) / 4) : n + m;
}

// r[0, n + m) = a[0, n) * b[0, m) for n >= m; r overlaps neither and has room for
// ProductRoom(n, m) digits.
void MultiplyDigits(const Digit* a, std::size_t n, const Digit* b, std::size_t m, Digit* r) {
    if (n <= kShortDigits) {
        MultiplyShort(a, n, b, m, r);
        return;
    }
    if (m >= gmp_kernels::kMultiplyThreshold) {
        gmp_kernels::Multiply(a, n, b, m, r);
        return;
    }
    if (m < kPackedThreshold) {
        MultiplyLimbs(a, n, b, m, r);
        return;
    }
    const std::size_t pn = (n + 1) / 2;
    const std::size_t pm = (m + 1) / 2;
    Scratch<std::uint32_t> work(pn + pm + pn + pm);
    std::uint32_t* pa = work.data();
    std::uint32_t* pb = pa + pn;
    std::uint32_t* pr = pb + pm;
    Pack(a, n, pa);
    Pack(b, m, pb);
    MultiplyLimbs(pa, pn, pb, pm, pr);
    // The product has at most n + m digits; the limbs above are zero.
    Scratch<Digit> wide(2 * (pn + pm));
    Unpack(pr, pn + pm, wide.data());
    std::copy_n(wide.data(), n + m, r);
}

// q[0, un - vn + 1) = u / v and r[0, vn) = u mod v, as DivideLimbs on digits.
void DivideDigits(const Digit* u, std::size_t un, const Digit* v, std::size_t vn, Digit* q,
                  Digit* r) {
    if (vn >= gmp_kernels::kDivideThreshold) {
        gmp_kernels::Divide(u, un, v, vn, q, r);
        return;
    }
    if (vn < kPackedThreshold) {
        DivideLimbs(u, un, v, vn, q, r);
        return;
    }
    const std::size_t pu = (un + 1) / 2;
    const std::size_t pv = (vn + 1) / 2;
    const std::size_t pq = pu - pv + 1;
    Scratch<std::uint32_t> work(pu + pv + pq + pv);
    std::uint32_t* lu = work.data();
    std::uint32_t* lv = lu + pu;
    std::uint32_t* lq = lv + pv;
    std::uint32_t* lr = lq + pq;
    Pack(u, un, lu);
    Pack(v, vn, lv);
    DivideLimbs(lu, pu, lv, pv, lq, lr);
    // Quotient and remainder fit their digit counts; the digits above are zero.
    Scratch<Digit> wide(2 * std::max(pq, pv));
    Unpack(lq, pq, wide.data());
    std::copy_n(wide.data(), un - vn + 1, q);
    Unpack(lr, pv, wide.data());
    std::copy_n(wide.data(), vn, r);
}

// Packs n 16-bit digits into (n + 3) / 4 64-bit limbs, least significant first.
std::size_t PackWide(const Digit* d, std::size_t n, std::uint64_t* out) {
    const std::size_t limbs = (n + 3) / 4;
    std::fill(out, out + limbs, std::uint64_t{0});
    for (std::size_t i = 0; i < n; ++i) out[i / 4] |= std::uint64_t{d[i]} << (16 * (i % 4));
    return limbs;
}

// Greatest common divisor of two odd values in 64-bit limbs (trimmed, least
// significant first) by binary subtraction (Knuth, algorithm B): the larger
// becomes the difference, which is even, and loses its factors of two, until the
// two meet. Overwrites both arrays; the result is one of them.
std::span<const std::uint64_t> OddGcdLimbs(std::uint64_t* a, std::size_t an, std::uint64_t* b,
                                           std::size_t bn) {
    for (;;) {
        if (an == 1 && bn == 1) {
            a[0] = std::gcd(a[0], b[0]);
            return {a, 1};
        }
        int c = an == bn ? 0 : (an > bn ? 1 : -1);
        for (std::size_t i = an; c == 0 && i-- > 0;) {
            if (a[i] != b[i]) c = a[i] > b[i] ? 1 : -1;
        }
        if (c == 0) return {a, an};
        if (c < 0) {
            std::swap(a, b);
            std::swap(an, bn);
        }
        std::uint64_t borrow = 0;
        for (std::size_t i = 0; i < bn; ++i) {
            const std::uint64_t x = a[i];
            const std::uint64_t d = x - b[i];
            const std::uint64_t out = (x < b[i]) | (d < borrow);
            a[i] = d - borrow;
            borrow = out;
        }
        for (std::size_t i = bn; borrow != 0 && i < an; ++i) {
            borrow = a[i] == 0;
            --a[i];
        }
        // The difference is even and not zero.
        std::size_t skip = 0;
        while (a[skip] == 0) ++skip;
        const int s = std::countr_zero(a[skip]);
        const std::size_t n = an - skip;
        if (s == 0) {
            std::memmove(a, a + skip, n * sizeof a[0]);
        } else {
            for (std::size_t i = 0; i + 1 < n; ++i) {
                a[i] = (a[i + skip] >> s) | (a[i + skip + 1] << (64 - s));
            }
            a[n - 1] = a[n - 1 + skip] >> s;
        }
        an = n;
        while (an > 1 && a[an - 1] == 0) --an;
    }
}

// Divides the 32-bit limbs d[0, n) by 10^9 in place, lowers n past leading zeros
// (keeping one limb) and returns the remainder. The constant divisor compiles to
// multiplications.
std::uint32_t DivideByBillion(std::uint32_t* d, std::size_t& n) {
    std::uint64_t rem = 0;
    for (std::size_t i = n; i-- > 0;) {
        const std::uint64_t t = (rem << 32) | d[i];
        d[i] = static_cast<std::uint32_t>(t / kBillion);
        rem = t % kBillion;
    }
    while (n > 1 && d[n - 1] == 0) --n;
    return static_cast<std::uint32_t>(rem);
}

bool IsDecimalDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The start of a text for an error message, other than printable ASCII as '?'.
std::string Excerpt(std::wstring_view text) {
    constexpr std::size_t kLimit = 40;
    std::string out;
    for (wchar_t c : text.substr(0, kLimit)) {
        out.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
    }
    if (text.size() > kLimit) out += "...";
    return out;
}

}  // namespace

// --- Construction and storage --------------------------------------------------

BigInteger::BigInteger(std::int16_t value) noexcept : BigInteger() {
    const std::int32_t v = value;
    inline_[0] = static_cast<Digit>(v < 0 ? -v : v);
    if (v < 0) flags_ = kSignBit;
}

BigInteger::BigInteger(Digit digit, bool negative) noexcept : BigInteger() {
    inline_[0] = digit;
    if (negative && digit != 0) flags_ = kSignBit;
}

BigInteger::BigInteger(std::int32_t value) noexcept : BigInteger() {
    const std::int64_t v = value;
    SetUInt64(static_cast<std::uint64_t>(v < 0 ? -v : v));
    if (v < 0) flags_ = kSignBit;
}

BigInteger::BigInteger(std::wstring_view text) : BigInteger() {
    std::optional<BigInteger> parsed = ParseDecimal(text);
    if (!parsed) throw DecimalTextError("not a decimal integer: \"" + Excerpt(text) + "\"");
    *this = std::move(*parsed);
}

std::optional<BigInteger> BigInteger::FromText(std::wstring_view text) {
    return ParseDecimal(text);
}

BigInteger BigInteger::FromInt64(std::int64_t value) noexcept {
    BigInteger r;
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    r.SetUInt64(magnitude);
    if (value < 0) r.flags_ = kSignBit;
    return r;
}

BigInteger BigInteger::FromDigits(std::span<const Digit> digits, bool negative) {
    if (digits.size() > kMaxDigits) throw std::length_error("BigInteger: too many digits");
    BigInteger r;
    if (digits.empty()) return r;
    r.Reserve(digits.size(), false);
    std::copy(digits.begin(), digits.end(), r.Data());
    r.SetTrimmedCount(digits.size());
    r.SetNegative(negative);
    r.ClearZeroSign();
    return r;
}

BigInteger::BigInteger(const BigInteger& other) : flags_(other.flags_), count_(other.count_) {
    if (count_ > kInlineDigits) {
        heap_ = new Digit[count_];
        capacity_ = count_;
    }
    std::copy_n(other.Data(), count_, Data());
}

BigInteger::BigInteger(BigInteger&& other) noexcept
    : flags_(other.flags_), count_(other.count_), capacity_(other.capacity_) {
    if (other.IsInline()) {
        std::copy_n(other.inline_, count_, inline_);
    } else {
        heap_ = other.heap_;
        other.capacity_ = kInlineDigits;
        other.SetZero();
        other.flags_ = 0;
    }
}

BigInteger& BigInteger::operator=(const BigInteger& other) {
    if (this == &other) return *this;
    Reserve(other.count_, false);
    std::copy_n(other.Data(), other.count_, Data());
    count_ = other.count_;
    flags_ = other.flags_;
    return *this;
}

BigInteger& BigInteger::operator=(BigInteger&& other) noexcept {
    if (this == &other) return *this;
    flags_ = other.flags_;
    count_ = other.count_;
    if (other.IsInline()) {
        // Fits any buffer this already has.
        std::copy_n(other.inline_, other.count_, Data());
    } else {
        if (!IsInline()) delete[] heap_;
        heap_ = other.heap_;
        capacity_ = other.capacity_;
        other.capacity_ = kInlineDigits;
        other.SetZero();
        other.flags_ = 0;
    }
    return *this;
}

void BigInteger::Reserve(std::size_t n, bool keep) {
    if (n <= capacity_) return;
    const std::size_t capacity = std::max<std::size_t>(n, capacity_ + capacity_ / 2);
    Digit* p = new Digit[capacity];
    if (keep) std::copy_n(Data(), count_, p);
    if (!IsInline()) delete[] heap_;
    heap_ = p;
    capacity_ = static_cast<std::uint32_t>(capacity);
}

void BigInteger::SetTrimmedCount(std::size_t n) {
    const Digit* d = Data();
    while (n > 1 && d[n - 1] == 0) --n;
    count_ = static_cast<std::uint16_t>(n);
}

void BigInteger::AppendDigit(Digit d) {
    if (count_ >= kMaxDigits) {
        SetSpecialCode(kOverflowCode);
        return;
    }
    Reserve(count_ + 1u, true);
    Data()[count_] = d;
    ++count_;
}

void BigInteger::SetUInt64(std::uint64_t magnitude) {
    Digit* d = Data();  // always room for four digits
    for (std::size_t i = 0; i < 4; ++i) d[i] = static_cast<Digit>(magnitude >> (16 * i));
    SetTrimmedCount(4);
}

std::uint64_t BigInteger::LowUInt64() const {
    const Digit* d = Data();
    std::uint64_t v = 0;
    for (std::size_t i = std::min<std::size_t>(count_, 4); i-- > 0;) v = (v << 16) | d[i];
    return v;
}

// --- Comparisons -------------------------------------------------------------------

int BigInteger::CompareMagnitude(const BigInteger& other) const {
    if (count_ != other.count_) return count_ > other.count_ ? kGreater : kLess;
    return CompareDigits(Data(), other.Data(), count_);
}

int BigInteger::Compare(const BigInteger& other) const {
    if (IsSpecial() || other.IsSpecial()) {
        const int a = SpecialCode();
        const int b = other.SpecialCode();
        return a == b ? kEqual : (a > b ? kGreater : kLess);
    }
    const bool neg = IsNegative();
    if (neg != other.IsNegative()) return neg ? kLess : kGreater;
    const int c = CompareMagnitude(other);
    if (!neg || c == kEqual) return c;
    return c == kGreater ? kLess : kGreater;
}

int BigInteger::CompareMagnitudeSmall(Digit v) const {
    if (count_ >= 2) return kGreater;
    const Digit d = Data()[0];
    return d == v ? kEqual : (d > v ? kGreater : kLess);
}

int BigInteger::CompareSmall(std::int16_t v) const {
    if (IsSpecial()) return kGreater;
    if (!IsNegative()) return v < 0 ? kGreater : CompareMagnitudeSmall(static_cast<Digit>(v));
    if (v >= 0) return kLess;
    const int c = CompareMagnitudeSmall(static_cast<Digit>(-static_cast<std::int32_t>(v)));
    return c == kEqual ? kEqual : (c == kGreater ? kLess : kGreater);
}

// --- Sums ----------------------------------------------------------------------------

void BigInteger::AddMagnitude(const BigInteger& other) {
    const std::size_t m = other.count_;
    std::size_t n = count_;
    if (n < m) {
        Reserve(m, true);
        std::fill(Data() + n, Data() + m, Digit{0});
        count_ = static_cast<std::uint16_t>(m);
        n = m;
    }
    Digit* a = Data();
    const Digit* b = other.Data();
    std::uint32_t carry = 0;
    std::size_t i = 0;
    for (; i < m; ++i) {
        const std::uint32_t t = a[i] + static_cast<std::uint32_t>(b[i]) + carry;
        a[i] = static_cast<Digit>(t);
        carry = t >> 16;
    }
    for (; carry != 0 && i < n; ++i) {
        a[i] = static_cast<Digit>(a[i] + 1);
        carry = a[i] == 0 ? 1 : 0;
    }
    if (carry != 0) AppendDigit(1);
}

void BigInteger::SubtractMagnitude(const BigInteger& other) {
    Digit* a = Data();
    const Digit* b = other.Data();
    const std::size_t m = other.count_;
    std::uint32_t borrow = 0;
    std::size_t i = 0;
    for (; i < m; ++i) {
        const std::uint32_t t = a[i] - static_cast<std::uint32_t>(b[i]) - borrow;
        a[i] = static_cast<Digit>(t);
        borrow = (t >> 16) & 1;
    }
    for (; borrow != 0 && i < count_; ++i) {
        borrow = a[i] == 0 ? 1 : 0;
        a[i] = static_cast<Digit>(a[i] - 1);
    }
    SetTrimmedCount(count_);
}

void BigInteger::SubtractMagnitudeFrom(const BigInteger& other) {
    const std::size_t m = other.count_;
    const std::size_t n = count_;
    Reserve(m, true);
    Digit* a = Data();
    const Digit* b = other.Data();
    std::fill(a + n, a + std::max(n, m), Digit{0});
    std::uint32_t borrow = 0;
    for (std::size_t i = 0; i < m; ++i) {
        const std::uint32_t t = b[i] - static_cast<std::uint32_t>(a[i]) - borrow;
        a[i] = static_cast<Digit>(t);
        borrow = (t >> 16) & 1;
    }
    SetTrimmedCount(m);
}

void BigInteger::AddSigned(const BigInteger& other, bool otherNegative) {
    if (IsSpecial()) return;
    if (other.IsSpecial()) {
        SetSpecialCode(other.SpecialCode());
        return;
    }
    const bool negative = IsNegative();
    if (count_ <= 3 && other.count_ <= 3) {
        // Both below 2^48: the signed sum fits 64 bits.
        const auto x = static_cast<std::int64_t>(LowUInt64());
        const auto y = static_cast<std::int64_t>(other.LowUInt64());
        const std::int64_t sum = (negative ? -x : x) + (otherNegative ? -y : y);
        SetUInt64(static_cast<std::uint64_t>(sum < 0 ? -sum : sum));
        SetNegative(sum < 0);
        return;
    }
    if (negative == otherNegative) {
        AddMagnitude(other);
        return;
    }
    // Opposite signs: the larger magnitude keeps its sign; equal ones give +0.
    const int c = CompareMagnitude(other);
    if (c == kGreater || (c == kEqual && !negative)) {
        SubtractMagnitude(other);
    } else {
        SubtractMagnitudeFrom(other);
        SetNegative(otherNegative);
    }
    ClearZeroSign();
}

BigInteger& BigInteger::operator+=(const BigInteger& other) {
    AddSigned(other, other.IsNegative());
    return *this;
}

BigInteger& BigInteger::operator-=(const BigInteger& other) {
    // Subtracting a zero adds it (its sign does not flip).
    const bool flip = other.count_ > 1 || other.Data()[0] != 0;
    AddSigned(other, other.IsNegative() != flip);
    return *this;
}

// --- Products --------------------------------------------------------------------------

void BigInteger::MultiplyInto(const BigInteger& a, const BigInteger& b, BigInteger& out) {
    if (a.IsSpecial()) {
        out = a;
    } else if (b.IsSpecial()) {
        out = a;
        out.SetSpecialCode(b.SpecialCode());
    } else if (std::size_t{a.count_} + b.count_ >= kMaxDigits) {
        // The product could need 65535 digits: mark it instead of computing it.
        out = a;
        out.SetSpecialCode(kOverflowCode);
    } else if (a.count_ <= 2 && b.count_ <= 2) {
        out.SetUInt64(a.LowUInt64() * b.LowUInt64());
        out.flags_ = a.flags_;
    } else if (b.count_ == 1) {
        out = a;
        out.MultiplySmall(b.Data()[0]);
    } else if (a.count_ == 1) {
        out = b;
        out.flags_ = a.flags_;
        out.MultiplySmall(a.Data()[0]);
    } else {
        // The longer operand runs in the inner loop.
        const BigInteger& x = a.count_ >= b.count_ ? a : b;
        const BigInteger& y = a.count_ >= b.count_ ? b : a;
        const std::size_t n = std::size_t{x.count_} + y.count_;
        out.Reserve(ProductRoom(x.count_, y.count_), false);
        MultiplyDigits(x.Data(), x.count_, y.Data(), y.count_, out.Data());
        out.SetTrimmedCount(n);
        out.flags_ = a.flags_;
    }
    out.SetNegative(a.IsNegative() != b.IsNegative());
    out.ClearZeroSign();
}

BigInteger& BigInteger::operator*=(const BigInteger& other) {
    if (other.count_ == 1 && !IsSpecial() && !other.IsSpecial() &&
        std::size_t{count_} + 1 < kMaxDigits) {
        // In place by one digit (also right when other is this).
        const bool negative = IsNegative() != other.IsNegative();
        MultiplySmall(other.Data()[0]);
        SetNegative(negative);
        ClearZeroSign();
        return *this;
    }
    BigInteger product;
    MultiplyInto(*this, other, product);
    *this = std::move(product);
    return *this;
}

BigInteger operator*(const BigInteger& a, const BigInteger& b) {
    BigInteger product;
    BigInteger::MultiplyInto(a, b, product);
    return product;
}

void BigInteger::MultiplySmall(Digit m) {
    if (m == 0) {
        SetZero();
        ClearZeroSign();
        return;
    }
    Digit* d = Data();
    std::uint32_t carry = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        const std::uint32_t t = d[i] * static_cast<std::uint32_t>(m) + carry;
        d[i] = static_cast<Digit>(t);
        carry = t >> 16;
    }
    if (carry != 0) AppendDigit(static_cast<Digit>(carry));
}

void BigInteger::MultiplyAddWord(std::uint32_t m, std::uint32_t add) {
    Digit* d = Data();
    std::uint64_t carry = add;
    for (std::size_t i = 0; i < count_; ++i) {
        const std::uint64_t t = std::uint64_t{d[i]} * m + carry;
        d[i] = static_cast<Digit>(t);
        carry = t >> 16;
    }
    while (carry != 0 && !IsSpecial()) {
        AppendDigit(static_cast<Digit>(carry));
        carry >>= 16;
    }
}

BigInteger::Digit BigInteger::DivideSmall(Digit m) {
    if (m == 0) {
        SetZero();
        ClearZeroSign();
        return 0;
    }
    if (m == 1) return 0;
    Digit* d = Data();
    std::uint32_t rem = 0;
    for (std::size_t i = count_; i-- > 0;) {
        const std::uint32_t t = (rem << 16) | d[i];
        d[i] = static_cast<Digit>(t / m);
        rem = t % m;
    }
    SetTrimmedCount(count_);
    ClearZeroSign();
    return static_cast<Digit>(rem);
}

void BigInteger::Double() {
    Digit* d = Data();
    Digit carry = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        const Digit out = static_cast<Digit>(d[i] >> 15);
        d[i] = static_cast<Digit>((d[i] << 1) | carry);
        carry = out;
    }
    if (carry != 0) AppendDigit(1);
}

void BigInteger::Halve() {
    ShiftRightBits(1);
    ClearZeroSign();
}

void BigInteger::ShiftRightBits(std::size_t bits) {
    const std::size_t skip = bits / 16;
    const int s = static_cast<int>(bits % 16);
    if (skip >= count_) {
        SetZero();
        return;
    }
    Digit* d = Data();
    const std::size_t n = count_ - skip;
    if (s == 0) {
        std::memmove(d, d + skip, n * sizeof(Digit));
    } else {
        for (std::size_t i = 0; i + 1 < n; ++i) {
            d[i] = static_cast<Digit>((d[i + skip] >> s) | (d[i + skip + 1] << (16 - s)));
        }
        d[n - 1] = static_cast<Digit>(d[n - 1 + skip] >> s);
    }
    SetTrimmedCount(n);
}

void BigInteger::ShiftLeftBits(std::size_t bits) {
    const std::size_t skip = bits / 16;
    const int s = static_cast<int>(bits % 16);
    const std::size_t n = count_;
    Reserve(n + skip + 1, true);
    Digit* d = Data();
    d[n + skip] = s == 0 ? 0 : static_cast<Digit>(d[n - 1] >> (16 - s));
    for (std::size_t i = n; i-- > 0;) {
        const Digit low = (s == 0 || i == 0) ? 0 : static_cast<Digit>(d[i - 1] >> (16 - s));
        d[i + skip] = static_cast<Digit>((d[i] << s) | low);
    }
    std::fill(d, d + skip, Digit{0});
    SetTrimmedCount(n + skip + 1);
}

std::size_t BigInteger::TrailingZeroBits() const {
    const Digit* d = Data();
    for (std::size_t i = 0; i < count_; ++i) {
        if (d[i] != 0) return 16 * i + static_cast<std::size_t>(std::countr_zero(d[i]));
    }
    return 0;
}

// --- Division --------------------------------------------------------------------------

void BigInteger::DivideWithRemainder(const BigInteger& a, const BigInteger& b, BigInteger& q,
                                     BigInteger& r) {
    const bool negative = a.IsNegative() != b.IsNegative();
    BigInteger quotient;
    BigInteger remainder;
    if (a.IsSpecial()) {
        quotient = a;
        remainder = b;
    } else if (b.IsSpecial()) {
        quotient = b;
        remainder = a;
    } else if (b.IsZero()) {
        // Quotient 0; the remainder keeps the dividend so that q * b + r = a.
        remainder = a;
    } else if (b.count_ == 1) {
        quotient = a;
        remainder = BigInteger(quotient.DivideSmall(b.Data()[0]), false);
    } else if (a.count_ < b.count_) {
        remainder = a;
    } else {
        const std::size_t qn = std::size_t{a.count_} - b.count_ + 1;
        quotient.Reserve(qn, false);
        remainder.Reserve(b.count_, false);
        DivideDigits(a.Data(), a.count_, b.Data(), b.count_, quotient.Data(), remainder.Data());
        quotient.SetTrimmedCount(qn);
        remainder.SetTrimmedCount(b.count_);
    }
    quotient.SetNegative(negative);
    quotient.ClearZeroSign();
    remainder.SetNegative(negative);
    remainder.ClearZeroSign();
    q = std::move(quotient);
    r = std::move(remainder);
}

BigInteger BigInteger::Quotient(const BigInteger& a, const BigInteger& b) {
    BigInteger q;
    BigInteger r;
    DivideWithRemainder(a, b, q, r);
    return q;
}

// --- Gcd, lcm, powers, binomials ---------------------------------------------------------

BigInteger BigInteger::Gcd(BigInteger a, BigInteger b) {
    a.SetNegative(false);
    b.SetNegative(false);
    if (a.IsZero()) return b;
    if (b.IsZero() || a.IsUnitMagnitude()) return a;
    if (b.IsUnitMagnitude()) return b;
    if (a.IsSpecial()) return a;
    if (b.IsSpecial()) return b;

    if (a.CompareMagnitude(b) == kLess) std::swap(a, b);
    // One Euclidean step brings operands of different lengths to the same size.
    if (a.count_ > b.count_) {
        BigInteger q;
        DivideWithRemainder(a, b, q, a);
        if (a.IsZero()) return b;
    }
    // Strip the common factors of two, then run the binary gcd of the odd parts.
    const std::size_t za = a.TrailingZeroBits();
    const std::size_t zb = b.TrailingZeroBits();
    a.ShiftRightBits(za);
    b.ShiftRightBits(zb);
    if (std::min(a.count_, b.count_) >= gmp_kernels::kGcdThreshold) {
        const std::vector<Digit> g = gmp_kernels::OddGcd(a.Data(), a.count_, b.Data(), b.count_);
        a = FromDigits(g, false);
        a.ShiftLeftBits(std::min(za, zb));
        return a;
    }
    Scratch<std::uint64_t> work((a.count_ + 3) / 4 + (b.count_ + 3) / 4);
    std::uint64_t* pa = work.data();
    const std::size_t an = PackWide(a.Data(), a.count_, pa);
    std::uint64_t* pb = pa + an;
    const std::size_t bn = PackWide(b.Data(), b.count_, pb);
    const std::span<const std::uint64_t> g = OddGcdLimbs(pa, an, pb, bn);
    a.Reserve(4 * g.size(), false);
    Digit* d = a.Data();
    for (std::size_t i = 0; i < 4 * g.size(); ++i) {
        d[i] = static_cast<Digit>(g[i / 4] >> (16 * (i % 4)));
    }
    a.SetTrimmedCount(4 * g.size());
    a.ShiftLeftBits(std::min(za, zb));
    return a;
}

BigInteger BigInteger::Lcm(const BigInteger& a, const BigInteger& b) {
    if (a.CompareSmall(1) == kEqual) return b;
    if (b.CompareSmall(1) == kEqual) return a;
    return Quotient(a, Gcd(a, b)) * b;
}

BigInteger BigInteger::Power(std::uint16_t e) const {
    if (e == 0) return BigInteger(std::int16_t{1});
    // Left to right: square for every bit below the top one, multiply by the base
    // where the bit is set.
    BigInteger s(*this);
    for (int bit = std::bit_width(e) - 2; bit >= 0; --bit) {
        s *= s;
        if ((e >> bit) & 1) s *= *this;
    }
    return s;
}

BigInteger BigInteger::Binomial(std::uint16_t k) const {
    BigInteger s(std::int16_t{1});
    if (count_ >= 2) {
        s.SetSpecialCode(kOverflowCode);
        return s;
    }
    const std::uint32_t n = Data()[0];
    if (n < k) return BigInteger();
    const std::uint32_t terms = n / 2 < k ? n - k : k;
    // Each partial product s = n (n-1) ... (n-i) / (i+1)! is itself a binomial
    // coefficient, so every division is exact.
    for (std::uint32_t i = 0; i < terms; ++i) {
        s.MultiplySmall(static_cast<Digit>(n - i));
        s.DivideSmall(static_cast<Digit>(i + 1));
    }
    return s;
}

// --- Conversions -------------------------------------------------------------------------

HBReal BigInteger::ToReal() const {
    // 65536^61 exceeds the double range.
    if (count_ >= 61) return HBReal(HBReal::Kind::Indeterminate);
    const Digit* d = Data();
    double r = d[0];
    double w = 65536.0;
    for (std::size_t i = 1; i < count_; ++i) {
        r = r + d[i] * w;
        w = w * 65536.0;
    }
    return IsNegative() ? HBReal::Negate(HBReal(r)) : HBReal(r);
}

std::int16_t BigInteger::ToSmallInt() const {
    const std::int32_t v = Data()[0];
    return static_cast<std::int16_t>(IsNegative() ? -v : v);
}

std::wstring BigInteger::ToString() const {
    if (CompareSmall(0) == kEqual) return L"0";
    if (count_ >= gmp_kernels::kTextThreshold) {
        const std::string digits = gmp_kernels::ToDecimal(Data(), count_);
        std::wstring text;
        text.reserve(digits.size() + 1);
        if (IsNegative()) text.push_back(L'-');
        text.append(digits.begin(), digits.end());
        return text;
    }
    // Groups of nine decimal digits, least significant first.
    std::vector<std::uint32_t> groups;
    groups.reserve(count_ * 16 / 29 + 2);
    {
        Scratch<std::uint32_t> work((count_ + 1) / 2);
        std::uint32_t* d = work.data();
        std::size_t n = Pack(Data(), count_, d);
        while (n > 1) groups.push_back(DivideByBillion(d, n));
        for (std::uint32_t last = d[0]; last != 0; last /= kBillion) {
            groups.push_back(last % kBillion);
        }
    }
    std::wstring text;
    text.reserve(groups.size() * kBillionDigits + 2);
    if (IsNegative()) text.push_back(L'-');
    if (groups.empty()) {
        text.push_back(L'0');  // a special value with zero digits
        return text;
    }
    wchar_t buffer[kBillionDigits];
    for (std::size_t g = groups.size(); g-- > 0;) {
        std::uint32_t v = groups[g];
        std::size_t len = 0;
        for (std::size_t i = kBillionDigits; i-- > 0;) {
            buffer[i] = static_cast<wchar_t>(L'0' + v % 10);
            v /= 10;
        }
        if (g + 1 == groups.size()) {
            // The leading group without its leading zeros.
            while (len + 1 < kBillionDigits && buffer[len] == L'0') ++len;
        }
        text.append(buffer + len, buffer + kBillionDigits);
    }
    return text;
}

std::optional<BigInteger> BigInteger::ParseDecimal(std::wstring_view text) {
    bool negative = false;
    std::size_t pos = 0;
    if (!text.empty() && text[0] == L'-') {
        if (text.size() == 1) return std::nullopt;
        negative = true;
        pos = 1;
    }
    if (!std::all_of(text.begin() + pos, text.end(), IsDecimalDigit)) return std::nullopt;
    while (pos < text.size() && text[pos] == L'0') ++pos;
    const std::size_t digits = text.size() - pos;

    BigInteger r;
    if (digits > kMaxDecimalDigits) {
        r = BigInteger(std::int16_t{1});
        r.SetSpecialCode(kOverflowCode);
    } else if (digits >= kGmpTextDigits) {
        const std::vector<Digit> d = gmp_kernels::FromDecimal(text.data() + pos, digits);
        if (d.size() > kMaxDigits) {
            r = BigInteger(std::int16_t{1});
            r.SetSpecialCode(kOverflowCode);
        } else {
            r = FromDigits(d, false);
        }
    } else if (digits != 0) {
        // log2(10) / 16 < 0.21 digits per decimal digit.
        r.Reserve(digits * 21 / 100 + 2, false);
        auto chunk = [&](std::size_t len) {
            std::uint32_t v = 0;
            for (std::size_t i = 0; i < len; ++i) v = v * 10 + (text[pos + i] - L'0');
            pos += len;
            return v;
        };
        std::size_t first = digits % kBillionDigits;
        if (first == 0) first = kBillionDigits;
        r.SetUInt64(chunk(first));
        while (pos < text.size() && !r.IsSpecial())
            r.MultiplyAddWord(kBillion, chunk(kBillionDigits));
        if (r.IsSpecial()) {
            r = BigInteger(std::int16_t{1});
            r.SetSpecialCode(kOverflowCode);
        }
    }
    r.SetNegative(negative);
    r.ClearZeroSign();
    return r;
}

// --- Byte form ---------------------------------------------------------------------------

void BigInteger::Write(ByteWriter& out) const {
    out.WriteUInt8(flags_);
    out.WriteInt32(count_);
    std::uint8_t buffer[512];
    const Digit* d = Data();
    for (std::size_t i = 0; i < count_;) {
        const std::size_t n = std::min<std::size_t>(count_ - i, sizeof buffer / 2);
        for (std::size_t k = 0; k < n; ++k) StoreLE16(buffer + 2 * k, d[i + k]);
        out.WriteBytes(buffer, 2 * n);
        i += n;
    }
}

void BigInteger::Read(ByteReader& in) {
    const std::uint8_t flags = in.ReadUInt8();
    const std::int32_t count = in.ReadInt32();
    if (count < 0 || static_cast<std::size_t>(count) > kMaxDigits) {
        throw StreamFormatError("big integer digit count " + std::to_string(count) +
                                " outside 0..65535");
    }
    const auto n = static_cast<std::size_t>(count);
    in.Require(2 * n, "big integer digits");
    BigInteger v;
    v.flags_ = flags;
    if (n != 0) {
        v.Reserve(n, false);
        Digit* d = v.Data();
        std::uint8_t buffer[512];
        for (std::size_t i = 0; i < n;) {
            const std::size_t k = std::min<std::size_t>(n - i, sizeof buffer / 2);
            in.ReadBytes(buffer, 2 * k);
            for (std::size_t j = 0; j < k; ++j) d[i + j] = LoadLE16(buffer + 2 * j);
            i += k;
        }
        v.SetTrimmedCount(n);
    }
    v.ClearZeroSign();
    *this = std::move(v);
}

}  // namespace qb
