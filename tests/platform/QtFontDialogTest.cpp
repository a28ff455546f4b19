// The platform font dialog on the offscreen platform: LOGFONT records and
// QFonts both ways, and the dialog's view handing the chosen font back on OK
// and the initial one on Cancel.
#include "common/QtModal.h"
#include "platform/FontDialog.h"
#include "platform/QtDialogRunner.h"
#include "platform/QtFontDialog.h"

#include <QFontDialog>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

LOGFONT Record(const char* face, LONG height, LONG weight, BYTE italic, BYTE underline) {
    LOGFONT lf;
    lf.SetFaceName(face);
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfCharSet = 134;
    lf.lfQuality = 1;
    lf.lfPitchAndFamily = 2;
    return lf;
}

}  // namespace

// Face, pixel height, weight and effects go over and come back; the fields a
// QFont has no place for come from the base record.
TEST(QtFontDialog, LogFontAndQFontBothWays) {
    const struct {
        LOGFONT lf;
        int pixels;
        LONG back;
    } cases[] = {
        {Record("DejaVu Sans", -12, FW_NORMAL, 0, 0), 12, -12},
        {Record("DejaVu Serif", -15, FW_BOLD, 1, 1), 15, -15},
        {Record("宋体", 20, FW_NORMAL, 0, 0), 20, -20},  // a cell height comes back as a character height
        {Record("DejaVu Sans", -12, 0, 0, 0), 12, -12},  // no weight given: normal
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lf.FaceName());
        const QFont font = QFontFromLogFont(c.lf);
        EXPECT_EQ(font.family().toStdString(), c.lf.FaceName());
        EXPECT_EQ(font.pixelSize(), c.pixels);
        EXPECT_EQ(font.italic(), c.lf.lfItalic != 0);
        LOGFONT base;
        base.lfCharSet = 134;
        base.lfQuality = 1;
        base.lfPitchAndFamily = 2;
        const LOGFONT back = LogFontFromQFont(font, base, 96);
        EXPECT_EQ(back.lfHeight, c.back);
        EXPECT_EQ(back.lfWeight, c.lf.lfWeight == 0 ? FW_NORMAL : c.lf.lfWeight);
        EXPECT_EQ(back.lfItalic, c.lf.lfItalic);
        EXPECT_EQ(back.lfUnderline, c.lf.lfUnderline);
        EXPECT_EQ(back.FaceName(), c.lf.FaceName());
        EXPECT_EQ(back.lfCharSet, 134);
        EXPECT_EQ(back.lfPitchAndFamily, 2);
    }
    // A size in points is converted at the resolution given.
    QFont points(QStringLiteral("DejaVu Sans"));
    points.setPointSizeF(9);
    EXPECT_EQ(LogFontFromQFont(points, LOGFONT{}, 96).lfHeight, -12);
    EXPECT_EQ(LogFontFromQFont(points, LOGFONT{}, 120).lfHeight, -15);
}

TEST(QtFontDialog, TheViewHandsBackTheChosenFont) {
    CQtDialogRunner runner;
    CDialogRunner* previous = SetDialogRunner(&runner);
    RegisterFontDialogView();
    const LOGFONT initial = Record("DejaVu Sans", -12, FW_NORMAL, 0, 0);
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        WhenModal([ok](QWidget* view) {
            auto* chooser = view->findChild<QFontDialog*>();
            ASSERT_NE(chooser, nullptr);
            // The chooser speaks points: 12 pixels at 96 per inch are 9.
            EXPECT_EQ(chooser->currentFont().pointSizeF(), 9.0);
            QFont chosen(QStringLiteral("DejaVu Serif"));
            chosen.setPointSizeF(15);
            chosen.setBold(true);
            chooser->setCurrentFont(chosen);
            DialogControl<QPushButton>(view, ok ? IDOK : IDCANCEL)->click();
        });
        CFontDialog dlg(initial);
        EXPECT_EQ(dlg.DoModal(), ok ? IDOK : IDCANCEL);
        LOGFONT result;
        dlg.GetCurrentFont(&result);
        EXPECT_EQ(result.FaceName(), ok ? "DejaVu Serif" : "DejaVu Sans");
        EXPECT_EQ(result.lfHeight, ok ? -20 : -12);
        EXPECT_EQ(result.lfWeight, ok ? FW_BOLD : FW_NORMAL);
        EXPECT_EQ(result.lfCharSet, 134);
    }
    SetDialogRunner(previous);
}
