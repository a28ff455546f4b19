// The horizontal and vertical correction tool: the first pick and the
// hand-over, the chaining of lines, the correction itself and the drafting
// variant. The piece variant is in VHAdjustPiece.cpp.
#include "tools/editing/VHAdjust.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/RectMapping.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPPrimitive.h"
#include "model/piece/GPattern.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"

#include <algorithm>

namespace {

constexpr int kChainToleranceMM = 5;
constexpr int kLineKinds = 2;
constexpr int kPieceLineKinds = int(PK_MASK_BORDERS) | int(PK_ASSISTANT_CURVE);

bool Holds(const CDesignPointList& list, const CGDPPoint* p) {
    return std::find(list.begin(), list.end(), p) != list.end();
}

void AddOnce(CDesignPointList* list, CGDPPoint* p) {
    if (p && !Holds(*list, p)) list->push_back(p);
}

int BaseSize() {
    CGStyle* style = CTKSTool::GetStyle();
    return style ? style->GetBaseSizeIndex() : 0;
}

// A position in the frame the correction works in: the work area for a piece.
CPoint WorkPos(const CGPattern* piece, const CGDPPoint* point, int size) {
    const CPoint p = point->GetPos(size);
    return piece ? PatternToWorkPoint(piece, p.x, p.y) : p;
}

void SetWorkPos(const CGPattern* piece, CGDPPoint* point, int size, CPoint work) {
    const CPoint p = piece ? WorkToPatternPoint(piece, work.x, work.y) : work;
    point->SetPos(size, p.x, p.y);
}

}  // namespace

// ---------------------------------------------------------------- CTVHAdjust

CTVHAdjust::CTVHAdjust() {
    CTVHAdjust::Reset();
}

void CTVHAdjust::Reset() {
    ReleaseHelper();
    m_bShiftLatch = 0;
    m_bShiftReleased = 1;
    m_nSize = -1;
    m_pPiece = nullptr;
    m_pDialog = nullptr;
    CTKSTool::Reset();
}

void CTVHAdjust::SetCursorByMode() const {
    SetCursorId(m_bVertical ? kCursorVHAdjustVertical : kCursorVHAdjustHorizontal);
}

int CTVHAdjust::OnShiftDown() {
    if (CTVHAdjust* variant = Variant()) return variant->OnShiftDown();
    m_bShiftReleased = 0;
    if (m_bShiftLatch) return 0;
    m_bShiftLatch = 1;
    m_bVertical = m_bVertical ? 0 : 1;
    if (auto* owner = dynamic_cast<CTVHAdjust*>(GetOwner())) owner->m_bVertical = m_bVertical;
    OnMouseMove(0, m_ptLast);
    return 1;
}

int CTVHAdjust::OnShiftUp() {
    if (CTVHAdjust* variant = Variant()) return variant->OnShiftUp();
    m_bShiftLatch = 0;
    if (m_bShiftReleased) return 0;
    m_bShiftReleased = 1;
    return 1;
}

int CTVHAdjust::OnMouseMove(UINT flags, CPoint pt) {
    SetPrompt(kPromptVHAdjust);
    if (CTVHAdjust* variant = Variant()) return variant->OnMouseMove(flags, pt);
    SetCursorByMode();
    m_ptLast = pt;
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
    state.m_nElementKinds = kLineKinds;
    state.m_nPieceKinds = kPieceLineKinds;
    state.m_nSizeFilter = m_nSize;
    state.m_pPieceFilter = m_pPiece;
    if (m_bBoxPick) {
        state.m_nDetailMask = PD_ELEMENT | PD_PIECE_ELEMENT | PD_SEGMENTS;
        if (state.m_nSizeFilter < 0) state.m_nSizeFilter = BaseSize();
    } else {
        state.m_nDetailMask = PD_ELEMENT | PD_PIECE_ELEMENT | PD_SEGMENTS | PD_BORDER_GRADING | PD_BORDER_OTHER;
    }
    const int found = CTKSTool::OnMouseMove(flags, pt);
    RedrawToolGraphics();
    return found;
}

CTVHAdjust* CTVHAdjust::TakeOver(const char* className, bool boxed) {
    auto* variant = dynamic_cast<CTVHAdjust*>(FindSubTool(className));
    if (!variant || variant == this) return nullptr;
    variant->Deactivate();
    variant->Activate();
    variant->SetOwner(this);
    SetHelper(variant);
    variant->m_bVertical = m_bVertical;
    if (className == std::string_view(kVHAdjustDraftClass)) {
        variant->m_pPiece = nullptr;
        variant->m_nSize = BaseSize();
    } else {
        variant->m_pPiece = m_pPiece;
        variant->m_nSize = m_nSize;
    }
    if (boxed) {
        variant->m_bBoxPick = 1;
        variant->m_ptBoxStart = m_ptBoxStart;
        variant->m_ptBoxEnd = m_ptBoxEnd;
    }
    return variant;
}

int CTVHAdjust::OnLButtonDown(UINT flags, CPoint pt) {
    if (CTVHAdjust* variant = Variant()) return variant->OnLButtonDown(flags, pt);
    OnMouseMove(flags, pt);
    const int kind = m_PickState.m_Pick.m_nKind;
    int result = 0;
    if (kind == PICK_ELEMENT || kind == PICK_PIECE_ELEMENT || kind == PICK_CTRL_POINT) {
        if (CTVHAdjust* variant = TakeOver(kind == PICK_ELEMENT ? kVHAdjustDraftClass : kVHAdjustPieceClass, false))
            result = variant->OnLButtonDown(flags, pt);
    } else if (!m_bBoxPick) {
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = pt;
        result = 1;
    }
    Redraw();
    return result;
}

int CTVHAdjust::OnLButtonUp(UINT flags, CPoint pt) {
    if (CTVHAdjust* variant = Variant()) return variant->OnLButtonUp(flags, pt);
    OnMouseMove(flags, pt);
    int result = 0;
    if (m_bBoxPick) {
        const char* className = nullptr;
        if (!m_BoxElements.empty()) className = kVHAdjustDraftClass;
        else if (!m_BoxPrimitives.empty() || !m_BoxSegments.empty()) className = kVHAdjustPieceClass;
        if (className) {
            if (CTVHAdjust* variant = TakeOver(className, true)) {
                // The variant collects the box by its own filter.
                m_bBoxPick = 0;
                result = variant->OnLButtonUp(flags, pt);
            }
        }
    }
    m_bBoxPick = 0;
    Redraw();
    return result;
}

int CTVHAdjust::OnRButtonDown(UINT flags, CPoint pt) {
    if (CTVHAdjust* variant = Variant()) return variant->OnRButtonDown(flags, pt);
    return CTKSTool::OnRButtonDown(flags, pt);
}

int CTVHAdjust::OnRButtonUp(UINT flags, CPoint pt) {
    if (CTVHAdjust* variant = Variant()) return variant->OnRButtonUp(flags, pt);
    return 1;
}

void CTVHAdjust::Cancel() {
    if (CTVHAdjust* variant = Variant()) {
        variant->Cancel();
        return;
    }
    CTKSTool::Cancel();
    Redraw();
}

int CTVHAdjust::UndoStep() {
    if (CTVHAdjust* variant = Variant()) return variant->UndoStep();
    Cancel();
    return 1;
}

int CTVHAdjust::CanUndoStep() {
    if (CTVHAdjust* variant = Variant()) return variant->CanUndoStep();
    return m_nStep > 0 || m_bBoxPick ? 1 : 0;
}

void CTVHAdjust::Draw(CDC* dc) {
    if (CTVHAdjust* variant = Variant()) {
        variant->Draw(dc);
        return;
    }
    // Over a border the segment a click chooses stands out, not the whole
    // closed outline the base would light.
    if (!m_bBoxPick && DrawPickedBorderSegment(dc, PK_BORDER, ToolLineWidth())) return;
    // A box lights what its release hands over; the box pick collects the
    // drafting elements, or when there are none the piece's parts, alone.
    CTKSTool::Draw(dc);
}

CDesignPointList CTVHAdjust::LinePoints(const CGDPLine* line) {
    CDesignPointList out;
    if (!line) return out;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    int i = 0;
    const int n = nodes.GetCount();
    for (CGDCtrlPoint* node : nodes) {
        // The last node's design point ends the list, so that the chain's
        // ends are the line's ends and never a tangent handle.
        if (++i == n) {
            AddOnce(&out, node->m_pStartTangent);
            AddOnce(&out, node->m_pEndTangent);
            AddOnce(&out, node->m_pPoint);
        } else {
            AddOnce(&out, node->m_pPoint);
            AddOnce(&out, node->m_pStartTangent);
            AddOnce(&out, node->m_pEndTangent);
        }
    }
    return out;
}

int CTVHAdjust::RunCorrectDialog(const CDesignPointList& chain, CPoint cursor, CHVCorrectDlg* dlg) {
    const int base = BaseSize();
    const CPoint a = chain.front()->GetPos(base), b = chain.back()->GetPos(base);
    dlg->m_nPointCount = static_cast<int>(chain.size());
    dlg->m_pFirstEnd = chain.front();
    dlg->m_pLastEnd = chain.back();
    // The end nearer the right click moves; at equal distances the last one.
    dlg->m_pFixedEnd = PointDistance(cursor, a) < PointDistance(cursor, b) ? chain.back() : chain.front();
    m_pDialog = dlg;
    const int result = dlg->DoModal();
    m_pDialog = nullptr;
    return result;
}

void CTVHAdjust::DrawMovingEnds(CDC* dc) const {
    if (!m_pDialog) return;
    const int size = m_nSize >= 0 ? m_nSize : BaseSize();
    auto mark = [&](const CGDPPrimitive* end) {
        auto* point = dynamic_cast<const CGDPPoint*>(end);
        if (!point || size >= point->GetPosCount()) return;
        const CPoint at = point->GetPos(size);
        DrawPointMark(m_pPiece, dc, at.x, at.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
    };
    if (m_pDialog->m_nEnds == 0) {
        mark(m_pDialog->MovingEnd());
    } else {
        mark(m_pDialog->m_pFirstEnd);
        mark(m_pDialog->m_pLastEnd);
    }
}

void CTVHAdjust::ChainPoints(int size, std::vector<CDesignPointList>* lists, CDesignPointList* chain,
                             CDesignPointList* others) {
    chain->clear();
    others->clear();
    if (lists->empty()) return;
    CGStyle* style = GetStyle();
    const double tolerance = (style ? style->GetUnitsPerMM() : 100) * static_cast<double>(kChainToleranceMM);
    auto pos = [size](const CGDPPoint* p) { return p->GetPos(size); };
    auto near = [&](const CGDPPoint* a, const CGDPPoint* b) {
        double exact = 0.0;
        PointDistanceEx(pos(a), pos(b), exact);
        return exact < tolerance;
    };
    *chain = lists->front();
    lists->erase(lists->begin());
    bool joined = !chain->empty();
    while (joined) {
        joined = false;
        const CGDPPoint* head = chain->front();
        const CGDPPoint* tail = chain->back();
        for (auto it = lists->begin(); it != lists->end(); ++it) {
            CDesignPointList& list = *it;
            if (list.empty()) continue;
            CDesignPointList add;
            bool front = false;
            if (near(list.back(), head)) {
                add = list;
                front = true;
            } else if (near(list.front(), head)) {
                add.assign(list.rbegin(), list.rend());
                front = true;
            } else if (near(list.front(), tail)) {
                add = list;
            } else if (near(list.back(), tail)) {
                add.assign(list.rbegin(), list.rend());
            } else {
                continue;
            }
            CDesignPointList fresh;
            for (CGDPPoint* p : add)
                if (!Holds(*chain, p) && !Holds(fresh, p)) fresh.push_back(p);
            if (front) chain->insert(chain->begin(), fresh.begin(), fresh.end());
            else chain->insert(chain->end(), fresh.begin(), fresh.end());
            lists->erase(it);
            joined = true;
            break;
        }
    }
    for (const CDesignPointList& list : *lists)
        for (CGDPPoint* p : list)
            if (!Holds(*chain, p)) AddOnce(others, p);
    lists->clear();
}

void CTVHAdjust::MapPointsSimilar(int size, const CDesignPointList& points, CPoint p, CPoint e, CPoint t,
                                  const CGPattern* piece) {
    if (points.empty() || e == p || t == p || t == e) return;
    CPointList positions;
    for (const CGDPPoint* point : points) positions.AddTail(WorkPos(piece, point, size));
    CPointList mapped;
    MapPolylineSimilar(p, e, t, positions, mapped);
    POSITION at = mapped.GetHeadPosition();
    for (CGDPPoint* point : points) {
        if (!at) break;
        SetWorkPos(piece, point, size, mapped.GetNext(at));
    }
}

void CTVHAdjust::CorrectChain(int vertical, int mode, CGDPPoint* fixed, const CDesignPointList& chain,
                              const CDesignPointList& others) const {
    if (chain.size() < 2) return;
    CGStyle* style = GetStyle();
    if (!style) return;
    const int sizes = style->GetSizeCount();
    const int base = style->GetBaseSizeIndex();
    const CGPattern* piece = m_pPiece;
    CGDPPoint* first = chain.front();
    CGDPPoint* last = chain.back();
    std::vector<CPoint> startFirst(static_cast<std::size_t>(sizes)), startLast(static_cast<std::size_t>(sizes));
    for (int s = 0; s < sizes; ++s) {
        startFirst[static_cast<std::size_t>(s)] = WorkPos(piece, first, s);
        startLast[static_cast<std::size_t>(s)] = WorkPos(piece, last, s);
    }
    const int fromSize = piece ? 0 : base;
    const int toSize = piece ? sizes - 1 : base;
    for (CGDPPoint* end : {first, last}) {
        if (end == fixed) continue;
        for (int s = fromSize; s <= toSize; ++s) {
            const auto i = static_cast<std::size_t>(s);
            CPoint p;
            if (fixed) p = WorkPos(piece, fixed, s);
            else Midpoint(startFirst[i].x, startFirst[i].y, startLast[i].x, startLast[i].y, p);
            const CPoint e = WorkPos(piece, end, s);
            if (e == p) continue;
            const CPoint t = vertical ? CPoint(p.x, e.y) : CPoint(e.x, p.y);
            if (mode == 0) SetWorkPos(piece, end, s, t);
            else MapPointsSimilar(s, chain, p, e, t, piece);
        }
    }
    if (chain.size() > 2 && mode == 1 && g_HVCorrectValue3) {
        for (int s = 0; s < sizes; ++s) {
            const CPoint a = WorkPos(piece, first, s), b = WorkPos(piece, last, s);
            if (a == b) continue;
            for (std::size_t k = 1; k + 1 < chain.size(); ++k) {
                CPoint foot;
                FootOnLinePts(a, b, WorkPos(piece, chain[k], base), foot);
                SetWorkPos(piece, chain[k], s, foot);
            }
        }
    }
    if (!piece)
        for (CGDPPoint* p : chain) {
            const CPoint at = p->GetPos(base);
            p->SetPos(-1, at.x, at.y);
        }
    if (others.empty()) return;
    for (int s = 0; s < sizes; ++s) {
        const auto i = static_cast<std::size_t>(s);
        MapPointsSimilar(s, others, startFirst[i], startLast[i], WorkPos(piece, last, s), piece);
        MapPointsSimilar(s, others, startLast[i], startFirst[i], WorkPos(piece, first, s), piece);
    }
}

// ---------------------------------------------------------------- CTVHAdjust_D

CTVHAdjust_D::CTVHAdjust_D() {
    CTVHAdjust_D::Reset();
}

void CTVHAdjust_D::Reset() {
    m_Lines.clear();
    m_pDialog = nullptr;
    CTVHAdjust::Reset();
}

int CTVHAdjust_D::OnMouseMove(UINT flags, CPoint pt) {
    SetPrompt(kPromptVHAdjust);
    SetCursorByMode();
    m_ptLast = pt;
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_DRAFTING;
    state.m_nDetailMask = PD_ELEMENT;
    state.m_nElementKinds = kLineKinds;
    state.m_nSizeFilter = m_nSize;
    state.m_pPieceFilter = nullptr;
    const int found = CTKSTool::OnMouseMove(flags, pt);
    RedrawToolGraphics();
    return found;
}

int CTVHAdjust_D::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind == PICK_ELEMENT) {
        if (auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement)) {
            auto it = std::find(m_Lines.begin(), m_Lines.end(), line);
            if (it != m_Lines.end()) m_Lines.erase(it);
            else m_Lines.push_back(line);
            if (m_Lines.empty()) Reset();
        }
    } else if (!m_bBoxPick) {
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = pt;
    }
    Redraw();
    return 1;
}

int CTVHAdjust_D::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    if (m_bBoxPick)
        for (CGDPPrimitive* element : m_BoxElements)
            if (auto* line = dynamic_cast<CGDPLine*>(element);
                line && std::find(m_Lines.begin(), m_Lines.end(), line) == m_Lines.end())
                m_Lines.push_back(line);
    m_bBoxPick = 0;
    // A box that caught nothing leaves nothing chosen: back to the first pick.
    if (m_Lines.empty()) Reset();
    Redraw();
    return 1;
}

int CTVHAdjust_D::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_Lines.empty()) return CTKSTool::OnRButtonDown(flags, pt);
    m_ptLast = pt;
    Finish();
    return 1;
}

void CTVHAdjust_D::Cancel() {
    Reset();
    Redraw();
}

int CTVHAdjust_D::UndoStep() {
    if (!m_Lines.empty()) m_Lines.pop_back();
    if (m_Lines.empty()) Cancel();
    Redraw();
    return 1;
}

int CTVHAdjust_D::CanUndoStep() {
    return m_nStep > 0 || m_bBoxPick || !m_Lines.empty() ? 1 : 0;
}

void CTVHAdjust_D::Finish() {
    CGStyle* style = GetStyle();
    if (style && !m_Lines.empty()) {
        std::vector<CDesignPointList> lists;
        for (CGDPLine* line : m_Lines) lists.push_back(LinePoints(line));
        CDesignPointList chain, others;
        ChainPoints(m_nSize >= 0 ? m_nSize : style->GetBaseSizeIndex(), &lists, &chain, &others);
        CHVCorrectDlg dlg(this);
        if (!chain.empty() && RunCorrectDialog(chain, style->ScreenToModel(m_ptLast), &dlg) == IDOK) {
            SaveUndo();
            CorrectChain(m_bVertical, dlg.m_nPoints, dlg.m_nEnds == 0 ? static_cast<CGDPPoint*>(dlg.m_pFixedEnd) : nullptr,
                         chain, others);
            for (CGDPLine* line : m_Lines) {
                CGDCtrlPointList nodes;
                line->GetNodes(&nodes);
                for (CGDCtrlPoint* node : nodes)
                    if (node->m_pPoint) style->UpdateCtrlPoint(node->m_pPoint);
            }
            for (CGDPPoint* p : others) style->UpdateCtrlPoint(p);
            CTKSTool::Finish();
        }
    }
    Reset();
    Redraw();
}

void CTVHAdjust_D::Draw(CDC* dc) {
    const int size = m_nSize >= 0 ? m_nSize : BaseSize();
    const float width = ToolLineWidth();
    for (CGDPLine* line : m_Lines) {
        CPointList polyline;
        line->BuildSizePolyline(size, &polyline);
        DrawPointList(nullptr, dc, polyline, 0, width, g_MarkColor1);
    }
    CTKSTool::Draw(dc);
    DrawMovingEnds(dc);
}
