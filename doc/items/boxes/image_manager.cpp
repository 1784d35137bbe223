// The picture cache: entries by key, their encoded data and one rotated copy each.

#include "doc/items/boxes/image_manager.h"

#include <utility>

#include <wx/datetime.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include "doc/codec/base64.h"

namespace qb {

namespace {

// Keeps decoded pictures in a map by text key, next to their encoded text and one rotated copy. An
// add gets its picture from the installed codec, has its size checked and ends in Enter, which
// stores the entry and picks the key; a refused add leaves its reason in the shared last error and
// returns an empty key. GetImage and GetData fill in the rotated copy and missing encoded text on
// demand. The instance, the codec and the clock live in separate statics, so releasing the cache
// keeps the other two installed. A codec must be set before the first add.
std::unique_ptr<ktImageManager>& ImageManagerInstance() {
    static std::unique_ptr<ktImageManager> instance;
    return instance;
}

std::shared_ptr<const ktImageCodec>& ImageCodecSlot() {
    static std::shared_ptr<const ktImageCodec> codec;
    return codec;
}

std::function<wxString()>& ImageClockSlot() {
    static std::function<wxString()> clock;
    return clock;
}

wxString ImageKeyTime() {
    const std::function<wxString()>& clock = ImageClockSlot();
    return clock ? clock() : wxDateTime::Now().Format(wxS("%H:%M:%S"));
}

wxString EncodeImageBytes(const std::vector<unsigned char>& bytes) {
    return Base64::EncodeBytes(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

// `error` is written only on failure. After a short read `bytes` keeps its full length, so callers
// must go by the returned value, not by the vector.
bool ktImageManager::ReadFileBytes(const wxString& path, std::vector<unsigned char>& bytes, wxString& error) {
    if (!wxFileName::FileExists(path)) {
        error = wxString::Format(wxGetTranslation(wxS("The picture file \"%s\" does not exist.")), path);
        return false;
    }
    wxFFile file(path, wxS("rb"));
    // A file that did not open and one whose length cannot be told both end up as wxInvalidOffset,
    // so one test covers them.
    const wxFileOffset length = file.IsOpened() ? file.Length() : wxInvalidOffset;
    if (length == wxInvalidOffset) {
        error = wxString::Format(wxGetTranslation(wxS("The picture file \"%s\" cannot be read.")), path);
        return false;
    }
    // Tested before the resize, so an oversized file allocates nothing: 67108864 bytes pass,
    // 67108865 are refused. The invalid offset is already gone, so the cast to unsigned meets no
    // negative length.
    if (static_cast<unsigned long long>(length) > ktImageManager::kMaximumDataBytes) {
        error = wxString::Format(wxGetTranslation(wxS("The picture file \"%s\" is too large.")), path);
        return false;
    }
    bytes.resize(static_cast<std::size_t>(length));
    // An empty file skips the read and succeeds with no bytes; whether that is a picture is left
    // to the caller.
    if (length > 0 && file.Read(bytes.data(), bytes.size()) != bytes.size()) {
        error = wxString::Format(wxGetTranslation(wxS("The picture file \"%s\" cannot be read.")), path);
        return false;
    }
    return true;
}

bool ktImageManager::CheckDeclaredSize(const unsigned char* bytes, std::size_t count, ktPictureHeader& header,
                                       wxString& error) {
    if (!ReadPictureHeader(bytes, count, header)) {
        error = wxGetTranslation(wxS("The data is not a picture that can be read."));
        return false;
    }
    if (IsTooLarge(header)) {
        error = wxString::Format(wxGetTranslation(wxS("The picture is too large: %s.")), DescribeTooLarge(header));
        return false;
    }
    return true;
}

// The caps themselves are allowed, and the pixel cap bites well before both sides reach theirs:
// 16384 x 4096 is exactly 67108864 pixels and passes, while 16384 x 16384 has two permitted sides
// but four times the permitted pixels.
bool ktImageManager::IsTooLarge(const ktPictureHeader& header) {
    return header.width > kMaximumSide || header.height > kMaximumSide || header.pixels > kMaximumPixels;
}

wxString ktImageManager::DescribeTooLarge(const ktPictureHeader& header) {
    return wxString::Format(
        wxGetTranslation(wxS("it declares %lld x %lld pixels, and a picture may have at most %d pixels a side and "
                             "%lld pixels in all")),
        header.width, header.height, kMaximumSide, kMaximumPixels);
}

ktImageManager& ktImageManager::Get() {
    std::unique_ptr<ktImageManager>& instance = ImageManagerInstance();
    // The constructor is private, which rules out std::make_unique here.
    if (!instance) instance.reset(new ktImageManager());
    return *instance;
}

// References obtained from Get or GetData dangle after this. A later Get starts an empty cache
// with its key counter back at 0.
void ktImageManager::Release() { ImageManagerInstance().reset(); }

void ktImageManager::SetCodec(std::shared_ptr<const ktImageCodec> codec) { ImageCodecSlot() = std::move(codec); }

std::shared_ptr<const ktImageCodec> ktImageManager::GetCodec() { return ImageCodecSlot(); }

void ktImageManager::SetClock(std::function<wxString()> clock) { ImageClockSlot() = std::move(clock); }

// Enter never stores an empty key, so the first test only spares the lookup.
bool ktImageManager::Contains(const wxString& key) const {
    return !key.empty() && entries_.find(key) != entries_.end();
}

// The pointer is borrowed from the slot and holds only until SetCodec replaces the codec; use it
// within the call and don't store it.
const ktImageCodec* ktImageManager::RequireCodec() {
    const ktImageCodec* codec = ImageCodecSlot().get();
    if (codec == nullptr) lastError_ = wxGetTranslation(wxS("No picture reader is available."));
    return codec;
}

ktCachedImagePtr ktImageManager::DecodeChecked(const ktImageCodec& codec, const std::vector<unsigned char>& bytes) {
    ktPictureHeader header;
    if (!CheckDeclaredSize(bytes.data(), bytes.size(), header, lastError_)) return nullptr;
    ktCachedImagePtr image = codec.Decode(bytes);
    if (!image) lastError_ = wxGetTranslation(wxS("The data is not a picture that can be read."));
    return image;
}

// Measures the image actually produced, since the header check saw only the declared size. For
// AddBlank, which has no header, this is the only look at the codec's result.
bool ktImageManager::AcceptImage(const ktCachedImagePtr& image) {
    if (!image || !image->IsOk()) {
        lastError_ = wxGetTranslation(wxS("The data is not a picture that can be read."));
        return false;
    }
    const long long width = image->GetWidth();
    const long long height = image->GetHeight();
    if (width > kMaximumSide || height > kMaximumSide || width * height > kMaximumPixels) {
        lastError_ = wxGetTranslation(wxS("The picture is too large."));
        return false;
    }
    return true;
}

wxString ktImageManager::Enter(Entry entry, const wxString& wantedKey) {
    wxString key = wantedKey;
    // The counter moves only for an entry that is stored, so keys stay dense; a key some
    // entry already took under its wanted key is passed over.
    while (key.empty() || entries_.count(key) != 0) {
        // With the counter at 10 and the clock at 14:05:09 the key is "14:05:09:0000000a"; if that
        // is taken, the next try ends in 0000000b. The counter tells apart pictures added within
        // one second.
        key = wxString::Format(wxS("%s:%08x"), ImageKeyTime(), static_cast<unsigned>(counter_));
        ++counter_;
    }
    entries_[key] = std::move(entry);
    lastError_.clear();
    return key;
}

wxString ktImageManager::AddFile(const wxString& path) {
    const ktImageCodec* codec = RequireCodec();
    if (codec == nullptr) return {};
    std::vector<unsigned char> bytes;
    if (!ReadFileBytes(path, bytes, lastError_)) return {};
    Entry entry;
    entry.image = DecodeChecked(*codec, bytes);
    if (!entry.image || !AcceptImage(entry.image)) return {};
    // The file's own bytes are encoded, not a fresh PNG, so the embedded picture keeps its
    // original format.
    entry.data = EncodeImageBytes(bytes);
    entry.source = path;
    return Enter(std::move(entry));
}

wxString ktImageManager::AddImage(const ktCachedImage& image) {
    const ktImageCodec* codec = RequireCodec();
    if (codec == nullptr) return {};
    // The round trip through PNG makes the copy the cache owns and the data it saves.
    const std::vector<unsigned char> png = image.IsOk() ? codec->EncodePng(image) : std::vector<unsigned char>();
    // Covers both an image that is not OK and an encoder that gave nothing.
    if (png.empty()) {
        lastError_ = wxGetTranslation(wxS("The picture cannot be stored."));
        return {};
    }
    Entry entry;
    entry.image = DecodeChecked(*codec, png);
    if (!entry.image || !AcceptImage(entry.image)) return {};
    entry.data = EncodeImageBytes(png);
    return Enter(std::move(entry));
}

wxString ktImageManager::AddBase64(const wxString& data, const wxString& source, const wxString& wantedKey) {
    const ktImageCodec* codec = RequireCodec();
    if (codec == nullptr) return {};
    if (!wantedKey.empty()) {
        const auto found = entries_.find(wantedKey);
        // Compares the encoded text, so a match skips decoding altogether and the existing entry
        // keeps its own source. With different text under that key the add goes on and Enter makes
        // a new key, so callers must use the returned key, not the one they asked for.
        if (found != entries_.end() && found->second.image && found->second.data == data) return wantedKey;
    }
    // The longest unbroken Base64 text of permitted data: 67108864 / 3 gives 22369621 full groups,
    // times 4 is 89478484, and the last 4 characters hold the one byte left over. The bound also
    // keeps the length within int for the casts below.
    if (data.length() > kMaximumDataBytes / 3 * 4 + 4) {
        lastError_ = wxGetTranslation(wxS("The picture is too large."));
        return {};
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(Base64::DecodedLength(static_cast<int>(data.length()))));
    // Goes in as the buffer's capacity and comes back as the number of bytes decoded; the resize
    // below then cuts the unused tail before the codec sees it.
    int size = static_cast<int>(bytes.size());
    if (bytes.empty() || !Base64::Decode(data, bytes.data(), &size) || size <= 0) {
        lastError_ = wxGetTranslation(wxS("The picture data cannot be decoded."));
        return {};
    }
    bytes.resize(static_cast<std::size_t>(size));
    Entry entry;
    entry.image = DecodeChecked(*codec, bytes);
    if (!entry.image || !AcceptImage(entry.image)) return {};
    // Keeping the given text rather than encoding again is what lets a later add of the same text
    // match under its key.
    entry.data = data;
    entry.source = source;
    return Enter(std::move(entry), wantedKey);
}

wxString ktImageManager::AddBlank(int width, int height, const wxString& wantedKey) {
    const ktImageCodec* codec = RequireCodec();
    if (codec == nullptr) return {};
    // The size comes from a file: check it before anything is allocated.
    if (width <= 0 || height <= 0 || width > kMaximumSide || height > kMaximumSide ||
        static_cast<long long>(width) * height > kMaximumPixels) {
        lastError_ = wxGetTranslation(wxS("The picture is too large."));
        return {};
    }
    Entry entry;
    // The entry's data stays empty; GetData makes the PNG if it is ever asked for.
    entry.image = codec->MakeBlank(width, height);
    if (!AcceptImage(entry.image)) return {};
    return Enter(std::move(entry), wantedKey);
}

ktCachedImagePtr ktImageManager::GetImage(const wxString& key, int angle) {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return nullptr;
    Entry& entry = found->second;
    if (angle == 0 || !entry.image) return entry.image;
    // Asking for 45, 45, 90, 45 rotates three times, as only the latest angle is kept. Angles are
    // compared as given, so 360 makes a copy of its own. A null result is tried again at the next
    // call.
    if (!entry.rotated || entry.rotation != angle) {
        const ktImageCodec* codec = ImageCodecSlot().get();
        // Without a codec the caller gets the unrotated picture rather than none.
        if (codec == nullptr) return entry.image;
        // Turns the stored image, never the previous copy, so resampling losses don't add up.
        // Callers holding the old copy keep it alive through their shared pointer.
        entry.rotated = codec->Rotate(*entry.image, angle);
        entry.rotation = angle;
        ++rotations_;
    }
    return entry.rotated;
}

wxString ktImageManager::GetSource(const wxString& key) const {
    const auto found = entries_.find(key);
    return found == entries_.end() ? wxString() : found->second.source;
}

// The reference points into the map entry; std::map leaves it valid when other pictures are added.
const wxString& ktImageManager::GetData(const wxString& key) {
    static const wxString kNoImageData;
    const auto found = entries_.find(key);
    if (found == entries_.end()) return kNoImageData;
    Entry& entry = found->second;
    // The encoding is stored in the entry, so it is made once. Without a codec the text stays
    // empty and a later call tries again.
    if (entry.data.empty() && entry.image && entry.image->IsOk()) {
        // PNG, so the data can be read back (raw pixels without a size could not).
        if (const ktImageCodec* codec = ImageCodecSlot().get()) entry.data = EncodeImageBytes(codec->EncodePng(*entry.image));
    }
    return entry.data;
}

}  // namespace qb
