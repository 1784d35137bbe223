#pragma once

// A text in the plain XML form the program writes its MathML in, read into a small tree
// without the XML library: an optional XML declaration, one element with its elements,
// attributes and character data (XML's own five named references and character
// references included), white space around it.
//
// Documents hold one MathML text per stored value, and building the library's DOM for
// each costs far more than the formula itself. Anything outside that plain form (a
// comment, a CDATA section, a processing instruction or document type, a name that is
// not plain ASCII, a character XML forbids, any malformed markup, nesting deeper than
// the DOM layer allows) makes Read refuse the text, and the caller hands it to the DOM
// layer, which decides and reports as it always has. So every text Read accepts is a
// well-formed document whose tree equals the DOM layer's: the same elements, the same
// attribute values, and one text node for each run of character data between two tags.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

class ktPlainXmlTree {
  public:
    struct Node {
        bool isText = false;
        // An element's name, a text node's text (views into the text read or into
        // the tree's own decoded copies).
        std::wstring_view value;
        std::uint32_t firstAttribute = 0;
        std::uint32_t attributeCount = 0;
        std::int32_t parent = -1;
        std::int32_t firstChild = -1;
        std::int32_t lastChild = -1;
        std::int32_t nextSibling = -1;
    };

    ktPlainXmlTree() = default;
    ktPlainXmlTree(const ktPlainXmlTree&) = delete;
    ktPlainXmlTree& operator=(const ktPlainXmlTree&) = delete;

    // Reads the text; false when it is not in the plain form (the tree is then empty).
    // The tree keeps views into the text, which must outlive its use.
    bool Read(std::wstring_view text);

    // Forgets the text read; the storage of a tree of usual size stays for the next.
    void Clear();

    // The document element; null when nothing was read.
    const Node* Root() const { return nodes_.empty() ? nullptr : &nodes_.front(); }
    const Node* FirstChild(const Node& node) const { return At(node.firstChild); }
    const Node* NextSibling(const Node& node) const { return At(node.nextSibling); }
    const Node* Parent(const Node& node) const { return At(node.parent); }
    // The attribute's value when the element has it.
    bool Attribute(const Node& element, std::wstring_view name, std::wstring_view& value) const;

  private:
    struct AttributeEntry {
        std::wstring_view name;
        std::wstring_view value;
    };
    class Scanner;

    const Node* At(std::int32_t index) const {
        return index < 0 ? nullptr : &nodes_[static_cast<std::size_t>(index)];
    }

    std::vector<Node> nodes_;
    std::vector<AttributeEntry> attributes_;
    // Texts and values that held references, decoded; a deque never moves what it holds.
    std::deque<std::wstring> decoded_;
};

}  // namespace qb
