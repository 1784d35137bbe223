/*
 * Stores a conic as a symmetric matrix of expressions and moves it by a transform. The
 * constructors that take coefficients go through SetCoefficients, which mirrors the off-diagonal
 * entries; Transform then replaces the whole matrix in two products.
 */
#include "engine/geometry/sym_quadratic_form.h"

#include <utility>

#include "engine/geometry/sym_transform.h"

namespace qb {

namespace {

SymQuadraticForm::Matrix ZeroMatrix() {
    SymQuadraticForm::Matrix m;
    for (auto& row : m)
        for (SymScalar& entry : row) entry = SymScalar(0);
    return m;
}

}  // namespace

SymQuadraticForm::SymQuadraticForm(SymGeometricSolver* solver)
    : SymQuadraticForm(solver, SymScalar(1), SymScalar(1), SymScalar(0), SymScalar(0), SymScalar(0),
                       SymScalar(-1)) {}

SymQuadraticForm::SymQuadraticForm(SymGeometricSolver* solver, SymScalar A, SymScalar B,
                                   SymScalar H, SymScalar G, SymScalar F, SymScalar C)
    : SymGeometry(solver), m_(ZeroMatrix()) {
    SetCoefficients(std::move(A), std::move(B), std::move(H), std::move(G), std::move(F),
                    std::move(C));
}

// The base copy constructor drops the solver, so it is passed on explicitly.
SymQuadraticForm::SymQuadraticForm(const SymQuadraticForm& other)
    : SymGeometry(other.Solver()), m_(other.m_) {}

SymQuadraticForm& SymQuadraticForm::operator=(const SymQuadraticForm& other) {
    SetSolver(other.Solver());
    m_ = other.m_;
    return *this;
}

void SymQuadraticForm::SetCoefficients(SymScalar A, SymScalar B, SymScalar H, SymScalar G,
                                       SymScalar F, SymScalar C) {
    m_[0][0] = std::move(A);
    m_[1][1] = std::move(B);
    m_[2][2] = std::move(C);
    m_[1][0] = std::move(H);
    // H has been moved from, so the mirror entry must copy the stored one.
    m_[0][1] = m_[1][0];
    m_[2][0] = std::move(G);
    m_[0][2] = m_[2][0];
    m_[2][1] = std::move(F);
    m_[1][2] = m_[2][1];
}

// An image point p comes from N p, which turns the old equation into one with N^T m N. Moving the
// unit circle by (2, 0) gives G = -2 and C = 4 - 1 = 3, that is x^2 + y^2 - 4x + 3 = 0.
void SymQuadraticForm::Transform(const SymTransform& t) {
    const SymTransform::Matrix& n = t.GetInverseMatrix();
    Matrix p = ZeroMatrix();
    // m N
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            SymScalar sum(0);
            for (int k = 0; k < 3; ++k) sum += m_[i][k] * n[k][j];
            p[i][j] = std::move(sum);
        }
    m_ = p;
    // N^T (m N)
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            SymScalar sum(0);
            // The swapped indices n[k][i] read the transpose without building it.
            for (int k = 0; k < 3; ++k) sum += n[k][i] * m_[k][j];
            p[i][j] = std::move(sum);
        }
    m_ = std::move(p);
}

}  // namespace qb
