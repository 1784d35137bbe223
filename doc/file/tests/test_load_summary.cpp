// What an opened file lost or had changed reaches the user as one warning after the
// open, one sentence per kind of change with how many elements it touched: references
// to objects that do not exist, references of an item to itself, ids given twice, and
// coordinates that were no numbers, other numbers that were no numbers. A file read as
// written gives no warning.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "doc/file/doc_file_io.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/file/tests/temporary_folder_support.h"
#include "doc/items/boxes/plot_box.h"
#include "doc/items/point.h"
#include "doc/items/boxes/table_box.h"
#include "doc/items/boxes/text.h"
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
        document_.SetFrameServices(frame_);
    }
    wxString PathOf(const std::string& name) const { return folder_.PathOf(name); }
    std::size_t ItemCount() const { return document_.GetItemSet()->DrawOrder().Items().size(); }

    // Installed before the document is made: a document takes the format installed then.
    bool formatInstalled_ = (InstallDocumentFileFormat(), true);
    temporary_folder::TemporaryFolder folder_{"qb_load_summary_", false};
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

TEST_F(LoadSummaryTest, NoAttributeOfOneElementReachesTheElementsAfterIt) {
    // One table of attributes serves element after element: a coordinate the first point
    // carries, or a number it carries that is no number, must neither place a later point
    // that does not carry it nor be noted as that point's bad number (the later point's
    // coordinate is noted as missing), and an attribute written empty is still one the
    // element carries.
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<kt app=\"Quillaby\"><document name=\"points.xml\">"
        "<point id=\"1\" x=\"7\" y=\"NaN\"/>"
        "<point id=\"2\"/>"
        "<point id=\"3\" y=\"5\"/>"
        "<point id=\"4\" x=\"\"/>"
        "</document></kt>";
    document_text::WriteBytes(folder_ / "points.xml", Utf16File(text));
    ASSERT_TRUE(document_.OnOpenDocument(PathOf("points.xml")));
    ASSERT_EQ(frame_->warnings.size(), 1u);
    EXPECT_EQ(frame_->warnings[0], wxS("Parts of \"points.xml\" could not be read as written:\n"
                                       "4 coordinates were missing and were set to 0.\n"
                                       "2 coordinates were not numbers and were set to 0."));
    std::vector<std::pair<double, double>> positions;
    for (const ktItemPtr& item : document_.GetItemSet()->DrawOrder().Items()) {
        s_point position;
        if (std::dynamic_pointer_cast<ktPoint>(item) && item->GetPosition(position))
            positions.emplace_back(position.x.GetValue(), position.y.GetValue());
    }
    std::sort(positions.begin(), positions.end());
    const std::vector<std::pair<double, double>> expected = {{0.0, 0.0}, {0.0, 0.0}, {0.0, 5.0}, {7.0, 0.0}};
    EXPECT_EQ(positions, expected);
}

// A figure with one element of each kind whose numbers the cases below damage: a point
// (2, 3) held 4 from a second point by the variable x, a text box, and a plot and a
// table of x, as the writer writes them.
std::string NumberFigureText() {
    ktDoc source;
    {
        ktDoc::CommandScope step(&source, wxS("Draw"));
        step.SetDiscard(false);
        const ktItemWeakRef a = source.AddPoint(s_point(HBReal(2.0), HBReal(3.0)), HBReal(0.0));
        const ktItemWeakRef b = source.AddPoint(s_point(HBReal(6.0), HBReal(3.0)), HBReal(0.0));
        SymScalar x;
        EXPECT_TRUE(ktDoc::ParseVariableName(wxS("x"), x));
        EXPECT_FALSE(source.AddDistanceConstraint(a, b, ktValuePtr(SymExpression(x))).expired());
        EXPECT_FALSE(source.AddText(ktBoxRect{10.0, 20.0, 30.0, 40.0}).expired());
        source.GetVariables().Refresh();
        ktVariable variable;
        EXPECT_TRUE(source.GetVariables().GetVariable(L"x", variable));
        auto plot = std::make_shared<ktPlotData>();
        plot->SetVariable(variable);
        plot->rangeStart = -1.0;
        plot->rangeEnd = 1.0;
        EXPECT_FALSE(source.AddPlotBox(ktBoxRect{1.0, 2.0, 300.0, 200.0}, plot).expired());
        auto table = std::make_shared<ktTableData>();
        table->SetVariable(variable);
        table->rows = 5;
        EXPECT_FALSE(source.AddTableBox(ktBoxRect{-4.0, 6.0, 250.0, 150.0}, table).expired());
    }
    ktDocFileIO io;
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(io.WriteSnapshot(source, bytes));
    std::string text = document_text::Narrow(bytes);
    if (text.rfind("<BOM>", 0) == 0) text.erase(0, 5);
    return text;
}

template <typename Item>
std::shared_ptr<Item> FirstOf(const ktDoc& document) {
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
        if (auto found = std::dynamic_pointer_cast<Item>(item)) return found;
    return nullptr;
}

double PointX(const ktDoc& document) {
    s_point position;
    const auto point = FirstOf<ktPoint>(document);
    return point && point->GetPosition(position) ? position.x.GetValue() : -999.0;
}

template <typename Box>
double RectOf(const ktDoc& document, double ktBoxRect::*part) {
    const auto box = FirstOf<Box>(document);
    return box ? box->GetRect().*part : -999.0;
}

struct NumberCase {
    const char* what;
    const char* pattern;      // one attribute of one element, as the writer writes it
    const char* replacement;  // the damaged attribute, or nothing for a missing one
    const char* sentence;     // the warning's sentence, or nothing for no warning
    std::function<double(const ktDoc&)> valueUsed;
    double expected;
};

const char* const kCoordinate = "1 coordinate was not a number and was set to 0.";
const char* const kMissingCoordinate = "1 coordinate was missing and was set to 0.";
const char* const kOther = "1 other value was not a number and was given its default.";

double PointSize(const ktDoc& document) {
    const auto point = FirstOf<ktPoint>(document);
    return point ? point->GetDisplayProperties().GetPointSize(point->GetDisplayKind()) : -999.0;
}

TEST_F(LoadSummaryTest, EachNumberThatIsNoNumberIsNotedWithTheValueUsed) {
    ktDoc fresh;
    fresh.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
    const double defaultPointSize = PointSize(fresh);
    const auto plotRect = [](double ktBoxRect::*part) {
        return [part](const ktDoc& d) { return RectOf<ktPlotBox>(d, part); };
    };
    const auto tableRect = [](double ktBoxRect::*part) {
        return [part](const ktDoc& d) { return RectOf<ktTableBox>(d, part); };
    };
    const NumberCase cases[] = {
        {"point x written empty", R"re((<point [^>]*?) x="[^"]*")re", R"($1 x="")", kCoordinate, PointX, 0.0},
        {"point x missing", R"re((<point [^>]*?) x="[^"]*")re", "$1", kMissingCoordinate, PointX, 0.0},
        {"plot corner y missing", R"re((<plot [^>]*?) y="[^"]*")re", "$1", kMissingCoordinate,
         plotRect(&ktBoxRect::y), 0.0},
        {"point x with letters", R"re((<point [^>]*?) x="[^"]*")re", R"($1 x="2.0abc")", kCoordinate, PointX, 0.0},
        {"plot corner x empty", R"re((<plot [^>]*?) x="[^"]*")re", R"($1 x="")", kCoordinate,
         plotRect(&ktBoxRect::x), 0.0},
        {"plot corner y too large", R"re((<plot [^>]*?) y="[^"]*")re", R"($1 y="1e400")", kCoordinate,
         plotRect(&ktBoxRect::y), 0.0},
        {"plot width not a number", R"re((<plot [^>]*?) width="[^"]*")re", R"($1 width="wide")", kOther,
         plotRect(&ktBoxRect::width), 0.0},
        {"plot range start NaN", R"re((<plot [^>]*?) min="[^"]*")re", R"($1 min="NaN")", kOther,
         [](const ktDoc& d) { return FirstOf<ktPlotBox>(d)->GetPlot()->rangeStart; }, 0.0},
        {"table corner x NaN", R"re((<table [^>]*?) x="[^"]*")re", R"($1 x="NaN")", kCoordinate,
         tableRect(&ktBoxRect::x), 0.0},
        {"table height empty", R"re((<table [^>]*?) height="[^"]*")re", R"($1 height="")", kOther,
         tableRect(&ktBoxRect::height), 0.0},
        {"table rows not a number", R"re((<table [^>]*?) rows="[^"]*")re", R"($1 rows="5x")", kOther,
         [](const ktDoc& d) { return double(FirstOf<ktTableBox>(d)->GetTable()->rows); }, 0.0},
        {"text box width empty", R"re((<text [^>]*?) width="[^"]*")re", R"($1 width="")", kOther,
         [](const ktDoc& d) { return RectOf<ktText>(d, &ktBoxRect::width); }, 0.0},
        {"text box corner y empty", R"re((<text [^>]*?) y="[^"]*")re", R"($1 y="")", kCoordinate,
         [](const ktDoc& d) { return RectOf<ktText>(d, &ktBoxRect::y); }, 0.0},
        {"variable maximum not a number", R"re((<variable [^>]*?) max="[^"]*")re", R"($1 max="-")", kOther,
         [](const ktDoc& d) {
             ktVariable variable;
             return d.GetVariables().GetVariable(L"x", variable) ? variable.GetMaximum().GetValue() : -999.0;
         },
         1.0},
        {"point size not a number", R"re((<point [^>]*>))re", R"($1<point_properties size="big"/>)", kOther,
         PointSize, defaultPointSize},
        {"point colour not a number", R"re((<point [^>]*>))re", R"($1<point_properties color="red"/>)", kOther,
         [](const ktDoc& d) {
             const auto point = FirstOf<ktPoint>(d);
             return point ? double(point->GetDisplayProperties().GetPointColor(point->GetDisplayKind()).ToRgbInteger())
                          : -999.0;
         },
         0.0},
        {"plot layer width not a number", R"re((<plot [^>]*>))re",
         R"($1<plot_properties><plot_layer_properties id="0" layer_color="0" layer_style="0" layer_width="thick"/></plot_properties>)",
         kOther,
         [](const ktDoc& d) {
             const auto plot = FirstOf<ktPlotBox>(d);
             const ktPlotProperties defaults = ktDisplayProperties().GetPlotProperties(plot->GetDisplayKind());
             return double(plot->GetDisplayProperties().GetPlotProperties(plot->GetDisplayKind()).GetLayerWidth(0) -
                           defaults.GetLayerWidth(0));
         },
         0.0},
    };
    const std::string text = NumberFigureText();
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::regex pattern(c.pattern);
        ASSERT_TRUE(std::regex_search(text, pattern)) << c.pattern << "\n" << text;
        const std::string damaged =
            std::regex_replace(text, pattern, c.replacement, std::regex_constants::format_first_only);
        document_text::WriteBytes(folder_ / "case.xml", Utf16File(damaged));
        ktDoc opened;
        auto frame = std::make_shared<Frame>();
        opened.SetFrameServices(frame);
        ASSERT_TRUE(opened.OnOpenDocument(PathOf("case.xml")));
        EXPECT_TRUE(frame->errors.empty());
        if (c.sentence == nullptr) {
            EXPECT_TRUE(frame->warnings.empty()) << frame->warnings[0];
        } else {
            ASSERT_EQ(frame->warnings.size(), 1u);
            EXPECT_EQ(frame->warnings[0],
                      wxString::Format(wxS("Parts of \"case.xml\" could not be read as written:\n%s"), c.sentence));
        }
        EXPECT_DOUBLE_EQ(c.valueUsed(opened), c.expected);
    }
}

}  // namespace test_load_summary
}  // namespace qb
