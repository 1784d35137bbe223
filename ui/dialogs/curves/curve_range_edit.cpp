/*
 * Carries the variable and range of an existing locus or envelope out to dialog text and puts
 * confirmed values back. The item's runtime type picks the path in both directions. A locus change
 * is handed to the document as text, while an envelope is changed directly inside a command scope
 * opened here.
 */
#include "ui/dialogs/curves/curve_range_edit.h"

#include <wx/intl.h>

#include "doc/items/curves/envelope.h"
#include "doc/items/curves/locus.h"
#include "doc/model/doc.h"

namespace qb {

ktCurveRangeEdit::Kind ktCurveRangeEdit::KindOf(const ktItemWeakRef& item) {
    const ktItemPtr locked = item.lock();
    // An expired reference locks to null, both casts then give null, and the result is kNone.
    if (dynamic_cast<ktLocus*>(locked.get()) != nullptr) return Kind::kLocus;
    if (dynamic_cast<ktEnvelope*>(locked.get()) != nullptr) return Kind::kEnvelope;
    return Kind::kNone;
}

bool ktCurveRangeEdit::GetEntry(const ktItemWeakRef& item, ktTraceEntry& entry) {
    const ktItemPtr locked = item.lock();
    if (const auto* locus = dynamic_cast<ktLocus*>(locked.get())) {
        SymScalar parameter(HBReal(0.0));
        // Failing here leaves the caller's entry untouched, since nothing has been written to it
        // yet.
        if (!locus->GetLocusParameter(parameter)) return false;
        entry.variable = wxString(parameter.ToText(15));
        entry.start = ktCurveDomainCheck::NumberText(locus->GetDomainStart());
        entry.end = ktCurveDomainCheck::NumberText(locus->GetDomainEnd());
        entry.steps.clear();
        return true;
    }
    if (const auto* envelope = dynamic_cast<ktEnvelope*>(locked.get())) {
        const ktEnvelope::Range range = envelope->GetRange();
        entry.variable = wxString(range.parameter.ToText(15));
        entry.start = ktCurveDomainCheck::NumberText(range.start);
        entry.end = ktCurveDomainCheck::NumberText(range.end);
        entry.steps = ktCurveDomainCheck::NumberText(range.steps);
        return true;
    }
    return false;
}

bool ktCurveRangeEdit::Apply(ktDoc& doc, const ktItemWeakRef& item, const ktTraceValues& values) {
    switch (KindOf(item)) {
        case Kind::kLocus:
            // The range travels as text of 15 significant digits, so 2*pi arrives as
            // 6.28318530717959; the envelope below gets its numbers unrounded.
            return doc.SetCurveParameters(item, wxString(values.variable.ToText(15)),
                                          ktCurveDomainCheck::NumberText(values.start),
                                          ktCurveDomainCheck::NumberText(values.end), true);
        case Kind::kEnvelope: {
            ktDoc::CommandScope step(&doc, wxGetTranslation(wxS("Set Trace Parameters")));
            const ktItemLock<ktEnvelope> envelope(item);
            // Returning here skips SetDiscard(false), so a gone item or a SetRange that answers
            // false leaves no undo step.
            if (!envelope || !envelope->SetRange(values.variable, values.start, values.end, values.steps)) return false;
            // The views keep drawings of the envelope: they draw it again.
            envelope->NotifyListeners(item);
            doc.UpdateAllViews();
            step.SetDiscard(false);
            doc.Modify(true);
            return true;
        }
        case Kind::kNone:
            break;
    }
    return false;
}

}  // namespace qb
