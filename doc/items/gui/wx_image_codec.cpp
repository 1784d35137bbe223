// The toolkit's image classes behind the picture cache.

#include "doc/items/gui/wx_image_codec.h"

#include <wx/log.h>
#include <wx/mstream.h>

#include "engine/numeric/math_constants.h"

namespace qb {

ktColour wxImageEx::GetMaskColour() const {
    return ktColour(GetMaskRed(), GetMaskGreen(), GetMaskBlue());
}

void wxImageEx::SetMaskColour(const ktColour& colour) {
    wxImage::SetMaskColour(colour.Red(), colour.Green(), colour.Blue());
}

ktCachedImagePtr ktWxImageCodec::Decode(const std::vector<unsigned char>& bytes) const {
    if (bytes.empty()) return nullptr;
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    // Damaged data is an expected outcome here (the caller reports it); the toolkit's own
    // log messages would pop up a second, technical report.
    wxLogNull quiet;
    auto image = std::make_shared<wxImageEx>();
    if (!image->LoadFile(stream, wxBITMAP_TYPE_ANY) || !image->wxImage::IsOk()) return nullptr;
    return image;
}

std::vector<unsigned char> ktWxImageCodec::EncodePng(const ktCachedImage& image) const {
    const auto* toolkitImage = dynamic_cast<const wxImageEx*>(&image);
    if (toolkitImage == nullptr || !toolkitImage->wxImage::IsOk()) return {};
    wxMemoryOutputStream stream;
    wxLogNull quiet;
    if (!toolkitImage->SaveFile(stream, wxBITMAP_TYPE_PNG)) return {};
    std::vector<unsigned char> bytes(stream.GetLength());
    if (!bytes.empty()) stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

ktCachedImagePtr ktWxImageCodec::Rotate(const ktCachedImage& image, int degrees) const {
    const auto* toolkitImage = dynamic_cast<const wxImageEx*>(&image);
    if (toolkitImage == nullptr || !toolkitImage->wxImage::IsOk()) return nullptr;
    wxImage source = toolkitImage->Copy();
    // Transparent corners where the turned picture leaves the rectangle uncovered.
    if (!source.HasAlpha()) source.InitAlpha();
    const wxPoint centre(source.GetWidth() / 2, source.GetHeight() / 2);
    const double radians = -static_cast<double>(degrees) / 360.0 * 2.0 * kPi;
    return std::make_shared<wxImageEx>(source.Rotate(radians, centre, true));
}

ktCachedImagePtr ktWxImageCodec::MakeBlank(int width, int height) const {
    auto image = std::make_shared<wxImageEx>(wxImage(width, height, false));
    if (image->wxImage::IsOk()) image->SetRGB(wxRect(0, 0, width, height), 255, 255, 255);
    return image;
}

void InstallWxImageCodec() {
    // Registering the handlers twice would only add duplicates; the toolkit drops them
    // when it shuts down, so they are looked for each time.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxInitAllImageHandlers();
    ktImageManager::SetCodec(std::make_shared<ktWxImageCodec>());
}

const wxImageEx* AsWxImage(const ktCachedImagePtr& image) { return dynamic_cast<const wxImageEx*>(image.get()); }

}  // namespace qb
