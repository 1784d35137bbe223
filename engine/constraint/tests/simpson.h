#pragma once

// Composite Simpson integration with many intervals, for checking exact areas and
// lengths against the boundary they measure.

namespace qb {

template <class F>
double Simpson(F f, double a, double b) {
    const int n = 4000;
    const double h = (b - a) / n;
    double sum = f(a) + f(b);
    for (int i = 1; i < n; ++i) sum += f(a + i * h) * (i % 2 ? 4.0 : 2.0);
    return sum * h / 3.0;
}

}  // namespace qb
