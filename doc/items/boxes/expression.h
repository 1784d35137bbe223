#pragma once

// Expression items: formulas placed on the page in a box.
//
// ktExpressionAnnotation shows a typeset formula (its label) at a position and computes
// nothing. ktExpression makes the formula live: the label's text is parsed, the expression
// may use the output names of measurements and of other expressions and the names of
// document variables, and the item evaluates it like a measurement (symbolically on the
// background thread, or shows the definition itself). An expression that refers to itself,
// directly or through others, shows "Circular Reference" instead of a value (the cycle
// search is in expression_dependencies.h).
//
// The items live in the item layer and cannot see the document: what they need of it
// (the results of the measurements by output name, the document variables, a walk over
// all items) comes through ktExpressionContext, which the document implements.

#include <map>
#include <set>
#include <string>

#include "doc/items/item.h"
#include "doc/items/symbolic_result.h"
#include "doc/model/results/result.h"
#include "doc/model/results/value_object.h"
#include "engine/numeric/s_point.h"

namespace qb {

class constraint_engine;
class ktItemVisitor;

// The document as the expression items see it.
class ktExpressionContext {
  public:
    virtual ~ktExpressionContext() = default;
    // Runs the visitor over every item, in the item set's own order.
    virtual void VisitItems(ktItemVisitor& visitor) = 0;
    // The results of the scalar measurements and expressions that have output names, by
    // the text of the name; with numeric set each is taken in real mode (its number).
    // A later item of the same name replaces an earlier one.
    virtual std::map<std::wstring, ktResult> GetScalarResults(bool numeric) = 0;
    // The current value of the document variable of that name; false when there is none.
    virtual bool GetVariableValue(const std::wstring& name, HBReal& value) const = 0;
};

// The mapping between model and device coordinates of the view that shows a box.
class ktBoxMapping {
  public:
    virtual ~ktBoxMapping() = default;
    virtual s_point WorldToDevice(const s_point& world) const = 0;
    virtual s_point DeviceToWorld(const s_point& device) const = 0;
};

class ktExpressionAnnotation : public ktItem, public ktAnnotation {
  public:
    // The box at (x, y) in model coordinates showing a shared copy of the label.
    ktExpressionAnnotation(double x, double y, const MUIRef& label);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    // No line colour, style or width and no decimal digits: the box shows typeset text.
    void GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const override;
    // Moves the box; the next view recomputes its screen position.
    void ApplyViewDrag(const s_vector& offset, int draggedCount) override;
    int GetCategory() const override;
    bool IsSelected() const override { return selected_; }
    void SetSelected(bool selected) override { selected_ = selected; }
    bool GetPosition(s_point& position) const override;
    std::wstring GetKindName() const override;
    // Another expression box (or annotation box) in the same 0.01 cell with the same
    // definition. (Comparing the cell alone would let a new, different formula typed onto
    // an existing box be dropped as "already there".)
    bool IsEquivalentTo(const ktItemWeakRef& other) const override;

    void SetLabel(const MUIRef& label) override { label_ = label; }
    MUIRef GetLabel() const override { return label_; }

    // An empty result for a plain annotation.
    virtual void GetCurrentResult(ktResult& result);

    // The box position in model coordinates for the view: a pinned box keeps its place in
    // the figure, an unpinned one (once shown) keeps its place on the screen while the view
    // zooms and pans. Without a mapping nothing is recomputed.
    s_point GetBoxPosition(const ktBoxMapping* mapping);
    // The label's plain text; empty without a label.
    std::wstring GetLabelText() const;
    // The first expression of the definition (empty for a plain annotation).
    SymExpression GetFirstValueExpression() const;
    const ktValuePtr& GetDefinition() const { return definition_; }

    double GetBoxX() const { return boxX_; }
    double GetBoxY() const { return boxY_; }
    bool IsScreenPointValid() const { return screenPointValid_; }

  protected:
    MUIRef label_;
    double boxX_;
    double boxY_;
    ktValuePtr definition_;
    ktValuePtr simplified_;
    bool selected_ = false;
    int valueMode_ = 0;
    s_point screenPoint_;
    bool screenPointValid_ = false;
};

class ktExpression : public ktExpressionAnnotation, public ktItemSymbolicResult {
  public:
    // Value modes: the evaluated result, or the definition itself as the result.
    static constexpr int kEvaluatedMode = 0;
    static constexpr int kDefinitionMode = 1;

    // The label's text is parsed into the definition (a text that does not parse gives an
    // empty one). With radians set the formula was typed in degrees: its degree-mode
    // trigonometry is rewritten in radians. With an initial value (as read from a file)
    // that value is the complete result at once and nothing is pending.
    ktExpression(double x, double y, const MUIRef& label, const Record& record, int valueMode,
                 const ktValuePtr& initialValue = ktValuePtr(), bool radians = false);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    void GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const override;
    bool GetOutputName(ktResultOptions& options) const override;
    bool SetOutputName(const ktResultOptions& options) override;
    int HasResult() const override { return 1; }
    void GetResult(ktResult& result, int pass) override;
    int GetValueMode() const override { return valueMode_; }
    std::wstring GetKindName() const override;
    bool CanConvertToReal() const override { return false; }
    bool CanConvertToSymbolic() const override { return false; }

    // Mode 1: the definition, complete. Mode 0: the evaluation's latest result, named and
    // carrying the options; "Circular Reference" as its text while the item lies on a cycle.
    void GetCurrentResult(ktResult& result) override;
    // The cached number of the definition when it is one scalar expression; else 0.
    HBReal GetNumericValue() const override;

    // A new definition: the label shows it as the program writes it, the simplified form
    // is where evaluation starts, and the value is pending.
    virtual void SetExpression(const ktValuePtr& value);

    SymExpression GetSimplifiedExpression() const;
    // Mode 0 only: pending, or the evaluation is still under way.
    bool NeedsSymbolicUpdate();
    // Numeric values were used, a symbolic update is needed, or there is no value yet
    // (and the item is not known to be circular).
    bool NeedsResultUpdate();
    // Inlines the measurements and expressions it names (their exact sources, or their
    // numbers when any of them is used numerically; document variables then become their
    // values) and starts the evaluation (or only keeps the expression when no restart is
    // due). False when nothing was produced: no update needed, a self-reference, or a
    // ring of expressions that keeps substituting (the previous result stays).
    bool Evaluate(ktExpressionContext* document, constraint_engine* engine);
    // Whether the last completed evaluation met the name; with a document also through
    // the expressions it uses (each asked at most once).
    bool DependsOn(ktExpressionContext* document, const std::wstring& name);

    bool UsesNumericValues() const { return usesNumericValues_; }
    bool AreDependenciesKnown() const { return dependenciesKnown_; }
    const std::set<std::wstring>& GetDependencies() const { return dependsOn_; }
    bool IsCircular() const { return circular_; }
    void SetCircular(bool circular) { circular_ = circular; }
    // The text of the output name.
    std::wstring GetOutputNameText();
    void SetValueMode(int mode) override { valueMode_ = mode; }

    // Visits the expressions whose output names the asking expression uses and answers
    // whether any of them depends on the name.
    class DependsOnVisitor;
    // The expressions ordered by their references (expression_dependencies.h).
    class DependencyGraph;

  private:
    bool usesNumericValues_ = false;
    bool dependenciesKnown_ = false;
    std::set<std::wstring> dependsOn_;
    bool circular_ = false;
};

}  // namespace qb
