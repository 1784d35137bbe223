#pragma once

// ktLocus: the curve an object traces while a parameter of the figure runs over a range
// (the engine's locus, envelope or circle envelope). After every solve the item takes the
// locus's parametric equations x(t), y(t) from the engine and graphs them; a locus whose
// equations do not use its parameter is a single point and is not shown.

#include <memory>
#include <string>

#include "doc/items/curves/parametric_curve.h"

namespace qb {

class constraint_engine;

class ktLocus : public ktParametricCurve {
  public:
    // Circle-envelope sides (circleEnvelopeSide).
    static constexpr int kNotCircleEnvelope = -1;
    static constexpr int kPositiveSide = 0;
    static constexpr int kNegativeSide = 1;

    ktLocus(const HBGObject& locus, HBReal domainStart, HBReal domainEnd);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    // Not while hidden; otherwise the item base's answer (an empty polyline does not hide
    // a locus).
    bool IsShown(const ItemLookup& lookup, bool ignoreVisible) const override;
    // Takes any handle as its curve.
    bool AttachEngineObject(const HBGObject& object) override;
    std::wstring GetKindName() const override;
    // (x(t), y(t)) as last taken from the engine, over the domain.
    std::unique_ptr<Graph> CreateGraph() override;
    // The same with the variable held at the value; null for anything but a plain variable.
    std::unique_ptr<Graph> CreateGraphWithValue(const SymScalar& variable, const HBReal& value) override;
    int GetFunctionKind() const override { return kLocusKind; }

    const SymScalar& GetXParametric() const { return xParametric_; }
    const SymScalar& GetYParametric() const { return yParametric_; }
    bool IsParametricValid() const { return parametricValid_; }
    bool IsHidden() const { return hidden_; }
    // The parameter of the engine locus, envelope or circle envelope; false for anything
    // else.
    bool GetLocusParameter(SymScalar& parameter) const;
    // The object the engine locus traces; empty for any other engine object.
    HBGObject GetTracedObject() const;
    // Takes the equations from the engine; when it gives none, the last ones stay but are
    // marked not valid.
    void UpdateParametric(constraint_engine* engine);
    // Traces exactly this object with an equal parameter, on the same circle-envelope side.
    bool IsSameLocus(const HBGObject& traced, const SymScalar& parameter, int side) const;

    int GetCircleEnvelopeSide() const { return circleEnvelopeSide_; }
    void SetCircleEnvelopeSide(int side) { circleEnvelopeSide_ = side; }

  private:
    bool parametricValid_ = false;
    bool hidden_ = false;
    SymScalar xParametric_;
    SymScalar yParametric_;
    int circleEnvelopeSide_ = kNotCircleEnvelope;
};

// A point, a line-like object or a circle: what a locus can trace.
bool IsTraceableObject(const HBGObject& object);
// The variable is among the expression's variables.
bool ContainsVariable(const SymScalar& expression, const SymScalar& variable);

}  // namespace qb
