#pragma once

// ktImageManager: the process-wide picture cache. Picture items hold no pixels, only a key
// into this cache, which keeps every picture loaded during the program run together with
// its encoded form (so a document can be saved with the picture embedded) and one rotated
// copy. Keys are never reused and entries live until Release (program exit).
//
// The document layer does not link the toolkit's image classes, so the pixels are opaque
// here (ktCachedImage) and the work on them (reading any image format, writing PNG,
// rotating) is done by an image codec the program installs at start-up (the toolkit's one
// lives in doc/items/gui). Without a codec every add fails with a clear error.
//
// Pictures are outside input (files, the clipboard, Base64 text inside documents), so the
// cache refuses encoded data above kMaximumDataBytes and images above kMaximumSide pixels
// per side or kMaximumPixels in total, and never builds an entry around bytes that are no
// readable image. The size is read from the picture's header before anything is decoded
// (CheckDeclaredSize), so an oversized picture costs neither the memory nor the time of
// its pixels. GUI thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>

#include "doc/items/boxes/picture_header.h"
#include "doc/items/display/display_values.h"

namespace qb {

// A picture's pixels, as the codec made them.
class ktCachedImage {
  public:
    virtual ~ktCachedImage() = default;
    virtual bool IsOk() const = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // Whether the pixels carry their own opacity.
    virtual bool HasAlpha() const = 0;
    // The transparent colour, when the image has one.
    virtual bool HasMask() const = 0;
    virtual ktColour GetMaskColour() const = 0;
    virtual void SetMaskColour(const ktColour& colour) = 0;
};

using ktCachedImagePtr = std::shared_ptr<ktCachedImage>;

class ktImageCodec {
  public:
    virtual ~ktImageCodec() = default;
    // The image in the bytes, of any type the codec reads (the first image of the data);
    // null when they hold no readable image.
    virtual ktCachedImagePtr Decode(const std::vector<unsigned char>& bytes) const = 0;
    // The PNG encoding; empty when the image cannot be written.
    virtual std::vector<unsigned char> EncodePng(const ktCachedImage& image) const = 0;
    // A copy turned by `degrees` counter-clockwise about its centre; the uncovered
    // corners are transparent.
    virtual ktCachedImagePtr Rotate(const ktCachedImage& image, int degrees) const = 0;
    // A blank (white) image of the size.
    virtual ktCachedImagePtr MakeBlank(int width, int height) const = 0;
};

class ktImageManager {
  public:
    static constexpr std::size_t kMaximumDataBytes = 64u * 1024u * 1024u;
    static constexpr int kMaximumSide = 16384;
    static constexpr long long kMaximumPixels = 64LL * 1024 * 1024;

    // The instance, created on first use.
    static ktImageManager& Get();
    // Deletes the instance (program exit); images callers still hold stay valid.
    static void Release();

    // The codec every instance uses; the program installs it once.
    static void SetCodec(std::shared_ptr<const ktImageCodec> codec);
    static std::shared_ptr<const ktImageCodec> GetCodec();
    // The local time "%H:%M:%S" that starts every key; tests fix it.
    static void SetClock(std::function<wxString()> clock);

    // Reads the size the picture in the bytes declares, without decoding it. False, with a
    // translated sentence for the user in `error`, when the bytes are no picture of a
    // format whose size can be read, or when the size is above the caps (the sentence
    // names them). Every reader of outside pictures asks this before it decodes.
    static bool CheckDeclaredSize(const unsigned char* bytes, std::size_t count, ktPictureHeader& header,
                                  wxString& error);
    // Whether a read header is above the caps, and the words that say so ("it declares W x H
    // pixels, and a picture may have at most ..."), naming the caps.
    static bool IsTooLarge(const ktPictureHeader& header);
    static wxString DescribeTooLarge(const ktPictureHeader& header);
    // The bytes of a picture file no larger than kMaximumDataBytes; false, with a sentence
    // in `error`, when it is missing, no regular file, unreadable or too large.
    static bool ReadFileBytes(const wxString& path, std::vector<unsigned char>& bytes, wxString& error);

    virtual ~ktImageManager() = default;

    // False for an empty key.
    bool Contains(const wxString& key) const;
    // Loads an image file (any type the codec reads); its data is the file's bytes in
    // Base64 and its source the path. Empty key, nothing stored, on failure.
    wxString AddFile(const wxString& path);
    // Stores a copy of the image made by writing it as PNG and reading that back; its
    // data is those PNG bytes in Base64, its source empty. Empty key on failure.
    wxString AddImage(const ktCachedImage& image);
    // Decodes the Base64 text and reads the bytes as an image; the entry keeps the text
    // as its data and the given source. Empty key, nothing stored, when the text decodes
    // to nothing or to bytes that are no readable image.
    // With a wanted key (the one a file gave the picture), an entry of the same data under
    // that key is shared and a free key is taken, so that opening and saving a document
    // again writes the same key.
    wxString AddBase64(const wxString& data, const wxString& source, const wxString& wantedKey = wxString());
    // A blank image of the size (a picture whose file and data are both gone). Empty key
    // when the size is not positive or above the caps. Stored under the wanted key when
    // one is given and free: a picture read from a file keeps the key the file gave it, so
    // that opening and saving the file again writes the same text.
    wxString AddBlank(int width, int height, const wxString& wantedKey = wxString());

    // Null when the key is not in the cache; angle 0 gives the stored image, any other
    // angle the rotated copy (one per entry: another angle replaces it).
    ktCachedImagePtr GetImage(const wxString& key, int angle = 0);
    // Empty for a key not in the cache.
    wxString GetSource(const wxString& key) const;
    // The entry's Base64 data; an entry without data gets the PNG encoding of its image
    // first. A static empty text for a key not in the cache.
    const wxString& GetData(const wxString& key);

    // Why the last failed add failed (translated, for the user); empty after a success.
    const wxString& GetLastError() const { return lastError_; }
    std::size_t GetCount() const { return entries_.size(); }
    // How many rotated copies were made (the rotation is costly; tests watch it).
    int GetRotationCount() const { return rotations_; }

  private:
    struct Entry {
        ktCachedImagePtr image;
        ktCachedImagePtr rotated;
        int rotation = 0;
        wxString data;
        wxString source;
    };

    ktImageManager() = default;
    // Checks the image the codec answered; false (with the error set) for none or one
    // above the caps.
    bool AcceptImage(const ktCachedImagePtr& image);
    // The header check, then the codec; null (with the error set) when either refuses.
    ktCachedImagePtr DecodeChecked(const ktImageCodec& codec, const std::vector<unsigned char>& bytes);
    const ktImageCodec* RequireCodec();
    // Under the wanted key when it is given and free, else under a new one.
    wxString Enter(Entry entry, const wxString& wantedKey = wxString());

    int counter_ = 0;
    int rotations_ = 0;
    std::map<wxString, Entry> entries_;
    wxString lastError_;
};

}  // namespace qb
