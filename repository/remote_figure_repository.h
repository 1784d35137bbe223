#pragma once

// ktRemoteFigureRepository: the figures of the Pellory service, the maker's online
// collection, behind the same interface as the local gallery. Each operation makes one
// request on a connection of its own and reads the whole answer; figures the caller's list
// already holds are excluded by the service through their hash codes and merged by name
// when they arrive. Inert (true, nothing sent) until usePellory is set.
//
// The program's windows use the Start operations: the request runs behind a progress
// window (ktRepositoryRequest) and the caller is told of the result as an event, with the
// list handed back as the waiting operation leaves it. One runs at a time; destroying the
// repository drops a running one unanswered. Inert, they answer at once, before they
// return. The waiting operations serve callers without windows.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "repository/repository_http_connection.h"
#include "repository/repository_request.h"
#include "repository/model/repository_objects.h"
#include "repository/model/repository_xml_parser.h"

namespace qb {

class ktRemoteFigureRepository : public ktAbstractFigureRepository {
public:
    bool usePellory = false;
    // Told of progress: -1 while an answer arrives (pulse), 100 when a figure answer is in.
    std::function<void(int)> progress;

    bool TestConnection();
    bool GetFullCategoryList(ktRepositoryEntries& entries);
    // Replaces the list's content by the categories under the parent.
    bool GetCategories(ktRepositoryEntries& entries, std::int32_t parentId) override;
    bool GetFigures(ktRepositoryEntries& entries, std::int32_t categoryId) override;
    bool GetFigureWithId(std::unique_ptr<ktRepositoryFigure>& figure, std::int32_t id) override;
    bool Search(ktRepositoryEntries& entries, const wxString& text) override;

    // Whether the user cancelled the last operation's request (its false means nothing
    // about the service then).
    bool WasCancelled() const noexcept { return cancelled_; }

    // --- Requests that do not wait --------------------------------------------------------
    // Told of an operation's result (as the waiting operation returns it) and its list.
    using ListDone = std::function<void(bool ok, ktRepositoryEntries entries)>;
    using FigureDone = std::function<void(bool ok, std::unique_ptr<ktRepositoryFigure> figure)>;
    using TestDone = std::function<void(bool ok)>;
    // The window the progress windows stand over.
    void SetRequestParent(wxWindow* parent) { requestParent_ = parent; }
    // Each false (nothing started, `done` never called) while a request runs.
    bool StartTestConnection(TestDone done);
    bool StartGetCategories(std::int32_t parentId, ListDone done);
    bool StartGetFigures(ktRepositoryEntries entries, std::int32_t categoryId, ListDone done);
    bool StartSearch(ktRepositoryEntries entries, const wxString& text, ListDone done);
    bool StartGetFigureWithId(std::int32_t id, FigureDone done);
    bool IsRequestRunning() const noexcept { return request_.IsRunning(); }
    ktRepositoryRequest& GetRequest() { return request_; }

    bool GetCategoryList(ktRepositoryEntries& entries, ktRepositoryHTTPConnection& connection, const wxString& path);
    bool RunRequest(ktRepositoryEntries& entries, ktRepositoryHTTPConnection& connection, const wxString& path);

    // The exclusions the service is sent: " AND  hashCode != "h"" per listed figure whose
    // hash code is 32 lower-case hexadecimal digits (anything else is left out: the field
    // reaches the service's query).
    static wxString ExclusionsText(const ktRepositoryEntries& entries, const wxString& column);

protected:
    // A new connection to the Pellory service (tests answer its questions themselves).
    virtual std::unique_ptr<ktRepositoryHTTPConnection> MakeConnection();

private:
    void Pulse() const {
        if (progress) progress(-1);
    }
    void Done() const {
        if (progress) progress(100);
    }
    // Connect, noting whether the user cancelled it.
    bool Connect(ktRepositoryHTTPConnection& connection);
    // Reads the answer, noting whether the user cancelled it.
    void ReadAnswer(ktRepositoryHTTPConnection& connection, wxString& answer, const wxString& path);
    // Nothing when the service could not be reached; else what RunRequest answered.
    std::optional<bool> PostFigureRequest(ktRepositoryEntries& entries, const wxString& path, const wxString& column);
    // The connections of the operations, their headers and form fields set.
    std::unique_ptr<ktRepositoryHTTPConnection> MakeGetConnection();
    std::unique_ptr<ktRepositoryHTTPConnection> MakePostConnection(const ktRepositoryEntries& entries,
                                                                   const wxString& column);
    // What the answers make of the list: the halves of the operations after the request.
    bool AcceptCategories(ktRepositoryEntries& entries, const wxString& answer);
    bool AcceptFigures(ktRepositoryEntries& entries, const ktRepositoryHTTPConnection& connection,
                       const wxString& answer);
    bool AcceptFigure(std::unique_ptr<ktRepositoryFigure>& figure, std::int32_t id, const wxString& answer);
    // The figure list's request without waiting. A listing stands whatever the answer once
    // the service was reached (`reachedIsEnough`); a search is as good as its answer.
    bool StartFigureRequest(ktRepositoryEntries entries, const wxString& path, const wxString& column,
                            bool reachedIsEnough, ListDone done);

    ktRepositoryXMLParser parser_;
    bool cancelled_ = false;
    wxWindow* requestParent_ = nullptr;
    // Last: a running request goes (unanswered) before the parser it would fill.
    ktRepositoryRequest request_;
};

}  // namespace qb
