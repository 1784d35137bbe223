// Opening the user's copy of the gallery when something is in the way: another program
// holding the file locked (a second sqlite3 connection in a write transaction) is waited
// for, and then named as the cause; a damaged copy (bytes overwritten, cut short, a table
// missing a column) is offered the shipped gallery in its place, which Yes puts back while
// keeping the damaged file beside it; No leaves everything as it was.

#include <wx/msgdlg.h>

#include <chrono>
#include <thread>

#include "repository/tests/gallery_fixture.h"
#include "repository/user_gallery.h"

namespace qb::test_gallery {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const wxString kBusyMessage =
    wxS("The figure gallery cannot be opened because another program is using it. Close that "
        "program or wait until it "
        "has finished, then try again.");

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A second connection to the file inside a write transaction: what another program
// writing to the gallery looks like to this one.
class OtherProgram {
  public:
    explicit OtherProgram(const std::string& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &database_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(database_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~OtherProgram() {
        Finish();
        sqlite3_close(database_);
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;
    void Finish() {
        if (!finished_)
            EXPECT_EQ(sqlite3_exec(database_, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        finished_ = true;
    }

  private:
    sqlite3* database_ = nullptr;
    bool finished_ = false;
};

class GalleryOpeningTest : public GalleryFixture {
  protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        // The shipped gallery: two categories and enough figures to span many pages.
        shipped = folder / "shipped" / "FigureGallery.db";
        fs::create_directories(shipped.parent_path());
        MakeGallery(
            shipped.string(),
            SchemaText() +
                "INSERT INTO categories (id,name,parentId,fullPath) VALUES (1,'Circles',0,'/'),"
                "(2,'Triangles',0,'/');"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                "INSERT INTO figures (name,categoryId,imageData,fullPath) "
                "SELECT 'Figure ' || i, 1 + i % 2, randomblob(3000), '/' FROM n;");
        userCopy = folder / "user" / "FigureGallery.db";
        fs::create_directories(userCopy.parent_path());
        fs::copy_file(shipped, userCopy);
    }

    std::vector<wxString> TopCategories(ktLocalFigureRepository& gallery) {
        ktRepositoryEntries entries;
        EXPECT_TRUE(gallery.GetCategories(entries, 0));
        std::vector<wxString> names;
        for (const auto& entry : entries) names.push_back(entry->name);
        return names;
    }
    // The files beside the user's copy other than the copy itself.
    std::vector<fs::path> KeptFiles() const {
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(userCopy.parent_path()))
            if (entry.path() != userCopy) kept.push_back(entry.path());
        std::sort(kept.begin(), kept.end());
        return kept;
    }
    ktLocalFigureRepository OpenCopy() {
        return ktLocalFigureRepository(false, wxString(userCopy.wstring()),
                                       wxString(shipped.wstring()));
    }

    // Ways a copy gets damaged: a write cut short, bytes overwritten, a table of another
    // version of the program.
    struct Damage {
        const char* name;
        std::function<void(const fs::path&)> apply;
    };
    static std::vector<Damage> Damages() {
        return {
            {"header overwritten",
             [](const fs::path& file) {
                 std::string bytes = ReadBytes(file);
                 bytes.replace(0, 16, "not a gallery!!!");
                 WriteBytes(file, bytes);
             }},
            {"cut short",
             [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 3); }},
            {"a page zeroed",
             [](const fs::path& file) {
                 std::string bytes = ReadBytes(file);
                 bytes.replace(bytes.size() / 2 / 4096 * 4096, 4096, std::string(4096, '\0'));
                 WriteBytes(file, bytes);
             }},
            {"a column missing",
             [](const fs::path& file) {
                 fs::remove(file);
                 std::string schema = SchemaText();
                 schema.replace(schema.find("    hashCode TEXT,\n"), 18, "");
                 MakeGallery(file.string(), schema);
             }},
        };
    }

    fs::path shipped;
    fs::path userCopy;
};

// A write lock held by another program: the gallery waits for it, then says who is in
// the way. It is not taken for damage, so nothing is offered in its place.
TEST_F(GalleryOpeningTest, ALockedGalleryWaitsThenSaysAnotherProgramIsUsingIt) {
    OtherProgram other(userCopy.string());
    const Clock::time_point start = Clock::now();
    ktLocalFigureRepository gallery = OpenCopy();
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    EXPECT_FALSE(gallery.IsOpen());
    EXPECT_GE(waited.count(), ktLocalFigureRepository::kBusyTimeoutMs * 9 / 10)
        << "the lock is waited for";
    EXPECT_LT(waited.count(), ktLocalFigureRepository::kBusyTimeoutMs * 3);
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_EQ(runner->shown[0].message, kBusyMessage);
    EXPECT_EQ(runner->shown[0].style & wxYES_NO, 0)
        << "no offer to replace a gallery that is only in use";
    EXPECT_EQ(KeptFiles(), std::vector<fs::path>{}) << "nothing is moved";
}

// A lock that goes within the wait: the gallery opens as if nothing had happened.
TEST_F(GalleryOpeningTest, ALockReleasedWithinTheWaitLetsTheGalleryOpen) {
    OtherProgram other(userCopy.string());
    std::thread finisher([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        other.Finish();
    });
    ktLocalFigureRepository gallery = OpenCopy();
    finisher.join();
    EXPECT_TRUE(gallery.IsOpen());
    EXPECT_TRUE(runner->shown.empty()) << runner->shown.front().message;
    EXPECT_EQ(TopCategories(gallery), (std::vector<wxString>{wxS("Circles"), wxS("Triangles")}));
}

TEST_F(GalleryOpeningTest, ADamagedCopyIsOfferedTheShippedGalleryAndYesPutsItBack) {
    for (const Damage& damage : Damages()) {
        SCOPED_TRACE(damage.name);
        fs::remove_all(userCopy.parent_path());
        fs::create_directories(userCopy.parent_path());
        fs::copy_file(shipped, userCopy);
        damage.apply(userCopy);
        const std::string damagedBytes = ReadBytes(userCopy);
        runner->shown.clear();
        runner->answers = {wxYES};

        ktLocalFigureRepository gallery = OpenCopy();
        ASSERT_TRUE(gallery.IsOpen());
        EXPECT_EQ(TopCategories(gallery),
                  (std::vector<wxString>{wxS("Circles"), wxS("Triangles")}));
        EXPECT_EQ(gallery.CountFigures(1), 0) << "only user-created figures count";
        gallery.SetCountAllFigures();
        EXPECT_EQ(gallery.CountFigures(0), 40);

        ASSERT_EQ(runner->shown.size(), 2u);
        EXPECT_EQ(runner->shown[0].style & wxYES_NO, wxYES_NO);
        EXPECT_NE(runner->shown[0].message.Find(wxS("Your copy of the figure gallery is damaged")),
                  wxNOT_FOUND);
        EXPECT_NE(runner->shown[0].message.Find(wxString(userCopy.wstring())), wxNOT_FOUND);
        EXPECT_EQ(runner->shown[0].message.Find(wxS("re-install")), wxNOT_FOUND);
        // The damaged file is kept beside the copy, under a name that says what it is, and
        // the user is told which.
        const std::vector<fs::path> kept = KeptFiles();
        ASSERT_EQ(kept.size(), 1u);
        const std::string keptName = kept[0].filename().string();
        EXPECT_EQ(keptName.rfind("FigureGallery-damaged-", 0), 0u) << keptName;
        EXPECT_EQ(kept[0].extension(), ".db");
        EXPECT_EQ(ReadBytes(kept[0]), damagedBytes);
        EXPECT_NE(runner->shown[1].message.Find(wxString(kept[0].wstring())), wxNOT_FOUND)
            << runner->shown[1].message;
        EXPECT_EQ(ReadBytes(userCopy), ReadBytes(shipped));
    }
}

TEST_F(GalleryOpeningTest, NoLeavesTheDamagedCopyAsItWas) {
    Damages()[0].apply(userCopy);
    const std::string damagedBytes = ReadBytes(userCopy);
    runner->answers = {wxNO};
    ktLocalFigureRepository gallery = OpenCopy();
    EXPECT_FALSE(gallery.IsOpen());
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_EQ(runner->shown[0].style & wxYES_NO, wxYES_NO);
    EXPECT_EQ(ReadBytes(userCopy), damagedBytes);
    EXPECT_EQ(KeptFiles(), std::vector<fs::path>{});
}

// Two repairs in one second keep both damaged files, each with the journal that lay
// beside it: left in place, a journal would be played back into the fresh copy.
TEST_F(GalleryOpeningTest, EachRepairKeepsItsDamagedFileWithItsJournal) {
    for (int repair = 0; repair < 2; ++repair) {
        Damages()[0].apply(userCopy);
        WriteBytes(fs::path(userCopy.string() + "-journal"), "journal " + std::to_string(repair));
        const ktGalleryRestore restore =
            RestoreUserGallery(wxString(shipped.wstring()), wxString(userCopy.wstring()));
        ASSERT_TRUE(restore.restored) << restore.error;
        EXPECT_EQ(ReadBytes(restore.keptAs.ToStdString() + "-journal"),
                  "journal " + std::to_string(repair));
    }
    const std::vector<fs::path> kept = KeptFiles();
    ASSERT_EQ(kept.size(), 4u);
    for (const fs::path& file : kept)
        if (file.extension() == ".db") EXPECT_EQ(ReadBytes(file).substr(0, 16), "not a gallery!!!");
    EXPECT_EQ(ReadBytes(userCopy), ReadBytes(shipped));
    EXPECT_FALSE(fs::exists(userCopy.string() + "-journal"));
}

// Without the shipped file to copy, nothing moves and the user is told why.
TEST_F(GalleryOpeningTest, ARepairWithoutTheShippedFileMovesNothing) {
    Damages()[0].apply(userCopy);
    const std::string damagedBytes = ReadBytes(userCopy);
    const ktGalleryRestore restore = RestoreUserGallery(
        wxString((folder / "gone" / "FigureGallery.db").wstring()), wxString(userCopy.wstring()));
    EXPECT_FALSE(restore.restored);
    EXPECT_NE(restore.error.Find(wxS("could not be copied")), wxNOT_FOUND) << restore.error;
    EXPECT_EQ(ReadBytes(userCopy), damagedBytes);
    EXPECT_EQ(KeptFiles(), std::vector<fs::path>{});
}

}  // namespace
}  // namespace qb::test_gallery
