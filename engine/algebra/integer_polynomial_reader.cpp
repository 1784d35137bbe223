// Expression polynomials with integer-polynomial coefficients read as dense integer
// polynomials, and written back.

#include "engine/algebra/integer_polynomial_reader.h"

#include <span>
#include <utility>

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/sym_scalar_comparison.h"

namespace qb {

namespace {

// Exponents and dense sizes beyond these are left to the expression routines: the
// dense form would spend its time on zeros.
constexpr uint32_t kReaderMaxExponent = 4096;
// A double, like the running product compared with it, so that large degree bounds cannot overflow
// the estimate.
constexpr double kReaderMaxDenseSize = 1 << 16;
// With the main variable on top, this keeps the recursion of the dense form at seven levels or
// fewer.
constexpr size_t kReaderMaxVariables = 6;

// The cast is unchecked, so callers test for a sum or product tag first. The span borrows the
// operands, and the expression must outlive it.
std::span<const SymScalar> ReaderNaryOperands(const SymScalar& e) {
    return static_cast<const NaryRValue&>(e.Node()).Operands();
}

// The small non-negative exponent of a power node, or nothing.
std::optional<uint32_t> ReaderSmallExponentOf(const SymScalar& exponent) {
    const auto* n = exponent.As<RVInteger>();
    // Negative values and values of more than one digit are rejected first, so the single digit
    // read next is the whole exponent.
    if (n == nullptr || n->Value().IsNegative() || n->Value().Count() > 1) return std::nullopt;
    const uint32_t e = n->Value().DigitAt(0);
    if (e > kReaderMaxExponent) return std::nullopt;
    return e;
}

}  // namespace

// The index is the order of discovery and fixes the level: variable k is the main variable of
// level k + 1.
int32_t IntegerPolynomialReader::VariableIndex(const SymScalar& v) const {
    for (size_t i = 0; i < variables_.size(); ++i) {
        if (AreCanonicallyEqual(variables_[i], v)) return static_cast<int32_t>(i);
    }
    return -1;
}

bool IntegerPolynomialReader::NoteVariable(const SymScalar& v, uint32_t degree) {
    // The main variable is refused inside a coefficient, because its powers belong to the terms of
    // the outer polynomial.
    if (!v.IsTag(NodeTag::Variable) || AreCanonicallyEqual(v, main_)) return false;
    int32_t index = VariableIndex(v);
    if (index < 0) {
        // The limit concerns new variables only; one already noted can still raise its bound when
        // the table is full.
        if (variables_.size() >= kReaderMaxVariables) return false;
        variables_.push_back(v);
        // Both lists grow together, since one index addresses the variable and its degree bound.
        degreeBounds_.push_back(0);
        index = static_cast<int32_t>(variables_.size()) - 1;
    }
    uint32_t& bound = degreeBounds_[static_cast<size_t>(index)];
    bound = std::max(bound, degree);
    return true;
}

// One term of the expanded form: an integer, a variable, a variable to a small power,
// or a product of those.
bool IntegerPolynomialReader::CollectFrom(const SymScalar& term) {
    const auto factor = [&](const SymScalar& f) {
        if (f.IsTag(NodeTag::Integer)) return true;
        if (f.IsTag(NodeTag::Variable)) return NoteVariable(f, 1);
        if (const auto* power = f.As<PowerRValue>()) {
            const std::optional<uint32_t> e = ReaderSmallExponentOf(power->Exponent());
            // NoteVariable accepts only a variable as the base, so a power of a sum such as (x +
            // 1)^2 disqualifies the coefficient.
            return e.has_value() && NoteVariable(power->Base(), *e);
        }
        return false;
    };
    if (term.IsTag(NodeTag::Product)) {
        for (const SymScalar& f : ReaderNaryOperands(term)) {
            if (!factor(f)) return false;
        }
        return true;
    }
    return factor(term);
}

// Variables and bounds add up over calls. Polynomials to be combined must all be collected before
// the first is read: a variable found later raises Level(), and operands of different levels make
// the arithmetic throw. A false result does not undo what was noted before it.
bool IntegerPolynomialReader::CollectVariables(const Polynomial& p) {
    for (const CoefficientTerm& term : p.Terms()) {
        mainDegree_ = std::max(mainDegree_, term.power);
        const SymScalar& c = term.coefficient;
        if (c.IsTag(NodeTag::Sum)) {
            for (const SymScalar& t : ReaderNaryOperands(c)) {
                if (!CollectFrom(t)) return false;
            }
        } else if (!CollectFrom(c)) {
            return false;
        }
    }
    // The dense form stores every power up to each variable's bound.
    double size = static_cast<double>(mainDegree_) + 1.0;
    // Main degree 3 with inner bounds 2 and 1 gives 4 * 3 * 2 = 24 stored integers at most.
    for (const uint32_t bound : degreeBounds_) size *= static_cast<double>(bound) + 1.0;
    return size <= kReaderMaxDenseSize;
}

IntegerPolynomial IntegerPolynomialReader::Monomial(int32_t variable, uint32_t power) const {
    // Variable k is the main variable of level k + 1; the monomial lives at the
    // level just below the main variable's.
    const int32_t top = Level() - 1;
    // Starts from the integer 1 and wraps it level by level, placing it at the given power on the
    // variable's own level and at power 0 elsewhere. With two inner variables, variable 0 squared
    // becomes the list 0, 0, 1 on level 1 and the single entry of a list on level 2.
    IntegerPolynomial m(0, GmpInteger(1));
    for (int32_t level = 1; level <= top; ++level) {
        IntegerPolynomial next(level);
        next.SetCoefficient(level - 1 == variable ? static_cast<int32_t>(power) : 0, std::move(m));
        m = std::move(next);
    }
    return m;
}

// Accepts the same shapes as CollectFrom but builds values: factors become constants or monomials,
// products multiply them and sums add them. Everything is made at the level just below the main
// variable, so the parts can be combined.
std::optional<IntegerPolynomial> IntegerPolynomialReader::ReadInner(const SymScalar& e) const {
    const int32_t level = Level() - 1;
    const auto factor = [&](const SymScalar& f) -> std::optional<IntegerPolynomial> {
        if (const auto* n = f.As<RVInteger>()) {
            return IntegerPolynomial(level, GmpInteger(n->Value()));
        }
        if (f.IsTag(NodeTag::Variable)) {
            const int32_t index = VariableIndex(f);
            // Only variables noted earlier have a level; the main variable is never noted and
            // therefore fails here as well.
            if (index < 0) return std::nullopt;
            return Monomial(index, 1);
        }
        if (const auto* power = f.As<PowerRValue>()) {
            const std::optional<uint32_t> exponent = ReaderSmallExponentOf(power->Exponent());
            const int32_t index = VariableIndex(power->Base());
            if (!exponent || index < 0) return std::nullopt;
            return Monomial(index, *exponent);
        }
        return std::nullopt;
    };
    const auto term = [&](const SymScalar& t) -> std::optional<IntegerPolynomial> {
        if (!t.IsTag(NodeTag::Product)) return factor(t);
        // The product starts from the constant 1 of the full inner level, matching the level of
        // each factor.
        std::optional<IntegerPolynomial> product = IntegerPolynomial(level, GmpInteger(1));
        for (const SymScalar& f : ReaderNaryOperands(t)) {
            const std::optional<IntegerPolynomial> next = factor(f);
            if (!next) return std::nullopt;
            product = *product * *next;
        }
        return product;
    };
    if (!e.IsTag(NodeTag::Sum)) return term(e);
    IntegerPolynomial sum(level);
    for (const SymScalar& t : ReaderNaryOperands(e)) {
        const std::optional<IntegerPolynomial> next = term(t);
        if (!next) return std::nullopt;
        sum += *next;
    }
    return sum;
}

std::optional<IntegerPolynomial> IntegerPolynomialReader::Read(const Polynomial& p) const {
    IntegerPolynomial result(Level());
    for (const CoefficientTerm& term : p.Terms()) {
        std::optional<IntegerPolynomial> c = ReadInner(term.coefficient);
        if (!c) return std::nullopt;
        // Works on a copy, since the coefficient may be the shared zero, and adds to it so that
        // terms repeating a power accumulate instead of replacing each other.
        IntegerPolynomial sum = result.Coefficient(static_cast<int32_t>(term.power));
        sum += *c;
        result.SetCoefficient(static_cast<int32_t>(term.power), std::move(sum));
    }
    return result;
}

SymScalar IntegerPolynomialReader::InnerExpression(const IntegerPolynomial& q) const {
    if (q.Level() == 0) return SymScalar(new RVInteger(q.Constant().ToBigInteger()));
    // The level picks the variable, the reverse of the numbering used when reading, so the order
    // of the variables must not change between the two.
    const SymScalar& v = variables_[static_cast<size_t>(q.Level() - 1)];
    SymScalar sum(0);
    const auto& coefficients = q.Coefficients();
    for (size_t j = 0; j < coefficients.size(); ++j) {
        if (coefficients[j].IsZero()) continue;
        SymScalar term = InnerExpression(coefficients[j]);
        // Power 0 adds no factor and power 1 uses the variable itself, so Pow is called only from
        // the square upwards.
        if (j == 1) {
            term = term * v;
        } else if (j > 1) {
            term = term * Pow(v, SymScalar(static_cast<int32_t>(j)));
        }
        sum = sum + term;
    }
    return sum;
}

Polynomial IntegerPolynomialReader::Write(const IntegerPolynomial& q) const {
    Polynomial p(main_);
    const auto& coefficients = q.Coefficients();
    // Terms are appended from the highest power down, and zero entries of the dense list are left
    // out.
    for (size_t i = coefficients.size(); i-- > 0;) {
        if (coefficients[i].IsZero()) continue;
        p.AppendTerm(InnerExpression(coefficients[i]), static_cast<uint32_t>(i));
    }
    p.Clean();
    return p;
}

}  // namespace qb
