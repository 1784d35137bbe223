#pragma once

// A variable provider for tests: intermediate variables named phi with a running
// subscript (phi_0, phi_1 ...), each recorded with its definition and flag, as the
// constraint engine's provider names them.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/expr/hb_name.h"
#include "engine/expr/rv_intermediate_variable.h"

namespace qb {

class RecordingVariableProvider final : public SymbolicVariableProvider {
  public:
    struct Record {
        std::wstring name;
        SymScalar definition;
        int32_t flag;
    };

    SymScalar MakeIntermediatePhi(const SymScalar& expression, int32_t flag) override {
        if (expression.IsZero() || expression.IsOne()) return expression;
        const std::wstring subscript = std::to_wstring(records_.size());
        const SymScalar symbol(HBName(L"\u03C6", subscript), expression.Value());
        records_.push_back(Record{L"\u03C6[" + subscript + L"]", expression, flag});
        return SymScalar(new RVIntermediateVariable(symbol, expression, flag));
    }

    const std::vector<Record>& Records() const noexcept { return records_; }

  private:
    std::vector<Record> records_;
};

}  // namespace qb
