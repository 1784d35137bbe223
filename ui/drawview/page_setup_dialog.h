#pragma once

// The document's page setup in the toolkit's page setup records, and the toolkit's page
// setup dialog over it. The document keeps whole millimetres, the paper as it is (portrait
// dimensions) and the orientation; the toolkit keeps the same in its own records.

#include <wx/cmndata.h>

#include "doc/model/page_setup.h"

class wxWindow;

namespace qb {

wxPageSetupDialogData ToToolkitPageSetup(const ktPageSetupData& data);
// The toolkit's paper, orientation and margins over the rest of the base (the printer's
// minimum margins); margins that changed get their inches from the millimetres, unchanged
// ones keep the inches they had. The paper code is normalised (A4 small, A5 and A3
// transverse become A4, A5 and A3).
ktPageSetupData FromToolkitPageSetup(const wxPageSetupDialogData& data, const ktPageSetupData& base = {});
// The print data a print job or preview starts from: the paper and the orientation.
wxPrintData MakePrintData(const ktPageSetupData& data);

// Shows the toolkit's modal page setup dialog over the data; true after OK, with the edited
// data in place.
bool RunPageSetupDialog(wxWindow* parent, ktPageSetupData& data);

}  // namespace qb
