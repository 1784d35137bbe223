/*
 * Places a new expression or annotation expression where the canvas is clicked. OnMouseEvent turns
 * the click into world coordinates, builds one of two generators according to annotation_ and
 * passes it to the view's RunGenerator. The generator carries the point, creates the item in the
 * document and answers the view's questions about undo name, placement and editing. The mode
 * itself holds only the view and the flag, so nothing carries over from one click to the next.
 */
#include "ui/modes/expression_mode.h"

#include <wx/intl.h>

#include "doc/model/doc.h"
#include "engine/notation/layout/mui_string.h"
#include "ui/drawview/command_rules.h"
#include "ui/draw/view_transform.h"
#include "ui/drawview/cursor_table.h"
#include "ui/drawview/generators/item_generator.h"

namespace qb {

namespace {

// A new expression starts as "0", selected in the editor so the first key replaces it.
constexpr wchar_t kNewExpressionText[] = L"0";
// Evaluated, not shown as its definition.
constexpr int kNewExpressionValueMode = 0;
constexpr int kNewExpressionAngleMode = 0;

}  // namespace

// Both ids are looked up by command name, so the names here must match the registered ones
// exactly.
bool IsExpressionToolCommand(int commandId) {
    return commandId == CommandId("DRAW_EXPRESSION_MODE") || commandId == CommandId("DRAW_EXPRESSION_ANNOTATION_MODE");
}

// Both generators place at the clicked point (world coordinates) and edit after creating.
class ktDrawView::ExpressionMode::ExpressionGenerator : public ktDrawView::ItemGenerator {
public:
    explicit ExpressionGenerator(const s_point& at) : at_(at) {}
    void Generate(ktItemWeakRef& result, ktDoc* document) override {
        // The new item goes out through result, which is how the caller learns what was created.
        result = document->AddExpression(at_, MUIRef(new MUIString(kNewExpressionText)), kNewExpressionValueMode,
                                         nullptr, nullptr, kNewExpressionAngleMode);
    }
    wxString GetUndoName() const override { return wxGetTranslation(wxS("Add Expression")); }
    bool IsSymbolic() const override { return true; }
    // The box stays where it was clicked: no label placement applies.
    void Place(ktDrawView*, const ktItemWeakRef&) override {}
    bool EditAfterCreate() const override { return true; }

private:
    s_point at_;
};

// Differs from ExpressionGenerator in the document call, the undo name and the empty starting
// text.
class ktDrawView::ExpressionMode::AnnotationGenerator : public ktDrawView::ItemGenerator {
public:
    explicit AnnotationGenerator(const s_point& at) : at_(at) {}
    void Generate(ktItemWeakRef& result, ktDoc* document) override {
        // There is no "0" to replace here: the annotation begins with nothing in it.
        result = document->AddAnnotationExpression(at_, MUIRef(new MUIString(L"")));
    }
    wxString GetUndoName() const override { return wxGetTranslation(wxS("Add Annotation Expression")); }
    bool IsSymbolic() const override { return true; }
    void Place(ktDrawView*, const ktItemWeakRef&) override {}
    bool EditAfterCreate() const override { return true; }

private:
    s_point at_;
};

void ktDrawView::ExpressionMode::OnMouseEvent(wxMouseEvent& event) {
    if (view_ == nullptr) return;
    // Runs for every mouse event, before the click test, so the position display also follows
    // plain movement.
    view_->ShowDevicePointerPosition(event.GetPosition());
    // Only a single left press places a box. The second press of a double click arrives as a
    // different event type and is ignored, and without a transform there is no world point to
    // place at.
    if (event.GetEventType() != wxEVT_LEFT_DOWN || view_->GetTransform() == nullptr) return;
    const s_point at = view_->GetTransform()->DeviceToWorld(event.GetPosition());
    if (annotation_) {
        // The generator lives on the stack, so RunGenerator must be finished with it when it
        // returns.
        AnnotationGenerator generator(at);
        view_->RunGenerator(generator);
    } else {
        ExpressionGenerator generator(at);
        view_->RunGenerator(generator);
    }
}

wxString ktDrawView::ExpressionMode::GetStatusText() { return wxGetTranslation(wxS("Inserting Expressions")); }

wxCursor ktDrawView::ExpressionMode::GetCursor() { return ktCursorTable::Get().Find(kCursorExpression); }

}  // namespace qb
