#pragma once

// The process-wide switches that the command line sets at start-up and other parts of the
// program read. Written on the GUI thread during start-up only.

namespace qb {

class ktFrame;

// Switch q: paths are relative to the working directory instead of the program folder.
extern bool g_useCurrentDir;
// 1: the zoom commands scale the figure; 0 (switch z): they zoom the view.
extern int g_zoomScalesGeometry;
// Switch f: the writer writes every item's display properties.
extern bool g_forceDisplayProperties;
// The main frame while it exists.
extern ktFrame* g_mainFrame;

}  // namespace qb
