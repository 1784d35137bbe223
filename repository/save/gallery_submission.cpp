/*
 * Builds the form request that offers a figure to the online gallery and turns the reply into one
 * of four results. The waiting and the background way share the same path, the same fields and the
 * same reading of the outcome, and differ only in who drives the connection. In both, the outcome
 * is judged from the connection first and from the answer's text second, because an empty text
 * alone can't tell a cancelled request from a silent gallery.
 */
#include "repository/save/gallery_submission.h"

#include <memory>

#include <wx/intl.h>

#include "doc/codec/base64.h"
#include "repository/repository_http_connection.h"

namespace qb {

namespace {

wxString Base64Of(const std::vector<unsigned char>& bytes) {
    return Base64::EncodeBytes(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

wxString EncodeCharacterReferences(const wxString& text) {
    wxString encoded;
    encoded.reserve(text.length());
    for (const wxUniChar c : text) {
        const auto code = static_cast<unsigned long>(c.GetValue());
        // U+00E9 stays a plain character, while U+0100 becomes the six characters "&#x100;" less
        // the quotes and semicolon plus its end mark.
        if (code >= 0x100)
            encoded << wxString::Format(wxS("&#x%lx;"), code);
        else
            encoded << c;
    }
    return encoded;
}

wxString SubmissionPath(std::int32_t categoryId) {
    return wxString::Format(wxS("/figureGallery/dbAdmin.php?action=addFigure&categoryId=%d"), categoryId);
}

void AddSubmissionFields(ktRepositoryHTTPConnection& connection, const ktGallerySubmission& submission) {
    connection.UseFormPost();
    connection.AddPostField(wxS("name"), EncodeCharacterReferences(submission.name));
    connection.AddPostField(wxS("footer"), EncodeCharacterReferences(submission.footer));
    connection.AddPostField(wxS("header"), EncodeCharacterReferences(submission.header));
    // An export that failed is an empty vector and still gets its field, so the request has the
    // same twelve fields whatever could be made.
    connection.AddPostField(wxS("figureData"), Base64Of(submission.figureData));
    connection.AddPostField(wxS("imageData"), Base64Of(submission.imageData));
    connection.AddPostField(wxS("smallImageData"), Base64Of(submission.smallImageData));
    connection.AddPostField(wxS("thumbnailImageData"), Base64Of(submission.thumbnailImageData));
    connection.AddPostField(wxS("emfData"), Base64Of(submission.emfData));
    connection.AddPostField(wxS("epsData"), Base64Of(submission.epsData));
    connection.AddPostField(wxS("clipboardData"), Base64Of(submission.clipboardData));
    connection.AddPostField(wxS("fullPath"), submission.fullPath);
    connection.AddPostField(wxS("unreviewed"), wxS("1"));
}

ktSubmissionResult ReadSubmissionAnswer(const wxString& answer) {
    // A line end after the word is still the word.
    const wxString word = wxString(answer).Trim(true).Trim(false);
    // An answer of white space alone is empty after trimming and counts as no answer, not as a
    // refusal.
    if (word.empty()) return ktSubmissionResult::kNoAnswer;
    // The comparison is exact, case included: a page of text that merely contains one of the words
    // is a refusal.
    if (word == wxS("InsertSucceeded") || word == wxS("UpdateSucceeded")) return ktSubmissionResult::kAccepted;
    return ktSubmissionResult::kRefused;
}

namespace {

// What the connection and the answer say of a submission.
ktSubmissionResult ResultOf(const ktRepositoryHTTPConnection& connection, const wxString& answer) {
    // Cancelling is tested first: a request stopped before it connected would otherwise be
    // reported as a gallery that is down.
    if (connection.WasCancelled()) return ktSubmissionResult::kCancelled;
    if (!connection.IsConnected()) return ktSubmissionResult::kNoAnswer;
    return ReadSubmissionAnswer(answer);
}

}  // namespace

ktSubmissionResult SubmitToGallery(const ktGallerySubmission& submission) {
    ktRepositoryHTTPConnection connection(false);
    // Nothing is encoded until the connection stands. ResultOf still decides here, as the failure
    // may be the user's cancelling.
    if (!connection.Connect()) return ResultOf(connection, wxString());
    AddSubmissionFields(connection, submission);
    const wxString answer = connection.GetAnswerText(SubmissionPath(submission.categoryId));
    return ResultOf(connection, answer);
}

bool ktBackgroundSubmission::Start(const ktGallerySubmission& submission, wxWindow* parent, Done done) {
    // Tested before the fields are built, so a refused call doesn't encode all the pictures and
    // files for nothing.
    if (IsRunning()) return false;
    auto connection = std::make_unique<ktRepositoryHTTPConnection>(false);
    AddSubmissionFields(*connection, submission);
    // The request owns the connection from here on. Its handler captures done alone, neither this
    // object nor the submission, and so doesn't depend on the lifetime of the caller's data.
    return request_.Start(std::move(connection), SubmissionPath(submission.categoryId), parent,
                          [done = std::move(done)](ktRepositoryHTTPConnection& sent, const wxString& answer) {
                              // The connection and the answer are reduced to a result before the
                              // caller's handler runs, so the handler needs neither of them.
                              if (done) done(ResultOf(sent, answer));
                          });
}

wxString SubmissionMessage(ktSubmissionResult result) {
    // There is no default case, so a compiler that checks enumerations can point out a result
    // added later without a sentence. A refusal leaves the switch for the return below it.
    switch (result) {
        case ktSubmissionResult::kAccepted:
            return _("Figure successfully submitted to the Figure Gallery, it will now be reviewed and will be made "
                     "accessible to all users once approved.");
        case ktSubmissionResult::kNoAnswer:
            return _("Submission to the Figure Gallery failed, either the Figure Gallery is down, or you are not "
                     "connected to the internet, please try again later.");
        case ktSubmissionResult::kCancelled:
            return _("The submission to the Figure Gallery was cancelled; the figure is saved in your local gallery, "
                     "and you can submit it again later.");
        case ktSubmissionResult::kRefused:
            break;
    }
    return _("The Figure Gallery did not accept the submitted figure; it is saved in your local gallery, and you "
             "can submit it again later.");
}

}  // namespace qb
