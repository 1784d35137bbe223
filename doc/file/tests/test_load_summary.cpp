// What an opened file lost or had changed reaches the user as one warning after the
// open, one sentence per kind of change with how many elements it touched: references
// to objects that do not exist, references of an item to itself, ids given twice, and
// coordinates that were no numbers. A file read as written gives no warning.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "doc/file/doc_file_io.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/model/doc.h"

namespace qb {
namespace test_load_summary {

namespace fs = std::filesystem;

// The text as a plain document file holds it: UTF-16LE after a byte-order mark.
std::string Utf16File(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes;
}

class Frame : public ktDocFrameServices {
  public:
    void ShowMessage(const wxString& message, const wxString&) override { errors.push_back(message); }
    void ShowWarning(const wxString& message, const wxString&) override { warnings.push_back(message); }
    std::vector<wxString> errors;
    std::vector<wxString> warnings;
};

class LoadSummaryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("qb_load_summary_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        document_.SetFrameServices(frame_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    wxString PathOf(const std::string& name) const { return wxString((folder_ / name).wstring()); }
    std::size_t ItemCount() const { return document_.GetItemSet()->DrawOrder().Items().size(); }

    // Installed before the document is made: a document takes the format installed then.
    bool formatInstalled_ = (InstallDocumentFileFormat(), true);
    fs::path folder_;
    std::shared_ptr<Frame> frame_ = std::make_shared<Frame>();
    ktDoc document_;
};

TEST_F(LoadSummaryTest, EachKindOfChangeIsCountedInOneSentence) {
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<kt app=\"Quillaby\"><document name=\"damaged.xml\">"
        "<point id=\"1\" x=\"0\" y=\"0\"/>"
        "<point id=\"2\" x=\"NaN\" y=\"1e400\"/>"
        "<point id=\"3\" x=\"1.0abc\" y=\"2\"/>"
        "<line_segment id=\"10\" pt1=\"1\" pt2=\"99\"/>"
        "<line_segment id=\"11\" pt1=\"11\" pt2=\"1\"/>"
        "<line_segment id=\"12\" pt1=\"77\" pt2=\"78\"/>"
        "<point id=\"2\" x=\"5\" y=\"5\"/>"
        "<line_segment id=\"13\" pt1=\"1\" pt2=\"2\"/>"
        "</document></kt>";
    document_text::WriteBytes(folder_ / "damaged.xml", Utf16File(text));
    ASSERT_TRUE(document_.OnOpenDocument(PathOf("damaged.xml"))) << (frame_->errors.empty() ? wxString() : frame_->errors[0]);
    EXPECT_TRUE(frame_->errors.empty());
    ASSERT_EQ(frame_->warnings.size(), 1u);
    EXPECT_EQ(frame_->warnings[0],
              wxS("Parts of \"damaged.xml\" could not be read as written:\n"
                  "2 items referred to objects that do not exist and were left out.\n"
                  "1 item referred to itself and was left out.\n"
                  "1 item had the id of an earlier item; later references reach the later one.\n"
                  "3 coordinates were not numbers and were set to 0."));
    // Four points with their labels and the one segment between two of them.
    EXPECT_EQ(ItemCount(), 9u);
}

TEST_F(LoadSummaryTest, AFileReadAsWrittenGivesNoWarning) {
    {
        ktDoc source;
        const ktItemWeakRef a = source.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
        const ktItemWeakRef b = source.AddPoint(s_point(HBReal(3.0), HBReal(4.0)), HBReal(0.0));
        source.AddLineSegment(a, b);
        ASSERT_TRUE(source.OnSaveDocument(PathOf("good.qb")));
    }
    ASSERT_TRUE(document_.OnOpenDocument(PathOf("good.qb")));
    EXPECT_TRUE(frame_->warnings.empty()) << frame_->warnings[0];
    EXPECT_TRUE(frame_->errors.empty());
}

}  // namespace test_load_summary
}  // namespace qb
