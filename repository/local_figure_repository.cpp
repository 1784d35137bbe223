#include "repository/local_figure_repository.h"

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <string_view>
#include <utility>

#include <wx/arrstr.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "repository/user_gallery.h"
#include "ui/drawview/dialog_runner.h"

namespace qb {

// The statements, prepared once when the gallery opens. Strings are in single quotes
// (double quotes name columns in SQL), and the figure looked up by name is matched
// exactly: LIKE would let "a_c" find "abc", and replacing it would delete the wrong one.
enum ktLocalFigureRepository::StatementId : int {
    kInsertFigure,
    kInsertCategory,
    kChildCategories,
    kCategoryFigures,
    kFullFigure,
    kCategoryIdAt,
    kCategoryCountAt,
    kCategoryNameTaken,
    kFigureCount,
    kCategoryLocation,
    kDeleteCategory,
    kDeleteFigure,
    kMoveCategory,
    kRenameCategory,
    kRederiveCategoryPaths,
    kRederiveFigurePaths,
    kChildCategoryIds,
    kCategoryFigureIds,
    kMoveFigure,
    kRenameFigure,
    kTextSearch,
    kCategoryNameSearch,
    kSearchResult,
    kFindFigure,
    kStaleCategoryPaths,
    kStatementCount
};

namespace {

const char* const kStatementTexts[] = {
    "INSERT INTO figures (name,categoryId,header,footer,imageData,thumbnailImageData,smallImageData,figureData,"
    "clipboardData,hashCode,lastUpdated,fullPath,userCreated) VALUES (@name,@categoryId,@header,@footer,@imageData,"
    "@thumbnailImageData,@smallImageData,@figureData,@clipboardData,@hashCode,@lastUpdated,@fullPath,@userCreated);",
    "INSERT INTO categories (name,parentId,fullPath) VALUES (@name,@parentId,(CASE WHEN @parentId = 0 THEN '/' ELSE "
    "(SELECT tbl2.fullPath || tbl2.name || '/' FROM categories as tbl2 WHERE tbl2.id = @parentId) END));",
    "SELECT name,id,fullPath FROM categories WHERE parentID = @parentId;",
    "SELECT name,id,header,footer,thumbnailImageData,hashCode,userCreated FROM figures WHERE categoryId = @categoryId;",
    "SELECT name,header,footer,imageData,clipboardData FROM figures WHERE id = @id;",
    "SELECT id FROM categories WHERE fullPath = @fullPath AND name = @name;",
    "SELECT COUNT(*) FROM categories WHERE fullPath = @fullPath AND name = @name;",
    "SELECT COUNT(id) FROM categories WHERE name LIKE @name AND parentId = @parentId;",
    "SELECT COUNT(*) as numFigures FROM figures WHERE categoryId = @categoryId AND userCreated = 1;",
    "SELECT fullPath,name FROM categories WHERE id = @id;",
    "DELETE FROM categories WHERE id = @id;",
    "DELETE FROM figures WHERE id = @id;",
    "UPDATE categories SET parentId = @parentId WHERE id = @id;",
    "UPDATE categories SET name = @name WHERE id = @id;",
    "UPDATE categories SET fullPath = ( CASE WHEN categories.parentId != 0 THEN ( SELECT fullPath || name || '/' FROM "
    "categories as tbl2 WHERE tbl2.id = categories.parentId ) ELSE '/' END );",
    "UPDATE figures SET fullPath = ( CASE WHEN figures.categoryId != 0 THEN ( SELECT fullPath || name || '/' FROM "
    "categories as tbl2 WHERE tbl2.id = figures.categoryId ) ELSE '/' END );",
    "SELECT id FROM categories WHERE parentId = @parentId;",
    "SELECT id FROM figures WHERE categoryId = @categoryId;",
    "UPDATE figures SET categoryId = @categoryId WHERE id = @id;",
    "UPDATE figures SET name = @name WHERE id = @id;",
    "SELECT A.id FROM figures as A WHERE (A.name LIKE @searchTerm ESCAPE '\\' OR A.header LIKE @searchTerm ESCAPE "
    "'\\' OR A.footer LIKE @searchTerm ESCAPE '\\')",
    "SELECT A.id FROM figures as A,categories as B WHERE (A.categoryId = B.id AND B.name LIKE @searchTerm ESCAPE "
    "'\\')",
    "SELECT name,id,header,footer,thumbnailImageData,hashCode,categoryId FROM figures WHERE id = @id;",
    "SELECT id FROM figures WHERE name = @name AND categoryId = @categoryId AND userCreated = @userCreated",
    "SELECT COUNT(*) FROM categories WHERE fullPath IS NOT ( CASE WHEN categories.parentId != 0 THEN ( SELECT "
    "fullPath || name || '/' FROM categories as tbl2 WHERE tbl2.id = categories.parentId ) ELSE '/' END );",
};

const char* const kCountAllFigures = "SELECT COUNT(*) as numFigures FROM figures WHERE categoryId = @categoryId";

// A category tree is never deeper than this; the path repair stops here whatever happens.
constexpr int kMaxCategoryDepth = 256;

// The LIKE pattern of the search statements that finds the word anywhere in a text. The
// user's "%" and "_" are letters to find, not wildcards (a search for "%" would list
// every figure), so they and the escape character itself are escaped.
wxString ContainingPattern(const wxString& word) {
    wxString pattern = wxS("%");
    for (const wxUniChar c : word) {
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    return pattern + wxS("%");
}

}  // namespace

// One prepared statement. Parameters are bound by name; a name the statement does not
// hold is skipped. Every use ends with a Reset (the Running guard), whatever happened.
class ktLocalFigureRepository::Statement {
public:
    explicit Statement(sqlite3_stmt* statement) : statement_(statement) {}
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Replace(sqlite3_stmt* statement) {
        sqlite3_finalize(statement_);
        statement_ = statement;
    }

    void Bind(const char* name, std::int32_t value) {
        if (const int at = sqlite3_bind_parameter_index(statement_, name)) sqlite3_bind_int(statement_, at, value);
    }
    void Bind(const char* name, const wxString& text) {
        if (const int at = sqlite3_bind_parameter_index(statement_, name)) {
            const wxScopedCharBuffer utf8 = text.utf8_str();
            sqlite3_bind_text(statement_, at, utf8.data(), static_cast<int>(utf8.length()), SQLITE_TRANSIENT);
        }
    }
    void Bind(const char* name, const std::vector<unsigned char>& bytes) {
        if (const int at = sqlite3_bind_parameter_index(statement_, name))
            sqlite3_bind_blob(statement_, at, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    }

    // SQLITE_ROW while rows come, then SQLITE_DONE (or an error code).
    int Step() { return sqlite3_step(statement_); }
    // Runs a statement that changes rows: whether it completed.
    bool Run() { return Step() == SQLITE_DONE; }

    wxString Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return text ? wxString::FromUTF8(text, sqlite3_column_bytes(statement_, column)) : wxString();
    }
    std::int32_t Int(int column) const { return sqlite3_column_int(statement_, column); }
    std::vector<unsigned char> Blob(int column) const {
        const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement_, column));
        const int count = sqlite3_column_bytes(statement_, column);
        return bytes && count > 0 ? std::vector<unsigned char>(bytes, bytes + count) : std::vector<unsigned char>();
    }

    void Reset() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }

private:
    sqlite3_stmt* statement_;
};

namespace {

// Resets the statement when the use ends.
class Running {
public:
    template <class S>
    explicit Running(S& statement) : reset_([&statement] { statement.Reset(); }) {}
    ~Running() { reset_(); }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    std::function<void()> reset_;
};

}  // namespace

// A change of the gallery as one transaction: rolled back unless committed.
class ktLocalFigureRepository::Transaction {
public:
    explicit Transaction(sqlite3* database) : database_(database) {
        began_ = sqlite3_exec(database_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~Transaction() {
        if (began_ && !committed_) sqlite3_exec(database_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool Began() const noexcept { return began_; }
    bool Commit() {
        committed_ = began_ && sqlite3_exec(database_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        return committed_;
    }

private:
    sqlite3* database_;
    bool began_ = false;
    bool committed_ = false;
};

ktLocalFigureRepository::ktLocalFigureRepository(bool detached, const wxString& path, const wxString& shippedGallery)
    : detached_(detached) {
    if (detached_) {
        open_ = true;
        return;
    }
    const OpenResult result = Open(path);
    open_ = result == OpenResult::kOpen || RecoverFromFailedOpen(result, path, shippedGallery);
}

ktLocalFigureRepository::~ktLocalFigureRepository() { Close(); }

void ktLocalFigureRepository::Close() {
    statements_.clear();
    if (database_) sqlite3_close(database_);
    database_ = nullptr;
}

ktLocalFigureRepository::OpenResult ktLocalFigureRepository::Open(const wxString& path) {
    if (path.empty()) return OpenResult::kUnreadable;
    // Read and write, never create: a gallery that is not there is not made empty.
    if (sqlite3_open_v2(path.utf8_str(), &database_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        Close();
        return OpenResult::kUnreadable;
    }
    // Another program (a second copy of this one, a database browser) may be writing to
    // the file: wait a little for it rather than failing at once.
    sqlite3_busy_timeout(database_, kBusyTimeoutMs);
    OpenResult result = CheckIntegrity();
    if (result == OpenResult::kOpen) result = PrepareStatements();
    if (result != OpenResult::kOpen) Close();
    return result;
}

ktLocalFigureRepository::OpenResult ktLocalFigureRepository::CheckIntegrity() {
    // A damaged page may lie where the statements would only meet it much later (the
    // pictures of one figure); the quick check reads every page once now.
    sqlite3_stmt* check = nullptr;
    int code = sqlite3_prepare_v2(database_, "PRAGMA quick_check(1);", -1, &check, nullptr);
    if (code == SQLITE_OK) code = sqlite3_step(check);
    const auto* verdict = code == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : nullptr;
    const bool sound = verdict != nullptr && std::string_view(verdict) == "ok";
    sqlite3_finalize(check);
    if (code != SQLITE_ROW) return FailureOf(code);
    return sound ? OpenResult::kOpen : OpenResult::kDamaged;
}

ktLocalFigureRepository::OpenResult ktLocalFigureRepository::PrepareStatements() {
    static_assert(std::size(kStatementTexts) == kStatementCount);
    for (const char* text : kStatementTexts) {
        sqlite3_stmt* statement = nullptr;
        const int code = sqlite3_prepare_v2(database_, text, -1, &statement, nullptr);
        if (code != SQLITE_OK) {
            statements_.clear();
            return FailureOf(code);
        }
        statements_.push_back(std::make_unique<Statement>(statement));
    }
    return OpenResult::kOpen;
}

// Anything but a lock or a file that cannot be reached at all is damage: a file that is
// no database, or whose tables lack what the statements name, is no gallery this program
// can use.
ktLocalFigureRepository::OpenResult ktLocalFigureRepository::FailureOf(int code) {
    switch (code & 0xff) {  // the primary code of an extended one
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return OpenResult::kBusy;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_IOERR:
        case SQLITE_NOMEM:
            return OpenResult::kUnreadable;
        default:
            return OpenResult::kDamaged;
    }
}

namespace {

// The shipped gallery can stand in for the file: it is there, and it is another file.
bool CanRestoreFrom(const wxString& path, const wxString& shippedGallery) {
    return !shippedGallery.empty() && wxFileExists(shippedGallery) &&
           !wxFileName(path).SameAs(wxFileName(shippedGallery));
}

}  // namespace

bool ktLocalFigureRepository::RecoverFromFailedOpen(OpenResult failure, const wxString& path,
                                                    const wxString& shippedGallery) {
    switch (failure) {
        case OpenResult::kOpen:
            return true;
        case OpenResult::kBusy:
            ShowMessage(_("The figure gallery cannot be opened because another program is using it. Close that "
                          "program or wait until it has finished, then try again."));
            return false;
        case OpenResult::kUnreadable:
            // No path: the caller found neither the shipped gallery nor the user's copy.
            ShowMessage(path.empty()
                            ? _("The figure gallery could not be opened: the file FigureGallery.db is missing from "
                                "the program's folder, or your copy of it could not be made.")
                            : wxString::Format(_("The figure gallery \"%s\" could not be opened: the file is "
                                                 "missing or cannot be read."),
                                               path));
            return false;
        case OpenResult::kDamaged:
            if (CanRestoreFrom(path, shippedGallery)) return OfferShippedGallery(path, shippedGallery);
            ShowMessage(wxString::Format(_("The figure gallery \"%s\" is damaged and cannot be read."), path));
            return false;
    }
    return false;
}

bool ktLocalFigureRepository::OfferShippedGallery(const wxString& path, const wxString& shippedGallery) {
    const wxString question = wxString::Format(
        _("Your copy of the figure gallery is damaged and cannot be read:\n%s\n\nPut the gallery that came with "
          "%s back in its place? The damaged file is kept beside it; figures you saved to the gallery yourself are "
          "only in that file."),
        path, wxS("Quillaby"));
    if (ktDialogRunner::Get().ShowMessage(nullptr, question, wxS("Message"), wxYES_NO | wxICON_QUESTION | wxCENTRE) !=
        wxYES)
        return false;
    const ktGalleryRestore restore = RestoreUserGallery(shippedGallery, path);
    if (!restore.restored) {
        ShowMessage(restore.error);
        return false;
    }
    const OpenResult reopened = Open(path);
    if (reopened == OpenResult::kOpen) {
        ShowMessage(wxString::Format(_("The gallery that came with %s is back in place. Your damaged copy was kept "
                                       "as \"%s\"."),
                                     wxS("Quillaby"), restore.keptAs));
        return true;
    }
    if (reopened == OpenResult::kDamaged) {
        ShowMessage(wxString::Format(_("The gallery that came with %s (\"%s\") cannot be read either. Installing %s "
                                       "again brings back a good one."),
                                     wxS("Quillaby"), shippedGallery, wxS("Quillaby")));
        return false;
    }
    return RecoverFromFailedOpen(reopened, path, wxString());
}

ktLocalFigureRepository::Statement& ktLocalFigureRepository::Get(StatementId id) { return *statements_[id]; }

void ktLocalFigureRepository::ShowMessage(const wxString& text) const {
    ktDialogRunner::Get().ShowMessage(nullptr, text, wxS("Message"), wxOK | wxCENTRE);
}

void ktLocalFigureRepository::ShowDatabaseError() {
    if (detached_ || !database_) return;
    ShowMessage(wxString::FromUTF8(sqlite3_errmsg(database_)));
}

bool ktLocalFigureRepository::GetCategories(ktRepositoryEntries& entries, std::int32_t parentId) {
    if (detached_) return true;
    if (!open_) return false;
    Statement& statement = Get(kChildCategories);
    const Running running(statement);
    statement.Bind("@parentId", parentId);
    while (statement.Step() == SQLITE_ROW) {
        auto category = std::make_unique<ktRepositoryCategory>();
        category->name = statement.Text(0);
        category->localId = statement.Int(1);
        category->fullPath = statement.Text(2);
        entries.push_back(std::move(category));
    }
    return true;
}

bool ktLocalFigureRepository::GetFigures(ktRepositoryEntries& entries, std::int32_t categoryId) {
    if (detached_) return true;
    if (!open_) return false;
    {
        Statement& statement = Get(kCategoryFigures);
        const Running running(statement);
        statement.Bind("@categoryId", categoryId);
        while (statement.Step() == SQLITE_ROW) {
            auto figure = std::make_unique<ktRepositoryFigure>();
            figure->name = statement.Text(0);
            figure->localId = statement.Int(1);
            figure->header = statement.Text(2);
            figure->footer = statement.Text(3);
            figure->image = DecodePng(statement.Blob(4));
            figure->hashCode = statement.Text(5);
            figure->userCreated = statement.Int(6) == 1;
            entries.push_back(std::move(figure));
        }
    }
    RunDuplicatePass(entries);
    return true;
}

void ktLocalFigureRepository::RunDuplicatePass(ktRepositoryEntries& entries) const {
    // Of figures with the same name and content only the last stays; a user's own figure
    // that differs from a shipped one of its name is told apart by " (local)".
    std::vector<bool> dropped(entries.size(), false);
    for (std::size_t c = 0; c < entries.size(); ++c) {
        auto* first = dynamic_cast<ktRepositoryFigure*>(entries[c].get());
        if (!first) continue;
        for (std::size_t i = c + 1; i < entries.size(); ++i) {
            auto* later = dynamic_cast<ktRepositoryFigure*>(entries[i].get());
            if (!later || later->name != first->name) continue;
            if (later->hashCode == first->hashCode) {
                dropped[c] = true;
                break;
            }
            if (first->userCreated) first->name += wxS(" (local)");
            else if (later->userCreated) later->name += wxS(" (local)");
        }
    }
    ktRepositoryEntries kept;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!dropped[i]) kept.push_back(std::move(entries[i]));
    entries = std::move(kept);
}

bool ktLocalFigureRepository::GetFigureWithId(std::unique_ptr<ktRepositoryFigure>& figure, std::int32_t id) {
    if (detached_) return true;
    if (!open_) return false;
    Statement& statement = Get(kFullFigure);
    const Running running(statement);
    statement.Bind("@id", id);
    if (statement.Step() != SQLITE_ROW) {
        ShowMessage(wxS("failure in GetFigureWithId"));
        return false;
    }
    figure = std::make_unique<ktRepositoryFigure>();
    figure->name = statement.Text(0);
    figure->header = statement.Text(1);
    figure->footer = statement.Text(2);
    figure->imageBytes = statement.Blob(3);
    figure->image = DecodePng(figure->imageBytes);
    figure->clipboardData = statement.Blob(4);
    figure->localId = id;
    return true;
}

std::unique_ptr<ktRepositoryFigure> ktLocalFigureRepository::ReadSearchResult(std::int32_t id) {
    Statement& statement = Get(kSearchResult);
    const Running running(statement);
    statement.Bind("@id", id);
    if (statement.Step() != SQLITE_ROW) return nullptr;
    auto figure = std::make_unique<ktRepositoryFigure>();
    figure->name = statement.Text(0);
    figure->localId = statement.Int(1);
    figure->header = statement.Text(2);
    figure->footer = statement.Text(3);
    figure->image = DecodePng(statement.Blob(4));
    figure->hashCode = statement.Text(5);
    figure->categoryId = statement.Int(6);
    return figure;
}

bool ktLocalFigureRepository::Search(ktRepositoryEntries& entries, const wxString& text) {
    if (detached_) return true;
    if (!open_) return false;
    std::set<std::int32_t, std::greater<>> found;
    for (const wxString& word : wxSplit(text, ' ', '\0')) {
        // An empty word (two spaces, a space at an end) would match every figure.
        if (word.empty()) continue;
        const wxString pattern = ContainingPattern(word);
        for (const StatementId id : {kTextSearch, kCategoryNameSearch}) {
            Statement& statement = Get(id);
            const Running running(statement);
            statement.Bind("@searchTerm", pattern);
            while (statement.Step() == SQLITE_ROW) found.insert(statement.Int(0));
        }
    }
    for (const std::int32_t id : found)
        if (auto figure = ReadSearchResult(id)) entries.push_back(std::move(figure));
    return true;
}

std::vector<std::int32_t> ktLocalFigureRepository::ChildCategoryIds(std::int32_t parentId) {
    std::vector<std::int32_t> children;
    Statement& statement = Get(kChildCategoryIds);
    const Running running(statement);
    statement.Bind("@parentId", parentId);
    while (statement.Step() == SQLITE_ROW) children.push_back(statement.Int(0));
    return children;
}

std::int32_t ktLocalFigureRepository::CountFigures(std::int32_t categoryId) {
    if (detached_ || !open_) return 0;
    const std::vector<std::int32_t> children = ChildCategoryIds(categoryId);
    if (!children.empty()) {
        std::int32_t sum = 0;
        for (const std::int32_t child : children)
            if (child != categoryId) sum += CountFigures(child);
        return sum;
    }
    Statement& statement = Get(kFigureCount);
    const Running running(statement);
    statement.Bind("@categoryId", categoryId);
    return statement.Step() == SQLITE_ROW ? statement.Int(0) : 0;
}

void ktLocalFigureRepository::SetCountAllFigures() {
    if (detached_ || !open_) return;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database_, kCountAllFigures, -1, &statement, nullptr) == SQLITE_OK)
        Get(kFigureCount).Replace(statement);
}

namespace {

// "/Triangles/Right" → location "/Triangles/" and name "Right".
void SplitCategoryPath(const wxString& path, wxString& location, wxString& name) {
    const int slash = path.Find('/', true);
    location = slash == wxNOT_FOUND ? wxString(wxS("/")) : path.substr(0, static_cast<std::size_t>(slash) + 1);
    name = slash == wxNOT_FOUND ? path : path.substr(static_cast<std::size_t>(slash) + 1);
}

}  // namespace

bool ktLocalFigureRepository::CategoryExists(const wxString& categoryPath) {
    if (detached_) return true;
    if (!open_) return false;
    wxString location, name;
    SplitCategoryPath(categoryPath, location, name);
    Statement& statement = Get(kCategoryCountAt);
    const Running running(statement);
    statement.Bind("@fullPath", location);
    statement.Bind("@name", name);
    return statement.Step() == SQLITE_ROW && statement.Int(0) > 0;
}

bool ktLocalFigureRepository::CategoryNameExists(const wxString& namePattern, std::int32_t parentId) {
    if (detached_) return true;
    if (!open_) return false;
    Statement& statement = Get(kCategoryNameTaken);
    const Running running(statement);
    statement.Bind("@name", namePattern);
    statement.Bind("@parentId", parentId);
    return statement.Step() == SQLITE_ROW && statement.Int(0) > 0;
}

wxString ktLocalFigureRepository::GetCategoryPath(std::int32_t id) {
    if (detached_ || !open_) return wxString();
    Statement& statement = Get(kCategoryLocation);
    const Running running(statement);
    statement.Bind("@id", id);
    if (statement.Step() != SQLITE_ROW) return wxString();
    return statement.Text(0) + statement.Text(1);
}

std::int32_t ktLocalFigureRepository::FindFigure(const wxString& name, std::int32_t categoryId, bool userCreated) {
    if (detached_ || !open_) return 0;
    Statement& statement = Get(kFindFigure);
    const Running running(statement);
    statement.Bind("@name", name);
    statement.Bind("@categoryId", categoryId);
    statement.Bind("@userCreated", userCreated ? 1 : 0);
    return statement.Step() == SQLITE_ROW ? statement.Int(0) : 0;
}

std::int32_t ktLocalFigureRepository::CategoryIdAt(const wxString& location, const wxString& name) {
    Statement& statement = Get(kCategoryIdAt);
    const Running running(statement);
    statement.Bind("@fullPath", location);
    statement.Bind("@name", name);
    return statement.Step() == SQLITE_ROW ? statement.Int(0) : -1;
}

bool ktLocalFigureRepository::AddCategory(const wxString& name, std::int32_t parentId) {
    if (detached_) return true;
    if (!open_) return false;
    Statement& statement = Get(kInsertCategory);
    const Running running(statement);
    statement.Bind("@name", name);
    statement.Bind("@parentId", parentId);
    return statement.Run();
}

bool ktLocalFigureRepository::addCategoryWithPath(const wxString& categoryPath) {
    if (detached_) return true;
    if (!open_) return false;
    wxString parentPath, name;
    SplitCategoryPath(categoryPath, parentPath, name);
    std::int32_t parentId = 0;
    if (parentPath != wxS("/")) {
        wxString parentLocation, parentName;
        SplitCategoryPath(parentPath.substr(0, parentPath.length() - 1), parentLocation, parentName);
        parentId = CategoryIdAt(parentLocation, parentName);
    }
    if (parentId < 0 || !AddCategory(name, parentId)) {
        ShowMessage(wxS("failure in addCategoryWithPath"));
        return false;
    }
    return true;
}

bool ktLocalFigureRepository::RederivePaths() {
    // One pass sets each row from its parent as it stands, so a category placed under one
    // made after it needs a further pass per level: repeat until every path fits.
    for (int pass = 0; pass < kMaxCategoryDepth; ++pass) {
        Statement& rederive = Get(kRederiveCategoryPaths);
        {
            const Running running(rederive);
            if (!rederive.Run()) return false;
        }
        Statement& stale = Get(kStaleCategoryPaths);
        const Running running(stale);
        if (stale.Step() != SQLITE_ROW) return false;
        if (stale.Int(0) == 0) break;
    }
    Statement& figures = Get(kRederiveFigurePaths);
    const Running running(figures);
    return figures.Run();
}

bool ktLocalFigureRepository::RenameCategory(std::int32_t id, const wxString& name) {
    if (detached_) return true;
    if (!open_) return false;
    Transaction transaction(database_);
    {
        Statement& statement = Get(kRenameCategory);
        const Running running(statement);
        statement.Bind("@name", name);
        statement.Bind("@id", id);
        if (!statement.Run()) return false;
    }
    return RederivePaths() && transaction.Commit();
}

bool ktLocalFigureRepository::RenameFigure(std::int32_t id, const wxString& name) {
    if (detached_) return true;
    if (!open_) return false;
    Statement& statement = Get(kRenameFigure);
    const Running running(statement);
    statement.Bind("@name", name);
    statement.Bind("@id", id);
    return statement.Run();
}

bool ktLocalFigureRepository::DeleteFigure(std::int32_t id) {
    if (detached_) return true;
    if (!open_) return false;
    Statement& statement = Get(kDeleteFigure);
    const Running running(statement);
    statement.Bind("@id", id);
    return statement.Run();
}

bool ktLocalFigureRepository::DeleteCategory(std::int32_t id) {
    if (detached_) return true;
    if (!open_) return false;
    if (id == 0) return true;  // the top level is never deleted
    Transaction transaction(database_);
    std::vector<std::int32_t> stack{id};
    std::set<std::int32_t> visited;
    std::vector<std::int32_t> figures;
    while (!stack.empty()) {
        const std::int32_t category = stack.back();
        stack.pop_back();
        if (!visited.insert(category).second) continue;  // a damaged file may hold a cycle
        {
            Statement& remove = Get(kDeleteCategory);
            const Running running(remove);
            remove.Bind("@id", category);
            if (!remove.Run()) return false;
        }
        for (const std::int32_t child : ChildCategoryIds(category)) stack.push_back(child);
        Statement& held = Get(kCategoryFigureIds);
        const Running running(held);
        held.Bind("@categoryId", category);
        while (held.Step() == SQLITE_ROW) figures.push_back(held.Int(0));
    }
    for (const std::int32_t figure : figures) {
        Statement& remove = Get(kDeleteFigure);
        const Running running(remove);
        remove.Bind("@id", figure);
        if (!remove.Run()) return false;
    }
    return transaction.Commit();
}

bool ktLocalFigureRepository::SetCategoryToMove(std::int32_t id) {
    if (id == 0 || !open_) return false;
    markedCategory_ = id;
    return true;
}

bool ktLocalFigureRepository::SetFigureToMove(std::int32_t id) {
    if (id == 0 || !open_) return false;
    markedFigure_ = id;
    return true;
}

bool ktLocalFigureRepository::IsInSubtree(std::int32_t candidate, std::int32_t root) {
    std::vector<std::int32_t> stack{root};
    std::set<std::int32_t> visited;
    while (!stack.empty()) {
        const std::int32_t category = stack.back();
        stack.pop_back();
        if (category == candidate) return true;
        if (!visited.insert(category).second) continue;
        for (const std::int32_t child : ChildCategoryIds(category)) stack.push_back(child);
    }
    return false;
}

bool ktLocalFigureRepository::MoveMarkedInto(std::int32_t targetId) {
    const std::int32_t category = std::exchange(markedCategory_, 0);
    const std::int32_t figure = std::exchange(markedFigure_, 0);
    if (detached_) return true;
    if (!open_ || (category == 0 && figure == 0)) return false;
    Transaction transaction(database_);
    if (category != 0) {
        // Below itself, the category and its subtree would hang from nothing.
        if (IsInSubtree(targetId, category)) return false;
        Statement& move = Get(kMoveCategory);
        const Running running(move);
        move.Bind("@parentId", targetId);
        move.Bind("@id", category);
        if (!move.Run()) return false;
    } else {
        Statement& move = Get(kMoveFigure);
        const Running running(move);
        move.Bind("@categoryId", targetId);
        move.Bind("@id", figure);
        if (!move.Run()) return false;
    }
    return RederivePaths() && transaction.Commit();
}

bool ktLocalFigureRepository::addFigureToRepository(ktRepositoryFigure& figure, bool userCreated) {
    if (detached_) return true;
    if (!open_) return false;
    if (!DecodeFigureTexts(figure)) ShowMessage(kHexConversionFailedMessage);

    wxString path = figure.fullPath;
    if (path.empty() && figure.categoryId != -1) {
        const wxString categoryPath = GetCategoryPath(figure.categoryId);
        path = categoryPath.empty() ? wxString(wxS("/")) : categoryPath + wxS("/");
    }
    if (path.empty()) path = wxS("/");
    if (!path.EndsWith(wxS("/"))) path += wxS("/");

    Transaction transaction(database_);
    // The categories the path names, top down, where missing.
    for (std::size_t slash = path.find('/', 1); slash != wxString::npos; slash = path.find('/', slash + 1)) {
        const wxString prefix = path.substr(0, slash);
        if (CategoryExists(prefix)) continue;
        if (!addCategoryWithPath(prefix)) {
            ShowMessage(wxS("Could not create category for figure to go in :( \"") + prefix + wxS("\""));
            ShowMessage(wxS("failure in addFigureToRepository"));
            return false;
        }
    }
    wxString location, name;
    SplitCategoryPath(path.substr(0, path.length() - 1), location, name);
    const std::int32_t categoryId = path == wxS("/") ? -1 : CategoryIdAt(location, name);
    if (categoryId == -1) ShowDatabaseError();

    const wxImage picture = figure.image.IsOk() ? figure.image : DecodePng(figure.imageBytes);
    std::vector<unsigned char> half, quarter;
    if (picture.IsOk()) {
        const int w = picture.GetWidth(), h = picture.GetHeight();
        half = EncodePng(picture.Scale(std::max(1, w / 2), std::max(1, h / 2), wxIMAGE_QUALITY_HIGH));
        quarter = EncodePng(picture.Scale(std::max(1, w / 4), std::max(1, h / 4), wxIMAGE_QUALITY_HIGH));
    }
    const std::vector<unsigned char> full = figure.imageBytes.empty() ? EncodePng(picture) : figure.imageBytes;

    Statement& insert = Get(kInsertFigure);
    const Running running(insert);
    insert.Bind("@name", figure.name);
    insert.Bind("@categoryId", categoryId);
    insert.Bind("@header", figure.header);
    insert.Bind("@footer", figure.footer);
    insert.Bind("@imageData", full);
    insert.Bind("@smallImageData", half);
    insert.Bind("@thumbnailImageData", quarter);
    insert.Bind("@hashCode", figure.hashCode);
    insert.Bind("@fullPath", path);
    insert.Bind("@clipboardData", figure.clipboardData);
    insert.Bind("@userCreated", userCreated ? 1 : 0);
    if (!insert.Run() || !transaction.Commit()) {
        ShowMessage(wxS("failure in addFigureToRepository"));
        return false;
    }
    return true;
}

}  // namespace qb
