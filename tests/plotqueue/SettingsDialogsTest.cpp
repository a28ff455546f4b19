// The communication setup and data folder dialogs, and the main window's commands that
// run them: what they read from "Plotter.ini", what they write and what they refuse.
#include "TestSupport.h"

#include "plotqueue/CommSetupDlg.h"
#include "plotqueue/DataDirDlg.h"
#include "plotqueue/SpindrelStrings.h"

#include <gtest/gtest.h>

namespace {

// The expected numbers are list positions, not the file's values. COM3 with 19200 baud and 7 data
// bits gives 6, 4 and 3, because COM1 sits at 4, 9600 at 3 and the data bits start at 4. Parity
// and stop bits are stored as codes equal to their positions.
TEST(CommSetupDlg, InitialisesFromTheFileOverItsDefaults) {
    struct Case {
        const char* name;
        std::optional<std::string> file;
        int port, baud, bits, parity, stop, dtr, rts, xon;
        bool serial;
    };
    // Without a file the port stays at position 0, whereas a file with an unknown port name
    // selects 5. An unusable value falls back on its own: "14400,9,0,2" yields the defaults 3 and
    // 4 for baud and data bits but keeps stop code 2.
    const Case cases[] = {
        {"no file", std::nullopt, 0, 3, 4, 0, 0, 0, 0, 1, false},
        {"COM3 example", "COM3\n19200,7,2,0\n1,0,0\n", 6, 4, 3, 2, 0, 1, 0, 0, true},
        {"unknown values", "XYZ\n14400,9,0,2\n", 5, 3, 4, 0, 2, 0, 0, 1, true},
        {"letter case counts", "com1\n", 5, 3, 4, 0, 0, 0, 0, 1, true},
        {"LPT2", "LPT2\n2400,4,4,1\n0,1,1\n", 1, 1, 0, 4, 1, 0, 1, 1, false},
        {"codes out of range", "COM1\n9600,8,9,-1\n", 4, 3, 4, 0, 0, 0, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTempRoot root;
        if (c.file) root.Make("Plotter.ini", *c.file);
        CCommSetupDlg dlg(root.Paths());
        dlg.OnInitDialog();
        EXPECT_EQ(dlg.m_nPortIndex, c.port);
        EXPECT_EQ(dlg.m_nBaudIndex, c.baud);
        EXPECT_EQ(dlg.m_nDataBitsIndex, c.bits);
        EXPECT_EQ(dlg.m_nParityIndex, c.parity);
        EXPECT_EQ(dlg.m_nStopBitsIndex, c.stop);
        EXPECT_EQ(dlg.m_bDtrDsr, c.dtr);
        EXPECT_EQ(dlg.m_bRtsCts, c.rts);
        EXPECT_EQ(dlg.m_bXonXoff, c.xon);
        EXPECT_EQ(dlg.m_bSerialEnabled, c.serial);
        // None of the files has a fourth line, so the folder falls back to "Plot/" under the root.
        EXPECT_EQ(dlg.m_strDataFolder, root.Path() + "Plot/");
    }
    EXPECT_EQ(CCommSetupDlg::ParityEntries(),
              (std::vector<std::string>{"无", "奇校验", "偶校验", "标记", "空"}));
}

TEST(CommSetupDlg, PortSelectionSwitchesTheSerialControls) {
    CTempRoot root;
    CCommSetupDlg dlg(root.Paths());
    dlg.OnInitDialog();
    // Setting the index alone changes nothing else; the handler has to run afterwards to recompute
    // m_bSerialEnabled.
    dlg.m_nPortIndex = 1;  // LPT2
    dlg.OnSelChangePort();
    EXPECT_FALSE(dlg.m_bSerialEnabled);
    dlg.m_nPortIndex = 4;  // COM1
    dlg.OnSelChangePort();
    EXPECT_TRUE(dlg.m_bSerialEnabled);
}

TEST(CommSetupDlg, OkWritesTheFileAndRefusesWhatTheDriverCannotDo) {
    CTempRoot root;
    CScriptUi ui;
    root.Make("Plotter.ini", "COM1\n9600,8,0,0\n0,0,1\n" + root.Path() + "Plot/\n");
    CCommSetupDlg dlg(root.Paths());
    dlg.OnInitDialog();
    dlg.m_nPortIndex = 6;
    dlg.m_nBaudIndex = 4;
    dlg.m_nDataBitsIndex = 0;  // 4 bits
    EXPECT_FALSE(dlg.OnOK(ui));
    ASSERT_EQ(ui.m_messages.size(), 1u);
    // The dialog reports the refusal itself through the interface it is given, and returns false
    // so that its caller keeps it open.
    EXPECT_EQ(ui.m_messages[0].m_strText, LoadSpindrelString(IDS_SERIAL_UNSUPPORTED));
    dlg.m_nDataBitsIndex = 3;
    dlg.m_nStopBitsIndex = 1;  // 1.5
    EXPECT_FALSE(dlg.OnOK(ui));
    // Both refusals must come before any writing, so the file still holds the text it started
    // with.
    EXPECT_EQ(ReadWholeFile(root.Path() + "Plotter.ini"),
              "COM1\n9600,8,0,0\n0,0,1\n" + root.Path() + "Plot/\n");

    dlg.m_nStopBitsIndex = 0;
    dlg.m_nParityIndex = 2;
    dlg.m_bDtrDsr = 1;
    dlg.m_bXonXoff = 0;
    EXPECT_TRUE(dlg.OnOK(ui));
    // Positions are turned back into values here: port 6 becomes COM3, baud 4 becomes 19200 and
    // data bits 3 becomes 7. RTS/CTS was not touched and keeps the 0 read from the file.
    EXPECT_EQ(ReadWholeFile(root.Path() + "Plotter.ini"),
              "COM3\n19200,7,2,0\n1,0,0\n" + root.Path() + "Plot/\n");

    // A parallel port ignores the serial values, so they are stored as they are.
    dlg.m_nPortIndex = 1;
    dlg.m_nDataBitsIndex = 0;
    EXPECT_TRUE(dlg.OnOK(ui));
    // The two messages are the earlier refusals; the same 4 data bits that were refused for COM3
    // raise none for LPT2.
    EXPECT_EQ(ui.m_messages.size(), 2u);
}

TEST(CommSetupDlg, CommandRereadsThePortSettings) {
    CTempRoot root;
    // The empty file is there for its side effect: Make creates the "Data" folder that the
    // settings name.
    root.Make("Data/keep", "");
    root.Make("Plotter.ini", "LPT1\n9600,8,0,0\n0,0,1\n" + root.Path() + "Data/\n");
    CScriptUi ui;
    CSpindrelDlg main(root.Paths(), ui);
    EXPECT_EQ(main.PortName(), "LPT1:");
    EXPECT_EQ(main.DataFolder(), root.Path() + "Data/");
    ui.m_fnCommSetup = [](CCommSetupDlg& dlg) {
        dlg.m_nPortIndex = 6;
        dlg.m_nBaudIndex = 4;
        dlg.m_nDataBitsIndex = 3;
        dlg.m_nParityIndex = 2;
        dlg.m_bDtrDsr = 1;
        dlg.m_bXonXoff = 0;
        return true;
    };
    // The view only ends the dialog with OK once OnOK accepted it.
    ui.m_fnCommSetup = [inner = ui.m_fnCommSetup, &ui](CCommSetupDlg& dlg) {
        // The wrapper holds a copy of the first script, taken before the assignment replaced it,
        // so calling inner does not recurse. OnInitDialog has to run first, or it would overwrite
        // the script's choices with the file's values.
        dlg.OnInitDialog();
        return inner(dlg) && dlg.OnOK(ui);
    };
    main.OnCommSetup();
    EXPECT_EQ(main.PortName(), "COM3:");
    EXPECT_EQ(main.Serial().m_nBaudRate, 19200);
    EXPECT_EQ(main.Serial().m_nDataBits, 7);
    EXPECT_EQ(main.Serial().m_nParity, 2);
    EXPECT_EQ(main.Serial().m_bDtrDsr, 1);
    EXPECT_EQ(main.Serial().m_bRtsCts, 0);
    EXPECT_EQ(main.Serial().m_bXonXoff, 0);
    EXPECT_EQ(main.DataFolder(), root.Path() + "Data/");
    EXPECT_EQ(ReadWholeFile(root.Path() + "Plotter.ini"),
              "COM3\n19200,7,2,0\n1,0,0\n" + root.Path() + "Data/\n");
}

TEST(DataDirDlg, ListsSubFoldersSortedAndNeedsASelection) {
    CTempRoot root;
    // Make creates the parent folders, so four sub folders appear; "file" lies directly in the
    // root and must not be listed.
    for (const char* name : {"zeta/k", "Alpha/k", "Plot/k", "beta/k", "file"}) root.Make(name, "");
    CScriptUi ui;
    CDataDirDlg dlg(root.Paths(), root.Path() + "BETA/");
    dlg.OnInitDialog();
    // The order ignores letter case. A plain byte comparison would put "Plot" before "beta".
    EXPECT_EQ(dlg.m_rows, (std::vector<std::string>{"Alpha", "beta", "Plot", "zeta"}));
    EXPECT_EQ(dlg.m_nSelected, 1);
    EXPECT_TRUE(dlg.OnOK(ui));
    // The folder was handed in as "BETA/", but the result takes the spelling of the listed row.
    EXPECT_EQ(dlg.m_strFolder, root.Path() + "beta/");

    CDataDirDlg none(root.Paths(), "/elsewhere/");
    none.OnInitDialog();
    EXPECT_EQ(none.m_nSelected, -1);
    EXPECT_FALSE(none.OnOK(ui));
    ASSERT_EQ(ui.m_messages.size(), 1u);
    EXPECT_EQ(ui.m_messages[0].m_strText, "没有选择数据目录!");
    EXPECT_EQ(ui.m_messages[0].m_eIcon, CSpindrelUi::IconError);
}

TEST(DataDirDlg, CommandWithoutFileCreatesOneButStaysUnconfigured) {
    CTempRoot root;
    root.Make("Cut/k", "");
    CScriptUi ui;
    CSpindrelDlg main(root.Paths(), ui);
    std::string handedIn;
    ui.m_fnDataDir = [&](CDataDirDlg& dlg) {
        // Taken before OnInitDialog and the selection, so it shows the folder the main window
        // passed in.
        handedIn = dlg.m_strFolder;
        dlg.OnInitDialog();
        dlg.m_nSelected = 0;
        return dlg.OnOK(ui);
    };
    main.OnDataDir();
    EXPECT_EQ(handedIn, root.Path() + "Plot/");
    // The created file gets COM2 and the handshake values 1,1,1, which differ from the 0,0,1 the
    // communication dialog shows when there is no file.
    EXPECT_EQ(ReadWholeFile(root.Path() + "Plotter.ini"),
              "COM2\n9600,8,0,0\n1,1,1\n" + root.Path() + "Cut/\n");
    EXPECT_EQ(main.DataFolder(), root.Path() + "Cut/");
    EXPECT_FALSE(main.IsConfigured());

    // Cancel keeps the file and takes the folder it names.
    ui.m_fnDataDir = [](CDataDirDlg&) { return false; };
    // This file stops after the baud rate, so it names no folder and the main window goes from
    // "Cut/" back to "Plot/".
    root.Make("Plotter.ini", "COM4\n2400\n");
    main.OnDataDir();
    EXPECT_EQ(main.DataFolder(), root.Path() + "Plot/");
    EXPECT_EQ(ReadWholeFile(root.Path() + "Plotter.ini"), "COM4\n2400\n");
}

}  // namespace
