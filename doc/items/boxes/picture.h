#pragma once

// ktPicture: a box that shows a picture of the process-wide picture cache. The item holds
// only the cache key; the pixels, their encoded form and the source path stay in the cache,
// so copies and undo snapshots of a picture share one image.

#include <wx/string.h>

#include "doc/items/boxes/image_manager.h"
#include "doc/items/boxes/resizeable_box.h"

namespace qb {

class ktPicture : public ktResizeableBox {
  public:
    // An empty key: no image until one of the setters below succeeds.
    explicit ktPicture(const ktBoxRect& rect);

    // Each asks the cache to add the image and keeps the key it answers. False (the aspect
    // rule unchanged) when the cache holds no image under that key; otherwise the aspect
    // rule becomes mode 3 with the image's width / height.
    bool SetImageFromFile(const wxString& path);
    bool SetImageFromImage(const ktCachedImage& image);
    bool SetImageFromData(const wxString& data, const wxString& source, const wxString& wantedKey = wxString());

    // Fits the box to the image's aspect ratio: a wider image keeps the box width, a taller
    // one its height. Nothing without an image or with an empty box.
    void FitToImage();
    // The colour drawn transparent; nothing without an image.
    void SetMaskColour(const ktColour& colour);

    const wxString& GetKey() const { return imageKey_; }
    // The file reader's setter: the key as stored, whether or not the cache holds it.
    void SetKey(const wxString& key) { imageKey_ = key; }
    // Forwarders to the cache; empty or null when the key is not cached.
    ktCachedImagePtr GetImage() const;
    ktCachedImagePtr GetRotatedImage(int angle) const;
    wxString GetPath() const;
    wxString GetImageData() const;

    // --- ktItem -------------------------------------------------------------------------
    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    int GetCategory() const override;
    int GetDrawCategory() const override;
    std::wstring GetKindName() const override;

  private:
    bool TakeKey(const wxString& key);

    wxString imageKey_;
};

}  // namespace qb
