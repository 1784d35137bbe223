// libFuzzer target: arbitrary bytes offered on the clipboard as the program's figure
// format, pasted the way the draw view pastes them into a document of a triangle: the
// items there recorded, the text read in paste mode, the figure solved, the new items
// selected, an overlap looked for and the paste nudged aside, the markers deselected, the
// step closed. Whatever a paste took in must go out again: the pasted items, copied as the
// clipboard carries them, paste into an empty document. Any input must end in an answer,
// never a crash, hang, runaway allocation or read outside the input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/sstream.h>

#include "doc/file/doc_file_io.h"
#include "doc/items/item.h"
#include "doc/model/doc.h"
#include "engine/numeric/s_point.h"
#include "ui/drawview/select_pasted_items_visitor.h"

namespace {

qb::ktItemWeakRef Point(qb::ktDoc& document, double x, double y) {
    return document.AddPoint(qb::s_point(qb::HBReal(x), qb::HBReal(y)), qb::HBReal(0.0));
}

// A document of three points and the three sides between them, nothing selected.
void Triangle(qb::ktDoc& document) {
    const qb::ktItemWeakRef a = Point(document, 0, 0);
    const qb::ktItemWeakRef b = Point(document, 4, 0);
    const qb::ktItemWeakRef c = Point(document, 0, 3);
    document.AddLineSegment(a, b);
    document.AddLineSegment(b, c);
    document.AddLineSegment(c, a);
    document.DeselectAll();
}

// The draw view's figure paste without a window: the nudge is a fixed world vector.
// The items the paste brought, or none when the reader refused the text.
std::vector<qb::ktItemWeakRef> Paste(qb::ktDoc& document, const std::uint8_t* data, std::size_t size) {
    qb::ktSelectPastedItemsVisitor visitor;
    qb::ktDoc::CommandScope step(&document, wxS("Paste"));
    visitor.SetPhase(qb::ktSelectPastedItemsVisitor::kRecordBefore);
    document.VisitItems(visitor, false);
    document.DeselectAll();
    if (!document.GetDocIO()->PasteData(document, data, size, true)) return {};
    document.SolveAndRefresh(false);
    document.Recompute(false);
    visitor.SetPhase(qb::ktSelectPastedItemsVisitor::kSelectPasted);
    document.VisitItems(visitor, false);
    document.MarkSelectionOutOfDate();
    visitor.SetPhase(qb::ktSelectPastedItemsVisitor::kFindOverlap);
    document.VisitItems(visitor, false);
    if (visitor.FoundOverlap()) {
        const qb::s_point origin(qb::HBReal(0.0), qb::HBReal(0.0));
        const qb::s_point by(qb::HBReal(0.5), qb::HBReal(0.5));
        document.DragSelection(origin, by, origin, by);
    }
    visitor.SetPhase(qb::ktSelectPastedItemsVisitor::kDeselectMarkers);
    document.VisitItems(visitor, false);
    document.MarkSelectionOutOfDate();
    step.SetDiscard(visitor.GetPasted().empty());
    return visitor.GetPasted();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The toolkit as the program has it, with an empty configuration in memory.
    static wxInitializer toolkit;
    wxStringInputStream empty(wxS(""));
    delete wxConfigBase::Set(new wxFileConfig(empty));
    wxLog::EnableLogging(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qb::ktDoc document;
    document.SetDocIO(std::make_shared<qb::ktDocFileIO>());
    Triangle(document);
    const std::vector<qb::ktItemWeakRef> pasted = Paste(document, data, size);
    if (pasted.empty()) return 0;

    // Copied again, as Copy writes a selection, the pasted items paste into an empty
    // document.
    document.SelectItems(qb::ktItemWeakList(pasted.begin(), pasted.end()), true, true);
    document.MarkSelectionOutOfDate();
    std::vector<unsigned char> copy;
    if (!document.GetDocIO()->WriteClipboardData(document, copy)) return 0;
    qb::ktDoc empty;
    empty.SetDocIO(std::make_shared<qb::ktDocFileIO>());
    if (!copy.empty() && !empty.GetDocIO()->PasteData(empty, copy.data(), copy.size(), true)) {
        std::fprintf(stderr, "Items a paste took in do not paste again once copied.\n");
        std::abort();
    }
    return 0;
}
