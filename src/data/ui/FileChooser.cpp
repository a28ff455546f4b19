// Qt's file dialogs as the program's file chooser.
#include "data/ui/FileChooser.h"

#include "data/ui/FindFileSheet.h"
#include "data/ui/PreviewFileDlg.h"
#include "data/ui/StylePictureView.h"

#include "exchange/AutoCADDXFFileDlg.h"
#include "exchange/ReadDXFFileDlg.h"
#include "platform/AppFolders.h"
#include "platform/MessageReporter.h"
#include "platform/QtFileDialogColumns.h"
#include "platform/QtResourceStrings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStringList>

#include <filesystem>
#include <system_error>

namespace {

// A "text|patterns|text|patterns|...|" filter as a Qt filter; an empty text
// (a "||") ends the list, as it does in the filter strings of the language
// files.
QString QtFilterOf(const std::string& filter) {
    // "Styles|*.a;*.b|All|*.*||" splits into Styles, *.a;*.b, All, *.* and two empty parts, and
    // comes out as "Styles (*.a *.b);;All (*.*)". An empty filter gives an empty string.
    QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList entries;
    // Parts are taken in pairs, so a last text without patterns is dropped and parts[i + 1] stays
    // in range.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        QString patterns = parts[i + 1];
        // The filter strings separate patterns by semicolons, Qt by spaces.
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

// The start for saving keeps the file name, so Qt can propose it in the name box; OpenStartOf cuts
// it off.
QString StartOf(const std::string& initial) { return QString::fromStdString(FileDialogStart(initial)); }

// The folder an open dialog starts in: a pattern as the file name ("/a/*.gtz")
// or a file ("/a/shirt.gtz", the last file used) stands for its folder; Qt's
// dialog given a file as its folder shows an empty "Look in".
std::string OpenStartOf(const std::string& initial) {
    std::string start = FileDialogStart(initial);
    // With an error code is_directory does not throw; a path that cannot be examined counts as no
    // folder.
    std::error_code error;
    if (start.find('*') != std::string::npos ||
        (!start.empty() && start.back() != '/' && !std::filesystem::is_directory(start, error)))
        start = start.substr(0, start.find_last_of('/') + 1);
    return start;
}

// An open dialog started on a pattern of one extension ("/a/*.jpg") shows
// that pattern in its name box, and a name typed without an extension opens
// the file of that extension.
void StartOnPattern(QFileDialog& dialog, const std::string& initial) {
    const std::string name = std::filesystem::path(FileDialogStart(initial)).filename().string();
    // Accepts "*." followed by at least one character and no further wildcard: "*.jpg" passes,
    // "*.*" and "*." do not, nor does an ordinary file name or a path ending in a slash. For those
    // the dialog is left unchanged.
    if (name.size() < 3 || name.compare(0, 2, "*.") != 0 || name.find_first_of("*?", 2) != std::string::npos) return;
    dialog.selectFile(QString::fromStdString(name));
    // The suffix is passed without its dot: "*.jpg" gives "jpg".
    dialog.setDefaultSuffix(QString::fromStdString(name.substr(2)));
}

// The chooser used unless another is set. Its methods run a modal dialog and return once it is
// closed; an empty string or an empty list means that the user cancelled, so callers must test for
// it.
class CQtFileChooser : public CFileChooser {
public:
    std::string ChooseOpenFile(QWidget* parent, const std::string& initial, const std::string& filter) override {
        QFileDialog dialog(parent, QString(), QString::fromStdString(OpenStartOf(initial)), QtFilterOf(filter));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        ShowFileDialogColumnsWhole(dialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        StartOnPattern(dialog, initial);
        // The selection is tested as well as the result, because front() on an empty list is
        // undefined.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().front().toStdString();
    }
    std::vector<std::string> ChooseOpenFiles(QWidget* parent, const std::string& initial,
                                             const std::string& filter) override {
        QFileDialog dialog(parent, QString(), QString::fromStdString(OpenStartOf(initial)), QtFilterOf(filter));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        ShowFileDialogColumnsWhole(dialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // ExistingFiles, in the plural, is what allows several files to be selected; apart from
        // that the set-up is the same as for one file.
        dialog.setFileMode(QFileDialog::ExistingFiles);
        StartOnPattern(dialog, initial);
        std::vector<std::string> paths;
        if (dialog.exec() != QDialog::Accepted) return paths;
        for (const QString& f : dialog.selectedFiles()) paths.push_back(f.toStdString());
        return paths;
    }
    std::string ChooseSaveFile(QWidget* parent, const std::string& title, const std::string& initial,
                               const std::string& filter, const std::string& defaultExt) override {
        QFileDialog dialog(parent, QString::fromStdString(title), StartOf(initial), QtFilterOf(filter));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        ShowFileDialogColumnsWhole(dialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Qt adds this suffix to a name typed without one. With the default options it also asks
        // before an existing file is chosen for saving.
        dialog.setDefaultSuffix(QString::fromStdString(defaultExt));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().front().toStdString();
    }
    std::string ChooseDesignFile(QWidget* parent, const std::string& initial, const std::string& filter) override {
        CPreviewFileDlg panel;
        // Setting the finder is what enables the panel's find button. The parent is captured by
        // value, and the panel lives on the stack until the dialog has closed.
        panel.m_fnRunFinder = [parent] { return RunFileFinder(parent); };
        return RunQtPreviewFileDlg(parent, panel, std::string(), initial, filter);
    }
    std::string ChoosePictureFile(QWidget* parent, const std::string& initial, const std::string& filter) override {
        // The panel's type is the switch: RunQtPreviewFileDlg recognises CPreviewImageFileDlg and
        // then shows the picture alone, without check, description or find button.
        CPreviewImageFileDlg panel;
        return RunQtPreviewFileDlg(parent, panel, std::string(), initial, filter);
    }
};

CQtFileChooser g_qtChooser;
// A replacement for the Qt chooser, or null. It is borrowed and not deleted here.
CFileChooser* g_pChooser = nullptr;

}  // namespace

// The caller keeps ownership and must leave the chooser alive while it is set; passing null brings
// back the Qt one.
void SetFileChooser(CFileChooser* chooser) { g_pChooser = chooser; }

CFileChooser& GetFileChooser() { return g_pChooser ? *g_pChooser : g_qtChooser; }

namespace {

constexpr const char* kImportFileExtension = "dxf";

// The imports' open dialog: Qt's non-native file dialog for an existing file,
// starting in the folder of the initial path, with an empty row below it
// that the caller fills. A name typed without an extension is a ".dxf" file's.
void PrepareImportDialog(QFileDialog& dialog, const std::string& initial, const std::string& filter,
                         QWidget** row, QHBoxLayout** line) {
    dialog.setDirectory(QString::fromStdString(OpenStartOf(initial)));
    dialog.setNameFilter(QtFilterOf(filter));
    // The extra row depends on Qt's own dialog: a platform dialog has no widget layout that
    // AttachImportRow could put it in.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    ShowFileDialogColumnsWhole(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString::fromLatin1(kImportFileExtension));
    *row = new QWidget(&dialog);
    *line = new QHBoxLayout(*row);
    (*line)->setContentsMargins(0, 0, 0, 0);
}

// To be called after the caller has added its controls, because the stretch must come last to keep
// them at the left.
void AttachImportRow(QFileDialog& dialog, QWidget* row, QHBoxLayout* line) {
    line->addStretch(1);
    // rowCount() is the first row below the existing ones, and a column span of -1 reaches to the
    // right edge. If the layout is not a grid, the row is not placed in it.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) grid->addWidget(row, grid->rowCount(), 0, 1, -1);
}

}  // namespace

// Runs the import dialog and passes the choices to dlg through OnFileNameOK just before returning
// IDOK. On IDCANCEL dlg is not changed here, and the controls go with the local dialog.
int RunQtReadDXFFileDlg(QWidget* parent, CReadDXFFileDlg& dlg) {
    QFileDialog dialog(parent);
    QWidget* row = nullptr;
    QHBoxLayout* line = nullptr;
    PrepareImportDialog(dialog, dlg.m_strInitial, dlg.m_strFilter, &row, &line);
    auto* label = new QLabel(LoadResQString(IDC_DXF_SCALE_LABEL), row);
    label->setObjectName(QStringLiteral("c%1").arg(IDC_DXF_SCALE_LABEL));
    auto* scale = new QComboBox(row);
    scale->setObjectName(QStringLiteral("c%1").arg(IDC_DXF_SCALE));
    // Items are added in index order, so the box's current index is the scale number passed on
    // below. It starts at scale 0 each time and not at an earlier choice.
    for (int i = 0; i < CReadDXFFileDlg::kScaleCount; ++i) scale->addItem(QString::fromUtf8(CReadDXFFileDlg::ScaleShown(i)));
    scale->setCurrentIndex(0);
    auto makeCheck = [&](int id, int ticked) {
        auto* check = new QCheckBox(LoadResQString(static_cast<UINT>(id)), row);
        check->setObjectName(QStringLiteral("c%1").arg(id));
        check->setChecked(ticked != 0);
        return check;
    };
    QCheckBox* texts = makeCheck(IDC_DXF_READ_TEXTS, dlg.m_bReadTexts);
    // These two stay null unless this is an ASTM import; the state lambda below relies on that.
    QCheckBox* baseOnly = nullptr;
    QCheckBox* seams = nullptr;
    line->addWidget(label);
    line->addWidget(scale);
    line->addWidget(texts);
    if (dlg.m_bASTMImport) {
        baseOnly = makeCheck(IDC_DXF_BASE_SIZE_ONLY, dlg.m_bBaseSizeOnly);
        seams = makeCheck(IDC_DXF_SEAM_ALLOWANCE, dlg.m_bSeamAllowance);
        line->addWidget(baseOnly);
        line->addWidget(seams);
    }
    AttachImportRow(dialog, row, line);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return IDCANCEL;
    // Tells three cases apart: 1 ticked, 0 not ticked, -1 no such check in this dialog. An import
    // that is not ASTM, with texts ticked, passes 1, -1, -1.
    auto state = [](QCheckBox* c) { return c ? (c->isChecked() ? 1 : 0) : -1; };
    dlg.OnFileNameOK(dialog.selectedFiles().front().toStdString(), state(texts), state(baseOnly), state(seams),
                     scale->currentIndex());
    return IDOK;
}

// Works like RunQtReadDXFFileDlg, but the row holds a choice of unit and one check.
int RunQtAutoCADDXFFileDlg(QWidget* parent, CAutoCADDXFFileDlg& dlg) {
    QFileDialog dialog(parent);
    QWidget* row = nullptr;
    QHBoxLayout* line = nullptr;
    PrepareImportDialog(dialog, dlg.m_strInitial, dlg.m_strFilter, &row, &line);
    auto* label = new QLabel(LoadResQString(IDC_ACAD_UNIT_LABEL), row);
    label->setObjectName(QStringLiteral("c%1").arg(IDC_ACAD_UNIT_LABEL));
    line->addWidget(label);
    // The two arrays run in step, and their index is the unit number held in m_nUnit: 0
    // millimetres, 1 centimetres, 2 inches. A change of order must be made in both and changes
    // what the number means.
    const int ids[3] = {IDC_ACAD_UNIT_MM, IDC_ACAD_UNIT_CM, IDC_ACAD_UNIT_INCH};
    const UINT texts[3] = {IDS_ACAD_UNIT_MM, IDS_ACAD_UNIT_CM, IDS_ACAD_UNIT_INCH};
    QRadioButton* radios[3] = {nullptr, nullptr, nullptr};
    for (int i = 0; i < 3; ++i) {
        radios[i] = new QRadioButton(LoadResQString(texts[i]), row);
        radios[i]->setObjectName(QStringLiteral("c%1").arg(ids[i]));
        // If m_nUnit is outside 0 to 2, no button starts ticked.
        radios[i]->setChecked(dlg.m_nUnit == i);
        line->addWidget(radios[i]);
    }
    auto* check = new QCheckBox(LoadResQString(static_cast<UINT>(IDC_ACAD_READ_TEXTS)), row);
    check->setObjectName(QStringLiteral("c%1").arg(IDC_ACAD_READ_TEXTS));
    check->setChecked(dlg.m_bReadText != 0);
    line->addWidget(check);
    AttachImportRow(dialog, row, line);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return IDCANCEL;
    // Stays -1 when no button is ticked; otherwise the loop ends at the first ticked one.
    int unit = -1;
    for (int i = 0; i < 3 && unit < 0; ++i)
        if (radios[i]->isChecked()) unit = i;
    dlg.OnFileNameOK(dialog.selectedFiles().front().toStdString(), unit, check->isChecked() ? 1 : 0);
    return IDOK;
}

// Runs an open dialog with a preview panel at its side. The panel object holds the state and the
// work; this function builds the widgets, forwards the dialog's signals to the panel and shows its
// answers. Returns the chosen path, or an empty string on cancel.
std::string RunQtPreviewFileDlg(QWidget* parent, CPreviewFileDlg& panel, const std::string& title,
                                const std::string& initial, const std::string& filter) {
    QFileDialog dialog(parent, QString::fromStdString(title));
    dialog.setDirectory(QString::fromStdString(OpenStartOf(initial)));
    // A file named in the initial path starts selected.
    const std::string start = FileDialogStart(initial);
    // The folder was set without the file name, so the file is selected separately; a pattern or a
    // plain folder has nothing to select.
    if (!start.empty() && start.back() != '/' && start.find('*') == std::string::npos)
        dialog.selectFile(QString::fromStdString(start));
    dialog.setNameFilter(QtFilterOf(filter));
    // The side panel and the watch on the name box both reach into the widgets of Qt's own dialog,
    // which a platform dialog does not have.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    ShowFileDialogColumnsWhole(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);

    const bool designFiles = dynamic_cast<CPreviewImageFileDlg*>(&panel) == nullptr;
    auto* side = new QWidget(&dialog);
    side->setObjectName(QStringLiteral("PreviewPanel"));
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    auto* picture = new CStylePictureView(&panel.m_wndPreview, side);
    picture->setObjectName(QStringLiteral("c%1").arg(CPreviewFileDlg::IDC_PREVIEW_PICTURE));
    picture->setMinimumSize(designFiles ? 168 : 172, designFiles ? 132 : 190);
    column->addWidget(picture, 1);
    auto* check = new QCheckBox(LoadResQString(IDS_PREVIEW_SHOW_PICTURE), side);
    check->setObjectName(QStringLiteral("c%1").arg(CPreviewFileDlg::IDC_PREVIEW_CHECK));
    column->addWidget(check);
    auto* description = new QLabel(side);
    description->setObjectName(QStringLiteral("c%1").arg(CPreviewFileDlg::IDC_PREVIEW_DESCRIPTION));
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    description->setMinimumHeight(48);
    column->addWidget(description);
    auto* find = new QPushButton(LoadResQString(IDS_PREVIEW_FIND_FILE), side);
    find->setObjectName(QStringLiteral("c%1").arg(CPreviewFileDlg::IDC_PREVIEW_FIND));
    column->addWidget(find, 0, Qt::AlignHCenter);
    // Without a finder function the button is shown but cannot be pressed.
    find->setEnabled(panel.m_fnRunFinder != nullptr);
    // The widgets are hidden rather than left out, so sync and the connections below need no null
    // tests.
    if (!designFiles) {
        check->hide();
        description->hide();
        find->hide();
    }

    // Copies the panel's state to the widgets, never the other way.
    auto sync = [&] {
        check->setChecked(panel.m_bPreview != 0);
        description->setText(QString::fromStdString(panel.m_strDescription));
    };
    // The panel belongs to the caller, yet this callback refers to local widgets, so it must be
    // removed before this function returns.
    panel.m_fnDescriptionChanged = [&] { description->setText(QString::fromStdString(panel.m_strDescription)); };
    // Calls QDialog's accept by name to get past QFileDialog's own, which first checks the name
    // box. A file from the finder can so close the dialog whatever is typed there.
    panel.m_fnEndOK = [&dialog] { dialog.QDialog::accept(); };
    // Runs after the callbacks are set, so the panel can already use them, and before sync, so the
    // check shows the panel's starting state.
    panel.OnInitDialog();
    sync();
    QObject::connect(check, &QCheckBox::clicked, &dialog, [&] {
        panel.OnPreviewCheck();
        sync();
    });
    QObject::connect(find, &QPushButton::clicked, &dialog, [&] { panel.OnFindFile(); });
    QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog, [&](const QString& path) {
        const QFileInfo info(path);
        // A folder or a path that is no file is reported as an empty string, so the panel is told
        // that no file is selected.
        panel.OnSelectionChanged(info.isFile() ? path.toStdString() : std::string());
    });
    // A typed name selects its file without making it current: the panel
    // follows the selection once the dialog has made it.
    if (auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        // fileNameEdit is the name Qt gives the box inside its dialog. If it is not found, typed
        // names are just not previewed.
        QObject::connect(edit, &QLineEdit::textChanged, &dialog, [&] {
            // A zero timer runs after the current event, when the dialog has updated its
            // selection. With the dialog as context, a pending call is dropped if the dialog is
            // destroyed first.
            QTimer::singleShot(0, &dialog, [&] {
                if (dialog.selectedFiles().isEmpty()) return;
                const QString path = dialog.selectedFiles().front();
                // Text changes also follow clicks in the list, which currentChanged has reported
                // already; comparing with the panel's selected path avoids loading the same
                // preview twice. Half-typed names that match no file are passed over.
                if (QFileInfo(path).isFile() && path.toStdString() != panel.m_strSelected)
                    panel.OnSelectionChanged(path.toStdString());
            });
        });
    }
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, [&](const QString&) { panel.OnFolderChanged(); });
    // The file the dialog starts on is previewed at once.
    if (!dialog.selectedFiles().isEmpty() && QFileInfo(dialog.selectedFiles().front()).isFile())
        panel.OnSelectionChanged(dialog.selectedFiles().front().toStdString());

    // columnCount() is the first column right of the existing ones, and the panel spans all the
    // rows there.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(side, 0, grid->columnCount(), grid->rowCount(), 1);
    const int result = dialog.exec();
    // Both callbacks hold references to the dialog and its widgets, which end with this function,
    // while the panel lives on; they are cleared before any of the returns below.
    panel.m_fnDescriptionChanged = nullptr;
    panel.m_fnEndOK = nullptr;
    if (result != QDialog::Accepted) return {};
    // A file from the finder comes from the panel and takes precedence over the dialog's own
    // selection, which may still name another file. The test for cancel stands first, so a
    // cancelled dialog returns nothing even then.
    if (panel.m_bFound) return panel.GetChosenPath();
    if (dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front().toStdString();
}
