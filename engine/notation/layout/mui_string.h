#pragma once

#include <string>
#include <utility>

#include "engine/notation/layout/mui_object.h"

namespace qb {

// A run of text.
class MUIString : public MUIObject {
public:
    explicit MUIString(std::wstring text = std::wstring()) : text_(std::move(text)) {}

    int32_t Kind() const override { return kMUIKindString; }
    int32_t Length() const override { return static_cast<int32_t>(text_.size()); }
    bool IsEmpty() const override { return text_.empty(); }
    std::wstring ToLinearText() const override { return text_; }

    const std::wstring& Text() const { return text_; }

private:
    std::wstring text_;
};

}  // namespace qb
