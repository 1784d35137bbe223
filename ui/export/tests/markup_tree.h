#pragma once

// A small element tree read with expat, for checking exported pages: parsing fails on any
// text that is not well-formed XML.

#include <expat.h>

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

}  // namespace qb::markup_test
