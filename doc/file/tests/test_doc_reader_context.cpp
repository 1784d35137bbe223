// The document reader's parse context over a real document: items entered by the
// file's ids, the engine order and drawing order restored after a successful parse
// (and left alone in a paste or after a failure), display properties, result options,
// attach modes and positions applied to the item being built, and nothing an element
// left behind reaching the next item.
//
// The texts use a small vocabulary handled the way the format's item elements are:
// "point" and "segment" replay engine additions at their start and register the item;
// "shape" makes its item only at its end, after its children; "fill" and "options"
// leave display properties and result options for the item being built; "note" leaves
// a typeset value, "parent" an id; "label" places the label the document already has
// for its one parent; "look" records what an id resolves to.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "doc/file/doc_xml_parser.h"
#include "doc/items/attached_item.h"
#include "doc/items/attachment_behavior.h"
#include "doc/items/item_visitor.h"
#include "doc/items/label.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/variable_engine.h"
#include "engine/expr/hb_name.h"
#include "engine/expr/sym_function.h"
#include "engine/expr/sym_scalar.h"
#include "engine/notation/layout/mui_string.h"

namespace qb {
namespace test_doc_reader_context {

using Handler = ktDocXmlParser::ktDocXmlHandler;

// A result-bearing item without an engine object, named "m1": it keeps the result
// options it is handed.
class OptionsItem : public ktItem {
  public:
    OptionsItem() { options_.name = HBName(L"m1"); }
    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override { visitor.Visit(*this, self); }
    int GetDisplayKind() const override { return kCalculationDisplayKind; }
    int GetCategory() const override { return ktItemCategory::kMeasurement; }
    std::wstring GetKindName() const override { return L"options item"; }
    bool GetOutputName(ktResultOptions& options) const override {
        options = options_;
        return true;
    }
    bool SetOutputName(const ktResultOptions& options) override {
        options_ = options;
        taken_ = true;
        return true;
    }
    bool TookOptions() const { return taken_; }
    const ktResultOptions& Options() const { return options_; }

  private:
    ktResultOptions options_;
    bool taken_ = false;
};

// What a "shape" element found left for it when it ended, before it registered its
// item.
struct PendingSeen {
    bool expression = false;
    int parents = 0;
    bool annotation = false;
    bool resultOptions = false;
};

// The logs of one reader.
struct ReaderLog {
    std::vector<ktItemWeakRef> looked;
    std::vector<ktItemWeakRef> labels;
    std::vector<PendingSeen> seen;
};

// Registers the item the element made (possibly none) under its id, index and draw index.
void RegisterWithAttributes(ktDocXmlParser& parser, XmlAttributeMap& attributes, const ktItemPtr& item) {
    parser.RegisterItem(attributes[L"id"], item, ktXMLHandler::ReadIndex(attributes[L"index"]));
    parser.SetDrawIndex(ktXMLHandler::ReadIndex(attributes[L"draw_index"]));
}

// A free point at "x", "y"; with "label" 1 also the label the document keeps for it.
class PointHandler final : public Handler {
  public:
    using Handler::Handler;
    void StartElement(const XmlChString&, XmlAttributeMap& attributes) override {
        ktDoc& document = *Parser()->GetDocument();
        const s_point at = ReadPoint(attributes, L"x", L"y");
        const HBGObject object = document.GetEngine()->AddPoint(SymScalar(at.x), SymScalar(at.y), false);
        const auto point = std::make_shared<ktPoint>(object);
        document.GetItemSet()->Insert(point);
        if (ReadBool(attributes[L"label"])) {
            const auto label = std::make_shared<ktLabel>();
            label->SetParent(point, 0);
            label->SetBehavior(std::make_shared<ktPointAttachment>(s_vector(HBReal(0.1), HBReal(0.1))));
            document.GetItemSet()->Insert(label);
        }
        RegisterWithAttributes(*Parser(), attributes, point);
    }
};

// A segment between the points "pt1" and "pt2"; registered empty when one is missing.
class SegmentHandler final : public Handler {
  public:
    using Handler::Handler;
    void StartElement(const XmlChString&, XmlAttributeMap& attributes) override {
        ktDoc& document = *Parser()->GetDocument();
        const ktItemLock<ktPoint> first(Parser()->FindItem(attributes[L"pt1"]));
        const ktItemLock<ktPoint> second(Parser()->FindItem(attributes[L"pt2"]));
        ktItemPtr segment;
        if (first && second) {
            const HBGObject object =
                document.GetEngine()->AddSegment(first->GetEngineObject(), second->GetEngineObject(), false);
            segment = std::make_shared<ktLineSegment>(object);
            document.GetItemSet()->InsertWithParents(segment, {first.GetShared(), second.GetShared()});
        }
        RegisterWithAttributes(*Parser(), attributes, segment);
    }
};

// An item made at the end of its element, from what its children left.
class ShapeHandler final : public Handler {
  public:
    ShapeHandler(ktDocXmlParser& parser, ReaderLog& log) : Handler(parser), log_(log) {}
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override {
        id_ = attributes[L"id"];
        drawIndex_ = ReadIndex(attributes[L"draw_index"]);
        Parser()->RegisterItem(name, {}, -1);
    }
    void EndElement(const XmlChString&, wxString) override {
        MUIRef value;
        int mode = 0;
        log_.seen.push_back(PendingSeen{!Parser()->GetExpression("value").IsEmpty(),
                                        Parser()->ChildValueCount("parent"),
                                        Parser()->FindAnnotation("value", value, mode),
                                        Parser()->HasPendingResultOptions()});
        const auto item = std::make_shared<OptionsItem>();
        Parser()->GetDocument()->GetItemSet()->Insert(item);
        ApplyDisplayProperties(item, Parser()->GetPendingDisplayProperties());
        ApplyResultOptions(item);
        Parser()->RegisterItem(id_, item, -1);
        Parser()->SetDrawIndex(drawIndex_);
    }

  private:
    ReaderLog& log_;
    wxString id_;
    int drawIndex_ = -1;
};

// A fill colour for the item being built: into the pending block, and onto the current
// item when there is one.
class FillHandler final : public Handler {
  public:
    using Handler::Handler;
    void StartElement(const XmlChString&, XmlAttributeMap& attributes) override {
        ktDisplayProperties working = Parser()->GetPendingDisplayProperties();
        working.SetFillColor(ReadColour(attributes[L"color"]));
        Parser()->SetPendingDisplayProperties(working);
        ApplyDisplayProperties(Parser()->GetCurrentItem(), working);
    }
};

// Result options with "diagram" read over the current defaults.
class OptionsHandler final : public Handler {
  public:
    using Handler::Handler;
    void StartElement(const XmlChString&, XmlAttributeMap& attributes) override {
        ktResultOptions options;
        const wxString diagram = attributes[L"diagram"];
        if (!diagram.empty()) options.ShowInDiagram = ReadBool(diagram);
        Parser()->SetPendingResultOptions(options);
    }
};

class NoteHandler final : public Handler {
  public:
    using Handler::Handler;
    void StartElement(const XmlChString&, XmlAttributeMap& attributes) override {
        Parser()->StoreAnnotation(attributes[L"name"], MUIRef(new MUIString()), 1);
    }
};

class ParentHandler final : public Handler {
  public:
    using Handler::Handler;
    void StartElement(const XmlChString&, XmlAttributeMap& attributes) override {
        Parser()->AddChildValue("parent", attributes[L"id"]);
    }
};

// Places the label of its single "parent" at "x", "y" in its attach mode.
class LabelHandler final : public Handler {
  public:
    LabelHandler(ktDocXmlParser& parser, ReaderLog& log) : Handler(parser), log_(log) {}
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override {
        position_ = ReadPoint(attributes, L"x", L"y");
        ReadAttachMode(attributes);
        Parser()->RegisterItem(name, {}, -1);
        drawIndex_ = ReadIndex(attributes[L"draw_index"]);
    }
    void EndElement(const XmlChString&, wxString) override {
        const ktItemWeakRef label = Parser()->FindLabelOfSingleParent();
        log_.labels.push_back(label);
        ApplyAttachMode(label);
        ApplyPosition(label, position_);
        Parser()->SetDrawIndex(label, drawIndex_);
    }

  private:
    ReaderLog& log_;
    s_point position_;
    int drawIndex_ = -1;
};

class LookHandler final : public Handler {
  public:
    LookHandler(ktDocXmlParser& parser, ReaderLog& log) : Handler(parser), log_(log) {}
    void StartElement(const XmlChString&, XmlAttributeMap& attributes) override {
        log_.looked.push_back(Parser()->FindItem(attributes[L"ref"]));
    }

  private:
    ReaderLog& log_;
};

// A parser with the test vocabulary.
class TestReader {
  public:
    explicit TestReader(ktDoc* document, int pasteMode = 0) : parser(document, pasteMode) {
        parser.RegisterHandler("point", std::make_shared<PointHandler>(parser));
        parser.RegisterHandler("segment", std::make_shared<SegmentHandler>(parser));
        parser.RegisterHandler("shape", std::make_shared<ShapeHandler>(parser, log));
        parser.RegisterHandler("fill", std::make_shared<FillHandler>(parser));
        parser.RegisterHandler("options", std::make_shared<OptionsHandler>(parser));
        parser.RegisterHandler("note", std::make_shared<NoteHandler>(parser));
        parser.RegisterHandler("parent", std::make_shared<ParentHandler>(parser));
        parser.RegisterHandler("label", std::make_shared<LabelHandler>(parser, log));
        parser.RegisterHandler("look", std::make_shared<LookHandler>(parser, log));
    }
    bool Read(const std::wstring& text) { return parser.ParseString(L"<kt>" + text + L"</kt>"); }
    ktItemPtr Item(const wchar_t* id) const { return parser.FindItem(id).lock(); }

    ReaderLog log;
    ktDocXmlParser parser;
};

// The item's name for failure messages: its kind and, for a point, where it is.
std::string Describe(const ktItem* item) {
    s_point at;
    std::string text = wxString(item->GetKindName()).ToStdString(wxConvUTF8);
    if (item->GetCategory() == ktItemCategory::kPoint && item->GetPosition(at)) text += " " + std::to_string(static_cast<int>(at.x.GetValue()));
    return text;
}

std::vector<std::string> DrawOrder(const ktDoc& document) {
    std::vector<std::string> order;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items()) order.push_back(Describe(item.get()));
    return order;
}

std::vector<int> EngineOrder(const ktDoc& document, const std::vector<ktItemPtr>& items) {
    std::vector<int> order;
    for (const ktItemPtr& item : items) order.push_back(document.GetEngineOrder(*item));
    return order;
}

std::shared_ptr<ktPoint> AddPoint(ktDoc& document, double x) {
    const HBGObject object = document.GetEngine()->AddPoint(SymScalar(HBReal(x)), SymScalar(HBReal(0.0)), false);
    auto point = std::make_shared<ktPoint>(object);
    document.GetItemSet()->Insert(point);
    return point;
}

TEST(DocReaderItems, WithoutADocumentNothingIsRead) {
    TestReader reader(nullptr);
    EXPECT_FALSE(reader.parser.ParseString(L"<kt/>"));
    const char bytes[] = "<kt/>";
    EXPECT_FALSE(reader.parser.ParseMemory(bytes, sizeof bytes - 1));
    EXPECT_FALSE(reader.parser.ParseFile("/nonexistent/never-read.xml"));

    ktDoc document;
    TestReader withDocument(&document);
    EXPECT_TRUE(withDocument.parser.ParseMemory(bytes, sizeof bytes - 1));
}

TEST(DocReaderItems, IdsReferBackAndTheLaterRegistrationWins) {
    ktDoc document;
    TestReader reader(&document);
    ASSERT_TRUE(reader.Read(L"<look ref='1'/>"
                            L"<point id='1' x='1'/><look ref='1'/>"
                            L"<point id='1' x='2'/><look ref='1'/>"
                            L"<segment id='1' pt1='1' pt2='9'/><look ref='1'/>"
                            L"<look ref='2'/>"));
    const std::vector<ktItemWeakRef>& looked = reader.log.looked;
    ASSERT_EQ(looked.size(), 5u);
    EXPECT_TRUE(looked[0].expired()) << "an element later in the text cannot be reached";
    ASSERT_FALSE(looked[1].expired());
    ASSERT_FALSE(looked[2].expired());
    EXPECT_EQ(Describe(looked[1].lock().get()), "point 1");
    EXPECT_EQ(Describe(looked[2].lock().get()), "point 2");
    EXPECT_TRUE(looked[3].expired()) << "an element whose action made nothing hides the id";
    EXPECT_TRUE(looked[4].expired());
    EXPECT_TRUE(reader.parser.GetCurrentItem().expired());
}

TEST(DocReaderItems, IdsAreTheirWholeTextEvenWhenTheyReadAsNumbers) {
    // Numeric ids are kept by their value: texts of the same number stay apart, and a
    // number beyond 64 bits is still an id of its own.
    ktDoc document;
    TestReader reader(&document);
    ASSERT_TRUE(reader.Read(L"<point id='1' x='1'/><point id='01' x='2'/><point id='0' x='3'/>"
                            L"<point id='00' x='4'/><point id='+1' x='5'/><point id='1 ' x='6'/>"
                            L"<point id='18446744073709551615' x='7'/><point id='18446744073709551616' x='8'/>"
                            L"<point id='99999999999999999999' x='9'/><point id='p1' x='10'/>"));
    const struct {
        const wchar_t* id;
        const char* expected;
    } cases[] = {{L"1", "point 1"},
                 {L"01", "point 2"},
                 {L"0", "point 3"},
                 {L"00", "point 4"},
                 {L"+1", "point 5"},
                 {L"1 ", "point 6"},
                 {L"18446744073709551615", "point 7"},
                 {L"18446744073709551616", "point 8"},
                 {L"99999999999999999999", "point 9"},
                 {L"p1", "point 10"}};
    for (const auto& c : cases) {
        const ktItemPtr item = reader.Item(c.id);
        ASSERT_TRUE(item) << "id '" << wxString(c.id) << "'";
        EXPECT_EQ(Describe(item.get()), c.expected) << "id '" << wxString(c.id) << "'";
    }
    EXPECT_FALSE(reader.Item(L"001")) << "an id never registered finds nothing";
    EXPECT_FALSE(reader.Item(L"")) << "nor does an empty id";
}

TEST(DocReaderOrder, EngineIndexesComeBackAndOutOfRangeOnesAreIgnored) {
    // Distinct indexes: every object lands where the file says.
    ktDoc document;
    TestReader reader(&document);
    ASSERT_TRUE(reader.Read(L"<point id='a' x='1' index='2'/><point id='b' x='2' index='0'/>"
                            L"<point id='c' x='3' index='3'/><point id='d' x='4' index='1'/>"));
    const std::vector<ktItemPtr> items = {reader.Item(L"a"), reader.Item(L"b"), reader.Item(L"c"),
                                          reader.Item(L"d")};
    EXPECT_EQ(EngineOrder(document, items), (std::vector<int>{2, 0, 3, 1}));

    // Indexes a damaged file may hold: beyond the objects, negative, not a number.
    ktDoc damaged;
    TestReader damagedReader(&damaged);
    ASSERT_TRUE(damagedReader.Read(L"<point id='a' x='1' index='99'/><point id='b' x='2' index='-7'/>"
                                   L"<point id='c' x='3' index='1x'/><point id='d' x='4' index='1'/>"));
    std::vector<int> order = EngineOrder(damaged, {damagedReader.Item(L"a"), damagedReader.Item(L"b"),
                                                   damagedReader.Item(L"c"), damagedReader.Item(L"d")});
    EXPECT_EQ(order[3], 1);
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3})) << "every object is still listed once";
}

TEST(DocReaderOrder, ItemsWithoutADrawIndexAreDrawnFirstHigherCategoriesEarlier) {
    ktDoc document;
    TestReader reader(&document);
    ASSERT_TRUE(reader.Read(L"<point id='a' x='1' draw_index='2'/><point id='b' x='2'/>"
                            L"<point id='c' x='3' draw_index='0'/><segment id='s' pt1='a' pt2='b'/>"
                            L"<shape id='m' draw_index='1'/>"));
    EXPECT_EQ(DrawOrder(document),
              (std::vector<std::string>{"line segment", "point 2", "point 3", "options item", "point 1"}));
    int key = 0;
    ASSERT_TRUE(reader.parser.GetDrawKey(reader.Item(L"s"), key));
    EXPECT_EQ(key, -ktItemCategory::kCurve);
}

TEST(DocReaderOrder, AFailedParseAppliesNeitherOrder) {
    const std::wstring items = L"<point id='a' x='1' index='1' draw_index='1'/>"
                               L"<point id='b' x='2' index='0' draw_index='0'/>";
    ktDoc plain;
    TestReader plainReader(&plain);
    ASSERT_TRUE(plainReader.Read(L"<point id='a' x='1'/><point id='b' x='2'/>"));
    const std::vector<int> created = EngineOrder(plain, {plainReader.Item(L"a"), plainReader.Item(L"b")});

    ktDoc document;
    TestReader reader(&document);
    EXPECT_FALSE(reader.parser.ParseString(L"<kt>" + items + L"<broken></kt>"));
    // The items read before the error stay, in the order they were made.
    EXPECT_EQ(EngineOrder(document, {reader.Item(L"a"), reader.Item(L"b")}), created);
    EXPECT_EQ(DrawOrder(document), (std::vector<std::string>{"point 1", "point 2"}));
    // The same text, whole, would have reordered both.
    ktDoc whole;
    TestReader wholeReader(&whole);
    ASSERT_TRUE(wholeReader.Read(items));
    EXPECT_EQ(EngineOrder(whole, {wholeReader.Item(L"a"), wholeReader.Item(L"b")}), (std::vector<int>{1, 0}));
    EXPECT_EQ(DrawOrder(whole), (std::vector<std::string>{"point 2", "point 1"}));
}

TEST(DocReaderOrder, APasteKeepsTheDocumentsOrdersAndDrawsThePastedItemsAbove) {
    const std::wstring pasted = L"<point id='x' x='7' index='3' draw_index='5'/>"
                                L"<point id='y' x='8' index='2' draw_index='1'/><point id='z' x='9'/>";
    const std::wstring unindexed = L"<point id='x' x='7'/><point id='y' x='8'/><point id='z' x='9'/>";
    struct Result {
        std::vector<int> engine;
        std::vector<std::string> drawn;
    };
    const auto paste = [](const std::wstring& text, int pasteMode) {
        ktDoc document;
        const auto p = AddPoint(document, 1);
        const auto q = AddPoint(document, 2);
        // The document's own drawing order is not its order of making.
        ktItemWeakList front = {p};
        document.GetItemSet()->Reorder(front, 0);
        TestReader reader(&document, pasteMode);
        EXPECT_TRUE(reader.Read(text));
        return Result{EngineOrder(document, {p, q, reader.Item(L"x"), reader.Item(L"y"), reader.Item(L"z")}),
                      DrawOrder(document)};
    };
    const Result result = paste(pasted, 1);
    EXPECT_EQ(result.engine, paste(unindexed, 1).engine) << "the source document's indexes are not applied";
    EXPECT_NE(result.engine, paste(pasted, 0).engine) << "as they are when the text is not pasted";
    EXPECT_EQ(result.drawn, (std::vector<std::string>{"point 2", "point 1", "point 9", "point 8", "point 7"}));
}

TEST(DocReaderOrder, TheLastDrawKeyGivenToAnItemCountsInAFileAndInAPaste) {
    // The label of point 1 is given a key twice: 4, then 2.
    const std::wstring text = L"<point id='a' x='1' label='1' draw_index='1'/><point id='b' x='2' draw_index='3'/>"
                              L"<label draw_index='4'><parent id='a'/></label>"
                              L"<label draw_index='2'><parent id='a'/></label>";
    struct Case {
        int pasteMode;
        std::vector<std::string> drawn;
    };
    const Case cases[] = {
        {0, {"point 1", "label", "point 2"}},
        // Pasted: the document's own point 5 first, then the pasted items by their keys.
        {1, {"point 5", "point 1", "label", "point 2"}},
    };
    for (const Case& c : cases) {
        ktDoc document;
        if (c.pasteMode != 0) AddPoint(document, 5);
        TestReader reader(&document, c.pasteMode);
        ASSERT_TRUE(reader.Read(text)) << c.pasteMode;
        EXPECT_EQ(DrawOrder(document), c.drawn) << "paste mode " << c.pasteMode;
        int key = 0;
        ASSERT_TRUE(reader.parser.GetDrawKey(reader.log.labels.back(), key));
        EXPECT_EQ(key, 2);
    }
}

TEST(DocReaderPending, DisplayPropertiesAndResultOptionsReachTheItemBeingBuilt) {
    ktDoc document;
    TestReader reader(&document);
    ASSERT_TRUE(reader.Read(L"<shape id='s1'><fill color='ff8000'/><options diagram='0'/></shape>"
                            L"<shape id='s2'/>"
                            L"<point id='p' x='0'><fill color='0000ff'/></point>"));
    const ktItemLock<OptionsItem> first(reader.parser.FindItem("s1"));
    const ktItemLock<OptionsItem> second(reader.parser.FindItem("s2"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(first->GetDisplayProperties().GetFillColor(kCalculationDisplayKind), ktColour(255, 128, 0));
    ASSERT_TRUE(first->TookOptions());
    EXPECT_FALSE(first->Options().ShowInDiagram);
    EXPECT_EQ(first->Options().name.GetText(), L"m1") << "the element carries no name";
    // The next item starts clean: nothing pending sets a property or hands options on.
    EXPECT_TRUE(second->GetDisplayProperties().GetPropertyMask().IsEmpty());
    EXPECT_FALSE(second->TookOptions());
    // An item that exists when its children are read takes them at once.
    const ktItemPtr point = reader.Item(L"p");
    ASSERT_TRUE(point);
    EXPECT_EQ(point->GetDisplayProperties().GetFillColor(kPointDisplayKind), ktColour(0, 0, 255));
    // The pending block's values stay, only its mask was cleared.
    EXPECT_EQ(reader.parser.GetPendingDisplayProperties().GetFillColor(kPointDisplayKind), ktColour(0, 0, 255));
}

TEST(DocReaderPending, NothingAnElementLeftReachesTheNextItem) {
    ktDoc document;
    TestReader reader(&document);
    ASSERT_TRUE(reader.Read(L"<shape id='a'><symscalar name='value'><![CDATA[<math><cn>5</cn></math>]]>"
                            L"</symscalar><parent id='p'/><note name='value'/><options/></shape>"
                            L"<shape id='b'/>"
                            // Left outside any item: the next item does not see it either.
                            L"<symscalar name='value'><![CDATA[<math><cn>6</cn></math>]]></symscalar>"
                            L"<note name='value'/><parent id='q'/><options/><shape id='c'/>"));
    const std::vector<PendingSeen>& seen = reader.log.seen;
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].expression);
    EXPECT_EQ(seen[0].parents, 1);
    EXPECT_TRUE(seen[0].annotation);
    EXPECT_TRUE(seen[0].resultOptions);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_FALSE(seen[i].expression) << i;
        EXPECT_EQ(seen[i].parents, 0) << i;
        EXPECT_FALSE(seen[i].annotation) << i;
        EXPECT_FALSE(seen[i].resultOptions) << i;
    }
}

TEST(DocReaderPending, LabelOfTheSingleParentTakesAttachModePositionAndDrawKey) {
    ktDoc document;
    TestReader reader(&document);
    ASSERT_TRUE(reader.Read(L"<point id='1' x='1' y='2' label='1'/><point id='2' x='5' y='5' label='1'/>"
                            L"<label x='3' y='4' attach_mode='constant_distance' draw_index='7'>"
                            L"<parent id='1'/></label>"
                            L"<label x='9' y='9'><parent id='1'/><parent id='2'/></label>"
                            L"<label x='9' y='9'/>"
                            L"<label x='9' y='9'><parent id='3'/></label>"));
    const std::vector<ktItemWeakRef>& labels = reader.log.labels;
    ASSERT_EQ(labels.size(), 4u);
    const ktItemLock<ktLabel> label(labels[0]);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetParent(0).lock(), reader.Item(L"1"));
    EXPECT_EQ(label->GetAttachMode(), ktAttachedItem::kConstantDistance);
    EXPECT_EQ(label->GetAttachedPosition(true), s_point(HBReal(3.0), HBReal(4.0)));
    int key = 0;
    ASSERT_TRUE(reader.parser.GetDrawKey(labels[0], key));
    EXPECT_EQ(key, 7);
    EXPECT_TRUE(labels[1].expired()) << "two parents";
    EXPECT_TRUE(labels[2].expired()) << "no parent";
    EXPECT_TRUE(labels[3].expired()) << "a parent never registered";
    const ktItemLock<ktLabel> other(document.FindLabelForPoint(reader.Item(L"2")));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->GetAttachMode(), ktAttachedItem::kConstantClearance);

    // An element that read no attach mode leaves the item's mode alone.
    struct Silent final : Handler {
        using Handler::Handler;
        void StartElement(const XmlChString&, XmlAttributeMap&) override {}
    } silent(reader.parser);
    silent.BeginElement();
    silent.ApplyAttachMode(labels[0]);
    EXPECT_EQ(label->GetAttachMode(), ktAttachedItem::kConstantDistance);
}

TEST(DocReaderPending, KindDefaultsOnlyForDisplayKinds) {
    ktDoc document;
    ktDocXmlParser parser(&document);
    ktDisplayProperties properties;
    properties.SetLineWidth(5);
    for (const int kind : {-1, 33, 1000}) {
        parser.SetKindDefaults(kind, properties);
        EXPECT_TRUE(parser.GetKindDefaults(kind).GetPropertyMask().IsEmpty()) << kind;
    }
    parser.SetKindDefaults(32, properties);
    parser.SetKindDefaults(0, properties);
    EXPECT_EQ(parser.GetKindDefaults(32).GetLineWidth(32), 5);
    EXPECT_EQ(parser.GetKindDefaults(0).GetLineWidth(0), 5);
    EXPECT_TRUE(parser.GetKindDefaults(16).GetPropertyMask().IsEmpty());
}

TEST(DocReaderPending, PolygonSegmentKindsByTypeText) {
    ktDoc document;
    ktDocXmlParser parser(&document);
    const struct {
        const char* type;
        int kind;
    } cases[] = {{"segment", 0}, {"curve", 1}, {"arc", 1}, {"ngon", 2}, {"Arc", 0}, {"", 0}, {"ngon ", 0}};
    for (const auto& c : cases) parser.AddPolygonSegment({}, {}, {}, c.type);
    ASSERT_EQ(parser.GetPolygonSegments().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(parser.GetPolygonSegments()[i].kind, cases[i].kind) << cases[i].type;
    }
    parser.ClearPolygonSegments();
    EXPECT_TRUE(parser.GetPolygonSegments().empty());
}

TEST(DocReaderNames, ParsesFromMemoryKnowTheDocumentsVariablesAndFunctions) {
    ktDoc document;
    VariableEngine* variables = document.GetEngine()->VariableGraph();
    ASSERT_NE(variables, nullptr);
    variables->GetOrCreateVariable(SymScalar(std::wstring(L"a"), HBReal(2.0)));
    const SymScalar t(std::wstring(L"t"), HBReal(0.0));
    variables->RegisterFunctions({{SymFunction(new SymFunctionBody(t * t, t)), HBName(L"f")}});

    ktDocXmlParser parser(&document, 1);
    EXPECT_FALSE(parser.IsExistingVariableName("a")) << "collected when a parse starts";
    ASSERT_TRUE(parser.ParseString(L"<kt/>"));
    EXPECT_TRUE(parser.IsExistingVariableName("a"));
    EXPECT_TRUE(parser.IsExistingFunctionVariableName("f"));
    EXPECT_FALSE(parser.IsExistingVariableName("f"));
    EXPECT_FALSE(parser.IsExistingFunctionVariableName("a"));
    EXPECT_FALSE(parser.IsExistingVariableName("b"));

    // A document without an engine has no names, and the parse does not make one.
    ktDoc empty;
    ktDocXmlParser emptyParser(&empty);
    const char bytes[] = "<kt/>";
    ASSERT_TRUE(emptyParser.ParseMemory(bytes, sizeof bytes - 1));
    EXPECT_FALSE(emptyParser.IsExistingVariableName("a"));
    EXPECT_FALSE(empty.HasEngine());
}

}  // namespace test_doc_reader_context
}  // namespace qb
