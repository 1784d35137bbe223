#include "engine/notation/mathml/content_mathml_reader.h"

#include <memory>

#include <cerrno>
#include <cstdlib>
#include <cwctype>
#include <limits>
#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/dom/DOMNodeList.hpp>

#include "engine/codegen/engine_initialization.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/rv_numeric.h"
#include "engine/expr/rv_special_numbers.h"
#include "engine/expr/wide_string.h"
#include "engine/notation/mathml/mathml_text.h"

namespace qb {

namespace xc = xercesc_3_2;
using ktXMLDOM::DOMNode;

namespace {

// Longest integer a cn element may spell: far beyond any engine value, short enough
// that the conversion of a hostile text stays quick.
constexpr std::size_t kMaxIntegerDigits = 10000;

std::unique_ptr<Apply> MakeApply(const DOMNode* element, int32_t listDepth) {
    if (element == nullptr) return std::make_unique<Apply>();
    const std::wstring name = ktXMLDOM::NodeName(*element);
    // Ordered as the operators are most often written.
    if (name == L"plus") return std::make_unique<ApplyPlus>();
    if (name == L"times") return std::make_unique<ApplyTimes>();
    if (name == L"power") return std::make_unique<ApplyPower>();
    if (name == L"minus") return std::make_unique<ApplyMinus>();
    if (name == L"divide") return std::make_unique<ApplyDivide>();
    if (name == L"ci") return std::make_unique<ApplyCi>();
    if (name == L"root") return std::make_unique<ApplyRoot>();
    if (name == L"abs") return std::make_unique<ApplyAbs>();
    if (name == L"apply") return std::make_unique<ApplyApply>();
    if (name == L"arccos") return std::make_unique<ApplyArcCos>();
    if (name == L"arcsin") return std::make_unique<ApplyArcSin>();
    if (name == L"arctan") return std::make_unique<ApplyArcTan>();
    if (name == L"arccosh") return std::make_unique<ApplyArcCosh>();
    if (name == L"arcsinh") return std::make_unique<ApplyArcSinh>();
    if (name == L"arctanh") return std::make_unique<ApplyArcTanh>();
    if (name == L"bvar") return std::make_unique<ApplyBvar>();
    if (name == L"cos") return std::make_unique<ApplyCos>();
    if (name == L"cosh") return std::make_unique<ApplyCosh>();
    if (name == L"diff") return std::make_unique<ApplyDiff>();
    if (name == L"exp") return std::make_unique<ApplyExp>();
    if (name == L"eq") return std::make_unique<ApplyEq>(listDepth > 0);
    if (name == L"fn") return std::make_unique<ApplyFn>();
    if (name == L"gt") return std::make_unique<ApplyGt>();
    if (name == L"implicitize" || name == L"Implicitize") {
        return std::make_unique<ApplyImplicitize>();
    }
    if (name == L"int") return std::make_unique<ApplyInt>();
    if (name == L"list") return std::make_unique<ApplyList>();
    // The log element is the natural logarithm.
    if (name == L"ln" || name == L"log") return std::make_unique<ApplyLn>();
    if (name == L"lowlimit") return std::make_unique<ApplyLowLimit>();
    if (name == L"lt") return std::make_unique<ApplyLt>();
    if (name == L"matrix") return std::make_unique<ApplyMatrix>();
    if (name == L"matrixrow") return std::make_unique<ApplyMatrixRow>();
    if (name == L"msub") return std::make_unique<ApplyMsub>();
    if (name == L"partialdiff") return std::make_unique<ApplyPartialDiff>();
    if (name == L"signum") return std::make_unique<ApplySignum>();
    if (name == L"sin") return std::make_unique<ApplySin>();
    if (name == L"sinh") return std::make_unique<ApplySinh>();
    if (name == L"sum") return std::make_unique<ApplySum>();
    if (name == L"tan") return std::make_unique<ApplyTan>();
    if (name == L"tanh") return std::make_unique<ApplyTanh>();
    if (name == L"uplimit") return std::make_unique<ApplyUpLimit>();
    if (name == L"vector") return std::make_unique<ApplyVector>();
    return std::make_unique<Apply>();
}

bool IsPresentationToken(const std::wstring& name) {
    return name == L"mi" || name == L"mn" || name == L"mo";
}

// Elements that pushed a builder when they started.
bool PushesBuilder(const std::wstring& name) {
    return name == L"apply" || name == L"ci" || name == L"list" || name == L"matrix" ||
           name == L"matrixrow" || name == L"msub" || name == L"vector" || name == L"bvar" ||
           name == L"lowlimit" || name == L"uplimit";
}

const DOMNode* FirstChildElement(const DOMNode& element) {
    for (const DOMNode* child = element.getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        if (child->getNodeType() == xc::DOMNode::ELEMENT_NODE) return child;
    }
    return nullptr;
}

// The text of the node's first child when that child is a text node, else empty.
std::wstring FirstChildText(const DOMNode& node) {
    const DOMNode* child = node.getFirstChild();
    if (child == nullptr || child->getNodeType() != xc::DOMNode::TEXT_NODE) return {};
    return ktXMLDOM::NodeValue(*child);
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

}  // namespace

// --- The visitor ---------------------------------------------------------------------

SymScalarVisitor::SymScalarVisitor() { PushElement(nullptr); }

void SymScalarVisitor::PushElement(const DOMNode* element) {
    std::unique_ptr<Apply> builder = MakeApply(element, listDepth_);
    if (dynamic_cast<ApplyList*>(builder.get()) != nullptr) ++listDepth_;
    builders_.push_back(std::move(builder));
    if (element != nullptr) insideContent_ = true;
}

void SymScalarVisitor::PopElement() {
    if (builders_.empty()) return;
    if (dynamic_cast<ApplyList*>(builders_.back().get()) != nullptr) --listDepth_;
    builders_.pop_back();
}

void SymScalarVisitor::AddChildValue(const SymExpression& value) {
    if (!value.IsEmpty() && !builders_.empty()) builders_.back()->AddChild(value);
}

bool SymScalarVisitor::Result(SymExpression& result) {
    if (builders_.empty()) return false;
    result = builders_.back()->Build();
    return true;
}

void SymScalarVisitor::AddVariable(const DOMNode& ci) {
    const DOMNode* child = ci.getFirstChild();
    if (child == nullptr || child->getNodeType() != xc::DOMNode::TEXT_NODE) return;
    HBReal value(0.0);
    std::wstring attribute;
    if (ktXMLDOM::ElementAttribute(ci, L"variable-value", attribute)) value = HBReal(attribute);
    const std::wstring name = Trimmed(ktXMLDOM::NodeValue(*child));
    if (!name.empty()) AddChildValue(SymExpression(SymScalar(name, value)));
}

void SymScalarVisitor::AddNumber(const DOMNode& cn) {
    std::wstring type = L"integer";
    ktXMLDOM::ElementAttribute(cn, L"type", type);
    if (cn.getFirstChild() == nullptr) return;
    const std::wstring text = FirstChildText(cn);
    SymScalar value(0);
    if (type == L"integer") {
        ReadInteger(WithoutParentheses(text), value);
    } else if (type == L"real") {
        ReadReal(WithoutParentheses(text), value);
    } else if (type == L"rational") {
        const xc::DOMNodeList* parts = cn.getChildNodes();
        SymScalar numerator, denominator;
        if (parts->getLength() == 3 &&
            ReadInteger(WithoutParentheses(FirstChildText(cn)), numerator) &&
            parts->item(2)->getNodeType() == xc::DOMNode::TEXT_NODE &&
            ReadInteger(WithoutParentheses(ktXMLDOM::NodeValue(*parts->item(2))), denominator)) {
            value = numerator / denominator;
        }
    } else if (type == L"constant") {
        if (text == L"\u03C0") value = PiConstant();
        if (text == L"\u221E") value = SymScalar(new RVInfiniteNumber(1));
    }
    AddChildValue(SymExpression(value));
}

// A presentation token inside the content form is a variable of its text. One without
// text names nothing: a variable with an empty name is no value the engine can write
// back, so the text is refused.
void SymScalarVisitor::AddToken(const DOMNode& token, const std::wstring& name) {
    const std::wstring text = Trimmed(FirstChildText(token));
    if (text.empty()) {
        Fail(L"The MathML element " + name + L" is empty.");
        return;
    }
    AddChildValue(SymExpression(SymScalar(text, HBReal(0.0))));
}

// An fn element holds the name of the function an apply element applies (a ci or a
// token with text). Without one, the apply's first argument would be taken for the name.
void SymScalarVisitor::CheckFunctionName(const DOMNode& fn) {
    const DOMNode* name = FirstChildElement(fn);
    if (name == nullptr ||
        (Trimmed(FirstChildText(*name)).empty() && FirstChildElement(*name) == nullptr)) {
        Fail(L"The MathML element fn names no function.");
    }
}

void SymScalarVisitor::Fail(std::wstring reason) {
    if (failure_.empty()) failure_ = std::move(reason);
}

void SymScalarVisitor::StartElement(const DOMNode& element) {
    if (!failure_.empty()) return;
    const std::wstring name = ktXMLDOM::NodeName(element);
    if (name == L"apply") {
        PushElement(FirstChildElement(element));
    } else if (name == L"ci") {
        PushElement(&element);
        AddVariable(element);
    } else if (name == L"cn") {
        AddNumber(element);
    } else if (name == L"degree") {
        SymScalar degree;
        if (ReadInteger(FirstChildText(element), degree)) AddChildValue(SymExpression(degree));
    } else if (name == L"exponentiale") {
        AddChildValue(SymExpression(Exp(SymScalar(1))));
    } else if (name == L"imaginaryi") {
        AddChildValue(SymExpression(Sqrt(SymScalar(-1))));
    } else if (name == L"pi") {
        AddChildValue(SymExpression(PiConstant()));
    } else if (name == L"list" || name == L"vector" || name == L"matrix" || name == L"matrixrow" ||
               name == L"bvar" || name == L"lowlimit" || name == L"uplimit") {
        PushElement(&element);
    } else if (IsPresentationToken(name)) {
        if (insideContent_) AddToken(element, name);
    } else if (name == L"fn") {
        CheckFunctionName(element);
    } else if (name == L"msub") {
        if (insideContent_) {
            PushElement(&element);
        } else {
            builders_.push_back(std::make_unique<Apply>());
        }
    }
}

void SymScalarVisitor::EndElement(const DOMNode& element) {
    if (!failure_.empty()) return;
    if (!PushesBuilder(ktXMLDOM::NodeName(element)) || builders_.size() < 2) return;
    SymExpression value = builders_.back()->Build();
    std::wstring attribute;
    if (value.IsScalar() && ktXMLDOM::ElementAttribute(element, L"variable-value", attribute)) {
        SymScalar scalar = value.AsScalar();
        scalar.SetValue(HBReal(attribute));
        value = SymExpression(scalar);
    }
    PopElement();
    AddChildValue(value);
}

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
}  // namespace

bool ParseContentMathML(SymExpression& result, const std::wstring& text, bool simplify,
                        std::wstring* errorText) {
    std::wstring cleaned;
    if (!PrepareMathMLText(text, cleaned, errorText)) return false;
    if (cleaned.find(L"<?xml") == std::wstring::npos) {
        cleaned.insert(0, L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n");
    }
    // Pairs read back as the symbolic vectors and points of the geometry layer.
    InitializeEngine();
    ThreadDocument reusable;
    ktXMLDOM::Document& document = reusable.Get();
    if (!document.Parse(cleaned)) {
        if (errorText != nullptr) *errorText = document.ErrorText();
        return false;
    }
    // Built aside, so that a failure part-way (a cancelled simplification) leaves the
    // caller's value as it was.
    SymExpression value;
    bool answer = false;
    try {
        SymScalarVisitor visitor;
        document.Accept(visitor);
        if (!visitor.Failure().empty()) {
            if (errorText != nullptr) *errorText = visitor.Failure();
            return false;
        }
        answer = visitor.Result(value);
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

bool ParseContentMathMLUtf8(SymExpression& result, std::string_view bytes, bool simplify,
                            std::wstring* errorText) {
    std::wstring text;
    if (!DecodeMathMLUtf8(bytes, text, errorText)) return false;
    return ParseContentMathML(result, text, simplify, errorText);
}

}  // namespace qb
