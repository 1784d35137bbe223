#include "ui/draw/disc_pictures.h"

#include <vector>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/pen.h>

#include "ui/draw/picture_composite.h"
#include "ui/widgets/graphics/gcdc_ex.h"

namespace qb {

namespace {

// Larger circles are few and mostly outlines: drawn as they are.
constexpr int kMaxRadius = 24;
constexpr int kMaxPenWidth = 8;
// Clear space around the rim in the picture, beyond the anti-aliased edge.
constexpr int kMargin = 2;

bool IsOpaque(const wxColour& colour) { return colour.IsOk() && colour.Alpha() == wxALPHA_OPAQUE; }

// The look of a circle: what its picture depends on.
struct DiscLook {
    bool rim;
    wxColour rimColour;
    int rimWidth;
    wxPenJoin rimJoin;
    wxPenCap rimCap;
    bool fill;
    wxColour fillColour;
    int radius;

    bool operator==(const DiscLook& other) const {
        return rim == other.rim && rimWidth == other.rimWidth && rimJoin == other.rimJoin &&
               rimCap == other.rimCap && fill == other.fill && radius == other.radius &&
               (!rim || rimColour == other.rimColour) && (!fill || fillColour == other.fillColour);
    }
};

// The picture's side: the circle's box with the rim's outer half and the margin around it.
int PictureSide(const DiscLook& look) { return 2 * (look.radius + look.rimWidth + kMargin); }

// The coverage of one part of the circle (its fill or its rim) in each pixel of the picture:
// the part drawn in opaque white on a transparent picture by the same call, with a pen of
// the same width (which decides the half-pixel offset of the whole circle) and the box at
// the same place within a pixel.
wxImage PartCoverage(const DiscLook& look, bool rimPart) {
    const int side = PictureSide(look);
    wxBitmap picture;
    picture.CreateWithDIPSize(wxSize(side, side), 1.0, 32);
    picture.UseAlpha();
    {
        wxMemoryDC memory(picture);
        wxGCDC graphics(memory);
        wxGraphicsContext* gc = graphics.GetGraphicsContext();
        gc->SetCompositionMode(wxCOMPOSITION_SOURCE);
        gc->SetPen(*wxTRANSPARENT_PEN);
        gc->SetBrush(wxBrush(wxColour(0, 0, 0, wxALPHA_TRANSPARENT)));
        gc->DrawRectangle(0, 0, side, side);
        gc->SetCompositionMode(wxCOMPOSITION_OVER);
        const wxColour ink = rimPart ? *wxWHITE : wxColour(0, 0, 0, wxALPHA_TRANSPARENT);
        wxPen pen = look.rim ? wxPen(ink, look.rimWidth, wxPENSTYLE_SOLID) : *wxTRANSPARENT_PEN;
        if (look.rim) {
            pen.SetJoin(look.rimJoin);
            pen.SetCap(look.rimCap);
        }
        graphics.SetPen(pen);
        graphics.SetBrush(rimPart ? *wxTRANSPARENT_BRUSH : *wxWHITE_BRUSH);
        const int centre = side / 2;
        graphics.DrawEllipse(centre - look.radius, centre - look.radius, 2 * look.radius, 2 * look.radius);
    }
    return picture.ConvertToImage();
}

// The colour at a coverage as the graphics library blends it: rounded to the nearest level.
int CoveredLevel(int level, int coverage) {
    const int t = level * coverage + 128;
    return (t + (t >> 8)) >> 8;
}

// The part in its colour, one picture whose copy blends each pixel exactly as drawing the
// part blends it: the library draws a solid colour c at coverage m as c*m/255 plus the
// background times (255-m)/255, each rounded, and copies a picture pixel of colour x and
// opacity m as x*m/255 (cut down when the picture is made) plus the same background term.
// Each pixel's x is the smallest whose cut-down product is the rounded one. A coverage
// without opacities (a toolkit that dropped them) makes no picture.
wxImage PartPicture(const wxImage& coverage, const wxColour& colour) {
    if (!coverage.IsOk() || !coverage.HasAlpha()) return wxImage();
    wxImage picture(coverage.GetWidth(), coverage.GetHeight());
    picture.InitAlpha();
    const int levels[3] = {colour.Red(), colour.Green(), colour.Blue()};
    for (int y = 0; y < coverage.GetHeight(); ++y) {
        for (int x = 0; x < coverage.GetWidth(); ++x) {
            const int m = coverage.GetAlpha(x, y);
            int rgb[3] = {0, 0, 0};
            for (int c = 0; c < 3 && m > 0; ++c) rgb[c] = (CoveredLevel(levels[c], m) * 255 + m - 1) / m;
            picture.SetRGB(x, y, static_cast<unsigned char>(rgb[0]), static_cast<unsigned char>(rgb[1]),
                           static_cast<unsigned char>(rgb[2]));
            picture.SetAlpha(x, y, static_cast<unsigned char>(m));
        }
    }
    return picture;
}

// The fill and the rim of a look, converted for a renderer; either is null where the look
// has none. The fill is copied first, as the library fills before it strokes.
struct DiscParts {
    wxGraphicsBitmap fill;
    wxGraphicsBitmap rim;
};

// The part's picture for the renderer; null when none could be made (the circle is then
// drawn by the library).
wxGraphicsBitmap MakePart(wxGraphicsRenderer& renderer, const DiscLook& look, bool rimPart) {
    const wxImage picture = PartPicture(PartCoverage(look, rimPart), rimPart ? look.rimColour : look.fillColour);
    return picture.IsOk() ? renderer.CreateBitmapFromImage(picture) : wxGraphicsBitmap();
}

DiscParts MakeParts(wxGraphicsRenderer& renderer, const DiscLook& look) {
    DiscParts parts;
    if (look.fill) parts.fill = MakePart(renderer, look, false);
    if (look.rim) parts.rim = MakePart(renderer, look, true);
    return parts;
}

// The parts converted for a renderer. Drawn on the GUI thread only; never destroyed: its
// bitmaps must not outlive the toolkit at the program's exit.
class DiscPictures {
public:
    const DiscParts& Get(wxGraphicsContext& gc, const DiscLook& look) {
        wxGraphicsRenderer* renderer = gc.GetRenderer();
        for (const Entry& entry : entries_)
            if (entry.renderer == renderer && entry.look == look) return entry.parts;
        // A figure has a few looks; zooming makes new radii, and the old ones go.
        constexpr std::size_t kMaxEntries = 64;
        if (entries_.size() >= kMaxEntries) entries_.clear();
        entries_.push_back({look, renderer, MakeParts(*renderer, look)});
        return entries_.back().parts;
    }

private:
    struct Entry {
        DiscLook look;
        wxGraphicsRenderer* renderer;
        DiscParts parts;
    };
    std::vector<Entry> entries_;
};

DiscPictures& Pictures() {
    static auto* pictures = new DiscPictures();
    return *pictures;
}

// A graphics context that draws at device pixels with the plain blending: a picture copied
// at a whole pixel offset lands exactly where the drawing would.
wxGraphicsContext* PlainGraphicsContext(wxDC& dc) {
    wxGraphicsContext* gc = GetGraphicsDCContext(dc);
    if (gc == nullptr || dc.GetLogicalFunction() != wxCOPY || dc.GetContentScaleFactor() != 1.0 ||
        gc->GetAntialiasMode() != wxANTIALIAS_DEFAULT || gc->GetCompositionMode() != wxCOMPOSITION_OVER ||
        !gc->GetTransform().IsIdentity())
        return nullptr;
    return gc;
}

}  // namespace

bool DrawDiscPicture(wxDC& dc, const wxPoint& centre, int radius) {
    return DrawDiscPicture(dc, dc.GetPen(), dc.GetBrush(), centre, radius);
}

bool DrawDiscPicture(wxDC& dc, const wxPen& pen, const wxBrush& brush, const wxPoint& centre, int radius) {
    if (radius < 1 || radius > kMaxRadius) return false;
    if (!pen.IsOk() || !brush.IsOk()) return false;
    DiscLook look{};
    look.rim = pen.GetStyle() != wxPENSTYLE_TRANSPARENT;
    if (look.rim && (pen.GetStyle() != wxPENSTYLE_SOLID || !IsOpaque(pen.GetColour()))) return false;
    look.fill = brush.GetStyle() != wxBRUSHSTYLE_TRANSPARENT;
    if (look.fill && (brush.GetStyle() != wxBRUSHSTYLE_SOLID || !IsOpaque(brush.GetColour()))) return false;
    if (!look.rim && !look.fill) return false;
    look.rimWidth = look.rim ? pen.GetWidth() : 0;
    if (look.rimWidth < 0 || look.rimWidth > kMaxPenWidth) return false;
    if (look.rim) {
        look.rimColour = pen.GetColour();
        look.rimJoin = pen.GetJoin();
        look.rimCap = pen.GetCap();
    }
    if (look.fill) look.fillColour = brush.GetColour();
    look.radius = radius;
    wxGraphicsContext* gc = PlainGraphicsContext(dc);
    if (gc == nullptr) return false;
    const DiscParts& parts = Pictures().Get(*gc, look);
    if ((look.fill && parts.fill.IsNull()) || (look.rim && parts.rim.IsNull())) return false;
    const int side = PictureSide(look);
    const wxPoint corner(centre.x - side / 2, centre.y - side / 2);
    const auto lay = [&](const wxGraphicsBitmap& part) {
        if (!LayPictureDirectly(*gc, part, corner.x, corner.y, side, side))
            gc->DrawBitmap(part, corner.x, corner.y, side, side);
    };
    if (look.fill) lay(parts.fill);
    if (look.rim) lay(parts.rim);
    dc.CalcBoundingBox(corner.x, corner.y);
    dc.CalcBoundingBox(corner.x + side, corner.y + side);
    return true;
}

}  // namespace qb
