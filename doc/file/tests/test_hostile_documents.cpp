// Hostile document texts: refused with a clear error, quickly, and without reading
// anything outside the text: no local file and no network request (a loopback
// listener counts every connection attempt). The MathML inside stored expressions is
// held to the same rules.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cmake/sanitizer_build.h"
#include "doc/file/doc_xml_parser.h"
#include "doc/file/item_element_handlers.h"
#include "doc/model/doc.h"
#include "doc/file/tests/xml_test_support.h"
#include "doc/file/xml_parser.h"

namespace qb {
namespace test_hostile_documents {

using namespace xml_test;

constexpr double kSecondsAllowed = 1.0 * sanitizer_build::kTimeFactor;

std::wstring Repeat(const std::wstring& piece, std::size_t count) {
    std::wstring text;
    text.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i) text += piece;
    return text;
}

// A local file with a secret line that no text may bring in.
class SecretFile {
  public:
    SecretFile() : path_(std::filesystem::temp_directory_path() / "qb_hostile_document_secret.txt") {
        std::ofstream(path_) << "TOPSECRET";
    }
    ~SecretFile() { std::filesystem::remove(path_); }
    SecretFile(const SecretFile&) = delete;
    SecretFile& operator=(const SecretFile&) = delete;
    std::wstring Url() const { return L"file://" + path_.wstring(); }

  private:
    std::filesystem::path path_;
};

// A TCP listener on the loopback interface that accepts and at once closes every
// connection (so that a client waiting for an answer gets none and does not hang),
// counting them.
class LoopbackListener {
  public:
    LoopbackListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ready_ = fd_ >= 0 &&
                 ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                 ::listen(fd_, 16) == 0;
        socklen_t size = sizeof address;
        if (ready_ && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
            port_ = ntohs(address.sin_port);
        }
        if (ready_) thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackListener() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    bool Ready() const { return ready_ && port_ != 0; }
    std::wstring Url(const wchar_t* path) const {
        return L"http://127.0.0.1:" + std::to_wstring(port_) + path;
    }
    // Connections so far, after a short wait for any still on their way.
    int Connections() const {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return connections_;
    }

  private:
    void Serve() {
        while (!stop_) {
            pollfd waiting{fd_, POLLIN, 0};
            if (::poll(&waiting, 1, 20) > 0) {
                const int client = ::accept(fd_, nullptr, nullptr);
                if (client >= 0) {
                    ++connections_;
                    ::close(client);
                }
            }
        }
    }

    int fd_ = -1;
    bool ready_ = false;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

TEST(HostileDocumentListener, SeesAConnection) {
    // The listener would notice a request: the tests below rely on it.
    LoopbackListener listener;
    ASSERT_TRUE(listener.Ready());
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const std::wstring url = listener.Url(L"");
    address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(url.substr(url.rfind(L':') + 1))));
    ASSERT_EQ(::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(client);
    EXPECT_EQ(listener.Connections(), 1);
}

struct HostileCase {
    const char* what;
    std::wstring text;
};

class HostileDocuments : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(listener.Ready()); }

    // The text is refused: false, a message, nothing secret handed on, fast.
    void ExpectRefused(const HostileCase& c, const std::function<bool(ktDocXmlParser&)>& parse) {
        RecordedEvents log;
        ktDoc document;
        ktDocXmlParser parser(&document);
        parser.RegisterHandler("v", std::make_shared<RecordingHandler>(log));
        const auto start = std::chrono::steady_clock::now();
        const bool read = parse(parser);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_FALSE(read) << c.what;
        EXPECT_FALSE(parser.ErrorText().empty()) << c.what;
        EXPECT_EQ(parser.ErrorText().Find("TOPSECRET"), wxNOT_FOUND) << c.what;
        // The message says what was refused.
        const wxString reason = c.text.find(L"<!DOCTYPE") != std::wstring::npos
                                    ? "document type declaration"
                                    : "nested too deeply";
        EXPECT_NE(parser.ErrorText().Find(reason), wxNOT_FOUND)
            << c.what << ": " << Readable(parser.ErrorText());
        for (const wxString& event : log.events) {
            EXPECT_EQ(event.Find("TOPSECRET"), wxNOT_FOUND) << c.what;
        }
        EXPECT_LT(seconds, kSecondsAllowed) << c.what;
        if (std::getenv("QB_SHOW_TIMES")) std::printf("%s: %.4f s\n", c.what, seconds);
    }

    std::vector<HostileCase> Cases() const {
        const std::wstring laughs =
            L"<!DOCTYPE kt [<!ENTITY a \"lol\">"
            L"<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
            L"<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
            L"<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
            L"<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
            L"<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
            L"<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">"
            L"<!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">"
            L"<!ENTITY i \"&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;\">"
            L"]><kt><v>&i;</v></kt>";
        return {
            {"external entity to a local file",
             L"<?xml version=\"1.0\"?><!DOCTYPE kt [<!ENTITY s SYSTEM \"" + secret.Url() +
                 L"\">]><kt><v>&s;</v></kt>"},
            {"external parameter entity to a local file",
             L"<!DOCTYPE kt [<!ENTITY % s SYSTEM \"" + secret.Url() + L"\">%s;]><kt><v/></kt>"},
            {"external DTD from a local file",
             L"<!DOCTYPE kt SYSTEM \"" + secret.Url() + L"\"><kt><v>x</v></kt>"},
            {"external entity by HTTP",
             L"<!DOCTYPE kt [<!ENTITY s SYSTEM \"" + listener.Url(L"/entity") +
                 L"\">]><kt><v>&s;</v></kt>"},
            {"external DTD by HTTP",
             L"<!DOCTYPE kt PUBLIC \"-//Q//DTD kt//EN\" \"" + listener.Url(L"/kt.dtd") +
                 L"\"><kt/>"},
            {"external parameter entity by HTTP",
             L"<!DOCTYPE kt [<!ENTITY % p SYSTEM \"" + listener.Url(L"/p") + L"\">%p;]><kt/>"},
            {"billion laughs", laughs},
            {"a document type declaration", L"<!DOCTYPE kt><kt><v>x</v></kt>"},
            {"an internal entity", L"<!DOCTYPE kt [<!ENTITY x \"1\">]><kt><v>&x;</v></kt>"},
            {"100,000-deep nesting", L"<kt>" + Repeat(L"<v>", 100000) + Repeat(L"</v>", 100000) +
                                          L"</kt>"},
            {"deeper than the limit by one",
             Repeat(L"<v>", static_cast<std::size_t>(kMaxDocumentDepth) + 1) +
                 Repeat(L"</v>", static_cast<std::size_t>(kMaxDocumentDepth) + 1)},
        };
    }

    SecretFile secret;
    LoopbackListener listener;
};

TEST_F(HostileDocuments, RefusedFromMemoryStringAndFile) {
    for (const HostileCase& c : Cases()) {
        // As UTF-16 bytes in memory, as a wide string, and as a file.
        std::vector<std::uint8_t> memory = {0xFF, 0xFE};  // UTF-16 little-endian
        for (const wchar_t ch : c.text) {
            memory.push_back(static_cast<std::uint8_t>(ch & 0xFF));
            memory.push_back(static_cast<std::uint8_t>((ch >> 8) & 0xFF));
        }
        ExpectRefused(c, [&](ktDocXmlParser& p) { return p.ParseMemory(memory.data(), memory.size()); });
        ExpectRefused(c, [&](ktDocXmlParser& p) { return p.ParseString(c.text); });
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / "qb_hostile_document.xml";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(memory.data()), static_cast<std::streamsize>(memory.size()));
        ExpectRefused(c, [&](ktDocXmlParser& p) { return p.ParseFile(wxString(path.wstring())); });
        std::filesystem::remove(path);
    }
    EXPECT_EQ(listener.Connections(), 0);
}

TEST_F(HostileDocuments, NestingUpToTheLimitIsRead) {
    const std::size_t depth = static_cast<std::size_t>(kMaxDocumentDepth);
    ktDoc document;
    ktDocXmlParser parser(&document);
    EXPECT_TRUE(parser.ParseString(Repeat(L"<v>", depth) + Repeat(L"</v>", depth)))
        << Readable(parser.ErrorText());
}

TEST_F(HostileDocuments, TooLargeFilesAreRefusedBeforeReading) {
    // A sparse file: large on paper, nothing on disk.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "qb_hostile_document_large.xml";
    std::ofstream(path) << "<kt/>";
    std::filesystem::resize_file(path, kMaxDocumentBytes + 1);
    ktDoc document;
    ktDocXmlParser parser(&document);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(parser.ParseFile(wxString(path.wstring())));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
              kSecondsAllowed);
    EXPECT_NE(parser.ErrorText().Find("too large"), wxNOT_FOUND) << Readable(parser.ErrorText());
    std::filesystem::remove(path);
}

TEST_F(HostileDocuments, MathMLOfStoredExpressionsIsHeldToTheSameRules) {
    const std::wstring cases[] = {
        L"<!DOCTYPE math [<!ENTITY s SYSTEM \"" + secret.Url() + L"\">]><math><ci>&s;</ci></math>",
        L"<!DOCTYPE math [<!ENTITY s SYSTEM \"" + listener.Url(L"/m") +
            L"\">]><math><ci>&s;</ci></math>",
        L"<!DOCTYPE math PUBLIC \"-//W3C//DTD MathML 2.0//EN\" \"" + listener.Url(L"/mathml2.dtd") +
            L"\"><math><cn>1</cn></math>",
        L"<!DOCTYPE math [<!ENTITY a \"lol\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
        L"<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
        L"<math><ci>&d;</ci></math>",
        Repeat(L"<mrow>", 5000) + Repeat(L"</mrow>", 5000),
    };
    for (const std::wstring& mathml : cases) {
        ktDoc document;
        ktDocXmlParser parser(&document);
        parser.StoreExpression("v", SymExpression(SymScalar(42)));
        // The document is well-formed; only the stored expression's text is hostile.
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(parser.ParseString(L"<kt><symscalar name=\"v\" evaluate=\"0\"><![CDATA[" +
                                       mathml + L"]]></symscalar></kt>"))
            << Readable(parser.ErrorText());
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                  kSecondsAllowed);
        EXPECT_TRUE(parser.GetExpression("v").IsEmpty()) << "stored empty, the old value replaced";
    }
    EXPECT_EQ(listener.Connections(), 0);
}

TEST_F(HostileDocuments, TypesetValuesOfAnnotationsAreHeldToTheSameRules) {
    const std::wstring cases[] = {
        L"<!DOCTYPE math [<!ENTITY s SYSTEM \"" + secret.Url() + L"\">]><math><mi>&s;</mi></math>",
        L"<!DOCTYPE math PUBLIC \"-//W3C//DTD MathML 2.0//EN\" \"" + listener.Url(L"/mathml2.dtd") +
            L"\"><math><mi>a</mi></math>",
        L"<!DOCTYPE math [<!ENTITY a \"lol\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
        L"<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
        L"<math><mi>&d;</mi></math>",
        L"<math>" + Repeat(L"<mrow>", 5000) + Repeat(L"</mrow>", 5000) + L"</math>",
    };
    for (const std::wstring& mathml : cases) {
        ktDoc document;
        ktDocXmlParser parser(&document);
        RegisterItemElementHandlers(parser);
        const auto start = std::chrono::steady_clock::now();
        // The document is well-formed; only the typeset value's text is hostile.
        ASSERT_TRUE(parser.ParseString(L"<kt><annotation name=\"value\" angle_mode=\"1\"><![CDATA[" + mathml +
                                       L"]]></annotation></kt>"))
            << Readable(parser.ErrorText());
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                  kSecondsAllowed);
        // Stored, but empty: the enclosing item shows an empty formula.
        MUIRef value;
        int angleMode = 0;
        ASSERT_TRUE(parser.FindAnnotation(wxS("value"), value, angleMode));
        EXPECT_EQ(angleMode, 1);
        ASSERT_TRUE(value);
        EXPECT_EQ(value->ToMathML().find(L"TOPSECRET"), std::wstring::npos);
        EXPECT_EQ(value->ToMathML().find(L"lol"), std::wstring::npos);
    }
    EXPECT_EQ(listener.Connections(), 0);
}

}  // namespace test_hostile_documents
}  // namespace qb
