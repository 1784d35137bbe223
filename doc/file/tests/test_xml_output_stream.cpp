// The XML writer: golden UTF-16 texts (declaration, indentation, attribute forms,
// escaping, CDATA, comments, banners), and texts that an XML reader gives back exactly
// as they were written.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "doc/file/tests/xml_test_support.h"
#include "doc/file/xml_output_stream.h"
#include "doc/file/xml_parser.h"

namespace qb {
namespace test_xml_output_stream {

using namespace xml_test;

// Compares what wxXmlOutputStream writes with exact UTF-16 texts. Most tests pass a lambda that
// drives the writer; Written collects its bytes and UnitsOf turns them into units, which must
// equal the declaration plus the expected markup, so every tab, quote and line break counts. The
// indentation test keeps a writer of its own to look at its state between calls. The last test
// also sends the output through ktXMLParser and compares the values its handler recorded.
std::u16string WrittenUnits(const std::function<void(wxXmlOutputStream&)>& write) {
    return UnitsOf(Written(write));
}

TEST(XmlOutputStreamGolden, ElementsLinesAndIndentation) {
    const std::u16string text = WrittenUnits([](wxXmlOutputStream& w) {
        w.StartElement("root");
        w.StartElement("empty");
        w.WriteAttribute("a", std::int32_t{1});
        w.WriteAttribute("b", "two");
        // Nothing but attributes came since the start tag, so the element closes as "/>" on its
        // own line.
        w.EndElement();
        w.StartElement("second");
        w.WriteText("hi");
        // After text the end tag stays on the same line; root, whose last content is an element,
        // gets its end tag on a new line.
        w.EndElement();
        w.EndElement();
    });
    EXPECT_EQ(text, kDeclaration +
                        u"<root>\n"
                        u"\t<empty a=\"1\" b=\"two\"/>\n"
                        u"\t<second>\n"
                        u"\t\thi</second>\n"
                        u"</root>\n")
        << Readable(text);
}

TEST(XmlOutputStreamGolden, ByteOrderMarkOnlyWhenAskedFor) {
    const auto write = [](wxXmlOutputStream& w) {
        w.StartElement("kt");
        w.EndElement();
    };
    const std::vector<std::uint8_t> file = Written(write, true);
    const std::vector<std::uint8_t> memory = Written(write, false);
    // The ranges below reach six bytes in, so a shorter output must stop the test here.
    ASSERT_GE(file.size(), 6u);
    // The mark FF FE comes first, then "<" and "?" as little-endian units.
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 6),
              (std::vector<std::uint8_t>{0xFF, 0xFE, 0x3C, 0x00, 0x3F, 0x00}));
    ASSERT_GE(memory.size(), 2u);
    EXPECT_EQ(memory[0], 0x3C);
    EXPECT_EQ(memory[1], 0x00);
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 2, file.end()), memory);
}

TEST(XmlOutputStreamGolden, NullVersionAndEncodingWriteEmptyValues) {
    // The lambda writes nothing, so the declaration comes from the writer itself, and null must
    // not be read as a string.
    const std::u16string text =
        UnitsOf(Written([](wxXmlOutputStream&) {}, false, nullptr, nullptr));
    EXPECT_EQ(text, u"<?xml version=\"\" encoding=\"\"?>\n");
}

// One attribute to write and the line it should give. The function only adds the attribute; the
// loop below opens and closes the element around it.
struct AttributeCase {
    const char* what;
    std::function<void(wxXmlOutputStream&)> write;
    std::u16string expected;  // the element's line
};

// Values stand in double quotes unless they contain one; then single quotes enclose them, and
// single quotes inside become &apos;. A greater-than sign is allowed in an attribute value and
// stays.
TEST(XmlOutputStreamGolden, AttributeFormsAndDelimiters) {
    // Doubles are written with ten decimals and no exponent. -1e-17 rounds to zero and must lose
    // its minus sign, while -1e-10 is one unit in the last decimal and keeps it.
    const AttributeCase cases[] = {
        {"plain text", [](wxXmlOutputStream& w) { w.WriteAttribute("v", wxString("abc")); },
         u"<e v=\"abc\"/>\n"},
        {"double quote inside", [](wxXmlOutputStream& w) { w.WriteAttribute("v", L"say \"hi\""); },
         u"<e v='say \"hi\"'/>\n"},
        {"both quotes", [](wxXmlOutputStream& w) { w.WriteAttribute("v", L"it's \"x\""); },
         u"<e v='it&apos;s \"x\"'/>\n"},
        {"single quote only", [](wxXmlOutputStream& w) { w.WriteAttribute("v", L"it's"); },
         u"<e v=\"it's\"/>\n"},
        {"ampersand, less-than, greater-than",
         [](wxXmlOutputStream& w) { w.WriteAttribute("v", L"a&b<c>d"); },
         u"<e v=\"a&amp;b&lt;c>d\"/>\n"},
        {"null wide text", [](wxXmlOutputStream& w) {
             // A bare nullptr has no character type; the cast says that wide text is meant.
             w.WriteAttribute("v", static_cast<const wchar_t*>(nullptr));
         },
         u"<e v=\"\"/>\n"},
        {"signed -1", [](wxXmlOutputStream& w) { w.WriteAttribute("v", std::int32_t{-1}); },
         u"<e v=\"-1\"/>\n"},
        {"unsigned maximum",
         [](wxXmlOutputStream& w) { w.WriteAttribute("v", std::uint32_t{4294967295u}); },
         u"<e v=\"4294967295\"/>\n"},
        {"boolean", [](wxXmlOutputStream& w) { w.WriteAttribute("v", true); }, u"<e v=\"1\"/>\n"},
        {"one half", [](wxXmlOutputStream& w) { w.WriteAttribute("v", 0.5); },
         u"<e v=\"0.5000000000\"/>\n"},
        {"minus two", [](wxXmlOutputStream& w) { w.WriteAttribute("v", -2.0); },
         u"<e v=\"-2.0000000000\"/>\n"},
        {"ten to the twenty", [](wxXmlOutputStream& w) { w.WriteAttribute("v", 1e20); },
         u"<e v=\"100000000000000000000.0000000000\"/>\n"},
        {"rounded to ten decimals",
         [](wxXmlOutputStream& w) { w.WriteAttribute("v", 1.0 / 3.0); },
         u"<e v=\"0.3333333333\"/>\n"},
        {"noise below zero", [](wxXmlOutputStream& w) { w.WriteAttribute("v", -1e-17); },
         u"<e v=\"0.0000000000\"/>\n"},
        {"negative zero", [](wxXmlOutputStream& w) { w.WriteAttribute("v", -0.0); },
         u"<e v=\"0.0000000000\"/>\n"},
        {"least negative written", [](wxXmlOutputStream& w) { w.WriteAttribute("v", -1e-10); },
         u"<e v=\"-0.0000000001\"/>\n"},
    };
    for (const AttributeCase& c : cases) {
        // Each case gets a fresh writer, so a failing one can't disturb those after it.
        const std::u16string text = WrittenUnits([&](wxXmlOutputStream& w) {
            w.StartElement("e");
            c.write(w);
            w.EndElement();
        });
        EXPECT_EQ(text, kDeclaration + c.expected) << c.what << ": " << Readable(text);
    }
}

TEST(XmlOutputStreamGolden, AttributeAfterContentIsDropped) {
    const std::u16string text = WrittenUnits([](wxXmlOutputStream& w) {
        w.StartElement("a");
        w.StartElement("child");
        w.EndElement();
        // The child has already closed the start tag of a with ">", so there is no place left for
        // an attribute. The calls after the text and the comment meet the same state.
        w.WriteAttribute("late1", std::int32_t{1});
        w.WriteText("t");
        w.WriteAttribute("late2", L"x");
        w.WriteComment("c");
        w.WriteAttribute("late3", 2.0);
        w.EndElement();
        // No element is open any more, and this too must leave the output unchanged.
        w.WriteAttribute("outside", std::uint32_t{3});
    });
    // Text ends no line, so the comment's indentation tab follows the t directly.
    EXPECT_EQ(text, kDeclaration + u"<a>\n\t<child/>\n\tt\t<!--c-->\n</a>\n") << Readable(text);
}

TEST(XmlOutputStreamGolden, TextIsEscaped) {
    const std::u16string text = WrittenUnits([](wxXmlOutputStream& w) {
        w.StartElement("t");
        w.WriteText(L"a<b & 'c' \"d\" e>f");
        w.EndElement();
    });
    // In text all five predefined characters are escaped, including the quotes and the
    // greater-than sign that attribute values may keep.
    EXPECT_EQ(text, kDeclaration + u"<t>\n\ta&lt;b &amp; &apos;c&apos; &quot;d&quot; e&gt;f</t>\n");
    // Escape changes the string in place and takes it as raw text, so a reference already in it is
    // escaped again. Text must therefore pass through it only once.
    wxString escaped = "&lt;";
    wxXmlOutputStream::Escape(escaped);
    EXPECT_EQ(escaped, "&amp;lt;") << "the ampersand goes first";
}

TEST(XmlOutputStreamGolden, CDataAndComments) {
    const std::u16string text = WrittenUnits([](wxXmlOutputStream& w) {
        w.StartElement("s");
        w.WriteCData(L"<raw & text>");
        // The writer adds no padding of its own: the spaces around the word come from this
        // argument.
        w.WriteComment(L" note ");
        w.EndElement();
    });
    EXPECT_EQ(text, kDeclaration + u"<s>\n\t<![CDATA[<raw & text>]]>\n\t<!-- note -->\n</s>\n");
}

TEST(XmlOutputStreamGolden, Banners) {
    const std::u16string text = WrittenUnits([](wxXmlOutputStream& w) {
        w.WriteBanner("html settings", "*", 3);
        w.WriteBanner("x", "=", 0);
    });
    // The rule is as long as the title line: 3 stars, a space, 13 characters, a space and 3 stars
    // make 21. For "x" with no signs at the sides it is 1 + 2 = 3.
    const std::u16string rule(21, u'*');
    EXPECT_EQ(text, kDeclaration + u"<!--" + rule + u"-->\n<!--*** html settings ***-->\n<!--" +
                        rule + u"-->\n<!--===-->\n<!-- x -->\n<!--===-->\n");
}

TEST(XmlOutputStreamGolden, IndentationFollowsOpenElements) {
    // The writer is built here because GetIndent has to be asked between calls, not after the
    // output is complete.
    wxMemoryOutputStream bytes;
    wxUnicodeOutputStream text(bytes);
    wxXmlOutputStream w(text, L"1.0", L"UTF-16");
    w.StartElement("a");
    w.WriteAttribute("x", std::int32_t{1});
    w.EndElement();
    EXPECT_EQ(w.GetIndent(), "") << "an empty element leaves the indentation";
    w.StartElement("b");
    w.StartElement("c");
    // The indentation grows when content closes a start tag, not when the element starts: c closed
    // the tag of b, which gives one tab, while the tag of c is still open.
    EXPECT_EQ(w.GetIndent(), "\t");
    w.StartElement("d");
    EXPECT_EQ(w.GetIndent(), "\t\t");
    w.EndElement();
    w.EndElement();
    // The empty d had added nothing, and the end of c took back its own level; the tab left
    // belongs to b.
    EXPECT_EQ(w.GetIndent(), "\t");
    w.EndElement();
    EXPECT_EQ(w.GetIndent(), "");
    EXPECT_EQ(wxXmlOutputStream::QuoteFor("a\"b"), "'");
    EXPECT_EQ(wxXmlOutputStream::QuoteFor("a'b"), "\"");
}

TEST(XmlOutputStreamGolden, CharactersBeyondTheBasicPlaneAsSurrogatePairs) {
    // U+1F600 takes two UTF-16 units, D83D DE00. They are written as they are, not as a character
    // reference.
    const std::u16string text = WrittenUnits([](wxXmlOutputStream& w) {
        w.StartElement("t");
        w.WriteAttribute("v", wxString(wxUniChar(0x1F600)));
        w.EndElement();
    });
    EXPECT_EQ(text, kDeclaration + u"<t v=\"\U0001F600\"/>\n");
}

// What an XML reader would refuse or normalise is written so that it reads back.
TEST(XmlOutputStreamSafety, OutputAlwaysReadsBack) {
    // XML 1.0 forbids these control characters even as references, so each is replaced by U+FFFD
    // and the original can't come back.
    const wxString control = wxString("a") + wxUniChar(0x01) + "b" + wxUniChar(0x1F) + "c";
    // Half a surrogate pair is no character and would make the UTF-16 text invalid; it is replaced
    // as well.
    const wxString loneSurrogate = wxString("x") + wxUniChar(0xD800) + "y";
    // A reader turns plain tabs and line breaks in an attribute into spaces, so they are written
    // as references.
    const wxString lineBreaks = "line 1\nline 2\r\nline\t3";
    const std::u16string text = WrittenUnits([&](wxXmlOutputStream& w) {
        w.StartElement("t");
        w.WriteAttribute("breaks", lineBreaks);
        w.WriteAttribute("control", control);
        // "]]>" would end the section early. It is split, with "]]" ending one section and ">"
        // starting the next, and a reader joins the two again.
        w.WriteCData("a]]>b]]>");
        // A comment may neither contain two hyphens in a row nor end with one, so spaces are put
        // in between and at the end.
        w.WriteComment("x--y-");
        w.WriteText(loneSurrogate + "\r");
        w.EndElement();
    });
    EXPECT_EQ(text, kDeclaration +
                        u"<t breaks=\"line 1&#10;line 2&#13;&#10;line&#9;3\" "
                        u"control=\"a\uFFFDb\uFFFDc\">\n"
                        u"\t<![CDATA[a]]]]><![CDATA[>b]]]]><![CDATA[>]]>\n"
                        u"\t<!--x- -y- -->\n"
                        u"\tx\uFFFDy&#13;</t>\n")
        << Readable(text);

    // And a reader gets the values back.
    RecordedEvents log;
    ktXMLParser parser;
    parser.RegisterHandler("t", std::make_shared<RecordingHandler>(
                                    log, std::vector<std::wstring>{L"breaks", L"control"}));
    // Written again without the comment and with one "]]>" only, to keep the expected text short.
    const std::vector<std::uint8_t> bytes = Written([&](wxXmlOutputStream& w) {
        w.StartElement("t");
        w.WriteAttribute("breaks", lineBreaks);
        w.WriteAttribute("control", control);
        w.WriteCData("a]]>b");
        w.WriteText(loneSurrogate + "\r");
        w.EndElement();
    });
    ASSERT_TRUE(parser.ParseMemory(bytes.data(), bytes.size())) << Readable(parser.ErrorText());
    ASSERT_EQ(log.texts.size(), 1u);
    // The event at index 0 is the handler's "begin"; the start with its attributes follows.
    EXPECT_EQ(log.events[1], "start t breaks=" + lineBreaks + L" control=a\uFFFDb\uFFFDc");
    // The line breaks and tabs that the writer put before the CDATA and the text belong to the
    // element's text for a reader. The final carriage return survives because it was written as a
    // reference; a plain one would be read as a line feed.
    EXPECT_EQ(log.texts[0], L"\n\ta]]>b\n\tx\uFFFDy\r");
}

}  // namespace test_xml_output_stream
}  // namespace qb
