#pragma once

// The symbolic family of in-place editors: values typed as algebra (value constraints,
// transforms, proportional points), annotations' typeset labels, expression items and
// measurements' output names. While one is open the document neither solves nor updates
// its views: the lock is let go when the mode goes, before its undoable step closes, so
// the step records the solved figure.

#include <memory>
#include <string>

#include "engine/notation/layout/mui_object.h"
#include "ui/modes/edit/edit_mode.h"

namespace qb {

class ktDrawView::EditSymbolicMode : public ktDrawView::EditMode {
public:
    EditSymbolicMode(ktDrawView* view, std::shared_ptr<ktEditRequest> request, bool startFlag);
    ~EditSymbolicMode() override;

    int GetModeId() override { return kEditSymbolicModeId; }
    wxCursor GetCursor() override;
    bool Commit(bool showErrors) override;
    // An angle is typed in the program's angle mode: its unit ("°" in degrees; radians, a
    // plain number, have none).
    std::wstring GetValueUnit() const override;
    // The family exchanges expressions, MathML and typeset notation with the clipboard.
    bool OnCopy() override;
    bool OnPaste() override;

private:
    // Declared last of the family's members that the mode owns, so it goes first.
    std::unique_ptr<ktDoc::UpdateLock> updateLock_;
};

class ktDrawView::EditAnnotationMode : public ktDrawView::EditSymbolicMode {
public:
    EditAnnotationMode(ktDrawView* view, std::shared_ptr<ktEditRequest> request, bool startFlag);
    ~EditAnnotationMode() override;

    int GetModeId() override { return kEditAnnotationModeId; }
    // The annotation's notation as it is (not a value laid out anew).
    void CreateEditor(dvMath2D& display, int x, int y, const dvMathStyle& style) override;
    bool Commit(bool showErrors) override;
    bool ParenthesiseSuperscriptBase() override { return false; }

protected:
    MUIRef notation_;
};

class ktDrawView::EditExpressionMode : public ktDrawView::EditAnnotationMode {
public:
    EditExpressionMode(ktDrawView* view, std::shared_ptr<ktEditRequest> request, bool startFlag);

    int GetModeId() override { return kEditExpressionModeId; }
    // The expression freshly laid out from its value.
    void CreateEditor(dvMath2D& display, int x, int y, const dvMathStyle& style) override;
    bool Commit(bool showErrors) override;
    bool ParenthesiseSuperscriptBase() override { return true; }
};

class ktDrawView::EditOutputNameMode : public ktDrawView::EditAnnotationMode {
public:
    EditOutputNameMode(ktDrawView* view, std::shared_ptr<ktEditRequest> request, bool startFlag);

    int GetModeId() override { return kEditOutputNameModeId; }
    void Execute(FormulaEditor& model, const EditCommand& command) override;
    bool Commit(bool showErrors) override;
    bool ParenthesiseSuperscriptBase() override { return true; }

    // Only letters, digits, underscores and square brackets (a subscript's form in the
    // name's text); an empty text is valid.
    static bool IsValidName(const std::wstring& text);
    // Whether a name takes the command: characters only when they are valid in a name,
    // no structures but subscripts.
    static bool AcceptsCommand(const EditCommand& command);
};

}  // namespace qb
