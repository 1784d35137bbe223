#pragma once

// The area measure: the area of a closed shape (a polygon, a circle or a regular n-gon),
// either the number measured from the current figure or the engine's exact area
// simplified in the background. It shares its base with the perimeter measure.

#include "doc/items/values/perimeter_measure.h"

namespace qb {

class ktAreaMeasure : public ktAreaPerimeterMeasure {
  public:
    using ktAreaPerimeterMeasure::ktAreaPerimeterMeasure;

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    // "area".
    std::wstring GetKindName() const override;
    // Real mode: the measured area, complete; symbolic mode: the evaluation's latest
    // result. Named with the output name, options after the size check.
    void GetCurrentResult(ktResult& result) override;
    // By the shape's engine object: a polygon's area, pi r^2 of a circle (from its
    // numeric radius), an n-gon's area; 0 for anything else or a gone shape.
    HBReal GetNumericValue() const override;
    // Symbolic mode: the engine's exact area, its evaluation started when an update is
    // needed and otherwise only kept (true). Real mode: the engine's number becomes the
    // complete result at once (false). False also when the shape or its object is gone.
    bool UpdateSymbolicResult(constraint_engine& engine) override;
};

}  // namespace qb
