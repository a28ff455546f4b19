#include "tools/details/PicLib.h"

#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/MarkerText.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/RectMapping.h"
#include "geometry/ViewTransform.h"
#include "model/elements/DecoratedLine.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GDPText.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GCraftPicture.h"
#include "model/kinds/GPatternText.h"
#include "model/kinds/GPointMark.h"
#include "model/file/CraftLibraryFile.h"
#include "model/piece/GPattern.h"
#include "model/file/ReadMessages.h"
#include "platform/Archive.h"
#include "platform/Dc.h"
#include "platform/File.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/FileSettings.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/details/CraftPictureLibDlg.h"
#include "tools/CursorHold.h"
#include "tools/ToolCatalog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kCursorFrame = 739;
constexpr int kCursorStretch = 596;
constexpr int kCursorMove = 2273;
constexpr int kCursorTurn = 600;
constexpr UINT kPromptImport = 38006;
constexpr UINT kPromptMakesAssist = 38007;
constexpr UINT kPromptMakesComponent = 38008;
constexpr UINT kPromptFinishOrAdjust = 38009;
constexpr UINT kPromptCtrlStretch = 38010;

int PicHandleCursor(int handle) {
    switch (handle) {
    case PICLIB_NONE: return kCursorFrame;
    case PICLIB_INSIDE: return kCursorMove;
    case PICLIB_ROTATE: return kCursorTurn;
    default: return kCursorStretch;
    }
}

template <class T, class U>
int PicIndexOf(const std::vector<T>& list, U* item) {
    const auto it = std::find(list.begin(), list.end(), item);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// A line's node points in node order.
std::vector<CGDPPoint*> PicNodePoints(const CGDPLine* line) {
    std::vector<CGDPPoint*> out;
    for (POSITION pos = line ? line->GetFirstNodePosition() : nullptr; pos;) out.push_back(line->GetNextNode(pos)->m_pPoint);
    return out;
}

CGDPLine* PicLineOf(CGPPrimitive* primitive) {
    auto* assist = dynamic_cast<CGAssistantCurve*>(primitive);
    return assist ? assist->GetLine() : nullptr;
}

CBitmapCopier& BitmapCopier() {
    static CBitmapCopier copier;
    return copier;
}

}  // namespace

void SetBitmapCopier(CBitmapCopier copier) { BitmapCopier() = std::move(copier); }

CTPicLib::CTPicLib() { CTPicLib::Reset(); }

void CTPicLib::Reset() {
    if (m_bResetting) return;
    // An abandoned import takes its entry back, and with it what it added.
    if (m_imported) {
        m_imported = 0;
        RollBack();
    }
    CTKSTool::Reset();
    m_pPiece = nullptr;
    m_sizeIndex = 0;
    m_drElements.clear();
    m_pieceElements.clear();
    m_drTexts.clear();
    m_pieceTexts.clear();
    m_origPolylines.RemoveAll();
    m_curPolylines.RemoveAll();
    m_origNodePoints.RemoveAll();
    m_curNodePoints.RemoveAll();
    m_origTextPositions.clear();
    m_curTextPositions.clear();
    m_origTexts.clear();
    m_curTexts.clear();
    m_origTextFonts.clear();
    m_curTextFonts.clear();
    m_angle = 0.0;
    m_frameHeight = m_frameWidth = 0;
    m_hoverHandle = m_dragHandle = 0;
    m_started = m_shiftHeld = m_makeComponent = 0;
}

CPoint CTPicLib::ToFrame(CPoint pixels) const {
    if (m_pPiece) return m_pPiece->ScreenToPattern(pixels.x, pixels.y);
    const CGStyle* style = GetStyle();
    return style ? style->ScreenToModel(pixels) : pixels;
}

CPoint CTPicLib::FromFrame(CPoint p) const {
    if (m_pPiece) return m_pPiece->PatternToScreen(p.x, p.y);
    const CGStyle* style = GetStyle();
    return style ? style->ModelToScreen(p) : p;
}

int CTPicLib::HasOperated() const {
    return !m_drElements.empty() || !m_pieceElements.empty() || !m_drTexts.empty() || !m_pieceTexts.empty();
}

// ---- the snapshots.

CPointList CTPicLib::ElementNodePositions(int index, int size) const {
    CPointList out;
    const auto i = static_cast<std::size_t>(index);
    CGDPPrimitive* element = m_pPiece ? nullptr : m_drElements[i];
    if (m_pPiece) {
        if (auto* mark = dynamic_cast<CGPointMark*>(m_pieceElements[i])) element = mark->GetPoint();
        else element = PicLineOf(m_pieceElements[i]);
    }
    if (auto* point = dynamic_cast<CGDPPoint*>(element)) {
        out.AddTail(point->GetPos(size));
    } else if (auto* line = dynamic_cast<CGDPLine*>(element)) {
        for (CGDPPoint* p : PicNodePoints(line))
            if (p) out.AddTail(p->GetPos(size));
    }
    return out;
}

void CTPicLib::SetElementNodes(int index, int size, const CPointList& points) {
    const auto i = static_cast<std::size_t>(index);
    CGDPPrimitive* element = m_pPiece ? nullptr : m_drElements[i];
    auto* mark = m_pPiece ? dynamic_cast<CGPointMark*>(m_pieceElements[i]) : nullptr;
    if (m_pPiece) element = mark ? static_cast<CGDPPrimitive*>(mark->GetPoint()) : PicLineOf(m_pieceElements[i]);
    if (auto* point = dynamic_cast<CGDPPoint*>(element); point && points.GetCount()) {
        point->SetPos(size, points.GetHead().x, points.GetHead().y);
        if (mark) mark->SetPoint(point);
    } else if (auto* line = dynamic_cast<CGDPLine*>(element)) {
        POSITION at = points.GetHeadPosition();
        for (CGDPPoint* p : PicNodePoints(line)) {
            if (!at) break;
            const CPoint q = points.GetNext(at);
            if (p) p->SetPos(size, q.x, q.y);
        }
    }
}

void CTPicLib::TextBoxCorners(int index, int size, CPoint out[4]) const {
    const auto i = static_cast<std::size_t>(index);
    if (m_pPiece) {
        // The piece text's box: anchor, height corner, width corner, far corner.
        CPoint c[4];
        m_pieceTexts[i]->GetTextCorners(size, &c[0], &c[1], &c[2], &c[3]);
        out[0] = c[0];
        out[1] = c[2];
        out[2] = c[3];
        out[3] = c[1];
        return;
    }
    CPointList corners;
    m_drTexts[i]->GetBoxCorners(&corners);
    int k = 0;
    for (POSITION pos = corners.GetHeadPosition(); pos && k < 4;) out[k++] = corners.GetNext(pos);
    while (k < 4) out[k++] = m_drTexts[i]->GetPosition();
}

void CTPicLib::ToggleDraftElement(CGDPPrimitive* element) {
    auto* point = dynamic_cast<CGDPPoint*>(element);
    auto* line = dynamic_cast<CGDPLine*>(element);
    if (!point && !line) return;
    if (const int i = PicIndexOf(m_drElements, element); i >= 0) {
        m_drElements.erase(m_drElements.begin() + i);
        m_origPolylines.RemoveAt(i);
        return;
    }
    CPointList polyline;
    if (point) polyline.AddTail(point->GetPos(m_sizeIndex));
    else line->BuildSizePolyline(m_sizeIndex, &polyline);
    m_drElements.push_back(element);
    m_origPolylines.Add(polyline);
}

void CTPicLib::TogglePieceElement(CGPPrimitive* primitive) {
    auto* mark = dynamic_cast<CGPointMark*>(primitive);
    CGDPLine* line = PicLineOf(primitive);
    if ((!mark || !mark->GetPoint()) && !line) return;
    if (const int i = PicIndexOf(m_pieceElements, primitive); i >= 0) {
        m_pieceElements.erase(m_pieceElements.begin() + i);
        m_origPolylines.RemoveAt(i);
        return;
    }
    CPointList polyline;
    if (mark) polyline.AddTail(mark->GetPoint()->GetPos(m_sizeIndex));
    else static_cast<CGAssistantCurve*>(primitive)->GetPolyline(m_sizeIndex, &polyline);
    m_pieceElements.push_back(primitive);
    m_origPolylines.Add(polyline);
}

void CTPicLib::EraseTextSnapshot(int index) {
    m_origTextPositions.erase(m_origTextPositions.begin() + index);
    m_origTexts.erase(m_origTexts.begin() + index);
    m_origTextFonts.erase(m_origTextFonts.begin() + index);
}

void CTPicLib::ToggleDraftText(CGDPText* text) {
    if (const int i = PicIndexOf(m_drTexts, text); i >= 0) {
        m_drTexts.erase(m_drTexts.begin() + i);
        EraseTextSnapshot(i);
        return;
    }
    CPoint position;
    std::string string;
    LOGFONT font;
    text->GetTextAttributes(&position, &string, &font);
    m_drTexts.push_back(text);
    m_origTextPositions.push_back(position);
    m_origTexts.push_back(string);
    m_origTextFonts.push_back(font);
}

void CTPicLib::TogglePieceText(CGPatternText* text) {
    if (const int i = PicIndexOf(m_pieceTexts, text); i >= 0) {
        m_pieceTexts.erase(m_pieceTexts.begin() + i);
        EraseTextSnapshot(i);
        return;
    }
    CGDPPoint* anchor = nullptr;
    std::vector<std::string> texts;
    LOGFONT font;
    text->GetTextAttributes(&anchor, &texts, &font);
    if (!anchor) return;
    m_pieceTexts.push_back(text);
    m_origTextPositions.push_back(anchor->GetPos(m_sizeIndex));
    const auto s = static_cast<std::size_t>(m_sizeIndex);
    m_origTexts.push_back(s < texts.size() ? texts[s] : std::string());
    m_origTextFonts.push_back(font);
}

void CTPicLib::ToggleBoxCatch() {
    if (!m_pPiece) {
        for (CGDPPrimitive* e : m_BoxElements) {
            if (auto* text = dynamic_cast<CGDPText*>(e)) ToggleDraftText(text);
            else ToggleDraftElement(e);
        }
        return;
    }
    for (CGPPrimitive* p : m_BoxPrimitives) {
        if (p->GetKind() == PK_TEXT) {
            if (auto* text = dynamic_cast<CGPatternText*>(p)) TogglePieceText(text);
        } else if (p->GetKind() == PK_POINT_MARK || p->GetKind() == PK_ASSISTANT_CURVE) {
            TogglePieceElement(p);
        }
    }
}

// ---- the pick filter and prompts.

void CTPicLib::SetGatherFilter() {
    m_PickState.Reset();
    if (!m_started) {
        m_PickState.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
        m_PickState.m_nDetailMask = PD_FREE | PD_ON_LINE | PD_ELEMENT | PD_PIECE_ELEMENT;
        m_PickState.m_nElementKinds = 7;
        m_PickState.m_nPieceKinds = PK_TEXT | PK_POINT_MARK | PK_ASSISTANT_CURVE;
    } else if (!m_pPiece) {
        m_PickState.m_nKindMask = PICK_AREA_DRAFTING;
        m_PickState.m_nDetailMask = PD_FREE | PD_ON_LINE | PD_ELEMENT;
        m_PickState.m_nElementKinds = 7;
    } else {
        m_PickState.m_nKindMask = PICK_AREA_PIECES;
        m_PickState.SetPieceFilter(m_pPiece);
        m_PickState.m_nSizeFilter = m_sizeIndex;
        m_PickState.m_nDetailMask = PD_FREE | PD_ON_LINE | PD_PIECE_ELEMENT;
        m_PickState.m_nPieceKinds = PK_TEXT | PK_POINT_MARK | PK_ASSISTANT_CURVE;
    }
}

void CTPicLib::SetAdjustFilter() {
    m_PickState.Reset();
    if (m_pPiece) {
        m_PickState.m_nKindMask = PICK_AREA_PIECES;
        m_PickState.SetPieceFilter(m_pPiece);
        m_PickState.m_nSizeFilter = m_sizeIndex;
    } else {
        m_PickState.m_nKindMask = PICK_AREA_DRAFTING;
    }
    m_PickState.m_nDetailMask = PD_FREE;
}

void CTPicLib::UpdatePrompt(UINT flags) {
    if (m_nStep == 0) {
        SetPrompt(m_started ? kIdlePromptId : kPromptImport);
    } else if (m_dragHandle) {
        SetPrompt(kIdlePromptId);
    } else if (m_hoverHandle == PICLIB_ROTATE && !(flags & MK_CONTROL)) {
        SetPrompt(kPromptCtrlStretch);
    } else if (!m_pPiece) {
        SetPrompt(kPromptFinishOrAdjust);
    } else {
        SetPrompt(m_makeComponent ? kPromptMakesAssist : kPromptMakesComponent);
    }
}

// ---- input.

int CTPicLib::OnMouseMove(UINT flags, CPoint pt) {
    if (!GetStyle()) return 0;
    if (m_nStep == 0) {
        if (!m_started) m_sizeIndex = StyleBaseSize();
        SetGatherFilter();
        SetCursorId(kCursorFrame);
        if (!m_bBoxPick) m_ptBoxStart = pt;
        m_ptBoxEnd = pt;
        CTKSTool::OnMouseMove(flags, pt);
        UpdatePrompt(flags);
        RedrawToolGraphics();
        return 1;
    }
    SetAdjustFilter();
    const CPoint p = ToFrame(pt);
    if (p != m_dragPoint) {
        TrackHandle(flags, p);
        SetCursorId(PicHandleCursor(m_dragHandle ? m_dragHandle : m_hoverHandle));
        // The pointer stays on the dragged edge (and where a refused drag
        // left it) where the platform lets the view move it; the drag goes on
        // from the held point either way.
        if (m_dragHandle && g_CursorHolder) {
            const CPoint at = FromFrame(m_dragPoint);
            if (!g_ToolHost || g_ToolHost->GetCursorPos() != at) g_CursorHolder->MoveCursorTo(at);
        }
        RedrawToolGraphics();
    }
    UpdateCursorTexts(p.x, p.y);
    UpdatePrompt(flags);
    return 1;
}

int CTPicLib::OnLButtonDown(UINT flags, CPoint pt) {
    CGStyle* style = GetStyle();
    if (!style) return 0;
    if (m_nStep == 1) {
        if (m_dragHandle) m_dragHandle = PICLIB_NONE;
        else if (m_hoverHandle) StartDrag(ToFrame(pt));
        else Finish();
        RedrawToolGraphics();
        return 1;
    }
    const CPickInfo pick = m_PickState.m_Pick;
    if (!m_started) {
        m_started = 1;
        m_pPiece = pick.m_nKind == PICK_FREE || pick.m_nKind == PICK_NONE ? FindPieceAt(pt.x, pt.y) : pick.m_pPiece;
        m_sizeIndex = style->GetBaseSizeIndex();
    }
    if (!m_pPiece && !pick.m_pPiece) {
        if (IsOnLinePick(pick.m_nKind) && pick.m_Line1.m_pLine) {
            ToggleDraftElement(pick.m_Line1.m_pLine);
        } else if (pick.m_nKind == PICK_ELEMENT && pick.m_pElement) {
            if (auto* text = dynamic_cast<CGDPText*>(pick.m_pElement)) ToggleDraftText(text);
            else ToggleDraftElement(pick.m_pElement);
        }
    } else if (m_pPiece && pick.m_pPiece == m_pPiece) {
        if ((IsOnLinePick(pick.m_nKind) || pick.m_nKind == PICK_PIECE_ELEMENT) && pick.m_pHost) {
            if (pick.m_pHost->GetKind() == PK_ASSISTANT_CURVE) TogglePieceElement(pick.m_pHost);
            else if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost->GetKind() == PK_POINT_MARK)
                TogglePieceElement(pick.m_pHost);
            else if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost->GetKind() == PK_TEXT)
                if (auto* text = dynamic_cast<CGPatternText*>(pick.m_pHost)) TogglePieceText(text);
        }
    }
    if (pick.m_nKind == PICK_FREE) {
        ClearBoxPick();
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = pt;
        SetBoxAnchor(pt, this);
    }
    OnMouseMove(flags, pt);
    RedrawToolGraphics();
    return 1;
}

int CTPicLib::OnLButtonUp(UINT flags, CPoint pt) {
    if (m_nStep != 0 || !m_bBoxPick) return 0;
    CTKSTool::OnMouseMove(flags, pt);
    m_bBoxPick = 0;
    const bool caught = !m_BoxElements.empty() || !m_BoxPrimitives.empty();
    if (caught || HasOperated()) {
        ToggleBoxCatch();
        ClearBoxPick();
    } else {
        ClearBoxPick();
        if (ImportLibrary(m_ptBoxStart)) {
            EnterAdjusting();
            OnMouseMove(flags, pt);
        } else {
            Reset();
        }
    }
    RedrawToolGraphics();
    return 1;
}

void CTPicLib::EnterAdjusting() {
    PrepareFrame();
    m_nStep = 1;
    m_hoverHandle = m_dragHandle = PICLIB_NONE;
    // The first move in the frame tracks from wherever the pointer is.
    m_dragPoint = CPoint(INT_MIN / 2, INT_MIN / 2);
}

int CTPicLib::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_nStep == 1) {
        OnAdjustDialog();
        return 1;
    }
    if (!HasOperated()) return CTKSTool::OnRButtonDown(flags, pt);
    EnterAdjusting();
    OnMouseMove(flags, pt);
    return 1;
}

int CTPicLib::OnShiftDown() {
    if (m_nStep == 1 && m_pPiece && !m_shiftHeld) m_makeComponent = !m_makeComponent;
    m_shiftHeld = 1;
    return 1;
}

int CTPicLib::OnShiftUp() {
    m_shiftHeld = 0;
    return 1;
}

void CTPicLib::Cancel() {
    CTKSTool::Cancel();
    RedrawToolGraphics();
}

int CTPicLib::UndoStep() {
    Reset();
    RedrawToolGraphics();
    return 1;
}

int CTPicLib::CanUndoStep() {
    if (m_nStep == 1) return 1;
    return HasOperated() || m_bBoxPick ? 1 : 0;
}

// ---- finishing.

void CTPicLib::FinishDrafting() {
    CGStyle* style = GetStyle();
    for (std::size_t i = 0; i < m_drTexts.size(); ++i) {
        m_drTexts[i]->SetTextAttributes(m_curTextPositions[i], m_curTexts[i], m_curTextFonts[i]);
        style->UpdateCtrlPoint(m_drTexts[i]);
    }
    for (int i = 0; i < static_cast<int>(m_drElements.size()); ++i) {
        SetElementNodes(i, -1, m_curNodePoints[i]);
        style->UpdateCtrlPoint(m_drElements[static_cast<std::size_t>(i)]);
    }
}

void CTPicLib::FinishPiece() {
    CGPattern* piece = m_pPiece;
    const int sizes = GetStyle()->GetSizeCount();
    // Every size's new positions first, from the model as it stands.
    std::vector<std::vector<CPoint>> textAt(static_cast<std::size_t>(sizes));
    std::vector<CPointListArray> nodesAt(static_cast<std::size_t>(sizes));
    for (int k = 0; k < sizes; ++k) {
        if (k == m_sizeIndex) continue;
        TransformTextsInSize(k, &textAt[static_cast<std::size_t>(k)]);
        if (m_makeComponent) continue;
        CPointListArray before;
        for (int i = 0; i < static_cast<int>(m_pieceElements.size()); ++i) before.Add(ElementNodePositions(i, k));
        TransformPolylines(before, &nodesAt[static_cast<std::size_t>(k)]);
    }
    for (std::size_t i = 0; i < m_pieceTexts.size(); ++i) {
        CGPatternText* text = m_pieceTexts[i];
        CGDPPoint* anchor = nullptr;
        std::vector<std::string> texts;
        LOGFONT font;
        text->GetTextAttributes(&anchor, &texts, &font);
        if (!anchor) continue;
        anchor->SetPos(m_sizeIndex, m_curTextPositions[i].x, m_curTextPositions[i].y);
        for (int k = 0; k < sizes; ++k)
            if (k != m_sizeIndex) {
                const CPoint p = textAt[static_cast<std::size_t>(k)][i];
                anchor->SetPos(k, p.x, p.y);
            }
        piece->UpdateCtrlPoint(anchor);
        if (static_cast<std::size_t>(m_sizeIndex) < texts.size()) texts[static_cast<std::size_t>(m_sizeIndex)] = m_curTexts[i];
        text->SetTextAttributes(anchor, texts, m_curTextFonts[i]);
    }
    if (m_makeComponent) {
        MakeCraftPicture();
    } else {
        for (int i = 0; i < static_cast<int>(m_pieceElements.size()); ++i) {
            SetElementNodes(i, m_sizeIndex, m_curNodePoints[i]);
            for (int k = 0; k < sizes; ++k)
                if (k != m_sizeIndex) SetElementNodes(i, k, nodesAt[static_cast<std::size_t>(k)][i]);
            if (CGDPLine* line = PicLineOf(m_pieceElements[static_cast<std::size_t>(i)])) piece->UpdateCtrlPoint(line);
            else if (auto* mark = dynamic_cast<CGPointMark*>(m_pieceElements[static_cast<std::size_t>(i)]))
                piece->UpdateCtrlPoint(mark->GetPoint());
        }
        for (CGPPrimitive* p : m_pieceElements) piece->UpdatePrimitive(p, 1);
    }
    for (CGPatternText* text : m_pieceTexts) piece->UpdatePrimitive(text, 1);
    piece->MarkChanged(-1);
}

void CTPicLib::MakeCraftPicture() {
    CGPattern* piece = m_pPiece;
    auto* picture = new CGCraftPicture(piece);
    CGPicturePartList parts;
    for (std::size_t i = 0; i < m_pieceElements.size(); ++i) {
        CGPPrimitive* element = m_pieceElements[i];
        const CPointList& points = m_curPolylines[static_cast<int>(i)];
        if (element->GetKind() == PK_POINT_MARK) {
            parts.AddTail(new CGPicturePart(picture, PICTURE_POINT, g_LineStyle, g_LineKind, points, 0, 0));
        } else if (CGDPLine* line = PicLineOf(element)) {
            AddLineParts(static_cast<int>(i), line, picture, &parts);
        }
        piece->DeletePrimitive(-1, element);
    }
    m_pieceElements.clear();
    picture->SetParts(parts);
    piece->AddPrimitive(picture);
    piece->AddToSize(-1, picture);
}

void CTPicLib::AddLineParts(int index, CGDPLine* line, CGCraftPicture* picture, CGPicturePartList* parts) const {
    int style = 1, variant = 0, height = 0, step = 0;
    line->GetDecoration(&style, &variant, &height, &step);
    if (style != 1) {
        // A decorated line becomes one polyline part: its decoration along the moved line.
        CPointList drawn;
        BuildMovedLine(index, m_curPolylines[index], &drawn);
        parts->AddTail(
            new CGPicturePart(picture, PICTURE_POLYLINE, line->GetLineType(), line->GetLineWidth(), drawn, 0, 0));
        return;
    }
    // A plain line: one part per segment, of the outline kind its segment
    // type draws. The moved polyline is cut at the segment joints and each
    // piece goes to the segment it now lies along; a frame that stretched the
    // line unevenly bends a spline away from the one through its moved nodes,
    // so its key points are fitted afresh along the piece.
    const std::vector<CGDPLine::CSegment> segments = line->GetSegments();
    CPointListArray before, after;
    std::vector<CPointList> nodes(segments.size());
    CPointList joints;
    for (std::size_t k = 0; k < segments.size(); ++k) {
        CPointList polyline;
        line->BuildSegment(segments[k].type, m_sizeIndex, segments[k].nodes, &polyline);
        before.Add(polyline);
        CtrlPointsToPoints(m_sizeIndex, segments[k].nodes, &nodes[k]);
        if (k + 1 < segments.size() && !nodes[k].IsEmpty()) joints.AddTail(MapPoint(nodes[k].GetTail()));
    }
    // Matched where the frame put the segments: a moved group lies nowhere
    // near the segments where they were.
    TransformPolylines(before, &after);
    CPointList moved = m_curPolylines[index];
    RemoveDuplicatePointsOpen(moved);
    CPointListArray pieces;
    SplitPolylineAtPoints(moved, joints, pieces);
    const int u = StyleUnitsPerMM();
    for (int i = 0; i < pieces.GetSize(); ++i) {
        const CPointList& piece = pieces[i];
        if (piece.GetCount() < 2) continue;
        const int k = FindNearestPolyline(piece, after);
        if (k < 0) {
            parts->AddTail(
                new CGPicturePart(picture, PICTURE_POLYLINE, line->GetLineType(), line->GetLineWidth(), piece, 0, 0));
            continue;
        }
        const auto at = static_cast<std::size_t>(k);
        int kind = PICTURE_POLYLINE, keyType = SEG_STRAIGHT;
        switch (segments[at].type) {
        case SEG_SPLINE:
        case SEG_SPLINE_NATURAL:
        case SEG_ARC: kind = PICTURE_OPEN_SPLINE, keyType = SEG_SPLINE; break;
        case SEG_CLOSED_SPLINE:
        case SEG_CIRCLE: kind = PICTURE_CLOSED_SPLINE, keyType = SEG_CLOSED_SPLINE; break;
        case SEG_POLYGON: kind = PICTURE_CLOSED_POLYLINE, keyType = SEG_POLYGON; break;
        default: break;
        }
        CPointList keys;
        FitSegmentPoints(u, nodes[at], before[k], keyType, piece, &keys);
        if (keys.IsEmpty()) continue;
        parts->AddTail(new CGPicturePart(picture, kind, line->GetLineType(), line->GetLineWidth(), keys, 0, 0));
    }
}

void CTPicLib::FitSegmentPoints(int u, const CPointList& nodes, const CPointList& before, int type,
                                const CPointList& piece, CPointList* out) const {
    out->RemoveAll();
    if (nodes.IsEmpty() || piece.IsEmpty()) return;
    // Where the frame left the segment as it ran, its own nodes stay.
    if (MaxDeviationBetween(piece, before) < u * 0.1) {
        *out = nodes;
        return;
    }
    switch (type) {
    case SEG_SPLINE:
    case SEG_CLOSED_SPLINE: {
        // Seeded with the piece's ends and the moved nodes it passes through.
        CPointList mapped, samples = piece;
        for (const CPoint& p : nodes) mapped.AddTail(MapPoint(p));
        FilterPolylinePoints(samples, mapped, out);
        // A part draws an open spline with natural ends: fitted for that curve.
        const int natural = type == SEG_SPLINE ? 1 : 0;
        if (!FitSplineKeyPointsEx(u, samples, *out, u * 0.05, u * 0.05, 0, CPoint(), 0, CPoint(), natural, 0))
            *out = samples;
        break;
    }
    case SEG_STRAIGHT:
    case SEG_POLYGON: *out = piece; break;
    default: break;
    }
}

CGDPLine* CTPicLib::OperatedLine(int index) const {
    const auto k = static_cast<std::size_t>(index);
    if (m_pPiece) return k < m_pieceElements.size() ? PicLineOf(m_pieceElements[k]) : nullptr;
    return k < m_drElements.size() ? dynamic_cast<CGDPLine*>(m_drElements[k]) : nullptr;
}

void CTPicLib::BuildMovedLine(int index, const CPointList& plain, CPointList* out) const {
    int style = DECO_PLAIN, variant = 0, height = 0, step = 0;
    const CGDPLine* line = OperatedLine(index);
    if (line) line->GetDecoration(&style, &variant, &height, &step);
    if (style == DECO_PLAIN || plain.GetCount() < 2) {
        *out = plain;
        return;
    }
    // The routine the line decorates itself with, along where it now runs:
    // mapping the drawn decoration would stretch its motif with the frame.
    BuildDecorationPolyline(style, variant, height, step, StyleUnitsPerMM(), plain, out);
}

void CTPicLib::Finish() {
    if (m_nStep != 1 || !GetStyle()) return;
    // An import pushed the entry already.
    if (m_imported) m_imported = 0;
    else SaveUndo();
    if (m_pPiece) FinishPiece();
    else FinishDrafting();
    CTKSTool::Finish();
    Reset();
    Redraw();
}

// ---- the frame commands.

void CTPicLib::SaveLibrary(const std::string& path) {
    if (m_nStep != 1) return;
    CCraftLibrary library;
    library.unitsPerMM = StyleUnitsPerMM();
    // Texts first, as the model holds them (the frame's move is not written).
    for (int i = 0; i < static_cast<int>(m_origTextPositions.size()); ++i) {
        const auto k = static_cast<std::size_t>(i);
        CCraftLibElement e;
        e.kind = CCraftLibElement::kText;
        e.position = m_origTextPositions[k];
        e.text = m_origTexts[k];
        if (m_pPiece) {
            CGDPPoint* anchor = nullptr;
            std::vector<std::string> texts;
            m_pieceTexts[k]->GetTextAttributes(&anchor, &texts, &e.font);
            e.colour = g_LineColor;
        } else {
            CPoint at;
            std::string text;
            m_drTexts[k]->GetTextAttributes(&at, &text, &e.font);
            e.colour = m_drTexts[k]->GetColor();
            e.visible = m_drTexts[k]->IsVisible();
        }
        library.elements.push_back(e);
    }
    std::vector<CPointList> polylines;
    const int n = m_pPiece ? static_cast<int>(m_pieceElements.size()) : static_cast<int>(m_drElements.size());
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        CGDPPrimitive* element = m_pPiece ? nullptr : m_drElements[k];
        if (m_pPiece) {
            if (auto* mark = dynamic_cast<CGPointMark*>(m_pieceElements[k])) element = mark->GetPoint();
            else element = PicLineOf(m_pieceElements[k]);
        }
        CCraftLibElement e;
        CPointList polyline;
        if (auto* point = dynamic_cast<CGDPPoint*>(element)) {
            e.kind = CCraftLibElement::kPoint;
            e.position = point->GetPos(m_sizeIndex);
            polyline.AddTail(e.position);
        } else if (auto* line = dynamic_cast<CGDPLine*>(element)) {
            e.kind = CCraftLibElement::kLine;
            e.lineType = line->GetLineType();
            e.lineWidth = line->GetLineWidth();
            line->GetDecoration(&e.decoration[0], &e.decoration[1], &e.decoration[2], &e.decoration[3]);
            e.closed = line->IsClosed();
            for (const CGDPLine::CSegment& segment : line->GetSegments()) {
                CCraftLibSegment stored;
                stored.type = segment.type;
                for (const CGDCtrlPoint* node : segment.nodes)
                    if (node->m_pPoint) stored.points.push_back(node->m_pPoint->GetPos(m_sizeIndex));
                e.segments.push_back(stored);
            }
            if (e.decoration[0] == 1) line->BuildSizePolyline(m_sizeIndex, &polyline);
            else line->GetSizePolyline(m_sizeIndex, &polyline);
        } else {
            continue;
        }
        polylines.push_back(polyline);
        library.elements.push_back(e);
    }
    bool any = false;
    for (const CPointList& polyline : polylines) {
        if (polyline.IsEmpty()) continue;
        const CRect r = BoundingRectOfPoints(polyline);
        library.bounds = any ? CRect(std::min(library.bounds.left, r.left), std::min(library.bounds.top, r.top),
                                     std::max(library.bounds.right, r.right), std::max(library.bounds.bottom, r.bottom))
                             : r;
        any = true;
    }
    library.previews = MakeCraftPreviews(polylines, library.bounds);
    std::string error;
    if (!SaveCraftLibrary(path, library, &error))
        VLMessageBox(error, MB_OK | MB_ICONERROR, LoadResString(IDS_FILE_ERROR_CAPTION));
}

bool CTPicLib::CopyLayout(CSize* size, CViewTransform* view) const {
    bool any = false;
    CRect e;
    auto unite = [&](const CRect& r) {
        e = any ? CRect(std::min(e.left, r.left), std::min(e.top, r.top), std::max(e.right, r.right),
                        std::max(e.bottom, r.bottom))
                : r;
        any = true;
    };
    for (int i = 0; i < m_curPolylines.GetSize(); ++i) {
        CPointList drawn;
        BuildMovedLine(i, m_curPolylines[i], &drawn);
        if (!drawn.IsEmpty()) unite(PointListExtent(drawn));
    }
    for (int i = 0; i < static_cast<int>(m_origTextPositions.size()); ++i) {
        CPoint b[4];
        TextBoxCorners(i, m_sizeIndex, b);
        for (CPoint& c : b) c = MapPoint(c);
        unite(RectFromPoints(b[0].x, b[0].y, b[2].x, b[2].y));
    }
    if (!any) return false;
    const CPoint s0 = FromFrame(CPoint(e.left, e.top)), s1 = FromFrame(CPoint(e.right, e.bottom));
    int w = std::max(1, std::abs(s1.x - s0.x)), h = std::max(1, std::abs(s1.y - s0.y));
    // A zoomed-in copy is scaled down to a size a bitmap can have.
    const double shrink = std::max(1.0, std::max(w, h) / static_cast<double>(kMaxCopyBitmapSide));
    w = std::max(1, static_cast<int>(w / shrink));
    h = std::max(1, static_cast<int>(h / shrink));
    // The group fills the bitmap along its longer direction; a one-pixel side divides by nothing.
    double k = std::max(e.Width() / std::max(1.0, w - 1.0), e.Height() / std::max(1.0, h - 1.0));
    if (k <= 0.0) k = 1.0;
    *size = CSize(w, h);
    *view = CViewTransform(k, CPoint(e.left, e.top));
    return true;
}

void CTPicLib::DrawCopy(CDC* dc, const CViewTransform& view) const {
    auto pixel = [&](CPoint p) {
        const CDPoint d = view.ModelToScreenD(p);
        return CPoint(static_cast<int>(std::lround(d.x)), static_cast<int>(std::lround(d.y)));
    };
    const int n = m_curPolylines.GetSize();
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        CPointList polyline;
        BuildMovedLine(i, m_curPolylines[i], &polyline);
        if (polyline.IsEmpty()) continue;
        CGDPPrimitive* element = m_pPiece ? nullptr : m_drElements[k];
        CGDPLine* line = OperatedLine(i);
        if (polyline.GetCount() == 1 && !line) {
            // Design points keep their colour; point marks take the current one.
            const COLORREF colour = element ? element->GetColor() : g_LineColor;
            CPen pen(PS_SOLID, 1, colour);
            CBrush brush(colour);
            CPen* oldPen = dc->SelectObject(&pen);
            CBrush* oldBrush = dc->SelectObject(&brush);
            const CPoint c = pixel(polyline.GetHead());
            dc->Ellipse(c.x - g_PointDotSize, c.y - g_PointDotSize, c.x + g_PointDotSize + 1, c.y + g_PointDotSize + 1);
            dc->SelectObject(oldBrush);
            dc->SelectObject(oldPen);
            continue;
        }
        std::vector<CPoint> points;
        for (POSITION pos = polyline.GetHeadPosition(); pos;) points.push_back(pixel(polyline.GetNext(pos)));
        CPen pen(line ? line->GetLineType() : PS_SOLID, line ? line->GetLineWidth() : 1, line ? line->GetColor() : g_LineColor);
        CPen* old = dc->SelectObject(&pen);
        dc->Polyline(points.data(), static_cast<int>(points.size()));
        dc->SelectObject(old);
    }
    for (std::size_t i = 0; i < m_curTextPositions.size(); ++i)
        DrawMultilineText(dc, m_curTextPositions[i].x, m_curTextPositions[i].y, m_curTextFonts[i], m_curTexts[i],
                          g_LineColor, view);
}

void CTPicLib::CopyBitmap() {
    const CBitmapCopier& copier = BitmapCopier();
    CSize size;
    CViewTransform view;
    if (m_nStep != 1 || !CopyLayout(&size, &view)) return;
    if (!copier) {
        SetPrompt(kPromptNotAvailable);
        return;
    }
    copier(size.cx, size.cy, g_ViewBackColor, [&](CDC* dc) { DrawCopy(dc, view); });
}

int CTPicLib::ImportLibrary(CPoint dropPixels) {
    // The library chooser opens in the last library's folder.
    CCraftPictureLibDlg dlg;
    dlg.m_strResultPath = g_PictureLibraryPath;
    if (dlg.DoModal() != IDOK || dlg.m_strResultPath.empty()) return 0;
    g_PictureLibraryPath = dlg.m_strResultPath;
    return ImportLibraryFile(g_PictureLibraryPath, dropPixels);
}

int CTPicLib::ImportLibraryFile(const std::string& path, CPoint dropPixels) {
    CGStyle* style = GetStyle();
    if (!style) return 0;
    // A file that cannot be opened or read names itself and says why
    // (missing, a folder, no permission, a disk error); the style is not touched.
    std::vector<BYTE> bytes;
    CFileException error(CFileException::none, path);
    try {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::typeBinary, &error)) throw error;
        BYTE buffer[4096];
        for (UINT n; (n = file.Read(buffer, sizeof buffer)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
    } catch (const CFileException& e) {
        LogFileFailure(e);
        VLMessageBox(FileFailureUiText(e), MB_OK | MB_ICONERROR, LoadResString(IDS_FILE_ERROR_CAPTION));
        return 0;
    }
    CCraftLibrary library;
    const ECraftLibraryRead read = ReadCraftLibrary(bytes.data(), bytes.size(), &library);
    if (read == ECraftLibraryRead::kDamaged)
        VLMessageBox(LoadResString(IDS_READ_ENDS_EARLY), MB_OK | MB_ICONERROR, LoadResString(IDS_FILE_ERROR_CAPTION));
    if (read != ECraftLibraryRead::kRead) return 0;
    // The whole file is read: only now does the model change.
    SaveUndo();
    m_imported = 1;
    m_sizeIndex = style->GetBaseSizeIndex();
    const int upmm = style->GetUnitsPerMM();
    const CPoint drop = ToFrame(dropPixels);
    CGPattern* piece = m_pPiece;
    auto place = [&](CPoint stored) { return PlaceCraftPoint(library, upmm, drop, stored); };
    auto newPoint = [&](CPoint at) {
        auto* point = piece ? new CGDPPoint(piece, g_LineColor, 1) : new CGDPPoint(style, g_LineColor, 1);
        point->SetPos(-1, at.x, at.y);
        if (piece) piece->AddCtrlPoint(point);
        else style->AddCtrlPoint(point);
        return point;
    };
    for (const CCraftLibElement& e : library.elements) {
        if (e.kind == CCraftLibElement::kPoint) {
            CGDPPoint* point = newPoint(place(e.position));
            if (!piece) {
                m_drElements.push_back(point);
                continue;
            }
            auto* mark = new CGPointMark(piece);
            mark->SetPoint(point);
            piece->AddPrimitive(mark);
            piece->AddToSize(-1, mark);
            m_pieceElements.push_back(mark);
        } else if (e.kind == CCraftLibElement::kLine) {
            CGDCtrlPointList nodes;
            for (const CCraftLibSegment& segment : e.segments) {
                CPointList points;
                for (const CPoint& p : segment.points) points.AddTail(place(p));
                CGDCtrlPointList part;
                BuildCtrlPoints(m_sizeIndex, piece, points, segment.type, &part);
                for (CGDCtrlPoint* node : part) nodes.AddTail(node);
            }
            MergeDuplicateNodes(&nodes);
            if (nodes.GetCount() < 2) {
                for (CGDCtrlPoint* node : nodes) delete node;
                continue;
            }
            auto* line = piece ? new CGDPLine(piece, g_LineColor, 1) : new CGDPLine(style, g_LineColor, 1);
            line->SetNodes(nodes);
            line->SetLineType(e.lineType);
            line->SetLineWidth(e.lineWidth);
            line->SetDecoration(e.decoration[0], e.decoration[1], e.decoration[2], e.decoration[3]);
            line->SetClosed(e.closed);
            if (!piece) {
                style->AddCtrlPoint(line);
                m_drElements.push_back(line);
                continue;
            }
            piece->AddCtrlPoint(line);
            auto* curve = new CGAssistantCurve(piece, line);
            piece->AddPrimitive(curve);
            piece->AddToSize(-1, curve);
            for (int s = 0; s < style->GetSizeCount(); ++s) curve->Rebuild(s);
            m_pieceElements.push_back(curve);
        } else if (e.kind == CCraftLibElement::kText) {
            const CPoint at = place(e.position);
            const LOGFONT font = PlaceCraftFont(library, upmm, e.font);
            if (!piece) {
                auto* text = new CGDPText(style, e.colour, e.visible);
                text->SetTextAttributes(at, e.text, font);
                style->AddCtrlPoint(text);
                ToggleDraftText(text);
                continue;
            }
            CGDPPoint* anchor = newPoint(at);
            CGPatternText* text = CGPatternText::CGPatternTextFromParams(piece, anchor, font, e.text);
            piece->AddPrimitive(text);
            piece->AddToSize(-1, text);
            TogglePieceText(text);
        }
    }
    TakeSnapshots();
    if (!HasOperated()) {
        // A library of nothing placeable: the entry goes again.
        m_imported = 0;
        RollBack();
        return 0;
    }
    return 1;
}

void CTPicLib::TakeSnapshots() {
    m_origPolylines.RemoveAll();
    const int n = m_pPiece ? static_cast<int>(m_pieceElements.size()) : static_cast<int>(m_drElements.size());
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        CPointList polyline;
        if (!m_pPiece) {
            if (auto* point = dynamic_cast<CGDPPoint*>(m_drElements[k])) polyline.AddTail(point->GetPos(m_sizeIndex));
            else if (auto* line = dynamic_cast<CGDPLine*>(m_drElements[k])) line->BuildSizePolyline(m_sizeIndex, &polyline);
        } else if (auto* mark = dynamic_cast<CGPointMark*>(m_pieceElements[k])) {
            polyline.AddTail(mark->GetPoint()->GetPos(m_sizeIndex));
        } else if (auto* curve = dynamic_cast<CGAssistantCurve*>(m_pieceElements[k])) {
            curve->GetPolyline(m_sizeIndex, &polyline);
        }
        m_origPolylines.Add(polyline);
    }
}

// ---- drawing.

void CTPicLib::Draw(CDC* dc) {
    CTKSTool::Draw(dc);
    if (m_nStep == 0 && !m_started) m_sizeIndex = StyleBaseSize();
    const bool adjusting = m_nStep == 1;
    const COLORREF colour = adjusting ? g_MarkColor2 : g_MarkColor1;
    const CPointListArray& polylines = adjusting ? m_curPolylines : m_origPolylines;
    for (int i = 0; i < polylines.GetSize(); ++i) {
        CPointList polyline;
        BuildMovedLine(i, polylines[i], &polyline);
        if (polyline.GetCount() == 1)
            DrawDotMark(m_pPiece, dc, polyline.GetHead().x, polyline.GetHead().y, colour, g_PointDotSize);
        else DrawPointList(m_pPiece, dc, polyline, 0, g_LineThickness + 1.0F, colour);
    }
    // The texts themselves, where they stood or where the frame puts them.
    if (CGStyle* style = GetStyle()) {
        const std::vector<CPoint>& positions = adjusting ? m_curTextPositions : m_origTextPositions;
        const std::vector<std::string>& texts = adjusting ? m_curTexts : m_origTexts;
        const std::vector<LOGFONT>& fonts = adjusting ? m_curTextFonts : m_origTextFonts;
        const CPlacement placement = m_pPiece ? m_pPiece->GetPlacement() : CPlacement();
        const CViewTransform view = m_pPiece ? m_pPiece->GetPlacedView(style->GetViewScale()) : style->GetViewport();
        for (std::size_t i = 0; i < positions.size() && i < texts.size() && i < fonts.size(); ++i) {
            const CPoint at = placement.Turn(positions[i]);
            DrawMultilineText(dc, at.x, at.y, fonts[i], texts[i], colour, view);
        }
    }
    if (adjusting) {
        DrawFrame(dc);
        DrawCursorTexts(dc);
    }
}
