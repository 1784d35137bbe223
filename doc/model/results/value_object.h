#pragma once

// Symbolic values of the document: ktValueObject holds one value in two angle
// conventions, the first form in radians and the second in degrees. One form is
// given and the other is derived when first asked for, so switching the document's
// angle mode never needs a new symbolic evaluation. ktValuePtr is the shared handle
// through which everything holds a value; its operations accept a null handle.
//
// A value object is immutable by convention: only the derived forms (filled in on
// demand), the angle flag (which drops them) and ktValuePtr::SetForms change it.
// Each object carries a serial number (the key of cached typeset pictures), a size
// measure (whether a result is too big for the canvas) and listeners told when the
// value dies. Objects are used on one thread at a time; the serial counter is
// shared by every thread.

#include <memory>
#include <string>
#include <vector>

#include "doc/model/results/value_hand_over.h"
#include "engine/expr/sym_expression.h"

namespace qb {

// Told when a value object dies, with the object's serial number (the typeset
// picture cache drops the pictures of that serial).
class ktValueListener {
public:
    virtual ~ktValueListener() = default;
    virtual void OnValueDestroyed(int serial) = 0;
};

// The size measure of one expression: the summed node weights of a scalar (an
// intermediate variable's definition counted at its first occurrence only), the sum
// of the components of a vector or point, 0 for anything else.
int ExpressionSize(const SymExpression& expression);

class ktValueObject {
public:
    // Form indexes.
    static constexpr int kRadianForm = 0;
    static constexpr int kDegreeForm = 1;

    // Both forms given (neither derived).
    ktValueObject(const SymExpression& first, const SymExpression& second, bool angle);
    // The expression as the first form for index 0 or the second for index 1; any
    // other index leaves both forms empty.
    ktValueObject(const SymExpression& expression, bool angle, int formIndex);
    // Each present form read back from its bytes. A damaged image throws the engine's
    // StreamFormatError.
    explicit ktValueObject(const ktValueHandOver& handOver);
    // The text parsed by the algebra parser; without forms (size 0) when the text
    // does not parse.
    ktValueObject(const std::wstring& text, bool angle, int formIndex);

    // Not copyable: two objects with one serial would both report its death.
    ktValueObject(const ktValueObject&) = delete;
    ktValueObject& operator=(const ktValueObject&) = delete;
    // Tells every listener still alive, once, with the serial.
    virtual ~ktValueObject();

    // A copy of the form of index 0 or 1, derived from the other form when it is
    // missing; an empty expression for any other index.
    SymExpression GetForm(int formIndex);
    // The forms as stored (derived ones included, nothing derived now).
    void GetStoredForms(SymExpression& first, SymExpression& second) const;
    // Overwrites both stored forms in place; serial, size and derived marks stay.
    void SetStoredForms(const SymExpression& first, const SymExpression& second);
    // A change of the flag drops the derived form; a given form stays.
    void SetAngleFlag(bool angle);
    bool GetAngleFlag() const { return angle_; }
    bool HasExpression() const { return !first_.IsEmpty() || !second_.IsEmpty(); }
    int Serial() const { return serial_; }
    int Size() const { return size_; }
    // Drops the references of listeners that are gone, then keeps this one when it
    // is alive.
    void AddListener(const std::weak_ptr<ktValueListener>& listener);
    // The angle flag and the byte images of the stored forms.
    ktValueHandOver ToHandOver() const;

private:
    void TakeSerialAndSize();
    SymExpression DeriveForm(const SymExpression& from, bool toDegrees) const;

    bool angle_ = false;
    std::vector<std::weak_ptr<ktValueListener>> listeners_;
    SymExpression first_;
    bool firstDerived_ = false;
    SymExpression second_;
    bool secondDerived_ = false;
    int serial_ = 0;
    int size_ = 0;
};

// The shared handle of a value; null stands for no value. Every operation accepts a
// null handle. The assigning operations build a new object and leave the old one to
// its other holders; only SetForms changes the held object in place.
class ktValuePtr {
public:
    ktValuePtr() = default;
    explicit ktValuePtr(std::shared_ptr<ktValueObject> object) : object_(std::move(object)) {}
    // A new object with the expression as the given form, angle flag false.
    explicit ktValuePtr(const SymExpression& expression, int formIndex = ktValueObject::kRadianForm);
    // A new object parsed from the text, angle flag false.
    explicit ktValuePtr(const std::wstring& text, int formIndex = ktValueObject::kRadianForm);
    // A new object read from a hand-over record.
    explicit ktValuePtr(const ktValueHandOver& handOver);

    // A new object with the expression as the form, keeping the angle flag of the
    // object it replaces (false when there was none).
    void Assign(const SymExpression& expression, int formIndex = ktValueObject::kRadianForm);
    // A clone of the expression object as first form.
    void AssignFrom(const SymExpressionObject& object);
    // A new object parsed from the text, keeping the angle flag as Assign does.
    void AssignText(const std::wstring& text, int formIndex = ktValueObject::kRadianForm);
    // With an object: overwrites its two stored forms (every holder sees them).
    // Without: holds a new object with both forms and angle flag false.
    void SetForms(const SymExpression& first, const SymExpression& second);

    SymExpression GetExpression(int formIndex = ktValueObject::kRadianForm) const;
    void GetStoredForms(SymExpression& first, SymExpression& second) const;
    bool HasExpression() const { return object_ && object_->HasExpression(); }
    // -1 for a null handle.
    int Serial() const { return object_ ? object_->Serial() : -1; }
    int GetSize() const { return object_ ? object_->Size() : 0; }
    bool GetAngleFlag() const { return object_ && object_->GetAngleFlag(); }
    void SetAngleFlag(bool angle) const {
        if (object_) object_->SetAngleFlag(angle);
    }
    void AddListener(const std::weak_ptr<ktValueListener>& listener) const {
        if (object_) object_->AddListener(listener);
    }
    // An empty record for a null handle.
    ktValueHandOver ToHandOver() const;

    ktValueObject* get() const { return object_.get(); }
    explicit operator bool() const { return object_ != nullptr; }
    void reset() { object_.reset(); }
    // The same object (or both null).
    bool SameObject(const ktValuePtr& other) const { return object_ == other.object_; }

private:
    std::shared_ptr<ktValueObject> object_;
};

}  // namespace qb
