// Importing a gallery figure into the view's document: the figure comes from installed
// gallery services that answer as the browser does; it is pasted, scaled to 90 percent of
// the canvas in its tighter direction and centred, all in one step "Import Figure", and the
// labels of its points are placed outward from the canvas centre.

#include <algorithm>

#include <wx/dataobj.h>

#include "doc/file/doc_file_io.h"
#include "doc/items/label.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/model/item_set.h"
#include "ui/drawview/data_object_factory.h"
#include "ui/drawview/figure_gallery_services.h"
#include "ui/drawview/window/tests/view_window_fixture.h"

namespace qb::drawview_window_test {
namespace {

// Answers the browser with the figure it was given, and counts the runs.
class ScriptedGallery : public ktFigureGalleryServices {
public:
    std::optional<ktGalleryFigure> RunFigureBrowser(ktDrawView& /*view*/, BrowserMode /*mode*/) override {
        ++runs;
        return answer;
    }
    std::optional<ktGalleryFigure> answer;
    int runs = 0;
};

class GalleryImportTest : public ViewWindowTest {
protected:
    void SetUp() override {
        ViewWindowTest::SetUp();
        document.SetDocIO(std::make_shared<ktDocFileIO>());
        previousGallery_ = ktFigureGalleryServices::Install(gallery);
    }
    void TearDown() override {
        ktFigureGalleryServices::Install(previousGallery_);
        ViewWindowTest::TearDown();
    }

    // A triangle of the given size about the origin as figure data; the document is left
    // empty again.
    ktGalleryFigure Triangle(double size) {
        const ktItemWeakRef a = Point(-size, -size);
        const ktItemWeakRef b = Point(size, -size);
        const ktItemWeakRef c = Point(0, size);
        document.AddLineSegment(a, b);
        document.AddLineSegment(b, c);
        document.AddLineSegment(c, a);
        document.SelectAll();
        const std::unique_ptr<wxCustomDataObject> data = ktDataObjectFactory::CreateXMLDataObject(document);
        EXPECT_NE(data, nullptr);
        document.SelectAll();
        document.DeleteSelectedItems();
        ktGalleryFigure figure;
        const auto* bytes = static_cast<const unsigned char*>(data->GetData());
        figure.figureData.assign(bytes, bytes + data->GetSize());
        figure.fileName = wxS("Triangle.qb");
        return figure;
    }
    std::vector<std::shared_ptr<ktPoint>> Points() {
        std::vector<std::shared_ptr<ktPoint>> points;
        for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
            if (auto point = std::dynamic_pointer_cast<ktPoint>(item)) points.push_back(point);
        return points;
    }
    // The device rectangle of the points.
    wxRect PointExtent() {
        wxRect extent;
        for (const auto& point : Points()) {
            s_point at;
            if (!point->GetPosition(at)) continue;
            const wxRect dot(view->GetTransform()->WorldToDevicePoint(at), wxSize(1, 1));
            extent = extent.IsEmpty() ? dot : extent.Union(dot);
        }
        return extent;
    }
    void Choose(const char* name) {
        wxCommandEvent event(wxEVT_MENU, CommandId(name));
        view->ProcessEvent(event);
    }

    std::shared_ptr<ScriptedGallery> gallery = std::make_shared<ScriptedGallery>();

private:
    std::shared_ptr<ktFigureGalleryServices> previousGallery_;
};

TEST_F(GalleryImportTest, HugeAndTinyFiguresAreFittedToNinetyPercentOfTheCanvasAndCentred) {
    ASSERT_NE(OpenAndPaint(), nullptr);
    for (const double size : {400.0, 0.01}) {
        gallery->answer = Triangle(size);
        Choose("FILE_LOAD_FIGURE_FROM_DB");
        EXPECT_EQ(Points().size(), 3u) << size;
        EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), wxS("Import Figure")) << size;
        // The points' extent fits into 90 percent of the canvas and nearly fills it in the
        // tighter direction (the lines and marks around them take the rest).
        const wxSize canvas = view->GetCanvasClientSize();
        const wxRect extent = PointExtent();
        const double fill = std::max(static_cast<double>(extent.width) / canvas.x,
                                     static_cast<double>(extent.height) / canvas.y);
        EXPECT_GT(fill, 0.8) << size;
        EXPECT_LE(fill, 0.9) << size;
        // The import centres the items it brought, the labels at their imported places
        // (beside their points, all on one side) among them; re-placed afterwards, they
        // leave the points a few pixels off the centre.
        EXPECT_NEAR(extent.x + extent.width / 2.0, canvas.x / 2.0, 6.0) << size;
        // An unsaved document takes the figure's name.
        EXPECT_EQ(document.GetFilename(), wxS("Triangle.qb"));
        SaveForReview(view->RenderCanvasPicture(wxRect()).ConvertToImage(), size > 1 ? "huge" : "tiny");
        // One undo takes the whole import back.
        document.GetCommandProcessor()->Undo();
        EXPECT_TRUE(Points().empty()) << size;
    }
    EXPECT_EQ(gallery->runs, 2);
}

TEST_F(GalleryImportTest, APointAtTheCanvasCentreGetsItsLabelToTheRight) {
    ASSERT_NE(OpenAndPaint(), nullptr);
    const wxSize canvas = view->GetCanvasClientSize();
    const s_point centre =
        view->GetTransform()->DeviceToWorld(wxPoint((canvas.x - 1) / 2, (canvas.y - 1) / 2));
    const ktItemWeakRef point = document.AddPoint(centre, HBReal(0.0));
    view->PlacePointLabel(point, centre);
    const ktItemLock<ktLabel> label(document.FindLabelForPoint(point));
    ASSERT_TRUE(label);
    const s_point at = label->GetAttachedPosition(false);
    EXPECT_GT(at.x.GetValue(), centre.x.GetValue());
}

TEST_F(GalleryImportTest, DataTheReaderRefusesLeaveNoStepAndNoNewName) {
    ASSERT_NE(OpenAndPaint(), nullptr);
    gallery->answer = ktGalleryFigure{{'n', 'o', 't', ' ', 'x', 'm', 'l'}, wxS("Broken.qb")};
    Choose("FILE_LOAD_FIGURE_FROM_DB");
    EXPECT_FALSE(document.GetCommandProcessor()->CanUndo()) << "no step for nothing imported";
    EXPECT_NE(document.GetFilename(), wxS("Broken.qb"));
    EXPECT_FALSE(runner->shown.empty()) << "the refusal is told";
    // A cancelled browser changes nothing either.
    gallery->answer.reset();
    Choose("FILE_LOAD_FIGURE_FROM_DB");
    EXPECT_FALSE(document.GetCommandProcessor()->CanUndo());
    // Without gallery services the command is disabled and says why.
    ktFigureGalleryServices::Install(nullptr);
    EXPECT_EQ(view->GetDisabledReason(CommandId("FILE_LOAD_FIGURE_FROM_DB")),
              wxS("The figure gallery is not part of the program yet."));
    ktFigureGalleryServices::Install(gallery);
    EXPECT_EQ(view->GetDisabledReason(CommandId("FILE_LOAD_FIGURE_FROM_DB")), wxString());
}

}  // namespace
}  // namespace qb::drawview_window_test
