// The two other uses of the document text: clipboard copies (the selection, without
// settings or view state) pasted back through the reader, and the views' own state,
// which files and snapshots carry after everything of the document and which every
// view restores once the items are in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/file/doc_file_io.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/file/xml_output_stream.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/doc_view_state.h"

namespace qb {
namespace test_clipboard_and_view_state {

using document_text::Narrow;
using document_text::Count;

template <typename Kind>
std::size_t CountItems(const ktDoc& document) {
    std::size_t count = 0;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
        if (dynamic_cast<const Kind*>(item.get()) != nullptr) ++count;
    return count;
}

// A view that writes a "draw_view" element with a number and reads the text it is given.
class RecordingViewState final : public ktDocViewState {
  public:
    explicit RecordingViewState(int number) : number_(number) {}
    bool WriteViewState(wxXmlOutputStream& stream, bool pictureData) override {
        stream.StartElement(wxS("draw_view"));
        stream.WriteAttribute(wxS("number"), static_cast<std::int32_t>(number_));
        stream.WriteAttribute(wxS("pictures"), static_cast<std::int32_t>(pictureData ? 1 : 0));
        stream.EndElement();
        return true;
    }
    bool ReadViewState(const unsigned char* bytes, std::size_t count) override {
        readText = Narrow(std::vector<unsigned char>(bytes, bytes + count));
        return !failRead;
    }

    std::string readText;
    bool failRead = false;

  private:
    int number_;
};

class ClipboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        a_ = document_.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
        b_ = document_.AddPoint(s_point(HBReal(3.0), HBReal(4.0)), HBReal(0.0));
        c_ = document_.AddPoint(s_point(HBReal(6.0), HBReal(0.0)), HBReal(0.0));
        segment_ = document_.AddLineSegment(a_, b_);
        ASSERT_TRUE(segment_.lock());
        document_.SetHeaderText(wxS("Header"));
        document_.AddViewState(&view_);
    }
    void TearDown() override { document_.RemoveViewState(&view_); }

    ktDoc document_;
    ktItemWeakRef a_, b_, c_, segment_;
    RecordingViewState view_{1};
    ktDocFileIO io_;
};

TEST_F(ClipboardTest, ACopyHoldsTheSelectionAndTheHeaderButNoSettingsOrViewState) {
    document_.SelectItems({a_, b_, segment_}, true, true);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(io_.WriteClipboardData(document_, bytes));
    ASSERT_FALSE(bytes.empty());
    EXPECT_NE(bytes[0], 0xFF) << "no byte-order mark";
    const std::string text = Narrow(bytes);
    EXPECT_EQ(Count(text, "<point "), 2u) << text;
    EXPECT_EQ(Count(text, "<line_segment "), 1u);
    EXPECT_EQ(Count(text, "<settings"), 0u);
    EXPECT_EQ(Count(text, "<draw_view"), 0u);
    EXPECT_LT(text.find("<document_header>"), text.find("Header</document_header>")) << text;

    // Pasted into an empty document: the two points (each with its label) and the segment.
    ktDoc target;
    ASSERT_TRUE(io_.PasteData(target, bytes.data(), bytes.size(), true));
    EXPECT_EQ(CountItems<ktPoint>(target), 2u);
    EXPECT_EQ(CountItems<ktLineSegment>(target), 1u);
}

TEST_F(ClipboardTest, PastingIntoTheSameDocumentAddsTheCopyAndEmptyDataIsRefused) {
    document_.SelectItems({a_, b_, segment_}, true, true);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(io_.WriteClipboardData(document_, bytes));
    ASSERT_TRUE(io_.PasteData(document_, bytes.data(), bytes.size(), true));
    EXPECT_EQ(CountItems<ktPoint>(document_), 5u);
    EXPECT_EQ(CountItems<ktLineSegment>(document_), 2u);
    EXPECT_FALSE(io_.PasteData(document_, nullptr, 0, true));
    const std::string broken = "<kt><document><point";
    const std::vector<unsigned char> half(broken.begin(), broken.end());
    EXPECT_FALSE(io_.PasteData(document_, half.data(), half.size(), true));
}

TEST_F(ClipboardTest, SnapshotsCarryEveryViewsStateLastAndEveryViewReadsItBack) {
    RecordingViewState second(2);
    document_.AddViewState(&second);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(io_.WriteSnapshot(document_, bytes));
    const std::string text = Narrow(bytes);
    const std::size_t first = text.find("<draw_view number=\"1\" pictures=\"0\"/>");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_LT(text.find("</document_header>"), first) << "after the header and footer";
    EXPECT_LT(first, text.find("<draw_view number=\"2\""));

    ktDoc restored;
    RecordingViewState restoredView(3);
    restored.AddViewState(&restoredView);
    ASSERT_TRUE(io_.LoadSnapshot(restored, bytes.data(), bytes.size()));
    EXPECT_EQ(restoredView.readText, text);
    // The items are in although the view failed: the read still answers false.
    restoredView.failRead = true;
    ktDoc failing;
    failing.AddViewState(&restoredView);
    EXPECT_FALSE(io_.LoadSnapshot(failing, bytes.data(), bytes.size()));
    EXPECT_EQ(CountItems<ktPoint>(failing), 3u);
    failing.RemoveViewState(&restoredView);
    restored.RemoveViewState(&restoredView);
    document_.RemoveViewState(&second);
}

}  // namespace test_clipboard_and_view_state
}  // namespace qb
