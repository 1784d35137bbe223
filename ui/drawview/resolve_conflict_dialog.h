#pragma once

// ktResolveConstraintConflictDrawerDialog: what happens to a constraint that left the
// figure unsolvable. The document keeps the step that added it open (its failure report);
// the dialog offers to discard the constraint, which takes the whole step back, or to keep
// it as an annotation, which labels the figure without constraining it. The step closes
// when the dialog lets go of the report, as one undo entry or none.

#include <memory>

#include <wx/dialog.h>

#include "ui/widgets/dialog_ex.h"

#include "doc/items/item_reference.h"
#include "doc/model/doc.h"

class wxRadioButton;
class wxStaticText;

namespace qb {

class ktViewFrame;

class ktResolveConstraintConflictDrawerDialog : public wxDialogEx {
public:
    // The layout's name and its controls (their labels hold one "%s" for the item's kind).
    static const wxString kLayoutName;
    static const wxString kTextName;
    // The explanation when the value typed for the new constraint was refused: its label,
    // never shown itself, takes the place of the text's.
    static const wxString kValueTextName;
    static const wxString kDiscardName;
    static const wxString kAnnotateName;

    // Takes the report over: the step stays open while the dialog holds it. The frame (may
    // be null) hears that the variables changed; the parent (may be null) owns the window.
    ktResolveConstraintConflictDrawerDialog(wxWindow* parent, ktViewFrame* frame, ktDoc* document,
                                            std::shared_ptr<ktDoc::ConstraintReport> report);

    // The value the user typed for the new constraint was refused as well: the dialog says
    // so, since no other message does. Before Create.
    void SetValueRefused(bool refused) { valueRefused_ = refused; }

    // Loads the layout and fills in the item's kind name; the annotate choice is offered
    // only when the document can turn the item into an annotation. False when there is no
    // document, the layout or one of its controls is missing, or the item is gone.
    bool Create();
    // The whole resolution: the dialog runs through the program's dialog runner, then the
    // choice is applied and the step closed. Keeping the constraint as an annotation needs
    // OK with that choice; any other end discards. When the dialog cannot be prepared the
    // constraint is discarded as well: an unsolvable figure is never left behind. True when
    // the constraint became an annotation.
    bool Run();

    // The labels as shown, and the choice, for the runner (and the scripted one in tests).
    wxString GetText() const;
    wxString GetDiscardLabel() const;
    wxString GetAnnotateLabel() const;
    bool IsAnnotateOffered() const;
    bool IsAnnotateChosen() const;
    // Chooses annotate (when offered) or discard.
    void Choose(bool annotate);

private:
    // Puts the kind name in the place of the label's "%s": the label comes from the
    // resource archive and is never used as a format.
    static wxString FillPlaceholder(const wxString& label, const wxString& kindName);
    bool Annotate();
    void Discard();
    // Lets go of the report, which closes the step (storing it or taking it back).
    void CloseStep();
    void NotifyVariablesChanged();

    wxWindow* parent_;
    ktDoc* document_;
    ktItemWeakRef item_;
    std::shared_ptr<ktDoc::ConstraintReport> report_;
    ktViewFrame* frame_;
    wxRadioButton* annotate_ = nullptr;
    wxRadioButton* discard_ = nullptr;
    wxStaticText* text_ = nullptr;
    bool valueRefused_ = false;
};

}  // namespace qb
