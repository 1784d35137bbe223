// Printing the figure: the printed page drawn by a real view of a real document into a
// memory bitmap standing for the printer, the printout's scale, the printing mode chosen
// by transparency, and the page setup command answered through the dialog runner.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/dcps.h>
#include <wx/ffile.h>
#include <wx/prntbase.h>
#include <wx/generic/printps.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/item.h"
#include "doc/items/boxes/resizeable_box.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_printout.h"
#include "ui/drawview/draw_view_services.h"
#include "ui/drawview/item_shape_cache.h"
#include "ui/drawview/page_setup_dialog.h"
#include "ui/drawview/window/tests/ghostscript_measure.h"
#include "ui/drawview/window/tests/test_frame.h"
#include "ui/drawview/window/tests/view_window_fixture.h"

namespace qb {
namespace test_printing {

using drawview_window_test::PumpEventsFor;
using drawview_window_test::PumpEventsUntil;
using drawview_window_test::TestDocumentServices;
using drawview_window_test::TestViewFrame;

// A4 at a printer of 192 dots per inch, twice the screen's 96.
constexpr int kScreenDpi = 96;
constexpr int kPrinterDpi = 192;
constexpr int kPaperWidthMM = 210;
constexpr int kPaperHeightMM = 297;
int PrinterPixels(double millimetres) { return static_cast<int>(millimetres / 25.4 * kPrinterDpi); }

class PrintingTest : public drawview_window_test::ViewWindowTest {
protected:
    // One printed page of the given printout on a white bitmap of the whole A4 page.
    wxImage PrintPage(ktDrawView::Printout& printout) {
        const wxSize pixels(PrinterPixels(kPaperWidthMM), PrinterPixels(kPaperHeightMM));
        wxBitmap bitmap(pixels.x, pixels.y, 24);
        {
            wxMemoryDC memory(bitmap);
            memory.SetBackground(*wxWHITE_BRUSH);
            memory.Clear();
            printout.SetPPIScreen(kScreenDpi, kScreenDpi);
            printout.SetPPIPrinter(kPrinterDpi, kPrinterDpi);
            printout.SetPageSizeMM(kPaperWidthMM, kPaperHeightMM);
            printout.SetPageSizePixels(pixels.x, pixels.y);
            printout.SetDC(&memory);
            EXPECT_TRUE(printout.OnPrintPage(1));
            printout.SetDC(nullptr);
        }
        return bitmap.ConvertToImage();
    }

};

TEST_F(PrintingTest, EveryModePrintsTheFigureWhereItLiesOnThePaperWithoutThePageBoundary) {
    // A segment through the world origin, which the first paint puts at the paper's centre.
    document.AddLineSegment(Point(-2, 0), Point(2, 0));
    view->GetGridProperties().SetVisible(false);
    ktCanvas* canvas = OpenAndPaint();
    ASSERT_NE(canvas, nullptr);
    // The screen is zoomed and panned; the printed page is not.
    canvas->GetTransform()->ZoomBy(2.0);
    canvas->GetTransform()->Pan(s_vector(HBReal(30.0), HBReal(-20.0)));
    ViewTransform* screen = view->GetTransform();

    const wxPoint centre(PrinterPixels(kPaperWidthMM / 2.0), PrinterPixels(kPaperHeightMM / 2.0));
    for (const int mode : {ktDrawView::Printout::kPreviewMode, ktDrawView::Printout::kPictureMode,
                           ktDrawView::Printout::kDirectMode}) {
        SCOPED_TRACE(mode);
        const std::unique_ptr<ktDrawView::Printout> printout = view->CreatePrintout(mode);
        const wxImage page = PrintPage(*printout);
        SaveForReview(page, "mode" + std::to_string(mode));
        EXPECT_TRUE(HasInkNear(page, centre, 3));
        // The segment's ends, 2 world units either side, and nothing beyond them.
        EXPECT_FALSE(HasInkNear(page, wxPoint(centre.x, centre.y - PrinterPixels(20)), 3));
        // No outline of the page at its edges.
        EXPECT_FALSE(HasInkNear(page, wxPoint(1, centre.y), 1));
        EXPECT_FALSE(HasInkNear(page, wxPoint(centre.x, 1), 1));

        // The screen's own transform is current again and nothing printed is left to pick.
        EXPECT_EQ(view->GetTransform(), screen);
        EXPECT_FALSE(view->IsPrinting());
        EXPECT_EQ(view->GetShapeCache().Size(), 0u);
    }
}

TEST_F(PrintingTest, ThePrintoutScalesScreenDotsToPrinterDots) {
    struct Case {
        const char* what;
        int printerDpi;
        int contextWidth;  // the printout's context, in pixels
        int pageWidth;     // the page, in pixels
        double scale;
    };
    const Case cases[] = {
        {"the context is the whole page at 600 dpi", 600, 4961, 4961, 6.25},
        {"a preview context half the page's width", 600, 2480, 4960, 3.125},
        {"a printer like the screen", 96, 794, 794, 1.0},
        {"no page size yet", 600, 100, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ktDrawView::Printout printout(view.get(), wxString(), ktDrawView::Printout::kDirectMode);
        wxBitmap bitmap(c.contextWidth, 10, 24);
        wxMemoryDC memory(bitmap);
        printout.SetPPIScreen(kScreenDpi, kScreenDpi);
        printout.SetPPIPrinter(c.printerDpi, c.printerDpi);
        printout.SetPageSizePixels(c.pageWidth, 10);
        printout.SetDC(&memory);
        EXPECT_NEAR(printout.GetDrawingScale(), c.scale, 1e-6);
        // Whatever the scale, printing goes on.
        EXPECT_TRUE(printout.OnPrintPage(1));
        printout.SetDC(nullptr);
    }
}

TEST_F(PrintingTest, APrintoutHasOnePageAndTheDocumentsTitle) {
    const std::unique_ptr<ktDrawView::Printout> printout = view->CreatePrintout(-1);
    EXPECT_EQ(printout->GetMode(), ktDrawView::Printout::kDirectMode);
    EXPECT_TRUE(printout->GetTitle().empty());
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    printout->GetPageInfo(&minPage, &maxPage, &from, &to);
    EXPECT_EQ(minPage, 1);
    EXPECT_EQ(maxPage, 1);
    EXPECT_TRUE(printout->HasPage(1));
    EXPECT_FALSE(printout->HasPage(2));
}

TEST_F(PrintingTest, AFigureWithTransparencyPrintsThroughAPicture) {
    EXPECT_EQ(ktDrawView::CheckTransparency(&document), ktDrawView::Printout::kDirectMode);
    const ktItemWeakRef circle = document.AddCircle(Point(0, 0), Point(1, 0));
    ASSERT_FALSE(circle.expired());
    EXPECT_EQ(ktDrawView::CheckTransparency(&document), ktDrawView::Printout::kDirectMode);
    ktItemLock<ktItem>(circle)->GetDisplayProperties().SetTransparency(40);
    EXPECT_EQ(ktDrawView::CheckTransparency(&document), ktDrawView::Printout::kPictureMode);
    ktItemLock<ktItem>(circle)->GetDisplayProperties().SetTransparency(0);
    EXPECT_EQ(ktDrawView::CheckTransparency(&document), ktDrawView::Printout::kDirectMode);

    // A faded picture too.
    const ktItemWeakRef picture = document.AddPicture(ktBoxRect{0.0, 0.0, 20.0, 10.0});
    ASSERT_FALSE(picture.expired());
    EXPECT_EQ(ktDrawView::CheckTransparency(&document), ktDrawView::Printout::kDirectMode);
    ktItemLock<ktItem>(picture)->GetDisplayProperties().SetTransparency(30);
    EXPECT_EQ(ktDrawView::CheckTransparency(&document), ktDrawView::Printout::kPictureMode);
}

TEST_F(PrintingTest, ThePageSetupCommandKeepsOnlyAnAcceptedDialog) {
    ASSERT_NE(OpenAndPaint(), nullptr);
    const auto choose = [this] {
        wxCommandEvent event(wxEVT_MENU, wxID_PRINT_SETUP);
        view->ProcessEvent(event);
    };
    ktPageSetupData landscape = document.GetPageSetupData();
    landscape.orientation = ktPageSetupData::kLandscape;
    landscape.marginLeft = 20;

    // Cancelled: nothing changes.
    runner->pageSetupAnswers = {std::nullopt};
    choose();
    ASSERT_EQ(runner->pageSetupsShown.size(), 1u);
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(document.GetPageSetupData().orientation, ktPageSetupData::kPortrait);

    // Accepted unchanged: still a change of the document.
    runner->pageSetupAnswers = {document.GetPageSetupData()};
    choose();
    EXPECT_TRUE(document.IsModified());

    // Accepted with edits: the document takes them.
    runner->pageSetupAnswers = {landscape};
    choose();
    EXPECT_EQ(document.GetPageSetupData().orientation, ktPageSetupData::kLandscape);
    EXPECT_EQ(document.GetPageSetupData().marginLeft, 20);
    // The dialog always opens on the document's own setup.
    EXPECT_EQ(runner->pageSetupsShown.back().orientation, ktPageSetupData::kPortrait);
}

TEST_F(PrintingTest, ThePreviewOpensAFrameOfItsOwnOnTheFigure) {
    Point(0, 0);
    ASSERT_NE(OpenAndPaint(), nullptr);
    wxCommandEvent event(wxEVT_MENU, wxID_PREVIEW);
    view->ProcessEvent(event);
    wxPreviewFrame* preview = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<wxPreviewFrame*>(window)) preview = found;
    ASSERT_NE(preview, nullptr) << (runner->shown.empty() ? "" : runner->shown.back().message.utf8_string());
    EXPECT_EQ(preview->GetTitle(), wxS("Print Preview"));
    EXPECT_TRUE(preview->IsShown());
    PumpEventsFor(std::chrono::milliseconds(200));
    // Closed as a user closes it: the frame then gives back the windows its modality
    // disabled. Destroyed directly, it kept them disabled and its disabler leaked.
    preview->Close(true);
    PumpEventsFor(std::chrono::milliseconds(50));
}

// A preview the toolkit cannot lay out (as on a system without a usable printer) opens no
// empty window: the user is told "Printing error", and the next usable preview opens.
TEST_F(PrintingTest, APreviewThatCannotBeLaidOutSaysPrintingErrorAndOpensNoWindow) {
    Point(0, 0);
    ASSERT_NE(OpenAndPaint(), nullptr);
    const auto previews = [] {
        int count = 0;
        for (wxWindow* window : wxTopLevelWindows)
            if (dynamic_cast<wxPreviewFrame*>(window) && !window->IsBeingDeleted()) ++count;
        return count;
    };
    const int before = previews();
    struct Case {
        const char* what;
        bool usable;
    };
    for (const Case& c : {Case{"no usable printer", false}, Case{"a usable printer", true}}) {
        SCOPED_TRACE(c.what);
        runner->previewActions.push_back([&c](wxPrintPreviewBase& preview) { preview.SetOk(c.usable); });
        const std::size_t messages = runner->shown.size();
        const int made = runner->previewsMade;
        wxCommandEvent event(wxEVT_MENU, wxID_PREVIEW);
        view->ProcessEvent(event);
        PumpEventsFor(std::chrono::milliseconds(100));
        EXPECT_EQ(runner->previewsMade, made + 1);
        if (c.usable) {
            EXPECT_EQ(runner->shown.size(), messages);
            EXPECT_EQ(previews(), before + 1);
        } else {
            ASSERT_EQ(runner->shown.size(), messages + 1);
            EXPECT_EQ(runner->shown.back().message, wxS("Printing error"));
            EXPECT_EQ(runner->shown.back().caption, wxS("Printing"));
            EXPECT_EQ(previews(), before);
        }
    }
    std::vector<wxWindow*> opened;
    for (wxWindow* window : wxTopLevelWindows)
        if (dynamic_cast<wxPreviewFrame*>(window)) opened.push_back(window);
    for (wxWindow* preview : opened) preview->Close(true);
    PumpEventsFor(std::chrono::milliseconds(50));
}

// Print hands the job the document's page setup and the printout of the figure's mode, and
// says "Printing error" when the job fails, never after a cancel or a finished job.
TEST_F(PrintingTest, PrintStartsAJobOnThePageSetupAndSaysPrintingErrorOnlyWhenItFails) {
    const ktItemWeakRef circle = document.AddCircle(Point(0, 0), Point(1, 0));
    ASSERT_FALSE(circle.expired());
    ktItemLock<ktItem>(circle)->GetDisplayProperties().SetTransparency(40);
    ktPageSetupData landscape = document.GetPageSetupData();
    landscape.orientation = ktPageSetupData::kLandscape;
    document.SetPageSetupData(landscape);
    ASSERT_NE(OpenAndPaint(), nullptr);
    const wxString path = wxFileName::CreateTempFileName("qb-print") + ".ps";

    struct Case {
        const char* what;
        bool print;              // the job prints the printout to a PostScript file
        wxPrinterError ending;   // how the job ends otherwise
        bool error;
    };
    const Case cases[] = {
        {"printed", true, wxPRINTER_NO_ERROR, false},
        {"cancelled in the dialog", false, wxPRINTER_CANCELLED, false},
        {"the printer failed", false, wxPRINTER_ERROR, true},
    };
    int jobs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int mode = -1;
        int orientation = 0;
        runner->printActions = {[&](wxPrintDialogData& data, wxPrintout& printout) {
            if (const auto* ours = dynamic_cast<ktDrawView::Printout*>(&printout)) mode = ours->GetMode();
            orientation = data.GetPrintData().GetOrientation();
            if (!c.print) return c.ending;
            data.GetPrintData().SetFilename(path);
            data.GetPrintData().SetPrintMode(wxPRINT_MODE_FILE);
            data.SetFromPage(1);
            data.SetToPage(1);
            wxPostScriptPrinter printer(&data);
            return printer.Print(nullptr, &printout, false) ? wxPRINTER_NO_ERROR : wxPRINTER_ERROR;
        }};
        const size_t messages = runner->shown.size();
        wxCommandEvent event(wxEVT_MENU, wxID_PRINT);
        view->ProcessEvent(event);
        EXPECT_EQ(runner->printJobs, ++jobs);
        EXPECT_EQ(mode, ktDrawView::Printout::kPictureMode);
        EXPECT_EQ(orientation, wxLANDSCAPE);
        if (c.error) {
            ASSERT_EQ(runner->shown.size(), messages + 1);
            EXPECT_EQ(runner->shown.back().message, wxS("Printing error"));
            EXPECT_EQ(runner->shown.back().caption, wxS("Printing"));
        } else {
            EXPECT_EQ(runner->shown.size(), messages);
        }
        if (c.print) {
            wxFFile file(path, "rb");
            wxString text;
            ASSERT_TRUE(file.ReadAll(&text, wxConvISO8859_1));
            EXPECT_NE(text.find("%%Page: 1"), wxString::npos);
            EXPECT_NE(text.find("Landscape"), wxString::npos);
        }
    }
    wxRemoveFile(path);
}

TEST(PageSetupRecordsTest, TheToolkitsRecordsCarryPaperOrientationAndMargins) {
    ktPageSetupData data;
    data.paperId = ktPageSetupData::kPaperLetter;
    data.paperSize = {216, 279};
    data.orientation = ktPageSetupData::kLandscape;
    data.marginLeft = 10;
    data.marginTop = 12;
    data.marginRight = 14;
    data.marginBottom = 16;
    const ktPageSetupData back = FromToolkitPageSetup(ToToolkitPageSetup(data));
    EXPECT_EQ(back.paperId, data.paperId);
    EXPECT_EQ(back.paperSize.width, 216);
    EXPECT_EQ(back.paperSize.height, 279);
    EXPECT_EQ(back.orientation, ktPageSetupData::kLandscape);
    EXPECT_EQ(back.marginLeft, 10);
    EXPECT_EQ(back.marginTop, 12);
    EXPECT_EQ(back.marginRight, 14);
    EXPECT_EQ(back.marginBottom, 16);
    EXPECT_EQ(MakePrintData(data).GetOrientation(), wxLANDSCAPE);

    // Margins typed in inches keep their exact inches while the millimetres stay; edited
    // millimetres give new inches.
    data.marginsInches = {0.4, 0.5, 0.55, 0.63};
    EXPECT_DOUBLE_EQ(FromToolkitPageSetup(ToToolkitPageSetup(data), data).marginsInches.left, 0.4);
    wxPageSetupDialogData edited = ToToolkitPageSetup(data);
    edited.SetMarginTopLeft(wxPoint(25, 12));
    EXPECT_NEAR(FromToolkitPageSetup(edited, data).marginsInches.left, 25 / 25.4, 1e-9);
}

TEST(PageSetupRecordsTest, TheDialogsTransverseAndSmallPapersComeBackAsThePlainPapers) {
    const struct {
        wxPaperSize chosen;
        int kept;
    } cases[] = {{wxPAPER_A4SMALL, ktPageSetupData::kPaperA4},
                 {wxPAPER_A5_TRANSVERSE, ktPageSetupData::kPaperA5},
                 {wxPAPER_A3_TRANSVERSE, ktPageSetupData::kPaperA3},
                 {wxPAPER_A4, ktPageSetupData::kPaperA4},
                 {wxPAPER_LETTER, ktPageSetupData::kPaperLetter}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.chosen));
        // What the toolkit's dialog hands back when the user picks the paper.
        wxPageSetupDialogData chosen = ToToolkitPageSetup(ktPageSetupData());
        chosen.SetPaperId(c.chosen);
        const ktPageSetupData kept = FromToolkitPageSetup(chosen, ktPageSetupData());
        EXPECT_EQ(kept.paperId, c.kept);
        EXPECT_EQ(ktPageSetupData::NormalisePaperId(kept.paperId), kept.paperId);
    }
}

// The toolkit's PostScript printer writes the job to a file: one page, the figure where it
// lies on the paper at the printout's scale, inside the printable area. A figure with a
// see-through circle goes through a picture, which at the PostScript context's 720 dots
// per inch would be hundreds of megabytes and half a minute: it must stay small and quick.
TEST_F(PrintingTest, APrintToAPostScriptFileHasOnePageWithTheFigureAtItsPlaceOnThePaper) {
    // Two inches of segment through the world origin, which the first paint puts at the
    // paper's centre.
    document.AddLineSegment(Point(-2, 0), Point(2, 0));
    view->GetGridProperties().SetVisible(false);
    ASSERT_NE(OpenAndPaint(), nullptr);
    constexpr double kPointsPerMM = 72.0 / 25.4;
    const ktPageSetupData setup = document.GetPageSetupData();
    const ktPageSize paper = setup.GetOrientedPaperSize();
    const double centreX = paper.width / 2.0 * kPointsPerMM;
    const double centreY = paper.height / 2.0 * kPointsPerMM;

    struct Case {
        const char* what;
        int transparency;  // of a circle of radius 1 about the origin; none when negative
        int mode;
    };
    const Case cases[] = {
        {"straight onto the page", -1, ktDrawView::Printout::kDirectMode},
        {"through a picture", 40, ktDrawView::Printout::kPictureMode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.transparency >= 0) {
            const ktItemWeakRef circle = document.AddCircle(Point(0, 0), Point(1, 0));
            ASSERT_FALSE(circle.expired());
            ktItemLock<ktItem>(circle)->GetDisplayProperties().SetTransparency(c.transparency);
        }
        const int mode = ktDrawView::CheckTransparency(&document);
        ASSERT_EQ(mode, c.mode);
        const wxString path = wxFileName::CreateTempFileName("qb-print") + ".ps";
        wxPrintData data = MakePrintData(setup);
        data.SetFilename(path);
        data.SetPrintMode(wxPRINT_MODE_FILE);
        wxPrintDialogData dialogData(data);
        // The pages a person would leave chosen in the print dialog.
        dialogData.SetFromPage(1);
        dialogData.SetToPage(1);
        wxPostScriptPrinter printer(&dialogData);
        const std::unique_ptr<ktDrawView::Printout> printout = view->CreatePrintout(mode);
        const auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(printer.Print(nullptr, printout.get(), false));
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_LT(took, std::chrono::seconds(10));

        wxFFile file(path, "rb");
        wxString text;
        ASSERT_TRUE(file.ReadAll(&text, wxConvISO8859_1));
        file.Close();
        EXPECT_LT(text.size(), size_t{4} << 20);
        int pages = 0;
        for (size_t at = text.find("%%Page:"); at != wxString::npos; at = text.find("%%Page:", at + 1)) ++pages;
        EXPECT_EQ(pages, 1);

        const std::vector<drawview_window_test::PageMarks> marks = drawview_window_test::GhostscriptPageMarks(path);
        wxRemoveFile(path);
        ASSERT_EQ(marks.size(), 1U) << "Ghostscript (package ghostscript) measures the file";
        // 144 points long (and the ends' names beside them), centred on the paper, within
        // the margins.
        EXPECT_NEAR((marks[0].x0 + marks[0].x1) / 2.0, centreX, 8);
        EXPECT_NEAR((marks[0].y0 + marks[0].y1) / 2.0, centreY, 12);
        EXPECT_GE(marks[0].x1 - marks[0].x0, 142);
        EXPECT_LE(marks[0].x1 - marks[0].x0, 170);
        EXPECT_GE(marks[0].x0, setup.marginLeft * kPointsPerMM);
        EXPECT_LE(marks[0].x1, (paper.width - setup.marginRight) * kPointsPerMM);
        // The circle, 72 points across, is on the page too.
        if (c.transparency >= 0) {
            EXPECT_GE(marks[0].y1 - marks[0].y0, 70);
            EXPECT_LE(marks[0].y1 - marks[0].y0, 100);
        }
    }
}

}  // namespace test_printing
}  // namespace qb
