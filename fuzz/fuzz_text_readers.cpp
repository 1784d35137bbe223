// Fuzz target of the text readers a document or the user feeds: the decimal text of
// HBReal, the decimal text of BigInteger, and variable names ("x[1]" subscripts).
// The input's bytes are UTF-16 units (little-endian), as names and numbers are held
// in images; the first byte picks the reader.
//
// BigInteger: text is a number or DecimalTextError; a number's own text reads back to
// the same number. HBReal: never throws; its printed text reads back to the same
// value within rounding of the printed digits. Names: every spelling of the name
// can be produced, its MathML is well-formed, and its text read back compares equal.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/expr/hb_name.h"
#include "engine/numeric/big_integer.h"
#include "engine/numeric/hbreal.h"
#include "fuzz/fuzz_exercise.h"

namespace {

using qb::fuzz::Fail;

std::wstring Units(const std::uint8_t* data, std::size_t size) {
    std::wstring text;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        text += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
    }
    return text;
}

void BigIntegerText(const std::wstring& text) {
    std::optional<qb::BigInteger> n;
    try {
        n = qb::BigInteger(std::wstring_view(text));
    } catch (const qb::DecimalTextError&) {
        if (qb::BigInteger::FromText(text).has_value())
            Fail("FromText accepts what the constructor refuses");
        return;
    }
    if (!qb::BigInteger::FromText(text).has_value())
        Fail("FromText refuses what the constructor accepts");
    if (n->IsSpecial()) return;  // overflow code: too many digits
    const std::wstring printed = n->ToString();
    const qb::BigInteger again{std::wstring_view(printed)};
    if (again.Compare(*n) != 0) Fail("a BigInteger's text reads back to another number");
}

void HBRealText(const std::wstring& text) {
    const qb::HBReal v(text);
    if (!v.IsFinite()) Fail("text gave a non-finite kind");
    const double x = v.GetValue();
    if (std::isnan(x)) Fail("text gave NaN");
    if (!std::isfinite(x)) return;
    const qb::HBReal again(v.ToString(17));
    if (again.IsFinite() && std::isfinite(again.GetValue()) &&
        std::fabs(again.GetValue() - x) > 1e-15 * std::fabs(x)) {
        Fail("an HBReal's text reads back to another value");
    }
}

void NameText(const std::wstring& text) {
    const qb::HBName name(text);
    name.GetText();
    name.MapleText(true);
    name.MathematicaText(true);
    name.MupadText(false);
    name.DeriveText(true);
    name.MaximaText(false);
    name.NSpireText(true);
    name.JavaText();
    qb::fuzz::CheckWellFormed(L"<ci>" + name.MathMLText() + L"</ci>");
    const qb::HBName again(name.GetText());
    if (again.Compare(name) != 0) Fail("a name's text reads back to another name");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::wstring text = Units(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            BigIntegerText(text);
            break;
        case 1:
            HBRealText(text);
            break;
        default:
            NameText(text);
            break;
    }
    return 0;
}
