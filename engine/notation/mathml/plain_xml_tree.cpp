#include "engine/notation/mathml/plain_xml_tree.h"

#include <array>

#include "engine/notation/mathml/xml_dom.h"

namespace qb {

namespace {

// The declarations the program writes (and the one the MathML readers put in front of a
// text without one). Any other declaration goes to the XML library, which knows them all.
constexpr std::array<std::wstring_view, 2> kPlainDeclarations = {
    L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>", L"<?xml version=\"1.0\"?>"};

// Longest character reference read here, in digits; longer ones go to the XML library.
constexpr std::size_t kMaxReferenceDigits = 8;

bool IsPlainSpace(wchar_t c) { return c == L' ' || c == L'\n' || c == L'\t'; }

bool IsPlainNameStart(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_';
}

bool IsPlainNameChar(wchar_t c) {
    return IsPlainNameStart(c) || (c >= L'0' && c <= L'9') || c == L'-' || c == L'.';
}

// A character of text as it may stand in a plain text. The characters XML forbids, the
// carriage return (which the parser would turn into a line feed), the C1 controls and the
// line separator (line ends in other XML versions) are left to the XML library.
bool IsPlainChar(char32_t c) {
    if (c == 0x9 || c == 0xA) return true;
    if (c < 0x20) return false;
    if (c >= 0x7F && c <= 0x9F) return false;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    if (c == 0x2028 || c == 0xFFFE || c == 0xFFFF) return false;
    return c <= 0x10FFFF;
}

}  // namespace

// One pass over the text, building the tree as it goes; every method returns false as
// soon as the text leaves the plain form.
class ktPlainXmlTree::Scanner {
  public:
    Scanner(ktPlainXmlTree& tree, std::wstring_view text) : tree_(tree), text_(text) {}

    bool Document() {
        for (const std::wstring_view declaration : kPlainDeclarations) {
            if (text_.starts_with(declaration)) {
                at_ = declaration.size();
                break;
            }
        }
        SkipSpace();
        if (!Element()) return false;
        SkipSpace();
        return at_ == text_.size();
    }

  private:
    bool AtEnd() const { return at_ >= text_.size(); }
    wchar_t Peek(std::size_t ahead = 0) const {
        return at_ + ahead < text_.size() ? text_[at_ + ahead] : L'\0';
    }
    bool SkipSpace() {
        const std::size_t start = at_;
        while (!AtEnd() && IsPlainSpace(text_[at_])) ++at_;
        return at_ > start;
    }

    bool Name(std::wstring_view& name) {
        const std::size_t start = at_;
        if (AtEnd() || !IsPlainNameStart(text_[at_])) return false;
        while (!AtEnd() && IsPlainNameChar(text_[at_])) ++at_;
        name = text_.substr(start, at_ - start);
        return true;
    }

    // After "&": one of XML's five names or a character reference, and its ";".
    bool Reference(std::wstring& out) {
        if (Peek() == L'#') {
            ++at_;
            const bool hex = Peek() == L'x';
            if (hex) ++at_;
            char32_t code = 0;
            std::size_t digits = 0;
            for (; !AtEnd() && text_[at_] != L';'; ++at_, ++digits) {
                const wchar_t c = text_[at_];
                int value = -1;
                if (c >= L'0' && c <= L'9') value = static_cast<int>(c - L'0');
                if (hex && c >= L'a' && c <= L'f') value = static_cast<int>(c - L'a' + 10);
                if (hex && c >= L'A' && c <= L'F') value = static_cast<int>(c - L'A' + 10);
                if (value < 0 || digits >= kMaxReferenceDigits) return false;
                code = code * (hex ? 16 : 10) + static_cast<char32_t>(value);
            }
            if (digits == 0 || AtEnd() || !IsPlainChar(code)) return false;
            ++at_;
            out.push_back(static_cast<wchar_t>(code));
            return true;
        }
        static constexpr std::array<std::pair<std::wstring_view, wchar_t>, 5> kNamed = {
            {{L"lt;", L'<'}, {L"gt;", L'>'}, {L"amp;", L'&'}, {L"quot;", L'"'}, {L"apos;", L'\''}}};
        for (const auto& [name, c] : kNamed) {
            if (text_.substr(at_).starts_with(name)) {
                at_ += name.size();
                out.push_back(c);
                return true;
            }
        }
        return false;
    }

    // Character data up to the next "<" or the end of an attribute value (the quote).
    // Its view points into the text unless it held references.
    bool Characters(wchar_t quote, std::wstring_view& value) {
        const std::size_t start = at_;
        std::wstring* decoded = nullptr;
        std::size_t copied = start;
        while (!AtEnd()) {
            const wchar_t c = text_[at_];
            if (c == L'<' || (quote != 0 && c == quote)) break;
            if (c == L']' && text_.substr(at_).starts_with(L"]]>")) return false;
            if (quote != 0 && c != L' ' && IsPlainSpace(c)) return false;
            if (c != L'&') {
                if (!IsPlainChar(static_cast<char32_t>(c))) return false;
                ++at_;
                continue;
            }
            if (decoded == nullptr) decoded = &tree_.decoded_.emplace_back();
            decoded->append(text_.substr(copied, at_ - copied));
            ++at_;
            if (!Reference(*decoded)) return false;
            copied = at_;
        }
        if (decoded == nullptr) {
            value = text_.substr(start, at_ - start);
        } else {
            decoded->append(text_.substr(copied, at_ - copied));
            value = *decoded;
        }
        return true;
    }

    bool Attribute(Node& element) {
        AttributeEntry attribute;
        if (!Name(attribute.name)) return false;
        SkipSpace();
        if (Peek() != L'=') return false;
        ++at_;
        SkipSpace();
        const wchar_t quote = Peek();
        if (quote != L'"' && quote != L'\'') return false;
        ++at_;
        if (!Characters(quote, attribute.value) || Peek() != quote) return false;
        ++at_;
        // A name given twice is an error for the XML library.
        for (std::uint32_t i = 0; i < element.attributeCount; ++i) {
            if (tree_.attributes_[element.firstAttribute + i].name == attribute.name) return false;
        }
        tree_.attributes_.push_back(attribute);
        ++element.attributeCount;
        return true;
    }

    // A new node as the last child of the open element (the root has none).
    std::int32_t Append(Node node) {
        const auto index = static_cast<std::int32_t>(tree_.nodes_.size());
        node.parent = open_;
        if (open_ >= 0) {
            Node& parent = tree_.nodes_[static_cast<std::size_t>(open_)];
            if (parent.lastChild >= 0) {
                tree_.nodes_[static_cast<std::size_t>(parent.lastChild)].nextSibling = index;
            } else {
                parent.firstChild = index;
            }
            parent.lastChild = index;
        }
        tree_.nodes_.push_back(node);
        return index;
    }

    // The start tag at "<"; true with the element open (or closed, when empty). The DOM
    // layer counts the depth of every node, text included: an element stays a level
    // above the limit, so that whatever it holds is within it.
    bool StartTag() {
        ++at_;
        Node element;
        if (!Name(element.value)) return false;
        element.firstAttribute = static_cast<std::uint32_t>(tree_.attributes_.size());
        for (;;) {
            const bool spaced = SkipSpace();
            if (Peek() == L'>') {
                ++at_;
                open_ = Append(element);
                return ++depth_ < ktXMLDOM::kMaxElementDepth;
            }
            if (Peek() == L'/' && Peek(1) == L'>') {
                at_ += 2;
                Append(element);
                return depth_ + 1 < ktXMLDOM::kMaxElementDepth;
            }
            if (!spaced || !Attribute(element)) return false;
        }
    }

    // The end tag at "</", which must close the open element.
    bool EndTag() {
        at_ += 2;
        std::wstring_view name;
        if (!Name(name)) return false;
        SkipSpace();
        if (Peek() != L'>') return false;
        ++at_;
        const Node& element = tree_.nodes_[static_cast<std::size_t>(open_)];
        if (element.value != name) return false;
        open_ = element.parent;
        --depth_;
        return true;
    }

    // The document element and everything in it.
    bool Element() {
        if (Peek() != L'<' || !StartTag()) return false;
        while (open_ >= 0) {
            if (AtEnd()) return false;
            if (Peek() != L'<') {
                Node text;
                text.isText = true;
                if (!Characters(0, text.value)) return false;
                Append(text);
            } else if (Peek(1) == L'/') {
                if (!EndTag()) return false;
            } else if (!StartTag()) {
                return false;
            }
        }
        return true;
    }

    ktPlainXmlTree& tree_;
    std::wstring_view text_;
    std::size_t at_ = 0;
    std::int32_t open_ = -1;
    std::int32_t depth_ = 0;
};

void ktPlainXmlTree::Clear() {
    // A tree of unusual size (a long text pasted) gives its storage back rather than
    // keep it for as long as the tree lives.
    constexpr std::size_t kKeptNodes = 4096;
    if (nodes_.capacity() > kKeptNodes || attributes_.capacity() > kKeptNodes) {
        std::vector<Node>().swap(nodes_);
        std::vector<AttributeEntry>().swap(attributes_);
    }
    nodes_.clear();
    attributes_.clear();
    decoded_.clear();
}

bool ktPlainXmlTree::Read(std::wstring_view text) {
    Clear();
    if (text.size() <= ktXMLDOM::kMaxTextLength && Scanner(*this, text).Document()) return true;
    Clear();
    return false;
}

bool ktPlainXmlTree::Attribute(const Node& element, std::wstring_view name,
                               std::wstring_view& value) const {
    for (std::uint32_t i = 0; i < element.attributeCount; ++i) {
        const AttributeEntry& attribute = attributes_[element.firstAttribute + i];
        if (attribute.name == name) {
            value = attribute.value;
            return true;
        }
    }
    return false;
}

}  // namespace qb
