#include "repository/model/repository_objects.h"

#include <cstring>

#include <wx/log.h>
#include <wx/mstream.h>

namespace qb {

void ktRepositoryFigure::SetClipboardData(const void* bytes, std::size_t length) {
    const auto* first = static_cast<const unsigned char*>(bytes);
    clipboardData.assign(first, first + length);
}

namespace {

bool ReadHexDigits(const wxString& digits, unsigned long& code) {
    for (const wxUniChar c : digits)
        if (!wxIsxdigit(c)) return false;
    return digits.ToULong(&code, 16);
}

bool IsUnsafeControl(unsigned long code) { return code < 0x20 && code != '\t' && code != '\n' && code != '\r'; }

}  // namespace

wxString DecodeCharacterReferences(const wxString& text, bool* badReference) {
    constexpr std::size_t kReferenceLength = 7;
    if (text.length() < kReferenceLength) return text;
    wxString decoded;
    decoded.reserve(text.length());
    std::size_t i = 0;
    for (; i + kReferenceLength <= text.length(); ++i) {
        if (text[i] == '&' && text[i + 1] == '#' && text[i + 2] == 'x' && text[i + 6] == ';') {
            unsigned long code = 0;
            if (!ReadHexDigits(text.substr(i + 3, 3), code)) {
                if (badReference) *badReference = true;
            } else if (IsUnsafeControl(code)) {
                decoded += text.substr(i, kReferenceLength);
            } else {
                decoded += wxUniChar(static_cast<wxUint32>(code));
            }
            i += kReferenceLength - 1;
            continue;
        }
        decoded += text[i];
    }
    decoded += text.substr(i);
    return decoded;
}

bool DecodeFigureTexts(ktRepositoryFigure& figure) {
    bool badReference = false;
    figure.name = DecodeCharacterReferences(figure.name, &badReference);
    figure.header = DecodeCharacterReferences(figure.header, &badReference);
    figure.footer = DecodeCharacterReferences(figure.footer, &badReference);
    return !badReference;
}

bool ReadPngSize(const std::vector<unsigned char>& bytes, int& width, int& height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The signature, then the IHDR chunk: length (4), type (4), width (4), height (4).
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return false;
    const auto readBigEndian = [&](std::size_t at) {
        return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
               (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
    };
    const std::uint32_t w = readBigEndian(16);
    const std::uint32_t h = readBigEndian(20);
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

wxImage DecodePng(const std::vector<unsigned char>& bytes) {
    int width = 0, height = 0;
    if (!ReadPngSize(bytes, width, height) || width > kMaxPictureSide || height > kMaxPictureSide) return wxImage();
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    // A damaged picture is an empty one here; the toolkit's log would pop up its own words.
    wxLogNull quiet;
    wxImage image;
    if (!image.LoadFile(stream, wxBITMAP_TYPE_PNG)) return wxImage();
    return image;
}

std::vector<unsigned char> EncodePng(const wxImage& image) {
    if (!image.IsOk()) return {};
    wxMemoryOutputStream stream;
    wxLogNull quiet;
    if (!image.SaveFile(stream, wxBITMAP_TYPE_PNG)) return {};
    std::vector<unsigned char> bytes(stream.GetLength());
    if (!bytes.empty()) stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

}  // namespace qb
