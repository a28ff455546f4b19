// The import dialog's Qt view offscreen: Qt's non-native file dialog with the
// scale list and the checks in a row below it, showing the remembered
// choices, and handing the chosen file and the row's states back.
#include "AppTestSupport.h"

#include "data/ui/FileChooser.h"
#include "common/QtModal.h"
#include "exchange/AutoCADDXFFileDlg.h"
#include "exchange/ReadDXFFileDlg.h"
#include "platform/MessageReporter.h"
#include "platform/TempDir.h"
#include "settings/Settings.h"
#include "settings/ToolSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

TEST(ReadDXFFileDlgViewTest, TheRowShowsAndReturnsTheChoices) {
    SetDefaultSettings();
    g_ASTMExportMore2 = 1;  // seam allowances were ticked last time
    CTempDir dir;
    dir.WriteFile("coat.dxf", "0\nEOF\n");
    for (int astm : {1, 0}) {
        SCOPED_TRACE(astm ? "AAMA/ASTM" : "TIIP");
        CReadDXFFileDlg dialog(astm, dir.Path("*.dxf"), "DXF (*.dxf)|*.dxf|");
        bool sawRow = false;
        WhenModal([&](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(files, nullptr);
            auto* scale = files->findChild<QComboBox*>(QStringLiteral("c20300"));
            auto* texts = files->findChild<QCheckBox*>(QStringLiteral("c20299"));
            auto* base = files->findChild<QCheckBox*>(QStringLiteral("c20337"));
            auto* seams = files->findChild<QCheckBox*>(QStringLiteral("c20336"));
            EXPECT_NE(files->findChild<QLabel*>(QStringLiteral("c20298")), nullptr);
            if (scale && texts) {
                sawRow = true;
                EXPECT_EQ(scale->count(), 6);
                EXPECT_EQ(scale->currentIndex(), 0);
                EXPECT_EQ(scale->itemText(5), QStringLiteral("1 / 25.4"));
                EXPECT_TRUE(texts->isChecked());
                scale->setCurrentIndex(5);
                texts->setChecked(false);
            }
            EXPECT_EQ(base != nullptr, astm == 1);
            EXPECT_EQ(seams != nullptr, astm == 1);
            if (seams) {
                EXPECT_TRUE(seams->isChecked());
                base->setChecked(true);
            }
            files->selectFile(QString::fromStdString(dir.Path("coat.dxf")));
            static_cast<QDialog*>(files)->accept();
        });
        EXPECT_EQ(RunQtReadDXFFileDlg(nullptr, dialog), IDOK);
        EXPECT_TRUE(sawRow);
        EXPECT_EQ(dialog.m_strPath, dir.Path("coat.dxf"));
        EXPECT_EQ(dialog.m_strScale, "1/25.4");
        EXPECT_EQ(dialog.m_bReadTexts, 0);
    }
    // The AAMA/ASTM choices were stored; the TIIP one apart.
    EXPECT_EQ(g_ASTMExportMore1, 1);
    EXPECT_EQ(g_ASTMExportMore3, 0);
    EXPECT_EQ(g_ASTMExportMore4, 0);
    // Cancel gives nothing back.
    CReadDXFFileDlg cancelled(1, dir.Path("*.dxf"), "");
    WhenModal([](QWidget* modal) { modal->close(); });
    EXPECT_EQ(RunQtReadDXFFileDlg(nullptr, cancelled), IDCANCEL);
    EXPECT_TRUE(cancelled.m_strPath.empty());
}

// The dialog lists the folder it is started at, whether it is given as a
// pattern, the folder itself or the last file used there; a file once made
// Qt's dialog show an empty "Look in".
TEST(ReadDXFFileDlgViewTest, TheDialogStartsInTheFolderOfItsStart) {
    CTempDir dir;
    dir.WriteFile("coat.dxf", "0\nEOF\n");
    const QString folder = QString::fromStdString(dir.Root().string());
    for (const std::string& start : {dir.Path("*.dxf"), dir.Path("coat.dxf"), dir.Path(""), dir.Root().string()}) {
        SCOPED_TRACE(start);
        CReadDXFFileDlg dialog(1, start, "DXF (*.dxf)|*.dxf|");
        QString shown, lookIn;
        WhenModal([&](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            if (files) {
                shown = files->directory().absolutePath();
                if (auto* combo = files->findChild<QComboBox*>(QStringLiteral("lookInCombo"))) lookIn = combo->currentText();
            }
            modal->close();
        });
        EXPECT_EQ(RunQtReadDXFFileDlg(nullptr, dialog), IDCANCEL);
        EXPECT_EQ(shown, folder);
        EXPECT_EQ(lookIn, folder);
    }
}

TEST(ReadDXFFileDlgViewTest, TheAutoCADRowStartsFromTheSettingsAndNeverStoresTheChoice) {
    SetDefaultSettings();
    CTempDir dir;
    dir.WriteFile("plan.dxf", "0\nEOF\n");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        CAutoCADDXFFileDlg dialog(dir.Path("*.dxf"), "AutoCAD DXF File (*.dxf)|*.dxf|");
        bool sawRow = false;
        WhenModal([&](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(files, nullptr);
            auto* mm = files->findChild<QRadioButton*>(QStringLiteral("c24722"));
            auto* cm = files->findChild<QRadioButton*>(QStringLiteral("c24723"));
            auto* inch = files->findChild<QRadioButton*>(QStringLiteral("c24724"));
            auto* texts = files->findChild<QCheckBox*>(QStringLiteral("c20299"));
            EXPECT_NE(files->findChild<QLabel*>(QStringLiteral("c20339")), nullptr);
            if (mm && cm && inch && texts) {
                sawRow = true;
                // Every opening starts at the defaults: cm, texts unticked.
                EXPECT_FALSE(mm->isChecked());
                EXPECT_TRUE(cm->isChecked());
                EXPECT_FALSE(inch->isChecked());
                EXPECT_FALSE(texts->isChecked());
                inch->setChecked(true);
                texts->setChecked(true);
            }
            files->selectFile(QString::fromStdString(dir.Path("plan.dxf")));
            static_cast<QDialog*>(files)->accept();
        });
        EXPECT_EQ(RunQtAutoCADDXFFileDlg(nullptr, dialog), IDOK);
        EXPECT_TRUE(sawRow);
        EXPECT_EQ(dialog.m_strPath, dir.Path("plan.dxf"));
        EXPECT_EQ(dialog.m_nUnit, 2);
        EXPECT_EQ(dialog.m_bReadText, 1);
        EXPECT_EQ(g_DXFImportOption1, 1);
        EXPECT_EQ(g_DXFImportOption2, 0);
    }
    CAutoCADDXFFileDlg cancelled(dir.Path("*.dxf"), "");
    WhenModal([](QWidget* modal) { modal->close(); });
    EXPECT_EQ(RunQtAutoCADDXFFileDlg(nullptr, cancelled), IDCANCEL);
    EXPECT_TRUE(cancelled.m_strPath.empty());
}

// A name typed without its extension, as a user types it into the name box
// and presses Enter: each import's open dialog completes it with ".dxf" and
// opens that file.
TEST(ReadDXFFileDlgViewTest, ANameTypedWithoutItsExtensionOpensTheDxfFile) {
    SetDefaultSettings();
    CTempDir dir;
    dir.WriteFile("plan.dxf", "0\nEOF\n");
    const auto typeName = [](QWidget* modal) {
        auto* files = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(files, nullptr);
        auto* edit = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        // The box a dialog shows for a file it cannot find is answered
        // (the dialog then stays open, and is closed below: a cancel).
        auto* notFound = new QTimer(files);
        QObject::connect(notFound, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->close();
        });
        notFound->start(5);
        edit->setFocus();
        edit->setText(QStringLiteral("plan"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        if (modal->isVisible()) modal->close();
    };
    {
        CAutoCADDXFFileDlg dialog(dir.Path("*.dxf"), "AutoCAD DXF File (*.dxf)|*.dxf|All Files (*.*)|*.*|");
        WhenModal(typeName);
        EXPECT_EQ(RunQtAutoCADDXFFileDlg(nullptr, dialog), IDOK);
        EXPECT_EQ(dialog.m_strPath, dir.Path("plan.dxf"));
    }
    for (int astm : {1, 0}) {
        SCOPED_TRACE(astm ? "AAMA/ASTM" : "TIIP");
        CReadDXFFileDlg dialog(astm, dir.Path("*.dxf"), "DXF (*.dxf)|*.dxf|");
        WhenModal(typeName);
        EXPECT_EQ(RunQtReadDXFFileDlg(nullptr, dialog), IDOK);
        EXPECT_EQ(dialog.m_strPath, dir.Path("plan.dxf"));
    }
}
