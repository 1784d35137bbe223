// Whole documents as files and snapshots: the writer's layout (root, passes behind
// their banners, variables, header and footer), saving to compressed and plain files
// and opening them again to the same text, and files that are cut short, damaged or
// no document at all refused without touching the open document.

#include <gtest/gtest.h>

#include <zlib.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <list>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <wx/log.h>
#include <wx/mstream.h>

#include "doc/file/doc_file_io.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/file/tests/temporary_folder_support.h"
#include "doc/file/xml_output_stream.h"
#include "doc/file/xml_parser.h"
#include "doc/items/values/distance.h"
#include "doc/items/item_visitor.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/results/result.h"

namespace qb {
namespace test_document_files {

using document_text::Narrow;
using document_text::SnapshotText;
using document_text::WithIdsNumbered;

namespace fs = std::filesystem;

using document_text::ReadBytes;
using document_text::WriteBytes;

std::string Deflate(const std::string& plain) {
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(plain.data()),
              static_cast<uLong>(plain.size()), Z_DEFAULT_COMPRESSION);
    out.resize(size);
    return out;
}

std::string Inflate(const std::string& packed) {
    z_stream stream{};
    inflateInit(&stream);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    std::string out;
    char chunk[4096];
    int state = Z_OK;
    while (state == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        state = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - stream.avail_out);
    }
    inflateEnd(&stream);
    return out;
}

// A kind of item the file format has no element for: its visit is the visitor's generic one.
class UnwrittenItem final : public ktItem {
  public:
    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override { visitor.Visit(*this, self); }
    int GetDisplayKind() const override { return 0; }
    std::wstring GetKindName() const override { return L"unwritten"; }
};

class DocumentFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallDocumentFileFormat();
    }
    void TearDown() override {
        ktDocFileIO::SetPlainSaveAllowed(false);
        ktDocFileIO::SetConvertOnLoad(false);
        ktDocFileIO::SetMaxInflatedBytesForTesting(0);
    }
    wxString PathOf(const std::string& name) const { return folder_.PathOf(name); }
    fs::path FsPath(const std::string& name) const { return folder_ / name; }

    // Points A (0, 0), B (3, 4), C (6, 0), the segment AB and a numeric distance
    // measure of A and C.
    static void DrawFigure(ktDoc& document) {
        const ktItemWeakRef a = document.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
        const ktItemWeakRef b = document.AddPoint(s_point(HBReal(3.0), HBReal(4.0)), HBReal(0.0));
        const ktItemWeakRef c = document.AddPoint(s_point(HBReal(6.0), HBReal(0.0)), HBReal(0.0));
        ASSERT_TRUE(a.lock() && b.lock() && c.lock());
        ASSERT_TRUE(document.AddLineSegment(a, b).lock());
        ASSERT_TRUE(document.AddDistanceMeasure(a, c, 1, nullptr, nullptr, false).lock());
    }

    temporary_folder::TemporaryFolder folder_{"qb_document_files_"};
};

TEST_F(DocumentFilesTest, AnEmptyDocumentWritesTheRootFifteenBannersVariablesAndNothingElse) {
    ktDoc document;
    document.SetDocumentId(7);
    const std::string text = SnapshotText(document);
    std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
                           "<kt app=\"Quillaby\" version=\"2.0.8\">\n"
                           "\t<document name=\"\" id=\"7\" title=\"\">\n";
    const auto banner = [](const std::string& title) {
        const std::string middle = "*** " + title + " ***";
        const std::string rule(middle.size(), '*');
        return "\t\t<!--" + rule + "-->\n\t\t<!--" + middle + "-->\n\t\t<!--" + rule + "-->\n";
    };
    for (const char* title : {"points", "lines", "functions", "loci", "arcs", "polyline collections", "polygons",
                              "envelope", "constraints", "annotation", "transformations", "measurements",
                              "expressions", "labels", "plots and tables", "variables"})
        expected += banner(title);
    // An element that held others ends on a line of its own, unindented.
    expected += "\t\t<variables/>\n</document>\n</kt>\n";
    EXPECT_EQ(text, expected);
}

TEST_F(DocumentFilesTest, PointsComeBeforeTheSegmentThatNamesThemAndTheMeasureAfterBoth) {
    ktDoc document;
    DrawFigure(document);
    const std::string text = WithIdsNumbered(SnapshotText(document));
    const std::size_t points = text.find("*** points ***");
    const std::size_t lines = text.find("*** lines ***");
    const std::size_t measurements = text.find("*** measurements ***");
    ASSERT_NE(measurements, std::string::npos);
    // The document's own id is the first numbered.
    EXPECT_LT(points, text.find("<point name=\"A\" id=\"#2\""));
    EXPECT_LT(text.find("<point name=\"C\" id=\"#4\""), lines);
    EXPECT_NE(text.find("<line_segment id=\"#5\" index=\"2\" pt1=\"#2\" pt2=\"#3\""), std::string::npos) << text;
    const std::size_t measure = text.find("<distance_measure id=\"#6\"");
    ASSERT_NE(measure, std::string::npos) << text;
    EXPECT_LT(measurements, measure);
    // Numeric: complete at once, so the value travels with the element, after its parents.
    const std::string element = text.substr(measure, text.find("</distance_measure>", measure) - measure);
    EXPECT_NE(element.find("type=\"1\" value_is_valid=\"1\""), std::string::npos) << element;
    EXPECT_LT(element.find("<parent id=\"#2\"/>"), element.find("<parent id=\"#4\"/>"));
    EXPECT_LT(element.find("<parent id=\"#4\"/>"), element.find("<symscalar name=\"value\""));
    // Each point's label after the measures, naming its point.
    EXPECT_LT(measure, text.find("<label attach_mode="));
    EXPECT_NE(text.find("<parent id=\"#3\"/>\n</label>"), std::string::npos) << text;
}

TEST_F(DocumentFilesTest, CompressedAndPlainFilesOpenToTheSameText) {
    ktDocFileIO::SetPlainSaveAllowed(true);
    for (const bool empty : {true, false}) {
        for (const std::string name : {"figure.qb", "figure.XML"}) {
            SCOPED_TRACE(name + (empty ? " empty" : " figure"));
            ktDoc original;
            if (!empty) DrawFigure(original);
            original.SetHeaderText(wxS("Header & <title>"));
            ASSERT_TRUE(original.OnSaveDocument(PathOf(name)));
            ktDoc opened;
            ASSERT_TRUE(opened.OnOpenDocument(PathOf(name)));
            EXPECT_EQ(opened.GetHeaderText(), wxS("Header & <title>"));
            // The name is the file's, which only the saved document had when it wrote.
            original.SetFilename(PathOf(name), false);
            EXPECT_EQ(WithIdsNumbered(SnapshotText(opened)), WithIdsNumbered(SnapshotText(original)));
        }
    }
}

// The "document" element names the file it is written to: a Save As under a new name
// writes that name, not the one the figure had; a save that fails keeps the old name.
TEST_F(DocumentFilesTest, ASaveAsWritesTheNameOfTheNewFile) {
    ktDocFileIO::SetPlainSaveAllowed(true);
    ktDoc document;
    DrawFigure(document);
    ASSERT_TRUE(document.OnSaveDocument(PathOf("first.xml")));
    ASSERT_TRUE(document.OnSaveDocument(PathOf("second.xml")));
    const std::string bytes = ReadBytes(FsPath("second.xml"));
    const std::string text = Narrow(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    EXPECT_NE(text.find("<document name=\"second.xml\" id=\""), std::string::npos) << text.substr(0, 300);
    EXPECT_NE(text.find("title=\"second.xml\""), std::string::npos) << text.substr(0, 300);
    EXPECT_EQ(text.find("first.xml"), std::string::npos);

    EXPECT_FALSE(document.OnSaveDocument(PathOf("no such folder/third.xml")));
    EXPECT_EQ(document.GetFilename(), PathOf("second.xml"));
}

TEST_F(DocumentFilesTest, ACompressedFileIsOneZlibStreamOfTheMarkedUtf16Text) {
    ktDoc document;
    DrawFigure(document);
    ASSERT_TRUE(document.OnSaveDocument(PathOf("figure.qb")));
    const std::string packed = ReadBytes(FsPath("figure.qb"));
    ASSERT_GE(packed.size(), 2U);
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x78);
    const std::string plain = Inflate(packed);
    const std::vector<unsigned char> bytes(plain.begin(), plain.end());
    EXPECT_EQ(Narrow(bytes).rfind("<BOM><?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<kt ", 0), 0U);
}

// Saves in a row reuse the memory of the one before (the text, the compressor and its
// output): each file is still the zlib stream of its own text, whether the document
// before it was larger, smaller or the same.
TEST_F(DocumentFilesTest, SavesInARowEachWriteTheStreamOfTheirOwnText) {
    ktDoc small;
    DrawFigure(small);
    ktDoc large;
    for (int i = 0; i < 30; ++i) DrawFigure(large);
    ktDocFileIO::SetPlainSaveAllowed(true);
    ktDocFileIO io;
    const auto saved = [&io](const ktDoc& document, bool compressed) {
        wxMemoryOutputStream out;
        EXPECT_TRUE(io.SaveDocument(document, out, compressed));
        std::string bytes(static_cast<std::size_t>(out.GetLength()), '\0');
        if (!bytes.empty()) out.CopyTo(bytes.data(), bytes.size());
        return bytes;
    };
    const std::string smallText = saved(small, false);
    const std::string largeText = saved(large, false);
    // Beyond the text stream's 64 KiB blocks, and several times the small one.
    ASSERT_GT(largeText.size(), std::max<std::size_t>(4 * smallText.size(), 65536));
    const std::string smallFirst = saved(small, true);
    EXPECT_EQ(Inflate(smallFirst), smallText);
    EXPECT_EQ(Inflate(saved(large, true)), largeText);
    EXPECT_EQ(saved(small, true), smallFirst) << "the same bytes after a larger document";
    EXPECT_EQ(Inflate(saved(large, true)), largeText);
}

TEST_F(DocumentFilesTest, WithTheConvertSwitchALoadedCompressedFileLeavesItsTextBesideIt) {
    ktDoc document;
    DrawFigure(document);
    ASSERT_TRUE(document.OnSaveDocument(PathOf("figure.qb")));
    ktDocFileIO::SetConvertOnLoad(true);
    ktDoc opened;
    const bool loaded = opened.OnOpenDocument(PathOf("figure.qb"));
    ktDocFileIO::SetConvertOnLoad(false);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(ReadBytes(FsPath("figure.qb.xml")), Inflate(ReadBytes(FsPath("figure.qb"))));
}

TEST_F(DocumentFilesTest, TheLoadTakesThePreScansTextOnlyWhileTheFileIsUnchanged) {
    ktDoc document;
    DrawFigure(document);
    const wxString path = PathOf("figure.qb");
    ASSERT_TRUE(document.OnSaveDocument(path));
    const std::string good = ReadBytes(FsPath("figure.qb"));
    const std::string garbage(good.size(), 'x');
    const auto modified = fs::last_write_time(FsPath("figure.qb"));

    // Same size and time: the text read by the pre-scan is used, the file is not read again.
    ktDocFileIO io;
    bool keep = true;
    ASSERT_TRUE(io.PreScanAngleMode(document, path, true, keep));
    WriteBytes(FsPath("figure.qb"), garbage);
    fs::last_write_time(FsPath("figure.qb"), modified);
    ktDoc reused;
    EXPECT_TRUE(io.LoadDocument(reused, path, true));
    EXPECT_EQ(reused.GetItemSet()->DrawOrder().Items().size(), document.GetItemSet()->DrawOrder().Items().size());
    // Only once: the next load reads the file as it is now.
    ktDoc again;
    EXPECT_FALSE(io.LoadDocument(again, path, true));

    // A file replaced after the pre-scan is read again.
    WriteBytes(FsPath("figure.qb"), good);
    ASSERT_TRUE(io.PreScanAngleMode(document, path, true, keep));
    ktDoc empty;
    ASSERT_TRUE(empty.OnSaveDocument(path));
    ktDoc changed;
    ASSERT_TRUE(io.LoadDocument(changed, path, true));
    EXPECT_TRUE(changed.GetItemSet()->DrawOrder().Items().empty());
}

TEST_F(DocumentFilesTest, AnItemWithoutAnElementFailsTheWriteInsteadOfBeingLeftOut) {
    ktDoc document;
    DrawFigure(document);
    const wxString path = PathOf("figure.qb");
    ASSERT_TRUE(document.OnSaveDocument(path));
    const std::string saved = ReadBytes(FsPath("figure.qb"));

    // An item of a kind the format has no element for: neither a file nor a snapshot may
    // drop it.
    document.GetItemSet()->Insert(std::make_shared<UnwrittenItem>());
    std::vector<unsigned char> bytes;
    ktDocFileIO io;
    EXPECT_FALSE(io.WriteSnapshot(document, bytes));
    EXPECT_FALSE(document.OnSaveDocument(path));
    EXPECT_EQ(ReadBytes(FsPath("figure.qb")), saved) << "the file on disk is the last good save";
}

TEST_F(DocumentFilesTest, APlainSaveWithoutTheSwitchFailsAndLeavesTheTargetAlone) {
    WriteBytes(FsPath("kept.xml"), "old contents");
    ktDoc document;
    DrawFigure(document);
    EXPECT_FALSE(document.OnSaveDocument(PathOf("kept.xml")));
    EXPECT_EQ(ReadBytes(FsPath("kept.xml")), "old contents");
}

TEST_F(DocumentFilesTest, DamagedAndForeignFilesAreRefusedAndTheDocumentStaysAsItWas) {
    ktDoc source;
    DrawFigure(source);
    ASSERT_TRUE(source.OnSaveDocument(PathOf("good.qb")));
    const std::string good = ReadBytes(FsPath("good.qb"));
    const std::string goodPlain = Inflate(good);

    std::string corrupted = good;
    corrupted[corrupted.size() / 2] = static_cast<char>(corrupted[corrupted.size() / 2] ^ 0x5A);
    std::string random(4096, '\0');
    std::mt19937 generator(55);
    for (char& byte : random) byte = static_cast<char>(generator() & 0xFF);
    const std::string zip = std::string("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10) + random.substr(0, 200);
    const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + random.substr(0, 200);
    // A well-formed zlib stream far larger inflated than the reader takes.
    ktDocFileIO::SetMaxInflatedBytesForTesting(1 << 20);
    const std::string bomb = Deflate(std::string(std::size_t{8} << 20, '\0'));

    const std::vector<std::pair<std::string, std::string>> cases = {
        {"cut.qb", good.substr(0, good.size() / 2)},
        {"cut-at-checksum.qb", good.substr(0, good.size() - 2)},
        {"corrupted.qb", corrupted},
        {"zip.qb", zip},
        {"png.qb", png},
        {"random.qb", random},
        {"bomb.qb", bomb},
        {"empty.qb", ""},
        {"deflated-cut.qb", Deflate(goodPlain.substr(0, goodPlain.size() / 2))},
        {"cut.xml", goodPlain.substr(0, goodPlain.size() / 2)},
        {"random.xml", random},
    };
    wxLogNull quiet;
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        WriteBytes(FsPath(name), bytes);
        ktDoc document;
        document.AddPoint(s_point(HBReal(1.0), HBReal(1.0)), HBReal(0.0));
        document.SetHeaderText(wxS("mine"));
        const std::string before = WithIdsNumbered(SnapshotText(document));
        EXPECT_FALSE(document.OnOpenDocument(PathOf(name)));
        EXPECT_EQ(WithIdsNumbered(SnapshotText(document)), before);
        EXPECT_EQ(document.GetFilename(), wxString());
    }
    // The reader's own limit is the parser's: nothing larger could be read anyway.
    ktDocFileIO::SetMaxInflatedBytesForTesting(0);
    EXPECT_EQ(ktDocFileIO::MaxInflatedBytes(), kMaxDocumentBytes);
}

TEST_F(DocumentFilesTest, UndoRestoresTheFigureThroughTheSameText) {
    ktDoc document;
    DrawFigure(document);
    const std::string drawn = WithIdsNumbered(SnapshotText(document));
    document.AddPoint(s_point(HBReal(9.0), HBReal(9.0)), HBReal(0.0));
    ASSERT_NE(WithIdsNumbered(SnapshotText(document)), drawn);
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(WithIdsNumbered(SnapshotText(document)), drawn);
}

TEST_F(DocumentFilesTest, ASymbolicMeasureReadsBackItsCompleteValueWithoutWaitingForAnEvaluation) {
    ktDoc original;
    const ktItemWeakRef a = original.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
    const ktItemWeakRef b = original.AddPoint(s_point(HBReal(3.0), HBReal(4.0)), HBReal(0.0));
    const ktValuePtr known(std::wstring(L"5"));
    ASSERT_TRUE(original.AddDistanceMeasure(a, b, 0, &known, nullptr, false).lock());
    std::vector<unsigned char> bytes;
    ktDocFileIO io;
    ASSERT_TRUE(io.WriteSnapshot(original, bytes));

    // Read as undo reads it: no refresh runs afterwards.
    ktDoc restored;
    {
        ktDoc::CommandScope step(&restored, wxS("Load File"));
        ASSERT_TRUE(io.LoadSnapshot(restored, bytes.data(), bytes.size()));
    }
    std::shared_ptr<ktDistanceMeasure> measure;
    for (const ktItemPtr& item : restored.GetItemSet()->DrawOrder().Items())
        if (auto found = std::dynamic_pointer_cast<ktDistanceMeasure>(item)) measure = found;
    ASSERT_NE(measure, nullptr);
    EXPECT_EQ(measure->GetValueMode(), 0);
    EXPECT_FALSE(measure->IsPending());
    ktResult result;
    measure->GetCurrentResult(result);
    EXPECT_EQ(result.state, ktResult::kStateComplete);
    EXPECT_EQ(WithIdsNumbered(SnapshotText(restored)), WithIdsNumbered(SnapshotText(original)));
}

TEST_F(DocumentFilesTest, PointNamesComeBackAndATakenNameLeavesTheAutomaticOne) {
    const std::string text = "<kt><document>"
                             "<point name=\"P\" id=\"1\" x=\"1\" y=\"2\"/>"
                             "<point name=\"P\" id=\"2\" x=\"5\" y=\"6\"/>"
                             "<line_segment id=\"3\" pt1=\"1\" pt2=\"2\"/>"
                             "<line_segment id=\"4\" pt1=\"2\" pt2=\"1\"/>"
                             "<line_segment id=\"5\" pt1=\"1\" pt2=\"99\"/>"
                             "</document></kt>";
    ktDoc document;
    ktDocFileIO io;
    {
        ktDoc::CommandScope step(&document, wxS("Load File"));
        ASSERT_TRUE(io.LoadSnapshot(document, reinterpret_cast<const unsigned char*>(text.data()), text.size()));
    }
    const std::string written = SnapshotText(document);
    EXPECT_NE(written.find("<point name=\"P\""), std::string::npos) << written;
    EXPECT_NE(written.find("<point name=\"A\""), std::string::npos) << written;
    // Both orders of the same two points are one segment; a missing point makes none.
    std::size_t segments = 0;
    for (std::size_t at = written.find("<line_segment"); at != std::string::npos;
         at = written.find("<line_segment", at + 1))
        ++segments;
    EXPECT_EQ(segments, 1U);
}

}  // namespace test_document_files
}  // namespace qb
