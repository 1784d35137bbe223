#pragma once

// Tells a tool whether its gesture changed the document, so that its undoable step is
// recorded only then (and always then): every change the editing actions make marks the
// document modified. While the probe lives the modified flag starts from false; when it
// goes, the flag is what it was before or'ed with what the gesture did.

#include "doc/model/doc.h"

namespace qb {

class ktDocumentChangeProbe {
public:
    explicit ktDocumentChangeProbe(ktDoc* document) : document_(document) {
        if (!document_) return;
        wasModified_ = document_->IsModified();
        document_->Modify(false);
    }
    ~ktDocumentChangeProbe() {
        if (document_) document_->Modify(wasModified_ || document_->IsModified());
    }
    ktDocumentChangeProbe(const ktDocumentChangeProbe&) = delete;
    ktDocumentChangeProbe& operator=(const ktDocumentChangeProbe&) = delete;

    bool Changed() const { return document_ && document_->IsModified(); }

private:
    ktDoc* document_;
    bool wasModified_ = false;
};

}  // namespace qb
