#include "doc/codec/base64.h"

#include <openssl/evp.h>

#include <cstring>
#include <string>
#include <vector>

#include <wx/ffile.h>
#include <wx/log.h>

namespace qb {

namespace {

bool IsBase64AlphabetChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '+' || c == '/';
}

// One complete group of four symbols as the lenient reading sees it: an "=" that
// a later symbol of the group follows counts as the value 0 ("A"), so the group
// handed to the library is always well formed; `padding` is the length of the
// run of "=" that ends the group.
struct Base64Group {
    char symbols[4];
    int padding = 0;
};

// Bytes a group yields: three, but two when it ends in one "=" and one when it
// ends in two. Three or four "=" still give three (zero) bytes.
int Base64GroupByteCount(int padding) {
    if (padding == 1) return 2;
    if (padding == 2) return 1;
    return 3;
}

// The complete groups to decode, up to and including the first padded one.
std::vector<Base64Group> CollectBase64Groups(const char* characters, int count) {
    std::vector<Base64Group> groups;
    Base64Group group;
    int filled = 0;
    int padding = 0;
    for (int i = 0; i < count; ++i) {
        const char c = characters[i];
        if (c == '=') {
            ++padding;
        } else if (IsBase64AlphabetChar(c)) {
            padding = 0;
        } else {
            continue;  // white space, line ends and anything else
        }
        group.symbols[filled++] = c;
        if (filled < 4) continue;
        group.padding = padding;
        // Only the trailing run stays padding; a run of three or four decodes as zeros.
        for (int k = 0; k < 4; ++k) {
            const bool inTrailingRun = k >= 4 - padding && padding <= 2;
            if (group.symbols[k] == '=' && !inTrailingRun) group.symbols[k] = 'A';
        }
        groups.push_back(group);
        filled = 0;
        if (padding > 0) break;
    }
    return groups;  // an incomplete trailing group is dropped
}

}  // namespace

int Base64::EncodedLength(int count) { return count <= 0 ? 0 : (count + 2) / 3 * 4; }

int Base64::DecodedLength(int count) {
    if (count <= 0) return 0;
    return (count / 4 + (count % 4 != 0 ? 1 : 0)) * 3;
}

int Base64::Encode(const unsigned char* bytes, int count, char* buffer, int size) {
    const int required = EncodedLength(count);
    if (buffer == nullptr) return required;
    if (size < required) return 0;
    if (required == 0) return 0;
    // The library terminates its output, which the caller's buffer need not have room for.
    std::vector<unsigned char> encoded(static_cast<size_t>(required) + 1);
    const int written = EVP_EncodeBlock(encoded.data(), bytes, count);
    std::memcpy(buffer, encoded.data(), static_cast<size_t>(written));
    return written;
}

int Base64::DecodeBuffer(const char* characters, int count, unsigned char* buffer, int size) {
    const int required = DecodedLength(count);
    if (buffer == nullptr) return required;
    if (size < required) return 0;
    const std::vector<Base64Group> groups = CollectBase64Groups(characters, count);
    int written = 0;
    for (const Base64Group& group : groups) {
        unsigned char three[4] = {};
        // A well-formed group of four decodes to three bytes (padding as zeros).
        if (EVP_DecodeBlock(three, reinterpret_cast<const unsigned char*>(group.symbols), 4) != 3) {
            break;
        }
        const int take = Base64GroupByteCount(group.padding);
        std::memcpy(buffer + written, three, static_cast<size_t>(take));
        written += take;
    }
    return written;
}

wxString Base64::EncodeBytes(const void* bytes, int count) {
    if (bytes == nullptr || count <= 0) return wxString();
    std::string text(static_cast<size_t>(EncodedLength(count)), '\0');
    const int written = Encode(static_cast<const unsigned char*>(bytes), count, text.data(),
                               static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(written));
    return wxString::FromAscii(text.c_str());
}

wxString Base64::EncodeFile(const wxString& path) {
    wxFFile file;
    {
        wxLogNull quiet;  // an unreadable file is an empty encoding, not a message
        if (!file.Open(path, wxS("rb"))) return wxString();
    }
    std::vector<unsigned char> content;
    unsigned char block[65536];
    for (;;) {
        const size_t got = file.Read(block, sizeof block);
        content.insert(content.end(), block, block + got);
        if (got < sizeof block) break;
    }
    if (file.Error()) return wxString();
    return EncodeBytes(content.data(), static_cast<int>(content.size()));
}

wxString Base64::EncodeText(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return EncodeBytes(utf8.data(), static_cast<int>(utf8.length()));
}

wxString Base64::DecodeText(const wxString& encoded) {
    const wxScopedCharBuffer ascii = encoded.ToAscii();
    const int count = static_cast<int>(ascii.length());
    std::vector<unsigned char> bytes(static_cast<size_t>(DecodedLength(count)) + 1);
    const int written =
        DecodeBuffer(ascii.data(), count, bytes.data(), static_cast<int>(bytes.size()));
    return wxString::FromUTF8(reinterpret_cast<const char*>(bytes.data()),
                              static_cast<size_t>(written));
}

bool Base64::Decode(const wxString& encoded, unsigned char* buffer, int* size) {
    if (buffer == nullptr || size == nullptr) return false;
    const wxScopedCharBuffer ascii = encoded.ToAscii();
    const int count = static_cast<int>(ascii.length());
    if (*size < DecodedLength(count)) return false;
    *size = DecodeBuffer(ascii.data(), count, buffer, *size);
    return true;
}

}  // namespace qb
