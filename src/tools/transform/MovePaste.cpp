// The move and copy tool: selecting, the start and end points, flips, the
// offset dialog, the preview.
#include "tools/transform/MovePaste.h"

#include "geometry/GeomConst.h"
#include "geometry/MarkerText.h"
#include "geometry/PointsLines.h"
#include "geometry/TextMeasure.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GDPText.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GPatternText.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/ToggleList.h"
#include "tooldialogs/MoveAmountDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr int kMoveCursorCopy = 825;
constexpr int kMoveCursorMove = 633;
constexpr UINT kMovePromptSelect = 39015;
constexpr UINT kMovePromptStart = 39016;
constexpr UINT kMovePromptEnd = 39017;
// Drafting kinds: points, lines, texts; piece kinds: borders, inner borders,
// drill holes, texts, point marks, assistant curves, buttonholes.
constexpr int kMoveElementKinds = 7;
// Serves twice: as the piece filter while selecting, and in TakeSelection, so a hand-over admits
// the same kinds as a click. Borders are the exception there, since they are held as parts and not
// as whole primitives.
constexpr int kPieceKinds = 0x71B;


// A pick standing only for a frame, for offsets along the view's axes.
CPickInfo InFrame(CGPattern* piece) {
    CPickInfo pick;
    pick.m_pPiece = piece;
    return pick;
}

// Decides m_hasHoles, which keeps the end point of a move inside pieces.
bool IsHoleKind(int kind) { return kind == PK_DRILL_HOLE || kind == PK_BUTTONHOLE; }
}  // namespace

// The qualified name spells out what holds anyway: during construction the call cannot reach an
// override in a derived class.
CTMovePaste::CTMovePaste() {
    CTMovePaste::Reset();
}

// Returns the tool to an empty selection phase. m_copyMode is not touched here, so a mode chosen
// with Shift is not undone by this function when a move ends or is cancelled.
void CTMovePaste::Reset() {
    CTKSTool::Reset();
    m_selElements.clear();
    m_selPrimitives.clear();
    m_selPrimitiveSizes.clear();
    m_selBorderParts.clear();
    // -1 means that no size is fixed yet; the first border part chosen sets it.
    m_borderPartSize = -1;
    m_placing = 0;
    m_shiftHeld = 0;
    m_flipH = 0;
    m_flipV = 0;
    m_hasHoles = 0;
    m_preview.clear();
}

// Names the frame in which the start point, the current point and the preview are held. Null
// stands for the drafting area, but also comes back when nothing is chosen, so a caller that must
// tell the two apart has to look at the selection as well.
CGPattern* CTMovePaste::SourcePiece() const {
    if (!m_selElements.empty()) return nullptr;
    if (!m_selPrimitives.empty()) return m_selPrimitives.front()->GetPattern();
    if (!m_selBorderParts.empty() && m_selBorderParts.front().m_pCurve)
        return m_selBorderParts.front().m_pCurve->GetPattern();
    return nullptr;
}

int CTMovePaste::OnShiftDown() {
    // A held key repeats its down message. The flag lets the first one through, so the mode
    // switches once per press until OnShiftUp clears it.
    if (!m_shiftHeld) {
        m_copyMode = m_copyMode ? 0 : 1;
        SetCursorId(m_copyMode ? kMoveCursorCopy : kMoveCursorMove);
        m_shiftHeld = 1;
    }
    return 1;
}

int CTMovePaste::OnShiftUp() {
    m_shiftHeld = 0;
    return 1;
}

// Sets what the next search may find, from the phase and from what is already chosen. It has to
// run before each search, because a click can change the selection and so the permitted area,
// piece and size.
void CTMovePaste::SetPickFilter() {
    CPickState& s = m_PickState;
    const int base = StyleBaseSize();
    CGPattern* source = SourcePiece();
    if (!m_placing) {
        s.Reset();
        s.m_nElementKinds = kMoveElementKinds;
        s.m_nPieceKinds = kPieceKinds;
        // The first choice decides the rest: after a drafting element only drafting elements can
        // be picked, after a piece element only things of the same piece and size. Drafting and
        // piece sources are thus not mixed, and SourcePiece can judge by the first entry.
        if (!m_selElements.empty()) {
            s.m_nKindMask = PICK_AREA_DRAFTING;
            s.m_nDetailMask = PD_ELEMENT;
            s.m_nSizeFilter = base;
        } else if (!m_selPrimitives.empty() || !m_selBorderParts.empty()) {
            s.m_nKindMask = PICK_AREA_PIECES;
            s.m_nDetailMask = PD_SEGMENTS | PD_PIECE_ELEMENT | PD_ON_LINE;
            s.SetPieceFilter(source);
            s.m_nSizeFilter = !m_selPrimitiveSizes.empty() ? m_selPrimitiveSizes.front() : m_borderPartSize;
        } else {
            s.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
            s.m_nDetailMask = PD_SEGMENTS | PD_ELEMENT | PD_PIECE_ELEMENT | PD_ON_LINE;
        }
        return;
    }
    // While placing, only the fields set below change. There is no Reset of the pick state here,
    // so the others keep their values from the selection phase.
    const bool pieceSource = m_selElements.empty();
    s.m_nSizeFilter = pieceSource ? (!m_selPrimitiveSizes.empty() ? m_selPrimitiveSizes.front() : m_borderPartSize)
                                  : base;
    // With only primitives chosen, m_borderPartSize may still be -1; it now takes the size of the
    // first primitive.
    if (pieceSource) m_borderPartSize = s.m_nSizeFilter;
    // The start point must lie in the source's own frame, so the search is held to that piece or
    // to the drafting area. The end point may lie in another frame, except that with holes along
    // only pieces are searched.
    if (m_nStep == 0) {
        s.m_nKindMask = pieceSource ? PICK_AREA_PIECES : PICK_AREA_DRAFTING;
        s.m_nDetailMask = PD_POINT | PD_CROSSING | PD_DIVISION;
        s.m_pPieceFilter = source;
    } else {
        s.m_nKindMask = m_hasHoles ? PICK_AREA_PIECES : PICK_AREA_DRAFTING | PICK_AREA_PIECES;
        s.m_nDetailMask = PD_POINT | PD_ON_LINE | PD_CROSSING | PD_DIVISION;
        s.m_pPieceFilter = nullptr;
    }
}

// Differences between points mean something only within one frame. A pick in another piece goes
// through work coordinates into the source's frame; one already there, or in the drafting area for
// a drafting source, is returned unchanged.
CPoint CTMovePaste::PickInSourceFrame(const CPickInfo& pick) const {
    CGPattern* source = SourcePiece();
    if (pick.m_pPiece == source) return pick.m_pt;
    const CPoint work = PatternToWorkPoint(pick.m_pPiece, pick.m_pt.x, pick.m_pt.y);
    return WorkToPatternPoint(source, work.x, work.y);
}

// Besides tracking the mouse, this is the search that the button handlers call first, so that
// filter, pick and m_currentPoint fit the click position.
int CTMovePaste::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(m_copyMode ? kMoveCursorCopy : kMoveCursorMove);
    SetPrompt(!m_placing ? kMovePromptSelect : (m_nStep == 0 ? kMovePromptStart : kMovePromptEnd));
    SetPickFilter();
    int found = CTKSTool::OnMouseMove(flags, pt);
    if (m_placing && !m_bBoxPick && !found) {
        // Nothing to snap to: a free point, in a piece as well when holes go along.
        const int kinds = m_PickState.m_nKindMask, detail = m_PickState.m_nDetailMask;
        m_PickState.m_nDetailMask = PD_FREE;
        if (m_hasHoles) m_PickState.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
        found = CTKSTool::OnMouseMove(flags, pt);
        // The wider filter holds for the second search only; code that reads the pick state
        // afterwards sees the regular one again.
        m_PickState.m_nKindMask = kinds;
        m_PickState.m_nDetailMask = detail;
    }
    if (m_placing && m_nStep == 1 && found) {
        CPickInfo& pick = m_PickState.m_Pick;
        m_currentPoint = PickInSourceFrame(pick);
        // The displacement is measured in the source's frame. From start (100,100) to (130,80) it
        // is (30,-20); the larger part is 30, so the y part becomes 0 and the point (130,100).
        if (flags & MK_CONTROL) {
            // Only along one axis; a tie goes horizontal.
            CSize d(m_currentPoint.x - m_startPoint.x, m_currentPoint.y - m_startPoint.y);
            if (std::abs(d.cx) >= std::abs(d.cy)) d.cy = 0;
            else d.cx = 0;
            m_currentPoint = CPoint(m_startPoint.x + d.cx, m_startPoint.y + d.cy);
            // The pick has to move too, because Finish takes the end from the pick and not from
            // m_currentPoint. Without this the preview would run straight while the result landed
            // at the unconstrained position.
            const CPoint work = PatternToWorkPoint(SourcePiece(), m_currentPoint.x, m_currentPoint.y);
            pick.m_pt = WorkToPatternPoint(pick.m_pPiece, work.x, work.y);
        }
    }
    RedrawToolGraphics();
    return found;
}

void CTMovePaste::Toggle(CGDPPrimitive* element) {
    if (element) ToggleIn(m_selElements, element);
}

// m_selPrimitives and m_selPrimitiveSizes run in parallel: entry i of one belongs to entry i of
// the other, so both must be changed together.
void CTMovePaste::Toggle(CGPPrimitive* primitive, int size) {
    if (!primitive) return;
    auto it = std::find(m_selPrimitives.begin(), m_selPrimitives.end(), primitive);
    if (it != m_selPrimitives.end()) {
        // The size goes first because its index is computed from the iterator, which the erase on
        // the next line invalidates.
        m_selPrimitiveSizes.erase(m_selPrimitiveSizes.begin() + (it - m_selPrimitives.begin()));
        m_selPrimitives.erase(it);
        return;
    }
    m_selPrimitives.push_back(primitive);
    m_selPrimitiveSizes.push_back(size);
}

void CTMovePaste::ToggleBorderPart(const CLineRef& part, int size) {
    // The first part fixes the size for the others. If it comes from size 2, a later part from
    // size 3 is ignored.
    if (m_borderPartSize < 0) m_borderPartSize = size;
    if (size != m_borderPartSize) return;
    ToggleIn(m_selBorderParts, part);
}

int CTMovePaste::OnLButtonDown(UINT flags, CPoint pt) {
    // Searches again at the click position; the pick below is a reference, so it shows whatever
    // that search or a later base call leaves there.
    const int found = OnMouseMove(flags, pt);
    CPickInfo& pick = m_PickState.m_Pick;
    if (!m_placing) {
        if (m_bBoxPick) return 1;
        if (!found) {
            // A press on nothing opens a selection box with both corners at the click. OnLButtonUp
            // collects its content, and presses in between are swallowed by the check above.
            m_bBoxPick = 1;
            m_ptBoxStart = m_ptBoxEnd = pt;
            SetBoxAnchor(pt, this);
            return 1;
        }
        if (pick.m_nKind == PICK_ELEMENT) {
            Toggle(pick.m_pElement);
        } else if (IsOnLinePick(pick.m_nKind)) {
            // The order of these cases matters. Borders are tested before other hosts, so that a
            // border is taken as the picked part and does not enter m_selPrimitives as a whole.
            if (!pick.m_pPiece && pick.m_pElement) Toggle(pick.m_pElement);
            else if (pick.m_pHost && (pick.m_pHost->GetKind() & PK_MASK_BORDERS)) ToggleBorderPart(pick.m_Line1, pick.m_nSize);
            else if (pick.m_pHost) Toggle(pick.m_pHost, pick.m_nSize);
            else if (pick.m_Line1.m_pLine && !pick.m_pPiece) Toggle(pick.m_Line1.m_pLine);
        } else if (pick.m_nKind == PICK_PIECE_ELEMENT) {
            Toggle(pick.m_pHost, pick.m_nSize);
        }
        Redraw();
        return 1;
    }
    if (m_nStep == 0) {
        // Any pick counts, a free point too, as long as it lies in the source's frame.
        if (!found || pick.m_pPiece != SourcePiece()) return 1;
        // Both points start equal, so the displacement is zero at first. They must be set before
        // BuildPreview, which mirrors about m_startPoint.
        m_startPoint = m_currentPoint = pick.m_pt;
        m_nStep = 1;
        BuildPreview();
        Redraw();
        return 1;
    }
    // An end picked on a line first goes through the base handler, which may still change the
    // pick. If it returns zero the whole operation is dropped, selection included.
    if (IsOnLinePick(pick.m_nKind)) {
        if (!CTKSTool::OnLButtonDown(flags, pt)) {
            Cancel();
            return 1;
        }
    }
    Finish();
    return 1;
}

int CTMovePaste::OnLButtonUp(UINT flags, CPoint pt) {
    if (m_placing || !m_bBoxPick) return 0;
    // Brings the box up to the release position before its content is read.
    OnMouseMove(flags, pt);
    // Drafting elements come first: they are taken unless something of a piece is already chosen,
    // and once one is chosen the piece part below is skipped. Since this toggles, an element
    // already chosen and caught again by the box is dropped.
    for (CGDPPrimitive* e : m_BoxElements)
        if (m_selPrimitives.empty() && m_selBorderParts.empty()) Toggle(e);
    if (m_selElements.empty()) {
        CGPattern* source = SourcePiece();
        for (std::size_t i = 0; i < m_BoxPrimitives.size(); ++i) {
            CGPPrimitive* p = m_BoxPrimitives[i];
            if (source && p->GetPattern() != source) continue;
            // The first primitive taken sets the size for the rest: with sizes 2, 2 and 3 in the
            // box and nothing chosen before, the third is passed over.
            if (!m_selPrimitiveSizes.empty() && m_BoxPrimitiveSizes[i] != m_selPrimitiveSizes.front()) continue;
            Toggle(p, m_BoxPrimitiveSizes[i]);
            // With nothing chosen before, the first primitive taken fixes the piece for everything
            // after it in the box.
            if (!source) source = p->GetPattern();
        }
        for (std::size_t i = 0; i < m_BoxSegments.size(); ++i) {
            if (source && m_BoxSegments[i].m_pCurve && m_BoxSegments[i].m_pCurve->GetPattern() != source) continue;
            ToggleBorderPart(m_BoxSegments[i], m_BoxSegmentSizes[i]);
        }
    }
    ClearBoxPick();
    Redraw();
    return 1;
}

// Switches from selecting to placing. The phase, the step and m_hasHoles must be set before the
// OnMouseMove below, because SetPickFilter reads all three.
void CTMovePaste::EndSelection(UINT flags, CPoint pt) {
    m_placing = 1;
    m_nStep = 0;
    for (CGPPrimitive* p : m_selPrimitives)
        if (IsHoleKind(p->GetKind())) m_hasHoles = 1;
    OnMouseMove(flags, pt);
    // A provisional start at the cursor, which the click of step 0 replaces.
    m_startPoint = m_currentPoint = PickInSourceFrame(m_PickState.m_Pick);
    m_flipH = m_flipV = 0;
}

int CTMovePaste::OnRButtonDown(UINT flags, CPoint pt) {
    if (!m_placing) {
        // A box still open is closed first, so that its content counts as chosen before the
        // selection is judged.
        if (m_bBoxPick) OnLButtonUp(flags, pt);
        if (!HasSelection()) return CTKSTool::OnRButtonDown(flags, pt);
        EndSelection(flags, pt);
    } else if (m_nStep == 1) {
        // none → horizontal → both → vertical → none
        if (!m_flipH && !m_flipV) m_flipH = 1;
        else if (m_flipH && !m_flipV) m_flipV = 1;
        else if (m_flipH && m_flipV) m_flipH = 0;
        else m_flipV = 0;
        // Flips are worked into the stored preview points, so each change needs a rebuild; the
        // displacement is added only when drawing.
        BuildPreview();
    }
    Redraw();
    return 1;
}

// Takes over a selection made elsewhere and goes straight on to placing. Drafting elements win:
// the primitives are looked at only if there are none. As with the box, the first primitive
// accepted fixes piece and size, and the others are left out.
void CTMovePaste::TakeSelection(const std::vector<CGDPPrimitive*>& elements,
                                const std::vector<CGPPrimitive*>& primitives, const std::vector<int>& sizes,
                                UINT flags, CPoint pt) {
    // Not Reset: the link to the handing tool stays.
    m_selPrimitives.clear();
    m_selPrimitiveSizes.clear();
    m_selBorderParts.clear();
    m_placing = 0;
    m_nStep = 0;
    m_selElements = elements;
    if (m_selElements.empty()) {
        CGPattern* source = nullptr;
        for (std::size_t i = 0; i < primitives.size() && i < sizes.size(); ++i) {
            CGPPrimitive* p = primitives[i];
            if (!p || !(p->GetKind() & kPieceKinds) || (p->GetKind() & PK_MASK_BORDERS)) continue;
            if (source && p->GetPattern() != source) continue;
            if (!m_selPrimitiveSizes.empty() && sizes[i] != m_selPrimitiveSizes.front()) continue;
            source = p->GetPattern();
            Toggle(p, sizes[i]);
        }
    }
    m_shiftHeld = 1;  // the Shift of the hand-over is still down
    // Runs the same path as a right click that ends the selection, so the start point is asked for
    // next.
    if (HasSelection()) OnRButtonDown(flags, pt);
}

// Gives the view's up and right directions as vectors in the frame, so that a flip looks upright
// on screen even in a turned piece. Up is negative because y grows downwards.
void CTMovePaste::FlipAxes(CGPattern* frame, CPoint* up, CPoint* right) const {
    // Points hold whole numbers; a vector this long keeps its direction nearly exact when it is
    // turned and rounded.
    const int mm100 = 100 * StyleUnitsPerMM();
    *up = CPoint(0, -mm100);
    *right = CPoint(mm100, 0);
    if (frame) {
        *up = frame->UnrotatePoint(up->x, up->y);
        *right = frame->UnrotatePoint(right->x, right->y);
    }
}

// Mirrors in place about lines through m_startPoint: m_flipH about the upright one, m_flipV about
// the level one. With start (100,50) and no piece, (130,70) becomes (70,70) by the first and then
// (70,30) by the second.
void CTMovePaste::Flip(CPoint* p, CGPattern* frame) const {
    CPoint up, right;
    FlipAxes(frame, &up, &right);
    double a = 0, b = 0, c = 0;
    if (m_flipH) {
        GetLineCoefficients(m_startPoint, CPoint(m_startPoint.x + up.x, m_startPoint.y + up.y), a, b, c);
        MirrorPointPt(*p, a, b, c, *p);
    }
    if (m_flipV) {
        GetLineCoefficients(m_startPoint, CPoint(m_startPoint.x + right.x, m_startPoint.y + right.y), a, b, c);
        MirrorPointPt(*p, a, b, c, *p);
    }
}

// A buttonhole's shape points along the angle g = -A of the frame (its
// shape is turned by -A, y down), and is symmetric about that direction: a
// mirror about an axis at angle phi sends g to 2 phi - g, so A to -2 phi - A.
double CTMovePaste::FlipAngle(double degrees, CGPattern* frame) const {
    // For an unturned frame the upright axis lies at -90 degrees, so A becomes 180 - A, and the
    // level axis gives -A. An angle of 30 becomes 150 by the horizontal flip and -150 by both, the
    // same direction as 210: a half turn, as two mirrors should give.
    CPoint up, right;
    FlipAxes(frame, &up, &right);
    const auto mirrored = [](double angle, CPoint axis) {
        return -2.0 * std::atan2(static_cast<double>(axis.y), static_cast<double>(axis.x)) * 180.0 / kPi - angle;
    };
    if (m_flipH) degrees = mirrored(degrees, up);
    if (m_flipV) degrees = mirrored(degrees, right);
    return AngleInFirstTurn(degrees, 360.0);
}

void CTMovePaste::FlipList(CPointList* points, CGPattern* frame) const {
    for (POSITION pos = points->GetHeadPosition(); pos;) {
        // GetNext returns a reference and moves the position on, so the flip writes straight into
        // the list.
        CPoint& p = points->GetNext(pos);
        Flip(&p, frame);
    }
}

// Holds the chosen things in the source's frame, flipped but not yet moved. It depends on the
// selection, the start point and the flips, not on the mouse, so it need not run while the end
// point is being sought.
void CTMovePaste::BuildPreview() {
    m_preview.clear();
    CGStyle* style = GetStyle();
    if (!style) return;
    CGPattern* source = SourcePiece();
    const int base = style->GetBaseSizeIndex();
    // Takes the points by value, so flipping them leaves the caller's list, such as the polyline
    // of a chosen border part, as it was.
    auto add = [&](CPointList points, int lineType) {
        FlipList(&points, source);
        CPreviewItem item;
        item.m_Points = points;
        item.m_nLineType = lineType;
        m_preview.push_back(item);
    };
    // A line previews as it draws: decorated unless its decoration is plain.
    auto line = [&](CGDPLine* l, int size) {
        CPointList poly;
        int deco = 1, variant = 0, height = 0, step = 0;
        l->GetDecoration(&deco, &variant, &height, &step);
        if (deco == 1) l->BuildSizePolyline(size, &poly);
        else l->GetSizePolyline(size, &poly);
        add(poly, l->GetLineType());
    };
    auto dot = [&](CPoint p) { AddPreviewAt(CPreviewItem::kDot, p, source); };
    auto text = [&](CPoint p, const std::string& words, const LOGFONT& font) {
        AddPreviewAt(CPreviewItem::kText, p, source).m_Text = {words, font};
    };
    for (CGDPPrimitive* e : m_selElements) {
        if (auto* p = dynamic_cast<CGDPPoint*>(e)) dot(p->GetPos(base));
        else if (auto* l = dynamic_cast<CGDPLine*>(e)) {
            line(l, base);
        } else if (auto* t = dynamic_cast<CGDPText*>(e)) {
            CPoint position;
            std::string words;
            LOGFONT font;
            t->GetTextAttributes(&position, &words, &font);
            text(position, words, font);
        }
    }
    for (std::size_t i = 0; i < m_selPrimitives.size(); ++i) {
        CGPPrimitive* p = m_selPrimitives[i];
        const int size = m_selPrimitiveSizes[i];
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(p)) {
            if (curve->GetLine()) line(curve->GetLine(), size);
        } else if (auto* mark = dynamic_cast<CGPointMark*>(p)) {
            if (mark->GetPoint()) dot(mark->GetPoint()->GetPos(size));
        } else if (auto* pieceText = dynamic_cast<CGPatternText*>(p)) {
            CGDPPoint* anchor = nullptr;
            std::vector<std::string> texts;
            LOGFONT font;
            pieceText->GetTextAttributes(&anchor, &texts, &font);
            // A piece text holds one string per size. Without an anchor, or with no string for
            // this size, there is nothing to show.
            if (!anchor || size < 0 || size >= static_cast<int>(texts.size())) continue;
            // Drawn as the piece draws its texts: the escapement turned with the piece.
            const double rotation = source ? source->GetRotation() : 0.0;
            font.lfEscapement = EscapementOnPlacedPiece(font.lfEscapement, rotation);
            font.lfOrientation = EscapementOnPlacedPiece(font.lfOrientation, rotation);
            text(anchor->GetPos(size), texts[static_cast<std::size_t>(size)], font);
        } else {
            // Whatever is not a curve, a mark or a text comes here; kinds other than the two hole
            // types add nothing.
            AddHolePreview(p, size, source);
        }
    }
    for (const CLineRef& part : m_selBorderParts) add(part.m_Polyline, 0);
}

// The returned reference points into m_preview and holds only until the next item is added, so
// callers fill in the rest at once.
CTMovePaste::CPreviewItem& CTMovePaste::AddPreviewAt(CPreviewItem::EKind kind, CPoint p, CGPattern* source) {
    Flip(&p, source);
    CPreviewItem item;
    item.m_eKind = kind;
    item.m_Points.AddTail(p);
    m_preview.push_back(item);
    return m_preview.back();
}

// Every hole of the size at its place, with the record its symbol is drawn from.
void CTMovePaste::AddHolePreview(CGPPrimitive* hole, int size, CGPattern* source) {
    if (auto* drill = dynamic_cast<CGDrillHole*>(hole)) {
        CPoint position;
        CGDrillAttr attributes;
        // The count of holes is not asked for: the index runs on until GetHole reports that there
        // is no such hole.
        for (int i = 0; drill->GetHole(size, i, &position, &attributes); ++i)
            AddPreviewAt(CPreviewItem::kDrill, position, source).m_Drill = attributes;
    } else if (auto* buttonHole = dynamic_cast<CGButtonHole*>(hole)) {
        CGButtonHoleAttrList placed;
        buttonHole->GetHoles(size, &placed);
        for (const CGButtonHoleAttr& one : placed) {
            // The whole record is copied and then only the angle is flipped. The flipped position
            // is in the item's point, from which DrawPreviewItem computes the shape anew.
            CGButtonHoleAttr& shape = AddPreviewAt(CPreviewItem::kButtonHole, one.GetPosition(), source).m_ButtonHole;
            shape = one;
            shape.m_dAngle = FlipAngle(one.m_dAngle, source);
        }
    }
}

// Texts and hole symbols by the drawing their own elements use, in the frame's
// view; on screen laid on the background colour first, as the highlights are.
void CTMovePaste::DrawPreviewItem(CDC* dc, const CPreviewItem& item, CGPattern* source, CSize move) const {
    CGStyle* style = GetStyle();
    CPointList moved;
    // The displacement is in the source's frame, like the item's points, so it is added before
    // placement and view are applied.
    OffsetPointList(item.m_Points, move.cx, move.cy, moved);
    if (item.m_eKind == CPreviewItem::kOutline) {
        // In its own line type, as the line draws itself.
        DrawPointList(source, dc, moved, item.m_nLineType, g_LineThickness + 2.0f, g_MarkColor1);
        return;
    }
    if (moved.IsEmpty()) return;
    const CPoint p = moved.GetHead();
    if (item.m_eKind == CPreviewItem::kDot) {
        DrawDotMark(source, dc, p.x, p.y, g_MarkColor1, g_PointDotSize);
        return;
    }
    const CPlacement placement = source ? source->GetPlacement() : CPlacement();
    const CViewTransform view = source ? source->GetPlacedView(style->GetViewScale()) : style->GetViewport();
    CGButtonHoleAttr shape = item.m_ButtonHole;
    // Works on a copy, because the shape depends on the moved position and the stored item must
    // stay unmoved for the next drawing.
    if (item.m_eKind == CPreviewItem::kButtonHole) shape.ComputeShape(p.x, p.y);
    const auto draw = [&](COLORREF colour) {
        switch (item.m_eKind) {
        case CPreviewItem::kText: {
            const CPoint q = placement.Turn(p);
            DrawMultilineText(dc, q.x, q.y, item.m_Text.m_Font, item.m_Text.m_strText, colour, view);
            break;
        }
        case CPreviewItem::kDrill:
            CGDrillHole::DrawSymbolAt(dc, placement, colour, p, item.m_Drill, view, StyleUnitsPerMM());
            break;
        case CPreviewItem::kButtonHole: shape.DrawSymbol(dc, colour, placement, view, 0, 0.0, 0.0, 0.0); break;
        default: break;
        }
    };
    if (!dc) draw(g_ViewBackColor);
    draw(g_MarkColor1);
}

void CTMovePaste::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    const float width = g_LineThickness + 2.0f;
    // Until the start point is set, the chosen things are highlighted where they are; from then on
    // the preview is drawn at its displaced position.
    if (style && (!m_placing || m_nStep == 0)) {
        for (CGDPPrimitive* e : m_selElements) HighlightDraftElement(dc, e);
        for (std::size_t i = 0; i < m_selPrimitives.size(); ++i)
            HighlightPrimitive(dc, m_selPrimitives[i], m_selPrimitiveSizes[i], false);
        for (const CLineRef& part : m_selBorderParts)
            DrawPointList(part.m_pCurve ? part.m_pCurve->GetPattern() : nullptr, dc, part.m_Polyline, 0, width,
                          g_MarkColor1);
    } else if (style) {
        CGPattern* source = SourcePiece();
        const CSize move(m_currentPoint.x - m_startPoint.x, m_currentPoint.y - m_startPoint.y);
        for (const CPreviewItem& item : m_preview) DrawPreviewItem(dc, item, source, move);
    }
    // The base draws the selection box.
    CTKSTool::Draw(dc);
}

// Shows where an offset would put the end, without changing the pick: only m_currentPoint moves.
// RunOffsetDialog writes the accepted offset into the pick by the same arithmetic, so a change
// here must be made there too.
void CTMovePaste::MoveToPoint(int dx, int dy) {
    const CPickInfo& pick = m_PickState.m_Pick;
    const CSize d = OffsetInPickFrame(pick, dx, dy);
    CPoint target;
    // A free end has no point of its own to measure from, so the offset counts from the start
    // point. For any other pick it counts from the picked point, in that point's frame, and the
    // sum is then brought into the source's frame.
    if (pick.m_nKind == PICK_FREE) {
        const CSize ds = OffsetInPickFrame(InFrame(SourcePiece()), dx, dy);
        target = CPoint(m_startPoint.x + ds.cx, m_startPoint.y + ds.cy);
        m_currentPoint = target;
    } else {
        target = CPoint(pick.m_pt.x + d.cx, pick.m_pt.y + d.cy);
        const CPoint work = PatternToWorkPoint(pick.m_pPiece, target.x, target.y);
        m_currentPoint = WorkToPatternPoint(SourcePiece(), work.x, work.y);
    }
    RedrawToolGraphics();
}

int CTMovePaste::RunOffsetDialog() {
    CMoveAmountDlg dlg(this, IDD_OFFSET);
    // A copy, not a reference: both ways out write it back, whatever happens to the live pick
    // while the dialog is open.
    const CPickInfo pick = m_PickState.m_Pick;
    if (pick.m_nKind == PICK_FREE) {
        // The displacement so far, along the view's axes.
        CPoint d(m_currentPoint.x - m_startPoint.x, m_currentPoint.y - m_startPoint.y);
        // Turns the displacement from the piece's frame to the view's axes for display;
        // OffsetInPickFrame brings the entered values back. For a drafting source, start (100,100)
        // and current (130,80) show as 30 and -20.
        if (CGPattern* source = SourcePiece()) d = source->RotatePoint(d.x, d.y);
        dlg.m_nX = d.x;
        dlg.m_nY = d.y;
    }
    m_bMoveDlgOpen = 1;
    const int result = dlg.DoModal();
    m_bMoveDlgOpen = 0;
    if (result != IDOK) {
        m_PickState.m_Pick = pick;
        return result;
    }
    CPickInfo& now = m_PickState.m_Pick;
    now = pick;
    if (pick.m_nKind == PICK_FREE) {
        CGPattern* source = SourcePiece();
        const CSize d = OffsetInPickFrame(InFrame(source), dlg.m_nX, dlg.m_nY);
        // The new point is computed in the source's frame, so the piece must be set to match.
        // Finish therefore takes the source itself as the target.
        now.m_pPiece = source;
        now.m_pt = CPoint(m_startPoint.x + d.cx, m_startPoint.y + d.cy);
    } else {
        const CSize d = OffsetInPickFrame(pick, dlg.m_nX, dlg.m_nY);
        now.m_pt = CPoint(pick.m_pt.x + d.cx, pick.m_pt.y + d.cy);
    }
    // The end is now an entered position and no longer the element or crossing first picked.
    now.m_nKind = PICK_FREE;
    return result;
}

int CTMovePaste::OnEnterDown() {
    // Enter has an effect only while the end point is being sought. Leaving the dialog without OK
    // cancels the whole move, not just the offset.
    if (!m_placing || m_nStep != 1) return 1;
    if (RunOffsetDialog() == IDOK) Finish();
    else Cancel();
    return 1;
}

void CTMovePaste::Cancel() {
    CTKSTool::Cancel();
    Reset();
    Redraw();
}

// Carries a point from the source to the target as seen on screen: turn it upright about the
// start, flip, shift, then turn it into the target's frame about the end. Without rotation, start
// (100,100), end (300,200) and a horizontal flip take (120,110) to (80,110) and then to (280,210).
CPoint CTMovePaste::MapPoint(CPoint p, CGPattern* source, CGPattern* target, CPoint end) const {
    if (source) {
        const double a = source->GetRotation();
        RotatePointInPlace(p, m_startPoint, std::sin(a), std::cos(a));
    }
    // The frame is null because the point already stands in view directions; giving the source
    // here would apply its rotation a second time.
    Flip(&p, nullptr);
    p = CPoint(p.x + end.x - m_startPoint.x, p.y + end.y - m_startPoint.y);
    if (target) {
        // Turning about the end leaves that point fixed, so the start lands exactly on the picked
        // end whatever the target's rotation.
        const double a = -target->GetRotation();
        RotatePointInPlace(p, end, std::sin(a), std::cos(a));
    }
    return p;
}

void CTMovePaste::Finish() {
    CGStyle* style = GetStyle();
    // Leaves before SaveUndo, so that an empty run adds no undo step.
    if (!style || !HasSelection()) {
        Reset();
        return;
    }
    // Must come before the transfers, which change the model.
    SaveUndo();
    CGPattern* source = SourcePiece();
    // The end is in the frame of the picked piece, or of the drafting area for null, which is the
    // form MapPoint expects.
    CGPattern* target = m_PickState.m_Pick.m_pPiece;
    CPoint end = m_PickState.m_Pick.m_pt;
    if (m_hasHoles && !target) {
        // Holes never reach the drafting area: they stay in their piece.
        const CPoint work = PatternToWorkPoint(target, end.x, end.y);
        end = WorkToPatternPoint(source, work.x, work.y);
        target = source;
    }
    // Null stands for the drafting area on either side, which gives four transfers. In the first
    // two a null source surely means drafting elements, as an empty selection has already left
    // above.
    if (!source && !target) TransferDraftToDraft(end);
    else if (!source) TransferDraftToPiece(target, end);
    else if (target) TransferPieceToPiece(source, target, end);
    else TransferPieceToDraft(source, end);
    CTKSTool::Finish();
    // Drops the pointers to the chosen things, so that the tool does not hold on to elements which
    // the transfer may have replaced.
    Reset();
    Redraw();
}
