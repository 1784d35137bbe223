#pragma once

// Two small search engines that narrow a bracket of a function of one variable: a
// three-point bisection and a four-point golden-section search. Neither knows what it
// looks for: after each step an evaluator decides which part of the bracket to keep
// (side 0 the left part, 1 the right part) and whether the search has found its
// target (kSearchFound), failed (kSearchFailed) or goes on (kSearchGoOn).
//
// Evaluators built here: DomainBoundaryEvaluator (where the function stops being
// defined), RootEvaluator (a zero) and SignChangeEvaluator (whether the extreme of a
// one-signed stretch reaches zero).
//
// Comparisons follow the extended reals: a greater-than test compares the stored
// values only, less-than tests are the kind-aware order.

#include <array>
#include <cstdint>

#include "engine/algebra/numeric/hb_function.h"
#include "engine/numeric/hbreal.h"

namespace qb {

inline constexpr int kSearchGoOn = 0;
inline constexpr int kSearchFailed = 1;
inline constexpr int kSearchFound = 2;

// The most steps Run takes. The evaluators end a search through their width tests
// after a few dozen steps for every tolerance the engine uses; the cap only stops a
// search whose tolerance no bracket width can reach (zero, negative, or below the
// spacing of the parameters), which then reports kSearchFailed.
inline constexpr int32_t kMaxSearchSteps = 2000;

class BisectionSearch;
class GoldenSectionSearch;

class BisectionEvaluator {
  public:
    virtual ~BisectionEvaluator() = default;
    // Looks at the search after its midpoint was evaluated; sets side when going on.
    virtual int Evaluate(const BisectionSearch& search, int& side) = 0;
};

class GoldenSectionEvaluator {
  public:
    virtual ~GoldenSectionEvaluator() = default;
    // Looks at the four points before anything moves; sets side when going on.
    virtual int Evaluate(const GoldenSectionSearch& search, int& side) = 0;
};

// Bracket t0 < t1 < t2: each step evaluates the midpoint t1 and keeps one half.
class BisectionSearch {
  public:
    // The values at the ends are given; the function and evaluator are not owned.
    BisectionSearch(const HBReal& a, const HBReal& b, const HBReal& fa, const HBReal& fb,
                    HBFunction& function, BisectionEvaluator& evaluator);
    // The values at the ends are evaluated.
    BisectionSearch(const HBReal& a, const HBReal& b, HBFunction& function,
                    BisectionEvaluator& evaluator);

    int Step();
    // Steps until a step answers other than kSearchGoOn (at most kMaxSearchSteps).
    int Run();

    const HBReal& T(int i) const { return t_[i]; }
    const HBReal& F(int i) const { return f_[i]; }

  private:
    std::array<HBReal, 3> t_{};
    std::array<HBReal, 3> f_{};
    HBFunction& function_;
    BisectionEvaluator& evaluator_;
};

// Bracket t0 < t1 < t2 < t3 shrunk by the golden ratio at each step.
class GoldenSectionSearch {
  public:
    static constexpr double kLong = 0.61803;
    static constexpr double kShort = 0.38197;

    // t1 and t2 at the golden sections of [a, b]; all four values evaluated.
    GoldenSectionSearch(const HBReal& a, const HBReal& b, HBFunction& function,
                        GoldenSectionEvaluator& evaluator);
    // t1 = m, t2 at the golden section of [m, b]; all four values evaluated.
    GoldenSectionSearch(const HBReal& a, const HBReal& m, const HBReal& b, HBFunction& function,
                        GoldenSectionEvaluator& evaluator);
    // The same points with the values at a, m and b given; only t2 is evaluated.
    GoldenSectionSearch(const HBReal& a, const HBReal& m, const HBReal& b, const HBReal& fa,
                        const HBReal& fm, const HBReal& fb, HBFunction& function,
                        GoldenSectionEvaluator& evaluator);

    int Step();
    int Run();

    const HBReal& T(int i) const { return t_[i]; }
    const HBReal& F(int i) const { return f_[i]; }
    void EvaluatePoint(int i) { f_[i] = function_.Evaluate(t_[i]); }

  private:
    std::array<HBReal, 4> t_{};
    std::array<HBReal, 4> f_{};
    HBFunction& function_;
    GoldenSectionEvaluator& evaluator_;
};

// Keeps the half where the function changes between defined and indeterminate;
// found once t1 - t0 < tolerance.
class DomainBoundaryEvaluator final : public BisectionEvaluator {
  public:
    explicit DomainBoundaryEvaluator(const HBReal& tolerance) : tolerance_(tolerance) {}
    int Evaluate(const BisectionSearch& search, int& side) override;

  private:
    HBReal tolerance_;
};

// A non-finite midpoint value fails; |f1| < fTolerance is found; otherwise keeps the
// half with the sign change, found once t1 - t0 < xTolerance.
class RootEvaluator final : public BisectionEvaluator {
  public:
    RootEvaluator(const HBReal& xTolerance, const HBReal& fTolerance)
        : xTolerance_(xTolerance), fTolerance_(fTolerance) {}
    int Evaluate(const BisectionSearch& search, int& side) override;

  private:
    HBReal xTolerance_;
    HBReal fTolerance_;
};

// The side of the golden-section step towards the larger of sign * f1 and sign * f2:
// side 0 with the point p = 1 and width t2 - t0, else side 1 with p = 2 and width
// t3 - t1.
struct GoldenSectionChoice {
    int side;
    int p;
    HBReal width;
};
GoldenSectionChoice ChooseGoldenSectionSide(const GoldenSectionSearch& search, const HBReal& sign);

// Whether the extreme of sign * f reaches zero: found when sign * fp > -1e-8, failed
// once the width is below tolerance.
class SignChangeEvaluator final : public GoldenSectionEvaluator {
  public:
    SignChangeEvaluator(const HBReal& tolerance, int sign) : tolerance_(tolerance), sign_(sign) {}
    int Evaluate(const GoldenSectionSearch& search, int& side) override;

  private:
    HBReal tolerance_;
    HBReal sign_;
};

}  // namespace qb
