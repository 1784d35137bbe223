/*
 * Holds the one registered main frame as a plain pointer, without owning or deleting it.
 */
#include "ui/drawview/view_frame.h"

namespace qb {

namespace {
ktViewFrame* g_registeredMainFrame = nullptr;
}  // namespace

ktViewFrame* ktViewFrame::GetMainFrame() { return g_registeredMainFrame; }

void ktViewFrame::SetMainFrame(ktViewFrame* frame) { g_registeredMainFrame = frame; }

}  // namespace qb
