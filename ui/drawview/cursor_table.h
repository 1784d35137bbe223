#pragma once

// ktCursorTable: the program-wide table of the modes' own mouse cursors, loaded once
// from the cursor images of the program's resources. A cursor that could not be loaded
// is the standard arrow.

#include <map>
#include <memory>

#include <wx/cursor.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxImage;

namespace qb {

// The cursor ids the modes ask for.
enum ktCursorId : int {
    kCursorDragGeometry = 0,
    kCursorDragGrid = 1,
    kCursorEdit = 2,
    kCursorEditSymbolic = 3,
    kCursorExpression = 4,
    kCursorPicture = 5,
    kCursorPlot = 6,
    kCursorScaleSelect = 7,
    kCursorTable = 8,
    kCursorText = 9,
    kCursorZoomSelect = 10,
    kCursorCopyMarquee = 11,
    kCursorHideShow = 12,
};

// One cursor of the table: its id, image and hot spot.
struct ktCursorSpec {
    int id;
    const char* image;
    int hotX;
    int hotY;
};

// Reads a cursor image of the program's resources by its name ("CUR_edit.png"); false
// when there is no such image. The one place where cursors meet the resources.
bool LoadCursorResourceImage(const wxString& name, wxImage& image);

class ktCursorTable {
public:
    // Made, with every cursor loaded, on first use; the application's start-up asks for
    // it so that loading happens before the first window opens.
    static ktCursorTable& Get();
    // At the application's exit.
    static void Free();

    // The 13 cursors in their loading order.
    static const ktCursorSpec* GetCursorSpecs(int& count);
    // Where the hot spot goes on an image of this size: at or beyond the image it moves
    // to the last pixel, a negative one to the middle.
    static wxPoint ClampHotSpot(const wxSize& imageSize, int hotX, int hotY);

    // The image with its clamped hot spot in the image options a cursor is made from.
    static wxImage PrepareCursorImage(const wxImage& image, int hotX, int hotY);

    void LoadAll();
    // Loads the image through the resources; false, and no entry, when it cannot be read.
    bool Add(int id, const wxString& imagePath, int hotX, int hotY);
    // Makes the cursor from an image in memory, replacing an earlier entry; false for an
    // image that is not valid.
    bool AddImage(int id, const wxImage& image, int hotX, int hotY);
    // The cursor of the id, or the standard arrow when there is none.
    wxCursor Find(int id) const;
    bool Has(int id) const { return cursors_.count(id) != 0; }

private:
    std::map<int, wxCursor> cursors_;
};

}  // namespace qb
