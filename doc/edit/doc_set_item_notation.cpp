// Typed notation and names: what the in-place editors of annotations, expressions and
// output names write. Each is one undoable step that marks the document modified, taken
// only when something changed.

#include <wx/intl.h>

#include "doc/items/values/angle_annotation.h"
#include "doc/items/values/arc_distance.h"
#include "doc/items/circle.h"
#include "doc/items/values/coordinate.h"
#include "doc/items/values/direction.h"
#include "doc/items/values/distance.h"
#include "doc/items/boxes/expression.h"
#include "doc/items/item.h"
#include "doc/items/item_visitor.h"
#include "doc/items/values/vector_coefficient.h"
#include "doc/model/doc.h"
#include "doc/model/results/result_options.h"
#include "engine/expr/hb_name.h"

namespace qb {

// The kinds that show a notation of their own take a new one: the value annotations and
// the expressions. The congruence, parallel and perpendicular marks show none; every
// other kind takes nothing.
class ktDoc::SetItemAnnotationVisitor final : public ktItemVisitor {
  public:
    explicit SetItemAnnotationVisitor(const MUIRef& notation) : notation_(notation) {}
    bool Taken() const { return taken_; }

    void VisitAngleAnnotation(ktAngleAnnotation& item, const ktItemWeakRef&) override { Take(item); }
    void VisitArcDistanceAnnotation(ktArcDistanceAnnotation& item, const ktItemWeakRef&) override { Take(item); }
    void VisitCircleRadiusAnnotation(ktCircleRadiusAnnotation& item, const ktItemWeakRef&) override { Take(item); }
    void VisitDistanceAnnotation(ktDistanceAnnotation& item, const ktItemWeakRef&) override { Take(item); }
    void VisitCoordinateAnnotation(ktCoordinateAnnotation& item, const ktItemWeakRef&) override { Take(item); }
    void VisitVectorCoefficientAnnotation(ktVectorCoefficientAnnotation& item, const ktItemWeakRef&) override {
        Take(item);
    }
    void VisitDirectionAnnotation(ktDirectionAnnotation& item, const ktItemWeakRef&) override { Take(item); }
    void VisitExpression(ktExpression& item, const ktItemWeakRef&) override { Take(item); }
    void VisitExpressionAnnotation(ktExpressionAnnotation& item, const ktItemWeakRef&) override { Take(item); }

  private:
    // The same text again changes nothing and is not taken.
    void Take(ktAnnotation& annotation) {
        const MUIRef current = annotation.GetLabel();
        if (current && current->ToLinearText() == notation_->ToLinearText()) return;
        annotation.SetLabel(notation_);
        taken_ = true;
    }

    MUIRef notation_;
    bool taken_ = false;
};

bool ktDoc::SetItemAnnotation(const ktItemWeakRef& item, const MUIRef& notation, bool updateViews) {
    const ktItemPtr locked = item.lock();
    // An empty label would leave nothing on the canvas to find the annotation by.
    if (!locked || !notation || notation->ToLinearText().empty()) return false;
    CommandScope step(this, wxGetTranslation(wxS("Set Annotation")));
    SetItemAnnotationVisitor visitor(notation);
    locked->Accept(visitor, locked);
    if (!visitor.Taken()) return false;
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
