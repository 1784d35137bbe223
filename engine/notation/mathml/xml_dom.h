#pragma once

// A small DOM layer over Xerces-C for the MathML readers: parse a text held in memory
// into a tree, keep the parser's failure message, and walk the tree's elements and
// text nodes in document order with a visitor.
//
// The texts come from the clipboard and from documents, so the parser is set up for
// untrusted input: a document type declaration is refused (no DTD, no internal or
// external entities, hence no entity expansion at all), nothing is ever fetched or
// read from outside the text, and texts longer than kMaxTextLength characters or with
// elements nested deeper than kMaxElementDepth are refused before they reach the
// caller. A refused text leaves no document and a message in ErrorText().

#include <cstddef>
#include <cstdint>
#include <string>

namespace xercesc_3_2 {
class DOMDocument;
class DOMLSParser;
class DOMNode;
}  // namespace xercesc_3_2

namespace qb::ktXMLDOM {

using DOMNode = xercesc_3_2::DOMNode;

// Longest text Parse accepts, in characters.
inline constexpr std::size_t kMaxTextLength = std::size_t{4} << 20;
// Deepest element nesting Parse accepts (the document element is at depth 1).
inline constexpr int32_t kMaxElementDepth = 512;

// Starts Xerces-C for the process on first use (thread-safe); later calls do nothing.
// The application may also initialise the library itself: both count.
void EnsureXmlLibrary();

// The walk's callbacks, each given the DOM node. Entering a node: BeginNode, then
// StartElement for an element or StartText for a text node; leaving it: EndElement or
// EndText, then EndNode. Other node kinds get only BeginNode and EndNode. Every
// StartElement is paired with an EndElement after all the element's descendants.
class DOMVisitor {
  public:
    virtual void BeginNode(const DOMNode& node) = 0;
    virtual void EndNode(const DOMNode& node) = 0;
    virtual void StartElement(const DOMNode& element) = 0;
    virtual void EndElement(const DOMNode& element) = 0;
    virtual void StartText(const DOMNode& text) = 0;
    virtual void EndText(const DOMNode& text) = 0;

  protected:
    DOMVisitor() = default;
    DOMVisitor(const DOMVisitor&) = default;
    DOMVisitor& operator=(const DOMVisitor&) = default;
    ~DOMVisitor() = default;
};

class Document {
  public:
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    ~Document();

    // Parses the whole text (taken as UTF-16, whatever encoding a declaration names).
    // True with the tree when the text is a well-formed document within the limits;
    // false with the message in ErrorText() otherwise. The previous document is
    // released first.
    bool Parse(const std::wstring& text);

    // Walks the document element and its following siblings with the visitor; false
    // (and nothing called) when there is no document or it has no document element.
    bool Accept(DOMVisitor& visitor) const;

    // Releases every parsed document; no document and no message afterwards.
    void Reset();

    bool HasDocument() const noexcept { return document_ != nullptr; }
    const std::wstring& ErrorText() const noexcept { return errorText_; }

  private:
    bool MakeBuilder();
    bool Fail(std::wstring message);
    bool DepthFailure();

    xercesc_3_2::DOMLSParser* builder_ = nullptr;
    xercesc_3_2::DOMDocument* document_ = nullptr;
    std::wstring errorText_;
};

// Text helpers for visitors (Xerces keeps its text as UTF-16 units).
std::wstring NodeName(const DOMNode& node);
// The node's own value (a text node's text); empty for an element.
std::wstring NodeValue(const DOMNode& node);
// The attribute's value when the element has it; false otherwise.
bool ElementAttribute(const DOMNode& element, const wchar_t* name, std::wstring& value);

}  // namespace qb::ktXMLDOM
