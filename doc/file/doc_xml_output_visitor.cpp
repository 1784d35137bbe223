#include "doc/file/doc_xml_output_visitor.h"

#include "doc/file/stored_expressions.h"
#include "doc/file/xml_output_stream.h"
#include "doc/items/attached_item.h"
#include "doc/items/values/distance.h"
#include "doc/items/label.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/item_set.h"
#include "doc/model/results/result.h"
#include "engine/graph/gobject.h"

namespace qb {

ktDocXmlOutputVisitor::ktDocXmlOutputVisitor(ktDoc* document, wxXmlOutputStream& stream,
                                             bool embedPictureData, bool selectionOnly)
    : document_(document), stream_(&stream), embedPictureData_(embedPictureData),
      selectionOnly_(selectionOnly) {
    if (document_ == nullptr || document_->GetItemSet() == nullptr) return;
    const auto& drawn = document_->GetItemSet()->DrawOrder().Items();
    records_.Reserve(drawn.size());
    int position = 0;
    for (const ktItemPtr& item : drawn) records_.At(item.get()).drawPosition = position++;
}

void ktDocXmlOutputVisitor::Visit(ktItem& item, const ktItemWeakRef& self) {
    if (pass_ == 0 && CheckIncluded(item, self)) unwrittenKinds_.push_back(item.GetKindName());
}

void ktDocXmlOutputVisitor::WriteItems(ktDoc& document) {
    pass_ = 0;
    document.VisitItems(*this, false);
    // Inclusion is settled only once pass 0 has met every item (a segment in a selection
    // copy takes its end points' labels, wherever they stand): the lists come after it.
    // The sorting walk is a walk of the document like any pass, so it drops the items a
    // removed parent left behind as every later pass would.
    pass_ = kSortingPass;
    document.VisitItems(*this, false);
    for (pass_ = 1; pass_ < kPassCount; ++pass_) {
        WritePassBanner();
        for (const ktItemWeakRef& self : passItems_[static_cast<std::size_t>(pass_)]) {
            const ktItemPtr item = self.lock();
            if (!item || item->HasMissingParent()) continue;
            item->Accept(*this, self);
        }
    }
}

bool ktDocXmlOutputVisitor::NextPass() { return ++pass_ < kPassCount; }

wxString ktDocXmlOutputVisitor::PassTitle(int pass) {
    static const wchar_t* const titles[kPassCount] = {
        L"",          L"points",      L"lines",           L"functions",
        L"loci",      L"arcs",        L"polyline collections", L"polygons",
        L"envelope",  L"constraints", L"annotation",      L"transformations",
        L"measurements", L"expressions", L"labels",       L"plots and tables"};
    if (pass < 1 || pass >= kPassCount) return wxString();
    return titles[pass];
}

void ktDocXmlOutputVisitor::WritePassBanner() {
    if (pass_ >= 1 && pass_ < kPassCount) stream_->WriteBanner(PassTitle(pass_), wxS("*"), 3);
}

std::uint32_t ktDocXmlOutputVisitor::GetItemId(const ktItemWeakRef& item) {
    const ktItemPtr locked = item.lock();
    if (!locked) return 0;
    // Only an identity within one text: the reader maps it to the item it creates.
    ktItemWriteRecords::Record& record = records_.At(locked.get());
    if (record.id == 0) record.id = ++lastId_;
    return record.id;
}

std::int32_t ktDocXmlOutputVisitor::ValueNumber(int index) const {
    // A file is read into another document, whose results hold no evaluation of this one:
    // the number would name nothing there (a complete value is in the text itself), and a
    // save taken while an evaluation runs or after it ended would differ from the next.
    // Snapshots and copies stay in this program, where a run's result is found by number.
    if (embedPictureData_) return -1;
    return static_cast<std::int32_t>(index);
}

int ktDocXmlOutputVisitor::GetObjectIndex(const ktItemWeakRef& item) const {
    const ktItemPtr locked = item.lock();
    if (document_ == nullptr || !locked) return -1;
    return document_->GetEngineOrder(*locked);
}

int ktDocXmlOutputVisitor::GetDrawIndex(const ktItemWeakRef& item) const {
    const ktItemPtr locked = item.lock();
    if (!locked) return -1;
    const ktItemWriteRecords::Record* record = records_.Find(locked.get());
    return record == nullptr || record->drawPosition < 0 ? 0 : record->drawPosition;
}

void ktDocXmlOutputVisitor::WriteItemNumbers(const ktItemWeakRef& self) {
    stream_->WriteAttribute(wxS("id"), GetItemId(self));
    stream_->WriteAttribute(wxS("draw_index"), static_cast<std::int32_t>(GetDrawIndex(self)));
    stream_->WriteAttribute(wxS("index"), static_cast<std::int32_t>(GetObjectIndex(self)));
}

int ktDocXmlOutputVisitor::WriteAttachMode(const ktAttachedItem& item) {
    const int mode = item.GetAttachMode();
    if (mode == ktAttachedItem::kConstantDistance)
        stream_->WriteAttribute(wxS("attach_mode"), wxS("constant_distance"));
    else if (mode == ktAttachedItem::kConstantClearance)
        stream_->WriteAttribute(wxS("attach_mode"), wxS("constant_clearance"));
    return mode;
}

s_point ktDocXmlOutputVisitor::GetLabelPosition(const ktAttachedItem& item) {
    WriteAttachMode(item);
    // Without the clearance, as the reader places it again: the label's size is the
    // view's and is not in the text, and a position written with it would move the label
    // out by the clearance on every save and undo.
    return item.GetPositionToStore();
}

void ktDocXmlOutputVisitor::WriteParents(const ktAttachedItem& item) {
    for (const ktItemWeakRef& parent : item.GetParentVector()) {
        stream_->StartElement(wxS("parent"));
        stream_->WriteAttribute(wxS("id"), GetItemId(parent));
        stream_->EndElement();
    }
}

void ktDocXmlOutputVisitor::WriteValue(const wxString& name, const ktValuePtr& value, bool evaluate) {
    if (!value.HasExpression()) return;
    SymExpression first;
    SymExpression second;
    value.GetStoredForms(first, second);
    WriteSymScalarElement(*stream_, name, first, evaluate);
    WriteSymScalarElement(*stream_, name + wxS("_in_degrees"), second, evaluate);
}

bool ktDocXmlOutputVisitor::IsIncluded(const ktItemWeakRef& item) {
    const ktItemPtr locked = item.lock();
    if (!locked) return false;
    // An item pass 0 never met counts as not included.
    ktItemWriteRecords::Record& record = records_.At(locked.get());
    if (record.included < 0) record.included = 0;
    return record.included == 1;
}

void ktDocXmlOutputVisitor::SetIncluded(const ktItemWeakRef& item, bool value, bool force) {
    const ktItemPtr locked = item.lock();
    if (!locked) return;
    ktItemWriteRecords::Record& record = records_.At(locked.get());
    if (force || record.included < 0) record.included = value ? 1 : 0;
}

bool ktDocXmlOutputVisitor::CheckIncluded(ktItem& item, const ktItemWeakRef& self) {
    const bool included = !selectionOnly_ || item.IsSelected() || document_ == nullptr ||
                          document_->GetSelectionCount() == 0;
    SetIncluded(self, included, false);
    return IsIncluded(self);
}

bool ktDocXmlOutputVisitor::CheckIncludedWithParents(ktAttachedItem& item, const ktItemWeakRef& self) {
    if (!CheckIncluded(item, self) || !selectionOnly_) return IsIncluded(self);
    for (const ktItemWeakRef& parent : item.GetParentVector()) {
        const ktItemPtr locked = parent.lock();
        if (!locked || !locked->IsSelected()) {
            SetIncluded(self, false, true);
            break;
        }
    }
    return IsIncluded(self);
}

bool ktDocXmlOutputVisitor::IsWritePass(const ktItemWeakRef& self, int kindPass) {
    if (pass_ != kSortingPass) return pass_ == kindPass && IsIncluded(self);
    if (kindPass < 1 || kindPass >= kPassCount || !IsIncluded(self)) return false;
    std::vector<ktItemWeakRef>& items = passItems_[static_cast<std::size_t>(kindPass)];
    // An element written through two checks of the same pass is listed once.
    const bool listed = !items.empty() && !items.back().owner_before(self) && !self.owner_before(items.back());
    if (!listed) items.push_back(self);
    return false;
}

bool ktDocXmlOutputVisitor::ShouldWrite(ktItem& item, const ktItemWeakRef& self, int kindPass) {
    if (pass_ == 0) {
        CheckIncluded(item, self);
        return false;
    }
    return IsWritePass(self, kindPass);
}

bool ktDocXmlOutputVisitor::ShouldWrite(ktItem& item, const ktItemWeakRef& self, int kindPass,
                                        std::initializer_list<gobject*> madeOf) {
    if (pass_ != 0) return IsWritePass(self, kindPass);
    if (CheckIncluded(item, self) && selectionOnly_) {
        for (gobject* object : madeOf) IncludeObjectWithLabel(object);
    }
    return false;
}

void ktDocXmlOutputVisitor::VisitDistanceMeasure(ktDistanceMeasure& item, const ktItemWeakRef& self) {
    if (pass_ == 0) {
        CheckIncludedWithParents(item, self);
        return;
    }
    if (!IsWritePass(self, kMeasurementsPass)) return;
    ktResultOptions options;
    const bool hasOptions = item.GetOutputName(options);
    ktResult result;
    item.GetCurrentResult(result);
    const bool complete = result.state == ktResult::kStateComplete;

    stream_->StartElement(wxS("distance_measure"));
    stream_->WriteAttribute(wxS("id"), GetItemId(self));
    // The name the result carries (a rename gives the result a new name, not the options).
    stream_->WriteAttribute(wxS("name"), wxString(item.GetResultGenerator().GetOutputName().GetText()));
    const s_point position = GetLabelPosition(item);
    stream_->WriteAttribute(wxS("x"), position.x.GetValue());
    stream_->WriteAttribute(wxS("y"), position.y.GetValue());
    stream_->WriteAttribute(wxS("draw_index"), static_cast<std::int32_t>(GetDrawIndex(self)));
    stream_->WriteAttribute(wxS("type"), static_cast<std::int32_t>(item.GetValueMode()));
    stream_->WriteAttribute(wxS("value_is_valid"), static_cast<std::int32_t>(complete ? 1 : 0));
    stream_->WriteAttribute(wxS("value_id"), ValueNumber(result.index));
    WriteParents(item);
    if (complete) WriteValue(wxS("value"), result.GetValue(), true);
    WriteDisplayProperties(item.GetDisplayProperties(), item.GetDisplayKind());
    if (hasOptions) WriteResultSettings(options);
    stream_->EndElement();
}

void ktDocXmlOutputVisitor::VisitLabel(ktLabel& item, const ktItemWeakRef& self) {
    if (pass_ == 0) {
        CheckIncludedWithParents(item, self);
        return;
    }
    if (!IsWritePass(self, kLabelsPass)) return;
    // No id: the reader finds the label its point already has.
    stream_->StartElement(wxS("label"));
    const s_point position = GetLabelPosition(item);
    stream_->WriteAttribute(wxS("x"), position.x.GetValue());
    stream_->WriteAttribute(wxS("y"), position.y.GetValue());
    stream_->WriteAttribute(wxS("draw_index"), static_cast<std::int32_t>(GetDrawIndex(self)));
    WriteParents(item);
    EndItemElement(item);
}

}  // namespace qb
