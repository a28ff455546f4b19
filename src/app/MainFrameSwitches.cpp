// The frame's view switches: commands that flip a program-wide switch which
// the drawing, picking and tools read later, with what each does after the
// flip and how its menu item and button show it; the match-one-size pane
// (F11) and the all-sizes-or-base-size command (F4).
#include "app/MainFrame.h"

#include "app/DesignView.h"
#include "platform/MessageReporter.h"
#include "platform/QtResourceStrings.h"
#include "platform/ResourceStrings.h"
#include "settings/CommandIds.h"
#include "settings/ConfigFile.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "widgets/FlyoutToolBar.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "sizes/ui/GradeBar.h"
#include "tools/TKSTool.h"
#include "widgets/HelpVideo.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr UINT IDB_MATCH_ONE_SIZE_OFF = 673;
constexpr UINT IDB_MATCH_ONE_SIZE_ON = 674;

const CViewSwitch kSwitches[] = {
    {ID_VIEW_RULERS, &g_ShowRulers, CViewSwitch::kLayout, CViewSwitch::kCheck},
    {ID_VIEW_PIECE_LIST, &g_ShowPieceList, CViewSwitch::kLayout, CViewSwitch::kCheck},
    {ID_SHOW_DRAFTING, &g_ShowDrafting, CViewSwitch::kRepaint, CViewSwitch::kStyleCheck},
    {ID_SHOW_PIECES, &g_ShowPieces, CViewSwitch::kBars, CViewSwitch::kStyleCheck},
    {ID_SHOW_ASSIST_LINES, &g_ShowAssistLines, CViewSwitch::kBars, CViewSwitch::kStyleCheck},
    {ID_SHOW_TEMP_ASSIST_LINES, &g_ShowTempAssistLines, CViewSwitch::kBars, CViewSwitch::kStyleCheck},
    {ID_SHOW_GRADE_POINTS, &g_ShowGradePoints, CViewSwitch::kRepaint, CViewSwitch::kNone},
    {ID_SHOW_NON_GRADE_POINTS, &g_ShowNonGradePoints, CViewSwitch::kRepaint, CViewSwitch::kNone},
    {ID_FILL_PIECES, &g_FillPieces, CViewSwitch::kRepaint, CViewSwitch::kNone},
    {ID_SHOW_SEAM_LINES, &g_ShowSeamLines, CViewSwitch::kRepaint, CViewSwitch::kNone},
    {ID_SHOW_CHORD_HEIGHT, &g_ShowChordHeight, CViewSwitch::kRepaint, CViewSwitch::kNone},
    {ID_SHOW_SEGMENT_LENGTHS, &g_ShowSegmentLengths, CViewSwitch::kRepaint, CViewSwitch::kNone},
    {ID_SHOW_STITCH_LINES, &g_ShowStitchLines, CViewSwitch::kBars, CViewSwitch::kCheck},
    {ID_SHOW_QUILT_LINES, &g_ShowQuiltLines, CViewSwitch::kBars, CViewSwitch::kCheck},
    {ID_SHOW_REFERENCE_LINES, &g_ShowReferenceLines, CViewSwitch::kBars, CViewSwitch::kCheck},
    {ID_SHOW_SEAM_AMOUNT, &g_ShowSeamAmount, CViewSwitch::kBars, CViewSwitch::kNone},
    {ID_SHOW_GRADE_NOTES, &g_ShowGradeNotes, CViewSwitch::kRepaint, CViewSwitch::kCheck},
    {ID_SHOW_VARIABLE_NOTES, &g_ShowVariableNotes, CViewSwitch::kBars, CViewSwitch::kStyleCheck},
    {ID_USE_SIZE_DIALOG, &g_UseSizeDialog, CViewSwitch::kNothing, CViewSwitch::kCheck},
    {ID_USE_POINT_OFFSET_DIALOG, &g_UsePointOffsetDialog, CViewSwitch::kNothing, CViewSwitch::kCheck},
    {ID_PLAY_DEMONSTRATION, &g_DemoMode, CViewSwitch::kNothing, CViewSwitch::kCheck},
};

// The mode's picture: a size tag, filled while one size is matched.
QPixmap MatchOneSizePicture(UINT bitmapId) {
    QPixmap picture(10, 14);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.setBrush(bitmapId == IDB_MATCH_ONE_SIZE_ON ? QColor(Qt::darkBlue) : QColor(Qt::transparent));
    painter.drawRect(1, 2, 7, 9);
    return picture;
}

}  // namespace

const std::vector<CViewSwitch>& ViewSwitches() {
    static const std::vector<CViewSwitch> table(std::begin(kSwitches), std::end(kSwitches));
    return table;
}

const CViewSwitch* FindViewSwitch(UINT id) {
    for (const CViewSwitch& row : kSwitches)
        if (row.m_nId == id) return &row;
    return nullptr;
}

bool CMainFrame::RunSwitchCommand(UINT id) {
    const CViewSwitch* row = FindViewSwitch(id);
    if (!row) return false;
    if (SwitchState(id, false) == 0) return true;
    *row->m_pValue = *row->m_pValue ? 0 : 1;
    switch (row->m_nAfter) {
    case CViewSwitch::kLayout:
        if (m_pViewArea) m_pViewArea->ShowRulers(g_ShowRulers != 0);
        RefreshPieceListBar();
        // The rulers' setting goes to the settings file at once: the next
        // start shows them as left, however this run ends.
        if (id == ID_VIEW_RULERS) {
            std::string error;
            if (!WriteConfig(&error)) VLMessageBox(error, MB_OK | MB_ICONWARNING);
        }
        break;
    case CViewSwitch::kRepaint:
        if (CDesignView* view = View()) view->RedrawAll();
        break;
    case CViewSwitch::kBars: RedrawBars(); break;
    case CViewSwitch::kNothing: break;
    }
    if (id == ID_PLAY_DEMONSTRATION) {
        // Over the bars the pointer shows that a press plays a video.
        CFlyoutToolBar::ShowModeCursorOnEveryBar();
        if (g_DemoMode) ShowDemoModeNotice();
    }
    return true;
}

void CMainFrame::ShowDemoModeNotice() {
    ShowNotice(HelpVideosInstalled() ? LoadResString(IDS_DEMO_MODE_ON)
                                     : FormatResString(IDS_DEMO_MODE_NO_VIDEOS, {HelpVideoFolder()}));
}

void CMainFrame::ShowMissingVideoNotice(UINT command, const std::string& path) {
    // The command by the name its button's tip gives.
    const std::string text = LoadResString(command);
    const std::size_t br = text.find('\n');
    const std::string name = br == std::string::npos ? text : text.substr(br + 1);
    ShowNotice(FormatResString(IDS_DEMO_VIDEO_MISSING, {name.empty() ? std::to_string(command) : name, path}));
    // The mode has ended: its button shows it at once.
    RequestCommandUpdate();
}

int CMainFrame::SwitchState(UINT id, bool checked) const {
    const CViewSwitch* row = FindViewSwitch(id);
    if (!row) return -1;
    if (checked) return row->m_nUpdate == CViewSwitch::kNone ? 0 : *row->m_pValue != 0;
    if (row->m_nUpdate != CViewSwitch::kStyleCheck) return 1;
    if (!m_pDoc->HasStyle()) return 0;
    // The temporary assistant lines' tool keeps them hidden while it works.
    if (id == ID_SHOW_TEMP_ASSIST_LINES)
        if (CDesignView* view = View(); view && view->GetCurToolCmd() == ID_TOOL_TEMP_ASSIST) return 0;
    return 1;
}

// ---------------------------------------------------------------- F11, F4

void CMainFrame::MakeMatchOneSizePane() {
    // The pane holds the mode's picture; made at creation and made anew by
    // every switch of the mode.
    auto* picture = new QLabel(QStringLiteral("A"), m_pStatusBar);
    picture->setAlignment(Qt::AlignCenter);
    const UINT bitmap = g_MatchOneSize ? IDB_MATCH_ONE_SIZE_ON : IDB_MATCH_ONE_SIZE_OFF;
    picture->setPixmap(MatchOneSizePicture(bitmap));
    picture->setProperty("bitmap", bitmap);
    picture->setObjectName(QStringLiteral("c%1").arg(ID_PANE_MATCH_ONE_SIZE));
    m_pStatusBar->AddPane(ID_PANE_MATCH_ONE_SIZE, 1);
    const int index = m_pStatusBar->CommandToIndex(ID_PANE_MATCH_ONE_SIZE);
    UINT paneId, style;
    int width;
    m_pStatusBar->GetPaneInfo(index, &paneId, &style, &width);
    m_pStatusBar->SetPaneInfo(index, paneId, style, 12);
    m_pStatusBar->AddPaneControl(picture, ID_PANE_MATCH_ONE_SIZE, true);
    m_pStatusPicture = picture;
}

void CMainFrame::OnMatchOneSize() {
    if (!m_pStatusBar) return;
    m_pStatusBar->RemovePane(ID_PANE_MATCH_ONE_SIZE);
    m_pStatusPicture = nullptr;
    g_MatchOneSize = g_MatchOneSize ? 0 : 1;
    MakeMatchOneSizePane();
}

void CMainFrame::OnAllOrBaseSize() {
    CGStyle* style = m_pDoc->GetStyle();
    if (!style || style->GetSizeCount() == 0) return;
    const int base = style->GetBaseSizeIndex();
    bool otherShown = false;
    for (int i = 0; i < style->GetSizeCount(); ++i)
        if (i != base && style->GetSize(i)->IsShown()) otherShown = true;
    for (int i = 0; i < style->GetSizeCount(); ++i) style->GetSize(i)->SetShown(otherShown ? i == base : 1);
    if (m_gradeBar) m_gradeBar->RefreshFromSelection(1);
    if (CDesignView* view = View()) view->RedrawAll();
}
