// Texts larger than any document: each size limit refuses at one character past it, in
// UTF-16 of either byte order and in single bytes, however the bytes are split; a small
// compressed file holding one point name of 100 MiB is refused within a second of
// processor time, in a few megabytes, with a message that names the limit; a document
// just inside the limits opens.

#include <gtest/gtest.h>

#include <zlib.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "doc/file/doc_file_io.h"
#include "cmake/sanitizer_build.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/file/tests/temporary_folder_support.h"
#include "doc/file/xml_size_guard.h"
#include "doc/model/doc.h"

namespace qb {
namespace test_document_limits {

namespace fs = std::filesystem;
using document_text::WriteBytes;

enum class Form { kBytes, kUtf16LE, kUtf16BE };

std::vector<unsigned char> Encode(const std::string& ascii, Form form) {
    if (form == Form::kBytes) return std::vector<unsigned char>(ascii.begin(), ascii.end());
    const bool little = form == Form::kUtf16LE;
    std::vector<unsigned char> bytes(ascii.size() * 2 + 2);
    bytes[0] = little ? 0xFF : 0xFE;
    bytes[1] = little ? 0xFE : 0xFF;
    unsigned char* out = bytes.data() + 2;
    for (const char c : ascii) {
        out[little ? 0 : 1] = static_cast<unsigned char>(c);
        out[little ? 1 : 0] = 0;
        out += 2;
    }
    return bytes;
}

// The text fed in pieces of the given size (odd sizes split UTF-16 units).
ktXmlLimit FeedInPieces(const std::vector<unsigned char>& bytes, std::size_t piece) {
    ktXmlSizeGuard guard;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        const ktXmlLimit breach = guard.Feed(bytes.data() + at, std::min(piece, bytes.size() - at));
        if (breach != ktXmlLimit::kNone) return breach;
    }
    return ktXmlLimit::kNone;
}

std::string Repeat(const std::string& part, std::size_t count) {
    std::string whole;
    whole.reserve(part.size() * count);
    for (std::size_t i = 0; i < count; ++i) whole += part;
    return whole;
}

// A document text around the given items.
std::string DocumentWith(const std::string& items) {
    return "<?xml version=\"1.0\"?><kt app=\"Quillaby\"><document name=\"a.qb\">" + items + "</document></kt>";
}

TEST(DocumentLimits, EachLimitRefusesOneCharacterPastIt) {
    using L = ktXmlLimits;
    // The text of a limit's kind with the given size: at the limit it is accepted, one
    // past it refused.
    struct Case {
        const char* what;
        std::function<std::string(std::size_t)> text;
        std::size_t limit;
        ktXmlLimit breach;
        // The limits of millions of characters are read in the program's own form only.
        bool everyForm = true;
    };
    const auto pointNamed = [](std::size_t length) {
        return DocumentWith("<point name=\"" + std::string(length, 'A') + "\" id=\"1\"/>");
    };
    const auto textOf = [](std::size_t length) {
        return DocumentWith("<document_header>" + std::string(length, 't') + "</document_header>");
    };
    const auto cdataOf = [](std::size_t length) {
        return DocumentWith("<text><![CDATA[" + std::string(length, ']') + "]]></text>");
    };
    const auto elementNamed = [](std::size_t length) { return DocumentWith("<" + std::string(length, 'e') + "/>"); };
    const auto attributeNamed = [](std::size_t length) {
        return DocumentWith("<point " + std::string(length, 'a') + "='1' b='2'/>");
    };
    const auto endTagNamed = [](std::size_t length) {
        return DocumentWith("<x>t</" + std::string(length, 'e') + "><!-- -->");
    };
    const auto attributes = [](std::size_t count) {
        std::string element = "<point";
        for (std::size_t i = 0; i < count; ++i) element += " a" + std::to_string(i) + "='1'";
        return DocumentWith(element + "/>");
    };
    // The root and "document" are two of the elements.
    const auto elements = [](std::size_t count) {
        return DocumentWith("<point>" + Repeat("<x/>", count - 3) + "</point>");
    };
    const auto items = [](std::size_t count) { return DocumentWith(Repeat("<point id='1'/>", count)); };
    const auto nested = [](std::size_t depth) {
        return Repeat("<a>", depth) + "<!-- <b><c><d> -->" + Repeat("</a>", depth);
    };
    // Start tags with attributes spaced every way, values holding what ends a tag
    // elsewhere, and a slash between attributes: each still opens one level.
    const auto nestedWithAttributes = [](std::size_t depth) {
        return Repeat("<a x = 'v/>' / y=\"=\"\t\n z\t=\t''\n>", depth) + "<b c='1'/>" + Repeat("</a >", depth);
    };
    // The markers "CDATA[" and the closing "]]" are read as the section's text too.
    const std::vector<Case> cases = {
        {"attribute", pointNamed, L::kAttributeChars, ktXmlLimit::kAttributeLength},
        {"text", textOf, L::kTextChars, ktXmlLimit::kTextLength, false},
        {"cdata", cdataOf, L::kTextChars - 8, ktXmlLimit::kTextLength, false},
        {"name", elementNamed, L::kNameChars, ktXmlLimit::kNameLength},
        {"attribute name", attributeNamed, L::kNameChars, ktXmlLimit::kNameLength},
        {"end tag name", endTagNamed, L::kNameChars, ktXmlLimit::kNameLength},
        {"attributes", attributes, L::kAttributesPerElement, ktXmlLimit::kAttributeCount},
        {"elements", elements, L::kElements, ktXmlLimit::kElementCount, false},
        {"items", items, L::kItems, ktXmlLimit::kItemCount},
        {"depth", nested, L::kDepth, ktXmlLimit::kDepth},
        {"depth of tags with attributes", nestedWithAttributes, L::kDepth, ktXmlLimit::kDepth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string at = c.text(c.limit);
        const std::string past = c.text(c.limit + 1);
        for (const Form form : {Form::kUtf16LE, Form::kBytes, Form::kUtf16BE}) {
            if (form != Form::kUtf16LE && !c.everyForm) continue;
            SCOPED_TRACE(static_cast<int>(form));
            const std::vector<unsigned char> accepted = Encode(at, form);
            EXPECT_EQ(ktXmlSizeGuard::Check(accepted.data(), accepted.size()), ktXmlLimit::kNone);
            const std::vector<unsigned char> refused = Encode(past, form);
            EXPECT_EQ(ktXmlSizeGuard::Check(refused.data(), refused.size()), c.breach);
            // Odd pieces split the UTF-16 units.
            EXPECT_EQ(FeedInPieces(refused, 65537), c.breach);
        }
    }
    // Split at every byte, a small text reads the same.
    const std::vector<unsigned char> small = Encode(attributes(L::kAttributesPerElement + 1), Form::kUtf16LE);
    EXPECT_EQ(FeedInPieces(small, 1), ktXmlLimit::kAttributeCount);
    // Names split between pieces count on across them.
    const std::vector<unsigned char> named = Encode(attributeNamed(L::kNameChars), Form::kUtf16LE);
    EXPECT_EQ(FeedInPieces(named, 3), ktXmlLimit::kNone);
    const std::vector<unsigned char> longNamed = Encode(endTagNamed(L::kNameChars + 1), Form::kUtf16LE);
    EXPECT_EQ(FeedInPieces(longNamed, 3), ktXmlLimit::kNameLength);
}

// Feeds the text to a fresh check in each encoding, whole, a byte at a time and three
// bytes at a time, and expects the same counts every time.
void ExpectCountsInEveryFormAndCut(const std::string& text, std::size_t openings,
                                   std::size_t attributes) {
    for (const Form form : {Form::kUtf16LE, Form::kBytes, Form::kUtf16BE}) {
        SCOPED_TRACE(static_cast<int>(form));
        const std::vector<unsigned char> bytes = Encode(text, form);
        for (const std::size_t piece : {bytes.size(), std::size_t{1}, std::size_t{3}}) {
            ktXmlSizeGuard guard;
            for (std::size_t at = 0; at < bytes.size(); at += piece)
                ASSERT_EQ(guard.Feed(bytes.data() + at, std::min(piece, bytes.size() - at)), ktXmlLimit::kNone);
            EXPECT_EQ(guard.Counts().openings, openings);
            EXPECT_EQ(guard.Counts().attributes, attributes);
        }
    }
}

// The counts the reader sizes its record of the parse by: openings of markup and
// attribute values, none inside comments, instructions or values; the same however the
// text is cut into pieces.
TEST(DocumentLimits, TheCheckCountsTheMarkupItMeets) {
    ExpectCountsInEveryFormAndCut(
        "<?xml version=\"1.0\"?><kt a='1' b=\"<\"><!-- <x a='1'> --><p x='2'/>t</kt>", 5, 3);
    // Spaces and signs between attributes, quotes of the other kind inside values.
    ExpectCountsInEveryFormAndCut("<kt a = \"'<\"\tb='\">'\n/ c=''><p x\n=\n'2' /></kt >", 3, 4);
}

// A CDATA section is literal text up to its first "]]>": markup, a lone "]>" and a "]]"
// before another character inside it open nothing, and the markup after it counts again,
// however the bytes are cut.
TEST(DocumentLimits, ACDataSectionEndsAtItsFirstClosingMarker) {
    struct Case {
        const char* section;
        std::size_t openings;
        std::size_t attributes;
    };
    // Outside the section: "<?xml", "<kt", "<t", the section's own "<!", "</t>", "<p" and
    // "</kt>", with the values of "a" and "q".
    const std::vector<Case> cases = {
        {"<![CDATA[<x a='1'> ]> ]]x ]]]]>", 7, 2},
        {"<![CDATA[]]>", 7, 2},
        {"<![CDATA[]]]>", 7, 2},
        {"<![CDATA[a]]><y b='3'/>", 8, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        ExpectCountsInEveryFormAndCut(
            std::string("<?xml version=\"1.0\"?><kt a='1'><t>") + c.section + "</t><p q=\"2\"/></kt>",
            c.openings, c.attributes);
    }
}

TEST(DocumentLimits, EveryLimitIsNamedInItsMessage) {
    const wxString path = wxS("/somewhere/big.qb");
    EXPECT_EQ(ktDocFileIO::DescribeReadFailure(ktFileReadFailure::kTooLarge, path, ktXmlLimit::kAttributeLength),
              wxS("The file \"big.qb\" is too large to open: one of its attributes is longer than 1,048,576 "
                  "characters."));
    EXPECT_EQ(ktDocFileIO::DescribeReadFailure(ktFileReadFailure::kTooLarge, path, ktXmlLimit::kItemCount),
              wxS("The file \"big.qb\" is too large to open: it has more than 200,000 items."));
    for (const ktXmlLimit limit : {ktXmlLimit::kDocumentSize, ktXmlLimit::kAttributeLength, ktXmlLimit::kTextLength,
                                   ktXmlLimit::kNameLength, ktXmlLimit::kAttributeCount, ktXmlLimit::kElementCount,
                                   ktXmlLimit::kItemCount, ktXmlLimit::kDepth})
        EXPECT_FALSE(DescribeXmlLimit(limit).empty());
}

// The peak of the process's resident memory is set back to its present size, so that
// the next peak read is the peak of what runs in between. False where the system does
// not allow it.
bool ResetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

// The processor time the process has used. "Quickly" is measured in it rather than on the
// wall clock: on a machine busy with other work the wall clock counts the time the test
// waited for a processor, and the refusal's own cost is what the test is about.
std::chrono::nanoseconds ProcessorTime() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// "VmHWM" (the peak) or "VmRSS" (the present size) in KiB.
long MemoryKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
}

// A zlib stream of the UTF-16LE document whose one point has a name of the given
// length, made piece by piece (the text itself is never held whole).
std::string CompressedDocumentWithPointName(std::size_t nameChars) {
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    std::string out;
    std::vector<unsigned char> buffer(1 << 16);
    const auto feed = [&](const std::vector<unsigned char>& bytes, int flush) {
        stream.next_in = const_cast<Bytef*>(bytes.data());
        stream.avail_in = static_cast<uInt>(bytes.size());
        do {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            deflate(&stream, flush);
            out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0 || (flush == Z_FINISH && stream.avail_in != 0));
    };
    const std::string text = DocumentWith("<point name=\"@\" id=\"1\" x=\"0\" y=\"0\"/>");
    const std::size_t at = text.find('@');
    feed(Encode(text.substr(0, at), Form::kUtf16LE), Z_NO_FLUSH);
    std::vector<unsigned char> piece = Encode(std::string(std::size_t{1} << 20, 'N'), Form::kUtf16LE);
    piece.erase(piece.begin(), piece.begin() + 2);
    for (std::size_t done = 0; done < nameChars; done += std::size_t{1} << 20) feed(piece, Z_NO_FLUSH);
    std::vector<unsigned char> rest = Encode(text.substr(at + 1), Form::kUtf16LE);
    rest.erase(rest.begin(), rest.begin() + 2);
    feed(rest, Z_FINISH);
    deflateEnd(&stream);
    return out;
}

class DocumentLimitsFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallDocumentFileFormat();
    }
    wxString PathOf(const std::string& name) const { return folder_.PathOf(name); }

    temporary_folder::TemporaryFolder folder_{"qb_document_limits_", false};
};

class MessageLog : public ktDocFrameServices {
  public:
    void ShowMessage(const wxString& message, const wxString&) override { messages.push_back(message); }
    std::vector<wxString> messages;
};

TEST_F(DocumentLimitsFiles, APointNameOfAHundredMebibytesIsRefusedQuicklyInLittleMemory) {
    const std::string file = CompressedDocumentWithPointName(std::size_t{100} << 20);
    EXPECT_LT(file.size(), std::size_t{1} << 20) << "a small file";
    WriteBytes(folder_ / "name.qb", file);

    auto frame = std::make_shared<MessageLog>();
    ktDoc document;
    document.SetFrameServices(frame);
    const bool measured = ResetPeakMemory();
    const long before = MemoryKiB("VmRSS");
    const auto start = ProcessorTime();
    EXPECT_FALSE(document.OnOpenDocument(PathOf("name.qb")));
    const auto took = ProcessorTime() - start;
    EXPECT_LT(took, std::chrono::duration<double>(1.0 * sanitizer_build::kTimeFactor));
    if (measured && before > 0) {
        // 32 MiB in the release build; the sanitizers' red zones and quarantine add to
        // every block the reader allocates.
        EXPECT_LT(MemoryKiB("VmHWM") - before, 32 * 1024 * sanitizer_build::kMemoryFactor)
            << "KiB above the start";
    }
    EXPECT_EQ(frame->messages,
              std::vector<wxString>{wxS("The file \"name.qb\" is too large to open: one of its attributes is longer "
                                        "than 1,048,576 characters.")});
    EXPECT_EQ(document.GetItemSet()->DrawOrder().Items().size(), 0u);
    EXPECT_EQ(document.GetCommandProcessor()->GetCount(), 0u) << "no undo state of the refused text";
}

TEST_F(DocumentLimitsFiles, APlainFilePastALimitIsRefusedWithTheLimit) {
    const std::vector<unsigned char> text = Encode(
        DocumentWith(Repeat("<point id='1'/>", ktXmlLimits::kItems + 1)), Form::kUtf16LE);
    WriteBytes(folder_ / "many.xml", std::string(text.begin(), text.end()));
    auto frame = std::make_shared<MessageLog>();
    ktDoc document;
    document.SetFrameServices(frame);
    EXPECT_FALSE(document.OnOpenDocument(PathOf("many.xml")));
    EXPECT_EQ(frame->messages,
              std::vector<wxString>{wxS("The file \"many.xml\" is too large to open: it has more than 200,000 items.")});
}

// A name long but inside the limit opens and keeps every character.
TEST_F(DocumentLimitsFiles, ANameInsideTheLimitOpens) {
    const std::string name(ktXmlLimits::kAttributeChars / 2, 'P');
    {
        ktDoc source;
        source.AddPoint(s_point(HBReal(1.0), HBReal(2.0)), HBReal(0.0));
        ASSERT_TRUE(source.OnSaveDocument(PathOf("long.qb")));
    }
    std::vector<unsigned char> text;
    wxString error;
    ASSERT_TRUE(ktDocFileIO::ReadFileText(PathOf("long.qb"), true, text, error));
    const std::string narrow = document_text::Narrow(text);
    const std::size_t at = narrow.find("name=\"", narrow.find("<point "));
    ASSERT_NE(at, std::string::npos);
    const std::size_t end = narrow.find('"', at + 6);
    const std::string renamed = narrow.substr(5, at + 6 - 5) + name + narrow.substr(end);
    const std::vector<unsigned char> bytes = Encode(renamed, Form::kUtf16LE);
    WriteBytes(folder_ / "long.xml", std::string(bytes.begin(), bytes.end()));
    auto frame = std::make_shared<MessageLog>();
    ktDoc document;
    document.SetFrameServices(frame);
    EXPECT_TRUE(document.OnOpenDocument(PathOf("long.xml")));
    EXPECT_TRUE(frame->messages.empty());
    EXPECT_EQ(document.GetItemSet()->DrawOrder().Items().size(), 2u);  // the point and its label
}

}  // namespace test_document_limits
}  // namespace qb
