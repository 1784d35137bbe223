#include "ui/draw/svg_picture.h"

#include <wx/dcsvg.h>

#include "ui/draw/scratch_file.h"

namespace qb {

std::string DrawSvgPicture(const wxSize& size, double dotsPerInch, const wxString& title,
                           const std::function<void(wxDC&)>& draw) {
    if (size.x <= 0 || size.y <= 0) return std::string();
    // The toolkit's SVG context writes only to a named file, and only when it goes.
    const ScratchFile scratch;
    if (!scratch.IsOk()) return std::string();
    {
        wxSVGFileDC svg(scratch.GetPath(), size.x, size.y, dotsPerInch, title);
        if (!svg.IsOk()) return std::string();
        draw(svg);
    }
    std::string bytes;
    if (!scratch.Read(bytes)) return std::string();
    return bytes;
}

}  // namespace qb
