#include "doc/codec/md5_digest.h"

#include <openssl/evp.h>

#include <memory>
#include <vector>

#include <wx/log.h>
#include <wx/stream.h>
#include <wx/wfstream.h>

namespace qb {

namespace {

constexpr size_t kMd5ReadBlockSize = 102400;

struct Md5ContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

wxString Md5DigestToHex(const unsigned char* digest, unsigned int length) {
    static const char kHexDigits[] = "0123456789abcdef";
    wxString hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHexDigits[digest[i] >> 4];
        hex += kHexDigits[digest[i] & 15];
    }
    return hex;
}

}  // namespace

wxString MD5OfStream(wxInputStream& stream) {
    if (!stream.IsOk()) return wxString();
    std::unique_ptr<EVP_MD_CTX, Md5ContextDeleter> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) return wxString();
    std::vector<unsigned char> block(kMd5ReadBlockSize);
    size_t total = 0;
    for (;;) {
        stream.Read(block.data(), block.size());
        const size_t got = stream.LastRead();
        total += got;
        if (got > 0 && EVP_DigestUpdate(context.get(), block.data(), got) != 1) return wxString();
        const wxStreamError state = stream.GetLastError();
        if (state == wxSTREAM_EOF) break;
        if (state != wxSTREAM_NO_ERROR) return wxString();  // a read failed before the end
        // A stream may tell its end only on the read after its last whole block: what
        // was read before still has its digest.
        if (got == 0) break;
    }
    // A stream with no bytes at all has no digest: no file check can be made from it.
    if (total == 0) return wxString();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return wxString();
    return Md5DigestToHex(digest, length);
}

wxString FileMD5(const wxString& path) {
    wxLogNull quiet;  // a missing file is an empty digest, not a message
    wxFFileInputStream file(path);
    if (!file.IsOk()) return wxString();
    return MD5OfStream(file);
}

wxString MD5DigestText(const wxString& text) {
    const wxScopedCharBuffer bytes = text.utf8_str();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.length(), digest, &length, EVP_md5(), nullptr) != 1) return wxString();
    return Md5DigestToHex(digest, length);
}

}  // namespace qb
