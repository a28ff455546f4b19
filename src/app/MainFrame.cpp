// The main frame: creation, menus and accelerators from the language library,
// the prompt line, the frame's file commands, window placement and closing.
#include "app/MainFrame.h"
#include "app/AboutDlg.h"
#include "app/ToolCursors.h"
#include "app/HelpWindow.h"
#include "app/FrameServices.h"
#include "app/FramePieceListHost.h"
#include "data/ui/PositionMemoryDlgs.h"
#include "data/ui/PttnListBar.h"

#include "model/piece/GBorder.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPattern.h"
#include "sizes/ui/GradeBar.h"
#include "sizes/ui/GradeBarWindow.h"

#include "exchange/ASTMReader.h"
#include "exchange/ReadDXFFileDlg.h"

#include "app/CommandRoads.h"
#include "app/DesignApp.h"
#include "app/DesignView.h"
#include "data/ui/FileChooser.h"
#include "app/LanguageLibrary.h"
#include "app/QtTranslations.h"
#include "app/SplashWnd.h"
#include "app/document/DesignDoc.h"
#include "geometry/LengthUnits.h"
#include "legacy/early/EarlyDisplay.h"
#include "model/elements/GStyle.h"
#include "model/pick/PatternSelection.h"
#include "output/PlotHandOver.h"
#include "platform/AppFolders.h"
#include "platform/Log.h"
#include "platform/MessageReporter.h"
#include "platform/ProfileFile.h"
#include "platform/QtResourceStrings.h"
#include "platform/ResourceStrings.h"
#include "settings/CommandIds.h"
#include "template/TplSettings.h"
#include "settings/ConfigFile.h"
#include "settings/CustomBar.h"
#include "settings/FixedToolBars.h"
#include "settings/Settings.h"
#include "settings/ToolSettings.h"
#include "sizes/SizeColors.h"
#include "tools/ToolCatalog.h"
#include "tools/grading/ui/CompareLengthDlg.h"
#include "tools/select/GradeBarLink.h"
#include "tools/select/SelectTool.h"
#include "widgets/FlyoutToolBar.h"
#include "widgets/HelpVideo.h"
#include "widgets/QuickToolBar.h"
#include "widgets/ToolGroupPopup.h"

#include <QAction>
#include <QApplication>
#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QStatusTipEvent>

#include <algorithm>
#include <filesystem>
#include <utility>

CMainFrame* g_MainFrame = nullptr;

namespace {

constexpr int kCustomBarMenuIndex = 4;
constexpr const char* kPlacementSection = "Settings";
constexpr const char* kPlacementKey = "WindowPos";
constexpr const char* kBarStateSection = "GTZ";
constexpr const char* kBarStateKey = "BarState";
constexpr UINT IDS_SAVE_AS_FILTER = 46503;
constexpr const char* kDesignFileExtension = "gtz";  // added to a name typed without one

// Folder, name and extension of a path ("/a/b.gtz" gives "/a/", "b", ".gtz").
void SplitPath(const std::string& path, std::string* folder, std::string* name, std::string* ext) {
    std::size_t slash = path.find_last_of('/');
    std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    *folder = path.substr(0, start);
    std::string file = path.substr(start);
    std::size_t dot = file.find_last_of('.');
    *name = dot == std::string::npos ? file : file.substr(0, dot);
    *ext = dot == std::string::npos ? std::string() : file.substr(dot);
}

// The text of the equal-parts box, whatever control the settings put there.
std::string EqualPartsBoxText(QWidget* box) {
    const QVariant text = box->property("text");
    return text.isValid() ? text.toString().toStdString() : std::string();
}

// The question before the open work is dropped: an imported style is asked
// about by the file it came from, never by the name its first save
// suggests, which may be a design's on the disk.
std::string SaveQuestion(const std::string& imported) {
    return imported.empty() ? LoadResString(IDS_SAVE_DOCUMENT) : FormatResString(IDS_SAVE_IMPORTED_STYLE, {imported});
}

}  // namespace

QKeySequence AccelKeySequence(BYTE flags, WORD key) {
    int qtKey = 0;
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) qtKey = key;
    else if (key >= VK_F1 && key <= VK_F1 + 23) qtKey = Qt::Key_F1 + (key - VK_F1);
    else {
        switch (key) {
        case VK_BACK: qtKey = Qt::Key_Backspace; break;
        case VK_TAB: qtKey = Qt::Key_Tab; break;
        case VK_RETURN: qtKey = Qt::Key_Return; break;
        case VK_ESCAPE: qtKey = Qt::Key_Escape; break;
        case VK_SPACE: qtKey = Qt::Key_Space; break;
        case 33: qtKey = Qt::Key_PageUp; break;
        case 34: qtKey = Qt::Key_PageDown; break;
        case VK_END: qtKey = Qt::Key_End; break;
        case VK_HOME: qtKey = Qt::Key_Home; break;
        case VK_LEFT: qtKey = Qt::Key_Left; break;
        case VK_UP: qtKey = Qt::Key_Up; break;
        case VK_RIGHT: qtKey = Qt::Key_Right; break;
        case VK_DOWN: qtKey = Qt::Key_Down; break;
        case VK_INSERT: qtKey = Qt::Key_Insert; break;
        case VK_DELETE: qtKey = Qt::Key_Delete; break;
        default: return QKeySequence();
        }
    }
    int mods = 0;
    if (flags & FCONTROL) mods |= Qt::CTRL;
    if (flags & FSHIFT) mods |= Qt::SHIFT;
    if (flags & FALT) mods |= Qt::ALT;
    return QKeySequence(mods | qtKey);
}

CMainFrame::CMainFrame(CShellDocument* doc, CProfileFile* profile, std::string programFolder, CDesignApp* app)
    : m_pDoc(doc), m_pProfile(profile), m_strProgramFolder(std::move(programFolder)), m_pApp(app) {
    g_MainFrame = this;
    setObjectName(QStringLiteral("MainFrame"));
    m_autosaveTimer.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_autosaveTimer, &QTimer::timeout, this, [this] { OnTimer(kAutosaveTimerId); });
    // The bars' states follow changes, not a clock: one refresh per burst
    // of requests, none while nothing happens.
    m_commandUpdateTimer.setSingleShot(true);
    m_commandUpdateTimer.setInterval(0);
    connect(&m_commandUpdateTimer, &QTimer::timeout, this, [this] { UpdateCommandStates(); });
    setWindowIcon(ProgramIcon());
    SetHelpVideoFolder(m_strProgramFolder);
    CFlyoutToolBar::SetVideoCursor(DemoCursor());
    // A fly-out button under the pointer shows its command's prompt; off the
    // buttons the prompt line shows the idle prompt with the piece counts.
    CToolGroupPopupBar::SetPromptHandler([this](UINT id) { ShowCommandPrompt(id); });
    // A tool picked from a popup takes the keys: Esc, Enter and typed values
    // reach the view, not the box that had the focus before.
    CToolGroupPopupBar::SetAfterCommandHandler([this] {
        if (CDesignView* view = View()) {
            view->setFocus(Qt::OtherFocusReason);
            view->InvalidateView();
        }
    });
    // A demonstration press whose video does not start says so; the handler
    // reaches the frame through g_MainFrame as the listener below does.
    m_previousMissingVideoHandler = SetMissingVideoHandler([](UINT command, const std::string& path) {
        if (CMainFrame* frame = g_MainFrame) frame->ShowMissingVideoNotice(command, path);
    });
    // The listener reaches the frame through g_MainFrame, so a frame closed
    // before a later one (in the tests) leaves no dangling listener behind.
    m_previousSeamLineListener = SetSeamLineDropListener([](const CSeamLineDrop& drop) {
        CMainFrame* frame = g_MainFrame;
        if (!frame) return;
        if (frame->m_seamLineDrops.empty())
            QTimer::singleShot(0, frame, [frame] { frame->ShowSeamLineDropNotice(); });
        frame->m_seamLineDrops.push_back(drop);
    });
}

void CMainFrame::ShowCommandPrompt(UINT id) {
    if (id == 0) {
        // Off a popup's buttons: the idle prompt, unless something (the
        // button's command, a tool) has put its own text there since.
        const std::string shown = m_pStatusBar ? m_pStatusBar->GetPaneText(0) : std::string();
        const bool ours = m_bCommandPromptShown && shown == m_strCommandPrompt;
        m_bCommandPromptShown = false;
        if (!ours) return;
        ShowPrompt(IDS_IDLE_PROMPT);
        // Without a style the idle prompt has nothing to count.
        if (m_pStatusBar && m_pStatusBar->GetPaneText(0) == m_strCommandPrompt) SetStatusText(std::string());
        return;
    }
    const std::string text = LoadResString(id);
    ShowHoverPrompt(text.substr(0, text.find('\n')));
}

void CMainFrame::ShowHoverPrompt(const std::string& text) {
    const std::string shown = m_pStatusBar ? m_pStatusBar->GetPaneText(0) : std::string();
    if (text.empty()) {
        // Back to the text before the hover, unless something (the command
        // of the button, a tool) has put its own there since.
        if (m_bCommandPromptShown && shown == m_strCommandPrompt) SetStatusText(m_strPromptBeforeHover);
        m_bCommandPromptShown = false;
        return;
    }
    if (!m_bCommandPromptShown || shown != m_strCommandPrompt) m_strPromptBeforeHover = shown;
    m_strCommandPrompt = text;
    m_bCommandPromptShown = true;
    SetStatusText(m_strCommandPrompt);
}

bool CMainFrame::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip && m_pStatusBar) {
        ShowHoverPrompt(static_cast<QStatusTipEvent*>(event)->tip().toStdString());
        return true;
    }
    return QMainWindow::event(event);
}

CMainFrame::~CMainFrame() {
    CToolGroupPopupBar::SetPromptHandler(nullptr);
    CToolGroupPopupBar::SetAfterCommandHandler(nullptr);
    SetSeamLineDropListener(std::move(m_previousSeamLineListener));
    SetMissingVideoHandler(std::move(m_previousMissingVideoHandler));
    CFrameServices& services = GetFrameServices();
    if (m_pStylePictureBar) {
        services.isPictureBarShown = nullptr;
        services.showPictureBar = nullptr;
        services.chooseBackup = nullptr;
        services.photoDigitizing = nullptr;
    }
    // The bar's window goes before the bar it shows.
    delete m_pGradeBarWindow;
    m_pGradeBarWindow = nullptr;
    // The piece list bar goes before the host it calls.
    delete m_pPieceListBar;
    m_pPieceListBar = nullptr;
    if (GetCompareLengthWindow() == m_pCompareLength.get()) SetCompareLengthWindow(nullptr);
    m_pCompareLength.reset();
    SetLengthRecordEditor(nullptr);
    if (g_MainFrame == this) g_MainFrame = nullptr;
}

CDesignView* CMainFrame::View() const {
    return m_pViewArea ? m_pViewArea->View() : nullptr;
}

int CMainFrame::OnCreate() {
    // 1. The client: the design view with its scroll bars.
    m_pViewArea = new CDesignViewArea(m_pDoc, this);
    setCentralWidget(m_pViewArea);
    // The size without a stored placement.
    resize(1024, 720);
    // 2. The splash window, for two seconds (not in the tests, which have no
    // application object or switch it off).
    if (m_pApp) CSplashWnd::ShowSplash(&m_pSplash, this, m_strProgramFolder);
    // 3, 4. Defaults, then "config.dat" over them (a missing or foreign file
    // leaves the defaults).
    SetDefaultSettings();
    SetEarlyDisplayDefaults();  // the early pieces' display values: fixed, not in "config.dat"
    ReadConfig();
    // 5. The drafting templates' settings follow what was just read; the
    // old-format defaults are set here by that reader.
    SetTemplateDefaults();
    // 6. The language library, before anything shows a text.
    LoadLanguageLibrary();
    // 8-10. The toolbars, the right-button tool panel, the style picture bar,
    // then the point-grading bar; the length-comparison window joins here once
    // it exists. A window that cannot be made stops the start.
    if (!CreateQuickToolBar() || !CreateDesignToolBar() || !CreatePatternToolBar() || !CreateCustomToolBars())
        return -1;
    BuildToolPanel();
    if (!CreateGradingToolBar()) return -1;
    CreateStylePictureBar();
    InstallDigitizerReading();
    CreateGradeBar();
    // 11. The status bar.
    if (!CreateStatusBar()) return -1;
    // 12, 13. The piece list bar and the rulers, shown by their settings.
    CreatePieceListBar();
    m_pViewArea->ShowRulers(g_ShowRulers != 0);
    // 14. The custom toolbars get their buttons.
    if (!RebuildCustomToolBars()) return -1;
    if (CDesignView* view = View()) view->SetStateChangedHandler([this] { RequestCommandUpdate(); });
    qApp->installEventFilter(this);
    // 15. Window placement and bar layout.
    RestoreWindowPlacement();
    // 17. The autosave timer.
    RestartAutosaveTimer();
    m_bCreated = true;
    ShowPrompt(IDS_IDLE_PROMPT);
    OnUpdateFrameTitle();
    return 0;
}

void CMainFrame::UpdateUnitPane() {
    if (m_pStatusBar) m_pStatusBar->SetPaneText(4, UnitSuffixText(g_LengthUnit));
}

bool CMainFrame::CreateStatusBar() {
    m_pStatusBar = new CCtrlStatusBar(this);
    m_pStatusBar->setObjectName(QStringLiteral("StatusBar"));
    setStatusBar(m_pStatusBar);
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_UNIT};
    if (!m_pStatusBar->SetIndicators(indicators, int(std::size(indicators)))) return false;
    MakeMatchOneSizePane();
    UpdateUnitPane();
    return true;
}

void CMainFrame::LoadLanguageLibrary() {
    CLanguageChoice choice = ChooseLanguageLibrary(m_strProgramFolder, g_LanguageIndex);
    g_LanguageLibraryCode = choice.m_nCode;
    // The plot queue follows the language of the texts in use.
    std::string queueLanguageError;
    if (!WritePlotQueueLanguage(GetDataRoot(), choice.m_nCode, &queueLanguageError))
        WriteLogLine("the plot queue's language was not written: " + queueLanguageError);
    // Qt's dialogs and buttons speak the language of the texts in use.
    InstallQtTranslations(QtLocaleForLanguageIndex(choice.m_strNotice.empty() ? g_LanguageIndex : kEnglishLanguageIndex));
    const std::unique_ptr<CLanguageLibrary> previous = SetResourceLibrary(std::move(choice.m_pLibrary));
    // Names that are still the previous language's defaults follow the switch.
    RetranslateDefaultNames(previous.get());
    BuildMenus();
    BuildAccelerators();
    // The length-comparison and piece data windows are made anew in the new
    // language (closed).
    if (GetCompareLengthWindow() == m_pCompareLength.get()) SetCompareLengthWindow(nullptr);
    m_pCompareLength = MakeCompareLengthWindow();
    if (m_pCompareLength) SetCompareLengthWindow(m_pCompareLength.get());
    // The compare-length tool worked with the window that went: it starts
    // afresh, and the new window knows it when it is the current tool.
    if (CTKSTool* compare = GetToolCatalog().ToolForCommand(ID_TOOL_COMPARE_LENGTH)) {
        compare->Reset();
        if (m_pCompareLength && View() && View()->GetCurrentTool() == compare)
            m_pCompareLength->SetTool(dynamic_cast<CTCompareLength*>(compare));
    }
    WatchForEditEnd();
    // A recording with more to name opens the size variables.
    SetLengthRecordEditor([this](CGStyle*) { OnSizeVariables(); });
    if (m_pPieceDataDlg && m_pPieceListHost) {
        m_pPieceDataDlg->OnCancel();
        m_pPieceDataDlg = std::make_unique<CPatternDataDlg>(m_pPieceListHost.get());
    }
    // The bars' texts and pictures follow a switch of language.
    RetranslateCommandActions();
    if (m_pStatusBar && previous) {
        m_pStatusBar->RetranslatePanes(*previous);
        UpdateUnitPane();
    }
    m_strTitle = LoadResString(IDS_PRODUCT_TITLE);
    SetDefaultMessageCaption(m_strTitle);
    ShowPrompt(IDS_IDLE_PROMPT);
    OnUpdateFrameTitle();
    if (!choice.m_strNotice.empty()) VLMessageBox(choice.m_strNotice, MB_OK | MB_ICONWARNING);
}

void CMainFrame::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->clear();
    m_menuActions.clear();
    const std::vector<CMenuEntry>* menu = GetResourceLibrary().FindMenu(IDR_MAINFRAME);
    if (!menu) return;
    int topIndex = 0;
    for (const CMenuEntry& entry : *menu) {
        if (entry.m_kind != CMenuEntry::Popup) continue;
        QMenu* popup = bar->addMenu(QString::fromStdString(entry.m_strText));
        AddMenuEntries(popup, entry.m_children);
        if (topIndex == kCustomBarMenuIndex) popup->setProperty("customBars", true);
        ++topIndex;
    }
    RenameCustomBarMenuItems();
}

void CMainFrame::RenameCustomBarMenuItems() {
    for (QAction* top : menuBar()->actions()) {
        QMenu* popup = top->menu();
        if (!popup || !popup->property("customBars").toBool()) continue;
        for (int i = 0; i < kCustomBarCount; ++i)
            for (QAction* action : popup->actions())
                if (action->data().toUInt() == kCustomBarCommands[i]) {
                    action->setText(QString::fromStdString(g_CustomBarNames[i]));
                    ApplyMenuEntryPrompt(action);
                }
    }
}

void CMainFrame::AddMenuEntries(QMenu* menu, const std::vector<CMenuEntry>& entries) {
    for (const CMenuEntry& entry : entries) {
        if (entry.m_kind == CMenuEntry::Separator) {
            menu->addSeparator();
        } else if (entry.m_kind == CMenuEntry::Popup) {
            QMenu* sub = menu->addMenu(QString::fromStdString(entry.m_strText));
            sub->menuAction()->setStatusTip(QString::fromStdString(ShownMenuText(entry.m_strText)));
            AddMenuEntries(sub, entry.m_children);
        } else {
            // The text after '\t' shows as the key; the accelerator table binds it.
            QAction* action = CommandAction(entry.m_nId);
            action->setText(QString::fromStdString(entry.m_strText));
            action->setProperty("menuText", true);
            action->setIconVisibleInMenu(false);
            ApplyMenuEntryPrompt(action);
            menu->addAction(action);
            m_menuActions.emplace(entry.m_nId, action);
        }
    }
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
}

void CMainFrame::UpdateMenu(QMenu* menu) {
    for (QAction* action : menu->actions())
        if (action->data().toUInt() == ID_FILE_MRU_FIRST && !action->property("mru").isValid())
            FillRecentFiles(menu, action);
    UpdateCommandStates();
}

void CMainFrame::FillRecentFiles(QMenu* menu, QAction* placeholder) {
    // The placeholder stands for the recent files; each file gets an entry
    // of its own after it, rebuilt whenever the menu opens.
    for (QAction* action : menu->actions())
        if (action->property("mru").toBool()) {
            menu->removeAction(action);
            action->deleteLater();
        }
    // Files gone since they were listed leave the list before it shows.
    if (m_pApp) m_pApp->PruneRecentFiles();
    const std::vector<std::string> files = m_pApp ? m_pApp->RecentFiles() : std::vector<std::string>();
    placeholder->setVisible(files.empty());
    placeholder->setEnabled(false);
    QAction* before = nullptr;
    QList<QAction*> actions = menu->actions();
    int at = int(actions.indexOf(placeholder));
    if (at + 1 < actions.size()) before = actions[at + 1];
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QString::fromStdString(files[i])), menu);
        action->setProperty("mru", true);
        action->setStatusTip(QString::fromStdString(files[i]));
        UINT id = ID_FILE_MRU_FIRST + UINT(i);
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        menu->insertAction(before, action);
    }
}

void CMainFrame::BuildAccelerators() {
    // The keys are the commands' own actions' shortcuts, on the frame so that
    // they work whether or not a menu or bar shows the action.
    for (QAction* action : m_keyedActions) action->setShortcuts({});
    m_keyedActions.clear();
    const std::vector<CAccelEntry>* table = GetResourceLibrary().FindAccelerators(IDR_MAINFRAME);
    if (!table) return;
    std::map<UINT, QList<QKeySequence>> keys;
    for (const CAccelEntry& entry : *table) {
        QKeySequence sequence = AccelKeySequence(entry.m_fFlags, entry.m_wKey);
        if (!sequence.isEmpty()) keys[entry.m_wCmd].push_back(sequence);
    }
    for (const auto& [id, sequences] : keys) {
        QAction* action = CommandAction(id);
        action->setShortcuts(sequences);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        m_keyedActions.push_back(action);
    }
}

CTSelect* CMainFrame::CurrentSelectTool() const {
    CDesignView* view = View();
    if (!view || view->GetCurToolCmd() != ID_TOOL_SELECT) return nullptr;
    return dynamic_cast<CTSelect*>(view->GetCurrentTool());
}

QAction* CMainFrame::FindMenuAction(UINT id) const {
    auto it = m_menuActions.find(id);
    return it == m_menuActions.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- commands

void CMainFrame::OnCommand(UINT id) {
    RunCommand(id);
    UpdateCommandStates();
}

const CMainFrame::CFrameCommand* CMainFrame::FindFrameCommand(UINT id) {
    using F = CMainFrame;
    const auto always = [](const F&, UINT) { return true; };
    const auto withStyle = [](const F& f, UINT) { return f.m_pDoc->HasStyle(); };
    const auto withSelection = [](const F& f, UINT) {
        return f.m_pDoc->HasStyle() && !g_PatternSelection.GetSelected().empty();
    };
    const auto runGradingMethod = [](F& f, UINT id) {
        if (RunGradingMethodCommand(f.CurrentSelectTool(), id)) {
            RefreshGradeBar(0);
            if (CDesignView* view = f.View()) view->InvalidateView();
        }
    };
    const auto gradingMethodEnabled = [](const F& f, UINT id) {
        return GradingMethodCommandState(f.CurrentSelectTool(), id) >= 0;
    };
    static const CFrameCommand kCommands[] = {
        {ID_FILE_NEW, RunOnFrame<&F::OnFileNew>, always},
        {ID_FILE_OPEN, RunOnFrame<&F::OnFileOpen>, always},
        {ID_IMPORT_ASTM, RunOnFrame<&F::OnImportASTM>, always},
        {ID_IMPORT_TIIP, RunOnFrame<&F::OnImportTIIP>, always},
        {ID_IMPORT_AUTOCAD_DXF, RunOnFrame<&F::OnImportAutoCADDXF>, always},
        // A converted style (a template, an oldest file, an import) has no
        // file yet: Save asks for its name even before any change.
        {ID_FILE_SAVE, RunOnFrame<&F::OnFileSave>,
         [](const F& f, UINT) { return f.m_pDoc->HasStyle() && (f.m_pDoc->IsModified() || f.m_pDoc->IsConverted()); }},
        {ID_FILE_SAVE_AS, RunOnFrame<&F::OnFileSaveAs>, withStyle},
        {ID_EXPORT_ASTM, RunOnFrame<&F::OnExportASTM>, always},
        {ID_EDIT_SIZES, RunOnFrame<&F::OnEditSizes>, always},
        {ID_SIZE_VARIABLES, RunOnFrame<&F::OnSizeVariables>, always},
        {ID_SYSTEM_SETUP, RunOnFrame<&F::OnSystemSetup>, always},
        {ID_COLOR_SETTINGS, RunOnFrame<&F::OnColorSettings>, always},
        {ID_SELECT_FONT, RunOnFrame<&F::OnSelectFont>, always},
        {ID_USE_DEFAULT_SETTINGS, RunOnFrame<&F::OnUseDefaultSettings>, always},
        {ID_DIGITIZER_SETTINGS, RunOnFrame<&F::OnDigitizerSettings>, always},
        {ID_APP_EXIT, [](F& f, UINT) { f.close(); }, always},
        {ID_SHOW_ONE_PIECE, RunOnFrame<&F::OnShowOnePiece>, withStyle},
        {ID_REGULAR_PIECE, RunOnFrame<&F::OnRegularPiece>, always},
        {ID_PIECE_DATA, RunOnFrame<&F::OnPieceData>,
         [](const F& f, UINT) { return f.m_pPieceListBar && f.m_pPieceListBar->GetSelectedPattern(); }},
        {ID_PIECES_BY_FABRIC, RunOnFrame<&F::OnPiecesByFabric>,
         [](const F& f, UINT) { return f.m_pDoc->HasStyle() && f.m_pDoc->GetStyle()->GetPatternListCount() > 0; }},
        {ID_GLOBAL_DATA, RunOnFrame<&F::OnGlobalData>,
         [](const F& f, UINT) { return f.m_pDoc->HasStyle() && f.m_pDoc->GetStyle()->GetPatternCount() > 0; }},
        {ID_STYLE_DATA, RunOnFrame<&F::OnStyleData>, withStyle},
        {ID_SAVE_POSITION, RunOnFrame<&F::OnSavePosition>, always},
        {ID_RESTORE_POSITION, RunOnFrame<&F::OnRestorePosition>,
         [](const F& f, UINT) { return HasPositionMemory(f.m_pDoc->GetStyle()); }},
        {ID_HELP, [](F& f, UINT) { ShowProgramHelp(&f, f.m_strProgramFolder, &f.m_pHelpWindow); }, always},
        {ID_APP_ABOUT,
         [](F& f, UINT) {
             if (f.m_pApp) f.m_pApp->OnAppAbout();
         },
         [](const F& f, UINT) { return f.m_pApp != nullptr; }},
        {ID_EDIT_UNDO, RunInView<&CDesignView::OnUndo>,
         [](const F& f, UINT) { return f.View() && f.View()->OnUpdateUndo(); }},
        {ID_EDIT_REDO, RunInView<&CDesignView::OnRedo>,
         [](const F& f, UINT) { return f.View() && f.View()->OnUpdateRedo(); }},
        {ID_CANCEL, RunInView<&CDesignView::OnCancel>, always},
        {ID_PLOT, RunInView<&CDesignView::OnPlot>, withStyle},
        {ID_SHOW_PAPER_RANGE, RunInView<&CDesignView::OnShowPaperRange>, withStyle},
        {ID_SHOW_PRINT_FRAME, RunInView<&CDesignView::OnShowPrintFrame>, withStyle},
        {ID_FIT_VIEW, RunInView<&CDesignView::ZoomToFit>,
         [](const F& f, UINT) { return f.m_pDoc->HasStyle() && f.m_pDoc->GetShownPatternCount() > 0; }},
        {ID_MATCH_ONE_SIZE, RunOnFrame<&F::OnMatchOneSize>, always},
        {ID_ACTUAL_SIZE_AT_POINT, RunInView<&CDesignView::OnActualSizeAtPoint>, withStyle},
        {ID_ANGLE_REF_LINE, RunInView<&CDesignView::OnAngleRefLine>,
         [](const F& f, UINT) { return f.View() && f.View()->OnUpdateAngleRefLine(); }},
        {ID_DELETE_ALL_REF_LINES, RunInView<&CDesignView::OnDeleteAllRefLines>, withStyle},
        {ID_TEMP_LINES_PERMANENT, RunInView<&CDesignView::OnMakeTempLinesPermanent>, withStyle},
        {ID_PICK_SMALLEST_SEGMENT, RunInView<&CDesignView::OnPickSmallestSegment>, always},
        {ID_AUTO_ARRANGE, RunInView<&CDesignView::OnAutoArrange>, withStyle},
        {ID_EQUAL_PARTS_CHANGED,
         [](F& f, UINT) {
             CDesignView* view = f.View();
             if (view && f.m_pQuickBar && f.m_pQuickBar->GetControl(0))
                 view->OnEqualPartsChanged(EqualPartsBoxText(f.m_pQuickBar->GetControl(0)));
         },
         always},
        {ID_ALL_OR_BASE_SIZE, RunOnFrame<&F::OnAllOrBaseSize>, withStyle},
        {ID_COPY_PIECES, RunOnFrame<&F::OnCopyPieces>, withSelection},
        {ID_CUT_PIECES, RunOnFrame<&F::OnCutPieces>, withSelection},
        {ID_PASTE_PIECES, RunOnFrame<&F::OnPastePieces>, [](const F& f, UINT) { return f.CanPastePieces(); }},
        {ID_GRADE_EQUAL_AMPLITUDE, runGradingMethod, gradingMethodEnabled},
        {ID_GRADE_FIXED_SHAPE, runGradingMethod, gradingMethodEnabled},
    };
    for (const CFrameCommand& row : kCommands)
        if (row.m_nId == id) return &row;
    return nullptr;
}

bool CMainFrame::HandlesCommand(UINT id) {
    return FindFrameCommand(id) || FindFurtherCommand(id) || FixedToolBarOfId(id) ||
           std::find(std::begin(kCustomBarCommands), std::end(kCustomBarCommands), id) != std::end(kCustomBarCommands) ||
           (id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST) || FindViewSwitch(id) || IsPieceCommand(id) ||
           IsGradeBarCommand(id);
}

void CMainFrame::RunCommand(UINT id) {
    if (QToolBar* bar = BarOfCommand(id)) {
        bar->setVisible(!bar->isVisible());
        return;
    }
    if (const CFrameCommand* row = FindFrameCommand(id)) {
        row->m_pRun(*this, id);
        return;
    }
    if (id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST) {
        if (m_pApp) m_pApp->OnFileMru(id);
        return;
    }
    if (RunSwitchCommand(id)) return;
    if (RunPieceCommand(id)) return;
    if (const CFrameCommand* row = FindFurtherCommand(id)) {
        row->m_pRun(*this, id);
        return;
    }
    if (RunGradeBarCommand(id)) return;
    // Tool commands; the view ignores any other id.
    if (CDesignView* view = View()) view->OnToolCommand(id);
}

bool CMainFrame::IsCommandEnabled(UINT id) const {
    if (const CFrameCommand* row = FindFrameCommand(id)) return row->m_pEnabled(*this, id);
    if (id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST)
        return m_pApp && id - ID_FILE_MRU_FIRST < m_pApp->RecentFiles().size();
    if (BarOfCommand(id)) return true;
    if (const int state = SwitchState(id, false); state >= 0) return state != 0;
    if (const int state = PieceCommandState(id); state >= 0) return state != 0;
    if (const CFrameCommand* row = FindFurtherCommand(id)) return row->m_pEnabled(*this, id);
    if (const int state = GradeBarCommandState(id, false); state >= 0) return state != 0;
    // Tool commands whose tool exists; commands whose subsystems have not
    // been built yet are disabled.
    CDesignView* view = View();
    return view && view->IsToolCommandEnabled(id);
}

bool CMainFrame::IsCommandChecked(UINT id) const {
    CDesignView* view = View();
    if (QToolBar* bar = BarOfCommand(id)) return bar->isVisible();
    // The paper range's item shows no check mark: F10 shows the band itself.
    if (id == ID_MATCH_ONE_SIZE) return g_MatchOneSize != 0;
    if (id == ID_SHOW_ONE_PIECE) return g_ShowOnePiece != 0;
    if (id == ID_PICK_SMALLEST_SEGMENT) return g_SelectSmallestSegment != 0;
    if (const int state = SwitchState(id, true); state >= 0) return state != 0;
    if (id == ID_SHOW_PRINT_FRAME) return view && view->IsPrintFrameShown();
    if (id == ID_STYLE_PICTURE_BAR)
        return GetFrameServices().isPictureBarShown && GetFrameServices().isPictureBarShown();
    // A mixed state (2) shows checked.
    if (id == ID_GRADE_EQUAL_AMPLITUDE || id == ID_GRADE_FIXED_SHAPE)
        return GradingMethodCommandState(CurrentSelectTool(), id) >= 1;
    if (const int state = GradeBarCommandState(id, true); state >= 0) return state != 0;
    return view && view->IsToolCommandChecked(id);
}

// ---------------------------------------------------------------- prompt line

void CMainFrame::SetStatusText(const std::string& text) {
    if (!m_pStatusBar || m_pStatusBar->GetCount() == 0) return;
    if (m_pStatusBar->GetPaneText(0) != text) m_pStatusBar->SetPaneText(0, text);
}

void CMainFrame::ShowWorkProgress(const std::string& text) {
    SetStatusText(text);
    if (m_pStatusBar) m_pStatusBar->repaint();
}

namespace {

// Whether a piece of that name in the style still lacks the copy on its
// border of that kind (a piece gone or renamed counts as lacking it).
bool SeamLineStillDropped(const CGStyle* style, const CSeamLineDrop& drop) {
    if (!style) return false;
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        const CGPattern* piece = style->GetNextPattern(pos);
        if (piece->m_strName != drop.m_strPiece) continue;
        for (int i = 0; i < piece->GetPrimitiveCount(); ++i) {
            const CGPPrimitive* p = piece->GetPrimitiveAt(i);
            const auto* outer = dynamic_cast<const CGBorder*>(p);
            const auto* inner = dynamic_cast<const CGInnerBorder*>(p);
            if (drop.m_bInner ? inner && inner->GetSeamLinePartner() : outer && outer->GetSeamLinePartner())
                return false;
        }
    }
    return true;
}

}  // namespace

void CMainFrame::ShowSeamLineDropNotice() {
    const std::vector<CSeamLineDrop> drops = std::exchange(m_seamLineDrops, {});
    const CGStyle* style = m_pDoc->HasStyle() ? m_pDoc->GetStyle() : nullptr;
    std::vector<std::string> names;
    for (const CSeamLineDrop& drop : drops) {
        const std::string name = "\"" + drop.m_strPiece + "\"";
        if (SeamLineStillDropped(style, drop) && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    if (names.empty()) return;
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    ShowNotice(FormatResString(IDS_SEAM_LINE_DROPPED, {list}));
}

void CMainFrame::ShowNotice(const std::string& text) {
    m_strNotice = text;
    m_nNoticePromptId = m_nPromptId;
    SetStatusText(m_strNotice);
}

void CMainFrame::ShowPrompt(UINT id) {
    // A notice (dropped seam lines, where an export or a plot went) stays
    // while the prompt it covers is asked for again (a tool repeats its prompt
    // as the pointer moves); the next step's prompt, or any other text shown
    // since, replaces it.
    if (!m_strNotice.empty()) {
        if (id == m_nNoticePromptId && m_pStatusBar && m_pStatusBar->GetPaneText(0) == m_strNotice) return;
        m_strNotice.clear();
    }
    if (id == IDS_IDLE_PROMPT && !m_pDoc->HasStyle()) {
        m_nPromptId = id;
        return;
    }
    std::string text;
    if (id == IDS_IDLE_PROMPT) {
        text = LoadResString(IDS_PIECE_COUNT) + std::to_string(m_pDoc->GetPatternCount()) + "   " +
               LoadResString(IDS_SHOWN_PIECE_COUNT) + std::to_string(m_pDoc->GetShownPatternCount());
    } else {
        // A command's string is its status text, then its tooltip.
        text = LoadResString(id);
        text.erase(std::min(text.find('\n'), text.size()));
    }
    const std::string current = m_pStatusBar ? m_pStatusBar->GetPaneText(0) : std::string();
    // The same prompt asked for again (each paint of the view asks) leaves
    // the prompt of a button under the pointer showing: it comes back when
    // the pointer leaves the button.
    if (id == m_nPromptId && m_bCommandPromptShown && current == m_strCommandPrompt) {
        m_strPromptBeforeHover = text;
        return;
    }
    m_nPromptId = id;
    SetStatusText(text);
}

void CMainFrame::RedrawBars() {
    // The rulers in the colours the settings may have changed.
    if (m_pViewArea) m_pViewArea->RefreshRulerPens();
    RefreshPieceListBar();
    if (CDesignView* view = View()) view->RedrawFromNothing();
    ApplyToolBarColor();
    // The settings boxes show the settings again (restored defaults, palette).
    if (m_pQuickBar)
        for (int i = 0; i < kQuickBarControlCount; ++i) ShowLineSettings(m_pQuickBar->GetControl(i));
    RequestCommandUpdate();
}

void CMainFrame::RebuildGrainLines() {
    MarkGrainLinesChanged(m_pDoc->GetStyle());
    RedrawBars();
}

bool CMainFrame::AskSaveModified() {
    if (!SaveChangesFirst()) return false;
    m_pDoc->SetModifiedFlag(0);
    return true;
}

bool CMainFrame::SaveChangesFirst() {
    if (!m_pDoc->IsModified()) return true;
    int answer = VLMessageBox(SaveQuestion(m_pDoc->ImportedFrom()), MB_YESNOCANCEL | MB_ICONQUESTION, m_strTitle);
    if (answer == IDCANCEL) return false;
    // A failed save keeps the work open: going on would lose it.
    if (answer == IDYES) return OnFileSave();
    return true;
}

bool CMainFrame::SaveBeforeImport() {
    if (!m_pDoc->IsModified()) return true;
    // Yes or No; the file dialog that follows cancels the import.
    if (VLMessageBox(SaveQuestion(m_pDoc->ImportedFrom()), MB_YESNO | MB_ICONQUESTION, m_strTitle) != IDYES) return true;
    // The plain save: a named design goes to its own file, an unnamed or
    // imported one asks for a name. A save cancelled or failed keeps the work
    // open: going on would lose it.
    return OnFileSave();
}

// ---------------------------------------------------------------- the document's host

void CMainFrame::ReactivateTool() {
    if (CDesignView* view = View()) view->ReactivateTool();
}

void CMainFrame::ResetAfterOpen() {
    if (CDesignView* view = View()) view->ResetAfterOpen();
    if (m_pCompareLength) m_pCompareLength->Update(nullptr);
    // The point-grading bar lays itself out anew for the style's sizes.
    RefreshAfterStyleChange();
    ShowPrompt(IDS_IDLE_PROMPT);
    OnUpdateFrameTitle();
}

void CMainFrame::RefreshAfterUndo() {
    // The style was replaced: the length comparison is emptied and the quick
    // alignment's points are gone; the grading bar follows when the undone
    // step changed the sizes.
    if (m_pCompareLength) m_pCompareLength->ResetTable();
    m_alignCycle.Clear();
    RefreshAfterSelectionChange();
    ShowPrompt(IDS_IDLE_PROMPT);
}

void CMainFrame::AddToRecentFiles(const std::string& path) {
    // A name Save has not written yet (an import, a renamed open) stays out.
    std::error_code error;
    if (m_pApp && std::filesystem::is_regular_file(std::filesystem::path(path), error)) m_pApp->AddToRecentFileList(path);
}

void CMainFrame::StepBackupDue() {
    // The change the push came before is done once the event that pushed it
    // returns; one posted call covers every push of that event. The modal
    // window open at the push is noted: a dialog the edit opens runs a loop
    // of its own, where the posted call must not write the style before its OK.
    if (m_bBackupPosted) return;
    m_pModalAtPush = QApplication::activeModalWidget();
    m_bBackupPosted = true;
    QMetaObject::invokeMethod(
        this, [this] { BackupOnceEditFinished(); }, Qt::QueuedConnection);
}

void CMainFrame::BackupOnceEditFinished() {
    // Finished: the dialogs the edit opened are closed (no modal window but
    // the push's own) and no button is held (a drag ends at its release).
    // Until then each time the loop goes idle it looks again; it waits for
    // events, so an open dialog costs nothing.
    QWidget* modal = QApplication::activeModalWidget();
    const bool finished = (!modal || modal == m_pModalAtPush) && QGuiApplication::mouseButtons() == Qt::NoButton;
    if (!finished) {
        if (!m_backupWait)
            m_backupWait = connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                                   [this] { BackupOnceEditFinished(); });
        return;
    }
    if (m_backupWait) disconnect(std::exchange(m_backupWait, {}));
    m_bBackupPosted = false;
    m_pDoc->BackupAfterChange();
    m_bBackupWatching = true;
    WatchForEditEnd();
}

namespace {

// Calls its function at each event of the program that ends an edit going on
// past its push: a mouse button's release (a click, a drag, a dialog's
// button) and Enter or Tab (a value typed into a grid or a box). Other keys
// type on: a value half typed is no finished edit.
class CEditEndWatch : public QObject {
public:
    CEditEndWatch(QObject* parent, std::function<void()> fn) : QObject(parent), m_fn(std::move(fn)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (EndsEdit(event)) m_fn();
        return QObject::eventFilter(watched, event);
    }

private:
    static bool EndsEdit(const QEvent* event) {
        if (event->type() == QEvent::MouseButtonRelease) return true;
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<const QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab;
    }
    std::function<void()> m_fn;
};

}  // namespace

void CMainFrame::WatchForEditEnd() {
    // An edit may go on past the event that pushed it: a point carried by the
    // cursor to the next click, a distance typed into the notch dialog that
    // stays open beside the work, ended with Enter or its button. The end of
    // each click, Enter or Tab has the style looked at once the edit is
    // finished: a change makes the length comparison measure again and, from
    // the first backup on, a change since the last backup makes one more due.
    // The watch is a filter on the events the program gets anyway: an idle
    // program runs nothing.
    if (m_pEditEndWatch) return;
    m_pEditEndWatch = new CEditEndWatch(this, [this] { LookForChangeOnceFinished(); });
    qApp->installEventFilter(m_pEditEndWatch);
}

void CMainFrame::LookForChangeOnceFinished() {
    // One look however many events end before the loop goes idle; it waits
    // while a dialog is open (the edit is its, until its OK) or a button is
    // held, and waits for events meanwhile.
    if (m_editEndLook) return;
    m_editEndLook =
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (QApplication::activeModalWidget() || QGuiApplication::mouseButtons() != Qt::NoButton) return;
            disconnect(std::exchange(m_editEndLook, {}));
            if (m_bBackupWatching) m_pDoc->BackupIfChangedSinceLast();
            RefreshComparisonIfChanged();
        });
}

void CMainFrame::RefreshComparisonIfChanged() {
    const CGStyle* style = m_pDoc->GetStyle();
    if (!style || !m_pCompareLength) return;
    const std::uint64_t change = style->GetChangeCount();
    if (style == m_pComparedStyle && change == m_nComparedChange) return;
    m_pComparedStyle = style;
    m_nComparedChange = change;
    // Every adjust tool, a drag as much as a typed offset, changes what is compared.
    if (m_pCompareLength->IsVisible() && !m_pCompareLength->Comparison().IsEmpty())
        m_pCompareLength->Update(m_pDoc->GetStyle());
}

CRect CMainFrame::GetShownPiecesBounds() {
    return ShownPiecesBounds(m_pDoc->GetStyle());
}

int CMainFrame::RunSaveCommand(bool saveAs) { return (saveAs ? OnFileSaveAs() : OnFileSave()) ? 1 : 0; }

std::string CMainFrame::AskSaveFileName(const std::string& current) {
    const std::string chosen = GetFileChooser().ChooseSaveFile(this, LoadResString(IDS_SAVE_AS_TITLE), current,
                                                               LoadResString(IDS_SAVE_AS_FILTER), kDesignFileExtension);
    const std::string path = WithDesignExtension(chosen);
    // The dialog asked about the name typed, which stays as it is; the name
    // the design is written to is asked about here.
    std::error_code error;
    if (path != chosen && std::filesystem::exists(std::filesystem::path(path), error) &&
        VLMessageBox(FormatResString(IDS_ASK_REPLACE_FILE, {path}), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
        return {};
    return path;
}

std::string CMainFrame::WithDesignExtension(const std::string& path) {
    // The bytes are a design file's whatever name was typed: a name ending in
    // another program's extension (".tks", ".dxf", ".old") gets ".gtz" after
    // it, so that no such file is overwritten and the design opens as one.
    if (path.empty()) return path;
    std::string folder, name, ext;
    SplitPath(path, &folder, &name, &ext);
    return ext == std::string(".") + kDesignFileExtension ? path : path + "." + kDesignFileExtension;
}

// ---------------------------------------------------------------- file commands

std::string CMainFrame::StartingPath() const {
    if (!g_LastFilePath.empty()) return g_LastFilePath;
    return m_strProgramFolder + "*.gtz";
}

std::string CMainFrame::LastFolder() const {
    const std::string start = g_LastFilePath.empty() ? GetDataRoot() : g_LastFilePath;
    return start.substr(0, start.find_last_of('/') + 1);
}

std::string CMainFrame::ImportStartPath() const {
    // Never the file itself: the dialog lists the folder's DXF files.
    return LastFolder() + "*.dxf";
}

bool CMainFrame::IsUnnamed(const std::string& path) {
    std::string folder, name, ext;
    SplitPath(path, &folder, &name, &ext);
    return path.empty() || name + ext == LoadResString(IDS_UNNAMED_FILE);
}

void CMainFrame::OnFileNew() {
    CDesignView* view = View();
    if (view) view->GetCurrentTool()->Reset();
    if (!AskSaveModified()) return;
    std::string folder, name, ext;
    SplitPath(StartingPath(), &folder, &name, &ext);
    // The document lets the tool go of the old style before it replaces it.
    m_pDoc->NewDocument();
    ShowStylePicture(std::string());
    m_pDoc->SetModifiedFlag(0);
    m_pDoc->SetPathName(folder + LoadResString(IDS_UNNAMED_FILE), false);
    if (view) view->ResetAfterOpen();
    // The length comparison named elements of the style that went.
    if (m_pCompareLength) m_pCompareLength->Update(nullptr);
    RefreshAfterStyleChange();
    ShowPrompt(IDS_IDLE_PROMPT);
    OnUpdateFrameTitle();
}

bool CMainFrame::OpenDocumentFile(const std::string& path) {
    // The document does the rest through its host (name, recent files, the
    // modified flag once the file has replaced the style, the view's reset);
    // a failure has been reported and changed nothing.
    if (!m_pDoc->OpenFile(path)) return false;
    ShowPrompt(IDS_IDLE_PROMPT);
    OnUpdateFrameTitle();
    return true;
}

void CMainFrame::OfferRecovery() {
    const CFrameServices& services = GetFrameServices();
    if (!services.chooseBackup) return;
    const std::string backup = services.chooseBackup();
    if (!backup.empty() && OpenDocumentFile(backup)) AfterRecovery();
}

void CMainFrame::AfterRecovery() {
    m_pDoc->MarkRecovered();
    OnUpdateFrameTitle();
    UpdateCommandStates();
}

void CMainFrame::OnFileOpen() {
    std::string start = StartingPath();
    if (!start.empty() && start.back() == '/') start += "*.gtz";
    if (!SaveChangesFirst()) return;
    std::string chosen = GetFileChooser().ChooseDesignFile(this, start, LoadResString(IDS_OPEN_FILTER));
    if (chosen.empty()) return;
    OpenDocumentFile(chosen);
}

void CMainFrame::OnImportASTM() {
    const std::string start = ImportStartPath();
    // The open work is saved first (or the user said No); a failed save stops here.
    if (!SaveBeforeImport()) return;
    CReadDXFFileDlg dialog(1, start, LoadResString(IDS_ASTM_IMPORT_FILTER));
    const int answer = CReadDXFFileDlg::HasView() ? dialog.DoModal() : RunQtReadDXFFileDlg(this, dialog);
    if (answer != IDOK || dialog.m_strPath.empty()) return;
    CASTMReader reader(dialog.m_strPath);
    reader.m_strScale = dialog.m_strScale;
    reader.m_bReadTexts = dialog.m_bReadTexts;
    reader.m_bBaseSizeOnly = dialog.m_bBaseSizeOnly;
    reader.m_bSeamAllowance = dialog.m_bSeamAllowance;
    ImportStyle(dialog.m_strPath, reader.Import(dialog.m_strPath) ? reader.TakeStyle() : nullptr,
                reader.Result(), reader.Warnings());
}

void CMainFrame::ImportStyle(const std::string& path, std::unique_ptr<CGStyle> style, const CReadResult& refusal,
                             const std::vector<std::string>& warnings) {
    if (!style) {
        // A refused file changes nothing: the open style, its name, its
        // modified flag and its undo lists stay. The next file dialog starts
        // where the user was looking, beside the refused file.
        if (!path.empty()) g_LastFilePath = path;
        VLMessageBox(refusal.Message(), MB_OK | MB_ICONWARNING, m_strTitle);
        return;
    }
    if (CDesignView* view = View()) view->GetCurrentTool()->Reset();
    m_pDoc->AdoptImportedStyle(std::move(style), path);
    if (m_pDoc->GetStyle()) ShowStylePicture(m_pDoc->GetStyle()->GetPictureFile());
    ShowPrompt(IDS_IDLE_PROMPT);
    OnUpdateFrameTitle();
    // What the reader had to leave out, said once.
    if (!warnings.empty()) {
        std::string text;
        for (const std::string& w : warnings) text += (text.empty() ? "" : "\r\n") + w;
        VLMessageBox(text, MB_OK | MB_ICONWARNING, m_strTitle);
    }
}

void CMainFrame::SaveCopy(const std::string& path) {
    if (!g_SaveCopyOnSave || g_SaveCopyFolder.empty()) return;
    std::string folder, name, ext;
    SplitPath(path, &folder, &name, &ext);
    // The copy's result does not stop the save itself.
    m_pDoc->SaveTo(g_SaveCopyFolder + name + ext, 1);
}

// A tool's working copies are hidden elements of the style until its step
// ends; the step is given up before a save, so that the file never holds them.
void CMainFrame::DropToolWorkingCopies() {
    if (CDesignView* view = View())
        if (CTKSTool* tool = view->GetCurrentTool(); tool && tool->HasWorkingCopies()) tool->Reset();
}

bool CMainFrame::OnFileSave() {
    DropToolWorkingCopies();
    std::string path = m_pDoc->GetPathName();
    // A converted style (an import) never overwrites a file of its name unasked.
    if (IsUnnamed(path) || m_pDoc->IsConverted()) return OnFileSaveAs();
    SaveCopy(path);
    if (!m_pDoc->SaveTo(path, 1)) return false;
    m_pDoc->SetModifiedFlag(0);
    OnUpdateFrameTitle();
    return true;
}

bool CMainFrame::OnFileSaveAs() {
    DropToolWorkingCopies();
    std::string suggestion = m_pDoc->GetPathName();
    std::string folder, name, ext;
    SplitPath(suggestion, &folder, &name, &ext);
    // An unnamed document suggests the style's name in its folder; the name
    // comes from the file, so it cannot name another folder.
    const CGStyle* style = m_pDoc->GetStyle();
    if (IsUnnamed(suggestion) && style && !style->GetStyleName().empty()) {
        std::string styleName = style->GetStyleName();
        std::replace(styleName.begin(), styleName.end(), '/', '_');
        suggestion = folder + styleName + ext;
    }
    if (suggestion.find('*') != std::string::npos) suggestion.clear();
    std::string initial = suggestion;
    if (g_FixedSaveFolderOnly && !g_FixedSaveFolder.empty()) {
        SplitPath(suggestion, &folder, &name, &ext);
        initial = g_FixedSaveFolder + name + ext;
    }
    std::string chosen = AskSaveFileName(initial);
    if (chosen.empty()) return false;
    SaveCopy(chosen);
    // A failed save keeps the old name and the modified flag.
    if (!m_pDoc->SaveTo(chosen, 1)) return false;
    m_pDoc->SetPathName(chosen, true);
    m_pDoc->SetModifiedFlag(0);
    m_pDoc->SetConverted(0);
    OnUpdateFrameTitle();
    return true;
}

void CMainFrame::OnUpdateFrameTitle() {
    std::string path = m_pDoc->GetPathName();
    if (path.find('*') != std::string::npos) path.clear();
    // An unnamed style is no file yet: its folder (where Save As starts, the
    // program's own at first) would say it lies there.
    else if (!path.empty() && IsUnnamed(path)) path = LoadResString(IDS_UNNAMED_FILE);
    // An imported style goes by the file it came from until it is saved: the
    // name its save suggests may be a design's on the disk.
    const std::string imported = m_pDoc->ImportedFrom();
    if (!imported.empty()) path = FormatResString(IDS_IMPORTED_TITLE, {imported});
    std::string title = m_strTitle;
    if (m_pDoc->HasStyle()) title += " - [" + path + "]";
    setWindowTitle(QString::fromStdString(title));
}

void CMainFrame::RestartAutosaveTimer() {
    m_autosaveTimer.stop();
    if (const int minutes = AutosaveTimerMinutes()) m_autosaveTimer.start(std::min(minutes, 24 * 60) * 60000);
}

void CMainFrame::OnTimer(int id) {
    if (id != kAutosaveTimerId) return;
    // A save in progress (its message box runs the event loop) skips this tick
    // rather than writing the style it is writing.
    if (m_pDoc->GetSaveBusy() > 0 || !m_pDoc->IsModified()) return;
    std::string path = m_pDoc->GetPathName();
    std::string folder, name, ext;
    SplitPath(path, &folder, &name, &ext);
    // Only the extension changes, and only of a ".gtz" file; the copy is
    // not remembered as the last file. The save applies the fixed-folder
    // rule; the copy keeps the preview the style already holds.
    // An untitled or converted style (new, imported, recovered) has no folder
    // of its own: its per-step backups keep it, never a copy beside other files.
    if (ext != ".gtz" || IsUnnamed(path) || m_pDoc->IsConverted()) return;
    m_pDoc->SetWritePreview(0);
    m_pDoc->SaveTo(folder + name + ".bak", 0);
    m_pDoc->SetWritePreview(1);
}

// ---------------------------------------------------------------- placement, closing

WINDOWPLACEMENT CMainFrame::GetWindowPlacement() const {
    WINDOWPLACEMENT wp;
    wp.length = sizeof(WINDOWPLACEMENT);
    wp.flags = isMaximized() ? WPF_RESTORETOMAXIMIZED : 0;
    wp.showCmd = isMinimized() ? SW_SHOWMINIMIZED : isMaximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    wp.ptMinPosition = CPoint(-1, -1);
    wp.ptMaxPosition = CPoint(-1, -1);
    QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
    wp.rcNormalPosition = CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    return wp;
}

void CMainFrame::RestoreWindowPlacement() {
    WINDOWPLACEMENT wp;
    // The bar layout is applied only together with a placement.
    if (!m_pProfile || !ReadWindowPlacement(*m_pProfile, &wp, kPlacementSection, kPlacementKey)) return;
    const CRect& r = wp.rcNormalPosition;
    if (!r.IsRectEmpty()) setGeometry(r.left, r.top, r.Width(), r.Height());
    // A window closed while minimized comes back maximized.
    m_bShowMaximized = wp.showCmd == SW_SHOWMAXIMIZED || wp.showCmd == SW_SHOWMINIMIZED ||
                       (wp.flags & WPF_RESTORETOMAXIMIZED);
    std::string state = m_pProfile->GetProfileString(kBarStateSection, kBarStateKey);
    // Bars that no longer exist are skipped by the restore.
    if (!state.empty()) restoreState(QByteArray::fromBase64(QByteArray::fromStdString(state)));
}

bool CMainFrame::OnClose() {
    if (m_pDoc->GetSaveBusy() >= 1) return false;
    if (!AskSaveModified()) return false;
    if (m_pProfile) {
        WriteWindowPlacement(*m_pProfile, GetWindowPlacement(), kPlacementSection, kPlacementKey);
        m_pProfile->WriteProfileString(kBarStateSection, kBarStateKey, saveState().toBase64().toStdString());
    }
    std::string error;
    if (!WriteConfig(&error)) VLMessageBox(error, MB_OK | MB_ICONWARNING);
    return true;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (OnClose()) event->accept();
    else event->ignore();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        for (const QUrl& url : event->mimeData()->urls())
            if (url.isLocalFile()) {
                event->acceptProposedAction();
                return;
            }
    }
    event->ignore();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile()) continue;
        event->acceptProposedAction();
        // The document's own question, naming the file the changes go to.
        if (m_pDoc->ConfirmSaveModified()) OpenDocumentFile(url.toLocalFile().toStdString());
        return;
    }
}

COLORREF CMainFrame::GetSizeColorByName(const std::string& name) { return ReadSizeColor(name); }
