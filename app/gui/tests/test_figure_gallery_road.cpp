// The figure gallery road in the started program: File > Import a Figure opens the browser
// on the user's gallery; the user opens a category, searches, opens a figure's page and
// imports it (the browser answered through the dialog runner with the events its buttons
// and panels send). The figure lands in the document in one undo step, fitted into the
// canvas with its labels placed outward. Pictures under figure-gallery-road/.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/config.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "app/gui/tests/display_support.h"
#include "app/gui/tests/window_road.h"
#include "app/shell/frame.h"
#include "doc/codec/base64.h"
#include "doc/items/circle.h"
#include "doc/items/label.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "repository/browser/figure_browser_dialog.h"
#include "repository/browser/figure_browser_panels.h"
#include "repository/browser/figure_browser_services.h"
#include "repository/local_figure_repository.h"
#include "ui/drawview/data_object_factory.h"
#include "ui/widgets/tests/loopback_http_server.h"
#include "ui/widgets/display/tests/screen_test_support.h"
#include "ui/widgets/tests/request_progress_probe.h"

namespace qb {
namespace test_figure_gallery_road {

using gui_test::AllOf;
using gui_test::PumpFor;
using gui_test::PumpUntil;
using Browser = ktLoadFigureFromDBDialog;

class FigureGalleryRoadTest : public gui_test::WindowRoadFixture {
protected:
    void SetUp() override {
        WindowRoadFixture::SetUp();
        ASSERT_NE(Start(), nullptr);
        // The user's gallery, made from the schema in the folder the program keeps it in.
        const std::filesystem::path gallery = folder / "data" / "quillaby" / "FigureGallery.db";
        std::filesystem::create_directories(gallery.parent_path());
        std::ifstream schema(QB_GALLERY_SCHEMA);
        std::stringstream script;
        script << schema.rdbuf();
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(gallery.string().c_str(), &database), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(database, script.str().c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(database);
        galleryPath = wxString::FromUTF8(gallery.string());
    }

    // A triangle drawn in the current document and stored in the gallery as the figure.
    void StoreTriangle(const wxString& name, const wxString& category) {
        ktDoc& source = *CurrentView()->GetDoc();
        AddTriangleAboutOrigin(source);
        source.SelectAll();
        const std::unique_ptr<wxCustomDataObject> data = ktDataObjectFactory::CreateXMLDataObject(source);
        ASSERT_NE(data, nullptr);
        ktRepositoryFigure figure;
        figure.name = name;
        figure.fullPath = category;
        figure.header = wxS("Three points and their sides");
        figure.footer = wxS("Drawn by the road test");
        figure.hashCode = wxS("00112233445566778899aabbccddeeff");
        wxImage picture(120, 90);
        picture.SetRGB(wxRect(0, 0, 120, 90), 240, 240, 250);
        picture.SetRGB(wxRect(20, 20, 80, 50), 60, 90, 200);
        figure.imageBytes = EncodePng(picture);
        figure.image = picture;
        figure.SetClipboardData(data->GetData(), data->GetSize());
        ktLocalFigureRepository repository(false, galleryPath);
        ASSERT_TRUE(repository.addFigureToRepository(figure, true));
    }

    static Browser::RepositoryObjectDisplayPanel* PanelNamed(Browser& browser, const wxString& name) {
        if (const auto* page = browser.GetMainPanel().GetCurrentPage())
            for (auto* panel : *page)
                if (panel->GetEntry().name == name) return panel;
        ADD_FAILURE() << "no panel " << name;
        return nullptr;
    }
    // A mouse event as the toolkit sends it to the window.
    static void Mouse(wxWindow* window, wxEventType type) {
        ASSERT_NE(window, nullptr);
        wxMouseEvent event(type);
        event.SetEventObject(window);
        event.SetPosition(wxPoint(10, 10));
        window->GetEventHandler()->ProcessEvent(event);
    }
    static void Press(Browser& browser, const char* button) {
        wxWindow* window = browser.FindWindow(wxXmlResource::GetXRCID(button));
        ASSERT_NE(window, nullptr) << button;
        wxCommandEvent event(wxEVT_BUTTON, window->GetId());
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
    }
    static void Idle(Browser& browser) {
        PumpFor(std::chrono::milliseconds(30));
        wxIdleEvent idle;
        browser.ProcessWindowEvent(idle);
    }
    // The browser's script for a user who opens the category, chooses the figure, opens its
    // page and imports it; `first` looks at the opening page.
    static std::function<void(wxDialog&)> ImportScript(const wxString& category, const wxString& figure,
                                                       std::function<void(Browser&)> first = {}) {
        return [category, figure, first](wxDialog& dialog) {
            auto& browser = dynamic_cast<Browser&>(dialog);
            Idle(browser);
            if (first) first(browser);
            Mouse(PanelNamed(browser, category), wxEVT_LEFT_DCLICK);
            Idle(browser);
            Mouse(PanelNamed(browser, figure), wxEVT_LEFT_DOWN);
            Press(browser, "FIGURE_BROWSER_SELECT");
            Idle(browser);
            Press(browser, "FIGURE_BROWSER_SELECT");
        };
    }
    static void ScreenPicture(wxWindow& window, const std::string& name) {
        const wxRect area = window.GetScreenRect();
        const wxBitmap bitmap = screen_test_support::ReadScreenPart(area);
        wxFileName::Mkdir("figure-gallery-road", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        EXPECT_TRUE(bitmap.ConvertToImage().SaveFile("figure-gallery-road/" + name + ".png", wxBITMAP_TYPE_PNG));
    }

    // A folder holding a copy of the gallery the program ships, as its data folder would.
    std::filesystem::path ShippedGalleryFolder() {
        const std::filesystem::path shipped = folder / "shipped";
        std::filesystem::create_directories(shipped);
        std::filesystem::copy_file(QB_SHIPPED_GALLERY, shipped / "FigureGallery.db");
        return shipped;
    }
    // File > Import a Figure with the program's data in the folder: the user opens Circles
    // and imports "Radius of a circle". The names on the browser's first page, sorted.
    std::vector<wxString> ImportACircleWithDataIn(const std::filesystem::path& dataFolder) {
        wxString dataDir;
        const bool hadDataDir = wxGetEnv(wxS("QB_DATA_DIR"), &dataDir);
        wxSetEnv(wxS("QB_DATA_DIR"), wxString(dataFolder.wstring()));
        std::vector<wxString> categories;
        runner->figureBrowserScript =
            ImportScript(wxS("Circles"), wxS("Radius of a circle"), [&](Browser& browser) {
                for (const auto* panel : *browser.GetMainPanel().GetCurrentPage())
                    categories.push_back(panel->GetEntry().name);
            });
        Choose("FILE_LOAD_FIGURE_FROM_DB");
        PumpFor(std::chrono::milliseconds(50));
        if (hadDataDir)
            wxSetEnv(wxS("QB_DATA_DIR"), dataDir);
        else
            wxUnsetEnv(wxS("QB_DATA_DIR"));
        std::sort(categories.begin(), categories.end());
        return categories;
    }

    wxString galleryPath;
};

TEST_F(FigureGalleryRoadTest, BrowseSearchAndImportAFigureIntoANewDocumentInOneStep) {
    ASSERT_NE(CurrentView(), nullptr);
    StoreTriangle(wxS("Right Triangle"), wxS("/Triangles/"));
    // The figure goes into a new, unsaved document.
    ktDoc* source = CurrentView()->GetDoc();
    Choose("wxID_NEW");
    ASSERT_TRUE(PumpUntil([&] { return CurrentView() && CurrentView()->GetDoc() != source; }));
    ktDoc& target = *CurrentView()->GetDoc();
    ASSERT_TRUE(AllOf<ktPoint>(target).empty());

    std::vector<wxString> seen;
    runner->figureBrowserScript = [&](wxDialog& dialog) {
        auto& browser = dynamic_cast<Browser&>(dialog);
        EXPECT_EQ(browser.GetTitle(), wxS("Import a Figure"));
        Idle(browser);
        // A double click opens the category; the search box and Go find the figure.
        Mouse(PanelNamed(browser, wxS("Triangles")), wxEVT_LEFT_DCLICK);
        Idle(browser);
        browser.GetTopPanel().GetSearchBox().ChangeValue(wxS("Right"));
        Press(browser, "FIGURE_BROWSER_GO");
        Idle(browser);
        for (const auto* panel : *browser.GetMainPanel().GetCurrentPage()) seen.push_back(panel->GetEntry().name);
        // A click selects the figure; Select opens its page, Import imports it.
        Mouse(PanelNamed(browser, wxS("Right Triangle")), wxEVT_LEFT_DOWN);
        Press(browser, "FIGURE_BROWSER_SELECT");
        Idle(browser);
        browser.LayoutAll();
        PumpFor(std::chrono::milliseconds(200));
        ScreenPicture(browser, "detail-page");
        EXPECT_EQ(browser.GetBottomPanel().GetSelectButton().GetLabel(), wxS("Import"));
        Press(browser, "FIGURE_BROWSER_SELECT");
    };
    Choose("FILE_LOAD_FIGURE_FROM_DB");
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(runner->figureBrowsers, 1);
    EXPECT_EQ(seen, std::vector<wxString>{wxS("Right Triangle")});

    // The triangle is in the document, in one step "Import Figure".
    EXPECT_EQ(AllOf<ktPoint>(target).size(), 3u);
    EXPECT_EQ(AllOf<ktLineSegment>(target).size(), 3u);
    EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo Import Figure"));
    EXPECT_EQ(target.GetFilename(), wxS("Right Triangle.qb"));
    EXPECT_TRUE(target.IsModified());
    // Fitted to 90 percent of the canvas in its tighter direction, centred on it.
    const wxSize canvas = CurrentView()->GetCanvasClientSize();
    wxRect corners;
    for (const auto& point : AllOf<ktPoint>(target)) {
        s_point at;
        ASSERT_TRUE(point->GetPosition(at));
        const wxRect dot(OnScreen(at), wxSize(1, 1));
        corners = corners.IsEmpty() ? dot : corners.Union(dot);
    }
    // The tighter direction is the one the corners fill the larger share of, whatever the
    // canvas's proportions.
    const bool heightTighter = corners.height * canvas.x >= corners.width * canvas.y;
    const int extent = heightTighter ? corners.height : corners.width;
    const int room = heightTighter ? canvas.y : canvas.x;
    EXPECT_GT(extent, room * 0.7) << "the triangle was enlarged";
    EXPECT_LE(extent, room * 0.9 + 1);
    EXPECT_NEAR(corners.x + corners.width / 2.0, canvas.x / 2.0, canvas.x * 0.05);
    // Every label stands on the side of its point that faces away from the canvas centre.
    const wxPoint centre(canvas.x / 2, canvas.y / 2);
    for (const auto& point : AllOf<ktPoint>(target)) {
        const ktItemLock<ktLabel> label(target.FindLabelForPoint(point));
        ASSERT_TRUE(label);
        s_point at;
        ASSERT_TRUE(point->GetPosition(at));
        const s_point labelAt = label->GetAttachedPosition(false);
        const wxPoint p = OnScreen(at);
        const wxPoint l = OnScreen(labelAt);
        const wxPoint outward(p.x - centre.x, p.y - centre.y);
        EXPECT_GT((l.x - p.x) * outward.x + (l.y - p.y) * outward.y, 0) << "label of a corner at " << p.x << "," << p.y;
    }
    SaveCanvasPicture("figure-gallery-road", "imported");

    // One undo takes the whole import back.
    Choose("wxID_UNDO");
    EXPECT_TRUE(AllOf<ktPoint>(target).empty());
    EXPECT_TRUE(AllOf<ktLineSegment>(target).empty());
}

// Imported into a document that holds a figure already, the gallery's figure goes beside
// it on the canvas, never over it, and stays selected for the user to move; both are in
// view. One undo takes it back.
TEST_F(FigureGalleryRoadTest, AFigureImportedIntoAFigureGoesBesideItSelected) {
    ASSERT_NE(CurrentView(), nullptr);
    StoreTriangle(wxS("Right Triangle"), wxS("/Triangles/"));
    ktDoc& document = *CurrentView()->GetDoc();
    CurrentView()->RepaintNow();
    const auto pointsBefore = AllOf<ktPoint>(document);
    ASSERT_EQ(pointsBefore.size(), 3u);
    const auto segmentsBefore = AllOf<ktLineSegment>(document);
    runner->figureBrowserScript = ImportScript(wxS("Triangles"), wxS("Right Triangle"));
    Choose("FILE_LOAD_FIGURE_FROM_DB");
    PumpFor(std::chrono::milliseconds(50));
    CurrentView()->RepaintNow();
    ASSERT_EQ(AllOf<ktPoint>(document).size(), 6u);

    const auto isOld = [&](const ktItemPtr& item) {
        return std::find(pointsBefore.begin(), pointsBefore.end(), item) != pointsBefore.end() ||
               std::find(segmentsBefore.begin(), segmentsBefore.end(), item) != segmentsBefore.end();
    };
    // The imported sides are selected (its points are not, as with any paste of sides);
    // nothing of the figure that was there is.
    int importedSelected = 0;
    for (const auto& side : AllOf<ktLineSegment>(document)) {
        if (isOld(side)) {
            EXPECT_FALSE(side->IsSelected());
        }
        else if (side->IsSelected()) ++importedSelected;
    }
    for (const auto& point : pointsBefore) EXPECT_FALSE(point->IsSelected());
    // The device boxes of the two triangles, their sides and corner marks as drawn.
    wxRect before;
    wxRect imported;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items()) {
        if (!dynamic_cast<ktPoint*>(item.get()) && !dynamic_cast<ktLineSegment*>(item.get())) continue;
        document.DeselectAll();
        document.SelectItems({item}, true, true);
        document.MarkSelectionOutOfDate();
        const wxRect box = CurrentView()->GetSelectionDeviceExtent();
        wxRect& into = isOld(item) ? before : imported;
        into = into.IsEmpty() ? box : into.Union(box);
    }
    EXPECT_FALSE(before.IsEmpty());
    EXPECT_FALSE(imported.IsEmpty());
    EXPECT_FALSE(before.Intersects(imported)) << "the imported figure lies over the figure there";
    const wxRect canvas(CurrentView()->GetCanvasClientSize());
    EXPECT_TRUE(canvas.Contains(before));
    EXPECT_TRUE(canvas.Contains(imported));
    EXPECT_EQ(importedSelected, 3);
    SaveCanvasPicture("figure-gallery-road", "imported-beside");

    Choose("wxID_UNDO");
    EXPECT_EQ(AllOf<ktPoint>(document).size(), 3u);
}

TEST_F(FigureGalleryRoadTest, ACancelledBrowserChangesNothing) {
    ASSERT_NE(CurrentView(), nullptr);
    StoreTriangle(wxS("Right Triangle"), wxS("/Triangles/"));
    ktDoc& document = *CurrentView()->GetDoc();
    const std::size_t points = AllOf<ktPoint>(document).size();
    document.Modify(false);
    runner->figureBrowserScript = [](wxDialog&) {};  // the dialog is cancelled
    Choose("FILE_LOAD_FIGURE_FROM_DB");
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(runner->figureBrowsers, 1);
    EXPECT_EQ(AllOf<ktPoint>(document).size(), points);
    EXPECT_FALSE(document.IsModified());
    EXPECT_TRUE(runner->shown.empty());
}

// The gallery the program ships: the user's copy is made from it on the first import, and
// its figures import as the samples they were made from.
TEST_F(FigureGalleryRoadTest, TheShippedGalleryIsCopiedForTheUserAndItsFiguresImport) {
    const std::filesystem::path userCopy(galleryPath.ToStdWstring());
    std::filesystem::remove(userCopy);
    const std::vector<wxString> categories = ImportACircleWithDataIn(ShippedGalleryFolder());
    EXPECT_EQ(categories, (std::vector<wxString>{wxS("Circles"), wxS("Samples"), wxS("Triangles")}));
    EXPECT_TRUE(std::filesystem::exists(userCopy)) << "the user's copy is made from the shipped gallery";
    ktDoc& document = *CurrentView()->GetDoc();
    EXPECT_EQ(AllOf<ktCircle>(document).size(), 1u);
    EXPECT_EQ(AllOf<ktPoint>(document).size(), 2u);
    EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo Import Figure"));
}

// Another program writing to the user's gallery (a second connection inside a write
// transaction): File > Import a Figure waits a few seconds for it, then tells the user
// that another program is using the gallery. No browser opens, and nothing is offered in
// the gallery's place.
TEST_F(FigureGalleryRoadTest, ALockedGalleryIsWaitedForAndNamedAsInUse) {
    ASSERT_NE(CurrentView(), nullptr);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(galleryPath.utf8_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto start = std::chrono::steady_clock::now();
    Choose("FILE_LOAD_FIGURE_FROM_DB");
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_GE(waited.count(), ktLocalFigureRepository::kBusyTimeoutMs * 9 / 10);
    EXPECT_EQ(runner->figureBrowsers, 0);
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_EQ(runner->shown[0].message,
              wxS("The figure gallery cannot be opened because another program is using it. Close that program or "
                  "wait until it has finished, then try again."));
    EXPECT_EQ(runner->shown[0].style & wxYES_NO, 0);
}

// The user's copy of the gallery damaged (its first bytes overwritten): File > Import a
// Figure offers to put the shipped gallery back; Yes does, the damaged file stays beside
// it under a name that says so, and the browser opens on the restored gallery, whose
// figures import.
TEST_F(FigureGalleryRoadTest, ADamagedCopyIsPutBackFromTheShippedGalleryWhenTheUserSaysYes) {
    const std::filesystem::path userCopy(galleryPath.ToStdWstring());
    {
        std::fstream file(userCopy, std::ios::in | std::ios::out | std::ios::binary);
        file.write("not a gallery!!!", 16);
    }
    runner->answers = {wxYES, wxOK};
    const std::vector<wxString> categories = ImportACircleWithDataIn(ShippedGalleryFolder());

    ASSERT_EQ(runner->shown.size(), 2u);
    EXPECT_EQ(runner->shown[0].style & wxYES_NO, wxYES_NO);
    EXPECT_NE(runner->shown[0].message.Find(wxS("Your copy of the figure gallery is damaged")), wxNOT_FOUND)
        << runner->shown[0].message;
    EXPECT_EQ(runner->shown[0].message.Find(wxS("re-install")), wxNOT_FOUND);
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(userCopy.parent_path()))
        if (entry.path() != userCopy) kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].filename().string().rfind("FigureGallery-damaged-", 0), 0u) << kept[0];
    EXPECT_NE(runner->shown[1].message.Find(wxString(kept[0].wstring())), wxNOT_FOUND) << runner->shown[1].message;

    EXPECT_EQ(runner->figureBrowsers, 1);
    EXPECT_EQ(categories, (std::vector<wxString>{wxS("Circles"), wxS("Samples"), wxS("Triangles")}));
    ktDoc& document = *CurrentView()->GetDoc();
    EXPECT_EQ(AllOf<ktCircle>(document).size(), 1u);
    EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo Import Figure"));
}

// The online collection, reached from File > Import from the Online Collection without
// a document of its own: the service (a server on the loopback interface) lists one
// figure; the user opens its page and imports it, and it opens as a new document of its
// own, marked as an import from the collection.
class CollectionRoadTest : public FigureGalleryRoadTest {
protected:
    void TearDown() override {
        // The browsers share what they last learnt of the service.
        Browser::SetRemoteConnectionAvailable(true);
        FigureGalleryRoadTest::TearDown();
    }
    static void PointCollectionAt(const wxString& address) {
        if (wxConfigBase* config = wxConfigBase::Get(false)) config->Write(wxS("/Gallery/PelloryServer"), address);
    }
    std::size_t DocumentCount() const { return Manager().GetDocumentCount(); }
    // The service's answer awaited, as the user waits for the page.
    static void AwaitAnswer(Browser& browser) {
        EXPECT_TRUE(PumpUntil([&browser] { return !browser.IsLoading(); })) << "the service's answer never came";
        Idle(browser);
    }
    // The document files the service hands out: a triangle saved by the program.
    std::string TriangleFile() {
        ktDoc& source = *CurrentView()->GetDoc();
        AddTriangleAboutOrigin(source);
        const std::filesystem::path file = folder / "triangle.qb";
        EXPECT_TRUE(source.OnSaveDocument(wxString(file.wstring())));
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(CollectionRoadTest, AFigureOfTheCollectionOpensAsANewDocumentMarkedAsImported) {
    ASSERT_NE(CurrentView(), nullptr);
    const std::string triangle = TriangleFile();
    ASSERT_FALSE(triangle.empty());
    const std::string data(Base64::EncodeBytes(reinterpret_cast<const unsigned char*>(triangle.data()),
                                               static_cast<int>(triangle.size()))
                               .utf8_str());
    wxImage thumbnail(60, 40);
    thumbnail.SetRGB(wxRect(0, 0, 60, 40), 200, 80, 40);
    const std::vector<unsigned char> png = EncodePng(thumbnail);
    const std::string picture(Base64::EncodeBytes(png.data(), static_cast<int>(png.size())).utf8_str());
    std::vector<std::string> asked;
    test_http::LoopbackHttpServer server([&](const test_http::LoopbackRequest& request) {
        asked.push_back(request.target);
        test_http::LoopbackReply reply;
        if (request.target.find("mode=categoryList") != std::string::npos)
            reply.body = "<categories><category id=\"12\" numFigures=\"0\"><name>Polygons</name><fullPath>/</fullPath>"
                         "</category></categories>";
        else if (request.target.find("mode=figureList&categoryId=0") != std::string::npos)
            reply.body = "<figures><figure id=\"301\"><name>Kite</name><thumbnail>" + picture +
                         "</thumbnail><fullPath>/</fullPath></figure></figures>";
        else if (request.target.find("mode=figureData&figureId=301") != std::string::npos)
            reply.body = "<figureDetail><name>Kite</name><header>Four sides</header><imageData>" + picture +
                         "</imageData><figureData>" + data + "</figureData></figureDetail>";
        else
            reply.body = "<figures/>";
        return reply;
    });
    PointCollectionAt(wxString::FromUTF8(server.Address()));
    ktDoc* before = CurrentView()->GetDoc();
    const std::size_t documents = DocumentCount();

    // The browser comes at once, on no modal loop; its pages come with the service's answers.
    Choose("FILE_LOAD_FIGURE_FROM_PELLORY");
    Browser* browser = ktFigureBrowserServices::GetCollectionBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->IsShown());
    EXPECT_FALSE(browser->IsModal());
    EXPECT_TRUE(browser->IsCollectionMode());
    EXPECT_EQ(browser->GetTitle(), wxS("Import TW File"));
    AwaitAnswer(*browser);
    Mouse(PanelNamed(*browser, wxS("Kite")), wxEVT_LEFT_DOWN);
    Press(*browser, "FIGURE_BROWSER_SELECT");
    AwaitAnswer(*browser);
    browser->LayoutAll();
    PumpFor(std::chrono::milliseconds(200));
    // The screen as the X server has it: the toolkit's screen context keeps its first picture.
    wxFileName::Mkdir(wxS("figure-gallery-road"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    EXPECT_TRUE(gui_test::SaveScreenPicture("figure-gallery-road/collection-detail-page.png"));
    EXPECT_EQ(browser->GetBottomPanel().GetSelectButton().GetLabel(), wxS("Import"));
    Press(*browser, "FIGURE_BROWSER_SELECT");
    ASSERT_TRUE(PumpUntil([&] { return DocumentCount() == documents + 1; }));
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(ktFigureBrowserServices::GetCollectionBrowser(), nullptr) << "the import ends the browser";
    EXPECT_EQ(runner->figureBrowsers, 0) << "no modal loop ran";
    EXPECT_TRUE(runner->shown.empty());

    // The figure is a document of its own, named after it, never saved, and marked.
    ASSERT_NE(CurrentView(), nullptr);
    ktDoc& imported = *CurrentView()->GetDoc();
    ASSERT_NE(&imported, before);
    EXPECT_TRUE(imported.IsCollectionImport());
    EXPECT_FALSE(before->IsCollectionImport());
    EXPECT_EQ(AllOf<ktPoint>(imported).size(), 3u);
    EXPECT_EQ(AllOf<ktLineSegment>(imported).size(), 3u);
    EXPECT_EQ(imported.GetFilename(), wxS("Kite.qb"));
    wxAuiNotebook* tabs = g_mainFrame->GetNotebook();
    ASSERT_GT(tabs->GetPageCount(), 0u);
    EXPECT_EQ(tabs->GetPageText(tabs->GetSelection()), wxS("Kite.qb")) << "the tab names the figure";
    EXPECT_FALSE(imported.IsSavedYet());
    EXPECT_TRUE(imported.IsModified());
    // The service was asked for the figure itself, and the temporary file is not offered
    // among the recent files.
    EXPECT_TRUE(std::any_of(asked.begin(), asked.end(),
                            [](const std::string& target) { return target.find("figureId=301") != std::string::npos; }));
    const wxFileHistory& recent = Manager().GetFileHistory();
    for (size_t i = 0; i < recent.GetCount(); ++i)
        EXPECT_EQ(recent.GetHistoryFile(i).Find(wxS("quillaby-import")), wxNOT_FOUND) << recent.GetHistoryFile(i);
    SaveCanvasPicture("figure-gallery-road", "collection-imported");
    EXPECT_TRUE(gui_test::SaveScreenPicture("figure-gallery-road/collection-imported-window.png"));

    // Save asks where to keep it, proposing the figure's name, and writes it there.
    std::vector<wxString> proposed;
    const std::filesystem::path kept = folder / "kept.qb";
    Manager().SetFileChooser([&](bool save, const wxString&, const wxString& name) {
        EXPECT_TRUE(save);
        proposed.push_back(name);
        return wxString(kept.wstring());
    });
    Choose("wxID_SAVE");
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(proposed, std::vector<wxString>{wxS("Kite.qb")});
    EXPECT_TRUE(std::filesystem::exists(kept));
    EXPECT_TRUE(imported.IsSavedYet());
    EXPECT_FALSE(imported.IsModified());
}

TEST_F(CollectionRoadTest, AClosedPortGivesTheConnectionMessageAndNoDocument) {
    ASSERT_NE(CurrentView(), nullptr);
    // Nobody listens on the discard port: the connection is refused at once. The first
    // attempt finds out on its first request; the next tests the connection first.
    PointCollectionAt(gui_test::kNoUpdateServer);
    const std::size_t documents = DocumentCount();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        Choose("FILE_LOAD_FIGURE_FROM_PELLORY");
        EXPECT_TRUE(PumpUntil([&] { return runner->shown.size() == static_cast<std::size_t>(attempt); }));
        PumpFor(std::chrono::milliseconds(50));
        EXPECT_EQ(ktFigureBrowserServices::GetCollectionBrowser(), nullptr) << "attempt " << attempt;
        EXPECT_EQ(DocumentCount(), documents) << "attempt " << attempt;
        ASSERT_EQ(runner->shown.size(), static_cast<std::size_t>(attempt)) << "one message per attempt";
        EXPECT_EQ(runner->shown.back().caption, wxS("Quillaby"));
        EXPECT_TRUE(runner->shown.back().message.StartsWith(wxS("Either the Pellory is unavailable at this time")))
            << runner->shown.back().message;
        EXPECT_FALSE(Browser::IsRemoteConnectionAvailable());
    }
}

// The service takes the connection and never answers. The command shows the browser at
// once, and its request waits behind a progress window while every window goes on: the
// canvas repaints and View > Axes does its work. Chosen again, the command brings the open
// browser forward and asks nothing more. Cancel ends the request within half a second,
// and the browser, with nothing to show, goes without a word. Closing the document the
// command was chosen from leaves the browser waiting; closing the browser drops its
// request within half a second.
TEST_F(CollectionRoadTest, ASilentServiceLeavesTheWindowsWorkingUntilCancelOrClosingEndsTheWait) {
    using Clock = std::chrono::steady_clock;
    test_http::SilentLoopbackServer server;
    PointCollectionAt(wxString::FromUTF8(server.Address()));
    ASSERT_NE(CurrentView(), nullptr);
    ktDoc* document = CurrentView()->GetDoc();
    wxWindow* canvas = CurrentView()->GetCanvas();
    int paints = 0;
    canvas->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });

    // The command ends while the silent service is asked.
    Choose("FILE_LOAD_FIGURE_FROM_PELLORY");
    Browser* browser = ktFigureBrowserServices::GetCollectionBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->IsLoading()) << "the command waited for the service";
    EXPECT_TRUE(browser->IsShown());
    EXPECT_FALSE(browser->IsModal());
    ktRequestProgressWindow* progress = test_http::ShownProgressWindow();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->GetParent(), browser);
    EXPECT_TRUE(g_mainFrame->IsEnabled()) << "the main window is held while the browser waits";

    paints = 0;
    canvas->Refresh();
    PumpFor(std::chrono::milliseconds(300));
    EXPECT_GT(paints, 0) << "the canvas was not drawn while the browser waited";
    const std::size_t axes = AllOf<ktLineAxis>(*document).size();
    Choose("VIEW_AXES");
    EXPECT_NE(AllOf<ktLineAxis>(*document).size(), axes) << "the menu did not answer while the browser waited";
    Choose("FILE_LOAD_FIGURE_FROM_PELLORY");
    EXPECT_EQ(ktFigureBrowserServices::GetCollectionBrowser(), browser) << "a second browser opened";
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(server.Accepted(), 1u) << "the service was asked twice";
    ASSERT_EQ(test_http::ShownProgressWindow(), progress) << "the browser should still be waiting";
    wxFileName::Mkdir(wxS("figure-gallery-road"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    EXPECT_TRUE(gui_test::SaveScreenPicture("figure-gallery-road/collection-waiting.png"));

    // Timed up to the moment the request lets the service go: how soon the event loop
    // then closes the windows depends on the machine's load, not on the program.
    const Clock::time_point pressed = Clock::now();
    test_http::PressCancel(*progress);
    ASSERT_TRUE(PumpUntil(
        [] { return ktFigureBrowserServices::GetCollectionBrowser() == nullptr && !test_http::ShownProgressWindow(); },
        std::chrono::seconds(3)));
    ASSERT_TRUE(server.DroppedAt(0).has_value()) << "the connection outlived the cancelled request";
    EXPECT_LT(*server.DroppedAt(0) - pressed, std::chrono::milliseconds(500));
    EXPECT_TRUE(runner->shown.empty()) << "a cancel says nothing about the service";
    EXPECT_TRUE(Browser::IsRemoteConnectionAvailable());

    // Again; the document goes first, then the browser, both while it waits.
    Choose("FILE_LOAD_FIGURE_FROM_PELLORY");
    browser = ktFigureBrowserServices::GetCollectionBrowser();
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(PumpUntil([&server] { return server.Accepted() == 2u; }, std::chrono::seconds(3)));
    runner->answers = {wxNO};  // the changed axes are not kept
    Choose("wxID_CLOSE");
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(Manager().GetDocumentCount(), 0u);
    ASSERT_EQ(ktFigureBrowserServices::GetCollectionBrowser(), browser) << "the browser belongs to no document";
    EXPECT_TRUE(browser->IsLoading());
    const wxWeakRef<Browser> alive(browser);
    const Clock::time_point closed = Clock::now();
    browser->Close();
    ASSERT_TRUE(PumpUntil([&alive] { return !alive && !test_http::ShownProgressWindow(); }, std::chrono::seconds(3)));
    ASSERT_TRUE(server.DroppedAt(1).has_value()) << "the connection outlived the closed browser";
    EXPECT_LT(*server.DroppedAt(1) - closed, std::chrono::milliseconds(500));
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(ktFigureBrowserServices::GetCollectionBrowser(), nullptr);
    EXPECT_EQ(Manager().GetDocumentCount(), 0u);
}

}  // namespace test_figure_gallery_road
}  // namespace qb
