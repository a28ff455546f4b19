// The font dialog's view: Qt's font chooser without its own buttons inside
// our shell, every change handed to the dialog at once.
#include "platform/QtFontDialog.h"

#include "platform/FontDialog.h"
#include "platform/QtDialogRunner.h"
#include "platform/QtResourceStrings.h"
#include "platform/TextMetrics.h"

#include <QDialog>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr UINT IDS_FONT_DIALOG_TITLE = 48301;  // "字体"
constexpr UINT IDS_FONT_DIALOG_OK = 47601;
constexpr UINT IDS_FONT_DIALOG_CANCEL = 47602;
// The chooser inside the view.
constexpr int IDC_FONT_CHOOSER = 1136;

void BuildFontDialogView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CFontDialog&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_FONT_DIALOG_TITLE));
    auto* layout = new QVBoxLayout(&view);
    AddFontChooser(view, layout, dlg);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    AddOkCancelButtons(buttons, view, IDS_FONT_DIALOG_OK, IDS_FONT_DIALOG_CANCEL);
}

}  // namespace

namespace {

// Qt's chooser is a dialog of its own: its Esc (and Enter, should a list
// end it) would close the chooser alone and leave an empty frame. They end
// the view it sits in instead.
class CEmbeddedFontChooser : public QFontDialog {
public:
    explicit CEmbeddedFontChooser(QDialog& view) : QFontDialog(&view), m_view(view) {}
    void accept() override { m_view.accept(); }
    void reject() override { m_view.reject(); }

private:
    QDialog& m_view;
};

}  // namespace

QFontDialog* AddFontChooser(QDialog& view, QVBoxLayout* layout, CFontDialog& dlg) {
    auto* chooser = new CEmbeddedFontChooser(view);
    chooser->setObjectName(DialogControlName(IDC_FONT_CHOOSER));
    chooser->setWindowFlags(Qt::Widget);
    chooser->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // Qt's chooser lists sizes in points: the pixel height at the screen's
    // resolution the program measures with.
    const int dpi = std::max(GetScreenTextMetrics().GetLogPixels(), 1);
    QFont initial = QFontFromLogFont(dlg.m_lf);
    if (initial.pixelSize() > 0) initial.setPointSizeF(initial.pixelSize() * 72.0 / dpi);
    chooser->setCurrentFont(initial);
    layout->addWidget(chooser);
    QObject::connect(chooser, &QFontDialog::currentFontChanged, &view, [&dlg, dpi](const QFont& font) {
        dlg.OnFontChanged(LogFontFromQFont(font, dlg.GetInitialFont(), dpi));
    });
    return chooser;
}

QFont QFontFromLogFont(const LOGFONT& lf) {
    QFont font;
    const std::string face = lf.FaceName();
    if (!face.empty()) font.setFamilies({QString::fromStdString(face)});
    const long height = std::labs(static_cast<long>(lf.lfHeight));
    if (height > 0) font.setPixelSize(static_cast<int>(std::min(height, 10000L)));
    font.setWeight(static_cast<QFont::Weight>(lf.lfWeight <= 0 ? 400 : std::clamp<LONG>(lf.lfWeight, 1, 1000)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    return font;
}

LOGFONT LogFontFromQFont(const QFont& font, const LOGFONT& base, int dpi) {
    LOGFONT lf = base;
    lf.SetFaceName(font.family().toStdString());
    double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * std::max(dpi, 1) / 72.0;
    pixels = std::clamp(std::round(pixels), 1.0, 100000.0);
    lf.lfHeight = -static_cast<LONG>(pixels);
    lf.lfWeight = font.weight();
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    return lf;
}

void RegisterFontDialogView() { CQtDialogRunner::RegisterView(CFontDialog::IDD, BuildFontDialogView); }
