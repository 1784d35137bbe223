#pragma once

// Base64 (RFC 4648: "A"-"Z", "a"-"z", "0"-"9", "+", "/", "=" padding, no line
// breaks) for document attributes, embedded pictures and the images exchanged with
// the figure services. The encoding itself is OpenSSL's; what is ours is the
// lenient reading that stored files rely on: characters outside the alphabet are
// skipped, decoding stops after the first padded group of four, and an incomplete
// last group is dropped.
//
// Stateless: usable from any thread.

#include <wx/string.h>

namespace qb {

class Base64 {
public:
    Base64() = delete;

    // Characters needed for `count` bytes: (count + 2) / 3 * 4.
    static int EncodedLength(int count);
    // Bytes a buffer needs to decode `count` characters: (count / 4, plus 1 when
    // count is not a multiple of 4) * 3.
    static int DecodedLength(int count);

    // Encodes `count` bytes into `buffer` (no terminating character). Without a
    // buffer, answers the size needed; a buffer smaller than that gets nothing and
    // the answer is 0. Otherwise answers the characters written.
    static int Encode(const unsigned char* bytes, int count, char* buffer, int size);
    // Decodes `count` characters into `buffer`. Without a buffer, answers the size
    // needed (DecodedLength); a smaller buffer gets nothing and the answer is 0.
    // Otherwise answers the bytes written.
    static int DecodeBuffer(const char* characters, int count, unsigned char* buffer, int size);

    // The encoding of `count` bytes; empty for no bytes.
    static wxString EncodeBytes(const void* bytes, int count);
    // The encoding of a file's whole content; empty when it cannot be read.
    static wxString EncodeFile(const wxString& path);
    // The encoding of the text's UTF-8 form.
    static wxString EncodeText(const wxString& text);
    // The decoded bytes read as UTF-8; empty when they are not valid UTF-8.
    static wxString DecodeText(const wxString& encoded);

    // Decodes an encoded text into a caller's buffer. False, writing nothing, when
    // the buffer is missing or `size` is below DecodedLength of the text's length;
    // otherwise `size` becomes the number of bytes written.
    static bool Decode(const wxString& encoded, unsigned char* buffer, int* size);
};

}  // namespace qb
