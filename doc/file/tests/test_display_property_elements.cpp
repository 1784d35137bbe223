// Display properties, per-kind settings and result options in document text: the
// groups a block writes (only what it sets itself, or with the force switch everything
// its kind uses), how each group reads back, and whole documents that keep every
// item's block and a measure's result options through a save and a load.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "doc/file/doc_file_io.h"
#include "doc/file/doc_xml_output_visitor.h"
#include "doc/file/doc_xml_parser.h"
#include "doc/file/item_element_handlers.h"
#include "doc/file/tests/xml_test_support.h"
#include "doc/items/values/distance.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/results/result_options.h"

namespace qb {
namespace test_display_property_elements {

// The writer's text without indentation and line breaks.
std::string Compact(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (const char16_t unit : xml_test::UnitsOf(bytes))
        if (unit != u'\t' && unit != u'\n') text += static_cast<char>(unit);
    return text;
}

// The elements alone, after the declaration the stream writes first.
std::string WrittenBlock(const ktDisplayProperties& block, int kind, bool axis = false) {
    const std::string text = Compact(xml_test::Written([&](wxXmlOutputStream& stream) {
        SaveSettingsVisitor writer(stream);
        writer.WriteDisplayProperties(block, kind);
        if (axis) writer.WriteAxisProperties(block, kind);
    }));
    return text.substr(text.find("?>") + 2);
}

// Turns the force switch on for one scope.
class ForcedDisplayProperties {
  public:
    ForcedDisplayProperties() { ktDocXmlOutputVisitor::SetForceDisplayProperties(true); }
    ~ForcedDisplayProperties() { ktDocXmlOutputVisitor::SetForceDisplayProperties(false); }
    ForcedDisplayProperties(const ForcedDisplayProperties&) = delete;
    ForcedDisplayProperties& operator=(const ForcedDisplayProperties&) = delete;
};

struct WriterCase {
    const char* what;
    void (*set)(ktDisplayProperties&);
    bool axis;
    const char* expected;
};

TEST(DisplayPropertyWriter, EachGroupCarriesOnlyWhatTheBlockSetsItself) {
    const WriterCase cases[] = {
        {"nothing set", [](ktDisplayProperties&) {}, true, ""},
        {"transparency alone: an empty fill group, then misc and envelope",
         [](ktDisplayProperties& p) { p.SetTransparency(40); }, false,
         "<fill_properties/><misc_properties transparency=\"40\"/><envelope_properties transparency=\"40\"/>"},
        {"pure red", [](ktDisplayProperties& p) { p.SetFillColor(ktColour(255, 0, 0)); }, false,
         "<fill_properties color=\"ff0000\"/>"},
        {"leading zeros kept", [](ktDisplayProperties& p) { p.SetLineColor(ktColour(0, 128, 255)); }, false,
         "<line_properties color=\"0080ff\"/>"},
        {"line style and width",
         [](ktDisplayProperties& p) {
             p.SetLineStyle(102);
             p.SetLineWidth(3);
         },
         false, "<line_properties style=\"102\" width=\"3\"/>"},
        {"arrowhead style alone writes an empty group", [](ktDisplayProperties& p) { p.SetArrowheadStyle(2); }, false,
         "<arrow_properties/>"},
        {"text font in its six attributes",
         [](ktDisplayProperties& p) {
             ktFontDescription font = ktFontDescription::Swiss(12);
             font.faceName = wxS("Serif & Co");
             font.underlined = true;
             p.SetTextFont(font);
         },
         false, "<text_properties size=\"12\" family=\"74\" style=\"90\" weight=\"90\" underline=\"1\" name=\"Serif &amp; Co\"/>"},
        {"hidden and pinned",
         [](ktDisplayProperties& p) {
             p.SetVisible(false);
             p.SetPinned(true);
         },
         false, "<visible_properties visible=\"0\"/><misc_properties pinned=\"1\"/>"},
        {"enumerations as words",
         [](ktDisplayProperties& p) {
             p.SetLineEquationStyle(1);
             p.SetAngleMode(1);
             p.SetDecimalDigits(4);
         },
         false, "<misc_properties line_eq_style=\"slope_intercept\"/><math_properties angle_mode=\"degrees\" decimal_digits=\"4\"/>"},
        {"axis labels alone, when the axis group is asked for", [](ktDisplayProperties& p) { p.SetAxisLabels(true); },
         true, "<axis_properties labels=\"1\"/>"},
        {"axis group never comes from WriteDisplayProperties", [](ktDisplayProperties& p) { p.SetAxisUnits(2); },
         false, ""},
    };
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(c.what);
        ktDisplayProperties block;
        c.set(block);
        EXPECT_EQ(WrittenBlock(block, kLineDisplayKind, c.axis), c.expected);
    }
}

TEST(DisplayPropertyWriter, TheForceSwitchWritesEveryGroupTheKindUsesWithTheShownValues) {
    CreateDefaultDisplayProperties();
    ktDisplayProperties::InitFactoryDefaults();
    const ktDisplayProperties empty;
    ASSERT_EQ(WrittenBlock(empty, kPointDisplayKind), "");
    std::string forced;
    {
        ForcedDisplayProperties force;
        forced = WrittenBlock(empty, kPointDisplayKind);
    }
    const ktPropertyMask applies = GetDisplayPropertyMask(kPointDisplayKind);
    ASSERT_TRUE(applies.Test(kPointColorFlag));
    const ktColour shown = empty.GetPointColor(kPointDisplayKind);
    EXPECT_NE(forced.find(wxString::Format("<point_properties color=\"%02x%02x%02x\" size=\"%d\"", shown.Red(),
                                           shown.Green(), shown.Blue(), empty.GetPointSize(kPointDisplayKind))
                              .ToStdString()),
              std::string::npos)
        << forced;
    // Groups of properties a point does not use stay out.
    for (const auto& [flag, element] : {std::pair{kArrowheadSizeFlag, "<arrow_properties"},
                                        std::pair{kHideDuringDragFlag, "<envelope_properties"}})
        if (!applies.Test(flag)) {
            EXPECT_EQ(forced.find(element), std::string::npos) << element;
        }
    // The block itself still sets nothing.
    EXPECT_TRUE(empty.GetPropertyMask().IsEmpty());
}

// --- Reading ----------------------------------------------------------------------------------

class DisplayPropertyReading : public ::testing::Test {
  protected:
    // Parses the elements inside <kt><document> with the document format's handlers.
    bool Read(const std::wstring& elements) {
        RegisterItemElementHandlers(parser_);
        ktDoc::LoadLock lock(&document_);
        return parser_.ParseString(L"<kt><document>" + elements + L"</document></kt>");
    }
    // The block of the one point of the text (id "p").
    ktDisplayProperties PointBlock() const {
        const ktItemPtr point = parser_.FindItem(wxS("p")).lock();
        EXPECT_TRUE(point);
        return point ? point->GetDisplayProperties() : ktDisplayProperties();
    }
    static std::wstring InPoint(const std::wstring& children) {
        return L"<point name='P' id='p' x='1' y='2'>" + children + L"</point>";
    }

    ktDoc document_;
    ktDocXmlParser parser_{&document_};
};

TEST_F(DisplayPropertyReading, APackedLineStyleCarriesTheWidthAndAnExplicitWidthWins) {
    struct Case {
        const wchar_t* element;
        int style;
        int width;
    };
    const Case cases[] = {
        {L"<line_properties style='8193'/>", 1, 2},
        {L"<line_properties style='8193' width='0'/>", 1, 1},
        {L"<line_properties style='103' width='5'/>", 103, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.element).ToStdString());
        ktDoc document;
        ktDocXmlParser parser(&document);
        RegisterItemElementHandlers(parser);
        ASSERT_TRUE(parser.ParseString(L"<kt><document>" + InPoint(c.element) + L"</document></kt>"));
        const ktItemPtr point = parser.FindItem(wxS("p")).lock();
        ASSERT_TRUE(point);
        EXPECT_EQ(point->GetDisplayProperties().GetLineStyle(kPointDisplayKind), c.style);
        EXPECT_EQ(point->GetDisplayProperties().GetLineWidth(kPointDisplayKind), c.width);
    }
}

TEST_F(DisplayPropertyReading, GroupsAccumulateOnTheItemAndOutOfRangeOrUnknownValuesChangeNothing) {
    ASSERT_TRUE(Read(InPoint(L"<fill_properties color='zz'/>"
                             L"<point_properties color='00ff00' size='7'/>"
                             L"<text_properties color='0000ff'/>"
                             L"<misc_properties transparency='150' line_eq_style='Homogeneous' pinned='1'/>"
                             L"<visible_properties visible='0'/>")));
    const ktDisplayProperties block = PointBlock();
    // A colour text that is no hexadecimal number reads as black.
    EXPECT_TRUE(block.HasAnyOf(PropertyFlag(kFillColorFlag)));
    EXPECT_EQ(block.GetFillColor(kPointDisplayKind), ktColour(0, 0, 0));
    EXPECT_EQ(block.GetPointColor(kPointDisplayKind), ktColour(0, 255, 0));
    EXPECT_EQ(block.GetPointSize(kPointDisplayKind), 7);
    // Without "size" only the colour is read.
    EXPECT_EQ(block.GetTextColor(kPointDisplayKind), ktColour(0, 0, 255));
    EXPECT_FALSE(block.HasAnyOf(PropertyFlag(kTextFontFlag)));
    EXPECT_FALSE(block.HasAnyOf(PropertyFlag(kTransparencyFlag))) << "150 is outside 0 to 100";
    EXPECT_FALSE(block.HasAnyOf(PropertyFlag(kLineEquationStyleFlag))) << "the words are exact";
    EXPECT_TRUE(block.GetPinned(kPointDisplayKind));
    EXPECT_FALSE(block.GetVisible(kPointDisplayKind));
}

TEST_F(DisplayPropertyReading, SettingsFillTheFilesKindDefaultsWithoutTouchingItems) {
    ASSERT_TRUE(Read(InPoint(L"") +
                     L"<settings index='16'><math_properties angle_mode='degrees' iv_complexity='1'/></settings>"
                     L"<settings index='4'><math_properties angle_mode='Degrees'/>"
                     L"<misc_properties line_eq_style='slope_intercept'/></settings>"
                     L"<settings index='9'><point_properties size='3'/></settings>"
                     L"<settings><visible_properties visible='0'/></settings>"
                     L"<settings index='40'><point_properties size='9'/></settings>"));
    const ktDisplayProperties math = parser_.GetKindDefaults(kMathDisplayKind);
    EXPECT_EQ(math.GetAngleMode(kMathDisplayKind), 1);
    EXPECT_FALSE(math.HasAnyOf(PropertyFlag(kIntVarComplexityFlag))) << "the setter keeps 2 to 100";
    const ktDisplayProperties output = parser_.GetKindDefaults(kCalculationDisplayKind);
    EXPECT_EQ(output.GetLineEquationStyle(kCalculationDisplayKind), 1);
    EXPECT_FALSE(output.HasAnyOf(PropertyFlag(kAngleModeFlag))) << "the words are exact";
    // Each kind's record starts empty.
    EXPECT_FALSE(math.HasAnyOf(PropertyFlag(kLineEquationStyleFlag)));
    // A "settings" without "index" reuses the previous element's kind and replaces what
    // that element read.
    const ktDisplayProperties grid = parser_.GetKindDefaults(kMajorGridDisplayKind);
    EXPECT_TRUE(grid.HasAnyOf(PropertyFlag(kVisibleFlag)));
    EXPECT_FALSE(grid.HasAnyOf(PropertyFlag(kPointSizeFlag)));
    // Kind 40 is no kind and is dropped; the point read before the section keeps its block.
    EXPECT_TRUE(PointBlock().GetPropertyMask().IsEmpty());
}

TEST_F(DisplayPropertyReading, ResultSettingsKeepTheCurrentDefaultsForFlagsTheElementLeavesOut) {
    const ktResultOptions defaults = ktResultOptions::GetDefaults();
    ASSERT_TRUE(Read(L"<result_settings diagram='0' assumptions='1'/>"));
    ASSERT_TRUE(parser_.HasPendingResultOptions());
    const ktResultOptions& read = parser_.GetPendingResultOptions();
    EXPECT_FALSE(read.ShowInDiagram);
    EXPECT_TRUE(read.UseAssumptions);
    EXPECT_EQ(read.ShowInOutput, defaults.ShowInOutput);
    EXPECT_EQ(read.ShowInOutputIfTooBig, defaults.ShowInOutputIfTooBig);
    EXPECT_EQ(read.ShowName, defaults.ShowName);
    EXPECT_EQ(read.ShowIntermediate, defaults.ShowIntermediate);
    EXPECT_EQ(read.SubIntermediate, defaults.SubIntermediate);
}

TEST_F(DisplayPropertyReading, PlotAndTablePropertiesReachTheItemAndOnlyTheGivenLayers) {
    ASSERT_TRUE(Read(InPoint(
        L"<plot_properties axes_color='ff0000' axes_style='101' axes_width='2' title='T' size='9' family='74' "
        L"style='90' weight='92' underline='0' name=''>"
        L"<plot_layer_properties id='3' layer_color='00ff00' layer_width='4' layer_style='102'/>"
        L"<plot_layer_properties id='12' layer_color='0000ff' layer_width='4' layer_style='102'/>"
        L"</plot_properties>"
        L"<table_properties show_labels='2' horz_alignment='4' title='Tab'/>")));
    const ktDisplayProperties block = PointBlock();
    const ktPlotProperties plot = block.GetPlotProperties(kPointDisplayKind);
    const ktPlotProperties defaults = ktDisplayProperties().GetPlotProperties(kPlotDisplayKind);
    EXPECT_EQ(plot.GetAxesColour(), ktColour(255, 0, 0));
    EXPECT_EQ(plot.GetAxesStyle(), 101);
    EXPECT_EQ(plot.GetTitle(), wxS("T"));
    EXPECT_FALSE(plot.GetTitleFont().IsOk()) << "no title_font_size";
    EXPECT_EQ(plot.GetLayerColour(3), ktColour(0, 255, 0));
    EXPECT_EQ(plot.GetLayerWidth(3), 4);
    EXPECT_EQ(plot.GetLayerStyle(3), 102);
    EXPECT_EQ(plot.GetLayerColour(2), defaults.GetLayerColour(2));
    const ktTableProperties table = block.GetTableProperties(kPointDisplayKind);
    EXPECT_FALSE(table.GetShowRowLabels()) << "only 1 sets the flag";
    EXPECT_EQ(table.GetHorizontalAlignment(), 4);
    EXPECT_EQ(table.GetTitle(), wxS("Tab"));
}

// --- Whole documents --------------------------------------------------------------------------

std::string DocumentText(const ktDoc& document, bool settings) {
    return Compact(xml_test::Written(
        [&](wxXmlOutputStream& stream) { ASSERT_TRUE(ktDocFileIO::WriteDocument(document, stream, false, settings, true, true)); }));
}

TEST(DocumentSettingsSection, AFileCarriesThirtyThreeKindsInOrderAndOnlyTheAxesHoldTheAxisGroup) {
    CreateDefaultDisplayProperties();
    ktDisplayProperties::InitFactoryDefaults();
    ktDoc document;
    document.SetHeaderText(wxS("head"));
    const std::string text = DocumentText(document, true);
    // A kind whose defaults set nothing writes an empty element.
    static const std::regex settings(R"re(<settings index="(\d+)"(/>|>(.*?)</settings>))re");
    std::vector<int> indexes;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), settings); it != std::sregex_iterator(); ++it) {
        const int index = std::stoi((*it)[1].str());
        indexes.push_back(index);
        const bool axis = (*it)[3].str().find("<axis_properties") != std::string::npos;
        EXPECT_EQ(axis, index == kAxesDisplayKind) << index;
    }
    std::vector<int> expected(kDisplayKindCount);
    for (int kind = 0; kind < kDisplayKindCount; ++kind) expected[static_cast<std::size_t>(kind)] = kind;
    EXPECT_EQ(indexes, expected);
    // After the variables, before the header.
    EXPECT_LT(text.find("<variables/>"), text.find("<settings index=\"0\""));
    EXPECT_LT(text.find("<settings index=\"32\""), text.find("<document_header>"));
    // Snapshots and clipboard copies carry no settings.
    EXPECT_EQ(DocumentText(document, false).find("<settings"), std::string::npos);
}

TEST(DocumentSettingsSection, TheKindDefaultsReadBackAsTheProgramHadThem) {
    CreateDefaultDisplayProperties();
    ktDisplayProperties::InitFactoryDefaults();
    ktDoc document;
    const std::vector<std::uint8_t> bytes = xml_test::Written(
        [&](wxXmlOutputStream& stream) { ASSERT_TRUE(ktDocFileIO::WriteDocument(document, stream, false, true, true, true)); });
    ktDoc opened;
    ktDocXmlParser parser(&opened);
    RegisterItemElementHandlers(parser);
    ASSERT_TRUE(parser.ParseMemory(bytes.data(), bytes.size()));
    for (const int kind : {kCalculationDisplayKind, kAxesDisplayKind, kMathDisplayKind, kPlotDisplayKind}) {
        SCOPED_TRACE(kind);
        const ktDisplayProperties read = parser.GetKindDefaults(kind);
        const ktDisplayProperties program;
        EXPECT_EQ(read.GetLineEquationStyle(kind), program.GetLineEquationStyle(kind));
        EXPECT_EQ(read.GetAngleMode(kind), program.GetAngleMode(kind));
        EXPECT_EQ(read.GetLineColor(kind), program.GetLineColor(kind));
        EXPECT_EQ(read.GetAxisSubdivisions(kind), program.GetAxisSubdivisions(kind));
    }
}

TEST(DocumentDisplayProperties, EveryItemKeepsItsOwnBlockAndAMeasureItsResultOptionsThroughASnapshot) {
    ktDoc document;
    const ktItemWeakRef a = document.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
    const ktItemWeakRef b = document.AddPoint(s_point(HBReal(3.0), HBReal(4.0)), HBReal(0.0));
    const ktItemWeakRef segment = document.AddLineSegment(a, b);
    const ktItemWeakRef measure = document.AddDistanceMeasure(a, b, 0, nullptr, nullptr, false);
    ASSERT_TRUE(a.lock() && b.lock() && segment.lock() && measure.lock());

    ktDisplayProperties& point = a.lock()->GetDisplayProperties();
    point.SetPointColor(ktColour(10, 20, 30));
    point.SetPointSize(6);
    point.SetVisible(false);
    point.SetTextFont(ktFontDescription::Swiss(14));
    ktDisplayProperties& line = segment.lock()->GetDisplayProperties();
    line.SetLineColor(ktColour(200, 0, 0));
    line.SetLineStyle(103);
    line.SetLineWidth(3);
    line.SetTransparency(25);
    ktDisplayProperties& value = measure.lock()->GetDisplayProperties();
    value.SetTextColor(ktColour(0, 0, 255));
    value.SetDecimalDigits(5);
    value.SetAngleMode(1);
    ktResultOptions options;
    ASSERT_TRUE(measure.lock()->GetOutputName(options));
    options.ShowInDiagram = false;
    options.UseAssumptions = true;
    ASSERT_TRUE(measure.lock()->SetOutputName(options));

    std::vector<unsigned char> bytes;
    ktDocFileIO io;
    ASSERT_TRUE(io.WriteSnapshot(document, bytes));
    ktDoc opened;
    ASSERT_TRUE(io.LoadSnapshot(opened, bytes.data(), bytes.size()));
    std::vector<unsigned char> again;
    ASSERT_TRUE(io.WriteSnapshot(opened, again));
    EXPECT_EQ(bytes.size(), again.size()) << "the reopened document writes the same text";

    // Compare the items kind by kind.
    const auto find = [&opened](const ktItem& like) {
        for (const ktItemPtr& item : opened.GetItemSet()->DrawOrder().Items())
            if (item->GetKindName() == like.GetKindName() &&
                item->GetDisplayProperties().GetPropertyMask() == like.GetDisplayProperties().GetPropertyMask())
                return item;
        return ktItemPtr();
    };
    for (const ktItemWeakRef& original : {a, segment, measure}) {
        const ktItemPtr source = original.lock();
        SCOPED_TRACE(wxString(source->GetKindName()).ToStdString());
        const ktItemPtr copy = find(*source);
        ASSERT_TRUE(copy) << "no item with the same own properties";
        const int kind = source->GetDisplayKind();
        const ktDisplayProperties& x = source->GetDisplayProperties();
        const ktDisplayProperties& y = copy->GetDisplayProperties();
        EXPECT_EQ(x.GetPointColor(kind), y.GetPointColor(kind));
        EXPECT_EQ(x.GetPointSize(kind), y.GetPointSize(kind));
        EXPECT_EQ(x.GetVisible(kind), y.GetVisible(kind));
        EXPECT_EQ(x.GetTextFont(kind), y.GetTextFont(kind));
        EXPECT_EQ(x.GetLineColor(kind), y.GetLineColor(kind));
        EXPECT_EQ(x.GetLineStyle(kind), y.GetLineStyle(kind));
        EXPECT_EQ(x.GetLineWidth(kind), y.GetLineWidth(kind));
        EXPECT_EQ(x.GetTransparency(kind), y.GetTransparency(kind));
        EXPECT_EQ(x.GetTextColor(kind), y.GetTextColor(kind));
        EXPECT_EQ(x.GetDecimalDigits(kind), y.GetDecimalDigits(kind));
        EXPECT_EQ(x.GetAngleMode(kind), y.GetAngleMode(kind));
        if (source == measure.lock()) {
            ktResultOptions reread;
            ASSERT_TRUE(copy->GetOutputName(reread));
            EXPECT_FALSE(reread.ShowInDiagram);
            EXPECT_TRUE(reread.UseAssumptions);
            // The result keeps its output name, which the reopened measure asks for.
            const HBName kept = dynamic_cast<ktItemSymbolicResult&>(*source).GetResultGenerator().GetOutputName();
            EXPECT_FALSE(kept.GetText().empty());
            EXPECT_EQ(dynamic_cast<ktItemSymbolicResult&>(*copy).GetResultGenerator().GetOutputName().GetText(),
                      kept.GetText());
            EXPECT_EQ(reread.name.GetText(), kept.GetText());
        }
    }
}

}  // namespace test_display_property_elements
}  // namespace qb
