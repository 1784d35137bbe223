// The figure browser's arithmetic without a display: the grid of entry panels, the crumbs
// and their lines, the wheel, the merge of local and remote categories, and the file names
// made from figure names.

#include <gtest/gtest.h>

#include "repository/browser/browser_layout.h"
#include "repository/model/figure_file_name.h"

namespace qb {
namespace {

namespace bl = browser_layout;

TEST(BrowserGridTest, PanelsTakeTheWidestWidthAndEachRowItsTallestHeight) {
    // 600 pixels hold (600 - 40) / 250 = 2 columns of 280 pixels.
    const bl::GridLayout grid =
        bl::LayoutGrid({{250, 100}, {200, 140}, {250, 90}, {120, 60}, {250, 80}}, 600, 620);
    ASSERT_EQ(grid.panels.size(), 5u);
    const int x0 = (280 - 250) / 2 + 20;
    EXPECT_EQ(grid.panels[0], wxRect(x0, 20, 250, 140));
    EXPECT_EQ(grid.panels[1], wxRect(x0 + 280, 20, 250, 140));
    EXPECT_EQ(grid.panels[2], wxRect(x0, 170, 250, 90));
    EXPECT_EQ(grid.panels[3], wxRect(x0 + 280, 170, 250, 90));
    EXPECT_EQ(grid.panels[4], wxRect(x0, 270, 250, 80));
    // The virtual height reaches 20 pixels below the last row; the width is the dialog's.
    EXPECT_EQ(grid.virtualSize, wxSize(620, 80 + 20 + 270));
}

TEST(BrowserGridTest, NarrowAreasEmptyPagesAndZeroWidthsStillLayOut) {
    // Narrower than one panel plus 40: one column all the same.
    const bl::GridLayout narrow = bl::LayoutGrid({{250, 50}, {250, 60}}, 200, 210);
    ASSERT_EQ(narrow.panels.size(), 2u);
    EXPECT_EQ(narrow.panels[0].GetTopLeft(), wxPoint((160 - 250) / 2 + 20, 20));
    EXPECT_EQ(narrow.panels[1].y, 20 + 50 + 10);
    // An empty page (an empty category, a search without results) has no grid at all.
    const bl::GridLayout empty = bl::LayoutGrid({}, 600, 620);
    EXPECT_TRUE(empty.panels.empty());
    EXPECT_EQ(empty.virtualSize, wxSize(620, 40));
    // Panels without width (every picture missing) do not divide by zero.
    const bl::GridLayout flat = bl::LayoutGrid({{0, 10}, {0, 10}}, 600, 620);
    EXPECT_EQ(flat.panels.size(), 2u);
}

TEST(BrowserCrumbTest, LongNamesShowTheirFirstTenCharactersAndAnEllipsis) {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"Home", "Home"},
        {"Thirteen char", "Thirteen char"},           // 13: whole
        {"Fourteen chars", "Fourteen c..."},          // 14: cut
        {"Quadrilaterals and more", "Quadrilate..."}, // 23
        {"Right      triangles", "Right     ..."},    // trailing blanks kept
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bl::CrumbText(wxString::FromUTF8(c.text)), wxString::FromUTF8(c.shown)) << c.text;
        EXPECT_LE(bl::CrumbText(wxString::FromUTF8(c.text)).length(), 13u);
    }
}

TEST(BrowserCrumbTest, ATrailWiderThanItsRoomWrapsOntoFurtherLines) {
    const std::vector<wxSize> links{{40, 16}, {60, 16}, {50, 16}};
    const std::vector<wxSize> separators{{8, 16}, {8, 16}};
    // Enough room: one line, separators after each crumb but the last.
    const bl::CrumbLayout wide = bl::LayoutCrumbs(links, separators, 500);
    EXPECT_EQ(wide.links, (std::vector<wxPoint>{{0, 0}, {58, 0}, {136, 0}}));
    EXPECT_EQ(wide.separators, (std::vector<wxPoint>{{45, 0}, {123, 0}}));
    EXPECT_EQ(wide.size, wxSize(191, 16));
    // 120 pixels: the second crumb starts a second line, the third a third.
    const bl::CrumbLayout narrow = bl::LayoutCrumbs(links, separators, 120);
    EXPECT_EQ(narrow.links, (std::vector<wxPoint>{{0, 0}, {0, 21}, {0, 42}}));
    EXPECT_EQ(narrow.size.y, 42 + 16);
    // No crumbs: no trail.
    EXPECT_EQ(bl::LayoutCrumbs({}, {}, 100).size, wxSize(0, 0));
    // The room beside Go: the rest of the bar in the collection; centred in the gallery
    // unless the buttons reach near the middle.
    EXPECT_EQ(bl::CrumbAvailableWidth(true, 850, 300), 530);
    EXPECT_EQ(bl::CrumbAvailableWidth(false, 851, 10), 830);
    EXPECT_EQ(bl::CrumbAvailableWidth(false, 850, 405), 425);
}

TEST(BrowserWheelTest, ANotchScrollsSevenLinesWithinThePage) {
    EXPECT_EQ(bl::WheelScrollTarget(-120, 120, 0, 50), 7);
    EXPECT_EQ(bl::WheelScrollTarget(120, 120, 10, 50), 3);
    EXPECT_EQ(bl::WheelScrollTarget(120, 120, 3, 50), 0);
    EXPECT_EQ(bl::WheelScrollTarget(-240, 120, 45, 50), 50);
    EXPECT_EQ(bl::WheelScrollTarget(-120, 0, 4, 50), 4);
}

std::unique_ptr<ktRepositoryCategory> Category(const char* name, std::int32_t localId, std::int32_t remoteId,
                                               std::int32_t count, const char* path = "/") {
    auto category = std::make_unique<ktRepositoryCategory>();
    category->name = wxString::FromUTF8(name);
    category->localId = localId;
    category->remoteId = remoteId;
    category->numFigures = count;
    category->fullPath = wxString::FromUTF8(path);
    return category;
}

TEST(BrowserMergeTest, NamesakesBecomeOneEntryAndRemoteOnlyCategoriesAreCreatedLocally) {
    ktRepositoryEntries merged;
    merged.push_back(Category("Triangles", 3, -1, -1));
    merged.push_back(Category("Circles", 4, -1, 2));
    ktRepositoryEntries remote;
    auto triangles = Category("Triangles", 77, 12, 5);
    triangles->subcategories.push_back({wxS("Right"), 13});
    remote.push_back(std::move(triangles));
    remote.push_back(Category("Circles", 78, 14, 3));
    remote.push_back(Category("Conics", 79, 15, 0, "/Curves/"));
    remote.push_back(Category("triangles", 80, 16, 1));  // another name: case counts
    std::vector<wxString> created;
    bl::MergeCategories(merged, std::move(remote), created);

    ASSERT_EQ(merged.size(), 4u);
    const auto* t = dynamic_cast<ktRepositoryCategory*>(merged[0].get());
    EXPECT_EQ(t->remoteId, 12);
    EXPECT_EQ(t->otherId, 77);
    EXPECT_EQ(t->numFigures, 5);  // its own count was unknown
    ASSERT_EQ(t->subcategories.size(), 1u);
    EXPECT_EQ(t->subcategories[0].id, 13);
    EXPECT_EQ(dynamic_cast<ktRepositoryCategory*>(merged[1].get())->numFigures, 5);  // 2 + 3
    EXPECT_EQ(merged[2]->name, wxS("Conics"));
    EXPECT_EQ(created, (std::vector<wxString>{wxS("/Curves/Conics"), wxS("/triangles")}));

    // Once the gallery made them, the new entries take the local ids of their namesakes.
    merged[2]->localId = -1;
    ktRepositoryEntries local;
    auto conics = Category("Conics", 21, -1, -1);
    conics->categoryId = 21;
    local.push_back(std::move(conics));
    bl::AdoptLocalIds(merged, local);
    EXPECT_EQ(merged[2]->localId, 21);
    EXPECT_EQ(merged[2]->categoryId, 21);
}

TEST(FigureFileNameTest, GalleryNamesBecomePlainSafeFileNames) {
    struct Case {
        wxString name;
        const char* file;
    };
    const Case cases[] = {
        {wxS("Triangle"), "Triangle.qb"},
        {wxS("../../etc/x"), "etc_x.qb"},
        {wxS("..\\..\\windows\\x"), "windows_x.qb"},
        {wxS("/etc/passwd"), "etc_passwd.qb"},
        {wxS("a\tb\nc\x01") + wxString(wxUniChar(0x7f)), "a_b_c.qb"},
        {wxS(".hidden"), "hidden.qb"},
        {wxS("what? <this>: \"that\" | *"), "what_ _this__ _that.qb"},
        {wxS("..."), "Figure.qb"},
        {wxS(""), "Figure.qb"},
        {wxString::FromUTF8("Satz des Thales \xe2\x88\xa0"), "Satz des Thales \xe2\x88\xa0.qb"},
    };
    for (const Case& c : cases) EXPECT_EQ(FigureFileName(c.name, wxS(".qb")), wxString::FromUTF8(c.file)) << c.name;
    // Very long names are cut.
    EXPECT_EQ(FigureFileName(wxString('x', 300), wxS(".qb")).length(), 103u);
}

}  // namespace
}  // namespace qb
