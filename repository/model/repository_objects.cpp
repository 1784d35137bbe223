/*
 * Converts a figure's texts and pictures between the form they are stored or sent in and the form
 * the program uses. Name, header and footer go through one reference decoder, which copies other
 * text unchanged and reports bad references through a flag. Pictures have their header read before
 * any pixel is decoded, and both picture directions answer a failure with an empty result.
 */
#include "repository/model/repository_objects.h"


#include <wx/log.h>
#include <wx/mstream.h>

#include "doc/items/boxes/picture_header.h"

namespace qb {

void ktRepositoryFigure::SetClipboardData(const void* bytes, std::size_t length) {
    const auto* first = static_cast<const unsigned char*>(bytes);
    clipboardData.assign(first, first + length);
}

namespace {

// ToULong alone would also accept a sign or a prefix, as in "+41" or "0x4", so each character is
// checked first.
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
    // Running only while seven characters remain keeps text[i + 6] in range; the tail is copied
    // after the loop. In "A&#x041;B" the reference at 1 gives "A", i moves on to 8, and "B" is the
    // tail.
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
            // The loop's ++i adds the seventh step. Decoded characters are not scanned again, so
            // "&#x026;#x041;" ends as "&#x041;".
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
    // The one header reader every picture reader shares, held to the PNG the gallery stores.
    ktPictureHeader header;
    // The upper limit keeps the casts below from overflowing int.
    if (!ReadPictureHeader(bytes.data(), bytes.size(), header) || header.format != ktPictureFormat::kPng ||
        header.width > 0x7fffffff || header.height > 0x7fffffff)
        return false;
    width = static_cast<int>(header.width);
    height = static_cast<int>(header.height);
    return true;
}

wxImage DecodePng(const std::vector<unsigned char>& bytes) {
    int width = 0, height = 0;
    // A short file can declare a huge picture; at the limit the RGB data alone takes 8192 * 8192 *
    // 3 bytes, 192 MiB.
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
