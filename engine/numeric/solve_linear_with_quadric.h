#pragma once

// Points that satisfy a set of linear equations and one quadratic condition at the same time,
// and through it the intersection of a conic with a straight line.
//
// The variables are x1 .. xn (2 <= n <= 4). The m = n - p - 1 linear equations A x = b leave
// p + 1 variables free; p of them take values from w, the last one becomes the parameter t of
// the solution line X(t) = W2 + t W1. The quadratic condition is X^T Q X = 0 on the homogeneous
// vector (x1 .. xn, 1). Substituting the line gives a quadratic in t (SolveQuadratic).
//
// All arrays are 1-based: index 0 of every vector and row and column 0 of every matrix exist but
// are never read or written. The solver works in place (it exchanges rows and columns of A, Q
// and entries of w): callers pass scratch copies. No heap allocation; nothing is thrown.

#include <array>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/quadratic_form.h"
#include "engine/numeric/s_point.h"

namespace qb {

// Largest sizes: n <= 4 variables, hence m <= 3 equations and n + 1 <= 5 homogeneous entries.
inline constexpr int kQuadricMaxVariables = 4;

// A vector indexed 1 .. n + 1 (right-hand sides, solutions, free values, W1 and W2).
using QuadricVector = std::array<HBReal, 6>;
// The linear equations: rows 1 .. m, columns 1 .. n.
using QuadricLinearRows = std::array<std::array<HBReal, 5>, 5>;
// The symmetric matrix of the quadratic condition: rows and columns 1 .. n + 1.
using QuadricMatrix = std::array<std::array<HBReal, 6>, 6>;

// The column exchanges made during elimination, in order (pairs 1 .. count), so that the
// solutions can be returned in the caller's order of variables.
struct ColumnSwapList {
    std::array<std::array<int, 2>, 10> pairs{};
    int count = 0;
};

// Solves the system described above. n is the number of variables and p the number of extra free
// variables (0 <= p <= n - 2, so at least one equation). status is 0 on success and 1 when the
// linear part is degenerate (no pivot of magnitude at least 1e-12) or the sizes are out of range;
// the result is then 0. Otherwise the result is the number of solutions (0, 1 or 2), in x1 and
// x2, in the caller's order of variables; both vectors are filled whatever the count.
//
// Branch choice for two solutions: x1 carries the root of the parameter t with the plus sign of
// the square root, x2 the minus sign (SolveQuadratic). The parameter is the variable with the
// (p+1)-th smallest coefficient magnitude in the last reduced equation, so the numbering can
// change where two such magnitudes cross (for a line a x + b y + c = 0: at |a| = |b|).
int SolveLinearWithQuadric(int n, QuadricLinearRows& A, QuadricVector& b, QuadricVector& x1,
                           QuadricVector& x2, int& status, QuadricMatrix& Q, int p,
                           QuadricVector& w);

// Points where the conic of form meets the line a x + b y + c = 0. Returns their number (0, 1 or
// 2). status is 1 when a and b are both below 1e-12 in magnitude (no line); then, as with a count
// of 0, P1 and P2 are not written. Count 1 writes P1 only (a tangent found as a single root, or a
// line lying in a degenerate conic: its point with parameter 0). Count 2 writes both; P1 carries
// the plus-sign root of the line parameter, which is y when |a| >= |b| and x otherwise.
int IntersectConicWithLine(const quadratic_form& form, HBReal a, HBReal b, HBReal c, s_point& P1,
                           s_point& P2, int& status);

// --- Steps of the solver, on the same 1-based arrays ---------------------------------------

void SwapReals(HBReal& u, HBReal& v);
void SwapInts(int& i, int& j);

// Complete-pivot search for step k over rows k .. m and columns k .. n: the first entry of
// largest magnitude in row-major order. Sets status to 1 (never clears it) when that magnitude is
// below 1e-12.
void FindPivot(int n, const QuadricLinearRows& A, int k, int& R, int& C, int& status, int m);
// Exchanges rows k and r of A (columns k .. n) and of b.
void SwapRows(int n, QuadricLinearRows& A, QuadricVector& b, int k, int r);
// Exchanges columns c1 and c2 of rows 1 .. m and records the pair (nothing when c1 == c2).
void SwapColumns(int m, QuadricLinearRows& A, ColumnSwapList& list, int c1, int c2);
// Undoes the recorded exchanges on a solution vector, last first.
void UndoColumnSwaps(QuadricVector& x, const ColumnSwapList& list);
// One elimination step below the pivot A[k][k] (column k below the pivot is left as it was).
void EliminateColumn(int m, int n, QuadricLinearRows& A, QuadricVector& b, int k);
// Exchanges rows r and s and columns r and s of the N x N matrix Q.
void SwapFormVariables(int N, QuadricMatrix& Q, int r, int s);
// The column that becomes the t-th free variable: the t-th smallest coefficient magnitude of
// the last equation (row m), found by t bubble passes; equal magnitudes keep their order.
int ChooseFreeColumn(int n, const QuadricLinearRows& A, int m, int t);
// The solution line of the reduced system: W2 at parameter 0 (extra free variables from w),
// W1 the change per unit of the parameter. status 1 when a diagonal entry is below 1e-12.
void ParametrizeSolutionLine(int n, const QuadricLinearRows& A, const QuadricVector& b,
                             QuadricVector& W1, QuadricVector& W2, int p, const QuadricVector& w,
                             int& status);
// Coefficients of the condition along W2 + t W1: c0 t^2 + c1 t + c2.
void QuadraticAlongLine(int n, const QuadricMatrix& Q, const QuadricVector& W1,
                        const QuadricVector& W2, HBReal& c0, HBReal& c1, HBReal& c2);
// Back substitution for variables 1 .. n - q; entries n - q + 1 .. n of x must be set.
void BackSubstitute(int n, const QuadricLinearRows& A, const QuadricVector& b, QuadricVector& x,
                    int q);

}  // namespace qb
