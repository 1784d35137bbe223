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
#include "engine/expr/nodes/rv_numeric.h"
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

// The value of an exact number node (an integer or a rational); nothing for anything
// else.
std::optional<GmpRational> ExactBezoutNumber(const SymScalar& s) {
    GmpRational value;
    if (const auto* i = s.As<RVInteger>()) {
        if (i->Value().IsSpecial()) return std::nullopt;
        mpz_set(mpq_numref(value.get()), GmpInteger(i->Value()).get());
        return value;
    }
    if (const auto* r = s.As<RVRational>()) {
        if (r->Numerator().IsSpecial() || r->Denominator().IsSpecial() ||
            r->Denominator().IsZero()) {
            return std::nullopt;
        }
        mpz_set(mpq_numref(value.get()), GmpInteger(r->Numerator()).get());
        mpz_set(mpq_denref(value.get()), GmpInteger(r->Denominator()).get());
        mpq_canonicalize(value.get());
        return value;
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

// The determinant of a square rational matrix (row-major, n by n) as an exact number
// node: each row is scaled to integers by the lcm of its denominators, and the
// integer determinant divided by the product of the scales. Nothing when the answer
// is longer than the engine's integers hold.
std::optional<SymScalar> RationalDeterminant(const std::vector<GmpRational>& m, size_t n) {
    std::vector<GmpInteger> entries(n * n);
    GmpInteger scale(1);
    for (size_t r = 0; r < n; ++r) {
        GmpInteger rowScale(1);
        for (size_t c = 0; c < n; ++c) {
            mpz_lcm(rowScale.get(), rowScale.get(), mpq_denref(m[r * n + c].get()));
        }
        for (size_t c = 0; c < n; ++c) {
            const GmpRational& q = m[r * n + c];
            GmpInteger& entry = entries[r * n + c];
            mpz_divexact(entry.get(), rowScale.get(), mpq_denref(q.get()));
            mpz_mul(entry.get(), entry.get(), mpq_numref(q.get()));
        }
        mpz_mul(scale.get(), scale.get(), rowScale.get());
    }
    const GmpInteger det = BareissDeterminant(entries, n);
    try {
        return RVRational::MakeNode(BigRational(det.ToBigInteger(), scale.ToBigInteger()));
    } catch (const std::length_error&) {
        return std::nullopt;
    }
}

// A polynomial whose raw coefficients and scale are exact numbers: the raw
// coefficient of every power up to the degree, the scale, and the denominator of the
// scale (what Polynomial::CommonScale reads).
struct ExactBezoutPolynomial {
    std::vector<GmpRational> raw;
    GmpRational scale;
    GmpInteger scaleDenominator;

    static std::optional<ExactBezoutPolynomial> Of(const Polynomial& p) {
        ExactBezoutPolynomial e;
        e.raw.resize(static_cast<size_t>(p.Degree()) + 1);
        for (const CoefficientTerm& term : p.Terms()) {
            std::optional<GmpRational> c = ExactBezoutNumber(term.coefficient);
            if (!c) return std::nullopt;
            mpq_add(e.raw[term.power].get(), e.raw[term.power].get(), c->get());
        }
        std::optional<GmpRational> scale = ExactBezoutNumber(p.Scale());
        if (!scale) return std::nullopt;
        e.scale = std::move(*scale);
        e.scaleDenominator = GmpInteger(p.Scale()->DenominatorLcm());
        return e;
    }
    size_t Degree() const { return raw.size() - 1; }
    // The raw coefficient of power k (0 past the degree or below 0).
    const GmpRational& Raw(int64_t k) const {
        static const GmpRational zero;
        return k < 0 || k >= static_cast<int64_t>(raw.size()) ? zero : raw[static_cast<size_t>(k)];
    }
};

// The matrix of BezoutMatrix (a, b), entry for entry, for polynomials of exact
// numbers: the rows hold the raw coefficients the expression route leaves in them
// (a Bezout row is F Q - G' P brought to the common scale of F and G, so its raw
// coefficients are lcm(L_F, L_G) times its value). Nothing for other coefficients.
std::optional<std::vector<GmpRational>> ExactBezoutEntries(const Polynomial& a, const Polynomial& b,
                                                           size_t& n) {
    std::optional<ExactBezoutPolynomial> ea = ExactBezoutPolynomial::Of(a);
    std::optional<ExactBezoutPolynomial> eb = ExactBezoutPolynomial::Of(b);
    if (!ea || !eb) return std::nullopt;
    // F has the larger degree (a on equal degrees), as the matrix takes them.
    const bool swapped = b.Degree() > a.Degree();
    const ExactBezoutPolynomial& f = swapped ? *eb : *ea;
    const ExactBezoutPolynomial& g = swapped ? *ea : *eb;
    const size_t m = f.Degree();
    const size_t degreeG = g.Degree();
    n = m;
    std::vector<GmpRational> entries(n * n);
    const auto at = [&](size_t r, size_t c) -> GmpRational& { return entries[r * n + c]; };
    size_t i = 0;
    if (degreeG != m) {
        // G times x^i.
        for (; i < n - degreeG; ++i) {
            for (size_t k = 0; k <= degreeG; ++k) at(i, k + i) = g.raw[k];
        }
    }
    const auto d = static_cast<int64_t>(m - degreeG);
    // The multipliers that bring F's and G's raw coefficients to the common scale.
    GmpInteger common;
    mpz_lcm(common.get(), f.scaleDenominator.get(), g.scaleDenominator.get());
    GmpRational toCommonF;
    GmpRational toCommonG;
    mpz_divexact(mpq_numref(toCommonF.get()), common.get(), f.scaleDenominator.get());
    mpz_divexact(mpq_numref(toCommonG.get()), common.get(), g.scaleDenominator.get());
    GmpRational term;
    GmpRational value;
    for (size_t j = 0; i + j < n; ++j) {
        // P and Q: the top j + 1 scaled coefficients of F and G' = G x^d at 0..j.
        std::vector<GmpRational> p(j + 1);
        std::vector<GmpRational> q(j + 1);
        for (size_t t = 0; t <= j; ++t) {
            const auto k = static_cast<int64_t>(n + t - j);
            mpq_mul(p[t].get(), f.Raw(k).get(), f.scale.get());
            mpq_mul(q[t].get(), g.Raw(k - d).get(), g.scale.get());
        }
        // Row power k: sum over t of F_raw[k - t] q_t (to F's share of the common
        // scale) minus G'_raw[k - t] p_t (to G's share).
        for (size_t k = 0; k <= m + j; ++k) {
            GmpRational fq;
            GmpRational gp;
            for (size_t t = 0; t <= j && t <= k; ++t) {
                const auto below = static_cast<int64_t>(k - t);
                mpq_mul(term.get(), f.Raw(below).get(), q[t].get());
                mpq_add(fq.get(), fq.get(), term.get());
                mpq_mul(term.get(), g.Raw(below - d).get(), p[t].get());
                mpq_add(gp.get(), gp.get(), term.get());
            }
            mpq_mul(fq.get(), fq.get(), toCommonF.get());
            mpq_mul(gp.get(), gp.get(), toCommonG.get());
            mpq_sub(value.get(), fq.get(), gp.get());
            if (k < n) {
                at(i + j, k) = value;
            } else if (!value.IsZero()) {
                // The top terms cancel exactly; anything else is for the expression
                // route to report.
                return std::nullopt;
            }
        }
    }
    return entries;
}

}  // namespace

std::optional<SymScalar> BezoutMatrix::NumericDeterminant() const {
    const auto n = static_cast<size_t>(n_);
    std::vector<GmpRational> entries(n * n);
    for (size_t r = 0; r < n; ++r) {
        for (const CoefficientTerm& term : rows_[r].Terms()) {
            CheckRowPower(static_cast<int32_t>(r), term.power);
            std::optional<GmpRational> value = ExactBezoutNumber(term.coefficient);
            if (!value) return std::nullopt;
            entries[r * n + term.power] = std::move(*value);
        }
    }
    return RationalDeterminant(entries, n);
}

std::optional<SymScalar> NumericBezoutResultant(const Polynomial& a, const Polynomial& b) {
    size_t n = 0;
    const std::optional<std::vector<GmpRational>> entries = ExactBezoutEntries(a, b, n);
    if (!entries) return std::nullopt;
    return RationalDeterminant(*entries, n);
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
    // Polynomials of exact numbers need no expressions at all.
    if (std::optional<SymScalar> numeric = NumericBezoutResultant(pa, pb)) {
        return std::move(*numeric);
    }
    const BezoutMatrix matrix(pa, pb);
    return matrix.ExpandedDeterminant();
}

}  // namespace qb
