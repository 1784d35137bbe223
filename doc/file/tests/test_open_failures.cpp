// Files that do not open tell the user why in one message: one sentence that names the
// file and the cause in plain words. No library text and
// no second message (the toolkit's own log stays silent), and the document is untouched.

#include <gtest/gtest.h>

#include <zlib.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <wx/log.h>

#include "doc/file/doc_file_io.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/file/tests/temporary_folder_support.h"
#include "doc/model/doc.h"

namespace qb {
namespace test_open_failures {

using document_text::SnapshotText;
using document_text::WithIdsNumbered;

namespace fs = std::filesystem;

using document_text::ReadBytes;
using document_text::WriteBytes;

// windowBits 15: zlib as the program writes; -15: raw deflate; 31: gzip.
std::string Compress(const std::string& plain, int windowBits) {
    // Zeroed first because deflateInit2 reads the allocator fields, and null there selects zlib's
    // own allocator.
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // The bound is asked after deflateInit2 so that it covers the chosen wrapper. With that much
    // room a single deflate call with Z_FINISH can end the stream, so there is no loop for
    // refilling output.
    std::string out(deflateBound(&stream, static_cast<uLong>(plain.size())) + 32, '\0');
    // The cast is needed because zlib declares its input pointer without const; deflate just reads
    // from it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // Cuts the buffer from its upper bound to the bytes written; otherwise zeros would trail the
    // stream in the test file.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}
std::string Zlib(const std::string& plain) { return Compress(plain, 15); }

// What the document shows the user; the caption is "File error" without a program name.
class MessageLog : public ktDocFrameServices {
  public:
    // Caption and text are joined so that one comparison checks both, as in: File error: The file
    // "empty.qb" is empty.
    void ShowMessage(const wxString& message, const wxString& caption) override {
        messages.push_back(caption + wxS(": ") + message);
    }
    std::vector<wxString> messages;
};

// Counts what reaches the toolkit's log as an error or warning: in the program each
// would be a message box of its own.
class CountingLog : public wxLog {
  public:
    int errors = 0;

  protected:
    void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override {
        // wxWidgets numbers its levels from the most severe upwards, so a lower value is worse:
        // errors and warnings count, while plain messages and debug output do not. Nothing is
        // passed on to another log.
        if (level <= wxLOG_Warning) ++errors;
    }
};

// Gives a test its own folder and puts a counting log in place of the toolkit's while the test
// runs. Both SetUp changes to global state, the log target and later the size limit, are taken
// back in TearDown.
class OpenFailuresTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallDocumentFileFormat();
        // wxLog keeps a bare pointer to log_, a member of this fixture, so the earlier target is
        // kept here and must be put back before the fixture is destroyed.
        previousLog_ = wxLog::SetActiveTarget(&log_);
    }
    void TearDown() override {
        wxLog::SetActiveTarget(previousLog_);
        // The limit is set through a static call, so without this it would carry over into tests
        // that run later in the same process.
        ktDocFileIO::SetMaxInflatedBytesForTesting(0);
        std::error_code ignored;
        // Gives back the access that the refusal test takes from this file. In a test that never
        // wrote it the call fails, and the error code receives that failure in place of an
        // exception.
        fs::permissions(folder_ / "locked.qb", fs::perms::owner_all, ignored);
    }
    wxString PathOf(const std::string& name) const { return folder_.PathOf(name); }

    // A saved document with a few items, as the program writes it.
    std::string GoodDocument() {
        // Leaves good.qb in the folder as well as returning its compressed bytes, so callers can
        // read the file by name afterwards.
        ktDoc source;
        source.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
        source.AddPoint(s_point(HBReal(3.0), HBReal(4.0)), HBReal(0.0));
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot
        // stand in a function that returns a string.
        EXPECT_TRUE(source.OnSaveDocument(PathOf("good.qb")));
        return ReadBytes(folder_ / "good.qb");
    }

    temporary_folder::TemporaryFolder folder_{"qb_open_failures_", false};
    CountingLog log_;
    wxLog* previousLog_ = nullptr;
};

// Prepares broken variants of one good document, writes them to the folder and passes them to
// expectRefused, which checks the message, the log and the untouched document. Cases that need the
// file system itself, a folder, a missing file and a locked one, follow the table.
TEST_F(OpenFailuresTest, EachFileThatCannotBeOpenedGivesOneMessageNamingItAndTheReason) {
    const std::string good = GoodDocument();
    std::string goodText;
    {
        // Takes the inflated text, so that variants can be cut or recompressed beneath a sound
        // compressed wrapper and fail at the XML stage instead.
        std::vector<unsigned char> text;
        wxString error;
        ASSERT_TRUE(ktDocFileIO::ReadFileText(PathOf("good.qb"), true, text, error));
        goodText.assign(text.begin(), text.end());
    }
    std::string corrupted = good;
    // XOR with a nonzero value is certain to change the byte, whatever it was, and the file keeps
    // its length.
    corrupted[corrupted.size() / 2] = static_cast<char>(corrupted[corrupted.size() / 2] ^ 0x5A);
    // The length is given because the bytes contain zeros: built from the bare literal, the string
    // would end after the first 8 of its 20 bytes.
    const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20);
    // Would expand to 8 * 8 * 3 = 192 characters, which is small: the expected refusal is for
    // declaring a document type at all, not for the size reached.
    const std::string laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE kt [<!ENTITY a \"lol\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><kt><document name=\"&c;\"/></kt>";
    const std::string external =
        "<?xml version=\"1.0\"?><!DOCTYPE kt [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>"
        "<kt><document name=\"&secret;\"/></kt>";
    // The 300 levels exceed the 256 named in the expected message. The tags balance, so the text
    // is well-formed and depth is what remains to refuse.
    std::string deep;
    for (int i = 0; i < 300; ++i) deep += "<kt>";
    for (int i = 0; i < 300; ++i) deep += "</kt>";
    // A well-formed zlib stream far larger inflated than the reader takes.
    ktDocFileIO::SetMaxInflatedBytesForTesting(1 << 20);
    // 4 << 20 is 4194304 spaces, four times the limit of 1 << 20 set above, though the compressed
    // file is tiny. The lowered limit stays in force for the other cases too.
    const std::string bomb = Zlib(std::string(std::size_t{4} << 20, ' '));

    struct Case {
        std::string name;
        std::string bytes;
        std::string reason;
    };
    // The cases run roughly in the order a reader meets trouble: wrapper, emptiness, damaged
    // stream, size, then XML. A zlib stream ends in a four-byte checksum, so dropping two bytes
    // leaves the compressed data whole and cuts just the checksum. The gzip case must get past
    // decompression to earn its XML message.
    const std::vector<Case> cases = {
        {"notes.qb", "Shopping: milk, eggs.\n",
         "The file \"notes.qb\" is not a Quillaby document: it is not compressed the way Quillaby saves documents."},
        {"picture.qb", png,
         "The file \"picture.qb\" is not a Quillaby document: it is not compressed the way Quillaby saves documents."},
        {"raw-deflate.qb", Compress(goodText, -15),
         "The file \"raw-deflate.qb\" is not a Quillaby document: it is not compressed the way Quillaby saves "
         "documents."},
        {"empty.qb", "", "The file \"empty.qb\" is empty."},
        {"nothing-inside.qb", Zlib(""), "The file \"nothing-inside.qb\" is empty."},
        {"cut.qb", good.substr(0, good.size() / 2),
         "The file \"cut.qb\" is damaged: its compressed content is cut short or corrupted."},
        {"cut-at-checksum.qb", good.substr(0, good.size() - 2),
         "The file \"cut-at-checksum.qb\" is damaged: its compressed content is cut short or corrupted."},
        {"corrupted.qb", corrupted,
         "The file \"corrupted.qb\" is damaged: its compressed content is cut short or corrupted."},
        {"bomb.qb", bomb, "The file \"bomb.qb\" is too large to open: its content is larger than a document may be."},
        {"text.qb", Zlib("just words, no markup"),
         "The file \"text.qb\" is damaged or is not a Quillaby document: its content is not well-formed XML."},
        {"gzip-text.qb", Compress("just words, no markup", 31),
         "The file \"gzip-text.qb\" is damaged or is not a Quillaby document: its content is not well-formed XML."},
        {"half-text.qb", Zlib(goodText.substr(0, goodText.size() / 2)),
         "The file \"half-text.qb\" is damaged or is not a Quillaby document: its content is not well-formed XML."},
        {"page.qb", Zlib("<html><body><p>kt</p></body></html>"),
         "The file \"page.qb\" is not a Quillaby document: it holds XML of another kind."},
        {"laughs.qb", Zlib(laughs),
         "The file \"laughs.qb\" was refused: it declares a document type, which can refer to other files and define "
         "entities; external references are not allowed in Quillaby documents."},
        {"external.qb", Zlib(external),
         "The file \"external.qb\" was refused: it declares a document type, which can refer to other files and define "
         "entities; external references are not allowed in Quillaby documents."},
        {"klingon.qb", Zlib("<?xml version=\"1.0\" encoding=\"klingon\"?><kt><document/></kt>"),
         "The file \"klingon.qb\" cannot be opened: its text is in the encoding \"klingon\", which Quillaby does "
         "not read."},
        {"deep.qb", Zlib(deep),
         "The file \"deep.qb\" is too large to open: its elements are nested more than 256 levels deep."},
        {"plain-cut.xml", goodText.substr(0, goodText.size() / 2),
         "The file \"plain-cut.xml\" is damaged or is not a Quillaby document: its content is not well-formed XML."},
    };
    // Starts from a fresh document holding one point, so that a failed open which cleared or
    // partly filled it would show in the snapshot.
    const auto expectRefused = [&](const std::string& name, const std::string& reason) {
        SCOPED_TRACE(name);
        auto frame = std::make_shared<MessageLog>();
        ktDoc document;
        document.SetFrameServices(frame);
        document.AddPoint(s_point(HBReal(1.0), HBReal(1.0)), HBReal(0.0));
        const std::string before = WithIdsNumbered(SnapshotText(document));
        // Reset after the setup, so that the count covers the open alone.
        log_.errors = 0;
        EXPECT_FALSE(document.OnOpenDocument(PathOf(name)));
        // Comparing the whole list also fails on a second message or on none.
        EXPECT_EQ(frame->messages, std::vector<wxString>{wxString::FromUTF8("File error: " + reason)});
        EXPECT_EQ(log_.errors, 0) << "the toolkit's log would show a message of its own";
        EXPECT_EQ(WithIdsNumbered(SnapshotText(document)), before);
        // The document was never saved, so it has no name, and a refused open must not give it
        // one.
        EXPECT_TRUE(document.GetFilename().empty());
    };
    for (const Case& c : cases) {
        WriteBytes(folder_ / c.name, c.bytes);
        expectRefused(c.name, c.reason);
    }

    fs::create_directories(folder_ / "folder.qb");
    expectRefused("folder.qb", "\"folder.qb\" is a folder, not a file.");
    expectRefused("missing.qb", "The file \"missing.qb\" does not exist.");
    // Permissions bind everyone but the administrator.
    if (::geteuid() != 0) {
        // Sound content, so that the missing permission is the sole reason to refuse it.
        WriteBytes(folder_ / "locked.qb", good);
        fs::permissions(folder_ / "locked.qb", fs::perms::none);
        expectRefused("locked.qb", "The file \"locked.qb\" cannot be read; you may not be allowed to read it.");
    }
}

// Compressed the other common way, a document still opens: the reader takes gzip as well.
TEST_F(OpenFailuresTest, AGzipCompressedDocumentOpens) {
    const std::string good = GoodDocument();
    std::vector<unsigned char> text;
    wxString error;
    ASSERT_TRUE(ktDocFileIO::ReadFileText(PathOf("good.qb"), true, text, error));
    WriteBytes(folder_ / "gzipped.qb", Compress(std::string(text.begin(), text.end()), 31));
    auto frame = std::make_shared<MessageLog>();
    ktDoc document;
    document.SetFrameServices(frame);
    EXPECT_TRUE(document.OnOpenDocument(PathOf("gzipped.qb")));
    EXPECT_TRUE(frame->messages.empty());
    EXPECT_EQ(document.GetItemSet()->DrawOrder().Items().size(), 4u);  // two points, two labels
}

// However far a document's text expands from its file, it reads back byte for byte and
// opens the same, from zlib and from gzip. What follows the root element sets how far:
// a comment of scattered letters (a text a few times its file), letters among runs of
// spaces (some tens of times) and spaces alone (thousands of times).
std::string Padding(int kind) {
    std::string padding;
    std::uint32_t state = 12345;
    // A fixed seed and 32-bit wraparound give the same letters on each run. The higher bits are
    // used because the low bits of such a generator repeat quickly. The first step gives state
    // 3554416254; shifted by 16 that is 54236, whose remainder by 26 is 0, so the first letter is
    // 'a'.
    auto letter = [&state] {
        state = state * 1103515245u + 12345u;
        return static_cast<char>('a' + (state >> 16) % 26);
    };
    if (kind == 1) {
        // XML allows comments and white space after the root element but no bare text, so letters
        // need these marks. Letters and spaces cannot form the double hyphen that would end the
        // comment early.
        padding = "<!--";
        for (int i = 0; i < 100000; ++i) padding += letter();
        padding += "-->";
    } else if (kind == 2) {
        padding = "<!--";
        // Adds 41 characters a round, 164000 in all.
        for (int i = 0; i < 4000; ++i) padding += letter() + std::string(40, ' ');
        padding += "-->";
    } else if (kind == 3) {
        padding.assign(1000000, ' ');
    }
    return padding;
}

// Runs four paddings through two wrappers, eight files in all, checking first the inflated bytes
// and then the opened document.
TEST_F(OpenFailuresTest, ADocumentOpensTheSameWhateverItsCompressionRatio) {
    // Called for the good.qb it leaves in the folder; the returned bytes are not needed.
    GoodDocument();
    std::vector<unsigned char> text;
    wxString error;
    ASSERT_TRUE(ktDocFileIO::ReadFileText(PathOf("good.qb"), true, text, error));
    // The text's own code units: UTF-16 in either order, or single bytes.
    const bool littleEndian = text.size() >= 2 && (text[1] == 0 || (text[0] == 0xFF && text[1] == 0xFE));
    // Without a byte order mark, the zero half of the first character tells the order: '<' is 00
    // 3C in big-endian and 3C 00 in little-endian. If neither flag is set, the padding goes in as
    // single bytes.
    const bool bigEndian = text.size() >= 2 && (text[0] == 0 || (text[0] == 0xFE && text[1] == 0xFF));
    for (const int kind : {0, 1, 2, 3}) {
        std::string plain(text.begin(), text.end());
        for (const char c : Padding(kind)) {
            // Widens the padding to the text's own units: 'a' is added as 00 61 or 61 00. Bare
            // single bytes would be read in pairs as other characters and spoil the XML.
            if (bigEndian) plain += '\0';
            plain += c;
            if (littleEndian) plain += '\0';
        }
        for (const int windowBits : {15, 31}) {
            SCOPED_TRACE(testing::Message() << "padding " << kind << ", window bits " << windowBits);
            WriteBytes(folder_ / "padded.qb", Compress(plain, windowBits));
            std::vector<unsigned char> read;
            ASSERT_TRUE(ktDocFileIO::ReadFileText(PathOf("padded.qb"), true, read, error)) << error;
            // The form with both end iterators also fails on a difference in length. The cast
            // matters where char is signed: byte 0xFF would otherwise compare as 255 against -1.
            EXPECT_TRUE(std::equal(read.begin(), read.end(), plain.begin(), plain.end(),
                                   [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); }));
            auto frame = std::make_shared<MessageLog>();
            ktDoc document;
            document.SetFrameServices(frame);
            EXPECT_TRUE(document.OnOpenDocument(PathOf("padded.qb")));
            EXPECT_TRUE(frame->messages.empty());
            EXPECT_EQ(document.GetItemSet()->DrawOrder().Items().size(), 4u);  // two points, two labels
        }
    }
}

}  // namespace test_open_failures
}  // namespace qb
