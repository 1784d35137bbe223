// The page behind the figure in a draw view without a window: the page and printable
// rectangles from the document's page setup, the page outline, the grid copied from one
// rendered cell, the axes' grid settings, and the axis items kept in line with the view.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/line_items.h"
#include "engine/constraint/constraint_engine.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/figure/tests/figure_test_support.h"

namespace qb {
namespace test_page_and_grid {

using figure_test::HeadlessFigure;
// The recorded calls that start with the text.
std::vector<std::string> LinesStartingWith(const RecordingDC& dc, const std::string& start) {
    std::vector<std::string> found;
    for (const std::string& line : dc.GetLog()) {
        if (line.rfind(start, 0) == 0) found.push_back(line);
    }
    return found;
}

std::string Describe(const wxRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

TEST(PageGeometryTest, PageAndPrintableRectanglesFollowThePageSetup) {
    struct Case {
        const char* what;
        int orientation;
        int margin;
        const char* page;
        const char* printable;
    };
    const Case cases[] = {
        {"portrait A4, 25 mm margins", ktPageSetupData::kPortrait, 25, "0,0,211x298", "25,25,161x248"},
        {"landscape: the oriented size", ktPageSetupData::kLandscape, 25, "0,0,298x211", "25,25,248x161"},
        {"no margins: the printable area is the page", ktPageSetupData::kPortrait, 0, "0,0,211x298",
         "0,0,211x298"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessFigure figure;
        // One pixel per millimetre, no pan.
        figure.view.GetOwnTransform()->Reset();
        ktPageSetupData setup;
        setup.orientation = c.orientation;
        setup.marginLeft = setup.marginTop = setup.marginRight = setup.marginBottom = c.margin;
        figure.document.SetPageSetupData(setup);
        wxRect page;
        wxRect printable;
        ASSERT_TRUE(figure.view.GetPageDeviceRects(page, printable));
        EXPECT_EQ(Describe(page), c.page);
        EXPECT_EQ(Describe(printable), c.printable);
        EXPECT_EQ(Describe(figure.view.GetDrawRect(true)), c.page);
    }
    // Without a document there is no page.
    ktDrawView alone;
    wxRect page;
    wxRect printable;
    EXPECT_FALSE(alone.GetPageDeviceRects(page, printable));
    EXPECT_TRUE(alone.GetDrawRect(true).IsEmpty());
}

TEST(PageGeometryTest, TheBoundaryOutlinesThePageAndOnlyTheMarginsThatAreNotZero) {
    struct Case {
        const char* what;
        int left;
        int top;
        bool visible;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"no margins: the page's four lines",
         0,
         0,
         true,
         {"line 0,0 210,0", "line 210,0 210,297", "line 210,297 0,297", "line 0,297 0,0"}},
        {"left and top margins: two more",
         20,
         10,
         true,
         {"line 0,0 210,0", "line 210,0 210,297", "line 210,297 0,297", "line 0,297 0,0", "line 20,10 20,297",
          "line 20,10 210,10"}},
        {"not shown", 20, 10, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessFigure figure;
        figure.view.GetOwnTransform()->Reset();
        ktPageSetupData setup;
        setup.marginLeft = c.left;
        setup.marginTop = c.top;
        figure.document.SetPageSetupData(setup);
        ktDisplayProperties props;
        props.SetVisible(c.visible);
        figure.device.ClearLog();
        figure.view.DrawPageBoundary(figure.dc, props);
        std::vector<std::string> lines;
        for (const std::string& line : LinesStartingWith(figure.device, "line ")) {
            lines.push_back(line.substr(0, line.find(" pen=")));
        }
        EXPECT_EQ(lines, c.lines) << figure.device.GetLogText();
    }
}

// A figure whose page is 100 mm square at 96 dots per inch, the world origin at its centre.
class GridTest : public ::testing::Test {
protected:
    GridTest() {
        ktDisplayProperties::InitFactoryDefaults();
        ktPageSetupData setup;
        setup.paperSize = {100, 100};
        figure.document.SetPageSetupData(setup);
        figure.view.GetOwnTransform()->SetWorldOriginOnPage(s_point(HBReal(50.0), HBReal(50.0)));
        figure.view.GetGridProperties().SetVisible(true);
    }
    // Where the tile was copied: "bitmap x,y".
    std::vector<std::string> Bitmaps() {
        std::vector<std::string> copies;
        for (const std::string& line : LinesStartingWith(figure.device, "bitmap ")) {
            copies.push_back(line.substr(0, line.find(" pen=")));
        }
        return copies;
    }

    HeadlessFigure figure;
    const ktDisplayProperties props;
};

TEST_F(GridTest, TheGridIsOneRenderedCellCopiedOverTheRegion) {
    // The axes give the minor grid its automatic subdivisions.
    figure.document.AddAxes();
    figure.device.ClearLog();
    figure.view.DrawGrid(figure.dc, props, true);
    const double spacing = figure.view.GetGridSpacingX().GetValue();
    ASSERT_GT(spacing, 0.0);
    const wxBitmap& tile = figure.view.GetGridTile();
    ASSERT_TRUE(tile.IsOk());
    // One cell: the spacing in pixels (48 per world unit).
    EXPECT_EQ(tile.GetWidth(), static_cast<int>(spacing * 48.0 + 0.5));
    EXPECT_EQ(tile.GetHeight(), tile.GetWidth());
    EXPECT_FALSE(figure.view.IsGridDirty());

    // Copies aligned to the spacing, covering the page (378 pixels) with a cell to spare.
    const std::vector<std::string> copies = Bitmaps();
    ASSERT_FALSE(copies.empty());
    const int cells = static_cast<int>(378 / (spacing * 48.0)) + 1;
    EXPECT_GE(static_cast<int>(copies.size()), cells * cells);
    const wxPoint origin = figure.Device(0, 0);
    const std::string atOrigin = "bitmap " + std::to_string(origin.x) + "," + std::to_string(origin.y);
    EXPECT_NE(std::find(copies.begin(), copies.end(), atOrigin), copies.end()) << figure.device.GetLogText();

    // The cell carries its top and left edges in the major pen (a one-pixel pen puts the
    // right and bottom ones on the next cell's) and minor lines between, on white.
    const wxImage cell = tile.ConvertToImage();
    // Saved for review (the image handlers may have been cleaned up by an earlier test).
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    wxFileName::Mkdir("drawview-figure", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    cell.SaveFile("drawview-figure/grid_tile.png", wxBITMAP_TYPE_PNG);
    const auto white = [&cell](int x, int y) {
        return cell.GetRed(x, y) == 255 && cell.GetGreen(x, y) == 255 && cell.GetBlue(x, y) == 255;
    };
    EXPECT_FALSE(white(cell.GetWidth() / 2, 0));
    EXPECT_FALSE(white(0, cell.GetHeight() / 2));
    const int subdivisions = figure.view.GetGridSubdivisions().x;
    ASSERT_GT(subdivisions, 0) << "automatic subdivisions where they are 10 pixels apart";
    const int minor = cell.GetWidth() / subdivisions;
    EXPECT_FALSE(white(minor, cell.GetHeight() / 2 + 1));
    EXPECT_TRUE(white(minor / 2, minor / 2 + 1));

    // A second drawing copies the same cells again.
    figure.device.ClearLog();
    figure.view.DrawGrid(figure.dc, props, true);
    EXPECT_EQ(Bitmaps(), copies);
}

TEST_F(GridTest, NoGridWhenHiddenOrNarrowerThanTenPixels) {
    figure.view.GetGridProperties().SetVisible(false);
    figure.view.DrawGrid(figure.dc, props, true);
    EXPECT_TRUE(Bitmaps().empty());
    EXPECT_FALSE(figure.view.GetGridTile().IsOk());

    // A spacing frozen far below ten pixels a cell.
    figure.view.GetGridProperties().SetVisible(true);
    figure.view.DrawGrid(figure.dc, props, true);
    ASSERT_FALSE(Bitmaps().empty());
    figure.view.GetOwnTransform()->ZoomBy(1.0 / 64.0);
    figure.view.SetGridFrozen(true);
    figure.device.ClearLog();
    figure.view.DrawGrid(figure.dc, props, true);
    EXPECT_TRUE(Bitmaps().empty()) << figure.device.GetLogText();
}

TEST_F(GridTest, TheAxesGiveTheGridItsUnitsAndSubdivisions) {
    figure.document.AddAxes();
    ktItemWeakRef horizontal;
    ktItemWeakRef vertical;
    figure.document.GetAxes(horizontal, vertical);
    ASSERT_TRUE(horizontal.lock() && vertical.lock());
    ktItemLock<ktItem>(horizontal)->GetDisplayProperties().SetAxisUnits(2);
    ktItemLock<ktItem>(vertical)->GetDisplayProperties().SetAxisSubdivisions(4);
    struct Case {
        const char* what;
        ktItemWeakRef item;
        bool isAxis;
        int units;
        int subdivisions;
        int unitKind;
    };
    const int minorDefault = ktDisplayProperties().GetAxisSubdivisions(kMinorGridDisplayKind);
    const Case cases[] = {
        {"radians, the minor grid's subdivisions", horizontal, true, 2, minorDefault, 1},
        {"decimal with its own subdivisions", vertical, true, 0, 4, 2},
        {"no axis", figure.Point(1, 1), false, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int units = -1;
        int subdivisions = -1;
        int unitKind = -1;
        EXPECT_EQ(figure.view.GetAxisInfo(c.item, units, subdivisions, unitKind), c.isAxis);
        EXPECT_EQ(units, c.units);
        EXPECT_EQ(subdivisions, c.subdivisions);
        EXPECT_EQ(unitKind, c.unitKind);
    }
    // The grid follows: a radian spacing across, a decimal one up.
    figure.view.DrawGrid(figure.dc, props, true);
    const double across = figure.view.GetGridSpacingX().GetValue();
    const double up = figure.view.GetGridSpacingY().GetValue();
    EXPECT_NEAR(std::remainder(across / 3.141592653589793, 1.0 / 64.0), 0.0, 1e-9) << across;
    EXPECT_NE(across, up);
    EXPECT_EQ(figure.view.GetGridSubdivisions().y, 4);
}

TEST(SyncAxisItemsTest, TheAxisItemsExistAndFollowTheViewsAxesBlockWithoutAStep) {
    HeadlessFigure figure;
    figure.Point(1, 1);
    figure.document.Modify(false);
    const std::size_t entries = figure.document.GetCommandProcessor()->GetNames().size();
    const auto shown = [&figure] {
        ktItemWeakRef first;
        ktItemWeakRef second;
        figure.document.GetAxes(first, second);
        const auto lookup = figure.document.CreateItemLookup();
        EXPECT_TRUE(first.lock() && second.lock());
        const bool a = first.lock() && first.lock()->IsShown(*lookup, false);
        const bool b = second.lock() && second.lock()->IsShown(*lookup, false);
        EXPECT_EQ(a, b);
        return a;
    };
    figure.view.GetAxesProperties().SetVisible(false);
    figure.view.SyncAxisItems();
    EXPECT_FALSE(shown());
    figure.view.GetAxesProperties().SetVisible(true);
    figure.view.SyncAxisItems();
    EXPECT_TRUE(shown());
    // Twice changes nothing more: still the two axes.
    figure.view.SyncAxisItems();
    int axes = 0;
    class Count : public ktItemVisitor {
    public:
        explicit Count(int& n) : n_(n) {}
        void Visit(ktItem&, const ktItemWeakRef&) override {}
        void VisitLineAxis(ktLineAxis&, const ktItemWeakRef&) override { ++n_; }

    private:
        int& n_;
    } count(axes);
    figure.document.VisitItems(count, false);
    EXPECT_EQ(axes, 2);
    EXPECT_FALSE(figure.document.IsModified());
    EXPECT_EQ(figure.document.GetCommandProcessor()->GetNames().size(), entries);
}

}  // namespace test_page_and_grid
}  // namespace qb

namespace qb {
namespace test_page_and_grid {

TEST(EnvelopeDrawingTest, EachMemberIsDrawnAtEveryStepAndRecordedAsTheEnvelope) {
    HeadlessFigure figure;
    // A circle of radius 1 whose centre is held at (t, 0); the trace for t = -1, 0, 1.
    SymScalar t;
    ASSERT_TRUE(ktDoc::ParseVariableName(wxS("t"), t));
    const ktItemWeakRef centre = figure.Point(0, 0);
    bool accepted = false;
    figure.document.GetEngine()->AddCoordinates(figure.document.GetEngineObject(centre), t, SymScalar(0.0),
                                                accepted);
    ASSERT_TRUE(accepted);
    const ktItemWeakRef circle = figure.document.AddCircle(centre, figure.Point(0, 1));
    const ktItemWeakRef envelope = figure.document.AddTrace({circle}, t, HBReal(-1.0), HBReal(1.0), HBReal(3.0));
    ASSERT_TRUE(envelope.lock());
    figure.document.Recompute(false);
    figure.device.ClearLog();
    figure.Paint();
    std::vector<std::string> ellipses;
    for (const std::string& line : LinesStartingWith(figure.device, "ellipse ")) {
        ellipses.push_back(line.substr(0, line.find(" pen=")));
    }
    // The three members of the family: the centre a unit (48 pixels) left, at the origin
    // and a unit right, through the point (0, 1) where it stays (radius sqrt 2 off the
    // middle: a box of 136 pixels).
    const wxPoint c = figure.Device(0, 0);
    const auto box = [&c](int x, int y, int side) {
        return "ellipse " + std::to_string(c.x + x) + "," + std::to_string(c.y + y) + "," + std::to_string(side) +
               "x" + std::to_string(side);
    };
    for (const std::string& member : {box(-116, -68, 136), box(-48, -48, 96), box(-20, -68, 136)}) {
        EXPECT_NE(std::find(ellipses.begin(), ellipses.end(), member), ellipses.end())
            << member << "\n" << figure.device.GetLogText();
    }
    EXPECT_TRUE(figure.IsRecorded(envelope));
    EXPECT_GE(figure.RecordedBounds(envelope).width, 3 * 48);
}

}  // namespace test_page_and_grid
}  // namespace qb
