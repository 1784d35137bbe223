#pragma once

// Submitting a figure to the maker's online figure gallery for review: one form POST to
// "/figureGallery/dbAdmin.php?action=addFigure&categoryId=<id>" on the gallery service with
// twelve fields in a fixed order, and the reading of its one-word answer.

#include <cstdint>
#include <functional>
#include <vector>

#include <wx/string.h>

#include "repository/repository_request.h"

class wxWindow;

namespace qb {

class ktRepositoryHTTPConnection;

// Every character from U+0100 up written as "&#x" + its code in lower-case hexadecimal +
// ";" ("α" becomes "&#x3b1;"); every other character stays as it is.
wxString EncodeCharacterReferences(const wxString& text);

// What a submission carries: the texts as the user typed them, the files as their bytes.
struct ktGallerySubmission {
    std::int32_t categoryId = 0;
    wxString name;
    wxString footer;
    wxString header;
    std::vector<unsigned char> figureData;  // the document file, compressed
    std::vector<unsigned char> imageData;   // PNG pictures: full, half and quarter size
    std::vector<unsigned char> smallImageData;
    std::vector<unsigned char> thumbnailImageData;
    std::vector<unsigned char> emfData;
    std::vector<unsigned char> epsData;
    std::vector<unsigned char> clipboardData;  // the figure in the "XML" clipboard format
    wxString fullPath;                         // the category's path in the local gallery
};

enum class ktSubmissionResult {
    kAccepted,   // the gallery took the figure for review
    kNoAnswer,   // no connection, or the gallery said nothing
    kRefused,    // the gallery answered, but not that it took the figure
    kCancelled,  // the user stopped the request
};

// The request's path and query.
wxString SubmissionPath(std::int32_t categoryId);
// Adds the twelve form fields, in their order, to the connection.
void AddSubmissionFields(ktRepositoryHTTPConnection& connection, const ktGallerySubmission& submission);
// "InsertSucceeded" and "UpdateSucceeded" (white space around them aside) accept; an
// empty answer is none; anything else is a refusal.
ktSubmissionResult ReadSubmissionAnswer(const wxString& answer);
// Sends the submission to the gallery service and reads its answer, waiting where it is
// called (for callers without windows; the program's use ktBackgroundSubmission).
ktSubmissionResult SubmitToGallery(const ktGallerySubmission& submission);

// A submission that never holds the program: it is sent behind a progress window with
// Cancel while every window goes on, and its result comes to the handler as an event. Its
// owner keeps it as long as the program may need it (the main window: a submission goes
// on after the save dialog has closed); destroying it drops a running submission
// unanswered.
class ktBackgroundSubmission {
public:
    using Done = std::function<void(ktSubmissionResult result)>;
    // False, sending nothing, while an earlier submission is on its way.
    bool Start(const ktGallerySubmission& submission, wxWindow* parent, Done done);
    bool IsRunning() const noexcept { return request_.IsRunning(); }
    ktRepositoryRequest& GetRequest() { return request_; }

private:
    ktRepositoryRequest request_;
};
// The sentence the user is shown for the result.
wxString SubmissionMessage(ktSubmissionResult result);

}  // namespace qb
