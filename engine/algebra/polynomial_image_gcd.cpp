// The image gcd degree: see polynomial_image_gcd.h.

#include "engine/algebra/polynomial_image_gcd.h"

#include <gmp.h>

#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/algebra/gmp_integer.h"
#include "engine/expr/arity_rvalue.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/sym_scalar_comparison.h"

namespace qb {

// Named, not anonymous: the library is built in unity batches, where anonymous helpers
// of different files meet.
namespace polynomial_images {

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

// --- Coprimality of two expressions -------------------------------------------------

// Degrees past this in one atom are left to the expression routines.
constexpr uint32_t kMaxAtomDegree = 256;

// A polynomial in one atom over the field, lowest power first, with the degree the
// expression's shape allows (sums take the larger, products add, powers multiply): the
// image's degree equals it unless terms cancel or the leading coefficient's value
// vanishes, and only then is it lower.
struct AtomImage {
    std::vector<uint64_t> coefficients;
    uint32_t bound = 0;
};

std::vector<uint64_t> Product(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
    if (a.empty() || b.empty()) return {};
    std::vector<uint64_t> r(a.size() + b.size() - 1, 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == 0) continue;
        for (std::size_t j = 0; j < b.size(); ++j) r[i + j] = Add(r[i + j], Multiply(a[i], b[j]));
    }
    Trim(r);
    return r;
}

void AddInto(std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
    if (a.size() < b.size()) a.resize(b.size(), 0);
    for (std::size_t i = 0; i < b.size(); ++i) a[i] = Add(a[i], b[i]);
    Trim(a);
}

// The atoms of two expressions of polynomial form, each occurrence's node mapped to its
// atom's index; false for any other form.
class ImageAtomTable {
  public:
    bool Collect(const SymScalar& e) {
        if (e.IsTag(NodeTag::Integer)) return true;
        if (e.IsTag(NodeTag::Sum) || e.IsTag(NodeTag::Product)) {
            for (const SymScalar& operand : static_cast<const NaryRValue&>(e.Node()).Operands()) {
                if (!Collect(operand)) return false;
            }
            return true;
        }
        if (const auto* power = e.As<PowerRValue>()) {
            const auto* n = power->Exponent().As<RVInteger>();
            if (n == nullptr || n->Value().IsNegative() || n->Value().Count() > 1) return false;
            if (n->Value().Count() == 1 && n->Value().DigitAt(0) > kMaxExponent) return false;
            return Collect(power->Base());
        }
        if (!IsAtom(e)) return false;
        if (index_.count(e.NodePtr()) != 0) return true;
        for (std::size_t i = 0; i < atoms_.size(); ++i) {
            if (AreCanonicallyEqual(atoms_[i], e)) {
                index_.emplace(e.NodePtr(), i);
                return true;
            }
        }
        index_.emplace(e.NodePtr(), atoms_.size());
        atoms_.push_back(e);
        return true;
    }

    std::size_t Count() const noexcept { return atoms_.size(); }
    std::size_t IndexOf(const SymScalar& atom) const { return index_.at(atom.NodePtr()); }

  private:
    std::vector<SymScalar> atoms_;
    std::unordered_map<const RValue*, std::size_t> index_;
};

uint32_t ExponentOf(const PowerRValue& power) {
    const BigInteger& n = power.Exponent().As<RVInteger>()->Value();
    return n.Count() == 0 ? 0u : n.DigitAt(0);
}

// The image of a collected expression in the atom `main`, the others at their values.
std::optional<AtomImage> ImageIn(const SymScalar& e, const ImageAtomTable& table, std::size_t main,
                                 const std::vector<uint64_t>& values) {
    if (const auto* n = e.As<RVInteger>()) {
        const uint64_t r = ResidueOf(n->Value());
        return AtomImage{r == 0 ? std::vector<uint64_t>{} : std::vector<uint64_t>{r}, 0};
    }
    const bool sum = e.IsTag(NodeTag::Sum);
    if (sum || e.IsTag(NodeTag::Product)) {
        AtomImage r{sum ? std::vector<uint64_t>{} : std::vector<uint64_t>{1}, 0};
        for (const SymScalar& operand : static_cast<const NaryRValue&>(e.Node()).Operands()) {
            std::optional<AtomImage> v = ImageIn(operand, table, main, values);
            if (!v) return std::nullopt;
            if (sum) {
                AddInto(r.coefficients, v->coefficients);
                r.bound = std::max(r.bound, v->bound);
            } else {
                r.coefficients = Product(r.coefficients, v->coefficients);
                r.bound += v->bound;
            }
            if (r.bound > kMaxAtomDegree) return std::nullopt;
        }
        return r;
    }
    if (const auto* power = e.As<PowerRValue>()) {
        std::optional<AtomImage> base = ImageIn(power->Base(), table, main, values);
        if (!base) return std::nullopt;
        const uint32_t exponent = ExponentOf(*power);
        if (uint64_t{base->bound} * exponent > kMaxAtomDegree) return std::nullopt;
        AtomImage r{{1}, base->bound * exponent};
        for (uint32_t i = 0; i < exponent; ++i)
            r.coefficients = Product(r.coefficients, base->coefficients);
        return r;
    }
    const std::size_t index = table.IndexOf(e);
    if (index == main) return AtomImage{{0, 1}, 1};
    const uint64_t value = values[index];
    return AtomImage{value == 0 ? std::vector<uint64_t>{} : std::vector<uint64_t>{value}, 0};
}

// The exact integer value of a collected expression with every atom at its value.
GmpInteger IntegerValue(const SymScalar& e, const ImageAtomTable& table,
                        const std::vector<long>& values) {
    if (const auto* n = e.As<RVInteger>()) return GmpInteger(n->Value());
    const bool sum = e.IsTag(NodeTag::Sum);
    if (sum || e.IsTag(NodeTag::Product)) {
        GmpInteger r(sum ? 0L : 1L);
        for (const SymScalar& operand : static_cast<const NaryRValue&>(e.Node()).Operands()) {
            const GmpInteger v = IntegerValue(operand, table, values);
            if (sum) {
                mpz_add(r.get(), r.get(), v.get());
            } else {
                mpz_mul(r.get(), r.get(), v.get());
            }
        }
        return r;
    }
    if (const auto* power = e.As<PowerRValue>()) {
        GmpInteger r;
        const GmpInteger base = IntegerValue(power->Base(), table, values);
        mpz_pow_ui(r.get(), base.get(), ExponentOf(*power));
        return r;
    }
    return GmpInteger(values[table.IndexOf(e)]);
}

// The values of the atoms: a fixed sequence, the same for every pair.
std::vector<uint64_t> ResidueValues(std::size_t count) {
    std::vector<uint64_t> values;
    values.reserve(count);
    uint64_t state = 0x2545F4914F6CDD1Dull;
    while (values.size() < count) {
        state ^= state << 13u;
        state ^= state >> 7u;
        state ^= state << 17u;
        const uint64_t value = state % kPrime;
        if (value != 0) values.push_back(value);
    }
    return values;
}

}  // namespace polynomial_images

bool ImagesProveCoprime(const SymScalar& a, const SymScalar& b) {
    using namespace polynomial_images;
    ImageAtomTable table;
    if (!table.Collect(a) || !table.Collect(b)) return false;
    const std::vector<uint64_t> values = ResidueValues(table.Count());
    for (std::size_t main = 0; main < table.Count(); ++main) {
        const std::optional<AtomImage> x = ImageIn(a, table, main, values);
        const std::optional<AtomImage> y = ImageIn(b, table, main, values);
        if (!x || !y) return false;
        // An atom one of them lacks is in no common factor.
        if (x->bound == 0 || y->bound == 0) continue;
        // A lost degree (terms that cancel, a leading coefficient whose value vanishes)
        // could hide a common factor's degree.
        if (x->coefficients.size() != x->bound + 1u || y->coefficients.size() != y->bound + 1u) {
            return false;
        }
        std::vector<uint64_t> u = x->coefficients;
        std::vector<uint64_t> v = y->coefficients;
        while (!v.empty()) {
            Reduce(u, v);
            std::swap(u, v);
        }
        if (u.size() != 1) return false;
    }
    // A common factor is now an integer; coprime values at one integer point rule out
    // every integer above 1.
    for (long start : {2L, 7L}) {
        std::vector<long> point;
        for (std::size_t i = 0; i < table.Count(); ++i)
            point.push_back(start + static_cast<long>(i));
        const GmpInteger p = IntegerValue(a, table, point);
        const GmpInteger q = IntegerValue(b, table, point);
        if (p.IsZero() || q.IsZero()) continue;
        GmpInteger g;
        mpz_gcd(g.get(), p.get(), q.get());
        if (mpz_cmp_ui(g.get(), 1) == 0) return true;
    }
    return false;
}

std::optional<uint32_t> ImageGcdDegree(const Polynomial& a, const Polynomial& b) {
    using namespace polynomial_images;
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
