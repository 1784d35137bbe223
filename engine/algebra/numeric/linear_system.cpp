#include "engine/algebra/numeric/linear_system.h"

#include <utility>

namespace qb {
namespace {

// A pivot below this magnitude has an infinite HBReal reciprocal: the elimination
// would only spread infinities and indeterminates, so the system counts as singular.
const HBReal kSingularPivot(1e-12);

bool IsSingularPivot(HBReal pivot) { return HBReal::Abs(pivot) < kSingularPivot; }

// Row index of the entry of largest magnitude in column i, rows i .. n-1; a later
// row replaces the best only when strictly larger.
int FindPivotRow(int n, const HBReal* M, int rowLength, int i) {
    int best = i;
    HBReal best_magnitude = HBReal::Abs(M[i * rowLength + i]);
    for (int r = i + 1; r < n; ++r) {
        const HBReal magnitude = HBReal::Abs(M[r * rowLength + i]);
        if (best_magnitude < magnitude) {
            best = r;
            best_magnitude = magnitude;
        }
    }
    return best;
}

// Exchanges rows i and p from column i on (the columns before hold eliminated
// entries that are never read again), and their right-hand sides.
void SwapRows(int n, HBReal* M, HBReal* b, int rowLength, int i, int p) {
    for (int j = i; j < n; ++j) std::swap(M[i * rowLength + j], M[p * rowLength + j]);
    std::swap(b[i], b[p]);
}

// Adds multiples of row i to the rows below so that column i vanishes there. The
// entries of column i below the diagonal are left as they are: nothing reads them.
void EliminateBelow(int n, HBReal* M, HBReal* b, int rowLength, int i) {
    const HBReal* pivot_row = M + i * rowLength;
    const HBReal q = HBReal(-1) * HBReal::Reciprocal(pivot_row[i]);
    for (int r = i + 1; r < n; ++r) {
        HBReal* row = M + r * rowLength;
        const HBReal m = row[i] * q;
        b[r] = b[r] + m * b[i];
        for (int j = i + 1; j < n; ++j) row[j] = row[j] + m * pivot_row[j];
    }
}

void BackSubstitute(int n, const HBReal* M, const HBReal* b, HBReal* x, int rowLength) {
    for (int i = n - 1; i >= 0; --i) {
        const HBReal* row = M + i * rowLength;
        HBReal s(0.0);
        for (int j = i + 1; j < n; ++j) s = s + row[j] * x[j];
        x[i] = (b[i] - s) * HBReal::Reciprocal(row[i]);
    }
}

}  // namespace

int SolveLinearSystem(int n, HBReal* M, HBReal* b, HBReal* x, int* status, int rowLength) {
    *status = 0;
    if (n <= 0) return 0;
    if (rowLength < n) {
        *status = 1;
        return 1;
    }
    if (n == 1) {
        if (IsSingularPivot(M[0])) {
            *status = 1;
        } else {
            x[0] = b[0] * HBReal::Reciprocal(M[0]);
        }
        return 1;
    }
    for (int i = 0; i < n - 1; ++i) {
        const int p = FindPivotRow(n, M, rowLength, i);
        if (IsSingularPivot(M[p * rowLength + i])) {
            *status = 1;
            return 1;
        }
        if (p != i) SwapRows(n, M, b, rowLength, i, p);
        EliminateBelow(n, M, b, rowLength, i);
    }
    if (IsSingularPivot(M[(n - 1) * rowLength + (n - 1)])) {
        *status = 1;
        return 1;
    }
    BackSubstitute(n, M, b, x, rowLength);
    return 0;
}

}  // namespace qb
