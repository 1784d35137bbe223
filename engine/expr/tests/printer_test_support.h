/*
 * Small functions wrap values and raw nodes in SymScalar handles for a printer to work on, and
 * WellFormed turns the verdict on the printed text into a GoogleTest result. It goes through
 * XmlChecker::Check, which makes a checker for one text and scans it once from left to right. The
 * scan's state is a position that never moves back and a stack of open element names. It stops at
 * the first problem, whose message quotes the whole text through Readable.
 */
#pragma once

// Test support for the printers: builders for every node kind, a readable form of wide
// texts for failure messages and a small XML well-formedness checker that knows the
// HTML entities the MathML writers use.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/printers/html_entities.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/rv_real.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/sym_scalar.h"

namespace qb::printer_test {

inline SymScalar Var(const wchar_t* name, double value = 1.0) {
    return SymScalar(std::wstring(name), HBReal(value));
}
inline SymScalar Int(int32_t n) { return SymScalar(n); }
inline SymScalar Q(int16_t p, int16_t q) { return SymScalar(new RVRational(p, q)); }
inline SymScalar Real(double v) { return SymScalar(HBReal(v)); }
inline SymScalar Node(RValue* node) { return SymScalar(node); }

// Kind can't be deduced from the operands, so callers name it, as in Nary<SumRValue>({a, b}).
template <class Kind>
SymScalar Nary(std::initializer_list<SymScalar> operands) {
    return SymScalar(new Kind(NaryRValue::OperandList(operands)));
}

// The text with characters outside printable ASCII as \u{hex}, for messages.
inline std::string Readable(const std::wstring& text) {
    std::string out;
    for (const wchar_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "\\u{%X}", static_cast<unsigned>(c));
            out += buffer;
        }
    }
    return out;
}

// Well-formedness of an XML fragment as the MathML writers produce it: balanced
// elements with legal names, attributes "name = 'value'" or with double quotes, no
// markup character loose in text, and entity references that XML predefines, HTML 4.01
// names or numeric character references. The answer is empty when the text is
// well-formed and otherwise says what is wrong and where.
class XmlChecker {
  public:
    static std::string Check(const std::wstring& text) {
        XmlChecker checker(text);
        return checker.Run();
    }

  private:
    explicit XmlChecker(const std::wstring& text) : text_(text) {}

    static bool IsNameStart(wchar_t c) {
        return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_' || c == L':';
    }
    static bool IsNameChar(wchar_t c) {
        return IsNameStart(c) || (c >= L'0' && c <= L'9') || c == L'-' || c == L'.';
    }
    static bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r'; }

    bool AtEnd() const { return pos_ >= text_.size(); }
    // The 0 at the end matches no name, blank or markup test, so callers may peek without checking
    // AtEnd first.
    wchar_t Peek() const { return AtEnd() ? 0 : text_[pos_]; }
    void SkipBlanks() {
        while (!AtEnd() && IsBlank(Peek())) ++pos_;
    }
    std::string Fail(const std::string& what) const {
        return what + " at " + std::to_string(pos_) + " in " + Readable(text_);
    }

    // On false, neither name nor the position has changed.
    bool ReadName(std::wstring& name) {
        if (!IsNameStart(Peek())) return false;
        const size_t start = pos_;
        while (!AtEnd() && IsNameChar(Peek())) ++pos_;
        name = text_.substr(start, pos_ - start);
        return true;
    }

    // At "&": a known reference up to ";".
    bool ReadReference() {
        const size_t semicolon = text_.find(L';', pos_);
        if (semicolon == std::wstring::npos) return false;
        const std::wstring name = text_.substr(pos_ + 1, semicolon - pos_ - 1);
        // The position moves on before the name is judged, so an unknown reference is reported
        // just behind its semicolon, an unterminated one at its "&".
        pos_ = semicolon + 1;
        if (name.size() > 1 && name[0] == L'#') {
            for (size_t i = 1; i < name.size(); ++i) {
                // Decimal digits only: &#233; passes, &#xE9; doesn't.
                if (name[i] < L'0' || name[i] > L'9') return false;
            }
            return true;
        }
        // HTML 4.01 doesn't define apos, though XML does, so it is accepted apart from the table
        // lookup.
        return name == L"apos" || HtmlEntityCodePoint(name) != 0;
    }

    std::string Run() {
        // Names of the elements still open, innermost last; an end tag must match the last one.
        std::vector<std::wstring> open;
        while (!AtEnd()) {
            const wchar_t c = Peek();
            if (c == L'&') {
                if (!ReadReference()) return Fail("unknown or unterminated reference");
                continue;
            }
            if (c == L'>') return Fail("loose '>'");
            if (c != L'<') {
                ++pos_;
                continue;
            }
            ++pos_;
            if (Peek() == L'/') {
                ++pos_;
                std::wstring name;
                if (!ReadName(name)) return Fail("bad end tag name");
                SkipBlanks();
                if (Peek() != L'>') return Fail("end tag not closed");
                ++pos_;
                // The end tag has been consumed by now, so <mi></mn> is reported at 9, the end of
                // the text.
                if (open.empty() || open.back() != name) return Fail("mismatched end tag");
                open.pop_back();
                continue;
            }
            std::wstring name;
            // Comments, CDATA sections and declarations fail here too, since "!" and "?" can't
            // start a name.
            if (!ReadName(name)) return Fail("bad start tag name");
            for (;;) {
                // Remembered to tell whether a blank came before the attribute: in <a b='1'c='2'>
                // none precedes c, so the scan fails there. A tag may close without a blank
                // because that test comes first.
                const size_t before = pos_;
                SkipBlanks();
                if (Peek() == L'/' || Peek() == L'>') break;
                if (pos_ == before) return Fail("attribute without a blank before it");
                std::wstring attribute;
                if (!ReadName(attribute)) return Fail("bad attribute name");
                SkipBlanks();
                if (Peek() != L'=') return Fail("attribute without '='");
                ++pos_;
                SkipBlanks();
                const wchar_t quote = Peek();
                if (quote != L'\'' && quote != L'"') return Fail("unquoted attribute value");
                ++pos_;
                // Only the quote that opened the value ends it, so the other kind may appear
                // inside, as may ">".
                while (!AtEnd() && Peek() != quote) {
                    if (Peek() == L'<') return Fail("'<' in an attribute value");
                    if (Peek() == L'&') {
                        if (!ReadReference()) return Fail("bad reference in an attribute");
                        continue;
                    }
                    ++pos_;
                }
                if (AtEnd()) return Fail("unterminated attribute value");
                ++pos_;
            }
            if (Peek() == L'/') {
                // An empty element is complete here and never goes on the stack.
                ++pos_;
                if (Peek() != L'>') return Fail("empty element not closed");
                ++pos_;
            } else {
                ++pos_;
                open.push_back(name);
            }
        }
        // An empty stack is all that is asked at the end, so several top-level elements, bare text
        // or an empty string pass.
        if (!open.empty()) return Fail("unclosed element");
        return std::string();
    }

    // Held by reference: the checker must not outlive the text, which holds as Check creates and
    // runs it in one call.
    const std::wstring& text_;
    size_t pos_ = 0;
};

inline ::testing::AssertionResult WellFormed(const std::wstring& text) {
    const std::string problem = XmlChecker::Check(text);
    if (problem.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << problem;
}

}  // namespace qb::printer_test
