#pragma once

// Rich text drawn faded: every text colour the loaded text sets itself, on its paragraphs
// and on their runs of plain text, takes one alpha, so the same stored text draws opaque
// or faded (a hidden text box shown in the hide-and-show mode, a text colour with
// transparency). Runs without a colour of their own keep none; they draw in the buffer's
// basic style.

class wxRichTextBuffer;

namespace qb {

void SetRichTextAlpha(wxRichTextBuffer& buffer, unsigned char alpha);

}  // namespace qb
