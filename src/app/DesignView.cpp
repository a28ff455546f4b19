// The design view: drawing, input routing, the view transform and its scroll
// bars, zooms, the tool switch and the undo, redo and cancel commands.
#include "app/DesignView.h"
#include "app/LanguageLibrary.h"

#include "app/MainFrame.h"
#include "app/StyleDrawing.h"
#include "app/document/DesignDoc.h"
#include "data/ui/RulerView.h"
#include "geometry/PointsLines.h"
#include "geometry/ViewDraw.h"
#include "model/pick/PatternSelection.h"
#include "tooldialogs/ui/ToolDialogViews.h"
#include "model/piece/GPattern.h"
#include "model/elements/GStyle.h"
#include "geometry/MarkerText.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GGrainLine.h"
#include "output/PlotCommand.h"
#include "output/dialogs/PlotDialogs.h"
#include "platform/MessageReporter.h"
#include "platform/QtPainterDC.h"
#include "platform/QtPrinterPage.h"
#include "template/TplStyle.h"
#include "settings/Settings.h"
#include "tools/ToolCatalog.h"
#include "tools/cutting/Scissors.h"
#include "tools/drafting/RefLine.h"
#include "app/ToolCursors.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QSurfaceFormat>
#include <QTimer>
#include <QWheelEvent>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

CDesignView* g_DesignView = nullptr;

namespace {

constexpr int kCursorZoom = 616;
constexpr int kCursorEveryTool = 617;

// Zoom steps: the keypad changes the scale by 5 % a press, the wheel by 20 % a notch.
constexpr double kKeypadZoomFactor = 0.95;
constexpr double kWheelZoomFactor = 0.8;
// Wheel turns right after a middle-button press are the user's finger leaving
// the wheel, not a scroll.
constexpr double kWheelQuietAfterMiddle = 0.3;
// The scrollable area stays within this many pixels: beyond it window-system
// coordinates of the scroll range overflow.
constexpr int kMaxScrollPixels = 30000;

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

void CDesignView::GetZoomRouting(bool* engaged, bool* spaceHeld) const {
    *engaged = m_bZoomEngaged;
    *spaceHeld = m_bSpaceHeld;
}

void CDesignView::SetZoomRouting(bool engaged, bool spaceHeld) {
    m_bZoomEngaged = engaged;
    m_bSpaceHeld = spaceHeld;
}

void CDesignView::AfterZoomDuringSpace(CPoint cursor) {
    CTZoom* zoom = ZoomTool();
    if (!zoom || !m_bZoomEngaged) return;
    if (zoom->IsDraggingPiece()) zoom->KeepGrabUnderCursor(cursor);
    zoom->CancelSpaceTap();
}

void CDesignView::DisengageZoom() {
    m_bZoomEngaged = false;
    m_bSpaceHeld = false;
}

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

void CDesignView::InvalidateView() {
    // Asked for after a change: the change counter makes the key differ.
    if (CGStyle* style = m_pDoc->GetStyle()) style->NoteChange();
    update();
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

void CDesignView::InvalidateToolGraphics() {
    // The kept frame stays: only what the tools draw over it is new.
    update();
}

void CDesignView::RedrawAll() {
    // What the picture depends on is in the kept frame's key: a redraw after
    // which nothing changed repaints from the kept frame.
    update();
}

void CDesignView::RedrawFromNothing() {
    DropKeptFrame();
    update();
}

void CDesignView::DropKeptFrame() {
    m_keptGl.Drop();
    m_bKeptRecord = false;
    m_keptImage.Drop();
}

void CDesignView::ShowToolPanel(CPoint pt) {
    if (g_MainFrame) g_MainFrame->ShowToolPanel(mapToGlobal(QPoint(pt.x, pt.y)));
}

// ---------------------------------------------------------------- undo, redo, cancel

void CDesignView::RedrawBars() {
    if (g_MainFrame) g_MainFrame->RedrawBars();
}

void CDesignView::AfterStyleReplaced() {
    // The document's undo and redo have let the current tool go of the style
    // they replaced (through the frame, its host); what is left is the redraw.
    if (g_MainFrame) g_MainFrame->RedrawBars();
    RedrawAll();
}

void CDesignView::OnUndo() {
    if (IsObjectFloating()) return;
    // While Space holds the zoom, undo only takes back the zoom tool's input.
    if (m_bZoomEngaged) {
        if (m_pZoom) m_pZoom->Cancel();
        return;
    }
    if (m_pCurTool->CanUndoStep()) {
        // A tool's step changes its own graphics; a step that changes the
        // style (the parallels' working copies) asks for the full redraw itself.
        m_pCurTool->UndoStep();
        InvalidateToolGraphics();
        return;
    }
    if (m_pDoc->Undo()) AfterStyleReplaced();
}

bool CDesignView::OnUpdateUndo() const {
    // A floating merge style disables undo until it is placed or dropped.
    if (IsObjectFloating()) return false;
    if (m_bZoomEngaged) return m_pDoc->CanUndo() || (m_pZoom && m_pZoom->CanUndoStep());
    return m_pDoc->CanUndo() || m_pCurTool->CanUndoStep();
}

void CDesignView::OnRedo() {
    if (m_bZoomEngaged || IsObjectFloating()) return;
    if (m_pDoc->Redo()) AfterStyleReplaced();
}

bool CDesignView::OnUpdateRedo() const {
    return !IsObjectFloating() && m_pDoc->CanRedo();
}

void CDesignView::OnCancel() {
    // A floating merge style goes first, without an undo entry.
    if (IsObjectFloating()) {
        DropFloatingObject();
        return;
    }
    if (m_bZoomEngaged) {
        if (m_pZoom) m_pZoom->Cancel();
        return;
    }
    // As for a step undo: the tool asks for the full redraw when its Cancel
    // changed the style.
    m_pCurTool->Cancel();
    InvalidateToolGraphics();
}

// ---------------------------------------------------------------- mouse

CTKSTool* CDesignView::LeftButtonTarget() {
    // A piece the zoom tool drags takes the left button too.
    const CTZoom* zoom = ZoomTool();
    if (m_bSpaceHeld || (zoom && zoom->IsDraggingPiece())) m_bZoomEngaged = true;
    return MouseTarget();
}

CTKSTool* CDesignView::NestedOrCurrentTool() const {
    CTGLine* refLine = m_bRefLineDrag ? RefLineTool() : nullptr;
    return refLine ? static_cast<CTKSTool*>(refLine) : m_pCurTool;
}

CTKSTool* CDesignView::MouseTarget() const {
    if (m_bZoomEngaged) return m_pZoom;
    if (m_bRefLineDrag)
        if (CTGLine* refLine = RefLineTool()) return refLine;
    return m_pCurTool;
}

void CDesignView::OnLButtonDown(UINT flags, CPoint pt) {
    if (m_pDoc->IsReadingStyle()) return;
    m_bFocusOnHover = true;
    // A floating merge style lands with its centre on the click; taking a
    // piece off the work area with U or F6 held comes here with the pieces.
    if (IsObjectFloating()) {
        const CPoint click = ScreenToModel(pt), centre = FloatingCentre();
        const double k = FloatingUnitRatio();
        PlaceFloatingObject(RoundClamp(click.x - centre.x * k), RoundClamp(click.y - centre.y * k));
        return;
    }
    if (CTKSTool* target = LeftButtonTarget()) target->OnLButtonDown(flags, pt);
}

void CDesignView::OnLButtonUp(UINT flags, CPoint pt) {
    if (m_pDoc->IsReadingStyle()) return;
    if (m_bSwallowClick) {
        m_bSwallowClick = false;
        return;
    }
    if (CTKSTool* target = LeftButtonTarget()) target->OnLButtonUp(flags, pt);
}

void CDesignView::OnLButtonDblClk(UINT flags, CPoint pt) {
    if (m_pDoc->IsReadingStyle()) return;
    // Double clicks never go to the zoom tool.
    NestedOrCurrentTool()->OnLButtonDblClk(flags, pt);
}

void CDesignView::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_pDoc->IsReadingStyle()) return;
    m_bFocusOnHover = true;
    if (CTKSTool* target = MouseTarget()) target->OnRButtonDown(flags, pt);
}

void CDesignView::OnRButtonUp(UINT flags, CPoint pt) {
    if (m_pDoc->IsReadingStyle()) return;
    if (CTKSTool* target = MouseTarget()) target->OnRButtonUp(flags, pt);
}

void CDesignView::OnRButtonDblClk(UINT flags, CPoint pt) {
    if (m_pDoc->IsReadingStyle()) return;
    NestedOrCurrentTool()->OnRButtonDblClk(flags, pt);
}

void CDesignView::OnMButtonDown(UINT, CPoint) {
    m_middleButtonTicks.start();
    ZoomToFit();
    RedrawAll();
}

void CDesignView::OnMButtonUp(UINT, CPoint) {
    m_middleButtonTicks.start();
}

void CDesignView::OnMouseMove(UINT flags, CPoint pt) {
    if (m_pDoc->IsReadingStyle() || !m_pDoc->HasStyle()) return;
    // Typing in the piece data window and the point-grading bar is not to be
    // interrupted: those windows join this rule when they exist.
    if (m_bFocusOnHover && !hasFocus()) setFocus(Qt::MouseFocusReason);
    if (IsObjectFloating()) InvalidateToolGraphics();
    if (CTKSTool* target = MouseTarget()) target->OnMouseMove(flags, pt);
    if (m_pHRuler) m_pHRuler->SetCursor(pt.x, pt.y);
    if (m_pVRuler) m_pVRuler->SetCursor(pt.x, pt.y);
}

double CDesignView::ClampZoomScale(double scale) const {
    // No closer than 0.02 mm a pixel, and never below one model unit a pixel.
    double least = m_pDoc->GetUnitsPerMM() * 0.02;
    if (scale < least) scale = least;
    if (scale < 1.0) scale = 1.0;
    return scale;
}

bool CDesignView::OnMouseWheel(UINT flags, int delta, CPoint pt) {
    if (!m_pDoc->HasStyle()) return false;
    QWidget* grabber = QWidget::mouseGrabber();
    if (grabber && grabber != this) return false;
    if (!hasFocus()) return false;
    // Quiet only after a middle click: a view just opened takes the wheel at once.
    if (m_middleButtonTicks.isValid() && m_middleButtonTicks.elapsed() / 1000.0 < kWheelQuietAfterMiddle)
        return false;

    double scale = GetScale();
    CPoint origin = GetOrigin();
    double newScale = scale;
    CPoint newOrigin = origin;
    bool changed = false;
    bool moveCursor = false;
    CPoint centre = CRect(0, 0, ClientWidth(), ClientHeight()).CenterPoint();
    if (IsKeyDown(VK_SPACE) || g_WheelZoom) {
        int threshold = std::max(10, RoundClamp(std::min(ClientWidth(), ClientHeight()) / 16.0));
        newScale = ClampZoomScale(delta < 0 ? scale * kWheelZoomFactor : scale / kWheelZoomFactor);
        if (m_pDoc->HasElementsOrPieces()) {
            CPoint m = ScreenToModel(pt);
            if (std::hypot(double(pt.x - centre.x), double(pt.y - centre.y)) > threshold) {
                // The point under the cursor comes to the window's centre.
                newOrigin = CPoint(m.x - RoundClamp(centre.x * newScale), m.y - RoundClamp(centre.y * newScale));
                moveCursor = true;
            } else {
                newOrigin = CPoint(m.x - RoundClamp(pt.x * newScale), m.y - RoundClamp(pt.y * newScale));
            }
        }
        changed = true;
    } else if (m_pDoc->HasElementsOrPieces()) {
        int d = RoundClamp(delta * scale);
        if (flags & MK_SHIFT) newOrigin.x -= d;
        else newOrigin.y -= d;
        changed = true;
    }
    if (changed) {
        SetScaleAndOrigin(newScale, newOrigin.x, newOrigin.y, TRUE);
        if (moveCursor) QCursor::setPos(mapToGlobal(QPoint(centre.x, centre.y)));
    }
    if (changed) AfterZoomDuringSpace(moveCursor ? centre : pt);
    return true;
}

// ---------------------------------------------------------------- keys

void CDesignView::OnKeyDown(UINT vk, UINT, UINT) {
    if (m_pDoc->IsReadingStyle() || !m_pCurTool) return;
    // While the reference-line tool has the mouse the keys reach it only as characters.
    if (RefLineKey(vk, true)) return;
    CTKSTool* tool = m_pCurTool;
    switch (vk) {
    case VK_BACK: tool->OnBackspaceDown(); break;
    case VK_RETURN: tool->OnEnterDown(); break;
    case VK_SHIFT: tool->OnShiftDown(); break;
    case VK_CONTROL: tool->OnCtrlDown(); break;
    case VK_SPACE:
        if (tool->OnSpaceDown()) break;
        // Auto-repeat comes here again; only the first press saves the cursor.
        if (!m_bSpaceHeld) {
            m_nSavedCursorId = m_nCursorId;
            SetToolCursor(kCursorZoom);
        }
        m_bZoomEngaged = true;
        m_bSpaceHeld = true;
        if (m_pZoom) m_pZoom->OnSpaceDown();
        break;
    case VK_END: tool->OnEndDown(); break;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        // A tenth of the screen height in every direction.
        QScreen* screen = QGuiApplication::primaryScreen();
        int step = (screen ? screen->geometry().height() : 768) / 10;
        int d = RoundClamp(step * GetScale());
        CPoint origin = GetOrigin();
        if (vk == VK_LEFT) origin.x -= d;
        else if (vk == VK_RIGHT) origin.x += d;
        else if (vk == VK_UP) origin.y -= d;
        else origin.y += d;
        SetScaleAndOrigin(GetScale(), origin.x, origin.y, FALSE);
        break;
    }
    case VK_INSERT: tool->OnInsertDown(); break;
    case VK_DELETE: tool->OnDeleteDown(); break;
    case VK_ADD: KeypadZoom(true); break;
    case VK_SUBTRACT: KeypadZoom(false); break;
    default:
        if (vk >= '0' && vk <= '9') tool->OnDigitDown(char(vk));
        else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) tool->OnDigitDown(char(vk - 48));
        else if (char c = CharOfVirtualKey(vk)) tool->OnCharDown(c);
        break;
    }
}

void CDesignView::OnKeyUp(UINT vk, UINT, UINT) {
    if (m_pDoc->IsReadingStyle() || !m_pCurTool) return;
    CTKSTool* tool = m_pCurTool;
    // The zoom's Space release comes first, as without the reference-line tool.
    if (vk != VK_SPACE || !m_bSpaceHeld)
        if (RefLineKey(vk, false)) return;
    switch (vk) {
    case VK_BACK: tool->OnBackspaceUp(); break;
    case VK_RETURN: tool->OnEnterUp(); break;
    case VK_SHIFT: tool->OnShiftUp(); break;
    case VK_CONTROL: tool->OnCtrlUp(); break;
    case VK_SPACE:
        if (m_bSpaceHeld) {
            if (m_pZoom) m_pZoom->OnSpaceUp();
            // A zoom tool that grabbed a piece stays engaged while it drags.
            const CTZoom* zoom = ZoomTool();
            if (!zoom || !zoom->IsDraggingPiece()) {
                RestoreSavedCursor();
                DisengageZoom();
            }
        } else {
            tool->OnSpaceUp();
        }
        break;
    case VK_END: tool->OnEndUp(); break;
    case VK_INSERT: tool->OnInsertUp(); break;
    case VK_DELETE: tool->OnDeleteUp(); break;
    case VK_ADD:
    case VK_SUBTRACT: break;
    default:
        if (vk >= '0' && vk <= '9') tool->OnDigitUp(char(vk));
        else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) tool->OnDigitUp(char(vk - 48));
        else if (char c = CharOfVirtualKey(vk)) tool->OnCharUp(c);
        break;
    }
}

bool CDesignView::RefLineKey(UINT vk, bool down) {
    CTGLine* refLine = m_bRefLineDrag ? RefLineTool() : nullptr;
    if (!refLine) return false;
    const char c = vk >= '0' && vk <= '9' ? char(vk) : CharOfVirtualKey(vk);
    if (c) {
        if (down) refLine->OnCharDown(c);
        else refLine->OnCharUp(c);
    }
    return true;
}

void CDesignView::KeypadZoom(bool zoomIn) {
    if (!m_pDoc->HasStyle()) return;
    QWidget* grabber = QWidget::mouseGrabber();
    if ((grabber && grabber != this) || !hasFocus()) return;
    if (!m_pDoc->HasElementsOrPieces()) return;
    QPoint q = mapFromGlobal(QCursor::pos());
    CPoint p(q.x(), q.y());
    CPoint m = ScreenToModel(p);
    double scale = GetScale();
    CPoint origin = GetOrigin();
    double newScale = ClampZoomScale(zoomIn ? scale * kKeypadZoomFactor : scale / kKeypadZoomFactor);
    // The model point under the cursor stays there.
    CPoint newOrigin(m.x - RoundClamp((m.x - origin.x) * newScale / scale),
                     m.y - RoundClamp((m.y - origin.y) * newScale / scale));
    SetScaleAndOrigin(newScale, newOrigin.x, newOrigin.y, TRUE);
    AfterZoomDuringSpace(p);
}

UINT CDesignView::VirtualKeyOf(int qtKey, bool keypad) {
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return VK_NUMPAD0 + UINT(qtKey - Qt::Key_0);
        if (qtKey == Qt::Key_Plus) return VK_ADD;
        if (qtKey == Qt::Key_Minus) return VK_SUBTRACT;
        if (qtKey == Qt::Key_Asterisk) return 106;
        if (qtKey == Qt::Key_Slash) return 111;
        if (qtKey == Qt::Key_Period || qtKey == Qt::Key_Comma) return 110;
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return UINT(qtKey);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return UINT(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK_F1 + UINT(qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    // Shifted digits are the digit keys.
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    // The punctuation keys of a US keyboard, unshifted and shifted.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return 0xBA;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return 0xBB;
    case Qt::Key_Comma:
    case Qt::Key_Less: return 0xBC;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return 0xBD;
    case Qt::Key_Period:
    case Qt::Key_Greater: return 0xBE;
    case Qt::Key_Slash:
    case Qt::Key_Question: return 0xBF;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return 0xC0;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return 0xDB;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return 0xDC;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return 0xDD;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return 0xDE;
    default: return 0;
    }
}

char CDesignView::CharOfVirtualKey(UINT vk) {
    // As the platform's key translation with an empty keyboard state: no
    // Shift, so letters are small.
    if (vk >= 'A' && vk <= 'Z') return char(vk - 'A' + 'a');
    if (vk >= '0' && vk <= '9') return char(vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return char('0' + vk - VK_NUMPAD0);
    switch (vk) {
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
    case VK_SPACE: return ' ';
    case 106: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case 110: return '.';
    case 111: return '/';
    case 0xBA: return ';';
    case 0xBB: return '=';
    case 0xBC: return ',';
    case 0xBD: return '-';
    case 0xBE: return '.';
    case 0xBF: return '/';
    case 0xC0: return '`';
    case 0xDB: return '[';
    case 0xDC: return '\\';
    case 0xDD: return ']';
    case 0xDE: return '\'';
    default: return 0;
    }
}

// ---------------------------------------------------------------- Qt events

UINT CDesignView::KeyFlags() const {
    UINT flags = 0;
    Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers();
    if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (mods & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

namespace {
UINT MouseFlags(const QMouseEvent* event) {
    UINT flags = 0;
    if (event->buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
    if (event->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
    if (event->buttons() & Qt::MiddleButton) flags |= MK_MBUTTON;
    if (event->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}
CPoint ClientPoint(const QPointF& p) {
    return CPoint(int(std::floor(p.x())), int(std::floor(p.y())));
}
}  // namespace

void CDesignView::mousePressEvent(QMouseEvent* event) {
    CPoint pt = ClientPoint(event->position());
    UINT flags = MouseFlags(event);
    switch (event->button()) {
    case Qt::LeftButton: OnLButtonDown(flags, pt); break;
    case Qt::RightButton: OnRButtonDown(flags, pt); break;
    case Qt::MiddleButton: OnMButtonDown(flags, pt); break;
    default: break;
    }
}

void CDesignView::mouseReleaseEvent(QMouseEvent* event) {
    CPoint pt = ClientPoint(event->position());
    UINT flags = MouseFlags(event);
    switch (event->button()) {
    case Qt::LeftButton: OnLButtonUp(flags, pt); break;
    case Qt::RightButton: OnRButtonUp(flags, pt); break;
    case Qt::MiddleButton: OnMButtonUp(flags, pt); break;
    default: break;
    }
}

void CDesignView::mouseDoubleClickEvent(QMouseEvent* event) {
    CPoint pt = ClientPoint(event->position());
    UINT flags = MouseFlags(event);
    switch (event->button()) {
    case Qt::LeftButton: OnLButtonDblClk(flags, pt); break;
    case Qt::RightButton: OnRButtonDblClk(flags, pt); break;
    case Qt::MiddleButton: OnMButtonDown(flags, pt); break;
    default: break;
    }
}

void CDesignView::mouseMoveEvent(QMouseEvent* event) {
    OnMouseMove(MouseFlags(event), ClientPoint(event->position()));
}

void CDesignView::wheelEvent(QWheelEvent* event) {
    // Fine-grained wheels send parts of a notch; they add up to whole notches.
    const int notches = m_wheel.Add(event->angleDelta().y());
    UINT flags = KeyFlags();
    if (event->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
    CPoint pt = ClientPoint(event->position());
    bool handled = true;
    for (int i = 0; i < std::abs(notches); ++i) {
        const int notch = notches > 0 ? kWheelNotch : -kWheelNotch;
        handled = OnMouseWheel(flags, notch, pt) && handled;
    }
    if (handled) event->accept();
    else event->ignore();
}

void CDesignView::keyPressEvent(QKeyEvent* event) {
    UINT vk = VirtualKeyOf(event->key(), event->modifiers() & Qt::KeypadModifier);
    if (vk == 0) {
        QOpenGLWidget::keyPressEvent(event);
        return;
    }
    // A held key comes again as auto-repeat presses (X11 sends release and
    // press pairs; the releases are dropped below). A key the tools read on
    // press and release is pressed once until it is let go, or a held Space
    // would start the zoom rectangle again and lose its first corner; the
    // view's own scrolling and keypad zoom go on repeating.
    const bool repeats = vk == VK_LEFT || vk == VK_UP || vk == VK_RIGHT || vk == VK_DOWN || vk == VK_ADD ||
                         vk == VK_SUBTRACT;
    if (event->isAutoRepeat() && !repeats && m_keysDown.count(vk)) return;
    m_keysDown.insert(vk);
    OnKeyDown(vk, 1, 0);
}

void CDesignView::keyReleaseEvent(QKeyEvent* event) {
    // X11 repeats a held key as release and press pairs; only the presses
    // are repeats, as the platform sends them.
    if (event->isAutoRepeat()) return;
    UINT vk = VirtualKeyOf(event->key(), event->modifiers() & Qt::KeypadModifier);
    if (vk == 0) {
        QOpenGLWidget::keyReleaseEvent(event);
        return;
    }
    m_keysDown.erase(vk);
    OnKeyUp(vk, 1, 0);
}

void CDesignView::focusOutEvent(QFocusEvent* event) {
    // Keys released elsewhere never reach the view; forget them.
    m_keysDown.clear();
    QOpenGLWidget::focusOutEvent(event);
}

bool CDesignView::focusNextPrevChild(bool) {
    // Tab is a key for the tools, not a focus move.
    return false;
}

// ---------------------------------------------------------------- drawing

void CDesignView::initializeGL() {
    // A new context: a texture of the one before is no name in this one.
    m_keptGl = CKeptGlFrame();
    m_bKeptRecord = false;
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void CDesignView::resizeGL(int w, int h) {
    OnSize(w, h);
}

void CDesignView::OnSize(int cx, int cy) {
    // Drawing code elsewhere reads the client area from here.
    g_ViewClientRect = CRect(0, 0, cx - 1, cy - 1);
    // A minimised window keeps its projection.
    if (cy <= 0) return;
    SetGLPixelProjection(cx, cy);
}

void CDesignView::paintGL() {
    ++m_nPaints;
    OnDraw(nullptr);
}

void CDesignView::OnDraw(CDC* pDC) {
    if (m_pDoc->IsReadingStyle() || g_InViewDraw) return;
    g_InViewDraw = 1;
    // A print always takes the GDI path, whatever the screen uses: the
    // client area as the screen shows it, pixel for pixel, drawn straight
    // onto the printer rather than copied through the back buffer.
    if (pDC && pDC->IsPrinting()) {
        DrawGdiOn(*pDC, width(), height(), kGdiKeptOnly | kGdiToolsOnly);
    } else {
        BuildOutlinesShowingProgress();
        if (!g_UseSmoothCurves) DrawGdi();
        else DrawOpenGL();
    }
    if (g_MainFrame) g_MainFrame->ShowPrompt(g_MainFrame->GetPromptId());
    g_InViewDraw = 0;
}

void CDesignView::DrawOpenGL() {
    glDisable(GL_DEPTH_TEST);
    const CViewTransform view = m_pDoc->GetViewport();
    // Where the context draws on the CPU, the frame is drawn at an anchored
    // origin, larger than the view (KeptFrame.h): a pan by whole pixels inside
    // its margin shows another window of the kept frame.
    const bool anchored = m_pDoc->HasStyle() && DrawsAnchored();
    const CFrameAnchor::SPlace place = anchored ? m_anchor.For(view) : CFrameAnchor::SPlace{view, CPoint(0, 0)};
    const bool kept = m_pDoc->HasStyle() && m_keptGl.IsValidFor(KeptFrameKey(place.anchored));
    if (kept) {
        m_keptGl.Draw(place.at);
        if (anchored) m_anchor.Use(place, view);
    } else {
        SetGLViewClearColour();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Without a style only the background shows: the frame buffer of this
    // widget is new after each resize, so there is no previous frame to keep.
    if (!m_pDoc->HasStyle()) return;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    glPushMatrix();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (!kept && !(anchored && DrawAnchoredKeptPart(place)) && !DrawKeptPartAsTiles()) {
        DrawKeptPart(nullptr);
        // Keyed as the style stands after the drawing, whose lazy builds count as no change.
        m_keptGl.Capture(KeptFrameKey(view), width(), height());
    }
    DrawToolGraphics(nullptr);
    glDisable(GL_BLEND);
    glPopMatrix();
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POINT_SMOOTH);
    glFinish();
}

std::array<float, 4> CDesignView::ViewClearColour() {
    // The clear colour divides by 256, so white is 255/256 in each channel.
    return {GetRValue(g_ViewBackColor) / 256.0f, GetGValue(g_ViewBackColor) / 256.0f,
            GetBValue(g_ViewBackColor) / 256.0f, 0.0f};
}

void CDesignView::SetGLViewClearColour() {
    const std::array<float, 4> c = ViewClearColour();
    glClearColor(c[0], c[1], c[2], c[3]);
}

void CDesignView::SetFrameTiles(int tiles) {
    m_nFrameTiles = std::clamp(tiles, 1, CTiledGlFrame::kMaxTiles);
    m_pTiles.reset();
}

void CDesignView::SetFrameMargin(int pixels) {
    m_anchor = CFrameAnchor(std::clamp(pixels, 0, 4096));
    DropKeptFrame();
}

bool CDesignView::IsSoftwareRendered() {
    if (m_softwareRenderer < 0) m_softwareRenderer = CTiledGlFrame::IsSoftwareRenderer() ? 1 : 0;
    return m_softwareRenderer != 0;
}

bool CDesignView::DrawsAnchored() { return m_bAnchoring && IsSoftwareRendered(); }

CTiledGlFrame* CDesignView::UsableTiles() {
    if (m_nFrameTiles < 2 || !IsSoftwareRendered()) return nullptr;
    if (!m_pTiles || m_pTiles->Tiles() != m_nFrameTiles) m_pTiles = std::make_unique<CTiledGlFrame>(m_nFrameTiles);
    // A driver that refused a worker's context or framebuffer once draws
    // every frame in the view's own context from then on.
    return m_pTiles->IsUsable() ? m_pTiles.get() : nullptr;
}

bool CDesignView::DrawRecordAsTiles(CTiledGlFrame& tiles, int w, int h) {
    // Cleared as a frame drawn in the view's own context is.
    return tiles.Draw(m_frameRecord, w, h, ViewClearColour(), m_tiledPixels);
}

bool CDesignView::DrawAnchoredKeptPart(const CFrameAnchor::SPlace& place) {
    m_bLastFrameTiled = false;
    m_nLastFramePart = kDrewWhole;
    const CViewTransform view = m_pDoc->GetViewport();
    const int w = width() + m_anchor.Margin(), h = height() + m_anchor.Margin();
    // Where only the style's content changed since the kept frame, only the
    // pixels where the frame's record differs from the kept one's are drawn.
    const bool sameFrame = m_bKeptRecord && m_keptGl.HoldsPicture(w, h) &&
                           SameFrameButContent(m_keptRecordKey, KeptFrameKey(place.anchored));
    m_bKeptRecord = false;
    {
        const CAnchoredStyleView moved(m_pDoc->GetStyle(), place.anchored, w, h);
        const CGLRecording recording(m_frameRecord);
        DrawKeptPart(nullptr);
    }
    // Keyed as the style stands after the drawing, whose lazy builds count as no change.
    const CKeptFrameKey key = KeptFrameKey(place.anchored);
    CGLFrameRecord::STile damage{0, 0, w - 1, h - 1};
    const bool differs = !sameFrame || CGLFrameRecord::Damage(m_keptRecord, m_frameRecord, w, h, &damage);
    const long long damaged = differs ? damage.Pixels() : 0;
    // A change over most of the frame draws it whole (in tiles where there are workers).
    const bool part = sameFrame && 2 * damaged <= static_cast<long long>(w) * h;
    m_lastDamage = damage;
    bool tiled = false, into = false;
    if (!part)
        if (CTiledGlFrame* tiles = UsableTiles()) tiled = DrawRecordAsTiles(*tiles, w, h);
    if (tiled) {
        m_keptGl.CaptureImage(key, w, h, m_tiledPixels.data());
    } else if (part && damaged == 0) {
        m_nLastFramePart = kDrewNothing;
        m_keptGl.KeepUnder(key);
    } else if ((into = m_keptGl.BeginDrawInto(w, h))) {
        SetGLPixelProjection(w, h);
        glMatrixMode(GL_MODELVIEW);
        // A part under a scissor, every primitive that meets it drawn whole
        // in the frame's order, as a band of a tiled frame is drawn.
        if (part) {
            m_nLastFramePart = kDrewPart;
            glEnable(GL_SCISSOR_TEST);
            glScissor(damage.left, h - 1 - damage.bottom, damage.right - damage.left + 1,
                      damage.bottom - damage.top + 1);
        }
        SetGLViewClearColour();
        glClear(GL_COLOR_BUFFER_BIT);
        m_frameRecord.Draw(part ? &damage : nullptr);
        glDisable(GL_SCISSOR_TEST);
        m_keptGl.EndDrawInto(key);
        SetGLPixelProjection(width(), height());
        glMatrixMode(GL_MODELVIEW);
    }
    m_keptRecord.Swap(m_frameRecord);
    m_frameRecord.Clear();
    if (!m_keptGl.IsValidFor(key)) {
        // No framebuffer to draw into: every frame is drawn at the view from now on.
        m_bAnchoring = false;
        m_keptRecord.Clear();
        return false;
    }
    m_keptGl.Draw(place.at);
    // The tools draw next under the state the frame would have left here
    // (a record drawn here leaves it so).
    if (!into) m_keptRecord.EndState().ApplyOver(m_keptRecord.StartState());
    m_keptRecordKey = key;
    m_bKeptRecord = true;
    m_anchor.Use(place, view);
    m_bLastFrameTiled = tiled;
    return true;
}

bool CDesignView::DrawKeptPartAsTiles() {
    m_bLastFrameTiled = false;
    CTiledGlFrame* tiles = UsableTiles();
    if (!tiles) return false;
    const int w = width(), h = height();
    const CViewTransform view = m_pDoc->GetViewport();
    {
        const CGLRecording recording(m_frameRecord);
        DrawKeptPart(nullptr);
    }
    const bool tiled = DrawRecordAsTiles(*tiles, w, h);
    // Keyed as the style stands after the drawing, whose lazy builds count as no change.
    const CKeptFrameKey key = KeptFrameKey(view);
    if (tiled) m_keptGl.CaptureImage(key, w, h, m_tiledPixels.data());
    if (tiled && m_keptGl.IsValidFor(key)) {
        m_keptGl.Draw();
        // The tools draw next under the state the frame would have left here.
        m_frameRecord.EndState().ApplyOver(m_frameRecord.StartState());
        m_bLastFrameTiled = true;
    } else {
        // Drawn here after all: the record holds the frame, its lazy builds done.
        m_frameRecord.Draw();
        m_keptGl.Capture(key, w, h);
    }
    m_frameRecord.Clear();
    return true;
}

void CDesignView::DrawGdi() {
    const int w = width(), h = height();
    if (w <= 0 || h <= 0) return;
    if (!m_bBackValid || w != m_nBackWidth || h != m_nBackHeight) {
        m_bmBack = QImage(w, h, QImage::Format_RGB32);
        m_nBackWidth = w;
        m_nBackHeight = h;
        m_bBackValid = true;
    }
    const CKeptFrameKey key = KeptFrameKey(m_pDoc->GetViewport());
    if (m_keptImage.IsValidFor(key)) {
        // Copied over the back buffer, not shared with it: the tools draw on it next.
        m_bmBack = m_keptImage.Image().copy();
        CQtPainterDC dc(&m_bmBack);
        DrawGdiOn(dc, w, h, kGdiToolsOnly);
        dc.End();
    } else {
        {
            CQtPainterDC dc(&m_bmBack);
            DrawGdiOn(dc, w, h, kGdiKeptOnly);
            dc.End();
        }
        if (m_pDoc->HasStyle()) m_keptImage.Capture(KeptFrameKey(m_pDoc->GetViewport()), m_bmBack);
        CQtPainterDC dc(&m_bmBack);
        DrawGdiOn(dc, w, h, kGdiToolsOnly);
        dc.End();
    }
    QPainter painter(this);
    painter.drawImage(0, 0, m_bmBack);
}

void CDesignView::DrawGdiOn(CDC& dc, int w, int h, int parts) {
    CPen pen(PS_SOLID, 1, g_ViewBackColor);
    CBrush brush(g_ViewBackColor);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    COLORREF oldBack = dc.SetBkColor(g_ViewBackColor);
    if (parts & kGdiKeptOnly) {
        const CPoint client[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        dc.Polygon(client, 4);
    }
    COLORREF oldText = dc.SetTextColor(g_LineColor);
    LOGFONT lf = g_SystemDisplayFont;
    lf.lfEscapement = 0;
    lf.lfOrientation = 0;
    if (lf.lfHeight == 0) lf.lfHeight = 8;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = dc.SelectObject(&font);
    int oldMode = dc.SetBkMode(TRANSPARENT);
    // Without a style only the background shows, as in the OpenGL path.
    if (m_pDoc->HasStyle()) {
        if (parts & kGdiKeptOnly) DrawKeptPart(&dc);
        if (parts & kGdiToolsOnly) DrawToolGraphics(&dc);
    }
    dc.SetBkMode(oldMode);
    dc.SelectObject(oldFont);
    dc.SetTextColor(oldText);
    dc.SetBkColor(oldBack);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

CPieceFillLists CDesignView::SelectionFillLists() {
    CPieceFillLists lists;
    lists.m_lists[0] = g_PatternSelection.GetSelected();
    lists.m_lists[1] = g_PatternSelection.GetSecond();
    lists.m_lists[2] = g_PatternSelection.GetThird();
    return lists;
}

CKeptFrameKey CDesignView::KeptFrameKey(const CViewTransform& view) const {
    const CPieceFillLists lists = SelectionFillLists();
    const CRect& c = g_ViewClientRect;
    return MakeKeptFrameKey(m_pDoc->GetStyle(), view, width(), height(), &lists,
                            {m_bShowPrintFrame, m_nBandTop, m_nBandBottom, m_rcExtent.left, m_rcExtent.top,
                             m_rcExtent.right, m_rcExtent.bottom, m_nPrinterPaperWidth, m_nPrinterPaperHeight,
                             c.left, c.top, c.right, c.bottom, g_LineThickness > 0 ? 1 : 0,
                             // The current tool draws its fill inside the kept frame.
                             static_cast<long long>(reinterpret_cast<std::uintptr_t>(m_pCurTool))},
                            m_pDoc->GetViewport().Origin());
}

void CDesignView::BuildOutlinesShowingProgress() {
    // After an open nothing is built: the first frame builds what it draws,
    // and tells the user when that takes a while. Before anything is drawn:
    // the status line's repaint may take the window's OpenGL context.
    if (!m_pDoc->HasStyle()) return;
    QElapsedTimer clock;
    clock.start();
    bool told = false;
    qint64 toldAt = 0;
    BuildDrawnOutlines(m_pDoc->GetStyle(), [&](int done, int total) {
        const qint64 now = clock.elapsed();
        if (now < kBuildQuietMs || !g_MainFrame || (told && now - toldAt < kBuildTellMs && done < total)) return;
        if (!told) QApplication::setOverrideCursor(Qt::WaitCursor);
        told = true;
        toldAt = now;
        g_MainFrame->ShowWorkProgress(
            FormatResString(IDS_BUILDING_OUTLINES, {std::to_string(done), std::to_string(total)}));
    });
    if (!told) return;
    QApplication::restoreOverrideCursor();
    makeCurrent();
}

void CDesignView::DrawKeptPart(CDC* pDC) {
    ++m_nFullFrames;
    // Piece fills, reference lines, drafting and pieces: the style's drawing
    // in the view's order (StyleDrawing.h), then the view's paper guides.
    const CPieceFillLists lists = SelectionFillLists();
    // The scissors tool's filled contour lies over the piece fills, under every line.
    auto contourFill = [this](CDC* dc) {
        if (auto* scissors = dynamic_cast<CTScissors_R*>(m_pCurTool)) scissors->DrawContourFill(dc);
    };
    DrawStyleInView(m_pDoc->GetStyle(), pDC, m_pDoc->GetViewport(), g_ViewClientRect, &lists, contourFill);
    if (g_ShowPaperRange && g_ShowPieces && m_pDoc->GetStyle()) {
        CGStyle* style = m_pDoc->GetStyle();
        for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
            CGPattern* piece = style->GetNextPattern(pos);
            if (piece && piece->IsShown() && !piece->IsShadow()) DrawPieceOutsideMark(pDC, piece);
        }
    }
    DrawPaperBand(pDC);
    DrawPrintPageFrame(pDC);
}

void CDesignView::DrawToolGraphics(CDC* pDC) {
    // The tools draw on top of the kept part, every frame; the reference-line
    // tool in place of the current one while it has the mouse.
    NestedOrCurrentTool()->Draw(pDC);
    if (m_bZoomEngaged && m_pZoom) m_pZoom->Draw(pDC);
    DrawFloatingObject(pDC);
}

// ---------------------------------------------------------------- transform

double CDesignView::GetScale() const { return m_pDoc->GetViewport().Scale(); }

CPoint CDesignView::GetOrigin() const { return m_pDoc->GetViewport().Origin(); }

CPoint CDesignView::ScreenToModel(CPoint pt) const { return m_pDoc->GetViewport().ScreenToModel(pt); }

CPoint CDesignView::ModelToScreen(CPoint pt) const { return m_pDoc->GetViewport().ModelToScreen(pt); }

void CDesignView::SetScaleAndOrigin(double scale, int x, int y, BOOL updateScrollBars) {
    if (!m_pDoc->HasStyle()) return;
    CPoint oldOrigin = GetOrigin();
    // Keep the tool's rubber band on its model point.
    CPoint cursor = m_pCurTool->GetBoxAnchor(m_pCurTool);
    if (cursor != ModelToScreen(m_ptToolAnchor)) m_ptToolAnchor = ScreenToModel(cursor);
    m_pDoc->SetViewport(CViewTransform(scale, CPoint(x, y)));
    m_pCurTool->SetBoxAnchor(ModelToScreen(m_ptToolAnchor), m_pCurTool);
    // Pieces scroll and zoom with the drafting.
    m_pDoc->ShiftPiecePlacements(x - oldOrigin.x, y - oldOrigin.y);
    SyncRulers();
    if (updateScrollBars) UpdateScrollBars();
    RedrawAll();
}

void CDesignView::SetScale(double scale, BOOL updateScrollBars) {
    CPoint origin = GetOrigin();
    SetScaleAndOrigin(scale, origin.x, origin.y, updateScrollBars);
}

bool CDesignView::GetDrawingExtent(CRect* extent) {
    CRect e = m_pDoc->GetDrawingExtent();
    bool any = !(e.right < e.left || e.bottom < e.top) && !e.IsRectNull();
    m_rcExtent = any ? e : CRect();
    m_nExtentLeft = m_rcExtent.left;
    *extent = m_rcExtent;
    return any;
}

CRect CDesignView::GetDraftingBounds() const { return DraftingBounds(m_pDoc->GetStyle()); }

CRect CDesignView::GetPieceShownSizesBounds(CGPattern* piece) const {
    return PieceShownSizesBounds(m_pDoc->GetStyle(), piece);
}

CRect CDesignView::GetShownPiecesBounds() const { return ShownPiecesBounds(m_pDoc->GetStyle()); }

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

void CDesignView::OnShowPaperRange() {
    g_ShowPaperRange = !g_ShowPaperRange;
    if (g_ShowPaperRange) UpdatePaperBand();
    RedrawAll();
}

void CDesignView::OnShowPrintFrame() {
    m_bShowPrintFrame = !m_bShowPrintFrame;
    if (m_bShowPrintFrame) {
        GetPrinterPaperSize();
        CRect extent;
        GetDrawingExtent(&extent);
    }
    RedrawAll();
}

void CDesignView::DrawPaperBand(CDC* pDC) {
    const CViewTransform view = m_pDoc->GetViewport();
    const int u = m_pDoc->GetUnitsPerMM();
    if (!g_ShowPaperRange || m_nBandBottom - m_nBandTop < u || !(view.Scale() > 0)) return;
    // Across the client of the drawing (an anchored frame's is larger than the view).
    const CPoint a = view.ScreenToModel(CPoint(0, 0)),
                 b = view.ScreenToModel(CPoint(g_ViewClientRect.right + 1, g_ViewClientRect.bottom + 1));
    const float lineWidth = static_cast<float>(g_LineThickness + 1);
    for (int y : {m_nBandBottom, m_nBandTop}) {
        CPointList edge;
        edge.AddTail(CPoint(a.x, y));
        edge.AddTail(CPoint(b.x, y));
        DrawPointList(pDC, edge, 1, lineWidth, g_MarkColor1, view);
    }
    if (m_nBandBottom < a.y || m_nBandTop > b.y) return;
    for (int x : PageBreaks(m_nExtentLeft, m_paper, u, a.x, b.x)) {
        CPointList line;
        line.AddTail(CPoint(x, m_nBandTop));
        line.AddTail(CPoint(x, m_nBandBottom));
        DrawPointList(pDC, line, 1, lineWidth, g_MarkColor1, view);
    }
}

void CDesignView::DrawPieceOutsideMark(CDC* pDC, CGPattern* piece) {
    const CViewTransform view = m_pDoc->GetViewport();
    const int u = m_pDoc->GetUnitsPerMM();
    if (!g_ShowPaperRange || (m_rcExtent.Width() < u && m_rcExtent.Height() < u) || !(view.Scale() > 0)) return;
    const CRect bounds = GetPieceShownSizesBounds(piece);
    if (bounds.top >= m_nBandTop && bounds.bottom <= m_nBandBottom) return;
    CGStyle* style = m_pDoc->GetStyle();
    CGPPrimitive* found = nullptr;
    auto* grain = piece->FindInSize(style->GetBaseSizeIndex(), 4, &found) ? dynamic_cast<CGGrainLine*>(found) : nullptr;
    if (!grain) return;
    CGDPPoint *start = nullptr, *end = nullptr;
    grain->GetEnds(&start, &end);
    if (!start || !end) return;
    const int base = style->GetBaseSizeIndex();
    const CPoint p = start->GetPos(base), q = end->GetPos(base);
    const CPoint mid = PatternToWorkPoint(piece, RoundClamp((static_cast<double>(p.x) + q.x) / 2),
                                          RoundClamp((static_cast<double>(p.y) + q.y) / 2));
    DrawDot(pDC, mid.x, mid.y, g_MarkColor1, view, 10);
    DrawCircle(pDC, view.ModelToScreenD(mid), 10.0, 0, static_cast<float>(g_LineThickness + 1),
               0xFFFFFF ^ g_ViewBackColor, 0);
}

void CDesignView::DrawPrintPageFrame(CDC* pDC) {
    const CViewTransform view = m_pDoc->GetViewport();
    if (!m_bShowPrintFrame || !(view.Scale() > 0)) return;
    const std::vector<CPoint> frame =
        PrintPageFrame(m_rcExtent, m_nPrinterPaperWidth, m_nPrinterPaperHeight, m_pDoc->GetUnitsPerMM());
    if (frame.empty()) return;
    CPointList outline;
    for (const CPoint& p : frame) outline.AddTail(p);
    DrawPointList(pDC, outline, 1, static_cast<float>(g_LineThickness + 1), g_MarkColor2, view);
}

void CDesignView::OnPlot() {
    CGStyle* style = m_pDoc->GetStyle();
    if (!style) return;
    CPlotDlg dlg(style);
    dlg.m_onPaperChanged = [this] {
        ReadPlotPaper();
        UpdatePaperBand();
        RedrawAll();
    };
    if (dlg.DoModal() != IDOK) return;
    CPlotCommandInput in;
    in.style = style;
    in.overlap = dlg.IsSizesOverlapped();
    in.scale = dlg.m_dScale;
    in.chosenSizes = dlg.m_sizeSelected;
    in.toPlotFolder = dlg.m_bOutputToFile == 0;
    if (in.toPlotFolder) {
        // The plot is named after the document: its file name without folder
        // and extension, or the default name of an unsaved one.
        std::string name = m_pDoc->GetPathName();
        if (name.find('*') != std::string::npos) name.clear();
        name = name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
        if (const std::size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.resize(dot);
        in.name = name.empty() ? std::string("Untitled") : name;
    } else {
        in.name = dlg.m_strOutputFile;
    }
    in.settings = ReadPlotSettings();
    in.textScript = g_LanguageLibraryCode;
    in.draftingBounds = [this] { return GetDraftingBounds(); };
    in.piecesBounds = [this] { return GetShownPiecesBounds(); };
    const CPlotCommandResult result = RunPlotCommand(in);
    if (!result.error.empty()) VLMessageBox(result.error, MB_OK | MB_ICONERROR);
    RedrawAll();
}

void CDesignView::ShowPieceInWorkArea(CGPattern* piece) { piece->SetShownInWorkArea(1); }

void CDesignView::SetOrigin(int x, int y) {
    if (CGStyle* style = m_pDoc->GetStyle()) style->SetPickPoint(x, y);
    SyncRulers();
}

void CDesignView::AttachRulers(CRulerBar* horizontal, CRulerBar* vertical) {
    m_pHRuler = horizontal;
    m_pVRuler = vertical;
    SyncRulers();
}

void CDesignView::SyncRulers() {
    if (!m_pHRuler || !m_pVRuler) return;
    const CGStyle* style = m_pDoc->GetStyle();
    const CPoint origin = GetOrigin();
    const CPoint zero = style ? style->GetPickPoint() : CPoint(0, 0);
    m_pHRuler->SetScale(GetScale(), origin.x);
    m_pVRuler->SetScale(GetScale(), origin.y);
    m_pHRuler->SetZero(zero.x);
    m_pVRuler->SetZero(zero.y);
}

int CDesignView::ScrollBarExtent() const {
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

bool CDesignView::IsScrollBarShown(bool horizontal) const {
    const CScrollInfo& info = horizontal ? m_hScroll : m_vScroll;
    return info.nMin != info.nMax;
}

void CDesignView::UpdateScrollBars() {
    if (!m_pDoc->HasStyle()) return;
    int w = ClientWidth() + (IsScrollBarShown(false) ? ScrollBarExtent() : 0);
    int h = ClientHeight() + (IsScrollBarShown(true) ? ScrollBarExtent() : 0);
    double scale = GetScale();
    CPoint origin = GetOrigin();
    auto visible = [&](int cw, int ch) {
        CPoint br = ScreenToModel(CPoint(cw - 1, ch - 1));
        return CRect(ScreenToModel(CPoint(0, 0)), CPoint(br.x + 1, br.y + 1));
    };
    CRect v = visible(w, h);
    CRect e;
    bool hasExtent = GetDrawingExtent(&e);
    int hMax = 0, hPos = 0, vMax = 0, vPos = 0;
    if (!hasExtent) {
        m_ptScrollBase = CPoint(0, 0);
    } else if (e.left > v.left && e.right < v.right && e.top > v.top && e.bottom < v.bottom) {
        m_ptScrollBase = v.TopLeft();
    } else {
        // Extents and scales near the int limits (damaged or extreme files)
        // clamp instead of wrapping.
        const double margin = RoundClamp(g_ViewFitMargin * scale);
        e = CRect(RoundClamp(e.left - margin), RoundClamp(e.top - margin), RoundClamp(e.right + margin),
                  RoundClamp(e.bottom + margin));
        bool hBar = false, vBar = false;
        for (;;) {
            bool taken = false;
            if (!hBar && (e.left < v.left || e.right > v.right)) {
                hBar = taken = true;
                h -= ScrollBarExtent();
                v = visible(w, h);
            }
            if (!vBar && (e.top < v.top || e.bottom > v.bottom)) {
                vBar = taken = true;
                w -= ScrollBarExtent();
                v = visible(w, h);
            }
            if (!taken) break;
        }
        e.UnionRect(e, v);
        double rx = (double(e.right) - e.left) - (double(v.right) - v.left);
        double ry = (double(e.bottom) - e.top) - (double(v.bottom) - v.top);
        if (hBar) {
            hMax = rx > 0 ? std::max(1, RoundClamp(rx / scale)) : 0;
            hPos = RoundClamp((double(origin.x) - e.left) / scale);
        }
        if (vBar) {
            vMax = ry > 0 ? std::max(1, RoundClamp(ry / scale)) : 0;
            vPos = RoundClamp((double(origin.y) - e.top) / scale);
        }
        m_ptScrollBase = e.TopLeft();
    }
    // The maximum holds the page too, so it must leave room for it.
    hMax = std::min(hMax, std::numeric_limits<int>::max() - w / 2);
    vMax = std::min(vMax, std::numeric_limits<int>::max() - h / 2);
    CScrollInfo hi{0, hMax ? hMax + w / 2 : 0, w / 2, hPos};
    CScrollInfo vi{0, vMax ? vMax + h / 2 : 0, h / 2, vPos};
    ApplyScrollInfo(true, hi);
    ApplyScrollInfo(false, vi);
}

void CDesignView::AttachScrollBars(QScrollBar* horizontal, QScrollBar* vertical) {
    m_pHBar = horizontal;
    m_pVBar = vertical;
    for (bool horz : {true, false}) {
        QScrollBar* bar = horz ? m_pHBar : m_pVBar;
        bar->hide();
        QObject::connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, horz](int action) {
            UINT code;
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: code = SB_LINERIGHT; break;
            case QAbstractSlider::SliderSingleStepSub: code = SB_LINELEFT; break;
            case QAbstractSlider::SliderPageStepAdd: code = SB_PAGERIGHT; break;
            case QAbstractSlider::SliderPageStepSub: code = SB_PAGELEFT; break;
            case QAbstractSlider::SliderToMinimum: code = SB_LEFT; break;
            case QAbstractSlider::SliderToMaximum: code = SB_RIGHT; break;
            case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
            default: return;
            }
            OnScroll(horz, code, bar->sliderPosition());
        });
    }
}

void CDesignView::ApplyScrollInfo(bool horizontal, const CScrollInfo& info) {
    (horizontal ? m_hScroll : m_vScroll) = info;
    QScrollBar* bar = horizontal ? m_pHBar : m_pVBar;
    if (!bar) return;
    QSignalBlocker block(bar);
    // The bar's own maximum is the last position of the thumb's left edge.
    int last = info.nMax > 0 ? std::max(0, info.nMax - info.nPage) : 0;
    bar->setRange(info.nMin, last);
    bar->setPageStep(std::max(1, info.nPage));
    bar->setSingleStep(1);
    bar->setValue(std::min(info.nPos, last));
    bar->setVisible(info.nMin != info.nMax);
}

void CDesignView::OnHScroll(UINT code, int thumbPos) {
    OnScroll(true, code, thumbPos);
}

void CDesignView::OnVScroll(UINT code, int thumbPos) {
    OnScroll(false, code, thumbPos);
}

void CDesignView::OnScroll(bool horizontal, UINT code, int thumbPos) {
    if (!m_pDoc->HasStyle()) return;
    CScrollInfo info = horizontal ? m_hScroll : m_vScroll;
    int pos = info.nPos;
    switch (code) {
    case SB_LINELEFT: pos -= 1; break;
    case SB_LINERIGHT: pos += 1; break;
    case SB_PAGELEFT: pos -= info.nPage; break;
    case SB_PAGERIGHT: pos += info.nPage; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = thumbPos; break;
    case SB_LEFT: pos = info.nMin; break;
    case SB_RIGHT: pos = info.nMax; break;
    default: break;
    }
    pos = std::clamp(pos, info.nMin, std::max(info.nMin, info.nMax));
    info.nPos = pos;
    (horizontal ? m_hScroll : m_vScroll) = info;
    if (QScrollBar* bar = horizontal ? m_pHBar : m_pVBar) {
        QSignalBlocker block(bar);
        bar->setSliderPosition(std::min(pos, bar->maximum()));
    }
    double scale = GetScale();
    CPoint origin = GetOrigin();
    if (horizontal) origin.x = m_ptScrollBase.x + RoundClamp(pos * scale);
    else origin.y = m_ptScrollBase.y + RoundClamp(pos * scale);
    SetScaleAndOrigin(scale, origin.x, origin.y, FALSE);
}

void CDesignView::ZoomToFit() {
    if (!m_pDoc->HasStyle()) return;
    // The fit is a little tighter while bars are shown.
    int w = ClientWidth() - (IsScrollBarShown(false) ? ScrollBarExtent() : 0);
    int h = ClientHeight() - (IsScrollBarShown(true) ? ScrollBarExtent() : 0);
    double scale = GetScale();
    CPoint origin = GetOrigin();
    CRect e;
    bool hasExtent = GetDrawingExtent(&e);
    // The plot-paper band joins the extent here once the paper guides exist.
    int fitW = w - 2 * g_ViewFitMargin - 1;
    int fitH = h - 2 * g_ViewFitMargin - 1;
    // A window too small for its margins keeps the scale instead of dividing
    // by zero or turning the picture over.
    if (hasExtent && (e.Height() > 10 || e.Width() > 10) && fitW > 0 && fitH > 0) {
        scale = std::max(e.Width() / double(fitW), e.Height() / double(fitH));
        double cx = (double(e.left) + e.right) / 2.0;
        double cy = (double(e.top) + e.bottom) / 2.0;
        origin = CPoint(RoundClamp(cx - (w - 1) / 2.0 * scale), RoundClamp(cy - (h - 1) / 2.0 * scale));
    }
    SetScaleAndOrigin(scale, origin.x, origin.y, TRUE);
}

void CDesignView::ZoomToRect(int left, int top, int right, int bottom) {
    if (!m_pDoc->HasStyle()) return;
    int w = ClientWidth() + (IsScrollBarShown(false) ? ScrollBarExtent() : 0);
    int h = ClientHeight() + (IsScrollBarShown(true) ? ScrollBarExtent() : 0);
    if (w <= 0 || h <= 0) return;
    CRect e;
    bool hasExtent = GetDrawingExtent(&e);
    double cx = (double(left) + right) / 2.0;
    double cy = (double(top) + bottom) / 2.0;
    double scale = 1.0;
    CRect v;
    auto horizontalOf = [&](double s) {
        v.left = RoundClamp(cx - (w - 1) / 2.0 * s);
        v.right = RoundClamp(cx + (w - 1) / 2.0 * s);
    };
    auto verticalOf = [&](double s) {
        v.top = RoundClamp(cy - (h - 1) / 2.0 * s);
        v.bottom = RoundClamp(cy + (h - 1) / 2.0 * s);
    };
    bool hBar = false, vBar = false;
    for (;;) {
        scale = std::max((double(right) - left + 1) / w, (double(bottom) - top + 1) / h);
        horizontalOf(scale);
        verticalOf(scale);
        CRect u = v;
        if (hasExtent) u.UnionRect(e, v);
        bool capped = false;
        if (RoundClamp((double(u.right) - u.left + 1) / scale) > kMaxScrollPixels - 1) {
            scale = (double(u.right) - u.left + 1) / kMaxScrollPixels;
            capped = true;
        }
        if (RoundClamp((double(u.bottom) - u.top + 1) / scale) > kMaxScrollPixels - 1) {
            scale = (double(u.bottom) - u.top + 1) / kMaxScrollPixels;
            capped = true;
        }
        if (capped) {
            horizontalOf(scale);
            verticalOf(scale);
            u = hasExtent ? e : v;
        }
        bool taken = false;
        if (!hBar && (u.left < v.left || u.right > v.right)) {
            hBar = taken = true;
            h -= ScrollBarExtent();
            verticalOf(scale);
        }
        if (!vBar && (u.top < v.top || u.bottom > v.bottom)) {
            vBar = taken = true;
            w -= ScrollBarExtent();
            horizontalOf(scale);
        }
        if (!taken || w <= 0 || h <= 0) break;
    }
    // A rectangle of no size zooms to the closest scale, not to none.
    const double clamped = ClampZoomScale(scale);
    if (clamped != scale) {
        scale = clamped;
        horizontalOf(scale);
        verticalOf(scale);
    }
    SetScaleAndOrigin(scale, v.left, v.top, TRUE);
}

void CDesignView::ZoomActualSize() {
    QScreen* screen = QGuiApplication::primaryScreen();
    int pixels = screen ? screen->geometry().width() : 0;
    if (pixels <= 0 || g_ScreenWidthMM <= 0) return;
    SetScale(m_pDoc->GetUnitsPerMM() * g_ScreenWidthMM / pixels, TRUE);
}

void CDesignView::ResetAfterOpen() {
    if (m_pDoc->HasStyle()) {
        // The selection pointed into the style that was replaced.
        g_PatternSelection.Clear();
        m_pDoc->GetStyle()->SetPickPoint(0, 0);
        ApplyStyleView();
    }
    SyncRulers();
    m_pDoc->ClearUndoList();
    m_pDoc->ClearRedoList();
}

void CDesignView::ApplyStyleView() {
    if (!m_pDoc->HasStyle()) return;
    double scale = GetScale();
    // A stored scale that is no number or not above zero (a damaged file)
    // shows a millimetre a pixel, as a new style does; one closer than
    // the zoom allows is taken back to that limit.
    if (!std::isfinite(scale) || scale <= 0.0) scale = m_pDoc->GetUnitsPerMM();
    scale = ClampZoomScale(scale);
    CPoint origin = GetOrigin();
    SetScaleAndOrigin(scale, origin.x, origin.y, TRUE);
}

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
