/*
 * Runs a rich-text editing dialog: loadable tool bars and symbol buttons act on one
 * wxRichTextCtrl, whose buffer is filled from XML or plain text and read back as XML. Create
 * builds the controls and then binds the handlers, because those handlers rely on the text control
 * being there. Tool buttons and accelerator keys arrive as menu events at a single dispatcher,
 * which turns unrecognised ids over to the symbol lookup. In the other direction, update-UI events
 * read the style at the caret or selection and reflect it in the combo boxes and check marks.
 * Either bar and the symbol pages may be absent, so their pointers are tested before use.
 */
#include "ui/dialogs/text_editor.h"

#include <algorithm>

#include <wx/accel.h>
#include <wx/combobox.h>
#include <wx/fontenum.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/items/richtext/toolkit_rich_text_converter.h"
#include "ui/widgets/tabbed_tool_bar.h"
#include "ui/widgets/xml_resource_ex.h"

namespace qb {

namespace {

// GetXRCID gives the same number for the same name throughout the process, and assigns a new one
// to a name it has not met. A command can therefore be bound or compared even when no loaded
// layout contains it.
int EditorCommandId(const char* name) { return wxXmlResource::GetXRCID(name, wxID_NONE); }

constexpr int kEditorBorder = 4;
constexpr int kFontBoxWidth = 160;
constexpr int kSizeBoxWidth = 56;

// Shows `text` in a read-only box: the matching entry when there is one (a read-only box
// shows only its entries), the text itself otherwise.
void ShowInComboBox(wxComboBox& box, const wxString& text) {
    const int index = box.FindString(text, true);
    if (index != wxNOT_FOUND) {
        // The update handlers call this over and over, so the box is touched only when its
        // selection would really change.
        if (box.GetSelection() != index) box.SetSelection(index);
    } else if (box.GetValue() != text) {
        box.SetValue(text);
    }
}

// The paragraphs of a plain text, one per line, in an emptied buffer.
void LoadPlainTextParagraphs(wxRichTextBuffer& buffer, const wxString& text) {
    // The reset also drops the undo history, so Undo cannot reach back to what the buffer held
    // before. It leaves one blank paragraph behind, which Clear removes so that the first line of
    // the text becomes the first paragraph.
    buffer.ResetAndClearCommands();
    buffer.Clear();
    if (!text.empty()) buffer.AddParagraphs(text);
}

// While it lives, the control draws nothing (an undo or paste may touch many paragraphs).
class FrozenControl {
public:
    explicit FrozenControl(wxWindow& window) : window_(window) { window_.Freeze(); }
    ~FrozenControl() { window_.Thaw(); }
    // A copy would thaw the window a second time for a single Freeze, so copying is ruled out.
    FrozenControl(const FrozenControl&) = delete;
    FrozenControl& operator=(const FrozenControl&) = delete;

private:
    // Not owned; the window has to outlive this object.
    wxWindow& window_;
};

}  // namespace

// Kept as text because the box is filled with these strings and ShowInComboBox matches them as
// strings: a size of 12 is formatted to "12" and found as an entry, while 11 has no entry. The
// order here is the order in the list.
const wxChar* const ktTextEditor::kPointSizes[] = {wxS("6"),  wxS("8"),  wxS("9"),  wxS("10"), wxS("12"), wxS("14"),
                                                   wxS("18"), wxS("24"), wxS("36"), wxS("48"), wxS("72")};

ktTextEditor::ktTextEditor() = default;

// Nothing is deleted by hand: the bars, boxes and text control are child windows, which wxWidgets
// destroys along with their parent.
ktTextEditor::~ktTextEditor() = default;

// The one instance is built at the first call and shared by all editors. Callers get a reference
// to it, so writing through that reference changes what the next editor starts with.
wxColourData& ktTextEditor::GetColourData() {
    static wxColourData data;
    return data;
}

// If the window cannot be created, this returns before any child exists and the member pointers
// stay null. Centring comes last because BuildToolbars fits the dialog to its contents, which
// replaces the requested `size`; centring earlier would use the wrong extent.
bool ktTextEditor::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                          const wxSize& size, long style, const wxString& name, const wxSize& editingArea) {
    if (!wxDialog::Create(parent, id, title, pos, size, style, name)) return false;
    BuildToolbars(editingArea);
    Centre(wxBOTH);
    return true;
}

wxToolBar* ktTextEditor::LoadToolBar(const wxString& name) {
    // The editor works without its bars (the text, OK and Cancel remain): a missing bar is
    // no reason for a message while the user is writing.
    return LoadToolkitToolBar(this, name);
}

// Stacks the rows from top to bottom, then calls InitControls and BindCommands. Those two must
// stay after the creation of text_: InitControls uses it without a check, and so do several of the
// update handlers.
void ktTextEditor::BuildToolbars(const wxSize& editingArea) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // There is no top border, so two stacked rows are 4 pixels apart rather than 4 + 4 = 8.
    const int border = wxLEFT | wxRIGHT | wxBOTTOM;

    toolBar_ = LoadToolBar(wxS("TEXT_EDIT_TOOLBAR"));
    if (toolBar_ != nullptr) {
        // Created without entries; InitControls appends the installed faces. The id has to match
        // the one used in BindCommands, or choosing a face would reach no handler.
        fontBox_ = new wxComboBox(toolBar_, EditorCommandId("TE_TEXT_FONT"), wxString(), wxDefaultPosition,
                                  wxSize(kFontBoxWidth, -1), 0, nullptr, wxCB_READONLY, wxDefaultValidator,
                                  wxS("comboBox"));
        wxArrayString sizes;
        for (const wxChar* entry : kPointSizes) sizes.Add(entry);
        sizeBox_ = new wxComboBox(toolBar_, EditorCommandId("TE_TEXT_SIZE"), wxString(), wxDefaultPosition,
                                  wxSize(kSizeBoxWidth, -1), sizes, wxCB_READONLY, wxDefaultValidator,
                                  wxS("comboBox"));
        toolBar_->AddControl(fontBox_, wxString());
        toolBar_->AddControl(sizeBox_, wxString());
        // Realize lays out the bar's tools, so it has to follow the AddControl calls. The width
        // comparison below then measures the bar with both boxes in it.
        toolBar_->Realize();
        sizer->Add(toolBar_, 0, border, kEditorBorder);
    }
    toolBar2_ = LoadToolBar(wxS("TEXT_EDIT_TOOLBAR2"));
    if (toolBar2_ != nullptr) sizer->Add(toolBar2_, 0, border, kEditorBorder);

    // The bars line up: the narrower takes the width of the wider.
    if (toolBar_ != nullptr && toolBar2_ != nullptr) {
        // With best widths of 420 and 380, the second bar gets the first one's size as its
        // minimum. Bars of equal width are left alone.
        const wxSize first = toolBar_->GetBestSize();
        const wxSize second = toolBar2_->GetBestSize();
        if (first.x < second.x) toolBar_->SetMinSize(second);
        else if (second.x < first.x) toolBar2_->SetMinSize(first);
    }

    // wxWANTS_CHARS lets keys such as Tab and Enter reach the text instead of being used for
    // dialog navigation. The sizer proportion of 0 below keeps the area from stretching in height.
    text_ = new wxRichTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, editingArea,
                               wxVSCROLL | wxHSCROLL | wxBORDER_SUNKEN | wxWANTS_CHARS, wxDefaultValidator,
                               wxS("text"));
    sizer->Add(text_, 0, border | wxALIGN_CENTER_HORIZONTAL, kEditorBorder);

    {
        // Silences wxWidgets log messages until the end of this block, so a layout that fails to
        // load as a tabbed bar can be tried as a notebook without a message appearing.
        const wxLogNull quiet;
        symbolBar_ = wxXmlResourceEx::Get()->LoadTabbedToolBar(this, wxS("SYMBOL_NOTEBOOK"));
        // A layout may still give the symbols as a plain notebook.
        if (symbolBar_ != nullptr) symbolNotebook_ = symbolBar_->GetNotebook();
        else symbolNotebook_ = wxXmlResourceEx::Get()->LoadNotebook(this, wxS("SYMBOL_NOTEBOOK"));
    }
    // Only the outer window goes into the sizer. When the tabbed bar exists, symbolNotebook_ is
    // the notebook obtained from it and must not be added separately.
    if (symbolBar_ != nullptr) sizer->Add(symbolBar_, 0, border | wxEXPAND, kEditorBorder);
    else if (symbolNotebook_ != nullptr) sizer->Add(symbolNotebook_, 0, border, kEditorBorder);

    if (wxSizer* buttons = CreateStdDialogButtonSizer(wxOK | wxCANCEL)) {
        sizer->Add(buttons, 0, border | wxALIGN_CENTER_HORIZONTAL, kEditorBorder);
    }
    SetSizerAndFit(sizer);

    InitControls();
    BindCommands();

    // Accelerators are delivered as menu events with these ids, so a key and its tool button take
    // the same branch in OnCommand. They also work when the bar holding the button is missing.
    wxAcceleratorEntry keys[] = {
        {wxACCEL_CTRL, 'Z', EditorCommandId("TE_UNDO")},      {wxACCEL_CTRL, 'Y', EditorCommandId("TE_REDO")},
        {wxACCEL_CTRL, 'C', EditorCommandId("TE_COPY")},      {wxACCEL_CTRL, 'X', EditorCommandId("TE_CUT")},
        {wxACCEL_CTRL, 'V', EditorCommandId("TE_PASTE")},     {wxACCEL_CTRL, 'B', EditorCommandId("TE_BOLD")},
        {wxACCEL_CTRL, 'I', EditorCommandId("TE_ITALICS")}, {wxACCEL_CTRL, 'U', EditorCommandId("TE_UNDERLINED")},
    };
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(keys)), keys));
    text_->SetFocus();
}

// Fills the face list and starts the editor with the default text font and colour from
// ktDisplayProperties. SetContent later replaces this default style when it is called.
void ktTextEditor::InitControls() {
    if (toolBar_ != nullptr && fontBox_ != nullptr) {
        wxArrayString faces = wxFontEnumerator::GetFacenames();
        // The enumerator promises no alphabetical order.
        faces.Sort();
        fontBox_->Append(faces);
    }
    const ktDisplayProperties defaults;
    const wxFont font = MakeFont(defaults.GetTextFont(kTextDisplayKind));
    const wxColour colour = ToWxColour(defaults.GetTextColor(kTextDisplayKind));
    if (fontBox_ != nullptr && font.IsOk()) ShowInComboBox(*fontBox_, font.GetFaceName());
    if (sizeBox_ != nullptr && font.IsOk()) ShowInComboBox(*sizeBox_, wxString::Format(wxS("%d"), font.GetPointSize()));
    // Only attributes backed by a valid font or colour are set, so an unusable default leaves the
    // control's own setting in force.
    wxRichTextAttr style;
    if (font.IsOk()) {
        style.SetFont(font);
        // This sets the base font, used by text that carries no font of its own; the default style
        // set below governs what is typed next.
        text_->SetFont(font);
    }
    if (colour.IsOk()) style.SetTextColour(colour);
    text_->SetDefaultStyle(style);
}

void ktTextEditor::BindCommands() {
    // One handler takes every menu command (tool buttons and keys), the named ones and the
    // symbols; the symbol buttons of the notebook are plain buttons.
    Bind(wxEVT_MENU, &ktTextEditor::OnCommand, this);
    // Clicks on OK and Cancel pass through here too. They still close the dialog because OnSymbol
    // skips an event whose id has no symbol.
    Bind(wxEVT_BUTTON, &ktTextEditor::OnSymbol, this);
    Bind(wxEVT_COMBOBOX, &ktTextEditor::OnFontChosen, this, EditorCommandId("TE_TEXT_FONT"));
    Bind(wxEVT_COMBOBOX, &ktTextEditor::OnSizeChosen, this, EditorCommandId("TE_TEXT_SIZE"));
    Bind(wxEVT_UPDATE_UI, &ktTextEditor::OnUpdateFontBox, this, EditorCommandId("TE_TEXT_FONT"));
    Bind(wxEVT_UPDATE_UI, &ktTextEditor::OnUpdateSizeBox, this, EditorCommandId("TE_TEXT_SIZE"));
    Bind(wxEVT_UPDATE_UI, &ktTextEditor::OnUpdateBullets, this, EditorCommandId("TE_LIST_BULLETED"));

    // The lambdas use text_ unchecked, which holds because BuildToolbars creates it before
    // binding. They are bound on the dialog itself and so do not outlive the `this` they capture.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(text_->CanUndo()); },
         EditorCommandId("TE_UNDO"));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(text_->CanRedo()); },
         EditorCommandId("TE_REDO"));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(text_->CanPaste()); },
         EditorCommandId("TE_PASTE"));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Check(text_->IsSelectionBold()); },
         EditorCommandId("TE_BOLD"));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Check(text_->IsSelectionItalics()); },
         EditorCommandId("TE_ITALICS"));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Check(text_->IsSelectionUnderlined()); },
         EditorCommandId("TE_UNDERLINED"));
    const struct {
        const char* name;
        wxTextAttrAlignment alignment;
    } alignments[] = {
        {"TE_ALIGN_LEFT", wxTEXT_ALIGNMENT_LEFT},
        {"TE_ALIGN_CENTER", wxTEXT_ALIGNMENT_CENTRE},
        {"TE_ALIGN_RIGHT", wxTEXT_ALIGNMENT_RIGHT},
        {"TE_ALIGN_FULL", wxTEXT_ALIGNMENT_JUSTIFIED},
    };
    for (const auto& entry : alignments) {
        // Copied so that the lambda captures a value: the table is gone once this method returns,
        // while the handler runs later.
        const wxTextAttrAlignment alignment = entry.alignment;
        Bind(wxEVT_UPDATE_UI,
             [this, alignment](wxUpdateUIEvent& event) { event.Check(text_->IsSelectionAligned(alignment)); },
             EditorCommandId(entry.name));
    }
}

// The ids are assigned at run time, so they are compared in a chain and cannot be switch labels. A
// handled event is not skipped and stops here; an id that matches no name goes on to OnSymbol,
// which decides whether to skip it.
void ktTextEditor::OnCommand(wxCommandEvent& event) {
    if (text_ == nullptr) {
        event.Skip();
        return;
    }
    const int id = event.GetId();
    if (id == EditorCommandId("TE_UNDO")) {
        const FrozenControl frozen(*text_);
        text_->Undo();
    } else if (id == EditorCommandId("TE_REDO")) {
        const FrozenControl frozen(*text_);
        text_->Redo();
    } else if (id == EditorCommandId("TE_COPY")) {
        text_->Copy();
    } else if (id == EditorCommandId("TE_CUT")) {
        text_->Cut();
    } else if (id == EditorCommandId("TE_PASTE")) {
        const FrozenControl frozen(*text_);
        text_->Paste();
    } else if (id == EditorCommandId("TE_TEXT_COLOR")) {
        OnTextColour();
    } else if (id == EditorCommandId("TE_BOLD")) {
        // Bold, italic and underline toggle: a selection that is already bold becomes normal. With
        // nothing selected, they change the style of what is typed next.
        text_->ApplyBoldToSelection();
    } else if (id == EditorCommandId("TE_ITALICS")) {
        text_->ApplyItalicToSelection();
    } else if (id == EditorCommandId("TE_UNDERLINED")) {
        text_->ApplyUnderlineToSelection();
    } else if (id == EditorCommandId("TE_ALIGN_LEFT")) {
        text_->ApplyAlignmentToSelection(wxTEXT_ALIGNMENT_LEFT);
    } else if (id == EditorCommandId("TE_ALIGN_CENTER")) {
        text_->ApplyAlignmentToSelection(wxTEXT_ALIGNMENT_CENTRE);
    } else if (id == EditorCommandId("TE_ALIGN_RIGHT")) {
        text_->ApplyAlignmentToSelection(wxTEXT_ALIGNMENT_RIGHT);
    } else if (id == EditorCommandId("TE_ALIGN_FULL")) {
        text_->ApplyAlignmentToSelection(wxTEXT_ALIGNMENT_JUSTIFIED);
    } else if (id == EditorCommandId("TE_LIST_BULLETED")) {
        OnBullets();
    } else {
        OnSymbol(event);
    }
}

// With the caret at 5 and no selection, position 4 is read; at 0 the subtraction would give -1, so
// it is held at 0. For a selection, the result carries only attributes that the whole range
// shares, so callers must test the Has... flags before trusting a value.
bool ktTextEditor::GetSelectionStyle(wxRichTextAttr& style) const {
    if (text_ == nullptr) return false;
    // With nothing selected the style is the one typing would continue with: that of the
    // character before the caret.
    if (!text_->HasSelection()) return text_->GetStyle(std::max(0L, text_->GetInsertionPoint() - 1), style);
    return text_->GetStyleForRange(text_->GetSelectionRange(), style);
}

// Needs text_ to be non-null; the callers check that first. Only attributes flagged in `style` are
// changed, so a style holding just a colour leaves fonts alone.
void ktTextEditor::ApplyToSelection(const wxRichTextAttr& style) {
    if (text_->HasSelection()) {
        text_->SetStyleEx(text_->GetSelectionRange(), style, wxRICHTEXT_SETSTYLE_WITH_UNDO);
        return;
    }
    // Nothing selected: what is typed next takes the style, as with the bold button.
    wxRichTextAttr next = text_->GetDefaultStyleEx();
    // Merged over the current default, so attributes that `style` does not mention are kept for
    // the next typed text.
    next.Apply(style);
    text_->SetAndShowDefaultStyle(next);
}

void ktTextEditor::OnFontChosen(wxCommandEvent& /*event*/) {
    if (text_ == nullptr) return;
    long size = kFallbackPointSize;
    // The fallback is assigned again on failure, so the size does not depend on what ToLong may
    // have written while failing. The size comes from the box and not from the text: with "12"
    // showing, the whole selection becomes 12 point along with the new face.
    if (sizeBox_ == nullptr || !sizeBox_->GetValue().ToLong(&size)) size = kFallbackPointSize;
    wxRichTextAttr style;
    if (fontBox_ != nullptr && GetSelectionStyle(style)) {
        const wxFont font(static_cast<int>(size), wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                          fontBox_->GetValue());
        style.SetFont(font);
        ApplyToSelection(style);
    }
    // Focus returns to the text so that typing can go on, and because OnUpdateFontBox leaves the
    // box alone while it has the focus.
    text_->SetFocus();
}

void ktTextEditor::OnSizeChosen(wxCommandEvent& /*event*/) {
    if (text_ == nullptr) return;
    long size = 0;
    wxRichTextAttr style;
    // The tests run in order: `size` is meaningful only once ToLong has succeeded, and the style
    // is fetched only for a real selection. If any test fails, the text is unchanged and merely
    // regains the focus.
    if (sizeBox_ != nullptr && sizeBox_->GetValue().ToLong(&size) && size > 0 && text_->HasSelection() &&
        text_->GetStyleForRange(text_->GetSelectionRange(), style)) {
        // Starting from the selection's own font carries its other font attributes over to the new
        // size. A style without font attributes yields no valid font, and then the size alone is
        // set.
        wxFont font = style.GetFont();
        if (font.IsOk()) {
            font.SetPointSize(static_cast<int>(size));
            style.SetFont(font);
        } else {
            style.SetFontSize(static_cast<int>(size));
        }
        ApplyToSelection(style);
    }
    text_->SetFocus();
}

void ktTextEditor::OnTextColour() {
    wxRichTextAttr style;
    if (!GetSelectionStyle(style)) return;
    wxColourData& data = GetColourData();
    data.SetColour(style.GetTextColour());
    // The dialog works on a copy, so cancelling does not carry its changes into the shared data;
    // they are stored only after OK.
    wxColourData chosen = data;
    if (!ChooseColour(chosen)) return;
    data = chosen;
    // A fresh style holding just the colour is applied, not the one read above, so that faces,
    // sizes and other attributes within the selection stay as they are.
    wxRichTextAttr colour;
    colour.SetTextColour(chosen.GetColour());
    ApplyToSelection(colour);
}

// Virtual, so a subclass can supply a colour without opening a modal dialog. An override should
// keep the contract OnTextColour depends on: false means cancelled, true means `data` holds the
// choice.
bool ktTextEditor::ChooseColour(wxColourData& data) {
    wxColourDialog dialog(this, &data);
    if (dialog.ShowModal() != wxID_OK) return false;
    data = dialog.GetColourData();
    return true;
}

// Unlike GetSelectionStyle, this reads at the caret and not one position before it. For paragraphs
// "ab" and "cd", the first takes positions 0 to 2 including its end, so a caret before "c" is at
// 3; reading position 2 would report the wrong paragraph.
bool ktTextEditor::GetParagraphStyle(wxRichTextAttr& style) const {
    if (text_ == nullptr) return false;
    // A range's combined style leaves out what its paragraphs do not share; the bullet
    // follows the first paragraph of the selection (or the caret's).
    const long position = text_->HasSelection() ? text_->GetSelectionRange().GetStart() : text_->GetInsertionPoint();
    return text_->GetStyle(position, style);
}

void ktTextEditor::OnBullets() {
    wxRichTextAttr style;
    if (!GetParagraphStyle(style)) return;
    // The first paragraph decides for the whole selection: if it has a bullet, all selected
    // paragraphs lose theirs, and otherwise all gain one.
    const bool hasBullets = style.HasBulletStyle() && style.GetBulletStyle() != wxTEXT_ATTR_BULLET_STYLE_NONE;
    wxRichTextAttr bullets;
    bullets.SetFlags(wxTEXT_ATTR_BULLET_STYLE);
    // Removal writes an explicit "none", since an attribute that is not flagged would simply be
    // ignored when applied. That is why the checks for a bullet test both the flag and the value.
    bullets.SetBulletStyle(hasBullets ? wxTEXT_ATTR_BULLET_STYLE_NONE : wxTEXT_ATTR_BULLET_STYLE_STANDARD);
    // With nothing selected the caret's paragraph takes the bullet.
    const wxRichTextRange range = text_->HasSelection()
                                      ? text_->GetSelectionRange()
                                      : wxRichTextRange(text_->GetInsertionPoint(), text_->GetInsertionPoint());
    text_->SetStyleEx(range, bullets, wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY);
}

// Serves the notebook's buttons directly and menu commands by way of OnCommand. The event is
// marked as skipped at the start, so each early return lets it travel on; only a symbol that was
// typed clears the mark.
void ktTextEditor::OnSymbol(wxCommandEvent& event) {
    event.Skip();
    if (text_ == nullptr) return;
    const std::uint16_t character = symbols_.GetCharacter(event.GetId());
    if (character == 0) return;
    // Typed as a key, so that the control inserts it as it inserts any typed character
    // (over the selection, in the style typing continues with, as one undoable step).
    wxKeyEvent key(wxEVT_CHAR);
    key.m_uniChar = static_cast<wxChar>(character);
    key.m_keyCode = 0;
    key.SetEventObject(text_);
    // ProcessEvent handles the key before returning, so a local event object is enough. Going
    // through GetEventHandler also includes any handler pushed onto the control.
    text_->GetEventHandler()->ProcessEvent(key);
    event.Skip(false);
}

void ktTextEditor::OnUpdateFontBox(wxUpdateUIEvent& /*event*/) {
    // While the box has the focus the user may be choosing from it, and an update would overwrite
    // that choice.
    if (fontBox_ == nullptr || wxWindow::FindFocus() == fontBox_) return;
    wxRichTextAttr style;
    // A selection that mixes faces has no shared face name, so an empty text is requested rather
    // than one of the faces.
    const bool known = GetSelectionStyle(style) && style.HasFontFaceName();
    ShowInComboBox(*fontBox_, known ? style.GetFontFaceName() : wxString());
}

void ktTextEditor::OnUpdateSizeBox(wxUpdateUIEvent& /*event*/) {
    if (sizeBox_ == nullptr || wxWindow::FindFocus() == sizeBox_) return;
    wxRichTextAttr style;
    // When the size is mixed or not given in points, the box keeps its last value, which
    // OnFontChosen may then read as the size to apply.
    if (!GetSelectionStyle(style) || !style.HasFontPointSize() || style.GetFontSize() <= 0) return;
    ShowInComboBox(*sizeBox_, wxString::Format(wxS("%d"), style.GetFontSize()));
}

// Uses the same test as OnBullets, so a checked button means the next press removes the bullets.
// If the style cannot be read, the button is unchecked.
void ktTextEditor::OnUpdateBullets(wxUpdateUIEvent& event) {
    wxRichTextAttr style;
    event.Check(GetParagraphStyle(style) && style.HasBulletStyle() &&
                style.GetBulletStyle() != wxTEXT_ATTR_BULLET_STYLE_NONE);
}

void ktTextEditor::SetContent(const wxString& xml, const wxRichTextAttr& style) {
    if (text_ == nullptr) return;
    wxRichTextBuffer& buffer = text_->GetBuffer();
    if (!LoadRichTextXml(buffer, xml)) LoadPlainTextParagraphs(buffer, xml);
    // The buffer was filled directly, not through the control's editing methods, so its layout is
    // marked stale and recomputed before the caret is placed at the end.
    buffer.Invalidate(wxRICHTEXT_ALL);
    text_->LayoutContent();
    // After the caret moved: moving it takes the style at the caret as the default.
    text_->SetInsertionPointEnd();
    text_->SetDefaultStyle(style);
    text_->Refresh();
    // The boxes are set here directly, so they show the style without waiting for an update-UI
    // event.
    if (fontBox_ != nullptr && style.HasFontFaceName()) ShowInComboBox(*fontBox_, style.GetFontFaceName());
    if (sizeBox_ != nullptr && style.HasFontPointSize()) {
        ShowInComboBox(*sizeBox_, wxString::Format(wxS("%d"), style.GetFontSize()));
    }
}

// Serialises whatever the buffer holds, so content that SetContent took in as plain text also
// comes out as XML.
wxString ktTextEditor::GetContent() const {
    if (text_ == nullptr) return wxString();
    return RichTextBufferToXml(text_->GetBuffer());
}

}  // namespace qb
