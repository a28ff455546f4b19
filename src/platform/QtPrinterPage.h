// The default printer's page in tenths of a millimetre, as the one-page print
// frame of the design view shows it.
#pragma once

#include "platform/Types.h"

class QPageSize;

// Width and height of a page size in 0.1 mm, swapped unless the orientation
// is portrait.
CSize PageSizeTenthsMM(const QPageSize& size, bool portrait);
// The default printer's page in its default orientation; (0, 0) when the
// system has no printer.
CSize DefaultPrinterPageTenthsMM();
