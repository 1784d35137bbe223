#pragma once

// ktFunction: the base of the curve items defined by expressions in one parameter (function
// graphs, polar and parametric curves, loci). It keeps the engine curve, an optional
// parameter domain and a cached point of the curve where labels and equations attach,
// found as the point of the curve nearest to the origin.

#include <memory>
#include <string>
#include <utility>

#include "doc/items/line_cache_item.h"
#include "engine/algebra/numeric/hb_function.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

// The expression, on a private copy of its tree, written in this very variable node
// wherever a variable equal to it occurs.
void UseParameterInstance(SymScalar& expression, const SymScalar& parameter);

// w when it has a value; otherwise f at t + delta, or failing that at t - delta: steps over
// an isolated point where the expression has no value (0/0).
HBReal EvaluateNear(const HBReal& w, const HBReal& delta, const SymScalar& f, const SymScalar& variable,
                    const HBReal& t);

class ktFunction : public ktLineCacheItem {
  public:
    using Range = std::pair<HBReal, HBReal>;

    // Function kinds (GetFunctionKind).
    static constexpr int kCartesianKind = 0;
    static constexpr int kPolarKind = 1;
    static constexpr int kParametricKind = 2;
    static constexpr int kLocusKind = 3;

    // Equal domain ends mean the domain is not restricted.
    ktFunction(const HBGObject& curve, HBReal domainStart, HBReal domainEnd);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    int GetCategory() const override;
    // Not shown while the view's valid polyline has no piece (nothing of the curve is in
    // sight); otherwise the base answer.
    bool IsShown(const ItemLookup& lookup, bool ignoreVisible) const override;
    HBGObject GetEngineObject() const override { return object_; }
    // The anchor once a click set it; false otherwise.
    bool GetAnchorPoint(s_point& anchor) const override;
    std::wstring GetKindName() const override;
    // y(v) as a function graph of the parameter (subclasses graph their own form).
    std::unique_ptr<Graph> CreateGraph() override;

    virtual void InvalidatePosition() { positionValid_ = false; }
    // 0 cartesian, 1 polar, 2 parametric, 3 locus.
    virtual int GetFunctionKind() const = 0;
    // The point of the curve nearest to the origin within the domain (or the view's
    // visible range when the domain is not restricted); where the curve stops being
    // defined inside that range, its first defined point at that end. The answer is left
    // in IsPositionValid; out is unchanged when nothing was found.
    virtual void UpdatePosition(s_point& out);
    // Function graphs find their extrema; false here.
    virtual bool FindExtremum(s_point& out, const HBReal& a, const HBReal& b, bool minimum);
    // The domain when restricted, else the view's visible horizontal range.
    virtual Range GetDomain() const;

    // The parameter v, x(v) and y(v) of the engine curve; false without a function-like
    // engine object. For a function graph v is x and x(v) = x.
    bool GetParameter(SymScalar& parameter) const;
    bool GetXExpression(SymScalar& x) const;
    bool GetYExpression(SymScalar& y) const;
    // All three at once, x(v) and y(v) written in the very variable v (so that giving v a
    // value evaluates them); false when any cannot be read.
    bool GetCurveExpressions(SymScalar& parameter, SymScalar& x, SymScalar& y) const;
    // x(v) or y(v) applies a user function; false when they cannot be read.
    bool UsesFunctionApplication() const;

    // A point of the curve for the position search: where f (any function of the
    // parameter) stops being defined inside [a, b], the first defined point there; when f
    // has no value at either end, the curve's point closest to the origin. False (out
    // unchanged) when f is defined at both ends or nothing was found.
    bool FindCurvePoint(const HBReal& a, const HBReal& b, HBFunction& f, s_point& out) const;

    HBReal GetDomainStart() const { return domainStart_; }
    HBReal GetDomainEnd() const { return domainEnd_; }
    void SetDomain(HBReal start, HBReal end) {
        domainStart_ = start;
        domainEnd_ = end;
    }
    bool IsPositionValid() const { return positionValid_; }
    const s_point& GetCachedPosition() const { return position_; }
    void SetCachedPosition(const s_point& position) const {
        position_ = position;
        positionValid_ = true;
    }
    bool IsPositionHeld() const { return positionHold_; }
    void SetPositionHold(bool hold) { positionHold_ = hold; }
    bool IsTransformImage() const { return transformImage_; }
    void SetTransformImage(bool image) { transformImage_ = image; }

    // The horizontal world ranges the draw view publishes on every redraw: of its client
    // area and of the page; both (0, 0) until the first redraw.
    static void SetVisibleXRange(const Range& range);
    static Range GetVisibleXRange();
    static void SetPageXRange(const Range& range);
    static Range GetPageXRange();

  protected:
    void SetEngineObject(const HBGObject& curve) { object_ = curve; }

  private:
    HBReal domainStart_;
    HBReal domainEnd_;
    // Filled by the position queries, which are const.
    mutable bool positionValid_ = false;
    mutable s_point position_;
    bool positionHold_ = false;
    HBGObject object_;
    bool transformImage_ = false;
};

}  // namespace qb
