#pragma once

// The typeset picture of a result, as a web page shows it: the value in black, 12 point
// sans-serif, opaque on white with a margin of the selection's line width.

#include <wx/image.h>

namespace qb {

class ktResult;

// An invalid image when the result has no value to typeset.
wxImage RenderResultPicture(const ktResult& result);

}  // namespace qb
