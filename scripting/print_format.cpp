// The message of a script's "Print" command: see print_format.h.

#include "scripting/print_format.h"

#include <cwchar>
#include <optional>
#include <string_view>

namespace qb {

namespace {

enum class ArgumentKind { kReal, kInteger, kText };

ArgumentKind KindOf(const std::wstring& type) {
    if (type == L"double" || type == L"float") return ArgumentKind::kReal;
    if (type == L"int" || type == L"long") return ArgumentKind::kInteger;
    return ArgumentKind::kText;  // "bool" formats "true" or "false"
}

bool Accepts(ArgumentKind kind, wchar_t conversion) {
    switch (kind) {
        case ArgumentKind::kReal: return std::wstring_view(L"fFeEgG").find(conversion) != std::wstring_view::npos;
        case ArgumentKind::kInteger: return conversion == L'd' || conversion == L'i';
        case ArgumentKind::kText: return conversion == L's';
    }
    return false;
}

// One conversion found in the format: where it starts and ends (one past its letter).
struct Conversion {
    size_t begin = 0;
    size_t end = 0;
};

// The single conversion of the format when it has exactly one of that kind, with flags,
// width and precision only (no "*", no length modifier); nothing otherwise.
std::optional<Conversion> SingleConversion(const std::wstring& format, ArgumentKind kind) {
    std::optional<Conversion> found;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != L'%') continue;
        if (i + 1 < format.size() && format[i + 1] == L'%') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < format.size() && std::wstring_view(L"-+ #0").find(format[j]) != std::wstring_view::npos) ++j;
        while (j < format.size() && format[j] >= L'0' && format[j] <= L'9') ++j;
        if (j < format.size() && format[j] == L'.') {
            ++j;
            while (j < format.size() && format[j] >= L'0' && format[j] <= L'9') ++j;
        }
        if (found || j >= format.size() || j - i > 8 || !Accepts(kind, format[j])) return std::nullopt;
        found = Conversion{i, j + 1};
        i = j;
    }
    return found;
}

// The format's text outside the conversion, with "%%" read as one per-cent sign.
std::wstring Literal(std::wstring_view text) {
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == L'%' && i + 1 < text.size() && text[i + 1] == L'%') ++i;
    }
    return out;
}

std::wstring Convert(const std::wstring& spec, ArgumentKind kind, const PrintArgument& argument,
                     const std::wstring& text) {
    wchar_t buffer[512];
    int written = -1;
    switch (kind) {
        case ArgumentKind::kReal: written = std::swprintf(buffer, 512, spec.c_str(), argument.real); break;
        case ArgumentKind::kInteger: written = std::swprintf(buffer, 512, spec.c_str(), argument.integer); break;
        case ArgumentKind::kText: {
            // Wide text needs the "l" length in a wide format.
            const std::wstring wide = spec.substr(0, spec.size() - 1) + L"ls";
            written = std::swprintf(buffer, 512, wide.c_str(), text.c_str());
            break;
        }
    }
    // A width or precision too large for the buffer: the value's plain text instead.
    return written < 0 ? text : std::wstring(buffer, static_cast<size_t>(written));
}

}  // namespace

std::wstring FormatPrintMessage(const std::wstring& format, const PrintArgument& argument) {
    const ArgumentKind kind = KindOf(argument.type);
    std::wstring text = argument.text;
    if (argument.type == L"bool") text = argument.integer != 0 ? L"true" : L"false";
    if (kind == ArgumentKind::kInteger) text = std::to_wstring(argument.integer);
    const std::optional<Conversion> conversion = SingleConversion(format, kind);
    if (!conversion) return format + L" " + text;
    const std::wstring_view all(format);
    return Literal(all.substr(0, conversion->begin)) +
           Convert(format.substr(conversion->begin, conversion->end - conversion->begin), kind, argument, text) +
           Literal(all.substr(conversion->end));
}

}  // namespace qb
