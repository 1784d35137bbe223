#pragma once

// A drawing made into an SVG document in memory: what the clipboard offers drawing and
// office programs, and what the SVG export writes.

#include <functional>
#include <string>

#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

namespace qb {

// The SVG text of what `draw` draws on a context of the size (device pixels) at the
// resolution; empty when the context could not be made or read back.
std::string DrawSvgPicture(const wxSize& size, double dotsPerInch, const wxString& title,
                           const std::function<void(wxDC&)>& draw);

}  // namespace qb
