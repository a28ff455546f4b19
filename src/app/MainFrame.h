// The design program's main window: its creation order (settings, language
// library, menus, status bar, window placement), the prompt line, the frame's
// commands (file New, Open, Save, Save As, the title, the autosave timer) and
// shutting down. The design view is its client; the bars that later subsystems
// build join OnCreate where its comments name them. The frame is the
// document's host: what the document asks of the windows goes through it.
#pragma once

#include "app/CtrlStatusBar.h"
#include "app/document/DocumentHost.h"
#include "app/document/DocumentStrings.h"
#include "app/document/ShellDocument.h"
#include "app/WindowPlacement.h"
#include "model/edit/SizeAlignCycle.h"
#include "model/piece/SeamLineDrop.h"
#include "settings/CommandIds.h"
#include "settings/ui/SettingsFrame.h"
#include "widgets/LineSettingBoxView.h"

#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CDesignApp;
class CDesignView;
class CFlyoutToolBar;
class CSplashWnd;
class CQuickToolBar;
class CToolGroupPopup;
class CDesignViewArea;
class CProfileFile;
class CTSelect;
class CGradeBar;
class CGradeBarHost;
class CGradeBarWindow;
class CPttnListBar;
class CStylePictureBarWnd;
class CPatternDataDlg;
class ICompareLengthWindow;
class CFramePieceListHost;
class QAction;
class QLabel;
class QTextBrowser;
class QMenu;
class QToolBar;
struct CMenuEntry;
struct CReadResult;
class CGStyle;
class CGPattern;
struct CFixedToolBar;

// The frame's command ids are in settings/CommandIds.h; its strings follow.
// The piece commands (MainFramePieces.cpp).
constexpr UINT IDS_ASK_DELETE_SELECTED = 47800;
constexpr UINT IDS_ASK_DELETE_WORK_AREA = 47801;
constexpr UINT IDS_ASK_SWITCH_TO_SHADOWS = 47802;
// The piece clipboard (MainFrameClipboard.cpp).
constexpr UINT IDS_PASTE_SIZE_NAMES = 47803;
constexpr UINT IDS_PASTE_BASE_POSITION = 47804;
constexpr UINT IDS_PASTE_SIZE_COUNT = 47805;
constexpr UINT IDS_PIECE_CLIP_INVALID = 47806;
// The further frame commands (MainFrameCommands.cpp).
constexpr UINT IDS_SIZES_DIFFER = 48500;
constexpr UINT IDS_PIECES_TO_DRAFTING = 20282;
constexpr UINT IDS_ASSIST_ALONG_BORDER = 20284;
constexpr UINT IDS_LIBRARY_FILTER = 20231;
constexpr UINT IDS_LIBRARY_SAVE_TITLE = 20232;
// The status bar's panes.
constexpr UINT ID_INDICATOR_CAPS = 0xE701;
constexpr UINT ID_INDICATOR_NUM = 0xE702;
constexpr UINT ID_INDICATOR_UNIT = 21106;
constexpr UINT ID_PANE_MATCH_ONE_SIZE = 21001;
// The file commands' strings.
// "Save the document?": before New, Open, closing and an import.
constexpr UINT IDS_SAVE_DOCUMENT = 20017;
// An imported style, not saved yet: %1 the file it came from. The title's
// name and the save question's.
constexpr UINT IDS_IMPORTED_TITLE = 62652;
constexpr UINT IDS_SAVE_IMPORTED_STYLE = 62653;
constexpr UINT IDS_OPEN_FILTER = 20019;
constexpr UINT IDS_PIECE_COUNT = 21104;
// Building the outlines: %1 of %2 pieces.
constexpr UINT IDS_BUILDING_OUTLINES = 46800;
constexpr UINT IDS_SHOWN_PIECE_COUNT = 21105;
constexpr UINT IDS_SAVE_AS_TITLE = 10006;
constexpr int kAutosaveTimerId = 100;

// A command that flips a program-wide switch: what follows the flip, and how
// its menu item and button show it (kStyleCheck: enabled only with a style).
struct CViewSwitch {
    enum After { kNothing, kRepaint, kBars, kLayout };
    enum Update { kNone, kCheck, kStyleCheck };
    UINT m_nId;
    int* m_pValue;
    After m_nAfter;
    Update m_nUpdate;
};
const std::vector<CViewSwitch>& ViewSwitches();
const CViewSwitch* FindViewSwitch(UINT id);

// %1 the pieces whose seam-line copies an edit dropped.
constexpr UINT IDS_SEAM_LINE_DROPPED = 59300;
// The demonstration mode turned on, with videos and without (%1 the folder
// missing); a press whose video is missing (%1 the command, %2 the path).
constexpr UINT IDS_DEMO_MODE_ON = 59200;
constexpr UINT IDS_DEMO_MODE_NO_VIDEOS = 59201;
constexpr UINT IDS_DEMO_VIDEO_MISSING = 59202;

class CMainFrame : public QMainWindow, public CDocumentHost, public CSettingsFrame, public CDivisionCountTarget {
public:
    // The frame keeps pointers to the document and the profile; app may be
    // null (tests), and then the About and recent-file commands are disabled.
    CMainFrame(CShellDocument* doc, CProfileFile* profile, std::string programFolder, CDesignApp* app = nullptr);
    ~CMainFrame() override;

    // The creation steps; -1 when a step fails (the program does not start).
    int OnCreate();
    // Loads the library of g_LanguageIndex (with its fallbacks, telling the
    // user), rebuilds the menu and accelerators, the title and the prompt.
    void LoadLanguageLibrary() override;
    // Closing: false when the close is refused (a save runs, or Cancel).
    bool OnClose();

    // Prompt line.
    void ShowPrompt(UINT id);
    // The prompt of a command whose button the pointer rests on in a
    // tool-group popup (the part of its text before the tip); 0, off the
    // buttons: the idle prompt, unless another text has replaced the
    // button's prompt meanwhile.
    void ShowCommandPrompt(UINT id);
    // The same for a prompt text (a tool button's or menu item's status
    // tip); empty: the text shown before it, as for id 0.
    void ShowHoverPrompt(const std::string& text);
    // The unit pane shows the symbol of g_LengthUnit; called whenever the
    // unit setting changes.
    void UpdateUnitPane() override;
    UINT GetPromptId() const { return m_nPromptId; }
    void SetStatusText(const std::string& text);
    // An edit dropped seam-line copies: at the next turn of the event loop the
    // prompt line names their pieces (those whose copy is still gone: a
    // cancel may have given it back, a working copy may have been dropped);
    // the notice stays while the prompt it covers is asked for again.
    void ShowSeamLineDropNotice();
    // A notice in the prompt line (where an export or a plot went): it stays
    // while a tool asks for the prompt it covers again (as the pointer moves
    // back over the view); the next step's prompt or another text replaces it.
    void ShowNotice(const std::string& text);
    // The prompt line after the demonstration mode is turned on (what a click
    // does, or that no videos are installed), and after a press in it whose
    // video is missing (the mode is off, the next click uses the tool).
    void ShowDemoModeNotice();
    void ShowMissingVideoNotice(UINT command, const std::string& path);
    // The status text shown at once, while the program is busy and does not
    // return to its event loop (the outlines built for the first frame).
    void ShowWorkProgress(const std::string& text);
    // True to go on: unchanged, saved successfully, or answered No (which
    // clears the modified flag: New and closing drop the changes).
    bool AskSaveModified();
    // The same question before another file is opened: the modified flag
    // stays until that file has replaced the style, so a failed or cancelled
    // open still asks before the changes are dropped.
    bool SaveChangesFirst();
    // The question before an import: Yes saves as Save does (an unnamed or
    // imported design asks for a name); false when that save did not happen
    // (the work stays open, the import stops).
    bool SaveBeforeImport();
    // The recovery list of the backups, as File > Safe recovery shows it
    // (after a crash the start calls it); a chosen backup opens as unsaved,
    // untitled work.
    void OfferRecovery();
    void AfterRecovery();
    void RedrawBars() override;
    // CConvertHost: the piece list takes its rows from the style.
    void RepaintPieceList() override;
    void FitStyleToView(CGStyle* style) override;
    void RepaintView() override;

    // CDocumentHost: the view's tool and reset, the piece list, the recent
    // files, the Save As name.
    void ReactivateTool() override;
    void SyncPieceList(int oldCount, const CGStyle* style) override;
    void ClearPieceList() override;
    void ResetAfterOpen() override;
    void RefreshAfterUndo() override;
    void AddToRecentFiles(const std::string& path) override;
    void StepBackupDue() override;
    void BackupOnceEditFinished();
    void WatchForEditEnd();
    void LookForChangeOnceFinished();
    // After each finished edit (a drag, a click, a dialog's OK, Enter or Tab)
    // that changed the style, the length comparison shows the lengths anew.
    void RefreshComparisonIfChanged();
    CRect GetShownPiecesBounds() override;
    std::string AskSaveFileName(const std::string& current) override;
    // The document's save question runs the Save or Save As command.
    int RunSaveCommand(bool saveAs) override;
    // File New colours its base size as the size colour memory remembers it.
    COLORREF GetSizeColorByName(const std::string& name) override;
    // The style picture bar shows the picture file (empty: the cross).
    void ShowStylePicture(const std::string& pictureFile) override;
    CStylePictureBarWnd* StylePictureBar() const { return m_pStylePictureBar; }

    // Commands: run one (the bars' states are refreshed after it), or ask
    // whether it is enabled.
    void OnCommand(UINT id);
    bool IsCommandEnabled(UINT id) const;
    bool IsCommandChecked(UINT id) const;
    // Whether the frame runs the command itself or through one of its parts
    // (the bars, the switches, the piece, further and grade bar commands, the
    // recent files), in any state; a command it does not run that is no tool
    // command stays disabled. Asks no frame.
    static bool HandlesCommand(UINT id);
    // The one action of a command, made on first use: the menu item, the
    // keys, the buttons of the bars, popups and panel all show and run it.
    QAction* CommandAction(UINT id);
    // The icon of a command's picture (null without one); marked: with the
    // corner of a group button.
    QIcon CommandIcon(UINT id, bool marked);
    // The one refresh of every action's enabled and checked state, run after
    // each command, tool switch, selection and document change, and after
    // user input; nothing runs while the program is idle.
    void UpdateCommandStates();
    // The refresh at the next turn of the event loop (several requests give one).
    void RequestCommandUpdate();
    int GetCommandUpdateCount() const { return m_nCommandUpdates; }

    // The toolbars (MainFrameBars.cpp). The floating right-button tool panel
    // is built from the first command list (none while it is empty) and shown
    // at a screen point; the custom toolbars from lists 1 to 5.
    bool BuildToolPanel() override;
    bool RebuildCustomToolBars() override;
    void ShowToolPanel(const QPoint& screen);
    CToolGroupPopup* GetToolPanel() const { return m_pToolPanel; }
    CQuickToolBar* QuickBar() const { return m_pQuickBar; }
    CFlyoutToolBar* DesignBar() const { return m_pDesignBar; }
    CFlyoutToolBar* PatternBar() const { return m_pPatternBar; }
    CFlyoutToolBar* GradingBar() const { return m_pGradingBar; }
    CFlyoutToolBar* CustomBar(int i) const { return m_pCustomBars[i]; }
    // The bar of a View item's id, null for any other id.
    QToolBar* BarOfCommand(UINT id) const;
    // The line colour and type tool shows the curve-shape and output boxes
    // of the quick toolbar while it is current.
    void ShowLineStyleCombos(bool show);

    // File commands.
    void OnFileNew();
    void OnFileOpen();
    // File > Open AAMA/ASTM file: the exchange dialog, the reader, and the
    // imported style in place of the open one.
    void OnImportASTM();
    // File > Open TIIP file: the same steps with the TIIP reader, whose
    // style gets its grading fix (CTIIPReader::FinishStyle) first.
    void OnImportTIIP();
    // File > Open AutoCAD DXF file: pieces cut from a plain drawing.
    void OnImportAutoCADDXF();
    // The steps every import shares once its reader ran: a refusal is shown
    // and changes nothing; a style replaces the open one and the reader's
    // warnings are shown once.
    void ImportStyle(const std::string& path, std::unique_ptr<CGStyle> style, const CReadResult& refusal,
                     const std::vector<std::string>& warnings);
    bool OnFileSave();
    bool OnFileSaveAs();
    void DropToolWorkingCopies() override;
    // Writes the style as an AAMA/ASTM DXF file (MainFrameASTMExport.cpp).
    void OnExportASTM();
    // The settings sheets (MainFrameSettings.cpp): the system setup sheet
    // reloads the language library when its interface page changed the
    // language, whatever button closed it.
    void OnSystemSetup();
    void OnColorSettings();
    void OnSelectFont();
    // ID_USE_DEFAULT_SETTINGS: behind the settings lock, every setting back to its default.
    void OnUseDefaultSettings();
    // ID_DIGITIZER_SETTINGS: the digitizer settings, then the menu sheet they ask for.
    void OnDigitizerSettings();
    // CSettingsFrame: what the settings pages refresh.
    void RefreshRulers() override;
    void RefreshUnitDisplays() override;
    void RedrawPieceList() override;
    void ApplyPieceListSide() override;
    void RenameCustomBarMenuItems() override;
    void RefreshRulerPens() override;
    void RebuildGrainLines() override;
    // CDivisionCountTarget: the equal-parts box reaches the view.
    bool HasDesignView() const override;
    void SendToDesignView(UINT command) override;
    void SetFocusOnHover(BOOL on) override;
    void EnterInDesignView() override;
    // The size table editor and the size variables dialog (MainFrameSizes.cpp).
    void OnEditSizes();
    void OnSizeVariables();
    // What depends on the sizes and the selection is shown again: windows
    // not built yet are skipped.
    void RefreshAfterSelectionChange();
    void RefreshAfterStyleChange() override;
    // The piece list bar (MainFramePieceList.cpp): null before OnCreate and
    // for a side setting other than 0 to 3.
    CPttnListBar* PieceListBar() const { return m_pPieceListBar; }
    // Repaints the piece list bar when it exists and is shown; its rows stay.
    void RepaintPieceListBar();
    // Show one piece only (ID_SHOW_ONE_PIECE): on, every piece but the current row's
    // leaves the work area and the view fits the one left.
    void OnShowOnePiece();
    // The piece data window (ID_PIECE_DATA): opened for the list's current row, or
    // refreshed and brought to the front; null before OnCreate.
    void OnPieceData();
    CPatternDataDlg* PieceDataDlg() const { return m_pPieceDataDlg.get(); }
    // The open window shows the list's current piece again (a piece it
    // showed that left the style is forgotten first).
    void RefreshPieceData();
    // Pieces by fabric (ID_PIECES_BY_FABRIC): the chosen fabrics' pieces placed, one undo
    // entry, the view fitted.
    void OnPiecesByFabric();
    // Global data (ID_GLOBAL_DATA): the dialog, then the style's view data rebuilt
    // for all sizes.
    void OnGlobalData();
    // Style data (ID_STYLE_DATA): the style's texts, picture and fabrics; OK is one
    // undo entry, each "设定" button one of its own.
    void OnStyleData();
    // Make a regular piece (ID_REGULAR_PIECE): the dialog, one undo entry before the
    // piece is made, the new piece listed last.
    void OnRegularPiece();
    // The work-area position memories (ID_SAVE_POSITION save,
    // ID_RESTORE_POSITION restore): one undo entry each; a restore shows the
    // remembered view and placements.
    void OnSavePosition();
    void OnRestorePosition();
    // The point-grading bar (MainFrameSizes.cpp), null before OnCreate.
    CGradeBar* GradeBar() const { return m_gradeBar.get(); }
    CGradeBarWindow* GradeBarWindow() const { return m_pGradeBarWindow; }
    // Opens a file (command line, recent files, dropped files, Open); true
    // when the file replaced the style.
    bool OpenDocumentFile(const std::string& path);
    void OnUpdateFrameTitle();
    void RestartAutosaveTimer() override;
    void OnTimer(int id);
    bool IsAutosaveTimerActive() const { return m_autosaveTimer.isActive(); }
    int AutosaveInterval() const { return m_autosaveTimer.interval(); }

    // Window placement and bar layout in the profile.
    void RestoreWindowPlacement();
    WINDOWPLACEMENT GetWindowPlacement() const;
    CSplashWnd* Splash() const { return m_pSplash.get(); }
    // True when the stored placement asks for a maximized window.
    bool ShowMaximizedAtStart() const { return m_bShowMaximized; }

    CCtrlStatusBar* StatusBar() const { return m_pStatusBar; }
    CDesignView* View() const;
    // The photo dialog, modal; what it converts joins the style.
    void RunPhotoDigitizing();
    // The menu action of a command (the first one), or null.
    QAction* FindMenuAction(UINT id) const;
    const std::string& GetTitle() const { return m_strTitle; }

protected:
    // A button's or menu item's status tip goes to the prompt pane: Qt's own
    // status message would hide the indicator panes while it shows.
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // One of the frame's own commands: what it runs and whether it can run now.
    struct CFrameCommand {
        UINT m_nId;
        void (*m_pRun)(CMainFrame& frame, UINT id);
        bool (*m_pEnabled)(const CMainFrame& frame, UINT id);
    };
    // The row of the frame's own commands (MainFrame.cpp) and of the further
    // commands (MainFrameCommands.cpp), null for any other id.
    static const CFrameCommand* FindFrameCommand(UINT id);
    static const CFrameCommand* FindFurtherCommand(UINT id);
    // A row's run: a handler of the frame, or of the design view when there is one.
    template <auto Handler>
    static void RunOnFrame(CMainFrame& frame, UINT) {
        (frame.*Handler)();
    }
    template <auto Handler>
    static void RunInView(CMainFrame& frame, UINT) {
        if (CDesignView* view = frame.View()) (view->*Handler)();
    }

    bool CreateStatusBar();
    void BuildMenus();
    void RunCommand(UINT id);
    // The switches (MainFrameSwitches.cpp): false for an id that is none;
    // the state -1 for none, else the enabled or checked state.
    bool RunSwitchCommand(UINT id);
    int SwitchState(UINT id, bool checked) const;
    // The piece commands (MainFramePieces.cpp): false for an id that is
    // none; the state -1 for none, else whether it is enabled.
    bool RunPieceCommand(UINT id);
    int PieceCommandState(UINT id) const;
    static bool IsPieceCommand(UINT id);
    // Every piece into the work area; with ownUndoEntry 0 a command that has
    // pushed its entry already takes it into that one.
    void OnAllPiecesIn(int ownUndoEntry = 1);
    void OnSwitchToShadows();
    // The scope dialog with the caption, then one undo entry and the edit
    // on each piece of the chosen scope.
    void RunScopeCommand(UINT id, UINT captionId, bool startAtAll, bool skipShadows, void (*edit)(CGPattern*));
    // The piece clipboard: Copy is true once the scratch file is written
    // and the clipboard names it.
    bool OnCopyPieces();
    void OnCutPieces();
    void OnPastePieces();
    bool CanPastePieces() const;
    void OnQuickSizeAlign();
    void OnSeamBorderExchange();
    void OnMergeFile();
    // The template library, then the size table of the result; OK floats the
    // re-based template in the view.
    void OnAutoPatternMaking();
    void OnReadFromDigitizer();
    void OnSaveToLibrary();
    void RunPrintCommand(UINT id);
    bool PiecesPrintable(const std::vector<int>* chosenSizes) const;

public:
    // The print kind of the last print (0: none yet); the repeat of the
    // design view prints it again.
    int GetPrintKind() const { return m_nPrintKind; }
    // The open document's path name, as the printed sheets show it.
    std::string DocumentPathName() const;
    // The common printing step: the kind becomes the last one and its view
    // prints or previews.
    void PrintThroughView(int kind, bool preview);

private:
    void MakeMatchOneSizePane();
    void OnMatchOneSize();
    void OnAllOrBaseSize();
    bool CreateQuickToolBar();
    bool CreateDesignToolBar();
    bool CreatePatternToolBar();
    bool CreateCustomToolBars();
    bool CreateGradingToolBar();
    // The floating style picture bar at the frame's top-left corner, hidden
    // until ID_STYLE_PICTURE_BAR shows it; installs the bar's hooks and safe
    // recovery's backup choice in the frame services.
    void CreateStylePictureBar();
    // Reading pieces from the tablet (the frame service of the read command).
    void InstallDigitizerReading();
    // A fixed bar: its groups (tools in order), collapsed to their heads.
    CFlyoutToolBar* MakeBar(CFlyoutToolBar* bar, UINT barId, UINT titleId, Qt::ToolBarArea area,
                            Qt::ToolBarAreas allowed);
    void FillGroups(CFlyoutToolBar* bar, const std::vector<std::vector<UINT>>& groups);
    // A design, pattern or grading bar: docked left, left or right allowed.
    CFlyoutToolBar* MakeToolGroupBar(const CFixedToolBar& fixed);
    // What every bar asks of the frame: the commands' actions and marked icons.
    std::function<QAction*(UINT)> BarActions();
    std::function<QIcon(UINT)> BarMarkedIcons();
    // The command texts (menu text, tooltip, prompt) and icons after a
    // switch of language.
    void RetranslateCommandActions();
    // The frame and every bar in g_ToolBarColor (made or changed since).
    void ApplyToolBarColor();
    void ApplyCommandTexts(UINT id, QAction* action);
    // A menu entry's status tip: its command's prompt, else its menu text.
    void ApplyMenuEntryPrompt(QAction* action);
    void CreateGradeBar();
    void CreatePieceListBar();
    // The bar shown by g_ShowPieceList, its rows counted again.
    void RefreshPieceListBar();
    void UpdateGradeBarButtons();
    // The bar's commands and ID_VIEW_GRADE_BAR: false for any other id.
    bool RunGradeBarCommand(UINT id);
    int GradeBarCommandState(UINT id, bool checked) const;
    static bool IsGradeBarCommand(UINT id);
    void UpdateGradingMethodButtons();
    // The selection tool while it is the current tool, else null.
    CTSelect* CurrentSelectTool() const;
    void AddMenuEntries(QMenu* menu, const std::vector<CMenuEntry>& entries);
    void BuildAccelerators();
    void UpdateMenu(QMenu* menu);
    void FillRecentFiles(QMenu* menu, QAction* placeholder);
    std::string StartingPath() const;
    // The folder of the last file used (at first the work folder, the data
    // root), with its slash: where the file dialogs start.
    std::string LastFolder() const;
    // Where the DXF imports' dialogs start: the last folder with "*.dxf".
    std::string ImportStartPath() const;
    // The copy into the copy folder before a save, when that setting is on.
    void SaveCopy(const std::string& path);
    // The document's path names the unnamed file ("未命名.gtz").
    static bool IsUnnamed(const std::string& path);
    // The name with the design file's extension: kept when it has it, else
    // the extension added after whatever it ends in.
    static std::string WithDesignExtension(const std::string& path);

    CShellDocument* m_pDoc;
    CProfileFile* m_pProfile;
    std::string m_strProgramFolder;
    CDesignApp* m_pApp;
    CDesignViewArea* m_pViewArea = nullptr;
    CCtrlStatusBar* m_pStatusBar = nullptr;
    std::unique_ptr<CSplashWnd> m_pSplash;  // kept hidden once shown
    CToolGroupPopup* m_pToolPanel = nullptr;  // child window, made on the first non-empty build
    CQuickToolBar* m_pQuickBar = nullptr;
    CFlyoutToolBar* m_pDesignBar = nullptr;
    CFlyoutToolBar* m_pPatternBar = nullptr;
    CFlyoutToolBar* m_pGradingBar = nullptr;
    CFlyoutToolBar* m_pCustomBars[5] = {};
    std::map<UINT, QAction*> m_commandActions;
    std::map<std::pair<UINT, bool>, QIcon> m_commandIcons;
    std::vector<QAction*> m_keyedActions;
    int m_nCommandUpdates = 0;
    QLabel* m_pStatusPicture = nullptr;
    std::multimap<UINT, QAction*> m_menuActions;
    UINT m_nPromptId = 0;
    // The seam-line copies dropped since the last notice, the notice shown
    // (theirs or another's) and the prompt it covers, the listener this frame
    // replaced.
    std::vector<CSeamLineDrop> m_seamLineDrops;
    std::string m_strNotice;
    UINT m_nNoticePromptId = 0;
    SeamLineDropListener m_previousSeamLineListener;
    std::function<void(UINT, const std::string&)> m_previousMissingVideoHandler;
    // The prompt of the popup button under the pointer, and the text it hides.
    bool m_bCommandPromptShown = false;
    std::string m_strCommandPrompt, m_strPromptBeforeHover;
    std::string m_strTitle;
    QTimer m_autosaveTimer;
    bool m_bBackupPosted = false;
    QPointer<QWidget> m_pModalAtPush;      // the modal window open at the push, if any
    QMetaObject::Connection m_backupWait;  // while a backup waits for its edit's end
    QObject* m_pEditEndWatch = nullptr;    // the application's filter of the events that end edits
    bool m_bBackupWatching = false;        // from the first backup on, edit ends look for a change to back up
    QMetaObject::Connection m_editEndLook;  // while a look for a change waits for the loop's idle
    const CGStyle* m_pComparedStyle = nullptr;  // the style and change count the comparison last followed
    std::uint64_t m_nComparedChange = 0;
    QTimer m_commandUpdateTimer;
    std::unique_ptr<CGradeBarHost> m_gradeHost;
    std::unique_ptr<CGradeBar> m_gradeBar;
    CGradeBarWindow* m_pGradeBarWindow = nullptr;
    std::unique_ptr<CFramePieceListHost> m_pPieceListHost;
    CPttnListBar* m_pPieceListBar = nullptr;
    // The floating style picture bar (a tool window the frame owns through Qt).
    CStylePictureBarWnd* m_pStylePictureBar = nullptr;
    // The help window ("?"), a child window the frame owns through Qt.
    QTextBrowser* m_pHelpWindow = nullptr;
    std::unique_ptr<CPatternDataDlg> m_pPieceDataDlg;
    // The length-comparison window, made anew with each language.
    std::unique_ptr<ICompareLengthWindow> m_pCompareLength;
    bool m_bShowMaximized = false;
    bool m_bCreated = false;
    CSizeAlignCycle m_alignCycle;
    int m_nPrintKind = 0;
};

// The one main frame, set while it exists.
extern CMainFrame* g_MainFrame;

// A command's undo entry: a tool's unfinished step is given up first, so
// that its Cancel cannot take this entry back.
void PushCommandUndo();

// The key sequence of an accelerator entry.
class QKeySequence;
QKeySequence AccelKeySequence(BYTE flags, WORD key);
