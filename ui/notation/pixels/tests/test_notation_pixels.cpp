// Typeset notation drawn for real: a fraction, a root and a matrix through the engine's
// typesetting objects onto a memory bitmap, the translucent caret, parsed values rendered
// into cached bitmaps and copied onto a canvas, the transparency modes of image buffers, and
// names rendered and measured off screen. Every drawn bitmap is saved as
// notation-pixels/<test>.png in the working folder for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/pen.h>

#include "doc/items/angle_mode.h"
#include "doc/items/display/display_properties.h"
#include "doc/model/results/value_object.h"
#include "engine/codegen/engine_initialization.h"
#include "engine/notation/layout/typeset.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/notation/expression_bitmaps.h"
#include "ui/notation/math_2d.h"
#include "ui/notation/math_drawing.h"
#include "ui/notation/math_image_buffer.h"
#include "ui/notation/symbol_display.h"
#include "ui/notation/value_buffer_set.h"
#include "ui/widgets/graphics/gcdc_ex.h"

namespace qb {
namespace test_notation_pixels {

// Starts the toolkit and the engine once, before the first test, and gives the toolkit back after
// the last. The fixtures below rely on this: they create bitmaps, contexts and fonts in their
// constructors.
class NotationGuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Static, so that the arguments outlive SetUp() should the toolkit keep pointers to them.
        // The name is an array because argv needs writable characters.
        static int argc = 1;
        static char name[] = "ui_notation_pixels_tests";
        static char* argv[] = {name, nullptr};
        // The application object has to exist before wxInitialize, which would otherwise create
        // one of its own choosing. The toolkit owns it from here and deletes it at shutdown.
        wxApp::SetInstance(new wxApp());
        // Counted, unlike wxEntryStart: a test that takes the toolkit with a wxInitializer of
        // its own then gives back only its count, not the GUI application every later test uses.
        ASSERT_TRUE(wxInitialize(argc, argv));
        // Registers the PNG handler that SaveForReview needs for writing its files.
        wxInitAllImageHandlers();
        InitializeEngine();
    }
    void TearDown() override { wxUninitialize(); }
};

// The initializer registers the environment before main runs the tests; the pointer itself is just
// a place to hang that call. GoogleTest owns the object and deletes it.
const ::testing::Environment* const kNotationEnvironment =
    ::testing::AddGlobalTestEnvironment(new NotationGuiEnvironment);

// The tests centre their drawings on (100, 100), the middle of this canvas, as a literal; a change
// here has to move those points too.
constexpr int kCanvasSize = 200;

// Names the file after the running test, so it may be called only from within one. A test that
// saves a second picture passes a suffix, or it would overwrite its first.
void SaveForReview(const wxImage& image, const std::string& suffix = std::string()) {
    wxFileName::Mkdir("notation-pixels", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    image.SaveFile("notation-pixels/" + name + suffix + ".png", wxBITMAP_TYPE_PNG);
}

// Weighs the channels by their perceived brightness and counts anything darker than 160 as ink.
// Pure red gives 30 * 255 / 100 = 76 and is ink; a pale edge grey of 200 is not, and neither is
// yellow at 226.
bool IsInk(const wxImage& image, int x, int y) {
    return (30 * image.GetRed(x, y) + 59 * image.GetGreen(x, y) + 11 * image.GetBlue(x, y)) /
               100 <
           160;
}

// The smallest rectangle holding every inked pixel; empty when there is none.
wxRect InkBounds(const wxImage& image) {
    // The limits start inside out, so the first inked pixel replaces all four. A right edge still
    // at -1 afterwards means that no pixel was inked.
    int left = image.GetWidth(), top = image.GetHeight(), right = -1, bottom = -1;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (IsInk(image, x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // Both limits are inclusive, hence the + 1: a single inked pixel at (5, 7) gives a rectangle
    // at (5, 7) of size 1 by 1.
    return right < 0 ? wxRect() : wxRect(left, top, right - left + 1, bottom - top + 1);
}

// Counts consecutive inked pixels and starts over at each gap: a row of three inked, one white and
// two inked pixels gives 3, not 5.
int LongestInkRun(const wxImage& image, int y) {
    int best = 0;
    int run = 0;
    for (int x = 0; x < image.GetWidth(); ++x) {
        run = IsInk(image, x, y) ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

// Both end rows are counted; with top below bottom the loop does not run and the answer is 0.
int InkInColumn(const wxImage& image, int x, int top, int bottom) {
    int count = 0;
    for (int y = top; y <= bottom; ++y) count += IsInk(image, x, y) ? 1 : 0;
    return count;
}

// The rectangle must lie within the image, since its pixels are read without clipping. One without
// width or height holds no pixel and gives false.
bool InkInside(const wxImage& image, const wxRect& r) {
    for (int y = r.GetTop(); y <= r.GetBottom(); ++y)
        for (int x = r.GetLeft(); x <= r.GetRight(); ++x)
            if (IsInk(image, x, y)) return true;
    return false;
}

// A white canvas drawn through a dvDC, with a 16-point style in black.
class NotationPixelsTest : public ::testing::Test {
protected:
    // The memory context draws on the bitmap and dc_ points to the memory context, so the members
    // have to stay declared in this order.
    NotationPixelsTest()
        : bitmap_(kCanvasSize, kCanvasSize, 24), memory_(bitmap_), dc_(&memory_) {
        // A new bitmap has no defined content; without this fill the ink searches would find stray
        // pixels.
        memory_.SetBackground(*wxWHITE_BRUSH);
        memory_.Clear();
        style_.SetFont(wxFont(wxFontInfo(16).Family(wxFONTFAMILY_SWISS)));
        style_.SetColour(*wxBLACK);
    }

    // Ends the drawing: the bitmap is taken out of the context before its pixels are read, as a
    // selected bitmap may not be readable. Nothing drawn through dc_ after this reaches the
    // picture, so it comes last in a test.
    wxImage Finish() {
        memory_.SelectObject(wxNullBitmap);
        const wxImage image = bitmap_.ConvertToImage();
        SaveForReview(image);
        return image;
    }

    wxBitmap bitmap_;
    wxMemoryDC memory_;
    dvDC dc_;
    dvMathStyle style_;
};

TEST_F(NotationPixelsTest, AFractionHasItsBarBetweenNumeratorAndDenominator) {
    const ktValuePtr value(std::wstring(L"(x+1)/(x-1)"));
    // Measured before anything is drawn and centred on the same point, so this rectangle has to
    // hold all the ink that the next line produces.
    const wxRect box = GetMathBoxRect(dc_, value.GetExpression(), wxPoint(100, 100), style_);
    DrawExpressionCentred(dc_, value.GetExpression(), wxPoint(100, 100), style_);
    const wxImage image = Finish();
    const wxRect ink = InkBounds(image);
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_TRUE(box.Contains(ink)) << box.x << "," << box.y << " " << box.width << "x"
                                   << box.height;
    // The bar is the longest straight run of ink, with ink above and below it.
    int barRow = ink.y;
    // Strictly longer, so among equally long rows the topmost wins. For a bar two pixels thick
    // barRow is its upper row, which is why the area below starts at barRow + 2.
    for (int y = ink.y; y <= ink.GetBottom(); ++y)
        if (LongestInkRun(image, y) > LongestInkRun(image, barRow)) barRow = y;
    // Three quarters of the width is more than a stroke of a letter or digit could reach: ink 60
    // pixels wide asks for an unbroken run of 45.
    EXPECT_GE(LongestInkRun(image, barRow), ink.width * 3 / 4);
    // With ink from row 80 to 120 and the bar at 100, this looks at rows 80 to 98 and the next
    // line at rows 102 to 120. The rows beside the bar are left out, so its own soft edge cannot
    // pass for a numerator or denominator.
    EXPECT_TRUE(InkInside(image, wxRect(ink.x, ink.y, ink.width, barRow - 1 - ink.y)));
    EXPECT_TRUE(InkInside(image, wxRect(ink.x, barRow + 2, ink.width, ink.GetBottom() - barRow - 1)));
    // More than 8 rows on either side: a minus sign or the edge of a letter mistaken for the bar
    // would sit too close to one end of the ink.
    EXPECT_GT(barRow - ink.y, 8);
    EXPECT_GT(ink.GetBottom() - barRow, 8);
}

TEST_F(NotationPixelsTest, ARootHasItsVinculumOverTheRadicand) {
    const ktValuePtr value(std::wstring(L"sqrt(x+2)"));
    DrawExpressionCentred(dc_, value.GetExpression(), wxPoint(100, 100), style_);
    const wxImage image = Finish();
    const wxRect ink = InkBounds(image);
    ASSERT_FALSE(ink.IsEmpty());
    // The top line runs over most of the root; the radical's strokes reach down at its left.
    EXPECT_GE(LongestInkRun(image, ink.y), ink.width * 2 / 3);
    // The last four inked rows within the left fifth, where the radical sign stands clear of the
    // radicand.
    EXPECT_TRUE(InkInside(image, wxRect(ink.x, ink.GetBottom() - 3, ink.width / 5, 4)));
    EXPECT_GE(InkInColumn(image, ink.x + 1, ink.y, ink.GetBottom()), 1);
    // Nothing of the radicand touches the vinculum.
    EXPECT_FALSE(InkInside(image, wxRect(ink.GetRight() - 2, ink.y + 2, 2, 1)));
}

TEST_F(NotationPixelsTest, AMatrixHasTallBracketsAndFourCells) {
    CountedRef<MUIArray> table(new MUIArray(2, 2));
    const wchar_t* const cells[] = {L"1", L"2", L"3", L"4"};
    // Fills row by row: i = 2 goes to row 1, column 0, and holds "3".
    for (int i = 0; i < 4; ++i) table->SetCell(i / 2, i % 2, MakeStringLayout(cells[i]));
    const MUIRef matrix(new MUIParentheses(table));
    const wxRect box = GetLayoutBoxRect(dc_, matrix, wxPoint(100, 100), style_);
    DrawLayoutCentred(dc_, matrix, wxPoint(100, 100), style_);
    const wxImage image = Finish();
    const wxRect ink = InkBounds(image);
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_TRUE(box.Contains(ink));
    // The brackets run along most of the height at both sides.
    int leftBracket = 0;
    int rightBracket = 0;
    // A bracket's outermost column may hold just the tips of its curve, so the fullest of the four
    // outer columns on each side is taken.
    for (int dx = 0; dx < 4; ++dx) {
        leftBracket = std::max(leftBracket, InkInColumn(image, ink.x + dx, ink.y, ink.GetBottom()));
        rightBracket =
            std::max(rightBracket, InkInColumn(image, ink.GetRight() - dx, ink.y, ink.GetBottom()));
    }
    EXPECT_GE(leftBracket, ink.height / 2);
    EXPECT_GE(rightBracket, ink.height / 2);
    // A cell in each quarter inside the brackets, white between the rows.
    const int inner = ink.width / 5;
    // Cuts a fifth off each side to leave the brackets out, so that they cannot stand in for a
    // cell: ink 100 wide at x = 50 leaves 60 pixels from x = 70.
    const wxRect interior(ink.x + inner, ink.y, ink.width - 2 * inner, ink.height);
    // Integer halves: with an odd width or height the last column or row is not looked at, and the
    // quarters stay inside the interior.
    const int halfW = interior.width / 2;
    const int halfH = interior.height / 2;
    EXPECT_TRUE(InkInside(image, wxRect(interior.x, interior.y, halfW, halfH)));
    EXPECT_TRUE(InkInside(image, wxRect(interior.x + halfW, interior.y, halfW, halfH)));
    EXPECT_TRUE(InkInside(image, wxRect(interior.x, interior.y + halfH, halfW, halfH)));
    EXPECT_TRUE(InkInside(image, wxRect(interior.x + halfW, interior.y + halfH, halfW, halfH)));
}

TEST_F(NotationPixelsTest, TheCaretIsTranslucent) {
    {
        // The graphics context writes into the bitmap when it goes.
        wxGCDC graphics(memory_);
        // A context of its own in place of the fixture's dc_, so that display, dvDC and graphics
        // context all end before Finish() reads the bitmap.
        dvDC dc(&graphics);
        dvMath2D display(&dc, style_);
        display.DrawCaret(100, 20, 180);
    }
    const wxImage image = Finish();
    // Black at alpha 128 over white is a middle grey.
    const int grey = image.GetRed(100, 100);
    // The exact result would be 255 - 128 = 127. The limits leave room for edge smoothing, yet
    // fail both an opaque caret (0) and a missing one (255).
    EXPECT_GT(grey, 100);
    EXPECT_LT(grey, 160);
    EXPECT_EQ(image.GetRed(110, 100), 255);
}

// --- Cached value bitmaps ---------------------------------------------------------------

class ValueBitmapTest : public NotationPixelsTest {
protected:
    // With the set attached, DrawExpression and GetExpressionSize go through cached buffers
    // instead of typesetting each time. The set is a member initializer's work, so it exists
    // before this body runs.
    ValueBitmapTest() { dc_.SetValueBufferSet(buffers_); }
    ~ValueBitmapTest() override { DestroyDefaultDisplayProperties(); }

    // Null when the value has no entry, or when its entry is not a typeset one. Tests that go on
    // to use the buffer assert on it first.
    std::shared_ptr<ktMath2DImageBuffer> Cached(const ktValuePtr& value) const {
        return std::dynamic_pointer_cast<ktMath2DImageBuffer>(buffers_->Find(value));
    }

    std::shared_ptr<ktValueBufferSet> buffers_ = std::make_shared<ktValueBufferSet>();
};

TEST_F(ValueBitmapTest, AParsedValueIsTypesetIntoABitmapAndCopiedInItsColour) {
    const ktValuePtr value(std::wstring(L"a^2/(b+c)"));
    // Not black: the buffer draws in black and turns that into the style's colour, so a black
    // style could not show whether the colour was applied.
    style_.SetColour(*wxRED);
    DrawExpression(dc_, value, wxPoint(100, 100), style_);
    const std::shared_ptr<ktMath2DImageBuffer> buffer = Cached(value);
    ASSERT_NE(buffer, nullptr);
    EXPECT_FALSE(buffer->IsEmpty());
    EXPECT_EQ(buffer->GetMode(), ktImageBuffer::kAlphaMode);
    const wxSize size = buffer->GetSize();
    // Three routes to one size: the bitmap made, the size query through the cache, and a direct
    // layout that bypasses it. A difference would shift values against the rectangles laid out for
    // them.
    EXPECT_EQ(size, GetExpressionSize(dc_, value, style_));
    EXPECT_EQ(size, GetMathSize(dc_, value.GetExpression(), style_));

    const wxImage image = Finish();
    const wxRect ink = InkBounds(image);
    ASSERT_FALSE(ink.IsEmpty());
    // The ink sits within the copied rectangle and is red over the white canvas.
    EXPECT_TRUE(wxRect(100 - size.x / 2, 100 - size.y / 2, size.x, size.y).Contains(ink));
    // Blue below 60 picks the pixels that ink covers almost fully; smoothed edges mix with the
    // white canvas and are passed over. The count makes sure that the colour check met some pixels
    // at all.
    int red = 0;
    for (int y = ink.y; y <= ink.GetBottom(); ++y)
        for (int x = ink.x; x <= ink.GetRight(); ++x)
            if (image.GetBlue(x, y) < 60) {
                EXPECT_GT(image.GetRed(x, y), 180) << x << "," << y;
                ++red;
            }
    EXPECT_GT(red, 10);
    // The bitmap itself carries alpha: none where nothing was drawn.
    const wxImage bitmap = buffer->GetBitmap()->ConvertToImage();
    SaveForReview(bitmap, "-buffer");
    // Asserted, because reading alpha from an image without an alpha channel is not allowed. The
    // corner checked next lies outside the fraction's glyphs.
    ASSERT_TRUE(bitmap.HasAlpha());
    EXPECT_EQ(bitmap.GetAlpha(0, 0), 0);
}

TEST_F(ValueBitmapTest, TheSameValueRendersOnceAndAgainOnlyWhenTheStyleChanges) {
    const ktValuePtr value(std::wstring(L"sqrt(2)*x/3"));
    // Looks the buffer up anew at each call: had the set replaced the entry, the count would start
    // over and the comparison fail.
    auto renders = [&] { return Cached(value)->GetRenderCount(); };
    DrawExpression(dc_, value, wxPoint(100, 100), style_);
    DrawExpression(dc_, value, wxPoint(60, 60), style_);
    GetExpressionSize(dc_, value, style_);
    // Two drawings at different places and a size query share one rendering, since the position is
    // not part of the style.
    EXPECT_EQ(renders(), 1);

    struct Change {
        const char* what;
        void (*apply)(dvMathStyle&);
    };
    // Each row alters one property of the fixture's style, so a failure names the part of the key
    // that was not compared. The lambdas capture nothing and so convert to plain function
    // pointers.
    const Change changes[] = {
        {"digits", [](dvMathStyle& s) { s.SetDigitCount(3); }},
        {"colour", [](dvMathStyle& s) { s.SetColour(*wxBLUE); }},
        {"font", [](dvMathStyle& s) { s.SetFont(wxFont(wxFontInfo(11))); }},
        {"layout option", [](dvMathStyle& s) { s.SetLayoutOption(1); }},
    };
    int expected = 1;
    // The buffer holds one picture, that of the last style asked for. Each change therefore costs
    // one rendering, repeated drawing costs none, and the way back costs another: four rows take
    // the count from 1 to 9.
    for (const Change& change : changes) {
        dvMathStyle changed = style_;
        change.apply(changed);
        DrawExpression(dc_, value, wxPoint(100, 100), changed);
        DrawExpression(dc_, value, wxPoint(100, 100), changed);
        EXPECT_EQ(renders(), ++expected) << change.what;
        DrawExpression(dc_, value, wxPoint(100, 100), style_);
        EXPECT_EQ(renders(), ++expected) << change.what << " back";
    }
    // The document's angle mode is part of what was rendered.
    SetAngleModeDefault(kDegreesAngleMode);
    DrawExpression(dc_, value, wxPoint(100, 100), style_);
    DrawExpression(dc_, value, wxPoint(100, 100), style_);
    EXPECT_EQ(renders(), ++expected);
    // The mode is global, so it must not stay at degrees for the tests that follow. Going back
    // renders once more, here through a size query, and brings the count to 11.
    SetAngleModeDefault(kRadiansAngleMode);
    GetExpressionSize(dc_, value, style_);
    EXPECT_EQ(renders(), ++expected);
    Finish();
}

// A paint's record pass (drawing off) only places values. One typeset at a high zoom is
// laid out there for its size and rendered when first copied: the same size, the same
// pixels as one rendered at once. One of the usual size is rendered at once, as before.
TEST_F(ValueBitmapTest, AHugeValueIsPlacedByItsSizeAndRenderedWhenFirstCopied) {
    struct Case {
        int points;
        bool deferred;
    };
    for (const Case& c : {Case{16, false}, Case{400, true}}) {
        SCOPED_TRACE(c.points);
        // Drops the previous case's buffer, so each size of font starts with nothing cached.
        buffers_->Clear();
        const ktValuePtr value(std::wstring(L"sqrt(2)*x/3"));
        dvMathStyle style = style_;
        style.SetFont(wxFont(wxFontInfo(c.points).Family(wxFONTFAMILY_SWISS)));
        // RenderExpression renders at once whatever the size, which makes this the picture a
        // deferred rendering has to match.
        ktMath2DImageBuffer reference;
        reference.RenderExpression(value, style, nullptr, nullptr, nullptr);
        ASSERT_NE(reference.GetBitmap(), nullptr);

        dc_.SetDrawingEnabled(false);
        // The size query comes first and creates the entry, so the size has to be right before any
        // picture exists.
        const wxSize placed = GetExpressionSize(dc_, value, style);
        DrawExpression(dc_, value, wxPoint(100, 100), style);
        const std::shared_ptr<ktMath2DImageBuffer> buffer = Cached(value);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(placed, reference.GetSize());
        EXPECT_EQ(buffer->IsDeferred(), c.deferred);
        // A waiting buffer has been laid out but not rendered, which the count tells apart. It
        // still does not call itself empty, since it has a size to be placed by.
        EXPECT_EQ(buffer->GetRenderCount(), c.deferred ? 0 : 1);
        EXPECT_FALSE(buffer->IsEmpty());

        dc_.SetDrawingEnabled(true);
        // Drawn twice: the first copy makes the picture that was waiting, the second has to reuse
        // it.
        DrawExpression(dc_, value, wxPoint(100, 100), style);
        DrawExpression(dc_, value, wxPoint(100, 100), style);
        EXPECT_FALSE(buffer->IsDeferred());
        EXPECT_EQ(buffer->GetRenderCount(), 1);
        ASSERT_NE(buffer->GetBitmap(), nullptr);
        const wxImage made = buffer->GetBitmap()->ConvertToImage();
        const wxImage expected = reference.GetBitmap()->ConvertToImage();
        // Asserted before the comparison, which reads as many bytes from the expected image as the
        // made one has.
        ASSERT_EQ(made.GetSize(), expected.GetSize());
        // Colour data takes three bytes a pixel, while alpha lies in a plane of its own with one
        // byte a pixel; hence the two comparisons with different lengths.
        EXPECT_TRUE(std::equal(made.GetData(), made.GetData() + 3 * made.GetWidth() * made.GetHeight(),
                               expected.GetData()));
        ASSERT_TRUE(made.HasAlpha() && expected.HasAlpha());
        EXPECT_TRUE(std::equal(made.GetAlpha(), made.GetAlpha() + made.GetWidth() * made.GetHeight(),
                               expected.GetAlpha()));
    }
    Finish();
}

// A huge value drawn on a canvas that culls is rendered only where its picture meets the
// padded view: one wholly off it keeps waiting, its rectangle recorded as if it were
// copied, and is rendered once it is copied where it shows. A canvas that does not cull
// renders it wherever it goes.
TEST_F(ValueBitmapTest, AHugeValueOffTheViewIsNotRenderedOnADrawingCanvas) {
    const ktValuePtr value(std::wstring(L"sqrt(2)*x/3"));
    dvMathStyle style = style_;
    style.SetFont(wxFont(wxFontInfo(400).Family(wxFONTFAMILY_SWISS)));
    dc_.SetViewRect(wxRect(0, 0, kCanvasSize, kCanvasSize));
    // Taken from the context and not worked out here, so the cases below stay on the edge whatever
    // the padding is.
    const wxRect padded = dc_.GetPaddedViewRect();
    struct Case {
        const char* where;
        int left;  // of the picture; its top is the padded view's
        bool culling;
        bool rendered;
    };
    // GetRight() is the last column inside: with a padded view ending at column 249, a picture
    // starting at 249 still shares a column with it and one at 250 shares none. The waiting case
    // has to stay last, as the check after the loop uses its buffer.
    const Case cases[] = {
        {"off the view of a canvas that does not cull", padded.GetRight() + 1, false, true},
        {"over the view", 0, true, true},
        {"its first column on the padded view's last", padded.GetRight(), true, true},
        {"wholly right of the padded view", padded.GetRight() + 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        buffers_->Clear();
        dc_.SetCulling(c.culling);
        const wxSize size = GetExpressionSize(dc_, value, style);
        const std::shared_ptr<ktMath2DImageBuffer> buffer = Cached(value);
        ASSERT_NE(buffer, nullptr);
        // Multiplied as long long, since the sides of a huge picture could overflow an int. Fails
        // early if a font change makes the picture too small for this test to mean anything.
        ASSERT_GT(static_cast<long long>(size.x) * size.y, 512LL * 512LL) << "not a huge picture";
        const wxRect place(wxPoint(c.left, padded.y), size);
        dc_.BeginRecording(0);
        // Undoes the centring: DrawExpression puts the corner at the point less half the size.
        // Both halves round alike, so a width of 401 adds 200 and takes 200 off, and the picture
        // starts exactly at place.x.
        DrawExpression(dc_, value, wxPoint(place.x + size.x / 2, place.y + size.y / 2), style);
        dc_.EndRecording();
        // The same for rendered and waiting pictures: what can be picked must not depend on
        // whether the bitmap was made.
        EXPECT_EQ(dc_.GetShapeSet().GetLayerBounds(0), place);
        EXPECT_EQ(buffer->GetRenderCount(), c.rendered ? 1 : 0);
        EXPECT_EQ(buffer->IsDeferred(), !c.rendered);
    }
    // Copied where it shows, the picture that waited is rendered after all.
    DrawExpression(dc_, value, wxPoint(kCanvasSize / 2, kCanvasSize / 2), style);
    // Still the buffer of the last case, with culling still on: the set was cleared at the start
    // of each case, not at its end.
    EXPECT_EQ(Cached(value)->GetRenderCount(), 1);
    EXPECT_FALSE(Cached(value)->IsDeferred());
    EXPECT_FALSE(InkBounds(Finish()).IsEmpty());
}

TEST_F(ValueBitmapTest, TextModeIsCachedInTheValuesOneEntryUnderItsOwnStyle) {
    const ktValuePtr value(std::wstring(L"1/3"));
    DrawExpression(dc_, value, wxPoint(100, 60), style_);
    const std::shared_ptr<ktMath2DImageBuffer> entry = Cached(value);
    ASSERT_NE(entry, nullptr);
    dvMathStyle text = style_;
    text.SetMode(dvMathStyle::kTextMode);
    // Four digits turn 1/3 into the "0.3333" looked for at the end.
    text.SetDigitCount(4);
    // The text mode asks for the same entry; another mode is another style.
    EXPECT_EQ(GetCachedExpressionBuffer(dc_, value, text), entry);
    // Asking under another style empties the buffer but does not render; that is left to the
    // drawing below. The set keeps one entry per value, not one per style.
    EXPECT_TRUE(entry->IsEmpty());
    EXPECT_EQ(buffers_->Size(), 1u);
    DrawExpression(dc_, value, wxPoint(100, 140), text);
    DrawExpression(dc_, value, wxPoint(100, 140), text);
    GetExpressionSize(dc_, value, text);
    // One rendering for the typeset form and one for the text; the second drawing and the size
    // query add none.
    EXPECT_EQ(entry->GetRenderCount(), 2);
    EXPECT_TRUE(entry->HasStyle(text));
    EXPECT_EQ(entry->GetSize(), GetMathSize(dc_, value.GetExpression(), text));
    const wxImage image = Finish();
    // The text is centred on (100, 140), so the area runs from x = 40 to 159 and from y = 125 to
    // 154, well clear of the typeset form drawn at y = 60.
    EXPECT_TRUE(InkInside(image, wxRect(40, 125, 120, 30)));  // "0.3333"
}

TEST_F(ValueBitmapTest, NoValueKeepsNoBitmapAndMeasuresNothing) {
    // A value pointer without a value. Lookup, measuring and drawing must all cope with it, and
    // none of them may leave an entry behind in the set.
    EXPECT_EQ(GetCachedExpressionBuffer(dc_, ktValuePtr(), style_), nullptr);
    EXPECT_EQ(GetExpressionSize(dc_, ktValuePtr(), style_), wxSize(0, 0));
    DrawExpression(dc_, ktValuePtr(), wxPoint(100, 100), style_);
    EXPECT_EQ(buffers_->Size(), 0u);
    EXPECT_TRUE(InkBounds(Finish()).IsEmpty());
}

TEST_F(ValueBitmapTest, AValueObjectThatDiesTakesItsBitmapAlong) {
    ktValuePtr value(std::wstring(L"x+y"));
    DrawExpression(dc_, value, wxPoint(100, 100), style_);
    EXPECT_EQ(buffers_->Size(), 1u);
    // Releases the one reference the test holds. The entry can vanish only if neither the set nor
    // the buffer keeps the value alive, and nobody tells the set to clean up here.
    value.reset();
    EXPECT_EQ(buffers_->Size(), 0u);
    Finish();
}

TEST(ValueBitmapPlacement, ABufferIsCopiedWithItsCornerHalfItsSizeFromTheCentre) {
    const ktValuePtr value(std::wstring(L"z"));
    dvMathStyle style;
    style.SetFont(wxFont(wxFontInfo(10)));
    auto buffer = std::make_shared<ktMath2DImageBuffer>();
    // A hand-made picture with odd sides, so that the rounding of the halves shows in the
    // position.
    buffer->BeginOpaque(wxSize(31, 15), wxWHITE_BRUSH);
    buffer->Render();
    // The key has to match the style drawn with below; otherwise the picture would be taken for
    // outdated and typeset again.
    buffer->RememberStyle(style);
    auto buffers = std::make_shared<ktValueBufferSet>();
    buffers->Store(buffer, value);

    // Logs each drawing call as a line of text, so the position can be checked without looking at
    // pixels.
    RecordingDC target;
    dvDC dc(&target);
    dc.SetValueBufferSet(buffers);
    dc.BeginRecording(0);
    DrawExpression(dc, value, wxPoint(100, 50), style);
    dc.EndRecording();
    ASSERT_EQ(target.GetLog().size(), 1u);
    // With integer halves the corner is at 100 - 31 / 2 = 85 and 50 - 15 / 2 = 43. Searching
    // backwards from position 0 tests just the start of the line and leaves the rest of the log
    // format open.
    EXPECT_EQ(target.GetLog()[0].rfind("bitmap 85,43", 0), 0u) << target.GetLog()[0];
    // The picture was made through BeginOpaque and Render directly, so a count other than 0 would
    // mean that the value was typeset after all.
    EXPECT_EQ(buffer->GetRenderCount(), 0);
    const auto shapes = dc.GetShapeSet().GetLayerShapes(0);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0]->GetBounds(), wxRect(85, 43, 31, 15));
    // Another raster operation blits from the buffer's memory DC.
    buffer->BlitTo(&dc, 5, 6, wxXOR);
    EXPECT_EQ(target.GetLog().back().rfind("blit 5,6,31x15", 0), 0u) << target.GetLog().back();
}

TEST(ValueBitmapPlacement, WithoutABufferSetValuesAreTypesetDirectly) {
    const ktValuePtr value(std::wstring(L"p/q"));
    dvMathStyle style;
    style.SetFont(wxFont(wxFontInfo(10)));
    RecordingDC target;
    dvDC dc(&target);
    // No buffer set was attached to this context, so there is no place to cache and the functions
    // below fall back to direct typesetting.
    EXPECT_EQ(GetCachedExpressionBuffer(dc, value, style), nullptr);
    DrawExpression(dc, value, wxPoint(50, 50), style);
    bool text = false;
    // One line starting with "text" is enough: letters reached the context as text and not as a
    // copied bitmap.
    for (const std::string& line : target.GetLog()) text = text || line.rfind("text", 0) == 0;
    EXPECT_TRUE(text);
    EXPECT_EQ(GetExpressionSize(dc, value, style), GetMathSize(dc, value.GetExpression(), style));
    EXPECT_EQ(GetExpressionSize(dc, ktValuePtr(), style), wxSize(0, 0));
}

// --- Image buffers ------------------------------------------------------------------------

TEST(NotationImageBuffer, ANewBufferIsEmptyAndBitmapsAreKeptPerSize) {
    ktImageBuffer buffer;
    EXPECT_TRUE(buffer.IsEmpty());
    EXPECT_EQ(buffer.GetSize(), wxSize(0, 0));
    buffer.BeginOpaque(wxSize(20, 10), wxWHITE_BRUSH);
    buffer.Render();
    // Kept for comparing addresses, not for use: a later Begin with another size may replace the
    // bitmap it points to.
    const wxBitmap* first = buffer.GetBitmap();
    EXPECT_EQ(buffer.GetSize(), wxSize(20, 10));
    buffer.BeginOpaque(wxSize(20, 10), wxWHITE_BRUSH);
    buffer.Render();
    EXPECT_EQ(buffer.GetBitmap(), first);  // same size: the bitmap is reused
    buffer.BeginOpaque(wxSize(30, 10), wxWHITE_BRUSH);
    buffer.Render();
    EXPECT_EQ(buffer.GetSize(), wxSize(30, 10));
    buffer.Reset();
    EXPECT_TRUE(buffer.IsEmpty());
    EXPECT_EQ(buffer.GetSize(), wxSize(0, 0));
    // Nothing to copy after a reset, and nothing onto no target.
    RecordingDC target;
    dvDC dc(&target);
    buffer.DrawAt(&dc, 0, 0);
    EXPECT_TRUE(target.GetLog().empty());
    // Nothing is expected afterwards; the test passes by getting through the call with a null
    // target.
    buffer.DrawAt(nullptr, 0, 0);
}

// A buffer draws through the program's graphics-context DC bound to its own bitmap; a copy
// that goes through the target's blit (any raster operation but a plain copy) lands at its
// device place on a target whose graphics context is moved and scaled.
TEST(NotationImageBuffer, ABufferDrawsThroughABoundGraphicsDcAndBlitsUntransformed) {
    ktImageBuffer buffer;
    // The red background is the whole picture: nothing is drawn between Begin and Render, so any
    // pixel of it can be looked for.
    const dvDC& drawing = buffer.BeginOpaque(wxSize(10, 10), wxRED_BRUSH);
    EXPECT_TRUE(IsGraphicsDC(drawing.GetDC()));
    EXPECT_NE(wxGCDCEx::GetTargetDC(drawing.GetDC()), nullptr);
    buffer.Render();

    wxBitmap canvas(100, 100, 24);
    wxMemoryDC memory(canvas);
    memory.SetBackground(*wxWHITE_BRUSH);
    memory.Clear();
    {
        wxGCDCEx graphics(memory);
        graphics.GetImplEx(memory);
        // With origin 40 and scale 2, a transformed copy at (5, 5) would cover 50 to 69, while an
        // untransformed one covers 5 to 14. The two pixels checked below tell these apart.
        graphics.SetDeviceOrigin(40, 40);
        graphics.SetUserScale(2.0, 2.0);
        dvDC target(&graphics);
        buffer.BlitTo(&target, 5, 5, wxXOR);
    }
    memory.SelectObject(wxNullBitmap);
    const wxImage picture = canvas.ConvertToImage();
    const auto white = [&](int x, int y) {
        return picture.GetRed(x, y) == 255 && picture.GetGreen(x, y) == 255 && picture.GetBlue(x, y) == 255;
    };
    // Red combined with white by XOR gives cyan, so the test asks for "not white" and not for red.
    EXPECT_FALSE(white(9, 9));
    EXPECT_TRUE(white(55, 55));
}

TEST(NotationImageBuffer, InkAlphaFollowsTheDarknessOfTheDrawing) {
    wxImage image(3, 1);
    image.SetRGB(0, 0, 255, 255, 255);
    image.SetRGB(1, 0, 0, 0, 0);
    image.SetRGB(2, 0, 128, 128, 128);
    // Alpha grows with darkness up to the ink colour's own alpha: white gets 0, black 200, and
    // grey 128 gets 200 / 255 * 127 = 99.6, cut to 99. The colour channels all take the ink's
    // values, even in half-covered pixels.
    ktImageBuffer::ApplyInk(image, wxColour(10, 20, 30, 200));
    EXPECT_EQ(image.GetAlpha(0, 0), 0);
    EXPECT_EQ(image.GetAlpha(1, 0), 200);
    EXPECT_EQ(image.GetAlpha(2, 0), static_cast<int>(200 / 255.0 * (255 - 128)));
    EXPECT_EQ(image.GetRed(1, 0), 10);
    EXPECT_EQ(image.GetBlue(2, 0), 30);

    wxImage keyed(2, 1);
    keyed.SetRGB(0, 0, 1, 2, 3);
    keyed.SetRGB(1, 0, 9, 9, 9);
    // Pixels of exactly the key colour turn transparent and lose their colour; any other pixel,
    // like the (9, 9, 9) beside it, becomes opaque.
    ktImageBuffer::ApplyKey(keyed, wxColour(1, 2, 3));
    EXPECT_EQ(keyed.GetAlpha(0, 0), 0);
    EXPECT_EQ(keyed.GetRed(0, 0), 0);
    EXPECT_EQ(keyed.GetAlpha(1, 0), 255);

    wxImage blended(1, 1);
    blended.SetRGB(0, 0, 0, 100, 255);
    // 51 / 255 is one fifth: red goes from 0 to 51, blue from 255 down to 204, and green stays at
    // 100, as both colours agree there.
    ktImageBuffer::ApplyBlend(blended, wxColour(255, 100, 0), 51);  // a fifth of the way
    EXPECT_EQ(blended.GetRed(0, 0), 51);
    EXPECT_EQ(blended.GetGreen(0, 0), 100);
    EXPECT_EQ(blended.GetBlue(0, 0), 204);
}

TEST(NotationImageBuffer, LowColourScreensMaskTheValueAgainstWhite) {
    // Pretends an 8-bit screen, which sends RenderLaidOut into its masked branch on any machine.
    ktImageBuffer::SetScreenDepthQuery([] { return 8; });
    ktMath2DImageBuffer buffer;
    dvMathStyle style;
    style.SetFont(wxFont(wxFontInfo(14)));
    style.SetColour(*wxBLUE);
    buffer.RenderExpression(ktValuePtr(std::wstring(L"x^2")), style, nullptr, nullptr, nullptr);
    // The query is shared by all buffers, so it is put back before the first assertion that could
    // leave the test early.
    ktImageBuffer::SetScreenDepthQuery(nullptr);
    EXPECT_EQ(buffer.GetMode(), ktImageBuffer::kMaskedMode);
    ASSERT_NE(buffer.GetBitmap(), nullptr);
    EXPECT_NE(buffer.GetBitmap()->GetMask(), nullptr);
    // With a background the value is opaque.
    const wxBrush yellow(*wxYELLOW);
    // The same buffer is used again, so it also has to change from masked to opaque. A given
    // background is checked before the screen depth.
    buffer.RenderExpression(ktValuePtr(std::wstring(L"x^2")), style, &yellow, nullptr, nullptr);
    EXPECT_EQ(buffer.GetMode(), ktImageBuffer::kOpaqueMode);
    const wxImage image = buffer.GetBitmap()->ConvertToImage();
    SaveForReview(image);
    // The corner holds no ink and must show the yellow brush: full red, no blue.
    EXPECT_EQ(image.GetRed(0, 0), 255);
    EXPECT_EQ(image.GetBlue(0, 0), 0);
}

TEST(NotationImageBuffer, AMinimumSizeWidensTheImageAndTheValueStaysAtTheOffset) {
    ktMath2DImageBuffer plain;
    ktMath2DImageBuffer placed;
    dvMathStyle style;
    style.SetFont(wxFont(wxFontInfo(14)));
    const ktValuePtr value(std::wstring(L"1/x"));
    const wxBrush white(*wxWHITE);
    plain.RenderExpression(value, style, &white, nullptr, nullptr);
    const wxPoint offset(10, 5);
    // Larger than the fraction in width but not in height, so one side shows the minimum winning
    // and the other shows it being ignored.
    const wxSize minimum(200, 10);
    placed.RenderExpression(value, style, &white, &offset, &minimum);
    const wxSize measured = plain.GetMeasuredSize();
    EXPECT_EQ(plain.GetSize(), measured);
    // The measured size leaves out offset and minimum, so both buffers report the same although
    // their images differ.
    EXPECT_EQ(placed.GetMeasuredSize(), measured);
    EXPECT_EQ(placed.GetSize(), wxSize(200, measured.y + 5));
    const wxImage a = plain.GetBitmap()->ConvertToImage();
    const wxImage b = placed.GetBitmap()->ConvertToImage();
    SaveForReview(b);
    const wxRect inkA = InkBounds(a);
    const wxRect inkB = InkBounds(b);
    ASSERT_FALSE(inkA.IsEmpty());
    // The ink moves by exactly the offset and keeps its size: the wider image neither centres nor
    // stretches the value.
    EXPECT_EQ(inkB, wxRect(inkA.x + 10, inkA.y + 5, inkA.width, inkA.height));
}

// --- Names off screen ---------------------------------------------------------------------

TEST(NotationNames, ANameIsRenderedWithinItsMeasuredSize) {
    const HBName name(L"m[1]");
    const wxFont font(wxFontInfo(18));
    const wxSize size = MeasureTypesetName(name, &font);
    EXPECT_GT(size.x, 0);
    EXPECT_GT(size.y, 0);
    // A subscripted name is taller than its base alone.
    EXPECT_GT(size.y, MeasureTypesetName(HBName(L"m"), &font).y);
    // A null tree has no layout to measure and counts as having no size.
    EXPECT_EQ(MeasureTypesetLayout(MUIRef(nullptr), &font), wxSize(0, 0));

    // Twenty pixels larger than measured, so ink that spills over the measured size lands in the
    // bitmap and is found; a bitmap of the exact size would just cut it off.
    wxBitmap bitmap(size.x + 20, size.y + 20, 24);
    const wxBrush white(*wxWHITE);
    RenderTypesetNameToBitmap(bitmap, name, &font, *wxBLACK, &white);
    const wxImage image = bitmap.ConvertToImage();
    SaveForReview(image);
    const wxRect ink = InkBounds(image);
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_TRUE(wxRect(0, 0, size.x, size.y).Contains(ink));

    wxBitmap textBitmap(80, 30, 24);
    // Plain text takes its own route without a layout; here it is enough that some ink appears.
    RenderTextToBitmap(textBitmap, "abc", &font, *wxBLACK, &white);
    EXPECT_FALSE(InkBounds(textBitmap.ConvertToImage()).IsEmpty());
}

TEST(NotationNames, ATypesetNameOnACanvasRecordsItsRectangle) {
    wxBitmap bitmap(120, 60, 24);
    wxMemoryDC memory(bitmap);
    memory.SetBackground(*wxWHITE_BRUSH);
    memory.Clear();
    // The letters take the context's text colour, while the colour passed to DrawTypesetName sets
    // the pen, so both have to be black for the ink search.
    memory.SetTextForeground(*wxBLACK);
    dvDC dc(&memory);
    const HBName name(L"A[x]");
    const wxFont font(wxFontInfo(16));
    // Shapes are collected in layer 0 between Begin and End, which is where the loop below looks
    // for the name's rectangle.
    dc.BeginRecording(0);
    DrawTypesetName(dc, name, wxPoint(10, 10), &font, *wxBLACK);
    dc.EndRecording();
    const wxSize size = MeasureTypesetName(name, &font);
    // One matching shape is enough. The match also ties two functions together: the size measured
    // off screen must include the extra pixel that DrawTypesetName adds each way.
    bool recorded = false;
    for (const auto& shape : dc.GetShapeSet().GetLayerShapes(0))
        recorded = recorded || shape->GetBounds() == wxRect(wxPoint(10, 10), size);
    EXPECT_TRUE(recorded);
    memory.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    SaveForReview(image);
    EXPECT_TRUE(wxRect(wxPoint(10, 10), size).Contains(InkBounds(image)));
}

// --- Relation signs -------------------------------------------------------------------------

TEST(NotationSymbolDisplay, SignsTakeTheSizeOfTheTextAroundThem) {
    wxBitmap bitmap(160, 60, 24);
    wxMemoryDC memory(bitmap);
    memory.SetBackground(*wxWHITE_BRUSH);
    memory.Clear();
    memory.SetTextForeground(*wxBLACK);
    dvDC dc(&memory);
    const std::shared_ptr<ktSymbolDisplay> signs = ktSymbolDisplay::GetInstance();
    // Both calls have to give the same object, which is kept alive in between by the pointer held
    // here.
    ASSERT_EQ(signs, ktSymbolDisplay::GetInstance());

    const wxFont large(wxFontInfo(20));
    const wxFont small(wxFontInfo(9));
    dc.SetFont(large);
    // The extent follows the font set on the context at the time of the call, so the font has to
    // be set first.
    const wxSize largeSign = signs->GetExtent(&dc, ktSymbolDisplay::kEqualsSign);
    signs->Draw(&dc, 10, 10, ktSymbolDisplay::kSimilarSign);
    // Read from the memory context under dc, to see what font is really left there after drawing.
    EXPECT_EQ(memory.GetFont().GetPointSize(), 20);  // the context's font is put back
    dc.SetFont(small);
    const wxSize smallSign = signs->GetExtent(&dc, ktSymbolDisplay::kEqualsSign);
    signs->Draw(&dc, 60, 10, ktSymbolDisplay::kColonSign);
    EXPECT_EQ(memory.GetFont().GetPointSize(), 9);
    EXPECT_GT(largeSign.y, smallSign.y);
    EXPECT_GT(largeSign.x, smallSign.x);

    // Numbers that stand for no sign: they measure as nothing and must leave the strip from x =
    // 100 white, which the last check looks at.
    for (const int kind : {0, 4, -1}) {
        EXPECT_EQ(signs->GetExtent(&dc, kind), wxSize(0, 0)) << kind;
        signs->Draw(&dc, 100, 10, kind);
    }
    // Without a context there is no font to measure with: the extent is zero, and drawing has to
    // return without touching the pointer.
    EXPECT_EQ(signs->GetExtent(nullptr, ktSymbolDisplay::kEqualsSign), wxSize(0, 0));
    signs->Draw(nullptr, 0, 0, ktSymbolDisplay::kEqualsSign);
    // Takes the bitmap out of the context before it is read, as Finish() does for the fixture's
    // canvas.
    memory.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    SaveForReview(image);
    EXPECT_TRUE(InkInside(image, wxRect(10, 10, 40, 40)));   // the tilde
    EXPECT_TRUE(InkInside(image, wxRect(60, 10, 20, 30)));   // the colon
    EXPECT_FALSE(InkInside(image, wxRect(100, 0, 60, 60)));  // no sign
}

}  // namespace test_notation_pixels
}  // namespace qb
