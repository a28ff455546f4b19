/*
 * Places notches, drill holes, buttonholes and the grain line on the piece from tablet presses.
 * Notches and drill holes take one press; buttonholes and grain lines take two and keep the first
 * point in m_pFirst between them. When that point becomes part of a new element it is registered
 * with the piece and m_pFirst is set to null, so Reset cannot delete it. Each step goes on the
 * window's undo records, and the matching UndoStep deletes the element, drops the waiting point
 * or, for a moved grain line, puts the ends back.
 */
#include "digitize/tablet/DigiHandlers.h"

#include "digitize/tablet/DigitizerWnd.h"
#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Tone.h"
#include "settings/DigitizerSettings.h"
#include "settings/SettingUnits.h"
#include "settings/ToolSettings.h"

#include <cmath>

// ---- notches

void CDigiNotchHandler::SetAttributes(CGPPrimitive* element) const {
    const int u = m_pWnd->GetStyle()->GetUnitsPerMM();
    CNotchAttributes a;
    // A type setting outside 1 to 5 falls back to 1, so 0 and 6 both give type 1.
    a.type = g_NotchType >= 1 && g_NotchType <= 5 ? g_NotchType : 1;
    // Depth and width are converted from setting units to model units; the angle and the output
    // command are passed on as they are set.
    a.depth = SettingToUnits(g_NotchDepth, u);
    a.width = SettingToUnits(g_NotchWidth, u);
    a.angle = g_NotchAngle;
    a.output = g_NotchCommand;
    static_cast<CGNotchBase*>(element)->SetNotchAttributes(a);
}

// While a border is being read, the notch goes on that border. Otherwise the first border or inner
// border in the size that the press can reach takes it, and the refusal tone sounds if none does.
// Each outline is tried in three ways in turn: an existing point, a segment, then the nearest
// place on its line.
void CDigiNotchHandler::OnNotchPoint(int x, int y) {
    CGPattern* piece = m_pWnd->GetPiece();
    if (!piece) return;
    const CGStyle* style = m_pWnd->GetStyle();
    const double tolerance = 1.5 * style->GetUnitsPerMM();
    const int kind = DigiNotchPointKind();
    // The kind packs two flags: even kinds are graded, and kinds from 2 up are curve points. Kind
    // 3, for example, gives grading 0 and curve 1.
    const int grading = kind % 2 == 0 ? 1 : 0, curve = kind >= 2 ? 1 : 0;
    const int readSize = GetReadSize();
    if (m_pWnd->IsReadingBorder()) {
        // On the outline being read: at its newest point, or at a new one.
        auto* border = static_cast<CDigiBorderHandler*>(m_pWnd->Handler(
            m_pWnd->m_nInputState == DIGI_INPUT_INNER_BORDER ? DIGI_SLOT_INNER_BORDER : DIGI_SLOT_BORDER));
        CGPCtrlPoint* newest = border->GetNewestPoint();
        if (!newest) return;
        // Within 1.5 mm the notch shares the newest point. Further away AddPoint extends the
        // outline first, and the newest point must be asked for again or the notch would sit on
        // the one before.
        if (DistanceTo(newest->m_pPoint, x, y) > tolerance) {
            border->AddPoint(x, y, grading, curve);
            newest = border->GetNewestPoint();
        }
        TonePoint();
        // The outline being read is not passed as a curve, so the notch is made with a null
        // outline and handed to the border handler as a pending detail.
        auto* notch = new CGNotch(piece, nullptr, newest->m_pPoint, 0, 1, 0);
        SetAttributes(notch);
        AddToPiece(piece, readSize, notch);
        border->AddPendingDetail(notch);
        m_pWnd->PushUndo(readSize, notch);
        return;
    }
    const int size = GetReadSizeOrBase();
    for (POSITION pos = piece->GetFirstInSize(size); pos;) {
        CGPPrimitive* element = piece->GetNextInSize(size, pos);
        // The cast to CGPCurve below relies on this filter; elements of other kinds must not get
        // past it.
        if (element->GetKind() != PK_BORDER && element->GetKind() != PK_INNER_BORDER) continue;
        auto* outline = static_cast<CGPCurve*>(element);
        CGDPPrimitive* hitPoint = nullptr;
        double distance = 0.0;
        CGDPPoint* at = nullptr;
        // An existing point near the press is reused, and the outline gets no new node.
        if (outline->HitTestPoint(size, x, y, tolerance, &hitPoint, &distance)) {
            at = static_cast<CGDPPoint*>(hitPoint);
        } else {
            CGDPPrimitive *first = nullptr, *second = nullptr;
            CPoint hit;
            CPoint press(x, y);
            bool onSegment = outline->HitTestEx(size, x, y, tolerance, &first, &second, &hit, &distance) != 0;
            if (!onSegment) {
                // A press off the outline goes to its nearest point, within reason.
                CPointList line, clean;
                outline->GetPolyline(size, &line);
                // Runs of equal points are reduced to one, so that the search below meets no
                // zero-length segment between neighbours in the list.
                for (POSITION lp = line.GetHeadPosition(); lp;) {
                    const CPoint q = line.GetNext(lp);
                    if (clean.IsEmpty() || clean.GetTail() != q) clean.AddTail(q);
                }
                CPoint snapped;
                POSITION a = nullptr, v = nullptr, b = nullptr;
                // The reach is 200 mm. The hit test is then repeated at the snapped place, because
                // it is what names the segment's first point, and the insertion below needs that
                // point.
                if (LocateOnClosedPolyline(clean, 200.0 * style->GetUnitsPerMM(), x, y, snapped, distance, a, v, b)) {
                    press = snapped;
                    onSegment =
                        outline->HitTestEx(size, press.x, press.y, tolerance, &first, &second, &hit, &distance) != 0;
                }
            }
            if (!onSegment || !first) continue;
            POSITION after = nullptr;
            // The hit test gives a point, but the insertion needs a place in the outline's node
            // list, so the list is searched for the node that uses the point. An outline without
            // such a node is passed over.
            for (POSITION cp = outline->GetFirstCtrlPointPosition(); cp;) {
                const POSITION here = cp;
                if (outline->GetNextCtrlPoint(cp)->m_pPoint == first) {
                    after = here;
                    break;
                }
            }
            if (!after) continue;
            auto* node = new CGPCtrlPoint();
            node->m_nType = curve ? CPT_CURVE : CPT_STRAIGHT;
            node->m_bGrading = grading;
            node->m_pCurve = outline;
            node->m_pPoint = NewPoint(press.x, press.y);
            piece->AddCtrlPoint(node->m_pPoint);
            // A point that is not graded clears the grade point, so an earlier point does not stay
            // selected.
            m_pWnd->SetGradePoint(grading ? node->m_pPoint : nullptr);
            outline->InsertCtrlPointAfter(after, node, 1);
            at = node->m_pPoint;
        }
        auto* notch = new CGNotch(piece, outline, at, 0, 1, 0);
        SetAttributes(notch);
        bool everywhere = true;
        // A negative read size stands for all sizes. If the outline is missing from one of them,
        // the notch goes into the base size only, so that it is not added where it has no outline:
        // with three sizes and an outline in 0 and 1, a read size of -1 is replaced by the base
        // index.
        for (int s = 0; s < style->GetSizeCount(); ++s)
            if (!piece->IsInSize(s, outline)) everywhere = false;
        AddToPiece(piece, readSize < 0 && !everywhere ? style->GetBaseSizeIndex() : readSize, notch);
        m_pWnd->PushUndo(readSize, notch);
        TonePoint();
        return;
    }
    ToneRefused();
}

int CDigiNotchHandler::UndoStep(CGPattern* piece, int size, CGPPrimitive* element) {
    // A point the notch put on the outline stays there.
    if (IsPieceElement(element, piece)) m_pWnd->DeleteFromPiece(size, element);
    return 1;
}

// ---- drill holes

void CDigiDrillHandler::AddHole(int x, int y, int operation) {
    CGPattern* piece = m_pWnd->GetPiece();
    if (!piece) return;
    TonePoint();
    CGDPPoint* point = NewPoint(x, y);
    CGDrillAttr attributes;
    attributes.m_nRadius = SettingToUnits(g_DrillRadius, m_pWnd->GetStyle()->GetUnitsPerMM());
    attributes.m_nOperation = operation;
    auto* hole = new CGDrillHole(piece, point, attributes);
    piece->AddCtrlPoint(point);
    const int size = GetReadSize();
    AddToPiece(piece, size, hole);
    m_pWnd->PushUndo(size, hole);
    // The hole's centre stays the grade point, so grading presses that follow can place it in the
    // other sizes.
    m_pWnd->SetGradePoint(point);
}

// Only an element that is still the piece's is deleted; the step counts as done either way.
int CDigiDrillHandler::UndoStep(CGPattern* piece, int size, CGPPrimitive* element) {
    if (IsPieceElement(element, piece)) m_pWnd->DeleteFromPiece(size, element);
    return 1;
}

// ---- buttonholes

CDigiButtonHoleHandler::CDigiButtonHoleHandler(CDigitizerWnd* window) : CDigiElementHandler(window) {
    // Pushed for the first press, when there is no buttonhole yet. UndoStep then finds that it is
    // not the piece's and drops the waiting point.
    m_pPreview = std::make_unique<CGButtonHole>(window->GetPiece());
}

CDigiButtonHoleHandler::~CDigiButtonHoleHandler() { Reset(); }

void CDigiButtonHoleHandler::Reset() {
    // The grade point is cleared before its point is deleted. After a finished buttonhole m_pFirst
    // is null, so a grade point that the piece owns is left set.
    if (m_pWnd->GetGradePoint() == m_pFirst) m_pWnd->SetGradePoint(nullptr);
    delete m_pFirst;
    m_pFirst = nullptr;
}

void CDigiButtonHoleHandler::OnButtonHolePoint(int x, int y) {
    CGPattern* piece = m_pWnd->GetPiece();
    if (!piece) return;
    const int u = m_pWnd->GetStyle()->GetUnitsPerMM();
    const int size = GetReadSize();
    if (m_pFirst) {
        const int d = DistanceTo(m_pFirst, x, y);
        // A press under 0.3 mm from the first is ignored silently, and one from there to under 1
        // mm is refused with a tone. With 100 units per mm, 20 units are ignored, 60 are refused
        // and 100 make the buttonhole.
        if (0.3 * u > d) return;
        if (d < u) {
            ToneRefused();
            return;
        }
        ToneFalling();
        const CPoint p1 = m_pFirst->GetPos(0);
        // LineAngle's radians are negated and turned into degrees, so an angle of pi / 2 becomes
        // -90.
        const double angle = -LineAngle(p1, CPoint(x, y)) / kDigiPi * 180.0;
        const int least = SettingToUnits(g_DrillPresets[0][0], u);
        // The preset is a lower limit for the length: with a preset of 1500 units, a second press
        // 900 away still gives 1500, and one 2000 away gives 2000.
        const int length = std::max(PointDistance(p1, CPoint(x, y)), least);
        const int width = SettingToUnits(g_DrillPresets[0][1], u);
        auto* hole = new CGButtonHole(piece, m_pFirst, CGButtonHoleAttr(0, angle, length, width, 0, 0, 0));
        piece->AddCtrlPoint(m_pFirst);
        AddToPiece(piece, size, hole);
        // The point is the piece's now and stays the one the next grading
        // presses place in the other sizes.
        m_pFirst = nullptr;
        m_pWnd->PushUndo(size, hole);
        m_pWnd->m_ptLastInput = CPoint(-1, -1);
        return;
    }
    ToneRising();
    m_pFirst = NewPoint(x, y);
    m_pWnd->PushUndo(size, m_pPreview.get());
    m_pWnd->SetGradePoint(m_pFirst);
    m_pWnd->m_ptLastInput = CPoint(x, y);
}

int CDigiButtonHoleHandler::UndoStep(CGPattern* piece, int size, CGPPrimitive* element) {
    if (IsPieceElement(element, piece)) {
        auto* hole = static_cast<CGButtonHole*>(element);
        Reset();
        m_pFirst = NewPoint(0, 0);
        // The first point is rebuilt size by size from the hole's attributes, so that the second
        // press can be made again. This has to happen before the hole is deleted below.
        for (int s = 0; s < m_pWnd->GetStyle()->GetSizeCount(); ++s) {
            CGButtonHoleAttr attributes;
            if (hole->GetHoleAttributes(s, 0, &attributes)) {
                const CPoint p = attributes.GetPosition();
                m_pFirst->SetPos(s, p.x, p.y);
            }
        }
        m_pWnd->DeleteFromPiece(size, element);
    } else {
        Reset();
    }
    return 1;
}

// ---- the grain line

CDigiGrainLineHandler::CDigiGrainLineHandler(CDigitizerWnd* window) : CDigiElementHandler(window) {
    m_pPreview = std::make_unique<CGGrainLine>(window->GetPiece());
}

CDigiGrainLineHandler::~CDigiGrainLineHandler() { Reset(); }

void CDigiGrainLineHandler::Reset() {
    if (m_pFirst && m_pWnd->GetGradePoint() == m_pFirst) m_pWnd->SetGradePoint(nullptr);
    delete m_pFirst;
    m_pFirst = nullptr;
    // The saved moves only point at grain lines of the piece, so forgetting them frees none of
    // these.
    m_moves.clear();
}

// The first press waits in m_pFirst and the second gives the other end. If the read size already
// has a grain line with both ends, that line is moved instead of a second one being made.
void CDigiGrainLineHandler::OnGrainLinePoint(int x, int y) {
    CGPattern* piece = m_pWnd->GetPiece();
    if (!piece) return;
    const int u = m_pWnd->GetStyle()->GetUnitsPerMM();
    const int readSize = GetReadSize();
    if (!m_pFirst) {
        ToneFalling();
        m_pFirst = NewPoint(x, y);
        m_pWnd->PushUndo(readSize, m_pPreview.get());
        m_pWnd->SetGradePoint(m_pFirst);
        m_pWnd->m_ptLastInput = CPoint(x, y);
        return;
    }
    // The ends must be more than 5 mm apart: with 100 units per mm, 500 is refused and 501 is
    // taken. The first point stays waiting after a refusal.
    if (DistanceTo(m_pFirst, x, y) <= 5 * u) {
        ToneRefused();
        return;
    }
    ToneFalling();
    const int size = GetReadSizeOrBase();
    const int sizes = m_pWnd->GetStyle()->GetSizeCount();
    CGPPrimitive* found = nullptr;
    CGDPPoint *start = nullptr, *end = nullptr;
    if (piece->FindInSize(size, PK_GRAIN_LINE, &found) && found)
        static_cast<CGGrainLine*>(found)->GetEnds(&start, &end);
    if (start && end) {
        auto* grain = static_cast<CGGrainLine*>(found);
        // The ends are saved for all sizes before SetPos changes them, so a move in one size and a
        // move in all are undone alike. The depth is the number of undo records before this move's
        // own is pushed, and UndoStep uses it to recognise the move.
        CMove move {grain, m_pWnd->UndoRecords().size(), {}, {}};
        for (int s = 0; s < sizes; ++s) {
            move.start.push_back(start->GetPos(s));
            move.end.push_back(end->GetPos(s));
        }
        const CPoint from = m_pFirst->GetPos(size);
        start->SetPos(readSize, from.x, from.y);
        end->SetPos(readSize, x, y);
        grain->SetModified(readSize);
        m_moves.push_back(std::move(move));
        // The existing line keeps its own end points, so the waiting point served only for its
        // coordinates and is freed. In the other branch it becomes the line's start and belongs to
        // the piece.
        if (m_pWnd->GetGradePoint() == m_pFirst) m_pWnd->SetGradePoint(nullptr);
        delete m_pFirst;
        m_pFirst = nullptr;
        m_pWnd->PushUndo(readSize, grain);
        m_pWnd->SetGradePoint(nullptr);
    } else {
        CGDPPoint* second = NewPoint(x, y);
        auto* grain = new CGGrainLine(piece, m_pFirst, second);
        piece->AddCtrlPoint(m_pFirst);
        piece->AddCtrlPoint(second);
        AddToPiece(piece, readSize, grain);
        m_pFirst = nullptr;
        m_pWnd->PushUndo(readSize, grain);
        m_pWnd->SetGradePoint(second);
    }
    m_pWnd->m_ptLastInput = CPoint(-1, -1);
}

int CDigiGrainLineHandler::UndoStep(CGPattern* piece, int size, CGPPrimitive* element) {
    if (!IsPieceElement(element, piece)) {
        if (m_pFirst && m_pWnd->GetGradePoint() == m_pFirst) m_pWnd->SetGradePoint(nullptr);
        delete m_pFirst;
        m_pFirst = nullptr;
        return 1;
    }
    auto* grain = static_cast<CGGrainLine*>(element);
    CGDPPoint *start = nullptr, *end = nullptr;
    grain->GetEnds(&start, &end);
    delete m_pFirst;
    // For a move as for a new line, the start as it is now becomes the waiting first point again,
    // so the next press repeats the second one. It is copied before the ends are restored or the
    // line is deleted.
    m_pFirst = NewPoint(0, 0);
    if (start) CopyPositions(m_pFirst, start);
    // A move saved at depth 4 pushed the fifth record; with that record taken off, the count is 4
    // again and the move matches. If the line or the count differs, the record is taken as the
    // making of the line, and the line is deleted.
    if (!m_moves.empty() && m_moves.back().grain == grain && m_moves.back().depth == m_pWnd->UndoRecords().size()) {
        // A move taken back: the ends go back where they were, the line stays.
        const CMove& move = m_moves.back();
        for (int s = 0; s < static_cast<int>(move.start.size()); ++s) {
            if (start) start->SetPos(s, move.start[static_cast<size_t>(s)].x, move.start[static_cast<size_t>(s)].y);
            if (end) end->SetPos(s, move.end[static_cast<size_t>(s)].x, move.end[static_cast<size_t>(s)].y);
        }
        // The loop above wrote every saved size, so the line is marked modified with -1 and not
        // with the one size passed in.
        grain->SetModified(-1);
        m_moves.pop_back();
    } else {
        m_pWnd->DeleteFromPiece(size, element);
    }
    return 1;
}
