#pragma once

// ktResult: the record of one symbolic answer the document shows (the value of a
// measure, an expression or an equation): which value was asked for, how far its
// evaluation has come, what it is now and how it is shown. A plain value type; it
// crosses threads only through the background evaluation's result slots.

#include <string>

#include "doc/model/results/result_options.h"
#include "doc/model/results/value_object.h"
#include "engine/expr/hb_name.h"

namespace qb {

class ktResult {
public:
    // How far an evaluation has come.
    static constexpr int kStateNone = 0;      // no value: never computed, stopped or cancelled
    static constexpr int kStatePending = 1;   // under way, nothing delivered yet
    static constexpr int kStatePartial = 2;   // cut short: the last completed pass
    static constexpr int kStateComplete = 3;

    // Options from the defaults (loads them: GUI thread only), no name, index -1,
    // no source or value, state 0, no text.
    ktResult();
    explicit ktResult(int initialState);
    // Source and value share the handle.
    ktResult(const ktValuePtr& sharedValue, int initialState);
    // Source and value share one new value with the expression as its first form.
    ktResult(const SymExpression& expression, int initialState);

    ktValuePtr GetValue() const { return value; }
    ktValuePtr GetSource() const { return source; }
    HBName GetName() const { return name; }

    // The next number of the process-wide evaluation counter (from 0), taken under
    // its lock: every started evaluation gets one.
    void AssignNewIndex();

    ktResultOptions options;
    HBName name;
    int index = -1;
    ktValuePtr source;
    ktValuePtr value;
    int state = kStateNone;
    // When not empty, shown in place of the value.
    std::wstring text;
};

}  // namespace qb
