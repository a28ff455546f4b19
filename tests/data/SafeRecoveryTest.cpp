// The safe recovery dialog run by scripts: numbered lines, the first backup
// chosen at once, another chosen, and OK without any backup.
#include "data/ui/SafeRecoveryDlg.h"

#include "platform/ScriptDialogRunner.h"

#include <gtest/gtest.h>

TEST(SafeRecoveryTest, LinesAreNumberedAndTheChosenBackupIsReturned) {
    const std::vector<std::pair<std::string, std::string>> backups = {
        {"2011-4-9", "/data/Backup/3.gtz"}, {"2011-4-8", "/data/Backup/2.gtz"}, {"2011-4-1", "/data/Backup/1.gtz"}};
    CScriptDialogRunner runner;
    runner.ExpectDialog<CSafeRecoveryDlg>(IDD_SAFE_RECOVERY, [](CSafeRecoveryDlg& dlg) {
        EXPECT_EQ(dlg.Lines(), (std::vector<std::string>{"安全位置 1", "安全位置 2", "安全位置 3"}));
        // The newest is chosen and shown at once.
        EXPECT_EQ(dlg.m_nSelected, 0);
        EXPECT_EQ(dlg.m_strDate, "2011-4-9");
        EXPECT_EQ(dlg.m_strPath, "/data/Backup/3.gtz");
        dlg.m_nSelected = 1;
        dlg.OnSelChange();
        EXPECT_EQ(dlg.m_strDate, "2011-4-8");
        dlg.OnOK();
    });
    CSafeRecoveryDlg dlg(backups);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strPath, "/data/Backup/2.gtz");
    EXPECT_TRUE(runner.Problems().empty());

    // Without backups the list is empty and OK ends as Cancel.
    runner.ExpectDialog<CSafeRecoveryDlg>(IDD_SAFE_RECOVERY, [](CSafeRecoveryDlg& dlg) {
        EXPECT_TRUE(dlg.Lines().empty());
        EXPECT_EQ(dlg.m_nSelected, -1);
        dlg.OnOK();
    });
    CSafeRecoveryDlg empty({});
    EXPECT_EQ(empty.DoModal(), IDCANCEL);
}
