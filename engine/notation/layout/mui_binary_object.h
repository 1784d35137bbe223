#pragma once

// Layout objects with two children: the base of fractions and scripts, and the
// superscript and subscript kinds.

#include <utility>

#include "engine/notation/layout/mui_object.h"

namespace qb {

class MUIBinaryObject : public MUIObject {
public:
    const MUIRef& First() const { return first_; }
    const MUIRef& Second() const { return second_; }

protected:
    // The children are shared, not copied. A null child is taken as an empty string,
    // so that every child can be walked.
    MUIBinaryObject(MUIRef first, MUIRef second)
        : first_(first ? std::move(first) : MUIRef()),
          second_(second ? std::move(second) : MUIRef()) {}

private:
    MUIRef first_;
    MUIRef second_;
};

// A base with a raised exponent.
class MUISuperscript : public MUIBinaryObject {
public:
    MUISuperscript(MUIRef base, MUIRef exponent)
        : MUIBinaryObject(std::move(base), std::move(exponent)) {}

    int32_t Kind() const override { return kMUIKindSuperscript; }
    // base "^(" exponent ")"
    std::wstring ToLinearText() const override;

    const MUIRef& Base() const { return First(); }
    const MUIRef& Exponent() const { return Second(); }
};

// A base with a lowered index: x with a small 1 below.
class MUISubscript : public MUISuperscript {
public:
    MUISubscript(MUIRef base, MUIRef index) : MUISuperscript(std::move(base), std::move(index)) {}

    int32_t Kind() const override { return kMUIKindSubscript; }
    // base "[" index "]"
    std::wstring ToLinearText() const override;

    const MUIRef& Index() const { return Second(); }
};

}  // namespace qb
