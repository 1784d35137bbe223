#include "doc/file/stored_expressions.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <vector>
#include <zlib.h>

#include "engine/codegen/engine_initialization.h"
#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/layout_options.h"
#include "engine/expr/printers/mathml_content.h"
#include "engine/notation/mathml/content_mathml_reader.h"

namespace qb {

namespace {

// What the document format writes into a "symscalar" element: the presentation and
// the content form with the definitions of intermediate variables, 15 digits and the
// variables' current values.
LayoutOptions StoredExpressionLayout() {
    LayoutOptions options;
    options.showDefinitions = true;
    options.degrees = false;
    options.digits = 15;
    options.writeVariableValues = true;
    return options;
}

int HexDigitValue(wxUniChar c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c.GetValue() - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c.GetValue() - 'a' + 10);
    return -1;
}

}  // namespace

void WriteSymScalarElement(wxXmlOutputStream& stream, const wxString& name,
                           const SymExpression& expression, bool evaluate) {
    if (expression.IsEmpty()) return;
    stream.StartElement("symscalar");
    stream.WriteAttribute("name", name);
    stream.WriteAttribute("evaluate", static_cast<std::uint32_t>(evaluate ? 1 : 0));
    const std::wstring math = WriteMathMLSemantics(expression, true, true, StoredExpressionLayout());
    stream.WriteCData(L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>", math);
    stream.EndElement();
}

SymExpression ReadMathMLExpression(const wxString& text, bool evaluate) {
    SymExpression expression;
    if (!ParseContentMathML(expression, text.ToStdWstring(), evaluate)) expression.Clear();
    return expression;
}

std::uint32_t StoredImageCrc(std::span<const std::uint8_t> bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most 4 GB minus one per call.
    constexpr std::size_t kChunk = std::size_t{1} << 30;
    for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
        const std::size_t n = std::min(kChunk, bytes.size() - at);
        crc = crc32(crc, bytes.data() + at, static_cast<uInt>(n));
    }
    return static_cast<std::uint32_t>(crc);
}

SymExpression ReadByteImageExpression(const wxString& text, std::uint32_t length,
                                      std::uint32_t crc) {
    // Counted in 64 bits: twice a 32-bit length does not fit 32 bits.
    const std::uint64_t expectedDigits = std::uint64_t{2} * length;
    if (length == 0 || length > kMaxStoredImageBytes) return SymExpression();
    std::uint64_t digits = 0;
    for (const wxUniChar c : text) {
        if (HexDigitValue(c) >= 0) ++digits;
    }
    if (digits != expectedDigits) return SymExpression();

    std::vector<std::uint8_t> image;
    image.reserve(length);
    int high = -1;
    for (const wxUniChar c : text) {
        const int value = HexDigitValue(c);
        if (value < 0) continue;
        if (high < 0) {
            high = value;
        } else {
            image.push_back(static_cast<std::uint8_t>(high * 16 + value));
            high = -1;
        }
    }
    if (StoredImageCrc(image) != crc) return SymExpression();

    // Vectors and points are made by the geometry layer, which the start-up hooks in.
    InitializeEngine();
    try {
        return SymExpressionFromMemory(std::span<const std::uint8_t>(image));
    } catch (const std::exception&) {
        // A damaged image (or one the engine cannot represent) is a missing value.
        return SymExpression();
    }
}

void DXH_SymExpression::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    pendingName_ = attributes[L"name"];
    pendingEvaluate_ = true;
    const wxString evaluate = attributes[L"evaluate"];
    if (!evaluate.empty()) pendingEvaluate_ = ReadBool(evaluate);
    pendingLength_ = 0;
    ReadUnsigned(attributes[L"length"], pendingLength_);
    pendingCrc_ = 0;
    ReadUnsigned(attributes[L"crc"], pendingCrc_);
}

void DXH_SymExpression::EndElement(const XmlChString&, wxString text) {
    if (Parser() == nullptr) return;
    SymExpression expression = pendingLength_ == 0
                                   ? ReadMathMLExpression(text, pendingEvaluate_)
                                   : ReadByteImageExpression(text, pendingLength_, pendingCrc_);
    Parser()->StoreExpression(pendingName_, std::move(expression));
}

}  // namespace qb
