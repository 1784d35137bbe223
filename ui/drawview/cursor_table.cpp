/*
 * Loads the modes' cursor pictures into a map from id to cursor and looks them up for the modes.
 * The first Get creates the shared table and fills it through LoadAll, Add and AddImage, where a
 * picture becomes a cursor with its hot spot. A picture that fails is simply left out, and Find
 * covers the gap with the standard arrow.
 */
#include "ui/drawview/cursor_table.h"

#include <wx/image.h>

namespace qb {

namespace {

std::unique_ptr<ktCursorTable> g_cursorTable;

// Loading order and hot spots of the modes' cursors.
const ktCursorSpec kModeCursorSpecs[] = {
    {kCursorCopyMarquee, "CUR_copy_marquee.png", 9, 9},
    {kCursorDragGeometry, "CUR_drag_geometry.png", 16, 16},
    {kCursorDragGrid, "CUR_drag_grid.png", 16, 16},
    {kCursorEdit, "CUR_edit.png", 4, 13},
    {kCursorEditSymbolic, "CUR_edit_symbolic.png", 4, 13},
    {kCursorExpression, "CUR_expression.png", 9, 9},
    {kCursorHideShow, "CUR_hide_show.png", 4, 7},
    {kCursorPicture, "CUR_picture.png", 9, 9},
    {kCursorPlot, "CUR_plot.png", 9, 9},
    {kCursorScaleSelect, "CUR_scale_select.png", 9, 9},
    {kCursorTable, "CUR_table.png", 9, 9},
    {kCursorText, "CUR_text.png", 9, 9},
    {kCursorZoomSelect, "CUR_zoom_select.png", 9, 9},
};

// For an extent of 32, -1 becomes 16, 40 becomes 31 and 13 stays 13.
int ClampHotSpotCoordinate(int hot, int extent) {
    if (hot < 0) return extent / 2;
    if (hot >= extent) return extent - 1;
    return hot;
}

}  // namespace

ktCursorTable& ktCursorTable::Get() {
    if (!g_cursorTable) {
        g_cursorTable = std::make_unique<ktCursorTable>();
        g_cursorTable->LoadAll();
    }
    return *g_cursorTable;
}

// References obtained from Get end here; a later Get would build and load a new table.
void ktCursorTable::Free() { g_cursorTable.reset(); }

const ktCursorSpec* ktCursorTable::GetCursorSpecs(int& count) {
    count = static_cast<int>(sizeof(kModeCursorSpecs) / sizeof(kModeCursorSpecs[0]));
    return kModeCursorSpecs;
}

wxPoint ktCursorTable::ClampHotSpot(const wxSize& imageSize, int hotX, int hotY) {
    return {ClampHotSpotCoordinate(hotX, imageSize.x), ClampHotSpotCoordinate(hotY, imageSize.y)};
}

// The result of Add is not looked at, so one unreadable picture does not stop the others from
// loading.
void ktCursorTable::LoadAll() {
    int count = 0;
    const ktCursorSpec* specs = GetCursorSpecs(count);
    for (int i = 0; i < count; ++i)
        Add(specs[i].id, wxString::FromUTF8(specs[i].image), specs[i].hotX, specs[i].hotY);
}

bool ktCursorTable::Add(int id, const wxString& imagePath, int hotX, int hotY) {
    wxImage image;
    if (!LoadCursorResourceImage(imagePath, image)) return false;
    return AddImage(id, image, hotX, hotY);
}

wxImage ktCursorTable::PrepareCursorImage(const wxImage& image, int hotX, int hotY) {
    // Works on a copy so that the caller's image keeps its own options.
    wxImage withHotSpot = image.Copy();
    const wxPoint hot = ClampHotSpot(image.GetSize(), hotX, hotY);
    // wxCursor reads the hot spot from these image options when it is constructed, so they must be
    // set before that.
    withHotSpot.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, hot.x);
    withHotSpot.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, hot.y);
    return withHotSpot;
}

// The map is written only after image and cursor have both proved valid, so a failed call leaves
// an earlier entry for the id in place.
bool ktCursorTable::AddImage(int id, const wxImage& image, int hotX, int hotY) {
    if (!image.IsOk()) return false;
    const wxCursor cursor(PrepareCursorImage(image, hotX, hotY));
    if (!cursor.IsOk()) return false;
    cursors_[id] = cursor;
    return true;
}

wxCursor ktCursorTable::Find(int id) const {
    const auto found = cursors_.find(id);
    return found != cursors_.end() ? found->second : *wxSTANDARD_CURSOR;
}

}  // namespace qb
