#pragma once

// Stored expressions: the "symscalar" element that carries a symbolic value inside the
// element of the item that owns it. The element's "name" is the key under which the
// enclosing element's handler finds the value when it ends; its text is the value.
//
// Written form: MathML in a CDATA section (an XML declaration, then the value's
// presentation and content forms). Read forms: that MathML, or (older files) the
// value's byte image as lower-case hexadecimal digits, with its byte count in "length"
// and its CRC-32 in "crc".

#include <cstdint>
#include <span>
#include <wx/string.h>

#include "doc/file/doc_xml_parser.h"
#include "doc/file/xml_output_stream.h"
#include "engine/expr/sym_expression.h"

namespace qb {

// The longest byte image a "symscalar" element may describe. A file can claim any
// length; the image is never larger than the text that holds it, and this bounds what
// is allocated for one however large the text.
inline constexpr std::uint32_t kMaxStoredImageBytes = std::uint32_t{64} << 20;

// Writes nothing for an empty expression; otherwise one "symscalar" element with the
// name, evaluate as 1 or 0, and the MathML as a CDATA section.
void WriteSymScalarElement(wxXmlOutputStream& stream, const wxString& name,
                           const SymExpression& expression, bool evaluate);

// The MathML form of an element's text; simplified when evaluate is set. Empty when it
// cannot be read.
SymExpression ReadMathMLExpression(const wxString& text, bool evaluate);

// The CRC-32 that "crc" holds: ISO-HDLC, as zlib computes it (reflected, initial value
// all ones, result complemented).
std::uint32_t StoredImageCrc(std::span<const std::uint8_t> bytes);

// The byte-image form: only the digits 0-9 and a-f of the text count; they must be
// exactly 2 x length, and the CRC-32 of the bytes must equal crc. Empty otherwise, and
// when the image itself is damaged.
SymExpression ReadByteImageExpression(const wxString& text, std::uint32_t length,
                                      std::uint32_t crc);

// The handler of "symscalar": stores what it reads in the parse context under the
// element's name (an expression that cannot be read is stored empty).
class DXH_SymExpression final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;

    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

  private:
    wxString pendingName_;
    std::uint32_t pendingLength_ = 0;
    std::uint32_t pendingCrc_ = 0;
    bool pendingEvaluate_ = true;
};

}  // namespace qb
