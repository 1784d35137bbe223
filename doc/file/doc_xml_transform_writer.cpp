// The writer's transform elements, "rotation", "dilation", "reflection" and "translation"
// (pass 11, after every figure their pairs name). The images are ordinary figure items
// written in the earlier passes; the element names the defining item, the pairs and, for
// a rotation or dilation, the angle or factor.

#include "doc/file/doc_xml_output_visitor.h"

#include "doc/file/xml_output_stream.h"
#include "doc/items/transforms.h"
#include "doc/model/results/result.h"

namespace qb {

void ktDocXmlOutputVisitor::WriteTransformedChildren(const ktTransformEntryList& sources,
                                                     const ktTransformEntryList& images) {
    const auto writeList = [this](const ktTransformEntryList& entries, const wxString& type) {
        for (const ktTransformEntry& entry : entries) {
            stream_->StartElement(wxS("transformed_child"));
            // A gone item is written as 0, which names nothing on reading.
            stream_->WriteAttribute(wxS("id"), entry.item.expired() ? std::uint32_t{0} : GetItemId(entry.item));
            stream_->WriteAttribute(wxS("type"), type);
            stream_->WriteAttribute(wxS("explicit_transform"), static_cast<std::int32_t>(entry.flag != 0 ? 1 : 0));
            stream_->EndElement();
        }
    };
    writeList(sources, wxS("source"));
    writeList(images, wxS("transformed"));
}

void ktDocXmlOutputVisitor::WriteTransformElement(const wxString& element, const wxString& reference,
                                                  ktTransform& item, const ktItemWeakRef& self,
                                                  ktCentralTransform* central) {
    if (pass_ == 0) {
        CheckIncludedWithParents(item, self);
        return;
    }
    if (!IsWritePass(self, kTransformsPass)) return;
    stream_->StartElement(element);
    stream_->WriteAttribute(wxS("id"), GetItemId(self));
    stream_->WriteAttribute(wxS("index"), static_cast<std::int32_t>(GetObjectIndex(self)));
    stream_->WriteAttribute(reference, GetItemId(item.GetParent(0)));
    ktResult result;
    bool valueComplete = false;
    if (central != nullptr) {
        const s_point position = GetLabelPosition(item);  // also the attach mode
        stream_->WriteAttribute(wxS("x"), position.x.GetValue());
        stream_->WriteAttribute(wxS("y"), position.y.GetValue());
        stream_->WriteAttribute(wxS("draw_index"), static_cast<std::int32_t>(GetDrawIndex(self)));
        const int mode = central->GetValueMode();
        stream_->WriteAttribute(wxS("type"), static_cast<std::int32_t>(mode));
        central->GetValueResult(result);
        valueComplete = result.state == ktResult::kStateComplete && result.value.HasExpression();
        if (mode == 0) {
            stream_->WriteAttribute(wxS("value_is_valid"), static_cast<std::int32_t>(valueComplete ? 1 : 0));
            stream_->WriteAttribute(wxS("value_id"), ValueNumber(result.index));
        }
    } else {
        WriteAttachMode(item);
    }
    WriteTransformedChildren(item.GetSources(), item.GetImages());
    WriteParents(item);
    if (central != nullptr) {
        // The angle or factor is written in both value modes: a numeric rotation or
        // dilation read back without it would turn by 0 or shrink to its centre. The
        // value the user gave is kept, so that a numeric item can turn symbolic again.
        const ktValuePtr& value = central->GetValue().HasExpression() ? central->GetValue() : result.value;
        if (value.HasExpression()) WriteValue(wxS("value"), value, true);
    }
    EndItemElement(item);
}

void ktDocXmlOutputVisitor::VisitRotation(ktRotation& item, const ktItemWeakRef& self) {
    WriteTransformElement(wxS("rotation"), wxS("point"), item, self, &item);
}

void ktDocXmlOutputVisitor::VisitDilation(ktDilation& item, const ktItemWeakRef& self) {
    WriteTransformElement(wxS("dilation"), wxS("point"), item, self, &item);
}

void ktDocXmlOutputVisitor::VisitReflection(ktReflection& item, const ktItemWeakRef& self) {
    WriteTransformElement(wxS("reflection"), wxS("line"), item, self, nullptr);
}

void ktDocXmlOutputVisitor::VisitTranslation(ktTranslation& item, const ktItemWeakRef& self) {
    WriteTransformElement(wxS("translation"), wxS("vector"), item, self, nullptr);
}

}  // namespace qb
