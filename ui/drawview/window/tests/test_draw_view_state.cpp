// The draw view's state in the document text: a file keeps the world's origin and scale,
// the axes' and grid's visibility, zoom and pan; an undo snapshot keeps all but zoom and
// pan, so undo never moves the view.

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <map>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <wx/filename.h>
#include <wx/log.h>

#include "doc/file/doc_file_io.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/window/tests/test_frame.h"

namespace qb {
namespace test_draw_view_state {

using drawview_window_test::PumpEventsFor;
using drawview_window_test::PumpEventsUntil;
using drawview_window_test::TestDocumentServices;
using drawview_window_test::TestViewFrame;

// UTF-16LE bytes of ASCII text as a narrow string.
std::string NarrowText(const std::vector<unsigned char>& bytes) {
    std::string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) text += static_cast<char>(bytes[i]);
    return text;
}

// An opened view on a document of the real file format, in a test frame.
struct OpenedView {
    explicit OpenedView(TestViewFrame* frame, std::shared_ptr<TestDocumentServices> services) {
        document.SetFrameServices(services);
        document.SetDocIO(std::make_shared<ktDocFileIO>());
        view = std::make_unique<ktDrawView>();
        EXPECT_TRUE(view->OnCreate(&document, 0));
        ktCanvas* canvas = view->GetCanvas();
        canvas->Refresh();
        EXPECT_TRUE(PumpEventsUntil([canvas] { return canvas->GetTransform()->IsResolutionSet(); }));
        (void)frame;
    }
    ViewTransform& Transform() { return *view->GetTransform(); }

    ktDoc document;
    std::unique_ptr<ktDrawView> view;
};

class DrawViewStateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Messages go to the test's output, not to message boxes nobody answers.
        delete wxLog::SetActiveTarget(new wxLogStderr());
        frame = new TestViewFrame();
        frame->Show();
        // A fresh name: the empty file made for it goes, the document is saved beside it.
        const wxString base = wxFileName::CreateTempFileName(wxS("qb_view_state_"));
        wxRemoveFile(base);
        path = base + wxS(".qb");
    }
    void TearDown() override {
        opened.clear();
        frame->Destroy();
        PumpEventsFor(std::chrono::milliseconds(20));
        if (wxFileExists(path)) wxRemoveFile(path);
        DestroyDefaultDisplayProperties();
    }
    OpenedView& Open() {
        opened.push_back(std::make_unique<OpenedView>(frame, services));
        return *opened.back();
    }
    // Moves every part of the view state away from its first values.
    static void ChangeEverything(OpenedView& view) {
        view.Transform().SetWorldOriginOnPage(s_point(HBReal(31.5), HBReal(42.25)));
        ASSERT_TRUE(view.Transform().SetUnitScale(20.0));
        view.Transform().SetZoomAndPan(HBReal(2.0), s_vector(HBReal(5.0), HBReal(-7.5)));
        view.view->GetAxesProperties().SetVisible(true);
        view.view->GetGridProperties().SetVisible(false);
    }

    results_test_support::ResultsEnvironment environment;
    TestViewFrame* frame = nullptr;
    std::shared_ptr<TestDocumentServices> services = std::make_shared<TestDocumentServices>();
    std::vector<std::unique_ptr<OpenedView>> opened;
    wxString path;
};

TEST_F(DrawViewStateTest, AFileRestoresOriginScaleVisibilityZoomAndPan) {
    OpenedView& first = Open();
    ChangeEverything(first);
    ASSERT_TRUE(first.document.OnSaveDocument(path));

    OpenedView& second = Open();
    second.view->GetAxesProperties().SetVisible(false);
    second.view->GetGridProperties().SetVisible(true);
    ASSERT_TRUE(second.document.OnOpenDocument(path));
    const s_point origin = second.Transform().GetWorldOriginOnPage();
    EXPECT_DOUBLE_EQ(origin.x.GetValue(), 31.5);
    EXPECT_DOUBLE_EQ(origin.y.GetValue(), 42.25);
    EXPECT_DOUBLE_EQ(second.Transform().GetUnitScale(), 20.0);
    EXPECT_DOUBLE_EQ(second.Transform().GetZoom().GetValue(), 2.0);
    EXPECT_DOUBLE_EQ(second.Transform().GetPan().x.GetValue(), 5.0);
    EXPECT_DOUBLE_EQ(second.Transform().GetPan().y.GetValue(), -7.5);
    EXPECT_TRUE(second.view->GetAxesProperties().GetVisible(kAxesDisplayKind));
    EXPECT_FALSE(second.view->GetGridProperties().GetVisible(kMajorGridDisplayKind));
    EXPECT_FALSE(second.document.IsModified()) << "an opened file is unmodified";
}

TEST_F(DrawViewStateTest, ASnapshotRestoresTheGeometryButNeverZoomOrPan) {
    OpenedView& view = Open();
    ChangeEverything(view);
    ktDocFileIO io;
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(io.WriteSnapshot(view.document, bytes));
    const std::string text = NarrowText(bytes);
    EXPECT_NE(text.find("*** draw view ***"), std::string::npos) << text;
    EXPECT_NE(text.find("<geometry originx=\"31.5000000000\" originy=\"42.2500000000\" scale=\"20.0000000000\" "
                        "axes_visible=\"1\" grid_visible=\"0\"/>"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("<display"), std::string::npos) << "no zoom or pan in a snapshot";

    // The user zooms and moves the origin; stepping back restores the origin only.
    view.Transform().SetWorldOriginOnPage(s_point(HBReal(0.0), HBReal(0.0)));
    view.Transform().SetZoomAndPan(HBReal(3.0), s_vector(HBReal(1.0), HBReal(1.0)));
    ASSERT_TRUE(io.LoadSnapshot(view.document, bytes.data(), bytes.size()));
    EXPECT_DOUBLE_EQ(view.Transform().GetWorldOriginOnPage().x.GetValue(), 31.5);
    EXPECT_DOUBLE_EQ(view.Transform().GetZoom().GetValue(), 3.0);
}

TEST_F(DrawViewStateTest, VisibilityWordsAndElementsOutsideADrawViewAreReadAsTheFormatSays) {
    OpenedView& view = Open();
    struct Case {
        const char* axes;
        bool shown;
    };
    for (const Case& c : {Case{"1", true}, Case{"true", true}, Case{"t", true}, Case{"yes", false}, Case{"0", false}}) {
        SCOPED_TRACE(c.axes);
        const std::string text = std::string("<kt><document id=\"17\"><geometry scale=\"9\"/><draw_view>"
                                             "<geometry originx=\"1\" originy=\"2\" scale=\"3\" axes_visible=\"") +
                                 c.axes + "\"/></draw_view></document></kt>";
        view.view->GetGridProperties().SetVisible(true);
        ASSERT_TRUE(view.view->ReadViewState(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
        EXPECT_EQ(view.view->GetAxesProperties().GetVisible(kAxesDisplayKind), c.shown);
        // No "grid_visible": the grid keeps what it had.
        EXPECT_TRUE(view.view->GetGridProperties().GetVisible(kMajorGridDisplayKind));
        // Only the geometry inside "draw_view" counts.
        EXPECT_DOUBLE_EQ(view.Transform().GetUnitScale(), 3.0);
        EXPECT_EQ(view.document.GetDocumentId(), 17);
    }
    const std::string broken = "<kt><document><draw_view>";
    EXPECT_FALSE(view.view->ReadViewState(reinterpret_cast<const unsigned char*>(broken.data()), broken.size()));
}

// A file opened into a new view is read before the view was ever painted: its state must
// outlast the first paint, which otherwise places a new figure in the canvas's middle.
TEST_F(DrawViewStateTest, AFileOpenedBeforeTheFirstPaintKeepsItsViewState) {
    OpenedView& first = Open();
    ChangeEverything(first);
    ASSERT_TRUE(first.document.OnSaveDocument(path));

    ktDoc document;
    document.SetFrameServices(services);
    document.SetDocIO(std::make_shared<ktDocFileIO>());
    auto view = std::make_unique<ktDrawView>();
    ASSERT_TRUE(view->OnCreate(&document, 0));
    ASSERT_FALSE(view->GetTransform()->IsResolutionSet());
    ASSERT_TRUE(document.OnOpenDocument(path));
    ktCanvas* canvas = view->GetCanvas();
    canvas->Refresh();
    PumpEventsFor(std::chrono::milliseconds(200));
    const ViewTransform& transform = *view->GetTransform();
    ASSERT_TRUE(transform.IsResolutionSet());
    EXPECT_DOUBLE_EQ(transform.GetWorldOriginOnPage().x.GetValue(), 31.5);
    EXPECT_DOUBLE_EQ(transform.GetWorldOriginOnPage().y.GetValue(), 42.25);
    EXPECT_DOUBLE_EQ(transform.GetUnitScale(), 20.0);
    EXPECT_DOUBLE_EQ(transform.GetZoom().GetValue(), 2.0);
    EXPECT_DOUBLE_EQ(transform.GetPan().x.GetValue(), 5.0);
    EXPECT_DOUBLE_EQ(transform.GetPan().y.GetValue(), -7.5);
    view.reset();
}

// A stored view state is outside input: every value that is not finite, mirrors, or lies
// beyond what the scale and zoom commands reach is refused, and the view keeps its own.
TEST_F(DrawViewStateTest, AFileValueThatIsNotFiniteOrOutOfRangeIsRefusedAndTheCurrentOneKept) {
    OpenedView& view = Open();
    ChangeEverything(view);
    // One stored attribute each, the others as the view has them.
    struct Case {
        const char* what;
        const char* attribute;
        const char* value;
    };
    const Case cases[] = {
        {"negative scale", "scale", "-20"},
        {"zero scale", "scale", "0"},
        {"scale below the smallest", "scale", "1e-9"},
        {"scale above the largest", "scale", "1e12"},
        {"scale not a number", "scale", "nan"},
        {"scale infinite", "scale", "inf"},
        {"scale beyond double", "scale", "1e999"},
        {"origin not a number", "originx", "nan"},
        {"origin infinite", "originy", "-inf"},
        {"zero zoom", "zoom", "0"},
        {"negative zoom", "zoom", "-2"},
        {"zoom not a number", "zoom", "nan"},
        {"zoom beyond the widest page", "zoom", "1000"},
        {"zoom below the narrowest page", "zoom", "1e-4"},
        {"pan not a number", "panx", "nan"},
        {"pan infinite", "pany", "inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, std::string> values = {{"originx", "31.5"}, {"originy", "42.25"}, {"scale", "20"},
                                                      {"panx", "5"},      {"pany", "-7.5"},     {"zoom", "2"}};
        values[c.attribute] = c.value;
        const auto attributes = [&values](std::initializer_list<const char*> names) {
            std::string text;
            for (const char* name : names) text += std::string(" ") + name + "=\"" + values[name] + "\"";
            return text;
        };
        const std::string text = "<kt><document><draw_view><geometry" + attributes({"originx", "originy", "scale"}) +
                                 "/><display" + attributes({"panx", "pany", "zoom"}) +
                                 "/></draw_view></document></kt>";
        (void)view.view->ReadViewState(reinterpret_cast<const unsigned char*>(text.data()), text.size());
        const s_point origin = view.Transform().GetWorldOriginOnPage();
        EXPECT_DOUBLE_EQ(origin.x.GetValue(), 31.5);
        EXPECT_DOUBLE_EQ(origin.y.GetValue(), 42.25);
        EXPECT_DOUBLE_EQ(view.Transform().GetUnitScale(), 20.0);
        EXPECT_DOUBLE_EQ(view.Transform().GetZoom().GetValue(), 2.0);
        EXPECT_DOUBLE_EQ(view.Transform().GetPan().x.GetValue(), 5.0);
        EXPECT_DOUBLE_EQ(view.Transform().GetPan().y.GetValue(), -7.5);
    }
    // The sound values next to a refused one still apply, and the limits themselves are in.
    const std::string mixed = R"(<kt><document><draw_view><geometry originx="10" originy="nan" scale="6658458"/>)"
                              R"(<display panx="1" pany="2" zoom="4"/></draw_view></document></kt>)";
    ASSERT_TRUE(view.view->ReadViewState(reinterpret_cast<const unsigned char*>(mixed.data()), mixed.size()));
    EXPECT_DOUBLE_EQ(view.Transform().GetWorldOriginOnPage().x.GetValue(), 31.5) << "an origin is a pair";
    EXPECT_DOUBLE_EQ(view.Transform().GetUnitScale(), 6658458.0);
    EXPECT_DOUBLE_EQ(view.Transform().GetZoom().GetValue(), 4.0);
    EXPECT_DOUBLE_EQ(view.Transform().GetPan().y.GetValue(), 2.0);
}

// A paste reads items only: the clipboard text names the copied document and may carry
// view state from any program, and neither renames nor moves the pasting one.
TEST_F(DrawViewStateTest, APasteNeitherRenamesTheDocumentNorChangesItsViews) {
    OpenedView& view = Open();
    ChangeEverything(view);
    view.document.SetDocumentId(5);

    ktDoc source;
    source.SetDocumentId(99);
    const ktItemWeakRef point = source.AddPoint(s_point(HBReal(1.0), HBReal(2.0)), HBReal(0.0));
    source.SelectItems({point}, true, true);
    ktDocFileIO io;
    std::vector<unsigned char> copy;
    ASSERT_TRUE(io.WriteClipboardData(source, copy));
    ASSERT_NE(NarrowText(copy).find("id=\"99\""), std::string::npos) << NarrowText(copy);
    ASSERT_TRUE(io.PasteData(view.document, copy.data(), copy.size(), true));
    EXPECT_EQ(view.document.GetDocumentId(), 5);

    const std::string offered = R"(<kt><document id="77" title="other"><draw_view>)"
                                R"(<geometry originx="1" originy="2" scale="3" axes_visible="0"/>)"
                                R"(<display panx="0" pany="0" zoom="1"/></draw_view></document></kt>)";
    ASSERT_TRUE(io.PasteData(view.document, reinterpret_cast<const unsigned char*>(offered.data()), offered.size(),
                             true));
    EXPECT_EQ(view.document.GetDocumentId(), 5);
    EXPECT_DOUBLE_EQ(view.Transform().GetWorldOriginOnPage().x.GetValue(), 31.5);
    EXPECT_DOUBLE_EQ(view.Transform().GetUnitScale(), 20.0);
    EXPECT_DOUBLE_EQ(view.Transform().GetZoom().GetValue(), 2.0);
    EXPECT_TRUE(view.view->GetAxesProperties().GetVisible(kAxesDisplayKind));
}

}  // namespace test_draw_view_state
}  // namespace qb
