#pragma once

// A small element tree read with expat, for checking exported pages: parsing fails on any
// text that is not well-formed XML.

#include <expat.h>

#include <cctype>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qb::markup_test {

struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;  // the character data directly inside
    std::vector<std::unique_ptr<Element>> children;
    Element* parent = nullptr;

    // Every element below this one (itself included) of the name, in document order.
    void Collect(const std::string& wanted, std::vector<const Element*>& found) const {
        if (name == wanted) found.push_back(this);
        for (const auto& child : children) child->Collect(wanted, found);
    }
    std::vector<const Element*> All(const std::string& wanted) const {
        std::vector<const Element*> found;
        Collect(wanted, found);
        return found;
    }
    // The names of this element and every element below it, in document order.
    void Names(std::vector<std::string>& names) const {
        names.push_back(name);
        for (const auto& child : children) child->Names(names);
    }
    std::string Attribute(const std::string& key) const {
        const auto found = attributes.find(key);
        return found == attributes.end() ? std::string() : found->second;
    }
};

// The root of the text, or null with the parser's message in `error`.
inline std::unique_ptr<Element> ParseMarkup(const std::string& text, std::string& error) {
    struct Builder {
        std::unique_ptr<Element> root;
        Element* current = nullptr;
    } builder;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &builder);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char* name, const XML_Char** attributes) {
            auto& b = *static_cast<Builder*>(data);
            auto element = std::make_unique<Element>();
            element->name = name;
            for (int i = 0; attributes[i] != nullptr; i += 2) element->attributes[attributes[i]] = attributes[i + 1];
            element->parent = b.current;
            Element* raw = element.get();
            if (b.current == nullptr)
                b.root = std::move(element);
            else
                b.current->children.push_back(std::move(element));
            b.current = raw;
        },
        [](void* data, const XML_Char*) {
            auto& b = *static_cast<Builder*>(data);
            b.current = b.current->parent;
        });
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* s, int length) {
        auto& b = *static_cast<Builder*>(data);
        if (b.current != nullptr) b.current->text.append(s, static_cast<size_t>(length));
    });
    const bool ok = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
    if (!ok)
        error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                std::to_string(XML_GetCurrentLineNumber(parser));
    XML_ParserFree(parser);
    return ok ? std::move(builder.root) : nullptr;
}

inline std::string LowerText(const std::string& text) {
    std::string lower;
    for (const char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Whether the code is the page's own call expand("…", "…", "…", "…", "…"); with nothing
// outside its five string arguments: a document's text may only ever be inside them.
inline bool IsOwnExpandCall(const std::string& code) {
    const std::string head = "expand(";
    if (code.rfind(head, 0) != 0) return false;
    size_t i = head.size();
    for (int argument = 0; argument < 5; ++argument) {
        if (argument > 0) {
            if (code.compare(i, 2, ", ") != 0) return false;
            i += 2;
        }
        if (i >= code.size() || code[i] != '"') return false;
        for (++i; i < code.size() && code[i] != '"'; ++i) {
            if (code[i] == '\n' || code[i] == '\r') return false;
            if (code[i] == '\\') ++i;
        }
        if (i >= code.size()) return false;
        ++i;
    }
    return code.substr(i) == ");";
}

// Whether an address leads to something other than an http(s) or relative target, read
// as a browser reads it (blanks and control characters in the scheme do not count).
inline bool IsForeignTarget(const std::string& target) {
    std::string compact;
    for (const char c : LowerText(target))
        if (static_cast<unsigned char>(c) > 0x20) compact += c;
    const size_t colon = compact.find(':');
    const size_t path = compact.find_first_of("/?#");
    if (colon == std::string::npos || (path != std::string::npos && path < colon)) return false;
    const std::string scheme = compact.substr(0, colon);
    return scheme != "http" && scheme != "https";
}

// What in an exported page could run or load something the program did not put there:
// a script or style element other than the page's own in its head, frames, objects and
// forms, an event attribute other than the page's own expand calls, a target other than
// http(s) or relative (the program's "javascript:void 0;" beside its own call aside), a
// style attribute that loads. One line per finding; empty when the page is clean.
inline void CollectForeignContent(const Element& element, std::vector<std::string>& findings) {
    const bool inHead = element.parent != nullptr && element.parent->name == "head";
    const std::string name = LowerText(element.name);
    static const char* const kForeignElements[] = {"iframe", "frame", "frameset", "object", "embed", "applet",
                                                   "base",   "link",  "form",     "svg",    "math",  "portal"};
    for (const char* foreign : kForeignElements)
        if (name == foreign) findings.push_back("element <" + element.name + ">");
    if ((name == "script" || name == "style" || name == "meta") && !inHead)
        findings.push_back("element <" + element.name + "> outside the head");
    const bool ownCall = IsOwnExpandCall(element.Attribute("onclick"));
    for (const auto& [rawKey, value] : element.attributes) {
        const std::string key = LowerText(rawKey);
        if (key.rfind("on", 0) == 0 && !(key == "onclick" && ownCall))
            findings.push_back("attribute " + rawKey + "=\"" + value + "\" on <" + element.name + ">");
        const bool address = key == "href" || key == "src" || key == "action" || key == "formaction" ||
                             key == "background" || key == "poster" || key == "data" || key.find(":href") != std::string::npos;
        const bool ownLink = name == "a" && key == "href" && value == "javascript:void 0;" && ownCall;
        if (address && !ownLink && IsForeignTarget(value))
            findings.push_back("target " + rawKey + "=\"" + value + "\" on <" + element.name + ">");
        if (key == "style") {
            const std::string lower = LowerText(value);
            if (lower.find("url") != std::string::npos || lower.find("expression") != std::string::npos ||
                lower.find("import") != std::string::npos)
                findings.push_back("style \"" + value + "\" on <" + element.name + ">");
        }
    }
    for (const auto& child : element.children) CollectForeignContent(*child, findings);
}

inline std::vector<std::string> ForeignContent(const Element& page) {
    std::vector<std::string> findings;
    CollectForeignContent(page, findings);
    // The page's own script and style sheet, once each.
    for (const char* own : {"script", "style"})
        if (page.All(own).size() > 1) findings.push_back(std::string("more than one <") + own + ">");
    return findings;
}

}  // namespace qb::markup_test
