// Dense integer polynomials in several variables and their heuristic gcd.

#include "engine/algebra/integer_polynomial.h"

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <utility>

namespace qb {

namespace {

// The image of the evaluation grows with the base; past this many bits (base digits
// times the degree) the heuristic is no longer cheaper than the general route.
constexpr size_t kHeuristicGcdMaxBits = 60000;
// Tries with growing bases before the heuristic gives up.
constexpr int32_t kHeuristicGcdTries = 6;

// The zero coefficient handed out past the degree, one per level.
const IntegerPolynomial& ZeroIntegerPolynomialOfLevel(int32_t level) {
    // A deque: growing it keeps the references handed out earlier.
    static thread_local std::deque<IntegerPolynomial> zeros;
    // Fills every level up to the one asked for, so slot i holds the zero of level i; a first call
    // with level 2 creates three entries. The cache is per thread and needs no lock.
    while (static_cast<int32_t>(zeros.size()) <= level) {
        zeros.emplace_back(static_cast<int32_t>(zeros.size()));
    }
    return zeros[static_cast<size_t>(level)];
}

void CheckSameIntegerPolynomialLevel(const IntegerPolynomial& a, const IntegerPolynomial& b) {
    if (a.Level() != b.Level()) {
        throw std::logic_error("integer polynomials of different levels combined");
    }
}

}  // namespace

// A non-zero constant is wrapped once per level, so 5 at level 2 becomes a one-entry list holding
// a one-entry list holding 5. Zero leaves the list empty, which keeps the rule that the last
// coefficient is non-zero.
IntegerPolynomial::IntegerPolynomial(int32_t level, const GmpInteger& constant) : level_(level) {
    if (level == 0) {
        constant_ = constant;
    } else if (!constant.IsZero()) {
        coefficients_.emplace_back(level - 1, constant);
    }
}

int32_t IntegerPolynomial::Degree() const noexcept {
    // At level 0 only a non-zero integer has degree 0; the integer zero gives -1, as an empty list
    // does on the levels above.
    if (level_ == 0) return constant_.IsZero() ? -1 : 0;
    return static_cast<int32_t>(coefficients_.size()) - 1;
}

bool IntegerPolynomial::IsUnit() const noexcept {
    if (level_ == 0) return mpz_cmpabs_ui(constant_.get(), 1) == 0;
    // The list must have exactly one entry, so anything that contains the main variable is
    // rejected before the recursion looks at the inner levels.
    return coefficients_.size() == 1 && coefficients_.front().IsUnit();
}

// The reference points into this polynomial's own list or to the shared per-thread zero, so copy
// the result before changing the polynomial it came from.
const IntegerPolynomial& IntegerPolynomial::Coefficient(int32_t power) const {
    if (power < 0 || power >= static_cast<int32_t>(coefficients_.size())) {
        return ZeroIntegerPolynomialOfLevel(level_ - 1);
    }
    return coefficients_[static_cast<size_t>(power)];
}

void IntegerPolynomial::SetCoefficient(int32_t power, IntegerPolynomial coefficient) {
    const auto at = static_cast<size_t>(power);
    if (at >= coefficients_.size()) {
        // Storing a zero past the degree changes nothing, so the list is not grown only to be
        // trimmed again.
        if (coefficient.IsZero()) return;
        coefficients_.resize(at + 1, IntegerPolynomial(level_ - 1));
    }
    coefficients_[at] = std::move(coefficient);
    // Overwriting the top coefficient with zero can lower the degree by more than one: clearing
    // the x^3 term of x^3 + 1 leaves only the constant.
    Trim();
}

const GmpInteger& IntegerPolynomial::LeadingInteger() const {
    const IntegerPolynomial* p = this;
    while (p->level_ > 0 && !p->coefficients_.empty()) p = &p->coefficients_.back();
    // The walk stops above level 0 only for the zero polynomial, because a stored last coefficient
    // is never zero; the integer zero is returned then.
    return p->level_ == 0 ? p->constant_ : ZeroIntegerPolynomialOfLevel(0).constant_;
}

bool operator==(const IntegerPolynomial& a, const IntegerPolynomial& b) {
    if (a.level_ != b.level_) return false;
    if (a.level_ == 0) return a.constant_ == b.constant_;
    // Comparing the lists is enough because trimmed lists are unique: two equal polynomials cannot
    // differ by trailing zeros.
    return a.coefficients_ == b.coefficients_;
}

void IntegerPolynomial::Trim() {
    while (!coefficients_.empty() && coefficients_.back().IsZero()) coefficients_.pop_back();
}

// --- Arithmetic ------------------------------------------------------------------------

IntegerPolynomial& IntegerPolynomial::operator+=(const IntegerPolynomial& other) {
    CheckSameIntegerPolynomialLevel(*this, other);
    if (level_ == 0) {
        mpz_add(constant_.get(), constant_.get(), other.constant_.get());
        return *this;
    }
    if (coefficients_.size() < other.coefficients_.size()) {
        coefficients_.resize(other.coefficients_.size(), IntegerPolynomial(level_ - 1));
    }
    for (size_t i = 0; i < other.coefficients_.size(); ++i) {
        coefficients_[i] += other.coefficients_[i];
    }
    // Leading terms can cancel, as in (x^2 + 1) + (-x^2), where two zero entries must go for the
    // degree to be 0.
    Trim();
    return *this;
}

IntegerPolynomial& IntegerPolynomial::operator-=(const IntegerPolynomial& other) {
    CheckSameIntegerPolynomialLevel(*this, other);
    if (level_ == 0) {
        mpz_sub(constant_.get(), constant_.get(), other.constant_.get());
        return *this;
    }
    if (coefficients_.size() < other.coefficients_.size()) {
        coefficients_.resize(other.coefficients_.size(), IntegerPolynomial(level_ - 1));
    }
    for (size_t i = 0; i < other.coefficients_.size(); ++i) {
        coefficients_[i] -= other.coefficients_[i];
    }
    Trim();
    return *this;
}

IntegerPolynomial operator*(const IntegerPolynomial& a, const IntegerPolynomial& b) {
    CheckSameIntegerPolynomialLevel(a, b);
    if (a.level_ == 0) {
        IntegerPolynomial product(0);
        mpz_mul(product.constant_.get(), a.constant_.get(), b.constant_.get());
        return product;
    }
    IntegerPolynomial product(a.level_);
    if (a.IsZero() || b.IsZero()) return product;
    // Degrees m and n need m + n + 1 slots: lists of 3 and 4 entries give 6, for a product of
    // degree 5.
    product.coefficients_.resize(a.coefficients_.size() + b.coefficients_.size() - 1,
                                 IntegerPolynomial(a.level_ - 1));
    for (size_t i = 0; i < a.coefficients_.size(); ++i) {
        if (a.coefficients_[i].IsZero()) continue;
        for (size_t j = 0; j < b.coefficients_.size(); ++j) {
            if (b.coefficients_[j].IsZero()) continue;
            // One level above the integers the product is added straight into its slot, which
            // avoids building a temporary polynomial for each pair of coefficients.
            if (a.level_ == 1) {
                mpz_addmul(product.coefficients_[i + j].constant_.get(),
                           a.coefficients_[i].constant_.get(), b.coefficients_[j].constant_.get());
            } else {
                product.coefficients_[i + j] += a.coefficients_[i] * b.coefficients_[j];
            }
        }
    }
    product.Trim();
    return product;
}

void IntegerPolynomial::Negate() {
    if (level_ == 0) {
        mpz_neg(constant_.get(), constant_.get());
        return;
    }
    for (IntegerPolynomial& c : coefficients_) c.Negate();
}

void IntegerPolynomial::MultiplyInteger(const GmpInteger& n) {
    if (level_ == 0) {
        mpz_mul(constant_.get(), constant_.get(), n.get());
        return;
    }
    // Scaling by zero entry by entry would leave a list of zeros, which IsZero would not
    // recognise; clearing it gives the proper zero polynomial. A non-zero factor cannot make a
    // coefficient vanish, so the loop below needs no trim.
    if (n.IsZero()) {
        coefficients_.clear();
        return;
    }
    for (IntegerPolynomial& c : coefficients_) c.MultiplyInteger(n);
}

// The divisor must be non-zero and divide every coefficient, since mpz_divexact gives meaningless
// results otherwise. Exact division never turns a non-zero coefficient into zero, so the degree
// stays and no trim is needed.
void IntegerPolynomial::DivideIntegerExact(const GmpInteger& n) {
    if (level_ == 0) {
        mpz_divexact(constant_.get(), constant_.get(), n.get());
        return;
    }
    for (IntegerPolynomial& c : coefficients_) c.DivideIntegerExact(n);
}

// Long division in the main variable, with the leading coefficients divided by the same method one
// level down. For (x^2 - 1) / (x - 1) the first step takes x and leaves x - 1, the second takes 1
// and leaves zero, giving x + 1.
std::optional<IntegerPolynomial> IntegerPolynomial::DivideExact(const IntegerPolynomial& a,
                                                                const IntegerPolynomial& b) {
    CheckSameIntegerPolynomialLevel(a, b);
    if (b.IsZero()) return std::nullopt;
    if (a.level_ == 0) {
        if (!mpz_divisible_p(a.constant_.get(), b.constant_.get())) return std::nullopt;
        IntegerPolynomial quotient(0);
        mpz_divexact(quotient.constant_.get(), a.constant_.get(), b.constant_.get());
        return quotient;
    }
    IntegerPolynomial quotient(a.level_);
    // Zero must be handled before the degree test, since its degree of -1 would otherwise be
    // reported as not divisible.
    if (a.IsZero()) return quotient;
    const int32_t db = b.Degree();
    if (a.Degree() < db) return std::nullopt;
    IntegerPolynomial remainder = a;
    quotient.coefficients_.resize(static_cast<size_t>(a.Degree() - db + 1),
                                  IntegerPolynomial(a.level_ - 1));
    while (!remainder.IsZero()) {
        const int32_t dr = remainder.Degree();
        // A non-zero remainder of lower degree than the divisor can never be cancelled, so the
        // division is not exact.
        if (dr < db) return std::nullopt;
        std::optional<IntegerPolynomial> t =
            DivideExact(remainder.LeadingCoefficient(), b.LeadingCoefficient());
        // The quotient must have integer coefficients: x divided by 2x fails here because 2 does
        // not divide 1.
        if (!t) return std::nullopt;
        const auto shift = static_cast<size_t>(dr - db);
        for (size_t j = 0; j < b.coefficients_.size(); ++j) {
            if (b.coefficients_[j].IsZero()) continue;
            if (a.level_ == 1) {
                mpz_submul(remainder.coefficients_[j + shift].constant_.get(), t->constant_.get(),
                           b.coefficients_[j].constant_.get());
            } else {
                remainder.coefficients_[j + shift] -= *t * b.coefficients_[j];
            }
        }
        // The cancelled leading entry must be removed before the degree is read again; the loop
        // relies on that degree falling at each step.
        remainder.Trim();
        // The leading term cancels exactly by construction; anything else is a fault.
        if (remainder.Degree() >= dr) return std::nullopt;
        // The shift strictly decreases, so each slot is written at most once, and skipped slots
        // keep the zero from the resize.
        quotient.coefficients_[shift] = std::move(*t);
    }
    quotient.Trim();
    return quotient;
}

// --- Integer properties --------------------------------------------------------------

void IntegerPolynomial::AccumulateContent(GmpInteger& content) const {
    if (level_ == 0) {
        // Starting from zero works because gcd(0, c) is |c|, which also keeps the result
        // non-negative.
        mpz_gcd(content.get(), content.get(), constant_.get());
        return;
    }
    for (const IntegerPolynomial& c : coefficients_) {
        c.AccumulateContent(content);
        // A content of 1 cannot shrink further, so the walk stops early: 6, -9, 4 run through 6,
        // 3, 1 and later coefficients are not visited.
        if (mpz_cmp_ui(content.get(), 1) == 0) return;
    }
}

GmpInteger IntegerPolynomial::IntegerContent() const {
    GmpInteger content;
    AccumulateContent(content);
    return content;
}

void IntegerPolynomial::AccumulateMaxNorm(GmpInteger& norm) const {
    if (level_ == 0) {
        if (mpz_cmpabs(constant_.get(), norm.get()) > 0) mpz_abs(norm.get(), constant_.get());
        return;
    }
    for (const IntegerPolynomial& c : coefficients_) c.AccumulateMaxNorm(norm);
}

GmpInteger IntegerPolynomial::MaxNorm() const {
    GmpInteger norm;
    AccumulateMaxNorm(norm);
    return norm;
}

// --- Heuristic gcd -------------------------------------------------------------------

IntegerPolynomial IntegerPolynomial::EvaluateMain(const GmpInteger& xi) const {
    // An empty list has no last entry to start from, so zero is answered one level down directly.
    if (coefficients_.empty()) return IntegerPolynomial(level_ - 1);
    // Horner's rule from the leading coefficient down.
    IntegerPolynomial value = coefficients_.back();
    // Starts at the second highest power, and the test before the decrement keeps the unsigned
    // index from wrapping. 3x^2 + 2x + 1 at 10 runs through 3, 32, 321.
    for (size_t i = coefficients_.size() - 1; i-- > 0;) {
        value.MultiplyInteger(xi);
        value += coefficients_[i];
    }
    return value;
}

void IntegerPolynomial::SymmetricModulo(const GmpInteger& xi) {
    if (level_ == 0) {
        // Floor division gives a remainder from 0 to xi - 1 for negative values too, so a single
        // correction is enough below.
        mpz_fdiv_r(constant_.get(), constant_.get(), xi.get());
        // Residues above half the base stand for negative digits.
        GmpInteger twice;
        mpz_mul_2exp(twice.get(), constant_.get(), 1);
        // The result lies above -xi/2 and at most at xi/2: with base 10, 7 becomes -3 while 5
        // stays 5.
        if (mpz_cmp(twice.get(), xi.get()) > 0) mpz_sub(constant_.get(), constant_.get(), xi.get());
        return;
    }
    for (IntegerPolynomial& c : coefficients_) c.SymmetricModulo(xi);
    // Coefficients that are multiples of the base have become zero and may stand at the top of the
    // list.
    Trim();
}

// Reads the image as digits in base xi, lowest first. The image 97 in base 10 gives -3, then 0,
// then 1, which is x^2 - 3. The base must be above 2: in base 2 an image of -1 would give digit 1
// and leave -1 again without end.
IntegerPolynomial IntegerPolynomial::Reconstruct(IntegerPolynomial image, const GmpInteger& xi,
                                                 int32_t level) {
    IntegerPolynomial result(level);
    // Each pass divides the image by the base, so the loop ends within its digit count.
    while (!image.IsZero()) {
        IntegerPolynomial digit = image;
        digit.SymmetricModulo(xi);
        // Taking the digit away makes every coefficient a multiple of the base, which the exact
        // division on the next step requires.
        image -= digit;
        image.DivideIntegerExact(xi);
        // The position in the list is the power, so zero digits are stored as well.
        result.coefficients_.push_back(std::move(digit));
    }
    result.Trim();
    return result;
}

std::optional<IntegerPolynomial> IntegerPolynomial::HeuristicGcd(const IntegerPolynomial& a,
                                                                 const IntegerPolynomial& b) {
    CheckSameIntegerPolynomialLevel(a, b);
    if (a.level_ == 0) {
        IntegerPolynomial g(0);
        mpz_gcd(g.constant_.get(), a.constant_.get(), b.constant_.get());
        return g;
    }
    // The gcd with zero is the other operand up to sign, and two zeros give zero. Past this point
    // both contents are non-zero and can be divided out.
    if (a.IsZero() || b.IsZero()) {
        IntegerPolynomial g = a.IsZero() ? b : a;
        if (g.LeadingInteger().Sign() < 0) g.Negate();
        return g;
    }
    const GmpInteger contentA = a.IntegerContent();
    const GmpInteger contentB = b.IntegerContent();
    GmpInteger content;
    // The integer factor common to both inputs is set aside here and multiplied back into the
    // accepted candidate; the search itself runs on the parts without content.
    mpz_gcd(content.get(), contentA.get(), contentB.get());
    IntegerPolynomial pa = a;
    pa.DivideIntegerExact(contentA);
    IntegerPolynomial pb = b;
    pb.DivideIntegerExact(contentB);

    // The base must exceed twice the smaller norm for a divisor found this way to be
    // the gcd.
    GmpInteger xi = pa.MaxNorm();
    const GmpInteger normB = pb.MaxNorm();
    if (mpz_cmp(normB.get(), xi.get()) < 0) xi = normB;
    // The base becomes twice the smaller norm plus 2: norms 7 and 3 give 8. As both norms are at
    // least 1, it is at least 4.
    mpz_mul_2exp(xi.get(), xi.get(), 1);
    mpz_add_ui(xi.get(), xi.get(), 2);
    const auto degree = static_cast<size_t>(std::max(pa.Degree(), pb.Degree()) + 1);
    for (int32_t attempt = 0; attempt < kHeuristicGcdTries; ++attempt) {
        // Estimates the size of the image before computing it: a base of 100 bits and degree 9
        // count as 1000 bits. The test is repeated for each attempt because the base grows.
        if (xi.Bits() * degree > kHeuristicGcdMaxBits) return std::nullopt;
        // Evaluation removes the main variable, so the recursion works one level lower and ends
        // with a plain integer gcd.
        const std::optional<IntegerPolynomial> image =
            HeuristicGcd(pa.EvaluateMain(xi), pb.EvaluateMain(xi));
        // A failure on a lower level ends the whole search rather than leading to another base
        // here.
        if (!image) return std::nullopt;
        if (!image->IsZero()) {
            IntegerPolynomial candidate = Reconstruct(*image, xi, a.level_);
            const GmpInteger candidateContent = candidate.IntegerContent();
            if (!candidateContent.IsZero()) {
                // The images can share an integer factor that the polynomials do not. For x^2 + x
                // and x^2 + 3x + 2 at base 4, the gcd of 20 and 30 is 10, which reads back as 2x +
                // 2; dividing by its content 2 gives x + 1.
                candidate.DivideIntegerExact(candidateContent);
                // A candidate rebuilt from digits is only a guess until it divides both parts, so
                // these divisions must not be skipped.
                if (DivideExact(pa, candidate) && DivideExact(pb, candidate)) {
                    candidate.MultiplyInteger(content);
                    if (candidate.LeadingInteger().Sign() < 0) candidate.Negate();
                    return candidate;
                }
            }
        }
        // The next base as in the published method: about xi * 2.732, not a power of two.
        mpz_mul_ui(xi.get(), xi.get(), 73794);
        // Multiplying first and then rounding down keeps the arithmetic in integers: a base of 4
        // is followed by 10.
        mpz_fdiv_q_ui(xi.get(), xi.get(), 27011);
    }
    // No result means undecided, not coprime; coprime inputs that settle return their common
    // content as a constant.
    return std::nullopt;
}

}  // namespace qb
