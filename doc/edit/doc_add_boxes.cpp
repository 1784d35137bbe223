// ktDoc: adding boxes (pictures). A box has no engine object and no equivalent is looked
// for: it is entered alone into the item set. The caller opens the step.

#include <memory>

#include "doc/items/picture.h"
#include "doc/model/doc.h"

namespace qb {

ktItemWeakRef ktDoc::AddPicture(const ktBoxRect& rect) {
    if (itemSet_ == nullptr) return {};
    auto picture = std::make_shared<ktPicture>(rect);
    itemSet_->Insert(picture);
    Modify(true);
    return picture;
}

ktItemWeakRef ktDoc::AddPictureFromImage(const ktBoxRect& rect, const ktCachedImage& image) {
    if (itemSet_ == nullptr) return {};
    auto picture = std::make_shared<ktPicture>(rect);
    if (!picture->SetImageFromImage(image)) return {};
    picture->FitToImage();
    itemSet_->Insert(picture);
    Modify(true);
    return picture;
}

ktItemWeakRef ktDoc::AddPictureFromFile(const ktBoxRect& rect, const wxString& path) {
    if (itemSet_ == nullptr) return {};
    auto picture = std::make_shared<ktPicture>(rect);
    if (!picture->SetImageFromFile(path)) return {};
    picture->FitToImage();
    itemSet_->Insert(picture);
    Modify(true);
    return picture;
}

}  // namespace qb
