// The frame's toolbars: one action per command shared by the menu, the keys,
// the bars, the group popups and the tool panel; the one refresh of their
// states; the quick, design, pattern and grading toolbars with their tool
// groups, the five custom toolbars and the right-button tool panel.
#include "app/MainFrame.h"

#include "app/CommandRoads.h"
#include "app/DesignView.h"
#include "app/FrameServices.h"
#include "app/document/Backups.h"
#include "data/ui/FileChooser.h"
#include "data/ui/SafeRecoveryDlg.h"
#include "digitize/photo/ui/PhotoRecognizeDlg.h"
#include "data/ui/StylePictureBar.h"
#include "platform/QtResourceStrings.h"
#include "platform/ResourceStrings.h"
#include "settings/CommandIds.h"
#include "settings/CustomBar.h"
#include "settings/FixedToolBars.h"
#include "settings/ToolCommandBitmaps.h"
#include "settings/ViewSettings.h"
#include "sizes/ui/GradeBarWindow.h"
#include "tools/select/GradeBarLink.h"
#include "tools/select/SelectTool.h"
#include "widgets/FlyoutToolBar.h"
#include "widgets/HelpVideo.h"
#include "widgets/QuickToolBar.h"
#include "widgets/ToolGroupPopup.h"
#include "widgets/ToolImages.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

#include <cmath>

namespace {

// The mixed state of a grading-method button: half of its picture covered.
QIcon MixedStateIcon(const QIcon& base) {
    QPixmap picture = base.isNull() ? QPixmap(kToolImageWidth, kToolImageHeight)
                                    : base.pixmap(QSize(kToolImageWidth, kToolImageHeight));
    if (base.isNull()) picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.drawRect(8, 6, 11, 11);
    painter.fillRect(9, 7, 5, 10, Qt::black);
    painter.end();
    return QIcon(picture);
}

QColor ColorOf(COLORREF color) {
    return QColor::fromRgb(RgbOfColorRef(color));
}

}  // namespace

// ---------------------------------------------------------------- actions

QAction* CMainFrame::CommandAction(UINT id) {
    if (const auto it = m_commandActions.find(id); it != m_commandActions.end()) return it->second;
    auto* action = new QAction(this);
    action->setData(id);
    action->setObjectName(QStringLiteral("c%1").arg(id));
    connect(action, &QAction::triggered, this, [this, id] {
        if (IsCommandEnabled(id)) RunCommand(id);
        UpdateCommandStates();
    });
    m_commandActions.emplace(id, action);
    ApplyCommandTexts(id, action);
    // A new action shows its command's state from the start.
    if (m_bCreated && id != ID_FILE_MRU_FIRST) {
        action->setEnabled(IsCommandEnabled(id));
        action->setCheckable(IsCommandChecked(id));
        action->setChecked(action->isCheckable());
    }
    return action;
}

void CMainFrame::ApplyCommandTexts(UINT id, QAction* action) {
    const QString text = LoadResQString(id);
    const qsizetype br = text.indexOf(QLatin1Char('\n'));
    const QString tip = br < 0 ? text : text.mid(br + 1);
    action->setToolTip(tip);
    action->setStatusTip(br < 0 ? text : text.left(br));
    if (!action->property("menuText").toBool()) action->setText(tip);
    action->setIcon(CommandIcon(id, false));
    ApplyMenuEntryPrompt(action);
}

void CMainFrame::ApplyMenuEntryPrompt(QAction* action) {
    // A menu entry whose command has no prompt of its own shows its menu
    // text in the prompt pane while it is highlighted, by key or pointer,
    // instead of leaving the prompt before it there as if nothing were chosen.
    if (!action->property("menuText").toBool()) return;
    const QString prompt = LoadResQString(action->data().toUInt());
    if (prompt.section(QLatin1Char('\n'), 0, 0).isEmpty())
        action->setStatusTip(QString::fromStdString(ShownMenuText(action->text().toStdString())));
}

QIcon CMainFrame::CommandIcon(UINT id, bool marked) {
    const auto key = std::make_pair(id, marked);
    if (const auto it = m_commandIcons.find(key); it != m_commandIcons.end()) return it->second;
    const UINT bitmap = FindCommandBitmap(id);
    QIcon icon;
    if (bitmap) {
        const QString text = LoadResQString(id);
        const qsizetype br = text.indexOf(QLatin1Char('\n'));
        icon = MakeToolIcon(DrawToolBitmap(bitmap, br < 0 ? text : text.mid(br + 1)), marked);
    }
    m_commandIcons.emplace(key, icon);
    return icon;
}

void CMainFrame::RetranslateCommandActions() {
    m_commandIcons.clear();
    for (const auto& [id, action] : m_commandActions) ApplyCommandTexts(id, action);
    for (CFlyoutToolBar* bar : {m_pDesignBar, m_pPatternBar, m_pGradingBar})
        if (bar) bar->BuildGroups();
    // The quick bar keeps its boxes of the line settings, showing the settings.
    if (m_pQuickBar) {
        m_pQuickBar->RebuildGroupsKeepingControls();
        for (int i = 0; i < kQuickBarControlCount; ++i) ShowLineSettings(m_pQuickBar->GetControl(i));
    }
    if (m_pQuickBar) m_pQuickBar->setWindowTitle(LoadResQString(FixedToolBar(kQuickToolBar).m_nTitleId));
    if (m_pDesignBar) m_pDesignBar->setWindowTitle(LoadResQString(FixedToolBar(kDesignToolBar).m_nTitleId));
    if (m_pPatternBar) m_pPatternBar->setWindowTitle(LoadResQString(FixedToolBar(kPatternToolBar).m_nTitleId));
    if (m_pGradingBar) m_pGradingBar->setWindowTitle(LoadResQString(FixedToolBar(kGradingToolBar).m_nTitleId));
    if (m_bCreated) {
        RebuildCustomToolBars();
        BuildToolPanel();
    }
    UpdateCommandStates();
}

void CMainFrame::UpdateCommandStates() {
    ++m_nCommandUpdates;
    m_commandUpdateTimer.stop();
    for (const auto& [id, action] : m_commandActions) {
        if (id == ID_FILE_MRU_FIRST) continue;  // the recent files' placeholder
        const bool enabled = IsCommandEnabled(id);
        const bool checked = IsCommandChecked(id);
        if (action->isEnabled() != enabled) action->setEnabled(enabled);
        if (action->isCheckable() != checked) action->setCheckable(checked);
        if (action->isChecked() != checked) action->setChecked(checked);
    }
    UpdateGradingMethodButtons();
    UpdateGradeBarButtons();
    // Tools add and remove pieces and change their outlines.
    RefreshPieceListBar();
}

void CMainFrame::RequestCommandUpdate() {
    if (!m_commandUpdateTimer.isActive()) m_commandUpdateTimer.start();
}

void CMainFrame::UpdateGradingMethodButtons() {
    for (UINT id : {ID_GRADE_EQUAL_AMPLITUDE, ID_GRADE_FIXED_SHAPE}) {
        const auto it = m_commandActions.find(id);
        if (it == m_commandActions.end()) continue;
        QAction* action = it->second;
        const int state = GradingMethodCommandState(CurrentSelectTool(), id);
        const int shown = state < 0 ? 0 : state;
        if (action->property("checkState").isValid() && action->property("checkState").toInt() == shown) continue;
        action->setIcon(shown == 2 ? MixedStateIcon(CommandIcon(id, false)) : CommandIcon(id, false));
        action->setProperty("checkState", shown);
    }
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // What the user does may change what the commands can do; the refresh
    // follows each press, release and key, and nothing else wakes it.
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        if (m_bCreated) RequestCommandUpdate();
        break;
    default: break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- bars

QToolBar* CMainFrame::BarOfCommand(UINT id) const {
    QToolBar* const fixed[kFixedToolBarCount] = {m_pQuickBar, m_pDesignBar, m_pPatternBar, m_pGradingBar};
    for (int i = 0; i < kFixedToolBarCount; ++i)
        if (FixedToolBar(EFixedToolBar(i)).m_nId == id) return fixed[i];
    for (int i = 0; i < kCustomBarCount; ++i)
        if (kCustomBarCommands[i] == id) return m_pCustomBars[i];
    return nullptr;
}

void CMainFrame::FillGroups(CFlyoutToolBar* bar, const std::vector<std::vector<UINT>>& groups) {
    std::vector<UINT> commands;
    bar->ClearGroups();
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (UINT id : groups[g]) {
            commands.push_back(id);
            bar->AddToGroup(int(g), id);
        }
    bar->SetCommands(commands);
    bar->BuildGroups();
}

CFlyoutToolBar* CMainFrame::MakeBar(CFlyoutToolBar* bar, UINT barId, UINT titleId, Qt::ToolBarArea area,
                                    Qt::ToolBarAreas allowed) {
    bar->setObjectName(QStringLiteral("bar%1").arg(barId));
    if (titleId) bar->setWindowTitle(LoadResQString(titleId));
    bar->setAllowedAreas(allowed);
    bar->SetBarColor(ColorOf(g_ToolBarColor));
    addToolBar(area, bar);
    return bar;
}

std::function<QAction*(UINT)> CMainFrame::BarActions() {
    return [this](UINT id) { return CommandAction(id); };
}

std::function<QIcon(UINT)> CMainFrame::BarMarkedIcons() {
    return [this](UINT id) { return CommandIcon(id, true); };
}

bool CMainFrame::CreateQuickToolBar() {
    m_pQuickBar = new CQuickToolBar(QString(), BarActions(), BarMarkedIcons(), this);
    const CFixedToolBar& fixed = FixedToolBar(kQuickToolBar);
    MakeBar(m_pQuickBar, fixed.m_nId, fixed.m_nTitleId, Qt::TopToolBarArea, Qt::TopToolBarArea);
    FillGroups(m_pQuickBar, fixed.m_groups);
    // The boxes of the settings of new lines; the curve-shape and output
    // boxes only while the line colour and type tool wants them.
    for (int i = 0; i < 3; ++i) m_pQuickBar->CreateControl(i);
    m_pQuickBar->RemoveControl(3);
    m_pQuickBar->RemoveControl(4);
    ApplyToolBarColor();
    return true;
}

void CMainFrame::ApplyToolBarColor() {
    // The bars and docks in the toolbar colour; the colour pages and themes
    // change it while the program runs (RedrawBars comes here), so only a
    // changed colour touches the palettes.
    const QColor color = ColorOf(g_ToolBarColor);
    if (palette().color(QPalette::Window) != color) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, color);
        setPalette(pal);
    }
    for (CFlyoutToolBar* bar : {static_cast<CFlyoutToolBar*>(m_pQuickBar), m_pDesignBar, m_pPatternBar, m_pGradingBar,
                                m_pCustomBars[0], m_pCustomBars[1], m_pCustomBars[2], m_pCustomBars[3],
                                m_pCustomBars[4]})
        if (bar && bar->palette().color(QPalette::Window) != color) bar->SetBarColor(color);
}

CFlyoutToolBar* CMainFrame::MakeToolGroupBar(const CFixedToolBar& fixed) {
    // Each fixed bar gets a column of its own: stacked in one column they
    // would hide most of their groups behind the extension arrow.
    if (m_pDesignBar || m_pPatternBar || m_pGradingBar) addToolBarBreak(Qt::LeftToolBarArea);
    CFlyoutToolBar* bar = MakeBar(new CFlyoutToolBar(QString(), BarActions(), BarMarkedIcons(), this), fixed.m_nId,
                                  fixed.m_nTitleId, Qt::LeftToolBarArea, Qt::LeftToolBarArea | Qt::RightToolBarArea);
    FillGroups(bar, fixed.m_groups);
    return bar;
}

bool CMainFrame::CreateDesignToolBar() {
    m_pDesignBar = MakeToolGroupBar(FixedToolBar(kDesignToolBar));
    return true;
}

bool CMainFrame::CreatePatternToolBar() {
    m_pPatternBar = MakeToolGroupBar(FixedToolBar(kPatternToolBar));
    return true;
}

bool CMainFrame::CreateGradingToolBar() {
    m_pGradingBar = MakeToolGroupBar(FixedToolBar(kGradingToolBar));
    return true;
}

bool CMainFrame::CreateCustomToolBars() {
    for (int i = 0; i < kCustomBarCount; ++i)
        m_pCustomBars[i] = MakeBar(new CFlyoutToolBar(QString::fromStdString(g_CustomBarNames[i]), BarActions(),
                                                      BarMarkedIcons(), this),
                                   kCustomBarCommands[i], 0, Qt::TopToolBarArea, Qt::AllToolBarAreas);
    return true;
}

bool CMainFrame::RebuildCustomToolBars() {
    for (int i = 0; i < kCustomBarCount; ++i) {
        CFlyoutToolBar* bar = m_pCustomBars[i];
        if (!bar) return false;
        // Each command its own group; a command that is no tool keeps its
        // place as a blank button.
        const CArray<UINT>& list = g_CustomCommandLists[i + 1];
        std::vector<UINT> commands;
        bar->ClearGroups();
        for (UINT id : list) {
            const UINT shown = IsToolBitmapCommand(id) ? id : 0;
            bar->AddToGroup(int(commands.size()), shown);
            commands.push_back(shown);
        }
        bar->SetCommands(commands);
        // A floating bar stays where it floats; a docked one keeps its side.
        const bool floating = bar->isFloating();
        const QPoint at = bar->pos();
        bar->BuildGroups();
        bar->setWindowTitle(QString::fromStdString(g_CustomBarNames[i]));
        bar->adjustSize();
        if (floating) bar->move(at);
    }
    return true;
}

bool CMainFrame::BuildToolPanel() {
    const CArray<UINT>& list = g_CustomCommandLists[0];
    const int n = int(list.GetSize());
    if (n == 0) return false;
    const int columns = std::max(1, int(std::lround(std::sqrt(double(n)))));
    const int rows = (n + columns - 1) / columns;
    if (!m_pToolPanel) {
        m_pToolPanel = new CToolGroupPopup(kPopupRowRight, QRect(100, 100, 35, 30), this);
        m_pToolPanel->setObjectName(QStringLiteral("ToolPanel"));
    }
    m_pToolPanel->SetPanelSize(QSize(kToolButtonWidth * columns + 12, kToolButtonHeight * rows + 12));
    std::vector<QAction*> actions;
    for (UINT id : list)
        if (IsToolBitmapCommand(id)) actions.push_back(CommandAction(id));
    CToolGroupPopupBar& strip = m_pToolPanel->Bar();
    strip.SetButtons(actions);
    // Rows of c: the wrap flags only on buttons that exist.
    for (int k = 0; k < strip.GetButtonCount(); ++k) strip.SetWrap(k, (k + 1) % columns == 0);
    return true;
}

void CMainFrame::ShowToolPanel(const QPoint& screen) {
    if (m_pToolPanel && !g_CustomCommandLists[0].IsEmpty()) m_pToolPanel->ShowAt(screen);
}

bool CMainFrame::HasDesignView() const { return View() != nullptr; }

void CMainFrame::SendToDesignView(UINT command) { OnCommand(command); }

void CMainFrame::SetFocusOnHover(BOOL on) {
    if (CDesignView* view = View()) view->SetFocusOnHover(on);
}

void CMainFrame::EnterInDesignView() {
    CDesignView* view = View();
    if (!view) return;
    view->setFocus(Qt::OtherFocusReason);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(view, &enter);
}

void CMainFrame::ShowLineStyleCombos(bool show) {
    if (!m_pQuickBar) return;
    for (int i : {3, 4}) {
        if (show) m_pQuickBar->CreateControl(i);
        else m_pQuickBar->RemoveControl(i);
    }
}

void CMainFrame::CreateStylePictureBar() {
    m_pStylePictureBar = new CStylePictureBarWnd(this);
    CFrameServices& services = GetFrameServices();
    services.isPictureBarShown = [this] { return m_pStylePictureBar->isVisible(); };
    // The window floats over the work area's top-left corner, its title bar
    // included, where the frame is at the moment it opens: never over the
    // menus and toolbars, nor at the screen's corner away from the frame.
    services.showPictureBar = [this](bool show) {
        if (show && !m_pStylePictureBar->isVisible()) m_pStylePictureBar->move(m_pViewArea->mapToGlobal(QPoint(0, 0)));
        m_pStylePictureBar->setVisible(show);
    };
    // Safe recovery lists the backups of the recovery index, each with the
    // date and time it was written.
    services.chooseBackup = [] {
        CRestoreIndex index;
        index.Read(GetRestoreIndexPath());
        std::vector<std::pair<std::string, std::string>> backups;
        for (const CRestoreEntry& entry : index.m_entries) backups.emplace_back(RecoveryPointTime(entry), entry.m_strPath);
        CSafeRecoveryDlg dlg(std::move(backups));
        return dlg.DoModal() == IDOK ? dlg.m_strPath : std::string();
    };
    services.photoDigitizing = [this] { RunPhotoDigitizing(); };
}

void CMainFrame::RunPhotoDigitizing() {
    // The design tool's unfinished step goes first: the pieces made join the
    // style under one undo entry of their own.
    if (CDesignView* view = View()) view->OnCancel();
    DropToolWorkingCopies();
    CPhotoRecognizeDlg dlg(this, [](QWidget* parent, const std::string& initial, const std::string& filter) {
        return GetFileChooser().ChooseOpenFiles(parent, initial, filter);
    });
    dlg.exec();
    if (!dlg.MadePieces().empty()) m_pDoc->SetModifiedFlag(1);
    SyncPieceList(0, m_pDoc->GetStyle());
    RefreshPieceListBar();
    if (CDesignView* view = View()) view->InvalidateView();
}

void CMainFrame::ShowStylePicture(const std::string& pictureFile) {
    if (m_pStylePictureBar) m_pStylePictureBar->ShowPicture(pictureFile);
}
