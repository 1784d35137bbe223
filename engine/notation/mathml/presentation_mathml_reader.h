#pragma once

// The presentation MathML reader: text written by the typeset layouts (ToMathML), or
// hand-written in the same elements, read back into a typeset layout tree.
//
// The reader knows the elements the layouts write: mrow, msqrt, mfrac, msub, msup,
// munderover (a sum or an integral with its limits), mtable, mtr, mtd, mfenced and the
// token elements mi, mn and mo. Other elements (mstyle, mtext, ...) are looked through:
// what is made inside them goes to the enclosing element. Annotations of a semantics
// element (the content form beside the presentation form) are skipped.
//
// The text is untrusted (clipboard, documents): the DOM layer refuses document type
// declarations, oversized texts and deep nesting, markup that lacks the parts an
// element needs is refused, and a refused text leaves the result untouched.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/notation/layout/mui_object.h"
#include "engine/notation/mathml/xml_dom.h"

namespace qb {

// Reads the text into result. False, with result untouched, when the text is not
// well-formed XML, is refused, or holds an element without the parts it needs (an
// mfrac with one child); true otherwise, with a new empty string as the result when
// the text holds no math element. errorText, when given, receives the reason on
// failure.
bool ParsePresentationMathML(const std::wstring& text, MUIRef& result,
                             std::wstring* errorText = nullptr);

// The same for MathML held as UTF-8 bytes; bytes that are not well-formed UTF-8 are
// refused like a text that is not well-formed XML.
bool ParsePresentationMathMLUtf8(std::string_view bytes, MUIRef& result,
                                 std::wstring* errorText = nullptr);

// The walk that builds the layout: finished objects wait on a stack until the element
// that encloses them ends and takes them as its parts.
class HBMuiObjectVisitor final : public ktXMLDOM::DOMVisitor {
  public:
    HBMuiObjectVisitor() = default;
    HBMuiObjectVisitor(const HBMuiObjectVisitor&) = delete;
    HBMuiObjectVisitor& operator=(const HBMuiObjectVisitor&) = delete;
    ~HBMuiObjectVisitor() = default;

    void BeginNode(const ktXMLDOM::DOMNode&) override {}
    void EndNode(const ktXMLDOM::DOMNode&) override {}
    void StartElement(const ktXMLDOM::DOMNode& element) override;
    void EndElement(const ktXMLDOM::DOMNode& element) override;
    void StartText(const ktXMLDOM::DOMNode&) override {}
    void EndText(const ktXMLDOM::DOMNode&) override {}

    // The layout of the last math element; a new empty string when none has ended.
    MUIRef GetResult() const { return result_; }
    // Empty unless the walk met an element without the parts it needs; then the
    // reason, and the result is not to be used.
    const std::wstring& Failure() const { return failure_; }

  private:
    enum class FrameKind {
        kMath,
        kRow,
        kSqrt,
        kFraction,
        kSubscript,
        kSuperscript,
        kUnderOver,
        kTable,
        kTableRow,
        kTableCell,
        kFenced,
    };

    // One open element the reader knows. mark is the object stack's size when the
    // element started: the objects above it were made inside the element.
    struct Frame {
        FrameKind kind = FrameKind::kRow;
        std::wstring name;
        std::size_t mark = 0;
        // Row: the sum or integral made inside it that still waits for its body (held,
        // so that its identity stays its own).
        MUIRef waitingOperator{nullptr};
        // Fenced: the opening bracket is "|" (an absolute value); the separator put
        // between several children.
        bool absoluteValue = false;
        std::wstring separator;
        // Table: how many cells each of its rows left, in document order.
        std::vector<std::size_t> rowCells;
    };

    void Open(FrameKind kind, const ktXMLDOM::DOMNode& element);
    void Close(Frame frame);
    template <class Layout>
    void CloseBinary(const Frame& frame);
    void CloseRow(const Frame& frame);
    void CloseUnderOver(const Frame& frame);
    void CloseTable(const Frame& frame);
    // The objects made inside the frame as one object: a new empty string for none,
    // the object itself for one, and a row (strings merged) for several, each joined
    // to the next with the separator when one is given.
    MUIRef TakeAsOne(const Frame& frame, const std::wstring& separator = std::wstring());
    // The frame made fewer than count objects: the element lacks parts.
    bool Lacks(const Frame& frame, std::size_t count);
    MUIRef Pop();
    void Fail(std::wstring reason);

    std::vector<Frame> frames_;
    std::vector<MUIRef> objects_;
    MUIRef result_;
    // Depth inside an annotation (the content form of a semantics element), which
    // makes nothing.
    int32_t skippedDepth_ = 0;
    std::wstring failure_;
};

}  // namespace qb
