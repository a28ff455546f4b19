// The curve's control-point list, per-size arrays and accessors, change
// propagation to linked curves, placed rectangle and outline roles.
#include "model/piece/GPCurve.h"

#include "model/elements/GElementList.h"
#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"
#include "model/draw/PlotJob.h"
#include "settings/Settings.h"
#include "model/elements/GGradeDataLabel.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "model/piece/GSeamParam.h"
#include "model/piece/PieceLocalMarks.h"
#include "model/elements/GStyle.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>

CGPCurve::CGPCurve(int kind, CGPattern* owner) : CGPPrimitive(kind, owner) {
    const CGStyle* style = GetStyle();
    const int n = style ? style->GetSizeCount() : 0;
    ForEachSizeArray([n](auto& array) { array.resize(static_cast<std::size_t>(n)); });
}

CGPCurve::~CGPCurve() {
    const CGStyle* style = GetStyle();
    // When the whole style goes, no other curve survives to hold a link.
    if (!style || !style->IsDestroying()) {
        for (CGPCtrlPoint* p : m_CtrlPoints) {
            ReleaseSeamLink(p);
            ReleaseStitch(p);
        }
    }
    for (CGPCtrlPoint* p : m_CtrlPoints) delete p;
    m_CtrlPoints.RemoveAll();
}

template <class F>
void CGPCurve::ForEachSizeArray(F f) {
    f(m_Outlines);
    f(m_ScreenValid);
    f(m_ScreenPolylines);
    f(m_ScreenSeamPolylines);
    f(m_ScreenStitchParts);
    f(m_ScreenUnfoldedPolylines);
    f(m_ScreenUnfoldedSeamPolylines);
    f(m_ScreenUnfoldedStitchParts);
    f(m_ScreenKept);
}

const CCurveOutlines& CGPCurve::BuiltAt(std::size_t s) const {
    static const CCurveOutlines none;
    const std::shared_ptr<CCurveOutlines>& p = m_Outlines[s];
    return p ? *p : none;
}

CCurveOutlines& CGPCurve::BuiltForRebuild(std::size_t s) {
    std::shared_ptr<CCurveOutlines>& p = m_Outlines[s];
    if (!p) {
        p = std::make_shared<CCurveOutlines>();
    } else if (p.use_count() != 1) {
        // A copy (for a backup being written) still reads these: this curve
        // takes its own. The copies only ever drop theirs, so a count of one
        // stays one; the fence orders that drop before the writes below.
        p = std::make_shared<CCurveOutlines>(*p);
    }
    std::atomic_thread_fence(std::memory_order_acquire);
    return *p;
}

int CGPCurve::UnitsPerMM() const {
    const CGStyle* style = GetStyle();
    return style ? style->GetUnitsPerMM() : 1;
}

void CGPCurve::RebuildIfChanged(int size) {
    if (ValidSize(size) && IsChanged(size)) Rebuild(size);
}

int CGPCurve::BasicKind() const { return SingleSizeKind(GetKind()); }

// ---- control-point list ------------------------------------------------------------

void CGPCurve::SetCtrlPoints(const CCtrlPointList& points, int notify) {
    const CCtrlPointList old = m_CtrlPoints;
    m_CtrlPoints.RemoveAll();
    m_CtrlPoints.AddTail(points);
    for (CGPCtrlPoint* p : old)
        if (!m_CtrlPoints.Find(p)) RemoveCtrlPoint(p);
    SetModified(-1);
    if (notify && GetPattern()) GetPattern()->RemoveAttachedItems(this);
}

void CGPCurve::CopyCtrlPoints(CCtrlPointList* out) const { *out = m_CtrlPoints; }

void CGPCurve::AddCtrlPointHead(CGPCtrlPoint* point, int notify) {
    m_CtrlPoints.AddHead(point);
    if (notify && GetPattern()) GetPattern()->RemoveAttachedItems(this);
}

void CGPCurve::AddCtrlPointTail(CGPCtrlPoint* point, int notify) {
    m_CtrlPoints.AddTail(point);
    if (notify && GetPattern()) GetPattern()->RemoveAttachedItems(this);
}

POSITION CGPCurve::InsertCtrlPointAfter(POSITION pos, CGPCtrlPoint* point, int notify) {
    const POSITION at = pos ? m_CtrlPoints.InsertAfter(pos, point) : m_CtrlPoints.AddTail(point);
    SetModified(-1);
    if (notify && GetPattern()) GetPattern()->RemoveAttachedItems(this);
    return at;
}

POSITION CGPCurve::InsertCtrlPointBefore(POSITION pos, CGPCtrlPoint* point, int notify) {
    const POSITION at = pos ? m_CtrlPoints.InsertBefore(pos, point) : m_CtrlPoints.AddHead(point);
    SetModified(-1);
    if (notify && GetPattern()) GetPattern()->RemoveAttachedItems(this);
    return at;
}

void CGPCurve::RemoveCtrlPoint(CGPCtrlPoint* point) {
    ReleaseSeamLink(point);
    ReleaseStitch(point);
    if (CGPattern* piece = GetPattern()) {
        piece->DeleteNotchesUsing(point);
        piece->DeleteQuiltLinesUsing(point);
        piece->ClearAssistantEndNotchesAt(point);
    }
    if (POSITION pos = m_CtrlPoints.Find(point)) m_CtrlPoints.RemoveAt(pos);
    delete point;
}

POSITION CGPCurve::FindCtrlPoint(const CGPCtrlPoint* point) const {
    return m_CtrlPoints.Find(const_cast<CGPCtrlPoint*>(point));
}

int CGPCurve::GetCtrlPointIndex(const CGPCtrlPoint* point) const {
    const POSITION pos = FindCtrlPoint(point);
    return pos ? m_CtrlPoints.IndexOf(pos) : -1;
}

CGPCtrlPoint* CGPCurve::GetCtrlPointByIndex(int index) const {
    if (index < 0) return nullptr;
    const POSITION pos = m_CtrlPoints.FindIndex(index);
    return pos ? m_CtrlPoints.GetAt(pos) : nullptr;
}

namespace {
int IsCurvePoint(const CGPCtrlPoint* p) { return p && (p->m_nType == CPT_CURVE || p->m_nType == CPT_FREE_CURVE); }
}  // namespace

int CGPCurve::GetPrevCtrlPointWrapped(const CGPCtrlPoint* point, CGPCtrlPoint** neighbour) const {
    POSITION pos = FindCtrlPoint(point);
    *neighbour = nullptr;
    if (!pos) return 0;
    POSITION prev = CCtrlPointList::PrevPosition(pos);
    if (!prev) prev = m_CtrlPoints.GetTailPosition();
    *neighbour = m_CtrlPoints.GetAt(prev);
    return IsCurvePoint(*neighbour);
}

int CGPCurve::GetNextCtrlPointWrapped(const CGPCtrlPoint* point, CGPCtrlPoint** neighbour) const {
    POSITION pos = FindCtrlPoint(point);
    *neighbour = nullptr;
    if (!pos) return 0;
    POSITION next = CCtrlPointList::NextPosition(pos);
    if (!next) next = m_CtrlPoints.GetHeadPosition();
    *neighbour = m_CtrlPoints.GetAt(next);
    return IsCurvePoint(*neighbour);
}

CGPCtrlPoint* CGPCurve::FindCtrlPointByPoint(const CGDPPoint* point) const {
    long long steps = 0;
    CGPCtrlPoint* found = nullptr;
    for (CGPCtrlPoint* p : m_CtrlPoints) {
        ++steps;
        if (p->m_pPoint == point) {
            found = p;
            break;
        }
    }
    CGElementList::CountSearchSteps(steps);
    return found;
}

void CGPCurve::ClearType4Points() {
    bool changed = false;
    for (CGPCtrlPoint* p : m_CtrlPoints) {
        if (p->m_nType == CPT_FREE_CURVE) {
            p->m_nType = CPT_CURVE;
            changed = true;
        }
    }
    if (changed && GetPattern()) GetPattern()->UpdatePrimitive(this, 1);
}

// ---- accessors -----------------------------------------------------------------------

void CGPCurve::EnsureRebuilt(int size) { RebuildIfChanged(size); }

void CGPCurve::EnsureAllRebuilt() {
    for (int size = 0; size < static_cast<int>(m_Outlines.size()); ++size) RebuildIfChanged(size);
}

void CGPCurve::CopyBuiltOutlines(const CGPCurve& source) {
    const int n = static_cast<int>(std::min(m_Outlines.size(), source.m_Outlines.size()));
    for (int size = 0; size < n; ++size) {
        if (!ValidSize(size) || size >= source.GetSizeSlotCount() || size >= GetSizeSlotCount() ||
            source.IsChanged(size))
            continue;
        const std::size_t s = static_cast<std::size_t>(size);
        m_Outlines[s] = source.m_Outlines[s];
        CopySizeCacheFrom(source, size);
        m_ScreenKept[s].placedMade = false;
    }
    m_bHasSeamAllowance = source.m_bHasSeamAllowance;
    m_bSeamOutward = source.m_bSeamOutward;
}

void CGPCurve::ForgetBuiltOutlines() {
    for (std::shared_ptr<CCurveOutlines>& built : m_Outlines) built.reset();
    // Every curve of the copy forgets its own: no linked curve needs telling.
    CGPPrimitive::SetModified(-1);
    std::fill(m_ScreenValid.begin(), m_ScreenValid.end(), 0);
    ForgetDrawnPlacedBounds();
}

template <class List>
const List& CGPCurve::CacheAt(List CCurveOutlines::*list, int size) {
    static const List empty;
    if (!ValidSize(size)) return empty;
    RebuildIfChanged(size);
    return BuiltAt(static_cast<std::size_t>(size)).*list;
}

const CPointList& CGPCurve::PolylineRef(int size) { return CacheAt(&CCurveOutlines::polyline, size); }
const CPointList& CGPCurve::SeamPolylineRef(int size) { return CacheAt(&CCurveOutlines::seamPolyline, size); }
const std::vector<CKindPoint>& CGPCurve::TypedPointsRef(int size) {
    return CacheAt(&CCurveOutlines::kindPoints, size);
}
const CPointList& CGPCurve::UnfoldedPolylineRef(int size) { return CacheAt(&CCurveOutlines::unfoldedPolyline, size); }
const CPointList& CGPCurve::UnfoldedSeamPolylineRef(int size) {
    return CacheAt(&CCurveOutlines::unfoldedSeamPolyline, size);
}
const CGPolyPartList& CGPCurve::StitchLinesRef(int size) { return CacheAt(&CCurveOutlines::stitchParts, size); }
const CGPolyPartList& CGPCurve::MirroredStitchLinesRef(int size) {
    return CacheAt(&CCurveOutlines::unfoldedStitchParts, size);
}

void CGPCurve::GetPolyline(int size, CPointList* out) { *out = PolylineRef(size); }
void CGPCurve::GetSeamPolyline(int size, CPointList* out) { *out = SeamPolylineRef(size); }
void CGPCurve::GetTypedPoints(int size, CKindPointList* out) {
    const std::vector<CKindPoint>& typed = TypedPointsRef(size);
    out->RemoveAll();
    for (const CKindPoint& k : typed) out->AddTail(k);
}
void CGPCurve::GetUnfoldedPolyline(int size, CPointList* out) { *out = UnfoldedPolylineRef(size); }
void CGPCurve::GetUnfoldedSeamPolyline(int size, CPointList* out) { *out = UnfoldedSeamPolylineRef(size); }

void CGPCurve::GetStitchLines(int size, CGPolyPartList* out) { out->Copy(StitchLinesRef(size)); }
void CGPCurve::GetMirroredStitchLines(int size, CGPolyPartList* out) { out->Copy(MirroredStitchLinesRef(size)); }

int CGPCurve::HasInwardSeam() const {
    bool negative = false, positive = false;
    for (const CGPCtrlPoint* p : m_CtrlPoints) {
        const CGSeamAllowance* s = p->m_pSeam;
        if (!s) continue;
        if (s->m_nWidthBefore < 0 || s->m_nWidthAfter < 0)
            negative = true;
        else if (s->m_nWidthBefore > 0 || s->m_nWidthAfter > 0)
            positive = true;
    }
    return negative && !positive;
}

int CGPCurve::PickStitchLine(int size, int x, int y, double tol, CPoint* hit, CGPolyPartList* out) {
    out->RemoveAll();
    if (!ValidSize(size)) return 0;
    const CGPolyPartList& lines = BuiltAt(static_cast<std::size_t>(size)).stitchParts;
    for (const CGPolyPart& line : lines) {
        CPoint snapped;
        double distance = 0.0;
        POSITION a = nullptr, b = nullptr, c = nullptr;
        if (!LocateOnPolyline(line.m_points, tol, x, y, snapped, distance, a, b, c)) continue;
        for (const CGPolyPart& other : lines)
            if (other.m_pElement1 == line.m_pElement1 && other.m_pElement2 == line.m_pElement2) out->AddTail(other);
        *hit = snapped;
        return 1;
    }
    return 0;
}

// ---- size and change overrides ----------------------------------------------------

bool CGPCurve::SetModifiedInPiece(int size) {
    // Return at once when every flag concerned is set already: this ends the
    // notification between two pieces whose curves link to each other.
    bool allSet = true;
    for (int s = 0; s < static_cast<int>(m_Outlines.size()) && allSet; ++s)
        if ((size == -1 || s == size) && !IsChanged(s)) allSet = false;
    if (allSet) return false;
    CGPPrimitive::SetModified(size);
    std::fill(m_ScreenValid.begin(), m_ScreenValid.end(), 0);
    ForgetDrawnPlacedBounds();
    return true;
}

void CGPCurve::ForgetDrawnPlacedBounds() {
    for (CScreenKept& kept : m_ScreenKept) kept.placedMade = false;
}

namespace {
thread_local int t_nPieceLocalMarks = 0;
}  // namespace

CPieceLocalCurveMarks::CPieceLocalCurveMarks() { ++t_nPieceLocalMarks; }
CPieceLocalCurveMarks::~CPieceLocalCurveMarks() { --t_nPieceLocalMarks; }
bool CPieceLocalCurveMarks::Active() { return t_nPieceLocalMarks > 0; }

void CGPCurve::SetModified(int size) {
    if (!SetModifiedInPiece(size)) return;
    const CGStyle* style = GetStyle();
    if (!style || CPieceLocalCurveMarks::Active()) return;
    for (POSITION pp = style->GetFirstPatternPosition(); pp;) {
        CGPattern* piece = style->GetNextPattern(pp);
        if (piece == GetPattern()) continue;
        for (POSITION qp = piece->GetFirstPrimitivePosition(); qp;) {
            CGPPrimitive* primitive = piece->GetNextPrimitive(qp);
            auto* curve = dynamic_cast<CGPCurve*>(primitive);
            if (!curve || !(primitive->GetKind() & PK_MASK_BORDERS_AND_SEAMS)) continue;
            for (const CGPCtrlPoint* p : curve->m_CtrlPoints) {
                const CGSeamAllowance* link = p->m_pSeam ? p->m_pSeam->m_pLink : nullptr;
                if (link && link->m_pOwner && link->m_pOwner->GetCurve() == this) {
                    curve->SetModified(size);
                    break;
                }
            }
        }
    }
}

void MarkSeamLinkedCurves(CGStyle* style, const std::vector<CGPattern*>& pieces) {
    if (!style) return;
    std::unordered_set<const CGPCurve*> marked;
    for (CGPattern* piece : pieces)
        for (POSITION pos = piece ? piece->GetFirstPrimitivePosition() : nullptr; pos;)
            if (auto* curve = dynamic_cast<CGPCurve*>(piece->GetNextPrimitive(pos))) marked.insert(curve);
    while (!marked.empty()) {
        std::unordered_set<const CGPCurve*> next;
        for (POSITION pp = style->GetFirstPatternPosition(); pp;) {
            CGPattern* piece = style->GetNextPattern(pp);
            for (POSITION qp = piece->GetFirstPrimitivePosition(); qp;) {
                CGPPrimitive* primitive = piece->GetNextPrimitive(qp);
                auto* curve = dynamic_cast<CGPCurve*>(primitive);
                if (!curve || !(primitive->GetKind() & PK_MASK_BORDERS_AND_SEAMS)) continue;
                for (POSITION cp = curve->GetFirstCtrlPointPosition(); cp;) {
                    const CGPCtrlPoint* p = curve->GetNextCtrlPoint(cp);
                    const CGSeamAllowance* link = p->m_pSeam ? p->m_pSeam->m_pLink : nullptr;
                    const CGPCurve* to = link && link->m_pOwner ? link->m_pOwner->GetCurve() : nullptr;
                    if (to && to->GetPattern() != piece && marked.count(to)) {
                        // Only a curve not marked already carries the mark on.
                        if (curve->SetModifiedInPiece(-1)) next.insert(curve);
                        break;
                    }
                }
            }
        }
        marked = std::move(next);
    }
}

void CGPCurve::InsertSize(int index) {
    const int n = static_cast<int>(m_Outlines.size());
    if (index < 0 || index > n) return;
    CGPPrimitive::InsertSize(index);
    // A new size starts as a copy of its neighbour (the last size when appended),
    // marked changed, so it rebuilds on first use.
    const int from = index < n ? index : index - 1;
    const auto insert = [index, from](auto& array) {
        using T = typename std::decay_t<decltype(array)>::value_type;
        T copy = from >= 0 ? array[static_cast<std::size_t>(from)] : T();
        array.insert(array.begin() + index, copy);
    };
    ForEachSizeArray(insert);
    if (!m_DrawnSeamValueTexts.empty()) insert(m_DrawnSeamValueTexts);
    m_ScreenValid[static_cast<std::size_t>(index)] = 0;
    m_ScreenKept[static_cast<std::size_t>(index)].placedMade = false;
}

void CGPCurve::RemoveSize(int index) {
    if (!ValidSize(index)) return;
    CGPPrimitive::RemoveSize(index);
    const auto erase = [index](auto& array) { array.erase(array.begin() + index); };
    ForEachSizeArray(erase);
    if (!m_DrawnSeamValueTexts.empty()) erase(m_DrawnSeamValueTexts);
}

CRect CGPCurve::CalcPlacedRect(int size, const CPlacement& placement) {
    if (!ValidSize(size)) return CRect();
    RebuildIfChanged(size);
    const std::size_t s = static_cast<std::size_t>(size);
    CRect rc;
    auto grow = [&](const CPointList& list) {
        if (list.IsEmpty()) return;
        rc.UnionRect(rc, PointListExtent(list, placement));
    };
    const CGPattern* piece = GetPattern();
    const bool axis = piece && piece->HasSymmetryAxis();
    const CCurveOutlines& built = BuiltAt(s);
    grow(built.polyline);
    if (axis) grow(built.unfoldedPolyline);
    if (g_ShowSeamLines && m_bHasSeamAllowance) {
        grow(built.seamPolyline);
        if (axis) grow(built.unfoldedSeamPolyline);
    }
    if (g_ShowGradeNotes) {
        for (const CGPCtrlPoint* p : m_CtrlPoints)
            if (p->m_pGradeLabel)
                rc.UnionRect(rc, p->m_pGradeLabel->GetRect(placement));
    }
    SetPlacedCache(size, rc);
    return rc;
}

// ---- outline roles -------------------------------------------------------------------

int CGPCurve::IsInPair() const {
    const int kind = GetKind();
    if (kind == PK_SEAM_LINE || kind == PK_INNER_SEAM_LINE) return 1;
    return (kind & PK_MASK_BORDERS) && GetPairedCurve() ? 1 : 0;
}

int CGPCurve::IsCutLineOfPair() const {
    const int kind = GetKind();
    // The stored flag is read as set or clear: a damaged value such as 2
    // is compared with the seam side as set.
    if (kind == PK_SEAM_LINE || kind == PK_INNER_SEAM_LINE) return GetPairFlag() ? 1 : 0;
    const CGPCurve* partner = GetPairedCurve();
    if ((kind & PK_MASK_BORDERS) && partner) return partner->GetPairFlag() ? 0 : 1;
    return 0;
}

int CGPCurve::GetDrawFlags() const {
    enum : int {
        SEAM = CURVE_DRAW_SEAM_OUTLINE,
        CUT = CURVE_DRAW_CUT_LINE,
        NET = CURVE_DRAW_NET_LINE,
        TEXTS = CURVE_DRAW_SEAM_TEXTS,
        STITCH = CURVE_DRAW_STITCH_LINES,
    };
    int m = NET | STITCH;
    if (m_bHasSeamAllowance) m |= SEAM | TEXTS;
    const int kind = GetKind();
    const CGPCurve* partner = GetPairedCurve();
    if (kind == PK_BORDER && partner) {
        m &= ~SEAM;
        if (partner->GetPairFlag())
            m = (m & ~CUT) | NET | STITCH;
        else
            m = (m | CUT | STITCH) & ~(NET | TEXTS);
    } else if (kind == PK_INNER_BORDER && partner) {
        m &= ~SEAM;
        if (partner->GetPairFlag())
            m = (m & ~CUT) | NET | STITCH;
        else
            m = (m | CUT) & ~(NET | TEXTS | STITCH);
    } else if (kind == PK_SEAM_LINE || kind == PK_INNER_SEAM_LINE) {
        m &= ~SEAM;
        if (GetPairFlag())
            m = (m | CUT) & ~(NET | TEXTS | STITCH);
        else
            m = (m & ~CUT) | NET | STITCH;
    }
    if (kind == PK_BORDER || kind == PK_INNER_BORDER) {
        if (!g_ShowSeamLines) m &= ~SEAM;
        if (!(g_ShowSeamAmount && g_ShowSeamLines)) m &= ~TEXTS;
    } else if (kind == PK_SEAM_LINE || kind == PK_INNER_SEAM_LINE) {
        if (!g_ShowSeamLines) m &= ~(CUT | NET);
        if (!((m & NET) && g_ShowSeamAmount && g_ShowSeamLines && m_bHasSeamAllowance)) m &= ~TEXTS;
    }
    if (!g_ShowStitchLines) m &= ~STITCH;
    return m;
}

int CGPCurve::GetPlotFlags() const {
    const int a = IsInPair(), b = IsCutLineOfPair(), c = m_bSeamOutward ? 1 : 0;
    // The polyline goes to the knife or to the pen, as the settings choose.
    const int lineTool = g_PlotCutOutline ? CURVE_PLOT_LINE_KNIFE : CURVE_PLOT_LINE_PEN;
    int m = 0;
    if (!a && m_bHasSeamAllowance) {
        if (c) {
            m |= CURVE_PLOT_LINE_INNER_PEN | CURVE_PLOT_STITCH_LINES;
            if (g_ShowSeamLines) m |= g_PlotCutOutline ? CURVE_PLOT_SEAM_KNIFE : CURVE_PLOT_SEAM_PEN;
        } else {
            m |= CURVE_PLOT_STITCH_LINES;
            if (g_ShowSeamLines) m |= CURVE_PLOT_SEAM_INNER_PEN;
            m |= lineTool;
        }
        if (!g_PlotSeamOutline) m &= ~(CURVE_PLOT_SEAM_INNER_PEN | CURVE_PLOT_LINE_INNER_PEN);
        if (g_ShowSeamLines && g_ShowSeamAmount) m |= CURVE_PLOT_SEAM_TEXTS;
    } else if (!a) {
        m |= CURVE_PLOT_STITCH_LINES | lineTool;
    } else {
        if (c == b) {
            m |= lineTool;
        } else {
            if (g_PlotSeamOutline) m |= CURVE_PLOT_LINE_INNER_PEN;
            m |= CURVE_PLOT_STITCH_LINES;
        }
        if (!b && g_ShowSeamAmount && g_ShowSeamLines && m_bHasSeamAllowance) m |= CURVE_PLOT_SEAM_TEXTS;
    }
    // The knife works only in the cutting pass, and only the knife works there.
    if (g_PlotPass == 1)
        m &= CURVE_PLOT_KNIFE;
    else
        m &= ~CURVE_PLOT_KNIFE;
    if (!g_ShowStitchLines) m &= ~CURVE_PLOT_STITCH_LINES;
    return m;
}

void CGPCurve::SetSeamSideFlags() {
    const int kind = GetKind();
    if (kind != PK_BORDER && kind != PK_INNER_BORDER) return;
    const CGStyle* style = GetStyle();
    if (!style || style->GetSizeCount() == 0) return;
    const int base = style->GetBaseSizeIndex();
    CGPCurve* partner = GetPairedCurve();
    const CPointList* net = &PolylineRef(base);
    const CPointList* cut = nullptr;
    if (!partner) {
        cut = &SeamPolylineRef(base);
    } else if (partner->GetPairFlag()) {
        cut = &partner->PolylineRef(base);
    } else {
        cut = net;
        net = &partner->PolylineRef(base);
    }
    const bool smaller = PolygonArea(*cut) < PolygonArea(*net);
    // The cut line lies outside a border's net line and inside an inner border's.
    const int flag = kind == PK_BORDER ? (smaller ? 0 : 1) : (smaller ? 1 : 0);
    m_bSeamOutward = flag;
    if (partner) partner->m_bSeamOutward = flag;
}
