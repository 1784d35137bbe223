#pragma once

// What the caller of a typeset layout (BuildLayout) or of the MathML writer asks for.
// Passed unchanged from a node to its operands.

#include <cstdint>
#include <type_traits>

namespace qb {

struct LayoutOptions {
    // Show the definitions of the intermediate variables below the expression.
    bool showDefinitions = true;
    // Rewrite radian trigonometry into degrees before laying out.
    bool degrees = false;
    // Significant digits of real numbers.
    int32_t digits = 15;
    // Write the current values of variables (content MathML).
    bool writeVariableValues = true;
};

static_assert(std::is_trivially_copyable_v<LayoutOptions>);

}  // namespace qb
