#include "engine/notation/layout/mui_binary_object.h"

namespace qb {

std::wstring MUISuperscript::ToLinearText() const {
    return Base()->ToLinearText() + L"^(" + Exponent()->ToLinearText() + L")";
}

std::wstring MUISubscript::ToLinearText() const {
    return Base()->ToLinearText() + L"[" + Index()->ToLinearText() + L"]";
}

}  // namespace qb
