// Submitting a figure to the online gallery: the character references, the exact request a
// loopback server receives, and what each answer means for the user.

#include <gtest/gtest.h>

#include <atomic>

#include <string>
#include <vector>

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>

#include "repository/repository_http_connection.h"
#include "repository/save/gallery_submission.h"
#include "ui/widgets/tests/loopback_http_server.h"

namespace qb::test_gallery_save {
namespace {

using test_http::LoopbackHttpServer;
using test_http::LoopbackRequest;

// Two tables of cases check the text steps on their own, the encoding of characters and the
// reading of an answer. The SubmissionTest fixture then runs SubmitToGallery as a whole against a
// loopback server that records what it receives. SetUp replaces the process-wide configuration and
// sleeper, so a test calls PointAt after it and before submitting, and TearDown puts both back.
struct ReferenceCase {
    const wchar_t* text;
    const char* encoded;
};

TEST(CharacterReferences, CodesFrom256UpAreWrittenAsLowerCaseHexReferences) {
    // The cases sit on both sides of the limit: U+00FF stays a character and U+0100 becomes a
    // reference. U+1D465 is a surrogate pair where wchar_t has 16 bits, and must still give one
    // reference, not two. The ampersand is below 256, so a typed reference passes through
    // unchanged.
    const ReferenceCase cases[] = {
        {L"Triangle", "Triangle"},
        {L"\u03b1 + \u03b2", "&#x3b1; + &#x3b2;"},
        {L"caf\u00e9 \u00ff", "caf\xC3\xA9 \xC3\xBF"},  // below 256: as it is (UTF-8 here)
        {L"\u0100", "&#x100;"},
        {L"\u2220ABC", "&#x2220;ABC"},
        {L"\U0001D465", "&#x1d465;"},
        {L"&#x3b1;", "&#x3b1;"},  // typed text is not encoded twice
        {L"", ""},
    };
    for (const ReferenceCase& c : cases)
        EXPECT_EQ(std::string(EncodeCharacterReferences(wxString(c.text)).utf8_str()), c.encoded) << c.encoded;
}

struct AnswerCase {
    const char* answer;
    ktSubmissionResult result;
};

TEST(SubmissionAnswers, OnlyTheTwoSuccessWordsAcceptAndEveryOtherAnswerIsToldAsARefusal) {
    // The word must match in case, but a line break after it does no harm. An answer of nothing
    // but white space counts as no answer, not as a refusal.
    const AnswerCase cases[] = {
        {"InsertSucceeded", ktSubmissionResult::kAccepted},
        {"UpdateSucceeded", ktSubmissionResult::kAccepted},
        {"InsertSucceeded\r\n", ktSubmissionResult::kAccepted},
        {"", ktSubmissionResult::kNoAnswer},
        {" \n", ktSubmissionResult::kNoAnswer},
        {"InsertFailed", ktSubmissionResult::kRefused},
        {"<html><body>Internal error</body></html>", ktSubmissionResult::kRefused},
        {"insertsucceeded", ktSubmissionResult::kRefused},
    };
    for (const AnswerCase& c : cases)
        EXPECT_EQ(ReadSubmissionAnswer(wxString::FromUTF8(c.answer)), c.result) << '"' << c.answer << '"';
    // Each result has its own sentence.
    EXPECT_NE(SubmissionMessage(ktSubmissionResult::kAccepted), SubmissionMessage(ktSubmissionResult::kRefused));
    EXPECT_NE(SubmissionMessage(ktSubmissionResult::kNoAnswer), SubmissionMessage(ktSubmissionResult::kRefused));
    EXPECT_TRUE(SubmissionMessage(ktSubmissionResult::kNoAnswer).StartsWith(wxS("Submission to the Figure Gallery")));
}

// The gallery service pointed at a loopback server through the configuration.
class SubmissionTest : public ::testing::Test {
protected:
    void SetUp() override {
        wxStringInputStream empty(wxS(""));
        // A wxFileConfig read from a stream has no file behind it, so the user's own settings are
        // neither read nor changed. The stream is read within the constructor and may end with
        // SetUp.
        previousConfig_ = wxConfigBase::Set(new wxFileConfig(empty));
        // Pauses the connection makes through the sleeper end at once, which keeps the failing
        // cases quick.
        previousSleeper_ = ktRepositoryHTTPConnection::SetSleeper([](std::chrono::milliseconds, const std::atomic<bool>&) {});
    }
    void TearDown() override {
        ktRepositoryHTTPConnection::SetSleeper(previousSleeper_);
        // Set hands back the configuration that SetUp made, and the test has to delete it; the
        // previous one is only put back, not owned here.
        delete wxConfigBase::Set(previousConfig_);
    }
    static void PointAt(const std::string& address) {
        wxConfigBase::Get()->Write(wxS("/Gallery/GalleryServer"), wxString::FromUTF8(address));
    }
    // The values are picked for their encoding. The three texts bring a character above 255, one
    // between 128 and 255, an ampersand, spaces and a full stop. Data of three, two and one bytes
    // gives Base64 with no, one and two padding signs, and 0xfb 0xff gives "+/8=", whose signs all
    // need escaping in a form.
    static ktGallerySubmission Submission() {
        ktGallerySubmission submission;
        submission.categoryId = 12;
        submission.name = wxString(L"Tri \u03b1.");
        submission.footer = wxS("a & b");
        submission.header = wxString(L"caf\u00e9");
        submission.figureData = {0x00, 0x01, 0x02};
        submission.imageData = {'P', 'N', 'G'};
        submission.smallImageData = {0xfb, 0xff};
        submission.thumbnailImageData = {'x'};
        submission.emfData = {'E', 'M'};
        submission.epsData = {'%', '!'};
        // clipboardData left empty: a figure whose XML could not be read still goes.
        submission.fullPath = wxS("/Triangles/Right");
        return submission;
    }

private:
    wxConfigBase* previousConfig_ = nullptr;
    ktRepositoryHTTPConnection::Sleeper previousSleeper_;
};

TEST_F(SubmissionTest, TheGalleryReceivesTheTwelveFieldsInTheirOrderFormEncoded) {
    LoopbackHttpServer server([](const LoopbackRequest&) { return test_http::TextReply("InsertSucceeded"); });
    PointAt(server.Address());
    EXPECT_EQ(SubmitToGallery(Submission()), ktSubmissionResult::kAccepted);
    const std::vector<LoopbackRequest> requests = server.Requests();
    // A repeated request would submit the figure twice.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    // The category travels in the address only; the body does not carry it.
    EXPECT_EQ(requests[0].target, "/figureGallery/dbAdmin.php?action=addFigure&categoryId=12");
    EXPECT_NE(requests[0].headers.find("Content-Type: application/x-www-form-urlencoded"), std::string::npos)
        << requests[0].headers;
    // The name is encoded twice over: the alpha first becomes "&#x3b1;", then the form encoding
    // turns that into "%26%23x3b1%3B". The é of the header is below 256 and goes as the single
    // byte E9, not as the two bytes of UTF-8. The empty clipboard data keeps its field, without a
    // value.
    EXPECT_EQ(requests[0].body,
              "name=Tri+%26%23x3b1%3B%2E&footer=a+%26+b&header=caf%E9&figureData=AAEC&imageData=UE5H"
              "&smallImageData=%2B%2F8%3D&thumbnailImageData=eA%3D%3D&emfData=RU0%3D&epsData=JSE%3D"
              "&clipboardData=&fullPath=%2FTriangles%2FRight&unreviewed=1");
}

TEST_F(SubmissionTest, AnErrorStatusOrAClosedPortIsNoAnswerAndARefusalIsTold) {
    // The body holds the success word on purpose: the status 500 must outweigh it.
    LoopbackHttpServer failing([](const LoopbackRequest&) { return test_http::TextReply("InsertSucceeded", 500); });
    PointAt(failing.Address());
    EXPECT_EQ(SubmitToGallery(Submission()), ktSubmissionResult::kNoAnswer);

    LoopbackHttpServer refusing([](const LoopbackRequest&) { return test_http::TextReply("InsertFailed"); });
    PointAt(refusing.Address());
    EXPECT_EQ(SubmitToGallery(Submission()), ktSubmissionResult::kRefused);

    PointAt("http://127.0.0.1:9");  // the discard port: refused at once
    EXPECT_EQ(SubmitToGallery(Submission()), ktSubmissionResult::kNoAnswer);
}

}  // namespace
}  // namespace qb::test_gallery_save
