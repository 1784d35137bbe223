// The save dialog's category list over a gallery file made from the project's schema: depth
// first, each level in name order without regard to case, indented three spaces a level.

#include <gtest/gtest.h>

#include "repository/save/gallery_categories.h"
#include "repository/tests/gallery_fixture.h"

namespace qb::test_gallery_save {
namespace {

// Each test here writes category rows straight into the fixture's file with Exec, reads them back
// through the repository that Open returns, and compares the whole list with ListCategoryChoices'
// labels and ids. The index test at the end works on a hand-made list and needs no gallery.
class CategoryListTest : public test_gallery::GalleryFixture {};

std::vector<std::string> Labels(const std::vector<ktCategoryChoice>& choices) {
    std::vector<std::string> labels;
    for (const ktCategoryChoice& choice : choices) labels.emplace_back(choice.label.utf8_str());
    return labels;
}

TEST_F(CategoryListTest, CategoriesComeDepthFirstInNameOrderIgnoringCaseIndentedByLevel) {
    // Inserted out of order; "c" gets children, "B" a grandchild.
    Exec("INSERT INTO categories (id,name,parentId,fullPath) VALUES "
         "(1,'c',0,'/'),(2,'a',0,'/'),(3,'B',0,'/'),(4,'Zeta',1,'/c/'),(5,'alpha',1,'/c/'),"
         "(6,'Right',3,'/B/'),(7,'Deep',6,'/B/Right/');");
    // Plain byte order would put "B" before "a" and "Zeta" before "alpha". A top category already
    // has three spaces, so "Deep", two levels below "B", has nine.
    const std::vector<ktCategoryChoice> choices = ListCategoryChoices(Open());
    EXPECT_EQ(Labels(choices), (std::vector<std::string>{"   a", "   B", "      Right", "         Deep", "   c",
                                                         "      alpha", "      Zeta"}));
    // The ids must move with their labels: "B", "Right" and "Deep" are 3, 6 and 7.
    std::vector<std::int32_t> ids;
    for (const ktCategoryChoice& choice : choices) ids.push_back(choice.id);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{2, 3, 6, 7, 1, 5, 4}));
}

TEST_F(CategoryListTest, NamesThatDifferOnlyInCaseAreAllListed) {
    Exec("INSERT INTO categories (id,name,parentId,fullPath) VALUES (1,'Lines',0,'/'),(2,'lines',0,'/'),"
         "(3,'LINES',0,'/');");
    const std::vector<ktCategoryChoice> choices = ListCategoryChoices(Open());
    ASSERT_EQ(choices.size(), 3u) << "each is a category of its own, with figures of its own";
    // The names tie once case is ignored; the expected order is then that of their ids.
    EXPECT_EQ(Labels(choices), (std::vector<std::string>{"   Lines", "   lines", "   LINES"}));
}

TEST_F(CategoryListTest, AGalleryThatCannotBeOpenedOffersNothing) {
    runner->answers.push_back(wxOK);
    ktLocalFigureRepository missing(false, wxString::FromUTF8((folder / "missing.db").string()));
    EXPECT_TRUE(ListCategoryChoices(missing).empty());
    // SQLite's plain open creates a missing file, which would leave an empty gallery behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "missing.db")) << "the gallery is never created";
}

TEST(CategoryChoiceIndex, TheCategorysOwnEntryElseTheFirstElseNone) {
    const std::vector<ktCategoryChoice> choices{{4, wxS("   a")}, {9, wxS("   b")}};
    EXPECT_EQ(CategoryChoiceIndex(choices, 9), 1);
    EXPECT_EQ(CategoryChoiceIndex(choices, 4), 0);
    // No entry has id 0 or 77, so both fall back to index 0; only an empty list gives -1, which is
    // wxNOT_FOUND.
    EXPECT_EQ(CategoryChoiceIndex(choices, 0), 0);
    EXPECT_EQ(CategoryChoiceIndex(choices, 77), 0);
    EXPECT_EQ(CategoryChoiceIndex({}, 4), -1);
}

}  // namespace
}  // namespace qb::test_gallery_save
