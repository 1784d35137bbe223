// The figure browser on a gallery file made from the project's schema (and, in the
// collection, against a server on the loopback interface), driven through its navigation
// as its buttons and panels drive it: pages, crumbs and history move together, a search
// replaces a search, Back selects the category left, the import hands over the figure's
// data with a plain file name. Pictures of the pages go to figure-browser/ in the build
// folder.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/sstream.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "doc/codec/base64.h"
#include "doc/model/doc.h"
#include "repository/browser/figure_browser_dialog.h"
#include "repository/browser/figure_browser_panels.h"
#include "repository/tests/gallery_fixture.h"
#include "ui/widgets/resource_archive.h"
#include "ui/widgets/tests/gui_test_environment.h"
#include "ui/widgets/tests/loopback_http_server.h"
#include "ui/widgets/tests/request_progress_probe.h"
#include "ui/widgets/display/tests/screen_test_support.h"

namespace qb::test_figure_browser {
namespace {

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiTestEnvironment("repository_browser_gui_tests"));

using Browser = ktLoadFigureFromDBDialog;
using Pair = Browser::HistoryPair;

void Pump(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

class FigureBrowserTest : public test_gallery::GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        const wxString error = OpenResourceArchive(wxString::FromUTF8(QB_TEST_RES_ZIP));
        ASSERT_TRUE(error.empty()) << error;
        wxStringInputStream empty(wxS(""));
        previousConfig_ = wxConfigBase::Set(new wxFileConfig(empty));
        Browser::SetRemoteConnectionAvailable(true);
        ktLocalFigureRepository& gallery = Open();
        for (const auto& [name, path] : std::vector<std::pair<const char*, const char*>>{
                 {"Right Triangle", "/Triangles/Right/"},
                 {"Thales circle over a diameter", "/Triangles/Right/"},
                 {"Isosceles", "/Triangles/"},
                 {"Unit Circle", "/Circles/"}}) {
            ktRepositoryFigure figure = Figure(wxString::FromUTF8(name), wxString::FromUTF8(path),
                                               "0123456789abcdef0123456789abcdef");
            ASSERT_TRUE(gallery.addFigureToRepository(figure, true)) << name;
        }
        repository.reset();
    }
    void TearDown() override {
        delete wxConfigBase::Set(previousConfig_);
        CloseResourceArchive();
        GalleryFixture::TearDown();
    }

    // The idle time after an event: the browser takes clicks again.
    static void Idle(Browser& browser) {
        wxIdleEvent idle;
        browser.ProcessWindowEvent(idle);
    }
    static std::vector<wxString> Titles(Browser& browser) {
        std::vector<wxString> titles;
        if (const auto* page = browser.GetMainPanel().GetCurrentPage())
            for (const auto* panel : *page) titles.push_back(panel->GetEntry().name);
        return titles;
    }
    static std::vector<wxString> Crumbs(Browser& browser) {
        std::vector<wxString> crumbs;
        const Browser::BreadcrumbDisplay& trail = browser.GetTopPanel().GetTrail();
        for (std::size_t i = 0; i < trail.GetCount(); ++i) crumbs.push_back(trail.GetLink(i).GetLabel());
        return crumbs;
    }
    static Browser::RepositoryObjectDisplayPanel* PanelNamed(Browser& browser, const wxString& name) {
        if (const auto* page = browser.GetMainPanel().GetCurrentPage())
            for (auto* panel : *page)
                if (panel->GetEntry().name == name) return panel;
        ADD_FAILURE() << "no panel " << name;
        return nullptr;
    }
    // Opens the category as selecting its panel and pressing Select does.
    static void OpenCategory(Browser& browser, const wxString& name) {
        Browser::RepositoryObjectDisplayPanel* panel = PanelNamed(browser, name);
        ASSERT_NE(panel, nullptr);
        browser.SelectPanel(panel);
        browser.OnSelectButton();
        Idle(browser);
    }
    static wxString SelectLabel(Browser& browser) { return browser.GetBottomPanel().GetSelectButton().GetLabel(); }

    // The browser on the screen, kept as a picture for review. Once per test: after the
    // first read of the screen, the virtual server shows no later change of the window.
    static void Picture(Browser& browser, const std::string& name) {
        browser.Show();
        browser.LayoutAll();
        Pump(std::chrono::milliseconds(250));
        const wxRect area = browser.GetScreenRect();
        const wxBitmap bitmap = screen_test_support::ReadScreenPart(area);
        wxFileName::Mkdir("figure-browser", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        EXPECT_TRUE(bitmap.ConvertToImage().SaveFile("figure-browser/" + name + ".png", wxBITMAP_TYPE_PNG));
    }

private:
    wxConfigBase* previousConfig_ = nullptr;
};

TEST_F(FigureBrowserTest, PagesCrumbsAndHistoryMoveTogetherThroughCategoriesSearchBackAndHome) {
    Browser browser(false, false, wxString::FromUTF8(path));
    EXPECT_EQ(browser.GetTitle(), wxS("Import a Figure"));
    ASSERT_TRUE(browser.ShowCategory(0, 0));
    Idle(browser);
    // The root page: the top-level categories, sorted; one crumb "Home".
    EXPECT_EQ(Titles(browser), (std::vector<wxString>{wxS("Circles"), wxS("Triangles")}));
    EXPECT_EQ(Crumbs(browser), std::vector<wxString>{wxS("Home")});
    EXPECT_EQ(browser.GetHistory(), (std::vector<Pair>{Pair{0, 0}}));
    EXPECT_EQ(SelectLabel(browser), wxS("Select"));

    OpenCategory(browser, wxS("Triangles"));
    const std::int32_t triangles = browser.GetHistory().back().localId;
    EXPECT_GT(triangles, 0);
    EXPECT_EQ(Titles(browser), (std::vector<wxString>{wxS("Right"), wxS("Isosceles")}));
    OpenCategory(browser, wxS("Right"));
    EXPECT_EQ(Crumbs(browser), (std::vector<wxString>{wxS("Home"), wxS("Triangles"), wxS("Right")}));
    EXPECT_EQ(Titles(browser), (std::vector<wxString>{wxS("Right Triangle"), wxS("Thales circle over a diameter")}));
    // Earlier crumbs lead back; the last one is inactive.
    const Browser::BreadcrumbDisplay& trail = browser.GetTopPanel().GetTrail();
    EXPECT_EQ(trail.GetLink(0).GetKind(), Browser::kLinkGoBack);
    EXPECT_TRUE(trail.GetLink(1).GetFont().GetUnderlined());
    EXPECT_EQ(trail.GetLink(2).GetKind(), Browser::kLinkInactive);
    EXPECT_FALSE(trail.GetLink(2).GetFont().GetUnderlined());

    // A search from a category page stacks on it; a second search replaces the first.
    browser.GetTopPanel().GetSearchBox().ChangeValue(wxS("circle"));
    browser.OnSearch();
    Idle(browser);
    EXPECT_EQ(Titles(browser), (std::vector<wxString>{wxS("Unit Circle"), wxS("Thales circle over a diameter")}));
    EXPECT_EQ(Crumbs(browser).back(), wxS("circle"));
    EXPECT_EQ(browser.GetHistory().size(), 4u);
    EXPECT_GE(browser.GetHistory().back().localId, 100000);
    browser.SearchFigures(wxS("Isosceles"));
    Idle(browser);
    EXPECT_EQ(Titles(browser), std::vector<wxString>{wxS("Isosceles")});
    EXPECT_EQ(Crumbs(browser), (std::vector<wxString>{wxS("Home"), wxS("Triangles"), wxS("Right"), wxS("Isosceles")}));
    EXPECT_EQ(browser.GetHistory().size(), 4u);
    EXPECT_EQ(browser.GetMainPanel().GetPageCount(), 4u);
    // Back returns to the category.
    EXPECT_TRUE(browser.GoBack());
    EXPECT_EQ(Crumbs(browser).back(), wxS("Right"));

    // A figure's detail page: the crumb shortened, the button reads "Import".
    Browser::RepositoryObjectDisplayPanel* thales = PanelNamed(browser, wxS("Thales circle over a diameter"));
    ASSERT_NE(thales, nullptr);
    browser.SelectPanel(thales);
    EXPECT_EQ(browser.GetSelectedFigure(), thales->GetFigure());
    browser.SelectPanel(thales);  // a second click deselects
    EXPECT_EQ(browser.GetSelectedFigure(), nullptr);
    browser.SelectPanel(thales);
    browser.OnSelectButton();
    Idle(browser);
    EXPECT_EQ(Crumbs(browser).back(), wxS("Thales cir..."));
    EXPECT_EQ(SelectLabel(browser), wxS("Import"));
    EXPECT_EQ(browser.GetHistory().back(), browser.GetHistory()[browser.GetHistory().size() - 2]);

    // Back to the category selects the category panel left before? Here the figure's page
    // goes; two more Backs reach the root with Triangles selected.
    EXPECT_TRUE(browser.GoBack());
    EXPECT_TRUE(browser.GoBack());
    EXPECT_EQ(Crumbs(browser), (std::vector<wxString>{wxS("Home"), wxS("Triangles")}));
    ASSERT_NE(browser.GetSelectedCategory(), nullptr);
    EXPECT_EQ(browser.GetSelectedCategory()->name, wxS("Right"));
    // Home keeps only the root; Back there changes nothing.
    OpenCategory(browser, wxS("Right"));
    EXPECT_TRUE(browser.GoHome());
    EXPECT_EQ(Crumbs(browser), std::vector<wxString>{wxS("Home")});
    EXPECT_EQ(browser.GetHistory(), (std::vector<Pair>{Pair{0, 0}}));
    EXPECT_TRUE(browser.GoBack());
    EXPECT_EQ(browser.GetMainPanel().GetPageCount(), 1u);
    EXPECT_EQ(Crumbs(browser), std::vector<wxString>{wxS("Home")});
    // A click on the first crumb three levels down goes back three pages.
    OpenCategory(browser, wxS("Triangles"));
    OpenCategory(browser, wxS("Right"));
    browser.SearchFigures(wxS("Right"));
    Idle(browser);
    EXPECT_EQ(Crumbs(browser).size(), 4u);
    const Browser::TextLink& home = trail.GetLink(0);
    browser.OnLinkClicked(home.GetKind(), home.GetLocalId(), home.GetRemoteId());
    EXPECT_EQ(Crumbs(browser), std::vector<wxString>{wxS("Home")});
    EXPECT_EQ(browser.GetMainPanel().GetPageCount(), 1u);
    // An empty search box searches for nothing.
    browser.GetTopPanel().GetSearchBox().ChangeValue(wxString());
    browser.OnSearch();
    EXPECT_EQ(browser.GetMainPanel().GetPageCount(), 1u);
}

// The pages a user walks through, one picture each.
class FigureBrowserPageTest : public FigureBrowserTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FigureBrowserPageTest, ThePageIsShownAsAGridOfPanelsUnderItsCrumbs) {
    const std::string page = GetParam();
    Browser browser(false, false, wxString::FromUTF8(path));
    ASSERT_TRUE(browser.ShowCategory(0, 0));
    Idle(browser);
    if (page != "root") {
        OpenCategory(browser, wxS("Triangles"));
        OpenCategory(browser, wxS("Right"));
    }
    if (page == "selected") browser.SelectPanel(PanelNamed(browser, wxS("Right Triangle")));
    if (page == "search") browser.SearchFigures(wxS("circle"));
    if (page == "detail") {
        browser.SelectPanel(PanelNamed(browser, wxS("Thales circle over a diameter")));
        browser.OnSelectButton();
    }
    Idle(browser);
    Picture(browser, page);
    const std::size_t crumbs = page == "root" ? 1 : page == "search" || page == "detail" ? 4 : 3;
    EXPECT_EQ(Crumbs(browser).size(), crumbs);
}

INSTANTIATE_TEST_SUITE_P(Pages, FigureBrowserPageTest, ::testing::Values("root", "selected", "search", "detail"));

TEST_F(FigureBrowserTest, AnImportHandsOverTheFigureDataWithAPlainFileName) {
    {
        ktRepositoryFigure hostile = Figure(wxS("../../etc/x\x01"), wxS("/Triangles/"),
                                            "fedcba9876543210fedcba9876543210");
        ASSERT_TRUE(Open().addFigureToRepository(hostile, true));
        repository.reset();
    }
    Browser browser(false, false, wxString::FromUTF8(path));
    ASSERT_TRUE(browser.ShowCategory(0, 0));
    Idle(browser);
    OpenCategory(browser, wxS("Triangles"));
    browser.SelectPanel(PanelNamed(browser, wxS("../../etc/x\x01")));
    browser.OnSelectButton();
    Idle(browser);
    // Import with nothing selected on the detail page imports its figure.
    browser.OnSelectButton();
    EXPECT_EQ(browser.GetImportedFileName(), wxS("etc_x.qb"));
    const std::vector<unsigned char>& data = browser.GetImportedFigureData();
    EXPECT_EQ(std::string(data.begin(), data.end()), std::string("<figure name=\"../../etc/x\x01\"/>"));
}

TEST_F(FigureBrowserTest, TheCategoryExplorerEndsWithTheChosenCategoryAsTheLastHistoryPair) {
    Browser browser(true, false, wxString::FromUTF8(path));
    ASSERT_TRUE(browser.ShowCategory(0, 0));
    Idle(browser);
    OpenCategory(browser, wxS("Triangles"));
    const Pair triangles = browser.GetHistory().back();
    // A figure selected and confirmed: no detail page; the category's pair stays last.
    browser.SelectPanel(PanelNamed(browser, wxS("Isosceles")));
    browser.OnSelectButton();
    EXPECT_EQ(browser.GetHistory().back(), triangles);
    EXPECT_EQ(browser.GetMainPanel().GetPageCount(), 2u);
    EXPECT_EQ(SelectLabel(browser), wxS("Select"));
    // A category selected and confirmed: its pair is last.
    Browser::RepositoryObjectDisplayPanel* right = PanelNamed(browser, wxS("Right"));
    ASSERT_NE(right, nullptr);
    const Pair expected{right->GetEntry().localId, right->GetEntry().remoteId};
    browser.SelectPanel(right);
    browser.OnSelectButton();
    EXPECT_EQ(browser.GetHistory().back(), expected);
    EXPECT_TRUE(browser.GetImportedFigureData().empty());
}

TEST_F(FigureBrowserTest, TheCollectionShowsTheFiguresOfTheOnlineServiceAndSaysWhenItIsGone) {
    wxImage thumbnail(60, 40);
    thumbnail.SetRGB(wxRect(0, 0, 60, 40), 200, 80, 40);
    const std::vector<unsigned char> png = EncodePng(thumbnail);
    const std::string picture(Base64::EncodeBytes(png.data(), static_cast<int>(png.size())).utf8_str());
    bool down = false;
    test_http::LoopbackHttpServer server([&](const test_http::LoopbackRequest& request) {
        test_http::LoopbackReply reply;
        if (down) {
            reply.status = 500;
            return reply;
        }
        if (request.target.find("mode=categoryList") != std::string::npos)
            reply.body = "<categories><category id=\"12\" numFigures=\"2\"><name>Polygons</name><fullPath>/</fullPath>"
                         "</category></categories>";
        else if (request.target.find("mode=figureList&categoryId=0") != std::string::npos)
            reply.body = "<figures><figure id=\"301\"><name>Kite</name><thumbnail>" + picture +
                         "</thumbnail><fullPath>/</fullPath></figure></figures>";
        else
            reply.body = "<figures/>";
        return reply;
    });
    wxConfigBase::Get()->Write(wxS("/Gallery/PelloryServer"), wxString::FromUTF8(server.Address()));
    Browser browser(false, true, wxString());
    browser.UsePelloryCollection();
    EXPECT_EQ(browser.GetTitle(), wxS("Import TW File"));
    ASSERT_TRUE(browser.ShowCategory(0, 0));
    Idle(browser);
    EXPECT_EQ(Titles(browser), (std::vector<wxString>{wxS("Polygons"), wxS("Kite")}));
    EXPECT_EQ(dynamic_cast<const ktRepositoryCategory&>(PanelNamed(browser, wxS("Polygons"))->GetEntry()).numFigures, 2);
    EXPECT_FALSE(browser.GetTopPanel().IsReconnectShown());
    Picture(browser, "collection");

    // The service fails: the user is told once, the reconnect button shows, and the
    // dialog, were it running, would end.
    down = true;
    EXPECT_FALSE(browser.ShowCategory(PanelNamed(browser, wxS("Polygons"))->GetEntry().localId, 12));
    EXPECT_FALSE(Browser::IsRemoteConnectionAvailable());
    Browser::SetRemoteConnectionAvailable(true);
}

// A gallery whose pages the online service fills too (the browser merges what both
// deliver): importing a figure that only the service has leaves its online id in the
// document the figure goes to and keeps the figure in the user's gallery; a figure of the
// gallery leaves the document's id as it was.
TEST_F(FigureBrowserTest, AnImportedOnlineFigureLeavesItsIdInTheDocumentAndStaysInTheGallery) {
    const std::string kite(Base64::EncodeText(wxS("<figure name=\"Kite\"/>")).utf8_str());
    test_http::LoopbackHttpServer server([&](const test_http::LoopbackRequest& request) {
        test_http::LoopbackReply reply;
        if (request.target.find("mode=categoryList") != std::string::npos)
            reply.body = "<categories/>";
        else if (request.target.find("mode=figureList&categoryId=0") != std::string::npos)
            reply.body = "<figures><figure id=\"301\"><name>Kite</name><fullPath>/</fullPath></figure></figures>";
        else if (request.target.find("mode=figureData&figureId=301") != std::string::npos)
            reply.body = "<figureDetail><name>Kite</name><header>Four sides</header><fullPath>/Kites/</fullPath>"
                         "<figureData>" + kite + "</figureData><hashCode>00aa11bb22cc33dd44ee55ff66778899</hashCode>"
                         "</figureDetail>";
        else
            reply.body = "<figures/>";
        return reply;
    });
    wxConfigBase::Get()->Write(wxS("/Gallery/PelloryServer"), wxString::FromUTF8(server.Address()));

    struct Case {
        std::vector<const char*> road;  // the categories opened, then the figure
        std::string data;               // what the import hands over
        int documentId;                 // the document's online figure id afterwards
    };
    const Case cases[] = {
        {{"Kite"}, "<figure name=\"Kite\"/>", 301},
        {{"Circles", "Unit Circle"}, "<figure name=\"Unit Circle\"/>", 55},
    };
    for (const Case& c : cases) {
        ktDoc document;
        document.SetRepositoryNumber(ktDoc::kRemoteFigureNumber, 55);  // an earlier import's
        Browser browser(false, false, wxString::FromUTF8(path));
        browser.GetRemoteRepository().usePellory = true;
        browser.SetTargetDocument(&document);
        ASSERT_FALSE(browser.IsCollectionMode());
        ASSERT_TRUE(browser.ShowCategory(0, 0));
        Idle(browser);
        for (std::size_t i = 0; i + 1 < c.road.size(); ++i) OpenCategory(browser, wxString::FromUTF8(c.road[i]));
        browser.SelectPanel(PanelNamed(browser, wxString::FromUTF8(c.road.back())));
        browser.OnSelectButton();
        Idle(browser);
        ASSERT_EQ(SelectLabel(browser), wxS("Import")) << c.road.back();
        ASSERT_TRUE(browser.ImportSelectedFigure()) << c.road.back();
        const std::vector<unsigned char>& data = browser.GetImportedFigureData();
        EXPECT_EQ(std::string(data.begin(), data.end()), c.data);
        EXPECT_EQ(document.GetRepositoryNumber(ktDoc::kRemoteFigureNumber), c.documentId) << c.road.back();
        EXPECT_EQ(document.GetRepositoryNumber(ktDoc::kGalleryCategoryNumber), 0) << "the category stays";
        EXPECT_FALSE(document.IsCollectionImport()) << "only the collection's import opens a document";
    }
    // The online figure is in the user's gallery now, once, in the category it names.
    EXPECT_EQ(Column("SELECT C.name FROM figures F JOIN categories C ON C.id = F.categoryId WHERE F.name = 'Kite'"),
              std::vector<std::string>{"Kites"});
    EXPECT_TRUE(runner->shown.empty());
}

// The collection's service takes the connection and never answers: the request waits
// behind its progress window while the browser goes on repainting and timers fire; Cancel
// ends it within half a second and leaves the browser as it was, with no word about the
// service (it did nothing wrong that the user knows of).
TEST_F(FigureBrowserTest, ACollectionRequestToASilentServiceIsCancelledWithinHalfASecond) {
    test_http::SilentLoopbackServer server;
    wxConfigBase::Get()->Write(wxS("/Gallery/PelloryServer"), wxString::FromUTF8(server.Address()));
    Browser browser(false, true, wxString());
    browser.UsePelloryCollection();
    browser.Show();
    Pump(std::chrono::milliseconds(100));

    using Clock = std::chrono::steady_clock;
    int ticksWhileWaiting = 0;
    int paintsWhileWaiting = 0;
    Clock::time_point pressedAt{};
    wxString waitingMessage;
    browser.Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        if (test_http::ShownProgressWindow()) ++paintsWhileWaiting;
        event.Skip();
    });
    wxTimer ticker;
    ticker.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ktRequestProgressWindow* progress = test_http::ShownProgressWindow();
        if (!progress) return;
        ++ticksWhileWaiting;
        browser.Refresh();
        // Half a second into the wait for the answer, the user gives up.
        if (ticksWhileWaiting == 10 && pressedAt == Clock::time_point{}) {
            waitingMessage = progress->GetMessage();
            pressedAt = Clock::now();
            test_http::PressCancel(*progress);
        }
    });
    ticker.Start(50);
    const bool opened = browser.ShowCategory(0, 0);
    const Clock::time_point ended = Clock::now();
    ticker.Stop();

    EXPECT_FALSE(opened);
    ASSERT_NE(pressedAt, Clock::time_point{}) << "no progress window waited long enough to be cancelled";
    EXPECT_LT(ended - pressedAt, std::chrono::milliseconds(500));
    EXPECT_EQ(waitingMessage, wxS("Waiting for the answer of the Pellory..."));
    EXPECT_GE(ticksWhileWaiting, 10);
    EXPECT_GT(paintsWhileWaiting, 0) << "the browser was not drawn while it waited";
    EXPECT_EQ(test_http::ShownProgressWindow(), nullptr);
    EXPECT_GE(server.Accepted(), 1u);
    EXPECT_TRUE(browser.GetRemoteRepository().WasCancelled());
    EXPECT_TRUE(Browser::IsRemoteConnectionAvailable()) << "a cancel says nothing about the service";
    EXPECT_TRUE(Crumbs(browser).empty());
    EXPECT_TRUE(runner->shown.empty());
}

// A host that is never found: the tries and the pauses between them run behind the
// progress window, and Cancel ends the series within half a second without the question
// whether to try again.
TEST_F(FigureBrowserTest, CancelStopsTheTriesToFindTheServiceWithoutAskingToRetry) {
    class CountingConnection : public ktRepositoryHTTPConnection {
    public:
        CountingConnection() : ktRepositoryHTTPConnection(true) {}
        bool AskRetry() override {
            ++asked;
            return false;
        }
        int asked = 0;
    };
    std::atomic<int> lookups{0};
    const auto previous = ktRepositoryHTTPConnection::SetResolver([&lookups](const std::string&, const std::atomic<bool>&) {
        ++lookups;
        return false;
    });
    wxConfigBase::Get()->Write(wxS("/Gallery/PelloryServer"), wxS("https://pellory.invalid"));

    using Clock = std::chrono::steady_clock;
    Clock::time_point pressedAt{};
    wxString message;
    wxTimer ticker;
    int ticks = 0;
    ticker.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ktRequestProgressWindow* progress = test_http::ShownProgressWindow();
        if (!progress || ++ticks != 8 || pressedAt != Clock::time_point{}) return;
        message = progress->GetMessage();
        pressedAt = Clock::now();
        test_http::PressCancel(*progress);
    });
    ticker.Start(50);
    CountingConnection connection;
    const bool connected = connection.Connect();
    const Clock::time_point ended = Clock::now();
    ticker.Stop();
    ktRepositoryHTTPConnection::SetResolver(previous);

    EXPECT_FALSE(connected);
    ASSERT_NE(pressedAt, Clock::time_point{});
    EXPECT_LT(ended - pressedAt, std::chrono::milliseconds(500));
    EXPECT_EQ(message, wxS("Looking for the Pellory on the network..."));
    EXPECT_TRUE(connection.WasCancelled());
    EXPECT_EQ(connection.asked, 0);
    EXPECT_EQ(lookups.load(), 1) << "the first pause of a second was cut short";
}

}  // namespace
}  // namespace qb::test_figure_browser
