/*
 * Builds the Qt widgets of the global data, patterns by fabric, regular pattern and position
 * memory dialogs, and draws the small pictures shown beside lengths. RegisterDataDialogViews hands
 * the builders to the dialog runner under their dialog ids, so it must run before one of these
 * dialogs is opened. A builder fills an empty QDialog with child widgets, names those that stand
 * for a control after its id, and connects user actions to the handlers of the matching dialog
 * object. The data stays in that object, which the connections and list widgets refer to directly,
 * so it must outlive its view.
 */
#include "data/ui/DataDialogViews.h"

#include "data/ui/GlobalDataDlg.h"
#include "data/ui/PatternsByFabricDlg.h"
#include "data/ui/PositionMemoryDlgs.h"
#include "data/ui/RegularPatternDlg.h"
#include "platform/QtDialogRunner.h"
#include "platform/QtOkCancel.h"
#include "platform/QtResourceStrings.h"
#include "widgets/LengthEdit.h"
#include "widgets/OwnerDrawListView.h"

#include <QComboBox>
#include <QScrollBar>

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr UINT IDB_WIDTH_ARROW = 194;
constexpr UINT IDB_HEIGHT_ARROW = 195;
constexpr UINT IDB_RADIUS = 791;

// The object name is "c" and the decimal id, so id 791 gives "c791". Changing the form breaks
// every lookup by that name.
QString ControlName(int id) { return QStringLiteral("c%1").arg(id); }

// A line with an arrow head at both ends.
void DrawDimension(QPainter& painter, QPointF a, QPointF b) {
    painter.drawLine(a, b);
    // d is the direction from a to b with length 1. The divisor is at least 1, so two equal points
    // give a zero vector instead of a division by zero. From (2, 12) to (22, 12) the length is 20,
    // d is (1, 0) and the normal n is (0, 1).
    const QPointF d = (b - a) / std::max(1.0, std::hypot(b.x() - a.x(), b.y() - a.y()));
    const QPointF n(-d.y(), d.x());
    // Each head is two strokes going 5 back along the line and 3 to either side. For the line from
    // (2, 12) to (22, 12) the left head runs to (7, 15) and (7, 9), the right one to (17, 15) and
    // (17, 9).
    for (const auto& [tip, back] : {std::pair{a, d}, std::pair{b, -d}}) {
        painter.drawLine(tip, tip + back * 5 + n * 3);
        painter.drawLine(tip, tip + back * 5 - n * 3);
    }
}

void AddOkCancel(QVBoxLayout* layout, QDialog& view) { AddOkCancelBox(layout, view); }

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
    // The two shapes take columns 0 to 2 and 3 to 5, matching the six columns of the rows below:
    // picture, caption and a field spanning four. Radio buttons with the same parent exclude each
    // other in Qt, so no button group is needed.
    for (int i = 0; i < 2; ++i) {
        auto* radio = new QRadioButton(LoadResQString(shapes[i].text), &view);
        radio->setObjectName(ControlName(shapes[i].radio));
        grid->addWidget(radio, 0, i * 3, 1, 3);
        // clicked is not emitted when code ticks the button, so setting the initial shape does not
        // call OnShape.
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
        // A pixmap does not tell which resource it came from, so the label keeps the id as a
        // property.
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
    // Saving and restoring share this builder and differ here just in the caption, so both dialog
    // ids must be run with a CPositionMemoryDlg.
    auto& dlg = static_cast<CPositionMemoryDlg&>(dialog);
    view.setWindowTitle(LoadResQString(caption));
    auto* layout = new QVBoxLayout(&view);
    for (int i = 0; i < 5; ++i) {
        // The caption counts from 1 while the handler counts from 0: the button showing 4 calls
        // OnMemory(3). The slot takes i by value because the loop variable is gone when the click
        // comes.
        auto* button = new QPushButton(LoadResQString(IDS_POSITION_MEMORY).arg(i + 1), &view);
        button->setObjectName(ControlName(kPositionMemoryButtons[i]));
        button->setAutoDefault(false);
        QObject::connect(button, &QPushButton::clicked, &view, [&dlg, i] { dlg.OnMemory(i); });
        layout->addWidget(button);
    }
    auto* close = new QPushButton(LoadResQString(IDS_POSITION_CLOSE), &view);
    // Close carries the id of Cancel as its name and, unlike the memory buttons, gets no
    // connection to the dialog object here.
    close->setObjectName(ControlName(IDCANCEL));
    layout->addWidget(close);
}

// The fabric names (several may be chosen by clicks) and the clear check.
void BuildPatternsByFabricView(QDialog& view, CDialog&) {
    // The dialog parameter has no name because nothing is read from it here: the list is built
    // empty and no handler is connected.
    view.setWindowTitle(LoadResQString(IDS_BY_FABRIC_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* list = new QListWidget(&view);
    list->setObjectName(ControlName(IDC_BY_FABRIC_LIST));
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    layout->addWidget(list);
    auto* clear = new QCheckBox(LoadResQString(IDS_BY_FABRIC_CLEAR), &view);
    clear->setObjectName(ControlName(IDC_BY_FABRIC_CLEAR));
    layout->addWidget(clear);
    AddOkCancel(layout, view);
}

constexpr UINT IDS_GLOBAL_CAPTION = 48408;
constexpr UINT IDS_GLOBAL_PIECES = 48409;
constexpr UINT IDS_GLOBAL_AREA = 48410;
constexpr UINT IDS_GLOBAL_PERIMETER = 48411;
constexpr UINT IDS_GLOBAL_TOTAL = 48412;
constexpr UINT IDS_GLOBAL_FABRIC = 48413;
constexpr UINT IDS_GLOBAL_SINGLE = 48414;
constexpr UINT IDS_GLOBAL_SIZE = 20148;
constexpr UINT IDS_GLOBAL_GROSS = 48401;

// Three lists side by side that scroll as one (pictures, areas, perimeters;
// only the last shows its scroll bar), the totals, the fabric and size boxes
// and the two checks; OK closes.
void BuildGlobalDataView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CGlobalDataDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_GLOBAL_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* grid = new QGridLayout;
    // No gap between the columns, so the three lists look like one table.
    grid->setHorizontalSpacing(0);
    layout->addLayout(grid);
    // Makes a label. An id of 0 means a fixed caption without an object name; the labels with an
    // id start empty, and the name lets their text be set later.
    const auto label = [&view](const QString& text, int id = 0) {
        auto* l = new QLabel(text, &view);
        if (id) l->setObjectName(ControlName(id));
        return l;
    };
    grid->addWidget(label(LoadResQString(IDS_GLOBAL_PIECES)), 0, 0);
    auto* area = new QHBoxLayout;
    area->addWidget(label(LoadResQString(IDS_GLOBAL_AREA)));
    area->addWidget(label(QString(), IDC_GLOBAL_AREA_UNIT));
    grid->addLayout(area, 0, 1);
    auto* perimeter = new QHBoxLayout;
    perimeter->addWidget(label(LoadResQString(IDS_GLOBAL_PERIMETER)));
    perimeter->addWidget(label(QString(), IDC_GLOBAL_LENGTH_UNIT));
    grid->addLayout(perimeter, 0, 2);
    const struct {
        COwnerDrawListBox* list;
        int id;
        int width;
    } lists[] = {{&dlg.m_Pieces, IDC_GLOBAL_PIECES, 80},
                 {&dlg.m_Areas, IDC_GLOBAL_AREAS, 70},
                 {&dlg.m_Perimeters, IDC_GLOBAL_PERIMETERS, 100}};
    std::vector<CQtOwnerDrawList*> views;
    for (int i = 0; i < 3; ++i) {
        // The view works on the dialog's own list box by reference and does not copy it.
        auto* list = new CQtOwnerDrawList(*lists[i].list, &view);
        list->setObjectName(ControlName(lists[i].id));
        list->setMinimumSize(lists[i].width, 224);
        list->setVerticalScrollBarPolicy(i == 2 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Scrolling by item makes a scroll bar value a row number, so one value means the same top
        // row in all three lists; by pixel it would depend on row heights. The horizontal bars are
        // off in all three, as one of them showing would make its list shorter than its
        // neighbours.
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        grid->addWidget(list, 1, i);
        views.push_back(list);
    }
    // One top row for all three, whichever list scrolled or moved its row.
    for (CQtOwnerDrawList* from : views) {
        // The list of views is captured by copy because the local vector ends with this function,
        // while the connections last as long as the view.
        QObject::connect(from->verticalScrollBar(), &QScrollBar::valueChanged, &view, [views](int top) {
            // Setting a bar emits its valueChanged and enters this slot again, and the comparison
            // ends that. If the first list moves to 7, the second is set to 7, whose slot sets the
            // third; that slot finds all at 7 and stops.
            for (CQtOwnerDrawList* to : views)
                if (to->verticalScrollBar()->value() != top) to->verticalScrollBar()->setValue(top);
        });
    }
    grid->addWidget(label(LoadResQString(IDS_GLOBAL_TOTAL)), 2, 0);
    auto* count = label(QString(), IDC_GLOBAL_PIECE_COUNT);
    grid->addWidget(count, 3, 0);
    grid->addWidget(label(QString(), IDC_GLOBAL_TOTAL_AREA), 3, 1);
    grid->addWidget(label(QString(), IDC_GLOBAL_TOTAL_PERIMETER), 3, 2);

    auto* choices = new QGridLayout;
    layout->addLayout(choices);
    choices->addWidget(label(LoadResQString(IDS_GLOBAL_FABRIC)), 0, 0);
    auto* fabric = new QComboBox(&view);
    fabric->setObjectName(ControlName(IDC_GLOBAL_FABRIC));
    choices->addWidget(fabric, 0, 1);
    choices->addWidget(label(LoadResQString(IDS_GLOBAL_SIZE)), 1, 0);
    // The size box, like the lists above, shows the dialog's own object, while the fabric box is a
    // plain combo box filled later through its name.
    auto* size = new CQtOwnerDrawCombo(dlg.m_SizeBox, &view);
    size->setObjectName(ControlName(IDC_GLOBAL_SIZE));
    choices->addWidget(size, 1, 1);
    auto* gross = new QCheckBox(LoadResQString(IDS_GLOBAL_GROSS), &view);
    gross->setObjectName(ControlName(IDC_GLOBAL_GROSS));
    choices->addWidget(gross, 0, 2);
    auto* single = new QCheckBox(LoadResQString(IDS_GLOBAL_SINGLE), &view);
    single->setObjectName(ControlName(IDC_GLOBAL_SINGLE));
    choices->addWidget(single, 1, 2);
    QObject::connect(fabric, &QComboBox::activated, &view, [&dlg] { dlg.OnSelectionChange(); });
    // The repaint is asked for after the handler, so it shows the state of the newly chosen size.
    QObject::connect(size, &QComboBox::activated, &view, [&dlg, &view] {
        dlg.OnSelectionChange();
        view.update();
    });
    QObject::connect(gross, &QCheckBox::clicked, &view, [&dlg] { dlg.OnSelectionChange(); });
    // This check has a handler of its own; the gross check goes through the same one as the fabric
    // and size boxes.
    QObject::connect(single, &QCheckBox::clicked, &view, [&dlg] { dlg.OnSinglePieceClick(); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &view);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(ControlName(IDOK));
    // As the default button, OK answers Enter. There is no Cancel button in this dialog.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    layout->addWidget(buttons);
}

}  // namespace

QPixmap PieceDataBitmap(UINT id) {
    // An unknown id gives a null pixmap, which a label shows as nothing. A new picture must be
    // added to this test as well as to the branches below, or it never gets drawn.
    if (id != IDB_WIDTH_ARROW && id != IDB_HEIGHT_ARROW && id != IDB_RADIUS) return {};
    QPixmap picture(24, 24);
    // A new pixmap has undefined contents, so it is cleared before drawing; transparent lets the
    // dialog's background show through.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.2));
    if (id == IDB_WIDTH_ARROW) {
        DrawDimension(painter, QPointF(2, 12), QPointF(22, 12));
    } else if (id == IDB_HEIGHT_ARROW) {
        DrawDimension(painter, QPointF(12, 2), QPointF(12, 22));
    } else {
        // The circle spans 2 to 22 both ways, the same margin of 2 as the arrows. The radius line
        // ends at (21, 9), about 9.5 from the centre and so just inside the rim.
        painter.drawEllipse(QPointF(12, 12), 10, 10);
        painter.drawLine(QPointF(12, 12), QPointF(21, 9));
        // The brush is set after the big circle is drawn, so that one stays an outline and just
        // the centre dot is filled.
        painter.setBrush(Qt::black);
        painter.drawEllipse(QPointF(12, 12), 1.5, 1.5);
    }
    return picture;
}

void RegisterDataDialogViews() {
    CQtDialogRunner::RegisterView(IDD_GLOBAL_DATA, BuildGlobalDataView);
    CQtDialogRunner::RegisterView(IDD_PATTERNS_BY_FABRIC, BuildPatternsByFabricView);
    CQtDialogRunner::RegisterView(IDD_REGULAR_PATTERN, BuildRegularPatternView);
    // The runner's builders take a view and a dialog, so a small lambda adds the caption that
    // tells the two position dialogs apart.
    CQtDialogRunner::RegisterView(IDD_SAVE_POSITION, [](QDialog& view, CDialog& dlg) {
        BuildPositionMemoryView(view, dlg, IDS_SAVE_POSITION_CAPTION);
    });
    CQtDialogRunner::RegisterView(IDD_RESTORE_POSITION, [](QDialog& view, CDialog& dlg) {
        BuildPositionMemoryView(view, dlg, IDS_RESTORE_POSITION_CAPTION);
    });
}
