// The design view's core: its making, the tool switch, the services it gives the tools, and the area around it.
#include "app/DesignView.h"

#include "app/MainFrame.h"
#include "app/ToolCursors.h"
#include "data/ui/RulerView.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"
#include "platform/QtPrinterPage.h"
#include "settings/Settings.h"
#include "template/TplStyle.h"
#include "tooldialogs/ui/ToolDialogViews.h"
#include "tools/ToolCatalog.h"

#include <QBoxLayout>
#include <QCursor>
#include <QGridLayout>
#include <QScrollBar>
#include <QSurfaceFormat>
#include <QTimer>

#include <algorithm>

#include <malloc.h>

CDesignView* g_DesignView = nullptr;

namespace {

constexpr int kCursorEveryTool = 617;

// The allocator's thresholds fixed, once for the process. Left to itself it
// raises the trim threshold to twice the largest block it had mapped on its
// own and then freed (a band worker's framebuffer, a large style's frame
// record: megabytes each), so every thread's arena kept 10-30 MB of free
// memory at its top that it never handed back (malloc_trim leaves the top of
// an arena other than the first alone): 110-130 MB resident after a small
// style replaced a large one (style memory bench). A free top past 4 MB now
// goes back (past 1 MB gave back no more; past 16 MB most of the gain was
// lost). Blocks under 32 MB (where the allocator's own raising ended up) come
// from the arenas: mapping each from 1 MB up cost a large style's changed
// frame about 13 % in fresh pages.
constexpr int kMapFrom = 32 << 20;
constexpr int kTrimPast = 4 << 20;

void FixAllocatorThresholds() {
    static const bool fixed = [] {
        mallopt(M_MMAP_THRESHOLD, kMapFrom);
        mallopt(M_TRIM_THRESHOLD, kTrimPast);
        return true;
    }();
    (void)fixed;
}

}  // namespace

void SetDesignViewSurfaceFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    QSurfaceFormat::setDefaultFormat(format);
}

CDesignView::CDesignView(CShellDocument* doc, QWidget* parent) : QOpenGLWidget(parent), m_pDoc(doc) {
    FixAllocatorThresholds();
    // Tools read the view through these while they are built.
    g_DesignView = this;
    g_ToolHost = this;
    g_ZoomHost = this;
    g_CursorHolder = this;
    // The tools' dialogs open beside the cursor within the view.
    SetCursorDialogBounds([this] {
        const QPoint topLeft = mapToGlobal(QPoint(0, 0));
        return CRect(topLeft.x(), topLeft.y(), topLeft.x() + width(), topLeft.y() + height());
    });
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    ReadPlotPaper();
    setAttribute(Qt::WA_InputMethodEnabled, false);

    CToolCatalog& catalog = GetToolCatalog();
    catalog.MakeTools();
    // The intelligent pen is current from the start; until its family
    // registers it, the plain base stands in its place and does nothing.
    m_pCurTool = GetToolForCommand(ID_TOOL_IPEN);
    if (!m_pCurTool) m_pCurTool = catalog.AdoptTool(std::make_unique<CTKSTool>());
    m_nCurToolCmd = ID_TOOL_IPEN;
    // The zoom tool's command and the Space key share one object.
    m_pZoom = GetToolForCommand(ID_TOOL_ZOOM);
    SetToolCursor(catalog.SwitchFor(ID_TOOL_IPEN)->m_nCursor);
    // The worker that deletes the oldest undo snapshots runs while the view lives.
    m_pDoc->StartUndoTrimming();
}

CDesignView::~CDesignView() {
    if (isValid()) {
        makeCurrent();
        m_keptGl.Release();
        doneCurrent();
    }
    if (g_ToolHost == this) {
        g_ToolHost = nullptr;
    }
    if (g_CursorHolder == this) g_CursorHolder = nullptr;
    if (g_ZoomHost == this) g_ZoomHost = nullptr;
    if (g_DesignView == this) {
        g_DesignView = nullptr;
        SetCursorDialogBounds(nullptr);
    }
    m_pCurTool = nullptr;
    m_pZoom = nullptr;
    GetToolCatalog().ReleaseTools();
    // Only once the tools are gone: a tool may still push while it is deleted.
    m_pDoc->StopUndoTrimming();
}

// ---------------------------------------------------------------- tools

void CDesignView::InstallTool(UINT storedCmdId, std::unique_ptr<CTKSTool> tool) {
    GetToolCatalog().InstallTool(storedCmdId, std::move(tool));
}

void CDesignView::InstallZoomTool(std::unique_ptr<CTKSTool> tool) {
    m_pZoom = GetToolCatalog().AdoptTool(std::move(tool));
}

CTKSTool* CDesignView::GetToolForCommand(UINT id) const { return GetToolCatalog().ToolForCommand(id); }

CTKSTool* CDesignView::GetToolByClass(std::string_view className) const {
    return GetToolCatalog().ToolForClass(className);
}

bool CDesignView::IsToolCommandEnabled(UINT id) const {
    // A tool of the catalog that is not built yet keeps its command: it says so.
    return GetToolCatalog().SwitchFor(id).has_value();
}

bool CDesignView::IsToolCommandChecked(UINT id) const {
    return GetToolCatalog().IsChecked(id, m_nCurToolCmd);
}

bool CDesignView::OnToolCommand(UINT id) {
    const std::optional<CToolSwitch> change = GetToolCatalog().SwitchFor(id);
    if (!change) return false;
    CTKSTool* tool = GetToolForCommand(id);
    if (!tool) {
        // The current tool stays; the status bar tells why nothing else happens.
        ShowPrompt(kPromptNotAvailable);
        return true;
    }
    SwitchTool(tool, change->m_nToolCmd, change->m_nCursor, change->m_bAlways, change->m_bRedraw);
    if (change->m_pAfterSwitch) {
        change->m_pAfterSwitch(*tool);
        InvalidateView();
    }
    return true;
}

void CDesignView::SwitchTool(CTKSTool* tool, UINT storedId, int cursorId, bool always, bool redraw) {
    if (!always && tool == m_pCurTool) return;
    if (m_pCurTool) m_pCurTool->Deactivate();
    m_pCurTool = tool;
    m_pCurTool->Activate();
    m_nCurToolCmd = storedId;
    SetToolCursor(cursorId);
    // The tool says what to do at once, not only once the pointer moves over
    // the view (chosen from a bar or by its key, the pointer may rest): the
    // command's status text, then the tool's own prompt for its first step,
    // which its mouse move where the pointer is shows, as after a hand-over;
    // a tool with no prompt of its own leaves the command's text.
    ShowPrompt(storedId);
    if (m_pDoc->HasStyle() && !m_pDoc->IsReadingStyle()) m_pCurTool->OnMouseMove(0, GetCursorPos());
    if (redraw) RedrawAll();
    if (m_fnStateChanged) m_fnStateChanged();
}

void CDesignView::HandOverTo(CTKSTool* tool, int cursorId) {
    if (!tool) return;
    CTKSTool* old = m_pCurTool;
    // Current first: a tool that hands over again while it stops finds
    // itself no longer current.
    m_pCurTool = tool;
    if (old && old != tool) old->Deactivate();
    tool->Deactivate();
    tool->Activate();
    SetToolCursor(cursorId);
    tool->OnMouseMove(0, GetCursorPos());
    InvalidateView();
    if (m_fnStateChanged) m_fnStateChanged();
}

void CDesignView::ReactivateTool() {
    StopRefLineTool();
    m_pCurTool->Deactivate();
    m_pCurTool->Activate();
}

void CDesignView::SetToolCursor(int id) {
    if (g_ViewCursorOption) id = kCursorEveryTool;
    if (id == m_nCursorId) return;
    m_nCursorId = id;
    setCursor(ToolCursor(id));
}

void CDesignView::RestoreSavedCursor() {
    if (m_nSavedCursorId != m_nCursorId) SetToolCursor(m_nSavedCursorId);
}

// ---------------------------------------------------------------- services to the tools

void CDesignView::ShowPrompt(UINT id) {
    if (g_MainFrame) g_MainFrame->ShowPrompt(id);
}

bool CDesignView::GetViewScreenRect(CRect* rect) const {
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    *rect = CRect(topLeft.x(), topLeft.y(), topLeft.x() + width(), topLeft.y() + height());
    return true;
}

CPoint CDesignView::GetCursorPos() const {
    const QPoint q = mapFromGlobal(QCursor::pos());
    return CPoint(q.x(), q.y());
}

void CDesignView::MoveCursorTo(CPoint viewPoint) {
    QCursor::setPos(mapToGlobal(QPoint(viewPoint.x, viewPoint.y)));
}

void CDesignView::StartToolTimer(UINT id, int intervalMs, std::function<void(UINT)> tick) {
    KillToolTimer(id);
    auto* timer = new QTimer(this);
    timer->setInterval(std::max(1, intervalMs));
    connect(timer, &QTimer::timeout, this, [id, tick = std::move(tick)] { tick(id); });
    m_ToolTimers[id] = timer;
    timer->start();
}

void CDesignView::KillToolTimer(UINT id) {
    auto it = m_ToolTimers.find(id);
    if (it == m_ToolTimers.end()) return;
    // The kill may come from the timer's own tick: it goes once that has returned.
    it->second->stop();
    it->second->deleteLater();
    m_ToolTimers.erase(it);
}

void CDesignView::EnablePieceGrab(bool enable) {
    if (CTZoom* zoom = ZoomTool()) zoom->EnablePieceGrab(enable ? 1 : 0);
}

void CDesignView::ShowToolPanel(CPoint pt) {
    if (g_MainFrame) g_MainFrame->ShowToolPanel(mapToGlobal(QPoint(pt.x, pt.y)));
}

void CDesignView::RedrawBars() {
    if (g_MainFrame) g_MainFrame->RedrawBars();
}

void CDesignView::RepaintPieceListBar() {
    if (g_MainFrame) g_MainFrame->RepaintPieceListBar();
}

// ---------------------------------------------------------------- plotter paper

void CDesignView::ReadPlotPaper() { m_paper = ::ReadPlotPaper(); }

void CDesignView::UpdatePaperBand() {
    CRect extent;
    GetDrawingExtent(&extent);  // keeps the extent and its left edge
    PaperBandEdges(m_rcExtent, m_paper, m_pDoc->GetUnitsPerMM(), &m_nBandTop, &m_nBandBottom);
}

CSize CDesignView::GetPrinterPaperSize() {
    const CSize page = DefaultPrinterPageTenthsMM();
    m_nPrinterPaperWidth = page.cx;
    m_nPrinterPaperHeight = page.cy;
    return page;
}

void CDesignView::ShowPieceInWorkArea(CGPattern* piece) { piece->SetShownInWorkArea(1); }

// ---------------------------------------------------------------- area

CDesignViewArea::CDesignViewArea(CShellDocument* doc, QWidget* parent) : QWidget(parent) {
    // A side bar goes before or after the view with its scroll bars in the
    // outer box; the rulers join the inner grid.
    m_pOuter = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_pOuter->setContentsMargins(0, 0, 0, 0);
    m_pOuter->setSpacing(0);
    auto* inner = new QWidget(this);
    auto* grid = new QGridLayout(inner);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    m_pView = new CDesignView(doc, inner);
    auto* hBar = new QScrollBar(Qt::Horizontal, inner);
    auto* vBar = new QScrollBar(Qt::Vertical, inner);
    // The rulers start where the view starts, so each tick stands at the
    // view coordinate it names.
    m_pHRuler = new CRulerView(true, inner);
    m_pVRuler = new CRulerView(false, inner);
    m_pRulerCorner = new QWidget(inner);
    m_pRulerCorner->setFixedSize(CRulerBar::kThickness, CRulerBar::kThickness);
    m_pRulerCorner->setAutoFillBackground(true);
    grid->addWidget(m_pRulerCorner, 0, 0);
    grid->addWidget(m_pHRuler, 0, 1);
    grid->addWidget(m_pVRuler, 1, 0);
    grid->addWidget(m_pView, 1, 1);
    grid->addWidget(vBar, 1, 2);
    grid->addWidget(hBar, 2, 1);
    m_pView->AttachScrollBars(hBar, vBar);
    m_pView->AttachRulers(&m_pHRuler->Ruler(), &m_pVRuler->Ruler());
    for (CRulerView* ruler : {m_pHRuler, m_pVRuler}) {
        const bool horizontal = ruler == m_pHRuler;
        ruler->m_fnPress = [this, horizontal] { m_pView->OnRulerPress(horizontal); };
    }
    RefreshRulerPens();
    m_pOuter->addWidget(inner, 1);
}

void CDesignViewArea::ShowRulers(bool show) {
    m_pHRuler->setVisible(show);
    m_pVRuler->setVisible(show);
    m_pRulerCorner->setVisible(show);
}

void CDesignViewArea::RefreshRulers() {
    m_pHRuler->Recompute();
    m_pVRuler->Recompute();
}

void CDesignViewArea::RefreshRulerPens() {
    QPalette palette = m_pRulerCorner->palette();
    palette.setColor(QPalette::Window, QColor(GetRValue(g_RulerColor), GetGValue(g_RulerColor), GetBValue(g_RulerColor)));
    m_pRulerCorner->setPalette(palette);
    for (CRulerView* ruler : {m_pHRuler, m_pVRuler}) {
        ruler->Ruler().ResetRulerTickPen();
        ruler->update();
    }
}

void CDesignViewArea::PlaceSideBar(QWidget* bar, int side) {
    m_pOuter->removeWidget(bar);
    // Left and top: the bar first; right and bottom: the bar last.
    m_pOuter->setDirection(side >= 2 ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_pOuter->insertWidget(side == 0 || side == 2 ? 0 : m_pOuter->count(), bar, 0);
}
