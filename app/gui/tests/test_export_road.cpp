// Exporting pictures from the running program, every command chosen from the File menu's
// Export submenu with its file chosen through the scripted runner: SVG writes the whole
// canvas at once; EPS and EMF wait for a region dragged on the canvas; a refused export
// says why. The exported picture is kept in export-road/ of the build folder for review.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/xml/xml.h>

#include "app/gui/tests/event_pump.h"
#include "app/gui/tests/window_road.h"
#include "doc/model/doc.h"
#include "doc/model/doc_xml_command_processor.h"
#include "ui/dialogs/export_rules.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/copy_marquee_mode.h"
#include "ui/drawview/draw_view.h"

namespace qb {
namespace test_export_road {

std::string Head(const wxString& path, size_t count) {
    wxFFile file(path, "rb");
    std::string bytes(count, '\0');
    if (!file.IsOpened()) return {};
    bytes.resize(file.Read(bytes.data(), count));
    return bytes;
}

class ExportRoadTest : public gui_test::WindowRoadFixture {
protected:
    void SetUp() override {
        WindowRoadFixture::SetUp();
        document = StartWithTriangle();
        ASSERT_NE(document, nullptr);
    }
    // The region about the figure.
    wxRect Region() { return RegionAboutTriangle(); }

    ktDoc* document = nullptr;
};

TEST_F(ExportRoadTest, EachExportOfTheFileMenuWritesItsFile) {
    const size_t steps = document->GetCommandProcessor()->GetCount();
    // Image: the dialog, then the region.
    const wxString png = PathOf("triangle.png");
    runner->imageExportAnswers.push_back(ktImageExportChoice{png, export_rules::kPng, 200});
    Choose("FILE_EXPORT_BITMAP");
    EXPECT_EQ(CurrentView()->GetModeId(), ktDrawView::CopyMarqueeMode::kModeId);
    const wxRect region = Region();
    Drag(region.GetTopLeft(), region.GetBottomRight());
    EXPECT_NE(CurrentView()->GetModeId(), ktDrawView::CopyMarqueeMode::kModeId);
    wxImage image;
    ASSERT_TRUE(image.LoadFile(png, wxBITMAP_TYPE_PNG));
    const double scale = 200.0 / 96.0 / CurrentView()->GetZoom();
    EXPECT_NEAR(image.GetWidth(), region.width * scale, 3);
    wxFileName::Mkdir("export-road", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    image.SaveFile("export-road/triangle-200dpi.png", wxBITMAP_TYPE_PNG);

    // SVG: the whole canvas at once.
    const wxString svg = PathOf("triangle.svg");
    runner->files.push_back(svg);
    Choose("FILE_EXPORT_SVG");
    wxXmlDocument xml;
    ASSERT_TRUE(xml.Load(svg));
    EXPECT_EQ(xml.GetRoot()->GetName(), "svg");

    // EPS and EMF: the file, then the region.
    const wxString eps = PathOf("triangle.eps");
    runner->files.push_back(eps);
    Choose("FILE_EXPORT_EPS");
    Drag(region.GetTopLeft(), region.GetBottomRight());
    EXPECT_EQ(Head(eps, 23), "%!PS-Adobe-3.0 EPSF-3.0");

    const wxString emf = PathOf("triangle.emf");
    runner->files.push_back(emf);
    Choose("FILE_EXPORT_EMF");
    Drag(region.GetTopLeft(), region.GetBottomRight());
    const std::string header = Head(emf, 44);
    ASSERT_EQ(header.size(), 44U);
    EXPECT_EQ(header.substr(40, 4), " EMF");

    // Nothing went wrong, and nothing of it is an undoable change of the figure.
    EXPECT_TRUE(runner->shown.empty());
    EXPECT_EQ(document->GetCommandProcessor()->GetCount(), steps);
}

TEST_F(ExportRoadTest, AnImageTooLargeToMakeIsRefusedWithTheReason) {
    const wxString png = PathOf("huge.png");
    runner->imageExportAnswers.push_back(ktImageExportChoice{png, export_rules::kPng, export_rules::kMaximumDpi});
    Choose("FILE_EXPORT_BITMAP");
    const wxSize client = CurrentView()->GetCanvasClientSize();
    Drag(wxPoint(5, 5), wxPoint(client.x - 5, client.y - 5));
    ASSERT_EQ(runner->shown.size(), 1U);
    EXPECT_EQ(runner->shown[0].caption, "Export Error");
    EXPECT_NE(runner->shown[0].message.Find("huge.png"), wxNOT_FOUND);
    EXPECT_FALSE(wxFileExists(png));
    // The program goes on: the canvas is as it was.
    EXPECT_EQ(CurrentView()->GetCanvasClientSize(), client);
}

}  // namespace test_export_road
}  // namespace qb
