#pragma once

// Draggable curves and function graphs. A draggable curve (a function graph y = f(x), a
// draggable parametric curve, a polar function) keeps the free variables of its
// expressions as parameters; when the user drags the curve, one parameter is solved so
// that the curve passes through the pointer, following the pointer's path so that the
// parameter stays on its branch.
//
// SymGFunction is the function graph: its parameter is the function's own variable x, its
// x expression x itself and its y expression f.

#include <cstdint>
#include <vector>

#include "engine/expr/sym_scalar.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/numeric/hbreal.h"

namespace qb {

class SymDraggableCurve {
  public:
    SymDraggableCurve() = default;
    SymDraggableCurve(const SymDraggableCurve&) = default;
    SymDraggableCurve& operator=(const SymDraggableCurve&) = default;
    virtual ~SymDraggableCurve() = default;

    // The value of parameter i that takes the curve from the pointer at (A, B) to the
    // pointer at (X, Y): solved at (X, Y), then refined along the path by halving it
    // (at most four levels). The status is the first solve's.
    HBReal drag_parameter(int32_t i, HBReal p0, HBReal fromX, HBReal fromY, HBReal toX, HBReal toY,
                          int32_t& status);
    // Parameter i so that the drag residual at (X, Y) vanishes: a bisection root search
    // from a Newton hint at p0 (or on [-1, 1]); p0 when none is found. status 2: found.
    virtual HBReal solve_parameter(int32_t i, HBReal p0, HBReal x, HBReal y, int32_t& status);
    // The same without the hint: the search starts on [-1, 1] and the answer is 0 when
    // no root is found.
    virtual HBReal solve_parameter_plain(int32_t i, HBReal x, HBReal y, int32_t& status);
    // The non-excluded parameter whose change moves the residual at abscissa x most (the
    // first of equals); 0 when none moves it.
    virtual int32_t most_sensitive_parameter(HBReal x, const OrderedSymScalarList* excluded) const;
    // The expression whose zero puts the curve through (X, Y). Default: integer 0.
    virtual SymScalar drag_residual(HBReal x, HBReal y) const;

    int32_t parameter_count() const noexcept { return static_cast<int32_t>(parameters_.size()); }
    // A copy of parameter i.
    SymScalar GetParameter(int32_t i) const { return parameters_.at(static_cast<size_t>(i)); }
    // The cached value of parameter i; 0 outside the array.
    HBReal parameter_value(int32_t i) const;
    // Parameter i's variable takes the value; nothing outside the array.
    void set_parameter_value(int32_t i, HBReal value);
    // The first parameter canonically equal to the expression, else -1.
    int32_t index_of_parameter(const SymScalar& expression) const;
    // Zero-valued parameters start at 1 (a curve added from equations).
    void start_zero_parameters_at_one();

  protected:
    // The variables of the expressions other than the excluded one, in canonical order,
    // become the parameters (the old array released first).
    void collect_parameters_of(const SymScalar& x, const SymScalar& y, const SymScalar& except);

  private:
    HBReal refine_drag(int32_t i, HBReal p0, HBReal r, HBReal ax, HBReal ay, HBReal x, HBReal y,
                       int32_t depth);

    std::vector<SymScalar> parameters_;
};

// A function's expression brought to working form: canonical, user functions resolved to
// their definitions, simplified.
SymScalar WorkingExpression(const SymScalar& expression);

}  // namespace qb
