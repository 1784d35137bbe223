// Bitmaps on a drawing context: blits from memory DCs (the cached bitmaps of typeset values)
// and plain bitmaps, each recorded by its rectangle so that it can be picked.

#include <cstddef>
#include <list>
#include <unordered_map>

#include <wx/bitmap.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>

#include "ui/draw/dv_dc.h"
#include "ui/draw/picture_composite.h"
#include "ui/widgets/graphics/gcdc_ex.h"

namespace qb {

namespace {

// Drawing a bitmap on a graphics context first converts all its pixels for the context's
// renderer. A paint draws the same bitmaps many times (the grid tile once for every grid
// cell, the typeset values and names) and again at every paint, so the converted ones are
// kept, by the bitmap's shared data. An entry holds a reference to its bitmap: the data
// it is known by can then neither be freed and reused nor change under it (drawing into a
// shared bitmap through a memory DC, or giving it another mask, copies it first).
class ConvertedBitmaps {
public:
    wxGraphicsBitmap Get(wxGraphicsContext& gc, const wxBitmap& bitmap) {
        wxGraphicsRenderer* renderer = gc.GetRenderer();
        const auto found = index_.find(bitmap.GetRefData());
        if (found != index_.end() && found->second->renderer == renderer) {
            entries_.splice(entries_.end(), entries_, found->second);
            return found->second->converted;
        }
        if (found != index_.end()) Forget(found->second);
        const wxSize size = bitmap.GetSize();
        const std::size_t bytes = 4u * static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y);
        entries_.push_back({bitmap, renderer, gc.CreateBitmap(bitmap), bytes});
        index_[bitmap.GetRefData()] = std::prev(entries_.end());
        bytes_ += bytes;
        // The least recently drawn go first, beyond a few screens' worth of pixels.
        constexpr std::size_t kMaxBytes = 64u << 20;
        while (bytes_ > kMaxBytes && entries_.size() > 1) Forget(entries_.begin());
        return entries_.back().converted;
    }

private:
    struct Entry {
        wxBitmap bitmap;
        wxGraphicsRenderer* renderer;
        wxGraphicsBitmap converted;
        std::size_t bytes;
    };
    void Forget(std::list<Entry>::iterator entry) {
        bytes_ -= entry->bytes;
        index_.erase(entry->bitmap.GetRefData());
        entries_.erase(entry);
    }

    std::list<Entry> entries_;
    std::unordered_map<const wxObjectRefData*, std::list<Entry>::iterator> index_;
    std::size_t bytes_ = 0;
};

// Bitmaps are drawn on the GUI thread only. Never destroyed: its bitmaps must not outlive
// the toolkit at the program's exit.
ConvertedBitmaps& Converted() {
    static auto* converted = new ConvertedBitmaps();
    return *converted;
}

// Draws a colour bitmap on a graphics DC from its kept conversion; false when the DC or
// the bitmap needs the toolkit's own way (monochrome bitmaps, a mask to be left unused,
// raster operations other than a copy).
bool DrawConverted(wxDC& dc, const wxBitmap& bitmap, const wxPoint& topLeft, bool useMask) {
    wxGraphicsContext* gc = GetGraphicsDCContext(dc);
    if (gc == nullptr || bitmap.GetDepth() == 1 || (bitmap.GetMask() != nullptr && !useMask) ||
        dc.GetLogicalFunction() != wxCOPY)
        return false;
    const wxGraphicsBitmap converted = Converted().Get(*gc, bitmap);
    if (converted.IsNull()) return false;
    const wxSize size = bitmap.GetLogicalSize();
    if (!LayPictureDirectly(*gc, converted, topLeft.x, topLeft.y, size.x, size.y))
        gc->DrawBitmap(converted, topLeft.x, topLeft.y, size.x, size.y);
    dc.CalcBoundingBox(topLeft.x, topLeft.y);
    dc.CalcBoundingBox(topLeft.x + size.x, topLeft.y + size.y);
    return true;
}

}  // namespace

bool dvDC::Blit(int x, int y, int width, int height, wxDC* source, int sourceX, int sourceY,
                wxRasterOperationMode rop, bool useMask, int maskX, int maskY) {
    shapes_.AddSolidRect(wxRect(x, y, width, height));
    // With drawing off (the view's recording pass) the bitmap is only recorded: copying an
    // image with alpha twice onto the same place would darken its edges.
    if (dc_ == nullptr || !drawingEnabled_) return true;
    return dc_->Blit(x, y, width, height, source, sourceX, sourceY, rop, useMask, maskX, maskY);
}

namespace {

// The part of a bitmap at the corner worth drawing on its own: the part within the view
// when the bitmap is far larger than it (a typeset value at a high zoom, megabytes of
// pixels of which the canvas shows a corner). Converting the whole bitmap for the graphics
// context at every paint, as the kept conversions must give up such bitmaps, costs far more
// than copying out the part that shows. Empty when the whole bitmap is to be drawn.
wxRect VisiblePart(const wxBitmap& bitmap, const wxPoint& corner, const wxRect& view) {
    constexpr long long kLargeBitmap = 1024LL * 1024LL;
    const wxSize size = bitmap.GetSize();
    if (static_cast<long long>(size.x) * size.y < kLargeBitmap || bitmap.GetMask() != nullptr) return wxRect();
    const wxRect part = wxRect(corner, size).Intersect(view);
    if (part.IsEmpty() || static_cast<long long>(part.width) * part.height * 4 > static_cast<long long>(size.x) * size.y)
        return wxRect();
    return part;
}

// The parts copied out of large bitmaps, kept like the conversions (and so converted once)
// while the view does not move: each entry holds its source, whose data it is known by.
class BitmapParts {
public:
    const wxBitmap& Get(const wxBitmap& source, const wxRect& part) {
        for (const Entry& entry : entries_)
            if (entry.source.IsSameAs(source) && entry.part == part) return entry.shown;
        constexpr std::size_t kEntries = 8;
        if (entries_.size() >= kEntries) entries_.pop_front();
        entries_.push_back({source, part, source.GetSubBitmap(part)});
        return entries_.back().shown;
    }

private:
    struct Entry {
        wxBitmap source;
        wxRect part;
        wxBitmap shown;
    };
    std::list<Entry> entries_;
};

// GUI thread only; never destroyed, like the conversions.
BitmapParts& Parts() {
    static auto* parts = new BitmapParts();
    return *parts;
}

}  // namespace

void dvDC::DrawBitmap(const wxBitmap& bitmap, const wxPoint& topLeft, bool useMask) {
    const bool valid = bitmap.IsOk();
    const wxRect whole(topLeft, valid ? bitmap.GetSize() : wxSize(0, 0));
    const wxRect view = GetPaddedViewRect();
    if (drawingEnabled_ && valid && dc_ != nullptr && culling_ && !whole.Intersects(view)) {
        // Off the view: nothing of it would show.
    } else if (const wxRect part = culling_ && drawingEnabled_ && valid ? VisiblePart(bitmap, topLeft, view) : wxRect();
               !part.IsEmpty() && dc_ != nullptr) {
        const wxBitmap& shown = Parts().Get(bitmap, wxRect(part.GetTopLeft() - topLeft, part.GetSize()));
        if (!DrawConverted(*dc_, shown, part.GetTopLeft(), useMask)) dc_->DrawBitmap(shown, part.GetTopLeft(), useMask);
    } else if (drawingEnabled_ && valid && dc_ != nullptr && !DrawConverted(*dc_, bitmap, topLeft, useMask)) {
        dc_->DrawBitmap(bitmap, topLeft, useMask);
    }
    const wxSize size = valid ? bitmap.GetSize() : wxSize(0, 0);
    shapes_.AddSolidRect(wxRect(topLeft, size));
}

void dvDC::DrawTextPicture(const wxBitmap& picture, const wxPoint& pictureAt, const wxRect& textBox) {
    if (drawingEnabled_ && picture.IsOk() && dc_ != nullptr && !DrawConverted(*dc_, picture, pictureAt, true))
        dc_->DrawBitmap(picture, pictureAt, true);
    shapes_.AddSolidRect(textBox);
}

}  // namespace qb
