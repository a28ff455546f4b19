// The parallel-line tool: the two steps, the keys, the dialog, the lines it
// makes in offset mode and the working copies of copy mode.
#include "tools/drafting/Parallel.h"

#include "geometry/Distances.h"
#include "geometry/RectMapping.h"
#include "model/CurrentUnits.h"
#include "model/edit/ElementUpdate.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/ResourceStrings.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/drafting/ParallelLineDlg.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {
constexpr int kCursorParallelOffset = 925;
constexpr int kCursorParallelCopy = 926;
constexpr UINT kPromptParallelMode = 40115;
constexpr UINT kLabelDistance = 22000;

// A setting counts ten-thousandths of a millimetre and u is model units per millimetre: with u =
// 100 a setting of 25000 becomes 250 units, or 2.5 mm. The product is taken in 64 bits because it
// can pass the int range before the division brings it back.
int SettingToModelUnits(int setting, int u) {
    return static_cast<int>(static_cast<long long>(setting) * u / 10000);
}
// The inverse of SettingToModelUnits: 250 units at u = 100 give 25000. A u of 0 or less would make
// the division meaningless, so the value then passes through unchanged.
int ModelUnitsToSetting(int units, int u) {
    return u > 0 ? static_cast<int>(static_cast<long long>(units) * 10000 / u) : units;
}

// The line is still an element of its owner's list.
bool StillOwned(CGStyle* style, CGDPLine* line) {
    if (!style || !line) return false;
    // A line in a piece has to pass two tests: its piece must still be in the style's list, and
    // the line must still be in that piece's list. The piece's own list is walked only after the
    // piece itself was found.
    if (CGPattern* piece = line->GetOwnerPattern()) {
        bool pieceFound = false;
        for (POSITION pos = style->GetFirstPatternPosition(); pos && !pieceFound;)
            pieceFound = style->GetNextPattern(pos) == piece;
        if (!pieceFound) return false;
        for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;)
            if (piece->GetNextCtrlPoint(pos) == line) return true;
        return false;
    }
    for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;)
        if (style->GetNextCtrlPoint(pos) == line) return true;
    return false;
}
}  // namespace

CTParallel::CTParallel() {
    // A virtual call in a constructor does not reach a derived class, and the qualified name makes
    // that plain: an override of Reset in a subclass does not run here.
    CTParallel::Reset();
}

CTParallel::~CTParallel() = default;

int CTParallel::UnitsPerMM() const {
    CGStyle* style = GetStyle();
    // Without a style 100 units per millimetre stand in, so conversions have a usable divisor.
    return style ? style->GetUnitsPerMM() : 100;
}

void CTParallel::Reset() {
    // The rollback of the copies replaces the style, and with it may come
    // the reset of the current tool: this tool is already resetting.
    if (m_bRolling) return;
    // The copies go first, while m_bCopyUndo and m_pCopyStyle still tell how to take them out.
    // m_nMode and m_ptLast are left alone by the assignments below, so the chosen mode carries
    // over to the next action.
    DiscardCopies();
    m_pPiece = nullptr;
    m_nDistance = 0;
    m_nSize = -1;
    // -1 marks spacing and count as unset; the next mouse move fills them from the settings
    // through TakeRememberedValues. 0 would not do as the marker, since it is a valid value for
    // both.
    m_nSpacing = -1;
    m_nCount = -1;
    m_bDistanceFixed = 0;
    m_nSide = 1;
    m_bShiftDown = 0;
    m_bShiftUp = 1;
    m_pLine = nullptr;
    m_Segment.Clear();
    m_Segments.clear();
    m_Types.clear();
    m_Preview.clear();
    m_bViaEnter = 0;
    CTKSTool::Reset();
}

void CTParallel::Deactivate() {
    Reset();
    SetPrompt(kIdlePromptId);
}

void CTParallel::Cancel() {
    // Copy mode's working copies leave the style with the reset.
    const bool copies = !m_Copies.empty() || m_bCopyUndo;
    // What has to be redrawn is decided before this call, because the reset empties m_Copies and
    // clears m_bCopyUndo.
    Reset();
    if (copies) Redraw();
    else RedrawToolGraphics();
}

// A step back abandons the whole action, picked line included, instead of returning to the state
// before the last click.
int CTParallel::UndoStep() {
    Cancel();
    return 1;
}

void CTParallel::DiscardCopies() {
    // The flag counts even when the list is empty: Shift may have taken the copies out while their
    // undo entry is still pushed, and that entry must be rolled back too.
    if (m_Copies.empty() && !m_bCopyUndo) return;
    CGStyle* style = GetStyle();
    // Copies in a style that was replaced went with it: they are forgotten.
    const bool ours = style && style == m_pCopyStyle &&
                      std::all_of(m_Copies.begin(), m_Copies.end(), [&](CGDPLine* c) { return StillOwned(style, c); });
    // The style is compared before any copy is looked at, so copies of a replaced style are not
    // dereferenced. With an empty list the ownership test holds, and a pending undo entry is still
    // rolled back.
    if (ours) {
        int rolled = 0;
        if (m_bCopyUndo) {
            // RollBack can call Reset on this tool. The flag makes that nested call return at
            // once, so the lists are not cleared while this method is still working with them.
            m_bRolling = 1;
            rolled = RollBack();
            m_bRolling = 0;
        }
        // Without a document to roll back, the copies leave by hand.
        if (!rolled) RemoveCopiesFromModel();
    }
    // After a rollback these pointers belong to the replaced state, so they are dropped without
    // being followed.
    m_Copies.clear();
    m_bCopyUndo = 0;
    m_pCopyStyle = nullptr;
}

// ---- Shift.

int CTParallel::OnShiftDown() {
    m_bShiftUp = 0;
    // A held key repeats its down event. The flag lets the first one through, so one press toggles
    // the mode once.
    if (m_bShiftDown) return 0;
    m_bShiftDown = 1;
    // The working copies leave with copy mode; the action's undo entry stays.
    const bool hadCopies = !m_Copies.empty();
    RemoveCopiesFromModel();
    // From copy mode this goes 1 to 0 with the copies already gone but m_bCopyUndo still set. A
    // later return to copy mode then reuses that undo entry, and Finish does not push a second
    // one.
    m_nMode = m_nMode ? 0 : 1;
    // The key is down: the move must not clear the key-repeat guard.
    OnMouseMove(MK_SHIFT, m_ptLast);
    // The move into offset mode repaints only the preview; the copies it took
    // out of the style need the style drawn again.
    if (hadCopies) Redraw();
    return 1;
}

int CTParallel::OnShiftUp() {
    m_bShiftDown = 0;
    if (m_bShiftUp) return 0;
    m_bShiftUp = 1;
    return 1;
}

// ---- moves.

void CTParallel::SegmentsInSize(int size, std::vector<CPointList>* segments) const {
    // The types are needed by the call but not by the callers here, which use just the sampled
    // points of the size.
    std::vector<int> types;
    if (m_pLine) GetLineSegments(size, m_pLine, segments, &types);
    else GetCurveSegment(size, m_Segment, segments, &types);
}

void CTParallel::TakeRememberedValues() {
    // Only negative values count as unset, so a spacing or count of 0 given by the dialog is kept.
    if (m_nSpacing < 0) m_nSpacing = SettingToModelUnits(g_ParallelDistance, UnitsPerMM());
    if (m_nCount < 0) m_nCount = std::clamp(g_ParallelOption, 0, kMaxParallels);
}

void CTParallel::RememberValues(bool onlyPositive) {
    // Finish stores both values as they are, while ApplyCopies asks for positive ones only, so a 0
    // from copy mode does not overwrite the remembered value. Call this before Reset, which sets
    // both to -1.
    if (!onlyPositive || m_nSpacing > 0) g_ParallelDistance = ModelUnitsToSetting(m_nSpacing, UnitsPerMM());
    if (!onlyPositive || m_nCount > 0) g_ParallelOption = m_nCount;
}

int CTParallel::DistanceOf(int i) const {
    // Distance 500 with spacing 200 gives 500, 700 and 900 for i = 0, 1 and 2. The sum is formed
    // in 64 bits and then held to plus or minus 1000000000, because the distance may be as large
    // as INT_MAX after a huge typed value.
    const long long wide = static_cast<long long>(m_nDistance) + static_cast<long long>(i) * m_nSpacing;
    return static_cast<int>(std::clamp<long long>(wide, -1000000000LL, 1000000000LL));
}

CPoint CTParallel::PickReference() const {
    const CPickInfo& pick = m_PickState.m_Pick;
    return pick.m_nKind == PICK_POINT && pick.m_pPoint ? pick.m_pPoint->GetPos(m_nSize) : pick.m_pt;
}

void CTParallel::AddDistanceText(CPoint pt) {
    CGStyle* style = GetStyle();
    if (!style) return;
    CCursorText text;
    const CPoint at = style->ScreenToModel(pt);
    if (m_strTyped.empty()) {
        text.SetLengthText(LoadResString(kLabelDistance), m_nDistance, style->GetUnitsPerMM());
    } else {
        text.m_strText = LoadResString(kLabelDistance) + m_strTyped;
        text.m_bHighlight = 1;
    }
    AddCursorText(at.x, at.y, text);
}

int CTParallel::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(m_nMode ? kCursorParallelCopy : kCursorParallelOffset);
    m_ptLast = pt;
    // The mouse flags overrule the stored key state, so a Shift release that did not reach
    // OnShiftUp is caught up with at the next move. Otherwise the repeat guard would swallow the
    // next press.
    if (flags & MK_SHIFT) {
        m_bShiftDown = 1;
        m_bShiftUp = 0;
    } else {
        m_bShiftDown = 0;
        m_bShiftUp = 1;
    }
    const int u = UnitsPerMM();
    TakeRememberedValues();
    ClearCursorTexts();
    CGStyle* style = GetStyle();
    if (!style) return 0;
    // While this flag is set, each move replaces the size taken from the pick with the current
    // base size.
    if (m_bSizeFollowsBase) m_nSize = style->GetBaseSizeIndex();
    int result = 0;
    if (m_nStep == 0) {
        m_PickState.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
        m_PickState.m_nDetailMask = PD_ELEMENT | PD_PIECE_ELEMENT | PD_SEGMENTS;
        m_PickState.m_nElementKinds = 2;
        m_PickState.m_nPieceKinds = 0x203;
        m_PickState.m_nSizeFilter = m_nSize;
        m_PickState.m_pPieceFilter = nullptr;
        result = CTKSTool::OnMouseMove(flags, pt);
        // When no line is under the cursor, a second pass asks for a free point in the drafting
        // area, which Draw then marks with a cross.
        if (!result) {
            m_PickState.m_nKindMask = PICK_AREA_DRAFTING;
            m_PickState.m_nDetailMask = PD_FREE;
            result = CTKSTool::OnMouseMove(flags, pt);
        }
    } else {
        // In the second step the pick stays where the source is: inside the picked piece, or in
        // the drafting area when there is none.
        if (m_pPiece) {
            m_PickState.m_nKindMask = PICK_AREA_PIECES;
            m_PickState.m_nSizeFilter = m_nSize;
            m_PickState.SetPieceFilter(m_pPiece);
        } else {
            m_PickState.m_nKindMask = PICK_AREA_DRAFTING;
            m_PickState.m_pPieceFilter = nullptr;
        }
        m_PickState.m_nDetailMask = PD_DEFAULT;
        result = CTKSTool::OnMouseMove(flags, pt);
        const CPoint reference = PickReference();
        // Once the dialog has fixed the distance, the follow argument becomes 0 and the cursor no
        // longer sets it. Both modes get the same rule.
        if (m_nMode == 0) BuildPreview(u, reference, m_nCount, m_nSpacing, m_Segments, &m_Preview, !m_bDistanceFixed,
                                       &m_nDistance, &m_nSide);
        else UpdateCopies(reference, !m_bDistanceFixed);
        // This comes after the preview or the copies are updated, because those calls write the
        // m_nDistance shown here.
        AddDistanceText(pt);
    }
    SetPrompt(kPromptParallelMode);
    // Copy mode moves its working copies in the style; otherwise only the
    // preview and the texts change.
    if (m_nStep != 0 && m_nMode != 0) Redraw();
    else RedrawToolGraphics();
    return result;
}

// ---- clicks and keys.

int CTParallel::OnLButtonDown(UINT flags, CPoint pt) {
    const bool viaEnter = m_bEnterHeld != 0;
    // The pick is refreshed at the clicked position first. The reference taken below sees later
    // changes as well, such as a point moved by the base class in the Enter branch.
    OnMouseMove(flags, pt);
    CPickInfo& pick = m_PickState.m_Pick;
    if (m_nStep == 0) {
        CGDPLine* line = nullptr;
        if (pick.m_nKind == PICK_ELEMENT) line = dynamic_cast<CGDPLine*>(pick.m_pElement);
        // The pick is tried as a plain line, then as an assistant curve whose wrapped line is
        // taken, and last as an outline segment. The segment needs two control points, the least
        // that HasPick accepts.
        if (!line && pick.m_pHost && pick.m_pHost->GetKind() == PK_ASSISTANT_CURVE)
            line = static_cast<CGAssistantCurve*>(pick.m_pHost)->GetLine();
        if (line) {
            m_pLine = line;
            m_pPiece = pick.m_pPiece;
            m_nSize = pick.m_nSize;
            // These samples of the source stay fixed for the rest of the action. The preview and
            // the final lines in offset mode are both computed from them, and m_Types must keep
            // the same length as m_Segments.
            GetLineSegments(m_nSize, line, &m_Segments, &m_Types);
        } else if (pick.m_Line1.m_CtrlPoints.size() >= 2) {
            m_Segment = pick.m_Line1;
            m_pPiece = pick.m_pPiece;
            m_nSize = pick.m_nSize;
            GetCurveSegment(m_nSize, m_Segment, &m_Segments, &m_Types);
        } else {
            Redraw();
            return 0;
        }
        m_nStep = 1;
        Redraw();
        return 1;
    }
    if (viaEnter) {
        // The typed distance moved the pick along its line: the parallel
        // passes through the moved point.
        if (!CTKSTool::OnLButtonDown(flags, pt)) {
            Redraw();
            return 0;
        }
        // A parallel through a given point is a single line, whatever count was remembered.
        m_nCount = 1;
        m_bDistanceFixed = 0;
        MakeThrough(pick.m_pt);
        return 1;
    }
    // A click on an existing point needs no dialog, because the point itself gives both distance
    // and side. Typed text takes precedence over it.
    if (m_strTyped.empty() && pick.m_nKind == PICK_POINT) {
        m_nCount = 1;
        MakeThrough(pick.m_pPoint ? pick.m_pPoint->GetPos(m_nSize) : pick.m_pt);
        return 1;
    }
    if (m_strTyped.empty()) {
        // This is set before the dialog opens, because SetParallelValues runs a mouse move for
        // each change, and a following move would replace the entered distance with the one to the
        // cursor.
        m_bDistanceFixed = 1;
        m_bDialogOpen = 1;
        const int answer = RunParallelDialog();
        m_bDialogOpen = 0;
        if (answer == IDOK) {
            MakeParallels();
            return 1;
        }
        // Cancelling drops the picked line too, and the reset rolls back copies made while the
        // dialog was previewing.
        Reset();
        Redraw();
        return 0;
    }
    if (!TakeTypedDistance()) return 0;
    m_nCount = 1;
    MakeAtDistance();
    return 1;
}

bool CTParallel::TakeTypedDistance() {
    const int typed = TextToLengthCurrent(m_strTyped);
    // The sign is dropped, so -1500 becomes 1500, and the side stays the one last set by the
    // mouse. INT_MIN has no positive counterpart in an int, so it is mapped to INT_MAX instead of
    // going through abs.
    m_nDistance = typed == INT_MIN ? INT_MAX : std::abs(typed);
    m_strTyped.clear();
    if (m_nDistance != 0) return true;
    // A distance of 0 abandons the action.
    Reset();
    Redraw();
    return false;
}

int CTParallel::OnConfirm() {
    // TakeTypedDistance stands last because it consumes the text and may reset the tool; it must
    // not run unless the other conditions hold.
    if (m_nStep != 1 || m_strTyped.empty() || !TakeTypedDistance()) return 0;
    MakeAtDistance();
    return 1;
}

int CTParallel::OnRButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    Redraw();
    if (m_nStep == 0) return CTKSTool::OnRButtonDown(flags, pt);
    // Once a line is picked the right button is used up here, and the base class does not get it.
    return 1;
}

void CTParallel::SetParallelValues(int distance, int number, int spacing) {
    // The values come in from the dialog and are brought into range before the move below rebuilds
    // the preview or the copies from them.
    m_nDistance = std::max(distance, 0);
    m_nCount = std::clamp(number, 0, kMaxParallels);
    m_nSpacing = spacing;
    OnMouseMove(MK_CONTROL, m_ptLast);
}

int CTParallel::RunParallelDialog() {
    CParallelLineDlg dlg(this);
    dlg.m_nDistance = m_nDistance;
    dlg.m_nNumber = m_nCount;
    dlg.m_nSpacing = m_nSpacing;
    // Nothing is read back from the dialog object. Its values arrive while it is open, through
    // SetParallelValues, and the caller needs just the answer.
    return dlg.DoModal();
}

// ---- making the parallels.

void CTParallel::MakeThrough(CPoint through) {
    if (m_nMode == 0) {
        // Following is forced on, so distance and side are measured from the given point. Finish
        // then builds the real lines from those two values, not from the preview polylines.
        BuildPreview(UnitsPerMM(), through, m_nCount, m_nSpacing, m_Segments, &m_Preview, 1, &m_nDistance, &m_nSide);
        Finish();
    } else {
        UpdateCopies(through, 1);
        ApplyCopies();
    }
}

void CTParallel::MakeAtDistance() {
    if (m_nMode == 0) {
        BuildPreview(UnitsPerMM(), CPoint(), m_nCount, m_nSpacing, m_Segments, &m_Preview, 0, &m_nDistance, &m_nSide);
        Finish();
    } else {
        // With follow at 0 the point is not read; the copies move by the stored distance to the
        // stored side.
        UpdateCopies(CPoint(), 0);
        ApplyCopies();
    }
}

void CTParallel::MakeParallels() {
    if (m_nMode == 0) Finish();
    else ApplyCopies();
}

void CTParallel::SizesToFill(std::vector<int>* sizes) const {
    if (m_pLine) GetLineSizes(m_pLine, sizes);
    else GetCurveSizes(m_Segment, sizes);
}

CGPattern* CTParallel::SourcePiece() const {
    if (m_pLine) return m_pLine->GetOwnerPattern();
    // An outline segment belongs to the piece of its curve. A null result for a segment means
    // there is no owner to put a line in, and MakeParallel refuses it.
    return m_Segment.m_pCurve ? m_Segment.m_pCurve->GetPattern() : nullptr;
}

CGDPLine* CTParallel::MakeParallel(int distance, int side) {
    // Segments and types are read in pairs, so their lengths must match. A distance of 0 would put
    // the new line on top of its source and gives null instead.
    if (!HasPick() || (!m_pLine && !SourcePiece()) || m_Segments.empty() || m_Segments.size() != m_Types.size() ||
        distance == 0)
        return nullptr;
    std::vector<CPointList> offsets;
    OffsetSegments(UnitsPerMM(), distance > 0 ? side : 1 - side, distance, m_Segments, &offsets);
    return LineOnOffsets(offsets, m_Types);
}

CGDPLine* CTParallel::LineOnOffsets(const std::vector<CPointList>& offsets, const std::vector<int>& types) {
    CGStyle* style = GetStyle();
    if (!style) return nullptr;
    CGPattern* piece = SourcePiece();
    CGDCtrlPointList nodes;
    BuildNodes(style->GetBaseSizeIndex(), piece, offsets, types, &nodes);
    // One node is no line. BuildNodes has already put the new points into the piece or style, so
    // they must be taken out again, not just forgotten with the list.
    if (nodes.GetCount() < 2) {
        DropNodes(piece, &nodes);
        return nullptr;
    }
    return NewParallelLine(piece, nodes);
}

CGDPLine* CTParallel::NewParallelLine(CGPattern* piece, const CGDCtrlPointList& nodes) {
    CGStyle* style = GetStyle();
    CGDPLine* line = piece ? new CGDPLine(piece, g_LineColor, 0) : new CGDPLine(style, g_LineColor, 1);
    if (piece) piece->AddCtrlPoint(line);
    else style->AddCtrlPoint(line);
    line->SetNodes(nodes);
    if (m_pLine) {
        CopyLineLook(m_pLine, line);
    } else {
        line->SetLineType(g_LineStyle);
        line->SetLineWidth(g_LineKind);
    }
    line->Invalidate();
    return line;
}

void CTParallel::DropNodes(CGPattern* piece, CGDCtrlPointList* nodes) {
    CGStyle* style = GetStyle();
    while (!nodes->IsEmpty()) {
        CGDCtrlPoint* node = nodes->RemoveHead();
        // The point is read before its node is deleted, since the node holds the pointer needed
        // for the next call.
        CGDPPoint* point = node->m_pPoint;
        delete node;
        if (piece) piece->DeleteCtrlPoint(point);
        else if (style) style->DeleteCtrlPoint(point);
    }
}

void CTParallel::Finish() {
    CGStyle* style = GetStyle();
    // A count of 0 does not stop the action while a preview exists: LinesToMake then answers 1.
    // The action ends here when there is no style, no source, or neither a count nor a preview.
    if (!style || (m_nCount < 1 && m_Preview.empty()) || !HasPick()) {
        CTKSTool::Finish();
        Reset();
        Redraw();
        return;
    }
    // Copy mode may have pushed the action's entry already (Shift toggled).
    const bool pushedHere = !m_bCopyUndo && SaveUndo();
    int made = 0;
    const int base = style->GetBaseSizeIndex();
    const int u = UnitsPerMM();
    const int count = LinesToMake();
    std::vector<int> sizes;
    if (m_pPiece) SizesToFill(&sizes);
    for (int i = 0; i < count; ++i) {
        const int d = DistanceOf(i);
        CGDPLine* line = MakeParallel(d, m_nSide);
        // A distance that yields no line is skipped and the rest go on: distance 0, count 3 and
        // spacing 200 make two lines, at 200 and 400.
        if (!line) continue;
        ++made;
        // A line in the style is complete at this point; the other sizes and the assistant curve
        // concern lines in a piece.
        if (!m_pPiece) continue;
        if (sizes.size() > 1) {
            CGDCtrlPointList nodes;
            line->GetNodes(&nodes);
            for (int s : sizes) {
                // The nodes were built in the base size by LineOnOffsets, so the other sizes are
                // what remains. For each, the source is sampled again and the nodes are placed
                // against its offset at the same distance and side.
                if (s == base) continue;
                std::vector<CPointList> sizeSegments;
                SegmentsInSize(s, &sizeSegments);
                GradeFromSegments(u, s, m_Segments, sizeSegments, d, m_nSide, nodes);
            }
        }
        AddAsAssistantCurve(m_pPiece, line, sizes);
    }
    // An action that made nothing leaves no undo entry behind: one pushed
    // here is dropped, copy mode's is rolled back by the reset.
    if (made) m_bCopyUndo = 0;
    else if (pushedHere) DropUndo();
    RememberValues(false);
    CTKSTool::Finish();
    Reset();
    Redraw();
}

// ---- copy mode.

void CTParallel::SourcePoints(int size, std::vector<CGDPPoint*>* points, std::vector<int>* grading) const {
    (void)size;
    // The two lists run in step, one entry per node, so that ApplyCopies can pair node i of a copy
    // with source point i and its grading flag.
    points->clear();
    grading->clear();
    if (m_pLine) {
        for (POSITION pos = m_pLine->GetFirstNodePosition(); pos;) {
            CGDCtrlPoint* node = m_pLine->GetNextNode(pos);
            points->push_back(node->m_pPoint);
            grading->push_back(node->m_nGrading);
        }
        return;
    }
    for (CGPCtrlPoint* cp : m_Segment.m_CtrlPoints) {
        points->push_back(cp->m_pPoint);
        grading->push_back(cp->m_bGrading);
    }
}

CGDPLine* CTParallel::MakeCopy() {
    CGStyle* style = GetStyle();
    if (!style) return nullptr;
    CGPattern* piece = m_pLine ? m_pLine->GetOwnerPattern() : (m_Segment.m_pCurve ? m_Segment.m_pCurve->GetPattern() : nullptr);
    std::vector<std::pair<const CGDPPoint*, CGDPPoint*>> clones;
    // Each source point is cloned once and found again on later use. Nodes or tangents that share
    // a point in the source therefore share one in the copy, and moving it keeps them joined.
    auto cloneOf = [&](const CGDPPoint* point) -> CGDPPoint* {
        if (!point) return nullptr;
        for (auto& [from, to] : clones)
            if (from == point) return to;
        CGDPPoint* clone = CloneDesignPoint(piece, point);
        clones.emplace_back(point, clone);
        return clone;
    };
    CGDPLine* copy = piece ? new CGDPLine(piece, g_LineColor, 0) : new CGDPLine(style, g_LineColor, 0);
    CGDCtrlPointList nodes;
    if (m_pLine) {
        for (POSITION pos = m_pLine->GetFirstNodePosition(); pos;) {
            const CGDCtrlPoint* source = m_pLine->GetNextNode(pos);
            auto* node = new CGDCtrlPoint();
            node->m_nType = source->m_nType;
            node->m_pPoint = cloneOf(source->m_pPoint);
            node->m_pStartTangent = cloneOf(source->m_pStartTangent);
            node->m_pEndTangent = cloneOf(source->m_pEndTangent);
            node->m_nGrading = source->m_nGrading;
            node->m_nSectionMode = source->m_nSectionMode;
            nodes.AddTail(node);
        }
        CopyLineLook(m_pLine, copy);
        copy->SetClosed(m_pLine->IsClosed());
    } else {
        for (CGPCtrlPoint* cp : m_Segment.m_CtrlPoints) {
            auto* node = new CGDCtrlPoint();
            const int kind = cp->m_nType;
            // Curve, free curve and arc points keep their type; any other control point becomes a
            // corner node.
            node->m_nType = (kind == CPT_CURVE || kind == CPT_FREE_CURVE || kind == CPT_ARC) ? kind : NODE_CORNER;
            node->m_pPoint = cloneOf(cp->m_pPoint);
            node->m_pStartTangent = cloneOf(cp->m_pStartTangent);
            node->m_pEndTangent = cloneOf(cp->m_pEndTangent);
            node->m_nGrading = cp->m_bGrading;
            node->m_nSectionMode = cp->m_nFlagB;
            nodes.AddTail(node);
        }
        const int type = m_Segment.m_nSegmentKind;
        copy->SetClosed(type == SEG_CLOSED_SPLINE || type == SEG_POLYGON || type == SEG_CIRCLE);
    }
    // The clones come first in the owner's list, the copy after them.
    if (piece) piece->AddCtrlPoint(copy);
    else style->AddCtrlPoint(copy);
    // The cloned points are hidden, and the tool draws the copies itself while they follow the
    // cursor.
    for (auto& entry : clones) entry.second->SetVisible(0);
    copy->SetNodes(nodes);
    copy->Invalidate();
    return copy;
}

void CTParallel::RestoreCopy(CGDPLine* copy) {
    if (!copy) return;
    const int size = m_nSize;
    // The source positions go into one flat list of three per node: point, start tangent, end
    // tangent. Node 2 thus sits at indices 6, 7 and 8, and missing tangents keep their place as
    // nulls.
    std::vector<const CGDPPoint*> from;
    auto addNode = [&](const CGDPPoint* p, const CGDPPoint* s, const CGDPPoint* e) {
        from.push_back(p);
        from.push_back(s);
        from.push_back(e);
    };
    if (m_pLine) {
        for (POSITION pos = m_pLine->GetFirstNodePosition(); pos;) {
            const CGDCtrlPoint* n = m_pLine->GetNextNode(pos);
            addNode(n->m_pPoint, n->m_pStartTangent, n->m_pEndTangent);
        }
    } else {
        for (CGPCtrlPoint* cp : m_Segment.m_CtrlPoints) addNode(cp->m_pPoint, cp->m_pStartTangent, cp->m_pEndTangent);
    }
    std::size_t i = 0;
    for (POSITION pos = copy->GetFirstNodePosition(); pos && i + 2 < from.size(); i += 3) {
        CGDCtrlPoint* node = copy->GetNextNode(pos);
        CGDPPoint* targets[3] = {node->m_pPoint, node->m_pStartTangent, node->m_pEndTangent};
        for (int k = 0; k < 3; ++k)
            if (targets[k] && from[i + static_cast<std::size_t>(k)]) {
                const CPoint p = from[i + static_cast<std::size_t>(k)]->GetPos(size);
                // Setting the position in the working size undoes the previous move. Without it
                // offsets would add up: a move of 500 followed by one of 520 would leave the copy
                // 1020 away.
                targets[k]->SetPos(size, p.x, p.y);
            }
    }
    copy->Invalidate();
}

void CTParallel::RemoveCopiesFromModel() {
    CGStyle* style = GetStyle();
    for (CGDPLine* copy : m_Copies) {
        CGDPPrimitiveList points;
        // The points are collected while the copy still exists, since it is what names them. The
        // copy is then deleted before the points it refers to.
        copy->GetElements(&points);
        if (CGPattern* piece = copy->GetOwnerPattern()) {
            piece->DeleteCtrlPoint(copy);
            for (CGDPPrimitive* p : points) piece->DeleteCtrlPoint(p);
        } else if (style) {
            copy->SetVisible(0);
            style->DeleteCtrlPoint(copy);
            for (CGDPPrimitive* p : points) style->DeleteCtrlPoint(p);
        }
    }
    // The list is emptied but m_bCopyUndo stays, so the undo entry can serve copies made later in
    // the same action.
    m_Copies.clear();
}

void CTParallel::UpdateCopies(CPoint point, int follow) {
    if (!HasPick()) return;
    int count = m_nCount;
    // Copies made since this action's undo entry leave the model directly.
    if (static_cast<int>(m_Copies.size()) != count) RemoveCopiesFromModel();
    if (count <= 0) return;
    // With spacing 0 further copies would land on the first one, so just one is made.
    if (m_nSpacing == 0) count = 1;
    if (m_Copies.empty()) {
        // The working copies stand in the style: the undo entry goes first.
        if (!m_bCopyUndo) {
            m_bCopyUndo = SaveUndo();
            m_pCopyStyle = GetStyle();
        }
        for (int i = 0; i < count; ++i)
            if (CGDPLine* copy = MakeCopy()) m_Copies.push_back(copy);
        // The count follows what was really made. The size test above then finds a match on the
        // next move, and the copies are moved instead of being rebuilt each time.
        m_nCount = static_cast<int>(m_Copies.size());
    }
    // The copies go back onto the source before anything is measured, because the distance below
    // is taken from the first copy as a stand for the source line.
    for (CGDPLine* copy : m_Copies) RestoreCopy(copy);
    if (m_Copies.empty()) return;
    const int size = m_nSize;
    if (follow) {
        CGDPLine* first = m_Copies.front();
        auto polylineOf = [&](CPointList* out) {
            // A closed line may be sampled without its end repeating its start. The start is then
            // added, or the closing stretch would be missing from the distance.
            first->BuildSizePolyline(size, out);
            if (first->IsClosed() && out->GetCount() > 1 && !(out->GetHead() == out->GetTail()))
                out->AddTail(out->GetHead());
        };
        CPointList line;
        polylineOf(&line);
        m_nDistance = DistanceToLine(point, std::vector<CPointList>{line});
        CPointList one, zero;
        // The side is found by trial: the first copy is moved to side 1 and sampled, put back,
        // then moved to side 0 and sampled. For a point 300 from a straight line the two results
        // lie 0 and 600 away, and the nearer one wins; a tie gives side 0.
        MoveCopyNodes(size, first, m_nDistance, 1);
        polylineOf(&one);
        RestoreCopy(first);
        MoveCopyNodes(size, first, m_nDistance, 0);
        polylineOf(&zero);
        // The second trial is undone as well, so the final loop starts with the first copy on the
        // source like the others.
        RestoreCopy(first);
        m_nSide = PointToPolylineDistance(point, one) < PointToPolylineDistance(point, zero) ? 1 : 0;
    }
    for (std::size_t i = 0; i < m_Copies.size(); ++i)
        MoveCopyNodes(size, m_Copies[i], DistanceOf(static_cast<int>(i)), m_nSide);
}

void CTParallel::ApplyCopies() {
    CGStyle* style = GetStyle();
    if (!style || m_Copies.empty()) {
        CTKSTool::Finish();
        Reset();
        Redraw();
        return;
    }
    // The entry pushed before the first copy covers the whole action.
    if (!m_bCopyUndo) SaveUndo();
    const int sizes = style->GetSizeCount();
    const int base = style->GetBaseSizeIndex();
    if (m_pPiece) {
        std::vector<CGDPPoint*> sources;
        std::vector<int> grading;
        SourcePoints(base, &sources, &grading);
        for (CGDPLine* copy : m_Copies) {
            std::size_t i = 0;
            for (POSITION pos = copy->GetFirstNodePosition(); pos && i < sources.size(); ++i) {
                CGDCtrlPoint* node = copy->GetNextNode(pos);
                // A node is graded only if both the source and the copy carry the grading flag;
                // otherwise its positions in the other sizes are left as they are.
                if (!grading[i] || !node->m_nGrading || !sources[i] || !node->m_pPoint) continue;
                const CPoint sourceBase = sources[i]->GetPos(base);
                const CPoint copyBase = node->m_pPoint->GetPos(base);
                for (int s = 0; s < sizes; ++s) {
                    const CPoint sp = sources[i]->GetPos(s);
                    // The copy takes over the source's growth. With the source at (100, 200) in
                    // the base size and (130, 210) in size s, a copy node at (100, 500) goes to
                    // (130, 510). In the base size the shift is 0.
                    node->m_pPoint->SetPos(s, copyBase.x + (sp.x - sourceBase.x), copyBase.y + (sp.y - sourceBase.y));
                }
            }
            CSelItemList lineItems;
            // The line is brought up to date before the assistant curve is built around it.
            UpdateLineInSize(-1, copy, lineItems);
            copy->Invalidate();
            auto* curve = new CGAssistantCurve(m_pPiece, copy);
            m_pPiece->AddPrimitive(curve);
            AddToAllSizes(curve);
            CSelItemList items;
            UpdateElementInSize(-1, curve, items);
        }
    } else {
        for (CGDPLine* copy : m_Copies) {
            for (POSITION pos = copy->GetFirstNodePosition(); pos;) {
                CGDPPoint* point = copy->GetNextNode(pos)->m_pPoint;
                const CPoint p = point->GetPos(base);
                point->SetPos(-1, p.x, p.y);
            }
            // In the drafting area there is no assistant curve to show the line, so the copy
            // itself is made visible.
            copy->SetVisible(1);
            copy->Invalidate();
        }
    }
    // The copies become ordinary lines by being forgotten here. If the list or the flag were still
    // set, DiscardCopies in the Reset below would remove them again.
    m_Copies.clear();
    m_bCopyUndo = 0;
    m_pCopyStyle = nullptr;
    RememberValues(true);
    CTKSTool::Finish();
    Reset();
    Redraw();
}

// ---- drawing.

void CTParallel::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (!style) return;
    const float width = ToolLineWidth();
    const CPickInfo& pick = m_PickState.m_Pick;
    // Before the pick, the line under the cursor is highlighted, or a cross marks a free position.
    if (m_nStep == 0) {
        CPointList polyline;
        PickedLinePolyline(pick, pick.m_nSize, &polyline);
        if (polyline.GetCount() > 1) DrawPointList(pick.m_pPiece, dc, polyline, 0, width, g_MarkColor1);
        else if (pick.m_nKind == PICK_FREE)
            DrawXMark(pick.m_pPiece, dc, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, g_PointMarkSize2);
        CTKSTool::Draw(dc);
        return;
    }
    if (m_nMode == 0) {
        for (const CPointList& polyline : m_Preview) DrawPointList(m_pPiece, dc, polyline, 0, width, g_MarkColor1);
    } else {
        for (CGDPLine* copy : m_Copies) {
            CPointList polyline;
            copy->BuildSizePolyline(m_nSize, &polyline);
            DrawPointList(m_pPiece, dc, polyline, 0, width, g_MarkColor1);
        }
    }
    CTKSTool::Draw(dc);
    DrawPickMark(dc);
}

void CTParallel::PickedLinePolyline(const CPickInfo& pick, int size, CPointList* out) {
    // The list is emptied first, so a pick that names no line leaves it empty and Draw finds
    // nothing to highlight.
    out->RemoveAll();
    // The sources are tried in the same order as in OnLButtonDown, so the highlight matches what a
    // click would take. A segment brings its own sampled polyline and ignores the size.
    if (auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement); line && pick.m_nKind == PICK_ELEMENT) {
        line->BuildSizePolyline(size, out);
    } else if (pick.m_pHost && pick.m_pHost->GetKind() == PK_ASSISTANT_CURVE) {
        if (CGDPLine* wrapped = static_cast<CGAssistantCurve*>(pick.m_pHost)->GetLine())
            wrapped->BuildSizePolyline(size, out);
    } else if (pick.m_Line1.m_CtrlPoints.size() >= 2) {
        *out = pick.m_Line1.m_Polyline;
    }
}

void CTParallel::DrawPickMark(CDC* dc) const {
    const CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind == PICK_POINT && pick.m_pPoint) {
        const CPoint p = pick.m_pPoint->GetPos(m_nSize);
        DrawPointMark(m_pPiece, dc, p.x, p.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
    } else {
        DrawXMark(m_pPiece, dc, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, g_PointMarkSize2);
    }
}
