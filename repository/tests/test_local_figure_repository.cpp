// The local gallery on real files made from the project's schema: opening, storing,
// listing, searching, counting and changing, with every row checked through the sqlite3
// C API, and the hostile cases (missing file or column, text that looks like SQL,
// pictures that are no PNG or too large).

#include "repository/tests/gallery_fixture.h"
#include "repository/user_gallery.h"

#include <wx/msgdlg.h>

namespace qb::test_gallery {
namespace {

// Two different strings of 32 hexadecimal digits. Where a test needs two figures it can tell apart
// by content it gives each its own; figures stored with one and the same hash still count as
// separate rows.
const char* const kHashA = "0123456789abcdef0123456789abcdef";
const char* const kHashB = "fedcba9876543210fedcba9876543210";

using LocalGalleryTest = GalleryFixture;

// The absent file is looked for again after the constructor has run, because SQLite's plain open
// call creates a missing file and would leave an empty gallery behind. Listing and searching then
// return false, while the count is 0 and the path is empty, so a caller learns of the failure from
// the bool results and from the single message.
TEST_F(LocalGalleryTest, AMissingOrDamagedFileIsNamedInItsMessageAndAnswersNothing) {
    const std::string missing = (folder / "absent.db").string();
    ktLocalFigureRepository absent(false, wxString::FromUTF8(missing));
    EXPECT_FALSE(absent.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(missing)) << "a missing gallery is not created";
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_EQ(runner->shown[0].caption, wxS("Message"));
    EXPECT_EQ(runner->shown[0].message, wxS("The figure gallery \"") + wxString::FromUTF8(missing) +
                                            wxS("\" could not be opened: the file is missing or cannot be read."));
    ktRepositoryEntries entries;
    EXPECT_FALSE(absent.GetCategories(entries, 0));
    EXPECT_FALSE(absent.Search(entries, wxS("x")));
    EXPECT_EQ(absent.CountFigures(0), 0);
    EXPECT_TRUE(absent.GetCategoryPath(1).empty());

    // A file whose table lacks a column a statement names, and one that is no database:
    // damaged, and with no shipped gallery to put back, said so.
    std::string schema = SchemaText();
    // The 18 characters are four spaces, the 8 of the name, one space and the 5 of "TEXT,". The
    // line break stays as an empty line, which SQL ignores. If the schema stops holding this exact
    // line, find returns npos and replace throws std::out_of_range, so the test fails instead of
    // running on an undamaged table.
    schema.replace(schema.find("    hashCode TEXT,\n"), 18, "");
    const std::string lackingColumn = (folder / "damaged.db").string();
    MakeGallery(lackingColumn, schema);
    const std::string text = (folder / "text.db").string();
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the gallery opens the file.
    std::ofstream(text) << "not a database";
    for (const std::string& damaged : {lackingColumn, text}) {
        // Cleared for each file, since the check below wants exactly one message per gallery and
        // the runner still holds those of the earlier ones.
        runner->shown.clear();
        ktLocalFigureRepository gallery(false, wxString::FromUTF8(damaged));
        EXPECT_FALSE(gallery.IsOpen()) << damaged;
        ASSERT_EQ(runner->shown.size(), 1u) << damaged;
        EXPECT_EQ(runner->shown[0].message,
                  wxS("The figure gallery \"") + wxString::FromUTF8(damaged) + wxS("\" is damaged and cannot be read."));
    }
}

// Detached is a different state from failing to open: with true as first argument and no path, the
// calls that return a bool report success, lists stay empty, numbers are 0 and the user is told
// nothing. A caller can therefore go on without asking whether there is a local gallery.
TEST_F(LocalGalleryTest, ADetachedGallerySucceedsDoingNothing) {
    ktLocalFigureRepository detached(true);
    ktRepositoryEntries entries;
    std::unique_ptr<ktRepositoryFigure> figure;
    EXPECT_TRUE(detached.GetCategories(entries, 0));
    EXPECT_TRUE(detached.GetFigures(entries, 0));
    EXPECT_TRUE(detached.GetFigureWithId(figure, 1));
    EXPECT_TRUE(detached.Search(entries, wxS("a")));
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(detached.CountFigures(0), 0);
    EXPECT_EQ(detached.FindFigure(wxS("a"), 0, true), 0);
    EXPECT_TRUE(detached.GetCategoryPath(1).empty());
    EXPECT_TRUE(runner->shown.empty());
}

TEST_F(LocalGalleryTest, StoringAFigureMakesItsCategoriesTopDownWithItsThreePictures) {
    ktLocalFigureRepository& gallery = Open();
    ASSERT_TRUE(gallery.IsOpen());
    ktRepositoryFigure figure = Figure(wxS("Isosceles"), wxS("/Triangles/Right/"), kHashA);
    ASSERT_TRUE(gallery.addFigureToRepository(figure, true));
    // The first part of the path gets id 1 and the second id 2 with parentId 1; 0 as parentId
    // means the top level. A category's fullPath is the place it lies in, without its own name:
    // Right has "/Triangles/", not "/Triangles/Right/".
    EXPECT_EQ(Column("SELECT name || '|' || parentId || '|' || fullPath FROM categories ORDER BY id"),
              (std::vector<std::string>{"Triangles|0|/", "Right|1|/Triangles/"}));
    // A figure's fullPath, unlike a category's, includes the category that holds it, and
    // categoryId is the id of the last part, here 2. The 1 in userCreated comes from the second
    // argument of addFigureToRepository.
    EXPECT_EQ(Column("SELECT name || '|' || categoryId || '|' || fullPath || '|' || userCreated || '|' || hashCode "
                     "FROM figures"),
              (std::vector<std::string>{"Isosceles|2|/Triangles/Right/|1|" + std::string(kHashA)}));
    // quote() turns a NULL into the word NULL. Joining the bare columns with || would give NULL
    // for the whole expression and hide which of them was unset.
    EXPECT_EQ(Column("SELECT quote(figureData) || quote(lastUpdated) FROM figures"),
              (std::vector<std::string>{"NULLNULL"}));
    // Full, half and quarter size, all PNG.
    const struct {
        const char* column;
        int width, height;
    } pictures[] = {{"imageData", 80, 40}, {"smallImageData", 40, 20}, {"thumbnailImageData", 20, 10}};
    // The sizes are read from the stored bytes themselves, so this also shows that each column
    // holds a PNG: 80 x 40, halved to 40 x 20 and halved again to 20 x 10.
    for (const auto& p : pictures) {
        int width = 0, height = 0;
        EXPECT_TRUE(ReadPngSize(Blob(std::string("SELECT ") + p.column + " FROM figures"), width, height));
        EXPECT_EQ(wxSize(width, height), wxSize(p.width, p.height)) << p.column;
    }
    EXPECT_EQ(Blob("SELECT clipboardData FROM figures"), figure.clipboardData);

    // A second figure in the same place creates nothing more.
    ktRepositoryFigure second = Figure(wxS("Scalene"), wxS("/Triangles/Right/"), kHashB);
    ASSERT_TRUE(gallery.addFigureToRepository(second, false));
    EXPECT_EQ(Column("SELECT COUNT(*) FROM categories"), std::vector<std::string>{"2"});
    // GetCategoryPath gives the category's own path with its name at the end and no closing slash,
    // while the fullPath columns end in one. Code that compares the two has to add or remove that
    // slash.
    EXPECT_EQ(gallery.GetCategoryPath(2), wxS("/Triangles/Right"));
    EXPECT_EQ(gallery.GetCategoryPath(1), wxS("/Triangles"));

    // Listed with their thumbnails; read back in full.
    ktRepositoryEntries listed;
    ASSERT_TRUE(gallery.GetFigures(listed, 2));
    ASSERT_EQ(listed.size(), 2u);
    // The list holds entries by their base class, so the figure's own fields need the cast. The
    // assertion below ends the test before a null pointer is used.
    auto* first = dynamic_cast<ktRepositoryFigure*>(listed[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, wxS("Isosceles"));
    EXPECT_TRUE(first->userCreated);
    EXPECT_EQ(first->image.GetSize(), wxSize(20, 10));
    std::unique_ptr<ktRepositoryFigure> full;
    // The listing gave the 20 x 10 thumbnail for the same row; reading it by its id gives the 80 x
    // 40 picture and the clipboard data as they were stored.
    ASSERT_TRUE(gallery.GetFigureWithId(full, first->localId));
    EXPECT_EQ(full->image.GetSize(), wxSize(80, 40));
    EXPECT_EQ(full->clipboardData, figure.clipboardData);
    // An id that no row has is a failure with a message, not an empty success. In a detached
    // gallery the same call returns true.
    EXPECT_FALSE(gallery.GetFigureWithId(full, 999));
    EXPECT_EQ(runner->shown.back().message, wxS("failure in GetFigureWithId"));
}

TEST_F(LocalGalleryTest, AFigureWithoutAPathTakesItsCategorysAndOneAtTheTopIsKeptWithoutACategory) {
    ktLocalFigureRepository& gallery = Open();
    ASSERT_TRUE(gallery.addCategoryWithPath(wxS("/Circles")));
    ktRepositoryFigure placed = Figure(wxS("Unit"), wxString(), kHashA);
    // The path is left empty, so the category id is all that tells where the figure belongs. The
    // id 1 is that of Circles, the first category made in this gallery, and the stored path
    // becomes "/Circles/".
    placed.categoryId = 1;
    ASSERT_TRUE(gallery.addFigureToRepository(placed, true));
    EXPECT_EQ(Column("SELECT categoryId || fullPath FROM figures"), std::vector<std::string>{"1/Circles/"});

    ktRepositoryFigure top = Figure(wxS("Loose"), wxS("/"), kHashB);
    ASSERT_TRUE(gallery.addFigureToRepository(top, true));
    // The path "/" has no part that could name a category, so the row gets -1 as its categoryId.
    // The store still returns true, although a message was shown on the way, so a message alone
    // does not mean that the figure was lost.
    EXPECT_EQ(Column("SELECT categoryId FROM figures WHERE name = 'Loose'"), std::vector<std::string>{"-1"});
    ASSERT_FALSE(runner->shown.empty());
    EXPECT_EQ(runner->shown.back().caption, wxS("Message")) << "the database's own error text";
}

TEST_F(LocalGalleryTest, AFailedStoreLeavesNoCategoryBehind) {
    // The trigger is part of the database file, so it also acts on the statements the gallery
    // runs. It refuses rows in figures alone and lets categories through, which makes the store
    // fail at the figure; the count of 0 at the end shows that neither A nor B outlives that
    // failure.
    Exec("CREATE TRIGGER refuse BEFORE INSERT ON figures BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    ktLocalFigureRepository& gallery = Open();
    ktRepositoryFigure figure = Figure(wxS("F"), wxS("/A/B/"), kHashA);
    EXPECT_FALSE(gallery.addFigureToRepository(figure, true));
    EXPECT_EQ(runner->shown.back().message, wxS("failure in addFigureToRepository"));
    EXPECT_EQ(Column("SELECT COUNT(*) FROM categories"), std::vector<std::string>{"0"});
}

TEST_F(LocalGalleryTest, SameNamesShowOnceWhenEqualAndAreToldApartWhenTheUserMadeOne) {
    Exec("INSERT INTO categories (id, name, parentId, fullPath) VALUES (1, 'Shapes', 0, '/')");
    // The values are name, categoryId, hashCode and userCreated. Equal name and hash make one
    // entry. With different hashes both stay, and "(local)" marks the one the user made: aa
    // shipped and bb the user's give "Square" and "Square (local)". When the user made both, one
    // of them is marked, and when both were shipped neither is.
    const struct {
        const char* rows;
        std::vector<std::string> names;
    } cases[] = {
        {"('Square', 1, 'aa', 0), ('Square', 1, 'aa', 0)", {"Square"}},
        {"('Square', 1, 'aa', 0), ('Square', 1, 'bb', 1)", {"Square", "Square (local)"}},
        {"('Square', 1, 'aa', 1), ('Square', 1, 'bb', 1)", {"Square (local)", "Square"}},
        {"('Square', 1, 'aa', 0), ('Square', 1, 'bb', 0)", {"Square", "Square"}},
    };
    for (const auto& c : cases) {
        // The rows of the round before would join this one's comparison, so the table is emptied
        // first. The category with id 1 stays for all rounds.
        Exec("DELETE FROM figures");
        Exec(std::string("INSERT INTO figures (name, categoryId, hashCode, userCreated) VALUES ") + c.rows);
        ktRepositoryEntries entries;
        ASSERT_TRUE(Open().GetFigures(entries, 1));
        std::vector<std::string> names;
        for (const auto& entry : entries) names.push_back(std::string(entry->name.utf8_str()));
        EXPECT_EQ(names, c.names) << c.rows;
    }
    // Of equal figures the later row stays.
    Exec("DELETE FROM figures");
    // The ids are given by hand, with a gap, so that the surviving row can be recognised: of 5 and
    // 9 the entry must carry 9.
    Exec("INSERT INTO figures (id, name, categoryId, hashCode) VALUES (5, 'Square', 1, 'aa'), (9, 'Square', 1, 'aa')");
    ktRepositoryEntries entries;
    ASSERT_TRUE(Open().GetFigures(entries, 1));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->localId, 9);
}

TEST_F(LocalGalleryTest, SearchFindsWordsInTextsAndCategoryNamesNewestFirstAndTakesTextAsData) {
    ktLocalFigureRepository& gallery = Open();
    const wxString awkward[] = {wxS("O'Brien's \"kite\""), wxS("100% _done_"), wxS("a; DROP TABLE figures; --")};
    for (const wxString& name : awkward) {
        ktRepositoryFigure figure = Figure(name, wxS("/Quadrilaterals/"), kHashA);
        ASSERT_TRUE(gallery.addFigureToRepository(figure, true));
    }
    ktRepositoryFigure circle = Figure(wxS("Circle"), wxS("/Round/"), kHashB);
    ASSERT_TRUE(gallery.addFigureToRepository(circle, true));
    // The three awkward names and the circle make 4. The count can be read at all because the name
    // containing DROP TABLE was stored as a value and did not run as a statement.
    EXPECT_EQ(Column("SELECT COUNT(*) FROM figures"), std::vector<std::string>{"4"});
    // Looking each name up again shows that the quotes, the percent sign and the semicolon came
    // back as they went in. Category 1 is Quadrilaterals, made with the first of the figures.
    for (const wxString& name : awkward) EXPECT_NE(gallery.FindFigure(name, 1, true), 0) << name;

    // A figure is found when one of the words occurs in it, regardless of case: "round" finds
    // Circle through its category Round. As wildcards, "O_Brien" would match the apostrophe in
    // O'Brien and "100_" would match "100%", so both must find nothing. Results run from the
    // newest row back, hence the reversed order for "quadrilaterals". An empty text succeeds with
    // an empty list.
    const struct {
        const char* text;
        std::vector<std::string> names;
    } cases[] = {
        {"kite", {"O'Brien's \"kite\""}},
        {"100%", {"100% _done_"}},
        // "%" and "_" are letters to find, not wildcards that match every figure or any letter.
        {"%", {"100% _done_"}},
        {"_", {"100% _done_"}},
        {"O_Brien", {}},
        {"100_", {}},
        {"\\", {}},
        {"DROP TABLE", {"a; DROP TABLE figures; --"}},
        {"round", {"Circle"}},                                            // the category's name
        {"kite  circle", {"Circle", "O'Brien's \"kite\""}},               // two spaces: no empty word
        {"quadrilaterals", {"a; DROP TABLE figures; --", "100% _done_", "O'Brien's \"kite\""}},
        {"", {}},
        {"nothing", {}},
    };
    for (const auto& c : cases) {
        ktRepositoryEntries entries;
        ASSERT_TRUE(gallery.Search(entries, wxString::FromUTF8(c.text)));
        std::vector<std::string> names;
        for (const auto& entry : entries) names.push_back(std::string(entry->name.utf8_str()));
        EXPECT_EQ(names, c.names) << c.text;
    }
}

TEST_F(LocalGalleryTest, FindingAFigureByNameIsExactButCategoryNamesMatchPatterns) {
    ktLocalFigureRepository& gallery = Open();
    ktRepositoryFigure figure = Figure(wxS("abc"), wxS("/Triangle/"), kHashA);
    ASSERT_TRUE(gallery.addFigureToRepository(figure, true));
    // FindFigure returns 0 for no match. Wildcards and letter case are taken literally, and the
    // last argument must agree with how the figure was stored: it went in as the user's, so asking
    // with false finds nothing.
    EXPECT_NE(gallery.FindFigure(wxS("abc"), 1, true), 0);
    EXPECT_EQ(gallery.FindFigure(wxS("a_c"), 1, true), 0) << "replacing it would delete another figure";
    EXPECT_EQ(gallery.FindFigure(wxS("ABC"), 1, true), 0);
    EXPECT_EQ(gallery.FindFigure(wxS("abc"), 1, false), 0);
    // Of the two category checks, the one by name under a parent takes "_" as any one letter and
    // ignores case, while the one by path needs the exact text.
    EXPECT_TRUE(gallery.CategoryNameExists(wxS("tri_ngle"), 0));
    EXPECT_TRUE(gallery.CategoryNameExists(wxS("TRIANGLE"), 0));
    EXPECT_FALSE(gallery.CategoryNameExists(wxS("Square"), 0));
    EXPECT_TRUE(gallery.CategoryExists(wxS("/Triangle")));
    EXPECT_FALSE(gallery.CategoryExists(wxS("/triangle")));
}

TEST_F(LocalGalleryTest, CountsSumOverSubcategoriesAndOnlyTheUsersFiguresUntilAskedForAll) {
    ktLocalFigureRepository& gallery = Open();
    // The categories come out as T = 1, R = 2 and S = 3. A category with subcategories counts
    // those and leaves out its own figures: T has b in R and d in S, so 2, without a. R has no
    // subcategories and counts its own, which is b alone, because c is not the user's.
    const struct {
        const char* name;
        const char* path;
        bool user;
    } figures[] = {{"a", "/T/", true}, {"b", "/T/R/", true}, {"c", "/T/R/", false}, {"d", "/T/S/", true}};
    for (const auto& f : figures) {
        ktRepositoryFigure figure = Figure(wxString::FromUTF8(f.name), wxString::FromUTF8(f.path), kHashA);
        ASSERT_TRUE(gallery.addFigureToRepository(figure, f.user));
    }
    EXPECT_EQ(gallery.CountFigures(1), 2) << "T's own figure a is not counted beside its subcategories";
    EXPECT_EQ(gallery.CountFigures(2), 1);
    // The setting holds for the counts that follow, so the two expectations above must come first.
    // Now c counts as well: 2 in R and 1 in S make 3, and the top level gets the same 3 from T.
    gallery.SetCountAllFigures();
    EXPECT_EQ(gallery.CountFigures(1), 3);
    EXPECT_EQ(gallery.CountFigures(0), 3);
}

TEST_F(LocalGalleryTest, DeletingACategoryTakesItsSubtreeAndFiguresButNeverTheTopLevel) {
    ktLocalFigureRepository& gallery = Open();
    // The deepest path comes first and makes A, B and C with ids 1, 2 and 3; the next two find
    // their categories in place, and Z gets 4. Each of the four then holds one figure.
    for (const char* path : {"/A/B/C/", "/A/B/", "/A/", "/Z/"}) {
        ktRepositoryFigure figure = Figure(wxS("f"), wxString::FromUTF8(path), kHashA);
        ASSERT_TRUE(gallery.addFigureToRepository(figure, true));
    }
    // 0 is the parentId of top-level rows and no category's own id. Treated as one it would take
    // the whole gallery along, so the call succeeds and leaves all 4 categories.
    ASSERT_TRUE(gallery.DeleteCategory(0));
    EXPECT_EQ(Column("SELECT COUNT(*) FROM categories"), std::vector<std::string>{"4"});
    ASSERT_TRUE(gallery.DeleteCategory(2));  // B, two levels deep with C below it
    EXPECT_EQ(Column("SELECT name FROM categories ORDER BY id"), (std::vector<std::string>{"A", "Z"}));
    EXPECT_EQ(Column("SELECT fullPath FROM figures ORDER BY id"), (std::vector<std::string>{"/A/", "/Z/"}));
}

TEST_F(LocalGalleryTest, MovingAndRenamingKeepEveryPathRight) {
    ktLocalFigureRepository& gallery = Open();
    // Made in this order, X, Y and Z have the ids 1, 2 and 3, which the calls below use.
    for (const char* name : {"X", "Y", "Z"}) ASSERT_TRUE(gallery.AddCategory(wxString::FromUTF8(name), 0));
    ktRepositoryFigure figure = Figure(wxS("f"), wxS("/X/"), kHashA);
    ASSERT_TRUE(gallery.addFigureToRepository(figure, true));
    // X into Y, then Y into Z: X must end under /Z/Y/, though Z was made after X.
    ASSERT_TRUE(gallery.SetCategoryToMove(1));
    ASSERT_TRUE(gallery.MoveMarkedInto(2));
    ASSERT_TRUE(gallery.SetCategoryToMove(2));
    ASSERT_TRUE(gallery.MoveMarkedInto(3));
    EXPECT_EQ(Column("SELECT fullPath || name FROM categories ORDER BY id"),
              (std::vector<std::string>{"/Z/Y/X", "/Z/Y", "/Z"}));
    EXPECT_EQ(Column("SELECT fullPath FROM figures"), std::vector<std::string>{"/Z/Y/X/"});
    EXPECT_EQ(gallery.GetCategoryPath(1), wxS("/Z/Y/X"));

    // Never below itself; both marks: the category moves, and both marks go.
    ASSERT_TRUE(gallery.SetCategoryToMove(3));
    // Category 1 now lies under /Z/Y/, so moving Z there would make a ring cut off from the top
    // level. The parentId of 0 checked next shows that the refusal changed nothing.
    EXPECT_FALSE(gallery.MoveMarkedInto(1));
    EXPECT_EQ(Column("SELECT parentId FROM categories WHERE id = 3"), std::vector<std::string>{"0"});
    ASSERT_TRUE(gallery.AddCategory(wxS("W"), 0));
    ASSERT_TRUE(gallery.SetCategoryToMove(1));
    // The marked figure lies in the marked category. The path "/W/X/" shows that it merely went
    // along with X; moved by its own mark it would be at "/W/".
    ASSERT_TRUE(gallery.SetFigureToMove(1));
    ASSERT_TRUE(gallery.MoveMarkedInto(4));
    EXPECT_EQ(Column("SELECT parentId FROM categories WHERE id = 1"), std::vector<std::string>{"4"});
    EXPECT_EQ(Column("SELECT fullPath FROM figures"), std::vector<std::string>{"/W/X/"});
    EXPECT_FALSE(gallery.MoveMarkedInto(3)) << "no mark left";

    // A figure moved takes its new place's path; a renamed category renames every path.
    ASSERT_TRUE(gallery.SetFigureToMove(1));
    ASSERT_TRUE(gallery.MoveMarkedInto(3));
    EXPECT_EQ(Column("SELECT fullPath FROM figures"), std::vector<std::string>{"/Z/"});
    // Y (id 2) and the figure both lie directly in category 3, so the new name has to reach the
    // stored paths of subcategories and figures alike.
    ASSERT_TRUE(gallery.RenameCategory(3, wxS("Zed")));
    EXPECT_EQ(Column("SELECT fullPath FROM categories WHERE id = 2"), std::vector<std::string>{"/Zed/"});
    EXPECT_EQ(Column("SELECT fullPath FROM figures"), std::vector<std::string>{"/Zed/"});
    ASSERT_TRUE(gallery.RenameFigure(1, wxS("g")));
    ASSERT_TRUE(gallery.DeleteFigure(1));
    EXPECT_EQ(Column("SELECT COUNT(*) FROM figures"), std::vector<std::string>{"0"});
}

TEST_F(LocalGalleryTest, PicturesThatAreNoPngOrTooLargeGiveEmptyImages) {
    // The bytes do not begin with the PNG signature. Category 0 is used so that the listing of the
    // top level below returns this row.
    Exec("INSERT INTO figures (name, categoryId, thumbnailImageData) VALUES ('text', 0, X'3c3f786d6c')");
    // A PNG header that declares 100000 x 100000 pixels, and nothing after it.
    std::vector<unsigned char> huge = PngOfSize(2, 2);
    // A PNG holds its width in bytes 16 to 19 and its height in bytes 20 to 23, highest byte
    // first: 0x000186a0 is 65536 + 134 * 256 + 160 = 100000.
    huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x86, huge[19] = 0xa0;
    huge[20] = 0x00, huge[21] = 0x01, huge[22] = 0x86, huge[23] = 0xa0;
    int width = 0, height = 0;
    // Reading the size succeeds although decoding must fail. wxImage keeps three bytes per pixel,
    // so a picture of this size would need about 30 GB, and the declared size has to be judged
    // before the pixels are unpacked.
    ASSERT_TRUE(ReadPngSize(huge, width, height));
    EXPECT_EQ(width, 100000);
    EXPECT_FALSE(DecodePng(huge).IsOk());
    ktRepositoryEntries entries;
    ASSERT_TRUE(Open().GetFigures(entries, 0));
    // A picture that cannot be decoded does not cost the figure its place in the list; the entry
    // comes without an image.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_FALSE(entries[0]->image.IsOk());
}

TEST(CharacterReferences, DecodeExactlySevenCharacterHexReferencesToPrintableCharacters) {
    // The form decoded is "&#x", three digits and ";", seven characters in all. In "&#xe9;xx" the
    // seventh character is an x, so the text stays. Text of the right shape with digits that are
    // not hexadecimal is removed and sets the flag, while "&#x000;" is left standing without
    // setting it.
    const struct {
        const wchar_t* text;
        const wchar_t* decoded;
        bool bad;
    } cases[] = {
        {L"caf&#x0e9;", L"caf\u00e9", false},
        {L"&#x3c0; r", L"\u03c0 r", false},
        {L"&#xe9;xx", L"&#xe9;xx", false},           // two digits stay
        {L"&#233;abc", L"&#233;abc", false},         // decimal stays
        {L"&#x0e9", L"&#x0e9", false},               // six characters: never changed
        {L"a&#xzz1;b", L"ab", true},                 // not hexadecimal: dropped, said once
        {L"x&#x000;y&#x00a;", L"x&#x000;y\n", false},  // no control characters but line breaks
    };
    for (const auto& c : cases) {
        bool bad = false;
        EXPECT_EQ(DecodeCharacterReferences(c.text, &bad), wxString(c.decoded)) << c.text;
        EXPECT_EQ(bad, c.bad) << c.text;
    }
}

TEST_F(LocalGalleryTest, TheUsersCopyIsMadeOnceFromTheShippedGallery) {
    const std::string data = (folder / "data").string();
    wxString previous;
    // The variable belongs to the whole process, so its old value, or the fact that it was unset,
    // is kept and put back at the end. The checks in between are EXPECTs, which go on after a
    // failure, so the lines that put it back are still reached.
    const bool hadPrevious = wxGetEnv(wxS("XDG_DATA_HOME"), &previous);
    wxSetEnv(wxS("XDG_DATA_HOME"), wxString::FromUTF8(data));
    const wxString copy = UserGalleryPath(wxString::FromUTF8(path));
    EXPECT_EQ(copy, wxString::FromUTF8(data) + wxS("/quillaby/FigureGallery.db"));
    ktLocalFigureRepository users(false, copy);
    EXPECT_TRUE(users.IsOpen());
    EXPECT_TRUE(users.AddCategory(wxS("Mine"), 0));
    // The shipped path given here does not exist, so returning the same path shows that an
    // existing copy is used without needing its source. The line below reads the shipped file,
    // which has no category because "Mine" went into the copy.
    EXPECT_EQ(UserGalleryPath(wxS("/no/such/gallery.db")), copy) << "an existing copy is kept";
    EXPECT_EQ(Column("SELECT COUNT(*) FROM categories"), std::vector<std::string>{"0"}) << "the shipped file stays";
    if (hadPrevious) wxSetEnv(wxS("XDG_DATA_HOME"), previous);
    else wxUnsetEnv(wxS("XDG_DATA_HOME"));
}

}  // namespace
}  // namespace qb::test_gallery
