// Text boxes drawn by their image into a bitmap: the words land inside the box in the
// item's text colour, the zoom scales the drawing without moving line breaks, plain text
// is drawn as well, and the whole box is recorded as the one shape the box is picked by.
// The bitmaps are saved as views-pixels/TextImage*.png for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/richtext/toolkit_rich_text_converter.h"
#include "doc/items/boxes/text.h"
#include "doc/model/doc.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/gui/tests/gui_test_environment.h"
#include "ui/views/item_image_set.h"
#include "ui/views/rich_text_alpha.h"
#include "ui/views/text_images.h"
#include "ui/widgets/graphics/gcdc_ex.h"

namespace qb {
namespace test_text_image {

constexpr int kTextCanvas = 600;

// Where the drawing left pixels of a strongly red colour; empty when none.
wxRect RedPixelBounds(const wxImage& picture) {
    int left = kTextCanvas, top = kTextCanvas, right = -1, bottom = -1;
    for (int y = 0; y < picture.GetHeight(); ++y) {
        for (int x = 0; x < picture.GetWidth(); ++x) {
            if (picture.GetRed(x, y) > 150 && picture.GetGreen(x, y) < 110 && picture.GetBlue(x, y) < 110) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? wxRect() : wxRect(wxPoint(left, top), wxPoint(right, bottom));
}

class TextImageTest : public ::testing::Test {
  protected:
    TextImageTest() {
        InstallToolkitRichTextConverter();
        ktDisplayProperties::InitFactoryDefaults();
        view_.SetResolution(96, 96);
        view_.SetVisibleDeviceRect(wxRect(0, 0, kTextCanvas, kTextCanvas));
    }
    ~TextImageTest() override { InstallRichTextConverter(nullptr); }

    // A box of 40 x 30 mm at (10, 10) mm on the page, in red 12-point text.
    ktItemWeakRef AddRedTextBox(const wxString& content) {
        const ktItemWeakRef item = document_.AddText(ktBoxRect{10.0, 10.0, 40.0, 30.0});
        const ktItemLock<ktText> text(item);
        ktDisplayProperties properties;
        properties.SetTextFont(ktFontDescription::Swiss(12));
        properties.SetTextColor(ktColour(230, 0, 0));
        text->SetDisplayProperties(properties);
        text->SetText(content);
        return item;
    }

    // Draws the item alone on a white bitmap, straight or through the program's graphics-
    // context DC bound to the bitmap (as pictures, prints and exports draw); the drawn
    // picture, saved under `name`.
    wxImage DrawAlone(const ktItemWeakRef& item, const std::string& name, dvDC** recorded = nullptr,
                      bool throughGraphicsDc = false) {
        wxBitmap bitmap(kTextCanvas, kTextCanvas, 24);
        wxMemoryDC memory(bitmap);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        std::unique_ptr<wxGCDCEx> graphics;
        if (throughGraphicsDc) {
            graphics = std::make_unique<wxGCDCEx>(memory);
            graphics->GetImplEx(memory);
        }
        dc_ = std::make_unique<dvDC>(graphics ? static_cast<wxDC*>(graphics.get()) : &memory);
        dc_->SetViewRect(wxRect(0, 0, kTextCanvas, kTextCanvas));
        dc_->GetShapeSet().StartRecording(-1);
        const auto image = images_.GetItemImage(item);
        EXPECT_TRUE(image);
        if (image) image->DrawWithLookup(dc_.get(), &view_, item, nullptr);
        dc_->GetShapeSet().StopRecording();
        if (recorded != nullptr) *recorded = dc_.get();
        graphics.reset();
        memory.SelectObject(wxNullBitmap);
        const wxImage picture = bitmap.ConvertToImage();
        wxFileName::Mkdir("views-pixels", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        picture.SaveFile(wxString("views-pixels/") + name + ".png", wxBITMAP_TYPE_PNG);
        return picture;
    }

    wxRect DeviceBox() const { return view_.PageToDeviceRect(10.0, 10.0, 40.0, 30.0); }

    ktDoc document_;
    ViewTransform view_;
    ktItemImageSet images_ = MakeStandardItemImages();
    std::unique_ptr<dvDC> dc_;
};

TEST_F(TextImageTest, WordsAreDrawnInsideTheBoxInTheTextColourAndTheBoxIsItsPickShape) {
    const ktItemWeakRef item =
        AddRedTextBox(wxS("<html><b>Bold words</b> and a longer line that has to wrap inside the box</html>"));
    dvDC* dc = nullptr;
    const wxImage picture = DrawAlone(item, "TextImageRichText", &dc);
    const wxRect box = DeviceBox();
    const wxRect drawn = RedPixelBounds(picture);
    ASSERT_FALSE(drawn.IsEmpty()) << "no text drawn";
    EXPECT_TRUE(box.Contains(drawn)) << "box " << box.x << "," << box.y << " " << box.width << "x" << box.height
                                     << " drawn " << drawn.x << "," << drawn.y << " " << drawn.width << "x"
                                     << drawn.height;
    // The text wraps: it takes more than one line of the box.
    EXPECT_GT(drawn.height, 30);
    EXPECT_EQ(dc->GetShapeSet().GetLayerBounds(ktTextImage::kTextLayer), box);
}

TEST_F(TextImageTest, PlainTextIsDrawnToo) {
    const ktItemWeakRef item = AddRedTextBox(wxS("Plain words only"));
    const wxImage picture = DrawAlone(item, "TextImagePlainText");
    const wxRect drawn = RedPixelBounds(picture);
    ASSERT_FALSE(drawn.IsEmpty());
    EXPECT_TRUE(DeviceBox().Contains(drawn));
}

// At zoom 2 the text is laid out at its zoom-1 size and drawn twice as large: the
// drawing keeps its line breaks and doubles in both directions, on a plain DC and through a
// graphics-context DC, which lays the text out on the plain DC under it.
TEST_F(TextImageTest, ZoomScalesTheDrawingWithoutMovingLineBreaks) {
    const ktItemWeakRef item =
        AddRedTextBox(wxS("<html>First line of words <b>then bold</b> and the third run</html>"));
    const ViewTransform atZoomOne = view_;
    for (const bool throughGraphicsDc : {false, true}) {
        view_ = atZoomOne;
        const std::string kind = throughGraphicsDc ? "Graphics" : "";
        const wxRect atOne = RedPixelBounds(DrawAlone(item, "TextImageZoom1" + kind, nullptr, throughGraphicsDc));
        view_.ZoomBy(2.0);
        const wxRect atTwo = RedPixelBounds(DrawAlone(item, "TextImageZoom2" + kind, nullptr, throughGraphicsDc));
        ASSERT_FALSE(atOne.IsEmpty()) << kind;
        ASSERT_FALSE(atTwo.IsEmpty()) << kind;
        EXPECT_TRUE(DeviceBox().Contains(atTwo)) << kind;
        EXPECT_NEAR(static_cast<double>(atTwo.width) / atOne.width, 2.0, 0.25) << kind;
        EXPECT_NEAR(static_cast<double>(atTwo.height) / atOne.height, 2.0, 0.25) << kind;
    }
}

// Text that sets its own colour fades with the text colour's alpha: no strong red is
// left, only the paler ink of red over white. Runs without a colour keep none.
TEST_F(TextImageTest, ColoursTheTextSetsItselfFadeWithTheTextColoursAlpha) {
    wxRichTextBuffer source;
    source.Clear();
    wxRichTextAttr red;
    red.SetTextColour(wxColour(230, 0, 0));
    source.AppendChild(new wxRichTextParagraph(wxS("Red words written in their own colour"), &source, nullptr, &red));
    source.AppendChild(new wxRichTextParagraph(wxS("and plain ones"), &source));
    source.UpdateRanges();
    const wxString xml = RichTextBufferToXml(source);

    wxRichTextBuffer loaded;
    ASSERT_TRUE(LoadRichTextXml(loaded, xml));
    SetRichTextAlpha(loaded, 70);
    int coloured = 0;
    int plain = 0;
    for (wxRichTextObject* paragraph : loaded.GetChildren()) {
        for (wxRichTextObject* run : dynamic_cast<wxRichTextParagraph*>(paragraph)->GetChildren()) {
            const wxRichTextAttr& attributes = run->GetAttributes();
            if (!attributes.HasTextColour()) {
                ++plain;
                continue;
            }
            ++coloured;
            EXPECT_EQ(attributes.GetTextColour().Alpha(), 70);
        }
    }
    EXPECT_GT(coloured, 0);
    EXPECT_GT(plain, 0);

    const ktItemWeakRef item = AddRedTextBox(wxString());
    {
        const ktItemLock<ktText> text(item);
        text->SetText(xml);
        ktDisplayProperties properties = text->GetDisplayProperties();
        properties.SetTextColor(ktColour(230, 0, 0, 70));
        text->SetDisplayProperties(properties);
    }
    const wxImage faded = DrawAlone(item, "TextImageFaded");
    EXPECT_TRUE(RedPixelBounds(faded).IsEmpty()) << "opaque red drawn";
    int ink = 0;
    const wxRect box = DeviceBox();
    for (int y = box.y; y < box.GetBottom(); ++y)
        for (int x = box.x; x < box.GetRight(); ++x)
            if (faded.GetGreen(x, y) < 235) ++ink;
    EXPECT_GT(ink, 20) << "nothing drawn";
}

}  // namespace test_text_image
}  // namespace qb
