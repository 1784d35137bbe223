#include "engine/notation/mathml/content_mathml_reader.h"

#include <cerrno>
#include <cstdlib>
#include <cwctype>
#include <limits>
#include <memory>
#include <vector>
#include <xercesc/dom/DOMNode.hpp>

#include "engine/codegen/engine_initialization.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/wide_string.h"
#include "engine/notation/mathml/content_mathml_builders.h"
#include "engine/notation/mathml/mathml_text.h"
#include "engine/notation/mathml/plain_xml_tree.h"
#include "engine/notation/mathml/xml_dom.h"

namespace qb {

namespace xc = xercesc_3_2;
using namespace std::string_view_literals;
using ktXMLDOM::DOMNode;

namespace {

// Longest integer a cn element may spell: far beyond any engine value, short enough
// that the conversion of a hostile text stays quick.
constexpr std::size_t kMaxIntegerDigits = 10000;

// The builder of the element named; the base builder for an unknown name or none (an
// apply without an operator element).
std::unique_ptr<Apply> MakeApply(std::wstring_view name, int32_t listDepth) {
    // Ordered as the operators are most often written.
    if (name == L"plus"sv) return std::make_unique<ApplyPlus>();
    if (name == L"times"sv) return std::make_unique<ApplyTimes>();
    if (name == L"power"sv) return std::make_unique<ApplyPower>();
    if (name == L"minus"sv) return std::make_unique<ApplyMinus>();
    if (name == L"divide"sv) return std::make_unique<ApplyDivide>();
    if (name == L"ci"sv) return std::make_unique<ApplyCi>();
    if (name == L"root"sv) return std::make_unique<ApplyRoot>();
    if (name == L"abs"sv) return std::make_unique<ApplyAbs>();
    if (name == L"apply"sv) return std::make_unique<ApplyApply>();
    if (name == L"arccos"sv) return std::make_unique<ApplyArcCos>();
    if (name == L"arcsin"sv) return std::make_unique<ApplyArcSin>();
    if (name == L"arctan"sv) return std::make_unique<ApplyArcTan>();
    if (name == L"arccosh"sv) return std::make_unique<ApplyArcCosh>();
    if (name == L"arcsinh"sv) return std::make_unique<ApplyArcSinh>();
    if (name == L"arctanh"sv) return std::make_unique<ApplyArcTanh>();
    if (name == L"bvar"sv) return std::make_unique<ApplyBvar>();
    if (name == L"cos"sv) return std::make_unique<ApplyCos>();
    if (name == L"cosh"sv) return std::make_unique<ApplyCosh>();
    if (name == L"diff"sv) return std::make_unique<ApplyDiff>();
    if (name == L"exp"sv) return std::make_unique<ApplyExp>();
    if (name == L"eq"sv) return std::make_unique<ApplyEq>(listDepth > 0);
    if (name == L"fn"sv) return std::make_unique<ApplyFn>();
    if (name == L"gt"sv) return std::make_unique<ApplyGt>();
    if (name == L"implicitize"sv || name == L"Implicitize"sv) {
        return std::make_unique<ApplyImplicitize>();
    }
    if (name == L"int"sv) return std::make_unique<ApplyInt>();
    if (name == L"list"sv) return std::make_unique<ApplyList>();
    // The log element is the natural logarithm.
    if (name == L"ln"sv || name == L"log"sv) return std::make_unique<ApplyLn>();
    if (name == L"lowlimit"sv) return std::make_unique<ApplyLowLimit>();
    if (name == L"lt"sv) return std::make_unique<ApplyLt>();
    if (name == L"matrix"sv) return std::make_unique<ApplyMatrix>();
    if (name == L"matrixrow"sv) return std::make_unique<ApplyMatrixRow>();
    if (name == L"msub"sv) return std::make_unique<ApplyMsub>();
    if (name == L"partialdiff"sv) return std::make_unique<ApplyPartialDiff>();
    if (name == L"signum"sv) return std::make_unique<ApplySignum>();
    if (name == L"sin"sv) return std::make_unique<ApplySin>();
    if (name == L"sinh"sv) return std::make_unique<ApplySinh>();
    if (name == L"sum"sv) return std::make_unique<ApplySum>();
    if (name == L"tan"sv) return std::make_unique<ApplyTan>();
    if (name == L"tanh"sv) return std::make_unique<ApplyTanh>();
    if (name == L"uplimit"sv) return std::make_unique<ApplyUpLimit>();
    if (name == L"vector"sv) return std::make_unique<ApplyVector>();
    return std::make_unique<Apply>();
}

bool IsPresentationToken(std::wstring_view name) {
    return name == L"mi"sv || name == L"mn"sv || name == L"mo"sv;
}

// Elements that pushed a builder when they started.
// Every element ends here, most of them of the presentation form: the first letter
// sorts out nearly all before any name is compared.
bool PushesBuilder(std::wstring_view name) {
    if (name.empty()) return false;
    switch (name.front()) {
        case L'a':
            return name == L"apply"sv;
        case L'b':
            return name == L"bvar"sv;
        case L'c':
            return name == L"ci"sv;
        case L'l':
            return name == L"list"sv || name == L"lowlimit"sv;
        case L'm':
            return name == L"matrix"sv || name == L"matrixrow"sv || name == L"msub"sv;
        case L'u':
            return name == L"uplimit"sv;
        case L'v':
            return name == L"vector"sv;
        default:
            return false;
    }
}

std::wstring WithoutParentheses(std::wstring text) {
    std::erase_if(text, [](wchar_t c) { return c == L'(' || c == L')'; });
    return text;
}

std::wstring Trimmed(const std::wstring& text) {
    const auto blank = [](wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; };
    std::size_t begin = 0, end = text.size();
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// A base-10 integer: leading white space, an optional sign, digits and nothing after.
// Integers beyond 32 bits become big integers (the engine writes them in full).
bool ReadInteger(const std::wstring& text, SymScalar& value) {
    std::size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i]))) ++i;
    const std::size_t start = i;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) ++i;
    const std::size_t digitsStart = i;
    while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') ++i;
    const std::size_t digits = i - digitsStart;
    if (digits == 0 || i != text.size() || digits > kMaxIntegerDigits) return false;
    std::wstring spelled = text.substr(start);
    if (spelled[0] == L'+') spelled.erase(0, 1);
    if (digits <= 9) {
        value = SymScalar(static_cast<int32_t>(std::wcstol(spelled.c_str(), nullptr, 10)));
    } else {
        value = SymScalar(new RVInteger(BigInteger(std::wstring_view(spelled))));
    }
    return true;
}

// A real number as wcstod reads it, with nothing after it.
bool ReadReal(const std::wstring& text, SymScalar& value) {
    if (text.empty()) return false;
    errno = 0;
    wchar_t* end = nullptr;
    const double number = std::wcstod(text.c_str(), &end);
    if (end == text.c_str() || *end != L'\0' || errno == ERANGE) return false;
    value = SymScalar(HBReal(number));
    return true;
}

// --- The walk -------------------------------------------------------------------------

// How the walk reads a node of the XML library's DOM.
class DomContentNodes {
  public:
    using Node = DOMNode;
    std::wstring Name(const Node& element) const { return ktXMLDOM::NodeName(element); }
    const Node* FirstChild(const Node& node) const { return node.getFirstChild(); }
    const Node* NextSibling(const Node& node) const { return node.getNextSibling(); }
    bool IsElement(const Node& node) const {
        return node.getNodeType() == xc::DOMNode::ELEMENT_NODE;
    }
    bool IsText(const Node& node) const { return node.getNodeType() == xc::DOMNode::TEXT_NODE; }
    std::wstring Text(const Node& text) const { return ktXMLDOM::NodeValue(text); }
    bool Attribute(const Node& element, const wchar_t* name, std::wstring& value) const {
        return ktXMLDOM::ElementAttribute(element, name, value);
    }
};

// How the walk reads a node of a plain tree (which holds only elements and texts).
class PlainContentNodes {
  public:
    using Node = ktPlainXmlTree::Node;
    explicit PlainContentNodes(const ktPlainXmlTree& tree) : tree_(tree) {}
    std::wstring_view Name(const Node& element) const { return element.value; }
    const Node* FirstChild(const Node& node) const { return tree_.FirstChild(node); }
    const Node* NextSibling(const Node& node) const { return tree_.NextSibling(node); }
    bool IsElement(const Node& node) const { return !node.isText; }
    bool IsText(const Node& node) const { return node.isText; }
    std::wstring Text(const Node& text) const { return std::wstring(text.value); }
    bool Attribute(const Node& element, const wchar_t* name, std::wstring& value) const {
        std::wstring_view found;
        if (!tree_.Attribute(element, name, found)) return false;
        value.assign(found);
        return true;
    }

  private:
    const ktPlainXmlTree& tree_;
};

// The walk that builds the value, over either tree: a stack of element builders, the
// root one at the bottom, whose value (its first child) is the whole text's value. Both
// trees go through this one walk, so a text reads the same whichever parsed it.
template <class Nodes>
class ContentValueWalk {
  public:
    using Node = typename Nodes::Node;

    explicit ContentValueWalk(Nodes nodes) : nodes_(nodes) {
        builders_.push_back(std::make_unique<Apply>());
    }
    ContentValueWalk(const ContentValueWalk&) = delete;
    ContentValueWalk& operator=(const ContentValueWalk&) = delete;

    void StartElement(const Node& element);
    void EndElement(const Node& element);

    // The value built by the builder on top of the stack; false only when the stack
    // is empty.
    bool Result(SymExpression& result) {
        if (builders_.empty()) return false;
        result = builders_.back()->Build();
        return true;
    }
    // Why the text cannot be read (an element that names nothing), empty when it can.
    const std::wstring& Failure() const noexcept { return failure_; }

  private:
    // Any element but an apply without an operator element starts the content form.
    void PushBuilder(std::unique_ptr<Apply> builder, bool startsContent = true);
    void PopBuilder();
    void AddChildValue(const SymExpression& value) {
        if (!value.IsEmpty() && !builders_.empty()) builders_.back()->AddChild(value);
    }
    const Node* FirstChildElement(const Node& element) const;
    // The text of the node's first child when that child is a text node, else empty.
    std::wstring FirstChildText(const Node& node) const;
    void AddNumber(const Node& cn);
    void AddVariable(const Node& ci);
    void AddToken(const Node& token, std::wstring_view name);
    void CheckFunctionName(const Node& fn);
    void Fail(std::wstring reason) {
        if (failure_.empty()) failure_ = std::move(reason);
    }

    Nodes nodes_;
    std::vector<std::unique_ptr<Apply>> builders_;
    std::wstring failure_;
    bool insideContent_ = false;
    int32_t listDepth_ = 0;
};

template <class Nodes>
void ContentValueWalk<Nodes>::PushBuilder(std::unique_ptr<Apply> builder, bool startsContent) {
    if (dynamic_cast<ApplyList*>(builder.get()) != nullptr) ++listDepth_;
    builders_.push_back(std::move(builder));
    if (startsContent) insideContent_ = true;
}

template <class Nodes>
void ContentValueWalk<Nodes>::PopBuilder() {
    if (builders_.empty()) return;
    if (dynamic_cast<ApplyList*>(builders_.back().get()) != nullptr) --listDepth_;
    builders_.pop_back();
}

template <class Nodes>
auto ContentValueWalk<Nodes>::FirstChildElement(const Node& element) const -> const Node* {
    for (const Node* child = nodes_.FirstChild(element); child != nullptr;
         child = nodes_.NextSibling(*child)) {
        if (nodes_.IsElement(*child)) return child;
    }
    return nullptr;
}

template <class Nodes>
std::wstring ContentValueWalk<Nodes>::FirstChildText(const Node& node) const {
    const Node* child = nodes_.FirstChild(node);
    if (child == nullptr || !nodes_.IsText(*child)) return {};
    return nodes_.Text(*child);
}

template <class Nodes>
void ContentValueWalk<Nodes>::AddVariable(const Node& ci) {
    const Node* child = nodes_.FirstChild(ci);
    if (child == nullptr || !nodes_.IsText(*child)) return;
    HBReal value(0.0);
    std::wstring attribute;
    if (nodes_.Attribute(ci, L"variable-value", attribute)) value = HBReal(attribute);
    const std::wstring name = Trimmed(nodes_.Text(*child));
    if (!name.empty()) AddChildValue(SymExpression(SymScalar(name, value)));
}

template <class Nodes>
void ContentValueWalk<Nodes>::AddNumber(const Node& cn) {
    std::wstring type = L"integer";
    nodes_.Attribute(cn, L"type", type);
    if (nodes_.FirstChild(cn) == nullptr) return;
    const std::wstring text = FirstChildText(cn);
    SymScalar value(0);
    if (type == L"integer"sv) {
        ReadInteger(WithoutParentheses(text), value);
    } else if (type == L"real"sv) {
        ReadReal(WithoutParentheses(text), value);
    } else if (type == L"rational"sv) {
        // Numerator, separator, denominator: exactly three children.
        const Node* parts[4] = {};
        int32_t count = 0;
        for (const Node* part = nodes_.FirstChild(cn); part != nullptr && count < 4;
             part = nodes_.NextSibling(*part)) {
            parts[count++] = part;
        }
        SymScalar numerator, denominator;
        if (count == 3 && ReadInteger(WithoutParentheses(FirstChildText(cn)), numerator) &&
            nodes_.IsText(*parts[2]) &&
            ReadInteger(WithoutParentheses(nodes_.Text(*parts[2])), denominator)) {
            value = numerator / denominator;
        }
    } else if (type == L"constant"sv) {
        if (text == L"\u03C0"sv) value = PiConstant();
        if (text == L"\u221E"sv) value = SymScalar(new RVInfiniteNumber(1));
    }
    AddChildValue(SymExpression(value));
}

// A presentation token inside the content form is a variable of its text. One without
// text names nothing: a variable with an empty name is no value the engine can write
// back, so the text is refused.
template <class Nodes>
void ContentValueWalk<Nodes>::AddToken(const Node& token, std::wstring_view name) {
    const std::wstring text = Trimmed(FirstChildText(token));
    if (text.empty()) {
        Fail(std::wstring(L"The MathML element ").append(name).append(L" is empty."));
        return;
    }
    AddChildValue(SymExpression(SymScalar(text, HBReal(0.0))));
}

// An fn element holds the name of the function an apply element applies (a ci or a
// token with text). Without one, the apply's first argument would be taken for the name.
template <class Nodes>
void ContentValueWalk<Nodes>::CheckFunctionName(const Node& fn) {
    const Node* name = FirstChildElement(fn);
    if (name == nullptr ||
        (Trimmed(FirstChildText(*name)).empty() && FirstChildElement(*name) == nullptr)) {
        Fail(L"The MathML element fn names no function.");
    }
}

template <class Nodes>
void ContentValueWalk<Nodes>::StartElement(const Node& element) {
    if (!failure_.empty()) return;
    // Compared as views: most elements are of the presentation form and meet every test.
    const auto heldName = nodes_.Name(element);
    const std::wstring_view name = heldName;
    if (name == L"apply"sv) {
        const Node* operation = FirstChildElement(element);
        if (operation == nullptr) {
            PushBuilder(std::make_unique<Apply>(), false);
        } else {
            PushBuilder(MakeApply(nodes_.Name(*operation), listDepth_));
        }
    } else if (name == L"ci"sv) {
        PushBuilder(MakeApply(name, listDepth_));
        AddVariable(element);
    } else if (name == L"cn"sv) {
        AddNumber(element);
    } else if (name == L"degree"sv) {
        SymScalar degree;
        if (ReadInteger(FirstChildText(element), degree)) AddChildValue(SymExpression(degree));
    } else if (name == L"exponentiale"sv) {
        AddChildValue(SymExpression(Exp(SymScalar(1))));
    } else if (name == L"imaginaryi"sv) {
        AddChildValue(SymExpression(Sqrt(SymScalar(-1))));
    } else if (name == L"pi"sv) {
        AddChildValue(SymExpression(PiConstant()));
    } else if (name == L"list"sv || name == L"vector"sv || name == L"matrix"sv ||
               name == L"matrixrow"sv || name == L"bvar"sv || name == L"lowlimit"sv ||
               name == L"uplimit"sv) {
        PushBuilder(MakeApply(name, listDepth_));
    } else if (IsPresentationToken(name)) {
        if (insideContent_) AddToken(element, name);
    } else if (name == L"fn"sv) {
        CheckFunctionName(element);
    } else if (name == L"msub"sv) {
        if (insideContent_) {
            PushBuilder(MakeApply(name, listDepth_));
        } else {
            builders_.push_back(std::make_unique<Apply>());
        }
    }
}

template <class Nodes>
void ContentValueWalk<Nodes>::EndElement(const Node& element) {
    if (!failure_.empty()) return;
    if (!PushesBuilder(nodes_.Name(element)) || builders_.size() < 2) return;
    SymExpression value = builders_.back()->Build();
    std::wstring attribute;
    if (value.IsScalar() && nodes_.Attribute(element, L"variable-value", attribute)) {
        SymScalar scalar = value.AsScalar();
        scalar.SetValue(HBReal(attribute));
        value = SymExpression(scalar);
    }
    PopBuilder();
    AddChildValue(value);
}

// The DOM layer's walk handing the elements to the value walk.
class DomContentVisitor final : public ktXMLDOM::DOMVisitor {
  public:
    explicit DomContentVisitor(ContentValueWalk<DomContentNodes>& walk) : walk_(walk) {}
    void BeginNode(const DOMNode&) override {}
    void EndNode(const DOMNode&) override {}
    void StartElement(const DOMNode& element) override { walk_.StartElement(element); }
    void EndElement(const DOMNode& element) override { walk_.EndElement(element); }
    void StartText(const DOMNode&) override {}
    void EndText(const DOMNode&) override {}

  private:
    ContentValueWalk<DomContentNodes>& walk_;
};

// The plain tree's elements in document order, as the DOM layer walks its tree.
// Iterative, so that the depth of a tree never turns into depth of the call stack.
void WalkPlainTree(const ktPlainXmlTree& tree, ContentValueWalk<PlainContentNodes>& walk) {
    using Node = ktPlainXmlTree::Node;
    const Node* node = tree.Root();
    while (node != nullptr) {
        if (!node->isText) walk.StartElement(*node);
        if (const Node* child = tree.FirstChild(*node)) {
            node = child;
            continue;
        }
        if (!node->isText) walk.EndElement(*node);
        while (tree.NextSibling(*node) == nullptr) {
            node = tree.Parent(*node);
            if (node == nullptr) return;
            walk.EndElement(*node);
        }
        node = tree.NextSibling(*node);
    }
}

// The walk's value, simplified when asked, into result; false with result untouched
// when the walk failed or the algebra could not build the value. walkTree runs the
// walk over its tree.
template <class Nodes, class WalkTree>
bool BuildContentValue(Nodes nodes, WalkTree walkTree, bool simplify, SymExpression& result,
                       std::wstring* errorText) {
    // Built aside, so that a failure part-way (a cancelled simplification) leaves the
    // caller's value as it was.
    SymExpression value;
    bool answer = false;
    try {
        ContentValueWalk<Nodes> walk(nodes);
        walkTree(walk);
        if (!walk.Failure().empty()) {
            if (errorText != nullptr) *errorText = walk.Failure();
            return false;
        }
        answer = walk.Result(value);
        if (!value.IsEmpty() && simplify) value = value.Object()->SimplifiedExpression();
    } catch (const AlgebraException& e) {
        // An expression the algebra cannot build (one too large to expand, say) is a
        // failed import like malformed text.
        if (errorText != nullptr) *errorText = WideFromNarrow(e.what());
        return false;
    }
    result = std::move(value);
    return answer;
}

}  // namespace

// --- The entry point -----------------------------------------------------------------

namespace {
// Making the library's DOM builder costs more than parsing a short formula with it, and
// a document file holds one formula per measure and expression: each thread keeps one
// builder for its parses. A parse started while that one is in use (from inside a
// walk) gets a builder of its own. The tree parsed is released when the parse is done.
class ThreadDocument {
  public:
    ThreadDocument() {
        if (!Busy()) {
            Busy() = true;
            shared_ = &Shared();
        } else {
            own_ = std::make_unique<ktXMLDOM::Document>();
        }
    }
    ~ThreadDocument() {
        if (shared_ == nullptr) return;
        shared_->Reset();
        Busy() = false;
    }
    ThreadDocument(const ThreadDocument&) = delete;
    ThreadDocument& operator=(const ThreadDocument&) = delete;
    ktXMLDOM::Document& Get() { return shared_ != nullptr ? *shared_ : *own_; }

  private:
    static ktXMLDOM::Document& Shared() {
        thread_local ktXMLDOM::Document document;
        return document;
    }
    static bool& Busy() {
        thread_local bool busy = false;
        return busy;
    }
    ktXMLDOM::Document* shared_ = nullptr;
    std::unique_ptr<ktXMLDOM::Document> own_;
};

// Likewise one plain tree per thread, whose storage the next text reuses.
class ThreadPlainTree {
  public:
    ThreadPlainTree() {
        if (!Busy()) {
            Busy() = true;
            shared_ = &Shared();
        } else {
            own_ = std::make_unique<ktPlainXmlTree>();
        }
    }
    // The tree's views point into the caller's text: it forgets them with the text.
    ~ThreadPlainTree() {
        if (shared_ == nullptr) return;
        shared_->Clear();
        Busy() = false;
    }
    ThreadPlainTree(const ThreadPlainTree&) = delete;
    ThreadPlainTree& operator=(const ThreadPlainTree&) = delete;
    ktPlainXmlTree& Get() { return shared_ != nullptr ? *shared_ : *own_; }

  private:
    static ktPlainXmlTree& Shared() {
        thread_local ktPlainXmlTree tree;
        return tree;
    }
    static bool& Busy() {
        thread_local bool busy = false;
        return busy;
    }
    ktPlainXmlTree* shared_ = nullptr;
    std::unique_ptr<ktPlainXmlTree> own_;
};
}  // namespace

bool ParseContentMathML(SymExpression& result, const std::wstring& text, bool simplify,
                        std::wstring* errorText, ContentMathMLParser parser) {
    std::wstring cleaned;
    if (!PrepareMathMLText(text, cleaned, errorText)) return false;
    if (cleaned.find(L"<?xml") == std::wstring::npos) {
        cleaned.insert(0, L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n");
    }
    // Pairs read back as the symbolic vectors and points of the geometry layer.
    InitializeEngine();
    if (parser == ContentMathMLParser::kPlainWhenPossible) {
        ThreadPlainTree reusable;
        ktPlainXmlTree& tree = reusable.Get();
        if (tree.Read(cleaned)) {
            return BuildContentValue(
                PlainContentNodes(tree),
                [&tree](ContentValueWalk<PlainContentNodes>& walk) { WalkPlainTree(tree, walk); },
                simplify, result, errorText);
        }
    }
    ThreadDocument reusable;
    ktXMLDOM::Document& document = reusable.Get();
    if (!document.Parse(cleaned)) {
        if (errorText != nullptr) *errorText = document.ErrorText();
        return false;
    }
    return BuildContentValue(
        DomContentNodes(),
        [&document](ContentValueWalk<DomContentNodes>& walk) {
            DomContentVisitor visitor(walk);
            document.Accept(visitor);
        },
        simplify, result, errorText);
}

bool ParseContentMathMLUtf8(SymExpression& result, std::string_view bytes, bool simplify,
                            std::wstring* errorText) {
    std::wstring text;
    if (!DecodeMathMLUtf8(bytes, text, errorText)) return false;
    return ParseContentMathML(result, text, simplify, errorText);
}

}  // namespace qb
