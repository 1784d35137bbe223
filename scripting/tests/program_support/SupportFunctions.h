#pragma once

// What the generated test programs report and check: one line per test function, one
// per failure ("FAILED: ..."), and a measured value compared with the text of the value
// stored in the figure to 6 significant digits.

#include <cmath>
#include <cstdio>
#include <string>

#include "CorvaneEngine.h"
#include "engine/notation/parser/algebra_parser.h"

inline constexpr int TEST_COMPARISON_REAL_DIGITS = 6;

inline void FunctionHeaderMessage(const char* name) { std::printf("Test %s\n", name); }
inline void FunctionFooterMessage() { std::printf("End of test\n"); }
inline void ResolveConstraintMessage(graph_result result) {
    if (result != qb::kGraphSolved) std::printf("FAILED: the constraints were not resolved (%d)\n", result);
}
inline void ConstraintErrorMessage(const char* label) { std::printf("FAILED: %s constraint not added\n", label); }
inline void MeasurementErrorMessage(const char* variable, const char* value, const char* expected) {
    std::printf("FAILED: %s is %s, expected %s\n", variable, value, expected);
}

// The linear text as a value; 0 when it is not an expression.
inline SymScalar CreateSymScalar(const char* text) {
    const std::string narrow(text);
    qb::AlgebraParser parser(false);
    const qb::SymExpression parsed = parser.Parse(std::wstring(narrow.begin(), narrow.end()), false);
    return parsed.IsScalar() ? SymScalar(parsed.AsScalar()) : SymScalar();
}

// Whether the value's number agrees with the expected text's to 6 significant digits.
inline bool ValidateMeasurement(CorvaneEngine&, const SymScalar& value, const char* expected) {
    SymScalar measured = value;
    SymScalar wanted = CreateSymScalar(expected);
    measured.Reevaluate();
    wanted.Reevaluate();
    const double a = measured.Value().GetValue();
    const double b = wanted.Value().GetValue();
    return std::fabs(a - b) <= 1e-5 * std::fmax(1.0, std::fabs(b));
}
