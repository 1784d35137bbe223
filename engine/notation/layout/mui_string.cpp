#include "engine/notation/layout/mui_string.h"

namespace qb {

MUIObject* CountedRefDefault<MUIObject>::Make() { return new MUIString(); }

MUIRef MakeStringLayout(const std::wstring& text) { return MUIRef(new MUIString(text)); }

}  // namespace qb
