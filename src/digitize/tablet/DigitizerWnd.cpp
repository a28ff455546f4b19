/*
 * Turns the tablet's queued messages into elements of the piece being read and paints the result.
 * HandleMessage sends each message to the element handler in the matching slot, chosen by the
 * message itself or, for the point and close keys, by the host's current kind. The window, its
 * handlers, the piece and the undo list share raw element pointers, so elements leave through
 * DeleteFromPiece, which prunes the undo records. CreateElementHandlers must have run before
 * messages have an effect, and SetPiece then gives the handlers their piece. TakePiece passes the
 * finished piece on; the queue at the end holds events back until Deliver.
 */
#include "digitize/tablet/DigitizerWnd.h"

#include "geometry/ViewTransform.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/elements/GDPLine.h"
#include "model/kinds/GAssistantCurve.h"
#include "geometry/PleatGeometry.h"
#include "model/kinds/GDartPleat.h"
#include "model/kinds/GInnerDart.h"
#include "model/kinds/GPatternText.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"
#include "platform/Tone.h"
#include "settings/ViewSettings.h"

#include <algorithm>

CDigitizerWnd::CDigitizerWnd(CGStyle* style, IDigitizerReadHost* host) : m_pStyle(style), m_pHost(host) {}

CDigitizerWnd::~CDigitizerWnd() {
    // Handlers first: their pending points belong to no element; what refers
    // to those points leaves the piece before them.
    DropPendingDetails();
    // DropPendingDetails looks up the border handlers and deletes from m_pPiece, so it has to run
    // while both still exist.
    for (auto& h : m_handlers) h.reset();
    m_undo.clear();
    // A supplementary piece came in from outside and is only added to here, so it outlives the
    // window. A newly read piece that nobody took with TakePiece is deleted.
    if (!m_bSupplementary) delete m_pPiece;
}

// Fills every slot, so code after this may use Handler(slot) without a null test. The open and
// closed assist lines share one class and differ only in its flag. The handlers get their piece
// later, from ResetPiece.
void CDigitizerWnd::CreateElementHandlers() {
    for (int slot = 0; slot < DIGI_SLOT_COUNT; ++slot) {
        std::unique_ptr<CDigiElementHandler> h;
        switch (slot) {
            case DIGI_SLOT_BORDER: h = std::make_unique<CDigiBorderHandler>(this); break;
            case DIGI_SLOT_INNER_BORDER: h = std::make_unique<CDigiInnerBorderHandler>(this); break;
            case DIGI_SLOT_OPEN_ASSIST: h = std::make_unique<CDigiAssistLineHandler>(this, false); break;
            case DIGI_SLOT_CLOSED_ASSIST: h = std::make_unique<CDigiAssistLineHandler>(this, true); break;
            case DIGI_SLOT_CIRCLE: h = std::make_unique<CDigiCircleHandler>(this); break;
            case DIGI_SLOT_NOTCH: h = std::make_unique<CDigiNotchHandler>(this); break;
            case DIGI_SLOT_DRILL: h = std::make_unique<CDigiDrillHandler>(this); break;
            case DIGI_SLOT_BUTTONHOLE: h = std::make_unique<CDigiButtonHoleHandler>(this); break;
            case DIGI_SLOT_GRAIN_LINE: h = std::make_unique<CDigiGrainLineHandler>(this); break;
            case DIGI_SLOT_TEXT: h = std::make_unique<CDigiTextHandler>(this); break;
            case DIGI_SLOT_GRADE_POINT: h = std::make_unique<CDigiGradePointHandler>(this); break;
            case DIGI_SLOT_DART_PLEAT: h = std::make_unique<CDigiDartPleatHandler>(this); break;
            default: h = std::make_unique<CDigiElementHandler>(this); break;
        }
        m_handlers[static_cast<size_t>(slot)] = std::move(h);
    }
}

// Takes over a new piece, or with supplementary set adds to one that stays someone else's. A
// different piece already here is cleared out first, and deleted if this window owned it; passing
// the same piece again only resets the reading.
void CDigitizerWnd::SetPiece(CGPattern* piece, bool supplementary) {
    if (m_pPiece && m_pPiece != piece) {
        // Must come before m_pPiece changes: pending details are deleted from the piece m_pPiece
        // points to, and that has to be the old one.
        ResetHandlers();
        m_undo.clear();
        // m_bSupplementary still describes the old piece here, which is what decides whether it
        // may be deleted.
        if (!m_bSupplementary) delete m_pPiece;
    }
    m_pPiece = piece;
    ResetPiece();
    // Set after ResetPiece, which clears the flag.
    m_bSupplementary = supplementary ? 1 : 0;
    // m_kept lists the elements a supplementary piece had before reading began. For a new piece it
    // stays empty, so ReRead removes everything there but only the additions here.
    m_kept.clear();
    if (supplementary && piece)
        for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) m_kept.push_back(piece->GetNextPrimitive(pos));
}

// Starts the same piece over: elements read since SetPiece go, those in m_kept stay, and so does
// the piece object itself.
void CDigitizerWnd::ReRead() {
    // (-1, -1) stands for no press yet: Paint marks the last input only when both coordinates are
    // above zero.
    m_ptLastInput = CPoint(-1, -1);
    m_bDartInProgress = 0;
    m_nInputState = DIGI_INPUT_IDLE;
    ResetHandlers();
    if (m_pPiece) {
        // Collected first and deleted afterwards, because deleting while walking would change the
        // list under the position.
        std::vector<CGPPrimitive*> read;
        for (POSITION pos = m_pPiece->GetFirstPrimitivePosition(); pos;) {
            CGPPrimitive* p = m_pPiece->GetNextPrimitive(pos);
            if (std::find(m_kept.begin(), m_kept.end(), p) == m_kept.end()) read.push_back(p);
        }
        // An element that already left together with an earlier one is no longer found in the
        // piece, and DeleteFromPiece skips it.
        for (CGPPrimitive* p : read) DeleteFromPiece(-1, p);
    }
    ClearUndo();
    SetGradePoint(nullptr);
    Invalidate();
    if (m_pHost) {
        m_pHost->SetCurrentKind(DIGI_KIND_BORDER);
        m_pHost->ShowData();
    }
}

// Hands the piece and its ownership to the caller; with m_pPiece null the destructor has nothing
// left to delete. The handlers are reset first, while m_pPiece is still set, so that details of an
// unfinished outline do not leave with the piece. Returns null when there was no piece.
CGPattern* CDigitizerWnd::TakePiece() {
    ResetHandlers();
    m_undo.clear();
    SetGradePoint(nullptr);
    CGPattern* piece = m_pPiece;
    m_pPiece = nullptr;
    m_bSupplementary = 0;
    m_kept.clear();
    return piece;
}

void CDigitizerWnd::ResetPiece() {
    for (auto& h : m_handlers)
        if (h) h->SetPreviewPiece(m_pPiece);
    m_nInputState = DIGI_INPUT_IDLE;
    m_nFoldDirection = 1;
    m_bSupplementary = 0;
    m_bDartInProgress = 0;
    SetGradePoint(nullptr);
    ClearUndo();
    ResetHandlers();
    if (m_pHost) {
        m_pHost->SetCurrentKind(DIGI_KIND_BORDER);
        m_pHost->ShowData();
    }
}

// Deletes the details, such as notches, that were read on a border or inner border not yet
// finished. Before CreateElementHandlers has run the slots are null and nothing happens.
void CDigitizerWnd::DropPendingDetails() {
    for (int slot : {DIGI_SLOT_BORDER, DIGI_SLOT_INNER_BORDER}) {
        auto* h = static_cast<CDigiBorderHandler*>(Handler(slot));
        if (!h) continue;
        // The handler's list is copied and emptied before the first deletion, so it holds no
        // pointer to a deleted element at any moment.
        std::vector<CGPPrimitive*> details;
        for (CGPPrimitive* d : h->GetPendingDetails()) details.push_back(d);
        h->ClearPendingDetails();
        for (CGPPrimitive* d : details) DeleteFromPiece(-1, d);
    }
}

void CDigitizerWnd::ResetHandlers() {
    // Notches on an outline still being read refer to its pending points.
    DropPendingDetails();
    for (auto& h : m_handlers)
        if (h) h->Reset();
}

// The kind is stored with the record, so OnUndo can choose a handler without reading the element.
// A null element adds no record.
void CDigitizerWnd::PushUndo(int size, CGPPrimitive* element) {
    if (element) m_undo.push_back({element, size, element->GetKind()});
}

// Removes the newest record only if it belongs to this element. In any other case it returns false
// and leaves both the list and *record as they were.
bool CDigitizerWnd::PopUndoIf(const CGPPrimitive* element, CUndoRecord* record) {
    if (m_undo.empty() || !element || m_undo.back().element != element) return false;
    *record = m_undo.back();
    m_undo.pop_back();
    return true;
}

bool CDigitizerWnd::IsInPiece(const CGPPrimitive* element) const {
    return m_pPiece && element && m_pPiece->FindPrimitive(element) != nullptr;
}

bool CDigitizerWnd::IsPreview(const CGPPrimitive* element) const {
    for (const auto& h : m_handlers)
        if (h && h->GetPreview() == element) return true;
    return false;
}

// The way out of the piece for elements: besides deleting, it clears the pointers this window
// keeps to what has gone. Elements not in the piece are ignored, so a repeated call does no harm.
void CDigitizerWnd::DeleteFromPiece(int size, CGPPrimitive* element) {
    if (!IsInPiece(element)) return;
    // Asked before the deletion, because a grade point on an outline still being read is not in
    // the piece either. Without this it would look as if the deletion had removed it.
    const bool gradeInPiece = m_pGradePoint && m_pPiece->FindCtrlPoint(m_pGradePoint);
    m_pPiece->DeletePrimitive(size, element);
    // One deletion can take other elements along, so every record is checked, not just this
    // element's. A record stays if its element is in the piece or is a handler's preview, which
    // need not be in the piece yet.
    std::erase_if(m_undo, [this](const CUndoRecord& r) { return !IsPreview(r.element) && !IsInPiece(r.element); });
    // The piece drops design points nothing uses any more.
    if (gradeInPiece && !m_pPiece->FindCtrlPoint(m_pGradePoint)) m_pGradePoint = nullptr;
}

// Makes a point the one OnGrade will place in the other sizes, starting with the first size that
// is not the base: with base 0 that is size 1, otherwise size 0. The point is dropped again when
// the style has fewer than two sizes or the host's size choice is not 0.
void CDigitizerWnd::SetGradePoint(CGDPPoint* point) {
    m_pGradePoint = point;
    if (!point) return;
    m_nGradeSize = m_pStyle->GetBaseSizeIndex() == 0 ? 1 : 0;
    if (m_pStyle->GetSizeCount() < 2 || (m_pHost && m_pHost->SizeChoice() != 0)) m_pGradePoint = nullptr;
}

// Sets the model units per pixel so that the whole tablet fits the window. Sizes or a tablet index
// out of range leave the scale as it was.
void CDigitizerWnd::UpdateScale(int width, int height, int tabletSize) {
    static constexpr double kTabletMM[6][2] = {{1524, 1117.6}, {1219.2, 914.4}, {914.4, 609.6},
                                               {609.6, 457.2}, {457.2, 304.8},  {304.8, 304.8}};
    if (width <= 0 || height <= 0 || tabletSize < 0 || tabletSize > 5) return;
    const double u = m_pStyle->GetUnitsPerMM();
    // The larger ratio wins, as the smaller would push the other direction out of the window. For
    // index 3 in 730 x 428 pixels the ratios are 609.6 / 730 = 0.835 and 457.2 / 428 = 1.068 mm
    // per pixel; 1.068 is taken, and the width then needs about 571 pixels.
    m_fScale = std::max(u * kTabletMM[tabletSize][0] / width, u * kTabletMM[tabletSize][1] / height);
}

// The handler for the point and close keys under the current kind, the border's when there is no
// host. Null for other kinds, the grade point among them, and callers then ignore the key.
CDigiElementHandler* CDigitizerWnd::KindHandler() const {
    switch (m_pHost ? m_pHost->CurrentKind() : DIGI_KIND_BORDER) {
        case DIGI_KIND_BORDER: return Handler(DIGI_SLOT_BORDER);
        case DIGI_KIND_OPEN_ASSIST: return Handler(DIGI_SLOT_OPEN_ASSIST);
        case DIGI_KIND_CLOSED_ASSIST: return Handler(DIGI_SLOT_CLOSED_ASSIST);
        case DIGI_KIND_INNER_BORDER: return Handler(DIGI_SLOT_INNER_BORDER);
        default: return nullptr;
    }
}

// Routes one of the four point keys; the order of the tests is the precedence. Text mode claims
// only function 1, so 5, 9 and 13 still reach the branches below. A dart or pleat in progress
// comes before the current kind, and under the grade point kind only function 1 acts.
void CDigitizerWnd::OnPointFunction(int function, CPoint p) {
    auto call = [&](CDigiElementHandler* h) {
        if (!h) return;
        switch (function) {
            case 1: h->OnGradeCornerPoint(p.x, p.y); break;
            case 5: h->OnNonGradeCurvePoint(p.x, p.y); break;
            case 9: h->OnGradeCurvePoint(p.x, p.y); break;
            case 13: h->OnNonGradeCornerPoint(p.x, p.y); break;
            default: break;
        }
    };
    if (m_bTextMode && function == 1) {
        Handler(DIGI_SLOT_TEXT)->OnGradeCornerPoint(p.x, p.y);
    } else if (m_bDartInProgress) {
        call(Handler(DIGI_SLOT_DART_PLEAT));
    } else if (m_pHost && m_pHost->CurrentKind() == DIGI_KIND_GRADE_POINT) {
        if (function == 1) Handler(DIGI_SLOT_GRADE_POINT)->OnGradeCornerPoint(p.x, p.y);
    } else {
        call(KindHandler());
    }
}

void CDigitizerWnd::HandleMessage(UINT message, CPoint p) {
    if (!m_handlers[0]) return;
    switch (message) {
        case DM_GRADE_CORNER: OnPointFunction(1, p); break;
        case DM_NONGRADE_CURVE: OnPointFunction(5, p); break;
        case DM_GRADE_CURVE: OnPointFunction(9, p); break;
        case DM_NONGRADE_CORNER: OnPointFunction(13, p); break;
        case DM_CLOSE:
            if (CDigiElementHandler* h = KindHandler()) h->OnClose(p.x, p.y);
            break;
        case DM_NOTCH: Handler(DIGI_SLOT_NOTCH)->OnNotchPoint(p.x, p.y); break;
        case DM_DRILL: Handler(DIGI_SLOT_DRILL)->OnDrillPoint(p.x, p.y); break;
        case DM_UNDEFINED: Handler(DIGI_SLOT_DRILL)->OnPunchPoint(p.x, p.y); break;
        case DM_GRAIN_LINE: Handler(DIGI_SLOT_GRAIN_LINE)->OnGrainLinePoint(p.x, p.y); break;
        case DM_BUTTONHOLE: Handler(DIGI_SLOT_BUTTONHOLE)->OnButtonHolePoint(p.x, p.y); break;
        case DM_CIRCLE: Handler(DIGI_SLOT_CIRCLE)->OnCirclePoint(p.x, p.y); break;
        case DM_DART_PLEAT:
            // Dart kinds 5, 7 and 8 can be read at any time; the others are accepted only while a
            // border is being read, and are refused with a tone otherwise.
            if (m_nDartKind == 5 || m_nDartKind == 7 || m_nDartKind == 8 || IsReadingBorder())
                Handler(DIGI_SLOT_DART_PLEAT)->OnDartPleatPoint(p.x, p.y);
            else
                ToneRefused();
            break;
        case DM_UNDO: OnUndo(); break;
        case DM_READ_NEW:
            if (m_pHost) m_pHost->ReadNew();
            break;
        case DM_GRADE: OnGrade(p); break;
        case DM_AUX: OnAux(); break;
        // Returns without the full repaint below: OnMove invalidates just the two crosshair spots,
        // which matters because moves come far more often than presses.
        case DM_MOVE: OnMove(p); return;
        default: return;
    }
    Invalidate();
}

// Takes back the latest step. The pending grade point is given up in any case; under the grade
// point kind that handler is asked first, and if it had a step to undo the element records stay
// untouched.
void CDigitizerWnd::OnUndo() {
    SetGradePoint(nullptr);
    if (m_pHost && m_pHost->CurrentKind() == DIGI_KIND_GRADE_POINT &&
        Handler(DIGI_SLOT_GRADE_POINT)->UndoStep(m_pPiece, -1, nullptr))
        return;
    if (m_undo.empty()) return;
    ToneLow();
    // Copied and popped before the handler runs, since UndoStep may change m_undo itself, for
    // instance through DeleteFromPiece.
    const CUndoRecord record = m_undo.back();
    m_undo.pop_back();
    int slot = DIGI_SLOT_CIRCLE;
    switch (record.kind) {
        case PK_BORDER: slot = DIGI_SLOT_BORDER; break;
        case PK_INNER_BORDER: slot = DIGI_SLOT_INNER_BORDER; break;
        case PK_GRAIN_LINE: slot = DIGI_SLOT_GRAIN_LINE; break;
        case PK_DRILL_HOLE: slot = DIGI_SLOT_DRILL; break;
        case PK_TEXT: slot = DIGI_SLOT_TEXT; break;
        case PK_NOTCH: slot = DIGI_SLOT_NOTCH; break;
        case PK_DART: case PK_PLEAT: slot = DIGI_SLOT_DART_PLEAT; break;
        case PK_BUTTONHOLE: slot = DIGI_SLOT_BUTTONHOLE; break;
        case PK_ASSISTANT_CURVE: slot = AssistSlot(record.element); break;
        default: return;
    }
    Handler(slot)->UndoStep(m_pPiece, record.size, record.element);
}

// Open lines, closed lines and circles share one element kind, so the record's kind alone cannot
// name the slot. Previews are compared by pointer first; only then is a finished element's line
// examined.
int CDigitizerWnd::AssistSlot(CGPPrimitive* element) const {
    for (int slot : {DIGI_SLOT_CLOSED_ASSIST, DIGI_SLOT_OPEN_ASSIST, DIGI_SLOT_CIRCLE})
        if (element == Handler(slot)->GetPreview()) return slot;
    // A finished line: a record outlives no element, so it is still the piece's.
    const CGDPLine* line = IsInPiece(element) ? static_cast<CGAssistantCurve*>(element)->GetLine() : nullptr;
    if (!line) return DIGI_SLOT_CIRCLE;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    // Tested before IsClosed, so a line that begins with an arc node goes to the circle handler
    // whether it is closed or not.
    if (!nodes.IsEmpty() && nodes.GetHead()->m_nType == NODE_ARC) return DIGI_SLOT_CIRCLE;
    return line->IsClosed() ? DIGI_SLOT_CLOSED_ASSIST : DIGI_SLOT_OPEN_ASSIST;
}

// Each press places the grade point in one size and moves on to the next, skipping the base. With
// four sizes and base 1, SetGradePoint starts at 0; the presses fill sizes 0, 2 and 3, then the
// index reaches 4, the done tone sounds and the point is released.
void CDigitizerWnd::OnGrade(CPoint p) {
    if (!m_pGradePoint) {
        ToneRefused();
        return;
    }
    const int base = m_pStyle->GetBaseSizeIndex();
    if (m_nGradeSize != base) {
        m_pGradePoint->SetPos(m_nGradeSize, p.x, p.y);
        // The piece is told only when it already holds the point; for one on an unfinished
        // outline, setting the position is all there is to do.
        if (m_pPiece && m_pPiece->FindCtrlPoint(m_pGradePoint)) m_pPiece->UpdateCtrlPointInSize(m_nGradeSize, m_pGradePoint);
    }
    if (++m_nGradeSize == base) ++m_nGradeSize;
    if (m_nGradeSize < m_pStyle->GetSizeCount()) {
        ToneGradePoint();
    } else {
        ToneGradeDone();
        m_pGradePoint = nullptr;
    }
}

void CDigitizerWnd::OnAux() {
    // The link refuses the key while a border is read, but it decides before
    // the presses of the same poll have reached the window.
    if (IsReadingBorder()) {
        ToneRefused();
        return;
    }
    const int kind = m_pHost ? m_pHost->CurrentKind() : DIGI_KIND_BORDER;
    int next = DIGI_KIND_BORDER;
    // The key steps round border, open assist, closed assist, inner border, grade point and back
    // to border. A kind outside this round also goes to border.
    switch (kind) {
        case DIGI_KIND_BORDER: next = DIGI_KIND_OPEN_ASSIST; break;
        case DIGI_KIND_OPEN_ASSIST: next = DIGI_KIND_CLOSED_ASSIST; break;
        case DIGI_KIND_CLOSED_ASSIST: next = DIGI_KIND_INNER_BORDER; break;
        case DIGI_KIND_INNER_BORDER: next = DIGI_KIND_GRADE_POINT; break;
        default: next = DIGI_KIND_BORDER; break;
    }
    if (m_pHost) m_pHost->SetCurrentKind(next);
    Handler(DIGI_SLOT_GRADE_POINT)->Reset();
    if (m_pHost) m_pHost->ShowData();
}

// The area to repaint for a crosshair at p. It has to enclose the arms Paint draws, which run from
// -kCrosshairArm to kCrosshairArm + 1; if they grow past it, moving leaves traces behind.
CRect CDigitizerWnd::CrosshairRect(CPoint p) {
    return CRect(p.x - kCrosshairArm - 1, p.y - kCrosshairArm - 1, p.x + kCrosshairArm + 8, p.y + kCrosshairArm + 8);
}

void CDigitizerWnd::OnMove(CPoint p) {
    // p is in model units and the crosshair is kept in pixels. At 10 units per pixel, 1003 and
    // 1004 both give pixel 100, so such a move repaints nothing.
    const CPoint pixel(RoundClamp(p.x / m_fScale), RoundClamp(p.y / m_fScale));
    if (pixel == m_ptCrosshair) return;
    Invalidate(CrosshairRect(m_ptCrosshair));
    m_ptCrosshair = pixel;
    Invalidate(CrosshairRect(m_ptCrosshair));
}

void CDigitizerWnd::Invalidate(const CRect& rect) {
    if (m_pHost) m_pHost->Invalidate(rect);
}

namespace {

// The outline a V-dart, tapered dart or pleat sits on, or null; false for
// any other element.
bool DetailBorder(CGPPrimitive* p, CGPCurve** border) {
    *border = nullptr;
    // A pleat has two borders; the first stands for both here, and SetDetailBorder writes both
    // alike.
    if (p->GetKind() == PK_PLEAT) {
        CGPCurve* second = nullptr;
        static_cast<CGPleat*>(p)->GetBorders(border, &second);
        return true;
    }
    if (p->GetKind() != PK_DART) return false;
    if (p->GetSubKind() == DART_V) {
        *border = static_cast<CGVDartBase*>(p)->GetBorder();
        return true;
    }
    if (p->GetSubKind() == DART_TAPERED) {
        *border = static_cast<CGTaperedDartBase*>(p)->GetBorder();
        return true;
    }
    // Inner V darts and diamond darts end here: they have no outline to be detached from.
    return false;
}

// Reads the parameters, changes only the border and writes them back, so the points and lines stay
// the same. Null detaches the element.
void SetDetailBorder(CGPPrimitive* p, CGPCurve* border) {
    if (p->GetKind() == PK_PLEAT) {
        CPleatParams params;
        static_cast<CGPleat*>(p)->GetParams(&params);
        params.firstBorder = params.secondBorder = border;
        static_cast<CGPleat*>(p)->SetParams(params);
    } else if (p->GetSubKind() == DART_V) {
        CVDartParams params;
        static_cast<CGVDartBase*>(p)->GetParams(&params);
        params.border = border;
        static_cast<CGVDartBase*>(p)->SetParams(params);
    } else if (p->GetSubKind() == DART_TAPERED) {
        CTaperedDartParams params;
        static_cast<CGTaperedDartBase*>(p)->GetParams(&params);
        params.border = border;
        static_cast<CGTaperedDartBase*>(p)->SetParams(params);
    }
}

}  // namespace

// Frees the piece's darts, pleats and notches from a curve and adds them to list, so the curve can
// be changed or replaced without them referring to it. AttachDetails with the same list puts them
// on a curve again.
void CDigitizerWnd::DetachDetails(CGPattern* piece, CGPCurve* curve, CList<CGPPrimitive*>* list) {
    const int sizes = m_pStyle->GetSizeCount();
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = piece->GetNextPrimitive(pos);
        CGPCurve* border = nullptr;
        if (DetailBorder(p, &border)) {
            if (border != curve) continue;
            SetDetailBorder(p, nullptr);
            list->AddTail(p);
            continue;
        }
        if (p->GetKind() != PK_NOTCH) continue;
        auto* notch = static_cast<CGNotchBase*>(p);
        if (notch->GetCurve() != curve) continue;
        CNotchPlacement placement;
        notch->GetPlacement(&placement);
        // SetByDistance gets one distance per size of the style. With two distances stored and
        // five sizes, the last three become 0.
        placement.distances.resize(static_cast<size_t>(sizes), 0);
        notch->SetByDistance(nullptr, placement.pointA, placement.distances, placement.count, placement.spacing,
                             placement.oneWay);
        list->AddTail(p);
    }
}

// Puts the listed elements on the curve. It walks the piece and looks each element up in the list,
// not the other way round, so a listed element that has since left the piece is never touched.
// Those that have a border or curve by now keep it.
void CDigitizerWnd::AttachDetails(CGPattern* piece, CGPCurve* curve, const CList<CGPPrimitive*>& list) {
    const int sizes = m_pStyle->GetSizeCount();
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = piece->GetNextPrimitive(pos);
        if (!list.Find(p)) continue;
        CGPCurve* border = nullptr;
        if (DetailBorder(p, &border)) {
            if (!border) SetDetailBorder(p, curve);
            continue;
        }
        if (p->GetKind() != PK_NOTCH) continue;
        auto* notch = static_cast<CGNotchBase*>(p);
        if (notch->GetCurve()) continue;
        CNotchPlacement placement;
        notch->GetPlacement(&placement);
        placement.distances.resize(static_cast<size_t>(sizes), 0);
        notch->SetByDistance(curve, placement.pointA, placement.distances, placement.count, placement.spacing,
                             placement.oneWay);
    }
}

// Draws one element in one size. Elements that are still incomplete or need a special look during
// reading are drawn here; the rest, including notches already on a curve, break out of the switch
// to DrawWithColor at the end.
void CDigitizerWnd::PaintElement(CDC* dc, const CViewTransform& view, int size, COLORREF colour,
                                 CGPPrimitive* element) const {
    auto polyline = [&](const CPointList& points, const CPoint* a, const CPoint* b) {
        bool first = true;
        for (POSITION pos = points.GetHeadPosition(); pos;) {
            CPoint p = points.GetNext(pos);
            // a and b are given together or not at all. The reflection is done in model units,
            // before the conversion to pixels, so rounding to pixels does not bend the mirrored
            // line.
            if (a) p = ReflectPoint(*a, *b, p);
            const CPoint q = view.ModelToScreen(p);
            if (first)
                dc->MoveTo(q);
            else
                dc->LineTo(q);
            first = false;
        }
    };
    // A read dart shows its lines and their mirror about its centre line.
    auto mirrored = [&](CGDPLine* line, CPoint a, CPoint b) {
        if (!line) return;
        CPointList points;
        line->BuildSizePolyline(size, &points);
        polyline(points, nullptr, nullptr);
        // Two equal points give no axis, so the mirror image is left out. With legs at (0, 0) and
        // (100, 0) and the apex at (50, 200) the axis is x = 50, and a line point (20, 80) appears
        // again at (80, 80).
        if (a != b) polyline(points, &a, &b);
    };
    auto mid = [](CPoint a, CPoint b) { return CPoint((a.x + b.x) / 2, (a.y + b.y) / 2); };
    auto at = [size](const CGDPPoint* p) { return p ? p->GetPos(size) : CPoint(); };
    // Tapered and diamond darts: both lines about the mouth's middle and the tip.
    auto bothLines = [&](const auto& p) {
        const CPoint m = mid(at(p.mouthStart), at(p.mouthEnd));
        mirrored(p.upperLine, m, at(p.tipPoint));
        mirrored(p.lowerLine, m, at(p.tipPoint));
    };
    switch (element->GetKind()) {
        case PK_TEXT:
            if (const CGDPPoint* anchor = static_cast<CGPatternText*>(element)->GetAnchor())
                DrawPointCross(dc, view.ModelToScreen(anchor->GetPos(size)));
            return;
        case PK_NOTCH: {
            auto* notch = static_cast<CGNotchBase*>(element);
            // Only a notch without a curve gets the small X at its point, since it has no outline
            // yet to take a direction from.
            if (notch->GetCurve()) break;
            CNotchPlacement placement;
            notch->GetPlacement(&placement);
            if (!placement.pointA) return;
            const CPoint p = view.ModelToScreen(placement.pointA->GetPos(size));
            dc->MoveTo(p.x - 3, p.y - 3);
            dc->LineTo(p.x + 4, p.y + 4);
            dc->MoveTo(p.x + 3, p.y - 3);
            dc->LineTo(p.x - 4, p.y + 4);
            return;
        }
        case PK_DART:
            switch (element->GetSubKind()) {
                case DART_V: {
                    CVDartParams p;
                    static_cast<CGVDartBase*>(element)->GetParams(&p);
                    mirrored(p.dartLine, mid(at(p.legStart), at(p.legEnd)), at(p.apex));
                    return;
                }
                case DART_INNER_V: {
                    CInnerVDartParams p;
                    static_cast<CGInnerVDart*>(element)->GetParams(&p);
                    mirrored(p.dartLine, mid(at(p.legStart), at(p.legEnd)), at(p.apex));
                    return;
                }
                case DART_TAPERED: {
                    CTaperedDartParams p;
                    static_cast<CGTaperedDartBase*>(element)->GetParams(&p);
                    bothLines(p);
                    return;
                }
                case DART_DIAMOND: {
                    CDiamondDartParams p;
                    static_cast<CGDiamondDart*>(element)->GetParams(&p);
                    bothLines(p);
                    return;
                }
                default: break;
            }
            break;
        case PK_PLEAT: {
            CPleatParams p;
            static_cast<CGPleat*>(element)->GetParams(&p);
            // A pleat's axis joins the middles of its two ends instead of running from a mouth to
            // a tip.
            mirrored(p.pleatLine, mid(at(p.lineStart1), at(p.lineEnd1)), mid(at(p.lineStart2), at(p.lineEnd2)));
            return;
        }
        default: break;
    }
    element->DrawWithColor(dc, CPlacement(), size, colour, view);
}

// Paints from back to front: the piece, the handlers' unfinished elements, the tablet menu, the
// point cross and the crosshair. Each pen is deselected before it goes out of scope, as a pen must
// not be destroyed while selected into the device context.
void CDigitizerWnd::Paint(CDC* dc, const CRect& client) {
    dc->FillSolidRect(CrosshairRect(m_ptCrosshair), RGB(255, 255, 255));
    const CViewTransform view(m_fScale, CPoint(0, 0));
    const int choice = m_pHost ? m_pHost->SizeChoice() : 0;
    const int base = m_pStyle->GetBaseSizeIndex();
    // Choice 0 shows the base size alone; any other choice shows all sizes, and choice n puts the
    // point cross in size n - 1. With three sizes and base 1, choice 3 marks size 2, while a
    // choice past the last size falls back to the base.
    const int markerSize = choice >= 1 && choice <= m_pStyle->GetSizeCount() ? choice - 1 : base;
    if (m_pPiece) {
        for (int s = 0; s < m_pStyle->GetSizeCount(); ++s) {
            if (choice == 0 && s != base) continue;
            const COLORREF colour = m_pStyle->GetSize(s)->GetColor();
            CPen pen(PS_SOLID, 1, colour);
            CPen* old = dc->SelectObject(&pen);
            for (POSITION pos = m_pPiece->GetFirstInSize(s); pos;)
                PaintElement(dc, view, s, colour, m_pPiece->GetNextInSize(s, pos));
            dc->SelectObject(old);
        }
    }
    {
        CPen pen(PS_SOLID, 1, g_MarkColor1);
        CPen* old = dc->SelectObject(&pen);
        for (auto& h : m_handlers)
            if (h) h->Draw(dc, m_fScale);
        dc->SelectObject(old);
    }
    CRect menu;
    if (m_bTabletActive && m_pHost && m_pHost->MenuRect(&menu)) {
        const CPoint a = view.ModelToScreen(menu.TopLeft()), b = view.ModelToScreen(menu.BottomRight());
        // The menu's corners may come in either order, so they are sorted to give a rectangle with
        // left below right and top below bottom.
        const CRect pixels(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
        dc->FillSolidRect(pixels, RGB(0xC0, 0xC0, 0xC0));
        CPen pen(PS_SOLID, 1, RGB(0x80, 0x80, 0x80));
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(pixels.left, pixels.top);
        dc->LineTo(pixels.right, pixels.top);
        dc->LineTo(pixels.right, pixels.bottom);
        dc->LineTo(pixels.left, pixels.bottom);
        dc->LineTo(pixels.left, pixels.top);
        dc->SelectObject(old);
    }
    // The grade point, or else the last point pressed, in the marker size's colour.
    const bool lastInput = m_ptLastInput.x > 0 && m_ptLastInput.y > 0;
    if (m_pGradePoint || lastInput) {
        CPen pen(PS_SOLID, 1, m_pStyle->GetSize(markerSize)->GetColor());
        CPen* old = dc->SelectObject(&pen);
        DrawPointCross(dc, view.ModelToScreen(m_pGradePoint ? m_pGradePoint->GetPos(markerSize) : m_ptLastInput));
        dc->SelectObject(old);
    }
    // The crosshair last, over everything.
    if (client.PtInRect(m_ptCrosshair)) {
        CPen pen(PS_SOLID, 1, g_MarkColor1);
        CPen* old = dc->SelectObject(&pen);
        const CPoint c = m_ptCrosshair;
        dc->MoveTo(c.x - kCrosshairArm, c.y);
        dc->LineTo(c.x + kCrosshairArm + 1, c.y);
        dc->MoveTo(c.x, c.y - kCrosshairArm);
        dc->LineTo(c.x, c.y + kCrosshairArm + 1);
        dc->SelectObject(old);
    }
}

// Handles the queued events in the order they arrived, so a menu cell takes effect after the
// presses before it and ahead of those that follow.
void CQueuedWindowSink::Deliver() {
    std::vector<CEvent> events;
    // The queue is emptied by the swap before anything is handled. An event queued by a handler
    // waits for the next Deliver and cannot disturb this loop.
    events.swap(m_queue);
    for (const CEvent& e : events) {
        // A menu cell event carries its cell number in point.x, not a position; without a
        // m_menuCell callback it is dropped.
        if (e.message != kMenuCellEvent)
            m_pWnd->HandleMessage(e.message, e.point);
        else if (m_menuCell)
            m_menuCell(e.point.x);
    }
}
