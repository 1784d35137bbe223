/*
 * Lets the user give a figure its title, header, footer and category, then stores it in the local
 * gallery and, if asked, prepares it for the online one. Run builds the controls from the resource
 * layout, fills them from the document and shows the dialog until SaveFigure reports that it is
 * finished or the user cancels. SaveFigure writes the input back to the document before exporting,
 * so the exported files carry the new texts. The category list and its control are kept in step,
 * since a selection is read back by position.
 */
#include "repository/save/save_figure_dialog.h"

#include <algorithm>
#include <utility>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include "doc/codec/base64.h"
#include "doc/codec/md5_digest.h"
#include "doc/model/doc.h"
#include "repository/local_figure_repository.h"
#include "repository/user_gallery.h"
#include "repository/save/figure_exports.h"
#include "repository/save/gallery_submission.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"
#include "ui/views/view_services.h"
#include "ui/widgets/tabbed_tool_bar.h"
#include "ui/widgets/xml_resource_ex.h"

namespace qb {

namespace {

constexpr int kBorder = 4;

int DialogId(const char* name) { return wxXmlResource::GetXRCID(name); }

template <class Control>
Control* Find(wxWindow& dialog, const char* name) {
    // Null both for a name the layout doesn't have and for a control of another type, so one test
    // by the caller covers both.
    return dynamic_cast<Control*>(dialog.FindWindow(DialogId(name)));
}

ktSaveFigureToDBDialog::CategoryExplorer& InstalledExplorer() {
    // Created at first use and shared by all dialogs, which lets an explorer be installed before
    // any dialog exists.
    static ktSaveFigureToDBDialog::CategoryExplorer explorer;
    return explorer;
}

wxWindow* DialogParent(const ktDrawView& view) {
    ktCanvas* canvas = view.GetCanvas();
    // Without a canvas the dialog is loaded with no parent.
    return canvas != nullptr ? wxGetTopLevelParent(canvas) : nullptr;
}

}  // namespace

ktSaveFigureToDBDialog::CategoryExplorer ktSaveFigureToDBDialog::SetCategoryExplorer(CategoryExplorer explorer) {
    // The former explorer is handed back, so a caller can install its own for a while and then
    // restore the old one.
    return std::exchange(InstalledExplorer(), std::move(explorer));
}

wxString ktSaveFigureToDBDialog::DefaultGalleryPath() {
    return UserGalleryPath(ShippedGalleryPath(GetViewServices().GetDataFolder()));
}

ktSaveFigureToDBDialog::ktSaveFigureToDBDialog(ktDrawView& view)
    : ktSaveFigureToDBDialog(view, DefaultGalleryPath(), ShippedGalleryPath(GetViewServices().GetDataFolder())) {}

ktSaveFigureToDBDialog::ktSaveFigureToDBDialog(ktDrawView& view, const wxString& galleryPath,
                                               const wxString& shippedGallery)
    : view_(view), localRepository_(std::make_unique<ktLocalFigureRepository>(false, galleryPath, shippedGallery)) {}

ktSaveFigureToDBDialog::~ktSaveFigureToDBDialog() = default;

bool ktSaveFigureToDBDialog::Run() {
    if (!CreateControls()) return false;
    ktDialogRunner& runner = ktDialogRunner::Get();
    // Declining to replace a figure of the name brings the dialog back with the input kept.
    while (runner.RunSaveFigureDialog(*this) == wxID_OK)
        if (SaveFigure()) return stored_;
    return false;
}

// --- Controls --------------------------------------------------------------------------------

bool ktSaveFigureToDBDialog::CreateControls() {
    wxXmlResource* layouts = wxXmlResourceEx::Get();
    // The layout is loaded into this object, so the window exists only from here on and no control
    // can be looked up earlier.
    if (layouts == nullptr || !layouts->LoadDialog(this, DialogParent(view_), wxS("TEST_FIGURE_EXPORT"))) return false;
    titleText_ = Find<wxTextCtrl>(*this, "EXPORT_TITLE_TEXT");
    headerText_ = Find<wxTextCtrl>(*this, "EXPORT_HEADER_TEXT");
    footerText_ = Find<wxTextCtrl>(*this, "EXPORT_FOOTER_TEXT");
    categoryChoice_ = Find<wxChoice>(*this, "EXPORT_CATEGORY");
    categoryExplorerButton_ = Find<wxButton>(*this, "OPEN_CATEGORY_EXPLORER");
    submitCheckBox_ = Find<wxCheckBox>(*this, "SUBMIT_TO_FIGURE_GALLERY");
    // These controls and the sizer are required. The explorer button and the submit box may be
    // absent from a layout, so each use of them tests for null.
    if (titleText_ == nullptr || headerText_ == nullptr || footerText_ == nullptr || categoryChoice_ == nullptr ||
        GetSizer() == nullptr)
        return false;
    // Enter in the title must not end the dialog (OnTitleEnter takes it).
    titleText_->SetWindowStyleFlag(titleText_->GetWindowStyleFlag() | wxTE_PROCESS_ENTER);
    // Submitting has to be chosen anew for each save.
    if (submitCheckBox_ != nullptr) submitCheckBox_->SetValue(false);
    if (categoryExplorerButton_ != nullptr && !InstalledExplorer()) {
        categoryExplorerButton_->Disable();
        categoryExplorerButton_->SetToolTip(_("Browsing the gallery's categories is not part of the program yet; "
                                              "choose the category from the list."));
    }

    // The symbol pages are a bar chosen by tabs, as in the text editor.
    symbolNotebook_ = wxXmlResourceEx::Get()->LoadTabbedToolBar(this, wxS("SYMBOL_NOTEBOOK"));
    if (symbolNotebook_ == nullptr) return false;
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, _("Save")), 0, wxRIGHT, kBorder);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("Cancel")));
    wxSizer* sizer = GetSizer();
    sizer->Add(3, 3);
    sizer->Add(symbolNotebook_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kBorder);
    sizer->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM, kBorder);
    Fit();
    // Escape and the window's close box take the same way as Cancel, so Run returns false without
    // saving.
    SetEscapeId(wxID_CANCEL);

    Bind(wxEVT_TEXT_ENTER, &ktSaveFigureToDBDialog::OnTitleEnter, this, titleText_->GetId());
    // Tools of a bar report clicks as menu events and ordinary buttons as button events; both go
    // to one handler. It therefore also sees Save and Cancel before the dialog's own handling
    // does.
    Bind(wxEVT_MENU, &ktSaveFigureToDBDialog::OnCommand, this);
    Bind(wxEVT_BUTTON, &ktSaveFigureToDBDialog::OnCommand, this);
    // Focus events don't travel up to the parent window, so binding once on the dialog would miss
    // them; each field needs its own binding.
    for (wxTextCtrl* field : {titleText_, headerText_, footerText_})
        field->Bind(wxEVT_SET_FOCUS, &ktSaveFigureToDBDialog::OnTextFocus, this);
    // A symbol clicked before any field has had the focus goes into the title.
    lastTextField_ = titleText_;

    if (const ktDoc* document = view_.GetDoc()) {
        // ChangeValue, unlike SetValue, sends no text event, so filling the fields doesn't look
        // like typing.
        titleText_->ChangeValue(document->GetRepositoryText());
        headerText_->ChangeValue(document->GetHeaderText());
        footerText_->ChangeValue(document->GetFooterText());
    }
    FillLocalCategories();
    return true;
}

void ktSaveFigureToDBDialog::FillLocalCategories() {
    // Entry n of the control is categories_[n]. Both are refilled here from the same list and in
    // the same order; sorting or filtering only one of them would make SelectedCategoryId return
    // the wrong id.
    categories_ = ListCategoryChoices(*localRepository_);
    if (categoryChoice_ == nullptr) return;
    categoryChoice_->Clear();
    for (const ktCategoryChoice& choice : categories_) categoryChoice_->Append(choice.label);
    if (categories_.empty()) return;
    const ktDoc* document = view_.GetDoc();
    // Listed ids are above 0, so the 0 used without a document matches none and the first entry is
    // selected. The same happens when the document's category is no longer in the list.
    SelectCategory(document != nullptr ? document->GetRepositoryNumber(ktDoc::kGalleryCategoryNumber) : 0);
}

void ktSaveFigureToDBDialog::SelectCategory(std::int32_t id) {
    const int index = CategoryChoiceIndex(categories_, id);
    // The index is -1 only for an empty list, where there is nothing to select.
    if (categoryChoice_ != nullptr && index >= 0) categoryChoice_->SetSelection(index);
}

std::int32_t ktSaveFigureToDBDialog::SelectedCategoryId() const {
    const int index = categoryChoice_ != nullptr ? categoryChoice_->GetSelection() : wxNOT_FOUND;
    // No selection and an empty list both end as 0, which SaveFigure treats as the top level.
    if (index < 0 || index >= static_cast<int>(categories_.size())) return 0;
    return categories_[static_cast<std::size_t>(index)].id;
}

wxString ktSaveFigureToDBDialog::GetTitleText() const { return titleText_ ? titleText_->GetValue() : wxString(); }
wxString ktSaveFigureToDBDialog::GetHeaderText() const { return headerText_ ? headerText_->GetValue() : wxString(); }
wxString ktSaveFigureToDBDialog::GetFooterText() const { return footerText_ ? footerText_->GetValue() : wxString(); }

// --- Events --------------------------------------------------------------------------------

void ktSaveFigureToDBDialog::OnTitleEnter(wxCommandEvent& /*event*/) {}

void ktSaveFigureToDBDialog::OnTextFocus(wxFocusEvent& event) {
    // InsertSymbol needs this because the focus has already moved to the bar when its command
    // arrives. If the source were no text control the result would be null, and symbols would be
    // declined.
    lastTextField_ = dynamic_cast<wxTextCtrl*>(event.GetEventObject());
    // The native control must still see the event, or its caret and focus handling would suffer.
    event.Skip();
}

void ktSaveFigureToDBDialog::OnCommand(wxCommandEvent& event) {
    if (event.GetId() == DialogId("OPEN_CATEGORY_EXPLORER")) {
        OpenCategoryExplorer();
        return;
    }
    // Commands that are no symbol are passed on. For Save, InsertSymbol returns false and the
    // skipped event reaches the dialog's standard handling, which ends it with wxID_OK; without
    // the skip neither Save nor Cancel would close it.
    if (!InsertSymbol(event.GetId())) event.Skip();
}

bool ktSaveFigureToDBDialog::InsertSymbol(int commandId) {
    const std::uint16_t character = symbolMap_.GetCharacter(commandId);
    // The symbol buttons take the focus when clicked: they type into the field that had it.
    if (character == 0 || lastTextField_ == nullptr) return false;
    // The character goes in at the field's insertion point, and the focus then returns to the
    // field so that typing can go on.
    lastTextField_->WriteText(wxString(wxUniChar(character)));
    lastTextField_->SetFocus();
    return true;
}

void ktSaveFigureToDBDialog::OpenCategoryExplorer() {
    const CategoryExplorer& explorer = InstalledExplorer();
    if (!explorer) return;
    // Stays 0 if the explorer sets nothing, and no listed category has that id, so it can't select
    // an entry by accident.
    std::int32_t chosen = 0;
    const bool picked = explorer(view_, chosen);
    // Rebuilt before the chosen id is looked up, so the id is checked against the categories as
    // they are after browsing.
    FillLocalCategories();
    // A category the list does not hold (gone meanwhile) leaves the list's own choice.
    const bool listed = std::any_of(categories_.begin(), categories_.end(),
                                    [chosen](const ktCategoryChoice& choice) { return choice.id == chosen; });
    if (picked && listed) SelectCategory(chosen);
}

// --- Saving --------------------------------------------------------------------------------

void ktSaveFigureToDBDialog::ShowNotice(const wxString& message) {
    ktDialogRunner::Get().ShowMessage(this, message, wxS("Quillaby"), wxOK | wxCENTRE);
}

void ktSaveFigureToDBDialog::StoreGalleryTexts(std::int32_t categoryId) {
    ktDoc* document = view_.GetDoc();
    const wxString title = GetTitleText(), header = GetHeaderText(), footer = GetFooterText();
    // Compared before the setters below run; afterwards the document would equal the input and no
    // change would ever be seen. Saving with the same texts and category thus leaves the modified
    // flag alone.
    const bool changed = document->GetRepositoryText() != title || document->GetHeaderText() != header ||
                         document->GetFooterText() != footer ||
                         document->GetRepositoryNumber(ktDoc::kGalleryCategoryNumber) != categoryId;
    document->SetRepositoryNumber(ktDoc::kGalleryCategoryNumber, categoryId);
    document->SetRepositoryText(title);
    document->SetHeaderText(header);
    document->SetFooterText(footer);
    // The header and footer are the page's too and are saved with the figure: a later
    // close must ask before they are lost.
    if (changed) document->Modify(true);
}

bool ktSaveFigureToDBDialog::SaveFigure() {
    ktDoc* document = view_.GetDoc();
    // True here means only that asking again is pointless: StoreGalleryTexts and the export both
    // need a document.
    if (document == nullptr) return true;
    const std::int32_t categoryId = SelectedCategoryId();
    // Figures at the top level of the gallery have no category row.
    const std::int32_t stored = categoryId != 0 ? categoryId : -1;
    // The result is the id of the figure to replace, or 0 when the name is free. The question
    // comes before anything is changed, so answering No leaves the document as it was.
    const std::int32_t sameName = localRepository_->FindFigure(GetTitleText(), stored, true);
    if (sameName != 0 &&
        ktDialogRunner::Get().ShowMessage(this, _("A Figure of that name already exists, replace it with this one?"),
                                          wxS("Quillaby"), wxYES_NO | wxICON_QUESTION) != wxYES)
        return false;
    // Must come before ExportFigure, which writes the document file with whatever texts the
    // document holds at that time.
    StoreGalleryTexts(categoryId);

    ktFigureExports exports;
    {
        // The inner block ends the command scope first and the busy cursor after it, so both are
        // gone before a message waits for the user.
        const wxBusyCursor busy;
        // The galleries show the figure filling its picture: the geometry is scaled to fit
        // the canvas before anything is drawn or written. The work stays out of the undo
        // history: this step is never stored.
        ktDoc::CommandScope importStep(document, _("Import Figure"));
        view_.ScaleGeometryToFit();
        exports = ExportFigure(view_);
    }
    // This is a notice, not a stop: the figure is still stored, with its picture but without
    // clipboard data.
    if (exports.clipboardData.empty())
        ktDialogRunner::Get().ShowMessage(this, _("The figure could not be written in the program's own format, so "
                                                  "the gallery keeps only its pictures."),
                                          wxS("Message"), wxOK | wxCENTRE);
    const wxString clipboardText =
        Base64::EncodeBytes(exports.clipboardData.data(), static_cast<int>(exports.clipboardData.size()));

    ktRepositoryFigure figure;
    figure.name = GetTitleText();
    figure.header = GetHeaderText();
    figure.footer = GetFooterText();
    figure.categoryId = categoryId;
    figure.image = exports.picture;
    figure.imageBytes = exports.pictureData;
    figure.clipboardData = exports.clipboardData;
    // The digest is taken over the Base64 text, while the figure stores the raw bytes. Hashing
    // clipboardData directly would give another value for the same figure.
    figure.hashCode = MD5DigestText(clipboardText);
    figure.userCreated = true;
    // The open test comes first, so nothing is added to a gallery that couldn't be opened; that
    // case ends as a failed store.
    stored_ = localRepository_->IsOpen() && localRepository_->addFigureToRepository(figure, true);
    // The figure it replaces goes only once the new one is in: a failed store loses nothing.
    if (stored_ && sameName != 0) localRepository_->DeleteFigure(sameName);

    if (submitCheckBox_ != nullptr && submitCheckBox_->GetValue()) {
        ktGallerySubmission submission;
        submission.categoryId = categoryId;
        submission.name = GetTitleText();
        submission.footer = GetFooterText();
        submission.header = GetHeaderText();
        submission.figureData = exports.documentData;
        submission.imageData = exports.pictureData;
        submission.smallImageData = exports.halfPictureData;
        submission.thumbnailImageData = exports.quarterPictureData;
        submission.emfData = exports.emfData;
        submission.epsData = exports.epsData;
        submission.clipboardData = exports.clipboardData;
        // The path is read from the local gallery now, while the dialog's repository is at hand.
        submission.fullPath = localRepository_->GetCategoryPath(categoryId);
        // The submission is only kept here and nothing is sent from this method. It holds copies
        // of the exports, so it doesn't depend on the local variables that end with this call.
        submission_ = std::move(submission);
    }

    // The notice speaks of the local store alone; how a submission fares isn't known at this
    // point.
    ShowNotice(stored_ ? _("Figure successfully saved to local figure gallery")
                       : _("Unfortunately, the attempt to save this as a template has failed, we apologize for the "
                           "inconvenience."));
    return true;
}

}  // namespace qb
