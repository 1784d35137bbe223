// libFuzzer target: the presentation MathML reader on arbitrary bytes, read both as
// UTF-8 (the clipboard's text) and as UTF-32 characters (text already in the engine).
// Whatever is read is then used as a caller would: written back as MathML and read
// again, written as linear text, measured and placed. Any input must end in an answer,
// never a crash, hang or runaway allocation.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/notation/layout/fixed_metrics_display.h"
#include "engine/notation/layout/typeset.h"
#include "engine/notation/mathml/presentation_mathml_reader.h"

namespace {

void Use(const qb::MUIRef& layout) {
    static qb::FixedMetricsDisplay display(8, 16);
    const qb::CurrentMathDisplay current(display);
    layout->Measure(0);
    layout->Place(0, 0, 0);
    (void)layout->ToLinearText();
    qb::MUIRef again;
    qb::ParsePresentationMathML(L"<math>" + layout->ToMathML() + L"</math>", again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qb;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    MUIRef result;
    if (ParsePresentationMathMLUtf8(bytes, result)) Use(result);

    // The same bytes as wide characters: exercises surrogates and values beyond
    // Unicode, which UTF-8 decoding would refuse first.
    std::wstring wide(size / sizeof(wchar_t), L'\0');
    if (!wide.empty()) std::memcpy(wide.data(), data, wide.size() * sizeof(wchar_t));
    MUIRef other;
    if (ParsePresentationMathML(wide, other)) Use(other);
    return 0;
}
