// The image gcd degree: see polynomial_image_gcd.h.

#include "engine/algebra/polynomial_image_gcd.h"

#include <utility>
#include <vector>

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/sym_scalar_comparison.h"

namespace qb {

namespace {

// The field: integers modulo the prime 2^31 - 1, so that a product of two residues
// fits 64 bits. An unlucky value only makes the image gcd larger than the true one,
// which the caller takes as no answer: the size of the prime bounds how often the
// cheap test misses, never whether its answer holds.
constexpr uint64_t kPrime = 2147483647u;
// Exponents past this are left to the expression routines.
constexpr uint32_t kMaxExponent = 4096;

uint64_t Add(uint64_t a, uint64_t b) { return (a + b) % kPrime; }
uint64_t Multiply(uint64_t a, uint64_t b) { return (a * b) % kPrime; }
uint64_t Negate(uint64_t a) { return a == 0 ? 0 : kPrime - a; }

uint64_t PowerOf(uint64_t base, uint32_t exponent) {
    uint64_t result = 1;
    while (exponent > 0) {
        if ((exponent & 1u) != 0) result = Multiply(result, base);
        base = Multiply(base, base);
        exponent >>= 1u;
    }
    return result;
}

// a is not zero: Fermat's inverse.
uint64_t Inverse(uint64_t a) { return PowerOf(a, static_cast<uint32_t>(kPrime - 2)); }

uint64_t ResidueOf(const BigInteger& n) {
    uint64_t r = 0;
    for (std::size_t i = n.Count(); i-- > 0;) r = (r * 65536u + n.DigitAt(i)) % kPrime;
    return n.IsNegative() ? Negate(r) : r;
}

// The nodes that stay opaque atoms through the coefficients' arithmetic, so that
// independent values for them keep every identity that arithmetic can reach: variables,
// named parts, pi, the inert nodes that hide roots and real numbers from a gcd, and
// the functions that a product or sum never merges. Roots, absolute values, signs and
// exponentials are not among them: two of them may multiply into something else
// (a root times itself is its radicand), and the images would not follow.
bool IsAtom(const SymScalar& e) {
    switch (e->TypeTag()) {
        case NodeTag::Variable:
        case NodeTag::IntermediateVariable:
        case NodeTag::Inert:
        case NodeTag::Pi:
        case NodeTag::Log:
        case NodeTag::ATan2:
            return true;
        default: {
            const auto tag = static_cast<int32_t>(e->TypeTag());
            return tag >= static_cast<int32_t>(NodeTag::Sin) &&
                   tag <= static_cast<int32_t>(NodeTag::ATanh);
        }
    }
}

// Coefficients read as residues, each distinct atom (compared canonically) given the
// next value of a fixed sequence, so that a run is repeatable.
class ImageReader {
  public:
    explicit ImageReader(SymScalar mainVariable) : main_(std::move(mainVariable)) {}

    std::optional<uint64_t> Read(const SymScalar& e) {
        if (const auto* n = e.As<RVInteger>()) return ResidueOf(n->Value());
        if (const auto* q = e.As<RVRational>()) {
            const uint64_t d = ResidueOf(q->Denominator());
            if (d == 0) return std::nullopt;
            return Multiply(ResidueOf(q->Numerator()), Inverse(d));
        }
        if (e.IsTag(NodeTag::Sum) || e.IsTag(NodeTag::Product)) return ReadNary(e);
        if (const auto* power = e.As<PowerRValue>()) return ReadPower(*power);
        if (IsAtom(e)) return AtomValue(e);
        return std::nullopt;
    }

    // The image of the polynomial, lowest power first; nothing when a coefficient
    // cannot be read or the leading one vanishes.
    std::optional<std::vector<uint64_t>> Image(const Polynomial& p) {
        std::vector<uint64_t> image(static_cast<std::size_t>(p.Degree()) + 1, 0);
        for (const CoefficientTerm& term : p.Terms()) {
            const std::optional<uint64_t> c = Read(term.coefficient);
            if (!c) return std::nullopt;
            image[term.power] = Add(image[term.power], *c);
        }
        if (image.back() == 0) return std::nullopt;
        return image;
    }

  private:
    std::optional<uint64_t> ReadNary(const SymScalar& e) {
        const bool sum = e.IsTag(NodeTag::Sum);
        uint64_t r = sum ? 0 : 1;
        for (const SymScalar& operand : static_cast<const NaryRValue&>(e.Node()).Operands()) {
            const std::optional<uint64_t> v = Read(operand);
            if (!v) return std::nullopt;
            r = sum ? Add(r, *v) : Multiply(r, *v);
        }
        return r;
    }

    // Integer exponents only (a negative one through the inverse, which is how the
    // arithmetic cancels it against its base).
    std::optional<uint64_t> ReadPower(const PowerRValue& power) {
        const auto* n = power.Exponent().As<RVInteger>();
        if (n == nullptr || n->Value().Count() > 1) return std::nullopt;
        const uint32_t exponent = n->Value().Count() == 0 ? 0u : n->Value().DigitAt(0);
        if (exponent > kMaxExponent) return std::nullopt;
        std::optional<uint64_t> base = Read(power.Base());
        if (!base) return std::nullopt;
        if (n->Value().IsNegative()) {
            if (*base == 0) return std::nullopt;
            base = Inverse(*base);
        }
        return PowerOf(*base, exponent);
    }

    std::optional<uint64_t> AtomValue(const SymScalar& atom) {
        // The main variable inside a coefficient is not a constant of the image.
        if (AreCanonicallyEqual(atom, main_)) return std::nullopt;
        for (const auto& [known, value] : atoms_) {
            if (AreCanonicallyEqual(known, atom)) return value;
        }
        const uint64_t value = NextValue();
        atoms_.emplace_back(atom, value);
        return value;
    }

    // A splitmix sequence reduced into the field, zero skipped.
    uint64_t NextValue() {
        for (;;) {
            state_ += 0x9E3779B97F4A7C15ull;
            uint64_t z = state_;
            z = (z ^ (z >> 30u)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27u)) * 0x94D049BB133111EBull;
            z ^= z >> 31u;
            const uint64_t value = z % kPrime;
            if (value != 0) return value;
        }
    }

    SymScalar main_;
    std::vector<std::pair<SymScalar, uint64_t>> atoms_;
    uint64_t state_ = 0x5DEECE66Dull;
};

void Trim(std::vector<uint64_t>& p) {
    while (!p.empty() && p.back() == 0) p.pop_back();
}

// a becomes a mod b (b trimmed, not empty).
void Reduce(std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
    const uint64_t leadInverse = Inverse(b.back());
    while (a.size() >= b.size()) {
        const uint64_t factor = Multiply(a.back(), leadInverse);
        const std::size_t shift = a.size() - b.size();
        for (std::size_t i = 0; i < b.size(); ++i) {
            a[shift + i] = Add(a[shift + i], Negate(Multiply(factor, b[i])));
        }
        Trim(a);
    }
}

}  // namespace

std::optional<uint32_t> ImageGcdDegree(const Polynomial& a, const Polynomial& b) {
    if (!a.HasTerms() || !b.HasTerms()) return std::nullopt;
    ImageReader reader(a.Variable());
    std::optional<std::vector<uint64_t>> x = reader.Image(a);
    if (!x) return std::nullopt;
    std::optional<std::vector<uint64_t>> y = reader.Image(b);
    if (!y) return std::nullopt;
    std::vector<uint64_t> u = std::move(*x);
    std::vector<uint64_t> v = std::move(*y);
    while (!v.empty()) {
        Reduce(u, v);
        std::swap(u, v);
    }
    return static_cast<uint32_t>(u.size() - 1);
}

}  // namespace qb
