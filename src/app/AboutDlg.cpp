// The About box and its Qt view.
#include "app/AboutDlg.h"

#include "platform/QtDialogRunner.h"
#include "platform/QtResourceStrings.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

void CAboutDlg::DoDataExchange(CDataExchange* pDX) {
    // Ties the text control IDC_VERSION_ID to m_strVersionId. RegisterAboutView names its label
    // after the same id, so the two must change together.
    DDX_Text(pDX, IDC_VERSION_ID, m_strVersionId);
}

namespace {
constexpr UINT IDS_ABOUT_TITLE = 46500;
constexpr UINT IDS_ABOUT_VERSION = 46501;
constexpr UINT IDS_ABOUT_DESCRIPTION = 46502;
}  // namespace

QIcon ProgramIcon() {
    // The icon is drawn on the first call and kept for the rest of the run; later calls return a
    // cheap copy that shares its pixmaps. QPixmap needs the Qt application object, so the first
    // call must come after that exists.
    static const QIcon icon = [] {
        QIcon made;
        for (int side : {16, 24, 32, 48, 64}) {
            QPixmap pixmap(side, side);
            pixmap.fill(Qt::transparent);
            QPainter p(&pixmap);
            p.setRenderHint(QPainter::Antialiasing);
            // Everything below is drawn in a 64 by 64 space whatever the pixmap's size. At side 16
            // the factor is 0.25, so the 62-unit square becomes 15.5 pixels wide.
            p.scale(side / 64.0, side / 64.0);
            QLinearGradient blue(0, 0, 0, 64);
            blue.setColorAt(0, QColor(0x1C, 0x2F, 0x5E));
            blue.setColorAt(1, QColor(0x33, 0x63, 0xA3));
            p.setPen(Qt::NoPen);
            p.setBrush(blue);
            p.drawRoundedRect(QRectF(1, 1, 62, 62), 8, 8);
            // The front bodice of the splash picture: neck, shoulder, armhole.
            p.setPen(QPen(Qt::white, side < 32 ? 5.0 : 3.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            // Without this the gradient brush would still be set and would fill the polygon as
            // well.
            p.setBrush(Qt::NoBrush);
            p.drawPolygon(QPolygonF({{12, 14}, {30, 10}, {36, 16}, {48, 18}, {52, 30}, {50, 54}, {12, 54}}));
            const QColor grain(0xF2, 0xB8, 0x4B);
            // Pen widths shrink with the scale, so small icons get thicker pens: 4.0 at side 16
            // comes out one pixel wide, where 2.5 would give only 0.625.
            p.setPen(QPen(grain, side < 32 ? 4.0 : 2.5));
            p.drawLine(QPointF(30, 48), QPointF(30, 24));
            p.drawPolyline(QPolygonF({{25, 30}, {30, 23}, {35, 30}}));
            // The painter must let go of the pixmap before the icon takes its copy.
            p.end();
            made.addPixmap(pixmap);
        }
        return made;
    }();
    return icon;
}

void RegisterAboutView() {
    CQtDialogRunner::RegisterView(IDD_ABOUTBOX, [](QDialog& view, CDialog&) {
        view.setWindowTitle(LoadResQString(IDS_ABOUT_TITLE));
        auto* layout = new QVBoxLayout(&view);
        view.setWindowIcon(ProgramIcon());
        auto* head = new QHBoxLayout;
        auto* icon = new QLabel(&view);
        // Gives "c101": the view's controls are named "c" plus their control id.
        icon->setObjectName(QStringLiteral("c%1").arg(IDC_PROGRAM_ICON));
        icon->setPixmap(ProgramIcon().pixmap(32, 32));
        head->addWidget(icon);
        // The stretch of 1 gives the text the spare width, so the icon stays at the left.
        head->addWidget(new QLabel(LoadResQString(IDS_ABOUT_VERSION), &view), 1);
        layout->addLayout(head);
        auto* line = new QFrame(&view);
        line->setFrameShape(QFrame::HLine);
        layout->addWidget(line);
        auto* version = new QLabel(&view);
        version->setObjectName(QStringLiteral("c%1").arg(IDC_VERSION_ID));
        layout->addWidget(version);
        layout->addWidget(new QLabel(LoadResQString(IDS_ABOUT_DESCRIPTION), &view));
        // Qt's standard button speaks the interface language.
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &view);
        QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
        // Named by the same pattern, with 1 being the usual number of IDOK.
        ok->setObjectName(QStringLiteral("c1"));
        ok->setDefault(true);
        layout->addWidget(buttons);
    });
}
