// The design view's input: mouse buttons and keys routed to the current tool, the zoom tool or the reference-line tool.
#include "app/DesignView.h"

#include "app/MainFrame.h"
#include "data/ui/RulerView.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/pick/PatternSelection.h"
#include "settings/CommandIds.h"
#include "settings/ViewSettings.h"
#include "tools/drafting/RefLine.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr int kCursorZoom = 616;

}  // namespace

// ---------------------------------------------------------------- zoom routing

void CDesignView::GetZoomRouting(bool* engaged, bool* spaceHeld) const {
    *engaged = m_bZoomEngaged;
    *spaceHeld = m_bSpaceHeld;
}

void CDesignView::SetZoomRouting(bool engaged, bool spaceHeld) {
    m_bZoomEngaged = engaged;
    m_bSpaceHeld = spaceHeld;
}

void CDesignView::DisengageZoom() {
    m_bZoomEngaged = false;
    m_bSpaceHeld = false;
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
    if ((IsKeyDown(kVkTakeOff) || IsKeyDown(VK_F6)) && TakePieceOffWorkArea(pt)) return;
    if (CTKSTool* target = LeftButtonTarget()) target->OnLButtonDown(flags, pt);
}

CGPattern* CDesignView::FindPlacedPieceAt(CPoint pt) const {
    CGStyle* style = m_pDoc->GetStyle();
    if (!style) return nullptr;
    const int base = style->GetBaseSizeIndex();
    const LONG grow = RoundClamp(g_PickRadius * style->GetViewScale());
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        if (!piece->IsShown()) continue;
        const CPoint p = piece->ScreenToPattern(pt.x, pt.y);
        CRect bounds = piece->GetSizeBounds(base);
        bounds.InflateRect(grow, grow);
        if (!bounds.PtInRect(p)) continue;
        CGPPrimitive* found = nullptr;
        auto* border = piece->FindInSize(base, PK_BORDER, &found) ? dynamic_cast<CGPCurve*>(found) : nullptr;
        if (!border) continue;
        CPointList outline;
        border->GetSeamPolyline(base, &outline);
        if (IsPointInPolygonOrOn(p.x, p.y, outline)) return piece;
    }
    return nullptr;
}

bool CDesignView::TakePieceOffWorkArea(CPoint pt) {
    m_bSwallowClick = false;
    CGPattern* piece = FindPlacedPieceAt(pt);
    if (!piece) return false;
    // One undo entry for the whole gesture; it gives up the tool's unfinished
    // step first, so Undo puts the piece back and nothing else.
    PushCommandUndo();
    g_PatternSelection.Remove(piece);
    int shown = 0;
    CPoint offset, centre;
    double angle = 0.0;
    piece->GetPlacement(&shown, &offset, &centre, &angle);
    piece->SetPlacement(0, offset, centre, angle);
    if (m_pCurTool) m_pCurTool->Reset();
    // The press went to no tool: neither does its release.
    m_bSwallowClick = true;
    if (g_MainFrame) {
        g_MainFrame->RedrawPieceList();
        g_MainFrame->RequestCommandUpdate();
    }
    InvalidateView();
    return true;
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
    // While a merge style or template floats only a left click (placing it)
    // and Esc (dropping it) count: no tool acts on the style meanwhile.
    if (m_pDoc->IsReadingStyle() || IsObjectFloating()) return;
    // Double clicks never go to the zoom tool.
    NestedOrCurrentTool()->OnLButtonDblClk(flags, pt);
}

void CDesignView::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_pDoc->IsReadingStyle()) return;
    m_bFocusOnHover = true;
    if (IsObjectFloating()) return;
    if (CTKSTool* target = MouseTarget()) target->OnRButtonDown(flags, pt);
}

void CDesignView::OnRButtonUp(UINT flags, CPoint pt) {
    if (m_pDoc->IsReadingStyle() || IsObjectFloating()) return;
    if (CTKSTool* target = MouseTarget()) target->OnRButtonUp(flags, pt);
}

void CDesignView::OnRButtonDblClk(UINT flags, CPoint pt) {
    if (m_pDoc->IsReadingStyle() || IsObjectFloating()) return;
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
    // Typing in the piece data window is not interrupted: it clears the flag
    // while it is worked in. The point-grading window is a window of its own,
    // whose focus a hover over this one does not take.
    if (m_bFocusOnHover && !hasFocus()) setFocus(Qt::MouseFocusReason);
    if (IsObjectFloating()) InvalidateToolGraphics();
    if (CTKSTool* target = MouseTarget()) target->OnMouseMove(flags, pt);
    KeepTemplatePrompt();
    if (m_pHRuler) m_pHRuler->SetCursor(pt.x, pt.y);
    if (m_pVRuler) m_pVRuler->SetCursor(pt.x, pt.y);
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
        else if (char c = TypedCharOf(vk)) tool->OnCharDown(c);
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
        else if (char c = TypedCharOf(vk)) tool->OnCharUp(c);
        break;
    }
}

bool CDesignView::RefLineKey(UINT vk, bool down) {
    CTGLine* refLine = m_bRefLineDrag ? RefLineTool() : nullptr;
    if (!refLine) return false;
    const char c = vk >= '0' && vk <= '9' ? char(vk) : TypedCharOf(vk);
    if (c) {
        if (down) refLine->OnCharDown(c);
        else refLine->OnCharUp(c);
    }
    return true;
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

namespace {

// Keys a tool reads as held modifiers while it is current (IsKeyDown), which
// would otherwise run the frame's command of that key: the size alignment's
// F9 (X only) and F10 (Y only).
struct CToolModifierKey {
    UINT m_nToolCmd;
    UINT m_nVk;
};
constexpr CToolModifierKey kToolModifierKeys[] = {{ID_TOOL_ALIGN_SIZE, VK_F1 + 8}, {ID_TOOL_ALIGN_SIZE, VK_F1 + 9}};

bool IsToolModifierKey(UINT toolCmd, UINT vk) {
    for (const CToolModifierKey& k : kToolModifierKeys)
        if (k.m_nToolCmd == toolCmd && k.m_nVk == vk) return true;
    return false;
}

}  // namespace

bool CDesignView::event(QEvent* event) {
    // A plain key the current tool holds as a modifier comes to the view as
    // a key press instead of running the frame's command of that key.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const UINT vk = VirtualKeyOf(key->key(), key->modifiers() & Qt::KeypadModifier);
        if (vk && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) &&
            IsToolModifierKey(m_nCurToolCmd, vk)) {
            event->accept();
            return true;
        }
    }
    return QOpenGLWidget::event(event);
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
    // view's own scrolling and keypad zoom go on repeating, and so does
    // Backspace, which takes back one typed character a press.
    const bool repeats = vk == VK_LEFT || vk == VK_UP || vk == VK_RIGHT || vk == VK_DOWN || vk == VK_ADD ||
                         vk == VK_SUBTRACT || vk == VK_BACK;
    if (event->isAutoRepeat() && !repeats && m_keysDown.count(vk)) return;
    m_keysDown.insert(vk);
    m_bPlusKey = event->key() == Qt::Key_Plus;
    OnKeyDown(vk, 1, 0);
    m_bPlusKey = false;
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
    m_bPlusKey = event->key() == Qt::Key_Plus;
    OnKeyUp(vk, 1, 0);
    m_bPlusKey = false;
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
