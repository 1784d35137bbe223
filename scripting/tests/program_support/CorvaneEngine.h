/*
 * Calls are forwarded to one qb::constraint_engine: arguments are unwrapped to the engine's own
 * handles, and each object it returns is wrapped again with a pointer to that engine. The pointer
 * is what lets a handle name its object later, so handles must not be used after their
 * CorvaneEngine is gone, nor may it be moved while they are in use. A program adds points, curves
 * and constraints, calls ResolveConstraints, and then measures. Measured values come back as the
 * SymScalar defined here, which adds printing to the engine's type.
 */
#pragma once

// The programming interface the generated test programs call, as a thin layer over the
// program's own constraint engine: objects are handles that name themselves and give
// their line, and the engine's adds, resolve and measurements take the programs' forms.
// Only the generated programs of the tests include it.

#include <string>

#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_scalar.h"
#include "engine/graph/gobject.h"
#include "engine/numeric/hbreal.h"

using HBReal = qb::HBReal;
using graph_result = qb::graph_result;

// A value with the text form the programs print.
class SymScalar : public qb::SymScalar {
  public:
    // It owns the narrow text, so the pointer from Text() is valid only while this object lives.
    // In a call such as AsString(6).Text() passed straight to a function, the temporary lasts
    // until that call has returned.
    class TextForm {
      public:
        explicit TextForm(const std::wstring& text) : text_(text.begin(), text.end()) {}
        const char* Text() const { return text_.c_str(); }

      private:
        std::string text_;
    };

    // A variable declared without a value starts as the number 0.
    SymScalar() : qb::SymScalar(0) {}
    SymScalar(const qb::SymScalar& value) : qb::SymScalar(value) {}  // NOLINT: the engine's values come back as these
    TextForm AsString(int digits) const { return TextForm(ToText(digits)); }
};

// What a handle's arrow reaches: the object's name and its line.
class CorvaneObject {
  public:
    CorvaneObject() = default;
    CorvaneObject(qb::constraint_engine* engine, qb::HBGObject object) : engine_(engine), object_(std::move(object)) {}
    void name(const char* text) {
        const std::string narrow(text);
        // Naming an empty handle does nothing. The name is widened character by character, which
        // suits plain ASCII names such as "O".
        if (engine_ != nullptr && object_) engine_->SetObjectName(object_, qb::HBName(std::wstring(narrow.begin(), narrow.end())));
    }
    qb::s_line as_line() const { return object_ ? object_->as_line() : qb::s_line(); }
    const qb::HBGObject& Handle() const { return object_; }

  private:
    // Not owned; it points into the CorvaneEngine that made the handle.
    qb::constraint_engine* engine_ = nullptr;
    qb::HBGObject object_;
};

// It shares its name with the engine's handle type, so the engine's one must be written with qb::
// throughout.
class HBGObject {
  public:
    HBGObject() = default;
    HBGObject(qb::constraint_engine* engine, qb::HBGObject object) : face_(engine, std::move(object)) {}
    // The pointer is never null, even for an empty handle, so the arrow can be used without a
    // check; it leads into this handle and lasts as long as it does.
    CorvaneObject* operator->() { return &face_; }
    const qb::HBGObject& Handle() const { return face_.Handle(); }

  private:
    CorvaneObject face_;
};

class CorvaneEngine {
  public:
    CorvaneEngine() { engine_.SetupNamespaces(); }
    HBGObject AddPoint(const HBReal& x, const HBReal& y) {
        return Wrap(engine_.AddPoint(qb::SymScalar(x), qb::SymScalar(y), false));
    }
    HBGObject AddSegment(const HBGObject& a, const HBGObject& b, bool named) {
        return Wrap(engine_.AddSegment(a.Handle(), b.Handle(), named));
    }
    HBGObject AddCircle(const HBGObject& centre, const HBGObject& through, bool named) {
        return Wrap(engine_.AddCircle(centre.Handle(), through.Handle(), named));
    }
    // As in the other constraint calls, the engine reports through accepted whether it took the
    // constraint, and the program tests that flag right after the call.
    HBGObject AddIncidence(const HBGObject& point, const HBGObject& curve, bool& accepted) {
        return Wrap(engine_.AddIncidence(point.Handle(), curve.Handle(), accepted));
    }
    HBGObject AddPerpendicularConstraint(const HBGObject& a, const HBGObject& b, bool& accepted) {
        return Wrap(engine_.AddPerpendicularConstraint(a.Handle(), b.Handle(), accepted));
    }
    HBGObject AddTangency(const HBGObject& a, const HBGObject& b, bool& accepted) {
        return Wrap(engine_.AddTangency(a.Handle(), b.Handle(), accepted));
    }
    HBGObject AddLocus(const HBGObject& point, const SymScalar& parameter) {
        return Wrap(engine_.AddLocus(point.Handle(), parameter, HBReal(0.0), HBReal(1.0)));
    }
    HBGObject AddDistance(const HBGObject& a, const HBGObject& b, const SymScalar& value, bool& accepted) {
        return Wrap(engine_.AddDistance(a.Handle(), b.Handle(), value, accepted));
    }
    HBGObject AddRadius(const HBGObject& circle, const SymScalar& value, bool& accepted) {
        return Wrap(engine_.AddRadius(circle.Handle(), value, accepted));
    }
    HBGObject AddCoordinates(const HBGObject& point, const SymScalar& x, const SymScalar& y, bool& accepted) {
        return Wrap(engine_.AddCoordinates(point.Handle(), x, y, accepted));
    }
    // The two sides come from dvAngleQuadrant::GetLineSides, called with the same lines in the
    // same order; swapping a and b alone would pair each side with the wrong line.
    HBGObject AddAngle(const HBGObject& a, const HBGObject& b, const SymScalar& value, bool& accepted, int side1,
                       int side2) {
        return Wrap(engine_.AddAngle(a.Handle(), b.Handle(), value, accepted, side1, side2, false));
    }
    graph_result ResolveConstraints() { return engine_.ResolveConstraints(false); }
    SymScalar MeasureDistance(const HBGObject& a, const HBGObject& b) {
        return engine_.MeasureDistance(a.Handle(), b.Handle());
    }
    SymScalar MeasureRadius(const HBGObject& circle) { return engine_.MeasureRadius(circle.Handle()); }
    SymScalar MeasureAngle(const HBGObject& a, const HBGObject& b, int side1, int side2) {
        // This local only fills the engine's first parameter; the program gets the call's return
        // value.
        qb::SymScalar angle;
        return engine_.MeasureAngle(angle, a.Handle().get(), b.Handle().get(), side1, side2, false);
    }
    void MeasureCoordinates(const HBGObject& point, SymScalar& x, SymScalar& y) {
        engine_.MeasureCoordinates(point.Handle(), x, y);
    }
    bool ImplicitCurveEquation(const HBGObject& curve, SymScalar& equation) {
        return engine_.ImplicitCurveEquation(curve.Handle().get(), equation, 0, true);
    }

  private:
    // Objects have to be wrapped here, because this is where they get the engine pointer that
    // name() needs.
    HBGObject Wrap(qb::HBGObject object) { return HBGObject(&engine_, std::move(object)); }

    qb::constraint_engine engine_;
};
