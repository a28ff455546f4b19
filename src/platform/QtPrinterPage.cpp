/*
 * Reads the default printer's page layout and converts its page size to whole tenths of a
 * millimetre, turned to match the orientation.
 */
#include "platform/QtPrinterPage.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

CSize PageSizeTenthsMM(const QPageSize& size, bool portrait) {
    if (!size.isValid()) return CSize(0, 0);
    const QSizeF mm = size.size(QPageSize::Millimeter);
    const LONG width = static_cast<LONG>(std::lround(mm.width() * 10));
    const LONG height = static_cast<LONG>(std::lround(mm.height() * 10));
    // The size is held upright, so A4 gives (2100, 2970) in portrait and (2970, 2100) in
    // landscape.
    return portrait ? CSize(width, height) : CSize(height, width);
}

CSize DefaultPrinterPageTenthsMM() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // (0, 0) also comes back for an invalid page size, so callers have one empty value to test.
    if (info.isNull()) return CSize(0, 0);
    // The printer's own defaults: its page size and its orientation.
    const QPrinter printer(info);
    const QPageLayout layout = printer.pageLayout();
    return PageSizeTenthsMM(layout.pageSize(), layout.orientation() == QPageLayout::Portrait);
}
