#pragma once

// SymGeometry: the common base of the engine's symbolic geometric values (vectors,
// points, lines, circles, conics, transforms, parametric curves).

namespace qb {

class SymGeometricSolver;

class SymGeometry {
  public:
    virtual ~SymGeometry() = default;

    // The solver that built the value, or null. Values that need the solver's variable
    // provider keep it; vectors and points never do.
    SymGeometricSolver* Solver() const noexcept { return solver_; }

  protected:
    SymGeometry() = default;
    explicit SymGeometry(SymGeometricSolver* solver) noexcept : solver_(solver) {}
    // A copy belongs to no solver: the pointer is not copied.
    SymGeometry(const SymGeometry&) noexcept {}
    SymGeometry& operator=(const SymGeometry&) noexcept { return *this; }
    // For the values whose copies or assignments do keep the solver (lines on
    // assignment, circles always).
    void SetSolver(SymGeometricSolver* solver) noexcept { solver_ = solver; }

  private:
    SymGeometricSolver* solver_ = nullptr;  // not owned
};

}  // namespace qb
