// The Bezout matrix of two polynomials and its determinant by cofactor expansion.

#include "engine/algebra/bezout_matrix.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "engine/algebra/gmp_integer.h"
#include "engine/algebra/polynomial_support.h"
#include "engine/expr/algebra_cancel.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/rv_numeric.h"
#include "engine/numeric/big_rational.h"

namespace qb {

using polynomial_support::Expanded;
using polynomial_support::Simplified;

// --- CofactorSigns ----------------------------------------------------------------------

CofactorSigns::CofactorSigns(int32_t count) : signs_(static_cast<size_t>(std::max(count, 0))) {
    for (size_t k = 0; k < signs_.size(); ++k) signs_[k] = k % 2 == 0 ? 1 : -1;
}

void CofactorSigns::RemoveColumn(int32_t k) {
    const auto column = static_cast<size_t>(k);
    int32_t a = 1;
    for (size_t i = 0; i < column; ++i) {
        if (signs_[i] != 0) a = -signs_[i];
    }
    signs_.at(column) = 0;
    for (size_t i = column + 1; i < signs_.size(); ++i) {
        if (signs_[i] == 0) continue;
        signs_[i] = a;
        a = -a;
    }
}

// --- BezoutMatrix -------------------------------------------------------------------------

BezoutMatrix::BezoutMatrix(const Polynomial& a, const Polynomial& b)
    : n_(static_cast<int32_t>(std::max(a.Degree(), b.Degree()))), rows_(static_cast<size_t>(n_)) {
    if (b.Degree() > a.Degree()) {
        Fill(b, a);
    } else {
        Fill(a, b);
    }
}

void BezoutMatrix::SetRow(int32_t r, const SCoefficientList& polynomial) {
    rows_.at(static_cast<size_t>(r)).TakeList(polynomial);
}

void BezoutMatrix::Fill(const Polynomial& f, const Polynomial& g) {
    const auto m = static_cast<int32_t>(f.Degree());
    const auto a = static_cast<int32_t>(g.Degree());
    const int32_t d = m - a;
    int32_t i = 0;
    if (a != m) {
        // The first n - a rows: G times x^i.
        SetRow(0, g);
        for (i = 1; i < n_ - a; ++i) SetRow(i, g.ShiftedCopy(i));
    }
    const Polynomial gShifted = d != 0 ? g.ShiftedCopy(d) : g;
    for (int32_t j = 0; j < n_ - i; ++j) SetRow(i + j, BezoutRow(f, gShifted, j));
}

Polynomial BezoutMatrix::BezoutRow(const Polynomial& f, const Polynomial& gShifted,
                                   int32_t j) const {
    Polynomial p(f.Variable());
    Polynomial q(f.Variable());
    for (int32_t t = 0; t <= j; ++t) {
        const auto k = static_cast<uint32_t>(n_ + t - j);
        p.AddTerm(f.Coefficient(k), static_cast<uint32_t>(t));
        q.AddTerm(gShifted.Coefficient(k), static_cast<uint32_t>(t));
    }
    Polynomial row =
        Polynomial::Difference(Polynomial::Product(f, q), Polynomial::Product(gShifted, p));
    row.Detach();
    row.Clean();
    return row;
}

void BezoutMatrix::CheckRowPower(int32_t row, uint32_t power) const {
    // The top terms of a row cancel; a power that is still n or above means a
    // coefficient that is zero was not recognised as zero.
    if (power >= static_cast<uint32_t>(n_)) {
        throw AlgebraException("Bezout row " + std::to_string(row) + " has degree " +
                               std::to_string(power) + ", not below " + std::to_string(n_));
    }
}

SymScalar BezoutMatrix::Determinant() const { return LaplaceExpand(0, CofactorSigns(n_)); }

SymScalar BezoutMatrix::LaplaceExpand(int32_t depth, const CofactorSigns& signs) const {
    if (depth == n_) return SymScalar(1);
    CheckAlgebraCancel();
    SymScalar sum(0);
    for (const CoefficientTerm& term : Row(depth).Terms()) {
        CheckRowPower(depth, term.power);
        const auto k = static_cast<int32_t>(term.power);
        if (signs[k] == 0) continue;
        CofactorSigns minor = signs;
        minor.RemoveColumn(k);
        const SymScalar e = LaplaceExpand(depth + 1, minor);
        sum = sum + (SymScalar(signs[k]) * term.coefficient) * e;
    }
    return sum;
}

namespace {

// The denominator of an exact number entry (1 for an integer); nothing for an entry
// that is not an exact number.
std::optional<GmpInteger> EntryDenominator(const SymScalar& entry) {
    if (entry.IsTag(NodeTag::Integer)) return GmpInteger(1);
    if (const auto* r = entry.As<RVRational>()) {
        if (r->Numerator().IsSpecial() || r->Denominator().IsSpecial()) return std::nullopt;
        return GmpInteger(r->Denominator());
    }
    return std::nullopt;
}

// The determinant of a square integer matrix (row-major, n by n) by fraction-free
// (Bareiss) elimination: every division is exact, so the entries stay integers of
// the size of the minors they are, and the work is n^3 integer operations. The
// matrix is consumed.
GmpInteger BareissDeterminant(std::vector<GmpInteger>& m, size_t n) {
    const auto at = [&](size_t r, size_t c) -> GmpInteger& { return m[r * n + c]; };
    if (n == 0) return GmpInteger(1);
    GmpInteger previous(1);
    bool negated = false;
    GmpInteger product;
    for (size_t k = 0; k + 1 < n; ++k) {
        if (at(k, k).IsZero()) {
            size_t pivot = k + 1;
            while (pivot < n && at(pivot, k).IsZero()) ++pivot;
            if (pivot == n) return GmpInteger(0);
            for (size_t c = k; c < n; ++c) std::swap(at(k, c), at(pivot, c));
            negated = !negated;
        }
        for (size_t i = k + 1; i < n; ++i) {
            for (size_t j = k + 1; j < n; ++j) {
                // a_ij = (a_ij a_kk - a_ik a_kj) / previous pivot, exactly.
                mpz_mul(product.get(), at(i, j).get(), at(k, k).get());
                mpz_submul(product.get(), at(i, k).get(), at(k, j).get());
                mpz_divexact(at(i, j).get(), product.get(), previous.get());
            }
        }
        previous = at(k, k);
    }
    GmpInteger det = at(n - 1, n - 1);
    if (negated) mpz_neg(det.get(), det.get());
    return det;
}

}  // namespace

std::optional<SymScalar> BezoutMatrix::NumericDeterminant() const {
    const auto n = static_cast<size_t>(n_);
    std::vector<GmpInteger> entries(n * n);
    // Each row is scaled by the lcm of its denominators to integers; the determinant
    // is divided by the product of the scales at the end.
    GmpInteger scale(1);
    for (size_t r = 0; r < n; ++r) {
        GmpInteger rowScale(1);
        for (const CoefficientTerm& term : rows_[r].Terms()) {
            CheckRowPower(static_cast<int32_t>(r), term.power);
            const std::optional<GmpInteger> d = EntryDenominator(term.coefficient);
            if (!d) return std::nullopt;
            mpz_lcm(rowScale.get(), rowScale.get(), d->get());
        }
        for (const CoefficientTerm& term : rows_[r].Terms()) {
            GmpInteger& entry = entries[r * n + term.power];
            if (const auto* i = term.coefficient.As<RVInteger>()) {
                entry = GmpInteger(i->Value());
                mpz_mul(entry.get(), entry.get(), rowScale.get());
            } else {
                const auto* q = term.coefficient.As<RVRational>();
                const GmpInteger denominator(q->Denominator());
                mpz_divexact(entry.get(), rowScale.get(), denominator.get());
                mpz_mul(entry.get(), entry.get(), GmpInteger(q->Numerator()).get());
            }
        }
        mpz_mul(scale.get(), scale.get(), rowScale.get());
    }
    const GmpInteger det = BareissDeterminant(entries, n);
    try {
        return RVRational::MakeNode(BigRational(det.ToBigInteger(), scale.ToBigInteger()));
    } catch (const std::length_error&) {
        // Longer than the engine's integers hold: the expression route decides.
        return std::nullopt;
    }
}

SymScalar BezoutMatrix::ExpandedDeterminant() const {
    // A matrix of exact numbers needs no expressions at all.
    if (std::optional<SymScalar> numeric = NumericDeterminant()) return std::move(*numeric);
    if (n_ > 63) throw AlgebraException("Bezout matrix of more than 63 rows");
    std::unordered_map<uint64_t, SymScalar> minors;
    // The expanded minor of the rows below the used columns' count, over the columns
    // not in used.
    const auto minor = [&](const auto& self, uint64_t used) -> SymScalar {
        const auto depth = static_cast<int32_t>(std::popcount(used));
        if (depth == n_) return SymScalar(1);
        if (const auto found = minors.find(used); found != minors.end()) return found->second;
        CheckAlgebraCancel();
        SymScalar sum(0);
        for (const CoefficientTerm& term : Row(depth).Terms()) {
            CheckRowPower(depth, term.power);
            const uint64_t bit = uint64_t{1} << term.power;
            if ((used & bit) != 0) continue;
            const SymScalar e = self(self, used | bit);
            if (e.IsZero()) continue;
            // The live columns before this one alternate the sign from +1.
            const int32_t before = std::popcount(~used & (bit - 1));
            const SymScalar signed_ = before % 2 == 0 ? term.coefficient : -term.coefficient;
            sum = sum + signed_ * e;
        }
        SymScalar expanded = Expanded(Simplified(sum));
        minors.emplace(used, expanded);
        return expanded;
    };
    return minor(minor, 0);
}

SymScalar BezoutResultant(const SymScalar& a, const SymScalar& b, const SymScalar& x) {
    // Cleaned first: a coefficient that collects to zero must not raise the degree.
    Polynomial pa(a, x);
    Polynomial pb(b, x);
    pa.Clean();
    pb.Clean();
    pa = pa.LowestPowerStripped();
    pb = pb.LowestPowerStripped();
    const BezoutMatrix matrix(pa, pb);
    return matrix.ExpandedDeterminant();
}

}  // namespace qb
