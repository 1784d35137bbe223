/*
 * Holds a symbolic value in a radian and a degree form, and works out a missing form from the
 * other when it is asked for. Each constructor stores its forms first and then takes a serial and
 * a size, so both belong to the forms given at birth. A derived form is kept and marked, which
 * lets a change of the angle flag discard it and leave a given form alone. The handle passes calls
 * on to the shared object, or gives an empty answer when it has none.
 */
#include "doc/model/results/value_object.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "engine/algebra/analysis_functionals.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/angle_quantity.h"
#include "engine/notation/parser/algebra_parser.h"

namespace qb {

namespace {

// Shared by the GUI thread and the evaluation workers, which both build values.
std::atomic<int> g_nextValueSerial{0};

// The functional gathers the weights while it walks the scalar, so each call needs a new one; a
// reused one could carry over an earlier total.
int ScalarSize(const SymScalar& scalar) {
    if (scalar.IsEmpty()) return 0;
    SizeNumberFunctional functional;
    SymScalar walked = scalar;
    functional.Apply(walked);
    return functional.Size();
}

// The smaller of the two sizes that is not 0; 0 when both are.
int SmallerNonZeroSize(int a, int b) {
    // A size of 0 means there is nothing to measure, so it gives way to the other: (0, 9) gives 9,
    // while (4, 9) gives 4.
    if (a == 0) return b;
    if (b == 0) return a;
    return std::min(a, b);
}

// The value of a text in the algebra input language; empty when it does not parse.
SymExpression ParsedValueText(const std::wstring& text) {
    // The parser can fail in two ways, by a nonzero error code or by an AlgebraException. Both end
    // as an empty expression; other exceptions pass through to the caller.
    try {
        AlgebraParser parser(true);
        SymExpression parsed = parser.Parse(text, false);
        if (parser.ErrorCode() != 0) return SymExpression();
        return parsed;
    } catch (const AlgebraException&) {
        return SymExpression();
    }
}

}  // namespace

int ExpressionSize(const SymExpression& expression) {
    switch (expression.Kind()) {
        case kSymExpressionScalar:
            return ScalarSize(expression.AsScalar());
        case kSymExpressionVector:
        case kSymExpressionPoint: {
            // Components can be read only through the registered factory. If none is registered,
            // or it cannot give the coordinates, the size is 0, the same as for an empty value.
            const SymGeometryValueFactory* factory = RegisteredSymGeometryValueFactory();
            SymScalar x;
            SymScalar y;
            if (factory == nullptr || !factory->coordinates(*expression.Object(), x, y)) return 0;
            // Added in 64 bits and then capped, because two large int sizes can exceed the int
            // range: 2000000000 + 2000000000 would overflow a 32-bit int, but is returned as
            // 2147483647.
            const int64_t sum = int64_t{ScalarSize(x)} + ScalarSize(y);
            return static_cast<int>(std::min<int64_t>(sum, std::numeric_limits<int>::max()));
        }
        default:
            return 0;
    }
}

// --- ktValueObject ------------------------------------------------------------------------

ktValueObject::ktValueObject(const SymExpression& first, const SymExpression& second, bool angle)
    : angle_(angle), first_(first), second_(second) {
    TakeSerialAndSize();
}

ktValueObject::ktValueObject(const SymExpression& expression, bool angle, int formIndex)
    : angle_(angle) {
    if (formIndex == kRadianForm) {
        first_ = expression;
    } else if (formIndex == kDegreeForm) {
        second_ = expression;
    }
    TakeSerialAndSize();
}

// Both images are read before the body runs, so a damaged one throws before a serial is used up.
ktValueObject::ktValueObject(const ktValueHandOver& handOver)
    : angle_(handOver.angle),
      first_(ktValueHandOver::ExpressionOf(handOver.first)),
      second_(ktValueHandOver::ExpressionOf(handOver.second)) {
    TakeSerialAndSize();
}

// Text that fails to parse arrives here as an empty expression, so the object is still built and
// numbered.
ktValueObject::ktValueObject(const std::wstring& text, bool angle, int formIndex)
    : ktValueObject(ParsedValueText(text), angle, formIndex) {}

ktValueObject::~ktValueObject() {
    // lock() keeps a listener alive for the length of its call and skips those already gone. A
    // listener that was added twice has two entries and is called for each.
    for (const std::weak_ptr<ktValueListener>& reference : listeners_) {
        if (const std::shared_ptr<ktValueListener> listener = reference.lock()) {
            listener->OnValueDestroyed(serial_);
        }
    }
}

void ktValueObject::TakeSerialAndSize() {
    // Relaxed order is enough: the atomic addition alone gives each caller a different number, and
    // no other data is published through the counter.
    serial_ = g_nextValueSerial.fetch_add(1, std::memory_order_relaxed);
    // Measured once, from the forms present now. A form derived later does not change the size.
    size_ = SmallerNonZeroSize(ExpressionSize(first_), ExpressionSize(second_));
}

// Works in two steps. An angle-valued scalar is first multiplied by the conversion factor, then
// the trigonometric functions are rewritten for the target convention. Without the flag, or for a
// vector or point, only the second step happens: sin(x) keeps its value but is written for
// degrees.
SymExpression ktValueObject::DeriveForm(const SymExpression& from, bool toDegrees) const {
    SymExpression converted = from;
    if (angle_ && converted.IsScalar()) {
        SymScalar scalar = toDegrees ? RadiansToDegrees(converted.AsScalar())
                                     : DegreesToRadians(converted.AsScalar());
        // The conversion builds a fresh top node over the shared value; normalising
        // it in place must not reach the nodes the given form still holds.
        scalar.CopyStructure();
        scalar = scalar.MutableNode().SimplifyNode();
        converted = SymExpression(scalar);
    }
    return toDegrees ? converted.ToDegreeTrigs() : converted.ToRadianTrigs();
}

SymExpression ktValueObject::GetForm(int formIndex) {
    if (formIndex == kDegreeForm) {
        // Deriving needs a source. When both forms are empty, the empty form is returned and no
        // mark is set, so a form stored later is not mistaken for a derived one.
        if (second_.IsEmpty() && !first_.IsEmpty()) {
            second_ = DeriveForm(first_, true);
            secondDerived_ = true;
        }
        return second_;
    }
    if (formIndex == kRadianForm) {
        if (first_.IsEmpty() && !second_.IsEmpty()) {
            first_ = DeriveForm(second_, false);
            firstDerived_ = true;
        }
        return first_;
    }
    return SymExpression();
}

void ktValueObject::GetStoredForms(SymExpression& first, SymExpression& second) const {
    first = first_;
    second = second_;
}

void ktValueObject::SetStoredForms(const SymExpression& first, const SymExpression& second) {
    first_ = first;
    second_ = second;
}

void ktValueObject::SetAngleFlag(bool angle) {
    // An unchanged flag must return early, or a derived form that is still valid would be dropped
    // for nothing.
    if (angle == angle_) return;
    angle_ = angle;
    // A derived form was computed under the old flag. Clearing it together with its mark makes the
    // next GetForm derive it again from the given form.
    if (firstDerived_) {
        first_.Clear();
        firstDerived_ = false;
    }
    if (secondDerived_) {
        second_.Clear();
        secondDerived_ = false;
    }
}

void ktValueObject::AddListener(const std::weak_ptr<ktValueListener>& listener) {
    // Clearing out expired entries on each call keeps the list of a long-lived value from filling
    // with dead references. Live entries are not checked for duplicates.
    std::erase_if(listeners_,
                  [](const std::weak_ptr<ktValueListener>& held) { return held.expired(); });
    if (!listener.expired()) listeners_.push_back(listener);
}

ktValueHandOver ktValueObject::ToHandOver() const {
    ktValueHandOver handOver;
    handOver.angle = angle_;
    // A missing form is packed as a null buffer and is not derived here. To send both forms, call
    // GetForm for the missing one first.
    handOver.first = ktValueHandOver::ImageOf(first_);
    handOver.second = ktValueHandOver::ImageOf(second_);
    return handOver;
}

// --- ktValuePtr ----------------------------------------------------------------------------

ktValuePtr::ktValuePtr(const SymExpression& expression, int formIndex)
    : object_(std::make_shared<ktValueObject>(expression, false, formIndex)) {}

ktValuePtr::ktValuePtr(const std::wstring& text, int formIndex)
    : object_(std::make_shared<ktValueObject>(text, false, formIndex)) {}

ktValuePtr::ktValuePtr(const ktValueHandOver& handOver)
    : object_(std::make_shared<ktValueObject>(handOver)) {}

void ktValuePtr::Assign(const SymExpression& expression, int formIndex) {
    // The old object's flag is read while the new one is being built, before the handle lets go of
    // the old one.
    object_ = std::make_shared<ktValueObject>(expression, GetAngleFlag(), formIndex);
}

void ktValuePtr::AssignFrom(const SymExpressionObject& object) {
    Assign(SymExpression(object), ktValueObject::kRadianForm);
}

void ktValuePtr::AssignText(const std::wstring& text, int formIndex) {
    // The old object is replaced even when the text does not parse; the handle then holds a value
    // without forms.
    object_ = std::make_shared<ktValueObject>(text, GetAngleFlag(), formIndex);
}

void ktValuePtr::SetForms(const SymExpression& first, const SymExpression& second) {
    if (object_) {
        object_->SetStoredForms(first, second);
    } else {
        object_ = std::make_shared<ktValueObject>(first, second, false);
    }
}

SymExpression ktValuePtr::GetExpression(int formIndex) const {
    // GetForm may store a derived form although this method is const: only the handle is const,
    // not the object it points to. Other holders then find that form ready.
    return object_ ? object_->GetForm(formIndex) : SymExpression();
}

void ktValuePtr::GetStoredForms(SymExpression& first, SymExpression& second) const {
    if (object_) {
        object_->GetStoredForms(first, second);
    } else {
        // The outputs are cleared so that a caller reusing its variables does not take an earlier
        // value's forms for this one's.
        first.Clear();
        second.Clear();
    }
}

ktValueHandOver ktValuePtr::ToHandOver() const {
    return object_ ? object_->ToHandOver() : ktValueHandOver();
}

}  // namespace qb
