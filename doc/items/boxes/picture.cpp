// The picture box: its image key and the fit of the box to the image.

#include "doc/items/boxes/picture.h"

#include <wx/intl.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/item_visitor.h"

namespace qb {

namespace {
// Pictures draw after the other shapes.
constexpr int kPictureDrawCategory = 12;
}  // namespace

ktPicture::ktPicture(const ktBoxRect& rect) : ktResizeableBox(rect) {}

// Shared last step of the three image setters. The key is stored before the cache is asked, so a
// false answer still replaces the previous key. A cached image without positive sides gives true
// but leaves the aspect rule alone.
bool ktPicture::TakeKey(const wxString& key) {
    imageKey_ = key;
    ktImageManager& cache = ktImageManager::Get();
    if (!cache.Contains(imageKey_)) return false;
    const ktCachedImagePtr image = cache.GetImage(imageKey_);
    if (image && image->GetWidth() > 0 && image->GetHeight() > 0) {
        // The cast keeps the fraction: 640 by 480 gives 1.333, where integer division would give
        // 1.
        SetAspect(kAspectByEdge, static_cast<double>(image->GetWidth()) / image->GetHeight());
    }
    return true;
}

bool ktPicture::SetImageFromFile(const wxString& path) { return TakeKey(ktImageManager::Get().AddFile(path)); }

bool ktPicture::SetImageFromImage(const ktCachedImage& image) {
    return TakeKey(ktImageManager::Get().AddImage(image));
}

bool ktPicture::SetImageFromData(const wxString& data, const wxString& source, const wxString& wantedKey) {
    return TakeKey(ktImageManager::Get().AddBase64(data, source, wantedKey));
}

void ktPicture::FitToImage() {
    const ktCachedImagePtr image = GetImage();
    ktBoxRect rect = GetRect();
    // Both heights are divisors below, and a zero ratio would be one too, so empty sides end the
    // fit here.
    if (!image || image->GetWidth() <= 0 || image->GetHeight() <= 0 || rect.width <= 0.0 || rect.height <= 0.0) {
        return;
    }
    const double imageRatio = static_cast<double>(image->GetWidth()) / image->GetHeight();
    const double boxRatio = rect.width / rect.height;
    // The box only shrinks, on one side. In a 200 by 200 box (ratio 1), a 400 by 100 image has
    // ratio 4, so the height becomes 200 / 4 = 50; a 100 by 400 image has ratio 0.25, so the width
    // becomes 200 * 0.25 = 50.
    if (imageRatio > boxRatio) {
        rect.height = rect.width / imageRatio;
    } else if (imageRatio < boxRatio) {
        rect.width = rect.height * imageRatio;
    } else {
        return;
    }
    SetRect(rect);
}

void ktPicture::SetMaskColour(const ktColour& colour) {
    // The colour goes to the image object from the cache and is not stored in this item, so
    // pictures sharing that image share the colour.
    if (const ktCachedImagePtr image = GetImage()) image->SetMaskColour(colour);
}

ktCachedImagePtr ktPicture::GetImage() const { return ktImageManager::Get().GetImage(imageKey_); }

ktCachedImagePtr ktPicture::GetRotatedImage(int angle) const { return ktImageManager::Get().GetImage(imageKey_, angle); }

wxString ktPicture::GetPath() const { return ktImageManager::Get().GetSource(imageKey_); }

wxString ktPicture::GetImageData() const { return ktImageManager::Get().GetData(imageKey_); }

void ktPicture::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) { visitor.VisitPicture(*this, self); }

int ktPicture::GetDisplayKind() const { return kPictureDisplayKind; }

int ktPicture::GetCategory() const { return ktItemCategory::kShape; }

int ktPicture::GetDrawCategory() const { return kPictureDrawCategory; }

// Translated on each call, so the name follows the language in use at that moment.
std::wstring ktPicture::GetKindName() const { return wxGetTranslation(L"picture").ToStdWstring(); }

}  // namespace qb
