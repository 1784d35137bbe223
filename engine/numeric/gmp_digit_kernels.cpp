#include "engine/numeric/gmp_digit_kernels.h"

#include <gmp.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

namespace qb::gmp_kernels {
namespace {

static_assert(GMP_NAIL_BITS == 0, "GMP limbs must use every bit");
static_assert(GMP_NUMB_BITS % 16 == 0, "GMP limbs must hold whole 16-bit digits");

constexpr std::size_t kDigitsPerLimb = GMP_NUMB_BITS / 16;

std::size_t LimbCount(std::size_t digits) { return (digits + kDigitsPerLimb - 1) / kDigitsPerLimb; }

// Working limbs for the operands, products and quotients: on the stack when short.
class Limbs {
  public:
    explicit Limbs(std::size_t n) {
        if (n > kStackLimbs) {
            heap_.reset(new mp_limb_t[n]);
            data_ = heap_.get();
        }
    }
    Limbs(const Limbs&) = delete;
    Limbs& operator=(const Limbs&) = delete;

    mp_limb_t* get() { return data_; }
    mp_limb_t& operator[](std::size_t i) { return data_[i]; }

  private:
    static constexpr std::size_t kStackLimbs = 64;
    mp_limb_t stack_[kStackLimbs];
    std::unique_ptr<mp_limb_t[]> heap_;
    mp_limb_t* data_ = stack_;
};

// Copies n digits into LimbCount(n) limbs, least significant first.
void ToLimbs(const Digit* d, std::size_t n, mp_limb_t* out) {
    const std::size_t limbs = LimbCount(n);
    if constexpr (std::endian::native == std::endian::little) {
        // Little-endian digits laid out one after the other are the limbs' bytes.
        out[limbs - 1] = 0;
        std::memcpy(out, d, n * sizeof(Digit));
    } else {
        std::fill(out, out + limbs, mp_limb_t{0});
        for (std::size_t i = 0; i < n; ++i) {
            out[i / kDigitsPerLimb] |= mp_limb_t{d[i]} << (16 * (i % kDigitsPerLimb));
        }
    }
}

// Copies the low n digits of the limbs out (the limbs hold at least n digits).
void FromLimbs(const mp_limb_t* limbs, std::size_t n, Digit* out) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, limbs, n * sizeof(Digit));
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            out[i] = static_cast<Digit>(limbs[i / kDigitsPerLimb] >> (16 * (i % kDigitsPerLimb)));
        }
    }
}

// The digits of limbs[0, n), trimmed (at least one digit).
std::vector<Digit> TrimmedDigits(const mp_limb_t* limbs, std::size_t n) {
    std::vector<Digit> out(n * kDigitsPerLimb);
    FromLimbs(limbs, out.size(), out.data());
    while (out.size() > 1 && out.back() == 0) out.pop_back();
    return out;
}

}  // namespace

void Multiply(const Digit* a, std::size_t n, const Digit* b, std::size_t m, Digit* r) {
    const std::size_t an = LimbCount(n);
    const std::size_t bn = LimbCount(m);
    Limbs work(an + bn + an + bn);
    mp_limb_t* la = work.get();
    mp_limb_t* lb = la + an;
    mp_limb_t* lr = lb + bn;
    ToLimbs(a, n, la);
    if (a == b && n == m) {
        // Squares (powers square repeatedly) take GMP's faster squaring.
        mpn_sqr(lr, la, static_cast<mp_size_t>(an));
    } else {
        ToLimbs(b, m, lb);
        mpn_mul(lr, la, static_cast<mp_size_t>(an), lb, static_cast<mp_size_t>(bn));
    }
    // The product has at most n + m digits; the limbs above are zero.
    FromLimbs(lr, n + m, r);
}

void Divide(const Digit* u, std::size_t un, const Digit* v, std::size_t vn, Digit* q, Digit* r) {
    const std::size_t lu = LimbCount(un);
    const std::size_t lv = LimbCount(vn);
    const std::size_t lq = lu - lv + 1;
    Limbs work(lu + lv + lq + lv);
    mp_limb_t* pu = work.get();
    mp_limb_t* pv = pu + lu;
    mp_limb_t* pq = pv + lv;
    mp_limb_t* pr = pq + lq;
    ToLimbs(u, un, pu);
    ToLimbs(v, vn, pv);
    mpn_tdiv_qr(pq, pr, 0, pu, static_cast<mp_size_t>(lu), pv, static_cast<mp_size_t>(lv));
    // The quotient fits un - vn + 1 <= lq limbs of digits and the remainder vn
    // digits; the digits above them in the limbs are zero.
    FromLimbs(pq, un - vn + 1, q);
    FromLimbs(pr, vn, r);
}

std::vector<Digit> OddGcd(const Digit* a, std::size_t an, const Digit* b, std::size_t bn) {
    if (an < bn) {
        std::swap(a, b);
        std::swap(an, bn);
    }
    const std::size_t la = LimbCount(an);
    const std::size_t lb = LimbCount(bn);
    Limbs work(la + lb + lb);
    mp_limb_t* pa = work.get();
    mp_limb_t* pb = pa + la;
    mp_limb_t* pg = pb + lb;
    ToLimbs(a, an, pa);
    ToLimbs(b, bn, pb);
    // mpn_gcd wants the first operand at least as long (in limbs) as the second,
    // whose top limb is non-zero; both are odd here.
    const mp_size_t gn =
        mpn_gcd(pg, pa, static_cast<mp_size_t>(la), pb, static_cast<mp_size_t>(lb));
    return TrimmedDigits(pg, static_cast<std::size_t>(gn));
}

std::string ToDecimal(const Digit* d, std::size_t n) {
    std::size_t limbs = LimbCount(n);
    Limbs work(limbs + 1);
    ToLimbs(d, n, work.get());
    while (limbs > 1 && work[limbs - 1] == 0) --limbs;
    if (limbs == 1 && work[0] == 0) return "0";
    // Room for the largest value of that many limbs, plus one.
    std::string text(mpn_sizeinbase(work.get(), static_cast<mp_size_t>(limbs), 10) + 1, '\0');
    auto* raw = reinterpret_cast<unsigned char*>(text.data());
    const std::size_t len = mpn_get_str(raw, 10, work.get(), static_cast<mp_size_t>(limbs));
    text.resize(len);
    std::size_t lead = 0;
    while (lead + 1 < len && raw[lead] == 0) ++lead;
    text.erase(0, lead);
    for (char& c : text) c = static_cast<char>('0' + c);
    return text;
}

std::vector<Digit> FromDecimal(const wchar_t* text, std::size_t len) {
    std::unique_ptr<unsigned char[]> raw(new unsigned char[len]);
    for (std::size_t i = 0; i < len; ++i) raw[i] = static_cast<unsigned char>(text[i] - L'0');
    // log2(10) < 3.33 bits per decimal digit.
    const std::size_t limbs = len * 333 / 100 / GMP_NUMB_BITS + 2;
    Limbs work(limbs);
    const mp_size_t n = mpn_set_str(work.get(), raw.get(), len, 10);
    if (n == 0) return {Digit{0}};
    return TrimmedDigits(work.get(), static_cast<std::size_t>(n));
}

}  // namespace qb::gmp_kernels
