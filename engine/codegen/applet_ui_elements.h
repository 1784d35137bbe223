#pragma once

// The controls of an exported applet. Each element binds a variable of the figure (a
// drag handle binds two) to a control of the generated Java applet (a text field, an
// animated slider, a draggable handle, a read-only label) and to its counterpart in
// the generated Mathematica document (InputField, Slider, Locator, Dynamic text). An
// element writes only its own fragments, on request; the applet writer asks for each
// kind of fragment at its place in the source (applet_writer.h), through the lists.
//
// Names in the text are the variables' printed names, which the printers make valid
// identifiers; captions are data and enter both targets as escaped string literals.
// Numbers are written so that the target reads them (applet_number_text.h). Lines end
// with CR LF.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/expr/sym_scalar.h"
#include "engine/numeric/hbreal.h"

namespace qb {

class UIElement {
  public:
    virtual ~UIElement() = default;
    UIElement(const UIElement&) = delete;
    UIElement& operator=(const UIElement&) = delete;

    // --- Fragments (the defaults write nothing) -----------------------------------------
    // The Java field of the control.
    virtual void WriteDeclaration(std::wstring& out) const;
    // Creating the control in init() and adding it to the panel.
    virtual void WriteCreation(const std::wstring& canvas, const std::wstring& panel,
                               std::wstring& out) const;
    // Copying the control's value into the canvas field.
    virtual void WriteInputUpdate(const std::wstring& canvas, std::wstring& out) const;
    // Copying the canvas field into the control.
    virtual void WriteOutputUpdate(const std::wstring& canvas, std::wstring& out) const;
    // One animation step.
    virtual void WriteIncrement(const std::wstring& canvas, std::wstring& out) const;
    // A DynamicModule variable; writtenBefore starts the text with a comma. True when
    // something was written.
    virtual bool WriteModuleVariable(std::wstring& out, bool writtenBefore) const;
    // The Mathematica control row, with a trailing comma unless isLast.
    virtual void WriteControl(std::wstring& out, bool isLast) const;
    virtual void WriteModuleBinding(std::wstring& out) const;
    virtual void WriteLocator(std::wstring& out) const;
    // Rows the control takes on the applet's panel.
    virtual int32_t PanelRows() const;

    // --- Accessors --------------------------------------------------------------------
    const SymScalar& Variable() const { return variable_; }
    std::wstring JavaText() const;
    std::wstring MathematicaText() const;
    // "UI" + the Mathematica text.
    std::wstring MathematicaElementName() const;
    const std::wstring& Caption() const { return caption_; }
    void SetCaption(std::wstring caption) { caption_ = std::move(caption); }
    // The Java field of the control: "UI" + the Java text (fixed at construction).
    const std::wstring& ElementName() const { return elementName_; }

  protected:
    // The caption starts as the variable's Java text.
    explicit UIElement(SymScalar variable);
    void SetElementName(std::wstring name) { elementName_ = std::move(name); }

    static void AppendLine(std::wstring& out, const std::wstring& text) {
        out += text;
        out += L"\r\n";
    }
    // panel.add(new Label( "caption")); and panel.add(name);
    void WriteLabelAndAdd(const std::wstring& panel, std::wstring& out) const;
    // Row[{Text["caption "],control}] with the comma unless isLast.
    void WriteRow(const std::wstring& control, bool isLast, std::wstring& out) const;

  private:
    SymScalar variable_;
    std::wstring caption_;
    std::wstring elementName_;
};

class InputUIElement : public UIElement {
  protected:
    using UIElement::UIElement;
};

class OutputUIElement : public UIElement {
  public:
    void WriteOutputUpdate(const std::wstring& canvas, std::wstring& out) const override;

  protected:
    // The element name is "UIOUT" + the Java text, never an input's name.
    explicit OutputUIElement(SymScalar variable);
};

class TextInputUIElement final : public InputUIElement {
  public:
    explicit TextInputUIElement(SymScalar variable) : InputUIElement(std::move(variable)) {}
    void WriteDeclaration(std::wstring& out) const override;
    void WriteCreation(const std::wstring& canvas, const std::wstring& panel,
                       std::wstring& out) const override;
    void WriteInputUpdate(const std::wstring& canvas, std::wstring& out) const override;
    void WriteControl(std::wstring& out, bool isLast) const override;
};

class SliderInputUIElement final : public InputUIElement {
  public:
    // wrap 0: the animation bounces between the ends; otherwise it jumps back to the
    // minimum after the upper turning point.
    SliderInputUIElement(SymScalar variable, const HBReal& minimum, const HBReal& maximum,
                         int32_t wrap)
        : InputUIElement(std::move(variable)), maximum_(maximum), minimum_(minimum), wrap_(wrap) {}
    void WriteDeclaration(std::wstring& out) const override;
    void WriteCreation(const std::wstring& canvas, const std::wstring& panel,
                       std::wstring& out) const override;
    void WriteInputUpdate(const std::wstring& canvas, std::wstring& out) const override;
    void WriteIncrement(const std::wstring& canvas, std::wstring& out) const override;
    void WriteControl(std::wstring& out, bool isLast) const override;

    const HBReal& Minimum() const { return minimum_; }
    const HBReal& Maximum() const { return maximum_; }
    // One fortieth of the range.
    HBReal Step() const;

  private:
    HBReal maximum_;
    HBReal minimum_;
    int32_t wrap_;
};

class DragHandleInputUIElement final : public InputUIElement {
  public:
    // Named after x.
    DragHandleInputUIElement(SymScalar x, SymScalar y)
        : InputUIElement(x), x_(std::move(x)), y_(std::move(y)) {}
    void WriteDeclaration(std::wstring& out) const override;
    void WriteCreation(const std::wstring& canvas, const std::wstring& panel,
                       std::wstring& out) const override;
    void WriteInputUpdate(const std::wstring& canvas, std::wstring& out) const override;
    bool WriteModuleVariable(std::wstring& out, bool writtenBefore) const override;
    void WriteModuleBinding(std::wstring& out) const override;
    void WriteLocator(std::wstring& out) const override;
    // A handle lives on the canvas, not on the panel.
    int32_t PanelRows() const override { return 0; }

    const SymScalar& X() const { return x_; }
    const SymScalar& Y() const { return y_; }

  private:
    SymScalar x_;
    SymScalar y_;
};

class TextOutputUIElement final : public OutputUIElement {
  public:
    explicit TextOutputUIElement(SymScalar variable) : OutputUIElement(std::move(variable)) {}
    void WriteDeclaration(std::wstring& out) const override;
    void WriteCreation(const std::wstring& canvas, const std::wstring& panel,
                       std::wstring& out) const override;
    void WriteControl(std::wstring& out, bool isLast) const override;
};

// Owned elements in insertion order; every operation walks them first to last.
class UIElementList {
  public:
    UIElement& Append(std::unique_ptr<UIElement> element);
    bool IsEmpty() const { return elements_.empty(); }
    int32_t Count() const { return static_cast<int32_t>(elements_.size()); }
    const UIElement& At(int32_t i) const { return *elements_.at(static_cast<size_t>(i)); }

    void WriteDeclarations(std::wstring& out) const;
    void WriteCreations(const std::wstring& canvas, const std::wstring& panel,
                        std::wstring& out) const;
    void WriteInputUpdates(const std::wstring& canvas, std::wstring& out) const;
    void WriteOutputUpdates(const std::wstring& canvas, std::wstring& out) const;
    void WriteIncrements(const std::wstring& canvas, std::wstring& out) const;
    // is-last true only for the last element.
    void WriteControls(std::wstring& out) const;
    void WriteModuleBindings(std::wstring& out) const;
    // The first element that writes starts without a comma, every later one with one;
    // true when any element wrote.
    bool WriteModuleVariables(std::wstring& out) const;
    void WriteLocators(std::wstring& out) const;
    // The sum of the elements' rows.
    int32_t PanelRows() const;

  private:
    std::vector<std::unique_ptr<UIElement>> elements_;
};

}  // namespace qb
