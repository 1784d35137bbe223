#pragma once

// ktLocalFigureRepository: the figure gallery kept on the user's machine, an SQLite file
// with the tables of sql/figure_gallery.sql. It lists, searches and counts categories and
// figures, imports a figure in full, and changes the gallery: categories created, renamed,
// moved and deleted, figures stored, renamed, moved and deleted.
//
// Every statement is prepared once when the file opens and takes its values as bound
// parameters only. The program never creates the file. A file that another program holds
// locked is waited for a few seconds; a locked, missing or damaged file gives a message
// naming the cause and a repository that answers every request with nothing, and a
// damaged copy of the shipped gallery is offered to be put back from it. Each change runs
// in a transaction of its own, so a failure leaves the gallery as it was. GUI thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/string.h>

#include "repository/model/repository_objects.h"

struct sqlite3;

namespace qb {

class ktLocalFigureRepository : public ktAbstractFigureRepository {
public:
    // How long opening waits for another program's lock on the file to go.
    static constexpr int kBusyTimeoutMs = 3000;

    // Detached: opens nothing, counts as open, and every operation succeeds doing nothing.
    // Otherwise opens the gallery file at `path` for reading and writing. `shippedGallery`
    // is the file `path` was copied from (empty: none): when the copy is damaged, the user
    // is asked whether to put the shipped one back, and the repository opens that.
    explicit ktLocalFigureRepository(bool detached, const wxString& path = wxString(),
                                     const wxString& shippedGallery = wxString());
    ~ktLocalFigureRepository() override;
    ktLocalFigureRepository(const ktLocalFigureRepository&) = delete;
    ktLocalFigureRepository& operator=(const ktLocalFigureRepository&) = delete;

    bool IsOpen() const noexcept { return open_; }

    bool GetCategories(ktRepositoryEntries& entries, std::int32_t parentId) override;
    bool GetFigures(ktRepositoryEntries& entries, std::int32_t categoryId) override;
    bool GetFigureWithId(std::unique_ptr<ktRepositoryFigure>& figure, std::int32_t id) override;
    // Figures whose name, header, footer or category name holds any word of the text,
    // newest first; empty words are skipped.
    bool Search(ktRepositoryEntries& entries, const wxString& text) override;
    // The figures of a category: the sum over its subcategories when it has any; only
    // user-created ones until SetCountAllFigures.
    std::int32_t CountFigures(std::int32_t categoryId);

    void SetCountAllFigures();
    // Whether a category sits at the location ("/Triangles/Right").
    bool CategoryExists(const wxString& categoryPath);
    // Whether a child of the parent has a name LIKE the pattern ("%" and "_" are wildcards,
    // ASCII case is ignored).
    bool CategoryNameExists(const wxString& namePattern, std::int32_t parentId);
    // "/Triangles/Right" for that category; empty for an unknown id.
    wxString GetCategoryPath(std::int32_t id);
    // The id of the figure of exactly that name in the category; 0 when none.
    std::int32_t FindFigure(const wxString& name, std::int32_t categoryId, bool userCreated);
    void ShowDatabaseError();

    // --- Changing the gallery -------------------------------------------------------
    bool AddCategory(const wxString& name, std::int32_t parentId);
    // Creates the category the path names ("/Triangles/Right": Right inside Triangles);
    // its parent must exist. Does not check for an existing category of that name.
    bool addCategoryWithPath(const wxString& categoryPath);
    bool RenameCategory(std::int32_t id, const wxString& name);
    bool RenameFigure(std::int32_t id, const wxString& name);
    bool DeleteFigure(std::int32_t id);
    // The category, every category below it and all their figures; never the top level.
    bool DeleteCategory(std::int32_t id);
    bool SetCategoryToMove(std::int32_t id);
    bool SetFigureToMove(std::int32_t id);
    // Moves the marked category (or else the marked figure) into the target; clears both
    // marks. A category is never moved into itself or below itself.
    bool MoveMarkedInto(std::int32_t targetId);
    // Stores the figure with its pictures at full, half and quarter size, creating the
    // categories its path names that do not exist yet.
    bool addFigureToRepository(ktRepositoryFigure& figure, bool userCreated);

private:
    class Statement;
    class Transaction;
    enum StatementId : int;

    enum class OpenResult { kOpen, kUnreadable, kBusy, kDamaged };

    OpenResult Open(const wxString& path);
    OpenResult CheckIntegrity();
    OpenResult PrepareStatements();
    // What a failed step of opening says about the file.
    static OpenResult FailureOf(int sqliteCode);
    void Close();
    // Tells the user why the file did not open, and for a damaged copy offers the shipped
    // gallery in its place: true when the repository is open after all.
    bool RecoverFromFailedOpen(OpenResult failure, const wxString& path, const wxString& shippedGallery);
    bool OfferShippedGallery(const wxString& path, const wxString& shippedGallery);
    Statement& Get(StatementId id);
    void ShowMessage(const wxString& text) const;
    void RunDuplicatePass(ktRepositoryEntries& entries) const;
    std::int32_t CategoryIdAt(const wxString& location, const wxString& name);
    bool RederivePaths();
    bool IsInSubtree(std::int32_t candidate, std::int32_t root);
    std::vector<std::int32_t> ChildCategoryIds(std::int32_t parentId);
    std::unique_ptr<ktRepositoryFigure> ReadSearchResult(std::int32_t id);

    bool detached_;
    bool open_ = false;
    sqlite3* database_ = nullptr;
    std::vector<std::unique_ptr<Statement>> statements_;
    std::int32_t markedCategory_ = 0;
    std::int32_t markedFigure_ = 0;
};

}  // namespace qb
