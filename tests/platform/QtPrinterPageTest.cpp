// The default printer's page for the one-page print frame: tenths of a
// millimetre, swapped for a landscape printer; nothing without a printer.
#include "platform/QtPrinterPage.h"

#include <QPageSize>
#include <QPrinterInfo>

#include <gtest/gtest.h>

namespace {

// A table pins the conversion of a QPageSize into tenths of a millimetre, and a second test asks
// the machine for its default printer. That one branches on whether a printer exists, so it can
// run on machines with or without one.
TEST(QtPrinterPage, TenthsOfAMillimetreByOrientation) {
    struct Case {
        const char* name;
        QPageSize size;
        bool portrait;
        CSize want;
    } cases[] = {
        {"A4 portrait", QPageSize(QPageSize::A4), true, CSize(2100, 2970)},
        {"A4 landscape", QPageSize(QPageSize::A4), false, CSize(2970, 2100)},
        {"Letter", QPageSize(QPageSize::Letter), true, CSize(2159, 2794)},
        {"custom 890 x 500 mm", QPageSize(QSizeF(890, 500), QPageSize::Millimeter), true, CSize(8900, 5000)},
        {"no page", QPageSize(), true, CSize(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Letter is 8.5 x 11 inches, so 8.5 * 254 = 2159 and 11 * 254 = 2794. Portrait keeps the
        // given order even for the wide 890 x 500 page.
        const CSize got = PageSizeTenthsMM(c.size, c.portrait);
        EXPECT_EQ(got.cx, c.want.cx);
        EXPECT_EQ(got.cy, c.want.cy);
    }
}

TEST(QtPrinterPage, DefaultPrinterOrNothing) {
    const CSize page = DefaultPrinterPageTenthsMM();
    if (QPrinterInfo::defaultPrinter().isNull()) {
        EXPECT_EQ(page.cx, 0);
        EXPECT_EQ(page.cy, 0);
    } else {
        EXPECT_GT(page.cx, 0);
        EXPECT_GT(page.cy, 0);
    }
}

}  // namespace
