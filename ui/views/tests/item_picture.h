#pragma once

// A picture of items for a person to review: a white square bitmap that items are drawn on
// through the program's standard images (or any image a test holds, on DC()), kept as
// views-pixels/<name>.png in the build folder. Plain drawing is what the image tests check
// pixel by pixel; anti-aliased drawing is what the canvas shows.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "doc/items/item.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/item_image_set.h"

namespace qb {
namespace views_test {

class ItemPicture {
public:
    enum class Drawing { kPlain, kAntiAliased };

    explicit ItemPicture(int size, Drawing drawing = Drawing::kPlain)
        : bitmap_(size, size, 24), memory_(bitmap_),
          graphics_(drawing == Drawing::kAntiAliased ? std::make_unique<wxGCDC>(memory_) : nullptr),
          dc_(graphics_ ? static_cast<wxDC*>(graphics_.get()) : &memory_),
          images_(MakeStandardItemImages()) {
        memory_.SetBackground(*wxWHITE_BRUSH);
        memory_.Clear();
        dc_.SetViewRect(wxRect(0, 0, size, size));
    }
    ItemPicture(const ItemPicture&) = delete;
    ItemPicture& operator=(const ItemPicture&) = delete;

    dvDC& DC() { return dc_; }
    const ktItemImageSet& Images() const { return images_; }

    // Draws the items in the order given, each through its standard image with the item
    // lookup; an item without an image fails the test.
    void DrawItems(const ViewTransform& view, const std::vector<ktItemWeakRef>& items,
                   const ktItem::ItemLookup* lookup = nullptr) {
        for (const ktItemWeakRef& item : items) {
            const std::shared_ptr<ktItemImage> image = images_.GetItemImage(item);
            ASSERT_TRUE(image) << GetImageClassName(GetImageClass(item));
            image->DrawWithLookup(&dc_, &view, item, lookup);
        }
    }

    // Ends the drawing and saves the picture as views-pixels/<name>.png; the picture. Nothing
    // may be drawn afterwards.
    wxImage Save(const wxString& name) {
        graphics_.reset();
        memory_.SelectObject(wxNullBitmap);
        const wxImage picture = bitmap_.ConvertToImage();
        wxFileName::Mkdir("views-pixels", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        EXPECT_TRUE(picture.SaveFile("views-pixels/" + name + ".png", wxBITMAP_TYPE_PNG)) << name;
        return picture;
    }

private:
    wxBitmap bitmap_;
    wxMemoryDC memory_;
    std::unique_ptr<wxGCDC> graphics_;
    dvDC dc_;
    ktItemImageSet images_;
};

}  // namespace views_test
}  // namespace qb
