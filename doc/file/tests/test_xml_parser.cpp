// The event-driven reader: texts parsed into registered handlers, each element with
// its own text; failures that end the parse; nothing carried from one parse to the
// next.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "doc/file/tests/xml_test_support.h"
#include "doc/file/xml_parser.h"

namespace qb {
namespace test_xml_parser {

using namespace xml_test;

std::vector<std::uint8_t> Utf8(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

bool ParseUtf8(ktXMLParser& parser, const std::string& text) {
    const std::vector<std::uint8_t> bytes = Utf8(text);
    return parser.ParseMemory(bytes.data(), bytes.size());
}

class XmlParserFrame : public ::testing::Test {
  protected:
    void Register(const wxString& name, std::vector<std::wstring> attributes = {}) {
        parser.RegisterHandler(name, std::make_shared<RecordingHandler>(log, std::move(attributes)));
    }
    std::vector<wxString> Events() const { return log.events; }

    RecordedEvents log;
    ktXMLParser parser;
};

TEST_F(XmlParserFrame, HandlersGetNameAttributesAndOwnText) {
    Register("item", {L"id", L"missing"});
    Register("value");
    ASSERT_TRUE(ParseUtf8(parser,
                          "<doc><item id=\"7\">a<value>v</value>b</item>"
                          "<item id=\"8\"/></doc>"))
        << Readable(parser.ErrorText());
    EXPECT_EQ(Events(), (std::vector<wxString>{"begin", "start item id=7 missing=", "begin",
                                               "start value", "end value [v]", "end item [ab]",
                                               "begin", "start item id=8 missing=",
                                               "end item []"}));
    EXPECT_TRUE(parser.ErrorText().empty());
}

TEST_F(XmlParserFrame, ElementsInsideUnhandledElementsAreHandled) {
    Register("root");
    Register("inner", {L"a"});
    ASSERT_TRUE(ParseUtf8(parser, "<root>r<skip s=\"1\">x<inner a=\"1\">t</inner>y</skip>o</root>"));
    // The unhandled element's text stays its own: it reaches neither its child nor
    // its parent.
    EXPECT_EQ(Events(), (std::vector<wxString>{"begin", "start root", "begin", "start inner a=1",
                                               "end inner [t]", "end root [ro]"}));
}

TEST_F(XmlParserFrame, TextSplitAroundChildrenIsJoinedWithWhiteSpaceAndCData) {
    Register("outer");
    ASSERT_TRUE(ParseUtf8(parser, "<outer>a<child>c</child>b<![CDATA[<d>]]>\n <e/>&amp;</outer>"));
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0], "ab<d>\n &");
}

TEST_F(XmlParserFrame, ASecondRegistrationReplacesTheFirst) {
    RecordedEvents other;
    Register("x");
    parser.RegisterHandler("x", std::make_shared<RecordingHandler>(other));
    ASSERT_TRUE(ParseUtf8(parser, "<x/>"));
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(other.events.size(), 3u);
}

TEST_F(XmlParserFrame, MalformedTextEndsTheParseAndKeepsWhatWasHandled) {
    Register("a");
    Register("b");
    EXPECT_FALSE(ParseUtf8(parser, "<root><a>1</a><b>2</c><a>3</a></root>"));
    EXPECT_FALSE(parser.ErrorText().empty());
    // The first element was handled; nothing after the error is reported.
    EXPECT_EQ(Events(), (std::vector<wxString>{"begin", "start a", "end a [1]", "begin",
                                               "start b"}));
}

TEST_F(XmlParserFrame, NothingCarriesOverFromAFailedParse) {
    Register("r");
    Register("x");
    EXPECT_FALSE(ParseUtf8(parser, "<r>left over<x>more"));
    log = RecordedEvents();
    ASSERT_TRUE(ParseUtf8(parser, "<r><x>t</x></r>")) << Readable(parser.ErrorText());
    EXPECT_EQ(log.texts, (std::vector<wxString>{"t", ""}));
    EXPECT_TRUE(parser.ErrorText().empty());
}

// A parse that keeps its events hands the handlers of another parser the very same
// starts, attributes, texts and ends when replayed: texts split around children, CDATA,
// references, a character beyond the basic plane (two units), unhandled elements.
TEST_F(XmlParserFrame, ReplayingARecordedParseGivesTheHandlersWhatTheParseGives) {
    const std::string texts[] = {
        "<doc><item id=\"7\">a<value>v</value>b</item><item id=\"8\"/></doc>",
        "<root>r<skip s=\"1\">x<inner a=\"1\">t</inner>y</skip>o</root>",
        "<outer>a<child>c</child>b<![CDATA[<d>]]>\n <e/>&amp;&#x1D49C;</outer>",
        "<item id=\"&lt;&#9;\xF0\x9D\x92\x9C\"><value/></item>",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        RecordedEvents parsed;
        ktXMLParser checked;
        ktXmlEventLog events;
        checked.SetRecorder(&events);
        for (const char* name : {"doc", "item", "value", "root", "inner", "outer"})
            checked.RegisterHandler(name, std::make_shared<RecordingHandler>(parsed, std::vector<std::wstring>{
                                                                                         L"id", L"a", L"s"}));
        ASSERT_TRUE(ParseUtf8(checked, text)) << Readable(checked.ErrorText());

        RecordedEvents replayed;
        ktXMLParser reader;
        for (const char* name : {"doc", "item", "value", "root", "inner", "outer"})
            reader.RegisterHandler(name, std::make_shared<RecordingHandler>(replayed, std::vector<std::wstring>{
                                                                                          L"id", L"a", L"s"}));
        ASSERT_TRUE(reader.Replay(events)) << Readable(reader.ErrorText());
        EXPECT_EQ(replayed.events, parsed.events);
        EXPECT_EQ(replayed.texts, parsed.texts);
        EXPECT_EQ(reader.RootName(), checked.RootName());
    }
    // An empty record is no text.
    ktXMLParser reader;
    EXPECT_FALSE(reader.Replay(ktXmlEventLog()));
    EXPECT_FALSE(reader.ErrorText().empty());
}

// A record keeps each distinct element or attribute name once, under one number, however
// the elements order their names: names of one length that differ in one unit, the same
// names in another order, an element of other names between.
TEST(XmlEventLog, EachDistinctNameHasOneNumber) {
    ktXMLParser checked;
    ktXmlEventLog events;
    checked.SetRecorder(&events);
    ASSERT_TRUE(ParseUtf8(checked, "<r><a xa='1' xb='2'/><a xb='3' xa='4'/><b xa='5' xc='6'/><a xa='7' xb='8'/>"
                                   "<a xb='9'/><ab xa='0'/></r>"));
    const auto nameOf = [&events](std::uint32_t text, std::uint32_t length) {
        return std::u16string(events.UnitsAt(text), length);
    };
    std::vector<std::u16string> byNumber(events.NameCount());
    const auto check = [&](std::uint32_t number, const std::u16string& name) {
        ASSERT_LT(number, byNumber.size());
        if (byNumber[number].empty()) byNumber[number] = name;
        EXPECT_EQ(byNumber[number], name) << "one number, one name";
    };
    for (const ktXmlEventLog::Event& event : events.Events()) {
        if (event.kind == ktXmlEventLog::Kind::kCharacters) continue;
        check(event.name, nameOf(event.text, event.length));
        for (std::uint32_t i = 0; i < event.attributeCount; ++i) {
            const ktXmlEventLog::Attribute& attribute = events.AttributeAt(event.firstAttribute + i);
            check(attribute.name, nameOf(attribute.nameText, attribute.nameLength));
        }
    }
    EXPECT_EQ(events.NameCount(), 7u) << "r, a, b, ab, xa, xb, xc";
    std::sort(byNumber.begin(), byNumber.end());
    EXPECT_EQ(std::unique(byNumber.begin(), byNumber.end()), byNumber.end()) << "one name, one number";
}

// A record counts the elements that start at each of the first depths, empty ones and
// ones with children alike; a parse recorded again counts afresh.
TEST(XmlEventLog, CountsTheElementsStartedAtEachDepth) {
    ktXMLParser checked;
    ktXmlEventLog events;
    checked.SetRecorder(&events);
    ASSERT_TRUE(ParseUtf8(checked, "<r><d><p/><l><parent/></l>t<p/></d><s><x><y/></x></s></r>"));
    EXPECT_EQ(events.StartsAtDepth(0), 0u);
    EXPECT_EQ(events.StartsAtDepth(1), 1u);
    EXPECT_EQ(events.StartsAtDepth(2), 2u) << "d, s";
    EXPECT_EQ(events.StartsAtDepth(3), 4u) << "p, l, p, x";
    EXPECT_EQ(events.StartsAtDepth(ktXmlEventLog::kCountedDepths), 0u);
    ASSERT_TRUE(ParseUtf8(checked, "<r><d/><d><p/></d></r>"));
    EXPECT_EQ(events.StartsAtDepth(1), 1u);
    EXPECT_EQ(events.StartsAtDepth(2), 2u);
    EXPECT_EQ(events.StartsAtDepth(3), 1u);
}

namespace {
// Registers a recording handler for another element name when its own element starts,
// as a reader that learns of a section's elements only inside it would.
class RegisteringHandler final : public ktXMLHandler {
  public:
    RegisteringHandler(ktXMLParser& parser, RecordedEvents& log) : parser_(&parser), log_(&log) {}
    void StartElement(const XmlChString&, XmlAttributeMap&) override {
        parser_->RegisterHandler("late", std::make_shared<RecordingHandler>(*log_, std::vector<std::wstring>{L"n"}));
    }

  private:
    ktXMLParser* parser_;
    RecordedEvents* log_;
};

// The events a parser with a "switch" handler gives for the text, parsed or replayed.
RecordedEvents LateRegistrationEvents(const std::string& text, bool replayed) {
    RecordedEvents log;
    ktXMLParser checked;
    ktXmlEventLog events;
    checked.SetRecorder(&events);
    ktXMLParser reader;
    ktXMLParser& reading = replayed ? reader : checked;
    reading.RegisterHandler("switch", std::make_shared<RegisteringHandler>(reading, log));
    EXPECT_TRUE(ParseUtf8(checked, text)) << Readable(checked.ErrorText());
    if (replayed) {
        EXPECT_TRUE(reader.Replay(events)) << Readable(reader.ErrorText());
    }
    return log;
}
}  // namespace

// A replay finds each element name's handler once, but a handler registered while it runs
// (after elements of that name went by unhandled) takes the elements that follow, as in a
// parse; names and attribute names repeated over many elements are each read as given.
TEST_F(XmlParserFrame, AHandlerRegisteredDuringAReplayTakesTheElementsAfterIt) {
    const std::string text = "<r><late n='1'/><late n='2'>a</late><switch/><late n='3'>b</late><late n='4'/></r>";
    const RecordedEvents parsed = LateRegistrationEvents(text, false);
    EXPECT_EQ(parsed.events, (std::vector<wxString>{"begin", "start late n=3", "end late [b]", "begin",
                                                    "start late n=4", "end late []"}));
    EXPECT_EQ(LateRegistrationEvents(text, true).events, parsed.events);
}

TEST_F(XmlParserFrame, EmptyAndNonXmlInputFail) {
    Register("x");
    EXPECT_FALSE(parser.ParseMemory(nullptr, 0));
    EXPECT_FALSE(ParseUtf8(parser, "no markup"));
    EXPECT_FALSE(ParseUtf8(parser, "<x/><x/>")) << "one root only";
    EXPECT_FALSE(parser.ErrorText().empty());
}

TEST_F(XmlParserFrame, EncodingsFromMarkAndDeclaration) {
    Register("t", {L"v"});
    // UTF-16 little-endian with a byte-order mark, as the document writer writes files.
    const std::vector<std::uint8_t> utf16 = Written(
        [](wxXmlOutputStream& w) {
            w.StartElement("t");
            w.WriteAttribute("v", wxString(L"\u00e9\U0001F600"));
            w.EndElement();
        },
        true);
    ASSERT_TRUE(parser.ParseMemory(utf16.data(), utf16.size())) << Readable(parser.ErrorText());
    // UTF-8 with a declaration.
    ASSERT_TRUE(ParseUtf8(parser, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><t v=\"\xC3\xA9\xF0\x9F\x98\x80\"/>"));
    // A wide string whatever its declaration says.
    ASSERT_TRUE(parser.ParseString(wxString(L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                            L"<t v=\"\u00e9\U0001F600\"/>")));
    const wxString expected = L"start t v=\u00e9\U0001F600";
    EXPECT_EQ(Events(), (std::vector<wxString>{"begin", expected, "end t []", "begin", expected,
                                               "end t []", "begin", expected, "end t []"}));
}

TEST_F(XmlParserFrame, ElementNamesAsUtf16) {
    struct NameCheck final : ktXMLHandler {
        std::u16string seen;
        void StartElement(const XmlChString& name, XmlAttributeMap&) override {
            seen = name.Utf16();
            XmlChString copy(name);
            copied = copy.Utf16();
            copy = XmlChString(u"other", 5);
            reassigned = copy.Utf16();
        }
        std::u16string copied;
        std::u16string reassigned;
    };
    auto check = std::make_shared<NameCheck>();
    parser.RegisterHandler(L"\u00e9l\U0001F600", check);
    ASSERT_TRUE(parser.ParseString(L"<\u00e9l\U0001F600/>"));
    EXPECT_EQ(check->seen, u"\u00e9l\U0001F600");
    EXPECT_EQ(check->copied, check->seen);
    EXPECT_EQ(check->reassigned, u"other");
}

TEST_F(XmlParserFrame, FilesAreReadAsLocalFilesWhateverTheirNames) {
    Register("t", {L"v"});
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "qb_xml_parser_file test #1 %20";
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "a#b%41.xml";
    const std::vector<std::uint8_t> bytes = Written(
        [](wxXmlOutputStream& w) {
            w.StartElement("t");
            w.WriteAttribute("v", L"ok");
            w.EndElement();
        },
        true);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(parser.ParseFile(wxString(path.wstring()))) << Readable(parser.ErrorText());
    EXPECT_FALSE(parser.ParseFile(wxString((folder / "absent.xml").wstring())));
    EXPECT_FALSE(parser.ErrorText().empty());
    std::filesystem::remove_all(folder);
    EXPECT_EQ(Events(), (std::vector<wxString>{"begin", "start t v=ok", "end t []"}));
}

// What a handler reads of the running element: its own number and id, back again for a
// parent once its child has ended, and nothing of an id that an earlier element had.
class RunningElementHandler final : public ktXMLHandler {
  public:
    RunningElementHandler(const ktXMLParser& parser, std::vector<std::wstring>& seen) : parser_(parser), seen_(seen) {}
    void StartElement(const XmlChString& name, XmlAttributeMap&) override { Note(L"start", name); }
    void EndElement(const XmlChString& name, wxString) override { Note(L"end", name); }

  private:
    void Note(const wchar_t* what, const XmlChString& name) {
        seen_.push_back(std::wstring(what) + L" " + name.ToStdWstring() + L" #" +
                        std::to_wstring(parser_.RunningElement()) + L" id=" + parser_.RunningElementId());
    }
    const ktXMLParser& parser_;
    std::vector<std::wstring>& seen_;
};

TEST(XmlParserRunningElement, EachElementReadsItsOwnNumberAndIdAlsoAfterItsChildren) {
    ktXMLParser parser;
    std::vector<std::wstring> seen;
    for (const char* name : {"a", "b", "c"})
        parser.RegisterHandler(name, std::make_shared<RunningElementHandler>(parser, seen));
    const std::string text = "<doc><a id=\"100000\"><b id=\"long-identifier-of-b\"/><skip id=\"9\"><c/></skip></a>"
                             "<c/><a id=\"7\"><c id=\"8\"/></a></doc>";
    for (int pass = 0; pass < 2; ++pass) {
        seen.clear();
        ASSERT_TRUE(ParseUtf8(parser, text)) << Readable(parser.ErrorText());
        // Numbers go on from parse to parse; what counts is that start and end agree.
        const std::uint64_t first = pass == 0 ? 1 : 7;
        const auto at = [first](std::uint64_t k) { return std::to_wstring(first + k); };
        EXPECT_EQ(seen, (std::vector<std::wstring>{
                            L"start a #" + at(0) + L" id=100000", L"start b #" + at(1) + L" id=long-identifier-of-b",
                            L"end b #" + at(1) + L" id=long-identifier-of-b", L"start c #" + at(2) + L" id=",
                            L"end c #" + at(2) + L" id=", L"end a #" + at(0) + L" id=100000",
                            L"start c #" + at(3) + L" id=", L"end c #" + at(3) + L" id=",
                            L"start a #" + at(4) + L" id=7", L"start c #" + at(5) + L" id=8",
                            L"end c #" + at(5) + L" id=8", L"end a #" + at(4) + L" id=7"}))
            << "pass " << pass;
        EXPECT_EQ(parser.RunningElement(), 0u);
        EXPECT_TRUE(parser.RunningElementId().empty());
    }
}

}  // namespace test_xml_parser
}  // namespace qb
