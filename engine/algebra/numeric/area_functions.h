#pragma once

// Inverse hyperbolic functions on doubles (Cephes algorithms and coefficients).
// The extended reals use these rather than the C library so that their results
// are the same on every platform.

namespace qb {

// c[0] x^n + c[1] x^(n-1) + ... + c[n] by Horner's rule; c has n + 1 entries.
double PolynomialValue(double x, const double* c, int n);
// x^n + c[0] x^(n-1) + ... + c[n-1] by Horner's rule; c has n entries.
double MonicPolynomialValue(double x, const double* c, int n);

// Inverse hyperbolic sine: odd, keeps the sign of zero, infinities and NaN pass.
double AreaSinh(double x);
// Inverse hyperbolic cosine: NaN below 1, infinity passes.
double AreaCosh(double x);
// Inverse hyperbolic tangent: +-infinity at +-1, NaN beyond.
double AreaTanh(double x);

}  // namespace qb
