// Workbooks written from real documents and read back, and hostile archives (names that
// climb out of folders, links, duplicates, a zip bomb, a cut-off file) read safely:
// into memory only, with plain unique names, or refused with a sentence naming why.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "doc/file/doc_file_io.h"
#include "doc/file/tests/temporary_folder_support.h"
#include "doc/file/workbook_archive.h"
#include "doc/model/doc.h"

namespace qb {
namespace test_workbook_archive {

namespace fs = std::filesystem;

// Tests ktWorkbookArchive by writing documents and reading them back, and by reading archives
// built without its writer. Draw gives documents different item counts, and ItemsOf opens a
// member's bytes as a document again, so the count tells which document came back. RawArchive
// writes entries under names as given, and MarkAsLink then patches the finished file. Archives and
// reopened members go into the fixture's temporary folder, whose entries one test counts before
// and after a read to show that reading puts nothing on disk.
class WorkbookArchiveTest : public ::testing::Test {
protected:
    void SetUp() override { InstallDocumentFileFormat(); }

    // The points lie at (i, 2i), so no two coincide: three points are (0,0), (1,2) and (2,4).
    static void Draw(ktDoc& document, int points) {
        for (int i = 0; i < points; ++i) document.AddPoint(s_point(HBReal(i), HBReal(2.0 * i)), HBReal(0.0));
    }
    // A member's bytes opened as the document they hold: its number of items.
    std::size_t ItemsOf(const ktWorkbookMember& member) {
        // The counter rises before use, giving member-1.qb, member-2.qb and so on, so several
        // members opened in one test don't overwrite each other.
        const fs::path file = folder / ("member-" + std::to_string(++opened) + ".qb");
        // The stream is a temporary that dies at the end of this statement; that flushes and
        // closes the file before the document opens it.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(member.bytes.data()),
                                                    static_cast<std::streamsize>(member.bytes.size()));
        ktDoc document;
        // ASSERT_TRUE needs a function returning void, so a failed opening is only recorded here
        // and the count is still returned.
        EXPECT_TRUE(document.OnOpenDocument(wxString(file.wstring()))) << member.name;
        return document.GetItemSet()->DrawOrder().Items().size();
    }
    // An archive written entry by entry, as another program might.
    struct RawEntry {
        // The name goes into the archive unchanged, folders and all. For a link, the data is the
        // path it points to, as zip archives store symbolic links.
        std::string name;
        std::string data;
        bool link = false;
    };
    wxString RawArchive(const std::string& name, const std::vector<RawEntry>& entries, int level = 9) {
        const wxString path = folder.PathOf(name);
        wxFFileOutputStream out(path);
        wxZipOutputStream zip(out, level, wxConvUTF8);
        for (const RawEntry& raw : entries) {
            // The zip stream takes ownership of the entry, so it isn't deleted here. Starting an
            // entry also ends the one before.
            zip.PutNextEntry(new wxZipEntry(wxString::FromUTF8(raw.name.c_str())));
            zip.Write(raw.data.data(), raw.data.size());
        }
        // Closing the zip stream writes the central directory, which MarkAsLink searches. Both
        // streams must therefore be closed, in this order, before any entry is patched.
        zip.Close();
        out.Close();
        for (const RawEntry& raw : entries)
            if (raw.link) MarkAsLink(path, raw.name);
        return path;
    }
    // The toolkit writes every entry as a plain file: the entry's Unix mode in the central
    // directory (external attributes, high half) is made a symbolic link's by hand.
    static void MarkAsLink(const wxString& path, const std::string& name) {
        std::fstream file(fs::path(path.ToStdString()), std::ios::in | std::ios::out | std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), {});
        // Zip numbers are little-endian. The casts to std::uint8_t keep bytes above 0x7f from
        // turning negative where char is signed: 0x2c 0x01 gives 0x012c, or 300.
        const auto u16 = [&](std::size_t at) { return std::size_t(std::uint8_t(bytes[at])) | std::size_t(std::uint8_t(bytes[at + 1])) << 8; };
        // This signature opens each file record of the central directory; the local headers before
        // the data carry another one and stay as they are.
        for (std::size_t at = bytes.find("PK\x01\x02"); at != std::string::npos; at = bytes.find("PK\x01\x02", at + 4)) {
            // A record has a fixed part of 46 bytes followed by the name, whose length stands at
            // offset 28.
            if (bytes.compare(at + 46, u16(at + 28), name) != 0) continue;
            // With the usual S_IFLNK of 0120000 the mode is 0xA1FF, shifted to 0xA1FF0000; the
            // loop stores it low byte first as 00 00 FF A1.
            const std::uint32_t mode = std::uint32_t(S_IFLNK | 0777) << 16;
            bytes[at + 5] = 3;  // made by Unix
            for (int i = 0; i < 4; ++i) bytes[at + 38 + i] = char((mode >> (8 * i)) & 0xff);
        }
        // The whole file was read, so the stream is reset and set back to the start. The patch
        // changes no length, so the write covers the old content exactly.
        file.clear();
        file.seekp(0);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::string> Names(const std::vector<ktWorkbookMember>& members) {
        std::vector<std::string> names;
        for (const auto& member : members) names.push_back(std::string(member.name.utf8_str()));
        return names;
    }

    temporary_folder::TemporaryFolder folder{"qb_workbook"};
    int opened = 0;
};

TEST_F(WorkbookArchiveTest, EveryDocumentComesBackUnderAUniqueNameAndOpens) {
    ktDoc a, sameName, plain, named;
    Draw(a, 1);
    Draw(sameName, 2);
    Draw(plain, 3);
    Draw(named, 4);
    const wxString path = folder.PathOf("book.qbw");
    wxString error;
    // The second path clashes with the first once the folders are dropped, the third has another
    // extension and the fourth has none.
    ASSERT_TRUE(ktWorkbookArchive::Write(path,
                                         {{wxS("/home/u/a.qb"), &a},
                                          {wxS("/elsewhere/a.qb"), &sameName},
                                          {wxS("b.xml"), &plain},
                                          {wxS("Dreiecksfl\u00e4che"), &named}},
                                         error))
        << error;
    std::vector<ktWorkbookMember> members;
    ASSERT_TRUE(ktWorkbookArchive::Read(path, members, error)) << error;
    // The last literal is in two pieces because the c of "che" is a hex digit and would otherwise
    // join the escape before it.
    EXPECT_EQ(Names(members),
              (std::vector<std::string>{"a.qb", "a (2).qb", "b.qb", "Dreiecksfl\xC3\xA4" "che.qb"}));
    // Members are expected in the order written, and the counts 1 to 4 would reveal two documents
    // exchanged under each other's names.
    const ktDoc* sources[] = {&a, &sameName, &plain, &named};
    for (std::size_t i = 0; i < members.size(); ++i)
        EXPECT_EQ(ItemsOf(members[i]), sources[i]->GetItemSet()->DrawOrder().Items().size()) << i;

    // An empty archive holds no documents.
    ASSERT_TRUE(ktWorkbookArchive::Write(folder.PathOf("empty.qbw"), {}, error)) << error;
    // The vector still holds the four members read above, so this also checks that a read discards
    // what was there before.
    ASSERT_TRUE(ktWorkbookArchive::Read(folder.PathOf("empty.qbw"), members, error));
    EXPECT_TRUE(members.empty());
}

TEST_F(WorkbookArchiveTest, NamesThatClimbOutOrLinkElsewhereAreReadAsPlainNamesIntoMemoryOnly) {
    // Eight entries give seven members, as the folder entry yields none. Both slash and backslash
    // paths shrink to their last part, and the control character and the leading dot are dropped.
    const wxString path = RawArchive("hostile.qbw", {{"../../x.qb", "one"},
                                                      {"/etc/y.qb", "two"},
                                                      {"folder/", ""},
                                                      {"link.qb", "/etc/passwd", true},
                                                      {"x.qb", "three"},
                                                      {"..\\..\\z", "four"},
                                                      {std::string("bad\x01name.qb"), "five"},
                                                      {".hidden.qb", "six"}});
    // Counted after the archive is written, so that its own file is part of both counts.
    const auto before = std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator());
    std::vector<ktWorkbookMember> members;
    wxString error;
    ASSERT_TRUE(ktWorkbookArchive::Read(path, members, error)) << error;
    // A link is never followed: at most its text is read, and that opens as no figure.
    EXPECT_EQ(Names(members),
              (std::vector<std::string>{"x.qb", "y.qb", "link.qb", "x (2).qb", "z.qb", "badname.qb", "hidden.qb"}));
    // The first entry already took x.qb, so the later one was renamed; its bytes must still be its
    // own.
    EXPECT_EQ(std::string(members[3].bytes.begin(), members[3].bytes.end()), "three");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), before);
    EXPECT_FALSE(fs::exists(folder / ".." / "x.qb"));
}

TEST_F(WorkbookArchiveTest, DamagedForeignAndOversizedArchivesAreRefusedWithAReason) {
    ktDoc document;
    Draw(document, 5);
    const wxString good = folder.PathOf("good.qbw");
    wxString error;
    ASSERT_TRUE(ktWorkbookArchive::Write(good, {{wxS("a.qb"), &document}, {wxS("b.qb"), &document}}, error));
    const std::string bytes = [&] {
        std::ifstream in(fs::path(good.ToStdString()), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const wxString cut = folder.PathOf("cut.qbw");
    // A zip's central directory stands at the end, so the first half of the file lacks it.
    std::ofstream(fs::path(cut.ToStdString()), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    const wxString letter = folder.PathOf("letter.qbw");
    std::ofstream(fs::path(letter.ToStdString())) << "Dear reader, this is no workbook.";
    // Zeros pack into almost nothing; the cap is lowered so the test stays small.
    ktWorkbookArchive::SetMaxMemberBytesForTesting(std::size_t{1} << 20);
    // The entry unpacks to 8 MiB, eight times the lowered cap of 1 MiB.
    const wxString bomb = RawArchive("bomb.qbw", {{"big.qb", std::string(std::size_t{8} << 20, '\0')}});

    const struct {
        const wxString* path;
        const char* words;
    } cases[] = {{&cut, "is damaged"},
                 {&letter, "is damaged"},
                 {&bomb, "unpacks to more than the program accepts"}};
    for (const auto& c : cases) {
        std::vector<ktWorkbookMember> members;
        // Emptied for each case, so that the message of the case before can't satisfy the search
        // below.
        error.clear();
        EXPECT_FALSE(ktWorkbookArchive::Read(*c.path, members, error)) << *c.path;
        EXPECT_NE(error.Find(wxString::FromUTF8(c.words)), wxNOT_FOUND) << error;
        EXPECT_TRUE(members.empty());
    }
    // The cap was set by a static call and isn't tied to this fixture, so the lowered value must
    // not stay for later tests.
    ktWorkbookArchive::SetMaxMemberBytesForTesting(0);
    std::vector<ktWorkbookMember> members;
    EXPECT_FALSE(ktWorkbookArchive::Read(folder.PathOf("missing.qbw"), members, error));
    EXPECT_NE(error.Find(wxS("could not be opened")), wxNOT_FOUND);
}

TEST(WorkbookEntryNames, AreThePlainBaseWithTheDocumentExtension) {
    // Only the last extension is replaced, so a.b.c becomes a.b.qb. Names with nothing usable
    // left, such as "..." and the empty one, become figure.qb.
    const struct {
        const wchar_t* document;
        const char* entry;
    } cases[] = {{L"/home/u/tri.qb", "tri.qb"}, {L"b.xml", "b.qb"},      {L"noext", "noext.qb"},
                 {L"../../../etc/passwd", "passwd.qb"}, {L"C:\\a\\w.qb", "w.qb"}, {L"...", "figure.qb"},
                 {L"", "figure.qb"},          {L"a.b.c", "a.b.qb"}};
    for (const auto& c : cases)
        EXPECT_EQ(ktWorkbookArchive::EntryNameFor(c.document), wxString::FromUTF8(c.entry)) << c.document;
    // Names are settled in order. The second a.qb takes "a (2).qb", so the third, which asks for
    // that very name, gets a suffix of its own; the fourth finds 2 taken and goes on to 3.
    EXPECT_EQ(ktWorkbookArchive::UniqueNames({wxS("a.qb"), wxS("a.qb"), wxS("a (2).qb"), wxS("a.qb")}),
              (std::vector<wxString>{wxS("a.qb"), wxS("a (2).qb"), wxS("a (2) (2).qb"), wxS("a (3).qb")}));
}

}  // namespace test_workbook_archive
}  // namespace qb
