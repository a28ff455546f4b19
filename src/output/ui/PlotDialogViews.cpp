// The plot dialogs' Qt views: controls named "c<id>", handlers wired to the
// plain dialog classes.
#include "output/ui/PlotDialogViews.h"

#include "output/ui/PlotFolderDlg.h"

#include "output/dialogs/PlotDialogs.h"
#include "platform/AppFolders.h"
#include "platform/QtDialogRunner.h"
#include "platform/QtFileDialogColumns.h"
#include "platform/QtResourceStrings.h"
#include "widgets/BuddySpin.h"
#include "widgets/DialogPictures.h"
#include "widgets/OwnerDrawListView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace {
// The texts of the views are string ids 46700 to 46738 (the OK and Cancel
// buttons share the tool dialogs' 46600 and 46601); the five plot qualities
// from poor to best start here.
constexpr UINT IDS_PLOT_QUALITY_FIRST = 46734;
constexpr UINT IDS_PLOT_HOLDS_TITLE = 59600;
constexpr const char* kPlotFileExtension = "plt";  // added to a name typed without one

// This name is the link between a Qt control and the plain dialog class, which knows its controls
// by number: id 2548 becomes "c2548".
QString Name(int id) { return QStringLiteral("c%1").arg(id); }

// Returns the same pointer with its own type, so a control can be created, named and added to a
// layout in one expression.
template <class W>
W* Named(W* widget, int id) {
    widget->setObjectName(Name(id));
    return widget;
}

// The buttons are children of the view and the row is handed to the layout, so Qt deletes them
// with the dialog.
void AddOkCancel(QDialog& view, QBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    // Names 1 and 2 are the Windows ids IDOK and IDCANCEL. No click handler is connected here, so
    // the names are all that marks these two buttons.
    auto* ok = Named(new QPushButton(LoadResQString(46600), &view), 1);
    ok->setDefault(true);
    row->addWidget(ok);
    row->addWidget(Named(new QPushButton(LoadResQString(46601), &view), 2));
    layout->addLayout(row);
}

// A row of a value in millimetres, after the picture of what it sets when it
// has one (named "p<id>" for the edit's id).
QLineEdit* MillimetreRow(QDialog& view, QFormLayout* form, const QString& label, int id, const QPixmap& picture = {}) {
    auto* row = new QHBoxLayout;
    // A null pixmap means the row has no picture, and then no "p" label exists for that id. With a
    // picture, the width edit 2540 gets "c2540" and its label "p2540".
    if (!picture.isNull()) {
        auto* shown = new QLabel(&view);
        shown->setObjectName(QStringLiteral("p%1").arg(id));
        shown->setPixmap(picture);
        row->addWidget(shown);
    }
    auto* edit = Named(new QLineEdit(&view), id);
    row->addWidget(edit);
    row->addWidget(new QLabel(LoadResQString(46700), &view));
    form->addRow(label, row);
    return edit;
}

// A title, two rows of a millimetre value and the buttons.
void BuildTwoLengthView(QDialog& view, const QString& title, const QString& label1, int id1, const QString& label2,
                        int id2) {
    view.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&view);
    auto* form = new QFormLayout;
    MillimetreRow(view, form, label1, id1);
    MillimetreRow(view, form, label2, id2);
    layout->addLayout(form);
    AddOkCancel(view, layout);
}

// The paper with an arrow across it (the width) and along the feed (the length).
void BuildCorrectionView(QDialog& view, CDialog&) {
    view.setWindowTitle(LoadResQString(46701));
    auto* layout = new QVBoxLayout(&view);
    auto* form = new QFormLayout;
    // The argument picks the direction of the arrow: false is across the paper, true is along the
    // feed. It has to match the edit in the same row.
    MillimetreRow(view, form, LoadResQString(46702), CPlotCorrectionDlg::kWidthEdit, FeedPicture(false));
    MillimetreRow(view, form, LoadResQString(46703), CPlotCorrectionDlg::kLengthEdit, FeedPicture(true));
    layout->addLayout(form);
    AddOkCancel(view, layout);
}

// The dialog parameter is unnamed because this view connects no handlers. It is there so that the
// builder has the same signature as the others given to RegisterView.
void BuildPageSizeView(QDialog& view, CDialog&) {
    BuildTwoLengthView(view, LoadResQString(46704), LoadResQString(46705), CPageSizeDlg::kWidthEdit,
                       LoadResQString(46706), CPageSizeDlg::kLengthEdit);
}

void BuildSetupView(QDialog& view, CDialog& base) {
    // The cast relies on this builder being registered for IDD_PLOTTER_SETUP, the id that the
    // CPlotterSetupDlg constructor passes to its base.
    auto& dlg = static_cast<CPlotterSetupDlg&>(base);
    using D = CPlotterSetupDlg;
    view.setWindowTitle(LoadResQString(46707));
    auto* layout = new QVBoxLayout(&view);
    auto* form = new QFormLayout;
    // Both combo boxes are created empty; their entries come from the dialog class.
    auto* plotter = Named(new QComboBox(&view), D::kPlotterList);
    auto* paper = Named(new QComboBox(&view), D::kPaperList);
    form->addRow(LoadResQString(46708), plotter);
    form->addRow(LoadResQString(46709), paper);
    // Each margin after the picture of the distance it sets.
    MillimetreRow(view, form, LoadResQString(46710), D::kTopMargin, MarginPicture(0));
    // The picture index follows the order of the rows: 0 top, 1 bottom, 2 right, 3 join mark
    // spacing.
    MillimetreRow(view, form, LoadResQString(46711), D::kBottomMargin, MarginPicture(1));
    MillimetreRow(view, form, LoadResQString(46712), D::kRightMargin, MarginPicture(2));
    MillimetreRow(view, form, LoadResQString(46713), D::kJoinMarkSpacing, MarginPicture(3));
    layout->addLayout(form);
    // Qt makes radio buttons with the same parent exclusive. These two belong to the view and the
    // quality buttons to their own group box, so choosing a quality doesn't clear the orientation.
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(Named(new QRadioButton(LoadResQString(46714), &view), D::kPortrait));
    orientation->addWidget(Named(new QRadioButton(LoadResQString(46715), &view), D::kLandscape));
    layout->addLayout(orientation);
    layout->addWidget(Named(new QCheckBox(LoadResQString(46716), &view), D::kOutlineText));
    layout->addWidget(Named(new QCheckBox(LoadResQString(46717), &view), D::kPausePerPage));
    auto* optimise = Named(new QCheckBox(LoadResQString(46718), &view), D::kOptimiseOrder);
    layout->addWidget(optimise);
    auto* quality = new QGroupBox(LoadResQString(46719), &view);
    auto* qualityRow = new QHBoxLayout(quality);
    // Text ids and control ids rise together: i = 0 gives text 46734 and control 2528, i = 4 gives
    // 46738 and 2532. The next control id, 2533, is already kOutputToFile, so a sixth quality
    // would need other ids.
    for (int i = 0; i < 5; ++i)
        qualityRow->addWidget(
            Named(new QRadioButton(LoadResQString(IDS_PLOT_QUALITY_FIRST + UINT(i)), quality), D::kQualityFirst + i));
    layout->addWidget(quality);
    auto* toFile = Named(new QCheckBox(LoadResQString(46720), &view), D::kOutputToFile);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(toFile);
    fileRow->addWidget(Named(new QLineEdit(&view), D::kOutputPath));
    auto* chooseFile = Named(new QPushButton(QStringLiteral("..."), &view), D::kChooseOutput);
    fileRow->addWidget(chooseFile);
    layout->addLayout(fileRow);
    auto* folder = new QGroupBox(LoadResQString(46721), &view);
    auto* folderRow = new QHBoxLayout(folder);
    folderRow->addWidget(Named(new QLineEdit(folder), D::kWorkFolder));
    auto* chooseFolder = Named(new QPushButton(QStringLiteral("..."), folder), D::kChooseFolder);
    folderRow->addWidget(chooseFolder);
    layout->addWidget(folder);
    auto* correction = Named(new QPushButton(LoadResQString(46722), &view), D::kCorrection);
    // The left alignment keeps the button at its natural width; without it the vertical layout
    // would stretch it across the dialog.
    layout->addWidget(correction, 0, Qt::AlignLeft);
    AddOkCancel(view, layout);
    // The activated signal comes from a choice by the user and not from code that fills the list
    // or sets its index, so loading the dialog doesn't call the handlers back. The lambdas hold a
    // reference to the dialog object, which must therefore outlive the view.
    QObject::connect(plotter, qOverload<int>(&QComboBox::activated), &view, [&dlg] { dlg.OnSelChangePlotter(); });
    QObject::connect(paper, qOverload<int>(&QComboBox::activated), &view, [&dlg] { dlg.OnSelChangePaper(); });
    // By the time clicked arrives the box has its new state, so the handler reads the value after
    // the click. Setting the box from code doesn't emit this signal.
    QObject::connect(toFile, &QCheckBox::clicked, &view, [&dlg] { dlg.OnOutputToFile(); });
    QObject::connect(chooseFile, &QPushButton::clicked, &view, [&dlg] { dlg.OnChooseOutputFile(); });
    QObject::connect(chooseFolder, &QPushButton::clicked, &view, [&dlg] { dlg.OnChooseWorkFolder(); });
    QObject::connect(optimise, &QCheckBox::clicked, &view, [&dlg] { dlg.OnOptimiseOrder(); });
    QObject::connect(correction, &QPushButton::clicked, &view, [&dlg] { dlg.OnCorrection(); });
}

void BuildPlotView(QDialog& view, CDialog& base) {
    // As in the setup view, the cast depends on the registration: this builder belongs to
    // IDD_PLOT, the id of CPlotDlg.
    auto& dlg = static_cast<CPlotDlg&>(base);
    using D = CPlotDlg;
    view.setWindowTitle(LoadResQString(46723));
    auto* layout = new QHBoxLayout(&view);
    auto* sizes = new QGroupBox(LoadResQString(46724), &view);
    auto* sizesLayout = new QVBoxLayout(sizes);
    // The list is built on the dialog's own m_listSizes, not on a copy made here, so the view and
    // the dialog class work with the same list object.
    auto* list = Named(new CQtOwnerDrawList(dlg.m_listSizes, sizes), D::kSizeList);
    sizesLayout->addWidget(list);
    layout->addWidget(sizes);
    auto* right = new QVBoxLayout;
    auto* mode = new QGroupBox(LoadResQString(46725), &view);
    auto* modeLayout = new QVBoxLayout(mode);
    modeLayout->addWidget(Named(new QRadioButton(LoadResQString(46726), mode), D::kOverlap));
    modeLayout->addWidget(Named(new QRadioButton(LoadResQString(46727), mode), D::kApart));
    right->addWidget(mode);
    auto* actual = Named(new QRadioButton(LoadResQString(46728), &view), D::kActualSize);
    auto* scaled = Named(new QRadioButton(LoadResQString(46729), &view), D::kScaled);
    // The explicit group keeps these two exclusive although they sit in different layouts. The
    // overlap and apart buttons have the mode box as parent and form a separate choice.
    auto* scaleGroup = new QButtonGroup(&view);
    scaleGroup->addButton(actual);
    scaleGroup->addButton(scaled);
    right->addWidget(actual);
    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(scaled);
    auto* edit = Named(new QLineEdit(&view), D::kScaleEdit);
    scaleRow->addWidget(edit);
    // The arrows step the percentage typed in the edit, between 1 and 100.
    auto* spin = Named(new CBuddySpin(edit, 1, 100, &view), D::kSpin);
    scaleRow->addWidget(spin);
    scaleRow->addWidget(new QLabel(QStringLiteral("%"), &view));
    right->addLayout(scaleRow);
    auto* settings = Named(new QPushButton(LoadResQString(46730), &view), D::kSettings);
    right->addWidget(settings);
    // What the plot holds besides the pieces, as the switches stand (the dialog fills it).
    auto* contents = new QGroupBox(LoadResQString(IDS_PLOT_HOLDS_TITLE), &view);
    auto* contentsLayout = new QVBoxLayout(contents);
    auto* contentsText = Named(new QLabel(contents), D::kContents);
    // Wrapping together with the width limit makes a long contents text grow downwards instead of
    // widening the dialog.
    contentsText->setWordWrap(true);
    contentsText->setMaximumWidth(320);
    contentsLayout->addWidget(contentsText);
    right->addWidget(contents);
    // The stretch takes up spare height, so the controls stay at the top and the OK row at the
    // bottom.
    right->addStretch();
    AddOkCancel(view, right);
    layout->addLayout(right);
    // Both buttons call the same handler without an argument, so the handler has to find out for
    // itself which one is checked.
    QObject::connect(actual, &QRadioButton::clicked, &view, [&dlg] { dlg.OnScaleMode(); });
    QObject::connect(scaled, &QRadioButton::clicked, &view, [&dlg] { dlg.OnScaleMode(); });
    QObject::connect(settings, &QPushButton::clicked, &view, [&dlg] { dlg.OnSettings(); });
    // Unlike clicked, this signal is also emitted when code changes the selection, so the handler
    // can run while the dialog is still selecting sizes itself.
    QObject::connect(list, &QListWidget::itemSelectionChanged, &view, [&dlg] { dlg.OnSelChangeSizes(); });
}

// Lets the plain dialog classes open choosers without knowing Qt. Both choosers write their result
// just before returning true, so a cancelled choice leaves the caller's text as it was.
class CQtPlotDialogServices : public CPlotDialogServices {
public:
    explicit CQtPlotDialogServices(QWidget* parent) : m_pParent(parent) {}
    bool ChooseOutputFile(std::string* path) override {
        QFileDialog dialog(m_pParent, LoadResQString(46731), QString::fromStdString(FileDialogStart(std::string())));
        // Save mode accepts a name that doesn't exist yet, and Qt asks before an existing file is
        // chosen.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Used when the typed name has no extension: "sheet" becomes "sheet.plt", while
        // "sheet.prn" stays as typed.
        dialog.setDefaultSuffix(QString::fromLatin1(kPlotFileExtension));
        dialog.setNameFilters({LoadResQString(46732), LoadResQString(46733)});
        dialog.setOption(QFileDialog::ReadOnly, false);
        // The column adjustment in the next call needs Qt's own file dialog, since a native one
        // has no Qt widgets to adjust.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        ShowFileDialogColumnsWhole(dialog);
        // Cancelling is tested first, so the selection is looked at after an accepted dialog. The
        // path is then handed over as UTF-8, which is what toStdString produces.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
        *path = dialog.selectedFiles().front().toStdString();
        return true;
    }
    // The plot work folder dialog; its current path ends with '/'.
    bool ChooseFolder(std::string* folder) override {
        // This is a dialog of its own, opened on top of the one that asked, and it needs the view
        // that RegisterPlotFolderView registers.
        CPlotFolderDlg dlg;
        if (dlg.DoModal() != IDOK || dlg.m_strCurrentPath.empty()) return false;
        *folder = dlg.m_strCurrentPath;
        return true;
    }

private:
    // Not owned; the widget must live as long as choosers can be opened through this object.
    QWidget* m_pParent;
};
}  // namespace

// Must run before one of these dialogs is opened, since the runner gets the builder for each
// dialog id from here.
void RegisterPlotDialogViews() {
    CQtDialogRunner::RegisterView(IDD_PLOT, BuildPlotView);
    CQtDialogRunner::RegisterView(IDD_PLOTTER_SETUP, BuildSetupView);
    RegisterPlotFolderView();
    CQtDialogRunner::RegisterView(IDD_PAGE_SIZE, BuildPageSizeView);
    CQtDialogRunner::RegisterView(IDD_PLOT_CORRECTION, BuildCorrectionView);
}

void InstallPlotDialogServices(QWidget* parent) {
    // SetPlotDialogServices receives a bare pointer, so the object has to outlive this function; a
    // plain local would be deleted on return. Calling again replaces the object with one for the
    // new parent.
    static std::unique_ptr<CQtPlotDialogServices> services;
    services = std::make_unique<CQtPlotDialogServices>(parent);
    SetPlotDialogServices(services.get());
}
