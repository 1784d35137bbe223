#pragma once

// The animation edge: an animated point (first end) runs along a curve (second end) as a
// parameter runs over a range. The edge keeps the parameter, the parameter of the curve
// point nearest to the animated point, and the range. The symbolic twin adds the exact
// parameter (its value scalar) and the exact range.

#include <string>

#include "engine/expr/sym_scalar.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/symbolic/quantitative_sym_edge.h"
#include "engine/graph/symbolic/symbolic_measures.h"

namespace qb {

class ganimation : public gon_curve {
  public:
    // The mode word of an animation's point-on-curve part.
    static constexpr int32_t kAnimationMode = 99;
    // Bounds of this magnitude or more are refused.
    static constexpr double kRangeLimit = 1000000.0;

    ganimation(gobject* point, gobject* curve, HBReal parameter, HBReal start, HBReal end);

    HBReal parameter() const noexcept { return parameter_; }
    HBReal projected_parameter() const noexcept { return projected_; }
    HBReal range_start() const noexcept { return start_; }
    HBReal range_end() const noexcept { return end_; }

    int32_t type_code() const override;
    int32_t ce_type() const override;
    // Animations are not copied with the graph.
    gobject* copy_into(gob_list& target) override;
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;

    virtual void set_parameter(HBReal x);
    virtual std::wstring range_start_text(int digits) const;
    virtual std::wstring range_end_text(int digits) const;
    // Parses both bounds as decimal numbers. False, with nothing changed, when either
    // text is no number or a bound's magnitude is 1000000 or more; otherwise the range
    // is set, the parameter snapped to the point, and the answer is true.
    virtual bool set_range_from_text(const std::wstring& start, const std::wstring& end);

    // The projected parameter := that of the curve point nearest to the animated point;
    // then the parameter takes it.
    void snap_parameter();
    void set_range(HBReal start, HBReal end);

  private:
    HBReal parameter_{0.0};
    HBReal projected_{0.0};
    HBReal start_{0.0};
    HBReal end_{0.0};
    HBReal fifth_{0.0};
};

// The variable protocol is that of the scalar measures: the parameter is a named quantity.
class SymAnimation : public QuantitativeMeasure<ganimation> {
  public:
    // Parameter and range 0 .. 1 before the snap; exact range 0 .. 1.
    SymAnimation(gobject* point, gobject* curve, const SymScalar& value);

    const SymScalar& exact_range_start() const noexcept { return exactStart_; }
    const SymScalar& exact_range_end() const noexcept { return exactEnd_; }

    std::wstring range_start_text(int digits) const override;
    std::wstring range_end_text(int digits) const override;
    // As the numeric edge; an accepted range also becomes the exact range.
    bool set_range_from_text(const std::wstring& start, const std::wstring& end) override;

    SymScalar* value_scalar() override { return &scalar_; }
    void set_symbolic_value(const SymScalar& value) override { scalar_ = value; }
    // visit_animation of a symbolic edge visitor, else the plain visit.
    void accept(gobjectVisitor& visitor) override;
    // The value scalar's number and the parameter := value.
    void set_numeric_value(HBReal value) override;
    // The parameter while the point sits on the curve point of the parameter; otherwise
    // the parameter of the nearest curve point (per unit of the exact direction's length
    // on a line).
    HBReal measured_value() const override;

  private:
    SymScalar exactStart_;
    SymScalar exactEnd_;
};

// The number of a decimal text (blanks, optional sign, digits with an optional point,
// optional exponent, blanks, and nothing else), or an indeterminate number when the text
// is not one.
HBReal ParseDecimalText(const std::wstring& text);

}  // namespace qb
