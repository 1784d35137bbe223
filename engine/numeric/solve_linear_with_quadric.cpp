/*
 * Finds the points that satisfy n - p - 1 linear equations and one quadratic equation in n
 * variables. SolveLinearWithQuadric brings the equations to triangular form, writes their
 * solutions as the line s * W1 + W2, puts that line into the quadratic form, solves for s and
 * back-substitutes. Every column swap must reach A, w and Q alike, and the swap list finally
 * restores the caller's variable order. Arrays are used from index 1, and index n + 1 of the form
 * belongs to the constant 1. IntersectConicWithLine is the case of two variables and one equation.
 */
#include "engine/numeric/solve_linear_with_quadric.h"

#include <cassert>
#include <utility>

#include "engine/numeric/solve_quadratic.h"

namespace qb {

namespace {

const HBReal kPivotTolerance(1e-12);

}  // namespace

void SwapReals(HBReal& u, HBReal& v) { std::swap(u, v); }

void SwapInts(int& i, int& j) { std::swap(i, j); }

// Searches rows k to m and columns k to n. status is raised to 1 here but never cleared, so the
// caller must zero it first.
void FindPivot(int n, const QuadricLinearRows& A, int k, int& R, int& C, int& status, int m) {
    HBReal max(0);
    R = k;
    C = k;
    for (int i = k; i <= m; ++i) {
        for (int j = k; j <= n; ++j) {
            const HBReal magnitude = HBReal::Abs(A[i][j]);
            if (magnitude > max) {  // strictly greater: the first of equal magnitudes wins
                max = magnitude;
                R = i;
                C = j;
            }
        }
    }
    if (HBReal::Abs(max) < kPivotTolerance) status = 1;
}

// Columns left of k are not swapped, because their entries in these rows are already eliminated
// and play no further part.
void SwapRows(int n, QuadricLinearRows& A, QuadricVector& b, int k, int r) {
    for (int j = k; j <= n; ++j) SwapReals(A[k][j], A[r][j]);
    SwapReals(b[k], b[r]);
}

void SwapColumns(int m, QuadricLinearRows& A, ColumnSwapList& list, int c1, int c2) {
    if (c1 == c2) return;
    assert(list.count + 1 < static_cast<int>(list.pairs.size()));
    ++list.count;
    list.pairs[list.count] = {c1, c2};
    // Finished rows above the current pivot are swapped too, since back substitution still reads
    // them.
    for (int i = 1; i <= m; ++i) SwapReals(A[i][c1], A[i][c2]);
}

void UndoColumnSwaps(QuadricVector& x, const ColumnSwapList& list) {
    // The newest swap is undone first: swaps such as (1, 3) and (2, 3) do not commute, so another
    // order would misplace values.
    for (int s = list.count; s >= 1; --s) SwapReals(x[list.pairs[s][0]], x[list.pairs[s][1]]);
}

// The entries below the pivot are not set to zero; they serve as multipliers here, and later steps
// use only the diagonal and what lies right of it.
void EliminateColumn(int m, int n, QuadricLinearRows& A, QuadricVector& b, int k) {
    const HBReal inversePivot = HBReal(1) / A[k][k];
    for (int i = k + 1; i <= m; ++i) b[i] = b[i] - (A[i][k] * b[k]) * inversePivot;
    for (int j = k + 1; j <= n; ++j) {
        const HBReal f = A[k][j] * inversePivot;
        for (int i = k + 1; i <= m; ++i) A[i][j] = A[i][j] - A[i][k] * f;
    }
}

// Swapping both the columns and the rows renumbers two variables, so the form keeps its value for
// a vector whose entries r and s are swapped as well.
void SwapFormVariables(int N, QuadricMatrix& Q, int r, int s) {
    for (int i = 1; i <= N; ++i) SwapReals(Q[i][r], Q[i][s]);
    for (int j = 1; j <= N; ++j) SwapReals(Q[r][j], Q[s][j]);
}

// Sorts local copies only and leaves the swap in A to the caller. With m = 1, n = 2, t = 1 and the
// row (3, 4), the pass yields (4, 3) and returns column 1.
int ChooseFreeColumn(int n, const QuadricLinearRows& A, int m, int t) {
    std::array<HBReal, 5> magnitude{};
    std::array<int, 5> column{};
    for (int j = 1; j <= n; ++j) {
        magnitude[j] = HBReal::Abs(A[m][j]);
        column[j] = j;
    }
    // Pass s carries the s-th smallest magnitude among columns m .. n - s + 1 to n - s + 1.
    for (int s = 1; s <= t; ++s) {
        for (int j = m; j <= n - s; ++j) {
            if (magnitude[j] < magnitude[j + 1]) {
                SwapReals(magnitude[j], magnitude[j + 1]);
                SwapInts(column[j], column[j + 1]);
            }
        }
    }
    return column[n - t + 1];
}

// Works upwards from row m, as each row needs the entries to its right. For 3x + 4y = 5 with the
// columns swapped, the row is (4, 3) and b is 5, giving W1 = (-0.75, 1, 0) and W2 = (1.25, 0, 1).
void ParametrizeSolutionLine(int n, const QuadricLinearRows& A, const QuadricVector& b,
                             QuadricVector& W1, QuadricVector& W2, int p, const QuadricVector& w,
                             int& status) {
    const int m = n - p - 1;
    W1[n + 1] = HBReal(0);
    W2[n + 1] = HBReal(1);
    if (p > 0) {
        for (int j = n - p; j <= n; ++j) {
            W1[j] = HBReal(0);
            W2[j] = w[j];
        }
    }
    // Column n - p is the parameter s itself, so this replaces the value of w the loop above gave
    // it when p > 0.
    W1[n - p] = HBReal(1);
    W2[n - p] = HBReal(0);
    for (int i = m; i >= 1; --i) {
        // The last pivot A[m][m] gets its first check here, because the pivot search ends at
        // column m - 1.
        if (HBReal::Abs(A[i][i]) < kPivotTolerance) {
            status = 1;
            return;
        }
        const HBReal inverseDiagonal = HBReal(1) / A[i][i];
        W1[i] = HBReal(0);
        W2[i] = b[i] * inverseDiagonal;
        for (int j = i + 1; j <= n; ++j) {
            W1[i] = W1[i] - (A[i][j] * W1[j]) * inverseDiagonal;
            W2[i] = W2[i] - (A[i][j] * W2[j]) * inverseDiagonal;
        }
    }
}

void QuadraticAlongLine(int n, const QuadricMatrix& Q, const QuadricVector& W1,
                        const QuadricVector& W2, HBReal& c0, HBReal& c1, HBReal& c2) {
    c0 = HBReal(0);
    c1 = HBReal(0);
    c2 = HBReal(0);
    for (int i = 1; i <= n + 1; ++i) {
        for (int j = 1; j <= n + 1; ++j) {
            c0 = c0 + (Q[i][j] * W1[i]) * W1[j];
            c1 = c1 + Q[i][j] * (W1[i] * W2[j] + W1[j] * W2[i]);
            c2 = c2 + (Q[i][j] * W2[i]) * W2[j];
        }
    }
}

// Needs x[n - q + 1] to x[n] filled in beforehand. The division is unchecked and relies on
// ParametrizeSolutionLine having tested the same diagonal.
void BackSubstitute(int n, const QuadricLinearRows& A, const QuadricVector& b, QuadricVector& x,
                    int q) {
    for (int i = n - q; i >= 1; --i) {
        HBReal sum(0);
        for (int j = i + 1; j <= n; ++j) sum = sum + A[i][j] * x[j];
        x[i] = (b[i] - sum) * (HBReal(1) / A[i][i]);
    }
}

// A, b, Q and w serve as working storage and come back reduced or renumbered; only x1 and x2 are
// returned to the original order.
int SolveLinearWithQuadric(int n, QuadricLinearRows& A, QuadricVector& b, QuadricVector& x1,
                           QuadricVector& x2, int& status, QuadricMatrix& Q, int p,
                           QuadricVector& w) {
    status = 0;
    // Sizes outside the arrays, or no equation at all: report a degenerate system rather than
    // index past the fixed rows.
    if (n < 2 || n > kQuadricMaxVariables || p < 0 || p > n - 2) {
        status = 1;
        return 0;
    }
    const int m = n - p - 1;
    ColumnSwapList swaps;

    // Complete pivoting; w and Q follow every renumbering of the variables.
    for (int k = 1; k <= m - 1; ++k) {
        int R = k;
        int C = k;
        FindPivot(n, A, k, R, C, status, m);
        if (status == 1) return 0;
        SwapColumns(m, A, swaps, C, k);
        SwapReals(w[C], w[k]);
        SwapFormVariables(n + 1, Q, C, k);
        SwapRows(n, A, b, k, R);
        EliminateColumn(m, n, A, b, k);
    }

    // The smallest coefficients of the last equation become free: the smallest goes to column n
    // (an extra free variable when p > 0), ..., the (p+1)-th smallest to column n - p, the line
    // parameter. The largest stays at column m as the last pivot.
    for (int t = 1; t <= p + 1; ++t) {
        const int j = n - t + 1;
        const int c = ChooseFreeColumn(n, A, m, t);
        SwapColumns(m, A, swaps, c, j);
        SwapReals(w[c], w[j]);
        SwapFormVariables(n + 1, Q, c, j);
        x1[j] = HBReal(1);
        x2[j] = HBReal(1);
    }

    QuadricVector W1{};
    QuadricVector W2{};
    ParametrizeSolutionLine(n, A, b, W1, W2, p, w, status);
    if (status == 1) return 0;

    HBReal c0;
    HBReal c1;
    HBReal c2;
    QuadraticAlongLine(n, Q, W1, W2, c0, c1, c2);
    const int count = SolveQuadratic(c0, c1, c2, x1[n - p], x2[n - p]);

    // w has followed the swaps, so each extra free variable gets the value the caller chose for
    // it.
    for (int j = n - p + 1; j <= n; ++j) {
        x2[j] = w[j];
        x1[j] = x2[j];
    }
    BackSubstitute(n, A, b, x1, p + 1);
    BackSubstitute(n, A, b, x2, p + 1);
    UndoColumnSwaps(x1, swaps);
    UndoColumnSwaps(x2, swaps);
    return count;
}

int IntersectConicWithLine(const quadratic_form& form, HBReal a, HBReal b, HBReal c, s_point& P1,
                           s_point& P2, int& status) {
    QuadricLinearRows A{};
    QuadricVector rhs{};
    QuadricMatrix Q{};
    QuadricVector x1{};
    QuadricVector x2{};
    QuadricVector w{};
    A[1][1] = a;
    A[1][2] = b;
    // The line a x + b y + c = 0 is passed on as a x + b y = -c.
    rhs[1] = HBReal::Negate(c);
    for (int r = 1; r <= 3; ++r) {
        for (int s = 1; s <= 3; ++s) Q[r][s] = form.Entry(r - 1, s - 1);
    }
    const int count = SolveLinearWithQuadric(2, A, rhs, x1, x2, status, Q, 0, w);
    // A line whose a and b are both below 1e-12 in magnitude ends here, with P1 and P2 untouched.
    if (status != 0) return count;
    // P1 is the root with the plus sign of the square root (see SolveQuadratic).
    if (count == 2) {
        P2.x = x2[1];
        P2.y = x2[2];
    }
    if (count >= 1) {
        P1.x = x1[1];
        P1.y = x1[2];
    }
    return count;
}

}  // namespace qb
