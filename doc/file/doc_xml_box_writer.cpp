// The writer's elements of boxes: "picture".

#include <cstdint>

#include "doc/file/doc_xml_output_visitor.h"
#include "doc/file/xml_output_stream.h"
#include "doc/items/boxes/picture.h"

namespace qb {

void ktDocXmlOutputVisitor::VisitPicture(ktPicture& item, const ktItemWeakRef& self) {
    if (pass_ == 0) {
        CheckIncluded(item, self);
        return;
    }
    if (!IsWritePass(self, kLabelsPass) || document_ == nullptr) return;
    const ktBoxRect& rect = item.GetRect();
    const ktCachedImagePtr image = item.GetImage();
    const bool hasImage = image && image->IsOk();
    stream_->StartElement(wxS("picture"));
    stream_->WriteAttribute(wxS("x"), rect.x);
    stream_->WriteAttribute(wxS("y"), rect.y);
    stream_->WriteAttribute(wxS("draw_index"), static_cast<std::int32_t>(GetDrawIndex(self)));
    stream_->WriteAttribute(wxS("width"), rect.width);
    stream_->WriteAttribute(wxS("height"), rect.height);
    stream_->WriteAttribute(wxS("source_width"), static_cast<std::int32_t>(hasImage ? image->GetWidth() : 0));
    stream_->WriteAttribute(wxS("source_height"), static_cast<std::int32_t>(hasImage ? image->GetHeight() : 0));
    stream_->WriteAttribute(wxS("path"), item.GetPath());
    stream_->WriteAttribute(wxS("key"), item.GetKey());
    if (hasImage && image->HasMask()) WriteColour(image->GetMaskColour(), wxS("mask"));
    WriteDisplayProperties(item.GetDisplayProperties(), item.GetDisplayKind());
    // Saved files carry the pixels so they open where the source file is missing; undo
    // snapshots and clipboard copies find the image in the running program's cache.
    if (embedPictureData_ && hasImage) stream_->WriteCData(item.GetImageData());
    stream_->EndElement();
}

}  // namespace qb
