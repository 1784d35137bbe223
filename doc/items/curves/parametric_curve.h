#pragma once

// ktParametricCurve: the curve (x(t), y(t)) of one parameter over its domain. Loci derive
// from it and graph themselves from the equations they take from the engine.

#include <memory>
#include <string>

#include "doc/items/curves/function.h"

namespace qb {

class ktParametricCurve : public ktFunction {
  public:
    ktParametricCurve(const HBGObject& curve, HBReal domainStart, HBReal domainEnd)
        : ktFunction(curve, domainStart, domainEnd) {}

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    // While the position is held: the cached one. Otherwise the curve's point at the
    // domain start, or, where the curve has no value there, just inside the part of the
    // domain where it is defined; the point is cached.
    bool GetPosition(s_point& position) const override;
    std::wstring GetKindName() const override;
    // (x(t), y(t)) over the part of the domain where both are defined.
    std::unique_ptr<Graph> CreateGraph() override;
    // The same with the variable held at the value, over the whole domain; null for
    // anything but a plain variable.
    std::unique_ptr<Graph> CreateGraphWithValue(const SymScalar& variable, const HBReal& value) override;
    int GetFunctionKind() const override { return kParametricKind; }

  protected:
    // The domain's ends in increasing order: a domain given backwards covers the same
    // parameters, and a tolerance taken from it must not turn negative.
    HBRealInterval OrderedDomain() const;
};

}  // namespace qb
