// ktDoc: adding boxes (pictures, plots and tables). A box has no engine object and no equivalent is looked
// for: it is entered alone into the item set. The caller opens the step.

#include <memory>

#include "doc/items/boxes/picture.h"
#include "doc/items/boxes/plot_box.h"
#include "doc/items/boxes/table_box.h"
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

ktItemWeakRef ktDoc::AddPlotBox(const ktBoxRect& rect, const std::shared_ptr<ktPlotData>& data) {
    if (itemSet_ == nullptr) return {};
    auto plot = std::make_shared<ktPlotBox>(rect, data);
    itemSet_->Insert(plot);
    Modify(true);
    return plot;
}

ktItemWeakRef ktDoc::AddTableBox(const ktBoxRect& rect, const std::shared_ptr<ktTableData>& data) {
    if (itemSet_ == nullptr) return {};
    auto table = std::make_shared<ktTableBox>(rect, data);
    itemSet_->Insert(table);
    Modify(true);
    return table;
}

}  // namespace qb
