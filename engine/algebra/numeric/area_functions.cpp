/*
 * Computes asinh, acosh and atanh, choosing a formula by the size of the argument. Close to the
 * point where the result is zero the logarithm would lose digits, so a quotient of polynomials
 * takes over; elsewhere the logarithm serves, shortened above 1e8 for asinh and acosh. The divisor
 * tables leave out their leading 1, so a table's length, its evaluator and the degree passed must
 * change together.
 */
#include "engine/algebra/numeric/area_functions.h"

#include <cmath>
#include <limits>

namespace qb {
namespace {

constexpr double kLn2 = 0.6931471805599453;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

constexpr double kAsinhP[5] = {-0.004332316837523421, -0.5917502120563871, -4.373902261943567,
                               -9.090305333083773, -5.566822272308596};
constexpr double kAsinhQ[4] = {12.875700206742644, 48.60424838052918, 69.57225213372575,
                               33.400933633851636};

constexpr double kAcoshP[5] = {118.8011305335445, 3947.266565713344, 34398.93759261954,
                               108102.87483469986, 110855.9472701613};
constexpr double kAcoshQ[5] = {186.1453808379034, 4153.526772277199, 29768.343036328937,
                               82972.52519884262, 78386.99204958939};

constexpr double kAtanhP[5] = {-0.8540743319296693, 12.042686138407237, -46.12528841987327,
                               65.45667286765443, -30.909253937986694};
constexpr double kAtanhQ[5] = {-19.563884937691167, 108.93809214714027, -249.8394013258936,
                               252.00667569134455, -92.72776181396011};

}  // namespace

double PolynomialValue(double x, const double* c, int n) {
    double value = c[0];
    for (int i = 1; i <= n; ++i) value = value * x + c[i];
    return value;
}

double MonicPolynomialValue(double x, const double* c, int n) {
    double value = x + c[0];
    for (int i = 1; i < n; ++i) value = value * x + c[i];
    return value;
}

double AreaSinh(double x) {
    if (x == 0.0) return x;
    const double sign = x < 0.0 ? -1.0 : 1.0;
    const double z = x < 0.0 ? -x : x;
    if (z > 1e8 || std::isnan(z)) {
        if (!std::isfinite(x)) return x;
        // log(z + sqrt(z^2 + 1)) equals log(2z) to double precision here, and leaving out the
        // square keeps a huge z from overflowing.
        return sign * (std::log(z) + kLn2);
    }
    const double w = z * z;
    if (z < 0.5) {
        const double a = z + z * w * PolynomialValue(w, kAsinhP, 4) / MonicPolynomialValue(w, kAsinhQ, 4);
        return sign < 0.0 ? -a : a;
    }
    return sign * std::log(z + std::sqrt(w + 1.0));
}

double AreaCosh(double x) {
    if (x < 1.0 || std::isnan(x)) return kNaN;
    if (x > 1e8) return std::isfinite(x) ? std::log(x) + kLn2 : x;
    const double z = x - 1.0;
    if (z < 0.5) {
        // The square root carries the steep start at x = 1. At z = 0 the quotient is 110855.947 /
        // 78386.992, about 1.41421, so the result begins as sqrt(2z).
        return std::sqrt(z) * PolynomialValue(z, kAcoshP, 4) / MonicPolynomialValue(z, kAcoshQ, 5);
    }
    return std::log(x + std::sqrt((x - 1.0) * (x + 1.0)));
}

double AreaTanh(double x) {
    if (x == 0.0) return x;
    const double z = std::fabs(x);
    if (z >= 1.0) {
        if (x == 1.0) return kInfinity;
        if (x == -1.0) return -kInfinity;
        return kNaN;
    }
    if (z < 1e-7) return x;
    if (z < 0.5) {
        const double w = x * x;
        return x + x * w * PolynomialValue(w, kAtanhP, 4) / MonicPolynomialValue(w, kAtanhQ, 5);
    }
    // A NaN argument fails each comparison above and arrives here, where the logarithm passes it
    // on.
    return 0.5 * std::log((1.0 + x) / (1.0 - x));
}

}  // namespace qb
