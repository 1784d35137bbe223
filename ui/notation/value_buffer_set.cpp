/*
 * Looks up, shares and retires typeset images held in four tables: by value serial, by
 * description, by name key and by text key. Store, Replace and Drop change the serial table and
 * report each change to Hold, whose counts answer IsShared and tell PruneDescribed which described
 * images are still in use. Names and texts have no such count, so their tables are emptied whole
 * when full.
 */
#include "ui/notation/value_buffer_set.h"

#include "ui/notation/image_buffer.h"

namespace qb {

ktValueBufferSet::ktValueBufferSet(ViewTransform* transform)
    : zoomHandler_(std::make_shared<ZoomHandler>(this)),
      valueHandler_(std::make_shared<ValueHandler>(this)) {
    if (transform != nullptr) transform->AddHandler(zoomHandler_);
}

std::shared_ptr<ktImageBuffer> ktValueBufferSet::Find(const ktValuePtr& value) const {
    const auto found = images_.find(value.Serial());
    return found == images_.end() ? nullptr : found->second;
}

void ktValueBufferSet::Store(std::shared_ptr<ktImageBuffer> image, const ktValuePtr& value) {
    if (!value) return;
    const ktImageBuffer* held = image.get();
    // Counted only when the serial was new; otherwise the earlier image stays and its count must
    // not rise.
    if (images_.emplace(value.Serial(), std::move(image)).second) Hold(held, 1);
    value.AddListener(valueHandler_);
}

void ktValueBufferSet::Replace(std::shared_ptr<ktImageBuffer> image, const ktValuePtr& value) {
    const auto found = images_.find(value.Serial());
    if (found == images_.end()) {
        Store(std::move(image), value);
        return;
    }
    // With the same image on both sides, a count of 1 is erased here and made again at 1 by the
    // next call.
    Hold(found->second.get(), -1);
    Hold(image.get(), 1);
    found->second = std::move(image);
}

bool ktValueBufferSet::IsShared(const ktImageBuffer* image) const {
    const auto found = holders_.find(image);
    return found != holders_.end() && found->second > 1;
}

void ktValueBufferSet::Drop(int serial) {
    const auto found = images_.find(serial);
    // Clear leaves the listener on the values, so one may die after its entry has gone.
    if (found == images_.end()) return;
    Hold(found->second.get(), -1);
    images_.erase(found);
}

void ktValueBufferSet::Hold(const ktImageBuffer* image, int change) {
    // A missing image starts at 0, so its first holder brings it to 1.
    int& count = holders_[image];
    count += change;
    if (count <= 0) holders_.erase(image);
}

std::vector<std::shared_ptr<ktImageBuffer>> ktValueBufferSet::FindDescribed(const std::wstring& description) const {
    std::vector<std::shared_ptr<ktImageBuffer>> found;
    const auto [first, last] = described_.equal_range(description);
    for (auto it = first; it != last; ++it) found.push_back(it->second);
    return found;
}

void ktValueBufferSet::StoreDescribed(const std::wstring& description, std::shared_ptr<ktImageBuffer> image) {
    if (!image) return;
    // Keeps one description per image; the search is by pointer because the table is keyed by
    // description.
    ForgetDescription(image.get());
    described_.emplace(description, std::move(image));
    PruneDescribed();
}

void ktValueBufferSet::ForgetDescription(const ktImageBuffer* image) {
    for (auto it = described_.begin(); it != described_.end(); ++it) {
        if (it->second.get() != image) continue;
        described_.erase(it);
        return;
    }
}

void ktValueBufferSet::PruneDescribed() {
    // Room for every live value and as many again from the values of the last step.
    constexpr std::size_t kSpare = 64;
    // With 10 live values, the 85th described image starts a sweep. An image filed before any
    // value holds it can go in that same sweep.
    if (described_.size() <= 2 * images_.size() + kSpare) return;
    for (auto it = described_.begin(); it != described_.end();) {
        if (holders_.count(it->second.get()) == 0) it = described_.erase(it);
        else ++it;
    }
}

std::shared_ptr<ktImageBuffer> ktValueBufferSet::FindName(const std::wstring& key) const {
    const auto found = names_.find(key);
    return found == names_.end() ? nullptr : found->second;
}

namespace {

// Beyond what any figure shows: a table this full holds mostly pictures of texts gone.
constexpr std::size_t kMaxKeptPictures = 4096;

}  // namespace

void ktValueBufferSet::StoreName(const std::wstring& key, std::shared_ptr<ktImageBuffer> image) {
    if (names_.size() >= kMaxKeptPictures) names_.clear();
    names_.emplace(key, std::move(image));
}

const ktTextPicture* ktValueBufferSet::FindText(const std::wstring& key) const {
    const auto found = texts_.find(key);
    return found == texts_.end() ? nullptr : &found->second;
}

const ktTextPicture& ktValueBufferSet::StoreText(const std::wstring& key, ktTextPicture picture) {
    if (texts_.size() >= kMaxKeptPictures) texts_.clear();
    // Overwrites, unlike StoreName, so an entry first stored with only its extent can gain its
    // picture later.
    return texts_.insert_or_assign(key, std::move(picture)).first->second;
}

}  // namespace qb
