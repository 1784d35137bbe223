#pragma once

// The picture cache's pixels on the toolkit's image class: reading every image type the
// toolkit has a handler for, writing PNG, rotating and blank images. Needs no display.

#include <memory>
#include <vector>

#include <wx/image.h>

#include "doc/items/gui/image_codec_install.h"
#include "doc/items/boxes/image_manager.h"

namespace qb {

// The toolkit image the cache holds; built from a wxImage it shares that image's pixels.
class wxImageEx : public wxImage, public ktCachedImage {
  public:
    wxImageEx() = default;
    explicit wxImageEx(const wxImage& image) : wxImage(image) {}

    bool IsOk() const override { return wxImage::IsOk(); }
    int GetWidth() const override { return wxImage::GetWidth(); }
    int GetHeight() const override { return wxImage::GetHeight(); }
    bool HasAlpha() const override { return wxImage::HasAlpha(); }
    bool HasMask() const override { return wxImage::HasMask(); }
    ktColour GetMaskColour() const override;
    void SetMaskColour(const ktColour& colour) override;
};

class ktWxImageCodec final : public ktImageCodec {
  public:
    ktCachedImagePtr Decode(const std::vector<unsigned char>& bytes) const override;
    std::vector<unsigned char> EncodePng(const ktCachedImage& image) const override;
    ktCachedImagePtr Rotate(const ktCachedImage& image, int degrees) const override;
    ktCachedImagePtr MakeBlank(int width, int height) const override;
};

// The toolkit's image type that reads the format; wxBITMAP_TYPE_INVALID for none.
wxBitmapType ToolkitTypeOf(ktPictureFormat format);

// The picture in outside bytes (a file, the clipboard, a download), decoded only after its
// header's size passed ktImageManager::CheckDeclaredSize, and then only by the handler of
// the format that header names. An empty image, with a sentence for the user in `error`,
// on refusal.
wxImage ReadCheckedPicture(const std::vector<unsigned char>& bytes, wxString& error);
// The same for a picture file (at most ktImageManager::kMaximumDataBytes long).
wxImage ReadCheckedPictureFile(const wxString& path, wxString& error);

// The toolkit image behind a cached picture; null for none or one of another codec.
const wxImageEx* AsWxImage(const ktCachedImagePtr& image);

}  // namespace qb
