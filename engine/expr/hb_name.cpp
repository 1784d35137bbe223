/*
 * Spells, compares, copies and serialises names that are either a plain text or a base with a
 * subscript. HBName forwards to the node it owns, or to one shared empty plain name when it owns
 * none. A text enters through ParseName, which picks the kind; a byte image enters through Read,
 * which picks it from the leading code and lets ReadBody take the texts in the order WriteBody put
 * them. Flat spellings of subscripted names put a one-character base through a converter, while
 * indexed ones pass base and subscript through CodeName and IndexText.
 */
#include "engine/expr/hb_name.h"

#include "engine/expr/printers/algebra_system_unicode_converter.h"
#include "engine/expr/code_names.h"
#include "engine/expr/streams/stream_text.h"
#include "engine/expr/wide_string.h"
#include "engine/notation/layout/mui_binary_object.h"

namespace qb {

namespace {

// SubscriptText returns a reference, so a plain name needs a string that outlives the call; one
// static serves them all.
const std::wstring& EmptyText() {
    static const std::wstring empty;
    return empty;
}

// A one-character text in the converter's spelling; longer texts unchanged.
std::wstring ConvertSingle(const AlgebraSystemUnicodeConverter& converter,
                           const std::wstring& text) {
    // The size test also keeps text[0] from being read on an empty text, which comes back empty.
    return text.size() == 1 ? converter.Convert(text[0]) : text;
}

// The converters are stateless (their maps are shared statics); a temporary serves.

// Comparison results of the engine: 0 equal, 1 greater, 2 less.
int CompareCode(const std::wstring& a, const std::wstring& b) {
    // Only the sign of CompareUtf16 matters. The codes are not ordered like a usual comparison, so
    // callers test for 2, not for a negative value.
    const int r = CompareUtf16(a, b);
    return r < 0 ? 2 : (r > 0 ? 1 : 0);
}

// Removes the backquote-ampersand and semicolon-backquote ends of a MuPAD entity
// name ("`&alpha;`" gives "alpha"), which cannot stand inside a longer identifier.
std::wstring StripMupadEntity(std::wstring text) {
    const std::size_t n = text.size();
    // Four characters are the least that hold both ends, so neither n - 2 nor n - 4 can wrap. For
    // "`&alpha;`" n is 9, and the five characters from index 2 remain.
    if (n >= 4 && text[0] == L'`' && text[1] == L'&' && text[n - 2] == L';' &&
        text[n - 1] == L'`') {
        return text.substr(2, n - 4);
    }
    return text;
}

// A subscript inside a system's index syntax (x[1], Subscript[x,1], x SUB 1). A
// number, or nothing, is written as it is; any other subscript is a name of its own
// and made a safe identifier of the target, so that no character of it (a bracket, a
// comma, a quote) can close the index and read as code.
std::wstring IndexText(PrintTarget target, const std::wstring& subscript) {
    // One character outside 0 to 9 sends the whole subscript through CodeName: "12" stays, while
    // "1a" and "-1" are converted. An empty subscript skips the loop.
    for (const wchar_t c : subscript) {
        if (c < L'0' || c > L'9') return CodeName(target, subscript);
    }
    return subscript;
}

}  // namespace

// --- AbstractName defaults ---------------------------------------------------------

std::wstring AbstractName::MapleText(bool) const { return Text(); }
std::wstring AbstractName::MathematicaText(bool) const { return Text(); }
std::wstring AbstractName::MupadText(bool) const { return Text(); }
std::wstring AbstractName::DeriveText(bool) const { return Text(); }
std::wstring AbstractName::MaximaText(bool) const { return Text(); }
std::wstring AbstractName::NSpireText(bool) const { return Text(); }
// The call is virtual, so a plain name gets its converted Maple spelling here, not the bare
// Text().
std::wstring AbstractName::JavaText() const { return MapleText(false); }
std::wstring AbstractName::MathMLText() const { return EscapeXmlText(Text()); }
MUIRef AbstractName::BuildLayout() const { return MakeStringLayout(Text()); }
// Leaves both arguments untouched, so a caller must look at the answer before using them.
bool AbstractName::SplitSubscript(std::wstring&, std::wstring&) const { return false; }

// --- StringName --------------------------------------------------------------------

std::wstring StringName::MapleText(bool) const { return ConvertSingle(MapleUnicodeConverter(), text_); }
// Mathematica and NSpire have no such override for plain names, which go there as the unconverted
// Text().
std::wstring StringName::MupadText(bool) const { return ConvertSingle(MupadUnicodeConverter(), text_); }
std::wstring StringName::DeriveText(bool) const { return ConvertSingle(DeriveUnicodeConverter(), text_); }
std::wstring StringName::MaximaText(bool) const { return ConvertSingle(MaximaUnicodeConverter(), text_); }

const std::wstring& StringName::SubscriptText() const { return EmptyText(); }

std::unique_ptr<AbstractName> StringName::Primed() const {
    return std::make_unique<StringName>(text_ + L"'");
}

std::unique_ptr<AbstractName> StringName::Clone() const {
    return std::make_unique<StringName>(text_);
}

int StringName::Compare(const AbstractName& other) const {
    // The kind decides before any text is compared, in agreement with SubscriptName::Compare:
    // plain z sorts before a[1] whichever side is asked.
    if (other.Kind() == kNameKindSubscript) return 2;  // plain names sort first
    return CompareCode(text_, other.BaseText());
}

void StringName::ReadBody(ByteReader& in) { text_ = ReadStreamText(in); }

void StringName::WriteBody(ByteWriter& out) const { WriteStreamText(out, text_); }

// --- SubscriptName -----------------------------------------------------------------

std::wstring SubscriptName::Text() const { return text_ + L"[" + subscript_ + L"]"; }

std::wstring SubscriptName::MapleText(bool indexed) const {
    const std::wstring base = ConvertSingle(MapleUnicodeConverter(), text_);
    if (indexed) {
        return CodeName(PrintTarget::kMaple, base) + L"[" +
               IndexText(PrintTarget::kMaple, subscript_) + L"]";
    }
    return base + L"_" + subscript_;
}

// The indexed form hands CodeName the raw base, whereas the flat form converts it with the Maple
// table and joins with two dollar signs.
std::wstring SubscriptName::MathematicaText(bool indexed) const {
    if (indexed) {
        return L"Subscript[" + CodeName(PrintTarget::kMathematica, text_) + L"," +
               IndexText(PrintTarget::kMathematica, subscript_) + L"]";
    }
    return ConvertSingle(MapleUnicodeConverter(), text_) + L"$$" + subscript_;
}

std::wstring SubscriptName::MupadText(bool indexed) const {
    const std::wstring base = ConvertSingle(MupadUnicodeConverter(), text_);
    if (indexed) {
        return CodeName(PrintTarget::kMupad, base) + L"[" +
               IndexText(PrintTarget::kMupad, subscript_) + L"]";
    }
    // The entity ends must come off before joining: "`&alpha;`" with subscript 1 gives alpha_1,
    // where otherwise the underscore would follow a closing backquote.
    return StripMupadEntity(base) + L"_" + subscript_;
}

std::wstring SubscriptName::DeriveText(bool indexed) const {
    const std::wstring base = ConvertSingle(DeriveUnicodeConverter(), text_);
    // SUB is a word between its operands, so the spaces are needed to keep it from merging with
    // the base or the index.
    if (indexed) {
        return CodeName(PrintTarget::kDerive, base) + L" SUB " +
               IndexText(PrintTarget::kDerive, subscript_);
    }
    return base + L"_" + subscript_;
}

std::wstring SubscriptName::MaximaText(bool indexed) const {
    const std::wstring base = ConvertSingle(MaximaUnicodeConverter(), text_);
    if (indexed) {
        return CodeName(PrintTarget::kMaxima, base) + L"[" +
               IndexText(PrintTarget::kMaxima, subscript_) + L"]";
    }
    return base + L"_" + subscript_;
}

std::wstring SubscriptName::NSpireText(bool indexed) const {
    if (indexed) {
        return CodeName(PrintTarget::kNSpire, text_) + L"[" +
               IndexText(PrintTarget::kNSpire, subscript_) + L"]";
    }
    // The flat form joins with two underscores here, unlike the single one used for Maple, MuPAD,
    // Derive and Maxima.
    return ConvertSingle(MapleUnicodeConverter(), text_) + L"__" + subscript_;
}

// The flat form is required because the brackets of the indexed one would read as an array access
// in Java.
std::wstring SubscriptName::JavaText() const { return MapleText(false); }

std::wstring SubscriptName::MathMLText() const {
    // Each text is escaped before it is wrapped; escaping the finished element would turn its own
    // tags into text.
    return Element(
        L"msub", Element(L"mi", EscapeXmlText(text_)) + Element(L"mi", EscapeXmlText(subscript_)));
}

MUIRef SubscriptName::BuildLayout() const {
    return MUIRef(new MUISubscript(MakeStringLayout(text_), MakeStringLayout(subscript_)));
}

bool SubscriptName::SplitSubscript(std::wstring& base, std::wstring& subscript) const {
    base = text_;
    subscript = subscript_;
    return true;
}

// The apostrophe goes on the base and the subscript is kept, so x[1] becomes x'[1].
std::unique_ptr<AbstractName> SubscriptName::Primed() const {
    return std::make_unique<SubscriptName>(text_ + L"'", subscript_);
}

std::unique_ptr<AbstractName> SubscriptName::Clone() const {
    return std::make_unique<SubscriptName>(text_, subscript_);
}

int SubscriptName::Compare(const AbstractName& other) const {
    if (other.Kind() != kNameKindSubscript) return 1;  // subscripted names sort last
    // The subscript decides only between equal bases, and it compares as text, not as a number:
    // a[10] sorts before a[2].
    const int byBase = CompareCode(text_, other.BaseText());
    return byBase != 0 ? byBase : CompareCode(subscript_, other.SubscriptText());
}

void SubscriptName::ReadBody(ByteReader& in) {
    // Both texts are read into locals first, so a throw from the second read leaves the old base
    // and subscript together.
    std::wstring base = ReadStreamText(in);
    std::wstring subscript = ReadStreamText(in);
    text_ = std::move(base);
    subscript_ = std::move(subscript);
}

void SubscriptName::WriteBody(ByteWriter& out) const {
    // The base goes first because ReadBody takes the two texts in this order.
    WriteStreamText(out, text_);
    WriteStreamText(out, subscript_);
}

// --- HBName ------------------------------------------------------------------------

namespace {

const AbstractName& EmptyName() {
    static const StringName empty;
    return empty;
}

std::unique_ptr<AbstractName> ParseName(const std::wstring& text) {
    const int32_t open = WideFind(text, L'[');
    const int32_t close = WideFind(text, L']');
    // For "x[1]" open is 1 and close is 3, giving base x and the single character at index 2.
    // "[1]" fails with open 0, and "x[]" fails because close is only open + 1; both become plain
    // names of the whole text.
    if (open < 1 || close < open + 2) return std::make_unique<StringName>(text);
    return std::make_unique<SubscriptName>(
        WideLeft(text, open),
        text.substr(static_cast<std::size_t>(open) + 1, static_cast<std::size_t>(close - open - 1)));
}

}  // namespace

// An empty name holds no node of its own: every graph object starts with one, and most
// keep it.
HBName::HBName() = default;

HBName::HBName(std::unique_ptr<AbstractName> name)
    : name_(name ? std::move(name) : std::make_unique<StringName>()) {}

HBName::HBName(const std::wstring& text) : name_(ParseName(text)) {}

HBName::HBName(const std::wstring& base, const std::wstring& subscript)
    : name_(std::make_unique<SubscriptName>(base, subscript)) {}

// Each holder owns its node alone, so a copy clones it; an empty holder copies as null without an
// allocation.
HBName::HBName(const HBName& other) : name_(other.name_ ? other.name_->Clone() : nullptr) {}

HBName& HBName::operator=(const HBName& other) {
    // The clone is complete before the old node is released, so a throw while cloning leaves this
    // name as it was.
    if (this != &other) name_ = other.name_ ? other.name_->Clone() : nullptr;
    return *this;
}

// Reads go through here and not through name_, which may be null. The reference to an owned node
// is valid only until this holder is assigned, moved from, read into or destroyed.
const AbstractName& HBName::Name() const { return name_ ? *name_ : EmptyName(); }

void HBName::Write(ByteWriter& out) const {
    // A holder without a node writes the plain kind and an empty text, so it needs no code of its
    // own in the image.
    out.WriteInt32(Name().Kind());
    Name().WriteBody(out);
}

void HBName::Read(ByteReader& in) {
    const int32_t kind = in.ReadInt32();
    std::unique_ptr<AbstractName> name;
    if (kind == kNameKindSubscript) {
        name = std::make_unique<SubscriptName>();
    } else {
        name = std::make_unique<StringName>();  // unknown kinds read as plain names
    }
    // The new name is filled aside and moved in last, so a throw while reading keeps the old one.
    name->ReadBody(in);
    name_ = std::move(name);
}

}  // namespace qb
