// Qt's file dialogs as the program's file chooser.
#include "app/FileChooser.h"

#include <QFileDialog>
#include <QStringList>

namespace {

// A "text|patterns|text|patterns|...|" filter as a Qt filter.
QString QtFilterOf(const std::string& filter) {
    QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) continue;
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

class CQtFileChooser : public CFileChooser {
public:
    std::string ChooseOpenFile(QWidget* parent, const std::string& initial, const std::string& filter) override {
        // A pattern as the file name ("/a/*.gtz") opens the dialog in its folder.
        std::string start = initial;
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
        QFileDialog dialog(parent, QString::fromStdString(title), QString::fromStdString(initial), QtFilterOf(filter));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QString::fromStdString(defaultExt));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().front().toStdString();
    }
};

CQtFileChooser g_qtChooser;
CFileChooser* g_pChooser = nullptr;

}  // namespace

void SetFileChooser(CFileChooser* chooser) { g_pChooser = chooser; }

CFileChooser& GetFileChooser() { return g_pChooser ? *g_pChooser : g_qtChooser; }
