// Symbolic matrices: the expansion forms, the views, and determinants and Cramer
// solutions against numeric linear algebra at random points.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/algebra/sym_matrix.h"
#include "engine/algebra/tests/polynomial_test_support.h"

namespace qb {
namespace test_sym_matrix {

using namespace polynomial_test;

// Entries named a00, a01 ... with the given values.
void FillNamed(DenseMatrix& m) {
    for (int32_t i = 0; i < m.Rows(); ++i) {
        for (int32_t j = 0; j < m.Columns(); ++j) {
            // Cell (1, 2) becomes a12 with the value 1 + 1 + 4 = 6. Row i holds the values of row
            // 0 plus i, so a filled 3x3 matrix is singular by value; it suits tests that compare
            // names, not ones that divide by the determinant.
            m.Cell(i, j) = Var(L"a" + std::to_wstring(i) + std::to_wstring(j), 1 + i + 2.0 * j);
        }
    }
}

TEST(SymMatrixTest, ExpansionForms) {
    DenseMatrix one(1, 1);
    one.Cell(0, 0) = Var(L"q");
    EXPECT_EQ(one.Determinant().ToText(), L"q");

    // The difference a*d - b*c is stored as a sum with a factor of -1, and the exact text pins
    // both that and the order of the factors.
    DenseMatrix two(2, 2);
    two.Cell(0, 0) = Var(L"a");
    two.Cell(0, 1) = Var(L"b");
    two.Cell(1, 0) = Var(L"c");
    two.Cell(1, 1) = Var(L"d");
    EXPECT_EQ(two.Determinant().ToText(), L"((a*d)+((-1)*(b*c)))");

    DenseMatrix three(3, 3);
    FillNamed(three);
    // The three cofactor terms, the middle one negated; the sum's flattening puts
    // the last one added first.
    EXPECT_EQ(three.Determinant().ToText(),
              L"((a02*((a10*a21)+((-1)*(a11*a20))))+(a00*((a11*a22)+((-1)*(a12*a21))))+"
              L"((-1)*(a01*((a10*a22)+((-1)*(a12*a20))))))");

    // A matrix whose cells were never set has determinant 0. The 0x0 matrix is pinned to 0 as
    // well, not to the empty product 1.
    EXPECT_EQ(DenseMatrix(3, 3).Determinant().ToText(), L"0");
    EXPECT_EQ(DenseMatrix(0, 0).Determinant().ToText(), L"0");
}

TEST(SymMatrixTest, Views) {
    DenseMatrix a(3, 3);
    FillNamed(a);
    // Dropping row 1 and column 2 leaves rows 0 and 2 and columns 0 and 1, so view cell (1, 0)
    // reads a20: indexes from the dropped one on move up by one.
    const MinorMatrix minor(a, 1, 2);
    ASSERT_EQ(minor.Rows(), 2);
    ASSERT_EQ(minor.Columns(), 2);
    EXPECT_EQ(minor.At(0, 0).ToText(), L"a00");
    EXPECT_EQ(minor.At(0, 1).ToText(), L"a01");
    EXPECT_EQ(minor.At(1, 0).ToText(), L"a20");
    EXPECT_EQ(minor.At(1, 1).ToText(), L"a21");
    // Views chain down to the dense matrix.
    const MinorMatrix inner(minor, 0, 0);
    // The inner view drops row 0 and column 0 of the minor, so its (0, 0) is the minor's (1, 1),
    // which is cell (2, 1) of the dense matrix.
    EXPECT_EQ(inner.At(0, 0).ToText(), L"a21");

    DenseMatrix b(3, 1);
    b.Cell(0, 0) = Var(L"b0");
    b.Cell(1, 0) = Var(L"b1");
    b.Cell(2, 0) = Var(L"b2");
    // Column 1 of a is read from column 0 of b; the other columns still come from a.
    const ColumnReplacedMatrix replaced(a, 1, b, 0);
    EXPECT_EQ(replaced.At(2, 1).ToText(), L"b2");
    EXPECT_EQ(replaced.At(2, 2).ToText(), L"a22");
}

TEST(SymMatrixTest, BadIndexesAndShapesAreRefused) {
    // The shape is not square, so the same matrix also serves for the determinant error below.
    DenseMatrix a(2, 3);
    EXPECT_THROW(a.At(2, 0), std::out_of_range);
    EXPECT_THROW(a.Cell(0, -1), std::out_of_range);
    // The minor of a 2x3 matrix is 1x2. Row 1 exists in a but not in the view, so the view has to
    // check against its own size.
    EXPECT_THROW(MinorMatrix(a, 0, 0).At(1, 0), std::out_of_range);
    EXPECT_THROW(a.Determinant(), std::invalid_argument);
}

// Numeric determinant by Gaussian elimination with partial pivoting.
double NumericDeterminant(std::vector<std::vector<double>> m) {
    const size_t n = m.size();
    double det = 1;
    for (size_t c = 0; c < n; ++c) {
        size_t pivot = c;
        for (size_t r = c + 1; r < n; ++r) {
            // Taking the largest entry as pivot keeps every factor f below at magnitude 1 or less,
            // which limits the growth of rounding errors.
            if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
        }
        // If even the largest candidate is 0, the rest of the column is 0 and the matrix is
        // singular. Returning here also avoids dividing by zero below.
        if (m[pivot][c] == 0) return 0;
        if (pivot != c) {
            std::swap(m[pivot], m[c]);
            // Each exchange of two rows flips the sign of the determinant; subtracting multiples
            // of a row leaves it unchanged.
            det = -det;
        }
        det *= m[c][c];
        for (size_t r = c + 1; r < n; ++r) {
            const double f = m[r][c] / m[c][c];
            for (size_t k = c; k < n; ++k) m[r][k] -= f * m[c][k];
        }
    }
    return det;
}

TEST(SymMatrixTest, DeterminantsAgreeWithNumericOnesAtRandomPoints) {
    RandomPolynomials random(555);
    const std::array<SymScalar, 2> variables = {Var(L"u", 0.3), Var(L"v", -0.7)};
    for (int trial = 0; trial < 100; ++trial) {
        // Sizes start at 1 because the numeric routine returns 1 for an empty matrix, while the
        // symbolic determinant of one is pinned to 0.
        const int32_t n = random.Between(1, 4);
        DenseMatrix m(n, n);
        for (int32_t i = 0; i < n; ++i) {
            for (int32_t j = 0; j < n; ++j) {
                // Small polynomials in u and v, or numbers.
                m.Cell(i, j) = random.Between(0, 3) == 0
                                   ? random.Coefficient(false)
                                   : random.Bivariate(variables[0], variables[1],
                                                      random.Between(0, 2), random.Between(0, 1));
            }
        }
        const SymScalar det = m.Determinant();
        // Checking a second, multiplied-out form at the same points also covers simplification and
        // expansion of the determinant.
        const SymScalar expanded = Expanded(Simplified(det));
        for (int point = 0; point < 3; ++point) {
            const std::array<HBReal, 2> values = {HBReal(random.Real(-2, 2)),
                                                  HBReal(random.Real(-2, 2))};
            std::vector<std::vector<double>> numeric(n, std::vector<double>(n));
            for (int32_t i = 0; i < n; ++i) {
                for (int32_t j = 0; j < n; ++j) {
                    numeric[i][j] = m.At(i, j).EvaluateAtMany(variables, values).GetValue();
                }
            }
            const double expected = NumericDeterminant(numeric);
            // The tolerance is relative for large determinants and about 1e-9 near zero: an
            // expected value of 99 allows 1e-7.
            const double tolerance = 1e-9 * (1 + std::fabs(expected));
            EXPECT_NEAR(det.EvaluateAtMany(variables, values).GetValue(), expected, tolerance);
            EXPECT_NEAR(expanded.EvaluateAtMany(variables, values).GetValue(), expected, tolerance);
        }
    }
}

TEST(SymMatrixTest, CramersRuleSolvesThreeByThreeSystems) {
    RandomPolynomials random(808);
    for (int trial = 0; trial < 30; ++trial) {
        DenseMatrix a(3, 3);
        DenseMatrix b(3, 1);
        std::vector<std::vector<double>> numeric(3, std::vector<double>(3));
        for (int32_t i = 0; i < 3; ++i) {
            for (int32_t j = 0; j < 3; ++j) {
                const double value = random.Real(-3, 3);
                // The symbol and the numeric table get the same value, so the symbolic solution
                // can be checked against plain numbers.
                a.Cell(i, j) = Var(L"m" + std::to_wstring(i) + std::to_wstring(j), value);
                numeric[i][j] = value;
            }
            b.Cell(i, 0) = Var(L"r" + std::to_wstring(i), random.Real(-3, 3));
        }
        const SymScalar d = a.Determinant();
        // Dividing by a determinant near zero would magnify rounding beyond the 1e-9 checked
        // below. All random numbers of the trial are drawn by now, so skipping it does not shift
        // the later trials.
        if (std::fabs(NumericDeterminant(numeric)) < 1e-3) continue;
        double solution[3];
        for (int32_t i = 0; i < 3; ++i) {
            // Unknown i is the determinant with column i replaced by the right-hand side, divided
            // by d.
            solution[i] = (ColumnReplacedMatrix(a, i, b, 0).Determinant() / d).Value().GetValue();
        }
        // The solution is put back into the equations, so no second solver is needed for
        // comparison.
        for (int32_t i = 0; i < 3; ++i) {
            double lhs = 0;
            for (int32_t j = 0; j < 3; ++j) lhs += numeric[i][j] * solution[j];
            EXPECT_NEAR(lhs, b.At(i, 0).Value().GetValue(), 1e-9);
        }
    }
}

}  // namespace test_sym_matrix
}  // namespace qb
