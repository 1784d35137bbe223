// Icons read from a real zip archive through the toolkit's archive file system, placed
// beside a value's rectangle while markup is on; the real "Input Error" box, answered by a
// timer as a user would; fonts of requests for items that are gone; and annotation texts.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "doc/items/symbolic_result.h"
#include "doc/model/doc.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/items/label.h"
#include "engine/notation/layout/mui_object.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/views/edit_request.h"
#include "ui/views/gui/tests/gui_test_environment.h"
#include "ui/views/item_icons.h"
#include "ui/views/item_image.h"
#include "ui/views/notation_label.h"
#include "ui/views/result_image.h"
#include "ui/views/tests/views_test_support.h"
#include "ui/views/validators.h"

namespace qb {
namespace test_icons_and_boxes {

// An image that draws nothing of its own.
class PlainImage : public ktItemImage {
public:
    // The empty body matters to the placement tests: whatever reaches the recorded log comes from
    // the icon calls and not from the image itself.
    void Draw(dvDC*, const ViewTransform*, const ktItemWeakRef&) const override {}
};

// A PNG of the size, as bytes.
std::string PngBytes(int width, int height) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 200, 30, 30);
    wxMemoryOutputStream out;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
    // function returns a string.
    EXPECT_TRUE(image.SaveFile(out, wxBITMAP_TYPE_PNG));
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// A zip archive in the temporary folder with the given entries; removed with the object.
class TemporaryArchive {
public:
    // The temporary file is created first, so its name is already taken when the stream opens it
    // for writing. The zip stream refers to the file stream and must be declared after it, so that
    // it is destroyed first.
    explicit TemporaryArchive(const std::vector<std::pair<std::string, std::string>>& entries)
        : path_(wxFileName::CreateTempFileName(wxS("qb_views_icons"))) {
        wxFFileOutputStream file(path_);
        wxZipOutputStream zip(file);
        for (const auto& [name, bytes] : entries) {
            zip.PutNextEntry(wxString(name));
            zip.Write(bytes.data(), bytes.size());
        }
        // Closing writes the archive's directory, without which no entry could be found. The file
        // stream itself is closed as the constructor ends, before a test reads the archive.
        EXPECT_TRUE(zip.Close());
    }
    ~TemporaryArchive() { wxRemoveFile(path_); }

    // Where the toolkit's file system finds an entry of the archive.
    wxString EntryBase() const {
        // The result ends right after the "#zip:" marker, so a base followed by an entry name such
        // as art_annotation.png is a complete location for wxFileSystem.
        return wxFileName::FileNameToURL(wxFileName(path_)) + wxS("#zip:");
    }

private:
    wxString path_;
};

// Member order carries the set-up: setup_ exists before the pictures are encoded for archive_, and
// services_ before installed_ takes it. Destruction runs backwards, so document_ goes first and
// the archive file is removed after the services are uninstalled.
class IconsAndBoxesTest : public ::testing::Test {
protected:
    // The four pictures differ in size, which lets a test tell from a bitmap's size alone which
    // entry was loaded.
    IconsAndBoxesTest()
        : archive_({{"art_annotation.png", PngBytes(12, 10)},
                    {"art_constraint.png", PngBytes(14, 10)},
                    {"art_measurement.png", PngBytes(16, 8)},
                    {"art_measurement_symbolic.png", PngBytes(18, 30)}}),
          services_(std::make_shared<views_test::FakeViewServices>()), installed_(services_) {
        services_->resourceBase = archive_.EntryBase();
    }
    // Markup is a setting outside the fixture, so it is switched off here, where it is reached
    // even after a failed ASSERT. Evaluations are stopped and waited for while document_ still
    // exists.
    ~IconsAndBoxesTest() override {
        SetIconMarkup(false);
        document_.StopAllEvaluations();
        EXPECT_TRUE(views_test::WaitForNoRunningEvaluations());
    }

    views_test::ViewsTestSetup setup_;
    TemporaryArchive archive_;
    std::shared_ptr<views_test::FakeViewServices> services_;
    ktScopedViewServices installed_;
    ktDoc document_;
};

TEST_F(IconsAndBoxesTest, MeasuresShowTheIconOfTheirValueMode) {
    const views_test::MeasuredPoints symbolic =
        views_test::AddMeasuredPoints(document_, ktItemSymbolicResult::kSymbolicMode);
    ktDoc converted;
    const views_test::MeasuredPoints real =
        views_test::AddMeasuredPoints(converted, ktItemSymbolicResult::kRealMode);

    // 18 x 30 is the size of art_measurement_symbolic.png and 16 x 8 that of art_measurement.png,
    // so the sizes show that the value mode picks the entry.
    const wxBitmap symbolicIcon = GetItemIcon(symbolic.distance.lock().get());
    ASSERT_TRUE(symbolicIcon.IsOk());
    EXPECT_EQ(symbolicIcon.GetSize(), wxSize(18, 30));
    const wxBitmap realIcon = GetItemIcon(real.distance.lock().get());
    ASSERT_TRUE(realIcon.IsOk());
    EXPECT_EQ(realIcon.GetSize(), wxSize(16, 8));
    EXPECT_FALSE(GetItemIcon(symbolic.first.lock().get()).IsOk()) << "a point has no icon";
    EXPECT_EQ(LoadViewResourceImage(wxS("art_annotation.png")).GetSize(), wxSize(12, 10));
}

TEST_F(IconsAndBoxesTest, IconsArePlacedJustRightOfTheValue) {
    const views_test::MeasuredPoints figure =
        views_test::AddMeasuredPoints(document_, ktItemSymbolicResult::kSymbolicMode);
    const ktItem* measure = figure.distance.lock().get();
    RecordingDC target;
    dvDC dc(&target);
    PlainImage image;
    SetIconMarkup(true);

    // A value lower than the icon (18 x 30): the rectangle takes the icon's height.
    dc.BeginRecording(0);
    // The rectangle is passed in and enlarged by the call. Its width grows by the icon's 18 and a
    // further 2, from 40 to 60, and its height becomes the larger of 12 and 30.
    wxRect low(100, 50, 40, 12);
    image.DrawIconCentered(&dc, measure, low);
    dc.EndRecording();
    EXPECT_EQ(low, wxRect(100, 50, 40 + 18 + 2, 30));
    // The icon starts one pixel past the value's right edge: 100 + 40 + 1 = 141. Searching
    // backwards from position 0 makes this a test of how the log begins.
    EXPECT_EQ(target.GetLogText().rfind("bitmap 141,50", 0), 0u) << target.GetLogText();
    // The probe at (145, 70) lies right of the value, which ended at x = 140, and below its old
    // bottom at y = 62, so a hit there can come from the icon alone.
    EXPECT_TRUE(dc.GetShapeSet().HitLayer(wxRect(145, 70, 1, 1), 0)) << "the icon is recorded";

    // A taller value: the icon is centred on it.
    target.ClearLog();
    // Here the height stays 50 and the icon moves down by half the difference: 10 + (50 - 30) / 2
    // = 20, with x at 10 + 20 + 1 = 31.
    wxRect tall(10, 10, 20, 50);
    image.DrawIconCentered(&dc, measure, tall);
    EXPECT_EQ(tall, wxRect(10, 10, 20 + 18 + 2, 50));
    EXPECT_EQ(target.GetLogText().rfind("bitmap 31,20", 0), 0u) << target.GetLogText();

    target.ClearLog();
    image.DrawIcon(&dc, measure, wxPoint(3, 4));
    EXPECT_EQ(target.GetLogText().rfind("bitmap 3,4", 0), 0u) << target.GetLogText();
}

TEST_F(IconsAndBoxesTest, AnIconMissingFromTheArchiveDrawsNothingVisible) {
    TemporaryArchive empty({{"other.png", PngBytes(4, 4)}});
    // The fixture's services object is shared with the installed one, so changing the base here
    // redirects later icon lookups.
    services_->resourceBase = empty.EntryBase();
    const views_test::MeasuredPoints figure =
        views_test::AddMeasuredPoints(document_, ktItemSymbolicResult::kRealMode);
    EXPECT_FALSE(GetItemIcon(figure.distance.lock().get()).IsOk());

    RecordingDC target;
    dvDC dc(&target);
    PlainImage image;
    SetIconMarkup(true);
    wxRect rect(100, 50, 40, 12);
    image.DrawIconCentered(&dc, figure.distance.lock().get(), rect);
    // A missing icon counts as zero wide and zero high, yet the 2 pixels are still added: 40 + 0 +
    // 2 = 42.
    EXPECT_EQ(rect, wxRect(100, 50, 42, 12));
    EXPECT_TRUE(target.GetLog().empty());

    services_->resourceBase = wxS("file:///no/such/folder/res.zip#zip:");
    EXPECT_FALSE(GetItemIcon(figure.distance.lock().get()).IsOk());
}

// Ends the next modal dialog that opens with the button's identifier, noting its caption and
// message.
class DialogCloser : public wxTimer {
public:
    // The timer must be started before the call that opens the dialog, since that call blocks
    // until the dialog ends. The modal event loop is what delivers the tick.
    explicit DialogCloser(int answer) : answer_(answer) { StartOnce(50); }
    void Notify() override {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(window);
            if (dialog != nullptr && dialog->IsModal()) {
                // Caption and texts are copied before the dialog is ended, because the caller may
                // destroy it afterwards.
                caption = dialog->GetTitle();
                for (wxWindow* child : dialog->GetChildren()) {
                    // Texts of several controls are joined without a separator, so a phrase
                    // searched for should lie within one control.
                    if (auto* text = dynamic_cast<wxStaticText*>(child)) message += text->GetLabel();
                }
                dialog->EndModal(answer_);
                return;
            }
        }
        // No modal dialog is open yet, so the timer is armed again. If none ever opens, this
        // repeats until the closer is destroyed.
        StartOnce(50);
    }

    wxString caption;
    wxString message;

private:
    int answer_;
};

TEST_F(IconsAndBoxesTest, TheRealInputErrorBoxAnswersOkAndCancel) {
    // A null services pointer replaces the fixture's fake within this test, so that the validators
    // open a real dialog.
    ktScopedViewServices standard(nullptr);
    {
        DialogCloser closer(wxID_OK);
        EXPECT_EQ(ValidateLengthValue(nullptr, views_test::Parse(L"-4"), true), 1)
            << "OK goes back to the editor";
        EXPECT_EQ(closer.caption, wxS("Input Error"));
        EXPECT_NE(closer.message.Find(wxS("Input must be a positive value.")), wxNOT_FOUND)
            << closer.message;
    }
    {
        DialogCloser closer(wxID_CANCEL);
        // The expected 2 is the code for Cancel, not the count typed in; OK gave 1 above.
        EXPECT_EQ(ValidateCountValue(views_test::Parse(L"2"), true), 2)
            << "Cancel abandons the edit";
        EXPECT_EQ(closer.caption, wxS("Input Error"));
    }
}

TEST_F(IconsAndBoxesTest, RequestsOfGoneItemsEditInTheNormalFont) {
    const ktItemWeakRef point = document_.AddPoint(views_test::At(1, 1), HBReal(0.0));
    ktEditRequestSymbolic request(point, wxRect(), wxS("1"));
    // The reference outlives the temporary pointer from lock() because the document keeps the
    // point alive.
    ktItem& item = *point.lock();
    EXPECT_EQ(request.GetEditFont(nullptr).GetPointSize(),
              MakeFont(item.GetDisplayProperties().GetTextFont(item.GetDisplayKind()))
                  .GetPointSize());
    auto gone = std::make_shared<ktLabel>();
    ktEditRequestLabel label(gone, wxRect(), wxS(""));
    // The label belongs to no document, so dropping this pointer ends it, and the request must
    // fall back to the normal font.
    gone.reset();
    EXPECT_EQ(label.GetEditFont(nullptr), *wxNORMAL_FONT);
}

TEST_F(IconsAndBoxesTest, AnnotationTextsAreCentredOrPlacedByTheirCorner) {
    RecordingDC target;
    dvDC dc(&target);
    ktNotationLabel notes;
    dvMathStyle style;
    style.SetFont(wxFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS)));
    style.SetDigitCount(4);
    style.SetMode(dvMathStyle::kTextMode);
    const MUIRef text = MakeStringLayout(L"a+b");
    // Measuring changes the style passed in: text mode becomes typeset and 4 digits become 15. It
    // comes first so that the drawings below use the same style as the measured size.
    const wxSize size = notes.GetSize(&dc, text, style);
    EXPECT_EQ(style.GetMode(), dvMathStyle::kTypesetMode) << "annotations are typeset";
    EXPECT_EQ(style.GetDigitCount(), 15);
    ASSERT_GT(size.x, 0);
    const wxRect corner = notes.DrawVisible(&dc, text, wxPoint(40, 30), style, 0);
    EXPECT_EQ(corner.GetTopLeft(), wxPoint(40, 30));
    EXPECT_EQ(corner.GetSize(), size);
    const wxRect centred = notes.DrawAt(&dc, text, views_test::At(100.5, 80), style,
                                        ktResultDisplay::kCentred);
    EXPECT_EQ(centred.GetSize(), size);
    // Halving an odd width loses half a pixel and 100.5 falls between two pixels, hence the
    // tolerance of one.
    EXPECT_LE(std::abs(centred.x + centred.width / 2 - 101), 1);
    EXPECT_LE(std::abs(centred.y + centred.height / 2 - 80), 1);
    // The bounds must equal the rectangle that drawing returned for the same point and style.
    EXPECT_EQ(notes.GetBounds(&dc, text, wxPoint(40, 30), style, 0), corner);
}

}  // namespace test_icons_and_boxes
}  // namespace qb
