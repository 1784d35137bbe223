#pragma once

// ktSaveFigureToDBDialog: "Save Figure to Gallery". The user names the figure of a draw
// view, writes the texts shown above and below it, picks a category of the local gallery
// and may tick the box that also submits it to the online gallery for review. Saving
// stores the figure with its pictures, its clipboard XML and that XML's hash code in the
// user's gallery, asking first before it replaces a figure of the same name there.
//
// The document keeps the figure's name, header, footer and category for the next save.
// Everything else the save makes (pictures, files) is made aside: the document's file
// name, its undo history and the clipboard stay as they were.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <wx/dialog.h>

#include "ui/widgets/dialog_ex.h"

#include "repository/save/gallery_categories.h"
#include "repository/save/gallery_submission.h"
#include "ui/widgets/symbol_table.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxTextCtrl;

namespace qb {

class ktDrawView;
class ktLocalFigureRepository;

class ktSaveFigureToDBDialog : public wxDialogEx {
public:
    // The figure browser picking a category of the local gallery for the view: true with
    // the chosen category's id, false when the user left it otherwise.
    using CategoryExplorer = std::function<bool(ktDrawView& view, std::int32_t& categoryId)>;
    // Installs the browser the "Browse..." button opens (none: the button stays disabled);
    // answers the one installed before.
    static CategoryExplorer SetCategoryExplorer(CategoryExplorer explorer);

    // Opens the user's gallery (the copy made from the one in the program's data folder).
    explicit ktSaveFigureToDBDialog(ktDrawView& view);
    // Opens the gallery file at the path instead; a damaged one is offered to be replaced
    // by `shippedGallery` (empty: none).
    ktSaveFigureToDBDialog(ktDrawView& view, const wxString& galleryPath, const wxString& shippedGallery = wxString());
    ~ktSaveFigureToDBDialog() override;

    // Shows the dialog until a save is done or the user leaves it; true when the figure
    // was stored in the local gallery.
    bool Run();

    bool CreateControls();
    void FillLocalCategories();
    void SelectCategory(std::int32_t id);
    // One attempt to save: false when the user declined to replace a figure of the name
    // (the dialog is shown again); true when the save ran, whatever its outcome.
    bool SaveFigure();
    bool WasStored() const { return stored_; }
    // The submission to the online gallery the user asked for with the save; none when the
    // box was not ticked. It is sent once the dialog has closed (ktBackgroundSubmission),
    // so that no window waits for the service.
    const std::optional<ktGallerySubmission>& GetSubmission() const { return submission_; }

    wxString GetTitleText() const;
    wxString GetHeaderText() const;
    wxString GetFooterText() const;
    const std::vector<ktCategoryChoice>& GetCategoryChoices() const { return categories_; }

    // The user's gallery for the program's data folder: "<data folder>FigureGallery.db"
    // copied into the user's own data folder on first use.
    static wxString DefaultGalleryPath();

private:
    void OnTitleEnter(wxCommandEvent& event);
    void OnCommand(wxCommandEvent& event);
    void OnTextFocus(wxFocusEvent& event);
    void OpenCategoryExplorer();
    bool InsertSymbol(int commandId);
    std::int32_t SelectedCategoryId() const;
    void StoreGalleryTexts(std::int32_t categoryId);
    void ShowNotice(const wxString& message);

    ktDrawView& view_;
    std::unique_ptr<ktLocalFigureRepository> localRepository_;
    wxTextCtrl* titleText_ = nullptr;
    wxTextCtrl* headerText_ = nullptr;
    wxTextCtrl* footerText_ = nullptr;
    wxTextCtrl* lastTextField_ = nullptr;  // where a symbol button types
    wxChoice* categoryChoice_ = nullptr;
    wxButton* categoryExplorerButton_ = nullptr;
    wxCheckBox* submitCheckBox_ = nullptr;
    wxWindow* symbolNotebook_ = nullptr;
    std::vector<ktCategoryChoice> categories_;
    ktSymbolTable symbolMap_;
    bool stored_ = false;
    std::optional<ktGallerySubmission> submission_;
};

}  // namespace qb
