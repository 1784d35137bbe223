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

}  // namespace qb
