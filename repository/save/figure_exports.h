#pragma once

// Everything the galleries keep of a figure, made from its draw view: a picture of the
// canvas at 688 by 585 pixels with copies at half and a quarter of that size, the document
// file, an enhanced metafile, an EPS file and the figure in the "XML" clipboard format.
//
// The files the view writes go into a folder of this process's own (mode 0700) that is
// removed with everything in it when the export ends, so no name in a shared folder can
// be taken over. The document file and the clipboard XML are written in memory: the
// document's file name, its saved state, its undo history and the user's clipboard stay
// as they were.

#include <vector>

#include <wx/image.h>
#include <wx/string.h>

namespace qb {

class ktDrawView;

struct ktFigureExports {
    static constexpr int kPictureWidth = 688;
    static constexpr int kPictureHeight = 585;

    wxImage picture;  // the full picture
    std::vector<unsigned char> pictureData;  // PNG of the full, half and quarter picture
    std::vector<unsigned char> halfPictureData;
    std::vector<unsigned char> quarterPictureData;
    std::vector<unsigned char> documentData;  // the compressed document file
    std::vector<unsigned char> emfData;
    std::vector<unsigned char> epsData;
    std::vector<unsigned char> clipboardData;  // empty when the figure could not be written
};

// Makes every export it can; the ones that fail stay empty (the view says why where it
// writes files). The figure ends with nothing selected.
ktFigureExports ExportFigure(ktDrawView& view);

// The picture as the galleries keep it: exactly width by height pixels, the drawing
// centred on white when its own proportions differ.
wxImage FitPicture(const wxImage& drawn, int width, int height);

}  // namespace qb
