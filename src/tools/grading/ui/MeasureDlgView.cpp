// The Qt view of the measurement window and the factory that gives the
// two-point distance tool its window.
#include "tools/grading/ui/MeasureDlg.h"

#include "platform/QtDialogRunner.h"
#include "platform/QtResourceStrings.h"
#include "widgets/GridWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {

constexpr UINT IDS_MEASURE_CAPTION = 45500;
constexpr UINT IDS_MEASURE_RECORD = 45501;
constexpr UINT IDS_GRADE_STEPS = 46426;

QString Name(int id) { return DialogControlName(id); }

// The grid over the record button and the grade-step check; the window is
// resizable and the grid takes what it grows by.
void BuildMeasureView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CMeasureDlg&>(dialog);
    QHBoxLayout* row =
        BuildGridToolWindow(view, dlg, LoadResQString(IDS_MEASURE_CAPTION), IDC_MEASURE_GRID_PLACE, IDC_MEASURE_GRID);
    auto* record = new QPushButton(LoadResQString(IDS_MEASURE_RECORD), &view);
    record->setObjectName(Name(IDC_MEASURE_RECORD));
    record->setDefault(true);
    row->addWidget(record);
    auto* steps = new QCheckBox(LoadResQString(IDS_GRADE_STEPS), &view);
    steps->setObjectName(Name(IDC_MEASURE_GRADE_STEPS));
    row->addWidget(steps);
    row->addStretch();
    QObject::connect(record, &QPushButton::clicked, &view, [&dlg] { dlg.OnRecord(); });
    QObject::connect(steps, &QCheckBox::clicked, &view, [&dlg] { dlg.OnGradeSteps(); });
    view.resize(QSize(420, 220));
    KeepAboveMainWindow(view);
}

}  // namespace

namespace {

QMainWindow* MainWindow() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<QMainWindow*>(top); frame && frame->centralWidget()) return frame;
    return nullptr;
}

}  // namespace

QHBoxLayout* BuildGridToolWindow(QDialog& view, CToolGridWindow& window, const QString& title, int placeId,
                                 int gridId) {
    view.setWindowTitle(title);
    view.setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    view.setAttribute(Qt::WA_ShowWithoutActivating);
    view.setCursor(Qt::ArrowCursor);
    view.setSizeGripEnabled(true);
    auto* column = new QVBoxLayout(&view);
    QWidget* place = MakeGridPlace(&view, Name(placeId), Name(gridId), &window.m_fnHostGrid, [&window](CGridWidget* widget) {
        window.m_fnGridChanged = [widget] { widget->SyncWithModel(); };
    });
    place->setMinimumSize(300, 120);
    column->addWidget(place, 1);
    auto* row = new QHBoxLayout;
    column->addLayout(row);
    return row;
}

void KeepAboveMainWindow(QDialog& view) {
    // Transient for the main window: the window manager keeps it above the
    // frame when the user clicks into the view; nothing owns it but its runner.
    QMainWindow* frame = MainWindow();
    if (!frame) return;
    view.winId();
    if (view.windowHandle() && frame->windowHandle()) view.windowHandle()->setTransientParent(frame->windowHandle());
}

void PlaceAtMainViewTopRight(CDialog& dlg) {
    auto* view = dlg.GetSite() ? static_cast<QWidget*>(dlg.GetSite()->NativeWindow()) : nullptr;
    QMainWindow* frame = MainWindow();
    if (!view || !frame) return;
    QWidget* area = frame->centralWidget();
    const QPoint corner = area->mapToGlobal(QPoint(area->width(), 0));
    view->move(corner.x() - view->frameGeometry().width(), corner.y());
}

void RegisterMeasureWindow() {
    CQtDialogRunner::RegisterView(IDD_MEASURE, BuildMeasureView);
    SetMeasureWindowFactory([](CTDistanceOfTwoPoints& tool) -> std::unique_ptr<IMeasureWindow> {
        auto window = std::make_unique<CMeasureDlg>(&tool);
        window->m_fnPlaceFirst = PlaceAtMainViewTopRight;
        return window;
    });
}
