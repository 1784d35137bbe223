#pragma once

// Document variables: named numbers the user changes with a slider or animates, and that
// expressions, functions and constraints use by name. They are not items: the document's
// variable container keeps them by name, and the engine holds the symbolic variable of the
// same name.

#include <cstdint>
#include <map>
#include <string>

#include "doc/items/display/display_properties.h"
#include "engine/constraint/variable_engine.h"
#include "engine/expr/hb_name.h"
#include "engine/expr/sym_scalar.h"
#include "engine/numeric/hbreal.h"

namespace qb {

class ktDoc;

class ktBaseVariable {
  public:
    // Default display properties, the integer 0, an empty name, further word 0.
    ktBaseVariable();
    // Default display properties, the given name and value, further word 0.
    ktBaseVariable(const HBName& name, const SymScalar& value);
    // Copies the display properties, the value (sharing its expression node), the name and
    // the further word.
    ktBaseVariable(const ktBaseVariable& other) = default;
    ktBaseVariable& operator=(const ktBaseVariable& other) = default;
    // Virtual: function variables derive from this class and are deleted through it.
    virtual ~ktBaseVariable() = default;

    // The value as text with the decimal digits of the variable's Math display properties.
    virtual void FormatValue(std::wstring& text) const;

    // A copy of the value, sharing its node.
    SymScalar GetValue() const { return value_; }
    // Replaces the value (the old node stays with whoever else shares it).
    void SetValue(const SymScalar& value) { value_ = value; }
    std::wstring GetName() const { return name_.GetText(); }
    const HBName& GetHBName() const { return name_; }
    void SetName(const HBName& name) { name_ = name; }

    const ktDisplayProperties& GetDisplayProperties() const { return displayProperties_; }
    ktDisplayProperties& GetDisplayProperties() { return displayProperties_; }

    // Set while a container is brought up to date from the engine: what is still stale
    // afterwards is a name the engine no longer has.
    bool IsStale() const { return stale_; }
    void SetStale(bool stale) { stale_ = stale; }

    // A word carried along by copies; nothing here reads it.
    int32_t GetFurtherWord() const { return furtherWord_; }
    void SetFurtherWord(int32_t word) { furtherWord_ = word; }

  private:
    ktDisplayProperties displayProperties_;
    SymScalar value_;
    HBName name_;
    int32_t furtherWord_ = 0;
    bool stale_ = false;
};

class ktVariable : public ktBaseVariable {
  public:
    // How an animation runs over the slider's range.
    enum AnimationMode : int32_t {
        kOnce = 0,
        kContinuous = 1,
        kOncePingPong = 2,
        kContinuousPingPong = 3,
    };
    static constexpr int32_t kDefaultAnimationDuration = 4;

    // The base default; range [0, 0]; played once, duration 4, not locked.
    ktVariable();
    // The variable the add-variable action makes: the given name, value and lock; played
    // once, duration 4; the slider range [0, 1], or [0, 2v] for a positive value v and
    // [2v, 0] for a negative one.
    ktVariable(const HBName& name, const SymScalar& value, bool locked);
    ktVariable(const ktVariable& other) = default;
    ktVariable& operator=(const ktVariable& other) = default;

    HBReal GetMinimum() const { return minimum_; }
    HBReal GetMaximum() const { return maximum_; }
    void SetMinimum(HBReal minimum) { minimum_ = minimum; }
    void SetMaximum(HBReal maximum) { maximum_ = maximum; }
    int32_t GetAnimationMode() const { return animationMode_; }
    void SetAnimationMode(int32_t mode) { animationMode_ = mode; }
    int32_t GetAnimationDuration() const { return animationDuration_; }
    void SetAnimationDuration(int32_t duration) { animationDuration_ = duration; }
    bool IsLocked() const { return locked_; }
    void SetLocked(bool locked) { locked_ = locked; }

    // The slider ends in the value's number format.
    std::wstring FormatMinimum() const;
    std::wstring FormatMaximum() const;
    // "+" when locked, "-" otherwise (the variables panel's lock column).
    std::wstring GetLockedText() const { return locked_ ? L"+" : L"-"; }
    // How far an animation moves the value per millisecond: one sweep of the slider range
    // takes the animation duration in seconds; 0 for a duration of 0 or less.
    HBReal GetAnimationRate() const;

  private:
    HBReal minimum_{0.0};
    HBReal maximum_{0.0};
    int32_t animationMode_ = kOnce;
    int32_t animationDuration_ = kDefaultAnimationDuration;
    bool locked_ = false;
};

// Values of variables on their way between the document and the engine: the engine's
// variable nodes (each carrying its number as the cached value) and their locked flags.
using VariableValueArray = VariableAssignmentRecord;
// User functions on their way between the document and the engine, each with its name.
using FunctionValueArray = FunctionList;

// What the variable and function containers need of their document, which implements it:
// the engine's variables and functions, handing values and definitions to the engine (it
// solves, and the document follows the change), taking the engine's own instances of the
// names an expression uses, and the modified mark. Each does nothing without an engine.
class ktVariableDocumentServices {
  public:
    virtual void GetEngineVariableValues(VariableValueArray& values) = 0;
    // False when the figure could not take the values: the engine's variables kept
    // theirs.
    virtual bool ApplyVariable(const VariableValueArray& values) = 0;
    virtual void GetEngineFunctions(FunctionValueArray& functions) = 0;
    virtual void ApplyFunction(const FunctionValueArray& functions) = 0;
    virtual void ConsolidateUserNames(SymScalar& expression) = 0;
    virtual void MarkModified() = 0;

  protected:
    ~ktVariableDocumentServices() = default;
};

// What a variables container keeps beside the engine. The engine is the authority on which
// variables exist and on their values; the container keeps one record per name with what
// the engine does not keep. Every operation that reaches the engine does nothing without a
// document; they act through the document's services.
class ktVariableBaseContainer {
  public:
    ktVariableBaseContainer() = default;
    ktVariableBaseContainer(const ktVariableBaseContainer& other) = default;
    ktVariableBaseContainer& operator=(const ktVariableBaseContainer& other) = default;
    virtual ~ktVariableBaseContainer() = default;

    // Hands the record of that name to the engine; false when nothing was done.
    virtual bool ApplyVariable(const std::wstring& name);
    // Hands every record whose name the engine knows back to the engine.
    virtual void ApplyAll() {}
    // Brings the records up to date from the engine.
    virtual void Refresh() = 0;

    // The owning document; null for a container of no document.
    ktDoc* GetDocument() const { return document_; }
    // The document and what the container needs of it (the same object).
    void SetDocument(ktDoc* document, ktVariableDocumentServices* services) {
        document_ = document;
        services_ = services;
    }
    ktVariableDocumentServices* GetServices() const { return services_; }

  private:
    ktDoc* document_ = nullptr;
    ktVariableDocumentServices* services_ = nullptr;
};

// The document's variables by name. Copies hold their own copies of the variables.
class ktVariableContainer : public ktVariableBaseContainer {
  public:
    using VariableMap = std::map<std::wstring, ktVariable>;

    // Empty name, no document, no variables.
    ktVariableContainer() = default;
    ktVariableContainer(const ktVariableContainer& other) = default;
    ktVariableContainer& operator=(const ktVariableContainer& other) = default;

    const std::wstring& GetName() const { return name_; }
    void SetName(const std::wstring& name) { name_ = name; }

    // Copies the variable of that name into `variable`; false (nothing copied) when absent.
    bool GetVariable(const std::wstring& name, ktVariable& variable) const;
    // The record of that name, or one shared empty record when there is none (a lookup
    // never inserts; check the empty record's name before changing what it answers).
    ktVariable& FindVariable(const std::wstring& name);
    // The variables in name order.
    const VariableMap& GetVariables() const { return variables_; }
    VariableMap& GetVariables() { return variables_; }

    // Each engine variable updates its record (value and lock; the slider range and the
    // animation stay) or gets a new one, whose range is the one stored on the engine's
    // variable node, else [x/2, 2x] for a value x above 0, [2x, x/2] below 0 and [0, 1]
    // for 0. Records of names the engine no longer lists stay (Purge removes them).
    void Refresh() override;
    // The records, and for each engine variable without one the record Refresh would make
    // for it, the container left as it is: what the document's text lists. The document
    // brings its records up to date after every solve, but a text may be written inside a
    // step (an undo snapshot) before that; written without the variable, a figure read
    // back measured the variable again from the figure as read.
    VariableMap WithEngineVariables() const;
    // The record's value, lock and slider range go to the engine (the range is set on the
    // engine's own variable node) and the document is marked modified.
    bool ApplyVariable(const std::wstring& name) override;
    // Every engine variable with a record takes the record's number and lock.
    void ApplyAll() override;
    // The engine's variables, each with its record's number and lock where it has one.
    void CopyValuesInto(VariableValueArray& values) const;
    // Refreshes and drops the records that shared an engine variable the engine no
    // longer has (a record holding a number stays); marks the document modified when a
    // record went or took another value or lock.
    void Purge();
    // After the engine's variables changed: a record that still holds an engine variable
    // the engine no longer has (its name typed again after a number took its place made a new one,
    // holding the figure's value) takes the engine's variable of its name. A record
    // holding a plain number takes it only when told (`numbersToo`): while a file is read,
    // its numbers are the user's values not yet applied; afterwards such a record is a
    // name the engine had dropped (an undo or a reopen gave the record its number), and
    // the engine's new variable of that name holds what the figure shows.
    void FollowEngineNames(bool numbersToo);

  private:
    // Refresh; answers whether a record that was there took another value or lock.
    bool TakeEngineVariables();

    std::wstring name_;
    VariableMap variables_;
};

}  // namespace qb
