#pragma once

// After the Preferences change the default font or colour of texts, the texts of a
// document that set neither themselves take the new default as the base style of their
// rich text (a text with a font or colour of its own keeps it; plain text has no style
// and is drawn in the default already).

namespace qb {

class ktDoc;

// Restyles the texts of `document` that follow the default text font and colour; answers
// how many changed, and marks the document modified when any did.
int RestyleTextsWithDefaultStyle(ktDoc& document);

}  // namespace qb
