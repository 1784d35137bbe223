#pragma once

// The icons that mark annotations, constraints and measurements beside their values while
// icon markup is on (the view's "VIEW_TOGGLE_MARKUP" command flips it; off at start, never
// stored). The pictures are read by name from the program's resource archive, through the
// location the view services give (view_services.h).

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/string.h>

namespace qb {

class ktItem;

inline constexpr wchar_t kAnnotationIconName[] = L"art_annotation.png";
inline constexpr wchar_t kConstraintIconName[] = L"art_constraint.png";
inline constexpr wchar_t kMeasurementIconName[] = L"art_measurement.png";
inline constexpr wchar_t kSymbolicMeasurementIconName[] = L"art_measurement_symbolic.png";

// The application-wide icon markup switch.
void SetIconMarkup(bool on);
bool IsIconMarkupOn();

// The resource name of the item's icon, by the first rule that holds: an annotation, a
// constraint, a measurement (symbolic or numeric by its value mode); empty for the rest.
wxString GetItemIconName(const ktItem* item);
// The icon as a bitmap of the screen's depth; an empty bitmap for items without an icon
// and for a picture that cannot be read.
wxBitmap GetItemIcon(const ktItem* item);

// An image read through the toolkit's file system (archive entries included); an invalid
// image when the location cannot be opened or holds no picture of the type.
wxImage LoadFileSystemImage(const wxString& location, wxBitmapType type, int index);
// The named resource as an image, at the location the view services give.
wxImage LoadViewResourceImage(const wxString& name);

}  // namespace qb
