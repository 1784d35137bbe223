// The DOM layer: parse results, the walk's order of callbacks, reuse of one wrapper.

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <xercesc/dom/DOMNode.hpp>

#include "engine/notation/mathml/xml_dom.h"

namespace qb::ktXMLDOM {
namespace test_xml_dom {

// Records every callback as "kind:name".
class RecordingVisitor final : public DOMVisitor {
  public:
    void BeginNode(const DOMNode& n) override { Record(L"begin", n); }
    void EndNode(const DOMNode& n) override { Record(L"end", n); }
    void StartElement(const DOMNode& n) override { Record(L"start", n); }
    void EndElement(const DOMNode& n) override { Record(L"close", n); }
    void StartText(const DOMNode& n) override { Record(L"text", n); }
    void EndText(const DOMNode& n) override { Record(L"/text", n); }
    std::vector<std::wstring> calls;

  private:
    void Record(const wchar_t* kind, const DOMNode& n) {
        const bool text = n.getNodeType() == xercesc_3_2::DOMNode::TEXT_NODE;
        calls.push_back(std::wstring(kind) + L":" + (text ? NodeValue(n) : NodeName(n)));
    }
};

TEST(XmlDomDocument, WalkVisitsElementsAndTextsInDocumentOrder) {
    Document document;
    ASSERT_TRUE(document.Parse(L"<r>hi<c/></r>"))
        << std::string(document.ErrorText().begin(), document.ErrorText().end());
    RecordingVisitor visitor;
    ASSERT_TRUE(document.Accept(visitor));
    const std::vector<std::wstring> expected = {L"begin:r",  L"start:r", L"begin:hi", L"text:hi",
                                                L"/text:hi", L"end:hi",  L"begin:c",  L"start:c",
                                                L"close:c",  L"end:c",   L"close:r",  L"end:r"};
    EXPECT_EQ(visitor.calls, expected);
}

TEST(XmlDomDocument, CommentsGetOnlyBeginAndEnd) {
    Document document;
    ASSERT_TRUE(document.Parse(L"<r><!--note--><a><b>x</b></a><c/></r>"));
    RecordingVisitor visitor;
    ASSERT_TRUE(document.Accept(visitor));
    const std::vector<std::wstring> expected = {
        L"begin:r", L"start:r", L"begin:#comment", L"end:#comment", L"begin:a", L"start:a",
        L"begin:b", L"start:b", L"begin:x",        L"text:x",       L"/text:x", L"end:x",
        L"close:b", L"end:b",   L"close:a",        L"end:a",        L"begin:c", L"start:c",
        L"close:c", L"end:c",   L"close:r",        L"end:r"};
    EXPECT_EQ(visitor.calls, expected);
}

TEST(XmlDomDocument, MalformedTextsLeaveNoDocument) {
    for (const wchar_t* text :
         {L"", L"<a/><b/>", L"<a>", L"<a></b>", L"<a>&nosuch;</a>", L"text only", L"<a b=1/>"}) {
        Document document;
        EXPECT_FALSE(document.Parse(text)) << std::wstring(text).size();
        EXPECT_FALSE(document.HasDocument());
        EXPECT_FALSE(document.ErrorText().empty());
        RecordingVisitor visitor;
        EXPECT_FALSE(document.Accept(visitor));
        EXPECT_TRUE(visitor.calls.empty());
    }
}

TEST(XmlDomDocument, OneWrapperParsesAgainAndResets) {
    Document document;
    ASSERT_TRUE(document.Parse(L"<first/>"));
    ASSERT_TRUE(document.Parse(L"<second a='1'/>"));
    RecordingVisitor visitor;
    ASSERT_TRUE(document.Accept(visitor));
    EXPECT_EQ(visitor.calls.at(1), L"start:second");
    EXPECT_FALSE(document.Parse(L"<broken"));
    EXPECT_FALSE(document.HasDocument());
    ASSERT_TRUE(document.Parse(L"<third/>"));
    EXPECT_TRUE(document.ErrorText().empty());
    document.Reset();
    EXPECT_FALSE(document.HasDocument());
    EXPECT_FALSE(document.Accept(visitor));
}

TEST(XmlDomDocument, ReadsAttributesAndCharacterReferences) {
    Document document;
    ASSERT_TRUE(
        document.Parse(L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                       L"<e v = \"2.5\">&#960;&amp;\u00E9</e>"));
    struct Reader final : DOMVisitor {
        void BeginNode(const DOMNode&) override {}
        void EndNode(const DOMNode&) override {}
        void StartElement(const DOMNode& n) override {
            hasV = ElementAttribute(n, L"v", v);
            hasW = ElementAttribute(n, L"w", w);
        }
        void EndElement(const DOMNode&) override {}
        void StartText(const DOMNode& n) override { text += NodeValue(n); }
        void EndText(const DOMNode&) override {}
        std::wstring v, w, text;
        bool hasV = false, hasW = false;
    } reader;
    ASSERT_TRUE(document.Accept(reader));
    EXPECT_TRUE(reader.hasV);
    EXPECT_EQ(reader.v, L"2.5");
    EXPECT_FALSE(reader.hasW);
    // The declared UTF-8 does not change how the in-memory text is read.
    EXPECT_EQ(reader.text, L"\u03C0&\u00E9");
}

TEST(XmlDomDocument, CharactersBeyondTheBasicPlaneSurvive) {
    Document document;
    ASSERT_TRUE(document.Parse(L"<e>\U0001D465</e>"));
    struct Reader final : DOMVisitor {
        void BeginNode(const DOMNode&) override {}
        void EndNode(const DOMNode&) override {}
        void StartElement(const DOMNode&) override {}
        void EndElement(const DOMNode&) override {}
        void StartText(const DOMNode& n) override { text += NodeValue(n); }
        void EndText(const DOMNode&) override {}
        std::wstring text;
    } reader;
    ASSERT_TRUE(document.Accept(reader));
    EXPECT_EQ(reader.text, L"\U0001D465");
}

}  // namespace test_xml_dom
}  // namespace qb::ktXMLDOM
