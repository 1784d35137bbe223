// The toolkit's image classes behind the picture cache.

#include "doc/items/gui/wx_image_codec.h"

#include <wx/intl.h>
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

wxBitmapType ToolkitTypeOf(ktPictureFormat format) {
    switch (format) {
        case ktPictureFormat::kPng: return wxBITMAP_TYPE_PNG;
        case ktPictureFormat::kJpeg: return wxBITMAP_TYPE_JPEG;
        case ktPictureFormat::kGif: return wxBITMAP_TYPE_GIF;
        case ktPictureFormat::kBmp: return wxBITMAP_TYPE_BMP;
        case ktPictureFormat::kTiff: return wxBITMAP_TYPE_TIFF;
        case ktPictureFormat::kPcx: return wxBITMAP_TYPE_PCX;
        case ktPictureFormat::kXpm: return wxBITMAP_TYPE_XPM;
        case ktPictureFormat::kUnknown: break;
    }
    return wxBITMAP_TYPE_INVALID;
}

ktCachedImagePtr ktWxImageCodec::Decode(const std::vector<unsigned char>& bytes) const {
    wxString refusal;
    wxImage image = ReadCheckedPicture(bytes, refusal);
    if (!image.IsOk()) return nullptr;
    return std::make_shared<wxImageEx>(image);
}

wxImage ReadCheckedPicture(const std::vector<unsigned char>& bytes, wxString& error) {
    ktPictureHeader header;
    if (!ktImageManager::CheckDeclaredSize(bytes.data(), bytes.size(), header, error)) return wxImage();
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    // Damaged data is an expected outcome here (the caller reports it); the toolkit's own
    // log messages would pop up a second, technical report.
    wxLogNull quiet;
    wxImage image;
    // Only the handler of the format whose size was read: another handler that took the
    // bytes might read a size of its own.
    if (!image.LoadFile(stream, ToolkitTypeOf(header.format)) || !image.IsOk() ||
        image.GetWidth() > ktImageManager::kMaximumSide || image.GetHeight() > ktImageManager::kMaximumSide) {
        error = wxGetTranslation(wxS("The data is not a picture that can be read."));
        return wxImage();
    }
    return image;
}

wxImage ReadCheckedPictureFile(const wxString& path, wxString& error) {
    std::vector<unsigned char> bytes;
    if (!ktImageManager::ReadFileBytes(path, bytes, error)) return wxImage();
    return ReadCheckedPicture(bytes, error);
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
