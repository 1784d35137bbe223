/*
 * Fetches categories and figures from the figure service over HTTP and merges them into the
 * caller's lists. Requests come in two forms: one waits, going through Connect and ReadAnswer, and
 * the Start form hands a connection and path to request_ and reports to a callback. Both forms of
 * a listing, search or figure request end in the same Accept method, which parses the answer and
 * empties the shared parser's list again. A Start method refuses while another request runs. With
 * usePellory off, requests succeed at once without touching the network, and cancelled_ keeps
 * whether the latest connection was cancelled.
 */
#include "repository/remote_figure_repository.h"


#include "doc/codec/base64.h"
#include "ui/drawview/dialog_runner.h"

namespace qb {
namespace {

// ExclusionsText puts the hash between quote marks inside a condition, so anything but 32
// lower-case hexadecimal digits is refused; a quote mark in it would end the quoted text early.
bool IsHashCode(const wxString& text) {
    if (text.length() != 32) return false;
    for (const wxUniChar c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// A reference the service sent that is not hexadecimal is dropped from the text, and the
// user is told, as the local gallery tells it when it stores such a figure.
void DecodeTexts(ktRepositoryFigure& figure) {
    if (!DecodeFigureTexts(figure))
        ktDialogRunner::Get().ShowMessage(nullptr, kHexConversionFailedMessage, wxS("Message"), wxOK | wxCENTRE);
}

}  // namespace

std::unique_ptr<ktRepositoryHTTPConnection> ktRemoteFigureRepository::MakeConnection() {
    return std::make_unique<ktRepositoryHTTPConnection>(true);
}

bool ktRemoteFigureRepository::Connect(ktRepositoryHTTPConnection& connection) {
    const bool connected = connection.Connect();
    // Recorded on failure too, so that after a false result a cancelled connection can be told
    // from one that failed.
    cancelled_ = connection.WasCancelled();
    return connected;
}

void ktRemoteFigureRepository::ReadAnswer(ktRepositoryHTTPConnection& connection, wxString& answer,
                                          const wxString& path) {
    connection.ReadAnswer(answer, path, [this] { Pulse(); });
    // A request can also be cancelled after it connected, so the flag is read again once the
    // answer is in.
    cancelled_ = connection.WasCancelled();
}

wxString ktRemoteFigureRepository::ExclusionsText(const ktRepositoryEntries& entries, const wxString& column) {
    wxString text;
    for (const auto& entry : entries) {
        const auto* figure = dynamic_cast<const ktRepositoryFigure*>(entry.get());
        if (!figure || !IsHashCode(figure->hashCode)) continue;
        text += wxS(" AND  ") + column + wxS(" != \"") + figure->hashCode + wxS("\"");
    }
    return text;
}

std::unique_ptr<ktRepositoryHTTPConnection> ktRemoteFigureRepository::MakeGetConnection() {
    auto connection = MakeConnection();
    connection->SetContentType(wxS("text/xml"));
    return connection;
}

// The column has to suit the request: listing a category passes hashCode, searching passes
// A.hashCode. The entries are only read here, so the list can still be merged with the answer
// later.
std::unique_ptr<ktRepositoryHTTPConnection> ktRemoteFigureRepository::MakePostConnection(
    const ktRepositoryEntries& entries, const wxString& column) {
    auto connection = MakeGetConnection();
    connection->UseFormPost();
    connection->AddPostField(wxS("hashes"), ExclusionsText(entries, column));
    return connection;
}

namespace {

const wxString kTestPath = wxS("/pelloryAccess.php?mode=test");

wxString CategoriesPath(std::int32_t parentId) {
    // The cast matches %u; an id of -1 would be sent as 4294967295.
    return wxString::Format(wxS("/pelloryAccess.php?mode=categoryList&categoryId=%u"), static_cast<unsigned>(parentId));
}

wxString FiguresPath(std::int32_t categoryId) {
    return wxString::Format(wxS("/pelloryAccess.php?mode=figureList&categoryId=%u"),
                            static_cast<unsigned>(categoryId));
}

wxString SearchPath(const wxString& text) { return wxS("/pellorySearch.php?q=") + Base64::EncodeText(text); }

wxString FigurePath(std::int32_t id) {
    return wxString::Format(wxS("/pelloryAccess.php?mode=figureData&figureId=%u"), static_cast<unsigned>(id));
}

}  // namespace

bool ktRemoteFigureRepository::TestConnection() {
    if (!usePellory) return true;
    auto connection = MakeGetConnection();
    if (!Connect(*connection)) return false;
    wxString answer;
    ReadAnswer(*connection, answer, kTestPath);
    // Any answer that is not empty will do; its content is not looked at.
    return !connection->HadProtocolError() && !answer.empty();
}

bool ktRemoteFigureRepository::GetFullCategoryList(ktRepositoryEntries& entries) {
    if (!usePellory) return true;
    auto connection = MakeGetConnection();
    if (!Connect(*connection)) return false;
    // The path ends without an id, which is the one difference from GetCategories.
    return GetCategoryList(entries, *connection, wxS("/pelloryAccess.php?mode=categoryList&categoryId="));
}

bool ktRemoteFigureRepository::GetCategories(ktRepositoryEntries& entries, std::int32_t parentId) {
    if (!usePellory) return true;
    auto connection = MakeGetConnection();
    if (!Connect(*connection)) return false;
    return GetCategoryList(entries, *connection, CategoriesPath(parentId));
}

bool ktRemoteFigureRepository::GetCategoryList(ktRepositoryEntries& entries, ktRepositoryHTTPConnection& connection,
                                               const wxString& path) {
    wxString answer;
    ReadAnswer(connection, answer, path);
    return AcceptCategories(entries, answer);
}

bool ktRemoteFigureRepository::AcceptCategories(ktRepositoryEntries& entries, const wxString& answer) {
    // An empty answer leaves the caller's list as it was; any other replaces it, even when no
    // category was read from it.
    if (answer.empty()) return false;
    parser_.Parse(answer, ktRepositoryXMLParser::kCategoryAnswer, ktRepositoryXMLParser::kIdsToRemote);
    entries.clear();
    for (auto& category : parser_.Categories()) entries.push_back(std::move(category));
    // Moving the entries out left null pointers in the parser's list, so it is emptied at once.
    parser_.Categories().clear();
    return true;
}

// The result has three states: no value when the connection failed, false when there was no usable
// answer, true when the answer was merged. GetFigures counts the last two as success, Search only
// the last.
std::optional<bool> ktRemoteFigureRepository::PostFigureRequest(ktRepositoryEntries& entries, const wxString& path,
                                                                const wxString& column) {
    auto connection = MakePostConnection(entries, column);
    if (!Connect(*connection)) return std::nullopt;
    return RunRequest(entries, *connection, path);
}

bool ktRemoteFigureRepository::GetFigures(ktRepositoryEntries& entries, std::int32_t categoryId) {
    if (!usePellory) return true;
    // Whatever the answer, the listing stands (an empty answer adds nothing).
    return PostFigureRequest(entries, FiguresPath(categoryId), wxS("hashCode")).has_value();
}

bool ktRemoteFigureRepository::Search(ktRepositoryEntries& entries, const wxString& text) {
    if (!usePellory) return true;
    return PostFigureRequest(entries, SearchPath(text), wxS("A.hashCode")).value_or(false);
}

bool ktRemoteFigureRepository::RunRequest(ktRepositoryEntries& entries, ktRepositoryHTTPConnection& connection,
                                          const wxString& path) {
    wxString answer;
    ReadAnswer(connection, answer, path);
    return AcceptFigures(entries, connection, answer);
}

bool ktRemoteFigureRepository::AcceptFigures(ktRepositoryEntries& entries,
                                             const ktRepositoryHTTPConnection& connection, const wxString& answer) {
    // Called ahead of the checks so that it is reached when the request failed as well.
    Done();
    // Leaves the listed entries untouched on failure.
    if (connection.HadProtocolError() || answer.empty()) return false;
    parser_.Parse(answer, ktRepositoryXMLParser::kFigureAnswer, ktRepositoryXMLParser::kIdsToRemote);

    // A received figure takes the place of a listed one of its name, unless the user made
    // that one: then the listed one is told apart by " (local)" and the received one goes
    // to the end. Only the entries listed before the request are looked at.
    const std::size_t listed = entries.size();
    // Figures that replace nothing are collected here and appended after the loop, in the order
    // they were received.
    std::vector<std::unique_ptr<ktRepositoryFigure>> remaining;
    for (auto& received : parser_.Figures()) {
        bool placed = false;
        for (std::size_t i = 0; i < listed && !placed; ++i) {
            // A category in the list gives a null pointer here and is passed over.
            auto* existing = dynamic_cast<ktRepositoryFigure*>(entries[i].get());
            if (!existing || existing->name != received->name) continue;
            if (existing->userCreated) {
                existing->name += wxS(" (local)");
                // The search goes on because a later entry of the same name may still be one to
                // replace. With only the user's "Kite" listed, it becomes "Kite (local)" and the
                // received "Kite" is appended.
                continue;
            }
            entries[i] = std::move(received);
            // The move left received null, so the loop has to end before its name is read again.
            placed = true;
        }
        if (!placed) remaining.push_back(std::move(received));
    }
    parser_.Figures().clear();
    for (auto& figure : remaining) {
        DecodeTexts(*figure);
        entries.push_back(std::move(figure));
    }
    return true;
}

bool ktRemoteFigureRepository::GetFigureWithId(std::unique_ptr<ktRepositoryFigure>& figure, std::int32_t id) {
    // True is returned here with figure left as it was, so the result alone does not prove that
    // there is a figure.
    if (!usePellory) return true;
    auto connection = MakeGetConnection();
    if (!Connect(*connection)) return false;
    wxString answer;
    ReadAnswer(*connection, answer, FigurePath(id));
    return AcceptFigure(figure, id, answer);
}

bool ktRemoteFigureRepository::AcceptFigure(std::unique_ptr<ktRepositoryFigure>& figure, std::int32_t id,
                                            const wxString& answer) {
    Done();
    if (answer.empty()) return false;
    parser_.Parse(answer, ktRepositoryXMLParser::kFigureAnswer, ktRepositoryXMLParser::kIdsToRemote);
    if (parser_.Figures().empty()) return false;
    // Only the first figure is taken; others in the answer are dropped with the list. Until this
    // point the caller's pointer is unchanged, so a failure leaves it alone.
    figure = std::move(parser_.Figures().front());
    parser_.Figures().clear();
    // The detail answer carries no id of its own: the figure is the one asked for, and an
    // import must still be able to say where it came from.
    if (figure->remoteId == -1) figure->remoteId = id;
    DecodeTexts(*figure);
    return true;
}

// --- Requests that do not wait ---------------------------------------------------------------

bool ktRemoteFigureRepository::StartTestConnection(TestDone done) {
    // The returned value says whether the request was taken on, not how it went; the outcome goes
    // to done, which is not called when this check refuses.
    if (IsRequestRunning()) return false;
    if (!usePellory) {
        // Here done runs before the method returns, so a caller must have its own state ready
        // before it starts the request.
        done(true);
        return true;
    }
    return request_.Start(MakeGetConnection(), kTestPath, requestParent_,
                          [this, done = std::move(done)](ktRepositoryHTTPConnection& connection, const wxString& answer) {
                              // Set before done runs, so the callback can already ask whether the
                              // request was cancelled.
                              cancelled_ = connection.WasCancelled();
                              done(connection.IsConnected() && !connection.HadProtocolError() && !answer.empty());
                          });
}

bool ktRemoteFigureRepository::StartGetCategories(std::int32_t parentId, ListDone done) {
    if (IsRequestRunning()) return false;
    if (!usePellory) {
        done(true, ktRepositoryEntries());
        return true;
    }
    return request_.Start(
        MakeGetConnection(), CategoriesPath(parentId), requestParent_,
        [this, done = std::move(done)](ktRepositoryHTTPConnection& connection, const wxString& answer) {
            cancelled_ = connection.WasCancelled();
            // The callback gets a list of its own, empty after a failure, whereas GetCategories
            // replaces the contents of the caller's list.
            ktRepositoryEntries entries;
            const bool ok = connection.IsConnected() && AcceptCategories(entries, answer);
            done(ok, std::move(entries));
        },
        [this] { Pulse(); });
}

// Common part of StartGetFigures and StartSearch. The list is taken by value and comes back
// through done; when a running request makes this refuse, a list that was moved in does not come
// back.
bool ktRemoteFigureRepository::StartFigureRequest(ktRepositoryEntries entries, const wxString& path,
                                                  const wxString& column, bool reachedIsEnough, ListDone done) {
    if (IsRequestRunning()) return false;
    if (!usePellory) {
        done(true, std::move(entries));
        return true;
    }
    // Must be built before the list is moved away on the next step, because the exclusions are
    // read from its hash codes.
    auto connection = MakePostConnection(entries, column);
    // The list waits in the handler for the answer it is merged with.
    auto held = std::make_shared<ktRepositoryEntries>(std::move(entries));
    // Capturing the list directly would make the handler impossible to copy, since its unique
    // pointers cannot be copied; the shared pointer avoids that.
    return request_.Start(
        std::move(connection), path, requestParent_,
        [this, held, reachedIsEnough, done = std::move(done)](ktRepositoryHTTPConnection& connection,
                                                              const wxString& answer) {
            cancelled_ = connection.WasCancelled();
            bool ok = false;
            if (connection.IsConnected()) {
                const bool merged = AcceptFigures(*held, connection, answer);
                // The answer is merged in either case, and the flag only changes what is reported:
                // after an empty answer a category listing still reports true, a search false.
                ok = reachedIsEnough || merged;
            }
            // Without a connection the list goes back unchanged, together with false.
            done(ok, std::move(*held));
        },
        [this] { Pulse(); });
}

bool ktRemoteFigureRepository::StartGetFigures(ktRepositoryEntries entries, std::int32_t categoryId, ListDone done) {
    // Passing true matches GetFigures, where reaching the service is enough.
    return StartFigureRequest(std::move(entries), FiguresPath(categoryId), wxS("hashCode"), true, std::move(done));
}

bool ktRemoteFigureRepository::StartSearch(ktRepositoryEntries entries, const wxString& text, ListDone done) {
    // Passing false matches Search, which needs a usable answer to succeed.
    return StartFigureRequest(std::move(entries), SearchPath(text), wxS("A.hashCode"), false, std::move(done));
}

bool ktRemoteFigureRepository::StartGetFigureWithId(std::int32_t id, FigureDone done) {
    if (IsRequestRunning()) return false;
    if (!usePellory) {
        // Success comes with a null figure here, so the callback has to test the pointer as well
        // as the flag.
        done(true, nullptr);
        return true;
    }
    return request_.Start(
        MakeGetConnection(), FigurePath(id), requestParent_,
        [this, id, done = std::move(done)](ktRepositoryHTTPConnection& connection, const wxString& answer) {
            cancelled_ = connection.WasCancelled();
            std::unique_ptr<ktRepositoryFigure> figure;
            // AcceptFigure runs only on an established connection; otherwise done receives false
            // and a null figure.
            const bool ok = connection.IsConnected() && AcceptFigure(figure, id, answer);
            done(ok, std::move(figure));
        },
        [this] { Pulse(); });
}

}  // namespace qb
