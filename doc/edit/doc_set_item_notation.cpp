// Typed notation and names: what the in-place editors of annotations, expressions and
// output names write. Each is one undoable step that marks the document modified, taken
// only when something changed.

#include <wx/intl.h>

#include "doc/items/item.h"
#include "doc/model/doc.h"
#include "doc/model/results/result_options.h"
#include "engine/expr/hb_name.h"

namespace qb {

bool ktDoc::SetItemAnnotation(const ktItemWeakRef& item, const MUIRef& notation, bool updateViews) {
    const ktItemPtr locked = item.lock();
    auto* annotation = dynamic_cast<ktAnnotation*>(locked.get());
    // An empty label would leave nothing on the canvas to find the annotation by.
    if (!annotation || !notation || notation->ToLinearText().empty()) return false;
    const MUIRef current = annotation->GetLabel();
    if (current && current->ToLinearText() == notation->ToLinearText()) return false;
    CommandScope step(this, wxGetTranslation(wxS("Set Annotation")));
    annotation->SetLabel(notation);
    Modify(true);
    step.SetDiscard(false);
    if (updateViews) UpdateAllViews();
    return true;
}

bool ktDoc::SetItemOutputName(const ktItemWeakRef& item, const wxString& name, bool updateViews) {
    const ktItemPtr locked = item.lock();
    ktResultOptions options;
    if (!locked || !locked->GetOutputName(options)) return false;
    const std::wstring text = name.ToStdWstring();
    if (options.name.GetText() == text) return false;
    CommandScope step(this, wxGetTranslation(wxS("Set Output Name")));
    options.name = HBName(text);
    if (!locked->SetOutputName(options)) return false;
    Modify(true);
    step.SetDiscard(false);
    if (updateViews) UpdateAllViews();
    return true;
}

}  // namespace qb
