// The quilting tool: the boundary's ranges, the reference line, the dialog
// and the quilting primitive it makes or edits.
#include "tools/cutting/Quilt.h"
#include "tools/cutting/Stitch.h"

#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineParts.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GQuiltLines.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/SettingUnits.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/cutting/LinePatternDialogs.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kCursorQuilt = 754;
// Indexed by m_nStep: steps 0 to 2 pick the area, steps 3 and 4 the two points of the reference
// line. A new step needs its own prompt here and a wider bound in OnMouseMove.
constexpr UINT kQuiltPrompts[5] = {40065, 40066, 40067, 40068, 40069};

// The coordinates are widened to double before subtracting, so points far apart cannot overflow
// the integer type of CPoint.
double Distance(CPoint a, CPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// Null for a pick of another kind, which lets the click and draw code use one test for "on a
// control point" before it looks at lines or free positions.
CGDPPoint* PickedPoint(const CPickInfo& pick) {
    return pick.m_nKind == PICK_CTRL_POINT ? pick.m_Elem.GetDesignPoint() : nullptr;
}

// The dialog opens on stored values.
void FillDialog(CQuiltDlg* dlg, const CQuiltParams& p) {
    dlg->m_bCross = p.crossing;
    dlg->m_nStraightCode = p.straightPattern;
    dlg->m_nCurveCode = p.curvePattern;
    dlg->m_nA = p.offsetA;
    dlg->m_nB = p.offsetB;
    dlg->m_nC = p.spacing;
    dlg->m_dAngle = p.directionAngle;
    dlg->m_dCrossAngle = p.crossingAngle;
    dlg->m_nWaveLength = p.curvePeriod;
    dlg->m_nWaveHeight = p.curveHeight;
    dlg->m_bExtend = p.extendToSeam;
}

// The values last accepted (the settings), and back.
CQuiltParams LastUsed() {
    // The names of the settings don't tell what they hold: g_QuiltSpacing is the curve's period,
    // while the band spacing lives in g_QuiltOption6. Lengths are converted with the style's units
    // per millimetre; angles, pattern codes and flags are taken as they stand.
    const int u = StyleUnitsPerMM();
    CQuiltParams p;
    p.crossing = g_QuiltOption1;
    p.straightPattern = g_QuiltOption2;
    p.curvePattern = g_QuiltOption3;
    p.offsetA = SettingToUnits(g_QuiltOption4, u);
    p.offsetB = SettingToUnits(g_QuiltOption5, u);
    p.spacing = SettingToUnits(g_QuiltOption6, u);
    p.directionAngle = g_QuiltAngle1;
    p.crossingAngle = g_QuiltAngle2;
    p.curvePeriod = SettingToUnits(g_QuiltSpacing, u);
    p.curveHeight = SettingToUnits(g_QuiltOption7, u);
    p.extendToSeam = g_QuiltOption8;
    return p;
}

// Must mirror LastUsed field by field. A value written to another setting than the one read there
// would come back in the wrong box the next time the dialog opens.
void StoreAsLastUsed(const CQuiltParams& p) {
    const int u = StyleUnitsPerMM();
    g_QuiltOption1 = p.crossing;
    g_QuiltOption2 = p.straightPattern;
    g_QuiltOption3 = p.curvePattern;
    g_QuiltOption4 = UnitsToSetting(p.offsetA, u);
    g_QuiltOption5 = UnitsToSetting(p.offsetB, u);
    g_QuiltOption6 = UnitsToSetting(p.spacing, u);
    g_QuiltAngle1 = p.directionAngle;
    g_QuiltAngle2 = p.crossingAngle;
    g_QuiltSpacing = UnitsToSetting(p.curvePeriod, u);
    g_QuiltOption7 = UnitsToSetting(p.curveHeight, u);
    g_QuiltOption8 = p.extendToSeam;
}

CGPCurve* FirstBorder(CGPattern* piece, int size) {
    CGPPrimitive* border = nullptr;
    // Null without a piece, without a border in that size, or when the primitive found is not a
    // CGPCurve, so callers need just one check.
    return piece && piece->FindInSize(size, PK_BORDER, &border) ? dynamic_cast<CGPCurve*>(border) : nullptr;
}

}  // namespace

// Ranges picked but not yet handed to a quilting primitive still belong to the tool and are freed
// with it.
CTQuilt::~CTQuilt() { ClearRanges(); }

void CTQuilt::ClearRanges() {
    for (CGCurveRange* range : m_Ranges) delete range;
    m_Ranges.clear();
}

void CTQuilt::Reset() {
    // Besides the base state, everything gathered since the first click is dropped: the ranges are
    // deleted, and piece and size are released so that the next pick may start in another piece.
    CTKSTool::Reset();
    m_pStart = m_pEnd = nullptr;
    m_nSize = -1;
    m_pPiece = nullptr;
    ClearRanges();
    m_Preview.RemoveAll();
    m_Outlines.clear();
    m_pCurrentLine = nullptr;
}

void CTQuilt::Cancel() {
    Reset();
    Redraw();
}

// A tenth of a millimetre in the style's units; with 100 units to the millimetre that makes 10
// units. Points nearer than this count as the same place when ranges are made and the chain is
// tested for closing.
double CTQuilt::Tolerance() const { return 0.1 * StyleUnitsPerMM(); }

CPoint CTQuilt::PosOf(const CGDPPoint* point) const {
    // Before a size has been picked m_nSize is -1, which is no usable index here, so size 0 stands
    // in. A null point gives the origin.
    return point ? point->GetPos(m_nSize < 0 ? 0 : m_nSize) : CPoint(0, 0);
}

// ---------------------------------------------------------------- ranges

CGCurveRange* CTQuilt::MakeRange(int size, CGDPPoint* p1, CGDPPoint* p2, CGPPrimitive* line) const {
    const double tol = Tolerance();
    auto pos = [size](const CGDPPoint* p) { return p->GetPos(size); };
    if (!line) {
        // A straight range needs two points that lie apart. With a tolerance of 10 units, points
        // exactly 10 apart are refused and points 11 apart are accepted.
        if (p1 && p2 && Distance(pos(p1), pos(p2)) > tol) return new CGCurveRange(nullptr, nullptr, p1, p2);
        return nullptr;
    }
    if (line->GetKind() == PK_BORDER) {
        auto* border = dynamic_cast<CGPCurve*>(line);
        if (!border || border->GetCtrlPointCount() == 0) return nullptr;
        // With either end missing the whole border is meant. It is written as a range that starts
        // and ends at the border's first control point.
        if (!p1 || !p2) {
            CGDPPoint* first = border->GetCtrlPointByIndex(0)->m_pPoint;
            return new CGCurveRange(border, nullptr, first, first);
        }
        CGDPPoint *start = nullptr, *end = nullptr;
        for (POSITION at = border->GetFirstCtrlPointPosition(); at && !(start && end);) {
            CGDPPoint* p = border->GetNextCtrlPoint(at)->m_pPoint;
            if (!p) continue;
            // The clicked points are matched to the border's own control points by position, not
            // by pointer. The else keeps one control point from serving as both ends, so two
            // clicked points close together still look for two different ones.
            if (!start && Distance(pos(p), pos(p1)) <= tol) start = p;
            else if (!end && Distance(pos(p), pos(p2)) <= tol) end = p;
        }
        // An end with no control point close by keeps the clicked point itself, so with both
        // points given a border yields a range. An assistant curve is stricter and gives null in
        // that case.
        return new CGCurveRange(border, nullptr, start ? start : p1, end ? end : p2);
    }
    if (line->GetKind() == PK_ASSISTANT_CURVE) {
        auto* assist = dynamic_cast<CGAssistantCurve*>(line);
        CGDPLine* design = assist ? assist->GetLine() : nullptr;
        if (!design) return nullptr;
        CGDCtrlPointList nodes;
        design->GetNodes(&nodes);
        if (nodes.IsEmpty()) return nullptr;
        CGDPPoint* head = nodes.GetHead()->m_pPoint;
        CGDPPoint* tail = nodes.GetTail()->m_pPoint;
        // Without points the whole line is taken in its own direction. OnLButtonDown relies on
        // this in step 0, where it goes on from the range's end.
        if (!p1 && !p2) return new CGCurveRange(nullptr, design, head, tail);
        if (p1 && !p2) {
            // A single point only chooses the direction: the range starts at the end nearer to it.
            // With p1 30 units from the head and 80 from the tail it runs head to tail; a tie also
            // starts at the head.
            const bool nearerHead = Distance(pos(p1), pos(head)) <= Distance(pos(p1), pos(tail));
            return nearerHead ? new CGCurveRange(nullptr, design, head, tail)
                              : new CGCurveRange(nullptr, design, tail, head);
        }
        // An end point without a start point gives no direction to run in, so no range is made.
        if (!p1) return nullptr;
        CGDPPoint *start = nullptr, *end = nullptr;
        for (POSITION at = nodes.GetHeadPosition(); at;) {
            CGDPPoint* p = nodes.GetNext(at)->m_pPoint;
            if (!p) continue;
            // There is no else between these two tests, so one node can match both points; the
            // check after the loop then rejects the empty stretch.
            if (!start && Distance(pos(p), pos(p1)) <= tol) start = p;
            if (!end && Distance(pos(p), pos(p2)) <= tol) end = p;
        }
        if (!start || !end || start == end) return nullptr;
        return new CGCurveRange(nullptr, design, start, end);
    }
    return nullptr;
}

bool CTQuilt::IsClosed(int size, const CGCurveRangeList& ranges) const {
    if (ranges.empty() || !ranges.front()->m_pStart || !ranges.back()->m_pEnd) return false;
    // Only the two outer ends of the chain are compared, and only in the given size. After A to B
    // and B to C the ends A and C lie apart; a third range C to A brings them together and closes
    // the area.
    return Distance(ranges.front()->m_pStart->GetPos(size), ranges.back()->m_pEnd->GetPos(size)) < Tolerance();
}

void CTQuilt::BuildPreview(int size, CGDPPoint* start, CPoint end, CGPPrimitive* line, CPointList* out) const {
    out->RemoveAll();
    // The result is emptied first, so a missing start or line leaves an empty preview. A click in
    // step 1 or 2 that needs a preview is refused with fewer than two points.
    if (!start || !line) return;
    const int u = StyleUnitsPerMM();
    const CPoint a = start->GetPos(size);
    CPointList polyline;
    if (line->GetKind() & PK_MASK_BORDERS) {
        auto* curve = dynamic_cast<CGPCurve*>(line);
        if (!curve) return;
        curve->GetPolyline(size, &polyline);
        // A border can be followed from start to end in two ways round; the counterclockwise
        // stretch has priority, and the forward search below runs only if it fails.
        if (ExtractClosedPartCCW(u, polyline, a.x, a.y, end.x, end.y, *out)) return;
        // Not found on the outline as drawn: along the closed list forwards.
        if (polyline.GetCount() > 1 && polyline.GetHead() != polyline.GetTail()) polyline.AddTail(polyline.GetHead());
        // A failed search may not leave points behind, because the click handler takes two or more
        // points as proof that a stretch was found.
        if (!ExtractClosedPartForward(u, polyline, a.x, a.y, end.x, end.y, *out)) out->RemoveAll();
    } else if (auto* assist = dynamic_cast<CGAssistantCurve*>(line)) {
        assist->GetPolyline(size, &polyline);
        // An assistant curve is searched as an open line: it has no way round past its ends.
        if (!ExtractOpenPart(u, polyline, a.x, a.y, end.x, end.y, *out)) out->RemoveAll();
    }
}

void CTQuilt::AppendRange(CGCurveRange* range, const CPointList& outline) {
    // The tool owns the range from here on, until Finish hands it over or ClearRanges deletes it.
    // The outline is a copy, for drawing only.
    m_Ranges.push_back(range);
    m_Outlines.push_back(outline);
}

bool CTQuilt::TakeWholeBorder(CGPattern* piece, int size, CGPPrimitive* border) {
    CGCurveRange* range = MakeRange(size, nullptr, nullptr, border);
    if (!range) return false;
    m_pPiece = piece;
    m_nSize = size;
    CPointList outline;
    // The cast is sound because MakeRange has already returned a range for this border, which it
    // does only after its own dynamic_cast succeeded.
    static_cast<CGPCurve*>(border)->GetPolyline(size, &outline);
    // The border's polyline comes without a repeated first point, so the head is added at the end
    // to draw the outline closed.
    if (outline.GetCount() > 1) outline.AddTail(outline.GetHead());
    AppendRange(range, outline);
    m_pStart = m_pEnd = nullptr;
    m_pCurrentLine = nullptr;
    // A whole border is closed by itself, so step 1 and the IsClosed test are skipped and the
    // reference line comes next.
    m_nStep = 3;
    return true;
}

// ---------------------------------------------------------------- input

int CTQuilt::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorQuilt);
    m_ptCursor = pt;
    CPickState& state = m_PickState;
    // Sets every filter before each pick, since the pick state outlives a mouse move and may hold
    // masks from another step. After the first click, m_pPiece and m_nSize keep the following
    // picks to that piece and size.
    auto pick = [&](int detail, int kinds) {
        state.m_nKindMask = PICK_AREA_PIECES;
        state.m_nDetailMask = detail;
        state.m_nPieceKinds = kinds;
        state.m_nSizeFilter = m_nSize;
        state.m_pPieceFilter = m_pPiece;
        return CTKSTool::OnMouseMove(flags, pt);
    };
    const CPickInfo& picked = state.m_Pick;
    int found = 0;
    switch (m_nStep) {
    case 0:
        found = pick(0xF401, PK_BORDER | PK_ASSISTANT_CURVE | PK_QUILT_LINES);
        if (picked.m_nKind == PICK_NONE) {
            // Off every piece: a free point of the drafting area, for the X mark.
            state.m_nKindMask = PICK_AREA_DRAFTING;
            state.m_nDetailMask = PD_FREE;
            found = CTKSTool::OnMouseMove(flags, pt);
        }
        break;
    case 1: {
        found = pick(0xF005, PK_BORDER | PK_ASSISTANT_CURVE);
        m_Preview.RemoveAll();
        // The preview is rebuilt at each move and stays empty off a line, so it can't show, or let
        // a click accept, a stretch from an earlier cursor position.
        if (IsOnLinePick(picked.m_nKind) && picked.m_pHost && m_pStart)
            BuildPreview(m_nSize, m_pStart, picked.m_pt, picked.m_pHost, &m_Preview);
        break;
    }
    case 2:
        found = pick(0xF001, PK_BORDER | PK_ASSISTANT_CURVE);
        m_Preview.RemoveAll();
        // The stretch now follows the line chosen in step 1, whatever line lies under the cursor,
        // and it must end at a control point.
        if (CGDPPoint* p = PickedPoint(picked)) BuildPreview(m_nSize, m_pStart, p->GetPos(m_nSize), m_pCurrentLine, &m_Preview);
        break;
    default:
        found = pick(0x3000, PK_BORDER | PK_ASSISTANT_CURVE);
        // The narrower mask gets the first try, so that a control point wins over other things
        // under the cursor; the wider one runs only when no control point was found.
        if (picked.m_nKind != PICK_CTRL_POINT) found = pick(0xF001, PK_BORDER | PK_ASSISTANT_CURVE);
        break;
    }
    SetPrompt(kQuiltPrompts[m_nStep >= 0 && m_nStep < 5 ? m_nStep : 0]);
    RedrawToolGraphics();
    return found;
}

int CTQuilt::OnLButtonDown(UINT flags, CPoint pt) {
    // Picks again at the place of the click, because the cases below read both the pick and
    // m_Preview, which must belong to this position and not to the last mouse move.
    OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    CGDPPoint* point = PickedPoint(pick);
    int result = 1;
    switch (m_nStep) {
    case 0:
        if (point) {
            // The size of this first pick becomes the working size: later positions, previews and
            // the closing test are all taken in it.
            m_nSize = pick.m_nSize;
            m_pPiece = pick.m_pPiece;
            m_pStart = point;
            m_nStep = 1;
        } else if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost) {
            if (pick.m_pHost->GetKind() == PK_BORDER) {
                TakeWholeBorder(pick.m_pPiece, pick.m_nSize, pick.m_pHost);
            } else if (pick.m_pHost->GetKind() == PK_ASSISTANT_CURVE) {
                if (CGCurveRange* range = MakeRange(pick.m_nSize, nullptr, nullptr, pick.m_pHost)) {
                    m_pPiece = pick.m_pPiece;
                    m_nSize = pick.m_nSize;
                    CPointList outline;
                    static_cast<CGAssistantCurve*>(pick.m_pHost)->GetPolyline(m_nSize, &outline);
                    AppendRange(range, outline);
                    // The line counts as the first range, and the chain goes on from its last
                    // node.
                    m_pStart = range->m_pEnd;
                    m_nStep = 1;
                }
            }
        } else if (pick.m_nKind == PICK_FREE && pick.m_pPiece) {
            // A click inside a piece takes its whole border, in the size
            // whose outline holds the click.
            if (CGPCurve* border = FirstBorder(pick.m_pPiece, pick.m_nSize))
                TakeWholeBorder(pick.m_pPiece, pick.m_nSize, border);
        } else {
            result = 0;
        }
        break;
    case 1:
        if (point) {
            m_pEnd = point;
            // A control point clicked in step 1 is joined by a straight range, even if both points
            // lie on the same border. To follow a line, the user clicks on the line itself first.
            // A second click at the start point makes no range, and the step stays 1.
            if (CGCurveRange* range = MakeRange(m_nSize, m_pStart, m_pEnd, nullptr)) {
                CPointList outline;
                outline.AddTail(PosOf(m_pStart));
                outline.AddTail(PosOf(m_pEnd));
                AppendRange(range, outline);
                if (IsClosed(m_nSize, m_Ranges)) {
                    m_pStart = nullptr;
                    m_pCurrentLine = nullptr;
                    m_nStep = 3;
                } else {
                    m_pStart = m_pEnd;
                }
            }
            m_pEnd = nullptr;
            m_Preview.RemoveAll();
        } else if (!pick.m_pHost || m_Preview.GetCount() < 2) {
            result = 0;
        } else {
            // This outline is provisional: it runs to the click on the line, and step 2 overwrites
            // it with the stretch to the chosen control point. No range exists for it yet.
            m_Outlines.push_back(m_Preview);
            // Kept because the end point picked in step 2 may be found by way of another line that
            // meets this one there.
            m_pCurrentLine = pick.m_pHost;
            m_Preview.RemoveAll();
            m_nStep = 2;
        }
        break;
    case 2: {
        if (!point || m_Preview.GetCount() < 2) {
            result = 0;
            break;
        }
        CGCurveRange* range = MakeRange(m_nSize, m_pStart, point, m_pCurrentLine);
        if (range) {
            m_Ranges.push_back(range);
            // Replaces the provisional outline pushed in step 1 rather than adding one; a second
            // push would draw the old stretch as well.
            m_Outlines.back() = m_Preview;
            if (IsClosed(m_nSize, m_Ranges)) {
                m_pStart = nullptr;
                m_pCurrentLine = nullptr;
                m_nStep = 3;
            } else {
                // Goes on from the range's own end, which may be the line's control point at that
                // place instead of the one clicked.
                m_pStart = range->m_pEnd;
                m_nStep = 1;
            }
            m_pEnd = nullptr;
        }
        m_Preview.RemoveAll();
        break;
    }
    case 3:
        if (point) {
            m_pStart = point;
            m_nStep = 4;
        } else {
            result = 0;
        }
        break;
    case 4:
        if (point) {
            m_pEnd = point;
            // The reference line needs a direction, so its points must lie apart. If they don't,
            // only the second point is dropped and step 4 waits for another click. Finish ends
            // with a Reset, so nothing picked may be used after it.
            if (Distance(PosOf(m_pStart), PosOf(m_pEnd)) > Tolerance()) Finish();
            else m_pEnd = nullptr;
        } else {
            result = 0;
        }
        break;
    default: result = 0;
    }
    Redraw();
    return result;
}

void CTQuilt::ReadDialog(const CQuiltDlg& dlg, CQuiltParams* p) {
    // Fills everything but the reference points ref1 and ref2, which the callers must set
    // themselves before passing the values to the quilting.
    p->crossing = dlg.m_nKind == 0 ? 1 : 0;
    // The dialog gives positions in its lists; the parameters hold pattern codes, so both choices
    // are translated here.
    p->straightPattern = linepattern::StraightCode(dlg.m_nStraightIndex);
    p->curvePattern = linepattern::CurveCode(dlg.m_nCurveIndex);
    // The sign of an amount is dropped: -5 typed in the dialog counts as 5. The angles keep
    // theirs.
    p->offsetA = std::abs(dlg.m_nA);
    p->offsetB = std::abs(dlg.m_nB);
    p->spacing = std::abs(dlg.m_nC);
    p->curvePeriod = std::abs(dlg.m_nWaveLength);
    p->curveHeight = std::abs(dlg.m_nWaveHeight);
    p->directionAngle = dlg.m_dAngle;
    p->crossingAngle = dlg.m_dCrossAngle;
    p->extendToSeam = dlg.m_bExtend ? 1 : 0;
}

bool CTQuilt::CanMakeLines(const CQuiltParams& p) {
    // At least one of the two patterns must be chosen; the checks below then concern only the
    // amounts that the chosen patterns use.
    if (p.straightPattern == 0 && p.curvePattern == 0) return false;
    const int lines = linepattern::LineCount(p.straightPattern);
    // Lines of one band must not fall on each other. A double line with offsetA 0 is refused, and
    // a triple line needs offsetA and offsetB both different from 0.
    if (lines >= 2 && p.offsetA == 0) return false;
    if (lines == 3 && p.offsetB == 0) return false;
    if (p.curvePattern != 0 && (p.curvePeriod == 0 || p.curveHeight == 0)) return false;
    return true;
}

void CTQuilt::Finish() {
    SetPrompt(kIdlePromptId);
    CQuiltDlg dlg;
    FillDialog(&dlg, LastUsed());
    CQuiltParams params;
    if (dlg.DoModal() == IDOK) ReadDialog(dlg, &params);
    // Everything is checked before SaveUndo, so a refused or incomplete quilting leaves no empty
    // undo step and no half-made primitive in the piece.
    if (m_pPiece && m_pStart && m_pEnd && !m_Ranges.empty() && CanMakeLines(params)) {
        SaveUndo();
        // Quilting lines leave the border as it is, so its seam-line copy stays.
        auto* quilt = new CGQuiltLines(m_pPiece);
        m_pPiece->AddPrimitive(quilt);
        m_pPiece->AddToSize(-1, quilt);
        params.ref1 = m_pStart;
        params.ref2 = m_pEnd;
        quilt->SetParams(params, m_Ranges);
        m_Ranges.clear();  // the quilting owns them now
        quilt->SetModified(-1);
        m_pPiece->UpdatePrimitive(quilt, 1);
        StoreAsLastUsed(params);
        CTKSTool::Finish();
    }
    // Runs whether or not lines were made. Ranges not handed over are deleted here, so after a
    // refusal the area has to be picked anew; those handed over survive because m_Ranges was
    // emptied first.
    Reset();
    Redraw();
}

void CTQuilt::EditQuilting(CGQuiltLines* quilt) {
    CQuiltParams old;
    CGCurveRangeList ranges;
    quilt->GetParams(&old, &ranges);
    CQuiltDlg dlg;
    FillDialog(&dlg, old);
    // Nothing has been changed up to here, so leaving the dialog without OK needs no undo step.
    if (dlg.DoModal() != IDOK) return;
    CGPattern* piece = quilt->GetPattern();
    CQuiltParams params;
    ReadDialog(dlg, &params);
    // Choosing no pattern at all is the way to remove the quilting, so this test comes before
    // CanMakeLines, which would merely refuse the values.
    if (params.straightPattern == 0 && params.curvePattern == 0) {
        SaveUndo();
        piece->DeletePrimitive(-1, quilt);
        piece->MarkChanged(-1);
        return;
    }
    // An edit that keeps the lines must still make lines.
    if (!CanMakeLines(params)) return;
    SaveUndo();
    CGCurveRangeList copies;
    // SetParams takes over the ranges it is given, so the edit passes new objects with the same
    // curve, line and end points instead of the pointers read from the quilting.
    for (const CGCurveRange* r : ranges) copies.push_back(new CGCurveRange(r->m_pCurve, r->m_pLine, r->m_pStart, r->m_pEnd));
    // The dialog knows nothing of the reference line, so its points are carried over from the old
    // values.
    params.ref1 = old.ref1;
    params.ref2 = old.ref2;
    quilt->SetParams(params, copies);
    quilt->SetModified(-1);
    piece->MarkChanged(-1);
    StoreAsLastUsed(params);
}

int CTQuilt::OnRButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // Once an area has been started, right clicks are swallowed, so existing quilting can't be
    // edited in the middle of picking.
    if (m_nStep != 0) return 1;
    const CPickInfo& pick = m_PickState.m_Pick;
    auto* quilt = pick.m_nKind == PICK_PIECE_ELEMENT ? dynamic_cast<CGQuiltLines*>(pick.m_pHost) : nullptr;
    if (!quilt) return CTKSTool::OnRButtonDown(flags, pt);
    EditQuilting(quilt);
    Reset();
    Redraw();
    return 1;
}

int CTQuilt::UndoStep() {
    // A start point alone does not count as a step: without a range 0 is returned, in line with
    // CanUndoStep.
    if (m_Ranges.empty()) return 0;
    delete m_Ranges.back();
    m_Ranges.pop_back();
    if (!m_Outlines.empty()) m_Outlines.pop_back();
    if (m_Ranges.empty()) {
        Reset();
    } else {
        // Picking resumes at the end of the last range left. With A to B and B to C, undo drops
        // the second and goes on from B, also when the closed chain had already led to step 3 or
        // 4.
        m_pStart = m_Ranges.back()->m_pEnd;
        m_pEnd = nullptr;
        m_pCurrentLine = nullptr;
        m_Preview.RemoveAll();
        m_nStep = 1;
    }
    Redraw();
    return 1;
}

// ---------------------------------------------------------------- drawing

void CTQuilt::Draw(CDC* dc) {
    const float width = ToolLineWidth();
    for (const CPointList& outline : m_Outlines) DrawPointList(m_pPiece, dc, outline, 0, width, g_MarkColor1);
    const CPickInfo& pick = m_PickState.m_Pick;
    CGDPPoint* point = PickedPoint(pick);
    auto markAt = [&](CPoint at) { DrawPointMark(pick.m_pPiece, dc, at.x, at.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2); };
    auto lineBetween = [&](CPoint from, CPoint to) {
        CPointList line;
        line.AddTail(from);
        line.AddTail(to);
        DrawPointList(m_pPiece, dc, line, 0, width, g_MarkColor1);
    };
    auto lineTo = [&](CGDPPoint* from, CPoint to) {
        // Draws nothing without a start point or a piece, so the cases below needn't test for
        // them.
        if (from && m_pPiece) lineBetween(PosOf(from), to);
    };
    // The cursor in the tool's piece: where the pick put it there, else the
    // mouse position carried into the piece.
    CPoint cursor;
    // A pick in another piece has coordinates of that piece and can't be used for drawing in this
    // one.
    const bool inPiece = pick.m_nKind != PICK_NONE && pick.m_pPiece == m_pPiece;
    if (inPiece) cursor = pick.m_pt;
    else if (m_pPiece) cursor = m_pPiece->ScreenToPattern(m_ptCursor.x, m_ptCursor.y);
    const bool hasCursor = inPiece || m_pPiece;
    auto crossAtCursor = [&] {
        if (hasCursor) DrawXMark(m_pPiece, dc, cursor.x, cursor.y, g_MarkColor1, g_PointMarkSize2);
    };
    switch (m_nStep) {
    case 0:
        if (point) markAt(point->GetPos(pick.m_nSize));
        else if (pick.m_nKind == PICK_PIECE_ELEMENT) CTKSTool::Draw(dc);
        else if (pick.m_nKind == PICK_FREE) DrawXMark(pick.m_pPiece, dc, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, g_PointMarkSize2);
        break;
    case 1:
        if (point) {
            // Shown straight, even between two points of one border, because that is the range a
            // click here would make.
            lineTo(m_pStart, point->GetPos(m_nSize));
            markAt(point->GetPos(m_nSize));
        } else if (m_Preview.GetCount() >= 2) {
            DrawPointList(m_pPiece, dc, m_Preview, 0, width, g_MarkColor1);
        } else if (hasCursor) {
            // Off every point and line: straight on from the start to the cursor.
            lineTo(m_pStart, cursor);
            crossAtCursor();
        }
        break;
    case 2:
        if (point) {
            markAt(point->GetPos(m_nSize));
            // Unlike step 1, the line followed is already fixed here, so the preview runs along it
            // to the point under the cursor.
            if (m_Preview.GetCount() >= 2) DrawPointList(m_pPiece, dc, m_Preview, 0, width, g_MarkColor1);
        } else if (hasCursor && !m_Outlines.empty() && !m_Outlines.back().IsEmpty()) {
            // Where the line runs on to is still open: the end so far to the cursor.
            lineBetween(m_Outlines.back().GetTail(), cursor);
        }
        break;
    case 3:
        if (point) markAt(point->GetPos(m_nSize));
        else crossAtCursor();
        break;
    case 4:
        // The reference line runs from its start to the point under the
        // cursor, or to the cursor itself.
        if (point) {
            lineTo(m_pStart, point->GetPos(m_nSize));
            markAt(point->GetPos(m_nSize));
        } else if (hasCursor) {
            lineTo(m_pStart, cursor);
            crossAtCursor();
        }
        break;
    default: break;
    }
}
