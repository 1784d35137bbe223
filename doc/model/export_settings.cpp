/*
 * Seeds each new HTML record's switches from one fixed list of form names, then answers queries
 * from the record's own map.
 */
#include "doc/model/export_settings.h"

namespace qb {

const std::vector<wxString>& ktHtmlSettings::GetOutputFormNames() {
    static const std::vector<wxString> forms = {wxS("MathML"), wxS("Maple"),  wxS("Mathematica"), wxS("Derive"),
                                                wxS("Mupad"),  wxS("Maxima"), wxS("TI-Nspire"),   wxS("text")};
    return forms;
}

ktHtmlSettings::ktHtmlSettings() {
    for (const wxString& form : GetOutputFormNames()) outputForms_[form] = true;
}

bool ktHtmlSettings::IsOutputFormOn(const wxString& form) const {
    // A name never stored, such as a misspelt one, reads as off and gains no entry.
    const auto found = outputForms_.find(form);
    return found != outputForms_.end() && found->second;
}

}  // namespace qb
