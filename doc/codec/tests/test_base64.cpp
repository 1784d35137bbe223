/*
 * Checks the Base64 codec against fixed encodings and round trips, from raw buffers up to texts
 * and files. The decoding cases go through one helper that sizes its buffer with DecodedLength, so
 * they also exercise the rule that a caller must reserve that upper bound before decoding. Apart
 * from the file test, which needs the toolkit started and a temporary file, the tests share no
 * state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/init.h>

#include "doc/codec/base64.h"

namespace qb {
namespace test_base64 {

std::string DecodeToString(const std::string& text) {
    // The extra byte keeps data() non-null for an empty text; a null buffer would turn the call
    // into a size query.
    std::vector<unsigned char> buffer(static_cast<size_t>(Base64::DecodedLength(static_cast<int>(text.size()))) + 1);
    const int written = Base64::DecodeBuffer(text.data(), static_cast<int>(text.size()),
                                             buffer.data(), static_cast<int>(buffer.size()));
    // Built from the count written, so zero bytes survive and unused space is cut: "Zg==" reserves
    // 3 bytes but yields 1.
    return std::string(buffer.begin(), buffer.begin() + written);
}

struct EncodeCase {
    std::string bytes;
    const char* encoded;
};

TEST(Base64Codec, EncodesWholeGroupsAndPadsTheLastOne) {
    // The last case gives its length, 3, because the string would otherwise end before its zero
    // byte.
    const EncodeCase cases[] = {
        {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\x00", 3), "//4A"},
    };
    for (const EncodeCase& c : cases) {
        EXPECT_EQ(Base64::EncodeBytes(c.bytes.data(), static_cast<int>(c.bytes.size())),
                  wxString::FromAscii(c.encoded))
            << c.encoded;
        EXPECT_EQ(DecodeToString(c.encoded), c.bytes) << c.encoded;
    }
}

TEST(Base64Codec, EncodeAnswersTheSizeAndRefusesSmallBuffers) {
    const unsigned char bytes[] = {1, 2, 3, 4};
    EXPECT_EQ(Base64::EncodedLength(4), 8);
    EXPECT_EQ(Base64::Encode(bytes, 4, nullptr, 0), 8);
    char small[7] = {'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(Base64::Encode(bytes, 4, small, 7), 0);
    EXPECT_EQ(small[0], 'x');
    // Exactly the characters: no terminator is written past them.
    char exact[9] = {};
    // A sentinel just past the 8 characters: Encode has the library write its terminator into a
    // temporary buffer, so this byte must survive.
    exact[8] = '#';
    EXPECT_EQ(Base64::Encode(bytes, 4, exact, 8), 8);
    EXPECT_EQ(std::string(exact, 8), "AQIDBA==");
    EXPECT_EQ(exact[8], '#');
    EXPECT_TRUE(Base64::EncodeBytes(bytes, 0).empty());
    EXPECT_TRUE(Base64::EncodeBytes(bytes, -3).empty());
}

TEST(Base64Codec, DecodingIsLenient) {
    // Characters outside the alphabet are skipped.
    EXPECT_EQ(DecodeToString("Zm9v YmFy"), "foobar");
    EXPECT_EQ(DecodeToString("Zm9v\r\nYmFy\n"), "foobar");
    // Decoding stops after a padded group.
    EXPECT_EQ(DecodeToString("Zg==Zm9v"), "f");
    // An incomplete last group is dropped.
    EXPECT_EQ(DecodeToString("Zm9vYm"), "foo");
    // An "=" that the group goes on after counts as a zero value.
    EXPECT_EQ(DecodeToString("A=AA"), std::string(3, '\0'));
}

TEST(Base64Codec, DecodeBufferAnswersTheSizeAndRefusesSmallBuffers) {
    EXPECT_EQ(Base64::DecodedLength(8), 6);
    // Two whole groups plus one started group reserve 3 * 3 bytes, although decoding drops the
    // incomplete one.
    EXPECT_EQ(Base64::DecodedLength(9), 9);
    EXPECT_EQ(Base64::DecodeBuffer("Zm9vYmFy", 8, nullptr, 0), 6);
    unsigned char buffer[5] = {};
    EXPECT_EQ(Base64::DecodeBuffer("Zm9vYmFy", 8, buffer, 5), 0);
}

TEST(Base64Codec, DecodeIntoACallersBufferChecksItsSize) {
    unsigned char buffer[6] = {};
    int size = 5;
    EXPECT_FALSE(Base64::Decode(wxS("Zm9vYmFy"), buffer, &size));
    EXPECT_FALSE(Base64::Decode(wxS("Zm9vYmFy"), nullptr, &size));
    // Size goes in as capacity and comes out as bytes written: 8 characters demand room for 6,
    // though the padded group leaves only 3 + 1.
    size = 6;
    ASSERT_TRUE(Base64::Decode(wxS("Zm9vYg=="), buffer, &size));
    EXPECT_EQ(size, 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "foob");
}

TEST(Base64Codec, TextRoundTripsThroughUtf8) {
    // The text mixes characters of one to four UTF-8 bytes.
    const wxString text = wxString::FromUTF8("Grüße, π ≈ 3.14 — 𝔸");
    const wxString encoded = Base64::EncodeText(text);
    EXPECT_EQ(encoded.find_first_not_of(
                  wxS("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=")),
              wxString::npos);
    EXPECT_EQ(Base64::DecodeText(encoded), text);
    EXPECT_EQ(Base64::EncodeText(wxS("abc")), wxS("YWJj"));
    // Bytes that are not UTF-8 give an empty text.
    EXPECT_TRUE(Base64::DecodeText(wxS("//4A")).empty());
}

TEST(Base64Codec, EncodesAFilesWholeContent) {
    wxInitializer init;
    const wxString path = wxFileName::CreateTempFileName(wxS("qb_b64"));
    {
        // The inner scope closes the file, flushing its buffered bytes before EncodeFile reads it.
        wxFFile file(path, wxS("wb"));
        ASSERT_TRUE(file.IsOpened());
        file.Write("foobar", 6);
    }
    EXPECT_EQ(Base64::EncodeFile(path), wxS("Zm9vYmFy"));
    wxRemoveFile(path);
    EXPECT_TRUE(Base64::EncodeFile(path).empty());
}

}  // namespace test_base64
}  // namespace qb
