// Qt's file dialogs as the program's file chooser.
#include "app/FileChooser.h"

#include "exchange/AutoCADDXFFileDlg.h"
#include "exchange/ReadDXFFileDlg.h"
#include "platform/AppFolders.h"
#include "platform/MessageReporter.h"
#include "platform/QtResourceStrings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStringList>

namespace {

// A "text|patterns|text|patterns|...|" filter as a Qt filter.
QString QtFilterOf(const std::string& filter) {
    // The parts are taken in pairs, text then patterns: "Styles|*.a;*.b|" splits into "Styles",
    // "*.a;*.b" and an empty last part, and becomes "Styles (*.a *.b)". The empty part has no
    // partner, so the loop ends before it. An empty filter gives an empty result.
    QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) continue;
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    // Qt separates the entries of one filter string with two semicolons, which is why the single
    // ones inside a pattern list became spaces above.
    return entries.join(QStringLiteral(";;"));
}

QString StartOf(const std::string& initial) { return QString::fromStdString(FileDialogStart(initial)); }

// Both methods build a fresh dialog for each call and run it modally. An empty string means that
// nothing was chosen, so a caller tests for that before using the path.
class CQtFileChooser : public CFileChooser {
public:
    std::string ChooseOpenFile(QWidget* parent, const std::string& initial, const std::string& filter) override {
        // A pattern as the file name ("/a/*.gtz") opens the dialog in its folder.
        std::string start = StartOf(initial).toStdString();
        // For a pattern without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the
        // start becomes empty and no folder is set.
        if (start.find('*') != std::string::npos) start = start.substr(0, start.find_last_of('/') + 1);
        QFileDialog dialog(parent, QString(), QString::fromStdString(start), QtFilterOf(filter));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().front().toStdString();
    }
    std::string ChooseSaveFile(QWidget* parent, const std::string& title, const std::string& initial,
                               const std::string& filter, const std::string& defaultExt) override {
        QFileDialog dialog(parent, QString::fromStdString(title), StartOf(initial), QtFilterOf(filter));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Qt adds this suffix to a typed name that has none: "plan" with "pdf" comes back as
        // "plan.pdf".
        dialog.setDefaultSuffix(QString::fromStdString(defaultExt));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().front().toStdString();
    }
};

CQtFileChooser g_qtChooser;
// Null means that no other chooser is set and g_qtChooser answers.
CFileChooser* g_pChooser = nullptr;

}  // namespace

// Only the pointer is kept, so the chooser must live until another one is set. Passing nullptr
// brings Qt's dialogs back.
void SetFileChooser(CFileChooser* chooser) { g_pChooser = chooser; }

CFileChooser& GetFileChooser() { return g_pChooser ? *g_pChooser : g_qtChooser; }

namespace {

// The imports' open dialog: Qt's non-native file dialog for an existing file,
// starting in the folder of the initial path, with an empty row below it
// that the caller fills.
void PrepareImportDialog(QFileDialog& dialog, const std::string& initial, const std::string& filter,
                         QWidget** row, QHBoxLayout** line) {
    // The new row is a child of the dialog and is destroyed with it, so callers must not delete it
    // or use it after the dialog is gone. They fill the returned line first and then call
    // AttachImportRow.
    std::string start = FileDialogStart(initial);
    if (start.find('*') != std::string::npos) start = start.substr(0, start.find_last_of('/') + 1);
    dialog.setDirectory(QString::fromStdString(start));
    dialog.setNameFilter(QtFilterOf(filter));
    // Needed for the extra row: a native dialog has no Qt layout that AttachImportRow could
    // extend.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    *row = new QWidget(&dialog);
    *line = new QHBoxLayout(*row);
    (*line)->setContentsMargins(0, 0, 0, 0);
}

// Call this after the row's controls are added, because the stretch goes in last and pushes them
// to the left. The row takes the first free grid row, and the column span of -1 carries it to the
// right edge. If the dialog's layout is not a grid, the row is not placed in it.
void AttachImportRow(QFileDialog& dialog, QWidget* row, QHBoxLayout* line) {
    line->addStretch(1);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) grid->addWidget(row, grid->rowCount(), 0, 1, -1);
}

}  // namespace

// Adds the scale list and the tick boxes to the file dialog, then hands the path and the choices
// to dlg in one OnFileNameOK call. On Cancel dlg is not told anything and IDCANCEL is returned.
int RunQtReadDXFFileDlg(QWidget* parent, CReadDXFFileDlg& dlg) {
    QFileDialog dialog(parent);
    QWidget* row = nullptr;
    QHBoxLayout* line = nullptr;
    PrepareImportDialog(dialog, dlg.m_strInitial, dlg.m_strFilter, &row, &line);
    auto* label = new QLabel(LoadResQString(IDC_DXF_SCALE_LABEL), row);
    label->setObjectName(QStringLiteral("c%1").arg(IDC_DXF_SCALE_LABEL));
    auto* scale = new QComboBox(row);
    scale->setObjectName(QStringLiteral("c%1").arg(IDC_DXF_SCALE));
    // Items are added in index order, so the list's current index is the scale index that
    // OnFileNameOK receives.
    for (int i = 0; i < CReadDXFFileDlg::kScaleCount; ++i) scale->addItem(QString::fromUtf8(CReadDXFFileDlg::ScaleShown(i)));
    scale->setCurrentIndex(0);
    auto makeCheck = [&](int id, int ticked) {
        auto* check = new QCheckBox(LoadResQString(static_cast<UINT>(id)), row);
        check->setObjectName(QStringLiteral("c%1").arg(id));
        check->setChecked(ticked != 0);
        return check;
    };
    QCheckBox* texts = makeCheck(IDC_DXF_READ_TEXTS, dlg.m_bReadTexts);
    // These two stay null unless the import is an ASTM one; the null pointer later tells that the
    // box was not offered.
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
    // Gives 1 for ticked, 0 for clear and -1 for a box that was not offered, so a plain DXF import
    // passes -1 for both ASTM choices.
    auto state = [](QCheckBox* c) { return c ? (c->isChecked() ? 1 : 0) : -1; };
    dlg.OnFileNameOK(dialog.selectedFiles().front().toStdString(), state(texts), state(baseOnly), state(seams),
                     scale->currentIndex());
    return IDOK;
}

int RunQtAutoCADDXFFileDlg(QWidget* parent, CAutoCADDXFFileDlg& dlg) {
    QFileDialog dialog(parent);
    QWidget* row = nullptr;
    QHBoxLayout* line = nullptr;
    PrepareImportDialog(dialog, dlg.m_strInitial, dlg.m_strFilter, &row, &line);
    auto* label = new QLabel(LoadResQString(IDC_ACAD_UNIT_LABEL), row);
    label->setObjectName(QStringLiteral("c%1").arg(IDC_ACAD_UNIT_LABEL));
    line->addWidget(label);
    // The ids, the texts and the radios share one index, which is also the unit's number in
    // m_nUnit: 0 mm, 1 cm, 2 inch. Reordering one array means reordering the others and changing
    // that numbering.
    const int ids[3] = {IDC_ACAD_UNIT_MM, IDC_ACAD_UNIT_CM, IDC_ACAD_UNIT_INCH};
    const UINT texts[3] = {IDS_ACAD_UNIT_MM, IDS_ACAD_UNIT_CM, IDS_ACAD_UNIT_INCH};
    QRadioButton* radios[3] = {nullptr, nullptr, nullptr};
    for (int i = 0; i < 3; ++i) {
        radios[i] = new QRadioButton(LoadResQString(texts[i]), row);
        radios[i]->setObjectName(QStringLiteral("c%1").arg(ids[i]));
        // The buttons have the same parent, so Qt lets only one of them be checked at a time. An
        // m_nUnit outside 0 to 2 leaves all three clear.
        radios[i]->setChecked(dlg.m_nUnit == i);
        line->addWidget(radios[i]);
    }
    auto* check = new QCheckBox(LoadResQString(static_cast<UINT>(IDC_ACAD_READ_TEXTS)), row);
    check->setObjectName(QStringLiteral("c%1").arg(IDC_ACAD_READ_TEXTS));
    check->setChecked(dlg.m_bReadText != 0);
    line->addWidget(check);
    AttachImportRow(dialog, row, line);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return IDCANCEL;
    // Stays -1 when no button is checked. With cm checked, index 0 leaves it at -1, index 1 sets
    // it to 1 and the loop stops.
    int unit = -1;
    for (int i = 0; i < 3 && unit < 0; ++i)
        if (radios[i]->isChecked()) unit = i;
    dlg.OnFileNameOK(dialog.selectedFiles().front().toStdString(), unit, check->isChecked() ? 1 : 0);
    return IDOK;
}
