#pragma once

// ktCartesianFunction: the graph of a function y = f(x) the user typed, optionally
// restricted to a domain. It graphs itself as y over x (or, with a domain, as the
// parametric curve (x, y) over it), finds the graph's extrema, and keeps a point of the
// graph where its label and equation stay while the figure changes.

#include <memory>
#include <string>

#include "doc/items/curves/function.h"

namespace qb {

class ktCartesianFunction : public ktFunction {
  public:
    // Equal domain ends mean the domain is not restricted.
    ktCartesianFunction(const HBGObject& graph, HBReal domainStart, HBReal domainEnd)
        : ktFunction(graph, domainStart, domainEnd) {}

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    // A point of the graph that stays put: the cached one while held or while it still
    // lies on the graph; with a domain the start of the domain (or the cached abscissa
    // inside it), moved just inside the defined part when the graph has no value there.
    bool GetPosition(s_point& position) const override;
    std::wstring GetKindName() const override;
    // With a domain the engine's own bounds are taken first, and the graph is (x, y) over
    // the domain; without one y over x, unbounded. Null without the engine's equations.
    std::unique_ptr<Graph> CreateGraph() override;
    // The same with a variable held at a value (y = a x^2 with a = 2 graphs 2x^2); null
    // for anything but a plain variable.
    std::unique_ptr<Graph> CreateGraphWithValue(const SymScalar& variable, const HBReal& value) override;
    int GetFunctionKind() const override { return kCartesianKind; }
    // The lowest (minimum set) or highest point of the graph over [a, b]: where the graph
    // stops being defined inside the interval its first defined point stands; otherwise a
    // golden-section search of y. False when nothing was found.
    bool FindExtremum(s_point& out, const HBReal& a, const HBReal& b, bool minimum) override;

  private:
    // With a function graph as engine object its own bounds become the domain.
    void RefreshDomainFromEngine();
};

}  // namespace qb
