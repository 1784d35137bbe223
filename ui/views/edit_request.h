#pragma once

// The request to edit one part of an item in place: what an image's hit target hands the
// draw view when the user edits a value, a label, an expression, an annotation or an output
// name. The draw view picks the editing mode by the request's kind and places the editor at
// the request's rectangle (the device bounds of the part, as the image recorded it), filled
// with the request's text. Requests hold their item weakly: an item deleted meanwhile makes
// the request neutral.

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "doc/items/item_reference.h"

namespace qb {

class ViewTransform;

class ktEditRequest {
public:
    // The editing modes, by kind.
    static constexpr int kSymbolic = 2;
    static constexpr int kLabel = 3;
    static constexpr int kExpression = 4;
    static constexpr int kAnnotation = 5;
    static constexpr int kOutputName = 6;

    ktEditRequest(ktItemWeakRef item, const wxRect& partBounds, const wxString& text);
    virtual ~ktEditRequest() = default;

    // The editing mode that takes the request.
    virtual int GetKind() const = 0;
    // The item's zoomed text font; the toolkit's normal font when the item is gone.
    virtual wxFont GetEditFont(const ViewTransform* view) const;

    const ktItemWeakRef& GetItem() const { return item_; }
    void SetItem(const ktItemWeakRef& item) { item_ = item; }
    // The part's bounds in device pixels, where the editor goes.
    const wxRect& GetRect() const { return rect_; }
    void SetRect(const wxRect& rect) { rect_ = rect; }
    // The editor's initial text.
    const wxString& GetText() const { return text_; }
    void SetText(const wxString& text) {
        if (&text != &text_) text_ = text;
    }
    // Free for the editing modes; -1 when made. No image changes it.
    int GetModeData() const { return modeData_; }
    void SetModeData(int data) { modeData_ = data; }
    // Symbolic requests only: the parser accepts a text with one top-level comma as a pair
    // of values (coordinates, function equations).
    bool GetPairFlag() const { return pair_; }
    void SetPairFlag(bool pair) { pair_ = pair; }
    // Symbolic requests only: the edited value is an angle (angles, directions, rotations).
    bool GetAngleValueFlag() const { return angleValue_; }
    void SetAngleValueFlag(bool angle) { angleValue_ = angle; }

private:
    ktItemWeakRef item_;
    int modeData_ = -1;
    wxRect rect_;
    wxString text_;
    bool pair_ = false;
    bool angleValue_ = false;
};

// A value typed as algebra, validated by the item's image before the document takes it.
class ktEditRequestSymbolic : public ktEditRequest {
public:
    using ktEditRequest::ktEditRequest;
    int GetKind() const override { return kSymbolic; }
};

class ktEditRequestLabel : public ktEditRequest {
public:
    using ktEditRequest::ktEditRequest;
    int GetKind() const override { return kLabel; }
};

class ktEditRequestExpression : public ktEditRequest {
public:
    using ktEditRequest::ktEditRequest;
    int GetKind() const override { return kExpression; }
};

class ktEditRequestAnnotation : public ktEditRequest {
public:
    using ktEditRequest::ktEditRequest;
    int GetKind() const override { return kAnnotation; }
};

// The text stays empty: the output-name mode fills it with the item's name.
class ktEditRequestOutputName : public ktEditRequest {
public:
    ktEditRequestOutputName(ktItemWeakRef item, const wxRect& partBounds)
        : ktEditRequest(std::move(item), partBounds, wxString()) {}
    int GetKind() const override { return kOutputName; }
};

}  // namespace qb
