#include "data/ui/DataDialogViews.h"

#include "data/ui/PositionMemoryDlgs.h"
#include "data/ui/RegularPatternDlg.h"
#include "platform/QtDialogRunner.h"
#include "platform/QtResourceStrings.h"
#include "widgets/LengthEdit.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr UINT IDB_WIDTH_ARROW = 194;
constexpr UINT IDB_HEIGHT_ARROW = 195;
constexpr UINT IDB_RADIUS = 791;

QString ControlName(int id) { return QStringLiteral("c%1").arg(id); }

// A line with an arrow head at both ends.
void DrawDimension(QPainter& painter, QPointF a, QPointF b) {
    painter.drawLine(a, b);
    const QPointF d = (b - a) / std::max(1.0, std::hypot(b.x() - a.x(), b.y() - a.y()));
    const QPointF n(-d.y(), d.x());
    for (const auto& [tip, back] : {std::pair{a, d}, std::pair{b, -d}}) {
        painter.drawLine(tip, tip + back * 5 + n * 3);
        painter.drawLine(tip, tip + back * 5 - n * 3);
    }
}

void AddOkCancel(QVBoxLayout* layout, QDialog& view) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &view);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(ControlName(IDOK));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(ControlName(IDCANCEL));
    layout->addWidget(buttons);
}

void BuildRegularPatternView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CRegularPatternDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_REGULAR_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    const struct {
        int radio;
        UINT text;
    } shapes[] = {{IDC_REGULAR_RECTANGLE, IDS_REGULAR_RECTANGLE}, {IDC_REGULAR_CIRCLE, IDS_REGULAR_CIRCLE}};
    for (int i = 0; i < 2; ++i) {
        auto* radio = new QRadioButton(LoadResQString(shapes[i].text), &view);
        radio->setObjectName(ControlName(shapes[i].radio));
        grid->addWidget(radio, 0, i * 3, 1, 3);
        QObject::connect(radio, &QRadioButton::clicked, &view, [&dlg] { dlg.OnShape(); });
    }
    const struct {
        int edit;
        UINT text;
        UINT picture;
    } rows[] = {{IDC_REGULAR_HEIGHT, IDS_REGULAR_HEIGHT, IDB_HEIGHT_ARROW},
                {IDC_REGULAR_WIDTH, IDS_REGULAR_WIDTH, IDB_WIDTH_ARROW},
                {IDC_REGULAR_RADIUS, IDS_REGULAR_RADIUS, IDB_RADIUS}};
    for (int i = 0; i < 3; ++i) {
        auto* picture = new QLabel(&view);
        picture->setPixmap(PieceDataBitmap(rows[i].picture));
        picture->setProperty("bitmap", rows[i].picture);
        grid->addWidget(picture, i + 1, 0);
        grid->addWidget(new QLabel(LoadResQString(rows[i].text), &view), i + 1, 1);
        auto* edit = new CLengthEdit(&view);
        edit->setObjectName(ControlName(rows[i].edit));
        grid->addWidget(edit, i + 1, 2, 1, 4);
    }
    AddOkCancel(layout, view);
}

// Five memory buttons and Close; a memory button does the dialog's work.
void BuildPositionMemoryView(QDialog& view, CDialog& dialog, UINT caption) {
    auto& dlg = static_cast<CPositionMemoryDlg&>(dialog);
    view.setWindowTitle(LoadResQString(caption));
    auto* layout = new QVBoxLayout(&view);
    for (int i = 0; i < 5; ++i) {
        auto* button = new QPushButton(LoadResQString(IDS_POSITION_MEMORY).arg(i + 1), &view);
        button->setObjectName(ControlName(kPositionMemoryButtons[i]));
        button->setAutoDefault(false);
        QObject::connect(button, &QPushButton::clicked, &view, [&dlg, i] { dlg.OnMemory(i); });
        layout->addWidget(button);
    }
    auto* close = new QPushButton(LoadResQString(IDS_POSITION_CLOSE), &view);
    close->setObjectName(ControlName(IDCANCEL));
    layout->addWidget(close);
}

}  // namespace

QPixmap PieceDataBitmap(UINT id) {
    if (id != IDB_WIDTH_ARROW && id != IDB_HEIGHT_ARROW && id != IDB_RADIUS) return {};
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.2));
    if (id == IDB_WIDTH_ARROW) {
        DrawDimension(painter, QPointF(2, 12), QPointF(22, 12));
    } else if (id == IDB_HEIGHT_ARROW) {
        DrawDimension(painter, QPointF(12, 2), QPointF(12, 22));
    } else {
        painter.drawEllipse(QPointF(12, 12), 10, 10);
        painter.drawLine(QPointF(12, 12), QPointF(21, 9));
        painter.setBrush(Qt::black);
        painter.drawEllipse(QPointF(12, 12), 1.5, 1.5);
    }
    return picture;
}

void RegisterDataDialogViews() {
    CQtDialogRunner::RegisterView(IDD_REGULAR_PATTERN, BuildRegularPatternView);
    CQtDialogRunner::RegisterView(IDD_SAVE_POSITION, [](QDialog& view, CDialog& dlg) {
        BuildPositionMemoryView(view, dlg, IDS_SAVE_POSITION_CAPTION);
    });
    CQtDialogRunner::RegisterView(IDD_RESTORE_POSITION, [](QDialog& view, CDialog& dlg) {
        BuildPositionMemoryView(view, dlg, IDS_RESTORE_POSITION_CAPTION);
    });
}
