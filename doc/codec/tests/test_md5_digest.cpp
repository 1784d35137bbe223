#include <gtest/gtest.h>

#include <string>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/mstream.h>

#include "doc/codec/md5_digest.h"

namespace qb {
namespace test_md5_digest {

// A stream that hands out some bytes and then fails as a broken medium does.
class FailingInputStream : public wxInputStream {
protected:
    size_t OnSysRead(void* buffer, size_t size) override {
        if (served_) {
            m_lasterror = wxSTREAM_READ_ERROR;
            return 0;
        }
        served_ = true;
        const size_t n = size < 3 ? size : 3;
        memcpy(buffer, "abc", n);
        return n;
    }

private:
    bool served_ = false;
};

TEST(Md5Digest, MatchesTheReferenceDigests) {
    struct Case {
        std::string bytes;
        const char* digest;
    };
    const Case cases[] = {
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
    };
    for (const Case& c : cases) {
        wxMemoryInputStream stream(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(MD5OfStream(stream), wxString::FromAscii(c.digest)) << c.bytes;
    }
}

TEST(Md5Digest, ReadsBeyondOneBlock) {
    // 250000 bytes: three reads of the 102400-byte block.
    const std::string bytes(250000, 'a');
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    const wxString digest = MD5OfStream(stream);
    EXPECT_EQ(digest.length(), 32u);
    wxMemoryInputStream again(bytes.data(), bytes.size() - 1);
    EXPECT_NE(MD5OfStream(again), digest);
}

// A stream with no bytes has no digest (the digest of no bytes is a text's, below); a
// stream whose end shows only on the read after a whole block has the digest of its bytes.
TEST(Md5Digest, AnEmptyStreamHasNoDigestAndAWholeBlockHasOne) {
    wxMemoryInputStream empty("", 0);
    EXPECT_EQ(MD5OfStream(empty), wxString());
    for (const size_t size : {size_t{102400}, size_t{204800}}) {
        const std::string bytes(size, 'q');
        wxMemoryInputStream stream(bytes.data(), bytes.size());
        EXPECT_EQ(MD5OfStream(stream), MD5DigestText(wxString::FromAscii(bytes.c_str()))) << size;
    }
}

TEST(Md5Digest, AFailedReadGivesNoDigest) {
    FailingInputStream stream;
    EXPECT_TRUE(MD5OfStream(stream).empty());
}

TEST(Md5Digest, DigestsFilesAndAnswersEmptyForMissingOnes) {
    wxInitializer init;
    const wxString path = wxFileName::CreateTempFileName(wxS("qb_md5"));
    {
        wxFFile file(path, wxS("wb"));
        ASSERT_TRUE(file.IsOpened());
        file.Write("abc", 3);
    }
    EXPECT_EQ(FileMD5(path), wxS("900150983cd24fb0d6963f7d28e17f72"));
    wxFFile(path, wxS("wb")).Close();
    EXPECT_EQ(FileMD5(path), wxString()) << "an empty file";
    wxRemoveFile(path);
    EXPECT_TRUE(FileMD5(path).empty());
}

}  // namespace test_md5_digest
}  // namespace qb

namespace qb {
namespace {

TEST(Md5Digest, DigestsATextsBytes) {
    EXPECT_EQ(MD5DigestText(wxString()), wxS("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(MD5DigestText(wxS("abc")), wxS("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(MD5DigestText(wxS("The quick brown fox jumps over the lazy dog")),
              wxS("9e107d9d372bb6826bd81d3542a419d6"));
}

}  // namespace
}  // namespace qb
