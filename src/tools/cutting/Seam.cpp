// The seam allowance tool: picks, the three dialogs, the writes.
#include "tools/cutting/Seam.h"
#include "tools/cutting/CuttingShared.h"

#include "geometry/Distances.h"
#include "geometry/LengthUnits.h"
#include "geometry/MarkerText.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "model/CurrentUnits.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "platform/ResourceStrings.h"
#include "platform/Rounding.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/cutting/ErrorInfoDlg.h"
#include "tooldialogs/cutting/SeamDialogs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A control point's position in a size; the origin without a point.
CPoint CtrlPos(const CGPCtrlPoint* cp, int size) {
    // Both levels are tested because a caller may hold no control point, or one without a point
    // behind it. Label placement relies on the origin as a harmless fallback.
    return cp && cp->m_pPoint ? cp->m_pPoint->GetPos(size) : CPoint();
}

constexpr int kCursorSeam = 597;
constexpr int kCursorMatching = 715;
constexpr UINT IDS_SEAM_WIDTH_TOO_LARGE = 46661;
// Corner types the matching gives the two ends of a segment, and with a partner.
constexpr int kCornerMatchStart = 5, kCornerMatchEnd = 4;
constexpr int kCornerTiedStart = 9, kCornerTiedEnd = 8;

// The default way to show an error. It is modal, so the tool method that reported the error goes
// on after the user has closed the box.
void ErrorInfoSink(const std::string& text) {
    CErrorInfoDlg dlg;
    dlg.m_strMessage = text;
    dlg.DoModal();
}
// Every error of this tool goes through this pointer. It is not null at any time: it starts with
// the dialog, and SetSeamErrorSink puts the dialog back when given null.
SeamErrorSink s_errorSink = ErrorInfoSink;

// The seam data held at one control point. m_nBefore is the width of the stretch arriving at the
// point in line order, m_nAfter that of the stretch leaving it, so one point can end one width and
// begin another. The defaults mean no width and the plain corner 1.
struct CSeamValues {
    int m_nBefore = 0, m_nAfter = 0, m_nCorner = 1, m_nExtension = 0;
};

// Reads the line's values at a point into a fresh struct. With a null line or point the defaults
// come back, so callers can build a record or fill a dialog without testing first.
CSeamValues ValuesAt(const CGPCurve* line, const CGPCtrlPoint* point) {
    CSeamValues v;
    if (line && point) line->GetSeamAllowanceAt(point->m_pPoint, &v.m_nBefore, &v.m_nAfter, &v.m_nCorner, &v.m_nExtension);
    return v;
}

// Inner borders store their widths negated. The factor is its own inverse, so the same
// multiplication turns a user amount into a stored width and a stored width back into an amount. A
// null line counts as positive.
int LineSign(const CGPPrimitive* line) { return line && line->GetKind() == PK_INNER_BORDER ? -1 : 1; }

// Has to follow each change of a line's seam data so that the piece takes it over. It can remove
// items from the piece, so a list of primitives must not be walked across this call.
void UpdatePiece(CGPCurve* line) {
    CGPattern* piece = line ? line->GetPattern() : nullptr;
    if (!piece) return;
    piece->UpdatePrimitive(line, 1);
    piece->RemoveAttachedItems(line);
}

// Makes a new heap record for one point, to be handed to one of the line's setters. The order is
// before, then after; partner is given when the corner takes its extension from another record.
CGSeamAllowance* Record(CGPCtrlPoint* point, int before, int after, int corner, int extension,
                        CGSeamAllowance* partner = nullptr) {
    return new CGSeamAllowance(point, before, after, corner, extension, partner);
}

// Two records describe a range: what leaves the start point and what arrives at the end point
// belong to it, while their other widths belong to the neighbouring stretches.
void WriteRange(CGPCurve* line, CGSeamAllowance* start, CGSeamAllowance* end) {
    line->SetSeamAllowanceRange(start, end);
    UpdatePiece(line);
}

void WriteWhole(CGPCurve* line, CGSeamAllowance* record) {
    line->SetSeamAllowanceWhole(record);
    UpdatePiece(line);
}

// A whole closed line from the range dialog: the stretch arriving at its one
// point ends the line (the end width), the stretch leaving it starts it.
CGSeamAllowance* WholeLineRecord(CGPCtrlPoint* point, int startWidth, int endWidth, int corner, int extension) {
    // The widths swap places here. A start width of 10 and an end width of 15 give a record with
    // 15 before the point and 10 after it.
    return Record(point, endWidth, startWidth, corner, extension);
}

// An end corner the dialog leaves unset is written as the plain corner.
int CornerOrPlain(int corner) { return corner >= 1 ? corner : 1; }

// The range dialog on a line's values at the start and end of a range.
void FillRangeDialog(CSeamAllowanceDlg& dlg, CGPCurve* line, const CSeamValues& a, const CSeamValues& b) {
    dlg.m_pBorder = line;
    dlg.m_nStartCorner = a.m_nCorner;
    dlg.m_nEndCorner = b.m_nCorner;
    // The range lies between the two points, so its start width is what leaves the first and its
    // end width what arrives at the last. With 10 before and 12 after the first, and 15 before and
    // 20 after the last, the dialog shows 12 and 15.
    dlg.m_nStartWidth = a.m_nAfter;
    dlg.m_nEndWidth = b.m_nBefore;
    dlg.m_nStartExtension = a.m_nExtension;
    dlg.m_nEndExtension = b.m_nExtension;
}

// The range from first to last takes the dialog's start and end; the widths
// outside the range stay. Widths are given with the line's own sign.
void WriteDialogRange(CGPCurve* line, CGPCtrlPoint* first, CGPCtrlPoint* last, const CSeamAllowanceDlg& dlg,
                      int startWidth, int endWidth) {
    // Both ends are read before anything is written, since the new records replace the ones
    // holding the outside widths. If the points hold 10/12 and 15/20 and the user enters 8 and 9,
    // they become 10/8 and 9/20.
    const CSeamValues a = ValuesAt(line, first), b = ValuesAt(line, last);
    WriteRange(line, Record(first, a.m_nBefore, startWidth, dlg.m_nStartCorner, dlg.m_nStartExtension),
               Record(last, endWidth, b.m_nAfter, CornerOrPlain(dlg.m_nEndCorner), dlg.m_nEndExtension));
}

// Lists the points in line order, which the symmetry test and the box pick use as the direction of
// the line. GetNextCtrlPoint moves pos on, so the loop has no step of its own. The line must not
// be null.
std::vector<CGPCtrlPoint*> CtrlPointsOf(const CGPCurve* line) {
    std::vector<CGPCtrlPoint*> out;
    for (POSITION pos = line->GetFirstCtrlPointPosition(); pos;) out.push_back(line->GetNextCtrlPoint(pos));
    return out;
}

}  // namespace

// Lets a caller receive the error texts in place of the dialog. Passing null restores the dialog.
void SetSeamErrorSink(SeamErrorSink sink) { s_errorSink = sink ? sink : ErrorInfoSink; }

void ReportSeamError(UINT stringId) { s_errorSink(LoadResString(stringId)); }

// The qualified name says outright which Reset runs: during construction a virtual call would not
// reach a derived class anyway.
CTSeam::CTSeam() { CTSeam::Reset(); }

// Drops the gesture in progress: picks, selection, labels and the held flag of Shift. It does not
// itself touch the matching mode or the typed width, which are meant to serve several clicks in a
// row.
void CTSeam::Reset() {
    CPatternTool::Reset();
    m_bShiftHeld = 0;
    m_bSelecting = 0;
    m_Candidates.clear();
    m_Selection.clear();
    m_FirstPick.Clear();
    m_nLabelMode = LABELS_NONE;
}

// A confirmed width works until the tool is left. Switching the flag off is enough, since
// m_nTypedWidth is used for writing and display under that flag.
void CTSeam::Deactivate() {
    CPatternTool::Deactivate();
    m_bTypedWidthOn = 0;
}

// Each press of Shift toggles between seam widths and corner matching. A held key can send
// repeated key-down messages, and m_bShiftHeld lets just the first of them toggle.
int CTSeam::OnShiftDown() {
    if (m_bShiftHeld) return 1;
    Reset();
    // Set after Reset, which clears this flag; the other way round, the next repeated key-down
    // would toggle the mode again.
    m_bShiftHeld = 1;
    m_bTypedWidthOn = 0;
    m_bMatching = m_bMatching ? 0 : 1;
    SetCursorId(m_bMatching ? kCursorMatching : kCursorSeam);
    RedrawToolGraphics();
    return 1;
}

int CTSeam::OnShiftUp() {
    m_bShiftHeld = 0;
    return 1;
}

// As with Shift, the held flag keeps key repeat from confirming again and again. OnEnterUp arms it
// for the next press.
int CTSeam::OnEnterDown() {
    if (!m_bEnterHeld) {
        OnConfirm();
        m_bEnterHeld = 1;
    }
    return 1;
}

int CTSeam::OnEnterUp() {
    m_bEnterHeld = 0;
    return 1;
}

int CTSeam::OnConfirm() {
    // The typed text is consumed whether or not the width is accepted; a refused width leaves the
    // previous m_nTypedWidth in force. The limit is tested on a long long because the lowest int
    // has no positive int counterpart, so std::abs on the int itself would overflow.
    const int width = TextToLengthCurrent(m_strTyped);
    m_strTyped.clear();
    // A width a design file cannot hold would make the saved style unreadable.
    if (std::abs(static_cast<long long>(width)) > kModelValueLimit) {
        ReportSeamError(IDS_SEAM_WIDTH_TOO_LARGE);
        return 1;
    }
    m_nTypedWidth = width;
    // A nonzero width switches on direct writing by click. Zero does not switch it on, but if it
    // is already on it stays on, and clicks then write zero.
    if (width != 0) m_bTypedWidthOn = 1;
    CPatternTool::OnConfirm();
    RedrawToolGraphics();
    return 1;
}

// Refreshes the shared pick state and the cursor text. The mouse button handlers call it first
// too, so they work on what lies under the click itself and not on an earlier move. The result
// tells whether something was found.
int CTSeam::OnMouseMove(UINT flags, CPoint pt) {
    CPickState& state = m_PickState;
    // Every pick looks for borders and inner borders of pieces; the callers vary just the detail,
    // meaning points or segments.
    auto pick = [&](int detail) {
        state.m_nKindMask = PICK_AREA_PIECES;
        state.m_nDetailMask = detail;
        state.m_nPieceKinds = PK_BORDER | PK_INNER_BORDER;
        return CPatternTool::OnMouseMove(flags, pt);
    };
    int found = 0;
    if (m_bMatching) {
        SetCursorId(kCursorMatching);
        found = pick(PD_ON_LINE);
        // The second corner lies on another piece.
        if (found && m_nStep == 1 && state.m_Pick.m_pPiece == m_FirstPick.m_pPiece) {
            state.m_Pick.Clear();
            found = 0;
        }
    } else {
        SetCursorId(kCursorSeam);
        if (m_bBoxPick || m_bSelecting) {
            // The old pick is dropped first so that no stale segment stays highlighted while a box
            // is drawn. During the box the candidates are collected anew on each move, which gives
            // a live preview.
            state.Reset();
            if (m_bBoxPick) {
                m_ptBoxEnd = pt;
                CollectRangesInRect(m_ptBoxStart, m_ptBoxEnd, &m_Candidates);
            } else {
                pick(PD_ON_LINE);
            }
            // Collecting ranges counts as found even over empty paper, where a click is meaningful
            // because it starts a box.
            found = 1;
        } else {
            // Points win over segments, so a click close to a corner takes the corner. Segments
            // are tried just before a first point is taken; later in the gesture only another
            // point can end the range.
            found = pick(PD_BORDER_GRADING | PD_BORDER_OTHER);
            if (!found && m_nStep == 0) found = pick(PD_ON_LINE);
        }
        ClearCursorTexts();
        CGStyle* style = GetStyle();
        const CPoint at = style ? style->ScreenToModel(pt) : pt;
        const int kind = state.m_Pick.m_nKind;
        // Text still being typed goes before the confirmed width and is highlighted. The confirmed
        // width shows only over a segment, where a click would write it.
        if (!m_strTyped.empty()) {
            CCursorText text(at, " S=" + m_strTyped);
            text.m_bHighlight = 1;
            SetCursorText(at.x, at.y, text);
        } else if ((kind == PICK_ON_LINE || kind == PICK_ON_LINE_RATIO) && m_bTypedWidthOn) {
            SetCursorText(at.x, at.y, CCursorText(at, " S=" + LengthToTextCurrent(m_nTypedWidth)));
        }
    }
    RedrawToolGraphics();
    return found;
}

// Sends the press to one of three gestures: matching, adding to a selection already begun, or a
// plain click. In selection mode a press on a segment adds it, and any other press starts a box.
int CTSeam::OnLButtonDown(UINT flags, CPoint pt) {
    if (m_bMatching) return MatchCorner(flags, pt);
    if (m_bSelecting) {
        OnMouseMove(flags, pt);
        const CPickInfo& pick = m_PickState.m_Pick;
        const std::vector<CGPCtrlPoint*>& segment = pick.m_Line1.m_CtrlPoints;
        // A segment that starts and ends on the same point is not added by a click; the press
        // starts a box instead, and a box around the whole line selects it.
        if (pick.m_nKind == PICK_ON_LINE && segment.size() >= 2 && segment.front() != segment.back()) {
            if (!OverlapsSymmetryAxis(segment.front(), segment.back())) {
                CSeamRange range;
                range.m_pLine = dynamic_cast<CGPCurve*>(pick.m_Line1.m_pCurve);
                range.m_pFirst = segment.front();
                range.m_pLast = segment.back();
                range.m_nSize = pick.m_nSize;
                range.m_Outline = pick.m_Line1.m_Polyline;
                m_Selection.push_back(std::move(range));
            }
            m_bBoxPick = 0;
        } else {
            m_bBoxPick = 1;
            m_ptBoxStart = m_ptBoxEnd = pt;
        }
        RedrawToolGraphics();
        return 1;
    }
    return ClickSegment(flags, pt);
}

// Handles a press outside matching and selection mode. Empty paper begins a box selection, a point
// is passed on to the base class to begin a range, and a segment is dealt with at once, by the
// typed width or through the dialog.
int CTSeam::ClickSegment(UINT flags, CPoint pt) {
    const int found = OnMouseMove(flags, pt);
    if (m_nStep > 0) return found;
    if (!found) {
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = pt;
        m_bSelecting = 1;
        return 1;
    }
    // A copy, because segment refers into it until the write is done, while m_PickState is
    // overwritten by each mouse move and cleared by resets.
    const CPickInfo pick = m_PickState.m_Pick;
    if (pick.m_nKind != PICK_ON_LINE) {
        CPatternTool::OnLButtonDown(flags, pt);
        return found;
    }
    auto* line = dynamic_cast<CGPCurve*>(pick.m_Line1.m_pCurve);
    const std::vector<CGPCtrlPoint*>& segment = pick.m_Line1.m_CtrlPoints;
    // The symmetry test stands last because it needs both ends of the segment. It reports its own
    // error, so here the gesture is simply dropped.
    if (!line || segment.size() < 2 || OverlapsSymmetryAxis(segment.front(), segment.back())) {
        Reset();
        Redraw();
        return found;
    }
    CGPCtrlPoint* first = segment.front();
    CGPCtrlPoint* last = segment.back();
    // A closed line of one segment: from a point round to it again, or (no
    // corner on it) a whole closed curve, circle or mix picked as one.
    const int kind = pick.m_Line1.m_nSegmentKind;
    const bool wholeLine = first == last || kind == SEG_CLOSED_SPLINE || kind == SEG_CIRCLE || kind == SEG_POLYGON;
    const CSeamValues a = ValuesAt(line, first), b = ValuesAt(line, last);
    if (m_bTypedWidthOn) {
        // The typed amount, stored with the line's own sign.
        const int width = LineSign(line) * m_nTypedWidth;
        // The undo state is taken before the first write and, in the dialog branch, after OK, so a
        // cancelled dialog leaves no empty undo step.
        SaveUndo();
        // A closed line of one segment starts and ends on one point: it takes
        // one record for the whole line, not two for that one point.
        if (wholeLine) WriteWhole(line, WholeLineRecord(first, width, width, 1, 0));
        else
            WriteRange(line, Record(first, a.m_nBefore, width, a.m_nCorner, a.m_nExtension),
                       Record(last, width, b.m_nAfter, b.m_nCorner, b.m_nExtension));
    } else {
        PlaceEdgeLabels(LABELS_SEGMENT, line, pick.m_nSize, CtrlPos(first, pick.m_nSize),
                        CtrlPos(last, pick.m_nSize));
        // PlaceEdgeLabels just stores positions. The redraw makes the numbers visible before the
        // modal dialog opens, so the user can relate its fields to the ends of the segment.
        Redraw();
        CSeamAllowanceDlg dlg;
        FillRangeDialog(dlg, line, a, b);
        if (RunRangeDialog(dlg) == IDOK) {
            SaveUndo();
            if (wholeLine) WriteWhole(line, WholeLineRecord(first, dlg.m_nStartWidth, dlg.m_nEndWidth, 1, 0));
            else WriteDialogRange(line, first, last, dlg, dlg.m_nStartWidth, dlg.m_nEndWidth);
        }
    }
    Reset();
    Redraw();
    return found;
}

int CTSeam::OnLButtonUp(UINT flags, CPoint pt) {
    // Matching works with two separate presses, so a release means nothing there.
    if (m_bMatching) return 1;
    if (m_bBoxPick) return EndBox(flags, pt);
    return ReleaseRange(flags, pt);
}

// Finishes a gesture begun on a control point. One collected point opens the dialog for whole
// lines; two or more make a range from the first to the last. A release over nothing drops the
// gesture.
int CTSeam::ReleaseRange(UINT flags, CPoint pt) {
    if (m_bNoStart) return 0;
    if (!OnMouseMove(flags, pt)) {
        Reset();
        return 0;
    }
    if (m_PickState.m_Pick.m_nKind == PICK_ON_LINE) return 0;
    CPatternTool::OnLButtonUp(flags, pt);
    // A copy of the collected points, so the values used around the dialogs do not depend on the
    // tool's own list staying unchanged.
    const std::vector<CPickElemRef> points = m_Points;
    if (points.size() == 1) {
        auto* line = dynamic_cast<CGPCurve*>(points[0].m_pCurve);
        const CSeamValues v = ValuesAt(line, points[0].m_pCtrlPoint);
        CPieceSeamDlg dlg;
        dlg.m_pBorder = line;
        dlg.m_nWidth = v.m_nAfter;
        if (line && RunPieceDialog(dlg) == IDOK) {
            SaveUndo();
            WriteWholeLines(dlg.m_nScope, line, dlg.m_nWidth);
        }
    } else if (points.size() >= 2) {
        CGPCtrlPoint* first = points.front().m_pCtrlPoint;
        CGPCtrlPoint* last = points.back().m_pCtrlPoint;
        auto* line = dynamic_cast<CGPCurve*>(points.back().m_pCurve);
        if (line && !OverlapsSymmetryAxis(first, last)) {
            // Clears the pick so that its highlight is not drawn while the dialog is open; what is
            // needed from the points is already in local variables.
            m_PickState.Reset();
            const int size = points.front().m_nSize;
            PlaceEdgeLabels(LABELS_DRAG, line, size, CtrlPos(first, size), CtrlPos(last, size));
            Redraw();
            CSeamAllowanceDlg dlg;
            FillRangeDialog(dlg, line, ValuesAt(dynamic_cast<CGPCurve*>(points.front().m_pCurve), first),
                            ValuesAt(line, last));
            if (RunRangeDialog(dlg) == IDOK) {
                SaveUndo();
                WriteDialogRange(line, first, last, dlg, dlg.m_nStartWidth, dlg.m_nEndWidth);
            }
        }
    }
    Reset();
    Redraw();
    return 1;
}

// Gives whole lines one even width with plain corners. Scope 0 means the picked line, scope 1 the
// borders and inner borders of the pieces shown, and any other value those of all pieces that are
// not shadows.
void CTSeam::WriteWholeLines(int scope, CGPCurve* picked, int width) {
    // The user's amount; each line stores it with its own sign.
    const int amount = LineSign(picked) * width;
    auto writeLine = [amount](CGPCurve* line) {
        CGPCtrlPoint* first = line->GetFirstCtrlPointPosition()
                                  ? line->GetCtrlPointAt(line->GetFirstCtrlPointPosition())
                                  : nullptr;
        // A line without control points has nowhere to hang a record and is passed over.
        if (!first) return;
        const int stored = LineSign(line) * amount;
        WriteWhole(line, Record(first, stored, stored, 1, 0));
    };
    if (scope == 0) {
        writeLine(picked);
        return;
    }
    CGStyle* style = GetStyle();
    if (!style) return;
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        if (scope == 1 ? !piece->IsShown() : piece->IsShadow() != 0) continue;
        // The update may take items out of the list: the lines are listed first.
        std::vector<CGPCurve*> lines;
        for (POSITION p = piece->GetFirstPrimitivePosition(); p;) {
            CGPPrimitive* primitive = piece->GetNextPrimitive(p);
            if (primitive->GetKind() == PK_BORDER || primitive->GetKind() == PK_INNER_BORDER)
                if (auto* line = dynamic_cast<CGPCurve*>(primitive)) lines.push_back(line);
        }
        // Writing one line may take a later one out of the piece, so each listed line is looked up
        // again before it is touched.
        for (CGPCurve* line : lines)
            if (piece->FindPrimitive(line)) writeLine(line);
    }
}

// Finds the stretches of border whose grading points lie in the box, measured in the base size.
// The output is emptied first, so without a style or an active box the result is an empty list.
void CTSeam::CollectRangesInRect(CPoint a, CPoint b, std::list<CSeamRange>* out) {
    out->clear();
    CGStyle* style = GetStyle();
    if (!style || !m_bBoxPick) return;
    const int base = style->GetBaseSizeIndex();
    const int u = style->GetUnitsPerMM();
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        if (!piece->IsShown() || piece->IsShadow()) continue;
        // Each piece has its own placement, so the two screen corners are converted for every
        // piece before they are compared with its points.
        const CPoint pa = piece->ScreenToPattern(a.x, a.y), pb = piece->ScreenToPattern(b.x, b.y);
        const CRect box = RectFromPoints(pa.x, pa.y, pb.x, pb.y);
        for (POSITION e = piece->GetFirstInSize(base); e;) {
            CGPPrimitive* primitive = piece->GetNextInSize(base, e);
            if (primitive->GetKind() != PK_BORDER && primitive->GetKind() != PK_INNER_BORDER) continue;
            auto* line = dynamic_cast<CGPCurve*>(primitive);
            const CRect bounds = primitive->GetBounds(base);
            // A cheap test on the bounding boxes spares lines that cannot have a point in the box
            // the walk over their points.
            if (!line || bounds.right < box.left || bounds.left > box.right || bounds.bottom < box.top ||
                bounds.top > box.bottom)
                continue;
            // The run of grading points inside; a run over the list's end comes out in line order.
            std::vector<CGPCtrlPoint*> run;
            bool allInside = true, wrap = false;
            std::size_t insertAt = 0;
            for (CGPCtrlPoint* cp : CtrlPointsOf(line)) {
                const CPoint p = cp->m_pPoint ? cp->m_pPoint->GetPos(base) : CPoint();
                const bool inside = p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
                if (!inside) {
                    allInside = false;
                    // Points A, B, C, D, E with only C outside show the wrap. A and B fill the
                    // run, C sets wrap, then D goes in at 0 and E at 1. The run becomes D, E, A,
                    // B, so the range goes from D over the end of the list to B.
                    if (!run.empty()) {
                        wrap = true;
                        insertAt = 0;
                    }
                    continue;
                }
                // A point that is no grading point cannot bound a range, but when it lies outside
                // it still breaks the run, as the test above has already handled it.
                if (!cp->m_bGrading) continue;
                if (wrap) run.insert(run.begin() + static_cast<std::ptrdiff_t>(insertAt++), cp);
                else run.push_back(cp);
            }
            // The same point at both ends marks the whole line; the writing code tests for exactly
            // this. A line partly inside with a single grading point gives no range.
            if (!run.empty() && allInside) run = {run.front(), run.front()};
            if (run.size() < 2) continue;
            CSeamRange range;
            range.m_pLine = line;
            range.m_pFirst = run.front();
            range.m_pLast = run.back();
            range.m_nSize = base;
            CPointList polyline;
            line->GetPolyline(base, &polyline);
            if (range.m_pFirst == range.m_pLast) {
                // The outline is closed by repeating its first point, unless the polyline already
                // ends there.
                if (!polyline.IsEmpty() && polyline.GetTail() != polyline.GetHead()) polyline.AddTail(polyline.GetHead());
                range.m_Outline = polyline;
            } else {
                const CPoint from = range.m_pFirst->m_pPoint->GetPos(base), to = range.m_pLast->m_pPoint->GetPos(base);
                ExtractClosedPartForward(u, polyline, from.x, from.y, to.x, to.y, range.m_Outline);
            }
            if (range.m_Outline.GetCount() >= 2) out->push_back(std::move(range));
        }
    }
}

// Ends the box and moves its ranges into the selection. The collecting has to run before
// m_bBoxPick is cleared, since it returns nothing without that flag.
int CTSeam::EndBox(UINT, CPoint pt) {
    m_ptBoxEnd = pt;
    CollectRangesInRect(m_ptBoxStart, m_ptBoxEnd, &m_Candidates);
    bool overlap = false;
    for (const CSeamRange& c : m_Candidates) {
        if (OverlapsSymmetryAxis(c.m_pFirst, c.m_pLast)) {
            overlap = true;
            break;
        }
        // An equal range already selected is taken out before the new one goes in, so that boxing
        // it twice does not list it twice.
        m_Selection.remove(c);
    }
    // One range over the symmetry axis keeps all ranges of this box out. The loop stops at the
    // first such range, so the error appears once.
    if (!overlap) m_Selection.insert(m_Selection.end(), m_Candidates.begin(), m_Candidates.end());
    m_Candidates.clear();
    m_bBoxPick = 0;
    // With nothing selected the tool leaves selection mode, and the next press is a plain click
    // again.
    if (m_Selection.empty()) Reset();
    RedrawToolGraphics();
    return 1;
}

int CTSeam::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_bSelecting) return RangeDialogForSelection();
    // In corner matching the pick takes only segments: a right click on one
    // does nothing, on empty paper it still brings up the panel.
    if (m_nStep != 0) return 1;
    return CornerDialog(flags, pt);
}

// One dialog for all selected ranges, filled from the first. With an empty selection nothing
// happens and selection mode stays on.
int CTSeam::RangeDialogForSelection() {
    if (m_Selection.empty()) return 1;
    const CSeamRange& r0 = m_Selection.front();
    PlaceEdgeLabels(LABELS_SELECTION, r0.m_pLine, r0.m_nSize, CtrlPos(r0.m_pFirst, r0.m_nSize),
                    CtrlPos(r0.m_pLast, r0.m_nSize));
    Redraw();
    CSeamAllowanceDlg dlg;
    FillRangeDialog(dlg, r0.m_pLine, ValuesAt(r0.m_pLine, r0.m_pFirst), ValuesAt(r0.m_pLine, r0.m_pLast));
    if (RunRangeDialog(dlg) == IDOK) {
        SaveUndo();
        // The dialog speaks for the first range's line; each line takes the amounts with its own sign.
        const int sign0 = LineSign(r0.m_pLine);
        for (const CSeamRange& r : m_Selection) {
            // If the first range is on an inner border and the dialog gives -10, an outer border
            // gets the factor -1 and stores 10, while another inner border gets 1 and stores -10.
            const int sign = sign0 * LineSign(r.m_pLine);
            const int start = sign * dlg.m_nStartWidth, end = sign * dlg.m_nEndWidth;
            if (r.m_pFirst == r.m_pLast) {
                WriteWhole(r.m_pLine, WholeLineRecord(r.m_pFirst, start, end, dlg.m_nStartCorner, dlg.m_nStartExtension));
            } else {
                // The outside widths are read anew for each range. When two selected ranges meet
                // in a point, the second write therefore keeps the width the first has just put on
                // its side.
                WriteDialogRange(r.m_pLine, r.m_pFirst, r.m_pLast, dlg, start, end);
            }
        }
    }
    Reset();
    Redraw();
    return 1;
}

// Changes the corner type and extension of one point. Over empty paper the click goes straight to
// CTKSTool, past CPatternTool.
int CTSeam::CornerDialog(UINT flags, CPoint pt) {
    if (!OnMouseMove(flags, pt)) {
        CTKSTool::OnRButtonDown(flags, pt);
        return 1;
    }
    const CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind != PICK_CTRL_POINT) return 1;
    CGPCtrlPoint* point = pick.m_Elem.m_pCtrlPoint;
    auto* line = dynamic_cast<CGPCurve*>(pick.m_Elem.m_pCurve);
    if (!point || !line) return 1;
    const CSeamValues v = ValuesAt(line, point);
    const CPoint at = CtrlPos(point, pick.m_Elem.m_nSize);
    PlaceEdgeLabels(LABELS_CORNER, line, pick.m_Elem.m_nSize, at, at);
    Redraw();
    CCornerSeamTypeDlg dlg;
    dlg.m_nCornerType = v.m_nCorner;
    dlg.m_nExtension = v.m_nExtension;
    if (RunCornerDialog(dlg) == IDOK) {
        SaveUndo();
        // Both widths go back unchanged, since a record replaces everything held at the point and
        // not just the corner.
        line->SetSeamAllowanceAtPoint(Record(point, v.m_nBefore, v.m_nAfter, dlg.m_nCornerType, dlg.m_nExtension));
        UpdatePiece(line);
    }
    Reset();
    Redraw();
    return 1;
}

// Takes one corner on each of two presses and then makes the two match. The first pick is copied,
// as the mouse moves before the second press overwrite m_PickState.
int CTSeam::MatchCorner(UINT flags, CPoint pt) {
    if (!OnMouseMove(flags, pt)) return 0;
    const CPickInfo& pick = m_PickState.m_Pick;
    if (m_nStep == 0) {
        m_FirstPick = pick;
        m_nStep = 1;
        return 1;
    }
    // The corner meant is the end of the segment that the pick was measured from, as told by
    // m_bFromStart.
    auto endOf = [](const CPickInfo& p) -> CGPCtrlPoint* {
        const std::vector<CGPCtrlPoint*>& segment = p.m_Line1.m_CtrlPoints;
        if (segment.empty()) return nullptr;
        return p.m_bFromStart ? segment.front() : segment.back();
    };
    CGPCtrlPoint* a = endOf(m_FirstPick);
    CGPCtrlPoint* b = endOf(pick);
    auto* lineA = dynamic_cast<CGPCurve*>(m_FirstPick.m_Line1.m_pCurve);
    auto* lineB = dynamic_cast<CGPCurve*>(pick.m_Line1.m_pCurve);
    if (!a || !b || !lineA || !lineB) return 0;
    const bool aFirst = m_FirstPick.m_bFromStart != 0, bFirst = pick.m_bFromStart != 0;
    CGStyle* style = GetStyle();
    const int base = style ? style->GetBaseSizeIndex() : 0;
    // One undo state covers both lines, so a single undo takes back the whole match.
    SaveUndo();
    const CSeamValues va = ValuesAt(lineA, a);
    CGSeamAllowance* ra = Record(a, va.m_nBefore, va.m_nAfter, aFirst ? kCornerMatchStart : kCornerMatchEnd, va.m_nExtension);
    // The matching corner has to be in place before the extension is computed, because the
    // computation is given the record now held at the point. The same order holds for the second
    // line.
    lineA->SetSeamAllowanceAtPoint(ra);
    const int matchA = lineA->ComputeLinkedExtension(base, a->m_pSeam);
    const CSeamValues vb = ValuesAt(lineB, b);
    CGSeamAllowance* rb = Record(b, vb.m_nBefore, vb.m_nAfter, bFirst ? kCornerMatchStart : kCornerMatchEnd, vb.m_nExtension);
    lineB->SetSeamAllowanceAtPoint(rb);
    const int matchB = lineB->ComputeLinkedExtension(base, b->m_pSeam);
    // The corner with the shorter run takes its extension from the other.
    if (matchA < matchB) {
        lineA->SetSeamAllowanceAtPoint(Record(a, va.m_nBefore, va.m_nAfter, aFirst ? kCornerTiedStart : kCornerTiedEnd,
                                              va.m_nExtension, b->m_pSeam));
    } else {
        lineB->SetSeamAllowanceAtPoint(Record(b, vb.m_nBefore, vb.m_nAfter, bFirst ? kCornerTiedStart : kCornerTiedEnd,
                                              vb.m_nExtension, a->m_pSeam));
    }
    UpdatePiece(lineA);
    if (lineB != lineA) UpdatePiece(lineB);
    Reset();
    Redraw();
    return 1;
}

// Tells whether a range runs over the piece's symmetry axis, and reports the error itself when it
// does. It answers 0 when the axis does not have both its points on this line, as there is then
// nothing to overlap.
int CTSeam::OverlapsSymmetryAxis(CGPCtrlPoint* first, CGPCtrlPoint* last) {
    if (!first || !last) return 0;
    CGPCurve* line = first->GetCurve();
    CGPattern* piece = line ? line->GetPattern() : nullptr;
    if (!piece) return 0;
    CGDPPoint *pa = nullptr, *pb = nullptr;
    piece->GetSymmetryAxis(&pa, &pb);
    CGPCtrlPoint* axisA = pa ? line->FindCtrlPointByPoint(pa) : nullptr;
    CGPCtrlPoint* axisB = pb ? line->FindCtrlPointByPoint(pb) : nullptr;
    if (!axisA || !axisB) return 0;
    const std::vector<CGPCtrlPoint*> ring = CtrlPointsOf(line);
    const auto index = [&](CGPCtrlPoint* p) { return std::find(ring.begin(), ring.end(), p) - ring.begin(); };
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(ring.size());
    const std::ptrdiff_t ia = index(axisA), ib = index(axisB), i0 = index(first), i1 = index(last);
    // An index equal to n means the point was not found. Leaving here also keeps an empty ring
    // away from the modulo in walk.
    if (ia == n || ib == n || i0 == n || i1 == n) return 0;
    // Walks forward in line order, both ends included, and wraps at the end of the list. In a ring
    // of six, walk(4, 1) gives 4, 5, 0, 1.
    auto walk = [&](std::ptrdiff_t from, std::ptrdiff_t to) {
        std::vector<CGPCtrlPoint*> out;
        for (std::ptrdiff_t k = 0; k < n; ++k) {
            const std::ptrdiff_t at = (from + k) % n;
            out.push_back(ring[static_cast<std::size_t>(at)]);
            if (at == to) break;
        }
        return out;
    };
    const std::vector<CGPCtrlPoint*> axis = walk(ia, ib);
    std::vector<CGPCtrlPoint*> range = walk(i0, i1);
    // A range may touch the axis where it begins just after it or ends just before it. With the
    // axis from 0 to 1, the range 1 to 3 is reduced to 2, 3 and passes, while 0 to 2 keeps 0 and 1
    // and is refused.
    if (!range.empty() && first == axisB) range.erase(range.begin());
    if (!range.empty() && last == axisA) range.pop_back();
    for (CGPCtrlPoint* p : range)
        if (std::find(axis.begin(), axis.end(), p) != axis.end()) {
            ReportSeamError(IDS_SEAM_OVER_AXIS);
            return 1;
        }
    return 0;
}

void CTSeam::Cancel() {
    Reset();
    CPatternTool::Cancel();
    Redraw();
}

// There is no undo of single picks within a gesture: the whole gesture is dropped.
int CTSeam::UndoStep() {
    Cancel();
    return 1;
}

int CTSeam::CanUndoStep() { return m_nStep > 0 || m_bSelecting || m_bBoxPick || !m_bNoStart ? 1 : 0; }

// Computes where the numbers 1, 2 and 3 stand: before the start, beside the middle and after the
// end. The mode is cleared first and set in the last line, so an early return leaves no labels
// instead of old positions.
void CTSeam::PlaceEdgeLabels(int mode, CGPCurve* line, int size, CPoint p, CPoint q) {
    m_nLabelMode = LABELS_NONE;
    CGPattern* piece = line ? line->GetPattern() : nullptr;
    CGStyle* style = piece ? piece->GetStyle() : nullptr;
    if (mode < LABELS_CORNER || mode > LABELS_SELECTION || !style) return;
    CPointList poly;
    line->GetPolyline(size, &poly);
    if (poly.GetCount() < 2) return;
    // The spacing follows the view scale. A negative distance in along goes back against the
    // line's direction.
    const double d = 15.0 * style->GetViewScale();
    const auto along = [&poly](CPoint from, double distance) {
        CPoint out = from;
        PointAtDistanceOnClosed(poly, from.x, from.y, distance, out);
        return out;
    };
    // The point turned about the centre by half the angle from one direction
    // to the other: on a straight line, a quarter turn off it.
    const auto turned = [](CPoint point, CPoint centre, CPoint towards1, CPoint towards2) {
        const double h = LineAngleDiff(centre, towards1, centre, towards2) / 2.0;
        RotatePointInPlace(point, centre, std::sin(h), std::cos(h));
        return point;
    };
    CPoint labels[3];
    // On a straight line with d = 15, a1 lies 15 before p and a2 30 before it. Turning a2 about a1
    // by a quarter puts the label 15 off the line, beside a1.
    const CPoint a1 = along(p, -d), a2 = along(p, -2.0 * d);
    labels[0] = turned(a2, a1, a2, p);
    if (p != q) {
        CPointList part;
        double length = 0.0;
        if (ExtractClosedPartCCW(style->GetUnitsPerMM(), poly, p.x, p.y, q.x, q.y, part)) PolylineLengthEx(part, length);
        CPoint middle = p;
        if (!part.IsEmpty())
            PointAtDistanceOnOpen(style->GetUnitsPerMM(), part, part.GetHead().x, part.GetHead().y, length / 2.0, middle);
        // On a short range the two helper points must not pass its ends: a length of 20 gives t =
        // 10, a length of 100 is held to d.
        const double t = std::min(length / 2.0, d);
        const CPoint b1 = along(middle, -t), b2 = along(middle, t);
        labels[1] = turned(b1, middle, b1, b2);
    } else {
        const CPoint c = along(p, d), c2 = along(p, 2.0 * d);
        labels[1] = turned(p, c, p, c2);
    }
    const CPoint e = along(q, d), e2 = along(q, 2.0 * d);
    labels[2] = turned(q, e, q, e2);
    // The positions leave the piece's own coordinates here, so DrawEdgeLabels can draw them
    // without knowing the piece.
    for (int k = 0; k < 3; ++k) m_LabelPoints[k] = style->ScreenToModel(piece->PatternToScreen(labels[k].x, labels[k].y));
    m_nLabelMode = mode;
}

// The dialogs open through the three Run methods, and the callers write only when the result is
// IDOK.
int CTSeam::RunRangeDialog(CSeamAllowanceDlg& dlg) { return dlg.DoModal(); }

void CTSeam::DrawEdgeLabels(CDC* dc) const {
    CGStyle* style = GetStyle();
    if (!style || m_nLabelMode == LABELS_NONE) return;
    const CViewTransform view = style->GetViewport();
    // A copy, so that scaling the height does not change the shared font and add up from one
    // drawing to the next.
    LOGFONT font = g_SystemDisplayFont;
    font.lfHeight = RoundClamp(font.lfHeight * view.Scale());
    // A corner has just a side before and a side after, so the third number is left out.
    const int count = m_nLabelMode == LABELS_CORNER ? 2 : 3;
    for (int k = 0; k < count; ++k)
        DrawMultilineText(dc, m_LabelPoints[k].x, m_LabelPoints[k].y, font, std::to_string(k + 1), g_MarkColor1, view);
}
int CTSeam::RunPieceDialog(CPieceSeamDlg& dlg) { return dlg.DoModal(); }
int CTSeam::RunCornerDialog(CCornerSeamTypeDlg& dlg) { return dlg.DoModal(); }

// Draws from stored state alone and changes none of it. Matching has its own picture and returns
// early; otherwise the pick comes first, then the ranges, then the box.
void CTSeam::Draw(CDC* dc) {
    const float width = ToolLineWidth();
    const CPickInfo& pick = m_PickState.m_Pick;
    const bool segment = pick.m_nKind == PICK_ON_LINE || pick.m_nKind == PICK_ON_LINE_RATIO;
    DrawEdgeLabels(dc);
    if (m_bMatching) {
        auto drawEnd = [&](const CPickInfo& p) {
            DrawPointList(p.m_pPiece, dc, p.m_Line1.m_Polyline, 0, width, g_MarkColor1);
            if (p.m_pPoint && p.m_pPiece) {
                const CPoint at = p.m_pPoint->GetPos(p.m_nSize);
                DrawPointMark(p.m_pPiece, dc, at.x, at.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
            }
        };
        if (m_nStep == 1) drawEnd(m_FirstPick);
        if (segment) drawEnd(pick);
        return;
    }
    if (segment) {
        DrawPointList(pick.m_pPiece, dc, pick.m_Line1.m_Polyline, 0, width, g_MarkColor1);
        DrawCursorTexts(dc);
    } else {
        CPatternTool::Draw(dc);
    }
    CGStyle* style = GetStyle();
    // Chosen ranges and those under the current box look the same, so the preview shows what
    // releasing the button would add.
    for (const std::list<CSeamRange>* ranges : {&m_Selection, &m_Candidates})
        for (const CSeamRange& r : *ranges) {
            CGPattern* piece = r.m_pLine ? r.m_pLine->GetPattern() : nullptr;
            DrawPointList(piece, dc, r.m_Outline, 0, width, g_MarkColor1);
            // Where the range starts and ends, while grading points are shown.
            if (!piece || !style || !g_ShowGradePoints) continue;
            const CViewTransform view = piece->GetPlacedView(style->GetViewScale());
            for (CGPCtrlPoint* end : {r.m_pFirst, r.m_pLast})
                if (end) end->Draw(dc, r.m_nSize, piece->GetPlacement(), g_MarkColor1, view);
        }
    if (m_bBoxPick) {
        if (!style) return;
        DrawPointList(nullptr, dc, cutting::BoxOutline(style->GetViewport(), m_ptBoxStart, m_ptBoxEnd), 0, width,
                      g_MarkColor1);
    }
}
