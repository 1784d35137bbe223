// The plain reader of the program's own MathML: the tree it reads equals the XML
// library's DOM, it leaves every other text to the DOM layer, and a value reads the same
// through either.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>
#include <xercesc/dom/DOM.hpp>

#include "engine/expr/layout_options.h"
#include "engine/expr/printers/mathml_content.h"
#include "engine/notation/mathml/content_mathml_reader.h"
#include "engine/notation/mathml/plain_xml_tree.h"
#include "engine/notation/mathml/xml_dom.h"

namespace qb {
namespace test_plain_xml_tree {

namespace xc = xercesc_3_2;

std::string Narrow(const std::wstring& text) {
    std::string out;
    for (const wchar_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// A tree as text: name[attributes sorted](children), texts quoted, other nodes as #.
std::wstring ShapeOf(const ktPlainXmlTree& tree, const ktPlainXmlTree::Node& node,
                     const std::vector<std::wstring>& attributeNames) {
    if (node.isText) return L"'" + std::wstring(node.value) + L"'";
    std::wstring shape(node.value);
    for (const std::wstring& name : attributeNames) {
        std::wstring_view value;
        if (tree.Attribute(node, name, value))
            shape += L"[" + name + L"=" + std::wstring(value) + L"]";
    }
    shape += L"(";
    for (const ktPlainXmlTree::Node* child = tree.FirstChild(node); child != nullptr;
         child = tree.NextSibling(*child)) {
        if (tree.Parent(*child) != &node) return L"<broken parent link>";
        shape += ShapeOf(tree, *child, attributeNames);
    }
    return shape + L")";
}

std::wstring ShapeOf(const xc::DOMNode& node, const std::vector<std::wstring>& attributeNames) {
    if (node.getNodeType() == xc::DOMNode::TEXT_NODE)
        return L"'" + ktXMLDOM::NodeValue(node) + L"'";
    if (node.getNodeType() != xc::DOMNode::ELEMENT_NODE) return L"#";
    std::wstring shape = ktXMLDOM::NodeName(node);
    for (const std::wstring& name : attributeNames) {
        std::wstring value;
        if (ktXMLDOM::ElementAttribute(node, name.c_str(), value))
            shape += L"[" + name + L"=" + value + L"]";
    }
    shape += L"(";
    for (const xc::DOMNode* child = node.getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        shape += ShapeOf(*child, attributeNames);
    }
    return shape + L")";
}

// The shape of the DOM layer's tree of the text, through a visitor that keeps the root.
std::wstring DomShapeOf(const std::wstring& text, const std::vector<std::wstring>& attributeNames) {
    class RootKeeper final : public ktXMLDOM::DOMVisitor {
      public:
        void BeginNode(const ktXMLDOM::DOMNode&) override {}
        void EndNode(const ktXMLDOM::DOMNode&) override {}
        void StartElement(const ktXMLDOM::DOMNode& element) override {
            if (root == nullptr) root = &element;
        }
        void EndElement(const ktXMLDOM::DOMNode&) override {}
        void StartText(const ktXMLDOM::DOMNode&) override {}
        void EndText(const ktXMLDOM::DOMNode&) override {}
        const ktXMLDOM::DOMNode* root = nullptr;
    };
    ktXMLDOM::Document document;
    if (!document.Parse(text)) return L"refused: " + document.ErrorText();
    RootKeeper keeper;
    document.Accept(keeper);
    return keeper.root == nullptr ? L"no root" : ShapeOf(*keeper.root, attributeNames);
}

const std::vector<std::wstring> kAttributeNames = {L"a", L"b", L"encoding", L"type",
                                                   L"variable-value"};

// As the program stores a symbolic distance (taken from a saved document).
const std::wstring kStoredDistance =
    L"<?xml version=\"1.0\" encoding=\"UTF-16\"?><math><semantics><msqrt><mrow> <msup> <msub> "
    L"<mrow><mi>d</mi></mrow><mrow><mn>1</mn></mrow></msub><mrow><mn>2</mn></mrow></msup><mrow>"
    L"<mo>+</mo></mrow><msup> <msub> <mrow><mi>d</mi></mrow><mrow><mn>2</mn></mrow></msub><mrow>"
    L"<mn>2</mn></mrow></msup><mrow><mo>-</mo></mrow><mrow><mn>2</mn><mo>\u00B7</mo></mrow><msub> "
    L"<mrow><mi>d</mi></mrow><mrow><mn>1</mn></mrow></msub><mrow><mo>\u00B7</mo></mrow><msub> "
    L"<mrow>"
    L"<mi>d</mi></mrow><mrow><mn>2</mn></mrow></msub><mrow><mo>\u00B7</mo></mrow><mrow><mi>cos</mi>"
    L"</mrow><mfenced><mrow> <msub> "
    L"<mrow><mi>\u03B8</mi></mrow><mrow><mn>1</mn></mrow></msub><mrow>"
    L"<mo>-</mo></mrow><msub> <mrow><mi>\u03B8</mi></mrow><mrow><mn>2</mn></mrow></msub></mrow>"
    L"</mfenced></mrow></msqrt><annotation-xml "
    L"encoding='MathML-Content'><apply><root/><apply><plus/>"
    L"<apply><power/><ci variable-value = "
    L"\"1.00460002679073\"><msub><mi>d</mi><mi>1</mi></msub></ci>"
    L"<cn type = 'integer'>2</cn></apply><apply><power/><ci variable-value = \"1.54934024206262\">"
    L"<msub><mi>d</mi><mi>2</mi></msub></ci><cn type = "
    L"'integer'>2</cn></apply><apply><times/><apply>"
    L"<cos/><apply><plus/><ci variable-value = \"1.59529669369705\"><msub><mi>\u03B8</mi><mi>1</mi>"
    L"</msub></ci><apply><times/><ci variable-value = "
    L"\"1.84546705748496\"><msub><mi>\u03B8</mi><mi>2"
    L"</mi></msub></ci><cn type = 'integer'>-1</cn></apply></apply></apply><ci variable-value = "
    L"\"1.54934024206262\"><msub><mi>d</mi><mi>2</mi></msub></ci><ci variable-value = "
    L"\"1.00460002679073\"><msub><mi>d</mi><mi>1</mi></msub></ci><cn type = "
    L"'integer'>-2</cn></apply>"
    L"</apply></apply></annotation-xml></semantics></math>";

TEST(PlainXmlTree, ReadsTheProgramsFormAsTheDomLayerDoes) {
    const std::wstring texts[] = {
        kStoredDistance,
        L"<?xml version=\"1.0\"?>\n<math> <cn type='rational'>1<sep/>3</cn> </math>\n",
        L"<math><ci a=\"x &lt; y &amp; z\" b='&quot;&apos;&gt;&#65;&#x3b1;'>a&lt;b&#946;&#x1D465;"
        L"</ci></math>",
        L"<math><mi>x</mi><mi></mi><mn/><mo >+</mo ><apply\t>\n<plus  /></apply></math>",
        L"<r a = \"]]\" b='>'>]] > \u00E9\U0001D465\u200B</r>",
        L"<math/>",
    };
    for (const std::wstring& text : texts) {
        ktPlainXmlTree tree;
        ASSERT_TRUE(tree.Read(text)) << Narrow(text);
        ASSERT_NE(tree.Root(), nullptr);
        EXPECT_EQ(ShapeOf(tree, *tree.Root(), kAttributeNames), DomShapeOf(text, kAttributeNames))
            << Narrow(text);
    }
}

TEST(PlainXmlTree, LeavesEveryOtherTextToTheXmlLibrary) {
    std::wstring deep;
    for (int32_t i = 0; i < ktXMLDOM::kMaxElementDepth; ++i) deep += L"<a>";
    deep += L"x";
    for (int32_t i = 0; i < ktXMLDOM::kMaxElementDepth; ++i) deep += L"</a>";
    const struct {
        const char* what;
        std::wstring text;
    } rows[] = {
        {"empty", L""},
        {"only a declaration", L"<?xml version=\"1.0\"?>"},
        {"text only", L"x"},
        {"a comment", L"<math><!-- x --><cn>1</cn></math>"},
        {"a CDATA section", L"<math><cn><![CDATA[1]]></cn></math>"},
        {"a processing instruction", L"<math><?pi x?></math>"},
        {"a document type", L"<!DOCTYPE math><math/>"},
        {"another version", L"<?xml version=\"1.1\"?><math/>"},
        {"a standalone declaration", L"<?xml version=\"1.0\" standalone=\"yes\"?><math/>"},
        {"a declaration not first", L" <?xml version=\"1.0\"?><math/>"},
        {"a byte order mark", L"\uFEFF<math/>"},
        {"a name with a colon", L"<m:math/>"},
        {"a name beyond ASCII", L"<\u00E9/>"},
        {"a name starting with a digit", L"<1a/>"},
        {"]]> in text", L"<math>a]]>b</math>"},
        {"a control character", L"<math>\u0001</math>"},
        {"a carriage return", L"<math>a\rb</math>"},
        {"a C1 control", L"<math>\u0085</math>"},
        {"a line separator", L"<math>\u2028</math>"},
        {"a surrogate", std::wstring(L"<math>") + static_cast<wchar_t>(0xD800) + L"</math>"},
        {"a non-character", L"<math>\uFFFE</math>"},
        {"an HTML reference", L"<math>&nbsp;</math>"},
        {"a reference without a name", L"<math>&;</math>"},
        {"an unterminated reference", L"<math>&lt</math>"},
        {"a reference to nothing", L"<math>&#0;</math>"},
        {"a reference to a surrogate", L"<math>&#xD800;</math>"},
        {"a reference beyond Unicode", L"<math>&#x110000;</math>"},
        {"a reference with a sign", L"<math>&#-5;</math>"},
        {"a very long reference", L"<math>&#000000065;</math>"},
        {"a mismatched end", L"<math><a></b></math>"},
        {"an unclosed element", L"<math><a></math>"},
        {"a stray end", L"<math/></math>"},
        {"two roots", L"<a/><b/>"},
        {"text after the root", L"<a/>x"},
        {"an unquoted value", L"<a b=1/>"},
        {"values without space between", L"<a b='1'c='2'/>"},
        {"a name given twice", L"<a b='1' b='2'/>"},
        {"< in a value", L"<a b='<'/>"},
        {"a tab in a value", L"<a b='\t'/>"},
        {"an unclosed value", L"<a b='1/>"},
        {"a space after <", L"< a/>"},
        {"a space after </", L"<a></ a>"},
        {"nesting the DOM layer refuses", deep},
    };
    for (const auto& row : rows) {
        ktPlainXmlTree tree;
        EXPECT_FALSE(tree.Read(row.text)) << row.what;
        EXPECT_EQ(tree.Root(), nullptr) << row.what;
    }
}

// A value read, as the program writes it back with its variables' values; or the
// reason it was refused.
std::wstring ReadBack(const std::wstring& text, ContentMathMLParser parser) {
    SymExpression value;
    std::wstring error;
    if (!ParseContentMathML(value, text, true, &error, parser)) return L"refused: " + error;
    if (value.IsEmpty()) return L"empty";
    LayoutOptions options;
    options.showDefinitions = true;
    options.writeVariableValues = true;
    return WriteMathMLSemantics(value, false, true, options) + L" " + value.ToText(15);
}

// Every text one edit away from a stored value reads the same through both parsers:
// whatever the plain reader accepts, the DOM layer accepts and reads alike, and what it
// leaves, the DOM layer reads or refuses as it always did.
TEST(PlainXmlTree, TextsNearAStoredValueReadAsTheDomLayerReadsThem) {
    const std::wstring base =
        L"<?xml version=\"1.0\" encoding=\"UTF-16\"?><math><semantics><mi>x</mi>"
        L"<annotation-xml encoding='MathML-Content'><apply><plus/><ci variable-value = "
        L"\"0.5\">x</ci>"
        L"<apply><times/><cn type = 'rational'>2<sep/>3</cn><ci>y</ci></apply><cn type = 'real'>1.5"
        L"</cn></apply></annotation-xml></semantics></math>";
    const std::wstring inserts[] = {L"<", L">", L"&", L"'",   L"\"",    L"/",       L"=",
                                    L" ", L"x", L"#", L"]]>", L"&amp;", L"<!---->", L"\u0001"};
    int32_t plain = 0;
    int32_t compared = 0;
    // Every third position, each edit: enough to pass through every kind of markup.
    for (std::size_t at = 0; at < base.size(); at += 3) {
        std::vector<std::wstring> edited;
        edited.push_back(base.substr(0, at) + base.substr(at + 1));
        for (const std::wstring& insert : inserts)
            edited.push_back(base.substr(0, at) + insert + base.substr(at));
        for (const std::wstring& text : edited) {
            ktPlainXmlTree tree;
            if (tree.Read(text)) ++plain;
            ++compared;
            EXPECT_EQ(ReadBack(text, ContentMathMLParser::kPlainWhenPossible),
                      ReadBack(text, ContentMathMLParser::kDomOnly))
                << Narrow(text);
        }
    }
    // Both kinds met often: the comparison covers the plain reader's answers, not only
    // the DOM layer's.
    EXPECT_GT(plain, compared / 10);
    EXPECT_LT(plain, compared);
}

TEST(PlainXmlTree, AStoredValueReadsAlikeThroughEitherParser) {
    ktPlainXmlTree tree;
    ASSERT_TRUE(tree.Read(kStoredDistance));
    const std::wstring plain = ReadBack(kStoredDistance, ContentMathMLParser::kPlainWhenPossible);
    EXPECT_EQ(plain, ReadBack(kStoredDistance, ContentMathMLParser::kDomOnly));
    EXPECT_NE(plain.find(L"1.00460002679073"), std::wstring::npos) << Narrow(plain);
}

}  // namespace test_plain_xml_tree
}  // namespace qb
