#include "tools/cutting/SeamToBorder.h"

#include "geometry/PolylineIntersect.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GCurveRange.h"
#include "model/kinds/GQuiltLines.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "model/piece/GSeamParam.h"
#include "settings/ViewSettings.h"
#include "tools/ToolCatalog.h"
#include "tools/select/SelectTool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr COLORREF kNewCutPointColour = RGB(255, 255, 255);

bool IsCurveTypePoint(const CGPCtrlPoint* p) { return p->m_nType == CPT_CURVE || p->m_nType == CPT_FREE_CURVE; }

CPoint CtrlPosIn(const CGPCtrlPoint* p, int size) { return p->m_pPoint ? p->m_pPoint->GetPos(size) : CPoint(0, 0); }

double GapBetween(CPoint a, CPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// The first element of the kind in the size's list, in list order.
CGPPrimitive* FirstOfKindInSize(const CGPattern* piece, int size, int kind) {
    for (POSITION pos = piece->GetFirstInSize(size); pos;) {
        CGPPrimitive* p = piece->GetNextInSize(size, pos);
        if (p->GetKind() == kind) return p;
    }
    return nullptr;
}

// The notches, darts and pleats (and their seam-line copies) that sit on the
// curve: they do not follow an exchange yet, and deleting the old curve would
// take them with it, so a curve carrying any is left as it is.
bool CarriesEdgeItems(CGPattern* piece, CGPCurve* curve) {
    constexpr int kItems =
        PK_NOTCH | PK_SEAM_LINE_NOTCH | PK_DART | PK_SEAM_LINE_DART | PK_PLEAT | PK_SEAM_LINE_PLEAT;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = piece->GetNextPrimitive(pos);
        if ((p->GetKind() & kItems) && p->UsesPrimitive(curve)) return true;
    }
    return false;
}

}  // namespace

void CTSeamToBorder::Reset() {
    CTKSTool::Reset();
    m_pBorder = nullptr;
    m_pSeamLine = nullptr;
    m_OldItems.clear();
    m_NewItems.clear();
    m_OldPoints.clear();
    m_NewPoints.clear();
}

void CTSeamToBorder::ExchangePiece(CGPattern* piece) {
    if (!piece || !piece->GetStyle()) return;
    const int b = piece->GetStyle()->GetBaseSizeIndex();
    // The borders to exchange with their seam lines, found before anything changes.
    struct CJob {
        CGPCurve* border;
        CGSeamLineBase* seam;
        int isOuter;
    };
    std::vector<CJob> jobs;
    auto plan = [&](CGPCurve* curve) {
        CGSeamLineBase* seam = nullptr;
        int isOuter = 0;
        if (curve->GetKind() == PK_BORDER) {
            isOuter = 1;
            seam = static_cast<CGSeamLineBase*>(FirstOfKindInSize(piece, b, PK_SEAM_LINE));
        } else if (curve->GetKind() == PK_INNER_BORDER) {
            for (POSITION pos = piece->GetFirstInSize(b); pos && !seam;) {
                CGPPrimitive* p = piece->GetNextInSize(b, pos);
                if (p->GetKind() == PK_INNER_SEAM_LINE && static_cast<CGSeamLineBase*>(p)->GetPairedCurve() == curve)
                    seam = static_cast<CGSeamLineBase*>(p);
            }
        } else {
            return;
        }
        if (!seam && !curve->HasSeamAllowance()) return;
        // A repeated exchange replaces the seam line's border, which carries the items.
        CGPCurve* replaced = seam ? seam->GetPairedCurve() : curve;
        if (CarriesEdgeItems(piece, curve) || (replaced && CarriesEdgeItems(piece, replaced)) ||
            (seam && CarriesEdgeItems(piece, seam)))
            return;
        jobs.push_back({curve, seam, isOuter});
    };

    if (!FirstOfKindInSize(piece, b, PK_INNER_BORDER)) {
        if (auto* border = static_cast<CGPCurve*>(FirstOfKindInSize(piece, b, PK_BORDER))) {
            border->EnsureRebuilt(b);
            plan(border);
        }
    } else {
        // Only the contours picked with the select tool, and only while it is current.
        auto* select = g_ToolHost ? dynamic_cast<CTSelect*>(g_ToolHost->GetCurrentTool()) : nullptr;
        if (!select) return;
        CSelItemList kept;
        std::vector<CGPCurve*> curves;
        for (const CSelItem& item : select->GetSelection()) {
            CGPCtrlPoint* cp = item.m_pCtrlPoint;
            if (cp && cp->m_pPoint && cp->m_pPoint->GetOwnerPattern() == piece) {
                // The exchange deletes the curve this point belongs to.
                if (cp->GetCurve() && std::find(curves.begin(), curves.end(), cp->GetCurve()) == curves.end())
                    curves.push_back(cp->GetCurve());
                continue;
            }
            kept.push_back(item);
        }
        if (curves.empty()) return;
        select->SetSelection(std::move(kept));
        for (CGPCurve* curve : curves) {
            curve->EnsureRebuilt(b);
            plan(curve);
        }
    }

    if (!jobs.empty()) SaveUndo();
    for (const CJob& job : jobs) {
        m_pBorder = job.border;
        m_pSeamLine = job.seam;
        ExchangeBorder(piece, job.border, job.seam, job.isOuter);
    }
    Reset();
}

void CTSeamToBorder::ExchangeBorder(CGPattern* piece, CGPCurve* border, CGSeamLineBase* seam, int isOuter) {
    if (!piece || !border) return;
    if (!seam) {
        m_OldItems.clear();
        m_NewItems.clear();
        CGPCurve* cut = CloneBorder(border, isOuter);
        if (!cut) return;
        m_OldItems.push_back(border);
        m_NewItems.push_back(cut);
        piece->AddPrimitive(cut);
        RebuildSizes(cut, -1);
        piece->AddToSize(-1, cut);
        BuildCutLine(cut);
        RemoveSeamRecords(cut);
        CGSeamLineBase* made = MakeSeamLine(border, 0, cut);
        if (made) {
            RebuildSizes(made, -1);
            RetargetQuiltLines(piece, border, made);
        }
        DetachRecords(border);
        piece->DeletePrimitive(-1, border);
        cut->SetModified(-1);
        m_OldItems.clear();
        m_NewItems.clear();
        ReattachSymmetryAxis(piece);
        return;
    }
    const int flag = seam->GetFlag();
    CGPCurve* other = seam->GetPairedCurve();
    CGPCurve* newBorder = MakeBorderFromSeamLine(seam);
    CGSeamLineBase* newSeam = other && newBorder ? MakeSeamLine(other, flag ? 0 : 1, newBorder) : nullptr;
    if (newBorder) RebuildSizes(newBorder, -1);
    if (newSeam) {
        RebuildSizes(newSeam, -1);
        RetargetQuiltLines(piece, other, newSeam);
    }
    if (newBorder) RetargetQuiltLines(piece, seam, newBorder);
    if (newBorder) {
        DetachRecords(seam);
        piece->DeletePrimitive(-1, seam);
    }
    if (newSeam && other) {
        DetachRecords(other);
        piece->DeletePrimitive(-1, other);
    }
    ReattachSymmetryAxis(piece);
}

CGPCurve* CTSeamToBorder::CloneBorder(CGPCurve* border, int isOuter) {
    CGPattern* piece = border ? border->GetPattern() : nullptr;
    if (!piece) return nullptr;
    CGPCurve* cut = isOuter ? static_cast<CGPCurve*>(new CGBorder(piece)) : new CGInnerBorder(piece);
    CCtrlPointList points;
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;)
        points.AddTail(CopyCtrlPoint(piece, border->GetNextCtrlPoint(pos), 0, cut));
    cut->SetCtrlPoints(points, 0);
    return cut;
}

void CTSeamToBorder::InstallSharedCopy(CGPattern* piece, CGPCurve* from, CGPCurve* to) {
    CCtrlPointList points;
    for (POSITION pos = from->GetFirstCtrlPointPosition(); pos;)
        points.AddTail(CopyCtrlPoint(piece, from->GetNextCtrlPoint(pos), 1, to));
    to->SetCtrlPoints(points, 0);
    piece->AddPrimitive(to);
    piece->AddToSize(-1, to);
}

CGSeamLineBase* CTSeamToBorder::MakeSeamLine(CGPCurve* curve, int flag, CGPCurve* partner) {
    CGPattern* piece = curve ? curve->GetPattern() : nullptr;
    if (!piece || !partner) return nullptr;
    CGSeamLineBase* seam = nullptr;
    if (curve->GetKind() == PK_BORDER && partner->GetKind() == PK_BORDER) {
        auto* line = new CGSeamLine(piece);
        line->SetBorder(static_cast<CGBorder*>(partner), flag);
        static_cast<CGBorder*>(partner)->SetSeamLinePartner(line);
        seam = line;
    } else if (curve->GetKind() == PK_INNER_BORDER && partner->GetKind() == PK_INNER_BORDER) {
        auto* line = new CGInnerSeamLine(piece);
        line->SetBorder(static_cast<CGInnerBorder*>(partner), flag);
        static_cast<CGInnerBorder*>(partner)->SetSeamLinePartner(line);
        seam = line;
    } else {
        return nullptr;
    }
    InstallSharedCopy(piece, curve, seam);
    return seam;
}

CGPCurve* CTSeamToBorder::MakeBorderFromSeamLine(CGSeamLineBase* seam) {
    CGPattern* piece = seam ? seam->GetPattern() : nullptr;
    if (!piece) return nullptr;
    CGPCurve* border = nullptr;
    if (seam->GetKind() == PK_SEAM_LINE)
        border = new CGBorder(piece);
    else if (seam->GetKind() == PK_INNER_SEAM_LINE)
        border = new CGInnerBorder(piece);
    else
        return nullptr;
    InstallSharedCopy(piece, seam, border);
    return border;
}

void CTSeamToBorder::DetachRecords(CGPCurve* curve) {
    if (!curve) return;
    for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) {
        CGPCtrlPoint* p = curve->GetNextCtrlPoint(pos);
        p->m_pSeam = nullptr;
        p->m_pStitch = nullptr;
    }
}

void CTSeamToBorder::RemoveSeamRecords(CGPCurve* curve) {
    if (!curve) return;
    for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) {
        CGPCtrlPoint* p = curve->GetNextCtrlPoint(pos);
        if (!p->m_pSeam) continue;
        curve->ReleaseSeamLink(p);
    }
    RebuildSizes(curve, -1);
}

void CTSeamToBorder::RebuildSizes(CGPPrimitive* primitive, int size) {
    if (!primitive || !primitive->GetStyle()) return;
    const int n = primitive->GetStyle()->GetSizeCount();
    primitive->SetModified(size);
    for (int s = 0; s < n; ++s)
        if (size == -1 || s == size) primitive->Rebuild(s);
}

void CTSeamToBorder::BuildCutLine(CGPCurve* cut) {
    if (!cut || !cut->GetStyle()) return;
    cut->EnsureRebuilt(cut->GetStyle()->GetBaseSizeIndex());
    if (!cut->HasSeamAllowance()) return;
    CGStyle* style = cut->GetStyle();
    const int n = style->GetSizeCount();
    const int b = style->GetBaseSizeIndex();
    CASTMExporter exporter;
    exporter.SetStyle(style);
    std::vector<CExportVertexArray> arrays(static_cast<std::size_t>(n));
    exporter.BuildCutVertices(b, cut, &arrays[static_cast<std::size_t>(b)]);
    for (int s = 0; s < n; ++s) {
        if (s == b) continue;
        exporter.BuildCutVertices(s, cut, &arrays[static_cast<std::size_t>(s)]);
        exporter.AlignCutVertices(s, arrays[static_cast<std::size_t>(b)], &arrays[static_cast<std::size_t>(s)],
                                  cut->SeamPolylineRef(s));
    }
    if (arrays[static_cast<std::size_t>(b)].empty()) return;
    CCtrlPointList points;
    cut->CopyCtrlPoints(&points);
    PlaceCutLineVertices(b, &points, arrays[static_cast<std::size_t>(b)]);
    for (int s = 0; s < n; ++s)
        if (s != b) PlaceCutLineVertices(s, &points, arrays[static_cast<std::size_t>(s)]);
    RemoveDuplicatePoints(&points, b);
    cut->SetCtrlPoints(points, 0);
}

CGPCtrlPoint* CTSeamToBorder::NewCutPoint(CGPattern* piece, CGPCurve* cut, CPoint at) {
    auto* point = new CGDPPoint(piece, kNewCutPointColour, 1);
    piece->AddCtrlPoint(point);
    point->SetPos(-1, at.x, at.y);
    auto* cp = new CGPCtrlPoint(cut);
    cp->m_pPoint = point;
    cp->m_nFlagA = 1;
    cp->m_nFlagB = 0;
    return cp;
}

void CTSeamToBorder::PlaceCutLineVertices(int size, CCtrlPointList* points, const CExportVertexArray& vertices) {
    CGPCurve* cut = nullptr;
    if (!points->IsEmpty()) cut = points->GetHead()->GetCurve();
    if (!cut || !cut->GetStyle()) return;
    const int b = cut->GetStyle()->GetBaseSizeIndex();
    if (size != b) {
        // The arrays of the other sizes follow the base array entry by entry.
        std::size_t k = 0;
        for (CGPCtrlPoint* p : *points) {
            if (k >= vertices.size()) break;
            if (p->m_pPoint) p->m_pPoint->SetPos(size, vertices[k].pos.x, vertices[k].pos.y);
            ++k;
        }
        return;
    }
    CGPattern* piece = cut->GetPattern();
    const double near = 0.1 * cut->GetStyle()->GetUnitsPerMM();
    const double split = 2.0 * cut->GetStyle()->GetUnitsPerMM();
    const CCtrlPointList snapshot = *points;
    for (CGPCtrlPoint* P : snapshot) {
        std::vector<std::size_t> taken;
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            if (vertices[i].source != P) continue;
            bool close = false;
            for (std::size_t t : taken) close = close || GapBetween(vertices[t].pos, vertices[i].pos) < near;
            if (!close) taken.push_back(i);
        }
        POSITION at = points->Find(P);
        if (taken.empty()) {
            // SetCtrlPoints deletes it with the others no longer listed.
            points->RemoveAt(at);
            continue;
        }
        if (taken.size() == 1) {
            const CPoint v = vertices[taken[0]].pos;
            P->m_pPoint->SetPos(b, v.x, v.y);
            continue;
        }
        std::size_t main = 0;
        double far = -1;
        for (std::size_t t = 0; t < taken.size(); ++t) {
            const double d = GapBetween(vertices[taken[t]].pos, CtrlPosIn(P, b));
            if (d > far) {
                far = d;
                main = t;
            }
        }
        // A step in the seam width makes both ends corners of the cut line.
        const bool step =
            P->m_pSeam && std::abs(P->m_pSeam->m_nWidthBefore - P->m_pSeam->m_nWidthAfter) > split;
        if (step) {
            P->m_nType = CPT_CORNER;
            P->m_bGrading = 1;
        }
        const CPoint mainPos = vertices[taken[main]].pos;
        P->m_pPoint->SetPos(b, mainPos.x, mainPos.y);
        std::vector<CGPCtrlPoint*> before, after;
        for (std::size_t t = 0; t < taken.size(); ++t) {
            if (t == main) continue;
            CGPCtrlPoint* N = NewCutPoint(piece, cut, vertices[taken[t]].pos);
            N->m_nType = P->m_nType;
            N->m_bGrading = P->m_bGrading;
            (t < main ? before : after).push_back(N);
        }
        // Vertices that wrap across the start of the outline come from its end.
        if (taken.front() == 0 && taken.back() + 1 == vertices.size()) std::swap(before, after);
        for (CGPCtrlPoint* N : before) points->InsertBefore(at, N);
        POSITION last = at;
        for (CGPCtrlPoint* N : after) last = points->InsertAfter(last, N);
    }
}

void CTSeamToBorder::RemoveDuplicatePoints(CCtrlPointList* points, int size) {
    if (points->GetCount() < 4) return;
    CGPCurve* curve = points->GetHead()->GetCurve();
    auto same = [size](const CGPCtrlPoint* a, const CGPCtrlPoint* c) {
        return a->m_pPoint && c->m_pPoint && a->m_pPoint->GetPos(size) == c->m_pPoint->GetPos(size);
    };
    // Which of two equal neighbours goes: true for the first.
    auto firstGoes = [](const CGPCtrlPoint* prev, const CGPCtrlPoint* cur) {
        if (IsCurveTypePoint(prev)) return true;
        if (IsCurveTypePoint(cur)) return false;
        return !prev->m_bGrading;
    };
    // A point of the curve goes when the list is installed; a new one now.
    auto drop = [&](CGPCtrlPoint* p) {
        points->RemoveAt(points->Find(p));
        if (!curve || !curve->FindCtrlPoint(p)) delete p;
    };
    POSITION pos = points->GetHeadPosition();
    CGPCtrlPoint* prev = points->GetNext(pos);
    while (pos) {
        CGPCtrlPoint* cur = points->GetNext(pos);
        if (!same(prev, cur)) {
            prev = cur;
            continue;
        }
        if (firstGoes(prev, cur)) {
            drop(prev);
            prev = cur;
        } else {
            drop(cur);
        }
    }
    if (points->GetCount() >= 2) {
        CGPCtrlPoint* tail = points->GetTail();
        CGPCtrlPoint* head = points->GetHead();
        if (same(tail, head)) drop(firstGoes(tail, head) ? tail : head);
    }
}

void CTSeamToBorder::RetargetQuiltLines(CGPattern* piece, CGPCurve* oldCurve, CGPCurve* newCurve) {
    if (!piece || !piece->GetStyle()) return;
    const int b = piece->GetStyle()->GetBaseSizeIndex();
    for (POSITION pos = piece->GetFirstInSize(b); pos;) {
        auto* quilt = dynamic_cast<CGQuiltLines*>(piece->GetNextInSize(b, pos));
        if (!quilt) continue;
        CGCurveRangeList ranges;
        quilt->GetRanges(&ranges);
        for (CGCurveRange* range : ranges)
            if (range->m_pCurve == oldCurve) range->m_pCurve = newCurve;
    }
}

void CTSeamToBorder::ReattachSymmetryAxis(CGPattern* piece) {
    if (!piece || !piece->GetStyle() || !piece->HasSymmetryAxis()) return;
    const int b = piece->GetStyle()->GetBaseSizeIndex();
    auto* border = static_cast<CGPCurve*>(FirstOfKindInSize(piece, b, PK_BORDER));
    if (!border) return;
    CGDPPoint *a = nullptr, *c = nullptr;
    piece->GetSymmetryAxis(&a, &c);
    CGDPPoint* ends[2] = {a, c};
    for (CGDPPoint* end : ends)
        if (border->FindCtrlPointByPoint(end)) return;
    CPointList B;
    border->GetPolyline(b, &B);
    if (!B.IsEmpty() && B.GetHead() != B.GetTail()) B.AddTail(B.GetHead());
    const CPoint pa = a->GetPos(b), pc = c->GetPos(b);
    // The line through the two axis points as A·x + B·y + C = 0.
    const double la = double(pc.y) - pa.y, lb = double(pa.x) - pc.x;
    const double lc = -(la * pa.x + lb * pa.y);
    CPointList hits;
    if (IntersectLinePolyline(la, lb, lc, B, hits) < 2 || hits.GetCount() < 2) {
        piece->SetSymmetryAxis(nullptr, nullptr);
        return;
    }
    const double tol = 0.1 * piece->GetStyle()->GetUnitsPerMM();
    CGDPPoint* found[2] = {nullptr, nullptr};
    for (int e = 0; e < 2; ++e) {
        const CPoint at = ends[e]->GetPos(b);
        CPoint nearest = hits.GetHead();
        for (const CPoint& h : hits)
            if (GapBetween(h, at) < GapBetween(nearest, at)) nearest = h;
        CPoint hit;
        double distance = 0;
        CGPCtrlPoint *start = nullptr, *onPoint = nullptr, *end = nullptr;
        if (!border->PickSegmentEx(b, tol, nearest.x, nearest.y, &hit, &distance, &start, &onPoint, &end)) continue;
        if (onPoint) {
            found[e] = onPoint->m_pPoint;
        } else if (start && end) {
            found[e] = GapBetween(CtrlPosIn(start, b), hit) <= GapBetween(CtrlPosIn(end, b), hit) ? start->m_pPoint
                                                                                            : end->m_pPoint;
        }
    }
    if (found[0] && found[1])
        piece->SetSymmetryAxis(found[0], found[1]);
    else
        piece->SetSymmetryAxis(nullptr, nullptr);
}

CGDPPoint* CTSeamToBorder::CopyDesignPoint(CGPattern* piece, CGDPPoint* point) {
    if (!point) return nullptr;
    auto it = std::find(m_OldPoints.begin(), m_OldPoints.end(), point);
    if (it != m_OldPoints.end()) return m_NewPoints[static_cast<std::size_t>(it - m_OldPoints.begin())];
    auto* copy = new CGDPPoint(piece, g_LineColor, 1);
    piece->AddCtrlPoint(copy);
    for (int s = 0; s < point->GetPosCount(); ++s) copy->SetPos(s, point->GetPos(s).x, point->GetPos(s).y);
    m_OldPoints.push_back(point);
    m_NewPoints.push_back(copy);
    return copy;
}

CGPCtrlPoint* CTSeamToBorder::CopyCtrlPoint(CGPattern* piece, CGPCtrlPoint* point, int shared, CGPCurve* owner) {
    auto* copy = new CGPCtrlPoint(owner);
    copy->m_nType = point->m_nType;
    copy->m_bGrading = point->m_bGrading;
    if (shared) {
        copy->m_pPoint = point->m_pPoint;
        copy->m_pStartTangent = point->m_pStartTangent;
        copy->m_pEndTangent = point->m_pEndTangent;
        copy->m_nFlagA = point->m_nFlagA;
        copy->m_nFlagB = point->m_nFlagB;
        copy->m_pSeam = point->m_pSeam;
        if (copy->m_pSeam) copy->m_pSeam->m_pOwner = copy;
        copy->m_pStitch = point->m_pStitch;
        if (copy->m_pStitch) copy->m_pStitch->m_pOwner = copy;
        return copy;
    }
    copy->m_pPoint = CopyDesignPoint(piece, point->m_pPoint);
    if (const CGSeamAllowance* seam = point->m_pSeam)
        copy->m_pSeam = new CGSeamAllowance(copy, seam->m_nWidthBefore, seam->m_nWidthAfter, seam->m_nCornerType,
                                            seam->m_nExtension, nullptr);
    return copy;
}

void RegisterSeamExchangeTool() { GetToolCatalog().RegisterClassTool("CTSeamToBorder", MakeTool<CTSeamToBorder>); }
