// Exporting pictures from a real view of a real document: raster images at two resolutions
// read back by the toolkit's loaders, the view as before afterwards, every failure told
// with the file named and the old file kept, SVG parsed as XML, EPS measured by
// Ghostscript, EMF read back record by record, and the commands with their region marquee.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>

#include "doc/items/item.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "ui/dialogs/export_rules.h"
#include "ui/draw/emf_dc.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/copy_marquee_mode.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_services.h"
#include "ui/drawview/window/tests/ghostscript_measure.h"
#include "ui/drawview/window/tests/test_frame.h"
#include "ui/drawview/window/tests/view_window_fixture.h"

namespace qb {
namespace test_export {

using drawview_window_test::PumpEventsUntil;

// A folder of its own for each test, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        const wxString file = wxFileName::CreateTempFileName(wxFileName::GetTempDir() + "/qb-export-test");
        // CreateTempFileName leaves an empty file behind to claim its unique name. The file has to
        // go before Mkdir can make a folder of the same name.
        wxRemoveFile(file);
        path_ = file;
        wxFileName::Mkdir(path_, wxS_DIR_DEFAULT);
    }
    // Removal is recursive, so pictures still in the folder when a test stops early go with it.
    ~ScratchFolder() { wxFileName::Rmdir(path_, wxPATH_RMDIR_RECURSIVE); }
    // A copy would hold the same path, and the first of the two destroyed would remove the folder
    // under the other.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    // Joins the names without creating or checking anything, so "missing/figure.png" gives a path
    // inside a subfolder that does not exist.
    wxString File(const wxString& name) const { return path_ + "/" + name; }
    // The names in the folder, hidden ones too.
    std::vector<wxString> Names() const {
        std::vector<wxString> names;
        wxDir dir(path_);
        wxString name;
        // The flags ask for files and hidden files but not for directories, so a subfolder would
        // not be counted.
        for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more; more = dir.GetNext(&name))
            names.push_back(name);
        return names;
    }

private:
    wxString path_;
};

// A file that cannot be opened gives an empty string, the same result as an empty file; callers
// compare or parse the content to tell that something is wrong.
std::string ReadBytes(const wxString& path) {
    std::string bytes;
    wxFFile file(path, "rb");
    if (!file.IsOpened()) return bytes;
    bytes.resize(static_cast<size_t>(file.Length()));
    // The second resize cuts the string to the number of bytes actually read, should that be fewer
    // than the file's length.
    bytes.resize(file.Read(bytes.data(), bytes.size()));
    return bytes;
}

// --- A small reader of enhanced metafiles ------------------------------------------------------

struct EmfRecord {
    uint32_t type = 0;
    std::vector<unsigned char> bytes;  // the whole record
    // Puts a little-endian number together byte by byte, whatever the machine's own order: 2C 01
    // 00 00 gives 300. The offset counts from the start of the record, its type and size fields
    // included, and all four bytes must lie within the record.
    uint32_t U32(size_t at) const {
        return uint32_t{bytes[at]} | (uint32_t{bytes[at + 1]} << 8) | (uint32_t{bytes[at + 2]} << 16) |
               (uint32_t{bytes[at + 3]} << 24);
    }
    // Coordinates are signed, so the same four bytes are taken as two's complement: FF FF FF FF
    // gives -1.
    int32_t I32(size_t at) const { return static_cast<int32_t>(U32(at)); }
};

struct EmfFile {
    // When reading stops at a damaged record, this holds the records before it, so check the
    // problem text before using them.
    std::vector<EmfRecord> records;
    std::string problem;  // empty when the file is well formed
};

// Walks the file from record to record by the size each one states, then checks the header against
// what was found. The walk ends well only if the last record ends exactly at the end of the data;
// empty data is reported as having no header.
EmfFile ReadEmf(const std::string& data) {
    EmfFile file;
    size_t at = 0;
    while (at < data.size()) {
        // Each record starts with eight bytes, four of type and four of size; with fewer left the
        // size cannot be read.
        if (at + 8 > data.size()) {
            file.problem = "a record runs past the end";
            return file;
        }
        EmfRecord record;
        // Only the first eight bytes are copied at this point, because the record's full length is
        // known once its size field has been read.
        record.bytes.assign(data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at) + 8);
        const uint32_t size = record.U32(4);
        // The size counts the eight leading bytes and is a multiple of four. Refusing anything
        // below eight also keeps the loop moving: a size of zero would leave the position where it
        // is for ever.
        if (size < 8 || size % 4 != 0 || at + size > data.size()) {
            file.problem = "a record has a bad size";
            return file;
        }
        record.bytes.assign(data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + size));
        record.type = record.U32(0);
        file.records.push_back(std::move(record));
        at += size;
    }
    // The checks form one chain, so the first that fails gives the problem. The order matters: the
    // fields at 40, 48 and 52 have their meaning only in a header record, which the first check
    // establishes.
    if (file.records.empty() || file.records.front().type != emf::kHeader) file.problem = "no header first";
    else if (file.records.back().type != emf::kEndOfFile) file.problem = "no end record last";
    else if (file.records.front().U32(40) != emf::kSignature) file.problem = "no signature";
    else if (file.records.front().U32(48) != data.size()) file.problem = "the header's byte count is wrong";
    else if (file.records.front().U32(52) != file.records.size()) file.problem = "the header's record count is wrong";
    return file;
}

// --- The fixture ------------------------------------------------------------------------------

class ExportTest : public drawview_window_test::ViewWindowTest {
protected:
    // The frame is wider than high, which the test of an image of a given size depends on when it
    // expects the width to be the side that fills.
    ExportTest() : ViewWindowTest(wxSize(800, 600)) {}
    void SetUp() override {
        // wxImage reads and writes a format only once its handler is registered, and the tests
        // load the exported files back.
        wxInitAllImageHandlers();
        ViewWindowTest::SetUp();
    }

    // A segment of 4 world units (two inches) through the world origin, which the first
    // paint puts at the canvas's centre; no grid.
    ktCanvas* OpenSegment() {
        segment = document.AddLineSegment(Point(-2, 0), Point(2, 0));
        // Grid lines would count as ink in the places the tests expect to be blank.
        view->GetGridProperties().SetVisible(false);
        return OpenAndPaint();
    }
    wxPoint CanvasCentre() const {
        // Worked out from the canvas's present transform at each call, so it needs an open canvas:
        // call OpenSegment first.
        return view->GetCanvas()->GetTransform()->WorldToDevicePoint(s_point(HBReal(0.0), HBReal(0.0)));
    }
    // A square region of the canvas about the world origin.
    wxRect RegionAboutOrigin(int half) const {
        const wxPoint c = CanvasCentre();
        // The side is odd so that the origin falls on the middle pixel: a half of 150 gives 301
        // pixels, with 150 on either side of the centre.
        return {c.x - half, c.y - half, 2 * half + 1, 2 * half + 1};
    }

    // ProcessEvent runs the handler before it returns, so a test can check the result on the next
    // line, and any answers the dialogs need must be set beforehand.
    void Command(const char* name) {
        wxCommandEvent event(wxEVT_MENU, CommandId(name));
        view->ProcessEvent(event);
    }
    void Mouse(wxEventType type, const wxPoint& at, bool leftDown) {
        wxMouseEvent event(type);
        event.SetPosition(at);
        // An event made by hand knows nothing of the real mouse, so the button's state is set
        // here; a motion without it would be a hover, not a drag.
        event.m_leftDown = leftDown;
        event.SetEventObject(view->GetCanvas());
        view->GetCanvas()->GetEventHandler()->ProcessEvent(event);
    }
    // Press, a motion to half way, a motion to the end, then the release with the button no longer
    // down. The two points may be given in either order, so a marquee can also be pulled up and to
    // the left.
    void Drag(const wxPoint& from, const wxPoint& to) {
        Mouse(wxEVT_LEFT_DOWN, from, true);
        Mouse(wxEVT_MOTION, (from + to) / 2, true);
        Mouse(wxEVT_MOTION, to, true);
        Mouse(wxEVT_LEFT_UP, to, false);
    }

    ktItemWeakRef segment;
    ScratchFolder folder;
};

// Two inches of segment: 192 pixels at 96 dots per inch.
constexpr int kHalfSegmentAt96 = 96;

TEST_F(ExportTest, AnImageShowsTheRegionAtTheResolutionWithoutChangingTheView) {
    ktCanvas* canvas = OpenSegment();
    ASSERT_NE(canvas, nullptr);
    // The pointer itself is kept, so that the check at the end also notices if another transform
    // was left in the view's place for the screen's own.
    ViewTransform* screen = canvas->GetTransform();
    const HBReal zoom = screen->GetZoom();
    const s_vector pan = screen->GetPan();
    const wxSize canvasSize = canvas->GetSize();
    // Selected before the export, to show afterwards that the export did not drop the selection.
    ktItemLock<ktItem>(segment)->SetSelected(true);

    const wxRect region = RegionAboutOrigin(150);
    for (const int dpi : {96, 192}) {
        SCOPED_TRACE(dpi);
        wxImage image;
        ASSERT_TRUE(view->RenderImage(image, dpi, export_rules::kPng, region));
        SaveForReview(image, std::to_string(dpi) + "dpi");
        // The region is given in canvas pixels, which count as 96 to the inch, so 192 dots per
        // inch doubles the picture: 301 pixels become 602.
        const double factor = dpi / 96.0;
        EXPECT_NEAR(image.GetWidth(), 301 * factor, 2);
        EXPECT_NEAR(image.GetHeight(), 301 * factor, 2);
        // The segment runs through the middle and ends an inch either side of it.
        const wxPoint middle(image.GetWidth() / 2, image.GetHeight() / 2);
        const int reach = static_cast<int>(kHalfSegmentAt96 * factor);
        EXPECT_TRUE(HasInkNear(image, middle, 2));
        // One probe lies just inside the segment's right end, the next just beyond it. At 96 dots
        // per inch the middle is 150, so ink is expected at 238 and none at 258; at 192 the places
        // are 485 and 505.
        EXPECT_TRUE(HasInkNear(image, middle + wxPoint(reach - 8, 0), 2));
        EXPECT_FALSE(HasInkNear(image, middle + wxPoint(reach + 12, 0), 2));
        // Thirty pixels below the line the picture must be blank, which a filled background or a
        // misplaced line would not pass.
        EXPECT_FALSE(HasInkNear(image, middle + wxPoint(0, 30), 2));
    }
    // The screen shows what it showed, the selection is kept.
    EXPECT_EQ(view->GetTransform(), screen);
    // Zoom and pan are compared exactly, not within a tolerance: the export must leave the very
    // same values, not ones close to them.
    EXPECT_EQ(screen->GetZoom(), zoom);
    EXPECT_EQ(screen->GetPan().x, pan.x);
    EXPECT_EQ(screen->GetPan().y, pan.y);
    EXPECT_EQ(canvas->GetSize(), canvasSize);
    EXPECT_TRUE(ktItemLock<ktItem>(segment)->IsSelected());
    EXPECT_FALSE(view->IsExporting());
}

TEST_F(ExportTest, EveryImageTypeIsWrittenAndReadsBack) {
    ASSERT_NE(OpenSegment(), nullptr);
    const wxRect region = RegionAboutOrigin(120);
    for (int type = 0; type < export_rules::kFileTypeCount; ++type) {
        // The extension, the writer and the reader all come from the same index, so a table with
        // its entries out of step shows up when the file is loaded.
        const wxString path = folder.File("figure." + export_rules::TypeExtension(type));
        SCOPED_TRACE(path.utf8_string());
        ASSERT_TRUE(view->WriteImage(path, 96, type, region));
        wxImage image;
        // Loading with the type named, not detected, makes the test fail if a file holds another
        // format than its extension says.
        ASSERT_TRUE(image.LoadFile(path, export_rules::TypeWriter(type)));
        EXPECT_NEAR(image.GetWidth(), 241, 1);
        EXPECT_TRUE(HasInkNear(image, wxPoint(image.GetWidth() / 2, image.GetHeight() / 2), 2));
        // The line runs at a height of 120 in the 241-pixel picture, so a place at 20 is well
        // clear of it.
        EXPECT_FALSE(HasInkNear(image, wxPoint(image.GetWidth() / 2, 20), 2));
    }
    EXPECT_TRUE(runner->shown.empty());
    // Nothing but the five pictures is left in the folder.
    EXPECT_EQ(folder.Names().size(), 5U);
}

TEST_F(ExportTest, AFailedExportSaysWhyNamesTheFileAndKeepsTheOldOne) {
    ASSERT_NE(OpenSegment(), nullptr);
    const wxString kept = folder.File("kept.png");
    {
        // The inner block closes the file, so the eleven bytes are on disk before the exports try
        // to replace it.
        wxFFile file(kept, "wb");
        file.Write("old picture", 11);
    }
    struct Case {
        const char* what;
        wxString path;
        double dpi;
        // A word the message must contain, so that each failure is told by its own reason and not
        // just as an error.
        const char* cause;
    };
    const Case cases[] = {
        {"a folder that does not exist", folder.File("missing/figure.png"), 96, "folder"},
        {"a picture larger than the cap", kept, export_rules::kMaximumDpi, "pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the count of one below belongs to this export alone.
        runner->shown.clear();
        EXPECT_FALSE(view->WriteImage(c.path, c.dpi, export_rules::kPng, wxRect()));
        ASSERT_EQ(runner->shown.size(), 1U);
        EXPECT_EQ(runner->shown[0].caption, "Export Error");
        EXPECT_NE(runner->shown[0].message.Find(c.path), wxNOT_FOUND) << runner->shown[0].message;
        EXPECT_NE(runner->shown[0].message.Find(c.cause), wxNOT_FOUND) << runner->shown[0].message;
    }
    // The case beyond the cap aimed at this very file, so its old bytes show that the failure came
    // before anything was replaced.
    EXPECT_EQ(ReadBytes(kept), "old picture");

    // A file marked read-only is not replaced.
    ASSERT_TRUE(wxFileName(kept).SetPermissions(wxPOSIX_USER_READ));
    runner->shown.clear();
    EXPECT_FALSE(view->WriteImage(kept, 96, export_rules::kPng, wxRect()));
    ASSERT_EQ(runner->shown.size(), 1U);
    EXPECT_NE(runner->shown[0].message.Find("read-only"), wxNOT_FOUND);
    EXPECT_EQ(ReadBytes(kept), "old picture");
    // Only kept.png may remain after the three failures; a partly written picture under another
    // name would make it two.
    EXPECT_EQ(folder.Names().size(), 1U);
}

TEST_F(ExportTest, AnSvgFileIsXmlOfTheCanvasSize) {
    ktCanvas* canvas = OpenSegment();
    ASSERT_NE(canvas, nullptr);
    const wxString path = folder.File("figure.svg");
    // The path the file chooser will answer with. The SVG command takes the whole canvas, so the
    // file is there as soon as the command returns, with no marquee to drag.
    runner->files = {path};
    Command("FILE_EXPORT_SVG");
    ASSERT_TRUE(wxFileExists(path));
    wxXmlDocument svg;
    ASSERT_TRUE(svg.Load(path));
    ASSERT_EQ(svg.GetRoot()->GetName(), "svg");
    const wxSize size = canvas->GetSize();
    // The picture's coordinates are the canvas's pixels.
    EXPECT_EQ(svg.GetRoot()->GetAttribute("viewBox"), wxString::Format("0 0 %d %d", size.x, size.y));
    // The segment is in it.
    EXPECT_NE(ReadBytes(path).find("<path"), std::string::npos);
    // No warning about transparency for SVG.
    EXPECT_TRUE(runner->shown.empty());
}

TEST_F(ExportTest, AnEpsFileDeclaresABoundingBoxThatGhostscriptFindsTheDrawingIn) {
    ASSERT_NE(OpenSegment(), nullptr);
    const wxString path = folder.File("figure.eps");
    const wxRect region = RegionAboutOrigin(150);
    ASSERT_TRUE(view->WriteEps(path, region));
    const std::string eps = ReadBytes(path);
    // A search backwards from position 0 can match only at the very start, so this asks whether
    // the file begins with these lines.
    ASSERT_EQ(eps.rfind("%!PS-Adobe-3.0 EPSF-3.0\n%%Title: ", 0), 0U) << eps.substr(0, 200);
    // The leading newline makes sure that the comment stands at the start of a line.
    const size_t line = eps.find("\n%%BoundingBox: ");
    ASSERT_NE(line, std::string::npos);
    // One bounding box, in the header.
    EXPECT_EQ(eps.find("%%BoundingBox:", line + 2), std::string::npos);
    EXPECT_LT(line, eps.find("%%EndComments"));
    export_rules::EpsBoundingBox declared;
    // In a scanf format each pair of percent signs matches one, so four match the two in the file.
    // A result of 4 means that all four numbers were read.
    ASSERT_EQ(std::sscanf(eps.c_str() + line + 1, "%%%%BoundingBox: %d %d %d %d", &declared.x0, &declared.y0,
                          &declared.x1, &declared.y1),
              4);
    EXPECT_GT(declared.x1, declared.x0);
    EXPECT_GT(declared.y1, declared.y0);

    const std::vector<drawview_window_test::PageMarks> pages = drawview_window_test::GhostscriptPageMarks(path);
    ASSERT_EQ(pages.size(), 1U) << "Ghostscript (package ghostscript) measures the file";
    const drawview_window_test::PageMarks* drawn = &pages.front();
    // The segment lies within the declared region, across its middle.
    EXPECT_GE(drawn->x0, declared.x0 - 1);
    EXPECT_LE(drawn->x1, declared.x1 + 1);
    EXPECT_GE(drawn->y0, declared.y0 - 1);
    EXPECT_LE(drawn->y1, declared.y1 + 1);
    const int middle = (declared.y0 + declared.y1) / 2;
    // The region is centred on the origin and the segment lies on the horizontal line through it,
    // so the marks and the declared box share their middle height.
    EXPECT_NEAR((drawn->y0 + drawn->y1) / 2, middle, 3);
}

TEST_F(ExportTest, AnEmfFileReadsBackWithTheSegmentWhereItLies) {
    ASSERT_NE(OpenSegment(), nullptr);
    const wxString path = folder.File("figure.emf");
    const wxRect region = RegionAboutOrigin(150);
    ASSERT_TRUE(view->WriteEmf(path, region));
    const EmfFile emf = ReadEmf(ReadBytes(path));
    ASSERT_TRUE(emf.problem.empty()) << emf.problem;
    // The frame is the region's size in hundredths of a millimetre at 96 dots per inch.
    const EmfRecord& header = emf.records.front();
    // Offsets 32 and 36 are the right and bottom of the header's frame. For a region 301 pixels
    // wide, 301 * 2540 / 96 gives 7963 in whole numbers.
    EXPECT_NEAR(header.I32(32), region.width * 2540 / 96, 1);
    EXPECT_NEAR(header.I32(36), region.height * 2540 / 96, 1);
    // A horizontal line two inches long across the region's middle.
    bool found = false;
    for (const EmfRecord& record : emf.records) {
        // The type is tested first, since the offsets read next mean a bounding box from 8 and a
        // point count at 24 only in a polyline record, and shorter records have no such bytes.
        if (record.type != emf::kPolyline || record.U32(24) < 2) continue;
        const int left = record.I32(8);
        const int top = record.I32(12);
        const int right = record.I32(16);
        const int bottom = record.I32(20);
        // In the 301-pixel region the line should span about 54 to 246, 192 pixels, at a height of
        // about 150. The small allowances take up rounding.
        if (std::abs((right - left) - 2 * kHalfSegmentAt96) <= 3 && bottom - top <= 2 &&
            std::abs(top - region.height / 2) <= 2)
            found = true;
    }
    EXPECT_TRUE(found);
    // The points' names are text in the file, where the ends are.
    std::vector<int> named;
    for (const EmfRecord& record : emf.records) {
        // Offset 44 holds the number of characters, so only texts of a single letter are looked
        // at.
        if (record.type != emf::kTextOut || record.U32(44) != 1) continue;
        // The text's place is counted from the start of the record, so it indexes the record's
        // bytes directly.
        const size_t text = record.U32(48);
        // Characters are stored in two bytes, low byte first; with a high byte of zero the low
        // byte alone is the letter.
        if (record.bytes[text + 1] == 0) named.push_back(record.bytes[text]);
        const int x = record.I32(36);
        // The text's reference point must lie within 20 pixels of one of the segment's ends, 54 or
        // 246 in this region.
        EXPECT_TRUE(std::abs(x - (region.width / 2 - kHalfSegmentAt96)) < 20 ||
                    std::abs(x - (region.width / 2 + kHalfSegmentAt96)) < 20)
            << x;
    }
    EXPECT_EQ(named, (std::vector<int>{'A', 'B'}));
}

TEST_F(ExportTest, AnImageOfAGivenSizeFitsTheWholeCanvasIntoIt) {
    ktCanvas* canvas = OpenSegment();
    ASSERT_NE(canvas, nullptr);
    const wxString path = folder.File("thumbnail.png");
    ASSERT_TRUE(view->WriteImageOfSize(path, 200, 200, export_rules::kPng));
    wxImage image;
    ASSERT_TRUE(image.LoadFile(path, wxBITMAP_TYPE_PNG));
    // The canvas is wider than high: its width fills the size, its height keeps the shape.
    const wxSize client = canvas->GetClientSize();
    EXPECT_NEAR(image.GetWidth(), 200, 1);
    // The height follows from the canvas's shape: a client area of 800 by 600 would give 150, not
    // the 200 allowed.
    EXPECT_NEAR(image.GetHeight(), 200.0 * client.y / client.x, 2);
    EXPECT_TRUE(HasInkNear(image, wxPoint(image.GetWidth() / 2, image.GetHeight() / 2), 2));
}

TEST_F(ExportTest, TheImageCommandExportsTheDraggedRegionAndLeavesNoMarqueeInIt) {
    ASSERT_NE(OpenSegment(), nullptr);
    const wxString path = folder.File("region.png");
    const int before = view->GetModeId();
    runner->imageExportAnswers = {ktImageExportChoice{path, export_rules::kPng, 96}};
    Command("FILE_EXPORT_BITMAP");
    // The command alone writes nothing: it takes the answer from the dialog and enters the marquee
    // mode, and the file comes when the region is complete.
    ASSERT_EQ(view->GetModeId(), ktDrawView::CopyMarqueeMode::kModeId);
    EXPECT_EQ(runner->imageExportDialogs, 1);

    // A click without a drag leaves the mode and exports nothing.
    const wxRect region = RegionAboutOrigin(100);
    Mouse(wxEVT_LEFT_DOWN, region.GetTopLeft(), true);
    // Two presses on one point with no motion between them make a region of no size, which ends
    // the mode.
    Mouse(wxEVT_LEFT_DOWN, region.GetTopLeft(), true);
    EXPECT_EQ(view->GetModeId(), before);
    EXPECT_FALSE(wxFileExists(path));

    // The answer is given anew for this second run; before the last command of the test none is
    // given, which stands for cancelling.
    runner->imageExportAnswers = {ktImageExportChoice{path, export_rules::kPng, 96}};
    Command("FILE_EXPORT_BITMAP");
    // Dragged from the bottom right to the top left, so the region has to be put in order, and the
    // pointer ends on the corner where the crosshair's traces are looked for below.
    Drag(region.GetBottomRight(), region.GetTopLeft());
    EXPECT_EQ(view->GetModeId(), before);
    ASSERT_TRUE(wxFileExists(path));
    wxImage image;
    ASSERT_TRUE(image.LoadFile(path, wxBITMAP_TYPE_PNG));
    SaveForReview(image, "region");
    EXPECT_NEAR(image.GetWidth(), region.width, 1);
    EXPECT_NEAR(image.GetHeight(), region.height, 1);
    EXPECT_TRUE(HasInkNear(image, wxPoint(image.GetWidth() / 2, image.GetHeight() / 2), 2));
    // Neither the crosshair through the pointer (the region's corner) nor its label.
    EXPECT_FALSE(HasInkNear(image, wxPoint(5, image.GetHeight() / 4), 3));
    EXPECT_FALSE(HasInkNear(image, wxPoint(image.GetWidth() / 4, 5), 3));
    EXPECT_FALSE(HasInkNear(image, wxPoint(40, 20), 15));
    // A cancelled dialog pushes nothing.
    Command("FILE_EXPORT_BITMAP");
    EXPECT_EQ(view->GetModeId(), before);
}

TEST_F(ExportTest, VectorExportsWarnOfTransparencyFirst) {
    ASSERT_NE(OpenSegment(), nullptr);
    const ktItemWeakRef circle = document.AddCircle(Point(0, 0), Point(1, 0));
    // Any transparency in the figure is what should bring up the warning; the segment alone, in
    // the SVG test and the others, has none.
    ktItemLock<ktItem>(circle)->GetDisplayProperties().SetTransparency(40);
    const int before = view->GetModeId();
    struct Case {
        const char* command;
        const char* format;
        const char* file;
    };
    for (const Case& c : {Case{"FILE_EXPORT_EPS", "EPS", "figure.eps"}, Case{"FILE_EXPORT_EMF", "EMF", "figure.emf"}}) {
        SCOPED_TRACE(c.command);
        // Declined: no chooser, no mode.
        runner->shown.clear();
        // Emptied so that the check after the refusal sees only choosers opened by this command.
        runner->choosers.clear();
        runner->answers = {wxCANCEL};
        Command(c.command);
        ASSERT_EQ(runner->shown.size(), 1U);
        EXPECT_EQ(runner->shown[0].caption, "Export Warning");
        EXPECT_EQ(runner->shown[0].message,
                  wxString::Format("Semi-transparent objects or images with transparent backgrounds may not appear "
                                   "correctly when exported to %s.",
                                   c.format));
        EXPECT_TRUE(runner->choosers.empty());
        EXPECT_EQ(view->GetModeId(), before);

        // Accepted: the chooser, then the marquee writes the file.
        runner->answers = {wxOK};
        const wxString path = folder.File(c.file);
        // The chooser's answer is set only for the accepted run, since the refused one must end
        // before a file is asked for.
        runner->files = {path};
        Command(c.command);
        // Asserted before the drag, because without the marquee the same mouse events would go to
        // the view's usual mode and could change the drawing.
        ASSERT_EQ(view->GetModeId(), ktDrawView::CopyMarqueeMode::kModeId);
        const wxRect region = RegionAboutOrigin(120);
        Drag(region.GetTopLeft(), region.GetBottomRight());
        EXPECT_EQ(view->GetModeId(), before);
        // Only the file's existence is checked here; the tests of EPS and EMF above look at the
        // content.
        EXPECT_TRUE(wxFileExists(path));
    }
}

}  // namespace test_export
}  // namespace qb
