#include "engine/algebra/polynomial_expansion.h"

#include <gmp.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/algebra/polynomial.h"
#include "engine/algebra/term_decomposer.h"
#include "engine/expr/algebra_cancel.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/canonical_comparison.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/rv_variable.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/numeric/big_integer.h"

namespace qb {
namespace {

thread_local bool kernelDisabled = false;

// Exponents are packed side by side into one word; the top bit stays free so
// that an all-ones word never is a monomial (it marks empty hash slots).
constexpr int kKeyBits = 63;
constexpr uint64_t kEmptyKey = ~uint64_t{0};
// Cancellation is polled once per this many term products.
constexpr uint32_t kPollInterval = 4096;

[[noreturn]] void ThrowExpansionTooLarge() {
    throw AlgebraException("a multiplied-out sum would have more than 20000 terms");
}

// Thrown inside the kernel when a term node or the sum of them does not come out as
// the packed monomials say (a rule between function atoms the checks up front did
// not foresee); the caller then takes the general path.
struct KernelDeclined {};

// --- GMP integers ---------------------------------------------------------------------

class Mpz {
  public:
    Mpz() { mpz_init(v_); }
    Mpz(const Mpz& other) { mpz_init_set(v_, other.v_); }
    Mpz(Mpz&& other) noexcept {
        // Takes the limbs; the source is left an empty but valid zero.
        *v_ = *other.v_;
        mpz_init(other.v_);
    }
    Mpz& operator=(const Mpz&) = delete;
    Mpz& operator=(Mpz&& other) noexcept {
        mpz_swap(v_, other.v_);
        return *this;
    }
    ~Mpz() { mpz_clear(v_); }

    mpz_ptr get() { return v_; }
    mpz_srcptr get() const { return v_; }
    int Sign() const { return mpz_sgn(v_); }

  private:
    mpz_t v_;
};

// Ordinary values only (the caller checks for special codes).
void SetFromBigInteger(mpz_ptr out, const BigInteger& b) {
    const std::span<const BigInteger::Digit> digits = b.Digits();
    mpz_import(out, digits.size(), -1, sizeof(BigInteger::Digit), 0, 0, digits.data());
    if (b.IsNegative()) mpz_neg(out, out);
}

BigInteger ToBigInteger(mpz_srcptr v) {
    const size_t bits = mpz_sizeinbase(v, 2);
    std::vector<BigInteger::Digit> digits((bits + 15) / 16 + 1);
    size_t count = 0;
    mpz_export(digits.data(), &count, -1, sizeof(BigInteger::Digit), 0, 0, v);
    if (count > BigInteger::kMaxDigits) {
        // Far beyond what 20000 terms can reach: marked as the arithmetic marks it.
        BigInteger over(int16_t{1});
        over.SetSpecialCode(BigInteger::kOverflowCode);
        return over;
    }
    digits.resize(count == 0 ? 1 : count);
    return BigInteger::FromDigits(digits, mpz_sgn(v) < 0);
}

// --- Atoms and terms ------------------------------------------------------------------

// A variable that stands for itself: a defined variable simplifies to its
// definition, which the general path may then merge with other terms.
// Checked by class, not only by tag: other node classes may carry the tag.
bool IsFreeVariable(const SymScalar& x) {
    if (!x.IsTag(NodeTag::Variable)) return false;
    const auto* v = dynamic_cast<const RVVariable*>(x.NodePtr());
    return v != nullptr && !v->IsDefined();
}

const PowerRValue* AsPower(const SymScalar& x) {
    return x.IsTag(NodeTag::Power) ? dynamic_cast<const PowerRValue*>(x.NodePtr()) : nullptr;
}

// A function of something (sin x, |x|, a root) that the kernel may treat as one more
// variable, as far as the checks in AtomsBehaveAsVariables allow: measurement
// results are full of them, and one such factor must not send a whole expansion to
// the general path.
bool IsFunctionAtomCandidate(const SymScalar& x) {
    if (IsElementaryFunctionTag(x.Tag())) return true;
    // A root: a power with a fraction for exponent.
    const auto* p = AsPower(x);
    return p != nullptr && p->Exponent().IsTag(NodeTag::Rational);
}

bool IsAtomCandidate(const SymScalar& x) { return IsFreeVariable(x) || IsFunctionAtomCandidate(x); }

// The distinct atoms of the operands, in order of first appearance; an atom
// met again (the same node or a canonically equal one) gets its first index.
class AtomTable {
  public:
    AtomTable() = default;
    // The division kernel reads the marked atoms of the common-factor search (inert
    // wrappers of roots and reals) as atoms too: they stand for themselves by design.
    explicit AtomTable(bool inertAtoms) : inertAtoms_(inertAtoms) {}

    bool IsAtom(const SymScalar& x) const {
        return IsAtomCandidate(x) || (inertAtoms_ && x.IsTag(NodeTag::Inert));
    }

    // The index of x, or -1 when the table is full.
    int Index(const SymScalar& x) {
        for (size_t i = 0; i < atoms_.size(); ++i) {
            if (atoms_[i].SameNode(x)) return static_cast<int>(i);
        }
        const CanonicalComparison& order = TheCanonicalComparison();
        for (size_t i = 0; i < atoms_.size(); ++i) {
            if (order.Compare(atoms_[i].Node(), x.Node()) == kCompareEqual) {
                return static_cast<int>(i);
            }
        }
        if (atoms_.size() >= kKeyBits) return -1;
        atoms_.push_back(x);
        hasFunctionAtoms_ = hasFunctionAtoms_ || !IsFreeVariable(x);
        return static_cast<int>(atoms_.size() - 1);
    }
    size_t Size() const { return atoms_.size(); }
    const SymScalar& At(size_t i) const { return atoms_[i]; }
    bool HasFunctionAtoms() const { return hasFunctionAtoms_; }

  private:
    std::vector<SymScalar> atoms_;
    bool hasFunctionAtoms_ = false;
    bool inertAtoms_ = false;
};

// A term as read from a node: coefficient (numerator over a positive
// denominator) and (atom, exponent) pairs.
struct ParsedTerm {
    Mpz coefficient;
    Mpz denominator;
    std::vector<std::pair<int, uint32_t>> powers;
};

// Largest exponent the kernel reads from a power node.
constexpr uint32_t kMaxReadExponent = 1u << 20;

bool ReadFactor(const SymScalar& f, ParsedTerm& term, AtomTable& atoms) {
    if (const auto* n = f.As<RVInteger>()) {
        if (n->Value().IsSpecial()) return false;
        Mpz v;
        SetFromBigInteger(v.get(), n->Value());
        mpz_mul(term.coefficient.get(), term.coefficient.get(), v.get());
        return true;
    }
    if (const auto* q = f.As<RVRational>()) {
        const BigInteger& num = q->Numerator();
        const BigInteger& den = q->Denominator();
        if (num.IsSpecial() || den.IsSpecial() || den.IsZero() || den.IsNegative()) return false;
        Mpz v;
        SetFromBigInteger(v.get(), num);
        mpz_mul(term.coefficient.get(), term.coefficient.get(), v.get());
        SetFromBigInteger(v.get(), den);
        mpz_mul(term.denominator.get(), term.denominator.get(), v.get());
        return true;
    }
    if (atoms.IsAtom(f)) {
        const int atom = atoms.Index(f);
        if (atom < 0) return false;
        term.powers.emplace_back(atom, 1);
        return true;
    }
    if (const auto* p = AsPower(f)) {
        const auto* e = p->Exponent().As<RVInteger>();
        if (e == nullptr || !atoms.IsAtom(p->Base())) return false;
        const BigInteger& value = e->Value();
        if (value.IsSpecial() || value.IsNegative() || value.IsZero() || value.Count() > 2 ||
            value.CompareMagnitude(BigInteger(static_cast<int32_t>(kMaxReadExponent))) ==
                BigInteger::kGreater) {
            return false;
        }
        const int atom = atoms.Index(p->Base());
        if (atom < 0) return false;
        const uint32_t exponent =
            value.DigitAt(0) | (value.Count() > 1 ? value.DigitAt(1) << 16 : 0);
        term.powers.emplace_back(atom, exponent);
        return true;
    }
    return false;
}

bool ReadTerm(const SymScalar& t, ParsedTerm& term, AtomTable& atoms) {
    mpz_set_ui(term.coefficient.get(), 1);
    mpz_set_ui(term.denominator.get(), 1);
    if (const auto* product = t.As<ProductRValue>()) {
        for (const SymScalar& f : product->Operands()) {
            if (!ReadFactor(f, term, atoms)) return false;
        }
        return true;
    }
    return ReadFactor(t, term, atoms);
}

// Appends the terms of x: a sum's terms (a sum nested in it, as the expansion of
// an operand leaves it before the sum is flattened, adds its own), or x itself as
// one term.
bool ReadPolynomial(const SymScalar& x, std::vector<ParsedTerm>& terms, AtomTable& atoms) {
    if (const auto* sum = x.As<SumRValue>()) {
        for (const SymScalar& t : sum->Operands()) {
            if (!ReadPolynomial(t, terms, atoms)) return false;
        }
        return true;
    }
    terms.emplace_back();
    return ReadTerm(x, terms.back(), atoms);
}

// The largest total exponent of each atom over the terms.
std::vector<uint64_t> MaxExponents(const std::vector<ParsedTerm>& terms, size_t atoms) {
    std::vector<uint64_t> max(atoms, 0);
    std::vector<uint64_t> current(atoms, 0);
    for (const ParsedTerm& t : terms) {
        std::fill(current.begin(), current.end(), 0);
        for (const auto& [atom, e] : t.powers) current[atom] += e;
        for (size_t i = 0; i < atoms; ++i) max[i] = std::max(max[i], current[i]);
    }
    return max;
}

// --- Function atoms ---------------------------------------------------------------------

// Exponents up to this are checked one by one; past it, only the largest two (the
// power rules go by parity and by whether the exponent is an integer, not by size).
constexpr uint64_t kExponentsCheckedOneByOne = 64;

SymScalar SimplifiedCopy(const SymScalar& x) {
    SymScalar copy = x;
    copy.CopyStructure();
    return copy.MutableNode().Simplify();
}

bool AreSameAtom(const SymScalar& a, const SymScalar& b) {
    return a.Tag() == b.Tag() &&
           TheCanonicalComparison().Compare(a.Node(), b.Node()) == kCompareEqual;
}

// True when atom^e simplifies to the power itself, as it does for a variable: no
// power rule (|x|^2 = x^2, (x^(1/2))^2 = x, ...) turns it into something else.
bool PowerStaysPlain(const SymScalar& atom, uint64_t e) {
    const SymScalar power =
        SimplifiedCopy(Pow(atom, SymScalar(new RVInteger(BigInteger::FromInt64(
                                     static_cast<int64_t>(e))))));
    const auto* p = AsPower(power);
    if (p == nullptr || !AreSameAtom(p->Base(), atom)) return false;
    const auto* n = p->Exponent().As<RVInteger>();
    return n != nullptr && n->Value() == BigInteger::FromInt64(static_cast<int64_t>(e));
}

// True when the function atoms behave as variables wherever the result may take
// them: each is left as it is by Simplify, its powers up to bound[i] stay plain
// powers, and a product of two of them keeps both factors. What the checks cannot
// foresee, the term nodes show (KernelDeclined).
bool AtomsBehaveAsVariables(const AtomTable& atoms, const std::vector<uint64_t>& bound) {
    std::vector<size_t> functions;
    for (size_t i = 0; i < atoms.Size(); ++i) {
        if (!IsFreeVariable(atoms.At(i))) functions.push_back(i);
    }
    for (size_t i : functions) {
        const SymScalar& atom = atoms.At(i);
        if (!AreSameAtom(SimplifiedCopy(atom), atom)) return false;
        for (uint64_t e = 2; e <= bound[i]; ++e) {
            if (e > kExponentsCheckedOneByOne && e + 2 <= bound[i]) e = bound[i] - 1;
            if (!PowerStaysPlain(atom, e)) return false;
        }
    }
    // A product merges factors only with a like base (x and x^(1/2), |x| and |x|^3).
    const NumericPowerDecomposer likeBases;
    for (size_t i : functions) {
        for (size_t j = 0; j < atoms.Size(); ++j) {
            if (j != i && likeBases.Matches(atoms.At(i), atoms.At(j))) return false;
        }
    }
    return true;
}

// --- Packed polynomials -------------------------------------------------------------------

// Exponent vectors packed `width` bits per atom; the bound the caller computed
// keeps every sum of exponents inside its field, so monomials multiply by adding
// their words.
struct Packing {
    int width = 1;
    size_t atoms = 0;

    uint32_t Exponent(uint64_t key, size_t atom) const {
        return static_cast<uint32_t>((key >> (width * atom)) & ((uint64_t{1} << width) - 1));
    }
};

// A packing whose fields hold exponents up to `bound`, when the atoms fit a word.
bool ChoosePacking(size_t atoms, uint64_t bound, Packing& packing) {
    const int width = std::max(1, static_cast<int>(std::bit_width(bound)));
    if (width >= kKeyBits || atoms * static_cast<size_t>(width) > kKeyBits) return false;
    packing.width = width;
    packing.atoms = atoms;
    return true;
}

// Terms with integer numerators over one common positive denominator.
struct PackedPolynomial {
    std::vector<uint64_t> keys;
    std::vector<Mpz> coefficients;
    Mpz denominator = One();

    static Mpz One() {
        Mpz one;
        mpz_set_ui(one.get(), 1);
        return one;
    }

    size_t Size() const { return keys.size(); }
};

PackedPolynomial Pack(std::vector<ParsedTerm>& terms, const Packing& packing) {
    PackedPolynomial p;
    p.keys.reserve(terms.size());
    p.coefficients.reserve(terms.size());
    // The common denominator; each numerator is scaled to it.
    for (const ParsedTerm& t : terms) {
        mpz_lcm(p.denominator.get(), p.denominator.get(), t.denominator.get());
    }
    for (ParsedTerm& t : terms) {
        if (t.coefficient.Sign() == 0) continue;
        Mpz scale;
        mpz_divexact(scale.get(), p.denominator.get(), t.denominator.get());
        mpz_mul(t.coefficient.get(), t.coefficient.get(), scale.get());
        uint64_t key = 0;
        for (const auto& [atom, e] : t.powers) key += uint64_t{e} << (packing.width * atom);
        p.keys.push_back(key);
        p.coefficients.push_back(std::move(t.coefficient));
    }
    return p;
}

// Coefficients keyed by monomial: an open-addressing hash table of indices into
// the two arrays, so like terms merge as they are produced.
class TermAccumulator {
  public:
    explicit TermAccumulator(size_t expected) { Rehash(std::bit_ceil(4 * expected + 16)); }

    // The coefficient of key, created as zero when new.
    mpz_ptr At(uint64_t key) {
        size_t slot = Slot(key);
        while (slots_[slot] != kNone) {
            if (keys_[slots_[slot]] == key) return coefficients_[slots_[slot]].get();
            slot = (slot + 1) & mask_;
        }
        if (keys_.size() >= kMaxMultipliedOutTerms) {
            // A new term would pass the limit. Terms that cancelled to zero do not
            // count; when the others are at the limit already, the result is refused.
            DropZeros();
            if (keys_.size() >= kMaxMultipliedOutTerms) ThrowExpansionTooLarge();
            return At(key);
        }
        if (2 * (keys_.size() + 1) > slots_.size()) {
            Rehash(2 * slots_.size());
            return At(key);
        }
        slots_[slot] = static_cast<uint32_t>(keys_.size());
        keys_.push_back(key);
        coefficients_.emplace_back();
        return coefficients_.back().get();
    }

    // The non-zero terms.
    PackedPolynomial Take() {
        DropZeros();
        PackedPolynomial p;
        p.keys = std::move(keys_);
        p.coefficients = std::move(coefficients_);
        return p;
    }

  private:
    static constexpr uint32_t kNone = ~uint32_t{0};

    size_t Slot(uint64_t key) const {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
    }

    void Rehash(size_t size) {
        slots_.assign(size, kNone);
        mask_ = size - 1;
        shift_ = 64 - std::countr_zero(size);
        for (size_t i = 0; i < keys_.size(); ++i) {
            size_t slot = Slot(keys_[i]);
            while (slots_[slot] != kNone) slot = (slot + 1) & mask_;
            slots_[slot] = static_cast<uint32_t>(i);
        }
    }

    void DropZeros() {
        size_t kept = 0;
        for (size_t i = 0; i < keys_.size(); ++i) {
            if (coefficients_[i].Sign() == 0) continue;
            if (kept != i) {
                keys_[kept] = keys_[i];
                coefficients_[kept] = std::move(coefficients_[i]);
            }
            ++kept;
        }
        keys_.resize(kept);
        coefficients_.resize(kept);
        Rehash(slots_.size());
    }

    std::vector<uint32_t> slots_;
    std::vector<uint64_t> keys_;
    std::vector<Mpz> coefficients_;
    size_t mask_ = 0;
    int shift_ = 64;
};

PackedPolynomial Multiply(const PackedPolynomial& a, const PackedPolynomial& b) {
    TermAccumulator acc(std::max(a.Size(), b.Size()));
    uint32_t sincePoll = 0;
    for (size_t i = 0; i < a.Size(); ++i) {
        const uint64_t ka = a.keys[i];
        mpz_srcptr ca = a.coefficients[i].get();
        for (size_t j = 0; j < b.Size(); ++j) {
            mpz_addmul(acc.At(ka + b.keys[j]), ca, b.coefficients[j].get());
        }
        sincePoll += static_cast<uint32_t>(b.Size());
        if (sincePoll >= kPollInterval) {
            CheckAlgebraCancel();
            sincePoll = 0;
        }
    }
    PackedPolynomial r = acc.Take();
    mpz_mul(r.denominator.get(), a.denominator.get(), b.denominator.get());
    return r;
}

// (s1 m1 + s2 m2)^n for signs s1, s2 of magnitude 1 and distinct monomials: the
// binomial coefficients, signed, on the monomials m1^(n-k) m2^k.
PackedPolynomial UnitBinomialPower(const PackedPolynomial& base, uint32_t n) {
    if (uint64_t{n} + 1 > kMaxMultipliedOutTerms) ThrowExpansionTooLarge();
    const bool negative1 = base.coefficients[0].Sign() < 0;
    const bool negative2 = base.coefficients[1].Sign() < 0;
    PackedPolynomial p;
    p.keys.reserve(n + 1);
    p.coefficients.reserve(n + 1);
    mpz_pow_ui(p.denominator.get(), base.denominator.get(), n);
    Mpz binomial;
    mpz_set_ui(binomial.get(), 1);
    for (uint32_t k = 0; k <= n; ++k) {
        if (k > 0) {
            // C(n, k) = C(n, k - 1) (n - k + 1) / k, exactly.
            mpz_mul_ui(binomial.get(), binomial.get(), n - k + 1);
            mpz_divexact_ui(binomial.get(), binomial.get(), k);
        }
        if (k % 256 == 0) CheckAlgebraCancel();
        p.keys.push_back(uint64_t{n - k} * base.keys[0] + uint64_t{k} * base.keys[1]);
        Mpz c(binomial);
        const bool negative = (negative1 && (n - k) % 2 == 1) != (negative2 && k % 2 == 1);
        if (negative) mpz_neg(c.get(), c.get());
        p.coefficients.push_back(std::move(c));
    }
    return p;
}

// --- Back to nodes --------------------------------------------------------------------------

SymScalar IntegerNodeOf(mpz_srcptr v) { return SymScalar(new RVInteger(ToBigInteger(v))); }

// The number numerator / denominator in lowest terms: an integer node when the
// denominator divides the numerator, a rational node otherwise.
SymScalar NumberNode(mpz_srcptr numerator, mpz_srcptr denominator) {
    if (mpz_cmp_ui(denominator, 1) == 0) return IntegerNodeOf(numerator);
    Mpz g, n, d;
    mpz_gcd(g.get(), numerator, denominator);
    mpz_divexact(n.get(), numerator, g.get());
    mpz_divexact(d.get(), denominator, g.get());
    if (mpz_cmp_ui(d.get(), 1) == 0) return IntegerNodeOf(n.get());
    return SymScalar(new RVRational(BigRational(ToBigInteger(n.get()), ToBigInteger(d.get()))));
}

// One term in the form the general path gives it: powers merged as the product
// merges like factors, then the product's own simplification (order, number last).
// The atoms' powers as the result's terms take them, each built and simplified once
// and shared by the terms, as the atoms themselves are.
class AtomPowers {
  public:
    explicit AtomPowers(const AtomTable& atoms) : atoms_(atoms), powers_(atoms.Size()) {}

    const AtomTable& Atoms() const { return atoms_; }

    const SymScalar& Power(size_t atom, uint32_t e) {
        if (e == 1) return atoms_.At(atom);
        std::vector<SymScalar>& powers = powers_[atom];
        if (powers.size() <= e) powers.resize(e + 1, SymScalar(nullptr));
        if (powers[e].IsEmpty()) {
            SymScalar power = Pow(atoms_.At(atom), SymScalar(new RVInteger(BigInteger::FromInt64(e))));
            powers[e] = power.MutableNode().Simplify();
        }
        return powers[e];
    }

  private:
    const AtomTable& atoms_;
    std::vector<std::vector<SymScalar>> powers_;
};

SymScalar TermNode(uint64_t key, const Mpz& coefficient, const Mpz& denominator,
                   AtomPowers& powers, const Packing& packing) {
    const AtomTable& atoms = powers.Atoms();
    NaryRValue::OperandList factors;
    for (size_t i = 0; i < packing.atoms; ++i) {
        const uint32_t e = packing.Exponent(key, i);
        if (e != 0) factors.push_back(powers.Power(i, e));
    }
    const bool unit = mpz_cmp(coefficient.get(), denominator.get()) == 0;
    if (factors.empty()) return NumberNode(coefficient.get(), denominator.get());
    if (!unit) factors.push_back(NumberNode(coefficient.get(), denominator.get()));
    if (factors.size() == 1) return factors.front();
    const size_t count = factors.size();
    SymScalar product(new ProductRValue(std::move(factors)));
    SymScalar term = product.MutableNode().SimplifyNode();
    // Function atoms: every factor must survive as it went in (see KernelDeclined).
    if (atoms.HasFunctionAtoms() &&
        (!term.IsTag(NodeTag::Product) || term->OperandCount() != static_cast<int32_t>(count))) {
        throw KernelDeclined{};
    }
    return term;
}

// The canonical order, polling the cancellation monitor while a long sort runs.
class PollingCanonicalComparison : public SymScalarComparison {
  public:
    int32_t Compare(const RValue& a, const RValue& b) const override {
        if (++calls_ % 1024 == 0) CheckAlgebraCancel();
        return TheCanonicalComparison().Compare(a, b);
    }
    std::unique_ptr<SymScalarComparison> Clone() const override {
        return std::make_unique<PollingCanonicalComparison>();
    }

  private:
    mutable uint32_t calls_ = 0;
};

SymScalar ToNode(const PackedPolynomial& p, const AtomTable& atoms, const Packing& packing) {
    if (p.Size() == 0) return SymScalar(0);
    NaryRValue::OperandList terms;
    terms.reserve(p.Size());
    AtomPowers powers(atoms);
    for (size_t i = 0; i < p.Size(); ++i) {
        if (i % 256 == 255) CheckAlgebraCancel();
        terms.push_back(TermNode(p.keys[i], p.coefficients[i], p.denominator, powers, packing));
    }
    if (terms.size() == 1) return terms.front();
    // Sorted here, where the sort can be cancelled; the sum's own simplification then
    // finds its terms in order.
    SortByComparison(terms, PollingCanonicalComparison());
    const size_t count = terms.size();
    SymScalar sum(new SumRValue(std::move(terms)));
    SymScalar result = sum.MutableNode().SimplifyNode();
    // Function atoms: no two terms may merge or cancel (see KernelDeclined).
    if (atoms.HasFunctionAtoms() &&
        (!result.IsTag(NodeTag::Sum) || result->OperandCount() != static_cast<int32_t>(count))) {
        throw KernelDeclined{};
    }
    return result;
}

// --- Canonical form check ---------------------------------------------------------------

// An integer or a fraction in the form the kernel writes its coefficients.
bool IsExactCoefficient(const SymScalar& x) {
    if (const auto* n = x.As<RVInteger>()) return !n->Value().IsSpecial();
    if (const auto* q = x.As<RVRational>()) {
        const BigInteger& den = q->Denominator();
        return !q->Numerator().IsSpecial() && !den.IsSpecial() && !den.IsNegative() &&
               den.CompareSmall(1) == BigInteger::kGreater;
    }
    return false;
}

// The atoms met while checking a sum: free variables pass as they are; a function
// atom passes when Simplify leaves it and its powers met as they are (checked once
// per atom and exponent, as the kernel checks them before it uses the atom).
class AtomPowerCheck {
  public:
    // True for an atom or an atom to an integer power of 2 or more that Simplify
    // leaves as it is.
    bool Accepts(const SymScalar& x) {
        if (IsFreeVariable(x)) return true;
        if (IsFunctionAtomCandidate(x)) return AcceptsFunctionAtom(x, 1);
        const auto* p = AsPower(x);
        if (p == nullptr) return false;
        const auto* e = p->Exponent().As<RVInteger>();
        if (e == nullptr || e->Value().IsSpecial() ||
            e->Value().CompareSmall(1) != BigInteger::kGreater) {
            return false;
        }
        if (IsFreeVariable(p->Base())) return true;
        if (!IsFunctionAtomCandidate(p->Base()) || e->Value().Count() > 2) return false;
        const uint64_t exponent =
            e->Value().DigitAt(0) | (e->Value().Count() > 1 ? e->Value().DigitAt(1) << 16 : 0);
        return AcceptsFunctionAtom(p->Base(), exponent);
    }

  private:
    struct Entry {
        SymScalar atom;
        bool fixed = false;  // Simplify leaves the atom as it is
        std::vector<uint64_t> plainExponents;
    };

    bool AcceptsFunctionAtom(const SymScalar& atom, uint64_t e) {
        Entry& entry = Find(atom);
        if (!entry.fixed) return false;
        if (e < 2 || std::find(entry.plainExponents.begin(), entry.plainExponents.end(), e) !=
                         entry.plainExponents.end()) {
            return true;
        }
        if (!PowerStaysPlain(atom, e)) return false;
        entry.plainExponents.push_back(e);
        return true;
    }

    Entry& Find(const SymScalar& atom) {
        for (Entry& entry : entries_) {
            if (entry.atom.SameNode(atom)) return entry;
        }
        for (Entry& entry : entries_) {
            if (AreSameAtom(entry.atom, atom)) return entry;
        }
        entries_.push_back(Entry{atom, AreSameAtom(SimplifiedCopy(atom), atom), {}});
        return entries_.back();
    }

    std::vector<Entry> entries_;
};

// Neither two like neighbours nor a pair out of order.
bool IsOrderedWithoutLikeNeighbours(const NaryRValue::OperandList& ops,
                                    const SymScalarComparison& order,
                                    const TermDecomposer& decomposer) {
    for (size_t i = 1; i < ops.size(); ++i) {
        if (order.Compare(ops[i - 1].Node(), ops[i].Node()) == kCompareAfter) return false;
        if (decomposer.Matches(ops[i - 1], ops[i])) return false;
    }
    return true;
}

bool IsCanonicalMonomialTerm(const SymScalar& t, AtomPowerCheck& atoms) {
    if (atoms.Accepts(t)) return true;
    const auto* product = t.As<ProductRValue>();
    if (product == nullptr) return false;
    const NaryRValue::OperandList& ops = product->Operands();
    if (ops.size() < 2) return false;
    for (size_t i = 0; i < ops.size(); ++i) {
        if (atoms.Accepts(ops[i])) continue;
        // The coefficient, last, neither 0 nor 1 (folding would drop or absorb it).
        if (i + 1 != ops.size() || !IsExactCoefficient(ops[i]) || ops[i].IsZero() ||
            ops[i].IsOne()) {
            return false;
        }
    }
    return IsOrderedWithoutLikeNeighbours(ops, TheReverseCanonicalComparison(),
                                          NumericPowerDecomposer());
}

}  // namespace

bool IsCanonicalPolynomialSum(const SymScalar& x) {
    const auto* sum = x.As<SumRValue>();
    if (sum == nullptr || sum->Operands().size() < 2) return false;
    const NaryRValue::OperandList& ops = sum->Operands();
    // The order first: it rejects most sums that are not canonical without the
    // function atoms' Simplify checks.
    if (!IsOrderedWithoutLikeNeighbours(ops, TheCanonicalComparison(),
                                        NumberTimesExpressionDecomposer())) {
        return false;
    }
    AtomPowerCheck atoms;
    for (size_t i = 0; i < ops.size(); ++i) {
        // The constant term, first and not 0.
        if (i == 0 && IsExactCoefficient(ops[i]) && !ops[i].IsZero()) continue;
        if (!IsCanonicalMonomialTerm(ops[i], atoms)) return false;
    }
    return true;
}

namespace {

SymScalar MultiplyOut(const SymScalar& a, const SymScalar& b) {
    AtomTable atoms;
    std::vector<ParsedTerm> ta;
    std::vector<ParsedTerm> tb;
    if (!ReadPolynomial(a, ta, atoms) || !ReadPolynomial(b, tb, atoms)) return SymScalar(nullptr);
    const std::vector<uint64_t> ma = MaxExponents(ta, atoms.Size());
    const std::vector<uint64_t> mb = MaxExponents(tb, atoms.Size());
    std::vector<uint64_t> bounds(atoms.Size());
    uint64_t bound = 1;
    for (size_t i = 0; i < atoms.Size(); ++i) {
        bounds[i] = ma[i] + mb[i];
        bound = std::max(bound, bounds[i]);
    }
    Packing packing;
    if (!ChoosePacking(atoms.Size(), bound, packing)) return SymScalar(nullptr);
    if (atoms.HasFunctionAtoms() && !AtomsBehaveAsVariables(atoms, bounds)) {
        return SymScalar(nullptr);
    }
    const PackedPolynomial pa = Pack(ta, packing);
    const PackedPolynomial pb = Pack(tb, packing);
    return ToNode(Multiply(pa, pb), atoms, packing);
}

SymScalar ExpandPower(const SymScalar& base, uint32_t n) {
    AtomTable atoms;
    std::vector<ParsedTerm> terms;
    if (!ReadPolynomial(base, terms, atoms)) return SymScalar(nullptr);
    std::vector<uint64_t> bounds = MaxExponents(terms, atoms.Size());
    uint64_t bound = 1;
    for (uint64_t& m : bounds) {
        m *= n;
        bound = std::max(bound, m);
    }
    Packing packing;
    if (!ChoosePacking(atoms.Size(), bound, packing)) return SymScalar(nullptr);
    if (atoms.HasFunctionAtoms() && !AtomsBehaveAsVariables(atoms, bounds)) {
        return SymScalar(nullptr);
    }
    const PackedPolynomial p = Pack(terms, packing);

    const bool unitBinomial = p.Size() == 2 && p.keys[0] != p.keys[1] &&
                              mpz_cmpabs_ui(p.coefficients[0].get(), 1) == 0 &&
                              mpz_cmpabs_ui(p.coefficients[1].get(), 1) == 0;
    if (unitBinomial) return ToNode(UnitBinomialPower(p, n), atoms, packing);
    PackedPolynomial r;
    r.keys = p.keys;
    for (const Mpz& c : p.coefficients) r.coefficients.push_back(c);
    r.denominator = Mpz(p.denominator);
    for (uint32_t i = 1; i < n; ++i) r = Multiply(r, p);
    return ToNode(r, atoms, packing);
}

// --- Exact division --------------------------------------------------------------------

// The terms of a polynomial in x given by its coefficient list, each term of a
// coefficient read with x to the term's power as one more factor.
bool ReadCoefficientList(std::span<const CoefficientTerm> list, int xAtom,
                         std::vector<ParsedTerm>& terms, AtomTable& atoms) {
    for (const CoefficientTerm& entry : list) {
        const size_t first = terms.size();
        if (!ReadPolynomial(entry.coefficient, terms, atoms)) return false;
        if (entry.power == 0) continue;
        for (size_t i = first; i < terms.size(); ++i) {
            terms[i].powers.emplace_back(xAtom, entry.power);
        }
    }
    return true;
}

// The monomial's exponent of each atom.
std::vector<uint32_t> ExponentsOf(uint64_t key, const Packing& packing) {
    std::vector<uint32_t> e(packing.atoms);
    for (size_t i = 0; i < packing.atoms; ++i) e[i] = packing.Exponent(key, i);
    return e;
}

// The quotient a / b of packed polynomials when b divides a exactly (over the
// integers: a leading coefficient that does not divide is left to the general path,
// as is a remainder). Terms are taken highest monomial first in the lexicographic
// order the packed words give; a quotient term whose exponent of some atom passes
// that atom's degree in a minus its degree in b cannot belong to an exact quotient,
// which also keeps every product of the division inside the fields.
std::optional<PackedPolynomial> DivideExactly(const PackedPolynomial& a, const PackedPolynomial& b,
                                              const std::vector<uint64_t>& degreeA,
                                              const std::vector<uint64_t>& degreeB,
                                              const Packing& packing) {
    if (b.Size() == 0) return std::nullopt;
    std::vector<size_t> orderB(b.Size());
    for (size_t i = 0; i < orderB.size(); ++i) orderB[i] = i;
    std::sort(orderB.begin(), orderB.end(),
              [&b](size_t i, size_t j) { return b.keys[i] > b.keys[j]; });
    const uint64_t leadKey = b.keys[orderB.front()];
    mpz_srcptr leadCoefficient = b.coefficients[orderB.front()].get();
    const std::vector<uint32_t> leadExponents = ExponentsOf(leadKey, packing);

    std::map<uint64_t, Mpz, std::greater<>> remainder;
    for (size_t i = 0; i < a.Size(); ++i) {
        mpz_add(remainder[a.keys[i]].get(), remainder[a.keys[i]].get(), a.coefficients[i].get());
    }
    PackedPolynomial quotient;
    uint32_t sincePoll = 0;
    Mpz product;
    while (!remainder.empty()) {
        auto top = remainder.begin();
        if (top->second.Sign() == 0) {
            remainder.erase(top);
            continue;
        }
        const std::vector<uint32_t> e = ExponentsOf(top->first, packing);
        for (size_t v = 0; v < packing.atoms; ++v) {
            if (e[v] < leadExponents[v] || e[v] - leadExponents[v] > degreeA[v] - degreeB[v]) {
                return std::nullopt;
            }
        }
        if (!mpz_divisible_p(top->second.get(), leadCoefficient)) return std::nullopt;
        if (quotient.Size() >= static_cast<size_t>(kMaxMultipliedOutTerms)) return std::nullopt;
        const uint64_t key = top->first - leadKey;
        Mpz t;
        mpz_divexact(t.get(), top->second.get(), leadCoefficient);
        remainder.erase(top);
        for (size_t n = 1; n < orderB.size(); ++n) {
            const size_t j = orderB[n];
            mpz_mul(product.get(), t.get(), b.coefficients[j].get());
            Mpz& r = remainder[key + b.keys[j]];
            mpz_sub(r.get(), r.get(), product.get());
        }
        quotient.keys.push_back(key);
        quotient.coefficients.push_back(std::move(t));
        sincePoll += static_cast<uint32_t>(b.Size());
        if (sincePoll >= kPollInterval) {
            CheckAlgebraCancel();
            sincePoll = 0;
        }
    }
    return quotient;
}

std::optional<std::vector<CoefficientTerm>> DividePacked(std::span<const CoefficientTerm> a,
                                                         std::span<const CoefficientTerm> b,
                                                         const SymScalar& x) {
    AtomTable atoms(true);
    if (!atoms.IsAtom(x)) return std::nullopt;
    const int xAtom = atoms.Index(x);
    std::vector<ParsedTerm> ta;
    std::vector<ParsedTerm> tb;
    if (!ReadCoefficientList(a, xAtom, ta, atoms) || !ReadCoefficientList(b, xAtom, tb, atoms)) {
        return std::nullopt;
    }
    const std::vector<uint64_t> degreeA = MaxExponents(ta, atoms.Size());
    const std::vector<uint64_t> degreeB = MaxExponents(tb, atoms.Size());
    uint64_t bound = 1;
    for (size_t i = 0; i < atoms.Size(); ++i) {
        // An atom of higher degree in b than in a: b cannot divide a.
        if (degreeB[i] > degreeA[i]) return std::nullopt;
        bound = std::max(bound, degreeA[i]);
    }
    Packing packing;
    if (!ChoosePacking(atoms.Size(), bound, packing)) return std::nullopt;
    if (atoms.HasFunctionAtoms() && !AtomsBehaveAsVariables(atoms, degreeA)) return std::nullopt;
    const PackedPolynomial pa = Pack(ta, packing);
    const PackedPolynomial pb = Pack(tb, packing);
    std::optional<PackedPolynomial> q = DivideExactly(pa, pb, degreeA, degreeB, packing);
    if (!q) return std::nullopt;
    // (na / da) / (nb / db) = (na / nb) db / da.
    for (Mpz& c : q->coefficients) mpz_mul(c.get(), c.get(), pb.denominator.get());
    // The quotient's coefficients of the powers of x, highest power first.
    const int shift = packing.width * xAtom;
    const uint64_t xMask = ((uint64_t{1} << packing.width) - 1) << shift;
    std::map<uint32_t, PackedPolynomial, std::greater<>> byPower;
    for (size_t i = 0; i < q->Size(); ++i) {
        PackedPolynomial& c = byPower[static_cast<uint32_t>((q->keys[i] & xMask) >> shift)];
        c.keys.push_back(q->keys[i] & ~xMask);
        c.coefficients.push_back(std::move(q->coefficients[i]));
    }
    std::vector<CoefficientTerm> terms;
    for (auto& [power, c] : byPower) {
        c.denominator = Mpz(pa.denominator);
        terms.push_back(CoefficientTerm{power, ToNode(c, atoms, packing)});
    }
    return terms;
}

}  // namespace

SymScalar TryMultiplyOutPolynomials(const SymScalar& a, const SymScalar& b) {
    if (kernelDisabled) return SymScalar(nullptr);
    try {
        return MultiplyOut(a, b);
    } catch (const KernelDeclined&) {
        return SymScalar(nullptr);
    }
}

SymScalar TryExpandPolynomialPower(const SymScalar& base, uint32_t n) {
    if (kernelDisabled || n == 0) return SymScalar(nullptr);
    try {
        return ExpandPower(base, n);
    } catch (const KernelDeclined&) {
        return SymScalar(nullptr);
    }
}

std::optional<std::vector<CoefficientTerm>> TryDividePolynomialsExactly(
    std::span<const CoefficientTerm> a, std::span<const CoefficientTerm> b, const SymScalar& x) {
    if (kernelDisabled || a.empty() || b.empty()) return std::nullopt;
    try {
        return DividePacked(a, b, x);
    } catch (const KernelDeclined&) {
        return std::nullopt;
    }
}

GeneralExpansionScope::GeneralExpansionScope() : previous_(kernelDisabled) {
    kernelDisabled = true;
}

GeneralExpansionScope::~GeneralExpansionScope() { kernelDisabled = previous_; }

}  // namespace qb
