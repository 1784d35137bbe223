// Stored expressions: "symscalar" elements written as MathML and read back into the
// parse context by name, the evaluate flag, and the byte-image form with its length
// and CRC checks.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "cmake/sanitizer_build.h"
#include "doc/file/doc_file_io.h"
#include "doc/file/doc_xml_parser.h"
#include "doc/model/doc.h"
#include "doc/file/stored_expressions.h"
#include "doc/file/tests/xml_test_support.h"
#include "engine/expr/counted_ref.h"
#include "engine/expr/streams/hb_buf_object.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/sym_expression.h"
#include "engine/expr/layout_options.h"
#include "engine/expr/printers/mathml_content.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/sym_scalar.h"
#include "engine/notation/mathml/content_mathml_reader.h"
#include "engine/notation/mathml/mathml_text.h"
#include "engine/notation/mathml/plain_xml_tree.h"

namespace qb {
namespace test_stored_expressions {

using namespace xml_test;

SymScalar Variable(const wchar_t* name, double value) { return SymScalar(std::wstring(name), HBReal(value)); }

std::string Narrow(const std::wstring& text) { return wxString(text).ToStdString(wxConvUTF8); }

// A document text of one item element holding the written elements.
std::vector<std::uint8_t> ItemText(const std::function<void(wxXmlOutputStream&)>& children) {
    return Written([&](wxXmlOutputStream& w) {
        w.StartElement("kt");
        w.StartElement("item");
        children(w);
        w.EndElement();
        w.EndElement();
    });
}

bool ParseInto(ktDocXmlParser& parser, const std::vector<std::uint8_t>& bytes) {
    return parser.ParseMemory(bytes.data(), bytes.size());
}

bool ParseInto(ktDocXmlParser& parser, const std::wstring& text) { return parser.ParseString(text); }

TEST(StoredExpressionsWriting, GoldenForm) {
    const SymScalar x = Variable(L"x", 2.0);
    const std::u16string text = UnitsOf(Written([&](wxXmlOutputStream& w) {
        w.StartElement("item");
        WriteSymScalarElement(w, "value", SymExpression(x * 2 + 1), true);
        WriteSymScalarElement(w, "other", SymExpression(x), false);
        WriteSymScalarElement(w, "none", SymExpression(), true);
        w.EndElement();
    }));
    const std::u16string head = kDeclaration + u"<item>\n\t<symscalar name=\"value\" evaluate=\"1\">\n"
                                               u"\t\t<![CDATA[<?xml version=\"1.0\" encoding=\"UTF-16\"?><math";
    ASSERT_EQ(text.substr(0, head.size()), head) << Readable(text);
    EXPECT_NE(text.find(u"<semantics>"), std::u16string::npos);
    EXPECT_NE(text.find(u"<annotation-xml encoding='MathML-Content'>"), std::u16string::npos);
    EXPECT_NE(text.find(u"</math>]]>\n</symscalar>\n\t<symscalar name=\"other\" evaluate=\"0\">"),
              std::u16string::npos)
        << Readable(text);
    EXPECT_EQ(text.find(u"\"none\""), std::u16string::npos) << "an empty expression is not written";
    EXPECT_EQ(text.substr(text.size() - 21), u"</symscalar>\n</item>\n");
}

TEST(StoredExpressionsReading, WrittenValuesReadBackByName) {
    const SymScalar x = Variable(L"x", 2.0);
    const SymScalar a = Variable(L"\u03b1", 0.5);
    const std::vector<SymExpression> values = {
        SymExpression(x * 2 + 1), SymExpression(SymScalar(-7)), SymExpression(a * a),
        SymExpression(Variable(L"r[1]", 3.0))};
    const std::vector<std::uint8_t> bytes = ItemText([&](wxXmlOutputStream& w) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            WriteSymScalarElement(w, wxString::Format("v%zu", i), values[i], false);
        }
    });
    ktDoc document;
    ktDocXmlParser parser(&document);
    ASSERT_TRUE(ParseInto(parser, bytes)) << Readable(parser.ErrorText());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const SymExpression read = parser.GetExpression(wxString::Format("v%zu", i));
        EXPECT_EQ(Narrow(read.ToText(15)), Narrow(values[i].ToText(15))) << i;
    }
    EXPECT_TRUE(parser.GetExpression("absent").IsEmpty());
}

TEST(StoredExpressionsReading, ValuePairsThePlainAndTheDegreeForm) {
    const std::vector<std::uint8_t> bytes = ItemText([](wxXmlOutputStream& w) {
        WriteSymScalarElement(w, "value", SymExpression(SymScalar(1)), false);
        WriteSymScalarElement(w, "value_in_degrees", SymExpression(SymScalar(57)), false);
        WriteSymScalarElement(w, "slope", SymExpression(SymScalar(3)), false);
    });
    ktDoc document;
    ktDocXmlParser parser(&document);
    ASSERT_TRUE(ParseInto(parser, bytes));
    const ktValuePtr value = parser.GetValue("value");
    EXPECT_EQ(value.GetExpression(ktValueObject::kRadianForm).ToText(15), L"1");
    EXPECT_EQ(value.GetExpression(ktValueObject::kDegreeForm).ToText(15), L"57");
    EXPECT_FALSE(value.GetAngleFlag());
    SymExpression plain;
    SymExpression inDegrees;
    parser.GetValue("slope").GetStoredForms(plain, inDegrees);
    EXPECT_EQ(plain.ToText(15), L"3");
    EXPECT_TRUE(inDegrees.IsEmpty());
    // Neither form stored: a value that holds no expression.
    const ktValuePtr none = parser.GetValue("absent");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none.HasExpression());
}

struct EvaluateCase {
    const char* what;
    const wchar_t* attributes;
    const wchar_t* expected;
};

TEST(StoredExpressionsReading, EvaluateFlagAndDeclaration) {
    const std::wstring sum = L"<math><apply><plus/><cn>1</cn><cn>2</cn></apply></math>";
    ktDoc document;
    ktDocXmlParser parser(&document);
    // Unevaluated, the sum's own text.
    ASSERT_TRUE(ParseInto(parser, L"<s><symscalar name=\"v\" evaluate=\"0\"><![CDATA[" + sum +
                                      L"]]></symscalar></s>"));
    const std::wstring unevaluated = parser.GetExpression("v").ToText(15);
    EXPECT_NE(unevaluated, L"3");
    const EvaluateCase cases[] = {
        {"absent", L"", L"3"},
        {"1", L" evaluate=\"1\"", L"3"},
        {"t", L" evaluate=\"t\"", L"3"},
        {"0", L" evaluate=\"0\"", unevaluated.c_str()},
        {"yes", L" evaluate=\"yes\"", unevaluated.c_str()},
        {"empty", L" evaluate=\"\"", L"3"},
    };
    for (const EvaluateCase& c : cases) {
        ASSERT_TRUE(ParseInto(parser, std::wstring(L"<s><symscalar name=\"v\"") + c.attributes +
                                          L"><![CDATA[" + sum + L"]]></symscalar></s>"))
            << c.what;
        EXPECT_EQ(parser.GetExpression("v").ToText(15), c.expected) << c.what;
    }
    // A text with its own declaration, with line breaks and tabs, and escaped rather
    // than in a CDATA section.
    ASSERT_TRUE(ParseInto(parser, L"<s><symscalar name=\"d\">\n\t<![CDATA[<?xml version=\"1.0\"?>\n" +
                                      sum + L"]]>\n</symscalar><symscalar name=\"e\">"
                                            L"&lt;math>&lt;cn>4&lt;/cn>&lt;/math></symscalar></s>"));
    EXPECT_EQ(parser.GetExpression("d").ToText(15), L"3");
    EXPECT_EQ(parser.GetExpression("e").ToText(15), L"4");
}

// The MathML texts of the "symscalar" elements of a document text (the CDATA sections).
std::vector<std::wstring> StoredTexts(const std::u16string& units) {
    std::vector<std::wstring> texts;
    const std::u16string open = u"<symscalar";
    const std::u16string cdata = u"<![CDATA[";
    for (std::size_t at = units.find(open); at != std::u16string::npos;
         at = units.find(open, at + 1)) {
        const std::size_t start = units.find(cdata, at);
        const std::size_t end = units.find(u"]]>", start);
        if (start == std::u16string::npos || end == std::u16string::npos) break;
        const std::u16string text = units.substr(start + cdata.size(), end - start - cdata.size());
        texts.emplace_back(text.begin(), text.end());
    }
    return texts;
}

// A stored value as read, written back with its variables' values; or why it was refused.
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

// The values stored in the project's own documents and the ones the writer stores read
// the same through the plain reader as through the XML library's DOM, and every one of
// them takes the plain reader's way.
TEST(StoredExpressionsReading, StoredValuesReadAlikeWithoutTheDom) {
    std::vector<std::wstring> texts;
    for (const char* sample :
         {"circle-radius.qb", "constrained-triangle.qb", "triangle-measures.qb"}) {
        std::vector<unsigned char> bytes;
        wxString error;
        ASSERT_TRUE(ktDocFileIO::ReadFileText(wxString(QB_SOURCE_DIR "/samples/") + sample, true,
                                              bytes, error))
            << sample << ": " << Readable(error);
        for (std::wstring& text : StoredTexts(UnitsOf(bytes))) texts.push_back(std::move(text));
    }
    ASSERT_GE(texts.size(), 4u) << "the samples hold measures with stored values";

    const SymScalar x = Variable(L"x", 2.0);
    const SymScalar d1 = Variable(L"d[1]", 1.00460002679073);
    const SymScalar t1 = Variable(L"\u03b8[1]", 1.59529669369705);
    const SymScalar t2 = Variable(L"\u03b8[2]", -0.25);
    const SymExpression values[] = {
        SymExpression(Sqrt(d1 * d1 + x * x - 2 * d1 * x * Cos(t1 - t2, false))),
        SymExpression(SymScalar(1) / SymScalar(3) + x),
        SymExpression(SymScalar(-7) * PiConstant()),
        SymExpression(Variable(L"r[1]", 3.0) / (x - 1)),
        SymExpression(Log(Abs(x)) + Exp(t1) + ATan(t2) + Sin(x, false) * Tan(x, false)),
        SymExpression(SymScalar(HBReal(-1.25e-20)) + x),
    };
    const std::vector<std::uint8_t> written = ItemText([&](wxXmlOutputStream& w) {
        for (const SymExpression& value : values) WriteSymScalarElement(w, "value", value, true);
    });
    const std::vector<std::wstring> writtenTexts = StoredTexts(UnitsOf(written));
    ASSERT_EQ(writtenTexts.size(), std::size(values));
    texts.insert(texts.end(), writtenTexts.begin(), writtenTexts.end());

    for (const std::wstring& text : texts) {
        std::wstring prepared;
        ASSERT_TRUE(PrepareMathMLText(text, prepared, nullptr));
        ktPlainXmlTree tree;
        EXPECT_TRUE(tree.Read(prepared)) << Narrow(text);
        const std::wstring plain = ReadBack(text, ContentMathMLParser::kPlainWhenPossible);
        EXPECT_EQ(plain, ReadBack(text, ContentMathMLParser::kDomOnly)) << Narrow(text);
        EXPECT_EQ(plain.rfind(L"refused", 0), std::wstring::npos) << Narrow(plain);
    }
}

TEST(StoredExpressionsReading, NamesAndFailures) {
    ktDoc document;
    ktDocXmlParser parser(&document);
    ASSERT_TRUE(ParseInto(parser,
                          L"<s><symscalar><![CDATA[<math><cn>5</cn></math>]]></symscalar>"
                          L"<symscalar name=\"v\"><![CDATA[<math><cn>6</cn></math>]]></symscalar>"
                          L"<symscalar name=\"v\"><![CDATA[<math><apply>]]></symscalar></s>"));
    EXPECT_EQ(parser.GetExpression("").ToText(15), L"5") << "no name: stored under the empty name";
    EXPECT_TRUE(parser.GetExpression("v").IsEmpty())
        << "bad MathML replaces an earlier value of the name with an empty one";
    parser.ClearPendingValues();
    EXPECT_TRUE(parser.GetExpression("").IsEmpty());
}

// --- The byte-image form ----------------------------------------------------------------------

struct ImageText {
    wxString digits;
    std::uint32_t length = 0;
    std::uint32_t crc = 0;
};

ImageText ImageOf(const SymExpression& value) {
    const CountedRef<HBBufObject> image = SymExpressionToMemory(value);
    ImageText text;
    for (const std::uint8_t byte : image->Bytes()) text.digits += wxString::Format("%02x", byte);
    text.length = static_cast<std::uint32_t>(image->Length());
    text.crc = StoredImageCrc(image->Bytes());
    return text;
}

std::uint32_t CrcOfDigits(const wxString& digits) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < digits.length(); i += 2) {
        unsigned long byte = 0;
        digits.Mid(i, 2).ToULong(&byte, 16);
        bytes.push_back(static_cast<std::uint8_t>(byte));
    }
    return StoredImageCrc(bytes);
}

TEST(StoredExpressionsByteImage, CrcTable) {
    struct CrcCase {
        std::string bytes;
        std::uint32_t crc;
    };
    const CrcCase cases[] = {
        {"", 0u},
        {"a", 3904355907u},
        {"123456789", 3421780262u},
        {"The quick brown fox jumps over the lazy dog", 1095738169u},
    };
    for (const CrcCase& c : cases) {
        const std::vector<std::uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(StoredImageCrc(bytes), c.crc) << c.bytes;
    }
}

TEST(StoredExpressionsByteImage, DigitsLengthAndCrcDecide) {
    const SymScalar x = Variable(L"x", 1.0);
    const SymExpression value(x * x + 3);
    const ImageText image = ImageOf(value);
    ASSERT_GT(image.length, 0u);

    wxString broken;  // spaces, line breaks and other characters between the digits
    for (std::size_t i = 0; i < image.digits.length(); ++i) {
        broken += image.digits[i];
        if (i % 7 == 3) broken += " \n\tz";
    }
    // The image's first bytes are its total size: 7f makes it disagree with the bytes.
    const wxString damaged = "7f" + image.digits.Mid(2);
    wxString upper = image.digits;
    upper.MakeUpper();
    struct ImageCase {
        const char* what;
        wxString text;
        std::uint32_t length;
        std::uint32_t crc;
        bool reads;
    };
    const ImageCase cases[] = {
        {"as written", image.digits, image.length, image.crc, true},
        {"broken over lines with other characters", broken, image.length, image.crc, true},
        {"capital letters are dropped", upper, image.length, image.crc, false},
        {"wrong CRC", image.digits, image.length, image.crc ^ 1u, false},
        {"one byte short", image.digits.Mid(2), image.length, image.crc, false},
        {"length one too many", image.digits, image.length + 1, image.crc, false},
        {"a damaged image with a matching CRC", damaged, image.length, CrcOfDigits(damaged),
         false},
    };
    for (const ImageCase& c : cases) {
        const SymExpression read = ReadByteImageExpression(c.text, c.length, c.crc);
        EXPECT_EQ(!read.IsEmpty(), c.reads) << c.what;
        if (c.reads) {
            EXPECT_EQ(read.ToText(15), value.ToText(15)) << c.what;
        }
    }

    // Through a document: "length" selects the form, and evaluate plays no part.
    ktDoc document;
    ktDocXmlParser parser(&document);
    const std::wstring element = L"<symscalar name=\"v\" evaluate=\"1\" length=\"" +
                                 std::to_wstring(image.length) + L"\" crc=\"" +
                                 std::to_wstring(image.crc) + L"\">\n" +
                                 broken.ToStdWstring() + L"\n</symscalar>";
    ASSERT_TRUE(ParseInto(parser, L"<s>" + element + L"</s>"));
    EXPECT_EQ(parser.GetExpression("v").ToText(15), value.ToText(15));
}

TEST(StoredExpressionsByteImage, HugeLengthFieldsFailQuickly) {
    // Twice the length wraps to 2 in 32 bits: two digits must not pass for it, and
    // nothing near the claimed size may be allocated.
    const std::uint32_t lengths[] = {2147483649u, 4294967295u, 2147483648u, kMaxStoredImageBytes + 1};
    for (const std::uint32_t length : lengths) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(ReadByteImageExpression("0102", length, 0).IsEmpty()) << length;
        EXPECT_TRUE(ReadByteImageExpression("01", length, 0).IsEmpty()) << length;
        ktDoc document;
        ktDocXmlParser parser(&document);
        ASSERT_TRUE(ParseInto(parser, L"<s><symscalar name=\"v\" length=\"" +
                                          std::to_wstring(length) + L"\" crc=\"0\">00</symscalar></s>"));
        EXPECT_TRUE(parser.GetExpression("v").IsEmpty());
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                  1.0 * sanitizer_build::kTimeFactor);
    }
    // A length that is not a whole unsigned number selects the MathML form.
    ktDoc document;
    ktDocXmlParser parser(&document);
    ASSERT_TRUE(ParseInto(parser, L"<s><symscalar name=\"v\" length=\"-3\" crc=\"x\">"
                                  L"<![CDATA[<math><cn>8</cn></math>]]></symscalar></s>"));
    EXPECT_EQ(parser.GetExpression("v").ToText(15), L"8");
}

TEST(StoredExpressionsContext, ChildListsAndPendingValues) {
    ktDoc document;
    ktDocXmlParser parser(&document, 1);
    EXPECT_TRUE(parser.GetPasteMode());
    EXPECT_FALSE(ktDocXmlParser(&document).GetPasteMode());
    parser.AddChildValue("parent", "3");
    parser.AddChildValue("parent", "5");
    parser.AddChildValue("vertex", "9");
    EXPECT_EQ(parser.ChildValueCount("parent"), 2);
    EXPECT_EQ(parser.GetParentId(1), "5");
    EXPECT_EQ(parser.GetChildValue("parent", 2), "");
    EXPECT_EQ(parser.GetChildValue("parent", -1), "");
    EXPECT_EQ(parser.GetChildValue("nothing", 0), "");
    parser.ClearChildValues("parent");
    EXPECT_EQ(parser.ChildValueCount("parent"), 0);
    EXPECT_EQ(parser.ChildValueCount("vertex"), 1);
    parser.StoreExpression("value", SymExpression(SymScalar(2)));
    parser.ClearPendingValues();
    EXPECT_EQ(parser.ChildValueCount("vertex"), 0);
    EXPECT_TRUE(parser.GetExpression("value").IsEmpty());
}

}  // namespace test_stored_expressions
}  // namespace qb
