#pragma once

// The document writer: one element per item, written in sixteen passes over the
// document. Pass 0 only decides which items are written; each later pass writes one
// group of item kinds behind a banner comment, so that every item an element refers
// to stands earlier in the text than the element (the reader resolves references as
// it goes and cannot look ahead).

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>

#include <wx/string.h>

#include "doc/items/item_reference.h"
#include "doc/items/item_visitor.h"
#include "doc/model/results/value_object.h"
#include "engine/numeric/s_point.h"

namespace qb {

class ktAttachedItem;
class ktDoc;
class wxXmlOutputStream;

class ktDocXmlOutputVisitor : public ktItemVisitor {
  public:
    static constexpr int kPassCount = 16;

    // The document may be null (then engine indexes are -1); the stream is not owned.
    ktDocXmlOutputVisitor(ktDoc* document, wxXmlOutputStream& stream, bool embedPictureData,
                          bool selectionOnly);

    // Moves to the next pass; false once all sixteen have run.
    bool NextPass();
    int GetPass() const noexcept { return pass_; }
    // The banner comment of the current pass (none for pass 0).
    void WritePassBanner();
    // The banner title of a pass; empty for pass 0 and beyond the last.
    static wxString PassTitle(int pass);

    void VisitPoint(ktPoint& item, const ktItemWeakRef& self) override;
    void VisitLineSegment(ktLineSegment& item, const ktItemWeakRef& self) override;
    void VisitDistanceMeasure(ktDistanceMeasure& item, const ktItemWeakRef& self) override;
    void VisitLabel(ktLabel& item, const ktItemWeakRef& self) override;

    // --- Shared writing routines -------------------------------------------------------
    // The identity of the item in this text: the low 32 bits of its address (distinct
    // while the items live); 0 for a gone item.
    static std::uint32_t GetItemId(const ktItemWeakRef& item);
    int GetObjectIndex(const ktItemWeakRef& item) const;
    int GetDrawIndex(const ktItemWeakRef& item) const;
    // "attach_mode" for modes 0 and 1; returns the mode.
    int WriteAttachMode(const ktAttachedItem& item);
    s_point GetLabelPosition(const ktAttachedItem& item);
    void WriteParents(const ktAttachedItem& item);
    void WriteValue(const wxString& name, const ktValuePtr& value, bool evaluate);
    bool IsIncluded(const ktItemWeakRef& item);

  private:
    // The base inclusion rule of pass 0.
    bool CheckIncluded(ktItem& item, const ktItemWeakRef& self);
    void SetIncluded(const ktItemWeakRef& item, bool value, bool force);
    // The rule of attached kinds: the base rule, and in a selection copy every parent
    // present and selected.
    bool CheckIncludedWithParents(ktAttachedItem& item, const ktItemWeakRef& self);
    // Pass 0 applies the rule; the kind's own pass asks whether the item is written.
    bool ShouldWrite(ktItem& item, const ktItemWeakRef& self, int kindPass);

    ktDoc* document_;
    wxXmlOutputStream* stream_;
    bool embedPictureData_;
    bool selectionOnly_;
    int pass_ = 0;
    std::map<std::shared_ptr<ktItem>, int> drawPositions_;
    std::unordered_map<const ktItem*, bool> included_;
};

}  // namespace qb
