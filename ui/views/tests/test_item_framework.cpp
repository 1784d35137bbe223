// The contracts every item image, hit target and edit request keeps: item kinds routed to
// their image classes over a real document, neutral answers for deleted items, the value
// kinds' targets and requests, highlight pens from the kinds' defaults, pick priorities,
// icon choice, the zoomed item styles and the installed view services.

#include <gtest/gtest.h>

#include <climits>
#include <list>
#include <memory>
#include <set>
#include <string>

#include <wx/init.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/items/item_visitor.h"
#include "doc/model/doc.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/views/edit_request.h"
#include "ui/views/item_icons.h"
#include "ui/views/item_image.h"
#include "ui/views/item_image_set.h"
#include "ui/views/item_style.h"
#include "ui/views/item_target.h"
#include "ui/views/notation_label.h"
#include "ui/views/result_image.h"
#include "ui/views/tests/views_test_support.h"
#include "ui/views/values/value_image.h"

namespace qb {
namespace test_item_framework {

using views_test::At;

// An image that draws nothing and counts its drawings.
class CountingImage : public ktItemImage {
public:
    // Uses none of its arguments, so the tests can call it with a null DC and a null view and
    // still see that the call arrived.
    void Draw(dvDC*, const ViewTransform*, const ktItemWeakRef&) const override { ++draws; }
    // Mutable because Draw is const and still has to count.
    mutable int draws = 0;
};

// A value image of any role whose value text is fixed and whose requests are pairs.
class FixedTextValueImage : public ktValueImage {
public:
    // The role picks the kind of request a target makes, and valuePart the part that answers with
    // it: a measure built with 2 gives a rename request for part 2 and none for part 1.
    FixedTextValueImage(ktValueRole role, int valuePart) : ktValueImage(role, valuePart) {}
    void Draw(dvDC*, const ViewTransform*, const ktItemWeakRef&) const override {}

protected:
    // Turns up as the text of constraint and annotation requests. A measure's rename request stays
    // empty in spite of it, which shows that renaming does not start from the value.
    wxString GetValueText(const ktItem&) const override { return wxS("a+1"); }
    // The pair flag serves as a trace that this hook ran: the constraint's request comes back with
    // it set, the annotation's without it.
    void PrepareRequest(ktEditRequest& request) const override { request.SetPairFlag(true); }
};

// An item that answers the kind questions as told.
class KindItem : public ktItem {
public:
    // The three answers are independent and may contradict each other. An item that is annotation,
    // constraint and measurement at once lets the icon test see which rule is asked first.
    KindItem(bool annotation, int constraintKind, bool measurement)
        : annotation_(annotation), constraintKind_(constraintKind), measurement_(measurement) {}
    // The visitor's header cannot know this test class, so the call resolves to an overload for a
    // base class. Such an item is expected to route to kNone.
    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override {
        visitor.Visit(*this, self);
    }
    // The same whatever the constructor was told, so two KindItems differ just in their answers to
    // the three questions below.
    int GetDisplayKind() const override { return kAnnotationDisplayKind; }
    std::wstring GetKindName() const override { return L"kind"; }
    int GetCategory() const override { return ktItemCategory::kAnnotation; }
    bool IsAnnotation() const override { return annotation_; }
    int GetConstraintKind() const override { return constraintKind_; }
    bool IsMeasurement() const override { return measurement_; }

private:
    bool annotation_;
    int constraintKind_;
    bool measurement_;
};

// Runs each test on a real document with fake view services installed. The order of the members
// matters: they are built from top to bottom and destroyed from bottom to top, so the document
// goes first, while the services and the toolkit it was used with are still there.
class ItemFrameworkTest : public ::testing::Test {
protected:
    // installed_ is built from services_, which works because services_ is declared before it; the
    // order in this list has no influence.
    ItemFrameworkTest() : services_(std::make_shared<views_test::FakeViewServices>()),
                          installed_(services_) {}
    // The body runs before the members are destroyed, so evaluations are stopped and waited for
    // while the document and the services still exist. Stopping alone is not taken as enough: the
    // wait checks that none is still running.
    ~ItemFrameworkTest() override {
        document_.StopAllEvaluations();
        EXPECT_TRUE(views_test::WaitForNoRunningEvaluations());
    }

    // Declared first, so wxWidgets is initialised before the other members are built and shut down
    // after they are gone.
    wxInitializer init_;
    views_test::ViewsTestSetup setup_;
    std::shared_ptr<views_test::FakeViewServices> services_;
    // Keeps the fake services current for the length of a test; GetViewServices returns them until
    // an inner scope replaces them.
    ktScopedViewServices installed_;
    ktDoc document_;
};

// Builds one real item for each row of the table, because the route depends on the item's class,
// and then checks that an image set finds images by that same route.
TEST_F(ItemFrameworkTest, EveryItemKindReachesItsImageClass) {
    const ktItemWeakRef a = document_.AddPoint(At(0, 0), HBReal(0.0));
    const ktItemWeakRef b = document_.AddPoint(At(4, 0), HBReal(0.0));
    const ktItemWeakRef c = document_.AddPoint(At(0, 3), HBReal(0.0));
    const ktItemWeakRef segment = document_.AddLineSegment(a, b);
    const ktItemWeakRef axis = document_.AddHorizontalAxis();
    // Normal (0, 1) and offset -2 give 0x + 1y - 2 = 0, the level line y = 2.
    const ktItemWeakRef line = document_.AddLineInfinite(
        s_line(s_vector(HBReal(0.0), HBReal(1.0)), HBReal(-2.0)), {});
    // The corners are given twice, as engine objects and as document items, in the same order a,
    // b, c.
    const ktItemWeakRef polygon = document_.AddPolygon(
        {document_.GetEngineObject(a), document_.GetEngineObject(b), document_.GetEngineObject(c)},
        {a.lock(), b.lock(), c.lock()});
    const ktItemWeakRef distance =
        document_.AddDistanceMeasure(a, b, ktItemSymbolicResult::kRealMode, nullptr, nullptr, false);
    const ktItemWeakRef perimeter = document_.AddPerimeterMeasure(
        polygon, ktItemSymbolicResult::kRealMode, nullptr, nullptr, false);
    // The test adds no label itself: it relies on the document having made one together with the
    // point.
    const ktItemWeakRef label = document_.FindLabelForPoint(a);

    struct RouteCase {
        const char* what;
        ktItemWeakRef item;
        ktImageClass slot;
        const char* className;
    };
    const RouteCase cases[] = {
        {"point", a, ktImageClass::kPoint, "ktPointImage"},
        {"segment", segment, ktImageClass::kLineSegment, "ktLineSegmentImage"},
        {"axis", axis, ktImageClass::kLineAxis, "ktLineAxisImage"},
        {"line", line, ktImageClass::kLineInfinite, "ktLineInfiniteImage"},
        {"polygon", polygon, ktImageClass::kPolygon, "ktPolygonImage"},
        {"distance", distance, ktImageClass::kDistanceMeasure, "ktDistanceMeasureImage"},
        {"perimeter", perimeter, ktImageClass::kAreaPerimeterMeasure,
         "ktAreaPerimeterMeasureImage"},
        {"label", label, ktImageClass::kLabel, "ktLabelImage"},
    };
    for (const RouteCase& route : cases) {
        SCOPED_TRACE(route.what);
        // A gone item routes to kNone, so stopping here tells an item that could not be made from
        // one that is routed wrongly.
        ASSERT_FALSE(route.item.expired());
        EXPECT_EQ(GetImageClass(route.item), route.slot);
        EXPECT_STREQ(GetImageClassName(GetImageClass(route.item)), route.className);
    }

    // The view holds one image per class and hands it to every item of the kind.
    ktItemImageSet images;
    auto pointImage = std::make_shared<CountingImage>();
    // Fills a single slot. Points a and b then share this very object, while the segment, whose
    // slot is still empty, gets null and not a substitute.
    images.SetImage(ktImageClass::kPoint, pointImage);
    EXPECT_EQ(images.GetItemImage(a), pointImage);
    EXPECT_EQ(images.GetItemImage(b), pointImage);
    EXPECT_EQ(images.GetItemImage(segment), nullptr) << "no segment image was made";
    // kNone is not a slot: storing an image under it is ignored, so the count stays at 1 for the
    // point image.
    images.SetImage(ktImageClass::kNone, pointImage);
    EXPECT_EQ(images.CountImages(), 1);
}

TEST_F(ItemFrameworkTest, ItemsWithoutAnImageAndGoneItemsRouteNowhere) {
    // Answering yes to IsAnnotation is not enough for an image class; the item still routes to
    // kNone.
    auto item = std::make_shared<KindItem>(true, 0, false);
    EXPECT_EQ(GetImageClass(item), ktImageClass::kNone);
    const ktItemWeakRef gone = item;
    // Drops the sole owner, so the weak reference taken just before is expired from here on.
    item.reset();
    EXPECT_EQ(GetImageClass(gone), ktImageClass::kNone);
    EXPECT_STREQ(GetImageClassName(ktImageClass::kNone), "");

    std::set<std::string> names;
    // Walks the real slots from 0 up to the count. kNone has to lie outside this range, since its
    // empty name would fail the prefix check.
    for (int slot = 0; slot < kImageClassCount; ++slot) {
        const std::string name = GetImageClassName(static_cast<ktImageClass>(slot));
        EXPECT_EQ(name.rfind("kt", 0), 0u) << name;
        // insert reports false in second when the name is already in the set, so two slots sharing
        // a name are caught at the later one.
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
    }
}

// Follows a target through the life of its item: selection goes through to the item itself, and
// once the item is deleted the target gives neutral answers.
TEST_F(ItemFrameworkTest, TargetsSelectTheirItemAndTurnNeutralWhenItIsDeleted) {
    const ktItemWeakRef point = document_.AddPoint(At(1, 1), HBReal(0.0));
    CountingImage image;
    const std::shared_ptr<ktItemTarget> target = image.CreateTarget(point, wxRect(1, 2, 3, 4), 0);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->GetPart(), 0);
    EXPECT_EQ(target->GetItemCategory(), ktItemCategory::kPoint);
    EXPECT_FALSE(target->IsItemSelected());
    target->SelectItem(true);
    EXPECT_TRUE(point.lock()->IsSelected());
    EXPECT_TRUE(target->IsItemSelected());
    EXPECT_EQ(target->Edit(&document_, nullptr), nullptr) << "a plain target has no request";
    // Being editable in place does not mean that a request exists: this target says yes although
    // Edit has just returned null. Dialog targets answer no.
    EXPECT_TRUE(target->IsEditableInPlace());

    // Owned by this test and not by the document, so resetting the pointer below really deletes
    // the item while the target lives on.
    auto standalone = std::make_shared<KindItem>(false, 0, true);
    FixedTextValueImage measure(ktValueRole::kMeasure, 2);
    const std::shared_ptr<ktItemTarget> held = measure.CreateTarget(standalone, wxRect(), 2);
    ASSERT_TRUE(held);
    standalone.reset();
    EXPECT_FALSE(held->IsItemSelected());
    // Nothing to compare afterwards: the call must simply do nothing when the item is gone.
    held->SelectItem(true);
    EXPECT_EQ(held->GetItemCategory(), ktItemCategory::kNone);
    EXPECT_EQ(held->Edit(&document_, nullptr), nullptr);
    // GetItem hands back the expired reference, which is how a gone item reaches CreateTarget and
    // GetHighlightStyle here.
    EXPECT_EQ(measure.CreateTarget(held->GetItem(), wxRect(), 2), nullptr)
        << "value images make no target for a gone item";
    int width = 0;
    EXPECT_FALSE(measure.GetHighlightStyle(held->GetItem(), 2, &width, nullptr));
}

// The same distance item is given to images of three roles, so the differences between the
// requests come from the image's role and not from the item.
TEST_F(ItemFrameworkTest, ValueRolesMakeTheirEditRequests) {
    const views_test::MeasuredPoints figure =
        views_test::AddMeasuredPoints(document_, ktItemSymbolicResult::kRealMode);
    const wxRect bounds(10, 20, 30, 15);

    FixedTextValueImage measure(ktValueRole::kMeasure, 2);
    // A measure reports -1 although its value part is 2; the constraint and the annotation below
    // report their value parts, 1 and 2.
    EXPECT_EQ(measure.GetEditKind(), -1);
    EXPECT_EQ(measure.GetResultFlags(), ktResultDisplay::kWithName | ktResultDisplay::kCentred);
    const std::shared_ptr<ktItemTarget> name = measure.CreateTarget(figure.distance, bounds, 2);
    ASSERT_TRUE(dynamic_cast<ktOutputNameTarget*>(name.get()));
    // The target was asked for part 2, the value part, but the name target answers with -1.
    EXPECT_EQ(name->GetPart(), -1);
    const std::shared_ptr<ktEditRequest> rename = name->Edit(&document_, nullptr);
    ASSERT_TRUE(rename);
    EXPECT_EQ(rename->GetKind(), ktEditRequest::kOutputName);
    EXPECT_EQ(rename->GetRect(), bounds);
    EXPECT_TRUE(rename->GetText().empty());
    EXPECT_EQ(rename->GetModeData(), -1);
    EXPECT_TRUE(SameItem(rename->GetItem(), figure.distance));
    const std::shared_ptr<ktItemTarget> mark = measure.CreateTarget(figure.distance, bounds, 1);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->GetPart(), 1);
    EXPECT_EQ(mark->Edit(&document_, nullptr), nullptr) << "the mark part has no request";

    // The value part is 1 here, so part 1, which had no request under the measure, now yields the
    // symbolic one.
    FixedTextValueImage constraint(ktValueRole::kConstraint, 1);
    EXPECT_EQ(constraint.GetEditKind(), 1);
    EXPECT_EQ(constraint.GetResultFlags(), ktResultDisplay::kCentred);
    // The target is a temporary that ends with this statement; the request is held by its own
    // shared pointer and outlives it.
    const std::shared_ptr<ktEditRequest> value =
        constraint.CreateTarget(figure.distance, bounds, 1)->Edit(&document_, nullptr);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->GetKind(), ktEditRequest::kSymbolic);
    EXPECT_EQ(value->GetText(), wxS("a+1"));
    EXPECT_TRUE(value->GetPairFlag());
    EXPECT_FALSE(value->GetAngleValueFlag());
    EXPECT_EQ(value->GetRect(), bounds);

    FixedTextValueImage annotation(ktValueRole::kAnnotation, 2);
    EXPECT_EQ(annotation.GetEditKind(), 2);
    // Asks for the request directly instead of through Edit; for the annotation this is enough to
    // get it, text included.
    const std::shared_ptr<ktEditRequest> note =
        annotation.CreateTarget(figure.distance, bounds, 2)->CreateEditRequest(&document_);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->GetKind(), ktEditRequest::kAnnotation);
    EXPECT_EQ(note->GetText(), wxS("a+1"));
    EXPECT_FALSE(note->GetPairFlag()) << "only symbolic requests are prepared";
}

// The last constructor argument names the part that has the request. With 2 there, a target for
// part 2 answers and so does one for -1, while parts 1 and 3 give null.
TEST_F(ItemFrameworkTest, ARequestTargetAnswersOnlyForItsPart) {
    auto item = std::make_shared<KindItem>(true, 0, false);
    auto request = std::make_shared<ktEditRequestAnnotation>(item, wxRect(), wxS("t"));
    const struct {
        int part;
        bool answers;
    } cases[] = {{2, true}, {-1, true}, {1, false}, {3, false}};
    for (const auto& c : cases) {
        ktRequestTarget target(item, c.part, request, 2);
        EXPECT_EQ(target.CreateEditRequest(nullptr) != nullptr, c.answers) << c.part;
    }
    // Without the last argument the part is not compared, so even part 5 answers, and with the
    // very request object it was given, not a copy.
    ktRequestTarget everyPart(item, 5, request);
    EXPECT_EQ(everyPart.CreateEditRequest(nullptr), request);
}

// Edit opens the dialog through the installed services and returns null, so the caller gets no
// request to start an editor with. The fake services list the dialogs opened, which is what the
// test counts.
TEST_F(ItemFrameworkTest, DialogTargetsOpenTheirDialogInsteadOfAnEditor) {
    auto item = std::make_shared<KindItem>(false, 0, false);
    ktDialogTarget target(item, 1, ktEditDialogKind::kPlot);
    EXPECT_FALSE(target.IsEditableInPlace());
    EXPECT_EQ(target.Edit(&document_, nullptr), nullptr);
    ASSERT_EQ(services_->dialogsOpened.size(), 1u);
    EXPECT_EQ(services_->dialogsOpened[0], ktEditDialogKind::kPlot);
    EXPECT_EQ(target.CreateEditRequest(&document_), nullptr);
    EXPECT_EQ(services_->dialogsOpened.size(), 1u) << "only an edit opens the dialog";
    // The target does not keep its item alive: after this the item is gone, and the count must
    // stay at 1.
    item.reset();
    target.Edit(&document_, nullptr);
    EXPECT_EQ(services_->dialogsOpened.size(), 1u) << "nothing opens for a gone item";
}

TEST_F(ItemFrameworkTest, AnItemWhoseDialogTheProgramLacksIsNotEdited) {
    auto item = std::make_shared<KindItem>(false, 0, false);
    // Makes the fake services report the function dialog as unavailable. The target has to find
    // that out before opening anything, since the list of opened dialogs must stay empty.
    services_->missingDialogs = {ktEditDialogKind::kFunction};
    ktDialogTarget function(item, -1, ktEditDialogKind::kFunction);
    EXPECT_EQ(function.Edit(&document_, nullptr), nullptr);
    EXPECT_TRUE(services_->dialogsOpened.empty()) << "no dialog is asked for";
    // A missing dialog does not turn the item into one that is edited in place.
    EXPECT_FALSE(function.IsEditableInPlace());
}

// The flag for the output window selects which option counts: without it ShowInDiagram decides,
// with it ShowInOutput.
TEST_F(ItemFrameworkTest, AValueCountsAsShownWhereTheFlagsDrawIt) {
    ktResultOptions options;
    options.ShowInDiagram = true;
    options.ShowInOutput = false;
    EXPECT_TRUE(ktResultImage::IsValueShown(options, ktResultDisplay::kNameAndValue));
    EXPECT_FALSE(ktResultImage::IsValueShown(options, ktResultDisplay::kForOutputWindow));
    // ShowInDiagram is still true and ShowInOutput still false, yet both answers turn round: a
    // value that is too big is hidden in the figure, and ShowInOutputIfTooBig alone lets it into
    // the output window.
    options.TooBig = true;
    options.ShowInOutputIfTooBig = true;
    EXPECT_FALSE(ktResultImage::IsValueShown(options, 0)) << "too big for the figure";
    EXPECT_TRUE(ktResultImage::IsValueShown(options, ktResultDisplay::kForOutputWindow));
}

TEST_F(ItemFrameworkTest, EditRequestsKeepWhatTheModesNeed) {
    auto item = std::make_shared<KindItem>(false, 0, false);
    ktEditRequestLabel label(item, wxRect(1, 2, 3, 4), wxS("A"));
    EXPECT_EQ(label.GetKind(), ktEditRequest::kLabel);
    EXPECT_EQ(ktEditRequestExpression(item, wxRect(), wxS("")).GetKind(),
              ktEditRequest::kExpression);
    // Setting the text from the request's own text must keep it, even if GetText hands back a
    // reference to the stored string.
    label.SetText(label.GetText());
    EXPECT_EQ(label.GetText(), wxS("A"));
    label.SetText(wxS("B"));
    EXPECT_EQ(label.GetText(), wxS("B"));
    label.SetRect(wxRect(5, 6, 7, 8));
    EXPECT_EQ(label.GetRect(), wxRect(5, 6, 7, 8));
    auto other = std::make_shared<KindItem>(false, 0, false);
    label.SetItem(other);
    EXPECT_TRUE(SameItem(label.GetItem(), other));
}

TEST_F(ItemFrameworkTest, HighlightPensComeFromTheKindsDefaults) {
    // The defaults shared by the display kinds must exist before they can be set. They are reset
    // to factory values first, so that the values below do not depend on earlier tests, and are
    // destroyed at the end.
    CreateDefaultDisplayProperties();
    ktDisplayProperties::InitFactoryDefaults();
    ktDisplayProperties::SetDefaultTransparency(50, kSelectionDisplayKind);
    ktDisplayProperties::SetDefaultLineColor(ktColour(10, 20, 30), kSelectionDisplayKind);
    ktDisplayProperties::SetDefaultLineWidth(3, kSelectionDisplayKind);
    ktDisplayProperties::SetDefaultLineColor(ktColour(200, 0, 0), kErrorHighlightDisplayKind);
    // No transparency, so the colour below is expected with the full alpha of 255.
    ktDisplayProperties::SetDefaultTransparency(0, kErrorHighlightDisplayKind);

    const ktItemWeakRef point = document_.AddPoint(At(1, 1), HBReal(0.0));
    // The item's own colour must not matter.
    point.lock()->GetDisplayProperties().SetLineColor(ktColour(1, 2, 3));
    CountingImage image;
    // An impossible width, so that a write by the failing call would show.
    int width = -1;
    wxColour colour;
    EXPECT_FALSE(image.GetHighlightStyle(point, 0, &width, &colour));
    EXPECT_EQ(width, -1) << "nothing is written without a highlight";

    point.lock()->SetHighlightKind(kErrorHighlightDisplayKind);
    ASSERT_TRUE(image.GetHighlightStyle(point, 0, &width, &colour));
    EXPECT_EQ(colour, wxColour(200, 0, 0, 255));

    // The error highlight is still set, so the new colour and width show that selection goes
    // before it. Asking for part 3 instead of 0 makes no difference to the pen.
    point.lock()->SetSelected(true);
    ASSERT_TRUE(image.GetHighlightStyle(point, 3, &width, &colour));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(colour, wxColour(10, 20, 30, TransparencyToAlpha(50)));
    // Either output may be left out; the return value alone tells whether there is a highlight.
    EXPECT_TRUE(image.GetHighlightStyle(point, 0, nullptr, nullptr));
    DestroyDefaultDisplayProperties();
}

TEST_F(ItemFrameworkTest, DefaultsOfTheOtherOperations) {
    const ktItemWeakRef point = document_.AddPoint(At(1, 1), HBReal(0.0));
    CountingImage image;
    EXPECT_EQ(image.GetSize(), ktItemImage::kDefaultSize);
    EXPECT_EQ(image.GetEditKind(), -1);
    // Even a division by zero is accepted and no message is shown: the base class does not judge
    // the value, so an image that needs a check has to override this.
    EXPECT_EQ(image.ValidateEdit(&document_, point, views_test::Parse(L"1/0"), true),
              ktItemImage::kAcceptEdit);
    EXPECT_TRUE(services_->messages.empty());
    EXPECT_EQ(image.GetCategory(point.lock().get(), nullptr, wxRect()), ktItemCategory::kPoint);
    EXPECT_EQ(image.GetCategory(nullptr, nullptr, wxRect()), ktItemCategory::kNone);
    // The default passes the call on to Draw and hands over the null DC and view as they are. The
    // lookup is a temporary that lives until the call returns.
    image.DrawWithLookup(nullptr, nullptr, point, document_.CreateItemLookup().get());
    EXPECT_EQ(image.draws, 1) << "the view's call reaches Draw";
    // The default does nothing, so an image that overrides Draw alone shows nothing while a value
    // is dragged.
    image.DrawDragged(nullptr, nullptr, point, nullptr, SymScalar(), HBReal(1.0));
    EXPECT_EQ(image.draws, 1) << "no trial drawing by default";
}

// Annotation is asked first, then constraint, then measurement: the item with all three answers
// gets the annotation icon, and the one with constraint kind 2 that is also a measurement gets the
// constraint icon. An item matching no rule, like a null pointer, gets an empty name.
TEST_F(ItemFrameworkTest, IconsFollowTheFirstRuleThatHolds) {
    const views_test::MeasuredPoints symbolic =
        views_test::AddMeasuredPoints(document_, ktItemSymbolicResult::kSymbolicMode);
    // The same measure, converted to real, in a document of its own (a document keeps one
    // distance between two points).
    ktDoc converted;
    const ktItemWeakRef real =
        views_test::AddMeasuredPoints(converted, ktItemSymbolicResult::kRealMode).distance;
    ASSERT_FALSE(real.expired());
    const KindItem annotation(true, 2, true);
    const KindItem constraint(false, 2, true);
    // Constraint kind 1 is enough for the constraint icon; 0 is the value that gives none.
    const KindItem relation(false, 1, false);
    const KindItem plain(false, 0, false);

    EXPECT_EQ(GetItemIconName(symbolic.distance.lock().get()), wxS("art_measurement_symbolic.png"));
    EXPECT_EQ(GetItemIconName(real.lock().get()), wxS("art_measurement.png"));
    EXPECT_EQ(GetItemIconName(symbolic.first.lock().get()), wxS(""));
    EXPECT_EQ(GetItemIconName(&annotation), wxS("art_annotation.png"));
    EXPECT_EQ(GetItemIconName(&constraint), wxS("art_constraint.png"));
    EXPECT_EQ(GetItemIconName(&relation), wxS("art_constraint.png"));
    EXPECT_EQ(GetItemIconName(&plain), wxS(""));
    EXPECT_EQ(GetItemIconName(nullptr), wxS(""));
}

TEST_F(ItemFrameworkTest, WithMarkupOffIconsLeaveEverythingAlone) {
    SetIconMarkup(false);
    RecordingDC target;
    dvDC dc(&target);
    // With layer 0 being recorded, a shape added by mistake would show up in the shape set checked
    // below.
    dc.BeginRecording(0);
    // An annotation has an icon name, so the empty log is due to the switch and not to a missing
    // icon.
    const KindItem annotation(true, 0, false);
    CountingImage image;
    wxRect rect(10, 10, 40, 12);
    image.DrawIconCentered(&dc, &annotation, rect);
    image.DrawIcon(&dc, &annotation, wxPoint(0, 0));
    EXPECT_EQ(rect, wxRect(10, 10, 40, 12));
    EXPECT_TRUE(target.GetLog().empty());
    EXPECT_TRUE(dc.GetShapeSet().GetLayers().empty());
    dc.EndRecording();
}

// The product is cut, not rounded, and then kept within 1 and INT_MAX: 3 x 1.5 = 4.5 gives 4, 1 x
// 0.3 is cut to 0 and raised to 1, and 1000 x 1e10 stops at INT_MAX. A scale that is not a number
// gives 1.
TEST_F(ItemFrameworkTest, ScaledSizesAreTruncatedAndAtLeastOne) {
    const struct {
        int value;
        double scale;
        int expected;
    } cases[] = {{10, 2.0, 20}, {3, 1.5, 4}, {1, 0.3, 1}, {7, 0.5, 3}, {0, 2.0, 1},
                 {1, std::nan(""), 1}, {1000, 1e10, INT_MAX}};
    for (const auto& c : cases) {
        EXPECT_EQ(ScaleAtLeastOne(c.value, HBReal(c.scale)), c.expected)
            << c.value << " x " << c.scale;
    }
    EXPECT_EQ(GetViewScaleFactor(nullptr).GetValue(), 1.0);
    // Unlike the scaling above, this rounds to the nearest integer, and halves go away from zero
    // on both sides: 2.5 to 3 and -2.5 to -3. It also stops at INT_MAX.
    EXPECT_EQ(RoundHalfAway(HBReal(2.5)), 3);
    EXPECT_EQ(RoundHalfAway(HBReal(-2.5)), -3);
    EXPECT_EQ(RoundHalfAway(HBReal(-2.4)), -2);
    EXPECT_EQ(RoundHalfAway(HBReal(1e20)), INT_MAX);
}

TEST_F(ItemFrameworkTest, ItemStylesUseTheItemsTextProperties) {
    const views_test::MeasuredPoints figure =
        views_test::AddMeasuredPoints(document_, ktItemSymbolicResult::kRealMode);
    // The pointer from lock() is gone after this statement; the reference stays valid because the
    // document owns the item.
    ktItem& measure = *figure.distance.lock();
    ktDisplayProperties& properties = measure.GetDisplayProperties();
    const int kind = measure.GetDisplayKind();
    ktFontDescription font = properties.GetTextFont(kind);
    font.pointSize = 13;
    properties.SetTextFont(font);
    properties.SetTextColor(ktColour(0, 128, 0));
    properties.SetDecimalDigits(9);

    // Without a view the scale factor is 1, so the 13 points set above come back unchanged.
    const wxFont itemFont = MakeItemFont(&measure, nullptr);
    EXPECT_EQ(itemFont.GetPointSize(), 13);
    const dvMathStyle style = MakeItemMathStyle(&measure, nullptr);
    EXPECT_EQ(style.GetMode(), dvMathStyle::kTypesetMode);
    EXPECT_EQ(style.GetFont().GetPointSize(), 13);
    EXPECT_EQ(style.GetColour(), wxColour(0, 128, 0));
    EXPECT_EQ(style.GetDigitCount(), 9);
    EXPECT_EQ(style.GetPenWidth(), 1);

    properties.SetLineWidth(3);
    EXPECT_EQ(MakeScaledPen(properties, kind, nullptr).GetWidth(), 3);

    RecordingDC target;
    dvDC dc(&target);
    // The recording DC reports a fixed character width, so the expected number does not depend on
    // the fonts of the machine.
    EXPECT_EQ(GetItemCharWidth(&dc, nullptr, &measure), RecordingDC::kCharWidth);
    EXPECT_EQ(GetItemCharWidth(nullptr, nullptr, &measure), 0);
}

// Scopes nest like a stack: leaving one brings back the services that were current when it was
// entered, first the inner fake ones and then the fixture's.
TEST_F(ItemFrameworkTest, ServicesAreInstalledForAScopeAndTheStandardOnesCannotDrawViews) {
    EXPECT_EQ(&GetViewServices(), services_.get());
    {
        auto inner = std::make_shared<views_test::FakeViewServices>();
        ktScopedViewServices scope(inner);
        EXPECT_EQ(&GetViewServices(), inner.get());
        {
            // A null pointer selects the standard services. They refuse to open a dialog by
            // throwing, so a program that forgot to install its own is noticed at once.
            ktScopedViewServices standard(nullptr);
            EXPECT_NE(dynamic_cast<ktStandardViewServices*>(&GetViewServices()), nullptr);
            EXPECT_THROW(GetViewServices().OpenEditDialog(ktEditDialogKind::kText, nullptr, {}),
                         std::logic_error);
        }
        EXPECT_EQ(&GetViewServices(), inner.get());
    }
    EXPECT_EQ(&GetViewServices(), services_.get());

    ktStandardViewServices standard;
    standard.SetArchivePath(wxS("/opt/quillaby/res.zip"));
    EXPECT_EQ(standard.GetResourcePath(wxS("art_constraint.png")),
              wxS("file:///opt/quillaby/res.zip#zip:art_constraint.png"));
}

// Without a DC the results come back as empty rectangles and a zero size, so callers need no check
// of their own first.
TEST_F(ItemFrameworkTest, DisplaysWithoutADrawingContextAreEmpty) {
    ktResultImage results;
    ktResult result;
    dvMathStyle style;
    EXPECT_TRUE(results.Draw(nullptr, &result, wxPoint(1, 1), style, 3).IsEmpty());
    EXPECT_TRUE(results.DrawAt(nullptr, &result, At(1, 1), style, 3).IsEmpty());
    EXPECT_EQ(results.GetSize(nullptr, &result, style, 3), wxSize(0, 0));
    ktNotationLabel notes;
    EXPECT_TRUE(notes.Draw(nullptr, MUIRef(nullptr), wxPoint(), style, 2, true).IsEmpty());
    RecordingDC target;
    dvDC dc(&target);
    // With a DC but a null notation the rectangle is empty as well, so either one missing is
    // enough.
    EXPECT_TRUE(notes.Draw(&dc, MUIRef(nullptr), wxPoint(), style, 2, true).IsEmpty());
}

}  // namespace test_item_framework
}  // namespace qb
