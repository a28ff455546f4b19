// The dart sub-tool: the measures per size, the dialogs and the point moves
// of each dart kind.
#include "tools/adjust/ModifyDart.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/RectMapping.h"
#include "geometry/TaperedDartGeometry.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GInnerDart.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/TaperedDartDlg.h"
#include "tooldialogs/VDartDlg.h"
#include "tools/adjust/Modify.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kSubKindV = 1;
constexpr int kSubKindTapered = 4;
constexpr int kSubKindDiamond = 8;
constexpr int kSubKindInnerTapered = 16;

int DartSizeCount() {
    CGStyle* style = CTKSTool::GetStyle();
    return style ? style->GetSizeCount() : 0;
}

int ValueAt(const std::vector<int>& v, int s) {
    return s >= 0 && s < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(s)] : 0;
}

CPoint PosIn(const CGDPPoint* p, int s) { return p ? p->GetPos(s) : CPoint(0, 0); }

void PutIn(CGDPPoint* p, int s, CPoint at) {
    if (p) p->SetPos(s, at.x, at.y);
}

CPoint MidAB(CPoint a, CPoint b) {
    CPoint m;
    Midpoint(a.x, a.y, b.x, b.y, m);
    return m;
}

// The points a dart's measures are taken between: a V dart's legs and apex;
// a tapered or diamond dart's mouth, waist point and tip; an inner tapered
// dart's two tips and waist point (no fourth).
struct CDartPoints {
    CGDPPoint *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
};

CDartPoints DefiningPoints(CGDart* dart) {
    CDartPoints q;
    if (auto* v = dynamic_cast<CGVDartBase*>(dart); v && dart->GetSubKind() == kSubKindV) {
        CVDartParams p;
        v->GetParams(&p);
        q.a = p.legStart, q.b = p.legEnd, q.c = p.apex;
    } else if (auto* t = dynamic_cast<CGTaperedDartBase*>(dart)) {
        CTaperedDartParams p;
        t->GetParams(&p);
        q.a = p.mouthStart, q.b = p.mouthEnd, q.c = p.waistPoint, q.d = p.tipPoint;
    } else if (auto* dd = dynamic_cast<CGDiamondDart*>(dart)) {
        CDiamondDartParams p;
        dd->GetParams(&p);
        q.a = p.mouthStart, q.b = p.mouthEnd, q.c = p.waistPoint, q.d = p.tipPoint;
    } else if (auto* it = dynamic_cast<CGInnerTaperedDart*>(dart)) {
        CInnerTaperedDartParams p;
        it->GetParams(&p);
        q.a = p.firstTip, q.b = p.secondTip, q.c = p.waistPoint;
    }
    return q;
}

CPoint FootOf(CPoint q, CPoint a, CPoint b) {
    CPoint f;
    FootOnLinePts(a, b, q, f);
    return f;
}

// The nearer of two points to q; the first on a tie.
CPoint NearerOf(CPoint q, CPoint first, CPoint second) {
    return PointDistance(second, q) < PointDistance(first, q) ? second : first;
}

// The design points a line stands on (node points and handles), each once.
std::vector<CGDPPoint*> LinePoints(const CGDPLine* line) {
    std::vector<CGDPPoint*> out;
    if (!line) return out;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) {
        const CGDCtrlPoint* node = line->GetNextNode(pos);
        for (CGDPPoint* p : {node->m_pPoint, node->m_pStartTangent, node->m_pEndTangent})
            if (p && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    }
    return out;
}

CGDPPoint* EndPoint(const CGDPLine* line, bool last) {
    if (!line || line->GetNodeCount() == 0) return nullptr;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    return last ? nodes.GetTail()->m_pPoint : nodes.GetHead()->m_pPoint;
}

// The line's points in a size mapped about o so that r lands on t (rotation
// and uniform scale).
void MapLineSimilar(const std::vector<CGDPPoint*>& points, int s, CPoint o, CPoint r, CPoint t) {
    CPointList in, out;
    for (const CGDPPoint* p : points) in.AddTail(p->GetPos(s));
    MapPolylineSimilar(o, r, t, in, out);
    POSITION pos = out.GetHeadPosition();
    for (CGDPPoint* p : points) PutIn(p, s, out.GetNext(pos));
}

void MarkLine(CGDPLine* line) {
    if (line) line->MarkChanged(-1);
}

// A border dart set to 0 everywhere: the opening's control points become
// plain corners and the second goes, then the dart.
void RemoveBorderDart(CGDart* dart, CGPCurve* border, CGDPPoint* a, CGDPPoint* b) {
    CGPattern* piece = dart->GetPattern();
    if (border) {
        CGPCtrlPoint* first = border->FindCtrlPointByPoint(a);
        CGPCtrlPoint* second = border->FindCtrlPointByPoint(b);
        if (first) first->m_nType = CPT_CORNER;
        if (second) second->m_nType = CPT_CORNER;
        if (second && second != first) border->RemoveCtrlPoint(second);
        border->SetModified(-1);
    }
    if (piece) piece->DeletePrimitive(-1, dart);
}

// The sizes that hold the dart.
std::vector<int> DartSizes(CGDart* dart, int sizes) {
    std::vector<int> out;
    CGPattern* piece = dart->GetPattern();
    for (int s = 0; s < sizes; ++s)
        if (piece && piece->IsInSize(s, dart)) out.push_back(s);
    return out;
}

bool AllZeroAt(const CDartMeasures& m, int s) {
    return ValueAt(m.width, s) == 0 && ValueAt(m.waistWidth, s) == 0 && ValueAt(m.waistPos, s) == 0 && ValueAt(m.length, s) == 0;
}

bool OnePerSize(const CDartMeasures& m, int sizes) {
    for (const auto* v : {&m.width, &m.waistWidth, &m.waistPos, &m.length})
        if (static_cast<int>(v->size()) != sizes) return false;
    return true;
}

// The waist point of a tapered or diamond dart per size: |P| from the base's
// middle towards the tip, or half way to it when P is 0.
CPoint WaistCentre(CPoint m, CPoint d, int p) {
    const int along = p != 0 ? std::abs(p) : RoundClamp(PointDistance(m, d) / 2.0);
    return PointTowards(m, d, along);
}

// The waist point at half the waist width across the axis M-D through T,
// on the side of the current point c (the first quarter turn on a tie).
CPoint WaistPoint(CPoint m, CPoint d, CPoint t, int waistWidth, CPoint c) {
    const double half = std::abs(waistWidth) / 2.0;
    CPoint candidates[2];
    for (int i = 0; i < 2; ++i) {
        const CPoint turned = PointTowards(m, QuarterTurn(d, m, i == 0 ? 1 : -1), half);
        candidates[i] = CPoint(turned.x + t.x - m.x, turned.y + t.y - m.y);
    }
    return NearerOf(c, candidates[0], candidates[1]);
}


// The points of a tapered (on a border) or diamond dart set to the measures
// size by size: the tip to the length from the opening's middle, the opening
// to the width about it (a border dart only where a length is given too),
// the waist point to half the waist width across the axis at the waist
// centre (a border dart only where a waist width is given).
void ShapeTaperedPoints(CGDPPoint* a, CGDPPoint* b, CGDPPoint* c, CGDPPoint* d, const CDartMeasures& m, int sizes,
                        bool onBorder) {
    for (int s = 0; s < sizes; ++s) {
        if (const int length = std::abs(ValueAt(m.length, s)))
            PutIn(d, s, PointTowards(MidAB(PosIn(a, s), PosIn(b, s)), PosIn(d, s), length));
        const CPoint mid = MidAB(PosIn(a, s), PosIn(b, s));
        // The waist centre is kept aside: it is no point of the piece.
        const CPoint t = WaistCentre(mid, PosIn(d, s), ValueAt(m.waistPos, s));
        const int width = std::abs(ValueAt(m.width, s));
        if (width != 0 && (!onBorder || ValueAt(m.length, s) != 0)) {
            PutIn(a, s, PointTowards(mid, PosIn(a, s), width / 2.0));
            PutIn(b, s, PointTowards(mid, PosIn(b, s), width / 2.0));
        }
        const int ww = ValueAt(m.waistWidth, s);
        if (ww != 0 || !onBorder)
            PutIn(c, s, WaistPoint(MidAB(PosIn(a, s), PosIn(b, s)), PosIn(d, s), t, ww, PosIn(c, s)));
    }
}

// The sizes whose every measure is 0 closed: the points all put on one
// point of the size. The count of closed sizes.
template <class Target>
int CloseEmptySizes(CGDart* dart, const CDartMeasures& m, int sizes, std::initializer_list<CGDPPoint*> points,
                    Target target) {
    int closed = 0;
    for (int s = 0; s < sizes; ++s) {
        if (!AllZeroAt(m, s)) continue;
        const CPoint at = target(s);
        for (CGDPPoint* q : points) PutIn(q, s, at);
        dart->SetModified(s);
        ++closed;
    }
    return closed;
}
}  // namespace

CTModifyDart::CTModifyDart() { Reset(); }

void CTModifyDart::SetPickFilter() {
    m_PickState.m_nKindMask = PICK_AREA_PIECES;
    m_PickState.m_nDetailMask = PD_PIECE_ELEMENT;
    m_PickState.m_nPieceKinds = PK_DART;
    m_PickState.m_nSizeFilter = -1;
}

int CTModifyDart::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorModify);
    SetPickFilter();
    const int result = CTKSTool::OnMouseMove(flags, pt);
    RedrawToolGraphics();
    return result;
}

int CTModifyDart::OnRButtonDown(UINT flags, CPoint pt) {
    // The pick is made again with the dart filter at the press; a pick
    // handed over by the owner stands when the press finds nothing else.
    const CPickState handed = m_PickState;
    OnMouseMove(flags, pt);
    auto isDart = [](const CPickInfo& pick) { return pick.m_pHost && pick.m_pHost->GetKind() == PK_DART; };
    if (!isDart(m_PickState.m_Pick) && isDart(handed.m_Pick)) m_PickState = handed;
    const CPickInfo& pick = m_PickState.m_Pick;
    if (!isDart(pick)) {
        const int result = CTKSTool::OnRButtonDown(flags, pt);
        Redraw();
        return result;
    }
    auto* dart = dynamic_cast<CGDart*>(pick.m_pHost);
    const int result = dart ? EditDart(dart, pick.m_nSize) : 0;
    Reset();
    Redraw();
    return result;
}

void CTModifyDart::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

void CTModifyDart::Finish() {
    CTKSTool::Finish();
    Reset();
    Redraw();
}

void CTModifyDart::Draw(CDC* dc) {
    const CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_pPiece && pick.m_pHost) HighlightPrimitive(dc, pick.m_pHost, pick.m_nSize, false, g_MarkColor1);
    DrawTaperedPreview(dc);
}

void CTModifyDart::DrawTaperedPreview(CDC* dc) const {
    if (!m_pPreviewDart || !m_pPreview) return;
    CGPattern* piece = m_pPreviewDart->GetPattern();
    const CDartPoints q = DefiningPoints(m_pPreviewDart);
    const int s = m_nPreviewSize;
    const auto i = static_cast<std::size_t>(s);
    const CDartMeasures& m = *m_pPreview;
    if (!piece || !q.a || !q.b || s < 0 || s >= q.a->GetPosCount() || s >= q.b->GetPosCount()) return;
    if (i >= m.width.size() || i >= m.waistWidth.size() || i >= m.waistPos.size() || i >= m.length.size()) return;
    // A dart on its mouth runs from the mouth's middle towards its tip; an
    // inner tapered dart from its first tip towards its second.
    const bool inner = m_pPreviewDart->GetSubKind() == kSubKindInnerTapered;
    if (!inner && (!q.d || s >= q.d->GetPosCount())) return;
    const CPoint from = inner ? q.a->GetPos(s) : MidAB(q.a->GetPos(s), q.b->GetPos(s));
    const CPoint towards = inner ? q.b->GetPos(s) : q.d->GetPos(s);
    const CPointList outline =
        TaperedDartPreview(from, towards, inner ? 0 : m.width[i], m.waistWidth[i], m.waistPos[i], m.length[i]);
    if (!outline.IsEmpty()) DrawPointList(piece, dc, outline, 0, g_LineThickness + 1.0f, g_MarkColor1);
}

// ---- measures.

CDartMeasures CTModifyDart::Measure(CGDart* dart, int sizes) {
    CDartMeasures m;
    for (auto* v : {&m.width, &m.waistWidth, &m.waistPos, &m.length}) v->assign(static_cast<std::size_t>(sizes), 0);
    if (!dart) return m;
    const int sub = dart->GetSubKind();
    const CDartPoints q = DefiningPoints(dart);
    CGDPPoint *a = q.a, *b = q.b, *c = q.c, *d = q.d;
    if (!a || !b || !c) return m;
    for (int s = 0; s < sizes; ++s) {
        const auto i = static_cast<std::size_t>(s);
        const CPoint pa = a->GetPos(s), pb = b->GetPos(s), pc = c->GetPos(s);
        const CPoint mid = MidAB(pa, pb);
        if (sub == kSubKindV) {
            m.width[i] = PointDistance(pa, pb);
            m.length[i] = PointDistance(mid, pc);
        } else if (sub == kSubKindInnerTapered) {
            const CPoint f = FootOf(pc, pa, pb);
            m.waistWidth[i] = 2 * PointDistance(pc, f);
            m.waistPos[i] = PointDistance(pa, f);
            m.length[i] = PointDistance(pa, pb);
        } else if (d) {
            const CPoint pd = d->GetPos(s);
            const CPoint f = FootOf(pc, mid, pd);
            m.width[i] = PointDistance(pa, pb);
            m.waistWidth[i] = 2 * PointDistance(pc, f);
            m.waistPos[i] = PointDistance(mid, f);
            m.length[i] = PointDistance(mid, pd);
        }
    }
    return m;
}

CDartMarks CTModifyDart::MarksOf(CGDart* dart) {
    CDartMarks k;
    if (!dart) return k;
    k.processMode = dart->GetParam();
    if (auto* border = dynamic_cast<CGBorderDart*>(dart)) {
        border->GetPunch(&k.drillCommand, &k.drillRadius);
        border->GetNotches(&k.notchCommand, &k.notchType, &k.notchDepth, &k.notchWidth);
        k.overlapMode = border->GetFoldDirection();
    } else if (auto* inner = dynamic_cast<CGInnerDart*>(dart)) {
        inner->GetPunch(&k.drillCommand, &k.drillRadius);
    }
    if (auto* v = dynamic_cast<CGVDartBase*>(dart)) {
        k.tipOffset = v->GetDrillDistance();
    } else if (auto* t = dynamic_cast<CGTaperedDartBase*>(dart)) {
        t->GetDrillDistances(&k.tipOffset, &k.waistOffset);
    } else if (auto* dd = dynamic_cast<CGDiamondDart*>(dart)) {
        CDiamondDartParams p;
        dd->GetParams(&p);
        k.tipOffset = p.tipDrillDistance, k.waistOffset = p.waistDrillDistance, k.baseOffset = p.baseDrillDistance;
    } else if (auto* it = dynamic_cast<CGInnerTaperedDart*>(dart)) {
        CInnerTaperedDartParams p;
        it->GetParams(&p);
        k.tipOffset = p.tipDrillDistance, k.waistOffset = p.waistDrillDistance;
    }
    return k;
}

namespace {

void WriteBorderMarks(CGBorderDart* dart, const CDartMarks& k) {
    dart->SetFoldDirection(k.overlapMode);
    dart->SetParam(k.processMode);
    dart->SetPunch(k.drillCommand, k.drillRadius);
    dart->SetNotches(k.notchCommand, k.notchType, k.notchDepth, k.notchWidth);
}

void WriteInnerMarks(CGInnerDart* dart, const CDartMarks& k) {
    dart->SetParam(k.processMode);
    dart->SetPunch(k.drillCommand, k.drillRadius);
}

}  // namespace

// ---- dialogs.

int CTModifyDart::EditDart(CGDart* dart, int pickSize) {
    switch (dart->GetSubKind()) {
    case kSubKindV:
        if (auto* v = dynamic_cast<CGVDartBase*>(dart)) return EditVDart(v, pickSize);
        return 0;
    case kSubKindTapered:
    case kSubKindDiamond:
    case kSubKindInnerTapered: return EditTapered(dart, pickSize);
    default: return 0;  // inner V darts are not adjusted here
    }
}

int CTModifyDart::EditVDart(CGVDartBase* dart, int pickSize) {
    const int sizes = DartSizeCount();
    CDartMeasures m = Measure(dart, sizes);
    CDartMarks k = MarksOf(dart);
    CVDartDlg dlg;
    dlg.Setup(&m.width, &m.length, 1, k.processMode, k.overlapMode, 0, nullptr, 1, 1);
    // An existing dart gets no lift.
    dlg.m_bRaiseDisabled = 1;
    dlg.m_nDrillApex = k.tipOffset;
    dlg.m_nDrillOperation = k.drillCommand;
    dlg.m_nDrillRadius = k.drillRadius;
    dlg.m_nNotchCommand = k.notchCommand;
    dlg.m_nNotchType = k.notchType;
    dlg.m_nNotchDepth = k.notchDepth;
    dlg.m_nNotchWidth = k.notchWidth;
    if (dlg.DoModal() != IDOK) return 0;
    k.processMode = dlg.m_nHandling;
    k.overlapMode = dlg.m_nOverlap;
    k.tipOffset = dlg.m_nDrillApex;
    k.drillCommand = dlg.m_nDrillOperation;
    k.drillRadius = dlg.m_nDrillRadius;
    k.notchCommand = dlg.m_nNotchCommand;
    k.notchType = dlg.m_nNotchType;
    k.notchDepth = dlg.m_nNotchDepth;
    k.notchWidth = dlg.m_nNotchWidth;
    ApplyVDart(dart, m, k, pickSize);
    return 1;
}

int CTModifyDart::EditTapered(CGDart* dart, int pickSize) {
    const int sizes = DartSizeCount();
    const int sub = dart->GetSubKind();
    CDartMeasures m = Measure(dart, sizes);
    CDartMarks k = MarksOf(dart);
    CTaperedDartDlg dlg;
    dlg.SetDimensionArrays(&m.width, &m.waistWidth, &m.waistPos, &m.length);
    dlg.m_drill = CDartDrillValues{k.drillCommand, k.tipOffset, k.waistOffset, k.baseOffset, k.drillRadius};
    dlg.m_nProcessMode = k.processMode;
    // Options only a dart on a border has.
    dlg.m_bOverlapEnabled = sub == kSubKindTapered ? 1 : 0;
    if (sub == kSubKindTapered) {
        dlg.m_nOverlapMode = k.overlapMode;
        dlg.m_nNotchCommand = k.notchCommand;
        dlg.m_nNotchType = k.notchType;
        dlg.m_nNotchDepth = k.notchDepth;
        dlg.m_nNotchWidth = k.notchWidth;
    }
    // Every change in the dialog shows on the dart at once.
    m_pPreviewDart = dart;
    m_pPreview = &m;
    m_nPreviewSize = pickSize;
    dlg.m_fnRedraw = [this] { RedrawToolGraphics(); };
    const auto answer = dlg.DoModal();
    m_pPreviewDart = nullptr;
    m_pPreview = nullptr;
    RedrawToolGraphics();
    if (answer != IDOK) return 0;
    k.processMode = dlg.m_nProcessMode;
    k.drillCommand = dlg.m_drill.operation;
    k.drillRadius = dlg.m_drill.radius;
    k.tipOffset = dlg.m_drill.tip;
    k.waistOffset = dlg.m_drill.waist;
    k.baseOffset = dlg.m_drill.base;
    if (sub == kSubKindTapered) {
        k.overlapMode = dlg.m_nOverlapMode;
        k.notchCommand = dlg.m_nNotchCommand;
        k.notchType = dlg.m_nNotchType;
        k.notchDepth = dlg.m_nNotchDepth;
        k.notchWidth = dlg.m_nNotchWidth;
    }
    if (auto* t = dynamic_cast<CGTaperedDartBase*>(dart))
        ApplyTapered(t, m, k);
    else if (auto* d = dynamic_cast<CGDiamondDart*>(dart))
        ApplyDiamond(d, m, k);
    else if (auto* it = dynamic_cast<CGInnerTaperedDart*>(dart))
        ApplyInnerTapered(it, m, k, true);
    return 1;
}

// ---- V dart.

int CTModifyDart::ApplyVDart(CGVDartBase* dart, const CDartMeasures& m, const CDartMarks& k, int pickSize) {
    const int sizes = DartSizeCount();
    if (static_cast<int>(m.width.size()) != sizes || static_cast<int>(m.length.size()) != sizes) return 0;
    SaveUndo();
    const std::vector<int> listed = DartSizes(dart, sizes);
    CVDartParams p;
    dart->GetParams(&p);
    p.drillDistance = k.tipOffset;
    dart->SetParams(p);
    CGDPLine* line = p.dartLine;
    CGDPPoint *a = p.legStart, *b = p.legEnd;
    if (!line || !a || !b) return 1;
    // The line runs from the first leg point to the apex.
    if (PointDistance(PosIn(a, pickSize), PosIn(EndPoint(line, false), pickSize)) >=
        PointDistance(PosIn(a, pickSize), PosIn(EndPoint(line, true), pickSize)))
        ReverseLine(line);
    const std::vector<CGDPPoint*> points = LinePoints(line);
    // Symmetric about the centre line in every size.
    for (int s : listed) {
        const CPoint pa = PosIn(a, s), pb = PosIn(b, s);
        const CPoint apex = PosIn(EndPoint(line, true), s);
        const int g = PointDistance(PosIn(EndPoint(line, false), s), apex);
        CPoint i1, i2;
        const int n = IntersectCirclesPt(pa.x, pa.y, g, pb.x, pb.y, g, i1, i2);
        if (n <= 0) continue;
        const CPoint to = n == 1 ? i1 : NearerOf(apex, i1, i2);
        double cosA = 1.0, sinA = 0.0;
        if (!AngleCosSin(pa, apex, pa, to, cosA, sinA)) continue;
        for (CGDPPoint* q : points) {
            CPoint at = q->GetPos(s);
            RotatePointInPlace(at, pa, sinA, cosA);
            PutIn(q, s, at);
        }
    }
    MarkLine(line);
    CGDPPoint* c = EndPoint(line, true);
    // Length.
    for (int s : listed) {
        const int length = ValueAt(m.length, s);
        if (length == 0) continue;
        const CPoint pa = PosIn(a, s), pb = PosIn(b, s), pc = PosIn(c, s);
        const int h = PointDistance(pa, pb) / 2;
        const int r = RoundClamp(std::sqrt(static_cast<double>(length) * length + static_cast<double>(h) * h));
        CPoint i1, i2;
        if (IntersectCirclesPt(pa.x, pa.y, r, pb.x, pb.y, r, i1, i2) != 2) continue;
        MapLineSimilar(points, s, pa, pc, NearerOf(pc, i1, i2));
    }
    // Width.
    for (int s : listed) {
        const int width = ValueAt(m.width, s);
        if (width == 0 || ValueAt(m.length, s) == 0) continue;
        const CPoint pa = PosIn(a, s), pb = PosIn(b, s), pc = PosIn(c, s);
        const CPoint mid = MidAB(pa, pb);
        const double half = std::abs(width) / 2.0;
        const CPoint a2 = PointTowards(mid, pa, half), b2 = PointTowards(mid, pb, half);
        MapLineSimilar(points, s, pc, pa, a2);
        PutIn(b, s, b2);
    }
    MarkLine(line);
    // Closed sizes: width and length 0 (a V dart has no waist measures).
    CDartMeasures vm;
    vm.width = m.width;
    vm.length = m.length;
    const int closed =
        CloseEmptySizes(dart, vm, sizes, {a, b, c}, [&](int s) { return MidAB(PosIn(a, s), PosIn(b, s)); });
    MarkLine(line);
    if (closed == sizes) {
        RemoveBorderDart(dart, p.border, a, b);
        return 1;
    }
    p.apex = c;
    p.dartLine = line;
    dart->SetParams(p);
    WriteBorderMarks(dart, k);
    dart->SetModified(-1);
    if (p.border) p.border->SetModified(-1);
    return 1;
}

// ---- tapered dart on a border.

int CTModifyDart::ApplyTapered(CGTaperedDartBase* dart, const CDartMeasures& m, const CDartMarks& k) {
    const int sizes = DartSizeCount();
    if (!OnePerSize(m, sizes)) return 0;
    SaveUndo();
    CTaperedDartParams p;
    dart->GetParams(&p);
    CGDPPoint *a = p.mouthStart, *b = p.mouthEnd, *c = p.waistPoint, *d = p.tipPoint;
    if (!a || !b || !c || !d) return 1;
    ShapeTaperedPoints(a, b, c, d, m, sizes, true);
    const int closed =
        CloseEmptySizes(dart, m, sizes, {a, b, c, d}, [&](int s) { return MidAB(PosIn(a, s), PosIn(b, s)); });
    if (closed == sizes) {
        RemoveBorderDart(dart, p.border, a, b);
        return 1;
    }
    p.tipDrillDistance = k.tipOffset;
    p.waistDrillDistance = k.waistOffset;
    dart->SetParams(p);
    WriteBorderMarks(dart, k);
    MarkLine(p.upperLine);
    MarkLine(p.lowerLine);
    if (CGPattern* piece = dart->GetPattern()) {
        piece->UpdatePrimitive(dart, 1);
        if (p.border) piece->UpdatePrimitive(p.border, 1);
    }
    return 1;
}

// ---- diamond dart.

int CTModifyDart::ApplyDiamond(CGDiamondDart* dart, const CDartMeasures& m, const CDartMarks& k) {
    const int sizes = DartSizeCount();
    if (!OnePerSize(m, sizes)) return 0;
    SaveUndo();
    CDiamondDartParams p;
    dart->GetParams(&p);
    CGDPPoint *a = p.mouthStart, *b = p.mouthEnd, *c = p.waistPoint, *d = p.tipPoint;
    CGPattern* piece = dart->GetPattern();
    if (!a || !b || !c || !d || !piece) return 1;
    // Also at a waist width of 0: the waist point goes onto the axis.
    ShapeTaperedPoints(a, b, c, d, m, sizes, false);
    const int closed = CloseEmptySizes(dart, m, sizes, {a, b, c, d}, [&](int s) {
        return FootOf(PosIn(c, s), MidAB(PosIn(a, s), PosIn(b, s)), PosIn(d, s));
    });
    if (closed == sizes) {
        piece->DeletePrimitive(-1, dart);
        return 1;
    }
    // Sizes closed in some sizes only still get the typed record and marks.
    MarkLine(p.upperLine);
    MarkLine(p.lowerLine);
    const int base = StyleBaseSize();
    // Closed in some sizes only (the base size among them) it stays a
    // diamond: turning it would close the sizes still open.
    if (closed > 0 || ValueAt(m.width, base) != 0) {
        p.tipDrillDistance = k.tipOffset;
        p.waistDrillDistance = k.waistOffset;
        p.baseDrillDistance = k.baseOffset;
        dart->SetParams(p);
        WriteInnerMarks(dart, k);
        dart->SetModified(-1);
        return 1;
    }
    // No opening in the base size: the dart becomes an inner tapered dart
    // with the same tip, waist point and offsets, in the same sizes.
    for (int s = 0; s < sizes; ++s) {
        const CPoint mid = MidAB(PosIn(a, s), PosIn(b, s));
        PutIn(a, s, mid);
        PutIn(b, s, mid);
    }
    auto* inner = new CGInnerTaperedDart(piece);
    piece->AddPrimitive(inner);
    for (int s = 0; s < sizes; ++s)
        if (piece->IsInSize(s, dart)) piece->AddToSize(s, inner);
    CInnerTaperedDartParams q;
    q.firstTip = a;
    q.secondTip = d;
    q.waistPoint = c;
    q.firstLine = p.upperLine;
    q.secondLine = p.lowerLine;
    q.tipDrillDistance = k.tipOffset;
    q.waistDrillDistance = k.waistOffset;
    inner->SetParams(q);
    WriteInnerMarks(inner, k);
    inner->SetModified(-1);
    // The old dart goes once the new one holds the points and lines.
    piece->DeletePrimitive(-1, dart);
    // The same values shape the new dart, under the entry already pushed.
    ApplyInnerTapered(inner, m, k, false);
    return 1;
}

// ---- inner tapered dart.

int CTModifyDart::ApplyInnerTapered(CGInnerTaperedDart* dart, const CDartMeasures& m, const CDartMarks& k,
                                    bool pushUndo) {
    const int sizes = DartSizeCount();
    if (!OnePerSize(m, sizes)) return 0;
    if (pushUndo) SaveUndo();
    CInnerTaperedDartParams p;
    dart->GetParams(&p);
    p.tipDrillDistance = k.tipOffset;
    p.waistDrillDistance = k.waistOffset;
    dart->SetParams(p);
    CGDPPoint *a = p.firstTip, *b = p.secondTip, *c = p.waistPoint;
    CGPattern* piece = dart->GetPattern();
    const int base = StyleBaseSize();
    if (!a || !b || !c || !piece || PosIn(a, base) == PosIn(c, base)) return 1;
    for (int s = 0; s < sizes; ++s) {
        // Each size's own waist centre, so that unchanged values keep the dart.
        const CPoint f0 = FootOf(PosIn(c, s), PosIn(a, s), PosIn(b, s));
        if (PosIn(a, s) != f0) PutIn(a, s, PointTowards(f0, PosIn(a, s), std::abs(ValueAt(m.waistPos, s))));
        if (const int length = std::abs(ValueAt(m.length, s)); length != 0 && PosIn(a, s) != f0)
            PutIn(b, s, PointTowards(PosIn(a, s), f0, length));
        if (const int ww = std::abs(ValueAt(m.waistWidth, s)); ww != 0 && PosIn(a, s) != PosIn(b, s)) {
            const CPoint g = FootOf(PosIn(c, s), PosIn(a, s), PosIn(b, s));
            if (PosIn(c, s) != g) {
                const CPoint shifted(PosIn(c, s).x + f0.x - g.x, PosIn(c, s).y + f0.y - g.y);
                PutIn(c, s, PointTowards(f0, shifted, ww / 2.0));
            }
        }
    }
    const int closed =
        CloseEmptySizes(dart, m, sizes, {a, c, b}, [&](int s) { return MidAB(PosIn(a, s), PosIn(b, s)); });
    if (closed == sizes) {
        piece->DeletePrimitive(-1, dart);
        return 1;
    }
    MarkLine(p.firstLine);
    MarkLine(p.secondLine);
    if (closed > 0 || ValueAt(m.width, base) == 0) {
        WriteInnerMarks(dart, k);
        dart->SetModified(-1);
        return 1;
    }
    // An opening in the base size: the dart becomes a diamond dart whose
    // opening is across its first tip (10 mm where a size has no width).
    auto* diamond = new CGDiamondDart(piece);
    piece->AddPrimitive(diamond);
    for (int s = 0; s < sizes; ++s)
        if (piece->IsInSize(s, dart)) piece->AddToSize(s, diamond);
    auto* a2 = new CGDPPoint(piece, g_LineColor, 1);
    piece->AddCtrlPoint(a2);
    for (int s = 0; s < sizes; ++s) {
        const int w = ValueAt(m.width, s) != 0 ? std::abs(ValueAt(m.width, s)) : 10 * StyleUnitsPerMM();
        const CPoint pa = PosIn(a, s);
        const CPoint a1 = PointTowards(pa, QuarterTurn(PosIn(b, s), pa, 1), w / 2.0);
        PutIn(a2, s, CPoint(RoundClamp(2.0 * pa.x - a1.x), RoundClamp(2.0 * pa.y - a1.y)));
        PutIn(a, s, a1);
    }
    CDiamondDartParams q;
    q.mouthStart = a;
    q.mouthEnd = a2;
    q.waistPoint = c;
    q.tipPoint = b;
    q.upperLine = p.firstLine;
    q.lowerLine = p.secondLine;
    q.tipDrillDistance = k.tipOffset;
    q.waistDrillDistance = k.waistOffset;
    q.baseDrillDistance = k.baseOffset;
    diamond->SetParams(q);
    WriteInnerMarks(diamond, k);
    diamond->SetModified(-1);
    piece->DeletePrimitive(-1, dart);
    return 1;
}
