// The figure browser on a gallery file made from the project's schema (and, in the
// collection, against a server on the loopback interface), driven through its navigation
// as its buttons and panels drive it: pages, crumbs and history move together, a search
// replaces a search, Back selects the category left, the import hands over the figure's
// data with a plain file name. Pictures of the pages go to figure-browser/ in the build
// folder.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/sstream.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "doc/codec/base64.h"
#include "doc/model/doc.h"
#include "repository/browser/figure_browser_dialog.h"
#include "repository/browser/figure_browser_panels.h"
#include "repository/repository_request.h"
#include "repository/tests/gallery_fixture.h"
#include "repository/tests/scripted_connection.h"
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
        AwaitAnswer(browser);
    }
    static wxString SelectLabel(Browser& browser) { return browser.GetBottomPanel().GetSelectButton().GetLabel(); }
    // The answer of the online service awaited (as the user waits), then the idle time.
    static void AwaitAnswer(Browser& browser) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (browser.IsLoading() && std::chrono::steady_clock::now() < end) Pump(std::chrono::milliseconds(10));
        EXPECT_FALSE(browser.IsLoading()) << "the service's answer never came";
        Idle(browser);
    }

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
    AwaitAnswer(browser);
    EXPECT_EQ(Titles(browser), (std::vector<wxString>{wxS("Polygons"), wxS("Kite")}));
    EXPECT_EQ(dynamic_cast<const ktRepositoryCategory&>(PanelNamed(browser, wxS("Polygons"))->GetEntry()).numFigures, 2);
    EXPECT_FALSE(browser.GetTopPanel().IsReconnectShown());
    Picture(browser, "collection");

    // The service fails: the user is told once, the reconnect button shows, and the
    // dialog, were it running, would end.
    down = true;
    browser.ShowCategory(PanelNamed(browser, wxS("Polygons"))->GetEntry().localId, 12);
    AwaitAnswer(browser);
    EXPECT_EQ(browser.GetHistory().size(), 1u) << "no page was added";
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
        AwaitAnswer(browser);
        for (std::size_t i = 0; i + 1 < c.road.size(); ++i) OpenCategory(browser, wxString::FromUTF8(c.road[i]));
        browser.SelectPanel(PanelNamed(browser, wxString::FromUTF8(c.road.back())));
        browser.OnSelectButton();
        AwaitAnswer(browser);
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

// The collection's service takes the connection and never answers. The browser asks and
// returns at once: the request waits behind its progress window while the browser goes on
// repainting and timers fire; a second page asked for meanwhile is refused with a word in
// the progress window; Cancel ends the request within half a second and leaves the page as
// it was, with no word about the service (it did nothing wrong that the user knows of).
TEST_F(FigureBrowserTest, ACollectionRequestToASilentServiceLeavesTheBrowserWorkingAndEndsOnCancel) {
    test_http::SilentLoopbackServer server;
    wxConfigBase::Get()->Write(wxS("/Gallery/PelloryServer"), wxString::FromUTF8(server.Address()));
    Browser browser(false, true, wxString());
    browser.UsePelloryCollection();
    browser.Show();
    Pump(std::chrono::milliseconds(100));

    using Clock = std::chrono::steady_clock;
    int paints = 0;
    browser.Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    int ticks = 0;
    wxTimer ticker;
    ticker.Bind(wxEVT_TIMER, [&ticks](wxTimerEvent&) { ++ticks; });

    // The opening returns while the silent service is asked.
    EXPECT_TRUE(browser.ShowCategory(0, 0));
    EXPECT_TRUE(browser.IsLoading()) << "the browser waited for the service";
    ktRequestProgressWindow* progress = test_http::ShownProgressWindow();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->GetParent(), &browser);

    paints = 0;
    ticker.Start(20);
    browser.Refresh();
    Pump(std::chrono::milliseconds(500));
    EXPECT_GT(paints, 0) << "the browser was not drawn while it waited";
    EXPECT_GE(ticks, 5) << "the timer did not fire while the browser waited";
    EXPECT_EQ(progress->GetMessage(), wxS("Waiting for the answer of the Pellory..."));
    const Clock::time_point connecting = Clock::now();
    while (server.Accepted() == 0 && Clock::now() - connecting < std::chrono::seconds(3))
        Pump(std::chrono::milliseconds(5));
    EXPECT_GE(server.Accepted(), 1u);

    // A second page while the first is on its way: refused, and the user is told why.
    browser.GetTopPanel().GetSearchBox().ChangeValue(wxS("kite"));
    browser.OnSearch();
    EXPECT_FALSE(browser.GoHome());
    EXPECT_EQ(progress->GetNote(),
              wxS("The browser is still waiting for the page asked for before. Wait for it, or cancel it to ask "
                  "for another."));
    EXPECT_EQ(test_http::ShownProgressWindow(), progress) << "the first request goes on";
    EXPECT_EQ(server.Accepted(), 1u) << "nothing more was asked";

    // Timed up to the moment the request lets the service go: how soon the event loop
    // then shows the end depends on the machine's load, not on the program.
    const Clock::time_point pressed = Clock::now();
    test_http::PressCancel(*progress);
    while (browser.IsLoading() && Clock::now() - pressed < std::chrono::seconds(3)) Pump(std::chrono::milliseconds(5));
    ASSERT_TRUE(server.DroppedAt(0).has_value()) << "the connection outlived the cancelled request";
    EXPECT_LT(*server.DroppedAt(0) - pressed, std::chrono::milliseconds(500));
    ticker.Stop();
    Pump(std::chrono::milliseconds(50));
    EXPECT_FALSE(browser.IsLoading());
    EXPECT_EQ(test_http::ShownProgressWindow(), nullptr);
    EXPECT_TRUE(browser.GetRemoteRepository().WasCancelled());
    EXPECT_TRUE(Browser::IsRemoteConnectionAvailable()) << "a cancel says nothing about the service";
    EXPECT_TRUE(Crumbs(browser).empty());
    EXPECT_TRUE(browser.GetHistory().empty());
    EXPECT_TRUE(runner->shown.empty());
}

// The browser shown without a modal loop goes while its request waits (Cancel, the close
// box): the request is dropped within half a second, its progress window goes, and the
// answer it would have brought reaches nobody.
TEST_F(FigureBrowserTest, ClosingTheBrowserWhileItWaitsDropsTheRequest) {
    test_http::SilentLoopbackServer server;
    wxConfigBase::Get()->Write(wxS("/Gallery/PelloryServer"), wxString::FromUTF8(server.Address()));
    using Clock = std::chrono::steady_clock;
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "the close box" : "the Cancel button");
        auto* browser = new Browser(false, true, wxString());
        browser->UsePelloryCollection();
        ASSERT_TRUE(browser->ShowModeless());
        EXPECT_TRUE(browser->IsModeless());
        EXPECT_TRUE(browser->IsShown());
        const wxWeakRef<Browser> alive(browser);
        ASSERT_TRUE(browser->IsLoading());
        const wxWeakRef<ktRequestProgressWindow> progress(test_http::ShownProgressWindow());
        ASSERT_TRUE(progress);
        Pump(std::chrono::milliseconds(200));
        // The service holds this round's connection.
        const std::size_t connection = closeBox ? 1 : 0;
        const Clock::time_point asked = Clock::now();
        while (server.Accepted() <= connection && Clock::now() - asked < std::chrono::seconds(3))
            Pump(std::chrono::milliseconds(5));
        ASSERT_EQ(server.Accepted(), connection + 1);

        const Clock::time_point closed = Clock::now();
        if (closeBox) {
            browser->Close();
        } else {
            wxWindow* cancel = browser->FindWindow(wxID_CANCEL);
            ASSERT_NE(cancel, nullptr);
            wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
            click.SetEventObject(cancel);
            cancel->ProcessWindowEvent(click);
        }
        while ((alive || progress) && Clock::now() - closed < std::chrono::seconds(3)) Pump(std::chrono::milliseconds(5));
        // Timed up to the moment the request lets the service go: how soon the event loop
        // then closes the windows depends on the machine's load, not on the program.
        ASSERT_TRUE(server.DroppedAt(connection).has_value()) << "the connection outlived the browser";
        EXPECT_LT(*server.DroppedAt(connection) - closed, std::chrono::milliseconds(500));
        EXPECT_FALSE(alive) << "the browser stayed";
        EXPECT_FALSE(progress) << "the progress window stayed";
        Pump(std::chrono::milliseconds(100));
        EXPECT_TRUE(runner->shown.empty());
    }
    EXPECT_TRUE(Browser::IsRemoteConnectionAvailable());
}

using test_repository::ScriptedConnection;

// What a request told its caller at its end.
struct RequestEnd {
    bool ended = false;
    bool cancelled = false;
    bool connected = false;
    int asked = 0;
};

ktRepositoryRequest::Done Recorder(RequestEnd& end) {
    return [&end](ktRepositoryHTTPConnection& connection, const wxString&) {
        end.ended = true;
        end.cancelled = connection.WasCancelled();
        end.connected = connection.IsConnected();
        end.asked = dynamic_cast<ScriptedConnection&>(connection).asked;
    };
}

// A host that is never found: the tries and the pauses between them run behind the
// progress window while the caller has long returned, and Cancel ends the series within
// half a second without the question whether to try again.
TEST_F(FigureBrowserTest, CancelStopsTheTriesToFindTheServiceWithoutAskingToRetry) {
    std::atomic<int> lookups{0};
    const auto previous = ktRepositoryHTTPConnection::SetResolver([&lookups](const std::string&, const std::atomic<bool>&) {
        ++lookups;
        return false;
    });
    wxConfigBase::Get()->Write(wxS("/Gallery/PelloryServer"), wxS("https://pellory.invalid"));

    using Clock = std::chrono::steady_clock;
    ktRepositoryRequest request;
    RequestEnd end;
    const Clock::time_point started = Clock::now();
    ASSERT_TRUE(request.Start(std::make_unique<ScriptedConnection>(std::vector<bool>{true}),
                              wxS("/pelloryAccess.php?mode=test"), nullptr, Recorder(end)));
    // A series of tries lasts five seconds; the first progress window of a loaded machine
    // may take a good part of one to appear.
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(1)) << "the caller waited for the tries";
    EXPECT_FALSE(request.Start(std::make_unique<ScriptedConnection>(std::vector<bool>{}), wxS("/"), nullptr,
                               Recorder(end)))
        << "a second request started while the first runs";
    ktRequestProgressWindow* progress = test_http::ShownProgressWindow();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->GetMessage(), wxS("Looking for the Pellory on the network..."));
    // Into the pause of a second after the first try.
    while (lookups == 0 && Clock::now() - started < std::chrono::seconds(3)) Pump(std::chrono::milliseconds(5));
    Pump(std::chrono::milliseconds(100));
    EXPECT_FALSE(end.ended);

    const Clock::time_point pressed = Clock::now();
    test_http::PressCancel(*progress);
    while (!end.ended && Clock::now() - pressed < std::chrono::seconds(3)) Pump(std::chrono::milliseconds(5));
    EXPECT_LT(Clock::now() - pressed, std::chrono::milliseconds(500)) << "Cancel was slow";
    ktRepositoryHTTPConnection::SetResolver(previous);

    EXPECT_TRUE(end.ended);
    EXPECT_TRUE(end.cancelled);
    EXPECT_FALSE(end.connected);
    EXPECT_EQ(end.asked, 0);
    EXPECT_EQ(lookups.load(), 1) << "the first pause of a second was cut short";
    EXPECT_FALSE(request.IsRunning());
    Pump(std::chrono::milliseconds(50));
    EXPECT_EQ(test_http::ShownProgressWindow(), nullptr);
}

// After a series of five failed tries the retry question is asked on the GUI thread; Yes
// starts the next series, No ends the request as one that found nothing.
TEST_F(FigureBrowserTest, AfterAFailedSeriesTheUserIsAskedAndYesTriesAgain) {
    std::atomic<int> lookups{0};
    const auto previousResolver = ktRepositoryHTTPConnection::SetResolver(
        [&lookups](const std::string&, const std::atomic<bool>&) {
            ++lookups;
            return false;
        });
    const auto previousSleeper =
        ktRepositoryHTTPConnection::SetSleeper([](std::chrono::milliseconds, const std::atomic<bool>&) {});
    wxConfigBase::Get()->Write(wxS("/Gallery/PelloryServer"), wxS("https://pellory.invalid"));

    ktRepositoryRequest request;
    RequestEnd end;
    ASSERT_TRUE(request.Start(std::make_unique<ScriptedConnection>(std::vector<bool>{true, false}),
                              wxS("/pelloryAccess.php?mode=test"), nullptr, Recorder(end)));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!end.ended && std::chrono::steady_clock::now() < until) Pump(std::chrono::milliseconds(5));
    ktRepositoryHTTPConnection::SetResolver(previousResolver);
    ktRepositoryHTTPConnection::SetSleeper(previousSleeper);

    EXPECT_TRUE(end.ended);
    EXPECT_FALSE(end.cancelled);
    EXPECT_FALSE(end.connected);
    EXPECT_EQ(end.asked, 2);
    EXPECT_EQ(lookups.load(), 2 * ktRepositoryHTTPConnection::kTriesPerSeries);
}

}  // namespace
}  // namespace qb::test_figure_browser
