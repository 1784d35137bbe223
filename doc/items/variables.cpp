#include "doc/items/variables.h"

namespace qb {

namespace {

// Variables show their values in the number format of the Math display kind.
constexpr int kVariableMathDisplayKind = 16;

}  // namespace

ktBaseVariable::ktBaseVariable() : value_(0) {}

ktBaseVariable::ktBaseVariable(const HBName& name, const SymScalar& value)
    : value_(value), name_(name) {}

void ktBaseVariable::FormatValue(std::wstring& text) const {
    // A value read from a damaged file may have no expression at all.
    if (value_.IsEmpty()) {
        text.clear();
        return;
    }
    text = value_.ToText(displayProperties_.GetDecimalDigits(kVariableMathDisplayKind));
}

ktVariable::ktVariable() = default;

ktVariable::ktVariable(const HBName& name, const SymScalar& value, bool locked)
    : ktBaseVariable(name, value), maximum_(1.0), locked_(locked) {
    // A slider from 0 to twice the value covers the value with room to move both ways.
    const HBReal v = value.Value();
    const HBReal twice = HBReal(2.0) * v;
    if (v > HBReal(0.0)) {
        maximum_ = twice;
    } else if (v < HBReal(0.0)) {
        minimum_ = twice;
        maximum_ = HBReal(0.0);
    }
}

bool ktVariableContainer::GetVariable(const std::wstring& name, ktVariable& variable) const {
    const auto found = variables_.find(name);
    if (found == variables_.end()) return false;
    variable = found->second;
    return true;
}

}  // namespace qb
