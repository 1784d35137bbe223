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
    images_.emplace(value.Serial(), std::move(image));
    value.AddListener(valueHandler_);
}

std::shared_ptr<ktImageBuffer> ktValueBufferSet::FindName(const std::wstring& key) const {
    const auto found = names_.find(key);
    return found == names_.end() ? nullptr : found->second;
}

void ktValueBufferSet::StoreName(const std::wstring& key, std::shared_ptr<ktImageBuffer> image) {
    constexpr std::size_t kMaxNames = 4096;
    if (names_.size() >= kMaxNames) names_.clear();
    names_.emplace(key, std::move(image));
}

}  // namespace qb
