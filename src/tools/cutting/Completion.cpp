// Piece completion: gathering, applying, and the transfer of lines into a piece.
#include "tools/cutting/Completion.h"

#include "geometry/Distances.h"
#include "geometry/GeomConst.h"
#include "geometry/Offsets.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/RectMapping.h"
#include "model/edit/ElementUpdate.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GPatternText.h"
#include "model/kinds/GPointMark.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPText.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tools/cutting/CuttingShared.h"
#include "tools/cutting/PieceBuilder.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

namespace {

// Model units a point carried to another piece and back may move by.
constexpr double kSnapUnits = 3.0;

using cutting::kCursorCompletion;
using cutting::kCursorScissors;
// Element kinds of the drafting area: points, lines, texts.
constexpr int kDesignKinds = 7;
// How far, in view pixels, a press must move before its band is drawn.
constexpr double kBandMinPixels = 10.0;
// An end of a transferred line this close to a border follows it.
constexpr double kTieReachMM = 5.0;

// Without a piece or a style the base size is taken as 0, so callers have an index to read with in
// either case.
int PieceBaseSize(const CGPattern* piece) {
    const CGStyle* style = piece ? piece->GetStyle() : nullptr;
    return style ? style->GetBaseSizeIndex() : 0;
}

// A point with fewer positions than the base index is read at position 0: with base 4 and three
// positions, GetPos(0). A null point or one without positions gives the origin.
CPoint PointPosIn(const CGDPPoint* point, int base) {
    if (!point || point->GetPosCount() == 0) return CPoint();
    return point->GetPos(base < point->GetPosCount() ? base : 0);
}

using cutting::ClipLineByOutline;
using cutting::ClosedSizePolyline;

bool IsDesignPointOrText(const CGDPPrimitive* element) {
    const int kind = element ? element->GetKind() : 0;
    return kind == DP_POINT || kind == DP_TEXT;
}

// The part nearest to a point among those of at least the given number of
// points (the first on a tie); -1 for none.
int NearestPartIndex(const CPointListArray& parts, CPoint at, int minPoints) {
    int best = -1;
    double nearest = DBL_MAX;
    for (int k = 0; k < parts.GetSize(); ++k) {
        if (parts[k].GetCount() < minPoints) continue;
        const double d = PointToPolylineDistance(at, parts[k]);
        // The test for best < 0 lets the first candidate in whatever its distance, and the strict
        // comparison keeps the earlier part on a tie.
        if (best < 0 || d < nearest) {
            nearest = d;
            best = k;
        }
    }
    return best;
}

// The first border or inner border of the piece passing within reach of a
// base-size position, with the nearest place on it; null for none.
CGPCurve* BorderNear(CGPattern* piece, int base, double reach, CPoint at, CPoint* hit) {
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* primitive = piece->GetNextPrimitive(pos);
        const int kind = primitive->GetKind();
        auto* border = dynamic_cast<CGPCurve*>(primitive);
        if (!border || (kind != PK_BORDER && kind != PK_INNER_BORDER)) continue;
        double distance = 0.0;
        POSITION start = nullptr, atEnd = nullptr, end = nullptr;
        if (border->PickSegmentPositions(base, reach, at.x, at.y, hit, &distance, &start, &atEnd, &end)) return border;
    }
    return nullptr;
}

// Pen style, width and decoration of a source line on its copy.
void CopyLineLook(const CGDPLine* from, CGDPLine* to) {
    to->SetLineType(from->GetLineType());
    to->SetLineWidth(from->GetLineWidth());
    int s = 0, variant = 0, height = 0, step = 0;
    from->GetDecoration(&s, &variant, &height, &step);
    to->SetDecoration(s, variant, height, step);
}

// A point of one piece where it shows in the work area, in another piece's coordinates.
CPoint CarryPosition(const CGPattern* from, const CGPattern* to, CPoint p) {
    const CPoint work = PatternToWorkPoint(from, p.x, p.y);
    return WorkToPatternPoint(to, work.x, work.y);
}

}  // namespace

// Naming the class makes it plain which Reset runs, as a constructor does not dispatch to a
// further derived class.
CTScissors_A::CTScissors_A() { CTScissors_A::Reset(); }

CGDPPoint* CTScissors_A::CPointMap::Map(CGDPPoint* point, CGPattern* piece) {
    if (!point || point->GetOwnerPattern() == piece) return point;
    for (std::size_t k = 0; k < m_Source.size(); ++k)
        if (m_Source[k] == point) return m_Target[k];
    CGDPPoint* copy = piece::CopyPointToPiece(point, piece);
    m_Source.push_back(point);
    m_Target.push_back(copy);
    return copy;
}

// Clearing m_LastPiece puts the tool back to waiting for a piece, as the mouse handlers test that
// pointer first. The lists hold plain pointers to model elements, so emptying them deletes nothing
// in the model.
void CTScissors_A::Reset() {
    ReleaseHelper();
    m_TargetItems.clear();
    m_DesignItems.clear();
    m_WorkParts.clear();
    m_ContourParts.clear();
    m_ContourOutline.RemoveAll();
    m_LastPiece = nullptr;
    m_LinePick.Clear();
    m_PieceItems.clear();
    m_PieceLineParts.clear();
    CTKSTool::Reset();
}

void CTScissors_A::Activate() { Reset(); }

void CTScissors_A::Deactivate() { Reset(); }

// Reads the piece's outline, point marks and assistant lines in its base size and makes it the
// target. Parts gathered earlier are left alone, so a caller starting another round has to clear
// them itself, as OnRButtonDown does. A null piece resets the tool.
void CTScissors_A::SetTargetPiece(CGPattern* piece) {
    if (!piece) {
        Reset();
        return;
    }
    m_LastPiece = piece;
    m_TargetItems.clear();
    m_ContourOutline.RemoveAll();
    const int base = PieceBaseSize(piece);
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* primitive = piece->GetNextPrimitive(pos);
        if (!piece->IsInSize(base, primitive)) continue;
        const int kind = primitive->GetKind();
        // The first border that yields points becomes the outline. One with an empty polyline
        // leaves the outline empty, and the next border is tried.
        if (kind == PK_BORDER && m_ContourOutline.IsEmpty()) {
            if (auto* border = dynamic_cast<CGPCurve*>(primitive)) border->GetPolyline(base, &m_ContourOutline);
            // The start is repeated at the end where needed, so the last side of the outline takes
            // part in clipping like the others.
            if (!m_ContourOutline.IsEmpty() && m_ContourOutline.GetTail() != m_ContourOutline.GetHead())
                m_ContourOutline.AddTail(m_ContourOutline.GetHead());
        } else if (kind == PK_POINT_MARK || kind == PK_ASSISTANT_CURVE) {
            m_TargetItems.push_back(primitive);
        }
    }
    // Fewer than three points enclose no area. The reset clears m_LastPiece again, and that is how
    // OnRButtonDown learns that the piece was not accepted.
    if (m_ContourOutline.GetCount() < 3) {
        Reset();
        return;
    }
    g_PatternSelection.SelectOnly(piece);
    g_PatternSelection.SyncListBox();
    if (g_ToolHost) g_ToolHost->RedrawBars();
}

// Finds what a click would take by asking the base tool several times with narrower or wider
// filters. Each call works on the same pick, so the order of the requests is their priority: a
// later request runs when the earlier ones found nothing. The clicks call this first and then read
// the result from the pick.
int CTScissors_A::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorCompletion);
    m_ptAux = pt;
    CPickState& state = m_PickState;
    CGStyle* style = GetStyle();
    const int base = style ? style->GetBaseSizeIndex() : -1;
    // All filters are written on each request, because the pick state outlives the call. A filter
    // left out here would keep its value from the request before, such as a piece filter from the
    // middle of a stretch.
    auto request = [&](int area, int detail, int elements, int pieceKinds = 0x303, CGPattern* only = nullptr) {
        state.m_nKindMask = area;
        state.m_nDetailMask = detail;
        state.m_nElementKinds = elements;
        state.m_nPieceKinds = pieceKinds;
        state.m_nSizeFilter = base;
        state.m_pPieceFilter = only;
        return CTKSTool::OnMouseMove(flags, pt);
    };
    int found = 0;
    if (!m_LastPiece) {
        found = request(PICK_AREA_PIECES, PD_FREE, 3);
    } else if (m_nStep == 0) {
        // Points come before whole elements, as a line's end point also lies on the line and would
        // otherwise be hard to hit. A band catches elements, so it skips this request.
        if (!m_bBoxPick) found = request(PICK_AREA_DRAFTING, PD_POINT | PD_CROSSING, 3);
        if (!found) found = request(PICK_AREA_DRAFTING, PD_ELEMENT, kDesignKinds);
        // Points, point marks, texts and assistant lines of other pieces;
        // the target's own are no pick.
        auto otherPiece = [&](int detail, int pieceKinds) {
            int hit = request(PICK_AREA_PIECES, detail, 3, pieceKinds);
            // A hit on the target is wiped as well as refused. Otherwise the click handler, which
            // reads the pick and not the return value, would still act on it.
            if (hit && state.m_Pick.m_pPiece == m_LastPiece) {
                state.m_Pick.Clear();
                hit = 0;
            }
            return hit;
        };
        if (!found && !m_bBoxPick) {
            found = otherPiece(PD_POINT | PD_CROSSING, 0x303);
            // The point of another piece's mark stands for the mark: it is
            // lit and taken as the mark.
            CPickInfo& pick = state.m_Pick;
            if (found && (pick.m_nKind == PICK_POINT || pick.m_nKind == PICK_CROSSING) && pick.m_pPiece &&
                pick.m_pHost && pick.m_pHost->GetKind() == PK_POINT_MARK)
                pick.m_nKind = PICK_PIECE_ELEMENT;
        }
        if (!found && !m_bBoxPick)
            found = otherPiece(PD_PIECE_ELEMENT, PK_TEXT | PK_POINT_MARK | PK_ASSISTANT_CURVE);
        if (!found && m_bBoxPick) {
            // The band lights the other pieces' marks, texts and lines it catches.
            request(PICK_AREA_PIECES, PD_PIECE_ELEMENT, 3, PK_TEXT | PK_POINT_MARK | PK_ASSISTANT_CURVE);
            // The loop runs backwards so that erasing an entry does not shift those still to be
            // visited. Both lists lose the same index, because Draw pairs each primitive with its
            // size by position.
            for (std::size_t i = m_BoxPrimitives.size(); i-- > 0;)
                if (m_BoxPrimitives[i]->GetPattern() == m_LastPiece) {
                    m_BoxPrimitives.erase(m_BoxPrimitives.begin() + static_cast<std::ptrdiff_t>(i));
                    m_BoxPrimitiveSizes.erase(m_BoxPrimitiveSizes.begin() + static_cast<std::ptrdiff_t>(i));
                }
            found = !m_BoxPrimitives.empty();
        }
    } else if (CGPattern* piece = m_LinePick.m_pPiece) {
        // The stretch stays on the first point's piece: a point on one of
        // its lines, then a point of the chosen assistant line.
        const bool onLine = m_nStep == 1;
        found = request(PICK_AREA_PIECES, onLine ? PD_FREE | PD_ON_LINE : PD_POINT | PD_CROSSING, 3,
                        onLine ? -1 : PK_ASSISTANT_CURVE, piece);
    } else if (m_nStep == 1) {
        // A point (a straight line) or a point on a line (the stretch's end).
        found = request(PICK_AREA_DRAFTING, PD_DEFAULT, 3);
    } else {
        found = request(PICK_AREA_DRAFTING, PD_POINT | PD_CROSSING, 3);
    }
    RedrawToolGraphics();
    return found;
}

// Step 0 gathers or drops elements, starts a line at a point, or opens a band on empty ground.
// Step 1 ends a straight line at a second point or chooses the line to follow. Step 2 sets where
// the followed stretch ends. A click that fits none of these changes nothing, but is still
// reported as handled.
int CTScissors_A::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    if (!m_LastPiece) return 0;
    // While a band is open a further press closes it just as a release would.
    if (m_bBoxPick) return OnLButtonUp(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    const bool point = pick.m_nKind == PICK_POINT || pick.m_nKind == PICK_CROSSING;
    if (m_nStep == 0) {
        if (point) {
            m_LinePick.Clear();
            m_LinePick.m_pPiece = pick.m_pPiece;
            // The first point is kept as a bare position at the head of this polyline, together
            // with its piece. LineStretch and the rubber line in Draw both start from that head.
            m_LinePick.m_Line1.m_Polyline.AddTail(pick.m_pt);
            m_nStep = 1;
        } else if (pick.m_nKind == PICK_ELEMENT && IsDesignPointOrText(pick.m_pElement)) {
            // A second click on a gathered point or text lets it go again.
            auto it = std::find(m_DesignItems.begin(), m_DesignItems.end(), pick.m_pElement);
            if (it != m_DesignItems.end()) m_DesignItems.erase(it);
            else m_DesignItems.push_back(pick.m_pElement);
        } else if (pick.m_nKind == PICK_ELEMENT) {
            // A drafting line is not toggled. Clicking it again replaces its part by the one
            // nearest to the new click, so another side of the outline can be chosen.
            if (auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement)) AddDraftingLinePart(pick.m_pt.x, pick.m_pt.y, line);
        } else if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost &&
                   (pick.m_pHost->GetKind() == PK_TEXT || pick.m_pHost->GetKind() == PK_POINT_MARK)) {
            TogglePieceItem(pick.m_pHost);
        } else if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost &&
                   pick.m_pHost->GetKind() == PK_ASSISTANT_CURVE) {
            // A second click on a line lets its part go.
            CGPPrimitive* host = pick.m_pHost;
            // The number of erased parts decides: zero means that the line was not gathered yet,
            // so its part is added.
            if (!std::erase_if(m_PieceLineParts, [host](const CLineRef& r) { return r.m_pCurve == host; }))
                AddPieceLinePart(pick.m_pt.x, pick.m_pt.y, dynamic_cast<CGAssistantCurve*>(host));
        } else {
            m_ptBoxStart = m_ptBoxEnd = pt;
            m_bBoxPick = 1;
        }
    } else if (m_nStep == 1 && point && !m_LinePick.m_pPiece && !m_LinePick.m_Line1.m_Polyline.IsEmpty() &&
               pick.m_pt != m_LinePick.m_Line1.m_Polyline.GetHead()) {
        // Two points: a straight line between them.
        CLineRef record;
        // The record has no source line, and TransferLine takes that as the sign to build a
        // straight segment from the two positions.
        record.m_Polyline = m_LinePick.m_Line1.m_Polyline;
        record.m_Polyline.AddTail(pick.m_pt);
        m_WorkParts.push_back(std::move(record));
        m_LinePick.Clear();
        m_nStep = 0;
    } else if (m_nStep == 1 && IsOnLinePick(pick.m_nKind) && !m_LinePick.m_Line1.m_Polyline.IsEmpty()) {
        // A point on a line: the line's stretch from the first point to it;
        // the third click ends it.
        CLineRef part;
        // The stretch is built in a local record. If it fails, the first point and the step stay
        // as they are and the user can click elsewhere.
        if (LineStretch(StretchLine(pick), pick.m_pt, &part)) {
            // The curve is noted for a piece's line alone. Draw and CopyPieceLine need it to find
            // the piece in whose coordinates the stretch is stored.
            part.m_pCurve = m_LinePick.m_pPiece ? pick.m_Line1.m_pCurve : nullptr;
            m_LinePick.m_Line1 = std::move(part);
            m_nStep = 2;
        }
    } else if (m_nStep == 2 && point) {
        CLineRef part;
        // The line chosen by the second click stays fixed. This click measures the stretch along
        // it anew, so the end may differ from the place clicked before.
        if (LineStretch(m_LinePick.m_Line1.m_pLine, pick.m_pt, &part)) {
            // A stretch of another piece's line is carried over as its
            // clicked parts are; one of the drafting area as a drafting part.
            part.m_pCurve = m_LinePick.m_Line1.m_pCurve;
            (m_LinePick.m_pPiece ? m_PieceLineParts : m_WorkParts).push_back(std::move(part));
            m_LinePick.Clear();
            m_nStep = 0;
        }
    }
    RedrawToolGraphics();
    return 1;
}

int CTScissors_A::OnLButtonUp(UINT flags, CPoint pt) {
    if (!m_LastPiece) return 0;
    if (!m_bBoxPick) return 0;
    OnMouseMove(flags, pt);
    CGStyle* style = GetStyle();
    // The place where the band was begun stands in for a click. Where the outline cuts a caught
    // line into several parts, the part nearest to the press is taken.
    const CPoint press = style ? style->ScreenToModel(m_ptBoxStart) : CPoint();
    for (CGDPPrimitive* element : m_BoxElements) {
        if (IsDesignPointOrText(element)) {
            // A band adds and does not toggle, so a point or text gathered before stays gathered
            // when it is caught again.
            if (std::find(m_DesignItems.begin(), m_DesignItems.end(), element) == m_DesignItems.end())
                m_DesignItems.push_back(element);
        } else if (auto* line = dynamic_cast<CGDPLine*>(element)) {
            AddDraftingLinePart(press.x, press.y, line);
        }
    }
    m_bBoxPick = 0;
    m_BoxElements.clear();
    m_BoxPrimitives.clear();
    RedrawToolGraphics();
    return 1;
}

// The first right click chooses the target piece; a later one applies what was gathered and
// decides whether the tool stays on that piece.
int CTScissors_A::OnRButtonDown(UINT flags, CPoint pt) {
    if (!m_LastPiece) {
        SetTargetPiece(FindPieceAt(pt.x, pt.y));
        // There was no piece under the cursor, or its outline was refused, so the base tool gets
        // the click.
        if (!m_LastPiece) {
            Reset();
            CTKSTool::OnRButtonDown(flags, pt);
        }
        OnMouseMove(flags, pt);
        return 1;
    }
    if (flags & MK_SHIFT) g_ScissorsOption = 1;
    // The piece is kept in a local variable because Reset clears m_LastPiece and the selection
    // below still needs it.
    CGPattern* target = m_LastPiece;
    // With drafting elements gathered, the tool goes on with the same piece for another round.
    // With nothing gathered, or just items of other pieces, it lets the target go once they are
    // applied.
    const bool draftingGathered = !m_WorkParts.empty() || !m_DesignItems.empty();
    Finish();
    AskPieceInfo();
    if (!draftingGathered) {
        Reset();
        g_PatternSelection.SelectOnly(target);
        g_PatternSelection.SyncListBox();
        SetCursorId(kCursorScissors);
    } else {
        m_WorkParts.clear();
        m_DesignItems.clear();
        m_PieceItems.clear();
        m_PieceLineParts.clear();
        // Setting the same target again rereads the piece, so that the marks and lines just added
        // are shown among its items.
        SetTargetPiece(target);
    }
    Redraw();
    OnMouseMove(flags, pt);
    return 1;
}

int CTScissors_A::OnRButtonUp(UINT, CPoint) { return 1; }

void CTScissors_A::Cancel() {
    Reset();
    Redraw();
}

// There is no step-by-step way back: one undo gives up the target and everything gathered for it.
int CTScissors_A::UndoStep() {
    Cancel();
    return 1;
}

// A chosen target alone is enough for an undo, even before anything is gathered, since UndoStep
// lets it go.
int CTScissors_A::CanUndoStep() {
    return m_nStep > 0 || m_bBoxPick || !m_WorkParts.empty() || !m_DesignItems.empty() || !m_PieceItems.empty() ||
                   !m_PieceLineParts.empty() || m_LastPiece
               ? 1
               : 0;
}

// Applies the gathered lists to the target but does not empty them; that is left to the caller,
// and a second call would apply them again. With nothing gathered it returns before SaveUndo, so
// no empty undo step is made.
void CTScissors_A::Finish() {
    CGPattern* target = m_LastPiece;
    if (!target || (m_WorkParts.empty() && m_DesignItems.empty() && m_PieceItems.empty() && m_PieceLineParts.empty()))
        return;
    SaveUndo();
    for (CGDPPrimitive* element : m_DesignItems) {
        if (auto* point = dynamic_cast<CGDPPoint*>(element)) AddPointMark(point, target);
        else if (auto* text = dynamic_cast<CGDPText*>(element)) AddTextFromDesignText(target, text);
    }
    for (CGPPrimitive* item : m_PieceItems) {
        if (auto* text = dynamic_cast<CGPatternText*>(item)) CopyPieceText(text);
        else if (auto* mark = dynamic_cast<CGPointMark*>(item)) CopyPointMark(mark);
    }
    // With 0 for reuse, the lines get copies of their points even where the piece already has a
    // point at the same place.
    AddLinesToPiece(m_WorkParts, target, 0);
    for (const CLineRef& part : m_PieceLineParts) CopyPieceLine(part);
    Redraw();
}

void CTScissors_A::TogglePieceItem(CGPPrimitive* item) {
    auto it = std::find(m_PieceItems.begin(), m_PieceItems.end(), item);
    if (it != m_PieceItems.end()) m_PieceItems.erase(it);
    else m_PieceItems.push_back(item);
}

// A null result is a valid answer, as LineStretch refuses a null line. The callers need no test of
// their own.
CGDPLine* CTScissors_A::StretchLine(const CPickInfo& pick) const {
    // In a piece only its assistant lines give a stretch (a border has no
    // line of its own).
    if (m_LinePick.m_pPiece && !dynamic_cast<CGAssistantCurve*>(pick.m_Line1.m_pCurve)) return nullptr;
    return pick.m_Line1.m_pLine;
}

// Cuts the line between the first clicked point and the given place, in the base size of the
// tool's style. The part is written on success alone, so a failed call leaves the caller's record
// as it was. The curve is not filled in; the caller sets it where it matters.
bool CTScissors_A::LineStretch(CGDPLine* line, CPoint to, CLineRef* part) const {
    const CGStyle* style = GetStyle();
    if (!line || !style || m_LinePick.m_Line1.m_Polyline.IsEmpty()) return false;
    const CPoint from = m_LinePick.m_Line1.m_Polyline.GetHead();
    CPointList stretch;
    if (!ExtractOpenPart(style->GetUnitsPerMM(), ClosedSizePolyline(line, style->GetBaseSizeIndex()), from.x, from.y,
                         to.x, to.y, stretch) ||
        stretch.GetCount() < 2)
        return false;
    part->Clear();
    part->m_pLine = line;
    part->m_Polyline = std::move(stretch);
    return true;
}

void CTScissors_A::AddTextFromDesignText(CGPattern* piece, CGDPText* text) {
    if (!piece || !text) return;
    CPoint at;
    std::string string;
    LOGFONT font{};
    text->GetTextAttributes(&at, &string, &font);
    auto* anchor = new CGDPPoint(piece, g_LineColor, 0);
    piece->AddCtrlPoint(anchor);
    anchor->SetPos(-1, at.x, at.y);
    const int sizes = piece->GetStyle() ? piece->GetStyle()->GetSizeCount() : 1;
    CGPatternText* copy =
        CGPatternText::CGPatternTextWithAttributes(piece, anchor, std::vector<std::string>(std::size_t(sizes), string), font);
    piece->AddPrimitive(copy);
    AddToAllSizes(copy);
    copy->SetModified(-1);
}

namespace {

// A point of another piece as a new point of the target at the same places
// in the work area, with the source point's colour and visibility.
CGDPPoint* CarryPoint(CGPattern* target, const CGPattern* source, const CGDPPoint* point) {
    CGDPPoint* copy = CopyPointToPiece(target, source, point);
    if (!copy) return nullptr;
    copy->SetVisible(point->IsVisible());
    copy->SetColor(point->GetColor());
    target->AddCtrlPoint(copy);
    return copy;
}

// The new primitive goes into every size in which the source belongs to its piece.
void AddInSizesOf(CGPattern* target, CGPPrimitive* copy, const CGPPrimitive* source) {
    target->AddPrimitive(copy);
    const CGPattern* from = source->GetPattern();
    const int sizes = target->GetStyle() ? target->GetStyle()->GetSizeCount() : 0;
    // Sizes are matched by index: a source present in sizes 0 and 2 puts its copy into 0 and 2 of
    // the target. Without a style on the target the copy enters no size.
    for (int s = 0; s < sizes; ++s)
        if (from && from->IsInSize(s, source)) target->AddToSize(s, copy);
}

}  // namespace

// A mark that would land exactly on one of the target's marks in the base size is not added twice.
// The places are compared after the conversion, since source and target may lie differently in the
// work area.
void CTScissors_A::CopyPointMark(CGPointMark* mark) {
    CGPattern* target = m_LastPiece;
    if (!mark || !target || !mark->GetPoint() || !mark->GetPattern()) return;
    const int base = PieceBaseSize(target);
    // Where the mark would land, compared in the target's base size.
    std::unique_ptr<CGDPPoint> probe(CopyPointToPiece(target, mark->GetPattern(), mark->GetPoint()));
    if (!probe) return;
    const CPoint at = PointPosIn(probe.get(), base);
    for (POSITION pos = target->GetFirstPrimitivePosition(); pos;)
        if (auto* other = dynamic_cast<CGPointMark*>(target->GetNextPrimitive(pos)))
            if (other->GetPoint() && PointPosIn(other->GetPoint(), base) == at) return;
    auto* copy = new CGPointMark(target);
    copy->SetPoint(CarryPoint(target, mark->GetPattern(), mark->GetPoint()));
    AddInSizesOf(target, copy, mark);
    copy->SetModified(-1);
}

// Turns a text angle so that the text keeps its direction in the work area when its piece changes.
// The escapement is in tenths of a degree, the piece angles in radians. An escapement of 450 from
// a piece turned by a quarter turn to an unturned one gives 45 - 90 = -45 degrees, which becomes
// 315 and is returned as 3150.
int CTScissors_A::CarriedEscapement(int escapement, double sourceAngle, double targetAngle) {
    constexpr double kDegreesPerRadian = 180.0 / 3.14159265359;
    double a = escapement / 10.0 - sourceAngle * kDegreesPerRadian + targetAngle * kDegreesPerRadian;
    // An infinite or undefined angle is caught before lround, which has no defined result for it.
    if (!std::isfinite(a)) return 0;
    // Into 0..360 as whole turns added below 0 and taken off above 360 do:
    // a positive whole number of turns stays a full turn.
    const double turns = AngleInFirstTurn(a, 360.0);
    // An angle of exactly 360 wraps to 0 and is put back to 360, so 3600 is returned. One of -360
    // is not positive and stays 0.
    a = turns == 0.0 && a > 0.0 ? 360.0 : turns;
    return std::clamp(static_cast<int>(std::lround(a * 10.0)), 0, 3600);
}

// Copies text, font and anchor to the target. The anchor moves with the difference between the
// pieces' places and the font angle with the difference between their rotations, and both are
// needed for the copy to cover the original in the work area.
void CTScissors_A::CopyPieceText(CGPatternText* text) {
    CGPattern* target = m_LastPiece;
    CGPattern* source = text ? text->GetPattern() : nullptr;
    if (!target || !source) return;
    CGDPPoint* anchor = nullptr;
    std::vector<std::string> strings;
    LOGFONT font{};
    text->GetTextAttributes(&anchor, &strings, &font);
    if (!anchor) return;
    font.lfEscapement = CarriedEscapement(font.lfEscapement, source->GetRotation(), target->GetRotation());
    auto* copy = CGPatternText::CGPatternTextWithAttributes(target, CarryPoint(target, source, anchor), strings, font);
    AddInSizesOf(target, copy, text);
    copy->SetModified(-1);
}

// Clips the line by the target's outline and gathers the part nearest to the given place. A line
// has at most one part gathered this way.
void CTScissors_A::AddDraftingLinePart(int x, int y, CGDPLine* line) {
    if (!line || m_ContourOutline.IsEmpty()) return;
    // The line's earlier part goes first, and it stays gone if the clipping then finds nothing.
    // Straight lines from two clicks have no source line, so they are not touched.
    std::erase_if(m_WorkParts, [line](const CLineRef& r) { return r.m_pLine == line; });
    CGStyle* style = GetStyle();
    if (!style) return;
    CPointListArray pieces;
    ClipLineByOutline(style->GetUnitsPerMM(), ClosedSizePolyline(line, style->GetBaseSizeIndex()), line->IsClosed(),
                      m_ContourOutline, pieces);
    const int best = NearestPartIndex(pieces, CPoint(x, y), 0);
    if (best < 0) return;
    CLineRef record;
    record.m_pLine = line;
    record.m_Polyline = pieces[best];
    m_WorkParts.push_back(std::move(record));
}

// The line is carried into the target's frame for clipping, as the outline is given there, and the
// chosen part is carried back. The record is thus in the source's frame, which CopyPieceLine and
// Draw expect. The target's own lines are refused.
void CTScissors_A::AddPieceLinePart(int x, int y, CGAssistantCurve* curve) {
    CGPattern* target = m_LastPiece;
    CGPattern* source = curve ? curve->GetPattern() : nullptr;
    CGDPLine* line = curve ? curve->GetLine() : nullptr;
    if (!target || !source || source == target || !line || !source->GetStyle() || m_ContourOutline.IsEmpty()) return;
    const CPointList own = ClosedSizePolyline(line, PieceBaseSize(source));
    CPointList laid;
    for (const CPoint& p : own) laid.AddTail(CarryPosition(source, target, p));
    CPointListArray parts;
    ClipLineByOutline(source->GetStyle()->GetUnitsPerMM(), laid, line->IsClosed(), m_ContourOutline, parts);
    // The click is in the source's coordinates and has to make the same journey as the line before
    // distances are compared. Parts of a single point are passed over, as they make no line.
    const int best = NearestPartIndex(parts, CarryPosition(source, target, CPoint(x, y)), 2);
    if (best < 0) return;
    CLineRef record;
    record.m_pLine = line;
    record.m_pCurve = curve;
    // Back into the source's frame; a point the round trip moved by a unit or
    // two goes back onto the line's own sample, so whole segments stay whole.
    for (const CPoint& p : parts[best]) {
        CPoint back = CarryPosition(target, source, p);
        for (const CPoint& q : own)
            if (PointDistance(back, q) < kSnapUnits) {
                back = q;
                break;
            }
        record.m_Polyline.AddTail(back);
    }
    // Snapping can put two neighbours onto the same sample, so repeated points are removed before
    // the length of the list is judged.
    RemoveDuplicatePointsOpen(record.m_Polyline);
    if (record.m_Polyline.GetCount() < 2) return;
    m_PieceLineParts.push_back(std::move(record));
}

// Makes a new assistant line in the target from a part of another piece's line. The nodes are
// first built in the source's frame, where the part and its line lie, then their points are
// carried over, and at last the ends are tied to borders close by. Null means that nothing was
// added.
CGAssistantCurve* CTScissors_A::CopyPieceLine(const CLineRef& record) {
    CGPattern* target = m_LastPiece;
    auto* sourceCurve = dynamic_cast<CGAssistantCurve*>(record.m_pCurve);
    CGDPLine* sourceLine = sourceCurve ? sourceCurve->GetLine() : nullptr;
    CGPattern* source = sourceCurve ? sourceCurve->GetPattern() : nullptr;
    if (!target || !sourceLine || !source || !target->GetStyle()) return nullptr;
    // The gathered record is constant, so the duplicates are removed from a copy.
    CPointList part = record.m_Polyline;
    RemoveDuplicatePointsOpen(part);
    if (part.GetCount() < 2) return nullptr;
    const int base = PieceBaseSize(source);
    // The nodes are built in the source's frame on points of the target; the
    // target's own points are remembered so that one found there by chance
    // is not taken for a point of the part.
    std::vector<CGDPPrimitive*> before;
    for (POSITION pos = target->GetFirstCtrlPointPosition(); pos;) before.push_back(target->GetNextCtrlPoint(pos));
    auto isOld = [&](const CGDPPoint* p) { return std::find(before.begin(), before.end(), p) != before.end(); };
    CGDCtrlPointList nodes;
    // A segment the part runs from end to end (within the round trip's few
    // units) is copied node for node; a cut one keeps its nodes' values, and
    // a cut arc the key points nearest to the part's own shape.
    CPartRules rules;
    rules.m_dWholeEnds = kSnapUnits;
    rules.m_bKeepNodeValues = true;
    rules.m_bPartArcKeys = true;
    BuildLinePartNodes(base, sourceLine, part, &nodes, target, rules);
    // Nodes that belong to no line yet are deleted here, along with points that were newly made in
    // the target for them. Points of the source and points that the target had before are left in
    // place.
    if (nodes.GetCount() < 2) {
        for (CGDCtrlPoint* n : nodes) {
            if (n->m_pPoint && n->m_pPoint->GetOwnerPattern() == target && !isOld(n->m_pPoint))
                target->DeleteCtrlPoint(n->m_pPoint);
            delete n;
        }
        return nullptr;
    }
    // Each point once into the target's frame, size by size.
    CPointMap map;
    // Three cases are told apart. A point not owned by the target gets a converted copy. A point
    // the target had before is copied first, so that the original stays where it is. A point newly
    // made for this part is converted in place.
    auto carry = [&](CGDPPoint* p) -> CGDPPoint* {
        if (!p) return nullptr;
        // A point used by several nodes or tangents is looked up here first. Without that, one
        // converted in place would be moved a second time.
        for (std::size_t k = 0; k < map.m_Source.size(); ++k)
            if (map.m_Source[k] == p) return map.m_Target[k];
        CGDPPoint* q = nullptr;
        if (p->GetOwnerPattern() != target) {
            q = CarryPoint(target, source, p);
        } else {
            q = isOld(p) ? piece::CopyPointToPiece(p, target) : p;
            // The other sizes are worked out along the source line while the point still lies in
            // the source's frame. After the conversion, point and line would no longer fit
            // together.
            sourceLine->GradePointAlong(base, q);
            // The temporary copy is used for its converted places, which are written back one size
            // at a time up to the shorter of the two position lists.
            std::unique_ptr<CGDPPoint> moved(CopyPointToPiece(target, source, q));
            for (int s = 0; moved && s < std::min(q->GetPosCount(), moved->GetPosCount()); ++s)
                q->SetPos(s, moved->GetPos(s).x, moved->GetPos(s).y);
        }
        map.m_Source.push_back(p);
        map.m_Target.push_back(q);
        return q;
    };
    for (CGDCtrlPoint* n : nodes) {
        n->m_pPoint = carry(n->m_pPoint);
        n->m_pStartTangent = carry(n->m_pStartTangent);
        n->m_pEndTangent = carry(n->m_pEndTangent);
    }
    // The part may begin or end in the middle of an arc or curve, so its outer nodes become
    // corners whatever they were in the source.
    for (CGDCtrlPoint* end : {nodes.GetHead(), nodes.GetTail()}) {
        end->m_nType = NODE_CORNER;
        end->m_nGrading = 1;
    }
    auto* line = new CGDPLine(target, sourceLine->GetColor(), sourceLine->IsVisible());
    target->AddCtrlPoint(line);
    line->SetNodes(nodes);
    CopyLineLook(sourceLine, line);
    auto* curve = new CGAssistantCurve(target, line);
    AddInSizesOf(target, curve, sourceCurve);
    // Ends near a border follow it; the copy keeps its places in every size.
    const int targetBase = PieceBaseSize(target);
    const double reach = kTieReachMM * target->GetStyle()->GetUnitsPerMM();
    CAssistantEnd ends[2];
    CGDCtrlPoint* endNodes[2] = {nodes.GetHead(), nodes.GetTail()};
    bool tied = false;
    for (int e = 0; e < 2; ++e) {
        CPoint hit;
        // The reach is 5 mm, or 125 units at 25 units a millimetre. The tie is recorded, but the
        // point itself is not moved onto the border.
        if (CGPCurve* border = BorderNear(target, targetBase, reach, PointPosIn(endNodes[e]->m_pPoint, targetBase), &hit)) {
            ends[e].m_nType = TIE_FOLLOWS;
            ends[e].m_pPrimitive = border;
            tied = true;
        }
    }
    // Both ends are passed together; one without a border near it goes in with its default values.
    if (tied) curve->SetParams(ends[0], ends[1]);
    curve->SetModified(-1);
    return curve;
}

// Drafting and piece coordinates are compared directly, as a drafting point is taken over with its
// own numbers and not carried between frames. A mark already at the same place in the base size
// makes a second one needless.
void CTScissors_A::AddPointMark(CGDPPoint* point, CGPattern* piece) {
    if (!point || !piece) return;
    const int base = PieceBaseSize(piece);
    const CPoint at = PointPosIn(point, base);
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
        if (auto* mark = dynamic_cast<CGPointMark*>(piece->GetNextPrimitive(pos)))
            if (mark->GetPoint() && PointPosIn(mark->GetPoint(), base) == at) return;
    CGDPPoint* copy = piece::CopyPointToPiece(point, piece);
    auto* mark = new CGPointMark(piece);
    mark->SetPoint(copy);
    piece->AddPrimitive(mark);
    AddToAllSizes(mark);
}

// Prepares the points of all source lines before any line is transferred. Parts of different lines
// that met in one drafting point then meet in one piece point too. With reuse set, a point the
// piece already has at the same base-size place is taken instead of a new copy.
void CTScissors_A::AddLinesToPiece(const CContourParts& records, CGPattern* piece, int reuse) {
    if (records.empty() || !piece) return;
    const int base = PieceBaseSize(piece);
    CPointMap map;
    std::vector<CGDPPoint*> existing;
    if (reuse)
        for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;)
            if (auto* p = dynamic_cast<CGDPPoint*>(piece->GetNextCtrlPoint(pos))) existing.push_back(p);
    std::vector<CGDPLine*> lines;
    // Several records may come from one line and straight ones from none, so each source line is
    // listed once and null is left out.
    for (const CLineRef& r : records)
        if (r.m_pLine && std::find(lines.begin(), lines.end(), r.m_pLine) == lines.end()) lines.push_back(r.m_pLine);
    for (CGDPLine* line : lines)
        for (POSITION pos = line->GetFirstNodePosition(); pos;) {
            const CGDCtrlPoint* node = line->GetNextNode(pos);
            for (CGDPPoint* p : {node->m_pPoint, node->m_pStartTangent, node->m_pEndTangent}) {
                if (!p || std::find(map.m_Source.begin(), map.m_Source.end(), p) != map.m_Source.end()) continue;
                CGDPPoint* target = nullptr;
                const CPoint at = PointPosIn(p, base);
                for (CGDPPoint* e : existing)
                    if (PointPosIn(e, base) == at) {
                        target = e;
                        break;
                    }
                map.m_Source.push_back(p);
                map.m_Target.push_back(target ? target : piece::CopyPointToPiece(p, piece));
            }
        }
    // The map is shared by all records. Points missing from it, such as those made where a line
    // was cut, are added by Map as they turn up.
    for (const CLineRef& r : records) TransferLine(r, piece, map);
}

// Turns one gathered part into an assistant line of the piece, or returns null where it is too
// short or already there. The record is taken by value, so removing duplicate points does not
// change the caller's list.
CGAssistantCurve* CTScissors_A::TransferLine(CLineRef record, CGPattern* piece, CPointMap& map) {
    if (!piece || !piece->GetStyle()) return nullptr;
    CPointList& part = record.m_Polyline;
    RemoveDuplicatePointsOpen(part);
    if (part.GetCount() < 2) return nullptr;
    CGStyle* style = piece->GetStyle();
    const int base = style->GetBaseSizeIndex();
    const int u = style->GetUnitsPerMM();
    const double r = 0.5 * u;
    // A part that an assistant line of the piece already runs along is no new line.
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        auto* curve = dynamic_cast<CGAssistantCurve*>(piece->GetNextPrimitive(pos));
        if (!curve || !curve->GetLine()) continue;
        const CPointList other = ClosedSizePolyline(curve->GetLine(), base);
        if (other.IsEmpty()) continue;
        auto nearEnd = [&](CPoint p) {
            return PointDistance(p, other.GetHead()) < r || PointDistance(p, other.GetTail()) < r;
        };
        // Length and ends are compared first, being cheaper than the deviations. The deviation is
        // needed in both directions, since a short line lying on a longer one deviates from it
        // nowhere. At 25 units a millimetre r is 12.5, so rounded lengths of 1000 and 1012 still
        // count as equal. Either end may match either end, so direction does not matter.
        if (std::abs(std::lround(ExactPolylineLength(part)) - std::lround(ExactPolylineLength(other))) <= r && nearEnd(part.GetHead()) &&
            nearEnd(part.GetTail()) && MaxDeviationFrom(part, other) < r && MaxDeviationFrom(other, part) < r)
            return nullptr;
    }
    CGDCtrlPointList nodes;
    int closed = 0;
    if (!record.m_pLine) {
        BuildCtrlPoints(base, piece, part, SEG_STRAIGHT, &nodes);
    } else {
        const CPointList whole = ClosedSizePolyline(record.m_pLine, base);
        // A part nearly as long as the whole line is taken as the whole line. With r at 12.5, a
        // part of 2490 units of a line of 2500 gets copies of all its nodes and its closed state
        // instead of being cut.
        if (std::fabs(ExactPolylineLength(part) - ExactPolylineLength(whole)) < r) {
            CGDCtrlPointList lineNodes;
            record.m_pLine->GetNodes(&lineNodes);
            CopyNodes(lineNodes, &nodes, 1);
            closed = record.m_pLine->IsClosed();
        } else if (part.GetCount() == 2) {
            BuildCtrlPoints(base, piece, part, SEG_STRAIGHT, &nodes);
        } else {
            // A segment as long as the part's stretch of it (within r) goes whole.
            CPartRules rules;
            rules.m_dWholeLength = r;
            BuildLinePartNodes(base, record.m_pLine, part, &nodes, piece, rules);
        }
    }
    if (nodes.GetCount() < 2) {
        for (CGDCtrlPoint* n : nodes) delete n;
        return nullptr;
    }
    for (CGDCtrlPoint* n : nodes) {
        // The nodes may still refer to points of the drafting area. They are exchanged for the
        // piece's points before the line gets them, as otherwise the piece would depend on
        // elements outside it.
        n->m_pPoint = map.Map(n->m_pPoint, piece);
        n->m_pStartTangent = map.Map(n->m_pStartTangent, piece);
        n->m_pEndTangent = map.Map(n->m_pEndTangent, piece);
        if (n->m_nType == NODE_CORNER) n->m_nGrading = 1;
    }
    auto* line = new CGDPLine(piece, g_LineColor, 0);
    piece->AddCtrlPoint(line);
    line->SetNodes(nodes);
    line->SetClosed(closed);
    if (record.m_pLine) CopyLineLook(record.m_pLine, line);
    auto* curve = new CGAssistantCurve(piece, line);
    piece->AddPrimitive(curve);
    AddToAllSizes(curve);

    // Ends near a border or inner border follow it as the piece is graded.
    CAssistantEnd ends[2];
    bool tied = false;
    CSelItemList items;
    // These are the nodes just given to the line, and a selection item below names them as such.
    CGDCtrlPoint* endNodes[2] = {nodes.GetHead(), nodes.GetTail()};
    // A closed line has no free ends, so the search is left out for it.
    for (int e = 0; e < 2 && !closed; ++e) {
        CGDPPoint* point = endNodes[e]->m_pPoint;
        if (!point) continue;
        const CPoint at = PointPosIn(point, base);
        CPoint hit;
        CGPCurve* border = BorderNear(piece, base, kTieReachMM * u, at, &hit);
        if (!border) continue;
        // The point is placed on the border for a moment, graded along it for the other sizes, and
        // then set back to its own place in the base size. The order matters: grading needs a
        // point on the border, while the drawn shape must not change in the base size.
        point->SetPos(base, hit.x, hit.y);
        border->GradePointAlongCurve(base, point);
        point->SetPos(base, at.x, at.y);
        // With a single size there is nothing to carry over to other sizes, and the item is left
        // out.
        if (style->GetSizeCount() > 1 && !record.m_pCurve) {
            CSelItem item;
            item.m_pPoint = point;
            item.m_pElement = curve;
            item.m_pNode = endNodes[e];
            item.m_pLine = line;
            item.m_nSize = base;
            items.push_back(item);
        }
        ends[e].m_nType = TIE_FOLLOWS;
        ends[e].m_pPrimitive = border;
        tied = true;
    }
    if (tied) {
        // The ties are set before the update, so that the line is already bound to its borders
        // when it is recalculated.
        curve->SetParams(ends[0], ends[1]);
        if (!items.empty()) UpdateElementInSize(-1, curve, items);
    }
    curve->SetModified(-1);
    return curve;
}

// Shows the target, then the gathered elements, then the line being picked, and last the band or
// the base tool's own drawing. Parts of other pieces are drawn through their piece because they
// are stored in its frame; drafting parts and the outline are drawn without one.
void CTScissors_A::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (!style) return;
    const int base = style->GetBaseSizeIndex();
    const float width = ToolLineWidth();
    if (m_LastPiece) {
        DrawPointList(nullptr, dc, m_ContourOutline, 0, width, g_MarkColor3);
        for (CGPPrimitive* item : m_TargetItems) {
            if (auto* mark = dynamic_cast<CGPointMark*>(item)) {
                const CPoint p = PointPosIn(mark->GetPoint(), base);
                DrawDotMark(nullptr, dc, p.x, p.y, g_MarkColor2, g_PointDotSize);
            } else if (auto* curve = dynamic_cast<CGAssistantCurve*>(item); curve && curve->GetLine()) {
                DrawPointList(nullptr, dc, ClosedSizePolyline(curve->GetLine(), base), 0, width, g_MarkColor2);
            }
        }
    }
    for (CGPPrimitive* item : m_PieceItems) HighlightPrimitive(dc, item, base, true);
    for (CGDPPrimitive* element : m_DesignItems) HighlightDraftElement(dc, element);
    for (const CLineRef& part : m_WorkParts) DrawPointList(nullptr, dc, part.m_Polyline, 0, width, g_MarkColor1);
    for (const CLineRef& part : m_PieceLineParts)
        if (part.m_pCurve) DrawPointList(part.m_pCurve->GetPattern(), dc, part.m_Polyline, 0, width, g_MarkColor1);
    CGPattern* linePiece = m_LinePick.m_pPiece;
    const CPickInfo& hover = m_PickState.m_Pick;
    // A place on another piece cannot continue the line that was begun. In the drafting area both
    // pointers are null and count as the same place.
    const bool hoverInPlace = hover.m_nKind != PICK_NONE && hover.m_pPiece == linePiece;
    // The stretch a click would take: from the first point along the hovered
    // line (step 1) or the chosen one (step 2) to the hovered place.
    CLineRef preview;
    // The preview calls the same StretchLine and LineStretch as the click handler, so it shows
    // exactly what a click there would accept.
    const bool previewed =
        hoverInPlace && ((m_nStep == 1 && IsOnLinePick(hover.m_nKind) &&
                          LineStretch(StretchLine(hover), hover.m_pt, &preview)) ||
                         (m_nStep == 2 && (hover.m_nKind == PICK_POINT || hover.m_nKind == PICK_CROSSING) &&
                          LineStretch(m_LinePick.m_Line1.m_pLine, hover.m_pt, &preview)));
    // The stretch chosen by the second click stays visible in step 2, even while the cursor is
    // over nothing that could end it.
    if (m_nStep == 2) DrawPointList(linePiece, dc, m_LinePick.m_Line1.m_Polyline, 0, width, g_MarkColor1);
    if (previewed) {
        DrawPointList(linePiece, dc, preview.m_Polyline, 0, width, g_MarkColor1);
        if (m_nStep == 1) DrawXMark(linePiece, dc, hover.m_pt.x, hover.m_pt.y, g_MarkColor1, g_PointMarkSize2);
    } else if (m_nStep == 1 && !m_LinePick.m_Line1.m_Polyline.IsEmpty()) {
        // In a piece the rubber line runs to the hovered place of that piece.
        CPointList rubber;
        rubber.AddTail(m_LinePick.m_Line1.m_Polyline.GetHead());
        // In the drafting area the line follows the cursor freely. In a piece with nothing fitting
        // under the cursor it has just its first point.
        if (!linePiece) rubber.AddTail(style->ScreenToModel(m_ptAux));
        else if (hoverInPlace) rubber.AddTail(hover.m_pt);
        DrawPointList(linePiece, dc, rubber, 0, width, g_MarkColor1);
    }
    if (m_bBoxPick) {
        // A press that has hardly moved is a click, not a band yet.
        if (std::hypot(double(m_ptAux.x - m_ptBoxStart.x), double(m_ptAux.y - m_ptBoxStart.y)) >= kBandMinPixels)
            DrawPointList(nullptr, dc, cutting::BoxOutline(style->GetViewport(), m_ptBoxStart, m_ptAux), 0, width,
                          g_MarkColor1);
        for (CGDPPrimitive* element : m_BoxElements) HighlightDraftElement(dc, element);
        // Both lengths are checked because a primitive is lit in the size stored at the same
        // index.
        for (std::size_t i = 0; i < m_BoxPrimitives.size() && i < m_BoxPrimitiveSizes.size(); ++i)
            HighlightPrimitive(dc, m_BoxPrimitives[i], m_BoxPrimitiveSizes[i], true);
        // The base tool's drawing is left out while the band is open.
        return;
    }
    CTKSTool::Draw(dc);
}
