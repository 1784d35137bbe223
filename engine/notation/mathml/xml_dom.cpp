#include "engine/notation/mathml/xml_dom.h"

#include <algorithm>
#include <string_view>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "engine/expr/wide_string.h"
#include "engine/notation/mathml/xml_input_safety.h"

namespace qb::ktXMLDOM {

namespace xc = xercesc_3_2;

namespace {

std::wstring FromXml(const XMLCh* text) {
    if (text == nullptr) return std::wstring();
    return FromUtf16(text, xc::XMLString::stringLen(text));
}

std::u16string ToXml(const wchar_t* text) { return ToUtf16(std::wstring(text)); }

// Collects the first error the parser reports and stops the parse there.
class FirstErrorHandler final : public xc::DOMErrorHandler {
  public:
    bool handleError(const xc::DOMError& error) override {
        if (message_.empty()) {
            message_ = FromXml(error.getMessage());
            if (const xc::DOMLocator* where = error.getLocation()) {
                message_ += L" (line " + std::to_wstring(where->getLineNumber()) + L", column " +
                            std::to_wstring(where->getColumnNumber()) + L")";
            }
        }
        return false;
    }
    const std::wstring& Message() const { return message_; }
    void Clear() { message_.clear(); }

  private:
    std::wstring message_;
};

// The text as UTF-16 units for the parser; false when it holds a value that is no
// Unicode scalar value (a surrogate code point or one beyond U+10FFFF).
bool EncodeForParser(const std::wstring& text, std::u16string& units) {
    for (const wchar_t c : text) {
        const auto value = static_cast<uint32_t>(c);
        if ((value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return false;
    }
    units = ToUtf16(text);
    return true;
}

// A lexical estimate of the deepest element nesting, made before
// the parser sees the text so that a hostile depth costs one linear scan. Start tags
// count one level, end tags and empty-element tags none; comments, processing
// instructions, CDATA sections and quoted attribute values are skipped. Malformed
// markup may be misjudged; the parser refuses it anyway, and the exact depth of a
// parsed tree is checked afterwards.
int32_t LexicalDepth(const std::wstring& text) {
    int32_t depth = 0;
    int32_t deepest = 0;
    const std::size_t n = text.size();
    std::size_t i = 0;
    const auto skipPast = [&](std::wstring_view end) {
        const std::size_t at = text.find(end, i);
        i = at == std::wstring::npos ? n : at + end.size();
    };
    while (i < n) {
        if (text[i] != L'<') {
            ++i;
            continue;
        }
        if (text.compare(i, 4, L"<!--") == 0) {
            skipPast(L"-->");
        } else if (text.compare(i, 9, L"<![CDATA[") == 0) {
            skipPast(L"]]>");
        } else if (text.compare(i, 2, L"<?") == 0) {
            skipPast(L"?>");
        } else if (text.compare(i, 2, L"</") == 0) {
            --depth;
            skipPast(L">");
        } else {
            // A start tag: to its closing '>' outside quoted values.
            wchar_t quote = 0;
            std::size_t j = i + 1;
            for (; j < n; ++j) {
                const wchar_t c = text[j];
                if (quote != 0) {
                    if (c == quote) quote = 0;
                } else if (c == L'"' || c == L'\'') {
                    quote = c;
                } else if (c == L'>') {
                    break;
                }
            }
            const bool empty = j < n && j > i + 1 && text[j - 1] == L'/';
            if (!empty) deepest = std::max(deepest, ++depth);
            i = j + 1;
        }
    }
    return deepest;
}

// Depth of the deepest element below (and including) root, without recursion; stops
// counting once the limit is passed.
int32_t ElementDepth(const xc::DOMNode* root) {
    int32_t depth = 1;
    int32_t deepest = 1;
    const xc::DOMNode* node = root;
    while (node != nullptr) {
        if (const xc::DOMNode* child = node->getFirstChild()) {
            node = child;
            ++depth;
            if (depth > deepest) deepest = depth;
            if (deepest > kMaxElementDepth) return deepest;
            continue;
        }
        while (node != root && node->getNextSibling() == nullptr) {
            node = node->getParentNode();
            --depth;
        }
        if (node == root) break;
        node = node->getNextSibling();
    }
    return deepest;
}

void Enter(const xc::DOMNode& node, DOMVisitor& visitor) {
    visitor.BeginNode(node);
    const auto type = node.getNodeType();
    if (type == xc::DOMNode::ELEMENT_NODE) visitor.StartElement(node);
    if (type == xc::DOMNode::TEXT_NODE) visitor.StartText(node);
}

void Leave(const xc::DOMNode& node, DOMVisitor& visitor) {
    const auto type = node.getNodeType();
    if (type == xc::DOMNode::ELEMENT_NODE) visitor.EndElement(node);
    if (type == xc::DOMNode::TEXT_NODE) visitor.EndText(node);
    visitor.EndNode(node);
}

// The node, its descendants and its following siblings in document order. Iterative,
// so that the depth of a tree never turns into depth of the call stack.
void Walk(const xc::DOMNode* start, DOMVisitor& visitor) {
    const xc::DOMNode* const boundary = start->getParentNode();
    const xc::DOMNode* node = start;
    while (node != nullptr) {
        Enter(*node, visitor);
        if (const xc::DOMNode* child = node->getFirstChild()) {
            node = child;
            continue;
        }
        Leave(*node, visitor);
        while (node->getNextSibling() == nullptr) {
            node = node->getParentNode();
            if (node == boundary || node == nullptr) return;
            Leave(*node, visitor);
        }
        node = node->getNextSibling();
    }
}

}  // namespace

void EnsureXmlLibrary() { xml_input::EnsureXmlLibrary(); }

Document::~Document() {
    Reset();
    if (builder_ != nullptr) builder_->release();
}

void Document::Reset() {
    if (builder_ != nullptr) builder_->resetDocumentPool();
    document_ = nullptr;
    errorText_.clear();
}

bool Document::MakeBuilder() {
    if (builder_ != nullptr) return true;
    EnsureXmlLibrary();
    static const std::u16string kLoadAndSave = ToXml(L"LS");
    xc::DOMImplementation* implementation =
        xc::DOMImplementationRegistry::getDOMImplementation(kLoadAndSave.c_str());
    if (implementation == nullptr) return false;
    builder_ = implementation->createLSParser(xc::DOMImplementationLS::MODE_SYNCHRONOUS, nullptr,
                                              xc::XMLPlatformUtils::fgMemoryManager, nullptr);
    document_ = nullptr;
    if (builder_ == nullptr) return false;

    // Untrusted input: configured like every other parse of the program.
    xml_input::ConfigureUntrustedDom(*builder_->getDomConfig());
    return true;
}

bool Document::Fail(std::wstring message) {
    if (builder_ != nullptr) builder_->resetDocumentPool();
    document_ = nullptr;
    errorText_ = std::move(message);
    return false;
}

bool Document::DepthFailure() {
    return Fail(L"The MathML is nested too deeply (more than " + std::to_wstring(kMaxElementDepth) +
                L" levels).");
}

bool Document::Parse(const std::wstring& text) {
    Reset();
    if (!MakeBuilder()) return Fail(L"The XML parser is not available.");
    if (text.size() > kMaxTextLength) {
        return Fail(L"The text is too long to be read as MathML (" + std::to_wstring(text.size()) +
                    L" characters; at most " + std::to_wstring(kMaxTextLength) + L").");
    }
    if (LexicalDepth(text) > kMaxElementDepth) return DepthFailure();
    std::u16string units;
    if (!EncodeForParser(text, units)) {
        return Fail(L"The text holds a character that is not a Unicode character.");
    }

    FirstErrorHandler errors;
    // The handler lives on this frame: it is unhooked however the parse ends.
    struct HandlerScope {
        xc::DOMConfiguration* config;
        HandlerScope(xc::DOMConfiguration* c, xc::DOMErrorHandler* handler) : config(c) {
            config->setParameter(xc::XMLUni::fgDOMErrorHandler, handler);
        }
        ~HandlerScope() {
            config->setParameter(xc::XMLUni::fgDOMErrorHandler,
                                 static_cast<xc::DOMErrorHandler*>(nullptr));
        }
        HandlerScope(const HandlerScope&) = delete;
        HandlerScope& operator=(const HandlerScope&) = delete;
    } handlerScope(builder_->getDomConfig(), &errors);
    static const std::u16string kSystemId = ToXml(L"0");
    try {
        // The buffer is not adopted: the units stay ours. The encoding is fixed, so a
        // declaration naming another one does not make the parser misread the bytes.
        auto* source =
            new xc::MemBufInputSource(reinterpret_cast<const XMLByte*>(units.data()),
                                      units.size() * sizeof(char16_t), kSystemId.c_str(), false);
        source->setEncoding(xc::XMLUni::fgUTF16LEncodingString);
        xc::Wrapper4InputSource input(source, true);
        document_ = builder_->parse(&input);
    } catch (const xc::XMLException& e) {
        return Fail(FromXml(e.getMessage()));
    } catch (const xc::DOMException& e) {
        return Fail(FromXml(e.getMessage()));
    } catch (const xc::OutOfMemoryException&) {
        return Fail(L"The text is too large to be read as MathML.");
    } catch (...) {
        return Fail(std::wstring());
    }
    if (!errors.Message().empty()) return Fail(errors.Message());
    if (document_ == nullptr) return Fail(L"The text is not a well-formed XML document.");
    if (const xc::DOMElement* root = document_->getDocumentElement()) {
        if (ElementDepth(root) > kMaxElementDepth) return DepthFailure();
    }
    return true;
}

bool Document::Accept(DOMVisitor& visitor) const {
    if (document_ == nullptr) return false;
    const xc::DOMElement* root = document_->getDocumentElement();
    if (root == nullptr) return false;
    Walk(root, visitor);
    return true;
}

std::wstring NodeName(const DOMNode& node) { return FromXml(node.getNodeName()); }

std::wstring NodeValue(const DOMNode& node) { return FromXml(node.getNodeValue()); }

bool ElementAttribute(const DOMNode& element, const wchar_t* name, std::wstring& value) {
    if (element.getNodeType() != xc::DOMNode::ELEMENT_NODE) return false;
    const auto& asElement = static_cast<const xc::DOMElement&>(element);
    const std::u16string key = ToXml(name);
    const xc::DOMAttr* attribute = asElement.getAttributeNode(key.c_str());
    if (attribute == nullptr) return false;
    value = FromXml(attribute->getValue());
    return true;
}

}  // namespace qb::ktXMLDOM
