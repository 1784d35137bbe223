#include "ui/notation/image_buffer.h"

#include <algorithm>
#include <utility>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include "ui/widgets/graphics/gcdc_ex.h"

namespace qb {

namespace {

std::function<int()>& ScreenDepthQuery() {
    static std::function<int()> query;
    return query;
}

}  // namespace

ktImageBuffer::ktImageBuffer() = default;

ktImageBuffer::~ktImageBuffer() {
    dc_.SetDC(static_cast<wxDC*>(nullptr));
    graphics_.reset();
    if (memory_) memory_->SelectObject(wxNullBitmap);
}

void ktImageBuffer::SetScreenDepthQuery(std::function<int()> query) {
    ScreenDepthQuery() = std::move(query);
}

int ktImageBuffer::GetScreenDepth() {
    const std::function<int()>& query = ScreenDepthQuery();
    if (query) return query();
    // Asked for every text and value drawn from a picture; the display's depth is fixed for
    // as long as the program is connected to it, and asking the toolkit costs a look-up of
    // the screen's visual each time.
    static const int depth = wxDisplayDepth();
    return depth;
}

bool ktImageBuffer::IsEmpty() const { return memory_ == nullptr && !deferred_; }

void ktImageBuffer::Defer(const wxSize& size, std::function<void(ktImageBuffer&)> draw) {
    Reset();
    deferredSize_ = size;
    deferred_ = std::move(draw);
}

void ktImageBuffer::DrawDeferred() {
    if (!deferred_) return;
    // Taken out first: the drawing begins and renders this buffer, which must then count
    // as drawn, not as waiting.
    const std::function<void(ktImageBuffer&)> draw = std::move(deferred_);
    deferred_ = nullptr;
    draw(*this);
}

bool ktImageBuffer::IsWorthDeferring(const dvDC& dc, const wxSize& size) {
    // About a quarter of a screen: no value or name at the usual zooms comes near it. At a
    // great zoom every label of the figure is this large, and drawing one costs its whole
    // bitmap; a DC that culls shows only those meeting its view, so the others are never
    // drawn at all. A DC that draws everything would draw it at once anyway.
    constexpr long long kLargePicture = 512LL * 512LL;
    const bool mayBeSkipped = !dc.IsDrawingEnabled() || dc.IsCulling();
    return mayBeSkipped && static_cast<long long>(size.x) * size.y >= kLargePicture;
}

bool ktImageBuffer::IsCulledOn(const dvDC& target, const wxRect& place) {
    return target.IsCulling() && !target.GetPaddedViewRect().Intersects(place);
}

void ktImageBuffer::Reset() {
    deferred_ = nullptr;
    EndDrawing();
    if (memory_) memory_->SelectObject(wxNullBitmap);
    memory_.reset();
    bitmap_.reset();
}

wxSize ktImageBuffer::GetSize() const {
    if (deferred_) return deferredSize_;
    return bitmap_ && bitmap_->IsOk() ? bitmap_->GetSize() : wxSize(0, 0);
}

dvDC& ktImageBuffer::BeginOpaque(const wxSize& size, const wxBrush* background) {
    mode_ = kOpaqueMode;
    return BeginDrawing(size, background);
}

dvDC& ktImageBuffer::BeginMasked(const wxSize& size, const wxBrush* background) {
    mode_ = kMaskedMode;
    return BeginDrawing(size, background);
}

dvDC& ktImageBuffer::BeginAlpha(const wxSize& size, const wxColour& ink) {
    mode_ = kAlphaMode;
    inkColour_ = ink;
    return BeginDrawing(size, wxWHITE_BRUSH);
}

dvDC& ktImageBuffer::BeginBlended(const wxSize& size, const wxBrush* background,
                                  const wxColour& blend, uint8_t amount) {
    mode_ = kBlendMode;
    blendColour_ = blend;
    blendAmount_ = amount;
    return BeginDrawing(size, background);
}

dvDC& ktImageBuffer::BeginKeyed(const wxSize& size, const wxBrush* background,
                                const wxColour& key) {
    mode_ = kKeyMode;
    keyColour_ = key;
    return BeginDrawing(size, background);
}

dvDC& ktImageBuffer::BeginInkOnWhite(const wxSize& size) {
    mode_ = kInkOnWhiteMode;
    return BeginDrawing(size, wxWHITE_BRUSH);
}

dvDC& ktImageBuffer::BeginDrawing(const wxSize& size, const wxBrush* background) {
    EndDrawing();
    if (!memory_) memory_ = std::make_shared<wxMemoryDC>();
    // A bitmap of the size is kept and cleared; one of another size is replaced.
    if (bitmap_ && bitmap_->GetSize() != size) {
        memory_->SelectObject(wxNullBitmap);
        bitmap_.reset();
    }
    if (!bitmap_) {
        memory_->SelectObject(wxNullBitmap);
        bitmap_ = std::make_shared<wxBitmap>(std::max(1, size.x), std::max(1, size.y),
                                             wxBITMAP_SCREEN_DEPTH);
    } else {
        // A kept bitmap loses the mask of its last finish: it would hide the new drawing's
        // pixels of the old background colour (clearing replaces an alpha channel).
        memory_->SelectObject(wxNullBitmap);
        bitmap_->SetMask(nullptr);
    }
    memory_->SelectObject(*bitmap_);
    if (background != nullptr) memory_->SetBackground(*background);
    memory_->Clear();
    // Drawing goes through a graphics context: anti-aliased, and with alpha in pens and
    // brushes.
    graphics_ = std::make_shared<wxGCDCEx>(*memory_);
    graphics_->GetImplEx(*memory_);
    dc_.SetDC(graphics_.get());
    return dc_;
}

void ktImageBuffer::EndDrawing() {
    // The graphics context writes into the bitmap when it goes.
    dc_.SetDC(static_cast<wxDC*>(nullptr));
    graphics_.reset();
}

void ktImageBuffer::Render() {
    EndDrawing();
    if (!memory_ || !bitmap_) return;
    memory_->SelectObject(wxNullBitmap);
    switch (mode_) {
        case kMaskedMode: {
            const wxColour transparent = memory_->GetBackground().IsOk()
                                             ? memory_->GetBackground().GetColour()
                                             : *wxWHITE;
            bitmap_->SetMask(new wxMask(*bitmap_, transparent));
            break;
        }
        case kAlphaMode:
        case kBlendMode:
        case kKeyMode:
        case kInkOnWhiteMode: {
            wxImage image = bitmap_->ConvertToImage();
            if (mode_ == kAlphaMode) ApplyInk(image, inkColour_);
            if (mode_ == kBlendMode) ApplyBlend(image, blendColour_, blendAmount_);
            if (mode_ == kKeyMode) ApplyKey(image, keyColour_);
            if (mode_ == kInkOnWhiteMode) ApplyInkOnWhite(image);
            bitmap_ = std::make_shared<wxBitmap>(image);
            break;
        }
        default:
            break;
    }
    memory_->SelectObject(*bitmap_);
}

void ktImageBuffer::ApplyInk(wxImage& image, const wxColour& ink) {
    if (!image.HasAlpha()) image.InitAlpha();
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const double inkAlpha = ink.Alpha() / 255.0;
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (int i = 0; i < width * height; ++i) {
        unsigned char* p = rgb + 3 * i;
        // The darkness of the drawn pixel becomes the ink's coverage.
        const int luminance = (30 * p[0] + 59 * p[1] + 11 * p[2]) / 100;
        alpha[i] = static_cast<unsigned char>(inkAlpha * (255 - luminance));
        p[0] = ink.Red();
        p[1] = ink.Green();
        p[2] = ink.Blue();
    }
}

void ktImageBuffer::ApplyBlend(wxImage& image, const wxColour& blend, uint8_t amount) {
    const int count = image.GetWidth() * image.GetHeight();
    const double t = amount / 255.0;
    const unsigned char target[3] = {blend.Red(), blend.Green(), blend.Blue()};
    unsigned char* rgb = image.GetData();
    for (int i = 0; i < 3 * count; ++i)
        rgb[i] = static_cast<unsigned char>(rgb[i] * (1.0 - t) + target[i % 3] * t);
}

void ktImageBuffer::ApplyKey(wxImage& image, const wxColour& key) {
    if (!image.HasAlpha()) image.InitAlpha();
    const int count = image.GetWidth() * image.GetHeight();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (int i = 0; i < count; ++i) {
        unsigned char* p = rgb + 3 * i;
        const bool isKey = p[0] == key.Red() && p[1] == key.Green() && p[2] == key.Blue();
        alpha[i] = isKey ? 0 : 255;
        if (isKey) p[0] = p[1] = p[2] = 0;
    }
}

void ktImageBuffer::ApplyInkOnWhite(wxImage& image) {
    if (!image.HasAlpha()) image.InitAlpha();
    const int count = image.GetWidth() * image.GetHeight();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (int i = 0; i < count; ++i) {
        unsigned char* p = rgb + 3 * i;
        // The channel furthest from white needs the most coverage; with that coverage
        // every channel's colour follows from pixel = coverage * colour + (1 - coverage) * white.
        const int coverage = 255 - std::min({p[0], p[1], p[2]});
        alpha[i] = static_cast<unsigned char>(coverage);
        for (int c = 0; c < 3; ++c) {
            const int ink = coverage == 0 ? 0 : 255 - ((255 - p[c]) * 255 + coverage / 2) / coverage;
            p[c] = static_cast<unsigned char>(std::clamp(ink, 0, 255));
        }
    }
}

void ktImageBuffer::BlitTo(dvDC* target, int x, int y, wxRasterOperationMode rop) {
    // A picture still to be drawn stays so where it lands wholly off the view: the copy
    // would be culled, and the drawing is what costs.
    if (target != nullptr && target->IsDrawingEnabled() &&
        !(deferred_ && IsCulledOn(*target, wxRect(wxPoint(x, y), deferredSize_))))
        DrawDeferred();
    if (target != nullptr && deferred_) {
        // Not drawn where nothing is drawn: only its rectangle is recorded.
        target->GetShapeSet().AddSolidRect(wxRect(wxPoint(x, y), deferredSize_));
        return;
    }
    if (target == nullptr || !memory_ || !bitmap_) return;
    const bool useMask = mode_ != kOpaqueMode;
    if (rop == wxCOPY) {
        // A plain copy draws the bitmap itself: a graphics context blits from a memory DC
        // by copying the bitmap out of it first, some four hundred times slower. The
        // rectangle is recorded the same way.
        target->DrawBitmap(*bitmap_, wxPoint(x, y), useMask);
        return;
    }
    const wxSize size = bitmap_->GetSize();
    target->Blit(x, y, size.x, size.y, memory_.get(), 0, 0, rop, useMask, -1, -1);
}

void ktImageBuffer::DrawAt(dvDC* target, int x, int y) { BlitTo(target, x, y, wxCOPY); }

}  // namespace qb
