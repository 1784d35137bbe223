#pragma once

// Document variables: named numbers the user changes with a slider or animates, and that
// expressions, functions and constraints use by name. They are not items: the document's
// variable container keeps them by name, and the engine holds the symbolic variable of the
// same name.

#include <cstdint>
#include <map>
#include <string>

#include "doc/items/display_properties.h"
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

    // A word carried along by copies; nothing here reads it.
    int32_t GetFurtherWord() const { return furtherWord_; }
    void SetFurtherWord(int32_t word) { furtherWord_ = word; }

  private:
    ktDisplayProperties displayProperties_;
    SymScalar value_;
    HBName name_;
    int32_t furtherWord_ = 0;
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

  private:
    HBReal minimum_{0.0};
    HBReal maximum_{0.0};
    int32_t animationMode_ = kOnce;
    int32_t animationDuration_ = kDefaultAnimationDuration;
    bool locked_ = false;
};

// The document's variables by name. Copies hold their own copies of the variables.
class ktVariableContainer {
  public:
    using VariableMap = std::map<std::wstring, ktVariable>;

    // Empty name, no document, no variables.
    ktVariableContainer() = default;
    ktVariableContainer(const ktVariableContainer& other) = default;
    ktVariableContainer& operator=(const ktVariableContainer& other) = default;
    virtual ~ktVariableContainer() = default;

    const std::wstring& GetName() const { return name_; }
    void SetName(const std::wstring& name) { name_ = name; }
    // The owning document; null for a container of no document.
    ktDoc* GetDocument() const { return document_; }
    void SetDocument(ktDoc* document) { document_ = document; }

    // Copies the variable of that name into `variable`; false (nothing copied) when absent.
    bool GetVariable(const std::wstring& name, ktVariable& variable) const;
    // The variables in name order.
    const VariableMap& GetVariables() const { return variables_; }
    VariableMap& GetVariables() { return variables_; }

  private:
    std::wstring name_;
    ktDoc* document_ = nullptr;
    VariableMap variables_;
};

}  // namespace qb
