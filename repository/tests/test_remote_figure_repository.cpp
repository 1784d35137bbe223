// The Pellory service's side of the repository against a server on the loopback interface:
// the answers' reading, the exact requests, the merge by name, the connection's retries and
// every way an answer can fail.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/imagpng.h>
#include <wx/sstream.h>

#include "doc/codec/base64.h"
#include "repository/remote_figure_repository.h"
#include "repository/tests/scripted_connection.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/widgets/tests/loopback_http_server.h"

namespace qb::test_remote {
namespace {

using test_http::LoopbackHttpServer;
using test_http::LoopbackReply;
using test_http::LoopbackRequest;

// Base64 text of a blank picture of the given size, as the service's answers carry it. The tests
// recognise a picture by its size, so each use picks its own.
wxString PngBase64(int width, int height) {
    wxImage image(width, height);
    const std::vector<unsigned char> bytes = EncodePng(image);
    return Base64::EncodeBytes(bytes.data(), static_cast<int>(bytes.size()));
}

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

// The parser is a member so that one object can read several answers within a test; each Parse
// starts its results afresh.
class AnswerParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // wxImage handles PNG only once a handler is registered. The list of handlers is shared by
        // the whole program and takes ownership of the new one, so it is added just when none is
        // there.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    }
    ktRepositoryXMLParser parser;
};

TEST_F(AnswerParserTest, ACategoryAnswerGivesCategoriesWithTheirSubcategories) {
    // The second category has "7a" where numbers belong, and both its id and its count become -1,
    // not 7. The first has blanks after its name, which are cut off.
    const wxString answer = wxS("<categories><category id=\"12\" numFigures=\"5\"><name>Triangles  </name>"
                                "<fullPath>/</fullPath><image>") +
                            PngBase64(8, 6) +
                            wxS("</image><hashCode>ignored</hashCode><subcategory id=\"40\"><subcategoryName>Right"
                                "</subcategoryName></subcategory></category><category id=\"7a\" numFigures=\"7a\">"
                                "<name>Circles</name></category></categories>");
    ASSERT_TRUE(parser.Parse(answer, ktRepositoryXMLParser::kCategoryAnswer, ktRepositoryXMLParser::kIdsToRemote));
    auto& categories = parser.Categories();
    ASSERT_EQ(categories.size(), 2u);
    // kIdsToRemote puts the id 12 into remoteId and leaves localId at -1, so an entry from the
    // service cannot be taken for a row of the local gallery.
    EXPECT_EQ(categories[0]->remoteId, 12);
    EXPECT_EQ(categories[0]->localId, -1);
    EXPECT_EQ(categories[0]->numFigures, 5);
    EXPECT_EQ(categories[0]->name, wxS("Triangles"));
    EXPECT_EQ(categories[0]->fullPath, wxS("/"));
    EXPECT_EQ(categories[0]->image.GetSize(), wxSize(8, 6));
    ASSERT_EQ(categories[0]->subcategories.size(), 1u);
    EXPECT_EQ(categories[0]->subcategories[0].id, 40);
    EXPECT_EQ(categories[0]->subcategories[0].name, wxS("Right"));
    EXPECT_EQ(categories[1]->remoteId, -1) << "a category's id is the whole number or nothing";
    EXPECT_EQ(categories[1]->numFigures, -1);
}

TEST_F(AnswerParserTest, AFigureAnswerAndAFigureDetailGiveTheirFigures) {
    const wxString list = wxS("<figures><figure id=\"301\"><name>Kite\u0092s  </name><header>H</header>"
                              "<footer>F</footer><thumbnail>") +
                          PngBase64(4, 4) +
                          wxS("</thumbnail><hashCode>0123456789abcdef0123456789abcdef</hashCode>"
                              "<fullPath>/Q/</fullPath></figure><figure id=\"7a\"/></figures>");
    ASSERT_TRUE(parser.Parse(list, ktRepositoryXMLParser::kFigureAnswer, ktRepositoryXMLParser::kIdsToRemote));
    auto& figures = parser.Figures();
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_EQ(figures[0]->remoteId, 301);
    // The name is sent with the character U+0092, which stands where Windows-1252 has its closing
    // single quote. The parser makes it a plain apostrophe and also cuts the blanks at the end.
    EXPECT_EQ(figures[0]->name, wxS("Kite's"));
    EXPECT_EQ(figures[0]->header, wxS("H"));
    EXPECT_EQ(figures[0]->footer, wxS("F"));
    EXPECT_EQ(figures[0]->image.GetSize(), wxSize(4, 4));
    EXPECT_FALSE(figures[0]->imageBytes.empty());
    EXPECT_EQ(figures[0]->hashCode, wxS("0123456789abcdef0123456789abcdef"));
    EXPECT_EQ(figures[0]->fullPath, wxS("/Q/"));
    // Figures and categories differ here: "7a" gives 7 for a figure, but -1 for a category.
    EXPECT_EQ(figures[1]->remoteId, 7) << "a figure's id is its leading digits";

    const wxString detail = wxS("<figureDetail><name>Full</name><imageData>") + PngBase64(40, 20) +
                            wxS("</imageData><figureData>") + Base64::EncodeText(wxS("<figure/>")) +
                            wxS("</figureData></figureDetail>");
    // The same parser goes on to a second answer, and the one figure expected below shows that the
    // two from the list are gone. The detail has no id, so both ids stay -1 even though
    // kIdsToLocal is asked for. Its figureData is Base64 and arrives decoded in clipboardData.
    ASSERT_TRUE(parser.Parse(detail, ktRepositoryXMLParser::kFigureAnswer, ktRepositoryXMLParser::kIdsToLocal));
    ASSERT_EQ(parser.Figures().size(), 1u);
    const ktRepositoryFigure& full = *parser.Figures()[0];
    EXPECT_EQ(full.remoteId, -1);
    EXPECT_EQ(full.localId, -1);
    EXPECT_EQ(full.image.GetSize(), wxSize(40, 20));
    EXPECT_EQ(std::string(full.clipboardData.begin(), full.clipboardData.end()), "<figure/>");
}

TEST_F(AnswerParserTest, HostileAnswersEndSafely) {
    const struct {
        const char* name;
        wxString text;
    } cases[] = {
        {"external entity", wxS("<!DOCTYPE f [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><figures><figure id=\"1\">"
                                "<name>&x;</name></figure></figures>")},
        {"not PNG", wxS("<figures><figure id=\"1\"><thumbnail>") + Base64::EncodeText(wxS("GIF89a")) +
                        wxS("</thumbnail></figure></figures>")},
        {"truncated", wxS("<figures><figure id=\"1\"><name>cut")},
        {"orphans", wxS("<name>n</name><header>h</header><subcategoryName>s</subcategoryName><figureData>AAAA"
                        "</figureData>")},
    };
    for (const auto& c : cases) {
        // The result of Parse is left unchecked, because a broken answer may fail or give a
        // partial figure. What counts is what reaches the figures: no picture from bytes that are
        // no PNG, and no text out of the local file the entity names, which on Unix systems
        // contains "root". The orphans come with no open figure or category to write into.
        parser.Parse(c.text, ktRepositoryXMLParser::kFigureAnswer, ktRepositoryXMLParser::kIdsToRemote);
        for (const auto& figure : parser.Figures()) {
            EXPECT_FALSE(figure->image.IsOk()) << c.name;
            EXPECT_EQ(figure->name.Find(wxS("root")), wxNOT_FOUND) << c.name;
        }
    }
}

// A program-wide configuration pointing the Pellory service at the loopback server, and
// connections that find every host at once and never sleep.
class RemoteRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
        // The configuration is built from an empty stream and not from a file, so a test starts
        // without settings and its writes do not reach the user's own. Set returns the
        // configuration used before, which TearDown needs.
        wxStringInputStream empty(wxS(""));
        previousConfig_ = wxConfigBase::Set(new wxFileConfig(empty));
        // The replacement counts the waits instead of waiting, which lets the retry test check how
        // many there were. It holds a pointer to this fixture, so it must be taken out before the
        // fixture is destroyed.
        previousSleeper_ = ktRepositoryHTTPConnection::SetSleeper(
            [this](std::chrono::milliseconds, const std::atomic<bool>&) { ++sleeps; });
    }
    void TearDown() override {
        ktRepositoryHTTPConnection::SetSleeper(previousSleeper_);
        // Set puts the earlier configuration back and returns the test's own, which nothing else
        // owns and which is therefore deleted here.
        delete wxConfigBase::Set(previousConfig_);
    }
    // Two things are needed before a request goes out: the server's address in the configuration
    // and the repository's switch. Call it before the repository or a connection is used.
    void Serve(const LoopbackHttpServer& server) {
        wxConfigBase::Get()->Write(wxS("/Gallery/PelloryServer"), wxString::FromUTF8(server.Address()));
        repository.usePellory = true;
    }
    // An entry as the local gallery would have listed it. Its remoteId keeps the default -1, by
    // which the merge tests tell it from a received one.
    static std::unique_ptr<ktRepositoryFigure> Listed(const char* name, const char* hash, bool user) {
        auto figure = std::make_unique<ktRepositoryFigure>();
        figure->name = wxString::FromUTF8(name);
        figure->hashCode = wxString::FromUTF8(hash);
        figure->userCreated = user;
        return figure;
    }

    ktRemoteFigureRepository repository;
    int sleeps = 0;

private:
    wxConfigBase* previousConfig_ = nullptr;
    ktRepositoryHTTPConnection::Sleeper previousSleeper_;
};

const char* const kH1 = "11111111111111111111111111111111";
const char* const kH2 = "22222222222222222222222222222222";

TEST_F(RemoteRepositoryTest, UntilThePelloryServiceIsChosenNothingIsSent) {
    LoopbackHttpServer server([](const LoopbackRequest&) { return LoopbackReply{}; });
    // The address is written by hand instead of through Serve, so the switch stays off. That
    // nothing arrives is then due to the switch and not to a missing address.
    wxConfigBase::Get()->Write(wxS("/Gallery/PelloryServer"), wxString::FromUTF8(server.Address()));
    ktRepositoryEntries entries;
    entries.push_back(Listed("a", kH1, false));
    EXPECT_TRUE(repository.GetFigures(entries, 7));
    EXPECT_TRUE(repository.GetCategories(entries, 0));
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(RemoteRepositoryTest, AFigureListingPostsTheListedHashCodesAsExclusions) {
    LoopbackHttpServer server([](const LoopbackRequest&) {
        LoopbackReply reply;
        reply.body = "<figures/>";
        return reply;
    });
    Serve(server);
    ktRepositoryEntries entries;
    entries.push_back(Listed("a", kH1, false));
    entries.push_back(Listed("b", kH2, true));
    entries.push_back(Listed("c", "\" OR 1=1 --", false));  // never sent: not a hash code
    EXPECT_TRUE(repository.GetFigures(entries, 7));
    ASSERT_EQ(server.Requests().size(), 1u);
    const LoopbackRequest request = server.Requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/pelloryAccess.php?mode=figureList&categoryId=7");
    EXPECT_NE(request.headers.find("Content-Type: application/x-www-form-urlencoded"), std::string::npos);
    // Decoded, the field is one condition per listed figure, each of the form AND hashCode !=
    // "...", with + for a space, %21 for the exclamation mark, %3D for the equals sign and %22 for
    // the quote. The user's figure b is excluded just like the shipped a, and c leaves no trace.
    EXPECT_EQ(request.body, std::string("hashes=+AND++hashCode+%21%3D+%22") + kH1 + "%22+AND++hashCode+%21%3D+%22" +
                                kH2 + "%22");

    // A search puts the Base64 of the text into the query as it is.
    repository.Search(entries, wxS(">>>"));
    ASSERT_EQ(server.Requests().size(), 2u);
    // Three ">" are three bytes 0x3e, whose 24 bits split into 15, 35, 56 and 62, in Base64
    // "Pj4+". The text was chosen for its plus sign, which stays as it is and does not become %2B.
    // The body still carries the exclusions, with the column written as A.hashCode.
    EXPECT_EQ(server.Requests()[1].target, "/pellorySearch.php?q=Pj4+");
    EXPECT_NE(server.Requests()[1].body.find("A%2EhashCode"), std::string::npos);
}

TEST_F(RemoteRepositoryTest, ReceivedFiguresTakeTheirNamesakesPlaceUnlessTheUserMadeIt) {
    std::string answer;
    // The handler refers to the variable, so one server serves all cases; each round sets the
    // answer before it makes its request.
    LoopbackHttpServer server([&answer](const LoopbackRequest&) {
        LoopbackReply reply;
        reply.body = answer;
        return reply;
    });
    Serve(server);
    // Each round lists a local Circle and a local Square. A received Square removes a shipped one
    // and goes to the end with its id 5. The user's own stays, is marked "(local)" and comes
    // before the received one. With two received, 6 takes the place of 5 by the same rule, since
    // neither is the user's.
    const struct {
        const char* name;
        bool listedByUser;
        std::string answer;
        std::vector<std::string> names;
        std::vector<int> remoteIds;
    } cases[] = {
        {"replaces a shipped one", false,
         "<figures><figure id=\"5\"><name>Square</name><header>&amp;#x3c0;</header></figure></figures>",
         {"Circle", "Square"}, {-1, 5}},
        {"keeps the user's", true, "<figures><figure id=\"5\"><name>Square</name></figure></figures>",
         {"Circle", "Square (local)", "Square"}, {-1, -1, 5}},
        {"the last of two wins", false,
         "<figures><figure id=\"5\"><name>Square</name></figure><figure id=\"6\"><name>Square</name></figure>"
         "</figures>",
         {"Circle", "Square"}, {-1, 6}},
    };
    for (const auto& c : cases) {
        answer = c.answer;
        ktRepositoryEntries entries;
        entries.push_back(Listed("Circle", kH1, false));
        entries.push_back(Listed("Square", kH2, c.listedByUser));
        ASSERT_TRUE(repository.GetFigures(entries, 1)) << c.name;
        std::vector<std::string> names;
        std::vector<int> ids;
        for (const auto& entry : entries) {
            names.push_back(Utf8(entry->name));
            ids.push_back(entry->remoteId);
        }
        EXPECT_EQ(names, c.names) << c.name;
        EXPECT_EQ(ids, c.remoteIds) << c.name;
    }
}

TEST_F(RemoteRepositoryTest, AFigureInFullAndCategoriesArriveAndAnUnknownIdGivesNothing) {
    LoopbackHttpServer server([](const LoopbackRequest& request) {
        LoopbackReply reply;
        // The reference is escaped twice: XML turns "&amp;" into "&", and the "&#x0e9;" left over
        // is then decoded as a character reference. An id other than 9 falls through to the empty
        // list at the end.
        if (request.target.find("figureId=9") != std::string::npos)
            reply.body = "<figureDetail><name>caf&amp;#x0e9;</name><figureData>" +
                         Utf8(Base64::EncodeText(wxS("<figure/>"))) + "</figureData></figureDetail>";
        else if (request.target.find("categoryList") != std::string::npos)
            reply.body = "<categories><category id=\"3\"><name>Triangles</name></category></categories>";
        else
            reply.body = "<figures/>";
        return reply;
    });
    Serve(server);
    std::unique_ptr<ktRepositoryFigure> figure;
    ASSERT_TRUE(repository.GetFigureWithId(figure, 9));
    EXPECT_EQ(figure->name, wxS("caf\u00e9"));
    EXPECT_FALSE(figure->clipboardData.empty());
    EXPECT_EQ(figure->remoteId, 9) << "the figure asked for, though the answer names no id";
    EXPECT_EQ(figure->localId, -1);
    // Emptied first, so that the null pointer below shows the failed request to have put nothing
    // there.
    figure.reset();
    EXPECT_FALSE(repository.GetFigureWithId(figure, 10));
    EXPECT_EQ(figure, nullptr);

    ktRepositoryEntries categories;
    // Unlike a figure listing, which is merged with what is already listed, a category listing
    // drops the entries it is given.
    categories.push_back(Listed("old", kH1, false));
    ASSERT_TRUE(repository.GetCategories(categories, 0));
    ASSERT_EQ(categories.size(), 1u) << "the list's content is replaced";
    EXPECT_EQ(categories[0]->name, wxS("Triangles"));
    EXPECT_EQ(server.Requests().back().target, "/pelloryAccess.php?mode=categoryList&categoryId=0");
    EXPECT_EQ(server.Requests().back().method, "GET");
    EXPECT_TRUE(repository.TestConnection());
}

// A reference in the service's texts whose digits are not hexadecimal is dropped, and the
// user is told once per figure; good references are decoded and say nothing.
TEST_F(RemoteRepositoryTest, ABadCharacterReferenceIsDroppedAndTheUserIsTold) {
    LoopbackHttpServer server([](const LoopbackRequest& request) {
        LoopbackReply reply;
        if (request.target.find("figureId=") != std::string::npos)
            reply.body = "<figureDetail><name>a&amp;#xzz1;b</name><header>&amp;#xq00;</header></figureDetail>";
        else
            reply.body = "<figures><figure id=\"5\"><name>pi&amp;#x3c0;</name></figure>"
                         "<figure id=\"6\"><name>x&amp;#x0g0;y</name></figure></figures>";
        return reply;
    });
    Serve(server);
    const auto runner = std::make_shared<ktScriptedDialogRunner>();
    // The dialog runner is shared by the whole program. The scripted one records messages instead
    // of showing them, and the one before it is put back at the end.
    const auto previous = ktDialogRunner::Install(runner);

    // The first figure's reference is good and gives the Greek letter without a message. In the
    // second, "&#x0g0;" has the right length but a g among its digits, so it vanishes and "xy"
    // remains.
    ktRepositoryEntries entries;
    ASSERT_TRUE(repository.GetFigures(entries, 1));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->name, wxS("pi\u03c0"));
    EXPECT_EQ(entries[1]->name, wxS("xy"));
    ASSERT_EQ(runner->shown.size(), 1u) << "only the figure with the bad reference";
    EXPECT_EQ(runner->shown[0].message, wxS("hex conversion failed on import to local repository"));
    EXPECT_EQ(runner->shown[0].caption, wxS("Message"));

    std::unique_ptr<ktRepositoryFigure> figure;
    // Here the name and the header each have a bad reference, yet the count of messages goes from
    // 1 to 2 and not to 3. A header that was nothing but a bad reference ends up empty.
    ASSERT_TRUE(repository.GetFigureWithId(figure, 9));
    EXPECT_EQ(figure->name, wxS("ab"));
    EXPECT_EQ(figure->header, wxS(""));
    EXPECT_EQ(runner->shown.size(), 2u) << "once for the figure, though two of its texts were bad";
    ktDialogRunner::Install(previous);
}

// One answer of the server and whether ReadAnswer should deliver it. The name becomes part of the
// test's name, where GoogleTest allows letters and digits but no spaces.
struct AnswerSize {
    const char* name;
    LoopbackReply reply;
    bool arrives;
};

class ConnectionAnswerTest : public RemoteRepositoryTest, public ::testing::WithParamInterface<AnswerSize> {};

TEST_P(ConnectionAnswerTest, ArrivesWholeOrCountsAsNone) {
    const AnswerSize& c = GetParam();
    LoopbackHttpServer server([&](const LoopbackRequest&) { return c.reply; });
    Serve(server);
    ktRepositoryHTTPConnection connection(true);
    ASSERT_TRUE(connection.Connect());
    int pulses = 0;
    // The text is not empty at the start, which shows two rules at once: a whole answer is
    // appended to what is there, and a failed one leaves it untouched, with no partial answer in
    // it.
    wxString text = wxS("kept:");
    EXPECT_EQ(connection.ReadAnswer(text, wxS("/x"), [&pulses] { ++pulses; }), c.arrives);
    // The flag is the exact opposite of the result in all these cases, and a failure also leaves
    // an error text for the user. Even the shortest answer that arrives calls the pulse function
    // at least once.
    EXPECT_EQ(connection.HadProtocolError(), !c.arrives);
    if (c.arrives) {
        EXPECT_EQ(Utf8(text), "kept:" + c.reply.body);
        EXPECT_GT(pulses, 0);
    } else {
        EXPECT_EQ(text, wxS("kept:"));
        EXPECT_FALSE(connection.GetErrorText().empty());
    }
}

// The status is 200 unless given, so a case that names none tests the body alone.
LoopbackReply Body(std::string body, int status = 200) {
    LoopbackReply reply;
    reply.body = std::move(body);
    reply.status = status;
    return reply;
}

// The zero byte needs the length 8 spelled out (3 + 1 + 4), since a string built without it would
// end after "<a>". The 500 case has a body that would parse well, so it is the status that makes
// it count as none. The Utf8 case has characters of two bytes, which must come back as the same
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Answers, ConnectionAnswerTest,
    ::testing::Values(AnswerSize{"Bytes2000", Body(std::string(2000, 'a')), true},
                      AnswerSize{"Bytes4000", Body(std::string(4000, 'b')), true},
                      AnswerSize{"Bytes4001", Body(std::string(4001, 'c')), true},
                      AnswerSize{"Utf8", Body("<name>\xCF\x80 \xC3\xA9t\xC3\xA9</name>"), true},
                      AnswerSize{"ZeroByte", Body(std::string("<a>\0</a>", 8)), false},
                      AnswerSize{"NotFound", Body("<html>missing</html>", 404), false},
                      AnswerSize{"ServerError", Body("<figures/>", 500), false}),
    [](const ::testing::TestParamInfo<AnswerSize>& info) { return std::string(info.param.name); });

using test_repository::ScriptedConnection;

TEST_F(RemoteRepositoryTest, AnUnknownHostIsTriedFiveTimesASecondApartThenTheUserIsAsked) {
    int lookups = 0;
    // A lookup that fails every time, without touching the network. It refers to the local
    // counter, so it must be taken out again before the test ends.
    const auto previous = ktRepositoryHTTPConnection::SetResolver([&lookups](const std::string&, const std::atomic<bool>&) {
        ++lookups;
        return false;
    });
    wxConfigBase::Get()->Write(wxS("/Gallery/PelloryServer"), wxS("https://pellory.invalid"));
    // The script holds the answers to the question whether to try again: yes, then no. Each round
    // makes five lookups with a wait after each, the last one included, so two rounds give 10
    // lookups and 10 waits, and Connect gives up at the second question.
    ScriptedConnection connection({true, false});
    EXPECT_FALSE(connection.Connect());
    EXPECT_EQ(connection.asked, 2);
    EXPECT_EQ(lookups, 10);
    EXPECT_EQ(sleeps, 10);
    // Put back before the second half, because the connection there would otherwise fail on the
    // same lookup.
    ktRepositoryHTTPConnection::SetResolver(previous);

    // Found at once; a second Connect does not look again.
    LoopbackHttpServer server([](const LoopbackRequest&) { return LoopbackReply{}; });
    Serve(server);
    // The script is empty, as no question is expected; asked stays at 0 through both calls.
    ScriptedConnection found({});
    EXPECT_TRUE(found.Connect());
    EXPECT_TRUE(found.Connect());
    EXPECT_EQ(found.asked, 0);
}

// The text depends on nothing but the constructor's argument, so neither a server nor a Connect is
// needed. True names the Pellory and false the Figure Gallery. The text is HTML, with tags and a
// link, and has to be shown by something that renders it.
TEST_F(RemoteRepositoryTest, TheRetryTextNamesTheServiceAndLinksToItsPage) {
    const ktRepositoryHTTPConnection pellory(true);
    const wxString text = pellory.GetRetryMessage();
    EXPECT_TRUE(text.StartsWith(wxS("<p>Quillaby is unable to connect to the Pellory. <br/>Please make sure:")));
    EXPECT_NE(text.Find(wxS("browse the entire Pellory online at:<br><a href=\"https://")), wxNOT_FOUND);
    const ktRepositoryHTTPConnection gallery(false);
    EXPECT_NE(gallery.GetRetryMessage().Find(wxS("connect to the Figure Gallery.")), wxNOT_FOUND);
}

// The buffer grows with each call, and the ampersand goes in only before a second field. A space
// becomes + and an equals sign within a value becomes %3D, so the one between name and value stays
// unambiguous.
TEST(PostFields, AreJoinedByAmpersandsAndFormEncoded) {
    ktRepositoryHTTPConnection connection;
    connection.AddPostField(wxS("hashes"), wxS("a b"));
    EXPECT_EQ(connection.GetPostBuffer(), "hashes=a+b");
    connection.AddPostField(wxS("name"), wxS("x=y"));
    EXPECT_EQ(connection.GetPostBuffer(), "hashes=a+b&name=x%3Dy");
}

}  // namespace
}  // namespace qb::test_remote
