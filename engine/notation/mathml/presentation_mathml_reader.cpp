#include "engine/notation/mathml/presentation_mathml_reader.h"

#include <string>
#include <utility>
#include <xercesc/dom/DOMNode.hpp>

#include "engine/notation/layout/typeset.h"
#include "engine/notation/mathml/mathml_text.h"
#include "engine/notation/mathml/named_entities.h"

namespace qb {

namespace xc = xercesc_3_2;
using ktXMLDOM::DOMNode;

namespace {

bool IsTokenElement(const std::wstring& name) {
    return name == L"mi" || name == L"mn" || name == L"mo";
}

// Elements whose content is another form of the formula (the content form beside the
// presentation form of a semantics element): nothing inside them is typeset.
bool IsAnnotation(const std::wstring& name) {
    return name == L"annotation-xml" || name == L"annotation";
}

// The value of the element's first child node (a token's text); empty when it has no
// child or the child is an element.
std::wstring FirstElementText(const DOMNode& element) {
    const DOMNode* child = element.getFirstChild();
    if (child == nullptr) return std::wstring();
    return ktXMLDOM::NodeValue(*child);
}

const MUIString* AsString(const MUIRef& object) {
    return object->Kind() == kMUIKindString ? static_cast<const MUIString*>(object.get()) : nullptr;
}

// The character of a big operator's base: a string of one character (the mo token the
// layouts write, "&sum;" or "&int;"), else 0. Only a string is looked at, so that a
// hostile base (a large row) is never written out as text just to be compared.
wchar_t OperatorCharacter(const MUIRef& base) {
    const MUIString* text = AsString(base);
    if (text == nullptr || text->Text().size() != 1) return 0;
    return text->Text()[0];
}

// A row of tokens that starts with the string "d..." right after an integral: the
// layouts write an integral's variable as the "d" string that follows it in its row
// (the integral writes nothing without it), and the writer puts that string's tokens
// in an mrow of their own. Kept apart, the integral would lose its variable.
bool IsIntegralVariableRow(const MUIRef& previous, const MUIRef& object) {
    if (!previous || previous->Kind() != kMUIKindIntegration) return false;
    if (object->Kind() != kMUIKindLinear || object->ChildCount() == 0) return false;
    const MUIString* lead = AsString(object->ChildAt(0));
    return lead != nullptr && !lead->Text().empty() && lead->Text()[0] == L'd';
}

}  // namespace

// --- The walk ------------------------------------------------------------------------

void HBMuiObjectVisitor::StartElement(const DOMNode& element) {
    if (!failure_.empty()) return;
    const std::wstring name = ktXMLDOM::NodeName(element);
    if (skippedDepth_ > 0 || IsAnnotation(name)) {
        ++skippedDepth_;
        return;
    }
    if (name == L"mrow") {
        Open(FrameKind::kRow, element);
    } else if (name == L"msqrt") {
        Open(FrameKind::kSqrt, element);
    } else if (name == L"mfrac") {
        Open(FrameKind::kFraction, element);
    } else if (name == L"msub") {
        Open(FrameKind::kSubscript, element);
    } else if (name == L"msup") {
        Open(FrameKind::kSuperscript, element);
    } else if (name == L"munderover") {
        Open(FrameKind::kUnderOver, element);
    } else if (name == L"mtable") {
        Open(FrameKind::kTable, element);
    } else if (name == L"mtr") {
        Open(FrameKind::kTableRow, element);
    } else if (name == L"mtd") {
        Open(FrameKind::kTableCell, element);
    } else if (name == L"mfenced") {
        Open(FrameKind::kFenced, element);
    } else if (name == L"math") {
        Open(FrameKind::kMath, element);
    }
}

void HBMuiObjectVisitor::EndElement(const DOMNode& element) {
    if (!failure_.empty()) return;
    if (skippedDepth_ > 0) {
        --skippedDepth_;
        return;
    }
    const std::wstring name = ktXMLDOM::NodeName(element);
    if (IsTokenElement(name)) {
        objects_.push_back(MakeStringLayout(FirstElementText(element)));
        return;
    }
    // Start and end tags pair up, so a known element's frame is on top.
    if (frames_.empty() || frames_.back().name != name) return;
    Frame frame = std::move(frames_.back());
    frames_.pop_back();
    Close(std::move(frame));
}

void HBMuiObjectVisitor::Open(FrameKind kind, const DOMNode& element) {
    Frame frame;
    frame.kind = kind;
    frame.name = ktXMLDOM::NodeName(element);
    frame.mark = objects_.size();
    if (kind == FrameKind::kFenced) {
        std::wstring open = L"(";
        ktXMLDOM::ElementAttribute(element, L"open", open);
        frame.absoluteValue = open == L"|";
        // Several children of a fence are separated, by a comma unless the element
        // names another separator (an empty one puts nothing between them).
        std::wstring separators = L",";
        ktXMLDOM::ElementAttribute(element, L"separators", separators);
        for (const wchar_t c : separators) {
            if (c != L' ') {
                frame.separator.assign(1, c);
                break;
            }
        }
    }
    frames_.push_back(std::move(frame));
}

void HBMuiObjectVisitor::Close(Frame frame) {
    switch (frame.kind) {
        case FrameKind::kMath:
            result_ = TakeAsOne(frame);
            return;
        case FrameKind::kRow:
            CloseRow(frame);
            return;
        case FrameKind::kSqrt:
            objects_.push_back(MUIRef(new MUISqrt(TakeAsOne(frame))));
            return;
        case FrameKind::kFraction:
            CloseBinary<MUIDivide>(frame);
            return;
        case FrameKind::kSubscript:
            CloseBinary<MUISubscript>(frame);
            return;
        case FrameKind::kSuperscript:
            CloseBinary<MUISuperscript>(frame);
            return;
        case FrameKind::kUnderOver:
            CloseUnderOver(frame);
            return;
        case FrameKind::kTable:
            CloseTable(frame);
            return;
        case FrameKind::kTableRow:
            // The row's cells stay on the stack for the table, which learns how many
            // there are.
            for (auto open = frames_.rbegin(); open != frames_.rend(); ++open) {
                if (open->kind == FrameKind::kTable) {
                    open->rowCells.push_back(objects_.size() - frame.mark);
                    break;
                }
            }
            return;
        case FrameKind::kTableCell:
            objects_.push_back(TakeAsOne(frame));
            return;
        case FrameKind::kFenced: {
            MUIRef content = TakeAsOne(frame, frame.separator);
            objects_.push_back(frame.absoluteValue
                                   ? MUIRef(new MUIAbs(std::move(content)))
                                   : MUIRef(new MUIParentheses(std::move(content))));
            return;
        }
    }
}

// Two parts: numerator and denominator, base and index, base and exponent.
template <class Layout>
void HBMuiObjectVisitor::CloseBinary(const Frame& frame) {
    if (Lacks(frame, 2)) return;
    MUIRef second = Pop();
    MUIRef first = Pop();
    objects_.push_back(MUIRef(new Layout(std::move(first), std::move(second))));
}

// A sum or an integral made inside the row takes the object after it as its body;
// then the row's objects, when there are several, become one row.
void HBMuiObjectVisitor::CloseRow(const Frame& frame) {
    const std::size_t count = objects_.size() - frame.mark;
    if (frame.waitingOperator && count >= 2 &&
        objects_[objects_.size() - 2].get() == frame.waitingOperator.get()) {
        MUIRef body = Pop();
        const MUIRef bigOperator = Pop();
        const auto& limits = static_cast<const MUITernaryObject&>(*bigOperator);
        objects_.push_back(
            bigOperator->Kind() == kMUIKindIntegration
                ? MUIRef(new MUIIntegration(limits.Upper(), limits.Lower(), std::move(body)))
                : MUIRef(new MUISummation(limits.Upper(), limits.Lower(), std::move(body))));
    }
    if (objects_.size() - frame.mark > 1) objects_.push_back(TakeAsOne(frame));
}

void HBMuiObjectVisitor::CloseUnderOver(const Frame& frame) {
    if (Lacks(frame, 3)) return;
    MUIRef upper = Pop();
    MUIRef lower = Pop();
    const MUIRef base = Pop();
    const wchar_t symbol = OperatorCharacter(base);
    MUIRef bigOperator;
    if (symbol != 0 && symbol == EntityChar(L"&int;")) {
        bigOperator = MUIRef(new MUIIntegration(std::move(upper), std::move(lower), MUIRef()));
    } else if (symbol != 0 && symbol == EntityChar(L"&sum;")) {
        bigOperator = MUIRef(new MUISummation(std::move(upper), std::move(lower), MUIRef()));
    } else {
        // Limits over anything else have no layout: the three parts are dropped.
        return;
    }
    for (auto open = frames_.rbegin(); open != frames_.rend(); ++open) {
        if (open->kind == FrameKind::kRow) {
            open->waitingOperator = bigOperator;
            break;
        }
    }
    objects_.push_back(std::move(bigOperator));
}

// The table has as many rows as mtr elements and as many columns as its widest row;
// a shorter row's missing cells are empty strings. Rows are filled from the last.
void HBMuiObjectVisitor::CloseTable(const Frame& frame) {
    std::size_t cells = 0;
    std::size_t columns = 1;
    for (const std::size_t rowCells : frame.rowCells) {
        cells += rowCells;
        if (rowCells > columns) columns = rowCells;
    }
    if (objects_.size() - frame.mark != cells) {
        Fail(L"A MathML table holds something outside its rows.");
        return;
    }
    const auto rows = static_cast<int32_t>(frame.rowCells.size());
    const CountedRef<MUIArray> table(new MUIArray(rows, static_cast<int32_t>(columns)));
    for (int32_t row = rows - 1; row >= 0; --row) {
        const auto rowCells = static_cast<int32_t>(frame.rowCells[static_cast<std::size_t>(row)]);
        for (int32_t column = rowCells - 1; column >= 0; --column) {
            table->SetCell(row, column, Pop());
        }
    }
    objects_.push_back(table);
}

// --- The object stack ----------------------------------------------------------------

MUIRef HBMuiObjectVisitor::TakeAsOne(const Frame& frame, const std::wstring& separator) {
    const std::size_t count = objects_.size() - frame.mark;
    if (count == 0) return MakeStringLayout(std::wstring());
    if (count == 1) return Pop();
    // Several objects become one row in document order, tokens included: each token is a
    // string of its own, as the element structure says (a string written as the tokens
    // of an mrow reads back as a row of those tokens, showing the same text). Only the
    // tokens of an integral's variable join the integral's row.
    const auto first = objects_.begin() + static_cast<std::ptrdiff_t>(frame.mark);
    HBMUIObjectList items;
    items.reserve(count + (separator.empty() ? 0 : count - 1));
    for (auto object = first; object != objects_.end(); ++object) {
        if (object != first && !separator.empty()) items.push_back(MakeStringLayout(separator));
        if (separator.empty() && !items.empty() && IsIntegralVariableRow(items.back(), *object)) {
            const HBMUIObjectList& tokens = static_cast<const MUILinearObject&>(**object).Items();
            items.insert(items.end(), tokens.begin(), tokens.end());
            continue;
        }
        items.push_back(std::move(*object));
    }
    objects_.erase(first, objects_.end());
    return MUIRef(new MUILinearObject(std::move(items)));
}

bool HBMuiObjectVisitor::Lacks(const Frame& frame, std::size_t count) {
    if (objects_.size() - frame.mark >= count) return false;
    Fail(L"The MathML element " + frame.name + L" lacks some of its " + std::to_wstring(count) +
         L" parts.");
    return true;
}

MUIRef HBMuiObjectVisitor::Pop() {
    MUIRef top = std::move(objects_.back());
    objects_.pop_back();
    return top;
}

void HBMuiObjectVisitor::Fail(std::wstring reason) {
    if (failure_.empty()) failure_ = std::move(reason);
}

// --- Entry points --------------------------------------------------------------------

bool ParsePresentationMathML(const std::wstring& text, MUIRef& result, std::wstring* errorText) {
    std::wstring cleaned;
    if (!PrepareMathMLText(text, cleaned, errorText)) return false;
    ktXMLDOM::Document document;
    if (!document.Parse(cleaned)) {
        if (errorText != nullptr) *errorText = document.ErrorText();
        return false;
    }
    HBMuiObjectVisitor visitor;
    document.Accept(visitor);
    if (!visitor.Failure().empty()) {
        if (errorText != nullptr) *errorText = visitor.Failure();
        return false;
    }
    result = visitor.GetResult();
    return true;
}

bool ParsePresentationMathMLUtf8(std::string_view bytes, MUIRef& result, std::wstring* errorText) {
    std::wstring text;
    if (!DecodeMathMLUtf8(bytes, text, errorText)) return false;
    return ParsePresentationMathML(text, result, errorText);
}

}  // namespace qb
