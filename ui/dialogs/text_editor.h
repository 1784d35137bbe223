#pragma once

// ktTextEditor: the modal dialog in which the rich text of a text box is written and edited.
// Two tool bars (clipboard and undo, font face and size, bold, italic, underline, alignment,
// bullets, text colour) and a notebook of symbol buttons, all from the window layouts of the
// resource archive, sit around a rich-text control; OK and Cancel close it. The content goes
// in and out as the toolkit's rich-text XML.
//
// Use: construct on the stack, Create, SetContent when an existing text is edited, run it
// modally, and on OK read GetContent. The commands work on a created dialog that was never
// shown, so tests drive them by sending the command events.

#include <wx/colordlg.h>
#include <wx/richtext/richtextbuffer.h>

#include "ui/widgets/dialog_ex.h"
#include "ui/widgets/symbol_table.h"

class wxComboBox;
class wxRichTextCtrl;
class wxToolBar;
class wxUpdateUIEvent;

namespace qb {

class wxTabbedToolBar;

class ktTextEditor : public wxDialogEx {
public:
    // The face sizes offered in the size box.
    static const wxChar* const kPointSizes[];
    // The size a face is applied with when the size box shows none.
    static constexpr int kFallbackPointSize = 8;

    // An empty dialog: nothing is created until Create.
    ktTextEditor();
    ~ktTextEditor() override;

    // Creates the dialog window and its contents, with a text area of `editingArea` pixels,
    // and centres it on its parent. False when the toolkit cannot create the window.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                long style, const wxString& name, const wxSize& editingArea);

    // Loads rich-text XML (plain text becomes paragraphs of its lines, so that a text box
    // read from an older file is edited rather than emptied), makes `style` the default
    // style and shows its face and size in the boxes.
    void SetContent(const wxString& xml, const wxRichTextAttr& style);
    // The whole buffer as rich-text XML; empty when there is no text control.
    wxString GetContent() const;

    wxRichTextCtrl* GetTextControl() const { return text_; }
    wxComboBox* GetFontBox() const { return fontBox_; }
    wxComboBox* GetSizeBox() const { return sizeBox_; }
    wxToolBar* GetFirstToolBar() const { return toolBar_; }
    wxToolBar* GetSecondToolBar() const { return toolBar2_; }
    // The pages of symbol buttons, and the tabbed bar that holds them (tabs along its bottom).
    wxWindow* GetSymbolNotebook() const { return symbolNotebook_; }
    wxTabbedToolBar* GetSymbolBar() const { return symbolBar_; }

    // The colour dialog's state, kept from one editor to the next (custom colours).
    static wxColourData& GetColourData();

protected:
    // Shows the toolkit's colour dialog over `data`; true, with the dialog's data in place,
    // after OK.
    virtual bool ChooseColour(wxColourData& data);

private:
    void BuildToolbars(const wxSize& editingArea);
    // Loads one of the tool bars from the resource archive; null when the archive has none.
    wxToolBar* LoadToolBar(const wxString& name);
    void InitControls();
    void BindCommands();

    // The style of the selection; false when there is no control or it cannot tell.
    bool GetSelectionStyle(wxRichTextAttr& style) const;
    // The paragraph style where the selection (or the caret) is.
    bool GetParagraphStyle(wxRichTextAttr& style) const;
    // Applies `style` to the selection as one undoable change.
    void ApplyToSelection(const wxRichTextAttr& style);

    void OnCommand(wxCommandEvent& event);
    void OnFontChosen(wxCommandEvent& event);
    void OnSizeChosen(wxCommandEvent& event);
    void OnTextColour();
    void OnBullets();
    // Types the command's symbol at the caret; leaves other commands to the parents.
    void OnSymbol(wxCommandEvent& event);

    void OnUpdateFontBox(wxUpdateUIEvent& event);
    void OnUpdateSizeBox(wxUpdateUIEvent& event);
    void OnUpdateBullets(wxUpdateUIEvent& event);

    wxToolBar* toolBar_ = nullptr;
    wxToolBar* toolBar2_ = nullptr;
    wxWindow* symbolNotebook_ = nullptr;
    wxTabbedToolBar* symbolBar_ = nullptr;
    wxRichTextCtrl* text_ = nullptr;
    wxComboBox* fontBox_ = nullptr;
    wxComboBox* sizeBox_ = nullptr;
    ktSymbolTable symbols_;
};

}  // namespace qb
