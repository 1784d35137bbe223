// The value display of a real distance measure while its symbolic evaluation runs, after it
// was stopped and once it completed, and of result records that show or hide their parts:
// what is drawn where, the layout's three rectangles, and the single rectangle the display
// is picked by.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "doc/items/symbolic_result.h"
#include "doc/model/doc.h"
#include "doc/model/results/background_evaluate.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/expr/algebra_cancel.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/notation/expression_bitmaps.h"
#include "ui/views/gui/tests/gui_test_environment.h"
#include "ui/views/item_style.h"
#include "ui/views/result_image.h"
#include "ui/views/tests/views_test_support.h"
#include "ui/views/values/value_image.h"

namespace qb {
namespace test_value_display {

// Expected sizes in the tests are multiples of this fixed character cell, so a string's width is
// its length times kCw. Names are the exception: they are typeset and have to be measured.
constexpr int kCw = RecordingDC::kCharWidth;
constexpr int kCh = RecordingDC::kCharHeight;
// DrawRecorded opens its recording in this layer, and the tests read the display's pick shape back
// from it.
constexpr int kDisplayLayer = 2;

// rfind with position 0 can match only at the start of a line, so a caller may leave out the
// coordinates that follow the text. A match on any logged line counts, so checks that something
// was not drawn need a log cleared before the drawing.
bool LogHas(const RecordingDC& dc, const std::string& start) {
    const auto& log = dc.GetLog();
    return std::any_of(log.begin(), log.end(),
                       [&](const std::string& line) { return line.rfind(start, 0) == 0; });
}

dvMathStyle TestStyle() {
    dvMathStyle style;
    style.SetFont(wxFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS)));
    style.SetColour(*wxBLACK);
    return style;
}

// Drawing goes through dc_ into target_: the text calls are read from target_'s log and the pick
// shapes from dc_'s shape set. The members are built in declaration order, so target_ has to stay
// ahead of dc_, which takes its address.
class ValueDisplayTest : public ::testing::Test {
protected:
    ValueDisplayTest() : dc_(&target_), style_(TestStyle()) {}
    // Runs even when an ASSERT ended the test early. Removing the hook keeps one that refers to a
    // finished test's locals from staying installed for the next test, and an evaluation that is
    // still running after the wait fails the test.
    ~ValueDisplayTest() override {
        ktBackgroundEvaluate::SetPassHookForTesting(nullptr);
        EXPECT_TRUE(views_test::WaitForNoRunningEvaluations());
    }

    // Draws the record in the display layer and files the recorded shapes.
    wxRect DrawRecorded(const ktResult& result, const wxPoint& at, int flags) {
        // Without this, text from an earlier drawing would satisfy LogHas, and the checks that
        // "(Calculating...)" or "(Stopped)" has gone would fail.
        target_.ClearLog();
        dc_.BeginRecording(kDisplayLayer);
        const wxRect rect = image_.Draw(&dc_, &result, at, style_, flags);
        dc_.EndRecording();
        return rect;
    }

    // Measured by the typesetter in the style's own font, because a name's width need not be a
    // multiple of kCw.
    int NameWidth(const wchar_t* name) const {
        const wxFont& font = style_.GetFont();
        return MeasureTypesetName(HBName(name), &font).x;
    }
    int NameHeight(const wchar_t* name) const {
        const wxFont& font = style_.GetFont();
        return MeasureTypesetName(HBName(name), &font).y;
    }

    views_test::ViewsTestSetup setup_;
    RecordingDC target_;
    dvDC dc_;
    dvMathStyle style_;
    ktResultImage image_;
};

TEST_F(ValueDisplayTest, AMeasureShowsCalculatingThenStoppedThenNameSignAndValue) {
    // The two signals hold the evaluation at a known point: entered tells the test that a pass has
    // begun, and release lets the pass go on.
    results_test_support::Gate entered;
    std::atomic<bool> release{false};
    ktBackgroundEvaluate::SetPassHookForTesting([&](int) {
        entered.Open();
        while (!release) {
            // Polled on each turn so that a stop request can end the pass while release is still
            // false; the "(Stopped)" part of the test depends on it.
            CheckAlgebraCancel();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // Declared after entered and release, so it is destroyed before them; the hook refers to both.
    ktDoc document;
    const views_test::MeasuredPoints figure =
        views_test::AddMeasuredPoints(document, ktItemSymbolicResult::kSymbolicMode);
    ASSERT_FALSE(figure.distance.expired());
    ASSERT_TRUE(document.RenameResult(figure.distance, wxS("d")));
    document.UpdateSymbolicResults(true);
    // Once the gate is open the evaluation is held in the hook, so the pending state read below
    // does not depend on timing.
    ASSERT_TRUE(entered.WaitFor(std::chrono::seconds(30)));
    // The pointer from lock() is a temporary, so this reference relies on the document keeping the
    // item.
    ktItem& measure = *figure.distance.lock();

    // Under way: "(Calculating...)" after the name and the sign, centred on the point.
    ktResult result;
    measure.GetDisplayResult(result, 0);
    ASSERT_EQ(result.state, ktResult::kStatePending);
    const int nameWidth = NameWidth(L"d") + kCw + kCw;  // name, "=", a space
    // "(Calculating...)" has 16 characters: 11 letters, three dots and two brackets.
    const int valueWidth = 16 * kCw;
    const int height = std::max(NameHeight(L"d"), kCh);
    const wxPoint centre(300, 200);
    const wxRect pending = DrawRecorded(result, centre, ktResultDisplay::kNameAndValue);
    // The halves are integer divisions, so an odd size loses its half pixel: a total width of 95
    // would put the left edge at 300 - 47 = 253.
    EXPECT_EQ(pending, wxRect(300 - (nameWidth + valueWidth) / 2, 200 - height / 2,
                              nameWidth + valueWidth, height));
    const int valueLeft = pending.x + nameWidth;
    // The value is centred on its own height kCh, so its top can lie below the top of the whole
    // rectangle when the name is taller.
    EXPECT_TRUE(LogHas(target_, "text \"(Calculating...)\" " + std::to_string(valueLeft) + "," +
                                    std::to_string(200 - kCh / 2)))
        << target_.GetLogText();
    EXPECT_TRUE(LogHas(target_, "text \"=\" ")) << target_.GetLogText();

    // The whole display is one solid rectangle of its layer, hit anywhere inside it.
    const dvShapeSet::ShapeList shapes = dc_.GetShapeSet().GetLayerShapes(kDisplayLayer);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_NE(dynamic_cast<const dvShapeSet::SolidRect*>(shapes[0].get()), nullptr);
    // The probes are the left end, a spot just before the value and the right end. The middle one
    // shows that a gap between the parts is picked as well.
    for (const wxPoint& inside : {wxPoint(pending.x + 1, 200), wxPoint(valueLeft - 3, 200),
                                  wxPoint(pending.GetRight() - 1, 200)}) {
        EXPECT_TRUE(dc_.GetShapeSet().HitLayer(wxRect(inside, wxSize(1, 1)), kDisplayLayer))
            << inside.x;
    }

    // Stopped: "(Stopped)" in place of the value.
    document.StopAllEvaluations();
    views_test::DrainEvents();
    // The record holds what the last call filled in, so it is fetched again after each change of
    // state.
    measure.GetDisplayResult(result, 0);
    ASSERT_EQ(result.state, ktResult::kStateNone);
    DrawRecorded(result, centre, ktResultDisplay::kNameAndValue);
    EXPECT_TRUE(LogHas(target_, "text \"(Stopped)\"")) << target_.GetLogText();
    EXPECT_TRUE(LogHas(target_, "text \"=\" ")) << "the name and sign stay";
    EXPECT_FALSE(LogHas(target_, "text \"(Calculating...)\""));

    // Evaluated again to the end: the typeset value, of the size the cache gives.
    release = true;
    // The held pass was stopped above; with the hook removed, the next evaluation runs through
    // without waiting.
    ktBackgroundEvaluate::SetPassHookForTesting(nullptr);
    document.UpdateSymbolicResults(true);
    result = views_test::WaitForEnd(figure.distance);
    ASSERT_EQ(result.state, ktResult::kStateComplete);
    measure.GetDisplayResult(result, 0);
    // The expected size is measured with the same DC and style as the drawing, so the check does
    // not depend on how the value is typeset.
    const wxSize value = GetExpressionSize(dc_, result.GetValue(), style_);
    const wxRect complete = DrawRecorded(result, centre, ktResultDisplay::kNameAndValue);
    EXPECT_EQ(complete.width, nameWidth + value.x);
    EXPECT_EQ(complete.height, std::max({NameHeight(L"d"), kCh, value.y}));
    EXPECT_FALSE(LogHas(target_, "text \"(Stopped)\""));
    EXPECT_TRUE(LogHas(target_, "text \"=\" "));
    EXPECT_EQ(dc_.GetShapeSet().GetLayerShapes(kDisplayLayer).size(), 1u);
    EXPECT_EQ(image_.GetBounds(&dc_, &result, centre, style_, ktResultDisplay::kNameAndValue),
              complete);
}

// A measure image that shows the item's value centred on a fixed point in layer 2.
class CentredMeasureImage : public ktValueImage {
public:
    CentredMeasureImage() : ktValueImage(ktValueRole::kMeasure, kDisplayLayer) {}
    // Returns early for a null DC or an item that no longer resolves, and drawn then keeps its
    // previous rectangle.
    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override {
        const ktItemLock<ktItem> locked(item);
        if (dc == nullptr || !locked) return;
        // The caller starts its recording in layer 0, so this switch is what files the shape in
        // the display layer.
        dc->GetShapeSet().SetLayer(kDisplayLayer);
        drawn = DrawResultDisplay(dc, view, *locked, views_test::At(150.4, 60.6));
    }
    // Mutable because Draw is const, yet the test needs the rectangle it produced.
    mutable wxRect drawn;
};

TEST_F(ValueDisplayTest, ValueImagesShowTheItemsResultInTheItemsStyle) {
    ktDoc document;
    const views_test::MeasuredPoints figure =
        views_test::AddMeasuredPoints(document, ktItemSymbolicResult::kRealMode);
    ktItem& measure = *figure.distance.lock();
    ktResult result;
    measure.GetDisplayResult(result, 0);
    ASSERT_EQ(result.state, ktResult::kStateComplete);

    CentredMeasureImage image;
    target_.ClearLog();
    dc_.BeginRecording(0);
    image.Draw(&dc_, nullptr, figure.distance);
    dc_.EndRecording();
    dvMathStyle style = MakeItemMathStyle(&measure, nullptr);
    style.SetMode(measure.GetValueMode());
    // The real point (150.4, 60.6) given to DrawResultDisplay is expected to round to (150, 61).
    EXPECT_EQ(image.drawn, image_.GetBounds(&dc_, &result, wxPoint(150, 61), style,
                                            ktResultDisplay::kNameAndValue));
    EXPECT_FALSE(image.drawn.IsEmpty());
    EXPECT_EQ(dc_.GetShapeSet().GetLayerShapes(kDisplayLayer).size(), 1u);
    EXPECT_TRUE(LogHas(target_, "text \"=\" ")) << target_.GetLogText();
    // Passes by returning: the null DC must be noticed before it is used.
    image.Draw(nullptr, nullptr, figure.distance);
}

// A complete record of the value 5 named d.
ktResult NamedFive() {
    ktResult result(views_test::Parse(L"5"), ktResult::kStateComplete);
    result.name = HBName(L"d");
    return result;
}

TEST_F(ValueDisplayTest, NameAndValueShareTheirCentreLine) {
    const ktResult result = NamedFive();
    const ktResultLabel label(result, ktResultDisplay::kNameAndValue, kResultSignEquals);
    for (const int flags : {ktResultDisplay::kNameAndValue, ktResultDisplay::kWithName}) {
        const ktResultLayout layout =
            image_.Layout(&dc_, &result, wxPoint(100, 50), style_, flags, label);
        EXPECT_EQ(layout.name.y + layout.name.height / 2, layout.value.y + layout.value.height / 2)
            << flags;
        // The two widths make up the whole, so the sign and its space are counted in the name's
        // rectangle.
        EXPECT_EQ(layout.whole.width, layout.name.width + layout.value.width);
        // GetRight() is the last column inside a rectangle: a name at x 100 with width 24 ends at
        // 123, and the value starts at 124.
        EXPECT_EQ(layout.value.x, layout.name.GetRight() + 1);
    }
    // Top-left placement without flag 2.
    const ktResultLayout corner =
        image_.Layout(&dc_, &result, wxPoint(100, 50), style_, ktResultDisplay::kWithName, label);
    EXPECT_EQ(corner.whole.GetTopLeft(), wxPoint(100, 50));
    // (99.5, 49.5) has to become (100, 50); cutting off the fractions would give (99, 49) and a
    // different rectangle.
    EXPECT_EQ(image_.DrawAt(&dc_, &result, views_test::At(99.5, 49.5), style_,
                            ktResultDisplay::kWithName),
              image_.GetBounds(&dc_, &result, wxPoint(100, 50), style_,
                               ktResultDisplay::kWithName))
        << "real points round half away from zero";
}

TEST_F(ValueDisplayTest, PartsFollowTheFigureOptionAndTheFlags) {
    ktResult hidden = NamedFive();
    hidden.options.ShowInDiagram = false;
    const int nameOnly = NameWidth(L"d");
    const int sign = kCw + kCw;
    const struct {
        int flags;
        int width;
        bool nameDrawn;
        bool signDrawn;
    } cases[] = {
        // Not shown in the figure: the name alone (the show-name rule is forced on).
        {ktResultDisplay::kNameAndValue, nameOnly, true, false},
        {ktResultDisplay::kNameAndValue | ktResultDisplay::kSignWithoutValue, nameOnly + sign,
         true, true},
        {ktResultDisplay::kNameAndValue | ktResultDisplay::kNoName, 0, false, false},
        {ktResultDisplay::kValueOnly, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        const wxRect rect = DrawRecorded(hidden, wxPoint(100, 100), c.flags);
        EXPECT_EQ(rect.width, c.width);
        EXPECT_EQ(LogHas(target_, "text \"=\""), c.signDrawn) << target_.GetLogText();
        // The value 5 stays out of the drawing in each case, even where the sign is asked for.
        EXPECT_EQ(LogHas(target_, "text \"5\""), false);
    }
}

TEST_F(ValueDisplayTest, AnEmptyNameDrawsNoSignUnlessAsked) {
    ktResult unnamed(views_test::Parse(L"5"), ktResult::kStateComplete);
    const wxSize value = GetExpressionSize(dc_, unnamed.GetValue(), style_);
    EXPECT_EQ(DrawRecorded(unnamed, wxPoint(0, 0), ktResultDisplay::kWithName).width, value.x);
    EXPECT_FALSE(LogHas(target_, "text \"=\""));
    // The extra flag adds two cells, the sign and the space after it, although there is no name in
    // front.
    EXPECT_EQ(DrawRecorded(unnamed, wxPoint(0, 0),
                           ktResultDisplay::kWithName | ktResultDisplay::kSignWithoutName)
                  .width,
              value.x + 2 * kCw);
    EXPECT_TRUE(LogHas(target_, "text \"=\""));
}

TEST_F(ValueDisplayTest, ARecordWithATextShowsTheText) {
    ktResult result = NamedFive();
    result.text = L"Circular Reference";
    result.options.ShowName = false;
    const wxRect rect = DrawRecorded(result, wxPoint(200, 100), ktResultDisplay::kNameAndValue);
    // The name is not wanted, yet the sign follows only a drawn name: the text alone.
    EXPECT_EQ(rect, wxRect(200 - 18 * kCw / 2, 100 - kCh / 2, 18 * kCw, kCh));
    EXPECT_TRUE(LogHas(target_, "text \"Circular Reference\" " + std::to_string(200 - 9 * kCw) +
                                    "," + std::to_string(100 - kCh / 2)))
        << target_.GetLogText();
    EXPECT_EQ(image_.GetSize(&dc_, &result, style_, ktResultDisplay::kNameAndValue),
              wxSize(18 * kCw, kCh));
}

TEST_F(ValueDisplayTest, DrawingKeepsTheCallersPenAndBrush) {
    // A red pen of width 3 and a green brush are easy to tell from the black of the test style, so
    // a drawing that left its own behind would show.
    target_.SetPen(wxPen(*wxRED, 3));
    target_.SetBrush(*wxGREEN_BRUSH);
    DrawRecorded(NamedFive(), wxPoint(50, 50), ktResultDisplay::kNameAndValue);
    EXPECT_EQ(target_.GetPen().GetColour(), *wxRED);
    EXPECT_EQ(target_.GetPen().GetWidth(), 3);
    EXPECT_EQ(target_.GetBrush().GetColour(), wxGREEN_BRUSH->GetColour());
}

}  // namespace test_value_display
}  // namespace qb
