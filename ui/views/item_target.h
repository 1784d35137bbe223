#pragma once

// Hit targets: what the draw view's pick found under the mouse, one part of one item (the
// shape layer hit, -1 for the whole item). The interaction modes select, click and edit
// through the target without knowing the item's kind; images make targets of their own
// classes where a part reacts differently. A target holds its item weakly: once the item is
// gone every operation is neutral (not selected, nothing done, category 99, no request).

#include <memory>

#include "doc/items/item_reference.h"
#include "ui/views/view_services.h"

namespace qb {

class ViewTransform;
class ktDoc;
class ktEditRequest;

class ktItemTarget {
public:
    ktItemTarget(ktItemWeakRef item, int part) : item_(std::move(item)), part_(part) {}
    virtual ~ktItemTarget() = default;

    // A click on the part; nothing by default (pin buttons toggle the pin).
    virtual void Click(ktDoc* document);
    virtual bool IsItemSelected() const;
    virtual void SelectItem(bool select);
    // The in-place edit of the part: CreateEditRequest by default. Targets that edit in a
    // dialog open it here and return no request.
    virtual std::shared_ptr<ktEditRequest> Edit(ktDoc* document, const ViewTransform* view);
    // The request of the part; none by default.
    virtual std::shared_ptr<ktEditRequest> CreateEditRequest(ktDoc* document);
    // The item's category; 99 when the item is gone.
    virtual int GetItemCategory() const;
    // Whether the draw view may open the item's default part when Edit gave no request.
    virtual bool IsEditableInPlace() const { return true; }

    const ktItemWeakRef& GetItem() const { return item_; }
    int GetPart() const { return part_; }

private:
    ktItemWeakRef item_;
    int part_;
};

// A target that hands out the edit request its image made with it: for every part, or
// only for the one value part it names (and for the whole item, -1). The value families'
// targets (annotation, constraint, output name) are of this kind.
class ktRequestTarget : public ktItemTarget {
public:
    static constexpr int kEveryPart = -2;

    ktRequestTarget(ktItemWeakRef item, int part, std::shared_ptr<ktEditRequest> request,
                    int requestPart = kEveryPart)
        : ktItemTarget(std::move(item), part), request_(std::move(request)),
          requestPart_(requestPart) {}

    std::shared_ptr<ktEditRequest> CreateEditRequest(ktDoc* document) override;
    const std::shared_ptr<ktEditRequest>& GetRequest() const { return request_; }

private:
    std::shared_ptr<ktEditRequest> request_;
    int requestPart_;
};

// The target of an item that shows only its value (the whole item, part -1): every click
// edits that value with the request held.
class ktWholeItemRequestTarget : public ktRequestTarget {
public:
    ktWholeItemRequestTarget(ktItemWeakRef item, std::shared_ptr<ktEditRequest> request)
        : ktRequestTarget(std::move(item), -1, std::move(request)) {}
};

// A part edited in a dialog instead of in place (pictures, plot and table boxes, texts):
// Edit opens the dialog through the view services and returns no request, and the draw
// view does not fall back to in-place editing. Nothing opens for a gone item.
class ktDialogTarget : public ktItemTarget {
public:
    ktDialogTarget(ktItemWeakRef item, int part, ktEditDialogKind dialog)
        : ktItemTarget(std::move(item), part), dialog_(dialog) {}

    std::shared_ptr<ktEditRequest> Edit(ktDoc* document, const ViewTransform* view) override;
    bool IsEditableInPlace() const override { return false; }
    ktEditDialogKind GetDialogKind() const { return dialog_; }

private:
    ktEditDialogKind dialog_;
};

// The output-name part of a measure: its part is -1 and its request an output-name request
// over the part's bounds.
class ktOutputNameTarget : public ktRequestTarget {
public:
    ktOutputNameTarget(const ktItemWeakRef& item, const wxRect& partBounds);
};

}  // namespace qb
